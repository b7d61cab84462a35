#include "shell/single_instance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The desktop this copy shows its windows on: the platform plus its display name, with the screen
// number dropped (":0" and ":0.0" are one desktop).
QString DesktopKey()
{
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform.startsWith(QLatin1String("wayland")))
        display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    else if (platform == QLatin1String("xcb"))
        display = qEnvironmentVariable("DISPLAY").remove(QRegularExpression(QStringLiteral("\\.\\d+$")));
    QString key = display.isEmpty() ? platform : platform + QLatin1Char('-') + display;
    return key.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
}

} // namespace

QString SingleInstanceLockPath()
{
    // Per user: Qt creates the fallback runtime directory with mode 0700 when XDG_RUNTIME_DIR is
    // not set, and refuses one that another user owns.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        return {};
    return QDir(dir).filePath(QStringLiteral("tesvali-%1.lock").arg(DesktopKey()));
}

SingleInstanceLock::SingleInstanceLock()
{
    const QString path = SingleInstanceLockPath();
    if (path.isEmpty())
        return; // nothing to coordinate through: this copy runs
    file_ = std::make_unique<QLockFile>(path);
    // Stale only when its owner is gone, never because of its age: a copy may run for days.
    file_->setStaleLockTime(0);
    anotherCopyRuns_ = !file_->tryLock(0) && file_->error() == QLockFile::LockFailedError;
}

SingleInstanceLock::~SingleInstanceLock() = default;
