// The administrator's tool, run as the administrator runs it: the sample dossier and what it must hold, the
// move of a dossier from SQLite to PostgreSQL and back, and a small large firm.
#include "platform/base/text.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/data/storage.h"
#include "platform/os/secrets.h"
#include "routines/checks.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/interventions.h"
#include "schema/numbering.h"
#include "schema/orders.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"
#include "shell/dossier.h"
#include "shell/dossiercodes.h"
#include "shell/installation.h"
#include "shell/metadata.h"
#include "shell/setup.h"
#include "tools/tool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace orv;

namespace {

// Gives the parameters of the engine-bound tests. SQLite is in the list whatever the environment
// says, since it needs no server; PostgreSQL joins it when ORV_TEST_PG is set and not empty. A run
// without that variable thus passes without having touched PostgreSQL.
std::vector<std::string> engines()
{
    std::vector<std::string> out {"sqlite"};
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        out.emplace_back("postgres");
    return out;
}

// A database of its own on the test server, dropped at the end.
class PgDatabase {
public:
    // Makes the database on construction, so an object of this class stands for an existing, empty
    // database. A failure throws from here, and since the destructor does not run for a half-made
    // object there is then nothing to drop.
    PgDatabase()
    {
        const QString base = qEnvironmentVariable("ORV_TEST_PG");
        // The remainder keeps the number below 100000000000, so the name has at most eleven digits
        // after its prefix. The name is in lower case on purpose of use: PostgreSQL folds the
        // unquoted name in CREATE DATABASE to lower case, while the name in a connection string is
        // taken as written, and the two must agree.
        name_ = QStringLiteral("orvtool_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
        data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(name_));
        conninfo_ = base;
        // Swaps the one word that names the database and keeps host, user and the rest:
        // "host=localhost dbname=test user=u" becomes "host=localhost dbname=orvtool_123 user=u".
        // ORV_TEST_PG must therefore be in the key=value form and contain a dbname word; without
        // one the text would stay as it is and lead to the base database.
        conninfo_.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + name_);
    }
    // Connects to the base database again, because PostgreSQL refuses to drop the database a
    // connection is working in. FORCE ends connections still open on it, which would otherwise
    // make the drop fail.
    ~PgDatabase()
    {
        // A destructor is noexcept by default, so an exception leaving it would end the whole test
        // program. A drop that fails leaves the database on the server and the test result
        // unchanged.
        try {
            data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
                ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (...) { }
    }
    // The target in the form the tool takes after --server and as the destination of a copy. A
    // dossier's recorded connection is compared with this same text after a copy, so the prefix
    // belongs to it.
    [[nodiscard]] QString target() const { return QStringLiteral("postgres:") + conninfo_; }

private:
    QString name_, conninfo_;
};

// Runs the tool inside the test process and gives its exit code: the tests expect 0 for work done
// and 1 for a refusal. Being in the same process, the tool shares global state with the test, such
// as the table definitions.
int tool(const QStringList& args)
{
    return tools::runTool(args);
}

// A program folder; its dossiers are made by the tool.
class ToolTest : public ::testing::TestWithParam<std::string> {
protected:
    // A failed ASSERT here makes googletest skip the test body, so no test works in a folder that
    // could not be made. The server database is made for the postgres parameter alone, which lets
    // the sqlite runs go without a server.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        schema::allTables();
        if (GetParam() == "postgres")
            pg_ = std::make_unique<PgDatabase>();
    }
    [[nodiscard]] QString folder() const { return dir_.path(); }
    [[nodiscard]] QString dossier(const QString& name) const { return shell::dossierFolder(folder(), name); }
    // Empty for SQLite, so a test can add it to its arguments without asking which engine it runs
    // on.
    [[nodiscard]] QStringList server() const
    {
        return pg_ ? QStringList {QStringLiteral("--server"), pg_->target()} : QStringList {};
    }

    QTemporaryDir dir_;
    // Null in the sqlite runs. Declared after the folder, it is destroyed before it; database
    // handles that are local to a test body are gone before either.
    std::unique_ptr<PgDatabase> pg_;
};

// Opens the database through the connection the dossier itself records, not through one the test
// knows. The same test body therefore works on both engines, and after a copy this opens the copy.
std::shared_ptr<data::Database> openDossier(const QString& folder)
{
    return data::Database::open(shell::connectionOf(folder));
}

// The rows of a query, each as the texts of its columns.
std::vector<QStringList> rows(data::Database& db, const QString& sql)
{
    std::vector<QStringList> out;
    auto st = db.connection().prepare(sql);
    st->execute({});
    while (st->next()) {
        QStringList r;
        for (int i = 0; i < st->columnCount(); ++i) {
            // A value that is neither a whole number nor a text, such as a null, adds nothing to
            // the row. The row then has fewer texts than the query has columns, so a query read by
            // position should select columns that are filled.
            const data::SqlValue v = st->column(i);
            if (const auto* n = std::get_if<qint64>(&v))
                r << QString::number(*n);
            else if (const auto* s = std::get_if<QString>(&v))
                r << *s;
        }
        out.push_back(r);
    }
    st->finish();
    return out;
}

// The first column of the first row as a number, or -1 when there is no row or no value in it, as
// with MAX over an empty table. A count is never negative, so -1 cannot be mistaken for one. Text
// is converted too, which lets a counter be compared with the highest key of a text column.
qint64 count(data::Database& db, const QString& sql)
{
    const auto r = rows(db, sql);
    return r.empty() || r.front().isEmpty() ? -1 : r.front().front().toLongLong();
}

// Takes off the country prefix and the blanks around it, nothing else: "BE 0123.456.789" gives
// "0123.456.789", dots included. A number without the prefix comes back merely trimmed.
QString vatDigits(const QString& number)
{
    QString n = text::trim(number);
    if (n.startsWith(QLatin1String("BE")))
        n = n.mid(2).trimmed();
    return n;
}

TEST_P(ToolTest, TheSampleFirmIsWholeAndItsNumbersPassTheChecks)
{
    ASSERT_EQ(tool(QStringList {QStringLiteral("sample"), folder()} + server()), 0);
    const QString demo = dossier(QStringLiteral("DEMO.DOS"));
    auto db = openDossier(demo);

    session::SystemSettings ms;
    // The settings have to be defined before restore can fill them from the dossier's folder.
    ms.define();
    ASSERT_TRUE(ms.restore(demo));
    // Two things are called ms here: the local object holds the values, and session::ms holds the
    // fields by which they are looked up.
    const QString firmVat = ms[session::ms.ms_fbtw];
    EXPECT_TRUE(firmVat.startsWith(QLatin1String("BE 0"))) << firmVat.toStdString();
    EXPECT_TRUE(routines::ControleBTW(ms[session::ms.ms_feeg], vatDigits(firmVat), {}, true));
    // The check gives back the account number as it should be written. Comparing that with the
    // stored text asks more than a valid number: the sample must also store it in exactly that
    // notation.
    for (const QString& iban : {ms[session::ms.ms_fbank1], ms[session::ms.ms_fbank2]}) {
        const auto written = routines::Controle_Belgisch_Iban(iban);
        ASSERT_TRUE(written && !written->isEmpty()) << iban.toStdString();
        EXPECT_EQ(*written, iban);
    }
    // Every Belgian VAT number and bank account of the firm's customers and suppliers is valid too.
    for (const auto& r : rows(*db,
                              QStringLiteral("SELECT kl_eeg, kl_nbtw, kl_iban FROM klpx UNION ALL "
                                             "SELECT lv_eeg, lv_nbtw, lv_iban FROM lvpx UNION ALL "
                                             "SELECT 'BE', '', sv_valuec FROM f_sysvar WHERE sv_code LIKE '%IBAN'"))) {
        // The accounts taken from f_sysvar come with an empty VAT number, so this line also relies
        // on the check accepting an empty one.
        EXPECT_TRUE(routines::ControleBTW(r.at(0), r.at(1), {}, true)) << r.join(u' ').toStdString();
        // Reads as "if the country is BE, then the account must pass"; other countries are let
        // through. Unlike for the firm's own two accounts above, having a result is enough here
        // and its text is not compared.
        EXPECT_TRUE(r.at(0) != QLatin1String("BE") || routines::Controle_Belgisch_Iban(r.at(2)))
            << r.join(u' ').toStdString();
    }

    // The VAT rates book under the journal code that names them (code 1 is 6 %, 2 is 12 %, 3 is 21 %, the
    // default), and every VAT code of an article or a document line is a rate of the settings or a regime.
    for (int n = 1; n <= 9; ++n) {
        // A code without a rate is passed over. For code 3 with a rate of 21 the conversion must
        // give the text "21", without decimals.
        const Decimal rate = ms[session::ms.ms_btw(n)];
        if (rate.sign() > 0)
            EXPECT_EQ(routines::Conversie_Btw_code(QString::number(n)), rate.toString(0)) << n;
    }
    EXPECT_EQ(ms[session::ms.ms_btwcode], QStringLiteral("3"));
    EXPECT_EQ(ms[session::ms.ms_btw(3)], Decimal(21));
    for (const auto& r : rows(*db,
                              QStringLiteral("SELECT ar_btw FROM f_arpx UNION SELECT df_btw FROM f_dfpx UNION SELECT "
                                             "dl_btw FROM f_dlpx UNION SELECT fh_btw FROM f_fhpx UNION SELECT "
                                             "hf_stbtw FROM f_hfpx UNION SELECT hl_stbtw FROM f_hlpx"))) {
        // A code that starts with a digit is an index into the rates: "3" leads to ms_btw(3),
        // which must be above zero. One that starts with another character is a regime and has no
        // rate to look up. UNION drops duplicates, so a code used in several tables is looked at
        // once.
        const QString code = r.at(0);
        if (!code.isEmpty() && code.at(0).isDigit())
            EXPECT_GT(ms[session::ms.ms_btw(code.toInt())], Decimal(0)) << code.toStdString();
    }

    // Every reference of the sample leads to a row: addresses to a postal code and town of popx, codes to their
    // tables, composition lines to articles.
    const struct {
        const char* what;
        // Selects the rows that break the reference, so an empty result is a pass. A new entry
        // must keep that sense; a query for the good rows would fail on a sound dossier.
        const char* orphans;
    } references[] = {
        {"customer's postal code and town",
         "SELECT kl_cod FROM klpx WHERE NOT EXISTS (SELECT 1 FROM popx WHERE po_num = kl_pnr AND po_nam = kl_wpl)"},
        {"delivery address's postal code and town",
         "SELECT ka_ref FROM f_kapx WHERE NOT EXISTS (SELECT 1 FROM popx WHERE po_num = ka_pnr AND po_nam = ka_gem)"},
        {"supplier's postal code and town",
         "SELECT lv_cod FROM lvpx WHERE NOT EXISTS (SELECT 1 FROM popx WHERE po_num = lv_pnr AND po_nam = lv_wpl)"},
        {"delivery address's customer", "SELECT ka_ref FROM f_kapx WHERE ka_ref NOT IN (SELECT kl_cod FROM klpx)"},
        {"customer contact's customer", "SELECT kp_ref FROM f_kppx WHERE kp_ref NOT IN (SELECT kl_cod FROM klpx)"},
        {"visit's customer and agent",
         "SELECT bz_klant FROM bezoeken WHERE bz_klant NOT IN (SELECT kl_cod FROM klpx) OR bz_agent NOT IN (SELECT "
         "ag_cod FROM agpx)"},
        {"special price's customer and article",
         "SELECT op_klt FROM f_oprpx WHERE op_klt NOT IN (SELECT kl_cod FROM klpx) OR NOT EXISTS (SELECT 1 FROM "
         "f_arpx WHERE ar_grc = op_grc AND ar_cod = op_art)"},
        {"log line's customer and user",
         "SELECT kl_klant FROM klant_log WHERE kl_klant NOT IN (SELECT kl_cod FROM klpx) OR kl_user NOT IN (SELECT "
         "us_naam FROM users)"},
        {"supplier contact's supplier", "SELECT kp_ref FROM f_kplvpx WHERE kp_ref NOT IN (SELECT lv_cod FROM lvpx)"},
        {"customer's country, type and terms",
         "SELECT kl_cod FROM klpx WHERE kl_lnd NOT IN (SELECT ld_cod FROM ldpx) OR kl_typ NOT IN (SELECT kt_cod FROM "
         "ktpx) OR kl_bvw NOT IN (SELECT bw_cod FROM bwpx) OR kl_mnt NOT IN (SELECT mt_cod FROM mntpx)"},
        {"supplier's country, type and terms",
         "SELECT lv_cod FROM lvpx WHERE lv_lnd NOT IN (SELECT ld_cod FROM ldpx) OR lv_typ NOT IN (SELECT lt_cod FROM "
         "ltpx) OR lv_bvw NOT IN (SELECT bw_cod FROM bwpx)"},
        {"article's group, unit and VAT code",
         "SELECT ar_cod FROM f_arpx WHERE ar_grc NOT IN (SELECT gr_cod FROM f_grpx) OR ar_nve NOT IN (SELECT eh_omn "
         "FROM f_ehpx) OR ar_fve NOT IN (SELECT eh_omf FROM f_ehpx) OR ar_btw NOT IN (SELECT btw_code FROM btwcodes)"},
        {"article's supplier",
         "SELECT ar_cod FROM f_arpx WHERE ar_lev <> '' AND ar_lev NOT IN (SELECT lv_cod FROM lvpx)"},
        {"component's article",
         "SELECT sar_art FROM f_sarpx WHERE NOT EXISTS (SELECT 1 FROM f_arpx WHERE ar_grc = sar_grc AND ar_cod = "
         "sar_art)"},
        {"document's customer, currency and terms",
         "SELECT hf_nr FROM f_hfpx WHERE hf_klt NOT IN (SELECT kl_cod FROM klpx) OR hf_mnt NOT IN (SELECT mt_cod FROM "
         "mntpx) OR hf_bvw NOT IN (SELECT bw_cod FROM bwpx) UNION ALL SELECT hl_nrl FROM f_hlpx WHERE hl_klt NOT IN "
         "(SELECT kl_cod FROM klpx) UNION ALL SELECT fhh_nr FROM f_fhhpx WHERE fhh_klt NOT IN (SELECT kl_cod FROM "
         "klpx)"},
        {"document line's header and article",
         "SELECT df_nr FROM f_dfpx WHERE NOT EXISTS (SELECT 1 FROM f_hfpx WHERE hf_doc = df_doc AND hf_nr = df_nr) OR "
         "(df_art <> '' AND NOT EXISTS (SELECT 1 FROM f_arpx WHERE ar_grc = df_grc AND ar_cod = df_art)) UNION ALL "
         "SELECT dl_nrl FROM f_dlpx WHERE dl_nrl NOT IN (SELECT hl_nrl FROM f_hlpx) OR NOT EXISTS (SELECT 1 FROM "
         "f_arpx "
         "WHERE ar_grc = dl_grc AND ar_cod = dl_art) UNION ALL SELECT fh_nrf FROM f_fhpx WHERE NOT EXISTS (SELECT 1 "
         "FROM f_fhhpx WHERE fhh_doc = fh_dok AND fhh_nr = fh_nrf)"},
        {"delivery note's delivery address",
         "SELECT hl_nrl FROM f_hlpx WHERE hl_levad <> '' AND NOT EXISTS (SELECT 1 FROM f_kapx WHERE ka_ref = hl_klt "
         "AND ka_cod = hl_levad)"},
        {"supplier offer's article",
         "SELECT lar_cod FROM f_larpx WHERE NOT EXISTS (SELECT 1 FROM f_arpx WHERE ar_grc = lar_grc AND ar_cod = "
         "lar_cod)"},
    };
    // EXPECT rather than ASSERT, so one run names all the broken references and not just the
    // first.
    for (const auto& ref : references)
        EXPECT_TRUE(rows(*db, QString::fromUtf8(ref.orphans)).empty()) << ref.what;

    // Composite articles: each has a composition, each composite line its own nested one, and one goes two deep.
    int deepest = 0;
    // Counts the levels of a composition: 1 when none of its lines has a composition of its own,
    // else one more than its deepest nested one. If A has a line that links to B and B has plain
    // lines only, depth(B) is 1 and depth(A) is 2. It is a std::function because a lambda cannot
    // call itself by name. The recursion ends only if no composition leads back to itself.
    const std::function<int(const QString&)> depth = [&](const QString& code) {
        const auto lines
            = rows(*db, QStringLiteral("SELECT sar_sam, sar_link FROM f_sarpx WHERE sar_cod = '%1'").arg(code));
        EXPECT_FALSE(lines.empty()) << "composition " << code.toStdString();
        int below = 0;
        for (const auto& l : lines) {
            // The composite mark and the link must go together: a marked line without a link
            // fails, and so does a link on a line that is not marked.
            EXPECT_EQ(l.at(0) == QLatin1String("1"), !l.at(1).isEmpty()) << code.toStdString();
            if (!l.at(1).isEmpty())
                below = std::max(below, depth(l.at(1)));
        }
        return below + 1;
    };
    const auto composites = rows(*db, QStringLiteral("SELECT ar_link FROM f_arpx WHERE ar_bvkp = 1"));
    EXPECT_GE(composites.size(), 2u);
    for (const auto& c : composites) {
        // Stops before an empty link is looked up as if it were a composition code.
        ASSERT_FALSE(c.at(0).isEmpty());
        deepest = std::max(deepest, depth(c.at(0)));
    }
    // Exactly two, so the sample must contain a nested composition and may not nest further. A
    // third level in the sample data means changing this number.
    EXPECT_EQ(deepest, 2);

    // The counters go on after the sample's keys.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT nr_laatste FROM nrpx WHERE nr_cod = 'KLT' AND nr_master = 1")),
              count(*db, QStringLiteral("SELECT MAX(kl_cod) FROM klpx")));
    // The counter holds the last number given out, not the next one. Were it below the highest
    // key, the next new supplier would get a number that is taken.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT nr_laatste FROM nrpx WHERE nr_cod = 'LEV' AND nr_master = 1")),
              count(*db, QStringLiteral("SELECT MAX(lv_cod) FROM lvpx")));
    EXPECT_GE(count(*db, QStringLiteral("SELECT COUNT(*) FROM f_arpx")), 40);
    // Invoices, credit notes and delivery notes to print; the invoice counter goes on after the history too.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT nr_laatste FROM nrpx WHERE nr_cod = 'FAK' AND nr_master = 1")),
              count(*db, QStringLiteral("SELECT MAX(hf_nr) FROM f_hfpx WHERE hf_doc = 'F'")));
    // The invoices of the history lie wholly below those still to print. With both in one number
    // series, the highest of the second group is then the highest of all, which is what the
    // counter was compared with above.
    EXPECT_LT(count(*db, QStringLiteral("SELECT MAX(fhh_nr) FROM f_fhhpx WHERE fhh_doc = 'F'")),
              count(*db, QStringLiteral("SELECT MIN(hf_nr) FROM f_hfpx WHERE hf_doc = 'F'")));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT nr_laatste FROM nrpx WHERE nr_cod = 'KDN' AND nr_master = 1")),
              count(*db, QStringLiteral("SELECT MAX(hf_nr) FROM f_hfpx WHERE hf_doc = 'K'")));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT nr_laatste FROM nrpx WHERE nr_cod = 'LVB' AND nr_master = 1")),
              count(*db, QStringLiteral("SELECT MAX(hl_nrl) FROM f_hlpx")));
}

TEST_P(ToolTest, ALargeFirmOfATinyScaleHasItsCountsAndNoLooseReferences)
{
    ASSERT_EQ(
        tool(QStringList {QStringLiteral("largefirm"), folder(), QStringLiteral("--scale"), QStringLiteral("0.001")}
             + server()),
        0);
    auto db = openDossier(dossier(QStringLiteral("LARGE.DOS")));
    // What the sample firm brings by itself; the large firm is built on top of it, and the
    // expected totals are these plus the generated rows. With 42 sample articles and 200 generated
    // ones the table must hold 242. Adding a row to one of these sample tables means raising its
    // number here.
    const qint64 sampleArticles = 42, sampleCustomers = 13, sampleHistoryLines = 5;
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM f_arpx")), sampleArticles + 200);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM klpx")), sampleCustomers + 50);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM f_fhpx")), sampleHistoryLines + 1000);
    // Counts the different documents seen in the history lines, by kind and number together
    // because two kinds may share a number. A header without lines would leave this count below
    // the number of headers.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(DISTINCT fh_dok || fh_nrf) FROM f_fhpx")),
              count(*db, QStringLiteral("SELECT COUNT(*) FROM f_fhhpx")));
    EXPECT_TRUE(rows(*db,
                     QStringLiteral("SELECT fh_nrf FROM f_fhpx WHERE fh_klt NOT IN (SELECT kl_cod FROM klpx) OR "
                                    "NOT EXISTS (SELECT 1 FROM f_arpx WHERE ar_grc = fh_gro AND ar_cod = fh_art) "
                                    "OR fh_nrf NOT IN (SELECT fhh_nr FROM f_fhhpx)"))
                    .empty());
    EXPECT_TRUE(rows(*db,
                     QStringLiteral("SELECT kl_cod FROM klpx WHERE NOT EXISTS (SELECT 1 FROM popx WHERE po_num = "
                                    "kl_pnr AND po_nam = kl_wpl)"))
                    .empty());
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM f_pdefpx")), 5);
    EXPECT_TRUE(rows(*db,
                     QStringLiteral("SELECT wk_art FROM f_pdefpx WHERE NOT EXISTS (SELECT 1 FROM f_arpx WHERE ar_grc "
                                    "= wk_grc AND ar_cod = wk_art) OR wk_groep NOT IN (SELECT pr_cod FROM f_proppx)"))
                    .empty());
    // The country is fixed at BE, so the numbers of the sample's own customers, which are in this
    // table too, are held to the Belgian check as well.
    for (const auto& r : rows(*db, QStringLiteral("SELECT kl_nbtw FROM klpx")))
        EXPECT_TRUE(routines::ControleBTW(QStringLiteral("BE"), r.at(0), {}, true)) << r.at(0).toStdString();
    EXPECT_EQ(count(*db, QStringLiteral("SELECT nr_laatste FROM nrpx WHERE nr_cod = 'KLT' AND nr_master = 1")),
              count(*db, QStringLiteral("SELECT MAX(kl_cod) FROM klpx")));
}

// Every row of a table as the program reads it.
std::vector<data::Record> records(data::Database& db, const data::TableDef& table)
{
    std::vector<data::Record> out;
    // selectList and rowFrom belong together: the columns have to be selected in the way rowFrom
    // takes them from the statement.
    auto st = db.connection().prepare(
        QStringLiteral("SELECT %1 FROM %2").arg(db.selectList(table), data::storage::quoteIdentifier(table.name())));
    st->execute({});
    while (st->next())
        out.push_back(db.rowFrom(table, *st));
    st->finish();
    return out;
}

// Keys are compared as text after trimming, so blanks around a value do not count but leading
// zeros do.
QString trimmed(const data::Record& r, const data::TextField& f)
{
    return text::trim(r[f]);
}

TEST_P(ToolTest, TheLargeFirmsDocumentsReferToWhatItHoldsAndTheirQuantitiesAgree)
{
    ASSERT_EQ(
        tool(QStringList {QStringLiteral("largefirm"), folder(), QStringLiteral("--scale"), QStringLiteral("0.002")}
             + server()),
        0);
    auto db = openDossier(dossier(QStringLiteral("LARGE.DOS")));
    using schema::f_arpx;
    using Key = std::function<QString(const data::Record&)>;
    // The returned function keeps a reference to the field, not a copy. Pass it fields of the
    // schema's table objects, which outlive the test; with a temporary the reference would dangle
    // by the time a row is read.
    const auto field
        = [](const data::TextField& f) -> Key { return [&f](const data::Record& r) { return trimmed(r, f); }; };
    // An article is known by group and code together, since the same code may occur in two groups.
    // The slash keeps the parts apart: without it group "A" with code "B1" and group "AB" with
    // code "1" would give the same key.
    const auto article = [](const data::TextField& group, const data::TextField& code) -> Key {
        return [&group, &code](const data::Record& r) { return trimmed(r, group) + u'/' + trimmed(r, code); };
    };
    const auto& o = schema::f_ordpx;
    const auto& ol = schema::f_orddpx;
    const auto& b = schema::f_bshpx;
    const auto& bl = schema::f_bsdpx;
    const auto& p = schema::f_papx;
    const auto& t = schema::f_khpx;
    const auto& tl = schema::f_kdpx;
    const auto& ih = schema::f_ivhpx;
    const auto& il = schema::f_ivdpx;
    const auto& rg = schema::f_rgpx;
    const auto& sh = schema::f_invpx;
    const auto& sm = schema::f_invdpx;
    const auto& su = schema::f_inupx;
    const auto& mv = schema::f_bvpx;
    // One rule to check: the key made from each row of the first table must be among the targets
    // made from the rows of the second. Both functions have to build their text in the same form,
    // or nothing matches.
    struct Reference {
        const data::TableDef& from;
        Key key;
        const data::TableDef& to;
        Key target;
    };
    const Key customer = field(schema::klpx.kl_cod), supplier = field(schema::lvpx.lv_cod),
              articleKey = article(f_arpx.ar_grc, f_arpx.ar_cod), worker = field(schema::f_pnpx.pn_code),
              project = field(schema::f_pjhpx.ph_nr);
    const std::vector<Reference> references {
        {schema::f_kbdpx, field(schema::f_kbdpx.kbd_cod), schema::f_kbpx, field(schema::f_kbpx.kb_cod)},
        {schema::f_kbdpx, article(schema::f_kbdpx.kbd_grc, schema::f_kbdpx.kbd_art), f_arpx, articleKey},
        {o, field(o.or_klt), schema::klpx, customer},
        {o, field(o.or_keyboard), schema::f_kbpx, field(schema::f_kbpx.kb_cod)},
        {ol, field(ol.ord_code), o, field(o.or_cod)},
        {ol, article(ol.ord_grc, ol.ord_art), f_arpx, articleKey},
        {b, field(b.bh_lev), schema::lvpx, supplier},
        {bl, field(bl.bd_nr), b, field(b.bh_nr)},
        {bl, article(bl.bd_grc, bl.bd_art), f_arpx, articleKey},
        {p, field(p.pa_pj), schema::f_pjhpx, project},
        {p, article(p.pa_grc, p.pa_art), f_arpx, articleKey},
        {p, field(p.pa_lev2), schema::lvpx, supplier},
        {tl, field(tl.kd_nr), t, field(t.kh_nr)},
        {tl, article(tl.kd_grc, tl.kd_art), f_arpx, articleKey},
        {il, field(il.ivd_link), ih, field(ih.ivh_link)},
        {il, article(il.ivd_grc, il.ivd_art), f_arpx, articleKey},
        {rg, field(rg.rg_wkn), schema::f_pnpx, worker},
        {rg, field(rg.rg_pj), schema::f_pjhpx, project},
        {rg, [&](const data::Record& r) { return trimmed(r, rg.rg_pj) + u'/' + trimmed(r, rg.rg_mod); },
         schema::f_pjkpx,
         [](const data::Record& r) {
             return trimmed(r, schema::f_pjkpx.pk_pj) + u'/' + trimmed(r, schema::f_pjkpx.pk_det);
         }},
        {sh, field(sh.if_klt), schema::klpx, customer},
        {sm, field(sm.id_nr), sh, field(sh.if_nr)},
        {sm, article(sm.id_grc, sm.id_art), f_arpx, articleKey},
        {su, field(su.inu_nr), sh, field(sh.if_nr)},
        {su, field(su.inu_wkn), schema::f_pnpx, worker},
        {mv, article(mv.bv_grc, mv.bv_art), f_arpx, articleKey},
    };
    // Each table is read from the database once, at first use, and kept under the address of its
    // definition. A std::map leaves its elements in place when others are added, so the references
    // handed out by rowsOf stay valid while a loop over one table asks for the next.
    std::map<const data::TableDef*, std::vector<data::Record>> held;
    const auto rowsOf = [&](const data::TableDef& table) -> const std::vector<data::Record>& {
        auto it = held.find(&table);
        // The table is read only when the lookup misses. Writing this with emplace alone would run
        // the query each time, as the argument is evaluated before emplace sees that the key is
        // there.
        return it != held.end() ? it->second : held.emplace(&table, records(*db, table)).first->second;
    };
    for (const Reference& r : references) {
        std::set<QString> targets;
        for (const data::Record& row : rowsOf(r.to))
            targets.insert(r.target(row));
        // A table without rows would satisfy the loop below without checking anything, so the
        // generator must have filled it even at this small scale.
        EXPECT_FALSE(rowsOf(r.from).empty()) << r.from.name().toStdString();
        // An empty key is not excused: unlike the sample's optional fields, these references must
        // be filled in on each row.
        for (const data::Record& row : rowsOf(r.from))
            EXPECT_TRUE(targets.count(r.key(row))) << r.from.name().toStdString() << " refers to "
                                                   << r.key(row).toStdString() << " of " << r.to.name().toStdString();
    }

    // A customer order's balance is what is left to deliver, and it is closed when nothing is.
    for (const data::Record& r : rowsOf(o)) {
        // With 10 ordered and 4 delivered the balance must be 6 and the order open; with all 10
        // delivered it must be 0 and the closing flag set. The flag is tested in both directions,
        // so an order closed too early fails as well.
        EXPECT_EQ(r[o.or_saldo], r[o.or_besteld] - r[o.or_geleverd]) << trimmed(r, o.or_cod).toStdString();
        EXPECT_EQ(r[o.or_afboek], r[o.or_saldo].isZero()) << trimmed(r, o.or_cod).toStdString();
    }
    // A purchase order is of its articles' supplier; a line is closed when received in full, and every receipt
    // is a stock movement in of what was received.
    std::map<QString, QString> supplierOf, supplierOfOrder;
    // These two maps are filled before the order lines are walked, because a line knows its
    // article and its order but has to compare the suppliers of both.
    for (const data::Record& r : rowsOf(f_arpx))
        supplierOf[articleKey(r)] = trimmed(r, f_arpx.ar_lev);
    for (const data::Record& r : rowsOf(b))
        supplierOfOrder[trimmed(r, b.bh_nr)] = trimmed(r, b.bh_lev);
    std::map<QString, Decimal> received, movedIn;
    for (const data::Record& r : rowsOf(bl)) {
        // Order number, group and code, as in "12/SAN/100". The stock movements below build their
        // key in the same way from the document number they carry, which is how receipts and
        // movements meet.
        const QString key = trimmed(r, bl.bd_nr) + u'/' + article(bl.bd_grc, bl.bd_art)(r);
        EXPECT_EQ(supplierOf[article(bl.bd_grc, bl.bd_art)(r)], supplierOfOrder[trimmed(r, bl.bd_nr)])
            << key.toStdString();
        EXPECT_LE(r[bl.bd_gelev], r[bl.bd_aant]) << key.toStdString();
        EXPECT_EQ(r[bl.bd_annul], r[bl.bd_gelev] == r[bl.bd_aant]) << key.toStdString();
        // Added up rather than assigned, so two lines of one order for the same article count
        // together, as their movements do.
        received[key] += r[bl.bd_gelev];
    }
    // A ticket's total is that of its lines, each line a stock movement out.
    std::map<QString, Decimal> ticketTotal, sold, movedOut;
    for (const data::Record& r : rowsOf(tl)) {
        // Quantity times price less the discount percentage: 2 pieces at 50 with 10 % off give 2 *
        // 50 * (100 - 10) / 100 = 90. The sum is kept unrounded here and rounded when it is
        // compared with the ticket.
        ticketTotal[trimmed(r, tl.kd_nr)]
            += (r[tl.kd_aant] * r[tl.kd_vkp] * (Decimal(100) - r[tl.kd_kort]) / Decimal(100));
        sold[trimmed(r, tl.kd_nr) + u'/' + article(tl.kd_grc, tl.kd_art)(r)] += r[tl.kd_aant];
    }
    for (const data::Record& r : rowsOf(mv)) {
        // Kind and direction are tested together: a purchase receipt must go in and a ticket line
        // must go out. Any other pairing fails, so a new kind of movement in the generator needs a
        // branch of its own here.
        const QString key = trimmed(r, mv.bv_nrd) + u'/' + article(mv.bv_grc, mv.bv_art)(r);
        if (trimmed(r, mv.bv_dok) == u"AB" && trimmed(r, mv.bv_bew) == u"I")
            movedIn[key] += r[mv.bv_aant];
        else if (trimmed(r, mv.bv_dok) == u"T" && trimmed(r, mv.bv_bew) == u"O")
            movedOut[key] -= r[mv.bv_aant];
        else
            ADD_FAILURE() << "a movement of kind " << trimmed(r, mv.bv_dok).toStdString();
    }
    // An order line that has not been received yet has an entry of zero here but no stock movement
    // at all. Comparing maps compares their keys too, so those entries must go before the next
    // line.
    std::erase_if(received, [](const auto& e) { return e.second.isZero(); });
    EXPECT_EQ(movedIn, received);
    EXPECT_EQ(movedOut, sold);
    // Rounds once, on the whole ticket. Two lines of 1.005 make 2.01; rounded line by line they
    // would come to 2.02 or 2.00 and no longer agree with the stored total.
    for (const data::Record& r : rowsOf(t))
        EXPECT_EQ(r[t.kh_totbef], ticketTotal[trimmed(r, t.kh_nr)].round(2)) << trimmed(r, t.kh_nr).toStdString();
    // An inventory's book quantities are the articles' stock.
    std::map<QString, Decimal> stock;
    for (const data::Record& r : rowsOf(f_arpx))
        stock[articleKey(r)] = r[f_arpx.ar_vor];
    // Holds because the generated inventories are not followed by movements that change the stock.
    // The key leads to an existing article, as the references checked above include the inventory
    // lines.
    for (const data::Record& r : rowsOf(il))
        EXPECT_EQ(r[il.ivd_waant], stock[article(il.ivd_grc, il.ivd_art)(r)]);

    // The numbering goes on after the last document of each series.
    std::map<QString, qint64> last;
    // Rows that are not the master of their series are left out, since they could otherwise
    // overwrite the master's number under the same code.
    for (const data::Record& r : rowsOf(schema::nrpx))
        if (r[schema::nrpx.nr_master])
            last[trimmed(r, schema::nrpx.nr_cod)] = r[schema::nrpx.nr_laatste].toInt();
    // Compares the numbers as numbers: as text "99" would come after "100". An empty table gives
    // 0, which is also what a missing counter gives in the map.
    const auto highest = [&](const data::TableDef& table, const data::TextField& f) {
        qint64 n = 0;
        for (const data::Record& r : rowsOf(table))
            n = std::max(n, trimmed(r, f).toLongLong());
        return n;
    };
    EXPECT_EQ(last[QStringLiteral("ORD")], highest(o, o.or_cod));
    EXPECT_EQ(last[QStringLiteral("BST")], highest(b, b.bh_nr));
    EXPECT_EQ(last[QStringLiteral("KAS")], highest(t, t.kh_nr));
    EXPECT_EQ(last[QStringLiteral("IVF")], highest(sh, sh.if_nr));
}

// The last argument makes the parameter the end of the test's name, so a failure shows the engine
// and a filter can choose one. Googletest wants these names unique and made of letters, digits and
// underscores; a new engine name must keep to that. Tests of this fixture that stand further down
// are included too.
INSTANTIATE_TEST_SUITE_P(Engines, ToolTest, ::testing::ValuesIn(engines()),
                         [](const auto& info) { return info.param; });

// Every row of every table of the dictionary, with its record number and deletion mark, and the last record
// number each table handed out.
struct Snapshot {
    // Keyed by table name, which is the same in both engines, so snapshots of two databases can be
    // laid side by side.
    std::map<QString, std::vector<data::Record>> tables;
};

Snapshot snapshot(data::Database& db)
{
    Snapshot s;
    for (const data::TableDef* t : db.dictionary().tables()) {
        // The entry is made before the table is looked for, so a table that does not exist counts
        // as one without rows. A copy that does create it, empty, still compares equal.
        auto& out = s.tables[t->name()];
        if (!db.tableExists(*t))
            continue;
        // The order by record number is what lets two snapshots be compared position by position.
        // Without it each engine could return its rows in an order of its own. Rows marked as
        // deleted are selected as well.
        auto st = db.connection().prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rec_no")
                                              .arg(db.selectList(*t), data::storage::quoteIdentifier(t->name())));
        st->execute({});
        while (st->next())
            out.push_back(db.rowFrom(*t, *st));
        st->finish();
    }
    return s;
}

// Walks the wanted snapshot and stops at the first difference, as later ones would mostly repeat
// it. A failing ASSERT leaves just this function; the calling test goes on with its next line.
void expectSame(const Snapshot& want, const Snapshot& got)
{
    for (const auto& [name, rows] : want.tables) {
        const auto it = got.tables.find(name);
        ASSERT_NE(it, got.tables.end()) << name.toStdString();
        // Must come before the loop, which reads both lists with the same index.
        ASSERT_EQ(it->second.size(), rows.size()) << name.toStdString();
        for (size_t i = 0; i < rows.size(); ++i) {
            const data::Record& a = rows[i];
            const data::Record& b = it->second[i];
            ASSERT_EQ(a.recno(), b.recno()) << name.toStdString();
            ASSERT_EQ(a.deleted(), b.deleted()) << name.toStdString() << " " << a.recno();
            for (int f = 0; f < a.table()->fieldCount(); ++f)
                ASSERT_TRUE(a.value(f) == b.value(f))
                    << name.toStdString() << "." << a.table()->field(f).name.toStdString() << " of " << a.recno()
                    << ": " << a.value(f).text().toStdString() << " / " << b.value(f).text().toStdString();
        }
    }
}

// Finds the next number by using it: a row is added and removed for good, and the number it got
// stays spent. Each call therefore moves the table on by one, which the expected values of the
// copy test take into account.
qint64 nextRecordNumber(data::Database& db, const data::TableDef& table)
{
    data::Record r(table);
    const qint64 n = db.insertRow(table, r);
    db.deleteRowForGood(table, n);
    return n;
}

TEST(DossierCopy, SqliteToPostgresAndBackKeepsEveryRowNumberAndMark)
{
    // Has to be in the test itself, as GTEST_SKIP returns from the function it stands in.
    if (qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        GTEST_SKIP() << "ORV_TEST_PG names no server";
    QTemporaryDir dir;
    schema::allTables();
    ASSERT_EQ(tool({QStringLiteral("sample"), dir.path()}), 0);
    const QString demo = shell::dossierFolder(dir.path(), QStringLiteral("DEMO.DOS"));
    const auto& arpx = schema::f_arpx;
    Snapshot original;
    qint64 lastArticle = 0;
    {
        // The block closes this connection before the tool copies the dossier; the same is done
        // after the first move.
        auto db = openDossier(demo);
        // Deletion marks, and a last row removed for good: its number must not come back after the move.
        db->setDeleted(schema::klpx, 3, true);
        db->setDeleted(arpx, 7, true);
        // Read before the row is removed, because afterwards the highest number in the table no
        // longer tells what was given out. If it is 42, the move must still continue at 43 even
        // though the table then ends lower.
        lastArticle = count(*db, QStringLiteral("SELECT MAX(rec_no) FROM f_arpx"));
        db->deleteRowForGood(arpx, lastArticle);
        original = snapshot(*db);
    }

    PgDatabase pg;
    ASSERT_EQ(tool({QStringLiteral("copy"), demo, pg.target()}), 0);
    // The copy also switches the dossier over: whoever opens it from now on works on the server.
    EXPECT_EQ(shell::connectionOf(demo), pg.target());
    {
        auto db = openDossier(demo);
        expectSame(original, snapshot(*db));
        EXPECT_EQ(nextRecordNumber(*db, arpx), lastArticle + 1);
        EXPECT_EQ(nextRecordNumber(*db, schema::f_lgklpx), 1); // an empty table starts at 1
    }

    // Back into DATA: the old SQLite file still holds the tables, so only with --replace.
    EXPECT_EQ(tool({QStringLiteral("copy"), demo, QStringLiteral("sqlite")}), 1);
    // A refused copy leaves the dossier where it was, so the program can keep working on the
    // server.
    EXPECT_EQ(shell::connectionOf(demo), pg.target());
    ASSERT_EQ(tool({QStringLiteral("copy"), demo, QStringLiteral("sqlite"), QStringLiteral("--replace")}), 0);
    EXPECT_TRUE(shell::connectionOf(demo).startsWith(QLatin1String("sqlite:")));
    // The file that pointed to the server is put aside under another name instead of being
    // removed.
    EXPECT_TRUE(QFile::exists(shell::serverFile(demo) + QStringLiteral(".old")));
    auto db = openDossier(demo);
    expectSame(original, snapshot(*db));
    // One further than after the first move: the number tried out on the server was spent there
    // and must travel back too. With 42 as the last article, the server gave 43 and this gives 44.
    EXPECT_EQ(nextRecordNumber(*db, arpx), lastArticle + 2);
}

TEST(DossierCopy, RefusesTargetsItCannotOrMayNotUse)
{
    QTemporaryDir dir;
    ASSERT_EQ(tool({QStringLiteral("sample"), dir.path()}), 0);
    const QString demo = shell::dossierFolder(dir.path(), QStringLiteral("DEMO.DOS"));
    const char* refused[] = {
        "sqlite", // where it is already
        "postgres:host=127.0.0.1 dbname=demo password=geheim", // a password would be kept in the clear
        "/tmp/other.db", // neither engine's form
    };
    for (const char* target : refused) {
        EXPECT_EQ(tool({QStringLiteral("copy"), demo, QString::fromUtf8(target)}), 1) << target;
        // No server file may remain after a refusal, because its presence would send the dossier
        // away from its own SQLite database.
        EXPECT_FALSE(QFile::exists(shell::serverFile(demo))) << target;
    }
    EXPECT_EQ(tool({QStringLiteral("dossier"), dir.path(), QStringLiteral("NIEUW.DOS"), QStringLiteral("--server"),
                    QStringLiteral("host=127.0.0.1 dbname=nieuw password=geheim")}),
              1);
    // The refusal must come before anything is made, so that no half-finished dossier is left in
    // the program folder.
    EXPECT_FALSE(QFile::exists(shell::dossierFolder(dir.path(), QStringLiteral("NIEUW.DOS"))));
}

TEST(TableFiles, LoadAddsTheRowsOfAFileOrNoneOfThem)
{
    QTemporaryDir dir;
    schema::allTables();
    ASSERT_EQ(tool({QStringLiteral("dossier"), dir.path(), QStringLiteral("NIEUW.DOS")}), 0);
    const QString dossier = shell::dossierFolder(dir.path(), QStringLiteral("NIEUW.DOS"));
    // Writes a file and gives its path. The QFile closes as it goes out of scope, so the content
    // is on disk before the tool reads it.
    const auto file = [&](const char* name, const char* content) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    };
    // The file's name chooses the table and its first line the columns, so a file may leave
    // columns out, as the next one does.
    const QString good = file("popx.txt", "po_num|po_nam|po_namf\n9000|Gent|Gand\n4000|Liège|Liège\n");
    // The second data row has three values for two columns. The first is in order by itself, yet
    // may not stay behind: a file is loaded whole or not at all.
    const QString badRow = file("POPX.TXT", "po_num|po_nam\n9000|Gent\n9050|Gentbrugge|teveel\n");
    const QString noTable = file("postcodes.txt", "po_num|po_nam\n9000|Gent\n");
    auto db = openDossier(dossier);
    const auto towns = [&] { return count(*db, QStringLiteral("SELECT COUNT(*) FROM popx")); };
    EXPECT_EQ(towns(), 0); // a new dossier has no postal codes
    EXPECT_EQ(tool({QStringLiteral("load"), dossier, badRow}), 1);
    EXPECT_EQ(tool({QStringLiteral("load"), dossier, noTable}), 1);
    EXPECT_EQ(towns(), 0);
    ASSERT_EQ(tool({QStringLiteral("load"), dossier, good}), 0);
    // The rows come back sorted by postal code, the reverse of their order in the file.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT po_num, po_nam, po_namf FROM popx ORDER BY po_num")),
              (std::vector<QStringList> {{QStringLiteral("4000"), QStringLiteral("Liège"), QStringLiteral("Liège")},
                                         {QStringLiteral("9000"), QStringLiteral("Gent"), QStringLiteral("Gand")}}));
}

// The text of a table file is UTF-8 when it is valid UTF-8, else Windows 1252, or as asked; a value longer
// than its field refuses the file, naming line and field.
TEST(TableFiles, TheTextIsUtf8Or1252AndAValueTooLongRefusesTheFile)
{
    QTemporaryDir dir;
    schema::allTables();
    ASSERT_EQ(tool({QStringLiteral("dossier"), dir.path(), QStringLiteral("NIEUW.DOS")}), 0);
    const QString dossier = shell::dossierFolder(dir.path(), QStringLiteral("NIEUW.DOS"));
    auto db = openDossier(dossier);
    const QString file = dir.filePath(QStringLiteral("popx.txt"));
    const QString liege = QStringLiteral("Li\u00e8ge");
    // One file, how it is to be read, and its outcome: either a town that must be in the table or
    // the exact message of the refusal.
    struct Case {
        const char* name;
        QByteArray content;
        shell::FileEncoding encoding;
        QString town; // loaded; empty: refused
        const char* refusal;
    };
    // The bytes c3 a8 are è in UTF-8. A lone e8 before a "g" is not valid UTF-8, so detection
    // falls back to 1252, where e8 is è. Reading c3 a8 as 1252 gives two characters. A hex escape
    // in C++ runs on through all hex digits that follow; here it is ended by a letter beyond f,
    // and another town name might need its literal split.
    const std::vector<Case> cases = {
        {"UTF-8", "po_num|po_nam\n4000|Li\xc3\xa8ge\n", shell::FileEncoding::Detect, liege, nullptr},
        {"UTF-8 with its mark", "\xef\xbb\xbfpo_num|po_nam\n4000|Li\xc3\xa8ge\n", shell::FileEncoding::Detect, liege,
         nullptr},
        {"1252", "po_num|po_nam\n4000|Li\xe8ge\n", shell::FileEncoding::Detect, liege, nullptr},
        {"1252 asked", "po_num|po_nam\n4000|Li\xc3\xa8ge\n", shell::FileEncoding::Cp1252,
         QStringLiteral("Li\u00c3\u00a8ge"), nullptr},
        {"UTF-8 asked of a 1252 file",
         "po_num|po_nam\n9000|Gent\n4000|Li\xe8ge\n",
         shell::FileEncoding::Utf8,
         {},
         "popx.txt, regel 3: geen geldige UTF-8"},
        {"a code too long",
         "po_num|po_nam\n9000|Gent\n400012|Luik\n",
         shell::FileEncoding::Detect,
         {},
         "popx.txt, regel 3: de waarde van po_num is 6 tekens lang, het veld 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        // Each case starts from an empty table; otherwise the town of an earlier case would be
        // found again and hide a load that did nothing.
        db->connection().exec(QStringLiteral("DELETE FROM popx"));
        try {
            shell::loadTableFile(*db, file, c.encoding);
            // Reached when the load did not throw, which is right only for a case without a
            // refusal.
            EXPECT_EQ(c.refusal, nullptr);
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal ? c.refusal : ""));
        }
        const auto loaded = rows(*db, QStringLiteral("SELECT po_nam FROM popx WHERE po_num = '4000'"));
        if (c.town.isEmpty())
            EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM popx")), 0); // nothing of the file
        else
            EXPECT_EQ(loaded, (std::vector<QStringList> {{c.town}}));
    }
    // The tool's option.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("po_num|po_nam\n4000|Li\xe8ge\n");
    f.close();
    // The same bytes that detection accepts are refused once UTF-8 is demanded. The next call
    // gives a name that is no known encoding, and the last one loads the file as 1252.
    EXPECT_EQ(tool({QStringLiteral("load"), dossier, file, QStringLiteral("--encoding"), QStringLiteral("utf-8")}), 1);
    EXPECT_EQ(tool({QStringLiteral("load"), dossier, file, QStringLiteral("--encoding"), QStringLiteral("ebcdic")}), 1);
    EXPECT_EQ(tool({QStringLiteral("load"), dossier, file, QStringLiteral("--encoding"), QStringLiteral("1252")}), 0);
}

// The maker and mode codes are the dossier's: the codes of an installation file are taken over only when the
// administrator asks, and a program folder is no place for them any more.
TEST(DossierCodes, AreKeptByTheDossierAndTakenOverFromAnInstallationOnlyWhenAsked)
{
    QTemporaryDir dir;
    schema::allTables();
    ASSERT_EQ(tool({QStringLiteral("dossier"), dir.path(), QStringLiteral("NIEUW.DOS")}), 0);
    const QString dossier = shell::dossierFolder(dir.path(), QStringLiteral("NIEUW.DOS"));
    shell::Installation old;
    old.setCode(QStringLiteral("maker"), QStringLiteral("MAKER1"));
    old.setCode(QStringLiteral("mode3"), QStringLiteral("ONTWERP"));
    old.write(dir.path());
    // Opens the dossier anew on each call and closes it on return, so it gives what is stored at
    // that moment, and no connection is open while the tool works.
    const auto codes = [&] {
        auto db = openDossier(dossier);
        data::DataSession s(db);
        return shell::DossierCodes::read(s);
    };
    EXPECT_FALSE(codes().isCode(QStringLiteral("maker"), QStringLiteral("MAKER1"))); // the file grants nothing
    EXPECT_EQ(tool({QStringLiteral("code"), dir.path(), QStringLiteral("maker")}), 1); // not a dossier
    ASSERT_EQ(tool({QStringLiteral("code"), dossier, QStringLiteral("--from"), dir.path()}), 0);
    // Blanks around the code that is typed do not matter.
    EXPECT_TRUE(codes().isCode(QStringLiteral("maker"), QStringLiteral(" MAKER1 ")));
    EXPECT_TRUE(codes().isCode(QStringLiteral("mode3"), QStringLiteral("ONTWERP")));
    // A code counts for its own mode: the one stored for mode3 opens nothing under mode1.
    EXPECT_FALSE(codes().isCode(QStringLiteral("mode1"), QStringLiteral("ONTWERP")));
}

TEST(DossierSettings, AreSetByNameWhereTheProgramReadsThem)
{
    QTemporaryDir dir;
    schema::allTables();
    ASSERT_EQ(tool({QStringLiteral("sample"), dir.path()}), 0);
    const QString demo = shell::dossierFolder(dir.path(), QStringLiteral("DEMO.DOS"));
    // Gives the exit code instead of checking it, because the refusals are tested through it as
    // well.
    const auto set = [&](const char* name, const char* value) {
        return tool({QStringLiteral("setting"), demo, QString::fromUtf8(name), QString::fromUtf8(value)});
    };
    // The name may be in capitals or small letters. Settings that start with ms_ end up in the
    // dossier's settings file and the others as rows of f_sysvar, which is why both are read back
    // below.
    ASSERT_EQ(set("MS_FHR", "RPR Gent, afdeling Gent"), 0);
    ASSERT_EQ(set("ms_eersteweek", "2026-01-05"), 0);
    ASSERT_EQ(set("firma_bank1_naam", "Bank van Vlaanderen"), 0); // a row the sample brings
    ASSERT_EQ(set("email_cdo_port", "587"), 0);
    ASSERT_EQ(set("email_cdo_password", "geheim"), 0);
    EXPECT_EQ(set("ms_btwber", "ja"), 1);
    // The same setting took its date as year-month-day above; another notation is refused rather
    // than guessed at, since 5/1 could be read in two ways.
    EXPECT_EQ(set("ms_eersteweek", "5/1/2026"), 1);
    EXPECT_EQ(set("geen_instelling", "1"), 1);

    session::SystemSettings ms;
    ms.define();
    ASSERT_TRUE(ms.restore(demo));
    EXPECT_EQ(ms[session::ms.ms_fhr], QStringLiteral("RPR Gent, afdeling Gent"));
    EXPECT_EQ(ms[session::ms.ms_eersteweek], QDate(2026, 1, 5));
    EXPECT_EQ(ms[session::ms.ms_fnaam], QStringLiteral("Scheldeland Sanitair bv")); // the others stay

    // Must precede the load of the settings: the password is stored encrypted, and the key to read
    // it belongs to the program folder.
    os::setSecretKeyFolder(dir.path());
    auto db = openDossier(demo);
    // Plain SQL sees the value as it is stored, without the decryption that loading the settings
    // brings. The password must be unreadable here and come out as "geheim" further down.
    EXPECT_TRUE(os::isEncrypted(
        rows(*db, QStringLiteral("SELECT sv_valuec FROM f_sysvar WHERE sv_code = 'EMAIL_CDO_PASSWORD'")).at(0).at(0)));
    data::DataSession session(db);
    session::Sysvar sv;
    sv.load(session);
    EXPECT_EQ(sv[session::sv.firma_bank1_naam], QStringLiteral("Bank van Vlaanderen"));
    EXPECT_EQ(sv[session::sv.firma_bank1_iban], QStringLiteral("BE73 7350 1234 5660"));
    EXPECT_EQ(sv[session::sv.email_cdo_port], Decimal(587));
    EXPECT_EQ(sv[session::sv.email_cdo_password], QStringLiteral("geheim"));

    // While a session works in the dossier its settings file is not written under it; f_sysvar rows are.
    const auto working = shell::DossierDatabase::open(demo, /*exclusive=*/false);
    ASSERT_TRUE(working);
    EXPECT_EQ(set("ms_fhr", "RPR Antwerpen"), 1);
    EXPECT_EQ(set("email_cdo_server", "smtp.scheldeland.example"), 0);
    // Reads the file again, so the comparison is with what is on disk and not with the values
    // restored earlier.
    ASSERT_TRUE(ms.restore(demo));
    EXPECT_EQ(ms[session::ms.ms_fhr], QStringLiteral("RPR Gent, afdeling Gent"));
}

} // namespace

TEST(UpdateAll, AnInstallationThatKeepsItsTranslationsInTheStandardTableGetsNoStandardTables)
{
    QTemporaryDir dir;
    schema::allTables();
    ASSERT_EQ(tool({QStringLiteral("setup"), dir.path()}), 0);
    const QString stdbf = shell::metaFolder(dir.path()) + QStringLiteral("/stdbf");
    QDir().mkpath(stdbf);
    // Makes an empty file; the unnamed object closes it at the end of the statement. Its presence
    // is all the test looks at.
    QFile(stdbf + QStringLiteral("/standard.txt")).open(QIODevice::WriteOnly);
    const QStringList dossiers = QDir(dir.path()).entryList({QStringLiteral("*.DOS")}, QDir::Dirs);
    ASSERT_FALSE(dossiers.isEmpty());
    // Removes each dossier's stamp, updates them all and counts the dossiers that received the
    // standard table. Without the removal the second run would start from the stamps the first one
    // left.
    const auto run = [&] {
        for (const QString& d : dossiers)
            QFile::remove(shell::dossierStampFile(dir.filePath(d)));
        EXPECT_EQ(tool({QStringLiteral("update-all"), dir.path()}), 0);
        int copied = 0;
        for (const QString& d : dossiers)
            copied += QFile::exists(dir.filePath(d) + QStringLiteral("/DATA/standard.txt")) ? 1 : 0;
        return copied;
    };
    {
        // The block closes the file, so the setting is on disk before the update reads it.
        QFile ini(dir.filePath(QStringLiteral("KIV.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("vertaal_database = yes\r\n");
    }
    // This run must be the first of the two. A table once copied stays in the dossier's DATA
    // folder, so after the other run the count could not be 0.
    EXPECT_EQ(run(), 0);
    QFile::remove(dir.filePath(QStringLiteral("KIV.INI")));
    EXPECT_EQ(run(), dossiers.size());
}

TEST(Setup, PutsTheProgramsLayoutsInTheProgramFolderAndRenewsThem)
{
    QTemporaryDir dir;
    schema::allTables();
    ASSERT_EQ(tool({QStringLiteral("setup"), dir.path()}), 0);
    const QString layout = dir.filePath(QStringLiteral("reports/factuur.rep"));
    // The folder comes from the build as a string literal, which the compiler joins with the file
    // name; a macro without quotes would not compile.
    QFile shipped(QStringLiteral(ORV_REPORTS_DIR "/factuur.rep"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();
    // A layout that cannot be opened gives empty bytes, which differ from the shipped layout and
    // so fail the comparison.
    const auto stored = [&] {
        QFile f(layout);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(stored(), original);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("reports/README.md"))));
    {
        // Puts other content in the layout, so that the second setup can only pass by writing the
        // file again, not by leaving an existing one alone.
        QFile f(layout);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("oud");
    }
    ASSERT_EQ(tool({QStringLiteral("setup"), dir.path()}), 0);
    EXPECT_EQ(stored(), original);
}

// The archive's input folder goes into a document store of either kind; what was loaded moves aside.
TEST_P(ToolTest, TheArchiveInputFolderIsLoadedIntoTheStore)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("input"));
    QDir().mkpath(in);
    const auto file = [&](const char* name, const char* content) {
        QFile f(QDir(in).filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    // The first document has an index file beside it and the second has none. The load takes the
    // first, leaves the second where it is and still succeeds.
    file("_A1.pdf", "%PDF one");
    file("_A1.idx", "indexkey=_A1.pdf\nDocument type=VKF\n\nFactuur een\n");
    file("_A2.pdf", "%PDF two");
    // A database of the store's own, apart from the one the fixture made for dossiers. It is
    // declared before the connection below and therefore dropped after that connection is closed.
    std::optional<PgDatabase> pg;
    QString store = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("archief.db"));
    if (GetParam() == "postgres") {
        pg.emplace();
        store = pg->target();
    }
    ASSERT_EQ(tool({QStringLiteral("archive-load"), store, in}), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(in).filePath(QStringLiteral("geladen/_A1.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(in).filePath(QStringLiteral("_A2.pdf"))));
    auto c = data::openConnection(store);
    // Hides the function of the same name above: the store is no dossier, so this one works on a
    // bare connection.
    const auto rows = [&](const QString& table) {
        auto st = c->prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        st->execute({});
        st->next();
        const data::SqlValue v = st->column(0);
        // The count may arrive as a number or as text, and both are taken. A value of another kind
        // makes std::get throw, which fails the test.
        const auto* n = std::get_if<qint64>(&v);
        return n ? *n : std::get<QString>(v).toLongLong();
    };
    EXPECT_EQ(rows(QStringLiteral("\"file\"")), 1);
    // The one document that was loaded has two index rows; the document without an index file adds
    // none.
    EXPECT_EQ(rows(QStringLiteral("fileindex")), 2);
    file("_A3.idx", "geen index\n");
    file("_A3.pdf", "%PDF three");
    // The document without an index was already there during the first load, which gave 0, so this
    // failure comes from the index file that cannot be read as one.
    EXPECT_EQ(tool({QStringLiteral("archive-load"), store, in}), 1);
}
