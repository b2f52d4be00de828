#include "invoice/PrintCommand.h"

#include "app/FileRoutines.h"
#include "app/Services.h"

namespace {

QStringList Lines(const QString& message) {
    return message.split(QStringLiteral("\r\n"));
}

// The print dialog and the print: answers whether the invoice went to the printer. A cancel
// says nothing; a failure (a document that could not be written to its file, a printer that
// refused the job) is reported.
bool Print(const PrintCommandSteps& steps) {
    QStringList reason;
    try {
        if (!steps.selectPrinter())
            return false;
        steps.setBusy(true);
        steps.printInvoice();
        return true;
    } catch (const LorvexFailure& failure) {
        reason = Lines(failure.message());
    } catch (const std::exception& failure) {
        reason = QStringList{QStringLiteral("Error: ") + QString::fromUtf8(failure.what())};
    } catch (...) {
    }
    steps.report(QStringList{PrintCommand::NotPrintedLine} + reason +
                 QStringList{PrintCommand::NumberUnusedLine});
    return false;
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

// A retry is a nested run: its own answers decide the close-out and its own end ends the
// command. A failure of the close-out ends the attempt and goes straight to finish.
void RunPrintCommand(const PrintCommandSteps& steps) {
    if (!Print(steps)) {
        steps.setBusy(false);
        return; // back to the invoice, nothing printed and nothing used up
    }
    // A job the printer refused or dropped is told before the question, which still follows:
    // the paper may have printed all the same, and only the user knows.
    if (steps.jobTrouble) {
        QStringList trouble;
        try {
            trouble = steps.jobTrouble();
        } catch (...) {
        }
        if (!trouble.isEmpty())
            steps.report(trouble);
    }
    try {
        if (steps.askPrintedOk()) {
            CloseOut(steps);
        } else if (steps.askRetry()) {
            RunPrintCommand(steps);
            return;
        }
    } catch (...) {
        // The close-out stopped part-way.
    }
    steps.setBusy(false);
    steps.finish();
}
