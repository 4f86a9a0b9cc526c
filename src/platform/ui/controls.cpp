#include "platform/ui/controls.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/workarea.h"
#include "platform/ui/calculator.h"
#include "platform/ui/captions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/theme.h"
#include "platform/ui/zoom.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtMath>

#include <array>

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
    // "-1234567.50" becomes "-1.234.567,50", in one pass: every refresh of a number box and every cell of a
    // number column comes here.
    const QString s = d.toString(decimals);
    const qsizetype start = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    const qsizetype end = point < 0 ? s.size() : point;
    QString out;
    out.reserve(s.size() + (end - start) / 3 + 1);
    if (start)
        out += QLatin1Char('-');
    for (qsizetype i = start; i < end; ++i) {
        if (thousands && i > start && (end - i) % 3 == 0)
            out += QLatin1Char('.');
        out += s[i];
    }
    if (point >= 0 && point + 1 < s.size()) {
        out += QLatin1Char(',');
        out += QStringView(s).mid(point + 1);
    }
    return out;
}

TextBoxServices& textBoxServices()
{
    static TextBoxServices s;
    return s;
}

namespace {

int charWidth(const QWidget* w, int chars)
{
    QFontMetrics fm(w->font());
    return fm.horizontalAdvance(QLatin1Char('M')) * std::min(chars, 40) * 3 / 4
        + fm.horizontalAdvance(QLatin1Char('0')) * 2;
}

// The line editor of the text boxes: the box sees each key and the double click first.
class KeyLineEdit : public QLineEdit {
public:
    explicit KeyLineEdit(QWidget* parent) : QLineEdit(parent)
    {
        followScript();
        connect(this, &QLineEdit::textChanged, this, [this] { followScript(); });
    }
    std::function<bool(QKeyEvent*)> onKey;
    std::function<void()> onDoubleClick;

protected:
    bool event(QEvent* e) override
    {
        // Before each key the focused box is asked whether it takes the key itself, which the line edit
        // answers by matching the key against some twenty standard key bindings, each read again from the
        // platform. A character typed alone, with Shift or on the keypad is none of them: the box takes it
        // when it can be typed in.
        if (e->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(e);
            const Qt::KeyboardModifiers mods = k->modifiers();
            if (characterKey(k)) {
                if (!isReadOnly())
                    k->accept();
                return true;
            }
            // Any other key: the answer hangs on the key, its modifiers and the box's mode alone, so the line
            // edit is asked once for each.
            if (!k->isAccepted()) {
                const quint64 asked = quint64(uint(k->key())) | quint64(uint(mods.toInt())) << 32;
                const quint8 mode = quint8(isReadOnly() ? 1 : 0) | quint8(echoMode() << 1);
                auto& answers = overrideAnswers[mode];
                if (const auto it = answers.constFind(asked); it != answers.cend()) {
                    if (it->accepted)
                        k->accept();
                    return it->handled;
                }
                const bool handled = QLineEdit::event(e);
                answers.insert(asked, {handled, k->isAccepted()});
                return handled;
            }
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (onKey && onKey(e)) {
            e->accept();
            return;
        }
        // A modifier pressed alone (the Ctrl of Ctrl+A) is no key the line edit does anything with: it leaves
        // it to the form, after matching it against every standard key binding in vain.
        switch (e->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            e->ignore();
            return;
        default:
            // Selecting all of an empty box selects nothing: the box is left as it is, not drawn again.
            if (text().isEmpty() && e->key() == Qt::Key_A && e->matches(QKeySequence::SelectAll)) {
                e->accept();
                return;
            }
            // A character typed alone, with Shift or on the keypad is inserted as the line edit inserts it once it has
            // matched the key against every standard key binding in vain, none of which is such a key. The release that
            // follows restarts the caret's blinking.
            if (typesPlainly(e)) {
                insert(e->text());
                e->accept();
                return;
            }
            QLineEdit::keyPressEvent(e);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QLineEdit::mouseDoubleClickEvent(e);
        if (onDoubleClick)
            onDoubleClick();
    }

private:
    // A key of a character, typed alone, with Shift or on the keypad: no standard key binding is such a key.
    [[nodiscard]] static bool characterKey(const QKeyEvent* e)
    {
        const Qt::KeyboardModifiers mods = e->modifiers();
        return e->key() < Qt::Key_Escape
            && (mods == Qt::NoModifier || mods == Qt::ShiftModifier || mods == Qt::KeypadModifier);
    }
    [[nodiscard]] bool typesPlainly(const QKeyEvent* e) const
    {
        if (!characterKey(e))
            return false;
        const QString typed = e->text();
        return typed.size() == 1 && typed.front().isPrint() && !isReadOnly() && echoMode() == QLineEdit::Normal
            && inputMask().isEmpty();
    }

    // A box redraws its text at every change: a text that needs no shaping is drawn without it, one that
    // does (another script, a mark on a letter) in the font as it is.
    void followScript()
    {
        const bool plain = !theme::needsShaping(text());
        if (plain == bool(font().styleStrategy() & QFont::PreferNoShaping))
            return;
        setFont(plain ? theme::plainFont(font()) : theme::shapedFont(font()));
    }

    struct Answer {
        bool handled;
        bool accepted;
    };
    // What the line edit answered to a key before the shortcuts, by the box's mode (read-only, echo mode).
    static inline std::array<QHash<quint64, Answer>, 8> overrideAnswers;
};

// A choice as wide as its widest item, as QComboBox::AdjustToContents makes it, but without that policy's
// cost: it makes the popup list of every box at once, while most boxes of a form are never opened.
class KeyComboBox : public QComboBox {
public:
    explicit KeyComboBox(QWidget* parent) : QComboBox(parent)
    {
        setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        QAbstractItemModel* items = model();
        const auto changed = [this] {
            hint_ = QSize();
            updateGeometry();
        };
        connect(items, &QAbstractItemModel::rowsInserted, this, changed);
        connect(items, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(items, &QAbstractItemModel::dataChanged, this, changed);
        connect(items, &QAbstractItemModel::modelReset, this, changed);
        connect(items, &QAbstractItemModel::layoutChanged, this, changed);
    }
    std::function<bool(QKeyEvent*)> onKey;
    std::function<void()> onRightClick;

    QSize sizeHint() const override
    {
        if (sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow)
            return QComboBox::sizeHint();
        if (!hint_.isValid())
            hint_ = contentsHint();
        return hint_;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (onKey && onKey(e)) {
            e->accept();
            return;
        }
        QComboBox::keyPressEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        if (onRightClick) {
            onRightClick();
            e->accept();
            return;
        }
        QComboBox::contextMenuEvent(e);
    }
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange)
            hint_ = QSize();
        QComboBox::changeEvent(e);
    }

private:
    // The widest item's text (and icon), at least the minimum contents length, in the style's frame.
    [[nodiscard]] QSize contentsHint() const
    {
        const QFontMetrics& fm = fontMetrics();
        const QSize icon = iconSize();
        bool hasIcon = false;
        QSize hint;
        if (count() == 0)
            hint.rwidth() = 7 * fm.horizontalAdvance(QLatin1Char('x'));
        for (int i = 0; i < count(); ++i) {
            int width = fm.boundingRect(itemText(i)).width();
            if (!itemIcon(i).isNull()) {
                hasIcon = true;
                width += icon.width() + 4;
            }
            hint.setWidth(std::max(hint.width(), width));
        }
        if (minimumContentsLength() > 0) {
            qint64 least = qint64 {minimumContentsLength()} * fm.horizontalAdvance(QLatin1Char('X'));
            if (hasIcon)
                least += icon.width() + 4;
            if (least <= QWIDGETSIZE_MAX)
                hint.setWidth(std::max(hint.width(), static_cast<int>(least)));
        }
        hint.setHeight(std::max(qCeil(QFontMetricsF(fm).height()), 14) + 2);
        if (hasIcon)
            hint.setHeight(std::max(hint.height(), icon.height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this);
    }

    mutable QSize hint_;
};

// A line edit with nothing typed in it that an undo could take back, a plain text without a mask: its caret and
// selection may be moved as its own calls would leave them without laying its text out again. Setting the text
// it holds only clears its selection, puts the caret at the end and resets the input method while it has the
// focus; selecting all of it adds no undo step.
bool holdsNoEdits(const QLineEdit* e)
{
    return !e->isReadOnly() && !e->isModified() && !e->isUndoAvailable() && !e->isRedoAvailable()
        && e->inputMask().isEmpty() && e->echoMode() == QLineEdit::Normal;
}

bool plainKey(const QKeyEvent* e)
{
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

} // namespace

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent)
    : Control(form, std::move(name), std::move(binding))
{
    auto* edit = new KeyLineEdit(parent);
    edit_ = edit;
    edit_->setProperty("box", true);
    edit->onKey = [this](QKeyEvent* e) { return keyPressed(e); };
    edit->onDoubleClick = [this] { doubleClicked(); };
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
        QString shown = t;
        if (upperCase)
            shown = text::upper(shown);
        if (digitsOnly)
            shown.remove(QRegularExpression(QStringLiteral("[^0-9 ]")));
        if (shown != t) {
            const int pos = edit_->cursorPosition();
            edit_->setText(shown);
            edit_->setCursorPosition(std::min(pos, static_cast<int>(shown.size())));
        }
    });
}

bool TextBox::numeric() const
{
    const auto* f = field();
    return f && (f->type == data::FieldType::Numeric || f->type == data::FieldType::Integer);
}

int TextBox::shownDecimals() const
{
    if (decimals >= 0)
        return decimals;
    if (quantity && textBoxServices().quantityDecimals) {
        const int q = textBoxServices().quantityDecimals();
        if (q >= 0 && q <= 3)
            return q;
    }
    if (priceDecimals)
        return std::max(priceDecimals(), 0);
    const auto* f = field();
    return !f || f->type == data::FieldType::Integer ? 0 : f->decimals;
}

std::optional<Decimal> TextBox::shownNumber() const
{
    if (!shownText_.isEmpty() && edit_->text() == shownText_)
        return shownNumber_;
    return parseNumber(edit_->text());
}

std::optional<Value> TextBox::displayed() const
{
    if (numeric()) {
        auto d = shownNumber();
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
    auto d = shownNumber();
    if (!d)
        return QStringLiteral("Ongeldig getal: %1").arg(edit_->text());
    if (quantity) {
        // The quantity mask: eight digits, of which the decimals of the setting.
        Decimal limit(1);
        for (int i = 0; i < 8 - shownDecimals(); ++i)
            limit *= Decimal(10);
        if (d->abs() >= limit)
            return QStringLiteral("Ongeldig getal: %1").arg(edit_->text());
    }
    try {
        (void)field()->normalise(Value(*d));
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

void TextBox::display(const Value& v)
{
    const QString shown = numeric() ? formatNumber(v.number().round(shownDecimals()), shownDecimals(), thousands)
                                    : text::trimRight(v.text());
    if (numeric()) {
        shownText_ = shown;
        shownNumber_ = v.number().round(shownDecimals());
        decimalsShown_ = shownDecimals();
    }
    // A field that shows it already is left alone (and not painted again); the one being typed in is set.
    if (!edit_->hasFocus() && edit_->text() == shown && edit_->cursorPosition() == 0 && !edit_->isModified())
        return;
    // The same text with nothing typed in it to undo: only the caret goes back to the start, where setting the
    // text would leave it.
    if (edit_->text() == shown && holdsNoEdits(edit_)) {
        if (edit_->hasFocus())
            QGuiApplication::inputMethod()->reset();
        if (edit_->cursorPosition() != 0 || edit_->hasSelectedText())
            edit_->setCursorPosition(0);
        return;
    }
    edit_->setText(shown);
    edit_->setCursorPosition(0);
}

void TextBox::applyEditable(bool editable)
{
    if (edit_->isReadOnly() == editable)
        edit_->setReadOnly(!editable);
    edit_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    mark(edit_, "mandatory", mandatory);
    showCompareMark(edit_);
    if (priceDecimals && edit_->alignment() != (Qt::AlignRight | Qt::AlignVCenter))
        edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TextBox::gotFocus()
{
    Control::gotFocus();
    if (!calculatorActive)
        return;
    calculatorActive = false;
    if (ask(QStringLiteral("Wenst u de berekende waarde over te nemen ?"))) {
        if (editable())
            edit_->setText(formatNumber(Calculator::instance().result().round(shownDecimals()), shownDecimals()));
    } else {
        Calculator::instance().reset();
    }
}

void TextBox::selectOnEntry()
{
    if (!selectsOnEntry)
        return;
    // An empty box has nothing to select (one with a mask shows its blanks, which are selected).
    if (edit_->text().isEmpty() && edit_->inputMask().isEmpty())
        return;
    // With nothing to undo the selection needs no undo step of its own, and the text, laid out when it was set,
    // no new layout: it is only marked.
    if (holdsNoEdits(edit_)) {
        edit_->setSelection(0, static_cast<int>(edit_->text().size()));
        return;
    }
    edit_->selectAll();
}

bool TextBox::keyPressed(QKeyEvent* e)
{
    const int key = e->key();
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (compareKey(key, mods, true))
        return true;
    const bool canChange = editable() && numeric();

    // "*" takes the VAT off a price.
    if (vatCode && e->text() == QLatin1String("*")) {
        const QString code = vatCode().trimmed();
        if (!code.isEmpty()) {
            const auto rate = textBoxServices().vatRate ? textBoxServices().vatRate(code) : std::nullopt;
            if (!rate)
                return false; // not a VAT code: the "*" is typed
            const auto shown = parseNumber(edit_->text());
            if (canChange && shown && rate->sign() > 0) {
                const int prtdec = textBoxServices().priceDecimals ? textBoxServices().priceDecimals() : 2;
                const Decimal net = (*shown / (Decimal(1) + *rate / Decimal(100))).round(prtdec);
                edit_->setText(formatNumber(net, std::max(prtdec, shownDecimals())));
            }
        }
        return true;
    }
    // Backspace at the very start does nothing.
    if (key == Qt::Key_Backspace && edit_->cursorPosition() == 0 && !edit_->hasSelectedText())
        return true;
    // F10: francs to euros; Shift+F10: euros to francs. The key then goes its ordinary way.
    if (key == Qt::Key_F10 && vatCode && canChange) {
        static const Decimal rate = Decimal::of("40.3399");
        if (const auto shown = parseNumber(edit_->text())) {
            const Decimal v = mods & Qt::ShiftModifier ? *shown * rate : (*shown / rate).round(4);
            edit_->setText(formatNumber(v, std::max(4, shownDecimals())));
        }
    }
    const bool ctrl = mods == Qt::ControlModifier;
    if (key == Qt::Key_F2 && (mods == Qt::NoModifier || ctrl)) {
        if (!lookupForm.isEmpty() || !filterLookupForm.isEmpty())
            lookup(ctrl);
        return true; // F2 without a lookup form does nothing
    }
    if (key == Qt::Key_F9 && numeric()) {
        calculatorActive = !calculatorActive;
        if (calculatorActive)
            Calculator::instance().bringForward();
    }
    return false;
}

void TextBox::lookup(bool withFilter)
{
    if (!editable())
        return;
    QString form = lookupForm;
    QString userFilter;
    if (withFilter && !filterForm.isEmpty()) {
        const Value r = FormRegistry::instance().openModal(filterForm);
        if (r.text().trimmed() == QLatin1String("EXIT"))
            return;
        userFilter = r.text();
        if (!filterLookupForm.isEmpty())
            form = filterLookupForm;
    } else if (!withFilter && !filterLookupForm.isEmpty()) {
        form = filterLookupForm;
    }
    if (form.isEmpty())
        return;
    const QString searchText = edit_->text().trimmed();
    std::vector<Value> args {
        Value(searchText), Value(QString()), Value(), Value(), Value(lookupFilter ? lookupFilter() : QString()),
        Value(userFilter)};
    if (!lookupReturns.isEmpty())
        args.emplace_back(true);
    const Value r = FormRegistry::instance().openModal(form, std::move(args));
    Value found = r;
    if (!lookupReturns.isEmpty())
        found = !r.isEmpty() && textBoxServices().chosenMember ? textBoxServices().chosenMember(lookupReturns)
                                                               : Value(QString());
    const auto shown = displayed();
    if (!found.isEmpty() && (!shown || compare(*shown, found) != 0 || shown->type() != found.type())) {
        display(found);
        // As if Enter were pressed: the value is stored, the change hook runs and the focus moves on.
        if (this->form().isFocusedControl(this))
            this->form().focusNext();
        else
            commit();
        return;
    }
    if (!found.isEmpty())
        display(found);
    // Leaving runs the change hook unless the box is empty; its old value stays the one the box was entered
    // with.
    if (edit_->text() != QString())
        markChanged();
}

void TextBox::doubleClicked()
{
    zoom();
}

void TextBox::zoom()
{
    if (!allowZoom || numeric())
        return;
    const Value v = binding().read();
    if (v.type() != ValueType::Text && v.type() != ValueType::Memo)
        return;
    const int length = edit_->maxLength() > 0 && edit_->maxLength() < 32767 ? edit_->maxLength()
        : field()                                                           ? field()->width
                                                                            : 0;
    const bool readOnly = !editable();
    const auto r = ZoomDialog::ask(edit_->text(), readOnly, length);
    if (!readOnly && r)
        edit_->setText(*r);
}

// ---------------------------------------------------------------- DateBox

DateBox::DateBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent)
    : TextBox(form, std::move(name), std::move(binding), parent)
{
    allowZoom = false;
    edit()->setMaxLength(10);
    edit()->setPlaceholderText(QStringLiteral("dd/mm/jj"));
    // Room for a typed four-digit year.
    edit()->setMinimumWidth(edit()->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    edit()->setMaximumWidth(edit()->minimumWidth());
}

QString DateBox::weekday(const QDate& d)
{
    static const char* const days[] = {"ZO", "MA", "DI", "WO", "DO", "VR", "ZA"};
    return d.isValid() ? QString::fromLatin1(days[d.dayOfWeek() % 7]) : QString();
}

std::optional<Value> DateBox::displayed() const
{
    const QString t = edit()->text().trimmed();
    // Text the user did not change keeps the stored date, whatever its century.
    if (t == shownText_)
        return Value(shown_);
    QString bare = t;
    bare.remove(QLatin1Char('/'));
    if (bare.trimmed().isEmpty())
        return Value(QDate());
    QDate d = dates::fromDmy(t, clock::today().year());
    if (!d.isValid()) {
        // Digits only: ddmmyy or ddmmyyyy.
        if (t.size() == 6 || t.size() == 8) {
            bool ok = false;
            (void)t.toInt(&ok);
            if (ok)
                d = dates::fromDmy(t.left(2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4),
                                   clock::today().year());
        }
    }
    if (!d.isValid())
        return std::nullopt;
    return Value(d);
}

QString DateBox::checkDisplayed() const
{
    return displayed() ? QString() : QStringLiteral("Ongeldige datum: %1").arg(edit()->text().trimmed());
}

void DateBox::display(const Value& v)
{
    shown_ = v.date();
    // Shown without the century, as typed.
    shownText_ = shown_.isValid() ? dates::toDmy(shown_, false) : QString();
    if (edit()->hasFocus() || edit()->text() != shownText_ || edit()->isModified())
        edit()->setText(shownText_);
    if (!weekdayControl.isEmpty())
        if (Control* day = form().control(weekdayControl)) {
            // The weekday becomes that control's value, so that its own refresh shows it too.
            try {
                day->binding().write(Value(weekday(shown_)));
            } catch (const Error&) { }
            day->load();
        }
}

bool DateBox::keyPressed(QKeyEvent* e)
{
    if (e->text() == QLatin1String("*") && !(e->modifiers() & Qt::ControlModifier)) {
        if (editable())
            edit()->setText(dates::toDmy(clock::today(), false));
        return true;
    }
    if (e->key() == Qt::Key_F2 && plainKey(e)) {
        calendar();
        return true;
    }
    return TextBox::keyPressed(e);
}

void DateBox::doubleClicked()
{
    calendar();
}

void DateBox::calendar()
{
    // A box that may not be edited keeps its value: the calendar does not open.
    if (!editable())
        return;
    const auto shownValue = displayed();
    const QDate start = shownValue && shownValue->date().isValid() ? shownValue->date() : clock::today();
    if (const auto picked = pickDate(start))
        edit()->setText(dates::toDmy(*picked, false));
}

// ---------------------------------------------------------------- CheckBox

namespace {
// Sees the keys of a widget before the form does (it is put in front when the control is entered).
class KeyWatcher : public QObject {
public:
    KeyWatcher(QObject* parent, std::function<void(QKeyEvent*)> f) : QObject(parent), f_(std::move(f)) { }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            f_(static_cast<QKeyEvent*>(e));
        return false;
    }

private:
    std::function<void(QKeyEvent*)> f_;
};
} // namespace

CheckBox::CheckBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent,
                   const QString& text)
    : Control(form, std::move(name), std::move(binding)), box_(new QCheckBox(text, parent))
{
    setWidget(box_);
    auto* watcher = new KeyWatcher(box_, [this](QKeyEvent* e) {
        if (enterIsDown && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plainKey(e))
            QTimer::singleShot(0, qApp, [] {
                if (QWidget* w = QApplication::focusWidget()) {
                    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                    QApplication::sendEvent(w, &down);
                }
            });
    });
    // These outlive the control while its form takes the widgets down, so they hold the box, not the control.
    QObject::connect(box_, &QCheckBox::toggled, box_, [box = box_, watcher] {
        // The watcher stands in front of the form's own filter once the box was used.
        box->installEventFilter(watcher);
    });
    QObject::connect(qApp, &QApplication::focusChanged, box_, [box = box_, watcher](QWidget*, QWidget* now) {
        if (now == box)
            box->installEventFilter(watcher);
    });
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
    mark(box_, "mandatory", mandatory);
}

Value CheckBox::property(const QString& name) const
{
    if (name.trimmed().toUpper() == QLatin1String("CAPTION"))
        return Value(box_->text());
    return Control::property(name);
}

bool CheckBox::assign(const QString& name, const Value& v)
{
    if (name.trimmed().toUpper() != QLatin1String("CAPTION"))
        return Control::assign(name, v);
    box_->setText(v.text()); // as stored, trailing blanks included
    return true;
}

void CheckBox::translateCaptions()
{
    CaptionRule rule;
    rule.settingOnly = true;
    translateWidget(box_, box_->text(), path(), rule, [this](const QString& t) { box_->setText(t); });
}

void CheckBox::writebuffer()
{
    try {
        binding().write(*displayed());
    } catch (const Error& e) {
        showMessage(e.message(), MessageType::Warning);
    }
}

// ---------------------------------------------------------------- EditBox

EditBox::EditBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, int lines)
    : Control(form, std::move(name), std::move(binding)), edit_(new QPlainTextEdit(parent))
{
    setWidget(edit_);
    edit_->setTabChangesFocus(true);
    QFontMetrics fm(edit_->font());
    edit_->setMinimumHeight(fm.lineSpacing() * std::max(lines, 2) + 12);
    edit_->setMinimumWidth(charWidth(edit_, 40));
    QObject::connect(edit_, &QWidget::customContextMenuRequested, edit_, [this] {
        if (letters)
            pickLetter();
    });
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
    if (edit_->hasFocus() || edit_->toPlainText() != v.text())
        edit_->setPlainText(v.text());
}

void EditBox::selectOnEntry()
{
    edit_->selectAll();
}

void EditBox::applyEditable(bool editable)
{
    if (edit_->isReadOnly() == editable)
        edit_->setReadOnly(!editable);
    edit_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    edit_->setContextMenuPolicy(letters ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    mark(edit_, "editable", editable);
}

void EditBox::pickLetter()
{
    // Browsing (no lock, no edit right) keeps the text.
    if (!editable())
        return;
    const QString picked = FormRegistry::instance().openModal(QStringLiteral("brieven")).text();
    if (picked.isEmpty())
        return;
    edit_->setPlainText(picked);
    if (!form().isFocusedControl(this))
        commit();
}

// ---------------------------------------------------------------- RowSource

namespace {
QString cellText(const Value& v)
{
    if (v.type() == ValueType::Number)
        return v.number().toString();
    if (v.type() == ValueType::Date)
        return dates::toDmy(v.date(), false);
    return text::trimRight(v.text());
}

std::vector<RowSource::Item> readArea(data::Area* area, const std::vector<int>& columns, int bound)
{
    std::vector<RowSource::Item> items;
    if (!area || columns.empty())
        return items;
    const qint64 at = area->eof() ? -1 : area->recno();
    for (area->goTop(); !area->eof(); area->skip())
        items.push_back({cellText(area->value(columns.front())),
                         area->value(columns.at(
                             static_cast<size_t>(std::clamp<int>(bound, 0, static_cast<int>(columns.size()) - 1))))});
    if (at > 0)
        area->goTo(at);
    return items;
}
} // namespace

RowSource RowSource::values(std::vector<Item> items)
{
    RowSource s;
    s.kind_ = Kind::Values;
    s.items_ = std::move(items);
    return s;
}

RowSource RowSource::array(std::function<std::vector<Item>()> rows)
{
    RowSource s;
    s.kind_ = Kind::Array;
    s.items_ = rows();
    s.read_ = std::move(rows);
    return s;
}

RowSource RowSource::table(std::function<data::Area*()> area, FieldRef shown, FieldRef bound)
{
    RowSource s;
    s.kind_ = Kind::Table;
    s.table_ = shown.table;
    const int b = bound.valid() ? bound.index : shown.index;
    s.database_ = [area] {
        auto* w = dynamic_cast<data::WorkArea*>(area());
        return w ? &w->database() : nullptr;
    };
    s.read_ = [area = std::move(area), shown, b] { return readArea(area(), {shown.index, b}, 1); };
    s.readTable();
    return s;
}

RowSource RowSource::fields(std::function<data::Area*()> area, std::vector<FieldRef> columns, int bound)
{
    RowSource s;
    s.kind_ = Kind::Fields;
    s.table_ = columns.empty() ? nullptr : columns.front().table;
    std::vector<int> indexes;
    for (const auto& c : columns)
        indexes.push_back(c.index);
    s.database_ = [area] {
        auto* w = dynamic_cast<data::WorkArea*>(area());
        return w ? &w->database() : nullptr;
    };
    s.read_ = [area = std::move(area), indexes, bound] { return readArea(area(), indexes, bound); };
    s.readTable();
    return s;
}

RowSource RowSource::query(std::function<std::unique_ptr<data::Cursor>(const std::vector<Value>& params)> run,
                           std::vector<std::function<Value()>> parameters, int bound)
{
    RowSource s;
    s.kind_ = Kind::Query;
    s.run_ = std::move(run);
    s.parameters_ = std::move(parameters);
    s.bound_ = bound;
    s.refreshParameters();
    return s;
}

void RowSource::readTable()
{
    const data::Database* db = database_ && table_ ? database_() : nullptr;
    readAt_ = db ? std::optional<quint64>(db->writes(*table_)) : std::nullopt;
    items_ = read_();
}

bool RowSource::requery(bool force)
{
    switch (kind_) {
    case Kind::None:
    case Kind::Values:
    case Kind::Array:
        return false;
    case Kind::Table:
    case Kind::Fields:
        if (!force && readAt_ && table_) {
            const data::Database* db = database_ ? database_() : nullptr;
            if (db && db->writes(*table_) == *readAt_)
                return false;
        }
        readTable();
        return true;
    case Kind::Query:
        break;
    }
    std::vector<Value> values;
    for (const auto& p : parameters_)
        values.push_back(p());
    if (!force && ran_ && values.size() == lastValues_.size()
        && std::equal(values.begin(), values.end(), lastValues_.begin(), [](const Value& a, const Value& b) {
               return a.type() == b.type() && a.text() == b.text() && compare(a, b) == 0;
           }))
        return false;
    lastValues_ = values;
    ran_ = true;
    items_.clear();
    std::unique_ptr<data::Cursor> c = run_(values);
    if (!c)
        return true;
    const int n = c->table().fieldCount();
    std::vector<int> columns(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        columns[static_cast<size_t>(i)] = i;
    items_ = readArea(c.get(), columns, bound_);
    return true;
}

bool RowSource::refreshParameters()
{
    if (kind_ != Kind::Query)
        return false;
    if (ran_ && parameters_.empty())
        return false;
    return requery(false);
}

int RowSource::search(const QString& t, bool exact) const
{
    const QString wanted = text::upper(text::trimRight(t));
    for (size_t i = 0; i < items_.size(); ++i) {
        const QString item = text::upper(text::trimRight(items_[i].text));
        if (exact ? item == wanted : item.startsWith(wanted))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, RowSource source)
    : Control(form, std::move(name), std::move(binding)), source_(std::move(source))
{
    auto* combo = new KeyComboBox(parent);
    combo_ = combo;
    combo->onKey = [this](QKeyEvent* e) { return keyPressed(e); };
    combo->onRightClick = [this] {
        if (source_.kind() != RowSource::Kind::Array)
            requery();
    };
    combo_->setMinimumContentsLength(8);
    setWidget(combo_);
    fill();
}

void ComboBox::setItems(std::vector<Item> items)
{
    source_ = RowSource::values(std::move(items));
    fill();
}

void ComboBox::fill()
{
    const Value current = binding().read();
    combo_->clear();
    for (const auto& i : source_.items())
        combo_->addItem(text::trimRight(i.text));
    display(current);
}

void ComboBox::requery()
{
    if (allowInput)
        return;
    source_.requery(true);
    fill();
}

void ComboBox::refreshing()
{
    combo_->setEditable(allowInput);
    if (allowInput && combo_->lineEdit())
        combo_->setCompleter(nullptr);
    if (source_.kind() == RowSource::Kind::Query) {
        if (source_.refreshParameters())
            fill();
    } else if ((source_.kind() == RowSource::Kind::Table || source_.kind() == RowSource::Kind::Fields) && !noRequery
               && !allowInput) {
        // A code list is read again when this program wrote its table; F4 reads it again always.
        if (source_.requery(false))
            fill();
    }
}

void ComboBox::refreshed()
{
    if (selectFirst && !allowEmpty && !allowInput && combo_->currentIndex() < 0 && combo_->count() > 0) {
        combo_->setCurrentIndex(0);
        const FormState st = form().state();
        if (editable() && (st == FormState::Edit || st == FormState::Free))
            writebuffer();
    }
}

std::optional<Value> ComboBox::displayed() const
{
    if (allowInput) {
        const QString t = combo_->currentText();
        return field() ? field()->normalise(Value(t)) : Value(t);
    }
    const int i = combo_->currentIndex();
    const auto& items = source_.items();
    if (i < 0 || i >= static_cast<int>(items.size()))
        return field() ? field()->blank() : Value(QString());
    return items[static_cast<size_t>(i)].code;
}

void ComboBox::display(const Value& v)
{
    if (allowInput) {
        // The texts are the values; a stored text that is not in the list joins it.
        const QString t = text::trim(v.text());
        if (t.isEmpty()) {
            combo_->setCurrentIndex(-1);
            combo_->setEditText(QString());
            return;
        }
        int i = combo_->findText(t, Qt::MatchExactly);
        if (i < 0) {
            combo_->addItem(t);
            i = combo_->count() - 1;
        }
        combo_->setCurrentIndex(i);
        return;
    }
    const auto& items = source_.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (compare(items[i].code, v) == 0
            && (v.type() == items[i].code.type() || v.isEmpty() == items[i].code.isEmpty())) {
            combo_->setCurrentIndex(static_cast<int>(i));
            return;
        }
    combo_->setCurrentIndex(-1);
}

void ComboBox::setValue(const QString& code)
{
    const QString wanted = text::upper(text::trimRight(code));
    const auto& items = source_.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (text::upper(text::trimRight(items[i].code.text())) == wanted) {
            combo_->setCurrentIndex(static_cast<int>(i));
            return;
        }
    combo_->setCurrentIndex(-1);
}

void ComboBox::writebuffer()
{
    const FormState st = form().state();
    if (st != FormState::Edit && st != FormState::Free)
        return;
    try {
        binding().write(*displayed());
    } catch (const Error& e) {
        showMessage(e.message(), MessageType::Warning);
    }
}

void ComboBox::applyEditable(bool editable)
{
    if (allowInput && combo_->lineEdit()) {
        // A combo that takes typing is off while read-only, as every list is: it neither drops down nor
        // steps through its items.
        combo_->setEnabled(editable);
        combo_->lineEdit()->setReadOnly(!editable);
        combo_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        mark(combo_->lineEdit(), "editable", editable);
        mark(combo_->lineEdit(), "mandatory", mandatory && editable);
        return;
    }
    combo_->setEnabled(editable);
    combo_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    mark(combo_, "mandatory", mandatory && editable);
}

void ComboBox::gotFocus()
{
    Control::gotFocus();
    search_ = allowInput ? combo_->currentText().trimmed() : QString();
    if (autoOpen && editable())
        QTimer::singleShot(0, combo_, [this] { combo_->showPopup(); });
}

void ComboBox::clearChoice()
{
    if (allowEmpty || combo_->count() == 0)
        combo_->setCurrentIndex(-1);
    else
        combo_->setCurrentIndex(0);
}

bool ComboBox::keyPressed(QKeyEvent* e)
{
    if (!editable())
        return false;
    const int key = e->key();
    const auto kind = source_.kind();
    if (key == Qt::Key_F4 && kind != RowSource::Kind::Array) {
        requery();
        return false;
    }
    if (allowInput && e->text() == QLatin1String("*") && (e->modifiers() & Qt::ShiftModifier)) {
        autoSearch = !autoSearch;
        notice(autoSearch ? QStringLiteral("Autosearch on") : QStringLiteral("Autosearch off"), 1000);
        return true;
    }
    if (allowInput) {
        // Typing with completion: the rest of the first item that begins with the text is selected.
        QLineEdit* le = combo_->lineEdit();
        if (!autoSearch || !le)
            return false;
        const QString ch = e->text();
        const bool printable
            = ch.size() == 1 && ch.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        QString prefix;
        if (printable) {
            prefix = le->text().left(le->cursorPosition()) + ch;
        } else if (key == Qt::Key_Backspace && le->cursorPosition() > 0 && le->hasSelectedText()
                   && le->selectionStart() + le->selectedText().size() == le->text().size()) {
            prefix = le->text().left(le->cursorPosition());
            prefix.chop(1);
        } else {
            return false;
        }
        le->setText(prefix);
        // The items of an editable combo are its own list, texts typed earlier included.
        for (int i = 0; i < combo_->count() && !prefix.isEmpty(); ++i) {
            const QString full = text::trimRight(combo_->itemText(i));
            if (full.startsWith(prefix, Qt::CaseInsensitive)) {
                le->setText(full);
                le->setSelection(static_cast<int>(full.size()), -static_cast<int>(full.size() - prefix.size()));
                break;
            }
        }
        if (!le->hasSelectedText())
            le->setCursorPosition(static_cast<int>(prefix.size()));
        return true;
    }
    if (key == Qt::Key_Backspace && (kind == RowSource::Kind::Values || kind == RowSource::Kind::Table)) {
        clearChoice();
        return true;
    }
    if (!autoSearch || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (kind != RowSource::Kind::Query && kind != RowSource::Kind::Fields && kind != RowSource::Kind::Array)
        return false;
    const QString ch = e->text();
    const bool searchChar = ch.size() == 1 && (ch.at(0).isLetterOrNumber() || ch.at(0) == QLatin1Char(' '));
    if (!searchChar && key != Qt::Key_Backspace && key != Qt::Key_Delete)
        return false;
    searchKey(key, ch);
    return true;
}

void ComboBox::searchKey(int key, const QString& character)
{
    const auto kind = source_.kind();
    if (kind == RowSource::Kind::Query && source_.refreshParameters())
        fill();
    if (key == Qt::Key_Backspace)
        search_.chop(1);
    else if (key == Qt::Key_Delete)
        search_.clear();
    else
        search_ += character;
    const QString prefix = lowerSearch ? text::lower(search_) : text::upper(search_);
    int found = -1;
    const auto& items = source_.items();
    for (size_t i = 0; i < items.size() && !search_.isEmpty(); ++i) {
        // Arrays compare both sides in the same case; a cursor's column as it stands.
        const QString item = kind == RowSource::Kind::Array
            ? (lowerSearch ? text::lower(items[i].text) : text::upper(items[i].text))
            : items[i].text;
        if (item.startsWith(prefix)) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (search_.isEmpty()) {
        clearChoice();
        return;
    }
    if (found >= 0)
        combo_->setCurrentIndex(found);
    else if (key != Qt::Key_Backspace && key != Qt::Key_Delete)
        search_.chop(1); // a key that continues no item is dropped
}

} // namespace orv::ui
