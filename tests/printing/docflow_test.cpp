// The paper-kind editor on two workstations, and the flow editor of a document code.
#include "driver.h"
#include "printing/docflow.h"
#include "printing/docflow_forms.h"
#include "printing/printform.h"
#include "schema/printing.h"
#include "session/app.h"
#include "support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

// Runs the paper-kind editor and the flow editor without a user: a modal handler fills in the name
// prompts and row dialogs from queues prepared by answer(), while the tests call the editors' own
// methods. What an editor stores goes into the session's data, and a newly started editor or a
// direct load reads it back. The workstation is simply a session value, so one test can act as two
// stations.
class DocFlowTest : public ::testing::Test {
protected:
    // Answers the name prompts and the row dialogs in turn.
    void answer(std::deque<QString> names, std::deque<std::pair<int, bool>> flowRows = {})
    {
        // The form seam runs a copy of the handler for each form: the answers are shared.
        auto left = std::make_shared<std::pair<std::deque<QString>, std::deque<std::pair<int, bool>>>>(names, flowRows);
        previous = ui::setModalHandler([left](ui::FormWindow& w) {
            // The type of form decides which queue is used, so names and row answers need no
            // common order. Other forms are left alone.
            if (auto* box = dynamic_cast<InputBox*>(&w)) {
                // A prompt too many fails the test here instead of taking an answer from an empty
                // queue.
                ASSERT_FALSE(left->first.empty());
                box->edit->setText(left->first.front());
                left->first.pop_front();
                box->confirm();
            } else if (auto* row = dynamic_cast<FlowRowDialog*>(&w)) {
                ASSERT_FALSE(left->second.empty());
                // A row answer is the number of copies and then whether the header is printed: {3,
                // false} gives three copies without it.
                row->copiesBox->setValue(left->second.front().first);
                row->headerBox->setChecked(left->second.front().second);
                left->second.pop_front();
                row->confirm();
            }
        });
    }
    void TearDown() override { ui::setModalHandler(previous); }
    QStringList listed(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    Dossier dossier;
    Driver drive;
    ui::ModalHandler previous;
};

TEST_F(DocFlowTest, PaperKindsAreSharedAndEachWorkstationGivesThemItsOwnPrinter)
{
    auto& p = *dossier.printers;
    answer({QStringLiteral("Briefpapier"), QStringLiteral("Wit")});
    {
        PaperKindEditor e;
        ASSERT_TRUE(e.start());
        // Each add() uses the next printer and the next setup. The first setup names source 3,
        // shown as "lade 3"; the second gives none, and the row then shows tray 2 for Magazijn.
        p.chosen = {QStringLiteral("Kantoor"), QStringLiteral("Magazijn")};
        p.setups = {QStringLiteral("DEFAULTSOURCE=3\r\n"), std::nullopt};
        e.add();
        e.add();
        EXPECT_EQ(listed(e.lstPrinters), (QStringList {"Briefpapier op Kantoor, lade 3", "Wit op Magazijn, lade 2"}));
        // Until this call the kinds exist in the editor only; the editor started for WS2 finds
        // them because they were stored.
        e.store();
    }
    session::app().workstation = QStringLiteral("WS2");
    // Just one name: assign() must not ask for any, or rename() would find the queue empty.
    answer({QStringLiteral("Wit papier")});
    {
        PaperKindEditor e;
        ASSERT_TRUE(e.start());
        // The other station sees both kinds by name but without a printer, since the printers were
        // given on WS1.
        EXPECT_EQ(listed(e.lstPrinters), (QStringList {"Briefpapier (niet gedefineerd)", "Wit (niet gedefineerd)"}));
        // assign() and rename() both work on the current row, so Briefpapier stays without a
        // printer on WS2.
        e.lstPrinters->setCurrentRow(1);
        p.chosen = {QStringLiteral("Kantoor")};
        p.setups = {std::nullopt};
        e.assign();
        e.rename();
        EXPECT_EQ(listed(e.lstPrinters)[1], QStringLiteral("Wit papier op Kantoor, lade 1"));
        e.store();
    }
    // WS1 keeps its own name while its row with a printer exists, and writes it back on OK.
    session::app().workstation = QStringLiteral("WS1");
    PaperKindEditor e;
    ASSERT_TRUE(e.start());
    EXPECT_EQ(listed(e.lstPrinters), (QStringList {"Briefpapier op Kantoor, lade 3", "Wit op Magazijn, lade 2"}));
    const QString id = e.rows[1].id;
    EXPECT_EQ(id.size(), 10);
    EXPECT_TRUE(id.startsWith(u'_'));
    // The name now differs between the stations, so the row of WS2 is found by the id, which both
    // share.
    const auto ws2 = paperKindPrinter(session::app().data(), QStringLiteral("WS2"), id);
    ASSERT_TRUE(ws2.has_value());
    EXPECT_EQ(ws2->printer, QStringLiteral("Kantoor"));
    EXPECT_FALSE(paperKindPrinter(session::app().data(), QStringLiteral("WS2"), e.rows[0].id).has_value());
}

TEST_F(DocFlowTest, FlowEditorStoresTheRowsInTheirOrder)
{
    using schema::prtdef;
    // The kinds are put straight into the table under the system user, which is enough for the
    // flow editor to offer them; no workstation or printer is involved.
    auto& a = session::app().data().select(prtdef);
    for (const auto& [id, name] : {std::pair {"_A", "Briefpapier"}, std::pair {"_B", "Wit"}}) {
        data::Record r(prtdef);
        r.set(prtdef.prt_user, systemUser());
        r.set(prtdef.prt_id, QString::fromLatin1(id));
        r.set(prtdef.prt_naam, QString::fromLatin1(name));
        a.appendRecord(r);
    }
    // No paper kind has the id _X, so its row must appear as deleted, with an empty name before
    // the remark.
    storeFlow(session::app().data(), QStringLiteral("FAK"), {{QStringLiteral("_X"), 1, false, {}}});
    answer({}, {{1, true}, {3, false}});
    {
        // Opened in lower case, yet it must find the flow stored under FAK and save to that same
        // code.
        FlowEditor e(QStringLiteral("fak"));
        ASSERT_TRUE(e.start());
        EXPECT_EQ(listed(e.lstDocumentPrinters), QStringList {QStringLiteral(" (verwijderd!)")});
        e.lstDocumentPrinters->setCurrentRow(0);
        e.removeSelected();
        e.lstSystemPrinters->setCurrentRow(0);
        // Each addSelected() opens a row dialog, so the queued answers go to Briefpapier first and
        // to Wit second.
        e.addSelected();
        e.lstSystemPrinters->setCurrentRow(1);
        e.addSelected();
        EXPECT_EQ(listed(e.lstDocumentPrinters), (QStringList {"Briefpapier (1 copies, hoofd)", "Wit (3 copies)"}));
        // Dragged into another order.
        e.lstDocumentPrinters->insertItem(0, e.lstDocumentPrinters->takeItem(1));
        // Stores the rows as they stand in the list, not as they were added. Wit was moved to the
        // top with its three copies, so _B must come first.
        e.store();
    }
    const auto flow = loadFlow(session::app().data(), QStringLiteral("FAK"));
    ASSERT_EQ(flow.size(), 2u);
    EXPECT_EQ(flow[0].id, QStringLiteral("_B"));
    EXPECT_EQ(flow[0].copies, 3);
    EXPECT_EQ(flow[1].id, QStringLiteral("_A"));
    EXPECT_TRUE(flow[1].printheader);

    // An empty flow removes the code's rows: the print forms no longer offer it.
    FlowEditor e(QStringLiteral("FAK"));
    ASSERT_TRUE(e.start());
    // Emptying the widget is enough, because store() takes the rows from it.
    e.lstDocumentPrinters->clear();
    e.store();
    EXPECT_TRUE(loadFlow(session::app().data(), QStringLiteral("FAK")).empty());
}

} // namespace
