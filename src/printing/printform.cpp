/*
 * Takes a print form from its opening to a chosen output and a prepared layout. init() fills the
 * choices, reads the stored ones and then either prints at once or leaves the form to be shown.
 * The choice lives in members such as `output_type`, `pprinter` and `docflow`; handlers change
 * those, and refreshOptions() brings the widgets in line with them. Stored choices come from two
 * tables: the printer per workstation and `bestandscode`, the output per form name. setprinter()
 * finally turns the printer members into the print settings of a layout file.
 */
#include "printing/printform.h"

#include "platform/data/workarea.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "printing/prepare.h"
#include "printing/printers.h"
#include "printing/prsetup.h"
#include "schema/shell.h"
#include "session/app.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace orv::printing {

using schema::f_usset;
using schema::proper;

// Exactly 15 characters, padded with blanks or cut, because it is the first part of the `f_usset`
// key: "PC1" gets 12 blanks, so that the code after it begins at the 16th character.
QString machine()
{
    return session::app().workstation.leftJustified(15, u' ', true);
}

// The form gets a data session of its own over the application's database. Without a database the
// pointer stays null; init() tests it before it reads stored choices, and session() throws.
PrintForm::PrintForm(QString name, QWidget* parent) : FormWindow(std::move(name), parent)
{
    if (session::app().hasDatabase())
        ownSession_ = std::make_unique<data::DataSession>(session::app().databasePtr());
}

PrintForm::~PrintForm() = default;

data::DataSession& PrintForm::session() const
{
    if (!ownSession_)
        throw Error(ErrorKind::Missing, QStringLiteral("Geen dossier geopend"));
    return *ownSession_;
}

void PrintForm::standOn(const data::TableDef& table, const data::Tag& tag, const QString& key)
{
    // The cast gives null both when nothing is open under the table's name and when what is open
    // is not a work area; the table is then opened under that name.
    auto* area = dynamic_cast<data::WorkArea*>(session().find(table.name()));
    if (!area)
        area = &session().open(table, table.name());
    // The order is set before the seek, since `key` is a key of that tag. The area stays on this
    // order and position afterwards.
    area->setOrder(tag.index);
    area->seek(key, true);
}

ui::layout::Node PrintForm::selections()
{
    return ui::layout::Stretch();
}

void PrintForm::init_exporter()
{
    // Each entry has a caption, the code that goes into `sel_outputtype`, and an extension. The
    // code tells the types apart, not the extension: DOC and FDOC share "doc", XLS and STANDAARD
    // share "xls".
    types_ = {
        {QStringLiteral("PDF"), QStringLiteral("PDF"), QStringLiteral("pdf")},
        {QStringLiteral("Word"), QStringLiteral("DOC"), QStringLiteral("doc")},
        {QStringLiteral("Excel (layout)"), QStringLiteral("XLS"), QStringLiteral("xls")},
        {QStringLiteral("HTML"), QStringLiteral("HTML"), QStringLiteral("html")},
        {QStringLiteral("Word (flow)"), QStringLiteral("FDOC"), QStringLiteral("doc")},
        {QStringLiteral("Excel (flat)"), QStringLiteral("STANDAARD"), QStringLiteral("xls")},
    };
    destinations_ = {
        {QStringLiteral("Openen"), QStringLiteral("O")},
        {QStringLiteral("Bestand"), QStringLiteral("B")},
        {QStringLiteral("Email"), QStringLiteral("E")},
    };
    sel_outputdestination = QStringLiteral("O");
    sel_outputtype = QStringLiteral("PDF");
}

bool PrintForm::init()
{
    // Has to precede build(), because the combo boxes are filled from these lists when their
    // widgets are made. It also sets the output type and destination back to PDF and "O".
    init_exporter();
    // Opened with a second argument: print at once with the stored choices (a flag), or into that file. The
    // form is then never shown, and its window is not built.
    const Value second = parameter(1);
    // A second argument that is null or empty opens the form in the ordinary way, and so does any
    // second argument while `directcloseparameter` is off.
    const bool atOnce = directcloseparameter && !second.isNull() && !second.isEmpty();
    // A form shown again keeps the window it built the first time.
    if (!atOnce && !outputs_) {
        using namespace ui::layout;
        // outputArea() creates `outputs_` while the column is put together, so the group exists
        // for the connection below, and from then on it marks the window as built.
        build(Column {
            Group(QStringLiteral("Selecties"), selections()),
            outputArea(),
            Widget([this](QWidget* parent) { return makeButtons(parent); }),
        });
        pages_ = qobject_cast<QStackedWidget*>(container(QStringLiteral("uitvoer")));
        // idClicked comes from clicks only. refreshOptions() can therefore check a button without
        // setting off chooseOutput() again.
        QObject::connect(outputs_, &QButtonGroup::idClicked, this, [this](int id) { chooseOutput(id); });
    }

    if (ownSession_) {
        auto& p = session().select(proper);
        p.setOrder(proper.code);
        // The key is the form name in capitals, padded or cut to 150 characters, followed by
        // "OUTPUT" padded to 50. saveOutputChoice() builds it the same way; a change to one needs
        // the other.
        if (p.seek(name().toUpper().leftJustified(150, u' ', true) + QStringLiteral("OUTPUT").leftJustified(50),
                   true)) {
            const int stored = static_cast<int>(p[proper.prop_numval].toInt());
            // A stored number outside the known outputs is ignored, and the output the form
            // already had stands.
            if (stored >= PrinterOutput && stored <= MailOutput)
                output_type = stored;
        }
        // Comes after the stored choice so that it overrules it: with no printer installed the
        // form starts on the screen, and `noPrinter_` keeps the printer output closed in
        // chooseOutput() and refreshOptions().
        if (printers().installed().isEmpty()) {
            noPrinter_ = true;
            output_type = ScreenOutput;
        }
        loadprinter(bestandscode);
    }
    // A form that does not allow mail falls back to the printer. With `noPrinter_` set the output
    // is already the screen, so this does not bring the printer back.
    if (output_type == MailOutput && !allowemail)
        output_type = PrinterOutput;
    refreshOptions();

    if (atOnce) {
        // A text argument is a file path and overrules the stored output: "c:/out/list.pdf" gives
        // file output, type "PDF", destination "B". Another kind of value, such as a flag, leaves
        // the stored output as it was read.
        if (second.type() == ValueType::Text) {
            const QString file = second.text().trimmed();
            output_type = FileOutput;
            // The extension names the type: pdf, doc, xls or html.
            sel_outputtype = QFileInfo(file).suffix().toUpper();
            sel_outputdestination = QStringLiteral("B");
            sel_outputfile = file;
        }
        // The outcome of ok() becomes the form's result here, since no button will be pressed;
        // false then keeps the form from being shown.
        result = Value(ok());
        return false;
    }
    return true;
}

// Prepares the same object for another opening. Choices and leftovers of the last print go, while
// the window's widgets and the data session stay, so that init() does not build them again.
bool PrintForm::renew()
{
    // Assigns through the base class, so only the members of PrintFormChoices return to their
    // initial values. A member declared elsewhere has to be reset by hand below.
    static_cast<PrintFormChoices&>(*this) = PrintFormChoices();
    // The sender holds no choice of its own to carry over: it starts as a new one.
    std::destroy_at(&oemail);
    std::construct_at(&oemail);
    // init_exporter() fills both lists again at the next init(). Combo boxes already built hold
    // their own copies of the captions and codes.
    types_.clear();
    destinations_.clear();
    printAlias_ = nullptr;
    lastRecno_.reset();
    copy_ = 1;
    announcePrinter_ = true;
    heldDocument_.reset();
    heldFile_.clear();
    noPrinter_ = false;
    return true;
}

namespace {

// The style's save icon, made once for the style: the style reads its images from their files each time
// it is asked for one.
const QIcon& saveIcon(QStyle* style)
{
    // The QPointer turns null when its style is destroyed, so a new style that happens to get the
    // same address is not taken for the old one.
    struct Made {
        QPointer<QStyle> by;
        QIcon icon;
    };
    static Made* made = new Made; // kept to the end, past the application that owns the style
    if (made->by != style) {
        made->by = style;
        made->icon = style->standardIcon(QStyle::SP_DialogSaveButton);
    }
    return made->icon;
}

// The one source of the page names: outputArea() names its pages with it and showPage() is called
// with it, so that the two cannot drift apart. A value not listed falls to the printer page.
const char* pageOf(int output)
{
    switch (output) {
    case ScreenOutput:
        return "scherm";
    case FileOutput:
        return "bestand";
    case MailOutput:
        return "email";
    default:
        return "printer";
    }
}

} // namespace

ui::layout::Node PrintForm::outputArea()
{
    using namespace ui::layout;
    // "F" and "E" choose French and English captions; another value, blank included, gives Dutch.
    const QString lang = session::app().language.toUpper();
    const auto caption = [lang](const char* nl, const char* fr, const char* en) {
        return QString::fromUtf8(lang == u"F" ? fr : lang == u"E" ? en : nl);
    };
    // Used for both the mail button and the mail page, so that they come and go together.
    const auto mail = [this] { return allowemail; };
    outputs_ = new QButtonGroup(this);
    outputs_->setExclusive(true);
    const auto choice = [this](int output, const QString& text) {
        return Widget([this, output, text](QWidget* parent) {
            auto* b = new QPushButton(text, parent);
            b->setCheckable(true);
            b->setObjectName(QStringLiteral("output%1").arg(output));
            b->setMinimumWidth(110);
            // The output number is the button's id in the group. chooseOutput() receives it from
            // the click, and refreshOptions() finds the button by it.
            outputs_->addButton(b, output);
            return b;
        });
    };
    const auto hint = [](const QString& text) {
        return Widget([text](QWidget* parent) {
            auto* w = new QLabel(text, parent);
            w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w->setEnabled(false);
            return w;
        });
    };
    // A choice of a list of outputTypes() or outputDestinations(); the code chosen goes into `chosen`.
    const auto combo = [this](QComboBox** into, const QString& name, const auto* items, QString PrintForm::*chosen) {
        // The lists are reached through a pointer and read only when the widget is made, not when
        // this description is. `into` receives the box, for refreshOptions() to use later.
        return Widget([this, into, name, items, chosen](QWidget* parent) {
            auto* c = new QComboBox(parent);
            c->setObjectName(name);
            for (const auto& item : *items)
                c->addItem(item.caption, item.code);
            c->setMinimumWidth(180);
            // activated comes only from a choice by the user, so setCurrentIndex() in
            // refreshOptions() does not write back into the member.
            QObject::connect(c, &QComboBox::activated, c,
                             [this, c, chosen](int i) { this->*chosen = c->itemData(i).toString(); });
            *into = c;
            return c;
        });
    };

    Node printer = Column {
        Row {
            Widget([](QWidget* parent) {
                auto* label = new QLabel(QStringLiteral("Printer"), parent);
                label->setObjectName(QStringLiteral("printerLabel"));
                return label;
            }),
            Widget([this](QWidget* parent) {
                printerName_ = new QLineEdit(parent);
                printerName_->setObjectName(QStringLiteral("pprinter"));
                printerName_->setReadOnly(true);
                printerName_->setFocusPolicy(Qt::NoFocus);
                printerName_->setMinimumWidth(260);
                return printerName_;
            }).grow(),
            Widget([this](QWidget* parent) {
                printerButton_ = new QToolButton(parent);
                printerButton_->setObjectName(QStringLiteral("printerSetup"));
                printerButton_->setText(QStringLiteral("..."));
                printerButton_->setToolTip(QStringLiteral("Printer setup"));
                QObject::connect(printerButton_, &QToolButton::clicked, printerButton_, [this] { setupPrinter(); });
                return printerButton_;
            }),
            Widget([this](QWidget* parent) {
                saveButton_ = new QToolButton(parent);
                saveButton_->setObjectName(QStringLiteral("buttonSave"));
                saveButton_->setToolTip(QStringLiteral("Printerconfiguratie bewaren"));
                QObject::connect(saveButton_, &QToolButton::clicked, saveButton_, [this] { buttonSave(); });
                return saveButton_;
            }),
        },
        Widget([this](QWidget* parent) {
            flowCheck_ = new QCheckBox(QStringLiteral("Volgens gedefineerde documentstroom"), parent);
            flowCheck_->setObjectName(QStringLiteral("docflow"));
            // Following the document flow hides the printer name and its button, hence the
            // refresh. toggled also comes from setChecked(), which is why refreshOptions() blocks
            // the signal.
            QObject::connect(flowCheck_, &QCheckBox::toggled, flowCheck_, [this](bool on) {
                docflow = on;
                refreshOptions();
            });
            return flowCheck_;
        }),
    };
    printer.spacing(6);
    Node file = Form {
        {"Soort", combo(&typeCombo_, QStringLiteral("sel_outputtype"), &types_, &PrintForm::sel_outputtype)},
        {"Bestemming",
         combo(&destinationCombo_, QStringLiteral("sel_outputdestination"), &destinations_,
               &PrintForm::sel_outputdestination)},
    };

    // The output buttons on the left, the options of the chosen output beside them.
    return Group(
               QStringLiteral("Afdrukken naar"),
               Row {
                   Column {
                       choice(PrinterOutput, caption("&Printer", "&Imprimante", "&Printer")),
                       choice(ScreenOutput, caption("&Scherm", "&Ecran", "&Screen")),
                       choice(FileOutput, caption("&Bestand", "&Fichier", "&File")),
                       choice(MailOutput, QStringLiteral("E-&mail")).when(mail),
                       Stretch(),
                   }
                       .spacing(4)
                       .named(QStringLiteral("outputs")),
                   Pages {
                       Page(QStringLiteral("Printer"), printer).named(QString::fromLatin1(pageOf(PrinterOutput))),
                       Page(QStringLiteral("Scherm"), hint(QStringLiteral("Het document wordt op het scherm getoond.")))
                           .named(QString::fromLatin1(pageOf(ScreenOutput))),
                       Page(QStringLiteral("Bestand"), file).named(QString::fromLatin1(pageOf(FileOutput))),
                       Page(QStringLiteral("E-mail"),
                            hint(QStringLiteral("Het document wordt als PDF-bijlage gemaild.")))
                           .named(QString::fromLatin1(pageOf(MailOutput)))
                           .when(mail),
                   }
                       .stack()
                       .named(QStringLiteral("uitvoer"))
                       .grow(),
               }
                   .spacing(16))
        .named(QStringLiteral("afdruktab"));
}

QWidget* PrintForm::makeButtons(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    const QString lang = session::app().language.toUpper();
    saveChoice_ = new QPushButton(lang == u"F"       ? QStringLiteral("Sauvegarder Param")
                                      : lang == u"E" ? QStringLiteral("Save Param.")
                                                     : QStringLiteral("Bewaren instel."),
                                  box);
    saveChoice_->setObjectName(QStringLiteral("Kivbutton1"));
    saveChoice_->setToolTip(QStringLiteral("Bewaren van de type lijst, afdrukvolgorde en afdrukbestemming"));
    saveChoice_->setFocusPolicy(Qt::NoFocus);
    // The choice is stored under the form's name, so the button is hidden for a form without a
    // name and for one that still has the name "kivprintform1", in any case.
    saveChoice_->setVisible(!name().isEmpty()
                            && name().compare(QStringLiteral("kivprintform1"), Qt::CaseInsensitive) != 0);
    QObject::connect(saveChoice_, &QPushButton::clicked, box, [this] { saveOutputChoice(); });
    l->addWidget(saveChoice_);
    l->addStretch(1);
    auto* okButton
        = new QPushButton(lang == u"N" || lang.isEmpty() ? QStringLiteral("&Ok") : QStringLiteral("&OK"), box);
    okButton->setObjectName(QStringLiteral("Command1"));
    okButton->setDefault(true);
    okButton->setMinimumWidth(90);
    auto* cancel = new QPushButton(lang == u"F"       ? QStringLiteral("&Annuler")
                                       : lang == u"E" ? QStringLiteral("&Cancel")
                                                      : QStringLiteral("&Annuleren"),
                                   box);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setMinimumWidth(90);
    // ok() runs only when writebuffer() reports success; otherwise the form stays as it is.
    QObject::connect(okButton, &QPushButton::clicked, box, [this] {
        if (writebuffer())
            ok();
    });
    QObject::connect(cancel, &QPushButton::clicked, box, [this] { requestClose(); });
    l->addWidget(okButton);
    l->addWidget(cancel);
    return box;
}

bool PrintForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (key == Qt::Key_Escape) {
        requestClose();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

// Refused outputs leave both `output_type` and the widgets untouched. The printer button is
// already disabled without printers; the test here also holds for a call that does not come from
// the button.
void PrintForm::chooseOutput(int output)
{
    if (output == MailOutput && !allowemail)
        return;
    if (output == PrinterOutput && noPrinter_)
        return;
    output_type = output;
    refreshOptions();
    if (pages_ && pages_->currentWidget())
        pages_->currentWidget()->setFocus();
}

// Copies the members to the widgets and changes no choice itself, so it can be called after every
// change. It does nothing when no window was built, as when init() prints at once.
void PrintForm::refreshOptions()
{
    if (!outputs_)
        return;
    if (auto* b = outputs_->button(output_type))
        b->setChecked(true);
    // The chosen output stands out.
    for (QAbstractButton* b : outputs_->buttons()) {
        QFont font = b->font();
        font.setBold(b->isChecked());
        b->setFont(font);
    }
    // The printer button is made without a condition, so the group always holds it once the window
    // is built.
    outputs_->button(PrinterOutput)->setEnabled(!noPrinter_);
    showPage(QString::fromLatin1(pageOf(output_type)));
    printerName_->setText(noPrinter_ ? QStringLiteral("Geen") : pprinter);
    printerName_->setVisible(!docflow);
    printerButton_->setVisible(!docflow && !noPrinter_);
    flowCheck_->setVisible(allowdocflow);
    {
        // Without the blocker a changed check mark would emit toggled, whose handler calls this
        // method again.
        const QSignalBlocker block(flowCheck_);
        flowCheck_->setChecked(docflow);
    }
    // Its icon is made the first time it shows: making it reads the style's image files.
    const bool save = printer_gewijzigd && !bestandscode.trimmed().isEmpty() && !docflow;
    if (save && saveButton_->icon().isNull())
        saveButton_->setIcon(saveIcon(style()));
    saveButton_->setVisible(save);
    // The type is compared in any case, the destination exactly. A code that is not in the list
    // leaves the box on the entry it had.
    for (int i = 0; i < typeCombo_->count(); ++i)
        if (typeCombo_->itemData(i).toString().compare(sel_outputtype, Qt::CaseInsensitive) == 0)
            typeCombo_->setCurrentIndex(i);
    for (int i = 0; i < destinationCombo_->count(); ++i)
        if (destinationCombo_->itemData(i).toString() == sel_outputdestination)
            destinationCombo_->setCurrentIndex(i);
}

// Fills the printer, tray, copies and environment from the workstation's row for `code`, or from
// the default printer when there is none.
void PrintForm::loadprinter(const QString& code)
{
    auto& p = printers();
    // Without a code there is no row to look for, and the document flow members keep their values
    // because the method returns here.
    if (code.trimmed().isEmpty()) {
        pprinter = p.defaultPrinter();
        const int tray = pprinter.isEmpty() ? 1 : p.defaultTray(pprinter);
        // Only bins 1 to 3 are taken over in this case: a default bin of 7 gives 1.
        plade = tray >= 1 && tray <= 3 ? tray : 1;
        pcopies = 1;
        pprinterenv.clear();
        return;
    }
    auto& u = session().select(f_usset);
    data::SavedState keep(u);
    // The seek below needs this order. Its key is machine() and the code in capitals, padded to
    // three: workstation "PC1" with code "f" looks for "PC1", 12 blanks and "F" with two blanks.
    u.setOrder(f_usset.code);
    // A row that nobody filled in (blank printer) is no choice: the default printer, as without a row.
    if (u.seek(machine() + code.trimmed().toUpper().leftJustified(3), true)
        && !u[f_usset.uss_set1].trimmed().isEmpty()) {
        pprinter = u[f_usset.uss_set1].trimmed();
        // A row with 0 or fewer copies still prints one.
        pcopies = std::max<int>(1, static_cast<int>(u[f_usset.uss_copies].toInt()));
        plade = static_cast<int>(u[f_usset.uss_lade].toInt());
        pprinterenv = u[f_usset.uss_printerenv];
    } else {
        pprinter = p.defaultPrinter();
        pcopies = 1;
        plade = pprinter.isEmpty() ? 1 : p.defaultTray(pprinter);
        pprinterenv.clear();
    }
    // Emptied first, so that the flow of an earlier code does not remain when this one has none or
    // `prtDocFlow` is off.
    curPrtDefDc.clear();
    if (!bestandscode.trimmed().isEmpty() && config().prtDocFlow)
        curPrtDefDc = loadFlow(session(), bestandscode);
    // A flow that was found is followed from the start. The user can switch `docflow` off
    // afterwards, while `allowdocflow` keeps the check box visible to switch it on again.
    docflow = allowdocflow = !curPrtDefDc.empty();
}

// Writes the form's printer choice into the layout's print settings, with or without a letterhead.
// False means that nothing may be printed from it.
bool PrintForm::setprinter(const QString& layoutFile)
{
    QString header;
    // When both flags are set, `printheader` wins. With neither the name stays empty and no
    // letterhead is merged.
    if (printheader)
        header = QStringLiteral("header");
    else if (printheader2)
        header = QStringLiteral("header2");
    // Only printer output demands an installed printer; screen, file and mail output can be
    // prepared without one.
    const bool toPrinter = output_type == PrinterOutput;
    // Without a stored environment the settings are made from the printer name, copies and tray.
    // With one, its text supplies them: `plade` is not passed then, but the form's own paper size
    // and orientation are.
    if (pprinterenv.trimmed().isEmpty())
        return RapSetPRT(layoutFile, pprinter, pcopies, plade, !header.isEmpty(), false, 0, header, toPrinter);
    return RapSetPRT9(layoutFile, pprinter, pcopies, header, pprinterenv, report_papersize, report_orientation,
                      toPrinter);
}

// Stores the printer members in the row that loadprinter() reads: the existing row is changed
// under a lock, or a first one is added.
void PrintForm::buttonSave()
{
    auto& u = session().select(f_usset);
    data::SavedState keep(u);
    u.setOrder(f_usset.code);
    const QString code = bestandscode.trimmed().toUpper().leftJustified(3, u' ', true);
    // Copies not chosen on the form (a cancelled set-up) keep the workstation's copies.
    const int n = copies.value_or(pcopies);
    if (u.seek(machine() + code, true)) {
        // While another user holds the row nothing is written, and the confirmation at the end is
        // not shown.
        if (!u.tryLock()) {
            ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
            return;
        }
        u.set(f_usset.uss_set1, pprinter);
        u.set(f_usset.uss_lade, plade);
        u.set(f_usset.uss_copies, n);
        // An environment of blanks is stored as empty text; after the next load setprinter() then
        // works from the name, tray and copies.
        u.set(f_usset.uss_printerenv, pprinterenv.trimmed().isEmpty() ? QString() : pprinterenv);
        // Written before the unlock, so that the lock covers the whole change.
        u.commit();
        u.unlock();
    } else {
        data::Record r(f_usset);
        // `uss_user` and `uss_code` take the same two parts as the key sought above, so that the
        // next save finds this row and changes it instead of adding another.
        r.set(f_usset.uss_user, machine());
        r.set(f_usset.uss_code, code.trimmed());
        r.set(f_usset.uss_set1, pprinter);
        r.set(f_usset.uss_lade, plade);
        r.set(f_usset.uss_copies, n);
        r.set(f_usset.uss_printerenv, pprinterenv.trimmed().isEmpty() ? QString() : pprinterenv);
        u.appendRecord(r);
    }
    ui::showMessage(QStringLiteral("Instelling bewaard"));
}

// Stores `output_type` as a number under the form's name, where init() looks for it at the next
// opening. The printer itself is kept separately, by buttonSave().
void PrintForm::saveOutputChoice()
{
    auto& p = session().select(proper);
    data::SavedState keep(p);
    p.setOrder(proper.code);
    const QString key = name().toUpper().leftJustified(150, u' ', true);
    if (p.seek(key + QStringLiteral("OUTPUT").leftJustified(50), true)) {
        // A row held by another user is left alone, and the choice on the form stays in force for
        // this print.
        if (!p.tryLock()) {
            ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
            return;
        }
        p.set(proper.prop_numval, output_type);
        p.commit();
        p.unlock();
    } else {
        data::Record r(proper);
        r.set(proper.prop_name, key.trimmed());
        r.set(proper.prop_code, QStringLiteral("OUTPUT"));
        r.set(proper.prop_numval, output_type);
        p.appendRecord(r);
    }
}

void PrintForm::setupPrinter()
{
    PrinterSetupDialog dialog;
    // The dialog receives its values by position, so their order here is part of the call. The
    // copies are those chosen on the form, or the stored ones when none were chosen.
    dialog.parameters = {Value(rapport), Value(pprinter),   Value(copies.value_or(pcopies)), Value(plade), Value(van),
                         Value(tot),     Value(pprinterenv)};
    dialog.printform = this;
    // When the dialog does not start, the form is not marked as changed.
    if (!dialog.start())
        return;
    dialog.exec();
    // Set however the dialog was closed, since the result of exec() is not looked at. It lets
    // refreshOptions() show the save button, provided there is a `bestandscode` and the document
    // flow is not followed.
    printer_gewijzigd = true;
    refreshOptions();
}

} // namespace orv::printing
