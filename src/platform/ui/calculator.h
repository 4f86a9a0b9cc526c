// The calculator a number box calls with F9: a small window that keeps its result until it is reset.
// An expression is typed ("12,5 * 3 + 4") and Enter shows its value.
#pragma once

#include "platform/base/decimal.h"

#include <QWidget>
#include <optional>

class QLineEdit;

namespace orv::ui {

class Calculator : public QWidget {
public:
    static Calculator& instance();
    // Shows the window in front.
    void bringForward();
    [[nodiscard]] Decimal result() const { return result_; }
    void reset();
    // Works out the expression in the line; false when it is not one (the line stays).
    bool evaluate();
    [[nodiscard]] QLineEdit* line() const { return line_; }

    // The value of an expression of numbers, + - * / and brackets; nullopt when it is none.
    static std::optional<Decimal> calculate(const QString& expression);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Calculator();
    QLineEdit* line_;
    Decimal result_;
};

} // namespace orv::ui
