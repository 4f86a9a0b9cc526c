/*
 * Lets the user choose what a printed list must hold, runs the query for it and hands the rows to
 * a report; a few other lists are shown in a grid on screen. In a print form the controls write
 * into members, many of them through names registered in vars_ and resolved by bind(). ok() then
 * calls writebuffer(), fills values for the report, adds the cursor to the session and prints.
 * Forms on ListPrintForm offer list types and print with listRun(); those on PrintForm have one
 * set of selections, print with printRun() and close their cursor afterwards. The screen lists
 * share CursorList, which asks its subclasses for rows and columns.
 */
#include "lists/forms.h"

#include "framework/codecombo.h"
#include "framework/keyinput.h"
#include "masterdata/articles/prices.h"
#include "masterdata/selections.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/currency.h"
#include "routines/dates.h"
#include "routines/prices.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace orv::lists {

using framework::keyBox;
using namespace orv::schema;
using namespace orv::ui::layout;

namespace {

// The groups as the lists offer them: the name in upper case, by name, storing the code.
ui::ControlSpec groupCombo(ui::FieldRef f, const QString& name)
{
    return ui::combo(f, masterdata::codeTable(f_grpx, f_grpx.gr_cod.index, f_grpx.gr_oms.index))
        .allowEmpty()
        .editWhen(ui::EditWhen::Always)
        .configure([](ui::Control& c) { c.widget()->setMinimumWidth(200); })
        .name(name);
}

ui::ControlSpec codeChoice(ui::FieldRef f, const session::CodeList& list, const QString& name)
{
    return ui::combo(f, framework::itemsOf(list))
        .allowEmpty()
        .editWhen(ui::EditWhen::Always)
        .configure([](ui::Control& c) { c.widget()->setMinimumWidth(160); })
        .name(name);
}

// Labels and children are matched by position, so both are added together here; an empty label
// still has to be added to keep the rest in step.
void addRow(Node& form, const char* label, Node node)
{
    form.labels.push_back(QString::fromUtf8(label));
    form.children.push_back(std::move(node));
}

// For the dates and numbers. The combos, option groups and check box set the same edit mode
// themselves, while the key inputs are built without it.
ui::ControlSpec always(ui::ControlSpec spec, const QString& name)
{
    return spec.editWhen(ui::EditWhen::Always).name(name);
}

void upper(framework::KeyInput& k)
{
    k.upperCase = true;
}

// The article key input within a group: F2 looks up an article and hands its group back too.
ui::ControlSpec articleBox(data::DataSession& session, QString& article, QString& group, ui::FormWindow& form,
                           const QString& name, const QString& groupControl)
{
    // The article, the group and the form are held by reference for as long as the key input
    // exists, so they have to be members of the form or live as long as it does. The control name
    // is copied, because callers pass a temporary.
    return keyBox(f_arpx.ar_cod, f_arpx.artikel, session, article)
        .lookup(QStringLiteral("serart"))
        .filterForm(QStringLiteral("filtart"))
        .with(upper)
        .with([&group, &form, groupControl](framework::KeyInput& k) {
            // The look-up gets the group at its full three places, "AB" as "AB ", and setGroep
            // below takes the padding off again before storing it.
            k.tableGroep = [&group] { return text::padRight(group, 3); };
            k.retGroep = true;
            // An article chosen from another group changes the group variable behind the back of
            // its combo, so the combo is refreshed to show it. The name must be that of the combo
            // on the same page, such as "sel_grc3" beside "sel_art3"; if no control has that name,
            // only the variable changes.
            k.setGroep = [&group, &form, groupControl](const QString& g) {
                group = text::trimRight(g);
                if (ui::Control* c = form.control(groupControl))
                    c->refresh();
            };
        })
        .name(name);
}

// The customer key input; with `form`, the button beside it opens that form on the code.
ui::ControlSpec customerBox(data::DataSession& session, QString& customer, const QString& name,
                            const QString& form = {})
{
    framework::KeySpec box = keyBox(klpx.kl_cod, klpx.code, session, customer)
                                 .zeroFill(6)
                                 .lookup(QStringLiteral("serklt"))
                                 .filterForm(QStringLiteral("filtklant"))
                                 .with(upper);
    if (!form.isEmpty())
        box.dataForm(form);
    return box.name(name);
}

} // namespace

// ---------------------------------------------------------------- prtstat2

SalesStatisticsPrint::SalesStatisticsPrint() : ListPrintForm(QStringLiteral("prtstat2"))
{
    rapport = QStringLiteral("statart");
    // Four names lead to one member: sel_dat1 to sel_dat4 all stand for sel_dat. Each page can
    // then have controls with names of their own, while a value chosen on one page also holds on
    // the others. The numbers must cover those used in init(), which looks the names up.
    for (int n = 1; n <= 4; ++n) {
        const QByteArray s = QByteArray::number(n);
        vars_.date(("sel_dat" + s).constData(), sel_dat);
        vars_.number(("sel_week" + s).constData(), 3, sel_week);
        vars_.text(("sel_grc" + s).constData(), 3, sel_grc);
        vars_.number(("sel_type" + s).constData(), 1, sel_type);
    }
    sortOrders = {QStringLiteral("Datum")};
}

bool SalesStatisticsPrint::init()
{
    const auto& m = session::msys();
    const QDate now = clock::today();
    sel_dat = now.addDays(-365);
    sel_grc.clear();
    sel_art.clear();
    sel_klt.clear();
    sel_type = 1;
    const QDate firstWeek = m[session::ms.ms_eersteweek];
    // Whole weeks since the first week, counted from 1: a first week that began 15 days ago gives
    // 15 / 7 + 1 = 3. Without a valid first week the selection starts at 1.
    sel_week = firstWeek.isValid() ? static_cast<int>(firstWeek.daysTo(now) / 7) + 1 : 1;

    std::vector<ui::ComboBox::Item> options {{QStringLiteral("Prijzen afdrukken"), Value(Decimal(1))},
                                             {QStringLiteral("Aantallen afdrukken"), Value(Decimal(2))}};
    // Value 3 can be chosen only when ms_hoev is set; the other two are there in either case.
    if (m[session::ms.ms_hoev])
        options.push_back({QStringLiteral("Stuks afdrukken"), Value(Decimal(3))});
    const QStringList names {
        QStringLiteral("Artikelstatistiek volgende 12 maanden"), QStringLiteral("Artikelstatistiek vorige 12 weken"),
        QStringLiteral("Klantstatistiek volgende 12 maanden"), QStringLiteral("Klantstatistiek vorige 12 weken")};
    // The pages are added one by one, so the list is emptied first; a second init() would
    // otherwise offer each list type twice.
    listTypes.clear();
    for (int n = 1; n <= 4; ++n) {
        const QByteArray s = QByteArray::number(n);
        const QString suffix = QString::number(n);
        // Lists 2 and 4 go by week and ask for a last week; 1 and 3 go by month and ask for a
        // starting date. This has to agree with weekly(), which ok() uses for the same
        // distinction.
        const bool weeks = n == 2 || n == 4;
        Form selection {};
        if (weeks)
            addRow(selection, "tot en met week",
                   always(ui::number(vars_[("sel_week" + s).constData()]), QStringLiteral("sel_week") + suffix));
        else
            addRow(selection, "Vanaf datum",
                   always(ui::date(vars_[("sel_dat" + s).constData()]), QStringLiteral("sel_dat") + suffix));
        addRow(selection, "Artikel",
               Row {groupCombo(vars_[("sel_grc" + s).constData()], QStringLiteral("sel_grc") + suffix),
                    articleBox(session(), sel_art, sel_grc, *this, QStringLiteral("sel_art") + suffix,
                               QStringLiteral("sel_grc") + suffix)});
        // Only the two customer statistics, 3 and 4, ask for a customer. Both pages write to the
        // same sel_klt.
        if (n >= 3)
            addRow(selection, "Klant", customerBox(session(), sel_klt, QStringLiteral("sel_klt") + suffix));
        Form choice {{"",
                      ui::optionGroup(vars_[("sel_type" + s).constData()], options)
                          .editWhen(ui::EditWhen::Always)
                          .name(QStringLiteral("sel_type") + suffix)}};
        listTypes.push_back({names.at(n - 1),
                             Column {Group(QStringLiteral("Afdruk Selecties"), selection),
                                     Group(QStringLiteral("Afdruk Opties"), choice), Stretch()}});
    }
    // The base init() follows once the defaults and listTypes are filled; the other forms that
    // build their pages in init() keep the same order.
    if (!ListPrintForm::init())
        return false;
    setCaption(QStringLiteral("Afdrukken verkoopsstatistiek"));
    return true;
}

// The names registered in vars_ are tried first; a field that is not among them goes on to the
// base class. Without that second step the controls of the base form would find no binding here.
std::unique_ptr<ui::Binding> SalesStatisticsPrint::bind(const ui::FieldRef& field)
{
    if (auto b = vars_.bind(field))
        return b;
    return ListPrintForm::bind(field);
}

StatSelection SalesStatisticsPrint::selection() const
{
    StatSelection s;
    // The cast relies on StatKind being numbered like the pages, from 1 to 4. Clamping keeps a
    // number outside that range from becoming a kind that does not exist.
    s.kind = static_cast<StatKind>(std::clamp(lijst, 1, 4));
    s.from = sel_dat;
    s.week = sel_week;
    s.firstWeek = session::msys()[session::ms.ms_eersteweek];
    s.group = sel_grc;
    s.article = sel_art;
    // A customer chosen on page 3 or 4 stays in sel_klt when the user goes back to an article
    // statistic, so it is passed on only for the kinds that use it.
    s.customer = perCustomer(s.kind) ? sel_klt : QString();
    s.value = static_cast<StatValue>(std::clamp(sel_type, 1, 3));
    s.weights = session::msys()[session::ms.ms_hoev];
    return s;
}

bool SalesStatisticsPrint::ok()
{
    if (!writebuffer())
        return false;
    ui::notice(QStringLiteral("Even geduld. Bezig met opbouw rapport ... "));
    const StatSelection s = selection();
    // A weekly list has no starting date of its own, so the report gets the reference date that
    // follows from the week. The selection was taken before this, and s.from still holds the
    // earlier date.
    if (weekly(s.kind))
        sel_dat = statReference(s);
    auto cursor = salesStatistics(session().database(), s);
    ui::clearNotice();
    // The layout depends on the list chosen, so it is set again at each run and the one from the
    // constructor does not last.
    rapport = perCustomer(s.kind) ? QStringLiteral("StatArtK") : QStringLiteral("statart");
    values.insert(QStringLiteral("sel_dat"), Value(sel_dat));
    values.insert(QStringLiteral("sel_grc"), Value(sel_grc));
    values.insert(QStringLiteral("sel_art"), Value(sel_art));
    values.insert(QStringLiteral("sel_klt"), Value(s.customer));
    values.insert(QStringLiteral("sel_week"), Value(Decimal(sel_week)));
    values.insert(QStringLiteral("sel_type"), Value(Decimal(sel_type)));
    // True for both quantities and pieces, false only for prices.
    values.insert(QStringLiteral("sel_aant"), Value(sel_type != 1));
    values.insert(QStringLiteral("bWeek"), Value(weekly(s.kind)));
    // The heading of each column: its month or its week.
    const QDate reference = statReference(s);
    const QDate firstWeek = s.firstWeek;
    // The heading of each column in two lines: the month or week, and its year.
    for (int c = 1; c <= 12; ++c) {
        const QString heading = routines::StatJaar(reference, c, weekly(s.kind), false, firstWeek).text();
        // Splits at a space or a slash: a heading "5/2024" would give "5" and "2024". value()
        // returns an empty text for a part that is not there, so a heading in one piece leaves the
        // second line blank.
        const QStringList parts = heading.split(QRegularExpression(QStringLiteral("[ /]")));
        values.insert(QStringLiteral("kolom%1").arg(c), Value(parts.value(0)));
        values.insert(QStringLiteral("kolomjaar%1").arg(c), Value(parts.value(1)));
    }
    // listRun() takes no cursor as an argument, so the rows have to be in the session before it is
    // called.
    session().addCursor(std::move(cursor));
    const bool printed = listRun();
    // The values stay with the form from one run to the next; this one is taken out again once the
    // list has run.
    values.remove(QStringLiteral("bWeek"));
    return printed;
}

// ---------------------------------------------------------------- prtart2

ArticleListPrint::ArticleListPrint() : ListPrintForm(QStringLiteral("prtart2"))
{
    rapport = QStringLiteral("artikels");
    // As in the sales statistics, numbered names share one member across the pages. spgk and
    // sel_minvrr below need no number, because each of them has a control on one page only.
    for (int n = 1; n <= 5; ++n) {
        const QByteArray s = QByteArray::number(n);
        vars_.text(("sgroep" + s).constData(), 3, sgroep);
        vars_.text(("stype" + s).constData(), 1, stype);
        vars_.text(("sel_taal" + s).constData(), 1, sel_taal);
    }
    vars_.text("spgk", 1, spgk);
    vars_.flag("sel_minvrr", sel_minvrr);
    sortOrders = {QStringLiteral("Omschrijving"), QStringLiteral("Artikelcode")};
}

bool ArticleListPrint::init()
{
    sgroep.clear();
    sel_artikel.clear();
    stype.clear();
    sel_klt.clear();
    sel_minvrr = false;
    const auto& lists = session::lists();
    // Starts on the first row of the code list, or empty when the list has no rows, since row(0)
    // may not be read then. The language below follows the same rule.
    spgk = lists.tpgk.size() > 0 ? text::trim(lists.tpgk.row(0).code) : QString();
    sel_taal = lists.talen.size() > 0 ? text::trim(lists.talen.row(0).code) : QString();

    const QStringList names {QStringLiteral("Prijslijst"), QStringLiteral("Voorraadlijst"),
                             QStringLiteral("Prijsstatistiek"), QStringLiteral("Prijslijst met detail"),
                             QStringLiteral("Speciale klantenprijzen")};
    listTypes.clear();
    for (int n = 1; n <= 5; ++n) {
        const QByteArray s = QByteArray::number(n);
        const QString suffix = QString::number(n);
        Form selection {};
        Form options {};
        // The first four lists select by group, type and article; the fifth, the special customer
        // prices, selects by customer alone. The price type belongs to list 1 and the minimum
        // stock to list 2, while the language is asked for on all five.
        if (n <= 4) {
            addRow(selection, "Groepscocde",
                   groupCombo(vars_[("sgroep" + s).constData()], QStringLiteral("sgroep") + suffix));
            addRow(selection, "Type artikels",
                   codeChoice(vars_[("stype" + s).constData()], lists.tarttype, QStringLiteral("stype") + suffix));
            addRow(selection, "Artikel",
                   articleBox(session(), sel_artikel, sgroep, *this, QStringLiteral("sel_artikel") + suffix,
                              QStringLiteral("sgroep") + suffix));
        } else {
            addRow(selection, "Code klant",
                   customerBox(session(), sel_klt, QStringLiteral("sel_klt"), QStringLiteral("klanten")));
        }
        if (n == 1)
            addRow(options, "Type lijst", codeChoice(vars_["spgk"], lists.tpgk, QStringLiteral("spgk")));
        addRow(options, "Taal afdruk",
               codeChoice(vars_[("sel_taal" + s).constData()], lists.talen, QStringLiteral("sel_taal") + suffix));
        if (n == 2)
            addRow(options, "",
                   ui::check(vars_["sel_minvrr"], QStringLiteral("Onder min voorraad"))
                       .editWhen(ui::EditWhen::Always)
                       .name(QStringLiteral("sel_minvrr")));
        listTypes.push_back({names.at(n - 1),
                             Column {Group(QStringLiteral("Afdruk Selecties"), selection),
                                     Group(QStringLiteral("Afdruk Opties"), options), Stretch()}});
    }
    if (!ListPrintForm::init())
        return false;
    setCaption(QStringLiteral("Afdrukken artikels"));
    return true;
}

std::unique_ptr<ui::Binding> ArticleListPrint::bind(const ui::FieldRef& field)
{
    if (auto b = vars_.bind(field))
        return b;
    return ListPrintForm::bind(field);
}

ArticleSelection ArticleListPrint::selection() const
{
    ArticleSelection s;
    s.list = static_cast<ArticleList>(std::clamp(lijst, 1, 5));
    // The numbers follow sortOrders in the constructor: 2 is the article code, and anything else
    // falls back to the description.
    s.order = volgorde == 2 ? ArticleOrder::Code : ArticleOrder::Description;
    s.group = sgroep;
    s.article = sel_artikel;
    s.type = stype;
    s.underMinimum = sel_minvrr;
    s.customer = sel_klt;
    return s;
}

bool ArticleListPrint::ok()
{
    if (!writebuffer())
        return false;
    const ArticleSelection s = selection();
    // Indexed by list number minus one, so list 2 gives "Voorraad". The order must stay equal to
    // that of the names in init() and of ArticleList; selection() has already limited the number
    // to 1 to 5, which keeps the index inside the array.
    static const char* const layouts[] = {"artikels", "Voorraad", "ArtMar", "ArtSam", "KLPrl"};
    rapport = QString::fromLatin1(layouts[int(s.list) - 1]);
    // All selections are handed to the report whichever list is printed, so a layout can read a
    // name that its own page does not show.
    for (auto [name, value] : {std::pair {"sgroep", Value(sgroep)},
                               {"sel_artikel", Value(sel_artikel)},
                               {"stype", Value(stype)},
                               {"spgk", Value(spgk)},
                               {"sel_taal", Value(sel_taal)},
                               {"sel_minvrr", Value(sel_minvrr)},
                               {"sel_klt", Value(sel_klt)}})
        values.insert(QString::fromLatin1(name), value);
    values.insert(QStringLiteral("spgk_naam"), Value(text::trim(session::lists().tpgk.text(spgk))));
    std::unique_ptr<data::Cursor> cursor;
    // The price statistic needs the price categories as well as the selection, and has a query of
    // its own; the other four lists share articleList(). Categories without a name are left out.
    if (s.list == ArticleList::Margins) {
        std::vector<PriceCategory> categories;
        for (const session::CodeRow& row : session::lists().tpgk.rows())
            if (!text::trim(row.text).isEmpty())
                categories.push_back({text::trim(row.code), text::trim(row.text)});
        cursor = priceStatistic(session().database(), s, categories,
                                routines::toBaseToday(session(), masterdata::currencySettings()));
    } else {
        cursor = articleList(session().database(), s);
    }
    session().addCursor(std::move(cursor));
    return listRun();
}

// ---------------------------------------------------------------- prtprijs

VariantPricePrint::VariantPricePrint() : ListPrintForm(QStringLiteral("prtprijs"))
{
    rapport = QStringLiteral("prijsl");
    vars_.text("prijsgroep", 1, prijsgroep);
    // The only page needs the code lists and no data session, so it can be built in the
    // constructor. session::lists() must therefore be filled before this form is created.
    listTypes = {
        {QStringLiteral("Lijst onderdelen met varianten"),
         Column {Group(QStringLiteral("Afdruk Opties"),
                       Form {{"Prijsgroep",
                              codeChoice(vars_["prijsgroep"], session::lists().tpgk, QStringLiteral("prijsgroep"))}}),
                 Stretch()}}};
    sortOrders = {QStringLiteral("Artikelgroep")};
    setCaption(QStringLiteral("Afdrukken"));
}

std::unique_ptr<ui::Binding> VariantPricePrint::bind(const ui::FieldRef& field)
{
    if (auto b = vars_.bind(field))
        return b;
    return ListPrintForm::bind(field);
}

bool VariantPricePrint::ok()
{
    if (!writebuffer())
        return false;
    PriceCategory category;
    category.code = text::trim(prijsgroep);
    // Without a choice the price group from the system settings is used. The name is looked up
    // after this, so that it belongs to the group that is really printed.
    if (category.code.isEmpty())
        category.code = text::trim(session::msys()[session::ms.ms_klprgroep]);
    category.name = text::trim(session::lists().tpgk.text(category.code));
    auto cursor = variantPrices(session(), category, masterdata::priceSettings());
    session().addCursor(std::move(cursor));
    return listRun();
}

// ---------------------------------------------------------------- prthist

InvoiceHistoryPrint::InvoiceHistoryPrint() : PrintForm(QStringLiteral("prthist"))
{
    rapport = QStringLiteral("histor");
    vars_.date("sel_dat", sel_dat);
    vars_.text("sel_grc", 3, sel_grc);
    setCaption(QStringLiteral("Historiek facturen"));
}

bool InvoiceHistoryPrint::init()
{
    sel_dat = clock::today().addDays(-365);
    // The selections start as blanks over their full width, 6, 3 and 25 places, and not as empty
    // texts. Code that tests them for being empty has to trim them first.
    sel_klt = QString(6, QLatin1Char(' '));
    sel_grc = QString(3, QLatin1Char(' '));
    sel_art = QString(25, QLatin1Char(' '));
    return PrintForm::init();
}

ui::layout::Node InvoiceHistoryPrint::selections()
{
    return Form {
        {"Vanaf datum", always(ui::date(vars_["sel_dat"]), QStringLiteral("sel_dat"))},
        {"Klant", customerBox(session(), sel_klt, QStringLiteral("sel_klt"))},
        {"Artikel",
         Row {groupCombo(vars_["sel_grc"], QStringLiteral("sel_grc")),
              articleBox(session(), sel_art, sel_grc, *this, QStringLiteral("sel_art"), QStringLiteral("sel_grc"))}}};
}

std::unique_ptr<ui::Binding> InvoiceHistoryPrint::bind(const ui::FieldRef& field)
{
    if (auto b = vars_.bind(field))
        return b;
    return PrintForm::bind(field);
}

bool InvoiceHistoryPrint::ok()
{
    if (!writebuffer())
        return false;
    // The report gets the customer, group and article trimmed, while the query below receives the
    // members as they are, with any padding.
    values.insert(QStringLiteral("sel_dat"), Value(sel_dat));
    values.insert(QStringLiteral("sel_klt"), Value(text::trim(sel_klt)));
    values.insert(QStringLiteral("sel_grc"), Value(text::trim(sel_grc)));
    values.insert(QStringLiteral("sel_art"), Value(text::trim(sel_art)));
    data::Cursor& cursor
        = session().addCursor(invoiceHistory(session().database(), sel_dat, sel_klt, sel_grc, sel_art));
    // The alias is taken before printing, so that the cursor can be closed by name afterwards
    // without using the reference again. When the form was closed during the run, its session is
    // left alone.
    const QString alias = cursor.alias();
    const bool printed = printRun(cursor);
    if (!closed())
        session().close(alias);
    return printed;
}

// ---------------------------------------------------------------- prtbew2

MovementListPrint::MovementListPrint() : ListPrintForm(QStringLiteral("prtbew2"))
{
    rapport = QStringLiteral("bewvoor");
    // Both pages show the same date under different control names, so a change on one page also
    // applies to the other.
    vars_.date("PV_DAT", PV_DAT);
    vars_.date("PV_DAT2", PV_DAT);
    vars_.text("PV_GRC", 3, PV_GRC);
    sortOrders = {QStringLiteral("artikel")};
}

bool MovementListPrint::init()
{
    PV_DAT = clock::today().addDays(-100);
    PV_GRC.clear();
    PV_ART.clear();
    PV_LEV.clear();
    Form perArticle {
        {"Vanaf datum", always(ui::date(vars_["PV_DAT"]), QStringLiteral("PV_DAT"))},
        {"Groepscode", groupCombo(vars_["PV_GRC"], QStringLiteral("PV_GRC"))},
        {"Artikelcode",
         articleBox(session(), PV_ART, PV_GRC, *this, QStringLiteral("PV_ART"), QStringLiteral("PV_GRC"))}};
    Form perSupplier {{"Vanaf datum", always(ui::date(vars_["PV_DAT2"]), QStringLiteral("PV_DAT2"))},
                      {"Leverancier",
                       keyBox(lvpx.lv_cod, lvpx.code, session(), PV_LEV)
                           .lookup(QStringLiteral("serlev"))
                           .with(upper)
                           .zeroFill(6)
                           .name(QStringLiteral("PV_LEV"))}};
    listTypes
        = {{QStringLiteral("Per artikel"), Column {Group(QStringLiteral("selecties"), perArticle), Stretch()}},
           {QStringLiteral("Per leverancier"), Column {Group(QStringLiteral("selecties"), perSupplier), Stretch()}}};
    if (!ListPrintForm::init())
        return false;
    setCaption(QStringLiteral("Afdrukken lijst voorraadbewegingen"));
    return true;
}

std::unique_ptr<ui::Binding> MovementListPrint::bind(const ui::FieldRef& field)
{
    if (auto b = vars_.bind(field))
        return b;
    return ListPrintForm::bind(field);
}

bool MovementListPrint::ok()
{
    if (!writebuffer())
        return false;
    // Page 2 is the list per supplier; any other number gives the list per article, which leaves
    // the title empty.
    const MovementList list = lijst == 2 ? MovementList::PerSupplier : MovementList::PerArticle;
    QString title;
    if (list == MovementList::PerSupplier) {
        auto& l = session().select(lvpx);
        // The title is the supplier's name. A code that is not found leaves it empty, and the list
        // is still printed.
        if (l.seek(lvpx.code, text::trim(PV_LEV), true))
            title = text::trim(l.value(lvpx.lv_nam.index).text());
    }
    values.insert(QStringLiteral("sel_titel"), Value(title));
    values.insert(QStringLiteral("PV_DAT"), Value(PV_DAT));
    // The period runs from the chosen date up to today. Group, article and supplier are all passed
    // on, whichever page they were filled in on, together with the kind of list.
    session().addCursor(movementList(session().database(), list, PV_DAT, clock::today(), PV_GRC, PV_ART, PV_LEV));
    return listRun();
}

// ---------------------------------------------------------------- prtbew

ArticleMovementPrint::ArticleMovementPrint() : PrintForm(QStringLiteral("prtbew"))
{
    rapport = QStringLiteral("bewvoor");
    vars_.date("PV_DAT", PV_DAT);
    vars_.text("PV_GRC", 3, PV_GRC);
    setCaption(QStringLiteral("Lijst bewegingen artikel"));
}

bool ArticleMovementPrint::init()
{
    PV_DAT = clock::today().addDays(-100);
    PV_GRC.clear();
    PV_ART.clear();
    return PrintForm::init();
}

ui::layout::Node ArticleMovementPrint::selections()
{
    return Form {{"Vanaf datum", always(ui::date(vars_["PV_DAT"]), QStringLiteral("PV_DAT"))},
                 {"Groepscode", groupCombo(vars_["PV_GRC"], QStringLiteral("PV_GRC"))},
                 {"Artikelcode",
                  articleBox(session(), PV_ART, PV_GRC, *this, QStringLiteral("PV_ART"), QStringLiteral("PV_GRC"))}};
}

std::unique_ptr<ui::Binding> ArticleMovementPrint::bind(const ui::FieldRef& field)
{
    if (auto b = vars_.bind(field))
        return b;
    return PrintForm::bind(field);
}

bool ArticleMovementPrint::ok()
{
    if (!writebuffer())
        return false;
    // This form uses the same layout as the movement lists, "bewvoor", which is given a title
    // there; here it is set to an empty text.
    values.insert(QStringLiteral("sel_titel"), Value(QString()));
    values.insert(QStringLiteral("PV_DAT"), Value(PV_DAT));
    // One article, all of its movements up to today.
    auto rows = movementList(session().database(), MovementList::OneArticle, PV_DAT, clock::today(), PV_GRC, PV_ART, {},
                             QStringLiteral("BEWVOOR"));
    // Adding the rows to the session moves ownership there, so from here on the cursor is reached
    // through the reference and later through its alias.
    data::Cursor& cursor = session().addCursor(std::move(rows));
    const QString alias = cursor.alias();
    const bool printed = printRun(cursor);
    if (!closed())
        session().close(alias);
    return printed;
}

// ---------------------------------------------------------------- prtartst

ArticleAnalysisPrint::ArticleAnalysisPrint() : PrintForm(QStringLiteral("prtartst"))
{
    rapport = QStringLiteral("artstat");
    vars_.number("datum", 1, datum);
    vars_.date("van", van);
    vars_.date("tot", tot);
    vars_.text("groep", 3, groep);
    vars_.number("volgorde", 1, volgorde);
    setCaption(QStringLiteral("Artikelanalyse  volgens datums"));
}

bool ArticleAnalysisPrint::init()
{
    datum = 1;
    // An early starting date with today as the end, so that the form opens on a wide period rather
    // than an empty one.
    van = QDate(1980, 1, 1);
    tot = clock::today();
    groep.clear();
    volgorde = 1;
    return PrintForm::init();
}

ui::layout::Node ArticleAnalysisPrint::selections()
{
    return Form {{"Het artikel werd ",
                  ui::optionGroup(vars_["datum"],
                                  {{QStringLiteral("Laatste &Verkocht"), Value(Decimal(1))},
                                   {QStringLiteral("Laatste &Gewijzigd (of aangemaakt)"), Value(Decimal(2))},
                                   {QStringLiteral("&Aangemaakt"), Value(Decimal(3))}})
                      .editWhen(ui::EditWhen::Always)
                      .name(QStringLiteral("datum"))},
                 {"tussen",
                  Row {always(ui::date(vars_["van"]), QStringLiteral("van")), ui::label(QStringLiteral("en")),
                       always(ui::date(vars_["tot"]), QStringLiteral("tot")), Stretch()}},
                 {"Groepscocde", groupCombo(vars_["groep"], QStringLiteral("groep"))},
                 {"Volgorde",
                  ui::combo(vars_["volgorde"],
                            {{QStringLiteral("Artikelcode"), Value(Decimal(1))},
                             {QStringLiteral("Omschrijving"), Value(Decimal(2))}})
                      .editWhen(ui::EditWhen::Always)
                      .name(QStringLiteral("volgorde"))}};
}

std::unique_ptr<ui::Binding> ArticleAnalysisPrint::bind(const ui::FieldRef& field)
{
    if (auto b = vars_.bind(field))
        return b;
    return PrintForm::bind(field);
}

bool ArticleAnalysisPrint::ok()
{
    if (!writebuffer())
        return false;
    // The options store 1, 2 and 3 in the order in which they are offered, and AnalysisDate has to
    // be numbered the same way. The result chooses both the title and the query.
    const auto by = static_cast<AnalysisDate>(std::clamp(datum, 1, 3));
    values.insert(QStringLiteral("titel"), Value(analysisTitle(by, van, tot)));
    // Here 2 means by description and anything else by code, the reverse of the article list
    // above, where 2 is the code.
    data::Cursor& cursor = session().addCursor(articleAnalysis(
        session().database(), by, van, tot, groep, volgorde == 2 ? AnalysisOrder::Description : AnalysisOrder::Code));
    const QString alias = cursor.alias();
    const bool printed = printRun(cursor);
    if (!closed())
        session().close(alias);
    return printed;
}

// ---------------------------------------------------------------- lists on screen

CursorList::CursorList(const QString& name, const QString& caption) : Dialog(name)
{
    setCaption(caption);
    // Only the empty grid and the button are set up here. The rows cannot be loaded yet: load()
    // and columns() are virtual, and during this constructor the subclass does not exist, so
    // init() calls them later.
    build(Column {
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("lijst"));
            grid_->setMinimumSize(680, 260);
            return grid_;
        }),
        Widget([this](QWidget* p) {
            auto* row = new QWidget(p);
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(0, 0, 0, 0);
            auto* ok = new QPushButton(QStringLiteral("&Ok"), row);
            ok->setObjectName(QStringLiteral("Command1"));
            ok->setDefault(true);
            // The button itself is the context of the connection, so the connection ends when the
            // button is destroyed.
            QObject::connect(ok, &QPushButton::clicked, ok, [this] { requestClose(); });
            l->addStretch(1);
            l->addWidget(ok);
            return row;
        }),
    });
}

// Deleting a child widget also removes it from its parent, so Qt does not delete the grid a second
// time.
CursorList::~CursorList()
{
    delete grid_; // it reads the cursor: it goes before the session
}

// The list has a data session of its own on the application's database. That session owns the
// cursor, and rows_ only points into it, so the pointer is good for as long as session_ is.
// Subclasses must have set captions by now, which their constructors do.
bool CursorList::init()
{
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    rows_ = &session_->addCursor(load(session_->database()));
    std::vector<ui::GridColumn> shown;
    // Each name from columns() has to be a field of the cursor that load() returned, because its
    // position is used to find the caption.
    for (const auto& [name, width] : columns()) {
        ui::GridColumn c;
        c.field = rows_->table().fieldIndex(name);
        c.name = name;
        c.width = width;
        c.caption = captions ? rows_->table().fields().at(size_t(c.field)).caption : QString();
        shown.push_back(c);
    }
    rows_->goTop();
    grid_->setSource(*rows_, shown);
    // The captions are already empty in this case; hiding the header also removes the bar above
    // the rows.
    if (!captions)
        grid_->view()->horizontalHeader()->hide();
    focusControl(nullptr);
    grid_->setFocus();
    return true;
}

ArticleMovements::ArticleMovements()
    : CursorList(QStringLiteral("bewart"), QStringLiteral("Voorraadbewegingen artikel"))
{
    captions = false;
}

// The two parameters have to be given when the dialog is opened, in the order in which the query
// takes them.
std::unique_ptr<data::Cursor> ArticleMovements::load(data::Database& db)
{
    return articleMovements(db, parameter(0).text(), parameter(1).text());
}

std::vector<std::pair<QString, int>> ArticleMovements::columns() const
{
    return {{QStringLiteral("bv_dat"), 10}, {QStringLiteral("bv_bew"), 2},   {QStringLiteral("bv_dok"), 3},
            {QStringLiteral("bv_nrd"), 9},  {QStringLiteral("bv_aant"), 11}, {QStringLiteral("bv_oms"), 40}};
}

// One class serves two dialogs. The name and caption are chosen from the argument and not from
// invoices_, because the base class is constructed before that member has a value.
ConsultationList::ConsultationList(bool invoices)
    : CursorList(invoices ? QStringLiteral("confact") : QStringLiteral("conlevb"),
                 invoices ? QStringLiteral("Facturen") : QStringLiteral("Leveringsbons")),
      invoices_(invoices)
{ }

std::unique_ptr<data::Cursor> ConsultationList::load(data::Database& db)
{
    return invoices_ ? consultInvoices(db, parameter(0).text(), parameter(1).text())
                     : consultNotes(db, parameter(0).text(), parameter(1).text());
}

// Must make the same choice as load(): invoices have hf_ fields and delivery notes hl_ fields, and
// names from the wrong set would not be found in the cursor.
std::vector<std::pair<QString, int>> ConsultationList::columns() const
{
    if (invoices_)
        return {{QStringLiteral("hf_nr"), 9}, {QStringLiteral("hf_dat"), 10}, {QStringLiteral("hf_naam"), 40}};
    return {{QStringLiteral("hl_nrl"), 9}, {QStringLiteral("hl_dat"), 10}, {QStringLiteral("hl_naam"), 40}};
}

} // namespace orv::lists
