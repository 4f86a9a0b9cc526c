#include "routines/numbering.h"

#include "platform/base/text.h"
#include "platform/data/storage.h"
#include "routines/scoped.h"
#include "schema/numbering.h"

#include <QScopeGuard>
#include <QThread>
#include <map>
#include <mutex>
#include <type_traits>

namespace orv::routines {

using schema::nrpx;

namespace {

QString seriesCode(const QString& series)
{
    return text::upper(text::trim(series));
}

bool isSeries(const data::WorkArea& a, const QString& code)
{
    return !a.eof() && text::upper(text::trim(a[nrpx.nr_cod])) == code;
}

qint64 numberOf(const data::WorkArea& a)
{
    return a[nrpx.nr_laatste].toInt();
}

void pause(int attempts)
{
    QThread::msleep(attempts < 10 ? 1 : 10);
}

// Keeps the table for one routine: the others wait until the master row of a new series exists.
class TableLock {
public:
    explicit TableLock(data::WorkArea& a) : area_(a)
    {
        for (int attempts = 0; !area_.tryLockTable(); ++attempts)
            pause(attempts);
    }
    ~TableLock() { area_.unlockTable(); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    data::WorkArea& area_;
};

// Creates the master row of a series that has none, with `number` as its last number. False when another
// workstation created it meanwhile (the caller then looks the series up again).
bool createMaster(data::WorkArea& a, const QString& code, qint64 number)
{
    TableLock lock(a);
    if (a.seek(code, true))
        return false;
    data::Record row(nrpx);
    row.set(nrpx.nr_cod, code);
    row.set(nrpx.nr_master, true);
    row.set(nrpx.nr_laatste, Decimal(number));
    a.appendRecord(row);
    return true;
}

// Stands on the master row of the series; false when the series has none.
bool findMaster(data::WorkArea& a, const QString& code)
{
    if (!a.seek(code, true))
        return false;
    while (isSeries(a, code)) {
        if (a[nrpx.nr_master])
            return true;
        a.skip(1);
    }
    return false;
}

// Stands on the locked master row of the series, creating the master with `initial` when it is missing
// (`created` then tells so). The lock is held by the returned guard.
data::WorkArea::RowLock lockMaster(data::WorkArea& a, const QString& code, std::optional<qint64> initial, bool* created)
{
    for (;;) {
        if (!findMaster(a, code)) {
            if (!initial)
                return {};
            if (createMaster(a, code, *initial)) {
                *created = true;
                return {};
            }
            continue;
        }
        auto lock = a.lockWaiting();
        if (lock && !a.isDeleted() && a[nrpx.nr_master] && isSeries(a, code))
            return lock;
    }
}

struct HeaderOfSeries {
    const char* series;
    const char* table;
    const char* tag;
    const char* cleanKind; // empty: no clean-up
};

constexpr HeaderOfSeries headers[] = {
    {"MAG", "f_magpx", "code", ""},  {"LVB", "f_hlpx", "code", "L"},  {"FAK", "f_hfpx", "factnr", "F"},
    {"ORD", "f_hopx", "code", "O"},  {"OFT", "f_ofhpx", "ofcod", ""}, {"IVF", "f_invpx", "code", ""},
    {"TBH", "tb_hoofd", "code", ""},
};

struct LinesOfKind {
    const char* kind;
    const char* table;
    const char* kindField; // empty: the number alone
    const char* numberField;
};

constexpr LinesOfKind lineTables[] = {
    {"L", "f_rlpx", "", "rl_lnr"},      {"L", "f_dlpx", "", "dl_nrl"},      {"F", "f_rfpx", "rf_doc", "rf_nr"},
    {"F", "f_dfpx", "df_doc", "df_nr"}, {"K", "f_rfpx", "rf_doc", "rf_nr"}, {"K", "f_dfpx", "df_doc", "df_nr"},
    {"O", "f_ropx", "", "ro_nr"},       {"O", "f_dopx", "", "do_nr"},
};

const data::TableDef& tableNamed(const data::DataSession& s, const char* name)
{
    const data::TableDef* t = s.database().dictionary().find(QString::fromLatin1(name));
    if (!t)
        throw Error(ErrorKind::Missing, QStringLiteral("Tabel %1 bestaat niet").arg(QString::fromLatin1(name)));
    return *t;
}

int fieldNamed(const data::TableDef& t, const char* name)
{
    const int i = t.fieldIndex(QString::fromLatin1(name));
    if (i < 0)
        throw Error(ErrorKind::Missing,
                    QStringLiteral("Veld %1 bestaat niet in %2").arg(QString::fromLatin1(name), t.name()));
    return i;
}

// The master row of each series as a draw last found it, by dossier. A draw from a known master takes the
// lock before it reads the row, and so reads its series once; what it finds under the lock decides, and a row
// that is no longer the series' only live one (a number given back, a master made anew) or a lock held by
// another sends the draw the long way, which waits.
std::mutex knownMutex;
std::map<std::pair<QString, QString>, qint64> knownMasters; // (database, series) -> record number

std::optional<qint64> knownMaster(const data::Database& db, const QString& code)
{
    const std::lock_guard guard(knownMutex);
    const auto it = knownMasters.find({db.target(), code});
    return it == knownMasters.end() ? std::nullopt : std::optional<qint64>(it->second);
}

void knowMaster(const data::Database& db, const QString& code, std::optional<qint64> recno)
{
    const std::lock_guard guard(knownMutex);
    if (recno)
        knownMasters[{db.target(), code}] = *recno;
    else
        knownMasters.erase({db.target(), code});
}

std::optional<qint64> drawFromKnownMaster(data::DataSession& session, const QString& code, qint64 master)
{
    data::Database& db = session.database();
    if (!db.tryLockRecord(&session, nrpx, master))
        return std::nullopt;
    // Let go for other programs only when the draw's transaction ends.
    const auto unlock = qScopeGuard([&] { db.unlockRecord(&session, nrpx, master); });
    data::Statement& st = db.statement(QStringLiteral("SELECT rec_no, nr_master, nr_laatste FROM nrpx "
                                                      "WHERE rec_deleted = 0 AND orv_upper(nr_cod) = ? "
                                                      "ORDER BY rec_no LIMIT 2"));
    st.execute({code});
    std::vector<std::pair<qint64, qint64>> rows; // record number, and the last number when a master
    while (st.next()) {
        const auto value = [&](int column, const data::FieldDef& f) {
            return data::storage::decode(db.dialect(), f, st.column(column));
        };
        const data::SqlValue recno = st.column(0);
        rows.emplace_back(std::holds_alternative<qint64>(recno)        ? std::get<qint64>(recno)
                              : std::holds_alternative<QString>(recno) ? std::get<QString>(recno).toLongLong()
                                                                       : 0,
                          value(1, nrpx.nr_master.def()).logical() ? value(2, nrpx.nr_laatste.def()).number().toInt()
                                                                   : -1);
    }
    st.finish();
    if (rows.size() != 1 || rows.front().first != master || rows.front().second < 0)
        return std::nullopt;
    const qint64 n = rows.front().second + 1;
    data::Record row(nrpx);
    row.setRecno(master);
    row.set(nrpx.nr_laatste, Decimal(n));
    db.updateRow(nrpx, row, nullptr);
    session.tableWritten(nrpx, nullptr);
    return n;
}

qint64 draw(data::DataSession& session, const QString& series)
{
    const QString code = seriesCode(series);
    if (const auto master = knownMaster(session.database(), code)) {
        if (const auto n = drawFromKnownMaster(session, code, *master))
            return *n;
        knowMaster(session.database(), code, std::nullopt);
    }
    PrivateArea a(session, nrpx);
    a->setOrder(nrpx.NrCod);
    for (;;) {
        if (!a->seek(code, true)) {
            if (createMaster(*a, code, 1)) {
                knowMaster(session.database(), code, a->recno());
                return 1;
            }
            continue;
        }
        auto lock = a->lockWaiting();
        // Read again under the lock: a returned number that another workstation took is gone.
        if (!lock || a->isDeleted() || !isSeries(*a, code))
            continue;
        if (!a->current()[nrpx.nr_master]) {
            const qint64 n = numberOf(*a);
            a->remove();
            return n;
        }
        // A returned number of the series sorts after its master: the row after it is looked at without
        // leaving the master, which is read once under its lock.
        const std::vector<data::Record> next
            = a->fetch(&a->current(), 1, true, {nrpx.nr_cod.index, nrpx.nr_master.index, nrpx.nr_laatste.index});
        if (!next.empty() && text::upper(text::trim(next.front()[nrpx.nr_cod])) == code
            && !next.front()[nrpx.nr_master]) {
            a->goTo(next.front().recno());
            auto returned = a->lockWaiting();
            if (!returned || a->isDeleted() || !isSeries(*a, code) || a->current()[nrpx.nr_master])
                continue;
            const qint64 n = numberOf(*a);
            a->remove();
            return n;
        }
        const qint64 n = numberOf(*a) + 1;
        a->set(nrpx.nr_laatste, Decimal(n));
        knowMaster(session.database(), code, a->recno());
        return n;
    }
}

// Runs a change of a series in a transaction that is open before the series' row is locked: the lock is let go
// for other programs only once the change is stored, and no program waits to store while it holds the lock.
template <class F> auto inTransaction(data::DataSession& session, F&& change)
{
    data::Transaction tx(session.database());
    if constexpr (std::is_void_v<decltype(change())>) {
        change();
        tx.commit();
    } else {
        auto result = change();
        tx.commit();
        return result;
    }
}

} // namespace

qint64 NieuwNummer(data::DataSession& session, const QString& series)
{
    return inTransaction(session, [&] { return draw(session, series); });
}

qint64 NieuwNummer(const QString& series)
{
    return NieuwNummer(defaultSession(), series);
}

void NieuwReturn(data::DataSession& session, const QString& series, qint64 number)
{
    inTransaction(session, [&] {
        const QString code = seriesCode(series);
        PrivateArea a(session, nrpx);
        a->setOrder(nrpx.NrCod);
        bool created = false;
        auto lock = lockMaster(*a, code, std::nullopt, &created);
        if (lock && numberOf(*a) == number)
            a->set(nrpx.nr_laatste, Decimal(number - 1));
    });
}

void ReturnNumber(data::DataSession& session, const QString& series, qint64 number)
{
    inTransaction(session, [&] {
        const QString code = seriesCode(series);
        PrivateArea a(session, nrpx);
        a->setOrder(nrpx.NrCod);
        bool created = false;
        auto lock = lockMaster(*a, code, std::nullopt, &created);
        if (!lock || number <= 0 || number > numberOf(*a))
            return;
        if (numberOf(*a) == number) {
            a->set(nrpx.nr_laatste, Decimal(number - 1));
            return;
        }
        // Once: a number already returned is not handed out twice.
        const qint64 master = a->recno();
        for (a->skip(1); !a->eof() && isSeries(*a, code); a->skip(1))
            if (!a->current()[nrpx.nr_master] && numberOf(*a) == number)
                return;
        a->goTo(master);
        data::Record row(nrpx);
        row.set(nrpx.nr_cod, code);
        row.set(nrpx.nr_master, false);
        row.set(nrpx.nr_laatste, Decimal(number));
        a->appendRecord(row);
    });
}

void NieuwReturn(const QString& series, qint64 number)
{
    NieuwReturn(defaultSession(), series, number);
}

void RegisterKey(data::DataSession& session, const QString& series, qint64 number)
{
    inTransaction(session, [&] {
        const QString code = seriesCode(series);
        PrivateArea a(session, nrpx);
        a->setOrder(nrpx.NrCod);
        bool created = false;
        auto lock = lockMaster(*a, code, number, &created);
        if (lock)
            a->set(nrpx.nr_laatste, Decimal(number));
    });
}

void RegisterKey(const QString& series, qint64 number)
{
    RegisterKey(defaultSession(), series, number);
}

void DeleteKey(data::DataSession& session, const QString& series, qint64 number)
{
    PrivateArea a(session, nrpx);
    data::Record row(nrpx);
    row.set(nrpx.nr_cod, seriesCode(series));
    row.set(nrpx.nr_master, false);
    row.set(nrpx.nr_laatste, Decimal(number));
    a->appendRecord(row);
}

void DeleteKey(const QString& series, qint64 number)
{
    DeleteKey(defaultSession(), series, number);
}

void ResetNummer(data::DataSession& session, const QString& series)
{
    const QString code = seriesCode(series);
    data::Transaction tx(session.database());
    PrivateArea a(session, nrpx);
    a->setOrder(nrpx.NrCod);
    bool created = false;
    auto lock = lockMaster(*a, code, std::nullopt, &created);
    if (lock) {
        const qint64 master = a->recno();
        a->set(nrpx.nr_laatste, Decimal(0));
        // The returned numbers of the series, wherever they sort beside the master.
        a->seek(code, true);
        while (isSeries(*a, code)) {
            if (a->recno() != master && !a->current()[nrpx.nr_master])
                a->remove();
            a->skip(1);
        }
    } else {
        // No master: only returned numbers can be left.
        a->seek(code, true);
        while (isSeries(*a, code)) {
            a->remove();
            a->skip(1);
        }
    }
    tx.commit();
}

void ResetNummer(const QString& series)
{
    ResetNummer(defaultSession(), series);
}

QString NullLead(const QString& value, std::optional<int> width)
{
    const int w = width ? *width : static_cast<int>(value.size());
    if (w <= 0)
        return {};
    const QString filled = text::repeat(QLatin1Char('0'), w) + text::trim(value);
    return filled.right(w);
}

QString NullLead(QString* value, std::optional<int> width)
{
    const QString r = NullLead(*value, width);
    *value = r;
    return r;
}

QString NewDoc(data::DataSession& session, const QString& series)
{
    const QString code = seriesCode(series);
    const HeaderOfSeries* h = nullptr;
    for (const auto& candidate : headers)
        if (code == QLatin1String(candidate.series))
            h = &candidate;
    if (!h)
        return {};
    const data::TableDef& table = tableNamed(session, h->table);
    PrivateArea a(session, table);
    a->setOrder(QString::fromLatin1(h->tag));
    QString number;
    do {
        number = NullLead(QString::number(NieuwNummer(session, code)), 8);
    } while (a->seek(number, false));
    if (*h->cleanKind)
        CleanDoc(session, QString::fromLatin1(h->cleanKind), number);
    return number;
}

QString NewDoc(const QString& series)
{
    return NewDoc(defaultSession(), series);
}

void CleanDoc(data::DataSession& session, const QString& kind, const QString& number)
{
    const QString k = text::upper(text::trim(kind));
    data::Database& db = session.database();
    data::Transaction tx(db);
    for (const auto& lines : lineTables) {
        if (k != QLatin1String(lines.kind))
            continue;
        const data::TableDef& t = tableNamed(session, lines.table);
        if (!db.tableExists(t))
            continue;
        const data::FieldDef& nr = t.field(fieldNamed(t, lines.numberField));
        QString sql = QStringLiteral("UPDATE %1 SET rec_deleted = 1 WHERE rec_deleted = 0 AND %2 = ?")
                          .arg(data::storage::quoteIdentifier(t.name()), data::storage::quoteIdentifier(nr.name));
        std::vector<data::SqlValue> params {data::storage::encode(db.dialect(), nr, Value(number))};
        if (*lines.kindField) {
            const data::FieldDef& doc = t.field(fieldNamed(t, lines.kindField));
            sql += QStringLiteral(" AND %1 = ?").arg(data::storage::quoteIdentifier(doc.name));
            params.push_back(data::storage::encode(db.dialect(), doc, Value(k)));
        }
        db.executeWrite(db.statement(sql), params);
        session.tableWritten(t, nullptr);
    }
    tx.commit();
}

void CleanDoc(const QString& kind, const QString& number)
{
    CleanDoc(defaultSession(), kind, number);
}

QString ReverseOrder(const QString& number)
{
    bool ok = false;
    const qint64 n = text::trim(number).toLongLong(&ok);
    return NullLead(QString::number(99999999 - (ok ? n : 0)), 8);
}

namespace {

std::optional<qint64> keyNumber(const QString& key)
{
    const QString t = text::trim(key);
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

QString drawKey(const QString& series, int width)
{
    return NullLead(QString::number(NieuwNummer(series)), width > 0 ? width : 6);
}

void giveBackKey(const QString& series, const QString& key)
{
    if (auto n = keyNumber(key))
        NieuwReturn(series, *n);
}

void registerTypedKey(const QString& series, const QString& key)
{
    if (auto n = keyNumber(key))
        RegisterKey(series, *n);
}

} // namespace orv::routines
