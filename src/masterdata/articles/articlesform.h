// The articles form: one article at a time, browsed by group and description, with its pages of
// general, stock, purchase and price data, and the bulk operations on articles in its action menu.
#pragma once

#include "framework/dataform.h"

namespace orv::masterdata {

class ArticlesForm : public framework::DataForm {
public:
    ArticlesForm();

    // The composition button: gives the article a composition code when it has none, under the row's
    // lock, and opens the composition editor. False when the lock is refused.
    bool openComposition();

protected:
    void initValues() override;
    bool beforeSave() override;

private:
    [[nodiscard]] QString groupTyped() const;
    // The derived purchase fields, kept in step while the article is edited.
    void unitChosen();
    void breakCopy(size_t n);
    void startCopy();
    void breaksAll();
};

} // namespace orv::masterdata
