#pragma once
// The single-copy rule: a lock held for the life of the process, named after the program folder,
// so that a second start of the same installation is refused. A lock left by a crashed copy is
// recognised as stale (its process is gone) and taken over.
#include <QString>

namespace SingleCopy {
// Takes the lock; false when another running copy of this installation holds it.
bool Acquire();
void Release();
// Where the lock of the current program folder lives (outside the program folder).
QString LockPath();
} // namespace SingleCopy
