/*
 * Builds a throwaway program folder and runs the real program in it as a child process, which
 * tests steer and watch through files alone. ProgramFolder holds the dossiers and, on PostgreSQL,
 * a database of its own; it must outlive each ProgramRun started in it, because its destructor
 * removes both. A run writes its script before the start and passes the paths in the environment.
 * Afterwards log() reads back what the program wrote, waitFor() polls that log, and wait() follows
 * the process itself.
 */
#include "fixture.h"

#include "platform/data/connection.h"
#include "shell/dossier.h"
#include "shell/metadata.h"
#include "shell/setup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <unistd.h>

namespace orv::test {

std::vector<std::string> shellEngines()
{
    std::vector<std::string> out {"sqlite"};
    // A variable that is set but empty counts as no server.
    if (!qEnvironmentVariableIsEmpty("ORV_TEST_PG"))
        out.emplace_back("postgres");
    return out;
}

ProgramFolder::ProgramFolder(const std::string& engine)
{
    const QString folder = dir_.path();
    const QString templ = shell::defaultTemplateFolder();
    shell::refreshProgramMetadata(folder, QDateTime::currentDateTime().addSecs(-60));
    shell::createDossier(shell::dossierFolder(folder, QStringLiteral("BASE.DOS")), templ, folder);
    QString target;
    if (engine == "postgres") {
        const QString base = qEnvironmentVariable("ORV_TEST_PG");
        // At most eleven digits after a lower-case prefix: a valid SQL name without quotes, and
        // different enough that test runs sharing a server do not collide.
        pgDatabase_ = QStringLiteral("orvsh_%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL);
        data::openPostgres(base)->exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase_));
        QString info = base;
        // Only the dbname part is swapped, so ORV_TEST_PG must hold one: "host=db dbname=postgres"
        // becomes "host=db dbname=orvsh_42", and the rest of the connection stays.
        info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + pgDatabase_);
        target = QStringLiteral("postgres:") + info;
    }
    shell::createDossier(shell::dossierFolder(folder, QStringLiteral("DEMO.DOS")), templ, folder, target,
                         QDir(templ).filePath(QStringLiteral("demo")));
}

ProgramFolder::~ProgramFolder()
{
    // Empty means the folder was laid out on SQLite, where removing the temporary folder is
    // enough.
    if (pgDatabase_.isEmpty())
        return;
    // An exception leaving a destructor would end the whole test process, so a failed drop is let
    // go.
    try {
        data::openPostgres(qEnvironmentVariable("ORV_TEST_PG"))
            ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
    } catch (...) { }
}

QString ProgramFolder::dossier(const QString& name) const
{
    return shell::dossierFolder(path(), name);
}

QStringList ProgramFolder::presenceFiles(const QString& name) const
{
    // A missing Id folder gives an empty list too, the same as a folder with no session.
    return QDir(dossier(name) + QStringLiteral("/Id")).entryList({QStringLiteral("*.Id")}, QDir::Files);
}

namespace {

void openToEveryone(const QString& path)
{
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    // The walk below yields what is inside the folder but not the folder itself.
    QFile::setPermissions(path, all);
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile::setPermissions(p, all);
    }
}

} // namespace

void ProgramFolder::openToOthers() const
{
    openToEveryone(path());
}

ProgramRun::ProgramRun(const ProgramFolder& folder, const QStringList& script, const QStringList& arguments,
                       bool asOtherUser)
{
    QFile s(dir_.filePath(QStringLiteral("script")));
    s.open(QIODevice::WriteOnly);
    s.write(script.join(QLatin1Char('\n')).toUtf8());
    s.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANDA_HOME"), folder.path());
    env.insert(QStringLiteral("ORVANDA_TEST_MODE"), QStringLiteral("1"));
    env.insert(QStringLiteral("ORVANDA_TEST_SCRIPT"), dir_.filePath(QStringLiteral("script")));
    env.insert(QStringLiteral("ORVANDA_TEST_LOG"), dir_.filePath(QStringLiteral("log")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("USERPROFILE"), dir_.path());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without root the rights already count for the current user, so the plain start will do.
    if (asOtherUser && geteuid() == 0) {
        // A temporary folder is its owner's alone; the other user has to read the script and write
        // the log here.
        openToEveryone(dir_.path());
        env.insert(QStringLiteral("HOME"), dir_.path());
        // The process holds a copy of the environment, so HOME arrives only by setting it again.
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral("setpriv"),
                       QStringList {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                    QStringLiteral("--clear-groups"), QStringLiteral(ORVANDA_PROGRAM)}
                           + arguments);
    } else
        process_.start(QStringLiteral(ORVANDA_PROGRAM), arguments);
    process_.waitForStarted();
}

ProgramRun::~ProgramRun()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

int ProgramRun::wait(int ms)
{
    if (!process_.waitForFinished(ms))
        return -1;
    // A crash gives -1 just as a timeout does.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

bool ProgramRun::waitFor(const QString& start, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (const QString& l : log())
            if (l.startsWith(start))
                return true;
        if (process_.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

QStringList ProgramRun::log() const
{
    QFile f(dir_.filePath(QStringLiteral("log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void ProgramRun::kill()
{
    // A hard kill: the program gets no chance to clean up, as in a crash.
    process_.kill();
    process_.waitForFinished();
}

} // namespace orv::test
