/*
 * Builds the system settings form: tabs of controls bound to two stores, msys() and sysvar().
 * Small helpers decide per field whether it can be changed or is only shown, and where its choices
 * come from. The constructor lays out the controls, init checks the right to open the form and
 * fills the town list before the values are shown, and accept stores first msys() and then
 * sysvar(). Some fields follow another one: the town follows the postal code, and the name of a
 * currency follows its code. Those handlers read the setting and not the control, so they count on
 * the control having written its value before they run.
 */
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"
#include "shell/admin/rights.h"
#include "shell/admin/settingcontrols.h"
#include "shell/admin/settingsforms.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace orv::shell::admin {

using namespace ui::layout;
using session::ms;
using session::msys;
using session::sv;
using session::sysvar;

namespace {

// Controls that show the value but cannot be changed on this form, and controls that can.
ui::ControlSpec shown(ui::ControlSpec s)
{
    return s.readOnly();
}
ui::ControlSpec free(ui::ControlSpec s)
{
    // Lifts the control's own limits on when it can be edited, so it takes input in whatever state
    // the form is.
    return s.editWhen(ui::EditWhen::Always);
}

// The caption is read as UTF-8 because some captions hold accented letters, as in "één"; read as
// Latin-1 these would show as two wrong characters each.
ui::ControlSpec msCheck(session::Setting<bool> s, const char* caption, bool editable)
{
    auto spec = settingCheck(msys(), s, QString::fromUtf8(caption));
    return editable ? free(spec) : shown(spec);
}

// Read-only in each use: the firm's name, street, numbers and banks, and the two DB codes, can be
// read on this form but not typed over. A field that must become editable needs free around a
// settingText of its own instead of this helper.
ui::ControlSpec msText(session::Setting<QString> s, int width)
{
    return shown(settingText(msys(), s, width).upper());
}

// From 0 to 99 in steps of 0.5 with two decimals, so one step up from 21 gives 21.5. The nine VAT
// rates and the commission percentage share this range; a change here touches all ten fields.
const SpinRange kRate = SpinRange::of("0", "99", "0.5", 2);
// Numbers of decimals, from 0 to 9, for the six read-only rounding fields.
const SpinRange kDecimals = SpinRange::of("0", "9");

// A ledger account is a code of 6 characters looked up in table rkpx, with the description from
// the same row and form serimp to search in. The setting keeps the code alone. The source holds a
// pointer to the table's schema object, which therefore has to outlive the form.
ui::ControlSpec account(session::Setting<QString> s)
{
    CodeBox::Source src;
    src.table = &schema::rkpx;
    src.codeField = schema::rkpx.rk_cod.index;
    src.descriptionField = schema::rkpx.rk_oms.index;
    src.lookupForm = QStringLiteral("serimp");
    return free(settingCode(msys(), s, 6, src));
}

std::vector<ui::ComboBox::Item> vatChoices()
{
    // Two columns: the code and its rate or regime.
    auto items = listChoices(QStringLiteral("tbtw"));
    // Only the text shown changes, the code to store stays as it is: code 1 with text "21 " is
    // shown as "1   21" and still stores 1. Trimming takes off the padding around the text, so
    // that just the three blanks separate the two columns.
    for (auto& i : items)
        i.text = i.code.text() + QStringLiteral("   ") + i.text.trimmed();
    return items;
}

// The name a currency list shows for a currency code.
QString currencyName(const QString& code)
{
    // An empty code, no open database and a code that is not in the table all give an empty name.
    // The callers store that result as it is, so a name that belongs to an earlier code does not
    // stay behind.
    const QString c = text::trim(code);
    if (c.isEmpty() || !session::app().hasDatabase())
        return {};
    // A session of its own for one lookup, gone when the function returns; the caller has no
    // position in the table to restore.
    data::DataSession s(session::app().databasePtr());
    auto& a = s.select(schema::mntpx);
    a.setOrder(schema::mntpx.mntcod);
    // The seek is exact, so the code is first padded to the width of the field: a code of two
    // characters in a field of three gets one blank.
    return a.seek(text::padRight(c, schema::mntpx.mt_cod.def().width), true) ? text::trimRight(a[schema::mntpx.mt_munt])
                                                                             : QString();
}

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    // Changes a copy of the label's own font, so family and size stay those of the form and only
    // the weight differs. The parent owns the label.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Only builds and binds the controls. The list of towns is still empty when the constructor ends;
// init fills it, after the right to open the form has been checked.
SystemSettingsForm::SystemSettingsForm() : Dialog(QStringLiteral("systeem"))
{
    setCaption(QStringLiteral("Systeeminstellingen"));
    using schema::agpx;
    using schema::arttype;
    using schema::bwpx;
    using schema::f_artpg;
    using schema::f_grpx;
    using schema::ktpx;
    using schema::mntpx;

    // No description field here, unlike the accounts: one postal code can have several towns, so
    // the town is a choice in the list next to it and not a text that follows from the code.
    CodeBox::Source postal;
    postal.table = &schema::popx;
    postal.codeField = schema::popx.po_num.index;
    postal.lookupForm = QStringLiteral("serpnr");

    // Each row is bound to one element of the setting ms_btw, numbered from 1 to 9. The number in
    // the caption and the index must stay the same, as the caption is all the user has to tell
    // which rate is being changed.
    auto rates = Form {
        {"tarief code 1 ", free(settingSpin(msys(), ms.ms_btw(1), kRate))},
        {"tarief code 2", free(settingSpin(msys(), ms.ms_btw(2), kRate))},
        {"tarief code 3", free(settingSpin(msys(), ms.ms_btw(3), kRate))},
        {"tarief code 4", free(settingSpin(msys(), ms.ms_btw(4), kRate))},
        {"tarief code 5", free(settingSpin(msys(), ms.ms_btw(5), kRate))},
        {"tarief code 6", free(settingSpin(msys(), ms.ms_btw(6), kRate))},
        {"tarief code 7", free(settingSpin(msys(), ms.ms_btw(7), kRate))},
        {"tarief code 8", free(settingSpin(msys(), ms.ms_btw(8), kRate))},
        {"tarief code 9", free(settingSpin(msys(), ms.ms_btw(9), kRate))},
    };

    // Each page has a caption, its contents and a short name in small letters. Whether a field can
    // be changed is decided on the spot, by free or shown around the control or by the last
    // argument of msCheck, so a new field needs one of these choices. Fields of msys() and
    // sysvar() can stand side by side on one page, as on the page of defaults; a control shows no
    // difference, but accept stores the two separately.
    build(Column {
        Pages {
            Page {QStringLiteral("&BTW %"),
                  Column {Widget([](QWidget* p) { return heading(p, QStringLiteral("BTW codes")); }), rates},
                  QStringLiteral("btw")},
            Page {QStringLiteral("&Kostprijzen"),
                  Group {QStringLiteral("Instellingen berekenen kostprijzen"),
                         Form {
                             {"Netto uurkost", free(settingNumber(msys(), ms.ms_uurkost, 9, 2))},
                             {"% vaste kost",
                              free(settingSpin(msys(), ms.ms_vastekost, SpinRange::of("0", "100", "1", 2)))},
                             {"Kilometerkost", free(settingNumber(msys(), ms.ms_kmkost, 7, 2))},
                         }},
                  QStringLiteral("kostprijzen")},
            Page {
                QStringLiteral("&Instellingen"),
                Row {
                    Column {
                        msCheck(ms.ms_bevcre, "Bevestiging creatie    ", true),
                        msCheck(ms.ms_printinfo, "Printerinfo vragen    ", false),
                        msCheck(ms.ms_prysinst, "Prijskategories    ", false),
                        msCheck(ms.ms_browse, "Automatische browsing   ", false),
                        msCheck(ms.ms_kommissie, "Werken met kommissie  ", false),
                        msCheck(ms.ms_conversie, "Verrekenfactor Akp gebruiken  ", false),
                        msCheck(ms.ms_bereksam, "Akp samengest. artikels berekenen", false),
                        msCheck(ms.ms_geenakp, "AKP niet tonen bij consult. prijzen", true),
                        msCheck(ms.ms_nwoms, "Omschrijving document niet wijzigen", true),
                    },
                    Column {
                        Group {QStringLiteral("Afrondingen standaardmunt"),
                               Form {
                                   {"Decimalen detailniveau", shown(settingSpin(msys(), ms.ms_prtdec, kDecimals))},
                                   {"Decimalen hoofdniveau", shown(settingSpin(msys(), ms.ms_prtdechoofd, kDecimals))},
                                   {"Decimalen totaalbedrag", shown(settingSpin(msys(), ms.ms_prtdectot, kDecimals))},
                               }},
                        Group {QStringLiteral("Afrondingen tweede munt"),
                               Form {
                                   {"Decimalen detailniveau", shown(settingSpin(msys(), ms.ms_prtdec2, kDecimals))},
                                   {"Decimalen hoofdniveau", shown(settingSpin(msys(), ms.ms_prtdechoofd2, kDecimals))},
                                   {"Decimalen totaalbedrag", shown(settingSpin(msys(), ms.ms_prtdectot2, kDecimals))},
                               }},
                    },
                },
                QStringLiteral("instellingen")},
            Page {QStringLiteral("&Fakturatie gegevens"),
                  Column {
                      msCheck(ms.ms_vastimp, "Werken met vast imputatienr", false),
                      msCheck(ms.ms_btwber, "BTW op bedrag- korting kontant", false),
                      msCheck(ms.ms_korkont, "Korting kontante betaling", false),
                      Form {{"Kommissie %", free(settingSpin(msys(), ms.ms_kom, kRate))}},
                      msCheck(ms.ms_rub, "Rubrieken gebruiken in fakt/Vzn", false),
                      msCheck(ms.ms_intra, "Werken met intrastat", false),
                      msCheck(ms.ms_euro, "Euro is de standaardmunt", true),
                      msCheck(ms.ms_fk2munt, "Opmaak factuur ook in 2de munt", false),
                  },
                  QStringLiteral("fakturatie")},
            Page {QStringLiteral("&Firrma gegevens"),
                  Group {QStringLiteral("Firmagegevens"),
                         Form {
                             {"Naam", msText(ms.ms_fnaam, 30)},
                             {"Straat", msText(ms.ms_fstraat, 30)},
                             {"Gemeente",
                              Row {free(settingCode(msys(), ms.ms_fpnr, 5, postal).onChange([this] {
                                       // Runs when the code changes, to refill the list of towns
                                       // on the same row. That list is made without items, and
                                       // town_ points to it so that the handler can reach it.
                                       postalCodeChanged();
                                   })),
                                   free(settingCombo(msys(), ms.ms_fwpl, {}).into(&town_))}},
                             {"BTW-nr", msText(ms.ms_fbtw, 15)},
                             {"HR Nr", msText(ms.ms_fhr, 15)},
                             {"Telefoon", msText(ms.ms_ftel1, 15)},
                             {"Tel 2", msText(ms.ms_ftel2, 15)},
                             {"Fax", msText(ms.ms_ffax, 15)},
                             {"GSM", msText(ms.ms_fgsm, 15)},
                             {"Bank", msText(ms.ms_fbank1, 15)},
                             {"Bank 2", msText(ms.ms_fbank2, 15)},
                         }},
                  QStringLiteral("firma")},
            Page {QStringLiteral("Reknrs bh"),
                  Group {QStringLiteral("Algemene rekeningen"),
                         Form {
                             {"DB VKF", msText(ms.ms_dbvkf, 3)},
                             {"DB VKN", msText(ms.ms_dbvkn, 3)},
                             {"Klanten", account(ms.ms_impklt)},
                             {"Leveranciers", account(ms.ms_implev)},
                             {"BTW op VKF", account(ms.ms_impvkf)},
                             {"BTW op VKN", account(ms.ms_impvkn)},
                             {"Leeggoed", account(ms.ms_lgimp)},
                             {"Verkopen", account(ms.ms_imp)},
                             {"Korting", account(ms.ms_impkort)},
                             {"Portkosten", account(ms.ms_impport)},
                         }},
                  QStringLiteral("rekeningen")},
            Page {
                QStringLiteral("&Geavanceerd"),
                Column {
                    msCheck(ms.ms_aant, "Verrekenen hoeveelheden in prijs", false),
                    msCheck(ms.ms_afdcrea, "Documenten afdrukken na creatie", false),
                    msCheck(ms.ms_hoev, "Werken met gewichten & aantallen", false),
                    Form {{"Eerste week vh jaar begin op ", free(settingDate(msys(), ms.ms_eersteweek))}},
                    msCheck(ms.ms_zelfdeprijs, "Prijs van laatste verkoop voorstellen", false),
                    msCheck(ms.ms_eendos, "Dossier max één maal openen per PC ", false),
                    msCheck(ms.ms_leeggoed, "Werken met leeggoed", false),
                    msCheck(ms.ms_samart, "Werken met samengesteld artikels", false),
                    Group {
                        QStringLiteral("Urenterminal"),
                        Form {
                            {"Poort (0 = geen)", free(settingSpin(msys(), ms.ms_commbatch, SpinRange::of("0", "99")))},
                            {"Max. open projecten", free(settingSpin(msys(), ms.ms_maxpj, SpinRange::of("1", "30")))},
                            {"Soort werk",
                             free(settingCombo(msys(), ms.ms_werk,
                                               tableChoices(schema::f_werk, schema::f_werk.wt_cod.index,
                                                            schema::f_werk.wt_oms.index, false, false, true)))},
                            {"", msCheck(ms.ms_commlog, "Communicatie loggen (commlog.txt)", true)},
                        }},
                },
                QStringLiteral("geavanceerd")},
            Page {QStringLiteral("&Standaard "),
                  Row {
                      Column {
                          Group {QStringLiteral("Algemeen"),
                                 Form {
                                     {"BTW-tarief", free(settingCombo(msys(), ms.ms_btwcode, vatChoices()))},
                                     {"Standaardmunt",
                                      free(settingCombo(msys(), ms.ms_munt,
                                                        tableChoices(mntpx, mntpx.mt_cod.index, mntpx.mt_munt.index,
                                                                     false, false, true))
                                               .onChange([] {
                                                   // The name is stored beside the code and has to
                                                   // change with it. The code is already in ms_munt at
                                                   // this point, so it is looked up from there and the
                                                   // name found goes to ms_muntafk.
                                                   msys().set(ms.ms_muntafk, currencyName(msys()[ms.ms_munt]));
                                               }))},
                                     {"Tweede munt",
                                      free(settingCombo(msys(), ms.ms_munt2,
                                                        tableChoices(mntpx, mntpx.mt_cod.index, mntpx.mt_munt.index,
                                                                     false, false, true))
                                               .onChange([] {
                                                   // The same for the second currency. When ms_munt2 is
                                                   // empty, ms_muntafk2 becomes empty as well.
                                                   msys().set(ms.ms_muntafk2, currencyName(msys()[ms.ms_munt2]));
                                               }))},
                                     {"BTW-tarief portkosten", free(settingCombo(sysvar(), sv.btwport, vatChoices()))},
                                 }},
                          Group {QStringLiteral("Facturen"),
                                 Form {{"Copies facturen",
                                        shown(settingSpin(msys(), ms.ms_klcop, SpinRange::of("1", "100")))}}},
                      },
                      Column {
                          Group {QStringLiteral("Artikels"),
                                 Form {
                                     {"Groepscode art.",
                                      shown(settingCombo(
                                          msys(), ms.ms_stgr,
                                          tableChoices(f_grpx, f_grpx.gr_cod.index, f_grpx.gr_oms.index, true, true)))},
                                     {"Prijsgroep artikel",
                                      free(settingCombo(
                                          msys(), ms.ms_artprgroep,
                                          tableChoices(f_artpg, f_artpg.ap_cod.index, f_artpg.ap_oms.index)))},
                                 }},
                          Group {
                              QStringLiteral("Klanten"),
                              Form {
                                  {"Prijsgroep klant",
                                   free(settingCombo(msys(), ms.ms_klprgroep, listChoices(QStringLiteral("tpgk"))))},
                                  {"Soort klant",
                                   free(settingCombo(sysvar(), sv.srtklt, listChoices(QStringLiteral("soort"), true)))},
                                  {"Type klant",
                                   free(settingCombo(
                                       sysvar(), sv.typklt,
                                       tableChoices(ktpx, ktpx.kt_cod.index, ktpx.kt_oms.index, false, false, true)))},
                                  {"Betalingsvw",
                                   free(settingCombo(
                                       sysvar(), sv.bvwklt,
                                       tableChoices(bwpx, bwpx.bw_cod.index, bwpx.bw_oms.index, true, true, true)))},
                                  {"Agent",
                                   free(settingCombo(
                                       sysvar(), sv.klant_agent,
                                       tableChoices(agpx, agpx.ag_cod.index, agpx.ag_naam.index, false, true, true)))},
                              }},
                      },
                  },
                  QStringLiteral("standaard")},
            Page {QStringLiteral("&Keyboards"),
                  Column {
                      Widget([](QWidget* p) {
                          // The settings on this page and on the Sms page are bound to sysvar()
                          // and not to msys(), so they are saved in the second step of accept.
                          return heading(p, QStringLiteral("Voorstellen bij creatie eindfabricaat"));
                      }),
                      Form {
                          {"", Widget([](QWidget* p) { return new QLabel(QStringLiteral("Facturatietype"), p); })},
                          {"Opstartkosten",
                           free(settingCombo(sysvar(), sv.artypeopstart,
                                             tableChoices(arttype, arttype.at_code.index, arttype.at_oms.index)))},
                          {"Toolingskosten",
                           free(settingCombo(sysvar(), sv.artypetool,
                                             tableChoices(arttype, arttype.at_code.index, arttype.at_oms.index)))},
                          {"Produktkosten",
                           free(settingCombo(sysvar(), sv.artypeprod,
                                             tableChoices(arttype, arttype.at_code.index, arttype.at_oms.index)))},
                          {"Intrastat eindfabrikaten", free(settingText(sysvar(), sv.intraeindfab, 30))},
                      },
                  },
                  QStringLiteral("keyboards")},
            Page {QStringLiteral("S&ms"),
                  Form {
                      {"Sms-uit directory", free(settingText(sysvar(), sv.sms_uit, 60))},
                      {"Sms-in directory", free(settingText(sysvar(), sv.sms_in, 60))},
                      {"Verzender", free(settingText(sysvar(), sv.sms_sender, 20))},
                      {"Interval status (ms)", free(settingNumber(sysvar(), sv.sms_interval, 8, 0))},
                  },
                  QStringLiteral("sms")},
        },
        okCancel(false),
    });
    // Wide enough that every tab shows its caption.
    if (auto* pages = findChild<QTabWidget*>())
        pages->setMinimumWidth(pages->tabBar()->sizeHint().width() + 8);
}

// A user without the right to this form gets false before a town is looked up or a control is
// filled.
bool SystemSettingsForm::init()
{
    if (!mayOpen(name()))
        return false;
    // Has to come before refreshControls, so that the town list has its items when the controls
    // show their values. It can also change the town in memory, when the stored town does not
    // belong to the stored postal code, and the refresh then shows the new one.
    postalCodeChanged();
    refreshControls();
    return true;
}

// Three outcomes. With GENT as the only town of the code and GENT stored, nothing changes. With
// AALST stored, AALST is not in the list and the first town, GENT, takes its place. With an empty
// or unknown code there are no towns, and the stored AALST stays as the only item.
void SystemSettingsForm::postalCodeChanged()
{
    // town_ is set when the layout is built; until then there is no list to fill.
    if (!town_)
        return;
    // The towns of the postal code; the town stays when it is one of them.
    const QString code = text::trim(msys()[ms.ms_fpnr]);
    std::vector<ui::ComboBox::Item> towns;
    if (!code.isEmpty() && session::app().hasDatabase()) {
        data::DataSession s(session::app().databasePtr());
        auto& a = s.select(schema::popx);
        a.setOrder(schema::popx.pocod);
        // The index keeps the rows of one postal code together, so the walk starts at the first
        // and stops at another code or at the end of the table. The seek needs the padded code,
        // while the comparison is made on trimmed text on both sides.
        for (bool f = a.seek(text::padRight(code, schema::popx.po_num.def().width), true);
             f && !a.eof() && text::trim(a.current()[schema::popx.po_num]) == code; a.skip()) {
            const QString town = text::trimRight(a.current()[schema::popx.po_nam]);
            // The name is both the text and the value, because the setting holds the town by name.
            towns.push_back({town, Value(town)});
        }
    }
    // Trimmed on the right like the towns in the list, or a padded value would never equal one of
    // them.
    const QString current = text::trimRight(msys()[ms.ms_fwpl]);
    const bool known = std::any_of(towns.begin(), towns.end(), [&](const auto& t) { return t.text == current; });
    // Keeps a stored town visible when the code gives no towns. The item equals the current value,
    // so the test below does not write the setting.
    if (!known && !current.isEmpty() && towns.empty())
        towns.push_back({current, Value(current)});
    town_->setItems(towns);
    if (!known && !towns.empty() && towns.front().text != current)
        msys().set(ms.ms_fwpl, towns.front().text);
    // Last, when both the items and the setting are final, so that the list selects the town that
    // is now stored.
    town_->load();
}

// The form closes only when both stores have succeeded. An Error from either is shown and leaves
// the form open with the values as they are, so the user can correct them and press OK again.
void SystemSettingsForm::accept()
{
    try {
        // Gets ui::ask so that it can put its questions to the user. When it returns false,
        // nothing of sysvar() is saved and the form stays open without a further message from
        // here.
        if (!session::storeSystemSettings(ui::ask))
            return;
        // Comes second, so it is reached only after the system settings went through. When this
        // save fails they have already been handled, and a new OK goes through both steps again.
        sysvar().save();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return;
    }
    requestClose();
}

} // namespace orv::shell::admin
