/*
 * Builds the key grid from the form's parameters and collects what is typed. init() fills `keys_`,
 * and the index in that list decides a key's grid place and its button's name, which the lookups
 * rely on. Clicks go through press(), which edits `typed_` and shows it behind the prompt; "\Ok"
 * hands the text over as the form's result.
 */
#include "platform/ui/keyboard.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace orv::ui {

namespace {
constexpr int spacing = 15;
}

KeyboardForm::KeyboardForm() : FormWindow(QStringLiteral("kivkeyboardform")), input_(new QLineEdit(this))
{
    setCaption(QStringLiteral("Keyboard"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    input_->setObjectName(QStringLiteral("txtInput"));
    // Text enters through press() alone, so the box always mirrors `typed_`.
    input_->setReadOnly(true);
    input_->setFocusPolicy(Qt::NoFocus);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(spacing, spacing, spacing, spacing);
    l->setSpacing(spacing);
    l->addWidget(input_);
    grid_ = new QGridLayout;
    grid_->setSpacing(spacing);
    l->addLayout(grid_);
}

bool KeyboardForm::init()
{
    QString chars = parameter(0).text();
    // A zero size falls back to the default, here 60 pixels and below 50.
    const int width = parameter(1).number().isZero() ? 60 : static_cast<int>(parameter(1).number().toInt());
    const int height = parameter(2).number().isZero() ? 50 : static_cast<int>(parameter(2).number().toInt());
    const QString prompt = parameter(3).text().trimmed();
    prompt_ = prompt.isEmpty() ? QString() : prompt + QStringLiteral(" : ");
    if (chars.isEmpty())
        chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 ");
    for (QChar c : chars)
        keys_ << QString(c);
    // The backslash sets the commands apart from characters: a character key is a single character
    // and can never equal one of them.
    keys_ << QStringLiteral("\\Back") << QStringLiteral("\\Clear") << QStringLiteral("\\Ok");
    const auto n = static_cast<int>(keys_.size());
    // Aims at about four columns to three rows. The default characters give 38 + 3 = 41 keys:
    // sqrt(41) * 4 / 3 is about 8.5, so 9 columns, and (41 + 8) / 9 gives 5 rows.
    columns_ = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)) * 4.0 / 3.0));
    rows_ = (n + columns_ - 1) / columns_;
    QFont f = font();
    f.setPointSize(14);
    f.setBold(true);
    for (int i = 0; i < n; ++i) {
        const QString& key = keys_[i];
        if (key == QLatin1String(" "))
            continue; // an empty place
        auto* b = new QPushButton(key.startsWith(QLatin1Char('\\')) ? key.mid(1) : key, this);
        // Numbered from 1 by index, blanks counted too; button() rebuilds this name.
        b->setObjectName(QStringLiteral("btKey%1").arg(i + 1));
        b->setFixedSize(width, height);
        b->setFont(f);
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &QPushButton::clicked, b, [this, key] { press(key); });
        grid_->addWidget(b, i / columns_, i % columns_);
        buttons_.push_back(b);
    }
    // Keeps a column at key width even when all its places are empty.
    for (int c = 0; c < columns_; ++c)
        grid_->setColumnMinimumWidth(c, width);
    input_->setText(prompt_);
    return true;
}

QString KeyboardForm::keyAt(int row, int column) const
{
    const int i = row * columns_ + column;
    // The column check stops a place beyond the right edge from reading the next row's key.
    if (i < 0 || i >= keys_.size() || column >= columns_)
        return {};
    return keys_[i] == QLatin1String(" ") ? QString() : keys_[i];
}

QPushButton* KeyboardForm::button(const QString& key) const
{
    // Finds the first match, so a repeated character gives its first button. A blank has an index
    // but no button and gives null.
    const auto i = keys_.indexOf(key);
    if (i < 0)
        return nullptr;
    return findChild<QPushButton*>(QStringLiteral("btKey%1").arg(i + 1));
}

void KeyboardForm::press(const QString& key)
{
    // Taking off a character when nothing is typed does nothing.
    if (key == QLatin1String("\\Back"))
        typed_.chop(1);
    else if (key == QLatin1String("\\Clear"))
        typed_.clear();
    else if (key == QLatin1String("\\Ok")) {
        // The result is set before closing is requested, so that it is there when the form ends.
        result = Value(typed_);
        requestClose();
        return;
    } else
        typed_ += key;
    input_->setText(prompt_ + typed_);
}

QString KeyboardForm::ask(const QString& keys, int keyWidth, int keyHeight, const QString& prompt)
{
    auto* k = new KeyboardForm;
    k->parameters = {Value(keys), Value(keyWidth), Value(keyHeight), Value(prompt)};
    // A form that does not start is deleted here and counts as an empty answer.
    if (!k->start()) {
        delete k;
        return {};
    }
    return k->exec().text();
}

} // namespace orv::ui
