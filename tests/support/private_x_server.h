// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private X server (Xvfb) on a free display number, for tests that need a real window system,
// ended by its process id. -noreset: a client that disconnects must not reset the server under
// another that is connecting.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

class PrivateXServer {
public:
    bool Start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        // -displayfd: the server picks a free display and writes its number when it is ready.
        process_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1024x768x24")});
        if (!process_.waitForStarted(30000))
            return false;
        QByteArray number;
        while (!number.endsWith('\n') && process_.waitForReadyRead(30000))
            number += process_.readAllStandardOutput();
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return number.endsWith('\n');
    }
    ~PrivateXServer()
    {
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished();
    }
    QString Display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};
