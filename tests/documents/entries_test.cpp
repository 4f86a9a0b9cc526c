// The entries that dead workstations left behind, undone at the next start: once, whichever start gets to
// them first.
#include "documents/entries.h"
#include "platform/base/text.h"
#include "platform/data/fixture.h"
#include "schema/documents.h"

#include <gtest/gtest.h>
#include <map>

using namespace orv;
using data::Record;
using schema::docentry;

namespace {

const data::Dictionary& dictionary()
{
    static const data::Dictionary d = [] {
        data::Dictionary out;
        out.add(docentry);
        return out;
    }();
    return d;
}

class EntryTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        session.reset();
        db = data::Database::open(target(), dictionary());
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
    }

    // The note of an entry whose workstation died: stored, its lock gone.
    void deadEntry(const QString& number)
    {
        Record note(docentry);
        note.set(docentry.de_table, QStringLiteral("tst_doc"));
        note.set(docentry.de_kind, QStringLiteral("F"));
        note.set(docentry.de_number, number);
        note.set(docentry.de_series, QStringLiteral("FAK"));
        db->insertRow(docentry, note);
    }
};

// Two programs start at once: while one undoes the first entry, the other undoes the second, which the first
// had read too. The second entry's number may be in use again by then: it is not undone twice.
TEST_P(EntryTest, AnEntryThatAnotherStartUndidMeanwhileIsLeftAlone)
{
    deadEntry(QStringLiteral("00000001"));
    deadEntry(QStringLiteral("00000002"));
    const auto elsewhere = data::Database::open(target(), dictionary());
    data::DataSession there(elsewhere);
    std::map<QString, int> undone;
    int startedElsewhere = 0;
    documents::registerEntryUndo(QStringLiteral("tst_doc"),
                                 [&](data::DataSession& s, const Record& note, const std::function<void()>& drop) {
                                     const QString number = text::trim(note[docentry.de_number]);
                                     ++undone[number];
                                     data::Transaction tx(s.database());
                                     drop();
                                     tx.commit();
                                     if (&s == session.get())
                                         startedElsewhere += documents::recoverEntries(there);
                                 });
    EXPECT_EQ(documents::recoverEntries(*session), 1);
    EXPECT_EQ(startedElsewhere, 1);
    EXPECT_EQ(undone, (std::map<QString, int> {{QStringLiteral("00000001"), 1}, {QStringLiteral("00000002"), 1}}));
    documents::registerEntryUndo(QStringLiteral("tst_doc"), {});
}

// An entry that cannot be undone now (its article held elsewhere) keeps its note for the next start, and the
// entries after it are undone all the same.
TEST_P(EntryTest, AnEntryThatCannotBeUndoneNowWaitsAndTheOthersGoOn)
{
    deadEntry(QStringLiteral("00000001"));
    deadEntry(QStringLiteral("00000002"));
    documents::registerEntryUndo(QStringLiteral("tst_doc"),
                                 [&](data::DataSession& s, const Record& note, const std::function<void()>& drop) {
                                     if (text::trim(note[docentry.de_number]) == QLatin1String("00000001"))
                                         throw Error(ErrorKind::Locked, QStringLiteral("Artikel in gebruik"));
                                     data::Transaction tx(s.database());
                                     drop();
                                     tx.commit();
                                 });
    EXPECT_EQ(documents::recoverEntries(*session), 1);
    auto& notes = session->open(docentry, QStringLiteral("_left"));
    notes.goTop();
    ASSERT_FALSE(notes.eof());
    EXPECT_EQ(text::trim(notes[docentry.de_number]), QStringLiteral("00000001"));
    notes.skip();
    EXPECT_TRUE(notes.eof());
    documents::registerEntryUndo(QStringLiteral("tst_doc"), {});
}

INSTANTIATE_TEST_SUITE_P(Engines, EntryTest, ::testing::ValuesIn(test::engines()));

} // namespace
