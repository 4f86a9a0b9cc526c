/*
 * Turns a table of SVG fragments into icons that Qt can paint at any size. A lookup by name copies
 * the drawing into an engine, which the returned QIcon then owns. When asked for a size and mode,
 * the engine has the SVG text composed with the right colour, parses it once per mode and keeps
 * the finished pixels for later paints. Toolbar actions go the same way after being mapped to a
 * name, while iconSvg() stops at the text and draws nothing.
 */
#include "platform/ui/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <map>
#include <tuple>

namespace orv::ui {
namespace {

// Line drawings on a 24-unit grid; "INK" is replaced by the colour of the icon's state.
const char* const kHead = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' stroke='INK' "
                          "stroke-width='1.8' stroke-linecap='round' stroke-linejoin='round'>";

// One entry of the table. The two pointers refer to string literals, which live as long as the
// program, so copying a Drawing into an engine needs no care about lifetime.
struct Drawing {
    const char* body;
    const char* ink; // the colour when enabled; null: the drawing has its own colours
    // Empty for the entries of the table; icon(name, ink) fills it in on a copy. When set it wins
    // over `ink`.
    QByteArray inkOverride = {};
};

// The table is built on the first call and is const from then on, so iterators into it stay valid.
// Names are matched exactly, case included.
const std::map<QString, Drawing>& drawings()
{
    static const std::map<QString, Drawing> d = {
        {"first", {"<path d='M6 5v14'/><path d='M17 5l-7 7 7 7'/>", "#2d4a6b"}},
        {"previous", {"<path d='M15 5l-7 7 7 7'/>", "#2d4a6b"}},
        {"next", {"<path d='M9 5l7 7-7 7'/>", "#2d4a6b"}},
        {"last", {"<path d='M18 5v14'/><path d='M7 5l7 7-7 7'/>", "#2d4a6b"}},
        {"new",
         {"<path d='M13.5 3H6.5A1.5 1.5 0 0 0 5 4.5v15A1.5 1.5 0 0 0 6.5 21h11a1.5 1.5 0 0 0 1.5-1.5V8.5z'/>"
          "<path d='M13.5 3v5.5H19'/><path d='M12 11.5v6M9 14.5h6'/>",
          "#2d4a6b"}},
        {"save",
         {"<path d='M5 3.5h11.5L20.5 7.5v12a1 1 0 0 1-1 1h-15a1 1 0 0 1-1-1v-15a1 1 0 0 1 1-1z'/>"
          "<path d='M8 3.5v5h8v-5'/><rect x='7' y='13' width='10' height='7.5' rx='0.5'/>",
          "#1d7a45"}},
        {"undo", {"<path d='M9 14L4 9l5-5'/><path d='M4 9h10.5a5.5 5.5 0 0 1 0 11H11'/>", "#9a5b00"}},
        {"edit", {"<path d='M4 20h4L19.5 8.5a2.1 2.1 0 0 0-3-3L5 17z'/><path d='M14.5 7.5l3 3'/>", "#2d4a6b"}},
        {"locate", {"<circle cx='10.5' cy='10.5' r='6'/><path d='M15 15l5.5 5.5'/>", "#2d4a6b"}},
        {"filter", {"<path d='M3.5 5h17l-6.5 7.5v5.5l-4 2.5v-8z'/>", "#2d4a6b"}},
        {"delete",
         {"<path d='M4 7h16'/><path d='M9.5 7V4.5h5V7'/><path d='M6.5 7l1 13h9l1-13'/><path d='M10 11v5.5M14 11v5.5'/>",
          "#b3261e"}},
        {"print",
         {"<path d='M7 8.5V3.5h10v5'/><path d='M7 17.5H4.5a1 1 0 0 1-1-1v-7a1 1 0 0 1 1-1h15a1 1 0 0 1 1 1v7a1 1 0 0 "
          "1-1 "
          "1H17'/><rect x='7' y='13.5' width='10' height='7'/>",
          "#2d4a6b"}},
        {"exit", {"<path d='M13 4H5.5v16H13'/><path d='M10 12h10'/><path d='M16.5 8.5L20 12l-3.5 3.5'/>", "#2d4a6b"}},
        {"lines", {"<path d='M4 6h16M4 12h16M4 18h10'/>", "#2d4a6b"}},
        {"folder",
         {"<path d='M3.5 7a1 1 0 0 1 1-1h5l2 2h8a1 1 0 0 1 1 1v9.5a1 1 0 0 1-1 1h-15a1 1 0 0 1-1-1z'/>", "#b7791f"}},
        {"mail",
         {"<rect x='3' y='5.5' width='18' height='13' rx='1.5'/><path d='M3.5 7l8.5 6.5 8.5-6.5'/>", "#2d4a6b"}},
        {"mailnew",
         {"<rect x='3' y='5.5' width='18' height='13' rx='1.5'/><path d='M3.5 7l8.5 6.5 8.5-6.5'/>"
          "<circle cx='19.5' cy='5.5' r='3.5' fill='#d93025' stroke='#ffffff' stroke-width='1.3'/>",
          "#2d4a6b"}},
        {"form",
         {"<rect x='3.5' y='4.5' width='17' height='15' rx='1.5'/><path d='M3.5 8.5h17'/><path d='M7 12.5h6M7 "
          "15.5h9'/>",
          "#2f6fd0"}},
        // The screens of the management toolbar.
        {"parameters",
         {"<path d='M4 6.5h16M4 12h16M4 17.5h16'/><circle cx='9' cy='6.5' r='2.2' fill='#ffffff'/>"
          "<circle cx='15.5' cy='12' r='2.2' fill='#ffffff'/><circle cx='7.5' cy='17.5' r='2.2' fill='#ffffff'/>",
          "#2d4a6b"}},
        {"customers",
         {"<circle cx='12' cy='8' r='3.8'/><path d='M4.5 20.5c0-4.3 3.3-7 7.5-7s7.5 2.7 7.5 7'/>", "#2f6fd0"}},
        {"suppliers",
         {"<path d='M2.5 6.5h11.5v9.5H2.5z'/><path d='M14 9.5h3.8l3.2 3.4V16H14'/>"
          "<circle cx='6.5' cy='17.8' r='1.9' fill='#ffffff'/><circle cx='17' cy='17.8' r='1.9' fill='#ffffff'/>",
          "#2d4a6b"}},
        {"articles", {"<path d='M12 3l8 4.5v9L12 21l-8-4.5v-9z'/><path d='M4 7.5l8 4.5 8-4.5M12 12v9'/>", "#9a5b00"}},
        {"register",
         {"<rect x='3.5' y='11' width='17' height='9.5' rx='1'/><path d='M6.5 11V4.5h8V11'/>"
          "<path d='M9 7.5h3M7 15h2M11 15h2M15 15h2'/>",
          "#1d7a45"}},
        {"quote",
         {"<path d='M14 3H6.5A1.5 1.5 0 0 0 5 4.5v15A1.5 1.5 0 0 0 6.5 21h11a1.5 1.5 0 0 0 1.5-1.5V8z'/>"
          "<path d='M14 3v5h5'/><path d='M8.5 12.5h7M8.5 16h4.5'/>",
          "#2d4a6b"}},
        {"order",
         {"<rect x='5' y='4.5' width='14' height='16.5' rx='1.5'/><path d='M9 4.5V3h6v1.5'/>"
          "<path d='M8.5 10.5l1.8 1.8 3.4-3.4M8.5 16h7'/>",
          "#2d4a6b"}},
        {"delivery", {"<path d='M6 3.5h12v17H6z'/><path d='M9 8h6'/><path d='M9 13.5l2 2 4-4'/>", "#1d7a45"}},
        {"invoice",
         {"<path d='M6 3.5h8.5l3.5 3.5v13.5H6z'/><path d='M14.5 3.5V7H18'/>"
          "<path d='M14.8 11a3.3 3.3 0 1 0 0 4.8M8.8 12.6h4.6M8.8 14.4h4.2'/>",
          "#2d4a6b"}},
        {"information",
         {"<circle cx='12' cy='12' r='10' fill='#1f6fd1' stroke='none'/><circle cx='12' cy='7.3' r='1.4' fill='#fff' "
          "stroke='none'/><path d='M12 11v6.5' stroke='#fff' stroke-width='2.4'/>",
          nullptr}},
        {"question",
         {"<circle cx='12' cy='12' r='10' fill='#1f6fd1' stroke='none'/><path d='M9 9.2a3 3 0 0 1 5.8 1c0 2-2.8 "
          "2.4-2.8 "
          "4.3' stroke='#fff' stroke-width='2.2'/><circle cx='12' cy='17.6' r='1.35' fill='#fff' stroke='none'/>",
          nullptr}},
        {"warning",
         {"<path d='M12 2.8L22.2 20.5H1.8z' fill='#f2b01e' stroke='#f2b01e' stroke-width='1.5'/><path d='M12 9v5.5' "
          "stroke='#3a2a00' stroke-width='2.3'/><circle cx='12' cy='17.6' r='1.35' fill='#3a2a00' stroke='none'/>",
          nullptr}},
        {"stop",
         {"<path d='M8 2h8l6 6v8l-6 6H8l-6-6V8z' fill='#c62828' stroke='none'/><path d='M8.5 8.5l7 7M15.5 8.5l-7 7' "
          "stroke='#fff' stroke-width='2.4'/>",
          nullptr}},
    };
    return d;
}

// Composes the complete SVG text: head, body and closing tag, with the placeholder replaced by the
// colour for `mode`.
QByteArray render(const Drawing& d, QIcon::Mode mode)
{
    QByteArray svg = QByteArray(kHead) + d.body + "</svg>";
    // The override comes first, then the drawing's own ink, then a default. "save" gives
    // "#1d7a45", or "#ffffff" when asked for in white. "stop" has no ink and takes the default,
    // which does not show because its shapes set their own strokes; the placeholder in the head
    // still needs a valid colour.
    QByteArray ink = !d.inkOverride.isEmpty() ? d.inkOverride : d.ink ? QByteArray(d.ink) : QByteArray("#2d4a6b");
    // Grey replaces an override as well, so a recoloured icon looks the same as a plain one when
    // disabled.
    if (mode == QIcon::Disabled)
        ink = "#b4bcc6";
    // Only the placeholder changes: colours written out in a body, such as the white knobs of
    // "parameters", stay as they are.
    svg.replace("INK", ink);
    // The test is on `ink`, not on the colour chosen above, which is never empty. The grey has no
    // visible effect on these signs, hence the opacity on the root element.
    if (mode == QIcon::Disabled && !d.ink) {
        // Signs with their own colours fade as a whole.
        svg.replace("<svg ", "<svg opacity='0.35' ");
    }
    return svg;
}

// Draws one Drawing for one QIcon. The parsed pictures and pixels belong to the engine, so two
// icons of the same name do not share them.
class SvgEngine final : public QIconEngine {
public:
    explicit SvgEngine(const Drawing& d) : drawing_(d) { }
    // An icon is drawn from the picture once per size and mode; every paint after that copies the pixels
    // (a window frame or a tool bar paints its icons again at every focus change).
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // On a screen with ratio 2, a 24x24 rectangle gets a 48x48 pixel picture and stays sharp.
        // A painter without a device counts as ratio 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // All painting ends here. The on/off state is ignored and left out of the key, so a checked
    // button shows the same picture as an unchecked one.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // The scale is kept in whole hundredths (1.25 becomes 125), so that the key compares
        // integers and not floating-point values.
        const auto key = std::make_tuple(size.width(), size.height(), static_cast<int>(mode), qRound(scale * 100));
        if (auto it = pixmaps_.find(key); it != pixmaps_.end())
            return it->second;
        // The pixmap is sized in device pixels: 24x24 at scale 1.25 gives 30x30.
        QPixmap pm(size * scale);
        // A new pixmap has undefined contents; without this, the places the drawing leaves open
        // would show garbage.
        pm.fill(Qt::transparent);
        // Must come before the painter is opened: it makes the painter count in logical units, so
        // the rectangle of `size` below covers the whole pixmap at any scale.
        pm.setDevicePixelRatio(scale);
        {
            // The inner block ends the painter before the pixmap is stored or returned.
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            // The first request for a mode creates an empty entry, filled just below. Other sizes
            // and scales of that mode reuse the parsed drawing.
            auto& r = renderers_[mode];
            if (!r)
                r = std::make_shared<QSvgRenderer>(render(drawing_, mode));
            r->render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        // The cache stops growing at 16 pictures and drops none: later combinations are still
        // drawn correctly, but anew at each call.
        if (pixmaps_.size() < 16)
            pixmaps_[key] = pm;
        return pm;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The copy takes the drawing with its colour override and starts with empty caches. The caller
    // owns it.
    [[nodiscard]] QIconEngine* clone() const override { return new SvgEngine(drawing_); }
    [[nodiscard]] QString key() const override { return QStringLiteral("orvsvg"); }

private:
    Drawing drawing_;
    std::map<QIcon::Mode, std::shared_ptr<QSvgRenderer>> renderers_;
    // Keyed by logical width, logical height, mode and scale in hundredths.
    std::map<std::tuple<int, int, int, int>, QPixmap> pixmaps_;
};

// The names returned must be keys of drawings(): renaming an entry there without changing it here
// leaves the action with an empty icon.
const char* nameOf(NavAction a)
{
    switch (a) {
    case NavAction::First:
        return "first";
    case NavAction::Previous:
        return "previous";
    case NavAction::Next:
        return "next";
    case NavAction::Last:
        return "last";
    case NavAction::Locate:
        return "locate";
    case NavAction::Filter:
        return "filter";
    case NavAction::New:
        return "new";
    case NavAction::Edit:
        return "edit";
    case NavAction::Save:
        return "save";
    case NavAction::Undo:
        return "undo";
    case NavAction::Delete:
        return "delete";
    // Copying shares the picture of New; the table has no drawing of its own for it.
    case NavAction::Copy:
        return "new";
    case NavAction::Print:
        return "print";
    case NavAction::Exit:
        return "exit";
    // Any other action gets the neutral "lines" drawing, so a newly added one still shows
    // something.
    default:
        return "lines";
    }
}

} // namespace

QIcon icon(const QString& name)
{
    auto it = drawings().find(name);
    if (it == drawings().end())
        return {};
    return QIcon(new SvgEngine(it->second));
}

QIcon icon(const QString& name, const QColor& ink)
{
    auto it = drawings().find(name);
    if (it == drawings().end())
        return {};
    // Works on a copy, since the table's entry serves every other icon of that name.
    Drawing d = it->second;
    // Written as "#rrggbb", so the transparency of `ink` is dropped. Signs without an ink of their
    // own look unchanged, as their shapes name their colours.
    d.inkOverride = ink.name(QColor::HexRgb).toLatin1();
    return QIcon(new SvgEngine(d));
}

QIcon icon(NavAction action)
{
    return icon(QString::fromLatin1(nameOf(action)));
}

// Gives the text in the enabled colours; an unknown name gives an empty array.
QByteArray iconSvg(const QString& name)
{
    auto it = drawings().find(name);
    return it == drawings().end() ? QByteArray() : render(it->second, QIcon::Normal);
}

} // namespace orv::ui
