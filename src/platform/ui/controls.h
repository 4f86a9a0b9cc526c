// The standard controls: text box (text and numbers), date box, check box, edit box for long texts, combo
// box over a list of codes, label and button.
#pragma once

#include "platform/ui/control.h"

#include <QStringList>
#include <vector>

class QLineEdit;
class QCheckBox;
class QPlainTextEdit;
class QComboBox;
class QLabel;
class QPushButton;

namespace orv::ui {

// Numbers as a Belgian clerk reads and types them: "1.234,56"; a point alone is also taken as the
// decimal sign ("12.5"). Returns nullopt for text that is no number.
std::optional<Decimal> parseNumber(const QString& text);
QString formatNumber(const Decimal& d, int decimals, bool thousands = true);

class TextBox : public Control {
public:
    TextBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QLineEdit* edit() const { return edit_; }
    // Upper case as typed (codes).
    bool upperCase = false;
    // Width in characters of the visible box; 0 from the field.
    int displayWidth = 0;

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] QString checkDisplayed() const override;

private:
    [[nodiscard]] bool numeric() const;
    QLineEdit* edit_;
};

class DateBox : public Control {
public:
    DateBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QLineEdit* edit() const { return edit_; }

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] QString checkDisplayed() const override;

private:
    QLineEdit* edit_;
    QDate shown_;
    QString shownText_;
};

class CheckBox : public Control {
public:
    CheckBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, const QString& text);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QCheckBox* box() const { return box_; }

protected:
    void applyEditable(bool editable) override;

private:
    QCheckBox* box_;
};

class EditBox : public Control {
public:
    EditBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, int lines);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QPlainTextEdit* edit() const { return edit_; }

protected:
    void applyEditable(bool editable) override;

private:
    QPlainTextEdit* edit_;
};

// A choice among codes: each item shows a text and stores a code.
class ComboBox : public Control {
public:
    struct Item {
        QString text;
        Value code;
    };
    ComboBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent,
             std::vector<Item> items);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    void setItems(std::vector<Item> items);
    [[nodiscard]] QComboBox* combo() const { return combo_; }

protected:
    void applyEditable(bool editable) override;

private:
    QComboBox* combo_;
    std::vector<Item> items_;
};

} // namespace orv::ui
