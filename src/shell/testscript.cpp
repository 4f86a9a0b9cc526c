/*
 * Replays a script of user actions against the running program and logs what happens. The script
 * is read once into a queue of word lists; the message handler, the modal handler and the
 * main-window callback then take orders from its front, each accepting its own kinds of order and
 * falling back to a default when another kind is waiting. All of them work on one shared Impl, so
 * the order of the lines must match the order in which the program asks.
 */
#include "shell/testscript.h"

#include "platform/ui/form.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messages.h"
#include "shell/application.h"
#include "shell/forms.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <deque>

namespace orv::shell {

// The state shared by the installed callbacks and by the timers of the step runner.
struct TestScript::Impl {
    // No list in here is empty: blank lines are dropped on reading, and next() relies on that when
    // it looks at the first word.
    std::deque<QStringList> lines;
    QString logFile;
    ui::ModalHandler previous;
    QStringList chpw;
    int pace = 0;
    QString paceAt;

    // The file is opened and closed again for each line, so the log holds what was written so far
    // even when the process is stopped halfway through a run.
    void log(const QString& text) const
    {
        QFile f(logFile);
        if (!logFile.isEmpty() && f.open(QIODevice::Append))
            f.write((text + QLatin1Char('\n')).toUtf8());
    }
    // The next order of one of the kinds, skipping none: the script is followed in order.
    std::optional<QStringList> next(const QStringList& kinds)
    {
        // An order of another kind stays at the front and the caller uses its default. A misplaced
        // line therefore holds back the lines behind it until a caller asks for its kind.
        if (lines.empty() || !kinds.contains(lines.front().front()))
            return std::nullopt;
        QStringList l = lines.front();
        lines.pop_front();
        return l;
    }
    // Gives the scripted answer if one is next, else a default by message type. With "answer yes"
    // in front a YesNo message gets AnswerYes; with "main exit" in front it gets AnswerNo and that
    // line stays queued.
    int answer(const ui::Message& m)
    {
        log(QStringLiteral("message: ") + m.text);
        if (auto a = next({QStringLiteral("answer")})) {
            const QString w = a->value(1).toLower();
            if (w == QLatin1String("yes"))
                return ui::AnswerYes;
            if (w == QLatin1String("no"))
                return ui::AnswerNo;
            if (w == QLatin1String("cancel"))
                return ui::AnswerCancel;
            // Any other word, or none after "answer", counts as OK.
            return ui::AnswerOk;
        }
        switch (m.type) {
        case ui::MessageType::YesNo:
            return ui::AnswerNo;
        case ui::MessageType::YesNoCancel:
            return ui::AnswerCancel;
        case ui::MessageType::AbortRetryIgnore:
            return ui::AnswerAbort;
        case ui::MessageType::YesNoYesDefault:
            return ui::AnswerYes;
        default:
            return ui::AnswerOk;
        }
    }
    // Plays the user for one modal form. The specific form types are tried first; a form that
    // matches none of them is just asked to close, so an unexpected dialog takes no order from the
    // queue.
    void drive(ui::FormWindow& form)
    {
        log(QStringLiteral("form: ") + form.name());
        if (auto* d = dynamic_cast<DossierScreen*>(&form)) {
            const auto l
                = next({QStringLiteral("dossier"), QStringLiteral("dossier-cancel"), QStringLiteral("dossier-exit")});
            // Without a dossier order in front the screen ends as if its idle time had run out, so
            // a script that has run dry does not leave the program waiting here.
            if (!l || l->front() == QLatin1String("dossier-exit")) {
                d->timedOut();
            } else if (l->front() == QLatin1String("dossier-cancel")) {
                d->cancel();
            } else {
                // A name that is not in the list gives index -1, which clears the selection;
                // accept() then runs with nothing chosen.
                d->list()->setCurrentIndex(d->list()->findText(l->value(1)));
                d->accept();
            }
            return;
        }
        if (auto* f = dynamic_cast<LoginForm*>(&form)) {
            // One form may use several orders, for example "logtype 4", then a login that leaves
            // the form open, then a second login. When no login order is in front the form is
            // cancelled, which is what ends the loop for a script that has run out.
            while (!f->closed()) {
                const auto l = next({QStringLiteral("login"), QStringLiteral("login-cancel"), QStringLiteral("logtype"),
                                     QStringLiteral("chpw")});
                if (!l || l->front() == QLatin1String("login-cancel")) {
                    f->cancel();
                } else if (l->front() == QLatin1String("logtype")) {
                    f->chooseLogType(l->value(1).toInt());
                } else if (l->front() == QLatin1String("chpw")) {
                    // Kept before the call because the change-password form is filled from this
                    // field when it comes through drive() itself. "chpw A B C" stores A, B and C.
                    chpw = l->mid(1);
                    f->changePassword();
                } else {
                    f->choose(l->value(1));
                    f->typePassword(l->value(2));
                    f->accept();
                }
            }
            return;
        }
        if (auto* c = dynamic_cast<ChangePasswordForm*>(&form)) {
            // value() gives an empty text for a word the script left out, so a short order still
            // fills all three fields.
            c->fill(chpw.value(0), chpw.value(1), chpw.value(2));
            c->accept();
            return;
        }
        form.requestClose();
    }
    // "main steps" runs the lines that follow, one per turn of the event loop:
    //   open FORM [ARG]          opens a form by name
    //   key KEY                  a key (as Qt names it: "F6", "Alt+F4") on the widget that has the focus
    //   type TEXT                text typed into the widget that has the focus
    //   exit menu|toolbar|close  leaves by the menu entry Exit, the toolbar's button or the window's close box
    //   state                    logs "state: NAME STATUS" for each open form and "screens: N"
    //   wait FILE                waits until FILE exists
    void steps(Application& a)
    {
        // Carries out one order and schedules itself for the next. The first line of another kind,
        // or the end of the queue, ends the chain without closing the program.
        const auto l = next({QStringLiteral("open"), QStringLiteral("key"), QStringLiteral("type"),
                             QStringLiteral("exit"), QStringLiteral("state"), QStringLiteral("wait")});
        if (!l)
            return;
        const QString what = l->front();
        QWidget* main = a.mainWindow();
        if (what == QLatin1String("wait") && !QFileInfo::exists(l->value(1))) {
            // The order goes back to the front and is looked at again after 100 ms, with the event
            // loop running in between. It is logged once, when the file exists.
            lines.push_front(*l);
            QTimer::singleShot(100, main, [this, &a] { steps(a); });
            return;
        }
        log(l->join(QLatin1Char(' ')));
        if (what == QLatin1String("open")) {
            std::vector<Value> args;
            // One argument at most is passed, as text: "open FORM 12 x" hands over "12".
            if (l->size() > 2)
                args.emplace_back(l->value(2));
            if (!ui::FormRegistry::instance().open(l->value(1), args))
                log(QStringLiteral("refused: ") + l->value(1));
        } else if (what == QLatin1String("key") || what == QLatin1String("type")) {
            // The target is looked up once per order, so all characters of one "type" order go to
            // the same widget even if the focus moves meanwhile.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main;
            // sendEvent delivers directly, so each press and release has been handled before the
            // next character is sent.
            const auto press = [target](Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
                QKeyEvent down(QEvent::KeyPress, key, mods, text);
                QApplication::sendEvent(target, &down);
                QKeyEvent up(QEvent::KeyRelease, key, mods, text);
                QApplication::sendEvent(target, &up);
            };
            if (what == QLatin1String("type")) {
                // The words were split at spaces and are joined again with one, so several spaces
                // in a row arrive as one. The key code comes from the capital letter and the text
                // keeps the case: "a" is sent as Key_A with the text "a".
                for (const QChar c : l->mid(1).join(QLatin1Char(' ')))
                    press(static_cast<Qt::Key>(c.toUpper().unicode()), Qt::NoModifier, QString(c));
            } else {
                // The first combination of the sequence is used: "Alt+F4" becomes Key_F4 with the
                // Alt modifier.
                const QKeyCombination k = QKeySequence(l->value(1))[0];
                press(k.key(), k.keyboardModifiers(), {});
            }
        } else if (what == QLatin1String("state")) {
            for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
                log(QStringLiteral("state: %1 %2").arg(f->name()).arg(ui::toNumber(f->state())));
        } else if (what == QLatin1String("exit")) {
            const QString way = l->value(1);
            if (way == QLatin1String("menu")) {
                for (QAction* m : main->findChildren<QAction*>())
                    if (m->text().startsWith(QLatin1String("Exit")) && m->isEnabled()) {
                        m->trigger();
                        // Stops at the first match, since triggering it may already have taken the
                        // window and its actions down.
                        break;
                    }
            } else if (way == QLatin1String("toolbar")) {
                if (auto* b = main->findChild<QAction*>(QStringLiteral("afsluiten")))
                    b->trigger();
            } else
                main->close();
        }
        // Once an order has shut the application down, no further step is scheduled. The zero
        // delay returns to the event loop first, so events posted by this order get their turn
        // before the next one.
        if (main && !a.released())
            QTimer::singleShot(0, main, [this, &a] { steps(a); });
    }
};

std::unique_ptr<TestScript> TestScript::fromEnvironment()
{
    if (qEnvironmentVariable("ORVANDA_TEST_MODE") != QLatin1String("1"))
        return nullptr;
    QFile f(qEnvironmentVariable("ORVANDA_TEST_SCRIPT"));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto s = std::unique_ptr<TestScript>(new TestScript);
    s->d = std::make_unique<Impl>();
    s->d->logFile = qEnvironmentVariable("ORVANDA_TEST_LOG");
    // Trimming also removes a carriage return, so files with Windows line ends read the same.
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QStringList words = raw.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Pace lines are settings and are kept out of the queue, which is why they may stand
        // anywhere; the last one counts. One without a value is dropped below, as no handler would
        // ever take it from the front.
        if (words.size() >= 2 && words.front() == QLatin1String("pace")) {
            s->d->pace = words.at(1).toInt();
            s->d->paceAt = words.value(2);
        } else if (!words.isEmpty() && !words.front().startsWith(QLatin1Char('#'))
                   && words.front() != QLatin1String("pace"))
            s->d->lines.push_back(words);
    }
    return s;
}

TestScript::~TestScript() = default;

void TestScript::install(Application& app)
{
    // The callbacks hold this plain pointer and do not own the Impl, so the TestScript must live
    // as long as they can still be called.
    Impl* d = this->d.get();
    ui::setMessageHandler([d](const ui::Message& m) { return d->answer(m); });
    ui::setModalHandler([d](ui::FormWindow& f) { d->drive(f); });
    app.onNotice = [d](const QString& text) {
        // Without a positive pace, notices are neither logged nor held.
        if (d->pace <= 0)
            return;
        d->log(QStringLiteral("notice: ") + text);
        // Blocks the calling thread, so the work that gave the notice stands still: "pace 500"
        // holds it for half a second at each notice.
        if (d->paceAt.isEmpty() || d->paceAt == text)
            QThread::msleep(static_cast<unsigned long>(d->pace));
    };
    app.onMainShown = [d](Application& a) {
        d->log(QStringLiteral("main: ") + a.mainWindow()->windowTitle());
        const auto l = d->next({QStringLiteral("main")});
        // A script without a main order leaves as soon as the main window is shown, as does any
        // word not handled below.
        const QString what = l ? l->value(1) : QStringLiteral("exit");
        if (what == QLatin1String("stay"))
            return;
        if (what == QLatin1String("wait")) {
            const QString file = l->value(2);
            // Owned by the main window, so the polling ends when the window is deleted.
            auto* timer = new QTimer(a.mainWindow());
            QObject::connect(timer, &QTimer::timeout, [&a, file, d] {
                if (QFileInfo::exists(file)) {
                    d->log(QStringLiteral("exit"));
                    a.destroy();
                }
            });
            timer->start(100);
            return;
        }
        if (what == QLatin1String("steps")) {
            d->steps(a);
            return;
        }
        d->log(QStringLiteral("exit"));
        a.destroy();
    };
}

} // namespace orv::shell
