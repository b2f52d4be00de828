#pragma once
// A credit note shown read-only before it is printed: its page as it will print, "&Print" (the
// print command: the print dialog, the question, the number used only on a confirmed print) and
// "&Close" (Escape), which leaves without printing or using a number.
#include "invoice/InvoiceCounter.h"
#include "records/InvoiceStore.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

class frmCreditNote : public QDialog {
    Q_OBJECT
public:
    // The credit note made for the counter's next number (`counter`, as InvoiceCounter::Load
    // answered it).
    frmCreditNote(const StoredInvoice& credit, const InvoiceCounterState& counter, QWidget* parent);
    ~frmCreditNote() override;

    // Shows the dialog until it is closed; tests answer it in place of its modal run (the
    // handler gets the ready dialog and may press its buttons).
    void Run();
    static std::function<void(frmCreditNote&)> RunHandler;

    // Whether a print of it was confirmed (its number used, the credit note recorded).
    bool Confirmed() const { return confirmed_; }
    const StoredInvoice& Credit() const { return credit_; }

    QLabel* lblPage = nullptr;
    QPrintPreviewWidget* pvwPage = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    // "&Print" has the focus each time the dialog is shown: Enter prints, Escape closes.
    void showEvent(QShowEvent* event) override;

private:
    void cmdPrint_Click();

    StoredInvoice credit_;
    InvoiceCounterState counter_;
    std::unique_ptr<QPrinter> printer_;
    bool confirmed_ = false;
};
