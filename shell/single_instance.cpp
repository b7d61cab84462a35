// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/single_instance.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a second start waits for the running copy to answer. A copy that has just taken the
// lock answers once its launcher exists, which takes a while on a busy machine.
constexpr int kAnswerWaitMs = 20000;
constexpr int kRetryMs = 50;

QString Sanitised(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
}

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
    return Sanitised(display.isEmpty() ? platform : platform + QLatin1Char('-') + display);
}

// A directory only this user may enter: a real directory (no link), the user's own, with no
// rights for group or others. Anything else may be another user's trap.
bool IsPrivateDirectory(const QString& path)
{
    struct stat info {};
    return QDir::isAbsolutePath(path) && lstat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// ~/.cache/tesvali, made private when it is the user's own and missing or too open.
QString HomeFallback()
{
    const QString home = QDir::homePath();
    if (!QDir::isAbsolutePath(home) || home == QDir::rootPath())
        return {};
    const QString cache = home + QStringLiteral("/.cache");
    const QString dir = cache + QStringLiteral("/tesvali");
    mkdir(QFile::encodeName(cache).constData(), 0700);
    mkdir(QFile::encodeName(dir).constData(), 0700);
    struct stat info {};
    if (lstat(QFile::encodeName(dir).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == geteuid() && (info.st_mode & 077) != 0)
        chmod(QFile::encodeName(dir).constData(), 0700);
    return dir;
}

void Tell(const QString& text)
{
    std::fprintf(stderr, "tesvali: %s\n", qUtf8Printable(text));
}

} // namespace

SingleInstance::SingleInstance(const QString& fileToOpen) : fileToOpen_(fileToOpen)
{
    const QString key = DesktopKey();
    // Each place with the base name of its lock and socket. Under the home directory the host is
    // part of the name: a home shared between machines must not join their desktops.
    QStringList places;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateDirectory(runtime))
        places << runtime + QStringLiteral("/tesvali-") + key;
    const QString fallback = HomeFallback();
    if (IsPrivateDirectory(fallback))
        places << fallback + QStringLiteral("/tesvali-") + Sanitised(QSysInfo::machineHostName()) +
                      QLatin1Char('-') + key;

    const QDeadlineTimer deadline(kAnswerWaitMs);
    for (;;) {
        // The lock is taken at every usable place, not only the first: two starts that see
        // different places (XDG_RUNTIME_DIR set for one and not for the other, or a runtime
        // directory that became usable meanwhile) still meet at the one they share.
        QStringList ours;
        QString held; // where another copy holds the lock
        for (const QString& candidate : std::as_const(places)) {
            const Place place = TryLockAt(candidate);
            if (place == Place::Ours)
                ours << candidate;
            else if (place == Place::Held) {
                held = candidate;
                break;
            }
        }
        if (held.isEmpty() && ours.isEmpty()) {
            Tell(QStringLiteral(
                     "二重起動を確かめる場所がありません（XDG_RUNTIME_DIR も %1 も、このユーザー専用の"
                     "使えるディレクトリではありません）。確かめずに起動します。")
                     .arg(fallback.isEmpty() ? QStringLiteral("~/.cache/tesvali") : fallback));
            return;
        }
        if (held.isEmpty()) {
            for (const QString& base : std::as_const(ours))
                sockets_ << base + QStringLiteral(".sock");
            return;
        }
        ReleaseLocks(); // another copy runs: this one holds nothing
        anotherCopyRuns_ = true;
        if (AskToRaise(held + QStringLiteral(".sock"))) {
            raised_ = true;
            return;
        }
        if (deadline.hasExpired()) {
            Tell(QStringLiteral(
                "このデスクトップでは Tesvali がすでに動いていますが、応答がないため前面に出せません"
                "でした。このコピーは終了します。"));
            return;
        }
        // The running copy may be starting, or ending: ask again, or take its place.
        anotherCopyRuns_ = false;
        QThread::msleep(kRetryMs);
    }
}

SingleInstance::~SingleInstance()
{
    ReleaseLocks();
}

void SingleInstance::ReleaseLocks()
{
    // The kernel drops a lock with its last descriptor, also when the process dies.
    for (int fd : fds_)
        close(fd);
    fds_.clear();
}

SingleInstance::Place SingleInstance::TryLockAt(const QString& base)
{
    const QByteArray path = QFile::encodeName(base + QStringLiteral(".lock"));
    // Read-only is enough for the lock, and opens a lock file that is there on a full or
    // read-only file system. The content is never read: an old, empty or garbage file is as good.
    int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = open(path.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) // another start made it just now
        fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Place::Unusable;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Place::Unusable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fds_.push_back(fd);
        return Place::Ours;
    }
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Place::Held : Place::Unusable;
}

bool SingleInstance::AskToRaise(const QString& socketPath) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000))
        return false;
    // An activation token of the desktop that started this copy lets the running copy take the
    // focus where the compositor asks for one.
    // A case file to open goes first, its path in Base64 (any byte may be in a file name).
    if (!fileToOpen_.isEmpty())
        socket.write("open " + QFile::encodeName(fileToOpen_).toBase64() + '\n');
    socket.write("raise " + qgetenv("XDG_ACTIVATION_TOKEN") + '\n');
    if (!socket.waitForBytesWritten(5000))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(10000))
            return false;
    return socket.readLine() == "raised\n";
}

void SingleInstance::Listen(const QString& socketPath)
{
    auto* server = new QLocalServer(this);
    // Only the lock holder gets here, so a socket left there is a dead copy's.
    QLocalServer::removeServer(socketPath);
    if (!server->listen(socketPath))
        return; // the rule holds without it; a later start says it could not raise this copy
    connect(server, &QLocalServer::newConnection, this, [this, server] { Answer(server); });
}

void SingleInstance::RaiseOnRequest(QWidget* launcher)
{
    launcher_ = launcher;
    for (const QString& socketPath : std::as_const(sockets_))
        Listen(socketPath);
}

void SingleInstance::Answer(QLocalServer* server)
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine())
                return;
            QByteArray line = socket->readLine().trimmed();
            if (line.startsWith("open ")) {
                socket->setProperty("fileToOpen", QFile::decodeName(QByteArray::fromBase64(line.mid(5))));
                if (!socket->canReadLine())
                    return;
                line = socket->readLine().trimmed();
            }
            if (!line.startsWith("raise"))
                return socket->disconnectFromServer();
            const QByteArray token = line.mid(5).trimmed();
            if (!token.isEmpty())
                qputenv("XDG_ACTIVATION_TOKEN", token);
            // Every other window is modal: the one in front is the one the user can use.
            QWidget* target = QApplication::activeModalWidget();
            if (!target)
                target = launcher_;
            if (target) {
                target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
                target->show();
                target->raise();
                target->activateWindow();
            }
            socket->write("raised\n");
            socket->flush();
            const QString file = socket->property("fileToOpen").toString();
            socket->disconnectFromServer();
            // Opened from the event loop, not inside this answer: opening may show windows.
            if (!file.isEmpty())
                QTimer::singleShot(0, this, [this, file] { emit OpenRequested(file); });
        });
    }
}
