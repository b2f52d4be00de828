/*
 * Keeps a test run of the program off the user's own files and desktop. Before main, the process
 * gets private state and runtime folders; a test then points the program at a temporary folder,
 * reroutes the program's service calls into lists it can inspect, and may pin the default locale.
 * These fixtures act on process-wide state and undo their change in their destructors, so their
 * lifetimes should nest. ResetCoreState clears what remains between tests.
 */
#include "support/TestSupport.h"

#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/SingleCopy.h"
#include "records/ProgramStore.h"
#include "settings/BusinessDetails.h"
#include "settings/InvoiceOptions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every start of the program names its data folder in the user's list below $XDG_STATE_HOME;
// a test process and the programs it starts keep theirs in a folder of its own. Without a
// runtime folder the toolkit would make one in /tmp: the process gets its own there too.
struct PrivateStateHome {
    QTemporaryDir dir;
    PrivateStateHome() {
        // Only the path is put in the environment here; the state folder itself is not created.
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
        if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
            const QString runtime = dir.filePath(QStringLiteral("runtime"));
            QDir().mkdir(runtime);
            // A runtime folder is expected to be accessible to its owner alone, and Qt warns about
            // wider permissions.
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        }
    }
};
// A namespace-scope object is built before main runs, so the variables are set before a test can
// create its application object; the folder goes when the process ends.
const PrivateStateHome privateStateHome;
} // namespace

TempProgramFolder::TempProgramFolder() {
    FileRoutines::SetProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder() {
    // The store of invoices is closed while its folder is still there: left open, the next
    // end of the program would write its backup copy beside the test's executable.
    ProgramStore::Reset();
    FileRoutines::SetProgramFolder(QString());
    // Leave the folder removable even when a test made it read-only.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString TempProgramFolder::file(const QString& relative) const {
    return dir_.path() + u'/' + relative;
}

// Creates missing parent folders and replaces an existing file. A short write counts as a failure,
// and qFatal ends the whole test process.
void TempProgramFolder::write(const QString& relative, const QByteArray& bytes) const {
    QFile f(file(relative));
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(f.fileName()));
}

// A file that cannot be opened and an empty one both give an empty array; exists() tells them
// apart.
QByteArray TempProgramFolder::read(const QString& relative) const {
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool TempProgramFolder::exists(const QString& relative) const {
    return QFileInfo::exists(file(relative));
}

// Gathers every entry but the lock and the store's files, then drops a store folder that is not
// empty yet has no listed content. With only Invoices/invoices.sqlite on disk, "Invoices" is
// dropped; add Invoices/a.txt and both names stay. An empty Invoices folder is listed too.
QStringList TempProgramFolder::entries() const {
    QStringList names;
    const QString lock = SingleCopy::LockPath();
    QDirIterator it(dir_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // Matching by prefix also covers SQLite's companion files, such as invoices.sqlite-wal.
    const auto isStore = [](const QString& name) {
        return name.startsWith(QStringLiteral("Invoices/invoices.sqlite")) ||
               name.startsWith(QStringLiteral("Backup/Invoices/invoices.sqlite"));
    };
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(dir_.path()).relativeFilePath(path);
        if (path != lock && !isStore(name))
            names << name;
    }
    // A folder that holds nothing but the store is the store's.
    for (const QString& folder : {QStringLiteral("Invoices"), QStringLiteral("Backup/Invoices")})
        if (names.filter(QRegularExpression(u'^' + folder + u'/')).isEmpty() &&
            QFileInfo(dir_.path() + u'/' + folder).isDir() &&
            !QDir(dir_.path() + u'/' + folder)
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                 .isEmpty())
            names.removeAll(folder);
    // QDirIterator promises no order, so sorting makes the list comparable.
    names.sort();
    return names;
}

RecordedServices::RecordedServices() {
    Services::SetMessageBoxHandler([this](const Services::MessageRequest& request) {
        messages.append(request);
        // Runs before the queue is looked at, so the callback can still append the answer to this
        // very box.
        if (onMessage)
            onMessage(request);
        if (!answers.isEmpty())
            return answers.takeFirst();
        switch (request.buttons) {
        case Services::Buttons::Ok:
            return Services::Answer::Ok;
        case Services::Buttons::SaveDiscardCancel:
            return Services::Answer::Discard;
        default:
            return Services::Answer::Yes;
        }
    });
    Services::SetBeepHandler([this] { ++beeps; });
    Services::SetTodayProvider([this] { return today; });
    Services::SetUrlOpener([this](const QUrl& url) {
        urls.append(url);
        return desktopOpensUrls;
    });
    Services::SetProgramStarter([this](const QString& program, const QStringList& arguments,
                                       const Services::ProgramFinished& finished) {
        programs.append(QStringList{program} + arguments);
        // The emptiness check comes first because takeFirst needs an element. With {false} queued,
        // the first program fails and the second succeeds.
        const bool succeeded = programResults.isEmpty() || programResults.takeFirst();
        if (finished)
            finished(succeeded);
    });
    // The code is only recorded and control returns to the caller, so a test carries on past an
    // exit.
    Services::SetExitHandler([this](int code) { exits.append(code); });
    Services::SetTerminateHandler([this](int code) { terminations.append(code); });
}

RecordedServices::~RecordedServices() {
    // The handlers hold a pointer to this object, so they are replaced before its lists are
    // destroyed.
    Services::SetMessageBoxHandler({});
    Services::SetBeepHandler({});
    Services::SetTodayProvider({});
    Services::SetUrlOpener({});
    Services::SetProgramStarter({});
    Services::SetExitHandler({});
    Services::SetTerminateHandler({});
}

// QLocale() copies the default in force now, before the body changes it; nested pins therefore
// unwind correctly in reverse order.
PinnedLocale::PinnedLocale(const QString& name) : previous_(QLocale()) {
    QLocale::setDefault(QLocale(name));
}

PinnedLocale::~PinnedLocale() {
    QLocale::setDefault(previous_);
}

void ResetCoreState() {
    ProgramStore::Reset();
    SingleCopy::Release();
    BusinessIdentity = BusinessIdentityRecord();
    Settings::SetCurrentBusinessDetails(BusinessDetailsRecord());
    SoundAlarm = false;
    ShowPrompts = false;
    Settings::SetCurrentInvoiceOptions(InvoiceOptionValues());
    Settings::ClearPendingSetup();
    InvoiceNumber.clear();
}
