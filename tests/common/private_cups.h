// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print server of the test's own: a cupsd with its own configuration directory, socket, spool
// and output folder, started in a private mount namespace (cups-pdf reads its configuration from
// a fixed path; there the test's copy, which names the test's output folder, is bound over it),
// and stopped by its process id. The system's print service is never touched.
#include <cups/cups.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>

class PrivateCups {
public:
    static constexpr const char* kQueue = "tesvali-pdf";

    ~PrivateCups() { Stop(); }

    // Starts the server and adds a cups-pdf queue as its default. On failure, why says why.
    bool Start(QString* why);
    void Stop();
    // Makes this server the process's print server and its queue the default, before the program
    // first asks for a printer: the print support reads these once.
    void BecomeTheDefault() const;
    // The server's process id, for signals (stop, continue, kill).
    qint64 Pid() const { return daemon_.processId(); }

    QString Socket() const { return Path(QStringLiteral("run/cups.sock")); }
    QString ConfigDir() const { return Path(QStringLiteral("etc")); }
    QDir OutputDir() const { return QDir(Path(QStringLiteral("out"))); }
    // Jobs the server has not finished yet.
    int PendingJobs() const;
    struct Job {
        QString title;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
    };
    // Every job the server knows, by job number, asked on the server's own socket.
    std::map<int, Job> Jobs() const;
    // Runs a CUPS client program against this server; returns its exit code (-1: did not run).
    int Client(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) const;

private:
    QString Path(const QString& relative) const { return QDir(base_.path()).filePath(relative); }

    QTemporaryDir base_;
    QProcess daemon_;
};
