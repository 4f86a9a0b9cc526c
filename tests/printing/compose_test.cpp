// The compose dialog: contacts to pick, the three fields that must be filled, storing a typed address.
#include "driver.h"
#include "mail_support.h"
#include "platform/ui/controls.h"
#include "printing/compose.h"
#include "printing/email.h"
#include "routines/records.h"
#include "session/app.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

// Drives the compose dialog inside the composeMail call that opens it: a ModalScript holds the
// steps for the dialog, and the checks run once composeMail has returned. One EmailSender is both
// input and output, so whatever a dialog leaves in it is the starting point of the next call in
// the same test. Stored addresses are checked in the tables, against customers, suppliers and
// contacts added before each test.
class Compose : public MailDossier {
protected:
    void SetUp() override
    {
        MailDossier::SetUp();
        addCustomer(QStringLiteral("000001"), QStringLiteral("Bakkerij Jan"), QStringLiteral("info@bakkerij.be"));
        addContact(QStringLiteral("000001"), QStringLiteral("000020"), QStringLiteral("Els Peeters"),
                   QStringLiteral("els@bakkerij.be"));
        // Has no address, so the dialog must leave it out. That makes index 1 of the contact list
        // Piet, although his is the third contact added.
        addContact(QStringLiteral("000001"), QStringLiteral("000040"), QStringLiteral("Zonder Adres"), QString());
        addContact(QStringLiteral("000001"), QStringLiteral("000060"), QStringLiteral("Piet Peeters"),
                   QStringLiteral("piet@bakkerij.be"));
        // Carries the same contact number as Els but under another customer, so a list selected on
        // the contact number alone would show it by mistake.
        addContact(QStringLiteral("000002"), QStringLiteral("000020"), QStringLiteral("Ander"),
                   QStringLiteral("ander@elders.be"));
        addCustomer(QStringLiteral("000003"), QStringLiteral("Geen Kontakten"), QString());
        // The supplier and its contact start with different addresses, so a test can tell which of
        // the two rows was overwritten.
        addSupplier(QStringLiteral("000007"), QStringLiteral("Meelfabriek"), QStringLiteral("oud@meel.be"));
        addSupplierContact(QStringLiteral("000007"), QStringLiteral("000020"), QStringLiteral("Verkoop"),
                           QStringLiteral("verkoop@meel.be"));
    }
    // Looks the row up again through the given tag, so the check sees what is in the table and not
    // what the dialog holds. Trimmed, so padding in the field does not matter.
    QString stored(const QString& table, const QString& tag, const QString& key, const QString& field)
    {
        return routines::GetDataField(session::app().data(), table, tag, Value(key), field).text().trimmed();
    }
    EmailSender sender;
    Driver drive;
};

TEST_F(Compose, ContactsWithAnAddressArePickedIntoTheAddressees)
{
    sender.klt = QStringLiteral("000001");
    sender.emailnaam = QStringLiteral("Bakkerij Jan");
    sender.to = QStringLiteral("a");
    sender.subject = QStringLiteral("Factuur");
    sender.body = QStringLiteral("Tekst");
    std::vector<QString> names;
    {
        ModalScript script({[&](ui::FormWindow& f) {
            auto& d = static_cast<ComposeDialog&>(f);
            for (const auto& c : d.contactList())
                names.push_back(c.name);
            // isVisibleTo asks whether the button would show once the dialog does, so the answer
            // does not depend on the dialog being on screen.
            EXPECT_TRUE(d.unfoldButton()->isVisibleTo(&d));
            EXPECT_FALSE(d.unfolded());
            snapshot(d, QStringLiteral("compose-folded"));
            // Only compared with the width after the click; the test fixes no size in pixels.
            const int folded = d.width();
            d.unfoldButton()->click();
            EXPECT_TRUE(d.unfolded());
            EXPECT_EQ(d.unfoldButton()->text(), QStringLiteral("<<"));
            EXPECT_GT(d.width(), folded);
            // Picked before the Escape on purpose: the cancel then has more to discard than the
            // "a" the sender came with.
            d.pickContact(0);
            d.pickContact(1);
            snapshot(d, QStringLiteral("compose-unfolded"));
            drive.key(f, Qt::Key_Escape);
        }});
        EXPECT_FALSE(composeMail(sender));
        EXPECT_EQ(script.captions, QStringList {QStringLiteral("e-mail versturen (Bakkerij Jan)")});
    }
    EXPECT_EQ(names,
              (std::vector<QString> {QStringLiteral("Els Peeters (els@bakkerij.be)"),
                                     QStringLiteral("Piet Peeters (piet@bakkerij.be)")}));
    // A cancel empties the addressees; what was picked before went into them.
    EXPECT_TRUE(sender.to.isEmpty());

    sender.to = QStringLiteral("a;");
    {
        ModalScript script({[&](ui::FormWindow& f) {
            static_cast<ComposeDialog&>(f).pickContact(1);
            static_cast<ComposeDialog&>(f).accept();
        }});
        EXPECT_TRUE(composeMail(sender));
    }
    EXPECT_EQ(sender.to, QStringLiteral("a;piet@bakkerij.be"));

    // Without contacts: no list to unfold.
    sender.klt = QStringLiteral("000003");
    // Declared in the test's own scope, so it is still in force when composeMail runs below.
    ModalScript script({[&](ui::FormWindow& f) {
        auto& d = static_cast<ComposeDialog&>(f);
        EXPECT_TRUE(d.contactList().empty());
        EXPECT_FALSE(d.unfoldButton()->isVisibleTo(&d));
        d.accept();
    }});
    EXPECT_TRUE(composeMail(sender));
}

TEST_F(Compose, SendAsksForTheThreeFieldsAndStoresTheTypedAddressWhereItCameFrom)
{
    // Neither addressee nor text is given, so the dialog opens with two of the three required
    // fields empty.
    sender.klt = QStringLiteral("000001");
    sender.subject = QStringLiteral("Factuur");
    {
        ModalScript script({[&](ui::FormWindow& f) {
            // Typed without a click first: the test counts on the focus starting in the addressee
            // field.
            drive.type(f, QStringLiteral("nieuw@bakkerij.be;els@bakkerij.be"));
            // Announced before the button is pressed, because the message comes up during pressOk.
            drive.expectMessage(QStringLiteral("De velden 'Aan', 'Onderwerp' en 'Tekst' dienen verplicht"));
            static_cast<ComposeDialog&>(f).buttons()->pressOk();
            EXPECT_FALSE(f.closed());
            // Moves the focus, so the next typing lands in the text and not behind the addresses.
            drive.click(f, QStringLiteral("tekst"));
            drive.type(f, QStringLiteral("In bijlage."));
            f.control(QStringLiteral("bewaren"))->binding().write(Value(true));
            static_cast<ComposeDialog&>(f).buttons()->pressOk();
        }});
        EXPECT_TRUE(composeMail(sender));
    }
    EXPECT_EQ(sender.body, QStringLiteral("In bijlage."));
    // The whole list, separators and all, into the customer.
    EXPECT_EQ(stored("klpx", "code", "000001", "kl_email"), QStringLiteral("nieuw@bakkerij.be;els@bakkerij.be"));

    // One row per origin of the address: the first four members go into the sender, the last four
    // say where the stored address must be found.
    struct Case {
        const char* klt;
        const char* lev;
        const char* contact;
        bool fromContact;
        const char* table;
        const char* tag;
        const char* key;
        const char* field;
    };
    const Case cases[] = {
        {"000001", "", "000020", true, "f_kppx", "klant", "000001000020", "kp_email"},
        // A supplier's contact: the supplier's own address.
        {"", "000007", "000020", true, "lvpx", "code", "000007", "lv_email"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Each case sets all the fields that decide the origin, so the customer of the first case
        // does not linger in the second. Subject and text are not set again and carry over from
        // the dialog above.
        sender.klt = QString::fromLatin1(c.klt);
        sender.lev = QString::fromLatin1(c.lev);
        sender.contact = QString::fromLatin1(c.contact);
        sender.email_van_contact = c.fromContact;
        sender.to = QStringLiteral("gecorrigeerd@x.be");
        ModalScript script({[&](ui::FormWindow& f) {
            f.control(QStringLiteral("bewaren"))->binding().write(Value(true));
            static_cast<ComposeDialog&>(f).accept();
        }});
        EXPECT_TRUE(composeMail(sender));
        EXPECT_EQ(stored(QString::fromLatin1(c.table), QString::fromLatin1(c.tag), QString::fromLatin1(c.key),
                         QString::fromLatin1(c.field)),
                  QStringLiteral("gecorrigeerd@x.be"));
    }
    // The contact's key is the supplier number followed by the contact number, 000007 and 000020.
    // Its row must still hold the address it was given in SetUp.
    EXPECT_EQ(stored("f_kplvpx", "lev", "000007000020", "kp_email"), QStringLiteral("verkoop@meel.be"));
}

} // namespace
