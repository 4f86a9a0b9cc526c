// The internal clipboard: lines copied under a name and a kind, pasted into lines that ask for that kind.
#include "doc_tables.h"
#include "driver.h"

#include "framework/clipboard.h"
#include "framework/linecontroller.h"
#include "platform/ui/dialogs.h"

using namespace orv;
using namespace orv::framework;
using orv::test::DocDossier;
using orv::test::docLine;
using orv::test::Driver;

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    // Builds a controller over the lines of one document. The link selects the lines by l_nr and
    // setkey writes the same number into a new line; the two must agree, or a line just added
    // would fall outside the document shown. The lambdas hold header by value because they are
    // called after this method has returned.
    std::unique_ptr<LineController> make(const QString& header)
    {
        auto c = std::make_unique<LineController>(*d.session, docLine());
        c->detail = QStringLiteral("l_det");
        c->ordered = true;
        c->link({QStringLiteral("l_nr")}, [header] { return std::vector<Value> {header}; });
        c->setkey = [header](data::Record& line) { line.set(docLine().nr, header); };
        c->requery(true);
        return c;
    }
    static void addLine(LineController& c, const char* art)
    {
        c.newLine();
        c.lines().setValue(docLine().art.index, QString::fromLatin1(art));
    }
    // Walks the lines from the top and leaves the controller past the last one, so the current
    // line is lost.
    static QStringList articles(LineController& c)
    {
        QStringList out;
        for (c.lines().goTop(); !c.lines().eof(); c.lines().skip())
            out << c.line()[docLine().art];
        return out;
    }
    // Answers the input box with a name and the paste dialog by choosing a row (0: Cancel).
    void answer(const QString& name, int row, QStringList* listed = nullptr)
    {
        // The handler runs later, when a dialog opens, so it copies what it needs. Of listed only
        // the pointer is copied: the list must still exist when the paste is done. The handler
        // stays in place until the next answer() or TearDown().
        ui::setModalHandler([=](ui::FormWindow& f) {
            if (auto* box = dynamic_cast<ui::InputBox*>(&f)) {
                f.result = name;
                box->requestClose();
                return;
            }
            // Copying asks for a name and pasting shows this dialog, so one handler serves both.
            // Another kind of form would make the cast throw.
            auto& paste = dynamic_cast<ClipboardPaste&>(f);
            EXPECT_EQ(paste.caption(), QStringLiteral("Clipboard"));
            data::Area& rows = *paste.grid()->area();
            if (listed)
                for (rows.goTop(); !rows.eof(); rows.skip())
                    *listed << rows.value(QStringLiteral("cur_naam")).text();
            // Filling the list leaves the cursor past the last row, so it goes back first. Rows
            // count from 1: row 1 skips nothing, row 3 would skip twice.
            rows.goTop();
            if (row == 0) {
                paste.cancel();
                return;
            }
            for (int i = 1; i < row; ++i)
                rows.skip();
            paste.accept();
        });
    }
    void TearDown() override { ui::setModalHandler({}); }

    DocDossier d;
    Driver drive;
};

TEST_F(ClipboardTest, LinesArePastedOnlyIntoLinesOfTheirKind)
{
    auto from = make(QStringLiteral("00000001"));
    addLine(*from, "VERF");
    addLine(*from, "LIJM");
    addLine(*from, "BORSTEL");
    const auto& all = from->lines().rows();
    answer(QString(), 0);
    EXPECT_FALSE(copyClipboard(*from, QStringLiteral("factuur"), {1, 3})); // no name: nothing copied
    answer(QStringLiteral("Schilderwerk"), 0);
    ASSERT_TRUE(copyClipboard(*from, QStringLiteral("factuur"), {all[0].recno(), all[2].recno()}));
    answer(QStringLiteral("Schilderwerk"), 0);
    ASSERT_TRUE(copyClipboard(*from, QStringLiteral("factuur"), {all[1].recno()}));
    answer(QString(QStringLiteral("x")).repeated(60), 0);
    ASSERT_TRUE(copyClipboard(*from, QStringLiteral("offerte"), {all[1].recno()}));

    auto to = make(QStringLiteral("00000002"));
    QStringList listed;
    answer({}, 0, &listed);
    EXPECT_EQ(pasteClipboard(*to, QStringLiteral("factuur")), 0); // cancelled
    EXPECT_EQ(listed, (QStringList {"Schilderwerk", "Schilderwerk"})); // both, in the order they were copied
    listed.clear();
    answer({}, 1, &listed);
    EXPECT_EQ(pasteClipboard(*to, QStringLiteral("offerte")), 1);
    EXPECT_EQ(listed, QStringList {QString(50, QLatin1Char('x'))}); // the name as far as the list holds it
    answer({}, 1);
    EXPECT_EQ(pasteClipboard(*to, QStringLiteral("factuur")), 2);
    // Row 1 is the clip copied first, with the first and third line, VERF and BORSTEL. They land
    // behind LIJM, which the paste of the other kind had already added.
    EXPECT_EQ(articles(*to), (QStringList {"LIJM", "VERF", "BORSTEL"}));

    drive.expectMessage("Geen overeenkomstige items gevonden in het clipboard");
    // Nothing was copied under this kind, so a message says so and the result is 0, the same as
    // for a cancelled paste.
    EXPECT_EQ(pasteClipboard(*to, QStringLiteral("bestelling")), 0);
    drive.verifyMessages();
}

} // namespace
