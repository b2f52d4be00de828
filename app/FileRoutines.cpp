// The data folder, its Backup folder and the table of open files.
#include "app/DataFolder.h"
#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <map>
#include <memory>
#include <sys/stat.h>

LorvexFailure::LorvexFailure(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace LorvexRoutines {
namespace {

QString programFolderOverride;
std::map<int, std::unique_ptr<QFile>> openFiles;

constexpr int MaxFileNumber = 255;

// "\Name" and "/Name" name the same file: the name with its separators turned to "/".
QString normalisedName(const QString& name) {
    QString result = name;
    result.replace(u'\\', u'/');
    if (!result.startsWith(u'/'))
        result.prepend(u'/');
    return result;
}

bool isOrdinaryFile(const QString& path) {
    return QFileInfo(path).isFile();
}

// What kind of entry a stat() result describes, for a message.
QString kindOf(const struct stat& status) {
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("a pipe (FIFO)");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not an ordinary file");
}

// Why the entry at `path` must be neither written nor replaced: a folder, device, pipe or socket,
// or a symbolic link to one of them or to nothing. Empty when there is no entry at all or when
// the entry is an ordinary file or a link to one (which is written through, so that a data file
// may live elsewhere, for instance in a synced folder).
QString whyNotWritable(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(native.constData(), &entry) != 0)
        return QString(); // nothing there: the file is created
    if (S_ISREG(entry.st_mode))
        return QString();
    if (!S_ISLNK(entry.st_mode))
        return QStringLiteral("Not an ordinary file but %1.").arg(kindOf(entry));
    const QString target = QDir::toNativeSeparators(QFileInfo(path).symLinkTarget());
    struct stat followed {};
    if (::stat(native.constData(), &followed) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return QStringLiteral("A link to a file that does not exist (%1).").arg(target);
        return QStringLiteral("A link that leads nowhere (%1): %2.")
            .arg(target, qt_error_string(error));
    }
    if (S_ISREG(followed.st_mode))
        return QString();
    return QStringLiteral("Not an ordinary file but a link to %1 (%2).")
        .arg(kindOf(followed), target);
}

// Fails with `what` and the reason when the entry at `path` must be neither written nor replaced.
void refuseUnwritable(const QString& what, const QString& path) {
    const QString refused = whyNotWritable(path);
    if (!refused.isEmpty())
        FailFile(what, path, refused);
}

int takeFileNumber() {
    for (int number = 1; number <= MaxFileNumber; ++number)
        if (!openFiles.count(number))
            return number;
    throw LorvexFailure(QStringLiteral("Too many files are open."));
}

void openUnderFreshNumber(const QString& name, QIODevice::OpenMode mode, const QString& what) {
    const int number = takeFileNumber();
    FileNumber = static_cast<qint16>(number);
    auto file = std::make_unique<QFile>(DataFilePath(name));
    if (!file->open(mode))
        FailFile(what, file->fileName(), file->errorString());
    openFiles[number] = std::move(file);
}

} // namespace

void FailFile(const QString& what, const QString& path, const QString& error) {
    throw LorvexFailure(QStringLiteral("%1\r\nFile: %2\r\nError: %3")
                            .arg(what, QDir::toNativeSeparators(path), error));
}

QString ProgramFolder() {
    QString folder = programFolderOverride.isEmpty()
                         ? DataFolder::DataFolderFor(QCoreApplication::applicationDirPath())
                         : programFolderOverride;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

void SetProgramFolder(const QString& folder) {
    programFolderOverride = folder;
}

QString DataFilePath(const QString& name) {
    return ProgramFolder() + normalisedName(name);
}

QString BackupFilePath(const QString& name) {
    return ProgramFolder() + QStringLiteral("/Backup") + normalisedName(name);
}

namespace {
// QDir::mkdir answers only yes or no; the system's own reason goes into the message.
void createFolder(const QString& path, mode_t mode = 0777) {
    if (::mkdir(QFile::encodeName(path).constData(), mode) != 0)
        FailFile(QStringLiteral("The folder could not be created."), path, qt_error_string(errno));
}

// A folder and the missing folders above it, each with the system's reason when it fails.
void createFolderPath(const QString& path, mode_t mode = 0777) {
    const QFileInfo info(path);
    if (info.isDir())
        return;
    if (info.exists() || info.isSymLink())
        FailFile(QStringLiteral("The folder could not be created."), path,
                 QStringLiteral("another file of that name is in the way"));
    const QString parent = info.path();
    if (parent != path)
        createFolderPath(parent, mode);
    createFolder(path, mode);
}
} // namespace

void MakeProgramFolder() {
    // Only the user's data folder can be missing; like the folders above it that the user's
    // desktop has not made yet, it is the user's alone.
    createFolderPath(ProgramFolder(), 0700);
}

void MakeBackupFolder() {
    const QString path = ProgramFolder() + QStringLiteral("/Backup");
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    createFolder(path);
}

bool DataFileExists(const QString& name) {
    const QString path = DataFilePath(name);
    if (isOrdinaryFile(path))
        return true;
    const QString backup = BackupFilePath(name);
    if (!isOrdinaryFile(backup))
        return false;
    // The copy must not go through a link or over a folder, device or pipe in the file's place.
    refuseUnwritable(QStringLiteral("The backup copy could not be restored."), path);
    QFile source(backup);
    if (!source.copy(path))
        FailFile(QStringLiteral("The backup copy could not be restored."), path,
                 source.errorString());
    return true;
}

void DeleteDataFile(const QString& name) {
    CloseAllFiles();
    if (!DataFileExists(name))
        return;
    QFile file(DataFilePath(name));
    if (!file.remove())
        FailFile(QStringLiteral("The file could not be deleted."), file.fileName(),
                 file.errorString());
}

void OpenInputFile(const QString& name) {
    openUnderFreshNumber(name, QIODevice::ReadOnly,
                         QStringLiteral("The file could not be opened."));
}

void OpenOutputFile(const QString& name) {
    refuseUnwritable(QStringLiteral("The file could not be opened for writing."),
                     DataFilePath(name));
    openUnderFreshNumber(name, QIODevice::WriteOnly | QIODevice::Truncate,
                         QStringLiteral("The file could not be opened for writing."));
}

void OpenRandomFile(const QString& name, qint16 recordLength) {
    Q_UNUSED(recordLength); // records are read by offset; the file needs no record mode
    // Records are opened for reading and writing; a catalogue that the user keeps read-only is
    // still readable, because this program never writes it.
    const QString path = DataFilePath(name);
    const bool existsReadOnly = isOrdinaryFile(path) && !QFileInfo(path).isWritable();
    openUnderFreshNumber(name, existsReadOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite,
                         QStringLiteral("The file could not be opened."));
}

QFile& OpenFileByNumber(int number) {
    const auto found = openFiles.find(number);
    if (found == openFiles.end())
        throw LorvexFailure(QStringLiteral("Bad file number %1.").arg(number));
    return *found->second;
}

void CloseFile(int number) {
    openFiles.erase(number);
}

void CloseAllFiles() {
    openFiles.clear();
}

int OpenFileCount() {
    return static_cast<int>(openFiles.size());
}

QByteArray ReadOpenFile(int number, qint64 maxBytes) {
    QFile& file = OpenFileByNumber(number);
    const QByteArray data = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        FailFile(QStringLiteral("The file could not be read."), file.fileName(),
                 file.errorString());
    return data;
}

namespace {
// Writes a file whole through a temporary file renamed over it, so that the file is at every
// instant either the old or the new whole file.
void saveWhole(const QString& path, const QByteArray& contents) {
    const QString what = QStringLiteral("The file could not be written.");
    QSaveFile file(path);
    // Unbuffered, so that a short write (full disk, size limit) shows in write()'s count: with
    // buffering, Qt 6.4 commits a file cut short by a failed flush and reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        FailFile(what, file.fileName(), file.errorString());
    if (file.write(contents) != contents.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        FailFile(what, file.fileName(), error);
    }
    if (!file.commit())
        FailFile(what, file.fileName(), file.errorString());
}
} // namespace

void ReplaceDataFile(const QString& name, const QByteArray& contents) {
    CloseAllFiles();
    // QSaveFile would follow a link wherever it leads and rename its new file over whatever is
    // there, a device node included: only a missing or ordinary file is replaced.
    refuseUnwritable(QStringLiteral("The file could not be written."), DataFilePath(name));
    saveWhole(DataFilePath(name), contents);
}

void RemoveInterruptedSaves(const QStringList& names) {
    // QSaveFile writes "<name>.XXXXXX" (six letters or digits) beside the file and renames it over
    // the file; a process killed in between leaves it behind. Only those names are touched, only
    // ordinary files, only in the program folder itself (not in Backup, not behind links).
    QStringList escaped;
    for (const QString& name : names)
        escaped << QRegularExpression::escape(normalisedName(name).mid(1));
    const QRegularExpression leftover(
        QStringLiteral("^(?:%1)\\.[A-Za-z0-9]{6}$").arg(escaped.join(u'|')));
    QDirIterator it(ProgramFolder(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isSymLink() || !entry.isFile() || !leftover.match(entry.fileName()).hasMatch())
            continue;
        // A leftover that cannot be removed does no harm: the next save writes a new one.
        QFile::remove(entry.filePath());
    }
}

void WriteChosenFile(const QString& path, const QByteArray& contents) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        // Renaming a new file over it would remove the device node itself.
        const QString what = QStringLiteral("The file could not be written.");
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            FailFile(what, path, device.errorString());
        if (device.write(contents) != contents.size())
            FailFile(what, path, device.errorString());
        return;
    }
    saveWhole(path, contents);
}

void MakeDataFolder(const QString& name) {
    createFolderPath(DataFilePath(name));
}

void RenameDataFile(const QString& name, const QString& newName) {
    CloseAllFiles();
    QFile file(DataFilePath(name));
    if (!file.rename(DataFilePath(newName)))
        FailFile(QStringLiteral("The file could not be renamed."), file.fileName(),
                 file.errorString());
}

} // namespace LorvexRoutines
