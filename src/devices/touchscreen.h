// Pickers for a touch screen: the user picks one of many choices by touching large buttons, page by page.
// `TouchPicker` sizes itself to the main window and draws its own page and exit buttons; `TouchPickerPad`
// keeps its own fixed size, may show a picture on each button and pages through fixed labels. The caller
// adds the choices, builds the first page, shows the form and then reads the chosen code from the
// application's `touchscreenResult` (empty: closed without a choice; F9 closes without touching it).
// Codes beginning with "\" are commands: "\<" previous page, "\>" next page, "\*" close without a choice.
#pragma once

#include "platform/ui/form.h"

#include <QPushButton>
#include <QSize>
#include <vector>

class QLabel;

namespace orv::devices {

// How the choices of a picker are laid out on an area.
struct PickerLayout {
    int columns = 0, rows = 0; // choice buttons per row, rows of choices per page
    int pages = 1;
    int startOffset = 0;
    QSize form;
};
// `commandRow`: the bottom row holds the page and exit buttons (which need two columns at least).
PickerLayout pickerLayout(QSize usable, QSize button, int spacing, int startOffset, int entries, bool commandRow);

// A large button that wraps its caption.
class TouchButton : public QPushButton {
public:
    TouchButton(const QString& caption, QString code, QWidget* parent);
    [[nodiscard]] const QString& code() const { return code_; }
    void setCaption(const QString& caption);
    [[nodiscard]] QString caption() const;

private:
    QString code_;
    QLabel* label_;
};

class TouchPickerBase : public ui::FormWindow {
public:
    struct Entry {
        QString caption, code, picture;
        bool hideCaption = false;
    };

    [[nodiscard]] int buttoncount() const { return static_cast<int>(entries_.size()); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    [[nodiscard]] const PickerLayout& layoutInfo() const { return layout_; }
    [[nodiscard]] int buttoncurrentpage() const { return page_; }
    [[nodiscard]] int buttoncountpage() const { return countPage_; }
    // The choice button at a position of the page shown (from 1), or null.
    [[nodiscard]] TouchButton* choice(int position) const;

    // Builds the page shown; false when there is no entry.
    virtual bool makescreen(const QString& caption = {}, bool hideLabel = false) = 0;
    // What a touch of a button does with its code.
    void touched(const QString& code);

protected:
    TouchPickerBase(const QString& name, int buttonWidth, int buttonHeight);
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    void placeChoices(int spacing, int fontSize, bool bold);
    virtual void updatePaging() = 0;

    std::vector<Entry> entries_;
    QSize button_;
    PickerLayout layout_;
    bool screeninit_ = false;
    int page_ = 1;
    int countPage_ = 0;
    std::vector<TouchButton*> choices_;
};

class TouchPicker : public TouchPickerBase {
public:
    TouchPicker(int buttonWidth, int buttonHeight);
    void addbutton(const QString& caption, const QString& code);
    bool makescreen(const QString& caption = {}, bool hideLabel = false) override;

    // The area the picker fits itself to; the main window's when not set.
    QSize mainWindowSize;
    TouchButton* buttonvorige = nullptr;
    TouchButton* buttonvolgende = nullptr;
    TouchButton* buttonexit = nullptr;

protected:
    void updatePaging() override;

private:
    QLabel* title_ = nullptr;
};

class TouchPickerPad : public TouchPickerBase {
public:
    TouchPickerPad(int buttonWidth, int buttonHeight, QSize formSize = {1024, 768});
    void addbutton(const QString& caption, const QString& code, const QString& picture = {}, bool hideCaption = false);
    bool makescreen(const QString& caption = {}, bool hideLabel = false) override;

    QPushButton* previous = nullptr; // "<<"
    QPushButton* next = nullptr; // ">>"
    QPushButton* back = nullptr; // "Vorig scherm"

protected:
    void updatePaging() override;
};

} // namespace orv::devices
