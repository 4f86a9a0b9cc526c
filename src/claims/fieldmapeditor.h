// The editor of the claims platform's field map: the list of its rows, which the user orders by dragging,
// adds to, removes from, searches by platform number and saves whole; and the dialog of one row.
#pragma once

#include "claims/fieldmap.h"
#include "platform/data/record.h"
#include "platform/ui/dialogs.h"

#include <memory>

class QTreeWidget;

namespace orv::data {
class DataSession;
}

namespace orv::claims {

// The row dialog: every value of one field-map row. `fields` are the names offered for the expression, the
// import field and the relation name (".ds_code" ...); typed names are taken as well.
class FieldMapDetail : public ui::Dialog {
public:
    FieldMapDetail(std::shared_ptr<FieldMapRow> row, QStringList fields);
    void accept() override;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::shared_ptr<FieldMapRow> row_;
    data::Record values_;
};

// Opens the row dialog; true when the row was changed.
bool editFieldMapRow(FieldMapRow& row, const QStringList& fields);
// The names the row dialog offers: "." and the lower-case name of every field of the dossier tables.
QStringList dossierFieldNames();

class FieldMapList : public ui::Dialog {
public:
    explicit FieldMapList(data::DataSession& session);
    // On the open dossier, in a data session of its own.
    FieldMapList();
    ~FieldMapList() override;

    [[nodiscard]] QTreeWidget* list() const { return list_; }
    // The rows in the list's order.
    [[nodiscard]] FieldMap rows() const;
    void addRow();
    void removeRow();
    void search(const QString& code);
    void save();
    void editCurrent();

    // The row dialog; tests replace it.
    std::function<bool(FieldMapRow& row, bool isNew)> edit;

private:
    void addItem(int index);
    void refresh(int index);

    std::unique_ptr<data::DataSession> own_;
    data::DataSession& session_;
    QTreeWidget* list_ = nullptr;
    std::vector<FieldMapRow> rows_; // by the index each list item carries
};

// Registers the editor by its name, for the screens that offer it.
void registerForms();

} // namespace orv::claims
