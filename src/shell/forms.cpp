/*
 * Builds each dialog from lambdas that create its widgets and hands the outcome back through
 * result, which is set before requestClose(). The constructors already give result a starting
 * value. The start screen and the login send key presses in their input widgets through an event
 * filter to handleKey(), which sets the idle timer anew, and closing disables that timer. The
 * login form leaves the judging of passwords to Login and turns its outcome into closing or
 * staying open. The password change returns only a text; the login form then has Login store it.
 */
#include "shell/forms.h"

#include "platform/base/text.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme.h"
#include "routines/printers.h"
#include "session/app.h"
#include "session/messages.h"
#include "shell/login.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::shell {

using namespace ui::layout;

namespace {

// In milliseconds, so one minute; the start screen and the login both count it from the last key
// press.
constexpr int idleMs = 60000;

// The heading of the start-up dialogs: the program's name and what the dialog is for.
QWidget* heading(QWidget* parent, const QString& title, const QString& subtitle)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 8);
    l->setSpacing(2);
    auto* name = new QLabel(title, w);
    QFont f = name->font();
    // Scales with the label's own font: 10 points become 16.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    name->setFont(f);
    // The colour is written into the style text here, so a later change of theme does not reach a
    // heading that is already built.
    name->setStyleSheet(QStringLiteral("color: %1;").arg(ui::theme::colours().accent.name()));
    auto* sub = new QLabel(subtitle, w);
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(ui::theme::colours().muted.name()));
    l->addWidget(name);
    l->addWidget(sub);
    return w;
}

} // namespace

QLineEdit* passwordField(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(20);
    // textEdited fires for the user's edits but not for setText(). The setText() below therefore
    // does not call this handler again, and code that fills a field must turn the text to capitals
    // itself, as typePassword() and fill() do.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString up = text::upper(t);
        if (up != t) {
            // setText() moves the cursor to the end, so its place is kept and put back. A "b"
            // typed between A and C leaves the cursor at 2, after the B of "ABC", and not at 3.
            const int pos = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(pos);
        }
    });
    return e;
}

// ---------------------------------------------------------------- dossier start screen

DossierScreen::DossierScreen(const QStringList& dossiers) : ui::Dialog(QStringLiteral("licentie"))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setCaption(QStringLiteral("Orvanda"));
    // The style rule below selects by this name, which draws the border around the dialog alone
    // and not around its child widgets.
    setObjectName(QStringLiteral("licentie"));
    setStyleSheet(QStringLiteral("#licentie { border: 1px solid %1; }").arg(ui::theme::colours().line.name()));
    // The lambdas must have run when build() returns, since the code after it already uses list_.
    build(Column {
        Widget([](QWidget* p) { return heading(p, QStringLiteral("Orvanda"), QStringLiteral("Kies het dossier")); }),
        Widget([this, dossiers](QWidget* p) {
            auto* row = new QWidget(p);
            auto* g = new QGridLayout(row);
            g->setContentsMargins(0, 0, 0, 0);
            auto* label = new QLabel(QStringLiteral("Dossier"), row);
            list_ = new QComboBox(row);
            list_->addItems(dossiers);
            list_->setMinimumWidth(260);
            label->setBuddy(list_);
            repair_ = new QPushButton(row);
            repair_->setIcon(ui::icon(QStringLiteral("lines")));
            repair_->setToolTip(QStringLiteral("Database controleren en herstellen"));
            // Stays off until F9 is pressed; see handleKey().
            repair_->setEnabled(false);
            repair_->setFocusPolicy(Qt::NoFocus);
            // onRepair may be left unset; a click then does nothing. The dossier is read at the
            // click, so it is the one selected at that moment.
            connect(repair_, &QPushButton::clicked, this, [this] {
                if (onRepair)
                    onRepair(list_->currentText());
            });
            g->addWidget(label, 0, 0);
            g->addWidget(list_, 0, 1);
            g->addWidget(repair_, 0, 2);
            g->setColumnStretch(1, 1);
            // The list has the focus while a dossier is being chosen, so its keys are caught here
            // to make F9 work and to keep the idle timer from running out.
            list_->installEventFilter(this);
            return row;
        }),
        okCancel(true),
    });
    // The template dossier is only opened when it is the only one.
    if (list_->count() > 1 && text::upper(list_->itemText(0)) == QLatin1String("BASE.DOS"))
        list_->setCurrentIndex(1);
    idle_.onTick = [this] { timedOut(); };
    idle_.setInterval(idleMs);
    // Must follow the preselection above. With BASE.DOS and KLANT.DOS in the list, the starting
    // result is KLANT.DOS; with BASE.DOS alone it is BASE.DOS.
    result = Value(list_->currentText());
}

void DossierScreen::accept()
{
    // The warning does not block the choice: the template dossier still becomes the result after
    // the message.
    const QString chosen = list_->currentText();
    if (text::lower(chosen) == QLatin1String("base.dos"))
        session::Dsp_Message(
            QStringLiteral("Opgelet ! U werkt nu in de basisdossier. Deze dossier wordt enkel gebruikt "
                           "voor creatievan nieuwe dossiers, en mag niet gebruikt worden om in te werken."),
            2);
    result = Value(chosen);
    idle_.disable();
    requestClose();
}

void DossierScreen::cancel()
{
    // Gives the same result as accept() but skips the warning, so a caller cannot tell the two
    // buttons apart by the result.
    result = Value(list_->currentText());
    idle_.disable();
    requestClose();
}

void DossierScreen::timedOut()
{
    idle_.disable();
    // This text travels in the same result as a dossier name, so the caller has to compare with it
    // before opening anything.
    result = Value(QStringLiteral("Exit"));
    requestClose();
}

bool DossierScreen::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Nothing sets unlocked_ back, so one F9 holds for as long as the dialog lives. Returning true
    // ends the handling of the key here.
    if (key == Qt::Key_F9) {
        unlocked_ = true;
        repair_->setEnabled(true);
        idle_.disable();
        return true;
    }
    // Without this test the next key after F9 would start the idle timer again and the screen
    // could close during a repair.
    if (!unlocked_)
        idle_.setInterval(idleMs);
    return ui::Dialog::handleKey(key, mods);
}

bool DossierScreen::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A key that handleKey() has used is kept from the list; other keys go on to it through
        // the base class.
        if (handleKey(k->key(), k->modifiers()))
            return true;
    }
    return ui::Dialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- login

LoginForm::LoginForm(Login& login, const QString& proposed) : ui::Dialog(QStringLiteral("login")), login_(login)
{
    setCaption(QStringLiteral("Login"));
    // True means that nobody logged in, and it stands until accept() reports a login.
    result = Value(true);
    build(Column {
        Widget([](QWidget* p) { return heading(p, QStringLiteral("Orvanda"), QStringLiteral("Aanmelden")); }),
        Widget([this](QWidget* p) {
            auto* w = new QWidget(p);
            auto* f = new QFormLayout(w);
            f->setContentsMargins(0, 0, 0, 0);
            users_ = new QComboBox(w);
            users_->addItems(login_.userNames());
            // A combo box selects its first entry when it is filled; clearing that keeps the first
            // user from being offered by accident.
            users_->setCurrentIndex(-1);
            users_->setMinimumWidth(240);
            password_ = passwordField(w);
            f->addRow(QStringLiteral("Login Naam "), users_);
            f->addRow(QStringLiteral("Paswoord"), password_);
            users_->installEventFilter(this);
            password_->installEventFilter(this);
            return w;
        }),
        Widget([this](QWidget* p) {
            auto* w = new QWidget(p);
            auto* l = new QVBoxLayout(w);
            l->setContentsMargins(0, 4, 0, 4);
            auto* buttons = new QWidget(w);
            auto* bl = new QHBoxLayout(buttons);
            bl->setContentsMargins(0, 0, 0, 0);
            auto* change = new QPushButton(QStringLiteral("&Aanpassen"), buttons);
            change->setToolTip(QStringLiteral("Paswoord wijzigen"));
            auto* printers = new QPushButton(buttons);
            printers->setIcon(ui::icon(QStringLiteral("print")));
            printers->setToolTip(QStringLiteral("Printers"));
            toggle_ = new QPushButton(QStringLiteral("<<"), buttons);
            toggle_->setToolTip(QStringLiteral("Opstartwijze"));
            // Without focus these buttons are left out of the Tab order, and a click on them
            // leaves the cursor in the password field.
            for (QPushButton* b : {change, printers, toggle_})
                b->setFocusPolicy(Qt::NoFocus);
            bl->addWidget(change);
            bl->addWidget(printers);
            bl->addStretch();
            bl->addWidget(toggle_);
            printers->setObjectName(QStringLiteral("printers"));
            connect(change, &QPushButton::clicked, this, [this] { changePassword(); });
            connect(printers, &QPushButton::clicked, this, [] { routines::choosePrinters(); });
            connect(toggle_, &QPushButton::clicked, this, [this] { toggleModes(); });
            modes_ = new QWidget(w);
            auto* ml = new QVBoxLayout(modes_);
            ml->setContentsMargins(0, 4, 0, 0);
            const char* captions[]
                = {"Standaard inloggen", "Inloggen met herstelling bestanden", "Inloggen en laatste update inlezen",
                   "Inloggen en database optimaliseren", "Exclusief inloggen"};
            for (int i = 0; i < 5; ++i) {
                auto* r = new QRadioButton(QString::fromUtf8(captions[i]), modes_);
                r->setFocusPolicy(Qt::NoFocus);
                // toggled also fires for the button that is switched off, so only the one switched
                // on writes its number. Button index i stands for logType i + 1.
                connect(r, &QRadioButton::toggled, this, [i](bool on) {
                    if (on)
                        session::app().logType = i + 1;
                });
                types_.push_back(r);
                ml->addWidget(r);
            }
            // Checking a button runs the handler above, so a logType of 0 becomes 1 here. With 3,
            // this line changes nothing and the next step checks index 2, which writes 3 again. A
            // value above 5 checks no button and stays as it is.
            types_.front()->setChecked(session::app().logType <= 1);
            if (session::app().logType > 1 && session::app().logType <= 5)
                types_.at(static_cast<size_t>(session::app().logType - 1))->setChecked(true);
            modes_->hide();
            l->addWidget(buttons);
            l->addWidget(modes_);
            return w;
        }),
        okCancel(true),
    });
    // The proposed user, or the only one there is, stands ready: the password is what is typed next.
    const QStringList names = login_.userNames();
    // An existing proposed name goes first. Otherwise a list of one user gives that user, and a
    // longer or empty list gives nobody, so the focus goes to the user list.
    const QString ready = login_.exists(proposed) ? proposed : (names.size() == 1 ? names.front() : QString());
    if (!ready.isEmpty()) {
        choose(ready);
        password_->setFocus();
    } else {
        users_->setFocus();
    }
    // Running out of time counts as cancelling: the dialog closes with nobody logged in.
    idle_.onTick = [this] { cancel(); };
    idle_.setInterval(idleMs);
}

void LoginForm::choose(const QString& user)
{
    // findText() gives -1 for a name that is not in the list, and that index leaves no user
    // selected.
    users_->setCurrentIndex(users_->findText(text::upper(user.trimmed())));
}

void LoginForm::typePassword(const QString& text)
{
    // setText() bypasses the capitals handler of passwordField(), so the text is converted here.
    password_->setText(text::upper(text).left(20));
}

void LoginForm::chooseLogType(int type)
{
    // Other numbers are ignored. Checking the button also stores the number in the application's
    // logType through its toggled handler.
    if (type >= 1 && type <= 5)
        types_.at(static_cast<size_t>(type - 1))->setChecked(true);
}

void LoginForm::toggleModes()
{
    // isHidden() tells whether the panel itself was hidden, even before the dialog is on screen;
    // isVisible() would be false for as long as the dialog is not shown.
    const bool show = modes_->isHidden();
    modes_->setVisible(show);
    toggle_->setText(show ? QStringLiteral(">>") : QStringLiteral("<<"));
    adjustSize();
}

void LoginForm::changePassword()
{
    const QString name = users_->currentText();
    // Also covers the case where no user is selected, since an empty name does not exist.
    if (!login_.exists(name))
        return;
    ChangePasswordForm chpw(login_.storedPassword(name));
    const QString fresh = chpw.exec().text();
    // An empty text is a real answer here and removes the password, so the test is against the
    // marker and not for emptiness.
    if (fresh != QLatin1String(noNewPassword))
        login_.storePassword(name, fresh);
}

void LoginForm::accept()
{
    switch (login_.confirm(users_->currentText(), password_->text())) {
    case Login::Outcome::LoggedIn:
        result = Value(false);
        idle_.disable();
        requestClose();
        break;
    case Login::Outcome::Refused:
        result = Value(true);
        idle_.disable();
        requestClose();
        break;
    case Login::Outcome::Stay:
        // The dialog, its result and its idle timer stay as they are; the old text is selected so
        // that typing replaces it.
        password_->setFocus();
        password_->selectAll();
        break;
    }
}

void LoginForm::cancel()
{
    result = Value(true);
    idle_.disable();
    requestClose();
}

bool LoginForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    idle_.setInterval(idleMs);
    return ui::Dialog::handleKey(key, mods);
}

bool LoginForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (handleKey(k->key(), k->modifiers()))
            return true;
    }
    return ui::Dialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- password change

ChangePasswordForm::ChangePasswordForm(QString stored) : ui::Dialog(QStringLiteral("chpw")), stored_(std::move(stored))
{
    setCaption(QStringLiteral("Verander paswoord"));
    // The marker stands from the start, so the caller stores nothing unless accept() puts another
    // text here.
    result = Value(QString::fromLatin1(noNewPassword));
    build(Column {
        Widget([this](QWidget* p) {
            auto* w = new QWidget(p);
            auto* f = new QFormLayout(w);
            f->setContentsMargins(0, 0, 0, 0);
            // The order of the labels fixes the indexes that fill() and accept() use: 0 old, 1
            // new, 2 confirmation.
            for (const char* label : {"Oud paswoord", "Nieuw paswoord", "Bevestig paswoord"}) {
                auto* e = passwordField(w);
                e->setMinimumWidth(200);
                fields_.push_back(e);
                f->addRow(QString::fromUtf8(label), e);
            }
            return w;
        }),
        okCancel(true),
    });
}

void ChangePasswordForm::fill(const QString& old, const QString& fresh, const QString& confirm)
{
    fields_[0]->setText(text::upper(old));
    fields_[1]->setText(text::upper(fresh));
    fields_[2]->setText(text::upper(confirm));
}

void ChangePasswordForm::accept()
{
    const QString old = fields_[0]->text(), fresh = fields_[1]->text(), confirm = fields_[2]->text();
    // judgeChange() shows its message next, so the dialog is taken off the screen first. It closes
    // whatever the verdict, and a new attempt needs a new dialog.
    hide();
    result = Value(Login::judgeChange(stored_, old, fresh, confirm));
    requestClose();
}

void ChangePasswordForm::cancel()
{
    result = Value(QString::fromLatin1(noNewPassword));
    requestClose();
}

} // namespace orv::shell
