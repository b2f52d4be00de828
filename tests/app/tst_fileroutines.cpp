// The data folder, the Backup restores and the reading and writing of its files.
#include "app/FileRoutines.h"
#include "support/FileFaults.h"
#include "support/OpenFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace FileRoutines;

namespace {
// Gives the permission bits including set-id and sticky, or 0 when stat fails, so a missing file
// cannot match an expected mode such as 0640. Links are followed.
mode_t permissionsOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}
} // namespace

class TestFileRoutines : public QObject {
    Q_OBJECT
private slots:
    void backupFolderIsMadeOnlyWhenMissing();
    void existsRestoresFromBackup();
    void existsAnswersFalseAndCreatesNothing();
    void deleteRemovesRestoredCopyOnly();
    void separatorsNameTheSameFile();
    void readTakesAtMostTheLimit_data();
    void readTakesAtMostTheLimit();
    void readFailuresNameTheFileAndTheReason_data();
    void readFailuresNameTheFileAndTheReason();
    void replaceIsWholeOrNothing();
    void failedWriteKeepsTheOldFile();
    void replaceLeavesNoTemporaryFile();
    void folderInPlaceOfFile();
    void chosenFileIsWrittenWholeOrNotAtAll();
    void chosenDeviceOrPipe_data();
    void chosenDeviceOrPipe();
};

void TestFileRoutines::backupFolderIsMadeOnlyWhenMissing() {
    TempProgramFolder folder;
    MakeBackupFolder();
    QVERIFY(QFileInfo(folder.file("Backup")).isDir());
    MakeBackupFolder(); // already there: nothing happens
    QCOMPARE(folder.entries(), QStringList{"Backup"});

    // A second folder while the first still exists: from here the routines work in this one, where
    // an ordinary file occupies the name Backup.
    TempProgramFolder blocked;
    blocked.write("Backup", "not a folder");
    MakeBackupFolder();
    QVERIFY(QFileInfo(blocked.file("Backup")).isFile());
    QCOMPARE(blocked.read("Backup"), QByteArray("not a folder"));
    QVERIFY(!DataFileExists("\\InvoiceCounter.txt")); // restores are simply never possible
}

void TestFileRoutines::existsRestoresFromBackup() {
    TempProgramFolder folder;
    folder.write("Backup/InvoiceCounter.txt", "45,3\r\n");
    QVERIFY(DataFileExists("\\InvoiceCounter.txt"));
    QCOMPARE(folder.read("InvoiceCounter.txt"), QByteArray("45,3\r\n"));
    // The restore copies and does not move, so the Backup file can serve again.
    QCOMPARE(folder.read("Backup/InvoiceCounter.txt"), QByteArray("45,3\r\n"));
}

void TestFileRoutines::existsAnswersFalseAndCreatesNothing() {
    TempProgramFolder folder;
    MakeBackupFolder();
    QVERIFY(!DataFileExists("\\FreeInfo.txt"));
    // Asking for a file that is in neither place must not leave an empty one behind.
    QCOMPARE(folder.entries(), QStringList{"Backup"});
}

void TestFileRoutines::deleteRemovesRestoredCopyOnly() {
    TempProgramFolder folder;
    folder.write("Backup/FreeInfo.txt", "x");
    // Only Backup holds the file here. The call must leave no copy in the program folder and must
    // not reach into Backup.
    DeleteDataFile("\\FreeInfo.txt");
    QVERIFY(!folder.exists("FreeInfo.txt"));
    QCOMPARE(folder.read("Backup/FreeInfo.txt"), QByteArray("x"));
    QVERIFY(DataFileExists("\\FreeInfo.txt")); // restored again
    DeleteDataFile("/Missing.txt");            // a missing file is no error
}

void TestFileRoutines::separatorsNameTheSameFile() {
    TempProgramFolder folder;
    QCOMPARE(DataFilePath("\\InvoiceCounter.txt"), DataFilePath("/InvoiceCounter.txt"));
    QCOMPARE(DataFilePath("/InvoiceCounter.txt"), folder.file("InvoiceCounter.txt"));
    ReplaceDataFile("\\InvoiceCounter.txt", "1,1\r\n");
    QVERIFY(DataFileExists("/InvoiceCounter.txt"));
    QCOMPARE(ReadDataFile("/InvoiceCounter.txt").bytes, QByteArray("1,1\r\n"));
    DeleteDataFile("/InvoiceCounter.txt");
    QVERIFY(!folder.exists("InvoiceCounter.txt"));
}

void TestFileRoutines::readTakesAtMostTheLimit_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit"); // negative: the default one
    QTest::addColumn<bool>("cut");
    QTest::newRow("empty") << qint64(0) << qint64(4) << false;
    QTest::newRow("shorter") << qint64(3) << qint64(4) << false;
    QTest::newRow("exactly the limit") << qint64(4) << qint64(4) << false;
    QTest::newRow("one byte more") << qint64(5) << qint64(4) << true;
    QTest::newRow("nothing wanted") << qint64(1) << qint64(0) << true;
    QTest::newRow("default limit, full") << DataFileLimit << qint64(-1) << false;
    QTest::newRow("default limit, longer") << DataFileLimit + 1 << qint64(-1) << true;
}

// The whole file, or its first part marked cut; also through a link to an ordinary file. No
// file stays open afterwards.
void TestFileRoutines::readTakesAtMostTheLimit() {
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(bool, cut);
    TempProgramFolder folder;
    QByteArray contents(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        contents[i] = char('a' + i % 26);
    folder.write("FreeInfo.txt", contents);
    QVERIFY(QFile::link(folder.file("FreeInfo.txt"), folder.file("Linked.txt")));
    const QByteArray expected = cut ? contents.left(limit < 0 ? DataFileLimit : limit) : contents;
    for (const char* name : {"\\FreeInfo.txt", "/Linked.txt"}) {
        const DataFileBytes read = limit < 0 ? ReadDataFile(name) : ReadDataFile(name, limit);
        QCOMPARE(read.bytes, expected);
        QCOMPARE(read.cut, cut);
    }
    QCOMPARE(OpenDataFiles(), 0);
    QFile held(folder.file("FreeInfo.txt"));
    QVERIFY(held.open(QIODevice::ReadOnly));
    QCOMPARE(OpenDataFiles(), 1); // the count sees a file left open
}

void TestFileRoutines::readFailuresNameTheFileAndTheReason_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << qt_error_string(ENOENT);
    QTest::newRow("unreadable") << "unreadable" << qt_error_string(EACCES);
    QTest::newRow("folder") << "folder"
                            << "Not an ordinary file but a folder.";
    QTest::newRow("pipe") << "pipe"
                          << "Not an ordinary file but a pipe (FIFO).";
    QTest::newRow("device") << "device"
                            << "Not an ordinary file but a device.";
    QTest::newRow("link to a folder") << "link to a folder"
                                      << "Not an ordinary file but a link to a folder (%1).";
    QTest::newRow("link to a pipe") << "link to a pipe"
                                    << "Not an ordinary file but a link to a pipe (FIFO) (%1).";
    QTest::newRow("link to nothing") << "link to nothing"
                                     << "A link to a file that does not exist (%1).";
}

// Whatever is in the file's place, the read fails at once (a pipe with no writer does not hold
// it), names the file and the reason, and leaves no file open.
void TestFileRoutines::readFailuresNameTheFileAndTheReason() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TempProgramFolder folder;
    const QString path = folder.file("FreeInfo.txt");
    const QString target = folder.file("target");
    const QByteArray native = QFile::encodeName(kind.startsWith("link") ? target : path);
    if (kind == "unreadable") {
        if (geteuid() == 0)
            QSKIP("root reads any file");
        folder.write("FreeInfo.txt", "x");
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else if (kind.endsWith("folder")) {
        QVERIFY(::mkdir(native.constData(), 0777) == 0);
    } else if (kind.endsWith("pipe")) {
        QVERIFY(::mkfifo(native.constData(), 0666) == 0);
    } else if (kind == "device" && !MakeDevice(path, Device::Null)) {
        QSKIP("no device node can be made here");
    }
    if (kind.startsWith("link"))
        QVERIFY(QFile::link(target, path));
    // Should the read wait on the pipe after all, a writer comes after a while and the row
    // fails rather than holding the suite until its time runs out.
    std::atomic<bool> done{false};
    std::thread watchdog;
    if (kind.endsWith("pipe"))
        watchdog = std::thread([&] {
            for (int i = 0; i < 50 && !done; ++i)
                QThread::msleep(100);
            if (!done)
                ::close(::open(native.constData(), O_WRONLY | O_NONBLOCK));
        });
    QString message;
    try {
        ReadDataFile("\\FreeInfo.txt");
    } catch (const LorvexFailure& failure) {
        message = failure.message();
    }
    done = true;
    if (watchdog.joinable())
        watchdog.join();
    QCOMPARE(message, QString("The file could not be opened.\r\nFile: %1\r\nError: %2")
                          .arg(path, reason.contains("%1") ? reason.arg(target) : reason));
    QCOMPARE(OpenDataFiles(), 0);
}

void TestFileRoutines::replaceIsWholeOrNothing() {
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    TempProgramFolder folder;
    ReplaceDataFile("\\FreeInfo.txt", "old\r\n");
    // Without write permission on the folder no file can be created or renamed in it, though
    // FreeInfo.txt itself stays writable. Overwriting in place would succeed and throw nothing, so
    // the expected failure shows that the new content goes through a second file.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY_THROWS_EXCEPTION(LorvexFailure, ReplaceDataFile("\\FreeInfo.txt", "new\r\n"));
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(folder.read("FreeInfo.txt"), QByteArray("old\r\n"));
    QCOMPARE(folder.entries(), QStringList{"FreeInfo.txt"});
}

void TestFileRoutines::failedWriteKeepsTheOldFile() {
    // A file-size limit makes the write fail part-way, as a full disk would, even for root.
    TempProgramFolder folder;
    ReplaceDataFile("\\InvoiceCounter.txt", "45,3\r\n");
    bool failed = false;
    try {
        // The limit lives only inside the try block and ends before the handler runs. The 6 bytes
        // already on disk are below 16, the 4096 new ones far above it.
        const FileSizeLimit limit(16);
        ReplaceDataFile("\\InvoiceCounter.txt", QByteArray(4096, 'x'));
    } catch (const LorvexFailure& failure) {
        // Stays false both when nothing is thrown and when the message lacks the path, so one
        // check afterwards covers both.
        failed = failure.message().contains(folder.file("InvoiceCounter.txt"));
    }
    QVERIFY(failed);
    QCOMPARE(folder.read("InvoiceCounter.txt"), QByteArray("45,3\r\n"));
    QCOMPARE(folder.entries(), QStringList{"InvoiceCounter.txt"});
}

void TestFileRoutines::replaceLeavesNoTemporaryFile() {
    TempProgramFolder folder;
    folder.write("Backup/MyBusinessData.txt", "backup");
    ReplaceDataFile("\\MyBusinessData.txt", "first");
    ReplaceDataFile("/MyBusinessData.txt", "second");
    QCOMPARE(folder.read("MyBusinessData.txt"), QByteArray("second"));
    QCOMPARE(folder.read("Backup/MyBusinessData.txt"), QByteArray("backup"));
    QCOMPARE(folder.entries(),
             (QStringList{"Backup", "Backup/MyBusinessData.txt", "MyBusinessData.txt"}));
    // A new file takes the permissions a new file gets; a replaced one keeps those it had.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // The mask can only be read by setting it, hence the two calls above. With a mask of 022 the
    // expected mode is 0644; a private temporary file renamed into place with mode 0600 would fail
    // here.
    QCOMPARE(permissionsOf(folder.file("MyBusinessData.txt")), 0666 & ~mask);
    // With a mask of 022 this differs from the 0644 of a new file, so the check below can tell
    // kept permissions from fresh ones.
    QVERIFY(::chmod(QFile::encodeName(folder.file("MyBusinessData.txt")).constData(), 0640) == 0);
    ReplaceDataFile("/MyBusinessData.txt", "third");
    QCOMPARE(permissionsOf(folder.file("MyBusinessData.txt")), mode_t(0640));
}

void TestFileRoutines::folderInPlaceOfFile() {
    TempProgramFolder folder;
    QDir(folder.path()).mkdir("FreeInfo.txt");
    QVERIFY(!DataFileExists("\\FreeInfo.txt")); // not an ordinary file: missing
    QVERIFY_THROWS_EXCEPTION(LorvexFailure, ReplaceDataFile("\\FreeInfo.txt", "x"));
    // With a copy in Backup the question turns into a restore, which the folder blocks. That is a
    // failure, not the plain false given above when there was nothing to restore.
    folder.write("Backup/FreeInfo.txt", "x");
    QVERIFY_THROWS_EXCEPTION(LorvexFailure, DataFileExists("\\FreeInfo.txt"));
}

// A document written to a file the user chose: whole, or the earlier file kept and nothing cut
// short; a device takes the bytes in place and stays a device.
void TestFileRoutines::chosenFileIsWrittenWholeOrNotAtAll() {
    QTemporaryDir dir;
    const QString earlier = dir.filePath("invoice.pdf");
    WriteChosenFile(earlier, "earlier");
    QCOMPARE(QFileInfo(earlier).size(), 7);
    QStringList messages;
    {
        const FileSizeLimit limit(16);
        // The first path has an earlier file to keep, the second has none, so its failure must
        // leave nothing. The messages are checked in this order.
        for (const QString& path : {earlier, dir.filePath("new.pdf")}) {
            try {
                WriteChosenFile(path, QByteArray(4096, 'x'));
            } catch (const LorvexFailure& failure) {
                messages << failure.message();
            }
        }
    }
    QCOMPARE(messages.size(), 2);
    // The line end after the path makes sure that the path is complete and stands at the end of
    // its line.
    QVERIFY(messages[0].contains("File: " + earlier + "\r\n"));
    QVERIFY(messages[1].contains("File: " + dir.filePath("new.pdf") + "\r\n"));
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"invoice.pdf"});
}

void TestFileRoutines::chosenDeviceOrPipe_data() {
    // The kind also serves as the name of the node in the temporary folder.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: the bytes are taken
    QTest::newRow("device that takes the bytes") << "null"
                                                 << "";
    QTest::newRow("device that is full") << "full" << qt_error_string(ENOSPC);
    QTest::newRow("pipe with a reader") << "pipe"
                                        << "";
    // ENXIO is what a non-blocking open for writing reports on a pipe without a reader.
    QTest::newRow("pipe that nobody reads") << "lonely pipe" << qt_error_string(ENXIO);
}

// A device or a pipe takes the bytes in place and stays what it is; a pipe that nobody reads is
// a failure at once, not a program waiting for good.
void TestFileRoutines::chosenDeviceOrPipe() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(kind);
    const QByteArray native = QFile::encodeName(path);
    if (kind == "null" || kind == "full") {
        if (!MakeDevice(path, kind == "null" ? Device::Null : Device::Full))
            QSKIP("no device node can be made here");
    } else {
        QCOMPARE(::mkfifo(native.constData(), 0666), 0);
    }
    // A program reading the pipe: it has it open before the document comes.
    const int reader = kind == "pipe" ? ::open(native.constData(), O_RDONLY | O_NONBLOCK) : -1;
    // Should the write wait for a reader after all, one comes after a while and the row fails
    // rather than holding the suite until its time runs out.
    std::atomic<bool> written{false};
    // Stays empty except for the lonely pipe. Once started it must be joined before a check can
    // return from the function: it uses locals by reference, and destroying a joinable thread ends
    // the process.
    std::thread watchdog;
    if (kind == "lonely pipe")
        watchdog = std::thread([&] {
            // Waits up to 50 times 100 ms, about 5 seconds, and stops within one step once the
            // write has returned.
            for (int i = 0; i < 50 && !written; ++i)
                QThread::msleep(100);
            if (!written) {
                // Opening the read end releases a writer blocked in its own open. The end is held
                // for half a second so that the write can go through; the message is then empty
                // and does not match the expected reason.
                const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
                QThread::msleep(500);
                ::close(fd);
            }
        });
    QString message;
    try {
        WriteChosenFile(path, "taken");
    } catch (const LorvexFailure& failure) {
        message = failure.message();
    }
    // Must come before the join, or the watchdog would sit out its full wait.
    written = true;
    if (watchdog.joinable())
        watchdog.join();
    if (reason.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        if (kind == "pipe") {
            // Zero-filled, so the 5 bytes read are followed by a terminator and the QByteArray
            // below ends after them.
            char received[16] = {};
            QCOMPARE(::read(reader, received, sizeof received), ssize_t(5));
            QCOMPARE(QByteArray(received), QByteArray("taken"));
            ::close(reader);
        }
    } else {
        QCOMPARE(message,
                 "The file could not be written.\r\nFile: " + path + "\r\nError: " + reason);
    }
    struct stat status {};
    // Looks at the node itself and not through a link, so a link put in its place would be
    // noticed.
    QCOMPARE(::lstat(native.constData(), &status), 0);
    // Both pipe kinds contain the word "pipe"; the others are character devices. Saving through a
    // temporary file and a rename would leave an ordinary file here and fail.
    QVERIFY(kind.contains("pipe") ? S_ISFIFO(status.st_mode) : S_ISCHR(status.st_mode));
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestFileRoutines)
#include "tst_fileroutines.moc"
