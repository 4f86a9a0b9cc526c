/*
 * Writes a document as a single HTML file with its pictures embedded, and chooses the output class
 * for a file type. Each page becomes a block of fixed size in millimetres: lines, boxes and bars
 * are drawn in one SVG, and texts and pictures are placed over it as positioned elements. The
 * whole text is built in memory first and goes to the file in one write at the end.
 */
#include "platform/report/output.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace orv::report {

namespace {

// QString::number writes a decimal point whatever the locale, which CSS and SVG require.
QString mm(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

// For SVG coordinates, which carry no unit: the viewBox of the page makes one unit a millimetre.
QString num(double v)
{
    return QString::number(v, 'f', 3);
}

QString fontCss(const Style& s)
{
    QString css
        = QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;").arg(s.family.toHtmlEscaped()).arg(s.points);
    if (s.bold)
        css += QStringLiteral("font-weight:bold;");
    if (s.italic)
        css += QStringLiteral("font-style:italic;");
    if (s.underline)
        css += QStringLiteral("text-decoration:underline;");
    // Black and left alignment are what a browser uses unasked, so only other values are written.
    if (s.colour != Qt::black)
        css += QStringLiteral("color:%1;").arg(s.colour.name());
    if (s.align == Align::Right)
        css += QStringLiteral("text-align:right;");
    else if (s.align == Align::Center)
        css += QStringLiteral("text-align:center;");
    return css;
}

} // namespace

bool HtmlOutput::write(const Document& document)
{
    // Writes to a temporary file that replaces the target at commit, so a failure leaves an
    // existing file as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 kan niet geschreven worden").arg(QDir::toNativeSeparators(path_)));
    QString html;
    QTextStream out(&html);
    // The style sheet keeps spaces in texts as they are (white-space:pre) and lets a text wider
    // than its box run on. In print, the grey surround and shadow go and each page block ends its
    // sheet.
    out << "<!DOCTYPE html>\n<html lang=\"nl\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << document.title.toHtmlEscaped() << "</title>\n<style>\n"
        << "body{background:#8a8f96;margin:0;padding:8mm 0}\n"
        << ".page{position:relative;background:#fff;margin:0 auto 8mm;overflow:hidden;"
           "box-shadow:0 1mm 3mm rgba(0,0,0,.35)}\n"
        << ".page svg{position:absolute;left:0;top:0}\n"
        << ".page .t{position:absolute;white-space:pre;overflow:visible}\n"
        << ".page img{position:absolute}\n"
        << "@media print{body{background:none;padding:0}.page{margin:0;box-shadow:none;break-after:page}}\n"
        << "</style>\n</head>\n<body>\n";
    for (const auto& page : document.pages) {
        out << "<div class=\"page\" style=\"width:" << mm(page.width) << ";height:" << mm(page.height) << "\">\n";
        // The viewBox repeats the page size without its unit: a page of 210 by 297 mm gets "0 0
        // 210.000 297.000", so item positions can be written unchanged.
        out << "<svg width=\"" << mm(page.width) << "\" height=\"" << mm(page.height) << "\" viewBox=\"0 0 "
            << num(page.width) << ' ' << num(page.height) << "\">\n";
        // The items are walked twice, because texts and pictures are HTML elements and cannot
        // stand among the SVG shapes. As a result they lie over all shapes of the page, whatever
        // their order in `items`.
        for (const auto& item : page.items) {
            if (const auto* l = std::get_if<LineItem>(&item)) {
                out << "<line x1=\"" << num(l->from.x()) << "\" y1=\"" << num(l->from.y()) << "\" x2=\""
                    << num(l->to.x()) << "\" y2=\"" << num(l->to.y()) << "\" stroke=\"" << l->colour.name()
                    << "\" stroke-width=\"" << num(l->pen) << "\"/>\n";
            } else if (const auto* b = std::get_if<BoxItem>(&item)) {
                // An invalid fill colour leaves the box open, and a pen of 0 draws no frame.
                out << "<rect x=\"" << num(b->box.x()) << "\" y=\"" << num(b->box.y()) << "\" width=\""
                    << num(b->box.width()) << "\" height=\"" << num(b->box.height()) << "\" rx=\"" << num(b->radius)
                    << "\" fill=\"" << (b->fill.isValid() ? b->fill.name() : QStringLiteral("none")) << "\" stroke=\""
                    << (b->pen > 0 ? b->colour.name() : QStringLiteral("none")) << "\" stroke-width=\"" << num(b->pen)
                    << "\"/>\n";
            } else if (const auto* bars = std::get_if<BarsItem>(&item)) {
                // crispEdges asks the browser for sharp bar edges rather than smoothed ones. The
                // bars inherit their black from the group.
                out << "<g fill=\"#000\" shape-rendering=\"crispEdges\">";
                for (const auto& r : bars->bars)
                    out << "<rect x=\"" << num(r.x()) << "\" y=\"" << num(r.y()) << "\" width=\"" << num(r.width())
                        << "\" height=\"" << num(r.height()) << "\"/>";
                out << "</g>\n";
            }
        }
        out << "</svg>\n";
        for (const auto& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item)) {
                if (t->text.isEmpty())
                    continue;
                // A line height equal to the box height centres a single line vertically in its
                // box.
                out << "<div class=\"t\" style=\"left:" << mm(t->box.x()) << ";top:" << mm(t->box.y())
                    << ";width:" << mm(t->box.width()) << ";line-height:" << mm(t->box.height()) << ';'
                    << fontCss(t->style) << "\">" << t->text.toHtmlEscaped() << "</div>\n";
            } else if (const auto* p = std::get_if<PictureItem>(&item)) {
                if (!p->bytes)
                    continue;
                // Pictures not marked as SVG are told apart by the first bytes of the PNG
                // signature; anything else is labelled JPEG.
                const QString mime = p->svg           ? QStringLiteral("image/svg+xml")
                    : p->bytes->startsWith("\x89PNG") ? QStringLiteral("image/png")
                                                      : QStringLiteral("image/jpeg");
                out << "<img alt=\"\" style=\"left:" << mm(p->box.x()) << ";top:" << mm(p->box.y())
                    << ";width:" << mm(p->box.width()) << ";height:" << mm(p->box.height()) << "\" src=\"data:" << mime
                    << ";base64," << QString::fromLatin1(p->bytes->toBase64()) << "\">\n";
            }
        }
        out << "</div>\n";
    }
    out << "</body>\n</html>\n";
    out.flush();
    // The result of the write needs no check of its own: commit answers false after a failed write
    // as well.
    file.write(html.toUtf8());
    if (!file.commit())
        return fail(QStringLiteral("%1 kan niet geschreven worden").arg(QDir::toNativeSeparators(path_)));
    return true;
}

// The type is compared without regard to case or surrounding spaces. An unknown type gives null,
// which the caller has to check for. DOC and FDOC both give the RTF output, in its two forms.
std::unique_ptr<Output> fileOutput(const QString& type, const QString& path)
{
    const QString t = type.trimmed().toUpper();
    if (t == u"PDF")
        return std::make_unique<PdfOutput>(path);
    if (t == u"DOC")
        return std::make_unique<RtfOutput>(path, RtfOutput::Form::Pages);
    if (t == u"FDOC")
        return std::make_unique<RtfOutput>(path, RtfOutput::Form::Flowing);
    if (t == u"XLS")
        return std::make_unique<XlsxOutput>(path);
    if (t == u"HTML")
        return std::make_unique<HtmlOutput>(path);
    return nullptr;
}

} // namespace orv::report
