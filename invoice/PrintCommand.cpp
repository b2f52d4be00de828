#include "invoice/PrintCommand.h"

// Every failure between choosing the printer and the close-out, the user's cancel of the print
// dialog included, ends the attempt without a message and goes straight to finish. A retry is
// a nested run: its own answers decide the close-out and its own finish ends the command.
void RunPrintCommand(const PrintCommandSteps& steps) {
    try {
        steps.selectPrinter();
        steps.setBusy(true);
        steps.printInvoice();
        if (steps.askPrintedOk()) {
            steps.closeOut();
        } else if (steps.askRetry()) {
            RunPrintCommand(steps);
            return;
        }
    } catch (...) {
        // Abandoned: the invoice is not closed out and its number stays unused.
    }
    steps.setBusy(false);
    steps.finish();
}
