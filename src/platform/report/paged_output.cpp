// The outputs that paint pages: PDF file and printer.
#include "platform/base/error.h"
#include "platform/report/output.h"
#include "platform/report/paint.h"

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

struct PdfOutput::Stream {
    explicit Stream(const QString& path) : writer(path) { }
    QPdfWriter writer;
    PagePainter painter;
};

PdfOutput::PdfOutput(QString path) : path_(std::move(path)) { }

PdfOutput::~PdfOutput()
{
    drop();
}

void PdfOutput::paint(const Page& page)
{
    const auto cannotWrite = [this] {
        return Error(ErrorKind::Io,
                     QStringLiteral("%1 kan niet geschreven worden").arg(QDir::toNativeSeparators(path_)));
    };
    if (!stream_) {
        if (!writableFile(path_))
            throw cannotWrite();
        stream_ = std::make_unique<Stream>(path_);
        QPdfWriter& pdf = stream_->writer;
        pdf.setResolution(1200);
        pdf.setTitle(title_);
        pdf.setCreator(QStringLiteral("Orvanda"));
        if (!stream_->painter.begin(pdf, page)) {
            stream_.reset();
            throw cannotWrite();
        }
    }
    stream_->painter.paint(page);
}

void PdfOutput::start(const Layout& layout)
{
    if (title_.isEmpty())
        title_ = documentTitle(layout);
}

void PdfOutput::add(Page&& page)
{
    paint(page);
}

void PdfOutput::drop()
{
    if (!stream_)
        return;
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
    const bool written = stream_->painter.end();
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
    try {
        for (const auto& page : document.pages)
            paint(page);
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
