/*
 * Drives the supplier form with simulated keystrokes against a test dossier, then reads the tables
 * back to see what was stored, kept or deleted. The tests get their form from open(), steer it
 * through drive, and compare what the controls show, the form's state and the rows in db. A
 * message is announced with drive.expectMessage before the key that raises it, and
 * drive.verifyMessages checks it afterwards. The clock, the user and the settings are reached
 * through global functions, so a value set there also holds for the steps that follow.
 */
#include "fixture.h"

#include "masterdata/suppliers/supplierform.h"
#include "platform/ui/control.h"
#include "schema/bookkeeping.h"
#include "schema/purchasing.h"
#include "session/systemsettings.h"

#include <QDir>
#include <QTabWidget>

using namespace orv;
using orv::masterdata::suppliers::SupplierForm;

namespace {

class SupplierFormTest : public test::SupplierDossier {
protected:
    // Inserts one booking for code 000007, the supplier that the delete cases create. The kind
    // separates two sorts of bookings on the same code: the cases below pass L for the supplier's
    // own and K for those of a customer.
    void booking(int year, const char* kind)
    {
        data::Record r(schema::hipx);
        r.set(schema::hipx.hi_bkj, Decimal(year));
        r.set(schema::hipx.hi_cde, QString::fromLatin1(kind));
        r.set(schema::hipx.hi_drk, QStringLiteral("000007"));
        db->insertRow(schema::hipx, r);
    }
    // Returns a form that is started, sized and active, ready for keys. A failed start is reported
    // with EXPECT because GoogleTest's ASSERT macros return without a value and so cannot be used
    // in a function that returns one.
    std::unique_ptr<SupplierForm> open()
    {
        auto f = std::make_unique<SupplierForm>();
        EXPECT_TRUE(f->start());
        f->resize(1000, 620);
        test::Driver::activate(*f);
        return f;
    }
    // Finds a page by the object name of its widget, so the order of the tabs does not matter. A
    // name that matches no page leaves the current page in front without any failure.
    void page(SupplierForm& f, const char* name)
    {
        auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("pages"));
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == QLatin1String(name))
                tabs->setCurrentIndex(i);
    }
};

TEST_F(SupplierFormTest, ANewSupplierWithTwoContactsIsMadeByKeyboard)
{
    auto f = open();
    drive.key(*f, Qt::Key_F5);
    ASSERT_EQ(f->state(), ui::FormState::NewKey);
    EXPECT_EQ(drive.text(*f, "lv_cod"), QStringLiteral("1")) << "the counter's number is proposed";
    // Return accepts the proposed key: the 1 is padded to the six digits under which the row is
    // stored, and the form goes from NewKey to Edit.
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_EQ(drive.text(*f, "lv_cod"), QStringLiteral("000001"));
    EXPECT_EQ(drive.focused(*f), QStringLiteral("lv_opv"));
    drive.type(*f, QStringLiteral("acme"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*f, "lv_nam"), QStringLiteral("ACME")) << "an empty name takes the lookup name";

    drive.key(*f, Qt::Key_K, Qt::AltModifier);
    // Ctrl+PageUp must precede each name, because it puts the focus in kp_nam, where the typing
    // then lands. Tab leaves the field before the next contact is begun.
    for (const char* name : {"Piet", "Anna"}) {
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(drive.focused(*f), QStringLiteral("kp_nam"));
        drive.type(*f, QString::fromLatin1(name));
        drive.key(*f, Qt::Key_Tab);
    }
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    drive.verifyMessages();

    const auto stored = rows(schema::lvpx, "lv_cod", QStringLiteral("000001"));
    ASSERT_EQ(stored.size(), 1u);
    const data::Record& s = stored[0];
    EXPECT_EQ(s[schema::lvpx.lv_nam].trimmed(), QStringLiteral("ACME"));
    // Nothing was typed into the country, language or status, so these checks pin the values that
    // the form fills in for a new supplier.
    EXPECT_EQ(s[schema::lvpx.lv_lnd].trimmed(), QStringLiteral("000020"));
    EXPECT_EQ(s[schema::lvpx.lv_eeg].trimmed(), QStringLiteral("BE"));
    EXPECT_EQ(s[schema::lvpx.lv_t].trimmed(), QStringLiteral("N"));
    EXPECT_EQ(s[schema::lvpx.lv_lvstatus].trimmed(), QStringLiteral("G"));
    EXPECT_EQ(s[schema::lvpx.lv_rvdat1], QDate(2026, 3, 2));
    EXPECT_EQ(s[schema::lvpx.lv_rvdat2], QDate(2026, 3, 2));
    EXPECT_EQ(s[schema::lvpx.lv_userw].trimmed(), QStringLiteral("JD"));
    auto contacts = rows(schema::f_kplvpx, "kp_ref", QStringLiteral("000001"));
    ASSERT_EQ(contacts.size(), 2u);
    // Sorting by contact code makes the checks independent of the order in which rows() returns
    // them. Piet was entered first and gets 000020; Anna follows one step of 20 later with 000040.
    std::sort(contacts.begin(), contacts.end(),
              [](const auto& a, const auto& b) { return a[schema::f_kplvpx.kp_cod] < b[schema::f_kplvpx.kp_cod]; });
    EXPECT_EQ(contacts[0][schema::f_kplvpx.kp_cod], QStringLiteral("000020"));
    EXPECT_EQ(contacts[0][schema::f_kplvpx.kp_nam].trimmed(), QStringLiteral("Piet"));
    EXPECT_EQ(contacts[1][schema::f_kplvpx.kp_cod], QStringLiteral("000040"));
    EXPECT_EQ(contacts[0][schema::f_kplvpx.kp_datw], clock::now()) << "a changed contact is stamped";

    // A later save moves "Wijzig" and the user.
    clock::set(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    session::app().user = QStringLiteral("KL");
    drive.key(*f, Qt::Key_F6);
    drive.click(*f, "lv_nam2");
    drive.type(*f, QStringLiteral("Afdeling Noord"));
    drive.key(*f, Qt::Key_PageDown);
    const data::Record again = rows(schema::lvpx, "lv_cod", QStringLiteral("000001"))[0];
    // The record is read afresh, since s still holds the values of the first save. The first date
    // stays at 2 March, while the second moves to the 9th, the day the clock was set to.
    EXPECT_EQ(again[schema::lvpx.lv_rvdat1], QDate(2026, 3, 2));
    EXPECT_EQ(again[schema::lvpx.lv_rvdat2], QDate(2026, 3, 9));
    EXPECT_EQ(again[schema::lvpx.lv_userw].trimmed(), QStringLiteral("KL"));

    // Pictures are written only when ORV_SCREENSHOTS names a folder, so an ordinary run skips this
    // block.
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
        // boundedTo caps width and height separately: a hint of 1500 by 600 would give 1366 by
        // 600.
        f->resize(f->sizeHint().boundedTo(QSize(1366, 700)));
        for (const char* p : {"gegevens", "betaalinfo", "kontakt", "boekhoudinfo"}) {
            page(*f, p);
            f->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("leveran_%1.png").arg(p)));
        }
    }
}

TEST_F(SupplierFormTest, ADeleteIsRefusedByOrdersAndRecentBookingsAndLeavesEverything)
{
    // The booking years are judged against this year. With 2026, a booking of 2021 still blocks
    // the delete and one of 2020 no longer does, so the cases sit on both sides of the five-year
    // limit.
    session::msys().set(session::ms.ms_lbj, QStringLiteral("2026"));
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message; // empty: the delete goes through
    };
    const std::vector<Case> cases = {
        {"a purchase order",
         [&] {
             code(schema::f_bshpx, {{"bh_nr", "00000001"}, {"bh_lev", "000007"}});
         },
         "Er zijn nog bestellingen bij deze leverancier"},
        {"a booking this year", [&] { booking(2026, "L"); },
         "Deze leverancier heeft afgelopen jaar nog boekingen verricht!"},
        {"a booking five years ago", [&] { booking(2021, "L"); },
         "Deze leverancier heeft de afgelopen 5 jaar nog boekingen verricht!"},
        {"a booking six years ago, of a customer with the code",
         [&] {
             booking(2020, "L");
             booking(2026, "K");
         },
         ""},
    };
    // The cases share one database, and a refused delete leaves its rows behind. Emptying the
    // tables first keeps one case's order or booking from blocking the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->zap(schema::f_bshpx);
        db->zap(schema::hipx);
        db->zap(schema::lvpx);
        db->zap(schema::f_kplvpx);
        db->zap(schema::leveran_log);
        supplier("000007", "ACME");
        code(schema::f_kplvpx, {{"kp_ref", "000007"}, {"kp_cod", "000020"}, {"kp_nam", "Piet"}});
        code(schema::leveran_log, {{"ll_leveran", "000007"}, {"ll_det", "000020"}, {"ll_oms", "Bezoek"}});
        c.make();
        // The form is opened after the rows are in place, so it starts on 000007, the only
        // supplier left, and F7 applies to that one.
        auto f = open();
        // A refused delete must show the refusal alone, without the question. Only when nothing
        // stands in the way is the question expected, and it is answered with yes.
        if (*c.message) {
            drive.expectMessage(QString::fromUtf8(c.message));
        } else {
            drive.expectMessage(QStringLiteral("Wilt u zeker dit record schrappen"), ui::AnswerYes);
        }
        drive.key(*f, Qt::Key_F7);
        drive.verifyMessages();
        const size_t left = *c.message ? 1u : 0u;
        EXPECT_EQ(rows(schema::lvpx, "lv_cod", QStringLiteral("000007")).size(), left);
        EXPECT_EQ(rows(schema::f_kplvpx, "kp_ref", QStringLiteral("000007")).size(), left);
        EXPECT_EQ(rows(schema::leveran_log, "ll_leveran", QStringLiteral("000007")).size(), 1u)
            << "the log stays with or without the supplier";
    }
}

TEST_F(SupplierFormTest, NoToTheQuestionKeepsAllAndReleasesTheLockAndALockedRowIsNotDeleted)
{
    const qint64 rec = supplier("000007", "ACME");
    code(schema::f_kplvpx, {{"kp_ref", "000007"}, {"kp_cod", "000020"}, {"kp_nam", "Piet"}});
    auto f = open();
    drive.expectMessage(QStringLiteral("Wilt u zeker dit record schrappen"), ui::AnswerNo);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    // The variable's own address serves as the owner's identity: it differs from whatever the form
    // uses, so the database sees a second user.
    const data::LockOwner other = &other;
    // This call does two jobs. Its success shows that the form let go of the record, and the lock
    // it takes is what makes the second F7 meet a locked row.
    EXPECT_TRUE(db->tryLockRecord(other, schema::lvpx, rec)) << "the lock went with the No";
    drive.expectMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    db->unlockRecord(other, schema::lvpx, rec);
    EXPECT_EQ(rows(schema::lvpx, "lv_cod", QStringLiteral("000007")).size(), 1u);
    EXPECT_EQ(rows(schema::f_kplvpx, "kp_ref", QStringLiteral("000007")).size(), 1u);
}

TEST_F(SupplierFormTest, OnlyAUserAllowedLevtypeChangesTheTypeOfAnExistingSupplier)
{
    supplier("000007", "ACME");
    // Grants every permission except LEVTYPE, so a read-only lv_typ can be put down to that one
    // key. The editable lv_nam beside it shows that the form as a whole is open for editing.
    session::app().perUser = [](const QString& key, bool) { return key != QLatin1String("LEVTYPE"); };
    auto f = open();
    drive.key(*f, Qt::Key_F6);
    EXPECT_FALSE(f->control(QStringLiteral("lv_typ"))->editable());
    EXPECT_TRUE(f->control(QStringLiteral("lv_nam"))->editable());
    drive.key(*f, Qt::Key_PageDown);
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    ASSERT_TRUE(f->creating());
    EXPECT_TRUE(f->control(QStringLiteral("lv_typ"))->editable());
    session::app().perUser = {};
}

TEST_F(SupplierFormTest, BelgianBankNumbersAreCheckedAndTheIbanGivesTheOldNumber)
{
    supplier("000007", "ACME");
    auto f = open();
    drive.key(*f, Qt::Key_F6);
    page(*f, "betaalinfo");
    // Works on whichever control has the focus and never clicks. That is enough for repeated
    // attempts, because a refused value keeps the focus where it was.
    auto retype = [&](const char* t) {
        drive.key(*f, Qt::Key_A, Qt::ControlModifier);
        drive.key(*f, Qt::Key_Delete);
        drive.type(*f, QString::fromLatin1(t));
        drive.key(*f, Qt::Key_Tab);
    };
    drive.click(*f, "lv_iban");
    drive.expectMessage(QStringLiteral("Ongeldig iban nr"));
    // Only the last digit is wrong here. The IBAN check moves BE68 to the end, writes its letters
    // as 11 and 14 and divides by 97: a valid number leaves 1, this one leaves 28.
    retype("be68539007547035");
    drive.verifyMessages();
    EXPECT_EQ(drive.focused(*f), QStringLiteral("lv_iban")) << "a refused IBAN keeps the focus";
    drive.expectMessage(QStringLiteral("Ongeldig iban nr"));
    // The digits are right this time, but without the country letters the number is refused as
    // well.
    retype("68539007547034");
    drive.verifyMessages();
    retype("be68539007547034");
    EXPECT_EQ(f->record()[schema::lvpx.lv_iban], QStringLiteral("BE68 5390 0754 7034"));
    EXPECT_EQ(drive.text(*f, "lv_iban"), QStringLiteral("BE68 5390 0754 7034"));
    EXPECT_EQ(drive.text(*f, "lv_bank"), QStringLiteral("539-0075470-34")) << "the old number from the IBAN";

    drive.click(*f, "lv_bank");
    drive.expectMessage(QStringLiteral("Ongeldig rekeningnr"));
    // The last two digits are the first ten modulo 97: 5390075470 leaves 34, so 35 is refused.
    retype("539-0075470-35");
    drive.verifyMessages();
    EXPECT_EQ(drive.focused(*f), QStringLiteral("lv_bank"));
    retype("");
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse) << "an empty account number passes";
    drive.verifyMessages();
}

} // namespace
