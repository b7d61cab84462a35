// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the command line, one copy per user and desktop, then the launcher for the whole run.
#include "shell/command_line.h"
#include "shell/launcher_window.h"
#include "shell/module1.h"
#include "shell/qt_translations.h"
#include "shell/single_instance.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    InstallQtTranslations();
    const QString caseFile = RejectUnknownArguments();
    // The window class is the application name: the desktop id, so that desktop shells link the
    // windows to the desktop entry.
    QCoreApplication::setApplicationName(QStringLiteral("org.tesvali.Tesvali"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tesvali.Tesvali"));

    // Another copy runs: it is asked to raise its window (and to open the case file given), and
    // this one ends before any window.
    SingleInstance instance(caseFile);
    if (instance.AnotherCopyRuns())
        return instance.SecondStartStatus();

    LauncherEnlarged = false;
    LauncherWindow launcher;
    instance.RaiseOnRequest(&launcher);
    QObject::connect(&instance, &SingleInstance::OpenRequested, &launcher, &LauncherWindow::OpenCase);
    launcher.show();
    if (!caseFile.isEmpty())
        QTimer::singleShot(0, &launcher, [&launcher, caseFile] { launcher.OpenCase(caseFile); });
    return app.exec();
}
