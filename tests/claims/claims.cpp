/*
 * Prepares a database with the claim tables, two work folders and a scripted message box for the
 * claims tests, and builds their input. SetUp puts its own database and session in place of those
 * of the base fixture, then hooks the message seam to `messages` and `answers`. claim and add put
 * rows in through the session, and rows reads them back. The free functions make field-map rows
 * and the text of reply records without touching the fixture.
 */
#include "claims.h"

#include "platform/data/database.h"
#include "routines/host.h"
#include "schema/claims.h"
#include "schema/customers.h"
#include "schema/letters.h"
#include "schema/numbering.h"
#include "schema/projects.h"
#include "schema/translation.h"
#include "session/app.h"

#include <QDir>
#include <QFile>

namespace orv::test {

namespace {

const data::Dictionary& claimsDictionary()
{
    static const data::Dictionary dictionary = [] {
        using namespace orv::schema;
        data::Dictionary d;
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &informex, &dossiers, &dossiers2, &dossiers_wacht, &dosinf, &dosauxgb, &dosauxst, &dosauxns,
                 &dosschadegv, &wrakopk, &relaties, &doslog, &nrpx, &informex_logins, &f_plpx, &f_vzpx, &f_expx,
                 &f_makpx, &f_pjhpx, &klpx,
                 // the claims letter form's letters, data sources and translations
                 &autodocs, &email_profielen, &expdfh, &expdfd, &expvld, &word_vertalingen, &autoexp, &taal})
            d.add(*t);
        return d;
    }();
    return dictionary;
}

} // namespace

void ClaimsTest::SetUp()
{
    EngineTest::SetUp();
    // The order counts: the old session is let go before db is pointed at another database, and
    // updateAll has run before the new session is made.
    session.reset();
    db = data::Database::open(target(), claimsDictionary());
    db->updateAll();
    session = std::make_unique<data::DataSession>(db);
    ASSERT_TRUE(dir_.isValid());
    dossierFolder = dir_.filePath(QStringLiteral("dossier"));
    clientFolder = dir_.filePath(QStringLiteral("client"));
    QDir().mkpath(dossierFolder);
    QDir().mkpath(clientFolder);
    // Letters merged without a kept name go to the temporary folder: the test's own, not the machine's.
    savedTemp_ = session::app().tempFolder;
    session::app().tempFolder = dir_.filePath(QStringLiteral("temp/"));
    routines::host().message = [this](const QString& text, int type, const QString&) {
        messages.append(text);
        // Nobody is asked while a write transaction is open: the other workstations would wait for the answer.
        if (data::Database::openTransactions() != 0)
            ADD_FAILURE() << "message shown inside a transaction: " << text.toStdString();
        // Only a message of type 3 uses up an answer; the others get 1. With answers {6}, the
        // first question gets 6 and the second 7.
        if (type != 3)
            return 1;
        if (answers.empty())
            return 7;
        const int a = answers.front();
        answers.pop_front();
        return a;
    };
}

void ClaimsTest::TearDown()
{
    // The handler captures `this`, so it must be gone before the fixture is. The temporary folder
    // is global too and gets its earlier value back.
    routines::host().message = nullptr;
    session::app().tempFolder = savedTemp_;
    EngineTest::TearDown();
}

// Both halves are appended even when `more` names fields of one of them, so a claim has a row in
// each table.
claims::ClaimRecord ClaimsTest::claim(const QString& code, std::initializer_list<std::pair<const char*, Value>> more)
{
    claims::ClaimRecord r;
    r.setValue(QStringLiteral("ds_code"), code);
    for (const auto& [name, value] : more)
        r.setValue(QString::fromUtf8(name), value);
    session->select(schema::dossiers).appendRecord(r.main());
    session->select(schema::dossiers2).appendRecord(r.expertise());
    return r;
}

void ClaimsTest::add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(table);
    for (const auto& [name, value] : values)
        r.setValue(QString::fromUtf8(name), value);
    session->select(table).appendRecord(r);
}

std::vector<data::Record> ClaimsTest::rows(const data::TableDef& table)
{
    // An alias of its own keeps this walk apart from an area the test itself has open on the
    // table. The records are copied into `out` before the alias is closed.
    auto& area = session->open(table, QStringLiteral("_test_rows"));
    area.setOrder(-1);
    std::vector<data::Record> out;
    for (area.goTop(); !area.eof(); area.skip())
        out.push_back(area.current());
    session->close(QStringLiteral("_test_rows"));
    return out;
}

// A failed ASSERT_TRUE leaves this function alone: the failure is recorded, but the calling test
// goes on.
void ClaimsTest::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A file that is missing and one that is empty both give an empty array; a test that must tell
// them apart has to check for the file itself.
QByteArray ClaimsTest::readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

claims::FieldMapRow exported(const QString& code, const QString& expr)
{
    claims::FieldMapRow r;
    r.oms = expr;
    r.informnr = code;
    r.expr = expr;
    r.exportRow = true;
    return r;
}

claims::FieldMapRow imported(const QString& code, int blok, int from, int to, const QString& target, const QString& oms)
{
    claims::FieldMapRow r;
    r.oms = oms.isEmpty() ? target : oms;
    r.informnr = code;
    r.expr = target;
    r.importRow = true;
    r.blok = blok;
    r.vanpos = from;
    r.totpos = to;
    return r;
}

// Columns count from 1, and a text overwrites what stands there instead of pushing it on. For
// block 3 with "AB" at column 12, the line starts as "03", is padded with spaces to 11 characters
// and then gets "AB" in columns 12 and 13.
QString blockLine(int block, std::initializer_list<std::pair<int, QString>> at)
{
    QString line = QStringLiteral("%1").arg(block, 2, 10, QLatin1Char('0'));
    for (const auto& [column, text] : at) {
        if (line.size() < column - 1)
            line = line.leftJustified(column - 1);
        line = line.left(column - 1) + text + line.mid(column - 1 + text.size());
    }
    return line;
}

QString joinLines(const QStringList& lines)
{
    // An empty list still gives one CR LF, that is, one empty line.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this file.
const QString kTrailer = QString(QChar(18)) + QChar(19);

} // namespace orv::test
