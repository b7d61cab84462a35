// Start-up: one copy per user and desktop, then the launcher for the whole run.
#include "shell/launcher_window.h"
#include "shell/module1.h"
#include "shell/qt_translations.h"
#include "shell/single_instance.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InstallQtTranslations();
    // The application name stays the executable's name: the lock file compares it with the
    // holder's process to tell a live owner from a reused process id.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tesvali.Tesvali"));

    // Another copy runs: end at once, silently, before any window exists.
    const SingleInstanceLock lock;
    if (lock.AnotherCopyRuns())
        return 0;

    LauncherEnlarged = false;
    LauncherWindow launcher;
    launcher.show();
    return app.exec();
}
