#include "platform/ui/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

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
// A text box is a white box with a 1 px border and corners of radius 3 (the style sheet gives it its text
// colour and its padding). Its fill and border follow its marks and state, by the weight of each:
// - fill: a read-only box ("box") is grey; else a search mark's colour; else mandatory; else browsing grey.
// - border: a read-only box is grey, blue-grey with focus; with focus a mandatory or plain field shows the
//   accent and a browsed one blue-grey; without, mandatory, browsing and plain borders.

struct FieldLook {
    QColor fill;
    QColor border;
};

FieldLook fieldLook(const QLineEdit* e, bool focus)
{
    const Colours& c = colours();
    const bool readOnlyBox = e->isReadOnly() && e->property("box").toString() == QLatin1String("true");
    const bool browsing = e->property("editable").toString() == QLatin1String("false");
    const bool mandatory = e->property("mandatory").toString() == QLatin1String("true");
    const QString compare = e->property("compare").toString();
    FieldLook look {c.field, c.fieldBorder};
    if (readOnlyBox)
        look.fill = c.browseField;
    else if (compare == QLatin1String("from"))
        look.fill = compareFrom;
    else if (compare == QLatin1String("below"))
        look.fill = compareBelow;
    else if (compare == QLatin1String("empty"))
        look.fill = compareEmpty;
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
void drawField(QPainter* p, const QRect& r, const FieldLook& look)
{
    const QRectF rect(r);
    const qreal R = radius;
    const qreal d = 2 * R - 1; // the corner's circle, through the middle of the border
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

const QImage& cornerTiles(const FieldLook& look)
{
    static QHash<quint64, QImage> tiles;
    const quint64 key = (quint64(look.fill.rgba()) << 32) | look.border.rgba();
    auto it = tiles.find(key);
    if (it == tiles.end()) {
        QImage img(tileFrame, tileFrame, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        drawField(&p, img.rect(), look);
        p.end();
        it = tiles.insert(key, img);
    }
    return *it;
}

void paintField(QPainter* p, const QRect& r, const FieldLook& look)
{
    // The tiles are device pixels: a scaled or rotated painter draws the frame outright.
    if (p->deviceTransform().type() > QTransform::TxTranslate || r.width() < tileFrame || r.height() < tileFrame) {
        drawField(p, r, look);
        return;
    }
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    p->fillRect(QRect(x + tile, y + 1, w - 2 * tile, h - 2), look.fill);
    p->fillRect(QRect(x + 1, y + tile, tile - 1, h - 2 * tile), look.fill);
    p->fillRect(QRect(x + w - tile, y + tile, tile - 1, h - 2 * tile), look.fill);
    p->fillRect(QRect(x + tile, y, w - 2 * tile, 1), look.border);
    p->fillRect(QRect(x + tile, y + h - 1, w - 2 * tile, 1), look.border);
    p->fillRect(QRect(x, y + tile, 1, h - 2 * tile), look.border);
    p->fillRect(QRect(x + w - 1, y + tile, 1, h - 2 * tile), look.border);
    const QImage& t = cornerTiles(look);
    const int far = tileFrame - tile;
    p->drawImage(QPoint(x, y), t, QRect(0, 0, tile, tile));
    p->drawImage(QPoint(x + w - tile, y), t, QRect(far, 0, tile, tile));
    p->drawImage(QPoint(x, y + h - tile), t, QRect(0, far, tile, tile));
    p->drawImage(QPoint(x + w - tile, y + h - tile), t, QRect(far, far, tile, tile));
}

// The program's style: the base style, with the frames of text boxes drawn from the theme's colours and
// the boxes' marks. A text box inside a choice or spin box is framed by its container, as in the base style.
class ThemeStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (pe == PE_PanelLineEdit) {
            if (const auto* e = qobject_cast<const QLineEdit*>(w); e && !inContainer(e)) {
                paintField(p, opt->rect, fieldLook(e, opt->state & State_HasFocus));
                return;
            }
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

private:
    static bool inContainer(const QLineEdit* e)
    {
        const QWidget* parent = e->parentWidget();
        return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
    }
};

} // namespace

const Colours& colours()
{
    return current();
}

void setMandatoryColour(const QColor& c)
{
    // The style sheet set again polishes every widget of the program anew: only for another colour.
    if (c == current().mandatory)
        return;
    current().mandatory = c;
    current().mandatoryBorder = c.darker(135);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && !app->styleSheet().isEmpty())
        app->setStyleSheet(styleSheet());
}

QString styleSheet()
{
    const Colours& c = colours();
    QString s = QStringLiteral(R"(
QLineEdit { color: TEXT; padding: 3px 5px; selection-background-color: ACCENT; selection-color: #ffffff; }
QPlainTextEdit {
    background: FIELD; color: TEXT; border: 1px solid FBORDER; border-radius: 3px;
    padding: 3px 5px; selection-background-color: ACCENT; selection-color: #ffffff;
}
QPlainTextEdit:focus { border: 1px solid ACCENT; }
QPlainTextEdit[editable="false"] { background: BFIELD; border: 1px solid BBORDER; color: TEXT; }
QPlainTextEdit[editable="false"]:focus { border: 1px solid #9fb3cc; }
QPlainTextEdit[mandatory="true"] { background: MANDATORY; border: 1px solid MBORDER; }
QPlainTextEdit[mandatory="true"]:focus { border: 1px solid ACCENT; }
QLineEdit[box="true"]:read-only { color: TEXT; }
QLineEdit[link="true"] { color: ACCENT; }
QAbstractSpinBox[editable="false"] {
    background: BFIELD; color: TEXT; border: 1px solid BBORDER; border-radius: 3px; padding: 3px 5px;
}
QCheckBox[mandatory="true"] { background: MANDATORY; border-radius: 3px; padding: 1px 4px; }
QLineEdit[compare="from"], QLineEdit[compare="below"], QLineEdit[compare="empty"] { color: #ffffff; }
QAbstractSpinBox[compare="from"] { background: FROM; color: #ffffff; }
QAbstractSpinBox[compare="below"] { background: BELOW; color: #ffffff; }
QAbstractSpinBox[compare="empty"] { background: EMPTY; color: #ffffff; }
QToolBar { background: PANEL; border: none; border-bottom: 1px solid LINE; spacing: 1px; padding: 3px 6px; }
QToolBar QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 3px; margin: 0px; }
QToolBar QToolButton:hover { background: #e2eaf6; border: 1px solid #c5d5ec; }
QToolBar QToolButton:pressed { background: #cbdaf0; }
QToolBar::separator { width: 1px; background: LINE; margin: 5px 6px; }
QStatusBar { background: PANEL; border-top: 1px solid LINE; color: MUTED; }
QStatusBar QLabel#formState { color: TEXT; background: #e1e6ed; border-radius: 3px; padding: 1px 10px; margin: 2px; }
QStatusBar QLabel#formState[editing="true"] { color: #ffffff; background: #1d7a45; }
QMenuBar { background: PANEL; border-bottom: 1px solid LINE; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected { background: #e2eaf6; border-radius: 3px; }
QMenu { background: #ffffff; border: 1px solid LINE; padding: 4px 0px; }
QMenu::item { padding: 5px 28px 5px 22px; color: TEXT; }
QMenu::item:selected { background: #e2eaf6; }
QMenu::item:disabled { color: #9aa4b1; }
QMenu::separator { height: 1px; background: LINE; margin: 4px 10px; }
QGroupBox { font-weight: 600; border: 1px solid LINE; border-radius: 4px; margin-top: 10px; padding: 10px 8px 6px 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0px 4px; color: MUTED; }
QLabel#messageText { color: TEXT; }
)");
    s.replace(QLatin1String("FROM"), hex(compareFrom));
    s.replace(QLatin1String("BELOW"), hex(compareBelow));
    s.replace(QLatin1String("EMPTY"), hex(compareEmpty));
    s.replace(QLatin1String("MANDATORY"), hex(c.mandatory));
    s.replace(QLatin1String("MBORDER"), hex(c.mandatoryBorder));
    s.replace(QLatin1String("BFIELD"), hex(c.browseField));
    s.replace(QLatin1String("BBORDER"), hex(c.browseBorder));
    s.replace(QLatin1String("FBORDER"), hex(c.fieldBorder));
    s.replace(QLatin1String("FIELD"), hex(c.field));
    s.replace(QLatin1String("ACCENT"), hex(c.accent));
    s.replace(QLatin1String("PANEL"), hex(c.panel));
    s.replace(QLatin1String("LINE"), hex(c.line));
    s.replace(QLatin1String("MUTED"), hex(c.muted));
    s.replace(QLatin1String("TEXT"), hex(c.text));
    return s;
}

void apply(QApplication& app)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(new ThemeStyle(fusion));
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
    app.setStyleSheet(styleSheet());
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

} // namespace orv::ui::theme
