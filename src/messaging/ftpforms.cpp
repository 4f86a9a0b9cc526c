/*
 * Puts windows around the FTP work of ftp.h, which runs in the same thread as the interface.
 * FtpConnectForm fills its boxes in init(), waits for a one-second timer and then hands its jobs
 * to runFtpJobs, showing each status text as it comes. FtpTransferWindow does no work itself: it
 * hooks into the callbacks of an FtpTransfer and shows what they pass. In both cases the window
 * repaints only when a callback processes the pending events.
 */
#include "messaging/ftpforms.h"

#include "platform/ui/layout.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::messaging {

using namespace ui::layout;

namespace {

QLineEdit* readOnlyBox(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Lets the window repaint while a transfer holds the program.
void letWindowsPaint()
{
    // User input is held back, not lost: clicks and keys wait until the normal event loop runs
    // again, so the user cannot close the window or start something else halfway through a
    // transfer. Timers and other events are still handled here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

FtpConnectForm::FtpConnectForm(FtpJobs jobs) : FormWindow(QStringLiteral("ftpconnect")), jobs_(std::move(jobs))
{
    setCaption(QStringLiteral("FTP - connection"));
    build(Column {
        Widget([this](QWidget* parent) {
            auto* w = new QWidget(parent);
            auto* form = new QFormLayout(w);
            form->setContentsMargins(0, 0, 0, 0);
            site_ = readOnlyBox(w, QStringLiteral("txtSite"));
            user_ = readOnlyBox(w, QStringLiteral("txtUser"));
            password_ = readOnlyBox(w, QStringLiteral("txtPassword"));
            status_ = readOnlyBox(w, QStringLiteral("txtStatus"));
            form->addRow(QStringLiteral("FTP - site"), site_);
            form->addRow(QStringLiteral("User"), user_);
            form->addRow(QStringLiteral("Pasword"), password_);
            form->addRow(QStringLiteral("Status"), status_);
            files_ = new QListWidget(w);
            files_->setObjectName(QStringLiteral("lstFiles"));
            files_->setMinimumSize(420, 160);
            form->addRow(files_);
            return w;
        }),
        Buttons {{QStringLiteral("Sluiten"), [this] { requestClose(); }}},
    });
    // The delay lets the window appear before the transfer takes over the thread. The timer is
    // only created here; init() starts it, once the job list is final.
    start_ = new QTimer(this);
    start_->setSingleShot(true);
    start_->setInterval(1000);
    QObject::connect(start_, &QTimer::timeout, this, [this] { run(); });
}

// The result starts as a failure text, so a window closed before the timer fires does not hand
// back the empty text that means success.
bool FtpConnectForm::init()
{
    // Opened by name, the job list comes as the arguments.
    if (!parameters.empty())
        jobs_ = FtpJobs::fromArguments(parameters);
    // What the caller gets back: empty when every job was carried out, else why not.
    result = Value(QStringLiteral("De bestandsoverdracht werd niet uitgevoerd"));
    site_->setText(jobs_.userftp);
    user_->setText(jobs_.username);
    // The box receives one asterisk per character, "******" for a password of six, and never the
    // password itself.
    password_->setText(QString(jobs_.userpw.size(), QLatin1Char('*')));
    start_->start();
    return true;
}

void FtpConnectForm::setStatus(const QString& text)
{
    status_->setText(text);
    letWindowsPaint();
}

QString FtpConnectForm::statusText() const
{
    return status_->text();
}

QStringList FtpConnectForm::listedFiles() const
{
    QStringList out;
    for (int i = 0; i < files_->count(); ++i)
        out << files_->item(i)->text();
    return out;
}

QString FtpConnectForm::shownPassword() const
{
    return password_->text();
}

// Works once per window. It can be called directly or by the timer; a direct call stops the timer,
// and any further call returns at once.
void FtpConnectForm::run()
{
    start_->stop();
    if (ran_)
        return;
    // Set before the jobs start, because the status callback processes events and these could lead
    // back into run() while it is still busy.
    ran_ = true;
    Busy busy(*this);
    outcome_ = runFtpJobs(jobs_, [this](const QString& text) {
        if (text.isEmpty() && files_->count() == 0)
            files_->addItems(outcome_.listed);
        setStatus(text);
    });
    // The list is cleared first so that no name appears twice.
    files_->clear();
    files_->addItems(outcome_.listed);
    // After a run that got past the log-in this is the first job's error, and it is empty only
    // when no job failed, because runFtpJobs fills in a text for failures without one.
    result = Value(outcome_.stage != FtpRunOutcome::Ran ? outcome_.error : outcome_.jobError);
    switch (outcome_.stage) {
    case FtpRunOutcome::Unreachable:
        ui::showMessage(QStringLiteral("Kan geen verbinding maken met de server\n") + outcome_.error,
                        ui::MessageType::Warning);
        requestClose();
        break;
    case FtpRunOutcome::LoginRefused:
        // The status tells it; the window stays for the user to close.
        break;
    case FtpRunOutcome::Ran:
        ui::showMessage(runMessage(outcome_),
                        outcome_.failedSources.isEmpty() ? ui::MessageType::Information : ui::MessageType::Warning);
        requestClose();
        break;
    }
}

// The form has to live on the heap because it deletes itself on closing. When start() fails it
// never gets that far, so it is released here.
void runFtpJobList(const FtpJobs& jobs)
{
    auto* form = new FtpConnectForm(jobs); // deletes itself when it closes
    if (!form->start()) {
        form->deleteLater();
        return;
    }
    form->exec();
}

FtpTransferWindow::FtpTransferWindow(FtpTransfer& transfer) : FormWindow(QStringLiteral("kivftptransfer"))
{
    setCaption(QStringLiteral("FTP File transfer"));
    // With CustomizeWindowHint only the title bar is asked for, without a close button, so the
    // user is not offered a way to close the window during a transfer.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    build(Column {Widget([this](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* form = new QFormLayout(w);
        const char* captions[] = {"ftp server", "Source", "Destination"};
        for (int i = 0; i < 3; ++i) {
            values_[i] = new QLabel(w);
            values_[i]->setMinimumWidth(320);
            form->addRow(QString::fromLatin1(captions[i]), values_[i]);
        }
        return w;
    })});
    // The callbacks stay in the transfer after the window is gone. The QPointer turns null when
    // the window is destroyed, and from then on they do nothing. A second window on the same
    // transfer replaces them, leaving the first one without updates.
    QPointer<FtpTransferWindow> self(this);
    transfer.onShow = [self](const QString& server, const QString& source, const QString& destination) {
        if (!self)
            return;
        self->values_[0]->setText(server);
        self->values_[1]->setText(source);
        self->values_[2]->setText(destination);
        letWindowsPaint();
    };
    transfer.onNotice = [self](const QString& text) {
        if (self)
            ui::notice(text);
    };
}

// An index outside 0 to 2 gives an empty text.
QString FtpTransferWindow::shown(int i) const
{
    return i >= 0 && i < 3 ? values_[i]->text() : QString();
}

} // namespace orv::messaging
