// SPDX-License-Identifier: GPL-3.0-or-later
// Printing when the print server fails: a queue that rejects jobs, a server that stops answering
// (at once, or after naming the printer), a server killed while the job is being sent, a server
// that is gone. Each gives a notice with its reason, the window keeps painting while the program
// waits, and nothing in the window changes.
#include "cups_proxy.h"
#include "private_cups.h"

#include "common/printing.h"
#include "shell/launcher_window.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

class TestPrintingFailures : public QObject {
    Q_OBJECT

private:
    PrivateCups cups;
    QTemporaryDir proxyDir;
    CupsProxy proxy;

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("cups-pdf writes its files only under a print server started by root");
        QString why;
        QVERIFY2(cups.Start(&why), qPrintable(why));
        cups.BecomeTheDefault();
        // The program reaches the server through the proxy, which can kill it mid-request.
        const QString socket = proxyDir.filePath(QStringLiteral("cups.sock"));
        QVERIFY2(proxy.Start(socket, cups.Socket(), &why), qPrintable(why));
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
    }

    void cleanupTestCase()
    {
        kill(pid_t(cups.Pid()), SIGCONT);
        cups.Stop();
    }

    // In this order: the server is the same for all (the print library keeps its address), and
    // the last row ends it.
    void failureIsTold_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("queue rejects jobs")
            << QStringLiteral("reject")
            << QStringLiteral("印刷できませんでした。\rプリンタが印刷を受け付けていません。");
        QTest::newRow("server stopped")
            << QStringLiteral("stop")
            << QStringLiteral("印刷できるプリンタがありません。\r印刷サーバーが応答しません。");
        QTest::newRow("server stops after naming the printer")
            << QStringLiteral("stall")
            << QStringLiteral("印刷できるプリンタがありません。\r印刷サーバーが応答しません。");
        QTest::newRow("server killed while the job is sent")
            << QStringLiteral("kill during") << QStringLiteral("印刷できませんでした。\r印刷サーバー");
        QTest::newRow("server gone") << QStringLiteral("gone")
                                     << QStringLiteral("印刷できるプリンタがありません。");
    }
    void failureIsTold()
    {
        QFETCH(QString, failure);
        QFETCH(QString, prompt);
        LauncherWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = window.ClientArea()->grab().toImage();

        if (failure == QLatin1String("reject")) {
            QCOMPARE(cups.Client(QStringLiteral("cupsreject"), {QLatin1String(PrivateCups::kQueue)}), 0);
        } else if (failure == QLatin1String("stop")) {
            QCOMPARE(kill(pid_t(cups.Pid()), SIGSTOP), 0);
        } else if (failure == QLatin1String("stall")) {
            proxy.StallAfterNextRequest();
        } else if (failure == QLatin1String("kill during")) {
            proxy.KillServerOnDocument(pid_t(cups.Pid()));
        } else {
            if (cups.Pid() > 0)
                QCOMPARE(kill(pid_t(cups.Pid()), SIGKILL), 0);
            cups.Stop();
        }
        // While the program waits for the server the window still paints, under a busy cursor.
        int ticks = 0;
        bool busy = false;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] {
            ++ticks;
            busy = busy || (QApplication::overrideCursor() &&
                            QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        });
        tick.start(100);

        ScriptedMessages messages;
        PrintWindow(window.ClientArea());
        tick.stop();
        // The reason in the system's words, then the server's own where it gave some.
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown().constFirst().title, kTitleNotice);
        QCOMPARE(messages.Shown().constFirst().icon, MessageIcon::Information);
        QVERIFY2(messages.Shown().constFirst().prompt.startsWith(prompt),
                 qPrintable(messages.Shown().constFirst().prompt));
        QCOMPARE(window.ClientArea()->grab().toImage(), before);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        if (failure == QLatin1String("stop") || failure == QLatin1String("stall")) {
            QVERIFY2(ticks >= 10, "the window did not go on while the server was silent");
            QVERIFY(busy);
        }
        if (failure == QLatin1String("stop"))
            QCOMPARE(kill(pid_t(cups.Pid()), SIGCONT), 0);
        if (failure == QLatin1String("stall")) {
            QVERIFY2(proxy.Stalled(), "no second request reached the server");
            proxy.Resume();
        }
        if (failure == QLatin1String("kill during")) {
            QVERIFY2(proxy.Killed(), "the job was never sent");
            // Where the job broke off decides the words (the connection lost, or the write that
            // failed); never the server's last success.
            QVERIFY2(!messages.Shown().constFirst().prompt.contains(QLatin1String("successful")),
                     qPrintable(messages.Shown().constFirst().prompt));
        }
        if (failure == QLatin1String("reject"))
            QCOMPARE(cups.Client(QStringLiteral("cupsaccept"), {QLatin1String(PrivateCups::kQueue)}), 0);
        // Nothing came out.
        QCOMPARE(cups.OutputDir().entryList({"*.pdf"}, QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestPrintingFailures)
#include "tst_printing_failures.moc"
