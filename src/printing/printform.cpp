#include "printing/printform.h"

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
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv::printing {

using schema::f_usset;
using schema::proper;

QString machine()
{
    return session::app().workstation.leftJustified(15, u' ', true);
}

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

ui::layout::Node PrintForm::selections()
{
    return ui::layout::Stretch();
}

void PrintForm::init_exporter()
{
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
    init_exporter();
    using namespace ui::layout;
    build(Column {
        Group(QStringLiteral("Selecties"), selections()),
        Widget([this](QWidget* parent) { return makeOutputArea(parent); }),
        Widget([this](QWidget* parent) { return makeButtons(parent); }),
    });

    if (ownSession_) {
        auto& p = session().select(proper);
        p.setOrder(proper.code);
        if (p.seek(name().toUpper().leftJustified(150, u' ', true) + QStringLiteral("OUTPUT").leftJustified(50),
                   true)) {
            const int stored = static_cast<int>(p[proper.prop_numval].toInt());
            if (stored >= PrinterOutput && stored <= MailOutput)
                output_type = stored;
        }
        if (printers().installed().isEmpty()) {
            noPrinter_ = true;
            output_type = ScreenOutput;
        }
        loadprinter(bestandscode);
    }
    if (output_type == MailOutput && !allowemail)
        output_type = PrinterOutput;
    refreshOptions();

    // Opened with a second argument: print at once with the stored choices (a flag), or into that file.
    const Value second = parameter(1);
    if (directcloseparameter && !second.isNull() && !second.isEmpty()) {
        if (second.type() == ValueType::Text) {
            const QString file = second.text().trimmed();
            output_type = FileOutput;
            // The extension names the type: pdf, doc, xls or html.
            sel_outputtype = QFileInfo(file).suffix().toUpper();
            sel_outputdestination = QStringLiteral("B");
            sel_outputfile = file;
        }
        result = Value(ok());
        return false;
    }
    return true;
}

QWidget* PrintForm::makeOutputArea(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Afdrukken naar"), parent);
    box->setObjectName(QStringLiteral("afdruktab"));
    auto* row = new QHBoxLayout(box);
    row->setSpacing(16);

    auto* choice = new QVBoxLayout;
    choice->setSpacing(4);
    outputs_ = new QButtonGroup(box);
    outputs_->setExclusive(true);
    const QString lang = session::app().language.toUpper();
    const auto caption = [&](const char* nl, const char* fr, const char* en) {
        return QString::fromUtf8(lang == u"F" ? fr : lang == u"E" ? en : nl);
    };
    const std::pair<int, QString> options[] = {
        {PrinterOutput, caption("&Printer", "&Imprimante", "&Printer")},
        {ScreenOutput, caption("&Scherm", "&Ecran", "&Screen")},
        {FileOutput, caption("&Bestand", "&Fichier", "&File")},
        {MailOutput, QStringLiteral("E-&mail")},
    };
    for (const auto& [value, text] : options) {
        auto* b = new QPushButton(text, box);
        b->setCheckable(true);
        b->setObjectName(QStringLiteral("output%1").arg(value));
        b->setMinimumWidth(110);
        outputs_->addButton(b, value);
        choice->addWidget(b);
    }
    choice->addStretch(1);
    row->addLayout(choice);
    QObject::connect(outputs_, &QButtonGroup::idClicked, box, [this](int id) { chooseOutput(id); });

    pages_ = new QStackedWidget(box);
    pages_->setObjectName(QStringLiteral("afdruktab"));
    // Page 1: the printer.
    auto* printer = new QWidget(pages_);
    auto* pl = new QVBoxLayout(printer);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    auto* printerLabel = new QLabel(QStringLiteral("Printer"), printer);
    printerLabel->setObjectName(QStringLiteral("printerLabel"));
    line->addWidget(printerLabel);
    printerName_ = new QLineEdit(printer);
    printerName_->setObjectName(QStringLiteral("pprinter"));
    printerName_->setReadOnly(true);
    printerName_->setFocusPolicy(Qt::NoFocus);
    printerName_->setMinimumWidth(260);
    line->addWidget(printerName_, 1);
    printerButton_ = new QToolButton(printer);
    printerButton_->setObjectName(QStringLiteral("printerSetup"));
    printerButton_->setText(QStringLiteral("..."));
    printerButton_->setToolTip(QStringLiteral("Printer setup"));
    QObject::connect(printerButton_, &QToolButton::clicked, printer, [this] { setupPrinter(); });
    line->addWidget(printerButton_);
    saveButton_ = new QToolButton(printer);
    saveButton_->setObjectName(QStringLiteral("buttonSave"));
    saveButton_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    saveButton_->setToolTip(QStringLiteral("Printerconfiguratie bewaren"));
    QObject::connect(saveButton_, &QToolButton::clicked, printer, [this] { buttonSave(); });
    line->addWidget(saveButton_);
    pl->addLayout(line);
    flowCheck_ = new QCheckBox(QStringLiteral("Volgens gedefineerde documentstroom"), printer);
    flowCheck_->setObjectName(QStringLiteral("docflow"));
    QObject::connect(flowCheck_, &QCheckBox::toggled, printer, [this](bool on) {
        docflow = on;
        refreshOptions();
    });
    pl->addWidget(flowCheck_);
    pl->addStretch(1);
    pages_->addWidget(printer);

    const auto hint = [&](const QString& text) {
        auto* w = new QLabel(text, pages_);
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w->setEnabled(false);
        return w;
    };
    pages_->addWidget(hint(QStringLiteral("Het document wordt op het scherm getoond.")));

    // Page 3: file type and destination.
    auto* file = new QWidget(pages_);
    auto* fl = new QFormLayout(file);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    typeCombo_ = new QComboBox(file);
    typeCombo_->setObjectName(QStringLiteral("sel_outputtype"));
    for (const auto& t : types_)
        typeCombo_->addItem(t.caption, t.code);
    destinationCombo_ = new QComboBox(file);
    destinationCombo_->setObjectName(QStringLiteral("sel_outputdestination"));
    for (const auto& d : destinations_)
        destinationCombo_->addItem(d.caption, d.code);
    typeCombo_->setMinimumWidth(180);
    destinationCombo_->setMinimumWidth(180);
    fl->addRow(QStringLiteral("Soort"), typeCombo_);
    fl->addRow(QStringLiteral("Bestemming"), destinationCombo_);
    QObject::connect(typeCombo_, &QComboBox::activated, file,
                     [this](int i) { sel_outputtype = typeCombo_->itemData(i).toString(); });
    QObject::connect(destinationCombo_, &QComboBox::activated, file,
                     [this](int i) { sel_outputdestination = destinationCombo_->itemData(i).toString(); });
    pages_->addWidget(file);
    pages_->addWidget(hint(QStringLiteral("Het document wordt als PDF-bijlage gemaild.")));
    row->addWidget(pages_, 1);
    return box;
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
    outputs_->button(MailOutput)->setVisible(allowemail);
    outputs_->button(PrinterOutput)->setEnabled(!noPrinter_);
    pages_->setCurrentIndex(output_type - 1);
    printerName_->setText(noPrinter_ ? QStringLiteral("Geen") : pprinter);
    printerName_->setVisible(!docflow);
    printerButton_->setVisible(!docflow && !noPrinter_);
    flowCheck_->setVisible(allowdocflow);
    {
        const QSignalBlocker block(flowCheck_);
        flowCheck_->setChecked(docflow);
    }
    saveButton_->setVisible(printer_gewijzigd && !bestandscode.trimmed().isEmpty() && !docflow);
    for (int i = 0; i < typeCombo_->count(); ++i)
        if (typeCombo_->itemData(i).toString().compare(sel_outputtype, Qt::CaseInsensitive) == 0)
            typeCombo_->setCurrentIndex(i);
    for (int i = 0; i < destinationCombo_->count(); ++i)
        if (destinationCombo_->itemData(i).toString() == sel_outputdestination)
            destinationCombo_->setCurrentIndex(i);
}

void PrintForm::loadprinter(const QString& code)
{
    auto& p = printers();
    if (code.trimmed().isEmpty()) {
        pprinter = p.defaultPrinter();
        const int tray = pprinter.isEmpty() ? 1 : p.defaultTray(pprinter);
        plade = tray >= 1 && tray <= 3 ? tray : 1;
        pcopies = 1;
        pprinterenv.clear();
        return;
    }
    auto& u = session().select(f_usset);
    data::SavedState keep(u);
    u.setOrder(f_usset.code);
    // A row that nobody filled in (blank printer) is no choice: the default printer, as without a row.
    if (u.seek(machine() + code.trimmed().toUpper().leftJustified(3), true)
        && !u[f_usset.uss_set1].trimmed().isEmpty()) {
        pprinter = u[f_usset.uss_set1].trimmed();
        pcopies = std::max<int>(1, static_cast<int>(u[f_usset.uss_copies].toInt()));
        plade = static_cast<int>(u[f_usset.uss_lade].toInt());
        pprinterenv = u[f_usset.uss_printerenv];
    } else {
        pprinter = p.defaultPrinter();
        pcopies = 1;
        plade = pprinter.isEmpty() ? 1 : p.defaultTray(pprinter);
        pprinterenv.clear();
    }
    curPrtDefDc.clear();
    if (!bestandscode.trimmed().isEmpty() && config().prtDocFlow)
        curPrtDefDc = loadFlow(session(), bestandscode);
    docflow = allowdocflow = !curPrtDefDc.empty();
}

bool PrintForm::setprinter(const QString& layoutFile)
{
    QString header;
    if (printheader)
        header = QStringLiteral("header");
    else if (printheader2)
        header = QStringLiteral("header2");
    const bool toPrinter = output_type == PrinterOutput;
    if (pprinterenv.trimmed().isEmpty())
        return RapSetPRT(layoutFile, pprinter, pcopies, plade, !header.isEmpty(), false, 0, header, toPrinter);
    return RapSetPRT9(layoutFile, pprinter, pcopies, header, pprinterenv, report_papersize, report_orientation,
                      toPrinter);
}

void PrintForm::buttonSave()
{
    auto& u = session().select(f_usset);
    data::SavedState keep(u);
    u.setOrder(f_usset.code);
    const QString code = bestandscode.trimmed().toUpper().leftJustified(3, u' ', true);
    // Copies not chosen on the form (a cancelled set-up) keep the workstation's copies.
    const int n = copies.value_or(pcopies);
    if (u.seek(machine() + code, true)) {
        if (!u.tryLock()) {
            ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
            return;
        }
        u.set(f_usset.uss_set1, pprinter);
        u.set(f_usset.uss_lade, plade);
        u.set(f_usset.uss_copies, n);
        u.set(f_usset.uss_printerenv, pprinterenv.trimmed().isEmpty() ? QString() : pprinterenv);
        u.commit();
        u.unlock();
    } else {
        data::Record r(f_usset);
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

void PrintForm::saveOutputChoice()
{
    auto& p = session().select(proper);
    data::SavedState keep(p);
    p.setOrder(proper.code);
    const QString key = name().toUpper().leftJustified(150, u' ', true);
    if (p.seek(key + QStringLiteral("OUTPUT").leftJustified(50), true)) {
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
    dialog.parameters = {Value(rapport), Value(pprinter),   Value(copies.value_or(pcopies)), Value(plade), Value(van),
                         Value(tot),     Value(pprinterenv)};
    dialog.printform = this;
    if (!dialog.start())
        return;
    dialog.exec();
    printer_gewijzigd = true;
    refreshOptions();
}

} // namespace orv::printing
