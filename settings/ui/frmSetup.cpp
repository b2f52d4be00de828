/*
 * Builds the setup window and moves values between its controls, the values in force and the
 * settings files. An edited option control takes effect at once, because its change signal has the
 * option controls read back through TakeOptions and the result made current. Business boxes and
 * European details wait for a save instead. saveEntries checks the typed text first, then updates
 * the values in force, writes them and takes a new snapshot in savedOptions_. hasUnsavedEdits
 * later compares against that snapshot when the user closes the window. Activating the window
 * refills the business side and may then move to a box that start-up found wanting.
 */
#include "settings/ui/frmSetup.h"

#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/ui/Controls.h"
#include "app/ui/Forms.h"
#include "app/ui/KeyFilterBoxes.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "settings/BusinessDetails.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/DetailsPage.h"
#include "settings/ui/SetupOptions.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

// Sizes and places here are in twips, 1440 to the inch; at 96 pixels per inch a box of 315 is 21
// pixels high.
constexpr int BoxHeight = 315;
constexpr int CaptionHeight = 225;
// The zero-based place of "Program Aids" in the constructor's subTabs list. Reordering that list
// changes this number and the sub-tab numbers in showPendingSetup and refuseUnsavable.
constexpr int ProgramAidsTab = 4;

// A business box. Its typing limit holds for what the user types or pastes; a longer text that
// the program puts in (a value from the file) is shown and kept whole, and the limit closes in
// again as the user shortens it.
LorvexTextBox* makeBusinessBox(QWidget* page, const char* name, int limit, int left, int top,
                               int width) {
    auto* box = new LorvexTextBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(limit);
    PlaceTwips(box, left, top, width, BoxHeight);
    // The limit follows the text down but does not go below its own value. With a limit of 2 and a
    // stored text of 5 characters, the box holds 5; deleting one makes it 4, and from 2 downwards
    // it stays 2. It is at no time shorter than the text, so QLineEdit has nothing to cut off.
    QObject::connect(box, &QLineEdit::textChanged, box, [box, limit](const QString& text) {
        box->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    });
    return box;
}

void putBusinessText(LorvexTextBox* box, const QString& text) {
    // Raised before the text goes in, since QLineEdit cuts a text to the limit it has at that
    // moment. The textChanged handler of makeBusinessBox then brings the limit back down to fit.
    box->setMaxLength(std::max(box->maxLength(), static_cast<int>(text.size())));
    box->setText(text);
}

// refuseUnsavable reads several of these captions back to name a box in its message, so rewording
// a caption rewords the message too.
QLabel* makeCaption(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width) {
    QLabel* label = MakeLabel(parent, caption, left, top, width, CaptionHeight);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Radio buttons with the same parent exclude each other by default, so the frame passed in is what
// makes the group. A button created on another parent would drop out of it.
QRadioButton* makeOption(QGroupBox* frame, const char* name, const QString& caption, int top) {
    auto* option = new QRadioButton(caption, frame);
    option->setObjectName(QString::fromLatin1(name));
    PlaceTwips(option, 240, top, 4200, 285);
    return option;
}

QCheckBox* makeCheck(QGroupBox* frame, const char* name, const QString& caption, int top) {
    auto* check = new QCheckBox(caption, frame);
    check->setObjectName(QString::fromLatin1(name));
    PlaceTwips(check, 240, top, 4200, 285);
    return check;
}

// The list holds suggestions, not bounds. The callers use lineEdit() and setEditText, which Qt
// supports for an editable combo box alone, so LorvexComboBox has to be editable.
QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& list, int left,
                     int top) {
    // What the user types or picks is the value, exactly as it stands.
    auto* combo = new LorvexComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(list);
    PlaceTwips(combo, left, top, 1095, BoxHeight);
    return combo;
}

// The six option pages hold one frame each at the same place and width, which is why the height is
// the one measure passed in.
QGroupBox* makeFrame(QWidget* page, const char* name, const QString& caption, int height) {
    auto* frame = new QGroupBox(caption, page);
    frame->setObjectName(QString::fromLatin1(name));
    PlaceTwips(frame, 240, 120, 5715, height);
    return frame;
}

// Selecting or clearing one button of an exclusive group as the file says. Selecting clears the
// others; clearing touches no other, and may leave the group with nothing selected (which the
// toolkit refuses for an exclusive group, so exclusivity is lifted for that moment).
void putOption(QRadioButton* option, bool selected) {
    if (selected) {
        option->setChecked(true);
        return;
    }
    option->setAutoExclusive(false);
    option->setChecked(false);
    // Put back at once, because the selecting branch above relies on it to clear the other
    // buttons.
    option->setAutoExclusive(true);
}

// A text outside the list gives index -1, which empties the edit field, so the text has to go in
// second. For cboRate "6.0" selects index 2, while "6.5" selects nothing and still stands in the
// field.
void putComboText(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

// The text of a box that the user may have typed into, and which the window can focus.
QString boxText(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    // What is no combo box is taken to be a line edit without a check, so a caller may pass just
    // these two kinds.
    return static_cast<QLineEdit*>(box)->text();
}

// Gives the 1 or 0 that the option record holds. PutOptions checks a box for exactly 1, so a
// stored 2 shows as cleared and is read back as 0.
quint8 stateOf(const QCheckBox* check) {
    return check->isChecked() ? 1 : 0;
}

} // namespace

// The order matters: pages and controls first, then the option values, then the signal
// connections. PutOptions reaches for nearly every option control, so it cannot run before they
// exist.
frmSetup::frmSetup() {
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Lorvex Setup Form"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // Set on the form itself, so that the controls made below inherit it.
    setFont(QFont(QStringLiteral("Arial"), 8));

    tabInfo = new QTabWidget(client);
    tabInfo->setObjectName(QStringLiteral("tabInfo"));
    tabInfo->setToolTip(QStringLiteral("Enter the needed info,  Click the Orange to Save it"));
    PlaceTwips(tabInfo, 120, 120, 6735, 5595);

    // ---- Business Info ----
    auto* business = new QWidget;
    // The order of the addTab calls fixes the main tab numbers used elsewhere: 0 for the business
    // boxes, 1 for help, 2 for the options and 3 for the European details. addTab also takes
    // ownership of the page, which is created without a parent.
    tabInfo->addTab(business, QStringLiteral("Business Info"));
    Label13 = makeCaption(business, "Label13", QStringLiteral("Company Name"), 240, 120, 2000);
    txtName = makeBusinessBox(business, "txtName", Settings::BoxTextLimit, 240, 345, 6135);
    Label12 = makeCaption(business, "Label12", QStringLiteral("Street Address"), 240, 750, 2000);
    txtAddress = makeBusinessBox(business, "txtAddress", Settings::BoxTextLimit, 240, 975, 6135);
    Label11 = makeCaption(business, "Label11", QStringLiteral("PO Box/Suite"), 240, 1380, 2000);
    txtPOBox = makeBusinessBox(business, "txtPOBox", Settings::BoxTextLimit, 240, 1605, 6135);
    Label10 = makeCaption(business, "Label10", QStringLiteral("City"), 240, 2010, 1500);
    txtCity = makeBusinessBox(business, "txtCity", Settings::BoxTextLimit, 240, 2235, 3255);
    Label8 = makeCaption(business, "Label8", QStringLiteral("State"), 3615, 2010, 600);
    txtSt = makeBusinessBox(business, "txtSt", 2, 3615, 2235, 600);
    Label4 = makeCaption(business, "Label4", QStringLiteral("Zip Code"), 4335, 2010, 1500);
    txtZip = makeBusinessBox(business, "txtZip", 10, 4335, 2235, 2040);
    Label9 = makeCaption(business, "Label9", QStringLiteral("Telephone"), 240, 2640, 1500);
    txtTel = makeBusinessBox(business, "txtTel", 12, 240, 2865, 2475);
    Label3 = makeCaption(business, "Label3", QStringLiteral("FAX No"), 2835, 2640, 1500);
    txtFax = makeBusinessBox(business, "txtFax", Settings::BoxTextLimit, 2835, 2865, 3540);
    Label1[6] = makeCaption(business, "Label1_6", QStringLiteral("FEIN or VAT"), 240, 3420, 1200);
    txtFEIN = makeBusinessBox(business, "txtFEIN", Settings::BoxTextLimit, 1500, 3375, 3068);

    // ---- Help ----
    auto* help = new QWidget;
    tabInfo->addTab(help, QStringLiteral("Help"));
    // The rows stand in display order, while element is the index into Label14. The six indexes
    // differ and fill the whole array.
    const struct {
        int element;
        const char* text;
    } helpLines[] = {
        {3, "Enter the Information needed at each Tab."},
        {5, "The Options Tab has multiple sub-tabs."},
        {0, "Information commom to other Vandrel Programs may appear automatically."},
        {1, "Business Tab - Information is used to headup Invoices."},
        {4, "Options Tab - This Information is used when creating Invoices"},
        {2, "Program Aids are used throughout."},
    };
    int helpTop = 240;
    for (const auto& line : helpLines) {
        // Kept in a variable so that the pointer from constData stays valid through the call;
        // makeCaption turns it into a QString of its own.
        const QByteArray name = "Label14_" + QByteArray::number(line.element);
        Label14[line.element] =
            makeCaption(help, name.constData(), QString::fromLatin1(line.text), 240, helpTop, 6135);
        helpTop += 525;
    }

    // ---- Options: six sub-tabs chosen by two rows of three selectors ----
    auto* options = new QWidget;
    tabInfo->addTab(options, QStringLiteral("Options"));
    SSTab2 = new QTabWidget(options);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    // The widget's own tab bar is hidden because the push buttons below take over its work. It
    // stays in use as the stack that shows one page at a time.
    SSTab2->tabBar()->hide();
    PlaceTwips(SSTab2, 120, 780, 6435, 3360);
    // The button ids equal the tab numbers, so a click's id can go straight to setCurrentIndex.
    auto* selectors = new QButtonGroup(this);
    selectors->setExclusive(true);
    const QStringList subTabs{QStringLiteral("Labor Charges"),   QStringLiteral("Sales Tax"),
                              QStringLiteral("Invoice Options"), QStringLiteral("Discounts"),
                              QStringLiteral("Program Aids"),    QStringLiteral("Printing")};
    QWidget* pages[6];
    for (int i = 0; i < 6; ++i) {
        pages[i] = new QWidget;
        SSTab2->addTab(pages[i], subTabs[i]);
        SSTab2Tab[i] = new QPushButton(subTabs[i], options);
        SSTab2Tab[i]->setObjectName(QStringLiteral("SSTab2Tab%1").arg(i));
        SSTab2Tab[i]->setCheckable(true);
        // Reached with the Tab key, but a mouse click leaves the focus where it was.
        SSTab2Tab[i]->setFocusPolicy(Qt::TabFocus);
        PressOnEnter(SSTab2Tab[i]);
        // Column and row come from the remainder and quotient by 3. Button 4 lands in column 1,
        // row 1, at left 120 + 2145 = 2265 and top 120 + 330 = 450. The second row ends at 780,
        // where SSTab2 begins.
        PlaceTwips(SSTab2Tab[i], 120 + (i % 3) * 2145, 120 + (i / 3) * 330, 2145, 330);
        selectors->addButton(SSTab2Tab[i], i);
    }
    connect(selectors, &QButtonGroup::idClicked, SSTab2, &QTabWidget::setCurrentIndex);
    // The way back from page to button, for a page chosen by the program, as showPendingSetup
    // does. Checking a button in code does not emit idClicked, so the two connections cannot set
    // each other off in a loop. The index is -1 when a tab widget has no page.
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < 6)
            SSTab2Tab[index]->setChecked(true);
    });
    // currentChanged is emitted for a real change alone, so the matching button is also checked
    // directly instead of leaning on the handler.
    SSTab2->setCurrentIndex(ProgramAidsTab);
    SSTab2Tab[ProgramAidsTab]->setChecked(true);

    fraLabor = makeFrame(pages[0], "fraLabor", QStringLiteral("Create by using"), 1995);
    optFlat = makeOption(fraLabor, "optFlat", QStringLiteral("Flat Rate (Enter Manually)"), 360);
    optCal = makeOption(fraLabor, "optCal", QStringLiteral("Calculate (Manpower  X  Hours)"), 735);
    Label1[0] =
        makeCaption(fraLabor, "Label1_0", QStringLiteral("Hourly Rate (0.00)"), 480, 1245, 1700);
    // Made directly and not by makeBusinessBox, so it has no typing limit from there. Its text is
    // checked as an amount when the user saves.
    txtRate = new LorvexTextBox(fraLabor);
    txtRate->setObjectName(QStringLiteral("txtRate"));
    PlaceTwips(txtRate, 2280, 1200, 1095, BoxHeight);
    VerifyData::MakeNumberBox(txtRate);

    fraTax = makeFrame(pages[1], "fraTax", QStringLiteral("Sales Tax Calculations"), 2355);
    optAll = makeOption(fraTax, "optAll", QStringLiteral("Tax Material and Labor"), 360);
    optMaterial = makeOption(fraTax, "optMaterial", QStringLiteral("Tax ONLY Material"), 735);
    lblRate = makeCaption(fraTax, "lblRate", QStringLiteral("Tax Rate (%)"), 480, 1185, 1200);
    cboRate = makeCombo(fraTax, "cboRate",
                        {QStringLiteral("4.0"), QStringLiteral("5.0"), QStringLiteral("6.0"),
                         QStringLiteral("7.0")},
                        1800, 1140);
    optNoTax = makeOption(fraTax, "optNoTax", QStringLiteral("NO Sales Tax"), 1695);

    fraInvoiceOptions =
        makeFrame(pages[2], "fraInvoiceOptions", QStringLiteral("Apply to each Invoice"), 1995);
    fraInvoiceOptions->setToolTip(QStringLiteral("Items you typically include on an Invoice"));
    ckLabor = makeCheck(fraInvoiceOptions, "ckLabor", QStringLiteral("Labor Charges"), 360);
    ckShipping =
        makeCheck(fraInvoiceOptions, "ckShipping", QStringLiteral("Shipping and Handling"), 735);
    ckMisc =
        makeCheck(fraInvoiceOptions, "ckMisc", QStringLiteral("Misc Charges or Credits"), 1110);
    ckDiscount =
        makeCheck(fraInvoiceOptions, "ckDiscount", QStringLiteral("Discount Information"), 1485);
    Label15 = makeCaption(
        pages[2], "Label15",
        QStringLiteral("Items may be Selected or Deselected as an Invoice is being Created"), 240,
        2235, 5715);
    Label15->setWordWrap(true);
    // makeCaption gives the height of a single line; this second placing makes room for the
    // wrapped text.
    PlaceTwips(Label15, 240, 2235, 5715, 480);

    fraDiscount = makeFrame(pages[3], "fraDiscount", QStringLiteral("Discount Calculations"), 1995);
    cboDiscount = makeCombo(fraDiscount, "cboDiscount",
                            {QStringLiteral("0.0"), QStringLiteral("1.0"), QStringLiteral("1.5"),
                             QStringLiteral("2.0")},
                            240, 480);
    lblDiscount =
        makeCaption(fraDiscount, "lblDiscount", QStringLiteral("% if Paid in"), 1440, 525, 1500);
    cboDays = makeCombo(
        fraDiscount, "cboDays",
        {QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30")},
        240, 1080);
    lblDays = makeCaption(fraDiscount, "lblDays", QStringLiteral("Days"), 1440, 1125, 900);
    // cboDays is left out: TakeOptions keeps its text as typed, and refuseUnsavable checks it as
    // text and not as a percentage.
    for (QComboBox* combo : {cboRate, cboDiscount})
        VerifyData::MakeNumberBox(combo->lineEdit());

    fraAlarms = makeFrame(pages[4], "fraAlarms", QStringLiteral("Program Assistance"), 1995);
    ckAlarms = makeCheck(fraAlarms, "ckAlarms", QStringLiteral("Sound Alarm on Errors"), 480);
    ckAlarms->setToolTip(QStringLiteral("If checked, an alarm will sound if an error occurs"));
    ckPrompts =
        makeCheck(fraAlarms, "ckPrompts", QStringLiteral("Show Prompts and Confirmations"), 960);
    ckPrompts->setToolTip(QStringLiteral("If checked, helpful prompts will be displayed"));

    fraPrint = makeFrame(pages[5], "fraPrint", QStringLiteral("Invoices"), 1995);
    fraPrint->setToolTip(
        QStringLiteral("Select Plain paper, Perfed Remittance paper and/or Print in Color"));
    optPlain = makeOption(fraPrint, "optPlain", QStringLiteral("No Remittance Slip"), 360);
    optPlain->setToolTip(QStringLiteral("No Remittance form is printed"));
    optReturn = makeOption(fraPrint, "optReturn", QStringLiteral("Print Remittance Slip "), 735);
    optReturn->setToolTip(
        QStringLiteral("Invoices are printed with a perforated Remit section at the bottom"));
    ckColor = makeCheck(fraPrint, "ckColor", QStringLiteral("Print  in Color"), 1200);
    ckColor->setToolTip(QStringLiteral("Headings, totals etc are printed in highlighting colors"));

    // ---- European Details ----
    pageDetails = new BusinessDetailsPage;
    tabInfo->addTab(pageDetails, QStringLiteral("European Details"));

    // ---- Below the tabs ----
    cmdQuit = new QPushButton(QStringLiteral("&Save Entries and  Return to Menu"), client);
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    cmdQuit->setToolTip(QStringLiteral("Returns to Main Menu"));
    PlaceTwips(cmdQuit, 120, 5835, 3255, 420);
    MakeFlatButton(cmdQuit, ButtonColour::Green);
    Image1 = MakeOrangePicture(
        client, QStringLiteral("Continues Entry of Needed Data or Returns to Main Mrnu"));
    PlaceTwips(Image1, 6255, 5775, 600, 600);
    // Lies just below the window's normal height, which the resize at the end sets to this same
    // 6375. showPendingSetup makes the window 600 taller when the label is needed.
    lblPending = MakeLabel(client, QString(), 120, 6375, 6735, 600);
    lblPending->setObjectName(QStringLiteral("lblPending"));
    lblPending->setWordWrap(true);
    lblPending->hide();
    mnuPerf = menuBar()->addAction(QStringLiteral("Buy Perf Paper"));
    mnuPerf->setObjectName(QStringLiteral("mnuPerf"));

    const QList<QWidget*> order{txtName, txtAddress, txtPOBox, txtCity, txtSt,
                                txtZip,  txtTel,     txtFax,   txtFEIN, cmdQuit};
    // Linked from first to last, as setTabOrder moves the second widget to just behind the first.
    // Running the pairs in another order would break the chain built so far.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The window opens on the options in force (with their numbers as the file writes them) and
    // edits them: each change of an option control is in force at once.
    PutOptions(Settings::InvoiceOptionsToShow());
    // Reads the whole set and not just the control that changed. Choosing another radio button
    // toggles two of them and so runs this twice, which does no harm since each run replaces the
    // record.
    const auto edited = [this] { Settings::SetCurrentInvoiceOptions(TakeOptions()); };
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             optAll, optMaterial, optNoTax, optFlat, optCal, ckLabor, ckShipping, ckMisc, ckColor,
             ckDiscount, optPlain, optReturn})
        connect(button, &QAbstractButton::toggled, this, edited);
    for (QComboBox* combo : {cboRate, cboDiscount, cboDays})
        connect(combo, &QComboBox::currentTextChanged, this, edited);
    connect(txtRate, &QLineEdit::textChanged, this, edited);

    // These two boxes set the global flags directly and do not go through the handler above.
    // TakeOptions picks the flags up the next time it runs.
    connect(ckAlarms, &QCheckBox::toggled, this, [](bool checked) { SoundAlarm = checked; });
    connect(ckPrompts, &QCheckBox::toggled, this, [](bool checked) { ShowPrompts = checked; });
    connect(cmdQuit, &QPushButton::clicked, this, Guard([this] { cmdQuit_Click(); }));
    connect(mnuPerf, &QAction::triggered, this, Guard([this] { mnuPerf_Click(); }));

    resize(TwipsToPixels(6975), TwipsToPixels(6375) + menuBar()->sizeHint().height());
}

void frmSetup::SelectFirstTab() {
    tabInfo->setCurrentIndex(0);
}

// The groups need no special case for odd data. If optAll and optNoTax are both true, optAll is
// checked first and then cleared when optNoTax is checked; if none is true, each call clears its
// own button.
void frmSetup::PutOptions(const InvoiceOptionValues& v) {
    putOption(optAll, v.optAll);
    putOption(optMaterial, v.optMaterial);
    putOption(optNoTax, v.optNoTax);
    putOption(optFlat, v.optFlat);
    putOption(optCal, v.optCal);
    // The two rates and the discount pass through LocaleNumberText here and through
    // Settings::OptionNumberText on the way back in TakeOptions. A new numeric option needs both
    // steps.
    putComboText(cboRate, LocaleNumberText(v.cboRate));
    ckLabor->setChecked(v.ckLabor == 1);
    ckShipping->setChecked(v.ckShipping == 1);
    ckMisc->setChecked(v.ckMisc == 1);
    txtRate->setText(LocaleNumberText(v.txtRate));
    ckColor->setChecked(v.ckColor == 1);
    putComboText(cboDiscount, LocaleNumberText(v.cboDiscount));
    putComboText(cboDays, v.cboDays);
    ckDiscount->setChecked(v.ckDiscount == 1);
    putOption(optPlain, v.optPlain);
    putOption(optReturn, v.optReturn);
    // Once the constructor has connected the two boxes, a change here also sets its flag, which
    // TakeOptions reads just below. While the window is being built the flags stay as they are,
    // and FormCreated then sets the boxes from them.
    ckAlarms->setChecked(v.SoundAlarm);
    ckPrompts->setChecked(v.ShowPrompts);
    // Taken from the controls and not from v, so that hasUnsavedEdits compares two records read
    // the same way. A value the controls show differently would otherwise count as an edit.
    savedOptions_ = TakeOptions();
    Settings::SetCurrentInvoiceOptions(savedOptions_);
}

InvoiceOptionValues frmSetup::TakeOptions() const {
    InvoiceOptionValues v;
    v.optAll = optAll->isChecked();
    v.optMaterial = optMaterial->isChecked();
    v.optNoTax = optNoTax->isChecked();
    v.optFlat = optFlat->isChecked();
    v.optCal = optCal->isChecked();
    v.cboRate = Settings::OptionNumberText(cboRate->currentText());
    v.ckLabor = stateOf(ckLabor);
    v.ckShipping = stateOf(ckShipping);
    v.ckMisc = stateOf(ckMisc);
    v.txtRate = Settings::OptionNumberText(txtRate->text());
    v.ckColor = stateOf(ckColor);
    v.cboDiscount = Settings::OptionNumberText(cboDiscount->currentText());
    v.cboDays = cboDays->currentText();
    v.ckDiscount = stateOf(ckDiscount);
    v.optPlain = optPlain->isChecked();
    v.optReturn = optReturn->isChecked();
    // Read from the global flags and not from their boxes, so a flag changed elsewhere is what
    // ends up in the record.
    v.SoundAlarm = SoundAlarm;
    v.ShowPrompts = ShowPrompts;
    return v;
}

BusinessIdentityRecord frmSetup::TypedBusinessIdentity() const {
    // The texts go into the record by position, so this order has to match that of its members.
    return BusinessIdentityRecord{txtName->text(), txtAddress->text(), txtPOBox->text(),
                                  txtCity->text(), txtSt->text(),      txtZip->text(),
                                  txtTel->text(),  txtFax->text(),     txtFEIN->text()};
}

MoneyReading frmSetup::HourlyRate() const {
    return ReadLocalePrice(txtRate->text());
}

// By now the boxes are connected, so a box that changes writes the flag's own value back to it and
// the flag keeps its state.
void frmSetup::FormCreated() {
    // The program aids as they stand when the window is created.
    ckAlarms->setChecked(SoundAlarm);
    ckPrompts->setChecked(ShowPrompts);
}

// Refills the business boxes and the details page from the values in force, which replaces text
// typed there and not saved. The option controls are left alone, as their edits are in force
// already.
void frmSetup::FormActivated() {
    SelectFirstTab();
    const BusinessIdentityRecord& b = BusinessIdentity;
    putBusinessText(txtName, b.Name);
    putBusinessText(txtAddress, b.Address);
    putBusinessText(txtPOBox, b.POBox);
    putBusinessText(txtCity, b.City);
    putBusinessText(txtSt, b.St);
    putBusinessText(txtZip, b.Zip);
    putBusinessText(txtTel, b.Tel);
    putBusinessText(txtFax, b.Fax);
    putBusinessText(txtFEIN, b.FEIN);
    pageDetails->Put(Settings::CurrentBusinessDetails());
    txtName->setFocus();
    // Last, because it may choose another tab and move the focus away from txtName.
    showPendingSetup();
}

void frmSetup::showPendingSetup() {
    using Settings::SetupBox;
    const std::optional<Settings::SetupDemand> pending = Settings::PendingSetup();
    if (!pending) {
        // isHidden tells whether the label itself was hidden, even while the window is not on
        // screen, as isVisible could not. It doubles as the record of whether the window has its
        // extra height, so repeated calls do not grow or shrink it twice.
        if (!lblPending->isHidden()) {
            lblPending->hide();
            resize(width(), height() - TwipsToPixels(600));
        }
        return;
    }
    lblPending->setText(pending->lines.join(u'\n'));
    if (lblPending->isHidden()) {
        lblPending->show();
        resize(width(), height() + TwipsToPixels(600));
    }
    // Stays null in the two cases that return early. A new kind of box needs a case that sets it
    // or returns, or setFocus below would be called on null.
    QWidget* box = nullptr;
    int subTab = 0;
    switch (pending->box) {
    case SetupBox::TaxRate:
        box = cboRate, subTab = 1;
        break;
    case SetupBox::Discount:
        box = cboDiscount, subTab = 3;
        break;
    case SetupBox::HourlyRate:
        box = txtRate, subTab = 0;
        break;
    case SetupBox::Details:
        // The details file was set aside: its page, at its first box.
        SelectDetailsTab();
        pageDetails->FocusBox(Settings::BusinessDetailKeys().first());
        return;
    case SetupBox::None:
        return;
    }
    // The tab and sub-tab come first, so that the box is visible when it takes the focus. For a
    // tax rate that means main tab 2 and sub-tab 1.
    tabInfo->setCurrentIndex(2);
    SSTab2->setCurrentIndex(subTab);
    box->setFocus();
    // A combo box has no selection of its own; the text to select is in its line edit.
    auto* combo = qobject_cast<QComboBox*>(box);
    (combo ? combo->lineEdit() : static_cast<QLineEdit*>(box))->selectAll();
}

void frmSetup::SelectDetailsTab() {
    tabInfo->setCurrentWidget(pageDetails);
}

// Gathers the refusals into one message so that the user sees them together, whereas
// refuseUnsavable stops at its first. The focus goes to the first one after the message.
bool frmSetup::refuseDetails() {
    const QList<Settings::BusinessDetailRefusal> refusals =
        Settings::BusinessDetailsRefusalsByKey(pageDetails->Typed());
    if (refusals.isEmpty())
        return false;
    if (SoundAlarm)
        Services::Beep();
    QStringList lines;
    for (const auto& refusal : refusals)
        lines.append(refusal.message);
    lines.append(QStringLiteral("Nothing was saved."));
    Services::MsgBox(lines);
    SelectDetailsTab();
    pageDetails->FocusBox(refusals.first().key);
    return true;
}

bool frmSetup::refuseUnsavable() {
    using Settings::SavedBox;
    constexpr int BusinessTab = -1; // the "Business Info" tab; else the Options sub-tab
    // The row order decides which problem is reported first. Most names come from the captions on
    // screen; the two discount boxes have their own wording, since "Days" alone would say little
    // in a message.
    const struct {
        QWidget* box;
        QString name;
        SavedBox kind;
        int subTab;
    } boxes[] = {
        {txtName, Label13->text(), SavedBox::Text, BusinessTab},
        {txtAddress, Label12->text(), SavedBox::Text, BusinessTab},
        {txtPOBox, Label11->text(), SavedBox::Text, BusinessTab},
        {txtCity, Label10->text(), SavedBox::Text, BusinessTab},
        {txtSt, Label8->text(), SavedBox::Text, BusinessTab},
        {txtZip, Label4->text(), SavedBox::Text, BusinessTab},
        {txtTel, Label9->text(), SavedBox::Text, BusinessTab},
        {txtFax, Label3->text(), SavedBox::Text, BusinessTab},
        {txtFEIN, Label1[6]->text(), SavedBox::Text, BusinessTab},
        {txtRate, Label1[0]->text(), SavedBox::Amount, 0},
        {cboRate, lblRate->text(), SavedBox::Percent, 1},
        {cboDiscount, QStringLiteral("Discount (% if Paid in)"), SavedBox::Percent, 3},
        {cboDays, QStringLiteral("Discount Days"), SavedBox::Text, 3},
    };
    // The first box with a problem ends the search. For cboRate the sub-tab is 1, so the window
    // goes to main tab 2 and then sub-tab 1; for txtCity it is -1 and main tab 0 is enough.
    for (const auto& b : boxes) {
        const QString problem = Settings::UnsavableReason(b.name, boxText(b.box), b.kind);
        if (problem.isEmpty())
            continue;
        if (SoundAlarm)
            Services::Beep();
        Services::MsgBox(QStringList{problem, QStringLiteral("Nothing was saved.")});
        // Back to the box on its tab, its text kept and selected for correcting.
        tabInfo->setCurrentIndex(b.subTab == BusinessTab ? 0 : 2);
        if (b.subTab != BusinessTab)
            SSTab2->setCurrentIndex(b.subTab);
        b.box->setFocus();
        auto* combo = qobject_cast<QComboBox*>(b.box);
        (combo ? combo->lineEdit() : static_cast<QLineEdit*>(b.box))->selectAll();
        return true;
    }
    return false;
}

// After a refusal the window stays open on the box to correct, and the splash form is not shown.
void frmSetup::cmdQuit_Click() {
    if (!saveEntries())
        return;
    FormService::Hide(this);
    FormService::Show(Forms::Splash());
}

// Both checks run before the first write, since the three saves are separate and a late refusal
// would leave some files new and others old. If the first check refuses, the second is skipped, so
// the user gets one message and not two.
bool frmSetup::saveEntries() {
    // What the files cannot hold as typed is refused before anything is written.
    if (refuseUnsavable() || refuseDetails())
        return false;
    // The save call takes no argument, so the typed values have to be in BusinessIdentity before
    // it runs.
    BusinessIdentity = TypedBusinessIdentity();
    Settings::SaveBusinessIdentity();
    SetupOptions::SaveInvoiceOptions();
    // Renewed after the write, so a save that did not get this far still counts as unsaved edits.
    savedOptions_ = TakeOptions();
    // The identifiers are kept upper case without spaces; the page shows them so.
    Settings::SetCurrentBusinessDetails(Settings::NormalisedBusinessDetails(pageDetails->Typed()));
    Settings::SaveBusinessDetails();
    pageDetails->Put(Settings::CurrentBusinessDetails());
    Settings::ClearPendingSetup();
    // With the finding cleared, this call hides the label and gives back the extra window height.
    showPendingSetup();
    return true;
}

// The options are compared with the snapshot and not with those in force, which follow each edit
// and so would show no difference. The details are compared in normalised form, so spaces or lower
// case typed into an identifier do not count as a change.
bool frmSetup::hasUnsavedEdits() const {
    return TypedBusinessIdentity() != BusinessIdentity || TakeOptions() != savedOptions_ ||
           Settings::NormalisedBusinessDetails(pageDetails->Typed()) !=
               Settings::CurrentBusinessDetails();
}

// The question is put to the user alone, with prompts on and something to save. In other cases the
// window closes and unsaved edits are not written.
bool frmSetup::FormMayClose(CloseReason reason) {
    if (reason != CloseReason::User || !ShowPrompts || !hasUnsavedEdits())
        return true;
    switch (Services::MsgBox(QStringLiteral("Save the changes to the business information and "
                                            "the options before the program ends?"),
                             QString(), Services::Buttons::SaveDiscardCancel)) {
    case Services::Answer::Save: {
        // A box the files cannot hold keeps the window open, the box to correct focused; a file
        // that cannot be written stops the program with its message, as the save button does.
        bool saved = false;
        // Stays false unless saveEntries reports success, so a save that was refused or broken off
        // does not let the window close.
        Guard([this, &saved] { saved = saveEntries(); })();
        return saved;
    }
    case Services::Answer::Discard:
        return true;
    default:
        return false;
    }
}

// Nothing is opened before the user agrees; an answer other than Yes just returns.
void frmSetup::mnuPerf_Click() {
    const Services::Answer answer =
        Services::MsgBox(QStringList{QStringLiteral("Perforated Response Paper is used to create"),
                                     QStringLiteral("Invoices with a Remittance Slip"),
                                     QStringLiteral("Click Yes to connect to a Supplier")},
                         QStringLiteral("Order Paper"), Services::Buttons::YesNo);
    if (answer == Services::Answer::Yes)
        Startup::OpenWebPage(PaperSupplierAddress());
}
