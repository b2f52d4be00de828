/*
 * Takes one customer's details and leads on to the invoice window or back to the menu. While a
 * name is typed, matching remembered customers are read from the store into offered_ and shown in
 * a floating list; picking one fills the boxes. Row n of the list is entry n of offered_, so the
 * two are filled and emptied together. The name box keeps the focus throughout, and the event
 * filter on it passes the open list its keys. Continuing checks the raw text first, then hides
 * this window with its boxes still filled; the next activation empties them.
 */
#include "invoice/ui/frmShell.h"

#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/TrimSpaces.h"
#include "app/ui/Controls.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/frmInvoice.h"
#include "settings/BusinessDetails.h"
#include "settings/TaxIdentifiers.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringListModel>

namespace {
// A box of the customer frame with its typing limit (0: none) and tooltip.
LorvexTextBox* makeBox(QWidget* frame, const char* name, int maxLength, const QString& toolTip,
                       int left, int top, int width) {
    auto* box = new LorvexTextBox(frame);
    box->setObjectName(QString::fromLatin1(name));
    // With 0 the box keeps its default limit. A positive limit also cuts text set by code, so a
    // picked customer is held to the same length as a typed one.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setToolTip(toolTip);
    PlaceTwips(box, left, top, width, 348);
    return box;
}

QLabel* makeBoxLabel(QWidget* frame, const char* name, const QString& caption, int left, int top,
                     int width) {
    QLabel* label = MakeLabel(frame, caption, left, top, width, 225);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

// Builds the controls in design units (twips, 1440 to the inch) and only then connects the
// handlers, so none of them can meet a control that does not exist yet.
frmShell::frmShell() {
    setObjectName(QStringLiteral("frmShell"));
    setWindowTitle(QStringLiteral("Customer Entry    "));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setFont(QFont(QStringLiteral("Arial"), 8));

    Label1 = MakeLabel(client, QStringLiteral("Enter Customer Data"), 1941, 390, 1770, 225);
    Label1->setObjectName(QStringLiteral("Label1"));

    fraCustomer = new QGroupBox(QStringLiteral("Account Information"), client);
    fraCustomer->setObjectName(QStringLiteral("fraCustomer"));
    fraCustomer->setToolTip(QStringLiteral("Used to Display/Modify or Enter Customer Data"));
    PlaceTwips(fraCustomer, 480, 690, 4692, 4137);

    const QString streetTip = QStringLiteral("Strret Address");
    lblName = makeBoxLabel(fraCustomer, "lblName", QStringLiteral("Name"), 240, 240, 1500);
    txtName =
        makeBox(fraCustomer, "txtName", CustomerRecords::NameLength, QString(), 240, 492, 4212);
    lblStreet[0] =
        makeBoxLabel(fraCustomer, "lblStreet0", QStringLiteral("Street"), 240, 867, 1500);
    txtStreet = makeBox(fraCustomer, "txtStreet", CustomerRecords::StreetLength, streetTip, 240,
                        1119, 4212);
    lblStreet[1] =
        makeBoxLabel(fraCustomer, "lblStreet1", QStringLiteral("Apt/PO Box"), 240, 1494, 1500);
    txtPO = makeBox(fraCustomer, "txtPO", CustomerRecords::POLength, streetTip, 240, 1746, 4212);
    lblCity = makeBoxLabel(fraCustomer, "lblCity", QStringLiteral("City"), 270, 2121, 1500);
    txtCity =
        makeBox(fraCustomer, "txtCity", CustomerRecords::CityLength, QString(), 240, 2373, 2415);
    lblSt = makeBoxLabel(fraCustomer, "lblSt", QStringLiteral("St"), 2760, 2121, 420);
    txtSt = makeBox(fraCustomer, "txtSt", CustomerRecords::StLength, QString(), 2670, 2373, 525);
    lblZip = makeBoxLabel(fraCustomer, "lblZip", QStringLiteral("Zip code"), 3300, 2121, 1140);
    txtZip = makeBox(fraCustomer, "txtZip", CustomerRecords::ZipLength,
                     QStringLiteral("Enter Zipcode here"), 3210, 2373, 1245);
    lblTel =
        makeBoxLabel(fraCustomer, "lblTel", QStringLiteral("Telephone Number"), 240, 2748, 2000);
    txtTel = makeBox(fraCustomer, "txtTel", CustomerRecords::TelLength,
                     QStringLiteral("Enter telephone Number"), 240, 3000, 1812);

    // Beside the telephone and below it, the boxes for invoices within Europe.
    lblCountry =
        makeBoxLabel(fraCustomer, "lblCountry", QStringLiteral("Countr&y"), 2160, 2748, 600);
    cboCountry = new QComboBox(fraCustomer);
    cboCountry->setObjectName(QStringLiteral("cboCountry"));
    // The box takes the focus by Tab or click, but not by a turn of the mouse wheel.
    cboCountry->setFocusPolicy(Qt::StrongFocus);
    // The blank first entry lets the country be left out. The box is not editable, so a code
    // outside this list can only come in through ShowCountry.
    cboCountry->addItems(QStringList{QString()} + TaxIdentifiers::CountryCodes());
    PlaceTwips(cboCountry, 2160, 3000, 645, 348);
    lblVatId = makeBoxLabel(fraCustomer, "lblVatId", QStringLiteral("&VAT ID"), 2910, 2748, 1500);
    txtVatId =
        makeBox(fraCustomer, "txtVatId", CustomerRecords::VatIdLength,
                QStringLiteral("With its country prefix, such as DE123456789"), 2910, 3000, 1542);
    lblBuyerReference = makeBoxLabel(fraCustomer, "lblBuyerReference",
                                     QStringLiteral("Buyer &Reference"), 240, 3375, 2000);
    txtBuyerReference =
        makeBox(fraCustomer, "txtBuyerReference", CustomerRecords::BuyerReferenceLength,
                QStringLiteral("The reference the buyer asked to be quoted"), 240, 3627, 4212);
    const QList<std::pair<QLabel*, QWidget*>> named{
        {lblCountry, cboCountry}, {lblVatId, txtVatId}, {lblBuyerReference, txtBuyerReference}};
    for (const auto& [label, box] : named) {
        // The ampersand in a label's caption works as a shortcut only through its buddy: Alt+Y
        // goes to the country, Alt+V to the VAT identifier and Alt+R to the buyer reference.
        label->setBuddy(box);
        // The text is copied first because remove() changes the string it is called on. "Countr&y"
        // is announced as "Country" while the label keeps its shortcut.
        box->setAccessibleName(QString(label->text()).remove(u'&'));
    }

    cmdSchedule = new QPushButton(QStringLiteral("&Continue"), client);
    cmdSchedule->setObjectName(QStringLiteral("cmdSchedule"));
    cmdSchedule->setToolTip(QStringLiteral("Starts the Scheduling Process"));
    PlaceTwips(cmdSchedule, 480, 5037, 1155, 345);
    MakeFlatButton(cmdSchedule, ButtonColour::Orange);

    cmdExit = new QPushButton(QStringLiteral("&Menu"), client);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("Return  to Main Menu"));
    PlaceTwips(cmdExit, 4050, 5037, 1155, 345);
    MakeFlatButton(cmdExit, ButtonColour::Green);
    SetCancelButton(this, cmdExit);

    Image1 = MakeOrangePicture(client, QStringLiteral("Orange!"));
    PlaceTwips(Image1, 4500, 45, 600, 600);

    mnuUpgrade = menuBar()->addAction(QStringLiteral("Upgrade to Ostrel Lorvex"));

    // The list floats over the frame below the name box. It is a child of the window itself,
    // not of its content, so that the resize service leaves its place to OfferCustomers. It never
    // takes the focus: typing goes on in the name box, which hands it the arrow keys, Enter and
    // Escape while it is open.
    lstCustomers = new QListView(this);
    lstCustomers->setObjectName(QStringLiteral("lstCustomers"));
    lstCustomers->setAccessibleName(QStringLiteral("Remembered customers"));
    lstCustomers->setFocusPolicy(Qt::NoFocus);
    lstCustomers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height let OfferCustomers measure row 0 and multiply.
    lstCustomers->setUniformItemSizes(true);
    lstCustomers->setContextMenuPolicy(Qt::CustomContextMenu);
    offeredNames_ = new QStringListModel(this);
    lstCustomers->setModel(offeredNames_);
    lstCustomers->hide();
    mnuCustomer = new QMenu(this);
    mnuForget = mnuCustomer->addAction(QStringLiteral("&Forget This Customer..."));
    // Installed only after the list is made, because the filter asks lstCustomers whether it is
    // visible on key presses in this box.
    txtName->installEventFilter(this);

    // Tab order: the seven boxes top to bottom, the country, VAT identifier and buyer
    // reference, then "&Continue", then "&Menu".
    const QList<QWidget*> order{txtName,     txtStreet, txtPO,      txtCity,  txtSt,
                                txtZip,      txtTel,    cboCountry, txtVatId, txtBuyerReference,
                                cmdSchedule, cmdExit};
    // Each call links one neighbour to the next, so the 12 controls need 11 calls, beginning with
    // the name and street boxes at i = 1.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdSchedule, &QPushButton::clicked, this, Guard([this] { cmdSchedule_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, Guard([this] { cmdExit_Click(); }));
    // textEdited reports the user's typing only, not setText() or clear(). Filling the boxes from
    // a picked customer or emptying them on activation therefore does not open the list;
    // textChanged would.
    connect(txtName, &QLineEdit::textEdited, this, Guard([this] { OfferCustomers(); }));
    connect(lstCustomers, &QListView::clicked, this,
            Guard([this](const QModelIndex& index) { PickCustomer(index.row()); }));
    connect(lstCustomers, &QWidget::customContextMenuRequested, this,
            Guard([this](const QPoint& at) {
                const QModelIndex index = lstCustomers->indexAt(at);
                if (!index.isValid())
                    return;
                lstCustomers->setCurrentIndex(index);
                // popup() returns at once, so the row is kept until the menu entry is triggered.
                // If the list has closed by then, offered_ is empty and ForgetCustomer's range
                // check turns the row away.
                menuRow_ = index.row();
                // The position of the request is relative to the list's viewport, not to its outer
                // frame, so it is mapped from there.
                mnuCustomer->popup(lstCustomers->viewport()->mapToGlobal(at));
            }));
    connect(mnuForget, &QAction::triggered, this, Guard([this] { ForgetCustomer(menuRow_); }));
    connect(mnuUpgrade, &QAction::triggered, this, Guard([] {
                Startup::OpenWebPage(MakerSiteAddress() + QStringLiteral("/quick_buy.htm"));
            }));

    // The design height covers the content alone, so the menu bar's height is added to it.
    resize(TwipsToPixels(5700), TwipsToPixels(5787) + menuBar()->sizeHint().height());
}

// Gives the boxes' text exactly as entered. The values are matched to the record by position, and
// since they are all strings, a changed order would still compile and put text in the wrong field.
CustomerFields frmShell::Typed() const {
    return CustomerFields{
        txtName->text(),  txtStreet->text(),        txtPO->text(),  txtCity->text(),
        txtSt->text(),    txtZip->text(),           txtTel->text(), cboCountry->currentText(),
        txtVatId->text(), txtBuyerReference->text()};
}

// The normalised form of the entry, worked out afresh from the boxes at each call. The check in
// cmdSchedule_Click uses Typed() instead.
CustomerFields frmShell::Customer() const {
    return NormalisedCustomer(Typed());
}

// Selects a country, first adding it when the list lacks it, so that a remembered code is not
// lost. The match is exact, including case. With 30 entries, a new one goes in at index 30, the
// count becomes 31, and 31 - 1 selects it. Added entries stay for later visits.
void frmShell::ShowCountry(const QString& country) {
    int index = cboCountry->findText(country);
    if (index < 0) {
        cboCountry->addItem(country);
        index = cboCountry->count() - 1;
    }
    cboCountry->setCurrentIndex(index);
}

void frmShell::FormActivated() {
    // Each visit starts a new customer, in the business's own country.
    for (LorvexTextBox* box :
         {txtName, txtStreet, txtPO, txtCity, txtSt, txtZip, txtTel, txtVatId, txtBuyerReference})
        box->clear();
    ShowCountry(Settings::CurrentBusinessDetails().Country);
    CloseCustomerList();
    txtName->setFocus();
}

void frmShell::FormDeactivated() {
    CloseCustomerList();
}

// Rebuilds the list for the name box's present text. It runs after each edit, on Down while the
// list is closed, and after a customer is forgotten. When nothing matches or the store fails, the
// list ends up closed and empty.
void frmShell::OfferCustomers() {
    try {
        offered_ = CustomerRecords::OfferedCustomers(txtName->text());
    } catch (const LorvexFailure&) {
        offered_.clear(); // the store said why at start-up; only the pick list is missing
    }
    if (offered_.isEmpty()) {
        CloseCustomerList();
        return;
    }
    QStringList names;
    names.reserve(offered_.size());
    for (const CustomerFields& c : offered_) {
        const QString city = c.city.trimmed();
        // The city tells customers of the same name apart: "Baker" in " York " is listed as
        // "Baker, York", and without a city as "Baker" alone. This text is for display only;
        // picking reads the record in offered_.
        names << (city.isEmpty() ? c.name : c.name + QStringLiteral(", ") + city);
    }
    offeredNames_->setStringList(names);
    // Nothing is highlighted until the user moves to an entry: Enter alone picks nothing.
    lstCustomers->setCurrentIndex(QModelIndex());
    // Set before the row height is measured below, since that height depends on the font.
    lstCustomers->setFont(txtName->font());
    // At most eight rows show at once and the rest scroll: 3 matches give 3 rows, 20 give 8. Page
    // Up and Page Down in CustomerListKey move by the same eight.
    const int rows = int(std::min<qsizetype>(offered_.size(), 8));
    const int frame = 2 * lstCustomers->frameWidth();
    // The name box lies inside the frame while the list belongs to the window, so the box's corner
    // is converted to window coordinates.
    const QRect box(txtName->mapTo(this, QPoint(0, 0)), txtName->size());
    // QRect::bottom() is the last pixel row inside the box. For a box at 100 with height 23 it is
    // 122, and the list starts at 123.
    lstCustomers->setGeometry(box.left(), box.bottom() + 1, box.width(),
                              rows * lstCustomers->sizeHintForRow(0) + frame);
    lstCustomers->show();
    lstCustomers->raise();
}

// Emptying offered_ as well as hiding the list makes any row number still held elsewhere fail the
// range checks. Calling this on a closed list does no harm.
void frmShell::CloseCustomerList() {
    lstCustomers->hide();
    offered_.clear();
    offeredNames_->setStringList({});
}

void frmShell::PickCustomer(int row) {
    if (row < 0 || row >= offered_.size())
        return;
    // A copy, not a reference: CloseCustomerList empties offered_ on the next line, while the
    // fields are still needed below.
    const CustomerFields c = offered_[row];
    CloseCustomerList();
    const QList<std::pair<LorvexTextBox*, QString>> fill{
        {txtName, c.name}, {txtStreet, c.street}, {txtPO, c.po},  {txtCity, c.city},
        {txtSt, c.st},     {txtZip, c.zip},       {txtTel, c.tel}};
    for (const auto& [box, text] : fill)
        box->setText(text);
    txtVatId->setText(c.vatId);
    txtBuyerReference->setText(c.buyerReference);
    // A customer kept before countries were kept is in the business's own country.
    ShowCountry(c.country.isEmpty() ? Settings::CurrentBusinessDetails().Country : c.country);
    txtName->setFocus();
}

void frmShell::ForgetCustomer(int row) {
    if (row < 0 || row >= offered_.size())
        return;
    // Copied before the question is asked, because events keep running while the message is open
    // and offered_ may change meanwhile.
    const QString name = offered_[row].name;
    if (Services::MsgBox(QStringLiteral("Forget the customer %1?").arg(TrimSpaces(name)),
                         QStringLiteral("Forget Customer"),
                         Services::Buttons::YesNo) != Services::Answer::Yes)
        return;
    try {
        // The store gets the name as it was offered; the trimmed form serves only the question.
        CustomerRecords::ForgetRememberedCustomer(name);
    } catch (const LorvexFailure& failure) {
        // Not written, so not forgotten: the list stays as the store holds it.
        Services::MsgBox(failure.message());
        return;
    }
    txtName->setFocus();
    // Asks the store again for the same typed text, so the forgotten entry goes and the others
    // stay on offer. If it was the last match, the list closes.
    OfferCustomers();
}

// Handles a key for the open list and answers whether it was used up. Moves stop at the ends and
// do not wrap round. The list is open only with at least one entry, so last is 0 or more.
bool frmShell::CustomerListKey(int key) {
    const int current = lstCustomers->currentIndex().row(); // -1: none highlighted
    const int last = int(offered_.size()) - 1;
    switch (key) {
    case Qt::Key_Down:
        // With none highlighted current is -1, so the first Down gives row 0.
        lstCustomers->setCurrentIndex(offeredNames_->index(std::min(current + 1, last)));
        return true;
    case Qt::Key_Up:
        lstCustomers->setCurrentIndex(offeredNames_->index(std::max(current - 1, 0)));
        return true;
    case Qt::Key_PageDown:
        // Among 20 entries, Page Down goes from none (-1) to row 7, then 15, then stops at 19.
        lstCustomers->setCurrentIndex(offeredNames_->index(std::min(current + 8, last)));
        return true;
    case Qt::Key_PageUp:
        lstCustomers->setCurrentIndex(offeredNames_->index(std::max(current - 8, 0)));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter picks the highlighted customer; with none highlighted it only closes the list.
        if (current >= 0)
            PickCustomer(current);
        else
            CloseCustomerList();
        return true;
    case Qt::Key_Escape:
        CloseCustomerList(); // the typed name stays
        return true;
    default:
        // Other keys go on to the name box. A typed letter changes the text there, and that edit
        // rebuilds the list.
        return false;
    }
}

bool frmShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtName)
        return LorvexForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // While the list is open, Enter and Escape are its own, not the window's "&Menu".
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (lstCustomers->isVisible() &&
            (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Accepting this event tells Qt not to treat the key as a shortcut but to send it as
            // an ordinary key press, which the case below then hands to the list.
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (lstCustomers->isVisible())
            return CustomerListKey(keyEvent->key());
        // A plain Down opens the list without any typing. The key is used up only if there was
        // something to offer; otherwise the box handles it as usual.
        if (keyEvent->key() == Qt::Key_Down && keyEvent->modifiers() == Qt::NoModifier) {
            OfferCustomers();
            return lstCustomers->isVisible();
        }
        break;
    }
    case QEvent::FocusOut: {
        // A context menu or a question over the list leaves it open; moving on closes it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A click on the list causes no FocusOut, as the list never takes the focus, so it is
        // still open when the click arrives. The event also goes on to the base class, whatever
        // the reason.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            CloseCustomerList();
        break;
    }
    default:
        break;
    }
    return LorvexForm::eventFilter(watched, event);
}

void frmShell::cmdSchedule_Click() {
    // An empty customer is accepted; only a country or VAT identifier that is none is refused,
    // named, with the focus in its box and nothing lost. The boxes keep their text while the
    // window is hidden, for the invoice window and printing to read.
    if (const QList<CustomerRefusal> refusals = CustomerDetailsRefusals(Typed());
        !refusals.isEmpty()) {
        // All refusals are shown in one message, but only the first decides which box gets the
        // focus.
        QStringList lines;
        for (const CustomerRefusal& refusal : refusals)
            lines << refusal.message;
        // The cast gives both branches the common type QWidget*, without which the two box types
        // would not compile in one expression.
        QWidget* box =
            refusals.first().field == u"country" ? static_cast<QWidget*>(cboCountry) : txtVatId;
        Services::MsgBox(lines.join(u'\n'), QStringLiteral("Customer Entry"));
        // After the message, in the box to correct, its text selected.
        box->setFocus();
        if (box == txtVatId)
            txtVatId->selectAll();
        return;
    }
    FormService::Hide(this);
    FormService::Show(Forms::Invoice());
}

// Leaves without checking or asking about what was typed.
void frmShell::cmdExit_Click() {
    FormService::Hide(this);
    FormService::Show(Forms::Splash());
}
