// The print cursors of the office's lists: the sales statistics over the invoice history, the article
// lists, the history of invoice lines, the stock movements, the article analysis by dates and the
// consultation of an order's, customer's or product's delivery notes and invoices. Each is one
// parameterised query into a cursor (never a read per row); what a list adds to it is computed here.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "routines/prices.h"

#include <QDate>
#include <memory>
#include <vector>

namespace orv::lists {

// ---------------------------------------------------------------- sales statistics

enum class StatKind { ArticleMonths = 1, ArticleWeeks = 2, CustomerMonths = 3, CustomerWeeks = 4 };
enum class StatValue { Prices = 1, Quantities = 2, Pieces = 3 };

struct StatSelection {
    StatKind kind = StatKind::ArticleMonths;
    QDate from; // sel_dat: the first day of the monthly lists
    int week = 0; // sel_week: the last week of the weekly lists
    QDate firstWeek; // ms_eersteweek: the first day of week 1
    QString group; // sel_grc
    QString article; // sel_art
    QString customer; // sel_klt: the customer lists only
    StatValue value = StatValue::Prices;
    bool weights = false; // ms_hoev: quantities of weighed articles in kilograms
};

[[nodiscard]] inline bool weekly(StatKind k)
{
    return k == StatKind::ArticleWeeks || k == StatKind::CustomerWeeks;
}
[[nodiscard]] inline bool perCustomer(StatKind k)
{
    return k == StatKind::CustomerMonths || k == StatKind::CustomerWeeks;
}

// The twelve period column names of the statistic, column 1 first.
const QStringList& statColumns();
// The reference date: the first day of the monthly lists, the last day of the chosen week of the weekly ones.
QDate statReference(const StatSelection& s);
// The statistic "Statistiek": a row per article (or customer and article) of the transferred invoice lines of
// the period, with the value of each of the twelve periods and their total; credit notes count against.
std::unique_ptr<data::Cursor> salesStatistics(data::Database& db, const StatSelection& s);

// ---------------------------------------------------------------- article lists

enum class ArticleList { Prices = 1, Stock = 2, Margins = 3, Compositions = 4, CustomerPrices = 5 };
enum class ArticleOrder { Description = 1, Code = 2 };

struct ArticleSelection {
    ArticleList list = ArticleList::Prices;
    ArticleOrder order = ArticleOrder::Description;
    QString group; // sgroep
    QString article; // sel_artikel: with the group, a prefix of the article key
    QString type; // stype
    bool underMinimum = false; // sel_minvrr
    QString customer; // sel_klt: the customers' special prices
};

// One price category of the price statistic: its code ("1" to "9") and name.
struct PriceCategory {
    QString code;
    QString name;
};

// The articles of lists 1, 2, 4 and 5 ("sqlArt") with every field of the tables joined.
std::unique_ptr<data::Cursor> articleList(data::Database& db, const ArticleSelection& s);
// The price statistic "sqlPrijs": per article a row per price category with purchase price, sale prices and
// margin. The net purchase price converts at today's rate through `toBase`.
std::unique_ptr<data::Cursor>
priceStatistic(data::Database& db, const ArticleSelection& s, const std::vector<PriceCategory>& categories,
               const std::function<Decimal(const QString& currency, const Decimal&)>& toBase);
// The variants of every variant group with their surcharge over the group's standard article ("PrijsLijst"),
// each article priced for the category without VAT as the price routine prices it. The groups with their
// variants, the articles they name and the running promotions are a query each.
std::unique_ptr<data::Cursor> variantPrices(data::DataSession& session, const PriceCategory& category,
                                            const routines::PriceSettings& settings);

// ---------------------------------------------------------------- invoice history

// The transferred invoice lines from the date on ("Historiek"), of one customer and one article when given,
// with every field of their customer and currency, by customer, date, kind, number and line.
std::unique_ptr<data::Cursor> invoiceHistory(data::Database& db, const QDate& from, const QString& customer,
                                             const QString& group, const QString& article);

// ---------------------------------------------------------------- stock movements

// Every movement of the article (group + code exactly), newest first and by kind of movement descending.
std::unique_ptr<data::Cursor> articleMovements(data::Database& db, const QString& group, const QString& article);

// PerArticle without an article takes every article of the group; OneArticle takes the code as given, an empty
// one being the movements of the group that name no article.
enum class MovementList { PerArticle = 1, PerSupplier = 2, OneArticle = 3 };
// The movement print "CURBEWVOOR" from the date up to today: of the article, of every article of the group
// (without an article), or of the supplier; ordered by group, article, kind of movement and date.
std::unique_ptr<data::Cursor> movementList(data::Database& db, MovementList list, const QDate& from, const QDate& today,
                                           const QString& group, const QString& article, const QString& supplier,
                                           const QString& alias = QStringLiteral("CURBEWVOOR"));

// ---------------------------------------------------------------- article analysis

enum class AnalysisDate { LastSold = 1, LastChanged = 2, Created = 3 };
enum class AnalysisOrder { Code = 1, Description = 2 };
// The articles whose chosen date lies in the period ("sqlArtStat"), of one group or of all, with their group.
std::unique_ptr<data::Cursor> articleAnalysis(data::Database& db, AnalysisDate by, const QDate& from, const QDate& to,
                                              const QString& group, AnalysisOrder order);
// The title the list prints: "Artikels laatst verkocht tussen 01/01/1980 en 31/12/2026".
QString analysisTitle(AnalysisDate by, const QDate& from, const QDate& to);

// ---------------------------------------------------------------- consultation

// The delivery notes ("sqlLevbon") or invoices and credit notes ("sqlFact") of an order ("O"), a customer
// ("K") or a finished product ("B"): number, date and name.
std::unique_ptr<data::Cursor> consultNotes(data::Database& db, const QString& kind, const QString& code);
std::unique_ptr<data::Cursor> consultInvoices(data::Database& db, const QString& kind, const QString& code);

} // namespace orv::lists
