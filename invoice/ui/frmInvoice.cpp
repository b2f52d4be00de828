/*
 * Builds the window in which one invoice is entered, priced and printed, and turns its clicks and
 * focus moves into calls on draft_, the invoice in progress. A handler passes the typed text to
 * the draft, then acts on the answer: a refusal puts the focus on the control to correct, a
 * success updates the grid, the totals and the step on view. The steps run from Start through line
 * entry and the choice of add-ons to labor, shipping and other charges, and then to printing.
 * FormCreated fills the grid and the item list, while FormActivated resets the window for a new
 * invoice. Focus events matter as much as clicks, because leaving an amount box is what hands its
 * amount to the draft.
 */
#include "invoice/ui/frmInvoice.h"

#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/VerifyData.h"
#include "app/ui/Controls.h"
#include "app/ui/Forms.h"
#include "app/ui/KeyFilterBoxes.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "invoice/ItemCatalogue.h"
#include "invoice/ItemRates.h"
#include "invoice/PrintCommand.h"
#include "invoice/ui/frmShell.h"
#include "print/CustomerBlock.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "settings/ui/frmSetup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <utility>

namespace {

// setFrameCaption puts the number of the next line directly after this text, so the blanks at its
// end are what separates the two.
const QString LineCaption = QStringLiteral("Create Invoice Line No  ");
// Headings and widths of the grid's columns: alignment character, then the heading text whose
// width the column takes.
const QString GridFormat = QStringLiteral("^ Item|^ Quan  |< Desctription                       "
                                          "                      |^Price             |^Extension"
                                          "    ");

// The violet marks captions, the reference and the invoice number on the black window; the blue
// marks totals and labor amounts on white boxes.
const QColor CaptionColour{128, 128, 255};
const QColor AmountText{0, 0, 255};

// Columns run as in GridFormat: 0 item number, 1 quantity, 2 description, 3 price, 4 extension.
// The last two fall to the default branch, so both amounts line up at the right.
Qt::Alignment cellAlignment(int column) {
    switch (column) {
    case 0:
        return Qt::AlignCenter;
    case 1:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case 2:
        return Qt::AlignLeft | Qt::AlignVCenter;
    default:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
}

// The system's button face, and the text colour that the desktop's theme pairs with it: the
// entry and add-on boxes show the face, and a fixed text colour on it would be unreadable under
// a theme whose face is dark.
QColor buttonFace() {
    // Asked for at each call and not held in a constant like the two colours above, which are set
    // before the application and its theme exist.
    return QApplication::palette().color(QPalette::Button);
}

QColor buttonText() {
    return QApplication::palette().color(QPalette::ButtonText);
}

// Changes two roles in a copy of the box's own palette and puts the copy back, so its other
// colours stay as they were. backColour and textColour read the same two roles, which lets the
// amount boxes save their colours and restore them later.
void setBoxColours(QWidget* box, const QColor& text, const QColor& back) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, back);
    box->setPalette(palette);
}

QColor backColour(const QWidget* box) {
    return box->palette().color(QPalette::Base);
}

QColor textColour(const QWidget* box) {
    return box->palette().color(QPalette::Text);
}

// Positions and sizes are in twips, 1440 to the inch, so at 96 dots per inch a width of 1515 twips
// is 101 pixels. filledByProgram makes the box read-only for the user; setText from the program
// still works on it.
LorvexTextBox* makeBox(QWidget* parent, const char* name, const QString& toolTip, int left, int top,
                       int width, int height, bool filledByProgram = false) {
    auto* box = new LorvexTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(toolTip);
    box->setReadOnly(filledByProgram);
    PlaceTwips(box, left, top, width, height);
    return box;
}

QLabel* makeNamedLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                       int width, int height = 225) {
    QLabel* label = MakeLabel(parent, caption, left, top, width, height);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& toolTip, const QColor& colour, int left, int top, int width,
                        int height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(toolTip);
    MakeFlatButton(button, colour);
    PlaceTwips(button, left, top, width, height);
    return button;
}

// Every frame made here takes the same place at the upper right of the window. The handlers
// therefore hide one step's frame when they show the next, or the frames would cover each other.
QGroupBox* makeStepFrame(QWidget* parent, const char* name, const QString& caption,
                         const QString& toolTip) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setToolTip(toolTip);
    PlaceTwips(frame, 3510, 150, 3735, 2250);
    return frame;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, int top,
                     int width) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    PlaceTwips(check, 480, top, width, 252);
    return check;
}

// The tax settings are asked for at each use and not kept in the window, so a line is posted or
// deleted under the settings in force at that moment.
InvoiceTotals::TaxSettings taxSettings() {
    return CurrentInvoiceSettings().tax;
}

} // namespace

// Only what lasts as long as the window is set up here. The grid's cells and the item list follow
// in FormCreated, and the state of a single invoice in FormActivated.
frmInvoice::frmInvoice() {
    setObjectName(QStringLiteral("frmInvoice"));
    setWindowTitle(QStringLiteral("Invoice Creation"));
    buildControls();
    // No amount may overprint its neighbours on paper: the draft measures in the printing font.
    draft_.SetMeasure(PrinterDeviceSurface::PrintingFontMeasure());
}

frmInvoice::~frmInvoice() {
    // The controls go first, while the window's members still exist; their focus events must
    // not drive the invoice any more.
    tearingDown_ = true;
    // The boxes, buttons and frames all descend from the central widget, so this one delete takes
    // them along. The flag set above makes eventFilter and focusMoveCounts turn away the events
    // they send while they go.
    delete centralWidget();
}

// The order inside matters: the font and palette come first so that the controls inherit them, and
// the tab order, event filters and connections come last because they need controls that exist.
void frmInvoice::buildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    setFont(font);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::black);
    windowPalette.setColor(QPalette::WindowText, CaptionColour);
    setPalette(windowPalette);
    client->setAutoFillBackground(true);

    Label3 = makeNamedLabel(client, "Label3", QStringLiteral("Customer Info"), 180, 0, 1200);
    txtCustomer = new QPlainTextEdit(client);
    txtCustomer->setObjectName(QStringLiteral("txtCustomer"));
    txtCustomer->setReadOnly(true);
    PlaceTwips(txtCustomer, 180, 210, 3120, 1575);

    cmdInvoice = makeButton(client, "cmdInvoice", QStringLiteral("&Start Invoice"),
                            QStringLiteral("Starts the Invoice Creation process for this Customer"),
                            ButtonColour::Yellow, 2070, 1800, 1230, 315);
    Label1[0] =
        makeNamedLabel(client, "Label1_0", QStringLiteral("PO or Reference"), 180, 1830, 1410);
    txtPO = makeBox(client, "txtPO", QString(), 180, 2160, 1335, 330);
    setBoxColours(txtPO, CaptionColour, Qt::black);
    txtInvoiceNo = makeBox(client, "txtInvoiceNo", QString(), 2070, 2160, 1230, 330, true);
    // No caption or tooltip names this box; a screen reader still needs a name for it.
    txtInvoiceNo->setAccessibleName(QStringLiteral("Invoice Number"));
    txtInvoiceNo->setText(QStringLiteral("Inv No"));
    setBoxColours(txtInvoiceNo, CaptionColour, Qt::black);

    // The grid: row 0 (the header) holds the headings, column 0 the item numbers; neither can
    // be selected.
    fgInvoice = new QTableWidget(MaxLines, 0, client);
    // The table starts with MaxLines rows and no columns; SetGridFormat below supplies the columns
    // from GridFormat. All the rows exist from the start, so posting a line only fills cells.
    fgInvoice->setObjectName(QStringLiteral("fgInvoice"));
    fgInvoice->setToolTip(QStringLiteral("Invoice Items Show here"));
    fgInvoice->verticalHeader()->hide();
    fgInvoice->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgInvoice->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy Qt sends no context menu request and leaves the right button to the
    // ordinary mouse events, which eventFilter turns into the "Delete Item" menu.
    fgInvoice->setContextMenuPolicy(Qt::PreventContextMenu);
    fgInvoice->setWordWrap(false);
    PlaceTwips(fgInvoice, 180, 2520, 7065, 1695);
    SetGridFormat(fgInvoice, GridFormat);
    // In a Qt item view the mouse events go to the viewport and not to the table itself, so the
    // filter has to sit there. The pointer is kept for the comparison in eventFilter.
    gridViewport_ = fgInvoice->viewport();
    gridViewport_->installEventFilter(this);

    // Line entry
    fraData = makeStepFrame(client, "fraData", QStringLiteral("Invoice Line No"),
                            QStringLiteral("Enter Invoice Line Info here"));
    lblDescription =
        makeNamedLabel(fraData, "lblDescription", QStringLiteral("Item"), 120, 300, 375);
    // The local pointer keeps the type LorvexComboBox because the entryPicked signal connected
    // further down belongs to that class.
    auto* description = new LorvexComboBox(fraData);
    cboDescription = description;
    cboDescription->setObjectName(QStringLiteral("cboDescription"));
    cboDescription->setToolTip(QStringLiteral("List of Previously Created Items"));
    PlaceTwips(cboDescription, 570, 240, 2895, 345);
    lblQuantity = makeNamedLabel(fraData, "lblQuantity", QStringLiteral("Quantity"), 570, 780, 705);
    txtQuantity =
        makeBox(fraData, "txtQuantity", QStringLiteral("Enter Quantity here"), 2493, 663, 972, 330);
    Label2 = makeNamedLabel(fraData, "Label2", QStringLiteral("Price"), 570, 1200, 450);
    txtPrice = makeBox(fraData, "txtPrice", QStringLiteral("Enter the per Unit Price here"), 2493,
                       1071, 972, 330);
    ckReduced = new QCheckBox(QStringLiteral("Red&uced rate"), fraData);
    ckReduced->setObjectName(QStringLiteral("ckReduced"));
    ckReduced->setToolTip(QStringLiteral("Tax this line at the reduced VAT rate"));
    PlaceTwips(ckReduced, 510, 1480, 1500, 252);
    // Hidden until cmdInvoice_Click has looked at the tax settings. Other code asks whether this
    // box is visible to learn whether a reduced rate is on offer at all.
    ckReduced->hide();
    cmdPost = makeButton(fraData, "cmdPost", QStringLiteral("Post to Invoice"),
                         QStringLiteral("Posts this Information to the Invoice Line"),
                         ButtonColour::Orange, 2055, 1450, 1410, 300);
    cmdCancel = makeButton(fraData, "cmdCancel", QStringLiteral("Clear this Item"),
                           QStringLiteral("Clears Item, Price and Quantity"), ButtonColour::Pink,
                           510, 1860, 1410, 300);
    cmdComplete = makeButton(fraData, "cmdComplete", QStringLiteral("Items Complete"),
                             QStringLiteral("Completes the Invoice Body and adds addons"),
                             ButtonColour::LightBlue, 2055, 1800, 1410, 420);

    // Add-on choice
    fraInvoiceOptions = makeStepFrame(client, "fraInvoiceOptions", QStringLiteral("Add to Invoice"),
                                      QStringLiteral("Displays pre-selected Add-ons"));
    ckLabor =
        makeCheck(fraInvoiceOptions, "ckLabor", QStringLiteral("Add Labor Charges"), 300, 2895);
    ckShipping = makeCheck(fraInvoiceOptions, "ckShipping",
                           QStringLiteral("Add Shipping and Handling"), 660, 3105);
    ckMisc = makeCheck(fraInvoiceOptions, "ckMisc", QStringLiteral("Additional Charges/Credits"),
                       1020, 3045);
    ckDiscount = makeCheck(fraInvoiceOptions, "ckDiscount",
                           QStringLiteral("Add Discount Information"), 1320, 2745);
    cmdClearChecks = makeButton(fraInvoiceOptions, "cmdClearChecks", QStringLiteral("Clear All"),
                                QStringLiteral("De-select all Add-ons"), ButtonColour::Pink, 240,
                                1800, 1200, 300);
    cmdOptionsContinue =
        makeButton(fraInvoiceOptions, "cmdOptionsContinue", QStringLiteral("Continue"),
                   QStringLiteral("Continues to create the Invoice"), ButtonColour::Orange, 2160,
                   1800, 1200, 300);

    // Labor entry
    fraLabor = makeStepFrame(client, "fraLabor", QStringLiteral("Labor "),
                             QStringLiteral("Calculate or Enter Labor Charges"));
    lblRate = makeNamedLabel(fraLabor, "lblRate", QStringLiteral("Rate"), 180, 307, 390);
    txtRate = makeBox(fraLabor, "txtRate", QStringLiteral("Diplays pre-set Labor Rate"), 660, 262,
                      1035, 330, true);
    lblHours = makeNamedLabel(fraLabor, "lblHours", QStringLiteral("Man-hours"), 1860, 307, 915);
    txtHours =
        makeBox(fraLabor, "txtHours", QStringLiteral("Enter Hours here"), 2880, 262, 585, 315);
    cmdCal = makeButton(fraLabor, "cmdCal", QStringLiteral("Calculate"),
                        QStringLiteral("Multiplies Rate by Hours"), ButtonColour::Yellow, 2400, 720,
                        1065, 348);
    lblTotalLabor = makeNamedLabel(fraLabor, "lblTotalLabor", QStringLiteral("TOTAL LABOR"), 180,
                                   1252, 1155, 210);
    QFont smaller = font;
    smaller.setPointSizeF(8.25);
    lblTotalLabor->setFont(smaller);
    txtTotalLabor = makeBox(fraLabor, "txtTotalLabor",
                            QStringLiteral("Displays Total Labor Charge that will appear on the "
                                           "Invoice"),
                            2190, 1200, 1275, 315);
    cmdLaborRedo = makeButton(fraLabor, "cmdLaborRedo", QStringLiteral("Redo"),
                              QStringLiteral("Redo Labor Calculation"), ButtonColour::Pink, 180,
                              1680, 1065, 348);
    Command1 = makeButton(fraLabor, "Command1", QStringLiteral("Enter"),
                          QStringLiteral("Accpts Total and Continues"), ButtonColour::Orange, 2400,
                          1680, 1065, 348);
    for (LorvexTextBox* box : {txtRate, txtHours, txtTotalLabor})
        setBoxColours(box, AmountText, Qt::white);

    // Add-on amounts
    fraCompletion = new QGroupBox(QStringLiteral("Additional Charges"), client);
    fraCompletion->setObjectName(QStringLiteral("fraCompletion"));
    fraCompletion->setToolTip(QStringLiteral("Use to enter Add-on Charges"));
    PlaceTwips(fraCompletion, 180, 4710, 3375, 1905);
    // This frame lies below the grid, outside the shared step place, so it can stay on view
    // together with the labor frame. cmdOptionsContinue_Click shows it when the draft asks for it.
    fraCompletion->hide();
    lblLabor = makeNamedLabel(fraCompletion, "lblLabor", QStringLiteral("Labor"), 120, 345, 1700);
    txtLabor = makeBox(fraCompletion, "txtLabor", QString(), 1980, 300, 1212, 315, true);
    lblShipping = makeNamedLabel(fraCompletion, "lblShipping", QStringLiteral("Shipping/Handling"),
                                 120, 765, 1700);
    txtShip = makeBox(fraCompletion, "txtShip", QString(), 1980, 690, 1212, 330);
    lblMisc = makeNamedLabel(fraCompletion, "lblMisc", QStringLiteral("Charges/Credits"), 120, 1185,
                             1700);
    txtMisc = makeBox(fraCompletion, "txtMisc", QString(), 1980, 1095, 1212, 330);
    // The same six boxes appear in the table of showRefusalTip, which gives each its kind of
    // number. A new number box belongs in both places, or its refusals come without an
    // explanation.
    for (LorvexTextBox* box : {txtQuantity, txtPrice, txtHours, txtTotalLabor, txtShip, txtMisc})
        VerifyData::MakeNumberBox(box);
    lblDiscount =
        makeNamedLabel(fraCompletion, "lblDiscount", QStringLiteral("Discount"), 120, 1590, 1700);
    txtDiscount = makeBox(fraCompletion, "txtDiscount", QString(), 1980, 1470, 1212, 315, true);
    // The list names QWidget* outright because it mixes text boxes with a combo box. Shipping and
    // charges wear these colours at rest and turn black on white while an amount is being entered.
    for (QWidget* box : std::initializer_list<QWidget*>{txtLabor, txtShip, txtMisc, txtDiscount,
                                                        txtPrice, txtQuantity, cboDescription})
        setBoxColours(box, buttonText(), buttonFace());

    Image1 = MakeOrangePicture(client, QStringLiteral("Orange!"));
    PlaceTwips(Image1, 3780, 5070, 735, 630);

    // Totals and the main buttons
    lblTotal = makeNamedLabel(client, "lblTotal", QStringLiteral("Sub-Total"), 4875, 4450, 840);
    lblTotal->setToolTip(QStringLiteral("Shows a runnig Invoice Subtotal"));
    txtTotal = makeBox(client, "txtTotal", QStringLiteral("Shows a runnig Invoice Subtotal"), 5730,
                       4397, 1515, 330, true);
    Label1[1] = makeNamedLabel(client, "Label1_1", QStringLiteral("Tax"), 4875, 4846, 840);
    Label1[1]->setToolTip(QStringLiteral("Diplays Tax if applicable"));
    txtTax = makeBox(client, "txtTax", QStringLiteral("Diplays Tax if applicable"), 5730, 4793,
                     1515, 330, true);
    lblGrandTotal =
        makeNamedLabel(client, "lblGrandTotal", QStringLiteral("TOTAL"), 4875, 5280, 840);
    txtGrandTotal = makeBox(client, "txtGrandTotal", QString(), 5730, 5190, 1515, 405, true);
    for (LorvexTextBox* box : {txtTotal, txtTax, txtGrandTotal}) {
        setBoxColours(box, AmountText, Qt::white);
        box->setAlignment(Qt::AlignRight);
    }
    cmdPrint = makeButton(client, "cmdPrint", QStringLiteral("&Print"),
                          QStringLiteral("Print the Invoice"), ButtonColour::LightBlue, 5730, 5700,
                          1515, 405);
    cmdDelete = makeButton(client, "cmdDelete", QStringLiteral("&ReDo"),
                           QStringLiteral("Clears all lines of this Invoice"), ButtonColour::Pink,
                           3960, 6210, 1515, 405);
    cmdExit = makeButton(client, "cmdExit", QStringLiteral("&Menu"),
                         QStringLiteral("Returns to the Menu without printing this Invoice"),
                         ButtonColour::Green, 5730, 6210, 1515, 405);
    SetDefaultButton(this, cmdPost);
    SetCancelButton(this, cmdExit);

    mnuUpgrade = menuBar()->addAction(QStringLiteral("Upgrade to Ostrel Lorvex"));
    mnuPreview = menuBar()->addAction(QStringLiteral("Print Pre&view"));
    mnuPreview->setObjectName(QStringLiteral("mnuPreview"));
    // The preview follows the print button wherever its enabled state changes.
    mnuPreview->setEnabled(cmdPrint->isEnabled());
    // eventFilter passes each EnabledChange of the button on to the menu entry, so handlers only
    // need to set cmdPrint. The line above covers the state before the first change.
    cmdPrint->installEventFilter(this);
    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuDeleteItem = mnuPopup->addAction(QStringLiteral("Delete Item"));

    // Keyboard order: the reference, the step panel, the main buttons, then the amount boxes,
    // so that leaving a step's last button never falls into an amount box.
    const QList<QWidget*> order{
        txtPO,        cmdInvoice, cboDescription, txtQuantity,    txtPrice,
        ckReduced,    cmdPost,    cmdCancel,      cmdComplete,    ckLabor,
        ckShipping,   ckMisc,     ckDiscount,     cmdClearChecks, cmdOptionsContinue,
        txtRate,      txtHours,   cmdCal,         txtTotalLabor,  cmdLaborRedo,
        Command1,     cmdPrint,   cmdDelete,      cmdExit,        txtLabor,
        txtShip,      txtMisc,    txtDiscount,    fgInvoice,      txtCustomer,
        txtInvoiceNo, txtTotal,   txtTax,         txtGrandTotal};
    // Each call places one control after the one before it, so the pairs must be linked from the
    // front: the 34 controls take 33 calls, starting with txtPO and cmdInvoice.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The filter notes why the focus moved, which the focusGained and focusLost signals do not
    // tell. A filter sees an event before the box itself handles it, so focusMoveCounts finds the
    // reason of the current move.
    for (LorvexTextBox* box : {txtTotalLabor, txtShip, txtMisc})
        box->installEventFilter(this);

    connect(cmdInvoice, &QPushButton::clicked, this, Guard([this] { cmdInvoice_Click(); }));
    connect(cmdDelete, &QPushButton::clicked, this, Guard([this] { cmdDelete_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, Guard([this] { cmdExit_Click(); }));
    // A click on "&Menu" (or its access key) takes the focus to the button before it asks;
    // where the focus was before that is where No returns to.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Only a control of this window is remembered. The old widget is null when the focus comes
        // from outside the program, and it may also belong to another window, where No could not
        // sensibly return.
        if (now == cmdExit && old != cmdExit && old && isAncestorOf(old))
            focusBeforeMenu_ = old;
    });
    connect(cmdPost, &QPushButton::clicked, this, Guard([this] { cmdPost_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, Guard([this] { cmdCancel_Click(); }));
    connect(description, &LorvexComboBox::entryPicked, this, Guard([this](int index) {
                // An item picked from the list: its rate as last chosen, where one was kept.
                pickedItem_ = index;
                // isVisibleTo is true when the box would show with the window, whether or not the
                // window is on screen just now. ReducedFor gives an empty optional when no rate
                // was kept for the item, and the tick then stays as the user left it.
                if (ckReduced->isVisibleTo(this))
                    if (const auto reduced = ItemRates::ReducedFor(itemCodes_.value(index)))
                        ckReduced->setChecked(*reduced);
                txtQuantity->setFocus();
            }));
    connect(mnuDeleteItem, &QAction::triggered, this, Guard([this] { mnuDeleteItem_Click(); }));
    connect(cmdComplete, &QPushButton::clicked, this, Guard([this] { cmdComplete_Click(); }));
    connect(cmdClearChecks, &QPushButton::clicked, this, Guard([this] { cmdClearChecks_Click(); }));
    connect(cmdOptionsContinue, &QPushButton::clicked, this,
            Guard([this] { cmdOptionsContinue_Click(); }));
    connect(cmdCal, &QPushButton::clicked, this, Guard([this] { cmdCal_Click(); }));
    connect(Command1, &QPushButton::clicked, this, Guard([this] { Command1_Click(); }));
    connect(cmdLaborRedo, &QPushButton::clicked, this, Guard([this] { cmdLaborRedo_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this, Guard([this] { cmdPrint_Click(); }));
    // Entry is reported to the draft so that the later focusLost can be answered; without a
    // reported entry LeaveLaborTotal may answer NotEntered and the leave handling stops there.
    connect(txtTotalLabor, &LorvexTextBox::focusGained, this, [this] {
        if (focusMoveCounts(txtTotalLabor))
            draft_.EnterLaborTotal();
    });
    connect(txtTotalLabor, &LorvexTextBox::focusLost, this,
            Guard([this] { txtTotalLabor_LostFocus(); }));
    connect(txtShip, &LorvexTextBox::focusGained, this, Guard([this] { txtShip_GotFocus(); }));
    connect(txtShip, &LorvexTextBox::focusLost, this, Guard([this] { txtShip_LostFocus(); }));
    connect(txtMisc, &LorvexTextBox::focusGained, this, Guard([this] { txtMisc_GotFocus(); }));
    connect(txtMisc, &LorvexTextBox::focusLost, this, Guard([this] { txtMisc_LostFocus(); }));
    connect(mnuPreview, &QAction::triggered, this, Guard([this] { mnuPreview_Click(); }));
    connect(mnuUpgrade, &QAction::triggered, this, Guard([] {
                Startup::OpenWebPage(MakerSiteAddress() + QStringLiteral("/quick_buy.htm"));
            }));

    // The layout's height covers only the area below the menu, so the menu bar's own height is
    // added to it.
    resize(TwipsToPixels(7545), TwipsToPixels(6915) + menuBar()->sizeHint().height());
}

// ---- The grid ----

QTableWidgetItem* frmInvoice::cell(int row, int column) {
    // Rows count from 1 in this class, with 0 for the headings, while the table counts its lines
    // from 0: row 1 here is table row 0. A cell that does not exist yet is made on first use with
    // its column's alignment and flags.
    QTableWidgetItem* item = fgInvoice->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(cellAlignment(column));
        if (column == 0) {
            // The item numbers are fixed: never current, never selected.
            item->setFlags(Qt::NoItemFlags);
            item->setBackground(buttonFace());
            item->setForeground(buttonText());
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        // The table owns the item from here on and deletes it with its row, so no pointer to a
        // cell should be kept across DeleteLine.
        fgInvoice->setItem(row - 1, column, item);
    }
    return item;
}

// Reads without creating anything, unlike cell(): a missing heading or cell gives an empty string.
// Row 0 is the heading row, as in the rest of the class.
QString frmInvoice::TextMatrix(int row, int column) const {
    if (row == 0) {
        const QTableWidgetItem* heading = fgInvoice->horizontalHeaderItem(column);
        return heading ? heading->text() : QString();
    }
    const QTableWidgetItem* item = fgInvoice->item(row - 1, column);
    return item ? item->text() : QString();
}

// Qt reports -1 when no cell is current, which becomes 0 here. Callers therefore test for a row
// below 1 to find that no line is chosen.
int frmInvoice::CurrentRow() const {
    return fgInvoice->currentRow() + 1;
}

void frmInvoice::SetCurrentRow(int row) {
    // The description column becomes current because the cells of column 0 have no item flags and
    // cannot be selected.
    fgInvoice->setCurrentCell(row - 1, 2);
}

// Writes the numbers by position. After the second line is removed the column would read 1, 3, 4
// and so on, so DeleteLine runs this again to close the gap.
void frmInvoice::NumberLines() {
    for (int row = 1; row <= MaxLines; ++row)
        cell(row, 0)->setText(QString::number(row));
}

// The draft deletes first and the grid follows only when that succeeded, so both keep the same
// lines in the same order. A row without a line is passed over silently; other refusals sound the
// alarm and leave everything in place.
void frmInvoice::DeleteLine() {
    const InvoiceDraft::LineAnswer deleted = draft_.Delete(CurrentRow(), taxSettings());
    if (deleted.refusal == InvoiceDraft::Refusal::NoSuchLine)
        return;
    if (!deleted.ok()) {
        refuse(cboDescription);
        return;
    }
    showTotals();
    // The grid loses the same row as the draft: the rows below move up one.
    fgInvoice->removeRow(deleted.row - 1);
    // removeRow left the table one row short. This adds an empty row at the bottom, and the loop
    // below gives it cells with the right alignment before NumberLines numbers it.
    fgInvoice->setRowCount(MaxLines);
    for (int column = 1; column <= 4; ++column)
        cell(MaxLines, column);
    NumberLines();
    setFrameCaption();
    ClearLine();
    cboDescription->setFocus();
}

// Works on the grid's current row, not on the pointer's position, which only decides where the
// menu opens. It opens only for a filled row while line entry is on view, so lines cannot be
// deleted this way once the items are complete.
void frmInvoice::fgInvoice_RightClick() {
    const int row = CurrentRow();
    if (row < 1 || TextMatrix(row, 2).isEmpty() || !fraData->isVisibleTo(this))
        return;
    mnuPopup->exec(QCursor::pos());
}

// The row is checked against LineCount before LineAt is asked for it, since the grid also has
// empty rows below the last posted line.
void frmInvoice::mnuDeleteItem_Click() {
    const int row = CurrentRow();
    if (row < 1 || row > LineCount)
        return;
    const QString description = draft_.LineAt(row).description;
    if (Services::MsgBox(
            QStringLiteral("Delete item ") + description + QStringLiteral(" from Invoice?"),
            QStringLiteral("Item Deletion"), Services::Buttons::YesNo) == Services::Answer::Yes)
        DeleteLine();
}

// ---- The record ----

void frmInvoice::showLine(int row) {
    // The texts come from the draft as they are, so the grid does no arithmetic or formatting of
    // its own. The row must hold a posted line.
    const InvoiceDraft::Line& line = draft_.LineAt(row);
    cell(row, 1)->setText(line.quantity);
    cell(row, 2)->setText(line.description);
    cell(row, 3)->setText(line.price);
    cell(row, 4)->setText(line.extension);
    // A line at the reduced VAT rate says so on each of its cells.
    const QString rate = line.reduced ? QStringLiteral("Taxed at the reduced VAT rate") : QString();
    // The tip is set for a line at the normal rate too: an empty text removes a tip that an
    // earlier line left on the same row.
    for (int column = 1; column <= 4; ++column)
        cell(row, column)->setToolTip(rate);
}

// Shows Total, Tax and GrandTotal as they stand at the call, so it has to come after the draft has
// posted or deleted the line.
void frmInvoice::showTotals() {
    txtTotal->setText(FormatCurrency(Total));
    txtTax->setText(FormatCurrency(Tax));
    txtGrandTotal->setText(FormatCurrency(GrandTotal));
}

void frmInvoice::setFrameCaption() {
    // The caption names the line about to be entered, not the last one posted: with two lines on
    // the invoice it ends in 3.
    fraData->setTitle(LineCaption + QString::number(LineCount + 1));
}

// A null target only sounds the alarm, for refusals that no single control can put right. Text
// boxes also get their text selected and a reason shown; a combo box or a button just takes the
// focus.
void frmInvoice::refuse(QWidget* focusTarget) {
    if (SoundAlarm)
        Services::Beep();
    if (!focusTarget)
        return;
    focusTarget->setFocus();
    // The text the user is to correct stays as typed, selected, and the reason stands beside it.
    if (auto* box = qobject_cast<QLineEdit*>(focusTarget)) {
        box->selectAll();
        showRefusalTip(box);
    }
}

// Used when a box refuses its text while the focus is leaving it. refocusing_ is set just around
// setFocus, so that amountGotFocus sees a return to the same entry and keeps the text; a normal
// entry would empty the box.
void frmInvoice::refocus(LorvexTextBox* box) {
    if (SoundAlarm)
        Services::Beep();
    refocusing_ = box;
    box->setFocus();
    refocusing_ = nullptr;
    box->selectAll();
    showRefusalTip(box);
}

// Describes the amount that the draft last found too wide for its column, or gives an empty text
// when there is none. Callers take it right after the refusal, before another call on the draft.
QString frmInvoice::overprintTip() const {
    const auto& past = draft_.LastOverprint();
    return past ? PrintLayout::OverprintText(*past) : QString();
}

// The reason is chosen in three steps: a text left in refusalTip_ by the caller wins, then what
// VerifyData finds wrong with the typed number, then the plain "too large" text. An empty box gets
// no tip.
void frmInvoice::showRefusalTip(QLineEdit* box) {
    using VerifyData::NumberBox;
    const std::pair<QLineEdit*, NumberBox> kinds[] = {
        {txtPrice, NumberBox::Price}, {txtQuantity, NumberBox::Quantity},
        {txtHours, NumberBox::Hours}, {txtTotalLabor, NumberBox::Amount},
        {txtShip, NumberBox::Amount}, {txtMisc, NumberBox::SignedAmount}};
    for (const auto& [numberBox, kind] : kinds) {
        if (numberBox != box || box->text().isEmpty())
            continue;
        QString reason = VerifyData::RefusalTip(kind, box->text());
        // Taking the text also empties refusalTip_, so an overprint reason shown once does not
        // turn up again at a later, unrelated refusal.
        if (!refusalTip_.isEmpty())
            reason = std::exchange(refusalTip_, QString());
        // A number the box reads, refused because an amount made from it would not fit.
        if (reason.isEmpty())
            reason = QStringLiteral("Too large an amount: %1").arg(box->text());
        VerifyData::ShowRefusalTip(box, reason);
    }
}

// Empties the draft and then the controls that show it; column 0 keeps its line numbers. Hours and
// the labor total become blank because the user types there, while the other amounts show a
// formatted zero.
void frmInvoice::ClearInvoice() {
    draft_.Clear();
    for (int row = 1; row <= MaxLines; ++row)
        for (int column = 1; column <= 4; ++column)
            cell(row, column)->setText(QString());
    setFrameCaption();
    txtInvoiceNo->setText(QStringLiteral("Inv #"));
    const QString zero = FormatCurrency(Money());
    txtTotal->setText(zero);
    txtTax->setText(zero);
    txtGrandTotal->setText(zero);
    txtLabor->setText(zero);
    txtTotalLabor->clear();
    txtShip->setText(zero);
    txtMisc->setText(zero);
    txtHours->clear();
    txtDiscount->setText(zero);
    // The button comes back when cmdPost_Click has posted a line, so the item step cannot be
    // completed from here while the invoice is empty.
    cmdComplete->hide();
}

// Resetting pickedItem_ matters as much as emptying the boxes: the next line may be typed by hand,
// and its rate must not be remembered for the item picked before.
void frmInvoice::ClearLine() {
    cboDescription->setCurrentIndex(-1);
    cboDescription->setEditText(QString());
    txtQuantity->clear();
    txtPrice->clear();
    ckReduced->setChecked(false);
    pickedItem_ = -1;
}

// True stands for the state before an invoice is started, with only Start enabled of the three.
// False is the opposite, an invoice in progress that can be redone or printed.
void frmInvoice::ResetButtons(bool viewButtons) {
    cmdInvoice->setEnabled(viewButtons);
    cmdDelete->setEnabled(!viewButtons);
    cmdPrint->setEnabled(!viewButtons);
}

// When no catalogue can be read, the list and its codes stay as they are. Otherwise the codes are
// replaced together with the descriptions, because a position in the list is also the position of
// its code in itemCodes_.
void frmInvoice::LoadItemList() {
    const auto catalogue = ItemCatalogue::ReadCatalogue();
    if (!catalogue)
        return;
    cboDescription->clear();
    cboDescription->addItems(catalogue->descriptions);
    // Filling an empty combo box makes Qt select its first entry; this takes that back, so no item
    // looks chosen before the user picks one.
    cboDescription->setCurrentIndex(-1);
    itemCodes_ = catalogue->codes;
    pickedItem_ = -1;
}

// customerBlock_ keeps its CR LF line ends. The box gets a copy with plain line feeds, made
// explicitly because QString::replace changes the string it is called on.
void frmInvoice::BuildCustomerBlock() {
    customerBlock_ = BuildCustomerBlockText(Forms::Shell()->Customer());
    txtCustomer->setPlainText(
        QString(customerBlock_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmInvoice::LoadInvoiceCounter() {
    counter_ = InvoiceCounter::Load(Services::Today());
}

// The result replaces the counter held in the window, so a further update starts from it. The
// updateCounter step of the print command is what runs this.
void frmInvoice::UpdateInvoiceCounter() {
    counter_ = InvoiceCounter::Update(counter_);
}

void frmInvoice::SaveInvoiceCounter() {
    InvoiceCounter::Save(counter_);
}

// ---- Window events ----

void frmInvoice::FormCreated() {
    NumberLines();
    // Every line cell exists from the start; cell() gives each its column's alignment.
    for (int row = 1; row <= MaxLines; ++row)
        for (int column = 1; column <= 4; ++column)
            cell(row, column);
    // Loaded when the window is created and not in FormActivated, which clears only the choice in
    // the list and leaves its entries alone.
    LoadItemList();
}

// Starts over with an empty invoice: whatever the window held before is dropped, the step frames
// are hidden and only Start is enabled. The customer block is rebuilt first, from what the
// customer window holds now.
void frmInvoice::FormActivated() {
    BuildCustomerBlock();
    ClearLine();
    ClearInvoice();
    draft_.Restart();
    fraData->hide();
    cmdDelete->setEnabled(false);
    fraLabor->hide();
    fraInvoiceOptions->hide();
    cmdPrint->setEnabled(false);
    ResetButtons(true);
    // Takes the resting colours of an amount box before any has been entered, so that both saved
    // colours are valid even if a box has to be left at once on its first entry.
    SavedBackColor = backColour(txtMisc);
    savedTextColour_ = textColour(txtMisc);
    const InvoiceSettings settings = CurrentInvoiceSettings();
    // The settings only give the ticks their starting state. The user can change them in the
    // add-on step, and cmdOptionsContinue_Click reads the boxes, not the settings, for the choice.
    ckShipping->setChecked(settings.shipping);
    ckMisc->setChecked(settings.misc);
    ckLabor->setChecked(settings.labor);
    ckDiscount->setChecked(settings.discount);
    for (QWidget* control : std::initializer_list<QWidget*>{lblRate, lblHours, txtRate, cmdCal})
        control->show();
    LoadInvoiceCounter();
    txtPO->setFocus();
}

// Watches the print button, the three amount boxes that need a focus reason and the grid's
// viewport. It only takes note of events and passes them on to the base class, so the controls
// still handle them.
bool frmInvoice::eventFilter(QObject* watched, QEvent* event) {
    // Controls being destroyed still send events; they drive nothing any more.
    if (tearingDown_)
        return false;
    if (watched == cmdPrint) {
        if (event->type() == QEvent::EnabledChange)
            mnuPreview->setEnabled(cmdPrint->isEnabled());
    } else if ((watched == txtTotalLabor || watched == txtShip || watched == txtMisc) &&
               (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        lastFocusReason_[amountIndex(watched)] = static_cast<QFocusEvent*>(event)->reason();
    } else if (watched == gridViewport_ && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // Guard returns a callable, hence the second pair of brackets: the handler runs at once,
        // inside the filter.
        Guard([this] { fgInvoice_RightClick(); })();
    }
    return LorvexForm::eventFilter(watched, event);
}

// Gives the slot in lastFocusReason_: 0 for the labor total, 1 for shipping, 2 for charges and
// credits. Whatever else is passed also ends in slot 2, so callers must pass one of these three
// boxes.
int frmInvoice::amountIndex(const QObject* box) const {
    return box == txtTotalLabor ? 0 : box == txtShip ? 1 : 2;
}

// The test that the amount handlers make first. If the user switches to another program halfway
// through an amount and comes back, both moves carry ActiveWindowFocusReason; taking them as real
// would check the half-typed text and empty the box on return.
bool frmInvoice::focusMoveCounts(QObject* box) const {
    if (tearingDown_ || isClosing())
        return false;
    // A window or a popup coming and going takes the focus away and gives it back: the user
    // has not left or entered the box.
    const int reason = lastFocusReason_[amountIndex(box)];
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// ---- The main buttons ----

void frmInvoice::cmdInvoice_Click() {
    // The draft decides whether lines may be entered now; when it says no, the window stays as it
    // is.
    if (!draft_.StartLines())
        return;
    const InvoiceTotals::TaxSettings tax = taxSettings();
    // The reduced rate is offered only when tax is charged and a reduced rate is set. With the
    // mode None, or with an empty rate text, the box stays hidden and cmdPost_Click posts its
    // lines as not reduced.
    ckReduced->setVisible(tax.mode != InvoiceTotals::TaxMode::None &&
                          !tax.reducedRateText.isEmpty());
    fraData->show();
    cmdDelete->setEnabled(true);
    ResetButtons(false);
    txtInvoiceNo->setText(QStringLiteral("Inv# ") + InvoiceNumber);
    cboDescription->setFocus();
}

// Takes the invoice back to the point before Start without leaving the window. The customer, the
// reference and the add-on ticks are kept.
void frmInvoice::cmdDelete_Click() {
    draft_.Restart();
    ResetButtons(true);
    cmdDelete->setEnabled(false);
    ClearInvoice();
    fraLabor->hide();
    fraInvoiceOptions->hide();
    fraData->hide();
    fraCompletion->hide();
    // Start can take the focus only because ResetButtons(true) has enabled it above; Qt gives no
    // focus to a disabled control.
    cmdInvoice->setFocus();
}

// On No the focus goes back only if it still sits on this button and the remembered control can
// take it. If it never moved here, there is nothing to put back.
void frmInvoice::cmdExit_Click() {
    if (mayDiscard()) {
        returnToMenu();
        return;
    }
    // Kept: typing goes on where it was, and Enter does not ask again.
    if (focusBeforeMenu_ && focusBeforeMenu_->isVisible() && focusBeforeMenu_->isEnabled() &&
        QApplication::focusWidget() == cmdExit)
        focusBeforeMenu_->setFocus(Qt::OtherFocusReason);
}

void frmInvoice::returnToMenu() {
    FormService::Close(this);
    FormService::Show(Forms::Splash());
}

// Work means a posted line or something typed in the item, quantity or price box. A reference
// typed in txtPO alone does not count, so leaving then asks nothing.
bool frmInvoice::holdsWork() const {
    return LineCount > 0 || !cboDescription->currentText().isEmpty() ||
           !txtQuantity->text().isEmpty() || !txtPrice->text().isEmpty();
}

// True means the caller may go on. That is the answer without any question when prompts are
// switched off or nothing would be lost; otherwise the question is asked with No as its default.
bool frmInvoice::mayDiscard() {
    if (!ShowPrompts || !holdsWork())
        return true;
    return Services::MsgBox(QStringLiteral("Discard this invoice?"), QString(),
                            Services::Buttons::YesNoDefaultNo) == Services::Answer::Yes;
}

// Only a close by the user asks. For other reasons the && part is not reached and the window
// closes without a question.
bool frmInvoice::FormMayClose(CloseReason reason) {
    return reason != CloseReason::User || mayDiscard();
}

bool frmInvoice::amountPending() const {
    return draft_.AmountPending(InvoiceDraft::AddOn::Shipping) ||
           draft_.AmountPending(InvoiceDraft::AddOn::Misc);
}

// True tells the caller to stop, with the focus already back in the box concerned. When both
// amounts are pending, shipping comes first and the other is found at the next attempt.
bool frmInvoice::refuseWhilePending() {
    if (!amountPending())
        return false;
    refuse(draft_.AmountPending(InvoiceDraft::AddOn::Shipping) ? txtShip : txtMisc);
    return true;
}

// All the checks come first, and each returns with the invoice unchanged. Only then are the steps
// put together, as callbacks; they do nothing until RunPrintCommand at the end calls them.
void frmInvoice::cmdPrint_Click() {
    // A click that reached the button while an amount box kept the focus (its text was
    // refused, or the mouse skipped it) would print an amount nobody confirmed.
    if (refuseWhilePending())
        return;
    // Checked again before the print dialog opens: no amount overprints its neighbours.
    if (const auto past = PrintLayout::AmountPastItsColumn(
            PrintData(), PrinterDeviceSurface::PrintingFontMeasure())) {
        if (SoundAlarm)
            Services::Beep();
        Services::MsgBox(QStringList{PrintLayout::OverprintText(*past) + u'.',
                                     QStringLiteral("Nothing was printed.")});
        return;
    }
    // Characters no font draws would come out as empty boxes: the user hears of it first and
    // may go back to the invoice as it is.
    if (!mayPrintAsBoxes())
        return;
    // With an e-invoice format, everything its rules need is checked before a number is used:
    // every missing item is named in one message and the invoice stays as it is.
    const QString einvoiceProblems =
        Forms::CheckEInvoice(draft_, PrintData(), InvoiceNumber).problems;
    // An empty text means that nothing is missing. The alarm depends on the user's setting, but
    // the message itself is shown either way.
    if (!einvoiceProblems.isEmpty()) {
        if (SoundAlarm)
            Services::Beep();
        Services::MsgBox(einvoiceProblems);
        return;
    }
    PrintCommandSteps steps;
    steps.invoiceNumber = InvoiceNumber;
    // Turns the PrintCancelled exception into a plain false, so the print command sees a cancelled
    // dialog as an answer. Other exceptions pass through.
    steps.selectPrinter = [] {
        try {
            MoneyPrint::SelectPrinter(InvoiceNumber);
            return true;
        } catch (const PrintCancelled&) {
            return false;
        }
    };
    // The invoice is recorded before it goes to the printer, from the one print data that the
    // paper, the copy and the record share (so all carry the same date, past midnight too).
    steps.recordFault = [] { return Forms::PrintRecordFault(); };
    // Fills printed_ and recorded_, on which the other steps rest: printing reads printed_, while
    // discarding, confirming and keeping the copy read recorded_. It therefore has to run before
    // any of them.
    steps.recordPrinted = [this] {
        printed_ = PrintData();
        QList<Money> extensions, prices;
        // Collects one exact extension and one exact price for each line, in line order and
        // counted from 1, so that the same position in both lists means the same line.
        for (int row = 1; row <= draft_.LineCount(); ++row) {
            extensions << draft_.LineAt(row).exactExtension;
            prices << draft_.LineAt(row).exactPrice;
        }
        // The facts of its e-invoice, from the same print data (checked once more: a setting
        // changed since leaves nothing printed).
        const Forms::EInvoiceCheck einvoice = Forms::CheckEInvoice(draft_, printed_, InvoiceNumber);
        // The exception leaves this step before RecordPrintedInvoice is reached, so no record is
        // made with incomplete facts.
        if (!einvoice.problems.isEmpty())
            throw LorvexFailure(einvoice.problems);
        recorded_ = Forms::RecordPrintedInvoice(printed_, InvoiceNumber, extensions, prices,
                                                einvoice.facts);
    };
    steps.discardPrinted = [this] { Forms::DiscardPrintedInvoice(recorded_); };
    steps.confirmPrinted = [this] { Forms::ConfirmPrintedInvoice(recorded_); };
    steps.setBusy = [this](bool busy) { SetBusyPointer(busy); };
    steps.printInvoice = [this] { MoneyPrint::PrintInvoice(printed_); };
    steps.jobTrouble = [] { return MoneyPrint::PrintedJobTrouble(); };
    steps.askPrintedOk = PrintCommand::AskPrintedCorrectly;
    steps.askRetry = PrintCommand::AskRetryPrinting;
    // The confirmed invoice's PDF copy and journal line, from the store; a copy that cannot be
    // written is reported (the invoice stays recorded) and the close-out goes on.
    steps.keepCopy = [this] { Forms::KeepConfirmedInvoice(recorded_); };
    steps.clearInvoice = [this] { ClearInvoice(); };
    steps.updateCounter = [this] { UpdateInvoiceCounter(); };
    steps.report = [](const QStringList& lines) { Services::MsgBox(lines); };
    steps.finish = [this] {
        ResetButtons(false);
        returnToMenu();
    };
    // The order of the steps, and which of them run after a refusal or a printer fault, is decided
    // in there and not by the order in which they were assigned above.
    RunPrintCommand(steps);
}

// Gathers the draft, both windows and today's date anew at each call, so a call before midnight
// and one after it differ in their date. The invoice number goes in as the box shows it, with the
// "Inv# " put there by cmdInvoice_Click; InvoiceNumber itself is without it.
InvoicePrintData frmInvoice::PrintData() const {
    return InvoicePrintDataOf(draft_, BusinessIdentity, Forms::Shell()->Customer(),
                              CurrentInvoiceSettings(), txtInvoiceNo->text(), txtPO->text(),
                              Services::Today());
}

// Prints at once from fresh print data. The checks, the record and the questions about the result
// belong to cmdPrint_Click.
void frmInvoice::PrintInvoice() {
    MoneyPrint::PrintInvoice(PrintData());
}

void frmInvoice::mnuPreview_Click() {
    // Repeats the condition that the menu entry follows, so the preview does nothing without a
    // printable invoice even if the action is triggered some other way.
    if (!cmdPrint->isEnabled())
        return;
    // An amount still being typed has not reached the totals: it would preview as nobody
    // confirmed it, so the box keeps the focus, as it does for "&Print".
    if (refuseWhilePending())
        return;
    if (!mayPrintAsBoxes())
        return;
    PreviewInvoice();
}

// The list serves both as the finding and as the lines of the message. With an empty list nothing
// is asked and the answer is yes.
bool frmInvoice::mayPrintAsBoxes() {
    const QStringList missing = MoneyPrint::UndrawableCharacters(PrintData());
    return missing.isEmpty() ||
           Services::MsgBox(missing, QString(), Services::Buttons::PrintAnywayBack) ==
               Services::Answer::Yes;
}

void frmInvoice::PreviewInvoice() {
    MoneyPrint::PreviewInvoice(PrintData(), this);
}

// ---- Lines ----

void frmInvoice::cmdPost_Click() {
    using Refusal = InvoiceDraft::Refusal;
    // A tick counts only while the box is on offer; one in a hidden box would otherwise change the
    // tax of a line without the user seeing it.
    const bool reduced = ckReduced->isVisibleTo(this) && ckReduced->isChecked();
    const InvoiceDraft::LineAnswer posted =
        draft_.Post(cboDescription->currentText(), txtQuantity->text(), txtPrice->text(),
                    taxSettings(), reduced);
    // Each refusal leads to the box that can cure it, and returning here leaves all the entry
    // boxes as typed. An amount that is too large goes to the quantity, one too wide for its
    // column to the price.
    switch (posted.refusal) {
    case Refusal::None:
        break;
    case Refusal::NoPrice:
    case Refusal::PriceNotANumber:
        return refuse(txtPrice);
    case Refusal::NoQuantity:
    case Refusal::QuantityNotANumber:
    case Refusal::TooLarge:
        return refuse(txtQuantity);
    case Refusal::PastItsColumn:
        // Set before refuse, because refuse shows the tip straight away and showRefusalTip would
        // otherwise look for a fault in the price text itself.
        refusalTip_ = overprintTip();
        return refuse(txtPrice);
    default: // no description, or no room for another line
        return refuse(cboDescription);
    }
    // The line of a picked item (its description as picked) keeps its rate for the next pick.
    if (ckReduced->isVisibleTo(this) && pickedItem_ >= 0 &&
        cboDescription->currentText() == cboDescription->itemText(pickedItem_))
        ItemRates::Remember(itemCodes_.value(pickedItem_), reduced);
    // The row comes from the draft's answer, so the grid shows the line where the draft has put
    // it.
    showLine(posted.row);
    showTotals();
    cmdComplete->show();
    setFrameCaption();
    // Has to come after the rate is remembered: that step compares the typed text with the picked
    // entry, and this call wipes both.
    ClearLine();
    cboDescription->setFocus();
}

void frmInvoice::cmdCancel_Click() {
    ClearLine();
    cboDescription->setFocus();
}

// ---- Add-ons ----

void frmInvoice::cmdComplete_Click() {
    // The draft may refuse to end the item step; line entry then stays open.
    if (!draft_.CompleteItems())
        return;
    fraCompletion->hide();
    cmdComplete->hide();
    fraInvoiceOptions->show();
    // The focus moves after the new frame is shown, since a hidden button could not take it, and
    // before the old one is hidden, since Qt would otherwise choose the next control by itself.
    cmdOptionsContinue->setFocus();
    fraData->hide();
}

void frmInvoice::cmdClearChecks_Click() {
    for (QCheckBox* check : {ckLabor, ckMisc, ckShipping, ckDiscount})
        check->setChecked(false);
}

// Serves both "Continue" and the labor step's "Redo". The draft's answer carries optional texts,
// and a box is changed only where the answer has a text for it.
void frmInvoice::cmdOptionsContinue_Click() {
    const InvoiceDraft::ContinueAnswer answer =
        draft_.Continue({ckLabor->isChecked(), ckShipping->isChecked(), ckMisc->isChecked(),
                         ckDiscount->isChecked()},
                        CurrentInvoiceSettings());
    // No single control is to blame for this refusal, so it only sounds the alarm and the frames
    // stay as they are.
    if (!answer.ok())
        return refuse(nullptr);
    if (answer.discountText)
        txtDiscount->setText(*answer.discountText);
    fraInvoiceOptions->hide();
    if (answer.showCompletion)
        fraCompletion->show();
    cmdPrint->setEnabled(true);
    // "Redo" without labor ends the labor step: its frame goes.
    fraLabor->setVisible(answer.showLabor);
    if (answer.rateText)
        txtRate->setText(*answer.rateText);
    // Comes last because the control the draft names may sit in a frame that has only just been
    // shown.
    moveFocus(answer.focus);
}

// The draft works out the labor total from the hours. It can withdraw an earlier total even while
// refusing the new hours, so the box is emptied before the refusal is looked at.
void frmInvoice::cmdCal_Click() {
    const InvoiceDraft::AmountAnswer labor = draft_.CalculateLabor(txtHours->text());
    if (labor.withdrawn)
        txtTotalLabor->clear();
    if (!labor.ok())
        return refuse(focusTarget(labor.focus));
    txtTotalLabor->setText(labor.text);
    moveFocus(labor.focus);
}

// The draft's text goes into the box before the refusal is dealt with, so what refocus selects is
// what the draft answered. Equal text is not set again. NotEntered means there was no entry to
// close, and nothing happens.
void frmInvoice::txtTotalLabor_LostFocus() {
    if (!focusMoveCounts(txtTotalLabor))
        return;
    const InvoiceDraft::AmountAnswer labor = draft_.LeaveLaborTotal(txtTotalLabor->text());
    if (labor.refusal == InvoiceDraft::Refusal::NotEntered)
        return;
    if (txtTotalLabor->text() != labor.text)
        txtTotalLabor->setText(labor.text);
    if (!labor.ok())
        return refocus(txtTotalLabor);
    moveFocus(labor.focus);
}

// Takes the labor total into the invoice. Nothing is shown as accepted until the draft agrees; on
// a refusal the frame stays open and the focus goes where the draft says.
void frmInvoice::Command1_Click() {
    const InvoiceDraft::AmountAnswer labor = draft_.AcceptLabor(taxSettings());
    if (labor.refusal == InvoiceDraft::Refusal::PastItsColumn)
        refusalTip_ = overprintTip();
    if (!labor.ok()) {
        // Back into the labor total box to correct its text, or on to "Redo" when there is none.
        if (labor.focus == InvoiceDraft::Focus::LaborTotal)
            return refocus(txtTotalLabor);
        return refuse(focusTarget(labor.focus));
    }
    // Only the tax and the grand total are refreshed after this: labor has its own box and is not
    // part of the sub-total shown for the lines.
    txtLabor->setText(labor.text);
    fraLabor->hide();
    txtTax->setText(FormatCurrency(Tax));
    txtGrandTotal->setText(FormatCurrency(GrandTotal));
    moveFocus(labor.focus);
}

// Asks the draft again with the same ticks; the check boxes keep their state while their frame is
// hidden.
void frmInvoice::cmdLaborRedo_Click() {
    cmdOptionsContinue_Click();
}

// The draft names places, not controls, and this is where the names become controls. Stay gives a
// null pointer, which moveFocus takes as "leave the focus alone" and refuse as "only sound the
// alarm".
QWidget* frmInvoice::focusTarget(InvoiceDraft::Focus focus) const {
    using Focus = InvoiceDraft::Focus;
    switch (focus) {
    case Focus::Hours:
        return txtHours;
    case Focus::LaborTotal:
        return txtTotalLabor;
    case Focus::Enter:
        return Command1;
    case Focus::Redo:
        return cmdLaborRedo;
    case Focus::Shipping:
        return txtShip;
    case Focus::Misc:
        return txtMisc;
    case Focus::Print:
        return cmdPrint;
    case Focus::StartInvoice:
        return cmdInvoice;
    case Focus::Stay:
        break;
    }
    return nullptr;
}

void frmInvoice::moveFocus(InvoiceDraft::Focus focus) {
    if (QWidget* target = focusTarget(focus))
        target->setFocus();
}

// Entering an amount box empties it and sets its amount to 0; a box whose add-on is not
// chosen is left at once (the draft says so), so the focus moves on. The handlers also run when
// the program moves the focus, and they move it themselves: each runs its leave handling only
// after its entry.

void frmInvoice::amountGotFocus(LorvexTextBox* box, InvoiceDraft::AddOn addOn) {
    if (!focusMoveCounts(box))
        return;
    if (refocusing_ == box) {
        draft_.ResumeAmount(addOn); // back after a refused text: the box keeps it
        return;
    }
    // The draft hears of the entry before the box is emptied. Its answer also tells whether this
    // add-on was chosen at all and whether the entry is a repeated one.
    const InvoiceDraft::EntryAnswer entry = draft_.EnterAmount(addOn);
    box->clear();
    // For an add-on that was not chosen, the box gets the draft's text and its resting colours
    // back and the focus goes on to the next place, so the user does not get to type here.
    if (entry.leaveAtOnce) {
        box->setText(entry.text);
        txtGrandTotal->setText(FormatCurrency(GrandTotal));
        setBoxColours(box, savedTextColour_, SavedBackColor);
        moveFocus(entry.focus);
        return;
    }
    // On a repeated entry the box may still be black on white from the first one. Saving those
    // colours would make them the resting colours and the box would stay white after it is left.
    if (!entry.again) {
        SavedBackColor = backColour(box);
        savedTextColour_ = textColour(box);
    }
    setBoxColours(box, Qt::black, Qt::white);
}

// The counterpart of amountGotFocus. A refused amount keeps the user in the box with its entry
// colours; an accepted one is shown as the draft wrote it, the colours go back and the focus moves
// on.
void frmInvoice::amountLostFocus(LorvexTextBox* box, InvoiceDraft::AddOn addOn) {
    if (!focusMoveCounts(box))
        return;
    const InvoiceDraft::AmountAnswer amount = draft_.LeaveAmount(addOn, box->text());
    if (amount.refusal == InvoiceDraft::Refusal::NotEntered)
        return;
    if (!amount.ok()) {
        if (box->text() != amount.text)
            box->setText(amount.text);
        // Left for showRefusalTip, which refocus calls: the typed number itself is readable, so
        // only this text can say that the amount is too wide.
        if (amount.refusal == InvoiceDraft::Refusal::PastItsColumn)
            refusalTip_ = overprintTip();
        return refocus(box);
    }
    box->setText(amount.text);
    // Of the three totals only the grand total is refreshed here; the boxes for the sub-total and
    // the tax are left as they stand.
    txtGrandTotal->setText(FormatCurrency(GrandTotal));
    setBoxColours(box, savedTextColour_, SavedBackColor);
    moveFocus(amount.focus);
}

// This handler and the three after it only pair a box with its add-on. The pair must match, since
// the focus reason is looked up by the box and the amount is kept by the add-on.
void frmInvoice::txtShip_GotFocus() {
    amountGotFocus(txtShip, InvoiceDraft::AddOn::Shipping);
}

void frmInvoice::txtShip_LostFocus() {
    amountLostFocus(txtShip, InvoiceDraft::AddOn::Shipping);
}

void frmInvoice::txtMisc_GotFocus() {
    amountGotFocus(txtMisc, InvoiceDraft::AddOn::Misc);
}

void frmInvoice::txtMisc_LostFocus() {
    amountLostFocus(txtMisc, InvoiceDraft::AddOn::Misc);
}
