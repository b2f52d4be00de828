#pragma once
// The "&Print" command: print, ask whether the paper came out right, retry on request, close
// the invoice out on a confirmed print and return to the main menu. The steps come in as
// functions so that the flow is tested without a printer. A cancelled print dialog, or a print
// that fails (its failure reported), returns to the invoice as it was, to be printed again. A
// confirmed print saves the counter before anything else; one that could not be saved is
// reported once the close-out is done, and any exception of the close-out leads straight to
// finish.
#include <QString>
#include <QStringList>
#include <functional>

struct PrintCommandSteps {
    QString invoiceNumber; // "45-1", named when the counter is not saved
    // The record of printed invoices, when there is one: why nothing can be recorded now (empty
    // when it can; asked before the dialog opens, so that nothing prints unrecorded), the
    // record of the invoice as printed and not answered (after the dialog, before the job;
    // throws when it cannot be written), taken back after a failed job or the answer No, and
    // marked confirmed after Yes (before the counter; throws when it cannot be written).
    std::function<QString()> recordFault;
    std::function<void()> recordPrinted;
    std::function<void()> discardPrinted;
    std::function<void()> confirmPrinted;
    std::function<bool()> selectPrinter; // false when the user cancels the dialog
    std::function<void(bool)> setBusy;   // busy pointer on (true) or the arrow (false)
    std::function<void()> printInvoice;  // throws when printing fails
    // After the print: what the print service said of the job, as lines to show before the
    // confirmation (a queue that refused it, a job aborted); empty when all is well. Optional.
    std::function<QStringList()> jobTrouble;
    std::function<bool()> askPrintedOk;  // "Was the Invoice Printed Correctly"
    std::function<bool()> askRetry;      // "Would you like to Retry Printing this Invoice"
    std::function<void()> updateCounter; // close-out, first step: UpdateInvoiceCounter
    std::function<void()> keepCopy;      // close-out: the archive copy (never throws)
    std::function<void()> clearInvoice;  // close-out, last step: ClearInvoice
    std::function<void(const QStringList&)> report; // a message box of these lines, OK only
    std::function<void()> finish;                   // ResetButtons(False), then the "&Menu" action
};

namespace PrintCommand {
// First and last lines around the failure's message when printing failed.
inline const QString NotPrintedLine = QStringLiteral("The invoice could not be printed.");
inline const QString NumberUnusedLine = QStringLiteral("Its number has not been used up.");
// The same when the counter could not be saved after a confirmed print; %1 is the number.
inline const QString CounterNotSavedLine =
    QStringLiteral("The invoice is printed, but the invoice counter could not be saved.");
inline const QString NumberMayRepeatLine =
    QStringLiteral("The next invoice may repeat the number %1.");
// Before the job, when the invoice cannot be recorded: nothing was printed.
inline const QString NotRecordedLine =
    QStringLiteral("The invoice was not printed: it could not be recorded first.");
// After Yes, when the answer cannot be recorded; %1 is the number.
inline const QString NotConfirmedLine =
    QStringLiteral("Invoice %1 is printed, but the answer could not be recorded.");
inline const QString AskedAgainLine =
    QStringLiteral("It stays recorded as printed; the program asks again at its next start.");

// The two questions after a job, through the message box seam: "Was the Invoice Printed
// Correctly" and, after No, "Would you like to Retry Printing this Invoice".
bool AskPrintedCorrectly();
bool AskRetryPrinting();
} // namespace PrintCommand

void RunPrintCommand(const PrintCommandSteps& steps);
