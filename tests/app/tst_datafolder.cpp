// Where the data files live (the program's own folder, or the user's data folder for a program
// installed for every user), the --version and --help answers, and the real program started
// both ways.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/FileRoutines.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace FileRoutines;

namespace {
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A copy of the built program in `folder`, run with `arguments` in a pinned environment.
struct ProgramRun {
    int exitCode = -1;
    QString output;
};
QProcessEnvironment programEnvironment(const QString& dataHome, const QString& platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return environment;
}
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QString& dataHome) {
    QProcess process;
    // No display and a platform that needs one: a window would make the program fail.
    process.setProcessEnvironment(programEnvironment(dataHome, QStringLiteral("xcb")));
    process.start(program, arguments);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput())};
}
void copyProgram(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFile::copy(QStringLiteral(LORVEX_PROGRAM), path))
        qFatal("cannot copy the program to %s", qPrintable(path));
}
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20000)
            return false;
        QTest::qWait(20);
    }
    return true;
}
} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    void sharedProgramFolder_data();
    void sharedProgramFolder();
    void userDataFolderFollowsXdg();
    void userFolderIsMadeWithItsParents();
    void commandLine_data();
    void commandLine();
    void versionAndHelpNeedNoWindowNorLock();
    void installedProgramKeepsFilesInUserFolder();

private:
    QTemporaryDir scratch_;
};

void TestDataFolder::sharedProgramFolder_data() {
    // The program's folder ("@" stands for a scratch folder), the marker file the install rules
    // put beside it (relative to the scratch folder; a trailing "/" makes a folder instead), and
    // whether every user shares the program's folder. The system folders are told by their names
    // alone, so those rows touch nothing; every folder the rule looks into is in the scratch
    // folder.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("shared");
    QTest::newRow("/usr/bin") << "/usr/bin"
                              << "" << true;
    QTest::newRow("/usr/local/bin") << "/usr/local/bin"
                                    << "" << true;
    QTest::newRow("/usr/games") << "/usr/games"
                                << "" << true;
    QTest::newRow("/bin") << "/bin"
                          << "" << true;
    QTest::newRow("/sbin") << "/sbin"
                           << "" << true;
    QTest::newRow("/opt package") << "/opt/ostrel-lorvex-free/bin"
                                  << "" << true;
    QTest::newRow("trailing separator") << "/usr/bin/"
                                        << "" << true;
    QTest::newRow("dot-dot into /usr") << "/home/ada/../../usr/bin"
                                       << "" << true;
    QTest::newRow("look-alike /usrlocal") << "/usrlocal/bin"
                                          << "" << false;
    QTest::newRow("look-alike /optional") << "/optional/bin"
                                          << "" << false;
    QTest::newRow("build tree") << "@/home/ada/ostrel/build"
                                << "" << false;
    QTest::newRow("install.sh folder") << "@/home/ada/.local/opt/ostrel-lorvex-free"
                                       << "" << false;
    QTest::newRow("usr below home") << "@/home/ada/usr/bin"
                                    << "" << false;
    QTest::newRow("any prefix, marked") << "@/prefix/bin"
                                        << "prefix/share/ostrel-lorvex-free/installed" << true;
    QTest::newRow("marker is a folder") << "@/folder/bin"
                                        << "folder/share/ostrel-lorvex-free/installed/" << false;
    QTest::newRow("marker of another prefix")
        << "@/mine/bin"
        << "other/share/ostrel-lorvex-free/installed" << false;
    QTest::newRow("no marker") << "@/bare/bin"
                               << "" << false;
}

void TestDataFolder::sharedProgramFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, marker);
    QFETCH(bool, shared);
    folder.replace(u'@', scratch_.path());
    QDir().mkpath(folder.startsWith(scratch_.path()) ? folder : scratch_.path());
    if (marker.endsWith(u'/'))
        QDir().mkpath(scratch_.filePath(marker));
    else if (!marker.isEmpty())
        writeFile(scratch_.filePath(marker), "marker\n");
    QCOMPARE(DataFolder::IsSharedProgramFolder(folder), shared);
    const ScopedEnv dataHome("XDG_DATA_HOME", "/home/ada/.local/share");
    QCOMPARE(DataFolder::DataFolderFor(folder),
             shared ? QStringLiteral("/home/ada/.local/share/ostrel-lorvex-free") : folder);
}

void TestDataFolder::userDataFolderFollowsXdg() {
    {
        const ScopedEnv dataHome("XDG_DATA_HOME", "/srv/data of ada");
        QCOMPARE(DataFolder::UserDataFolder(),
                 QStringLiteral("/srv/data of ada/ostrel-lorvex-free"));
    }
    const ScopedEnv home("HOME", "/home/ada");
    {
        // Relative: invalid, so the default below the home folder.
        const ScopedEnv dataHome("XDG_DATA_HOME", "data");
        QCOMPARE(DataFolder::UserDataFolder(),
                 QStringLiteral("/home/ada/.local/share/ostrel-lorvex-free"));
    }
    const ScopedEnv noDataHome("XDG_DATA_HOME", "");
    QCOMPARE(DataFolder::UserDataFolder(),
             QStringLiteral("/home/ada/.local/share/ostrel-lorvex-free"));
}

void TestDataFolder::userFolderIsMadeWithItsParents() {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral(".local/share/ostrel-lorvex-free"));
    SetProgramFolder(folder);
    MakeProgramFolder();
    QVERIFY(QFileInfo(folder).isDir());
    // The user's business data are the user's alone.
    for (const QString& made : {folder, home.filePath(QStringLiteral(".local"))})
        QCOMPARE(QFileInfo(made).permissions() & 0x0077, QFileDevice::Permissions());
    writeFile(folder + QStringLiteral("/FreeInfo.txt"), "kept");
    MakeProgramFolder(); // already there: nothing changes
    QCOMPARE(entriesOf(folder), QStringList{"FreeInfo.txt"});

    // A file where the folder should be is a failure naming it.
    const QString blocked = home.filePath(QStringLiteral("blocked/ostrel-lorvex-free"));
    writeFile(home.filePath(QStringLiteral("blocked")), "a file");
    SetProgramFolder(blocked);
    try {
        MakeProgramFolder();
        QFAIL("a file in the way must fail");
    } catch (const LorvexFailure& failure) {
        QVERIFY2(failure.message().contains(home.filePath(QStringLiteral("blocked"))),
                 qPrintable(failure.message()));
    }
    SetProgramFolder(QString());
}

void TestDataFolder::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QString>("expected"); // "" for "start the program"; "help" for the help
    const QString version = QStringLiteral("Ostrel Lorvex (Free) 1.0.0\n");
    QTest::newRow("no arguments") << QStringList{"prog"} << false << "";
    QTest::newRow("toolkit's options")
        << QStringList{"prog", "-platform", "offscreen"} << false << "";
    QTest::newRow("session restore") << QStringList{"prog", "-session", "1a2b"} << false << "";
    QTest::newRow("--version") << QStringList{"prog", "--version"} << false << version;
    QTest::newRow("-v") << QStringList{"prog", "-v"} << true << version;
    QTest::newRow("--help, own folder") << QStringList{"prog", "--help"} << false << "help";
    QTest::newRow("-h, shared") << QStringList{"prog", "-h"} << true << "help";
    QTest::newRow("after toolkit's")
        << QStringList{"prog", "-style", "fusion", "--help"} << false << "help";
    QTest::newRow("first one wins")
        << QStringList{"prog", "--version", "--help"} << false << version;
    QTest::newRow("program's name is no option") << QStringList{"--help"} << false << "";
    QTest::newRow("look-alike") << QStringList{"prog", "--helpme"} << false << "";
}

void TestDataFolder::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, shared);
    QFETCH(QString, expected);
    const QString folder = QStringLiteral("/home/ada/.local/share/ostrel-lorvex-free");
    const std::optional<QString> answer = CommandLineAnswer(arguments, folder, shared);
    if (expected.isEmpty()) {
        QVERIFY(!answer);
    } else if (expected == u"help") {
        QVERIFY(answer);
        QVERIFY(answer->startsWith(u"Usage: ostrel-lorvex-free [--help | --version]\n"));
        QVERIFY(answer->contains(QStringLiteral("\nData folder: ") + folder + u'\n'));
        QCOMPARE(answer->contains(u"installed for every user"), shared);
        QCOMPARE(answer->contains(u"the program's own folder"), !shared);
        QVERIFY(answer->endsWith(u'\n'));
    } else {
        QCOMPARE(answer, std::optional<QString>(expected));
    }
}

void TestDataFolder::versionAndHelpNeedNoWindowNorLock() {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("ostrel-lorvex-free"));
    copyProgram(program);
    const QString dataHome = folder.filePath(QStringLiteral("unused-data-home"));

    const ProgramRun version = runProgram(program, {"--version"}, dataHome);
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.output, QStringLiteral("Ostrel Lorvex (Free) 1.0.0\n"));
    const ProgramRun help = runProgram(program, {"--help"}, dataHome);
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.output.contains(QStringLiteral("\nData folder: ") +
                                  QFileInfo(folder.path()).canonicalFilePath() +
                                  QStringLiteral("\n  (the program's own folder)\n")),
             qPrintable(help.output));
    // No lock, no Backup, no user folder: nothing but the program.
    QCOMPARE(entriesOf(folder.path()), QStringList{"ostrel-lorvex-free"});
}

void TestDataFolder::installedProgramKeepsFilesInUserFolder() {
    // An installation under a prefix of its own, marked as the install rules mark it, with a
    // program folder that nobody may write to.
    QTemporaryDir scratch;
    const QString bin = scratch.filePath(QStringLiteral("prefix/bin"));
    const QString program = bin + QStringLiteral("/ostrel-lorvex-free");
    copyProgram(program);
    writeFile(bin + u'/' + DataFolder::InstalledMarker, "marker\n");
    QFile::setPermissions(bin,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const QString dataHome = scratch.filePath(QStringLiteral("home/.local/share"));
    const QString data = dataHome + QStringLiteral("/ostrel-lorvex-free");

    const ProgramRun help = runProgram(program, {"--help"}, dataHome);
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.output.contains(QStringLiteral("\nData folder: ") + data + u'\n'),
             qPrintable(help.output));
    QVERIFY(!QFileInfo::exists(data)); // the help only names it

    // The first start makes the user's folder and its Backup; the lock is held there.
    const auto start = [&](const std::function<bool()>& started) {
        QProcess process;
        process.setProcessEnvironment(programEnvironment(dataHome, QStringLiteral("offscreen")));
        process.start(program, QStringList());
        const bool ok = waitFor([&] {
            return started() && QFileInfo::exists(data + QStringLiteral("/.OstrelLorvexFree.lock"));
        });
        process.kill();
        process.waitForFinished();
        return ok;
    };
    QVERIFY(start([&] { return QFileInfo(data + QStringLiteral("/Backup")).isDir(); }));
    QCOMPARE(QFileInfo(data).permissions() & 0x0077, QFileDevice::Permissions());

    // The next start finds its files there: a business file kept only in Backup is restored.
    const QByteArray business = "\"Shop\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    writeFile(data + QStringLiteral("/Backup/MyBusinessData.txt"), business);
    QVERIFY(start([&] { return QFileInfo::exists(data + QStringLiteral("/MyBusinessData.txt")); }));
    QFile restored(data + QStringLiteral("/MyBusinessData.txt"));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), business);

    // The program's folder holds nothing but the program, whoever ran it (root included).
    QCOMPARE(entriesOf(bin), QStringList{"ostrel-lorvex-free"});
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
