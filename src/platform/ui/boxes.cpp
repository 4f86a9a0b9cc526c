/*
 * Fits a line edit or a spin box to one kind of value by answering the hooks of the control base
 * classes. In these boxes the text on screen is the working value: displayed turns it into a
 * Value, checkDisplayed returns a message or an empty string, and display writes a value back as
 * text. The keyPressed overrides deal with a few special keys and hand the others to TextBox. The
 * time box also remembers what it was last given, because its mask changes the text.
 */
#include "platform/ui/boxes.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "platform/ui/theme.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>
#include <algorithm>

namespace orv::ui {

namespace {
bool plainKey(const QKeyEvent* e)
{
    // The keypad modifier is not tested, so it does not stop a key from being plain.
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}
int textWidth(const QWidget* w, const QString& sample)
{
    return w->fontMetrics().horizontalAdvance(sample) + 18;
}
} // namespace

// ---------------------------------------------------------------- WeekBox

WeekBox::WeekBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent)
    : TextBox(form, std::move(name), std::move(binding), parent)
{
    allowZoom = false;
    // Two characters, the "/" in place, four characters; any character in each free place.
    edit()->setInputMask(QStringLiteral("xx/xxxx"));
    // The sample is one digit longer than the seven characters of the mask. With the maximum equal
    // to the minimum the box keeps one width.
    edit()->setMinimumWidth(textWidth(edit(), QStringLiteral("00/00000")));
    edit()->setMaximumWidth(edit()->minimumWidth());
}

QString WeekBox::weekOf(const QDate& d)
{
    // The term "jjjj/ww/d" of the date has the week by the same rule.
    const QString term = TermBox::termOf(d, 1);
    // The term "2024/07/3" has the week at position 5 and the year in front, which gives
    // "07/2024".
    return term.mid(5, 2) + QLatin1Char('/') + term.left(4);
}

std::optional<Value> WeekBox::displayed() const
{
    // The seven characters as shown, blanks in the places not typed.
    QString t = edit()->displayText();
    // displayText keeps the places not typed, where text() of a masked edit drops them and the "/"
    // and the year would move to the left.
    if (t.size() < 7)
        t = text::padRight(t, 7);
    return Value(t);
}

bool WeekBox::keyPressed(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2 && plainKey(e)) {
        calendar();
        return true;
    }
    return TextBox::keyPressed(e);
}

void WeekBox::doubleClicked()
{
    calendar();
}

void WeekBox::calendar()
{
    if (!editable())
        return; // a box that may not be edited keeps its value
    // The calendar opens on today, whatever week the box shows. Without a picked date the text
    // stays as it is.
    if (const auto picked = pickDate(clock::today()))
        edit()->setText(weekOf(*picked));
}

// ---------------------------------------------------------------- TimeBox

TimeBox::TimeBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, bool seconds)
    : TextBox(form, std::move(name), std::move(binding), parent), seconds_(seconds)
{
    allowZoom = false;
    edit()->setInputMask(seconds_ ? QStringLiteral("##:##:##") : QStringLiteral("##:##"));
    edit()->setMinimumWidth(textWidth(edit(), seconds_ ? QStringLiteral("00:00:000") : QStringLiteral("00:000")));
    edit()->setMaximumWidth(edit()->minimumWidth());
}

TimeBox::Parts TimeBox::split(const QString& typed, bool seconds)
{
    // The shown text "7 :5 " gives "07" and "05". A blank time gives "00" and "00", which is why
    // keepBlank has to be tested before the text is split.
    const QStringList parts = typed.split(QLatin1Char(':'));
    auto two = [](QString s) {
        s.remove(QLatin1Char(' '));
        while (s.size() < 2)
            s.prepend(QLatin1Char('0'));
        return s;
    };
    Parts p;
    // value() gives an empty text for a part that is not there, and that becomes "00".
    p.hours = two(parts.value(0));
    p.minutes = two(parts.value(1));
    if (seconds)
        p.seconds = two(parts.size() > 2 ? parts.last() : QString());
    return p;
}

namespace {
bool noDigits(const QString& shown)
{
    // An empty text counts as having no digits too.
    return std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

QString TimeBox::checkDisplayed() const
{
    if (keepBlank && noDigits(edit()->displayText()))
        return {};
    const Parts p = split(edit()->displayText(), seconds_);
    // Both sides have two characters, so digits compared as text have the order of their numbers:
    // "24" comes after "23" and is refused as an hour.
    auto outside = [](const QString& s, const char* high) {
        return s < QLatin1String("00") || s > QLatin1String(high) || s.size() != 2;
    };
    if (outside(p.hours, "23"))
        return QStringLiteral("Ongeldige uur ingave !");
    if (outside(p.minutes, "59"))
        return QStringLiteral("Ongeldige minuten ingave");
    if (seconds_ && outside(p.seconds, "59"))
        return QStringLiteral("Ongeldige seconden ingave");
    return {};
}

void TimeBox::refuse(const QString& message)
{
    showMessage(message, MessageType::Stop, QStringLiteral("Ongeldige tijdsingave"));
}

std::optional<Value> TimeBox::displayed() const
{
    // The same test as in checkDisplayed, so a blank box that passes the check also gives an empty
    // text. Without keepBlank it gives "00:00", or "00:00:00" with seconds.
    if (keepBlank && noDigits(edit()->displayText()))
        return Value(QString());
    const Parts p = split(edit()->displayText(), seconds_);
    QString t = p.hours + QLatin1Char(':') + p.minutes;
    if (seconds_)
        t += QLatin1Char(':') + p.seconds;
    return Value(t);
}

void TimeBox::display(const Value& v)
{
    const QString shown = text::trimRight(v.text());
    // A box that shows it already is left alone (setting a masked text lays it out again); one being
    // typed in, or changed since, is set.
    if (!edit()->hasFocus() && shown == given_ && edit()->text() == masked_ && !edit()->isModified())
        return;
    edit()->setText(shown);
    given_ = shown;
    // Read back after setText, because the mask may have changed the text. given_ and masked_
    // belong together and have to be set together: the test above and stillShown compare both.
    masked_ = edit()->text();
}

bool TimeBox::stillShown() const
{
    // The modified flag finds typing, but setText clears it. A time put in by "*" is therefore
    // found by comparing with masked_, and a change of the bound value by comparing with given_.
    return !edit()->isModified() && edit()->text() == masked_ && given_ == text::trimRight(binding().read().text());
}

bool TimeBox::keyPressed(QKeyEvent* e)
{
    if (e->text() == QLatin1String(".")) {
        // Position 3 is just behind the first ":" in both masks, so from the seconds the cursor
        // goes back to the minutes.
        edit()->setCursorPosition(3); // on with the minutes
        return true;
    }
    // In a box that may not be edited the key is used up as well, without changing the text.
    if (e->text() == QLatin1String("*") && !(e->modifiers() & Qt::ControlModifier)) {
        if (editable())
            edit()->setText(
                clock::now().time().toString(seconds_ ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm")));
        return true;
    }
    return TextBox::keyPressed(e);
}

// ---------------------------------------------------------------- Spinner

class SpinEdit : public QAbstractSpinBox {
public:
    // Holds no number of its own: the text in the line edit is the value, and steps go to the
    // owner, which knows the range.
    SpinEdit(Spinner* owner, QWidget* parent) : QAbstractSpinBox(parent), owner_(owner) { }
    void stepBy(int steps) override { owner_->stepBy(steps); }
    // lineEdit() is protected in QAbstractSpinBox; Spinner needs it to set and select the text.
    [[nodiscard]] QLineEdit* line() const { return lineEdit(); }

protected:
    [[nodiscard]] StepEnabled stepEnabled() const override
    {
        if (isReadOnly())
            return StepNone;
        // A text that is no number counts as 0, as in Spinner::stepBy. With a range from 1 to 10
        // it leaves just the up arrow enabled.
        const Decimal v = parseNumber(text()).value_or(Decimal());
        StepEnabled s = StepNone;
        if (compare(v, owner_->minimum()) > 0)
            s |= StepDownEnabled;
        if (compare(v, owner_->maximum()) < 0)
            s |= StepUpEnabled;
        return s;
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // The owner sees the key first, and a key it uses does not reach the spin box. The keypad
        // flag is taken off so that a keypad key compares like the same key elsewhere.
        if (owner_->compareKey(e->key(), e->modifiers() & ~Qt::KeypadModifier, false)) {
            e->accept();
            return;
        }
        QAbstractSpinBox::keyPressEvent(e);
    }

private:
    Spinner* owner_;
};

Spinner::Spinner(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, Decimal min,
                 Decimal max, Decimal step)
    : Control(form, std::move(name), std::move(binding)), min_(min), max_(max), step_(step),
      spin_(new SpinEdit(this, parent))
{
    setWidget(spin_);
    spin_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin_->setAccelerated(true);
    // The limit with the larger absolute value sets the width. When both are equal, as with -5 and
    // 5, the lowest is taken, which has the minus sign.
    const QString widest = formatNumber(max_.abs() > min_.abs() ? max_ : min_, decimals());
    spin_->setMinimumWidth(spin_->fontMetrics().horizontalAdvance(widest + QStringLiteral("00")) + 36);
    spin_->setMaximumWidth(spin_->minimumWidth() + 24);
}

QAbstractSpinBox* Spinner::spin() const
{
    return spin_;
}

int Spinner::decimals() const
{
    const auto* f = field();
    // A numeric field decides before the step does. Without one, a step of scale 2 shows two
    // decimals, and a negative scale counts as 0.
    return f && f->type == data::FieldType::Numeric ? f->decimals : std::max(step_.scale(), 0);
}

std::optional<Value> Spinner::displayed() const
{
    // A text that is no number has no value to give; checkDisplayed has the message for the same
    // case.
    const auto d = parseNumber(spin_->text());
    if (!d)
        return std::nullopt;
    return Value(*d);
}

QString Spinner::checkDisplayed() const
{
    const auto d = parseNumber(spin_->text());
    if (!d)
        return QStringLiteral("Ongeldig getal: %1").arg(spin_->text());
    // Both limits are themselves allowed.
    if (compare(*d, min_) < 0 || compare(*d, max_) > 0)
        return QStringLiteral("De waarde moet tussen %1 en %2 liggen")
            .arg(formatNumber(min_, decimals()), formatNumber(max_, decimals()));
    return {};
}

void Spinner::display(const Value& v)
{
    // The cast holds because the constructor makes spin_ a SpinEdit and nothing here replaces it.
    static_cast<SpinEdit*>(spin_)->line()->setText(formatNumber(v.number().round(decimals()), decimals()));
}

void Spinner::stepBy(int steps)
{
    if (!editable())
        return;
    // Steps down are negative. With a range from 0 to 10, a step of 4 and the text "9", one step
    // up makes 13, which is brought back to 10.
    Decimal v = parseNumber(spin_->text()).value_or(Decimal()) + step_ * Decimal(steps);
    if (compare(v, min_) < 0)
        v = min_;
    if (compare(v, max_) > 0)
        v = max_;
    // This changes the shown text; the binding is not written here.
    display(Value(v));
    static_cast<SpinEdit*>(spin_)->line()->selectAll();
}

void Spinner::applyEditable(bool editable)
{
    // Read-only instead of disabled: the text can still be clicked and selected, while the arrows
    // go away and Tab passes by.
    spin_->setReadOnly(!editable);
    spin_->setButtonSymbols(editable ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    spin_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    mark(spin_, "editable", editable);
    showCompareMark(spin_);
}

// ---------------------------------------------------------------- HyperlinkBox

HyperlinkBox::HyperlinkBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent)
    : TextBox(form, std::move(name), std::move(binding), parent)
{
    allowZoom = false;
    QAction* go = edit()->addAction(icon(QStringLiteral("next")), QLineEdit::TrailingPosition);
    go->setToolTip(QStringLiteral("Openen"));
    // The edit is the context of the connection, which ends with it. The lambda uses this box, so
    // the box has to exist as long as its edit can send the signal.
    QObject::connect(go, &QAction::triggered, edit(), [this] { follow(); });
}

std::function<void(const QString&)>& HyperlinkBox::opener()
{
    // One function shared by all link boxes. It is returned by reference, so assigning to it
    // changes what each of them does.
    static std::function<void(const QString&)> open = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    return open;
}

QString HyperlinkBox::linkOf(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return {};
    // Tested before the "@", so that a web address with an "@" in its path does not become a mail
    // link.
    if (s.contains(QLatin1String("://")) || s.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return s;
    if (s.contains(QLatin1Char('@')))
        return QStringLiteral("mailto:") + s;
    return QStringLiteral("https://") + s;
}

void HyperlinkBox::follow()
{
    // There is no test on editable(), so the link also works in a box that may not be edited. An
    // empty box or an empty opener does nothing.
    const QString url = linkOf(edit()->text());
    if (!url.isEmpty() && opener())
        opener()(url);
}

bool HyperlinkBox::keyPressed(QKeyEvent* e)
{
    if (e->text() != QLatin1String("@"))
        return TextBox::keyPressed(e);
    // "@" at the end of a text makes it a mail link; the "@" is then typed as usual.
    const QString t = edit()->text();
    // Blanks behind the text do not count: with "info  " and the cursor at 4 the text becomes
    // "mailto:info", and the "@" follows it. An "@" typed further to the front changes nothing
    // else.
    if (editable() && edit()->cursorPosition() >= text::trimRight(t).size()
        && !t.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        edit()->setText(QStringLiteral("mailto:") + text::trimRight(t));
        edit()->setCursorPosition(static_cast<int>(edit()->text().size()));
    }
    // Returned as not handled, so that the character itself still goes into the text.
    return false;
}

void HyperlinkBox::applyEditable(bool editable)
{
    TextBox::applyEditable(editable);
    // A mark is never shown on a link.
    compareMark.clear();
    mark(edit(), "compare", QString());
    mark(edit(), "link", !editable);
}

// ---------------------------------------------------------------- ReadOnlyText

ReadOnlyText::ReadOnlyText(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent)
    : TextBox(form, std::move(name), std::move(binding), parent)
{
    editWhen = EditWhen::Never;
    allowZoom = false;
}

DataFieldBox::DataFieldBox(FormWindow& form, QString name, QWidget* parent)
    : TextBox(form, std::move(name), std::make_unique<ValueBinding>(Value(QString())), parent)
{
    // The box has a binding of its own that starts with an empty text, so it is not tied to a
    // field.
    editWhen = EditWhen::Never;
}

void DataFieldBox::setValue()
{
    // The text becomes the box's own value, so that every refresh shows it again.
    binding().write(Value(dataSource));
    load();
    // Either function may be left empty; dataValue is not called when there is no container to
    // take its result.
    if (dataValue && toContainer)
        toContainer(dataValue());
}

void ReadOnlyText::applyEditable(bool)
{
    // The argument is ignored, so a request to make the box editable has no effect. The focus
    // policy is set after the base class has run, to have the last word.
    TextBox::applyEditable(false);
    edit()->setFocusPolicy(Qt::NoFocus);
}

} // namespace orv::ui
