/*
 * Lets the user draw a report layout. LayoutCanvas paints the bands and their elements and changes
 * them by mouse and keyboard; LayoutDesigner puts a tool bar and a property panel around it, and
 * saves and previews. Both work on the designer's one layout, to which the canvas holds a
 * reference. The canvas reports back through onSelectionChanged, which refills the panel, and
 * onChanged, which marks the layout modified; the panel writes back through applyPanel().
 * Positions are millimetres from the left margin and the top of the band, and become pixels only
 * on the canvas.
 */
#include "printing/designer.h"

#include "platform/base/error.h"
#include "platform/report/barcode.h"
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"
#include "platform/report/paint.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "printing/environment.h"
#include "printing/prepare.h"
#include "printing/preview_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace orv::printing {

using namespace ui::layout;
using report::Band;
using report::BandKind;
using report::Element;
using report::ElementKind;

namespace {

constexpr double pageMargin = 24; // pixels around the page
constexpr double stripHeight = 18; // the band's name above its area
// The side of the square handle in pixels; the mouse tests add 2 pixels around it.
constexpr double handleSize = 7;
constexpr double step = 0.5; // millimetres a key or the mouse moves by

// Rounds to the nearest half millimetre: 3.3 gives 3.5 and 3.2 gives 3.0.
double snap(double mm)
{
    return std::round(mm / step) * step;
}

// The sort key that puts bands in the order in which they print. Group headers count up and group
// footers count down, so that inner groups close first: groups 0 and 1 have headers 20 and 21, but
// footers 200 and 199. A group name that is not found counts as group 0. The gaps leave room for
// 80 groups before a header would reach the detail's 100.
int printRank(const report::Layout& l, const Band& b)
{
    const auto groupIndex = [&] {
        for (size_t i = 0; i < l.groups.size(); ++i)
            if (l.groups[i].name.compare(b.group, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return 0;
    };
    switch (b.kind) {
    case BandKind::Title:
        return 0;
    case BandKind::PageHeader:
        return 10;
    case BandKind::GroupHeader:
        return 20 + groupIndex();
    case BandKind::Detail:
        return 100;
    case BandKind::GroupFooter:
        return 200 - groupIndex();
    case BandKind::Summary:
        return 300;
    case BandKind::PageFooter:
        return 400;
    }
    return 500;
}

QString bandCaption(const Band& b)
{
    switch (b.kind) {
    case BandKind::Title:
        return QStringLiteral("Titel");
    case BandKind::PageHeader:
        return QStringLiteral("Paginahoofding");
    case BandKind::GroupHeader:
        return QStringLiteral("Groepshoofding ") + b.group;
    case BandKind::Detail:
        return QStringLiteral("Detail");
    case BandKind::GroupFooter:
        return QStringLiteral("Groepsvoet ") + b.group;
    case BandKind::Summary:
        return QStringLiteral("Samenvatting");
    case BandKind::PageFooter:
        return QStringLiteral("Paginavoet");
    }
    return {};
}

QString kindCaption(ElementKind k)
{
    switch (k) {
    case ElementKind::Text:
        return QStringLiteral("Tekst");
    case ElementKind::Field:
        return QStringLiteral("Veld");
    case ElementKind::Line:
        return QStringLiteral("Lijn");
    case ElementKind::Box:
        return QStringLiteral("Kader");
    case ElementKind::Picture:
        return QStringLiteral("Afbeelding");
    case ElementKind::Code128:
        return QStringLiteral("Barcode 128");
    case ElementKind::Code39:
        return QStringLiteral("Barcode 39");
    }
    return {};
}

// Decides both which style controls the panel shows and whether applyPanel() writes them back. The
// two must agree, or values left in hidden controls would end up in the element.
bool hasFont(ElementKind k)
{
    return k == ElementKind::Text || k == ElementKind::Field || k == ElementKind::Code128 || k == ElementKind::Code39;
}

// Lines and boxes have no content: the panel hides the field for them, and applyPanel() leaves
// their content alone.
bool hasContent(ElementKind k)
{
    return k != ElementKind::Line && k != ElementKind::Box;
}

// Compares the names with upper and lower case distinct. The pointer leads into the layout's own
// styles, so it must not be kept while that list changes; callers copy the style at once.
const report::Style* styleNamed(const report::Layout& l, const QString& name)
{
    for (const auto& [n, s] : l.styles)
        if (n == name)
            return &s;
    return nullptr;
}

// The label of an element as messages name it, like the layout file's reader does.
QString labelOf(const Element& e)
{
    const QString keyword = kindCaption(e.kind).toLower();
    if (!hasContent(e.kind))
        return keyword;
    // A long content is cut to 27 characters plus three dots, so the quoted part stays within 30.
    return keyword + u' ' + (e.content.size() > 30 ? e.content.left(27) + QStringLiteral("...") : e.content);
}

// Every expression stands in for its value: the preview shows what goes where.
class SampleEvaluator : public report::Evaluator {
public:
    // The contents of the layout's barcodes. They must be filled in before the engine runs,
    // because compile() looks them up to choose the kind of sample.
    QStringList barcodes;
    std::unique_ptr<report::CompiledExpression> compile(const QString& text) override
    {
        class Sample : public report::CompiledExpression {
        public:
            explicit Sample(Value v) : value_(std::move(v)) { }
            Value evaluate(const report::Scope&) const override { return value_; }

        private:
            Value value_;
        };
        // Code 39 has no signs for the « and » of the usual sample, so a barcode gets digits. The
        // test goes by the text of the expression: a field with the same expression as a barcode
        // shows the digits too.
        if (barcodes.contains(text))
            return std::make_unique<Sample>(Value(QStringLiteral("12345678")));
        return std::make_unique<Sample>(Value(QStringLiteral("«") + text.trimmed() + QStringLiteral("»")));
    }
};

} // namespace

// ---------------------------------------------------------------- canvas

LayoutCanvas::LayoutCanvas(report::Layout& layout, QWidget* parent) : QWidget(parent), layout_(layout)
{
    setObjectName(QStringLiteral("canvas"));
    setFocusPolicy(Qt::StrongFocus);
    // Move events must arrive without a pressed button as well, since mouseMoveEvent() changes the
    // cursor over handles and band edges.
    setMouseTracking(true);
    layoutChanged();
}

// To be called after bands are added, or heights or the zoom change: it rebuilds the display order
// and the size of the canvas. The order is a list of indexes; layout_.bands itself is not sorted,
// so a band number in a selection is a place in layout_.bands and not a place on the screen.
void LayoutCanvas::layoutChanged()
{
    order_.clear();
    for (size_t i = 0; i < layout_.bands.size(); ++i)
        order_.push_back(static_cast<int>(i));
    // A stable sort keeps bands of equal rank in the order of the layout.
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        return printRank(layout_, layout_.bands[static_cast<size_t>(a)])
            < printRank(layout_, layout_.bands[static_cast<size_t>(b)]);
    });
    // Checks the band only; an element number that is too high is caught in selectedElement().
    if (selected_.valid() && selected_.band >= static_cast<int>(layout_.bands.size()))
        selected_ = {};
    updateGeometry();
    // The scroll area leaves the size of its widget alone, so the canvas has to take its new size
    // itself.
    resize(sizeHint());
    update();
}

double LayoutCanvas::pxPerMm() const
{
    // At zoom 1 an inch of 25.4 mm takes 96 pixels, which makes a millimetre about 3.78 pixels and
    // 10 mm about 37.8.
    return zoom_ * 96.0 / 25.4;
}

// The pixel where x = 0 of an element lies: the left margin, not the edge of the paper. A negative
// x therefore falls inside the margin.
double LayoutCanvas::left() const
{
    return pageMargin + layout_.page.left * pxPerMm();
}

void LayoutCanvas::setZoom(double zoom)
{
    // Whatever the buttons multiply up to, the zoom stays between half and three times the size.
    zoom_ = std::clamp(zoom, 0.5, 3.0);
    layoutChanged();
}

// The height follows from the bands and not from the paper: bands of 10 and 5 mm at zoom 1 give 24
// + 18 + 37.8 + 18 + 18.9 + 24, which is 140 pixels once the fraction is cut off.
QSize LayoutCanvas::sizeHint() const
{
    double h = pageMargin;
    for (const Band& b : layout_.bands)
        h += stripHeight + b.height * pxPerMm();
    return QSize(static_cast<int>(2 * pageMargin + layout_.page.pageWidth() * pxPerMm()),
                 static_cast<int>(h + pageMargin));
}

// Adds up strips and heights in display order until it meets the band. The result spans the full
// paper width, leaves out the strip with the name, and is empty for an unknown band.
QRectF LayoutCanvas::bandRect(int band) const
{
    double y = pageMargin;
    for (int i : order_) {
        const Band& b = layout_.bands[static_cast<size_t>(i)];
        y += stripHeight;
        const double h = b.height * pxPerMm();
        if (i == band)
            return QRectF(pageMargin, y, layout_.page.pageWidth() * pxPerMm(), h);
        y += h;
    }
    return {};
}

QRectF LayoutCanvas::elementRect(ElementRef ref) const
{
    // Without an element the reference stands for the band itself, so its area is returned.
    if (!ref.valid() || ref.element < 0)
        return bandRect(ref.band);
    const Band& b = layout_.bands[static_cast<size_t>(ref.band)];
    const Element& e = b.elements[static_cast<size_t>(ref.element)];
    const QRectF area = bandRect(ref.band);
    const double px = pxPerMm();
    if (e.kind == ElementKind::Line) {
        const QPointF a(left() + e.x * px, area.top() + e.y * px);
        const QPointF z(left() + e.x2 * px, area.top() + e.y2 * px);
        // The end of a line may lie left of or above its start, hence normalized(). The 2 pixels
        // on each side give a horizontal or vertical line a rectangle that the mouse can hit.
        return QRectF(a, z).normalized().adjusted(-2, -2, 2, 2);
    }
    return QRectF(left() + e.x * px, area.top() + e.y * px, e.width * px, e.height * px);
}

// The handle sits on the end point of a line and on the lower right corner of other elements. It
// is centred there, so half of it sticks out of the element.
QRectF LayoutCanvas::handleRect(ElementRef ref) const
{
    if (!ref.valid() || ref.element < 0)
        return {};
    const Element& e = layout_.bands[static_cast<size_t>(ref.band)].elements[static_cast<size_t>(ref.element)];
    QPointF corner;
    if (e.kind == ElementKind::Line) {
        const QRectF area = bandRect(ref.band);
        corner = QPointF(left() + e.x2 * pxPerMm(), area.top() + e.y2 * pxPerMm());
    } else {
        corner = elementRect(ref).bottomRight();
    }
    return QRectF(corner - QPointF(handleSize / 2, handleSize / 2), QSizeF(handleSize, handleSize));
}

int LayoutCanvas::bandAt(QPointF p) const
{
    for (int i : order_) {
        const QRectF r = bandRect(i);
        // The strip with the name belongs to the band below it. The 3 extra pixels let the lower
        // edge be taken from just underneath; there the upper band wins, because the bands are
        // tried from top to bottom.
        if (p.y() >= r.top() - stripHeight && p.y() < r.bottom() + 3)
            return i;
    }
    return -1;
}

ElementRef LayoutCanvas::hit(QPointF p) const
{
    const int band = bandAt(p);
    if (band < 0)
        return {};
    const auto& elements = layout_.bands[static_cast<size_t>(band)].elements;
    // The smallest element under the mouse wins, so that a field inside a box can be taken.
    int best = -1;
    double bestArea = 0;
    // Runs backwards and replaces only on a smaller area, so of two elements of equal size the one
    // painted last is taken.
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
        // Elements marked fromHeader are not painted in their band either, so they must not catch
        // a click.
        if (elements[static_cast<size_t>(i)].fromHeader)
            continue;
        const QRectF r = elementRect({band, i}).adjusted(-2, -2, 2, 2);
        if (!r.contains(p))
            continue;
        const double area = r.width() * r.height();
        if (best < 0 || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    // With no element under the mouse this is the band with element -1, which selects the band
    // itself.
    return {band, best};
}

void LayoutCanvas::select(ElementRef ref)
{
    // Choosing the same thing again sends no signal. Code that changes the selected element in
    // place must therefore call onSelectionChanged itself, as moveSelected() and resizeSelected()
    // do.
    if (ref == selected_)
        return;
    selected_ = ref;
    update();
    if (onSelectionChanged)
        onSelectionChanged();
}

// Null when nothing or just a band is selected. The pointer leads into the band's vector, so it is
// void once an element is added to or removed from that band.
Element* LayoutCanvas::selectedElement()
{
    if (!selected_.valid() || selected_.element < 0)
        return nullptr;
    auto& elements = layout_.bands[static_cast<size_t>(selected_.band)].elements;
    return selected_.element < static_cast<int>(elements.size()) ? &elements[static_cast<size_t>(selected_.element)]
                                                                 : nullptr;
}

// Also gives the band when one of its elements is selected, so callers that tell the two apart
// must ask for selectedElement() first.
Band* LayoutCanvas::selectedBand()
{
    return selected_.valid() ? &layout_.bands[static_cast<size_t>(selected_.band)] : nullptr;
}

void LayoutCanvas::startAdding(std::optional<ElementKind> kind)
{
    // Without a kind this ends the adding mode and restores the arrow.
    adding_ = kind;
    setCursor(kind ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Repaints and reports a finished change. It does not recompute the order or the size; a change of
// band heights needs layoutChanged() as well.
void LayoutCanvas::changed()
{
    update();
    if (onChanged)
        onChanged();
}

// Keeps an element on the paper, margins included: with margins of 10 mm and 190 mm between them,
// x runs from -10 to 200. At the top it stops at the band's edge. The lower edge of the band is
// not looked at here; the callers either limit the element or make the band taller.
void LayoutCanvas::clamp(Element& e, const Band& b) const
{
    const auto& p = layout_.page;
    const double minX = -p.left;
    const double maxX = p.printableWidth() + p.right;
    if (e.kind == ElementKind::Line) {
        const double dx = std::clamp(std::min(e.x, e.x2), minX, maxX) - std::min(e.x, e.x2);
        const double over = std::max(e.x, e.x2) + dx - maxX;
        // A line is shifted as a whole and keeps its length and slope. From 195 to 215 with a
        // limit of 200 it is 15 over, and becomes 180 to 200.
        const double shift = dx - std::max(0.0, over);
        e.x += shift;
        e.x2 += shift;
        const double dy = std::max(0.0, -std::min(e.y, e.y2));
        e.y += dy;
        e.y2 += dy;
        e.width = std::abs(e.x2 - e.x);
        e.height = std::abs(e.y2 - e.y);
    } else {
        // The width must be limited before x, because the largest x depends on it; a width above
        // the paper's would leave no valid range for x.
        e.width = std::clamp(e.width, 1.0, maxX - minX);
        e.height = std::max(e.height, 1.0);
        e.x = std::clamp(e.x, minX, maxX - e.width);
        e.y = std::max(e.y, 0.0);
    }
    (void)b;
}

ElementRef LayoutCanvas::addElement(ElementKind kind, int band, QPointF mm)
{
    if (band < 0 || band >= static_cast<int>(layout_.bands.size()))
        return {};
    Band& b = layout_.bands[static_cast<size_t>(band)];
    Element e;
    e.kind = kind;
    e.x = snap(mm.x());
    e.y = snap(mm.y());
    // A new element takes over the values of the layout's style "body" if there is one; otherwise
    // it keeps the defaults of Element.
    if (const report::Style* body = styleNamed(layout_, QStringLiteral("body"))) {
        e.style = *body;
        e.styleName = QStringLiteral("body");
    }
    switch (kind) {
    case ElementKind::Text:
        e.content = QStringLiteral("Tekst");
        e.width = 40;
        e.height = 5;
        break;
    case ElementKind::Field:
        e.content = QStringLiteral("veld");
        e.width = 30;
        e.height = 5;
        break;
    case ElementKind::Line:
        e.x2 = e.x + 40;
        e.y2 = e.y;
        e.width = 40;
        break;
    case ElementKind::Box:
        e.width = 40;
        e.height = 10;
        break;
    case ElementKind::Picture:
        e.content = QStringLiteral("logo.svg");
        e.width = 20;
        e.height = 20;
        break;
    case ElementKind::Code128:
    case ElementKind::Code39:
        e.content = QStringLiteral("nummer");
        e.width = 50;
        e.height = 12;
        e.humanReadable = true;
        break;
    }
    clamp(e, b);
    const double bottom = kind == ElementKind::Line ? std::max(e.y, e.y2) : e.y + e.height;
    if (bottom > b.height) {
        // An element placed too low moves up, and the band grows only if that is not enough. A
        // text of 5 mm put at 8 in a band of 10 ends up at 5. A barcode of 12 mm in the same band
        // goes to 0, and the band becomes 12.
        e.y = std::max(0.0, b.height - (bottom - e.y));
        if (kind == ElementKind::Line)
            e.y2 = e.y;
        b.height = std::max(b.height, e.y + (kind == ElementKind::Line ? 0.0 : e.height));
    }
    e.label = labelOf(e);
    b.elements.push_back(e);
    // The canvas takes its new size first, since the band may have grown; then select() fills the
    // panel with the finished element.
    layoutChanged();
    select({band, static_cast<int>(b.elements.size()) - 1});
    changed();
    return selected_;
}

void LayoutCanvas::deleteSelected()
{
    if (!selectedElement())
        return;
    auto& elements = layout_.bands[static_cast<size_t>(selected_.band)].elements;
    elements.erase(elements.begin() + selected_.element);
    const int band = selected_.band;
    selected_ = {};
    // The selection falls back to the band, so that no element number is left pointing past the
    // end or at a neighbour.
    select({band, -1});
    changed();
}

void LayoutCanvas::moveSelected(double dx, double dy)
{
    Element* e = selectedElement();
    if (!e)
        return;
    Band& b = *selectedBand();
    // x2 and y2 move along for every kind, though only lines use them.
    e->x += dx;
    e->x2 += dx;
    const double top = e->kind == ElementKind::Line ? std::min(e->y, e->y2) : e->y;
    const double bottom = e->kind == ElementKind::Line ? std::max(e->y, e->y2) : e->y + e->height;
    // Arrow keys keep the element in its band: at y = 2 with height 5 in a band of 10, dy may run
    // from -2 to 3. std::clamp needs the low limit not above the high one, so the element must not
    // be taller than its band; adding, dropping and the panel see to that by growing the band.
    const double d = std::clamp(dy, -top, b.height - bottom);
    e->y += d;
    e->y2 += d;
    clamp(*e, b);
    if (onSelectionChanged)
        onSelectionChanged();
    changed();
}

void LayoutCanvas::resizeSelected(double dw, double dh)
{
    Element* e = selectedElement();
    if (!e)
        return;
    Band& b = *selectedBand();
    if (e->kind == ElementKind::Line) {
        e->x2 += dw;
        // With the keys the size stops at the lower edge of the band. Dragging the handle makes
        // the band taller instead, in mouseReleaseEvent().
        e->y2 = std::clamp(e->y2 + dh, 0.0, b.height);
    } else {
        e->width = std::max(1.0, e->width + dw);
        e->height = std::clamp(e->height + dh, 1.0, b.height - e->y);
    }
    clamp(*e, b);
    if (onSelectionChanged)
        onSelectionChanged();
    changed();
}

void LayoutCanvas::paintElement(QPainter& p, const Element& e, const QRectF& r) const
{
    const double px = pxPerMm();
    // Pen, brush, font and clipping are put back at the end, so that one element's settings do not
    // reach the next.
    p.save();
    switch (e.kind) {
    case ElementKind::Text:
    case ElementKind::Field: {
        QFont f = report::fontFor(e.style);
        // Turns the points of the style into millimetres, then into canvas pixels, then back into
        // points at the screen's resolution, so that text grows with the zoom. 10 points at zoom 1
        // are 3.53 mm or 13.3 pixels, which is 10 points again at 96 dots per inch. The lower
        // limit of 1 keeps the size positive, as Qt requires.
        f.setPointSizeF(std::max(1.0, e.style.points * 25.4 / 72.0 * px * 72.0 / logicalDpiY()));
        p.setFont(f);
        if (e.kind == ElementKind::Field)
            p.fillRect(r, QColor(232, 240, 252));
        p.setPen(e.kind == ElementKind::Field ? QColor(20, 60, 140) : e.style.colour);
        const Qt::Alignment h = e.style.align == report::Align::Right ? Qt::AlignRight
            : e.style.align == report::Align::Center                  ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft;
        // There is no data while designing, so a field shows its expression in square brackets.
        const QString text = e.kind == ElementKind::Field ? u'[' + e.content + u']' : e.content;
        p.setClipRect(r.adjusted(-1, -1, 1, 1));
        p.drawText(r, int(h | Qt::AlignTop | Qt::TextWordWrap), text);
        if (e.kind == ElementKind::Field) {
            p.setPen(QPen(QColor(120, 150, 200), 0, Qt::DotLine));
            p.drawRect(r);
        }
        break;
    }
    case ElementKind::Line: // drawn by the band, from end to end
        break;
    case ElementKind::Box: {
        QPen pen(e.style.colour, std::max(1.0, e.pen * px));
        // A box without a pen would be invisible; the dotted grey outline exists on the canvas
        // only.
        if (e.pen <= 0)
            pen = QPen(QColor(180, 180, 180), 0, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(e.fill.isValid() ? QBrush(e.fill) : Qt::NoBrush);
        p.drawRoundedRect(r, e.radius * px, e.radius * px);
        break;
    }
    case ElementKind::Picture: {
        bool drawn = false;
        if (!e.fromField) {
            // A relative name is looked up in the layout's folder; an absolute path is used as it
            // stands.
            const QString file = QDir(layout_.folder).filePath(e.content);
            if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
                QSvgRenderer svg(file);
                if (svg.isValid()) {
                    svg.render(&p, r);
                    drawn = true;
                }
            } else {
                QImage img(file);
                if (!img.isNull()) {
                    p.drawImage(r, img);
                    drawn = true;
                }
            }
        }
        // A picture that comes from a field, or whose file cannot be read, shows as a crossed
        // frame with its content as text.
        if (!drawn) {
            p.setPen(QPen(QColor(150, 150, 150), 0, Qt::DashLine));
            p.setBrush(QColor(245, 245, 245));
            p.drawRect(r);
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomLeft());
            p.setPen(QColor(90, 90, 90));
            p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, e.content);
        }
        break;
    }
    case ElementKind::Code128:
    case ElementKind::Code39: {
        const auto symbol = e.kind == ElementKind::Code128 ? report::barcode::code128(QStringLiteral("12345678"))
                                                           : report::barcode::code39(QStringLiteral("12345678"), false);
        QRectF bars = r;
        // The readable line takes a third of the height but no more than 3.5 mm: of a barcode 12
        // mm high, the bars keep 8.5.
        if (e.humanReadable)
            bars.setBottom(r.bottom() - std::min(r.height() / 3, 3.5 * px));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const QRectF& bar : report::barcode::layBars(symbol, bars))
            p.drawRect(bar);
        if (e.humanReadable) {
            QFont f = p.font();
            f.setPointSizeF(std::max(1.0, 2.6 * px * 72.0 / logicalDpiY()));
            p.setFont(f);
            p.setPen(QColor(20, 60, 140));
            p.drawText(QRectF(r.left(), bars.bottom(), r.width(), r.bottom() - bars.bottom()), Qt::AlignCenter,
                       u'[' + e.content + u']');
        }
        break;
    }
    }
    p.restore();
}

void LayoutCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(120, 128, 138));
    const double px = pxPerMm();
    const double pageW = layout_.page.pageWidth() * px;
    const QSize hint = sizeHint();
    // The white page is as long as the bands together, not as long as the paper.
    const QRectF page(pageMargin, pageMargin, pageW, hint.height() - 2 * pageMargin);
    p.fillRect(page.translated(3, 3), QColor(80, 86, 94));
    p.fillRect(page, Qt::white);

    QFont small = font();
    small.setPointSizeF(std::max(7.0, font().pointSizeF() - 1));
    for (int i : order_) {
        const Band& b = layout_.bands[static_cast<size_t>(i)];
        const QRectF area = bandRect(i);
        const QRectF strip(area.left(), area.top() - stripHeight, area.width(), stripHeight);
        const bool bandChosen = selected_.band == i && selected_.element < 0;
        p.fillRect(strip, bandChosen ? QColor(196, 214, 240) : QColor(228, 232, 238));
        p.setPen(QColor(70, 80, 95));
        p.setFont(small);
        QString caption = bandCaption(b) + QStringLiteral("  ·  %1 mm").arg(b.height);
        if (!b.printWhen.isEmpty())
            caption += QStringLiteral("  ·  als ") + b.printWhen;
        p.drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        // The margins of the page.
        p.setPen(QPen(QColor(200, 206, 214), 0, Qt::DashLine));
        p.drawLine(QPointF(left(), area.top()), QPointF(left(), area.bottom()));
        const double right = left() + layout_.page.printableWidth() * px;
        p.drawLine(QPointF(right, area.top()), QPointF(right, area.bottom()));
        p.setPen(QPen(QColor(170, 178, 190), 0));
        p.drawLine(area.bottomLeft(), area.bottomRight());

        p.save();
        // What sticks out of a band above or below is cut off, except for one pixel at the bottom.
        // To the sides the clipping leaves room beyond the paper.
        p.setClipRect(area.adjusted(-pageMargin, 0, pageMargin, 1));
        for (int k = 0; k < static_cast<int>(b.elements.size()); ++k) {
            const Element& e = b.elements[static_cast<size_t>(k)];
            if (e.fromHeader)
                continue;
            // Lines are drawn here from their end points, because elementRect() gives a rising and
            // a falling line the same rectangle.
            if (e.kind == ElementKind::Line) {
                p.setPen(QPen(e.style.colour, std::max(1.0, e.pen * px)));
                p.drawLine(QPointF(left() + e.x * px, area.top() + e.y * px),
                           QPointF(left() + e.x2 * px, area.top() + e.y2 * px));
            } else {
                paintElement(p, e, elementRect({i, k}));
            }
        }
        p.restore();
    }
    // The chosen element on top of everything, so that it stays in sight where it is moved over others.
    if (selected_.valid() && selected_.element >= 0) {
        // Reads the element without a check on its number, so code that removes or moves elements
        // must renew selected_ before the next repaint.
        const Element& e
            = layout_.bands[static_cast<size_t>(selected_.band)].elements[static_cast<size_t>(selected_.element)];
        if (e.kind != ElementKind::Line)
            paintElement(p, e, elementRect(selected_));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 110, 230), 1.5, Qt::DashLine));
        p.drawRect(elementRect(selected_).adjusted(-1, -1, 1, 1));
        p.setPen(QPen(QColor(0, 110, 230), 1));
        p.setBrush(Qt::white);
        p.drawRect(handleRect(selected_));
    }
}

void LayoutCanvas::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF pos = e->position();
    dragged_ = false;
    // While adding, a click does nothing else: a click on a band places the element, and one
    // outside the bands leaves the mode on.
    if (adding_) {
        const int band = bandAt(pos);
        if (band >= 0) {
            const QRectF area = bandRect(band);
            // The kind is copied first, because startAdding() clears adding_. Ending the mode here
            // makes one click add one element.
            const ElementKind kind = *adding_;
            startAdding(std::nullopt);
            addElement(kind, band,
                       QPointF((pos.x() - left()) / pxPerMm(), std::max(0.0, pos.y() - area.top()) / pxPerMm()));
        }
        return;
    }
    dragStart_ = pos;
    // The handle is tested before the elements, since it sticks out of its own element and hit()
    // could find a neighbour there.
    if (selectedElement() && handleRect(selected_).adjusted(-2, -2, 2, 2).contains(pos)) {
        drag_ = Drag::Resize;
        // The element as it was at the start. Each move is worked out afresh from this copy, so
        // rounding does not add up during the drag.
        dragOrigin_ = *selectedElement();
        return;
    }
    const ElementRef ref = hit(pos);
    if (ref.valid() && ref.element < 0) {
        const QRectF area = bandRect(ref.band);
        // The lower edge can be taken from 4 pixels above it to just under 3 below it, where
        // bandAt() stops. An element that lies there goes first, because this branch needs a hit
        // on the bare band.
        if (std::abs(pos.y() - area.bottom()) <= 4) {
            select(ref);
            drag_ = Drag::BandHeight;
            bandOrigin_ = layout_.bands[static_cast<size_t>(ref.band)].height;
            return;
        }
    }
    select(ref);
    if (selectedElement()) {
        drag_ = Drag::Move;
        dragOrigin_ = *selectedElement();
    }
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    if (drag_ == Drag::None) {
        const ElementRef r = hit(pos);
        const bool onEdge = r.valid() && r.element < 0 && std::abs(pos.y() - bandRect(r.band).bottom()) <= 4;
        const bool onHandle = selectedElement() && handleRect(selected_).adjusted(-2, -2, 2, 2).contains(pos);
        if (!adding_)
            setCursor(onHandle ? Qt::SizeFDiagCursor : onEdge ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    // The distance from the start of the drag is rounded, not the position: an element at 3.2
    // moves to 3.7 and stays off the half millimetre grid.
    const double dx = snap((pos.x() - dragStart_.x()) / pxPerMm());
    const double dy = snap((pos.y() - dragStart_.y()) / pxPerMm());
    // Stays set even when the mouse returns to its start, so the release then still counts as a
    // change.
    if (dx != 0 || dy != 0)
        dragged_ = true;
    if (drag_ == Drag::BandHeight) {
        Band& b = layout_.bands[static_cast<size_t>(selected_.band)];
        // The band cannot become lower than its lowest element, nor lower than 1 mm, so that
        // dragging the edge leaves no element outside.
        double lowest = 1;
        for (const Element& el : b.elements)
            lowest = std::max(lowest, el.kind == ElementKind::Line ? std::max(el.y, el.y2) : el.y + el.height);
        b.height = std::clamp(bandOrigin_ + dy, lowest, 1000.0);
        layoutChanged();
        if (onSelectionChanged)
            onSelectionChanged();
        return;
    }
    Element* el = selectedElement();
    if (!el)
        return;
    // While dragging, the element is not held to its band or the paper, so that it can pass over
    // other bands. mouseReleaseEvent() brings it back within the limits.
    if (drag_ == Drag::Move) {
        *el = dragOrigin_;
        el->x += dx;
        el->x2 += dx;
        el->y += dy;
        el->y2 += dy;
    } else {
        *el = dragOrigin_;
        if (el->kind == ElementKind::Line) {
            el->x2 += dx;
            el->y2 += dy;
        } else {
            el->width = std::max(1.0, dragOrigin_.width + dx);
            el->height = std::max(1.0, dragOrigin_.height + dy);
        }
    }
    update();
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent*)
{
    const Drag drag = drag_;
    // The drag ends before any callback runs. A click that moved nothing returns below and does
    // not mark the layout as modified.
    drag_ = Drag::None;
    if (drag == Drag::None || !dragged_)
        return;
    if (drag == Drag::BandHeight) {
        changed();
        return;
    }
    Element* el = selectedElement();
    if (!el)
        return;
    // An element dropped on another band joins it.
    const double top = el->kind == ElementKind::Line ? std::min(el->y, el->y2) : el->y;
    // The upper edge of the element decides which band it joins. The extra pixel puts the point
    // just inside the area, and x does not matter because bandAt() looks at the height only.
    const QPointF at(0, bandRect(selected_.band).top() + top * pxPerMm() + 1);
    const int target = bandAt(at);
    if (drag == Drag::Move && target >= 0 && target != selected_.band) {
        Element moved = *el;
        // Converts y from the old band's top to the new one's. At zoom 1, with tops at 200 and 100
        // pixels, the shift is 26.5 mm, so an element dragged up to y = -20 lands at 6.5.
        const double shift = (bandRect(selected_.band).top() - bandRect(target).top()) / pxPerMm();
        moved.y = snap(moved.y + shift);
        moved.y2 = snap(moved.y2 + shift);
        auto& from = layout_.bands[static_cast<size_t>(selected_.band)].elements;
        from.erase(from.begin() + selected_.element);
        auto& to = layout_.bands[static_cast<size_t>(target)].elements;
        to.push_back(moved);
        selected_ = {target, static_cast<int>(to.size()) - 1};
        // The earlier pointer is void after erase(), so it is fetched again through the new
        // selection.
        el = selectedElement();
    }
    Band& b = *selectedBand();
    clamp(*el, b);
    const double bottom = el->kind == ElementKind::Line ? std::max(el->y, el->y2) : el->y + el->height;
    // A resized element makes its band taller. A moved one is pushed up first, from 9 to 5 for a
    // height of 5 in a band of 10, and the band grows only when the element does not fit even at
    // the top.
    if (bottom > b.height) {
        if (drag == Drag::Resize) {
            b.height = bottom;
        } else {
            const double up = bottom - b.height;
            el->y = std::max(0.0, el->y - up);
            el->y2 = std::max(0.0, el->y2 - up);
            const double still = (el->kind == ElementKind::Line ? std::max(el->y, el->y2) : el->y + el->height);
            b.height = std::max(b.height, still);
        }
    }
    layoutChanged();
    if (onSelectionChanged)
        onSelectionChanged();
    changed();
}

// Qt calls this for Tab and Shift+Tab. As long as there are elements it answers true and the focus
// stays on the canvas; with none it answers false.
bool LayoutCanvas::focusNextPrevChild(bool next)
{
    // Tab goes from element to element on the drawing.
    std::vector<ElementRef> all;
    // The elements go by band in display order, and within a band in the order in which they are
    // stored.
    for (int i : order_) {
        const auto& els = layout_.bands[static_cast<size_t>(i)].elements;
        for (int k = 0; k < static_cast<int>(els.size()); ++k)
            if (!els[static_cast<size_t>(k)].fromHeader)
                all.push_back({i, k});
    }
    if (all.empty())
        return false;
    // When a band or nothing is selected, the round starts at the first element, or at the last
    // when going backwards. At either end it wraps around.
    auto it = std::find(all.begin(), all.end(), selected_);
    if (it == all.end())
        select(next ? all.front() : all.back());
    else if (next)
        select(std::next(it) == all.end() ? all.front() : *std::next(it));
    else
        select(it == all.begin() ? all.back() : *std::prev(it));
    return true;
}

void LayoutCanvas::keyPressEvent(QKeyEvent* e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
    case Qt::Key_Left:
        // An arrow key moves by half a millimetre; with Shift it changes the size at the lower
        // right corner or the end point.
        shift ? resizeSelected(-step, 0) : moveSelected(-step, 0);
        return;
    case Qt::Key_Right:
        shift ? resizeSelected(step, 0) : moveSelected(step, 0);
        return;
    case Qt::Key_Up:
        shift ? resizeSelected(0, -step) : moveSelected(0, -step);
        return;
    case Qt::Key_Down:
        shift ? resizeSelected(0, step) : moveSelected(0, step);
        return;
    case Qt::Key_Delete:
        deleteSelected();
        return;
    case Qt::Key_Tab:
        focusNextPrevChild(true);
        return;
    case Qt::Key_Backtab:
        focusNextPrevChild(false);
        return;
    default:
        // Other keys go on to the base class, so that they can still reach the window.
        QWidget::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------- designer window

report::Layout loadLayoutForEditing(const QString& path)
{
    QFile f(path);
    // Throws when the file cannot be opened; designLayout() turns that into a message for the
    // user.
    if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::Missing, QStringLiteral("Rapport niet gevonden : ") + path);
    QString folder = QFileInfo(path).absolutePath();
    QFile settings(settingsFileOf(path));
    if (settings.open(QIODevice::ReadOnly)) {
        // The settings file beside the layout may name another folder, which then replaces the
        // layout's own folder for the parser.
        if (const auto named = settingValue(QString::fromUtf8(settings.readAll()), QStringLiteral("FOLDER")))
            folder = *named;
    }
    return report::parseLayout(QString::fromUtf8(f.readAll()), QFileInfo(path).fileName(), folder, layoutFolders());
}

LayoutDesigner::LayoutDesigner(const QString& path, QWidget* parent)
    : FormWindow(QStringLiteral("designer"), parent), path_(path), layout_(loadLayoutForEditing(path))
{
    setCaption(QStringLiteral("Rapport ontwerpen : ") + QFileInfo(path).fileName());
    // The layout is already loaded in the initialiser list, so a file that cannot be read throws
    // before any control is built. The canvas made below keeps a reference to layout_, not a copy.
    build(Column {
        Widget([this](QWidget* p) {
            auto* bar = new QToolBar(p);
            bar->setObjectName(QStringLiteral("tools"));
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            const auto adder = [this, bar](const QString& text, ElementKind kind) {
                // canvas_ is looked up at the click and not captured now, because the tool bar is
                // built before the canvas exists.
                bar->addAction(text, [this, kind] { canvas_->startAdding(kind); });
            };
            adder(QStringLiteral("Tekst"), ElementKind::Text);
            adder(QStringLiteral("Veld"), ElementKind::Field);
            adder(QStringLiteral("Lijn"), ElementKind::Line);
            adder(QStringLiteral("Kader"), ElementKind::Box);
            adder(QStringLiteral("Afbeelding"), ElementKind::Picture);
            adder(QStringLiteral("Code 128"), ElementKind::Code128);
            adder(QStringLiteral("Code 39"), ElementKind::Code39);
            bar->addSeparator();
            auto* bands = new QMenu(bar);
            // Only kinds that need no group are offered; group headers and footers come from the
            // layout itself.
            for (const auto& [text, kind] :
                 std::vector<std::pair<QString, BandKind>> {{QStringLiteral("Titel"), BandKind::Title},
                                                            {QStringLiteral("Paginahoofding"), BandKind::PageHeader},
                                                            {QStringLiteral("Detail"), BandKind::Detail},
                                                            {QStringLiteral("Samenvatting"), BandKind::Summary},
                                                            {QStringLiteral("Paginavoet"), BandKind::PageFooter}})
                bands->addAction(text, [this, kind] { addBand(kind); });
            auto* bandButton = new QToolButton(bar);
            bandButton->setText(QStringLiteral("Band"));
            bandButton->setMenu(bands);
            bandButton->setPopupMode(QToolButton::InstantPopup);
            bar->addWidget(bandButton);
            bar->addAction(QStringLiteral("Verwijderen"), [this] { canvas_->deleteSelected(); });
            bar->addSeparator();
            bar->addAction(QStringLiteral("−"), [this] { canvas_->setZoom(canvas_->zoom() / 1.25); });
            bar->addAction(QStringLiteral("+"), [this] { canvas_->setZoom(canvas_->zoom() * 1.25); });
            bar->addSeparator();
            bar->addAction(QStringLiteral("Voorbeeld"), [this] { preview(); });
            bar->addAction(QStringLiteral("Bewaren"), [this] { save(); });
            bar->addAction(QStringLiteral("Sluiten"), [this] { requestClose(); });
            // The buttons take no focus, so the arrow keys keep working on the drawing after a
            // click on the tool bar.
            for (QAction* a : bar->actions())
                if (QWidget* w = bar->widgetForAction(a))
                    w->setFocusPolicy(Qt::NoFocus);
            return bar;
        }),
        Widget([this](QWidget* p) {
            auto* main = new QWidget(p);
            auto* row = new QHBoxLayout(main);
            row->setContentsMargins(0, 0, 0, 0);
            scroll_ = new QScrollArea(main);
            canvas_ = new LayoutCanvas(layout_, scroll_);
            scroll_->setWidget(canvas_);
            scroll_->setWidgetResizable(false);
            scroll_->setMinimumSize(560, 420);
            QPalette grey = scroll_->viewport()->palette();
            grey.setColor(QPalette::Window, QColor(120, 128, 138));
            scroll_->viewport()->setPalette(grey);
            scroll_->viewport()->setAutoFillBackground(true);
            row->addWidget(scroll_, 1);
            row->addWidget(buildPanel(main));
            // The callbacks are set after buildPanel(), because showSelection() writes into the
            // panel's controls.
            canvas_->onSelectionChanged = [this] { showSelection(); };
            canvas_->onChanged = [this] { markModified(); };
            return main;
        }),
    });
    resize(1280, 720);
    showSelection();
}

LayoutDesigner::~LayoutDesigner() = default;

// Builds the three pages of the panel: 0 the hint, 1 an element, 2 a band. showSelection() picks
// them by these numbers, so the order of the addWidget() calls on panel_ matters.
QWidget* LayoutDesigner::buildPanel(QWidget* parent)
{
    panel_ = new QStackedWidget(parent);
    panel_->setFixedWidth(340);

    auto* none = new QLabel(QStringLiteral("Kies een element of een band op de tekening, of voeg er een toe met de "
                                           "knoppen bovenaan."),
                            panel_);
    none->setWordWrap(true);
    none->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    none->setContentsMargins(8, 0, 0, 0);
    panel_->addWidget(none);

    auto* outer = new QWidget(panel_);
    auto* outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(8, 0, 0, 0);
    auto* page = new QWidget(outer);
    outerColumn->addWidget(page);
    outerColumn->addStretch(1);
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const auto spin = [page](double low, double high, double stepSize) {
        auto* s = new QDoubleSpinBox(page);
        s->setRange(low, high);
        s->setDecimals(2);
        s->setSingleStep(stepSize);
        s->setSuffix(QStringLiteral(" mm"));
        return s;
    };
    kindLabel_ = new QLabel(page);
    QFont bold = kindLabel_->font();
    bold.setBold(true);
    kindLabel_->setFont(bold);
    form->addRow(QStringLiteral("Soort"), kindLabel_);
    contentEdit = new QPlainTextEdit(page);
    contentEdit->setObjectName(QStringLiteral("inhoud"));
    contentEdit->setTabChangesFocus(true);
    contentEdit->setFixedHeight(contentEdit->fontMetrics().lineSpacing() * 3 + 12);
    contentLabel_ = new QLabel(QStringLiteral("Tekst"), page);
    // Holds the label column at least as wide as its longest text here, whatever the content label
    // says for the selected kind.
    contentLabel_->setMinimumWidth(contentLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Afdrukken als")) + 4);
    form->addRow(contentLabel_, contentEdit);
    // The left side may go below zero, into the margin of the page; the top may not.
    xEdit = spin(-50, 1000, step);
    yEdit = spin(0, 1000, step);
    widthEdit = spin(0, 1000, step);
    heightEdit = spin(0, 1000, step);
    form->addRow(QStringLiteral("Links"), xEdit);
    form->addRow(QStringLiteral("Boven"), yEdit);
    form->addRow(QStringLiteral("Breedte"), widthEdit);
    form->addRow(QStringLiteral("Hoogte"), heightEdit);
    styleEdit = new QComboBox(page);
    styleEdit->setObjectName(QStringLiteral("stijl"));
    form->addRow(QStringLiteral("Stijl"), styleEdit);
    fontEdit = new QFontComboBox(page);
    form->addRow(QStringLiteral("Lettertype"), fontEdit);
    pointsEdit = new QDoubleSpinBox(page);
    pointsEdit->setRange(2, 200);
    pointsEdit->setDecimals(1);
    pointsEdit->setSuffix(QStringLiteral(" pt"));
    form->addRow(QStringLiteral("Grootte"), pointsEdit);
    auto* looks = new QWidget(page);
    auto* looksRow = new QHBoxLayout(looks);
    looksRow->setContentsMargins(0, 0, 0, 0);
    boldEdit = new QCheckBox(QStringLiteral("Vet"), looks);
    italicEdit = new QCheckBox(QStringLiteral("Cursief"), looks);
    underlineEdit = new QCheckBox(QStringLiteral("Onderlijnd"), looks);
    looksRow->addWidget(boldEdit);
    looksRow->addWidget(italicEdit);
    looksRow->addWidget(underlineEdit);
    looksRow->addStretch(1);
    form->addRow(QString(), looks);
    alignEdit = new QComboBox(page);
    alignEdit->addItems({QStringLiteral("Links"), QStringLiteral("Midden"), QStringLiteral("Rechts")});
    form->addRow(QStringLiteral("Uitlijning"), alignEdit);
    formatEdit = new QLineEdit(page);
    formatEdit->setPlaceholderText(QStringLiteral("#,##0.00"));
    form->addRow(QStringLiteral("Opmaak"), formatEdit);
    whenEdit = new QLineEdit(page);
    form->addRow(QStringLiteral("Afdrukken als"), whenEdit);
    stretchEdit = new QCheckBox(QStringLiteral("Groeit mee met de tekst"), page);
    form->addRow(QString(), stretchEdit);
    panel_->addWidget(outer);

    auto* bandOuter = new QWidget(panel_);
    auto* bandColumn = new QVBoxLayout(bandOuter);
    bandColumn->setContentsMargins(8, 0, 0, 0);
    auto* bandPage = new QWidget(bandOuter);
    bandColumn->addWidget(bandPage);
    bandColumn->addStretch(1);
    auto* bandForm = new QFormLayout(bandPage);
    bandForm->setContentsMargins(0, 0, 0, 0);
    bandLabel_ = new QLabel(bandPage);
    bandLabel_->setFont(bold);
    bandForm->addRow(QStringLiteral("Band"), bandLabel_);
    bandHeightEdit = spin(0, 1000, step);
    bandForm->addRow(QStringLiteral("Hoogte"), bandHeightEdit);
    bandWhenEdit = new QLineEdit(bandPage);
    bandForm->addRow(QStringLiteral("Afdrukken als"), bandWhenEdit);
    panel_->addWidget(bandOuter);

    const auto apply = [this] { applyPanel(); };
    QObject::connect(contentEdit, &QPlainTextEdit::textChanged, this, apply);
    // valueChanged also fires when the program sets a value, hence the loading_ guard in
    // applyPanel(). The textEdited signal used for the line edits fires only when the user types.
    for (QDoubleSpinBox* s : {xEdit, yEdit, widthEdit, heightEdit, pointsEdit, bandHeightEdit})
        QObject::connect(s, &QDoubleSpinBox::valueChanged, this, apply);
    for (QCheckBox* c : {boldEdit, italicEdit, underlineEdit, stretchEdit})
        QObject::connect(c, &QCheckBox::toggled, this, apply);
    QObject::connect(alignEdit, &QComboBox::currentIndexChanged, this, apply);
    QObject::connect(fontEdit, &QFontComboBox::currentFontChanged, this, apply);
    for (QLineEdit* l : {formatEdit, whenEdit, bandWhenEdit})
        QObject::connect(l, &QLineEdit::textEdited, this, apply);
    QObject::connect(styleEdit, &QComboBox::activated, this, [this](int i) {
        Element* e = canvas_->selectedElement();
        // Entry 0 stands for a style of the element's own and changes nothing. A named style is
        // copied into the element, and the panel is filled again to show its values.
        if (!e || loading_ || i <= 0)
            return;
        const QString name = styleEdit->itemText(i);
        if (const report::Style* s = styleNamed(layout_, name)) {
            e->styleName = name;
            e->style = *s;
            showSelection();
            canvas_->update();
            markModified();
        }
    });
    return panel_;
}

void LayoutDesigner::showSelection()
{
    // Holds off applyPanel() while the controls are filled; otherwise the first setValue() would
    // write the old contents of the other controls into the newly selected element.
    loading_ = true;
    Element* e = canvas_->selectedElement();
    Band* b = canvas_->selectedBand();
    if (e) {
        panel_->setCurrentIndex(1);
        kindLabel_->setText(kindCaption(e->kind));
        auto* form = static_cast<QFormLayout*>(contentEdit->parentWidget()->layout());
        const bool font = hasFont(e->kind);
        form->setRowVisible(contentEdit, hasContent(e->kind));
        contentLabel_->setText(e->kind == ElementKind::Text          ? QStringLiteral("Tekst")
                                   : e->kind == ElementKind::Picture ? QStringLiteral("Bestand")
                                                                     : QStringLiteral("Uitdrukking"));
        // setPlainText() would reset the cursor and the undo history, so it is left out when the
        // text is the same.
        if (contentEdit->toPlainText() != e->content)
            contentEdit->setPlainText(e->content);
        xEdit->setValue(e->x);
        yEdit->setValue(e->y);
        const bool line = e->kind == ElementKind::Line;
        // labelForField() returns a plain QWidget, so the text is set as a property. For a line,
        // the width and height fields hold the end point instead.
        form->labelForField(widthEdit)->setProperty("text",
                                                    line ? QStringLiteral("Tot links") : QStringLiteral("Breedte"));
        form->labelForField(heightEdit)
            ->setProperty("text", line ? QStringLiteral("Tot boven") : QStringLiteral("Hoogte"));
        // The minimum must change before the value is set, or a negative end point would be raised
        // to 0.
        widthEdit->setMinimum(line ? -50 : 0);
        widthEdit->setValue(line ? e->x2 : e->width);
        heightEdit->setValue(line ? e->y2 : e->height);
        for (QWidget* w :
             {static_cast<QWidget*>(styleEdit), static_cast<QWidget*>(fontEdit), static_cast<QWidget*>(pointsEdit),
              boldEdit->parentWidget(), static_cast<QWidget*>(alignEdit)})
            form->setRowVisible(w, font);
        form->setRowVisible(formatEdit, e->kind == ElementKind::Field);
        form->setRowVisible(stretchEdit, e->kind == ElementKind::Text || e->kind == ElementKind::Field);
        styleEdit->clear();
        styleEdit->addItem(QStringLiteral("(eigen)"));
        for (const auto& [name, s] : layout_.styles)
            styleEdit->addItem(name);
        // A style name that the layout does not have gives -1, which becomes entry 0.
        styleEdit->setCurrentIndex(std::max(0, styleEdit->findText(e->styleName)));
        fontEdit->setCurrentFont(QFont(e->style.family));
        // The family that the box really shows, which may differ from the one in the style;
        // applyPanel() compares with it to see whether the user chose another.
        shownFamily_ = fontEdit->currentFont().family();
        pointsEdit->setValue(e->style.points);
        boldEdit->setChecked(e->style.bold);
        italicEdit->setChecked(e->style.italic);
        underlineEdit->setChecked(e->style.underline);
        // The entries of the box follow the values of report::Align, and applyPanel() casts the
        // index back, so both must keep the same order.
        alignEdit->setCurrentIndex(static_cast<int>(e->style.align));
        formatEdit->setText(e->format);
        whenEdit->setText(e->printWhen);
        stretchEdit->setChecked(e->stretch);
    } else if (b) {
        panel_->setCurrentIndex(2);
        bandLabel_->setText(bandCaption(*b));
        bandHeightEdit->setValue(b->height);
        bandWhenEdit->setText(b->printWhen);
    } else {
        panel_->setCurrentIndex(0);
    }
    loading_ = false;
}

// Any edit writes the whole page of the panel back into the selected element or band. This works
// because showSelection() has filled the controls from that same selection beforehand.
void LayoutDesigner::applyPanel()
{
    if (loading_)
        return;
    if (Element* e = canvas_->selectedElement()) {
        if (hasContent(e->kind))
            e->content = contentEdit->toPlainText();
        e->x = xEdit->value();
        e->y = yEdit->value();
        if (e->kind == ElementKind::Line) {
            e->x2 = widthEdit->value();
            e->y2 = heightEdit->value();
            e->width = std::abs(e->x2 - e->x);
            e->height = std::abs(e->y2 - e->y);
        } else {
            e->width = widthEdit->value();
            e->height = heightEdit->value();
        }
        if (hasFont(e->kind)) {
            report::Style s = e->style;
            // A family this machine lacks shows as a stand-in; it stays as written unless the user chose another.
            if (fontEdit->currentFont().family() != shownFamily_)
                s.family = fontEdit->currentFont().family();
            s.points = pointsEdit->value();
            s.bold = boldEdit->isChecked();
            s.italic = italicEdit->isChecked();
            s.underline = underlineEdit->isChecked();
            // An index of -1, for no entry, counts as the first alignment.
            s.align = static_cast<report::Align>(std::max(0, alignEdit->currentIndex()));
            e->style = s;
        }
        e->format = formatEdit->text();
        e->printWhen = whenEdit->text().trimmed();
        e->stretch = stretchEdit->isChecked();
        e->label = labelOf(*e);
        // A taller element makes its band taller, so that the layout stays readable.
        Band& b = *canvas_->selectedBand();
        const double bottom = e->kind == ElementKind::Line ? std::max(e->y, e->y2) : e->y + e->height;
        if (bottom > b.height) {
            b.height = bottom;
            canvas_->layoutChanged();
        }
    } else if (Band* b = canvas_->selectedBand()) {
        double lowest = 0;
        for (const Element& el : b->elements)
            lowest = std::max(lowest, el.kind == ElementKind::Line ? std::max(el.y, el.y2) : el.y + el.height);
        // A height below the lowest element is raised to it: with an element at 4 of height 5, an
        // entered 6 becomes 9.
        b->height = std::max(bandHeightEdit->value(), lowest);
        b->printWhen = bandWhenEdit->text().trimmed();
        canvas_->layoutChanged();
    }
    canvas_->update();
    markModified();
}

void LayoutDesigner::markModified()
{
    modified_ = true;
    setCaption(QStringLiteral("Rapport ontwerpen : ") + QFileInfo(path_).fileName() + QStringLiteral(" *"));
}

void LayoutDesigner::addBand(BandKind kind)
{
    // The layout gets no second band of the same kind from here; the choice then does nothing.
    if (layout_.band(kind))
        return;
    Band b;
    b.kind = kind;
    b.height = kind == BandKind::Detail ? 5 : 10;
    // The band goes to the end of the list whatever its kind, which keeps the numbers of the other
    // bands valid. layoutChanged() then shows it in its printing place.
    layout_.bands.push_back(b);
    canvas_->layoutChanged();
    canvas_->select({static_cast<int>(layout_.bands.size()) - 1, -1});
    markModified();
}

bool LayoutDesigner::save()
{
    // Brings in a field that is still being edited before the layout is turned into text.
    writebuffer();
    const QString name = QFileInfo(path_).fileName();
    try {
        // What is written must read back: an element outside its band or the page is named now.
        const QString text = report::layoutText(layout_);
        // The parser throws on a layout it cannot read. As this happens before saveLayout(), the
        // file on disk is untouched then, and the layout stays marked as modified.
        report::parseLayout(text, name, layout_.folder);
        report::saveLayout(layout_, path_);
    } catch (const Error& e) {
        ui::showMessage(QStringLiteral("Rapport %1 kan niet worden bewaard :\r\n%2").arg(name, e.message()),
                        ui::MessageType::Stop);
        return false;
    }
    modified_ = false;
    setCaption(QStringLiteral("Rapport ontwerpen : ") + name);
    return true;
}

void LayoutDesigner::preview()
{
    // Works on a copy, so the conditions and formats removed below stay in the layout being
    // designed.
    report::Layout sample = layout_;
    SampleEvaluator evaluator;
    sample.variables.clear();
    for (Band& b : sample.bands) {
        // Without conditions every band and element shows up, also those that would print only for
        // certain data.
        b.printWhen.clear();
        for (Element& e : b.elements) {
            e.printWhen.clear();
            // The samples are texts, on which a number format has no meaning.
            e.format.clear();
            e.blankZero = false;
            if (e.kind == ElementKind::Code128 || e.kind == ElementKind::Code39)
                evaluator.barcodes << e.content;
            // A picture from a field has no file to show here, so a grey box takes its place.
            if (e.kind == ElementKind::Picture && e.fromField) {
                e.kind = ElementKind::Box;
                e.fill = QColor(235, 235, 235);
            }
        }
    }
    // Three rows without columns, to let the detail band repeat; the evaluator needs no data from
    // them.
    report::MemoryRowSource rows({}, {{}, {}, {}});
    report::RunData data;
    data.rows = &rows;
    report::Document document;
    try {
        report::Engine engine(&evaluator);
        engine.run(sample, data, document);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return;
    }
    auto* form = new PreviewForm(document);
    form->setCaption(QStringLiteral("Voorbeeld : ") + QFileInfo(path_).fileName());
    // A form that does not start is deleted here, as exec() is then not reached.
    if (!form->start()) {
        delete form;
        return;
    }
    form->exec();
}

bool LayoutDesigner::mayClose()
{
    if (!modified_)
        return true;
    const int answer
        = ui::showMessage(QStringLiteral("Wijzigingen aan het rapport bewaren ?"), ui::MessageType::YesNoCancel);
    // Yes closes only when saving succeeds, so a refused layout is not lost. No closes without
    // saving; any other answer keeps the window open.
    if (answer == ui::AnswerYes)
        return save();
    return answer == ui::AnswerNo;
}

bool LayoutDesigner::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (key == Qt::Key_S && (mods & Qt::ControlModifier)) {
        save();
        return true;
    }
    // The first Escape ends the adding mode if it is on; only without it does the key close the
    // window.
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (canvas_->adding())
            canvas_->startAdding(std::nullopt);
        else
            requestClose();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

bool designLayout(const QString& path)
{
    LayoutDesigner* designer = nullptr;
    try {
        // An unreadable or invalid layout throws from the constructor; no window exists then, so
        // there is nothing to delete.
        designer = new LayoutDesigner(path);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return false;
    }
    if (!designer->start()) {
        delete designer;
        return false;
    }
    designer->exec();
    // True says that the designer was shown, not that the layout was saved.
    return true;
}

} // namespace orv::printing
