// The data folder, its Backup folder and the table of open files.
#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <map>
#include <memory>

LorvexFailure::LorvexFailure(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace LorvexRoutines {
namespace {

QString programFolderOverride;
std::map<int, std::unique_ptr<QFile>> openFiles;

constexpr int MaxFileNumber = 255;

[[noreturn]] void fail(const QString& what, const QString& path, const QString& error) {
    throw LorvexFailure(QStringLiteral("%1\r\nFile: %2\r\nError: %3")
                            .arg(what, QDir::toNativeSeparators(path), error));
}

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
        fail(what, file->fileName(), file->errorString());
    openFiles[number] = std::move(file);
}

} // namespace

QString ProgramFolder() {
    QString folder = programFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath()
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

void MakeBackupFolder() {
    const QString path = ProgramFolder() + QStringLiteral("/Backup");
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    if (!QDir().mkdir(path))
        fail(QStringLiteral("The folder could not be created."), path,
             QStringLiteral("permission denied or disk full"));
}

bool DataFileExists(const QString& name) {
    const QString path = DataFilePath(name);
    if (isOrdinaryFile(path))
        return true;
    const QString backup = BackupFilePath(name);
    if (!isOrdinaryFile(backup))
        return false;
    QFile source(backup);
    if (!source.copy(path))
        fail(QStringLiteral("The backup copy could not be restored."), path, source.errorString());
    return true;
}

void DeleteDataFile(const QString& name) {
    CloseAllFiles();
    if (!DataFileExists(name))
        return;
    QFile file(DataFilePath(name));
    if (!file.remove())
        fail(QStringLiteral("The file could not be deleted."), file.fileName(), file.errorString());
}

void OpenInputFile(const QString& name) {
    openUnderFreshNumber(name, QIODevice::ReadOnly,
                         QStringLiteral("The file could not be opened."));
}

void OpenOutputFile(const QString& name) {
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
        fail(QStringLiteral("The file could not be read."), file.fileName(), file.errorString());
    return data;
}

void ReplaceDataFile(const QString& name, const QByteArray& contents) {
    CloseAllFiles();
    QSaveFile file(DataFilePath(name));
    // Unbuffered, so that a short write (full disk, size limit) shows in write()'s count: with
    // buffering, Qt 6.4 commits a file cut short by a failed flush and reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(QStringLiteral("The file could not be written."), file.fileName(), file.errorString());
    if (file.write(contents) != contents.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        fail(QStringLiteral("The file could not be written."), file.fileName(), error);
    }
    if (!file.commit())
        fail(QStringLiteral("The file could not be written."), file.fileName(), file.errorString());
}

void MakeDataFolder(const QString& name) {
    const QString path = DataFilePath(name);
    const QFileInfo info(path);
    if (info.isDir())
        return;
    if (info.exists() || info.isSymLink())
        fail(QStringLiteral("The folder could not be created."), path,
             QStringLiteral("another file of that name is in the way"));
    errno = 0;
    if (!QDir().mkpath(path))
        fail(QStringLiteral("The folder could not be created."), path,
             errno ? qt_error_string(errno) : QStringLiteral("permission denied or disk full"));
}

void RenameDataFile(const QString& name, const QString& newName) {
    CloseAllFiles();
    QFile file(DataFilePath(name));
    if (!file.rename(DataFilePath(newName)))
        fail(QStringLiteral("The file could not be renamed."), file.fileName(), file.errorString());
}

} // namespace LorvexRoutines
