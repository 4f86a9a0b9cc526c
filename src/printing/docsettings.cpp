/*
 * Builds one tab per kind of document from a list of codes and ties each control to its store: a
 * row of the counter area, a row of the workstation area, or a setting held by the session. init()
 * opens the two work areas and builds every tab at once, but the bindings to table rows have no
 * row yet. showPage() gives the bindings of a tab their rows when that tab is shown, and reloads
 * the controls. Typed input is flushed with writebuffer() before a tab change and before ok()
 * stores the settings; closing() releases the areas.
 */
#include "printing/docsettings.h"

#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "printing/counters.h"
#include "printing/prtbstcode.h"
#include "printing/widgets.h"
#include "schema/codes.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv::printing {

using namespace ui::layout;
using schema::f_usset;
using schema::nrpx;
using session::ms;
using session::sv;

namespace {

// init() opens the work areas with this prefix and closing() closes them by it, so both must use
// the same one.
const QString areaPrefix = QStringLiteral("docinst_");

// Reads and writes go through session::msys() by index at each call, so the control holds no copy
// of its own and the binding needs no work area or row. The index is captured by value because the
// binding outlives this call.
std::unique_ptr<ui::Binding> systemSetting(int index)
{
    return std::make_unique<ui::FunctionBinding>([index] { return session::msys().value(index); },
                                                 [index](const Value& v) { session::msys().setValue(index, v); });
}

// The towns of a postal code in the postal-code table, by name.
QStringList townsOf(const QString& code)
{
    QStringList towns;
    // An empty list means "no suggestion" to the caller, so without a code or a database the typed
    // town stays as it is.
    if (code.isEmpty() || !session::app().hasDatabase())
        return towns;
    data::Query q(session::app().database());
    auto p = q.from(schema::popx);
    q.where(p.col(schema::popx.po_num) == Value(code))
        .select(p.col(schema::popx.po_nam))
        .orderBy(p.col(schema::popx.po_nam));
    auto rows = q.run(QStringLiteral("docinst_towns"));
    for (rows->goTop(); !rows->eof(); rows->skip(1))
        towns << rows->value(0).text().trimmed();
    return towns;
}

// The field definition behind the box for the number of weeks: a whole number two wide, thus at
// most 99. It is static because its address is handed to settingBinding() and must stay valid
// after buildTab() returns.
const data::FieldDef& twoDigits()
{
    static const data::FieldDef def = [] {
        data::FieldDef d;
        d.name = QStringLiteral("aantal");
        d.type = data::FieldType::Integer;
        d.width = 2;
        return d;
    }();
    return def;
}

} // namespace

DocumentSettingsForm::DocumentSettingsForm() : FormWindow(QStringLiteral("instdoc2"))
{
    setCaption(QStringLiteral("Document instellingen"));
    // The printer code and the series can differ: offers print as OFF but count in OFT. An empty
    // code leaves that part of the tab out. The list must not grow or be reordered after init(),
    // since buildTab() captures the address of its elements.
    tabs_list_ = {
        {QStringLiteral("&Bestelbons leveranciers"), QStringLiteral("BST"), QStringLiteral("BST"), true, {}, {}},
        {QStringLiteral("&Offertes"), QStringLiteral("OFF"), QStringLiteral("OFT"), true, {}, {}},
        {QStringLiteral("&Leverings bons"), QStringLiteral("LVB"), QStringLiteral("LVB"), true, {}, {}},
        {QStringLiteral("&Facturen"), QStringLiteral("FAK"), QStringLiteral("FAK"), true, {}, {}},
        {QStringLiteral("&Creditnota's"), QStringLiteral("KDN"), QStringLiteral("KDN"), true, {}, {}},
        {QStringLiteral("O&rders klanten"), QStringLiteral("ORD"), QStringLiteral("ORD"), false, {}, {}},
        {QStringLiteral("&Magazijnbons"), QStringLiteral("MAG"), QString(), false, {}, {}},
        {QStringLiteral("L&ijsten"), QStringLiteral("LST"), QString(), false, {}, {}},
        {QStringLiteral("&Diversen"), QString(), QStringLiteral("WAG"), false, {}, {}},
        {QStringLiteral("Etiket order"), QString(), QStringLiteral("ETO"), false, {}, {}},
    };
}

DocumentSettingsForm::~DocumentSettingsForm() = default;

// Makes the controls of one tab and records its row bindings in tab.counter and tab.copies, for
// showPage() to position later. The controls own the bindings; the tab keeps plain pointers, which
// are valid only as long as those controls exist.
QWidget* DocumentSettingsForm::buildTab(Tab& tab, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* column = new QVBoxLayout(w);
    // Prefix of the control names, which keeps them apart between tabs: the offers give
    // "off_copies" and "off_laatste", while a tab with only a series, such as WAG, gives
    // "wag_laatste".
    const QString n = (tab.printerCode.isEmpty() ? tab.series : tab.printerCode).toLower() + u'_';
    std::vector<GridRow> rows;
    if (!tab.printerCode.isEmpty()) {
        // The printer control stores this workstation's printer of the code itself.
        rows.push_back(
            {QStringLiteral("Printer afdruk"), new PrinterControl(tab.printerCode, w, &session::app().data())});
        auto b = std::make_unique<RowBinding>(*workstation_, f_usset.uss_copies.index);
        // The pointer is taken before the binding is moved into the control; afterwards b is
        // empty. The two counter bindings below follow the same order.
        tab.copies.push_back(b.get());
        auto* copies = addControl<ui::TextBox>(*this, w, n + QStringLiteral("copies"), std::move(b));
        copies->edit()->setMaxLength(2);
        copies->edit()->setMaximumWidth(copies->edit()->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
        rows.push_back({QStringLiteral("Aantal copies"), copies->widget()});
    }
    if (!tab.series.isEmpty()) {
        auto last = std::make_unique<RowBinding>(*counters_, nrpx.nr_laatste.index, RowBinding::Lock::Waiting);
        tab.counter.push_back(last.get());
        auto* number = addControl<ui::TextBox>(*this, w, n + QStringLiteral("laatste"), std::move(last));
        number->edit()->setMaximumWidth(number->edit()->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 14 + 16);
        const auto* owner = &tab;
        // Asked when the box is used, not now: while the tab is built no row has been taken. With
        // no master row the record number stays 0 and the box is read-only. The fixed text shares
        // this test, because showPage() gives both bindings the same row.
        number->editOnlyIf = [owner] { return !owner->counter.empty() && owner->counter.front()->recno() > 0; };
        rows.push_back({QStringLiteral("Laast gebruikte nummer"), number->widget()});
        if (tab.text) {
            auto text = std::make_unique<RowBinding>(*counters_, nrpx.nr_tekst.index, RowBinding::Lock::Waiting);
            tab.counter.push_back(text.get());
            auto* fixed = addControl<ui::EditBox>(*this, w, n + QStringLiteral("tekst"), std::move(text), 4);
            fixed->edit()->setTabChangesFocus(true);
            fixed->editOnlyIf = number->editOnlyIf;
            rows.push_back({QStringLiteral("Vase tekst"), fixed->widget()});
        }
    }
    column->addWidget(fieldGrid(w, rows));

    // The print options of the code.
    std::vector<GridRow> options;
    const auto check = [&](const QString& name, int index, const QString& caption) {
        auto* c = addControl<ui::CheckBox>(*this, w, name, systemSetting(index), caption);
        options.push_back({QString(), c->widget()});
    };
    const auto perLine = [&](const QString& name, int index) {
        auto* c = addControl<ui::ComboBox>(
            *this, w, name, systemSetting(index),
            std::vector<ui::ComboBox::Item> {{QStringLiteral("Omschrijving afdrukken"), Value(1)},
                                             {QStringLiteral("Artikelcode afdrukken"), Value(2)},
                                             {QStringLiteral("Omschrijving + Artcode afdruk."), Value(3)}});
        options.push_back({QStringLiteral("Afdrukken per lijn"), c->widget()});
    };
    const auto textSetting = [&](const QString& name, std::unique_ptr<ui::Binding> b, const QString& caption) {
        auto* t = addControl<ui::TextBox>(*this, w, name, std::move(b));
        // Lifts the width limit of the box, so that a name or a sentence can use the full width of
        // the group.
        t->edit()->setMaximumWidth(QWIDGETSIZE_MAX);
        options.push_back({caption, t->widget()});
    };
    // The printer code goes first here too, so the offers are matched as OFF, not as OFT. MAG,
    // LST, WAG and ETO match no branch below; their options stay empty and the group box is left
    // out.
    const QString code = tab.printerCode.isEmpty() ? tab.series : tab.printerCode;
    if (code == u"BST") {
        check(QStringLiteral("ms_hdbes"), ms.ms_hdbes.index, QStringLiteral("Afdruk van hoofdgegevens"));
        auto* address = new QLabel(QStringLiteral("Voor te stellen leveringsadres"), w);
        address->setObjectName(QStringLiteral("leveringsadres"));
        QFont bold = address->font();
        bold.setBold(true);
        address->setFont(bold);
        options.push_back({QString(), address});
        textSetting(QStringLiteral("ms_lanaam"), systemSetting(ms.ms_lanaam.index), QStringLiteral("Naam"));
        textSetting(QStringLiteral("ms_lastraat"), systemSetting(ms.ms_lastraat.index), QStringLiteral("Straat"));
        auto* zip = addControl<ui::TextBox>(*this, w, QStringLiteral("ms_lapnr"), systemSetting(ms.ms_lapnr.index));
        zip->edit()->setMaxLength(10);
        zip->edit()->setMaximumWidth(zip->edit()->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
        auto* town = addControl<ui::TextBox>(*this, w, QStringLiteral("ms_lawpl"), systemSetting(ms.ms_lawpl.index));
        // F2 looks the postal code up; a known code gives its town unless one of its towns is typed.
        zip->onLookup = [zip] {
            const Value chosen
                = ui::FormRegistry::instance().openModal(QStringLiteral("serpnr"), {Value(zip->edit()->text())});
            // A blank answer means nothing was chosen, and the postal code in the box is kept.
            if (chosen.text().trimmed().isEmpty())
                return;
            zip->edit()->setText(chosen.text().trimmed());
            // Setting the text from code does not count as typing in Qt, so the box is marked as
            // changed before commit() is asked to write it.
            zip->markChanged();
            zip->commit();
        };
        // Compares the stored values, not the text on screen. If a code has the towns Aalst and
        // Erembodegem, a typed "erembodegem" stays, since letter case is ignored, while "Gent" or
        // an empty town is replaced by Aalst, the first by name. An unknown code changes nothing.
        zip->onChange = [zip, town] {
            const QStringList towns = townsOf(zip->binding().read().text().trimmed());
            const QString typed = town->binding().read().text().trimmed();
            if (towns.isEmpty() || towns.contains(typed, Qt::CaseInsensitive))
                return;
            town->binding().write(Value(towns.front()));
            // The write above goes to the setting, past the text box, so the box has to be loaded
            // again to show the new town.
            town->load();
        };
        auto* place = new QWidget(w);
        auto* row = new QHBoxLayout(place);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(zip->widget());
        row->addWidget(town->widget(), 1);
        options.push_back({QStringLiteral("Gem."), place});
        // These two texts live among the settings indexed by sv, not those of ms, and therefore
        // use settingBinding() instead of systemSetting().
        textSetting(QStringLiteral("txtafroepbst"), settingBinding(sv.txtafroepbst.index),
                    QStringLiteral("Tekst Afroepbestelbon "));
        textSetting(QStringLiteral("txtafroep"), settingBinding(sv.txtafroep.index),
                    QStringLiteral("Tekst Afroep op afroepbestelbon"));
    } else if (code == u"OFF") {
        check(QStringLiteral("ms_hdoff"), ms.ms_hdoff.index, QStringLiteral("Afdruk van hoofdgegevens"));
    } else if (code == u"LVB") {
        check(QStringLiteral("ms_detlev"), ms.ms_detlev.index, QStringLiteral("Afdruk detail van artikels"));
        check(QStringLiteral("ms_levbpr"), ms.ms_levbpr.index, QStringLiteral("Afdruk van prijzen op leveringsbons"));
        check(QStringLiteral("ms_hdlvb"), ms.ms_hdlvb.index, QStringLiteral("Afdruk van hoofdgegevens"));
        perLine(QStringLiteral("ms_lvafd"), ms.ms_lvafd.index);
    } else if (code == u"FAK") {
        check(QStringLiteral("ms_detfak"), ms.ms_detfak.index, QStringLiteral("Afdruk detail van artikels"));
        check(QStringLiteral("ms_hdfak"), ms.ms_hdfak.index, QStringLiteral("Afdruk van hoofdgegevens"));
        perLine(QStringLiteral("ms_fkafd"), ms.ms_fkafd.index);
    } else if (code == u"ORD") {
        auto* weeks = addControl<ui::TextBox>(*this, w, QStringLiteral("punctueellev"),
                                              settingBinding(sv.punctueellev.index, &twoDigits()));
        weeks->edit()->setMaxLength(2);
        weeks->edit()->setMaximumWidth(weeks->edit()->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
        options.push_back({QStringLiteral("Aantal weken voor melding 'punctuele levering'"), weeks->widget()});
        check(QStringLiteral("ms_hdord"), ms.ms_hdord.index, QStringLiteral("Afdruk van hoofdgegevens"));
    }
    if (!options.empty()) {
        auto* box = new QGroupBox(QStringLiteral("Afdruk opties"), w);
        auto* l = new QVBoxLayout(box);
        l->addWidget(fieldGrid(box, options));
        column->addWidget(box);
    }
    column->addStretch(1);
    return w;
}

bool DocumentSettingsForm::init()
{
    // The areas must be open before build(), because buildTab() dereferences both pointers for its
    // bindings.
    const SettingsAreas areas = openSettingsAreas(areaPrefix);
    counters_ = areas.counters;
    workstation_ = areas.workstation;
    build(Column {
        Widget([this](QWidget* p) {
            tabs_ = new QTabWidget(p);
            tabs_->setObjectName(QStringLiteral("pages"));
            for (Tab& tab : tabs_list_)
                tabs_->addTab(buildTab(tab, tabs_), tab.caption);
            tabs_->setMinimumSize(1120, 400);
            // Connected after the tabs are added: a QTabWidget already signals a current page when
            // it gets its first tab, and showPage() would then run on a half-built form. The first
            // page is therefore shown by the explicit call below.
            QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { showPage(i); });
            return tabs_;
        }),
        Buttons {{QStringLiteral("&Ok"), [this] { ok(); }}},
    });
    showPage(0);
    return true;
}

void DocumentSettingsForm::showPage(int index)
{
    // The test on shown_ also ends the recursion: setCurrentIndex() below signals currentChanged,
    // which calls this method again with the same index. For that, shown_ must be set before that
    // call.
    if (index < 0 || index >= static_cast<int>(tabs_list_.size()) || index == shown_)
        return;
    // Comes before the rows are taken, so that input still waiting in a control is written while
    // the bindings are on the rows it was typed for.
    writebuffer();
    shown_ = index;
    Tab& tab = tabs_list_[static_cast<size_t>(index)];
    // A series without its master row shows nothing and changes nothing.
    const qint64 master = tab.series.isEmpty() ? 0 : findMaster(*counters_, tab.series);
    for (RowBinding* b : tab.counter)
        b->take(master);
    // The workstation of the print settings is the one printing reads: `machine` of the application.
    const qint64 row = tab.printerCode.isEmpty() ? 0 : ensureWorkstationRow(*workstation_, tab.printerCode);
    for (RowBinding* b : tab.copies)
        b->take(row);
    // The bindings have moved to other rows, but the controls still show what they loaded before.
    refreshControls();
    tabs_->setCurrentIndex(index);
}

void DocumentSettingsForm::ok()
{
    // The last edit must reach its setting before storeSettings() saves them. If either step fails
    // the form stays open, with the input still there.
    if (!writebuffer())
        return;
    if (storeSettings())
        requestClose();
}

void DocumentSettingsForm::closing()
{
    closeSettingsAreas(areaPrefix);
    // The areas are closed by now, so the pointers are cleared rather than left pointing at them.
    counters_ = workstation_ = nullptr;
}

} // namespace orv::printing
