// Lists and choices: the list box, the option group and the status light.
#pragma once

#include "platform/ui/controls.h"

class QButtonGroup;
class QLabel;
class QListWidget;
class QRadioButton;

namespace orv::ui {

// A list of rows over a row source; the chosen row's code is the value. A list has no state rule of its
// own (EditWhen::Always): the form enables, shows and fills it. When it has rows and none is chosen, a refresh
// chooses the first.
class ListBox : public Control {
public:
    ListBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, RowSource source,
            int lines = 6);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QListWidget* list() const { return list_; }
    [[nodiscard]] RowSource& source() { return source_; }
    // Several rows can be chosen (Ctrl and Shift with a click).
    void setMultiSelect(bool on);
    // Reads the rows again and shows them, keeping the choice where it can.
    void requeryList();
    // The position (from 1) of the first row whose text equals `text` or begins with it; 0 when none.
    [[nodiscard]] int searchList(const QString& text, bool exact) const { return source_.search(text, exact); }
    // The texts as listed, and the rows chosen.
    [[nodiscard]] QStringList texts() const;
    [[nodiscard]] std::vector<int> chosen() const;
    // The items of a fixed list are translated under the list's path + ".List" + their number.
    void translateCaptions() override;

protected:
    void applyEditable(bool editable) override;
    void refreshed() override;

private:
    void fill();
    QListWidget* list_;
    RowSource source_;
    std::vector<QString> translated_; // the texts of a fixed list's items as translated; empty: as designed
};

// One choice of a few as round buttons; each stores its code. Arrow keys move between them.
class OptionGroup : public Control {
public:
    OptionGroup(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent,
                std::vector<RowSource::Item> options, bool vertical);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QRadioButton* option(int i) const;
    [[nodiscard]] int count() const { return static_cast<int>(options_.size()); }
    // The chosen option from 1; 0 when none.
    [[nodiscard]] int chosen() const;
    // Option n is translated under the group's path + ".Option" + n, or by its "$" code.
    void translateCaptions() override;

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] Mapping mapping() const override { return Mapping::EnabledVisible; }

private:
    std::vector<RowSource::Item> options_;
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
};

// A light that shows a logical value by colour; it never takes the focus and the user cannot switch it.
// Type 1: green when on, red when off; 2: red when on, green when off; 3: green when on, black when off.
class StatusLight : public Control {
public:
    StatusLight(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent,
                const QString& caption, int type);
    [[nodiscard]] std::optional<Value> displayed() const override { return Value(on_); }
    void display(const Value& v) override;
    [[nodiscard]] QLabel* light() const { return light_; }
    [[nodiscard]] int type() const { return type_; }
    // The colour and weight shown now.
    [[nodiscard]] QColor colour() const;
    [[nodiscard]] bool bold() const;

protected:
    void applyEditable(bool) override { }

private:
    QLabel* light_;
    int type_;
    bool on_ = false;
};

} // namespace orv::ui
