#include "tools/largefirm.h"

#include "platform/base/decimal.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/storage.h"
#include "platform/os/paths.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "schema/suppliers.h"
#include "shell/dossier.h"
#include "shell/setup.h"
#include "tools/batch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <array>
#include <cmath>
#include <random>

namespace orv::tools {

namespace {

using data::SqlValue;
using schema::f_arpx;
using schema::f_fhhpx;
using schema::f_fhpx;
using schema::klpx;

constexpr qint64 kArticles = 200000;
constexpr qint64 kCustomers = 50000;
constexpr qint64 kLines = 1000000;

struct Pair {
    const char* nl;
    const char* fr;
};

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
constexpr std::array<const char*, 4> kFirmsNl = {"Installaties %1", "Sanitair %1", "Bouwbedrijf %1", "%1 bv"};
constexpr std::array<const char*, 4> kFirmsFr = {"Chauffage %1", "Plomberie %1", "Entreprise %1", "%1 srl"};
constexpr std::array<const char*, 5> kStreetsNl
    = {"Kerkstraat", "Stationsstraat", "Molenstraat", "Dorpsstraat", "Nieuwstraat"};
constexpr std::array<const char*, 5> kStreetsFr
    = {"Rue de la Gare", "Rue de l'Église", "Rue du Moulin", "Chaussée de Bruxelles", "Avenue des Tilleuls"};
// Towns of the sample's postal codes where French is spoken.
constexpr std::array<const char*, 7> kFrenchCodes = {"1300", "4000", "5000", "6000", "7000", "7500", "7700"};

struct Town {
    QString code, name;
    bool french = false;
};

struct Article {
    int family = 0;
    qint64 number = 0;
    qint64 price = 0; // cents
    qint64 cost = 0;
    QString description;
};

struct Customer {
    QString code, name, terms, language, kind;
};

struct Invoice {
    QString kind, number, customer;
    QDate date;
};

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

Decimal cents(qint64 c)
{
    return Decimal::fromScaled(c, 2);
}

// A Belgian enterprise number that the VAT check accepts, written 0123.456.789.
QString vatNumber(qint64 first8)
{
    const qint64 check = 97 - first8 % 97;
    const QString n = QStringLiteral("%1%2").arg(first8, 8, 10, QLatin1Char('0')).arg(check, 2, 10, QLatin1Char('0'));
    return n.left(4) + QLatin1Char('.') + n.mid(4, 3) + QLatin1Char('.') + n.mid(7);
}

QString barcode(qint64 n)
{
    QString digits = QStringLiteral("54%1").arg(n, 10, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

class Generator {
public:
    Generator(data::Database& db, const LargeFirmSize& size) : db_(db), size_(size) { }

    LargeFirmStep articles();
    LargeFirmStep variants();
    LargeFirmStep customers();
    LargeFirmStep lines();
    LargeFirmStep headers();

private:
    qint64 pick(qint64 n) { return std::uniform_int_distribution<qint64>(0, n - 1)(random_); }
    bool chance(int percent) { return pick(100) < percent; }
    void readTowns();
    template <class F> LargeFirmStep timed(const QString& table, F&& f);

    data::Database& db_;
    LargeFirmSize size_;
    std::mt19937_64 random_ {20240115};
    std::vector<Town> towns_;
    std::vector<Article> articles_;
    std::vector<Customer> customers_;
    std::vector<Invoice> invoices_;
};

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
        BatchInsert in(db_, a, {a.ar_grc.index,      a.ar_cod.index,      a.ar_omn.index,  a.ar_omf.index,
                                a.ar_nve.index,      a.ar_fve.index,      a.ar_vreh.index, a.ar_btw.index,
                                a.ar_lev.index,      a.ar_barcode.index,  a.ar_munt.index, a.ar_akp.index,
                                a.ar_gak.index,      a.ar_vkp.index,      a.ar_vkp1.index, a.ar_vkp2.index,
                                a.ar_voorraad.index, a.ar_updstock.index, a.ar_vor.index,  a.ar_min.index,
                                a.ar_max.index,      a.ar_goed.index,     a.ar_datc.index, a.ar_prijsbep.index});
        const QDate created(2023, 1, 2);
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
            art.cost = 20 + pick(150000);
            art.price = art.cost * (140 + pick(80)) / 100;
            const qint64 stock = pick(500);
            const QString code = QStringLiteral("L%1").arg(n, 6, 10, QLatin1Char('0'));
            in.add({in.encode(0, Value(s(fam.group))),
                    in.encode(1, Value(code)),
                    in.encode(2, Value(art.description)),
                    in.encode(3, Value(fr)),
                    in.encode(4, unit),
                    in.encode(5, unitFr),
                    in.encode(6, unit),
                    in.encode(7, vat),
                    in.encode(8, Value(QStringLiteral("%1").arg(1 + pick(6), 6, 10, QLatin1Char('0')))),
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
            articles_.push_back(std::move(art));
        }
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
        for (const char* c : kFrenchCodes)
            t.french = t.french || t.code == QLatin1String(c);
        if (t.code.size() == 4) // Belgian codes; the sample's one Dutch town is a supplier's
            towns_.push_back(t);
    }
    st->finish();
    if (towns_.empty())
        towns_.push_back({QStringLiteral("9000"), QStringLiteral("Gent"), false});
}

LargeFirmStep Generator::customers()
{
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
            const bool business = chance(70);
            const QString family = s(kFamilyNames.at(static_cast<size_t>(pick(kFamilyNames.size()))));
            const QString firstName = s(kFirstNames.at(static_cast<size_t>(pick(kFirstNames.size()))));
            QString name = business
                ? QString(s((town.french ? kFirmsFr : kFirmsNl).at(static_cast<size_t>(pick(4))))).arg(family)
                : firstName + QLatin1Char(' ') + family;
            Customer c;
            c.code = QStringLiteral("%1").arg(first + n, 6, 10, QLatin1Char('0'));
            c.name = name.left(30);
            c.terms = s(terms.at(static_cast<size_t>(pick(terms.size()))));
            c.language = town.french ? QStringLiteral("F") : QStringLiteral("N");
            c.kind = business ? QStringLiteral("B") : QStringLiteral("P");
            const QString street = QStringLiteral("%1 %2")
                                       .arg(s((town.french ? kStreetsFr : kStreetsNl).at(static_cast<size_t>(pick(5)))))
                                       .arg(1 + pick(250));
            const qint64 status = pick(100);
            in.add(
                {in.encode(0, Value(c.code)),
                 in.encode(1, Value(text::upper(c.name))),
                 in.encode(2, Value(c.name)),
                 in.encode(3, Value(street)),
                 in.encode(4, Value(town.code)),
                 in.encode(5, Value(town.name)),
                 in.encode(6, Value(QStringLiteral("000020"))),
                 in.encode(7, Value(QStringLiteral("BE"))),
                 in.encode(8, Value(business ? vatNumber(4000000 + first + n) : QString())),
                 in.encode(9, Value(c.language)),
                 in.encode(10,
                           Value(QStringLiteral("0%1 %2 %3").arg(2 + pick(8)).arg(100 + pick(900)).arg(10 + pick(90)))),
                 in.encode(11, Value(QStringLiteral("klant%1@mail.example").arg(c.code))),
                 in.encode(12, Value(QStringLiteral("000001"))),
                 in.encode(13, Value(c.kind)),
                 in.encode(14,
                           Value(status < 90       ? QStringLiteral("G")
                                     : status < 97 ? QStringLiteral("P")
                                                   : QStringLiteral("B"))),
                 in.encode(15, Value(business ? QStringLiteral("2") : QStringLiteral("1"))),
                 in.encode(
                     16,
                     Value(business ? s(types.at(static_cast<size_t>(pick(types.size())))) : QStringLiteral("000060"))),
                 in.encode(17, Value(c.terms)),
                 in.encode(18, Value(Decimal(2))),
                 in.encode(19, Value(created.addDays(pick(700))))});
            customers_.push_back(std::move(c));
        }
        in.finish();
        // New customers follow the generated ones.
        const auto& nr = schema::nrpx;
        auto up = db_.connection().prepare(QStringLiteral("UPDATE nrpx SET nr_laatste = ? WHERE nr_cod = ? AND "
                                                          "nr_master = ?"));
        const data::Dialect d = db_.dialect();
        up->execute({data::storage::encode(d, nr.nr_laatste.def(), Value(Decimal(first + size_.customers - 1))),
                     QStringLiteral("KLT"), data::storage::encode(d, nr.nr_master.def(), Value(true))});
        up->finish();
        return in.rows();
    });
}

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
        const qint64 invoicesWanted = std::max<qint64>(1, size_.lines / 5);
        qint64 written = 0;
        qint64 number = 0;
        while (written < size_.lines) {
            Invoice inv;
            inv.kind = chance(5) ? QStringLiteral("K") : QStringLiteral("F");
            // Spread over three years in order of number.
            inv.date = start.addDays(number * 1095 / invoicesWanted);
            inv.number = QStringLiteral("%1%2")
                             .arg(inv.date.year() % 100, 2, 10, QLatin1Char('0'))
                             .arg(++number, 6, 10, QLatin1Char('0'));
            inv.customer = customers_.at(static_cast<size_t>(pick(static_cast<qint64>(customers_.size())))).code;
            const qint64 count = std::min<qint64>(1 + pick(9), size_.lines - written);
            for (qint64 line = 1; line <= count; ++line) {
                const Article& art = articles_.at(static_cast<size_t>(pick(static_cast<qint64>(articles_.size()))));
                const Value price(cents(art.price));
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
        std::map<QString, const Customer*> byCode;
        for (const Customer& c : customers_)
            byCode[c.code] = &c;
        for (const Invoice& inv : invoices_) {
            const Customer& c = *byCode.at(inv.customer);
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

} // namespace

LargeFirmSize largeFirmSize(double scale)
{
    const auto of
        = [scale](qint64 full) { return std::max<qint64>(1, std::llround(static_cast<double>(full) * scale)); };
    return {of(kArticles), of(kCustomers), of(kLines)};
}

LargeFirmReport makeLargeFirm(const LargeFirmOptions& options,
                              const std::function<void(const LargeFirmStep&)>& progress)
{
    if (!(options.scale > 0))
        throw Error(ErrorKind::Invalid, QStringLiteral("De schaal is een getal groter dan 0"));
    QElapsedTimer total;
    total.start();
    LargeFirmReport report;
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
    QDir(building).removeRecursively();
    QElapsedTimer timer;
    timer.start();
    shell::createDossier(building, options.templateFolder, options.programFolder, options.serverTarget,
                         os::resolvePath(options.templateFolder, QStringLiteral("demo")));
    done({QStringLiteral("voorbeelddossier"), 0, timer.elapsed()});
    {
        schema::allTables();
        const auto held = shell::DossierDatabase::open(building, /*exclusive=*/true);
        if (!held)
            throw Error(ErrorKind::Locked, QStringLiteral("Het dossier is in gebruik"));
        Generator g(*held->database(), largeFirmSize(options.scale));
        done(g.articles());
        done(g.variants());
        done(g.customers());
        done(g.lines());
        done(g.headers());
    }
    if (!QDir().rename(building, options.dossierFolder))
        throw Error(
            ErrorKind::Io,
            QStringLiteral("Map %1 kan niet worden gemaakt").arg(QDir::toNativeSeparators(options.dossierFolder)));
    report.milliseconds = total.elapsed();
    return report;
}

} // namespace orv::tools
