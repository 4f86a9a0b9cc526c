// The result of the engine: pages of positioned items in millimetres from the page's top left.
// Printer, preview and PDF paint these pages; the file outputs read them.
#pragma once

#include "platform/base/value.h"
#include "platform/report/layout.h"

#include <QByteArray>
#include <QRectF>
#include <memory>
#include <variant>
#include <vector>

namespace orv::report {

// Where an item came from, for the outputs that rebuild rows and cells.
// Stands in a text for the number of pages of its run, where the output fills that number in after the
// run's last page: a run that shows it only in texts is then laid out once. Only a text item marked as
// waiting for that number holds it in that sense.
inline constexpr QChar pagesMark {0xE000};

struct Origin {
    BandKind band = BandKind::Detail;
    int instance = 0; // counts the printed bands of the run, so items of one band share it
    int element = 0; // the element's place in its band
};

// One line of text. A text that wraps gives one item per line, all with the same origin.
struct TextItem {
    QRectF box; // the line's box; the text is aligned in it horizontally and stands at its top
    QString text;
    Style style;
    Value value; // a field's number or date, for outputs that keep them as such; else nothing
    QString format;
    Origin origin;
    bool pagesLater = false; // `pagesMark` in the text stands for the number of pages
};

struct LineItem {
    QPointF from, to;
    double pen = 0.25;
    QColor colour = Qt::black;
    Origin origin;
};

struct BoxItem {
    QRectF box;
    double pen = 0.25; // 0: no frame
    QColor colour = Qt::black;
    QColor fill;
    double radius = 0;
    Origin origin;
};

// Solid rectangles: barcode bars, drawn as vectors by every output.
struct BarsItem {
    std::vector<QRectF> bars;
    QString data; // the encoded text
    Origin origin;
};

struct PictureItem {
    QRectF box;
    std::shared_ptr<const QByteArray> bytes; // PNG, JPEG or SVG as read from its file
    bool svg = false;
    Origin origin;
};

using Item = std::variant<TextItem, LineItem, BoxItem, BarsItem, PictureItem>;

struct Page {
    double width = 210, height = 297;
    bool landscape = false;
    int number = 1; // within its run
    int run = 0; // runs put into one document count from 0
    std::vector<Item> items;
};

// Printer settings of the document's first run, for the printer output.
struct PrintSettings {
    QString printer;
    QString paper = QStringLiteral("A4");
    int tray = 0;
    int copies = 1;
};

struct Document {
    QString title;
    std::vector<Page> pages;
    PrintSettings print;
};

} // namespace orv::report
