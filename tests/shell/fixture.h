// A program folder laid out from the template, on SQLite or on PostgreSQL, and the real program run in it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace orv::test {

// "sqlite" always, "postgres" when ORV_TEST_PG names a server.
std::vector<std::string> shellEngines();

class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& engine);
    ~ProgramFolder();
    [[nodiscard]] QString path() const { return dir_.path(); }
    [[nodiscard]] QString dossier(const QString& name = QStringLiteral("DEMO.DOS")) const;
    // Every file and folder readable and writable by every user (for a run as another user).
    void openToOthers() const;
    // The presence files of a dossier's Id folder.
    [[nodiscard]] QStringList presenceFiles(const QString& name = QStringLiteral("DEMO.DOS")) const;

private:
    QTemporaryDir dir_;
    QString pgDatabase_;
};

// The program, started in a program folder with a script of answers.
class ProgramRun {
public:
    // `asOtherUser`: when the tests run as root, who may read any file, the program runs as the user nobody,
    // so that a file's missing rights count (ProgramFolder::openToOthers first gives it the others).
    ProgramRun(const ProgramFolder& folder, const QStringList& script, const QStringList& arguments = {},
               bool asOtherUser = false);
    ~ProgramRun();
    // Waits for the program to end; its exit code, or -1 when it did not end in time.
    int wait(int ms = 30000);
    // Waits until the log holds a line that begins with `start`.
    bool waitFor(const QString& start, int ms = 30000);
    [[nodiscard]] QStringList log() const;
    void kill();
    [[nodiscard]] QProcess& process() { return process_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
};

} // namespace orv::test
