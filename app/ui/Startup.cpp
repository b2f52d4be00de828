// Start-up, shutdown, the web link and the report of unexpected failures.
#include "app/ui/Startup.h"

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

#include <QUrl>

namespace Startup {
namespace {
bool ended = false;

// An invoice of the store printed anew at start-up, its number as it was: the print dialog, the
// print from the stored data, and the usual question; recorded as a print of its own.
void PrintStoredAgain(const StoredInvoice& stored) {
    const QString number = stored.key();
    qint64 id = 0;
    PrintCommandSteps steps;
    steps.invoiceNumber = number;
    steps.recordFault = [] { return Forms::PrintRecordFault(); };
    steps.recordPrinted = [&] {
        StoredInvoice again = stored;
        again.id = 0;
        again.sheet = PrinterDeviceSurface::SheetOf(MoneyPrint::ProgramPrinter());
        id = ProgramStore::RecordPrinted(again);
    };
    steps.discardPrinted = [&] { ProgramStore::DiscardPrinted(id); };
    steps.confirmPrinted = [&] { ProgramStore::ConfirmPrinted(id); };
    steps.selectPrinter = [&] {
        try {
            MoneyPrint::SelectPrinter(number);
            return true;
        } catch (const PrintCancelled&) {
            return false;
        }
    };
    steps.setBusy = [](bool) {};
    steps.printInvoice = [&] { MoneyPrint::PrintInvoice(stored.data); };
    steps.jobTrouble = [] { return MoneyPrint::PrintedJobTrouble(); };
    steps.askPrintedOk = [] {
        return Services::MsgBox(QStringLiteral("Was the Invoice Printed Correctly"),
                                QStringLiteral("Printing Confirmation"),
                                Services::Buttons::YesNo) == Services::Answer::Yes;
    };
    steps.askRetry = [] {
        return Services::MsgBox(QStringLiteral("Would you like to Retry Printing this Invoice"),
                                QStringLiteral("Print Retry"),
                                Services::Buttons::YesNo) == Services::Answer::Yes;
    };
    // The counter is read again: it moves past every serial the store holds for today.
    steps.updateCounter = [] { InvoiceCounter::Load(Services::Today()); };
    steps.keepCopy = [&] { ProgramStore::KeepConfirmed(id, InvoiceArchive::WriteStoredCopy); };
    steps.clearInvoice = [] {};
    steps.report = [](const QStringList& lines) { Services::MsgBox(lines); };
    steps.finish = [] {};
    RunPrintCommand(steps);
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
