// Direct search, an add-on of a data form: while the form browses, the keys typed (outside a text box) make a
// search text, shown in the caption; Enter seeks it on a tag and shows that record. When the text is not
// found the form's own hook may find the record, or a search form opens with the text.
//
//     SupplierForm::SupplierForm() : DataForm(...)
//     {
//         directSearch(); // attaches it: the typed text is sought on the main index
//     }
#pragma once

#include <QString>
#include <Qt>
#include <functional>

namespace orv::framework {

class DataForm;

class DirectSearch {
public:
    explicit DirectSearch(DataForm& form) : form_(form) { }

    int index = -1; // the tag sought; -1: the main index
    int nullLeadPos = 0; // typed digits are zero-filled to this width (0: the key field's)
    QString searchForm; // opened with the typed text when the key is not found
    // The text was not found: true when the form found the record itself.
    std::function<bool(const QString& typed)> nvDirectSearchUser;
    // The text handed to the search form (empty: the typed text).
    std::function<QString(const QString& typed)> nvDirectSearchValueModify;

    // The search text typed so far.
    [[nodiscard]] const QString& text() const { return text_; }
    // Seeks the text; true when a record is shown.
    bool seek();
    // A key while the form browses: true when it belongs to the search text (or Enter found a record).
    bool key(int key, Qt::KeyboardModifiers mods);
    // The form shows another record: the text is gone.
    void clearText() { text_.clear(); }

private:
    void setText(const QString& typed);

    DataForm& form_;
    QString text_;
};

} // namespace orv::framework
