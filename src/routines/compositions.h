// Compositions: the bill of material of a composite article, a set of composition lines that share one
// composition code; a component may point to a nested composition of its own, so a composition is a
// tree. A document line of a composite article gets its own deep copy under a new code, its link. These
// routines copy and delete compositions and compute the cost of an article or a composition from the
// supplier prices or from the stored component prices, writing recomputed prices back into the lines.
// A composition code that is already on the path from the top is not entered again.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "routines/currency.h"

#include <QDate>
#include <functional>

namespace orv::routines {

// The settings the composition routines read; the caller fills them from the system settings and the
// application object.
struct CompositionSettings {
    CurrencySettings currency; // ms_munt: component prices in another currency are converted at today's rate
    QString workstation; // the workstation's name: the second half of a copy's code
    Decimal uurkost; // ms_uurkost: the cost of an hour of labour
    int prtdec = 2; // ms_prtdec: decimals of line prices
    // Draws the ten-character name of a copy's code; empty: "_" and nine random letters or digits.
    std::function<QString()> drawName;
};

// A deep copy of the composition under a new code, which is returned: ten characters unique in the
// composition table ("_" and nine letters or digits) followed by the workstation's name. With a target
// currency the purchase prices and accessories are converted from the source currency (else each line's
// own, else the base) and the lines take the target currency.
QString LinkCopy(data::DataSession& session, const CompositionSettings& settings, const QString& code,
                 const QString& targetCurrency = {}, const QString& sourceCurrency = {});
// Deletes the composition and every nested one.
void LinkDel(data::DataSession& session, const QString& code);

// The cost of the article (without a code) or of the composition, rounded to 4 decimals; the
// accessories amount and the labour minutes come back in `accessories` and `labour`. A plain article
// costs the average of its supplier prices counted in the average (their lowest that is not 0 with
// `lowest`; without their discounts with `gross`); an unknown article costs -1. A composition adds its
// lines: a nested line at the nested cost, a plain line at its stored price, or with `recompute` at its
// article's cost when that is not 0. Nested lines, and with `recompute` every line, get the prices back.
Decimal LinkPrijs(data::DataSession& session, const CompositionSettings& settings, const QString& article,
                  const QString& code, Decimal& accessories, Decimal& labour, bool recompute = false,
                  bool gross = false, bool lowest = false);
// LinkPrijs with the caller's work area kept; the date is the document's.
Decimal LinkKost(data::DataSession& session, const CompositionSettings& settings, const QDate& date,
                 const QString& article, const QString& code, Decimal& accessories, Decimal& labour,
                 bool recompute = false, bool gross = false, bool lowest = false);
// The same cost from the articles' own purchase prices (the gross price before the purchase discount
// unless `net`), in the base, storing nothing.
Decimal StLinkPrijs(data::DataSession& session, const QString& article, const QString& code, Decimal& accessories,
                    Decimal& labour, bool recompute = false, bool net = false);

// The cost price of the article with its accessories and labour, plus the margin in percent, rounded to
// `prtdec` decimals.
Decimal ArtPrijs(data::DataSession& session, const CompositionSettings& settings, const QDate& date,
                 const QString& article, const Decimal& margin = {});
// The average net supplier price of an article, or for a composite article that is no stock article the
// sum over its composition; 0 for an unknown article.
Decimal ArtikelPrijs(data::DataSession& session, const QString& article);
Decimal BerekenKost(data::DataSession& session, const QDate& date, const QString& article);

// A supplier's net price: the gross price less the discount, rounded to 4 decimals.
Decimal PrLevArt(const Decimal& gross, const Decimal& discount);
Decimal PrDagArt(const Decimal& price, const Decimal& discount);

// Recomputes the cost and the single sale price of every article: ar_akp, ar_prtoe and ar_mont from
// LinkKost (the supplier prices of a plain article, the composition of a composite one, component prices
// written back), and ar_vkp = ar_gak raised by ar_bwp percent, 3 decimals. A plain article without a
// supplier offer that counts in the average keeps its ar_akp. Takes no locks; `progress` gets the share
// done in percent after each article.
void UpdatePrijzen(data::DataSession& session, const CompositionSettings& settings,
                   const std::function<void(int percent)>& progress = {});

// The sale price of a composition's sale-price lines, rounded to 2 decimals.
Decimal LinkVkp(data::DataSession& session, const QString& code);

} // namespace orv::routines
