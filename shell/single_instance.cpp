// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/single_instance.h"

#include "shell/qt_translations.h"

#include "common/messages.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The socket is plain AF_UNIX through the kernel's own calls, watched by QtCore's QSocketNotifier.
// QtNetwork's local socket would link that library, and with it Kerberos, GSSAPI, libproxy and
// more, loaded at every start for one small request.

namespace {

// How long a second start waits for the running copy to answer. The copy answers on a thread of
// its own, so one that is still making its launcher, or busy in a window, answers at once too;
// one that does not answer by then is stopped or hung, and the user hears so.
constexpr int kAnswerWaitMs = 2000;
constexpr int kStartingWaitMs = 10000;
constexpr int kRetryMs = 50;
// A running copy accepts at once; a full queue of connections is waited on this long per place.
constexpr int kConnectWaitMs = 500;
const QByteArray kRaising = "raising\n";
// A later start sends its request at once and waits two seconds for the answer: a peer still
// without a whole request after this, or with more bytes than any request (a path of PATH_MAX
// in Base64 and a token), is not one.
constexpr int kPeerLimitMs = 5000;
constexpr qsizetype kMaxRequestBytes = 64 * 1024;
constexpr qsizetype kMaxAnswerBytes = 1024;
constexpr int kBacklog = 50;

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

// A descriptor owned: closed once, whatever path leaves the scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { Reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    void Reset()
    {
        if (fd_ >= 0)
            close(fd_); // not retried on EINTR: on Linux the descriptor is gone either way
        fd_ = -1;
    }
    int fd_ = -1;
};

// A local socket's address holds its path and the closing NUL. A longer path is refused, never
// cut: a cut path names another file.
constexpr size_t kMaxSocketPathBytes = sizeof(sockaddr_un::sun_path) - 1;

bool FillAddress(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) > kMaxSocketPathBytes || path.contains('\0'))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

QString TooLong(const QByteArray& path)
{
    return QStringLiteral("%1 はソケットのパスとして長すぎます（%2 バイトまで、このパスは %3 バイト）。")
        .arg(QFile::decodeName(path))
        .arg(kMaxSocketPathBytes)
        .arg(path.size());
}

int PollTimeout(const QDeadlineTimer& deadline)
{
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, 1000));
}

// Waits until fd is ready for events, or the deadline passes.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, PollTimeout(deadline));
        if (ready > 0)
            return true;
        if ((ready < 0 && errno != EINTR) || deadline.hasExpired())
            return false;
    }
}

// Writes all of data, in as many pieces as the socket takes; false when the peer is gone or the
// deadline passes first. No SIGPIPE: a peer that went away is an answer, not a reason to die.
bool SendAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline)
{
    const char* next = data.constData();
    size_t left = size_t(data.size());
    while (left > 0) {
        const ssize_t sent = send(fd, next, left, MSG_NOSIGNAL);
        if (sent > 0) {
            next += sent;
            left -= size_t(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

enum class Received { More, Ended, TooMuch };

// Appends what fd holds now to received. More: the peer may send more later.
Received ReceiveAvailable(int fd, QByteArray& received, qsizetype limit)
{
    char chunk[4096];
    for (;;) {
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            received.append(chunk, qsizetype(got));
            if (received.size() > limit)
                return Received::TooMuch;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Received::More;
        } else {
            return Received::Ended; // end of stream, or the connection failed
        }
    }
}

// A socket connected to the copy listening at path, or none: nothing there, a dead copy's file,
// or a path too long for a socket. A local connection is made at once or refused; only a full
// queue of connections is waited on.
Descriptor ConnectTo(const QByteArray& path, const QDeadlineTimer& deadline)
{
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return {};
    Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd)
        return {};
    for (;;) {
        if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
            errno == EISCONN)
            return fd;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || deadline.hasExpired())
            return {};
        QThread::msleep(10);
    }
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

    // A place whose socket path is too long for a socket has no copy listening there.
    QStringList tooLong;
    for (const QString& path : std::as_const(sockets))
        if (size_t(QFile::encodeName(path).size()) > kMaxSocketPathBytes)
            tooLong << path;
    const bool reachable = tooLong.size() < sockets.size();

    // A copy that takes a connection and says nothing is stopped or hung: two seconds from the
    // first connection it accepted. One that does not listen yet is still painting its first frame
    // (it listens after that): longer. With no socket to ask, only a copy that is ending could
    // still give way.
    std::optional<QDeadlineTimer> answerDeadline;
    const QDeadlineTimer startingDeadline(kStartingWaitMs);
    const QDeadlineTimer unreachableDeadline(kAnswerWaitMs);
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
        const Answer answer = AskToRaise(sockets, answerDeadline);
        if (answer == Answer::Raising) {
            raised_ = true;
            return;
        }
        const bool givenUp = !reachable                 ? unreachableDeadline.hasExpired()
                             : answer == Answer::Silent ? answerDeadline->hasExpired()
                                                        : startingDeadline.hasExpired();
        if (givenUp) {
            for (const QString& path : std::as_const(tooLong))
                Tell(TooLong(QFile::encodeName(path)) + QStringLiteral("ここには尋ねられません。"));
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
                                                  std::optional<QDeadlineTimer>& answerDeadline) const
{
    // An activation token of the desktop that started this copy lets the running copy take the
    // focus where the compositor asks for one.
    QByteArray request;
    // A case file to open goes first, its path in Base64 (any byte may be in a file name).
    if (!fileToOpen_.isEmpty())
        request += "open " + QFile::encodeName(fileToOpen_).toBase64() + '\n';
    request += "raise " + qgetenv("XDG_ACTIVATION_TOKEN") + '\n';
    struct Asked {
        Descriptor fd;
        QByteArray received;
    };
    std::vector<Asked> asked;
    bool reached = false; // a copy accepted, whether or not it still reads
    for (const QString& path : sockets) {
        const qint64 left = answerDeadline ? answerDeadline->remainingTime() : kConnectWaitMs;
        Descriptor fd =
            ConnectTo(QFile::encodeName(path), QDeadlineTimer(std::clamp<qint64>(left, 1, kConnectWaitMs)));
        if (!fd)
            continue;
        reached = true;
        if (!answerDeadline)
            answerDeadline = QDeadlineTimer(kAnswerWaitMs);
        if (SendAll(fd.get(), request, *answerDeadline))
            asked.push_back({std::move(fd), {}});
    }
    if (!reached)
        return Answer::NoListener;
    while (!asked.empty() && !answerDeadline->hasExpired()) {
        std::vector<pollfd> waiting;
        for (const Asked& one : asked)
            waiting.push_back({one.fd.get(), POLLIN, 0});
        if (poll(waiting.data(), nfds_t(waiting.size()), PollTimeout(*answerDeadline)) < 0 && errno != EINTR)
            break;
        for (size_t i = waiting.size(); i-- > 0;) {
            if (waiting[i].revents == 0)
                continue;
            Asked& one = asked[i];
            const Received got = ReceiveAvailable(one.fd.get(), one.received, kMaxAnswerBytes);
            const qsizetype end = one.received.indexOf('\n');
            if (end >= 0) {
                if (one.received.left(end + 1) == kRaising)
                    return Answer::Raising;
                asked.erase(asked.begin() + qsizetype(i)); // an answer, but not ours
            } else if (got != Received::More) {
                asked.erase(asked.begin() + qsizetype(i)); // gone, or garbage without end
            }
        }
    }
    return Answer::Silent;
}

namespace {

// One later start, connected: its request is read as it arrives, in any pieces, and answered
// once whole. A peer that sends garbage or stays silent is dropped; the copy goes on.
class Peer : public QObject {
public:
    using Answer = std::function<void(const QByteArray& token, const QString& file)>;
    Peer(Descriptor fd, Answer answer, QObject* parent)
        : QObject(parent), fd_(std::move(fd)), answer_(std::move(answer)),
          notifier_(new QSocketNotifier(fd_.get(), QSocketNotifier::Read, this))
    {
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
        QTimer::singleShot(kPeerLimitMs, this, [this] { Drop(); });
    }
    ~Peer() override { delete notifier_; } // before the descriptor closes

private:
    void Read()
    {
        const Received got = ReceiveAvailable(fd_.get(), received_, kMaxRequestBytes);
        qsizetype end = 0;
        while ((end = received_.indexOf('\n')) >= 0) {
            const QByteArray line = received_.left(end + 1).trimmed();
            received_.remove(0, end + 1);
            if (line.startsWith("open ")) {
                file_ = QFile::decodeName(QByteArray::fromBase64(line.mid(5)));
                continue;
            }
            if (line.startsWith("raise")) {
                SendAll(fd_.get(), kRaising, QDeadlineTimer(kAnswerWaitMs));
                answer_(line.mid(5).trimmed(), file_);
            }
            return Drop();
        }
        if (got != Received::More)
            Drop(); // ended before a whole request, or sent more than any request is
    }
    void Drop()
    {
        notifier_->setEnabled(false);
        deleteLater();
    }

    Descriptor fd_;
    Answer answer_;
    QSocketNotifier* notifier_;
    QByteArray received_;
    QString file_;
};

// The listening socket at one place, on the answering thread. Its file goes with it, as a
// copy that ends leaves no socket behind; the lock is released only after.
class Listener : public QObject {
public:
    Listener(Descriptor fd, QByteArray path, Peer::Answer answer, QObject* parent)
        : QObject(parent), fd_(std::move(fd)), path_(std::move(path)), answer_(std::move(answer)),
          notifier_(new QSocketNotifier(fd_.get(), QSocketNotifier::Read, this))
    {
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
    }
    ~Listener() override
    {
        delete notifier_;
        fd_ = {};
        unlink(path_.constData());
    }

private:
    void Accept()
    {
        for (;;) {
            const int fd = accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                new Peer(Descriptor(fd), answer_, this);
                continue;
            }
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors for now: the pending start stays queued; look again shortly
                // rather than spin on a socket that stays readable.
                notifier_->setEnabled(false);
                QTimer::singleShot(kRetryMs, this, [this] { notifier_->setEnabled(true); });
            }
            return; // EAGAIN: none left
        }
    }

    Descriptor fd_;
    QByteArray path_;
    Peer::Answer answer_;
    QSocketNotifier* notifier_;
};

// A listening socket at path, or none: the copy holds the rule without it, and later starts
// ask the other places.
Descriptor ListenAt(const QByteArray& path)
{
    sockaddr_un address{};
    if (!FillAddress(path, address)) {
        Tell(TooLong(path) + QStringLiteral("この場所では待ち受けません。"));
        return {};
    }
    // Only the lock holder gets here, so a socket left there is a dead copy's. A directory in
    // the way stays, and the place goes without a socket.
    struct stat info {};
    if (stat(path.constData(), &info) == 0)
        unlink(path.constData());
    Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd || bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    if (listen(fd.get(), kBacklog) != 0) {
        unlink(path.constData());
        return {};
    }
    return fd;
}

} // namespace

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
    // Raised and opened from the window's event loop, not inside the answer: opening may show
    // windows.
    const Peer::Answer answer = [this](const QByteArray& token, const QString& file) {
        QMetaObject::invokeMethod(
            this,
            [this, token, file] {
                Raise(token);
                if (!file.isEmpty())
                    emit OpenRequested(file);
            },
            Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(
        context,
        [context, bases, answer] {
            for (const QString& base : bases) {
                const QByteArray path = QFile::encodeName(base + QStringLiteral(".sock"));
                if (Descriptor fd = ListenAt(path))
                    new Listener(std::move(fd), path, answer, context);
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
