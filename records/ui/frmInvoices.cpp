/*
 * Lists the invoices of the store by search text, period and status, with the sums of those found
 * and the payments of the chosen one, and runs the commands on it. A changed filter leads to
 * Requery, which gives the model a new query; ShowSums then fills the labels, and runs again when
 * the model reports its sums. ShowPayments and ShowChosen follow the current row and enable what
 * fits it. The rows live in model_, the current invoice's entries in payments_, in the row order
 * of grdPayments. FormDeactivated empties the model, so LoadStore has to run at each visit.
 */
#include "records/ui/frmInvoices.h"

#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "app/ui/Controls.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "invoice/InvoiceCounter.h"
#include "print/AmountColumns.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/CreditNote.h"
#include "records/ProgramStore.h"
#include "records/Reminders.h"
#include "records/ui/InvoiceArchive.h"
#include "records/ui/frmCreditNote.h"
#include "records/ui/frmPayment.h"
#include "settings/BusinessDetails.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

using namespace InvoiceArchive;
using namespace InvoiceJournal;

// Held in a variable so that another function can take the dialog's place. It is asked for both
// export files, and an empty answer counts as cancelled: cmdExport_Click then writes nothing to
// that file.
std::function<QString(QWidget*, const QString&)> frmInvoices::ChooseExportFile =
    [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Export Invoices"), suggested,
                                            QStringLiteral("CSV files (*.csv)"));
    };

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& toolTip, const QColor& colour, int left, int top = 6420) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(toolTip);
    PlaceTwips(button, left, 7050, 1680, 345);
    MakeFlatButton(button, colour);
    return button;
}

// The buddy takes the focus when the caption's access key is pressed, so the control has to be
// made before its label.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy,
                  int left, int top, int width) {
    QLabel* label = MakeLabel(parent, caption, left, top, width, 225);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// A combo box of the period's row at the top of the window.
QComboBox* makeCombo(QWidget* parent, const char* name, const QString& toolTip, int left,
                     int width) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setToolTip(toolTip);
    PlaceTwips(combo, left, 120, width, 315);
    return combo;
}

// The order is a rule: Requery works out the quarter or month from the position alone. Position 0
// is the whole year, 1 to 4 are the quarters and 5 to 16 the months, so an entry added or moved
// here needs the same change there.
const QStringList PartNames{
    QStringLiteral("Whole year"),  QStringLiteral("1st quarter"), QStringLiteral("2nd quarter"),
    QStringLiteral("3rd quarter"), QStringLiteral("4th quarter"), QStringLiteral("January"),
    QStringLiteral("February"),    QStringLiteral("March"),       QStringLiteral("April"),
    QStringLiteral("May"),         QStringLiteral("June"),        QStringLiteral("July"),
    QStringLiteral("August"),      QStringLiteral("September"),   QStringLiteral("October"),
    QStringLiteral("November"),    QStringLiteral("December")};
} // namespace

// Builds the controls at fixed places in twips, then the tab order, and connects the signals last.
// No data is read here: the list stays empty until FormActivated calls LoadStore.
frmInvoices::frmInvoices() {
    setObjectName(QStringLiteral("frmInvoices"));
    setWindowTitle(QStringLiteral("Printed Invoices"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setFont(QFont(QStringLiteral("Arial"), 8));

    txtSearch = new LorvexTextBox(client);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("Shows the invoices holding this text in any column"));
    txtSearch->setClearButtonEnabled(true);
    PlaceTwips(txtSearch, 960, 120, 3720, 315);
    lblSearch = makeLabel(client, "lblSearch", QStringLiteral("&Search"), txtSearch, 120, 165, 780);

    // The period: all invoices or a year, and within a year a quarter or a month.
    cboYear =
        makeCombo(client, "cboYear",
                  QStringLiteral("The year of the invoices shown, or all of them"), 5400, 1320);
    lblYear = makeLabel(client, "lblYear", QStringLiteral("&Year"), cboYear, 4860, 165, 500);
    cboPart = makeCombo(client, "cboPart", QStringLiteral("The whole year, a quarter or a month"),
                        7440, 2040);
    cboPart->addItems(PartNames);
    lblPart = makeLabel(client, "lblPart", QStringLiteral("P&art"), cboPart, 6900, 165, 500);
    cboStatus = makeCombo(client, "cboStatus",
                          QStringLiteral("Every invoice, those with an amount open, the overdue "
                                         "ones or the paid ones"),
                          10200, 1200);
    // Requery casts the position in this list straight to InvoiceListQuery::Status, so the entries
    // must stay in the order of that enumeration's values.
    cboStatus->addItems({QStringLiteral("All"), QStringLiteral("Open"), QStringLiteral("Overdue"),
                         QStringLiteral("Paid")});
    lblStatus =
        makeLabel(client, "lblStatus", QStringLiteral("S&tatus"), cboStatus, 9600, 165, 560);

    model_ = new InvoiceListModel(this);
    grdInvoices = new QTableView(client);
    grdInvoices->setObjectName(QStringLiteral("grdInvoices"));
    grdInvoices->setModel(model_);
    grdInvoices->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInvoices->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInvoices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control of the tab order instead of walking through its
    // cells; the arrow keys still move between rows.
    grdInvoices->setTabKeyNavigation(false);
    grdInvoices->setWordWrap(false);
    grdInvoices->setSortingEnabled(true);
    // The newest invoices come first until the user clicks another heading.
    grdInvoices->sortByColumn(InvoiceListModel::DateColumn, Qt::DescendingOrder);
    grdInvoices->verticalHeader()->hide();
    // Every row as high as one line: the view never measures fifty thousand rows.
    grdInvoices->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The Open column takes the spare width instead of the last section, so FitColumns sets a
    // width for the other columns and leaves this one out.
    grdInvoices->horizontalHeader()->setStretchLastSection(false);
    grdInvoices->horizontalHeader()->setSectionResizeMode(InvoiceListModel::OpenColumn,
                                                          QHeaderView::Stretch);
    PlaceTwips(grdInvoices, 120, 780, 11280, 3300);
    // Called here for the table of invoices alone, as grdPayments is not made yet; the second call
    // below fits the table of payments.
    FitColumns();
    lblInvoices =
        makeLabel(client, "lblInvoices", QStringLiteral("&Invoices"), grdInvoices, 120, 525, 1500);
    grdInvoices->setToolTip(QStringLiteral("Enter or a double click opens the invoice's PDF file"));

    // The names stand in the order of the model's sums: the position here is the index into
    // lblSum, lblSumValue and InvoiceListSums::sums, with the total at TotalSum. ShowSums repeats
    // the same order in its captions.
    const QStringList sumNames{QStringLiteral("Sub-total"),     QStringLiteral("Tax"),
                               QStringLiteral("Labor"),         QStringLiteral("Shipping"),
                               QStringLiteral("Miscellaneous"), QStringLiteral("Total")};
    // The chosen invoice's payments, and what records or withdraws one.
    grdPayments = new QTableWidget(0, 4, client);
    grdPayments->setObjectName(QStringLiteral("grdPayments"));
    grdPayments->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Entry"),
                                            QStringLiteral("Amount"), QStringLiteral("Note")});
    grdPayments->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPayments->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPayments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPayments->setTabKeyNavigation(false);
    grdPayments->setWordWrap(false);
    grdPayments->verticalHeader()->hide();
    grdPayments->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdPayments->horizontalHeader()->setStretchLastSection(true);
    grdPayments->setToolTip(QStringLiteral("The payments, refunds and withdrawals of the chosen "
                                           "invoice"));
    PlaceTwips(grdPayments, 120, 4410, 8880, 1500);
    lblPayments =
        makeLabel(client, "lblPayments", QStringLiteral("Payme&nts"), grdPayments, 120, 4170, 1500);
    // Makes a button of the column to the right of the payments, which begins at 9120 twips, 120
    // past the table's right edge (120 + 8880 = 9000). The tops lie 385 apart, which leaves 40
    // between buttons 345 high.
    const auto sideButton = [client](const char* name, const QString& caption,
                                     const QString& toolTip, const QColor& colour, int top) {
        auto* button = new QPushButton(caption, client);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(toolTip);
        PlaceTwips(button, 9120, top, 2280, 345);
        MakeFlatButton(button, colour);
        return button;
    };
    cmdPayment = sideButton("cmdPayment", QStringLiteral("Record &Payment..."),
                            QStringLiteral("Records a payment of the chosen invoice (a refund "
                                           "where money is owed back)"),
                            ButtonColour::Green, 4410);
    cmdWithdraw = sideButton("cmdWithdraw", QStringLiteral("&Withdraw Payment..."),
                             QStringLiteral("Takes back the payment chosen in the list; it stays "
                                            "in the history as withdrawn"),
                             ButtonColour::Pink, 4795);
    cmdRemind = sideButton("cmdRemind", QStringLiteral("Send &Reminder..."),
                           QStringLiteral("Makes a payment reminder letter for the overdue "
                                          "invoice and hands it to the mail program"),
                           ButtonColour::Yellow, 5180);
    FitColumns();

    // Caption and value share left edge, width and right alignment, so that they stand in one
    // column. The columns are 1400 twips apart and 1340 wide: the total, at index 5, begins at 120
    // + 5 * 1400 = 7120.
    for (int s = 0; s < SumCount; ++s) {
        const int left = 120 + s * 1400;
        lblSum[s] = MakeLabel(client, sumNames[s], left, 6030, 1340, 225);
        lblSum[s]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblSumValue[s] = MakeLabel(client, QString(), left, 6270, 1340, 225);
        lblSumValue[s]->setObjectName(QStringLiteral("lblSumValue%1").arg(s));
        lblSumValue[s]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblSumValue[s]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lblSumValue[s]->setAccessibleName(sumNames[s]); // with its amount once it is added up
    }
    lblSum[TotalSum]->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    lblSumValue[TotalSum]->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    // Adds a column to the row of sums for an amount that is not in the model's array of sums. The
    // two labels are handed back through the references, which are the window's own members. Paid
    // and Open take places 6 and 7 of the same 1400 grid; Open begins at 9920 and ends at 11260,
    // still inside the right edge of the table of invoices at 11400.
    const auto sumPair = [client](const char* name, const QString& caption, int left, QLabel*& lbl,
                                  QLabel*& value) {
        lbl = MakeLabel(client, caption, left, 6030, 1340, 225);
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value = MakeLabel(client, QString(), left, 6270, 1340, 225);
        value->setObjectName(QString::fromLatin1(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAccessibleName(caption);
    };
    sumPair("lblPaidValue", QStringLiteral("Paid"), 120 + 6 * 1400, lblPaid, lblPaidValue);
    sumPair("lblOpenValue", QStringLiteral("Open"), 120 + 7 * 1400, lblOpen, lblOpenValue);
    lblOpen->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    lblOpenValue->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    lblCount = MakeLabel(client, QString(), 120, 6570, 6000, 225);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblLeftOut = MakeLabel(client, QString(), 120, 6795, 11280, 225);
    lblLeftOut->setObjectName(QStringLiteral("lblLeftOut"));
    lblReminder = MakeLabel(client, QString(), 9120, 5565, 2280, 225);
    lblReminder->setObjectName(QStringLiteral("lblReminder"));

    cmdOpen = makeButton(client, "cmdOpen", QStringLiteral("&Open"),
                         QStringLiteral("Opens the invoice's PDF file"), ButtonColour::Orange, 120);
    cmdMail = makeButton(client, "cmdMail", QStringLiteral("&E-mail..."),
                         QStringLiteral("Hands the invoice's PDF file to the mail program"),
                         ButtonColour::Yellow, 1980);
    cmdExport = makeButton(client, "cmdExport", QStringLiteral("E&xport..."),
                           QStringLiteral("Writes the invoices shown to a CSV file"),
                           ButtonColour::LightBlue, 3840);
    cmdFolder = makeButton(client, "cmdFolder", QStringLiteral("Open &Folder"),
                           QStringLiteral("Opens the Invoices folder in the file manager"),
                           ButtonColour::Pink, 5700);
    cmdExit = makeButton(client, "cmdExit", QStringLiteral("&Menu"),
                         QStringLiteral("Return to Main Menu"), ButtonColour::Green, 9720);
    // Escape works as the Menu button does.
    SetCancelButton(this, cmdExit);
    cmdCredit = makeButton(client, "cmdCredit", QStringLiteral("&Credit Invoice..."),
                           QStringLiteral("Makes and prints a credit note for the whole invoice"),
                           ButtonColour::Orange, 7560);

    // Qt would otherwise follow the order in which the controls were made. This list follows the
    // window instead: cmdCredit is made last but stands to the left of cmdExit. A new control has
    // to be entered here to get its proper turn.
    const QList<QWidget*> order{txtSearch,   cboYear,    cboPart,     cboStatus, grdInvoices,
                                grdPayments, cmdPayment, cmdWithdraw, cmdRemind, cmdOpen,
                                cmdMail,     cmdExport,  cmdFolder,   cmdCredit, cmdExit};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Connected after the combo boxes are filled and the first sort is set, so that building the
    // window starts no query while controls are still being made. Each handler goes through Guard.
    connect(txtSearch, &QLineEdit::textChanged, this, Guard([this] { Requery(); }));
    // The model may still be adding up when Requery returns; this signal brings the finished sums
    // to the labels.
    connect(model_, &InvoiceListModel::SumsAddedUp, this, Guard([this] { ShowSums(); }));
    connect(cboYear, &QComboBox::currentIndexChanged, this, Guard([this] { ShowPeriod(); }));
    connect(cboPart, &QComboBox::currentIndexChanged, this, Guard([this] { ShowPeriod(); }));
    connect(cboStatus, &QComboBox::currentIndexChanged, this, Guard([this] { Requery(); }));
    // Two signals of the same selection model keep the lower half in step: this one, for a new
    // row, reloads the payments; currentChanged below refreshes the reminder text and its button.
    connect(grdInvoices->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guard([this] { ShowPayments(); }));
    connect(cmdPayment, &QPushButton::clicked, this, Guard([this] { cmdPayment_Click(); }));
    connect(cmdWithdraw, &QPushButton::clicked, this, Guard([this] { cmdWithdraw_Click(); }));
    // Enter or a double click on a row takes the same path as the Open button.
    connect(grdInvoices, &QAbstractItemView::activated, this, Guard([this] { cmdOpen_Click(); }));
    connect(cmdOpen, &QPushButton::clicked, this, Guard([this] { cmdOpen_Click(); }));
    connect(cmdMail, &QPushButton::clicked, this, Guard([this] { cmdMail_Click(); }));
    connect(cmdExport, &QPushButton::clicked, this, Guard([this] { cmdExport_Click(); }));
    connect(cmdRemind, &QPushButton::clicked, this, Guard([this] { cmdRemind_Click(); }));
    connect(grdInvoices->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Guard([this] { ShowChosen(); }));
    connect(cmdFolder, &QPushButton::clicked, this, Guard([] { OpenInvoicesFolder(); }));
    connect(cmdExit, &QPushButton::clicked, this, Guard([this] { cmdExit_Click(); }));
    connect(cmdCredit, &QPushButton::clicked, this, Guard([this] { cmdCredit_Click(); }));

    resize(TwipsToPixels(11520), TwipsToPixels(7590));
    // Smaller, the texts and headings would be cut.
    setMinimumSize(size());
}

// Sets the column widths after the window's size changes. The fixed columns of the invoices take
// 9960 of the table's 11280 twips at the design size, which leaves about 1320 to the stretched
// Open column. In a table twice as wide the scale is 2 and each width doubles. The scale never
// falls below 1, so a narrower table scrolls rather than cutting its texts.
void frmInvoices::FitColumns() {
    // The design's widths, in the share of the table's width they have at the design size.
    const double scale = double(grdInvoices->width()) / TwipsToPixels(11280);
    for (const auto& [column, twips] : {std::pair{InvoiceListModel::NumberColumn, 1080},
                                        {InvoiceListModel::DateColumn, 1140},
                                        {InvoiceListModel::CustomerColumn, 2640},
                                        {InvoiceListModel::ReferenceColumn, 1380},
                                        {InvoiceListModel::TotalColumn, 1500},
                                        {InvoiceListModel::DueColumn, 1140},
                                        {InvoiceListModel::StatusColumn, 1080}})
        grdInvoices->setColumnWidth(column, int(TwipsToPixels(twips) * std::max(1.0, scale)));
    if (!grdPayments)
        return; // made after the table of invoices
    // The payments follow their own table's width. Date, Entry and Amount take 5040 of 8880 twips;
    // the Note column is the last section and stretches over the rest.
    const double paymentsScale = double(grdPayments->width()) / TwipsToPixels(8880);
    for (const auto& [column, twips] : {std::pair{0, 1140}, {1, 2400}, {2, 1500}})
        grdPayments->setColumnWidth(column,
                                    int(TwipsToPixels(twips) * std::max(1.0, paymentsScale)));
}

// The base class goes first, so that FitColumns measures the tables after its part of the resize
// is done.
void frmInvoices::resizeEvent(QResizeEvent* event) {
    LorvexForm::resizeEvent(event);
    FitColumns();
}

// Reads the store anew at each visit, so that invoices printed or changed since the last one are
// listed, and puts the cursor into the search box.
void frmInvoices::FormActivated() {
    LoadStore();
    txtSearch->setFocus();
}

void frmInvoices::FormDeactivated() {
    // The store is asked anew at each visit: while the window is hidden it holds none of it.
    model_->Clear();
}

// Fetches what does not depend on the filters, that is the years on offer, the invoices left out
// and the mark that the total is still to be counted, then goes through ShowPeriod to Requery for
// the list itself. Without a store it still runs to the end, with no years and a total of 0, so
// the window shows an empty list instead of old data.
void frmInvoices::LoadStore() {
    InvoiceStore* store = ProgramStore::Ready() ? ProgramStore::Store() : nullptr;
    QList<int> years;
    QStringList leftOut;
    allInvoices_ = 0;
    if (store) {
        // A failure here is told but does not stop the visit: the list is still loaded below.
        try {
            store->refreshListTexts();
        } catch (const LorvexFailure& failure) {
            Services::MsgBox(failure.message()); // the search then finds what it found before
        }
        years = store->invoiceYears();
        // A negative value means "not counted yet". ShowSums replaces it once the sums are there,
        // and later queries of the same visit keep that count. After a change in the number of
        // invoices LoadStore has to run again, or "x of y" would show the old y.
        allInvoices_ = -1; // counted with the first sums, or below
        leftOut = store->importSkipped();
    }
    if (leftOut.isEmpty()) {
        lblLeftOut->clear();
        lblLeftOut->setToolTip(QString());
    } else {
        // Named, not added: every other invoice is in the sums.
        lblLeftOut->setText(QStringLiteral("Not moved into the invoice store and in no sum: %1%2")
                                .arg(leftOut.mid(0, 3).join(QStringLiteral("; ")),
                                     leftOut.size() > 3 ? QStringLiteral("; ...") : QString()));
        lblLeftOut->setToolTip(leftOut.join(u'\n'));
    }

    // The period choice offers the store's years; a year still there stays chosen.
    const QString year = cboYear->currentText();
    {
        // Clearing and refilling the box changes its index several times, and each change would
        // run ShowPeriod and a query. Blocked here, the signals give way to the one call of
        // ShowPeriod at the end, which is needed even when the year stays the same.
        const QSignalBlocker blocker(cboYear);
        cboYear->clear();
        // The number kept with the entry is what Requery reads; 0 stands for no limit to a year.
        cboYear->addItem(QStringLiteral("All"), 0);
        for (const int y : years)
            cboYear->addItem(QString::number(y), y);
        // findText answers -1 for a year no longer offered, and the lower limit of 0 turns that
        // into "All".
        cboYear->setCurrentIndex(std::max(0, cboYear->findText(year)));
    }
    ShowPeriod();
}

// A quarter or month can be chosen only within a year, so the part is disabled while "All" years
// are shown.
void frmInvoices::ShowPeriod() {
    cboPart->setEnabled(cboYear->currentData().toInt() != 0);
    Requery();
}

// Turns the controls into one query for the model and shows the result. It reads everything from
// the controls, so a caller sets those first. It is the common end of the search box, the period,
// the status and a recorded or withdrawn payment.
void frmInvoices::Requery() {
    const int year = cboYear->currentData().toInt();
    const int part = cboPart->currentIndex();
    // At most one of the two is set and 0 means "not limited". Position 3, "3rd quarter", gives
    // quarter 3 and month 0; position 7, "March", gives quarter 0 and month 7 - 4 = 3; position 0
    // gives 0 for both.
    const int quarter = part >= 1 && part <= 4 ? part : 0;
    const int month = part >= 5 ? part - 4 : 0;
    const InvoiceStore* store = ProgramStore::IsOpen() ? ProgramStore::Store() : nullptr;
    InvoiceListQuery query = ListQuery(txtSearch->text(), year, quarter, month);
    query.status = InvoiceListQuery::Status(cboStatus->currentIndex());
    // Whether an invoice is overdue depends on the day, so the query carries today's date.
    query.today = Services::Today();
    try {
        model_->SetQuery(store, query);
    } catch (const LorvexFailure& failure) {
        // Emptied before the message, so that rows of the former query do not stand under the new
        // filters as if they matched.
        model_->Clear();
        Services::MsgBox(failure.message());
    }
    ShowSums();
}

// Writes the sums, the count and the state of the buttons from what the model holds now. It runs
// right after a query, often before the sums are ready, and again at SumsAddedUp, so it must be
// correct in both states and harmless when repeated.
void frmInvoices::ShowSums() {
    static const std::array<const char*, SumCount> captions{"Sub-total", "Tax",           "Labor",
                                                            "Shipping",  "Miscellaneous", "Total"};
    // Until every invoice found is added up, the sums and their count say so: a part of them is
    // never shown as the sums.
    const std::optional<InvoiceListSums> sums = model_->Sums();
    for (int s = 0; s < SumCount; ++s) {
        // Two levels of absence are kept apart: no sums at all means the model is still at work,
        // while a single missing sum means that this column could not be given and the others
        // stand.
        const QString text = !sums           ? QStringLiteral("adding up…")
                             : sums->sums[s] ? FormatCurrency(*sums->sums[s])
                                             : QStringLiteral("not added up");
        lblSumValue[s]->setText(text);
        // A screen reader hears the caption with its amount.
        lblSumValue[s]->setAccessibleName(QString::fromLatin1(captions[s]) + u' ' + text);
    }
    // Paid and Open are fields of their own in the sums, not entries of the array, but follow the
    // same three cases as above.
    for (const auto& [label, value, caption] :
         {std::tuple{lblPaidValue, sums ? sums->paid : std::nullopt, "Paid"},
          {lblOpenValue, sums ? sums->open : std::nullopt, "Open"}}) {
        const QString text = !sums   ? QStringLiteral("adding up…")
                             : value ? FormatCurrency(*value)
                                     : QStringLiteral("not added up");
        label->setText(text);
        label->setAccessibleName(QString::fromLatin1(caption) + u' ' + text);
    }
    // Runs once for each LoadStore, at the first finished sums. With all years, no search text and
    // status "All", the number found is the number of invoices, so the store is not asked again;
    // under any filter the store's own count is taken.
    if (sums && allInvoices_ < 0) {
        // Shown whole, the sums counted them already; otherwise the index of open invoices.
        const bool whole = cboYear->currentData().toInt() == 0 &&
                           txtSearch->text().trimmed().isEmpty() && cboStatus->currentIndex() == 0;
        const InvoiceStore* store = ProgramStore::IsOpen() ? ProgramStore::Store() : nullptr;
        allInvoices_ = whole ? sums->count : store ? store->listedCount() : 0;
    }
    lblCount->setText(
        sums ? QStringLiteral("%1 of %2 invoices shown").arg(sums->count).arg(allInvoices_)
             : QStringLiteral("Counting the invoices shown…"));
    if (const QString failure = model_->TakeSumsFailure(); !failure.isEmpty())
        Services::MsgBox(failure);
    // The first invoice shown is the chosen one until the user chooses another.
    if (!grdInvoices->currentIndex().isValid() && model_->rowCount() > 0)
        grdInvoices->setCurrentIndex(model_->index(0, 0));
    const bool any = model_->rowCount() > 0;
    // These commands need a row to work on, or rows to write, and are off while the list is empty.
    // Payment, withdrawal and reminder depend on the chosen invoice and are set by the two calls
    // below.
    cmdOpen->setEnabled(any);
    cmdMail->setEnabled(any);
    cmdExport->setEnabled(any);
    cmdCredit->setEnabled(any);
    // Called outright as well as by the selection's signals: those come only when the current
    // index changes, while a new query can put another invoice under the same one or leave none.
    ShowPayments();
    ShowChosen();
}

// Shows when the chosen invoice was last reminded and allows a reminder only while it is overdue.
// Without a current row or a store the button stays off.
void frmInvoices::ShowChosen() {
    const QModelIndex current = grdInvoices->currentIndex();
    const InvoiceStore* store = ProgramStore::IsOpen() ? ProgramStore::Store() : nullptr;
    std::optional<StoredReminder> last;
    bool overdue = false;
    if (current.isValid() && store) {
        // The row gives only the id; standing and last reminder are read from the store, so a
        // reminder just made shows without a new query of the list.
        const qint64 id = model_->Row(current.row()).id;
        try {
            // Worked out for today, whatever day the list was asked on.
            const std::optional<PaymentStanding> standing = store->standing(id, Services::Today());
            overdue = standing && standing->status == PaymentStatus::Overdue;
            last = store->lastReminder(id);
        } catch (const std::exception&) {
            // Shown as none; the store's fault is told by the next change of it.
        }
    }
    // Three cases: no invoice chosen leaves the label empty, a reminder found gives its date in
    // the short form of the user's locale, and otherwise it says that none was sent.
    const QString text = !current.isValid() ? QString()
                         : last             ? QStringLiteral("Last reminder: %1")
                                      .arg(QLocale().toString(last->date, QLocale::ShortFormat))
                                : QStringLiteral("No reminder sent");
    lblReminder->setText(text);
    lblReminder->setAccessibleName(text);
    cmdRemind->setEnabled(overdue);
}

// Loads the chosen invoice's entries into payments_ and draws them row by row. cmdWithdraw_Click
// takes the entry from payments_ by the table's row number, so both must be filled together and in
// the same order; sorting the table alone would withdraw the wrong entry.
void frmInvoices::ShowPayments() {
    const QModelIndex current = grdInvoices->currentIndex();
    const InvoiceStore* store = ProgramStore::IsOpen() ? ProgramStore::Store() : nullptr;
    // Emptied first: when there is no invoice, no store or a failed read, the table ends up empty
    // rather than showing the payments of another invoice.
    payments_.clear();
    const bool chosen = current.isValid() && current.row() < model_->rowCount();
    if (chosen && store) {
        try {
            payments_ = store->payments(model_->Row(current.row()).id);
        } catch (const LorvexFailure& failure) {
            Services::MsgBox(failure.message());
        }
    }
    // Lets a withdrawal find the entry it takes back. The pointers lead into payments_, which must
    // not change while this map is in use.
    QHash<qint64, const PaymentEntry*> byId;
    for (const PaymentEntry& e : payments_)
        byId.insert(e.id, &e);
    const QLocale locale;
    grdPayments->setRowCount(int(payments_.size()));
    bool withdrawable = false;
    for (int r = 0; r < payments_.size(); ++r) {
        const PaymentEntry& e = payments_[r];
        QString entry;
        switch (e.kind) {
        case PaymentKind::Payment:
            entry = e.withdrawn ? QStringLiteral("Payment, withdrawn") : QStringLiteral("Payment");
            break;
        case PaymentKind::Refund:
            entry = e.withdrawn ? QStringLiteral("Refund, withdrawn") : QStringLiteral("Refund");
            break;
        case PaymentKind::Withdrawal:
            entry = QStringLiteral("Withdrawal");
            // The date of the entry taken back is added when that entry is in the list; otherwise
            // the text stays plain "Withdrawal".
            if (const PaymentEntry* of = byId.value(e.withdrawsId))
                entry +=
                    QStringLiteral(" of %1").arg(locale.toString(of->date, QLocale::ShortFormat));
            break;
        }
        // True once one entry can still be taken back, that is, it is neither a withdrawal nor
        // already withdrawn. This only decides whether the button is enabled; cmdWithdraw_Click
        // checks the entry actually chosen.
        withdrawable = withdrawable || (e.kind != PaymentKind::Withdrawal && !e.withdrawn);
        const QStringList texts{locale.toString(e.date, QLocale::ShortFormat), entry,
                                FormatCurrencyExact(e.amount), e.note};
        for (int c = 0; c < texts.size(); ++c) {
            // The table takes ownership of the item and deletes the one it replaces, so nothing is
            // freed here.
            auto* item = new QTableWidgetItem(texts[c]);
            item->setToolTip(texts[c]);
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdPayments->setItem(r, c, item);
        }
    }
    // The last entry chosen: the one a withdrawal most often takes back.
    if (!payments_.isEmpty())
        grdPayments->setCurrentCell(int(payments_.size()) - 1, 0);
    // A credit note takes no payments, so its button is off. The row is looked up only when one is
    // chosen, as the model has none to give otherwise.
    const bool creditNote =
        chosen && model_->Row(current.row()).standing.status == PaymentStatus::CreditNote;
    cmdPayment->setEnabled(chosen && !creditNote);
    cmdWithdraw->setEnabled(withdrawable);
}

// Runs the query again after a payment changed and goes back to the same invoice by its id, since
// its row may have moved. It may also be gone from the list, for example when a filter for open
// invoices no longer fits it once paid; then the choice made by ShowSums stands. The last call is
// needed when the invoice is already current, because no signal comes then.
void frmInvoices::RequeryKeeping(qint64 invoiceId) {
    Requery();
    for (int r = 0; r < model_->rowCount(); ++r) {
        if (model_->Row(r).id == invoiceId) {
            grdInvoices->setCurrentIndex(model_->index(r, 0));
            break;
        }
    }
    ShowPayments();
}

// Opens the payment dialog beside this window without waiting for it. The dialog gets the facts of
// the row and a callback that refreshes the list around this invoice.
void frmInvoices::cmdPayment_Click() {
    const int row = ChosenRow();
    if (row < 0)
        return;
    const InvoiceListRow& chosen = model_->Row(row);
    if (chosen.standing.status == PaymentStatus::CreditNote) {
        Services::Beep();
        return;
    }
    // Kept by value for the callback: it runs later, when the list may have been queried again and
    // the row reference no longer holds.
    const qint64 id = chosen.id;
    auto* dialog = FormService::Create<frmPayment>(id, chosen.number, chosen.date, chosen.standing,
                                                   [this, id] { RequeryKeeping(id); });
    // Closed, the dialog gives the keys back to this window.
    connect(dialog, &LorvexForm::closing, this, [this] {
        // Put off until control is back in the event loop, so that the dialog has finished closing
        // before this window asks for the focus. The test is for a window hidden meanwhile, which
        // must not be brought forward.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                activateWindow();
        });
    });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// Takes back the chosen payment or refund after a question whose default is No. The entry itself
// is checked again here, because the button is enabled as soon as any entry of the invoice can be
// withdrawn.
void frmInvoices::cmdWithdraw_Click() {
    const int invoiceRow = ChosenRow();
    if (invoiceRow < 0)
        return;
    const int r = grdPayments->currentRow();
    if (r < 0 || r >= payments_.size() || payments_[r].kind == PaymentKind::Withdrawal ||
        payments_[r].withdrawn) {
        Services::MsgBox(QStringLiteral("Choose a payment or refund that is not withdrawn in the "
                                        "list of payments."),
                         QStringLiteral("Withdraw Payment"));
        return;
    }
    // A copy, as payments_ is refilled whenever the selection or the list is refreshed, and the
    // entry is still needed after the question.
    const PaymentEntry entry = payments_[r];
    const InvoiceListRow& invoice = model_->Row(invoiceRow);
    const qint64 id = invoice.id;
    const QString what =
        entry.kind == PaymentKind::Refund ? QStringLiteral("refund") : QStringLiteral("payment");
    if (Services::MsgBox(QStringLiteral("Withdraw the %1 of %2 of %3 on invoice %4? It stays in "
                                        "the history as withdrawn.")
                             .arg(what, FormatCurrencyExact(entry.amount),
                                  QLocale().toString(entry.date, QLocale::ShortFormat),
                                  invoice.number),
                         QStringLiteral("Withdraw Payment"),
                         Services::Buttons::YesNoDefaultNo) != Services::Answer::Yes)
        return;
    // Fetched after the question, just before its use, so that the pointer is not held while the
    // message box is open.
    InvoiceStore* store = ProgramStore::IsOpen() ? ProgramStore::Store() : nullptr;
    if (!store)
        return;
    try {
        store->withdrawPayment(entry.id, Services::Today(), QString());
    } catch (const LorvexFailure& failure) {
        Services::MsgBox(failure.message());
        return;
    }
    RequeryKeeping(id);
}

// The common entry check of the commands: the current row, or -1 with a beep when there is none.
// Callers must leave on a negative answer before they ask the model for the row.
int frmInvoices::ChosenRow() const {
    const QModelIndex current = grdInvoices->currentIndex();
    if (!current.isValid()) {
        Services::Beep();
        return -1;
    }
    return current.row();
}

namespace {
// The PDF file of an invoice when it is there; otherwise a message says why not and the answer
// is empty.
QString ExistingPdf(const InvoiceListRow& row) {
    const QString number = row.number;
    // PdfFilePath works on a journal entry, so one is made with the file column filled and the
    // others empty. The list gets its full number of columns first, as the assignment by index
    // needs that place to exist.
    JournalEntry entry;
    entry.fields = QStringList(JournalColumnCount);
    entry.fields[PdfFileColumn] = row.pdfFile;
    const QString path = PdfFilePath(entry);
    if (path.isEmpty()) {
        Services::MsgBox(
            QStringLiteral("The journal names no PDF file in the Invoices folder for invoice %1.")
                .arg(number));
        return QString();
    }
    if (!QFileInfo(path).isFile()) {
        Services::MsgBox(
            QStringList{QStringLiteral("The PDF file of invoice %1 is not there:").arg(number),
                        QDir::toNativeSeparators(path)});
        return QString();
    }
    return path;
}
} // namespace

// Two failures are told apart: ExistingPdf reports a file that is not named or not there and
// answers an empty path, and this method reports a desktop that cannot open one that is.
void frmInvoices::cmdOpen_Click() {
    const int row = ChosenRow();
    if (row < 0)
        return;
    const QString path = ExistingPdf(model_->Row(row));
    if (!path.isEmpty() && !Services::OpenUrl(QUrl::fromLocalFile(path)))
        Services::MsgBox(QStringList{QStringLiteral("The desktop could not open the invoice."),
                                     QStringLiteral("File: ") + QDir::toNativeSeparators(path)});
}

namespace {
// Hands files to the desktop's mail program as a new message with the subject; when no mail
// program takes them, a message names the file to attach by hand.
void MailFiles(const QString& subject, const QStringList& files, const QString& what) {
    // xdg-email takes one --attach for each file: two files give --subject, the subject, --attach,
    // the PDF, --attach, the XML. As separate arguments, names with spaces need no quoting.
    QStringList arguments{QStringLiteral("--subject"), subject};
    for (const QString& file : files)
        arguments << QStringLiteral("--attach") << file;
    const QString first = files.value(0);
    // The name and the text are captured by value, so the answer may come after this function has
    // returned.
    Services::StartProgram(QStringLiteral("xdg-email"), arguments, [first, what](bool succeeded) {
        if (!succeeded)
            Services::MsgBox(QStringList{QStringLiteral("No mail program took the %1.").arg(what),
                                         QStringLiteral("Attach the file %1 to a message yourself.")
                                             .arg(QDir::toNativeSeparators(first))});
    });
}
} // namespace

void frmInvoices::cmdMail_Click() {
    const int row = ChosenRow();
    if (row < 0)
        return;
    const InvoiceListRow& entry = model_->Row(row);
    const QString path = ExistingPdf(entry);
    if (path.isEmpty())
        return;
    // The last four characters are exchanged, so "17.pdf" gives "17.xml" in the same folder. The
    // result is used only when the path really ends in ".pdf" and such a file exists.
    QStringList files{path};
    // An XRechnung is kept as its XML beside the PDF: it goes with the message too.
    const QString xml = path.chopped(4) + QStringLiteral(".xml");
    if (path.endsWith(QLatin1String(".pdf")) && QFileInfo(xml).isFile())
        files << xml;
    MailFiles(QStringLiteral("Invoice ") + entry.number, files, QStringLiteral("invoice"));
}

// Makes a reminder letter for the chosen invoice and hands it to the mail program. The order is:
// read the invoice and its standing for today, ask for a reason to refuse, ask the user, make the
// letter, refresh the label, then mail.
void frmInvoices::cmdRemind_Click() {
    const int row = ChosenRow();
    if (row < 0)
        return;
    const qint64 id = model_->Row(row).id;
    InvoiceStore* store = ProgramStore::IsOpen() ? ProgramStore::Store() : nullptr;
    if (!store)
        return;
    const QString title = QStringLiteral("Payment Reminder");
    const QDate today = Services::Today();
    try {
        // Read again from the store instead of from the row, whose standing dates from the last
        // query; the payment may have come in or the day may have changed since then.
        const std::optional<StoredInvoice> invoice = store->invoice(id);
        const std::optional<PaymentStanding> standing = store->standing(id, today);
        if (!invoice || !standing) {
            Services::MsgBox(QStringLiteral("The invoice is no longer in the invoice store."),
                             title);
            return;
        }
        const QString refusal = Reminders::Refusal(*invoice, *standing);
        if (!refusal.isEmpty()) {
            Services::MsgBox(refusal, title);
            return;
        }
        if (Services::MsgBox(
                QStringList{QStringLiteral("Invoice %1 to %2 is %3 overdue; %4 is open.")
                                .arg(invoice->key(), invoice->data.customerName,
                                     standing->daysOverdue == 1
                                         ? QStringLiteral("1 day")
                                         : QStringLiteral("%1 days").arg(standing->daysOverdue),
                                     FormatCurrency(standing->open)),
                            QStringLiteral("Make a payment reminder letter and hand it to the "
                                           "mail program?")},
                title, Services::Buttons::YesNo) != Services::Answer::Yes)
            return;
        // The drawing of the PDF is passed in as a function, so Reminders needs no knowledge of
        // printing. A failure in here lands in the catch below, which tells the user that nothing
        // was recorded.
        const Reminders::SentReminder sent = Reminders::SendReminder(
            *store, id, today, Settings::ReminderSentence(Settings::CurrentBusinessDetails()),
            InvoiceArchive::RenderReminderPdf);
        // Before the mail program is started, so the label already shows the new reminder. If no
        // mail program takes the letter, MailFiles names its file and the reminder is not taken
        // back.
        ShowChosen();
        MailFiles(QStringLiteral("Payment reminder: Invoice ") + sent.letter.number, {sent.path},
                  QStringLiteral("payment reminder"));
    } catch (const LorvexFailure& failure) {
        Services::MsgBox(
            QStringList{failure.message(), QStringLiteral("No payment reminder was recorded.")},
            title);
    }
}

// Writes the invoices shown to one CSV file and, if wanted, their lines to a second. The first
// file is written before the question about the second, so it is kept when the user declines,
// cancels or the second one fails.
void frmInvoices::cmdExport_Click() {
    if (model_->rowCount() == 0)
        return;
    const QString path =
        ChooseExportFile(this, QDir::home().filePath(QStringLiteral("invoices.csv")));
    if (path.isEmpty())
        return;
    // The rows written as the journal writes them (texts a spreadsheet would take for a formula
    // kept as texts), in the order shown, every one of them, fetched into the table or not; after
    // the journal's columns, where each stands: the due date, the status and the amount open.
    const QList<InvoiceListRow> rows = model_->AllRows();
    const qsizetype journalColumns = JournalHeader().size();
    // The three leading bytes are the UTF-8 byte order mark, by which spreadsheet programs
    // recognise the encoding of names with accents or umlauts.
    QByteArray csv = "\xEF\xBB\xBF" + CsvRecord(JournalHeader()
                                                << QStringLiteral("Due") << QStringLiteral("Status")
                                                << QStringLiteral("Open"));
    // Tells TextRecord which columns hold numbers. After the journal's n columns come Due at n,
    // Status at n + 1 and Open at n + 2, so only the last of the three is an amount.
    const auto isAmount = [journalColumns](qsizetype column) {
        return IsAmountColumn(column) || column == journalColumns + 2;
    };
    QList<qint64> whole; // the invoices whose lines the store keeps
    // The pointers lead into rows, which is constant and outlives the map. An id enters both this
    // map and the list above together, which is what allows the lookup without a test further
    // down.
    QHash<qint64, const InvoiceListRow*> byId;
    for (const InvoiceListRow& row : rows) {
        // The fields must follow the journal's header exactly: number, date, customer, reference,
        // the amounts, the PDF file. One too many or too few would shift the columns added after
        // them and make isAmount point at the wrong one.
        QStringList fields{row.number, row.date.toString(Qt::ISODate), row.customer, row.reference};
        for (const Money& amount : row.amounts)
            fields << PlainAmount(amount);
        // For a credit note the open amount is left empty instead of being written as a number, as
        // it has no amount to be paid.
        fields << row.pdfFile << row.dueDate.toString(Qt::ISODate)
               << PaymentStatusName(row.standing.status)
               << (row.standing.status == PaymentStatus::CreditNote
                       ? QString()
                       : PlainAmount(row.standing.open));
        csv += TextRecord(fields, isAmount);
        // An invoice known by its totals only has no lines to export; if no other kind is shown,
        // the question about a second file is not asked.
        if (!row.totalsOnly) {
            whole << row.id;
            byId.insert(row.id, &row);
        }
    }
    try {
        FileRoutines::WriteChosenFile(path, csv);
        if (whole.isEmpty() ||
            Services::MsgBox(QStringLiteral("Also write the lines of these invoices to a second "
                                            "CSV file?"),
                             QStringLiteral("Export Invoices"),
                             Services::Buttons::YesNo) != Services::Answer::Yes)
            return;
        // Suggested beside the first file: "invoices.csv" leads to "invoices lines.csv". Only the
        // last extension is dropped, so "may.2.csv" gives "may.2 lines.csv".
        const QString linesPath = ChooseExportFile(
            this, QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() +
                                                 QStringLiteral(" lines.csv")));
        if (linesPath.isEmpty())
            return;
        const InvoiceStore* store = ProgramStore::Store();
        QByteArray lines =
            "\xEF\xBB\xBF" +
            CsvRecord({QStringLiteral("Number"), QStringLiteral("Date"), QStringLiteral("Customer"),
                       QStringLiteral("Quantity"), QStringLiteral("Description"),
                       QStringLiteral("Price"), QStringLiteral("Extension")});
        // Columns 5 and 6, price and extension, follow five columns of text or quantity.
        const auto isLineAmount = [](qsizetype column) { return column >= 5; };
        for (const InvoiceStore::Line& line :
             store ? store->invoiceLines(whole) : QList<InvoiceStore::Line>{}) {
            const InvoiceListRow& row = *byId.value(line.invoiceId);
            // The exact amount is written where the store has one, otherwise the text as it was
            // printed. Price and extension are judged separately, so one line can have an exact
            // extension beside a price that is only text.
            lines += TextRecord(
                {row.number, row.date.toString(Qt::ISODate), row.customer, line.quantity,
                 line.description,
                 line.exactPrice ? ExactPlainAmount(*line.exactPrice) : line.price,
                 line.exactExtension ? ExactPlainAmount(*line.exactExtension) : line.extension},
                [&](qsizetype column) {
                    // A price kept only as its text on paper is a text like any other.
                    return isLineAmount(column) &&
                           (column == 5 ? bool(line.exactPrice) : bool(line.exactExtension));
                });
        }
        FileRoutines::WriteChosenFile(linesPath, lines);
    } catch (const LorvexFailure& failure) {
        Services::MsgBox(failure.message());
    }
}

// Makes a credit note for the whole invoice and shows it for printing. Nothing is recorded here:
// up to the dialog the steps only read, check and ask, and the number is used when the user
// confirms the print there.
void frmInvoices::cmdCredit_Click() {
    const int row = ChosenRow();
    if (row < 0)
        return;
    InvoiceStore* store = ProgramStore::IsOpen() ? ProgramStore::Store() : nullptr;
    if (!store)
        return;
    // Stands outside the try block because the list is reloaded after it. It stays false when a
    // check refuses, the dialog is closed unprinted or a failure comes first.
    bool confirmed = false;
    try {
        const std::optional<StoredInvoice> invoice = store->invoice(model_->Row(row).id);
        if (!invoice)
            return;
        // The store is asked first: a credited invoice, a credit note, one known by its totals
        // only or in another currency are refused with the reason, before any question.
        const std::optional<StoredInvoice> credited = store->creditNoteOf(invoice->id);
        const QString refusal =
            CreditNote::Refusal(*invoice, credited ? credited->key() : QString());
        if (!refusal.isEmpty()) {
            if (SoundAlarm)
                Services::Beep();
            Services::MsgBox(refusal, QStringLiteral("Credit Invoice"));
            return;
        }
        if (Services::MsgBox(CreditNote::Question(*invoice), QStringLiteral("Credit Invoice"),
                             Services::Buttons::YesNo) != Services::Answer::Yes)
            return;
        // The next number, read as the invoice window reads it; used only by a confirmed print.
        const InvoiceCounterState counter = InvoiceCounter::Load(Services::Today());
        // The note is made with the number the counter stands at, and the same counter state goes
        // to the dialog, which moves it on after a confirmed print. Both must come from the one
        // Load above, or the printed number and the counter could differ.
        const StoredInvoice credit =
            CreditNote::Make(*invoice, InvoiceCounter::NumberText(counter), Services::Today());
        // The negative forms are wider than the invoice's: none may overprint its neighbours.
        if (const auto past = PrintLayout::AmountPastItsColumn(
                credit.data, PrinterDeviceSurface::PrintingFontMeasure())) {
            Services::MsgBox(QStringList{PrintLayout::OverprintText(*past) + u'.',
                                         QStringLiteral("The credit note was not printed.")});
            return;
        }
        frmCreditNote dialog(credit, counter, this);
        dialog.Run();
        confirmed = dialog.Confirmed();
    } catch (const LorvexFailure& failure) {
        Services::MsgBox(failure.message());
    }
    // A full LoadStore rather than Requery, because the total of invoices and the list of years
    // are read only there. It runs after the dialog is gone.
    if (confirmed)
        LoadStore(); // the credit note is listed, and a new year offered
}

// Hides the window instead of closing it, then shows the main menu.
void frmInvoices::cmdExit_Click() {
    FormService::Hide(this);
    FormService::Show(Forms::Splash());
}
