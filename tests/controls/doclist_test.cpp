/*
 * Drives the lists of a customer's delivery notes and invoices and checks which document form they
 * open. The tests fill the tables, run() opens a list with a customer code and plays the user, and
 * the list reaches the document form through a form host. Here that host is a recorder: it opens
 * nothing but writes each request to a log, which the tests compare in order. Its openForm and
 * missing fields set what the list is told about the program's forms.
 */
#include "dossier.h"

#include "controls/doclist.h"
#include "platform/ui/grid.h"
#include "routines/register.h"
#include "schema/sales.h"
#include "session/app.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace orv;
using orv::controls::DocumentList;
using orv::schema::f_hfpx;
using orv::schema::f_hlpx;

namespace {

// The forms the lists open, as DoForm reaches them.
struct Forms : routines::FormHost {
    // Gives 1 for the form named in openForm, which the list takes as open and browsing, and no
    // value for the others.
    std::optional<int> openStatus(const QString& form) override
    {
        return openForm == form ? std::optional<int>(1) : std::nullopt;
    }
    void bringForward(const QString& form) override { log << QStringLiteral("forward ") + form; }
    void close(const QString& form) override { log << QStringLiteral("close ") + form; }
    void open(const QString& form, const std::vector<Value>& parameters) override
    {
        QStringList p;
        for (const auto& v : parameters)
            p << v.text();
        // Parameters are joined with commas, so an empty last one still shows: "levbon 00000103,"
        // is a number followed by an empty text.
        log << form + QLatin1Char(' ') + p.join(QLatin1Char(','));
    }
    void goTo(const QString& form, const Value& code) override
    {
        log << QStringLiteral("goto ") + form + ' ' + code.text();
    }
    bool exists(const QString& form) override { return !missing.contains(form); }
    QString openForm;
    QStringList missing; // forms the program does not have yet
    QStringList log;
};

class DocListTest : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        // The host is handed over as a plain pointer to a member of this fixture, so TearDown has
        // to take it back before the fixture is destroyed.
        routines::setFormHost(&forms);
        note("00000101", "000001", "Werf Gent", QDate(2026, 3, 2));
        note("00000102", "000002", "Ander", QDate(2026, 3, 3));
        note("00000103", "000001", "Werf Aalst", QDate(2026, 3, 4));
        // The customer code contains a quote, which would end a text constant early if it were
        // pasted into a condition as it is.
        note("00000104", "12'3", "Aanhalingsteken", QDate(2026, 3, 5));
        invoice("F", "00000007", "000001", "Factuur maart");
        invoice("K", "00000008", "000001", "Creditnota");
        // An invoice without a kind: the list shows it but cannot open it.
        invoice("", "00000009", "000001", "Zonder soort");
    }
    void TearDown() override
    {
        routines::setFormHost(nullptr);
        DossierTest::TearDown();
    }
    void note(const char* nr, const char* klant, const char* ref, const QDate& d)
    {
        data::Record r(f_hlpx);
        r.set(f_hlpx.hl_nrl, QString::fromLatin1(nr));
        r.set(f_hlpx.hl_klt, QString::fromLatin1(klant));
        r.set(f_hlpx.hl_ref, QString::fromLatin1(ref));
        r.set(f_hlpx.hl_dat, d);
        r.set(f_hlpx.hl_bonnr, QStringLiteral("00000011;00000012;"));
        data().select(f_hlpx).appendRecord(r);
    }
    // The first argument is the kind of document, which is passed to the invoice form before the
    // number.
    void invoice(const char* doc, const char* nr, const char* klant, const char* ref)
    {
        data::Record r(f_hfpx);
        r.set(f_hfpx.hf_doc, QString::fromLatin1(doc));
        r.set(f_hfpx.hf_nr, QString::fromLatin1(nr));
        r.set(f_hfpx.hf_klt, QString::fromLatin1(klant));
        r.set(f_hfpx.hf_ref, QString::fromLatin1(ref));
        data().select(f_hfpx).appendRecord(r);
    }
    // Opens a list modally with the customer code and lets `steps` drive it.
    bool run(const QString& form, const QString& customer, const std::function<void(DocumentList&)>& steps)
    {
        bool opened = false;
        ui::setModalHandler([&](ui::FormWindow& f) {
            opened = true;
            auto& list = dynamic_cast<DocumentList&>(f);
            test::Driver::activate(list);
            steps(list);
            EXPECT_TRUE(list.closed());
        });
        ui::FormRegistry::instance().openModal(form, {Value(customer)});
        // The handler refers to locals of this call, so it may not stay behind.
        ui::setModalHandler({});
        return opened;
    }
    // Reads the headings from the model, in the order of its columns.
    static QStringList headings(DocumentList& l)
    {
        QStringList out;
        auto* m = l.grid()->view()->model();
        for (int i = 0; i < m->columnCount(); ++i)
            out << m->headerData(i, Qt::Horizontal).toString();
        return out;
    }
    Forms forms;
};

TEST_F(DocListTest, DeliveryNotesOfOneCustomerOpenByDoubleClick)
{
    run("doclvb", "000001", [&](DocumentList& l) {
        EXPECT_EQ(l.caption(), QStringLiteral("Openstaande documenten"));
        EXPECT_EQ(headings(l), (QStringList {"Bonnr", "Datum", "Referentie", "Keyboards", "Orders"}));
        EXPECT_EQ(l.widths(), (std::vector<int> {70, 75, 200, 100, 200}));
        const QStringList rows = l.grid()->visibleTexts();
        // Notes 101 and 103 are this customer's. ASSERT_EQ leaves only the lambda when it fails,
        // which still guards the rows[0] below.
        ASSERT_EQ(rows.size(), 2);
        EXPECT_TRUE(rows[0].startsWith(QStringLiteral("00000101 | 02/03/26 | Werf Gent"))) << rows[0].toStdString();
        picture(l, QStringLiteral("doclvb"));
        QTableView* v = l.grid()->view();
        // visualRect() counts in viewport coordinates, so the events go to the viewport and not to
        // the view. Row 1 is note 00000103.
        const QPoint second = v->visualRect(v->model()->index(1, 2)).center();
        // As the window system delivers a double click: press, release, double click, release.
        QTest::mousePress(v->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, second);
    });
    EXPECT_EQ(forms.log, QStringList {"levbon 00000103,"});

    // A key with a quote selects exactly its own documents; OK without a choice opens the first row.
    forms.log.clear();
    run("doclvb", "12'3", [&](DocumentList& l) {
        EXPECT_EQ(l.grid()->visibleTexts().size(), 1);
        drive.key(l, Qt::Key_Return);
    });
    EXPECT_EQ(forms.log, QStringList {"levbon 00000104,"});

    // Without documents OK opens nothing and closes.
    forms.log.clear();
    // A customer without notes, so there is no first row for OK to fall back on.
    run("doclvb", "999999", [&](DocumentList& l) {
        EXPECT_TRUE(l.grid()->visibleTexts().isEmpty());
        QTest::mouseClick(l.buttons()->ok(), Qt::LeftButton);
    });
    EXPECT_TRUE(forms.log.isEmpty());
}

TEST_F(DocListTest, InvoicesOpenWithTheirKindAndAnOpenBrowsingFormIsOpenedAnew)
{
    // The host now reports the invoice form as open. The log must show it brought forward, closed
    // and then opened again with the new document.
    forms.openForm = QStringLiteral("factuur");
    run("docfact", "000001", [&](DocumentList& l) {
        EXPECT_EQ(headings(l).at(1), QStringLiteral("Factuur"));
        picture(l, QStringLiteral("docfact"));
        // From invoice 7 to 8, the credit note, whose kind is K.
        drive.key(l, Qt::Key_Down);
        drive.key(l, Qt::Key_Return);
    });
    EXPECT_EQ(forms.log, (QStringList {"forward factuur", "close factuur", "factuur K,00000008"}));

    forms.log.clear();
    run("docfact", "000001", [&](DocumentList& l) {
        // Twice down reaches invoice 9, which has no kind. run() still expects the list to be
        // closed afterwards.
        drive.key(l, Qt::Key_Down);
        drive.key(l, Qt::Key_Down);
        drive.key(l, Qt::Key_Return); // no kind: nothing opens
    });
    EXPECT_TRUE(forms.log.isEmpty());

    // Esc closes the list.
    run("docfact", "000001", [&](DocumentList& l) { drive.key(l, Qt::Key_Escape); });
    EXPECT_TRUE(forms.log.isEmpty());
}

// While the program has no invoice form, the list shows the documents but OK, Enter and a double click open
// nothing and leave the list open; Esc closes it.
TEST_F(DocListTest, WithoutTheDocumentsFormOkIsOff)
{
    // exists() now answers false for this form, and the list switches its OK off.
    forms.missing = QStringList {"factuur"};
    run("docfact", "000001", [&](DocumentList& l) {
        EXPECT_EQ(l.grid()->visibleTexts().size(), 3);
        EXPECT_FALSE(l.canOpen());
        EXPECT_FALSE(l.buttons()->ok()->isEnabled());
        drive.key(l, Qt::Key_Return);
        QTableView* v = l.grid()->view();
        // The double click goes past the disabled button, so the list itself has to refuse it.
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
        EXPECT_FALSE(l.closed());
        // The refused attempts left the list open, and run() requires it closed.
        drive.key(l, Qt::Key_Escape);
    });
    EXPECT_TRUE(forms.log.isEmpty());
}

TEST_F(DocListTest, WidthsFromTheFieldsAndTheRightToOpen)
{
    // This definition gives neither widths nor headings, so both have to come from the fields of
    // the table.
    controls::DocumentListDef d;
    d.name = QStringLiteral("tstdocs");
    d.table = QStringLiteral("f_hlpx");
    d.fields = {"hl_nrl", "hl_dat", "hl_ref"};
    d.link = QStringLiteral("hl_klt");
    d.keyField = QStringLiteral("hl_nrl");
    d.docForm = QStringLiteral("levbon");
    ui::FormRegistry::instance().add(d.name, [d] { return std::make_unique<DocumentList>(d); });
    run("tstdocs", "000001", [&](DocumentList& l) {
        EXPECT_EQ(l.widths(), (std::vector<int> {64, 64, 400}));
        EXPECT_EQ(headings(l), (QStringList {"Nummer", "Datum", "Referentie"}));
        drive.key(l, Qt::Key_Escape);
    });

    // The base form's rights: without the right to open, the list does not open.
    session::App& app = session::app();
    app.permissions = true;
    app.rightsOf = [](const QString& form) {
        // The first of the four rights is the right to open. The name arrives in capitals,
        // although the list is opened as "doclvb".
        return std::optional<session::FormRights>({form != QLatin1String("DOCLVB"), true, true, true});
    };
    drive.expectMessage(QStringLiteral("Geen rechten"));
    EXPECT_FALSE(run("doclvb", "000001", [](DocumentList&) {}));
    // The same function grants the other list, so the refusal holds for one form only.
    EXPECT_TRUE(run("docfact", "000001", [&](DocumentList& l) { drive.key(l, Qt::Key_Escape); }));
    // No rights record at all is not the same as a refusal: the list stays shut too, but with a
    // different message.
    app.rightsOf = [](const QString&) { return std::optional<session::FormRights>(); };
    drive.expectMessage(QStringLiteral("Gebruikersrechten niet of verkeerd ingesteld !"));
    EXPECT_FALSE(run("docfact", "000001", [](DocumentList&) {}));
    drive.verifyMessages();
}

} // namespace
