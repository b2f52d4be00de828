// Start-up, shutdown, the web link and the report of unexpected failures.
#include "app/Startup.h"

#include "app/FormService.h"
#include "app/Forms.h"
#include "app/LorvexRoutines.h"
#include "app/ProgramInfo.h"
#include "app/ProgramStyle.h"
#include "app/Services.h"
#include "app/frmSplash.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace SingleCopy {
namespace {
std::unique_ptr<QLockFile> heldLock;
}

QString LockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key =
        QCryptographicHash::hash(QDir(LorvexRoutines::ProgramFolder()).canonicalPath().toUtf8() +
                                     LorvexRoutines::ProgramFolder().toUtf8(),
                                 QCryptographicHash::Sha1);
    return folder + QStringLiteral("/%1-%2.lock")
                        .arg(ProgramTitle(), QString::fromLatin1(key.toHex().left(16)));
}

bool Acquire() {
    if (heldLock)
        return true;
    auto lock = std::make_unique<QLockFile>(LockPath());
    // Only a lock whose process still runs blocks: one left by a crash is stale at once.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    heldLock = std::move(lock);
    return true;
}

void Release() {
    heldLock.reset();
}
} // namespace SingleCopy

namespace LorvexRoutines {
namespace {
bool ended = false;
}

bool StartProgram() {
    if (!SingleCopy::Acquire()) {
        Services::MsgBox(ProgramTitle() + QStringLiteral(" is already Running!"), ProgramTitle(),
                         Services::Buttons::Ok);
        return false;
    }
    ProgramStyle::Install();
    FormService::Show(Forms::Splash());
    MakeBackupFolder();
    LoadBusinessIdentity();
    LoadInvoiceOptions(); // creates the setup window, hidden, with the options in it
    return true;
}

void EndProgram() {
    if (ended)
        return;
    const int count = static_cast<int>(FormService::OpenForms().size());
    for (int i = count - 1; i >= 0 && !ended; --i) {
        const QList<LorvexForm*> forms = FormService::OpenForms();
        if (i < forms.size())
            FormService::Close(forms.at(i));
    }
    if (ended)
        return; // an inner call, from the main menu window's close, has ended the program
    ended = true;
    CloseAllFiles();
    Services::ExitProgram(0);
}

bool ProgramEnded() {
    return ended;
}

void ResetProgramEndedForTests() {
    ended = false;
}

void OpenWebPage(const QString& address) {
    // The desktop's opener takes the address directly; no shortcut file is needed.
    Services::OpenUrl(QUrl(address, QUrl::TolerantMode));
}

void ReportUnexpectedFailure(const QString& message) {
    CloseAllFiles();
    Services::MsgBox(message, ProgramTitle(), Services::Buttons::Ok);
    Services::Terminate(1);
}

} // namespace LorvexRoutines
