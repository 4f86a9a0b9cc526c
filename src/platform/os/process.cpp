/*
 * Starts, runs and restarts programs through QProcess and hands files to the desktop for opening
 * or printing. startProgram lets go of the program at once, and restartProgram builds on it;
 * runProgram stays until the program ends. Two further functions tune the heap and do nothing
 * outside glibc.
 */
#include "platform/os/process.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orv::os {

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder, qint64* processId)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // Without input of its own, a program that reads from standard input meets the end at once
    // instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached(processId);
}

int runProgram(const QString& program, const QStringList& arguments, int timeoutMs, const QString& workingFolder)
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    // The output goes straight to this program's own output, so there is nothing to collect while
    // waiting.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return -1;
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        process.kill();
        // kill() only asks for the end; this waits for it, so that the QProcess is not destroyed
        // with its program still running.
        process.waitForFinished();
        return -1;
    }
    // After a crash exitCode() means nothing, hence the test of the exit status first.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool restartProgram(const QStringList& arguments)
{
    // The file and folder of the program are known only while an application object exists.
    if (!QCoreApplication::instance())
        return false;
    return startProgram(QCoreApplication::applicationFilePath(), arguments, QCoreApplication::applicationDirPath());
}

bool openWithProgram(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Always a local file address: a name that looks like an address or a command stays a file name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool printWithProgram(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
#ifdef Q_OS_WIN
    const std::wstring file = QDir::toNativeSeparators(info.absoluteFilePath()).toStdWString();
    const auto result
        = reinterpret_cast<qintptr>(ShellExecuteW(nullptr, L"print", file.c_str(), nullptr, nullptr, SW_HIDE));
    // ShellExecuteW reports success by a value above 32; lower values are error codes.
    return result > 32;
#else
    return false;
#endif
}

void shareOneHeap()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

void releaseFreeMemory()
{
#ifdef __GLIBC__
    // 0 asks for no spare room to be kept at the top of the heap.
    malloc_trim(0);
#endif
}

} // namespace orv::os
