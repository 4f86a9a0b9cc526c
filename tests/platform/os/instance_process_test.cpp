/*
 * Checks that one instance per user and dossier can claim first place and be reached by later
 * starts, and that programs are started with their arguments intact. The instance test needs a Qt
 * application and a running event loop: the first instance receives its message on the main thread
 * inside spin, while the second sends from another thread. The process test uses small shell
 * commands whose files and exit codes show what arrived.
 */
#include "platform/os/instance.h"
#include "platform/os/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace orv::os;

namespace {

// QCoreApplication keeps references to argc and argv, so they are static like the object itself.
// The first call creates it and later calls return the same one.
QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "test_os";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Runs the event loop until `done` or two seconds have passed.
void spin(const std::function<bool()>& done)
{
    // A nested loop that polls the condition every 5 ms. A timeout is not reported, so the caller
    // has to check afterwards what it waited for.
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start(5);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(SingleInstance, SecondStartReachesTheFirstAndItsLockDiesWithIt)
{
    // Has to come first: the sockets and the event loop need the application object.
    app();
    // The process id in the path keeps test programs running side by side from claiming the same
    // name.
    const QString dossier
        = QStringLiteral("/srv/orvanda/Dossiers/Demo-") + QString::number(QCoreApplication::applicationPid());
    auto first = std::make_unique<SingleInstance>(QStringLiteral("jan"), dossier);
    QByteArray received;
    first->onMessage([&](const QByteArray& m) { received = m; });
    ASSERT_TRUE(first->claim());
    // Claiming again by the holder succeeds and does not count as a second start.
    EXPECT_TRUE(first->claim());

    // Same user and dossier, written differently.
    SingleInstance second(QStringLiteral("JAN"), dossier.toUpper().replace(QLatin1Char('/'), QLatin1Char('\\')));
    EXPECT_EQ(second.name(), first->name());
    EXPECT_FALSE(second.claim());
    // The first instance gets the message through the event loop of this thread. Calling
    // notifyFirst here directly would block that loop while waiting for its answer.
    std::future<bool> answered = std::async(std::launch::async, [&] { return second.notifyFirst(); });
    spin([&] { return !received.isEmpty(); });
    EXPECT_TRUE(answered.get());
    // "raise" is what notifyFirst sends when no message is given.
    EXPECT_EQ(received, QByteArray("raise"));

    // Another user, or another dossier, runs alongside.
    EXPECT_TRUE(SingleInstance(QStringLiteral("piet"), dossier).claim());
    // The temporary instance lets go of its claim at the end of the statement.
    EXPECT_TRUE(SingleInstance(QStringLiteral("jan"), dossier + QStringLiteral("2")).claim());

    // When the first ends, the next start becomes the first, over the socket it left behind.
    first.reset();
    // Nobody is left to answer, so the call must give up within its short limit instead of
    // hanging.
    EXPECT_FALSE(second.notifyFirst("raise", 200));
    EXPECT_TRUE(second.claim());
    EXPECT_TRUE(second.isFirst());
}

TEST(Process, ArgumentsReachTheProgramUnchanged)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    // Holds quotes, a command substitution, backticks and a star, which a shell would act on if
    // the argument were pasted into a command line.
    const QString tricky = QStringLiteral("a b \"c\" $(rm -rf x); `y` *");
    // After -c and the script, the shell takes the next argument as $0, here the output file, and
    // the rest as "$@". printf repeats its format per argument, so two arguments give the tricky
    // text, a bar, é and a bar.
    EXPECT_EQ(runProgram(QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\" > \"$0\""), out, tricky,
                          QStringLiteral("é")}),
              0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), tricky + QStringLiteral("|é|"));

    EXPECT_EQ(runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}), 3);
    // -1 stands for a program that could not start, and in the next line for one that outlived its
    // 100 ms limit; a program that ends by itself gives its exit code.
    EXPECT_EQ(runProgram(dir.filePath(QStringLiteral("missing")), {}), -1);
    EXPECT_EQ(runProgram(QStringLiteral("/bin/sleep"), {QStringLiteral("5")}, 100), -1);

    const QString marker = dir.filePath(QStringLiteral("started"));
    qint64 pid = 0;
    // The script writes to a relative name, so the file turns up in dir only if the working folder
    // was passed on.
    ASSERT_TRUE(startProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("pwd > started")},
                             dir.path(), &pid));
    EXPECT_GT(pid, 0);
    // startProgram does not wait for the program, so this polls for up to 200 × 10 ms = 2 seconds.
    // A size of 0 covers both a file that does not exist yet and one the shell has created but not
    // filled.
    for (int i = 0; i < 200 && QFileInfo(marker).size() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_FALSE(startProgram(dir.filePath(QStringLiteral("missing")), {}));

    EXPECT_FALSE(openWithProgram(dir.filePath(QStringLiteral("missing.pdf"))));
}
