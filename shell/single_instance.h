#pragma once
// One copy of the program per user and desktop. The lock is a file in the user's own runtime
// directory, named after the display; it holds the owner's process id, so a copy that was killed
// leaves a lock that the next start recognises as stale and takes over.
#include <QString>

#include <memory>

class QLockFile;

// Needs the QGuiApplication (the display is part of the name). Empty when the user has no
// runtime directory.
QString SingleInstanceLockPath();

// Takes the lock when it can and keeps it while it lives: keep it for the whole run.
class SingleInstanceLock {
public:
    SingleInstanceLock();
    ~SingleInstanceLock();
    bool AnotherCopyRuns() const { return anotherCopyRuns_; }

private:
    std::unique_ptr<QLockFile> file_;
    bool anotherCopyRuns_ = false;
};
