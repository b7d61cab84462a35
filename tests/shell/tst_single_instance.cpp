// One copy per user and desktop, with the real program: copies run on private X servers (Xvfb)
// and share a private runtime directory, so the test never meets a copy the user runs.
#include "common/version.h"
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kCaption = QStringLiteral(" Tesvali v") + QLatin1String(kVersion);

// A private X server on a free display number, ended by its process id.
class XServer {
public:
    bool Start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        // -displayfd: the server picks a free display and writes its number when it is ready.
        process_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24")});
        if (!process_.waitForStarted(30000))
            return false;
        QByteArray number;
        while (!number.endsWith('\n') && process_.waitForReadyRead(30000))
            number += process_.readAllStandardOutput();
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return number.endsWith('\n');
    }
    ~XServer()
    {
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished();
    }
    QString Display() const { return display_; }

    // Top-level windows on this display that carry the launcher's caption.
    int LauncherWindows() const
    {
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display_,
                                                    QStringLiteral("-root"), QStringLiteral("-tree")});
        if (!xwininfo.waitForFinished(30000))
            return -1;
        return QString::fromUtf8(xwininfo.readAllStandardOutput())
            .count(QLatin1Char('"') + kCaption + QLatin1Char('"'));
    }

private:
    QProcess process_;
    QString display_;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<XServer> screenA;
    std::unique_ptr<XServer> screenB;
    std::unique_ptr<QTemporaryDir> runtimeDir;
    std::vector<std::unique_ptr<QProcess>> copies;

    QProcess* StartCopy(const XServer& screen)
    {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), screen.Display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir->path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        copy->setProcessEnvironment(env);
        copy->start(QStringLiteral(TESVALI_EXECUTABLE), {});
        copies.push_back(std::move(copy));
        return copies.back().get();
    }

    QString LockFile(const XServer& screen) const
    {
        return QDir(runtimeDir->path())
            .filePath(QStringLiteral("tesvali-xcb-_%1.lock").arg(screen.Display().mid(1)));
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
        runtimeDir = std::make_unique<QTemporaryDir>(); // mode 0700, as a runtime directory must be
        QVERIFY(runtimeDir->isValid());
    }

    void cleanup()
    {
        for (auto& copy : copies) {
            copy->kill();
            copy->waitForFinished();
        }
        copies.clear();
        QTRY_COMPARE_WITH_TIMEOUT(screenA->LauncherWindows(), 0, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(screenB->LauncherWindows(), 0, 30000);
    }

    void secondStartEndsAtOnceWithoutAWindow()
    {
        QProcess* first = StartCopy(*screenA);
        QTRY_COMPARE_WITH_TIMEOUT(screenA->LauncherWindows(), 1, 60000);
        QVERIFY(QFile::exists(LockFile(*screenA)));

        QProcess* second = StartCopy(*screenA);
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(second->readAllStandardError(), QByteArray()); // silently
        QCOMPARE(second->readAllStandardOutput(), QByteArray());

        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(screenA->LauncherWindows(), 1);
        QVERIFY(QFile::exists(LockFile(*screenA)));
    }

    void killedCopyDoesNotBlockTheNextStart()
    {
        QProcess* first = StartCopy(*screenA);
        QTRY_COMPARE_WITH_TIMEOUT(screenA->LauncherWindows(), 1, 60000);
        first->kill(); // SIGKILL: no chance to remove its lock
        QVERIFY(first->waitForFinished(30000));
        QVERIFY(QFile::exists(LockFile(*screenA))); // the lock is left behind

        QProcess* next = StartCopy(*screenA);
        QTRY_COMPARE_WITH_TIMEOUT(screenA->LauncherWindows(), 1, 60000);
        QCOMPARE(next->state(), QProcess::Running);
    }

    // The rule is per desktop: a copy on another display runs beside the first.
    void copyOnAnotherDisplayRuns()
    {
        QProcess* first = StartCopy(*screenA);
        QTRY_COMPARE_WITH_TIMEOUT(screenA->LauncherWindows(), 1, 60000);
        QProcess* other = StartCopy(*screenB);
        QTRY_COMPARE_WITH_TIMEOUT(screenB->LauncherWindows(), 1, 60000);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(other->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
