#pragma once
// The business identity file, MyBusinessData.txt.
namespace LorvexRoutines {
// Fills BusinessIdentity from the file (restored from Backup when only a copy exists there).
void LoadBusinessIdentity();
// Rewrites the file from BusinessIdentity.
void SaveBusinessIdentity();
} // namespace LorvexRoutines
