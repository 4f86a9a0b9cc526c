// The word-processor file: OpenDocument text written with libzip. Each page of the document is a page
// of the file, and every item a frame or shape anchored to its page where the engine placed it.
#include "platform/report/output.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>
#include <zip.h>

namespace orv::report {

namespace {

// Turns laid-out pages into the parts of an ODF package and zips them. OdtOutput::write drives a
// Writer in a fixed order: content() first, because it fills the style tables, page formats and
// picture list; styles() then reads the page formats, and manifest() the pictures. Within
// content(), collect() walks the pages once to number the styles and join text lines into frames,
// and body() walks them again to write the shapes under those same names. The XML parts are built
// in memory as byte arrays, and the archive takes its bytes from them when it is closed.
QString mm(double v)
{
    // Fixed notation with two decimals and a point whatever the locale, as XML lengths need:
    // 12.3456 becomes "12.35mm" and 5 becomes "5.00mm".
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

const char* nsOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const char* nsStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
const char* nsText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const char* nsDraw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
const char* nsFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
const char* nsSvg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
const char* nsXlink = "http://www.w3.org/1999/xlink";

// Call this while the root's start tag is still open: the declarations then land on the root, and
// the elements below it find their prefix by namespace URI instead of getting a generated one.
void namespaces(QXmlStreamWriter& x)
{
    x.writeNamespace(QString::fromLatin1(nsOffice), QStringLiteral("office"));
    x.writeNamespace(QString::fromLatin1(nsStyle), QStringLiteral("style"));
    x.writeNamespace(QString::fromLatin1(nsText), QStringLiteral("text"));
    x.writeNamespace(QString::fromLatin1(nsDraw), QStringLiteral("draw"));
    x.writeNamespace(QString::fromLatin1(nsFo), QStringLiteral("fo"));
    x.writeNamespace(QString::fromLatin1(nsSvg), QStringLiteral("svg"));
    x.writeNamespace(QString::fromLatin1(nsXlink), QStringLiteral("xlink"));
}

void attr(QXmlStreamWriter& x, const char* ns, const char* name, const QString& value)
{
    x.writeAttribute(QString::fromLatin1(ns), QString::fromLatin1(name), value);
}

void start(QXmlStreamWriter& x, const char* ns, const char* name)
{
    x.writeStartElement(QString::fromLatin1(ns), QString::fromLatin1(name));
}

// Text with runs of blanks kept, as the format folds them otherwise.
void writeText(QXmlStreamWriter& x, const QString& s)
{
    QString run;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A blank needs the special element when it is the first or last character or when another
        // blank follows; a single blank between words stays plain text. "a  b" gives "a", a text:s
        // with c=2, then "b", while "a b" goes out unchanged.
        if (s[i] == u' ' && (i == 0 || i + 1 == s.size() || s[i + 1] == u' ')) {
            qsizetype n = 0;
            while (i < s.size() && s[i] == u' ') {
                ++n;
                ++i;
            }
            // The inner loop stopped one past the last blank; stepping back lets the for loop's
            // own increment land on the next character, which would otherwise be dropped.
            --i;
            // The text gathered so far has to go out before the blank element, or the two would
            // change places.
            x.writeCharacters(run);
            run.clear();
            start(x, nsText, "s");
            attr(x, nsText, "c", QString::number(n));
            x.writeEndElement();
        } else {
            run += s[i];
        }
    }
    x.writeCharacters(run);
}

// Two styles with the same key share one named style, so a field that affects the written style
// must be part of it. Bold 9-point black Arial with an align value of 0 gives
// "Arial|9|100|#000000|0"; the three flags are one digit each and need no separator. The colour
// counts without its alpha, which the written style leaves out too.
QString styleKey(const Style& s)
{
    return QStringLiteral("%1|%2|%3%4%5|%6|%7")
        .arg(s.family)
        .arg(s.points)
        .arg(s.bold)
        .arg(s.italic)
        .arg(s.underline)
        .arg(s.colour.name())
        .arg(static_cast<int>(s.align));
}

// One text box on a page, made of one or more text items lying directly under each other. The item
// index ties it back to the page, so that body() can write it at the place of its first line in
// the painting order.
struct Frame {
    std::size_t item; // the page item of its first line
    int page;
    QRectF box;
    QStringList lines;
    QString style;
};

// Holds the tables that the XML parts share. It keeps a reference to the document and pointers to
// its pages, so the document must outlive it and stay unchanged. Each kind of style has a hash for
// looking up a name by key and a vector that keeps the order of first use for writing the
// definitions.
class Writer {
public:
    explicit Writer(const Document& d) : doc_(d) { }

    QByteArray content(); // first: it learns the styles
    QByteArray styles();
    QByteArray manifest();
    // Archive name and bytes of each picture, filled by body() and read afterwards by manifest()
    // and by the code that builds the archive.
    std::vector<std::pair<QString, QByteArray>> pictures;

private:
    void collect();
    void body(QXmlStreamWriter& b);
    // Gives the name for a style and registers it on first use: the first distinct style becomes
    // T1, the next T2, and a repeated one gets its earlier name back.
    QString paragraphStyle(const Style& s)
    {
        const QString key = styleKey(s);
        if (!textStyles_.contains(key)) {
            textStyles_.insert(key, QStringLiteral("T%1").arg(textStyles_.size() + 1));
            textStyleList_.emplace_back(textStyles_.value(key), s);
        }
        return textStyles_.value(key);
    }
    // Lines, boxes and bars share this table, so a line and an unfilled box with equal pen and
    // colour get the same G name. An invalid fill colour means no fill and leaves the last part of
    // the key empty: a 0.2 black pen without fill gives "0.2|#000000|".
    QString graphicStyle(double pen, const QColor& colour, const QColor& fill)
    {
        const QString key
            = QStringLiteral("%1|%2|%3").arg(pen).arg(colour.name(), fill.isValid() ? fill.name() : QString());
        if (!graphicStyles_.contains(key)) {
            graphicStyles_.insert(key, QStringLiteral("G%1").arg(graphicStyles_.size() + 1));
            graphicStyleList_.push_back({graphicStyles_.value(key), pen, colour, fill});
        }
        return graphicStyles_.value(key);
    }
    // Numbers the distinct page formats from 1. Pages of equal width, height and orientation share
    // a number, and the first of them stands for the format in the list. Three portrait sheets
    // followed by a landscape one give 1, 1, 1, 2.
    int masterFor(const Page& p)
    {
        const QString key = QStringLiteral("%1x%2%3").arg(p.width).arg(p.height).arg(p.landscape);
        if (!masters_.contains(key)) {
            masters_.insert(key, static_cast<int>(masterList_.size()) + 1);
            masterList_.push_back(&p);
        }
        return masters_.value(key);
    }
    void anchor(QXmlStreamWriter& x, int page)
    {
        attr(x, nsText, "anchor-type", QStringLiteral("page"));
        attr(x, nsText, "anchor-page-number", QString::number(page));
        // The counter runs on over the whole document, so a shape written later lies above the
        // earlier ones and the order of the calls is the stacking order.
        attr(x, nsDraw, "z-index", QString::number(z_++));
    }

    struct GraphicStyle {
        QString name;
        double pen;
        QColor colour, fill;
    };
    const Document& doc_;
    QHash<QString, QString> textStyles_;
    std::vector<std::pair<QString, Style>> textStyleList_;
    QHash<QString, QString> graphicStyles_;
    std::vector<GraphicStyle> graphicStyleList_;
    QHash<QString, int> masters_;
    std::vector<const Page*> masterList_;
    std::vector<std::vector<Frame>> frames_;
    int z_ = 0;
};

// The face is declared under the family's own name, because the text styles refer to it by that
// name. The quotes keep a family name with blanks in one piece.
void writeFontFaces(QXmlStreamWriter& x, const QStringList& families)
{
    start(x, nsOffice, "font-face-decls");
    for (const auto& f : families) {
        start(x, nsStyle, "font-face");
        attr(x, nsStyle, "name", f);
        attr(x, nsSvg, "font-family", u'\'' + f + u'\'');
        x.writeEndElement();
    }
    x.writeEndElement();
}

QStringList families(const Document& d)
{
    // The default family goes in first, even when no text uses it, as the default paragraph style
    // in styles.xml refers to it.
    QStringList list {QString::fromLatin1(defaultFontFamily)};
    for (const auto& p : d.pages) {
        for (const auto& item : p.items) {
            if (const auto* t = std::get_if<TextItem>(&item); t && !list.contains(t->style.family))
                list.append(t->style.family);
        }
    }
    return list;
}

// Has to meet every style that body() will ask for, with the same arguments: the definitions are
// written before the body, so a style first registered there would have a name but no definition.
void Writer::collect()
{
    for (const auto& page : doc_.pages) {
        masterFor(page);
        std::vector<Frame> frames;
        Origin last {};
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            const Item& item = page.items[i];
            if (const auto* t = std::get_if<TextItem>(&item)) {
                // Registered for each text item, also one that joins an earlier frame; the frame
                // keeps the style of its first line.
                const QString style = paragraphStyle(t->style);
                // Lines of one wrapped text make one frame.
                if (!frames.empty() && last.instance == t->origin.instance && last.element == t->origin.element
                    && frames.back().box.left() == t->box.left()
                    && std::abs(frames.back().box.bottom() - t->box.top()) < 0.01) {
                    // The frame grows downwards and keeps its left edge and width. Lines from 10
                    // to 14 and from 14 to 18 become one frame from 10 to 18 with two lines. The
                    // tolerance of 0.01 absorbs rounding in the summed line heights.
                    frames.back().box.setBottom(t->box.bottom());
                    frames.back().lines.append(t->text);
                } else {
                    frames.push_back({i, 0, t->box, {t->text}, style});
                }
                // Remembers the last text item only, so a line or box painted between two lines of
                // a wrapped text does not split its frame.
                last = t->origin;
            } else if (const auto* l = std::get_if<LineItem>(&item)) {
                graphicStyle(l->pen, l->colour, {});
            } else if (const auto* r = std::get_if<BoxItem>(&item)) {
                graphicStyle(r->pen, r->colour, r->fill);
            } else if (std::holds_alternative<BarsItem>(item)) {
                // Bars are filled rectangles without an outline; body() repeats exactly these
                // arguments to get the same name.
                graphicStyle(0, Qt::black, Qt::black);
            }
        }
        // One entry per page, also for a page without text, since body() looks the frames up by
        // page index.
        frames_.push_back(std::move(frames));
    }
}

// Writes all shapes first and the paragraphs that make the pages last. The shapes name their page
// by number, so those paragraphs must come out one per page and in document order.
void Writer::body(QXmlStreamWriter& b)
{
    int pictureCount = 0;
    for (std::size_t pi = 0; pi < doc_.pages.size(); ++pi) {
        const Page& page = doc_.pages[pi];
        const int number = static_cast<int>(pi) + 1;
        std::size_t nextFrame = 0;
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            const Item& item = page.items[i];
            if (std::holds_alternative<TextItem>(item)) {
                // Painted in page order, so that a filled box stays under the text on it.
                if (nextFrame == frames_[pi].size() || frames_[pi][nextFrame].item != i)
                    continue;
                // Frames were collected in item order, so a single index keeps pace with the
                // items. If items 0, 1 and 4 are texts and 1 continued 0, the frames start at 0
                // and 4, and item 1 is passed over because its text is already in the first frame.
                const Frame& f = frames_[pi][nextFrame++];
                start(b, nsDraw, "frame");
                attr(b, nsDraw, "style-name", QStringLiteral("fr"));
                anchor(b, number);
                attr(b, nsSvg, "x", mm(f.box.x()));
                attr(b, nsSvg, "y", mm(f.box.y()));
                attr(b, nsSvg, "width", mm(f.box.width()));
                attr(b, nsSvg, "height", mm(f.box.height()));
                start(b, nsDraw, "text-box");
                start(b, nsText, "p");
                attr(b, nsText, "style-name", f.style);
                for (qsizetype n = 0; n < f.lines.size(); ++n) {
                    if (n > 0) {
                        // Lines break where the engine broke them; each line goes through
                        // writeText by itself, so blanks at its start and end are kept as well.
                        start(b, nsText, "line-break");
                        b.writeEndElement();
                    }
                    writeText(b, f.lines[n]);
                }
                b.writeEndElement();
                b.writeEndElement();
                b.writeEndElement();
            } else if (const auto* l = std::get_if<LineItem>(&item)) {
                start(b, nsDraw, "line");
                attr(b, nsDraw, "style-name", graphicStyle(l->pen, l->colour, {}));
                anchor(b, number);
                attr(b, nsSvg, "x1", mm(l->from.x()));
                attr(b, nsSvg, "y1", mm(l->from.y()));
                attr(b, nsSvg, "x2", mm(l->to.x()));
                attr(b, nsSvg, "y2", mm(l->to.y()));
                b.writeEndElement();
            } else if (const auto* r = std::get_if<BoxItem>(&item)) {
                start(b, nsDraw, "rect");
                attr(b, nsDraw, "style-name", graphicStyle(r->pen, r->colour, r->fill));
                anchor(b, number);
                attr(b, nsSvg, "x", mm(r->box.x()));
                attr(b, nsSvg, "y", mm(r->box.y()));
                attr(b, nsSvg, "width", mm(r->box.width()));
                attr(b, nsSvg, "height", mm(r->box.height()));
                if (r->radius > 0)
                    attr(b, nsDraw, "corner-radius", mm(r->radius));
                b.writeEndElement();
            } else if (const auto* bars = std::get_if<BarsItem>(&item)) {
                const QString style = graphicStyle(0, Qt::black, Qt::black);
                // Each bar becomes a rectangle of its own with its own stacking number, all in the
                // one style fetched before the loop.
                for (const auto& bar : bars->bars) {
                    start(b, nsDraw, "rect");
                    attr(b, nsDraw, "style-name", style);
                    anchor(b, number);
                    attr(b, nsSvg, "x", mm(bar.x()));
                    attr(b, nsSvg, "y", mm(bar.y()));
                    attr(b, nsSvg, "width", mm(bar.width()));
                    attr(b, nsSvg, "height", mm(bar.height()));
                    b.writeEndElement();
                }
            } else if (const auto* p = std::get_if<PictureItem>(&item)) {
                // A picture without bytes is left out altogether and uses up no picture number.
                if (!p->bytes)
                    continue;
                // The SVG flag decides first, then the PNG signature; other data is named as JPEG.
                // The choice matters beyond the name, because manifest() derives the media type
                // from this extension.
                const QString ext = p->svg            ? QStringLiteral("svg")
                    : p->bytes->startsWith("\x89PNG") ? QStringLiteral("png")
                                                      : QStringLiteral("jpg");
                // Numbered over the whole document, so names cannot collide. A logo that appears
                // on three pages is stored three times, as p1, p2 and p3.
                const QString name = QStringLiteral("Pictures/p%1.%2").arg(++pictureCount).arg(ext);
                pictures.emplace_back(name, *p->bytes);
                start(b, nsDraw, "frame");
                attr(b, nsDraw, "style-name", QStringLiteral("fr"));
                anchor(b, number);
                attr(b, nsSvg, "x", mm(p->box.x()));
                attr(b, nsSvg, "y", mm(p->box.y()));
                attr(b, nsSvg, "width", mm(p->box.width()));
                attr(b, nsSvg, "height", mm(p->box.height()));
                start(b, nsDraw, "image");
                attr(b, nsXlink, "href", name);
                attr(b, nsXlink, "type", QStringLiteral("simple"));
                attr(b, nsXlink, "show", QStringLiteral("embed"));
                attr(b, nsXlink, "actuate", QStringLiteral("onLoad"));
                b.writeEndElement();
                b.writeEndElement();
            }
        }
    }
    // One empty paragraph per page; its page style starts a new page.
    for (const auto& page : doc_.pages) {
        start(b, nsText, "p");
        attr(b, nsText, "style-name", QStringLiteral("PG%1").arg(masterFor(page)));
        b.writeEndElement();
    }
}

QByteArray Writer::content()
{
    // The format wants the automatic styles ahead of the body, so the pages are walked once
    // beforehand to know the styles.
    collect();
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    start(x, nsOffice, "document-content");
    namespaces(x);
    attr(x, nsOffice, "version", QStringLiteral("1.2"));
    writeFontFaces(x, families(doc_));
    start(x, nsOffice, "automatic-styles");
    start(x, nsStyle, "style");
    // Shared by text frames and pictures: no outline, fill, border or padding, so that the content
    // begins exactly at the box edge.
    attr(x, nsStyle, "name", QStringLiteral("fr"));
    attr(x, nsStyle, "family", QStringLiteral("graphic"));
    start(x, nsStyle, "graphic-properties");
    attr(x, nsDraw, "stroke", QStringLiteral("none"));
    attr(x, nsDraw, "fill", QStringLiteral("none"));
    attr(x, nsFo, "padding", QStringLiteral("0mm"));
    attr(x, nsFo, "border", QStringLiteral("none"));
    attr(x, nsStyle, "wrap", QStringLiteral("run-through"));
    attr(x, nsStyle, "run-through", QStringLiteral("foreground"));
    // Positions count from the top and left of the sheet, which makes the engine's page
    // coordinates usable as they are.
    attr(x, nsStyle, "vertical-pos", QStringLiteral("from-top"));
    attr(x, nsStyle, "vertical-rel", QStringLiteral("page"));
    attr(x, nsStyle, "horizontal-pos", QStringLiteral("from-left"));
    attr(x, nsStyle, "horizontal-rel", QStringLiteral("page"));
    x.writeEndElement();
    x.writeEndElement();
    for (const auto& [name, s] : textStyleList_) {
        start(x, nsStyle, "style");
        attr(x, nsStyle, "name", name);
        attr(x, nsStyle, "family", QStringLiteral("paragraph"));
        start(x, nsStyle, "paragraph-properties");
        // Alignments other than right and center are written as start.
        attr(x, nsFo, "text-align",
             s.align == Align::Right        ? QStringLiteral("end")
                 : s.align == Align::Center ? QStringLiteral("center")
                                            : QStringLiteral("start"));
        attr(x, nsFo, "margin", QStringLiteral("0mm"));
        x.writeEndElement();
        start(x, nsStyle, "text-properties");
        attr(x, nsStyle, "font-name", s.family);
        attr(x, nsFo, "font-size", QStringLiteral("%1pt").arg(s.points));
        attr(x, nsFo, "color", s.colour.name());
        if (s.bold)
            attr(x, nsFo, "font-weight", QStringLiteral("bold"));
        if (s.italic)
            attr(x, nsFo, "font-style", QStringLiteral("italic"));
        if (s.underline) {
            attr(x, nsStyle, "text-underline-style", QStringLiteral("solid"));
            attr(x, nsStyle, "text-underline-width", QStringLiteral("auto"));
            attr(x, nsStyle, "text-underline-color", QStringLiteral("font-color"));
        }
        x.writeEndElement();
        x.writeEndElement();
    }
    for (const auto& g : graphicStyleList_) {
        start(x, nsStyle, "style");
        attr(x, nsStyle, "name", g.name);
        attr(x, nsStyle, "family", QStringLiteral("graphic"));
        start(x, nsStyle, "graphic-properties");
        // A pen of 0 means no outline, and then width and colour are left out. This is the case
        // for bars.
        attr(x, nsDraw, "stroke", g.pen > 0 ? QStringLiteral("solid") : QStringLiteral("none"));
        if (g.pen > 0) {
            attr(x, nsSvg, "stroke-width", mm(g.pen));
            attr(x, nsSvg, "stroke-color", g.colour.name());
        }
        attr(x, nsDraw, "fill", g.fill.isValid() ? QStringLiteral("solid") : QStringLiteral("none"));
        if (g.fill.isValid())
            attr(x, nsDraw, "fill-color", g.fill.name());
        attr(x, nsStyle, "wrap", QStringLiteral("run-through"));
        attr(x, nsStyle, "run-through", QStringLiteral("foreground"));
        attr(x, nsStyle, "vertical-pos", QStringLiteral("from-top"));
        attr(x, nsStyle, "vertical-rel", QStringLiteral("page"));
        attr(x, nsStyle, "horizontal-pos", QStringLiteral("from-left"));
        attr(x, nsStyle, "horizontal-rel", QStringLiteral("page"));
        x.writeEndElement();
        x.writeEndElement();
    }
    // A PG style does nothing but name its master page: PG2 leads to M2 here, and styles.xml leads
    // from M2 to the layout PL2. The numbers are those of masterFor().
    for (std::size_t m = 1; m <= masterList_.size(); ++m) {
        start(x, nsStyle, "style");
        attr(x, nsStyle, "name", QStringLiteral("PG%1").arg(m));
        attr(x, nsStyle, "family", QStringLiteral("paragraph"));
        attr(x, nsStyle, "master-page-name", QStringLiteral("M%1").arg(m));
        x.writeEndElement();
    }
    x.writeEndElement(); // automatic-styles
    start(x, nsOffice, "body");
    start(x, nsOffice, "text");
    body(x);
    // Also closes the elements still open: the text, the body and the root.
    x.writeEndDocument();
    return out;
}

// Depends on the page formats found by content(); called before it, it would write no page layouts
// or master pages. The number that ties PG, M and PL together is the position in the list plus
// one.
QByteArray Writer::styles()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    start(x, nsOffice, "document-styles");
    namespaces(x);
    attr(x, nsOffice, "version", QStringLiteral("1.2"));
    writeFontFaces(x, families(doc_));
    start(x, nsOffice, "styles");
    start(x, nsStyle, "default-style");
    attr(x, nsStyle, "family", QStringLiteral("paragraph"));
    start(x, nsStyle, "text-properties");
    // Applies where a paragraph style sets no font of its own, as with the empty paragraphs that
    // start the pages.
    attr(x, nsStyle, "font-name", QString::fromLatin1(defaultFontFamily));
    attr(x, nsFo, "font-size", QStringLiteral("9pt"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    start(x, nsOffice, "automatic-styles");
    for (std::size_t m = 0; m < masterList_.size(); ++m) {
        const Page& p = *masterList_[m];
        start(x, nsStyle, "page-layout");
        attr(x, nsStyle, "name", QStringLiteral("PL%1").arg(m + 1));
        start(x, nsStyle, "page-layout-properties");
        attr(x, nsFo, "page-width", mm(p.width));
        attr(x, nsFo, "page-height", mm(p.height));
        attr(x, nsStyle, "print-orientation", p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        // With zero margins the text area is the whole sheet, so the engine's own margins are the
        // only ones.
        attr(x, nsFo, "margin-top", QStringLiteral("0mm"));
        attr(x, nsFo, "margin-bottom", QStringLiteral("0mm"));
        attr(x, nsFo, "margin-left", QStringLiteral("0mm"));
        attr(x, nsFo, "margin-right", QStringLiteral("0mm"));
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
    start(x, nsOffice, "master-styles");
    for (std::size_t m = 0; m < masterList_.size(); ++m) {
        start(x, nsStyle, "master-page");
        attr(x, nsStyle, "name", QStringLiteral("M%1").arg(m + 1));
        attr(x, nsStyle, "page-layout-name", QStringLiteral("PL%1").arg(m + 1));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// Lists the package, its two XML parts and the pictures. The pictures are known once content() has
// run, so an earlier call would leave them out.
QByteArray Writer::manifest()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    const QString ns = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
    x.writeStartDocument();
    // Declared before the root is opened, the prefix goes onto the root's start tag and is used
    // for the root itself.
    x.writeNamespace(ns, QStringLiteral("manifest"));
    x.writeStartElement(ns, QStringLiteral("manifest"));
    x.writeAttribute(ns, QStringLiteral("version"), QStringLiteral("1.2"));
    const auto entry = [&](const QString& path, const QString& type) {
        x.writeStartElement(ns, QStringLiteral("file-entry"));
        x.writeAttribute(ns, QStringLiteral("full-path"), path);
        // The path "/" stands for the package as a whole, and that entry alone carries the format
        // version.
        if (path == u"/")
            x.writeAttribute(ns, QStringLiteral("version"), QStringLiteral("1.2"));
        x.writeAttribute(ns, QStringLiteral("media-type"), type);
        x.writeEndElement();
    };
    entry(QStringLiteral("/"), QStringLiteral("application/vnd.oasis.opendocument.text"));
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
    for (const auto& [name, bytes] : pictures) {
        entry(name,
              name.endsWith(u"svg")       ? QStringLiteral("image/svg+xml")
                  : name.endsWith(u"png") ? QStringLiteral("image/png")
                                          : QStringLiteral("image/jpeg"));
    }
    x.writeEndDocument();
    return out;
}

} // namespace

bool OdtOutput::write(const Document& document)
{
    // A document without pages is refused before the target file is touched.
    if (document.pages.empty())
        return fail(QStringLiteral("niets af te drukken"));
    Writer writer(document);
    std::vector<std::pair<QString, QByteArray>> files;
    // The package format wants this entry first and uncompressed, so that programs can tell the
    // file type from its leading bytes. Its text must equal the media type of "/" in the manifest.
    files.emplace_back(QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text"));
    files.emplace_back(QStringLiteral("content.xml"), writer.content());
    files.emplace_back(QStringLiteral("styles.xml"), writer.styles());
    for (const auto& p : writer.pictures)
        files.push_back(p);
    files.emplace_back(QStringLiteral("META-INF/manifest.xml"), writer.manifest());

    const QString failed = QStringLiteral("%1 kan niet geschreven worden").arg(QDir::toNativeSeparators(path_));
    int error = 0;
    // An existing file is treated as empty. libzip writes the archive in zip_close, so discarding
    // it before then leaves the file on disk as it was.
    zip_t* zip = zip_open(QFile::encodeName(path_).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return fail(failed);
    for (const auto& [name, bytes] : files) {
        // The last argument 0 leaves the bytes with the caller: libzip does not copy them and
        // reads them in zip_close. The list of files must therefore stay alive and unchanged until
        // after that call.
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t index
            = source ? zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            // A successful add hands the source over to the archive; after a failed one it still
            // belongs to the caller and has to be freed here.
            if (source)
                zip_source_free(source);
            zip_discard(zip);
            return fail(failed);
        }
        if (name == u"mimetype")
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The real writing happens here, so a full disk or a read-only folder shows up at this point.
    // A failed close leaves the archive open, and discarding it releases the memory.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return fail(failed);
    }
    return true;
}

} // namespace orv::report
