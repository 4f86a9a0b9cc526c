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
    // `name` is the dialog's object name: the repair-project edition has a dialog of its own.
    FieldMapDetail(std::shared_ptr<FieldMapRow> row, QStringList fields,
                   const QString& name = QStringLiteral("kivinformexdetail"));
    void accept() override;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::shared_ptr<FieldMapRow> row_;
    data::Record values_;
};

// Opens the row dialog; true when the row was changed.
bool editFieldMapRow(FieldMapRow& row, const QStringList& fields,
                     const QString& name = QStringLiteral("kivinformexdetail"));
// The names the row dialog offers: "." and the lower-case name of every field of the dossier tables.
QStringList dossierFieldNames();
// The names the repair-project edition's row dialog offers: every field of the projects table.
QStringList projectFieldNames();

class FieldMapList : public ui::Dialog {
public:
    explicit FieldMapList(data::DataSession& session);
    // On the open dossier, in a data session of its own.
    FieldMapList();
    // The repair-project edition's list: a row it holds is edited with the project fields offered, while a
    // row added is edited in the standard dialog.
    static std::unique_ptr<FieldMapList> forProjects(data::DataSession* session = nullptr);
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

protected:
    // Escape leaves the list without saving.
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    // Leaving without saving what changed is asked first.
    bool mayClose() override;

private:
    FieldMapList(data::DataSession& session, const QString& name);
    void addItem(int index);
    void refresh(int index);

    std::unique_ptr<data::DataSession> own_;
    data::DataSession& session_;
    QTreeWidget* list_ = nullptr;
    std::vector<FieldMapRow> rows_; // by the index each list item carries
    FieldMap loaded_; // the rows as the table held them
    bool saved_ = false;
};

// Registers the editor by its name, for the screens that offer it.
void registerForms();

} // namespace orv::claims
