// The identity-card button of a customer key: the card's holder is found among the customers, or made one.
#include "driver.h"

#include "framework/dataform.h"
#include "framework/idcard.h"
#include "framework/keyinput.h"
#include "platform/data/session.h"
#include "schema/customers.h"
#include "session/app.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// Lets GoogleTest show a QString as readable text in a failure. It is found through the namespace
// of its argument, so it stands in the global one, where QString is, and not in the unnamed
// namespace below.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::Driver;

namespace {

const schema::Klpx& klpx = schema::klpx;

// A bare host for the customer key: a number to open the ticket by and the customer code that the
// card button fills.
struct Ticket : data::TableDef {
    Ticket() : TableDef("tst_ticket", "Kastickets") { }
    data::TextField nr = text("tk_nr", 6, "Nummer");
    data::TextField klant = text("tk_klt", 6, "Klant");
    data::Tag byNr = uniqueTag("tk_nr", {nr});
};
const Ticket& ticket()
{
    static const Ticket t;
    return t;
}

class TicketForm : public DataForm {
public:
    TicketForm() : DataForm(QStringLiteral("tst_tickets"), ticket(), ticket().byNr)
    {
        // The customer key looks up by klpx.code. Its series gives the numbers for new customers,
        // its data form is the one in which a new customer is completed, and eid turns on the card
        // button. The last call leaves the control in customer for the tests.
        build(Form {
            {"Nummer", key(ticket().nr).zeroFill()},
            {"Klant",
             key(ticket().klant, klpx.code)
                 .series(QStringLiteral("KLT"))
                 .dataForm(QStringLiteral("tst_klant"))
                 .with([](KeyInput& k) { k.eid = true; })
                 .into(&customer)},
        });
    }
    // Set by build() in the constructor body. The null here is applied before that body runs, so
    // it does not wipe the pointer.
    KeyInput* customer = nullptr;
};

// Readers holding what the test puts in them.
struct Readers final : os::CardReaders {
    // One entry for each reader. A null entry is a reader with no card in it; an empty list means
    // no reader at all.
    std::vector<std::shared_ptr<os::SimulatedCard>> cards;
    std::vector<std::unique_ptr<os::CardReader>> readers() override
    {
        struct Reader final : os::CardReader {
            std::shared_ptr<os::SimulatedCard> card;
            [[nodiscard]] QString name() const override { return QStringLiteral("Lezer"); }
            std::unique_ptr<os::SmartCard> connect() override
            {
                // connect() must give away a card of its own, while the test's card is shared.
                // This wrapper passes the commands on and keeps the shared card alive as long as
                // the connection.
                struct Shared final : os::SmartCard {
                    std::shared_ptr<os::SimulatedCard> c;
                    QByteArray transmit(const QByteArray& command) override { return c->transmit(command); }
                };
                // No card in the reader is told by a null connection, not by an exception.
                if (!card)
                    return nullptr;
                auto s = std::make_unique<Shared>();
                s->c = card;
                return s;
            }
        };
        std::vector<std::unique_ptr<os::CardReader>> out;
        for (const auto& c : cards) {
            auto r = std::make_unique<Reader>();
            r->card = c;
            out.push_back(std::move(r));
        }
        return out;
    }
};

// Builds a card with the two files the button reads: national number, last and first name in one,
// street, postcode and town in the other. The blanks around the street are deliberate, as the
// first test expects them trimmed.
std::shared_ptr<os::SimulatedCard> card(const char* national, const char* last, const char* first)
{
    auto c = std::make_shared<os::SimulatedCard>();
    c->addFile(os::identityFilePath, os::tlv(0x06, national) + os::tlv(0x07, last) + os::tlv(0x08, first));
    c->addFile(os::addressFilePath, os::tlv(0x01, " Kerkstraat 12 ") + os::tlv(0x02, "9000") + os::tlv(0x03, "Gent"));
    return c;
}

// Replaces whatever lies outside the button: the card readers, the number series and the customer
// form. The customers themselves are real rows in an SQLite file in a temporary directory.
class IdCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Both tables are in the dictionary before the database is opened with it, so updateAll()
        // knows them.
        dict.add(klpx);
        dict.add(ticket());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), dict);
        db->updateAll();
        session::app().setDatabase(db);
        data::DataSession s(db);
        // One customer who matches a card by national number, one without a number and one with a
        // number no card here carries. Their codes take up 000001 to 000003.
        for (auto [code, national] : {std::pair {"000001", "85073003328"}, {"000002", ""}, {"000003", "1"}}) {
            data::Record r(klpx);
            r.set(klpx.kl_cod, QString::fromLatin1(code));
            r.set(klpx.kl_rvc8, QString::fromLatin1(national));
            s.select(klpx).appendRecord(r);
        }
        // The series stands below codes that exist.
        KeyInput::drawNumber = [this](const QString&, int width) {
            return QStringLiteral("%1").arg(++last, width, 10, QLatin1Char('0'));
        };
        // Evaluated when the button asks for its readers, so a test can change service or cards
        // between clicks. A null result stands for missing card software.
        IdCardButton::readers = [this]() -> std::unique_ptr<os::CardReaders> {
            if (!service)
                return nullptr;
            auto r = std::make_unique<Readers>();
            r->cards = cards;
            return r;
        };
        ui::FormRegistry::instance().add(QStringLiteral("tst_klant"),
                                         [] { return std::make_unique<ui::FormWindow>(QStringLiteral("tst_klant")); });
        // Takes the place of the clerk in the customer form: it notes the parameters, gives the
        // first one, the customer code, back as the result and closes at once.
        ui::setModalHandler([this](ui::FormWindow& w) {
            customerForm.push_back(w.parameters);
            w.result = w.parameters.empty() ? Value(QString()) : w.parameters[0];
            w.requestClose();
        });
    }
    // The hooks are global and hold this fixture's address. They are taken back before the fixture
    // goes, or a later test would call into a destroyed object.
    void TearDown() override
    {
        ui::setModalHandler({});
        KeyInput::drawNumber = nullptr;
        IdCardButton::readers = [] { return os::smartCardReaders(); };
        session::app().closeDatabase();
    }
    // Reads all customers in code order through a session of its own, so the last record is the
    // one with the highest code.
    std::vector<data::Record> customers()
    {
        data::DataSession s(db);
        auto& a = s.select(klpx);
        a.setOrder(klpx.code);
        std::vector<data::Record> out;
        for (a.goTop(); !a.eof(); a.skip())
            out.push_back(a.current());
        return out;
    }

    // Declared before the database, so it is destroyed after it: the directory is removed only
    // once the fixture has let go of the file in it.
    QTemporaryDir dir;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    Driver drive;
    qint64 last = 1;
    bool service = true;
    std::vector<std::shared_ptr<os::SimulatedCard>> cards;
    // One entry for each time the customer form was opened, with its parameters. Empty means it
    // was never shown.
    std::vector<std::vector<Value>> customerForm;
};

TEST_F(IdCardTest, TheCardsHolderIsFoundOrMadeACustomerOnce)
{
    TicketForm f;
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    IdCardButton* eid = f.customer->idCardButton();
    // Asks whether the button would show along with its form, whatever the state of the window on
    // the screen.
    EXPECT_TRUE(eid->isVisibleTo(&f));
    EXPECT_FALSE(eid->isEnabled()); // only while editing
    drive.key(f, Qt::Key_F5);
    drive.type(f, "1");
    drive.key(f, Qt::Key_Return);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_TRUE(eid->isEnabled());

    // A customer with the card's national number.
    cards = {card("85073003328", "Peeters", "Jan")};
    // The number matches 000001, so its code is filled in, with no new customer and no form.
    QTest::mouseClick(eid, Qt::LeftButton);
    EXPECT_EQ(drive.text(f, "tk_klt"), QStringLiteral("000001"));
    EXPECT_EQ(customers().size(), 3U);
    EXPECT_TRUE(customerForm.empty());

    // A new holder: a customer with the next free code, completed in the customer form.
    cards = {card("90010112345", " Van Damme ", " Els ")};
    // The names carry blanks at both ends. The last name comes out trimmed and in capitals, the
    // first name trimmed only.
    QTest::mouseClick(eid, Qt::LeftButton);
    EXPECT_EQ(drive.text(f, "tk_klt"), QStringLiteral("000004"));
    const auto all = customers();
    ASSERT_EQ(all.size(), 4U);
    const data::Record& made = all.back();
    EXPECT_EQ(made[klpx.kl_cod], QStringLiteral("000004"));
    EXPECT_EQ(made[klpx.kl_nam], QStringLiteral("VAN DAMME Els"));
    EXPECT_EQ(made[klpx.kl_opv], QStringLiteral("VAN DAMME Els"));
    EXPECT_EQ(made[klpx.kl_str], QStringLiteral("KERKSTRAAT 12"));
    EXPECT_EQ(made[klpx.kl_pnr], QStringLiteral("9000"));
    EXPECT_EQ(made[klpx.kl_wpl], QStringLiteral("GENT"));
    EXPECT_EQ(made[klpx.kl_rvc8], QStringLiteral("90010112345"));
    // These three values are not on the card. The button gives them to each customer it makes from
    // one.
    EXPECT_EQ(made[klpx.kl_eeg], QStringLiteral("BE"));
    EXPECT_EQ(made[klpx.kl_klstatus], QStringLiteral("G"));
    EXPECT_EQ(made[klpx.kl_srt], QStringLiteral("B"));
    ASSERT_EQ(customerForm.size(), 1U);
    EXPECT_EQ(customerForm[0][0].text(), QStringLiteral("000004"));
    EXPECT_TRUE(customerForm[0][4].logical()); // to be completed: in edit
    // The same card again now finds the customer just made: still four customers, and the form is
    // not opened a second time.
    QTest::mouseClick(eid, Qt::LeftButton);
    EXPECT_EQ(customers().size(), 4U);
    EXPECT_EQ(customerForm.size(), 1U);
}

// Goes through the failures in the order the button can meet them: software, reader, card,
// contents. Each gives its own message and leaves ticket and customers as they were.
TEST_F(IdCardTest, WhatCannotBeReadIsSaidAndChangesNothing)
{
    TicketForm f;
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    drive.key(f, Qt::Key_F5);
    drive.type(f, "1");
    drive.key(f, Qt::Key_Return);
    struct Case {
        const char* name;
        bool service;
        std::vector<std::shared_ptr<os::SimulatedCard>> cards;
        const char* message;
    };
    // The third case holds one null entry, a reader without a card, unlike the empty list of the
    // second. In the last case the card can be read, but a search on its empty number would hit
    // 000002, so it must stop before searching.
    const std::vector<Case> cases = {
        {"no service", false, {}, "Kaartlezersoftware is niet geinstalleerd"},
        {"no reader", true, {}, "Geen kaartlezer gevonden"},
        {"no card", true, {nullptr}, "Geen kaart gevonden"},
        // An empty national number would be that of customer 000002.
        {"no national number", true, {card("", "Peeters", "Jan")}, "Probeer opnieuw"},
    };
    for (const auto& c : cases) {
        // Set before the click, as the button gets its readers at that moment.
        service = c.service;
        cards = c.cards;
        drive.expectMessage(QString::fromLatin1(c.message));
        QTest::mouseClick(f.customer->idCardButton(), Qt::LeftButton);
        drive.verifyMessages();
        // As nothing may change, the cases can share one form, and each starts from an empty
        // customer and three rows.
        EXPECT_EQ(drive.text(f, "tk_klt"), QString()) << c.name;
        EXPECT_EQ(customers().size(), 3U) << c.name;
    }
}

} // namespace
