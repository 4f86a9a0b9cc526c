/*
 * Lets the user choose from a list or from radio buttons, and shows a logical value as a coloured
 * dot with a caption. The two choice controls work alike: display() looks for the item whose code
 * equals the value and marks its row or button, and displayed() goes back from the mark to the
 * code. Items and the rows or buttons made from them share one order, so an index into one serves
 * for the other. Translation changes the texts shown, not the codes.
 */
#include "platform/ui/choices.h"

#include "platform/base/text.h"
#include "platform/ui/captions.h"
#include "platform/ui/form.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace orv::ui {

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, RowSource source,
                 int lines)
    : Control(form, std::move(name), std::move(binding)), list_(new QListWidget(parent)), source_(std::move(source))
{
    setWidget(list_);
    editWhen = EditWhen::Always;
    list_->setUniformItemSizes(true);
    const int row = list_->fontMetrics().height() + 6;
    list_->setMinimumHeight(row * std::max(lines, 2) + 6);
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    fill();
}

void ListBox::setMultiSelect(bool on)
{
    list_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Rebuilds the rows from source_. A translated text goes before the item's own; an empty or
// missing one falls back to the item. The current row is restored by number, not by code, if the
// list is still long enough.
void ListBox::fill()
{
    const int current = list_->currentRow();
    list_->clear();
    const auto& items = source_.items();
    for (size_t i = 0; i < items.size(); ++i)
        list_->addItem(i < translated_.size() && !translated_[i].isEmpty() ? translated_[i]
                                                                           : text::trimRight(items[i].text));
    if (current >= 0 && current < list_->count())
        list_->setCurrentRow(current);
}

void ListBox::translateCaptions()
{
    // Only a fixed list of texts is translated; rows read from tables are data.
    if (source_.kind() != RowSource::Kind::Values || !translatingCaptions())
        return;
    const auto& items = source_.items();
    translated_.assign(items.size(), QString());
    const QString key = path().toUpper() + QStringLiteral(".LIST");
    // Item texts are plain: a leading "$" or "&" means nothing here, and the key is the path with
    // a number from 1, so the first item ends in ".LIST1".
    CaptionRule plain {false, false, false, false};
    for (size_t i = 0; i < items.size(); ++i) {
        const QString t = translateCaption(text::trimRight(items[i].text), key + QString::number(i + 1), plain).text;
        if (t != text::trimRight(items[i].text))
            translated_[i] = t;
    }
    fill();
    // The right click edits the chosen item.
    registerCaption(list_,
                    CaptionEntry {[this, key] {
                                      // The row is read when the entry is used, so one entry
                                      // serves the whole list; with no current row the key is
                                      // empty and editCaption() does nothing.
                                      const int row = list_->currentRow();
                                      return row >= 0 ? key + QString::number(row + 1) : QString();
                                  },
                                  [this] {
                                      const int row = list_->currentRow();
                                      return row >= 0 ? list_->item(row)->text() : QString();
                                  },
                                  [this](const QString& t) {
                                      const int row = list_->currentRow();
                                      if (row < 0)
                                          return;
                                      // Stored as well as shown, or the next fill() would bring
                                      // the old text back.
                                      if (static_cast<size_t>(row) < translated_.size())
                                          translated_[static_cast<size_t>(row)] = t;
                                      list_->item(row)->setText(t);
                                  },
                                  false});
}

// The order matters: fill() needs the new items, and as it restores the row by number, which may
// now stand for another item, load() comes after it. Repainting is off meanwhile.
void ListBox::requeryList()
{
    list_->setUpdatesEnabled(false);
    source_.requery(true);
    fill();
    load();
    list_->setUpdatesEnabled(true);
}

QStringList ListBox::texts() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out << list_->item(i)->text();
    return out;
}

// The selected rows, from 0, in list order. With multiple selection they can differ from the
// current row, which is all that displayed() reads.
std::vector<int> ListBox::chosen() const
{
    std::vector<int> out;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected())
            out.push_back(i);
    return out;
}

std::optional<Value> ListBox::displayed() const
{
    const int i = list_->currentRow();
    const auto& items = source_.items();
    // Without a current row the value is the field's blank, or what the binding reads when there
    // is no field.
    if (i < 0 || i >= static_cast<int>(items.size()))
        return field() ? field()->blank() : binding().read();
    return items[static_cast<size_t>(i)].code;
}

void ListBox::display(const Value& v)
{
    const auto& items = source_.items();
    // The first item with an equal code wins. When none matches, the row stays as it was, unlike
    // in OptionGroup, which clears its choice.
    for (size_t i = 0; i < items.size(); ++i)
        if (compare(items[i].code, v) == 0) {
            list_->setCurrentRow(static_cast<int>(i));
            return;
        }
}

void ListBox::refreshed()
{
    if (list_->count() > 0 && list_->currentRow() < 0)
        list_->setCurrentRow(0);
}

void ListBox::applyEditable(bool editable)
{
    list_->setEnabled(editable);
}

// ---------------------------------------------------------------- OptionGroup

OptionGroup::OptionGroup(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent,
                         std::vector<RowSource::Item> options, bool vertical)
    : Control(form, std::move(name), std::move(binding)), options_(std::move(options))
{
    auto* box = new QWidget(parent);
    setWidget(box);
    editWhen = EditWhen::Always;
    group_ = new QButtonGroup(box);
    QBoxLayout* l = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(vertical ? 4 : 16);
    for (size_t i = 0; i < options_.size(); ++i) {
        auto* b = new QRadioButton(options_[i].text, box);
        b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // Button ids count from 0 and equal the index in options_; chosen() counts from 1, with 0
        // for no choice.
        group_->addButton(b, static_cast<int>(i));
        buttons_.push_back(b);
        l->addWidget(b);
        // The form sees the keys of every button (Enter goes on to the next field).
        b->installEventFilter(&form);
    }
    if (!vertical)
        l->addStretch(1);
    // Focus given to the box goes to the chosen option. The signal also comes for the button
    // switched off, hence the test on `on`.
    QObject::connect(group_, &QButtonGroup::idToggled, box, [this, box](int, bool on) {
        if (on)
            if (QRadioButton* c = option(chosen() - 1))
                box->setFocusProxy(c);
    });
    if (!buttons_.empty())
        box->setFocusProxy(buttons_.front());
    box->setFocusPolicy(Qt::StrongFocus);
}

QRadioButton* OptionGroup::option(int i) const
{
    return i >= 0 && i < static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(i)] : nullptr;
}

int OptionGroup::chosen() const
{
    return group_->checkedId() + 1;
}

void OptionGroup::translateCaptions()
{
    if (!translatingCaptions())
        return;
    // One key per button in the same order: option 2 reads index 1. The entry's function keeps the
    // vector alive after this method has returned.
    auto keys = std::make_shared<std::vector<QString>>();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        QRadioButton* b = buttons_[i];
        const auto t = translateCaption(b->text(), path() + QStringLiteral(".Option%1").arg(i + 1));
        b->setText(t.text);
        keys->push_back(t.key);
    }
    // The right click edits the chosen option (its "$" code, or the group's path and its number).
    const auto chosenButton = [this] {
        const int n = chosen();
        return n > 0 && n <= static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(n - 1)] : nullptr;
    };
    registerCaption(widget(),
                    CaptionEntry {[this, keys] {
                                      const int n = chosen();
                                      return n > 0 && n <= static_cast<int>(keys->size())
                                          ? keys->at(static_cast<size_t>(n - 1))
                                          : QString();
                                  },
                                  [chosenButton] {
                                      QRadioButton* b = chosenButton();
                                      return b ? b->text() : QString();
                                  },
                                  [chosenButton](const QString& t) {
                                      if (QRadioButton* b = chosenButton())
                                          b->setText(t);
                                  },
                                  false});
}

std::optional<Value> OptionGroup::displayed() const
{
    const int i = group_->checkedId();
    if (i < 0)
        return field() ? field()->blank() : binding().read();
    return options_[static_cast<size_t>(i)].code;
}

void OptionGroup::display(const Value& v)
{
    for (size_t i = 0; i < options_.size(); ++i)
        if (compare(options_[i].code, v) == 0) {
            buttons_[i]->setChecked(true);
            return;
        }
    // None matches: no button is chosen.
    group_->setExclusive(false);
    // An exclusive group keeps its checked button checked, so exclusivity is off while all are
    // cleared.
    for (auto* b : buttons_)
        b->setChecked(false);
    // Back on, else two options could be checked together.
    group_->setExclusive(true);
}

void OptionGroup::applyEditable(bool editable)
{
    for (auto* b : buttons_) {
        b->setEnabled(editable);
        b->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    }
    widget()->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

// ---------------------------------------------------------------- StatusLight

StatusLight::StatusLight(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent,
                         const QString& caption, int type)
    : Control(form, std::move(name), std::move(binding)), light_(new QLabel(parent)), type_(type)
{
    setWidget(light_);
    editWhen = EditWhen::Never;
    this->caption = caption;
    light_->setFocusPolicy(Qt::NoFocus);
    light_->setTextFormat(Qt::RichText);
}

QColor StatusLight::colour() const
{
    static const QColor green(0, 119, 0), red(130, 0, 0), black(0, 0, 0);
    // Types 1 and 2 mirror each other: on is green in the one and red in the other. A type outside
    // 1 to 3 ignores the state and takes the label's text colour.
    switch (type_) {
    case 1:
        return on_ ? green : red;
    case 2:
        return on_ ? red : green;
    case 3:
        return on_ ? green : black;
    default:
        return light_->palette().color(QPalette::WindowText);
    }
}

bool StatusLight::bold() const
{
    return type_ == 1 || type_ == 2;
}

void StatusLight::display(const Value& v)
{
    // Set first, because colour() reads it.
    on_ = v.logical();
    const QString c = colour().name();
    // The label takes rich text, so a caption such as "A < B" must be escaped to show as typed.
    const QString caption = this->caption.toHtmlEscaped();
    // The three texts go into one arg() call, which fills them in a single pass, so a "%1" inside
    // the caption stays as it is.
    light_->setText(QStringLiteral("<span style=\"color:%1; font-size:large\">&#9679;</span>&nbsp;"
                                   "<span style=\"color:%1;%2\">%3</span>")
                        .arg(c, bold() ? QStringLiteral(" font-weight:600") : QString(), caption));
}

} // namespace orv::ui
