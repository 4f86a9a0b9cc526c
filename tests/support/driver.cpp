/*
 * Plays the user for screen tests by sending key, mouse and text events to the widgets of a form.
 * Driver, ModalScript and Paints each hook into the application in their constructor and unhook in
 * their destructor, so their lifetime sets the stretch of a test they act on. The message handler
 * answers from a queue the test fills beforehand, because a message comes up in the middle of the
 * action that causes it. The input methods let queued events run before they return, so a test can
 * check the result straight away.
 */
#include "driver.h"

#include "platform/data/database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace orv::test {

Driver::Driver()
{
    // The handler holds a pointer to this Driver, so the destructor must put the previous one
    // back. Drivers that overlap have to end in reverse order of their creation for the right
    // handler to return.
    previous_ = ui::setMessageHandler([this](const ui::Message& m) {
        shown_ << m.text;
        // Nobody is asked while a write transaction is open: the other workstations would wait for the answer.
        if (data::Database::openTransactions() != 0)
            ADD_FAILURE() << "message shown inside a transaction: " << m.text.toStdString();
        // An unexpected message fails the test but still gets an answer, No to a question and OK
        // to the rest, so that the code that showed it can finish.
        if (expected_.empty()) {
            ADD_FAILURE() << "unexpected message: " << m.text.toStdString();
            return m.type == ui::MessageType::YesNo ? int(ui::AnswerNo) : int(ui::AnswerOk);
        }
        // The entry is used up even when its text does not match, so one wrong message does not
        // shift the answers of those that follow.
        Expected e = expected_.front();
        expected_.pop_front();
        EXPECT_TRUE(m.text.contains(e.text))
            << "message \"" << m.text.toStdString() << "\" where \"" << e.text.toStdString() << "\" was expected";
        return e.answer;
    });
}

Driver::~Driver()
{
    ui::setMessageHandler(std::move(previous_));
}

void Driver::expectMessage(const QString& text, int answer)
{
    expected_.push_back({text, answer});
}

// The destructor does not make this check; a test calls it at the point where all its messages
// must have come.
void Driver::verifyMessages()
{
    for (const auto& e : expected_)
        ADD_FAILURE() << "message not shown: " << e.text.toStdString();
    expected_.clear();
}

int Driver::dropExpected()
{
    const int left = static_cast<int>(expected_.size());
    expected_.clear();
    return left;
}

void Driver::activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    settle();
}

void Driver::settle()
{
    // Handling one event can post another, such as a focus change that is deferred, hence more
    // than one round.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void Driver::key(ui::FormWindow& form, int k, Qt::KeyboardModifiers mods)
{
    settle();
    QWidget* target = QApplication::focusWidget();
    // The focus may be in another window or nowhere; the form then gets the key itself, so that
    // its shortcuts still work.
    if (!target || !form.isAncestorOf(target))
        target = &form;
    QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    settle();
}

void Driver::type(ui::FormWindow& form, const QString& t)
{
    settle();
    QWidget* target = QApplication::focusWidget();
    if (!target || !form.isAncestorOf(target)) {
        ADD_FAILURE() << "no control has the focus to type \"" << t.toStdString() << "\"";
        return;
    }
    // Typed text replaces what a line edit holds. In other widgets it goes in at the cursor.
    if (auto* le = qobject_cast<QLineEdit*>(target))
        le->selectAll();
    for (QChar ch : t) {
        // Characters outside ASCII (é, ë, €) go in as text, the way a keyboard layout delivers them.
        if (ch.unicode() < 128) {
            QTest::keyClick(target, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }
    settle();
}

void Driver::click(ui::FormWindow& form, const QString& control)
{
    ui::Control* c = form.control(control);
    if (!c) {
        ADD_FAILURE() << "no control " << control.toStdString();
        return;
    }
    QTest::mouseClick(c->focusWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // A click moves the focus only if the widget's focus policy accepts it, so the focus is also
    // set directly.
    c->focusWidget()->setFocus(Qt::MouseFocusReason);
    settle();
}

QString Driver::text(ui::FormWindow& form, const QString& control) const
{
    ui::Control* c = form.control(control);
    if (!c)
        return QStringLiteral("<no control %1>").arg(control);
    QWidget* w = c->widget();
    // A composite control (a key box with its buttons) shows its value in its editor.
    if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QCheckBox*>(w)
        && !qobject_cast<QComboBox*>(w) && c->focusWidget())
        w = c->focusWidget();
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->toPlainText();
    if (auto* cb = qobject_cast<QCheckBox*>(w))
        return cb->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    if (auto* co = qobject_cast<QComboBox*>(w))
        return co->currentText();
    return {};
}

QString Driver::focused(ui::FormWindow& form) const
{
    QWidget* w = QApplication::focusWidget();
    for (const auto& c : form.controls())
        if (c->focusWidget() == w)
            return c->name();
    return {};
}

ModalScript::ModalScript(std::function<void(ui::FormWindow&)> steps)
{
    // Runs in place of the user while a modal form is open: the form is made active first, since
    // key and type look for the focus inside it.
    previous_ = ui::setModalHandler([this, steps = std::move(steps)](ui::FormWindow& f) {
        seen << f.name();
        Driver::activate(f);
        steps(f);
        Driver::settle();
    });
}

ModalScript::~ModalScript()
{
    ui::setModalHandler(std::move(previous_));
}

Paints::Paints(QWidget& window) : window_(window)
{
    // A filter on the application sees the events of every widget, including children created
    // later; eventFilter then keeps those of the one window. It returns false so that painting
    // goes on as usual.
    qApp->installEventFilter(this);
}

Paints::~Paints()
{
    qApp->removeEventFilter(this);
}

bool Paints::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Paint)
        if (auto* w = qobject_cast<QWidget*>(o); w && (w == &window_ || window_.isAncestorOf(w)))
            ++count;
    return false;
}

} // namespace orv::test
