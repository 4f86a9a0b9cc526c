/*
 * Builds the database that the soak's workers share and supplies the settings they run with. On
 * PostgreSQL, prepare first drops and makes the database over a separate connection; on both
 * engines it then opens the target, brings the tables up to date and inserts the master data. The
 * settings are not stored with that data, so applySettings has to run in each worker process.
 * Codes in the settings must agree with the rows inserted here, such as VAT code 3, currency EUR
 * and account 700000.
 */
#include "firm.h"

#include "platform/base/error.h"
#include "platform/data/connection.h"
#include "platform/data/record.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/systemsettings.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <initializer_list>

namespace orv::soak {

namespace {

const QString kDatabaseName = QStringLiteral("orv_soak");

// Inserts one row from pairs of field name and value. The names are plain text looked up at run
// time, whereas the articles in prepare go through the table's typed fields.
void add(data::Database& db, const data::TableDef& t, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(t);
    for (const auto& [f, v] : values)
        r.setValue(QString::fromLatin1(f), v);
    db.insertRow(t, r);
}

// An unset variable and an empty one both end in the error, so callers never get an empty
// connection string.
QString serverInfo()
{
    const QString base = qEnvironmentVariable("ORV_TEST_PG");
    if (base.isEmpty())
        throw Error(ErrorKind::Invalid, QStringLiteral("ORV_TEST_PG names no PostgreSQL server"));
    return base;
}

} // namespace

// Pads to two figures: 7 gives "A07" and 12 gives "A12".
QString articleCode(int i)
{
    return QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Pads to six figures: 3 gives "000003".
QString customerCode(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Any engine name but "sqlite" is taken as PostgreSQL here; main has already refused other names.
QString target(const QString& engine, const QString& folder)
{
    if (engine == QLatin1String("sqlite"))
        return QStringLiteral("sqlite:") + QDir(folder).filePath(QStringLiteral("soak.db"));
    QString info = serverInfo();
    // Swaps only the value of dbname, up to the next space, and keeps host, user and the rest. The
    // connection string must therefore contain a dbname entry: with "dbname=test" the result holds
    // "dbname=orv_soak".
    info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + kDatabaseName);
    return QStringLiteral("postgres:") + info;
}

std::shared_ptr<data::Database> open(const QString& target)
{
    return data::Database::open(target, schema::allTables());
}

void prepare(const QString& engine, const QString& folder)
{
    if (engine == QLatin1String("postgres")) {
        // Connects with the server's own connection string, not the soak's target, because
        // PostgreSQL cannot drop the database a session is connected to. FORCE ends sessions still
        // open on the old one, which would otherwise make the drop fail.
        auto admin = data::openPostgres(serverInfo());
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabaseName));
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(kDatabaseName));
    }
    auto db = open(target(engine, folder));
    // The tables must exist before the first insert below.
    db->updateAll();
    data::Database& d = *db;
    using namespace schema;
    add(d, mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}, {"mt_munt", "EUR"}});
    for (int c = 1; c <= kCustomers; ++c)
        add(d, klpx,
            {{"kl_cod", customerCode(c)},
             {"kl_nam", QStringLiteral("Klant %1").arg(c)},
             {"kl_mnt", "EUR"},
             {"kl_lnd", "BE"},
             {"kl_t", "N"},
             {"kl_srt", "B"},
             {"kl_prijsgroep", "1"}});
    add(d, rkpx, {{"rk_cod", "700000"}, {"rk_oms", "Omzet"}});
    for (auto [code, text] : {std::pair {"1", "BTW 6 %"}, {"2", "BTW 12 %"}, {"3", "BTW 21 %"}, {"L", "Leeggoed"}})
        add(d, btwcodes, {{"btw_code", code}, {"btw_omsn", text}, {"btw_sel", true}});
    add(d, f_grpx, {{"gr_cod", "DRK"}, {"gr_oms", "Dranken"}});
    add(d, f_lgpx, {{"lg_cod", "BAK"}, {"lg_oms", "Bak 24 flesjes"}, {"lg_bedbef", Decimal(3)}});
    for (int a = 1; a <= kArticles; ++a) {
        data::Record r(f_arpx);
        r.set(f_arpx.ar_grc, QStringLiteral("DRK"));
        r.set(f_arpx.ar_cod, articleCode(a));
        r.set(f_arpx.ar_omn, QStringLiteral("Artikel %1").arg(a));
        r.set(f_arpx.ar_nve, QStringLiteral("ST"));
        // The price follows from the number: 1.25 for A01, 12.25 for A12.
        r.set(f_arpx.ar_avkp1, Decimal(a) + Decimal::of("0.25"));
        // Odd articles get VAT code 1 and even ones code 3, which applySettings puts at 6 and 21
        // %, so an invoice can mix two rates.
        r.set(f_arpx.ar_btw, a % 2 ? QStringLiteral("1") : QStringLiteral("3"));
        r.set(f_arpx.ar_vor, kOpeningStock);
        r.set(f_arpx.ar_updstock, true);
        // Worker::invoice relies on A01 being the one article with empties when it fills in their
        // quantity.
        if (a == 1)
            r.set(f_arpx.ar_leeg, QStringLiteral("BAK"));
        d.insertRow(f_arpx, r);
    }
    // Book years around today, by month.
    const int year = QDate::currentDate().year();
    // Three years of twelve periods make 36 rows, so a run that passes New Year still finds its
    // period.
    for (int y = year - 1; y <= year + 1; ++y)
        for (int p = 1; p <= 12; ++p) {
            const QDate first(y, p, 1);
            // The last day is the day before the next month's first, which gives the right length
            // in leap years too: 1 February 2024 becomes 1 March, then 29 February.
            add(d, pepx, {{"pe_bkj", y}, {"pe_per", p}, {"pe_bda", first}, {"pe_eda", first.addMonths(1).addDays(-1)}});
        }
}

// Fills the settings of this process only. The rates 6, 12 and 21 belong to codes 1, 2 and 3 and
// agree with the texts that prepare gives those codes; buildLists comes last, once the values are
// in place.
void applySettings()
{
    auto& ms = session::msys();
    ms.define();
    ms.set(session::ms.ms_btw(1), Decimal(6));
    ms.set(session::ms.ms_btw(2), Decimal(12));
    ms.set(session::ms.ms_btw(3), Decimal(21));
    ms.set(session::ms.ms_btwcode, QStringLiteral("3"));
    ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
    ms.set(session::ms.ms_imp, QStringLiteral("700000"));
    ms.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
    ms.set(session::ms.ms_leeggoed, true);
    ms.set(session::ms.ms_rub, true);
    ms.buildLists();
}

// Gives a fresh copy with the same accounts and journals at each call; only the program folder
// differs, and each worker passes a temporary one of its own.
sales::TransferSettings transferSettings(const QString& programFolder)
{
    sales::TransferSettings s;
    s.salesJournal = QStringLiteral("VKF");
    s.creditJournal = QStringLiteral("VKN");
    s.vatAccountInvoices = QStringLiteral("451000");
    s.vatAccountCredits = QStringLiteral("451010");
    s.customersAccount = QStringLiteral("400000");
    s.discountAccount = QStringLiteral("708000");
    s.bookCurrency = QStringLiteral("EUR");
    s.standardAbbreviation = QStringLiteral("EUR");
    s.empties = true;
    s.unprintedToo = true; // the soak prints nothing
    s.programFolder = programFolder;
    s.dossier = QStringLiteral("SOAK.DOS");
    return s;
}

} // namespace orv::soak
