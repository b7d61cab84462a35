// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small file system of its own (a tmpfs of a few pages on a private folder) that a test fills to
// the last byte, so that a save meets a full disk as on a user's machine. Mounting needs root (as
// in CI); elsewhere Mount() says why not and the test skips.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullFilesystem {
public:
    FullFilesystem() = default;
    ~FullFilesystem()
    {
        if (mounted_)
            umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    FullFilesystem(const FullFilesystem&) = delete;
    FullFilesystem& operator=(const FullFilesystem&) = delete;

    bool Mount(QString* why)
    {
        if (!folder_.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        if (mount("tesvali-test", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                  MS_NOSUID | MS_NODEV, "size=256k,mode=0700") != 0) {
            *why = QStringLiteral("a tmpfs cannot be mounted here (%1): a full disk needs root")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        mounted_ = true;
        return true;
    }

    QString FilePath(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // Writes a filler file until the file system refuses another byte.
    bool Fill()
    {
        const int fd = open(QFile::encodeName(FilePath(QStringLiteral("filler"))).constData(),
                            O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        bool full = false;
        for (;;) {
            const ssize_t written = write(fd, block.constData(), 1);
            if (written == 1) {
                // Page by page first, then the last bytes one at a time.
                while (write(fd, block.constData(), size_t(block.size())) == block.size()) {
                }
                continue;
            }
            full = written < 0 && errno == ENOSPC;
            break;
        }
        close(fd);
        return full;
    }

    // Every name in the folder but the filler: what a save left behind.
    QStringList Files() const
    {
        QStringList names = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};
