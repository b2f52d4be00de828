// The single-copy lock.
#include "app/SingleCopy.h"

#include "app/LorvexRoutines.h"
#include "app/ProgramInfo.h"

#include <QLockFile>
#include <cerrno>
#include <memory>

namespace SingleCopy {
namespace {
std::unique_ptr<QLockFile> heldLock;
}

QString LockPath() {
    // A hidden name: no data file begins with a full stop, and listings of the data files skip it.
    return LorvexRoutines::ProgramFolder() + QStringLiteral("/.%1.lock").arg(ProgramTitle());
}

bool Acquire() {
    if (heldLock)
        return true;
    auto lock = std::make_unique<QLockFile>(LockPath());
    // Only a lock whose process still runs blocks: one left by a crash is stale at once.
    lock->setStaleLockTime(0);
    errno = 0;
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return false;
        // A read-only or full folder: QLockFile keeps no reason of its own, but the failed call
        // left the system's in errno.
        const int error = errno;
        LorvexRoutines::FailFile(QStringLiteral("The file could not be written."), LockPath(),
                                 error != 0 && error != EEXIST
                                     ? qt_error_string(error)
                                     : QStringLiteral("The lock file could not be made."));
    }
    heldLock = std::move(lock);
    return true;
}

void Release() {
    heldLock.reset();
}
} // namespace SingleCopy
