// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the command line, one copy per user and desktop, then the launcher for the whole run.
// What the launcher's first frame does not need waits until it is painted.
#include "common/after_first_paint.h"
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
    // Arguments (beyond Qt's own, which the application has taken) are refused with the usage in
    // Qt's Japanese words, and a case file may be told with a message box: both need the words
    // now. A start without any needs neither the check nor the words yet.
    const bool arguments = QCoreApplication::arguments().size() > 1;
    QString caseFile;
    if (arguments) {
        EnsureQtTranslations();
        caseFile = RejectUnknownArguments();
    }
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
    QObject::connect(&instance, &SingleInstance::OpenRequested, &launcher, &LauncherWindow::OpenCase);
    // The launcher's captions are the program's own: Qt's words are first needed by a message box
    // or a dialog, which only the user's action on the painted launcher can open.
    AfterFirstPaint(&launcher, [&instance, &launcher] {
        EnsureQtTranslations();
        instance.RaiseOnRequest(&launcher);
    });
    launcher.show();
    if (!caseFile.isEmpty())
        QTimer::singleShot(0, &launcher, [&launcher, caseFile] { launcher.OpenCase(caseFile); });
    return app.exec();
}
