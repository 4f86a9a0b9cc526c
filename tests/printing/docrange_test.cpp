// Printing documents by number: a range or a collected list, on a copy of the layout, and file output of
// several documents into one file.
#include "driver.h"
#include "mail_support.h"
#include "platform/data/cursor.h"
#include "platform/files/dbf.h"
#include "printing/docrange.h"
#include "schema/sales.h"
#include "session/app.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

// The invoices of the dossier, one document a print.
class InvoiceRange : public DocRangePrintForm {
public:
    // Ties the general form to the invoices: which layout to print, which table holds the
    // documents, which fields give number, date and customer, and which order finds a document by
    // its number. The base form does the rest and calls afdruk for the documents to print.
    InvoiceRange() : DocRangePrintForm(QStringLiteral("prtbon"))
    {
        rapport = QStringLiteral("bon");
        documents = &schema::f_hfpx;
        doccode = QStringLiteral("hf_nr");
        docdat = QStringLiteral("hf_dat");
        docklant = QStringLiteral("hf_naam");
        tablekey = QStringLiteral("factnr");
    }
    // Prepares the data of one document and leaves the printing to the base form. It returns false
    // for a number without an invoice, before any cursor is made, so gaps in a range produce no
    // page.
    bool afdruk(const QString& number) override
    {
        data::WorkArea& a = session().select(schema::f_hfpx);
        // The order must be set before the seek, which searches in the active order.
        a.setOrder(schema::f_hfpx.FactNr);
        if (!a.seek(number, true))
            return false;
        auto def = std::make_unique<data::CursorDef>(QStringLiteral("bon"));
        // The cursor's field names are the ones the layout uses between braces, so renaming one
        // here means changing the text in bon.rep too.
        def->add(QStringLiteral("nummer"), data::FieldType::Char, 8);
        def->add(QStringLiteral("klant"), data::FieldType::Char, 50);
        auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("bon"));
        cursor->append();
        cursor->setValue(QStringLiteral("nummer"), Value(number));
        cursor->setValue(QStringLiteral("klant"), Value(a[schema::f_hfpx.hf_naam]));
        cursor->acceptChanges();
        // The session takes over the cursor; it is placed on its one record before the layout is
        // printed.
        session().addCursor(std::move(cursor)).goTop();
        // A value of the document beside its cursor, replaced for each document.
        values.insert(QStringLiteral("datum"), Value(a[schema::f_hfpx.hf_dat]));
        // Noted only once the invoice was found, so the list shows the documents really prepared,
        // in printing order.
        printed << number;
        return true;
    }
    QStringList printed;
};

class DocRangeTest : public ::testing::Test {
protected:
    // Writes a small layout and four invoices. The layout takes nummer and klant from the cursor
    // and datum from the form's values, so a printed page shows whether both sources were filled
    // for the right document.
    void SetUp() override
    {
        dossier.writeReport(QStringLiteral("bon.rep"),
                            QStringLiteral("report bon\ninclude \"common.sty\"\nband detail 14\n"
                                           "  text \"Document {nummer} voor {klant}\" at 0,0 size 150x6\n"
                                           "  text \"Datum {datum|dd/MM/yyyy}\" at 0,7 size 150x6\n"));
        auto& a = session::app().data().select(schema::f_hfpx);
        // The numbers leave gaps on purpose: a range such as 100 to 120 must give the three
        // existing invoices, not one for every number.
        for (int nr : {100, 105, 110, 130}) {
            data::Record r(schema::f_hfpx);
            r.set(schema::f_hfpx.hf_doc, QStringLiteral("F"));
            // Padded with zeros to eight digits, 105 becoming 00000105, the same form the print
            // form gives to a number typed short.
            r.set(schema::f_hfpx.hf_nr, QStringLiteral("%1").arg(nr, 8, 10, QChar(u'0')));
            r.set(schema::f_hfpx.hf_naam, QStringLiteral("Klant %1").arg(nr));
            // Stays within 1 to 28, so every date exists. For 105 the remainder is 21, which makes
            // it 22 March, the date expected on the page.
            r.set(schema::f_hfpx.hf_dat, QDate(2026, 3, nr % 28 + 1));
            a.appendRecord(r);
        }
        // Kept as raw bytes before anything is printed, to compare with the file afterwards.
        dossierLayout = read(dossier.path(QStringLiteral("REPORTS/bon.rep")));
    }
    // A file that cannot be opened gives an empty array, so a missing output file shows up as
    // missing text in the checks.
    static QByteArray read(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads the first page of the latest job. There must be a job already, since back() on an
    // empty list is undefined.
    QString lastPrinted() { return pdfPage(dossier.printers->jobs.back().file, 1); }

    Dossier dossier;
    Driver drive;
    QByteArray dossierLayout;
};

TEST_F(DocRangeTest, OneNumberARangeAndAListEachPrintOnACopyOfTheLayout)
{
    dossier.printers->trays.insert(QStringLiteral("Kantoor"), 7);
    {
        auto* f = new InvoiceRange;
        // A single parameter is both start and end of the range, and is padded to eight digits.
        f->parameters = {Value(QStringLiteral("105"))};
        ASSERT_TRUE(f->start());
        EXPECT_EQ(f->vannr, QStringLiteral("00000105"));
        EXPECT_EQ(f->totnr, QStringLiteral("00000105"));
        EXPECT_EQ(f->plade, 1); // no settings for "LST": the default printer's tray 7 is no choice
        Driver::activate(*f);
        snapshot(*f, QStringLiteral("docrange"));
        EXPECT_TRUE(f->ok());
        // Looked at before settle(), as in the other blocks: the test does not touch the form
        // after that call.
        EXPECT_EQ(f->printed, QStringList {QStringLiteral("00000105")});
        Driver::settle();
    }
    // Stops the test here when nothing was printed, because lastPrinted() needs a job to read.
    ASSERT_EQ(dossier.printers->jobs.size(), 1u);
    EXPECT_TRUE(lastPrinted().contains(QStringLiteral("Document 00000105 voor Klant 105")));
    EXPECT_TRUE(lastPrinted().contains(QStringLiteral("Datum 22/03/2026"))) << lastPrinted().toStdString();
    EXPECT_EQ(dossier.printers->jobs.back().tray, 1);
    // The dossier's layout is neither prepared nor changed.
    EXPECT_EQ(read(dossier.path(QStringLiteral("REPORTS/bon.rep"))), dossierLayout);
    EXPECT_FALSE(QFile::exists(dossier.path(QStringLiteral("REPORTS/bon.prt"))));

    // A range whose end lies below its start prints nothing.
    {
        auto* f = new InvoiceRange;
        f->parameters = {Value(QStringLiteral("00000110")), Value(QStringLiteral("00000100"))};
        ASSERT_TRUE(f->start());
        EXPECT_TRUE(f->ok());
        EXPECT_TRUE(f->printed.isEmpty());
        Driver::settle();
    }

    // The same range added twice lists every document once; one taken out again is not printed.
    auto* f = new InvoiceRange;
    ASSERT_TRUE(f->start());
    for (int twice = 0; twice < 2; ++twice) {
        f->vannr = QStringLiteral("00000100");
        f->totnr = QStringLiteral("00000120");
        f->addDocs();
    }
    // 100, 105 and 110 lie in the range and 130 does not. Adding the range again must leave it at
    // three rows instead of six.
    ASSERT_EQ(f->list()->topLevelItemCount(), 3);
    EXPECT_EQ(f->list()->topLevelItem(2)->text(2), QStringLiteral("Klant 110"));
    // The second row is 00000105. It gets the focus together with the list, since the Delete key
    // is meant for the list and not for an input field.
    f->list()->setCurrentItem(f->list()->topLevelItem(1));
    f->list()->setFocus();
    Driver::activate(*f);
    drive.key(*f, Qt::Key_Delete);
    EXPECT_EQ(f->list()->topLevelItemCount(), 2);
    EXPECT_TRUE(f->ok());
    // The range entered last covered 105 as well, so its absence shows that a filled list is
    // printed in place of the range.
    EXPECT_EQ(f->printed, (QStringList {QStringLiteral("00000100"), QStringLiteral("00000110")}));
    Driver::settle();
}

TEST_F(DocRangeTest, SeveralDocumentsGoIntoOneFile)
{
    const QString folder = dossier.path(QStringLiteral("out"));
    {
        auto* f = new InvoiceRange;
        f->parameters = {Value(QStringLiteral("100")), Value(QStringLiteral("130"))};
        ASSERT_TRUE(f->start());
        // Set after start(), directly on the form, as a user would choose it on the screen before
        // OK.
        f->output = DocRangePrintForm::File;
        f->path = folder;
        // The extension decides the kind of file: this name gives a table, the .TXT name further
        // down gives plain text.
        f->prtfile = QStringLiteral("LIJST.DBF");
        EXPECT_TRUE(f->ok());
        Driver::settle();
    }
    dbf::Reader table(QDir(folder).filePath(QStringLiteral("LIJST.DBF")));
    // One record for each of the four invoices from 100 to 130. A file written anew for every
    // document would hold only the last one.
    EXPECT_EQ(table.recordCount(), 4);

    // A text goes into the current folder, whatever the path; every document a page of it.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dossier.path(QStringLiteral("tmp")));
    {
        auto* f = new InvoiceRange;
        // Ends at 110, so three documents go into the text.
        f->parameters = {Value(QStringLiteral("100")), Value(QStringLiteral("110"))};
        ASSERT_TRUE(f->start());
        f->output = DocRangePrintForm::File;
        f->path = folder;
        f->prtfile = QStringLiteral("LIJST.TXT");
        EXPECT_TRUE(f->ok());
        Driver::settle();
    }
    // The current folder belongs to the whole process, so it is put back before the checks; the
    // text is then read by its path in the dossier.
    QDir::setCurrent(before);
    const QString text = QString::fromLatin1(read(dossier.path(QStringLiteral("tmp/LIJST.TXT"))));
    for (const char* nr : {"00000100", "00000105", "00000110"})
        EXPECT_TRUE(text.contains(QStringLiteral("Document %1").arg(QString::fromLatin1(nr)))) << text.toStdString();
    // Form feeds stand between the documents and not after the last one, so three documents make
    // two.
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("LIJST.TXT"))));
}

} // namespace
