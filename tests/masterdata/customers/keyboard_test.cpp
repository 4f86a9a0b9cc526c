// A clerk's day with the customer form, by keyboard, on both engines: a new customer with two delivery
// addresses and two contacts; names with quotes, brackets, % and accents stored and found as typed; a
// customer with documents that cannot be deleted.
#include "fixture.h"

#include "controls/filter.h"
#include "controls/lookup.h"
#include "controls/module.h"
#include "framework/detailgrid.h"
#include "platform/data/area.h"
#include "platform/ui/grid.h"
#include "schema/sales.h"

#include <QTabWidget>

using namespace orv;
using orv::masterdata::customers::CustomerForm;
using schema::klpx;

namespace {

// Enters customers the way a clerk does, by keys alone, and then reads the tables directly to see
// what was stored. F5 asks for a key, Return accepts it and opens the pages, Ctrl+PageUp adds a
// detail line on the current page, and PageDown saves the customer with its lines. The form has to
// be back in Browse before the tables are read. The second test goes on to search for the stored
// name through the filter and the lookup.
class CustomerByKeyboard : public test::CustomerDossier { };

TEST_P(CustomerByKeyboard, ANewCustomerWithTwoAddressesAndTwoContacts)
{
    auto f = open();
    drive.key(*f, Qt::Key_F5);
    ASSERT_EQ(f->state(), ui::FormState::NewKey);
    EXPECT_FALSE(f->tabs()->isVisible()) << "the pages wait for the key";
    // Return on an empty key takes a free code, 000001 in a dossier without customers.
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_EQ(drive.text(*f, "kl_cod"), QStringLiteral("000001"));
    EXPECT_EQ(drive.focused(*f), QStringLiteral("kl_opv"));
    drive.type(*f, QStringLiteral("bakkerij peeters"));
    // Leaving the lookup name puts it in capitals and copies it to the name.
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*f, "kl_nam"), QStringLiteral("BAKKERIJ PEETERS")) << "an empty name takes the lookup name";

    // Alt+L turns to the delivery addresses. The second address is added while the first is not
    // yet saved.
    drive.key(*f, Qt::Key_L, Qt::AltModifier);
    for (const char* name : {"Magazijn Noord", "Winkel Centrum"}) {
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(drive.focused(*f), QStringLiteral("ka_nam"));
        drive.type(*f, QString::fromUtf8(name));
        drive.key(*f, Qt::Key_Tab);
        drive.type(*f, QStringLiteral("Kerkstraat 1"));
        drive.key(*f, Qt::Key_Tab);
    }
    drive.key(*f, Qt::Key_K, Qt::AltModifier);
    for (const char* name : {"Piet", "Anna"}) {
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(drive.focused(*f), QStringLiteral("kp_nam"));
        drive.type(*f, QString::fromLatin1(name));
        drive.key(*f, Qt::Key_Tab);
    }
    // One save writes the customer, both addresses and both contacts.
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    drive.verifyMessages();

    const auto stored = rows(klpx, "kl_cod", QStringLiteral("000001"));
    ASSERT_EQ(stored.size(), 1u);
    const data::Record& s = stored[0];
    EXPECT_EQ(s[klpx.kl_nam].trimmed(), QStringLiteral("BAKKERIJ PEETERS"));
    // None of the fields from here to kl_userw was typed. They are filled for a new customer, the
    // date from the fixture's fixed clock and the user from the session.
    EXPECT_EQ(s[klpx.kl_namext].trimmed(), QStringLiteral("BAKKERIJ PEETERS"));
    EXPECT_EQ(s[klpx.kl_lnd].trimmed(), QStringLiteral("000020"));
    EXPECT_EQ(s[klpx.kl_eeg].trimmed(), QStringLiteral("BE"));
    EXPECT_EQ(s[klpx.kl_t].trimmed(), QStringLiteral("N"));
    EXPECT_EQ(s[klpx.kl_klstatus].trimmed(), QStringLiteral("G"));
    EXPECT_EQ(s[klpx.kl_srt].trimmed(), QStringLiteral("B"));
    EXPECT_EQ(s[klpx.kl_datc], QDate(2026, 3, 2));
    EXPECT_EQ(s[klpx.kl_userw].trimmed(), QStringLiteral("JD"));

    auto addresses = rows(schema::f_kapx, "ka_ref", QStringLiteral("000001"));
    ASSERT_EQ(addresses.size(), 2u);
    // Sorted here so that the checks do not lean on the order in which rows() returns them. Line
    // codes go up by 20: 000020, 000040.
    std::sort(addresses.begin(), addresses.end(),
              [](const auto& a, const auto& b) { return a[schema::f_kapx.ka_cod] < b[schema::f_kapx.ka_cod]; });
    EXPECT_EQ(addresses[0][schema::f_kapx.ka_cod], QStringLiteral("000020"));
    EXPECT_EQ(addresses[0][schema::f_kapx.ka_nam].trimmed(), QStringLiteral("Magazijn Noord")) << "as typed";
    EXPECT_EQ(addresses[0][schema::f_kapx.ka_str].trimmed(), QStringLiteral("Kerkstraat 1"));
    EXPECT_EQ(addresses[1][schema::f_kapx.ka_cod], QStringLiteral("000040"));
    auto contacts = rows(schema::f_kppx, "kp_ref", QStringLiteral("000001"));
    ASSERT_EQ(contacts.size(), 2u);
    for (const auto& c : contacts) {
        // Equality with the current time holds only because the fixture stops the clock.
        EXPECT_EQ(c[schema::f_kppx.kp_datw], clock::now()) << "a changed contact is stamped at once";
        EXPECT_EQ(c[schema::f_kppx.kp_userw].trimmed(), QStringLiteral("JD"));
    }
}

TEST_P(CustomerByKeyboard, NamesWithQuotesBracketsPercentAndAccentsAreStoredAndFoundAsTyped)
{
    controls::registerForms(); // the filter dialog and the lookup
    // Two near misses for the search below: the first has the name without quotes, accent and
    // percentage, the second has the 50 without its % sign.
    customer("000101", "D'HONDT BIS");
    customer("000102", "50 PROCENT");
    auto f = open();
    drive.key(*f, Qt::Key_F5);
    // The free code is 000001 again although 000101 and 000102 exist, so it is not simply the
    // highest plus one.
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    // The capitals have to reach the accented letter too: é becomes É, while quotes, brackets and
    // % stay as they are.
    const QString typed = QString::fromUtf8("d'hondt \"bis\" (ré) [50%]");
    const QString upper = QString::fromUtf8("D'HONDT \"BIS\" (RÉ) [50%]");
    drive.type(*f, typed);
    drive.key(*f, Qt::Key_Tab);
    drive.key(*f, Qt::Key_K, Qt::AltModifier);
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    // Holds the characters that mean something in SQL: the quote ends a text, % and _ are
    // wildcards in LIKE, and the backslash can be an escape.
    const QString contact = QString::fromUtf8("Renée O'Neil {x} 100% \\ _");
    drive.type(*f, contact);
    drive.key(*f, Qt::Key_Tab);
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    drive.verifyMessages();
    const auto stored = rows(klpx, "kl_cod", QStringLiteral("000001"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][klpx.kl_opv].trimmed(), upper);
    EXPECT_EQ(stored[0][klpx.kl_nam].trimmed(), upper);
    const auto contacts = rows(schema::f_kppx, "kp_ref", QStringLiteral("000001"));
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0][schema::f_kppx.kp_nam].trimmed(), contact) << "contacts keep their case";

    // Found through the customer filter: the name contains the typed text, quotes, brackets and % alike.
    f->goTo(QStringLiteral("000101"));
    QStringList found;
    // Set up before Ctrl+F2, because that key call does not come back until the dialogs it opens
    // are closed. The script gets each modal form in turn: the filter is filled in and accepted,
    // then the lookup is read and accepted.
    test::ModalScript script([&](ui::FormWindow& w) {
        if (auto* filter = dynamic_cast<controls::FilterDialog*>(&w)) {
            drive.click(w, QStringLiteral("fl_bevat2"));
            drive.type(w, QString::fromUtf8("\"bis\" (ré) [50%]"));
            filter->accept();
        } else if (auto* lookup = dynamic_cast<controls::LookupForm*>(&w)) {
            // Walking to the end leaves no current record, hence the return to the top before
            // accept() takes one.
            for (lookup->area()->goTop(); !lookup->area()->eof(); lookup->area()->skip())
                found << lookup->area()->current()[klpx.kl_cod].trimmed();
            lookup->area()->goTop();
            lookup->accept();
        }
    });
    drive.key(*f, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(script.seen, (QStringList {"filtklant", "serklt"}));
    EXPECT_EQ(found, QStringList {"000001"}) << "neither the other D'HONDT nor the 50 without %";
    // The form stood on 000101 before the search, so this code can only come from the lookup.
    EXPECT_EQ(f->code(), QStringLiteral("000001"));
    drive.verifyMessages();
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomerByKeyboard, ::testing::ValuesIn(test::customerEngines()));

} // namespace
