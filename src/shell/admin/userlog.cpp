#include "shell/admin/userlog.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/messages.h"
#include "routines/scoped.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/systemsettings.h"
#include "shell/admin/rights.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>

namespace orv::shell::admin {

using namespace ui::layout;

// ---------------------------------------------------------------- the list

UserLogForm::UserLogForm() : FormWindow(QStringLiteral("userlog"))
{
    setCaption(QStringLiteral("Overzicht gebruikers die ingelogd zijn"));
    build(Widget([this](QWidget* parent) {
        list_ = new QListWidget(parent);
        list_->setObjectName(QStringLiteral("lstUsers"));
        list_->setMinimumSize(640, 280);
        QObject::connect(list_, &QListWidget::itemDoubleClicked, this,
                         [this](QListWidgetItem* item) { send(list_->row(item)); });
        return list_;
    }));
}

bool UserLogForm::init()
{
    // Every user may see who works: no form rights here.
    sessions_ = runningSessions(session::app().programFolder);
    for (const RunningSession& s : sessions_)
        list_->addItem(s.text);
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    list_->setFocus();
    return true;
}

bool UserLogForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter) && list_->currentRow() >= 0) {
        send(list_->currentRow());
        return true;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_Escape) {
        requestClose();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

void UserLogForm::send(int row)
{
    if (row < 0 || row >= static_cast<int>(sessions_.size()))
        return;
    const QString message = ui::FormRegistry::instance().openModal(QStringLiteral("userlog_message")).text();
    if (message.isEmpty())
        return;
    try {
        writeSessionMessage(sessions_[static_cast<size_t>(row)].presenceFile, message);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
    }
}

// ---------------------------------------------------------------- the message dialog

UserMessageDialog::UserMessageDialog() : Dialog(QStringLiteral("userlog_message"))
{
    setCaption(QStringLiteral("Bericht sturen"));
    build(Column {
        Form {
            {"Soort",
             ui::combo({},
                       {{QStringLiteral("Bericht Sturen"), Value(QStringLiteral("M"))},
                        {QStringLiteral("Programma afsluiten"), Value(QStringLiteral("Q"))}})
                 .name(QStringLiteral("cboBericht"))
                 .editWhen(ui::EditWhen::Always)},
            {"Bericht", ui::memo({}, 6).name(QStringLiteral("edMessage")).editWhen(ui::EditWhen::Always)},
        },
        okCancel(false),
    });
    setMinimumWidth(460);
}

bool UserMessageDialog::init()
{
    if (!mayOpen(name()))
        return false;
    if (ui::Control* kind = control(QStringLiteral("cboBericht"))) {
        kind->binding().write(Value(QStringLiteral("M")));
        kind->load();
        // Tab skips the kind: the text is where one types.
        if (kind->focusWidget())
            kind->focusWidget()->setFocusPolicy(Qt::ClickFocus);
    }
    refreshControls();
    focusControl(control(QStringLiteral("edMessage")));
    return true;
}

void UserMessageDialog::accept()
{
    const QString kind = control(QStringLiteral("cboBericht"))->binding().read().text();
    const QString text = control(QStringLiteral("edMessage"))->binding().read().text();
    if (kind == QLatin1String("M"))
        result = Value(textMessage(text));
    else if (kind == QLatin1String("Q"))
        result = Value(quitMessage());
    else
        result = Value(QString());
    requestClose();
}

void UserMessageDialog::cancel()
{
    result = Value(QString());
    requestClose();
}

void showUsers()
{
    ui::FormRegistry::instance().openModal(QStringLiteral("userlog"));
}

// ---------------------------------------------------------------- about box

namespace {

// The error log, read only.
class ErrorLogView : public ui::Dialog {
public:
    ErrorLogView() : Dialog(QStringLiteral("errorlog"))
    {
        setCaption(QStringLiteral("Error log"));
        QString text;
        QFile f(session::errorLogFile());
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
        build(Column {
            Widget([text](QWidget* p) {
                auto* e = new QPlainTextEdit(text, p);
                e->setReadOnly(true);
                e->setLineWrapMode(QPlainTextEdit::NoWrap);
                e->setMinimumSize(720, 380);
                e->moveCursor(QTextCursor::End);
                return e;
            }),
            okCancel(true),
        });
        buttons()->cancel()->hide();
    }
};

QString userNameOf(const QString& user)
{
    if (user.trimmed().isEmpty() || !session::app().hasDatabase())
        return {};
    // Every row with these initials; the last one in table order counts.
    QString name;
    routines::PrivateArea a(routines::defaultSession(), schema::users);
    for (a->goTop(); !a->eof(); a->skip())
        if (text::trim(a->current()[schema::users.us_init]) == text::trim(user))
            name = text::trimRight(a->current()[schema::users.us_naam]);
    return name;
}

} // namespace

void showAbout()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QDateTime stamp = program.lastModified();
    ui::AboutBox::version = QCoreApplication::applicationVersion().trimmed() + QStringLiteral("  (")
        + stamp.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(", ")
        + stamp.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(')');
    ui::AboutBox::firm = text::trimRight(session::msys()[session::ms.ms_fnaam]);
    ui::AboutBox::user = userNameOf(session::app().user);
    ui::AboutBox::showErrorLog = [] {
        auto* view = new ErrorLogView;
        if (view->start())
            view->exec();
        else
            delete view;
    };
    auto* box = new ui::AboutBox;
    if (box->start())
        box->exec();
    else
        delete box;
}

} // namespace orv::shell::admin
