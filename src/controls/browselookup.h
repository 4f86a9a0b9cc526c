// The lookup with a search string and a choice of order ("Opzoeken"): the user picks the order, types the
// beginning of a key, and the grid stands on the first row at or after it. Callers open it as any lookup
// (lookup.h): the text, the group (handed back in session::app().groep, not used to restrict), two flags it
// ignores, the caller's fixed filter and the user's filter. The two filters are joined, each as a whole; a
// filtered lookup orders through an order private to the open form. OK gives the return key of the row, Cancel
// (Esc) and a refused opening the empty text. A right click offers "Filter Instellen" when the lookup names a
// filter form.
#pragma once

#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

#include <memory>

class QButtonGroup;

namespace orv::data {
class DataSession;
class WorkArea;
} // namespace orv::data

namespace orv::controls {

// One choice of order: its caption ("&" before the access key), the columns shown, the tag of the order and, for a
// filtered lookup, the field (upper-cased or not) its private order is built on.
struct BrowseOrder {
    QString caption;
    QStringList columns;
    QString tag;
    QString field;
    bool upper = false;
};

struct BrowseLookupDef {
    QString name;
    QString caption = QStringLiteral("Opzoeken");
    QString table;
    QString returnKey;
    std::vector<BrowseOrder> orders;
    QString filterForm; // "Filter Instellen"; empty: the entry does nothing
    QString zoekVeld; // positions a table without an order
};

class BrowseLookup : public ui::Dialog {
public:
    explicit BrowseLookup(BrowseLookupDef def);
    ~BrowseLookup() override;

    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] ui::TextBox* searchBox() const { return search_; }
    [[nodiscard]] data::WorkArea* area() const { return area_; }
    // The fixed filter (".T." when none) and the user's filter (empty when none).
    QString filter = QStringLiteral(".T.");
    QString userFilter;
    // The filter in force, as the rows were chosen.
    [[nodiscard]] QString combinedFilter() const;
    // The chosen order (0 the first).
    [[nodiscard]] int order() const;
    void setOrder(int option);
    // "Filter Instellen".
    void setUserFilter();

    void accept() override;
    void cancel() override;

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void buildOrder();
    void position();

    BrowseLookupDef def_;
    std::unique_ptr<data::DataSession> session_;
    data::WorkArea* area_ = nullptr;
    const data::TableDef* table_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::TextBox* search_ = nullptr;
    QButtonGroup* options_ = nullptr;
    QString groep_;
};

void registerBrowseLookups();

} // namespace orv::controls
