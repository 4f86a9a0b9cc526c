// The delivery-note form `levbon`: goods handed to a customer. Its pages are the header and customer, the
// sections, the lines of one section and the empties. Sections, lines and empties are written at every change
// and every change of a quantity leaves stock, or moves the customer's empties balance, at once
// (sales/document); the note has no posting step of its own.
//
//     ui::FormRegistry::instance().open("levbon", {Value("00000012")});
#pragma once

#include "framework/dataform.h"
#include "sales/document/document.h"

#include <memory>

namespace orv::framework {
class PageFrame;
}
namespace orv::ui {
class ComboBox;
}

namespace orv::sales {

class DeliveryNoteForm : public framework::DataForm {
public:
    DeliveryNoteForm();
    ~DeliveryNoteForm() override;

    [[nodiscard]] DocumentCore& core() const { return *core_; }
    [[nodiscard]] framework::PageFrame& pages() const { return *pages_; }
    // Shows a page by its name ("klant", "rubrieken", "detail", "leeggoed").
    void showPage(const QString& name);
    // "Aanmaken factuur": the note shown becomes an invoice and is flagged, and the invoice form then shows it;
    // `older`: the note's header goes instead. Only while browsing. Whether an invoice was made.
    bool createInvoice(bool older = false);

protected:
    // Opened with (number [, modal]), or with ("L", number [, print]) as documents are opened by kind.
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
    // Ctrl+Tab and Ctrl+Shift+Tab: the next and the previous page that is enabled.
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

    void initValues() override;
    void onCreate() override;
    QString drawKey() override;
    void giveBackKey(const QString& key) override;
    void afterSave() override;
    bool storeViews() override;
    void afterUndo(bool created) override;
    Refusal controleData() override;
    bool beforeSave() override;
    bool beforeDelete() override;
    void deleteDetails(bool noStockUpdate) override;
    bool beforeUndo() override;
    void requeryDetail(bool force) override;

private:
    ui::layout::Node customerPage();
    ui::layout::Node sectionsPage();
    ui::layout::Node linesPage();
    ui::layout::Node emptiesPage();

    void takeOverCustomer();
    [[nodiscard]] bool hasLines() const;
    void setupGrids();
    void showLines();
    void takeOverOrder();

    [[nodiscard]] const data::Record& line() const;

    std::unique_ptr<DocumentCore> core_;
    framework::PageFrame* pages_ = nullptr;
    bool reverseOnDelete_ = false;
};

} // namespace orv::sales
