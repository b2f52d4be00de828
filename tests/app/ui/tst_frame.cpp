// Start-up, the single-copy rule, the window service, the main menu, the about box and shutdown.
#include "app/DataFolder.h"
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/ui/Controls.h"
#include "app/ui/DesktopServices.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/ProgramStyle.h"
#include "app/ui/Startup.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/InvoiceWindowSupport.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "records/ProgramStore.h"
#include "records/ui/frmInvoices.h"
#include "settings/ui/frmSetup.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A window that counts its events.
class ProbeForm : public LorvexForm {
public:
    int created = 0, activated = 0, deactivated = 0;
    QList<CloseReason> closeReasons;

protected:
    void FormCreated() override { ++created; }
    void FormActivated() override { ++activated; }
    void FormDeactivated() override { ++deactivated; }
    void FormAboutToClose(CloseReason reason) override { closeReasons.append(reason); }
};

// A window that states nothing of its own: whatever it does comes from the window service.
class BareForm : public LorvexForm {
public:
    BareForm() {
        resize(400, 300);
        label = new QLabel(QStringLiteral("Label"), this);
        label->setGeometry(40, 30, 100, 20);
    }
    QLabel* label;
};

// Records the order in which the program's windows close.
QStringList& closingOrder() {
    static QStringList order;
    return order;
}
void watchClosing() {
    closingOrder().clear();
    for (LorvexForm* form : FormService::OpenForms())
        QObject::connect(form, &LorvexForm::closing,
                         [name = form->objectName()] { closingOrder().append(name); });
}

void closeWithCloseBox(QWidget* window) {
    // The user's close box arrives as a spontaneous close event.
    QCloseEvent event;
    QGuiApplication::sendEvent(
        window->windowHandle() ? static_cast<QObject*>(window->windowHandle()) : window, &event);
}
} // namespace

class TestFrame : public QObject {
    Q_OBJECT
private slots:
    void startAfterAStopFinishesTheCloseOut_data();
    void startAfterAStopFinishesTheCloseOut();
    void accessKeyClicksAtOnce();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void cleanup() {
        // Closing the main menu ends the program; recorded, so that no real exit makes every
        // later modal loop of this process return at once.
        RecordedServices closing;
        ResetProgramState();
    }
    void firstStartCreatesOnlyBackup();
    void secondCopyIsRefused();
    void staleLockDoesNotBlock();
    void lockGuardsTheFolderWhateverTheRuntimeFolder();
    void lockThatNoCopyHoldsIsTakenOver_data();
    void lockThatNoCopyHoldsIsTakenOver();
    void interruptedSavesAreRemovedAtStart();
    void emptyUserFolderOffersAnotherFoldersData_data();
    void emptyUserFolderOffersAnotherFoldersData();
    void mainMenuLabelsFollowTheDate();
    void continueFollowsTheBusinessFile();
    void windowServiceKeepsTheBookkeeping();
    void closeBoxOfAnyWindowEndsTheProgram_data();
    void closeBoxOfAnyWindowEndsTheProgram();
    void exitClosesNewestFirstWithoutQuestion();
    void programCloseDoesNotEndTheProgram();
    void activationIsTheProgramsOwn();
    void webLinks();
    void webLinkTheDesktopCannotOpen_data();
    void webLinkTheDesktopCannotOpen();
    void printedInvoicesMenu();
    void aboutBox();
    void wrappedNoticesKeepToTheirWidth();
    void menuOverflowButtonDrawsTheStylesIcon();
    void unexpectedFailureIsReportedAndStops();
    void messageBoxButtonsShowTextOnly_data();
    void messageBoxButtonsShowTextOnly();
    void messageBoxTitleShowsWhole_data();
    void messageBoxTitleShowsWhole();
    void everyWindowShowsTheProgramsIcon();
};

// Alt+letter clicks its button at once, after moving the focus there, so keys typed right
// after it never land in the box that had the focus.
void TestFrame::accessKeyClicksAtOnce() {
    RecordedServices services;
    auto* form = FormService::Create<ProbeForm>();
    auto* box = new QLineEdit(form);
    auto* button = new QPushButton(QStringLiteral("&Go"), form);
    button->move(0, 40);
    int clicks = 0;
    bool boxHadFocusAtClick = true;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++clicks;
        boxHadFocusAtClick = box->hasFocus();
    });
    FormService::Show(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    box->setFocus();
    QTest::keyClick(form, Qt::Key_G, Qt::AltModifier);
    QCOMPARE(clicks, 1); // no event loop has run since the key
    QVERIFY(!boxHadFocusAtClick);
    QTest::keyClicks(QApplication::focusWidget(), "xy");
    QCOMPARE(box->text(), QString());
    QTest::qWait(150);
    QCOMPARE(clicks, 1); // and no second, delayed click
    FormService::Close(form);
}

// A stop left an invoice printed but not answered, or confirmed: the next start asks again, or
// finishes it (its PDF copy from the store, its journal line), before the main menu is used.
void TestFrame::startAfterAStopFinishesTheCloseOut_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QList<Services::Answer>>("answers");
    QTest::addColumn<bool>("kept");
    QTest::newRow("printed, Yes") << false << QList<Services::Answer>{Services::Answer::Yes}
                                  << true;
    QTest::newRow("printed, No, not again")
        << false << QList<Services::Answer>{Services::Answer::No, Services::Answer::No} << false;
    QTest::newRow("confirmed") << true << QList<Services::Answer>{} << true;
}

void TestFrame::startAfterAStopFinishesTheCloseOut() {
    QFETCH(bool, confirmed);
    QFETCH(QList<Services::Answer>, answers);
    QFETCH(bool, kept);
    TempProgramFolder folder;
    RecordedServices services;
    {
        ProgramStore::Open(services.today);
        InvoicePrintData paper;
        paper.customerName = QStringLiteral("Ada Quill");
        paper.invoiceNumber = QStringLiteral("Inv# 45-1");
        paper.date = services.today;
        paper.grandTotal = paper.subTotal = QStringLiteral("$10.00");
        paper.exact.grandTotal = paper.exact.subTotal = Money::fromWhole(10);
        const qint64 id = ProgramStore::RecordPrinted(
            ProgramStore::StoredInvoiceOf(paper, QStringLiteral("45-1")));
        if (confirmed)
            ProgramStore::ConfirmPrinted(id);
        ProgramStore::Reset();
    }
    services.answers = answers;
    QVERIFY(Startup::StartProgram());
    QStringList texts;
    for (const Services::MessageRequest& m : services.messages)
        texts << m.text;
    if (!confirmed) {
        QCOMPARE(texts.value(0), ProgramStore::AskPrintedLine.arg("45-1"));
        if (!kept)
            QCOMPARE(texts.value(1), ProgramStore::AskPrintAgainLine.arg("45-1"));
    } else {
        QVERIFY2(texts.value(0).startsWith("Invoice 45-1 of "), qPrintable(texts.join('\n')));
    }
    QCOMPARE(folder.exists("Invoices/2026/45-1.pdf"), kept);
    QCOMPARE(folder.read("Invoices/journal.csv").contains("45-1,2026-02-14,Ada Quill"), kept);
    QCOMPARE(ProgramStore::Store()->invoiceCount(), kept ? 1 : 0);
    QVERIFY(ProgramStore::Store()->unfinished().isEmpty());
    if (kept) // the counter moved past it
        QCOMPARE(folder.read("InvoiceCounter.txt"), QByteArray("45,2\r\n"));
}

void TestFrame::firstStartCreatesOnlyBackup() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    QCOMPARE(folder.entries(), QStringList{"Backup"});
    // The main menu window alone: the setup window is created when it is first opened.
    const QList<LorvexForm*> forms = FormService::OpenForms();
    QCOMPARE(forms.size(), 1);
    auto* splash = qobject_cast<frmSplash*>(forms.at(0));
    QVERIFY(splash && splash->isVisible());
    QCOMPARE(FormService::ActiveForm(), splash);
    QCOMPARE(splash->windowTitle(), QString("Free LORVEX by VANDREL Co"));
    QVERIFY(!FormService::Find<frmSetup>());
    QVERIFY(services.messages.isEmpty());
}

void TestFrame::secondCopyIsRefused() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(SingleCopy::Acquire());
    // A second copy of the same installation: the lock is held by a live process.
    QLockFile other(SingleCopy::LockPath());
    QVERIFY(!other.tryLock(0));
    SingleCopy::Release();

    QLockFile firstCopy(SingleCopy::LockPath());
    QVERIFY(firstCopy.tryLock(0));
    QVERIFY(!Startup::StartProgram());
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text, QString("OstrelLorvexFree is already Running!"));
    QCOMPARE(services.messages[0].title, QString("Ostrel Lorvex (Free)"));
    QVERIFY(services.messages[0].buttons == Services::Buttons::Ok);
    QVERIFY(FormService::OpenForms().isEmpty());
    QVERIFY(folder.entries().isEmpty()); // no Backup, no file read or written
}

void TestFrame::staleLockDoesNotBlock() {
    TempProgramFolder folder;
    // A lock file left by a crashed copy names a process that no longer runs.
    QFile stale(SingleCopy::LockPath());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("999999\nOstrelLorvexFree\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    QVERIFY(SingleCopy::Acquire());
    SingleCopy::Release();
}

// Another login, or another user of a shared installation, has a runtime folder of its own; the
// lock guards the program folder all the same. A copy that is killed leaves its lock behind,
// and the next start takes it over.
void TestFrame::lockGuardsTheFolderWhateverTheRuntimeFolder() {
    TempProgramFolder folder;
    RecordedServices services;
    QTemporaryDir firstRuntime, secondRuntime;
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const bool runtimeWasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    auto restoreRuntime = qScopeGuard([&] {
        if (runtimeWasSet)
            qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    });

    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", firstRuntime.path());
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(LORVEX_STARTCOPY), {folder.path()});
    QVERIFY2(first.waitForStarted(10000), qPrintable(first.errorString()));
    while (!first.canReadLine())
        QVERIFY2(first.waitForReadyRead(30000), "the first copy never started");
    QCOMPARE(first.readLine(), QByteArray("started\n"));

    qputenv("XDG_RUNTIME_DIR", secondRuntime.path().toLocal8Bit());
    QVERIFY(!Startup::StartProgram());
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text, QString("OstrelLorvexFree is already Running!"));
    QVERIFY(FormService::OpenForms().isEmpty());

    first.kill(); // no clean-up of any kind: the lock file stays
    QVERIFY(first.waitForFinished(10000));
    QVERIFY(QFileInfo::exists(SingleCopy::LockPath()));
    QVERIFY(Startup::StartProgram());
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(Forms::Splash()->isVisible());
}

void TestFrame::lockThatNoCopyHoldsIsTakenOver_data() {
    QTest::addColumn<QString>("lock");    // what stands where the lock belongs
    QTest::addColumn<QString>("outcome"); // the start's first line of output
    QTest::newRow("empty file") << "empty"
                                << "started";
    QTest::newRow("garbled file") << "garbled"
                                  << "started";
    QTest::newRow("left on another host") << "other host"
                                          << "started";
    QTest::newRow("left by a copy that ended") << "ended copy"
                                               << "started";
    QTest::newRow("left by another user's copy") << "other user"
                                                 << "started";
    QTest::newRow("a link to a pipe") << "link to pipe"
                                      << "failure: The file could not be written.";
    QTest::newRow("a link to an ordinary file") << "link to file"
                                                << "failure: The file could not be written.";
    QTest::newRow("a pipe") << "pipe"
                            << "failure: The file could not be written.";
    QTest::newRow("a folder") << "folder"
                              << "failure: The file could not be written.";
}

// A lock file that no running copy holds does not lock the user out; one that is not a file of
// the program's own is named with the reason, and the start never waits on it. Each start runs
// in a process of its own, so that a start that hangs fails the row in seconds.
void TestFrame::lockThatNoCopyHoldsIsTakenOver() {
    QFETCH(QString, lock);
    QFETCH(QString, outcome);
    TempProgramFolder folder;
    QTemporaryDir elsewhere;
    const QString path = SingleCopy::LockPath();
    const QByteArray native = QFile::encodeName(path);
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    if (lock == "empty") {
        folder.write(".OstrelLorvexFree.lock", "");
    } else if (lock == "garbled") {
        folder.write(".OstrelLorvexFree.lock", QByteArray("\x00\xff lorvex \r\n\x01", 14));
    } else if (lock == "other host") {
        folder.write(".OstrelLorvexFree.lock", "4242\nOstrelLorvexFree\nanother-host\n");
    } else if (lock == "ended copy") {
        folder.write(".OstrelLorvexFree.lock", "999999\nOstrelLorvexFree\n" + host + "\n");
    } else if (lock == "other user") {
        folder.write(".OstrelLorvexFree.lock", "999999\nOstrelLorvexFree\n" + host + "\n");
        if (geteuid() != 0 || ::chown(native.constData(), 65534, 65534) != 0)
            QSKIP("no file of another user can be made here");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    } else if (lock == "link to pipe" || lock == "link to file") {
        const QString target = elsewhere.filePath("target");
        if (lock == "link to pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0666), 0);
        else
            QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(target, path));
    } else if (lock == "pipe") {
        QCOMPARE(::mkfifo(native.constData(), 0666), 0);
    } else {
        QVERIFY(QDir(folder.path()).mkdir(".OstrelLorvexFree.lock"));
    }

    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy.start(QStringLiteral(LORVEX_STARTCOPY), {folder.path()});
    QVERIFY2(copy.waitForStarted(10000), qPrintable(copy.errorString()));
    const auto stop = qScopeGuard([&] {
        copy.kill();
        copy.waitForFinished(10000);
    });
    while (!copy.canReadLine())
        QVERIFY2(copy.waitForReadyRead(10000), "the start is waiting on the lock");
    const QString first = QString::fromUtf8(copy.readLine()).trimmed();
    QCOMPARE(first, outcome);
    if (outcome == "started") {
        // The copy holds the lock now: a further start is refused.
        QLockFile other(path);
        QVERIFY(!other.tryLock(0));
        copy.closeWriteChannel();
        QVERIFY(copy.waitForFinished(10000));
        return;
    }
    QVERIFY(copy.waitForFinished(10000));
    const QString rest = QString::fromUtf8(copy.readAll());
    QVERIFY2(rest.startsWith("File: " + QDir::toNativeSeparators(path)), qPrintable(rest));
    QVERIFY2(rest.contains("Error: Not an ordinary file"), qPrintable(rest));
    // Nothing was made or changed where a link leads.
    if (lock == "link to file")
        QCOMPARE(QFileInfo(elsewhere.filePath("target")).size(), 0);
    QVERIFY(!folder.exists("Backup"));
}

// A save killed between writing and renaming leaves "<name>.lorvex-save-XXXXXX" beside the
// file; the next start removes those, in the program folder and the archive's folders, and
// nothing else: names a user gives copies of the data files stay.
void TestFrame::interruptedSavesAreRemovedAtStart() {
    TempProgramFolder folder;
    RecordedServices services;
    QTemporaryDir elsewhere;
    const QStringList leftovers{
        "FreeInfo.txt.lorvex-save-AbCdEf",         "MyBusinessData.txt.lorvex-save-x1Y2z3",
        "InvoiceCounter.txt.lorvex-save-000000",   "InvoiceCounter.txt.damaged.lorvex-save-Qw3Er5",
        "Invoices/journal.csv.lorvex-save-a1b2c3", "Invoices/2026/45-1.pdf.lorvex-save-ZZ9zz9"};
    const QStringList kept{"Backup/FreeInfo.txt.lorvex-save-AbCdEf",
                           "FreeInfo.txt",
                           "FreeInfo.txt.2024ab",
                           "FreeInfo.txt.AbCdEf",
                           "FreeInfo.txt.lorvex-save-AbCdE",
                           "FreeInfo.txt.lorvex-save-AbCdEfG",
                           "InvoiceCounter.txt.000000",
                           "InvoiceCounter.txt.OLD123",
                           "InvoiceCounter.txt.damaged",
                           "Invoices/2026/45-1.pdf",
                           "Invoices/2026/45-1.pdf.backup",
                           "Invoices/journal.csv",
                           "MyBusinessData.txt.backup",
                           "MyBusinessData.txt.x1Y2z3",
                           "Notes.txt.AbCdEf"};
    for (const QString& name : leftovers + kept)
        folder.write(name, "x");
    // The options file itself reads whole.
    folder.write("FreeInfo.txt", "#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,"
                                 "\"0.0\",\"0\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    folder.write("MyBusinessData.txt.lorvex-save-Folder/inside.txt", "x");
    QFile target(elsewhere.filePath("target"));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.close();
    QVERIFY(QFile::link(target.fileName(), folder.file("FreeInfo.txt.lorvex-save-Link12")));

    // A start refused by a running copy touches nothing: that copy may be saving right now.
    {
        QLockFile running(SingleCopy::LockPath());
        QVERIFY(running.tryLock(0));
        QVERIFY(!Startup::StartProgram());
    }
    for (const QString& name : leftovers)
        QVERIFY2(folder.exists(name), qPrintable(name));

    QVERIFY(Startup::StartProgram());
    QStringList expected = kept;
    expected << "Backup"
             << "FreeInfo.txt.lorvex-save-Link12"
             << "Invoices"
             << "Invoices/2026"
             << "MyBusinessData.txt.lorvex-save-Folder"
             << "MyBusinessData.txt.lorvex-save-Folder/inside.txt";
    expected.sort();
    QCOMPARE(folder.entries(), expected);
}

void TestFrame::emptyUserFolderOffersAnotherFoldersData_data() {
    // How the program keeps its files (the user's data folder of an installed program, or its
    // own folder), the answer to the offer, and whether the files move.
    QTest::addColumn<bool>("userFolder");
    QTest::addColumn<bool>("yes");
    QTest::newRow("installed, Yes moves them") << true << true;
    QTest::newRow("installed, No starts empty and asks no more") << true << false;
    QTest::newRow("own folder: never offered") << false << true;
}

// A user who printed invoices with one copy (an older scripts/install.sh) starts another whose
// data folder is empty (the package's): the program offers the files instead of numbering from
// scratch, and every start names its folder in the user's list.
void TestFrame::emptyUserFolderOffersAnotherFoldersData() {
    QFETCH(bool, userFolder);
    QFETCH(bool, yes);
    QTemporaryDir home;
    const auto restoreEnv = [](const char* name) {
        const QByteArray value = qgetenv(name);
        const bool set = qEnvironmentVariableIsSet(name);
        return qScopeGuard([=] { set ? qputenv(name, value) : qunsetenv(name); });
    };
    const auto restoreData = restoreEnv("XDG_DATA_HOME");
    const auto restoreState = restoreEnv("XDG_STATE_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("share"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    const QString old = home.filePath(QStringLiteral("old"));
    QVERIFY(QDir().mkpath(old + QStringLiteral("/Invoices/2027")));
    const QByteArray business = "\"Shop\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    for (const auto& [file, bytes] :
         {std::pair{QStringLiteral("MyBusinessData.txt"), business},
          std::pair{QStringLiteral("InvoiceCounter.txt"), QByteArray("4,2\r\n")},
          std::pair{QStringLiteral("Invoices/2027/4-1.pdf"), QByteArray("%PDF-1.4\n")}}) {
        QFile f(old + u'/' + file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    QVERIFY(DataFolder::RecordDataFolder(old));
    const QString folder =
        userFolder ? DataFolder::UserDataFolder() : home.filePath(QStringLiteral("own"));
    FileRoutines::SetProgramFolder(folder);
    const auto unset = qScopeGuard([] { FileRoutines::SetProgramFolder(QString()); });

    RecordedServices services;
    services.answers = {yes ? Services::Answer::Yes : Services::Answer::No};
    QVERIFY(Startup::StartProgram());
    const bool moved = userFolder && yes;
    QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/InvoiceCounter.txt")), moved);
    QCOMPARE(QFileInfo::exists(old + QStringLiteral("/InvoiceCounter.txt")), !moved);
    QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/Invoices/2027/4-1.pdf")), moved);
    QCOMPARE(BusinessIdentity.Name, moved ? QStringLiteral("Shop") : QString());
    if (!userFolder) {
        QVERIFY(services.messages.isEmpty());
    } else {
        QVERIFY(!services.messages.isEmpty());
        const Services::MessageRequest& offer = services.messages.first();
        QVERIFY(offer.buttons == Services::Buttons::YesNo);
        QVERIFY2(offer.text.contains(old) && offer.text.contains(folder), qPrintable(offer.text));
        QCOMPARE(services.messages.size(), moved ? 2 : 1);
        if (moved)
            QVERIFY2(services.messages.at(1).text.startsWith(
                         QStringLiteral("The data files were moved to ") + folder),
                     qPrintable(services.messages.at(1).text));
    }
    // The start is named in the list, the most recent last.
    DataFolder::FolderList list = DataFolder::ReadFolderList();
    QCOMPARE(list.folders.value(list.folders.size() - 1), folder);

    // A second start asks nothing: its folder holds the data, or the offer was declined.
    ResetProgramState();
    services.messages.clear();
    QVERIFY(Startup::StartProgram());
    QVERIFY(services.messages.isEmpty());
    list = DataFolder::ReadFolderList();
    QCOMPARE(list.declined, userFolder && !yes ? QStringList{old} : QStringList());
    ResetProgramState(); // the lock goes before its folder
}

void TestFrame::mainMenuLabelsFollowTheDate() {
    TempProgramFolder folder;
    RecordedServices services;
    services.today = QDate(2026, 12, 31);
    QVERIFY(Startup::StartProgram());
    frmSplash* splash = Forms::Splash();
    QCOMPARE(splash->lblVersion->text(), QString("Version 1.0.0"));
    QVERIFY(splash->lblLegalNotice->text().endsWith("2026"));
    QCOMPARE(splash->lblRunning->text(),
             QString("Vandrel Programs share files. Exit all other Vandrel Programs before "
                     "continuing...."));
    // After midnight the notice shows the new year once the window is activated again.
    services.today = QDate(2027, 1, 1);
    splash->mnuAbout->trigger();
    Forms::About()->cmdOK->click();
    QVERIFY(splash->lblLegalNotice->text().endsWith("2027"));
}

void TestFrame::continueFollowsTheBusinessFile() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    frmSplash* splash = Forms::Splash();
    // No business file: the first setup opens.
    splash->cmdContinue->click();
    QVERIFY(!splash->isVisible());
    QCOMPARE(FormService::ActiveForm(), Forms::Setup());
    QVERIFY(Forms::Setup()->isVisible());
    FormService::Hide(Forms::Setup());
    FormService::Show(splash);

    // Only a copy in Backup: the main menu looks directly and does not restore.
    folder.write("Backup/MyBusinessData.txt", "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    splash->cmdContinue->click();
    QCOMPARE(FormService::ActiveForm(), Forms::Setup());
    QVERIFY(!folder.exists("MyBusinessData.txt"));
    FormService::Hide(Forms::Setup());
    FormService::Show(splash);

    folder.write("MyBusinessData.txt", "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    splash->cmdContinue->click();
    QCOMPARE(FormService::ActiveForm(), Forms::Shell());
    QVERIFY(Forms::Shell()->isVisible() && !splash->isVisible());
}

// A window follows its size and ends the program by its close box without a line of its own.
void TestFrame::windowServiceKeepsTheBookkeeping() {
    RecordedServices services;
    auto* form = FormService::Create<BareForm>();
    FormService::Show(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->resize(800, 600);
    QTRY_COMPARE(form->label->geometry(), QRect(80, 60, 200, 40));
    closeWithCloseBox(form);
    QCOMPARE(services.exits, QList<int>{0});
    QVERIFY(FormService::OpenForms().isEmpty());
}

void TestFrame::closeBoxOfAnyWindowEndsTheProgram_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"frmSplash", "frmSetup", "frmShell", "frmInvoice", "frmAbout"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFrame::closeBoxOfAnyWindowEndsTheProgram() {
    QFETCH(QString, window);
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    LorvexForm* target = Forms::Splash();
    if (window == "frmSetup")
        target = Forms::Setup();
    else if (window == "frmShell")
        target = Forms::Shell();
    else if (window == "frmInvoice")
        target = Forms::Invoice();
    else if (window == "frmAbout")
        target = Forms::About();
    if (target != Forms::Splash()) {
        FormService::Hide(Forms::Splash());
        FormService::Show(target);
    }
    const QStringList before = folder.entries();
    watchClosing();
    closeWithCloseBox(target);
    QCOMPARE(services.exits, QList<int>{0});
    QVERIFY(FormService::OpenForms().isEmpty());
    // The loop closes the others newest first and the main menu window last; the window the
    // user closed finishes its own close after them.
    QStringList order = closingOrder();
    QCOMPARE(order.count(window), 1);
    order.removeAll(window);
    if (window != "frmSplash")
        QCOMPARE(order.last(), QString("frmSplash"));
    QCOMPARE(folder.entries(), before); // nothing written on the way out
    QVERIFY(services.messages.isEmpty());
}

void TestFrame::exitClosesNewestFirstWithoutQuestion() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    Forms::Setup(); // both exist hidden
    Forms::Shell();
    frmSplash* splash = Forms::Splash();
    watchClosing();
    splash->mnuExit->trigger();
    QCOMPARE(closingOrder(), (QStringList{"frmShell", "frmSetup", "frmSplash"}));
    QCOMPARE(services.exits, QList<int>{0});
    QVERIFY(services.messages.isEmpty());
    QCOMPARE(folder.entries(), QStringList{"Backup"});
}

void TestFrame::programCloseDoesNotEndTheProgram() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    FormService::Hide(Forms::Splash());
    frmInvoice* invoice = Forms::Invoice();
    FormService::Show(invoice);
    invoice->cmdExit->click(); // "&Menu" closes the invoice window and returns to the menu
    QVERIFY(services.exits.isEmpty());
    QVERIFY(!FormService::Find<frmInvoice>());
    QCOMPARE(FormService::ActiveForm(), Forms::Splash());
    // The next invoice gets a fresh window.
    QVERIFY(Forms::Invoice() != invoice);
}

void TestFrame::activationIsTheProgramsOwn() {
    RecordedServices services;
    auto* first = FormService::Create<ProbeForm>();
    auto* second = FormService::Create<ProbeForm>();
    QCOMPARE(first->created, 1);
    FormService::Show(first);
    QCOMPARE(first->activated, 1);
    QVERIFY(QTest::qWaitForWindowActive(first));

    // A real message box closing over the window, and Qt's activation events, change nothing.
    QTimer::singleShot(50, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    QMessageBox::information(first, "t", "x");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(first, &activate);
    QCOMPARE(first->activated, 1);
    QCOMPARE(first->deactivated, 0);

    // Moving from one window to another deactivates the first and activates the second.
    FormService::Hide(first);
    QCOMPARE(first->deactivated, 1);
    FormService::Show(second);
    QCOMPARE(second->activated, 1);
    FormService::Show(second);
    QCOMPARE(second->activated, 1);

    FormService::Close(second);
    FormService::Close(second); // closing a window already closed does nothing
    QCOMPARE(second->closeReasons, QList<CloseReason>{CloseReason::Program});
    FormService::Close(first);
}

void TestFrame::webLinks() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    frmSplash* splash = Forms::Splash();
    splash->mnuVisit->trigger();
    splash->mnuBasic->trigger();
    splash->mnuHelp->trigger();
    QCOMPARE(services.urls.size(), 3);
    QCOMPARE(services.urls[0].toString(), QString("https://www.vandrel.example/beforeyoubuy.htm"));
    QCOMPARE(services.urls[1].toString(), QString("https://www.vandrel.example/quick_buy.htm"));
    // The manual's path keeps its spaces; the browser gets them encoded.
    QCOMPARE(services.urls[2].path(), QString("/User Manuals/OstrelLorvexFree User.pdf"));
    QCOMPARE(services.urls[2].toEncoded(),
             QByteArray("https://www.vandrel.example/User%20Manuals/OstrelLorvexFree%20User.pdf"));
    QVERIFY(splash->isVisible());
    QCOMPARE(folder.entries(), QStringList{"Backup"}); // no shortcut file is left behind
}

// Every web link of every window, on a desktop with no browser: a message names the page, and
// the window stays as it was.
void TestFrame::webLinkTheDesktopCannotOpen_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("address");
    const QString site = "https://www.vandrel.example";
    QTest::newRow("main menu, Visit Us") << "mnuVisit" << site + "/beforeyoubuy.htm";
    QTest::newRow("main menu, Buy") << "mnuBasic" << site + "/quick_buy.htm";
    QTest::newRow("main menu, Help")
        << "mnuHelp" << site + "/User Manuals/OstrelLorvexFree User.pdf";
    QTest::newRow("about box, Visit Now") << "cmdVisit" << site;
    QTest::newRow("setup, Order Paper") << "mnuPerf"
                                        << "https://supplies.vandrel.example/perforated-paper";
    QTest::newRow("customer window, Upgrade") << "frmShell.mnuUpgrade" << site + "/quick_buy.htm";
    QTest::newRow("invoice window, Upgrade") << "frmInvoice.mnuUpgrade" << site + "/quick_buy.htm";
}

void TestFrame::webLinkTheDesktopCannotOpen() {
    QFETCH(QString, link);
    QFETCH(QString, address);
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    frmSplash* splash = Forms::Splash();
    QWidget* window = splash;
    std::function<void()> follow;
    if (link.startsWith("mnu") && link != "mnuPerf") {
        QAction* action = link == "mnuVisit"   ? splash->mnuVisit
                          : link == "mnuBasic" ? splash->mnuBasic
                                               : splash->mnuHelp;
        follow = [action] { action->trigger(); };
    } else if (link == "cmdVisit") {
        splash->mnuAbout->trigger();
        frmAbout* about = FormService::Find<frmAbout>();
        QVERIFY(about);
        window = about;
        follow = [about] { about->cmdVisit->click(); };
    } else if (link == "mnuPerf") {
        splash->mnuCreate->trigger();
        window = Forms::Setup();
        follow = [&services] {
            services.answers = {Services::Answer::Yes}; // "Click Yes to connect to a Supplier"
            Forms::Setup()->mnuPerf->trigger();
        };
    } else if (link == "frmShell.mnuUpgrade") {
        FormService::Show(Forms::Shell());
        window = Forms::Shell();
        follow = [] { Forms::Shell()->mnuUpgrade->trigger(); };
    } else {
        frmInvoice* invoice = OpenInvoiceWindow();
        QVERIFY(invoice);
        window = invoice;
        follow = [invoice] { invoice->mnuUpgrade->trigger(); };
    }
    QVERIFY(window->isVisible());
    const auto failures = [&services] {
        QList<Services::MessageRequest> found;
        for (const Services::MessageRequest& message : services.messages)
            if (message.buttons == Services::Buttons::Ok)
                found << message;
        return found;
    };
    // A desktop that takes the address says nothing.
    follow();
    QCOMPARE(services.urls, QList<QUrl>{QUrl(address)});
    QVERIFY(failures().isEmpty());
    // One that cannot open it: the message names the page.
    services.desktopOpensUrls = false;
    follow();
    QCOMPARE(services.urls.size(), 2);
    QCOMPARE(failures().size(), 1);
    QCOMPARE(failures()[0].text.split("\r\n"),
             (QStringList{"The desktop could not open the web page.", "Address: " + address,
                          "It can be opened in any web browser."}));
    QVERIFY(window->isVisible());
    QCOMPARE(FormService::ActiveForm(), window);
    QVERIFY(services.exits.isEmpty() && services.terminations.isEmpty());
}

void TestFrame::printedInvoicesMenu() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    frmSplash* splash = Forms::Splash();
    QStringList items;
    for (QAction* action : splash->mnuFiles->menu()->actions())
        items << action->text();
    QCOMPARE(items, (QStringList{"Create/Modify", "Visit Us- Download TBYB", "Buy Ostrel Lorvex",
                                 "Printed &Invoices", "Exit"}));
    // The item opens the "Printed Invoices" window, whose "Open Folder" makes the folder when
    // missing and hands it to the desktop's file manager.
    splash->mnuInvoices->trigger();
    frmInvoices* invoices = FormService::Find<frmInvoices>();
    QVERIFY(invoices && invoices->isVisible() && !splash->isVisible());
    invoices->cmdFolder->click();
    QCOMPARE(services.urls, QList<QUrl>{QUrl::fromLocalFile(folder.file("Invoices"))});
    QVERIFY(QFileInfo(folder.file("Invoices")).isDir());
    invoices->cmdFolder->click();
    QCOMPARE(services.urls.size(), 2);
    QVERIFY(invoices->isVisible());
    QVERIFY(services.messages.isEmpty());
    // A desktop that cannot open the folder: a message names it.
    services.desktopOpensUrls = false;
    invoices->cmdFolder->click();
    QCOMPARE(services.urls.size(), 3);
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].buttons, Services::Buttons::Ok);
    QCOMPARE(services.messages[0].text.split("\r\n"),
             (QStringList{"The desktop could not open the folder of printed invoices.",
                          "Folder: " + QDir::toNativeSeparators(folder.file("Invoices")),
                          "Its files can be opened from any file manager."}));
    QVERIFY(invoices->isVisible());
    services.messages.clear();
    // A file in the folder's place is reported; nothing is opened and the program goes on.
    QDir(folder.file("Invoices")).removeRecursively();
    folder.write("Invoices", "an ordinary file");
    invoices->cmdFolder->click();
    QCOMPARE(services.urls.size(), 3);
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(services.messages[0].text.contains(QDir::toNativeSeparators(folder.file("Invoices"))));
    QVERIFY(services.terminations.isEmpty());
    QVERIFY(invoices->isVisible());
    // "&Menu" returns to the main menu.
    invoices->cmdExit->click();
    QVERIFY(!invoices->isVisible() && splash->isVisible());
}

void TestFrame::aboutBox() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    frmSplash* splash = Forms::Splash();
    splash->mnuAbout->trigger();
    frmAbout* about = FormService::Find<frmAbout>();
    QVERIFY(about && about->isVisible() && !splash->isVisible());
    QCOMPARE(about->windowTitle(), QString("About Ostrel Lorvex Free"));
    QCOMPARE(about->lblDisclaimer->text(), QString("............ is totally free."));
    // The address row reads as one sentence: its labels neither overlap nor clip.
    const QLabel* row[] = {about->lblDescription[0], about->lblDescription[3],
                           about->lblDescription[2]};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(row[i]->width() >= row[i]->sizeHint().width());
        if (i > 0)
            QVERIFY(row[i]->x() > row[i - 1]->geometry().right());
    }
    QVERIFY(row[2]->geometry().right() < about->centralWidget()->width());
    // The folder of the data files in use, below that row, whole or elided to fit the box.
    const QString dataFolder = "Data folder: " + QDir::toNativeSeparators(folder.path());
    QCOMPARE(about->lblDataFolder->toolTip(), dataFolder);
    QCOMPARE(about->lblDataFolder->text(),
             about->lblDataFolder->fontMetrics().elidedText(dataFolder, Qt::ElideMiddle,
                                                            about->lblDataFolder->width()));
    QVERIFY(about->lblDataFolder->y() > row[0]->geometry().bottom());
    QVERIFY(about->lblDataFolder->geometry().right() < about->centralWidget()->width());
    about->cmdVisit->click();
    QCOMPARE(services.urls, QList<QUrl>{QUrl("https://www.vandrel.example")});
    QVERIFY(about->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_Escape); // "&Menu" is the cancel button
    QVERIFY(!FormService::Find<frmAbout>());
    QVERIFY(splash->isVisible());
    QVERIFY(services.exits.isEmpty());
}

// The long notices wrap inside their own column: widened to one line they ran under the
// "Continue" button and the orange, and their ends could not be read.
void TestFrame::wrappedNoticesKeepToTheirWidth() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    frmSplash* splash = Forms::Splash();
    splash->mnuAbout->trigger();
    frmAbout* about = FormService::Find<frmAbout>();
    QVERIFY(about);
    const struct {
        const QLabel* label;
        int designWidthTwips;
        const QWidget* neighbour;
    } notices[] = {
        {splash->lblRunning, 3015, splash->cmdContinue},
        {splash->lblWarning[0], 3075, splash->Image1},
        {about->lblDescription[1], 4665, nullptr},
    };
    for (const auto& notice : notices) {
        QVERIFY(notice.label->wordWrap());
        QCOMPARE(notice.label->width(), TwipsToPixels(notice.designWidthTwips));
        // The whole text shows: the label is as tall as its wrapped lines need.
        QVERIFY2(notice.label->height() >= notice.label->heightForWidth(notice.label->width()),
                 qPrintable(notice.label->text()));
        if (notice.neighbour)
            QVERIFY2(!notice.label->geometry().intersects(notice.neighbour->geometry()),
                     qPrintable(notice.label->text()));
    }
}

// The overflow button's icon is loaded only when drawn; it must then be the style's own.
void TestFrame::menuOverflowButtonDrawsTheStylesIcon() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    for (LorvexForm* form :
         {static_cast<LorvexForm*>(Forms::Splash()), static_cast<LorvexForm*>(Forms::Setup())}) {
        auto* overflow = form->menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
        QVERIFY(overflow);
        const QIcon own =
            ProgramStyle::BaseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QVERIFY(!own.isNull());
        QVERIFY(!overflow->icon().isNull());
        QCOMPARE(overflow->icon().availableSizes(), own.availableSizes());
        for (const int side : {8, 16, 32})
            QCOMPARE(overflow->icon().pixmap(side).toImage(), own.pixmap(side).toImage());
    }
    // A second start in the same process keeps the one style.
    QStyle* style = QApplication::style();
    ResetProgramState();
    TempProgramFolder again;
    QVERIFY(Startup::StartProgram());
    QCOMPARE(QApplication::style(), style);
}

void TestFrame::unexpectedFailureIsReportedAndStops() {
    TempProgramFolder folder;
    RecordedServices services;
    auto handler = Guard([] { FileRoutines::ReadDataFile("\\Missing.txt"); });
    handler();
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(services.messages[0].text.contains(folder.file("Missing.txt")));
    QCOMPARE(services.messages[0].title, QString("Ostrel Lorvex (Free)"));
    QCOMPARE(services.terminations, QList<int>{1});
}

namespace {
// A desktop style that puts an icon on every standard dialog button, as some desktops do.
class IconButtonsStyle : public QProxyStyle {
public:
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};
} // namespace

void TestFrame::messageBoxButtonsShowTextOnly_data() {
    QTest::addColumn<Services::Buttons>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<Services::Answer>("byDefault"); // the answer of Enter
    QTest::addColumn<Services::Answer>("byEscape");
    using Services::Answer;
    using Services::Buttons;
    QTest::newRow("OK") << Buttons::Ok << QStringList{"OK"} << Answer::Ok << Answer::Ok;
    QTest::newRow("Yes and No") << Buttons::YesNo << QStringList{"&Yes", "&No"} << Answer::Yes
                                << Answer::No;
    QTest::newRow("Yes and No, No the default")
        << Buttons::YesNoDefaultNo << QStringList{"&Yes", "&No"} << Answer::No << Answer::No;
    QTest::newRow("Save, Discard, Cancel")
        << Buttons::SaveDiscardCancel << QStringList{"&Save", "Cancel", "&Discard"} << Answer::Save
        << Answer::Cancel;
    QTest::newRow("Print Anyway, Back to the Invoice (the default)")
        << Buttons::PrintAnywayBack << QStringList{"&Print Anyway", "&Back to the Invoice"}
        << Answer::No << Answer::No;
}

void TestFrame::messageBoxButtonsShowTextOnly() {
    QFETCH(Services::Buttons, buttons);
    QFETCH(QStringList, captions);
    QFETCH(Services::Answer, byDefault);
    QFETCH(Services::Answer, byEscape);
    DesktopServices::Install(); // as the first window does
    QString previousStyle = QApplication::style()->name();
    if (previousStyle.isEmpty()) // the program's own style, made again at the next start
        previousStyle = ProgramStyle::BaseStyle()->name();
    QApplication::setStyle(new IconButtonsStyle);
    // The real message box, answered with Enter, then again with Escape.
    QStringList shown;
    QList<bool> withIcon;
    QList<Services::Answer> answers;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        shown.clear();
        withIcon.clear();
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
                shown << button->text();
                withIcon << !button->icon().isNull();
            }
            QTest::keyClick(box, key);
        });
        answer.start(20);
        answers << Services::MsgBox(QStringLiteral("Was the Invoice Printed Correctly"),
                                    QStringLiteral("Printing Confirmation"), buttons);
        answer.stop();
    }
    QApplication::setStyle(previousStyle);
    QCOMPARE(shown, captions);
    QCOMPARE(withIcon, QList<bool>(captions.size(), false));
    QCOMPARE(answers, (QList<Services::Answer>{byDefault, byEscape}));
}

void TestFrame::messageBoxTitleShowsWhole_data() {
    QTest::addColumn<QString>("asked"); // the title a caller gives
    QTest::addColumn<QString>("title"); // the title shown
    QTest::addColumn<QString>("text");
    QTest::newRow("none given: the program's name") << ""
                                                    << "Ostrel Lorvex (Free)"
                                                    << "Discard this invoice?";
    QTest::newRow("a long title over a short text") << "Printing Confirmation"
                                                    << "Printing Confirmation"
                                                    << "Was the Invoice Printed Correctly";
    QTest::newRow("a short title") << "Print Retry"
                                   << "Print Retry"
                                   << "Retry?";
}

// The real box: its title is whole, and the box wide enough for the window manager to show it
// whole with its icon and buttons.
void TestFrame::messageBoxTitleShowsWhole() {
    QFETCH(QString, asked);
    QFETCH(QString, title);
    QFETCH(QString, text);
    DesktopServices::Install();
    QString shownTitle;
    int width = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        shownTitle = box->windowTitle();
        width = box->width();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    answer.start(20);
    Services::MsgBox(text, asked, Services::Buttons::YesNo);
    answer.stop();
    QCOMPARE(shownTitle, title);
    QVERIFY2(
        width >= DesktopServices::TitleWidth(title),
        qPrintable(QStringLiteral("%1 < %2").arg(width).arg(DesktopServices::TitleWidth(title))));
    // The measure itself: the title in bold, and room for the icon and three buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    QVERIFY(DesktopServices::TitleWidth(title) > QFontMetrics(bold).horizontalAdvance(title) + 100);
}

// The main menu, the other windows, a message box and the print dialog all carry the program's
// icon, built into the program in every packaged size.
void TestFrame::everyWindowShowsTheProgramsIcon() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    QList<int> sizes;
    for (const QSize& size : icon.availableSizes())
        sizes << size.width();
    QCOMPARE(sizes, (QList<int>{16, 22, 24, 32, 48, 64, 128, 256}));
    for (const int size : sizes)
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
    Forms::Splash()->mnuAbout->trigger();
    Forms::Splash()->mnuCreate->trigger();
    const QList<QWidget*> windows{Forms::Splash(), FormService::Find<frmAbout>(), Forms::Setup()};
    for (QWidget* window : windows) {
        QVERIFY(window);
        QCOMPARE(window->windowIcon().cacheKey(), icon.cacheKey());
    }
    QMessageBox box;
    QCOMPARE(box.windowIcon().cacheKey(), icon.cacheKey());
}

void TestFrame::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("about box, Visit Now (not the default Menu)")
        << "cmdVisit" << int(Qt::Key_Return);
    QTest::newRow("about box, keypad Enter") << "cmdVisit" << int(Qt::Key_Enter);
    QTest::newRow("customer window, Menu") << "frmShell.cmdExit" << int(Qt::Key_Return);
    QTest::newRow("Printed Invoices, Open Folder") << "cmdFolder" << int(Qt::Key_Return);
    QTest::newRow("setup, a tab selector") << "SSTab2Tab2" << int(Qt::Key_Return);
}

// Enter on a button reached by the keyboard presses that button, as Space does.
void TestFrame::enterPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    frmSplash* splash = Forms::Splash();
    QWidget* window = nullptr;
    std::function<bool()> pressed;
    if (button == "cmdVisit") {
        splash->mnuAbout->trigger();
        window = FormService::Find<frmAbout>();
        // The site is opened and the box stays: its default button "&Menu" was not pressed.
        pressed = [&] { return services.urls.size() == 1 && window->isVisible(); };
    } else if (button == "frmShell.cmdExit") {
        folder.write("MyBusinessData.txt", "\"Shop\"\r\n"); // else "Continue" asks for it
        splash->cmdContinue->click();
        window = Forms::Shell();
        pressed = [&] { return !window->isVisible() && splash->isVisible(); };
    } else if (button == "cmdFolder") {
        splash->mnuInvoices->trigger();
        window = FormService::Find<frmInvoices>();
        pressed = [&] { return services.urls.size() == 1; };
    } else {
        splash->mnuCreate->trigger();
        window = Forms::Setup();
        pressed = [&] { return Forms::Setup()->SSTab2->currentIndex() == 2; };
    }
    QVERIFY(window && window->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* target = window->findChild<QPushButton*>(button.section(u'.', -1));
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(!pressed());
    QTest::keyClick(target, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(pressed());
}

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
