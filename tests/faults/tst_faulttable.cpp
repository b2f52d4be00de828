// What the program does when its folder or its files are not as it expects: a read-only program
// folder, a full disk, an ordinary file named Backup, a folder where a data file belongs. Every
// failure is reported in one message box that names the error and the file, then the program
// stops; every case keeps what was saved before and leaves no temporary file behind.
#include "app/Forms.h"
#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"
#include "app/ProgramInfo.h"
#include "invoice/InvoiceCounter.h"
#include "invoice/ItemCatalogue.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"
#include "settings/frmSetup.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace LorvexRoutines;

enum class Fault {
    ReadOnlyFolder,
    FullDisk,
    BackupIsFile,
    BackupIsFileNoCounter,
    FolderForCounter,
    FolderForIdentity,
    FolderForCatalogue,
    FolderForOptionsWithBackup,
};
enum class Operation {
    LoadCounter,
    UpdateCounter,
    SaveIdentity,
    SaveOptions,
    LoadOptions,
    ReadCatalogue,
    MakeBackup,
};
using FileMap = QMap<QString, QByteArray>;
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Operation)

class TestFaultTable : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ResetProgramState(); }
    void faults_data();
    void faults();
};

namespace {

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

QByteArray catalogueRecord(const QByteArray& description) {
    return description.leftJustified(ItemCatalogue::DescriptionLength, ' ') +
           QByteArray(ItemCatalogue::RecordLength - ItemCatalogue::DescriptionLength, '\0');
}

// A small tmpfs over the program folder, where the machine lets the test mount one (root with
// the right to mount); it is taken away before the folder is removed.
class TmpfsOverFolder {
public:
    explicit TmpfsOverFolder(const QString& path) : path_(QFile::encodeName(path)) {
        mounted_ = ::mount("lorvex-test", path_.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~TmpfsOverFolder() {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool remountReadOnly() {
        return ::mount("lorvex-test", path_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       "size=64k,mode=0700") == 0;
    }

private:
    QByteArray path_;
    bool mounted_ = false;
};

// A limit on the size of any file this process writes: the next write runs out of room as on a
// full disk (also for root, who is not stopped by a full tmpfs reserve or by permissions).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

// Fills the file system of the folder with one file until it has no room left.
void fillDisk(const TempProgramFolder& folder) {
    QFile filler(folder.file("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
}

// Every entry of the folder: a file with its bytes, a folder as "<folder>".
FileMap snapshot(const TempProgramFolder& folder) {
    FileMap entries;
    QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder.path()).relativeFilePath(path);
        entries[name] = it.fileInfo().isDir() ? QByteArray("<folder>") : folder.read(name);
    }
    return entries;
}

// The saved state every case starts from.
void writeSavedFiles(const TempProgramFolder& folder) {
    folder.write("InvoiceCounter.txt", "45,3\r\n");
    folder.write("MyBusinessData.txt", FormatBusinessIdentity(SavedIdentity));
    folder.write("FreeInfo.txt", FormatInvoiceOptions(InvoiceOptionValues{}));
    folder.write("OLInventoriedItems.txt", catalogueRecord("Widget") + catalogueRecord("Gadget"));
    QDir(folder.path()).mkdir("Backup");
}

void replaceByFolder(const TempProgramFolder& folder, const QString& name) {
    QFile::remove(folder.file(name));
    folder.write(name + "/keep.txt", "inside");
}

void replaceBackupByFile(const TempProgramFolder& folder) {
    QDir(folder.file("Backup")).removeRecursively();
    folder.write("Backup", "an ordinary file");
}

// Runs the operation as a window's handler runs it: a failure is reported and stops the program.
// Answers what the operation produced, for the cases that produce something.
QString run(Operation operation, const RecordedServices& services) {
    QString outcome;
    auto handler = Guard([&] {
        switch (operation) {
        case Operation::LoadCounter:
            outcome = InvoiceCounter::NumberText(InvoiceCounter::Load(services.today));
            break;
        case Operation::UpdateCounter:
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
            const auto list = ItemCatalogue::ReadItemCatalogue();
            outcome = list ? list->join(u'|') : QStringLiteral("no catalogue");
            break;
        }
        case Operation::MakeBackup:
            MakeBackupFolder();
            break;
        }
    });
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

    const QString written = QStringLiteral("The file could not be written.");
    const QString restored = QStringLiteral("The backup copy could not be restored.");
    const FileMap none;
    using F = Fault;
    using O = Operation;

    QTest::newRow("read-only folder: opening an invoice")
        << F::ReadOnlyFolder << O::LoadCounter << written << "InvoiceCounter.txt"
        << "" << none;
    QTest::newRow("read-only folder: confirmed print")
        << F::ReadOnlyFolder << O::UpdateCounter << written << "InvoiceCounter.txt"
        << "" << none;
    QTest::newRow("read-only folder: saving the identity")
        << F::ReadOnlyFolder << O::SaveIdentity << written << "MyBusinessData.txt"
        << "" << none;
    QTest::newRow("read-only folder: saving the options")
        << F::ReadOnlyFolder << O::SaveOptions << written << "FreeInfo.txt"
        << "" << none;
    QTest::newRow("read-only folder: the catalogue still reads")
        << F::ReadOnlyFolder << O::ReadCatalogue << ""
        << ""
        << "Widget|Gadget" << none;

    QTest::newRow("full disk: confirmed print")
        << F::FullDisk << O::UpdateCounter << written << "InvoiceCounter.txt"
        << "" << none;
    QTest::newRow("full disk: saving the identity")
        << F::FullDisk << O::SaveIdentity << written << "MyBusinessData.txt"
        << "" << none;
    QTest::newRow("full disk: saving the options")
        << F::FullDisk << O::SaveOptions << written << "FreeInfo.txt"
        << "" << none;

    QTest::newRow("Backup is a file: start-up leaves it") << F::BackupIsFile << O::MakeBackup << ""
                                                          << ""
                                                          << "" << none;
    QTest::newRow("Backup is a file: counter read as usual")
        << F::BackupIsFile << O::LoadCounter << ""
        << ""
        << "45-3" << none;
    QTest::newRow("Backup is a file: no counter, numbering starts")
        << F::BackupIsFileNoCounter << O::LoadCounter << ""
        << ""
        << "45-1" << FileMap{{"InvoiceCounter.txt", "45,1\r\n"}};

    QTest::newRow("folder for the counter")
        << F::FolderForCounter << O::LoadCounter << written << "InvoiceCounter.txt"
        << "" << none;
    QTest::newRow("folder for the identity")
        << F::FolderForIdentity << O::SaveIdentity << written << "MyBusinessData.txt"
        << "" << none;
    QTest::newRow("folder for the catalogue: no list")
        << F::FolderForCatalogue << O::ReadCatalogue << ""
        << ""
        << "no catalogue" << none;
    QTest::newRow("folder for the options, copy in Backup")
        << F::FolderForOptionsWithBackup << O::LoadOptions << restored << "FreeInfo.txt"
        << "" << none;
}

void TestFaultTable::faults() {
    QFETCH(Fault, fault);
    QFETCH(Operation, operation);
    QFETCH(QString, message);
    QFETCH(QString, file);
    QFETCH(QString, outcome);
    QFETCH(FileMap, created);

    TempProgramFolder folder;
    RecordedServices services;
    const bool wantsTmpfs = fault == Fault::ReadOnlyFolder || fault == Fault::FullDisk;
    std::optional<TmpfsOverFolder> tmpfs;
    if (wantsTmpfs && geteuid() == 0)
        tmpfs.emplace(folder.path());
    const bool onTmpfs = tmpfs && tmpfs->mounted();
    writeSavedFiles(folder);

    std::optional<FileSizeLimit> sizeLimit;
    switch (fault) {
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
    }
    const FileMap before = snapshot(folder);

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
        QCOMPARE(shown.title, ProgramTitle());
        QCOMPARE(shown.buttons, Services::Buttons::Ok);
        const QStringList lines = shown.text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), message);
        QCOMPARE(lines.at(1), "File: " + QDir::toNativeSeparators(folder.file(file)));
        QVERIFY2(lines.at(2).startsWith("Error: ") && lines.at(2).size() > 8,
                 qPrintable(lines.at(2)));
        QCOMPARE(services.terminations, QList<int>{1});
    }

    // Nothing saved before is lost or changed, and nothing but the expected files appeared.
    FileMap after = snapshot(folder);
    for (auto it = created.cbegin(); it != created.cend(); ++it)
        QCOMPARE(after.take(it.key()), it.value());
    QCOMPARE(after, before);
    QCOMPARE(OpenFileCount(), 0);
}

QTEST_MAIN(TestFaultTable)
#include "tst_faulttable.moc"
