/*
 * Shows a modal progress window for slow work and keeps it painted from inside the work's own
 * loop, with no thread or timer. Changes of value or text end in update(), which creates the
 * window once the delay has passed, then moves the bar and runs the event loop at most every 50
 * ms. Work that never calls in shows nothing, and the destructor takes down window and cursor.
 */
#include "platform/ui/progress.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QProgressDialog>

namespace orv::ui {

int Progress::delayMs = 500;

namespace {

// Takes Escape from the progress window for the work that runs under it.
class EscapeWatch final : public QObject {
public:
    EscapeWatch(QObject* parent, bool& flag) : QObject(parent), flag_(flag) { }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return false;
        // Only the press sets the flag; the ShortcutOverride that precedes it is swallowed without
        // counting.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && e->type() == QEvent::KeyPress)
            flag_ = true;
        return true;
    }

private:
    bool& flag_;
};

} // namespace

bool Progress::takeEscape()
{
    const bool pressed = escape_;
    escape_ = false;
    return pressed;
}

Progress::Progress(const QString& text, qint64 total) : text_(text), total_(std::max<qint64>(total, 0))
{
    started_.start();
    lastPaint_.start();
}

Progress::~Progress()
{
    // Deletes the EscapeWatch too, a child of the dialog that refers to escape_.
    delete dialog_.data();
    // Override cursors stack, so only the one pushed in update() is popped.
    if (cursor_)
        QApplication::restoreOverrideCursor();
}

bool Progress::shown() const
{
    return !dialog_.isNull();
}

void Progress::step(qint64 n)
{
    setValue(value_ + n);
}

void Progress::setValue(qint64 value)
{
    value_ = value;
    update();
}

void Progress::setText(const QString& text)
{
    text_ = text;
    if (dialog_)
        dialog_->setLabelText(text_);
    update();
}

void Progress::update()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!dialog_) {
        if (started_.elapsed() < delayMs)
            return;
        dialog_ = new QProgressDialog(text_, QString(), 0, 0, messageParent());
        dialog_->setObjectName(QStringLiteral("progress"));
        dialog_->setWindowTitle(QStringLiteral("Orvanda"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog_->setCancelButton(nullptr);
        dialog_->setMinimumDuration(0);
        // Reaching the maximum must not hide or reset the window: the work may still be running.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumWidth(380);
        if (escapable)
            dialog_->installEventFilter(new EscapeWatch(dialog_, escape_));
        // The bar counts in steps of at most 1000, whatever the total.
        dialog_->setMaximum(total_ > 0 ? 1000 : 0);
        dialog_->show();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        cursor_ = true;
        // With a delayMs under 50, the clock started in the constructor would hold back the first
        // paint.
        lastPaint_.invalidate();
    }
    if (lastPaint_.isValid() && lastPaint_.elapsed() < 50)
        return;
    // Value 1000 of 4000 gives 250; 5000 is capped to 4000 and gives 1000.
    if (total_ > 0)
        dialog_->setValue(static_cast<int>(std::min<qint64>(value_, total_) * 1000 / total_));
    // The window is modal: with Escape taken, the keys reach it alone.
    QCoreApplication::processEvents(escapable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    lastPaint_.start();
}

} // namespace orv::ui
