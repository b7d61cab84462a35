// SPDX-License-Identifier: GPL-3.0-or-later
// Printing when the print server fails: a queue that rejects jobs, a server that stops answering
// (at once, after naming the printer, before the job is created, while and after its document is
// sent), a server killed while the job is being sent, a server that is gone, a full temporary
// folder. Each gives a notice with its reason, the window keeps painting while the program waits,
// nothing in the window changes, and a print told as not printed never prints later.
#include "cups_proxy.h"
#include "private_cups.h"

#include "common/printing.h"
#include "shell/launcher_window.h"
#include "support/full_filesystem.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <map>

#include <signal.h>
#include <unistd.h>

class TestPrintingFailures : public QObject {
    Q_OBJECT

private:
    PrivateCups cups;
    QTemporaryDir proxyDir;
    CupsProxy proxy;

    static bool Final(ipp_jstate_t state) { return state >= IPP_JSTATE_CANCELED; }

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

    // A full temporary folder is told as such, not as the server's words on a cut file.
    void fullTemporaryFolder()
    {
        FullFilesystem disk;
        QString why;
        if (!disk.Mount(&why))
            QSKIP(qPrintable(why));
        QVERIFY(disk.Fill());
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(disk.FilePath(QString())));
        LauncherWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ScriptedMessages messages;
        PrintWindow(window.ClientArea());
        if (tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
        QCOMPARE(messages.Shown().size(), 1);
        const QString prompt = messages.Shown().constFirst().prompt;
        QVERIFY2(prompt.startsWith(QStringLiteral("印刷できませんでした。\r一時ファイル ") +
                                   disk.FilePath(QString())) &&
                     prompt.endsWith(QStringLiteral(" に書き込めませんでした。\rNo space left on device")),
                 qPrintable(prompt));
        QCOMPARE(disk.Files(), QStringList()); // the temporary file went with the print
        QCOMPARE(cups.OutputDir().entryList({"*.pdf"}, QDir::Files), QStringList());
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
        // Stopped at a point of the job: before it is created nothing was sent; while its
        // document is sent the rest is never sent and the job cancelled; after the document went
        // out whole the program cannot know, and says the page may print.
        QTest::newRow("server stops before the job is created")
            << QStringLiteral("stop before")
            << QStringLiteral("印刷できませんでした。\r印刷サーバーが応答しません。");
        QTest::newRow("server stops while the document is sent")
            << QStringLiteral("stop during")
            << QStringLiteral("印刷できませんでした。\r印刷サーバーが応答しません。\r印刷ジョブ ");
        QTest::newRow("server stops after the document is sent")
            << QStringLiteral("stop after")
            << QStringLiteral("印刷されたかどうか分かりません。\r印刷サーバーが応答しません。\r印刷ジョブ ");
        // The reason the connection ended is kept: the server's socket was reset.
        QTest::newRow("server killed while the job is sent")
            << QStringLiteral("kill during")
            << QStringLiteral("印刷できませんでした。\r印刷サーバーとの接続が切れました。（");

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
        // A picture of noise makes a document far larger than what the sockets between program
        // and server hold: its sending is still under way when the server stops.
        QLabel noise;
        QImage grain(474, 556, QImage::Format_RGB32);
        QRandomGenerator random(20);
        for (int y = 0; y < grain.height(); ++y)
            for (int x = 0; x < grain.width(); ++x)
                grain.setPixel(x, y, random.generate());
        noise.setPixmap(QPixmap::fromImage(grain));
        QWidget* client = window.ClientArea();
        if (failure == QLatin1String("stop during")) {
            noise.show();
            QVERIFY(QTest::qWaitForWindowExposed(&noise));
            client = &noise;
        }
        const QImage before = client->grab().toImage();
        const std::map<int, PrivateCups::Job> jobsBefore = cups.Jobs();

        if (failure == QLatin1String("reject")) {
            QCOMPARE(cups.Client(QStringLiteral("cupsreject"), {QLatin1String(PrivateCups::kQueue)}), 0);
        } else if (failure == QLatin1String("stop")) {
            // Stopped by the proxy as the first request arrives, and that request held there:
            // whatever the stopped process has queued, nothing reaches the program.
            proxy.StopServerAt(CupsProxy::StopPoint::AnyRequest, pid_t(cups.Pid()));
        } else if (failure == QLatin1String("stall")) {
            proxy.StallAfterNextRequest();
        } else if (failure == QLatin1String("kill during")) {
            proxy.KillServerOnDocument(pid_t(cups.Pid()));
        } else if (failure == QLatin1String("stop before")) {
            proxy.StopServerAt(CupsProxy::StopPoint::CreateJob, pid_t(cups.Pid()));
        } else if (failure == QLatin1String("stop during")) {
            proxy.StopServerAt(CupsProxy::StopPoint::DocumentBegins, pid_t(cups.Pid()));
        } else if (failure == QLatin1String("stop after")) {
            proxy.StopServerAt(CupsProxy::StopPoint::DocumentEnds, pid_t(cups.Pid()));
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
        PrintWindow(client);
        tick.stop();
        // The reason in the system's words, then the server's own where it gave some.
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown().constFirst().title, QStringLiteral("お知らせ:"));
        QCOMPARE(messages.Shown().constFirst().icon, MessageIcon::Information);
        QVERIFY2(messages.Shown().constFirst().prompt.startsWith(prompt),
                 qPrintable(messages.Shown().constFirst().prompt));
        QCOMPARE(client->grab().toImage(), before);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        const bool stopsAtJob = failure.startsWith(QLatin1String("stop "));
        if (failure == QLatin1String("stop") || failure == QLatin1String("stall") || stopsAtJob) {
            QVERIFY2(ticks >= 10, "the window did not go on while the server was silent");
            QVERIFY(busy);
        }
        if (stopsAtJob) {
            QVERIFY2(proxy.Stalled(), "the job never reached the point");
            proxy.Resume();
            // The server runs again: the job is created or finished, the program cancels it, and
            // the job ends. Told "not printed", it never printed.
            std::map<int, PrivateCups::Job> jobs;
            int job = 0;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    jobs = cups.Jobs();
                    for (const auto& [id, found] : jobs)
                        if (!jobsBefore.count(id))
                            job = id;
                    return job > 0 && Final(jobs[job].state);
                }(),
                60000);
            const QStringList printed = cups.OutputDir().entryList({"*.pdf"}, QDir::Files);
            if (failure == QLatin1String("stop after")) {
                // Printed or cancelled, whichever came first; the notice allowed both.
                QVERIFY2(jobs[job].state == IPP_JSTATE_CANCELED || jobs[job].state == IPP_JSTATE_COMPLETED,
                         qPrintable(QString::number(jobs[job].state)));
                QTRY_COMPARE_WITH_TIMEOUT(cups.OutputDir().entryList({"*.pdf"}, QDir::Files).size(),
                                          jobs[job].state == IPP_JSTATE_COMPLETED ? 1 : 0, 30000);
                for (const QString& pdf : cups.OutputDir().entryList({"*.pdf"}, QDir::Files))
                    QVERIFY(cups.OutputDir().remove(pdf));
            } else {
                QCOMPARE(jobs[job].state, IPP_JSTATE_CANCELED);
                if (failure == QLatin1String("stop during"))
                    QVERIFY2(messages.Shown().constFirst().prompt.contains(
                                 QStringLiteral("印刷ジョブ %1 は取り消します。").arg(job)),
                             qPrintable(messages.Shown().constFirst().prompt));
            }
        }
        if (failure == QLatin1String("stop")) {
            QVERIFY2(proxy.Stalled(), "no request reached the server");
            proxy.Resume();
        }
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
            QVERIFY2(messages.Shown().constFirst().prompt.endsWith(QStringLiteral("）")),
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
