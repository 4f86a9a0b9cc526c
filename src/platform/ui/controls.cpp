#include "platform/ui/controls.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/form.h"
#include "platform/ui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orv::ui {

std::optional<Decimal> parseNumber(const QString& input)
{
    QString s = input.trimmed();
    s.remove(QLatin1Char(' '));
    if (s.isEmpty())
        return Decimal();
    const int comma = static_cast<int>(s.lastIndexOf(QLatin1Char(',')));
    const int point = static_cast<int>(s.lastIndexOf(QLatin1Char('.')));
    if (comma >= 0) {
        // "1.234,56": points are thousands separators, the comma is the decimal sign.
        if (s.count(QLatin1Char(',')) > 1 || point > comma)
            return std::nullopt;
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (s.count(QLatin1Char('.')) > 1) {
        s.remove(QLatin1Char('.')); // "1.234.567": thousands only
    }
    return Decimal::parse(s);
}

QString formatNumber(const Decimal& d, int decimals, bool thousands)
{
    QString s = d.toString(decimals);
    bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    QString whole = s.section(QLatin1Char('.'), 0, 0);
    QString frac = s.contains(QLatin1Char('.')) ? s.section(QLatin1Char('.'), 1) : QString();
    if (thousands)
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    QString out = whole + (frac.isEmpty() ? QString() : QLatin1Char(',') + frac);
    return negative ? QLatin1Char('-') + out : out;
}

namespace {
int charWidth(const QWidget* w, int chars)
{
    QFontMetrics fm(w->font());
    return fm.horizontalAdvance(QLatin1Char('M')) * std::min(chars, 40) * 3 / 4
        + fm.horizontalAdvance(QLatin1Char('0')) * 2;
}
} // namespace

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent)
    : Control(form, std::move(name), std::move(binding)), edit_(new QLineEdit(parent))
{
    setWidget(edit_);
    if (const auto* f = field()) {
        if (f->type == data::FieldType::Char)
            edit_->setMaxLength(std::max(f->width, 1));
        if (numeric())
            edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int chars = numeric() ? f->width + f->width / 3 + 1 : f->width;
        edit_->setMinimumWidth(charWidth(edit_, std::max(chars, 4)));
        if (chars <= 12)
            edit_->setMaximumWidth(charWidth(edit_, chars) + 16);
    }
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& t) {
        if (upperCase && t != text::upper(t)) {
            const int pos = edit_->cursorPosition();
            edit_->setText(text::upper(t));
            edit_->setCursorPosition(pos);
        }
    });
}

bool TextBox::numeric() const
{
    const auto* f = field();
    return f && (f->type == data::FieldType::Numeric || f->type == data::FieldType::Integer);
}

std::optional<Value> TextBox::displayed() const
{
    if (numeric()) {
        auto d = parseNumber(edit_->text());
        if (!d)
            return std::nullopt;
        return Value(*d);
    }
    return Value(edit_->text());
}

QString TextBox::checkDisplayed() const
{
    if (!numeric())
        return {};
    auto d = parseNumber(edit_->text());
    if (!d)
        return QStringLiteral("Ongeldig getal: %1").arg(edit_->text());
    try {
        (void)field()->normalise(Value(*d));
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

void TextBox::display(const Value& v)
{
    if (numeric()) {
        const auto* f = field();
        edit_->setText(formatNumber(v.number(), f->type == data::FieldType::Integer ? 0 : f->decimals));
    } else {
        edit_->setText(text::trimRight(v.text()));
    }
    edit_->setCursorPosition(0);
}

void TextBox::applyEditable(bool editable)
{
    edit_->setReadOnly(!editable);
    edit_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    theme::setStyleProperty(edit_, "editable", editable);
    theme::setStyleProperty(edit_, "mandatory", mandatory && editable);
}

// ---------------------------------------------------------------- DateBox

DateBox::DateBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent)
    : Control(form, std::move(name), std::move(binding)), edit_(new QLineEdit(parent))
{
    setWidget(edit_);
    edit_->setPlaceholderText(QStringLiteral("dd/mm/jjjj"));
    edit_->setMaximumWidth(charWidth(edit_, 11) + 16);
    edit_->setMinimumWidth(charWidth(edit_, 10));
}

std::optional<Value> DateBox::displayed() const
{
    const QString t = edit_->text().trimmed();
    // Text the user did not change keeps the stored date, whatever its century.
    if (t == shownText_)
        return Value(shown_);
    QString bare = t;
    bare.remove(QLatin1Char('/'));
    if (bare.trimmed().isEmpty())
        return Value(QDate());
    QDate d = dates::fromDmy(edit_->text(), clock::today().year());
    if (!d.isValid()) {
        // Digits only: ddmmyy or ddmmyyyy.
        const QString digits = edit_->text().trimmed();
        if (digits.size() == 6 || digits.size() == 8) {
            bool ok = false;
            digits.toInt(&ok);
            if (ok)
                d = dates::fromDmy(digits.left(2) + QLatin1Char('/') + digits.mid(2, 2) + QLatin1Char('/')
                                       + digits.mid(4),
                                   clock::today().year());
        }
    }
    if (!d.isValid())
        return std::nullopt;
    return Value(d);
}

QString DateBox::checkDisplayed() const
{
    return displayed() ? QString() : QStringLiteral("Ongeldige datum: %1").arg(edit_->text().trimmed());
}

void DateBox::display(const Value& v)
{
    shown_ = v.date();
    shownText_ = shown_.isValid() ? dates::toDmy(shown_, true) : QString();
    edit_->setText(shownText_);
}

void DateBox::applyEditable(bool editable)
{
    edit_->setReadOnly(!editable);
    edit_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    theme::setStyleProperty(edit_, "editable", editable);
    theme::setStyleProperty(edit_, "mandatory", mandatory && editable);
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent,
                   const QString& text)
    : Control(form, std::move(name), std::move(binding)), box_(new QCheckBox(text, parent))
{
    setWidget(box_);
}

std::optional<Value> CheckBox::displayed() const
{
    return Value(box_->isChecked());
}

void CheckBox::display(const Value& v)
{
    box_->setChecked(v.logical());
}

void CheckBox::applyEditable(bool editable)
{
    box_->setEnabled(editable);
    box_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

// ---------------------------------------------------------------- EditBox

EditBox::EditBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, int lines)
    : Control(form, std::move(name), std::move(binding)), edit_(new QPlainTextEdit(parent))
{
    setWidget(edit_);
    edit_->setTabChangesFocus(true);
    QFontMetrics fm(edit_->font());
    edit_->setMinimumHeight(fm.lineSpacing() * std::max(lines, 2) + 12);
}

std::optional<Value> EditBox::displayed() const
{
    const auto* f = field();
    if (f && f->type == data::FieldType::Memo)
        return Value::memo(edit_->toPlainText());
    return Value(edit_->toPlainText());
}

void EditBox::display(const Value& v)
{
    edit_->setPlainText(v.text());
}

void EditBox::applyEditable(bool editable)
{
    edit_->setReadOnly(!editable);
    theme::setStyleProperty(edit_, "editable", editable);
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent,
                   std::vector<Item> items)
    : Control(form, std::move(name), std::move(binding)), combo_(new QComboBox(parent))
{
    setWidget(combo_);
    setItems(std::move(items));
}

void ComboBox::setItems(std::vector<Item> items)
{
    items_ = std::move(items);
    combo_->clear();
    for (const auto& i : items_)
        combo_->addItem(i.text);
}

std::optional<Value> ComboBox::displayed() const
{
    const int i = combo_->currentIndex();
    if (i < 0 || i >= static_cast<int>(items_.size()))
        return field() ? field()->blank() : Value(QString());
    return items_[static_cast<size_t>(i)].code;
}

void ComboBox::display(const Value& v)
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (compare(items_[i].code, v) == 0) {
            combo_->setCurrentIndex(static_cast<int>(i));
            return;
        }
    combo_->setCurrentIndex(-1);
}

void ComboBox::applyEditable(bool editable)
{
    combo_->setEnabled(editable);
    combo_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

} // namespace orv::ui
