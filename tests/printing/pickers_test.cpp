// The customer's e-mail and contact pickers.
#include "driver.h"
#include "mail_support.h"
#include "platform/data/cursor.h"
#include "printing/pickers.h"
#include "session/app.h"
#include "support.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

// Scripts modal forms so that they run without a user. Each test first queues handlers that tick,
// accept or cancel, then calls the routine that opens the form, and last checks the returned value
// or the marks left in the cursor. The handlers must be in place before the call, because the call
// returns only once the form is done. The customer pickers read the records stored by the fixture,
// the events test adds a cursor to the session's data, and the chooser test swaps in its own
// printer set and puts the former one back.
class Pickers : public MailDossier {
protected:
    void SetUp() override
    {
        MailDossier::SetUp();
        // The mail field must yield exactly two entries: the MAILTO: prefix goes although it is in
        // capitals, the capital W of Winkel stays, and the closing semicolon adds no blank entry.
        addCustomer(QStringLiteral("000001"), QStringLiteral("BAKKERIJ VAN DE MOLEN"),
                    QStringLiteral("info@molen.be; MAILTO:Winkel@molen.be;"));
        // Number 000040 is stored before 000020, so sorting by number would put Jan first and
        // break the contact order expected below.
        addContact(QStringLiteral("000001"), QStringLiteral("000040"), QStringLiteral("ELS PEETERS"),
                   QStringLiteral("mailto:els@molen.be"));
        addContact(QStringLiteral("000001"), QStringLiteral("000020"), QStringLiteral("jan zonder adres"), QString());
    }
    Driver drive;
};

TEST_F(Pickers, TheTickedAddressesAndContactsComeBackInListOrder)
{
    {
        ModalScript script({[&](ui::FormWindow& f) {
            auto& p = static_cast<CustomerEmailPicker&>(f);
            ASSERT_EQ(p.entries().size(), 3u);
            EXPECT_EQ(p.entries()[0].name, QStringLiteral("Bakkerij Van De Molen"));
            EXPECT_EQ(p.entries()[1].email, QStringLiteral("Winkel@molen.be"));
            EXPECT_EQ(p.entries()[2].name, QStringLiteral("Els Peeters"));
            EXPECT_EQ(p.entries()[2].email, QStringLiteral("els@molen.be"));
            p.setTick(1, true);
            p.setTick(2, true);
            snapshot(f, QStringLiteral("picker-email"));
            p.accept();
        }});
        EXPECT_EQ(pickCustomerEmails(QStringLiteral("000001")), QStringLiteral("Winkel@molen.be;els@molen.be"));
        EXPECT_EQ(script.captions, QStringList {QStringLiteral("Email adressen Bakkerij Van De Molen")});
    }
    {
        // Every contact, with or without an address, in the order they were entered; cancel gives nothing.
        ModalScript script({[&](ui::FormWindow& f) {
                                auto& p = static_cast<CustomerContactPicker&>(f);
                                EXPECT_EQ(
                                    p.names(),
                                    (QStringList {QStringLiteral("Els Peeters"), QStringLiteral("Jan Zonder Adres")}));
                                p.setTick(0, true);
                                p.setTick(1, true);
                                p.accept();
                            },
                            [&](ui::FormWindow& f) {
                                // The tick is set before Escape, so the empty result of the second
                                // call shows that cancelling discards ticks.
                                static_cast<CustomerContactPicker&>(f).setTick(0, true);
                                drive.key(f, Qt::Key_Escape);
                            }});
        EXPECT_EQ(pickCustomerContacts(QStringLiteral("000001")), QStringLiteral("Els Peeters;Jan Zonder Adres"));
        EXPECT_EQ(pickCustomerContacts(QStringLiteral("000001")), QString());
    }
    drive.expectMessage(QStringLiteral("Ongeldige klant"));
    EXPECT_EQ(pickCustomerEmails(QStringLiteral("999999")), QString());
}

} // namespace

namespace {

// The cursor a batch of events fills, every row marked.
data::Cursor& eventRows(data::DataSession& s)
{
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("wrdEvents"));
    def->add(QStringLiteral("cur_print"), data::FieldType::Logical);
    def->add(QStringLiteral("cur_event"), data::FieldType::Char, 30);
    def->add(QStringLiteral("cur_info"), data::FieldType::Char, 30);
    def->add(QStringLiteral("cur_doc"), data::FieldType::Char, 30);
    def->add(QStringLiteral("cur_dossier"), data::FieldType::Char, 6);
    def->add(QStringLiteral("cur_oms"), data::FieldType::Char, 200);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("wrdEvents"));
    for (int i = 1; i <= 3; ++i) {
        cursor->append();
        cursor->setValue(QStringLiteral("cur_print"), Value(true));
        cursor->setValue(QStringLiteral("cur_event"), Value(QStringLiteral("Schade %1").arg(i)));
        cursor->setValue(QStringLiteral("cur_info"), Value(QStringLiteral("info %1").arg(i)));
        // Row 2 gets no description, so the dialog has to fall back on cur_info for it.
        cursor->setValue(QStringLiteral("cur_oms"), Value(i == 2 ? QString() : QStringLiteral("Brief %1").arg(i)));
        cursor->setValue(QStringLiteral("cur_doc"), Value(QStringLiteral("brief%1.odt").arg(i)));
        // One digit after five zeros fills the six-character field exactly, 000003 for the last
        // row; a tenth row would make seven characters.
        cursor->setValue(QStringLiteral("cur_dossier"), Value(QStringLiteral("00000%1").arg(i)));
    }
    cursor->acceptChanges();
    return s.addCursor(std::move(cursor));
}

// Walks the area from top to end and gives one value per row, or an empty list when there are no
// rows. The walk leaves the area past its last row, so a caller that needs the old position must
// restore it.
std::vector<bool> marks(data::Area& a)
{
    std::vector<bool> out;
    for (a.goTop(); !a.eof(); a.skip(1))
        out.push_back(a.value(QStringLiteral("cur_print")).logical());
    return out;
}

TEST_F(Pickers, TheEventsOfABatchAreConfirmedOrAllCancelled)
{
    data::Cursor& events = eventRows(session::app().data());
    {
        ModalScript script({[&](ui::FormWindow& f) {
            auto& d = static_cast<EventSelectDialog&>(f);
            EXPECT_EQ(d.ticks(), (std::vector<bool> {true, true, true}));
            // The description, else the information of the event.
            EXPECT_EQ(d.grid()->item(1, 3)->text(), QStringLiteral("info 2"));
            d.setTick(1, false);
            snapshot(f, QStringLiteral("events"));
            d.accept();
        }});
        confirmEvents(events);
        EXPECT_EQ(script.captions, QStringList {QStringLiteral("Uit te voeren events")});
    }
    EXPECT_EQ(marks(events), (std::vector<bool> {true, false, true}));

    ModalScript script({[&](ui::FormWindow& f) { drive.key(f, Qt::Key_Escape); }});
    confirmEvents(events);
    // Escape does not keep the earlier choice: the first and third rows were still marked before
    // this call, and they are cleared too.
    EXPECT_EQ(marks(events), (std::vector<bool> {false, false, false}));
}

// The printer and tray chooser opens on the printer choice; what the button last chose is handed back by OK, and
// a first choice that is cancelled leaves no printer, whatever the dialog was opened with.
TEST(PrinterTrayChooser, HandsBackWhatTheButtonLastChose)
{
    QTemporaryDir dir;
    auto own = std::make_unique<FilePrinters>(dir.path());
    // Taken before ownership moves to setPrinters; the reference is good until the former set is
    // put back at the end.
    FilePrinters& p = *own;
    auto previous = setPrinters(std::move(own));
    Driver drive;
    struct Case {
        const char* name;
        std::vector<std::optional<QString>> choices; // at opening, then at each press of the button
        // Only a printer that was really chosen uses up a set-up, hence one entry for the two
        // choices of the first case and none for the cancelled one in the third.
        std::vector<std::optional<QString>> setups; // page set-up after each printer chosen
        bool ok;
        const char* printer;
        int tray;
    };
    const std::vector<Case> cases = {
        {"chosen at opening, a second choice cancelled",
         {QStringLiteral("Magazijn"), std::nullopt},
         {std::nullopt},
         true,
         "Magazijn",
         2},
        {"a tray from the page set-up",
         {QStringLiteral("Kantoor")},
         {QStringLiteral("DEFAULTSOURCE=4\r\n")},
         true,
         "Kantoor",
         4},
        {"the first choice cancelled", {std::nullopt}, {}, true, "", 0},
        {"Cancel", {QStringLiteral("Kantoor")}, {std::nullopt}, false, "", 0},
    };
    for (const Case& c : cases) {
        p.chosen.assign(c.choices.begin(), c.choices.end());
        p.setups.assign(c.setups.begin(), c.setups.end());
        QString shown;
        ModalScript script({[&](ui::FormWindow& f) {
            auto& d = static_cast<PrinterTrayChooser&>(f);
            EXPECT_EQ(f.caption(), QStringLiteral("Printer setup"));
            if (!p.chosen.empty())
                d.choose();
            shown = d.shown()->text();
            // A picture to look at:  ORV_SCREENSHOT=/tmp/shot ./test_printing --gtest_filter='*PrinterTray*'
            if (const QByteArray out = qgetenv("ORV_SCREENSHOT"); !out.isEmpty()) {
                Driver::settle();
                f.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-printer.png"));
            }
            drive.key(f, c.ok ? Qt::Key_Return : Qt::Key_Escape);
        }});
        // No case expects Oud or tray 3 back, so a result that merely echoed the arguments would
        // fail.
        const PrinterAndTray r = choosePrinterAndTray(QStringLiteral("Oud"), 3);
        EXPECT_EQ(r.printer, QString::fromLatin1(c.printer)) << c.name;
        EXPECT_EQ(r.tray, c.tray) << c.name;
        // A leftover entry means the chooser asked less often than the case describes, which
        // printer and tray alone would not show.
        EXPECT_TRUE(p.chosen.empty() && p.setups.empty()) << c.name;
        // In the Cancel case Kantoor was chosen but the result is empty, so the label is compared
        // only after OK.
        if (c.ok)
            EXPECT_EQ(shown, QString::fromLatin1(c.printer)) << c.name;
    }
    // The loop uses only EXPECT checks, so a failed case still gets here and later tests do not
    // inherit this printer set.
    setPrinters(std::move(previous));
}

} // namespace
