/*
 * Shows the field map as a list that can be dragged into order, with a dialog for one row, and
 * writes it back as a whole. The list widget holds the order and each item carries an index into
 * the rows in memory; what is saved or searched is put together from the items, not from the rows
 * directly. The row dialog works on copies and hands its values over when it is accepted. Nothing
 * reaches the table before the save, and leaving with changes compares the list with the rows as
 * loaded.
 */
#include "claims/fieldmapeditor.h"

#include "platform/data/session.h"
#include "platform/ui/buttons.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "schema/claims.h"
#include "schema/projects.h"
#include "session/app.h"

#include "platform/base/error.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>

namespace orv::claims {

using namespace ui::layout;

namespace {

const schema::Informex& im = schema::informex;

} // namespace

// Gives the fields of the first dossier table and then those of the second, in the order each
// table declares them. The leading dot is part of the name as it is stored in the row.
QStringList dossierFieldNames()
{
    QStringList names;
    // The casts to the common base give the braced list a single element type.
    for (const data::TableDef* t : {static_cast<const data::TableDef*>(&schema::dossiers),
                                    static_cast<const data::TableDef*>(&schema::dossiers2)})
        for (const data::FieldDef& f : t->fields())
            names.push_back(QLatin1Char('.') + f.name.toLower());
    return names;
}

QStringList projectFieldNames()
{
    QStringList names;
    for (const data::FieldDef& f : schema::f_pjhpx.fields())
        names.push_back(QLatin1Char('.') + f.name.toLower());
    return names;
}

// Fills a record of the field-map table with the row's values, for the controls to work on. The
// shared row is read here and written in accept, so a dialog that is cancelled leaves it
// untouched. The row must not be null.
FieldMapDetail::FieldMapDetail(std::shared_ptr<FieldMapRow> row, QStringList fields, const QString& name)
    : Dialog(name), row_(std::move(row)), values_(im)
{
    setCaption(QStringLiteral("Informex gegevens"));
    // Taken from the member, since the parameter has been moved from and is empty by now.
    const FieldMapRow& r = *row_;
    values_.set(im.if_oms, r.oms);
    values_.set(im.if_expr, r.expr);
    values_.set(im.if_informnr, r.informnr.trimmed());
    values_.set(im.if_maxlen, r.maxlen);
    values_.set(im.if_export, r.exportRow);
    values_.set(im.if_verplicht, r.verplicht);
    values_.set(im.if_blok, r.blok);
    values_.set(im.if_vanpos, r.vanpos);
    values_.set(im.if_totpos, r.totpos);
    values_.set(im.if_import, r.importRow);
    values_.set(im.if_impfunctie, r.impfunctie);
    values_.set(im.if_impveld, r.impveld);
    // A blank relation is shown as "N", which both editions offer as a choice.
    values_.set(im.if_infrelatie, r.infrelatie.trimmed().isEmpty() ? QStringLiteral("N") : r.infrelatie.trimmed());
    values_.set(im.if_expiff, r.expiff);
    values_.set(im.if_doorsturenleeg, r.doorsturenleeg);
    values_.set(im.if_infrelatienaam, r.infrelatienaam);
    values_.set(im.if_audatex, r.audatex);
    values_.set(im.if_infupdleeg, r.infupdleeg);
    values_.set(im.if_impiff, r.impiff);
    values_.set(im.if_datum_jjmmdd, r.datumJjmmdd);
    // The text shown and the value stored are the same field name.
    std::vector<ui::ComboBox::Item> items;
    for (const QString& f : fields)
        items.push_back({f, Value(f)});
    const auto names = [items](const data::TextField& f) {
        return ui::combo(f, items)
            .allowInput()
            .allowEmpty()
            .editWhen(ui::EditWhen::Always)
            .configure([](ui::Control& c) { c.widget()->setMinimumWidth(260); });
    };
    const auto edit = [](ui::ControlSpec spec) { return spec.editWhen(ui::EditWhen::Always); };
    // What an imported platform number stands for: a relation or not in the claim-dossier edition, the kind of
    // relation in the repair-project one. A value the row holds from the other edition stays a choice.
    const auto choice = [](const char* code, const char* text) {
        return ui::ComboBox::Item {QString::fromUtf8(text), Value(QString::fromUtf8(code))};
    };
    std::vector<ui::ComboBox::Item> relations = name == QLatin1String("kivinformexdetail_rodaxis")
        ? std::vector<ui::ComboBox::Item> {choice("N", "N"), choice("V", "V (verzekeraar)"), choice("E", "E (expert)"),
                                           choice("M", "M (makelaar)")}
        : std::vector<ui::ComboBox::Item> {choice("J", "J"), choice("N", "N")};
    const QString held = values_[im.if_infrelatie];
    // The comparison is exact, case included: a row holding "j" in the claim-dossier edition gets
    // "j" as a third choice beside "J" and "N".
    if (std::none_of(relations.begin(), relations.end(),
                     [&](const ui::ComboBox::Item& i) { return i.code.text() == held; }))
        relations.push_back({held, Value(held)});
    // The lambda below takes its own copy and, being mutable, keeps it from one call to the next.
    // It holds the first position last dealt with, so leaving the field without a change proposes
    // nothing.
    int vanposBefore = r.vanpos;
    build(Column {
        Form {
            {"Omschrijving", edit(ui::text(im.if_oms))},
            {"Informex nr", edit(ui::text(im.if_informnr).upper().configure([](ui::Control& c) {
                 if (auto* box = qobject_cast<QLineEdit*>(c.widget()))
                     box->setMaxLength(3);
             }))},
        },
        Row {
            Group(QStringLiteral("Export"),
                  Form {
                      {"Expressie", names(im.if_expr)},
                      {"Max. lengte", edit(ui::number(im.if_maxlen))},
                      {"Export als ...", edit(ui::text(im.if_expiff))},
                      {" ", edit(ui::check(im.if_export, QStringLiteral("Exporteren naar winformex")))},
                      {" ", edit(ui::check(im.if_verplicht, QStringLiteral("Verplicht veld")))},
                      {" ", edit(ui::check(im.if_doorsturenleeg, QStringLiteral("Ook doorsturen indien leeg")))},
                      {" ", edit(ui::check(im.if_audatex, QStringLiteral("Audatex veld")))},
                  }),
            Group(QStringLiteral("Import"),
                  Form {
                      {"Bloknummer", edit(ui::number(im.if_blok))},
                      {"Positie",
                       Row {edit(ui::number(im.if_vanpos).onLeave([this, vanposBefore]() mutable {
                                const int first = values_[im.if_vanpos].toInt();
                                if (first == vanposBefore)
                                    return;
                                vanposBefore = first;
                                // With a maximum length of 5 and a last position of 0, changing
                                // the first position to 10 proposes 14. Changing it again to 20
                                // leaves 14, because the last position is no longer 0.
                                values_.set(im.if_totpos,
                                            proposedLastPosition(first, values_[im.if_maxlen].toInt(),
                                                                 values_[im.if_totpos].toInt()));
                                // The last position was set in the record and not through its
                                // control, which has to be told to show it.
                                refreshControls();
                            })),
                            edit(ui::number(im.if_totpos))}},
                      {"Veld", names(im.if_impveld)},
                      {"Functie ($)", edit(ui::text(im.if_impfunctie))},
                      {"Import als ...", edit(ui::text(im.if_impiff))},
                      {"Naam relatie", names(im.if_infrelatienaam)},
                      {" ", edit(ui::check(im.if_import, QStringLiteral("Importeren uit winformex")))},
                      {" ",
                       edit(ui::check(im.if_infupdleeg, QStringLiteral("Inlezen indien leeg"))
                                .configure([](ui::Control& c) { c.widget()->setFocusPolicy(Qt::ClickFocus); }))},
                      {"Informexnummer => Relatiecode", edit(ui::combo(im.if_infrelatie, relations))},
                      {" ", edit(ui::check(im.if_datum_jjmmdd, QStringLiteral("Datum : JJMMDD")))},
                  }),
        },
        okCancel(),
    });
}

// The controls name fields of the field-map table, but no row of that table is open here. Such a
// field is therefore bound to the record in memory by its index, and a field of any other table is
// left to the base class. The bindings refer to this dialog and must not outlive it.
std::unique_ptr<ui::Binding> FieldMapDetail::bind(const ui::FieldRef& field)
{
    if (field.table != &im)
        return Dialog::bind(field);
    const int i = field.index;
    return std::make_unique<ui::FunctionBinding>([this, i] { return values_.value(i); },
                                                 [this, i](const Value& v) { values_.setValue(i, v); }, &im.field(i));
}

// Copies the record back into the shared row, with the texts trimmed and the platform number in
// capitals, as searches compare it exactly. A member that has no control must not be set here, so
// that it keeps the value it came with. A field added to the dialog needs a line both here and in
// the constructor.
void FieldMapDetail::accept()
{
    FieldMapRow& r = *row_;
    r.oms = values_[im.if_oms].trimmed();
    r.expr = values_[im.if_expr].trimmed();
    r.informnr = values_[im.if_informnr].trimmed().toUpper();
    r.maxlen = static_cast<int>(values_[im.if_maxlen].toInt());
    r.exportRow = values_[im.if_export];
    r.verplicht = values_[im.if_verplicht];
    r.blok = static_cast<int>(values_[im.if_blok].toInt());
    r.vanpos = static_cast<int>(values_[im.if_vanpos].toInt());
    r.totpos = static_cast<int>(values_[im.if_totpos].toInt());
    r.importRow = values_[im.if_import];
    r.impfunctie = values_[im.if_impfunctie].trimmed();
    r.impveld = values_[im.if_impveld].trimmed();
    r.infrelatie = values_[im.if_infrelatie].trimmed();
    r.expiff = values_[im.if_expiff].trimmed();
    r.doorsturenleeg = values_[im.if_doorsturenleeg];
    r.infrelatienaam = values_[im.if_infrelatienaam].trimmed();
    r.audatex = values_[im.if_audatex];
    r.infupdleeg = values_[im.if_infupdleeg];
    r.impiff = values_[im.if_impiff].trimmed();
    r.datumJjmmdd = values_[im.if_datum_jjmmdd];
    // editFieldMapRow takes the row over only on this answer, so it is set before the dialog is
    // asked to close.
    result = Value(true);
    requestClose();
}

// Lets the dialog edit a copy and assigns it to the caller's row after a confirmed answer; in the
// other cases the row is as it was.
bool editFieldMapRow(FieldMapRow& row, const QStringList& fields, const QString& name)
{
    // Ownership is shared with the dialog, so the copy is still there to be read after exec,
    // whatever has become of the dialog.
    auto shared = std::make_shared<FieldMapRow>(row);
    auto* d = new FieldMapDetail(shared, fields, name);
    if (!d->start())
        return false;
    const Value answer = d->exec();
    // The type is tested first: an answer that is not logical counts as a refusal.
    if (answer.type() != ValueType::Logical || !answer.logical())
        return false;
    row = *shared;
    return true;
}

// The session member is a reference and must be bound during construction, so the new session is
// handed over as a reference first and its ownership is taken in the body.
FieldMapList::FieldMapList() : FieldMapList(*new data::DataSession(session::app().databasePtr()))
{
    own_.reset(&session_);
}

// Defined here because the header only declares DataSession, and the owning pointer needs the
// whole type to delete it.
FieldMapList::~FieldMapList() = default;

FieldMapList::FieldMapList(data::DataSession& session) : FieldMapList(session, QStringLiteral("kivinformexdefine")) { }

// A session passed in stays the caller's and must outlive the list; without one, a new session is
// made on the application's database and the list owns it.
std::unique_ptr<FieldMapList> FieldMapList::forProjects(data::DataSession* session)
{
    auto* own = session ? nullptr : new data::DataSession(session::app().databasePtr());
    std::unique_ptr<FieldMapList> list(
        new FieldMapList(session ? *session : *own, QStringLiteral("kivinformexdefine_rodaxis")));
    list->own_.reset(own);
    // Replaces the editing function the constructor has set, so it has to come after construction.
    list->edit = [](FieldMapRow& row, bool isNew) {
        return isNew ? editFieldMapRow(row, dossierFieldNames())
                     : editFieldMapRow(row, projectFieldNames(), QStringLiteral("kivinformexdetail_rodaxis"));
    };
    return list;
}

FieldMapList::FieldMapList(data::DataSession& session, const QString& name) : Dialog(name), session_(session)
{
    setCaption(QStringLiteral("Definitie Informex exportvelden"));
    // The list is left by saving it, or by Escape without saving: it has no close box.
    setAlwaysModal(true);
    edit = [](FieldMapRow& row, bool) { return editFieldMapRow(row, dossierFieldNames()); };
    // The rows keep their place in this vector for the life of the dialog: dragging does not move
    // them and removing does not erase them, as the items refer to them by index. The second copy
    // stays unchanged, for mayClose to compare with.
    rows_ = loadFieldMap(session_);
    loaded_ = rows_;
    build(Column {
        Widget([this](QWidget* p) {
            list_ = new QTreeWidget(p);
            list_->setObjectName(QStringLiteral("lstExportFields"));
            list_->setColumnCount(3);
            list_->setHeaderLabels(
                {QStringLiteral("Omschrijving"), QStringLiteral("Expressie"), QStringLiteral("Informex nr")});
            list_->setRootIsDecorated(false);
            // A drag moves the items of the widget only; rows_ does not follow.
            list_->setDragDropMode(QAbstractItemView::InternalMove);
            list_->setDefaultDropAction(Qt::MoveAction);
            list_->header()->resizeSection(0, 180);
            list_->header()->resizeSection(1, 180);
            list_->header()->setStretchLastSection(true);
            list_->setMinimumSize(480, 360);
            connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { editCurrent(); });
            return list_;
        }),
        Row {
            ui::button(QStringLiteral("Toevoegen"), [this] { addRow(); }),
            ui::button(QStringLiteral("Verwijderen"), [this] { removeRow(); }),
            ui::button(QStringLiteral("Zoek"),
                       [this] {
                           search(ui::inputBox(QStringLiteral("Zoek informex code"), QStringLiteral("Informex code")));
                       }),
            ui::button(QStringLiteral("Bewaren"), [this] { save(); }),
        },
    });
    // The list widget is created while build runs, so items can be added from here on. Positions
    // and indices agree at this point, until the user drags or removes an item.
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        addItem(i);
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
}

void FieldMapList::addItem(int index)
{
    auto* item = new QTreeWidgetItem(list_);
    // A row dropped on another stays a row of its own.
    item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
    // The index travels with the item when it is dragged, and is the link from the item back to
    // its row.
    item->setData(0, Qt::UserRole, index);
    list_->addTopLevelItem(item);
    refresh(index);
}

// Looks the item up by the index it carries, as its position may have changed since. When no item
// carries the index, nothing happens.
void FieldMapList::refresh(int index)
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() != index)
            continue;
        const FieldMapRow& r = rows_[static_cast<size_t>(index)];
        item->setText(0, r.oms);
        item->setText(1, r.expr);
        item->setText(2, r.informnr.trimmed());
    }
}

// Follows the items and not the vector. With rows A, B and C, dragging C to the top and removing A
// leaves items carrying 2 and 1, which gives C, B.
FieldMap FieldMapList::rows() const
{
    FieldMap out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        out.push_back(rows_[static_cast<size_t>(list_->topLevelItem(i)->data(0, Qt::UserRole).toInt())]);
    return out;
}

// The row enters the list before its dialog opens, and stays there with number "0" when the dialog
// is not confirmed.
void FieldMapList::addRow()
{
    FieldMapRow row;
    row.informnr = QStringLiteral("0");
    rows_.push_back(row);
    const int index = static_cast<int>(rows_.size()) - 1;
    addItem(index);
    list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
    // The dialog starts from an empty row and not from the one just listed, so the "0" is not
    // offered as a number. The relation is cleared as well, and filled in below if the editing
    // function leaves it empty.
    FieldMapRow edited;
    edited.infrelatie = QString();
    if (edit && edit(edited, true)) {
        if (edited.infrelatie.isEmpty())
            edited.infrelatie = QStringLiteral("N");
        rows_[static_cast<size_t>(index)] = edited;
        refresh(index);
    }
}

// Deleting an item takes it out of the widget, and deleting none does nothing. The row itself
// stays in rows_, since erasing it would shift the indices the other items carry.
void FieldMapList::removeRow()
{
    delete list_->currentItem();
}

// Searches the rows in the order shown, so the index found is also the position in the widget.
// Among duplicates the lowest one in the list is selected; without a match the selection stays.
void FieldMapList::search(const QString& code)
{
    if (const int found = searchField(rows(), code); found >= 0)
        list_->setCurrentItem(list_->topLevelItem(found));
}

// Edits a copy, so a dialog that is not confirmed changes neither the row nor the item.
void FieldMapList::editCurrent()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    const int index = item->data(0, Qt::UserRole).toInt();
    FieldMapRow row = rows_[static_cast<size_t>(index)];
    if (edit && edit(row, false)) {
        rows_[static_cast<size_t>(index)] = row;
        refresh(index);
    }
}

void FieldMapList::save()
{
    try {
        saveFieldMap(session_, rows());
    } catch (const Error& e) {
        // The dialog stays open with its rows as they were, and the user can save again.
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return;
    }
    result = Value(true);
    // Set before the close is requested: the loaded copy still holds the old rows, and mayClose
    // would otherwise ask about changes that have just been stored.
    saved_ = true;
    requestClose();
}

bool FieldMapList::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Escape with Ctrl, Alt or Shift held goes to the base class like other keys.
    if (key == Qt::Key_Escape && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        requestClose();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

// Rows are compared member by member and in order, so a drag alone counts as a change, and
// dragging the row back undoes it.
bool FieldMapList::mayClose()
{
    if (saved_ || rows() == loaded_)
        return true;
    return ui::ask(QStringLiteral("De wijzigingen zijn niet bewaard. Wenst u te verlaten zonder te bewaren ?"));
}

// The functions run when a form is opened, so the database is taken from the application then and
// not at registration.
void registerForms()
{
    ui::FormRegistry::instance().add(QStringLiteral("kivinformexdefine"),
                                     [] { return std::make_unique<FieldMapList>(); });
    ui::FormRegistry::instance().add(QStringLiteral("kivinformexdefine_rodaxis"),
                                     [] { return FieldMapList::forProjects(); });
}

} // namespace orv::claims
