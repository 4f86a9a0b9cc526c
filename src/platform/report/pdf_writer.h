// Writes engine pages straight into a PDF file, one page as it comes, without a painter: text in embedded
// subsets of the TrueType fonts (selectable, with its Unicode text), lines, boxes and bars as vectors,
// pictures stored once a file however many pages show them.
#pragma once

#include "platform/report/document.h"

#include <QString>
#include <memory>

namespace orv::report {

class PdfWriter {
public:
    explicit PdfWriter(const QString& path);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Whether the font of a style can be embedded (TrueType outlines). Text in another font is still drawn,
    // but as outlines that are not text any more.
    [[nodiscard]] static bool embeds(const Style& style);

    // Opens the file; false when it cannot be written.
    [[nodiscard]] bool open(const QString& title, const QString& creator);
    // Writes the page on a thread of its own; the page is kept until it is written.
    void add(const Page& page);
    void add(Page&& page);
    // The number that the texts waiting for the number of pages show; by default the number of pages given.
    void fillInPages(int pages) { pages_ = pages; }
    // Waits for the pages given, then writes the fonts, the page tree and the cross-reference table, and closes the
    // file. False when a write failed.
    [[nodiscard]] bool finish();

private:
    struct Impl;
    struct Queue;
    std::unique_ptr<Impl> d_;
    std::unique_ptr<Queue> queue_; // made with the first page
    int pages_ = 0;
};

} // namespace orv::report
