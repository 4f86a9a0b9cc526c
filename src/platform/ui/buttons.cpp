/*
 * Shows captions, buttons and pop-up menus as controls whose binding is a value of their own
 * instead of a data field. A button first has the form store the field being typed in and then
 * runs its action. A menu is kept as one flat list of entries, where an entry of a sub-menu refers
 * to its header by position counted from 1. A QMenu is built from that list each time it is
 * needed, so the conditions for hiding and enabling are asked anew.
 */
#include "platform/ui/buttons.h"

#include "platform/ui/captions.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace orv::ui {

// ---------------------------------------------------------------- Label

Label::Label(FormWindow& form, QString name, QWidget* parent, const QString& caption)
    : Control(form, std::move(name), std::make_unique<ValueBinding>(Value(QString()))), label_(new QLabel(parent))
{
    setWidget(label_);
    editWhen = EditWhen::Always;
    label_->setFocusPolicy(Qt::NoFocus);
    setText(caption);
}

void Label::setText(const QString& text)
{
    caption = text;
    // A caption that only repeats the label's name shows nothing.
    const auto bare = [](QString s) { return s.remove(QLatin1Char(' ')).toUpper(); };
    // With the name "LBLCITY" the caption "Lbl City" shows nothing, since both become "LBLCITY".
    // The member caption still keeps the full text.
    label_->setText(bare(text) == bare(name()) ? QString() : text);
}

void Label::translateCaptions()
{
    // "$CODE" or the label's path; "&expr" shows the expression's value.
    translateWidget(label_, caption, path(), {}, [this](const QString& t) { setText(t); });
}

std::function<int()>& Label::linkColour()
{
    // Empty until someone assigns it; setHyperlink then uses its own default colour.
    static std::function<int()> colour;
    return colour;
}

namespace {
// The mouse over a link label: underlined while it is there, a click runs the label's action.
class LinkWatcher : public QObject {
public:
    // The label is the parent, so Qt deletes the watcher with it. The owner is used without a
    // check and has to exist as long as the label gets events.
    LinkWatcher(QLabel* label, Label* owner) : QObject(label), label_(label), owner_(owner) { }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The watcher stays installed when the link is switched off, and then lets the events
        // through.
        if (!owner_->hyperlink())
            return false;
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            QFont f = label_->font();
            f.setUnderline(e->type() == QEvent::Enter);
            label_->setFont(f);
        } else if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton
                   && owner_->onClick) {
            owner_->onClick();
            // The click ends here. Enter and Leave are passed on, so the label still handles them
            // itself.
            return true;
        }
        return false;
    }

private:
    QLabel* label_;
    Label* owner_;
};
} // namespace

void Label::setHyperlink(bool on)
{
    if (on && !hyperlink_)
        label_->installEventFilter(new LinkWatcher(label_, this));
    hyperlink_ = on;
    const int rgb = linkColour() ? linkColour()() : 0x800040;
    // Filled with zeros to six hexadecimal digits, as a colour needs: 0x800040 gives "#800040" and
    // 255 gives "#0000ff".
    label_->setStyleSheet(on ? QStringLiteral("color: #%1;").arg(rgb, 6, 16, QLatin1Char('0')) : QString());
    label_->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

std::optional<Value> Label::displayed() const
{
    // The caption and not the label's text, which is empty when the caption repeats the name.
    return Value(caption);
}

void Label::display(const Value&)
{
    // The value passed in is not used. A caption that was changed directly reaches the screen
    // here.
    if (label_->text() != caption)
        setText(caption);
}

bool Label::stillShown() const
{
    return label_->text() == caption;
}

// ---------------------------------------------------------------- Button

Button::Button(FormWindow& form, QString name, QWidget* parent, const QString& caption, std::function<void()> a)
    : Control(form, std::move(name), std::make_unique<ValueBinding>(Value())), action(std::move(a)),
      button_(new QPushButton(caption, parent))
{
    setWidget(button_);
    this->caption = caption;
    // Otherwise Qt lets Enter press a button of a dialog that has the focus.
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { press(); });
}

bool Button::assign(const QString& name, const Value& v)
{
    // The base class takes the value first; after that the member caption can be copied to the
    // button.
    if (!Control::assign(name, v))
        return false;
    if (name.trimmed().toUpper() == QLatin1String("CAPTION"))
        button_->setText(caption);
    return true;
}

void Button::translateCaptions()
{
    // "&" is not special on a button; after the editor any text is taken.
    translateWidget(button_, caption, path(), CaptionRule {true, false, false, true}, [this](const QString& t) {
        caption = t;
        button_->setText(t);
    });
}

void Button::press()
{
    if (!editable())
        return;
    // The field being typed in is stored first, as for the toolbar.
    if (!form().isFocusedControl(this) && !form().writebuffer())
        return;
    // Reached when writebuffer succeeded or this button has the focus itself. If storing fails,
    // the action does not run.
    if (action)
        action();
}

void Button::applyEditable(bool editable)
{
    button_->setEnabled(editable);
    // A button outside the Tab order takes no focus either: a click still presses it.
    button_->setFocusPolicy(editable && tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

// ---------------------------------------------------------------- PopupMenu

bool PopupMenu::add(const QString& caption, std::function<void()> run, std::function<bool()> hideIf,
                    std::function<bool()> enabledIf)
{
    // The limit counts all entries together, also separators, headers and those inside sub-menus.
    if (static_cast<int>(entries_.size()) >= maxEntries)
        return false;
    // The last value is the place in the menu: 0 for the top level, -1 for a header, and a
    // positive number for the position of the header it belongs to.
    entries_.push_back({caption, std::move(run), std::move(hideIf), std::move(enabledIf), 0});
    return true;
}

bool PopupMenu::addSeparator(std::function<bool()> hideIf)
{
    return add(QStringLiteral("-"), {}, std::move(hideIf));
}

int PopupMenu::addMenu(const QString& caption)
{
    // 0 means the menu is full. It is no valid position, so addTo refuses it and the result can be
    // passed on unchecked.
    if (static_cast<int>(entries_.size()) >= maxEntries)
        return 0;
    entries_.push_back({caption, {}, {}, {}, -1});
    return static_cast<int>(entries_.size());
}

bool PopupMenu::addTo(int menu, const QString& caption, std::function<void()> run, std::function<bool()> hideIf)
{
    // The header is checked before anything is added, so a refused call leaves the list as it was.
    // For menu 3 the entry at index 2 has to be a header, which also rules out sub-menus in
    // sub-menus.
    if (menu < 1 || menu > static_cast<int>(entries_.size()) || entries_[static_cast<size_t>(menu - 1)].submenu != -1
        || !add(caption, std::move(run), std::move(hideIf)))
        return false;
    entries_.back().submenu = menu;
    return true;
}

void PopupMenu::prepend(std::vector<Entry> entries)
{
    // Sub-menu entries point at their header by position: they move with it.
    const int shift = static_cast<int>(entries.size());
    // With two new entries in front, a header at position 1 moves to 3, and its entries change
    // from 1 to 3. The values 0 and -1 are no positions and stay. Positions inside the new entries
    // are right already, since those come first.
    for (Entry& e : entries_)
        if (e.submenu > 0)
            e.submenu += shift;
    entries.insert(entries.end(), std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
    // What is over the limit falls off at the end, so the older entries go first.
    if (static_cast<int>(entries.size()) > maxEntries)
        entries.resize(maxEntries);
    entries_ = std::move(entries);
}

namespace {
void addEntry(QMenu* menu, const PopupMenu::Entry& e, bool afterClosing)
{
    if (e.caption == QLatin1String("-")) {
        menu->addSeparator();
        return;
    }
    QAction* a = menu->addAction(e.caption);
    // Asked once, while the menu is built; an entry without a condition is enabled.
    a->setEnabled(!e.enabledIf || e.enabledIf());
    // The action gets its own copy, because the menu may still be open when the list of entries
    // changes.
    auto run = e.run;
    QObject::connect(a, &QAction::triggered, a, [run, afterClosing] {
        if (!run)
            return;
        // A timer of 0 runs the function from the event loop, after the handling of the click has
        // returned.
        if (afterClosing)
            QTimer::singleShot(0, qApp, run);
        else
            run();
    });
}
} // namespace

std::unique_ptr<QMenu> PopupMenu::build(QWidget* parent, bool afterClosing) const
{
    auto menu = std::make_unique<QMenu>(parent);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Entries of a sub-menu are added with their header below. An entry without a caption is
        // left out but keeps its position, so the references of others stay right.
        if (e.caption.isEmpty() || e.submenu > 0)
            continue;
        // A header at index 2 collects the entries whose submenu is 3. It is shown even when all
        // of them are hidden, and its own hideIf is not asked.
        if (e.submenu == -1) {
            QMenu* sub = menu->addMenu(e.caption);
            for (const Entry& s : entries_)
                if (s.submenu == static_cast<int>(i) + 1 && !s.caption.isEmpty() && !(s.hideIf && s.hideIf()))
                    addEntry(sub, s, afterClosing);
            continue;
        }
        if (e.hideIf && e.hideIf())
            continue;
        addEntry(menu.get(), e, afterClosing);
    }
    return menu;
}

QStringList PopupMenu::offered() const
{
    QStringList out;
    // A sub-menu appears in the result by the caption of its header, without its entries.
    auto menu = build(nullptr);
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

bool PopupMenu::choose(const QString& caption) const
{
    // Built anew, so entries that are hidden or disabled at this moment cannot be chosen. When
    // captions are equal, the top level comes before the sub-menus.
    auto menu = build(nullptr);
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->text() == caption && a->isEnabled()) {
            a->trigger();
            return true;
        }
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu())
            for (QAction* s : sub->actions())
                if (s->text() == caption && s->isEnabled()) {
                    s->trigger();
                    return true;
                }
    return false;
}

// ---------------------------------------------------------------- MenuButton

MenuButton::MenuButton(FormWindow& form, QString name, QWidget* parent, const QString& caption)
    : Control(form, std::move(name), std::make_unique<ValueBinding>(Value())), button_(new QPushButton(caption, parent))
{
    setWidget(button_);
    editWhen = EditWhen::Always;
    this->caption = caption;
    button_->setAutoDefault(false);
    // The field being typed in keeps the focus when the menu opens. Unlike Button::press, opening
    // does not call writebuffer.
    button_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { popup(); });
}

void MenuButton::translateCaptions()
{
    translateWidget(button_, caption, path(), CaptionRule {true, false, false, true}, [this](const QString& t) {
        caption = t;
        button_->setText(t);
    });
}

void MenuButton::popup()
{
    // Runs before the build, so changes it makes to the entries or to what their conditions test
    // show in this menu.
    if (beforePopup)
        beforePopup();
    // popup() returns at once while the menu is still open, so the unique_ptr has to let go of it;
    // WA_DeleteOnClose then deletes it. As closing deletes the menu, the chosen function runs
    // afterwards from the event loop.
    QMenu* m = menu.build(button_, true).release();
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->popup(button_->mapToGlobal(QPoint(0, button_->height())));
}

void MenuButton::applyEditable(bool editable)
{
    button_->setEnabled(editable);
}

} // namespace orv::ui
