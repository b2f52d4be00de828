// Kills a process that keeps saving the program's files and checks that every file is always one
// whole version, never missing or cut short, that the next start removes the temporary files the
// kills left, and that a clean run leaves none.
#include "app/LorvexRoutines.h"
#include "app/Startup.h"
#include "faults/SaveLoop.h"
#include "support/WindowTestSupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ResetProgramState(); }
    void killedSavesLeaveWholeFiles();
    void cleanRunLeavesOnlyTheFiles();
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
    QVERIFY(LorvexRoutines::StartProgram());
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

QTEST_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
