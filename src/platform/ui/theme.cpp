#include "platform/ui/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStringBuilder>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextLayout>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

namespace orv::ui::theme {
namespace {

Colours& current()
{
    static Colours c;
    return c;
}

QString hex(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// The fills of the search marks of a field: from this value on, below it, empty.
const QColor compareFrom {0x00, 0x80, 0x00};
const QColor compareBelow {0x80, 0x00, 0x00};
const QColor compareEmpty {0x00, 0x00, 0x80};

const QColor focusedBrowseBorder {0x9f, 0xb3, 0xcc};

// ---------------------------------------------------------------- the frame of a text box
//
// A text box is a white box with a 1 px border and corners of radius 3 (the style gives it its text colour
// and its padding too). Its fill and border follow its marks and state, by the weight of each:
// - fill: a read-only box ("box") is grey; else a search mark's colour; else mandatory; else browsing grey.
// - border: a read-only box is grey, blue-grey with focus; with focus a mandatory or plain field shows the
//   accent and a browsed one blue-grey; without, mandatory, browsing and plain borders.

struct FieldLook {
    QColor fill;
    QColor border;
};

bool marked(const QWidget* w, const char* name, const char* value)
{
    return w->property(name).toString() == QLatin1String(value);
}

// The search mark's fill of a field, or none.
QColor compareFill(const QWidget* w)
{
    const QString compare = w->property("compare").toString();
    if (compare == QLatin1String("from"))
        return compareFrom;
    if (compare == QLatin1String("below"))
        return compareBelow;
    if (compare == QLatin1String("empty"))
        return compareEmpty;
    return {};
}

// The marks of a text box that its frame follows.
struct BoxMarks {
    bool box = false; // shows its state by being read-only
    bool browsing = false;
    bool mandatory = false;
    QColor compare; // a search mark's fill, or none
};

BoxMarks boxMarks(const QLineEdit* e)
{
    return {marked(e, "box", "true"), marked(e, "editable", "false"), marked(e, "mandatory", "true"), compareFill(e)};
}

FieldLook fieldLook(const QLineEdit* e, const BoxMarks& marks, bool focus)
{
    const Colours& c = colours();
    const bool readOnlyBox = e->isReadOnly() && marks.box;
    const bool browsing = marks.browsing;
    const bool mandatory = marks.mandatory;
    const QColor& compare = marks.compare;
    FieldLook look {c.field, c.fieldBorder};
    if (readOnlyBox)
        look.fill = c.browseField;
    else if (compare.isValid())
        look.fill = compare;
    else if (mandatory)
        look.fill = c.mandatory;
    else if (browsing)
        look.fill = c.browseField;
    if (readOnlyBox)
        look.border = focus ? focusedBrowseBorder : c.browseBorder;
    else if (focus)
        look.border = mandatory || !browsing ? c.accent : focusedBrowseBorder;
    else if (mandatory)
        look.border = c.mandatoryBorder;
    else if (browsing)
        look.border = c.browseBorder;
    return look;
}

constexpr int radius = 3;

// The frame drawn outright: the fill clipped to the rounded outline, then each edge (bottom, right, left, top)
// as a 1 px band with the halves of its two corners (each quarter circle split at 45 degrees), antialiased.
void drawField(QPainter* p, const QRect& r, const FieldLook& look, int cornerRadius = radius)
{
    const QRectF rect(r);
    const qreal R = cornerRadius;
    const qreal d = 2 * R - 1; // the corner's circle, through the middle of the border
    // A frame without a fill (a group's) leaves what lies inside it as it is.
    if (look.fill.alpha() != 0) {
        QPainterPath outline;
        outline.moveTo(rect.x() + R, rect.y() + 0.5);
        outline.lineTo(rect.right() - R, rect.y() + 0.5);
        outline.arcTo(rect.right() - 0.5 - d, rect.y() + 0.5, d, d, 90, -90);
        outline.lineTo(rect.right() - 0.5, rect.bottom() - R);
        outline.arcTo(rect.right() - 0.5 - d, rect.bottom() - 0.5 - d, d, d, 0, -90);
        outline.lineTo(rect.x() + R, rect.bottom() - 0.5);
        outline.arcTo(rect.x() + 0.5, rect.bottom() - 0.5 - d, d, d, 270, -90);
        outline.lineTo(rect.x() + 0.5, rect.y() + R);
        outline.arcTo(rect.x() + 0.5, rect.y() + 0.5, d, d, 180, -90);
        outline.closeSubpath();
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setClipPath(outline, Qt::IntersectClip);
        p->fillRect(r, look.fill);
        p->restore();
    }

    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(look.border, 1);
    pen.setCapStyle(Qt::SquareCap);
    const QRectF topLeft(rect.x() + 0.5, rect.y() + 0.5, d, d);
    const QRectF topRight(rect.right() - 0.5 - d, rect.y() + 0.5, d, d);
    const QRectF bottomLeft(rect.x() + 0.5, rect.bottom() - 0.5 - d, d, d);
    const QRectF bottomRight(rect.right() - 0.5 - d, rect.bottom() - 0.5 - d, d, d);
    const auto edge
        = [&](const QRectF& band, const QRectF& c1, int s1, int span1, const QRectF& c2, int s2, int span2) {
              p->setPen(Qt::NoPen);
              p->setBrush(look.border);
              p->drawRect(band);
              p->setPen(pen);
              p->setBrush(Qt::NoBrush);
              p->drawArc(c1, s1 * 16, span1 * 16);
              p->drawArc(c2, s2 * 16, span2 * 16);
          };
    const qreal w = rect.width() - 2 * R;
    const qreal h = rect.height() - 2 * R;
    edge(QRectF(rect.x() + R, rect.bottom() - 1, w, 1), bottomLeft, -90, -45, bottomRight, -90, 45);
    edge(QRectF(rect.right() - 1, rect.y() + R, 1, h), topRight, 45, -45, bottomRight, 315, 45);
    edge(QRectF(rect.x(), rect.y() + R, 1, h), topLeft, 135, 45, bottomLeft, 180, 45);
    edge(QRectF(rect.x() + R, rect.y(), w, 1), topLeft, 135, -45, topRight, 45, 45);
    p->restore();
}

// The corners of a frame in one fill and border, drawn once onto a transparent square: a frame whose
// corners are these and whose edges and fill are plain bands. Keyed by both colours, which are all that
// makes them differ, so an entry never goes stale (another mandatory colour is another key).
constexpr int tile = radius;
constexpr int tileFrame = 2 * tile + 2;

// The corners of a field of `look`, on `ground` or (when it is none) on nothing. Those on a ground are the
// others laid on it, pixel for pixel as they show when laid on a ground of that colour at every paint.
const QImage& cornerTiles(const FieldLook& look, const QColor& ground)
{
    static std::map<std::tuple<QRgb, QRgb, QRgb>, QImage> tiles;
    const auto key = std::tuple(look.fill.rgba(), look.border.rgba(), ground.isValid() ? ground.rgba() : 0);
    auto it = tiles.find(key);
    if (it == tiles.end()) {
        QImage img(tileFrame, tileFrame, QImage::Format_ARGB32_Premultiplied);
        img.fill(ground.isValid() ? ground : QColor(Qt::transparent));
        QPainter p(&img);
        if (ground.isValid())
            p.drawImage(QPoint(), cornerTiles(look, QColor()));
        else
            drawField(&p, img.rect(), look);
        p.end();
        it = tiles.emplace(key, img).first;
    }
    return it->second;
}

// A field's frame and fill over `r`; its rounded corners on `ground` when that is given (else on what lies
// under them).
void paintField(QPainter* p, const QRect& r, const FieldLook& look, const QColor& ground = QColor())
{
    // The tiles are device pixels: a scaled or rotated painter draws the frame outright.
    if (p->deviceTransform().type() > QTransform::TxTranslate || r.width() < tileFrame || r.height() < tileFrame) {
        if (ground.isValid())
            p->fillRect(r, ground);
        drawField(p, r, look);
        return;
    }
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    if (ground.isValid() && ground.alpha() == 255) {
        // The corners on a ground of one colour are opaque: they cover the fill under them.
        p->fillRect(QRect(x + 1, y + 1, w - 2, h - 2), look.fill);
    } else {
        p->fillRect(QRect(x + tile, y + 1, w - 2 * tile, h - 2), look.fill);
        p->fillRect(QRect(x + 1, y + tile, tile - 1, h - 2 * tile), look.fill);
        p->fillRect(QRect(x + w - tile, y + tile, tile - 1, h - 2 * tile), look.fill);
    }
    p->fillRect(QRect(x + tile, y, w - 2 * tile, 1), look.border);
    p->fillRect(QRect(x + tile, y + h - 1, w - 2 * tile, 1), look.border);
    p->fillRect(QRect(x, y + tile, 1, h - 2 * tile), look.border);
    p->fillRect(QRect(x + w - 1, y + tile, 1, h - 2 * tile), look.border);
    const QImage& t = cornerTiles(look, ground);
    const int far = tileFrame - tile;
    p->drawImage(QPoint(x, y), t, QRect(0, 0, tile, tile));
    p->drawImage(QPoint(x + w - tile, y), t, QRect(far, 0, tile, tile));
    p->drawImage(QPoint(x, y + h - tile), t, QRect(0, far, tile, tile));
    p->drawImage(QPoint(x + w - tile, y + h - tile), t, QRect(far, far, tile, tile));
}

// The colours of the theme put into a style sheet's text.
QString withColours(QString s)
{
    const Colours& c = colours();
    s.replace(QLatin1String("ACCENT"), hex(c.accent));
    s.replace(QLatin1String("PANEL"), hex(c.panel));
    s.replace(QLatin1String("LINE"), hex(c.line));
    s.replace(QLatin1String("MUTED"), hex(c.muted));
    s.replace(QLatin1String("TEXT"), hex(c.text));
    return s;
}

// The window's chrome: tool bars and their buttons, the status bar and its form state, menu bar and menus.
// Each kind of bar takes its own rules and those of the menus it may open; a menu of its own, the menus'.
// (The colours of the chrome are fixed: only the mandatory colour is a setting.)
const QString& chromeSheet(const QWidget* w)
{
    static const QString menus = QStringLiteral(R"(
QMenu { background: #ffffff; border: 1px solid LINE; padding: 4px 0px; }
QMenu::item { padding: 5px 28px 5px 22px; color: TEXT; }
QMenu::item:selected { background: #e2eaf6; }
QMenu::item:disabled { color: #9aa4b1; }
QMenu::separator { height: 1px; background: LINE; margin: 4px 10px; }
)");
    static const QString tools = withColours(QStringLiteral(R"(
QToolBar { background: PANEL; border: none; border-bottom: 1px solid LINE; spacing: 1px; padding: 3px 6px; }
QToolBar QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 3px; margin: 0px; }
QToolBar QToolButton:hover { background: #e2eaf6; border: 1px solid #c5d5ec; }
QToolBar QToolButton:pressed { background: #cbdaf0; }
QToolBar::separator { width: 1px; background: LINE; margin: 5px 6px; }
)") + menus);
    static const QString status = withColours(QStringLiteral(R"(
QStatusBar { background: PANEL; border-top: 1px solid LINE; color: MUTED; }
QStatusBar QLabel#formState { color: TEXT; background: #e1e6ed; border-radius: 3px; padding: 1px 10px; margin: 2px; }
QStatusBar QLabel#formState[editing="true"] { color: #ffffff; background: #1d7a45; }
)") + menus);
    static const QString bar = withColours(QStringLiteral(R"(
QMenuBar { background: PANEL; border-bottom: 1px solid LINE; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected { background: #e2eaf6; border-radius: 3px; }
)") + menus);
    static const QString menu = withColours(menus);
    if (qobject_cast<const QToolBar*>(w))
        return tools;
    if (qobject_cast<const QStatusBar*>(w))
        return status;
    if (qobject_cast<const QMenuBar*>(w))
        return bar;
    return menu;
}

// A text area has the frame of a text box without its search marks.
FieldLook textAreaLook(const QWidget* w, bool focus)
{
    const Colours& c = colours();
    const bool browsing = marked(w, "editable", "false");
    const bool mandatory = marked(w, "mandatory", "true");
    FieldLook look {c.field, c.fieldBorder};
    if (mandatory)
        look = {c.mandatory, focus ? c.accent : c.mandatoryBorder};
    else if (browsing)
        look = {c.browseField, focus ? focusedBrowseBorder : c.browseBorder};
    else if (focus)
        look.border = c.accent;
    return look;
}

const QAbstractSpinBox* spinOf(const QWidget* w)
{
    return w ? qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) : nullptr;
}

bool browsingSpin(const QWidget* w)
{
    return qobject_cast<const QAbstractSpinBox*>(w) && marked(w, "editable", "false");
}

bool mandatoryCheck(const QWidget* w)
{
    return qobject_cast<const QCheckBox*>(w) && marked(w, "mandatory", "true");
}

// Text boxes keep 3 px above and below their text and 5 px beside it, inside their frame's edge.
const QMargins textPadding(5, 3, 5, 3);
// A browsed spin box has a 1 px border around the same room.
const QMargins spinPadding(6, 4, 6, 4);
// A mandatory check box is a tinted patch 4 px wider than its mark and text on each side, 1 px higher.
const QMargins checkPadding(4, 1, 4, 1);

// A role of a widget in every state, in the colour `colourIn` gives for each, set only where it differs (a
// palette set anew repaints the widget and its children; a palette changed detaches it).
template <class ColourIn> void setRole(QWidget* w, QPalette::ColorRole role, ColourIn colourIn)
{
    constexpr std::array groups {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    const QPalette& now = w->palette();
    if (std::all_of(groups.begin(), groups.end(),
                    [&](QPalette::ColorGroup g) { return now.color(g, role) == colourIn(g); }))
        return;
    QPalette p = now;
    for (const QPalette::ColorGroup g : groups)
        p.setColor(g, role, colourIn(g));
    w->setPalette(p);
}

// A role of a widget as another palette has it.
void setRoleColours(QWidget* w, QPalette::ColorRole role, const QPalette& from)
{
    setRole(w, role, [&](QPalette::ColorGroup g) { return from.color(g, role); });
}

// One colour of a role in every state.
void setRoleColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    setRole(w, role, [&](QPalette::ColorGroup) { return colour; });
}

// ---------------------------------------------------------------- the text of a control
//
// Labels, buttons, check and choice boxes draw their text through the style at every paint, and the painter
// lays a text out anew each time it is drawn in a rectangle. A text of one plain line is laid out here once
// per font and kept, and drawn where and as the painter would have drawn it: placed by the same alignment,
// clipped to the rectangle only when it does not fit. Anything else (several lines, tabs, mnemonics, wrapping,
// right to left, decorations, a transformed painter) is drawn by the painter as before.

struct KeptLine {
    QTextLayout layout;
    qreal width = 0; // the line's natural width
    qreal height = 0; // its ascent and descent, unrounded
};

struct KeptLineKey {
    QString text;
    QFont font;
    int dpi;
    Qt::LayoutDirection direction;
    bool operator==(const KeptLineKey& o) const
    {
        return dpi == o.dpi && direction == o.direction && text == o.text && font == o.font;
    }
};

struct KeptLineHash {
    size_t operator()(const KeptLineKey& k) const { return qHashMulti(0, k.text, k.font, k.dpi, k.direction); }
};

// The direction the painter lays a text out in, as the flags and the painter give it.
Qt::LayoutDirection textDirection(const QPainter* p, int flags)
{
    return flags & Qt::TextForceLeftToRight ? Qt::LeftToRight : p->layoutDirection();
}

bool plainLine(const QPainter* p, int flags, const QString& text)
{
    constexpr int laidOtherwise = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextJustificationForced
        | Qt::AlignJustify | Qt::TextDontPrint | Qt::TextForceRightToLeft;
    if (flags & laidOtherwise)
        return false;
    if (textDirection(p, flags) == Qt::RightToLeft)
        return false;
    if (p->deviceTransform().type() > QTransform::TxTranslate)
        return false;
    const QFont& f = p->font();
    if (f.underline() || f.overline() || f.strikeOut())
        return false;
    const bool mnemonics = flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Controls break or replace (line ends, tabs, the variants' separator), '&' marks a mnemonic.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 || (mnemonics && u == u'&'))
            return false;
        // Nothing that could turn the line right to left, where it is left to the text to say.
        if (c.isSurrogate())
            return false;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return !text.isEmpty();
}

const KeptLine& keptLine(const QString& text, const QFont& font, int dpi, Qt::LayoutDirection direction)
{
    static std::unordered_map<KeptLineKey, std::unique_ptr<KeptLine>, KeptLineHash> kept;
    KeptLineKey key {text, font, dpi, direction};
    if (auto it = kept.find(key); it != kept.end())
        return *it->second;
    if (kept.size() > 2000)
        kept.clear();
    auto line = std::make_unique<KeptLine>();
    QTextLayout& layout = line->layout;
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    l.setLineWidth(0x01000000);
    l.setPosition(QPointF(0, 0));
    layout.endLayout();
    line->width = std::max<qreal>(0, l.naturalTextWidth());
    line->height = l.ascent() + l.descent();
    return *kept.emplace(std::move(key), std::move(line)).first->second;
}

// Draws a plain line of text in a rectangle as QPainter::drawText(rect, flags, text) does; false when the
// text is not one the kept lines serve.
bool drawKeptLine(QPainter* p, const QRect& rect, int flags, const QString& text)
{
    if (!plainLine(p, flags, text))
        return false;
    if (p->pen().style() == Qt::NoPen)
        return true;
    const QPaintDevice* device = p->device();
    const KeptLine& kept = keptLine(text, p->font(), device ? device->logicalDpiY() : 0, textDirection(p, flags));
    const QRectF r(rect);
    qreal y = 0;
    qreal x = 0;
    if (flags & Qt::AlignBottom)
        y = r.height() - kept.height;
    else if (flags & Qt::AlignVCenter)
        y = (r.height() - kept.height) / 2;
    if (flags & Qt::AlignRight)
        x = r.width() - kept.width;
    else if (flags & Qt::AlignHCenter)
        x = (r.width() - kept.width) / 2;
    const bool clip = !(flags & Qt::TextDontClip) && !r.contains(QRectF(r.x() + x, r.y() + y, kept.width, kept.height));
    if (clip) {
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
    }
    const QTextLine line = kept.layout.lineAt(0);
    const qreal advance = line.horizontalAdvance();
    x = 0;
    if (flags & Qt::AlignRight)
        x = r.width() - advance;
    else if (flags & Qt::AlignHCenter)
        x = (r.width() - advance) / 2;
    line.draw(p, QPointF(r.x() + x, r.y() + y));
    if (clip)
        p->restore();
    return true;
}

// ---------------------------------------------------------------- a look kept as a picture
//
// The base style draws a scroll bar in lines and fills that the raster engine blends pixel by pixel, and a
// blend of a hundred rows or more it hands to other threads and waits for them, longer than the drawing
// takes. A look drawn once is kept as a picture under a key that says everything it shows, and copied at
// every paint after. Only on a painter that copies pictures as they are: not on a printer, nor a scaled or
// rotated painter.

bool keepsLooks(const QPainter* p)
{
    const QPaintEngine* engine = p->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && p->deviceTransform().type() <= QTransform::TxTranslate;
}

// Draws into `p`, at `rect`, the look that `draw` draws on a painter, from the picture kept under `key` (drawn
// first where none is kept yet).
void drawKept(QPainter* p, const QString& key, const QRect& rect, const std::function<void(QPainter*)>& draw)
{
    const qreal scale = p->device()->devicePixelRatio();
    const QString sized = key % QStringLiteral("-%1x%2@%3").arg(rect.width()).arg(rect.height()).arg(scale);
    QPixmap kept;
    if (!QPixmapCache::find(sized, &kept)) {
        kept = QPixmap((QSizeF(rect.size()) * scale).toSize());
        kept.setDevicePixelRatio(scale);
        kept.fill(Qt::transparent);
        QPainter q(&kept);
        q.setRenderHints(p->renderHints());
        q.setFont(p->font());
        q.setPen(p->pen());
        q.setBrush(p->brush());
        q.setLayoutDirection(p->layoutDirection());
        q.translate(-rect.topLeft());
        draw(&q);
        q.end();
        QPixmapCache::insert(sized, kept);
    }
    p->drawPixmap(rect.topLeft(), kept);
}

// What a scroll bar shows: its place in its range, its state and what the mouse is on, its colours.
QString scrollBarLook(const QStyleOptionSlider& s)
{
    return QStringLiteral("orv-scrollbar-%1-%2-%3-%4-%5-%6-%7-%8-%9")
               .arg(int(s.orientation))
               .arg(s.minimum)
               .arg(s.maximum)
               .arg(s.sliderPosition)
               .arg(s.pageStep)
               .arg(int(s.state))
               .arg(int(s.subControls))
               .arg(int(s.activeSubControls))
               .arg(s.palette.cacheKey())
        % QStringLiteral("-%1-%2-%3").arg(int(s.direction)).arg(s.upsideDown).arg(s.singleStep);
}

// While it lives, a painter set to draw texts unshaped draws `text` shaped, when the text needs it.
struct ShapedFont {
    ShapedFont(QPainter* p, const QString& text)
        : painter(p), set((p->font().styleStrategy() & QFont::PreferNoShaping) && needsShaping(text))
    {
        if (!set)
            return;
        p->save();
        p->setFont(shapedFont(p->font()));
    }
    ~ShapedFont()
    {
        if (set)
            painter->restore();
    }
    ShapedFont(const ShapedFont&) = delete;
    ShapedFont& operator=(const ShapedFont&) = delete;
    QPainter* painter;
    const bool set;
};

// The program's style: the base style, with text boxes, text areas, spin and check boxes drawn from the
// theme's colours and the controls' marks. A text box inside a choice or spin box is framed by its
// container, as in the base style. The window's chrome (menus, tool and status bars) keeps its own style
// sheet, set on those widgets alone, so no widget of a form goes through a sheet.
class ThemeStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void polish(QWidget* w) override
    {
        QProxyStyle::polish(w);
        // Every style option made from a widget looks for the widget's size variant (which only another
        // platform's style draws), up through all its parents until one names it: some fourteen widgets for
        // a box on a form, at every paint. Naming the normal size on the widget itself ends the search there.
        w->setAttribute(Qt::WA_MacNormalSize);
        const Colours& c = colours();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The text box of a spin or choice box takes its colours from its container.
            if (inContainer(e))
                return;
            setTextColours(e);
            // The frame follows the box's marks at every paint: they are kept, and read again when a property
            // of the box changes, rather than looked up by name each time. A box's text colour follows its
            // being read-only.
            if (!boxMarks_.contains(e))
                QObject::connect(e, &QObject::destroyed, this, [this](QObject* o) {
                    boxMarks_.remove(o);
                    grounds_.remove(o);
                });
            boxMarks_.insert(e, boxMarks(e));
            e->installEventFilter(this);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            setRoleColour(t, QPalette::Text, c.text);
            setRoleColour(t, QPalette::Base, textAreaLook(t, false).fill);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            // The text box inside shows a search mark's text white, a browsed value plain, and else the
            // program's text colours (muted while disabled).
            if (QLineEdit* e = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (compareFill(spin).isValid())
                    setRoleColour(e, QPalette::Text, Qt::white);
                else if (browsingSpin(spin))
                    setRoleColour(e, QPalette::Text, c.text);
                else
                    setRoleColours(e, QPalette::Text, QApplication::palette());
            }
        } else if (qobject_cast<QLabel*>(w) && w->objectName() == QLatin1String("messageText")) {
            setRoleColour(w, QPalette::WindowText, c.text);
        } else if (chrome(w) && w->style() == this && w->styleSheet().isEmpty()) {
            // The sheet's own style polishes the widget at once, as the widget's polish would have.
            w->setStyleSheet(chromeSheet(w));
            w->style()->polish(w);
        }
    }

    void unpolish(QWidget* w) override
    {
        grounds_.remove(w);
        if (boxMarks_.remove(w)) {
            QObject::disconnect(w, &QObject::destroyed, this, nullptr);
            w->removeEventFilter(this);
        }
        QProxyStyle::unpolish(w);
    }

    QRect subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const override
    {
        switch (se) {
        case SE_LineEditContents:
            // The padding lies inside a frame's width, also where no frame is drawn.
            if (const auto* e = qobject_cast<const QLineEdit*>(w); e && !inContainer(e))
                return opt->rect.marginsRemoved(QMargins(1, 1, 1, 1) + textPadding);
            break;
        case SE_FrameContents:
        case SE_ShapedFrameContents:
            if (qobject_cast<const QPlainTextEdit*>(w))
                return opt->rect.marginsRemoved(QMargins(1, 1, 1, 1) + textPadding);
            break;
        case SE_CheckBoxIndicator:
        case SE_CheckBoxContents:
        case SE_CheckBoxFocusRect:
        case SE_CheckBoxClickRect:
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opt); b && mandatoryCheck(w)) {
                QStyleOptionButton o = *b;
                o.rect = opt->rect.marginsRemoved(checkPadding);
                const QRect r = QProxyStyle::subElementRect(se, &o, w);
                // The text keeps 1 px more from the mark inside the patch.
                return se == SE_CheckBoxContents ? r.adjusted(1, 0, 0, 0) : r;
            }
            break;
        default:
            break;
        }
        return QProxyStyle::subElementRect(se, opt, w);
    }

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override
    {
        if (cc == CC_GroupBox && qobject_cast<const QGroupBox*>(w)) {
            switch (sc) {
            case SC_GroupBoxFrame:
                return opt->rect.adjusted(0, groupTop, 0, 0);
            case SC_GroupBoxContents:
                return opt->rect.marginsRemoved(groupContents);
            case SC_GroupBoxLabel:
                return groupTitle(opt->rect, static_cast<const QGroupBox*>(w));
            default:
                break;
            }
        }
        if (cc == CC_SpinBox && sc == SC_SpinBoxEditField && browsingSpin(w)) {
            QRect r = opt->rect.marginsRemoved(spinPadding);
            if (const auto* s = qstyleoption_cast<const QStyleOptionSpinBox*>(opt);
                s && s->buttonSymbols != QAbstractSpinBox::NoButtons)
                r.setRight(std::min(r.right(), QProxyStyle::subControlRect(cc, opt, sc, w).right() - 3));
            return r;
        }
        return QProxyStyle::subControlRect(cc, opt, sc, w);
    }

    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& sz, const QWidget* w) const override
    {
        switch (ct) {
        case CT_LineEdit:
            // A spin box makes room for its text box itself, a choice box as the base style does.
            if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
                if (spinOf(e))
                    return sz;
                if (!qobject_cast<const QComboBox*>(e->parentWidget()))
                    return sz.grownBy(e->hasFrame() ? QMargins(1, 1, 1, 1) + textPadding : textPadding);
            }
            break;
        case CT_SpinBox:
            // The text box's own height with its padding, and a browsed box's border around it.
            if (qobject_cast<const QAbstractSpinBox*>(w))
                return QProxyStyle::sizeFromContents(ct, opt, sz, w) + (browsingSpin(w) ? QSize(6, 5) : QSize(0, 3));
            break;
        case CT_GroupBox:
            if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
                const int title = QFontMetrics(titleFont(g)).size(Qt::TextShowMnemonic, g->title()).width();
                return QSize(title + 22, groupContents.top() + groupContents.bottom());
            }
            break;
        case CT_CheckBox:
            if (mandatoryCheck(w))
                return QProxyStyle::sizeFromContents(ct, opt, sz, w) + QSize(4, -3);
            break;
        default:
            break;
        }
        return QProxyStyle::sizeFromContents(ct, opt, sz, w);
    }

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (pe == PE_PanelLineEdit) {
            if (const auto* e = qobject_cast<const QLineEdit*>(w); e && !inContainer(e)) {
                const auto kept = boxMarks_.constFind(e);
                const BoxMarks marks = kept != boxMarks_.cend() ? *kept : boxMarks(e);
                const auto ground = grounds_.constFind(e);
                paintField(p, opt->rect, fieldLook(e, marks, opt->state & State_HasFocus),
                           ground != grounds_.cend() ? *ground : QColor());
                return;
            }
            if (spinOf(w) && (browsingSpin(spinOf(w)) || compareFill(spinOf(w)).isValid()))
                return;
        }
        // A grid asks for every cell's row panel, which shows only a selection or an alternate row's colour.
        if (pe == PE_PanelItemViewRow)
            if (const auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(opt);
                v && !(v->state & State_Selected) && !(v->features & QStyleOptionViewItem::Alternate))
                return;
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (ce == CE_ShapedFrame && qobject_cast<const QPlainTextEdit*>(w)) {
            paintField(p, opt->rect, textAreaLook(w, w->hasFocus()));
            return;
        }
        if (ce == CE_CheckBox && mandatoryCheck(w)) {
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opt)) {
                // The patch, and the mark and text inside it, the mark's box tinted alike.
                const QColor& fill = colours().mandatory;
                p->save();
                p->setRenderHint(QPainter::Antialiasing, true);
                p->setPen(Qt::NoPen);
                p->setBrush(fill);
                p->drawRoundedRect(QRectF(opt->rect), radius, radius);
                p->restore();
                QStyleOptionButton o = *b;
                for (QPalette::ColorRole r : {QPalette::Base, QPalette::Button, QPalette::Window})
                    o.palette.setColor(r, fill);
                o.rect = subElementRect(SE_CheckBoxIndicator, b, w);
                proxy()->drawPrimitive(PE_IndicatorCheckBox, &o, p, w);
                o.rect = subElementRect(SE_CheckBoxContents, b, w);
                proxy()->drawControl(CE_CheckBoxLabel, &o, p, w);
                if (b->state & State_HasFocus) {
                    QStyleOptionFocusRect f;
                    f.QStyleOption::operator=(*b);
                    f.rect = subElementRect(SE_CheckBoxFocusRect, b, w);
                    proxy()->drawPrimitive(PE_FrameFocusRect, &f, p, w);
                }
                return;
            }
        }
        QProxyStyle::drawControl(ce, opt, p, w);
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override
    {
        if (cc == CC_ComboBox && w)
            if (const auto ground = grounds_.constFind(w); ground != grounds_.cend())
                p->fillRect(opt->rect, *ground);
        if (cc == CC_TitleBar)
            if (const auto* t = qstyleoption_cast<const QStyleOptionTitleBar*>(opt)) {
                const ShapedFont shaped(p, t->text);
                QProxyStyle::drawComplexControl(cc, opt, p, w);
                return;
            }
        if (cc == CC_GroupBox && qobject_cast<const QGroupBox*>(w)) {
            const auto* g = static_cast<const QGroupBox*>(w);
            const QRect title = groupTitle(opt->rect, g);
            p->save();
            // The frame stops at the title's ends.
            p->setClipRegion(QRegion(opt->rect).subtracted(title), Qt::IntersectClip);
            drawField(p, opt->rect.adjusted(0, groupTop, 0, 0), {Qt::transparent, colours().line}, groupRadius);
            p->restore();
            if (!g->title().isEmpty()) {
                p->save();
                p->setFont(titleFont(g));
                p->setPen(colours().muted);
                p->drawText(title, Qt::AlignCenter | Qt::TextShowMnemonic, g->title());
                p->restore();
            }
            return;
        }
        if (cc == CC_SpinBox && browsingSpin(w)) {
            paintField(p, opt->rect, {colours().browseField, colours().browseBorder});
            return;
        }
        if (cc == CC_SpinBox && w) {
            if (const QColor fill = compareFill(w); fill.isValid()) {
                if (const auto* s = qstyleoption_cast<const QStyleOptionSpinBox*>(opt)) {
                    QStyleOptionSpinBox o = *s;
                    for (QPalette::ColorRole r : {QPalette::Base, QPalette::Button, QPalette::Window})
                        o.palette.setColor(r, fill);
                    for (QPalette::ColorRole r : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
                        o.palette.setColor(r, Qt::white);
                    QProxyStyle::drawComplexControl(cc, &o, p, w);
                    return;
                }
            }
        }
        // A scroll bar paints itself at its own origin. The base style draws parts of one placed elsewhere at
        // the origin all the same: such a one is drawn directly, as it would be.
        if (cc == CC_ScrollBar && keepsLooks(p) && opt->rect.topLeft().isNull()) {
            if (const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
                drawKept(p, scrollBarLook(*s), s->rect,
                         [&](QPainter* q) { QProxyStyle::drawComplexControl(cc, opt, q, w); });
                return;
            }
        }
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }

    // As the base style draws an item's text, with the text of one plain line laid out once.
    void drawItemText(QPainter* p, const QRect& rect, int flags, const QPalette& pal, bool enabled, const QString& text,
                      QPalette::ColorRole role) const override
    {
        if (text.isEmpty())
            return;
        if (const ShapedFont shaped(p, text); shaped.set) {
            drawItemText(p, rect, flags, pal, enabled, text, role);
            return;
        }
        if (!plainLine(p, flags, text)) {
            QProxyStyle::drawItemText(p, rect, flags, pal, enabled, text, role);
            return;
        }
        const QPen saved = p->pen();
        if (role != QPalette::NoRole)
            p->setPen(QPen(pal.brush(role), saved.widthF()));
        drawKeptLine(p, rect, flags, text);
        p->setPen(saved);
    }

    // The box `w` has its corners drawn on `ground` from now on, if it is a text box this style draws whole or
    // a choice box (drawn on the ground filled first).
    bool paintOnGround(QWidget* w, const QColor& ground)
    {
        if (!ground.isValid() || ground.alpha() != 255)
            return false;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!boxMarks_.contains(e) || inContainer(e))
                return false;
        } else if (qobject_cast<QComboBox*>(w)) {
            if (!grounds_.contains(w))
                QObject::connect(w, &QObject::destroyed, this, [this](QObject* o) { grounds_.remove(o); });
        } else {
            return false;
        }
        grounds_.insert(w, ground);
        return true;
    }
    void clearGround(QWidget* w) { grounds_.remove(w); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange || e->type() == QEvent::ReadOnlyChange) {
            if (auto kept = boxMarks_.find(o); kept != boxMarks_.end()) {
                auto* edit = static_cast<QLineEdit*>(o);
                if (e->type() == QEvent::DynamicPropertyChange)
                    *kept = boxMarks(edit);
                else if (kept->box)
                    setTextColours(edit);
            }
        }
        return QProxyStyle::eventFilter(o, e);
    }

private:
    // A read-only box shows plain text; else a search mark's text is white, a link's the accent.
    static void setTextColours(QLineEdit* e)
    {
        QColor text = colours().text;
        if (e->isReadOnly() && marked(e, "box", "true"))
            text = colours().text;
        else if (compareFill(e).isValid())
            text = Qt::white;
        else if (marked(e, "link", "true"))
            text = colours().accent;
        setRoleColour(e, QPalette::Text, text);
        // The hint of an empty box is its text colour, half seen.
        text.setAlpha(128);
        setRoleColour(e, QPalette::PlaceholderText, text);
    }

    static bool inContainer(const QLineEdit* e)
    {
        const QWidget* parent = e->parentWidget();
        return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
    }

    // A group box's title is bold and stands 8 px in, with 6 px of room on each side, on the frame's top
    // line, which is 10 px down; its contents are 8 px inside the frame, 10 px below the line, 6 above the
    // bottom.
    static constexpr int groupTop = 10;
    static constexpr int groupRadius = 4;
    static inline const QMargins groupContents {9, 21, 9, 7};
    static constexpr int groupTitlePadding = 6;

    static QFont titleFont(const QGroupBox* g)
    {
        QFont f = g->font();
        f.setWeight(QFont::DemiBold);
        return f;
    }

    static QRect groupTitle(const QRect& r, const QGroupBox* g)
    {
        const QFontMetrics fm(titleFont(g));
        const int width = fm.size(Qt::TextShowMnemonic, g->title()).width() + 2 * groupTitlePadding;
        return QRect(r.x() + 8, r.y(), width, fm.height());
    }

    QHash<const QObject*, BoxMarks> boxMarks_; // of the text boxes polished
    QHash<const QObject*, QColor> grounds_; // of the boxes that draw their corners on a colour

    static bool chrome(const QWidget* w)
    {
        return qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w)
            || qobject_cast<const QStatusBar*>(w);
    }
};

// The style `apply` set on the application.
ThemeStyle* installed = nullptr;

ThemeStyle* themeOf(const QWidget* w)
{
    return installed && w->style() == installed ? installed : nullptr;
}

} // namespace

const Colours& colours()
{
    return current();
}

void setMandatoryColour(const QColor& c)
{
    if (c == current().mandatory)
        return;
    current().mandatory = c;
    current().mandatoryBorder = c.darker(135);
    // The mandatory fields shown take the colour at once: a text area's fill is in its palette.
    if (QCoreApplication::instance())
        for (QWidget* w : QApplication::allWidgets())
            if (marked(w, "mandatory", "true")) {
                if (QStyle* s = w->style(); s && w->testAttribute(Qt::WA_WState_Polished))
                    s->polish(w);
                w->update();
            }
}

void apply(QApplication& app)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        installed = new ThemeStyle(fusion);
        QObject::connect(installed, &QObject::destroyed, [style = installed] {
            if (installed == style)
                installed = nullptr;
        });
        app.setStyle(installed);
    }
    const Colours& c = colours();
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.field);
    p.setColor(QPalette::AlternateBase, QColor(0xf3, 0xf6, 0xfa));
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.panel);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::Highlight, c.accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xf2));
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, QColor(0x98, 0xa2, 0xb0));
    p.setColor(QPalette::Link, c.accent);
    // Values shown while browsing stay readable: disabled text is muted, not faint.
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.muted);
    p.setColor(QPalette::Disabled, QPalette::Text, c.muted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8a, 0x94, 0xa2));
    p.setColor(QPalette::Disabled, QPalette::Base, c.browseField);
    p.setColor(QPalette::Disabled, QPalette::Button, c.window);
    app.setPalette(p);
    QFont f = app.font();
    f.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(9);
    app.setFont(f);
    // The titles of the forms and the tabs of their pages are measured at every change of a form's layout; a
    // title or tab that needs shaping is drawn shaped all the same.
    app.setFont(plainFont(f), "QMdiSubWindowTitleBar");
    app.setFont(plainFont(f), "QTabBar");
    app.setStyleSheet(QString());
}

namespace {

// A widget not polished yet takes a mark as it is: its style reads the marks when it polishes it.
bool setBeforePolish(QWidget* w, const char* name, const QVariant& value)
{
    if (w->testAttribute(Qt::WA_WState_Polished))
        return false;
    w->setProperty(name, value);
    return true;
}

// A polished widget whose mark changed is polished again with it, and repainted.
void restyle(QWidget* w)
{
    if (QStyle* s = w->style()) {
        s->unpolish(w);
        s->polish(w);
    }
    // A mandatory check box is larger by its patch: it works out its size again, as after another style.
    // A spin box keeps the size it first had, so that the form does not move as it is browsed or edited.
    if (qobject_cast<QCheckBox*>(w)) {
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &changed);
    }
    w->update();
}

} // namespace

void setStyleProperty(QWidget* w, const char* name, bool value)
{
    if (!w || setBeforePolish(w, name, value))
        return;
    const QVariant before = w->property(name);
    if (before.isValid() && before.toBool() == value)
        return;
    w->setProperty(name, value);
    restyle(w);
}

void setStyleText(QWidget* w, const char* name, const QString& value)
{
    if (!w || setBeforePolish(w, name, value))
        return;
    const QVariant before = w->property(name);
    if (before.isValid() ? before.toString() == value : value.isEmpty())
        return;
    w->setProperty(name, value);
    restyle(w);
}

bool paintOnGround(QWidget* w, const QColor& ground)
{
    ThemeStyle* style = themeOf(w);
    return style && style->paintOnGround(w, ground);
}

void clearGround(QWidget* w)
{
    if (ThemeStyle* style = themeOf(w))
        style->clearGround(w);
}

bool needsShaping(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x0300)
            continue;
        switch (c.script()) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
            continue;
        default:
            return true;
        }
    }
    return false;
}

QFont plainFont(QFont f)
{
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    return f;
}

QFont shapedFont(QFont f)
{
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() & ~QFont::PreferNoShaping));
    return f;
}

} // namespace orv::ui::theme
