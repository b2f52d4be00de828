// Start-up, shutdown, the web link and the report of unexpected failures.
#include "app/ui/Startup.h"

#include "app/DataFolder.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/SingleCopy.h"
#include "app/ui/DesktopServices.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/ProgramIcon.h"
#include "app/ui/ProgramStyle.h"
#include "app/ui/frmSplash.h"
#include "invoice/InvoiceCounter.h"
#include "invoice/PrintCommand.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/ProgramStore.h"
#include "records/ui/InvoiceArchive.h"
#include "settings/BusinessDetails.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/SetupOptions.h"
#include "settings/ui/frmSetup.h"

#include <QDir>
#include <QUrl>

namespace Startup {
namespace {
bool ended = false;

// An invoice of the store printed anew at start-up, its number as it was: the print dialog, the
// print from the stored data, and the usual question; recorded as a print of its own.
void PrintStoredAgain(const StoredInvoice& stored) {
    qint64 id = 0;
    PrintCommandSteps steps = Forms::StoredPrintSteps(stored, id);
    // The counter is read again: it moves past every serial the store holds for today.
    steps.updateCounter = [] { InvoiceCounter::Load(Services::Today()); };
    RunPrintCommand(steps);
}

// The user's data folder of an installed program, found empty: the data files of another copy
// (the list of data folders, an older scripts/install.sh) are offered, so that the program
// never numbers from scratch beside invoices already printed. Answers false when the program is
// not to start (the move failed: nothing was changed, and the user is told why).
bool OfferDataOfAnotherFolder() {
    const QString folder = FileRoutines::ProgramFolder();
    if (folder != DataFolder::UserDataFolder())
        return true; // a copy that keeps its files beside itself takes none from elsewhere
    const DataFolder::FolderList list = DataFolder::ReadFolderList();
    const QString from = DataFolder::FolderToOffer(folder, list);
    if (from.isEmpty()) {
        if (!list.problem.isEmpty() && !DataFolder::HoldsDataFiles(folder))
            Services::MsgBox(
                QStringList{QStringLiteral("The list of the folders your data files were kept in "
                                           "could not be read, so data files of another copy of "
                                           "the program cannot be offered here."),
                            QStringLiteral("File: ") +
                                QDir::toNativeSeparators(DataFolder::FolderListPath()),
                            QStringLiteral("Error: ") + list.problem},
                ProgramName());
        return true;
    }
    const QString shownFrom = QDir::toNativeSeparators(from);
    const QString shownTo = QDir::toNativeSeparators(folder);
    const Services::Answer answer = Services::MsgBox(
        QStringList{QStringLiteral("Your data files (business identity, options, invoice counter "
                                   "and printed invoices) are in %1, and this copy of the "
                                   "program keeps them in %2, which is empty.")
                        .arg(shownFrom, shownTo),
                    QStringLiteral("Move them there? No starts with no data files here (the next "
                                   "invoice numbers begin again) and does not ask again for %1.")
                        .arg(shownFrom)},
        ProgramName(), Services::Buttons::YesNo);
    if (answer != Services::Answer::Yes) {
        DataFolder::RecordDeclined(from);
        return true;
    }
    const DataFolder::MoveOutcome outcome = DataFolder::MoveDataFiles(from, folder);
    if (!outcome.moved) {
        Services::MsgBox(QStringList{QStringLiteral("The data files could not be moved from %1 "
                                                    "to %2; nothing was changed.")
                                         .arg(shownFrom, shownTo),
                                     outcome.failure},
                         ProgramName());
        return false;
    }
    Services::MsgBox(QStringList{QStringLiteral("The data files were moved to %1:").arg(shownTo),
                                 outcome.entries.join(QStringLiteral(", "))},
                     ProgramName());
    return true;
}
} // namespace

bool StartProgram() {
    DesktopServices::Install();
    ProgramIcon::Install();            // every window's, the first message box's included
    FileRoutines::MakeProgramFolder(); // the lock lives there
    if (!SingleCopy::Acquire()) {
        Services::MsgBox(ProgramTitle() + QStringLiteral(" is already Running!"), ProgramName(),
                         Services::Buttons::Ok);
        return false;
    }
    if (!OfferDataOfAnotherFolder()) {
        SingleCopy::Release();
        return false;
    }
    // Every start names its data folder in the user's list, so that another copy can find it.
    DataFolder::RecordDataFolder(FileRoutines::ProgramFolder());
    ProgramStyle::Install();
    FormService::Show(Forms::Splash());
    // Holding the lock, no other copy is saving: what a killed save left behind can go.
    FileRoutines::RemoveInterruptedSaves();
    FileRoutines::MakeBackupFolder();
    Settings::LoadBusinessIdentity();
    SetupOptions::LoadInvoiceOptions(); // the setup window is created when it is first opened
    // Damaged business details are set aside and named, and the setup is pending on them.
    Settings::ReadBusinessDetails();
    // The record of printed invoices; then what a stop left part-way is finished, before any
    // new number can be handed out.
    ProgramStore::Open(Services::Today());
    ProgramStore::Recover(Services::Today(), InvoiceArchive::WriteStoredCopy, PrintStoredAgain);
    Forms::Splash()->ShowOverdueCount();
    // A settings file set aside, or an option out of bounds: the setup window opens at once.
    if (Settings::PendingSetup()) {
        FormService::Hide(Forms::Splash());
        FormService::Show(Forms::Setup());
    }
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
    ProgramStore::Close(Services::Today()); // its backup copy, then the mark of a clean end
    Services::ExitProgram(0);
}

bool ProgramEnded() {
    return ended;
}

void ResetProgramEndedForTests() {
    ended = false;
}

void OpenWebPage(const QString& address) {
    // The desktop's opener takes the address directly; no shortcut file is needed. Without a
    // browser nothing would happen: the user is told, with the address to open by hand.
    if (!Services::OpenUrl(QUrl(address, QUrl::TolerantMode)))
        Services::MsgBox(QStringList{QStringLiteral("The desktop could not open the web page."),
                                     QStringLiteral("Address: ") + address,
                                     QStringLiteral("It can be opened in any web browser.")});
}

void ReportUnexpectedFailure(const QString& message) {
    DesktopServices::Install();
    SingleCopy::Release(); // the program stops at once, without its static clean-up
    Services::MsgBox(message, ProgramName(), Services::Buttons::Ok);
    Services::Terminate(1);
}

} // namespace Startup
