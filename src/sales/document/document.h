// The body of a sales document on its form: the framework's document body (sections, lines and their
// bookings) with what sales adds: the empties, each a line of the empties section in a grid of its own, the
// header's currency, date, language, VAT code, account and fiscal representation, the customer's price of an
// article and the checks of a line. Invoices and credit notes use it over f_rfpx/f_dfpx, delivery notes over
// f_rlpx/f_dlpx, each through its typed mapping (`sales/lines.h`).
//
//     core = std::make_unique<DocumentCore>(*this, invoiceSections(), invoiceLines());
//     core->bindHeader(invoiceHeader());              // number, customer, currency ... from the form's record
//     core->movementType = [this] { return kind_; };
//     core->framePages(*pages_, [this] { showLines(); });
#pragma once

#include "framework/document.h"
#include "sales/lines.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace orv::ui {
class Binding;
} // namespace orv::ui

namespace orv::sales {

class DocumentCore : public framework::DocumentBody {
public:
    DocumentCore(framework::DataForm& form, const documents::SectionFields& sections,
                 const documents::LineFields& lines);
    ~DocumentCore() override;

    [[nodiscard]] framework::DetailGrid& empties() const { return *empties_; }

    // Reads the header's number, customer, project, currency, date, language, default VAT code and account
    // and fiscal representation from the form's record, through the kind's mapping.
    void bindHeader(const documents::HeaderFields& header);
    // The page frame's pages of the sections, the lines and the empties: their grids, when they may be
    // chosen, and what is read again when they show (`showLines` for the line page).
    void framePages(framework::PageFrame& pages, std::function<void()> showLinesPage);

    // --- what the form tells the core about its header, beside the body's ---
    // The customer whose empties balance holds the document's empties (null: `customer`): a form whose
    // customer code may be emptied while editing keeps the balance on the last customer chosen.
    std::function<QString()> emptiesCustomer;
    std::function<QString()> currency;
    std::function<QDate()> date;
    std::function<QString()> language; // N, F, E or D
    std::function<QString()> defaultVat; // the header's VAT code of new lines
    std::function<QString()> defaultAccount; // the header's account of new lines
    std::function<bool()> fiscal; // fiscal representation: new lines take "B"
    std::function<QString()> emptiesType = [] { return QStringLiteral("O"); }; // the UpdLG kind
    std::function<bool()> emptiesNegated = [] { return false; }; // credit notes give empties back
    std::function<bool()> weightsInPieces = [] { return false; }; // ms_hoev
    std::function<bool()> emptiesOn = [] { return false; }; // ms_leeggoed
    // The empties code's description and unit price in the document's currency at the document's date
    // (none when unknown); by default from the empties items.
    std::function<std::optional<std::pair<QString, Decimal>>(const QString& code)> emptiesItem;
    // The values of an empties line that the core adds for an article line (VAT code, account); by
    // default those of `setEmptiesDefaults`.
    std::function<void(data::Record& line)> emptiesDefaults;

    // --- empties ---
    // The empties count of an article line changed from `before`: the empties line of its code follows and
    // the customer's balance moves.
    void articleEmptiesChanged(const data::Record& line, const Decimal& before);
    [[nodiscard]] Decimal articleEmptiesBooked(const data::Record& line) const;
    // The customer changed: the empties of the document move from the former customer to the new one.
    void customerChanged(const QString& former, const QString& now);

    // --- what the document forms share ---
    // The header's own checks at save: a customer and a currency.
    [[nodiscard]] QString checkHeader() const;
    // Lines are added only to a document with a customer and a currency; else the refusal is shown.
    [[nodiscard]] bool mayAddLines() const;
    // The values of a new article line: its key and section, the VAT code ("B" under fiscal representation),
    // the account (ms_imp under ms_vastimp), the commission under ms_kommissie and the print-detail mark.
    void setLineDefaults(data::Record& line, bool printDetail) const;
    // The values of a new empties line: its key, VAT code "L" and the account ms_lgimp, else the header's.
    void setEmptiesDefaults(data::Record& line) const;
    // What the three grids of every document share: sections listed by title; lines added only with a
    // customer and a currency, taking the key, section and defaults of the header (`printDetail` the mark
    // of new lines), moved up and down, ended at the checks of their OK; empties listed by code (headed
    // `emptiesCaption`), description, count and price. `firstLine` runs when the document gets its first
    // line. The forms add the line grid's columns and where the focus goes on the next line.
    void setupGrids(std::function<void()> firstLine, std::function<bool()> printDetail, const QString& emptiesCaption);
    // Inserts the standard section, and the empties section with `empties`, into the new document.
    void createSections(bool empties);
    // The current line of the empties grid, and setting one of its fields.
    [[nodiscard]] const data::Record& emptiesLine() const;
    template <class T> void setEmptiesLine(const data::Field<T>& field, const Value& v)
    {
        setIn(*empties_, field.index, v);
    }

    // The article of the current line changed: found, the line takes its text and unit in the document's
    // language, its account, its VAT code under a rate code, the customer's price in the document's
    // currency, the weight mark and the empties code; emptied, its text, composition, unit and type go.
    // A quantity typed before the article is then booked.
    struct ArticleRules {
        bool keepTypedDescription = false; // a description typed before the article stays
        bool clearEmptiesCode = false; // an emptied article takes its empties code along
    };
    void chooseArticle(const ArticleRules& rules);
    // The price of the current line was changed: it may become the customer's remembered price.
    void priceChanged();
    // The code of the current empties line changed: its text and deposit follow, and its count moves.
    void emptiesCodeChanged();
    // The count of the current empties line changed.
    void emptiesCountChanged();
    // The OK of a line: with `checks` a missing VAT code, account or commission keeps the line; past the
    // last line only with a customer and a currency.
    bool okLine(bool checks);
    // The boxes before the OK of a line; leaving one by the keyboard may end the line.
    enum class OkBox { vat, account, commission };
    void leftForOk(OkBox box);

    // Showing the line page: the body's (sections and lines read again, the current section kept), and the
    // units listed in the document's language.
    void showLines();

    // The controls made inside `emptiesControls` bind to the empties grid, not to the line grid; the form's
    // bind() asks `bindsEmpties` first.
    [[nodiscard]] ui::layout::Node emptiesLayout(const ui::layout::Node& emptiesControls);
    [[nodiscard]] bool bindsEmpties(const ui::FieldRef& field) const;

private:
    [[nodiscard]] std::optional<std::pair<QString, Decimal>> storedEmptiesItem(const QString& code) const;

    framework::DetailGrid* empties_ = nullptr;
    bool bindEmpties_ = false;
};

// The page helpers of document forms, as sales code names them.
using framework::cyclePages;
using framework::documentTitle;
using framework::focusPage;
using framework::showPage;
using framework::sortedList;

} // namespace orv::sales
