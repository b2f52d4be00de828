/*
 * Builds the setup window's controls and answers the form's life-cycle calls. The constructor
 * creates the controls under the client widget or a group box, so that Qt deletes them with the
 * window, and then sets their starting values. Creation and deactivation are passed on to
 * ActiveResize, activation brings the first tab forward, and a close by the user ends the program.
 */
#include "settings/frmSetup.h"

#include "app/ActiveResize.h"
#include "app/Controls.h"
#include "app/Forms.h"
#include "app/LorvexRoutines.h"
#include "app/frmSplash.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// Skeleton: the controls exist with their first-run states; the window's full layout and
// behaviour are still to come.
frmSetup::frmSetup() {
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Lorvex Setup Form"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    tabInfo = new QTabWidget(client);
    SSTab2 = new QTabWidget(client);
    // The list holds the addresses of the members, so the loop fills the members themselves.
    for (LorvexTextBox** box :
         {&txtName, &txtAddress, &txtPOBox, &txtCity, &txtSt, &txtZip, &txtTel, &txtFax, &txtFEIN})
        *box = new LorvexTextBox(client);
    fraLabor = new QGroupBox(client);
    // Radio buttons with the same parent exclude one another, so each choice needs a group box of
    // its own: checking optCal clears optFlat but leaves the tax choice alone.
    optFlat = new QRadioButton(fraLabor);
    optCal = new QRadioButton(fraLabor);
    txtRate = new LorvexTextBox(fraLabor);
    fraTax = new QGroupBox(client);
    optAll = new QRadioButton(fraTax);
    optMaterial = new QRadioButton(fraTax);
    optNoTax = new QRadioButton(fraTax);
    cboRate = new QComboBox(fraTax);
    // setEditText() below has an effect only on an editable combo box.
    cboRate->setEditable(true);
    fraInvoiceOptions = new QGroupBox(client);
    ckLabor = new QCheckBox(fraInvoiceOptions);
    ckShipping = new QCheckBox(fraInvoiceOptions);
    ckMisc = new QCheckBox(fraInvoiceOptions);
    ckDiscount = new QCheckBox(fraInvoiceOptions);
    fraDiscount = new QGroupBox(client);
    cboDiscount = new QComboBox(fraDiscount);
    cboDiscount->setEditable(true);
    cboDays = new QComboBox(fraDiscount);
    cboDays->setEditable(true);
    fraAlarms = new QGroupBox(client);
    ckAlarms = new QCheckBox(fraAlarms);
    ckPrompts = new QCheckBox(fraAlarms);
    fraPrint = new QGroupBox(client);
    optPlain = new QRadioButton(fraPrint);
    optReturn = new QRadioButton(fraPrint);
    ckColor = new QCheckBox(fraPrint);
    cmdQuit = new QPushButton(QStringLiteral("&Save Entries and  Return to Menu"), client);
    Image1 = MakeOrangePicture(client, QString());
    mnuPerf = menuBar()->addAction(QStringLiteral("Buy Perf Paper"));

    // Check boxes not named here start cleared, as Qt creates them.
    optNoTax->setChecked(true);
    cboRate->setEditText(QStringLiteral("0.0"));
    optFlat->setChecked(true);
    txtRate->setText(QStringLiteral("0"));
    cboDiscount->setEditText(QStringLiteral("0.0"));
    cboDays->setEditText(QStringLiteral("0"));
    optReturn->setChecked(true);
    ckColor->setChecked(true);

    // This window is hidden before the splash form is shown.
    connect(cmdQuit, &QPushButton::clicked, this, Guard([this] {
                FormService::Hide(this);
                FormService::Show(Forms::Splash());
            }));
    resize(600, 450);
}

void frmSetup::SelectFirstTab() {
    tabInfo->setCurrentIndex(0);
}

void frmSetup::FormCreated() {
    ActiveResize::FormCreated(this, true, QStringLiteral("LorvexFree"));
}
void frmSetup::FormActivated() {
    SelectFirstTab();
}
void frmSetup::FormDeactivated() {
    ActiveResize::FormDeactivated(this, true, QStringLiteral("LorvexFree"));
}
// A close for a reason other than the user's does nothing here.
void frmSetup::FormAboutToClose(CloseReason reason) {
    if (reason == CloseReason::User)
        LorvexRoutines::EndProgram();
}
