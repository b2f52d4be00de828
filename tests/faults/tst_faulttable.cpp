// What the program does when its folder or its files are not as it expects: a read-only program
// folder, a full disk, an ordinary file named Backup, a folder, pipe or device where a data file
// belongs, a data file that is a symbolic link. Every failure is reported in one message box that
// names the error and the file, then the program stops; every case keeps what was saved before,
// writes nothing outside the program folder and leaves no temporary file behind.
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/ProgramInfo.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "invoice/InvoiceCounter.h"
#include "invoice/ItemCatalogue.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/SetupOptions.h"
#include "settings/ui/frmSetup.h"
#include "support/FileFaults.h"
#include "support/OpenFiles.h"
#include "support/WindowTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileRoutines;
using namespace Settings;
using namespace SetupOptions;
using namespace Startup;

// Each value is one way of spoiling the prepared folder, made real by the switch in faults(). The
// NoBackup and NoCounter variants also remove that entry, so that the operation has to create it.
// The WithBackup variants put a copy of FreeInfo.txt in Backup, so that loading has something to
// restore.
enum class Fault {
    ReadOnlyFolder,
    ReadOnlyFolderNoBackup,
    FullDisk,
    BackupIsFile,
    BackupIsFileNoCounter,
    FolderForCounter,
    FolderForIdentity,
    FolderForCatalogue,
    FolderForOptionsWithBackup,
    CounterLinkedToDevice,
    CounterIsPipe,
    CounterLinkedToNothing,
    IdentityLinkedToFolder,
    IdentityLinkedToFile,
    OptionsLinkedToNothingWithBackup,
};
// The routine run against the spoiled folder; run() turns each value into calls.
enum class Operation {
    LoadCounter,
    UpdateCounter,
    SaveIdentity,
    SaveOptions,
    LoadOptions,
    ReadCatalogue,
    MakeBackup,
    StartUp,
};
using FileMap = QMap<QString, QByteArray>;
// The enums are column types of the test table, and QTest stores its cells through Qt's meta-type
// system. FileMap needs no declaration of its own, because Qt covers a QMap of known types.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Operation)

class TestFaultTable : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // What the closing asks (the end's backup of a store whose folder is gone, say) is
        // answered here: the test's own services went with its function.
        RecordedServices closing;
        ResetProgramState();
    }
    void faults_data();
    void faults();
};

namespace {

// What MyBusinessData.txt holds before the operation. It differs from NewIdentity, which
// SaveIdentity tries to write, so a save that went through where it should fail shows up in the
// snapshot.
const BusinessIdentityRecord SavedIdentity{
    "Lorvex Hardware", "12 Main St", "", "Springfield", "IL", "62701", "555-0100", "", ""};
const BusinessIdentityRecord NewIdentity{"Ostrel & Daughters Plumbing and Heating Supply",
                                         "1400 North Industrial Parkway",
                                         "PO Box 4471",
                                         "Fort Collins",
                                         "CO",
                                         "80524-4471",
                                         "(970) 555-0142",
                                         "(970) 555-0143",
                                         "84-1234567"};

// In the reason column: the error line is the system's own reason why a read-only folder refuses
// a new entry.
const QString ReadOnlyReason = QStringLiteral("<read-only>");

// One fixed-length record: the description padded with spaces to DescriptionLength, then zero
// bytes up to RecordLength. leftJustified does not cut, so a description longer than the field
// would lengthen the record and shift those after it.
QByteArray catalogueRecord(const QByteArray& description) {
    return description.leftJustified(ItemCatalogue::DescriptionLength, ' ') +
           QByteArray(ItemCatalogue::RecordLength - ItemCatalogue::DescriptionLength, '\0');
}

// A small tmpfs over the program folder, where the machine lets the test mount one (root with
// the right to mount); it is taken away before the folder is removed.
class TmpfsOverFolder {
public:
    // A refused mount is no error here: mounted_ stays false and faults() falls back to another
    // means or skips the row. A successful mount hides whatever the folder held, so it has to come
    // before the saved files are written.
    explicit TmpfsOverFolder(const QString& path) : path_(QFile::encodeName(path)) {
        mounted_ = ::mount("lorvex-test", path_.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    // MNT_DETACH takes the mount out of the tree even if something still has a file open in it, so
    // the folder below can be removed.
    ~TmpfsOverFolder() {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // MS_REMOUNT changes the flags of the mount already there and keeps its files. A second plain
    // mount would put an empty file system over them.
    bool remountReadOnly() {
        return ::mount("lorvex-test", path_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       "size=64k,mode=0700") == 0;
    }

private:
    QByteArray path_;
    bool mounted_ = false;
};

// Fills the file system of the folder with one file until it has no room left.
void fillDisk(const TempProgramFolder& folder) {
    QFile filler(folder.file("filler"));
    // Unbuffered, so that the result of each write tells at once whether the block fitted. With a
    // buffer, writes could seem to succeed until the flush.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    // A short count or -1 ends the loop. The filler stays in the folder and becomes part of the
    // snapshot taken before the operation.
    while (filler.write(block) == block.size()) {
    }
    filler.close();
}

// Every entry of a folder: a file with its bytes, a folder as "<folder>", a link with its target,
// anything else (a pipe, a device) by its kind, unread.
FileMap snapshot(const QString& root) {
    FileMap entries;
    // QDir::System is needed for pipes, devices and links that lead nowhere, and QDir::Hidden for
    // names that begin with a dot, such as the lock file. Links to folders are listed but not
    // entered, since FollowSymlinks is not given.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo entry = it.fileInfo();
        // Keys are relative to the root, as in "Backup/FreeInfo.txt", so they can be matched with
        // the names in the created and outside columns.
        QByteArray& value = entries[QDir(root).relativeFilePath(path)];
        // Links come first because isDir() and isFile() answer for the target. Otherwise a link
        // replaced by an ordinary file with the same bytes would go unnoticed.
        if (entry.isSymLink()) {
            value = "<link to " + QFile::encodeName(entry.symLinkTarget()) + ">";
        } else if (entry.isDir()) {
            value = "<folder>";
        } else if (entry.isFile()) {
            QFile file(path);
            value = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        } else {
            // lstat describes the entry without opening it; opening a pipe for reading could wait
            // for a writer that never comes.
            struct stat status {};
            ::lstat(QFile::encodeName(path).constData(), &status);
            value = S_ISFIFO(status.st_mode) ? "<pipe>" : "<device>";
        }
    }
    return entries;
}

// The saved state every case starts from.
void writeSavedFiles(const TempProgramFolder& folder) {
    // The same state that UpdateCounter passes in, and the one LoadCounter shows as "45-3".
    folder.write("InvoiceCounter.txt", "45,3\r\n");
    folder.write("MyBusinessData.txt", FormatBusinessIdentity(SavedIdentity));
    folder.write("FreeInfo.txt", FormatInvoiceOptions(InvoiceOptionValues{}));
    folder.write("OLInventoriedItems.txt", catalogueRecord("Widget") + catalogueRecord("Gadget"));
    QDir(folder.path()).mkdir("Backup");
}

// The file inside makes the folder non-empty, so a plain rmdir cannot clear it away, and its bytes
// show in the snapshot whether the folder was left alone. The write is relied on to make the
// folder itself.
void replaceByFolder(const TempProgramFolder& folder, const QString& name) {
    QFile::remove(folder.file(name));
    folder.write(name + "/keep.txt", "inside");
}

// QFile::link does not replace an existing entry, so the ordinary file goes first. The target need
// not exist, which the LinkedToNothing cases use.
void replaceByLink(const TempProgramFolder& folder, const QString& name, const QString& target) {
    QFile::remove(folder.file(name));
    QVERIFY(QFile::link(target, folder.file(name)));
}

void replaceBackupByFile(const TempProgramFolder& folder) {
    QDir(folder.file("Backup")).removeRecursively();
    folder.write("Backup", "an ordinary file");
}

// Runs the operation as a window's handler runs it: a failure is reported and stops the program.
// Answers what the operation produced, for the cases that produce something.
QString run(Operation operation, const RecordedServices& services) {
    // Stays empty when the operation fails before assigning it. faults() compares it only in rows
    // that expect no message.
    QString outcome;
    auto handler = Guard([&] {
        switch (operation) {
        case Operation::LoadCounter:
            outcome = InvoiceCounter::NumberText(InvoiceCounter::Load(services.today));
            break;
        case Operation::UpdateCounter:
            // The state is given directly instead of being loaded, so a failure in Load cannot
            // come first.
            outcome = InvoiceCounter::NumberText(InvoiceCounter::Update({45, 3}));
            break;
        case Operation::SaveIdentity:
            BusinessIdentity = NewIdentity;
            SaveBusinessIdentity();
            break;
        case Operation::SaveOptions: {
            LoadInvoiceOptions(); // creates the setup window and fills its controls
            InvoiceOptionValues changed;
            changed.optAll = true;
            changed.optNoTax = false;
            changed.cboRate = QStringLiteral("8.25");
            Forms::Setup()->PutOptions(changed);
            SaveInvoiceOptions();
            break;
        }
        case Operation::LoadOptions:
            LoadInvoiceOptions();
            break;
        case Operation::ReadCatalogue: {
            // A catalogue that cannot be read is an empty result and not a failure. The two
            // prepared records come back without their padding as "Widget|Gadget".
            const auto list = ItemCatalogue::ReadItemCatalogue();
            outcome = list ? list->join(u'|') : QStringLiteral("no catalogue");
            break;
        }
        case Operation::MakeBackup:
            MakeBackupFolder();
            break;
        case Operation::StartUp:
            outcome = StartProgram() ? QStringLiteral("started") : QStringLiteral("refused");
            break;
        }
    });
    // Guard only wraps the block; the operation runs here and fills outcome through the captured
    // reference.
    handler();
    return outcome;
}

} // namespace

void TestFaultTable::faults_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message"); // first line of the failure's message; empty: none
    QTest::addColumn<QString>("file");    // the file the message names
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<FileMap>("created"); // files the operation may write
    QTest::addColumn<QString>("reason");  // what the message's error line says; empty: anything
    QTest::addColumn<FileMap>("outside"); // files the operation may write outside the folder

    const QString written = QStringLiteral("The file could not be written.");
    const QString restored = QStringLiteral("The backup copy could not be restored.");
    const FileMap none;
    using F = Fault;
    using O = Operation;
    const QString lock = QStringLiteral(".OstrelLorvexFree.lock");

    QTest::newRow("read-only folder: opening an invoice")
        << F::ReadOnlyFolder << O::LoadCounter << written << "InvoiceCounter.txt"
        << "" << none << "" << none;
    QTest::newRow("read-only folder: confirmed print")
        << F::ReadOnlyFolder << O::UpdateCounter << written << "InvoiceCounter.txt"
        << "" << none << "" << none;
    QTest::newRow("read-only folder: saving the identity")
        << F::ReadOnlyFolder << O::SaveIdentity << written << "MyBusinessData.txt"
        << "" << none << "" << none;
    QTest::newRow("read-only folder: saving the options")
        << F::ReadOnlyFolder << O::SaveOptions << written << "FreeInfo.txt"
        << "" << none << "" << none;
    QTest::newRow("read-only folder: the catalogue still reads")
        << F::ReadOnlyFolder << O::ReadCatalogue << ""
        << ""
        << "Widget|Gadget" << none << "" << none;

    QTest::newRow("full disk: confirmed print")
        << F::FullDisk << O::UpdateCounter << written << "InvoiceCounter.txt"
        << "" << none << "" << none;
    QTest::newRow("full disk: saving the identity")
        << F::FullDisk << O::SaveIdentity << written << "MyBusinessData.txt"
        << "" << none << "" << none;
    QTest::newRow("full disk: saving the options")
        << F::FullDisk << O::SaveOptions << written << "FreeInfo.txt"
        << "" << none << "" << none;

    QTest::newRow("Backup is a file: start-up leaves it") << F::BackupIsFile << O::MakeBackup << ""
                                                          << ""
                                                          << "" << none << "" << none;
    QTest::newRow("Backup is a file: counter read as usual")
        << F::BackupIsFile << O::LoadCounter << ""
        << ""
        << "45-3" << none << "" << none;
    QTest::newRow("Backup is a file: no counter, numbering starts")
        << F::BackupIsFileNoCounter << O::LoadCounter << ""
        << ""
        << "45-1" << FileMap{{"InvoiceCounter.txt", "45,1\r\n"}} << "" << none;

    QTest::newRow("folder for the counter")
        << F::FolderForCounter << O::LoadCounter << written << "InvoiceCounter.txt"
        << "" << none << "" << none;
    QTest::newRow("folder for the identity")
        << F::FolderForIdentity << O::SaveIdentity << written << "MyBusinessData.txt"
        << "" << none << "" << none;
    QTest::newRow("folder for the catalogue: no list")
        << F::FolderForCatalogue << O::ReadCatalogue << ""
        << ""
        << "no catalogue" << none << "" << none;
    // A folder in the options file's place is set aside and the copy restored: the table of
    // damaged settings files (tst_settings).

    QTest::newRow("read-only folder: start-up cannot take the lock")
        << F::ReadOnlyFolder << O::StartUp << written << lock << "" << none << ReadOnlyReason
        << none;
    QTest::newRow("read-only folder: the Backup folder cannot be made")
        << F::ReadOnlyFolderNoBackup << O::MakeBackup << "The folder could not be created."
        << "Backup"
        << "" << none << ReadOnlyReason << none;
    QTest::newRow("full disk: start-up cannot take the lock")
        << F::FullDisk << O::StartUp << written << lock << "" << none << "" << none;

    QTest::newRow("counter linked to a device: opening an invoice")
        << F::CounterLinkedToDevice << O::LoadCounter << written << "InvoiceCounter.txt"
        << "" << none << "a link to a device" << none;
    QTest::newRow("counter linked to a device: confirmed print")
        << F::CounterLinkedToDevice << O::UpdateCounter << written << "InvoiceCounter.txt"
        << "" << none << "a link to a device" << none;
    QTest::newRow("counter is a pipe")
        << F::CounterIsPipe << O::LoadCounter << written << "InvoiceCounter.txt"
        << "" << none << "a pipe" << none;
    QTest::newRow("counter linked to nothing: nothing made where it leads")
        << F::CounterLinkedToNothing << O::LoadCounter << written << "InvoiceCounter.txt"
        << "" << none << "does not exist" << none;
    QTest::newRow("identity linked to a folder")
        << F::IdentityLinkedToFolder << O::SaveIdentity << written << "MyBusinessData.txt"
        << "" << none << "a link to a folder" << none;
    QTest::newRow("identity linked to an ordinary file: written through")
        << F::IdentityLinkedToFile << O::SaveIdentity << ""
        << ""
        << "" << none << "" << FileMap{{"MyBusinessData.txt", FormatBusinessIdentity(NewIdentity)}};
    QTest::newRow("options linked to nothing, copy in Backup: not restored through the link")
        << F::OptionsLinkedToNothingWithBackup << O::LoadOptions << restored << "FreeInfo.txt"
        << "" << none << "does not exist" << none;
}

void TestFaultTable::faults() {
    QFETCH(Fault, fault);
    QFETCH(Operation, operation);
    QFETCH(QString, message);
    QFETCH(QString, file);
    QFETCH(QString, outcome);
    QFETCH(FileMap, created);
    QFETCH(QString, reason);
    QFETCH(FileMap, outside);

    TempProgramFolder folder;
    QTemporaryDir elsewhere; // where links lead: outside the program folder
    RecordedServices services;
    const bool readOnlyFault =
        fault == Fault::ReadOnlyFolder || fault == Fault::ReadOnlyFolderNoBackup;
    const bool wantsTmpfs = readOnlyFault || fault == Fault::FullDisk;
    std::optional<TmpfsOverFolder> tmpfs;
    if (wantsTmpfs && geteuid() == 0)
        tmpfs.emplace(folder.path());
    const bool onTmpfs = tmpfs && tmpfs->mounted();
    writeSavedFiles(folder);

    std::optional<FileSizeLimit> sizeLimit;
    switch (fault) {
    case Fault::ReadOnlyFolderNoBackup:
        QDir(folder.path()).rmdir("Backup");
        [[fallthrough]];
    case Fault::ReadOnlyFolder:
        if (geteuid() != 0)
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        else if (!onTmpfs || !tmpfs->remountReadOnly())
            QSKIP("running as root, who writes into read-only folders, and no read-only tmpfs "
                  "can be mounted here");
        break;
    case Fault::FullDisk:
        if (onTmpfs)
            fillDisk(folder);
        break;
    case Fault::BackupIsFile:
        replaceBackupByFile(folder);
        break;
    case Fault::BackupIsFileNoCounter:
        replaceBackupByFile(folder);
        QFile::remove(folder.file("InvoiceCounter.txt"));
        break;
    case Fault::FolderForCounter:
        replaceByFolder(folder, "InvoiceCounter.txt");
        break;
    case Fault::FolderForIdentity:
        replaceByFolder(folder, "MyBusinessData.txt");
        break;
    case Fault::FolderForCatalogue:
        replaceByFolder(folder, "OLInventoriedItems.txt");
        break;
    case Fault::FolderForOptionsWithBackup:
        folder.write("Backup/FreeInfo.txt", FormatInvoiceOptions(InvoiceOptionValues{}));
        replaceByFolder(folder, "FreeInfo.txt");
        break;
    case Fault::CounterLinkedToDevice: {
        // A device node of its own, as /dev/null is (never the machine's own device).
        const QString device = elsewhere.filePath("null");
        if (!MakeDevice(device, Device::Null))
            QSKIP("no device node can be made here");
        replaceByLink(folder, "InvoiceCounter.txt", device);
        break;
    }
    case Fault::CounterIsPipe:
        QFile::remove(folder.file("InvoiceCounter.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(folder.file("InvoiceCounter.txt")).constData(), 0666),
                 0);
        break;
    case Fault::CounterLinkedToNothing:
        replaceByLink(folder, "InvoiceCounter.txt", elsewhere.filePath("InvoiceCounter.txt"));
        break;
    case Fault::IdentityLinkedToFolder:
        QVERIFY(QDir(elsewhere.path()).mkdir("Business"));
        replaceByLink(folder, "MyBusinessData.txt", elsewhere.filePath("Business"));
        break;
    case Fault::IdentityLinkedToFile: {
        QFile file(elsewhere.filePath("MyBusinessData.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(FormatBusinessIdentity(SavedIdentity));
        file.close();
        replaceByLink(folder, "MyBusinessData.txt", file.fileName());
        break;
    }
    case Fault::OptionsLinkedToNothingWithBackup:
        folder.write("Backup/FreeInfo.txt", FormatInvoiceOptions(InvoiceOptionValues{}));
        replaceByLink(folder, "FreeInfo.txt", elsewhere.filePath("FreeInfo.txt"));
        break;
    }
    const FileMap before = snapshot(folder.path());
    const FileMap snapshotElsewhere = snapshot(elsewhere.path());

    if (fault == Fault::FullDisk && !onTmpfs)
        sizeLimit.emplace(4); // no tmpfs here: every write runs out of room after four bytes
    const QString produced = run(operation, services);
    sizeLimit.reset();

    if (message.isEmpty()) {
        QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.value(0).text));
        QVERIFY(services.terminations.isEmpty());
        QCOMPARE(produced, outcome);
    } else {
        QCOMPARE(services.messages.size(), 1);
        const Services::MessageRequest& shown = services.messages.front();
        QCOMPARE(shown.title, ProgramName());
        QCOMPARE(shown.buttons, Services::Buttons::Ok);
        const QStringList lines = shown.text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), message);
        QCOMPARE(lines.at(1), "File: " + QDir::toNativeSeparators(folder.file(file)));
        QVERIFY2(lines.at(2).startsWith("Error: ") && lines.at(2).size() > 8,
                 qPrintable(lines.at(2)));
        if (reason == ReadOnlyReason)
            QCOMPARE(lines.at(2), "Error: " + qt_error_string(onTmpfs ? EROFS : EACCES));
        else
            QVERIFY2(lines.at(2).contains(reason), qPrintable(lines.at(2)));
        QCOMPARE(services.terminations, QList<int>{1});
    }

    // Nothing saved before is lost or changed, and nothing but the expected files appeared, in
    // the program folder or wherever its links lead.
    FileMap after = snapshot(folder.path());
    for (auto it = created.cbegin(); it != created.cend(); ++it)
        QCOMPARE(after.take(it.key()), it.value());
    QCOMPARE(after, before);
    FileMap afterElsewhere = snapshot(elsewhere.path());
    FileMap untouched = snapshotElsewhere;
    for (auto it = outside.cbegin(); it != outside.cend(); ++it) {
        QCOMPARE(afterElsewhere.take(it.key()), it.value());
        untouched.remove(it.key());
    }
    QCOMPARE(afterElsewhere, untouched);
    QCOMPARE(OpenDataFiles(), 0);
}

QTEST_MAIN(TestFaultTable)
#include "tst_faulttable.moc"
