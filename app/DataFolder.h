#pragma once
// Where the data files live. A program run from its build tree or from a folder of the user's
// own (scripts/install.sh) keeps them beside itself, as it always has. A program installed for
// every user of the machine (the Debian package, `cmake --install`) must not write into its
// shared folder, whoever runs it and whether or not they could: each user's files live in the
// user's data folder instead ($XDG_DATA_HOME/ostrel-lorvex-free, by default
// ~/.local/share/ostrel-lorvex-free), the same files, Backup/, Invoices/ and the lock.
#include <QString>

namespace DataFolder {

// The file that the install rules put beside the program's shared files; its presence, relative
// to the program's folder, marks an installation for every user under any prefix.
inline const QString InstalledMarker = QStringLiteral("../share/ostrel-lorvex-free/installed");

// Whether the folder holding the program's own file is shared by every user: a folder of the
// system's own hierarchy (below /usr, /bin, /sbin or /opt), or one whose installation carries
// the marker above. The folder is taken as the system reports it (links resolved).
bool IsSharedProgramFolder(const QString& programFolder);

// The user's data folder for this program: $XDG_DATA_HOME/ostrel-lorvex-free.
QString UserDataFolder();

// The folder of the data files for a program whose own file lies in `programFolder`.
QString DataFolderFor(const QString& programFolder);

} // namespace DataFolder
