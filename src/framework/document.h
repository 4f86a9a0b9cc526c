// The body of a document with lines on its form: its sections and its lines, edited in detail grids, and
// what its lines book. Every document form stands on it (invoices and delivery notes, and the quotes,
// orders, purchase orders, tickets, inventories and intervention sheets); a kind gives its tables through the document
// layer's typed mappings (`documents/fields.h`) and its booking policy (`documents::Booking`). What is booked is the
// ledger's (`documents/ledger.h`): it equals what the stored lines say. A line's changes are held by its grid
// until the quantity or the line is left, then written with their booking in one short transaction.
//
//     body = std::make_unique<DocumentBody>(*this, &noteSections(), noteLines(), documents::Booking::onEveryChange);
//     body->number = [this] { return documents::textOf(record(), noteHeader().number); };
//     body->standardSection = QStringLiteral("000020");
//     body->lines().columns = {...};                             // the kind's own columns and controls
//     body->framePages(*pages_, {.sections = "rubrieken", .lines = "detail"});
//
// A kind whose sections are not in use passes no section mapping: its lines then all stand in
// `standardSection`. More grids over the line table, each of one section of its own (the empties of a sales
// document), come with `addSectionGrid`.
//
// A kind whose lines are a working copy, written back only when the document is saved (a purchase order),
// says `LineMode::workingCopy`: its grids hold the copy, and the save books, per article, what the stored
// lines say after less what they said before, in the save's transaction, the articles' locks taken before it.
#pragma once

#include "documents/entries.h"
#include "documents/ledger.h"
#include "framework/detailgrid.h"
#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "platform/ui/grid.h" // the grids are complete types for their owners
#include "platform/ui/layout.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orv::documents {
class StoredLines;
}

namespace orv::ui {
class ComboBox;
class FormWindow;
} // namespace orv::ui

namespace orv::framework {

class DataForm;
class PageFrame;

// How a document's lines reach their table: written as they are typed (invoices, notes, tickets, quotes), or
// held in a working copy written back when the document is saved.
enum class LineMode { live, workingCopy };

class DocumentBody {
public:
    // `sections` may be null: the kind has no sections of its own.
    DocumentBody(DataForm& form, const documents::SectionFields* sections, const documents::LineFields& lines,
                 documents::Booking booking, LineMode mode = LineMode::live);
    virtual ~DocumentBody();
    DocumentBody(const DocumentBody&) = delete;
    DocumentBody& operator=(const DocumentBody&) = delete;

    [[nodiscard]] const documents::LineFields& fields() const { return f_; }
    [[nodiscard]] bool hasSections() const { return sections_ != nullptr; }
    [[nodiscard]] LineMode mode() const { return mode_; }
    [[nodiscard]] const documents::SectionFields& sectionFields() const { return *s_; }
    [[nodiscard]] documents::Ledger& ledger() { return ledger_; }
    [[nodiscard]] const documents::Ledger& ledger() const { return ledger_; }
    [[nodiscard]] DetailGrid& sections() const { return *sections_; }
    [[nodiscard]] DetailGrid& lines() const { return *lines_; }
    [[nodiscard]] DataForm& form() const { return *form_; }

    // A further grid over the line table, showing the lines of one section of their own (the empties of a
    // sales document): the line grid loads, stores and deletes them; they book as the other lines do.
    DetailGrid& addSectionGrid(const QString& name, const QString& section);

    // --- what the form tells the body of its header ---
    std::function<QString()> kind; // the document kind ("F", "K"); empty for documents without one
    std::function<QString()> number;
    std::function<QString()> customer; // the customer on the entry note and the bookings
    std::function<QString()> supplier; // the supplier of a purchase document's bookings
    std::function<QString()> project;
    std::function<QString()> movementType; // the stock movement of the lines ("F", "K", "L", ...)
    // A section or line was added, changed or deleted: the header's totals are no longer those stored.
    std::function<void()> linesChanged;
    // Asked once before lines with stock are deleted ("Artikels terug in voorraad brengen ?").
    std::function<bool()> askStockBack;
    // Whether the user works with sections (the sections page and the section list are shown).
    std::function<bool()> sectionsOn = [] { return true; };
    // The section of lines typed before any other is chosen, and of documents without sections.
    QString standardSection = QStringLiteral("000020");

    // The pages of the frame that show the sections and the lines (by their names in the layout).
    struct Pages {
        QString sections;
        QString lines;
    };
    // The pages' grids, when they may be chosen, and what is read again when they show (`shown` of the line
    // page: by default `showLines`).
    void framePages(PageFrame& pages, const Pages& names, std::function<void()> showLinesPage = {});

    // --- the entry of a new document: its drawn number is noted until it is saved or undone, so that a
    // workstation that dies while entering leaves nothing behind (documents/entries.h) ---
    void beginEntry(const QString& number, const QString& series);
    // The new document's number drawn by `draw` from `series`, and noted, in one transaction: a workstation that
    // dies in between leaves no number behind. It is the start of work in progress, which the save takes onto the
    // disk (data::Provisional).
    QString drawEntry(const std::function<QString()>& draw, const QString& series);
    void endEntry();
    // While a new document is entered, a scope in which what it writes is work in progress (data::Provisional).
    [[nodiscard]] data::Provisional provisional() const;
    [[nodiscard]] documents::Entry& entry() { return entry_; }

    // The document's key on its line and section rows: the kind (when the table has one) and the number.
    [[nodiscard]] std::vector<Value> key() const;

    // --- sections ---
    // The section whose lines the line grid shows.
    [[nodiscard]] const QString& currentSection() const { return section_.isEmpty() ? standardSection : section_; }
    void setCurrentSection(const QString& code);
    // The document's sections (code, title), in code order, as stored.
    [[nodiscard]] std::vector<std::pair<QString, QString>> storedSections() const;
    // Inserts the given sections (code, title) into the new document, in one transaction.
    void createSections(const std::vector<std::pair<QString, QString>>& sections);
    // After the document was read: the current section stays when the document has it (and sections are
    // in use), else the first section becomes current.
    void keepCurrentSection();
    // The section drop-down of the line page (first 30 characters of the titles); `chosen` runs when the
    // user chooses another section.
    [[nodiscard]] ui::ControlSpec sectionChoice(const ui::FieldRef& field, std::function<void()> chosen);
    void refreshSectionList();

    // --- lines and their bookings ---
    // The rows of the document's lines as stored (what the grids hold of their lines written first).
    [[nodiscard]] std::vector<data::Record> storedLines() const;
    // Takes the stored lines of the document as booked (after loading another document, or after another
    // screen wrote lines into it); lines already known keep what was booked for them.
    void adoptStoredLines(bool forget);
    // Writes what the grids hold of their lines when that books, and books the difference between the line
    // as stored now and what was booked for it, in one transaction.
    void reconcile(const data::Record& line);
    // Writes the changes the grids hold of their current lines, with their bookings.
    void flushLines();
    // The quantity a line books: its pieces for a weight line counted in pieces, else its quantity.
    [[nodiscard]] Decimal bookedQuantity(const data::Record& line) const;
    // A document that books on an event (a receipt): its goods arrived. What each stored line says and it
    // has not yet booked is booked now, with its booked quantity, in one transaction; the grids read again.
    void arrived();
    // Deletes every section and line of the document, reversing stock and empties unless told not to;
    // the lines that `keepStock` names keep their stock (goods another document booked).
    void deleteDocument(bool reverse, std::function<bool(const data::Record& line)> keepStock = {});
    // Removes the stored lines that hold nothing at all (`isBlank`): a line added and left blank is not part
    // of the document. Gives the stored lines that stay, so that a save reads them once.
    std::vector<data::Record> dropBlankLines();
    // Whether a stored line holds nothing: no article, text, quantity or price; a kind adds its own fields.
    std::function<bool(const data::Record& line)> isBlank;
    // Reads every grid again from the stored tables.
    void reread();
    // Another routine of this program writes lines straight into the stored document `number` of the line
    // table `lineTable` (a component list copied into an order): every open body that shows the document
    // writes what its grids hold first and reads its lines again after `write`, so that a line it adds next
    // takes a code after those written.
    static void writeFromElsewhere(const data::TableDef& lineTable, const QString& number,
                                   const std::function<void()>& write);
    // Showing the line page: the sections and the lines are read again (another screen may have written
    // into the document) and the current section is kept.
    void showLines();

    // The current line of the line grid, and setting one of its fields.
    [[nodiscard]] const data::Record& line() const;
    template <class T> void setLine(const data::Field<T>& field, const Value& v) { setIn(*lines_, field.index, v); }
    // The control bound to a field, if the form has one.
    [[nodiscard]] ui::Control* control(const data::FieldDef& field) const;

    // The typing of the current line is one turn of work: its article, its customer's price and its code
    // tables are read once (see data::Turn). A turn starts when a line's article is chosen and ends when
    // the line is left or the grids are written.
    void beginLineTurn();
    void endLineTurn();

protected:
    void setIn(DetailGrid& grid, int field, const Value& v);
    void changed();
    // The line grids: the main one and those `addSectionGrid` added.
    [[nodiscard]] const std::vector<DetailGrid*>& lineGrids() const { return lineGrids_; }
    documents::Ledger::Reversal reversal_;

private:
    void bookAtStore(LineController& c);
    [[nodiscard]] std::vector<data::WorkArea::RowLock> lockForStore(bool workingSave) const;
    void linkToDocument(LineController& c, const data::TextField& code, const data::TextField& kind,
                        const data::TextField& number);
    void setupSections();
    void setupLines();
    void bookWrites(LineController& c);

    std::optional<data::Turn> lineTurn_;
    qint64 lineTurnRecno_ = 0;
    // The stored lines the last blank-line drop read, for a read of them later in the same turn while this
    // program wrote no line since (the saved document shown again after its save).
    struct LinesRead {
        quint64 turn = 0;
        quint64 writes = 0;
        QString kind, number;
        std::vector<data::Record> lines;
    };
    std::optional<LinesRead> linesRead_;
    // Reads the stored lines of the document shown (made at the first read).
    mutable std::unique_ptr<documents::StoredLines> linesQuery_;
    DataForm* form_;
    LineMode mode_;
    std::optional<documents::SectionFields> s_;
    documents::LineFields f_;
    documents::Ledger ledger_;
    documents::Entry entry_;
    DetailGrid* sections_ = nullptr;
    DetailGrid* lines_ = nullptr;
    std::vector<DetailGrid*> lineGrids_;
    QString section_;
    ui::ComboBox* sectionList_ = nullptr;
    QString sectionChoice_;
};

// --- the page frame of a document form ---
// Shows a page by its name.
void showPage(PageFrame& pages, const QString& name);
// The first control of the page shown that takes input gets the focus.
void focusPage(ui::FormWindow& form, PageFrame& pages);
// Ctrl+Tab and Ctrl+Shift+Tab: the next and the previous page that is enabled. True when the key was one.
bool cyclePages(DataForm& form, PageFrame& pages, int key, Qt::KeyboardModifiers mods);
// The rows of a code table for a header or line list, sorted by the text shown (upper-cased when asked).
[[nodiscard]] ui::RowSource sortedList(ui::FieldRef shown, ui::FieldRef bound, bool upper = false);
// The title above the pages ("Factuur", "Levering"), named "titel".
[[nodiscard]] ui::layout::Node documentTitle(const QString& title);

} // namespace orv::framework
