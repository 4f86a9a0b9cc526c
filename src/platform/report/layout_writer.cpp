/*
 * Writes a Layout as text for the layout parser and saves it to a file. layoutText first parses
 * the includes on their own and takes the result as a base, so page, column, printer, separator
 * and style statements appear only where the layout differs from it. Includes, page and styles go
 * out first, then groups and variables, then bands with their elements through elementLine,
 * because the parser checks a band or element against what stands above it. Keywords and defaults
 * mirror those in Parser, so a change on one side needs its match on the other.
 */
#include "platform/base/error.h"
#include "platform/report/layout_file.h"

#include <QFileInfo>
#include <QSaveFile>

namespace orv::report {

namespace {

QString num(double v)
{
    QString t = QString::number(v, 'f', 2);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t == u"-0" ? QStringLiteral("0") : t;
}

// Escapes just the two characters that Parser::split unescapes inside double quotes: a"b\c becomes
// "a\"b\\c".
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

QString colourText(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

const char* alignText(Align a)
{
    switch (a) {
    case Align::Center:
        return "center";
    case Align::Right:
        return "right";
    case Align::Left:
        break;
    }
    return "left";
}

// The attributes that turn `from` into `to`.
QString styleDifference(const Style& from, const Style& to)
{
    // The order counts, since the parser applies attributes from left to right: regular has to
    // come before the flags it would otherwise clear. Equal styles give an empty text.
    QStringList out;
    if (to.family != from.family)
        out << QStringLiteral("font ") + quoted(to.family);
    if (to.points != from.points)
        out << QStringLiteral("pt ") + num(to.points);
    // No keyword drops a single flag; regular clears all three, so those to keep are repeated
    // after it. From bold italic to italic gives "regular italic", from bold to bold underline
    // just "underline".
    const bool dropped = (from.bold && !to.bold) || (from.italic && !to.italic) || (from.underline && !to.underline);
    if (dropped)
        out << QStringLiteral("regular");
    if (to.bold && (dropped || !from.bold))
        out << QStringLiteral("bold");
    if (to.italic && (dropped || !from.italic))
        out << QStringLiteral("italic");
    if (to.underline && (dropped || !from.underline))
        out << QStringLiteral("underline");
    if (to.colour != from.colour)
        out << QStringLiteral("colour ") + colourText(to.colour);
    if (to.align != from.align)
        out << QStringLiteral("align ") + QString::fromLatin1(alignText(to.align));
    return out.join(u' ');
}

// Covers what a page statement can set. Columns and printer settings have statements of their own
// and are compared apart in layoutText.
bool samePage(const PageSetup& a, const PageSetup& b)
{
    return a.paper == b.paper && a.width == b.width && a.height == b.height && a.landscape == b.landscape
        && a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Compares the same fields as styleDifference; a field added to Style has to go into both, or a
// change in it is not written.
bool sameStyle(const Style& a, const Style& b)
{
    return a.family == b.family && a.points == b.points && a.bold == b.bold && a.italic == b.italic
        && a.underline == b.underline && a.colour == b.colour && a.align == b.align;
}

// The words must be keys of the table in Parser::band, or the text cannot be read back.
const char* bandKeyword(BandKind k)
{
    switch (k) {
    case BandKind::Title:
        return "title";
    case BandKind::PageHeader:
        return "pageheader";
    case BandKind::GroupHeader:
        return "groupheader";
    case BandKind::Detail:
        return "detail";
    case BandKind::GroupFooter:
        return "groupfooter";
    case BandKind::PageFooter:
        return "pagefooter";
    case BandKind::Summary:
        return "summary";
    }
    return "detail";
}

// The counterpart of the table in Parser::variable, with the same need to match.
const char* calculationKeyword(Calculation c)
{
    switch (c) {
    case Calculation::Sum:
        return "sum";
    case Calculation::Count:
        return "count";
    case Calculation::Average:
        return "average";
    case Calculation::Minimum:
        return "min";
    case Calculation::Maximum:
        return "max";
    case Calculation::First:
        return "first";
    case Calculation::Last:
        return "last";
    }
    return "sum";
}

// Matches with case, as the parser's style table does. The pointer goes into layout.styles and is
// null for an unknown name.
const Style* namedStyle(const Layout& layout, const QString& name)
{
    for (const auto& [n, s] : layout.styles) {
        if (n == name)
            return &s;
    }
    return nullptr;
}

// Keyword and content come first because the parser takes them by position; the attributes after
// them are found by name. The content is quoted, so a picture file called field is not taken for
// the keyword.
QString elementLine(const Layout& layout, const Element& e)
{
    QStringList out;
    switch (e.kind) {
    case ElementKind::Text:
        out << QStringLiteral("text") << quoted(e.content);
        break;
    case ElementKind::Field:
        out << QStringLiteral("field") << quoted(e.content);
        break;
    case ElementKind::Line:
        out << QStringLiteral("line");
        break;
    case ElementKind::Box:
        out << QStringLiteral("box");
        break;
    case ElementKind::Picture:
        out << QStringLiteral("picture");
        if (e.fromField)
            out << QStringLiteral("field");
        out << quoted(e.content);
        break;
    case ElementKind::Code128:
        out << QStringLiteral("code128") << quoted(e.content);
        break;
    case ElementKind::Code39:
        out << QStringLiteral("code39") << quoted(e.content);
        break;
    }
    out << QStringLiteral("at ") + num(e.x) + u',' + num(e.y);
    if (e.kind == ElementKind::Line)
        out << QStringLiteral("to ") + num(e.x2) + u',' + num(e.y2);
    else
        out << QStringLiteral("size ") + num(e.width) + u'x' + num(e.height);

    const bool styled = e.kind == ElementKind::Text || e.kind == ElementKind::Field || e.kind == ElementKind::Code128
        || e.kind == ElementKind::Code39;
    if (styled) {
        const Style* named = e.styleName.isEmpty() ? nullptr : namedStyle(layout, e.styleName);
        const Style* body = namedStyle(layout, QStringLiteral("body"));
        Style reference;
        // The element's own style is compared with what the parser would start from: the named
        // style, else body, else a default Style. If amount is 9 points bold and the element 11
        // points bold, the line says "style amount pt 11".
        if (named) {
            reference = *named;
            // body needs no mention, since the parser applies it by itself.
            if (e.styleName != u"body")
                out << QStringLiteral("style ") + e.styleName;
        } else if (body) {
            reference = *body;
        }
        const QString diff = styleDifference(reference, e.style);
        if (!diff.isEmpty())
            out << diff;
    } else {
        // For lines, boxes and pictures only the colour is written, measured against body or else
        // black. A style name on such an element is not repeated; its colour is written out where
        // it differs.
        const Style* body = namedStyle(layout, QStringLiteral("body"));
        if (e.style.colour != (body ? body->colour : QColor(Qt::black)))
            out << QStringLiteral("colour ") + colourText(e.style.colour);
    }
    if (e.kind == ElementKind::Field && !e.format.isEmpty())
        out << QStringLiteral("format ") + quoted(e.format);
    if (e.kind == ElementKind::Field && e.blankZero)
        out << QStringLiteral("blankzero");
    if ((e.kind == ElementKind::Line || e.kind == ElementKind::Box) && e.pen != 0.25)
        out << QStringLiteral("pen ") + num(e.pen);
    // An invalid colour means no fill was given.
    if (e.kind == ElementKind::Box && e.fill.isValid())
        out << QStringLiteral("fill ") + colourText(e.fill);
    if (e.kind == ElementKind::Box && e.radius != 0)
        out << QStringLiteral("radius ") + num(e.radius);
    if ((e.kind == ElementKind::Code128 || e.kind == ElementKind::Code39) && e.humanReadable)
        out << QStringLiteral("text");
    if (e.kind == ElementKind::Code39 && e.checkDigit)
        out << QStringLiteral("check");
    if (e.stretch)
        out << QStringLiteral("stretch");
    if (e.floats)
        out << QStringLiteral("float");
    if (!e.printWhen.isEmpty())
        out << QStringLiteral("when ") + quoted(e.printWhen);
    if (!e.id.isEmpty())
        out << QStringLiteral("id ") + quoted(e.id);
    return out.join(u' ');
}

// What the includes alone give: the layout repeats only what differs from it.
Layout includedOnly(const Layout& layout)
{
    // A small layout with nothing but the includes. It gets the same folders as the real one, so
    // that the names lead to the same files.
    QString text = QStringLiteral("report base\n");
    for (const QString& i : layout.includes)
        text += QStringLiteral("include ") + quoted(i) + u'\n';
    try {
        return parseLayout(text, layout.name, layout.folder, layout.includeFolders);
    } catch (const Error&) {
        // If an include is missing or faulty, the base is a default Layout. Saving still works
        // then, and settings from the include that differ from the defaults are written out in the
        // layout itself.
        return Layout {};
    }
}

} // namespace

QString layoutText(const Layout& layout)
{
    const Layout base = includedOnly(layout);
    QStringList lines;
    // The parser reads one word as the name, so "my invoice" would leave invoice as an unexpected
    // word; such a name is replaced. The extension is dropped: invoice.txt gives invoice.
    QString name = QFileInfo(layout.name).completeBaseName();
    if (name.isEmpty() || name.contains(u' '))
        name = QStringLiteral("layout");
    lines << (layout.labels ? QStringLiteral("labels ") : QStringLiteral("report ")) + name;
    for (const QString& i : layout.includes)
        lines << QStringLiteral("include ") + quoted(i);

    const PageSetup& p = layout.page;
    const PageSetup& bp = base.page;
    // One difference writes the whole statement, orientation and margins included, because the
    // parser keeps what an include set for parts that are not named.
    if (!samePage(p, bp)) {
        // A custom size has no name the parser knows, so it is written as figures: width 100 and
        // height 50 give 100x50.
        const QString size = p.paper == u"custom" ? num(p.width) + u'x' + num(p.height) : p.paper;
        lines << QStringLiteral("page %1 %2 margins %3 %4 %5 %6")
                     .arg(size, p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"), num(p.left),
                          num(p.top), num(p.right), num(p.bottom));
    }
    if (p.columns != bp.columns || p.columnWidth != bp.columnWidth || p.columnGap != bp.columnGap) {
        QString c = QStringLiteral("columns ") + QString::number(p.columns);
        if (p.columnWidth != 0)
            c += QStringLiteral(" width ") + num(p.columnWidth);
        if (p.columnGap != 0)
            c += QStringLiteral(" gap ") + num(p.columnGap);
        lines << c;
    }
    if (p.tray != bp.tray || p.copies != bp.copies || p.printer != bp.printer) {
        QString c = QStringLiteral("printer");
        if (!p.printer.isEmpty())
            c += QStringLiteral(" name ") + quoted(p.printer);
        c += QStringLiteral(" tray %1 copies %2").arg(p.tray).arg(p.copies);
        lines << c;
    }
    // A null separator is written as empty quotes, which the parser turns back into a null QChar.
    if (layout.decimalPoint != base.decimalPoint || layout.thousands != base.thousands) {
        lines << QStringLiteral("numbers decimal %1 thousands %2")
                     .arg(quoted(layout.decimalPoint.isNull() ? QString() : QString(layout.decimalPoint)),
                          quoted(layout.thousands.isNull() ? QString() : QString(layout.thousands)));
    }
    for (const auto& [styleName, style] : layout.styles) {
        const Style* inherited = namedStyle(base, styleName);
        if (inherited && sameStyle(*inherited, style))
            continue;
        // Measured against a default Style, not the included one, because the parser builds a
        // style from the defaults. With no difference the name alone remains, which is still a
        // valid statement.
        const QString diff = styleDifference(Style {}, style);
        lines << QStringLiteral("style ") + styleName + (diff.isEmpty() ? QString() : u' ' + diff);
    }
    if (!layout.groups.empty() || !layout.variables.empty())
        lines << QString();
    // One arg call fills all the places in a single pass, so a %1 inside the key is not taken for
    // a place to fill.
    for (const Group& g : layout.groups)
        lines << QStringLiteral("group %1 key %2%3")
                     .arg(g.name, quoted(g.key), g.newPage ? QStringLiteral(" newpage") : QString());
    for (const Variable& v : layout.variables) {
        QString line
            = QStringLiteral("variable %1 %2").arg(v.name, QString::fromLatin1(calculationKeyword(v.calculation)));
        if (!v.expression.isEmpty())
            line += u' ' + quoted(v.expression);
        // Turns the stored _page back into the keyword. An empty reset means the whole report,
        // which is the default and needs no words.
        if (v.reset == u"_page")
            line += QStringLiteral(" reset page");
        else if (!v.reset.isEmpty())
            line += QStringLiteral(" reset ") + v.reset;
        lines << line;
    }
    for (const Band& b : layout.bands) {
        lines << QString();
        QString line = QStringLiteral("band ") + QString::fromLatin1(bandKeyword(b.kind));
        if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter)
            line += u' ' + b.group;
        line += u' ' + num(b.height);
        if (b.newPage)
            line += QStringLiteral(" newpage");
        if (b.reprint)
            line += QStringLiteral(" reprint");
        if (b.atBottom)
            line += QStringLiteral(" bottom");
        if (!b.printWhen.isEmpty())
            line += QStringLiteral(" when ") + quoted(b.printWhen);
        lines << line;
        for (const Element& e : b.elements) {
            if (!e.fromHeader)
                lines << QStringLiteral("  ") + elementLine(layout, e);
        }
    }
    return lines.join(u'\n') + u'\n';
}

void saveLayout(const Layout& layout, const QString& path)
{
    QSaveFile f(path);
    // The bytes are ready before the file is opened. QSaveFile writes to a temporary file and
    // commit puts it in place of the old one, so after a failed open, a short write or a failed
    // commit the earlier layout is still there.
    const QByteArray bytes = layoutText(layout).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Error(ErrorKind::Io, QStringLiteral("Rapport %1 kan niet worden bewaard: %2").arg(path, f.errorString()));
}

} // namespace orv::report
