/*
 * Lays out one worker's record as a key line above three pages, with the controls bound to the
 * fields of that record. The constructor first makes the content of each page and then hands the
 * whole to build(). The badge is brought to its stored form at two moments, when its box changes
 * and again in controleData(), which refuses a badge that another worker holds.
 */
#include "hours/personnelform.h"

#include "controls/postcode.h"
#include "framework/codecombo.h"
#include "framework/keyinput.h"
#include "hours/personnel.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "schema/projects.h"
#include "session/codelists.h"

namespace orv::hours {

using namespace ui::layout;
using schema::f_pnpx;

PersonnelForm::PersonnelForm() : DataForm(QStringLiteral("personeel"), f_pnpx, f_pnpx.code)
{
    setCaption(QStringLiteral("Personeelsleden"));
    lookupForm = QStringLiteral("opzpn");

    // Leaving the name refreshes the controls, because the key line shows the same field a second
    // time, read-only.
    Node gegevens = Row {
        Form {
            {"Naam", ui::text(f_pnpx.pn_naam).upper().onLeave([this] { refreshControls(); })},
            {"Woonplaats", ui::text(f_pnpx.pn_adres)},
            {"Gemeente", controls::postalCode(f_pnpx.pn_pnr, f_pnpx.pn_wpl)},
            {"Telefoon", ui::text(f_pnpx.pn_tel)},
            {"Geboorteplaats", ui::text(f_pnpx.pn_geboor)},
            {"geboortedatum", ui::date(f_pnpx.pn_gebdat)},
            {"Nationaliteit", ui::text(f_pnpx.pn_national)},
        },
        Form {
            {"In dienst", ui::date(f_pnpx.pn_indienst)},
            {"Uit dienst", ui::date(f_pnpx.pn_uitdienst)},
            {"Badge Nr", ui::text(f_pnpx.pn_batch).upper().onChange([this] {
                 // The record is rewritten only when padding changes the text: 42 becomes 000042,
                 // and a second pass finds nothing left to change. A blank badge stays as typed.
                 // The box is loaded afterwards because record().set() went past it.
                 const QString typed = record()[f_pnpx.pn_batch];
                 if (!text::trim(typed).isEmpty() && padBadge(typed) != typed) {
                     record().set(f_pnpx.pn_batch, padBadge(typed));
                     if (ui::Control* box = control(f_pnpx.pn_batch.name()))
                         box->load();
                 }
             })},
            {"beginuur",
             Row {ui::timeBox(f_pnpx.pn_begin1), ui::label(QStringLiteral("tot")), ui::timeBox(f_pnpx.pn_begin2),
                  Stretch()}},
        },
    };
    // The code lists are taken from session::lists() while the form is being constructed, so they
    // must be available by then.
    Node andere = Row {
        Form {
            {"", ui::check(f_pnpx.pn_echtgen, QStringLiteral("Echtgenote ten laste"))},
            {"Kinderen ten laste", Row {ui::spinner(f_pnpx.pn_kind, Decimal(0), Decimal(99)), Stretch()}},
            {"Nr Kinderfonds", ui::text(f_pnpx.pn_kindf)},
            {"Burgelijke stand", framework::codeList(f_pnpx.pn_burg, session::lists().burg)},
            {"Geslacht", framework::codeList(f_pnpx.pn_gesl, session::lists().geslacht)},
        },
        Form {
            {"Nr identiteitskaart", ui::text(f_pnpx.pn_iden)},
            {"Nr rijksreg.", ui::text(f_pnpx.pn_rijks)},
            {"Naam echtgenoot(e)", ui::text(f_pnpx.pn_nechtg)},
            {"Verwittig", ui::text(f_pnpx.pn_verwittig)},
            {"Nr pensioen rek.", ui::text(f_pnpx.pn_pensioen)},
            {"Nr bankrekening", ui::text(f_pnpx.pn_bank)},
        },
    };
    // The hour kinds, unlike the code lists, come through a function that reads the table for the
    // rows. The empty choice lets a worker go without one.
    Node financieel = Row {
        Form {
            {"Uurloon", ui::number(f_pnpx.pn_uurloon)},
            {"Maandwedde", ui::number(f_pnpx.pn_maandloon)},
            {"Tarief", ui::number(f_pnpx.pn_tarief)},
            {"Kostprijs / Uur", ui::number(f_pnpx.pn_uurkost)},
        },
        Form {
            {"Funktieoms.", ui::text(f_pnpx.pn_funktie)},
            {"Uursoort",
             ui::combo(f_pnpx.pn_uursoort, ui::RowSource::array([this] { return hourKindItems(dataSession()); }))
                 .allowEmpty()},
            {"", ui::check(f_pnpx.pn_heenterug, QStringLiteral("Vergoeding heen/terug"))},
            {"Beroepskwalif.", framework::codeList(f_pnpx.pn_kwalif, session::lists().uursrt)},
        },
    };

    // The name naamkop tells the second control on pn_naam apart from the editable one on the
    // first page.
    build(Column {
        Form {{"Code personeelslid",
               Row {key(f_pnpx.pn_code).lookup(QStringLiteral("opzpn")).upper(),
                    ui::readOnlyText(f_pnpx.pn_naam).name(QStringLiteral("naamkop"))}}},
        Pages {
            Page {QStringLiteral("&Gegevens"), Column {gegevens, Stretch()}, QStringLiteral("gegevens")},
            Page {QStringLiteral("&Andere"), Column {andere, Stretch()}, QStringLiteral("andere")},
            Page {QStringLiteral("&Financieel"), Column {financieel, Stretch()}, QStringLiteral("financieel")},
        },
    });
}

void PersonnelForm::initValues()
{
    record().set(f_pnpx.pn_indienst, clock::today());
    // These three literals are codes for fields that the form edits through the lists burg,
    // geslacht and uursrt; if a code changes there, the default here has to follow.
    record().set(f_pnpx.pn_burg, QStringLiteral("G"));
    record().set(f_pnpx.pn_gesl, QStringLiteral("M"));
    record().set(f_pnpx.pn_kwalif, QStringLiteral("5"));
}

Refusal PersonnelForm::controleData()
{
    // Padding goes first, so that the check compares the stored form, also when the badge did not
    // pass through the change handler of its box.
    record().set(f_pnpx.pn_batch, padBadge(record()[f_pnpx.pn_batch]));
    // The worker's own code goes along so that a row already holding the badge for the same worker
    // is no conflict. An empty badge gives no refusal, so several workers can be without one.
    const QString refusal = badgeRefusal(dataSession(), record()[f_pnpx.pn_code], record()[f_pnpx.pn_batch]);
    return refusal.isEmpty() ? Refusal() : Refusal::because(refusal);
}

} // namespace orv::hours
