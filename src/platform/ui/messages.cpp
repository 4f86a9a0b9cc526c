/*
 * Routes messages and notices to whoever shows them, with the settings held in function-local
 * statics that are created on first use. showMessage() hands a message to the installed handler,
 * or else opens a real MessageBox and waits for its answer. notice() records its text, passes it
 * to the sink or to a small floating label, and can hold the caller in a local event loop until a
 * time-out or a key press.
 */
#include "platform/ui/messages.h"

#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace orv::ui {
namespace {

MessageHandler& handler()
{
    static MessageHandler h;
    return h;
}

// A QPointer becomes null when the widget is destroyed, so messageParent() then falls back to the
// active window.
QPointer<QWidget>& parentWidget()
{
    static QPointer<QWidget> p;
    return p;
}

QString& noticeText()
{
    static QString s;
    return s;
}

// The label is a child of the window it was made for and dies with it; the QPointer then reads
// null and the next notice makes a new label.
QPointer<QLabel>& noticeLabel()
{
    static QPointer<QLabel> l;
    return l;
}

NoticeSink& noticeSink()
{
    static NoticeSink sink;
    return sink;
}

QString& languageLetter()
{
    static QString l = QStringLiteral("N");
    return l;
}

// ownWindow is honoured only for information and yes/no types; a Stop message with it set still
// gets the standard box.
int realBox(const Message& m)
{
    const bool own = m.ownWindow
        && (m.type == MessageType::Information || m.type == MessageType::YesNo
            || m.type == MessageType::YesNoYesDefault);
    MessageBox box(m, messageParent(), own ? MessageBox::Style::OwnWindow : MessageBox::Style::Standard);
    return box.run();
}

} // namespace

int showMessage(const QString& text, MessageType type, const QString& caption)
{
    return showMessage(Message {text, type, caption});
}

int showMessage(const Message& m)
{
    if (handler())
        return handler()(m);
    return realBox(m);
}

MessageHandler setMessageHandler(MessageHandler h)
{
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void setMessageParent(QWidget* parent)
{
    parentWidget() = parent;
}

QWidget* messageParent()
{
    return parentWidget() ? parentWidget().data() : QApplication::activeWindow();
}

void setNoticeSink(NoticeSink sink)
{
    noticeSink() = std::move(sink);
}

// Keeps one capital letter: " fr" becomes "F".
void setLanguage(const QString& letter)
{
    languageLetter() = letter.trimmed().toUpper().left(1);
}

QString language()
{
    return languageLetter();
}

void notice(const QString& text, int timeoutMs)
{
    // The text is stored and sent to the sink before the early return, so currentNotice() works
    // under a handler too. That return also skips the time-out, so nothing waits there.
    noticeText() = text;
    if (noticeSink())
        noticeSink()(text);
    if (handler() || !qobject_cast<QApplication*>(QCoreApplication::instance())
        || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    if (noticeSink()) {
        // Lets the notice be painted while the caller goes on working, without letting clicks or
        // keys start something else in between.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        if (!noticeLabel()) {
            noticeLabel()
                = new QLabel(parentWidget() ? parentWidget().data() : QApplication::activeWindow(), Qt::ToolTip);
            noticeLabel()->setObjectName(QStringLiteral("notice"));
            noticeLabel()->setMargin(12);
        }
        QLabel* l = noticeLabel();
        l->setText(text);
        l->adjustSize();
        if (QWidget* p = l->parentWidget())
            l->move(p->mapToGlobal(p->rect().center()) - QPoint(l->width() / 2, l->height() / 2));
        l->show();
        l->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (timeoutMs > 0) {
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        // Installed on the application, so a key press ends the wait whichever widget has the
        // focus. Returning false lets the key reach its target as well.
        struct KeyStop : QObject {
            QEventLoop* loop;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::KeyPress)
                    loop->quit();
                return false;
            }
        } stop;
        stop.loop = &loop;
        qApp->installEventFilter(&stop);
        loop.exec();
        qApp->removeEventFilter(&stop);
        clearNotice();
    }
}

// The sink gets an empty text; the label is only hidden, so that the next notice can reuse it.
void clearNotice()
{
    noticeText().clear();
    if (noticeSink())
        noticeSink()(QString());
    if (noticeLabel())
        noticeLabel()->hide();
}

QString currentNotice()
{
    return noticeText();
}

} // namespace orv::ui
