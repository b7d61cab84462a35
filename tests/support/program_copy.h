// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A copy of the running test program laid out where a user's copy would stand, with module files
// put beside it, and run as a process of its own: how the module tests see a real start.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

// Writes bytes to a file at where, making its folders; true when every byte was written.
inline bool PutFile(const QString& where, const QByteArray& bytes)
{
    const QString path = QDir::cleanPath(where);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

struct CopyRun {
    QStringList lines; // what the copy printed, a line each
    QString failure;   // empty when it ended normally with status 0
};

// Copies this program to program and runs it with arguments for up to timeoutMs.
inline CopyRun RunProgramCopy(const QString& program, const QStringList& arguments, int timeoutMs)
{
    CopyRun run;
    QDir().mkpath(QFileInfo(program).absolutePath());
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program)) {
        run.failure = QStringLiteral("cannot copy the program to ") + program;
        return run;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.failure = QStringLiteral("the copy did not end");
    } else if (process.exitStatus() != QProcess::NormalExit) {
        run.failure = QStringLiteral("the copy died: ") + process.errorString();
    } else if (process.exitCode() != 0) {
        run.failure = QStringLiteral("the copy exited with %1").arg(process.exitCode());
    }
    run.lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}
