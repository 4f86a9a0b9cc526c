// Finding and listing customers, on both engines: the customer search by name and number under a status,
// the search by phone number and contact name, the list and the labels printed to PDF, and the e-mail
// address file; names with quotes, brackets, % and accents found, filtered and printed as typed.
#include "fixture.h"

#include "masterdata/customers/customerlookup.h"
#include "masterdata/customers/customerprint.h"
#include "masterdata/customers/emailexport.h"
#include "masterdata/customers/module.h"
#include "masterdata/customers/phonesearch.h"
#include "masterdata/customers/selection.h"
#include "platform/data/area.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "routines/register.h"
#include "session/codelists.h"

#include "platform/data/session.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

using namespace orv;
using namespace orv::masterdata::customers;
using schema::klpx;
using test::Driver;

namespace {

// Apostrophe, brackets and percent sign have a meaning of their own in SQL literals and patterns,
// so a search or filter that fails to escape them goes wrong on this name. The accented name is
// UTF-8 and must be read with fromUtf8, not fromLatin1.
const char* const kQuoted = "O'BRIEN & [ZONEN] 100%";
const char* const kAccented = "CAFÉ L'ÉTOILE";

// Four customers serve all the tests: 000011 and 000012 have status G, 000013 is a prospect, and
// 000014 has a blank status. Only 000011 has contacts, two of them. The row counts and lists
// expected below follow from this set, so a customer or contact added here changes them.
class FindAndList : public test::CustomerDossier {
protected:
    void SetUp() override
    {
        CustomerDossier::SetUp();
        add("000011", "BAKKERIJ NOORD", "G", "9000", "GENT", "09/223.45.67");
        add("000012", kQuoted, "G", "1000", "BRUSSEL", "02 511 00 00");
        add("000013", "PROSPECT NV", "P", "9000", "GENT", "");
        add("000014", kAccented, "", "2000", "ANTWERPEN", "+32 3 233 44 55");
        // Piet carries interest 01 and a mobile number. Anna carries no interest, and her phone
        // has the same digits as her customer's, which lets the phone search show that a customer
        // comes out once.
        row(schema::f_kppx,
            {{"kp_ref", "000011"},
             {"kp_cod", "000020"},
             {"kp_nam", "PIET PEETERS"},
             {"kp_gsm", "0475/12.34.56"},
             {"kp_interesse", "01"}});
        row(schema::f_kppx,
            {{"kp_ref", "000011"}, {"kp_cod", "000040"}, {"kp_nam", "ANNA [50%]"}, {"kp_tel", "09 223 45 67"}});
        registerCustomerForms();
        printing::config().layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        // Stands in for the file dialog. The path has no extension; the print adds .pdf, which
        // `printed` relies on.
        printing::config().chooseFile = [this](const QString&, const QString&) { return pdf; };
    }
    void TearDown() override
    {
        // Modal handlers capture locals of the test that set them, so the handler is dropped
        // first. Forms still open are deleted before the base class tears down what they work on.
        ui::setModalHandler({});
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        printing::config().chooseFile = {};
        CustomerDossier::TearDown();
    }
    void add(const char* code, const char* name, const char* status, const char* pnr, const char* town, const char* tel)
    {
        // The name goes into both kl_opv and kl_nam, so searching, sorting and printing see the
        // same text whichever of the two they use.
        row(klpx,
            {{"kl_cod", code},
             {"kl_opv", name},
             {"kl_nam", name},
             {"kl_lnd", "000020"},
             {"kl_t", "N"},
             {"kl_klstatus", status},
             {"kl_str", "Kerkstraat 1"},
             {"kl_pnr", pnr},
             {"kl_wpl", town},
             {"kl_tel", tel}});
    }
    // With ORV_SCREENSHOTS set, the window as a PNG in that folder.
    static void shot(QWidget& w, const char* name)
    {
        if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty())
            w.window()->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QString::fromLatin1(name) + ".png"));
    }
    static QString codeOf(CustomerLookup& l) { return l.area()->current()[klpx.kl_cod].trimmed(); }
    static QStringList codes(data::Cursor& c, const char* field = "kl_cod")
    {
        // Keeps the cursor's own order, so callers can check sorting as well as content. The
        // cursor is left at its end; go to the top again before reading from it.
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << c.value(QString::fromLatin1(field)).text().trimmed();
        return out;
    }
    // Prints the form to a PDF file by its OK key; the text of the pages.
    QString printed(printing::PrintForm& f)
    {
        f.output_type = printing::FileOutput;
        f.sel_outputtype = QStringLiteral("PDF");
        f.sel_outputdestination = QStringLiteral("B");
        drive.expectMessage("Bestand aangemaakt");
        auto* ok = f.findChild<QPushButton*>(QStringLiteral("Command1"));
        // Space presses the button that has the focus, so the focus is set first. The message is
        // announced before that, because it appears during the key press.
        ok->setFocus(Qt::TabFocusReason);
        drive.key(f, Qt::Key_Space);
        drive.verifyMessages();
        if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
            const QString keep = QDir(QString::fromLocal8Bit(where)).filePath(f.rapport + QStringLiteral(".pdf"));
            // QFile::copy does not overwrite, so a copy from an earlier run is removed first.
            QFile::remove(keep);
            QFile::copy(pdf + QStringLiteral(".pdf"), keep);
        }
        QProcess text;
        // The final dash sends the text to standard output, where it is read below. Without
        // pdftotext installed the wait fails, and with it the test.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf + QStringLiteral(".pdf"), QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished());
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    // Built from `dir` of the base class, which is constructed before this member.
    QString pdf = dir.filePath(QStringLiteral("klt"));
};

// The search opens on ordinary customers: a name is found by typing it, a prospect's number only once
// the status lets prospects in; Enter hands the code back.
TEST_P(FindAndList, TheSearchFindsACustomerByNameAndNumberUnderItsStatus)
{
    {
        // The inner block ends this session before the search opens.
        data::DataSession s(db);
        auto& a = s.select(klpx);
        a.setOrder(klpx.code);
        ASSERT_TRUE(a.seek(QStringLiteral("000013"), true));
        a.set(klpx.kl_rvc9, QStringLiteral("Enkel contant"));
    }
    QString caption;
    // The handler plays the clerk while openModal is waiting; the key it ends with decides what
    // openModal returns. The cast to a reference throws if another form was opened.
    ui::setModalHandler([&](ui::FormWindow& w) {
        auto& l = dynamic_cast<CustomerLookup&>(w);
        Driver::activate(l);
        EXPECT_EQ(l.status()->currentData().toString(), QStringLiteral("G"));
        drive.type(l, QStringLiteral("bak"));
        EXPECT_EQ(codeOf(l), QStringLiteral("000011"));
        caption = l.caption();
        // The three backspaces take away "bak" before the next name is typed.
        drive.type(l, QStringLiteral("\b\b\bO'BRIEN & [Z"));
        EXPECT_EQ(codeOf(l), QStringLiteral("000012")) << "quotes and brackets are typed as they stand";
        EXPECT_EQ(l.grid()->visibleTexts().size(), 2) << "the prospect and the blank status are left out";

        // The rows of each status: a blank status is ordinary only under "Alle klanten".
        for (auto [code, rows] :
             {std::pair {"P", 1}, std::pair {"B", 0}, std::pair {"1", 3}, std::pair {"A", 4}, std::pair {"G", 2}}) {
            // P gives only 000013, and B nobody. 1 takes G and P together, three rows, but not the
            // blank status; A adds 000014 and makes four. G comes last, so the steps below
            // continue among ordinary customers.
            l.status()->setCurrentIndex(l.status()->findData(QString::fromLatin1(code)));
            EXPECT_EQ(l.grid()->visibleTexts().size(), rows) << code;
        }
        EXPECT_EQ(l.caption(), QStringLiteral("Opzoeken klanten <O'BRIEN & [Z>")) << "the typed text stays";

        drive.key(l, Qt::Key_Tab); // the number column
        drive.type(l, QStringLiteral("13"));
        EXPECT_NE(codeOf(l), QStringLiteral("000013")) << "a prospect's number is not found among ordinary ones";
        l.status()->setCurrentIndex(l.status()->findData(QStringLiteral("P")));
        drive.key(l, Qt::Key_Tab);
        EXPECT_EQ(l.grid()->currentColumn(), 0) << "under P only the lookup name searches";
        l.status()->setCurrentIndex(l.status()->findData(QStringLiteral("A")));
        EXPECT_EQ(l.grid()->visibleTexts().size(), 4);
        // The backspaces clear the earlier search text. The status is A by now, since 000014 has a
        // blank status and would not be listed under G.
        drive.type(l, QString::fromUtf8("\b\b\b\b\b\b\b\b\b\b\b\b\bCAFÉ"));
        EXPECT_EQ(codeOf(l), QStringLiteral("000014")) << "an accent is found as typed";
        drive.key(l, Qt::Key_Tab);
        drive.type(l, QStringLiteral("13"));
        EXPECT_EQ(codeOf(l), QStringLiteral("000013")) << "typed digits are zero-filled to six";
        EXPECT_EQ(l.info()->text(), QStringLiteral("Enkel contant")) << "the info text of the current customer";
        shot(l, "serklt");
        drive.key(l, Qt::Key_Return);
    });
    // Return hands back the current row's code, here the one found by typing 13.
    EXPECT_EQ(ui::FormRegistry::instance().openModal(QStringLiteral("serklt")).text(), QStringLiteral("000013"));
    EXPECT_EQ(caption, QStringLiteral("Opzoeken klanten <BAK>"));
}

// By town, through the filter of the customer filter dialog: every status still narrows it.
TEST_P(FindAndList, TheSearchKeepsTheUsersFilterUnderEveryStatus)
{
    QStringList seen;
    ui::setModalHandler([&](ui::FormWindow& w) {
        auto& l = dynamic_cast<CustomerLookup&>(w);
        Driver::activate(l);
        for (const char* code : {"G", "A", "1", "P"}) {
            l.status()->setCurrentIndex(l.status()->findData(QString::fromLatin1(code)));
            QStringList rows;
            // The second column of a row's text is the customer code.
            for (const QString& r : l.grid()->visibleTexts())
                rows << r.section(QStringLiteral(" | "), 1, 1).trimmed();
            seen << QString::fromLatin1(code) + QLatin1Char('=') + rows.join(QLatin1Char(','));
        }
        drive.key(l, Qt::Key_Escape);
    });
    // The sixth argument is the filter. It matches 000011 and 000013, both in GENT; the status
    // then narrows that pair, so G leaves the first and P the second.
    const std::vector<Value> args {Value(QString()), Value(QString()), Value(),
                                   Value(false),     Value(),          Value(QStringLiteral("upper(kl_wpl) = 'GENT'"))};
    EXPECT_TRUE(ui::FormRegistry::instance().openModal(QStringLiteral("serklt"), args).text().isEmpty())
        << "Escape hands nothing back";
    EXPECT_EQ(seen, (QStringList {"G=000011", "A=000011,000013", "1=000011,000013", "P=000013"}));
}

// A number is found whatever way it was written, on the customer or on a contact, and each customer once;
// a contact by a part of its name, brackets and % included.
TEST_P(FindAndList, ThePhoneSearchComparesDigitsAndTheContactSearchParts)
{
    struct Case {
        const char* typed;
        QStringList codes;
    };
    // Whole numbers are compared by their digits, not parts of them. Without its zero, 032334455
    // is the tail of the stored 3232334455 and still finds nothing, and a lone 1 finds nobody
    // although several numbers contain that digit.
    const std::vector<Case> phones {
        {"092234567", {"000011"}}, // stored as 09/223.45.67, and on a contact as 09 223 45 67
        {"92234567", {"000011"}}, // the leading zero does not count
        {"475123456", {"000011"}}, // a contact's mobile
        {"3232334455", {"000014"}}, // +32 3 233 44 55 by its international digits
        {"032334455", {}}, // ... not by its national form
        {"1", {}},
    };
    for (const auto& c : phones) {
        QStringList got;
        for (const auto& f : findByPhone(*db, QString::fromLatin1(c.typed), false))
            got << f.code;
        EXPECT_EQ(got, c.codes) << c.typed;
    }

    PhoneSearch search;
    ASSERT_TRUE(search.start());
    Driver::activate(search);
    search.contact()->setFocus();
    // Taken literally, this is a part of ANNA [50%]; read as a pattern, the bracket and percent
    // sign would mean something else.
    drive.type(search, QStringLiteral("[50%"));
    EXPECT_EQ(search.contact()->text(), QStringLiteral("[50%"));
    QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("cmdKpKlanten")), Qt::LeftButton);
    ASSERT_EQ(search.results()->rowCount(), 1);
    EXPECT_EQ(search.results()->item(0, 1)->text(), QStringLiteral("000011"));
    search.contact()->setFocus();
    // The question mark stands for one character, so P?ET fits PIET.
    drive.type(search, QStringLiteral("p?et"));
    EXPECT_EQ(search.contact()->text(), QStringLiteral("P?ET")) << "upper case as typed";
    QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("cmdKpKlanten")), Qt::LeftButton);
    ASSERT_EQ(search.results()->rowCount(), 1);
    search.number()->setFocus();
    // Only Piet's mobile has this number, yet the hit shows the name of his customer.
    drive.type(search, QStringLiteral("0475123456"));
    QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("cmdTelKlanten")), Qt::LeftButton);
    ASSERT_EQ(search.results()->rowCount(), 1);
    EXPECT_EQ(search.results()->item(0, 0)->text(), QStringLiteral("BAKKERIJ NOORD"));
    shot(search, "kivsearchtel");

    // A double click opens the customer form on the hit once the search has closed, so that the form is the
    // window left in front.
    struct Forms : routines::FormHost {
        // Must be set before a hit is opened, because open() asks the search whether it has closed
        // already.
        PhoneSearch* search = nullptr;
        QStringList opened;
        std::optional<int> openStatus(const QString&) override { return std::nullopt; }
        void bringForward(const QString&) override { }
        void close(const QString&) override { }
        void open(const QString& form, const std::vector<Value>& parameters) override
        {
            opened << form + QLatin1Char(' ') + parameters.at(0).text()
                    + (search->closed() ? QStringLiteral(" after") : QStringLiteral(" before"));
        }
        void goTo(const QString&, const Value&) override { }
    } forms;
    forms.search = &search;
    routines::setFormHost(&forms);
    search.results()->setCurrentCell(0, 0);
    // The signal is raised directly instead of by two mouse clicks. Opening waits for the search
    // to close, so pending events are run before the result is checked.
    emit search.results()->cellDoubleClicked(0, 0);
    Driver::settle();
    // The host is a local object and is taken out before it goes out of scope.
    routines::setFormHost(nullptr);
    EXPECT_EQ(forms.opened, QStringList {"klanten 000011 after"});
}

// The list selects by postcode and status and prints the names as typed; the labels per contact.
TEST_P(FindAndList, TheListAndTheLabelsPrintTheSelectedCustomers)
{
    CustomerSelection ghent;
    // A postcode selects by its beginning: 9 takes in 9000. The default kind of customer leaves
    // the prospect in GENT out, and kind 2 brings it in.
    ghent.postnr = QStringLiteral("9");
    EXPECT_EQ(codes(*customerListCursor(*db, ghent, ByName, false)), QStringList {"000011"});
    ghent.soortklant = QStringLiteral("2");
    EXPECT_EQ(codes(*customerListCursor(*db, ghent, ByName, false)), (QStringList {"000011", "000013"}));
    CustomerSelection ordinary;
    EXPECT_EQ(codes(*customerListCursor(*db, ordinary, ByCode, false)), (QStringList {"000011", "000012", "000014"}))
        << "a blank status counts as ordinary";
    // True gives a row per contact. A customer without contacts keeps one row with an empty
    // contact name, so three customers make four rows: two for 000011 and one each for 000012 and
    // 000014.
    EXPECT_EQ(codes(*customerListCursor(*db, ordinary, ByCode, true), "kp_nam"),
              (QStringList {"PIET PEETERS", "ANNA [50%]", "", ""}));

    CustomerPrint f;
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    f.volgorde = ByName;
    shot(f, "prtklt2");
    const QString list = printed(f);
    for (const char* name : {"BAKKERIJ NOORD", kQuoted, kAccented})
        EXPECT_TRUE(list.contains(QString::fromUtf8(name))) << name << "\n" << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("PROSPECT NV")));

    CustomerPrint labels;
    ASSERT_TRUE(labels.start());
    Driver::activate(labels);
    // The list kind by keyboard, as the clerk chooses it.
    drive.click(labels, QStringLiteral("lijst"));
    // Home goes to the first kind and one Down to the second; Tab leaves the list, after which
    // `lijst` must hold 2.
    drive.key(labels, Qt::Key_Home);
    drive.key(labels, Qt::Key_Down);
    drive.key(labels, Qt::Key_Tab);
    ASSERT_EQ(labels.lijst, 2);
    shot(labels, "prtklt2_labels");
    labels.afdkp = true;
    labels.sel_tav = QStringLiteral("T.a.v.");
    // The count is of labels rather than customers: with `afdkp` on, the two contacts of 000011
    // count separately, which makes 4 out of 3 customers.
    drive.expectMessage("Totaal aantal klanten binnen deze selectie : 4");
    labels.showCount();
    const QString sheet = printed(labels);
    EXPECT_EQ(labels.rapport, QStringLiteral("LBKlant"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("T.a.v. ANNA [50%]"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QString::fromUtf8(kAccented)));
}

// Per contact with interests: a customer with a matching contact gives only that contact; a customer
// without contacts comes out only by its own interests, under every option.
TEST_P(FindAndList, PerContactTheInterestsOfContactsAndCustomersDecide)
{
    data::DataSession s(db);
    auto& a = s.select(klpx);
    a.setOrder(klpx.code);
    ASSERT_TRUE(a.seek(QStringLiteral("000012"), true));
    // 000012 has no contacts, so its own interest is the only thing that can select it; 000014 has
    // neither contacts nor an interest.
    a.set(klpx.kl_intresses, QStringLiteral("01"));
    struct Case {
        int option;
        QStringList rows; // customer/contact
    };
    // Options 1, 2 and 4 agree on this data: Piet by his interest and 000012 by its own, while
    // Anna stays out although her customer has a matching contact. Option 3 turns it round and
    // gives those without the interest: Anna and 000014.
    const std::vector<Case> cases {
        {1, {"000011/PIET PEETERS", "000012/"}},
        {2, {"000011/PIET PEETERS", "000012/"}},
        {3, {"000011/ANNA [50%]", "000014/"}},
        {4, {"000011/PIET PEETERS", "000012/"}},
    };
    for (const auto& c : cases) {
        CustomerSelection sel;
        sel.intresses = QStringLiteral("01");
        sel.intressesSelectie = c.option;
        auto cur = customerListCursor(*db, sel, ByCode, true);
        QStringList got;
        for (cur->goTop(); !cur->eof(); cur->skip())
            got << cur->value(QStringLiteral("kl_cod")).text().trimmed() + QLatin1Char('/')
                    + cur->value(QStringLiteral("kp_nam")).text().trimmed();
        EXPECT_EQ(got, c.rows) << c.option;
    }
}

// The e-mail file: one line per customer with an address and status G, in lookup-name order, shaped; an
// unwritable folder says so and writes nothing.
TEST_P(FindAndList, TheEmailFileHoldsOneShapedLinePerCustomer)
{
    data::DataSession s(db);
    auto& a = s.select(klpx);
    a.setOrder(klpx.code);
    const auto mail = [&](const char* code, const char* address, const char* tel) {
        ASSERT_TRUE(a.seek(QString::fromLatin1(code), true));
        a.set(klpx.kl_email, QString::fromLatin1(address));
        a.set(klpx.kl_tel, QString::fromLatin1(tel));
    };
    // Each part of this line needs shaping: the prefix goes and the address becomes lower case,
    // the line break in the phone field becomes a space, and the semicolon becomes a comma because
    // semicolons separate the fields of the file.
    mail("000011", "MAILTO:Info@Noord.example", "09/223.45.67\r\n09/223.45.68; fax");
    mail("000012", "obrien@example.com", "");
    mail("000013", "prospect@example.com", "1");
    // Has an address but a blank status, so unlike in the printed list it is left out here. With
    // the prospect gone too, two customers remain.
    mail("000014", "cafe@example.com", "");

    EmailExport f;
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    f.pathBox()->setText(dir.path());
    shot(f, "kivexpemail");
    drive.expectMessage("Bestand is aangemaakt, klanten: 2");
    f.buttons()->pressOk();
    drive.verifyMessages();
    QFile out(dir.filePath(QStringLiteral("email.txt")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Only a letter at the start of a word following a space stays a capital: O'BRIEN becomes
    // O'brien and [ZONEN] becomes [zonen]. Lines end in CR LF, and a customer without a phone
    // keeps the separator before the empty field.
    EXPECT_EQ(out.readAll(),
              QByteArray("Bakkerij Noord;info@noord.example;09/223.45.67 09/223.45.68, fax\r\n"
                         "O'brien & [zonen] 100%;obrien@example.com;\r\n"));

    EmailExport again;
    ASSERT_TRUE(again.start());
    Driver::activate(again);
    // This folder is never created, so the file in it cannot be opened.
    again.pathBox()->setText(dir.filePath(QStringLiteral("missing")));
    drive.expectMessage("Kan bestand niet openen");
    again.buttons()->pressOk();
    drive.verifyMessages();
    EXPECT_TRUE(again.isVisible()) << "the dialog stays open for another folder";
}

// The sheet of one customer, with its delivery addresses and contacts; an unknown code says so.
TEST_P(FindAndList, TheSheetShowsOneCustomerWithItsAddressesAndContacts)
{
    row(schema::f_kapx,
        {{"ka_ref", "000011"},
         {"ka_cod", "000020"},
         {"ka_nam", "Magazijn (achteraan)"},
         {"ka_str", "Dok 5"},
         {"ka_pnr", "9000"},
         {"ka_gem", "GENT"}});
    CustomerPrint f;
    // Parameters are given before start(), which takes the customer over into `klant`.
    f.parameters = {Value(QStringLiteral("000011"))};
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    drive.click(f, QStringLiteral("lijst"));
    drive.key(f, Qt::Key_Home);
    // Two steps down from the first kind reach the third, the sheet of one customer.
    drive.key(f, Qt::Key_Down);
    drive.key(f, Qt::Key_Down);
    drive.key(f, Qt::Key_Tab);
    ASSERT_EQ(f.lijst, 3);
    EXPECT_EQ(f.klant, QStringLiteral("000011")) << "the customer the form was opened with";
    shot(f, "prtklt2_sheet");
    const QString plain = printed(f);
    EXPECT_EQ(f.rapport, QStringLiteral("Klant"));
    EXPECT_TRUE(plain.contains(QStringLiteral("ANNA [50%]"))) << plain.toStdString();
    // With addresses and contacts both asked for, the print switches from the layout Klant to
    // klant_fiche_detail, which `rapport` shows after printing.
    f.sel_klantfiche_leveringsadressen = true;
    f.sel_klantfiche_kontactpersonen = true;
    f.refreshControls();
    const QString detail = printed(f);
    EXPECT_EQ(f.rapport, QStringLiteral("klant_fiche_detail"));
    for (const char* text : {"BAKKERIJ NOORD", "Magazijn (achteraan)", "Dok 5", "PIET PEETERS", "Leveringsadressen"})
        EXPECT_TRUE(detail.contains(QString::fromUtf8(text))) << text << "\n" << detail.toStdString();

    // ok() is called directly here because no file is to come out, only the message.
    f.klant = QStringLiteral("999999");
    f.refreshControls();
    drive.expectMessage("Klant niet gevonden : 999999");
    f.ok();
    drive.verifyMessages();
}

// The mailing file: per customer by name, per contact by code with the contact's own address, "Enkel
// mailing on" skipping contacts, "mailto:" dropped; written as a spreadsheet that opens.
TEST_P(FindAndList, TheMailingFileHoldsCustomersOrTheirContacts)
{
    {
        data::DataSession s(db);
        auto& a = s.select(klpx);
        a.setOrder(klpx.code);
        ASSERT_TRUE(a.seek(QStringLiteral("000012"), true));
        a.set(klpx.kl_email, QStringLiteral("MailTo:obrien@example.com"));
        auto& c = s.select(schema::f_kppx);
        // Contacts are looked up by name, so the whole table is walked. Piet alone gets the
        // mailing mark and an address of his own; Anna stays unmarked for the check further down.
        for (c.goTop(); !c.eof(); c.skip())
            if (c.current()[schema::f_kppx.kp_nam].trimmed() == u"PIET PEETERS") {
                c.set(schema::f_kppx.kp_mailing, true);
                c.set(schema::f_kppx.kp_str, QStringLiteral("Veldstraat 9"));
                c.set(schema::f_kppx.kp_email, QStringLiteral("mailto:piet@noord.example"));
            }
    }
    CustomerSelection all;
    auto perCustomer = mailingCursor(*db, all, false, false);
    // By name the accented customer comes second, before O'BRIEN, so two rows past the top is
    // 000012, whose address was stored with a prefix.
    EXPECT_EQ(codes(*perCustomer, "kl_nam"), (QStringList {"BAKKERIJ NOORD", QString::fromUtf8(kAccented), kQuoted}));
    perCustomer->goTop();
    perCustomer->skip(2);
    EXPECT_EQ(perCustomer->value(QStringLiteral("Email")).text().trimmed(), QStringLiteral("obrien@example.com"));

    // The first flag asks for a row per contact, the second for marked contacts only. Piet's row
    // shows his own street and address, while 000012 and 000014 show the customer's street and an
    // empty contact name.
    auto perContact = mailingCursor(*db, all, true, true);
    QStringList got;
    for (perContact->goTop(); !perContact->eof(); perContact->skip())
        got << QStringList {perContact->value(QStringLiteral("Klant")).text().trimmed(),
                            perContact->value(QStringLiteral("KpNaam")).text().trimmed(),
                            perContact->value(QStringLiteral("Straat")).text().trimmed(),
                            perContact->value(QStringLiteral("Email")).text().trimmed()}
                   .join(QLatin1Char('/'));
    EXPECT_EQ(got,
              (QStringList {"000011/PIET PEETERS/Veldstraat 9/piet@noord.example", "000012//Kerkstraat 1/",
                            "000014//Kerkstraat 1/"}))
        << "Anna is not marked for mailing; customers without contacts come out as themselves";

    CustomerPrint f;
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    f.chooseList(4);
    f.lijst = 4;
    f.sel_outputtype = QStringLiteral("STANDAARD");
    f.sel_outputdestination = QStringLiteral("B");
    f.output_type = printing::FileOutput;
    shot(f, "prtklt2_mailing");
    const QString sheet = dir.filePath(QStringLiteral("mailing"));
    // Replaces the fixture's file choice for this test. This name has no extension either; the
    // output adds .xls.
    printing::config().chooseFile = [&](const QString&, const QString&) { return sheet; };
    drive.expectMessage("bestand aangemaakt");
    EXPECT_TRUE(f.ok());
    drive.verifyMessages();
    const QString made = sheet + QStringLiteral(".xls");
    ASSERT_TRUE(QFileInfo::exists(made));
    // Reading the file back needs an office suite, so without one the test stops at the file's
    // existence.
    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        QProcess office;
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                      QStringLiteral("--outdir"), dir.path(), made});
        // Starting an office suite can take far longer than the 30 seconds Qt waits by default, so
        // two minutes are allowed.
        ASSERT_TRUE(office.waitForFinished(120000));
        // The converter keeps the base name and changes the extension, so mailing.xls becomes
        // mailing.csv in the same folder.
        QFile csv(dir.filePath(QFileInfo(made).completeBaseName() + QStringLiteral(".csv")));
        // An office suite without its spreadsheet reads no spreadsheet at all: nothing to compare then.
        if (!csv.exists()
            && QString::fromUtf8(office.readAllStandardError()).contains(QStringLiteral("could not be loaded"))
            && QStandardPaths::findExecutable(QStringLiteral("localc")).isEmpty())
            return;
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("BAKKERIJ NOORD"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("obrien@example.com")));
    }
}

// The expectations are the same for each engine, so sorting, upper case and pattern matching have
// to agree between them.
INSTANTIATE_TEST_SUITE_P(Engines, FindAndList, ::testing::ValuesIn(test::customerEngines()));

} // namespace
