/*
 * Builds and runs the supplier screen: a key above pages with general, payment, contact, note and
 * bookkeeping data, plus logging and dossier pages when the options ask for them. The constructor
 * lays out the fields and hangs the handlers on them, which change the current record and refresh
 * the controls. The VAT prefix in lv_eeg steers several of these: countryChosen fills it,
 * belgian() reads it, and the account and IBAN checks depend on it. init couples the page in front
 * to the line commands. perform and beforeDelete both ask deleteRefusal, which holds back a
 * supplier with orders or recent bookings.
 */
#include "masterdata/suppliers/supplierform.h"

#include "controls/logfiles.h"
#include "controls/postcode.h"
#include "framework/detailgrid.h"
#include "framework/keyinput.h"
#include "masterdata/codekey.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/bank.h"
#include "routines/checks.h"
#include "routines/scoped.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/purchasing.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QTabWidget>

namespace orv::masterdata::suppliers {

using namespace ui::layout;
using schema::f_kplvpx;
using schema::lvpx;

namespace {

using Items = std::vector<ui::ComboBox::Item>;

// The rows of a code table in the order of a tag: the shown text and the code. Upper-cased names are
// listed in name order, as the code lists of names are.
ui::RowSource tableItems(framework::DataForm& form, const data::TableDef& table, const data::Tag& order,
                         ui::FieldRef shown, ui::FieldRef code, bool upper)
{
    // The function runs when the drop-down asks for its rows, so form and table, held by
    // reference, must still exist then; the tag and the fields are copied. The private area keeps
    // the walk apart from the form's own position.
    return ui::RowSource::array([&form, &table, order, shown, code, upper] {
        Items items;
        routines::PrivateArea a(form.dataSession(), table);
        a->setOrder(order);
        for (a->goTop(); !a->eof(); a->skip()) {
            QString t = text::trim(a->current().value(shown.index).text());
            items.push_back(
                {upper ? text::upper(t) : t, Value(text::trimRight(a->current().value(code.index).text()))});
        }
        // The tag need not be in name order: countries are read by code and sorted here by name.
        // Without upper the order of the tag stays.
        if (upper)
            std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return x.text < y.text; });
        return items;
    });
}

ui::RowSource codeList(const session::CodeList& list)
{
    // The list is held by reference and read at the time of asking, so it must outlive the
    // control.
    return ui::RowSource::array([&list] {
        Items items;
        for (const auto& row : list.rows())
            items.push_back({row.text, Value(row.code)});
        return items;
    });
}

// A control that the Tab key passes over; a click still reaches it.
ui::ControlSpec outOfTabOrder(ui::ControlSpec spec)
{
    return spec.configure([](ui::Control& c) { c.tabStop = false; });
}

// Whether a row of the table holds the key in the tag.
bool holds(data::DataSession& s, const data::TableDef& table, const data::Tag& tag, const data::Record& key)
{
    // The key is built from the fields set in the given record, so the caller fills those that the
    // tag is made of. A private area keeps the form's record where it is.
    routines::PrivateArea a(s, table);
    return a->seek(tag, a->keyOf(tag, key), true);
}

} // namespace

SupplierForm::SupplierForm(Options options) : DataForm(QStringLiteral("leveran"), lvpx, lvpx.lvcod), options_(options)
{
    setCaption(QStringLiteral("Leveranciers"));
    navIndex = lvpx.opv.index;
    lookupForm = QStringLiteral("serlev");
    printForm = QStringLiteral("prtlev");
    printDoc = true; // the print form starts on the supplier shown
    filterForm = QStringLiteral("filtlev");
    directSearch();
    // Where the other application owns the suppliers none can be added here. This is settled once,
    // at construction, while the fields ask again through fixed.
    allowAdd = !fixedByOtherApplication();
    auto& ms = session::ms;
    (void)ms;

    // Contacts: a working copy of the supplier's contacts, written back at the save.
    contacts_ = &addDetail<framework::DetailGrid>(*this, f_kplvpx, QStringLiteral("kontakten"));
    contacts_->columns = {ui::GridColumn::of(f_kplvpx.kp_nam).withCaption(QStringLiteral("Kontaktpersonen"))};
    contacts_->stretchColumn = 0;
    contacts_->gridRows = 4; // the contact page, the tallest, stays within the work area at 1366x768
    contacts_->allowinsert = false;
    contacts_->automaticEnter = false;
    auto& kc = contacts_->controller();
    kc.codeField(f_kplvpx.kp_cod);
    // The supplier code links the contacts, and setkey puts the same code in a new contact,
    // without which it would fall outside the link. Both read the record when they are called, so
    // they follow the supplier shown.
    kc.link({f_kplvpx.kp_ref}, [this] { return std::vector<Value> {record()[lvpx.lv_cod]}; });
    kc.setkey = [this](data::Record& r) { r.set(f_kplvpx.kp_ref, record()[lvpx.lv_cod]); };

    // Without this option log_ stays null, which the logging page further on has to reckon with.
    if (options_.showLogging) {
        controls::LogTable t;
        const auto& l = schema::leveran_log;
        t.owner = l.ll_leveran;
        t.line = l.ll_det;
        t.type = l.ll_type;
        t.date = l.ll_datum;
        t.time = l.ll_uur;
        t.user = l.ll_user;
        t.description = l.ll_oms;
        t.file = l.ll_bestand;
        log_ = &addDetail<controls::LogFiles>(*this, t, QStringLiteral("Leveranciers"),
                                              [this] { return text::trim(record()[lvpx.lv_cod]); });
    }

    const auto fixed = [this] { return !fixedByOtherApplication(); };
    const auto notSearching = [this] { return !searching(); };
    (void)notSearching;
    // Wraps a contact field so that a change to it also stamps the contact's date of last change.
    auto contactField = [this](ui::ControlSpec s) { return s.onChange([this] { contactChanged(); }); };

    Node gegevens = Row {
        Form {
            {"Opvraag", ui::text(lvpx.lv_opv).upper().editOnlyIf(fixed).onLeave([this] {
                 // The search name serves as the name as long as that is empty: "JANSSENS" typed
                 // here for a new supplier fills both. A name already entered is kept, and a
                 // search does not fill anything.
                 if (state() == ui::FormState::Edit && !searching() && text::trim(record()[lvpx.lv_nam]).isEmpty()) {
                     record().set(lvpx.lv_nam, record()[lvpx.lv_opv]);
                     refreshControls();
                 }
             })},
            {"Naam", ui::text(lvpx.lv_nam).editOnlyIf(fixed).onLeave([this] { refreshControls(); })},
            {"Naam 2", ui::text(lvpx.lv_nam2).editOnlyIf(fixed)},
            {"Adres", ui::text(lvpx.lv_str).editOnlyIf(fixed).configure([](ui::Control& c) {
                 // Addresses are put in capitals unless the setting adreslower is on.
                 if (auto* t = dynamic_cast<ui::TextBox*>(&c); t && !session::sysvar()[session::sv.adreslower])
                     t->upperCase = true;
             })},
            {"Postnr", controls::postalCode(lvpx.lv_pnr, lvpx.lv_wpl, {.editOnlyIf = fixed})},
            {"Land",
             Row {ui::combo(lvpx.lv_lnd,
                            tableItems(*this, schema::ldpx, schema::ldpx.ldcod, schema::ldpx.ld_oms,
                                       schema::ldpx.ld_cod, true))
                      .editOnlyIf(fixed)
                      .onChange([this] { countryChosen(); })}},
            {"BTW Nr", Row {ui::readOnlyText(lvpx.lv_eeg), ui::text(lvpx.lv_nbtw).upper().editOnlyIf(fixed)}},
            {"Taal", ui::combo(lvpx.lv_t, codeList(session::lists().talen)).editOnlyIf(fixed)},
            {"Muntcode",
             ui::combo(lvpx.lv_mnt,
                       tableItems(*this, schema::mntpx, schema::mntpx.mntcod, schema::mntpx.mt_munt,
                                  schema::mntpx.mt_cod, false))
                 .editOnlyIf(fixed)},
            {"", ui::check(lvpx.lv_prz, QStringLiteral("Afdruk prijzen op bestelbon"))},
        },
        Form {
            {"Telefoon", ui::memo(lvpx.lv_tel, 2).editOnlyIf(fixed)},
            {"Fax", ui::memo(lvpx.lv_fax, 2).editOnlyIf(fixed)},
            {"GSM", ui::text(lvpx.lv_gsm)},
            {"E-mail", ui::hyperlink(lvpx.lv_email)},
            {"Website", ui::hyperlink(lvpx.lv_website)},
            {"Info", ui::memo(lvpx.lv_opm, 3)},
            {"Type",
             Row {ui::combo(lvpx.lv_typ,
                            tableItems(*this, schema::ltpx, schema::ltpx.ltcod, schema::ltpx.lt_oms,
                                       schema::ltpx.lt_cod, false))
                      .editOnlyIf([this] {
                          // A new supplier can be given a type by anyone. For an existing one the
                          // application's perUser function decides on LEVTYPE; when no such
                          // function is set, the type is open.
                          if (creating())
                              return true;
                          const auto& may = session::app().perUser;
                          return !may || may(QStringLiteral("LEVTYPE"), true);
                      }),
                  outOfTabOrder(ui::combo(lvpx.lv_lvstatus, codeList(session::lists().tlvstatus))
                                    .name(QStringLiteral("lv_lvstatus"))
                                    .editOnlyIf(fixed))}},
            {"Creatie", ui::date(lvpx.lv_rvdat1).readOnly()},
            {"Wijzig", Row {ui::date(lvpx.lv_rvdat2).readOnly(), ui::text(lvpx.lv_userw).readOnly()}},
        },
    };

    Node betaal = Column {
        Row {
            Group(QStringLiteral("Diversen"),
                  Form {
                      {"Rekeningnr",
                       ui::text(lvpx.lv_bank)
                           .validate([this](const Value& v) {
                               // The check digit rules are Belgian, so an account number of a
                               // supplier with another VAT prefix is accepted as typed.
                               return belgian() && !routines::Controle_Belgisch_Reknr(v.text())
                                   ? Refusal::because(QStringLiteral("Ongeldig rekeningnr"))
                                   : Refusal();
                           })
                           .onChange([this] { accountLeft(); })},
                      {"Betaling",
                       ui::combo(lvpx.lv_bvw,
                                 tableItems(*this, schema::bwpx, schema::bwpx.bwoms, schema::bwpx.bw_oms,
                                            schema::bwpx.bw_cod, true))
                           .editOnlyIf(fixed)},
                      {"Korting kontant", ui::number(lvpx.lv_kortkon)},
                      {"Levering",
                       ui::combo(lvpx.lv_rvc4,
                                 tableItems(*this, schema::lwpx, schema::lwpx.lwcod, schema::lwpx.lw_oms,
                                            schema::lwpx.lw_cod, true))
                           .allowEmpty()},
                  }),
            Group(QStringLiteral("Bankgegevens"),
                  Form {
                      {"BIC code", ui::text(lvpx.lv_swift).upper()},
                      {"Iban nr",
                       ui::text(lvpx.lv_iban)
                           .upper()
                           .validate([this](const Value& v) {
                               // As with the account number, a foreign IBAN is not checked here.
                               // The routine gives back the laid-out IBAN, or nothing when the
                               // number is wrong, and ibanLeft uses that same result.
                               return belgian() && !routines::Controle_Belgisch_Iban(v.text())
                                   ? Refusal::because(QStringLiteral("Ongeldig iban nr"))
                                   : Refusal();
                           })
                           .onChange([this] { ibanLeft(); })},
                      {"Bank", ui::text(lvpx.lv_bankgeg1)},
                      {"Betalingswijze", ui::combo(lvpx.lv_betwijze, codeList(session::lists().tbetwijze))},
                      {"Kosten", ui::combo(lvpx.lv_kost, codeList(session::lists().tBetaling_kosten))},
                      {"Rubriek betalingsbalans", ui::combo(lvpx.lv_betbalans, codeList(session::lists().tbetrubriek))},
                  }),
        },
        Form {
            {"", outOfTabOrder(ui::check(lvpx.lv_rvl1, QStringLiteral("Niet opnemen in betaalvoorstel")))},
            {"", outOfTabOrder(ui::check(lvpx.lv_rvl2, QString::fromUtf8("Totaal > 50000€ NIET uitsplitsen")))},
        },
        Stretch(),
    };

    // The contact's name is also the column of the grid, so the grid is drawn again once the name
    // is left; the other fields do not show there.
    Node kontakt = contacts_->layout(Form {
        {"Naam", contactField(ui::text(f_kplvpx.kp_nam)).onLeave([this] { contacts_->grid()->refreshGrid(); })},
        {"Funktie", contactField(ui::text(f_kplvpx.kp_funktie))},
        {"Straat", contactField(ui::text(f_kplvpx.kp_str))},
        {"Gemeente",
         controls::postalCode(f_kplvpx.kp_pnr, f_kplvpx.kp_gem, {.onChange = [this] { contactChanged(); }})},
        {"Telefoon", contactField(ui::text(f_kplvpx.kp_tel))},
        {"Fax", contactField(ui::text(f_kplvpx.kp_fax))},
        {"Gsm", contactField(ui::text(f_kplvpx.kp_gsm))},
        {"Email", contactField(ui::hyperlink(f_kplvpx.kp_email))},
        {"Opmerking", contactField(ui::text(f_kplvpx.kp_opm))},
        {"Laatst bijgewerkt op", ui::readOnlyText(f_kplvpx.kp_datw)},
    });

    // One line of the booking split: the account code, a button to its data, its name and the
    // percentage that goes to it. The three lines differ just in the pair of fields passed in.
    auto booking = [](const data::TextField& account, const data::NumField& pct) {
        return Row {codeKey(account, schema::rkpx, schema::rkpx.code, QStringLiteral("serimp")).upper(),
                    dataButton(account.name(), schema::rkpx, schema::rkpx.code, QStringLiteral("impu")),
                    codeName(account, schema::rkpx, schema::rkpx.code, schema::rkpx.rk_oms), ui::number(pct)};
    };
    Node boekhoud = Column {
        Form {
            {"Boekingscode 1", booking(lvpx.lv_imp1, lvpx.lv_proc1)},
            {"Boekingscode 2", booking(lvpx.lv_imp2, lvpx.lv_proc2)},
            {"Boekingscode 3", booking(lvpx.lv_imp3, lvpx.lv_proc3)},
            {"% gedeelte van BTW niet aftrekbaar",
             Row {ui::number(lvpx.lv_aftbtw), ui::label(QStringLiteral("%")), Stretch()}},
            {"Btwcode",
             Row {codeKey(lvpx.lv_rvc2, schema::btwak, schema::btwak.code, QStringLiteral("serbtwa")), Stretch()}},
            {"",
             ui::optionGroup(
                 lvpx.lv_rvn1,
                 {{QStringLiteral("Natuurlijk persoon"), Value(1)}, {QStringLiteral("Rechtspersoon"), Value(2)}})},
        },
        Stretch(),
    };

    // The logging page exists only with its lines (log_).
    const auto logging = [this] { return log_ != nullptr; };
    // The object names given here are what init compares with and what perform's search for the
    // tabs relies on being in place; renaming "kontakt" or "logging" would cut that page off from
    // the line commands.
    Node pages = Pages {
        Page {QStringLiteral("&Gegevens"), gegevens, QStringLiteral("gegevens")},
        Page {QStringLiteral("&Betaalinfo"), betaal, QStringLiteral("betaalinfo")},
        Page {QStringLiteral("&Kontakt"), kontakt, QStringLiteral("kontakt")},
        Page {QStringLiteral("&Nota"), Form {{"", ui::memo(lvpx.lv_nota, 16)}}, QStringLiteral("nota")},
        Page {QStringLiteral("&Boekhoudinfo"), boekhoud, QStringLiteral("boekhoudinfo")},
        Page {QStringLiteral("&Logging"), logging() ? log_->page() : Stretch(), QStringLiteral("logging")}.when(
            logging),
        Page {QStringLiteral("Dossier info"), Stretch(), QStringLiteral("dossier")}.when(
            [this] { return options_.showDossier; }),
    };

    // The key and the name stand outside the pages, so they stay in sight whichever page is in
    // front.
    build(Column {
        Form {{"Leverancier", Row {key(lvpx.lv_cod), ui::readOnlyText(lvpx.lv_nam).name(QStringLiteral("naamkop"))}}},
        pages,
    });
    // This comes after build, which creates the key input from the key in the layout.
    keyInput()->series = QStringLiteral("LEV");
    keyInput()->zeroFill = 6;
    keyInput()->lookupForm = QStringLiteral("serlev");
    keyInput()->filterForm = QStringLiteral("filtlev");
}

bool SupplierForm::init()
{
    // The base class goes first, and its failure ends the opening before anything is connected.
    if (!DataForm::init())
        return false;
    // The page in front decides which lines the line commands reach.
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("pages"))) {
        // The tabs are also the context of the connection, so it ends when they are destroyed. The
        // handler sets the page control before it refreshes, so that the refresh already goes by
        // the new page.
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, tabs](int index) {
            const QString page = tabs->widget(index) ? tabs->widget(index)->objectName() : QString();
            if (page == QLatin1String("kontakt"))
                setPageControl(contacts_);
            else if (page == QLatin1String("logging"))
                setPageControl(log_);
            else
                setPageControl(nullptr);
            refreshControls();
        });
    }
    return true;
}

bool SupplierForm::fixedByOtherApplication() const
{
    // Read from the settings at each call, so the fields that depend on it follow a change the
    // next time they are asked.
    return session::sysvar()[session::sv.facturatie_net];
}

bool SupplierForm::belgian() const
{
    // Case and surrounding blanks do not count: "be " is Belgian. An empty prefix is not, so such
    // a supplier escapes the Belgian checks.
    return text::trim(record()[lvpx.lv_eeg]).toUpper() == QLatin1String("BE");
}

void SupplierForm::initValues()
{
    // Taken once, so that the creation and change dates of a new supplier cannot differ around
    // midnight.
    const QDate today = clock::today();
    record().set(lvpx.lv_mnt, session::msys()[session::ms.ms_munt]);
    record().set(lvpx.lv_t, QStringLiteral("N"));
    record().set(lvpx.lv_rvdat1, today);
    record().set(lvpx.lv_rvdat2, today);
    // The country and its VAT prefix are set as a pair. belgian() looks at the prefix alone, so
    // the Belgian checks apply from the start, before a country has been chosen.
    record().set(lvpx.lv_lnd, QStringLiteral("000020"));
    record().set(lvpx.lv_eeg, QStringLiteral("BE"));
    record().set(lvpx.lv_lvstatus, QStringLiteral("G"));
    record().set(lvpx.lv_bvw, session::sysvar()[session::sv.bvwlev]);
}

bool SupplierForm::beforeSave()
{
    // The date and user of the last change are stamped in the record before it is written; this
    // step does not refuse a save.
    record().set(lvpx.lv_rvdat2, clock::today());
    record().set(lvpx.lv_userw, session::app().user);
    return true;
}

void SupplierForm::contactChanged()
{
    auto& lines = contacts_->controller().lines();
    // With no contact line current there is nothing to stamp.
    if (lines.eof())
        return;
    lines.set(f_kplvpx.kp_datw, clock::now());
    refreshControls();
}

void SupplierForm::countryChosen()
{
    // In a search the chosen country is a search value, so it must not fill in a VAT prefix as
    // well.
    if (searching())
        return;
    routines::PrivateArea l(dataSession(), schema::ldpx);
    // The code is padded to six places to match the key of the tag. A country that is not found
    // leaves the old prefix standing.
    if (l->seek(schema::ldpx.ldcod, text::padRight(record()[lvpx.lv_lnd], 6), true))
        record().set(lvpx.lv_eeg, l->current()[schema::ldpx.ld_btw]);
    // The prefix is shown beside the VAT number, so it has to be drawn again.
    refreshControls();
}

routines::BankData SupplierForm::bankData()
{
    // The values go in by position: account, IBAN, BIC, bank. takeBankData writes them back by
    // name, so the two must stay in step.
    return {record()[lvpx.lv_bank], record()[lvpx.lv_iban], record()[lvpx.lv_swift], record()[lvpx.lv_bankgeg1]};
}

void SupplierForm::takeBankData(const routines::BankData& data)
{
    record().set(lvpx.lv_bank, data.account);
    record().set(lvpx.lv_iban, data.iban);
    record().set(lvpx.lv_swift, data.bic);
    record().set(lvpx.lv_bankgeg1, data.bank);
    refreshControls();
    // The refresh alone may pass over the box being left, so the four boxes are loaded explicitly;
    // a name without a control is skipped.
    for (const char* name : {"lv_bank", "lv_iban", "lv_swift", "lv_bankgeg1"})
        if (auto* c = control(QString::fromLatin1(name)))
            c->load();
}

void SupplierForm::accountLeft()
{
    if (searching())
        return;
    // The routine completes a copy, and the record is touched only when it reports success, so a
    // failed lookup leaves the other bank fields as they were.
    routines::BankData data = bankData();
    if (routines::completeFromAccount(dataSession(), data, belgian()))
        takeBankData(data);
}

void SupplierForm::ibanLeft()
{
    QString iban = text::trim(record()[lvpx.lv_iban]);
    if (belgian()) {
        // A result that is absent or empty leaves the trimmed input as it is.
        if (auto laidOut = routines::Controle_Belgisch_Iban(iban); laidOut && !laidOut->isEmpty())
            iban = *laidOut;
        record().set(lvpx.lv_iban, iban);
        // The box being left shows the laid-out IBAN too.
        if (auto* c = control(QStringLiteral("lv_iban")))
            c->load();
    }
    // Read after the laid-out IBAN is in the record, so the completion starts from that form of
    // it.
    routines::BankData data = bankData();
    if (!searching() && routines::completeFromIban(dataSession(), data, belgian())) {
        takeBankData(data);
        // takeBankData has already refreshed the controls.
        return;
    }
    refreshControls();
}

// Gives the message that forbids the delete, or an empty text when the supplier may go. Orders are
// looked at first, then bookings, and the first hit decides. It changes nothing, so it can be
// asked more than once.
QString SupplierForm::deleteRefusal(const QString& code)
{
    data::Record order(schema::f_bshpx);
    order.set(schema::f_bshpx.bh_lev, code);
    if (holds(dataSession(), schema::f_bshpx, schema::f_bshpx.lev, order))
        return QStringLiteral("Er zijn nog bestellingen bij deze leverancier");
    // The years are counted back from the book year in the settings. When that is empty or no
    // number, the bookings are not looked at and open orders alone can refuse.
    const QString year = text::trim(session::msys()[session::ms.ms_lbj]);
    if (year.isEmpty())
        return {};
    bool ok = false;
    const int y = year.toInt(&ok);
    if (!ok)
        return {};
    // Both ends count: with book year 2024 the loop looks at 2024 down to 2019, six years. The
    // newest year comes first, so a supplier with bookings in both 2024 and 2021 gets the message
    // for the latest year.
    for (int back = 0; back <= 5; ++back) {
        data::Record row(schema::hipx);
        row.set(schema::hipx.hi_bkj, Decimal(y - back));
        // The history is sought with code "L" beside the year and the supplier; all three fields
        // make up the key passed to holds.
        row.set(schema::hipx.hi_cde, QStringLiteral("L"));
        row.set(schema::hipx.hi_drk, code);
        if (holds(dataSession(), schema::hipx, schema::hipx.HI_I2, row))
            return back == 0 ? QStringLiteral("Deze leverancier heeft afgelopen jaar nog boekingen verricht!")
                             : QStringLiteral("Deze leverancier heeft de afgelopen 5 jaar nog boekingen verricht!");
    }
    return {};
}

void SupplierForm::perform(ui::NavAction action)
{
    // A new supplier starts on its first page, with the key.
    if (action == ui::NavAction::New && navState()[action])
        if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("pages")))
            tabs->setCurrentIndex(0);
    // The delete's own refusals come before the lock and the question.
    if (action == ui::NavAction::Delete && navState()[action] && allowDelete && !area().eof()) {
        // A refusal ends the action here, so the base class does not see it.
        const QString refusal = deleteRefusal(record()[lvpx.lv_cod]);
        if (!refusal.isEmpty()) {
            ui::showMessage(refusal);
            return;
        }
    }
    // New and Delete, when not refused, are carried out by the base class, as are the other
    // actions.
    DataForm::perform(action);
}

bool SupplierForm::beforeDelete()
{
    // Reached also from the action menu; asks the tables again, as they may have changed meanwhile.
    const QString refusal = deleteRefusal(record()[lvpx.lv_cod]);
    if (refusal.isEmpty())
        return true;
    // The message is shown here because the result itself carries no reason.
    ui::showMessage(refusal);
    return false;
}

} // namespace orv::masterdata::suppliers
