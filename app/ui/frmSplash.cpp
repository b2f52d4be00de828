/*
 * Builds the main menu window and leads from it to the setup, invoicing, stored invoices and about
 * windows, or to web pages. The constructor makes the widgets and wires the signals once; whatever
 * can change while the program runs is filled in later, at each activation. Handlers that lead to
 * another window hide this one and show the other through FormService, while closing this window
 * ends the program.
 */
#include "app/ui/frmSplash.h"

#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/ui/Controls.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmAbout.h"
#include "invoice/ui/frmShell.h"
#include "records/ProgramStore.h"
#include "records/ui/frmInvoices.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/frmSetup.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

// The widgets are children of the window, its central widget or its menu bar, so Qt deletes them
// with their parents and the member pointers must not be deleted by hand.
frmSplash::frmSplash() {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Free LORVEX by VANDREL Co"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setFont(QFont(QStringLiteral("Arial"), 8));

    // Positions are left, top, width and height in twips. The three centred labels share a middle
    // at about 2572: 1110 + 2925/2, 1312 + 2520/2 and 1822 + 1500/2. Changing a left edge or a
    // width alone breaks that line-up.
    lblProductName =
        MakeLabel(client, QStringLiteral("Ostrel Lorvex (Free)"), 1110, 390, 2925, 330);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblProductName->setToolTip(QStringLiteral("The Name of this program"));
    lblProductName->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    lblProductName->setAlignment(Qt::AlignCenter);

    // Stays empty until FormActivated adds the notice and the year; the version label's first text
    // is replaced there too.
    lblLegalNotice = MakeLabel(client, QString(), 1312, 1050, 2520, 225);
    lblLegalNotice->setObjectName(QStringLiteral("lblLegalNotice"));
    lblLegalNotice->setAlignment(Qt::AlignCenter);
    // A little wider than its design size, centred on the same point, so the version never clips.
    lblVersion = MakeLabel(client, QStringLiteral("Version No"), 1822, 1350, 1500, 225);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);

    lblWarning[0] =
        MakeWrappedLabel(client,
                         QStringLiteral("This program is protected by copyright law and "
                                        "international treaties."),
                         210, 1800, 3075, 480);
    lblWarning[1] =
        MakeLabel(client, QStringLiteral("Free for small businesses."), 300, 2340, 2085, 225);
    lblRunning =
        MakeWrappedLabel(client,
                         QStringLiteral("Vandrel Programs share files. Exit all other Vandrel "
                                        "Programs before continuing...."),
                         180, 2730, 3015, 735);
    lblRunning->setObjectName(QStringLiteral("lblRunning"));

    cmdContinue = new QPushButton(QStringLiteral("Continue"), client);
    cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
    PlaceTwips(cmdContinue, 3540, 2940, 1395, 315);
    MakeFlatButton(cmdContinue, ButtonColour::Orange);

    Image1 = MakeOrangePicture(client, QStringLiteral("Orange!"));
    PlaceTwips(Image1, 4200, 1700, 700, 700);

    QMenu* files = menuBar()->addMenu(QStringLiteral("Files"));
    // Keeps the action that stands for the menu in the bar, not the QMenu itself.
    mnuFiles = files->menuAction();
    mnuCreate = files->addAction(QStringLiteral("Create/Modify"));
    mnuVisit = files->addAction(QStringLiteral("Visit Us- Download TBYB"));
    mnuBasic = files->addAction(QStringLiteral("Buy Ostrel Lorvex"));
    mnuInvoices = files->addAction(QStringLiteral("Printed &Invoices"));
    mnuExit = files->addAction(QStringLiteral("Exit"));
    mnuAbout = menuBar()->addAction(QStringLiteral("About"));
    mnuHelp = menuBar()->addAction(QStringLiteral("Help"));

    // Passing this as the context drops each connection when the window is destroyed. The lambdas
    // that open web pages or exit capture nothing, as they touch no member.
    connect(cmdContinue, &QPushButton::clicked, this, Guard([this] { cmdContinue_Click(); }));
    connect(mnuCreate, &QAction::triggered, this, Guard([this] { mnuCreate_Click(); }));
    connect(mnuAbout, &QAction::triggered, this, Guard([this] { mnuAbout_Click(); }));
    connect(mnuVisit, &QAction::triggered, this, Guard([] {
                Startup::OpenWebPage(MakerSiteAddress() + QStringLiteral("/beforeyoubuy.htm"));
            }));
    connect(mnuBasic, &QAction::triggered, this, Guard([] {
                Startup::OpenWebPage(MakerSiteAddress() + QStringLiteral("/quick_buy.htm"));
            }));
    connect(mnuHelp, &QAction::triggered, this, Guard([] {
                Startup::OpenWebPage(MakerSiteAddress() +
                                     QStringLiteral("/User Manuals/OstrelLorvexFree User.pdf"));
            }));
    connect(mnuInvoices, &QAction::triggered, this, Guard([this] {
                FormService::Hide(this);
                FormService::Show(Forms::Invoices());
            }));
    connect(mnuExit, &QAction::triggered, this, Guard([] { Startup::EndProgram(); }));

    // The menu bar's height is added because the controls are placed below it. The lowest,
    // lblRunning, ends at 2730 + 735 = 3465 of the 3500 twips, and cmdContinue reaches 3540 + 1395
    // = 4935 of the 5200.
    resize(TwipsToPixels(5200), TwipsToPixels(3500) + menuBar()->sizeHint().height());
}

QString frmSplash::LegalNoticeText() {
    // The trailing space separates the notice from the year that FormActivated appends.
    return QStringLiteral("Copyright (c) Vandrel Co ");
}

// Reads the date again at each activation, so a window left open over New Year shows the new year
// the next time it is activated.
void frmSplash::FormActivated() {
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(VersionMajor())
                            .arg(VersionMinor())
                            .arg(VersionRevision()));
    lblLegalNotice->setText(LegalNoticeText() +
                            QString::number(Services::Today().year()).rightJustified(4, u'0'));
    ShowOverdueCount();
}

// A closed store or a failed count leaves overdue at 0, which gives the plain caption, just as
// when nothing is overdue. The text is built from the bare caption each time, so counts never pile
// up.
void frmSplash::ShowOverdueCount() {
    qint64 overdue = 0;
    if (ProgramStore::IsOpen()) {
        try {
            overdue = ProgramStore::Store()->overdueCount(Services::Today());
        } catch (const LorvexFailure&) {
            // The count is a reminder only: the window names what failed when it is opened.
        }
    }
    const QString caption = QStringLiteral("Printed &Invoices");
    mnuInvoices->setText(overdue > 0 ? caption + QStringLiteral(" (%1 overdue)").arg(overdue)
                                     : caption);
}

void frmSplash::FormAboutToClose(CloseReason) {
    // The main menu window is the program's lifeline: however it closes, the program ends.
    Startup::EndProgram();
}

// Invoicing opens only if the business file exists as a regular file and no setup is pending;
// PendingSetup is not asked when the file is missing.
void frmSplash::cmdContinue_Click() {
    FormService::Hide(this);
    // Looked up directly: start-up has already restored the file from Backup if it could. While
    // a settings file set aside or an option out of bounds waits for a save, no invoice is made:
    // Continue leads to the setup window.
    if (QFileInfo(FileRoutines::DataFilePath(Settings::BusinessFile)).isFile() &&
        !Settings::PendingSetup())
        FormService::Show(Forms::Shell());
    else
        FormService::Show(Forms::Setup());
}

void frmSplash::mnuCreate_Click() {
    frmSetup* setup = Forms::Setup();
    // Selected before the window is shown, so that it appears on its first tab; Continue shows the
    // setup window without this step.
    setup->SelectFirstTab();
    FormService::Show(setup);
    FormService::Hide(this);
}

void frmSplash::mnuAbout_Click() {
    FormService::Hide(this);
    FormService::Show(Forms::About());
}
