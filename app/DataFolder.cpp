/*
 * Picks the folder for the data files: DataFolderFor returns the program's folder unchanged unless
 * IsSharedProgramFolder finds it shared, in which case UserDataFolder supplies the path; no folder
 * is created here.
 */
#include "app/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataFolder {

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
    return QDir::cleanPath(dataHome + QStringLiteral("/ostrel-lorvex-free"));
}

QString DataFolderFor(const QString& programFolder) {
    return IsSharedProgramFolder(programFolder) ? UserDataFolder() : programFolder;
}

} // namespace DataFolder
