#include "masterdata/customers/olderform.h"

#include "controls/postcode.h"
#include "framework/actionmenu.h"
#include "framework/codecombo.h"
#include "framework/detailgrid.h"
#include "framework/keyinput.h"
#include "framework/pageframe.h"
#include "masterdata/customers/lists.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/checks.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QPushButton>
#include <QTabWidget>

namespace orv::masterdata::customers {

using namespace ui::layout;
using schema::f_kapx;
using schema::f_kppx;
using schema::klpx;

namespace {

// The lines of a page: a list of names beside the fields of the one chosen, numbered by the page, new
// and delete allowed, no insert.
framework::DetailGrid& lines(framework::DataForm& f, const data::TableDef& table, const char* view,
                             const data::TextField& name, const char* caption, const data::TextField& ref,
                             const data::TextField& code, const char* tag, const std::function<QString()>& key)
{
    auto& d = f.addDetail<framework::DetailGrid>(f, table, QString::fromLatin1(view));
    d.columns = {ui::GridColumn::of(name).withCaption(QString::fromUtf8(caption))};
    d.stretchColumn = 0;
    d.gridRows = 5;
    d.allowinsert = false;
    d.automaticEnter = false;
    auto& c = d.controller();
    c.detail = code.name();
    c.link({ref.name()}, [key] { return std::vector<Value> {Value(key())}; });
    c.setkey = [key, ref](data::Record& r) { r.set(ref, key()); };
    c.sqlupdate = true;
    c.sqlupdatenewfields = true;
    c.detmainindex = QString::fromLatin1(tag);
    return d;
}

ui::ControlSpec phones(const data::TextField& field)
{
    return ui::memo(field, 2).configure([](ui::Control& c) {
        if (QWidget* w = c.widget())
            w->setMaximumHeight(w->fontMetrics().lineSpacing() * 2 + 16);
    });
}

} // namespace

OlderCustomerForm::OlderCustomerForm() : DataForm(QStringLiteral("kivklant"), klpx, klpx.code)
{
    buildForm();
}

OlderCustomerForm::~OlderCustomerForm() = default;

void OlderCustomerForm::buildForm()
{
    setCaption(QStringLiteral("Beheer klanten"));
    navIndex = klpx.opv.index;
    lookupForm = QStringLiteral("serklt");
    filterForm = QStringLiteral("FiltKlant");
    printForm = QStringLiteral("prtklt2");
    firstFieldFocus = QStringLiteral("kl_opv");
    const auto code = [this] { return text::trim(record()[klpx.kl_cod]); };
    addresses_ = &lines(*this, f_kapx, "vwkadres", f_kapx.ka_nam, "Leveringsadressen", f_kapx.ka_ref, f_kapx.ka_cod,
                        "adres", code);
    contacts_
        = &lines(*this, f_kppx, "vwkpersoon", f_kppx.kp_nam, "Kontakten", f_kppx.kp_ref, f_kppx.kp_cod, "klant", code);
    frame_ = &addDetail<framework::PageFrame>(*this, QStringLiteral("Data"));
    frame_->page(QStringLiteral("Levering")).lines(*addresses_);
    frame_->page(QStringLiteral("Kontakt")).lines(*contacts_);

    data::DataSession& s = dataSession();
    const auto list = [&s](ui::FieldRef f, const data::TableDef& t, ui::FieldRef shown, ui::FieldRef code) {
        return ui::combo(f, tableItems(s, t, shown, code, true)).allowEmpty();
    };
    Node general = Row {
        Form {
            {"Opvraag", ui::text(klpx.kl_opv).upper().onLeave([this] {
                 if (state() == ui::FormState::Edit && text::trim(record()[klpx.kl_nam]).isEmpty()) {
                     record().set(klpx.kl_nam, record()[klpx.kl_opv]);
                     refreshControls();
                 }
             })},
            {"Naam",
             Column {ui::text(klpx.kl_nam).upper().onLeave([this] { refreshControls(); }),
                     ui::text(klpx.kl_nam2).upper()}},
            {"Titel", list(klpx.kl_titel, schema::titels, schema::titels.ti_omn, schema::titels.ti_cod)},
            {"Adres", ui::text(klpx.kl_str).upper()},
            {"Postnr", controls::postalCode(klpx.kl_pnr, klpx.kl_wpl)},
            {"Land", list(klpx.kl_lnd, schema::ldpx, schema::ldpx.ld_oms, schema::ldpx.ld_cod).onLeave([this] {
                 if (state() != ui::FormState::Edit)
                     return;
                 data::Area& land = dataSession().select(schema::ldpx);
                 land.setOrder(schema::ldpx.ldcod);
                 if (land.seek(text::trim(record()[klpx.kl_lnd]), true))
                     record().set(klpx.kl_eeg, land.current()[schema::ldpx.ld_btw]);
                 refreshControls();
             })},
            {"Taal", framework::codeList(klpx.kl_t, session::lists().talen)},
            {"BTW Nr",
             Row {ui::text(klpx.kl_nbtw).upper().validate([this](const Value& v) {
                      return vatNumberValid(v.text()) ? Refusal() : Refusal::silent();
                  }),
                  ui::readOnlyText(klpx.kl_eeg)}},
        },
        Form {
            {"Telefoon", phones(klpx.kl_tel)},
            {"Fax", phones(klpx.kl_fax)},
            {"GSM", ui::text(klpx.kl_gsm)},
            {"E-Mail", ui::text(klpx.kl_email)},
            {"Muntcode",
             ui::combo(klpx.kl_mnt, tableItems(s, schema::mntpx, schema::mntpx.mt_munt, schema::mntpx.mt_cod, false))},
            {"Banknummer", ui::text(klpx.kl_bank)},
            {"Creatie", ui::date(klpx.kl_datc).readOnly()},
            {"Wijziging", ui::date(klpx.kl_datw).readOnly()},
            {"Verkoop", ui::date(klpx.kl_datv).readOnly()},
            {"Soort", framework::codeList(klpx.kl_srt, session::lists().soort)},
        },
    };
    Node commercial = Column {
        Group {"Korting",
               Form {{"% korting voor kontant",
                      ui::spinner(klpx.kl_kkon, Decimal(0), *Decimal::parse(std::string_view("99.99")))},
                     {"% documentkorting",
                      ui::spinner(klpx.kl_kort, Decimal(0), *Decimal::parse(std::string_view("99.99")))}}},
        Group {"Vertegenwoordiger",
               Form {{"Agent", list(klpx.kl_agt, schema::agpx, schema::agpx.ag_naam, schema::agpx.ag_cod)},
                     {"Kommissie",
                      ui::spinner(klpx.kl_kom, Decimal(0), Decimal(100), *Decimal::parse(std::string_view("0.50")))}}},
        Group {"Voorwaarden",
               Form {{"Levering", list(klpx.kl_lvw, schema::lwpx, schema::lwpx.lw_oms, schema::lwpx.lw_cod)},
                     {"Betaling", list(klpx.kl_bvw, schema::bwpx, schema::bwpx.bw_oms, schema::bwpx.bw_cod)}}},
        Form {
            {"", ui::check(klpx.kl_form, QStringLiteral("Afdrukken formule 'Voor waar en echt ...'  "))},
            {"Prijzen", framework::codeList(klpx.kl_prijsgroep, session::lists().tpgk)},
            {"Type", list(klpx.kl_typ, schema::ktpx, schema::ktpx.kt_oms, schema::ktpx.kt_cod)},
            {"Oud klantnr",
             key(klpx.kl_oudnr, klpx.klcode).lookup(QStringLiteral("serklt")).with([](framework::KeyInput& k) {
                 k.zeroFill = 6;
             })},
        },
        Stretch(),
    };
    Node invoicing = Column {
        Form {
            {"Copies faktuur", ui::spinner(klpx.kl_cop, Decimal(1), Decimal(100))},
            {"Verzendnotas", framework::codeList(klpx.kl_fak, session::lists().fak)},
            {"Fakturatie", framework::codeList(klpx.kl_vznfak, session::lists().vznfak)},
            {"Prijzen", framework::codeList(klpx.kl_vznpr, session::lists().vznpr)},
            {"Tarief regiewerk", ui::number(klpx.kl_regie)},
            {"km afstand heen", ui::number(klpx.kl_km)},
        },
        Stretch(),
    };
    Node delivery = addresses_->layout(Form {
        {"Naam", ui::text(f_kapx.ka_nam).onLeave([this] { addresses_->grid()->refreshGrid(); })},
        {"Straat", ui::text(f_kapx.ka_str)},
        {"Gemeente", controls::postalCode(f_kapx.ka_pnr, f_kapx.ka_gem)},
        {"Opmerking", ui::text(f_kapx.ka_opm)},
    });
    Node contact = contacts_->layout(Form {
        {"Naam", ui::text(f_kppx.kp_nam).onLeave([this] { contacts_->grid()->refreshGrid(); })},
        {"Straat", ui::text(f_kppx.kp_str)},
        {"Gemeente", controls::postalCode(f_kppx.kp_pnr, f_kppx.kp_gem)},
        {"Opmerking", ui::text(f_kppx.kp_opm)},
        {"Telefoon", ui::text(f_kppx.kp_tel)},
        {"Funktie", ui::text(f_kppx.kp_funktie)},
        {"Titel", list(f_kppx.kp_titel, schema::titels, schema::titels.ti_omn, schema::titels.ti_cod)},
        {"Fax", ui::text(f_kppx.kp_fax)},
        {"GSM", ui::text(f_kppx.kp_gsm)},
    });
    Pages pages(
        {Page("&Gegevens", general, QStringLiteral("Gegevens")), Page("&Data", commercial, QStringLiteral("Data1")),
         Page("&Fakturatie", invoicing, QStringLiteral("Fakturatie")),
         Page("&Levering", delivery, QStringLiteral("Levering")), Page("&Kontakt", contact, QStringLiteral("Kontakt")),
         Page("&Nota", ui::memo(klpx.kl_nota, 12), QStringLiteral("Nota"))},
        QStringLiteral("Data"));
    Row header {
        ui::label(QStringLiteral("KlantNummer")),
        key(klpx.kl_cod).series(QStringLiteral("KLT")).zeroFill(6).lookup(QStringLiteral("serklt")),
        ui::readOnlyText(klpx.kl_nam).name(QStringLiteral("Klantnaam")),
    };
    if (session::msys()[session::ms.ms_bellen])
        header.children.push_back(Widget([this](QWidget* parent) {
            // A plain button outside the form's focus order: it reacts to the mouse only.
            auto* b = new QPushButton(QStringLiteral("Bellen"), parent);
            b->setObjectName(QStringLiteral("cmdBellen"));
            b->setFocusPolicy(Qt::ClickFocus);
            QObject::connect(b, &QPushButton::clicked, b, [this] { dial(); });
            return b;
        }));
    header.children.push_back(Stretch());
    build(Column {header, pages});
    keyInput()->filterForm = QStringLiteral("filtklant");
    // The lists ask no more room than a few rows; the buttons say what they do.
    for (auto [d, what] : {std::pair {addresses_, "leveringsadres"}, std::pair {contacts_, "kontaktadres"}}) {
        if (ui::Grid* g = d->grid())
            g->setMaximumHeight(g->minimumSizeHint().height() * 2);
        if (QPushButton* b = d->newButton())
            b->setToolTip(QStringLiteral("Nieuw %1 toevoegen (CTRL - PgUp)").arg(QLatin1String(what)));
        if (QPushButton* b = d->deleteButton())
            b->setToolTip(QStringLiteral("Schrap dit %1 (CTRL - DEL)").arg(QLatin1String(what)));
    }

    // The customer's documents, only while browsing.
    framework::ActionMenu& menu = actions();
    auto notBrowsing = [this] { return state() != ui::FormState::Browse; };
    auto withCode = [this] { return std::vector<Value> {Value(text::trim(record()[klpx.kl_cod]))}; };
    auto withName = [this](bool invoice) {
        return [this, invoice] {
            std::vector<Value> args {Value(text::trim(record()[klpx.kl_cod])),
                                     Value(text::trim(record()[klpx.kl_nam]))};
            if (invoice)
                args.emplace_back(true);
            return args;
        };
    };
    menu.addSeparator(notBrowsing);
    menu.addForm(QStringLiteral("Orders"), QStringLiteral("DocOrd"), withCode, notBrowsing);
    menu.addForm(QStringLiteral("LevBons"), QStringLiteral("DocLvb"), withCode, notBrowsing);
    menu.addForm(QStringLiteral("facturen"), QStringLiteral("DocFact"), withCode, notBrowsing);
    menu.addSeparator(notBrowsing);
    menu.addForm(QStringLiteral("Order -> Levbon "), QStringLiteral("OrdVzn"), withName(false), notBrowsing);
    menu.addForm(QStringLiteral("Order -> Factuur"), QStringLiteral("OrdVzn"), withName(true), notBrowsing);
    menu.addForm(QStringLiteral("lijst open vzn"), QStringLiteral("prtopvzn"), withCode, notBrowsing);
    menu.addSeparator(notBrowsing);
    menu.addForm(QStringLiteral("Aanpassen Nummers"), QStringLiteral("UpdKlt"), {}, notBrowsing);
    if (session::msys()[session::ms.ms_zelfdeprijs]) {
        menu.addForm(QStringLiteral("Aanp. Klantprijzen"), QStringLiteral("UpdKlPrz"), withCode, notBrowsing);
        menu.addForm(QStringLiteral("Toon Klantprijzen"), QStringLiteral("KlPrz"), withCode, notBrowsing);
    }
}

bool OlderCustomerForm::init()
{
    dialler_.zone = session::msys()[session::ms.ms_zone];
    dialler_.outsideLine = session::msys()[session::ms.ms_buiten];
    const int port = static_cast<int>(session::msys()[session::ms.ms_comm].toInt());
    if (dialler_.portName.isEmpty() && port > 0)
        dialler_.portName = serialPortName(port);
    return DataForm::init();
}

void OlderCustomerForm::initValues()
{
    const QDate today = clock::today();
    data::Record& r = record();
    r.set(klpx.kl_datc, today);
    r.set(klpx.kl_datw, today);
    r.set(klpx.kl_mnt, session::msys()[session::ms.ms_munt]);
    r.set(klpx.kl_lnd, QStringLiteral("000020"));
    r.set(klpx.kl_t, QStringLiteral("N"));
    r.set(klpx.kl_prijsgroep, session::msys()[session::ms.ms_klprgroep]);
    r.set(klpx.kl_cop, session::msys()[session::ms.ms_klcop]);
    r.set(klpx.kl_srt, QStringLiteral("B"));
}

void OlderCustomerForm::afterEdit()
{
    record().set(klpx.kl_datw, clock::today());
    refreshControls();
}

bool OlderCustomerForm::vatNumberValid(const QString& number)
{
    if (searching())
        return true;
    routines::CustomerChecks checks;
    checks.language = session::app().language;
    checks.notice = [](const QString& text, int seconds) { ui::notice(text, seconds * 1000); };
    return routines::ControleBTW(record()[klpx.kl_eeg], number, {}, false, checks);
}

void OlderCustomerForm::dial()
{
    try {
        dialler_.press(record()[klpx.kl_tel]);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
    }
    if (auto* b = findChild<QPushButton*>(QStringLiteral("cmdBellen")))
        b->setText(dialler_.caption());
}

// ---------------------------------------------------------------- the older lookup

namespace {

controls::LookupDef olderLookupDef()
{
    controls::LookupDef d;
    d.name = QStringLiteral("kivzoekklant");
    d.caption = QStringLiteral("Opzoeken klanten");
    d.table = QStringLiteral("klpx");
    d.returnKey = QStringLiteral("kl_cod");
    d.regfrm = QStringLiteral("SRKLT");
    const auto column = [](const char* field, const char* order, const char* caption) {
        controls::LookupColumn c;
        c.field = QString::fromLatin1(field);
        c.order = QString::fromLatin1(order);
        c.caption = QString::fromLatin1(caption);
        return c;
    };
    controls::LookupColumn number = column("kl_cod", "klcode", "Nummer");
    number.nullLeadPos = 6;
    d.columns = {column("kl_opv", "opv", "Naam"),  number,
                 column("kl_tel", "", "Telefoon"), column("kl_str", "", "Straat"),
                 column("kl_wpl", "", "Gemeente"), column("kl_nbtw", "btw", "BTW-Nummer")};
    return d;
}

} // namespace

OlderCustomerLookup::OlderCustomerLookup() : LookupForm(olderLookupDef()) { }

} // namespace orv::masterdata::customers
