// The word-processor files, in rich text: every word processor opens them, also under the name ".doc".
// The page form keeps every item where the engine placed it: texts in text boxes, lines and boxes as
// shapes, pictures and barcodes as pictures, one section a page. The flowing form gives each printed
// band its rows of a borderless table, so that the text runs on over the pages as it is edited; page
// headers come once per run, page footers not at all, like the spreadsheet.
#include "platform/report/output.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <algorithm>
#include <map>

namespace orv::report {

namespace {

// Twips are 1/1440 inch, the unit of most measures in rich text: 10 mm gives 567. Rounded rather
// than cut off, so that neighbouring edges computed from the same value meet.
int twips(double mm)
{
    return static_cast<int>(std::lround(mm * 1440.0 / 25.4));
}

// Drawing units for the line widths of shapes, 36000 to the millimetre: a pen of 0.25 mm gives
// 9000.
int emu(double mm)
{
    return static_cast<int>(std::lround(mm * 36000.0));
}

// Text in rich text: the three special characters escaped, all else beyond ASCII as Unicode with a
// question mark for readers that do not know it.
QByteArray escaped(const QString& s)
{
    QByteArray out;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\t') {
            // The space ends the control word and is swallowed by the reader, so it does not show
            // in the text.
            out += "\\tab ";
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u < 0x20) {
            // Other control characters, the carriage return among them, are dropped.
            continue;
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<int>(static_cast<int16_t>(u))) + '?';
        }
    }
    return out;
}

// A picture in the form both readers know: PNG or JPEG as it came, anything else drawn into a PNG.
struct Picture {
    QByteArray bytes;
    bool jpeg = false;
    QSize pixels;
};

constexpr double pictureDotsPerMm = 12; // about 300 dots an inch: bars stay readable by a scanner

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An empty canvas for an item of this size: 50 by 20 mm gives 600 by 240 pixels. At least one
// pixel each way, because a QImage without width or height is null and cannot be painted on.
QImage canvas(const QSizeF& mm)
{
    QImage image(std::max(1, static_cast<int>(std::lround(mm.width() * pictureDotsPerMm))),
                 std::max(1, static_cast<int>(std::lround(mm.height() * pictureDotsPerMm))), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(static_cast<int>(pictureDotsPerMm * 1000));
    image.setDotsPerMeterY(static_cast<int>(pictureDotsPerMm * 1000));
    return image;
}

// Gives nothing for missing, empty or undecodable bytes; both writers then leave the picture out
// and go on with the page.
std::optional<Picture> pictureOf(const PictureItem& p)
{
    if (!p.bytes || p.bytes->isEmpty())
        return std::nullopt;
    if (p.svg) {
        QSvgRenderer renderer(*p.bytes);
        if (!renderer.isValid())
            return std::nullopt;
        // A vector picture is drawn at the size of its box, keeping its proportions; what it
        // leaves uncovered stays transparent.
        QImage image = canvas(p.box.size());
        QPainter painter(&image);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(QPointF(0, 0), image.size()));
        painter.end();
        return Picture {png(image), false, image.size()};
    }
    // Decoded even when the bytes go into the file as they came: this proves that they can be read
    // and gives the size in pixels that \picw and \pich need.
    const QImage image = QImage::fromData(*p.bytes);
    if (image.isNull())
        return std::nullopt;
    if (p.bytes->startsWith("\x89PNG"))
        return Picture {*p.bytes, false, image.size()};
    if (p.bytes->startsWith("\xff\xd8"))
        return Picture {*p.bytes, true, image.size()};
    // Whatever else Qt can decode is written again as PNG.
    return Picture {png(image), false, image.size()};
}

// The smallest rectangle around all bars, in page millimetres. Without bars it is null, so callers
// test for that first.
QRectF barsBox(const BarsItem& b)
{
    QRectF box;
    for (const QRectF& r : b.bars)
        box = box.isNull() ? r : box.united(r);
    return box;
}

// Bars are shifted so that the corner of their common box becomes pixel 0,0, then scaled: a bar of
// 0.25 mm is 3 pixels wide. The white fill replaces the transparent one of the canvas, so that the
// bars keep their contrast on a coloured ground.
Picture barsPicture(const BarsItem& b)
{
    const QRectF box = barsBox(b);
    QImage image = canvas(box.size());
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& r : b.bars)
        painter.drawRect(QRectF((r.x() - box.x()) * pictureDotsPerMm, (r.y() - box.y()) * pictureDotsPerMm,
                                r.width() * pictureDotsPerMm, r.height() * pictureDotsPerMm));
    painter.end();
    return {png(image), false, image.size()};
}

// Gives the size twice: \picw and \pich in pixels of the image, the goals in twips as the size on
// paper. The line break after the last goal ends that number; without it the first hex digits
// could be read as part of it.
QByteArray pict(const Picture& p, const QSizeF& mm)
{
    QByteArray out = p.jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    out += "\\picw" + QByteArray::number(p.pixels.width()) + "\\pich" + QByteArray::number(p.pixels.height());
    out += "\\picwgoal" + QByteArray::number(twips(mm.width())) + "\\pichgoal" + QByteArray::number(twips(mm.height()))
        + '\n';
    const QByteArray hex = p.bytes.toHex();
    // 128 hex digits a line are 64 bytes of the picture; readers skip the line breaks.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    return out + '}';
}

// The tables of fonts and colours, learnt while the body is written.
class Tables {
public:
    // Returns the index for \f, counted from 0 in order of first use. An index stays valid because
    // entries are only ever appended.
    int font(const QString& family)
    {
        const auto it = std::find(fonts_.begin(), fonts_.end(), family);
        if (it != fonts_.end())
            return static_cast<int>(it - fonts_.begin());
        fonts_.push_back(family);
        return static_cast<int>(fonts_.size()) - 1;
    }
    // Counts from 1, because header() opens the colour table with an empty entry 0, the automatic
    // colour. The first colour asked for thus gets 1. Opacity is masked off, so colours that
    // differ only in that share an entry.
    int colour(const QColor& c)
    {
        const QRgb rgb = c.rgb() & 0xffffff;
        const auto it = std::find(colours_.begin(), colours_.end(), rgb);
        if (it != colours_.end())
            return static_cast<int>(it - colours_.begin()) + 1;
        colours_.push_back(rgb);
        return static_cast<int>(colours_.size());
    }
    // Call this after the whole body has been made: a font or colour asked for later would have a
    // number in the text but no entry in the table. Margins are in millimetres. The group opened
    // here stays open; the writers close it with the last brace of the file.
    QByteArray header(const QString& title, const Page& first, double left, double right, double top,
                      double bottom) const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fswiss\\fcharset0 " + escaped(fonts_[i])
                + ";}";
        out += "}\n{\\colortbl;";
        for (const QRgb c : colours_)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue"
                + QByteArray::number(qBlue(c)) + ';';
        out += "}\n{\\info{\\title " + escaped(title) + "}}\n";
        out += "\\paperw" + QByteArray::number(twips(first.width)) + "\\paperh"
            + QByteArray::number(twips(first.height));
        out += "\\margl" + QByteArray::number(twips(left)) + "\\margr" + QByteArray::number(twips(right)) + "\\margt"
            + QByteArray::number(twips(top)) + "\\margb" + QByteArray::number(twips(bottom));
        if (first.landscape)
            out += "\\landscape";
        return out + "\\viewkind1\\deftab708\n";
    }

private:
    std::vector<QString> fonts_;
    std::vector<QRgb> colours_;
};

QByteArray characterFormat(Tables& tables, const Style& s)
{
    // \fs counts half points, so 10.5 points become 21.
    QByteArray out = "\\f" + QByteArray::number(tables.font(s.family)) + "\\fs"
        + QByteArray::number(static_cast<int>(std::lround(s.points * 2)));
    if (s.bold)
        out += "\\b";
    if (s.italic)
        out += "\\i";
    if (s.underline)
        out += "\\ul";
    out += "\\cf" + QByteArray::number(tables.colour(s.colour));
    // The space closes the last control word. Without it a text starting with a digit would run
    // into the colour number: \cf1 and 2024 would read as \cf12024.
    return out + ' ';
}

QByteArray alignment(Align a)
{
    return a == Align::Right ? "\\qr" : a == Align::Center ? "\\qc" : "\\ql";
}

// A texts of one element in one band, its lines together.
struct Block {
    // Points into the page's items, so a block is valid only as long as the document is unchanged.
    // Its style and origin stand for all lines of the block.
    const TextItem* first = nullptr;
    QRectF box;
    QStringList lines;
};

// Joins the lines of a wrapped text again. A text item is added to the latest block when instance,
// element and left edge are the same and it starts within 0.01 mm of where that block ends. Lines
// at 20 to 24 and 24 to 28 mm become one block from 20 to 28 with two lines. Lines, boxes and
// pictures in between do not part them, another text does.
std::vector<Block> textBlocks(const Page& page)
{
    std::vector<Block> blocks;
    for (const Item& item : page.items) {
        const auto* t = std::get_if<TextItem>(&item);
        if (!t)
            continue;
        if (!blocks.empty()) {
            Block& b = blocks.back();
            if (b.first->origin.instance == t->origin.instance && b.first->origin.element == t->origin.element
                && b.box.left() == t->box.left() && std::abs(b.box.bottom() - t->box.top()) < 0.01) {
                b.box.setBottom(t->box.bottom());
                b.lines.append(t->text);
                continue;
            }
        }
        blocks.push_back({t, t->box, {t->text}});
    }
    return blocks;
}

// --- the page form ---

class PageWriter {
public:
    explicit PageWriter(const Document& d) : doc_(d) { }

    // Needs at least one page, for the paper size in the header. The body comes first because it
    // fills the tables that the header writes out. The margins are 0, as shapes are placed from
    // the edge of the page.
    QByteArray write()
    {
        QByteArray body;
        for (std::size_t i = 0; i < doc_.pages.size(); ++i)
            body += page(doc_.pages[i], i + 1 == doc_.pages.size());
        return tables_.header(doc_.title, doc_.pages.front(), 0, 0, 0, 0) + body + "}\n";
    }

private:
    // Opens two groups and leaves them open; each caller adds its properties and closes them with
    // two braces. The counter runs on over all pages, so every shape gets its own number, from
    // 1025 on, and a later one lies above an earlier one.
    QByteArray shapeStart(const QRectF& box, bool behindText)
    {
        ++z_;
        return "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(box.left())) + "\\shptop"
            + QByteArray::number(twips(box.top())) + "\\shpright" + QByteArray::number(twips(box.right()))
            + "\\shpbottom" + QByteArray::number(twips(box.bottom()))
            + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt"
            + (behindText ? "1" : "0") + "\\shpz" + QByteArray::number(z_) + "\\shplid" + QByteArray::number(1024 + z_);
    }
    static QByteArray property(const char* name, const QByteArray& value)
    {
        return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
    }
    QByteArray colourValue(const QColor& c) const
    {
        // Shapes want the colour as one number with red in the lowest byte: pure red is 255, pure
        // blue 16711680.
        return QByteArray::number(c.red() + c.green() * 256 + c.blue() * 65536);
    }

    QByteArray line(const LineItem& l)
    {
        // Normalizing loses the direction of the line, so that has to come from the end points:
        // from (10, 20) to (50, 5) x grows while y falls, which makes it a flipped one.
        const QRectF box = QRectF(l.from, l.to).normalized();
        QByteArray out = shapeStart(box, true) + property("shapeType", "20");
        // A line runs from the top left to the bottom right of its box unless it is flipped.
        if ((l.to.x() < l.from.x()) != (l.to.y() < l.from.y()))
            out += property("fFlipH", "1");
        out += property("lineColor", colourValue(l.colour)) + property("lineWidth", QByteArray::number(emu(l.pen)));
        return out + "}}\n";
    }
    QByteArray box(const BoxItem& b)
    {
        QByteArray out = shapeStart(b.box, true) + property("shapeType", b.radius > 0 ? "2" : "1");
        if (b.radius > 0) {
            // The corner is given relative to the short side: a radius of 2 mm on a short side of
            // 10 gives 4320. From half the short side on the value stays at 10800, where the ends
            // are fully round. The lower bound of 0.1 mm avoids dividing by zero for a flat box.
            const double shortSide = std::max(0.1, std::min(b.box.width(), b.box.height()));
            out += property("adjustValue",
                            QByteArray::number(static_cast<int>(std::min(10800.0, 21600.0 * b.radius / shortSide))));
        }
        // An invalid colour means no fill, a pen of 0 no outline; both are said outright, so that
        // the reader does not apply defaults of its own.
        out += property("fFilled", b.fill.isValid() ? "1" : "0");
        if (b.fill.isValid())
            out += property("fillColor", colourValue(b.fill));
        out += property("fLine", b.pen > 0 ? "1" : "0");
        if (b.pen > 0)
            out += property("lineColor", colourValue(b.colour)) + property("lineWidth", QByteArray::number(emu(b.pen)));
        return out + "}}\n";
    }
    QByteArray picture(const Picture& p, const QRectF& where)
    {
        return shapeStart(where, false) + property("shapeType", "75") + property("fLine", "0")
            + property("pib", pict(p, where.size())) + "}}\n";
    }
    // A text in a text box without frame or fill, so that texts that overlap on the page all show.
    QByteArray textBox(const Block& b)
    {
        const Style& s = b.first->style;
        // Each line gets an equal part of the block: 12 mm for three lines is 4 mm, or 227 twips.
        // The minus sign below makes that an exact height, whatever the font asks for, which keeps
        // the lines where the engine put them. It is at least 1, as 0 would mean automatic
        // spacing.
        const double lineMm = b.box.height() / static_cast<double>(b.lines.size());
        // The word processor measures a little differently: room on the side the text runs to, so that a
        // line that just fitted does not wrap out of sight.
        QRectF box = b.box;
        // 8 % of the width but no less than 2 mm: a box of 50 mm gets 4, one of 10 mm gets 2.
        // Centred text gets half on each side, so that its middle does not move.
        const double room = std::max(2.0, box.width() * 0.08);
        if (s.align == Align::Right)
            box.setLeft(box.left() - room);
        else if (s.align == Align::Center)
            box.adjust(-room / 2, 0, room / 2, 0);
        else
            box.setRight(box.right() + room);
        QByteArray out = shapeStart(box, false) + property("shapeType", "202") + property("fFilled", "0")
            + property("fLine", "0") + property("dxTextLeft", "0") + property("dyTextTop", "0")
            + property("dxTextRight", "0") + property("dyTextBottom", "0");
        out += "{\\shptxt \\pard\\plain\\sb0\\sa0\\sl-" + QByteArray::number(std::max(1, twips(lineMm))) + "\\slmult0"
            + alignment(s.align) + " {" + characterFormat(tables_, s) + escaped(b.lines.join(u'\n')) + "}\\par}";
        return out + "}}\n";
    }

    // One page is one section with its own paper size. \sectd first resets what the section before
    // it had set.
    QByteArray page(const Page& p, bool last)
    {
        QByteArray out = "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(twips(p.width)) + "\\pghsxn"
            + QByteArray::number(twips(p.height)) + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";
        if (p.landscape)
            out += "\\lndscpsxn";
        out += '\n';
        // The shapes stand on the page's one plain paragraph, in the order they were painted.
        QByteArray shapes;
        // Texts are passed over here and follow in a second loop as whole blocks; their higher
        // order numbers put them above all pictures and lines of the page.
        for (const Item& item : p.items) {
            if (const auto* l = std::get_if<LineItem>(&item))
                shapes += line(*l);
            else if (const auto* b = std::get_if<BoxItem>(&item))
                shapes += box(*b);
            else if (const auto* bars = std::get_if<BarsItem>(&item); bars && !bars->bars.empty())
                shapes += picture(barsPicture(*bars), barsBox(*bars));
            else if (const auto* pic = std::get_if<PictureItem>(&item))
                if (const auto picture = pictureOf(*pic))
                    shapes += this->picture(*picture, pic->box);
        }
        for (const Block& b : textBlocks(p))
            shapes += textBox(b);
        // The paragraph that anchors the shapes is 1 point high (20 twips, \fs2), so that it takes
        // next to no room of its own on the page.
        out += "\\pard\\plain\\sb0\\sa0\\sl-20\\slmult0{\\fs2 " + shapes + "}\\par\n";
        // \sect stands between pages only; after the last one it would begin another, empty
        // section.
        if (!last)
            out += "\\sect\n";
        return out;
    }

    const Document& doc_;
    Tables tables_;
    int z_ = 0;
};

// --- the flowing form ---

struct Cell {
    // Edges in millimetres on the page. A cell holds either a text or a picture; the text points
    // into blocks_ of the writer.
    double left = 0, right = 0, top = 0;
    const Block* text = nullptr;
    std::optional<Picture> picture;
    QSizeF size;
};

struct Row {
    const Page* page = nullptr;
    double top = 0, height = 0;
    std::vector<Cell> cells;
};

class FlowWriter {
public:
    explicit FlowWriter(const Document& d) : doc_(d) { }

    // The order matters: collect() makes the rows, their outer edges give the margins, left_ must
    // be set before row() measures from it, and the header comes last because the rows fill its
    // tables.
    QByteArray write()
    {
        collect();
        double left = 1e9, right = 0;
        for (const Row& r : rows_) {
            for (const Cell& c : r.cells) {
                left = std::min(left, c.left);
                right = std::max(right, c.right);
            }
        }
        const Page& first = doc_.pages.front();
        // Without a single cell the start values are still there, 1e9 and 0; the margins then
        // become 15 mm.
        if (left > right) {
            left = 15;
            right = first.width - 15;
        }
        left_ = left;
        QByteArray body;
        int run = rows_.empty() ? 0 : rows_.front().page->run;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            // Pages of one run flow on without a break; only a new run starts on a new page.
            if (rows_[i].page->run != run) {
                run = rows_[i].page->run;
                body += "\\pard\\plain\\page\\par\n";
            }
            body += row(rows_[i], i + 1 < rows_.size() ? &rows_[i + 1] : nullptr);
        }
        // A table at the end of the document needs an ordinary paragraph after it.
        body += "\\pard\\plain\\par\n";
        return tables_.header(doc_.title, first, left, std::max(5.0, first.width - right), 12, 12) + body + "}\n";
    }

private:
    void collect()
    {
        int lastRun = -1;
        for (const Page& page : doc_.pages) {
            const bool firstOfRun = page.run != lastRun;
            lastRun = page.run;
            // Cells keep pointers to these blocks. They hold while blocks_ grows, because the
            // inner vectors are moved and their elements stay where they are.
            blocks_.push_back(textBlocks(page));
            const auto& blocks = blocks_.back();
            std::map<int, std::vector<Cell>> bands; // by instance, in printing order
            // The map sorts by instance number; this list keeps the order in which the instances
            // first turned up.
            std::vector<int> order;
            // Page footers are left out everywhere, page headers on all but the first page of a
            // run. The same test applies to lines and boxes, so a dropped header leaves no rules
            // behind.
            const auto keep = [&](const Origin& o) {
                return o.band != BandKind::PageFooter && (o.band != BandKind::PageHeader || firstOfRun);
            };
            const auto add = [&](const Origin& o, Cell c) {
                auto& cells = bands[o.instance];
                if (cells.empty())
                    order.push_back(o.instance);
                cells.push_back(std::move(c));
            };
            for (const Block& b : blocks)
                if (keep(b.first->origin))
                    add(b.first->origin, {b.box.left(), b.box.right(), b.box.top(), &b, std::nullopt, b.box.size()});
            for (const Item& item : page.items) {
                if (const auto* p = std::get_if<PictureItem>(&item); p && keep(p->origin)) {
                    if (auto picture = pictureOf(*p))
                        add(p->origin, {p->box.left(), p->box.right(), p->box.top(), nullptr, picture, p->box.size()});
                } else if (const auto* bars = std::get_if<BarsItem>(&item);
                           bars && keep(bars->origin) && !bars->bars.empty()) {
                    const QRectF box = barsBox(*bars);
                    add(bars->origin, {box.left(), box.right(), box.top(), nullptr, barsPicture(*bars), box.size()});
                } else if (const auto* l = std::get_if<LineItem>(&item); l && keep(l->origin)) {
                    // Lines and filled boxes do not become cells; they are kept by page and come
                    // back as borders and shading in row().
                    lines_[&page].push_back(l);
                } else if (const auto* f = std::get_if<BoxItem>(&item); f && keep(f->origin) && f->fill.isValid()) {
                    fills_[&page].push_back(f);
                }
            }
            // Rows: the cells of a band that start at one height, left to right.
            for (int instance : order) {
                auto cells = bands[instance];
                std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
                    return std::abs(a.top - b.top) > 0.5 ? a.top < b.top : a.left < b.left;
                });
                for (Cell& c : cells) {
                    // A new row starts with another page, another band, or a top more than 0.5 mm
                    // from that of the row's first cell: tops of 30.0 and 30.3 share a row, 31.0
                    // starts the next one.
                    if (rows_.empty() || rows_.back().page != &page || std::abs(c.top - rows_.back().top) > 0.5
                        || instance != rowInstance_) {
                        // The height is filled in below, once the following row is known.
                        rows_.push_back({&page, c.top, 0, {}});
                        rowInstance_ = instance;
                    }
                    rows_.back().cells.push_back(std::move(c));
                }
            }
        }
        // A row is as high as the distance to the next row of its page, within reason, else its tallest cell.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            Row& r = rows_[i];
            double tallest = 0;
            for (const Cell& c : r.cells)
                tallest = std::max(tallest, c.size.height());
            const bool next = i + 1 < rows_.size() && rows_[i + 1].page == r.page;
            const double gap = next ? rows_[i + 1].top - r.top : 0;
            // With a tallest cell of 4 mm, a next row 6 mm down makes this one 6 high, which keeps
            // the spacing. One 20 mm down is beyond the limit of 16, so the row stays 4 high and
            // the white space goes. The last row of a page also takes its tallest cell.
            r.height = next && gap >= tallest && gap < tallest + 12 ? gap : tallest;
            // A row on a filled box ends with the box.
            for (const BoxItem* f : fills_[r.page])
                if (f->box.top() <= r.top + 0.3 && f->box.bottom() > r.top + tallest)
                    r.height = std::min(r.height, f->box.bottom() - r.top);
        }
    }

    // The borders that a horizontal line of the page draws over a row: above the row that follows it.
    bool lineAbove(const Row& r, const Row* previous, double from, double to, int* width, int* colour)
    {
        for (const LineItem* l : lines_[r.page]) {
            if (std::abs(l->from.y() - l->to.y()) > 0.01)
                continue;
            const double y = l->from.y();
            // Each line belongs to one gap between rows. With rows at 40 and 46 mm, a line at 45.5
            // rules the top of the second; one at 40.2 is within the 0.3 mm allowance of the first
            // and belongs there. For the first row of a page everything above it counts.
            const double lowest = previous && previous->page == r.page ? previous->top + 0.3 : -1;
            if (y > r.top + 0.3 || y <= lowest)
                continue;
            const double a = std::min(l->from.x(), l->to.x()), b = std::max(l->from.x(), l->to.x());
            // The line must overlap the cell by more than 0.2 mm, so that one which merely ends at
            // its edge does not rule the neighbour too.
            if (b <= from + 0.2 || a >= to - 0.2)
                continue;
            *width = std::clamp(twips(l->pen), 2, 75);
            *colour = tables_.colour(l->colour);
            return true;
        }
        return false;
    }
    // Looks up the shading by the middle of the row, so small differences at its top and bottom do
    // not matter; sideways the box must cover the whole cell, within 0.2 mm. The first box that
    // fits wins. It needs the final row height, so collect() must be done.
    std::optional<int> fillOf(const Row& r, double from, double to)
    {
        const double middle = r.top + r.height / 2;
        for (const BoxItem* f : fills_[r.page]) {
            if (f->box.top() <= middle && f->box.bottom() >= middle && f->box.left() <= from + 0.2
                && f->box.right() >= to - 0.2)
                return tables_.colour(f->fill);
        }
        return std::nullopt;
    }

    QByteArray row(const Row& r, const Row* /*next*/)
    {
        // Cells from the left margin: an empty one for every gap, the item's own for the rest; an item
        // that reaches into the next one ends where that one starts.
        struct Span {
            double from, to;
            const Cell* cell;
        };
        std::vector<Span> spans;
        double at = left_;
        for (std::size_t i = 0; i < r.cells.size(); ++i) {
            const Cell& c = r.cells[i];
            // A cell that starts left of where the one before it ended is moved up to that point,
            // as table cells cannot overlap.
            const double start = std::max(c.left, at);
            if (start - at > 0.5)
                spans.push_back({at, start, nullptr});
            // At least 1 mm wide, so that the right edges keep rising from cell to cell.
            double end = std::max(c.right, start + 1);
            if (i + 1 < r.cells.size())
                end = std::min(end, std::max(start + 1, r.cells[i + 1].left));
            // With left_ at 15, cells from 15 to 60 and 50 to 80 mm become spans 15 to 50 and 50
            // to 80. Their right edges, 35 and 65 mm from the margin, are written as 1984 and 3685
            // twips.
            spans.push_back({start, end, &c});
            at = end;
        }
        // All padding is set to zero, so that texts start where the engine put them. A positive
        // \trrh is a least height: the row can still grow when its text is edited.
        QByteArray out = "\\trowd\\trgaph0\\trleft0\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3"
                         "\\trpaddft3\\trpaddfb3\\trrh"
            + QByteArray::number(std::max(1, twips(r.height))) + '\n';
        // Steps back in memory, so r must be an element of rows_ and not a copy.
        const Row* previous = &r == &rows_.front() ? nullptr : &r - 1;
        for (const Span& s : spans) {
            // The border width is the line's pen in twips, held between 2 and 75: 0.25 mm gives
            // 14.
            int width = 0, colour = 0;
            if (lineAbove(r, previous, s.from, s.to, &width, &colour))
                out += "\\clbrdrt\\brdrs\\brdrw" + QByteArray::number(width) + "\\brdrcf" + QByteArray::number(colour);
            if (const auto fill = fillOf(r, s.from, s.to))
                out += "\\clcbpat" + QByteArray::number(*fill);
            // \cellx closes the definition of a cell, so border and shading have to come before
            // it. It gives only the right edge; a gap of up to 0.5 mm, which got no empty span,
            // thus falls to the cell after it.
            out += "\\clvertalt\\cellx" + QByteArray::number(twips(s.to - left_)) + '\n';
        }
        for (const Span& s : spans) {
            out += "\\pard\\plain\\intbl\\sb0\\sa0";
            if (s.cell && s.cell->text) {
                const Style& style = s.cell->text->first->style;
                // The lines of a wrapped text flow again in their cell.
                out += alignment(style.align) + ' ' + '{' + characterFormat(tables_, style)
                    + escaped(s.cell->text->lines.join(u' ')) + '}';
            } else if (s.cell && s.cell->picture) {
                out += "\\ql " + pict(*s.cell->picture, s.cell->size);
            }
            // Written for empty spans as well: the number of \cell marks has to match the \cellx
            // definitions above, or the contents would shift to other columns.
            out += "\\cell\n";
        }
        return out + "\\row\n";
    }

    const Document& doc_;
    Tables tables_;
    std::vector<std::vector<Block>> blocks_;
    std::vector<Row> rows_;
    // The lines and filled boxes of each page, which rule and shade its rows.
    std::map<const Page*, std::vector<const LineItem*>> lines_;
    std::map<const Page*, std::vector<const BoxItem*>> fills_;
    // The band instance of the last row in rows_, used only while collect() builds the rows.
    int rowInstance_ = -1;
    double left_ = 0;
};

} // namespace

bool RtfOutput::write(const Document& document)
{
    // Both writers take the first page for the paper size, so an empty document must stop here.
    if (document.pages.empty())
        return fail(QStringLiteral("niets af te drukken"));
    const QByteArray bytes = flowing_ ? FlowWriter(document).write() : PageWriter(document).write();
    QSaveFile file(path_);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so an existing file
    // keeps its contents if opening or writing fails. The tests run from left to right: commit()
    // is reached only after all bytes were taken.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(QStringLiteral("%1 kan niet geschreven worden").arg(QDir::toNativeSeparators(path_)));
    return true;
}

} // namespace orv::report
