// The data folder, its Backup folder and the routines that read and write its files.
#include "app/FileRoutines.h"
#include "app/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

LorvexFailure::LorvexFailure(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace FileRoutines {
namespace {

QString programFolderOverride;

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

// Why the entry at `path` must be neither read, written nor replaced: a folder, device, pipe or
// socket, or a symbolic link to one of them or to nothing. Empty when there is no entry at all or
// when the entry is an ordinary file or a link to one (which is read and written through, so that
// a data file may live elsewhere, for instance in a synced folder).
QString whyNotOrdinary(const QString& path) {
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
    const QString refused = whyNotOrdinary(path);
    if (!refused.isEmpty())
        FailFile(what, path, refused);
}

// Reads at most maxBytes of the file at `path` from `from` (counted from the end when negative)
// and closes it again; `size`, when given, receives the file's size. Only an ordinary file, or a
// link to one, is opened: a pipe would hold the program until something writes into it.
QByteArray readFilePart(const QString& path, qint64 from, qint64 maxBytes, qint64* size) {
    const QString opening = QStringLiteral("The file could not be opened.");
    const QString refused = whyNotOrdinary(path);
    if (!refused.isEmpty())
        FailFile(opening, path, refused);
    // Without waiting, should a pipe have taken the file's place since the look above.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        FailFile(opening, path, qt_error_string(errno));
    struct stat status {};
    const QString why = ::fstat(fd, &status) != 0 ? qt_error_string(errno)
                        : S_ISREG(status.st_mode)
                            ? QString()
                            : QStringLiteral("Not an ordinary file but %1.").arg(kindOf(status));
    if (!why.isEmpty()) {
        ::close(fd);
        FailFile(opening, path, why);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        FailFile(opening, path, file.errorString());
    }
    const qint64 total = file.size();
    if (size)
        *size = total;
    if (from < 0)
        from = std::max<qint64>(0, total + from);
    QByteArray data;
    if (file.seek(from))
        data = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        FailFile(QStringLiteral("The file could not be read."), path, file.errorString());
    return data;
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
    if (!DataFileExists(name))
        return;
    QFile file(DataFilePath(name));
    if (!file.remove())
        FailFile(QStringLiteral("The file could not be deleted."), file.fileName(),
                 file.errorString());
}

DataFileBytes ReadDataFile(const QString& name, qint64 maxBytes) {
    DataFileBytes result;
    // One byte more than the limit tells a file of exactly the limit from a longer one.
    const qint64 asked = maxBytes < std::numeric_limits<qint64>::max() ? maxBytes + 1 : maxBytes;
    result.bytes = readFilePart(DataFilePath(name), 0, asked, nullptr);
    if (result.bytes.size() > maxBytes) {
        result.bytes.truncate(maxBytes);
        result.cut = true;
    }
    return result;
}

namespace {
// The infix of the temporary files the program saves through. No user names a file this way,
// so the clean-up at start-up removes these and nothing else.
const QString SaveInfix = QStringLiteral(".lorvex-save-");

// The file that a save of `path` replaces: the path itself, or the file a link leads to (a data
// file may live elsewhere, for instance in a synced folder).
QString finalTarget(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// Writes all of `contents` to `fd`; false with errno set when the system refuses part of it.
bool writeAll(int fd, const QByteArray& contents) {
    const char* data = contents.constData();
    qint64 left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Flushes the folder that holds `path`, so that a rename or a new file in it is on the disk.
void syncFolderOf(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a file whole through a temporary file beside it ("<name>.lorvex-save-XXXXXX"), flushed
// to the disk and renamed over it, so that the file is at every instant either the old or the
// new whole file. The new file keeps the old one's permissions. Every failure names the
// system's reason and removes the temporary file.
void saveWhole(const QString& path, const QByteArray& contents) {
    const QString what = QStringLiteral("The file could not be written.");
    const QString target = finalTarget(path);
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    // A file the user made read-only is not replaced behind their back.
    if (exists && ::access(QFile::encodeName(target).constData(), W_OK) != 0)
        FailFile(what, path, qt_error_string(errno));
    static const QString Letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        QString name = target + SaveInfix;
        for (int i = 0; i < 6; ++i)
            name += Letters.at(QRandomGenerator::global()->bounded(int(Letters.size())));
        temporary = QFile::encodeName(name);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    exists ? 0600 : 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100))
            FailFile(what, path, qt_error_string(errno));
    }
    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        FailFile(what, path, qt_error_string(error));
    };
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    if (!writeAll(fd, contents) || ::fsync(fd) != 0)
        fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        fail(errno);
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        fail(errno);
    syncFolderOf(target);
}
} // namespace

void ReplaceDataFile(const QString& name, const QByteArray& contents) {
    // A rename would go through a link wherever it leads and replace whatever is there, a device
    // node included: only a missing or ordinary file is replaced.
    refuseUnwritable(QStringLiteral("The file could not be written."), DataFilePath(name));
    saveWhole(DataFilePath(name), contents);
}

void AppendDataFile(const QString& name, const QByteArray& contents, qint64 keep) {
    const QString what = QStringLiteral("The file could not be written.");
    const QString path = DataFilePath(name);
    refuseUnwritable(what, path);
    const QByteArray native = QFile::encodeName(path);
    const bool created = !QFileInfo::exists(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        FailFile(what, path, qt_error_string(errno));
    struct stat status {};
    off_t end = ::fstat(fd, &status) == 0 ? status.st_size : -1;
    if (end >= 0 && keep >= 0 && keep < end) {
        if (::ftruncate(fd, keep) == 0)
            end = keep;
        else
            end = -1;
    }
    // One write at the end; a write cut short (a full disk) is taken back, so that the file
    // never keeps a part of the new bytes.
    if (end < 0 || ::lseek(fd, end, SEEK_SET) < 0 || !writeAll(fd, contents) || ::fsync(fd) != 0) {
        const int error = errno;
        if (end >= 0 && ::ftruncate(fd, end) == 0)
            ::fsync(fd);
        ::close(fd);
        if (created)
            ::unlink(native.constData());
        FailFile(what, path, qt_error_string(error));
    }
    if (::close(fd) != 0)
        FailFile(what, path, qt_error_string(errno));
    if (created)
        syncFolderOf(path);
}

QByteArray ReadDataFilePart(const QString& name, qint64 from, qint64 maxBytes, qint64* size) {
    return readFilePart(DataFilePath(name), from, maxBytes, size);
}

void RemoveInterruptedSaves() {
    // A save killed between writing and renaming leaves "<name>.lorvex-save-XXXXXX" beside the
    // file. Only those names are touched, only ordinary files, only in the program folder, in
    // Invoices and in its folders of the years (not in Backup, not behind links).
    const QRegularExpression leftover(
        QStringLiteral("^.+%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(SaveInfix)));
    QStringList folders{ProgramFolder()};
    const QString invoices = ProgramFolder() + QStringLiteral("/Invoices");
    if (QFileInfo(invoices).isDir() && !QFileInfo(invoices).isSymLink()) {
        folders << invoices;
        QDirIterator years(invoices, QDir::Dirs | QDir::NoDotAndDotDot);
        while (years.hasNext()) {
            years.next();
            if (!years.fileInfo().isSymLink())
                folders << years.filePath();
        }
    }
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            const QFileInfo entry = it.fileInfo();
            if (entry.isSymLink() || !entry.isFile() ||
                !leftover.match(entry.fileName()).hasMatch())
                continue;
            // A leftover that cannot be removed does no harm: the next save writes a new one.
            QFile::remove(entry.filePath());
        }
    }
}

void WriteChosenFile(const QString& path, const QByteArray& contents) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        // Renaming a new file over it would remove the device node itself.
        const QString what = QStringLiteral("The file could not be written.");
        // A pipe nobody reads would hold the program for good: it is opened without waiting
        // (no reader is a failure), then written as usual.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            FailFile(what, path, qt_error_string(errno));
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const bool written = writeAll(fd, contents);
        const int error = errno;
        ::close(fd);
        if (!written)
            FailFile(what, path, qt_error_string(error));
        return;
    }
    saveWhole(path, contents);
}

void MakeDataFolder(const QString& name) {
    createFolderPath(DataFilePath(name));
}

void RenameDataFile(const QString& name, const QString& newName) {
    QFile file(DataFilePath(name));
    if (!file.rename(DataFilePath(newName)))
        FailFile(QStringLiteral("The file could not be renamed."), file.fileName(),
                 file.errorString());
}

DataFileEntry DataFileEntryOf(const QString& name) {
    const QString path = DataFilePath(name);
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return {DataFileEntry::Kind::Missing, QString()};
    if (S_ISLNK(entry.st_mode))
        return {isOrdinaryFile(path) ? DataFileEntry::Kind::Ordinary : DataFileEntry::Kind::Link,
                QString()};
    if (S_ISREG(entry.st_mode))
        return {DataFileEntry::Kind::Ordinary, QString()};
    return {DataFileEntry::Kind::Other, kindOf(entry)};
}

QString SetDataFileAside(const QString& name) {
    const QString base = name + QStringLiteral(".damaged");
    QString aside = base;
    for (int n = 2; DataFileEntryOf(aside).kind != DataFileEntry::Kind::Missing; ++n)
        aside = QStringLiteral("%1 (%2)").arg(base).arg(n);
    // rename() moves the entry itself, whatever it is, and opens nothing.
    const QString path = DataFilePath(name);
    if (::rename(QFile::encodeName(path).constData(),
                 QFile::encodeName(DataFilePath(aside)).constData()) != 0)
        FailFile(QStringLiteral("The file could not be renamed."), path,
                 QString::fromLocal8Bit(std::strerror(errno)));
    return aside;
}

} // namespace FileRoutines
