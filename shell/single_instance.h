// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy of the program per user and desktop. The rule rests on what the kernel holds: a lock
// (flock) on a file in a directory only the user may enter, taken for the life of the process,
// so a copy that ends in any way leaves nothing that blocks the next start, and what a file says
// is never read. Beside the lock the running copy listens on a local (AF_UNIX) socket, on a thread
// of its own; a later start on the same desktop asks it at every place's socket to raise its window
// and ends, within two seconds of reaching it: raised, or told on stderr and in a message box that
// the running copy does not answer. A copy that holds the lock but listens nowhere yet (it
// listens once its launcher is painted) is asked again for up to ten seconds.
//
// The places: the user's runtime directory (XDG_RUNTIME_DIR) when it is the user's, mode 0700
// and takes the lock, and ~/.cache/tesvali under the same checks. A copy holds the lock at every
// usable place and listens beside each. With neither the copy runs without the rule and says so
// on stderr.
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

// The X display name as one desktop (":2", ":2.0" and "unix:2" are one).
QString NormalisedXDisplay(QString display);

// Needs the QGuiApplication (the display is part of the names).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // fileToOpen: a case file that a running copy is asked to open as it raises its window.
    explicit SingleInstance(const QString& fileToOpen = {});
    ~SingleInstance() override;

    // Construction decides: this copy holds the lock (or runs without the rule), or another
    // copy runs and has been asked to raise its window.
    bool AnotherCopyRuns() const { return anotherCopyRuns_; }
    // For a copy that ends because another runs: 0 when the running copy answered, 1 when it
    // did not (this copy has said why on stderr).
    int SecondStartStatus() const { return raised_ ? 0 : 1; }

    // The first copy: from now on it listens, and a request from a later start raises the window
    // in front (a modal window over the launcher, else the launcher itself) and activates it.
    // Until then a later start finds no listener and asks again until its deadline: the launcher
    // calls this once its first frame is painted, so that the listening costs the start nothing.
    void RaiseOnRequest(QWidget* launcher);

signals:
    // A later start gave a case file to open (absolute path); emitted once the window is raised.
    void OpenRequested(const QString& path);

private:
    enum class Place { Ours, Held, Unusable };
    Place TryLockAt(const QString& directory);
    void ReleaseLocks();
    enum class Answer { Raising, Silent, NoListener };
    // answerDeadline: set at the first connection a running copy accepts, and kept over retries.
    Answer AskToRaise(const QStringList& sockets, std::optional<QDeadlineTimer>& answerDeadline) const;
    void Listen(const QStringList& bases);
    void Raise(const QByteArray& token);

    std::vector<int> fds_; // the locks held
    QStringList bases_;    // where this copy listens, beside each lock it holds
    std::unique_ptr<QThread> answering_;
    bool anotherCopyRuns_ = false;
    bool raised_ = false;
    QWidget* launcher_ = nullptr;
    QString fileToOpen_;
};
