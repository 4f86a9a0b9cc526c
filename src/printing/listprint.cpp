#include "printing/listprint.h"

#include "platform/report/engine.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "printing/counters.h"
#include "printing/editrap.h"
#include "printing/prepare.h"
#include "printing/widgets.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace orv::printing {

using namespace ui::layout;
using schema::nrpx;
using schema::proper;
using session::sv;

namespace {

std::unique_ptr<ui::Binding> intBinding(int& value)
{
    return std::make_unique<ui::FunctionBinding>(
        [&value] { return Value(value); }, [&value](const Value& v) { value = static_cast<int>(v.number().toInt()); });
}

std::vector<ui::ComboBox::Item> numbered(const QStringList& texts)
{
    std::vector<ui::ComboBox::Item> items;
    for (int i = 0; i < texts.size(); ++i)
        items.push_back({texts[i], Value(i + 1)});
    return items;
}

} // namespace

ListPrintForm::ListPrintForm(QString name, QWidget* parent) : PrintForm(std::move(name), parent)
{
    allowemail = true;
    // The page count of the last counted run, for layouts that print "page x of y" (0 until counted).
    values.insert(QStringLiteral("PnPages"), Value(0));
    values.insert(QStringLiteral("totpages"), Value(0));
}

bool ListPrintForm::defaultInstance() const
{
    return !rememberChoices || name().compare(QStringLiteral("kivmultiprint1"), Qt::CaseInsensitive) == 0;
}

ui::layout::Node ListPrintForm::selections()
{
    const bool french = session::app().language.toUpper() == u"F";
    Node pages(Node::Kind::Pages);
    pages.name = QStringLiteral("selectie");
    for (const ListType& t : listTypes)
        pages.children.push_back(Page(t.name, t.page));
    if (pages.children.empty())
        pages.children.push_back(Page(QString(), Stretch()));
    return Column {
        Widget([this, french](QWidget* p) {
            auto* row = new QWidget(p);
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(0, 0, 0, 0);
            QStringList names;
            for (const ListType& t : listTypes)
                names << t.name;
            auto* type
                = addControl<ui::ComboBox>(*this, row, QStringLiteral("lijst"), intBinding(lijst), numbered(names));
            type->onChange = [this] { chooseList(lijst); };
            // A list chosen with the mouse or the arrows shows its page at once; the focus stays in the box.
            QObject::connect(type->combo(), &QComboBox::activated, this,
                             [this](int index) { showList(index + 1, false); });
            auto* order = addControl<ui::ComboBox>(*this, row, QStringLiteral("Volgorde"), intBinding(volgorde),
                                                   numbered(sortOrders));
            auto* mr = addControl<ui::CheckBox>(
                *this, row, QStringLiteral("cbxModifyReport"),
                std::make_unique<ui::FunctionBinding>([this] { return Value(modifyReport); },
                                                      [this](const Value& v) { modifyReport = v.logical(); }),
                QStringLiteral("MR"));
            mr->showOnlyIf = [] { return session::app().modifyReport; };
            mr->widget()->setToolTip(QStringLiteral("Het rapport wijzigen in plaats van af te drukken"));
            l->addWidget(new QLabel(french ? QStringLiteral("Type liste") : QStringLiteral("Type lijst"), row));
            // The kinds of list have the longer names.
            l->addWidget(type->widget(), 2);
            l->addSpacing(16);
            auto* orderLabel = new QLabel(french ? QStringLiteral("Ordre") : QStringLiteral("Afdrukvolgorde"), row);
            l->addWidget(orderLabel);
            l->addWidget(order->widget(), 1);
            l->addSpacing(16);
            l->addWidget(mr->widget());
            // Both boxes are wide enough for their longest entry: a kind of list is known by its whole name.
            for (ui::ComboBox* box : {type, order})
                box->combo()->setMinimumWidth(box->combo()->sizeHint().width());
            // A form without sort orders shows neither the choice nor its label.
            order->widget()->setVisible(!sortOrders.isEmpty());
            orderLabel->setVisible(!sortOrders.isEmpty());
            return row;
        }),
        pages,
    };
}

bool ListPrintForm::init()
{
    setCaption(session::app().language.toUpper() == u"F" ? QStringLiteral("Impressions") : QStringLiteral("Afdrukken"));
    path = session::sysvar()[sv.filepath].trimmed();
    output_type = std::clamp(static_cast<int>(session::sysvar()[sv.stafdruk].toInt()), 1, 4);
    const int startOutput = output_type;
    if (!defaultInstance() && session::app().hasDatabase()) {
        auto& p = session().select(proper);
        p.setOrder(proper.code);
        const QString key = name().toUpper().leftJustified(150, u' ', true);
        if (p.seek(key + QStringLiteral("LIJST").leftJustified(50), true))
            lijst = static_cast<int>(p[proper.prop_numval].toInt());
        if (p.seek(key + QStringLiteral("VOLGORDE").leftJustified(50), true))
            volgorde = static_cast<int>(p[proper.prop_numval].toInt());
    }
    lijst = std::clamp(lijst, 1, std::max<int>(1, static_cast<int>(listTypes.size())));
    volgorde = std::clamp(volgorde, 1, std::max<int>(1, static_cast<int>(sortOrders.size())));
    if (!PrintForm::init())
        return false;
    if (defaultInstance())
        output_type = startOutput;
    if (auto* label = findChild<QLabel*>(QStringLiteral("printerLabel"))) {
        const QString lang = session::app().language.toUpper();
        label->setText(lang == u"F"       ? QStringLiteral("Imprimante")
                           : lang == u"E" ? QStringLiteral("Printer")
                                          : QStringLiteral("Afdrukken op printer "));
    }
    selectie_ = qobject_cast<QTabWidget*>(container(QStringLiteral("selectie")));
    if (selectie_) {
        selectie_->tabBar()->hide();
        selectie_->setDocumentMode(true);
    }
    if (auto* save = findChild<QPushButton*>(QStringLiteral("Kivbutton1")))
        save->setVisible(!defaultInstance());
    if (selectie_)
        selectie_->setCurrentIndex(lijst - 1);
    no_output = lijst <= static_cast<int>(listTypes.size()) && listTypes[static_cast<size_t>(lijst - 1)].noOutput;
    if (QWidget* area = container(QStringLiteral("afdruktab")))
        area->setVisible(!no_output);
    refreshControls();
    refreshOptions();
    return true;
}

void ListPrintForm::chooseList(int n)
{
    showList(n, true);
}

void ListPrintForm::showList(int n, bool focusPage)
{
    if (n < 1 || n > static_cast<int>(listTypes.size()))
        return;
    lijst = n;
    if (selectie_) {
        selectie_->setCurrentIndex(n - 1);
        if (focusPage)
            selectie_->currentWidget()->setFocus();
    }
    no_output = listTypes[static_cast<size_t>(n - 1)].noOutput;
    if (QWidget* area = container(QStringLiteral("afdruktab")))
        area->setVisible(!no_output);
    refreshControls();
    refreshOptions();
}

bool ListPrintForm::setprinter(const QString& layoutFile)
{
    QString header;
    if (headerlijst)
        header = QStringLiteral("headlst");
    else if (printheader2)
        header = QStringLiteral("header2");
    else if (printheader)
        header = QStringLiteral("header");
    const bool toPrinter = output_type == PrinterOutput;
    const bool prepared = pprinterenv.trimmed().isEmpty()
        ? RapSetPRT(layoutFile, pprinter, pcopies, plade, !header.isEmpty(), headerlijst, 0, header, toPrinter)
        : RapSetPRT9(layoutFile, pprinter, pcopies, header, pprinterenv, report_papersize, report_orientation,
                     toPrinter);
    if (!prepared)
        return false;
    if (!labels && changetitel && !RapSetTitel(layoutFile, titelNB))
        return false;
    if (!labels && changeslot && !RapSetSlot(layoutFile, slot, slotNB))
        return false;
    return true;
}

ReportRequest ListPrintForm::rapport_command(const QString& layoutFile, int firstPage, int lastPage)
{
    ReportRequest r = PrintForm::rapport_command(layoutFile, firstPage, lastPage);
    r.summary = summary;
    if (nodetail)
        r.onlyRecord = startRecord_;
    if (pagbereken) {
        // The pages of the whole run, before the output: layouts print "page x of totpages".
        ReportRequest all = r;
        all.firstPage = 1;
        all.lastPage = 9999;
        values.insert(QStringLiteral("PnPages"), Value(0));
        report::PageCounter counter;
        const int pages = render(all, counter) ? counter.pages : 0;
        values.insert(QStringLiteral("PnPages"), Value(pages));
        values.insert(QStringLiteral("totpages"), Value(pages));
    }
    return r;
}

void ListPrintForm::log_digitaal_archief(const ReportRequest& request)
{
    (void)request;
    if (output_type != PrinterOutput)
        return;
    digitaal_archief_logging(QStringLiteral("Start logging multyprint"));
    digitaal_archief_logging(QStringLiteral("Controle directory digitaal archief..."));
    data::WorkArea& n = session().select(nrpx);
    data::SavedState keep(n);
    const qint64 master = findMaster(n, bestandscode);
    const bool archived = master > 0 && n.goTo(master) && n[nrpx.nr_quorvel_output];
    const QString folder = config().archiveInputDirectory.trimmed();
    if (!folder.isEmpty()) {
        bool ready = true;
        if (!QDir(folder).exists()) {
            digitaal_archief_logging(QStringLiteral("Aanmaken directory"));
            if (!QDir().mkpath(folder)) {
                digitaal_archief_logging(QStringLiteral("Fout tijdens het aanmaken van de directory"));
                ui::showMessage(QStringLiteral("Fout tijdens de creatie van de archief directory"),
                                ui::MessageType::Stop);
                ready = false;
            }
        }
        if (ready) {
            digitaal_archief_logging(QStringLiteral("Aanmaken bestandscode"));
            if (archived) {
                sel_outputtype = QStringLiteral("PDF");
                sel_outputdestination = QStringLiteral("B");
            }
        }
    } else {
        digitaal_archief_logging(QStringLiteral("Geen archivering directory bestaat niet"));
        if (archived)
            ui::showMessage(QStringLiteral("Document kan niet gearchiveerd worden.  De directory bestaat niet !"));
    }
    digitaal_archief_logging(QStringLiteral("Einde logging"));
}

void ListPrintForm::saveOutputChoice()
{
    auto& p = session().select(proper);
    data::SavedState keep(p);
    p.setOrder(proper.code);
    const QString key = name().toUpper().leftJustified(150, u' ', true);
    for (const auto& [code, value] :
         {std::pair {QStringLiteral("LIJST"), lijst}, std::pair {QStringLiteral("OUTPUT"), output_type},
          std::pair {QStringLiteral("VOLGORDE"), volgorde}}) {
        if (p.seek(key + code.leftJustified(50), true)) {
            if (!p.tryLock()) {
                ui::showMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
                return;
            }
            p.set(proper.prop_numval, value);
            p.unlock();
        } else {
            data::Record r(proper);
            r.set(proper.prop_name, key.trimmed());
            r.set(proper.prop_code, code);
            r.set(proper.prop_numval, value);
            p.appendRecord(r);
        }
    }
}

void ListPrintForm::editLayout()
{
    const QString found = findLayout(layoutFileName(rapport.trimmed(), labels));
    if (found.isEmpty()) {
        ui::showMessage(QStringLiteral("Rapport niet gevonden : ") + rapport, ui::MessageType::Stop);
        return;
    }
    QString target = found;
    const QString user = QDir(session::app().progdir()).filePath(QStringLiteral("USER"));
    if (QFileInfo(found).dir().dirName().compare(QStringLiteral("user"), Qt::CaseInsensitive) != 0) {
        QString failed;
        target = copyLayout(found, user, &failed);
        if (target.isEmpty()) {
            ui::showMessage(QStringLiteral("Error tijdens kopieren rapport : ") + failed, ui::MessageType::Stop);
            return;
        }
    }
    const QString before = caption();
    setCaption(before + QStringLiteral(" R : ") + QFileInfo(target).fileName());
    if (const auto& edit = LayoutEditor::editor())
        edit(target);
    setCaption(before);
}

bool ListPrintForm::listRun(bool keepOpen)
{
    data::Area* cursor = session().current();
    if (!cursor)
        return false;
    if (modifyReport) {
        modifyReport = false;
        refreshControls();
        editLayout();
        return false;
    }
    if (gotop)
        cursor->goTop();
    startRecord_ = cursor->recno();
    const bool close = sluiten;
    if (keepOpen || session::app().modifyReport)
        sluiten = false;
    const bool done = printRun(cursor);
    sluiten = close;
    return done;
}

} // namespace orv::printing
