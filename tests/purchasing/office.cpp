/*
 * Puts a purchasing clerk's desk together for each test and works it with real key presses and
 * mouse clicks. SetUp points process-wide state (application, clock, number hooks, print
 * configuration, printers, mail settings) at a temporary folder, a PDF printer and a loopback mail
 * server, and TearDown puts back or clears much of it so the next test can build its own. Between
 * the two, a test opens a form, drives it through the helpers, which find a control and hand the
 * input to the driver, and then reads back the mails and attachments the server stored.
 */
#include "office.h"

#include "controls/module.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "printing/email.h"
#include "purchasing/module.h"
#include "routines/numbering.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

namespace orv::test {

using session::sv;

void PurchasingOffice::SetUp()
{
    SalesDatabase::SetUp();
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("tmp"));
    auto& app = session::app();
    app.setDatabase(db);
    app.user = QStringLiteral("JD");
    app.workstation = QStringLiteral("WS1");
    app.dossierFolder = dir.path();
    app.programFolder = dir.path();
    app.tempFolder = dir.path() + u'/';
    // Dates filled in by the program follow from this fixed day: the purge that proposes today
    // less 60 days shows 3 January 2026.
    clock::set(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    framework::KeyInput::drawNumber = routines::drawKey;
    framework::KeyInput::giveBackNumber = routines::giveBackKey;
    framework::KeyInput::registerNumber = routines::registerTypedKey;
    // The routines' messages reach the clerk's screen, where the driver answers them.
    session::setMessageHook([](const session::MessageRequest& r) {
        // The type is cast by number, so both enums must number their values alike; the returned
        // answer goes back to the routine that asked.
        return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
    });
    auto& ms = session::msys();
    ms.define();
    ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
    ms.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
    ms.set(session::ms.ms_prtdec, Decimal(2));
    // The copy must be taken before the next lines change the live configuration through a
    // reference.
    saved_ = printing::config();
    auto& c = printing::config();
    c.tempDir = dir.filePath(QStringLiteral("tmp"));
    c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
    c.values = {{"firm_name", Value("Schrijnwerkerij Van Damme")}, {"firm_vat", Value("BE 0456.789.133")}};
    c.openFile = [](const QString&) { return true; };
    auto owned = std::make_unique<OfficePrinter>(dir.path());
    // Taken before the move, which empties the owning pointer; the tests may use it until TearDown
    // swaps the printers back.
    printer = owned.get();
    previousPrinters_ = printing::setPrinters(std::move(owned));
    printing::EmailSender::attachmentPauseMs() = 5;
    auto& v = session::sysvar();
    v.set(sv.email_cdo_server, QStringLiteral("127.0.0.1"));
    v.set(sv.email_cdo_port, server.port());
    v.set(sv.email_cdo_from, QStringLiteral("Aankoop <aankoop@vandamme.be>"));
    v.set(sv.smtp_plaintext_hosts, QStringLiteral("127.0.0.1"));
    controls::registerForms(); // the lookups and the filter dialogs
    purchasing::registerForms();
}

void PurchasingOffice::TearDown()
{
    // Forms still open go first, while the database, printers and number hooks they worked with
    // are in place. A test may also delete its form earlier.
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
        delete f;
    drive.verifyMessages();
    printing::setPrinters(std::move(previousPrinters_));
    printing::config() = saved_;
    auto& v = session::sysvar();
    for (const auto& s : {sv.email_cdo_server, sv.email_cdo_from, sv.smtp_plaintext_hosts})
        v.set(s, QString());
    v.set(sv.email_cdo_port, 0);
    framework::KeyInput::drawNumber = {};
    framework::KeyInput::giveBackNumber = {};
    framework::KeyInput::registerNumber = {};
    clock::reset();
    SalesDatabase::TearDown();
}

ui::FormWindow& PurchasingOffice::open(const QString& name, std::vector<Value> args)
{
    ui::FormWindow* f = ui::FormRegistry::instance().open(name, std::move(args));
    EXPECT_NE(f, nullptr) << name.toStdString();
    Driver::activate(*f);
    return *f;
}

void PurchasingOffice::press(QWidget& w, const QString& caption)
{
    // Takes the first visible match, ignoring case and the mnemonic mark, so "&Acties" answers to
    // "acties".
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text().remove(u'&').compare(caption, Qt::CaseInsensitive) == 0) {
            QTest::mouseClick(b, Qt::LeftButton);
            Driver::settle();
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

void PurchasingOffice::action(ui::FormWindow& f, const QString& caption)
{
    press(f, QStringLiteral("Acties"));
    // The menu has to be open without blocking, since it is looked up only after the press has
    // returned.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "no menu";
    for (QAction* a : menu->actions())
        if (a->text().remove(u'&') == caption) {
            // A click on the entry's own rectangle goes through the menu as the clerk's would, so
            // a disabled entry does not fire.
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
            Driver::settle();
            return;
        }
    // An open popup would catch the input that follows.
    menu->close();
    ADD_FAILURE() << "no entry " << caption.toStdString();
}

void PurchasingOffice::fill(ui::FormWindow& f, const char* control, const QString& text)
{
    ui::Control* c = f.control(QString::fromLatin1(control));
    ASSERT_TRUE(c) << control;
    if (dynamic_cast<ui::ComboBox*>(c)) {
        if (!c->focusWidget()->hasFocus())
            f.focusControl(c);
        // Qt joins keys typed within this interval into one search; waiting just past it makes the
        // text start a new one.
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
    } else {
        drive.click(f, QString::fromLatin1(control));
        // Selects the old content so typing replaces it: 14 over 10 gives 14.
        drive.key(f, Qt::Key_A, Qt::ControlModifier);
    }
    drive.type(f, text);
    // Leaving the box makes the form take the value, so a quantity of 9 has its band price when
    // this returns.
    drive.key(f, Qt::Key_Tab);
}

QString PurchasingOffice::page(ui::FormWindow& f)
{
    auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("pages"));
    return tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString();
}

void PurchasingOffice::toPage(ui::FormWindow& f, const char* name)
{
    // Sends nothing when the page is already in front, and gives up after four steps.
    for (int i = 0; i < 4 && page(f) != QLatin1String(name); ++i)
        drive.key(f, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(page(f), QString::fromLatin1(name));
}

std::vector<QJsonObject> PurchasingOffice::mails() const
{
    std::vector<QJsonObject> out;
    const QDir folder(server.dir());
    // Oldest first holds as long as the server's file names sort in order of arrival.
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.push_back(QJsonDocument::fromJson(f.readAll()).object());
    }
    return out;
}

QString PurchasingOffice::attachmentText(const QJsonObject& mail)
{
    const auto attachments = mail[QStringLiteral("attachments")].toArray();
    if (attachments.isEmpty())
        return {};
    // Only the first attachment is read, and each call overwrites the same file.
    const QString path = dir.filePath(QStringLiteral("received.pdf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(QByteArray::fromBase64(attachments[0].toObject()[QStringLiteral("data")].toString().toLatin1()));
    // Closing flushes the bytes to disk before the PDF is read by its path.
    f.close();
    return pdfText(path);
}

} // namespace orv::test
