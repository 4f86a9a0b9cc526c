/*
 * Lets the user edit the export and import definition of one table and save both together. The
 * editor loads them into named controls and two row lists. Field dialogs change one row of such a
 * list in place, through a reference to it, so nothing reaches the database before the save step
 * collects all controls and rows. A row is a plain list of texts whose order is shared by the
 * loading code, the field dialogs and the save step, so a change to that order must be made in all
 * three. Two further dialogs edit a hook script as a file on disk and compose an expression from
 * the table's fields.
 */
#include "exchange/editor.h"

#include "exchange/exportengine.h"
#include "exchange/values.h"
#include "platform/base/text.h"
#include "platform/files/dbf.h"
#include "platform/script/expression.h"
#include "platform/ui/messages.h"
#include "routines/delimited.h"
#include "routines/files.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv::exchange {

using namespace orv::text;
using namespace ui::layout;

// --- the field lists ---

namespace {

// Adds two keyboard actions to the tree: Enter opens the current row through onOpen, and Ctrl+Up
// or Ctrl+Down moves it one place. Other keys go to QTreeWidget.
class FieldTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    std::function<void()> onOpen;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const int row = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
        // Without a current row or a handler, Enter falls through to the base class below.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && row >= 0 && onOpen) {
            onOpen();
            return;
        }
        if ((e->modifiers() & Qt::ControlModifier) && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)
            && row >= 0) {
            const int to = row + (e->key() == Qt::Key_Up ? -1 : 1);
            // At the first or last row there is no place to move to. The key is still consumed, so
            // the base class does not move the selection instead.
            if (to >= 0 && to < topLevelItemCount()) {
                // The row is taken out before it is put back, so `to` is its final place in both
                // directions. With rows A, B, C and Ctrl+Down on A: taking leaves B, C, and
                // inserting at 1 gives B, A, C.
                QTreeWidgetItem* item = takeTopLevelItem(row);
                insertTopLevelItem(to, item);
                // Taking the item out made another row current. Selecting it again lets a repeated
                // key press go on moving the same row.
                setCurrentItem(item);
            }
            return;
        }
        QTreeWidget::keyPressEvent(e);
    }
};

} // namespace

// `columns` is the number of values a row carries and may exceed the number of headers. The export
// list shows 2 of its 7 values, the import list 4 of its 6; the others travel along unseen.
FieldList::FieldList(QWidget* parent, const QStringList& headers, int columns) : columns_(columns)
{
    auto* tree = new FieldTree(parent);
    tree_ = tree;
    tree_->setColumnCount(static_cast<int>(headers.size()));
    tree_->setHeaderLabels(headers);
    tree_->setRootIsDecorated(false);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setDragDropMode(QAbstractItemView::InternalMove);
    tree_->setDragEnabled(true);
    tree_->setAcceptDrops(true);
    tree_->setDropIndicatorShown(true);
    // Drops are accepted by the root, while append() forbids them on the rows. A dragged row thus
    // lands between two others and cannot become the child of one.
    tree_->invisibleRootItem()->setFlags(tree_->invisibleRootItem()->flags() | Qt::ItemIsDropEnabled);
    tree_->header()->setStretchLastSection(true);
    tree_->setColumnWidth(0, 220);
    // onOpen is looked up at the moment of the event, so the owner can set it after construction,
    // as the editor does.
    tree->onOpen = [this] {
        if (onOpen)
            onOpen();
    };
    QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_, [this] {
        if (onOpen)
            onOpen();
    });
}

int FieldList::count() const
{
    return tree_->topLevelItemCount();
}

// Gives -1 when no row is current; callers test for that before they use the index.
int FieldList::current() const
{
    return tree_->currentItem() ? tree_->indexOfTopLevelItem(tree_->currentItem()) : -1;
}

// An index outside the list is ignored, so selecting row 0 of an empty list does nothing.
void FieldList::setCurrent(int row)
{
    if (row >= 0 && row < count())
        tree_->setCurrentItem(tree_->topLevelItem(row));
}

// The result has exactly columns_ entries, blank ones for a row that does not exist. Callers rely
// on this when they index up to the last value without checking the size.
QStringList FieldList::row(int i) const
{
    QStringList out;
    const QTreeWidgetItem* item = tree_->topLevelItem(i);
    // The values sit side by side in column 0, value c under the role Qt::UserRole + c. They
    // belong to the item and move with it when the row is moved.
    for (int c = 0; c < columns_; ++c)
        out.append(item ? item->data(0, Qt::UserRole + c).toString() : QString());
    return out;
}

// Replaces all values of a row. A list shorter than columns_ blanks the rest: a new export row
// gets 4 values, so its type, width and decimals become empty.
void FieldList::setRow(int i, const QStringList& values)
{
    QTreeWidgetItem* item = tree_->topLevelItem(i);
    if (!item)
        return;
    for (int c = 0; c < columns_; ++c) {
        const QString v = c < values.size() ? values[c] : QString();
        item->setData(0, Qt::UserRole + c, v);
        // Values beyond the visible columns are kept as data only.
        if (c < tree_->columnCount())
            item->setText(c, v);
    }
}

int FieldList::append(const QStringList& values)
{
    // Constructing the item with the tree as parent already adds it at the end, which is why its
    // index is count() - 1.
    auto* item = new QTreeWidgetItem(tree_);
    item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
    const int i = count() - 1;
    setRow(i, values);
    return i;
}

void FieldList::remove(int i)
{
    // Taking the item out hands its ownership to the caller, hence the delete. An index outside
    // the list yields null, and deleting that does nothing.
    delete tree_->takeTopLevelItem(i);
}

void FieldList::clear()
{
    tree_->clear();
}

// The folder and file choosers used by the editor, in one shared instance handed out by mutable
// reference. Both give an empty string when the user cancels, and callers then leave everything as
// it was.
ExchangeDialogs& dialogs()
{
    static ExchangeDialogs d {[](const QString& title) {
                                  return QFileDialog::getExistingDirectory(nullptr, title, session::app().progdir());
                              },
                              [](const QString& title, const QString& filter, const QString& button) {
                                  QFileDialog dialog(nullptr, title, session::app().progdir(), filter);
                                  dialog.setFileMode(QFileDialog::ExistingFile);
                                  // Without a text of its own the accept button keeps Qt's
                                  // standard label.
                                  if (!button.isEmpty())
                                      dialog.setLabelText(QFileDialog::Accept, button);
                                  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                                      ? dialog.selectedFiles().front()
                                      : QString();
                              }};
    return d;
}

// --- the editor ---

namespace {

// Describes type, width and caption of the values behind the editor's controls. The rows
// themselves are loaded and saved by loadExport(), loadImport() and saveDefinitions(), not through
// this table. The control names used by value() and setValue() can differ from the field names
// here: `export_` is bound to "export", `kolomhoofden` to "kolomhoofden" and not
// "input_kolomhoofden".
struct EditorFields : data::TableDef {
    EditorFields() : TableDef("kivimportexport", "Bestands import/export gegevens") { }
    data::TextField oms = text("oms", 60, "Bestandsomschrijving");
    data::TextField export_ = text("export", 254, "Exportbestand");
    data::NumField exporttype = number("exporttype", 1, 0, "Type");
    data::TextField exportfilter = text("exportfilter", 254, "Exportfilter");
    data::TextField naexport = text("naexport", 254, "Na export");
    data::TextField seperator = text("seperator", 1, "Seperator");
    data::TextField userfilter = text("userfilter", 60, "Filterform");
    data::BoolField addexp = logical("addexp", "Toevoegen op exportbestand");
    data::BoolField stexp = logical("stexp", "Standaard voorstellen bij 'Exporteren'");
    data::BoolField kolomhoofden = logical("input_kolomhoofden", "Kolomhoofden exporteren (CSV)");
    data::TextField xmlheader = memo("xml_difinitieheader", "Header");
    data::TextField xmldetail = memo("xml_difinitiedetail", "Detail");
    data::TextField import_ = text("import", 254, "Importbestand");
    data::NumField importtype = number("importtype", 1, 0, "Type");
    data::BoolField delete_ = logical("delete", "Doelbestand leeg zetten");
    data::TextField impseperator = text("impseperator", 1, "Seperator");
    data::BoolField stimp = logical("stimp", "Standaard voorstellen bij 'Importeren'");
};

const EditorFields& ef()
{
    // Built at first use and kept until the program ends, so every editor window shares the same
    // field objects.
    static const EditorFields f;
    return f;
}

// The list shows the caption, while the control's value is the type number that goes into the
// definition.
std::vector<ui::ComboBox::Item> typeItems()
{
    std::vector<ui::ComboBox::Item> items;
    for (const auto& t : fileTypes())
        items.push_back({t.caption, Value(t.type)});
    return items;
}

// The lists hold all values as text; this turns one back into the int that the definition structs
// want.
int number(const QString& text)
{
    return static_cast<int>(leadingNumber(text).toInt());
}

} // namespace

// Builds the pages and wires the buttons. Table, definition and data are not known yet: init()
// takes them from the parameters. The button handlers therefore read table_ and definitie_ when
// clicked, not here.
ImportExportEditor::ImportExportEditor() : Dialog(QStringLiteral("importexport"))
{
    setCaption(QStringLiteral("Bestands import/export gegevens"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    const auto& f = ef();
    // Gives a control the name by which value() and setValue() find it. A name changed here must
    // be changed in init() and bewaren() too, as an unknown name is passed over without a message.
    auto always = [](ui::ControlSpec s, const char* name) {
        return s.editWhen(ui::EditWhen::Always).name(QString::fromLatin1(name));
    };
    // These conditions read the flag each time they are evaluated and do not capture its value at
    // construction.
    auto exportOn = [this] { return allowexport; };
    auto importOn = [this] { return allowimport; };
    // The list needs a parent widget, so it is created in a factory that the layout calls. `owner`
    // and `list` refer to members of the editor and stay valid after this lambda returns; headers
    // and column count are copied into the factory.
    auto listWidget = [](std::unique_ptr<FieldList>& owner, FieldList*& list, QStringList headers, int columns) {
        return Widget([&owner, &list, headers, columns](QWidget* parent) {
            owner = std::make_unique<FieldList>(parent, headers, columns);
            list = owner.get();
            list->widget()->setMinimumSize(620, 260);
            return static_cast<QWidget*>(list->widget());
        });
    };
    build(Column {
        Form {{"Bestandsomschrijving", always(ui::text(f.oms), "oms")}},
        Pages {
            Page {
                "Export Instellingen",
                Column {
                    Form {
                        {"Exportbestand",
                         Row {always(ui::text(f.export_), "export").editOnlyIf(exportOn),
                              ui::button(QStringLiteral("..."), [this] { chooseExportFolder(); })
                                  .name(QStringLiteral("cmdexport"))
                                  .editWhen(ui::EditWhen::Always)
                                  .editOnlyIf(exportOn)}},
                        {"Type",
                         always(ui::combo(f.exporttype, typeItems()), "exporttype")
                             .editOnlyIf(exportOn)
                             .onChange([this] { set_pageframes(); })},
                        {"Exportfilter", always(ui::text(f.exportfilter), "exportfilter").editOnlyIf(exportOn)},
                        {"Na export", always(ui::text(f.naexport), "naexport").editOnlyIf(exportOn)},
                        {"Seperator",
                         always(ui::text(f.seperator), "seperator").editOnlyIf(exportOn).configure([](ui::Control& c) {
                             c.widget()->setToolTip(QStringLiteral("Gebruik 'C' voor een carriage return"));
                         })},
                        {"Filterform", always(ui::text(f.userfilter), "userfilter").editOnlyIf(exportOn)},
                        {"",
                         always(ui::button(QStringLiteral("Deze code uitvoeren per record"),
                                           [this] {
                                               // editHook() puts the folder and a slash in front of
                                               // the name, so the first character of the path is
                                               // dropped here.
                                               editHook(QStringLiteral("Export"),
                                                        hookScriptPath({}, table_, definitie_).mid(1));
                                           }),
                                "cmdexportcode")
                             .editOnlyIf(exportOn)
                             .configure([](ui::Control& c) {
                                 c.widget()->setToolTip(
                                     QStringLiteral("Deze code wordt uitgevoerd per record ipv de export definities"));
                             })},
                        {"",
                         always(ui::check(f.addexp, QStringLiteral("Toevoegen op exportbestand")), "addexp")
                             .showOnlyIf(exportOn)},
                        {"",
                         always(ui::check(f.stexp, QStringLiteral("Standaard voorstellen bij 'Exporteren'")), "stexp")
                             .editOnlyIf(exportOn)},
                        {"",
                         always(ui::check(f.kolomhoofden, QStringLiteral("Kolomhoofden exporteren (CSV)")),
                                "kolomhoofden")
                             .editOnlyIf(exportOn)},
                    },
                    Stretch {},
                },
                QStringLiteral("pagexport")},
            Page {"Export Definities",
                  Column {
                      listWidget(exportOwner_, exportList_,
                                 {QStringLiteral("Omschrijving"), QStringLiteral("Expressie")}, 7),
                      Buttons {{QStringLiteral("&Verwijderen"),
                                [this] {
                                    // This changes the list only; the stored rows are replaced
                                    // when the user saves.
                                    if (allowexport && exportList_->current() >= 0)
                                        exportList_->remove(exportList_->current());
                                }},
                               {QStringLiteral("&Toevoegen"),
                                [this] {
                                    if (!allowexport)
                                        return;
                                    // The row is added and made current first, because the field
                                    // dialog works on the list's current row. From and to start at
                                    // "0"; the three values after them stay blank until the dialog
                                    // fills them.
                                    exportList_->setCurrent(exportList_->append(
                                        {QString(), QString(), QStringLiteral("0"), QStringLiteral("0")}));
                                    openExportField(true);
                                }},
                               {QStringLiteral("I&mport"), [this] { loadFieldFile(); }}},
                  },
                  QStringLiteral("pagexportdef")},
            Page {"Import Instellingen",
                  Column {
                      Form {
                          {"Importbestand",
                           Row {always(ui::text(f.import_), "import").editOnlyIf(importOn),
                                ui::button(QStringLiteral("..."), [this] { chooseImportFile(); })
                                    .name(QStringLiteral("cmdimport"))
                                    .editWhen(ui::EditWhen::Always)
                                    .editOnlyIf(importOn)}},
                          {"Type",
                           always(ui::combo(f.importtype, typeItems()), "importtype")
                               .editOnlyIf(importOn)
                               .onChange([this] { getfields(); })},
                          {"",
                           always(ui::check(f.delete_, QStringLiteral("Doelbestand leeg zetten")), "delete")
                               .editOnlyIf(importOn)},
                          {"Seperator", always(ui::text(f.impseperator), "impseperator").editOnlyIf(importOn)},
                          {"",
                           always(ui::button(QStringLiteral("Uitvoeren na inlezen bestand"),
                                             [this] {
                                                 // The path is made from the table alone, whereas the
                                                 // export button also passes the definition.
                                                 editHook(QStringLiteral("Import"), hookScriptPath({}, table_).mid(1));
                                             }),
                                  "cmdimportcode")
                               .editOnlyIf(importOn)},
                          {"",
                           always(ui::check(f.stimp, QStringLiteral("Standaard voorstellen bij 'Importeren'")), "stimp")
                               .editOnlyIf(importOn)},
                      },
                      Stretch {},
                  },
                  QStringLiteral("pagimport")},
            Page {"&Importeren",
                  Column {
                      listWidget(importOwner_, importList_,
                                 {QStringLiteral("Omschrijving"), QStringLiteral("Importveld"), QStringLiteral("Van"),
                                  QStringLiteral("Tot")},
                                 6),
                      Buttons {{QStringLiteral("Ver&wijderen"),
                                [this] {
                                    if (allowimport && importList_->current() >= 0)
                                        importList_->remove(importList_->current());
                                }},
                               {QStringLiteral("Toe&voegen"),
                                [this] {
                                    if (!allowimport)
                                        return;
                                    importList_->setCurrent(importList_->append(
                                        {QString(), QString(), QStringLiteral("0"), QStringLiteral("0")}));
                                    openImportField(true);
                                }}},
                  },
                  QStringLiteral("pagimportdef")},
            Page {"XML - difinitie",
                  Form {
                      {"Header", always(ui::memo(f.xmlheader, 8), "xmlheader").editOnlyIf([this] {
                           // The XML texts can be edited only while the export type is Xml (5).
                           // The type combo calls set_pageframes() on a change, so that this
                           // condition is looked at again.
                           return value("exporttype").number() == Decimal(Xml);
                       })},
                      {"Detail", always(ui::memo(f.xmldetail, 8), "xmldetail").editOnlyIf([this] {
                           return value("exporttype").number() == Decimal(Xml);
                       })},
                  },
                  QStringLiteral("pagxml")},
        },
        Buttons {{QStringLiteral("&Bewaren"), [this] { bewaren(); }}},
    });
    // This must follow build(): the two lists do not exist until the layout has called their
    // factories.
    exportList_->onOpen = [this] { openExportField(false); };
    importList_->onOpen = [this] { openImportField(false); };
}

ImportExportEditor::~ImportExportEditor() = default;

// Reads what the control displays. A name without a control and a control without a value both
// give an empty Value.
Value ImportExportEditor::value(const char* name) const
{
    auto* c = control(QString::fromLatin1(name));
    if (!c)
        return {};
    const auto v = c->displayed();
    return v ? *v : Value();
}

void ImportExportEditor::setValue(const char* name, const Value& v)
{
    if (auto* c = control(QString::fromLatin1(name))) {
        // The value is displayed and then committed, as if the user had entered it and left the
        // control.
        c->display(v);
        c->commit();
    }
}

// Takes the parameters in this order: table, key field, index, counter, definition. It then loads
// both definitions into the controls and lists. Without a table it returns false before anything
// is read.
bool ImportExportEditor::init()
{
    tFields.clear();
    table_ = text::upper(text::trim(parameter(0).text()));
    const QString keyField = text::trim(parameter(1).text());
    // A key field without a point gets the table in front: table "KLANT" with key "nr" gives
    // "klant.nr". A key that has a point, or an empty one, stays as it is.
    mainCode_ = keyField.isEmpty() || keyField.contains(QLatin1Char('.'))
        ? keyField
        : text::lower(table_) + QLatin1Char('.') + keyField;
    mainIndex_ = text::trim(parameter(2).text());
    bstCode_ = text::trim(parameter(3).text());
    // The name has to be in its stored form for the lookups below. Without a parameter this is
    // "STANDAARD", 9 characters, followed by 11 blanks.
    definitie_ = definitionName(parameter(4).text().isEmpty() ? standardDefinition : parameter(4).text());
    if (table_.isEmpty())
        return false;
    // This goes before the loading, so that rows without a name are already found under the
    // standard definition.
    nameDefinitions(*session_);

    const ExportDefinition e = loadExport(*session_, definitie_, table_);
    // The default for a table that has no export header yet. If there is one, its own separator
    // replaces this below, even a blank one.
    setValue("seperator", Value(QStringLiteral(";")));
    if (e.exists) {
        setValue("exporttype", Value(e.type));
        setValue("export", Value(e.fileName));
        // An empty description is shown as the table name, which a save then stores as the
        // description.
        setValue("oms", Value(e.description.isEmpty() ? table_ : e.description));
        setValue("exportfilter", Value(e.filter));
        setValue("userfilter", Value(e.filterForm));
        setValue("naexport", Value(e.afterExport));
        setValue("stexp", Value(e.ticked));
        setValue("addexp", Value(e.append));
        setValue("seperator", Value(e.separator));
        setValue("kolomhoofden", Value(e.columnHeaders));
        setValue("xmlheader", Value(e.xmlHeader));
        setValue("xmldetail", Value(e.xmlDetail));
    }
    // The rows are shown by start position. The sort is stable, so rows with the same position
    // keep their stored order: positions 10, 0, 0 become 0, 0, 10 with the two zeros in their old
    // sequence.
    std::vector<ExportField> out = e.fields;
    std::stable_sort(out.begin(), out.end(),
                     [](const ExportField& a, const ExportField& b) { return a.from < b.from; });
    // These seven texts have fixed places: ExportFieldDialog reads and writes them by index, and
    // so does bewaren().
    for (const auto& r : out)
        exportList_->append({r.description, r.expression, QString::number(r.from), QString::number(r.to), r.columnType,
                             QString::number(r.width), QString::number(r.decimals)});

    const ImportDefinition i = loadImport(*session_, definitie_, table_);
    if (i.exists) {
        setValue("importtype", Value(i.type));
        setValue("import", Value(i.fileName));
        setValue("delete", Value(i.emptyFirst));
        setValue("stimp", Value(i.ticked));
        setValue("impseperator", Value(i.separator));
    }
    // The columns of a table file are needed for the source column list of the field dialog. The
    // file name must be in its control by now, because getfields() reads it there.
    if (i.type == TableFile)
        getfields();
    std::vector<ImportField> in = i.fields;
    std::stable_sort(in.begin(), in.end(), [](const ImportField& a, const ImportField& b) { return a.from < b.from; });
    // The order differs from that of ImportField: the two positions come before the expression, so
    // that the first four values match the visible headers. bewaren() turns the order back.
    for (const auto& r : in)
        importList_->append(
            {r.description, r.field, QString::number(r.from), QString::number(r.to), r.expression, r.sourceColumn});
    exportList_->setCurrent(0);
    importList_->setCurrent(0);
    // Comes last, when the export type that decides about the XML page is in its control.
    set_pageframes();
    return true;
}

// Reads the column layout of the chosen import file into tFields, from which openImportField()
// takes the names to offer. An empty name or a file that does not exist leaves the earlier columns
// in place.
void ImportExportEditor::getfields()
{
    const QString file = text::trim(value("import").text());
    if (file.isEmpty() || !QFile::exists(file))
        return;
    try {
        dbf::Reader reader(file);
        // The reader is opened before the list is cleared. If that throws, the columns read
        // earlier are kept and the user gets a warning.
        tFields.clear();
        for (const auto& f : reader.fields())
            tFields.push_back({f.name, QString(QChar::fromLatin1(static_cast<char>(f.type))), f.width, f.decimals});
    } catch (const Error& e) {
        ui::showMessage(QStringLiteral("Het importbestand is geen tabel (") + file + QStringLiteral("): ")
                            + e.message(),
                        ui::MessageType::Warning);
    }
}

// Lets the controls look at their conditions again, for instance after a change of the export
// type.
void ImportExportEditor::set_pageframes()
{
    refreshControls();
}

// Proposes an export path from the chosen folder, the description and the extension of the current
// type. Folder "D:/uit" and description "Klanten" give "D:/uit/Klanten" plus that extension. A
// later change of type does not alter the path.
void ImportExportEditor::chooseExportFolder()
{
    const QString folder = dialogs().folder(QStringLiteral("Exportbestand"));
    if (folder.isEmpty())
        return;
    QString name = text::trim(value("oms").text());
    routines::validFileName(name);
    // A description that is empty, or of which validFileName() leaves nothing, would give a path
    // without a file name.
    if (text::trim(name).isEmpty())
        name = QStringLiteral("export");
    QString path = folder;
    // A root such as "D:/" already ends in a slash. Both kinds are tested, so no second separator
    // is added.
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QDir::separator();
    setValue("export",
             Value(path + text::trim(name) + extensionOf(static_cast<int>(value("exporttype").number().toInt()))));
}

void ImportExportEditor::chooseImportFile()
{
    const QString file = dialogs().file(QStringLiteral("Kies een importbestand"), QString(), QString());
    if (file.isEmpty())
        return;
    // The control must hold the new name before getfields() runs, since that takes the file from
    // the control and not as an argument.
    setValue("import", Value(file));
    getfields();
}

// Opens a hook script for editing, in a subfolder of the program folder. Without an existing
// program folder the button does nothing.
void ImportExportEditor::editHook(const QString& folder, const QString& file)
{
    const QString program = session::app().programFolder;
    if (program.isEmpty() || !QDir(program).exists())
        return;
    // CodeEditor::init() refuses to start for a new script if its folder is missing, so the folder
    // is made first.
    QDir(program).mkpath(folder);
    CodeEditor editor(QDir(program).filePath(folder + QLatin1Char('/') + file));
    if (editor.start())
        editor.exec();
}

void ImportExportEditor::openExportField(bool isNew)
{
    if (exportList_->current() < 0)
        return;
    // The dialog gets the list itself and writes to its current row on OK. The type is passed as
    // it is now and decides which of the fields can be edited.
    ExportFieldDialog d(*exportList_, isNew, static_cast<int>(value("exporttype").number().toInt()), table_);
    if (d.start())
        d.exec();
}

void ImportExportEditor::openImportField(bool isNew)
{
    if (importList_->current() < 0)
        return;
    // The names come from the last file that getfields() could read; the list is empty if there
    // was none.
    QStringList columns;
    for (const auto& c : tFields)
        columns.append(c.name);
    ImportFieldDialog d(*importList_, isNew, static_cast<int>(value("importtype").number().toInt()), table_, columns);
    if (d.start())
        d.exec();
}

// Replaces the export rows with those of a text file that has the description, expression, from
// and to of one field on each line. As with other changes to the list, the stored rows stay
// untouched until a save.
void ImportExportEditor::loadFieldFile()
{
    // The permission is tested first, so a user who may not change the export is not asked to
    // confirm anything.
    if (!allowexport
        || ui::showMessage(QStringLiteral("Alle gedefineerde velden worden verwijderd, bent u zeker ?"),
                           ui::MessageType::YesNo)
            != ui::AnswerYes)
        return;
    const QString name = dialogs().file(QStringLiteral("Importbestand menudefinities"), QStringLiteral("Tekst (*.txt)"),
                                        QStringLiteral("Importeren"));
    if (name.isEmpty() || !QFile::exists(name))
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::showMessage(QStringLiteral("Kan importbestand niet openen : ") + name, ui::MessageType::Warning);
        return;
    }
    // The old rows go only now that the file is open; a cancelled choice or a failed open leaves
    // them in the list.
    exportList_->clear();
    // The text is read as Latin-1 with CR LF as line end. Lines that start with "*" and blank
    // lines are skipped, and of longer lines only the first 800 characters count.
    for (const QString& line : QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"))) {
        const QString l = line.left(800);
        if (l.startsWith(QLatin1Char('*')) || text::trim(l).isEmpty())
            continue;
        const QString expression = routines::FieldNr(l, 2);
        // A row without an expression would have nothing to export.
        if (expression.isEmpty())
            continue;
        // The file supplies four of the seven values; column type, width and decimals stay blank.
        // Passing the positions through number() stores them as plain digits.
        exportList_->append({routines::FieldNr(l, 1), expression, QString::number(number(routines::FieldNr(l, 3))),
                             QString::number(number(routines::FieldNr(l, 4)))});
    }
    exportList_->setCurrent(0);
}

// Gathers controls and lists into two definitions and saves them in one call. The window closes
// only after that succeeded; if writebuffer() refuses or the save throws, it stays open with the
// input intact.
void ImportExportEditor::bewaren()
{
    if (!writebuffer())
        return;
    ExportDefinition e;
    e.type = static_cast<int>(value("exporttype").number().toInt());
    e.fileName = text::trim(value("export").text());
    e.description = text::trim(value("oms").text());
    e.filter = text::trim(value("exportfilter").text());
    e.filterForm = text::trim(value("userfilter").text());
    e.afterExport = text::trim(value("naexport").text());
    e.ticked = value("stexp").logical();
    e.append = value("addexp").logical();
    // Not trimmed like the texts above, because a blank has a meaning of its own as separator.
    e.separator = value("seperator").text();
    e.columnHeaders = value("kolomhoofden").logical();
    e.xmlHeader = value("xmlheader").text();
    e.xmlDetail = value("xmldetail").text();
    // The rows are passed in the order shown, so moving a row changes the export order. For types
    // other than 1 the rows are numbered by place, and init() finds the same order again. For type
    // 1 the start positions are kept, so the next time the rows are sorted by those, wherever they
    // were moved.
    for (int r = 0; r < exportList_->count(); ++r) {
        const QStringList v = exportList_->row(r);
        e.fields.push_back({v[0], v[1], number(v[2]), number(v[3]), v[4], number(v[5]), number(v[6])});
    }
    ImportDefinition i;
    i.type = static_cast<int>(value("importtype").number().toInt());
    i.fileName = text::trim(value("import").text());
    i.emptyFirst = value("delete").logical();
    i.ticked = value("stimp").logical();
    i.separator = value("impseperator").text();
    // These three come from the parameters given to init() and not from the loaded definition. A
    // caller has to pass them on every opening, since a save writes them again.
    i.mainCode = mainCode_;
    i.mainIndex = mainIndex_;
    i.counter = bstCode_;
    for (int r = 0; r < importList_->count(); ++r) {
        const QStringList v = importList_->row(r);
        // Value 4 is the expression and belongs before the two positions in ImportField; in the
        // list it stands behind them.
        i.fields.push_back({v[0], v[1], v[4], number(v[2]), number(v[3]), v[5]});
    }
    try {
        saveDefinitions(*session_, definitie_, table_, e, i);
    } catch (const Error& err) {
        ui::showMessage(err.message(), ui::MessageType::Warning);
        return;
    }
    requestClose();
}

// --- the field dialogs ---

namespace {

// Binds the controls of the export field dialog. The values go to and from a list row, not a
// table. Positions are defined with 3 digits, so up to 999.
struct ExportFieldFields : data::TableDef {
    ExportFieldFields() : TableDef("kivimportexportdetails", "Exportveld gegevens") { }
    data::TextField oms = text("oms", 200, "Omschrijving");
    data::TextField expr = text("expr", 200, "Expressie");
    data::NumField van = number("van", 3, 0, "Van positie");
    data::NumField tot = number("tot", 3, 0, "Tot positie");
    data::TextField type = text("input_dbffieldtype", 1, "Veldtype");
    data::NumField len = number("input_dbffieldlen", 3, 0, "Lengte");
    data::NumField dec = number("input_dbffielddec", 1, 0, "Decimalen");
};
const ExportFieldFields& xf()
{
    static const ExportFieldFields f;
    return f;
}

// The same for the import field dialog, with a target field and a source column in place of the
// output column's type and size.
struct ImportFieldFields : data::TableDef {
    ImportFieldFields() : TableDef("kivimportdetails", "Importdetails") { }
    data::TextField oms = text("oms", 200, "Omschrijving");
    data::TextField field = text("field", 200, "Importveld");
    data::TextField expr = text("expr", 200, "Expressie");
    data::NumField van = number("van", 3, 0, "Van positie");
    data::NumField tot = number("tot", 3, 0, "Tot positie");
    data::TextField bron = text("bron", 30, "Bronkolom");
};
const ImportFieldFields& mf()
{
    static const ImportFieldFields f;
    return f;
}

// Lets the user compose an expression, starting from the current one. An empty result stands for a
// cancelled dialog, a dialog that did not start and an emptied expression alike; callers then keep
// what their control holds.
QString buildExpression(const QString& table, const QString& current)
{
    ExpressionBuilder builder(QStringLiteral("Exportexpressie"), table, current);
    if (!builder.start())
        return {};
    const QString built = text::trim(builder.exec().text());
    return built.isEmpty() ? QString() : fieldsAlone(built, table);
}

// Shared by the dialogs below and works like ImportExportEditor::setValue(): display, then commit,
// and no effect if the control does not exist.
void putValue(ui::FormWindow& f, const char* name, const Value& v)
{
    if (auto* c = f.control(QString::fromLatin1(name))) {
        c->display(v);
        c->commit();
    }
}

} // namespace

// Edits one row of the export list. The row index is fixed when the dialog opens, and the list is
// held by reference, so it must outlive the dialog and keep its row order while this is open. The
// row is written in accept() only.
ExportFieldDialog::ExportFieldDialog(FieldList& list, bool isNew, int type, const QString& table)
    : Dialog(QStringLiteral("kivimportexportdetails")), list_(list), row_(list.current()), type_(type),
      table_(text::lower(text::trim(table)))
{
    setCaption(QStringLiteral("Exportveld gegevens"));
    const auto& f = xf();
    // Positions apply to fixed width files; type, width and decimals apply to table files and
    // sheets. For a delimited file (2) neither condition holds, which leaves description and
    // expression to edit.
    auto fixed = [this] { return type_ == FixedWidth; };
    auto table3 = [this] { return type_ == TableFile || type_ == Sheet; };
    build(Column {
        Form {
            {"Omschrijving", ui::text(f.oms).editWhen(ui::EditWhen::Always).name(QStringLiteral("oms"))},
            {"Expressie",
             Row {ui::text(f.expr).editWhen(ui::EditWhen::Always).name(QStringLiteral("expr")),
                  ui::button(QStringLiteral("fx"),
                             [this] {
                                 const QString e = buildExpression(table_, value("expr").text());
                                 if (!e.isEmpty())
                                     putValue(*this, "expr", Value(e));
                             })
                      .editWhen(ui::EditWhen::Always)
                      .name(QStringLiteral("cmdfx"))}},
            {"Van positie",
             ui::number(f.van).editWhen(ui::EditWhen::Always).editOnlyIf(fixed).name(QStringLiteral("van"))},
            {"Tot positie",
             ui::number(f.tot).editWhen(ui::EditWhen::Always).editOnlyIf(fixed).name(QStringLiteral("tot"))},
            {"Veldtype",
             ui::combo(f.type,
                       {{QStringLiteral("Tekst"), Value("C")},
                        {QStringLiteral("Numeriek"), Value("N")},
                        {QStringLiteral("Datum"), Value("D")}})
                 .editWhen(ui::EditWhen::Always)
                 .editOnlyIf(table3)
                 .name(QStringLiteral("type"))},
            {"Lengte",
             ui::spinner(f.len, Decimal(0), Decimal(200))
                 .editWhen(ui::EditWhen::Always)
                 .editOnlyIf(table3)
                 .name(QStringLiteral("len"))},
            {"Decimalen",
             ui::spinner(f.dec, Decimal(0), Decimal(5))
                 .editWhen(ui::EditWhen::Always)
                 .editOnlyIf(table3)
                 .name(QStringLiteral("dec"))},
        },
        okCancel(),
    });
    // The export list is made with 7 values per row, so r[0] to r[6] exist even for a row just
    // added with four.
    const QStringList r = list_.row(row_);
    if (isNew) {
        // A new row has no column type or size yet; it starts as text of width 10 without
        // decimals.
        putValue(*this, "type", Value("C"));
        putValue(*this, "len", Value(10));
        putValue(*this, "dec", Value(0));
    } else {
        putValue(*this, "oms", Value(r[0]));
        putValue(*this, "expr", Value(r[1]));
        putValue(*this, "van", Value(leadingNumber(r[2])));
        putValue(*this, "tot", Value(leadingNumber(r[3])));
        putValue(*this, "type", Value(r[4]));
        putValue(*this, "len", Value(leadingNumber(r[5])));
        putValue(*this, "dec", Value(leadingNumber(r[6])));
    }
}

Value ExportFieldDialog::value(const char* name) const
{
    auto* c = control(QString::fromLatin1(name));
    const auto v = c ? c->displayed() : std::nullopt;
    return v ? *v : Value();
}

void ExportFieldDialog::accept()
{
    if (!writebuffer())
        return;
    // The texts must keep the order that the constructor reads them in. Numbers are written
    // without decimals, since bewaren() turns them into ints.
    list_.setRow(row_,
                 {text::trim(value("oms").text()), text::trim(value("expr").text()), value("van").number().toString(0),
                  value("tot").number().toString(0), value("type").text(), value("len").number().toString(0),
                  value("dec").number().toString(0)});
    requestClose();
}

// Edits one row of the import list under the same terms as ExportFieldDialog. Here a row has six
// values, and the position after "Van positie" can be edited for fixed width files only.
ImportFieldDialog::ImportFieldDialog(FieldList& list, bool isNew, int type, const QString& table,
                                     const QStringList& sourceColumns)
    : Dialog(QStringLiteral("kivimportdetails")), list_(list), row_(list.current()), type_(type),
      table_(text::lower(text::trim(table)))
{
    setCaption(QStringLiteral("Importdetails"));
    const auto& f = mf();
    // The blank first item lets the user choose no source column at all.
    std::vector<ui::ComboBox::Item> columns {{QString(), Value(QString())}};
    for (const QString& c : sourceColumns)
        columns.push_back({c, Value(c)});
    build(Column {
        Form {
            {"Omschrijving", ui::text(f.oms).editWhen(ui::EditWhen::Always).name(QStringLiteral("oms"))},
            {"Expressie", ui::text(f.expr).editWhen(ui::EditWhen::Always).name(QStringLiteral("expr"))},
            {"Van positie", ui::number(f.van).editWhen(ui::EditWhen::Always).name(QStringLiteral("van"))},
            {"Tot positie",
             ui::number(f.tot)
                 .editWhen(ui::EditWhen::Always)
                 .editOnlyIf([this] { return type_ == FixedWidth; })
                 .name(QStringLiteral("tot"))},
            {"Importveld",
             Row {ui::text(f.field).editWhen(ui::EditWhen::Always).name(QStringLiteral("field")),
                  ui::button(QStringLiteral("fx"),
                             [this] {
                                 const QString e = buildExpression(table_, value("field").text());
                                 if (!e.isEmpty())
                                     putValue(*this, "field", Value(e));
                             })
                      .editWhen(ui::EditWhen::Always)
                      .name(QStringLiteral("cmdfx"))}},
            {"Bronkolom",
             ui::combo(f.bron, columns)
                 .editWhen(ui::EditWhen::Always)
                 .when([type] { return type == TableFile; })
                 .name(QStringLiteral("bron"))},
        },
        okCancel(),
    });
    if (auto* c = control(QStringLiteral("expr")))
        c->widget()->setToolTip(QStringLiteral("Gebruik het \"$\" teken voor de waarde van het importveld"));
    const QStringList r = list_.row(row_);
    // A new row has nothing to show, so its controls keep their initial state.
    if (!isNew) {
        putValue(*this, "oms", Value(r[0]));
        putValue(*this, "field", Value(r[1]));
        putValue(*this, "van", Value(leadingNumber(r[2])));
        putValue(*this, "tot", Value(leadingNumber(r[3])));
        putValue(*this, "expr", Value(r[4]));
        putValue(*this, "bron", Value(r[5]));
    }
}

Value ImportFieldDialog::value(const char* name) const
{
    auto* c = control(QString::fromLatin1(name));
    const auto v = c ? c->displayed() : std::nullopt;
    return v ? *v : Value();
}

void ImportFieldDialog::accept()
{
    if (!writebuffer())
        return;
    // The source column control depends on the type being a table file. When it is absent, the
    // value in the row is kept, so editing a field under another type does not lose it.
    const QString source = control(QStringLiteral("bron")) ? value("bron").text() : list_.row(row_).value(5);
    // The list order again: the expression goes in fifth, behind the positions, although the form
    // shows it second. The target field is put in upper case, the form in which definitions hold
    // it.
    list_.setRow(row_,
                 {text::trim(value("oms").text()), text::upper(text::trim(value("field").text())),
                  value("van").number().toString(0), value("tot").number().toString(0),
                  text::trim(value("expr").text()), source});
    requestClose();
}

// --- the script editor ---

namespace {
struct CodeFields : data::TableDef {
    CodeFields() : TableDef("kivcodeeditor", "Code editor") { }
    data::TextField code = memo("code", "Code");
};
const CodeFields& cf()
{
    static const CodeFields f;
    return f;
}
} // namespace

// Edits one script file as plain text. The file is read in init() and written or removed in
// accept(), so cancelling leaves it as it was.
CodeEditor::CodeEditor(const QString& file) : Dialog(QStringLiteral("kivcodeeditor")), file_(file)
{
    setCaption(QStringLiteral("Code editor"));
    build(Column {ui::memo(cf().code, 20).editWhen(ui::EditWhen::Always).name(QStringLiteral("code")), okCancel()});
    setMinimumSize(700, 460);
}

bool CodeEditor::init()
{
    QFile f(file_);
    if (f.open(QIODevice::ReadOnly)) {
        // Scripts are stored in code page 1252; accept() converts back to the same one, so
        // accented characters survive the round trip.
        putValue(*this, "code", Value(fromCp1252(f.readAll())));
        return true;
    }
    // A script that does not exist yet starts as an empty text, provided its folder is there to
    // write it to later.
    return QFileInfo(file_).dir().exists();
}

void CodeEditor::accept()
{
    if (!writebuffer())
        return;
    auto* c = control(QStringLiteral("code"));
    const QString text = c && c->displayed() ? c->displayed()->text().trimmed() : QString();
    // An emptied script is removed instead of being kept as an empty file. The text was trimmed
    // above, so one of only blanks and line ends counts as empty too.
    if (text.isEmpty()) {
        QFile::remove(file_);
    } else {
        QFile f(file_);
        // If the file cannot be opened or written, the window stays open, so the typed text is not
        // lost.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(toCp1252(text)) < 0) {
            ui::showMessage(QStringLiteral("Bestand kan niet worden aangemaakt (") + file_ + QLatin1Char(')'),
                            ui::MessageType::Warning);
            return;
        }
    }
    requestClose();
}

// --- the expression builder ---

namespace {
struct BuilderFields : data::TableDef {
    BuilderFields() : TableDef("kivexpressie", "Expressie") { }
    data::TextField expr = text("expr", 200, "Expressie");
};
const BuilderFields& bf()
{
    static const BuilderFields f;
    return f;
}
} // namespace

// Shows the fields of a table above an expression line; choosing a field adds it to the
// expression. For a table that the dictionary does not know, the list stays empty and the
// expression can still be typed.
ExpressionBuilder::ExpressionBuilder(const QString& title, const QString& table, const QString& expression)
    : Dialog(QStringLiteral("kivexpressie"))
{
    setCaption(title);
    const data::TableDef* def = data::Dictionary::program().find(text::lower(text::trim(table)));
    const QString alias = text::lower(text::trim(table));
    build(Column {
        Widget([this, def, alias](QWidget* parent) {
            auto* list = new QListWidget(parent);
            list->setObjectName(QStringLiteral("fields"));
            list->setMinimumSize(420, 240);
            if (def)
                for (const auto& f : def->fields())
                    list->addItem(QStringLiteral("%1.%2  %3").arg(alias, f.name, f.caption));
            auto insert = [this, list] {
                if (!list->currentItem())
                    return;
                // An item reads "klant.naam  Naam", and the part before the first blank is the
                // name to insert. The text format used to fill the list and this split belong
                // together.
                const QString name = list->currentItem()->text().section(QLatin1Char(' '), 0, 0);
                auto* c = control(QStringLiteral("expr"));
                const QString now = c && c->displayed() ? c->displayed()->text() : QString();
                // The name goes at the end, not at the cursor, with exactly one blank before it:
                // "klant.a + " and "klant.b" give "klant.a + klant.b". An empty expression becomes
                // the name alone.
                putValue(*this, "expr",
                         Value(trimRight(now).isEmpty() ? name : trimRight(now) + QLatin1Char(' ') + name));
            };
            QObject::connect(list, &QListWidget::itemDoubleClicked, list, insert);
            QObject::connect(list, &QListWidget::itemActivated, list, insert);
            return static_cast<QWidget*>(list);
        }),
        Form {{"Expressie", ui::text(bf().expr).editWhen(ui::EditWhen::Always).name(QStringLiteral("expr"))}},
        okCancel(),
    });
    // The control exists only after build(), so the starting expression is filled in last.
    putValue(*this, "expr", Value(expression));
}

// Closes only with an expression that can be parsed; a syntax error is shown and the dialog stays
// open. An empty text is accepted without parsing.
void ExpressionBuilder::accept()
{
    if (!writebuffer())
        return;
    auto* c = control(QStringLiteral("expr"));
    const QString text = c && c->displayed() ? text::trim(c->displayed()->text()) : QString();
    if (!text.isEmpty()) {
        try {
            // Called for its check alone: the parsed form is dropped and the text is what the
            // dialog returns.
            script::Expression::parse(text);
        } catch (const Error& e) {
            ui::showMessage(e.message(), ui::MessageType::Warning);
            return;
        }
    }
    result = Value(text);
    requestClose();
}

void ExpressionBuilder::cancel()
{
    // The empty result tells buildExpression() that there is nothing to take over.
    result = Value(QString());
    requestClose();
}

} // namespace orv::exchange
