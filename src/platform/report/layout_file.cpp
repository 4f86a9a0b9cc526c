/*
 * Turns the text form of a report layout into a Layout and combines a document layout with a
 * letterhead. parseLayout drives a Parser: parse cuts the text into lines, split cuts a line into
 * tokens, and statement passes them to the method for the keyword, which writes straight into the
 * shared Layout. An include runs a nested Parser on the same Layout and style table, so styles and
 * groups must stand above the styles, bands and elements that name them. finish then checks what
 * can only be judged at the end. Faulty text raises an Error, so a half-read Layout is not
 * returned.
 */
#include "platform/report/layout_file.h"

#include "platform/base/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPageSize>
#include <QSizeF>
#include <cmath>

namespace orv::report {

namespace {

// Quoting is remembered because it changes the meaning: a quoted word cannot open a line, and
// picture "field" names a file while picture field total takes an expression.
struct Token {
    QString text;
    bool quoted = false;
};

// Reads one text, either the layout itself or one included file. The Layout is borrowed and must
// outlive the parser; line number, tokens and current band belong to this text alone.
class Parser {
public:
    Parser(Layout& layout, QString file, int depth) : layout_(layout), file_(std::move(file)), depth_(depth) { }

    void parse(const QString& text);
    void finish();

    // Borrowed from parseLayout and handed on to nested parsers, so that a style from an include
    // serves the lines after it. Both must be set before parse, because style() and element()
    // dereference them. The list keeps the order of declaration, which the hash does not.
    QHash<QString, Style>* styles = nullptr;
    QStringList* styleOrder = nullptr;

private:
    [[noreturn]] void fail(const QString& message) const
    {
        QString where = QStringLiteral("%1, regel %2").arg(file_).arg(line_);
        if (!element_.isEmpty())
            where += QStringLiteral(", ") + element_;
        throw Error(ErrorKind::Syntax, where + QStringLiteral(": ") + message);
    }

    std::vector<Token> split(const QString& line);
    bool more() const { return pos_ < tokens_.size(); }
    // The reference points into tokens_ and ends when the next line is split; word() gives a copy
    // instead.
    const Token& take(const char* what);
    QString word(const char* what) { return take(what).text; }
    double number(const char* what);
    int whole(const char* what);
    std::pair<double, double> pair(const char* what, QChar separator);
    QColor colour();
    bool styleAttribute(const QString& key, Style& style);

    void statement();
    void page();
    void style();
    void group();
    void variable();
    void band();
    void element(ElementKind kind, const QString& keyword);

    Layout& layout_;
    QString file_;
    // 0 for the layout itself, one more for each level of include.
    int depth_;
    int line_ = 0;
    // What the current line declares, for messages only; empty as long as that is not known.
    QString element_;
    std::vector<Token> tokens_;
    // Index of the next unread token.
    std::size_t pos_ = 0;
    // The band that receives elements, pointing into layout_.bands. Adding to that vector can move
    // the bands, so band() sets the pointer again after its push_back.
    Band* band_ = nullptr;
};

// Quotes and # have a meaning only at the start of a token, so a#b stays one word. A closing quote
// ends the token even without a blank after it: "a"b gives a and b. A carriage return at the end
// of a line counts as a blank. Blank lines and lines with only a comment give no tokens, and parse
// skips them.
std::vector<Token> Parser::split(const QString& line)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const auto n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A comment needs a blank or the end of the line after the #, which is why a colour such
        // as #1f3864 comes through as a word.
        if (c == u'#' && (i + 1 == n || line[i + 1].isSpace()))
            break;
        if (c == u'"' || c == u'\'') {
            Token t {{}, true};
            ++i;
            bool closed = false;
            while (i < n) {
                // A backslash escapes only the quote in use or another backslash; before other
                // characters it stays in the text, so "a\b" keeps it. quoted() in the layout
                // writer counts on this.
                if (line[i] == u'\\' && i + 1 < n && (line[i + 1] == c || line[i + 1] == u'\\')) {
                    t.text += line[i + 1];
                    i += 2;
                } else if (line[i] == c) {
                    ++i;
                    closed = true;
                    break;
                } else {
                    t.text += line[i++];
                }
            }
            if (!closed) {
                // tokens_ still holds the previous line here, since it is assigned after split
                // returns, so the name for the message comes from the local list.
                element_ = tokens.empty() ? QString() : tokens.front().text;
                fail(QStringLiteral("aanhalingsteken niet gesloten"));
            }
            tokens.push_back(std::move(t));
            continue;
        }
        Token t;
        while (i < n && !line[i].isSpace())
            t.text += line[i++];
        tokens.push_back(std::move(t));
    }
    return tokens;
}

const Token& Parser::take(const char* what)
{
    if (!more())
        fail(QStringLiteral("%1 ontbreekt").arg(QString::fromUtf8(what)));
    return tokens_[pos_++];
}

double Parser::number(const char* what)
{
    const QString t = word(what);
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Sizes, margins, pens and points: "nan", "inf" or a negative figure would lay out nothing sensible.
    if (!ok || !std::isfinite(v) || v < 0)
        fail(QStringLiteral("'%1' is geen getal (%2)").arg(t, QString::fromUtf8(what)));
    return v;
}

// Zero passes, so a caller that needs at least one, such as the columns statement, checks that
// itself.
int Parser::whole(const char* what)
{
    const QString t = word(what);
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < 0)
        fail(QStringLiteral("'%1' is geen geheel getal (%2)").arg(t, QString::fromUtf8(what)));
    return v;
}

// Takes both figures from a single token: 15,12 for a position, 80x5 for a size. With other than
// two parts ok1 and ok2 stay false, so 1,2,3 fails in the same check as a bad figure. Negative
// figures pass, unlike in number(), because an element may start inside the left margin.
std::pair<double, double> Parser::pair(const char* what, QChar separator)
{
    const QString t = word(what);
    const auto parts = t.split(separator);
    bool ok1 = false, ok2 = false;
    const double a = parts.size() == 2 ? parts[0].toDouble(&ok1) : 0;
    const double b = parts.size() == 2 ? parts[1].toDouble(&ok2) : 0;
    if (!ok1 || !ok2 || !std::isfinite(a) || !std::isfinite(b))
        fail(QStringLiteral("'%1' is geen %2 (verwacht: a%3b)").arg(t, QString::fromUtf8(what), QString(separator)));
    return {a, b};
}

QColor Parser::colour()
{
    const QString t = word("kleur");
    const QColor c = QColor::fromString(t);
    if (!c.isValid())
        fail(QStringLiteral("'%1' is geen kleur (verwacht: #rrggbb)").arg(t));
    return c;
}

// Returns false for an unknown keyword without taking a token, so that style() and element()
// report it themselves; a known keyword with a bad value fails here. Attributes work from left to
// right: "regular bold" ends bold, "bold regular" does not.
bool Parser::styleAttribute(const QString& key, Style& style)
{
    if (key == u"font")
        style.family = word("lettertype");
    else if (key == u"pt") {
        style.points = number("lettergrootte");
        if (style.points < 2 || style.points > 200)
            fail(QStringLiteral("lettergrootte %1 kan niet").arg(style.points));
    } else if (key == u"bold")
        style.bold = true;
    else if (key == u"italic")
        style.italic = true;
    else if (key == u"underline")
        style.underline = true;
    else if (key == u"regular")
        style.bold = style.italic = style.underline = false;
    else if (key == u"colour" || key == u"color")
        style.colour = colour();
    else if (key == u"align") {
        const QString a = word("uitlijning");
        if (a == u"left")
            style.align = Align::Left;
        else if (a == u"center" || a == u"centre")
            style.align = Align::Center;
        else if (a == u"right")
            style.align = Align::Right;
        else
            fail(QStringLiteral("uitlijning '%1' bestaat niet (left, center, right)").arg(a));
    } else
        return false;
    return true;
}

// Lines count from 1, as in an editor. element_ and pos_ start afresh on each line, while band_ is
// kept, which is how elements land in the band above them.
void Parser::parse(const QString& text)
{
    const auto lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        line_ = static_cast<int>(i + 1);
        element_.clear();
        tokens_ = split(lines[i]);
        pos_ = 0;
        if (!tokens_.empty())
            statement();
    }
}

// Where an include is read: the first of the include folders that holds it, else beside the layout.
QString includePath(const Layout& layout, const QString& name)
{
    if (QFileInfo(name).isAbsolute())
        return name;
    // An empty folder name is passed over, because QDir would take it for the current directory.
    for (const QString& folder : layout.includeFolders)
        if (const QString path = QDir(folder).filePath(name); !folder.isEmpty() && QFileInfo(path).isFile())
            return path;
    // This is the folder of the outermost layout, also for an include inside an include. Whether
    // the file exists shows when statement() opens it.
    return QDir(layout.folder).filePath(name);
}

// Runs one line. Element keywords are looked up first and return at once; the other keywords end
// at the check for unread tokens at the bottom.
void Parser::statement()
{
    const Token& first = take("opdracht");
    const QString key = first.text;
    if (first.quoted)
        fail(QStringLiteral("een regel begint met een opdracht, niet met \"%1\"").arg(key));

    static const QHash<QString, ElementKind> elements = {
        {QStringLiteral("text"), ElementKind::Text},       {QStringLiteral("field"), ElementKind::Field},
        {QStringLiteral("line"), ElementKind::Line},       {QStringLiteral("box"), ElementKind::Box},
        {QStringLiteral("picture"), ElementKind::Picture}, {QStringLiteral("code128"), ElementKind::Code128},
        {QStringLiteral("code39"), ElementKind::Code39},
    };
    if (const auto e = elements.find(key); e != elements.end())
        return element(*e, key);
    if (key == u"report" || key == u"labels") {
        // The word after the keyword is read and dropped; the Layout keeps the name given to
        // parseLayout.
        layout_.labels = key == u"labels";
        if (more())
            word("naam");
    } else if (key == u"include") {
        const QString name = word("bestandsnaam");
        // A file at depth 8 may still include another, a file at depth 9 may not. The limit also
        // stops files that include each other, which would otherwise recurse without end.
        if (depth_ > 8)
            fail(QStringLiteral("te diep ingesloten: %1").arg(name));
        QFile f(includePath(layout_, name));
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("ingesloten bestand %1 is niet te lezen").arg(name));
        // Includes inside an include are not listed: the file that names them brings them in again
        // when the layout is read back.
        if (depth_ == 0)
            layout_.includes << name;
        // The inner parser gets the included file's name, so its messages point to that file and
        // count its lines.
        Parser inner(layout_, QFileInfo(name).fileName(), depth_ + 1);
        inner.styles = styles;
        inner.styleOrder = styleOrder;
        inner.parse(QString::fromUtf8(f.readAll()));
        // The inner parser starts without a band, so a pointer here means the file declared one.
        // An element in the file has already failed for lack of a band, even if the outer text has
        // one open.
        if (inner.band_)
            fail(QStringLiteral("ingesloten bestand %1 mag geen banden bevatten").arg(name));
    } else if (key == u"page")
        page();
    else if (key == u"margins") {
        auto& p = layout_.page;
        p.left = number("linkermarge");
        p.top = number("bovenmarge");
        p.right = number("rechtermarge");
        p.bottom = number("ondermarge");
    } else if (key == u"columns") {
        auto& p = layout_.page;
        p.columns = whole("aantal kolommen");
        if (p.columns < 1)
            fail(QStringLiteral("minstens 1 kolom"));
        while (more()) {
            const QString k = word("kenmerk");
            if (k == u"width")
                p.columnWidth = number("kolombreedte");
            else if (k == u"gap")
                p.columnGap = number("tussenruimte");
            else
                fail(QStringLiteral("onbekend kenmerk '%1'").arg(k));
        }
    } else if (key == u"printer") {
        // Only the settings named on the line change; the others keep what an include or an
        // earlier line gave them.
        auto& p = layout_.page;
        while (more()) {
            const QString k = word("kenmerk");
            if (k == u"tray")
                p.tray = whole("lade");
            else if (k == u"copies")
                p.copies = whole("aantal exemplaren");
            else if (k == u"name")
                p.printer = word("printernaam");
            else
                fail(QStringLiteral("onbekend kenmerk '%1'").arg(k));
        }
    } else if (key == u"numbers") {
        while (more()) {
            const QString k = word("kenmerk");
            // At most one character. A pair of quotes with nothing between them stores a null
            // QChar, which layoutText writes back the same way.
            const QString v = word("teken");
            if (v.size() > 1 || (k != u"decimal" && k != u"thousands"))
                fail(QStringLiteral("verwacht: numbers decimal \",\" thousands \".\""));
            (k == u"decimal" ? layout_.decimalPoint : layout_.thousands) = v.isEmpty() ? QChar() : v[0];
        }
    } else if (key == u"style")
        style();
    else if (key == u"group")
        group();
    else if (key == u"variable")
        variable();
    else if (key == u"band")
        band();
    else
        fail(QStringLiteral("onbekende opdracht '%1'").arg(key));
    // Catches what statements of fixed length leave over: "margins 15 12 15 12 3" fails on the 3.
    if (more())
        fail(QStringLiteral("onverwacht '%1'").arg(tokens_[pos_].text));
}

// Works on the shared page setup in place: orientation and margins that the line does not name
// keep their earlier values. Paper names are matched with case, so A4 is known and a4 is not.
void Parser::page()
{
    auto& p = layout_.page;
    const QString size = word("papierformaat");
    static const QHash<QString, QPageSize::PageSizeId> known = {
        {QStringLiteral("A3"), QPageSize::A3},         {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5},         {QStringLiteral("A6"), QPageSize::A6},
        {QStringLiteral("Letter"), QPageSize::Letter}, {QStringLiteral("Legal"), QPageSize::Legal},
        {QStringLiteral("DL"), QPageSize::EnvelopeDL}, {QStringLiteral("C5"), QPageSize::EnvelopeC5},
    };
    if (const auto k = known.find(size); k != known.end()) {
        const QSizeF mm = QPageSize::size(*k, QPageSize::Millimeter);
        p.paper = size;
        p.width = mm.width();
        p.height = mm.height();
    } else if (size.contains(u'x')) {
        // The token was already taken as a name, so step back and let pair() read it again: 100x50
        // gives w 100 and h 50.
        --pos_;
        const auto [w, h] = pair("papierformaat", u'x');
        if (w < 10 || h < 10)
            fail(QStringLiteral("papierformaat %1 is te klein").arg(size));
        p.paper = QStringLiteral("custom");
        p.width = w;
        p.height = h;
    } else
        fail(QStringLiteral("onbekend papierformaat '%1' (A4, A5, Letter ... of BxH in mm)").arg(size));
    while (more()) {
        const QString k = word("kenmerk");
        if (k == u"portrait")
            p.landscape = false;
        else if (k == u"landscape")
            p.landscape = true;
        else if (k == u"margins") {
            p.left = number("linkermarge");
            p.top = number("bovenmarge");
            p.right = number("rechtermarge");
            p.bottom = number("ondermarge");
        } else
            fail(QStringLiteral("onbekend kenmerk '%1'").arg(k));
    }
}

// Starts from a default Style, not from an earlier one of the same name, and replaces that one
// whole. To adjust an included style, use it as its own base: "style body like body pt 9".
void Parser::style()
{
    const QString name = word("stijlnaam");
    element_ = QStringLiteral("style ") + name;
    Style s;
    while (more()) {
        const QString k = word("kenmerk");
        if (k == u"like") {
            const QString base = word("stijlnaam");
            if (!styles->contains(base))
                fail(QStringLiteral("stijl '%1' bestaat niet").arg(base));
            // Copies the whole base over s, so like belongs before the other attributes: "like
            // body bold" is bold, "bold like body" is as bold as body. Being a copy, it does not
            // follow a later change to the base.
            s = styles->value(base);
        } else if (!styleAttribute(k, s))
            fail(QStringLiteral("onbekend kenmerk '%1'").arg(k));
    }
    styles->insert(name, s);
    // A style declared again keeps its first place, so parseLayout lists it once.
    if (!styleOrder->contains(name))
        styleOrder->append(name);
}

// Group names are compared without case, here as in band() and finish(), so vat and VAT are one
// group. The key is mandatory, and an empty one is refused too.
void Parser::group()
{
    Group g;
    g.name = word("groepsnaam");
    element_ = QStringLiteral("group ") + g.name;
    for (const auto& other : layout_.groups) {
        if (other.name.compare(g.name, Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("groep bestaat al"));
    }
    while (more()) {
        const QString k = word("kenmerk");
        if (k == u"key")
            g.key = word("groepssleutel");
        else if (k == u"newpage")
            g.newPage = true;
        else
            fail(QStringLiteral("onbekend kenmerk '%1'").arg(k));
    }
    if (g.key.isEmpty())
        fail(QStringLiteral("een groep heeft een sleutel nodig (key EXPR)"));
    layout_.groups.push_back(g);
}

void Parser::variable()
{
    Variable v;
    // Kept because finish() checks the variable after the last line has been read.
    v.line = line_;
    v.name = word("naam");
    element_ = QStringLiteral("variable ") + v.name;
    static const QHash<QString, Calculation> calculations = {
        {QStringLiteral("sum"), Calculation::Sum},         {QStringLiteral("count"), Calculation::Count},
        {QStringLiteral("average"), Calculation::Average}, {QStringLiteral("min"), Calculation::Minimum},
        {QStringLiteral("max"), Calculation::Maximum},     {QStringLiteral("first"), Calculation::First},
        {QStringLiteral("last"), Calculation::Last},
    };
    const QString c = word("berekening");
    if (!calculations.contains(c))
        fail(QStringLiteral("berekening '%1' bestaat niet (sum count average min max first last)").arg(c));
    v.calculation = calculations.value(c);
    // Only count can do without an expression: "count reset vat" has none because the next word is
    // reset, while "count amount" takes amount.
    if (v.calculation != Calculation::Count || (more() && tokens_[pos_].text != u"reset"))
        v.expression = word("uitdrukking");
    while (more()) {
        const QString k = word("kenmerk");
        if (k != u"reset")
            fail(QStringLiteral("onbekend kenmerk '%1'").arg(k));
        // Stored as empty for the whole report and as _page for a page; another name is taken for
        // a group. That name is looked up in finish(), so the group may be declared further down.
        v.reset = word("report, page of een groep");
        if (v.reset == u"report")
            v.reset.clear();
        else if (v.reset == u"page")
            v.reset = QStringLiteral("_page");
    }
    for (const auto& other : layout_.variables) {
        if (other.name.compare(v.name, Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("variabele bestaat al"));
    }
    layout_.variables.push_back(v);
}

// Opens a band and makes it the target for the elements that follow. A kind and group together may
// occur once; kinds without a group carry an empty group name, so a second title or detail band is
// refused.
void Parser::band()
{
    static const QHash<QString, BandKind> kinds = {
        {QStringLiteral("title"), BandKind::Title},
        {QStringLiteral("pageheader"), BandKind::PageHeader},
        {QStringLiteral("groupheader"), BandKind::GroupHeader},
        {QStringLiteral("detail"), BandKind::Detail},
        {QStringLiteral("groupfooter"), BandKind::GroupFooter},
        {QStringLiteral("pagefooter"), BandKind::PageFooter},
        {QStringLiteral("summary"), BandKind::Summary},
    };
    const QString kind = word("soort band");
    element_ = QStringLiteral("band ") + kind;
    if (!kinds.contains(kind))
        fail(QStringLiteral("onbekende band '%1'").arg(kind));
    Band b;
    b.kind = kinds.value(kind);
    b.line = line_;
    if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) {
        b.group = word("groepsnaam");
        element_ += u' ' + b.group;
        const bool known = std::any_of(layout_.groups.begin(), layout_.groups.end(), [&](const Group& g) {
            return g.name.compare(b.group, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            fail(QStringLiteral("groep '%1' is niet gedeclareerd").arg(b.group));
    }
    b.height = number("hoogte");
    if (b.height < 0 || b.height > 1000)
        fail(QStringLiteral("hoogte %1 kan niet").arg(b.height));
    // reprint is accepted only for a group header and bottom only for the summary; on other bands
    // they end in the error for an unknown attribute.
    while (more()) {
        const QString k = word("kenmerk");
        if (k == u"newpage")
            b.newPage = true;
        else if (k == u"reprint" && b.kind == BandKind::GroupHeader)
            b.reprint = true;
        else if (k == u"bottom" && b.kind == BandKind::Summary)
            b.atBottom = true;
        else if (k == u"when")
            b.printWhen = word("voorwaarde");
        else
            fail(QStringLiteral("onbekend kenmerk '%1'").arg(k));
    }
    for (const auto& other : layout_.bands) {
        if (other.kind == b.kind && other.group.compare(b.group, Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("deze band bestaat al (regel %1)").arg(other.line));
    }
    layout_.bands.push_back(std::move(b));
    band_ = &layout_.bands.back();
}

// Adds one element to the current band. Its style is built in layers: body if that is declared,
// then the style named on the line, then the separate attributes. Position and size are checked
// after the loop, because attributes may come in any order.
void Parser::element(ElementKind kind, const QString& keyword)
{
    element_ = keyword;
    Element e;
    e.kind = kind;
    e.line = line_;
    if (const auto s = styles->find(QStringLiteral("body")); s != styles->end()) {
        e.style = *s;
        e.styleName = QStringLiteral("body");
    }
    // A box without a pen attribute gets this width, and elementLine leaves it out again when
    // writing.
    if (kind == ElementKind::Box)
        e.pen = 0.25;
    if (kind == ElementKind::Picture && more() && tokens_[pos_].text == u"field" && !tokens_[pos_].quoted) {
        ++pos_;
        e.fromField = true;
    }
    if (kind != ElementKind::Line && kind != ElementKind::Box) {
        e.content = take("inhoud").text;
        // Keeps the name in messages to 30 characters: a content of 31 becomes its first 27 and
        // three dots. This comes before the band check, so that its message already names the
        // element.
        element_ = keyword + u' ' + (e.content.size() > 30 ? e.content.left(27) + QStringLiteral("...") : e.content);
    }
    e.label = element_;
    if (!band_)
        fail(QStringLiteral("een element staat in een band; er staat nog geen 'band' boven"));
    // The named style first, so that the attributes after it on the line change it.
    for (std::size_t i = pos_; i + 1 < tokens_.size(); ++i) {
        // Looking ahead makes "pt 9 style amount" end at 9 points even if amount says 8. The scan
        // begins after the content, and if style occurs twice the last one counts. The loop
        // further down only steps over the name.
        if (tokens_[i].text == u"style" && !tokens_[i].quoted) {
            const QString name = tokens_[i + 1].text;
            if (!styles->contains(name))
                fail(QStringLiteral("stijl '%1' bestaat niet").arg(name));
            e.style = styles->value(name);
            e.styleName = name;
        }
    }
    // Separate flags are needed because 0,0 is a valid position and cannot mean "not given".
    bool placed = false, sized = false, ended = false;
    while (more()) {
        const QString k = word("kenmerk");
        if (k == u"at") {
            std::tie(e.x, e.y) = pair("positie", u',');
            placed = true;
        } else if (k == u"size" && kind != ElementKind::Line) {
            std::tie(e.width, e.height) = pair("afmeting", u'x');
            if (e.width <= 0 || e.height <= 0)
                fail(QStringLiteral("breedte en hoogte moeten groter dan 0 zijn"));
            sized = true;
        } else if (k == u"to" && kind == ElementKind::Line) {
            std::tie(e.x2, e.y2) = pair("eindpunt", u',');
            ended = true;
        } else if (k == u"style")
            word("stijlnaam");
        else if (k == u"id")
            e.id = word("id");
        else if (k == u"when")
            e.printWhen = word("voorwaarde");
        else if (k == u"stretch")
            e.stretch = true;
        else if (k == u"float")
            e.floats = true;
        else if ((k == u"pen" || k == u"width") && (kind == ElementKind::Line || kind == ElementKind::Box)) {
            e.pen = number("lijndikte");
            if (e.pen < 0 || e.pen > 10)
                fail(QStringLiteral("lijndikte %1 kan niet").arg(e.pen));
        } else if (k == u"fill" && kind == ElementKind::Box)
            e.fill = colour();
        else if (k == u"radius" && kind == ElementKind::Box)
            e.radius = number("straal");
        else if (k == u"format" && kind == ElementKind::Field)
            e.format = word("opmaak");
        else if (k == u"blankzero" && kind == ElementKind::Field)
            e.blankZero = true;
        else if (k == u"text" && (kind == ElementKind::Code128 || kind == ElementKind::Code39))
            e.humanReadable = true;
        else if (k == u"check" && kind == ElementKind::Code39)
            e.checkDigit = true;
        else if (!styleAttribute(k, e.style))
            fail(QStringLiteral("onbekend kenmerk '%1'").arg(k));
    }
    if (!placed)
        fail(QStringLiteral("positie ontbreekt (at x,y)"));
    if (kind == ElementKind::Line) {
        if (!ended)
            fail(QStringLiteral("eindpunt ontbreekt (to x,y)"));
        // A line takes its size from its end points, in either direction: 180,8 to 0,8 gives width
        // 180 and height 0, while x stays 180.
        e.width = std::abs(e.x2 - e.x);
        e.height = std::abs(e.y2 - e.y);
    } else if (!sized)
        fail(QStringLiteral("afmeting ontbreekt (size BxH)"));
    // The 0.01 mm leaves room for rounding. In a band of 8, an element at y 5 may be 3.005 high,
    // since 8.005 is within 8.01; a height of 3.02 fails. An element with stretch must fit with
    // its declared size as well.
    const double top = std::min(e.y, kind == ElementKind::Line ? e.y2 : e.y);
    const double bottom = kind == ElementKind::Line ? std::max(e.y, e.y2) : e.y + e.height;
    if (top < -0.01 || bottom > band_->height + 0.01)
        fail(QStringLiteral("valt buiten de band (hoogte %1 mm)").arg(band_->height));
    const auto& p = layout_.page;
    // x counts from the left margin, so with a left margin of 15 an element may start at -15, and
    // it may run on through the right margin. The check uses the page setup read so far, so page
    // and margins belong above the bands.
    const double left = std::min(e.x, kind == ElementKind::Line ? e.x2 : e.x);
    const double right = kind == ElementKind::Line ? std::max(e.x, e.x2) : e.x + e.width;
    if (left < -p.left - 0.01 || right > p.printableWidth() + p.right + 0.01)
        fail(QStringLiteral("valt buiten de pagina"));
    band_->elements.push_back(std::move(e));
}

// parseLayout calls this for the outermost parser alone, after the includes have added their
// groups, variables and page settings.
void Parser::finish()
{
    element_.clear();
    line_ = 0;
    for (const auto& v : layout_.variables) {
        if (v.reset.isEmpty() || v.reset == u"_page")
            continue;
        const bool known = std::any_of(layout_.groups.begin(), layout_.groups.end(), [&](const Group& g) {
            return g.name.compare(v.reset, Qt::CaseInsensitive) == 0;
        });
        if (!known) {
            line_ = v.line;
            element_ = QStringLiteral("variable ") + v.name;
            fail(QStringLiteral("groep '%1' bestaat niet").arg(v.reset));
        }
    }
    // At least 10 mm must remain in both directions. The error is thrown without fail() because it
    // belongs to no single line: page, margins and an include may each have set a part.
    const auto& p = layout_.page;
    if (p.printableWidth() < 10 || p.pageHeight() - p.top - p.bottom < 10)
        throw Error(ErrorKind::Syntax, QStringLiteral("%1: de marges laten geen plaats op de pagina").arg(file_));
}

} // namespace

// Owns the style table during the parse. The Layout receives its styles only after finish(), in
// order of first declaration and each with its last definition.
Layout parseLayout(const QString& text, const QString& name, const QString& folder, const QStringList& includeFolders)
{
    Layout layout;
    layout.name = name;
    layout.folder = folder;
    layout.includeFolders = includeFolders;
    QHash<QString, Style> styles;
    QStringList order;
    Parser parser(layout, name, 0);
    parser.styles = &styles;
    parser.styleOrder = &order;
    parser.parse(text);
    parser.finish();
    for (const QString& n : order)
        layout.styles.emplace_back(n, styles.value(n));
    return layout;
}

// Passes no include folders, so an include with a relative name is read beside the layout. The
// absolute folder keeps that independent of the current directory.
Layout loadLayout(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::Missing, QStringLiteral("rapport %1 is niet te lezen").arg(path));
    const QFileInfo info(path);
    return parseLayout(QString::fromUtf8(f.readAll()), info.fileName(), info.absolutePath());
}

// The pointer goes into bands, so adding or removing bands can invalidate it; null means there is
// no such band. For a kind without a group the group must be empty to match.
const Band* Layout::band(BandKind kind, const QString& group) const
{
    for (const auto& b : bands) {
        if (b.kind == kind && b.group.compare(group, Qt::CaseInsensitive) == 0)
            return &b;
    }
    return nullptr;
}

// Works on a copy, so both inputs stay as they are. The letterhead's elements come after the
// document's own in a band. A document element whose id the letterhead also uses is dropped,
// whichever band it stands in; ids are compared with case, and elements without one stay.
Layout mergeHeader(const Layout& document, const Layout& header)
{
    Layout merged = document;
    QStringList ids;
    for (const auto& hb : header.bands) {
        for (const auto& he : hb.elements) {
            if (!he.id.isEmpty())
                ids.append(he.id);
        }
    }
    for (auto& band : merged.bands) {
        std::erase_if(band.elements, [&](const Element& e) { return !e.id.isEmpty() && ids.contains(e.id); });
    }
    for (const auto& hb : header.bands) {
        auto target = std::find_if(merged.bands.begin(), merged.bands.end(), [&](const Band& b) {
            return b.kind == hb.kind && b.group.compare(hb.group, Qt::CaseInsensitive) == 0;
        });
        if (target == merged.bands.end()) {
            if (hb.kind == BandKind::GroupHeader || hb.kind == BandKind::GroupFooter)
                continue; // the document has no such group
            // Takes over the band's settings but not its elements, since the loop below adds those
            // with their mark and adjusted paths.
            Band copy = hb;
            copy.elements.clear();
            merged.bands.push_back(copy);
            // push_back can move the vector, so the iterator has to be taken anew.
            target = merged.bands.end() - 1;
        }
        // A band only grows: 20 in the document and 35 in the letterhead give 35, while a document
        // band of 40 stays 40.
        target->height = std::max(target->height, hb.height);
        for (const auto& he : hb.elements) {
            Element copy = he;
            // layoutText skips elements that carry this mark.
            copy.fromHeader = true;
            // merged keeps the document's folder, so a relative picture path from the letterhead
            // is tied to the letterhead's folder here. With fromField the content is an
            // expression, not a path, and is left alone.
            if (copy.kind == ElementKind::Picture && !copy.fromField && QFileInfo(copy.content).isRelative())
                copy.content = QDir(header.folder).filePath(copy.content);
            target->elements.push_back(copy);
        }
    }
    return merged;
}

} // namespace orv::report
