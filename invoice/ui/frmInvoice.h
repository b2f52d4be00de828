#pragma once
// The invoice window: one invoice, built step by step, printed, then discarded.
#include "app/Money.h"
#include "app/ui/FormService.h"
#include "invoice/InvoiceCounter.h"
#include "invoice/InvoiceDraft.h"
#include "invoice/InvoiceTotals.h"
#include "print/PrintData.h"

#include <QColor>
#include <QPointer>

class LorvexTextBox;
class QAction;
class QCheckBox;
class QLineEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class frmInvoice : public LorvexForm {
    Q_OBJECT
    // The invoice being built. Declared first: the record's names below refer into it.
    InvoiceDraft draft_;
    // The invoice as the print command printed and recorded it, and its key in the store.
    InvoicePrintData printed_;
    qint64 recorded_ = 0;

public:
    static constexpr int MaxLines = InvoiceDraft::MaxLines;

    frmInvoice();
    ~frmInvoice() override;

    // The invoice record as the draft holds it, under the record's names.
    const Money& Total = draft_.Amounts().Total;
    const Money& Tax = draft_.Amounts().Tax;
    const Money& GrandTotal = draft_.Amounts().GrandTotal;
    const Money& Labor = draft_.Amounts().Labor;
    const Money& Ship = draft_.Amounts().Ship;
    const Money& Misc = draft_.Amounts().Misc;
    const Money& Discount = draft_.Amounts().Discount;
    const qint16& LineCount = draft_.LineCount();

    void ClearInvoice();
    void ClearLine();
    void ResetButtons(bool viewButtons);
    void NumberLines();
    void DeleteLine();
    void LoadItemList();
    void LoadInvoiceCounter();
    void UpdateInvoiceCounter();
    void SaveInvoiceCounter();
    void BuildCustomerBlock();
    // Captures what the printed invoice shows and prints it on the chosen printer.
    void PrintInvoice();
    // Shows the invoice as it will print; prints nothing and changes nothing.
    void PreviewInvoice();
    // What printing reads, from this window, the customer window, the setup window and the
    // business identity.
    InvoicePrintData PrintData() const;
    // The customer block exactly as built (line ends CR LF).
    QString CustomerBlockText() const { return customerBlock_; }

    // Text of a grid cell by the invoice's row (0 headings, 1..50 lines) and column (0 item
    // number, 1 quantity, 2 description, 3 price, 4 extension).
    QString TextMatrix(int row, int column) const;
    // The grid's current row in the same numbering (0 when none).
    int CurrentRow() const;
    void SetCurrentRow(int row);

    QLabel* Label3 = nullptr;
    QPlainTextEdit* txtCustomer = nullptr;
    QPushButton* cmdInvoice = nullptr;
    QLabel* Label1[2] = {nullptr, nullptr};
    LorvexTextBox* txtPO = nullptr;
    LorvexTextBox* txtInvoiceNo = nullptr;
    QTableWidget* fgInvoice = nullptr;

    QGroupBox* fraData = nullptr;
    QLabel* lblDescription = nullptr;
    QComboBox* cboDescription = nullptr;
    QLabel* lblQuantity = nullptr;
    LorvexTextBox* txtQuantity = nullptr;
    QLabel* Label2 = nullptr;
    LorvexTextBox* txtPrice = nullptr;
    // The line takes the reduced VAT rate; shown only where the settings have one.
    QCheckBox* ckReduced = nullptr;
    QPushButton* cmdPost = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdComplete = nullptr;

    QGroupBox* fraInvoiceOptions = nullptr;
    QCheckBox* ckLabor = nullptr;
    QCheckBox* ckShipping = nullptr;
    QCheckBox* ckMisc = nullptr;
    QCheckBox* ckDiscount = nullptr;
    QPushButton* cmdClearChecks = nullptr;
    QPushButton* cmdOptionsContinue = nullptr;

    QGroupBox* fraLabor = nullptr;
    QLabel* lblRate = nullptr;
    LorvexTextBox* txtRate = nullptr;
    QLabel* lblHours = nullptr;
    LorvexTextBox* txtHours = nullptr;
    QPushButton* cmdCal = nullptr;
    QLabel* lblTotalLabor = nullptr;
    LorvexTextBox* txtTotalLabor = nullptr;
    QPushButton* cmdLaborRedo = nullptr;
    QPushButton* Command1 = nullptr;

    QGroupBox* fraCompletion = nullptr;
    QLabel* lblLabor = nullptr;
    LorvexTextBox* txtLabor = nullptr;
    QLabel* lblShipping = nullptr;
    LorvexTextBox* txtShip = nullptr;
    QLabel* lblMisc = nullptr;
    LorvexTextBox* txtMisc = nullptr;
    QLabel* lblDiscount = nullptr;
    LorvexTextBox* txtDiscount = nullptr;

    QLabel* Image1 = nullptr;
    QLabel* lblTotal = nullptr;
    LorvexTextBox* txtTotal = nullptr;
    LorvexTextBox* txtTax = nullptr;
    QLabel* lblGrandTotal = nullptr;
    LorvexTextBox* txtGrandTotal = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr;

    QAction* mnuUpgrade = nullptr;
    // "Print Pre&view": enabled exactly while "&Print" is.
    QAction* mnuPreview = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* mnuDeleteItem = nullptr;

    // Normal background of the add-on amount boxes while one of them is highlighted.
    QColor SavedBackColor;

protected:
    void FormCreated() override;
    void FormActivated() override;
    // The user's close box (or Alt+F4) asks before it discards an invoice with work in it.
    bool FormMayClose(CloseReason reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QTableWidgetItem* cell(int row, int column);

    void cmdInvoice_Click();
    void cmdDelete_Click();
    void cmdExit_Click();
    // Closes the window, discarding the invoice, and shows the main menu.
    void returnToMenu();
    // The invoice holds a posted line, or a line typed and not yet posted.
    bool holdsWork() const;
    // With prompts shown, asks before an invoice with work in it is thrown away; answers
    // whether it may go.
    bool mayDiscard();
    void cmdPost_Click();
    void cmdCancel_Click();
    void fgInvoice_RightClick();
    void mnuDeleteItem_Click();
    void cmdComplete_Click();
    void cmdClearChecks_Click();
    void cmdOptionsContinue_Click();
    void cmdCal_Click();
    void Command1_Click();
    void cmdLaborRedo_Click();
    void cmdPrint_Click();
    // Names the characters that no installed font draws, if any, and answers whether the user
    // prints anyway (else the invoice stays as it is).
    bool mayPrintAsBoxes();
    void mnuPreview_Click();
    void txtTotalLabor_LostFocus();
    void txtShip_GotFocus();
    void txtShip_LostFocus();
    void txtMisc_GotFocus();
    void txtMisc_LostFocus();
    // The shared entry and leave handling of the shipping and miscellaneous boxes: `addOn` is
    // the box's add-on in the draft and `leave` the box's own leave handler, run at once when
    // the draft says the box is left.
    void amountGotFocus(LorvexTextBox* box, InvoiceDraft::AddOn addOn);
    void amountLostFocus(LorvexTextBox* box, InvoiceDraft::AddOn addOn);
    // The control a step of the draft sends the focus to (none for Stay), and moving it there.
    QWidget* focusTarget(InvoiceDraft::Focus focus) const;
    void moveFocus(InvoiceDraft::Focus focus);

    // An amount box holds text whose leave handling (and its totals) has not run yet.
    bool amountPending() const;
    // While an amount is pending, refuses the command (its box gets the focus); answers whether
    // it did.
    bool refuseWhilePending();
    // Shows a line of the draft in its grid row.
    void showLine(int row);
    void showTotals();
    void refuse(QWidget* focusTarget);
    void refocus(LorvexTextBox* box);
    // The reason a number box's text was refused, as a tip at the box.
    void showRefusalTip(QLineEdit* box);
    // The reason of the draft's last PastItsColumn refusal.
    QString overprintTip() const;
    // A reason given for the next refusal tip in place of the box's own.
    QString refusalTip_;
    void setFrameCaption();
    // Whether a focus event of one of the amount boxes comes from the user or the program
    // moving the focus inside this window (not from a window or popup coming and going).
    bool focusMoveCounts(QObject* box) const;
    // Index of an amount box (labor, shipping, miscellaneous) in lastFocusReason_.
    int amountIndex(const QObject* box) const;

    // The text colour that goes with SavedBackColor.
    QColor savedTextColour_;
    InvoiceCounterState counter_;
    QString customerBlock_;
    // The catalogue's codes, one for each entry of the description list, and the entry picked
    // for the line being entered (-1: none): a posted line of that entry keeps its rate choice.
    QStringList itemCodes_;
    int pickedItem_ = -1;
    bool tearingDown_ = false;
    // The control that had the focus before "&Menu" took it.
    QPointer<QWidget> focusBeforeMenu_;
    // The grid's watched viewport (compared, never called, in the event filter).
    QObject* gridViewport_ = nullptr;
    // Set while the focus is put back into a box that refused its text: the box keeps it.
    LorvexTextBox* refocusing_ = nullptr;
    // Reason of the last focus event each amount box received.
    int lastFocusReason_[3] = {0, 0, 0};
};
