// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/single_instance.h"

#include "shell/qt_translations.h"

#include "common/messages.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a second start waits for the running copy to answer. The copy answers on a thread of
// its own, so one that is still making its launcher, or busy in a window, answers at once too;
// one that does not answer by then is stopped or hung, and the user hears so.
constexpr int kAnswerWaitMs = 2000;
constexpr int kStartingWaitMs = 10000;
constexpr int kRetryMs = 50;
const QByteArray kRaising = "raising\n";

QString Sanitised(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
}

} // namespace

// The X display name as one desktop: the screen number dropped and the local transport's "unix"
// host too, so ":2", ":2.0" and "unix:2" are one name.
QString NormalisedXDisplay(QString display)
{
    display.remove(QRegularExpression(QStringLiteral("\\.\\d+$")));
    if (display.startsWith(QLatin1String("unix:")))
        display.remove(0, 4);
    return display;
}

namespace {

// The desktop this copy shows its windows on: the platform plus its display name.
QString DesktopKey()
{
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform.startsWith(QLatin1String("wayland")))
        display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    else if (platform == QLatin1String("xcb"))
        display = NormalisedXDisplay(qEnvironmentVariable("DISPLAY"));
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

    QStringList sockets;
    for (const QString& base : std::as_const(places))
        sockets << base + QStringLiteral(".sock");

    // A copy that takes a connection and says nothing is stopped or hung: two seconds. One that
    // does not listen yet is still painting its first frame (it listens after that): longer.
    const QDeadlineTimer deadline(kAnswerWaitMs);
    const QDeadlineTimer startingDeadline(kStartingWaitMs);
    for (;;) {
        // The lock is taken at every usable place, not only the first: two starts that see
        // different places (XDG_RUNTIME_DIR set for one and not for the other, or a runtime
        // directory that became usable meanwhile) still meet at the one they share.
        QStringList ours;
        bool held = false; // another copy holds the lock at one place
        for (const QString& candidate : std::as_const(places)) {
            const Place place = TryLockAt(candidate);
            if (place == Place::Ours)
                ours << candidate;
            else if (place == Place::Held) {
                held = true;
                break;
            }
        }
        if (!held && ours.isEmpty()) {
            Tell(QStringLiteral(
                     "二重起動を確かめる場所がありません（XDG_RUNTIME_DIR も %1 も、このユーザー専用の"
                     "使えるディレクトリではありません）。確かめずに起動します。")
                     .arg(fallback.isEmpty() ? QStringLiteral("~/.cache/tesvali") : fallback));
            return;
        }
        if (!held) {
            bases_ = ours; // listened at once the launcher is painted
            return;
        }
        ReleaseLocks(); // another copy runs: this one holds nothing
        anotherCopyRuns_ = true;
        // Every place's socket: the running copy listens where it could make one, which need not
        // be where this start met its lock.
        const Answer answer = AskToRaise(sockets, deadline);
        if (answer == Answer::Raising) {
            raised_ = true;
            return;
        }
        if (answer == Answer::Silent ? deadline.hasExpired() : startingDeadline.hasExpired()) {
            Tell(QStringLiteral(
                "このデスクトップでは Tesvali がすでに動いていますが、応答がないため前面に出せません"
                "でした。このコピーは終了します。"));
            EnsureQtTranslations(); // the box's button in Qt's Japanese words
            WindowDialogue(nullptr).Tell(Notice("Tesvali は既に起動していますが、応答がありません。"));
            return;
        }
        // The running copy may be starting, or ending: ask again, or take its place.
        anotherCopyRuns_ = false;
        QThread::msleep(kRetryMs);
    }
}

SingleInstance::~SingleInstance()
{
    if (answering_) {
        answering_->quit();
        answering_->wait();
    }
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
    // Never blocking and never through a link: a FIFO or a device planted there must not hang the
    // start, and its type is checked before anything is done with it.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(path.constData(), kFlags);
    if (fd < 0 && errno == ENOENT)
        fd = open(path.constData(), kFlags | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) // another start made it just now
        fd = open(path.constData(), kFlags);
    if (fd < 0) {
        if (errno == ELOOP)
            Tell(QStringLiteral("%1 はシンボリックリンクです。この場所は使いません。")
                     .arg(QFile::decodeName(path)));
        return Place::Unusable;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        Tell(QStringLiteral("%1 は普通のファイルではありません。この場所は使いません。")
                 .arg(QFile::decodeName(path)));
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

SingleInstance::Answer SingleInstance::AskToRaise(const QStringList& sockets,
                                                  const QDeadlineTimer& deadline) const
{
    // An activation token of the desktop that started this copy lets the running copy take the
    // focus where the compositor asks for one.
    QByteArray request;
    // A case file to open goes first, its path in Base64 (any byte may be in a file name).
    if (!fileToOpen_.isEmpty())
        request += "open " + QFile::encodeName(fileToOpen_).toBase64() + '\n';
    request += "raise " + qgetenv("XDG_ACTIVATION_TOKEN") + '\n';
    std::vector<std::unique_ptr<QLocalSocket>> asked;
    for (const QString& path : sockets) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path); // a local socket connects at once, or not at all
        if (!socket->waitForConnected(int(std::clamp<qint64>(deadline.remainingTime(), 1, 500))))
            continue;
        socket->write(request);
        socket->flush();
        asked.push_back(std::move(socket));
    }
    if (asked.empty())
        return Answer::NoListener;
    while (!asked.empty() && !deadline.hasExpired()) {
        for (auto it = asked.begin(); it != asked.end();) {
            QLocalSocket& socket = **it;
            if (!socket.canReadLine())
                socket.waitForReadyRead(20);
            if (socket.canReadLine()) {
                if (socket.readLine() == kRaising)
                    return Answer::Raising;
                it = asked.erase(it);
            } else if (socket.state() != QLocalSocket::ConnectedState) {
                it = asked.erase(it);
            } else {
                ++it;
            }
        }
    }
    return Answer::Silent;
}

void SingleInstance::Listen(const QStringList& bases)
{
    // Later starts are answered on a thread of their own: a copy whose window is busy (still
    // being made, or in a long task) says at once that it lives, and raises the window as soon as
    // the window's thread is free. A stopped or hung process says nothing.
    answering_ = std::make_unique<QThread>();
    auto* context = new QObject;
    context->moveToThread(answering_.get());
    QObject::connect(answering_.get(), &QThread::finished, context, &QObject::deleteLater);
    answering_->start();
    QMetaObject::invokeMethod(
        context,
        [this, context, bases] {
            for (const QString& base : bases) {
                const QString socketPath = base + QStringLiteral(".sock");
                auto* server = new QLocalServer(context);
                // Only the lock holder gets here, so a socket left there is a dead copy's.
                QLocalServer::removeServer(socketPath);
                if (!server->listen(socketPath)) {
                    delete server; // the rule holds without it; later starts ask the other places
                    continue;
                }
                QObject::connect(server, &QLocalServer::newConnection, context,
                                 [this, server] { AnswerAt(server); });
            }
        },
        Qt::BlockingQueuedConnection);
}

void SingleInstance::RaiseOnRequest(QWidget* launcher)
{
    launcher_ = launcher;
    if (!bases_.isEmpty() && !answering_)
        Listen(bases_);
}

void SingleInstance::AnswerAt(QLocalServer* server)
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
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
            socket->write(kRaising);
            socket->flush();
            const QString file = socket->property("fileToOpen").toString();
            socket->disconnectFromServer();
            // Raised and opened from the window's event loop, not inside this answer: opening may
            // show windows.
            QMetaObject::invokeMethod(
                this,
                [this, token = line.mid(5).trimmed(), file] {
                    Raise(token);
                    if (!file.isEmpty())
                        emit OpenRequested(file);
                },
                Qt::QueuedConnection);
        });
    }
}

void SingleInstance::Raise(const QByteArray& token)
{
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token);
    // Every other window is modal: the one in front is the one the user can use.
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = launcher_;
    if (!target)
        return;
    target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
    target->show();
    target->raise();
    target->activateWindow();
}
