// Labels, command buttons and the button with a popup menu.
#pragma once

#include "platform/ui/control.h"

#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace orv::ui {

// A caption on a form placed as a control: never disabled, never entered; its stored "_GEBRUIKT"
// hides it. A caption equal to the label's name shows nothing.
class Label : public Control {
public:
    Label(FormWindow& form, QString name, QWidget* parent, const QString& caption);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QLabel* label() const { return label_; }
    void setText(const QString& text);
    void translateCaptions() override;
    // A label that looks like a link: in the link colour, with the hand pointer, underlined while the mouse
    // is over it; a click runs onClick.
    void setHyperlink(bool on);
    [[nodiscard]] bool hyperlink() const { return hyperlink_; }
    std::function<void()> onClick;
    // The link colour as 0xRRGGBB (the setting "hyperlink_forecolor"); installed by the program.
    static std::function<int()>& linkColour();

protected:
    void applyEditable(bool) override { }
    [[nodiscard]] Mapping mapping() const override { return Mapping::VisibleEachRow; }
    // It shows its caption, whatever its value.
    [[nodiscard]] bool stillShown() const override;

private:
    QLabel* label_;
    bool hyperlink_ = false;
};

// A command button. It follows the state rule of every control (by default it can be pressed while the
// form edits; buttons of dialogs use EditWhen::Always); a click stores the field being typed in first.
class Button : public Control {
public:
    Button(FormWindow& form, QString name, QWidget* parent, const QString& caption, std::function<void()> action);
    [[nodiscard]] std::optional<Value> displayed() const override { return Value(); }
    void display(const Value&) override { }
    [[nodiscard]] QPushButton* button() const { return button_; }
    std::function<void()> action;
    // Presses the button as a click does.
    void press();
    void translateCaptions() override;

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] Mapping mapping() const override { return Mapping::VisibleOnly; }
    // A stored caption is shown as stored.
    bool assign(const QString& name, const Value& v) override;

private:
    QPushButton* button_;
};

// The entries of a popup menu, built anew at every popup from the entries whose hide condition is false
// at that moment. A caption "-" is a separator; "&" before a letter makes it the entry's hot key. An
// entry can open a sub-menu of entries of its own.
class PopupMenu {
public:
    static constexpr int maxEntries = 30;
    struct Entry {
        QString caption;
        std::function<void()> run;
        std::function<bool()> hideIf; // null: always offered
        std::function<bool()> enabledIf; // null: always enabled
        int submenu = 0; // 0: an entry of the menu; -1: a sub-menu header; n: an entry of header n (from 1)
    };

    // Adds an entry at the end; false when the menu holds its 30 entries already.
    bool add(const QString& caption, std::function<void()> run, std::function<bool()> hideIf = {},
             std::function<bool()> enabledIf = {});
    bool addSeparator(std::function<bool()> hideIf = {});
    // A sub-menu header; its entries are added with addTo(the returned number, ...). 0 when full.
    int addMenu(const QString& caption);
    bool addTo(int menu, const QString& caption, std::function<void()> run, std::function<bool()> hideIf = {});
    // Puts entries before those added so far; what passes the 30 is dropped.
    void prepend(std::vector<Entry> entries);
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

    // The menu as it would pop up now, with the captions offered. A menu that pops up on screen runs its
    // chosen entry `afterClosing`: from the event loop once the click that chose it is done, so that an entry
    // that lets the program catch up (a notice, a progress bar) does not free the menu under that click.
    [[nodiscard]] std::unique_ptr<QMenu> build(QWidget* parent, bool afterClosing = false) const;
    [[nodiscard]] QStringList offered() const;
    // Runs the offered entry with that caption (as choosing it); false when it is not offered.
    bool choose(const QString& caption) const;

private:
    std::vector<Entry> entries_;
};

// A push button that opens its popup menu under itself.
class MenuButton : public Control {
public:
    MenuButton(FormWindow& form, QString name, QWidget* parent, const QString& caption);
    [[nodiscard]] std::optional<Value> displayed() const override { return Value(); }
    void display(const Value&) override { }
    [[nodiscard]] QPushButton* button() const { return button_; }
    PopupMenu menu;
    // Runs before the menu is built (the toolbar is brought up to date, the form finds its record again).
    std::function<void()> beforePopup;
    void popup();
    void translateCaptions() override;

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] Mapping mapping() const override { return Mapping::VisibleOnly; }

private:
    QPushButton* button_;
};

} // namespace orv::ui
