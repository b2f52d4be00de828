// Where the data files live (the program's own folder, or the user's data folder for a program
// installed for every user), the --version and --help answers, and the real program started
// both ways.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/FileRoutines.h"
#include "app/SingleCopy.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace FileRoutines;

namespace {
// Makes the parent folders and replaces an existing file. qFatal ends the whole test program,
// because a QVERIFY in a helper would return from the helper alone and let the test go on without
// its file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old state is read in the initialiser list, before the body overwrites it. had_ is needed
    // beside old_ because qgetenv gives an empty value both for an unset variable and for an empty
    // one.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    // Puts back the old value, or unsets a variable that was not there before. Nested objects for
    // the same name unwind in reverse order, so the outer value returns first and the original one
    // last.
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    // The pointer is kept and the name is not copied, so it has to outlive the object; the string
    // literals used here do.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A copy of the built program in `folder`, run with `arguments` in a pinned environment.
struct ProgramRun {
    int exitCode = -1;
    QString output;
};
// Starts from the real environment and pins what decides the outcome: no display to connect to,
// the given platform, and a data home chosen by the test. With "xcb" a window cannot open; with
// "offscreen" it can.
QProcessEnvironment programEnvironment(const QString& dataHome, const QString& platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return environment;
}
// For runs that end by themselves, with a wait of at most 30 seconds. Standard error is not
// returned, so a test that needs it starts its own process.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QString& dataHome) {
    QProcess process;
    // No display and a platform that needs one: a window would make the program fail.
    process.setProcessEnvironment(programEnvironment(dataHome, QStringLiteral("xcb")));
    process.start(program, arguments);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput())};
}
// The copy gives the program a folder of its own inside a scratch folder, as it works out its data
// folder from where it stands. QFile::copy does not overwrite, so the path has to be unused.
void copyProgram(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFile::copy(QStringLiteral(LORVEX_PROGRAM), path))
        qFatal("cannot copy the program to %s", qPrintable(path));
}
// Hidden entries are included so that a leftover lock file, whose name starts with a dot, would
// show up. QDir sorts by name by default, which the comparisons with fixed lists rely on.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
// Asks every 20 milliseconds and gives up after about 20 seconds. A condition that holds already
// returns at once, and qWait keeps events running in between.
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

// Qt Test runs the private slots as tests. One ending in _data fills the table for the test of the
// same name, which then runs once per row.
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
    void folderToOffer_data();
    void folderToOffer();
    void listRecordsEachStartOnce();
    void moveDataFilesWhole();

private:
    // Shared by the rows of sharedProgramFolder, so the marked rows use prefixes of their own; a
    // marker left by one row would otherwise change the answer of another.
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
    // The same folder as the first row, written with a separator at the end: the spelling must not
    // change the answer.
    QTest::newRow("trailing separator") << "/usr/bin/"
                                        << "" << true;
    // The two ".." steps climb out of the home folder, so the path means /usr/bin although it
    // begins with /home. Comparing the text as it stands would miss it.
    QTest::newRow("dot-dot into /usr") << "/home/ada/../../usr/bin"
                                       << "" << true;
    // Begins with the letters of a system folder but is a different one, so the match has to end
    // at a separator.
    QTest::newRow("look-alike /usrlocal") << "/usrlocal/bin"
                                          << "" << false;
    QTest::newRow("look-alike /optional") << "/optional/bin"
                                          << "" << false;
    QTest::newRow("build tree") << "@/home/ada/ostrel/build"
                                << "" << false;
    QTest::newRow("install.sh folder") << "@/home/ada/.local/opt/ostrel-lorvex-free"
                                       << "" << false;
    // A folder named usr counts at the root of the file system, not somewhere below a home folder.
    QTest::newRow("usr below home") << "@/home/ada/usr/bin"
                                    << "" << false;
    // The marker lies at ../share beside the bin folder, so an installation under an unusual
    // prefix is recognised too.
    QTest::newRow("any prefix, marked") << "@/prefix/bin"
                                        << "prefix/share/ostrel-lorvex-free/installed" << true;
    // The trailing slash creates a folder of the marker's name, which shows that existing is not
    // enough: it must be a file.
    QTest::newRow("marker is a folder") << "@/folder/bin"
                                        << "folder/share/ostrel-lorvex-free/installed/" << false;
    // The marker belongs to the neighbouring prefix "other" and says nothing about "mine".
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
    // Creates the folder if it lies in the scratch folder. For a system folder it names the
    // scratch folder instead, which exists already, so nothing is made outside.
    QDir().mkpath(folder.startsWith(scratch_.path()) ? folder : scratch_.path());
    if (marker.endsWith(u'/'))
        QDir().mkpath(scratch_.filePath(marker));
    else if (!marker.isEmpty())
        writeFile(scratch_.filePath(marker), "marker\n");
    QCOMPARE(DataFolder::IsSharedProgramFolder(folder), shared);
    // Fixed so that the shared rows have a known answer. A folder that is not shared must come
    // back exactly as given.
    const ScopedEnv dataHome("XDG_DATA_HOME", "/home/ada/.local/share");
    QCOMPARE(DataFolder::DataFolderFor(folder),
             shared ? QStringLiteral("/home/ada/.local/share/ostrel-lorvex-free") : folder);
}

void TestDataFolder::userDataFolderFollowsXdg() {
    {
        // The inner block ends this setting before the next one starts. The space in the path
        // checks that the value is taken whole.
        const ScopedEnv dataHome("XDG_DATA_HOME", "/srv/data of ada");
        QCOMPARE(DataFolder::UserDataFolder(),
                 QStringLiteral("/srv/data of ada/ostrel-lorvex-free"));
    }
    // Stays set to the end, because both remaining cases fall back to the default below the home
    // folder.
    const ScopedEnv home("HOME", "/home/ada");
    {
        // Relative: invalid, so the default below the home folder.
        const ScopedEnv dataHome("XDG_DATA_HOME", "data");
        QCOMPARE(DataFolder::UserDataFolder(),
                 QStringLiteral("/home/ada/.local/share/ostrel-lorvex-free"));
    }
    // Set but empty counts the same as not set.
    const ScopedEnv noDataHome("XDG_DATA_HOME", "");
    QCOMPARE(DataFolder::UserDataFolder(),
             QStringLiteral("/home/ada/.local/share/ostrel-lorvex-free"));
}

void TestDataFolder::userFolderIsMadeWithItsParents() {
    QTemporaryDir home;
    // Neither .local nor share exists yet in the fresh folder, so three levels have to be made.
    const QString folder = home.filePath(QStringLiteral(".local/share/ostrel-lorvex-free"));
    SetProgramFolder(folder);
    MakeProgramFolder();
    QVERIFY(QFileInfo(folder).isDir());
    // The user's business data are the user's alone.
    for (const QString& made : {folder, home.filePath(QStringLiteral(".local"))})
        QCOMPARE(QFileInfo(made).permissions() & 0x0077, QFileDevice::Permissions());
    // Gives the second call something to lose: the file must still be the one entry afterwards.
    writeFile(folder + QStringLiteral("/FreeInfo.txt"), "kept");
    MakeProgramFolder(); // already there: nothing changes
    QCOMPARE(entriesOf(folder), QStringList{"FreeInfo.txt"});

    // A file where the folder should be is a failure naming it.
    const QString blocked = home.filePath(QStringLiteral("blocked/ostrel-lorvex-free"));
    writeFile(home.filePath(QStringLiteral("blocked")), "a file");
    SetProgramFolder(blocked);
    // The obstacle is the parent of the folder asked for, and the message has to name that path.
    // Reaching QFAIL means that no exception came.
    try {
        MakeProgramFolder();
        QFAIL("a file in the way must fail");
    } catch (const LorvexFailure& failure) {
        QVERIFY2(failure.message().contains(home.filePath(QStringLiteral("blocked"))),
                 qPrintable(failure.message()));
    }
    // The program folder is a setting of the whole process, so later tests must not inherit the
    // scratch path.
    SetProgramFolder(QString());
}

void TestDataFolder::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shared");
    // "" for "start the program"; "help" for the help; "refused" for the usage on standard
    // error and exit status 2; else the text on standard output.
    QTest::addColumn<QString>("expected");
    const QString version = QStringLiteral("Ostrel Lorvex (Free) 1.0.0\n");
    QTest::newRow("no arguments") << QStringList{"prog"} << false << "";
    QTest::newRow("toolkit's options")
        << QStringList{"prog", "-platform", "offscreen"} << false << "";
    // A session manager restarts a program with this option and an id, so both words have to pass.
    QTest::newRow("session restore") << QStringList{"prog", "-session", "1a2b"} << false << "";
    QTest::newRow("toolkit's, two dashes and =")
        << QStringList{"prog", "--platform=offscreen", "-style=fusion"} << false << "";
    QTest::newRow("toolkit's flags and X11's")
        << QStringList{"prog",        "-reverse",     "-display",      ":0",  "-geometry",
                       "800x600+0+0", "-widgetcount", "-qwindowtitle", "Shop"}
        << false << "";
    // "-style" takes the next word as its value whatever it looks like, so "-x" is not seen as an
    // unknown option.
    QTest::newRow("a value like an option") << QStringList{"prog", "-style", "-x"} << false << "";
    QTest::newRow("--version") << QStringList{"prog", "--version"} << false << version;
    QTest::newRow("-v") << QStringList{"prog", "-v"} << true << version;
    QTest::newRow("--help, own folder") << QStringList{"prog", "--help"} << false << "help";
    QTest::newRow("-h, shared") << QStringList{"prog", "-h"} << true << "help";
    QTest::newRow("after toolkit's")
        << QStringList{"prog", "-style", "fusion", "--help"} << false << "help";
    // The scan goes from left to right and stops at the first question it can answer.
    QTest::newRow("first one wins")
        << QStringList{"prog", "--version", "--help"} << false << version;
    // The first word is the program's own name and is skipped, even when it looks like an option.
    QTest::newRow("program's name is no option") << QStringList{"--help"} << false << "";
    QTest::newRow("look-alike") << QStringList{"prog", "--helpme"} << false << "refused";
    QTest::newRow("unknown option") << QStringList{"prog", "--data", "/tmp"} << false << "refused";
    QTest::newRow("a word") << QStringList{"prog", "invoice.txt"} << false << "refused";
    // "-reverse" is a plain flag, so giving it a value is an error, unlike "-style=fusion" above.
    QTest::newRow("toolkit's flag with a value")
        << QStringList{"prog", "-reverse=yes"} << false << "refused";
    QTest::newRow("toolkit's option without its value")
        << QStringList{"prog", "-platform"} << false << "refused";
    // The unknown option comes before the help and so is met first. Compare the version row above,
    // where the first word wins as well.
    QTest::newRow("refused before the help")
        << QStringList{"prog", "--bogus", "--help"} << false << "refused";
}

void TestDataFolder::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, shared);
    QFETCH(QString, expected);
    const QString folder = QStringLiteral("/home/ada/.local/share/ostrel-lorvex-free");
    // The folder and the shared flag are passed in and not looked up, so the rows need no files
    // and can combine them freely.
    const std::optional<CommandLineReply> answer = CommandLineAnswer(arguments, folder, shared);
    // No answer at all means that the program should start as usual.
    if (expected.isEmpty()) {
        QVERIFY(!answer);
        return;
    }
    QVERIFY(answer);
    QVERIFY(answer->text.endsWith(u'\n'));
    // The text opens with the program's name and the complaint, and the usage follows; hence
    // startsWith for the one and contains for the other.
    if (expected == u"refused") {
        QVERIFY(answer->error);
        QCOMPARE(answer->exitCode, 2);
        QVERIFY2(answer->text.contains(u"Usage: ostrel-lorvex-free [--help | --version]\n"),
                 qPrintable(answer->text));
        QVERIFY2(answer->text.startsWith(u"ostrel-lorvex-free: "), qPrintable(answer->text));
        return;
    }
    QVERIFY(!answer->error);
    QCOMPARE(answer->exitCode, 0);
    if (expected == u"help") {
        QVERIFY(answer->text.startsWith(u"Usage: ostrel-lorvex-free [--help | --version]\n"));
        QVERIFY(answer->text.contains(QStringLiteral("\nData folder: ") + folder + u'\n'));
        // The two explanations exclude each other: a shared row must show the first and not the
        // second, and a row with its own folder the reverse.
        QCOMPARE(answer->text.contains(u"the program is installed"), shared);
        QCOMPARE(answer->text.contains(u"the program's own folder"), !shared);
    } else {
        QCOMPARE(answer->text, expected);
    }
}

void TestDataFolder::versionAndHelpNeedNoWindowNorLock() {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("ostrel-lorvex-free"));
    copyProgram(program);
    // Named but not created. The final comparison of the folder's entries would show it if the
    // program had made it.
    const QString dataHome = folder.filePath(QStringLiteral("unused-data-home"));

    const ProgramRun version = runProgram(program, {"--version"}, dataHome);
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.output, QStringLiteral("Ostrel Lorvex (Free) 1.0.0\n"));
    const ProgramRun help = runProgram(program, {"--help"}, dataHome);
    QCOMPARE(help.exitCode, 0);
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link, while the program prints the resolved one.
    QVERIFY2(help.output.contains(QStringLiteral("\nData folder: ") +
                                  QFileInfo(folder.path()).canonicalFilePath() +
                                  QStringLiteral("\n  (the program's own folder)\n")),
             qPrintable(help.output));
    // An unknown option: the usage on standard error, status 2, and no window (there is no
    // display: a window would end the program otherwise).
    QProcess refused;
    refused.setProcessEnvironment(programEnvironment(dataHome, QStringLiteral("xcb")));
    refused.start(program, {"--no-such-option"});
    QVERIFY(refused.waitForFinished(30000));
    // Tells a program that ended by itself from one that crashed, whose exit code would mean
    // nothing.
    QCOMPARE(refused.exitStatus(), QProcess::NormalExit);
    QCOMPARE(refused.exitCode(), 2);
    QCOMPARE(refused.readAllStandardOutput(), QByteArray());
    const QByteArray usage = refused.readAllStandardError();
    QVERIFY2(usage.startsWith("ostrel-lorvex-free: unknown option or argument: --no-such-option\n"
                              "Usage: ostrel-lorvex-free [--help | --version]\n"),
             usage.constData());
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
    // The marker's path is relative to the bin folder. It is written before the folder loses its
    // write permission, as is the copy of the program.
    writeFile(bin + u'/' + DataFolder::InstalledMarker, "marker\n");
    QFile::setPermissions(bin,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Runs even when a failed check leaves the test early. It is declared after scratch and so
    // runs before that folder is removed, which needs the write permission back to delete what is
    // in it.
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
        // The program is started for real and so needs a platform that opens windows without a
        // display.
        QProcess process;
        process.setProcessEnvironment(programEnvironment(dataHome, QStringLiteral("offscreen")));
        process.start(program, QStringList());
        // Waits for the effect being tested and for the lock file, so the program is not stopped
        // before both are there.
        const bool ok = waitFor([&] {
            return started() && QFileInfo::exists(data + QStringLiteral("/.OstrelLorvexFree.lock"));
        });
        // Killed and not closed, so it cannot tidy up: the next start has to get past a lock file
        // whose owner is gone.
        process.kill();
        process.waitForFinished();
        return ok;
    };
    QVERIFY(start([&] { return QFileInfo(data + QStringLiteral("/Backup")).isDir(); }));
    // In Qt's permission flags the last two hexadecimal digits belong to the group and to others.
    // Masked with 0x0077, nothing may be left.
    QCOMPARE(QFileInfo(data).permissions() & 0x0077, QFileDevice::Permissions());

    // The next start finds its files there: a business file kept only in Backup is restored.
    const QByteArray business = "\"Shop\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    // Put into Backup alone, so a file of this name in the folder itself can come from nowhere but
    // a restore.
    writeFile(data + QStringLiteral("/Backup/MyBusinessData.txt"), business);
    QVERIFY(start([&] { return QFileInfo::exists(data + QStringLiteral("/MyBusinessData.txt")); }));
    QFile restored(data + QStringLiteral("/MyBusinessData.txt"));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    // Compared as bytes, so the quotes and the line end must have survived too.
    QCOMPARE(restored.readAll(), business);

    // The program's folder holds nothing but the program, whoever ran it (root included).
    QCOMPARE(entriesOf(bin), QStringList{"ostrel-lorvex-free"});
}

// A home of its own for the folder rule and the list: HOME, XDG_DATA_HOME and XDG_STATE_HOME
// below a scratch folder, restored afterwards.
class ScratchHome {
public:
    // The paths are just named here and not created; each test makes the folders it needs.
    ScratchHome()
        : home_("HOME", QFile::encodeName(dir_.filePath(QStringLiteral("home")))),
          data_("XDG_DATA_HOME",
                QFile::encodeName(dir_.filePath(QStringLiteral("home/.local/share")))),
          state_("XDG_STATE_HOME",
                 QFile::encodeName(dir_.filePath(QStringLiteral("home/.local/state")))) {}
    // "@" in `text` stands for the scratch folder.
    QString path(QString text) const { return text.replace(u'@', dir_.path()); }

private:
    // dir_ has to come first: the variables below take their values from it, and members are
    // initialised in the order of declaration. They are destroyed in reverse, so the environment
    // is restored before the folder goes.
    QTemporaryDir dir_;
    ScopedEnv home_, data_, state_;
};

// Replaces the whole list. FolderListPath follows the environment, so a ScratchHome must be alive,
// or the list of the user running the tests would be overwritten.
void writeList(const QByteArray& bytes) {
    writeFile(DataFolder::FolderListPath(), bytes);
}

void TestDataFolder::folderToOffer_data() {
    // The lines of the list ("<folder>": a folder in its place, "<binary>": bytes that are no
    // text), the folders holding a data file (the invoice counter; a folder ending in "/Backup"
    // holds it there), the build trees among them, and the folder offered to the user's empty
    // data folder @/home/.local/share/ostrel-lorvex-free ("" for none); "@" is the scratch
    // folder, and @/home the home folder.
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("withData");
    QTest::addColumn<QStringList>("buildTrees");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("listProblem");
    const QString target = QStringLiteral("@/home/.local/share/ostrel-lorvex-free");
    const QString install = QStringLiteral("@/home/Programs/lorvex");
    const QString oldInstall = QStringLiteral("@/home/.local/opt/ostrel-lorvex-free");
    const QString build = QStringLiteral("@/home/src/lorvex/build");
    QTest::newRow("install.sh folder on the list")
        << QStringList{install} << QStringList{install} << QStringList() << install << false;
    QTest::newRow("old install.sh folder, not on the list")
        << QStringList() << QStringList{oldInstall} << QStringList() << oldInstall << false;
    QTest::newRow("package folder of another data home")
        << QStringList{"@/home/old-share/ostrel-lorvex-free"}
        << QStringList{"@/home/old-share/ostrel-lorvex-free"} << QStringList()
        << "@/home/old-share/ostrel-lorvex-free" << false;
    QTest::newRow("data only in its Backup")
        << QStringList{install} << QStringList{install + "/Backup"} << QStringList() << install
        << false;
    QTest::newRow("build tree: a developer's own")
        << QStringList{build} << QStringList{build} << QStringList{build} << "" << false;
    // The build tree is the last line and so the most recent, but it is passed over and the search
    // goes on to the older folder.
    QTest::newRow("build tree skipped for an older folder")
        << QStringList{install, build} << QStringList{install, build} << QStringList{build}
        << install << false;
    // New lines go to the end of the list, so the search runs backwards and finds "@/home/b"
    // first.
    QTest::newRow("the most recent first")
        << QStringList{"@/home/a", "@/home/b"} << QStringList{"@/home/a", "@/home/b"}
        << QStringList() << "@/home/b" << false;
    // Both folders hold data; a listed folder goes before the one looked for at its fixed place.
    QTest::newRow("the list before the old install.sh folder")
        << QStringList{install} << QStringList{install, oldInstall} << QStringList() << install
        << false;
    QTest::newRow("a folder that vanished")
        << QStringList{"@/home/gone"} << QStringList() << QStringList() << "" << false;
    QTest::newRow("a folder that vanished, the old install.sh folder")
        << QStringList{"@/home/gone"} << QStringList{oldInstall} << QStringList() << oldInstall
        << false;
    // Documents exists, as the test makes it, but holds no data file and so is not offered.
    QTest::newRow("listed, without data files")
        << QStringList{"@/home/Documents"} << QStringList() << QStringList() << "" << false;
    // The folder stays on the list; the added line with "declined" in front of it is what holds
    // the offer back.
    QTest::newRow("declined") << QStringList{install, "declined " + install} << QStringList{install}
                              << QStringList() << "" << false;
    QTest::newRow("old install.sh folder declined")
        << QStringList{"declined " + oldInstall} << QStringList{oldInstall} << QStringList() << ""
        << false;
    QTest::newRow("the data folder itself")
        << QStringList{target} << QStringList() << QStringList() << "" << false;
    // The offer is meant for an empty data folder, so data there ends the search even though
    // another folder would qualify.
    QTest::newRow("the data folder holds data already")
        << QStringList{install} << QStringList{install, target} << QStringList() << "" << false;
    // A relative path, an empty line and a "declined" without a folder are skipped without a
    // complaint, and the good line before them still counts.
    QTest::newRow("lines not of the list are passed over")
        << QStringList{install, "relative/folder", "", "declined"} << QStringList{install}
        << QStringList() << install << false;
    QTest::newRow("unreadable list: a folder")
        << QStringList{"<folder>"} << QStringList() << QStringList() << "" << true;
    // The folder holds data, but the unreadable list is its one mention, so it cannot be found.
    QTest::newRow("unreadable list: not text")
        << QStringList{"<binary>"} << QStringList{install} << QStringList() << "" << true;
    // The fixed place is looked into even when the list fails, and the problem is reported all the
    // same.
    QTest::newRow("unreadable list, the old install.sh folder")
        << QStringList{"<folder>"} << QStringList{oldInstall} << QStringList() << oldInstall
        << true;
}

void TestDataFolder::folderToOffer() {
    QFETCH(QStringList, list);
    QFETCH(QStringList, withData);
    QFETCH(QStringList, buildTrees);
    QFETCH(QString, offered);
    QFETCH(bool, listProblem);
    // Has to come first, since the calls below work out their paths from the environment it sets.
    const ScratchHome home;
    const QString target = DataFolder::UserDataFolder();
    QCOMPARE(target, home.path(QStringLiteral("@/home/.local/share/ostrel-lorvex-free")));
    // An empty Backup must not count as data, or no folder would be offered in any row.
    QDir().mkpath(target + QStringLiteral("/Backup")); // an earlier start on it, empty
    for (const QString& folder : withData)
        writeFile(home.path(folder) + QStringLiteral("/InvoiceCounter.txt"), "4,2\r\n");
    // This file is what marks a folder as a build tree.
    for (const QString& folder : buildTrees)
        writeFile(home.path(folder) + QStringLiteral("/CMakeCache.txt"), "# CMake\n");
    QDir().mkpath(home.path(QStringLiteral("@/home/Documents")));
    if (list == QStringList{"<folder>"}) {
        QDir().mkpath(DataFolder::FolderListPath());
    } else if (list == QStringList{"<binary>"}) {
        // The length is given because the text contains zero bytes: 1 + 3 + 2 + 2 = 8. The literal
        // is split after \x7f since E is a hexadecimal digit and would be read as part of the
        // escape. A usable folder path follows the bytes, which shows that nothing is picked out
        // of such a file.
        writeList(QByteArray("\x7f"
                             "ELF\0\0\xff\xfe",
                             8) +
                  home.path(withData.value(0)).toUtf8());
    } else if (!list.isEmpty()) {
        // One folder per line. A row with no lines writes no file, and a missing list must not be
        // reported as a problem.
        QByteArray text;
        for (const QString& line : list)
            text += home.path(line).toUtf8() + '\n';
        writeList(text);
    }
    const DataFolder::FolderList read = DataFolder::ReadFolderList();
    QCOMPARE(!read.problem.isEmpty(), listProblem);
    // The offer is checked even where the list had a problem, because the two answers are
    // independent.
    QCOMPARE(DataFolder::FolderToOffer(target, read),
             offered.isEmpty() ? QString() : home.path(offered));
}

void TestDataFolder::listRecordsEachStartOnce() {
    const ScratchHome home;
    const QString path = DataFolder::FolderListPath();
    QCOMPARE(path,
             home.path(QStringLiteral("@/home/.local/state/ostrel-lorvex-free/data-folders")));
    const QString a = home.path(QStringLiteral("@/a")), b = home.path(QStringLiteral("@/b"));
    QVERIFY(DataFolder::RecordDataFolder(a));
    QVERIFY(DataFolder::RecordDataFolder(b));
    // Traced: the list is a, b after two calls; this one takes a out and adds it at the end,
    // giving b, a. The next call appends "declined b" and leaves the line for b in place.
    QVERIFY(DataFolder::RecordDataFolder(a + u'/')); // the same folder: moved to the end
    QVERIFY(DataFolder::RecordDeclined(b));
    QFile list(path);
    QVERIFY(list.open(QIODevice::ReadOnly));
    // Compared as the exact bytes of the file, which pins the order, the single entry for a and
    // the newline after the last line.
    QCOMPARE(list.readAll(), (b + u'\n' + a + QStringLiteral("\ndeclined ") + b + u'\n').toUtf8());
    list.close();
    QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & 0x0077, QFileDevice::Permissions());
    const DataFolder::FolderList read = DataFolder::ReadFolderList();
    // b is found in both lists: declining does not take it off the folders.
    QCOMPARE(read.folders, (QStringList{b, a}));
    QCOMPARE(read.declined, QStringList{b});

    // A list that cannot be read is left exactly as it is.
    static const char bytes[] = "\0\x01\x02 not a list";
    // The size is given because the text starts with a zero byte, where an ordinary conversion
    // would stop. The minus one drops the terminating zero that the compiler adds.
    const QByteArray binary(bytes, sizeof bytes - 1);
    writeList(binary);
    // The call reports failure and leaves the bytes alone, so a file that is not understood is not
    // overwritten.
    QVERIFY(!DataFolder::RecordDataFolder(a));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), binary);
    list.close();
    // Clears the way for the second kind of unreadable list, a folder at the same path.
    QVERIFY(list.remove());
    QDir().mkpath(path);
    QVERIFY(!DataFolder::RecordDataFolder(a));
    QVERIFY(QFileInfo(path).isDir());
}

void TestDataFolder::moveDataFilesWhole() {
    QTemporaryDir scratch;
    const QString from = scratch.filePath(QStringLiteral("old")),
                  to = scratch.filePath(QStringLiteral("new"));
    // An older scripts/install.sh folder: the program beside its data files, and a file of the
    // user's own.
    const QMap<QString, QByteArray> data = {
        {"MyBusinessData.txt", "\"Shop\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"},
        {"InvoiceCounter.txt", "4,2\r\n"},
        {"FreeInfo.txt.damaged", "\xff\xfe"},
        {"BusinessDetails.ini", "[Details]\n"},
        {"InvoiceCounter.txt.damaged (2)", "garbled"},
        {"Backup/FreeInfo.txt", "#TRUE#\r\n"},
        {"Invoices/journal.csv", "Number\r\n4-1\r\n"},
        {"Invoices/2027/4-1.pdf", "%PDF-1.4"}};
    // writeFile makes the subfolders as they are needed, Backup and Invoices among them.
    for (auto file = data.cbegin(); file != data.cend(); ++file)
        writeFile(from + u'/' + file.key(), file.value());
    writeFile(from + QStringLiteral("/ostrel-lorvex-free"), "program");
    writeFile(from + QStringLiteral("/notes.txt"), "mine");
    QDir().mkpath(to + QStringLiteral("/Backup")); // made by a start on the empty folder
    // Ends like the damaged files above, but notes.txt is no data file, so the ending alone must
    // not make it move.
    writeFile(from + QStringLiteral("/notes.txt.damaged"), "mine too");
    // The order counts in the comparisons: the known names first, then the damaged ones. Backup
    // and Invoices stand as single entries, since a folder moves as a whole.
    const QStringList entries{
        "MyBusinessData.txt", "InvoiceCounter.txt",   "BusinessDetails.ini",           "Backup",
        "Invoices",           "FreeInfo.txt.damaged", "InvoiceCounter.txt.damaged (2)"};
    QCOMPARE(DataFolder::DataEntries(from), entries);

    {
        // A copy running on the old folder holds its lock: nothing moves.
        const std::unique_ptr<QLockFile> running = SingleCopy::AcquireIn(from);
        // Checks that the lock is really held, or the refusal below would prove nothing. It is
        // released when the block ends, before the next attempt.
        QVERIFY(running);
        const DataFolder::MoveOutcome outcome = DataFolder::MoveDataFiles(from, to);
        QVERIFY(!outcome.moved);
        QVERIFY2(outcome.failure.contains(u"Another copy"), qPrintable(outcome.failure));
        QCOMPARE(DataFolder::DataEntries(from), entries);
    }
    {
        // Something in the way: nothing moves, and the message names it.
        writeFile(to + QStringLiteral("/Invoices"), "a file");
        const DataFolder::MoveOutcome outcome = DataFolder::MoveDataFiles(from, to);
        QVERIFY(!outcome.moved);
        QVERIFY2(outcome.failure.contains(to + QStringLiteral("/Invoices")),
                 qPrintable(outcome.failure));
        QCOMPARE(DataFolder::DataEntries(from), entries);
        // Takes the obstacle away again for the attempts that follow.
        QVERIFY(QFile::remove(to + QStringLiteral("/Invoices")));
    }
    if (::geteuid() != 0) {
        // A rename that fails part-way (a folder that cannot take a new parent) puts back what
        // had moved. Root may rename it anyway, so only an ordinary user sees this.
        QFile::setPermissions(from + QStringLiteral("/Invoices"),
                              QFile::ReadOwner | QFile::ExeOwner);
        const DataFolder::MoveOutcome outcome = DataFolder::MoveDataFiles(from, to);
        // Put back before the checks, because a failing check returns at once and would leave a
        // folder that cannot be cleaned up.
        QFile::setPermissions(from + QStringLiteral("/Invoices"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!outcome.moved);
        QVERIFY2(outcome.failure.contains(from + QStringLiteral("/Invoices")),
                 qPrintable(outcome.failure));
        // Both sides are checked: the old folder has its full list again and the new one holds no
        // data entry, so nothing is split between the two.
        QCOMPARE(DataFolder::DataEntries(from), entries);
        QCOMPARE(DataFolder::DataEntries(to), QStringList());
    }

    // The same call as before, now with no lock, obstacle or missing permission in its way. Its
    // success also shows that the failed attempts left nothing behind that blocks a new one.
    const DataFolder::MoveOutcome outcome = DataFolder::MoveDataFiles(from, to);
    QVERIFY2(outcome.moved, qPrintable(outcome.failure));
    QCOMPARE(outcome.entries, entries);
    // Reads the files one by one at their new place, so those deep inside a moved folder, such as
    // Invoices/2027/4-1.pdf, are covered too.
    for (auto file = data.cbegin(); file != data.cend(); ++file) {
        QFile moved(to + u'/' + file.key());
        QVERIFY2(moved.open(QIODevice::ReadOnly), qPrintable(moved.fileName()));
        QCOMPARE(moved.readAll(), file.value());
    }
    // The program and the user's file stay, and no lock is left behind.
    QCOMPARE(entriesOf(from),
             (QStringList{"notes.txt", "notes.txt.damaged", "ostrel-lorvex-free"}));
    QVERIFY(!DataFolder::HoldsDataFiles(from));
    QVERIFY(DataFolder::HoldsDataFiles(to));
}

// Runs the tests without a graphical application, so they need no display; the real program runs
// in processes of its own.
QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
