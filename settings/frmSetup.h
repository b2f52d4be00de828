/*
 * Declares a form whose controls are public pointers, so that other code can read and set them
 * directly. The constructor fills them, and Qt's parent widgets own the objects, so users of the
 * pointers must not delete them. The protected overrides are the form's hooks for creation,
 * activation, deactivation and closing.
 */
#pragma once
// The setup window: the business identity and the invoice options. Its option controls are
// where the invoice options live while the program runs.
#include "app/FormService.h"

// Forward declarations are enough for pointers; code that uses a control includes its header
// itself.
class LorvexTextBox;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmSetup : public LorvexForm {
    Q_OBJECT
public:
    frmSetup();

    // Selects the "Business Info" tab.
    void SelectFirstTab();

    QTabWidget* tabInfo = nullptr;
    QTabWidget* SSTab2 = nullptr;

    // Business Info
    LorvexTextBox* txtName = nullptr;
    LorvexTextBox* txtAddress = nullptr;
    LorvexTextBox* txtPOBox = nullptr;
    LorvexTextBox* txtCity = nullptr;
    LorvexTextBox* txtSt = nullptr;
    LorvexTextBox* txtZip = nullptr;
    LorvexTextBox* txtTel = nullptr;
    LorvexTextBox* txtFax = nullptr;
    LorvexTextBox* txtFEIN = nullptr;

    // Options
    QGroupBox* fraLabor = nullptr;
    // optFlat and optCal share fraLabor as their parent, so checking one clears the other.
    QRadioButton* optFlat = nullptr;
    QRadioButton* optCal = nullptr;
    LorvexTextBox* txtRate = nullptr;
    QGroupBox* fraTax = nullptr;
    // These three exclude one another within fraTax.
    QRadioButton* optAll = nullptr;
    QRadioButton* optMaterial = nullptr;
    QRadioButton* optNoTax = nullptr;
    QComboBox* cboRate = nullptr;
    QGroupBox* fraInvoiceOptions = nullptr;
    QCheckBox* ckLabor = nullptr;
    QCheckBox* ckShipping = nullptr;
    QCheckBox* ckMisc = nullptr;
    QCheckBox* ckDiscount = nullptr;
    QGroupBox* fraDiscount = nullptr;
    QComboBox* cboDiscount = nullptr;
    QComboBox* cboDays = nullptr;
    QGroupBox* fraAlarms = nullptr;
    QCheckBox* ckAlarms = nullptr;
    QCheckBox* ckPrompts = nullptr;
    QGroupBox* fraPrint = nullptr;
    QRadioButton* optPlain = nullptr;
    QRadioButton* optReturn = nullptr;
    QCheckBox* ckColor = nullptr;

    QPushButton* cmdQuit = nullptr;
    QLabel* Image1 = nullptr;
    QAction* mnuPerf = nullptr;

protected:
    void FormCreated() override;
    void FormActivated() override;
    void FormDeactivated() override;
    // Ends the program when `reason` is CloseReason::User and does nothing otherwise.
    void FormAboutToClose(CloseReason reason) override;
};
