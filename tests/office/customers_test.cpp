/*
 * Tests letters merged from customer records, in the language of the customer. The fixture fills a
 * database with 200 customers and writes a Word template; customerMergeData turns the customers
 * into a table, and MailMerge combines that table with the template into one document. The tests
 * read the result back as plain text and, where the programs are installed, as pages of a PDF. The
 * base fixture supplies the session, the folder and the lists of opened documents and shown
 * messages that the assertions inspect.
 */
#include "office.h"

#include "office/customerletters.h"
#include "office/mailmerge.h"
#include "platform/data/database.h"
#include "platform/files/worddoc.h"
#include "platform/os/process.h"
#include "schema/customers.h"
#include "schema/letters.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace orv;
using files::WordDocumentBuilder;

namespace {

class CustomerLettersTest : public test::OfficeTest {
protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        // One text in four languages. The template reaches it as «_aanhef», the name with an
        // underscore in front, and the merge picks the column that matches the language of the
        // customer.
        add(schema::word_vertalingen,
            {{"wv_naam", "aanhef"},
             {"wv_tekstnl", "Geachte klant"},
             {"wv_tekstfr", "Cher client"},
             {"wv_teksten", "Dear customer"},
             {"wv_tekstdt", "Sehr geehrter Kunde"}});
        data::Transaction tx(*db);
        auto& k = session->select(schema::klpx);
        // Everything about a customer follows from its number, so the tests can compute what to
        // expect. Customer 2 has language E (2 % 4 = 2), a balance of 2000.50 and the date 3
        // January 2026. Customer 4 is the first with language N.
        for (int i = 1; i <= customers; ++i) {
            data::Record r(schema::klpx);
            r.set(schema::klpx.kl_cod, QString::number(i).rightJustified(6, u'0'));
            r.set(schema::klpx.kl_nam, QStringLiteral("Klant %1").arg(i));
            r.set(schema::klpx.kl_t, QString(QStringLiteral("NFED").at(i % 4)));
            r.set(schema::klpx.kl_totop, Decimal::of("1000.25") * Decimal(i));
            r.set(schema::klpx.kl_datc, QDate(2026, 1, 1).addDays(i));
            k.appendRecord(r);
        }
        tx.commit();
        // Four lines that are not empty per letter. The merge test counts on that number when it
        // cuts the result into letters.
        WordDocumentBuilder()
            .line(QStringLiteral("«kl_nam»"))
            .line(QStringLiteral("Leuven, «datum»"), WordDocumentBuilder::Align::Right)
            .line(QStringLiteral("«_aanhef»,"))
            .line(QStringLiteral("Uw saldo bedraagt «kl_totop» EUR sinds «kl_datc»."))
            .save(folder + QStringLiteral("/saldo.docx"));
    }
    static constexpr int customers = 200;
};

TEST(LetterTextTest, AmountsAndDatesAreWrittenAsTheCustomerReadsThem)
{
    // The amount comes in as text with a decimal point and is filled up to the requested decimals.
    // Dutch puts points between the thousands and a comma before the decimals; English does the
    // reverse.
    EXPECT_EQ(office::letterAmount(QStringLiteral("1234567.5"), 2, QStringLiteral("N")),
              QStringLiteral("1.234.567,50"));
    EXPECT_EQ(office::letterAmount(QStringLiteral("-1234.5"), 2, QStringLiteral("E")), QStringLiteral("-1,234.50"));
    EXPECT_EQ(office::letterAmount(QStringLiteral("999"), 0, QStringLiteral("F")), QStringLiteral("999"));
    const QDate d(2026, 3, 5);
    EXPECT_EQ(office::letterDate(d, QStringLiteral("N")), QStringLiteral("5 maart 2026"));
    EXPECT_EQ(office::letterDate(d, QStringLiteral("F")), QStringLiteral("5 mars 2026"));
    EXPECT_EQ(office::letterDate(d, QStringLiteral("E")), QStringLiteral("5 March 2026"));
    EXPECT_EQ(office::letterDate(d, QStringLiteral("D")), QStringLiteral("5. März 2026"));
    // An unknown language falls back to Dutch.
    EXPECT_EQ(office::letterDate(d, QStringLiteral("X")), QStringLiteral("5 maart 2026"));
}

TEST_P(CustomerLettersTest, TwoHundredCustomersAreMergedInTheirLanguageWithinTenSeconds)
{
    QElapsedTimer timer;
    timer.start();
    const QDate today(2026, 12, 29);
    // The empty selection takes all customers.
    const files::MergeTable data = office::customerMergeData(*session, {}, today);
    office::MailMerge m;
    m.cDocName = folder + QStringLiteral("/saldo.docx");
    m.data = data;
    m.action = office::MergeAndOpen;
    m.mergeDoc = folder + QStringLiteral("/saldo-merged.docx");
    ASSERT_TRUE(m.makeOutput());
    // The measured time covers both collecting the data and writing the document. Filling the
    // database is done in SetUp and does not count, nor does the reading back below.
    EXPECT_LT(timer.elapsed(), 10000);
    ASSERT_EQ(opened, std::vector<QString> {m.mergeDoc});

    // Empty lines are dropped, so the number of lines depends only on the text of the template.
    const QStringList lines = files::WordDocument::open(m.mergeDoc).plainText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), customers * 4);
    const QStringList greeting {"Geachte klant", "Cher client", "Dear customer", "Sehr geehrter Kunde"};
    for (int i = 1; i <= customers; ++i) {
        // The position in "NFED" is also the index in the list of greetings. Customer 5 gives 5 %
        // 4 = 1, language F and "Cher client".
        const int language = QStringLiteral("NFED").indexOf(QStringLiteral("NFED").at(i % 4));
        const QString amount = office::letterAmount((Decimal::of("1000.25") * Decimal(i)).toString(2), 2,
                                                    QString(QStringLiteral("NFED").at(i % 4)));
        // The date at the top is written out in the language of the customer, but the date in the
        // sentence is dd/MM/yyyy for everyone.
        const QStringList expected {
            QStringLiteral("Klant %1").arg(i),
            QStringLiteral("Leuven, ") + office::letterDate(today, QString(QStringLiteral("NFED").at(i % 4))),
            greeting[language] + u',',
            QStringLiteral("Uw saldo bedraagt %1 EUR sinds %2.")
                .arg(amount, QDate(2026, 1, 1).addDays(i).toString(QStringLiteral("dd/MM/yyyy")))};
        ASSERT_EQ(lines.mid((i - 1) * 4, 4), expected) << "customer " << i;
    }
    // The loop builds its expectations with letterDate and letterAmount themselves. These two
    // literal lines for customer 1, who is French, would catch a mistake in those functions.
    EXPECT_EQ(lines[1], QStringLiteral("Leuven, 29 décembre 2026"));
    EXPECT_EQ(lines[3], QStringLiteral("Uw saldo bedraagt 1.000,25 EUR sinds 02/01/2026."));

    // Only the chosen customers; a letter with a field the customers lack says which.
    const files::MergeTable some = office::customerMergeData(
        *session, {QStringLiteral("000010"), QStringLiteral("000019"), QStringLiteral("F")}, today);
    // Between 000010 and 000019, the customers with language F are those whose number leaves 1
    // when divided by 4: 13 and 17.
    ASSERT_EQ(some.rows.size(), 2U);
    EXPECT_EQ(some.rows[0][some.column(QStringLiteral("kl_cod"))], QStringLiteral("000013"));
    WordDocumentBuilder().line(QStringLiteral("«kl_nam» «kl_polis»")).save(folder + QStringLiteral("/fout.docx"));
    m.cDocName = folder + QStringLiteral("/fout.docx");
    m.mergeDoc = folder + QStringLiteral("/fout-merged.docx");
    // An unknown field stops the whole merge: the message names the field and no document is left
    // behind.
    EXPECT_FALSE(m.makeOutput());
    EXPECT_EQ(messages, QStringList {"De brief fout.docx gebruikt velden die de gegevensbron niet kent : kl_polis"});
    EXPECT_FALSE(QFile::exists(m.mergeDoc));
}

// The merged letters as a word processor shows them: one page per customer, the text as merged.
TEST_P(CustomerLettersTest, MergedLettersOpenInAWordProcessorOnePagePerCustomer)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Both programs are needed, one to make the PDF and one to read it. Without them the test is
    // skipped and does not fail.
    if (office.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "no word processor to check the documents with";
    // The local variable has the same name as the namespace. This still compiles because a name
    // before :: is looked up among namespaces and types only.
    office::MailMerge m;
    m.cDocName = folder + QStringLiteral("/saldo.docx");
    m.data = office::customerMergeData(*session, {QStringLiteral("000001"), QStringLiteral("000003"), {}},
                                       QDate(2026, 12, 29));
    m.action = office::MergeAndOpen;
    m.mergeDoc = folder + QStringLiteral("/drie.docx");
    ASSERT_TRUE(m.makeOutput());
    // A profile folder of its own keeps the conversion apart from the settings, and from a running
    // copy, of the user who runs the test.
    ASSERT_EQ(os::runProgram(office,
                             {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/lo"),
                              QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                              QStringLiteral("--outdir"), folder, m.mergeDoc},
                             120000),
              0);
    // The last argument, a dash, sends the text to standard output. The PDF has the name of the
    // document, drie, with another extension.
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), folder + QStringLiteral("/drie.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so three pages give three of them and an empty
    // fourth piece after the split.
    EXPECT_EQ(pdf.count(u'\f'), 3) << "one page per letter";
    const QStringList pages = pdf.split(u'\f');
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Klant 1"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Cher client,")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Dear customer,")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Uw saldo bedraagt 2,000.50 EUR sinds 03/01/2026.")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Leuven, 29. Dezember 2026")));
}

// Applies to the tests with a database. The test of amounts and dates uses no fixture and runs
// once.
INSTANTIATE_TEST_SUITE_P(Engines, CustomerLettersTest, ::testing::ValuesIn(test::engines()));

} // namespace
