// The articles form: one article at a time, browsed by group and description, with its pages of
// general, stock, purchase and price data, and the bulk operations on articles in its action menu.
#pragma once

#include "framework/dataform.h"
#include "platform/ui/buttons.h"

namespace orv::framework {
class DetailGrid;
}

namespace orv::masterdata {

class ArticlesForm : public framework::DataForm {
public:
    ArticlesForm();

    // The composition button: gives the article a composition code when it has none, under the row's
    // lock, and opens the composition editor. False when the lock is refused.
    bool openComposition();
    // The supplier articles of the shown article (page "Aankoop"), written to their table line by line.
    [[nodiscard]] framework::DetailGrid& supplierLines() const { return *supplierLines_; }
    // The menu of a right click on the form's background.
    [[nodiscard]] ui::PopupMenu& contextMenu() { return contextMenu_; }

protected:
    void initValues() override;
    bool beforeSave() override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    [[nodiscard]] QString groupTyped() const;
    // Whether a row, deleted or not, holds the key.
    [[nodiscard]] bool keyHeld(const QString& key);
    // The derived purchase fields, kept in step while the article is edited.
    void unitChosen();
    void breakCopy(size_t n);
    void startCopy();
    void breaksAll();
    // The supplier-article line: its gross price in the base currency and the net price shown.
    void linePrice();
    void showNetPrice();

    framework::DetailGrid* supplierLines_ = nullptr;
    ui::PopupMenu contextMenu_;
};

} // namespace orv::masterdata
