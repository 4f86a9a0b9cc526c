// Where a document goes. Every output answers whether it succeeded; errorText() says why not.
// Printer and PDF paint the engine's pages; the spreadsheet, word-processor and HTML outputs rebuild
// cells, frames and blocks from the same pages.
#pragma once

#include "platform/report/document.h"
#include "platform/report/engine.h"

#include <QString>
#include <memory>
#include <optional>

class QPagedPaintDevice;

namespace orv::report {

class Output {
public:
    virtual ~Output() = default;
    [[nodiscard]] virtual bool write(const Document& document) = 0;
    [[nodiscard]] const QString& errorText() const { return error_; }

protected:
    bool fail(QString message)
    {
        error_ = std::move(message);
        return false;
    }

private:
    QString error_;
};

// A PDF file with the text selectable and the fonts embedded. It takes a whole document, or, as the sink of
// an engine's runs, their pages one by one, so that a long print is never held whole:
//
//   PdfOutput pdf(path);
//   engine.run(layout, data, pdf);             // paints each page as it is finished
//   if (!pdf.finish()) ... pdf.errorText()
//
// As a sink it takes the pages of one run: a run laid out again (restart) starts the file again. A file that
// is not finished (the run failed or was cancelled) is removed when the output goes.
class PdfOutput : public Output, public PageSink {
public:
    explicit PdfOutput(QString path);
    ~PdfOutput() override;
    [[nodiscard]] bool write(const Document& document) override;

    // The title is that of the first run's layout, unless one is set before.
    void setTitle(const QString& title) { title_ = title; }
    void start(const Layout& layout) override;
    // Opens the file with the first page; throws orv::Error when it cannot be written.
    void add(Page&& page) override;
    void restart() override;
    // The file's own writer draws the texts that show the number of pages once it is known.
    [[nodiscard]] bool fillsInPages() const override { return embeds_.value_or(false); }
    void pagesCounted(int pages) override { pages_ = pages; }
    [[nodiscard]] bool readsValues() const override { return false; }
    // Closes the file. False when no page came, or the file could not be written.
    [[nodiscard]] bool finish();

private:
    struct Stream;
    void paint(Page&& page);
    void drop();

    QString path_;
    QString title_;
    std::optional<bool> embeds_; // whether PdfWriter embeds every font of the run; unknown before it
    int pages_ = 0; // of the run, where its texts show that number; 0: those that came
    std::unique_ptr<Stream> stream_;
};

struct PrinterOptions {
    QString printer; // empty: the document's printer, else the system's default printer
    int tray = -1; // paper bin number (1 upper, 2 lower, 3 middle, 4 manual, ... 14 cassette); -1: document's
    int copies = 0; // 0: the document's
    QString outputFile; // prints into this PDF file instead of a printer (tests, "print to file")
};

class PrinterOutput : public Output {
public:
    explicit PrinterOutput(PrinterOptions options = {}) : options_(std::move(options)) { }
    [[nodiscard]] bool write(const Document& document) override;

private:
    PrinterOptions options_;
};

// One page after the other as absolutely placed blocks; the text stays text.
class HtmlOutput : public Output {
public:
    explicit HtmlOutput(QString path) : path_(std::move(path)) { }
    [[nodiscard]] bool write(const Document& document) override;

private:
    QString path_;
};

// A word-processor file in rich text, which every word processor opens, also named ".doc". The page
// form keeps each page and every item where the engine placed it; the flowing form gives the printed
// bands as rows of a borderless table that run on over the pages, with the page header once a run
// and no page footers.
class RtfOutput : public Output {
public:
    enum class Form { Pages, Flowing };
    RtfOutput(QString path, Form form) : path_(std::move(path)), flowing_(form == Form::Flowing) { }
    [[nodiscard]] bool write(const Document& document) override;

private:
    QString path_;
    bool flowing_;
};

// A worksheet with a row per printed band and a column per position that fields start at. Numbers
// and dates are cells of their own type, with the layout's picture as their number format. Page
// headers print once, page footers not at all.
class XlsxOutput : public Output {
public:
    explicit XlsxOutput(QString path) : path_(std::move(path)) { }
    [[nodiscard]] bool write(const Document& document) override;

private:
    QString path_;
};

// The file output for a type code: "PDF", "DOC" (word processor, pages) and "FDOC" (word processor,
// flowing), "XLS", "HTML".
// Null for an unknown code.
std::unique_ptr<Output> fileOutput(const QString& type, const QString& path);

// Paints every page on a paged device (printer or PDF writer), `copies` times; false when the
// device cannot be opened.
bool paintDocument(QPagedPaintDevice& device, const Document& document, int copies = 1);

} // namespace orv::report
