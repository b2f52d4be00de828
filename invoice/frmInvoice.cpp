/*
 * Runs the invoice window, from item lines through labor, shipping, misc charges and discount to
 * the print command. The handlers share one record of running amounts: they pass amounts() to an
 * InvoiceTotals calculation and store its answer with setAmounts() when there is one, so refused
 * input leaves the record as it was. cmdInvoice_Click opens line entry, cmdComplete_Click the
 * add-on choice, and cmdOptionsContinue_Click starts a chain through labor, shipping and misc that
 * is driven largely by moving the focus. Printing, preview and the archive copy take their texts
 * from the window's boxes, so the boxes have to follow the record.
 */
#include "invoice/frmInvoice.h"

#include "app/Controls.h"
#include "app/Forms.h"
#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/Startup.h"
#include "app/frmSplash.h"
#include "invoice/CustomerBlock.h"
#include "invoice/InvoiceArchive.h"
#include "invoice/ItemCatalogue.h"
#include "invoice/KeyFilterBoxes.h"
#include "invoice/PrintCommand.h"
#include "invoice/frmShell.h"
#include "print/MoneyPrint.h"
#include "settings/frmSetup.h"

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
#include <QRadioButton>
#include <QTableWidget>

namespace {

// setFrameCaption appends the number directly, so the trailing spaces are the gap between caption
// and number.
const QString LineCaption = QStringLiteral("Create Invoice Line No  ");
// Headings and widths of the grid's columns: alignment character, then the heading text whose
// width the column takes.
const QString GridFormat = QStringLiteral("^ Item|^ Quan  |< Desctription                       "
                                          "                      |^Price             |^Extension"
                                          "    ");

const QColor CaptionColour{128, 128, 255};
const QColor AmountText{0, 0, 255};

// Exact extension of a posted line, kept with its cell so that a deletion takes off exactly
// what the post added, whatever the currency text rounds to.
constexpr int ExactAmountRole = Qt::UserRole + 1;

// Price and extension fall to the default, so both money columns align their cells right even
// though their entries in GridFormat start with the centring character.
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

// Taken from the application's palette rather than the window's, so the colours buildControls sets
// on the window do not reach it.
QColor buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// Changes a copy of the box's palette and sets it back; the two roles then belong to the box
// itself and win over what it inherits from the window's palette.
void setBoxColours(QWidget* box, const QColor& text, const QColor& back) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, back);
    box->setPalette(palette);
}

QColor backColour(const QWidget* box) {
    return box->palette().color(QPalette::Base);
}

// Leaves the text colour alone, unlike setBoxColours. Together with backColour it lets the amount
// boxes turn white during entry and go back afterwards.
void setBackColour(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// Positions and sizes are in twips (1440 to the inch), relative to the parent, which also owns the
// box. A box filled by the program is read-only for the user, while setText still works on it.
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

// The line, add-on and labor frames are all made here and lie on the same rectangle, so one at a
// time may be visible: a handler that shows one must hide the one before it.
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

// Read from the setup form at each call, so a changed tax setting takes effect with the next
// calculation and not on amounts already stored.
InvoiceTotals::TaxSettings taxSettings() {
    frmSetup* setup = Forms::Setup();
    InvoiceTotals::TaxSettings tax;
    // The first match wins: optNoTax checked gives None; otherwise optAll checked gives
    // MaterialAndLabor; with neither checked the mode is MaterialOnly.
    tax.mode = setup->optNoTax->isChecked() ? InvoiceTotals::TaxMode::None
               : setup->optAll->isChecked() ? InvoiceTotals::TaxMode::MaterialAndLabor
                                            : InvoiceTotals::TaxMode::MaterialOnly;
    tax.rateText = setup->cboRate->currentText();
    return tax;
}

} // namespace

// Makes the controls and nothing else. The grid's cells and the item list are filled by
// FormCreated, and the state for a new invoice is set by FormActivated.
frmInvoice::frmInvoice() {
    setObjectName(QStringLiteral("frmInvoice"));
    setWindowTitle(QStringLiteral("Invoice Creation"));
    buildControls();
}

frmInvoice::~frmInvoice() {
    // The controls go first, while the window's members still exist; their focus events must
    // not drive the invoice any more.
    tearingDown_ = true;
    // The menu bar and the popup menu are not below the central widget; they go later, with the
    // window's other children.
    delete centralWidget();
}

// Creation order matters in places: the colour loops, the tab order and the menu's link to the
// print button use controls made earlier. Signals are connected near the end, so the texts set
// while building run no handlers.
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
    // A plain child widget does not fill its own background unless told to; with this the client
    // area paints the black Window colour.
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
    // Stands until ClearInvoice writes its own placeholder or cmdInvoice_Click the real number.
    txtInvoiceNo->setText(QStringLiteral("Inv No"));
    setBoxColours(txtInvoiceNo, CaptionColour, Qt::black);

    // The grid: row 0 (the header) holds the headings, column 0 the item numbers; neither can
    // be selected.
    fgInvoice = new QTableWidget(MaxLines, 0, client);
    fgInvoice->setObjectName(QStringLiteral("fgInvoice"));
    fgInvoice->setToolTip(QStringLiteral("Invoice Items Show here"));
    // Column 0 of the grid carries the line numbers, so Qt's own row header would show them twice.
    fgInvoice->verticalHeader()->hide();
    fgInvoice->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgInvoice->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy Qt delivers right-button events to the widget as ordinary mouse events
    // instead of turning them into a context menu request, and eventFilter relies on receiving the
    // release.
    fgInvoice->setContextMenuPolicy(Qt::PreventContextMenu);
    fgInvoice->setWordWrap(false);
    PlaceTwips(fgInvoice, 180, 2520, 7065, 1695);
    SetGridFormat(fgInvoice, GridFormat);
    // Mouse events of an item view arrive at its viewport, not at the table, so the filter has to
    // be installed there.
    gridViewport_ = fgInvoice->viewport();
    gridViewport_->installEventFilter(this);

    // Line entry
    fraData = makeStepFrame(client, "fraData", QStringLiteral("Invoice Line No"),
                            QStringLiteral("Enter Invoice Line Info here"));
    lblDescription =
        makeNamedLabel(fraData, "lblDescription", QStringLiteral("Item"), 120, 300, 375);
    // The entryPicked connection further down uses this local pointer, as that signal belongs to
    // LorvexComboBox.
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
    // The filters judge typed characters only as they arrive; cmdPost_Click still parses both
    // texts before anything is posted.
    VerifyData::FilterDigitBox(txtQuantity);
    VerifyData::FilterDecimalBox(txtPrice);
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
    // Read-only: cmdOptionsContinue_Click fills it with the hourly rate from the setup, and
    // cmdCal_Click reads it back as text.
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
    // Stays editable, because the total may come from cmdCal_Click or be typed in directly.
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
    fraCompletion->hide();
    lblLabor = makeNamedLabel(fraCompletion, "lblLabor", QStringLiteral("Labor"), 120, 345, 1700);
    // Labor and discount are read-only here because they are settled elsewhere: labor by
    // Command1_Click, discount by cmdOptionsContinue_Click. Shipping and misc are typed into their
    // boxes.
    txtLabor = makeBox(fraCompletion, "txtLabor", QString(), 1980, 300, 1212, 315, true);
    lblShipping = makeNamedLabel(fraCompletion, "lblShipping", QStringLiteral("Shipping/Handling"),
                                 120, 765, 1700);
    txtShip = makeBox(fraCompletion, "txtShip", QString(), 1980, 690, 1212, 330);
    lblMisc = makeNamedLabel(fraCompletion, "lblMisc", QStringLiteral("Charges/Credits"), 120, 1185,
                             1700);
    txtMisc = makeBox(fraCompletion, "txtMisc", QString(), 1980, 1095, 1212, 330);
    lblDiscount =
        makeNamedLabel(fraCompletion, "lblDiscount", QStringLiteral("Discount"), 120, 1590, 1700);
    txtDiscount = makeBox(fraCompletion, "txtDiscount", QString(), 1980, 1470, 1212, 315, true);
    // The button colour is the resting look of these boxes. Shipping and misc turn white while an
    // amount is being entered, and amountLostFocus puts the saved colour back.
    for (QWidget* box : std::initializer_list<QWidget*>{txtLabor, txtShip, txtMisc, txtDiscount,
                                                        txtPrice, txtQuantity, cboDescription})
        setBoxColours(box, Qt::black, buttonFace());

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
    // Lets eventFilter copy each change of the button's enabled state to the preview action, so
    // code that enables or disables printing need not know about the menu.
    cmdPrint->installEventFilter(this);
    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuDeleteItem = mnuPopup->addAction(QStringLiteral("Delete Item"));

    // Keyboard order: the reference, the step panel, the main buttons, then the amount boxes,
    // so that leaving a step's last button never falls into an amount box.
    const QList<QWidget*> order{txtPO,          cmdInvoice,
                                cboDescription, txtQuantity,
                                txtPrice,       cmdPost,
                                cmdCancel,      cmdComplete,
                                ckLabor,        ckShipping,
                                ckMisc,         ckDiscount,
                                cmdClearChecks, cmdOptionsContinue,
                                txtRate,        txtHours,
                                cmdCal,         txtTotalLabor,
                                cmdLaborRedo,   Command1,
                                cmdPrint,       cmdDelete,
                                cmdExit,        txtLabor,
                                txtShip,        txtMisc,
                                txtDiscount,    fgInvoice,
                                txtCustomer,    txtInvoiceNo,
                                txtTotal,       txtTax,
                                txtGrandTotal};
    // setTabOrder(a, b) puts b directly after a, so the pairs must be linked from first to last;
    // linking them in another order could undo earlier links.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // A filter sees a focus event before the box handles it, so the reason is already stored when
    // the handlers of focusGained and focusLost ask focusMoveCounts.
    for (LorvexTextBox* box : {txtTotalLabor, txtShip, txtMisc})
        box->installEventFilter(this);

    connect(cmdInvoice, &QPushButton::clicked, this, Guard([this] { cmdInvoice_Click(); }));
    connect(cmdDelete, &QPushButton::clicked, this, Guard([this] { cmdDelete_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, Guard([this] { cmdExit_Click(); }));
    connect(cmdPost, &QPushButton::clicked, this, Guard([this] { cmdPost_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, Guard([this] { cmdCancel_Click(); }));
    connect(description, &LorvexComboBox::entryPicked, this, Guard([this] {
                txtQuantity->setFocus(); // an item picked from the list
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
    // Entry only marks the box and keeps its text, unlike shipping and misc, which are emptied on
    // entry. A calculated total therefore survives a visit to the box.
    connect(txtTotalLabor, &LorvexTextBox::focusGained, this, [this] {
        if (focusMoveCounts(txtTotalLabor))
            laborEntered_ = true;
    });
    connect(txtTotalLabor, &LorvexTextBox::focusLost, this,
            Guard([this] { txtTotalLabor_LostFocus(); }));
    connect(txtShip, &LorvexTextBox::focusGained, this, Guard([this] { txtShip_GotFocus(); }));
    connect(txtShip, &LorvexTextBox::focusLost, this, Guard([this] { txtShip_LostFocus(); }));
    connect(txtMisc, &LorvexTextBox::focusGained, this, Guard([this] { txtMisc_GotFocus(); }));
    connect(txtMisc, &LorvexTextBox::focusLost, this, Guard([this] { txtMisc_LostFocus(); }));
    connect(mnuPreview, &QAction::triggered, this, Guard([this] { mnuPreview_Click(); }));
    connect(mnuUpgrade, &QAction::triggered, this, Guard([] {
                LorvexRoutines::OpenWebPage(MakerSiteAddress() + QStringLiteral("/quick_buy.htm"));
            }));

    // The 7545 by 6915 twips are the client area, so the menu bar's height is added on top. The
    // lowest controls end at 6210 + 405 = 6615 twips, which leaves 300 below them.
    resize(TwipsToPixels(7545), TwipsToPixels(6915) + menuBar()->sizeHint().height());
}

// ---- The grid ----

QTableWidgetItem* frmInvoice::cell(int row, int column) {
    QTableWidgetItem* item = fgInvoice->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(cellAlignment(column));
        if (column == 0) {
            // The item numbers are fixed: never current, never selected.
            item->setFlags(Qt::NoItemFlags);
            item->setBackground(buttonFace());
            item->setForeground(QApplication::palette().color(QPalette::ButtonText));
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        // The table takes ownership of the item, so the returned pointer must not be deleted, and
        // it dies when its row is removed.
        fgInvoice->setItem(row - 1, column, item);
    }
    return item;
}

// Reads without creating: a missing heading or cell gives an empty string, which keeps the method
// const where cell() would add an item.
QString frmInvoice::TextMatrix(int row, int column) const {
    if (row == 0) {
        const QTableWidgetItem* heading = fgInvoice->horizontalHeaderItem(column);
        return heading ? heading->text() : QString();
    }
    const QTableWidgetItem* item = fgInvoice->item(row - 1, column);
    return item ? item->text() : QString();
}

// Qt answers -1 when no cell is current, which becomes 0 here; callers therefore test for row < 1
// before using the result.
int frmInvoice::CurrentRow() const {
    return fgInvoice->currentRow() + 1;
}

// Goes to the description column because the number cells in column 0 have no item flags and
// cannot be selected.
void frmInvoice::SetCurrentRow(int row) {
    fgInvoice->setCurrentCell(row - 1, 2);
}

void frmInvoice::NumberLines() {
    for (int row = 1; row <= MaxLines; ++row)
        cell(row, 0)->setText(QString::number(row));
}

// Takes the current line out of the amounts first and out of the grid second, so a refused
// calculation leaves both unchanged. Rows past LineCount are empty and are ignored.
void frmInvoice::DeleteLine() {
    const int row = CurrentRow();
    if (row < 1 || row > LineCount)
        return;
    QTableWidgetItem* extensionCell = cell(row, 4);
    // The exact amount stored by cmdPost_Click is preferred; the displayed currency text is parsed
    // only if the cell carries none.
    const QVariant exact = extensionCell->data(ExactAmountRole);
    const Money extension = exact.isValid() ? Money::fromUnits(exact.toLongLong())
                                            : ReadLocaleMoney(extensionCell->text()).value;
    const auto next = InvoiceTotals::RemoveLine(amounts(), extension, taxSettings());
    if (!next) {
        refuse(cboDescription);
        return;
    }
    setAmounts(*next);
    showTotals();
    // Removing the row shortens the table by one, so the row count is set back to MaxLines and the
    // new last row gets its cells. Posted lines stay in rows 1 to LineCount without a gap.
    fgInvoice->removeRow(row - 1);
    fgInvoice->setRowCount(MaxLines);
    for (int column = 1; column <= 4; ++column)
        cell(MaxLines, column);
    NumberLines();
    // Must come before setFrameCaption, which derives the next line's number from this count.
    --LineCount;
    setFrameCaption();
    ClearLine();
    cboDescription->setFocus();
}

// Offers deletion only for a row that has a description, which a posted line always has because
// cmdPost_Click refuses an empty one, and only while line entry is open. Once the items are
// completed, fraData is hidden and the menu no longer appears.
void frmInvoice::fgInvoice_RightClick() {
    const int row = CurrentRow();
    if (row < 1 || TextMatrix(row, 2).isEmpty() || !fraData->isVisibleTo(this))
        return;
    // exec() returns after the menu has closed; a chosen entry reaches mnuDeleteItem_Click through
    // the action's triggered signal.
    mnuPopup->exec(QCursor::pos());
}

// Checks the row again because the action is a separate entry point, then asks before DeleteLine.
// Any answer but Yes changes nothing.
void frmInvoice::mnuDeleteItem_Click() {
    const int row = CurrentRow();
    if (row < 1 || row > LineCount)
        return;
    const QString description = TextMatrix(row, 2);
    if (Services::MsgBox(
            QStringLiteral("Delete item ") + description + QStringLiteral(" from Invoice?"),
            QStringLiteral("Item Deletion"), Services::Buttons::YesNo) == Services::Answer::Yes)
        DeleteLine();
}

// ---- The record ----

InvoiceTotals::Amounts frmInvoice::amounts() const {
    // The values are matched to the struct's fields by position. They are all money amounts, so
    // two of them swapped here would still compile.
    return InvoiceTotals::Amounts{Total, Tax, GrandTotal, Labor, Ship, Misc, Discount};
}

// Stores the whole set at once but touches no box. Callers refresh what their step can change, for
// example showTotals after posting a line and just the grand total after shipping.
void frmInvoice::setAmounts(const InvoiceTotals::Amounts& amounts) {
    Total = amounts.Total;
    Tax = amounts.Tax;
    GrandTotal = amounts.GrandTotal;
    Labor = amounts.Labor;
    Ship = amounts.Ship;
    Misc = amounts.Misc;
    Discount = amounts.Discount;
}

// PrintData takes its totals from these boxes, so a change of the record that is not shown would
// not be printed either.
void frmInvoice::showTotals() {
    txtTotal->setText(FormatCurrency(Total));
    txtTax->setText(FormatCurrency(Tax));
    txtGrandTotal->setText(FormatCurrency(GrandTotal));
}

// Names the line about to be entered, not the last one posted: an empty invoice shows 1, and after
// two posted lines it shows 3.
void frmInvoice::setFrameCaption() {
    fraData->setTitle(LineCaption + QString::number(LineCount + 1));
}

// Common answer to input that cannot be used: a beep if the alarm is on, then the focus on the
// control to correct. A null target leaves the focus where it is.
void frmInvoice::refuse(QWidget* focusTarget) {
    if (SoundAlarm)
        Services::Beep();
    if (focusTarget)
        focusTarget->setFocus();
}

// Sends the focus back to a box whose text was refused. refocusing_ is set just for the duration
// of setFocus, so that amountGotFocus can tell this return from a fresh entry and keep the text
// for correction.
void frmInvoice::refocus(LorvexTextBox* box) {
    if (SoundAlarm)
        Services::Beep();
    refocusing_ = box;
    box->setFocus();
    refocusing_ = nullptr;
}

// Empties the lines, the amounts and their boxes, for a new start as well as after a confirmed
// print. The customer block and the reference in txtPO are not touched.
void frmInvoice::ClearInvoice() {
    for (int row = 1; row <= MaxLines; ++row)
        for (int column = 1; column <= 4; ++column) {
            QTableWidgetItem* item = cell(row, column);
            item->setText(QString());
            // The stored extension goes with the text; otherwise an emptied cell would still carry
            // the amount of an earlier line.
            item->setData(ExactAmountRole, QVariant());
        }
    LineCount = 0;
    setFrameCaption();
    txtInvoiceNo->setText(QStringLiteral("Inv #"));
    setAmounts(InvoiceTotals::Amounts{});
    const QString zero = FormatCurrency(Money());
    txtTotal->setText(zero);
    txtTax->setText(zero);
    txtGrandTotal->setText(zero);
    txtLabor->setText(zero);
    // Left empty rather than set to zero, because Command1_Click treats an empty total as not yet
    // entered.
    txtTotalLabor->clear();
    txtShip->setText(zero);
    txtMisc->setText(zero);
    txtHours->clear();
    txtDiscount->setText(zero);
    // There are no items to complete now; cmdPost_Click shows the button again with the first
    // posted line.
    cmdComplete->hide();
}

// Clears both the selection and the edit text, since a description can be picked from the list or
// typed without matching any entry.
void frmInvoice::ClearLine() {
    cboDescription->setCurrentIndex(-1);
    cboDescription->setEditText(QString());
    txtQuantity->clear();
    txtPrice->clear();
}

// True is the state before an invoice is started: Start enabled, ReDo and Print disabled. False is
// the reverse. The preview action follows cmdPrint through eventFilter.
void frmInvoice::ResetButtons(bool viewButtons) {
    cmdInvoice->setEnabled(viewButtons);
    cmdDelete->setEnabled(!viewButtons);
    cmdPrint->setEnabled(!viewButtons);
}

// Without a catalogue the list stays as it is, and descriptions can still be typed.
void frmInvoice::LoadItemList() {
    const auto descriptions = ItemCatalogue::ReadItemCatalogue();
    if (!descriptions)
        return;
    cboDescription->clear();
    cboDescription->addItems(*descriptions);
    // Adding items to an empty combo box makes Qt select the first one, so the selection is taken
    // off again.
    cboDescription->setCurrentIndex(-1);
}

void frmInvoice::BuildCustomerBlock() {
    // The member keeps the text with its CR LF line ends; the box gets a converted copy, because
    // replace() changes the string it is called on.
    customerBlock_ = BuildCustomerBlockText(Forms::Shell()->Customer());
    txtCustomer->setPlainText(
        QString(customerBlock_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmInvoice::LoadInvoiceCounter() {
    counter_ = InvoiceCounter::Load(Services::Today());
}

// Serves as the updateCounter step after a confirmed print. If the update throws, counter_ keeps
// its old value; CloseOut reports a LorvexFailure and carries on, while any other exception ends
// the close-out.
void frmInvoice::UpdateInvoiceCounter() {
    counter_ = InvoiceCounter::Update(counter_);
}

void frmInvoice::SaveInvoiceCounter() {
    InvoiceCounter::Save(counter_);
}

// ---- Window events ----

void frmInvoice::FormCreated() {
    // Prepares what stays the same from one invoice to the next: line numbers, cells and the item
    // list. FormActivated resets the rest.
    NumberLines();
    // Every line cell exists from the start; cell() gives each its column's alignment.
    for (int row = 1; row <= MaxLines; ++row)
        for (int column = 1; column <= 4; ++column)
            cell(row, column);
    LoadItemList();
}

// Brings the window to the state before "Start Invoice": customer shown, lines and amounts
// cleared, step frames hidden, and the focus on the reference.
void frmInvoice::FormActivated() {
    BuildCustomerBlock();
    ClearLine();
    ClearInvoice();
    fraData->hide();
    cmdDelete->setEnabled(false);
    fraLabor->hide();
    fraInvoiceOptions->hide();
    cmdPrint->setEnabled(false);
    ResetButtons(true);
    // Gives the saved colour a first value, so amountLostFocus has one to restore even when an
    // unticked box is left before its colour was ever saved.
    SavedBackColor = backColour(txtMisc);
    frmSetup* setup = Forms::Setup();
    // The setup supplies the starting ticks at each activation. Changing them in this window
    // affects the current invoice and is not written back to the setup.
    ckShipping->setChecked(setup->ckShipping->isChecked());
    ckMisc->setChecked(setup->ckMisc->isChecked());
    ckLabor->setChecked(setup->ckLabor->isChecked());
    ckDiscount->setChecked(setup->ckDiscount->isChecked());
    for (QWidget* control : std::initializer_list<QWidget*>{lblRate, lblHours, txtRate, cmdCal})
        control->show();
    LoadInvoiceCounter();
    txtPO->setFocus();
}

bool frmInvoice::eventFilter(QObject* watched, QEvent* event) {
    // Controls being destroyed still send events; they drive nothing any more.
    if (tearingDown_)
        return false;
    if (watched == cmdPrint) {
        // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
        // value.
        if (event->type() == QEvent::EnabledChange)
            mnuPreview->setEnabled(cmdPrint->isEnabled());
    } else if ((watched == txtTotalLabor || watched == txtShip || watched == txtMisc) &&
               (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Recorded for gaining and losing focus alike, in a separate slot for each box, because
        // one box's FocusOut and another's FocusIn follow each other in a single move.
        lastFocusReason_[amountIndex(watched)] = static_cast<QFocusEvent*>(event)->reason();
    } else if (watched == gridViewport_ && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        Guard([this] { fgInvoice_RightClick(); })();
    }
    // The branches above only observe: the event still goes on to the base class, whose answer
    // decides whether it is consumed.
    return LorvexForm::eventFilter(watched, event);
}

// Anything that is neither txtTotalLabor nor txtShip gets slot 2, so this must be called only for
// the three amount boxes; lastFocusReason_ needs three slots.
int frmInvoice::amountIndex(const QObject* box) const {
    return box == txtTotalLabor ? 0 : box == txtShip ? 1 : 2;
}

bool frmInvoice::focusMoveCounts(QObject* box) const {
    if (tearingDown_ || isClosing())
        return false;
    // A window or a popup coming and going takes the focus away and gives it back: the user
    // has not left or entered the box.
    const int reason = lastFocusReason_[amountIndex(box)];
    // If the user switches to another program while typing 12.50 for shipping, both the loss and
    // the return carry ActiveWindowFocusReason. Counting the return as an entry would empty the
    // box and set the amount to zero.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// ---- The main buttons ----

void frmInvoice::cmdInvoice_Click() {
    fraData->show();
    cmdDelete->setEnabled(true);
    ResetButtons(false);
    // The number is displayed but not used up; the counter moves on in the close-out, so ReDo and
    // a new start show the same number.
    txtInvoiceNo->setText(QStringLiteral("Inv# ") + InvoiceNumber);
    cboDescription->setFocus();
}

// Abandons the lines and add-ons and returns to the state before the start, keeping customer and
// reference. Start has to be enabled before the last line, since a disabled button cannot take the
// focus.
void frmInvoice::cmdDelete_Click() {
    ResetButtons(true);
    cmdDelete->setEnabled(false);
    ClearInvoice();
    fraLabor->hide();
    fraInvoiceOptions->hide();
    fraData->hide();
    fraCompletion->hide();
    cmdInvoice->setFocus();
}

// Also the last part of the print command's finish step, so leaving by the menu button and ending
// a print take the same way out.
void frmInvoice::cmdExit_Click() {
    FormService::Close(this);
    FormService::Show(Forms::Splash());
}

// Answers true when the caller must stop because a shipping or misc amount is still being entered.
// Print and preview both ask it first.
bool frmInvoice::refuseWhilePending() {
    if (!amountPending())
        return false;
    refuse(shipEntered_ ? txtShip : txtMisc);
    return true;
}

void frmInvoice::cmdPrint_Click() {
    // A click that reached the button while an amount box kept the focus (its text was
    // refused, or the mouse skipped it) would print an amount nobody confirmed.
    if (refuseWhilePending())
        return;
    // The optional hooks recordFault, recordPrinted, discardPrinted, confirmPrinted and jobTrouble
    // stay empty here; RunPrintCommand tests each of them before calling it.
    PrintCommandSteps steps;
    steps.invoiceNumber = InvoiceNumber;
    steps.selectPrinter = [] { MoneyPrint::SelectPrinter(InvoiceNumber); };
    steps.setBusy = [this](bool busy) { SetBusyPointer(busy); };
    steps.printInvoice = [this] { PrintInvoice(); };
    steps.askPrintedOk = [] {
        return Services::MsgBox(QStringLiteral("Was the Invoice Printed Correctly"),
                                QStringLiteral("Printing Confirmation"),
                                Services::Buttons::YesNo) == Services::Answer::Yes;
    };
    steps.askRetry = [] {
        return Services::MsgBox(QStringLiteral("Would you like to Retry Printing this Invoice"),
                                QStringLiteral("Print Retry"),
                                Services::Buttons::YesNo) == Services::Answer::Yes;
    };
    // The confirmed invoice is kept before the window forgets it; a copy that cannot be written
    // is reported and the close-out goes on.
    steps.keepCopy = [this] { InvoiceArchive::KeepPrintedInvoice(PrintData(), InvoiceNumber); };
    // CloseOut calls this after keepCopy, and that order is needed: PrintData reads the very boxes
    // and lines that ClearInvoice empties.
    steps.clearInvoice = [this] { ClearInvoice(); };
    steps.updateCounter = [this] { UpdateInvoiceCounter(); };
    steps.report = [](const QStringList& lines) { Services::MsgBox(lines); };
    // Runs once a job has gone out and the questions are answered, also when the answer was No or
    // the close-out broke off. After a failed print the command returns earlier and the window
    // stays open.
    steps.finish = [this] {
        ResetButtons(false);
        cmdExit_Click();
    };
    RunPrintCommand(steps);
}

// Collects what is printed, previewed and archived from the texts on screen, so paper and window
// show the same strings. The customer and the options are read afresh from their forms at each
// call.
InvoicePrintData frmInvoice::PrintData() const {
    InvoicePrintData data;
    data.business = BusinessIdentity;
    const frmSetup* setup = Forms::Setup();
    data.remittance = setup->optReturn->isChecked();
    data.colour = setup->ckColor->isChecked();
    data.discountDays = setup->cboDays->currentText();
    const CustomerFields customer = Forms::Shell()->Customer();
    data.customerName = customer.name;
    data.customerStreet = customer.street;
    // The field names differ between the two structs: po fills the second address line and, below,
    // tel fills the account.
    data.customerSecondLine = customer.po;
    data.customerCity = customer.city;
    data.customerState = customer.st;
    data.customerZip = customer.zip;
    data.customerAccount = customer.tel;
    // The box's whole text is taken, including the "Inv# " that cmdInvoice_Click puts before the
    // number.
    data.invoiceNumber = txtInvoiceNo->text();
    data.reference = txtPO->text();
    data.date = Services::Today();
    // Stops at LineCount, so the empty rows of the grid are not printed. The line number in column
    // 0 is not passed on.
    for (int row = 1; row <= LineCount; ++row)
        data.rows.append(InvoicePrintRow{TextMatrix(row, 1), TextMatrix(row, 2), TextMatrix(row, 3),
                                         TextMatrix(row, 4)});
    data.subTotal = txtTotal->text();
    data.labor = txtLabor->text();
    data.shipping = txtShip->text();
    data.misc = txtMisc->text();
    data.tax = txtTax->text();
    data.grandTotal = txtGrandTotal->text();
    data.discount = txtDiscount->text();
    return data;
}

// Nothing is caught here: an exception has to reach Print() in the print command, which reports it
// and returns to the invoice.
void frmInvoice::PrintInvoice() {
    MoneyPrint::PrintInvoice(PrintData());
}

void frmInvoice::mnuPreview_Click() {
    // The menu action follows the print button's state; this check applies the same rule at the
    // moment of the click.
    if (!cmdPrint->isEnabled())
        return;
    // An amount still being typed has not reached the totals: it would preview as nobody
    // confirmed it, so the box keeps the focus, as it does for "&Print".
    if (refuseWhilePending())
        return;
    PreviewInvoice();
}

void frmInvoice::PreviewInvoice() {
    MoneyPrint::PreviewInvoice(PrintData(), this);
}

// ---- Lines ----

void frmInvoice::cmdPost_Click() {
    // Checks the input and calculates the new amounts before the first cell is written, so a
    // refused line leaves grid, record and entry boxes as they were. Each refusal puts the focus
    // on the box to correct.
    if (cboDescription->currentText().isEmpty())
        return refuse(cboDescription);
    if (txtPrice->text().isEmpty())
        return refuse(txtPrice);
    if (txtQuantity->text().isEmpty())
        return refuse(txtQuantity);
    if (LineCount >= MaxLines)
        return refuse(cboDescription);
    const MoneyReading price = ReadTypedMoney(txtPrice->text());
    if (!price.ok())
        return refuse(txtPrice);
    // An unusable quantity, an extension without a result and a refused total each yield nullopt,
    // which passes down the chain to the single test below; the user is sent to the quantity in
    // all three cases.
    const auto quantity = InvoiceTotals::QuantityOf(txtQuantity->text());
    const auto extension =
        quantity ? InvoiceTotals::Extension(price.value, *quantity) : std::nullopt;
    const auto next =
        extension ? InvoiceTotals::PostLine(amounts(), *extension, taxSettings()) : std::nullopt;
    if (!next)
        return refuse(txtQuantity);

    const int row = LineCount + 1;
    cell(row, 1)->setText(txtQuantity->text());
    cell(row, 2)->setText(cboDescription->currentText());
    cell(row, 3)->setText(FormatCurrency(price.value));
    cell(row, 4)->setText(FormatCurrency(*extension));
    // Stores the raw units beside the formatted text, for DeleteLine to take off later.
    cell(row, 4)->setData(ExactAmountRole, QVariant::fromValue<qlonglong>(extension->units()));
    setAmounts(*next);
    showTotals();
    cmdComplete->show();
    ++LineCount;
    setFrameCaption();
    ClearLine();
    cboDescription->setFocus();
}

void frmInvoice::cmdCancel_Click() {
    ClearLine();
    cboDescription->setFocus();
}

// ---- Add-ons ----

void frmInvoice::cmdComplete_Click() {
    fraCompletion->hide();
    cmdComplete->hide();
    fraInvoiceOptions->show();
    // Moved before fraData is hidden: hiding a frame that holds the focus makes Qt choose the next
    // control by itself.
    cmdOptionsContinue->setFocus();
    fraData->hide();
}

void frmInvoice::cmdClearChecks_Click() {
    for (QCheckBox* check : {ckLabor, ckMisc, ckShipping, ckDiscount})
        check->setChecked(false);
}

// Applies the discount, then opens labor entry or moves on to shipping. cmdLaborRedo_Click runs it
// too, so it must also work when the labor frame is already open.
void frmInvoice::cmdOptionsContinue_Click() {
    if (ckDiscount->isChecked()) {
        const auto next =
            InvoiceTotals::WithDiscount(amounts(), Forms::Setup()->cboDiscount->currentText());
        // Nothing has been hidden or stored yet, so the user stays at the add-on choice and can
        // untick the discount.
        if (!next)
            return refuse(nullptr);
        setAmounts(*next);
        txtDiscount->setText(FormatCurrency(Discount));
    }
    fraInvoiceOptions->hide();
    if (ckLabor->isChecked() || ckMisc->isChecked() || ckShipping->isChecked() ||
        ckDiscount->isChecked())
        fraCompletion->show();
    // Must precede GoToShipping: with no further add-on ticked the chain ends in GoToMisc, which
    // gives the focus to cmdPrint only if it is enabled.
    cmdPrint->setEnabled(true);
    if (!ckLabor->isChecked()) {
        GoToShipping();
        return;
    }
    fraLabor->show();
    frmSetup* setup = Forms::Setup();
    if (setup->optCal->isChecked()) {
        const MoneyReading rate = setup->HourlyRate();
        // A rate that cannot be read leaves the box empty instead of showing a made-up amount.
        txtRate->setText(rate.ok() ? FormatCurrency(rate.value) : QString());
        txtHours->setFocus();
    } else {
        txtTotalLabor->setFocus();
    }
}

void frmInvoice::cmdCal_Click() {
    if (txtHours->text().isEmpty())
        return refuse(txtHours);
    const auto labor = InvoiceTotals::LaborOf(txtRate->text(), txtHours->text());
    if (!labor)
        return refuse(txtHours);
    // Just the labor amount is stored at this point; tax and grand total follow when
    // Command1_Click accepts it.
    Labor = *labor;
    txtTotalLabor->setText(FormatCurrency(Labor));
    Command1->setFocus();
}

// Reads a typed labor total, with an empty box counting as 0. A refused text gets the focus back
// and laborEntered_ stays set, so the next attempt to leave is checked again.
void frmInvoice::txtTotalLabor_LostFocus() {
    if (!laborEntered_ || !focusMoveCounts(txtTotalLabor))
        return;
    if (txtTotalLabor->text().isEmpty())
        txtTotalLabor->setText(QStringLiteral("0"));
    const MoneyReading labor = InvoiceTotals::ReadAmount(txtTotalLabor->text());
    if (!labor.ok())
        return refocus(txtTotalLabor);
    laborEntered_ = false;
    Labor = labor.value;
    txtTotalLabor->setText(FormatCurrency(Labor));
    Command1->setFocus();
}

// Accepts the labor total into the record. AcceptLabor works from the stored Labor, while the text
// is read to check it and to show it in txtLabor.
void frmInvoice::Command1_Click() {
    if (txtTotalLabor->text().isEmpty())
        return refuse(cmdLaborRedo);
    const MoneyReading shown = ReadLocaleMoney(txtTotalLabor->text());
    const auto next =
        shown.ok() ? InvoiceTotals::AcceptLabor(amounts(), taxSettings()) : std::nullopt;
    if (!next)
        return refocus(txtTotalLabor);
    txtLabor->setText(FormatCurrency(shown.value));
    fraLabor->hide();
    setAmounts(*next);
    // AcceptLabor is given the tax settings, so the tax is rewritten along with the grand total;
    // the shipping and misc steps take none and refresh the grand total alone.
    txtTax->setText(FormatCurrency(Tax));
    txtGrandTotal->setText(FormatCurrency(GrandTotal));
    GoToShipping();
}

void frmInvoice::cmdLaborRedo_Click() {
    cmdOptionsContinue_Click();
}

// Passes straight on to misc when shipping is not ticked. Setting the focus is the whole step
// otherwise: the box's own focus handlers do the rest.
void frmInvoice::GoToShipping() {
    if (!ckShipping->isChecked())
        GoToMisc();
    else if (fraCompletion->isVisibleTo(this))
        txtShip->setFocus();
}

// End of the add-on chain. Without misc the focus goes to Print, or to Start if Print is disabled,
// as after a ReDo.
void frmInvoice::GoToMisc() {
    if (!ckMisc->isChecked()) {
        if (cmdPrint->isEnabled())
            cmdPrint->setFocus();
        else
            cmdInvoice->setFocus();
    } else if (fraCompletion->isVisibleTo(this)) {
        txtMisc->setFocus();
    }
}

// Entering an amount box empties it and sets its amount to 0; a box whose add-on is not
// chosen is left at once, so the focus moves on. The handlers also run when the program moves
// the focus, and they move it themselves: each runs its leave handling only after its entry.

void frmInvoice::amountGotFocus(LorvexTextBox* box, bool& entered, Money& amount,
                                const QCheckBox* chosen, void (frmInvoice::*leave)()) {
    if (!focusMoveCounts(box))
        return;
    // Remembered before the flag is set, because the colour test at the end needs to know whether
    // the box was already in entry.
    const bool wasEntered = entered;
    entered = true;
    if (refocusing_ == box)
        return; // back after a refused text: the box keeps it
    // The grand total still includes the old amount at this point; it is recalculated when the
    // leave handler applies its step.
    amount = Money();
    box->clear();
    if (!chosen->isChecked()) {
        (this->*leave)();
        // The leave handler has already run: it read the emptied box as 0, stored that and moved
        // the focus on. It needed entered to be set, or it would have returned at once.
        return;
    }
    // A box entered again before its amount was accepted is already white; saving that colour
    // would leave it white for good.
    if (!wasEntered)
        SavedBackColor = backColour(box);
    setBackColour(box, Qt::white);
}

void frmInvoice::amountLostFocus(LorvexTextBox* box, bool& entered, AmountStep step,
                                 void (frmInvoice::*next)()) {
    if (!entered || !focusMoveCounts(box))
        return;
    // An empty box counts as no charge, so tabbing through it is accepted as 0 rather than
    // refused.
    if (box->text().isEmpty())
        box->setText(QStringLiteral("0"));
    const MoneyReading reading = InvoiceTotals::ReadAmount(box->text());
    const auto updated = reading.ok() ? step(amounts(), reading.value) : std::nullopt;
    if (!updated)
        return refocus(box);
    // Cleared before next moves the focus, because that move can send another focusLost for this
    // box, which must then do nothing. On a refusal above it stays set.
    entered = false;
    setAmounts(*updated);
    // The step stores exactly the amount read, so the box shows that amount.
    box->setText(FormatCurrency(reading.value));
    txtGrandTotal->setText(FormatCurrency(GrandTotal));
    setBackColour(box, SavedBackColor);
    (this->*next)();
}

// Shipping comes first of the two typed amounts: leaving it goes on to GoToMisc, which skips misc
// if it is not ticked.
void frmInvoice::txtShip_GotFocus() {
    amountGotFocus(txtShip, shipEntered_, Ship, ckShipping, &frmInvoice::txtShip_LostFocus);
}

void frmInvoice::txtShip_LostFocus() {
    amountLostFocus(txtShip, shipEntered_, InvoiceTotals::WithShipping, &frmInvoice::GoToMisc);
}

void frmInvoice::txtMisc_GotFocus() {
    amountGotFocus(txtMisc, miscEntered_, Misc, ckMisc, &frmInvoice::txtMisc_LostFocus);
}

// Last step of the chain: an accepted misc amount leads to the print button.
void frmInvoice::txtMisc_LostFocus() {
    amountLostFocus(txtMisc, miscEntered_, InvoiceTotals::WithMisc, &frmInvoice::focusPrint);
}

// A method of its own because amountLostFocus takes its next step as a pointer to a member
// function.
void frmInvoice::focusPrint() {
    cmdPrint->setFocus();
}
