// A report or label layout as the engine uses it: page, styles, groups, variables and bands of
// elements. Positions and sizes are millimetres; x counts from the left margin, y from the band top.
// layout_file.h reads it from its text form.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace orv::report {

enum class Align { Left, Center, Right };

struct Style {
    // The family every layout starts with, so that pages measure the same on every machine. A literal
    // shares its text: a style made for every item of a page allocates nothing for it.
    QString family = QStringLiteral("DejaVu Sans");
    double points = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
    Align align = Align::Left;
};

enum class ElementKind { Text, Field, Line, Box, Picture, Code128, Code39 };

struct Element {
    ElementKind kind = ElementKind::Text;
    QString label; // how messages name it: "field amount", "line 42"
    QString id; // optional; a letterhead element replaces the element of the same id
    double x = 0, y = 0; // top left; for a line its start
    double width = 0, height = 0;
    double x2 = 0, y2 = 0; // the end of a line
    // Text: the words, with {expression} parts; field and barcode: the expression; picture: a file
    // name relative to the layout, or with `fromField` an expression giving bytes or a file name.
    QString content;
    bool fromField = false;
    Style style;
    QString format; // picture of a number, date or logical; see format.h
    bool blankZero = false;
    QString printWhen; // expression; the element prints when it is true
    bool stretch = false; // text grows downwards; a line or box grows with the band
    bool floats = false; // moves down as far as the stretching elements above it grew
    double pen = 0.25; // line and frame width
    QColor fill; // box fill; invalid for none
    double radius = 0; // rounded box corners
    bool humanReadable = false; // barcode: the text under the bars
    bool checkDigit = false; // Code 39: add the modulo 43 check character
    bool fromHeader = false; // merged from a letterhead layout
    QString styleName; // the named style it was written with ("body" when none was named)
    int line = 0; // in the layout file, for messages
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, Summary };

struct Band {
    BandKind kind = BandKind::Detail;
    QString group; // group header and footer: the group's name
    double height = 0;
    bool newPage = false; // title, summary, group header: start on a page of its own
    bool reprint = false; // group header: printed again on each page the group continues on
    bool atBottom = false; // summary: stands at the bottom of the last page
    QString printWhen;
    std::vector<Element> elements;
    int line = 0; // in the layout file, for messages
};

struct Group {
    QString name;
    QString key; // expression; a new group starts where its value changes
    bool newPage = false;
};

enum class Calculation { Sum, Count, Average, Minimum, Maximum, First, Last };

struct Variable {
    QString name;
    QString expression;
    Calculation calculation = Calculation::Sum;
    QString reset; // empty: the whole run; "_page": each page; else a group's name
    int line = 0;
};

struct PageSetup {
    double width = 210, height = 297; // portrait sizes; `landscape` swaps them when printing
    bool landscape = false;
    QString paper = QStringLiteral("A4"); // a name Qt knows, or "custom"
    double left = 15, top = 12, right = 15, bottom = 12;
    int columns = 1; // label sheets: detail bands side by side
    double columnWidth = 0; // 0: the printable width shared out
    double columnGap = 0;
    int tray = 0; // paper bin number as the workstation's printer settings give it; 0 default
    int copies = 1;
    QString printer; // empty: the program's current printer

    [[nodiscard]] double pageWidth() const { return landscape ? height : width; }
    [[nodiscard]] double pageHeight() const { return landscape ? width : height; }
    [[nodiscard]] double printableWidth() const { return pageWidth() - left - right; }
};

struct Layout {
    QString name; // the file name, for messages
    QString folder; // where pictures are found
    QStringList includeFolders; // where includes are looked for before the layout's own folder
    bool labels = false;
    PageSetup page;
    QChar decimalPoint = u',';
    QChar thousands = u'.';
    std::vector<Group> groups; // outermost first
    std::vector<Variable> variables;
    std::vector<Band> bands;
    QStringList includes; // the files the layout includes, as written
    std::vector<std::pair<QString, Style>> styles; // every named style it knows, included ones first

    [[nodiscard]] const Band* band(BandKind kind, const QString& group = {}) const;
};

// The letterhead merge: every element of `header` joins the band of the same kind in `document`
// (the band is added when the document has none), replacing a document element with the same id.
// A band keeps the larger of both heights. Merged elements are marked fromHeader.
Layout mergeHeader(const Layout& document, const Layout& header);

} // namespace orv::report
