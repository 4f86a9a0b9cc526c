// The on-screen keyboard of touch screens: a grid of key buttons built from a string of characters,
// with "Back", "Clear" and "Ok" after them. A blank character leaves its place empty. It hands back the
// typed text ("Ok"), or an empty text when closed another way.
#pragma once

#include "platform/ui/form.h"

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace orv::ui {

class KeyboardForm : public FormWindow {
public:
    // Parameters: the key characters (empty: the letters, a gap, the digits, a gap), the width and height
    // of a key in pixels and the prompt shown before the text.
    KeyboardForm();
    [[nodiscard]] int columns() const { return columns_; }
    [[nodiscard]] int rows() const { return rows_; }
    // The key in a place ("" for an empty place), and the buttons by key.
    [[nodiscard]] QString keyAt(int row, int column) const;
    [[nodiscard]] QPushButton* button(const QString& key) const;
    [[nodiscard]] QString typed() const { return typed_; }
    [[nodiscard]] QLineEdit* input() const { return input_; }
    // One key: a character is added, "\Back" takes the last off, "\Clear" empties, "\Ok" ends.
    void press(const QString& key);

    static QString ask(const QString& keys = {}, int keyWidth = 60, int keyHeight = 50, const QString& prompt = {});

protected:
    bool init() override;

private:
    QLineEdit* input_;
    QGridLayout* grid_;
    QString prompt_;
    QString typed_;
    QStringList keys_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<QPushButton*> buttons_;
};

} // namespace orv::ui
