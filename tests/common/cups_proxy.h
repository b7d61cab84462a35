// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A go-between on a Unix socket of its own in front of the test's print server, on a thread of
// its own (the program asks the server from its UI thread too). It passes every byte on, and plays
// two failures at the same point every time:
// - a server killed in the middle of a print request: once armed, it kills the server the moment
//   a client begins to send a document, and drops every connection;
// - a server that answers one question and then stops: once armed, it passes the next request
//   and its answer, and holds every later request unanswered until Resume() (or, so that a
//   program that waits for it does not wait for ever, half a minute);
// - a server that stops at its next request, or at a point of a print job: before the job is
//   created, when its document
//   begins, or when the document's last byte is about to reach it. The proxy then stops the server
//   (SIGSTOP) and holds the client's bytes from that point on; Resume() passes them on and lets
//   the server go on (SIGCONT).
// It can also pass the server's answers on as those of a server whose printers do not take UTF-8.
#include <QString>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

class CupsProxy {
public:
    ~CupsProxy();

    // Listens on socket and passes each connection on to the server's socket.
    bool Start(const QString& socket, const QString& serverSocket, QString* why);
    void KillServerOnDocument(pid_t server) { victim_ = server; }
    bool Killed() const { return killed_; }
    void StallAfterNextRequest()
    {
        stalled_ = false;
        stallArmed_ = true;
    }
    enum class StopPoint { AnyRequest, CreateJob, DocumentBegins, DocumentEnds };
    void StopServerAt(StopPoint point, pid_t server)
    {
        stopPoint_ = int(point);
        stopVictim_ = server;
        stalled_ = false;
    }
    // The printers' charset-supported then lacks utf-8.
    void HideUtf8(bool hide) { hideUtf8_ = hide; }
    void Resume();
    bool Stalled() const { return stalled_; } // since the last arming

private:
    struct Link {
        int client = -1;
        int server = -1;
        std::vector<unsigned char> recent; // the client's last bytes, for a request cut in two
        std::vector<unsigned char> held;   // a request held back while stalled
        bool inDocument = false;           // a Send-Document or Print-Job request is under way
    };
    void Run();
    bool Pass(Link& link, bool fromClient);
    bool HoldsRequest(Link& link, const unsigned char* data, size_t size);
    void EndStall();
    bool BeginsDocument(Link& link, const unsigned char* data, size_t size);
    static bool BeginsOperation(const std::vector<unsigned char>& bytes,
                                std::initializer_list<int> operations);
    bool ReachesStopPoint(Link& link, const unsigned char* data, size_t size);
    void HideUtf8In(unsigned char* data, size_t size) const;
    static void Close(Link& link);

    std::string serverSocket_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
    std::vector<Link> links_;
    std::atomic<pid_t> victim_{0};
    std::atomic<bool> killed_{false};
    std::atomic<bool> stallArmed_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<int> stopPoint_{-1};
    std::atomic<pid_t> stopVictim_{0};
    pid_t stoppedServer_ = 0; // on the proxy's thread
    std::atomic<bool> hideUtf8_{false};
    bool holding_ = false; // on the proxy's thread
    int requestsSinceArmed_ = 0;
    std::chrono::steady_clock::time_point holdUntil_;
};
