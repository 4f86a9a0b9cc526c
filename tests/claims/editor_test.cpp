/*
 * Checks the field-map editor against a database on each engine, and the printing of claim lists
 * against printers that merely keep their jobs. The editor tests save a map, drive the list or the
 * row dialog by calls or key presses, and load the map again to see what reached the table. Modal
 * windows are met by a handler that the test installs, so nothing waits for a user. Modal
 * handlers, printers and the application's database are global, so a test that sets them puts the
 * earlier ones back or closes the database before it ends.
 */
#include "claims.h"

#include "claims/dispatcher.h"
#include "claims/fieldmapeditor.h"
#include "driver.h"
#include "platform/data/faults.h"
#include "platform/report/output.h"
#include "platform/ui/controls.h"
#include "printing/preview_form.h"
#include "printing/printers.h"
#include "schema/claims.h"
#include "session/app.h"

#include <QComboBox>
#include <QTreeWidget>

namespace orv::test {
namespace {

// Adds screenshots to the claims fixture. They are taken only when ORV_SHOTS names a folder;
// without it picture returns at once and the test checks the same things.
class FieldMapEditorTest : public ClaimsTest {
protected:
    static void picture(QWidget& w, const QString& name)
    {
        const QString shots = qEnvironmentVariable("ORV_SHOTS");
        if (shots.isEmpty())
            return;
        // Pending work of the window is settled first, so that the picture shows its finished
        // state.
        Driver::settle();
        w.grab().save(shots + u'/' + name + QStringLiteral(".png"));
    }
};

TEST_P(FieldMapEditorTest, RowsAreAddedMovedFoundRemovedAndSavedInTheListOrder)
{
    claims::FieldMapRow kept = exported(QStringLiteral("05"), QStringLiteral(".ds_vplaat"));
    // This flag is set on one row alone, so the end of the test can tell whether it survived the
    // save and moved along with its row.
    kept.mldleeg = true;
    claims::saveFieldMap(*session,
                         {kept, exported(QStringLiteral("06"), QStringLiteral(".ds_vmerk")),
                          exported(QStringLiteral("06"), QStringLiteral(".ds_vmodel"))});
    auto* list = new claims::FieldMapList(*session);
    ASSERT_TRUE(list->start());
    list->show();
    QTreeWidget* tree = list->list();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral(".ds_vplaat"));

    // Two rows carry "06", at positions 1 and 2, and the later one is expected to become current.
    // A search without a match, such as "99", leaves the current row where it is.
    list->search(QStringLiteral("06"));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2));
    list->search(QStringLiteral("99"));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2));

    // A new row whose dialog is cancelled stays with number "0"; one that is filled in takes its values.
    list->edit = [](claims::FieldMapRow&, bool) { return false; };
    // The edit callback takes the place of the row dialog, and false means cancelled. The three
    // saved rows hold positions 0 to 2, so this row lands at 3 and the filled one below at 4.
    list->addRow();
    EXPECT_EQ(tree->topLevelItem(3)->text(2), QStringLiteral("0"));
    list->edit = [](claims::FieldMapRow& row, bool isNew) {
        EXPECT_TRUE(isNew);
        row.oms = QStringLiteral("Kilometerstand");
        row.expr = QStringLiteral(".ds_vkmstand");
        row.informnr = QStringLiteral("K1");
        return true;
    };
    list->addRow();
    picture(*list, QStringLiteral("kivinformexdefine"));

    // The model row dragged to the top; the cancelled row removed.
    tree->insertTopLevelItem(0, tree->takeTopLevelItem(2));
    // Moving the row from position 2 to 0 shuffles the first three rows among themselves, so the
    // cancelled row is still at 3. Its removal leaves .ds_vmodel, .ds_vplaat, .ds_vmerk and
    // .ds_vkmstand, the order expected after the save.
    tree->setCurrentItem(tree->topLevelItem(3));
    list->removeRow();
    list->save();

    const claims::FieldMap saved = claims::loadFieldMap(*session);
    QStringList order;
    for (const auto& r : saved)
        order.push_back(r.expr);
    EXPECT_EQ(order,
              (QStringList {QStringLiteral(".ds_vmodel"), QStringLiteral(".ds_vplaat"), QStringLiteral(".ds_vmerk"),
                            QStringLiteral(".ds_vkmstand")}));
    // Row 1 is now .ds_vplaat, the one saved with the flag.
    EXPECT_TRUE(saved[1].mldleeg);
    delete list;
}

// The same key has two outcomes. An untouched list closes without a question, while a changed one
// asks first, and its answer decides whether the window goes.
TEST_P(FieldMapEditorTest, EscapeLeavesTheListWithoutSavingAndAsksWhenSomethingChanged)
{
    claims::saveFieldMap(*session,
                         {exported(QStringLiteral("05"), QStringLiteral(".ds_vplaat")),
                          exported(QStringLiteral("06"), QStringLiteral(".ds_vmerk"))});
    const claims::FieldMap before = claims::loadFieldMap(*session);
    Driver driver;
    auto* untouched = new claims::FieldMapList(*session);
    ASSERT_TRUE(untouched->start());
    Driver::activate(*untouched);
    driver.key(*untouched, Qt::Key_Escape);
    EXPECT_TRUE(untouched->closed());
    delete untouched;

    auto* list = new claims::FieldMapList(*session);
    ASSERT_TRUE(list->start());
    Driver::activate(*list);
    list->removeRow();
    // The answer has to be queued before the key press, because the question comes up while the
    // key is being handled. No keeps the list open with its change, so the second Escape asks
    // again.
    driver.expectMessage(QStringLiteral("niet bewaard"), ui::AnswerNo);
    driver.key(*list, Qt::Key_Escape);
    EXPECT_FALSE(list->closed());
    driver.expectMessage(QStringLiteral("niet bewaard"), ui::AnswerYes);
    driver.key(*list, Qt::Key_Escape);
    EXPECT_TRUE(list->closed());
    driver.verifyMessages();
    delete list;
    // The removed row was gone from the list but not from the table: without save, the stored map
    // is still equal to the one loaded at the start.
    EXPECT_EQ(claims::loadFieldMap(*session), before);
}

TEST_P(FieldMapEditorTest, OpenedByNameTheListIsAModalWindowWithoutACloseBox)
{
    claims::saveFieldMap(*session, {exported(QStringLiteral("05"), QStringLiteral(".ds_vplaat"))});
    // The registry opens the form by name, so the test cannot hand it the fixture's session; the
    // application object has to know the database beforehand.
    session::app().setDatabase(db);
    claims::registerForms();
    Driver driver;
    int shown = 0;
    // The handler stands in for the modal loop and must close the form itself, here with Escape.
    // It captures `shown` and `driver` by reference, so the earlier handler has to be back before
    // these go out of scope.
    auto previous = ui::setModalHandler([&](ui::FormWindow& f) {
        ++shown;
        EXPECT_EQ(f.name(), QStringLiteral("kivinformexdefine"));
        EXPECT_TRUE(f.isWindow());
        EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
        Driver::activate(f);
        driver.key(f, Qt::Key_Escape);
        EXPECT_TRUE(f.closed());
    });
    EXPECT_EQ(ui::FormRegistry::instance().open(QStringLiteral("kivinformexdefine")), nullptr);
    ui::setModalHandler(std::move(previous));
    session::app().closeDatabase();
    // The checks on the window sit inside the handler, so without this count the test would also
    // pass if the form had never been shown.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ui::FormRegistry::instance().openForms().empty());
    driver.verifyMessages();
}

// Shows that a save is all or nothing: whichever write fails, the old map must be read back whole,
// never a mix of removed and inserted rows.
TEST_P(FieldMapEditorTest, ASaveThatFailsAtAnyWriteLeavesTheMapAsItWas)
{
    claims::saveFieldMap(*session,
                         {exported(QStringLiteral("05"), QStringLiteral(".ds_vplaat")),
                          exported(QStringLiteral("06"), QStringLiteral(".ds_vmerk"))});
    const claims::FieldMap before = claims::loadFieldMap(*session);
    const claims::FieldMap after {exported(QStringLiteral("06"), QStringLiteral(".ds_vmodel")),
                                  exported(QStringLiteral("07"), QStringLiteral(".ds_vkleur")),
                                  exported(QStringLiteral("08"), QStringLiteral(".ds_vchassisnr"))};
    installFaults(*db, {&schema::informex});
    int failed = 0;
    // Each round lets the n-th write fail, one further than the round before. A save of five
    // writes throws for n = 1 to 5 and goes through at n = 6, which reaches the break. The bound
    // of 20 ends the loop if the saves keep failing.
    for (int n = 1; n < 20; ++n) {
        failWrite(*db, n);
        try {
            claims::saveFieldMap(*session, after);
        } catch (const Error&) {
            ++failed;
            EXPECT_EQ(claims::loadFieldMap(*session), before) << "write " << n;
            continue;
        }
        break;
    }
    // Five is the two old rows to remove plus the three new ones to insert.
    EXPECT_GE(failed, 5); // the removals and the inserts each failed once
    // Fault injection is switched off before the last read; three rows show that the round without
    // an error did store the new map.
    failWrite(*db, -1);
    EXPECT_EQ(claims::loadFieldMap(*session).size(), 3U);
}

TEST_P(FieldMapEditorTest, TheRowDialogOffersTheDossierFields)
{
    const QStringList names = claims::dossierFieldNames();
    EXPECT_EQ(names.first(), QStringLiteral(".ds_code"));
    EXPECT_TRUE(names.contains(QStringLiteral(".ds_uinformopdrnr")));
    // The dialog and the test share this row, so the test can read what accept wrote after the
    // dialog is done with it.
    auto row = std::make_shared<claims::FieldMapRow>(
        imported(QStringLiteral("12"), 3, 12, 0, QStringLiteral(".ds_bschlnaam")));
    row->maxlen = 6;
    auto* d = new claims::FieldMapDetail(row, names);
    ASSERT_TRUE(d->start());
    d->show();
    picture(*d, QStringLiteral("kivinformexdetail"));
    // Nothing was edited, so accepting must give back the values the row came with: code "12" and
    // start position 12.
    d->accept();
    EXPECT_EQ(row->informnr, QStringLiteral("12"));
    EXPECT_EQ(row->vanpos, 12);
    delete d;
}

// Follows one relation letter through three places: a save of the project list, the project dialog
// and the claim-dossier dialog. None of them may drop a letter it was not asked to change.
TEST_P(FieldMapEditorTest, TheRepairProjectEditionEditsItsRowsWithTheProjectFieldsAndKeepsTheirRelationLetter)
{
    claims::FieldMapRow broker = imported(QStringLiteral("32"), 4, 12, 16, QStringLiteral(".ph_mak"));
    broker.infrelatie = QStringLiteral("M");
    claims::saveFieldMap(*session, {broker});
    auto list = claims::FieldMapList::forProjects(session.get());
    ASSERT_TRUE(list->start());
    EXPECT_EQ(list->objectName(), QStringLiteral("kivinformexdefine_rodaxis"));
    // Saved without an edit, so the "M" read back next must have passed through the list unharmed.
    list->save();
    EXPECT_EQ(claims::loadFieldMap(*session).at(0).infrelatie, QStringLiteral("M"));

    const QStringList names = claims::projectFieldNames();
    EXPECT_TRUE(names.contains(QStringLiteral(".ph_inform_nr")));
    EXPECT_FALSE(names.contains(QStringLiteral(".ds_code")));
    // The dialog works on a copy of `broker`, so the row in the table is not touched by the
    // choices below.
    auto row = std::make_shared<claims::FieldMapRow>(broker);
    auto* d = new claims::FieldMapDetail(row, names, QStringLiteral("kivinformexdetail_rodaxis"));
    ASSERT_TRUE(d->start());
    d->show();
    picture(*d, QStringLiteral("kivinformexdetail_rodaxis"));
    // The kind of relation is chosen from the edition's letters.
    const auto offered = [](ui::FormWindow& f) {
        // A control that is missing or of another type gives a null pointer and so an empty list,
        // which fails the comparison instead of crashing the test.
        auto* relation = dynamic_cast<ui::ComboBox*>(f.control(QStringLiteral("if_infrelatie")));
        QStringList out;
        for (int i = 0; relation && i < relation->combo()->count(); ++i)
            out << relation->combo()->itemText(i);
        return out;
    };
    EXPECT_EQ(offered(*d),
              (QStringList {QStringLiteral("N"), QStringLiteral("V (verzekeraar)"), QStringLiteral("E (expert)"),
                            QStringLiteral("M (makelaar)")}));
    // The value is the bare letter, although the list shows "E (expert)". It is set and written
    // with writebuffer before accept, and the row must then hold "E" without the label.
    auto* relation = dynamic_cast<ui::ComboBox*>(d->control(QStringLiteral("if_infrelatie")));
    ASSERT_TRUE(relation);
    relation->setValue(QStringLiteral("E"));
    relation->writebuffer();
    d->accept();
    EXPECT_EQ(row->infrelatie, QStringLiteral("E"));
    delete d;

    // The claim-dossier dialog, opened on a row of the repair edition, keeps its letter among the choices.
    auto* standard = new claims::FieldMapDetail(row, claims::dossierFieldNames());
    ASSERT_TRUE(standard->start());
    // This edition's own choices are J and N. The row holds "E" from the dialog before, so that
    // letter is added at the end; without it, accepting could not keep the value.
    EXPECT_EQ(offered(*standard), (QStringList {QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("E")}));
    standard->accept();
    EXPECT_EQ(row->infrelatie, QStringLiteral("E"));
    delete standard;
}

// Runs the TEST_P tests above once for each engine name. The list-print test below is a plain TEST
// and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, FieldMapEditorTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// Printers that keep the documents handed to them; the printer choice answers from `choice`.
class ListPrinters : public printing::Printers {
public:
    bool print(const report::Document& document, const report::PrinterOptions& options, QString* error) override
    {
        // A broken printer reports its error and records no job, so the length of `jobs` counts
        // the prints that succeeded.
        if (broken) {
            *error = QStringLiteral("papier op");
            return false;
        }
        jobs.push_back({options.printer, document.pages.size()});
        return true;
    }
    std::optional<QString> choosePrinter(QWidget*, const QString&) override
    {
        // Counts the questions, the cancelled ones included. An empty `choice` means the user
        // chose no printer.
        ++asked;
        return choice;
    }
    // The printer's name and the number of pages, for each document accepted.
    std::vector<std::pair<QString, size_t>> jobs;
    std::optional<QString> choice;
    int asked = 0;
    bool broken = false;
};

TEST(ListPrint, AListPageIsAPrintedPageAndThePrintGoesWhereItIsSent)
{
    std::vector<claims::ListLine> lines {{1, QStringLiteral("BEREKENING 4711   ONDERDELEN      125,50")},
                                         {1, QStringLiteral("                  LONEN            80,00")},
                                         {2, QStringLiteral("INF504 VERWERKT")}};
    // The number in front of each line is its list page: two lines on page 1 and one on page 2
    // make two printed pages.
    const report::Document two = claims::listDocument(lines);
    ASSERT_EQ(two.pages.size(), 2U);
    EXPECT_EQ(std::get<report::TextItem>(two.pages[1].items.front()).text, QStringLiteral("INF504 VERWERKT"));
    // A list page longer than the sheet goes on to the next; 132 characters fit across.
    for (int i = 0; i < 100; ++i)
        lines.push_back({3, QString(132, QLatin1Char('8'))});
    const report::Document four = claims::listDocument(lines);
    // The 100 lines of list page 3 do not fit on one sheet and take two, which with pages 1 and 2
    // makes four.
    EXPECT_EQ(four.pages.size(), 4U);
    // Index 2 is the first sheet of list page 3, whose lines are 132 characters wide; the right
    // edge of the text must stay within the paper.
    const auto& wide = std::get<report::TextItem>(four.pages[2].items.front());
    EXPECT_LE(wide.box.right(), four.pages[2].width);
    if (const QString shots = qEnvironmentVariable("ORV_SHOTS"); !shots.isEmpty())
        EXPECT_TRUE(report::PdfOutput(shots + QStringLiteral("/lists.pdf")).write(four));

    auto owned = std::make_unique<ListPrinters>();
    // Ownership passes to setPrinters, so `p` is good only while these printers are installed and
    // must not be used once the earlier ones are back.
    ListPrinters& p = *owned;
    auto previous = printing::setPrinters(std::move(owned));
    p.current = QStringLiteral("Kantoor");
    // With 1 and true the job goes to the current printer without a question; with false the
    // printer is asked for first. An empty result means there is no error to show.
    EXPECT_EQ(claims::printListLines(lines, 1, true), QString());
    p.choice = QStringLiteral("Magazijn");
    EXPECT_EQ(claims::printListLines(lines, 1, false), QString());
    p.choice.reset(); // the choice cancelled: nothing printed, nothing to say
    EXPECT_EQ(claims::printListLines(lines, 1, false), QString());
    // Only the two calls with false asked. The cancelled one made no job, so "Kantoor" and
    // "Magazijn" are the two on record.
    EXPECT_EQ(p.asked, 2);
    ASSERT_EQ(p.jobs.size(), 2U);
    EXPECT_EQ(p.jobs[0], (std::pair<QString, size_t> {QStringLiteral("Kantoor"), 4}));
    EXPECT_EQ(p.jobs[1].first, QStringLiteral("Magazijn"));
    p.broken = true;
    EXPECT_EQ(claims::printListLines(lines, 1, true),
              QStringLiteral("Probleem bij afdrukken van de Informex lijsten : papier op"));

    int previews = 0;
    // An ASSERT inside the handler ends just the handler, before the counter goes up, so the count
    // checked afterwards also shows that the preview was of the right type.
    auto handler = ui::setModalHandler([&](ui::FormWindow& w) {
        auto* preview = dynamic_cast<printing::PreviewForm*>(&w);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->document().pages.size(), 4U);
        ++previews;
    });
    // The 2 asks for a preview. The printers are still broken here, so an empty result and an
    // unchanged job count show that nothing was sent to them.
    EXPECT_EQ(claims::printListLines(lines, 2, true), QString());
    ui::setModalHandler(handler);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(p.jobs.size(), 2U);
    printing::setPrinters(std::move(previous));
}

} // namespace
} // namespace orv::test
