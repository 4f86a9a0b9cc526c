// The outputs that paint pages: PDF file and printer.
#include "platform/base/error.h"
#include "platform/report/output.h"
#include "platform/report/paint.h"
#include "platform/report/pdf_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace orv::report {

namespace {

QPageLayout pageLayout(const Page& page)
{
    // Pages hold their size as printed; the paper is given portrait and turned.
    const double w = page.landscape ? page.height : page.width;
    const double h = page.landscape ? page.width : page.height;
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter, {}, QPageSize::FuzzyMatch),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QPrinter::PaperSource paperSource(int tray)
{
    switch (tray) {
    case 2:
        return QPrinter::Lower;
    case 3:
        return QPrinter::Middle;
    case 4:
        return QPrinter::Manual;
    case 5:
        return QPrinter::Envelope;
    case 6:
        return QPrinter::EnvelopeManual;
    case 7:
        return QPrinter::Auto;
    case 8:
        return QPrinter::Tractor;
    case 9:
        return QPrinter::SmallFormat;
    case 10:
        return QPrinter::LargeFormat;
    case 11:
        return QPrinter::LargeCapacity;
    case 14:
        return QPrinter::Cassette;
    default:
        return QPrinter::Upper;
    }
}

bool writableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.absoluteDir().exists() && (!info.exists() || info.isWritable());
}

// Paints pages one after the other on a paged device, each on paper of its own size.
class PagePainter {
public:
    // False when the device cannot be opened.
    bool begin(QPagedPaintDevice& device, const Page& first)
    {
        device_ = &device;
        device.setPageLayout(pageLayout(first));
        if (!painter_.begin(&device))
            return false;
        dotsPerMm_ = device.logicalDpiX() / 25.4;
        return true;
    }
    void paint(const Page& page)
    {
        if (painted_) {
            device_->setPageLayout(pageLayout(page));
            device_->newPage();
        }
        painted_ = true;
        paintPage(painter_, page, dotsPerMm_);
    }
    bool end() { return painter_.end(); }

private:
    QPagedPaintDevice* device_ = nullptr;
    QPainter painter_;
    double dotsPerMm_ = 0;
    bool painted_ = false;
};

} // namespace

bool paintDocument(QPagedPaintDevice& device, const Document& document, int copies)
{
    PagePainter painter;
    if (document.pages.empty() || !painter.begin(device, document.pages.front()))
        return false;
    for (int copy = 0; copy < std::max(1, copies); ++copy)
        for (const auto& page : document.pages)
            painter.paint(page);
    return painter.end();
}

namespace {

// Whether the file's own writer embeds the fonts of all these styles.
template <typename Styles> bool embedsAll(const Styles& styles)
{
    return std::all_of(styles.begin(), styles.end(), [](const Style* s) { return PdfWriter::embeds(*s); });
}

std::vector<const Style*> textStyles(const Page& page, std::vector<const Style*> styles = {})
{
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item))
            if (std::none_of(styles.begin(), styles.end(), [&](const Style* s) {
                    return s->family == t->style.family && s->bold == t->style.bold && s->italic == t->style.italic;
                }))
                styles.push_back(&t->style);
    return styles;
}

} // namespace

// A file is written by PdfWriter, which embeds subsets of TrueType fonts, or, where a font has no TrueType
// outlines, painted on Qt's PDF writer, which embeds any font. Which one is settled before the first page:
// from every style of the layout when a run starts, from all pages of a whole document, and from the first
// page only when pages come without a layout. A later page in a font PdfWriter cannot embed (a style set
// while the run goes) still shows its text, drawn as outlines with the words laid invisibly over them, so a
// file never changes writers halfway.
struct PdfOutput::Stream {
    std::unique_ptr<PdfWriter> own;
    std::unique_ptr<QPdfWriter> qt;
    PagePainter painter;
};

PdfOutput::PdfOutput(QString path) : path_(std::move(path)) { }

PdfOutput::~PdfOutput()
{
    drop();
}

void PdfOutput::paint(Page&& page)
{
    const auto cannotWrite = [this] {
        return Error(ErrorKind::Io,
                     QStringLiteral("%1 kan niet geschreven worden").arg(QDir::toNativeSeparators(path_)));
    };
    if (!stream_) {
        if (!writableFile(path_))
            throw cannotWrite();
        if (!embeds_)
            embeds_ = embedsAll(textStyles(page));
        stream_ = std::make_unique<Stream>();
        if (*embeds_) {
            stream_->own = std::make_unique<PdfWriter>(path_);
            if (!stream_->own->open(title_, QStringLiteral("Orvanda"))) {
                stream_.reset();
                throw cannotWrite();
            }
        } else {
            stream_->qt = std::make_unique<QPdfWriter>(path_);
            QPdfWriter& pdf = *stream_->qt;
            pdf.setResolution(1200);
            pdf.setTitle(title_);
            pdf.setCreator(QStringLiteral("Orvanda"));
            if (!stream_->painter.begin(pdf, page)) {
                stream_.reset();
                throw cannotWrite();
            }
        }
    }
    if (stream_->own)
        stream_->own->add(std::move(page));
    else
        stream_->painter.paint(page);
}

void PdfOutput::start(const Layout& layout)
{
    pages_ = 0;
    if (title_.isEmpty())
        title_ = documentTitle(layout);
    std::vector<const Style*> styles;
    for (const auto& [name, style] : layout.styles)
        styles.push_back(&style);
    for (const auto& band : layout.bands)
        for (const auto& element : band.elements)
            styles.push_back(&element.style);
    embeds_ = embedsAll(styles);
}

void PdfOutput::add(Page&& page)
{
    paint(std::move(page));
}

void PdfOutput::drop()
{
    if (!stream_)
        return;
    if (stream_->own)
        (void)stream_->own->finish();
    else
        stream_->painter.end();
    stream_.reset();
    QFile::remove(path_);
}

void PdfOutput::restart()
{
    drop();
}

bool PdfOutput::finish()
{
    if (!stream_)
        return fail(QStringLiteral("niets af te drukken"));
    if (stream_->own && pages_ > 0)
        stream_->own->fillInPages(pages_);
    pages_ = 0;
    const bool written = stream_->own ? stream_->own->finish() : stream_->painter.end();
    stream_.reset();
    if (!written) {
        QFile::remove(path_);
        return fail(QStringLiteral("%1 kan niet geschreven worden").arg(QDir::toNativeSeparators(path_)));
    }
    return true;
}

bool PdfOutput::write(const Document& document)
{
    if (document.pages.empty())
        return fail(QStringLiteral("niets af te drukken"));
    drop();
    setTitle(document.title);
    std::vector<const Style*> styles;
    for (const auto& page : document.pages)
        styles = textStyles(page, std::move(styles));
    embeds_ = embedsAll(styles);
    try {
        for (const auto& page : document.pages)
            paint(Page(page));
    } catch (const Error& e) {
        drop();
        return fail(e.message());
    }
    return finish();
}

bool PrinterOutput::write(const Document& document)
{
    if (document.pages.empty())
        return fail(QStringLiteral("niets af te drukken"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(document.title);
    printer.setCreator(QStringLiteral("Orvanda"));
    if (!options_.outputFile.isEmpty()) {
        if (!writableFile(options_.outputFile))
            return fail(
                QStringLiteral("%1 kan niet geschreven worden").arg(QDir::toNativeSeparators(options_.outputFile)));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options_.outputFile);
    } else {
        const QString name = options_.printer.isEmpty() ? document.print.printer : options_.printer;
        if (!name.isEmpty())
            printer.setPrinterName(name);
        if (!printer.isValid() || (!name.isEmpty() && printer.printerName() != name))
            return fail(QStringLiteral("Probleem bij afdrukken : printer is niet beschikbaar."));
    }
    const int tray = options_.tray >= 0 ? options_.tray : document.print.tray;
    if (tray > 0)
        printer.setPaperSource(paperSource(tray));
    const int copies = std::max(1, options_.copies > 0 ? options_.copies : document.print.copies);
    printer.setCopyCount(copies);
    // A printer that makes the copies itself gets the pages once.
    const int painted = printer.supportsMultipleCopies() && printer.copyCount() == copies ? 1 : copies;
    if (!paintDocument(printer, document, painted))
        return fail(QStringLiteral("Probleem bij afdrukken : printer is niet beschikbaar."));
    return true;
}

} // namespace orv::report
