#include "app/DataFolder.h"

#include "app/SingleCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace DataFolder {

namespace {
const QString ProgramFolderName = QStringLiteral("ostrel-lorvex-free");
const QString DeclinedMark = QStringLiteral("declined ");
// A list of a few folders takes a few hundred bytes; anything far larger is not this list.
constexpr qint64 FolderListLimit = 1 << 20;

// An XDG base folder: the variable when it holds an absolute path (a relative one is invalid
// and ignored), else its default below the home folder.
QString baseFolder(const char* variable, const QString& underHome) {
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + u'/' + underHome);
}

QString cleaned(const QString& folder) {
    return QDir::cleanPath(folder);
}

// The files and folders that are the program's own in a data folder (the data files' names as
// their readers above this layer name them).
const QStringList DataFileNames = {
    QStringLiteral("MyBusinessData.txt"), QStringLiteral("FreeInfo.txt"),
    QStringLiteral("InvoiceCounter.txt"), QStringLiteral("OLInventoriedItems.txt"),
    QStringLiteral("BusinessDetails.ini")};
const QStringList DataEntryNames =
    DataFileNames + QStringList{QStringLiteral("Backup"), QStringLiteral("Invoices")};

// A data file that could not be read, set aside beside it: "<name>.damaged" or
// "<name>.damaged (2)" and so on.
bool isSetAside(const QString& entry) {
    for (const QString& name : DataFileNames) {
        const QString base = name + QStringLiteral(".damaged");
        if (entry == base)
            return true;
        if (entry.startsWith(base + QStringLiteral(" (")) && entry.endsWith(u')')) {
            bool number = false;
            entry.mid(base.size() + 2, entry.size() - base.size() - 3).toInt(&number);
            if (number)
                return true;
        }
    }
    return false;
}

bool entryExists(const QString& path) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

bool isEmptyFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() &&
           QDir(path)
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
               .isEmpty();
}

bool renameEntry(const QString& from, const QString& to, QString* reason) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *reason = qt_error_string(errno);
    return false;
}

bool writeFolderList(const FolderList& list) {
    const QString path = FolderListPath();
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QByteArray text;
    for (const QString& entry : list.folders)
        text += entry.toUtf8() + '\n';
    for (const QString& entry : list.declined)
        text += (DeclinedMark + entry).toUtf8() + '\n';
    // A new file beside it, renamed over it: the list is whole, old or new, at every instant.
    // It is a help, not a data file, so it is not forced to the disk (a start stays as quick).
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(true);
    if (!file.open() || file.write(text) != text.size() || !file.flush())
        return false;
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

bool record(const QString& folder, bool declined) {
    FolderList list = ReadFolderList();
    if (!list.problem.isEmpty())
        return false;
    const QString path = cleaned(folder);
    QStringList& entries = declined ? list.declined : list.folders;
    if (!entries.isEmpty() && entries.last() == path)
        return true; // nothing to change: no write at every start
    entries.removeAll(path);
    entries.append(path);
    return writeFolderList(list);
}
} // namespace

bool IsSharedProgramFolder(const QString& programFolder) {
    // A trailing slash would defeat the equality test below: /usr/ becomes /usr.
    const QString folder = QDir::cleanPath(programFolder);
    static const QStringList systemFolders = {QStringLiteral("/usr"), QStringLiteral("/bin"),
                                              QStringLiteral("/sbin"), QStringLiteral("/opt")};
    // The added slash limits the match to whole folder names: /opt/tool is shared, /optical is
    // not.
    for (const QString& system : systemFolders)
        if (folder == system || folder.startsWith(system + u'/'))
            return true;
    return QFileInfo(folder + u'/' + InstalledMarker).isFile();
}

QString UserDataFolder() {
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A relative XDG_DATA_HOME is invalid and to be ignored; Qt 6.4 would take it from the
    // current folder.
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + u'/' + ProgramFolderName);
}

QString DataFolderFor(const QString& programFolder) {
    return IsSharedProgramFolder(programFolder) ? UserDataFolder() : programFolder;
}

QString FolderListPath() {
    return baseFolder("XDG_STATE_HOME", QStringLiteral(".local/state")) + u'/' + ProgramFolderName +
           QStringLiteral("/data-folders");
}

FolderList ReadFolderList() {
    FolderList list;
    const QString path = FolderListPath();
    if (!entryExists(path))
        return list;
    const QFileInfo info(path);
    if (!info.isFile()) {
        list.problem = QStringLiteral("It is not an ordinary file.");
        return list;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        list.problem = file.errorString();
        return list;
    }
    const QByteArray bytes = file.read(FolderListLimit + 1);
    if (file.error() != QFileDevice::NoError) {
        list.problem = file.errorString();
        return list;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (bytes.size() > FolderListLimit || utf8.hasError() || bytes.contains('\0')) {
        list.problem = QStringLiteral("It is not a list of folders (not text, or far too long).");
        return list;
    }
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(DeclinedMark) && QDir::isAbsolutePath(line.mid(DeclinedMark.size())))
            list.declined.append(cleaned(line.mid(DeclinedMark.size())));
        else if (QDir::isAbsolutePath(line))
            list.folders.append(cleaned(line));
        // Any other line is not ours: it is dropped at the next write.
    }
    return list;
}

bool RecordDataFolder(const QString& folder) {
    return record(folder, false);
}

bool RecordDeclined(const QString& folder) {
    return record(folder, true);
}

QString OldInstallFolder() {
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/opt/") + ProgramFolderName);
}

bool HoldsDataFiles(const QString& folder) {
    for (const QString& name : DataFileNames)
        if (entryExists(folder + u'/' + name) ||
            entryExists(folder + QStringLiteral("/Backup/") + name))
            return true;
    return entryExists(folder + QStringLiteral("/Invoices"));
}

bool IsBuildTree(const QString& folder) {
    return QFileInfo(folder + QStringLiteral("/CMakeCache.txt")).isFile();
}

QString FolderToOffer(const QString& dataFolder, const FolderList& list) {
    const QString target = cleaned(dataFolder);
    if (HoldsDataFiles(target))
        return QString();
    QStringList candidates;
    for (auto folder = list.folders.crbegin(); folder != list.folders.crend(); ++folder)
        candidates.append(*folder);
    candidates.append(OldInstallFolder());
    const QString targetReal = QFileInfo(target).canonicalFilePath();
    for (const QString& candidate : candidates) {
        const QString real = QFileInfo(candidate).canonicalFilePath();
        if (candidate == target || real.isEmpty() || real == targetReal ||
            list.declined.contains(candidate) || !QFileInfo(candidate).isDir() ||
            IsBuildTree(candidate) || !HoldsDataFiles(candidate))
            continue;
        return candidate;
    }
    return QString();
}

QStringList DataEntries(const QString& folder) {
    QStringList entries;
    for (const QString& name : DataEntryNames)
        if (entryExists(folder + u'/' + name))
            entries.append(name);
    QStringList setAside = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    setAside.removeIf([](const QString& entry) { return !isSetAside(entry); });
    return entries + setAside;
}

MoveOutcome MoveDataFiles(const QString& from, const QString& to) {
    MoveOutcome outcome;
    const std::unique_ptr<QLockFile> lock = SingleCopy::AcquireIn(from);
    if (!lock) {
        outcome.failure = QStringLiteral("Another copy of the program is running on that folder; "
                                         "end it and start again.");
        return outcome;
    }
    const QStringList entries = DataEntries(from);
    // All or nothing: first make sure that nothing is in the way. An empty folder (the Backup
    // folder a start on the empty data folder made) gives way.
    for (const QString& name : entries) {
        const QString target = to + u'/' + name;
        if (!entryExists(target))
            continue;
        if (isEmptyFolder(target) && QDir().rmdir(target))
            continue;
        outcome.failure = QStringLiteral("%1 is in the way.").arg(QDir::toNativeSeparators(target));
        return outcome;
    }
    QStringList moved;
    for (const QString& name : entries) {
        QString reason;
        if (renameEntry(from + u'/' + name, to + u'/' + name, &reason)) {
            moved.append(name);
            continue;
        }
        // Put back what has gone: the data stay together in the old folder.
        for (const QString& back : moved) {
            QString ignored;
            renameEntry(to + u'/' + back, from + u'/' + back, &ignored);
        }
        outcome.failure = QStringLiteral("%1 could not be moved: %2")
                              .arg(QDir::toNativeSeparators(from + u'/' + name), reason);
        return outcome;
    }
    outcome.moved = true;
    outcome.entries = moved;
    return outcome;
}

} // namespace DataFolder
