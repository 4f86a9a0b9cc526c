// What a quote line does beside its price: the article taken into it in the quote's language with its own
// copy of the article's composition, the material with its mark-ups, the costs derived again from the
// copy, and the copies deleted with their lines, rubrics and quotes. No widgets.
#pragma once

#include "platform/data/record.h"
#include "quotes/pricing.h"
#include "routines/compositions.h"

#include <QDate>
#include <QString>

namespace orv::data {
class DataSession;
}

namespace orv::quotes {

// A line whose article, description, quantity and purchase price are all empty: dropped at the end of a
// rubric.
[[nodiscard]] bool isBlankLine(const data::Record& line);

// The article of the line's group and code chosen: the old composition copy goes; a found article gives
// its description and unit in the language (N, F, E, D), a copy of its composition, its cost, accessories
// and minutes, and its material's mark-ups; an unknown or emptied code clears the texts and the copy.
void takeArticle(data::DataSession& session, const routines::CompositionSettings& settings, data::Record& line,
                 const QString& language, const QDate& date);
// The material of od_mat chosen: its mark-ups replace the line's; unknown, the material is emptied.
void takeMaterial(data::DataSession& session, data::Record& line);
// The cost, accessories and minutes of the line derived again from its stored composition copy.
void costsFromComposition(data::DataSession& session, const routines::CompositionSettings& settings, data::Record& line,
                          const QDate& date);
// A new empty composition for a line that has none; the print flags go off. Gives the line's code.
QString startComposition(data::DataSession& session, data::Record& line);
// The line's composition deleted; its costs stay.
void dropComposition(data::DataSession& session, data::Record& line);
// A pasted line gets a copy of its own of the composition it points at.
void ownComposition(data::DataSession& session, const routines::CompositionSettings& settings, data::Record& line);
// The unit sale price and the line amount written into the line.
void applyPrice(data::Record& line, const QuoteRates& rates);

// The stored lines of the quote whose sale price or amount no longer follow the rates (the distance or an
// hourly cost was changed) take the price the rates give now. Inside the caller's transaction. Gives how many
// lines changed.
int repriceQuoteLines(data::DataSession& session, const QString& quote, const QuoteRates& rates);

// Deletes the lines of the rubric (every rubric when empty) of the quote with their composition copies,
// and with an empty rubric the quote's rubrics too. Inside the caller's transaction.
void deleteQuoteLines(data::DataSession& session, const QString& quote, const QString& rubric = {});

} // namespace orv::quotes
