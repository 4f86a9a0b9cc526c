/*
 * Finds the text to show for a designed caption and remembers, per widget, how that caption can be
 * edited later. translateWidget() joins the two halves: it shows the translation and registers the
 * entry that editCaption() reads once captionHolder() has found the widget. The session's
 * functions must be in captionServices() before captions are translated, since without a lookup
 * the design is kept and translateWidget() registers nothing. The registry is shared by all
 * widgets and drops an entry when its widget is destroyed.
 */
#include "platform/ui/captions.h"

#include <QPointer>
#include <QWidget>
#include <map>

namespace orv::ui {

CaptionServices& captionServices()
{
    static CaptionServices s;
    return s;
}

bool isTranslated(const QString& text)
{
    return !text.trimmed().isEmpty() && !text.startsWith(QLatin1Char('$'));
}

bool translatingCaptions(bool settingOnly)
{
    const CaptionServices& s = captionServices();
    if (!s.lookup)
        return false;
    return (s.setting && s.setting()) || (!settingOnly && s.mode && s.mode());
}

TranslatedCaption translateCaption(const QString& caption, const QString& pathKey, CaptionRule rule)
{
    TranslatedCaption out {caption, {}};
    if (!translatingCaptions(rule.settingOnly))
        return out;
    const CaptionServices& s = captionServices();
    if (rule.expression && caption.startsWith(QLatin1Char('&'))) {
        // Not translated: the caption is the expression's value.
        if (s.evaluate)
            if (const auto v = s.evaluate(caption.mid(1)))
                out.text = *v;
        // The key stays empty, so translateWidget() makes no entry for it.
        return out;
    }
    const bool code = rule.code && caption.startsWith(QLatin1Char('$'));
    // A caption "$abc " gives the key "ABC"; the lookup gets the text without its "$" as default.
    out.key = code ? caption.mid(1).trimmed().toUpper() : pathKey.toUpper();
    const QString t = s.lookup(out.key, code ? caption.mid(1) : caption);
    if (isTranslated(t))
        out.text = t;
    return out;
}

namespace {

struct Registered {
    QPointer<QWidget> widget;
    CaptionEntry entry;
};

std::map<const QWidget*, Registered>& registry()
{
    static std::map<const QWidget*, Registered> r;
    return r;
}

} // namespace

void registerCaption(QWidget* w, CaptionEntry entry)
{
    if (!w)
        return;
    // A second registration replaces the entry but must not connect again; one connection serves
    // the widget's whole life.
    const bool known = registry().count(w) > 0;
    registry()[w] = Registered {w, std::move(entry)};
    if (!known)
        QObject::connect(w, &QObject::destroyed, [w] { registry().erase(w); });
}

void translateWidget(QWidget* w, const QString& caption, const QString& pathKey, CaptionRule rule,
                     const std::function<void(const QString&)>& set)
{
    const TranslatedCaption t = translateCaption(caption, pathKey, rule);
    if (t.text != caption)
        set(t.text);
    if (t.key.isEmpty())
        return;
    // The caption shown now is what the editor starts from.
    auto shown = std::make_shared<QString>(t.text);
    registerCaption(w,
                    CaptionEntry {[key = t.key] { return key; }, [shown] { return *shown; },
                                  [shown, set](const QString& text) {
                                      *shown = text;
                                      set(text);
                                  },
                                  rule.anyText});
}

QWidget* captionHolder(QWidget* w, const std::function<bool(QWidget*)>& stop)
{
    for (; w; w = w->parentWidget()) {
        auto it = registry().find(w);
        if (it != registry().end() && it->second.widget)
            return w;
        // Asked after the lookup, so a widget for which stop holds can still be the holder itself.
        if (stop && stop(w))
            return nullptr;
    }
    return nullptr;
}

bool editCaption(QWidget* holder)
{
    const CaptionServices& s = captionServices();
    auto it = registry().find(holder);
    if (it == registry().end() || !s.edit || !s.lookup)
        return false;
    // Key and caption are copied out before the editor runs, because this reference points into
    // the registry and dangles once the holder is destroyed.
    const CaptionEntry& entry = it->second.entry;
    const QString key = entry.key ? entry.key() : QString();
    if (key.isEmpty())
        return false;
    const QString before = entry.caption ? entry.caption() : QString();
    QPointer<QWidget> alive(holder);
    s.edit(key, before);
    // The editor may have closed the form, or made the holder anew.
    it = registry().find(holder);
    // Still true: the editor was opened, only no holder is left to take the text.
    if (!alive || it == registry().end())
        return true;
    const QString t = s.lookup(key, before);
    if (it->second.entry.set && (it->second.entry.anyText ? !t.isEmpty() : isTranslated(t)))
        it->second.entry.set(t);
    return true;
}

} // namespace orv::ui
