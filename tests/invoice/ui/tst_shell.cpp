// The customer window: layout, typing limits, tab order, its buttons, menu and close box.
#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "print/CustomerBlock.h"
#include "records/CustomerRecords.h"
#include "records/InvoiceStore.h"
#include "records/ProgramStore.h"
#include "settings/BusinessDetails.h"
#include "settings/TaxIdentifiers.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// The order of this list is a contract. typeCustomer's texts, the index column of boxes_data, the
// labels in boxes and the lists compared with textsOf all go by position, so a box put in the
// middle shifts them all. The country, VAT ID and buyer reference are left out; buyerBoxes checks
// those.
QList<LorvexTextBox*> boxesOf(frmShell* shell) {
    return {shell->txtName, shell->txtStreet, shell->txtPO, shell->txtCity,
            shell->txtSt,   shell->txtZip,    shell->txtTel};
}

// Types each text as key presses sent straight to its box, so the focus does not matter but the
// typing limits do. The texts fit them: "IL" fills the state box's 2 characters and "555-0100"
// takes 8 of the telephone box's 12.
void typeCustomer(frmShell* shell) {
    const QStringList texts{"Jane Doe", "12 Elm St", "Apt 4",   "Springfield",
                            "IL",       "62704",     "555-0100"};
    for (int i = 0; i < texts.size(); ++i)
        QTest::keyClicks(boxesOf(shell)[i], texts[i]);
}

// Shows the customer window the way the main menu does.
frmShell* openFromMenu(const TempProgramFolder& folder) {
    // Written before the main menu's button is clicked, so the business data is already in the
    // folder when the click is handled.
    folder.write("MyBusinessData.txt", "\"Shop\"\r\n");
    frmSplash* splash = Forms::Splash();
    FormService::Show(splash);
    splash->cmdContinue->click();
    // Null when the click did not lead to the customer window. QVERIFY returns without a value and
    // so cannot stand in this function; the callers check the pointer before they use it.
    return FormService::Find<frmShell>();
}
} // namespace

// Qt Test runs the private slots by name, and a slot ending in _data supplies the rows for the
// test of the same name. Each test makes its own TempProgramFolder first and RecordedServices
// after it, so on leaving the test the services go before the folder does. Both must exist before
// a window is opened.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and after each row of one with data, also when a
    // check failed and the test returned early. No test therefore has to tidy up the program's
    // state itself.
    void cleanup() {
        // What the closing asks (the end's backup of a store whose folder is gone, say) is
        // answered here: the test's own services went with its function.
        RecordedServices closing;
        // Must stay below the declaration of closing, which has to be alive while this call asks
        // its questions.
        ResetProgramState();
    }
    void layout();
    void boxes_data();
    void boxes();
    void tabOrder();
    void buyerBoxes();
    void countryIsTheBusinesss_data();
    void countryIsTheBusinesss();
    void buyerDetailsReadAtContinue_data();
    void buyerDetailsReadAtContinue();
    void pickFillsBuyerDetails();
    void continueKeepsCustomerForInvoice();
    void emptyCustomerBlock();
    void menuThenContinueShowsEmptyBoxes();
    void escapeIsMenu();
    void upgradeOpensPurchasePage();
    void closeBoxEndsProgram();
    void pickFillsEveryBox_data();
    void pickFillsEveryBox();
    void nothingChangesWithoutAPick();
    void escapeClosesListKeepsText();
    void forgetAsksFirst_data();
    void forgetAsksFirst();
    void unreadableListIsReported();
    void storeCustomersOffered();
};

// Takes the window straight from Forms::Shell() and not through the main menu, so it is examined
// as built, before it has been shown. The checks at the end hold it to that: building it neither
// shows it nor raises a message.
void TestShell::layout() {
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = Forms::Shell();
    // Texts are compared exactly, so the four blanks at the end of the title count, as do the two
    // blanks inside the tool tip of "&Menu" below.
    QCOMPARE(shell->windowTitle(), QString("Customer Entry    "));
    QCOMPARE(shell->font().family(), QString("Arial"));
    QCOMPARE(shell->Label1->text(), QString("Enter Customer Data"));
    // TwipsRect takes left, top, width and height in that order, and the result is compared with
    // the widget's geometry inside its parent: the window for this label, the frame for the boxes
    // in boxes_data.
    QCOMPARE(shell->Label1->geometry(), TwipsRect(1941, 390, 1770, 225));
    QCOMPARE(shell->fraCustomer->title(), QString("Account Information"));
    QCOMPARE(shell->fraCustomer->toolTip(),
             QString("Used to Display/Modify or Enter Customer Data"));
    QCOMPARE(shell->fraCustomer->geometry(), TwipsRect(480, 690, 4692, 4137));
    QCOMPARE(shell->cmdSchedule->text(), QString("&Continue"));
    QCOMPARE(shell->cmdSchedule->toolTip(), QString("Starts the Scheduling Process"));
    QCOMPARE(shell->cmdSchedule->geometry(), TwipsRect(480, 5037, 1155, 345));
    // Asks only that the colour's name occurs somewhere in the style sheet, so the rest of the
    // button's style can change without breaking the test.
    QVERIFY(shell->cmdSchedule->styleSheet().contains(ButtonColour::Orange.name()));
    QCOMPARE(shell->cmdExit->text(), QString("&Menu"));
    QCOMPARE(shell->cmdExit->toolTip(), QString("Return  to Main Menu"));
    QCOMPARE(shell->cmdExit->geometry(), TwipsRect(4050, 5037, 1155, 345));
    QVERIFY(shell->cmdExit->styleSheet().contains(ButtonColour::Green.name()));
    QCOMPARE(shell->mnuUpgrade->text(), QString("Upgrade to Ostrel Lorvex"));
    QCOMPARE(shell->Image1->toolTip(), QString("Orange!"));
    QVERIFY(!shell->isVisible());
    QVERIFY(services.messages.isEmpty());
}

// The row's name is itself test data: boxes compares it with the box's objectName. labelAt holds
// plain numbers that boxes converts, while geometry is converted here already. In each row the
// box's top is 252 below its label's, as 492 is below 240 for the name.
void TestShell::boxes_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QPoint>("labelAt");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("limit"); // 0: none
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("txtName") << 0 << "Name" << QPoint(240, 240) << TwipsRect(240, 492, 4212, 348)
                             << 30 << "";
    QTest::newRow("txtStreet") << 1 << "Street" << QPoint(240, 867)
                               << TwipsRect(240, 1119, 4212, 348) << 35 << "Strret Address";
    QTest::newRow("txtPO") << 2 << "Apt/PO Box" << QPoint(240, 1494)
                           << TwipsRect(240, 1746, 4212, 348) << 35 << "Strret Address";
    // The label's left edge is not that of its box here (270 against 240), nor in the next two
    // rows, which is why labelAt has a column of its own.
    QTest::newRow("txtCity") << 3 << "City" << QPoint(270, 2121) << TwipsRect(240, 2373, 2415, 348)
                             << 0 << "";
    QTest::newRow("txtSt") << 4 << "St" << QPoint(2760, 2121) << TwipsRect(2670, 2373, 525, 348)
                           << 2 << "";
    QTest::newRow("txtZip") << 5 << "Zip code" << QPoint(3300, 2121)
                            << TwipsRect(3210, 2373, 1245, 348) << 10 << "Enter Zipcode here";
    QTest::newRow("txtTel") << 6 << "Telephone Number" << QPoint(240, 2748)
                            << TwipsRect(240, 3000, 1812, 348) << 12 << "Enter telephone Number";
}

void TestShell::boxes() {
    QFETCH(int, index);
    QFETCH(QString, label);
    QFETCH(QPoint, labelAt);
    QFETCH(QRect, geometry);
    QFETCH(int, limit);
    QFETCH(QString, toolTip);
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = Forms::Shell();
    // Same order as boxesOf, since one index picks both the box and its label. lblStreet is an
    // array: element 0 belongs to the street and element 1 to the apartment line.
    const QList<QLabel*> labels{shell->lblName, shell->lblStreet[0], shell->lblStreet[1],
                                shell->lblCity, shell->lblSt,        shell->lblZip,
                                shell->lblTel};
    LorvexTextBox* box = boxesOf(shell)[index];
    QCOMPARE(box->objectName(), QString(QTest::currentDataTag()));
    QCOMPARE(box->parentWidget(), shell->fraCustomer);
    QCOMPARE(box->geometry(), geometry);
    QCOMPARE(box->toolTip(), toolTip);
    QCOMPARE(labels[index]->text(), label);
    QCOMPARE(labels[index]->parentWidget(), shell->fraCustomer);
    // Zero width and height, because only the corner is wanted. The label's size is not checked
    // and may follow its text and font.
    QCOMPARE(labels[index]->pos(), TwipsRect(labelAt.x(), labelAt.y(), 0, 0).topLeft());

    // The limit holds for typing and for pasting alike; the city box takes anything.
    const QString longText(60, u'x');
    // 60 characters are more than the largest limit in the table, 35. The name box keeps 30 of
    // them; the city box, with limit 0, keeps all 60.
    QTest::keyClicks(box, longText);
    QCOMPARE(box->text().size(), limit ? limit : 60);
    // Without this the box would still be full, the paste could add nothing, and the size check
    // below would pass without having tried pasting at all.
    box->clear();
    // Twice the typed length, 120 characters, so that the city box's result after pasting cannot
    // be mistaken for what typing left there.
    QApplication::clipboard()->setText(longText + longText);
    box->paste();
    QCOMPARE(box->text().size(), limit ? limit : 120);
}

void TestShell::tabOrder() {
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && shell->isVisible());
    // Qt reports a focus widget only once the window is active, and the window system may take a
    // moment over that. Without the wait the next check could see null.
    QVERIFY(QTest::qWaitForWindowActive(shell));
    QCOMPARE(QApplication::focusWidget(), shell->txtName);
    // Starts from the name box and ends there again after twelve Tabs, so the last entry also
    // proves that the order wraps round. A new box that takes the focus has to be added here in
    // its place.
    const QList<QWidget*> order{shell->txtStreet,   shell->txtPO,    shell->txtCity,
                                shell->txtSt,       shell->txtZip,   shell->txtTel,
                                shell->cboCountry,  shell->txtVatId, shell->txtBuyerReference,
                                shell->cmdSchedule, shell->cmdExit,  shell->txtName};
    for (QWidget* next : order) {
        // Sent to whatever has the focus now, so each step goes on from where the last one really
        // ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// Goes the whole way from the main menu to the invoice window and then reads the customer back
// from the hidden one. The expected block starts with a line break, puts city, state and zip on
// one line as "Springfield,IL 62704", and has no line break after the telephone number.
void TestShell::continueKeepsCustomerForInvoice() {
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell);
    typeCustomer(shell);
    shell->cmdSchedule->click();
    QVERIFY(!shell->isVisible());
    frmInvoice* invoice = FormService::Find<frmInvoice>();
    QVERIFY(invoice && invoice->isVisible());
    QCOMPARE(FormService::ActiveForm(), invoice);
    // The hidden window still holds the customer for the invoice and for printing.
    QCOMPARE(BuildCustomerBlockText(shell->Customer()),
             QString("\r\nJane Doe\r\n12 Elm St\r\nApt 4\r\nSpringfield,IL 62704\r\n555-0100"));
    // The same object as before: the window was hidden, not destroyed and built anew, so pointers
    // to it stay good while the invoice is open.
    QCOMPARE(FormService::Find<frmShell>(), shell);
}

void TestShell::emptyCustomerBlock() {
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell);
    shell->cmdSchedule->click();
    QVERIFY(FormService::Find<frmInvoice>()->isVisible());
    // Four line breaks and nothing else. The comma and the blank of the city line must go when
    // city, state and zip are empty, and the missing telephone number adds no fifth line break as
    // it would when filled.
    QCOMPARE(BuildCustomerBlockText(shell->Customer()), QString("\r\n\r\n\r\n\r\n"));
}

void TestShell::menuThenContinueShowsEmptyBoxes() {
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell);
    typeCustomer(shell);
    shell->cmdExit->click();
    QVERIFY(!shell->isVisible());
    frmSplash* splash = FormService::Find<frmSplash>();
    QVERIFY(splash && splash->isVisible());
    QCOMPARE(shell->txtName->text(), QString("Jane Doe")); // kept while hidden
    splash->cmdContinue->click();
    // The window is the old one shown again, so the boxes are not empty through being new: showing
    // it from the main menu has to clear them.
    QCOMPARE(FormService::Find<frmShell>(), shell);
    QVERIFY(shell->isVisible());
    for (LorvexTextBox* box : boxesOf(shell))
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    QVERIFY(QTest::qWaitForWindowActive(shell));
    QCOMPARE(QApplication::focusWidget(), shell->txtName);
}

void TestShell::escapeIsMenu() {
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell);
    QVERIFY(QTest::qWaitForWindowActive(shell));
    // Goes to the city box, not to the one with the focus, so the key has to reach the window from
    // any box. Nothing was typed in the name box, so no open pick list takes this Escape first;
    // escapeClosesListKeepsText covers that case.
    QTest::keyClick(shell->txtCity, Qt::Key_Escape);
    QVERIFY(!shell->isVisible());
    QVERIFY(FormService::Find<frmSplash>()->isVisible());
    QCOMPARE(FormService::Find<frmInvoice>(), nullptr);
}

void TestShell::upgradeOpensPurchasePage() {
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell);
    // Triggers the action directly without opening its menu. The address it asks for lands in
    // services.urls, where the test can compare it.
    shell->mnuUpgrade->trigger();
    QCOMPARE(services.urls.size(), 1);
    QCOMPARE(services.urls[0], QUrl(MakerSiteAddress() + "/quick_buy.htm"));
    QVERIFY(shell->isVisible());
}

void TestShell::closeBoxEndsProgram() {
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell);
    // Closed by the program, the window does not end anything.
    FormService::Close(shell);
    // Deletions requested with deleteLater wait for the event loop, which the test does not return
    // to here. Carrying them out now means that the check below also covers whatever the window
    // does when it is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Startup::ProgramEnded());

    // A QPointer becomes null when the window is destroyed, so the delete at the end does no harm
    // if the close has already removed it.
    QPointer<frmShell> again = openFromMenu(folder);
    QVERIFY(again);
    QCloseEvent closeBox;
    // A close event made by hand counts as coming from the program. This flag marks it as the
    // user's, the difference between this close and the FormService::Close above. The event then
    // goes through notify, because QCoreApplication::sendEvent would clear the flag again.
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    QApplication::instance()->notify(again, &closeBox); // delivered as from the window system
    QVERIFY(Startup::ProgramEnded());
    QVERIFY(FormService::OpenForms().isEmpty());
    delete again.data(); // a real close box would also have destroyed the window
}

namespace {
// Three remembered customers, Ada Quill the most recent.
void rememberCustomers(const TempProgramFolder& folder) {
    // Tests write this before they open the window. The names are picked for the searches: "ad"
    // finds Ada Quill and Adam Smith but not Bo Lind, and "lin" finds Bo Lind alone.
    // forgetAsksFirst compares the remaining rows byte for byte, so a change here has to be made
    // there too.
    folder.write("Invoices/customers.csv",
                 "Name,Street,Apt/PO Box,City,St,Zip code,Telephone Number,Last used\r\n"
                 "Ada Quill,12 Elm St,Apt 4,Springfield,IL,62704,555-0100,2026-02-13\r\n"
                 "Bo Lind,7 Oak Rd,,Shelbyville,IN,46176,555-0199,2026-02-12\r\n"
                 "Adam Smith,1 Main St,,Ogdenville,IL,62000,555-0142,2026-02-01\r\n");
}

// A hidden list counts as offering nothing, whatever rows its model still holds. An empty result
// therefore means that the user sees no choice, not that the model is empty.
QStringList offered(frmShell* shell) {
    QStringList rows;
    if (!shell->lstCustomers->isVisible())
        return rows;
    for (int r = 0; r < shell->lstCustomers->model()->rowCount(); ++r)
        rows << shell->lstCustomers->model()->index(r, 0).data().toString();
    return rows;
}

// The seven texts in the order of boxesOf; the expected lists in the tests depend on it. The
// country, VAT ID and buyer reference are not among them.
QStringList textsOf(frmShell* shell) {
    QStringList texts;
    for (LorvexTextBox* box : boxesOf(shell))
        texts << box->text();
    return texts;
}
} // namespace

// Both rows pick the second entry, Adam Smith, and then share all the checks, so mouse and
// keyboard must leave the window in the same state.
void TestShell::pickFillsEveryBox_data() {
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("arrow keys and Enter") << false;
    QTest::newRow("a click") << true;
}

void TestShell::pickFillsEveryBox() {
    QFETCH(bool, byMouse);
    TempProgramFolder folder;
    RecordedServices services;
    rememberCustomers(folder);
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && QTest::qWaitForWindowActive(shell));
    // Lower case on purpose: the names are written with a capital "Ad" and must still be found.
    QTest::keyClicks(shell->txtName, "ad");
    // Every name holding the text, the most recent first.
    QCOMPARE(offered(shell), (QStringList{"Ada Quill, Springfield", "Adam Smith, Ogdenville"}));
    // The list hangs directly under the name box. The box lies inside the frame and the list is
    // placed in the window, so the box's lower edge is converted to the window's coordinates
    // first.
    QCOMPARE(shell->lstCustomers->geometry().top(),
             shell->txtName->mapTo(shell, QPoint(0, shell->txtName->height())).y());
    // The box now reads "adam", which Ada Quill no longer matches. The Backspace after it leaves
    // "ada", which both names hold again, so the list must widen as well as narrow.
    QTest::keyClicks(shell->txtName, "am");
    QCOMPARE(offered(shell), QStringList{"Adam Smith, Ogdenville"});
    QTest::keyClick(shell->txtName, Qt::Key_Backspace);
    QCOMPARE(offered(shell).size(), 2);
    if (byMouse) {
        QListView* list = shell->lstCustomers;
        // Clicks on the entries arrive at the list's viewport, and visualRect gives its answer in
        // the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
    } else {
        // Nothing is highlighted at first, so the first Down goes to Ada Quill and the second to
        // Adam Smith. If the third wrapped round, Enter would pick Ada Quill and the comparison
        // below would fail.
        QTest::keyClick(shell->txtName, Qt::Key_Down);
        QTest::keyClick(shell->txtName, Qt::Key_Down);
        QTest::keyClick(shell->txtName, Qt::Key_Down); // stays on the last
        QTest::keyClick(shell->txtName, Qt::Key_Return);
    }
    QCOMPARE(textsOf(shell),
             (QStringList{"Adam Smith", "1 Main St", "", "Ogdenville", "IL", "62000", "555-0142"}));
    QVERIFY(!shell->lstCustomers->isVisible());
    QVERIFY(shell->isVisible());
    // Holds after a click on the list too, so the user can go on typing either way.
    QCOMPARE(QApplication::focusWidget(), shell->txtName);
    // The boxes stay editable, and what is printed is what they show.
    QTest::keyClicks(shell->txtStreet, "0");
    shell->cmdSchedule->click();
    // The "0" typed after the pick stands at the end of the street, so the customer handed on is
    // read from the boxes and not from the remembered entry.
    QCOMPARE(shell->Customer().street, QString("1 Main St0"));
    QVERIFY(services.messages.isEmpty());
}

void TestShell::nothingChangesWithoutAPick() {
    TempProgramFolder folder;
    RecordedServices services;
    rememberCustomers(folder);
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && QTest::qWaitForWindowActive(shell));
    QTest::keyClicks(shell->txtName, "Ada");
    QCOMPARE(offered(shell).size(), 2);
    QCOMPARE(shell->lstCustomers->currentIndex().row(), -1); // nothing highlighted
    // Enter with nothing highlighted picks nothing; moving through the list types nothing.
    QTest::keyClick(shell->txtName, Qt::Key_Return);
    // Enter closes the list even though it picks nothing, and the window itself stays on the
    // customer.
    QVERIFY(!shell->lstCustomers->isVisible());
    QCOMPARE(textsOf(shell), (QStringList{"Ada", "", "", "", "", "", ""}));
    QTest::keyClick(shell->txtName, Qt::Key_Down); // opens the list again
    QCOMPARE(offered(shell).size(), 2);
    QTest::keyClick(shell->txtName, Qt::Key_Down);
    QTest::keyClick(shell->txtName, Qt::Key_Up);
    // Up from here does not leave the list without a highlight. The texts are compared once more
    // because moving the highlight must not write the entry into the boxes.
    QCOMPARE(shell->lstCustomers->currentIndex().row(), 0);
    QCOMPARE(textsOf(shell), (QStringList{"Ada", "", "", "", "", "", ""}));
    // Moving on to the next box closes the list and keeps the text.
    QTest::keyClick(shell->txtName, Qt::Key_Tab);
    QVERIFY(!shell->lstCustomers->isVisible());
    QCOMPARE(QApplication::focusWidget(), shell->txtStreet);
    QCOMPARE(textsOf(shell), (QStringList{"Ada", "", "", "", "", "", ""}));
    // A name that nobody has offers nothing; the other boxes offer nothing.
    shell->txtName->clear();
    QTest::keyClicks(shell->txtName, "Zed");
    QVERIFY(!shell->lstCustomers->isVisible());
    // The very text that opened the list from the name box, so the box typed in is the only
    // difference.
    QTest::keyClicks(shell->txtCity, "Ada");
    QVERIFY(!shell->lstCustomers->isVisible());
    QVERIFY(services.messages.isEmpty());
}

void TestShell::escapeClosesListKeepsText() {
    TempProgramFolder folder;
    RecordedServices services;
    rememberCustomers(folder);
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && QTest::qWaitForWindowActive(shell));
    // Found in the middle of "Bo Lind": the search is not tied to the start of the name. The Down
    // that follows highlights the entry, so Escape has to drop a highlighted choice and not merely
    // close an idle list.
    QTest::keyClicks(shell->txtName, "lin");
    QTest::keyClick(shell->txtName, Qt::Key_Down);
    QCOMPARE(offered(shell), QStringList{"Bo Lind, Shelbyville"});
    // The first Escape is the list's: it closes, the text stays, the window stays.
    QTest::keyClick(shell->txtName, Qt::Key_Escape);
    QVERIFY(!shell->lstCustomers->isVisible());
    QVERIFY(shell->isVisible());
    QCOMPARE(textsOf(shell), (QStringList{"lin", "", "", "", "", "", ""}));
    // With the list closed, Escape is the window's "&Menu" again.
    QTest::keyClick(shell->txtName, Qt::Key_Escape);
    QVERIFY(!shell->isVisible());
    QVERIFY(FormService::Find<frmSplash>()->isVisible());
}

void TestShell::forgetAsksFirst_data() {
    QTest::addColumn<Services::Answer>("answer");
    QTest::newRow("yes") << Services::Answer::Yes;
    QTest::newRow("no") << Services::Answer::No;
}

void TestShell::forgetAsksFirst() {
    QFETCH(Services::Answer, answer);
    TempProgramFolder folder;
    RecordedServices services;
    rememberCustomers(folder);
    // Kept as bytes, so that a No is proved to leave the file untouched, down to its line ends.
    const QByteArray before = folder.read("Invoices/customers.csv");
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && QTest::qWaitForWindowActive(shell));
    QTest::keyClicks(shell->txtName, "ada");
    QCOMPARE(offered(shell).size(), 2);
    // Set before the menu is used, since the question is asked and answered while the key press
    // further down is still being handled.
    services.answers = {answer};
    // The context menu of the second entry, its one item chosen.
    QListView* list = shell->lstCustomers;
    const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
    // Raises the list's own signal in place of a right click. The position alone says which
    // customer is meant, as no entry is highlighted. The handler has to open the menu without
    // waiting for a choice: a menu that blocked here would keep the test from ever reaching the
    // lines that choose the item.
    emit list->customContextMenuRequested(at);
    QVERIFY(shell->mnuCustomer->isVisible());
    QCOMPARE(shell->mnuForget->text(), QString("&Forget This Customer..."));
    shell->mnuCustomer->setActiveAction(shell->mnuForget);
    QTest::keyClick(shell->mnuCustomer, Qt::Key_Return);
    QVERIFY(!shell->mnuCustomer->isVisible());
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text, QString("Forget the customer Adam Smith?"));
    QCOMPARE(services.messages[0].title, QString("Forget Customer"));
    QCOMPARE(services.messages[0].buttons, Services::Buttons::YesNo);
    // Checked before the two answers part: neither may change what the user typed.
    QCOMPARE(shell->txtName->text(), QString("ada"));
    if (answer == Services::Answer::No) {
        QCOMPARE(folder.read("Invoices/customers.csv"), before);
        QCOMPARE(offered(shell).size(), 2);
        return;
    }
    // The list stays open and drops the forgotten customer at once, without another keystroke.
    QCOMPARE(offered(shell), QStringList{"Ada Quill, Springfield"});
    QCOMPARE(folder.read("Invoices/customers.csv"),
             QByteArray("Name,Street,Apt/PO Box,City,St,Zip code,Telephone Number,Last used\r\n"
                        "Ada Quill,12 Elm St,Apt 4,Springfield,IL,62704,555-0100,2026-02-13\r\n"
                        "Bo Lind,7 Oak Rd,,Shelbyville,IN,46176,555-0199,2026-02-12\r\n"));
    QCOMPARE(QApplication::focusWidget(), shell->txtName);
}

// With the store, an unreadable list is named when it is moved in, and left as it is.
void TestShell::unreadableListIsReported() {
    TempProgramFolder folder;
    RecordedServices services;
    // The quotation mark before Ada is never closed, which is what makes the file malformed. It
    // has to be written before the store is opened, because that is when the list is read.
    folder.write("Invoices/customers.csv", "Name\r\n\"Ada");
    ProgramStore::Open(services.today);
    // The message comes from opening the store, before the customer window exists, so the services
    // must already be recording by then.
    QCOMPARE(services.messages.size(), 1);
    QVERIFY2(services.messages[0].text.contains("customers.csv: it is not well-formed CSV"),
             qPrintable(services.messages[0].text));
    QCOMPARE(folder.read("Invoices/customers.csv"), QByteArray("Name\r\n\"Ada"));
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && shell->isVisible());
    QTest::keyClicks(shell->txtName, "Ada");
    // Nothing of the unreadable list is offered, although the typed text stands in it.
    QVERIFY(!shell->lstCustomers->isVisible());
}

// The pick list asks the store at each keystroke; Forget This Customer forgets it there.
void TestShell::storeCustomersOffered() {
    TempProgramFolder folder;
    RecordedServices services;
    ProgramStore::Open(services.today);
    InvoiceStore* store = ProgramStore::Store();
    // The pointer is used directly below, so a store that failed to open has to end the test here.
    QVERIFY(store);
    store->rememberCustomer({"Adam Smith", "", "", "Ogdenville", "", "", ""}, QDate(2026, 2, 1));
    store->rememberCustomer({"Ada Quill", "", "", "Springfield", "", "", ""}, QDate(2026, 2, 2));
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell);
    QTest::keyClicks(shell->txtName, "ad");
    QCOMPARE(offered(shell), (QStringList{"Ada Quill, Springfield", "Adam Smith, Ogdenville"}));
    // Added while the window is open and its list is showing. The "e" makes the text "ade", which
    // only the new customer matches, so the rows cannot come from a copy taken when the window
    // opened.
    store->rememberCustomer({"Adele", "", "", "", "", "", ""}, QDate(2026, 2, 3));
    QTest::keyClicks(shell->txtName, "e");
    QCOMPARE(offered(shell), QStringList{"Adele"});
    QTest::keyClick(shell->txtName, Qt::Key_Backspace);
    QCOMPARE(offered(shell),
             (QStringList{"Adele", "Ada Quill, Springfield", "Adam Smith, Ogdenville"}));
    // The customers went into the store alone; no list file appears beside it.
    QVERIFY(!folder.exists("Invoices/customers.csv"));
}

// The boxes for invoices within Europe: inside the frame, clear of the seven boxes and of each
// other, reached by their access keys, named by their captions, with their typing limits.
void TestShell::buyerBoxes() {
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && QTest::qWaitForWindowActive(shell));
    // The caption carries an "&" before its access key, name is the same text without it, as a
    // screen reader gets it, and key is the letter pressed together with Alt.
    struct Box {
        QWidget* box;
        QLabel* label;
        QString caption, name;
        char key;
    };
    const QList<Box> boxes{{shell->cboCountry, shell->lblCountry, "Countr&y", "Country", 'Y'},
                           {shell->txtVatId, shell->lblVatId, "&VAT ID", "VAT ID", 'V'},
                           {shell->txtBuyerReference, shell->lblBuyerReference, "Buyer &Reference",
                            "Buyer Reference", 'R'}};
    // Grows as the loop goes on: first the seven old boxes, then each new box with its label.
    // Every new box is thus compared with all those placed before it, and with the labels of the
    // earlier new ones.
    QList<QRect> taken;
    for (LorvexTextBox* old : boxesOf(shell))
        taken << old->geometry();
    for (const Box& b : boxes) {
        QCOMPARE(b.box->parentWidget(), shell->fraCustomer);
        QCOMPARE(b.label->text(), b.caption);
        QCOMPARE(b.label->buddy(), b.box);
        QCOMPARE(b.box->accessibleName(), b.name);
        QVERIFY(shell->fraCustomer->rect().contains(b.box->geometry()));
        QVERIFY(shell->fraCustomer->rect().contains(b.label->geometry()));
        for (const QRect& other : taken)
            QVERIFY2(!other.intersects(b.box->geometry()), qPrintable(b.name));
        taken << b.box->geometry() << b.label->geometry();
        // Puts the focus back in a known place, so that a key that does nothing cannot pass on the
        // focus left by the round before.
        shell->txtName->setFocus();
        // Sent to the window, not to the box: the label's access key has to find the box through
        // its buddy. This works only in an active window, hence the wait at the start.
        QTest::keyClick(shell, b.key, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), b.box);
    }
    // The country is a choice from the list of codes, no text of its own.
    QVERIFY(!shell->cboCountry->isEditable());
    // One more than the codes, for the empty entry at the top that stands for no country.
    QCOMPARE(shell->cboCountry->count(), 1 + TaxIdentifiers::CountryCodes().size());
    QCOMPARE(shell->cboCountry->itemText(0), QString());
    const QString longText(80, u'x');
    // The 80 characters exceed both limits: 20 of them stay in the VAT ID and 60 in the buyer
    // reference, typed or pasted. As in boxes, the box is cleared in between so that the paste has
    // room to show its own limit.
    for (const auto& [box, limit] :
         {std::pair{shell->txtVatId, 20}, std::pair{shell->txtBuyerReference, 60}}) {
        QTest::keyClicks(box, longText);
        QCOMPARE(box->text().size(), limit);
        box->clear();
        QApplication::clipboard()->setText(longText);
        box->paste();
        QCOMPARE(box->text().size(), limit);
    }
    // The buttons below the frame stay clear of it.
    QVERIFY(shell->cmdSchedule->geometry().top() > shell->fraCustomer->geometry().bottom());
    QVERIFY(services.messages.isEmpty());
}

// Each new customer starts in the business's own country; without one, none.
void TestShell::countryIsTheBusinesss_data() {
    QTest::addColumn<QString>("seller");
    // An empty seller expects an empty choice, which is the first entry of the country box.
    QTest::newRow("none") << "";
    QTest::newRow("Austria") << "AT";
    QTest::newRow("Greece") << "GR";
}

void TestShell::countryIsTheBusinesss() {
    QFETCH(QString, seller);
    TempProgramFolder folder;
    RecordedServices services;
    BusinessDetailsRecord details;
    details.Country = seller;
    // Has to come before the window is opened from the main menu, since that is when the country
    // box takes the business's country.
    Settings::SetCurrentBusinessDetails(details);
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && QTest::qWaitForWindowActive(shell));
    QCOMPARE(shell->cboCountry->currentText(), seller);
    // Another country chosen for one customer is the business's again for the next.
    shell->cboCountry->setCurrentIndex(shell->cboCountry->findText("FR"));
    // FR was chosen above because none of the rows has it as the seller's country, so the check
    // after the return cannot pass by chance. The identifier is typed to show that it does not
    // carry over to the next customer.
    QTest::keyClicks(shell->txtVatId, "FR12345678901");
    shell->cmdExit->click();
    FormService::Find<frmSplash>()->cmdContinue->click();
    QCOMPARE(shell->cboCountry->currentText(), seller);
    QVERIFY(shell->txtVatId->text().isEmpty() && shell->txtBuyerReference->text().isEmpty());
}

// "&Continue" reads the VAT identifier as the setup reads the business's: a refused one is
// named, its box gets the focus and keeps the text, and the window stays; an accepted one goes
// on in its written form, and the block shows it.
void TestShell::buyerDetailsReadAtContinue_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept"); // empty: refused
    QTest::newRow("none") << ""
                          << "";
    // Small letters and blanks are accepted; the kept form has capitals and no blanks.
    QTest::newRow("loosely written") << "de 123 456 789"
                                     << "DE123456789";
    // Refused although the test chooses DE as the country: the prefix has to be typed and is not
    // taken from the country box.
    QTest::newRow("no prefix") << "123456789"
                               << "";
    // Greek VAT identifiers begin with EL, although the country's code, as in the country box, is
    // GR.
    QTest::newRow("GR for Greece") << "GR094259216"
                                   << "";
    QTest::newRow("too short") << "FR1"
                               << "";
}

void TestShell::buyerDetailsReadAtContinue() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TempProgramFolder folder;
    RecordedServices services;
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && QTest::qWaitForWindowActive(shell));
    typeCustomer(shell);
    shell->cboCountry->setCurrentIndex(shell->cboCountry->findText("DE"));
    QTest::keyClicks(shell->txtVatId, typed);
    // The blanks around the reference are dropped and the one inside stays: "Order 7/A" is
    // expected below.
    QTest::keyClicks(shell->txtBuyerReference, "  Order 7/A ");
    // Keys sent to a widget do not move the focus, so it is not in the VAT ID box at this point.
    // When the refusal is checked, the focus can only be there because the window put it there.
    QTest::keyClick(shell->cmdSchedule, Qt::Key_Space);
    // An empty kept has two meanings in the table. With nothing typed there is nothing to refuse
    // and the window goes on; with something typed it stands for a refusal.
    const bool refused = !typed.isEmpty() && kept.isEmpty();
    if (refused) {
        QCOMPARE(services.messages.size(), 1);
        QVERIFY2(services.messages[0].text.startsWith("VAT identifier: "),
                 qPrintable(services.messages[0].text));
        QVERIFY(shell->isVisible());
        QCOMPARE(QApplication::focusWidget(), shell->txtVatId);
        QCOMPARE(shell->txtVatId->text(), typed);
        // The refused text is selected as a whole, so typing the correction replaces it.
        QCOMPARE(shell->txtVatId->selectedText(), typed);
        // The invoice window may not exist yet or may exist hidden; either shows that "&Continue"
        // did not go on.
        QVERIFY(!FormService::Find<frmInvoice>() || !FormService::Find<frmInvoice>()->isVisible());
        return;
    }
    QVERIFY(services.messages.isEmpty());
    QVERIFY(!shell->isVisible());
    QVERIFY(FormService::Find<frmInvoice>()->isVisible());
    const CustomerFields customer = shell->Customer();
    QCOMPARE((QStringList{customer.country, customer.vatId, customer.buyerReference}),
             (QStringList{"DE", kept, "Order 7/A"}));
    QCOMPARE(textsOf(shell), (QStringList{"Jane Doe", "12 Elm St", "Apt 4", "Springfield", "IL",
                                          "62704", "555-0100"}));
    const QString block = "\r\nJane Doe\r\n12 Elm St\r\nApt 4\r\nSpringfield,IL 62704\r\n555-0100";
    // The VAT ID adds a line of its own only when there is one. Country and buyer reference are
    // handed on with the customer but do not appear in the block.
    QCOMPARE(BuildCustomerBlockText(customer),
             kept.isEmpty() ? block : block + "\r\nVAT ID: " + kept);
}

// A pick fills the buyer's details as the store keeps them; a customer kept without a country
// takes the business's.
void TestShell::pickFillsBuyerDetails() {
    TempProgramFolder folder;
    RecordedServices services;
    BusinessDetailsRecord details;
    details.Country = QStringLiteral("DE");
    // The business is set to DE while the first customer is in FR, so the checks can tell a stored
    // country from one filled in by default.
    Settings::SetCurrentBusinessDetails(details);
    ProgramStore::Open(services.today);
    InvoiceStore* store = ProgramStore::Store();
    QVERIFY(store);
    // The braces fill the seven fields of the boxes in their order; the three buyer's details are
    // set by name after them. The second customer below gets none of the three.
    CustomerFields abroad{"Acme SARL", "1 rue Haute", "", "Paris", "", "75001", "01"};
    abroad.country = QStringLiteral("FR");
    abroad.vatId = QStringLiteral("FRXX999999999");
    abroad.buyerReference = QStringLiteral("Bon 12");
    store->rememberCustomer(abroad, QDate(2026, 2, 2));
    store->rememberCustomer({"Acme GmbH", "", "", "Bonn", "", "", ""}, QDate(2026, 2, 1));
    frmShell* shell = openFromMenu(folder);
    QVERIFY(shell && QTest::qWaitForWindowActive(shell));
    QTest::keyClicks(shell->txtName, "acme");
    QCOMPARE(offered(shell), (QStringList{"Acme GmbH, Bonn", "Acme SARL, Paris"}));
    // Two Downs, because Acme SARL is the second entry offered.
    QTest::keyClick(shell->txtName, Qt::Key_Down);
    QTest::keyClick(shell->txtName, Qt::Key_Down);
    QTest::keyClick(shell->txtName, Qt::Key_Return);
    QCOMPARE(shell->txtName->text(), QString("Acme SARL"));
    QCOMPARE((QStringList{shell->cboCountry->currentText(), shell->txtVatId->text(),
                          shell->txtBuyerReference->text()}),
             (QStringList{"FR", "FRXX999999999", "Bon 12"}));
    shell->txtName->clear();
    // Matches Acme GmbH alone, so a single Down is enough this time.
    QTest::keyClicks(shell->txtName, "gmbh");
    QTest::keyClick(shell->txtName, Qt::Key_Down);
    QTest::keyClick(shell->txtName, Qt::Key_Return);
    QCOMPARE(shell->txtName->text(), QString("Acme GmbH"));
    // The VAT ID and reference of the first pick must be gone. A pick that skipped empty fields
    // would leave the French identifier with the German customer.
    QCOMPARE((QStringList{shell->cboCountry->currentText(), shell->txtVatId->text(),
                          shell->txtBuyerReference->text()}),
             (QStringList{"DE", "", ""}));
}

// Supplies main with the QApplication that widgets need and runs the slots of TestShell. The moc
// include below is needed because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
