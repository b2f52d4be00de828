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
QStringList ReasonOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const LorvexFailure& f) {
        return Lines(f.message());
    } catch (const std::exception& f) {
        return QStringList{QStringLiteral("Error: ") + QString::fromUtf8(f.what())};
    } catch (...) {
    }
    return {};
}

// Takes back the record of an invoice that did not go out as printed; a failure here leaves it
// recorded as printed, which only brings the question back at the next start.
void Discard(const PrintCommandSteps& steps) {
    if (!steps.discardPrinted)
        return;
    try {
        steps.discardPrinted();
    } catch (...) {
    }
}

bool Print(const PrintCommandSteps& steps) {
    bool recorded = false;
    try {
        if (!steps.selectPrinter())
            return false;
    } catch (...) {
        steps.report(QStringList{PrintCommand::NotPrintedLine} +
                     ReasonOf(std::current_exception()) +
                     QStringList{PrintCommand::NumberUnusedLine});
        return false;
    }
    try {
        if (steps.recordPrinted)
            steps.recordPrinted();
        recorded = true;
        steps.setBusy(true);
        steps.printInvoice();
        return true;
    } catch (...) {
        const QStringList reason = ReasonOf(std::current_exception());
        if (recorded)
            Discard(steps);
        steps.report(
            QStringList{recorded ? PrintCommand::NotPrintedLine : PrintCommand::NotRecordedLine} +
            reason + QStringList{PrintCommand::NumberUnusedLine});
    }
    return false;
}

// The confirmed print closes the invoice out. The answer is recorded first, then the number is
// used up: a stop after the archive copy and before the counter would leave a printed, kept
// number to be handed out again. Then the copy and its journal line, then the window forgets the
// invoice; messages wait until all that is done. An answer that cannot be recorded leaves the
// invoice recorded as printed, to be asked about again, and no copy is made for it. The invoice is
// on paper by now, so a counter that cannot be saved is said plainly rather than left for the next
// invoice to find.
void CloseOut(const PrintCommandSteps& steps) {
    QStringList unsaved, unconfirmed;
    {
        const Services::HeldMessages held;
        if (steps.confirmPrinted) {
            try {
                steps.confirmPrinted();
            } catch (...) {
                unconfirmed = QStringList{PrintCommand::NotConfirmedLine.arg(steps.invoiceNumber)} +
                              ReasonOf(std::current_exception()) +
                              QStringList{PrintCommand::AskedAgainLine};
            }
        }
        try {
            steps.updateCounter();
        } catch (const LorvexFailure& failure) {
            unsaved = QStringList{PrintCommand::CounterNotSavedLine} + Lines(failure.message()) +
                      QStringList{PrintCommand::NumberMayRepeatLine.arg(steps.invoiceNumber)};
        }
        if (unconfirmed.isEmpty())
            steps.keepCopy();
        steps.clearInvoice();
    }
    if (!unconfirmed.isEmpty())
        steps.report(unconfirmed);
    if (!unsaved.isEmpty())
        steps.report(unsaved);
}

} // namespace

// A retry is a nested run: its own answers decide the close-out and its own end ends the
// command. A failure of the close-out ends the attempt and goes straight to finish.
void RunPrintCommand(const PrintCommandSteps& steps) {
    if (steps.recordFault) {
        const QString fault = steps.recordFault();
        if (!fault.isEmpty()) {
            steps.report(Lines(fault)); // refused before the dialog: nothing can print unrecorded
            return;
        }
    }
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
        } else {
            Discard(steps); // No: the number stays unused
            if (steps.askRetry()) {
                RunPrintCommand(steps);
                return;
            }
        }
    } catch (...) {
        // The close-out stopped part-way.
    }
    steps.setBusy(false);
    steps.finish();
}

namespace PrintCommand {
bool AskPrintedCorrectly() {
    return Services::MsgBox(QStringLiteral("Was the Invoice Printed Correctly"),
                            QStringLiteral("Printing Confirmation"),
                            Services::Buttons::YesNo) == Services::Answer::Yes;
}

bool AskRetryPrinting() {
    return Services::MsgBox(QStringLiteral("Would you like to Retry Printing this Invoice"),
                            QStringLiteral("Print Retry"),
                            Services::Buttons::YesNo) == Services::Answer::Yes;
}
} // namespace PrintCommand
