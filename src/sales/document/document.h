// The body of a sales document on its form: its sections, its lines and its empties, edited in three detail
// grids, and the stock and empties bookings that follow every change of a line. Invoices and credit notes
// use it over f_rfpx/f_dfpx, delivery notes over f_rlpx/f_dlpx, each through its typed mapping
// (`sales/lines.h`). What is booked is the document layer's ledger (`documents/ledger.h`): what is booked for
// a document equals what its stored lines say. A line's changes are held by its grid until the quantity or
// the line is left, then written with their booking in one short transaction.
//
//     core = std::make_unique<DocumentCore>(*this, invoiceSections(), invoiceLines());
//     core->bindHeader(invoiceHeader());              // number, customer, currency ... from the form's record
//     core->movementType = [this] { return kind_; };
//     core->framePages(*pages_, [this] { showLines(); });
#pragma once

#include "documents/entries.h"
#include "documents/ledger.h"
#include "framework/detailgrid.h"
#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "platform/ui/grid.h" // the grids of the three detail blocks are complete types for their owners
#include "platform/ui/layout.h"
#include "sales/lines.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orv::framework {
class DataForm;
class PageFrame;
} // namespace orv::framework
namespace orv::ui {
class Binding;
class ComboBox;
class FormWindow;
} // namespace orv::ui

namespace orv::sales {

class DocumentCore {
public:
    DocumentCore(framework::DataForm& form, const documents::SectionFields& sections,
                 const documents::LineFields& lines);
    ~DocumentCore();
    DocumentCore(const DocumentCore&) = delete;
    DocumentCore& operator=(const DocumentCore&) = delete;

    [[nodiscard]] const documents::LineFields& fields() const { return f_; }
    [[nodiscard]] documents::Ledger& ledger() { return ledger_; }
    [[nodiscard]] framework::DetailGrid& sections() const { return *sections_; }
    [[nodiscard]] framework::DetailGrid& lines() const { return *lines_; }
    [[nodiscard]] framework::DetailGrid& empties() const { return *empties_; }

    // Reads the header's number, customer, project, currency, date, language, default VAT code and account
    // and fiscal representation from the form's record, through the kind's mapping.
    void bindHeader(const documents::HeaderFields& header);
    // The page frame's pages of the sections, the lines and the empties: their grids, when they may be
    // chosen, and what is read again when they show (`showLines` for the line page).
    void framePages(framework::PageFrame& pages, std::function<void()> showLinesPage);

    // --- the entry of a new document: its drawn number is noted until it is saved or undone, so that a
    // workstation that dies while entering leaves nothing behind (documents/entries.h) ---
    void beginEntry(const QString& number, const QString& series);
    void endEntry();
    [[nodiscard]] documents::Entry& entry() { return entry_; }

    // --- what the form tells the core about its header ---
    std::function<QString()> kind; // the document kind ("F", "K"); empty for documents without one
    std::function<QString()> number;
    std::function<QString()> customer;
    // The customer whose empties balance holds the document's empties (null: `customer`): a form whose
    // customer code may be emptied while editing keeps the balance on the last customer chosen.
    std::function<QString()> emptiesCustomer;
    std::function<QString()> project;
    std::function<QString()> currency;
    std::function<QDate()> date;
    std::function<QString()> language; // N, F, E or D
    std::function<QString()> defaultVat; // the header's VAT code of new lines
    std::function<QString()> defaultAccount; // the header's account of new lines
    std::function<bool()> fiscal; // fiscal representation: new lines take "B"
    std::function<QString()> movementType; // the stock movement of the lines: "F", "K", "L"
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
    // A section or line was added, changed or deleted: the header's totals are no longer those stored.
    std::function<void()> linesChanged;

    // The section whose lines the line grid shows.
    [[nodiscard]] const QString& currentSection() const { return section_; }
    void setCurrentSection(const QString& code);
    // The document's sections (code, title), in code order, as stored.
    [[nodiscard]] std::vector<std::pair<QString, QString>> storedSections() const;

    // --- bookings ---
    // Takes the stored lines of the document as booked (after loading another document, or after another
    // screen wrote lines into it); lines already known keep what was booked for them.
    void adoptStoredLines(bool forget);
    // Writes what the line's grid holds of the line and books the difference between the line as stored
    // now and what was booked for it, in one transaction.
    void reconcile(const data::Record& line);
    // Writes the changes the grids hold of their current lines, with their bookings.
    void flushLines();
    // The quantity a line books: its pieces for a weight line counted in pieces, else its quantity; none
    // for a line without an article.
    [[nodiscard]] Decimal bookedQuantity(const data::Record& line) const;
    // The empties count of an article line changed from `before`: the empties line of its code follows and
    // the customer's balance moves.
    void articleEmptiesChanged(const data::Record& line, const Decimal& before);
    [[nodiscard]] Decimal articleEmptiesBooked(const data::Record& line) const;
    // The customer changed: the empties of the document move from the former customer to the new one.
    void customerChanged(const QString& former, const QString& now);
    // Deletes every section and line of the document, reversing stock and empties unless told not to;
    // the lines that `keepStock` names keep their stock (goods another document booked).
    void deleteDocument(bool reverse, std::function<bool(const data::Record& line)> keepStock = {});
    // The rows of the document's lines as stored.
    [[nodiscard]] std::vector<data::Record> storedLines() const;
    // Removes the stored lines that hold nothing at all (no article, text, quantity, price or empties):
    // a line added and left blank is not part of the document.
    void dropBlankLines();
    // Reads the three grids again from the stored tables.
    void reread();

    // Asked once before lines with stock are deleted ("Artikels terug in voorraad brengen ?").
    std::function<bool()> askStockBack;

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
    // The current line of the line grid and of the empties grid, and setting one of its fields.
    [[nodiscard]] const data::Record& line() const;
    [[nodiscard]] const data::Record& emptiesLine() const;
    template <class T> void setLine(const data::Field<T>& field, const Value& v) { setIn(lines_, field.index, v); }
    template <class T> void setEmptiesLine(const data::Field<T>& field, const Value& v)
    {
        setIn(empties_, field.index, v);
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

    // The section drop-down of the line page (first 30 characters of the titles); `chosen` runs when the
    // user chooses another section.
    [[nodiscard]] ui::ControlSpec sectionChoice(const ui::FieldRef& field, std::function<void()> chosen);
    void refreshSectionList();
    // After the document was read: the current section stays when the document has it (and sections are
    // in use), else the first section becomes current.
    void keepCurrentSection();
    // Showing the line page: the sections and the lines are read again (another screen may have written
    // into the document), the current section is kept, and the units are listed in the document's language.
    void showLines();

    // The controls made inside `emptiesControls` bind to the empties grid, not to the line grid; the form's
    // bind() asks `bindsEmpties` first.
    [[nodiscard]] ui::layout::Node emptiesLayout(const ui::layout::Node& emptiesControls);
    [[nodiscard]] bool bindsEmpties(const ui::FieldRef& field) const;

private:
    [[nodiscard]] std::optional<std::pair<QString, Decimal>> storedEmptiesItem(const QString& code) const;
    void linkToDocument(framework::LineController& c, const data::TextField& code, const data::TextField& kind,
                        const data::TextField& number);
    void setupSections();
    void setupLines();
    void setupEmpties();
    [[nodiscard]] std::vector<Value> key() const;
    void setIn(framework::DetailGrid* grid, int field, const Value& v);
    [[nodiscard]] ui::Control* control(const data::FieldDef& field) const;
    void changed();

    // The typing of the current line is one turn of work: its article, its customer's price and its code
    // tables are read once (see data::Turn).
    void beginLineTurn();
    void endLineTurn();
    std::optional<data::Turn> lineTurn_;
    documents::Entry entry_;
    qint64 lineTurnRecno_ = 0;

    framework::DataForm* form_;
    documents::SectionFields s_;
    documents::LineFields f_;
    documents::Ledger ledger_;
    framework::DetailGrid* sections_ = nullptr;
    framework::DetailGrid* lines_ = nullptr;
    framework::DetailGrid* empties_ = nullptr;
    QString section_ = kStandardSection;
    ui::ComboBox* sectionList_ = nullptr;
    QString sectionChoice_;
    bool bindEmpties_ = false;
    documents::Ledger::Reversal reversal_;
};

// --- the page frame of a document form ---
// Shows a page by its name.
void showPage(framework::PageFrame& pages, const QString& name);
// The first control of the page shown that takes input gets the focus.
void focusPage(ui::FormWindow& form, framework::PageFrame& pages);
// Ctrl+Tab and Ctrl+Shift+Tab: the next and the previous page that is enabled. True when the key was one.
bool cyclePages(framework::DataForm& form, framework::PageFrame& pages, int key, Qt::KeyboardModifiers mods);
// The rows of a code table for a header or line list, sorted by the text shown (upper-cased when asked).
[[nodiscard]] ui::RowSource sortedList(ui::FieldRef shown, ui::FieldRef bound, bool upper = false);
// The title above the pages ("Factuur", "Levering"), named "titel".
[[nodiscard]] ui::layout::Node documentTitle(const QString& title);

} // namespace orv::sales
