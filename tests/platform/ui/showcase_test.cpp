// A form with every control, for looking at: writes the form browsing and editing as pictures.
//   ORV_SCREENSHOT=/tmp/controls ./test_ui --gtest_filter='*Showcase*'
#include "sheet.h"

#include "platform/ui/boxes.h"
#include "platform/ui/buttons.h"
#include "platform/ui/choices.h"
#include "platform/ui/theme.h"

#include <QApplication>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::layout;
using orv::test::Driver;
using orv::test::fields;
using orv::test::Sheet;

namespace {

// Builds one sheet out of three rows of groups and buttons, fills its fields by control name and
// grabs it twice, first in the state it starts in and then after a switch to browsing. The
// pictures are compared with nothing. What the test itself checks is that the form's preferred
// size stays within 1366 by 768.
TEST(Showcase, EveryControlOnOneForm)
{
    // Used as a prefix, not a file name: /tmp/controls gives /tmp/controls-edit.png and
    // /tmp/controls-browse.png.
    const QByteArray out = qgetenv("ORV_SCREENSHOT");
    // An unset variable and an empty one both end the test here, before the theme or the form is
    // touched.
    if (out.isEmpty())
        GTEST_SKIP();
    theme::apply(*qApp);
    const auto& t = fields();
    // Three fields have two controls each: code (text box and list), soort (combo and option
    // group) and vlag (check box and light). The second of each pair gets a name of its own, which
    // keeps the two apart where controls are found by name.
    Sheet f(Column {
        Row {
            Group(QStringLiteral("Tekst en getallen"),
                  Form {
                      {"Code", text(t.code).upper().mandatory()},
                      {"Omschrijving", text(t.oms)},
                      {"Prijs", number(t.prijs).price([] { return 2; }, [] { return QStringLiteral("21"); })},
                      {"Aantal", number(t.aantal)},
                      {"Stuks", spinner(t.stuks, Decimal(0), Decimal(999))},
                      {"E-mail", hyperlink(t.mail)},
                      {"Opmerking", readOnlyText(t.opm)},
                  }),
            Group(QStringLiteral("Datum en tijd"),
                  Form {
                      {"Datum", Row {date(t.datum).weekday(QStringLiteral("f_dag")), readOnlyText(t.dag)}},
                      {"Week", weekBox(t.week)},
                      {"Uur", timeBox(t.uur)},
                      {"Tijd", timeBox(t.tijd, true)},
                      {"Soort", combo(t.soort, {{"Particulier", Value("P")}, {"Bedrijf", Value("B")}})},
                      {"Uitvoer",
                       optionGroup(t.soort, {{"Printer", Value("P")}, {"Scherm", Value("S")}})
                           .name(QStringLiteral("uitvoer"))},
                      {"", check(t.vlag, QStringLiteral("Actief"))},
                      {"", statusLight(t.vlag, QStringLiteral("Geblokkeerd")).name(QStringLiteral("led"))},
                  }),
        },
        Row {
            Group(QStringLiteral("Memo"), Form {{"Notitie", memo(t.notitie, 4)}}),
            Group(
                QStringLiteral("Lijst"),
                Form {{"Gemeente",
                       listBox(t.code,
                               RowSource::values(
                                   {{"Antwerpen", Value("2000")}, {"Brugge", Value("8000")}, {"Gent", Value("9000")}}),
                               4)
                           .name(QStringLiteral("gemeente"))}}),
        },
        Row {Stretch(), button(QStringLiteral("Zoeken"), [] {}), button(QStringLiteral("Afdrukken"), [] {})},
    });
    f.set("f_code", Value("K00012"));
    f.set("f_oms", Value("Peeters Bouwmaterialen"));
    f.set("f_prijs", Value(Decimal::of("1234.5")));
    f.set("f_aantal", Value(Decimal(3)));
    f.set("f_datum", Value(QDate(2026, 3, 14)));
    // Agrees with the date above: week 11 of 2026 runs from 9 to 15 March.
    f.set("f_week", Value("11/2026"));
    f.set("f_uur", Value("08:30"));
    f.set("f_mail", Value("info@peeters.be"));
    f.set("f_opm", Value("Levering via achteringang"));
    f.set("f_memo", Value("Klant sinds 1998.\nBetaalt altijd op tijd."));
    f.resize(f.sizeHint());
    Driver::activate(f);
    f.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-edit.png"));
    // The new state reaches the controls at the refresh, so the order is state, refresh, settle,
    // grab.
    f.setState(ui::FormState::Browse);
    f.refreshControls();
    Driver::settle();
    f.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-browse.png"));
    // Checked after both pictures are saved, so a form that has grown too large can still be
    // looked at.
    EXPECT_LE(f.sizeHint().width(), 1366);
    EXPECT_LE(f.sizeHint().height(), 768);
}

} // namespace
