#pragma once
// Where the data files live. A program run from its build tree or from a copy in a folder of its
// own keeps them beside itself, as it always has. A program installed (the Debian package,
// `cmake --install`, scripts/install.sh) must not write into its own folder, whoever runs it and
// whether or not they could: each user's files live in the user's data folder instead
// ($XDG_DATA_HOME/ostrel-lorvex-free, by default ~/.local/share/ostrel-lorvex-free), the same
// files, Backup/, Invoices/ and the lock, so that every installed copy of one user numbers from
// the same counter.
//
// Every start records its data folder in a small per-user list
// ($XDG_STATE_HOME/ostrel-lorvex-free/data-folders). An installed program that finds the user's
// data folder empty while the list (or the folder of an older scripts/install.sh) names another
// folder holding data files offers to move them, so that it never numbers from scratch beside
// invoices already printed.
#include <QString>
#include <QStringList>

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

// ---- The per-user list of data folders ----

// $XDG_STATE_HOME/ostrel-lorvex-free/data-folders (by default below ~/.local/state). A text
// file in UTF-8, one line per folder: the folder's absolute path for a data folder a start
// used (the most recent last), "declined " and the path for a folder whose move the user
// declined.
QString FolderListPath();

struct FolderList {
    QStringList folders;  // the data folders used, the most recent last
    QStringList declined; // the folders whose data the user chose not to move
    // Why the list is there but cannot be read (not a file, not text, no permission), or empty.
    // Such a list is left as it is: never rewritten.
    QString problem;
};
FolderList ReadFolderList();

// Puts `folder` at the end of the list (a data folder just used) and writes the list whole; with
// `declined`, marks it as a folder whose move was declined instead. The list is a help, not a
// data file: answers false, changing nothing, when the list cannot be read or written.
bool RecordDataFolder(const QString& folder);
bool RecordDeclined(const QString& folder);

// The folder of the data files of a scripts/install.sh before it installed into a prefix of its
// own: the program and its files side by side in ~/.local/opt/ostrel-lorvex-free.
QString OldInstallFolder();

// Whether `folder` holds any of the program's data files: the business identity, the options,
// the counter, the catalogue, their backup copies or the printed invoices.
bool HoldsDataFiles(const QString& folder);

// A build tree of the program (a CMake build folder): its data are a developer's own and are
// never offered to another copy.
bool IsBuildTree(const QString& folder);

// The folder whose data files to offer to a start on the empty data folder `dataFolder`: the
// most recently used folder of the list holding data files, else the old scripts/install.sh
// folder when it holds some; never `dataFolder` itself, a declined folder, a build tree or a
// folder that is gone. Empty when `dataFolder` holds data files or nothing is to be offered.
QString FolderToOffer(const QString& dataFolder, const FolderList& list);

// The entries of a data folder that make up its data (the program's own file names and folders);
// other files are the user's and stay where they are.
QStringList DataEntries(const QString& folder);

struct MoveOutcome {
    bool moved = false;
    QStringList entries; // what was moved, by name
    // Why nothing was moved: another copy runs on the folder, an entry of that name is in the
    // way, or the system's reason why a rename failed (everything moved before it is put back).
    QString failure;
};
// Moves the data entries of `from` into `to` whole, each by a rename, while holding the lock of
// `from` (the caller holds that of `to`): all of them or, after a failure, none.
MoveOutcome MoveDataFiles(const QString& from, const QString& to);

} // namespace DataFolder
