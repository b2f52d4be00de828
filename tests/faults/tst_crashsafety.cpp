// Kills a process that keeps saving the program's files and checks that every file is always one
// whole version, never missing or cut short, that the next start removes the temporary files the
// kills left, and that a clean run leaves none. Kills a process that keeps confirming printed
// invoices and checks that no number is ever kept twice.
#include "app/FileRoutines.h"
#include "app/ui/Startup.h"
#include "faults/SaveLoop.h"
#include "records/InvoiceJournal.h"
#include "support/WindowTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // What the closing asks (the end's backup of a store whose folder is gone, say) is
        // answered here: the test's own services went with its function.
        RecordedServices closing;
        ResetProgramState();
    }
    void killedSavesLeaveWholeFiles();
    void cleanRunLeavesOnlyTheFiles();
    void killedCloseOutsNeverRepeatANumber();
};

namespace {

constexpr int Kills = 250;

QStringList dataFileNames() {
    QStringList names;
    for (const SavedFile& file : SavedFiles())
        names << file.name;
    names.sort();
    return names;
}

// Which version a file holds: 0 or 1, or -1 when it is neither.
int versionOf(const SavedFile& file, const QByteArray& bytes) {
    for (int version = 0; version < 2; ++version)
        if (bytes == file.contents[version])
            return version;
    return -1;
}

} // namespace

void TestCrashSafety::killedSavesLeaveWholeFiles() {
    TempProgramFolder folder;
    const QList<SavedFile> files = SavedFiles();
    QList<int> seen[2];
    for (int kill = 0; kill < Kills; ++kill) {
        QProcess loop;
        loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        loop.start(QStringLiteral(LORVEX_SAVELOOP), {folder.path()});
        QVERIFY2(loop.waitForStarted(10000), qPrintable(loop.errorString()));
        while (!loop.canReadLine())
            QVERIFY2(loop.waitForReadyRead(30000), "the save loop never got ready");
        QCOMPARE(loop.readLine(), QByteArray("ready\n"));
        // Somewhere within the next few saves.
        QThread::usleep(QRandomGenerator::global()->bounded(3000));
        loop.kill(); // SIGKILL: no clean-up of any kind
        QVERIFY(loop.waitForFinished(10000));
        QCOMPARE(loop.exitStatus(), QProcess::CrashExit);

        for (qsizetype i = 0; i < files.size(); ++i) {
            const SavedFile& file = files.at(i);
            QVERIFY2(folder.exists(file.name), qPrintable(file.name + " is missing"));
            const QByteArray bytes = folder.read(file.name);
            const int version = versionOf(file, bytes);
            QVERIFY2(version >= 0, qPrintable(file.name + " holds " + bytes.toHex(' ')));
            seen[version].append(kill);
        }
    }
    // A kill between writing and renaming may leave a temporary file beside the file; a kill can
    // clean nothing up. The next start removes them, and leaves the files as they are.
    const int leftovers = int(folder.entries().size() - files.size());
    // The kills landed at different points of the loop, not always between the same two saves.
    QVERIFY(!seen[0].isEmpty() && !seen[1].isEmpty());
    qInfo("%d kills; version 0 found %lld times, version 1 %lld times; %d temporary files left "
          "by the kills",
          Kills, qlonglong(seen[0].size()), qlonglong(seen[1].size()), leftovers);

    QMap<QString, QByteArray> saved;
    for (const SavedFile& file : files)
        saved[file.name] = folder.read(file.name);
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    QCOMPARE(folder.entries(), QStringList{"Backup"} + dataFileNames());
    for (const SavedFile& file : files)
        QCOMPARE(folder.read(file.name), saved[file.name]);
}

void TestCrashSafety::cleanRunLeavesOnlyTheFiles() {
    TempProgramFolder folder;
    QProcess loop;
    loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    loop.start(QStringLiteral(LORVEX_SAVELOOP), {folder.path(), QStringLiteral("301")});
    QVERIFY(loop.waitForFinished(60000));
    QCOMPARE(loop.exitStatus(), QProcess::NormalExit);
    QCOMPARE(loop.exitCode(), 0);
    QCOMPARE(folder.entries(), dataFileNames());
    // 301 rounds end on version 1.
    for (const SavedFile& file : SavedFiles())
        QCOMPARE(folder.read(file.name), file.contents[1]);
}

// Confirmed prints, each killed at a random instant of the close-out that follows it: however
// the kills fall, no number appears twice in the journal or among the archive's copies, and the
// next start leaves only the program's own files.
void TestCrashSafety::killedCloseOutsNeverRepeatANumber() {
    constexpr int CloseOutKills = 80;
    TempProgramFolder folder;
    for (int kill = 0; kill < CloseOutKills; ++kill) {
        QProcess loop;
        loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        loop.start(QStringLiteral(LORVEX_CLOSEOUTLOOP), {folder.path()});
        QVERIFY2(loop.waitForStarted(10000), qPrintable(loop.errorString()));
        while (!loop.canReadLine())
            QVERIFY2(loop.waitForReadyRead(60000), "the close-out loop never got ready");
        QCOMPARE(loop.readLine(), QByteArray("ready\n"));
        QThread::usleep(QRandomGenerator::global()->bounded(40000));
        loop.kill();
        QVERIFY(loop.waitForFinished(10000));
        QCOMPARE(loop.exitStatus(), QProcess::CrashExit);
    }

    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    const std::optional<InvoiceJournal::JournalReading> journal = InvoiceJournal::ReadJournal();
    QVERIFY(journal);
    QVERIFY2(journal->fault.isEmpty(), qPrintable(journal->fault));
    QSet<QString> numbers;
    for (const QStringList& line : journal->lines) {
        QVERIFY2(!numbers.contains(line.first()),
                 qPrintable(line.first() + " twice in the journal"));
        numbers << line.first();
        QVERIFY2(folder.exists("Invoices/" + line.last()), qPrintable(line.last()));
    }
    QVERIFY(numbers.size() >= CloseOutKills);
    // A copy without its journal line (a kill between the two) is possible, a repeated one never.
    const QStringList copies = QDir(folder.file("Invoices/2026")).entryList(QDir::Files);
    QCOMPARE(copies.filter(" ("), QStringList());
    QStringList expected{"Backup", "InvoiceCounter.txt", "Invoices", "Invoices/2026",
                         "Invoices/journal.csv"};
    for (const QString& copy : copies)
        expected << "Invoices/2026/" + copy;
    expected.sort();
    QCOMPARE(folder.entries(), expected);
    qInfo("%d kills; %lld invoices in the journal, %lld copies", CloseOutKills,
          qlonglong(numbers.size()), qlonglong(copies.size()));
}

QTEST_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
