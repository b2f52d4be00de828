#include "invoice/PrintCommand.h"

#include "app/LorvexRoutines.h"

namespace {

QStringList Lines(const QString& message) {
    return message.split(QStringLiteral("\r\n"));
}

// Printing; a document that could not be written to its file is reported, and the failure
// goes on to end the attempt.
void PrintInvoice(const PrintCommandSteps& steps) {
    try {
        steps.printInvoice();
    } catch (const LorvexFailure& failure) {
        steps.report(QStringList{PrintCommand::NotPrintedLine} + Lines(failure.message()) +
                     QStringList{PrintCommand::NumberUnusedLine});
        throw;
    }
}

// The counter advances past the printed invoice. The invoice is on paper by now, so a counter
// that cannot be saved is said plainly rather than left for the next invoice to find.
void UpdateCounter(const PrintCommandSteps& steps) {
    try {
        steps.updateCounter();
    } catch (const LorvexFailure& failure) {
        steps.report(QStringList{PrintCommand::CounterNotSavedLine} + Lines(failure.message()) +
                     QStringList{PrintCommand::NumberMayRepeatLine.arg(steps.invoiceNumber)});
        throw;
    }
}

// The confirmed print closes the invoice out, one step after the other.
void CloseOut(const PrintCommandSteps& steps) {
    steps.keepCopy();
    steps.clearInvoice();
    UpdateCounter(steps);
}

} // namespace

// Every failure between choosing the printer and the close-out, the user's cancel of the print
// dialog included, ends the attempt and goes straight to finish; only a file that could not be
// written is reported on the way. A retry is a nested run: its own answers decide the
// close-out and its own finish ends the command.
void RunPrintCommand(const PrintCommandSteps& steps) {
    try {
        steps.selectPrinter();
        steps.setBusy(true);
        PrintInvoice(steps);
        if (steps.askPrintedOk()) {
            CloseOut(steps);
        } else if (steps.askRetry()) {
            RunPrintCommand(steps);
            return;
        }
    } catch (...) {
        // Abandoned: the invoice is not closed out, or its close-out stopped part-way.
    }
    steps.setBusy(false);
    steps.finish();
}
