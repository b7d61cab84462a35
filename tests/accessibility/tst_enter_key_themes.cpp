// SPDX-License-Identifier: GPL-3.0-or-later
// Enter in any text box of a calculator presses "Ans", under every platform theme. Themes differ
// in the keys that press a control (the GNOME and GTK themes count Return and Enter among them),
// and the theme is chosen when the program starts; so each theme gets a copy of this program of
// its own, on a private X server (Xvfb), which drives both windows and reports what went wrong.
#include "stress/stress_window.h"
#include "support/private_x_server.h"
#include "support/scripted_messages.h"
#include "support/window_fixtures.h"
#include "support/window_steps.h"
#include "thickness/thickness_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kThemeNotLoaded = 77;

// ---- The copy on the X server

void Click(QWidget& window, const char* name)
{
    PerformSteps(&window, {Click(QLatin1String(name))});
}

void Type(QWidget& window, const char* name, const char* text)
{
    PerformSteps(&window, {Type(QLatin1String(name), QLatin1String(text))});
}

// Whether a frame as Qt makes it, without the program's look, keeps Enter from the window under
// this theme: the fault the frames of the calculators must not have.
bool BareFrameKeepsEnter()
{
    QDialog dialog;
    auto* frame = new QGroupBox(QStringLiteral("frame"), &dialog);
    frame->setGeometry(0, 0, 200, 80);
    auto* box = new QLineEdit(frame);
    box->setGeometry(10, 30, 100, 24);
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->setGeometry(10, 90, 80, 24);
    button->setDefault(true);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        return false;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    return clicks == 0;
}

// Presses Return and Enter in each box and counts the clicks of "Ans": one for each key. The run
// hides and shows the result boxes again, so the focus is put into the box before each key.
QStringList PressEnterIn(QWidget& window, const QStringList& boxes)
{
    QStringList problems;
    auto* ans = window.findChild<QPushButton*>(QStringLiteral("cmd1"));
    int clicks = 0;
    const QMetaObject::Connection counting =
        QObject::connect(ans, &QPushButton::clicked, [&clicks] { ++clicks; });
    for (const QString& name : boxes) {
        auto* box = window.findChild<QLineEdit*>(name);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            const QString keyName =
                key == Qt::Key_Return ? QStringLiteral("Return") : QStringLiteral("Enter");
            if (!box->isVisible() || !box->isEnabled()) {
                problems << QStringLiteral("%1 %2: the box is not open for %3")
                                .arg(window.objectName(), name, keyName);
                continue;
            }
            box->setFocus(Qt::TabFocusReason);
            const int before = clicks;
            QTest::keyClick(box, key);
            if (clicks != before + 1)
                problems << QStringLiteral("%1 %2: %3 pressed \"Ans\" %4 times")
                                .arg(window.objectName(), name, keyName)
                                .arg(clicks - before);
        }
    }
    QObject::disconnect(counting);
    return problems;
}

template <typename Window> bool Open(Window& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

int RunOnTheXServer(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString theme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    if (theme == QLatin1String("gtk3")) {
        // Qt falls back to its own theme when the plugin cannot be loaded.
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly) || !maps.readAll().contains("libqgtk3.so")) {
            std::printf("the GTK platform theme was not loaded\n");
            return kThemeNotLoaded;
        }
    }
    ScriptedMessages messages;
    QStringList problems;
    const bool faultShows = BareFrameKeepsEnter();
    const bool faultExpected = theme == QLatin1String("gnome") || theme == QLatin1String("gtk3");
    if (faultShows != faultExpected)
        problems << QStringLiteral("under the theme \"%1\" a bare frame %2 Enter: the test does not meet "
                                   "the theme it was made for")
                        .arg(theme, faultShows ? QStringLiteral("keeps") : QStringLiteral("passes on"));
    {
        // Every row open: both pressures, the displacement, no links; then the result box.
        StressWindow window;
        if (!Open(window))
            problems << QStringLiteral("frm2 did not become active");
        EnterEveryStressRow(&window);
        problems << PressEnterIn(
            window, {"txt4_0", "txt4_1", "txt4_2", "txt4_3", "txt4_4", "txt4_5", "txt4_6", "txta1"});
    }
    {
        ThicknessWindow window;
        if (!Open(window))
            problems << QStringLiteral("frm5 did not become active");
        Type(window, "txt1_0", "1000");
        Type(window, "txt1_1", "1");
        Type(window, "txt1_2", "100");
        problems << PressEnterIn(window, {"txt1_0", "txt1_1", "txt1_2", "txt2_0", "txt2_1", "txt2_2"});
        // Thin mode with the allowable stress opens the other five boxes.
        Click(window, "opt1_1");
        Click(window, "opt7_3");
        const char* const values[][2] = {
            {"txt1_3", "1000"}, {"txt1_4", "1"}, {"txt1_5", "10"}, {"txt1_6", "0.8"}, {"txt1_7", "1"}};
        for (const auto& value : values)
            Type(window, value[0], value[1]);
        problems << PressEnterIn(window, {"txt1_3", "txt1_4", "txt1_5", "txt1_6", "txt1_7"});
    }
    for (const QString& problem : problems)
        std::printf("%s\n", qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}

// ---- The test

} // namespace

class TestEnterKeyThemes : public QObject {
    Q_OBJECT

private slots:
    void enterPressesAns_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("Qt's own theme") << QString();
        QTest::newRow("GNOME") << QStringLiteral("gnome");
        QTest::newRow("GTK") << QStringLiteral("gtk3");
    }
    void enterPressesAns()
    {
        QFETCH(QString, theme);
        if (theme == QLatin1String("gtk3")) {
            const QString plugin =
                QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes/libqgtk3.so");
            if (!QFileInfo::exists(plugin))
                QSKIP("The GTK platform theme is not installed (package qt6-gtk-platformtheme; "
                      "scripts/setup.sh installs it)");
        }
        PrivateXServer server;
        if (!server.Start())
            QSKIP("Xvfb (package xvfb) is needed: scripts/setup.sh installs it");
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESVALI_ON_X_SERVER"), QStringLiteral("1"));
        environment.insert(QStringLiteral("DISPLAY"), server.Display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Only the theme asked for: no desktop of the caller's may choose one.
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        environment.remove(QStringLiteral("DESKTOP_SESSION"));
        environment.remove(QStringLiteral("KDE_FULL_SESSION"));
        if (theme.isEmpty())
            environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        else
            environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), theme);

        QProcess copy;
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(copy.waitForStarted(30000));
        QVERIFY(copy.waitForFinished(300000));
        const QString output = QString::fromLocal8Bit(copy.readAll());
        if (copy.exitCode() == kThemeNotLoaded)
            QSKIP(qPrintable(QStringLiteral("The GTK platform theme is installed but did not load: ") +
                             output));
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, qPrintable(output));
    }
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet("TESVALI_ON_X_SERVER"))
        return RunOnTheXServer(argc, argv);
    QCoreApplication app(argc, argv);
    TestEnterKeyThemes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_enter_key_themes.moc"
