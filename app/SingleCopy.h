#pragma once
// The single-copy rule: a lock file held for the life of the process in the program folder itself,
// so that a second start of the same installation is refused whoever starts it and whatever its
// runtime folder. A lock left by a crashed copy is recognised as stale (its process is gone) and
// taken over.
#include <QString>

namespace SingleCopy {
// Takes the lock; false when another running copy of this installation holds it. A lock that
// cannot be made (a read-only or full folder) is a LorvexFailure naming the lock file.
bool Acquire();
void Release();
// The lock file of the current program folder: ".OstrelLorvexFree.lock" in that folder.
QString LockPath();
} // namespace SingleCopy
