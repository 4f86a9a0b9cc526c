/*
 * Makes the dossier of a large firm: it creates one from the sample and fills it with generated
 * articles, customers, invoices, orders, tickets, inventories, hours and intervention sheets.
 * makeLargeFirm() does this in a folder beside the final one and renames that folder at the end.
 * The Generator's steps run in a fixed order, because each leaves lists in memory from which later
 * steps draw: invoices need customers and articles, orders need products, sheets need workers. The
 * steps write their rows through BatchInsert and share one random generator with a fixed seed.
 * Numbered documents continue after the sample's last number, and the number series is then moved
 * on.
 */
#include "tools/largefirm.h"

#include "interventions/sheets.h"
#include "orders/rules.h"
#include "platform/base/decimal.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/storage.h"
#include "platform/os/paths.h"
#include "purchasing/rules.h"
#include "routines/worktime.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/interventions.h"
#include "schema/numbering.h"
#include "schema/orders.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "schema/shell.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "shell/dossier.h"
#include "shell/setup.h"
#include "stock/inventory.h"
#include "tools/batch.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimeZone>
#include <array>
#include <cmath>
#include <map>
#include <random>

namespace orv::tools {

namespace {

using data::SqlValue;
using schema::f_arpx;
using schema::f_fhhpx;
using schema::f_fhpx;
using schema::klpx;

// The row counts at scale 1; largeFirmSize() multiplies them. A scale of 0.01 gives 2000 articles,
// 500 customers and 10000 invoice lines.
constexpr qint64 kArticles = 200000;
constexpr qint64 kCustomers = 50000;
constexpr qint64 kLines = 1000000;

// One word in Dutch and French. Both are drawn together, so the two descriptions of an article
// speak of the same thing.
struct Pair {
    const char* nl;
    const char* fr;
};

// An article group with its kinds. The array has to keep four entries, as articles() draws an
// index from 0 to 3.
struct Family {
    const char* group;
    std::array<Pair, 4> kinds;
};

// The article groups of the sample firm and the kinds of article in each.
constexpr std::array<Family, 6> kFamilies = {{
    {"KRA",
     {{{"Mengkraan", "Mitigeur"},
       {"Kogelkraan", "Robinet à boisseau"},
       {"Wandkraan", "Robinet mural"},
       {"Douchekraan", "Robinet de douche"}}}},
    {"BUI",
     {{{"Koperen buis", "Tube cuivre"},
       {"Meerlagenbuis", "Tube multicouche"},
       {"PVC-buis", "Tube PVC"},
       {"Stalen buis", "Tube acier"}}}},
    {"FIT", {{{"Knie", "Coude"}, {"T-stuk", "Té"}, {"Mof", "Manchon"}, {"Verloopstuk", "Réduction"}}}},
    {"SAN", {{{"Wastafel", "Lavabo"}, {"Toilet", "WC"}, {"Douchebak", "Receveur de douche"}, {"Spiegel", "Miroir"}}}},
    {"VER",
     {{{"Radiator", "Radiateur"},
       {"Radiatorkraan", "Robinet de radiateur"},
       {"Ketel", "Chaudière"},
       {"Pomp", "Circulateur"}}}},
    {"GER", {{{"Tang", "Pince"}, {"Sleutel", "Clé"}, {"Zaag", "Scie"}, {"Boor", "Foret"}}}},
}};
constexpr std::array<Pair, 6> kFinishes = {{{"chroom", "chromé"},
                                            {"messing", "laiton"},
                                            {"wit", "blanc"},
                                            {"zwart", "noir"},
                                            {"rvs", "inox"},
                                            {"verzinkt", "galvanisé"}}};
constexpr std::array<const char*, 24> kFamilyNames
    = {"Peeters",  "Janssens", "Maes",    "Jacobs",    "Mertens",   "Willems", "Claes",    "Goossens",
       "Wouters",  "De Smet",  "Dubois",  "Lambert",   "Dupont",    "Martin",  "Simon",    "Laurent",
       "Leclercq", "Renard",   "Lejeune", "Vermeulen", "Van Damme", "Hermans", "Michiels", "Dumont"};
constexpr std::array<const char*, 12> kFirstNames
    = {"Jan", "Els", "Koen", "An", "Bart", "Sofie", "Luc", "Marie", "Pierre", "Céline", "Olivier", "Nathalie"};
// The Dutch and French name patterns have the same count, so one draw from 0 to 3 fits whichever
// list the town selects; the same holds for the street lists below with five entries. %1 takes the
// family name.
constexpr std::array<const char*, 4> kFirmsNl = {"Installaties %1", "Sanitair %1", "Bouwbedrijf %1", "%1 bv"};
constexpr std::array<const char*, 4> kFirmsFr = {"Chauffage %1", "Plomberie %1", "Entreprise %1", "%1 srl"};
constexpr std::array<const char*, 5> kStreetsNl
    = {"Kerkstraat", "Stationsstraat", "Molenstraat", "Dorpsstraat", "Nieuwstraat"};
constexpr std::array<const char*, 5> kStreetsFr
    = {"Rue de la Gare", "Rue de l'Église", "Rue du Moulin", "Chaussée de Bruxelles", "Avenue des Tilleuls"};
// Towns of the sample's postal codes where French is spoken.
constexpr std::array<const char*, 7> kFrenchCodes = {"1300", "4000", "5000", "6000", "7000", "7500", "7700"};

// `french` decides the customer's language, the street names and the pattern of a firm's name, so
// that these agree with one another.
struct Town {
    QString code, name;
    bool french = false;
};

// What later steps need of a written article. The code is not stored: articleCode() makes it from
// `number`. Price and cost are whole cents, which keeps the sums of documents exact until they
// become decimals.
struct Article {
    int family = 0;
    qint64 number = 0;
    qint64 price = 0; // cents
    qint64 cost = 0;
    int supplier = 0; // 1 to 6, the sample's suppliers
    qint64 stock = 0;
    QString description;
};

// The columns of a written customer that orders, invoice headers and intervention sheets repeat,
// kept so that they need not be read back.
struct Customer {
    QString code, name, terms, language, kind;
    QString street, postcode, town, phone;
};

// What the sample firm holds that the generated rows refer to.
struct Supplier {
    QString code, name, language, currency, terms, delivery;
    bool prices = false; // its orders print their prices
};

// A project of the sample with the codes of its modules. One without modules gets price requests
// but no hours.
struct Project {
    QString code, description;
    std::vector<QString> modules;
};

// `from` is the first day in service. An invalid date sets no limit, so such a worker counts as in
// service on any day.
struct Worker {
    QString code;
    QDate from;
};

// A finished product and its component list: what a customer order of it takes over.
struct Product {
    QString code, description;
    QString customer;
    qint64 price = 0; // cents, the customer's price of one

    // These point into Generator::articles_, which therefore must not grow or be reordered once
    // products() has run.
    std::vector<std::pair<const Article*, qint64>> components; // each with its quantity per product
};

// What lines() settles for a document and headers() needs afterwards to write the matching header.
struct Invoice {
    QString kind, number, customer;
    QDate date;
};

// The literals hold accented French words, so they are read as UTF-8 and not as Latin-1.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Two decimals: 1999 becomes 19.99.
Decimal cents(qint64 c)
{
    return Decimal::fromScaled(c, 2);
}

// A Belgian enterprise number that the VAT check accepts, written 0123.456.789.
QString vatNumber(qint64 first8)
{
    // The check number is 97 less the remainder, so it runs from 1 to 97. For 4000001 the
    // remainder is 12 and the check number 85; the digits 0400000185 are then written as
    // 0400.000.185.
    const qint64 check = 97 - first8 % 97;
    const QString n = QStringLiteral("%1%2").arg(first8, 8, 10, QLatin1Char('0')).arg(check, 2, 10, QLatin1Char('0'));
    return n.left(4) + QLatin1Char('.') + n.mid(4, 3) + QLatin1Char('.') + n.mid(7);
}

QString barcode(qint64 n)
{
    // Twelve digits and the EAN-13 check digit, with weights 1 and 3 in turn from the left. For n
    // = 2 the digits are 540000000002, the sum is 5 + 12 + 6 = 23 and the check digit 7. For n = 1
    // the sum is 20, and the outer remainder turns the 10 into 0.
    QString digits = QStringLiteral("54%1").arg(n, 10, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

// Holds what the steps share. The calls have to follow the order in makeLargeFirm(): articles()
// fills the list nearly all later steps draw from, customers() precedes the documents, lines()
// precedes headers(), products() also reads the sample's suppliers, projects, workers and user,
// and hours() adds workers that interventions() draws from. A step is meant to run once, as it
// appends to these lists.
class Generator {
public:
    Generator(data::Database& db, const LargeFirmSize& size) : db_(db), size_(size) { }

    LargeFirmStep articles();
    LargeFirmStep variants();
    LargeFirmStep customers();
    LargeFirmStep lines();
    LargeFirmStep headers();
    LargeFirmStep products();
    LargeFirmStep customerOrders();
    LargeFirmStep purchaseOrders();
    LargeFirmStep priceRequests();
    LargeFirmStep tickets();
    LargeFirmStep inventories();
    LargeFirmStep hours();
    LargeFirmStep interventions();

private:
    // Both bounds of the distribution are included, hence n - 1: the result is 0 to n - 1. n has
    // to be at least 1, because the lower bound may not exceed the upper one.
    qint64 pick(qint64 n) { return std::uniform_int_distribution<qint64>(0, n - 1)(random_); }
    // True for the draws below `percent` out of 0 to 99: chance(5) holds for 0 to 4.
    bool chance(int percent) { return pick(100) < percent; }
    // The list must not be empty, as pick() cannot draw from 0 entries. The reference points into
    // the list and is valid as long as the list does not change.
    template <class T> const T& any(const std::vector<T>& v) { return v.at(static_cast<size_t>(pick(std::ssize(v)))); }
    const Article& anyArticle() { return any(articles_); }
    void readTowns();
    void readSample();
    std::vector<data::Record> all(const data::TableDef& table);
    qint64 lastNumber(const QString& series);
    void continueSeries(const QString& series, qint64 last);
    // The day of a document numbered n of `count` spread over the history's three years.
    static QDate dayOf(qint64 n, qint64 count) { return firstDay().addDays(n * 1095 / std::max<qint64>(1, count)); }
    // The start from which dayOf() counts. The last document, n = count - 1, lands at most 1094
    // days later, which is 31 December 2025 and so exactly lastDay(); changing one of these dates
    // calls for a new factor there.
    static QDate firstDay() { return {2023, 1, 2}; }
    // The last day of the history: what is older than some weeks before it is done with.
    static QDate lastDay() { return {2025, 12, 31}; }
    template <class F> LargeFirmStep timed(const QString& table, F&& f);

    data::Database& db_;
    LargeFirmSize size_;
    // A fixed seed, so that a run with the same program, scale and sample draws the same firm
    // again. A draw that is added, dropped or moved changes the values of all draws after it, in
    // later steps too.
    std::mt19937_64 random_ {20240115};
    std::vector<Town> towns_;
    // Filled by articles() and unchanged afterwards: bySupplier_ and the components of the
    // products hold pointers into it.
    std::vector<Article> articles_;
    std::vector<Customer> customers_;
    std::vector<Invoice> invoices_;
    std::vector<Supplier> suppliers_;
    std::vector<std::vector<const Article*>> bySupplier_; // the articles of each supplier, in its order
    std::vector<Project> projects_;
    std::vector<Worker> workers_;
    std::vector<Product> products_;
    QString user_; // who made the documents
    Decimal hourCost_; // of the normal hours
};

// One row of a batch: the values in the order of the batch's fields.
void put(BatchInsert& in, std::initializer_list<Value> values)
{
    // The n-th value is encoded for the n-th field the batch was made with, so the order of a
    // call's values must match its field list. A wrong count is refused by add(); two values that
    // changed places are not noticed there.
    std::vector<SqlValue> row;
    row.reserve(values.size());
    int n = 0;
    for (const Value& v : values)
        row.push_back(in.encode(n++, v));
    in.add(std::move(row));
}

QString articleCode(const Article& a)
{
    // Number 123 becomes L000123, the same form articles() writes, so rows made from an Article
    // refer to an existing article row.
    return QStringLiteral("L%1").arg(a.number, 6, 10, QLatin1Char('0'));
}

QString groupOf(const Article& a)
{
    return s(kFamilies.at(static_cast<size_t>(a.family)).group);
}

QString number8(qint64 n)
{
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

Decimal percentOff(qint64 cents, qint64 percent)
{
    // Exact, without rounding: cents times a percentage has four decimals. 1999 cents less 15
    // percent is 1999 * 85 = 169915, that is 16.9915.
    return Decimal::fromScaled(cents * (100 - percent), 4);
}

// Runs one step and measures it. `f` returns the number of rows written; since the steps finish
// their batches inside it, the time includes the last commit. A step that fills several tables is
// reported under the one name given here.
template <class F> LargeFirmStep Generator::timed(const QString& table, F&& f)
{
    QElapsedTimer timer;
    timer.start();
    LargeFirmStep step;
    step.table = table;
    step.rows = f();
    step.milliseconds = timer.elapsed();
    return step;
}

LargeFirmStep Generator::articles()
{
    return timed(f_arpx.name(), [&] {
        const auto& a = f_arpx;
        // The positions in this field list are the numbers given to encode() below; a field added
        // in the middle shifts all those after it.
        BatchInsert in(db_, a, {a.ar_grc.index,      a.ar_cod.index,      a.ar_omn.index,  a.ar_omf.index,
                                a.ar_nve.index,      a.ar_fve.index,      a.ar_vreh.index, a.ar_btw.index,
                                a.ar_lev.index,      a.ar_barcode.index,  a.ar_munt.index, a.ar_akp.index,
                                a.ar_gak.index,      a.ar_vkp.index,      a.ar_vkp1.index, a.ar_vkp2.index,
                                a.ar_voorraad.index, a.ar_updstock.index, a.ar_vor.index,  a.ar_min.index,
                                a.ar_max.index,      a.ar_goed.index,     a.ar_datc.index, a.ar_prijsbep.index});
        const QDate created(2023, 1, 2);
        // The same for each article, so these values are made once, outside the loop.
        const Value unit(QStringLiteral("stuk")), unitFr(s("pièce")), vat(QStringLiteral("3")),
            currency(QStringLiteral("000001"));
        articles_.reserve(static_cast<size_t>(size_.articles));
        for (qint64 n = 1; n <= size_.articles; ++n) {
            Article art;
            art.family = static_cast<int>(pick(kFamilies.size()));
            art.number = n;
            const Family& fam = kFamilies.at(static_cast<size_t>(art.family));
            const Pair& kind = fam.kinds.at(static_cast<size_t>(pick(4)));
            const Pair& finish = kFinishes.at(static_cast<size_t>(pick(kFinishes.size())));
            const QString size = QString::number(10 + pick(100));
            const QString series = QString(QChar(u'A' + static_cast<char16_t>(pick(26))));
            art.description = QStringLiteral("%1 %2 %3 mm reeks %4").arg(s(kind.nl), s(finish.nl), size, series);
            const QString fr = QStringLiteral("%1 %2 %3 mm série %4").arg(s(kind.fr), s(finish.fr), size, series);
            // The cost runs from 0.20 to 1500.19. The price is 140 to 219 percent of it with
            // fractions of a cent dropped: a cost of 1000 cents and a draw of 25 give 1000 * 165 /
            // 100 = 1650.
            art.cost = 20 + pick(150000);
            art.price = art.cost * (140 + pick(80)) / 100;
            // From 0 to 499 pieces. The two values written after the stock derive from it: 250
            // pieces give 250 / 5 = 50 and 250 * 2 + 10 = 510, so the stock lies between them,
            // even when it is 0.
            const qint64 stock = pick(500);
            art.stock = stock;
            const QString code = QStringLiteral("L%1").arg(n, 6, 10, QLatin1Char('0'));
            // A number from 1 to 6, written to the row as a six-digit code such as 000004.
            // readSample() uses the same number to sort the articles by supplier.
            art.supplier = static_cast<int>(1 + pick(6));
            in.add({in.encode(0, Value(s(fam.group))),
                    in.encode(1, Value(code)),
                    in.encode(2, Value(art.description)),
                    in.encode(3, Value(fr)),
                    in.encode(4, unit),
                    in.encode(5, unitFr),
                    in.encode(6, unit),
                    in.encode(7, vat),
                    in.encode(8, Value(QStringLiteral("%1").arg(art.supplier, 6, 10, QLatin1Char('0')))),
                    in.encode(9, Value(barcode(n))),
                    in.encode(10, currency),
                    in.encode(11, Value(cents(art.cost))),
                    in.encode(12, Value(cents(art.cost))),
                    in.encode(13, Value(cents(art.price))),
                    in.encode(14, Value(cents(art.price))),
                    in.encode(15, Value(cents(art.price * 85 / 100))),
                    in.encode(16, Value(true)),
                    in.encode(17, Value(true)),
                    in.encode(18, Value(Decimal(stock))),
                    in.encode(19, Value(Decimal(stock / 5))),
                    in.encode(20, Value(Decimal(stock * 2 + 10))),
                    in.encode(21, Value(true)),
                    in.encode(22, Value(created.addDays(pick(700)))),
                    in.encode(23, Value(Decimal(1)))});
            // Moved only after the row is written, because the row still reads the description.
            articles_.push_back(std::move(art));
        }
        // Has to come before rows(), which counts written rows and would leave out those still
        // waiting in the batch.
        in.finish();
        return in.rows();
    });
}

// One variant group per thousand articles, each a standard article and five variants of its family that may
// take its place.
LargeFirmStep Generator::variants()
{
    return timed(schema::f_proppx.name(), [&] {
        const auto& g = schema::f_proppx;
        const auto& v = schema::f_pdefpx;
        BatchInsert groups(db_, g, {g.pr_cod.index, g.pr_oms.index, g.pr_grc.index, g.pr_art.index, g.pr_artoms.index});
        BatchInsert lines(db_, v, {v.wk_groep.index, v.wk_code.index, v.wk_grc.index, v.wk_art.index, v.wk_oms.index});
        // 200000 articles give 200 groups; below 2000 articles there is one.
        const qint64 count = std::max<qint64>(1, static_cast<qint64>(articles_.size()) / 1000);
        const auto codeOf
            = [](const Article& a) { return QStringLiteral("L%1").arg(a.number, 6, 10, QLatin1Char('0')); };
        const auto groupOf = [](const Article& a) { return s(kFamilies.at(static_cast<size_t>(a.family)).group); };
        for (qint64 n = 1; n <= count; ++n) {
            const Article& standard = articles_.at(static_cast<size_t>(pick(static_cast<qint64>(articles_.size()))));
            const QString code = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            groups.add({groups.encode(0, Value(code)), groups.encode(1, Value(standard.description.left(30))),
                        groups.encode(2, Value(groupOf(standard))), groups.encode(3, Value(codeOf(standard))),
                        groups.encode(4, Value(standard.description.left(40)))});
            // The five lines of a group are numbered 000020, 000040 and so on up to 000100, and
            // carry the group's code as their link to it.
            for (int k = 1; k <= 5; ++k) {
                const Article& variant = articles_.at(static_cast<size_t>(pick(static_cast<qint64>(articles_.size()))));
                lines.add({lines.encode(0, Value(code)),
                           lines.encode(1, Value(QStringLiteral("%1").arg(k * 20, 6, 10, QLatin1Char('0')))),
                           lines.encode(2, Value(groupOf(variant))), lines.encode(3, Value(codeOf(variant))),
                           lines.encode(4, Value(variant.description.left(40)))});
            }
        }
        groups.finish();
        lines.finish();
        return groups.rows() + lines.rows();
    });
}

// Fills towns_ from the sample's postal codes in record-number order, so that the same draw finds
// the same town in each run.
void Generator::readTowns()
{
    const auto& p = schema::popx;
    auto st = db_.connection().prepare(QStringLiteral("SELECT %1 FROM popx ORDER BY rec_no").arg(db_.selectList(p)));
    st->execute({});
    while (st->next()) {
        const data::Record r = db_.rowFrom(p, *st);
        Town t;
        t.code = text::trim(r.value(p.po_num.index).text());
        t.name = text::trim(r.value(p.po_nam.index).text());
        // Trimmed codes are compared in full: 4000 is French-speaking by this list, while 4020
        // would not be.
        for (const char* c : kFrenchCodes)
            t.french = t.french || t.code == QLatin1String(c);
        if (t.code.size() == 4) // Belgian codes; the sample's one Dutch town is a supplier's
            towns_.push_back(t);
    }
    st->finish();
    // customers() draws from this list and needs at least one entry, also when the sample has no
    // four-character code.
    if (towns_.empty())
        towns_.push_back({QStringLiteral("9000"), QStringLiteral("Gent"), false});
}

LargeFirmStep Generator::customers()
{
    // Read before the timer starts, so the reported time is that of the customers alone.
    readTowns();
    return timed(klpx.name(), [&] {
        const auto& k = klpx;
        BatchInsert in(db_, k,
                       {k.kl_cod.index,        k.kl_opv.index,   k.kl_nam.index, k.kl_str.index,  k.kl_pnr.index,
                        k.kl_wpl.index,        k.kl_lnd.index,   k.kl_eeg.index, k.kl_nbtw.index, k.kl_t.index,
                        k.kl_tel.index,        k.kl_email.index, k.kl_mnt.index, k.kl_srt.index,  k.kl_klstatus.index,
                        k.kl_prijsgroep.index, k.kl_typ.index,   k.kl_bvw.index, k.kl_cop.index,  k.kl_datc.index});
        // After the sample's own customers.
        auto st = db_.connection().prepare(QStringLiteral("SELECT kl_cod FROM klpx"));
        st->execute({});
        qint64 first = 1;
        while (st->next()) {
            const auto v = st->column(0);
            if (const auto* t = std::get_if<QString>(&v))
                first = std::max(first, t->trimmed().toLongLong() + 1);
        }
        st->finish();
        static const std::array<const char*, 5> terms = {"000020", "000040", "000060", "000080", "000100"};
        static const std::array<const char*, 4> types = {"000020", "000040", "000100", "000120"};
        const QDate created(2023, 1, 2);
        customers_.reserve(static_cast<size_t>(size_.customers));
        for (qint64 n = 0; n < size_.customers; ++n) {
            const Town& town = towns_.at(static_cast<size_t>(pick(static_cast<qint64>(towns_.size()))));
            // Seven in ten are firms. This choice settles the form of the name, the VAT number,
            // the price group and the customer type further on.
            const bool business = chance(70);
            const QString family = s(kFamilyNames.at(static_cast<size_t>(pick(kFamilyNames.size()))));
            const QString firstName = s(kFirstNames.at(static_cast<size_t>(pick(kFirstNames.size()))));
            QString name = business
                ? QString(s((town.french ? kFirmsFr : kFirmsNl).at(static_cast<size_t>(pick(4))))).arg(family)
                : firstName + QLatin1Char(' ') + family;
            Customer c;
            c.code = QStringLiteral("%1").arg(first + n, 6, 10, QLatin1Char('0'));
            // Cut to 30 characters here, so that the row, its upper-case form and the documents
            // that repeat the name all hold the same text.
            c.name = name.left(30);
            c.terms = s(terms.at(static_cast<size_t>(pick(terms.size()))));
            c.language = town.french ? QStringLiteral("F") : QStringLiteral("N");
            c.kind = business ? QStringLiteral("B") : QStringLiteral("P");
            const QString street = QStringLiteral("%1 %2")
                                       .arg(s((town.french ? kStreetsFr : kStreetsNl).at(static_cast<size_t>(pick(5)))))
                                       .arg(1 + pick(250));
            // One draw for three states: 0 to 89 gives G, 90 to 96 gives P and 97 to 99 gives B,
            // so 90, 7 and 3 percent.
            const qint64 status = pick(100);
            c.street = street;
            c.postcode = town.code;
            c.town = town.name;
            c.phone = QStringLiteral("0%1 %2 %3").arg(2 + pick(8)).arg(100 + pick(900)).arg(10 + pick(90));
            // Private customers get an empty VAT number. For firms the number is built on 4000000
            // plus the customer number, which makes it different for each of them and leaves it
            // within the eight digits vatNumber() expects.
            in.add({in.encode(0, Value(c.code)),
                    in.encode(1, Value(text::upper(c.name))),
                    in.encode(2, Value(c.name)),
                    in.encode(3, Value(street)),
                    in.encode(4, Value(town.code)),
                    in.encode(5, Value(town.name)),
                    in.encode(6, Value(QStringLiteral("000020"))),
                    in.encode(7, Value(QStringLiteral("BE"))),
                    in.encode(8, Value(business ? vatNumber(4000000 + first + n) : QString())),
                    in.encode(9, Value(c.language)),
                    in.encode(10, Value(c.phone)),
                    in.encode(11, Value(QStringLiteral("klant%1@mail.example").arg(c.code))),
                    in.encode(12, Value(QStringLiteral("000001"))),
                    in.encode(13, Value(c.kind)),
                    in.encode(14,
                              Value(status < 90       ? QStringLiteral("G")
                                        : status < 97 ? QStringLiteral("P")
                                                      : QStringLiteral("B"))),
                    in.encode(15, Value(business ? QStringLiteral("2") : QStringLiteral("1"))),
                    in.encode(16,
                              Value(business ? s(types.at(static_cast<size_t>(pick(types.size()))))
                                             : QStringLiteral("000060"))),
                    in.encode(17, Value(c.terms)),
                    in.encode(18, Value(Decimal(2))),
                    in.encode(19, Value(created.addDays(pick(700))))});
            // The documents refer to a customer by this entry, so it is kept, moved once the row
            // no longer needs it.
            customers_.push_back(std::move(c));
        }
        in.finish();
        // New customers follow the generated ones.
        const auto& nr = schema::nrpx;
        // The last number handed out is first + customers - 1: starting at 13 with 50000
        // customers, that is 50012. The decimal and the flag are encoded for the engine, since
        // this statement does not go through BatchInsert, whose rows are encoded one by one.
        auto up = db_.connection().prepare(QStringLiteral("UPDATE nrpx SET nr_laatste = ? WHERE nr_cod = ? AND "
                                                          "nr_master = ?"));
        const data::Dialect d = db_.dialect();
        up->execute({data::storage::encode(d, nr.nr_laatste.def(), Value(Decimal(first + size_.customers - 1))),
                     QStringLiteral("KLT"), data::storage::encode(d, nr.nr_master.def(), Value(true))});
        up->finish();
        return in.rows();
    });
}

// Writes the invoice lines until the wanted number is reached and remembers their invoices. The
// lines come before the headers here because the number of invoices follows from the random line
// counts; headers() then writes one header for each remembered invoice.
LargeFirmStep Generator::lines()
{
    return timed(f_fhpx.name(), [&] {
        const auto& h = f_fhpx;
        BatchInsert in(db_, h,
                       {h.fh_dok.index, h.fh_nrf.index, h.fh_rnr.index, h.fh_det.index, h.fh_klt.index, h.fh_dat.index,
                        h.fh_gro.index, h.fh_art.index, h.fh_oms.index, h.fh_aan.index, h.fh_ehc.index, h.fh_evv.index,
                        h.fh_bedbf.index, h.fh_kor.index, h.fh_btw.index, h.fh_mnt.index, h.fh_omr.index,
                        h.fh_akp.index});
        const Value section(QStringLiteral("000001")), unit(QStringLiteral("stuk")), vat(QStringLiteral("3")),
            currency(QStringLiteral("000001")), rate(Decimal(1));
        const QDate start(2023, 1, 2);
        // An invoice has 1 to 9 lines, 5 on average, so this is the expected number of invoices:
        // 200000 for a million lines. It serves to spread the dates, as the true number is known
        // only after the loop.
        const qint64 invoicesWanted = std::max<qint64>(1, size_.lines / 5);
        qint64 written = 0;
        qint64 number = 0;
        while (written < size_.lines) {
            Invoice inv;
            // Five percent are of kind K, the others F. Both kinds share one counter.
            inv.kind = chance(5) ? QStringLiteral("K") : QStringLiteral("F");
            // Spread over three years in order of number.
            inv.date = start.addDays(number * 1095 / invoicesWanted);
            // The year's last two digits and a counter of six: the first document of 2023 is
            // 23000001. The counter runs on over the years. It is raised here, after the date was
            // computed from its old value, so that the first document falls on the start day.
            inv.number = QStringLiteral("%1%2")
                             .arg(inv.date.year() % 100, 2, 10, QLatin1Char('0'))
                             .arg(++number, 6, 10, QLatin1Char('0'));
            inv.customer = customers_.at(static_cast<size_t>(pick(static_cast<qint64>(customers_.size())))).code;
            // The last invoice is cut to what is still wanted, so exactly size_.lines lines are
            // written and the loop ends on equality.
            const qint64 count = std::min<qint64>(1 + pick(9), size_.lines - written);
            for (qint64 line = 1; line <= count; ++line) {
                const Article& art = articles_.at(static_cast<size_t>(pick(static_cast<qint64>(articles_.size()))));
                const Value price(cents(art.price));
                // The article's price goes into both price fields, and the discount beside them is
                // 0 for four lines in five and otherwise 5, 10 or 15 percent.
                in.add({in.encode(0, Value(inv.kind)), in.encode(1, Value(inv.number)), in.encode(2, section),
                        in.encode(3, Value(QStringLiteral("%1").arg(line, 6, 10, QLatin1Char('0')))),
                        in.encode(4, Value(inv.customer)), in.encode(5, Value(inv.date)),
                        in.encode(6, Value(s(kFamilies.at(static_cast<size_t>(art.family)).group))),
                        in.encode(7, Value(QStringLiteral("L%1").arg(art.number, 6, 10, QLatin1Char('0')))),
                        in.encode(8, Value(art.description)), in.encode(9, Value(Decimal(1 + pick(20)))),
                        in.encode(10, unit), in.encode(11, price), in.encode(12, price),
                        in.encode(13, Value(Decimal(chance(80) ? 0 : 5 * (1 + pick(3))))), in.encode(14, vat),
                        in.encode(15, currency), in.encode(16, rate), in.encode(17, Value(cents(art.cost)))});
            }
            written += count;
            // Kept in order of number, which becomes the order of the header rows.
            invoices_.push_back(std::move(inv));
        }
        in.finish();
        return in.rows();
    });
}

LargeFirmStep Generator::headers()
{
    return timed(f_fhhpx.name(), [&] {
        const auto& h = f_fhhpx;
        BatchInsert in(db_, h,
                       {h.fhh_doc.index, h.fhh_nr.index, h.fhh_klt.index, h.fhh_naam.index, h.fhh_dat.index,
                        h.fhh_datc.index, h.fhh_bvw.index, h.fhh_mnt.index, h.fhh_omr.index, h.fhh_taal.index,
                        h.fhh_srt.index, h.fhh_stbtw.index});
        // Finds the customer of an invoice without a search through the list. The pointers stay
        // valid because customers_ no longer changes, and at() finds each code since lines() took
        // them from this same list.
        std::map<QString, const Customer*> byCode;
        for (const Customer& c : customers_)
            byCode[c.code] = &c;
        for (const Invoice& inv : invoices_) {
            const Customer& c = *byCode.at(inv.customer);
            // Name, terms, language and kind are copied from the customer, so the header agrees
            // with the customer's row; both date fields get the invoice's date.
            in.add({in.encode(0, Value(inv.kind)), in.encode(1, Value(inv.number)), in.encode(2, Value(c.code)),
                    in.encode(3, Value(c.name)), in.encode(4, Value(inv.date)), in.encode(5, Value(inv.date)),
                    in.encode(6, Value(c.terms)), in.encode(7, Value(QStringLiteral("000001"))),
                    in.encode(8, Value(Decimal(1))), in.encode(9, Value(c.language)), in.encode(10, Value(c.kind)),
                    in.encode(11, Value(QStringLiteral("3")))});
        }
        in.finish();
        return in.rows();
    });
}

// Reads a whole table into memory and closes the statement before the caller goes on. Meant for
// the sample's small tables. The record-number order matters: the lists built from it are drawn
// from by position.
std::vector<data::Record> Generator::all(const data::TableDef& table)
{
    auto st = db_.connection().prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rec_no")
                                           .arg(db_.selectList(table), data::storage::quoteIdentifier(table.name())));
    st->execute({});
    std::vector<data::Record> rows;
    while (st->next())
        rows.push_back(db_.rowFrom(table, *st));
    st->finish();
    return rows;
}

// The last number of the series' master row, or 0 when it has none, so that its documents then
// start at 1. The new documents are numbered from the result plus 1.
qint64 Generator::lastNumber(const QString& series)
{
    for (const data::Record& r : all(schema::nrpx))
        if (r[schema::nrpx.nr_master] && text::trim(r[schema::nrpx.nr_cod]) == series)
            return r[schema::nrpx.nr_laatste].toInt();
    return 0;
}

// The series' master row says the last number handed out; a series the sample never used gets one.
void Generator::continueSeries(const QString& series, qint64 last)
{
    // Called by a document step after its batches are finished. With a last number of 12 in the
    // sample and 30000 new orders, the row then says 30012.
    const auto& nr = schema::nrpx;
    const data::Dialect d = db_.dialect();
    bool found = false;
    // The search does not stop at the first hit; `found ||` merely skips the comparison once the
    // row is known.
    for (const data::Record& r : all(nr))
        found = found || (r[nr.nr_master] && text::trim(r[nr.nr_cod]) == series);
    if (!found) {
        data::Record r(nr);
        r.set(nr.nr_cod, series);
        r.set(nr.nr_master, true);
        r.set(nr.nr_laatste, Decimal(last));
        // Here the values go through a Record, while the UPDATE below binds them itself and has to
        // encode them for the engine.
        db_.insertRow(nr, r);
        return;
    }
    auto up
        = db_.connection().prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                                       .arg(nr.name(), nr.nr_laatste.name(), nr.nr_cod.name(), nr.nr_master.name()));
    up->execute({data::storage::encode(d, nr.nr_laatste.def(), Value(Decimal(last))), series,
                 data::storage::encode(d, nr.nr_master.def(), Value(true))});
    up->finish();
}

// Collects what the documents refer to in the sample. It has to run after articles(), whose list
// it divides over the suppliers, and once, because it appends.
void Generator::readSample()
{
    const auto& l = schema::lvpx;
    for (const data::Record& r : all(l))
        suppliers_.push_back({text::trim(r[l.lv_cod]), text::trim(r[l.lv_nam]), text::trim(r[l.lv_t]),
                              text::trim(r[l.lv_mnt]), text::trim(r[l.lv_bvw]), text::trim(r[l.lv_rvc4]), r[l.lv_prz]});
    // The articles name suppliers 1 to 6 by their code.
    bySupplier_.resize(7);
    // Slots 1 to 6 are used and slot 0 stays empty, so that the supplier's number is the index.
    // With few articles a slot may remain empty too, which purchaseOrders() checks.
    for (const Article& a : articles_)
        bySupplier_.at(static_cast<size_t>(a.supplier)).push_back(&a);
    const auto& p = schema::f_pjhpx;
    const auto& m = schema::f_pjkpx;
    const std::vector<data::Record> modules = all(m);
    for (const data::Record& r : all(p)) {
        Project pj {text::trim(r[p.ph_nr]), text::trim(r[p.ph_oms]), {}};
        // The modules were read once before the loop and are matched to each project by its
        // trimmed code.
        for (const data::Record& k : modules)
            if (text::trim(k[m.pk_pj]) == pj.code)
                pj.modules.push_back(text::trim(k[m.pk_det]));
        projects_.push_back(std::move(pj));
    }
    const auto& w = schema::f_pnpx;
    for (const data::Record& r : all(w))
        workers_.push_back({text::trim(r[w.pn_code]), r[w.pn_indienst]});
    const auto& u = schema::users;
    // Takes the first user whose initials are not empty; without one user_ stays empty.
    for (const data::Record& r : all(u))
        if (user_.isEmpty())
            user_ = text::trim(r[u.us_init]);
    const auto& h = schema::f_uspx;
    // The cost price of hour kind 000020, the kind hours() books. Without such a row hourCost_
    // keeps its initial value.
    for (const data::Record& r : all(h))
        if (text::trim(r[h.us_cod]) == QLatin1String("000020"))
            hourCost_ = r[h.us_kp];
}

// Finished products, one per two hundred articles, each of a customer and with its component list and its
// customer's price.
LargeFirmStep Generator::products()
{
    // Reading the sample is kept out of the step's time. The later document steps depend on it
    // having happened here.
    readSample();
    return timed(schema::f_kbpx.name(), [&] {
        const auto& k = schema::f_kbpx;
        const auto& c = schema::f_kbdpx;
        const auto& p = schema::f_klprz;
        BatchInsert heads(db_, k, {k.kb_cod.index, k.kb_kltoms.index, k.kb_swtoms.index, k.kb_geldig.index});
        BatchInsert lines(
            db_, c,
            {c.kbd_cod.index, c.kbd_det.index, c.kbd_grc.index, c.kbd_art.index, c.kbd_oms.index, c.kbd_aant.index});
        BatchInsert prices(db_, p,
                           {p.kp_kb.index, p.kp_det.index, p.kp_klt.index, p.kp_klnam.index, p.kp_mnt.index,
                            p.kp_van[0].index, p.kp_ehpkl[0].index});
        // 200000 articles give 1000 products; below 400 articles there is one, so that
        // customerOrders() has something to order.
        const qint64 count = std::max<qint64>(1, std::ssize(articles_) / 200);
        for (qint64 n = 1; n <= count; ++n) {
            const Customer& customer = any(customers_);
            Product product;
            const Article& main = anyArticle();
            // The first two letters of the group, a number from 1 to 99 and the counter: the fifth
            // product around an article of group KRA is KR 06 0005. The counter makes the code
            // unique, as the middle number starts again after 99.
            product.code = QStringLiteral("%1 %2 %3")
                               .arg(groupOf(main).left(2))
                               .arg(1 + n % 99, 2, 10, QLatin1Char('0'))
                               .arg(n, 4, 10, QLatin1Char('0'));
            product.customer = customer.code;
            product.description = QStringLiteral("Module %1").arg(main.description).left(50);
            put(heads, {Value(product.code), Value(customer.name), Value(product.description), Value(true)});
            // The sum of the components' selling prices, in cents: two pieces at 1500 and three at
            // 400 make 4200. It becomes the customer's price of one product.
            qint64 cost = 0;
            const qint64 parts = 3 + pick(6);
            for (qint64 line = 1; line <= parts; ++line) {
                // The first component is the article that gave the product its code and
                // description; the 2 to 7 others are drawn freely.
                const Article& a = line == 1 ? main : anyArticle();
                const qint64 quantity = 1 + pick(4);
                cost += a.price * quantity;
                put(lines,
                    {Value(product.code), Value(orders::lineCode(static_cast<int>(line * 20))), Value(groupOf(a)),
                     Value(articleCode(a)), Value(a.description), Value(Decimal(quantity))});
                product.components.emplace_back(&a, quantity);
            }
            // One price row per product, for its own customer, with a price that starts at
            // quantity 1.
            put(prices,
                {Value(product.code), Value(orders::lineCode(20)), Value(customer.code), Value(customer.name),
                 Value(QStringLiteral("000001")), Value(Decimal(1)), Value(cents(cost))});
            product.price = cost;
            products_.push_back(std::move(product));
        }
        heads.finish();
        lines.finish();
        prices.finish();
        return heads.rows() + lines.rows() + prices.rows();
    });
}

// Customer orders of the finished products over the three years, each with the component lines it took over
// from its product; the older ones delivered and closed, the last weeks' ones open or delivered in part.
LargeFirmStep Generator::customerOrders()
{
    return timed(schema::f_ordpx.name(), [&] {
        const auto& o = schema::f_ordpx;
        const auto& l = schema::f_orddpx;
        BatchInsert heads(db_, o,
                          {o.or_cod.index,        o.or_klt.index,      o.or_klnaam.index,      o.or_dat.index,
                           o.or_datbst.index,     o.or_datadmin.index, o.or_munt.index,        o.or_btw.index,
                           o.or_bvw.index,        o.or_type.index,     o.or_status.index,      o.or_prijs.index,
                           o.or_prioriteit.index, o.or_opmaak.index,   o.or_boekingw.index,    o.or_boekingj.index,
                           o.or_gvlevw.index,     o.or_gvlevj.index,   o.or_bllevw.index,      o.or_bllevj.index,
                           o.or_actlevw.index,    o.or_actlevj.index,  o.or_keyboard.index,    o.or_kboms.index,
                           o.or_besteld.index,    o.or_geleverd.index, o.or_saldo.index,       o.or_afboek.index,
                           o.or_ehp.index,        o.or_detail.index,   o.or_componenten.index, o.or_bevestigd.index,
                           o.or_afddat.index,     o.or_afd.index,      o.or_levdat.index});
        BatchInsert lines(db_, l,
                          {l.ord_code.index, l.ord_det.index, l.ord_grc.index, l.ord_art.index, l.ord_oms.index,
                           l.ord_aant.index, l.ord_besteld.index});
        std::map<QString, const Customer*> byCode;
        for (const Customer& c : customers_)
            byCode[c.code] = &c;
        // Read before new orders are written; the new ones are numbered first + 1 to first +
        // count.
        const qint64 first = lastNumber(QStringLiteral("ORD"));
        // Three orders for five customers: 50000 customers give 30000 orders.
        const qint64 count = std::max<qint64>(1, size_.customers * 3 / 5);
        // 19 November 2025. Orders before this day are delivered in full; from this day on they
        // are open or partly delivered.
        const QDate open = lastDay().addDays(-42);
        for (qint64 n = 0; n < count; ++n) {
            const Product& product = any(products_);
            // The order is for the customer the product was made for, not for a freely drawn one,
            // since the product's price was made for that customer.
            const Customer& c = *byCode.at(product.customer);
            const QDate day = dayOf(n, count);
            const QString number = number8(first + 1 + n);
            const qint64 ordered = 10 * (1 + pick(50));
            const bool done = day < open;
            // An older order is delivered in full. A recent one has a 30 percent chance of 1 to 9
            // tenths: 200 ordered and 4 tenths give 80. The ordered quantity is a multiple of 10,
            // so the division is exact and a partial delivery lies strictly between 0 and the
            // whole.
            const qint64 delivered = done ? ordered : chance(30) ? ordered * (1 + pick(9)) / 10 : 0;
            const bool confirmed = done || chance(80);
            // Delivery is wanted three weeks after the order. The week and year of this day fill
            // the three pairs of delivery fields, and it is also the delivery date once something
            // was delivered.
            const QDate wanted = day.addDays(21);
            const Decimal week(orders::orderWeek(day)), wantedWeek(orders::orderWeek(wanted));
            // The values follow the field list of `heads` line for line. Several depend on one
            // another: the rest is ordered less delivered, the closing flag needs a full delivery,
            // and the confirmation date and mark are filled only for a confirmed order.
            put(heads,
                {Value(number),
                 Value(c.code),
                 Value(c.name),
                 Value(day),
                 Value(day),
                 Value(day),
                 Value(QStringLiteral("000001")),
                 Value(QStringLiteral("3")),
                 Value(c.terms),
                 Value(delivered > 0 && delivered < ordered ? QStringLiteral("S") : QStringLiteral("G")),
                 Value(QStringLiteral("N")),
                 Value(QStringLiteral("G")),
                 Value(Decimal(1)),
                 Value(user_),
                 Value(week),
                 Value(Decimal(day.year())),
                 Value(wantedWeek),
                 Value(Decimal(wanted.year())),
                 Value(wantedWeek),
                 Value(Decimal(wanted.year())),
                 Value(wantedWeek),
                 Value(Decimal(wanted.year())),
                 Value(product.code),
                 Value(product.description),
                 Value(Decimal(ordered)),
                 Value(Decimal(delivered)),
                 Value(Decimal(ordered - delivered)),
                 Value(delivered >= ordered),
                 Value(cents(product.price)),
                 Value(true),
                 Value(true),
                 Value(confirmed),
                 Value(confirmed ? day.addDays(1) : QDate()),
                 Value(confirmed ? QStringLiteral("*") : QString()),
                 Value(delivered > 0 ? wanted : QDate())});
            // The component lines are numbered 20, 40 and so on like those of the product. The
            // quantity is the one per product, not multiplied by the quantity ordered.
            int line = 20;
            for (const auto& [a, quantity] : product.components) {
                put(lines,
                    {Value(number), Value(orders::lineCode(line)), Value(groupOf(*a)), Value(articleCode(*a)),
                     Value(a->description), Value(Decimal(quantity)), Value(false)});
                line += 20;
            }
        }
        heads.finish();
        lines.finish();
        continueSeries(QStringLiteral("ORD"), first + count);
        return heads.rows() + lines.rows();
    });
}

// Purchase orders to the suppliers of their articles over the three years: those of more than eight weeks ago
// received in full, each receipt a stock movement; the later ones approved and printed, confirmed or received
// in part, some still waiting for approval.
LargeFirmStep Generator::purchaseOrders()
{
    // One pass writes three tables: the lines of an order first, with a movement for each line
    // that received goods, and then its header, which tells whether anything was received.
    return timed(schema::f_bshpx.name(), [&] {
        const auto& h = schema::f_bshpx;
        const auto& l = schema::f_bsdpx;
        const auto& m = schema::f_bvpx;
        BatchInsert heads(db_, h,
                          {h.bh_nr.index, h.bh_lev.index, h.bh_levnaam.index, h.bh_taal.index, h.bh_munt.index,
                           h.bh_prz.index, h.bh_bvw.index, h.bh_lvw.index, h.bh_datc.index, h.bh_dat.index,
                           h.bh_opmaak.index, h.bh_gevww.index, h.bh_gevjj.index, h.bh_gekeurd.index, h.bh_afdruk.index,
                           h.bh_afboek.index, h.bh_detail.index});
        BatchInsert lines(db_, l,
                          {l.bd_nr.index, l.bd_det.index, l.bd_grc.index, l.bd_art.index, l.bd_oms.index,
                           l.bd_aant.index, l.bd_ake.index, l.bd_prijs.index, l.bd_kort.index, l.bd_ntp.index,
                           l.bd_gevww.index, l.bd_gevjj.index, l.bd_bevww.index, l.bd_bevjj.index, l.bd_gelev.index,
                           l.bd_annul.index, l.bd_afbdat.index, l.bd_levdat.index});
        BatchInsert moves(db_, m,
                          {m.bv_dat.index, m.bv_grc.index, m.bv_art.index, m.bv_aant.index, m.bv_bew.index,
                           m.bv_dok.index, m.bv_nrd.index});
        const qint64 first = lastNumber(QStringLiteral("BST"));
        // Three orders for 25 customers: 50000 customers give 6000 orders.
        const qint64 count = std::max<qint64>(1, size_.customers * 3 / 25);
        // 5 November 2025: orders before this day are received in full.
        const QDate open = lastDay().addDays(-56);
        const Value unit(QStringLiteral("stuk"));
        for (qint64 n = 0; n < count; ++n) {
            // Drawn from at most the first six suppliers, because articles name no others. The
            // sample has to hold at least one supplier, and the codes of those six serve as index
            // into the seven slots of bySupplier_.
            const Supplier& supplier
                = suppliers_.at(static_cast<size_t>(pick(std::min<qint64>(6, std::ssize(suppliers_)))));
            const std::vector<const Article*>& offered = bySupplier_.at(static_cast<size_t>(supplier.code.toInt()));
            // In a small firm a supplier may have no articles. Its turn is then skipped and the
            // order number stays unused; the series still moves on by the full count.
            if (offered.empty())
                continue;
            const QDate day = dayOf(n, count);
            const QString number = number8(first + 1 + n);
            const bool old = day < open;
            // The states build on one another: an order is printed only when approved. Of the
            // recent orders 85 percent are approved and 80 percent of those printed, about 68
            // percent in all; older ones are both.
            const bool approved = old || chance(85);
            const bool printed = approved && (old || chance(80));
            const purchasing::WeekYear wanted = purchasing::nextWeek(day);
            const qint64 lineCount = 1 + pick(10);
            bool received = false;
            for (qint64 line = 1; line <= lineCount; ++line) {
                const Article& a = *any(offered);
                const qint64 ordered = 5 * (1 + pick(40));
                // Seven lines in ten have no discount, the others 5, 10, 15 or 20 percent.
                const qint64 off = chance(70) ? 0 : 5 * (1 + pick(4));
                const bool confirmed = printed && (old || chance(60));
                // A recent line can receive goods only when the order was printed. Fractions are
                // dropped: 35 ordered and 3 tenths give 10, and 5 ordered with 1 tenth give 0,
                // which then counts as nothing received.
                const qint64 got = old ? ordered : printed && chance(30) ? ordered * (1 + pick(9)) / 10 : 0;
                // Between 7 and 27 days after the order. It dates the line's receipt and the stock
                // movement alike, so the two agree.
                const QDate arrived = day.addDays(7 + pick(21));
                const purchasing::WeekYear promised = purchasing::nextWeek(day.addDays(7 * pick(3)));
                put(lines,
                    {Value(number), Value(purchasing::lineCode(line * 20)), Value(groupOf(a)), Value(articleCode(a)),
                     Value(a.description), Value(Decimal(ordered)), unit, Value(cents(a.cost)), Value(Decimal(off)),
                     Value(percentOff(a.cost, off)), Value(Decimal(wanted.week)), Value(Decimal(wanted.year)),
                     Value(Decimal(confirmed ? promised.week : 0)), Value(Decimal(confirmed ? promised.year : 0)),
                     Value(Decimal(got)), Value(got >= ordered), Value(got > 0 ? arrived : QDate()),
                     Value(got > 0 ? arrived : QDate())});
                // A line without receipt gets no movement. One received line is enough to mark the
                // whole order.
                if (got > 0) {
                    received = true;
                    put(moves,
                        {Value(arrived), Value(groupOf(a)), Value(articleCode(a)), Value(Decimal(got)),
                         Value(QStringLiteral("I")), Value(QStringLiteral("AB")), Value(number)});
                }
            }
            // Written after the lines because `received` is known only now. Where the sample's
            // supplier has no language or currency, N and 000001 take their place.
            put(heads,
                {Value(number), Value(supplier.code), Value(supplier.name),
                 Value(supplier.language.isEmpty() ? QStringLiteral("N") : supplier.language),
                 Value(supplier.currency.isEmpty() ? QStringLiteral("000001") : supplier.currency),
                 Value(supplier.prices), Value(supplier.terms), Value(supplier.delivery), Value(day),
                 Value(printed ? day : QDate()), Value(user_), Value(Decimal(wanted.week)), Value(Decimal(wanted.year)),
                 Value(approved), Value(printed ? QStringLiteral("*") : QString()), Value(received), Value(true)});
        }
        heads.finish();
        lines.finish();
        moves.finish();
        continueSeries(QStringLiteral("BST"), first + count);
        return heads.rows() + lines.rows() + moves.rows();
    });
}

// The price requests of each project: the articles it needs, each asked of its own supplier and two others.
LargeFirmStep Generator::priceRequests()
{
    return timed(schema::f_papx.name(), [&] {
        const auto& p = schema::f_papx;
        BatchInsert in(db_, p,
                       {p.pa_pj.index, p.pa_code.index, p.pa_omspj.index, p.pa_grc.index, p.pa_art.index,
                        p.pa_oms.index, p.pa_aant.index, p.pa_lev1.index, p.pa_lev2.index, p.pa_lev3.index});
        // Requests per project: 200 for 200000 articles, and at least 3 in a small firm.
        const qint64 perProject = std::max<qint64>(3, size_.articles / 1000);
        // Counts suppliers from 1 and starts again after the last. With six suppliers an article
        // of supplier 5 is asked of 5, 6 and 1: for 7, (7 - 1) % 6 is 0, the first in the list.
        // With fewer than three suppliers the same one returns within a request.
        const auto supplier = [&](int n) {
            return suppliers_.empty() ? QString()
                                      : suppliers_.at(static_cast<size_t>((n - 1) % std::ssize(suppliers_))).code;
        };
        // A sample without projects leads to no rows, and the step then reports 0.
        for (const Project& pj : projects_)
            for (qint64 line = 1; line <= perProject; ++line) {
                const Article& a = anyArticle();
                put(in,
                    {Value(pj.code), Value(purchasing::lineCode(line * 20)), Value(pj.description.left(30)),
                     Value(groupOf(a)), Value(articleCode(a)), Value(a.description), Value(Decimal(1 + pick(50))),
                     Value(supplier(a.supplier)), Value(supplier(a.supplier + 1)), Value(supplier(a.supplier + 2))});
            }
        in.finish();
        return in.rows();
    });
}

// A year of cash tickets at the firm's two registers, each line a stock movement out.
LargeFirmStep Generator::tickets()
{
    return timed(schema::f_khpx.name(), [&] {
        const auto& h = schema::f_khpx;
        const auto& l = schema::f_kdpx;
        const auto& m = schema::f_bvpx;
        BatchInsert heads(db_, h,
                          {h.kh_nr.index, h.kh_klant.index, h.kh_pers.index, h.kh_dat.index, h.kh_pc.index,
                           h.kh_munt.index, h.kh_totbef.index, h.kh_totvv.index, h.kh_ontvangen.index, h.kh_terug.index,
                           h.kh_betaling.index, h.kh_fact.index});
        BatchInsert lines(db_, l,
                          {l.kd_nr.index, l.kd_det.index, l.kd_grc.index, l.kd_art.index, l.kd_oms.index,
                           l.kd_aant.index, l.kd_vke.index, l.kd_vkp.index, l.kd_kort.index, l.kd_btw.index});
        BatchInsert moves(db_, m,
                          {m.bv_dat.index, m.bv_grc.index, m.bv_art.index, m.bv_inf.index, m.bv_aant.index,
                           m.bv_bew.index, m.bv_dok.index, m.bv_nrd.index, m.bv_klt.index, m.bv_vkp.index,
                           m.bv_munt.index, m.bv_ehc.index});
        const qint64 first = lastNumber(QStringLiteral("KAS"));
        // As many tickets as there are customers, though most tickets name none.
        const qint64 count = std::max<qint64>(1, size_.customers);
        const QDate start(lastDay().year(), 1, 1);
        const Value unit(QStringLiteral("stuk")), vat(QStringLiteral("3")), currency(QStringLiteral("000001"));
        for (qint64 n = 0; n < count; ++n) {
            // Spread over the year in order of number. With 50000 tickets in 365 days that is
            // about 137 a day; the last one lands at most on day 364 after the start, 31 December.
            const QDate day = start.addDays(n * start.daysInYear() / count);
            const QString number = number8(first + 1 + n);
            // Four tickets in ten name a customer; on the others the field is empty, in the ticket
            // as well as in its movements.
            const QString customer = chance(40) ? any(customers_).code : QString();
            qint64 total = 0; // in ten-thousandths, as the lines' net prices
            const qint64 lineCount = 1 + pick(4);
            for (qint64 line = 1; line <= lineCount; ++line) {
                const Article& a = anyArticle();
                const qint64 quantity = 1 + pick(5);
                const qint64 off = chance(85) ? 0 : 10;
                // Cents times a percentage gives ten-thousandths, so nothing is rounded per line:
                // 2 pieces at 19.99 less 10 percent add 1999 * 90 * 2 = 359820, that is 35.9820.
                total += a.price * (100 - off) * quantity;
                put(lines,
                    {Value(number), Value(purchasing::lineCode(line * 20)), Value(groupOf(a)), Value(articleCode(a)),
                     Value(a.description), Value(Decimal(quantity)), unit, Value(cents(a.price)), Value(Decimal(off)),
                     vat});
                // Goods leave the store, so the quantity is negative, where the receipts of
                // purchaseOrders() are positive. The price is the article's price before discount.
                put(moves,
                    {Value(day), Value(groupOf(a)), Value(articleCode(a)), Value(user_), Value(Decimal(-quantity)),
                     Value(QStringLiteral("O")), Value(QStringLiteral("T")), Value(number), Value(customer),
                     Value(cents(a.price)), currency, unit});
            }
            // Rounded once, on the ticket's total: 35.9820 becomes 35.98.
            const Decimal sum = Decimal::fromScaled(total, 4).round(2);
            // Five euros are 50000 ten-thousandths. For a total of 359820, (359820 + 49999) /
            // 50000 is 8, so 8 * 500 cents or 40.00 is received and 4.02 returned. An exact 35.00
            // stays 35.00. Other payments equal the sum and return 0.
            const bool cash = chance(60);
            // Cash is paid up to the next five euros.
            const Decimal received = cash ? Decimal::fromScaled(((total + 49999) / 50000) * 500, 2) : sum;
            // Each third ticket, starting with the first, belongs to KASSA2 and the rest to
            // KASSA1. The payment kind is 1 for cash and 2 otherwise.
            put(heads,
                {Value(number), Value(customer), Value(user_), Value(day),
                 Value(n % 3 ? QStringLiteral("KASSA1") : QStringLiteral("KASSA2")), currency, Value(sum), Value(sum),
                 Value(received), Value(received - sum), Value(Decimal(cash ? 1 : 2)), Value(false)});
        }
        heads.finish();
        lines.finish();
        moves.finish();
        continueSeries(QStringLiteral("KAS"), first + count);
        return heads.rows() + lines.rows() + moves.rows();
    });
}

// The year-end inventories of the last two years, of every article with stock: its book figures, and the
// quantity counted, which differs from them now and then.
LargeFirmStep Generator::inventories()
{
    return timed(schema::f_ivhpx.name(), [&] {
        const auto& h = schema::f_ivhpx;
        const auto& l = schema::f_ivdpx;
        BatchInsert heads(db_, h, {h.ivh_dat.index, h.ivh_tijd.index, h.ivh_link.index});
        BatchInsert lines(db_, l,
                          {l.ivd_link.index, l.ivd_grc.index, l.ivd_art.index, l.ivd_oms.index, l.ivd_aant.index,
                           l.ivd_akp.index, l.ivd_waant.index, l.ivd_wakp.index});
        // The years 2024 and 2025, taken from lastDay() so that they move along with the history.
        for (const int year : {lastDay().year() - 1, lastDay().year()}) {
            // Given in UTC, so that the moment is the same whatever time zone the program runs in.
            // The link made from it joins the lines to their header and has to be the same text in
            // both.
            const QDateTime moment(QDate(year, 12, 31), QTime(17, 0), QTimeZone::utc());
            const QString link = stock::inventoryLink(moment);
            put(heads, {Value(moment.date()), Value(moment.time().toString(QStringLiteral("HH:mm:ss"))), Value(link)});
            for (const Article& a : articles_) {
                // The book figure is the stock the article was made with, and it serves for both
                // years. Articles without stock get no line.
                const qint64 book = a.stock;
                if (book <= 0)
                    continue;
                // Nine in ten counts agree. The others differ by -3 to +3, where 0 is possible as
                // well; a count cannot fall below 0, so a book stock of 2 with a draw of 0 gives 0
                // and not -1.
                const qint64 counted = chance(90) ? book : std::max<qint64>(0, book + pick(7) - 3);
                // The counted quantity comes before the book quantity, each followed by the cost
                // price, which is the same for both.
                put(lines,
                    {Value(link), Value(groupOf(a)), Value(articleCode(a)), Value(a.description.left(42)),
                     Value(Decimal(counted)), Value(cents(a.cost)), Value(Decimal(book)), Value(cents(a.cost))});
            }
        }
        heads.finish();
        lines.finish();
        return heads.rows() + lines.rows();
    });
}

// The workers' hours of the last year on the projects: the sample's workers and more, each weekday one
// registration of a whole day or two of half a day, cumulated up to the last month.
LargeFirmStep Generator::hours()
{
    return timed(schema::f_rgpx.name(), [&] {
        const auto& w = schema::f_pnpx;
        const auto& r = schema::f_rgpx;
        BatchInsert staff(db_, w,
                          {w.pn_code.index, w.pn_naam.index, w.pn_indienst.index, w.pn_uursoort.index,
                           w.pn_begin1.index, w.pn_begin2.index, w.pn_uurkost.index});
        // One extra worker per 2000 customers, 25 at full size. At least one is made, so workers_
        // is not empty afterwards even if the sample has no workers.
        const qint64 more = std::max<qint64>(1, size_.customers / 2000);
        for (qint64 n = 1; n <= more; ++n) {
            const QString code = QStringLiteral("W%1").arg(n, 3, 10, QLatin1Char('0'));
            const QString name = QStringLiteral("%1 %2").arg(
                text::upper(s(kFamilyNames.at(static_cast<size_t>(pick(kFamilyNames.size()))))),
                text::upper(s(kFirstNames.at(static_cast<size_t>(pick(kFirstNames.size()))))));
            // At the latest 699 days after the first day, 1 December 2024, so the generated
            // workers are in service for the whole year of hours below.
            const QDate from = firstDay().addDays(pick(700));
            put(staff,
                {Value(code), Value(name), Value(from), Value(QStringLiteral("000020")), Value(QStringLiteral("07:30")),
                 Value(QStringLiteral("16:00")), Value(hourCost_)});
            // Added to the sample's workers: the loop below and interventions() draw from both
            // alike.
            workers_.push_back({code, from});
        }
        staff.finish();
        BatchInsert in(db_, r,
                       {r.rg_cod.index, r.rg_wkn.index, r.rg_dat.index, r.rg_pj.index, r.rg_mod.index, r.rg_bw.index,
                        r.rg_ew.index, r.rg_pauze.index, r.rg_werktijd.index, r.rg_tottijd.index, r.rg_us.index,
                        r.rg_kpu.index, r.rg_werk.index, r.rg_cumm.index});
        // Projects with at least one module, since a registration names a module and any() cannot
        // draw from an empty list.
        std::vector<const Project*> open;
        for (const Project& p : projects_)
            if (!p.modules.empty())
                open.push_back(&p);
        // Without such a project the hours are left out. The staff batch was already finished
        // above, so its rows remain and are counted.
        if (open.empty())
            return staff.rows();
        // Registrations before 1 December 2025 get the mark J, those of December an empty field.
        const QDate start(lastDay().year(), 1, 1), cumulatedUpTo(lastDay().year(), 12, 1);
        const Value kind(QStringLiteral("000020")), work(QStringLiteral("000020"));
        // Writes one registration on a freely drawn project and module, so the two halves of a
        // split day may belong to different projects. The durations are computed by werkTijden()
        // from the same texts that are stored and therefore agree with them.
        const auto write = [&](int line, const Worker& who, const QDate& day, const QString& from, const QString& to,
                               const QString& pause) {
            const Project& p = *any(open);
            const routines::WorkTimes t = routines::werkTijden(from, to, pause);
            put(in,
                {Value(QString::number(line).rightJustified(6, QLatin1Char('0'))), Value(who.code), Value(day),
                 Value(p.code), Value(any(p.modules)), Value(from), Value(to), Value(pause), Value(t.exact),
                 Value(t.paid), kind, Value(hourCost_), work,
                 Value(day < cumulatedUpTo ? QStringLiteral("J") : QString())});
        };
        for (QDate day = start; day <= lastDay(); day = day.addDays(1)) {
            // Qt counts Monday as 1, so 6 and 7 are the weekend.
            if (day.dayOfWeek() > 5)
                continue;
            for (const Worker& who : workers_) {
                // The validity test comes first because a missing date sets no limit here.
                if (who.from.isValid() && who.from > day)
                    continue;
                if (chance(6)) // ill or on leave
                    continue;
                // Both forms come to eight hours: 07:30 to 16:00 less half an hour, or 4.5 hours
                // in the morning and 3.5 after noon. The line numbers 20 and 40 keep the two
                // halves of a day apart.
                if (chance(60)) {
                    write(20, who, day, QStringLiteral("07:30"), QStringLiteral("16:00"), QStringLiteral("00:30"));
                } else {
                    write(20, who, day, QStringLiteral("07:30"), QStringLiteral("12:00"), QString());
                    write(40, who, day, QStringLiteral("12:30"), QStringLiteral("16:00"), QString());
                }
            }
        }
        in.finish();
        return staff.rows() + in.rows();
    });
}

// Intervention sheets at the customers over the three years, with the material used and the workers' hours;
// the older ones invoiced or closed out, those of the last month open.
LargeFirmStep Generator::interventions()
{
    return timed(schema::f_invpx.name(), [&] {
        const auto& f = schema::f_invpx;
        const auto& d = schema::f_invdpx;
        const auto& u = schema::f_inupx;
        BatchInsert sheets(db_, f,
                           {f.if_nr.index, f.if_status.index, f.if_datstart.index, f.if_user.index, f.if_klt.index,
                            f.if_klnam.index, f.if_naam.index, f.if_straat.index, f.if_pnr.index, f.if_wpl.index,
                            f.if_tel.index, f.if_prob1.index, f.if_woms1.index});
        BatchInsert material(db_, d,
                             {d.id_nr.index, d.id_det.index, d.id_grc.index, d.id_art.index, d.id_oms.index,
                              d.id_aant.index, d.id_prijs.index, d.id_vke.index, d.id_btw.index});
        BatchInsert spent(db_, u,
                          {u.inu_nr.index, u.inu_det.index, u.inu_wkn.index, u.inu_dat.index, u.inu_vwpl.index,
                           u.inu_bw.index, u.inu_ew.index, u.inu_awpl.index, u.inu_tottijd.index, u.inu_werktijd.index,
                           u.inu_vpltijd.index});
        // Each fault stands with its repair and is drawn as a pair, so the work described fits the
        // problem.
        static const std::array<std::pair<const char*, const char*>, 4> faults = {{
            {"Lekkende kraan", "Kraan ontkalkt en dichting vervangen"},
            {"Geen warm water", "Ketel nagekeken en ontstoken"},
            {"Verstopte afvoer", "Afvoer ontstopt"},
            {"Radiator wordt niet warm", "Radiator ontlucht en kraan vervangen"},
        }};
        const qint64 first = lastNumber(QStringLiteral("IVF"));
        // Three sheets for ten customers: 50000 customers give 15000 sheets.
        const qint64 count = std::max<qint64>(1, size_.customers * 3 / 10);
        const QDate open = lastDay().addDays(-30);
        const Value unit(QStringLiteral("stuk")), vat(QStringLiteral("3"));
        for (qint64 n = 0; n < count; ++n) {
            const Customer& c = any(customers_);
            const QDate day = dayOf(n, count);
            const QString number = number8(first + 1 + n);
            // From 1 December 2025 on a sheet is open. Before that nine in ten are invoiced and
            // the others closed out; the chance is drawn only for these older sheets.
            const int status = day >= open ? interventions::Open
                : chance(90)               ? interventions::Invoiced
                                           : interventions::ClosedOut;
            const auto& [fault, repair] = faults.at(static_cast<size_t>(pick(faults.size())));
            // Address and phone are copied from the customer. The repair stays empty on an open
            // sheet.
            put(sheets,
                {Value(number), Value(Decimal(status)), Value(day), Value(user_), Value(c.code), Value(c.name.left(30)),
                 Value(c.name), Value(c.street), Value(c.postcode), Value(c.town), Value(c.phone), Value(s(fault)),
                 Value(status == interventions::Open ? QString() : s(repair))});
            // From 0 to 4 lines of material, so a sheet may have none.
            const qint64 parts = pick(5);
            for (qint64 line = 1; line <= parts; ++line) {
                const Article& a = anyArticle();
                put(material,
                    {Value(number), Value(purchasing::lineCode(line * 20)), Value(groupOf(a)), Value(articleCode(a)),
                     Value(a.description), Value(Decimal(1 + pick(4))), Value(cents(a.price)), unit, vat});
            }
            // One or two visits; the second is dated the day after the sheet.
            const qint64 visits = 1 + pick(2);
            for (qint64 line = 1; line <= visits; ++line) {
                // One of the workers in service that day.
                const Worker* who = &any(workers_);
                // Draws again up to ten times while the worker was not yet in service on the
                // sheet's day. The limit ends the search on early days, when few or none were in
                // service; the first worker is then taken without regard to the date.
                for (int tries = 0; tries < 10 && who->from.isValid() && who->from > day; ++tries)
                    who = &any(workers_);
                if (who->from.isValid() && who->from > day)
                    who = &workers_.front();
                // Minutes since midnight: departure on a half hour from 08:00 to 15:30. The work
                // lasts 30 to 135 minutes in quarters of an hour.
                const int start = 8 * 60 + static_cast<int>(pick(16)) * 30;
                const int work = 30 + static_cast<int>(pick(8)) * 15;
                // Minutes as a clock time with leading zeros: 500 becomes 08:20.
                const auto at = [](int minutes) {
                    return QStringLiteral("%1:%2")
                        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
                };
                // Twenty minutes of travel each way. Departure at 08:00 with an hour of work gives
                // 08:00, 08:20, 09:20 and 09:40. The latest return is 18:25, so a visit does not
                // pass midnight.
                const QString out = at(start), in = at(start + 20), left = at(start + 20 + work),
                              back = at(start + 40 + work);
                const interventions::HourTimes t = interventions::hourTimes(out, in, left, back);
                put(spent,
                    {Value(number), Value(purchasing::lineCode(line * 20)), Value(who->code),
                     Value(day.addDays(line - 1)), Value(out), Value(in), Value(left), Value(back), Value(t.total),
                     Value(t.total), Value(t.travel)});
            }
        }
        sheets.finish();
        material.finish();
        spent.finish();
        // Comes after the batches are finished, and names the last sheet number used so that new
        // sheets follow it.
        continueSeries(QStringLiteral("IVF"), first + count);
        return sheets.rows() + material.rows() + spent.rows();
    });
}

} // namespace

int largeFirmVersion()
{
    return 4;
}

// Scales and rounds each count to the nearest whole, with 1 as the least: scale 0.001 gives 200,
// 50 and 1000. The steps draw from the articles and customers made, so neither may come out as 0.
LargeFirmSize largeFirmSize(double scale)
{
    const auto of
        = [scale](qint64 full) { return std::max<qint64>(1, std::llround(static_cast<double>(full) * scale)); };
    return {of(kArticles), of(kCustomers), of(kLines)};
}

// Makes the dossier under a temporary name, runs the generator's steps on it and moves it into
// place. Errors pass through to the caller; the steps that were done have then already been given
// to `progress`, but no report is returned.
LargeFirmReport makeLargeFirm(const LargeFirmOptions& options,
                              const std::function<void(const LargeFirmStep&)>& progress)
{
    // Written as a negation so that a scale that is not a number is refused too; `scale <= 0`
    // would be false for it.
    if (!(options.scale > 0))
        throw Error(ErrorKind::Invalid, QStringLiteral("De schaal is een getal groter dan 0"));
    QElapsedTimer total;
    total.start();
    LargeFirmReport report;
    // Tells the caller of a step as soon as it is finished and keeps it for the report.
    const auto done = [&](LargeFirmStep step) {
        if (progress)
            progress(step);
        report.steps.push_back(std::move(step));
    };

    if (QFileInfo::exists(options.dossierFolder))
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("%1 bestaat al en wordt niet overschreven")
                        .arg(QDir::toNativeSeparators(options.dossierFolder)));
    // Made beside its place and moved there when whole, so that a failure leaves no half dossier behind.
    const QString building = options.dossierFolder + QStringLiteral(".large");
    // Clears what a run that broke off may have left under this name.
    QDir(building).removeRecursively();
    QElapsedTimer timer;
    timer.start();
    // The dossier starts with the sample's data, because the generator needs its postal codes,
    // suppliers, projects and number series.
    shell::createDossier(building, options.templateFolder, options.programFolder, options.serverTarget,
                         os::resolvePath(options.templateFolder, QStringLiteral("demo")));
    done({QStringLiteral("voorbeelddossier"), 0, timer.elapsed()});
    {
        // The block ends the exclusive hold on the dossier before the folder is renamed; open
        // files inside it could prevent that on Windows.
        schema::allTables();
        const auto held = shell::DossierDatabase::open(building, /*exclusive=*/true);
        if (!held)
            throw Error(ErrorKind::Locked, QStringLiteral("Het dossier is in gebruik"));
        Generator g(*held->database(), largeFirmSize(options.scale));
        // The order of these calls is fixed by what the steps leave for one another. It also
        // determines the drawn values, since one random sequence runs through them.
        done(g.articles());
        done(g.variants());
        done(g.customers());
        done(g.lines());
        done(g.headers());
        done(g.products());
        done(g.customerOrders());
        done(g.purchaseOrders());
        done(g.priceRequests());
        done(g.tickets());
        done(g.inventories());
        done(g.hours());
        done(g.interventions());
        // A firm at rest has its statistics: the server's planner would otherwise plan the first statements on
        // the new tables blind, until its own analysis comes round.
        if (held->database()->dialect() == data::Dialect::Postgres) {
            QElapsedTimer analysed;
            analysed.start();
            held->database()->connection().exec(QStringLiteral("ANALYZE"));
            done({QStringLiteral("statistieken"), 0, analysed.elapsed()});
        }
    }
    // Both names lie in the same parent folder, so this is a plain rename and not a copy. Until it
    // succeeds nothing exists under the requested name.
    if (!QDir().rename(building, options.dossierFolder))
        throw Error(
            ErrorKind::Io,
            QStringLiteral("Map %1 kan niet worden gemaakt").arg(QDir::toNativeSeparators(options.dossierFolder)));
    report.milliseconds = total.elapsed();
    return report;
}

} // namespace orv::tools
