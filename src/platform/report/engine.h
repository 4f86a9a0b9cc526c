// The band engine: lays out one run of a layout over its rows into pages. Several runs can go into
// one document; printer, preview and the file outputs then take the document.
//
//   Engine engine(&evaluator);                 // or Engine() for the SimpleEvaluator
//   Document doc;
//   engine.run(layout, data, doc);             // throws orv::Error naming layout and element
//   PdfOutput pdf(path);
//   if (!pdf.write(doc)) ... pdf.errorText()
//
// Per run the engine prints the title band on the first page, the page header and footer on every page,
// group headers and footers where a group key changes (outer groups first), the detail band per row
// and the summary band after the last row. A band that does not fit goes to the next page; a band
// taller than a page (a text that grew) flows over pages. Report variables are computed over the
// evaluated values with exact decimals, after a detail band has found its page, so that a page
// footer shows what that page and the pages before it hold. Group footers and the summary see the
// fields of the last row of their group. A layout that prints _pages is laid out twice: once to count
// the pages, without keeping them, and once to hand them on.
#pragma once

#include "platform/report/document.h"
#include "platform/report/expression.h"
#include "platform/report/layout.h"
#include "platform/report/source.h"

#include <QSet>
#include <functional>
#include <optional>

namespace orv::report {

class Output;

struct RunOptions {
    int copy = 1; // the copy being printed, _copy in expressions
    // Pages of the run that are kept; the others are laid out (they count for _pages) and dropped.
    int firstPage = 1;
    int lastPage = 9999;
    // Called after each page; answering false cancels the run (orv::Error, ErrorKind::Cancelled).
    std::function<bool(int page)> progress;
};

// Takes the pages of a run one by one, as the engine finishes them, so that a long run is never held whole.
class PageSink {
public:
    virtual ~PageSink() = default;
    // Before the pages of a run, with its layout.
    virtual void start(const Layout& layout) { (void)layout; }
    // A finished page. An output that cannot take it throws orv::Error, which ends the run.
    virtual void add(Page&& page) = 0;
    // Drops the pages added so far: the run is laid out again, because its number of pages changed what
    // the pages show (a band printed only on the last page, say).
    virtual void restart() = 0;
    // Whether the sink takes pages whose texts hold `pagesMark` for the number of pages, and puts that
    // number in once it is told it, after the last page.
    [[nodiscard]] virtual bool fillsInPages() const { return false; }
    virtual void pagesCounted(int pages) { static_cast<void>(pages); }
    // Whether the sink reads a field's value and format beside its text, as an output that rebuilds cells
    // does; one that only draws the texts is given neither.
    [[nodiscard]] virtual bool readsValues() const { return true; }
};

// Keeps the pages of runs in a document. The document takes its title and printer from the layout of its first
// run; each further run is numbered on.
class DocumentSink final : public PageSink {
public:
    explicit DocumentSink(Document& document);
    void start(const Layout& layout) override;
    void add(Page&& page) override;
    void restart() override;
    [[nodiscard]] bool fillsInPages() const override { return true; }
    void pagesCounted(int pages) override;

private:
    Document& document_;
    std::size_t kept_; // the pages of the runs before
    int run_;
};

// Counts the pages of a run without keeping them.
class PageCounter final : public PageSink {
public:
    int pages = 0;
    void add(Page&&) override { ++pages; }
    void restart() override { pages = 0; }
};

class Engine {
public:
    // Without an evaluator the engine uses a SimpleEvaluator. The evaluator outlives the engine.
    explicit Engine(Evaluator* evaluator = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Appends the pages of one run to `document`. The print cursor is left at its end.
    void run(const Layout& layout, const RunData& data, Document& document, const RunOptions& options = {});
    // Hands the pages of one run to `sink`, those outside the options' page range left out.
    void run(const Layout& layout, const RunData& data, PageSink& sink, const RunOptions& options = {});
    // The names the layout's expressions read, in small letters; none when one may read any. Throws as run
    // does for a layout that does not compile.
    [[nodiscard]] std::optional<QSet<QString>> names(const Layout& layout);

private:
    Evaluator* evaluator_;
    std::unique_ptr<Evaluator> own_;
};

// A whole print run: lays the layout out and hands the pages to the output. Answers false, with
// the reason in `error`, when the layout or an expression failed, the run was cancelled or the
// output could not be written or printed.
bool print(const Layout& layout, const RunData& data, Output& output, const RunOptions& options = {},
           Evaluator* evaluator = nullptr, QString* error = nullptr);

// The title a document takes from the layout of its first run.
QString documentTitle(const Layout& layout);

} // namespace orv::report
