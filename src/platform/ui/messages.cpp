#include "platform/ui/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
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

QPointer<QLabel>& noticeLabel()
{
    static QPointer<QLabel> l;
    return l;
}

int realBox(const Message& m)
{
    QMessageBox box(parentWidget() ? parentWidget().data() : QApplication::activeWindow());
    box.setWindowTitle(m.caption.isEmpty() ? QStringLiteral("Orvanda") : m.caption);
    box.setText(m.text);
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    switch (m.type) {
    case MessageType::Warning:
    case MessageType::Warning8:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageType::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageType::Stop:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageType::YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        defaultButton = QMessageBox::No;
        break;
    case MessageType::YesNoYesDefault:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        defaultButton = QMessageBox::Yes;
        break;
    case MessageType::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        defaultButton = QMessageBox::Cancel;
        break;
    case MessageType::AbortRetryIgnore:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        defaultButton = QMessageBox::Retry;
        break;
    }
    box.setDefaultButton(defaultButton);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    case QMessageBox::Cancel:
        return AnswerCancel;
    case QMessageBox::Abort:
        return AnswerAbort;
    case QMessageBox::Retry:
        return AnswerRetry;
    case QMessageBox::Ignore:
        return AnswerIgnore;
    default:
        return AnswerOk;
    }
}

} // namespace

int showMessage(const QString& text, MessageType type, const QString& caption)
{
    Message m {text, type, caption};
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

void notice(const QString& text, int timeoutMs)
{
    noticeText() = text;
    if (handler() || !qobject_cast<QApplication*>(QCoreApplication::instance())
        || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    if (!noticeLabel()) {
        noticeLabel() = new QLabel(parentWidget() ? parentWidget().data() : QApplication::activeWindow(), Qt::ToolTip);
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
    if (timeoutMs > 0) {
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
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

void clearNotice()
{
    noticeText().clear();
    if (noticeLabel())
        noticeLabel()->hide();
}

QString currentNotice()
{
    return noticeText();
}

} // namespace orv::ui
