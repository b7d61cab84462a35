// SPDX-License-Identifier: GPL-3.0-or-later
#include "cups_proxy.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool Address(const std::string& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = send(fd, data, size, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

} // namespace

constexpr char kStop = 's', kResume = 'r';
constexpr auto kLongestHold = std::chrono::seconds(30);

CupsProxy::~CupsProxy()
{
    if (thread_.joinable()) {
        (void)!write(stop_[1], &kStop, 1);
        thread_.join();
    }
    for (Link& link : links_)
        Close(link);
    for (int fd : {listener_, stop_[0], stop_[1]})
        if (fd >= 0)
            close(fd);
}

bool CupsProxy::Start(const QString& socket, const QString& serverSocket, QString* why)
{
    serverSocket_ = QFile::encodeName(serverSocket).toStdString();
    sockaddr_un address;
    if (!Address(QFile::encodeName(socket).toStdString(), &address)) {
        *why = QStringLiteral("the proxy's socket path is too long");
        return false;
    }
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || pipe2(stop_, O_CLOEXEC) != 0) {
        *why = QStringLiteral("the proxy cannot listen: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

void CupsProxy::Resume()
{
    (void)!write(stop_[1], &kResume, 1);
}

void CupsProxy::Run()
{
    for (;;) {
        std::vector<pollfd> watched{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Link& link : links_) {
            // While holding, the clients' further bytes wait in their sockets.
            watched.push_back({link.client, short(holding_ ? 0 : POLLIN), 0});
            watched.push_back({link.server, POLLIN, 0});
        }
        int timeout = -1;
        if (holding_)
            timeout = int(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     holdUntil_ - std::chrono::steady_clock::now())
                                                     .count()));
        const int ready = poll(watched.data(), watched.size(), timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (ready == 0 && holding_) {
            EndStall();
            continue;
        }
        if (watched[0].revents) {
            char command = kStop;
            if (read(stop_[0], &command, 1) != 1 || command == kStop)
                return;
            if (holding_)
                EndStall();
            continue;
        }
        for (size_t i = 0; i < links_.size(); ++i) {
            const pollfd& client = watched[2 + 2 * i];
            const pollfd& server = watched[3 + 2 * i];
            if (((client.revents & (POLLIN | POLLHUP | POLLERR)) && !Pass(links_[i], true)) ||
                ((server.revents & (POLLIN | POLLHUP | POLLERR)) && !Pass(links_[i], false)))
                Close(links_[i]);
        }
        if (killed_) // every connection goes with the server
            for (Link& link : links_)
                Close(link);
        links_.erase(
            std::remove_if(links_.begin(), links_.end(), [](const Link& link) { return link.client < 0; }),
            links_.end());
        if (watched[1].revents & POLLIN) {
            Link link;
            link.client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            sockaddr_un address;
            link.server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (link.client < 0 || !Address(serverSocket_, &address) ||
                connect(link.server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                Close(link); // as a dead server would: the client sees the connection end
            else
                links_.push_back(std::move(link));
        }
    }
}

bool CupsProxy::Pass(Link& link, bool fromClient)
{
    unsigned char buffer[16384];
    const ssize_t got = read(fromClient ? link.client : link.server, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    if (fromClient && HoldsRequest(link, buffer, size_t(got)))
        return true;
    if (fromClient && ReachesStopPoint(link, buffer, size_t(got))) {
        link.held.assign(buffer, buffer + got);
        return true;
    }
    if (!fromClient && hideUtf8_)
        HideUtf8In(buffer, size_t(got));
    if (fromClient && victim_ && BeginsDocument(link, buffer, size_t(got))) {
        kill(victim_.exchange(0), SIGKILL); // once: the process id may be reused later
        killed_ = true;
        return false;
    }
    return WriteAll(fromClient ? link.server : link.client, buffer, size_t(got));
}

// A request starts with its HTTP request line; when armed, the second one is held back.
bool CupsProxy::HoldsRequest(Link& link, const unsigned char* data, size_t size)
{
    if (!stallArmed_)
        return false;
    static const char* const kMethods[] = {"POST ", "GET ", "PUT "};
    const bool startsRequest = std::any_of(std::begin(kMethods), std::end(kMethods), [&](const char* method) {
        return size >= std::strlen(method) && std::memcmp(data, method, std::strlen(method)) == 0;
    });
    if (!startsRequest || ++requestsSinceArmed_ < 2)
        return false;
    stallArmed_ = false;
    requestsSinceArmed_ = 0;
    stalled_ = true;
    holding_ = true;
    holdUntil_ = std::chrono::steady_clock::now() + kLongestHold;
    link.held.assign(data, data + size);
    return true;
}

void CupsProxy::EndStall()
{
    holding_ = false;
    if (stoppedServer_ > 0) {
        kill(stoppedServer_, SIGCONT);
        stoppedServer_ = 0;
    }
    for (Link& link : links_)
        if (!link.held.empty()) {
            if (!WriteAll(link.server, link.held.data(), link.held.size()))
                Close(link);
            link.held.clear();
        }
}

// At the armed point the server is stopped and this read and every later one held back.
bool CupsProxy::ReachesStopPoint(Link& link, const unsigned char* data, size_t size)
{
    const int point = stopPoint_;
    if (point < 0) {
        if (link.inDocument) {
            link.recent.insert(link.recent.end(), data, data + size);
            if (link.recent.size() > 64)
                link.recent.erase(link.recent.begin(), link.recent.end() - 64);
        }
        return false;
    }
    std::vector<unsigned char> bytes = link.recent;
    bytes.insert(bytes.end(), data, data + size);
    bool reached = false;
    if (point == int(StopPoint::AnyRequest)) {
        reached = true;
    } else if (point == int(StopPoint::CreateJob)) {
        reached = BeginsOperation(bytes, {5});
    } else if (point == int(StopPoint::DocumentBegins)) {
        reached = BeginsOperation(bytes, {2, 6});
    } else {
        // The chunked document ends with a chunk of size 0.
        if (!link.inDocument)
            link.inDocument = BeginsOperation(bytes, {2, 6});
        static const unsigned char kLastChunk[] = {'\r', '\n', '0', '\r', '\n', '\r', '\n'};
        reached = link.inDocument && std::search(bytes.begin(), bytes.end(), std::begin(kLastChunk),
                                                 std::end(kLastChunk)) != bytes.end();
    }
    link.recent.assign(bytes.size() > 64 ? bytes.end() - 64 : bytes.begin(), bytes.end());
    if (!reached)
        return false;
    stopPoint_ = -1;
    link.inDocument = false;
    stoppedServer_ = stopVictim_.exchange(0);
    if (stoppedServer_ > 0)
        kill(stoppedServer_, SIGSTOP);
    stalled_ = true;
    holding_ = true;
    holdUntil_ = std::chrono::steady_clock::now() + kLongestHold;
    return true;
}

bool CupsProxy::BeginsOperation(const std::vector<unsigned char>& bytes,
                                std::initializer_list<int> operations)
{
    static const unsigned char kEnd[] = {'\r', '\n', '\r', '\n'};
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), std::begin(kEnd), std::end(kEnd))) != bytes.end(); ++at) {
        auto body = at + 4;
        auto line = body;
        while (line != bytes.end() && std::isxdigit(*line))
            ++line;
        if (line != body && bytes.end() - line >= 2 && line[0] == '\r' && line[1] == '\n')
            body = line + 2;
        if (bytes.end() - body >= 4 && (body[0] == 1 || body[0] == 2) && body[2] == 0 &&
            std::find(operations.begin(), operations.end(), int(body[3])) != operations.end())
            return true;
    }
    return false;
}

// charset-supported's values, first or further, with utf-8 spelt as a charset nobody has; the
// lengths stay, so the answer stays well-formed.
void CupsProxy::HideUtf8In(unsigned char* data, size_t size) const
{
    static const std::string kPatterns[] = {std::string("charset-supported\0\x05utf-8", 24),
                                            std::string("\x47\0\0\0\x05utf-8", 10)};
    for (const std::string& pattern : kPatterns)
        for (unsigned char* at = data;
             (at = std::search(at, data + size, pattern.begin(), pattern.end())) != data + size;)
            at[pattern.size() - 1] = '0';
}

// An IPP request begins right after the HTTP headers (and, when chunked, the first chunk's size
// line): two version bytes, then the operation. Print-Job (2) and Send-Document (6) carry a
// document.
bool CupsProxy::BeginsDocument(Link& link, const unsigned char* data, size_t size)
{
    std::vector<unsigned char>& bytes = link.recent;
    bytes.insert(bytes.end(), data, data + size);
    static const unsigned char kEnd[] = {'\r', '\n', '\r', '\n'};
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), std::begin(kEnd), std::end(kEnd))) != bytes.end(); ++at) {
        auto body = at + 4;
        auto line = body;
        while (line != bytes.end() && std::isxdigit(*line))
            ++line;
        if (line != body && bytes.end() - line >= 2 && line[0] == '\r' && line[1] == '\n')
            body = line + 2;
        if (bytes.end() - body >= 4 && (body[0] == 1 || body[0] == 2) && body[2] == 0 &&
            (body[3] == 2 || body[3] == 6))
            return true;
    }
    // Enough to find a request whose headers end in this read and whose body begins in the next.
    if (bytes.size() > 64)
        bytes.erase(bytes.begin(), bytes.end() - 64);
    return false;
}

void CupsProxy::Close(Link& link)
{
    for (int* fd : {&link.client, &link.server})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}
