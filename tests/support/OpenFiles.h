#pragma once
// The files of the program folder that the test's own process holds open.
#include "app/FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

// Counts the descriptors of this process that lead into the program folder, so that a test can
// tell that a routine closed every file it opened, however it ended.
inline int OpenDataFiles() {
    const QString folder = QFileInfo(FileRoutines::ProgramFolder()).canonicalFilePath() + u'/';
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    int count = 0;
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System)) {
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(descriptors.filePath(fd)).constData(),
                                          target, sizeof target);
        if (length > 0 && QFile::decodeName(QByteArray(target, length)).startsWith(folder))
            ++count;
    }
    return count;
}
