/*
 * Builds a modal box from a Message and returns the number of the answer given. The constructor
 * chooses the title, sign, buttons, default and Esc answer from the message type and style, then
 * lays out the text above a strip of buttons. run() places the box and blocks in exec(); a click,
 * or Esc or the close button where there is an Esc answer, sets answer_, which run() reads
 * afterwards. buttons_ and answers_ run in parallel, and 0 in default_, escape_ or answer_ means
 * none.
 */
#include "platform/ui/messagebox.h"

#include "platform/ui/icons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::ui {

// Only the first letter of the language counts, in either case: "fr" gives F and so "Annuler". An
// empty or unknown language falls back to the Dutch captions, and an unknown answer gives an empty
// caption.
QString MessageBox::caption(int answer, const QString& language)
{
    const QChar l = language.isEmpty() ? QLatin1Char('N') : language.at(0).toUpper();
    auto pick = [l](const char* n, const char* f, const char* e, const char* d) {
        return QString::fromUtf8(l == QLatin1Char('F') ? f : l == QLatin1Char('E') ? e : l == QLatin1Char('D') ? d : n);
    };
    switch (answer) {
    case AnswerOk:
        return QStringLiteral("OK");
    case AnswerCancel:
        return pick("Annuleren", "Annuler", "Cancel", "Abbrechen");
    case AnswerAbort:
        return pick("&Afbreken", "&Abandonner", "&Abort", "&Abbrechen");
    case AnswerRetry:
        return pick("&Opnieuw", "&Réessayer", "&Retry", "&Wiederholen");
    case AnswerIgnore:
        return pick("&Negeren", "&Ignorer", "&Ignore", "&Ignorieren");
    case AnswerYes:
        return pick("&Ja", "&Oui", "&Yes", "&Ja");
    case AnswerNo:
        return pick("&Nee", "&Non", "&No", "&Nein");
    default:
        return {};
    }
}

MessageBox::MessageBox(const Message& m, QWidget* parent, Style style) : QDialog(parent)
{
    setObjectName(QStringLiteral("message"));
    setModal(true);
    const QString lang = language();
    QString sign;
    QString text = m.text;
    QString title = m.caption.isEmpty() ? QStringLiteral("Orvanda") : m.caption;
    // This style leaves default_ and escape_ at 0, which the window flags, the button set-up,
    // reject() and closeEvent() below all depend on. Any type other than Information becomes a
    // yes/no question here, so the caller has to filter the types first, as realBox() does.
    if (style == Style::OwnWindow) {
        text = text.left(255);
        if (m.type == MessageType::Information) {
            title = QStringLiteral("Informatie ..");
            sign = QStringLiteral("information");
            add(AnswerOk, QStringLiteral("&Ok"));
        } else {
            title = QStringLiteral("Vraag ..");
            sign = QStringLiteral("question");
            add(AnswerYes, caption(AnswerYes, lang));
            add(AnswerNo, caption(AnswerNo, lang));
        }
    } else {
        switch (m.type) {
        case MessageType::Warning:
        case MessageType::Warning8:
            sign = QStringLiteral("warning");
            add(AnswerOk, caption(AnswerOk, lang));
            default_ = escape_ = AnswerOk;
            break;
        case MessageType::Information:
            sign = QStringLiteral("information");
            add(AnswerOk, caption(AnswerOk, lang));
            default_ = escape_ = AnswerOk;
            break;
        case MessageType::Stop:
            sign = QStringLiteral("stop");
            add(AnswerOk, caption(AnswerOk, lang));
            default_ = escape_ = AnswerOk;
            break;
        case MessageType::YesNo:
        case MessageType::YesNoYesDefault:
            sign = QStringLiteral("question");
            add(AnswerYes, caption(AnswerYes, lang));
            add(AnswerNo, caption(AnswerNo, lang));
            // escape_ stays 0 for yes/no questions: the user has to choose, since neither answer
            // stands for backing out.
            default_ = m.type == MessageType::YesNo ? AnswerNo : AnswerYes;
            break;
        case MessageType::YesNoCancel:
            sign = QStringLiteral("question");
            add(AnswerYes, caption(AnswerYes, lang));
            add(AnswerNo, caption(AnswerNo, lang));
            add(AnswerCancel, caption(AnswerCancel, lang));
            default_ = escape_ = AnswerCancel;
            break;
        case MessageType::AbortRetryIgnore:
            sign = QStringLiteral("information");
            add(AnswerAbort, caption(AnswerAbort, lang));
            add(AnswerRetry, caption(AnswerRetry, lang));
            add(AnswerIgnore, caption(AnswerIgnore, lang));
            default_ = AnswerAbort;
            break;
        }
    }
    setWindowTitle(title);
    // Without an Esc answer the box has no close button: it is left by one of its buttons only.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (escape_)
        flags |= Qt::WindowCloseButtonHint;
    // CustomizeWindowHint drops the platform's usual title bar buttons, so only the hints named
    // here appear. The flags are set before the box is shown because changing them hides a visible
    // window.
    setWindowFlags(flags);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("messageBody"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(20, 20, 24, 18);
    row->setSpacing(16);
    auto* picture = new QLabel(body);
    picture->setPixmap(icon(sign).pixmap(QSize(36, 36), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(picture, 0, Qt::AlignTop);
    text_ = new QLabel(text, body);
    text_->setObjectName(QStringLiteral("messageText"));
    // Message text may hold user data, so markup such as "<b>" is shown literally.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Short texts on one line; longer ones wrap at a width that reads well.
    int longest = 0;
    // Each line is measured separately, so a text with line breaks gets the width of its longest
    // line and not of the whole.
    for (const QString& line : text.split(QLatin1Char('\n')))
        longest = std::max(longest, text_->fontMetrics().horizontalAdvance(line));
    // A longest line of 100 pixels gives a minimum of 240, one of 300 gives 304, and one of 600
    // gives 440 and wraps.
    text_->setMinimumWidth(std::clamp(longest + 4, 240, 440));
    text_->setMaximumWidth(520);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(text_, 1);
    outer->addWidget(body, 1);

    auto* foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("messageButtons"));
    foot->setAutoFillBackground(true);
    QPalette pal = foot->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Window).darker(104));
    foot->setPalette(pal);
    auto* buttons = new QHBoxLayout(foot);
    buttons->setContentsMargins(16, 10, 16, 10);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        QPushButton* b = buttons_[i];
        b->setParent(foot);
        // The buttons keep the program's colours: only the strip under them is darker.
        b->setPalette(QApplication::palette());
        b->setMinimumWidth(84);
        // Enter presses the default button, or in a box without one the button that has the focus.
        b->setAutoDefault(default_ == 0);
        b->setDefault(answers_[i] == default_);
        buttons->addWidget(b);
    }
    outer->addWidget(foot);
    // No button has answer 0, so without a default button() returns null and the first button
    // takes the focus; Enter then presses that one.
    if (QPushButton* d = button(default_))
        d->setFocus(Qt::OtherFocusReason);
    else if (!buttons_.empty())
        buttons_.front()->setFocus(Qt::OtherFocusReason);
}

// Returns the text as displayed, so after the cut to 255 characters in the own window style.
QString MessageBox::text() const
{
    return text_->text();
}

// Both vectors must grow together here, as button() and answerOf() match them by index. The order
// of the calls is the order of the buttons from left to right. The object name carries the number,
// such as "answer6" for Yes.
void MessageBox::add(int answer, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("answer%1").arg(answer));
    QObject::connect(b, &QPushButton::clicked, this, [this, answer] { finish(answer); });
    buttons_.push_back(b);
    answers_.push_back(answer);
}

QPushButton* MessageBox::button(int answer) const
{
    for (size_t i = 0; i < answers_.size(); ++i)
        if (answers_[i] == answer)
            return buttons_[i];
    return nullptr;
}

// The reverse of button(): 0 for a null pointer or a button that is not in this box.
int MessageBox::answerOf(const QPushButton* b) const
{
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == b)
            return answers_[i];
    return 0;
}

void MessageBox::finish(int answer)
{
    answer_ = answer;
    done(answer);
}

// QDialog calls this on Esc. The base version is not called, so without an Esc answer the box
// simply stays open.
void MessageBox::reject()
{
    if (escape_)
        finish(escape_);
}

// Closing the window counts as the Esc answer, for example 2 (Cancel) in a yes/no/cancel box,
// unless an answer was already given. With neither, the event is ignored and the box stays.
// Accepting hides the dialog, which also ends exec().
void MessageBox::closeEvent(QCloseEvent* e)
{
    if (answer_ || escape_) {
        if (!answer_)
            answer_ = escape_;
        e->accept();
        return;
    }
    e->ignore();
}

int MessageBox::run()
{
    // The size must be final before the move, since centring uses the box's own rectangle. With a
    // parent area of 1000 by 600 at (100, 100), a box of 400 by 200 lands at (400, 300).
    adjustSize();
    if (QWidget* p = parentWidget())
        move(p->mapToGlobal(p->rect().center()) - rect().center());
    exec();
    // The result of exec() is not used; answer_ decides. Should the loop end without an answer,
    // the Esc answer is returned, or else AnswerOk, which ask() does not take for a yes.
    return answer_ ? answer_ : (escape_ ? escape_ : AnswerOk);
}

} // namespace orv::ui
