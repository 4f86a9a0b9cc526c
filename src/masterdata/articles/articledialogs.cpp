/*
 * Two windows over the articles, each with a data session of its own. The bulk update lays out its
 * controls over a table definition that supplies names, widths and captions; accept() reads the
 * values back from the controls by name, packs them into a selection and a set of changes, and
 * hands both to bulkUpdate. The approval form lists the articles not yet approved in a view. A
 * tick changes the view's working copy, and moving in the grid or closing the form commits it.
 */
#include "masterdata/articles/articledialogs.h"

#include "framework/codecombo.h"
#include "framework/keyinput.h"
#include "masterdata/articles/prices.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace orv::masterdata {

using namespace ui::layout;
using schema::f_arpx;

namespace {

// The inputs of the bulk update as fields, without a record behind them. The names are also the
// strings that init(), selection() and changes() use to find the controls, so a renamed field must
// be renamed there too.
struct UpdArtInputs : data::TableDef {
    UpdArtInputs() : TableDef("updart", "Aanpassen artikelbestand") { }
    data::TextField pv_argrc = text("pv_argrc", 3, "Groep");
    data::TextField pv_mat1 = text("pv_mat1", 3, "Materiaal");
    data::TextField sel_vanart = text("sel_vanart", 20, "van begint met");
    data::TextField sel_totart = text("sel_totart", 20, "tot begint met");
    data::TextField pv_arbevat = text("pv_arbevat", 20, "Bevat...");
    data::BoolField pv_updart = logical("pv_updart", "Wijzig artikel");
    data::NumField pv_stock = number("pv_stock", 1, 0, "Stockgegevens");
    data::TextField pv_mat2 = text("pv_mat2", 3, "Materiaalgroep");
    data::TextField pv_btw = text("pv_btw", 1, "BTW Code");
    data::TextField pv_nve = text("pv_nve", 6, "Nederlandse verkoopseenheid");
    data::TextField pv_fve = text("pv_fve", 6, "Franse verkoopseenheid");
    data::TextField pv_imp = text("pv_imp", 6, "Imputatienummer");
    data::TextField pv_lev1 = text("pv_lev1", 6, "Wijzig voorkeur leverancier naar");
    data::NumField pv_arkort = number("pv_arkort", 5, 2, "Korting leverancier");
    data::TextField pv_prgroep = text("pv_prgroep", 6, "Prijsgroep");
    data::BoolField pv_updlev = logical("pv_updlev", "Wijzig leveranciersartikel");
    data::NumField pv_prijsvh = number("pv_prijsvh", 4, 0, "Aankoopprijs verhogen met %");
    data::NumField pv_kort = number("pv_kort", 5, 2, "Kortings %");
    data::TextField pv_lev2 = text("pv_lev2", 6, "Wijzigingen enkel doen voor leverancier");
};

const UpdArtInputs& in()
{
    // A field reference points to its table definition, so the definition must outlive every
    // dialog that uses it; one static instance does.
    static const UpdArtInputs i;
    return i;
}

bool allowed(const QString& key)
{
    // When no perUser function is set, every key is allowed.
    const auto& app = session::app();
    return !app.perUser || app.perUser(key, false);
}

void noRights()
{
    // The Dutch text stands in when the translation comes back empty.
    const QString t = session::app().tr(QStringLiteral("_SYSTEEM.Geen rechten"), QString());
    ui::showMessage(t.isEmpty() ? QStringLiteral("Geen rechten") : t, ui::MessageType::Warning);
}

ui::RowSource tableRows(data::DataSession& s, const data::TableDef& table, const data::Tag& order, ui::FieldRef shown,
                        ui::FieldRef bound, const QString& alias)
{
    // The area is opened and put in order when the row source asks for it, not when this function
    // is called. The lambda holds the session and the table by reference, so both must outlive the
    // row source; the order and the alias are copied.
    return ui::RowSource::table(
        [&s, &table, order = order.index, alias]() -> data::Area* {
            auto& a = s.open(table, alias);
            a.setOrder(order);
            return &a;
        },
        shown, bound);
}

QString zeroFilled(const QString& typed)
{
    // Only a text made up of digits is filled: "123" becomes "000123", "12A" stays as it is. An
    // empty text stays empty, so that no supplier does not turn into "000000". More than six
    // digits are kept whole.
    const QString t = text::trim(typed);
    for (QChar c : t)
        if (!c.isDigit())
            return t;
    return t.isEmpty() ? t : t.rightJustified(6, QLatin1Char('0'));
}

} // namespace

// ---------------------------------------------------------------- bulk update

BulkUpdateDialog::BulkUpdateDialog()
    : Dialog(QStringLiteral("updart")), session_(std::make_unique<data::DataSession>(session::app().databasePtr()))
{
    setCaption(QStringLiteral("Aanpassen artikelbestand"));
    const auto& v = in();
    auto& s = *session_;
    auto groups = tableRows(s, schema::f_grpx, schema::f_grpx.groms, schema::f_grpx.gr_oms, schema::f_grpx.gr_cod,
                            QStringLiteral("upd_groups"));
    // A function and not a value, like units below, because two combo boxes use it and each gets
    // its own row source.
    auto materials = [&s] {
        return tableRows(s, schema::f_mapx, schema::f_mapx.matcod, schema::f_mapx.ma_oms, schema::f_mapx.ma_cod,
                         QStringLiteral("upd_materials"));
    };
    auto units = [&s] {
        return tableRows(s, schema::f_ehpx, schema::f_ehpx.omn, schema::f_ehpx.eh_omn, schema::f_ehpx.eh_omn,
                         QStringLiteral("upd_units"));
    };
    auto priceGroups = tableRows(s, schema::f_artpg, schema::f_artpg.prijsgroep, schema::f_artpg.ap_oms,
                                 schema::f_artpg.ap_cod, QStringLiteral("upd_pricegroups"));
    // An unknown supplier may be made at once in the supplier form.
    auto supplier = [&s](const data::TextField& f, QString& value) {
        // The caller passes a separate string for each box, lev1_ or lev2_, so the two suppliers
        // do not get mixed up.
        return framework::keyBox(f, schema::lvpx.lvcod, s, value)
            .zeroFill(6)
            .lookup(QStringLiteral("serlev"))
            .creaForm(QStringLiteral("leveran"))
            .upper()
            .editWhen(ui::EditWhen::Always);
    };
    // No record stands behind these inputs whose state could open them for editing, so they are
    // set to be editable at all times.
    auto box = [](ui::ControlSpec c) { return c.editWhen(ui::EditWhen::Always); };

    build(Column {
        Group {QStringLiteral("Selecties"),
               Row {
                   Form {
                       {"Groep", box(ui::combo(v.pv_argrc, groups).selectFirst())},
                       {"Materiaal", box(ui::combo(v.pv_mat1, materials()).allowEmpty())},
                       {"Bevat...", box(ui::text(v.pv_arbevat))},
                   },
                   Form {
                       {"Artikelcode van begint met", box(ui::text(v.sel_vanart).upper())},
                       {"tot begint met", box(ui::text(v.sel_totart).upper())},
                   },
               }},
        Pages {
            Page {QStringLiteral("&Artikelgegevens"),
                  Row {
                      Form {
                          {"", box(ui::check(v.pv_updart, QStringLiteral("  Wijzig artikel")))},
                          {"Stockgegevens",
                           box(ui::optionGroup(v.pv_stock,
                                               {{"Stockgegevens niet wijzigen", Decimal(1)},
                                                {"Artikel stockartikel maken", Decimal(2)},
                                                {"Artikel geen stockartikel maken", Decimal(3)}},
                                               true))},
                          {"Materiaalgroep", box(ui::combo(v.pv_mat2, materials()).allowEmpty())},
                          {"Korting leverancier", box(ui::number(v.pv_arkort))},
                          {"Prijsgroep", box(ui::combo(v.pv_prgroep, priceGroups).allowEmpty())},
                      },
                      Form {
                          {"BTW Code", box(framework::vatCombo(v.pv_btw).allowEmpty())},
                          {"Nederlandse verkoopseenheid", box(ui::combo(v.pv_nve, units()).allowEmpty())},
                          {"Franse verkoopseenheid", box(ui::combo(v.pv_fve, units()).allowEmpty())},
                          {"Imputatienummer",
                           ui::text(v.pv_imp)
                               .upper()
                               .lookupForm(QStringLiteral("serimp"))
                               .editWhen(ui::EditWhen::Always)
                               .validate([this](const Value& x) { return checkAccount(x); })},
                          {"Wijzig voorkeur leverancier naar", supplier(v.pv_lev1, lev1_)},
                      },
                  },
                  QStringLiteral("artikelgegevens")},
            Page {
                QStringLiteral("&Leveranciersartikels"),
                Column {Form {
                            {"", box(ui::check(v.pv_updlev, QStringLiteral("   Wijzig leveranciersartikel")))},
                            {"Aankoopprijs verhogen met %", box(ui::spinner(v.pv_prijsvh, Decimal(0), Decimal(1000)))},
                            {"Kortings %", box(ui::spinner(v.pv_kort, Decimal(0), Decimal(100)))},
                            {"Wijzigingen enkel doen voor leverancier", supplier(v.pv_lev2, lev2_)},
                        },
                        Stretch {}},
                QStringLiteral("leveranciersartikels")},
        },
        okCancel(),
    });
}

BulkUpdateDialog::~BulkUpdateDialog() = default;

bool BulkUpdateDialog::init()
{
    // The menu leaves the entry out for such a user; the dialog refuses all the same, whoever opens it.
    if (!allowed(QStringLiteral("UPDART"))) {
        noRights();
        return false;
    }
    // A name without a control is skipped silently, so a misspelt one here would only show as a
    // missing default.
    auto set = [this](const char* n, const Value& x) {
        if (auto* c = control(QString::fromLatin1(n))) {
            c->display(x);
            c->commit();
        }
    };
    set("pv_updart", Value(true));
    set("pv_updlev", Value(true));
    set("pv_stock", Value(Decimal(1)));
    return true;
}

Value BulkUpdateDialog::input(const char* name) const
{
    // Reads what the control shows at this moment. A missing control, or one that shows nothing,
    // gives an empty Value.
    auto* c = control(QString::fromLatin1(name));
    return c && c->displayed() ? *c->displayed() : Value();
}

Refusal BulkUpdateDialog::checkAccount(const Value& v)
{
    // The account is optional, so a blank passes. Anything else is trimmed and put in upper case
    // before it is looked up.
    const QString code = text::trim(v.text()).toUpper();
    if (code.isEmpty())
        return {};
    auto& a = session_->open(schema::rkpx, QStringLiteral("upd_accounts"));
    // The seek goes by the current order, so the order on the code has to be set first.
    a.setOrder(schema::rkpx.code);
    return a.seek(code, true) ? Refusal() : Refusal::because(QStringLiteral("Ongeldige invoer !"));
}

BulkSelection BulkUpdateDialog::selection() const
{
    // The range is passed on as typed; accept() checks it before the update starts.
    BulkSelection s;
    s.group = input("pv_argrc").text();
    s.material = input("pv_mat1").text();
    s.from = input("sel_vanart").text();
    s.to = input("sel_totart").text();
    s.contains = input("pv_arbevat").text();
    return s;
}

BulkChanges BulkUpdateDialog::changes() const
{
    BulkChanges c;
    c.articles = input("pv_updart").logical();
    // The number follows the option group: 1 leaves the stock setting alone, 2 makes stock
    // articles, 3 makes articles without stock.
    c.stock = static_cast<int>(input("pv_stock").number().toInt());
    c.material = input("pv_mat2").text();
    c.vat = input("pv_btw").text();
    c.unitNl = input("pv_nve").text();
    c.unitFr = input("pv_fve").text();
    // Trimmed and upper-cased just as in checkAccount, so the code passed on is the code that was
    // checked.
    c.account = text::trim(input("pv_imp").text()).toUpper();
    // Filled up as the supplier box does it, so that "45" read as typed still goes on as "000045".
    c.supplier = zeroFilled(input("pv_lev1").text());
    c.discount = input("pv_arkort").number();
    c.priceGroup = input("pv_prgroep").text();
    c.lines = input("pv_updlev").logical();
    c.increase = input("pv_prijsvh").number();
    c.lineDiscount = input("pv_kort").number();
    c.lineSupplier = zeroFilled(input("pv_lev2").text());
    return c;
}

void BulkUpdateDialog::accept()
{
    const BulkSelection sel = selection();
    // An empty text means the range is in order. Otherwise the dialog stays open with its input,
    // so the user can correct it.
    if (const QString m = checkRange(sel.from, sel.to); !m.isEmpty()) {
        ui::showMessage(m, ui::MessageType::Information);
        return;
    }
    {
        // The bar runs to 10000 because it counts hundredths of a percent. The block closes the
        // progress window before the message on locked articles appears, and run, whose functions
        // hold p by reference, ends with it.
        ui::Progress p(QStringLiteral("Bezig met aanpassen artikels"), 10000);
        p.escapable = true;
        BulkProgress run;
        run.shown = [&p](qint64 done, qint64 total) {
            // With 37 of 300 done the share is 12.33, shown as such in the text, and the bar
            // stands at 1233. The lower limit of 1 on the total prevents a division by zero when
            // nothing is selected.
            const Decimal share = (Decimal(done) * Decimal(100) / Decimal(std::max<qint64>(total, 1))).round(2);
            p.setText(QStringLiteral("Bezig met aanpassen artikels (%1 %) voltooid.").arg(share.toString(2)));
            p.setValue((share * Decimal(100)).toInt());
        };
        run.interrupted = [&p] { return p.takeEscape(); };
        // Only the answer Yes gives true; every other answer counts as not stopping.
        run.confirmStop = [] {
            return ui::showMessage(QStringLiteral("Wenst u zeker te annuleren?"), ui::MessageType::YesNo)
                == ui::AnswerYes;
        };
        // The result goes into a member because the list of locked articles is still needed after
        // this block.
        last_ = bulkUpdate(*session_, currencySettings(), sel, changes(), run);
        p.linger(QStringLiteral("Aanpassingen artikels voltooid."), 3000);
    }
    // Running the increase again for all would raise the others twice: name the ones left out.
    if (!last_.locked.isEmpty())
        ui::showMessage(QString::fromLatin1(kHeldByOther) + QLatin1Char('\n') + last_.locked.join(QLatin1Char('\n')),
                        ui::MessageType::Warning);
    // The dialog also closes when articles were left out, after the message has named them.
    requestClose();
}

// ---------------------------------------------------------------- approval

ApprovalForm::ApprovalForm()
    : FormWindow(QStringLiteral("artkeur")), session_(std::make_unique<data::DataSession>(session::app().databasePtr()))
{
    setCaption(QStringLiteral("Goedkeuren artikels"));
    build(Column {
        Widget([this](QWidget* parent) {
            // The grid is created when the layout calls this function with the parent widget.
            // init() uses grid_ without a test, so build() must have run by then.
            grid_ = new ui::Grid(parent);
            grid_->setObjectName(QStringLiteral("lijst"));
            grid_->rowsHint = 18;
            return grid_;
        }),
        Row {Stretch {}, ui::button(QStringLiteral("&Ok"), [this] { requestClose(); }).name(QStringLiteral("ok"))},
    });
}

ApprovalForm::~ApprovalForm()
{
    // The grid shows the rows of the cursor inside view_, and members are destroyed only after
    // this body. Deleting the grid here makes sure it goes before the rows it refers to.
    delete grid_;
}

bool ApprovalForm::init()
{
    // The articles still to approve, by group and code; the list keeps those ticked meanwhile.
    data::Query q(session_->database());
    auto a = q.from(f_arpx, QStringLiteral("a"));
    q.select({a.col(f_arpx.ar_grc), a.col(f_arpx.ar_cod), a.col(f_arpx.ar_omn), a.col(f_arpx.ar_goed)});
    q.where(a.col(f_arpx.ar_goed) == Value(false));
    q.orderBy(a.col(f_arpx.ar_grc)).orderBy(a.col(f_arpx.ar_cod));
    // With a working copy, ticks stay in the view until store() commits them. The name in the list
    // is the alias given to from() above, and the two must agree.
    view_ = std::make_unique<data::View>(*session_, q, QStringLiteral("vwarkeur"), data::View::Mode::WorkingCopy,
                                         std::vector<QString> {QStringLiteral("a")});
    auto& rows = view_->requery();
    const auto& t = rows.table();
    auto column = [&t](const char* field, const char* caption, int width) {
        ui::GridColumn c;
        // Positions are looked up in the view's own table, since the query picks four fields and
        // their places differ from those in the article table.
        c.field = t.fieldIndex(QString::fromLatin1(field));
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        return c;
    };
    auto ok = column("ar_goed", "OK", 4);
    // The tick is the only column the user can change; the others are there to recognise the
    // article by.
    ok.editable = true;
    grid_->setSource(
        rows,
        {column("ar_grc", "Groep", 5), column("ar_cod", "Artikel", 18), column("ar_omn", "Omschrijving", 46), ok});
    // Section 2 is the description, the third column in the list above; the number must follow if
    // the columns are put in another order.
    grid_->view()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Every move in the grid commits what was ticked, so a tick is written soon after it is made.
    grid_->onRowColChange = [this] { store(); };
    // Space ticks the row whichever column has the focus. True reports the key as handled; any
    // other key, or Space with a modifier, returns false and is left to the grid.
    grid_->onKey = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Space || e->modifiers() != Qt::NoModifier)
            return false;
        toggle();
        return true;
    };
    // Starts on the first row, so that Space has an article to work on at once.
    rows.goTop();
    grid_->refreshGrid();
    return true;
}

void ApprovalForm::toggle()
{
    // The tick is only turned over in the working copy, so a second Space on the same row takes it
    // back before anything is written. In an empty list the cursor is at its end and nothing
    // happens.
    auto& rows = view_->cursor();
    if (rows.eof())
        return;
    const int i = rows.table().fieldIndex(QStringLiteral("ar_goed"));
    rows.setValue(i, Value(!rows.current().value(i).logical()));
    grid_->refreshGrid();
}

void ApprovalForm::store()
{
    // The view is made in init(), so a form that closes without having got that far has nothing to
    // commit.
    if (!view_)
        return;
    try {
        // A failed commit is shown as a warning and goes no further, so the move in the grid or
        // the closing of the form carries on.
        view_->commit();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
    }
}

void ApprovalForm::closing()
{
    // The row ticked last may not have been left yet, so no move has committed it; without this
    // call that tick would be lost.
    store();
}

bool ApprovalForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // A plain Space that reaches the form rather than the grid ticks the current row as well; all
    // other keys go to the base class.
    if (key == Qt::Key_Space && mods == Qt::NoModifier) {
        toggle();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

} // namespace orv::masterdata
