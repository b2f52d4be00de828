#include "invoice/PrintCommand.h"

#include "app/LorvexRoutines.h"
#include "app/Services.h"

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

// The confirmed print closes the invoice out. The number is used up first: a stop after the
// archive copy and before the counter would leave a printed, kept number to be handed out again.
// Then the copy and its journal line, then the window forgets the invoice; messages wait until
// all that is done. The invoice is on paper by now, so a counter that cannot be saved is said
// plainly rather than left for the next invoice to find.
void CloseOut(const PrintCommandSteps& steps) {
    QStringList unsaved;
    {
        const Services::HeldMessages held;
        try {
            steps.updateCounter();
        } catch (const LorvexFailure& failure) {
            unsaved = QStringList{PrintCommand::CounterNotSavedLine} + Lines(failure.message()) +
                      QStringList{PrintCommand::NumberMayRepeatLine.arg(steps.invoiceNumber)};
        }
        steps.keepCopy();
        steps.clearInvoice();
    }
    if (!unsaved.isEmpty())
        steps.report(unsaved);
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
