// A full disk and a damaged database file: a clear error, no crash, nothing half written, and the
// session goes on. Both are faults of a database file, so they run on SQLite; the disk is made full
// with the engine's own page limit.
#include "fixture.h"

#include "platform/base/error.h"

#include <QDir>
#include <QFile>

using namespace orv;
using namespace orv::data;
using orv::test::addKlant;
using orv::test::klant;
using orv::test::scalar;

namespace {

qint64 storedRows(Database& db)
{
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM tst_klant"));
}

// Runs `op`, which must fail with a full disk; returns the message.
template <class F> QString expectDiskFull(F&& op)
{
    try {
        op();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Io) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QLatin1String("Schijf vol"))) << e.message().toStdString();
        return e.message();
    }
    ADD_FAILURE() << "the write did not fail";
    return {};
}

TEST(SqliteFaults, FullDiskRefusesWholeWritesAndTheSessionGoesOnAfterDeleting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vol.db"));
    auto db = Database::open(QStringLiteral("sqlite:") + path, orv::test::testDictionary());
    db->updateAll();
    DataSession session(db);
    for (int i = 0; i < 10; ++i)
        addKlant(session, QStringLiteral("K%1").arg(i), QStringLiteral("klant %1").arg(i));
    const QString memo(1500, QLatin1Char('m'));
    auto big = [&](const QString& code) {
        Record r(klant());
        r.set(klant().code, code);
        r.set(klant().memo_, memo);
        return r;
    };
    auto& k = session.select(klant());
    k.setOrder(klant().byCode);

    // Room for a few more rows only.
    db->connection().exec(
        QStringLiteral("PRAGMA max_page_count = %1").arg(scalar(*db, QStringLiteral("PRAGMA page_count")) + 3));

    // A transaction of several rows that runs out of room half way leaves none of them.
    int written = 0;
    const QString message = expectDiskFull([&] {
        Transaction tx(*db);
        for (int i = 0; i < 50; ++i, ++written)
            k.appendRecord(big(QStringLiteral("T%1").arg(i)));
        tx.commit();
    });
    EXPECT_GT(written, 0) << "the first rows of the transaction fitted";
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_EQ(storedRows(*db), 10);

    // A buffered commit of several rows: refused whole, the rows stay pending.
    k.setBuffering(Buffering::Table);
    for (int i = 0; i < 30; ++i)
        k.appendRecord(big(QStringLiteral("B%1").arg(i)));
    expectDiskFull([&] { k.commit(); });
    EXPECT_TRUE(k.hasPending());
    EXPECT_EQ(storedRows(*db), 10);
    k.revert();
    k.setBuffering(Buffering::None);

    // Single rows until the file is full; the refused one is not half there and the area stays on the
    // last stored row.
    int stored = 10;
    expectDiskFull([&] {
        for (int i = 0; i < 100; ++i, ++stored)
            k.appendRecord(big(QStringLiteral("F%1").arg(i)));
    });
    EXPECT_EQ(storedRows(*db), stored);
    EXPECT_EQ(k[klant().code], QStringLiteral("F%1").arg(stored - 11));
    EXPECT_EQ(k.count(), stored);

    // Deleting rows makes room again.
    for (k.goTop(); !k.eof(); k.skip())
        if (k[klant().code].startsWith(QLatin1Char('F')))
            k.remove();
    db->pack(klant());
    k.appendRecord(big(QStringLiteral("NA")));
    EXPECT_EQ(storedRows(*db), 11);
    EXPECT_TRUE(db->integrityCheck().isEmpty()) << db->integrityCheck().toStdString();
}

// ------------------------------------------------------------------ damaged files

QString makeDossier(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("dossier.db"));
    auto db = Database::open(QStringLiteral("sqlite:") + path, orv::test::testDictionary());
    db->updateAll();
    DataSession session(db);
    for (int i = 0; i < 400; ++i)
        addKlant(session, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                 QStringLiteral("Klant nummer %1 met een wat langere naam").arg(i), "12.50", i % 2 == 0,
                 QDate(2026, 1 + i % 12, 1));
    return path; // the last connection closing writes everything into the file itself
}

void overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray noise(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (auto& c : b) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    return b;
}

struct Damage {
    const char* name;
    std::function<void(const QString& path)> apply;
};

// Each damage either refuses the opening with Corrupt naming the file, or opens and is reported by the
// integrity check; reading every row in every order then raises nothing but Corrupt naming the file.
TEST(SqliteFaults, DamagedFilesGiveAClearErrorAndNoCrash)
{
    const std::vector<Damage> damages {
        {"header", [](const QString& p) { overwrite(p, 0, noise(16)); }},
        {"schema page", [](const QString& p) { overwrite(p, 100, noise(3000)); }},
        {"middle", [](const QString& p) { overwrite(p, QFileInfo(p).size() / 2, noise(3 * 4096)); }},
        {"index pages",
         [](const QString& p) {
             for (qint64 at = 4096 * 3; at < QFileInfo(p).size(); at += 4096 * 7)
                 overwrite(p, at + 4096 - 200, noise(64)); // where a page keeps its cells
         }},
        {"cut in half", [](const QString& p) { QFile::resize(p, QFileInfo(p).size() / 2); }},
        {"not a database",
         [](const QString& p) {
             QFile::remove(p);
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray("Dit is een tekstbestand, geen database.\n").repeated(200));
         }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        QTemporaryDir dir;
        const QString path = makeDossier(dir);
        ASSERT_TRUE(QFileInfo::exists(path));
        ASSERT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal"))
                     && QFileInfo(path + QStringLiteral("-wal")).size() > 0);
        d.apply(path);

        auto expectCorrupt = [&](const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Corrupt) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        };
        std::shared_ptr<Database> db;
        try {
            db = Database::open(QStringLiteral("sqlite:") + path, orv::test::testDictionary());
        } catch (const Error& e) {
            expectCorrupt(e);
            continue;
        }
        EXPECT_FALSE(db->integrityCheck().isEmpty()) << "the damage is reported";
        try {
            DataSession session(db);
            auto& k = session.select(klant());
            for (int order = -1; order < static_cast<int>(klant().tags().size()); ++order) {
                k.setOrder(order);
                for (k.goTop(); !k.eof(); k.skip())
                    (void)k.current();
            }
        } catch (const Error& e) {
            expectCorrupt(e);
        }
    }
}

// A lock file that cannot be opened (here a folder stands in its place) refuses the database with a clear
// error, and leaves none of the database's files open.
TEST(SqliteFaults, ADossierWhoseLockFileCannotBeOpenedIsRefusedAndLeftClosed)
{
    QTemporaryDir dir;
    const QString path = makeDossier(dir);
    const QString lock = path + QStringLiteral(".lck");
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkdir(lock));
    const auto open = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); };
    const auto before = open();
    try {
        openSqlite(path);
        ADD_FAILURE() << "opened without its lock file";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(".lck"))) << e.message().toStdString();
    }
    EXPECT_EQ(open(), before);
}

} // namespace
