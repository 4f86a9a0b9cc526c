/*
 * Opens a database over the exchange tables and tst_item, with a session on it, and gives tests
 * short calls to fill and inspect both. SetUp points the host's message and notice handlers at
 * lists in the test, and TearDown clears them again. Rows from add go straight into the database,
 * while rows, and dump on top of it, read through the session. Files are read and written by name
 * in the test's temporary directory.
 */
#include "fixture.h"

#include "platform/data/faults.h"

#include "routines/host.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/exchange.h"
#include "schema/numbering.h"
#include "schema/sales.h"

#include <QFile>

namespace orv::test {

const Item& item()
{
    // Made on first use and not deleted, so the definition outlives the static dictionary that
    // refers to it.
    static const Item* t = new Item();
    return *t;
}

const data::Dictionary& exchangeDictionary()
{
    static const data::Dictionary dictionary = [] {
        data::Dictionary d;
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &schema::expimp, &schema::nrpx, &schema::f_arpx, &schema::f_larpx, &schema::klpx, &schema::f_hlpx,
                 &schema::f_rlpx, &schema::f_dlpx, &schema::f_hfpx, &schema::f_rfpx, &schema::f_dfpx, &schema::hipx,
                 &schema::hvkd, &schema::pepx, &schema::btwvk, &item()})
            d.add(*t);
        return d;
    }();
    return dictionary;
}

void ExchangeTest::SetUp()
{
    EngineTest::SetUp();
    // Any session from the base set-up goes before db is replaced; the new one is made once
    // updateAll has run on the new database.
    session.reset();
    db = data::Database::open(target(), exchangeDictionary());
    db->updateAll();
    session = std::make_unique<data::DataSession>(db);
    routines::host().message = [this](const QString& text, int, const QString&) {
        messages.append(text);
        boxes.append(text);
        // Answering 1 at once keeps a routine that asks something from waiting for a user.
        return 1;
    };
    routines::host().notice = [this](const QString& text, int) {
        if (!text.isEmpty())
            messages.append(text);
    };
}

void ExchangeTest::TearDown()
{
    // The handlers capture this test's pointer, so left in place they would append to lists that
    // no longer exist.
    routines::host().message = nullptr;
    routines::host().notice = nullptr;
    EngineTest::TearDown();
}

qint64 ExchangeTest::add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(table);
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    return db->insertRow(table, r);
}

std::vector<data::Record> ExchangeTest::rows(const data::TableDef& table)
{
    std::vector<data::Record> out;
    auto& area = session->open(table, QStringLiteral("_test_rows"));
    // A table without a primary tag is read in the order the area starts with.
    if (table.primaryTag() >= 0)
        area.setOrder(table.primaryTag());
    for (area.goTop(); !area.eof(); area.skip())
        out.push_back(area.current());
    session->close(QStringLiteral("_test_rows"));
    return out;
}

QString ExchangeTest::dump(const data::TableDef& table)
{
    QString out;
    for (const auto& r : rows(table)) {
        QStringList cells;
        for (int i = 0; i < table.fieldCount(); ++i) {
            const Value& v = r.value(i);
            switch (v.type()) {
            case ValueType::Number:
                cells.append(v.number().toString());
                break;
            case ValueType::Date:
                cells.append(v.date().toString(Qt::ISODate));
                break;
            case ValueType::Logical:
                cells.append(v.logical() ? QStringLiteral("T") : QStringLiteral("F"));
                break;
            default:
                cells.append(v.text());
            }
        }
        out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
    return out;
}

QString ExchangeTest::read(const QString& name) const
{
    QFile f(path(name));
    // The marker tells a file that cannot be opened from an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromLatin1(f.readAll());
}

void ExchangeTest::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(path(name));
    // A failed assertion leaves only write; the calling test goes on, with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void ExchangeTest::installFaults(std::initializer_list<const data::TableDef*> tables)
{
    test::installFaults(*db, std::vector<const data::TableDef*>(tables));
}

void ExchangeTest::failWrite(int n)
{
    test::failWrite(*db, n);
}

} // namespace orv::test
