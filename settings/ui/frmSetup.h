#pragma once
// The setup window: the business identity and the invoice options. Created when first opened,
// it shows the options in force (CurrentInvoiceOptions) and puts each edit in force at once.
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/ui/FormService.h"
#include "settings/InvoiceOptions.h"

class BusinessDetailsPage;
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

    // Puts the file's values into the option controls in file order: within an option group
    // the last button marked selected wins, and a group with none marked has none selected.
    // The two program-aid boxes follow SoundAlarm and ShowPrompts of `values`. What the controls
    // then show is in force.
    void PutOptions(const InvoiceOptionValues& values);
    // The option controls' states and the two program-aid flags, in file order.
    InvoiceOptionValues TakeOptions() const;
    // The nine business boxes as a record.
    BusinessIdentityRecord TypedBusinessIdentity() const;
    // The hourly rate as typed into txtRate, read by the locale's rules, in the currency's unit.
    MoneyReading HourlyRate() const;

    QTabWidget* tabInfo = nullptr;
    // The six sub-tabs of "Options". Their selectors, two rows of three, are SSTab2Tab.
    QTabWidget* SSTab2 = nullptr;
    QPushButton* SSTab2Tab[6] = {};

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
    QLabel* Label13 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label3 = nullptr;
    // Elements 0 ("Hourly Rate (0.00)") and 6 ("FEIN or VAT") exist.
    QLabel* Label1[7] = {};

    // Help
    QLabel* Label14[6] = {};

    // European Details: BusinessDetails.ini
    BusinessDetailsPage* pageDetails = nullptr;
    // Selects the "European Details" tab.
    void SelectDetailsTab();

    // Options
    QGroupBox* fraLabor = nullptr;
    QRadioButton* optFlat = nullptr;
    QRadioButton* optCal = nullptr;
    LorvexTextBox* txtRate = nullptr;
    QGroupBox* fraTax = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optMaterial = nullptr;
    QRadioButton* optNoTax = nullptr;
    QLabel* lblRate = nullptr;
    QComboBox* cboRate = nullptr;
    QGroupBox* fraInvoiceOptions = nullptr;
    QCheckBox* ckLabor = nullptr;
    QCheckBox* ckShipping = nullptr;
    QCheckBox* ckMisc = nullptr;
    QCheckBox* ckDiscount = nullptr;
    QLabel* Label15 = nullptr;
    QGroupBox* fraDiscount = nullptr;
    QComboBox* cboDiscount = nullptr;
    QLabel* lblDiscount = nullptr;
    QComboBox* cboDays = nullptr;
    QLabel* lblDays = nullptr;
    QGroupBox* fraAlarms = nullptr;
    QCheckBox* ckAlarms = nullptr;
    QCheckBox* ckPrompts = nullptr;
    QGroupBox* fraPrint = nullptr;
    QRadioButton* optPlain = nullptr;
    QRadioButton* optReturn = nullptr;
    QCheckBox* ckColor = nullptr;

    QPushButton* cmdQuit = nullptr;
    QLabel* Image1 = nullptr;
    // Under the buttons while start-up's findings wait for a save (PendingSetup): the settings
    // file set aside, or the option out of bounds.
    QLabel* lblPending = nullptr;
    QAction* mnuPerf = nullptr;

protected:
    void FormCreated() override;
    void FormActivated() override;
    // With prompts shown, the user's close box offers to save edits not saved yet.
    bool FormMayClose(CloseReason reason) override;

private:
    void cmdQuit_Click();
    // Refuses a save whose boxes hold what the settings files cannot store as typed: a character
    // outside their code page (or a double quote, their quote), a rate or percent that is no
    // number. The message names the box and what is wrong, the box gets the focus with its text
    // selected, and nothing is written. Answers whether it refused.
    bool refuseUnsavable();
    // Refuses a save whose European details do not read (an IBAN whose check digits fail, a BIC
    // or VAT identifier of the wrong form ...): the message names each, the first box gets the
    // focus, and nothing is written. Answers whether it refused.
    bool refuseDetails();
    // Writes the business identity and the options to their files, unless refuseUnsavable
    // refuses; answers whether it wrote them.
    bool saveEntries();
    // The business boxes or the options differ from what was loaded or saved last.
    bool hasUnsavedEdits() const;
    // Shows start-up's findings and moves to the box to correct, while they wait for a save.
    void showPendingSetup();
    InvoiceOptionValues savedOptions_;
    void mnuPerf_Click();
};
