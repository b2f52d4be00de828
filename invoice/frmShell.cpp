#include "invoice/frmShell.h"

#include "app/Controls.h"
#include "app/Forms.h"
#include "app/LorvexRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Startup.h"
#include "app/frmSplash.h"
#include "invoice/frmInvoice.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {
// A box of the customer frame with its typing limit (0: none) and tooltip.
LorvexTextBox* makeBox(QWidget* frame, const char* name, int maxLength, const QString& toolTip,
                       int left, int top, int width) {
    auto* box = new LorvexTextBox(frame);
    box->setObjectName(QString::fromLatin1(name));
    // QLineEdit applies this limit to setText as well, so a longer remembered text is cut when
    // PickCustomer fills the box.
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
    PlaceTwips(fraCustomer, 480, 690, 4692, 3510);

    const QString streetTip = QStringLiteral("Strret Address");
    lblName = makeBoxLabel(fraCustomer, "lblName", QStringLiteral("Name"), 240, 240, 1500);
    txtName = makeBox(fraCustomer, "txtName", 30, QString(), 240, 492, 4212);
    lblStreet[0] =
        makeBoxLabel(fraCustomer, "lblStreet0", QStringLiteral("Street"), 240, 867, 1500);
    txtStreet = makeBox(fraCustomer, "txtStreet", 35, streetTip, 240, 1119, 4212);
    lblStreet[1] =
        makeBoxLabel(fraCustomer, "lblStreet1", QStringLiteral("Apt/PO Box"), 240, 1494, 1500);
    txtPO = makeBox(fraCustomer, "txtPO", 35, streetTip, 240, 1746, 4212);
    lblCity = makeBoxLabel(fraCustomer, "lblCity", QStringLiteral("City"), 270, 2121, 1500);
    txtCity = makeBox(fraCustomer, "txtCity", 0, QString(), 240, 2373, 2415);
    lblSt = makeBoxLabel(fraCustomer, "lblSt", QStringLiteral("St"), 2760, 2121, 420);
    txtSt = makeBox(fraCustomer, "txtSt", 2, QString(), 2670, 2373, 525);
    lblZip = makeBoxLabel(fraCustomer, "lblZip", QStringLiteral("Zip code"), 3300, 2121, 1140);
    txtZip =
        makeBox(fraCustomer, "txtZip", 10, QStringLiteral("Enter Zipcode here"), 3210, 2373, 1245);
    lblTel =
        makeBoxLabel(fraCustomer, "lblTel", QStringLiteral("Telephone Number"), 240, 2748, 2000);
    txtTel = makeBox(fraCustomer, "txtTel", 12, QStringLiteral("Enter telephone Number"), 240, 3000,
                     1812);

    cmdSchedule = new QPushButton(QStringLiteral("&Continue"), client);
    cmdSchedule->setObjectName(QStringLiteral("cmdSchedule"));
    cmdSchedule->setToolTip(QStringLiteral("Starts the Scheduling Process"));
    PlaceTwips(cmdSchedule, 480, 4410, 1155, 345);
    MakeFlatButton(cmdSchedule, ButtonColour::Orange);

    cmdExit = new QPushButton(QStringLiteral("&Menu"), client);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("Return  to Main Menu"));
    PlaceTwips(cmdExit, 4050, 4410, 1155, 345);
    MakeFlatButton(cmdExit, ButtonColour::Green);
    SetCancelButton(this, cmdExit);

    Image1 = MakeOrangePicture(client, QStringLiteral("Orange!"));
    PlaceTwips(Image1, 4500, 45, 600, 600);

    mnuUpgrade = menuBar()->addAction(QStringLiteral("Upgrade to Ostrel Lorvex"));

    // Tab order: the seven boxes top to bottom, then "&Continue", then "&Menu".
    const QList<QWidget*> order{txtName, txtStreet, txtPO,       txtCity, txtSt,
                                txtZip,  txtTel,    cmdSchedule, cmdExit};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdSchedule, &QPushButton::clicked, this, Guard([this] { cmdSchedule_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, Guard([this] { cmdExit_Click(); }));
    connect(mnuUpgrade, &QAction::triggered, this, Guard([] {
                LorvexRoutines::OpenWebPage(MakerSiteAddress() + QStringLiteral("/quick_buy.htm"));
            }));

    resize(TwipsToPixels(5700), TwipsToPixels(5160) + menuBar()->sizeHint().height());
}

// The fields are filled by position, and all of them are texts, so a swapped pair would compile
// and put a value in the wrong field. The texts are handed over as typed, without trimming.
CustomerFields frmShell::Customer() const {
    return CustomerFields{txtName->text(), txtStreet->text(), txtPO->text(), txtCity->text(),
                          txtSt->text(),   txtZip->text(),    txtTel->text()};
}

void frmShell::FormActivated() {
    // Each visit starts a new customer.
    for (LorvexTextBox* box : {txtName, txtStreet, txtPO, txtCity, txtSt, txtZip, txtTel})
        box->clear();
    txtName->setFocus();
}

void frmShell::cmdSchedule_Click() {
    // Nothing is checked: an empty customer is accepted. The boxes keep their text while the
    // window is hidden, for the invoice window and printing to read.
    FormService::Hide(this);
    FormService::Show(Forms::Invoice());
}

// Nothing is saved on leaving; the text in the boxes lasts until FormActivated clears it at the
// next visit.
void frmShell::cmdExit_Click() {
    FormService::Hide(this);
    FormService::Show(Forms::Splash());
}
