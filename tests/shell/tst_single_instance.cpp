// SPDX-License-Identifier: GPL-3.0-or-later
// One copy per user and desktop, with the real program: copies run on private X servers (Xvfb)
// and share a private runtime and home directory, so the test never meets a copy the user runs.
// Liveness is the kernel's lock, so no leftover file, no odd runtime directory and no race of
// simultaneous starts may refuse a start wrongly or let two launchers run.
#include "common/version.h"
#include "support/private_x_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kCaption = QStringLiteral(" Tesvali v") + QLatin1String(kVersion);
constexpr uid_t kOtherUser = 65534; // nobody: a local user who is not the one under test

QByteArray Run(const QString& program, const QStringList& arguments, const QString& display = {})
{
    QProcess process;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(env);
    }
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return process.readAllStandardOutput();
}

// The private X server with what the test asks of it.
class XServer : public PrivateXServer {
public:
    // Top-level windows on this display with the caption, top of the stack first.
    QStringList Windows(const QString& caption = kCaption) const
    {
        QStringList ids;
        const QString tree = QString::fromUtf8(Run(
            QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}, Display()));
        for (const QString& line : tree.split(QLatin1Char('\n')))
            if (line.contains(QLatin1Char('"') + caption + QLatin1Char('"')))
                ids << line.trimmed().section(QLatin1Char(' '), 0, 0);
        return ids;
    }
    int LauncherWindows() const { return int(Windows().size()); }
    // The first visible window of a process on this display, or "" while it shows none.
    QString VisibleWindowOf(qint64 pid) const
    {
        const QString ids =
            QString::fromLatin1(Run(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--pid"), QString::number(pid)},
                                    Display()));
        return ids.trimmed().section(QLatin1Char('\n'), 0, 0);
    }
    // Return pressed in a window, as a user focusing it would.
    void PressReturn(const QString& window) const
    {
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"),
             QStringLiteral("Return")},
            Display());
    }
};

// A mount namespace of the test's own, held by a sleeping process, with a file system mounted over
// a directory: copies started inside it all see the same mount, the machine sees none.
class MountedDirectory {
public:
    bool Mount(const QString& directory, const QString& options)
    {
        holder_.start(
            QStringLiteral("unshare"),
            {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
             QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount -t tmpfs -o \"$2\" tmpfs \"$1\" && echo ready && exec sleep 100000"),
             QStringLiteral("sh"), directory, options});
        return holder_.waitForReadyRead(30000) && holder_.readAllStandardOutput().startsWith("ready");
    }
    ~MountedDirectory()
    {
        holder_.kill();
        holder_.waitForFinished();
    }
    // Runs a program inside the namespace.
    QStringList Prefix() const
    {
        return {QStringLiteral("nsenter"), QStringLiteral("--target"), QString::number(holder_.processId()),
                QStringLiteral("--mount"), QStringLiteral("--")};
    }

private:
    QProcess holder_;
};

// What a copy wrote on stderr, without Qt's own notes about an unset or odd runtime directory
// (the program does not use Qt's runtime location).
QByteArray OwnWords(const QByteArray& stderrText)
{
    QByteArray own;
    for (const QByteArray& line : stderrText.split('\n'))
        if (!line.isEmpty() && !line.startsWith("QStandardPaths: "))
            own += line + '\n';
    return own;
}

using EnvironmentChange = std::function<void(QProcessEnvironment&, const QString& home)>;

// A peer on the running copy's socket that is no start of the program: it sends what a test
// gives it, in the pieces given, and reads whatever comes back until the copy ends the connection.
class RawPeer {
public:
    ~RawPeer()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    // The copy listens once its launcher is painted: asked again until it does.
    bool Connect(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        for (int attempt = 0; attempt < 300; ++attempt) {
            fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                return true;
            close(fd_);
            fd_ = -1;
            QTest::qWait(100);
        }
        return false;
    }
    bool Send(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t sent =
                send(fd_, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            done += sent;
        }
        return true;
    }
    // What the copy sent until it ended the connection; ended stays false when it did not
    // within the time.
    QByteArray ReadToEnd(int milliseconds, bool& ended)
    {
        QByteArray received;
        ended = false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            pollfd entry{fd_, POLLIN, 0};
            if (poll(&entry, 1, 100) <= 0)
                continue;
            char chunk[4096];
            const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
            if (got > 0) {
                received.append(chunk, got);
            } else if (got == 0 || errno != EINTR) {
                ended = true;
                break;
            }
        }
        return received;
    }

private:
    int fd_ = -1;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<XServer> screenA;
    std::unique_ptr<XServer> screenB;
    std::unique_ptr<QTemporaryDir> runtimeDir;
    std::unique_ptr<QTemporaryDir> homeDir;
    std::unique_ptr<QTemporaryDir> tmpDir;
    std::vector<std::unique_ptr<QProcess>> copies;
    std::unique_ptr<MountedDirectory> mounted;
    EnvironmentChange environmentChange;

    QProcess* StartCopy(const XServer& screen, const QStringList& arguments = {})
    {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), screen.Display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir->path());
        env.insert(QStringLiteral("HOME"), homeDir->path());
        env.insert(QStringLiteral("TMPDIR"), tmpDir->path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        if (environmentChange)
            environmentChange(env, homeDir->path());
        copy->setProcessEnvironment(env);
        QStringList command = mounted ? mounted->Prefix() : QStringList();
        command << QStringLiteral(TESVALI_EXECUTABLE) << arguments;
        copy->start(command.takeFirst(), command);
        copies.push_back(std::move(copy));
        return copies.back().get();
    }

    // Waits until the screen shows that many launchers; on failure prints what every copy said.
    bool WaitForLaunchers(const XServer& screen, int count)
    {
        for (int i = 0; i < 600; ++i) {
            if (screen.LauncherWindows() == count)
                return true;
            QTest::qWait(100);
        }
        qWarning("expected %d launcher window(s) on %s, found %d", count, qPrintable(screen.Display()),
                 screen.LauncherWindows());
        for (const auto& copy : copies)
            qWarning("copy %lld (%s, status %d): stdout \"%s\" stderr \"%s\"", copy->processId(),
                     copy->state() == QProcess::Running ? "running" : "ended", copy->exitCode(),
                     copy->readAllStandardOutput().constData(), copy->readAllStandardError().constData());
        return false;
    }

    QString LockFile(const XServer& screen) const
    {
        return QDir(runtimeDir->path())
            .filePath(QStringLiteral("tesvali-xcb-_%1.lock").arg(screen.Display().mid(1)));
    }

    // A second start on screen A while the first copy runs: it ends at once with status 0 and
    // says nothing, and the first copy goes on with one launcher.
    void ExpectSecondStartRefused(QProcess* first)
    {
        QProcess* second = StartCopy(*screenA);
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(OwnWords(second->readAllStandardError()), QByteArray());
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(second->readAllStandardOutput(), QByteArray());
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(screenA->LauncherWindows(), 1);
    }

private slots:
    void initTestCase()
    {
        screenA = std::make_unique<XServer>();
        screenB = std::make_unique<XServer>();
        QVERIFY2(screenA->Start() && screenB->Start(),
                 "Xvfb (package xvfb) is needed: scripts/setup.sh installs it");
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty());
    }

    void init()
    {
        // Mode 0700, as a runtime directory must be.
        runtimeDir = std::make_unique<QTemporaryDir>();
        homeDir = std::make_unique<QTemporaryDir>();
        tmpDir = std::make_unique<QTemporaryDir>();
        QVERIFY(runtimeDir->isValid() && homeDir->isValid() && tmpDir->isValid());
    }

    void cleanup()
    {
        for (auto& copy : copies) {
            copy->kill();
            copy->waitForFinished();
        }
        copies.clear();
        mounted.reset();
        environmentChange = {};
        QTRY_COMPARE_WITH_TIMEOUT(screenA->LauncherWindows(), 0, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(screenB->LauncherWindows(), 0, 30000);
    }

    void secondStartEndsAtOnceWithoutAWindow()
    {
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QVERIFY(QFile::exists(LockFile(*screenA)));
        ExpectSecondStartRefused(first);
        QVERIFY(QFile::exists(LockFile(*screenA)));
    }

    // The refused start raises the running launcher above the window that covered it and gives
    // it the focus; the window class is the desktop id.
    void secondStartRaisesTheRunningCopy()
    {
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        const QString launcher = screenA->Windows().constFirst();
        QVERIFY(Run(QStringLiteral("xprop"), {QStringLiteral("-id"), launcher, QStringLiteral("WM_CLASS")},
                    screenA->Display())
                    .contains("\"org.tesvali.Tesvali\"\n"));

        // A window of another program on top, the size of the screen.
        QProcess cover;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), screenA->Display());
        cover.setProcessEnvironment(env);
        cover.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-geometry"), QStringLiteral("1024x768+0+0"), QStringLiteral("cover")});
        QTRY_COMPARE_WITH_TIMEOUT(screenA->Windows(QStringLiteral("xmessage")).size(), 1, 30000);
        const QString focusBefore = QString::fromLatin1(
            Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, screenA->Display()).trimmed());
        QVERIFY(focusBefore != QString::number(launcher.toUInt(nullptr, 16)));
        QStringList stack = screenA->Windows(QStringLiteral("xmessage")) + screenA->Windows();
        QVERIFY(Run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")},
                    screenA->Display())
                    .indexOf("\"xmessage\"") < Run(QStringLiteral("xwininfo"),
                                                   {QStringLiteral("-root"), QStringLiteral("-children")},
                                                   screenA->Display())
                                                   .indexOf(kCaption.toUtf8()));

        ExpectSecondStartRefused(first);
        // xwininfo lists the top of the stack first.
        QTRY_VERIFY_WITH_TIMEOUT(
            Run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")},
                screenA->Display())
                    .indexOf(kCaption.toUtf8()) < Run(QStringLiteral("xwininfo"),
                                                      {QStringLiteral("-root"), QStringLiteral("-children")},
                                                      screenA->Display())
                                                      .indexOf("\"xmessage\""),
            30000);
        QTRY_COMPARE_WITH_TIMEOUT(
            QString::fromLatin1(
                Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, screenA->Display())
                    .trimmed()),
            QString::number(launcher.toUInt(nullptr, 16)), 30000);
        cover.kill();
        cover.waitForFinished();
    }

    void killedCopyDoesNotBlockTheNextStart()
    {
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        first->kill(); // SIGKILL: no chance to remove its lock
        QVERIFY(first->waitForFinished(30000));
        QVERIFY(QFile::exists(LockFile(*screenA))); // the lock file is left behind

        QProcess* next = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QCOMPARE(next->state(), QProcess::Running);
        ExpectSecondStartRefused(next);
    }

    // Whatever a lock file left in the runtime directory says, it never blocks a start.
    void leftoverLockFileNeverBlocks_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\xff garbage\n\n\n");
        QTest::newRow("dead process, other host") << QByteArray("999999\ntesvali\nanother-host\n");
        QTest::newRow("live process named tesvali") << QByteArray("LIVE\ntesvali\nHOST\n");
    }
    void leftoverLockFileNeverBlocks()
    {
        QFETCH(QByteArray, content);
        // A live copy on the other display, its process id in the file of this display.
        QProcess* other = StartCopy(*screenB);
        QVERIFY(WaitForLaunchers(*screenB, 1));
        content.replace("LIVE", QByteArray::number(other->processId()));
        content.replace("HOST", QSysInfo::machineHostName().toUtf8());
        QFile lock(LockFile(*screenA));
        QVERIFY(lock.open(QIODevice::WriteOnly) && lock.write(content) == content.size());
        lock.close();
        // And a dead copy's socket.
        QFile socket(QString(LockFile(*screenA)).replace(QStringLiteral(".lock"), QStringLiteral(".sock")));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();

        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        ExpectSecondStartRefused(first);
    }

    // A runtime directory that cannot hold the lock, or is not safe, moves the rule to the home
    // directory: it still holds there.
    void unsafeRuntimeDirectoryKeepsTheRule_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only") << QStringLiteral("ro");
        QTest::newRow("full") << QStringLiteral("full");
        QTest::newRow("another user's") << QStringLiteral("foreign");
        QTest::newRow("open to others") << QStringLiteral("open");
        QTest::newRow("not set") << QStringLiteral("unset");
        QTest::newRow("not set, temporary fallback another user's") << QStringLiteral("trap");
    }
    void unsafeRuntimeDirectoryKeepsTheRule()
    {
        QFETCH(QString, kind);
        const QByteArray runtime = QFile::encodeName(runtimeDir->path());
        if (kind == QLatin1String("ro") || kind == QLatin1String("full")) {
            mounted = std::make_unique<MountedDirectory>();
            QVERIFY2(mounted->Mount(runtimeDir->path(), kind == QLatin1String("ro")
                                                            ? QStringLiteral("ro,mode=0700")
                                                            : QStringLiteral("nr_inodes=1,mode=0700")),
                     "needs root and a private mount namespace");
        } else if (kind == QLatin1String("foreign")) {
            QCOMPARE(chown(runtime.constData(), kOtherUser, kOtherUser), 0);
        } else if (kind == QLatin1String("open")) {
            QCOMPARE(chmod(runtime.constData(), 0777), 0);
        } else {
            if (kind == QLatin1String("trap")) {
                // What Qt would use without XDG_RUNTIME_DIR, made by another user beforehand.
                const QByteArray trap =
                    QFile::encodeName(tmpDir->path() + QStringLiteral("/runtime-") +
                                      qEnvironmentVariable("USER", QStringLiteral("root")));
                QCOMPARE(mkdir(trap.constData(), 0700), 0);
                QCOMPARE(chown(trap.constData(), kOtherUser, kOtherUser), 0);
            }
            environmentChange = [](QProcessEnvironment& env, const QString&) {
                env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            };
        }

        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        ExpectSecondStartRefused(first);
        QCOMPARE(QDir(homeDir->path() + QStringLiteral("/.cache/tesvali"))
                     .entryList({QStringLiteral("*.lock")}, QDir::Files)
                     .size(),
                 1);
        chown(runtime.constData(), getuid(), getgid());
        chmod(runtime.constData(), 0700);
    }

    // Two starts on one desktop that see different places, as a copy started where XDG_RUNTIME_DIR
    // is not set (su, some remote shells) beside one of the desktop's: the second is refused.
    void startsSeeingDifferentPlacesMeet_data()
    {
        QTest::addColumn<bool>("firstHasRuntime");
        QTest::newRow("first without a runtime directory") << false;
        QTest::newRow("second without a runtime directory") << true;
    }
    void startsSeeingDifferentPlacesMeet()
    {
        QFETCH(bool, firstHasRuntime);
        const auto withoutRuntime = [](QProcessEnvironment& env, const QString&) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        };
        if (!firstHasRuntime)
            environmentChange = withoutRuntime;
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        environmentChange = firstHasRuntime ? EnvironmentChange(withoutRuntime) : EnvironmentChange();
        ExpectSecondStartRefused(first);
    }

    // The running copy could not make its socket at the first place (there a directory holds its
    // name), so it listens only at the second: a later start asks there too and raises it at once.
    void secondStartAsksEveryPlace()
    {
        const QString blocked =
            QString(LockFile(*screenA)).replace(QStringLiteral(".lock"), QStringLiteral(".sock"));
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/in-the-way")));
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QElapsedTimer answered;
        answered.start();
        ExpectSecondStartRefused(first);
        qInfo("second start with the first place's socket missing: answered in %lld ms", answered.elapsed());
    }

    // A stopped copy (SIGSTOP) holds the lock and answers nothing: a later start says so on stderr
    // and in a message box within two seconds of asking, and ends with status 1 when the box is
    // closed; the stopped copy is left as it was.
    void stoppedCopyIsToldAtOnce()
    {
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QCOMPARE(kill(pid_t(first->processId()), SIGSTOP), 0);
        QElapsedTimer answered;
        answered.start();
        QProcess* second = StartCopy(*screenA);
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (said += second->readAllStandardError(),
             QString::fromUtf8(said).contains(QStringLiteral("応答がないため前面に出せません"))),
            said.constData(), 60000);
        const qint64 toldAfter = answered.elapsed();
        // The box, the second copy's only window.
        QString box;
        QTRY_VERIFY_WITH_TIMEOUT(!(box = screenA->VisibleWindowOf(second->processId())).isEmpty(), 30000);
        QCOMPARE(second->state(), QProcess::Running); // the box waits for the user
        const QString title = QString::fromUtf8(
            Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), box}, screenA->Display()));
        QVERIFY2(title.startsWith(QStringLiteral("お知らせ:")), qPrintable(title));
        screenA->PressReturn(box);
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitCode(), 1);
        qInfo("second start beside a stopped copy: told after %lld ms (from the start of the process)",
              toldAfter);
        QVERIFY2(toldAfter < 15000, "the second start waited as if the copy might still answer");
        QCOMPARE(kill(pid_t(first->processId()), SIGCONT), 0);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(screenA->LauncherWindows(), 1);
    }

    // Something else than a file at the lock path (a FIFO would hang an open) is told and that
    // place is skipped: the copy runs with the lock at the other place, and the rule holds.
    void lockPathThatIsNoFileIsSkipped()
    {
        QCOMPARE(mkfifo(QFile::encodeName(LockFile(*screenA)).constData(), 0600), 0);
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (said += first->readAllStandardError(),
             QString::fromUtf8(said).contains(QStringLiteral("普通のファイルではありません"))),
            said.constData(), 30000);
        QProcess* second = StartCopy(*screenA);
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(screenA->LauncherWindows(), 1);
    }

    // One X display under its different names is one desktop.
    void displayNamesOfOneDesktopMeet_data()
    {
        QTest::addColumn<QString>("firstForm");
        QTest::addColumn<QString>("secondForm");
        QTest::newRow(":N, then unix:N") << ":%1"
                                         << "unix:%1";
        QTest::newRow("unix:N, then :N.0") << "unix:%1"
                                           << ":%1.0";
        QTest::newRow(":N.0, then :N") << ":%1.0"
                                       << ":%1";
    }
    void displayNamesOfOneDesktopMeet()
    {
        QFETCH(QString, firstForm);
        QFETCH(QString, secondForm);
        const QString number = screenA->Display().mid(1);
        environmentChange = [&](QProcessEnvironment& env, const QString&) {
            env.insert(QStringLiteral("DISPLAY"), firstForm.arg(number));
        };
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        environmentChange = [&](QProcessEnvironment& env, const QString&) {
            env.insert(QStringLiteral("DISPLAY"), secondForm.arg(number));
        };
        ExpectSecondStartRefused(first);
    }

    // No safe place at all: the copy runs without the rule and says so.
    void noSafePlaceRunsAndSaysSo()
    {
        const QByteArray cache = QFile::encodeName(homeDir->path() + QStringLiteral("/.cache"));
        QCOMPARE(mkdir(cache.constData(), 0700), 0);
        QCOMPARE(mkdir((cache + "/tesvali").constData(), 0700), 0);
        QCOMPARE(chown((cache + "/tesvali").constData(), kOtherUser, kOtherUser), 0);
        environmentChange = [](QProcessEnvironment& env, const QString&) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        };
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (said += first->readAllStandardError(),
             QString::fromUtf8(said).contains(QStringLiteral("二重起動を確かめる場所がありません"))),
            said.constData(), 30000);
    }

    // "tesvali FILE" opens the calculator of the case; a later start with a file ends at once and
    // the running copy opens it.
    void caseFilesFromTheCommandLine()
    {
        const auto write = [this](const char* name, const QByteArray& bytes) {
            const QString path = QDir(tmpDir->path()).filePath(QLatin1String(name));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            return path;
        };
        const QString thickness =
            write("thick.tesvali",
                  R"({"format":"tesvali-case","version":1,"calculator":"thickness","inputs":{"mode":"thin",
            "thick":{"given":"outer","diameter":true,"size":{"text":""},"pressureGiven":"external",
            "pressure":{"text":"","unit":"Pa"},"stress":{"text":"","unit":"Pa"}},
            "thin":{"diameter":true,"size":{"text":"1000"},"pressure":{"text":"1","unit":"N/mm^2"},"kind":"s",
            "stress":{"text":"100","unit":"N/mm^2"},"eta":{"text":""},"c":{"text":""}}}})");
        const QString stress = write("stress.tesvali",
                                     R"({"format":"tesvali-case","version":1,"calculator":"stress","inputs":{
            "step1":"thick","step2":"internal","step3":"sigma_r",
            "links":{"position":true,"diameter":true,"unit":true},
            "p2":{"text":"","unit":"Pa"},"p1":{"text":"10","unit":"Pa"},
            "r2":{"text":"200","diameter":true},"r1":{"text":"100","diameter":true},
            "r":{"text":"100","diameter":true},"E":{"text":"","unit":"Pa"},"nu":{"text":""},
            "outputUnit":"Pa"}})");

        // A fresh start with a file, given relative to the folder it starts in.
        auto copy = std::make_unique<QProcess>();
        copy->setWorkingDirectory(tmpDir->path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), screenA->Display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir->path());
        env.insert(QStringLiteral("HOME"), homeDir->path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        copy->setProcessEnvironment(env);
        copy->start(QStringLiteral(TESVALI_EXECUTABLE), {QStringLiteral("thick.tesvali")});
        copies.push_back(std::move(copy));
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QTRY_COMPARE_WITH_TIMEOUT(screenA->Windows(QStringLiteral("板厚計算")).size(), 1, 30000);
        copies.back()->kill();
        copies.back()->waitForFinished();
        copies.clear();
        QTRY_COMPARE_WITH_TIMEOUT(screenA->LauncherWindows(), 0, 30000);

        // A running copy receives the file of a later start.
        QProcess* running = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QProcess* second = StartCopy(*screenA, {stress});
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(running->state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(screenA->Windows(QStringLiteral("応力値計算")).size(), 1, 30000);
        QCOMPARE(screenA->Windows(QStringLiteral("板厚計算")).size(), 0);
        QVERIFY(QFile::exists(thickness));
    }

    // Whatever reaches the socket of a running copy that is no later start (garbage, a request in
    // pieces, too much, nothing at all) costs the copy nothing: it answers a real start at once
    // meanwhile, answers only a whole "raise" line, and ends every such connection, also one
    // that stays silent.
    void peersThatAreNoStartAreEnded_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("a request") << QList<QByteArray>{"raise \n"} << QByteArray("raising\n");
        QTest::newRow("a request in pieces")
            << QList<QByteArray>{"ra", "ise", " tok", "en\n"} << QByteArray("raising\n");
        QTest::newRow("a line of text") << QList<QByteArray>{"hello\n"} << QByteArray();
        QTest::newRow("bytes that are no text")
            << QList<QByteArray>{QByteArray("\x00\xff\xfe\x01\r\n", 6)} << QByteArray();
        QTest::newRow("garbage after a file to open")
            << QList<QByteArray>{"open L3RtcA==\n", "raisf\n"} << QByteArray();
        QTest::newRow("more than any request, without a line end")
            << QList<QByteArray>{QByteArray(100 * 1024, 'x')} << QByteArray();
        QTest::newRow("a request never ended") << QList<QByteArray>{"raise"} << QByteArray();
        QTest::newRow("nothing") << QList<QByteArray>{} << QByteArray();
    }
    void peersThatAreNoStartAreEnded()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QByteArray, answer);
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        RawPeer peer;
        QVERIFY(peer.Connect(
            QString(LockFile(*screenA)).replace(QStringLiteral(".lock"), QStringLiteral(".sock"))));
        for (const QByteArray& piece : pieces) {
            QVERIFY(peer.Send(piece));
            QTest::qWait(50); // each piece arrives on its own
        }
        // The peer still holds its connection (or has just been answered): a real start is
        // answered all the same.
        ExpectSecondStartRefused(first);
        bool ended = false;
        QCOMPARE(peer.ReadToEnd(20000, ended), answer);
        QVERIFY2(ended, "the running copy kept the connection open");
        QCOMPARE(first->state(), QProcess::Running);
        ExpectSecondStartRefused(first);
    }

    // A place whose socket path is longer than a socket's address holds (107 bytes) keeps its
    // lock, is told, and is never bound under a cut name. With another place the rule holds
    // there; with none, a second start says at once why it cannot ask, rather than waiting as
    // for a copy still starting.
    void socketPathTooLongForAnAddress_data()
    {
        QTest::addColumn<bool>("homeTooLong");
        QTest::newRow("the runtime directory's") << false;
        QTest::newRow("every place's") << true;
    }
    void socketPathTooLongForAnAddress()
    {
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
        QFETCH(bool, homeTooLong);
        // Directories of 100 bytes: a socket's name in them is too long, a cut one would fit.
        const auto deep = [](const QString& parent) {
            if (parent.size() > 80)
                return QString();
            const QString path =
                parent + QLatin1Char('/') + QString(100 - parent.size() - 1, QLatin1Char('d'));
            return mkdir(QFile::encodeName(path).constData(), 0700) == 0 ? path : QString();
        };
        const QString runtime = deep(runtimeDir->path());
        const QString home = homeTooLong ? deep(homeDir->path()) : homeDir->path();
        QVERIFY(!runtime.isEmpty() && !home.isEmpty());
        environmentChange = [&](QProcessEnvironment& env, const QString&) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
            env.insert(QStringLiteral("HOME"), home);
        };
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT((said += first->readAllStandardError(),
                                   QString::fromUtf8(said).count(QStringLiteral(
                                       "ソケットのパスとして長すぎます")) == (homeTooLong ? 2 : 1)),
                                  said.constData(), 30000);
        const QString lock = QFileInfo(LockFile(*screenA)).fileName();
        QCOMPARE(QDir(runtime).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                 QStringList{lock});

        if (!homeTooLong) {
            ExpectSecondStartRefused(first);
            return;
        }
        QElapsedTimer answered;
        answered.start();
        QProcess* second = StartCopy(*screenA);
        said.clear();
        QTRY_VERIFY2_WITH_TIMEOUT(
            (said += second->readAllStandardError(),
             QString::fromUtf8(said).contains(QStringLiteral("応答がないため前面に出せません"))),
            said.constData(), 60000);
        const qint64 toldAfter = answered.elapsed();
        QVERIFY2(QString::fromUtf8(said).contains(runtime + QStringLiteral("/tesvali-")), said.constData());
        QVERIFY2(QString::fromUtf8(said).contains(QStringLiteral("ここには尋ねられません")),
                 said.constData());
        QString box;
        QTRY_VERIFY_WITH_TIMEOUT(!(box = screenA->VisibleWindowOf(second->processId())).isEmpty(), 30000);
        screenA->PressReturn(box);
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitCode(), 1);
        qInfo("second start with no socket it could ask: told after %lld ms", toldAfter);
        QVERIFY2(toldAfter < 8000, "the second start waited as if the copy were still starting");
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(screenA->LauncherWindows(), 1);
    }

    // The rule is per desktop: a copy on another display runs beside the first.
    void copyOnAnotherDisplayRuns()
    {
        QProcess* first = StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QProcess* other = StartCopy(*screenB);
        QVERIFY(WaitForLaunchers(*screenB, 1));
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(other->state(), QProcess::Running);
    }

    // Copies started at the same moment: one launcher, every other start ends with status 0.
    void simultaneousStartsGiveOneLauncher()
    {
        constexpr int kRounds = 20;
        constexpr int kCopies = 6;
        int wrongRefusals = 0;
        int twoLaunchers = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kCopies; ++i)
                StartCopy(*screenA);
            QVERIFY(WaitForLaunchers(*screenA, 1));
            const auto runningCopies = [this] {
                return std::count_if(copies.begin(), copies.end(),
                                     [](const auto& copy) { return copy->state() != QProcess::NotRunning; });
            };
            QTRY_VERIFY_WITH_TIMEOUT(runningCopies() <= 1, 60000);
            const int running = int(runningCopies());
            for (const auto& copy : copies) {
                if (copy->state() != QProcess::NotRunning)
                    continue;
                QCOMPARE(copy->exitCode(), 0);
                QCOMPARE(OwnWords(copy->readAllStandardError()), QByteArray());
            }
            wrongRefusals += running == 0;
            twoLaunchers += running > 1;
            QCOMPARE(running, 1);
            cleanup();
        }
        qInfo("%d starts in %d rounds: %d wrong refusals, %d rounds with two launchers", kRounds * kCopies,
              kRounds, wrongRefusals, twoLaunchers);
    }

    // --help and --version print and end, with no display, no window and no lock, also while a
    // copy runs on the desktop.
    void helpAndVersionNeedNoWindowNorLock_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--help") << QStringLiteral("--help")
                                << QStringLiteral("引数なしで起動すると、ランチャーを開きます。");
        QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("--version");
        QTest::newRow("--version") << QStringLiteral("--version")
                                   << QStringLiteral("tesvali ") + QLatin1String(kVersion) +
                                          QLatin1Char('\n');
    }
    void helpAndVersionNeedNoWindowNorLock()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        environmentChange = [](QProcessEnvironment& env, const QString&) {
            env.remove(QStringLiteral("DISPLAY"));
        };
        QProcess* alone = StartCopy(*screenA, {option});
        QVERIFY(alone->waitForFinished(30000));
        QCOMPARE(alone->exitCode(), 0);
        QVERIFY(QString::fromUtf8(alone->readAllStandardOutput()).contains(expected));
        QCOMPARE(QDir(runtimeDir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

        environmentChange = {};
        StartCopy(*screenA);
        QVERIFY(WaitForLaunchers(*screenA, 1));
        QProcess* beside = StartCopy(*screenA, {option});
        QVERIFY(beside->waitForFinished(30000));
        QCOMPARE(beside->exitCode(), 0);
        QVERIFY(QString::fromUtf8(beside->readAllStandardOutput()).contains(expected));
    }

    void unknownOptionEndsWithAMessage()
    {
        QProcess* copy = StartCopy(*screenA, {QStringLiteral("--no-such-option")});
        QVERIFY(copy->waitForFinished(30000));
        QCOMPARE(copy->exitCode(), 1);
        QVERIFY(copy->readAllStandardError().contains("no-such-option"));
        QCOMPARE(screenA->LauncherWindows(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
