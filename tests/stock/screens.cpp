/*
 * Runs the application's forms inside a test. SetUp points the session, the number hooks, the
 * message hook and printing at a temporary folder and a printer the test can read back. A test
 * then opens a form by its registered name and works it with fill, enter and press, which send
 * keys and clicks. TearDown deletes the forms still open, checks the expected messages and puts
 * the printing state back before the database closes.
 */
#include "screens.h"

#include "framework/keyinput.h"
#include "platform/ui/controls.h"
#include "routines/numbering.h"
#include "session/app.h"
#include "session/messages.h"
#include "stock/module.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>

namespace orv::test {

void ScreenTest::SetUp()
{
    CounterDatabase::SetUp();
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("tmp"));
    auto& app = session::app();
    app.dossierFolder = dir.path();
    app.programFolder = dir.path();
    app.language = QStringLiteral("N");
    app.maker = true;
    framework::KeyInput::drawNumber = routines::drawKey;
    framework::KeyInput::giveBackNumber = routines::giveBackKey;
    framework::KeyInput::registerNumber = routines::registerTypedKey;
    // The routines' messages reach the clerk's screen, where the driver answers them.
    session::setMessageHook([](const session::MessageRequest& r) {
        return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
    });
    // Copied before the lines below change it, so that TearDown can put the configuration back as
    // it was.
    saved_ = printing::config();
    auto& c = printing::config();
    c.tempDir = dir.filePath(QStringLiteral("tmp"));
    c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
    c.values = {{"firm_name", Value("Buurtwinkel De Hoek")}, {"firm_vat", Value("BE 0456.789.133")}};
    c.openFile = [](const QString&) { return true; };
    auto owned = std::make_unique<OfficePrinter>(dir.path(), QStringLiteral("Toonbank"));
    // The plain pointer is taken before ownership moves to the printing module; printed() reads
    // the jobs through it until TearDown swaps the previous printers back in.
    printer_ = owned.get();
    previous_ = printing::setPrinters(std::move(owned));
    stock::registerForms();
}

void ScreenTest::TearDown()
{
    // The forms go first, while the database, the hooks and the printer they may use are still in
    // place.
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
        delete f;
    Driver::settle();
    drive.verifyMessages();
    printing::setPrinters(std::move(previous_));
    printing::config() = saved_;
    framework::KeyInput::drawNumber = {};
    framework::KeyInput::giveBackNumber = {};
    framework::KeyInput::registerNumber = {};
    session::app().maker = false;
    session::app().closeDatabase();
    CounterDatabase::TearDown();
}

ui::FormWindow& ScreenTest::open(const char* name, std::vector<Value> args)
{
    ui::FormWindow* f = ui::FormRegistry::instance().open(QString::fromLatin1(name), std::move(args));
    EXPECT_NE(f, nullptr) << name;
    f->resize(1100, 650);
    Driver::activate(*f);
    return *f;
}

ui::FormWindow* ScreenTest::find(const char* name) const
{
    return ui::FormRegistry::instance().find(QString::fromLatin1(name));
}

void ScreenTest::fill(ui::FormWindow& f, const char* control, const QString& text)
{
    ui::Control* c = f.control(QString::fromLatin1(control));
    ASSERT_TRUE(c) << control;
    if (dynamic_cast<ui::ComboBox*>(c)) {
        if (!c->focusWidget()->hasFocus())
            f.focusControl(c);
        // A list joins keys typed in quick succession into one search. Waiting just past Qt's
        // input interval makes the text start a new search.
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
    } else {
        drive.click(f, QString::fromLatin1(control));
        drive.key(f, Qt::Key_A, Qt::ControlModifier);
    }
    drive.type(f, text);
    drive.key(f, Qt::Key_Tab);
}

void ScreenTest::enter(ui::FormWindow& f, const char* control, const QString& text, int leave)
{
    // Unlike fill, this does not move the focus to the box, so a wrong tab order fails here before
    // anything is typed.
    ASSERT_EQ(drive.focused(f), QString::fromLatin1(control));
    if (dynamic_cast<ui::ComboBox*>(f.control(QString::fromLatin1(control))))
        QTest::qWait(QApplication::keyboardInputInterval() + 20); // a fresh search of the list
    else
        drive.key(f, Qt::Key_A, Qt::ControlModifier);
    drive.type(f, text);
    drive.key(f, leave);
}

void ScreenTest::press(QWidget& w, const QString& caption)
{
    // The mnemonic sign and the case are ignored, so "&Ok" answers to "OK". The first visible
    // match is clicked and ends the search.
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text().remove(u'&').compare(caption, Qt::CaseInsensitive) == 0) {
            QTest::mouseClick(b, Qt::LeftButton);
            Driver::settle();
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

QStringList ScreenTest::printed() const
{
    return printer_->jobs;
}

} // namespace orv::test
