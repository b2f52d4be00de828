#pragma once
// The "&Print" command: print, ask whether the paper came out right, retry on request, close
// the invoice out on a confirmed print, and always return to the main menu. The steps come in
// as functions so that the flow is tested without a printer; any exception thrown by
// selectPrinter, printInvoice or closeOut is trapped and leads straight to finish.
#include <functional>

struct PrintCommandSteps {
    std::function<void()> selectPrinter; // throws when the user cancels the dialog
    std::function<void(bool)> setBusy;   // busy pointer on (true) or the arrow (false)
    std::function<void()> printInvoice;  // throws when printing fails
    std::function<bool()> askPrintedOk;  // "Was the Invoice Printed Correctly"
    std::function<bool()> askRetry;      // "Would you like to Retry Printing this Invoice"
    std::function<void()> closeOut;      // ClearInvoice, then UpdateInvoiceCounter
    std::function<void()> finish;        // ResetButtons(False), then the "&Menu" action
};

void RunPrintCommand(const PrintCommandSteps& steps);
