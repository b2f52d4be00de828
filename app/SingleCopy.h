#pragma once
// The single-copy rule: a lock file held for the life of the process in the program folder itself,
// so that a second start of the same installation is refused whoever starts it and whatever its
// runtime folder. A running copy holds the system's lock on the file for its whole life; a lock
// file that no running copy holds (left by a crash, empty, garbled, from another host or another
// user) is stale and taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace SingleCopy {
// Takes the lock; false when another running copy of this installation holds it. A lock that
// cannot be made (a read-only or full folder; a link, pipe or folder in its place, never
// followed or opened as a lock) is a LorvexFailure naming the lock file and the reason.
bool Acquire();
void Release();
// The lock file of the current program folder: ".OstrelLorvexFree.lock" in that folder.
QString LockPath();
// The lock file of any data folder.
QString LockPathIn(const QString& folder);
// Takes the lock of another data folder, by the same rules (to move its files while no copy
// runs on it): the lock, held until it is destroyed, or nullptr when a running copy holds it.
std::unique_ptr<QLockFile> AcquireIn(const QString& folder);
} // namespace SingleCopy
