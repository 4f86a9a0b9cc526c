// The program's one look: a light palette, one style, one font. Fields show whether they can be typed in:
// browsing shows flat grey values, editing white boxes, a mandatory field a tinted box. The controls mark
// their editors with the dynamic properties "editable" and "mandatory" (and "compare", "link"); the
// program's style draws text boxes, text areas, spin and check boxes from those and gives them their text
// colours (the frame is drawn at every paint of a box, so it is kept cheap: its corners are drawn once per
// colour). A text box is marked "box" once and shows its state by being read-only: its look follows that
// state, without polishing the box again at every change. Only the window's chrome (menus, tool and status
// bars) has a style sheet, set on those widgets alone.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>

class QApplication;
class QWidget;

namespace orv::ui::theme {

struct Colours {
    QColor accent {0x2f, 0x6f, 0xd0};
    QColor window {0xf4, 0xf6, 0xf9};
    QColor panel {0xfa, 0xfb, 0xfc};
    QColor line {0xd3, 0xd9, 0xe1};
    QColor text {0x1d, 0x27, 0x33};
    QColor muted {0x5b, 0x66, 0x75};
    QColor field {0xff, 0xff, 0xff};
    QColor fieldBorder {0xa9, 0xb4, 0xc2};
    QColor browseField {0xee, 0xf1, 0xf5};
    QColor browseBorder {0xdc, 0xe1, 0xe7};
    QColor mandatory {0xe5, 0xf5, 0xe2};
    QColor mandatoryBorder {0x7f, 0xb8, 0x84};
    QColor workArea {0xe3, 0xe8, 0xee};
};
[[nodiscard]] const Colours& colours();
// The background of mandatory fields (a setting of the firm); the border follows it.
void setMandatoryColour(const QColor& c);

// Sets style, palette and font on the application.
void apply(QApplication& app);

// Sets a dynamic property the style reads and, on a widget already polished, polishes and redraws it when
// it changed; a widget not polished yet only takes it, and its first polish reads it.
void setStyleProperty(QWidget* w, const char* name, bool value);
void setStyleText(QWidget* w, const char* name, const QString& value);

// A text or choice box that the style draws over the whole of its rectangle, its rounded corners on `ground` (an
// opaque colour), so that what lies under it need not be painted first: true for such a box, which keeps the
// ground until it is cleared or given anew; false for any other widget, which is left as it is.
bool paintOnGround(QWidget* w, const QColor& ground);
void clearGround(QWidget* w);

// A text that is drawn right only through the font's shaping: one in a script other than Latin, Greek or
// Cyrillic, or with a mark set on a letter.
[[nodiscard]] bool needsShaping(QStringView text);
// `f` for the texts that need no shaping, which a box or a grid redraws at every change: drawn glyph by glyph
// from the font's map, kerned, without the shaper's work.
[[nodiscard]] QFont plainFont(QFont f);
// `f` for any text, shaped.
[[nodiscard]] QFont shapedFont(QFont f);

} // namespace orv::ui::theme
