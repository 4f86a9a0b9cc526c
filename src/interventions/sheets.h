// The rules of an intervention sheet, without widgets: its statuses, the mapping of its material lines onto
// the document layer, what a project or a customer fills in, what an article gives a material line, and the
// travel and working time of an hour line.
#pragma once

#include "documents/fields.h"
#include "platform/data/record.h"
#include "platform/data/session.h"
#include "platform/ui/controls.h"
#include "routines/prices.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv::interventions {

enum Status { Open = 1, ClosedOut = 2, Invoiced = 3, Warranty = 4 };

// "Openstaand", "Uitgeboekt", "Verwerkt", "Waarborg"; empty for any other number.
[[nodiscard]] QString statusText(int status);
// The four statuses as the items of a drop-down, storing their number.
[[nodiscard]] std::vector<ui::ComboBox::Item> statusItems();
// The three calibration choices, storing their position.
[[nodiscard]] std::vector<ui::ComboBox::Item> calibrationItems();

// The material lines of a sheet on the document layer: no sections, nothing booked.
[[nodiscard]] const documents::LineFields& materialLines();

// The customer of that code; none for an empty code or one that does not exist.
[[nodiscard]] std::optional<data::Record> customerRow(data::DataSession& session, const QString& code);

// A project chosen on the sheet: its site and customer, with the customer's telephone and distance, are
// copied when the project exists; the weighing system is always cleared. True when the project was found.
bool takeProject(data::DataSession& session, data::Record& sheet);
// A customer chosen on the sheet: its name, and (for a code that is not empty) its telephone and distance.
void takeCustomer(data::DataSession& session, data::Record& sheet);
// The description of a repair code; empty when the code does not exist.
[[nodiscard]] QString repairText(data::DataSession& session, const QString& code);

// The weighing systems of a project by description (description, code); none without a project.
[[nodiscard]] std::unique_ptr<data::Cursor> weighingSystemRows(data::DataSession& session, const QString& project);
// The same as the rows of a drop-down (description shown, code stored), read again whenever the project changes.
[[nodiscard]] ui::RowSource weighingSystemList(data::DataSession& session, std::function<QString()> project);
// The workers by name, storing their code.
[[nodiscard]] std::vector<ui::ComboBox::Item> workers(data::DataSession& session);

// What a material line takes from its article.
struct ArticleTerms {
    routines::PriceSettings prices;
    QString defaultAccount; // ms_imp
    QString defaultVat; // ms_btw
    static ArticleTerms fromSystem();
};
// An article chosen on a material line of the customer's sheet: its description and unit in the customer's
// language (Dutch where those are empty), the customer's price without VAT, its account and VAT code. An
// article that does not exist clears the description and unit and leaves the rest. True when found.
bool takeArticle(data::DataSession& session, const ArticleTerms& terms, const QString& customer, data::Record& line);

// The times of an hour line ("hh:mm", blank or "00:00" counting as none): from leaving the workshop (else
// arriving at the customer) to being back (else leaving the customer), and the travel out and back.
struct HourTimes {
    QString total;
    QString travel;
};
[[nodiscard]] HourTimes hourTimes(const QString& leftWorkshop, const QString& arrived, const QString& left,
                                  const QString& back);
// Writes the times of the hour line into its total, work and travel fields.
void computeHours(data::Record& hourLine);

// Whether an hour line holds nothing: no worker, time or distance (the date comes from the line before).
[[nodiscard]] bool isBlankHourLine(const data::Record& hourLine);
// Deletes the hour lines of the sheet that hold nothing (inside the caller's transaction); how many went.
int dropBlankHourLines(data::Database& db, const QString& number);

// Deletes every material and hour line of the sheet number (inside the caller's transaction).
void deleteSheetLines(data::Database& db, const QString& number);

} // namespace orv::interventions
