// A second workstation in a process of its own: the customer form on one record, driven by key presses read
// from stdin, for the tests of two workstations editing the same record.
//   orv_form_editor <connection text> <customer code> <1: record object | 0: table row>
// Prints "ready" once the form shows the record. Then, per line read: "key F6|F7|PgDn|Esc", "type <text>" or
// "quit". Every message the form shows is printed as "message <text>" (and answered No); every line read ends
// with "status <form status> <name shown>".
#include "framework/shared_form.h"
#include "platform/ui/messages.h"
#include "session/app.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

using namespace orv;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QWidget* target(QWidget& form)
{
    QWidget* w = QApplication::focusWidget();
    return w && form.isAncestorOf(w) ? w : &form;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "gebruik: %s <database> <klantcode> <1|0>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        auto db = data::Database::open(QString::fromLocal8Bit(argv[1]), test::testDictionary());
        session::app().setDatabase(db);
        ui::setMessageHandler([](const ui::Message& m) {
            std::printf("message %s\n", m.text.toUtf8().constData());
            std::fflush(stdout);
            return int(ui::AnswerNo);
        });
        test::SharedKlantForm form(std::strcmp(argv[3], "1") == 0);
        form.parameters = {Value(QString::fromLocal8Bit(argv[2]))};
        if (!form.start())
            return 1;
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        settle();
        std::puts("ready");
        std::fflush(stdout);
        const std::map<std::string, Qt::Key> keys
            = {{"F6", Qt::Key_F6}, {"F7", Qt::Key_F7}, {"PgDn", Qt::Key_PageDown}, {"Esc", Qt::Key_Escape}};
        std::string line;
        while (std::getline(std::cin, line) && line != "quit") {
            if (line.rfind("key ", 0) == 0 && keys.count(line.substr(4))) {
                QTest::keyClick(target(form), keys.at(line.substr(4)));
            } else if (line.rfind("type ", 0) == 0) {
                QWidget* t = target(form);
                if (auto* le = qobject_cast<QLineEdit*>(t))
                    le->selectAll();
                QTest::keyClicks(t, QString::fromStdString(line.substr(5)));
            }
            settle();
            std::printf("status %d %s\n", ui::toNumber(form.state()),
                        form.record().value(test::klant().naam.index).text().trimmed().toUtf8().constData());
            std::fflush(stdout);
        }
        session::app().closeDatabase();
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
