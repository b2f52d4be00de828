// The single-copy lock.
#include "app/SingleCopy.h"

#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SingleCopy {
namespace {
std::unique_ptr<QLockFile> heldLock;

const QString Written = QStringLiteral("The file could not be written.");

// The lock is a file of the program's own: a link is never followed (it could lead to a pipe,
// which would hold the start for good, or to a file elsewhere), nor is anything but an ordinary
// file taken for one.
void RefuseOtherThanFile(const QString& path, const struct stat& entry) {
    if (S_ISREG(entry.st_mode))
        return;
    QString reason;
    if (S_ISLNK(entry.st_mode))
        reason = QStringLiteral("Not an ordinary file but a link (to %1); the lock file is never "
                                "taken through a link.")
                     .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()));
    else if (S_ISDIR(entry.st_mode))
        reason = QStringLiteral("Not an ordinary file but a folder.");
    else if (S_ISFIFO(entry.st_mode))
        reason = QStringLiteral("Not an ordinary file but a pipe (FIFO).");
    else
        reason = QStringLiteral("Not an ordinary file.");
    FileRoutines::FailFile(Written, path, reason);
}

// A lock file that is there already is held by a running copy exactly when that copy holds the
// system's lock on it (as the lock's owner does for its whole life, and as the system gives up
// for a process that ended in any way). One that nobody holds is stale, whatever it says: empty,
// garbled, written on another host or by another user's copy that was killed. It is removed,
// so that a new lock can be made. Answers false when a running copy holds it.
bool RemoveStaleLock(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(native.constData(), &entry) != 0)
        return true; // no lock yet
    RefuseOtherThanFile(path, entry);
    int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true; // the copy that held it has just ended
        FileRoutines::FailFile(Written, path, qt_error_string(errno));
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        RefuseOtherThanFile(path, opened);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        return true; // no system lock on this file system: QLockFile judges by its contents
    }
    // Still the same file (not one a copy starting at the same moment has just made)?
    struct stat now {};
    const bool same = ::lstat(native.constData(), &now) == 0 && now.st_ino == opened.st_ino &&
                      now.st_dev == opened.st_dev;
    const int removed = same ? ::unlink(native.constData()) : 0;
    const int error = errno;
    ::close(fd);
    if (removed != 0 && error != ENOENT)
        FileRoutines::FailFile(
            Written, path,
            QStringLiteral("A lock that no running copy holds could not be removed: %1")
                .arg(qt_error_string(error)));
    return true;
}
} // namespace

QString LockPath() {
    return LockPathIn(FileRoutines::ProgramFolder());
}

QString LockPathIn(const QString& folder) {
    // A hidden name: no data file begins with a full stop, and listings of the data files skip it.
    return folder + QStringLiteral("/.%1.lock").arg(ProgramTitle());
}

std::unique_ptr<QLockFile> AcquireIn(const QString& folder) {
    const QString path = LockPathIn(folder);
    if (!RemoveStaleLock(path))
        return nullptr;
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose process still runs blocks: one left by a crash is stale at once.
    lock->setStaleLockTime(0);
    errno = 0;
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return nullptr;
        // A read-only or full folder: QLockFile keeps no reason of its own, but the failed call
        // left the system's in errno.
        const int error = errno;
        FileRoutines::FailFile(Written, path,
                               error != 0 && error != EEXIST
                                   ? qt_error_string(error)
                                   : QStringLiteral("The lock file could not be made."));
    }
    return lock;
}

bool Acquire() {
    if (heldLock)
        return true;
    heldLock = AcquireIn(FileRoutines::ProgramFolder());
    return heldLock != nullptr;
}

void Release() {
    heldLock.reset();
}
} // namespace SingleCopy
