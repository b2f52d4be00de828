#pragma once
// Routines shared by the whole program: the data folder and its file routines, and the failure
// they throw. Start-up, shutdown and the report of a failure are the windows' (app/ui/Startup.h).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

// An unexpected failure (a file that cannot be opened, read, written, copied or deleted, a folder
// that cannot be created). It names the error and the file; the program reports it and stops.
class LorvexFailure : public std::runtime_error {
public:
    explicit LorvexFailure(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

namespace FileRoutines {

// ---- Data folder and file routines ----

// The data folder without a trailing separator: the folder of the program's own file, or the
// user's data folder when the program is installed for every user (app/DataFolder.h).
QString ProgramFolder();
// Tests point the program at a temporary folder; an empty path restores the default.
void SetProgramFolder(const QString& folder);
// Full path of a data file. Data files are named from the data folder with "/" between the parts
// and before the first ("/MyBusinessData.txt", "/Invoices/journal.csv"); every routine here turns
// the name into a path this one way (a "\" in a name counts as "/", a missing first "/" is added).
QString DataFilePath(const QString& name);
// Full path of the backup copy of a data file.
QString BackupFilePath(const QString& name);

// Throws the LorvexFailure of a file routine: what failed, the file and the reason, one a line.
[[noreturn]] void FailFile(const QString& what, const QString& path, const QString& error);

// Creates the data folder, and any missing folders above it, when it does not exist yet (the
// user's data folder at a user's first start). Run before the single-copy lock is taken there.
void MakeProgramFolder();
void MakeBackupFolder();
bool DataFileExists(const QString& name);
void DeleteDataFile(const QString& name);

// The largest part of a data file that a reader takes by default: the settings files and the
// counter hold a few hundred bytes.
constexpr qint64 DataFileLimit = 1 << 20;

// A data file's bytes from its start, at most a limit.
struct DataFileBytes {
    QByteArray bytes;
    // The file is longer than the limit: `bytes` holds its first part only.
    bool cut = false;
};
// Reads a data file in one step: it is opened, read and closed here, so no file stays open
// whatever the caller does next. A file longer than maxBytes gives its first maxBytes, marked
// cut. A LorvexFailure that names the file and the reason when it cannot be opened or read, and
// when something other than an ordinary file is in its place (a folder, a device, a pipe, a link
// to one of them or to nothing); a link to an ordinary file is read through.
DataFileBytes ReadDataFile(const QString& name, qint64 maxBytes = DataFileLimit);

// Replaces a data file whole and atomically: the new contents go to a temporary file beside it
// ("<name>.lorvex-save-XXXXXX"), which is flushed to the disk and renamed over the old one, so
// that the file is at every instant either the old or the new whole file. A folder, device or pipe
// in the file's place, or a link to one of them or to nothing, is never written nor replaced (a
// LorvexFailure that says why); a link to an ordinary file is written through, and the file it
// leads to is replaced.
void ReplaceDataFile(const QString& name, const QByteArray& contents);
// Appends to a data file (created when missing) in one write and flushes it to the disk. When
// `keep` is not negative, the file is first cut to its first `keep` bytes (to drop a torn last
// line). A write that fails part-way is taken back, so the file never keeps part of the new
// bytes. The same refusals as ReplaceDataFile; the failure names the system's reason.
void AppendDataFile(const QString& name, const QByteArray& contents, qint64 keep = -1);
// At most maxBytes of a data file from `from` (counted from the end when negative); `size`, when
// given, receives the file's size. Opened, read and closed as ReadDataFile does, with its
// failures.
QByteArray ReadDataFilePart(const QString& name, qint64 from, qint64 maxBytes,
                            qint64* size = nullptr);
// Writes a file the user chose outside the data folder (a printed document) whole, with the
// same failure message as the data files. An ordinary file is replaced as ReplaceDataFile does,
// so a failed write leaves the old file, or none, and no part of the new one; a device or pipe
// takes the bytes directly and is never replaced (a pipe that nobody reads is a failure at once).
void WriteChosenFile(const QString& path, const QByteArray& contents);
// Removes the temporary files ("<name>.lorvex-save-XXXXXX") that a save left in the program
// folder, in Invoices or in its folders of the years when the program was killed between writing
// and renaming. Run at start-up, once the program holds the single-copy lock, so that no save of
// a running copy is touched. Files of any other name are the user's and stay.
void RemoveInterruptedSaves();

// Creates a folder below the program folder, with any missing folders above it ("\Invoices\2026").
// An existing folder is left as it is; anything else in the way is a failure.
void MakeDataFolder(const QString& name);
// Renames a file of the program folder; the new name must not exist yet.
void RenameDataFile(const QString& name, const QString& newName);

// What stands in a data file's place, looked at without opening it.
struct DataFileEntry {
    enum class Kind {
        Missing,  // nothing
        Ordinary, // an ordinary file, or a link to one (read and written through)
        Link,     // a link to anything else, or to nothing
        Other,    // a folder, device, pipe or socket
    };
    Kind kind = Kind::Missing;
    QString what; // for Other: "a folder", "a device", "a pipe (FIFO)", "a socket"
};
DataFileEntry DataFileEntryOf(const QString& name);
// Sets whatever stands in a data file's place aside, renamed (never opened, so a pipe or a
// device is moved as it is) to "<name>.damaged", or "<name>.damaged (2)" and so on when that
// name is taken; answers the new name, with its leading separator.
QString SetDataFileAside(const QString& name);

} // namespace FileRoutines
