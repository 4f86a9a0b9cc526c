// The customer's e-mail and contact pickers.
#include "driver.h"
#include "mail_support.h"
#include "printing/pickers.h"

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

class Pickers : public MailDossier {
protected:
    void SetUp() override
    {
        MailDossier::SetUp();
        addCustomer(QStringLiteral("000001"), QStringLiteral("BAKKERIJ VAN DE MOLEN"),
                    QStringLiteral("info@molen.be; MAILTO:Winkel@molen.be;"));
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
