/*
 * Works out typed arithmetic and shows the outcome in one small window that the whole program
 * shares. An expression goes from the line through calculate() to a Parser, whose sum, product and
 * factor call one another down to parseNumber, each taking its part of the text and moving pos_
 * past it. A nullopt at one level is passed up unchanged, so a faulty part leaves the whole
 * expression without a value. evaluate() then stores the value as the result and puts it in the
 * line.
 */
#include "platform/ui/calculator.h"

#include "platform/ui/controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::ui {

namespace {

// A recursive descent over the expression: sum of products of factors.
class Parser {
public:
    // Blanks go first, so the methods below need not skip them; "1 000" is read as "1000".
    explicit Parser(QString s) : s_(std::move(s)) { s_.remove(QLatin1Char(' ')); }
    std::optional<Decimal> run()
    {
        auto v = sum();
        // Text left over means it was no expression: "2)" stops at position 1 of 2.
        if (!v || pos_ != s_.size())
            return std::nullopt;
        return v;
    }

private:
    std::optional<Decimal> sum()
    {
        auto v = product();
        while (v && pos_ < s_.size() && (s_[pos_] == QLatin1Char('+') || s_[pos_] == QLatin1Char('-'))) {
            const bool plus = s_[pos_++] == QLatin1Char('+');
            auto r = product();
            if (!r)
                return std::nullopt;
            // Folding into v at once groups from the left: 10-4-3 becomes 6, then 3.
            v = plus ? *v + *r : *v - *r;
        }
        return v;
    }
    std::optional<Decimal> product()
    {
        auto v = factor();
        while (v && pos_ < s_.size() && (s_[pos_] == QLatin1Char('*') || s_[pos_] == QLatin1Char('/'))) {
            const bool times = s_[pos_++] == QLatin1Char('*');
            auto r = factor();
            // Dividing by zero gives no value, as a missing factor does.
            if (!r || (!times && r->isZero()))
                return std::nullopt;
            v = times ? *v * *r : *v / *r;
        }
        return v;
    }
    std::optional<Decimal> factor()
    {
        if (pos_ >= s_.size())
            return std::nullopt;
        if (s_[pos_] == QLatin1Char('-')) {
            ++pos_;
            // The sign calls factor() again, so it binds tighter than * and may repeat: "2*-3" is
            // -6 and "--5" is 5.
            auto v = factor();
            return v ? std::optional<Decimal>(Decimal() - *v) : std::nullopt;
        }
        if (s_[pos_] == QLatin1Char('(')) {
            ++pos_;
            auto v = sum();
            if (!v || pos_ >= s_.size() || s_[pos_] != QLatin1Char(')'))
                return std::nullopt;
            ++pos_;
            return v;
        }
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == QLatin1Char(',') || s_[pos_] == QLatin1Char('.')))
            ++pos_;
        if (pos_ == start)
            return std::nullopt;
        return parseNumber(s_.mid(start, pos_ - start));
    }

    QString s_;
    qsizetype pos_ = 0;
};

} // namespace

std::optional<Decimal> Calculator::calculate(const QString& expression)
{
    return Parser(expression).run();
}

Calculator& Calculator::instance()
{
    static Calculator* c = new Calculator;
    return *c;
}

Calculator::Calculator() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), line_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("calculator"));
    setWindowTitle(QStringLiteral("Rekenmachine"));
    auto* l = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Typ een berekening en druk Enter (bv. 12,5 * 3 + 4)"), this);
    hint->setObjectName(QStringLiteral("muted"));
    l->addWidget(hint);
    line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line_->setMinimumWidth(260);
    QFont f = line_->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    line_->setFont(f);
    l->addWidget(line_);
    QObject::connect(line_, &QLineEdit::returnPressed, this, [this] { evaluate(); });
}

void Calculator::bringForward()
{
    show();
    raise();
    activateWindow();
    line_->setFocus(Qt::OtherFocusReason);
}

void Calculator::reset()
{
    result_ = Decimal();
    line_->clear();
}

bool Calculator::evaluate()
{
    const auto v = calculate(line_->text());
    if (!v)
        return false;
    result_ = *v;
    // The line shows at most 6 decimals while result_ keeps the value as calculated; a next Enter
    // works from the shown text.
    line_->setText(formatNumber(*v, std::min(v->scale(), 6), false));
    return true;
}

void Calculator::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace orv::ui
