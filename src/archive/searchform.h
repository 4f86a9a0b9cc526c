// "Digitaal archief": finds archived documents and opens them. "Opzoeken via keywords" searches the local
// archive log (with an optional term looked up in the documents' text in the store), "Vrij opzoeken"
// searches the text of every stored document. A double click or Enter on a found document fetches it
// from the store into the workstation's document folder and opens it. F9 opens the archive's options,
// "Controlelijst" the check list.
#pragma once

#include "archive/connector.h"
#include "archive/fields.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace orv::archive {

class SearchForm : public ui::FormWindow {
public:
    SearchForm();
    ~SearchForm() override;

    data::Record sel;
    QString sel_relatievalue; // customer code
    QString sel_leveranciervalue; // supplier code
    std::vector<std::pair<QString, QString>> sel_doctypes; // caption, code
    std::unique_ptr<ArchiveConnector> digitaal_archief;

    // GO, Reset and opening the document of the current row of the shown list.
    void own_zoeken();
    void own_reset();
    void own_resetgrid();
    void openCurrent();
    [[nodiscard]] ui::Grid* keywordGrid() const { return keywords_; }
    [[nodiscard]] ui::Grid* freeGrid() const { return free_; }
    [[nodiscard]] int method() const { return static_cast<int>(sel[archiveFields().sel_methode].toInt()); }
    void chooseMethod(int m);
    // The document type was chosen: the relation type follows it, then the check of the two.
    void documentTypeChanged();
    // The relation type was changed by hand.
    bool relationTypeChecked();
    [[nodiscard]] QString documentFolder() const;

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void showKeywords(std::unique_ptr<data::Cursor> rows);
    void showFree(std::unique_ptr<data::Cursor> rows);
    void relationChanged();
    [[nodiscard]] bool customerRelation() const;

    std::unique_ptr<data::DataSession> session_;
    ui::Grid* keywords_ = nullptr;
    ui::Grid* free_ = nullptr;
    QWidget* pages_ = nullptr;
};

} // namespace orv::archive
