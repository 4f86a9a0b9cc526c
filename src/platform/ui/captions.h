// Translated captions. A captioned object (label, button, check box, option, list item, page, grid header)
// translates its designed caption when it is made, under a key: the code after a leading "$", else the
// object's path in upper case (with a suffix per kind, ".Option3", ".Caption" ...). The translation replaces
// the caption only when it is a real text (not empty, not "$..."), so an untranslated key keeps the design.
// A caption "&expr" shows the value of the expression instead. In translation mode a right click on the
// object opens the translation editor on its key, and the object then takes the key's new text.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace orv::ui {

// What the session provides; without it nothing is translated.
struct CaptionServices {
    // The setting that captions are translated ("vertaal"), and the translation mode of the session.
    std::function<bool()> setting;
    std::function<bool()> mode;
    // The text of a key in the session's language: may be empty, or "$..." for a key without a text.
    std::function<QString(const QString& key, const QString& defaultText)> lookup;
    // The text value of an expression ("&" captions); nullopt when it cannot be evaluated.
    std::function<std::optional<QString>(const QString& expression)> evaluate;
    // The translation editor of one key, shown modally.
    std::function<void(const QString& key, const QString& caption)> edit;
};
CaptionServices& captionServices();

// False for an empty text, blanks only, or a text that begins with "$" (a key without translation).
[[nodiscard]] bool isTranslated(const QString& text);
// Captions are translated: the setting or the translation mode is on (`settingOnly`: the setting alone,
// as check boxes have it).
[[nodiscard]] bool translatingCaptions(bool settingOnly = false);

// How a kind of object reads its caption.
struct CaptionRule {
    bool code = true; // "$CODE" names the key
    bool expression = true; // "&expr" shows the expression's value
    bool settingOnly = false; // only the setting switches translation on (check boxes)
    bool anyText = false; // after the editor, any non-empty text is taken (buttons)
};

// The caption to show for a designed caption under `pathKey` (upper-cased here), and the key the object
// keeps for the right click (empty when the caption is not translated: translation off, or an "&" caption).
struct TranslatedCaption {
    QString text;
    QString key;
};
[[nodiscard]] TranslatedCaption translateCaption(const QString& caption, const QString& pathKey, CaptionRule rule = {});

// One captioned object for the right click: its key and caption now, and how it takes a new caption. The
// entry lives as long as the widget.
struct CaptionEntry {
    std::function<QString()> key; // empty: nothing to edit now
    std::function<QString()> caption;
    std::function<void(const QString&)> set;
    bool anyText = false;
};
void registerCaption(QWidget* w, CaptionEntry entry);
// Translates the widget's designed caption at once and registers it for the right click: the common case
// of a widget with one caption. `set` shows a caption.
void translateWidget(QWidget* w, const QString& caption, const QString& pathKey, CaptionRule rule,
                     const std::function<void(const QString&)>& set);
// The widget itself or its nearest container that has a caption entry, not passing a widget for which
// `stop` holds (another control's); null when there is none.
[[nodiscard]] QWidget* captionHolder(QWidget* w, const std::function<bool(QWidget*)>& stop = {});
// The right click in translation mode: the editor on the key of the holder's entry, then its new text taken
// (when the holder still exists). False when there is no entry or it has no key now.
bool editCaption(QWidget* holder);

} // namespace orv::ui
