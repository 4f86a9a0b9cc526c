// Another program on the same dossier, for the message centre's tests between processes: its centre polls
// quickly and tells what it shows.
//   orv_message_peer <connection text> <user>
// Prints "ready" once its centre runs, "message <from>: <subject>" for each message that reaches its Recent
// page, "notice <text>" when its Melding page changes and "ended" when a close order ended the session.
#include "messaging/centre.h"
#include "platform/ui/messages.h"
#include "schema/all.h"
#include "session/app.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

using namespace orv;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "gebruik: %s <database> <gebruiker>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto say = [](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    };
    auto db = data::Database::open(QString::fromLocal8Bit(argv[1]), schema::allTables());
    session::app().setDatabase(db);
    session::app().userName = QString::fromLocal8Bit(argv[2]);
    ui::setMessageHandler([&](const ui::Message& m) {
        say(QStringLiteral("box ") + m.text);
        return int(ui::AnswerOk);
    });
    session::app().endSession = [&] {
        say(QStringLiteral("ended"));
        QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });
        return true;
    };
    auto* centre = new messaging::MessageCentre;
    if (!centre->start())
        return 1;
    centre->checkMessage->setInterval(100);
    centre->messageclose->setInterval(5);
    centre->messagetimer->setInterval(300);
    centre->checkMessage->start();
    size_t shown = 0;
    QString notice;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (; shown < centre->recent().size(); ++shown)
            say(QStringLiteral("message ") + centre->recent()[shown].from + QStringLiteral(": ")
                + centre->recent()[shown].subject);
        if (centre->noticeText() != notice && !centre->noticeText().contains(QLatin1String("sec)"))) {
            notice = centre->noticeText();
            say(QStringLiteral("notice ") + notice);
        }
    });
    watch.start(20);
    say(QStringLiteral("ready"));
    const int rc = QApplication::exec();
    session::app().setDatabase(nullptr);
    return rc;
}
