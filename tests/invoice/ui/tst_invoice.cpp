// The invoice window driven as a user drives it: keys, clicks and focus moves through every
// step, with the setup window's options set directly and the counter in a temporary folder.
#include "app/LorvexVariables.h"
#include "app/ProgramInfo.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/ProgramStyle.h"
#include "app/ui/frmSplash.h"
#include "invoice/PrintCommand.h"
#include "invoice/ui/InvoiceWindowSupport.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "print/AmountColumns.h"
#include "print/PrintTestSupport.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/ProgramStore.h"
#include "settings/ui/frmSetup.h"
#include "support/FileFaults.h"
#include "support/WindowTestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

using Services::Answer;

namespace {

// Puts a text into a setup combo whatever its kind. An editable combo takes the text as if typed.
// A fixed one can only show an entry of its list, so a missing text is added first, and that entry
// then stays in the list.
void setComboText(QComboBox* combo, const QString& text) {
    if (combo->isEditable()) {
        combo->setEditText(text);
        return;
    }
    // findText matches the whole text and its case by default, so "6" does not find an entry "6.0"
    // and would be added as an entry of its own.
    int index = combo->findText(text);
    if (index < 0) {
        // addItem appends, so the new entry is the last one and its index is the count less one.
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// Options of the setup window for one test.
struct Options {
    // One value for each of the three tax buttons of the setup window. All taxes material and
    // labor, Material the lines alone, None nothing: 100 of lines with 50 of labor at 6 % gives
    // 9.00, 6.00 or 0.00, as laborTaxModes checks.
    enum class Tax { All, Material, None } tax = Tax::Material;
    // The percentages are texts, not numbers, because the program reads them as the locale writes
    // them. A test that pins another locale and checks the tax gives its own spelling, such as
    // "6,25" for de_DE.
    QString rate = "6.0";
    // False is flat labor, where the user types the labor total. True is rate times hours, where
    // the hours box is used and "Calculate" fills the total. This decides which box of the labor
    // frame gets the focus first.
    bool calculatedLabor = false;
    // Used with calculated labor only; in flat mode the invoice window leaves its rate box empty.
    // 45 an hour for 2.5 hours makes the $112.50 of calculatedLabor.
    QString laborRate = "45";
    // A percentage of the sub-total that is shown as a note and not taken off the grand total: 1.5
    // % of 200 shows $3.00 while the total stays $200.00, as addOnChoice checks.
    QString discount = "1.5";
    // The add-ons marked beforehand. The invoice window takes these marks over when it opens; what
    // the user changes there afterwards does not go back to the setup window.
    bool labor = false, shipping = false, misc = false, discountNote = false;
    // Whether a refusal beeps. Without the alarm a refusal still moves the focus and selects the
    // text, so tests expect 0 beeps and otherwise the same outcome.
    bool alarm = true;
};

// Writes the options into the setup window's own controls, since that is where the invoice window
// looks for them. Each option is written, the defaults included, so nothing set by an earlier call
// shows through. It has to run before the invoice window opens.
void applyOptions(const Options& options) {
    frmSetup* setup = Forms::Setup();
    (options.tax == Options::Tax::All        ? setup->optAll
     : options.tax == Options::Tax::Material ? setup->optMaterial
                                             : setup->optNoTax)
        ->setChecked(true);
    setComboText(setup->cboRate, options.rate);
    (options.calculatedLabor ? setup->optCal : setup->optFlat)->setChecked(true);
    setup->txtRate->setText(options.laborRate);
    setComboText(setup->cboDiscount, options.discount);
    setup->ckLabor->setChecked(options.labor);
    setup->ckShipping->setChecked(options.shipping);
    setup->ckMisc->setChecked(options.misc);
    setup->ckDiscount->setChecked(options.discountNote);
    // The alarm is a variable of the whole program and not a control of the setup window. A later
    // call of this function overwrites it, so a test that sets it by hand does so after opening
    // the window.
    SoundAlarm = options.alarm;
}

// The control that has the keyboard focus now, or null when no window of the program is active.
// Most helpers use the result unchecked, so they need the invoice window active; windowState alone
// allows for null.
QWidget* focused() {
    return QApplication::focusWidget();
}

// Tab (or Shift+Tab) from the focused control.
void tab(bool back = false) {
    // The key goes to whatever has the focus at the moment of the call, so it follows focus moves
    // the program made by itself. Shift+Tab reaches Qt as its own key, Key_Backtab, together with
    // the Shift modifier, and both are given here.
    QTest::keyClick(focused(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                    back ? Qt::ShiftModifier : Qt::NoModifier);
}

// Clicks the middle of the control with real press and release events. The press can move the
// focus first, so the box being left takes or refuses its text before the button acts; several
// tests rely on that order.
void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// What a test that did not ask for printing meets when it reaches the print dialog or the
// preview anyway: a failure of the test at once, and a cancelled dialog, where the real one
// would wait for a user until the test's time runs out. Tests that print or preview install
// their own answers over these.
std::function<void(const char*)> unexpectedPrinting;

// Installs handlers that report through the variable above at the time of the call instead of
// holding a copy of it. A test can therefore exchange the report without installing the handlers
// again. The variable must be set before a handler runs, because calling an empty std::function
// throws.
void InstallPrintingStandIns() {
    MoneyPrint::SetPrintDialogHandler([](QPrinter&) {
        unexpectedPrinting("the print dialog was reached unexpectedly");
        return false;
    });
    MoneyPrint::SetPreviewDialogHandler([](QPrintPreviewDialog&) {
        unexpectedPrinting("the print preview was reached unexpectedly");
    });
}

// Each test: a program folder, recorded services, en_US money, today 14 February, and the
// stand-ins for printing.
class Fixture {
public:
    // Members are built in this order and destroyed in the reverse one, so the folder exists
    // before the services and the locale and outlives both. Objects a test declares after its
    // Fixture go before all three.
    TempProgramFolder folder;
    RecordedServices services;
    // Money texts such as "$3.75" depend on the locale, so it is fixed for the test. A test for
    // another locale declares a second PinnedLocale after the Fixture and before it opens the
    // window.
    PinnedLocale locale{"en_US"};

    // Runs before a window is opened, so even a print reached by surprise in the first step meets
    // a handler that cancels.
    Fixture() {
        // qFail records the failure and returns; it does not leave the test function as the QFAIL
        // macro would. The report names this line, so the text has to tell which dialog was
        // reached.
        unexpectedPrinting = [](const char* what) { QTest::qFail(what, __FILE__, __LINE__); };
        InstallPrintingStandIns();
    }
    // Handlers installed by a test often refer to its local variables, which are gone once the
    // test returns. Empty handlers are put back here so that nothing later calls into them.
    ~Fixture() {
        MoneyPrint::SetPrintDialogHandler({});
        MoneyPrint::SetPreviewDialogHandler({});
    }

    // The customer window's "&Continue" with the given customer, as the user reaches the
    // invoice window.
    frmInvoice* open(const Options& options = Options(), const QStringList& customer = {}) {
        // The options go first, because the window copies the add-on marks from the setup window
        // as it opens.
        applyOptions(options);
        // The customer's fields go by position: name, street, second line, city, state, postal
        // code, account, then country, VAT identifier and buyer reference. A shorter list leaves
        // the rest empty. Tests check the result for null before they use it.
        return OpenInvoiceWindow(customer);
    }
};

// Starts the invoice and posts one line of the given price (quantity 1).
void startWithSubTotal(frmInvoice* w, const QString& price) {
    // Line entry begins with this button: before it the frame with the line boxes is hidden, so
    // there would be nowhere to post from.
    click(w->cmdInvoice);
    // With quantity 1 the price is the sub-total. "100" with the default 6 % on material gives a
    // tax of 6.00 and a grand total of $106.00, the starting point for the sums checked in many
    // tests.
    PostLine(w, "Widget", "1", price);
}

// The seven amount boxes in a fixed order: sub-total, tax, grand total, labor, shipping,
// miscellaneous, discount. Tests compare the result with seven times "$0.00", so a box added here
// changes those counts as well.
QStringList amountTexts(frmInvoice* w) {
    return {w->txtTotal->text(), w->txtTax->text(),  w->txtGrandTotal->text(), w->txtLabor->text(),
            w->txtShip->text(),  w->txtMisc->text(), w->txtDiscount->text()};
}

// The next context menu to open is answered: its first item picked, or the menu closed.
// `shown` tells whether one opened at all.
void answerNextMenu(bool pick, bool* shown, QString* item) {
    // Has to be called before the click that opens the menu. The menu runs its own event loop and
    // the click returns only when the menu is closed, so the answer must already be queued; the
    // timer then fires inside that loop. The pointers must stay valid until then, and `shown` is
    // only ever set to true, so the caller starts it at false.
    QTimer::singleShot(0, [=] {
        // When no menu opened, the timer fires in an ordinary pass of the event loop, finds no
        // popup and leaves `shown` as it was. That is how a test proves that no menu came.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        *shown = true;
        *item = menu->actions().value(0)->text();
        // Triggering the action does not close the menu by itself, so the close below is needed in
        // both cases: without it the menu's loop would go on and the click would not return.
        if (pick)
            menu->actions().first()->trigger();
        menu->close();
    });
}

void rightClickRow(frmInvoice* w, int row) {
    const QRect cell = w->fgInvoice->visualRect(w->fgInvoice->model()->index(row - 1, 2));
    // An item view receives its mouse events in the viewport, and visualRect gives coordinates of
    // the viewport, so the click must go there and not to the table.
    QTest::mouseClick(w->fgInvoice->viewport(), Qt::RightButton, {}, cell.center());
    // Lets the timer of answerNextMenu run if no menu opened. Left pending, it could answer a menu
    // that a later step opens.
    QCoreApplication::processEvents();
}

// Moves the program to another application and back.
void leaveAndComeBack(QWidget* window) {
    // Taking the activation from the program and giving it back, with the events handled after
    // each half, makes the window see a real loss and a real return. Done in one go, the two might
    // cancel out.
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// Steps of the workflow, reached as a user reaches them, with labor (flat) and shipping chosen.
enum Step { Ready, Lines, AddOnChoice, LaborEntry, Charges, PrintReady, AfterRedo };

void reachStep(frmInvoice* w, Step step) {
    // AfterRedo has the highest value, so the comparisons below would run every step for it. It is
    // treated apart: start, one line, then "ReDo".
    if (step == AfterRedo) {
        startWithSubTotal(w, "100");
        click(w->cmdDelete);
        return;
    }
    // From here the steps build on each other: asking for Charges runs Lines, AddOnChoice and
    // LaborEntry first. The caller must have opened the window with flat labor and shipping
    // marked, or the boxes used below are not on the way.
    if (step >= Lines)
        startWithSubTotal(w, "100");
    if (step >= AddOnChoice)
        click(w->cmdComplete);
    if (step >= LaborEntry)
        click(w->cmdOptionsContinue);
    if (step >= Charges) {
        // 50 of labor on a line of 100 with the default tax gives $156.00. "Enter" takes the total
        // and moves the focus into the shipping box, which is where the step Charges ends.
        TypeInto(w->txtTotalLabor, "50");
        click(w->Command1);
    }
    if (step >= PrintReady) {
        // The shipping box already has the focus and was emptied on entry, so plain keys are
        // enough. Leaving it takes the 12, makes the total $168.00 and hands the focus to
        // "&Print".
        QTest::keyClicks(w->txtShip, "12");
        tab();
    }
}

// Everything of the invoice window that a preview must leave as it was.
QStringList windowState(frmInvoice* w) {
    // Collects the state as one flat list of texts, so two snapshots can be compared in one go and
    // a mismatch is reported with its position and both texts. The order matters only in that both
    // snapshots use the same.
    QStringList state = amountTexts(w);
    for (int row = 1; row <= frmInvoice::MaxLines; ++row)
        for (int column = 1; column <= 4; ++column)
            state << w->TextMatrix(row, column);
    // The amounts are also kept in their exact units, of which 10,000 make one currency unit. A
    // difference below a cent would not show in the box texts above.
    for (Money amount : {w->Total, w->Tax, w->GrandTotal, w->Labor, w->Ship, w->Misc, w->Discount})
        state << QString::number(amount.units());
    state << QString::number(w->LineCount) << w->txtInvoiceNo->text() << w->txtPO->text()
          << w->txtCustomer->toPlainText() << w->txtTotalLabor->text() << w->txtHours->text()
          << w->fraData->title();
    // isVisible is false for a control whose window or parent is hidden too, so both snapshots
    // must be taken while the invoice window is on the screen.
    for (QWidget* control : std::initializer_list<QWidget*>{
             w->fraData, w->fraInvoiceOptions, w->fraLabor, w->fraCompletion, w->cmdComplete})
        state << (control->isVisible() ? "shown" : "hidden");
    for (QWidget* button :
         std::initializer_list<QWidget*>{w->cmdInvoice, w->cmdDelete, w->cmdPrint})
        state << (button->isEnabled() ? "enabled" : "disabled");
    for (QCheckBox* check : {w->ckLabor, w->ckShipping, w->ckMisc, w->ckDiscount})
        state << (check->isChecked() ? "checked" : "unchecked");
    // The focus belongs to the state, since entering a box can empty it and withdraw its amount. A
    // preview that came back with the focus elsewhere would show up here.
    state << (focused() ? focused()->objectName() : QString("no focus"));
    return state;
}

// Answers the preview dialog without its modal run: shows it, waits until it is the active
// window, reads the pages it drew and the printing buttons it offers, then closes it.
struct PreviewProbe {
    // Counts the runs of the handler. 0 proves that a preview was held back before it reached the
    // dialog, 1 that a single gesture opened a single preview.
    int shown = 0;
    // Stays -1 when the handler did not run or the dialog has no preview widget, so a comparison
    // with a page count fails instead of passing by chance.
    int pages = -1;
    bool active = false;
    QStringList printingButtons; // visible ones
    // The handler keeps a pointer to this object, so the probe must not be copied or moved and has
    // to live as long as the handler is installed. Declare it after the Fixture: its destructor
    // then runs first, and the Fixture's clears the handlers for good.
    PreviewProbe() {
        MoneyPrint::SetPreviewDialogHandler([this](QPrintPreviewDialog& dialog) {
            ++shown;
            // Shown without a modal loop, so control stays in the handler. The page count is read
            // only after the wait, when the dialog has had the chance to lay out its pages.
            dialog.show();
            active = QTest::qWaitForWindowActive(&dialog);
            if (auto* widget = dialog.findChild<QPrintPreviewWidget*>())
                pages = widget->pageCount();
            // The dialog's toolbar buttons are actions found among its children by their English
            // texts. Only visible ones count, because an action that is hidden offers the user
            // nothing.
            for (QAction* action : dialog.findChildren<QAction*>())
                if (action->isVisible() &&
                    QStringList{"Print", "Page setup", "Portrait", "Landscape"}.contains(
                        action->text()))
                    printingButtons << action->text();
            // Ends the preview before the handler returns, so the caller finds its dialog closed
            // as after a real run.
            dialog.close();
        });
    }
    ~PreviewProbe() { InstallPrintingStandIns(); }
};

// A folder made read-only for the life of the object: by its permissions, or, for root, who
// writes through permissions, by a read-only tmpfs mounted over it where the machine allows.
class ReadOnlyFolder {
public:
    // Tries to lock the folder and keeps the outcome in locked_ without reporting a failure; the
    // caller has to ask locked() and skip the test when it is false. The folder must exist
    // already.
    explicit ReadOnlyFolder(const QString& path) : path_(QFile::encodeName(path)) {
        // The effective user decides which way is taken, since that is the identity the system
        // checks on writing. The mount sets mounted_ and locked_ together; removing the
        // permissions sets locked_ alone, and the destructor tells the two cases apart by that.
        if (geteuid() != 0)
            locked_ = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        else
            mounted_ = locked_ =
                ::mount("lorvex-test", path_.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    }
    // Undoes what the constructor did, and nothing if that failed. The object must be destroyed
    // before the temporary folder it locks, so that the folder can be removed again; declaring it
    // after the Fixture sees to that.
    ~ReadOnlyFolder() {
        // Asked first, because a mount has set locked_ too. MNT_DETACH takes the mount away at
        // once even if something in it is still open, where a plain unmount would fail as busy.
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
        else if (locked_)
            QFile::setPermissions(QFile::decodeName(path_),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // False means the folder can still be written, so a test that expects a refusal would prove
    // nothing and should be skipped.
    bool locked() const { return locked_; }

private:
    // Kept in the file system's own encoding, since mount and umount2 take bytes. The Qt calls get
    // it back through decodeName.
    QByteArray path_;
    bool locked_ = false;
    bool mounted_ = false;
};

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot of the same name ending in
// _data. The tests share one shape: a Fixture, a window from open(), keys and clicks, then
// comparisons of texts and amounts. Amounts given in units count 10,000 to the currency unit, so
// 37500 is 3.75.
class tst_Invoice : public QObject {
    Q_OBJECT
private slots:
    // As in the program: a window closing never quits the application.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Qt Test calls this after each test function, and after each data row, when the function has
    // returned and its Fixture is gone. The recorded services of the test no longer exist then, so
    // closing the windows needs a set of its own.
    void cleanup() {
        MoneyPrint::SetPrintDialogHandler({});
        // Closing the main menu ends the program; recorded, so that no real exit stops every
        // later modal loop of this process at once.
        RecordedServices closing;
        // The forms are shared by the whole process and outlive the test that opened them.
        // Resetting them here is what lets the next test begin with a fresh setup and invoice
        // window.
        ResetProgramState();
    }
    void layout_data();
    void layout();
    void freshWindow();
    void startInvoice();
    void postLine_data();
    void postLine();
    void postRefused_data();
    void postRefused();
    void germanPrice();
    void lineValuesReadWholeOrRefused_data();
    void lineValuesReadWholeOrRefused();
    void typedKeysReachTheBoxAndAreJudgedWhole_data();
    void typedKeysReachTheBoxAndAreJudgedWhole();
    void addOnRefusalShowsWhy_data();
    void addOnRefusalShowsWhy();
    void amountsFitTheirColumns();
    void printChecksTheColumnsFirst();
    void setupPercentsAsTheLocaleWritesThem_data();
    void setupPercentsAsTheLocaleWritesThem();
    void wholeCurrencyAddsUp();
    void negativeAddOnsRefused_data();
    void negativeAddOnsRefused();
    void pastedLineBreakBecomesASpace();
    void enterPostsOnlyDuringLineEntry();
    void enterPressesTheFocusedButton();
    void deleteLine_data();
    void deleteLine();
    void deleteLineInAWholeCurrency();
    void noMenuWithoutLineOrAfterLineEntry();
    void escapeDiscardsAtAnyStep_data();
    void escapeDiscardsAtAnyStep();
    void redoKeepsCustomerReferenceAndMarks();
    void laborTaxModes_data();
    void laborTaxModes();
    void calculatedLabor();
    void laborRefusals();
    void refusedCalculationWithdrawsLabor_data();
    void refusedCalculationWithdrawsLabor();
    void addOnChoice_data();
    void addOnChoice();
    void laborShippingMiscChain();
    void tabbingIntoUnchosenShipping();
    void tabbingBackIntoABox();
    void unreadableAmountRefused();
    void misgroupedAmountRefused_data();
    void misgroupedAmountRefused();
    void calculatedLaborAsTyped();
    void comingBackFromAnotherApplication();
    void counter_data();
    void counter();
    void customerBlock_data();
    void customerBlock();
    void catalogue_data();
    void catalogue();
    void openPopupTakesItsKeys();
    void focusMovesToQuantityOnlyOnPick();
    void menusAndPopupsKeepSystemColours();
    void fiftyLinesAboveAMillion();
    void printData();
    void print_data();
    void print();
    void printKeepsTheBuyersDetails();
    void printFailures_data();
    void printFailures();
    void unexpectedPrintingMeetsTheStandIns();
    void printWithFailingArchive_data();
    void printWithFailingArchive();
    void printPastMidnightKeepsThePrintedDay();
    void printIntoAFullStoreIsRefused();
    void upgradeMenu();
    void previewFollowsPrint_data();
    void previewFollowsPrint();
    void preview_data();
    void preview();
    void previewWaitsForPendingAmount();
    void previewModalRun();
    void charactersNoFontDraws_data();
    void charactersNoFontDraws();
};

void tst_Invoice::layout_data() {
    // One row for each control. An empty parent stands for a parent without an object name, and
    // the rectangle holds x, y, width and height in twips, which the test turns into pixels
    // through TwipsRect.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("colour"); // buttons only
    // Shortens the table below. The default colour is invalid and becomes an empty text, which
    // tells the test to leave the colour unchecked.
    auto row = [](const char* name, const char* parent, const char* text, const char* tip,
                  QRect twips, QColor colour = QColor()) {
        QTest::newRow(name) << name << parent << text << tip << twips
                            << (colour.isValid() ? colour.name() : QString());
    };
    row("cmdInvoice", "", "&Start Invoice", "Starts the Invoice Creation process for this Customer",
        {2070, 1800, 1230, 315}, ButtonColour::Yellow);
    row("txtPO", "", "", "", {180, 2160, 1335, 330});
    row("fgInvoice", "", "", "Invoice Items Show here", {180, 2520, 7065, 1695});
    // The title is left empty here because it counts the lines ("Create Invoice Line No  1") and
    // is checked where lines are posted.
    row("fraData", "", "", "Enter Invoice Line Info here", {3510, 150, 3735, 2250});
    row("cboDescription", "fraData", "", "List of Previously Created Items", {570, 240, 2895, 345});
    row("txtQuantity", "fraData", "", "Enter Quantity here", {2493, 663, 972, 330});
    row("txtPrice", "fraData", "", "Enter the per Unit Price here", {2493, 1071, 972, 330});
    row("cmdPost", "fraData", "Post to Invoice", "Posts this Information to the Invoice Line",
        {2055, 1450, 1410, 300}, ButtonColour::Orange);
    row("cmdCancel", "fraData", "Clear this Item", "Clears Item, Price and Quantity",
        {510, 1860, 1410, 300}, ButtonColour::Pink);
    row("cmdComplete", "fraData", "Items Complete", "Completes the Invoice Body and adds addons",
        {2055, 1800, 1410, 420}, ButtonColour::LightBlue);
    // This frame, fraData and fraLabor have the same rectangle: the three steps take turns in one
    // place of the window, so showing one of them means hiding the others.
    row("fraInvoiceOptions", "", "Add to Invoice", "Displays pre-selected Add-ons",
        {3510, 150, 3735, 2250});
    row("ckLabor", "fraInvoiceOptions", "Add Labor Charges", "", {480, 300, 2895, 252});
    row("ckShipping", "fraInvoiceOptions", "Add Shipping and Handling", "", {480, 660, 3105, 252});
    row("ckMisc", "fraInvoiceOptions", "Additional Charges/Credits", "", {480, 1020, 3045, 252});
    row("ckDiscount", "fraInvoiceOptions", "Add Discount Information", "", {480, 1320, 2745, 252});
    row("cmdClearChecks", "fraInvoiceOptions", "Clear All", "De-select all Add-ons",
        {240, 1800, 1200, 300}, ButtonColour::Pink);
    row("cmdOptionsContinue", "fraInvoiceOptions", "Continue", "Continues to create the Invoice",
        {2160, 1800, 1200, 300}, ButtonColour::Orange);
    row("fraLabor", "", "Labor ", "Calculate or Enter Labor Charges", {3510, 150, 3735, 2250});
    row("txtRate", "fraLabor", "", "Diplays pre-set Labor Rate", {660, 262, 1035, 330});
    row("txtHours", "fraLabor", "", "Enter Hours here", {2880, 262, 585, 315});
    row("cmdCal", "fraLabor", "Calculate", "Multiplies Rate by Hours", {2400, 720, 1065, 348},
        ButtonColour::Yellow);
    row("txtTotalLabor", "fraLabor", "",
        "Displays Total Labor Charge that will appear on the Invoice", {2190, 1200, 1275, 315});
    row("cmdLaborRedo", "fraLabor", "Redo", "Redo Labor Calculation", {180, 1680, 1065, 348},
        ButtonColour::Pink);
    row("Command1", "fraLabor", "Enter", "Accpts Total and Continues", {2400, 1680, 1065, 348},
        ButtonColour::Orange);
    row("fraCompletion", "", "Additional Charges", "Use to enter Add-on Charges",
        {180, 4710, 3375, 1905});
    row("txtLabor", "fraCompletion", "", "", {1980, 300, 1212, 315});
    row("txtShip", "fraCompletion", "", "", {1980, 690, 1212, 330});
    row("txtMisc", "fraCompletion", "", "", {1980, 1095, 1212, 330});
    row("txtDiscount", "fraCompletion", "", "", {1980, 1470, 1212, 315});
    row("Image1", "", "", "Orange!", {3780, 5070, 735, 630});
    row("txtTotal", "", "", "Shows a runnig Invoice Subtotal", {5730, 4397, 1515, 330});
    row("txtTax", "", "", "Diplays Tax if applicable", {5730, 4793, 1515, 330});
    row("txtGrandTotal", "", "", "", {5730, 5190, 1515, 405});
    row("cmdPrint", "", "&Print", "Print the Invoice", {5730, 5700, 1515, 405},
        ButtonColour::LightBlue);
    row("cmdDelete", "", "&ReDo", "Clears all lines of this Invoice", {3960, 6210, 1515, 405},
        ButtonColour::Pink);
    row("cmdExit", "", "&Menu", "Returns to the Menu without printing this Invoice",
        {5730, 6210, 1515, 405}, ButtonColour::Green);
}

void tst_Invoice::layout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QRect, twips);
    QFETCH(QString, colour);
    Fixture fixture;
    // The window is fetched without going through the customer step, since the layout does not
    // depend on an invoice.
    frmInvoice* w = Forms::Invoice();
    QCOMPARE(w->windowTitle(), QString("Invoice Creation"));
    auto* control = w->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    // The rectangle serves as a holder of four numbers only; the conversion is done here, so the
    // table stays in the units of the form's design.
    QCOMPARE(control->geometry(), TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(control->toolTip(), toolTip);
    // Check boxes are buttons too, so their captions are compared here as well. For boxes, the
    // grid and the picture the text column is not used.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), text);
    // fraData is left out because its title changes with the line number.
    if (auto* frame = qobject_cast<QGroupBox*>(control); frame && name != "fraData")
        QCOMPARE(frame->title(), text);
    // A button's colour comes from its style sheet and not from the palette, so its "#rrggbb" name
    // is looked for in that text.
    if (!colour.isEmpty())
        QVERIFY(control->styleSheet().contains(colour));
    QCOMPARE(control->font().family(), QString("Arial"));
    QVERIFY(control->font().bold());
    QCOMPARE(w->lblTotalLabor->font().pointSizeF(), 8.25);
    QCOMPARE(w->mnuUpgrade->text(), QString("Upgrade to Ostrel Lorvex"));
    QCOMPARE(w->mnuDeleteItem->text(), QString("Delete Item"));
    QVERIFY(w->fraCompletion->isHidden());
}

void tst_Invoice::freshWindow() {
    Fixture fixture;
    Options options;
    // Two marks are set and two are not, so that the check further down can tell marks taken from
    // the setup window from boxes that are all on or all off.
    options.shipping = options.discountNote = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    QCOMPARE(w->txtInvoiceNo->text(), QString("Inv #"));
    for (int row = 1; row <= frmInvoice::MaxLines; ++row) {
        // Column 0 holds the fixed line number, also on rows without a line; columns 1 to 4 are
        // quantity, description, price and line total.
        QCOMPARE(w->TextMatrix(row, 0), QString::number(row));
        for (int column = 1; column <= 4; ++column)
            QVERIFY(w->TextMatrix(row, column).isEmpty());
    }
    QCOMPARE(w->fgInvoice->rowCount(), 50);
    QCOMPARE(w->TextMatrix(0, 2),
             QString(" Desctription                                             "));
    QCOMPARE(w->fgInvoice->horizontalHeaderItem(2)->textAlignment() & Qt::AlignLeft, Qt::AlignLeft);
    // Each column is as wide as its heading: the description column by far the widest.
    QVERIFY(w->fgInvoice->columnWidth(2) > 2 * w->fgInvoice->columnWidth(3));
    // Seven texts, one for each box listed in amountTexts.
    QCOMPARE(amountTexts(w), QStringList(7, "$0.00"));
    QCOMPARE(w->fraData->title(), QString("Create Invoice Line No  1"));
    QVERIFY(w->fraData->isHidden());
    QVERIFY(w->fraInvoiceOptions->isHidden() && w->fraLabor->isHidden());
    QVERIFY(w->fraCompletion->isHidden() && w->cmdComplete->isHidden());
    QVERIFY(w->cmdInvoice->isEnabled());
    // Nothing to clear and nothing to print before an invoice is started, so both buttons wait for
    // "Start Invoice".
    QVERIFY(!w->cmdDelete->isEnabled() && !w->cmdPrint->isEnabled());
    QCOMPARE(focused(), w->txtPO);
    // The add-on marks come from the setup window.
    QVERIFY(w->ckShipping->isChecked() && w->ckDiscount->isChecked());
    QVERIFY(!w->ckLabor->isChecked() && !w->ckMisc->isChecked());
    // The counter file is written as the window opens, before a number is shown. 45 is the day of
    // the year, 31 days of January and 14 of February, and 1 the first number of that day.
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), QByteArray("45,1\r\n"));
    QVERIFY(fixture.services.messages.isEmpty());
}

void tst_Invoice::startInvoice() {
    Fixture fixture;
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    // Alt+S is the mnemonic of "&Start Invoice". The comparison below polls, so it does not matter
    // whether the button's click is finished when keyClick returns.
    QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(w->txtInvoiceNo->text(), QString("Inv# 45-1"));
    QVERIFY(w->fraData->isVisible());
    QVERIFY(!w->cmdInvoice->isEnabled());
    QVERIFY(w->cmdDelete->isEnabled());
    QVERIFY(w->cmdPrint->isEnabled()); // before any line exists
    QVERIFY(w->cmdComplete->isHidden());
    QCOMPARE(focused(), w->cboDescription);
    // Line entry in keyboard order.
    for (QWidget* next : std::initializer_list<QWidget*>{w->txtQuantity, w->txtPrice, w->cmdPost}) {
        // Walks the line boxes with the same key a user presses; a control put in between in the
        // tab order would break the chain at its place.
        tab();
        QCOMPARE(focused(), next);
    }
}

void tst_Invoice::postLine_data() {
    // The tax mode travels as an int and is turned back into the enumeration in the test.
    QTest::addColumn<int>("tax");
    QTest::addColumn<QString>("taxText");
    QTest::addColumn<QString>("totalText");
    // 6 % of 3.75 is 0.225, shown as $0.23, and 3.75 with 0.23 makes $3.98.
    QTest::newRow("material") << int(Options::Tax::Material) << "$0.23"
                              << "$3.98";
    QTest::newRow("no tax") << int(Options::Tax::None) << "$0.00"
                            << "$3.75";
}

void tst_Invoice::postLine() {
    QFETCH(int, tax);
    QFETCH(QString, taxText);
    QFETCH(QString, totalText);
    Fixture fixture;
    Options options;
    options.tax = Options::Tax(tax);
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    click(w->cmdInvoice);
    // The blanks around the description are there on purpose: the grid must keep them, while the
    // quantity and the price are turned into values.
    PostLine(w, " Widget ", "3", "1.25");
    QCOMPARE(w->LineCount, 1);
    QCOMPARE(w->TextMatrix(1, 1), QString("3"));
    QCOMPARE(w->TextMatrix(1, 2), QString(" Widget ")); // exactly as typed
    QCOMPARE(w->TextMatrix(1, 3), QString("$1.25"));
    QCOMPARE(w->TextMatrix(1, 4), QString("$3.75"));
    // 3 times 1.25 is 3.75, or 37500 units. The amount is compared as well as its text, because
    // the text would hide anything below a cent.
    QCOMPARE(w->Total, Money::fromUnits(37500));
    QCOMPARE(w->txtTotal->text(), QString("$3.75"));
    QCOMPARE(w->txtTax->text(), taxText);
    QCOMPARE(w->txtGrandTotal->text(), totalText);
    // Checked on the amounts themselves, so the grand total is the sum of its parts and not a
    // figure rounded apart from them.
    QCOMPARE(w->GrandTotal, w->Total + w->Tax);
    // The title names the line to be entered next, one more than the lines posted.
    QCOMPARE(w->fraData->title(), QString("Create Invoice Line No  2"));
    QVERIFY(w->cmdComplete->isVisible());
    QVERIFY(w->cboDescription->currentText().isEmpty() && w->txtQuantity->text().isEmpty() &&
            w->txtPrice->text().isEmpty());
    QCOMPARE(focused(), w->cboDescription);
    // Quantity 0 is a line of its own that changes no total.
    PostLine(w, "Free sample", "0", "5");
    QCOMPARE(w->LineCount, 2);
    QCOMPARE(w->TextMatrix(2, 4), QString("$0.00"));
    QCOMPARE(w->txtTotal->text(), QString("$3.75"));
    // The table's own items count rows from 0, so row 1 here is the second line, the one just
    // posted. Quantities are centred and amounts stand to the right.
    QCOMPARE(w->fgInvoice->item(1, 1)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignBottom));
    QCOMPARE(w->fgInvoice->item(1, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(fixture.services.beeps == 0);
}

void tst_Invoice::postRefused_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price"); // pasted: the key filter does not see it
    // The focus column names the box that must be ready for typing after the refusal. With several
    // boxes empty it is the first in keyboard order, the description.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("alarm");
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "cboDescription" << true;
    QTest::newRow("all empty, no alarm") << ""
                                         << ""
                                         << ""
                                         << "cboDescription" << false;
    QTest::newRow("no price") << "Widget"
                              << "3"
                              << ""
                              << "txtPrice" << true;
    QTest::newRow("no quantity") << "Widget"
                                 << ""
                                 << "1.25"
                                 << "txtQuantity" << true;
    QTest::newRow("lone point") << "Widget"
                                << "3"
                                << "."
                                << "txtPrice" << true;
    QTest::newRow("letters") << "Widget"
                             << "3"
                             << "abc"
                             << "txtPrice" << true;
    // The product is about 1.0e20, and in units of a ten-thousandth still 10,000 times more, far
    // above the 9.2e18 that a signed 64-bit number holds. Each value alone can be read, so it is
    // the multiplication that must be refused.
    QTest::newRow("price x quantity too large") << "Widget"
                                                << "99999999999999"
                                                << "999999.99"
                                                << "txtQuantity" << true;
    // Thirty nines fit no 64-bit whole number, so the quantity fails before it meets the price.
    QTest::newRow("quantity beyond counting") << "Widget" << QString(30, u'9') << "1"
                                              << "txtQuantity" << true;
}

void tst_Invoice::postRefused() {
    QFETCH(QString, description);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, focus);
    QFETCH(bool, alarm);
    Fixture fixture;
    Options options;
    options.alarm = alarm;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    click(w->cmdInvoice);
    // The texts are set directly and not typed, so the judgement when posting is tested alone,
    // whatever the boxes do with single keys.
    w->cboDescription->setEditText(description);
    w->txtQuantity->setText(quantity);
    w->txtPrice->setText(price);
    click(w->cmdPost);
    // The alarm decides on the sound and nothing else; the checks below are the same for both
    // rows.
    QCOMPARE(fixture.services.beeps, alarm ? 1 : 0);
    QWidget* expected = w->findChild<QWidget*>(focus);
    // An editable combo can have the focus itself or through the line edit inside it, whose parent
    // it is. Either counts as being in the description box.
    QVERIFY(focused() == expected || focused()->parentWidget() == expected);
    // A refused line leaves no trace: no count, no text in the grid, no amount in the total.
    // Posting must therefore check everything before it changes anything.
    QCOMPARE(w->LineCount, 0);
    QVERIFY(w->TextMatrix(1, 2).isEmpty());
    QCOMPARE(w->Total, Money());
    QCOMPARE(w->txtQuantity->text(), quantity); // nothing typed is lost
    QCOMPARE(w->txtPrice->text(), price);
    QVERIFY(w->cmdComplete->isHidden());
}

void tst_Invoice::germanPrice() {
    // The price box is typed as the locale writes numbers: "1.234,50" is 1234.50, not 1.23.
    Fixture fixture;
    // Declared after the Fixture and before the window is opened, so the window is built and
    // filled under the German locale.
    PinnedLocale german("de_DE");
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    click(w->cmdInvoice);
    PostLine(w, "Widget", "2", "1.234,50");
    // 2 times 1,234.50 is 2,469.00, which is 24690000 units. Read up to the first separator the
    // price would have been 1.23 and the total 2.46.
    QCOMPARE(w->Total, Money::fromUnits(24690000));
    QCOMPARE(w->TextMatrix(1, 3), FormatCurrency(Money::fromUnits(12345000)));
    PostLine(w, "Bolt", "3", "1,25");
    // 3 times 1.25 adds 3.75, so 2,472.75 in all.
    QCOMPARE(w->Total, Money::fromUnits(24727500));
    // German puts the currency sign after the amount, so the text is compared by its beginning.
    QVERIFY(w->TextMatrix(2, 4).startsWith("3,75"));
    QCOMPARE(fixture.services.beeps, 0);
}

// The quantity and price boxes are read whole when the line is posted, typed or pasted alike:
// a number as the locale writes it, or a refusal (a beep, the focus back in the box, its text
// kept and selected) that the user notices, never another number.
void tst_Invoice::lineValuesReadWholeOrRefused_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("refused");  // the box refused; empty: posted
    QTest::addColumn<qint64>("extension"); // units, when posted
    // These five locales group with a full stop and write decimals after a comma, so one text
    // serves them all: 2 times 1,234.50 is 2,469.00, or 24690000 units.
    for (const char* locale : {"de_DE", "it_IT", "nl_NL", "pt_BR", "tr_TR"})
        QTest::addRow("%s grouped price", locale) << locale << "2"
                                                  << "1.234,50" << false << "" << qint64(24690000);
    // es_ES writes four digits whole (it groups from five digits on) and reads them either way.
    QTest::newRow("es_ES four digits") << "es_ES"
                                       << "2"
                                       << "1234,50" << false << "" << qint64(24690000);
    QTest::newRow("es_ES four digits grouped") << "es_ES"
                                               << "2"
                                               << "1.234,50" << false << "" << qint64(24690000);
    // Two digits between the separator and the comma make no group, even in a locale that accepts
    // four digits with or without one.
    QTest::newRow("es_ES misgrouped, refused") << "es_ES"
                                               << "2"
                                               << "1.23,50" << false << "txtPrice" << qint64(0);
    // With the comma simply dropped this would be 999. A group needs three digits after it, so the
    // text is no number in en_US.
    QTest::newRow("en_US misgrouped price") << "en_US"
                                            << "2"
                                            << "9,99" << false << "txtPrice" << qint64(0);
    // The decimal sign here is U+066B and not a comma or a full stop: 14.95, or 149500 units.
    QTest::newRow("ar_SA Arabic decimal separator")
        << "ar_SA"
        << "1" << QString::fromUtf8("14٫95") << false << "" << qint64(149500);
    // Both numbers are in Persian digits: 3 times 12 is 36, or 360000 units.
    QTest::newRow("fa_IR Persian digits")
        << "fa_IR" << QString::fromUtf8("۳") << QString::fromUtf8("۱۲") << false << ""
        << qint64(360000);
    // A quantity is a whole number, so a decimal part is refused and not rounded or cut off.
    QTest::newRow("typed quantity with decimals") << "en_US"
                                                  << "2.5"
                                                  << "4.00" << false << "txtQuantity" << qint64(0);
    QTest::newRow("typed quantity with a decimal comma")
        << "de_DE"
        << "2,5"
        << "4,00" << false << "txtQuantity" << qint64(0);
    QTest::newRow("pasted quantity with decimals") << "en_US"
                                                   << "12.5"
                                                   << "4.00" << true << "txtQuantity" << qint64(0);
    // The comma stands where en_US groups, so this is one thousand: 1,000 times 2.00 is 2,000.00,
    // or 20000000 units.
    QTest::newRow("pasted grouped quantity") << "en_US"
                                             << "1,000"
                                             << "2.00" << true << "" << qint64(20000000);
    QTest::newRow("pasted letters and quantity") << "en_US"
                                                 << "abc12.5"
                                                 << "2.00" << true << "txtQuantity" << qint64(0);
    // The price is refused and not rounded to two decimals, since the line would then show another
    // price than the user gave.
    QTest::newRow("pasted price with three decimals")
        << "en_US"
        << "2"
        << "12.345" << true << "txtPrice" << qint64(0);
    QTest::newRow("pasted negative price") << "en_US"
                                           << "3"
                                           << "-5.00" << true << "txtPrice" << qint64(0);
}

void tst_Invoice::lineValuesReadWholeOrRefused() {
    QFETCH(QString, locale);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, pasted);
    QFETCH(QString, refused);
    QFETCH(qint64, extension);
    Fixture fixture;
    // Pinned over the Fixture's en_US before the window opens; the rows differ in how a number is
    // written, so the locale must be in force from the start.
    PinnedLocale pin(locale);
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    click(w->cmdInvoice);
    TypeInto(w->cboDescription->lineEdit(), "Widget");
    // Quantity first, then price, as in line entry. The same steps serve both boxes, because both
    // are read by the same rule.
    for (auto [box, text] : {std::pair{w->txtQuantity, quantity}, std::pair{w->txtPrice, price}}) {
        box->setFocus();
        if (pasted) {
            // Pasting brings the whole text in at once, without single key presses for its
            // characters. Shift+Insert is the paste key used here; Ctrl+V is used in
            // pastedLineBreakBecomesASpace.
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            TypeKeys(box, text);
        }
        QCOMPARE(box->text(), text); // every key of the number reached the box
    }
    // Nothing is judged while the boxes are being filled. The one beep counted below therefore
    // comes from posting.
    QCOMPARE(fixture.services.beeps, 0);
    click(w->cmdPost);
    if (!refused.isEmpty()) {
        auto* box = w->findChild<QLineEdit*>(refused);
        QCOMPARE(fixture.services.beeps, 1);
        QCOMPARE(focused(), box);
        // The whole text of the refused box must be selected. That keeps it readable and lets the
        // next key replace it.
        QCOMPARE(box->selectedText(), box == w->txtPrice ? price : quantity);
        QCOMPARE(w->txtQuantity->text(), quantity);
        QCOMPARE(w->txtPrice->text(), price);
        QCOMPARE(w->LineCount, 0);
        QCOMPARE(w->Total, Money());
        // The selected text is typed over, and the corrected line posts.
        QTest::keyClicks(box, "3");
        QCOMPARE(box->text(), QString("3"));
        click(w->cmdPost);
        QCOMPARE(w->LineCount, 1);
        return;
    }
    QCOMPARE(w->LineCount, 1);
    // The quantity as the locale writes that number.
    QCOMPARE(w->TextMatrix(1, 1),
             QLocale().toString(qlonglong(*InvoiceTotals::QuantityOf(quantity))));
    // With a single line the line total and the sub-total are the same amount, checked once as
    // text and once exactly.
    QCOMPARE(w->TextMatrix(1, 4), FormatCurrency(Money::fromUnits(extension)));
    QCOMPARE(w->Total, Money::fromUnits(extension));
}

// Every key typed into the quantity and price boxes reaches them, none dropped so that the rest
// is taken: the post takes the whole text as the locale reads it (full-width forms as their ASCII
// forms, the ASCII apostrophe as de_CH's group separator), or refuses it with the reason in a
// tip at the box, with or without the alarm.
void tst_Invoice::typedKeysReachTheBoxAndAreJudgedWhole_data() {
    // A tip marks a row that is refused; an empty tip marks one that posts, for which the last two
    // columns give the total in units and the quantity as the grid shows it.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("tip");      // the refusal's; empty: posted
    QTest::addColumn<qint64>("extension"); // units, when posted
    QTest::addColumn<QString>("shownQuantity");
    QTest::newRow("slash in the price") << "en_US" << true << "1"
                                        << "9/99"
                                        << "Not an amount: 9/99" << qint64(0) << "";
    QTest::newRow("slash in the price, no alarm") << "en_US" << false << "1"
                                                  << "9/99"
                                                  << "Not an amount: 9/99" << qint64(0) << "";
    QTest::newRow("letter in the price") << "en_US" << true << "1"
                                         << "9a99"
                                         << "Not an amount: 9a99" << qint64(0) << "";
    QTest::newRow("slash in the quantity") << "en_US" << true << "2/5"
                                           << "1.00"
                                           << "Not a whole number: 2/5" << qint64(0) << "";
    // Parentheses are a way to write a negative amount, as the miscellaneous box shows with
    // "($5.00)". The text is therefore refused for being below 0, not for being unreadable, and
    // the tip says so.
    QTest::newRow("parenthesised price") << "en_US" << true << "1"
                                         << "(12.50)"
                                         << "Not a number of 0 or more: (12.50)" << qint64(0) << "";
    // French writes decimals after a comma but does not group with a full stop, so the text that
    // is 1234.50 in German is no amount here.
    QTest::newRow("fr_FR full stop and comma") << "fr_FR" << true << "1"
                                               << "1.234,50"
                                               << "Not an amount: 1.234,50" << qint64(0) << "";
    QTest::newRow("sv_SE full stop and comma") << "sv_SE" << true << "1"
                                               << "1.234,50"
                                               << "Not an amount: 1.234,50" << qint64(0) << "";
    // Full-width digits and full stop: 2 times 12.00 is 24.00, or 240000 units, and the grid shows
    // the quantity in plain digits.
    QTest::newRow("ja_JP full width")
        << "ja_JP" << true << QString::fromUtf8("２") << QString::fromUtf8("１２．００") << ""
        << qint64(240000) << "2";
    // 1,000 times 1,234.50 is 1,234,500.00, or 12345000000 units. The typed straight apostrophe is
    // accepted as a separator, and the grid shows the curved one that the locale uses.
    QTest::newRow("de_CH apostrophe") << "de_CH" << true << "1'000"
                                      << "1'234.50"
                                      << "" << qint64(12345000000) << QString::fromUtf8("1’000");
    // 1,500 times 2 is 3,000.00, or 30000000 units. The quantity is written out anew from its
    // value, so it gains the separator that was not typed.
    QTest::newRow("grouped quantity shown as the locale writes it")
        << "en_US" << true << "1500"
        << "2"
        << "" << qint64(30000000) << "1,500";
    // 7 times 2 is 14.00, or 140000 units. As above, the grid shows the value and not the typed
    // text, so the zeros are gone.
    QTest::newRow("leading zeros of a quantity") << "en_US" << true << "007"
                                                 << "2"
                                                 << "" << qint64(140000) << "7";
}

void tst_Invoice::typedKeysReachTheBoxAndAreJudgedWhole() {
    QFETCH(QString, locale);
    QFETCH(bool, alarm);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, tip);
    QFETCH(qint64, extension);
    Fixture fixture;
    PinnedLocale pin(locale);
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    // Set after opening, since open() has just written the default of the options into it.
    SoundAlarm = alarm;
    click(w->cmdInvoice);
    TypeInto(w->cboDescription->lineEdit(), "Widget");
    for (auto [box, text] : {std::pair{w->txtQuantity, quantity}, std::pair{w->txtPrice, price}}) {
        box->setFocus();
        TypeKeys(box, text);
        QCOMPARE(box->text(), text);
    }
    // Takes away a tip left from before, so the text read after the post can only come from this
    // refusal.
    QToolTip::hideText();
    click(w->cmdPost);
    if (!tip.isEmpty()) {
        QCOMPARE(w->LineCount, 0);
        QCOMPARE(fixture.services.beeps, alarm ? 1 : 0);
        // The wording tells which box was refused: "whole number" belongs to the quantity, the
        // other tips to the price.
        QLineEdit* box = tip.startsWith("Not a whole") ? w->txtQuantity : w->txtPrice;
        QCOMPARE(focused(), box);
        QCOMPARE(box->selectedText(), box->text());
        QCOMPARE(QToolTip::text(), tip);
        // The reason is given in the tip alone; no message box interrupts the typing.
        QVERIFY(fixture.services.messages.isEmpty());
        return;
    }
    QCOMPARE(w->LineCount, 1);
    QCOMPARE(w->Total, Money::fromUnits(extension));
    QTEST(w->TextMatrix(1, 1), "shownQuantity");
    // The printed quantity is the grid's text, so paper and screen write the number the same way.
    QCOMPARE(w->PrintData().rows.front().quantity, w->TextMatrix(1, 1));
}

// No amount overprints its neighbours on paper: a post whose line total would pass its column,
// measured in the printing font, is refused with the largest that fits; that one posts.
void tst_Invoice::amountsFitTheirColumns() {
    Fixture fixture;
    PinnedLocale pin("en_US");
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    // The width is measured in the font of the printout and not in the one of the window. How much
    // fits depends on the fonts installed, so the test works out the limit instead of naming it.
    const PrintLayout::TextMeasure measure = PrinterDeviceSurface::PrintingFontMeasure();
    const Money largest =
        PrintLayout::LargestFitting(PrintLayout::AmountColumn::LineTotal, measure);
    // Two loose bounds keep the calculated limit plausible on different machines: above 99,999,999
    // and below a number of twelve digits.
    QVERIFY(largest > Money::fromWhole(99'999'999));        // $99,999,999.99 fits
    QVERIFY(largest < Money::fromWhole(100'000'000'000LL)); // twelve digits do not
    click(w->cmdInvoice);
    TypeInto(w->cboDescription->lineEdit(), "Widget");
    TypeInto(w->txtQuantity, "1");
    // Twelve digits at quantity 1 make a line total of $123,456,789,012.00, a valid number that is
    // refused for its width alone. The focus goes to the price.
    TypeInto(w->txtPrice, "123456789012");
    QToolTip::hideText();
    click(w->cmdPost);
    QCOMPARE(w->LineCount, 0);
    QCOMPARE(focused(), w->txtPrice);
    QCOMPARE(QToolTip::text(), "$123,456,789,012.00 does not fit its column on the printed "
                               "invoice; the largest that fits is " +
                                   FormatCurrency(largest));
    w->txtPrice->selectAll();
    // Types the limit itself without its leading "$". If the locale could not read the rest, an
    // empty price would be typed and the line count below would fail the test.
    TypeInto(w->txtPrice, ReadLocaleDecimal(FormatCurrency(largest).mid(1))
                              ? FormatCurrency(largest).mid(1)
                              : QString());
    click(w->cmdPost);
    QCOMPARE(w->LineCount, 1);
    // The largest amount that fits is accepted, so the limit belongs to the allowed range.
    QCOMPARE(w->TextMatrix(1, 4), FormatCurrency(largest));
}

// "&Print" checks every amount against its column before the print dialog opens: a discount note
// of long days leaves the TOTAL no room, and nothing prints (the dialog is never reached).
void tst_Invoice::printChecksTheColumnsFirst() {
    Fixture fixture;
    Options options;
    options.tax = Options::Tax::None;
    options.discountNote = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    // The combo is changed after the window is open, so the days must be read from the setup when
    // printing and not when opening. The long text takes its room on the paper beside the TOTAL.
    Forms::Setup()->cboDays->setEditText(QString(40, u'9') + " calendar days after delivery");
    click(w->cmdInvoice);
    PostLine(w, "Widget", "1", "1000");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // 1.5 % of 1,000 is 15. The note is printed only when a discount is chosen, so this makes sure
    // the long text is really on the invoice.
    QCOMPARE(w->Discount, Money::fromWhole(15));
    click(w->cmdPrint);
    QCOMPARE(fixture.services.messages.size(), 1);
    // The limit named in the message depends on the printing font, so only the text around it is
    // compared.
    QVERIFY2(fixture.services.messages[0].text.startsWith(
                 "$1,000.00 does not fit its column on the printed invoice; the largest that "
                 "fits is "),
             qPrintable(fixture.services.messages[0].text));
    QVERIFY(fixture.services.messages[0].text.endsWith("Nothing was printed."));
}

// The hours, labor, shipping and miscellaneous boxes refuse a text the same way, the reason
// beside the box.
void tst_Invoice::addOnRefusalShowsWhy_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::newRow("hours") << "txtHours"
                           << "4/5"
                           << "Not a number of hours: 4/5";
    QTest::newRow("labor") << "txtTotalLabor"
                           << "45/50"
                           << "Not an amount: 45/50";
    QTest::newRow("shipping") << "txtShip"
                              << "-12"
                              << "Not a number of 0 or more: -12";
    QTest::newRow("shipping, a letter") << "txtShip"
                                        << "1x2"
                                        << "Not an amount: 1x2";
}

void tst_Invoice::addOnRefusalShowsWhy() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    Fixture fixture;
    Options options;
    options.labor = options.shipping = options.misc = true;
    // The hours are used in calculated mode only; for the other boxes flat labor gives a labor
    // total that can be typed.
    options.calculatedLabor = box == "txtHours";
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // The labor frame comes before the charges, so a labor of 0 is entered first to get the focus
    // into the shipping box.
    if (box == "txtShip") {
        QTest::keyClicks(w->txtTotalLabor, "0");
        click(w->Command1);
    }
    auto* target = w->findChild<QLineEdit*>(box);
    // The program must have brought the focus here by itself, since the keys below are meant for
    // the box the user is really in.
    QCOMPARE(focused(), target);
    QTest::keyClicks(target, text);
    QCOMPARE(target->text(), text);
    QToolTip::hideText();
    // The hours are judged when "Calculate" is pressed, the other boxes when the focus leaves
    // them.
    if (box == "txtHours")
        click(w->cmdCal);
    else
        tab();
    QCOMPARE(focused(), target);
    QCOMPARE(target->selectedText(), text);
    QTEST(QToolTip::text(), "tip");
}

// The setup's tax rate and discount typed as the locale writes them are the percentages the
// invoice applies: not 6 % and 1 % read up to the comma, nor no tax for digits of another script.
void tst_Invoice::setupPercentsAsTheLocaleWritesThem_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("discount");
    QTest::newRow("de_DE") << "de_DE"
                           << "6,25"
                           << "1,5";
    QTest::newRow("ar_EG") << "ar_EG" << QString::fromUtf8("٦٫٢٥") << QString::fromUtf8("١٫٥");
    QTest::newRow("en_US") << "en_US"
                           << "6.25"
                           << "1.5";
}

void tst_Invoice::setupPercentsAsTheLocaleWritesThem() {
    QFETCH(QString, locale);
    QFETCH(QString, rate);
    QFETCH(QString, discount);
    Fixture fixture;
    // The locale comes first, then the setup texts and the window, so that "6,25" is read by the
    // rules it was written for.
    PinnedLocale pin(locale);
    Options options;
    options.rate = rate;
    options.discount = discount;
    options.discountNote = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    click(w->cmdInvoice);
    PostLine(w, "Widget", "1", "100");
    // 6.25 % of 100 is 6.25, or 62500 units. Read up to the comma it would be 6.00, and digits
    // that are not understood would give 0.
    QCOMPARE(w->Tax, Money::fromUnits(62500));
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // 1.5 % of 100 is 1.50, or 15000 units; cut at the comma it would be 1.00.
    QCOMPARE(w->Discount, Money::fromUnits(15000));
}

// A currency without decimals: every price, rate and add-on is taken in whole yen, so the printed
// lines, parts and total add up.
void tst_Invoice::wholeCurrencyAddsUp() {
    Fixture fixture;
    PinnedLocale yen("ja_JP");
    Options options;
    options.tax = Options::Tax::None;
    options.labor = options.calculatedLabor = options.shipping = true;
    // A rate with a half in it, which the currency cannot show. It is the one value here that must
    // keep its decimals, since it is multiplied before it becomes an amount.
    options.laborRate = "12.5";
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    click(w->cmdInvoice);
    // 1,234.5 becomes 1,235 yen as the price is taken, before it is multiplied.
    PostLine(w, "Widget", "1", "1234.5");
    PostLine(w, "Widget", "1", "1234.5");
    // 3 times the rounded price is 3,705. Multiplying first would give 3,703.5 and a line total
    // that does not match the printed price.
    PostLine(w, "Bolt", "3", "1234.5");
    // 0.4 becomes 0 on its own line. Two such lines kept exactly would add up to 0.8 and could
    // push the total up by a yen that no line shows.
    PostLine(w, "Washer", "1", "0.4");
    PostLine(w, "Washer", "1", "0.4");
    QCOMPARE(w->TextMatrix(1, 4), QString::fromUtf8("￥1,235"));
    QCOMPARE(w->TextMatrix(3, 4), QString::fromUtf8("￥3,705"));
    QCOMPARE(w->TextMatrix(4, 4), QString::fromUtf8("￥0"));
    // 1,235 and 1,235 and 3,705 and twice 0 make 6,175, the sum of the line totals as shown.
    QCOMPARE(w->txtTotal->text(), QString::fromUtf8("￥6,175"));
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    QCOMPARE(w->txtRate->text(), QString::fromUtf8("￥12.5")); // the rate as set, not rounded
    // 10 hours at 12.5 are 125. With the rate rounded to 13 first they would be 130.
    QTest::keyClicks(w->txtHours, "10");
    click(w->cmdCal);
    // The rate is billed as set (12.5), not as its currency text shows it.
    QCOMPARE(w->txtTotalLabor->text(), QString::fromUtf8("￥125"));
    click(w->Command1);
    // Half a yen becomes 1 when the box is left, so the total below is 6,175 and 125 and 1, which
    // is 6,301.
    QTest::keyClicks(w->txtShip, "0.5");
    tab();
    const InvoicePrintData data = w->PrintData();
    QCOMPARE(data.shipping, QString::fromUtf8("￥1"));
    QCOMPARE(data.grandTotal, QString::fromUtf8("￥6,301"));
    Money lines;
    // Reads the line totals back from their printed texts and adds them, as a reader of the paper
    // would. The sum must be the printed sub-total.
    for (const InvoicePrintRow& row : data.rows)
        lines += ReadLocaleMoney(row.total).value;
    QCOMPARE(FormatCurrency(lines), data.subTotal);
    // The same rule on the exact amounts: the parts make the total without a remainder hidden by
    // the texts.
    QCOMPARE(data.exact.subTotal + data.exact.tax + data.exact.labor + data.exact.shipping +
                 data.exact.misc,
             data.exact.grandTotal);
    QCOMPARE(data.exact.grandTotal, Money::fromWhole(6301));
}

// Hours, labor and shipping below zero are refused (a credit is the miscellaneous box's), so no
// amount enters the TOTAL that the paper leaves out.
void tst_Invoice::negativeAddOnsRefused_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("hours") << "txtHours"
                           << "-2";
    QTest::newRow("labor") << "txtTotalLabor"
                           << "-12";
    QTest::newRow("shipping") << "txtShip"
                              << "-12";
}

void tst_Invoice::negativeAddOnsRefused() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    Fixture fixture;
    Options options;
    options.labor = options.shipping = options.misc = true;
    // Calculated labor brings the hours box into use; the other rows need the labor total to be
    // typed.
    options.calculatedLabor = box == "txtHours";
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // Passes the labor step with 0, so the focus reaches the shipping box and the amounts stay as
    // they were.
    if (box == "txtShip") {
        QTest::keyClicks(w->txtTotalLabor, "0");
        click(w->Command1);
    }
    auto* target = w->findChild<QLineEdit*>(box);
    QCOMPARE(focused(), target);
    QTest::keyClicks(target, text);
    // Taken after typing and before leaving the box, so the comparison below shows that the
    // refusal itself changed nothing.
    const QString total = w->txtGrandTotal->text();
    if (box == "txtHours")
        click(w->cmdCal);
    else
        tab();
    QCOMPARE(fixture.services.beeps, 1);
    QCOMPARE(focused(), target);
    QCOMPARE(target->text(), text);
    QCOMPARE(target->selectedText(), text);
    QCOMPARE(w->txtGrandTotal->text(), total);
    QCOMPARE(w->Labor, Money());
    QCOMPARE(w->Ship, Money());
}

// A pasted description keeps its words apart: the line break becomes a space, in the grid and on
// the paper.
void tst_Invoice::pastedLineBreakBecomesASpace() {
    Fixture fixture;
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    click(w->cmdInvoice);
    w->cboDescription->lineEdit()->setFocus();
    // A line break and a tab, both of which have to become a single blank each.
    QApplication::clipboard()->setText("Line one\nLine two\tend");
    // Ctrl+V sends the text through the combo's line edit, where the pasted characters are
    // handled; setting the text directly would go past that.
    QTest::keyClick(w->cboDescription->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    TypeInto(w->txtQuantity, "1");
    TypeInto(w->txtPrice, "2");
    click(w->cmdPost);
    QCOMPARE(w->TextMatrix(1, 2), QString("Line one Line two end"));
    QCOMPARE(w->PrintData().rows.front().description, QString("Line one Line two end"));
}

void tst_Invoice::enterPostsOnlyDuringLineEntry() {
    Fixture fixture;
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    QTest::keyClick(w->txtPO, Qt::Key_Return); // Ready: nothing
    QCOMPARE(w->LineCount, 0);
    QVERIFY(w->fraData->isHidden());
    click(w->cmdInvoice);
    TypeInto(w->cboDescription->lineEdit(), "Widget");
    TypeInto(w->txtQuantity, "2");
    TypeInto(w->txtPrice, "4");
    // In a line box Enter stands for "Post to Invoice". 2 times 4 makes the $8.00 below.
    QTest::keyClick(w->txtPrice, Qt::Key_Return);
    QCOMPARE(w->LineCount, 1);
    QCOMPARE(w->txtTotal->text(), QString("$8.00"));
    QCOMPARE(w->cboDescription->count(), 0); // typing never adds to the list
    click(w->cmdComplete);
    // The focus goes to "Continue", so the next Enter can be meant for that button. No add-on is
    // marked in this test, so it leads straight on to "&Print".
    QCOMPARE(focused(), w->cmdOptionsContinue);
    QTest::keyClick(focused(), Qt::Key_Return); // presses the focused "Continue", posts nothing
    QCOMPARE(w->LineCount, 1);
    QVERIFY(w->fraInvoiceOptions->isHidden());
    QCOMPARE(focused(), w->cmdPrint);
}

// Enter on a focused button presses that button only, never also the default "Post to Invoice".
void tst_Invoice::enterPressesTheFocusedButton() {
    Fixture fixture;
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    // The focus is set the way the Tab key does it, and the key then goes to the focused button
    // instead of to the window.
    w->cmdInvoice->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Return);
    QVERIFY(w->fraData->isVisible());
    TypeInto(w->cboDescription->lineEdit(), "Widget");
    TypeInto(w->txtQuantity, "2");
    TypeInto(w->txtPrice, "4");
    w->cmdCancel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Return); // "Clear this Item", not "Post to Invoice"
    // The item is cleared and nothing posted. Had Enter also reached the default button, the line
    // would have been added before or after the boxes were emptied.
    QCOMPARE(w->LineCount, 0);
    QVERIFY(w->txtPrice->text().isEmpty() && w->txtQuantity->text().isEmpty());
    TypeInto(w->cboDescription->lineEdit(), "Widget");
    TypeInto(w->txtQuantity, "2");
    TypeInto(w->txtPrice, "4");
    QTest::keyClick(w->txtPrice, Qt::Key_Enter, Qt::KeypadModifier); // a box: Enter still posts
    QCOMPARE(w->LineCount, 1);
    w->cmdComplete->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w->LineCount, 1);
    QVERIFY(w->fraInvoiceOptions->isVisible());
    QTest::keyClick(focused(), Qt::Key_Return); // "Continue"
    QCOMPARE(focused(), w->cmdPrint);
    int dialogs = 0;
    MoneyPrint::SetPrintDialogHandler([&dialogs](QPrinter&) {
        ++dialogs;
        return false; // cancelled
    });
    QTest::keyClick(focused(), Qt::Key_Return); // "&Print"
    QCOMPARE(dialogs, 1);
    QCOMPARE(w->LineCount, 1);
}

void tst_Invoice::deleteLine_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("yes") << Answer::Yes;
    QTest::newRow("no") << Answer::No;
}

void tst_Invoice::deleteLine() {
    QFETCH(Answer, answer);
    Fixture fixture;
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    click(w->cmdInvoice);
    // 10.00, 5.00 and 3.00 make a sub-total of $18.00. Three different totals let the sums below
    // tell which line went.
    PostLine(w, "First", "1", "10");
    PostLine(w, "Second", "2", "2.50");
    PostLine(w, "Third", "3", "1");
    // The answer has to be ready before the click, because the question comes up while the click
    // is still being handled.
    fixture.services.answers = {answer};
    bool shown = false;
    QString item;
    // Queued before the right click for the same reason: the open menu keeps the click from
    // returning.
    answerNextMenu(true, &shown, &item);
    rightClickRow(w, 2);
    QVERIFY(shown);
    QCOMPARE(item, QString("Delete Item"));
    QCOMPARE(fixture.services.messages.size(), 1);
    QCOMPARE(fixture.services.messages[0].text, QString("Delete item Second from Invoice?"));
    QCOMPARE(fixture.services.messages[0].title, QString("Item Deletion"));
    QCOMPARE(fixture.services.messages[0].buttons, Services::Buttons::YesNo);
    // The question closing hands the window back; that is no new activation.
    leaveAndComeBack(w);
    // With No everything stays as posted: the count, the text of the line and the sub-total.
    if (answer == Answer::No) {
        QCOMPARE(w->LineCount, 3);
        QCOMPARE(w->TextMatrix(2, 2), QString("Second"));
        QCOMPARE(w->txtTotal->text(), QString("$18.00"));
        return;
    }
    // The third line has moved up into the gap, its amounts with it, and the row it left is empty.
    QCOMPARE(w->LineCount, 2);
    QCOMPARE(w->TextMatrix(1, 2), QString("First"));
    QCOMPARE(w->TextMatrix(2, 2), QString("Third"));
    QCOMPARE(w->TextMatrix(2, 4), QString("$3.00"));
    QVERIFY(w->TextMatrix(3, 2).isEmpty());
    // A row is added for the one taken out, so the grid keeps its 50 rows and they are numbered
    // from 1 without a gap.
    QCOMPARE(w->fgInvoice->rowCount(), 50);
    for (int row = 1; row <= frmInvoice::MaxLines; ++row)
        QCOMPARE(w->TextMatrix(row, 0), QString::number(row));
    // 18.00 less 5.00 is 13.00, the tax on it 0.78 and the total 13.78. All three follow a
    // deletion.
    QCOMPARE(w->txtTotal->text(), QString("$13.00"));
    QCOMPARE(w->txtTax->text(), QString("$0.78"));
    QCOMPARE(w->txtGrandTotal->text(), QString("$13.78"));
    QCOMPARE(w->fraData->title(), QString("Create Invoice Line No  3"));
    QCOMPARE(focused(), w->cboDescription);
    QCOMPARE(w->txtInvoiceNo->text(), QString("Inv# 45-1"));
    // Deleting every line leaves "Items Complete" in place and the sub-total at exactly 0.
    for (int left = 2; left > 0; --left) {
        // One answer for each deletion. It is row 1 both times, since the remaining line moves up
        // after the first.
        fixture.services.answers = {Answer::Yes};
        answerNextMenu(true, &shown, &item);
        rightClickRow(w, 1);
    }
    QCOMPARE(w->LineCount, 0);
    // Compared exactly: taking each line back must leave no remainder from rounding.
    QCOMPARE(w->Total, Money());
    QVERIFY(w->cmdComplete->isVisible());
}

// Yen have no decimals: a price of 1.50 is taken as the 2 yen it shows, and deleting the line
// takes back exactly what it added.
void tst_Invoice::deleteLineInAWholeCurrency() {
    Fixture fixture;
    PinnedLocale yen("ja_JP");
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    click(w->cmdInvoice);
    // 1.50 is rounded to 2 before it enters the total. If the exact 1.50 were added and the shown
    // 2 taken back, the total would end at minus 0.50.
    PostLine(w, "Widget", "1", "1.50");
    QCOMPARE(w->TextMatrix(1, 4), QString("\uFFE52"));
    QCOMPARE(w->Total, Money::fromWhole(2));
    fixture.services.answers = {Answer::Yes};
    bool shown = false;
    QString item;
    answerNextMenu(true, &shown, &item);
    rightClickRow(w, 1);
    QVERIFY(shown);
    QCOMPARE(w->LineCount, 0);
    QCOMPARE(w->Total, Money());
    QCOMPARE(w->txtTotal->text(), QString("\uFFE50"));
    QCOMPARE(w->GrandTotal, Money());
}

void tst_Invoice::noMenuWithoutLineOrAfterLineEntry() {
    Fixture fixture;
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    click(w->cmdInvoice);
    PostLine(w, "Widget", "1", "5");
    bool shown = false;
    QString item;
    // The menu would be closed without picking, so if one opens the test notes it and goes on
    // without deleting a line.
    answerNextMenu(false, &shown, &item);
    rightClickRow(w, 3); // an empty row
    QVERIFY(!shown);
    click(w->cmdComplete);
    answerNextMenu(false, &shown, &item);
    rightClickRow(w, 1); // a posted line, but line entry is over
    QVERIFY(!shown);
    answerNextMenu(false, &shown, &item);
    // A left click on the posted line, sent directly since rightClickRow presses the other button.
    // Events are handled afterwards so that the waiting timer runs and finds no menu.
    QTest::mouseClick(w->fgInvoice->viewport(), Qt::LeftButton, {},
                      w->fgInvoice->visualRect(w->fgInvoice->model()->index(0, 2)).center());
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QVERIFY(fixture.services.messages.isEmpty());
}

void tst_Invoice::escapeDiscardsAtAnyStep_data() {
    QTest::addColumn<int>("step"); // 0 ready, 1 lines, 2 add-on choice, 3 labor, 4 charges, 5 end
    int index = 0;
    // The step number is the position in this list, so the order of the names must follow the
    // order of the steps in the test.
    for (const char* step : {"ready", "lines", "add-on choice", "labor", "charges", "print-ready"})
        QTest::newRow(step) << index++;
}

void tst_Invoice::escapeDiscardsAtAnyStep() {
    QFETCH(int, step);
    Fixture fixture;
    Options options;
    options.labor = options.shipping = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    // Turns null when the window is deleted, which a plain pointer would not show; `w` must not be
    // used after the Escape.
    QPointer<frmInvoice> window = w;
    if (step >= 1)
        startWithSubTotal(w, "100");
    if (step >= 2)
        click(w->cmdComplete);
    if (step >= 3)
        click(w->cmdOptionsContinue);
    if (step >= 4) {
        TypeInto(w->txtTotalLabor, "50");
        click(w->Command1);
        // Shipping is marked, so "Enter" in the labor frame leads to its box.
        QCOMPARE(focused(), w->txtShip);
    }
    if (step >= 5) {
        QTest::keyClicks(w->txtShip, "12");
        tab();
        QCOMPARE(focused(), w->cmdPrint);
    }
    // Sent to the focused control, as a real key would be; the window has to get it from whichever
    // control that is at this step.
    QTest::keyClick(focused(), Qt::Key_Escape);
    // The closing window is deleted later through a posted event. A test function has no event
    // loop of its own to deliver it, so it is delivered here; without this the window would still
    // exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QVERIFY(FormService::Find<frmSplash>()->isVisible());
    QCOMPARE(FormService::ActiveForm(), FormService::Find<frmSplash>());
    QVERIFY(fixture.services.messages.isEmpty());
    // A discarded invoice uses up no number, at whichever step it was left.
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), QByteArray("45,1\r\n"));
}

void tst_Invoice::redoKeepsCustomerReferenceAndMarks() {
    Fixture fixture;
    Options options;
    options.labor = options.shipping = options.misc = options.discountNote = true;
    frmInvoice* w = fixture.open(
        options, {"Jane Doe", "12 Elm St", "", "Springfield", "IL", "62704", "555-0100"});
    QVERIFY(w);
    TypeInto(w->txtPO, "PO-77");
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    // One mark now differs from the setup window's. If "ReDo" loaded the setup's marks again, the
    // box would be checked afterwards.
    w->ckMisc->setChecked(false); // the user's own marks
    click(w->cmdOptionsContinue);
    TypeInto(w->txtTotalLabor, "50");
    click(w->Command1);
    QTest::keyClicks(w->txtShip, "12");
    tab();
    // 100 and 6 tax, 50 labor and 12 shipping: $168.00. With amounts in these places the zeros
    // checked below mean that they were really cleared.
    QCOMPARE(w->txtGrandTotal->text(), QString("$168.00"));
    const QString block = w->CustomerBlockText();
    // Alt+R is the mnemonic of "&ReDo". "Start Invoice" can be pressed again once the window is
    // back at its first step, which the next line waits for.
    QTest::keyClick(w, Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(w->cmdInvoice->isEnabled());
    QCOMPARE(amountTexts(w), QStringList(7, "$0.00"));
    QCOMPARE(w->LineCount, 0);
    QVERIFY(w->TextMatrix(1, 2).isEmpty());
    // The amounts behind the boxes are checked too, since a box could show $0.00 while the old
    // value went into the next total.
    QCOMPARE(w->Total, Money());
    QCOMPARE(w->Labor, Money());
    QCOMPARE(w->Ship, Money());
    QCOMPARE(w->Discount, Money());
    QVERIFY(w->txtTotalLabor->text().isEmpty() && w->txtHours->text().isEmpty());
    // The number disappears with the invoice but is not used up: the next start shows 45-1 again.
    QCOMPARE(w->txtInvoiceNo->text(), QString("Inv #"));
    QCOMPARE(w->CustomerBlockText(), block);
    QCOMPARE(w->txtPO->text(), QString("PO-77"));
    QVERIFY(w->ckLabor->isChecked() && w->ckShipping->isChecked() && !w->ckMisc->isChecked() &&
            w->ckDiscount->isChecked());
    QVERIFY(w->fraData->isHidden() && w->fraInvoiceOptions->isHidden() && w->fraLabor->isHidden() &&
            w->fraCompletion->isHidden());
    QVERIFY(w->cmdInvoice->isEnabled() && !w->cmdDelete->isEnabled() && !w->cmdPrint->isEnabled());
    QCOMPARE(focused(), w->cmdInvoice);
    click(w->cmdInvoice);
    QCOMPARE(w->txtInvoiceNo->text(), QString("Inv# 45-1"));
    QCOMPARE(w->fraData->title(), QString("Create Invoice Line No  1"));
}

void tst_Invoice::laborTaxModes_data() {
    QTest::addColumn<int>("tax");
    QTest::addColumn<QString>("taxText");
    QTest::addColumn<QString>("totalText");
    // 6 % of 150, the lines and the labor together, is 9.00; 6 % of the lines alone is 6.00.
    QTest::newRow("material and labor") << int(Options::Tax::All) << "$9.00"
                                        << "$159.00";
    QTest::newRow("material only") << int(Options::Tax::Material) << "$6.00"
                                   << "$156.00";
    QTest::newRow("no tax") << int(Options::Tax::None) << "$0.00"
                            << "$150.00";
}

void tst_Invoice::laborTaxModes() {
    QFETCH(int, tax);
    QFETCH(QString, taxText);
    QFETCH(QString, totalText);
    Fixture fixture;
    Options options;
    options.tax = Options::Tax(tax);
    options.labor = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // The charges appear together with the labor frame, so the user sees the totals while entering
    // the labor.
    QVERIFY(w->fraLabor->isVisible() && w->fraCompletion->isVisible());
    QCOMPARE(focused(), w->txtTotalLabor); // flat labor
    QVERIFY(w->txtRate->text().isEmpty());
    QVERIFY(w->cmdCal->isVisible() && w->lblRate->isVisible()); // visible in both modes
    QTest::keyClicks(w->txtTotalLabor, "50");
    tab(); // leaving the total takes it and moves on to "Enter"
    // Leaving the box writes the amount back as currency. It enters the invoice only with "Enter",
    // which is checked after the click below.
    QCOMPARE(w->txtTotalLabor->text(), QString("$50.00"));
    QCOMPARE(focused(), w->Command1);
    click(w->Command1);
    QCOMPARE(w->txtLabor->text(), QString("$50.00"));
    QCOMPARE(w->txtTax->text(), taxText);
    QCOMPARE(w->txtGrandTotal->text(), totalText);
    QVERIFY(w->fraLabor->isHidden());
    // Neither shipping nor a miscellaneous amount is marked, so the way leads on to "&Print".
    QCOMPARE(focused(), w->cmdPrint);
}

void tst_Invoice::calculatedLabor() {
    Fixture fixture;
    Options options;
    options.tax = Options::Tax::All;
    options.labor = true;
    options.calculatedLabor = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    QCOMPARE(w->txtRate->text(), QString("$45.00"));
    QCOMPARE(focused(), w->txtHours);
    QTest::keyClicks(w->txtHours, "2.5");
    click(w->cmdCal);
    // 45.00 times 2.5 is 112.50, or 1125000 units.
    QCOMPARE(w->txtTotalLabor->text(), QString("$112.50"));
    QCOMPARE(w->Labor, Money::fromUnits(1125000));
    // A successful calculation moves on to "Enter", so the keyboard alone is enough to accept it.
    QCOMPARE(focused(), w->Command1);
    // "Redo" goes back into the hours without touching the tax.
    click(w->cmdLaborRedo);
    QCOMPARE(focused(), w->txtHours);
    // Labor counts for the tax only once it is accepted. Until then the tax is 6 % of the 100 of
    // lines.
    QCOMPARE(w->txtTax->text(), QString("$6.00"));
    QCOMPARE(w->txtTotalLabor->text(), QString("$112.50"));
    click(w->Command1);
    // 6 % of 212.50 is 12.75, and 100, 112.50 and 12.75 make $225.25.
    QCOMPARE(w->txtTax->text(), QString("$12.75"));
    QCOMPARE(w->txtGrandTotal->text(), QString("$225.25"));
    QCOMPARE(fixture.services.beeps, 0);
}

void tst_Invoice::laborRefusals() {
    Fixture fixture;
    Options options;
    options.labor = true;
    options.calculatedLabor = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // The beeps are counted across the whole test: each refusal must add exactly one, none twice
    // and none in silence.
    click(w->cmdCal); // no hours
    QCOMPARE(fixture.services.beeps, 1);
    QCOMPARE(focused(), w->txtHours);
    w->txtHours->setText("two");
    click(w->cmdCal); // not a number
    QCOMPARE(fixture.services.beeps, 2);
    QCOMPARE(focused(), w->txtHours);
    QVERIFY(w->txtTotalLabor->text().isEmpty());
    click(w->Command1); // no labor total
    QCOMPARE(fixture.services.beeps, 3);
    // Without a labor total there is nothing to accept. The focus goes to "Redo", from where the
    // user gets back to the hours.
    QCOMPARE(focused(), w->cmdLaborRedo);
    QVERIFY(w->fraLabor->isVisible());
    // A typed total that is no number is refused when leaving the box and by "Enter".
    TypeInto(w->txtTotalLabor, "lots");
    tab();
    QCOMPARE(fixture.services.beeps, 4);
    QCOMPARE(focused(), w->txtTotalLabor);
    QCOMPARE(w->txtTotalLabor->text(), QString("lots"));
    QCOMPARE(w->Labor, Money());
    // Selects the refused text so that the typed 20 replaces it. "Enter" then takes the amount at
    // once, without a separate Tab out of the box.
    QTest::keyClick(w->txtTotalLabor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->txtTotalLabor, "20");
    click(w->Command1);
    QCOMPARE(w->txtLabor->text(), QString("$20.00"));
    // 100 and 6 tax and 20 labor; the default taxes material alone, so the labor adds no tax.
    QCOMPARE(w->txtGrandTotal->text(), QString("$126.00"));
}

// Hours changed after a calculation and refused by "Calculate": the labor of the old hours goes
// with them, so "Enter" cannot put labor for other hours than those shown into the invoice.
void tst_Invoice::refusedCalculationWithdrawsLabor_data() {
    QTest::addColumn<QString>("hours");
    QTest::newRow("no number") << "two";
    QTest::newRow("negative") << "-3";
    QTest::newRow("emptied") << "";
}

void tst_Invoice::refusedCalculationWithdrawsLabor() {
    QFETCH(QString, hours);
    Fixture fixture;
    Options options;
    options.labor = true;
    options.calculatedLabor = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // 2 hours at 45 make the $90.00 that must not outlive a change of the hours.
    QTest::keyClicks(w->txtHours, "2");
    click(w->cmdCal);
    QCOMPARE(w->txtTotalLabor->text(), QString("$90.00"));
    // Sets the text directly, so that all three rows, the empty one too, replace the old hours in
    // the same way.
    w->txtHours->setText(hours);
    click(w->cmdCal);
    QCOMPARE(fixture.services.beeps, 1);
    QCOMPARE(focused(), w->txtHours);
    QVERIFY(w->txtTotalLabor->text().isEmpty());
    click(w->Command1);
    QCOMPARE(focused(), w->cmdLaborRedo);
    QVERIFY(w->fraLabor->isVisible());
    // 100 with its tax of 6, without the 90 of the withdrawn calculation.
    QCOMPARE(w->txtGrandTotal->text(), QString("$106.00"));
    // A total typed into the box is the user's own: a refused calculation leaves it.
    TypeInto(w->txtTotalLabor, "20");
    // The focus leaves the total, so the typed 20 is taken as the user's amount before "Calculate"
    // is refused for the hours.
    w->txtHours->setFocus();
    click(w->cmdCal);
    QCOMPARE(w->txtTotalLabor->text(), QString("$20.00"));
    click(w->Command1);
    QCOMPARE(w->txtLabor->text(), QString("$20.00"));
}

void tst_Invoice::addOnChoice_data() {
    QTest::addColumn<bool>("discountOnly");
    QTest::newRow("none") << false;
    QTest::newRow("discount only") << true;
}

void tst_Invoice::addOnChoice() {
    QFETCH(bool, discountOnly);
    Fixture fixture;
    Options options;
    options.tax = Options::Tax::None;
    options.labor = options.shipping = options.misc = options.discountNote = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "200");
    click(w->cmdComplete);
    QVERIFY(w->fraInvoiceOptions->isVisible() && w->fraData->isHidden());
    QVERIFY(w->cmdComplete->isHidden());
    QCOMPARE(focused(), w->cmdOptionsContinue);
    // All four were marked from the setup, so the clearing has something to do in each box.
    click(w->cmdClearChecks);
    for (QCheckBox* check : {w->ckLabor, w->ckShipping, w->ckMisc, w->ckDiscount})
        QVERIFY(!check->isChecked());
    if (discountOnly)
        click(w->ckDiscount);
    click(w->cmdOptionsContinue);
    // The labor mark was cleared, so the labor step is left out.
    QVERIFY(w->fraInvoiceOptions->isHidden() && w->fraLabor->isHidden());
    // The charges frame is shown as soon as one add-on is chosen, even if the discount alone has
    // no box to fill in.
    QCOMPARE(w->fraCompletion->isVisible(), discountOnly);
    // 1.5 % of 200 is 3.00. It is information for the buyer: the total checked below stays at
    // $200.00.
    QCOMPARE(w->txtDiscount->text(), QString(discountOnly ? "$3.00" : "$0.00"));
    QVERIFY(w->cmdPrint->isEnabled());
    QCOMPARE(focused(), w->cmdPrint);
    QCOMPARE(w->txtGrandTotal->text(), QString("$200.00"));
    // The setup window's marks are left as they were.
    QVERIFY(Forms::Setup()->ckLabor->isChecked() && Forms::Setup()->ckMisc->isChecked());
}

void tst_Invoice::laborShippingMiscChain() {
    Fixture fixture;
    Options options;
    options.labor = options.shipping = options.misc = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    // A box at rest has the grey of a button face; the box being filled in is white. The tests
    // compare with this colour to see whether a box was entered and left properly.
    const QColor face = w->txtMisc->palette().color(QPalette::Base);
    QCOMPARE(face, QApplication::palette().color(QPalette::Button));
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    QTest::keyClicks(w->txtTotalLabor, "50");
    click(w->Command1);
    // 100, 6 tax and 50 labor.
    QCOMPARE(w->txtGrandTotal->text(), QString("$156.00"));
    QCOMPARE(focused(), w->txtShip);
    // Entering the box takes its amount back to 0 and empties it, so the user types without
    // deleting "$0.00" first.
    QVERIFY(w->txtShip->text().isEmpty()); // entered: emptied, 0
    QCOMPARE(w->txtShip->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::keyClicks(w->txtShip, "12");
    tab();
    QCOMPARE(w->txtShip->text(), QString("$12.00"));
    QCOMPARE(w->txtShip->palette().color(QPalette::Base), face);
    QCOMPARE(w->txtGrandTotal->text(), QString("$168.00"));
    QCOMPARE(focused(), w->txtMisc);
    QCOMPARE(w->txtMisc->palette().color(QPalette::Base), QColor(Qt::white));
    // The miscellaneous box is the one that takes a negative amount, as a credit. It is shown in
    // parentheses.
    QTest::keyClicks(w->txtMisc, "-5");
    tab();
    QCOMPARE(w->txtMisc->text(), QString("($5.00)"));
    QCOMPARE(w->txtMisc->palette().color(QPalette::Base), face);
    // 156 and 12 less 5.
    QCOMPARE(w->txtGrandTotal->text(), QString("$163.00")); // sub-total + tax + labor + 7
    QCOMPARE(w->Misc, Money::fromWhole(-5));
    QCOMPARE(focused(), w->cmdPrint);
    QCOMPARE(fixture.services.beeps, 0);
}

void tst_Invoice::tabbingIntoUnchosenShipping() {
    Fixture fixture;
    Options options;
    options.misc = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    const QColor face = w->txtShip->palette().color(QPalette::Base);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // The first chosen add-on gets the focus; labor and shipping are passed over.
    QCOMPARE(focused(), w->txtMisc); // no labor, no shipping
    QTest::keyClicks(w->txtMisc, "10");
    tab();
    QCOMPARE(focused(), w->cmdPrint);
    // 106 and 10.
    QCOMPARE(w->txtGrandTotal->text(), QString("$116.00"));
    // From the labor box the next stop is the shipping box, which hands on at once.
    w->txtLabor->setFocus();
    tab();
    // The box was passed through without being filled: its amount and its resting colour are
    // unchanged, and the focus went on to the chosen box.
    QCOMPARE(w->txtShip->text(), QString("$0.00"));
    QCOMPARE(w->txtShip->palette().color(QPalette::Base), face);
    QCOMPARE(focused(), w->txtMisc);
    QVERIFY(w->txtMisc->text().isEmpty()); // the miscellaneous amount is typed again
    QCOMPARE(w->Misc, Money());
    // Entering the box again has taken the 10 out of the total at once, before something new is
    // typed.
    QCOMPARE(w->txtGrandTotal->text(), QString("$106.00"));
    tab(); // left empty: 0
    QCOMPARE(w->txtMisc->text(), QString("$0.00"));
    QCOMPARE(focused(), w->cmdPrint);
    // Neither add-on chosen at "Continue" (the discount alone): the shipping box hands on to
    // "&Print".
    click(w->cmdDelete);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    // The marks are changed after "ReDo" and before "Continue", which is the moment they count.
    w->ckMisc->setChecked(false);
    w->ckDiscount->setChecked(true);
    click(w->cmdOptionsContinue);
    QCOMPARE(focused(), w->cmdPrint);
    w->txtLabor->setFocus();
    tab();
    QCOMPARE(focused(), w->cmdPrint);
    QCOMPARE(w->txtMisc->palette().color(QPalette::Base), face);
}

void tst_Invoice::tabbingBackIntoABox() {
    Fixture fixture;
    Options options;
    options.shipping = options.misc = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    const QColor face = w->txtShip->palette().color(QPalette::Base);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    QTest::keyClicks(w->txtShip, "12");
    tab();
    QCOMPARE(focused(), w->txtMisc);
    // Going back with Shift+Tab takes the same way out as Tab, so the amount is settled however
    // the box is left.
    tab(true); // leaving the miscellaneous box always ends on "&Print"
    QCOMPARE(focused(), w->cmdPrint);
    QCOMPARE(w->txtMisc->text(), QString("$0.00"));
    w->txtLabor->setFocus();
    tab(); // back into the shipping box: it starts again from 0
    QCOMPARE(focused(), w->txtShip);
    QVERIFY(w->txtShip->text().isEmpty());
    // The 12 entered before is withdrawn on entry, not only hidden, so it cannot be added a second
    // time when the box is left.
    QCOMPARE(w->Ship, Money());
    QCOMPARE(w->txtShip->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(w->txtMisc->palette().color(QPalette::Base), face);
    QTest::keyClicks(w->txtShip, "20");
    tab();
    QCOMPARE(focused(), w->txtMisc);
    QTest::keyClicks(w->txtMisc, "3");
    tab();
    // 106 and 20 and 3.
    QCOMPARE(w->txtGrandTotal->text(), QString("$129.00"));
    // A click into the box and away again runs the same steps once.
    QTest::mouseClick(w->txtShip, Qt::LeftButton);
    QCOMPARE(focused(), w->txtShip);
    QTest::keyClicks(w->txtShip, "1");
    // The press on "&Print" takes the focus out of the shipping box. The 1 is taken, the focus is
    // passed to the miscellaneous box, and the print is held back because that amount is open now.
    click(w->cmdPrint); // leaves the box for the miscellaneous one; "&Print" waits
    QCOMPARE(focused(), w->txtMisc);
    QVERIFY(FormService::Find<frmInvoice>() == w);
    QTest::keyClicks(w->txtMisc, "2");
    tab();
    // 106 and 1 and 2; the 20 and the 3 from before are gone.
    QCOMPARE(w->txtGrandTotal->text(), QString("$109.00"));
    QCOMPARE(w->txtShip->palette().color(QPalette::Base), face);
    QCOMPARE(w->txtMisc->palette().color(QPalette::Base), face);
    QCOMPARE(fixture.services.beeps, 1); // the print click that found the box still open
}

void tst_Invoice::unreadableAmountRefused() {
    Fixture fixture;
    Options options;
    options.shipping = options.misc = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // The digits at the beginning would make a number. The text is refused as a whole, so the 12
    // is not taken.
    QTest::keyClicks(w->txtShip, "12x");
    tab();
    QCOMPARE(fixture.services.beeps, 1);
    QCOMPARE(focused(), w->txtShip);
    QCOMPARE(w->txtShip->text(), QString("12x")); // kept for correcting
    QCOMPARE(w->txtShip->palette().color(QPalette::Base), QColor(Qt::white));
    // 100 and 6 tax; nothing of the refused text has reached the total.
    QCOMPARE(w->txtGrandTotal->text(), QString("$106.00"));
    QVERIFY(w->txtMisc->text() == "$0.00"); // the miscellaneous box was not entered
    click(w->cmdPrint);                     // refused as well: nothing printed
    QVERIFY(fixture.services.messages.isEmpty());
    QCOMPARE(focused(), w->txtShip);
    QCOMPARE(w->txtShip->selectedText(), QString("12x")); // selected, to type anew or mend
    // End gives up the selection and puts the cursor behind the text, so Backspace removes the "x"
    // alone and leaves 12.
    QTest::keyClick(w->txtShip, Qt::Key_End);
    QTest::keyClick(w->txtShip, Qt::Key_Backspace);
    tab();
    QCOMPARE(w->txtShip->text(), QString("$12.00"));
    // 106 and 12.
    QCOMPARE(w->txtGrandTotal->text(), QString("$118.00"));
    QCOMPARE(focused(), w->txtMisc);
    QCOMPARE(w->txtShip->palette().color(QPalette::Base),
             QApplication::palette().color(QPalette::Button));
}

// A group separator where the locale puts none makes the text no number: the box is refused as
// any unreadable amount is, instead of taking an amount off by a factor.
void tst_Invoice::misgroupedAmountRefused_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("shown");
    QTest::newRow("shipping 12,50") << "en_US"
                                    << "txtShip"
                                    << "12,50" << true << "12.50"
                                    << "$12.50";
    // The correction uses a comma where it belongs, before three digits, which shows that the
    // separator itself is accepted.
    QTest::newRow("shipping 12,50, no alarm") << "en_US"
                                              << "txtShip"
                                              << "12,50" << false << "1,250"
                                              << "$1,250.00";
    // In German the full stop groups, so two digits after it make no number. Dropping it would
    // turn 45.50 into 4550.
    QTest::newRow("shipping 45.50 in German")
        << "de_DE"
        << "txtShip"
        << "45.50" << true << "45,50" << QString::fromUtf8("45,50\u00A0€");
    QTest::newRow("miscellaneous -2,5") << "en_US"
                                        << "txtMisc"
                                        << "-2,5" << true << "-2.5"
                                        << "($2.50)";
    QTest::newRow("labor total 2,5") << "en_US"
                                     << "txtTotalLabor"
                                     << "2,5" << true << "2.5"
                                     << "$2.50";
    // The corrected hours of 2.5 at the default rate of 45 make $112.50, which appears in the
    // labor total and not in the hours box.
    QTest::newRow("hours 2,5") << "en_US"
                               << "txtHours"
                               << "2,5" << true << "2.5"
                               << "$112.50";
}

void tst_Invoice::misgroupedAmountRefused() {
    QFETCH(QString, locale);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, alarm);
    QFETCH(QString, corrected);
    QFETCH(QString, shown);
    Fixture fixture;
    PinnedLocale pin(locale);
    Options options;
    options.labor = options.shipping = options.misc = true;
    options.calculatedLabor = box == "txtHours";
    options.alarm = alarm;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    auto* target = w->findChild<QLineEdit*>(box);
    QVERIFY(target);
    // Goes through the labor step with 0 and, for the miscellaneous box, through shipping with 0,
    // so the box under test is reached with the totals unchanged.
    if (box == "txtShip" || box == "txtMisc") {
        QTest::keyClicks(w->txtTotalLabor, "0");
        click(w->Command1);
    }
    if (box == "txtMisc") {
        QTest::keyClicks(w->txtShip, "0");
        tab();
    }
    QCOMPARE(focused(), target);
    // Read while the box is already entered, so that the comparison after the refusal is not
    // disturbed by what entering does.
    const QString total = w->txtGrandTotal->text();
    // Leaves the box as the user does: "Calculate" for the hours, Tab for the others.
    const auto leave = [&] { box == "txtHours" ? click(w->cmdCal) : tab(); };
    QTest::keyClicks(target, text);
    leave();
    QCOMPARE(fixture.services.beeps, alarm ? 1 : 0);
    QCOMPARE(focused(), target);
    QCOMPARE(target->text(), text);
    QCOMPARE(w->txtGrandTotal->text(), total);
    // For the hours no labor may have been calculated from the refused text.
    QVERIFY(w->txtTotalLabor->text().isEmpty() || box != "txtHours");
    QVERIFY(fixture.services.messages.isEmpty());
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(target, corrected);
    leave();
    // The result of the hours is read from the labor total; the other boxes show their own amount.
    QCOMPARE((box == "txtHours" ? w->txtTotalLabor : target)->text(), shown);
    // The count has not moved since the refusal, so the corrected text was accepted without
    // another beep.
    QCOMPARE(fixture.services.beeps, alarm ? 1 : 0);
}

// 150 an hour for 2.66667 hours is 400.0005, taken as 400.00: the hours are multiplied as typed,
// not rounded to 2.67 first, which would show and print 400.50.
void tst_Invoice::calculatedLaborAsTyped() {
    Fixture fixture;
    Options options;
    options.labor = options.calculatedLabor = true;
    options.laborRate = "150";
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    QCOMPARE(w->txtRate->text(), QString("$150.00"));
    QTest::keyClicks(w->txtHours, "2.66667");
    click(w->cmdCal);
    // 150 times 2.66667 is 400.0005, which is cut to the cent only after multiplying.
    QCOMPARE(w->txtTotalLabor->text(), QString("$400.00"));
    QCOMPARE(w->Labor, Money::fromWhole(400));
    click(w->Command1);
    QCOMPARE(w->txtLabor->text(), QString("$400.00"));
    // 100 and 6 tax and 400 labor.
    QCOMPARE(w->txtGrandTotal->text(), QString("$506.00"));
    const InvoicePrintData data = w->PrintData();
    QCOMPARE(data.labor, QString("$400.00"));
    QCOMPARE(data.grandTotal, QString("$506.00"));
    QCOMPARE(fixture.services.beeps, 0);
}

void tst_Invoice::comingBackFromAnotherApplication() {
    Fixture fixture;
    Options options;
    options.shipping = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    startWithSubTotal(w, "100");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    // The amount is typed but the box is not left, so it is not part of the total yet.
    QTest::keyClicks(w->txtShip, "12");
    leaveAndComeBack(w);
    QCOMPARE(focused(), w->txtShip);
    // Qt takes the focus from the box and returns it when the program changes. Treated like a real
    // entry that would empty the box; treated like leaving, it would turn the text into "$12.00".
    QCOMPARE(w->txtShip->text(), QString("12")); // neither left nor entered again
    QCOMPARE(w->txtShip->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(w->txtTotal->text(), QString("$100.00"));
    QCOMPARE(w->txtInvoiceNo->text(), QString("Inv# 45-1"));
    QCOMPARE(w->LineCount, 1);
    tab();
    // The waiting 12 is taken by the first real Tab: 106 and 12.
    QCOMPARE(w->txtGrandTotal->text(), QString("$118.00"));
    QCOMPARE(focused(), w->cmdPrint);
}

void tst_Invoice::counter_data() {
    // The file holds the day of the year and the number to be given next on that day. The saved
    // column is what the file must contain after the window has opened and the invoice has
    // started.
    QTest::addColumn<QByteArray>("file"); // empty: none
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("first on 14 February")
        << QByteArray() << QByteArray() << QDate(2026, 2, 14) << "45-1" << QByteArray("45,1\r\n");
    QTest::newRow("same day") << QByteArray("45,3\r\n") << QByteArray() << QDate(2026, 2, 14)
                              << "45-3" << QByteArray("45,3\r\n");
    // On a new day the numbers begin again at 1, with the new day in front: 31 and 15 make 46.
    QTest::newRow("next day") << QByteArray("45,3\r\n") << QByteArray() << QDate(2026, 2, 15)
                              << "46-1" << QByteArray("46,1\r\n");
    // The program's file is missing and the copy in Backup is taken instead; the test also checks
    // that the copy itself is left alone.
    QTest::newRow("restored from Backup") << QByteArray() << QByteArray("45,3\r\n")
                                          << QDate(2026, 2, 14) << "45-3" << QByteArray("45,3\r\n");
    // The last possible day number, 366, which must not be refused as out of range.
    QTest::newRow("31 December of a leap year")
        << QByteArray("366,9\r\n") << QByteArray() << QDate(2024, 12, 31) << "366-9"
        << QByteArray("366,9\r\n");
    // The second field is no number. The count starts again at 1 and the user is told, which the
    // test recognises by the beginning of the row's name.
    QTest::newRow("unreadable file, reported")
        << QByteArray("45,x\r\n") << QByteArray() << QDate(2026, 2, 14) << "45-1"
        << QByteArray("45,1\r\n");
    QTest::newRow("serial of two digits")
        << QByteArray("45,10\r\n") << QByteArray() << QDate(2026, 2, 14) << "45-10"
        << QByteArray("45,10\r\n");
}

void tst_Invoice::counter() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, backup);
    QFETCH(QDate, today);
    QFETCH(QString, number);
    QFETCH(QByteArray, saved);
    Fixture fixture;
    // The date is set, and the files are written, before the window opens, since that is when the
    // counter is read.
    fixture.services.today = today;
    if (!file.isEmpty())
        fixture.folder.write("InvoiceCounter.txt", file);
    if (!backup.isEmpty())
        fixture.folder.write("Backup/InvoiceCounter.txt", backup);
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    QCOMPARE(w->txtInvoiceNo->text(), QString("Inv #"));
    const bool unreadable = QByteArray(QTest::currentDataTag()).startsWith("unreadable");
    // A missing file is an ordinary first start and says nothing. Only a file that is there and
    // cannot be read is reported.
    QCOMPARE(fixture.services.messages.size(), unreadable ? 1 : 0);
    if (unreadable)
        QVERIFY(fixture.services.messages[0].text.contains("InvoiceCounter.txt"));
    click(w->cmdInvoice);
    QCOMPARE(w->txtInvoiceNo->text(), "Inv# " + number);
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), saved);
    if (!backup.isEmpty())
        QCOMPARE(fixture.folder.read("Backup/InvoiceCounter.txt"), backup);
    // Leaving without printing uses up nothing; the next window gets the same number.
    click(w->cmdExit);
    // Lets the closed window be deleted now, so the next open() has to build a new one that reads
    // the counter from the file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), saved);
    frmInvoice* next = fixture.open();
    QVERIFY(next);
    click(next->cmdInvoice);
    QCOMPARE(next->txtInvoiceNo->text(), "Inv# " + number);
}

void tst_Invoice::customerBlock_data() {
    QTest::addColumn<QStringList>("customer");
    QTest::addColumn<QString>("block");
    // Without a customer the line breaks stay, so the block keeps its shape for empty fields too.
    QTest::newRow("every box empty") << QStringList() << "\r\n\r\n\r\n\r\n";
    QTest::newRow("blank second line")
        << QStringList{"Jane Doe", "12 Elm St", "   ", "Springfield", "IL", " 62704 ", "555-0100"}
        << "\r\nJane Doe\r\n12 Elm St\r\n\r\nSpringfield,IL 62704\r\n555-0100";
}

void tst_Invoice::customerBlock() {
    QFETCH(QStringList, customer);
    QFETCH(QString, block);
    Fixture fixture;
    frmInvoice* w = fixture.open(Options(), customer);
    QVERIFY(w);
    QCOMPARE(w->CustomerBlockText(), block);
    // The block itself uses the line ends of the printed text, while the text box gives back
    // single line feeds.
    QCOMPARE(w->txtCustomer->toPlainText(), QString(block).replace("\r\n", "\n"));
}

void tst_Invoice::catalogue_data() {
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("entries");
    // A record has 104 bytes. 312 bytes are 3 records; 364 are 3.5 and give 4; 260 are 2.5 and
    // give 2. The number of entries is thus rounded to the nearest, and a half goes to the even
    // number.
    QTest::newRow("312 bytes") << 312 << 3;
    QTest::newRow("364 bytes") << 364 << 4;
    QTest::newRow("260 bytes") << 260 << 2;
}

void tst_Invoice::catalogue() {
    QFETCH(int, bytes);
    QFETCH(int, entries);
    Fixture fixture;
    QByteArray file;
    for (const char* description : {"Widget", "  Gadget", "Widget", "Gizmo"}) {
        // Blanks fill the record, and replacing as many bytes as the description has keeps its
        // length at 104.
        QByteArray record(104, ' ');
        record.replace(0, qstrlen(description), description);
        file += record;
    }
    // Cuts the four records at the length to be tested, so the last one may be only half there.
    fixture.folder.write("OLInventoriedItems.txt", file.left(bytes));
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    QCOMPARE(w->cboDescription->count(), entries);
    // The blanks around a description are removed, but the order and the repeated "Widget" stay as
    // in the file.
    const QStringList expected = QStringList{"Widget", "Gadget", "Widget", "Gizmo"}.mid(0, entries);
    for (int i = 0; i < entries; ++i)
        QCOMPARE(w->cboDescription->itemText(i), expected[i]);
    QVERIFY(w->cboDescription->currentText().isEmpty());
    // Picking an entry moves on to the quantity.
    click(w->cmdInvoice);
    w->cboDescription->setFocus();
    QTest::keyClick(w->cboDescription, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = w->cboDescription->view();
    // The list opens in a window of its own. Keys sent before it is on the screen could miss it.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(w->cboDescription->currentText(), QString("Gadget"));
    // A picked entry settles the description, so the focus goes on to the quantity without a Tab.
    QCOMPARE(focused(), w->txtQuantity);
    QCOMPARE(w->LineCount, 0); // the Enter that picked the entry posts nothing
    QCOMPARE(fixture.services.beeps, 0);
}

namespace {
// A catalogue file of the given descriptions, one 104-byte record each.
void writeCatalogue(const TempProgramFolder& folder, const QStringList& descriptions) {
    // The descriptions must be Latin-1 and at most 104 characters long: then each record keeps its
    // length and the following ones begin where they are expected.
    QByteArray file;
    for (const QString& description : descriptions) {
        QByteArray record(104, ' ');
        record.replace(0, description.size(), description.toLatin1());
        file += record;
    }
    folder.write("OLInventoriedItems.txt", file);
}

// Opens the description list from the keyboard, as the user does with Alt+Down.
QAbstractItemView* openDescriptionList(frmInvoice* w) {
    w->cboDescription->setFocus();
    QTest::keyClick(w->cboDescription, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = w->cboDescription->view();
    // Null tells that the list did not open in time; the callers check this before they send keys
    // to it.
    return QTest::qWaitForWindowExposed(list->window()) ? list : nullptr;
}
} // namespace

void tst_Invoice::openPopupTakesItsKeys() {
    Fixture fixture;
    writeCatalogue(fixture.folder, {"Widget", "Gadget", "Gizmo"});
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    QPointer<frmInvoice> window = w;
    click(w->cmdInvoice);
    PostLine(w, "First", "1", "10");
    PostLine(w, "Second", "2", "2.50");

    // Escape closes the open description list; the invoice and its lines stay.
    QAbstractItemView* list = openDescriptionList(w);
    QVERIFY(list);
    // The key goes to the list, which has the keyboard while it is open. The window behind it must
    // not take the same Escape as its own cancel key.
    QTest::keyClick(list, Qt::Key_Escape);
    // If the window had been closed by the key, its deletion would be waiting now. Delivering it
    // makes sure that the check below would notice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window);
    QTRY_VERIFY(!list->window()->isVisible());
    QVERIFY(w->isVisible());
    QCOMPARE(w->LineCount, 2);
    QCOMPARE(w->TextMatrix(2, 2), QString("Second"));
    QVERIFY(w->cboDescription->currentText().isEmpty());

    // Enter on the open list with no entry highlighted closes it, keeps the typed text, picks
    // nothing and posts nothing.
    TypeInto(w->cboDescription->lineEdit(), "Custom part");
    list = openDescriptionList(w);
    QVERIFY(list);
    // Makes sure of the case to be tested: with an entry highlighted, Enter would pick it.
    QVERIFY(!list->currentIndex().isValid());
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->window()->isVisible());
    QCOMPARE(w->cboDescription->currentText(), QString("Custom part"));
    QCOMPARE(focused(), w->cboDescription);
    QCOMPARE(w->LineCount, 2);
    QCOMPARE(fixture.services.beeps, 0);

    // Escape closes the grid's context menu; Enter picks its item.
    for (const bool pick : {false, true}) {
        bool closedAlone = false;
        // Queued before the right click and run by the open menu's own loop. `pick` is copied, the
        // rest is used by reference, which holds because rightClickRow does not return before the
        // timer has run.
        QTimer::singleShot(0, [&, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Enter picks the highlighted item, and a menu opened by the mouse need not have one.
            if (pick)
                menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, pick ? Qt::Key_Return : Qt::Key_Escape);
            // Read right after the key and without closing the menu by hand, so it shows that the
            // key alone was enough.
            closedAlone = !menu->isVisible();
        });
        // No keeps the line, so both rounds of the loop find the same two lines. In the Escape
        // round no question is asked.
        fixture.services.answers = {Answer::No};
        rightClickRow(w, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window);
        QVERIFY(closedAlone);
        QCOMPARE(fixture.services.messages.size(), pick ? 1 : 0);
    }
    QVERIFY(w->isVisible());
    QCOMPARE(w->LineCount, 2);
    QCOMPARE(fixture.services.messages[0].text, QString("Delete item First from Invoice?"));

    // With no popup open, Escape is the window's cancel key again.
    QApplication::setActiveWindow(w);
    // Escape belongs to the window again only when it is active, so the test waits for the
    // activation before sending it.
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QTest::keyClick(w->txtPrice, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QVERIFY(FormService::Find<frmSplash>()->isVisible());
}

void tst_Invoice::focusMovesToQuantityOnlyOnPick() {
    Fixture fixture;
    writeCatalogue(fixture.folder, {"Widget", "Gadget"});
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    click(w->cmdInvoice);
    // A typed description equal to an entry, then a click into the price box: the price goes
    // where the user put it.
    TypeInto(w->cboDescription->lineEdit(), "Gadget");
    QTest::mouseClick(w->txtPrice, Qt::LeftButton);
    QCOMPARE(focused(), w->txtPrice);
    // The key goes to the focused control and not to a named box. If the focus had jumped to the
    // quantity after the click, the 4 would end up there.
    QTest::keyClicks(focused(), "4");
    QCOMPARE(w->txtPrice->text(), QString("4"));
    QVERIFY(w->txtQuantity->text().isEmpty());
    QCOMPARE(w->cboDescription->currentText(), QString("Gadget"));
    // Tab from such a text goes on in the keyboard order, Enter posts (nothing is picked).
    TypeInto(w->cboDescription->lineEdit(), "");
    tab();
    QCOMPARE(focused(), w->txtQuantity);
    QTest::keyClicks(focused(), "3");
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(w->LineCount, 1);
    QCOMPARE(w->TextMatrix(1, 2), QString("Gadget"));
    // 3 times the 4 that was typed into the price box before.
    QCOMPARE(w->TextMatrix(1, 4), QString("$12.00"));
    // An entry picked with the mouse moves on to the quantity.
    QAbstractItemView* list = openDescriptionList(w);
    QVERIFY(list);
    const QRect entry = list->visualRect(list->model()->index(0, 0));
    // The pointer is moved over the entry first, as a hand would do, so the list has it under the
    // mouse when the click comes.
    QTest::mouseMove(list->viewport(), entry.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_VERIFY(!list->window()->isVisible());
    QCOMPARE(w->cboDescription->currentText(), QString("Widget"));
    QCOMPARE(focused(), w->txtQuantity);
}

void tst_Invoice::menusAndPopupsKeepSystemColours() {
    // Must come before the window is built, so that the window and its popups get the program's
    // style from the beginning.
    ProgramStyle::Install(); // as the program's start does
    Fixture fixture;
    writeCatalogue(fixture.folder, {"Widget"});
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    // The window itself stays black with light-blue captions.
    QCOMPARE(w->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(w->Label3->palette().color(QPalette::WindowText), QColor(128, 128, 255));
    QCOMPARE(w->fraData->palette().color(QPalette::Window), QColor(Qt::black));

    // The colours that matter for reading a menu or a list, in every state.
    const auto readable = [](QWidget* widget) {
        QStringList differences;
        // The palette Qt would give a widget of this class without the window's own colours.
        // Comparing with it finds a popup that has inherited the black of the window.
        const QPalette system = QApplication::palette(widget);
        const QPalette shown = widget->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (const auto role :
                 {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
                  QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
                if (shown.color(group, role) != system.color(group, role))
                    differences << QStringLiteral("%1/%2: %3 instead of %4")
                                       .arg(group)
                                       .arg(role)
                                       .arg(shown.color(group, role).name(),
                                            system.color(group, role).name());
        // The differences are joined into one text, so an empty text means equal and a failure
        // names the group, the role and both colours.
        return differences.join(QStringLiteral("; "));
    };
    QCOMPARE(readable(w->menuBar()), QString());
    QCOMPARE(readable(w->mnuPopup), QString());

    click(w->cmdInvoice);
    QAbstractItemView* list = openDescriptionList(w);
    QVERIFY(list);
    // The popup's frame and the list inside it are separate widgets with palettes of their own, so
    // both are checked.
    QCOMPARE(readable(list->window()), QString());
    QCOMPARE(readable(list), QString());
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!list->window()->isVisible());

    PostLine(w, "Widget", "1", "5");
    // Starts with a text that fails the comparison, so a menu that does not open is not mistaken
    // for one with the right colours.
    QString menuColours = "no menu";
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menuColours = readable(menu);
            menu->close();
        }
    });
    rightClickRow(w, 1);
    QCOMPARE(menuColours, QString());

    // A real message box over the window.
    Services::SetMessageBoxHandler({});
    // Starts with a failing text for the same reason as the menu's above.
    QString boxColours = "no message box";
    // MsgBox below does not return until the box is answered, so the answer must come from a
    // timer. It repeats, because the box may not be there yet at the first beat.
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before the click, so that the timer does not meet a box already on its way
            // out.
            answer.stop();
            boxColours = readable(box);
            box->button(QMessageBox::No)->click();
        }
    });
    answer.start(20);
    QApplication::setActiveWindow(w);
    Services::MsgBox("Delete item Widget from Invoice?", "Item Deletion", Services::Buttons::YesNo);
    QCOMPARE(boxColours, QString());
}

void tst_Invoice::fiftyLinesAboveAMillion() {
    Fixture fixture;
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    click(w->cmdInvoice);
    // 2 times 12,345.67 is 24,691.34, and fifty such lines are 1,234,567.00, or 12345670000 units.
    // That is more than a 32-bit number holds.
    for (int line = 1; line <= 50; ++line)
        PostLine(w, QString("Line %1").arg(line), "2", "12345.67");
    QCOMPARE(w->LineCount, 50);
    QCOMPARE(w->TextMatrix(50, 4), QString("$24,691.34"));
    QCOMPARE(w->Total, Money::fromUnits(12345670000LL));
    QCOMPARE(w->txtTotal->text(), QString("$1,234,567.00"));
    // 6 % of 1,234,567.00 is 74,074.02, calculated on the sum and exact to the cent, so no
    // rounding of single lines comes in.
    QCOMPARE(w->txtTax->text(), QString("$74,074.02"));
    QCOMPARE(w->txtGrandTotal->text(), QString("$1,308,641.02"));
    // The title still counts on to 51, although the grid has no such row.
    QCOMPARE(w->fraData->title(), QString("Create Invoice Line No  51"));
    // A 51st line is refused like a missing field.
    PostLine(w, "One too many", "1", "1");
    QCOMPARE(fixture.services.beeps, 1);
    QCOMPARE(focused(), w->cboDescription);
    // The refused line changes neither the count nor the total, and its text stays in the box.
    QCOMPARE(w->LineCount, 50);
    QCOMPARE(w->txtTotal->text(), QString("$1,234,567.00"));
    QCOMPARE(w->cboDescription->currentText(), QString("One too many"));
    const InvoicePrintData data = w->PrintData();
    QCOMPARE(data.rows.size(), 50);
    QCOMPARE(data.rows[49].description, QString("Line 50"));
    QCOMPARE(data.subTotal, QString("$1,234,567.00"));
}

void tst_Invoice::printData() {
    Fixture fixture;
    // The sender's name is a setting of the whole program and must be there when the print data is
    // put together.
    BusinessIdentity.Name = "Shop";
    Options options;
    options.shipping = options.discountNote = true;
    // These three settings are not part of Options, so they are made on the setup window directly.
    // Plain paper and no colour are the two that appear as false below.
    Forms::Setup()->optPlain->setChecked(true);
    Forms::Setup()->ckColor->setChecked(false);
    setComboText(Forms::Setup()->cboDays, "10");
    frmInvoice* w = fixture.open(
        options, {"Jane Doe", "12 Elm St", "Apt 4", "Springfield", "IL", "62704", "555-0100"});
    QVERIFY(w);
    TypeInto(w->txtPO, "PO-77");
    click(w->cmdInvoice);
    PostLine(w, "Widget", "3", "1.25");
    click(w->cmdComplete);
    click(w->cmdOptionsContinue);
    QTest::keyClicks(w->txtShip, "2");
    tab();
    const InvoicePrintData data = w->PrintData();
    QCOMPARE(data.business.Name, QString("Shop"));
    QVERIFY(!data.remittance && !data.colour);
    QCOMPARE(data.discountDays, QString("10"));
    // The customer's parts arrive one by one and not as the joined block of the window, since the
    // printout places them itself.
    QCOMPARE(
        (QStringList{data.customerName, data.customerStreet, data.customerSecondLine,
                     data.customerCity, data.customerState, data.customerZip,
                     data.customerAccount}),
        (QStringList{"Jane Doe", "12 Elm St", "Apt 4", "Springfield", "IL", "62704", "555-0100"}));
    QCOMPARE(data.invoiceNumber, QString("Inv# 45-1"));
    QCOMPARE(data.reference, QString("PO-77"));
    QCOMPARE(data.date, QDate(2026, 2, 14));
    QCOMPARE(data.rows.size(), 1);
    QCOMPARE((QStringList{data.rows[0].quantity, data.rows[0].description, data.rows[0].price,
                          data.rows[0].total}),
             (QStringList{"3", "Widget", "$1.25", "$3.75"}));
    // 3 times 1.25 is 3.75. The tax of 0.23 and the shipping of 2.00 make 5.98. 1.5 % of 3.75 is
    // 0.05625, shown as $0.06 and not subtracted.
    QCOMPARE((QStringList{data.subTotal, data.labor, data.shipping, data.misc, data.tax,
                          data.grandTotal, data.discount}),
             (QStringList{"$3.75", "$0.00", "$2.00", "$0.00", "$0.23", "$5.98", "$0.06"}));
}

void tst_Invoice::print_data() {
    // One entry for each time the dialog opens, true for accepted. The answers column is for the
    // questions that follow an accepted dialog: whether the invoice was printed correctly and,
    // after a No, whether to try again.
    QTest::addColumn<QList<bool>>("dialogAnswers"); // true: the dialog is accepted
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QByteArray>("counter");
    QTest::addColumn<bool>("archived"); // a PDF copy and a journal line kept
    QTest::newRow("dialog cancelled") << QList<bool>{false} << QList<Answer>{} << QStringList{}
                                      << QByteArray("45,1\r\n") << false;
    QTest::newRow("printed") << QList<bool>{true} << QList<Answer>{Answer::Yes}
                             << QStringList{"Printing Confirmation"} << QByteArray("45,2\r\n")
                             << true;
    // A print that went wrong and is not repeated ends the invoice as well, but its number stays
    // free and nothing is archived.
    QTest::newRow("not printed, no retry")
        << QList<bool>{true} << QList<Answer>{Answer::No, Answer::No}
        << QStringList{"Printing Confirmation", "Print Retry"} << QByteArray("45,1\r\n") << false;
    QTest::newRow("retried, then printed")
        << QList<bool>{true, true} << QList<Answer>{Answer::No, Answer::Yes, Answer::Yes}
        << QStringList{"Printing Confirmation", "Print Retry", "Printing Confirmation"}
        << QByteArray("45,2\r\n") << true;
    // Cancelling the second dialog returns to the invoice, although the first try had already
    // printed.
    QTest::newRow("retried, then cancelled")
        << QList<bool>{true, false} << QList<Answer>{Answer::No, Answer::Yes}
        << QStringList{"Printing Confirmation", "Print Retry"} << QByteArray("45,1\r\n") << false;
}

void tst_Invoice::print() {
    QFETCH(QList<bool>, dialogAnswers);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, titles);
    QFETCH(QByteArray, counter);
    QFETCH(bool, archived);
    Fixture fixture;
    int dialogs = 0;
    QStringList jobNames;
    // An accepted dialog prints to a PDF file, as a desktop without printers would.
    QTemporaryDir output;
    const QString pdf = output.filePath("invoice.pdf");
    // Called for each try. It notes the job's name before it changes anything, sends the job into
    // a file and gives the next planned answer; beyond the end of the list, value() gives false,
    // which cancels.
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        jobNames << printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return dialogAnswers.value(dialogs++);
    });
    frmInvoice* w = fixture.open(Options(), {"Jane Doe"});
    QVERIFY(w);
    QPointer<frmInvoice> window = w;
    // Set after the window is open and before printing, so the first answer goes to the first
    // question of the print.
    fixture.services.answers = answers;
    QList<Qt::CursorShape> cursors;
    // Notes the cursor at the moment a question appears. A window that is gone by then is noted as
    // a blank cursor, which fails the comparison with the wait cursor below.
    fixture.services.onMessage = [&](const Services::MessageRequest&) {
        cursors.append(window ? window->cursor().shape() : Qt::BlankCursor);
    };
    startWithSubTotal(w, "10");
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    // A cancelled dialog returns to the invoice as it was; every other end closes the window.
    const bool returns = !dialogAnswers.last();
    if (returns) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Not only is the window still there, it has also not begun to close. A window closing in
        // the background would still have a valid pointer.
        QVERIFY(window && !window->isClosing() && window->isVisible());
        QCOMPARE(FormService::ActiveForm(), w);
        QCOMPARE(w->LineCount, 1);
        QCOMPARE(w->TextMatrix(1, 4), QString("$10.00"));
        // 10 and 6 % tax on it; the totals survive the cancelled print.
        QCOMPARE(w->txtGrandTotal->text(), QString("$10.60"));
        QCOMPARE(w->txtInvoiceNo->text(), QString("Inv# 45-1"));
        QVERIFY(w->cmdPrint->isEnabled() && w->cmdDelete->isEnabled());
        QVERIFY(w->fraData->isVisible());
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    } else {
        // The window may already be deleted or still be on its way, so either is accepted before
        // the deletion is delivered.
        QTRY_VERIFY(!window || window->isClosing());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }
    QCOMPARE(dialogs, dialogAnswers.size());
    // The dialog meets the job under the invoice's name.
    QCOMPARE(jobNames, QStringList(dialogs, "Invoice 45-1"));
    // A file exists exactly if a dialog was accepted at least once, whatever the user then said
    // about the paper.
    QCOMPARE(QFileInfo(pdf).size() > 0, dialogAnswers.contains(true));
    QStringList shownTitles;
    for (const auto& message : fixture.services.messages) {
        shownTitles << message.title;
        QCOMPARE(message.buttons, Services::Buttons::YesNo);
        QCOMPARE(message.text, QString(message.title == "Print Retry"
                                           ? "Would you like to Retry Printing this Invoice"
                                           : "Was the Invoice Printed Correctly"));
    }
    QCOMPARE(shownTitles, titles);
    // One wait cursor for each question: the program stays busy until the print is settled.
    QCOMPARE(cursors, QList<Qt::CursorShape>(titles.size(), Qt::WaitCursor));
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), counter);
    const frmSplash* splash = FormService::Find<frmSplash>();
    // The main menu comes back exactly when the invoice window goes.
    QCOMPARE(splash && splash->isVisible(), !returns);
    if (!returns)
        QCOMPARE(FormService::ActiveForm(), FormService::Find<frmSplash>());
    // Only a confirmed print is kept, once, however many tries it took, and its customer is
    // remembered.
    InvoiceStore* store = ProgramStore::Store();
    QVERIFY(store);
    // An attempt that was not confirmed must leave nothing behind: no folder entry and no record
    // in the store.
    if (!archived) {
        QCOMPARE(fixture.folder.entries().filter("Invoices"), QStringList());
        QCOMPARE(store->invoiceCount(), 0); // a print not confirmed leaves no record
        return;
    }
    // The customer is remembered in the store; customers.csv is no longer written.
    QCOMPARE(fixture.folder.entries().filter("Invoices"),
             (QStringList{"Invoices", "Invoices/2026", "Invoices/2026/45-1.pdf",
                          "Invoices/journal.csv"}));
    QCOMPARE(store->invoiceCount(), 1);
    // The record is read only when the store has none left unfinished. Otherwise an empty invoice
    // is compared and the checks below fail.
    const StoredInvoice kept = store->unfinished().isEmpty() ? *store->invoice(1) : StoredInvoice();
    QCOMPARE(kept.state, InvoiceState::Kept);
    QCOMPARE(kept.number, QStringLiteral("45-1"));
    QCOMPARE(kept.data.customerName, QStringLiteral("Jane Doe"));
    // 10.60 in units. The store keeps the exact amount besides the printed texts.
    QCOMPARE(kept.data.exact.grandTotal, Money::fromUnits(106000));
    QCOMPARE(kept.pdfFile, QStringLiteral("2026/45-1.pdf"));
    // Looked up in small letters although it was entered as "Jane Doe": the case of a customer's
    // name does not matter when searching.
    QCOMPARE(store->customer(QStringLiteral("jane doe"))->lastUsed, QDate(2026, 2, 14));
    const PdfText copy = ReadPdf(fixture.folder.file("Invoices/2026/45-1.pdf"));
    QCOMPARE(copy.find("45-1").size(), 1);
    QCOMPARE(copy.find("Jane").size(), 1);
    QCOMPARE(copy.find("$10.60").size(), 1); // the grand total
    // The journal begins with a UTF-8 byte order mark and ends its lines with CR LF. Amounts are
    // plain numbers with a full stop and without a currency sign, independent of the texts on the
    // paper.
    QCOMPARE(fixture.folder.read("Invoices/journal.csv"),
             QByteArray("\xEF\xBB\xBF"
                        "Number,Date,Customer,Reference,Sub-total,Tax,Labor,Shipping,"
                        "Miscellaneous,Total,Discount,PDF file\r\n"
                        "45-1,2026-02-14,Jane Doe,,10.00,0.60,0.00,0.00,0.00,10.60,0.00,"
                        "2026/45-1.pdf\r\n"));
}

// The paper, the record, the copy and the journal line come from one print data: Yes after
// midnight keeps the day the paper shows.
// The buyer's country, VAT identifier and buyer reference typed in customer entry go with the
// printed invoice into the store, after Yes with the remembered customer, and the identifier
// onto the paper's copy and the invoice window's customer block.
void tst_Invoice::printKeepsTheBuyersDetails() {
    Fixture fixture;
    QTemporaryDir output;
    const QString pdf = output.filePath("invoice.pdf");
    // Accepts the dialog and sends the job to a file, which can be read back and compared with the
    // archived copy.
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    frmInvoice* w = fixture.open(Options(), {"Acme SARL", "1 rue Haute", "", "Paris", "", "75001",
                                             "01", "FR", "fr xx 999.999.999", " Bon 12 "});
    QVERIFY(w);
    // The identifier is written in one standard form, capitals without blanks and full stops, on a
    // line of its own at the end of the block.
    QVERIFY(w->CustomerBlockText().endsWith("\r\n01\r\nVAT ID: FRXX999999999"));
    fixture.services.answers = {Answer::Yes};
    startWithSubTotal(w, "10");
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    InvoiceStore* store = ProgramStore::Store();
    QVERIFY(store);
    QCOMPARE(store->invoiceCount(), 1);
    const std::optional<StoredInvoice> kept = store->invoice(1);
    QVERIFY(kept);
    // The record holds the cleaned identifier and the reference without the blanks around it, as
    // the customer record checked below does.
    QCOMPARE((QStringList{kept->data.customerCountry, kept->data.customerVatId,
                          kept->data.customerBuyerReference}),
             (QStringList{"FR", "FRXX999999999", "Bon 12"}));
    const std::optional<StoredCustomer> customer = store->customer("acme sarl");
    QVERIFY(customer);
    QCOMPARE((QStringList{customer->fields.country, customer->fields.vatId,
                          customer->fields.buyerReference}),
             (QStringList{"FR", "FRXX999999999", "Bon 12"}));
    // The printed job and the archived copy are checked alike, since both must show the same
    // invoice.
    for (const QString& file : {pdf, fixture.folder.file("Invoices/2026/45-1.pdf")}) {
        const PdfText paper = ReadPdf(file);
        QCOMPARE(paper.find("FRXX999999999").size(), 1);
        // The buyer reference is kept with the record but does not appear on the paper.
        QVERIFY(paper.find("Bon").isEmpty());
    }
}

void tst_Invoice::printPastMidnightKeepsThePrintedDay() {
    Fixture fixture;
    MoneyPrint::SetPrintDialogHandler([](QPrinter&) { return true; });
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    QPointer<frmInvoice> window = w;
    fixture.services.onMessage = [&](const Services::MessageRequest& message) {
        // The question comes after the job has been made, so the date changes between the printing
        // and the keeping. Taking the date again at that point would give the 15th.
        if (message.text == "Was the Invoice Printed Correctly")
            fixture.services.today = QDate(2026, 2, 15); // midnight passes before the answer
    };
    fixture.services.answers = {Answer::Yes};
    startWithSubTotal(w, "10");
    click(w->cmdPrint);
    QTRY_VERIFY(!window || window->isClosing());
    const std::optional<StoredInvoice> kept = ProgramStore::Store()->invoice(1);
    QVERIFY(kept);
    QCOMPARE(kept->data.date, QDate(2026, 2, 14));
    QCOMPARE(kept->state, InvoiceState::Kept);
    // The journal's date comes from the same data as the record, not from the clock at the time of
    // writing.
    QVERIFY(fixture.folder.read("Invoices/journal.csv").contains("45-1,2026-02-14,"));
}

// A store that cannot take the record (full: its page limit reached) refuses the print before
// the job: the message names the store and the reason, nothing is recorded, the number unused.
void tst_Invoice::printIntoAFullStoreIsRefused() {
    Fixture fixture;
    int printed = 0;
    MoneyPrint::SetPrintDialogHandler([&](QPrinter&) {
        ++printed;
        return true;
    });
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    // Opens the store before it is measured, so that its tables already count among the pages in
    // use.
    QVERIFY(ProgramStore::Ready());
    // The page limit holds for one connection and not for the file, so it has to be set on the
    // connection that the store itself uses.
    QSqlQuery pages(ProgramStore::Store()->database());
    QVERIFY(pages.exec("PRAGMA page_count") && pages.next());
    const int used = pages.value(0).toInt();
    // Ends the reading query first, so the next statement does not run while it is still active.
    pages.finish();
    // With the limit at the pages in use the file cannot grow; only the free space inside these
    // pages is left.
    QVERIFY(pages.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(used)));
    // An invoice of more lines than the room left in the store's pages.
    startWithSubTotal(w, "10");
    // Thirty descriptions of 300 characters are about 9,000 bytes of text, meant to be more than
    // what is free in the existing pages.
    for (int i = 0; i < 30; ++i)
        PostLine(w, QString(300, u'w'), "1", "1");
    click(w->cmdPrint);
    QCOMPARE(printed, 1);    // the dialog, then the record, which fails before the job
    QVERIFY(w->isVisible()); // back to the invoice, to print once there is room
    QCOMPARE(fixture.services.messages.size(), 1);
    const QString text = fixture.services.messages[0].text;
    QVERIFY2(text.startsWith(PrintCommand::NotRecordedLine) && text.contains("full") &&
                 text.contains("invoices.sqlite") && text.contains(PrintCommand::NumberUnusedLine),
             qPrintable(text));
    // The failed record is not left there in part: the store counts no invoice, the counter still
    // names 45-1, and no journal was begun.
    QCOMPARE(ProgramStore::Store()->invoiceCount(), 0);
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), QByteArray("45,1\r\n"));
    QVERIFY(!fixture.folder.exists("Invoices/journal.csv"));
}

void tst_Invoice::printWithFailingArchive_data() {
    // A read-only Invoices folder or a file in its place: no store, so nothing prints. A file in
    // the place of the year's folder: printed and recorded, only the copy is missing.
    QTest::addColumn<QString>("fault");
    QTest::newRow("read-only Invoices folder") << "read-only";
    QTest::newRow("a file named Invoices") << "file";
    QTest::newRow("a file named Invoices/2026") << "year";
}

void tst_Invoice::printWithFailingArchive() {
    QFETCH(QString, fault);
    Fixture fixture;
    // Optional for two reasons: only one row needs the lock, and it can be taken off in the middle
    // of the test. Declared after the Fixture, it is also undone before the temporary folder is
    // removed.
    std::optional<ReadOnlyFolder> locked;
    if (fault == "read-only") {
        // The folder must exist before it can be locked or mounted over.
        QDir(fixture.folder.path()).mkdir("Invoices");
        locked.emplace(fixture.folder.file("Invoices"));
        if (!locked->locked())
            QSKIP("running as root, who writes into read-only folders, and no read-only tmpfs "
                  "can be mounted here");
    } else if (fault == "file") {
        fixture.folder.write("Invoices", "an ordinary file");
    } else {
        fixture.folder.write("Invoices/2026", "an ordinary file");
    }
    int dialogs = 0;
    MoneyPrint::SetPrintDialogHandler([&](QPrinter&) {
        ++dialogs;
        return true;
    });
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    QPointer<frmInvoice> window = w;
    fixture.services.answers = {Answer::Yes};
    // The number is used up before the copy is tried, and the copy's message waits until the
    // close-out is done: the window has forgotten the invoice by then.
    QByteArray counterAtMessage;
    bool clearedAtMessage = false;
    // The confirmation has Yes and No, the failure notice only OK, which tells them apart. The
    // state of the counter and of the window is noted while the notice is on the screen, since it
    // is the order of the steps that matters here.
    fixture.services.onMessage = [&](const Services::MessageRequest& message) {
        if (message.buttons == Services::Buttons::Ok) {
            counterAtMessage = fixture.folder.read("InvoiceCounter.txt");
            clearedAtMessage = window && window->txtInvoiceNo->text() == "Inv #";
        }
    };
    startWithSubTotal(w, "10");
    click(w->cmdPrint);
    // In these two rows the store cannot be opened at all, which is found before the dialog.
    // Without a record a printed invoice could not be kept, so nothing may be printed.
    if (fault != "year") {
        // Refused before the dialog, with the store and the reason: the invoice stays to be
        // printed once the folder is mended, its number unused.
        QCOMPARE(dialogs, 0);
        QVERIFY(window && window->isVisible());
        QCOMPARE(fixture.services.messages.size(), 1);
        const QString text = fixture.services.messages[0].text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(fixture.folder.file("Invoices"))) &&
                     text.contains(ProgramStore::NotOpenLine),
                 qPrintable(text));
        QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), QByteArray("45,1\r\n"));
        // Unlocked before looking into the folder, because a mount would hide what is really in
        // it. For the row with the ordinary file there is no lock, and reset does nothing.
        locked.reset();
        if (fault == "read-only")
            QCOMPARE(fixture.folder.entries().filter("Invoices"), QStringList{"Invoices"});
        else
            QCOMPARE(fixture.folder.read("Invoices"), QByteArray("an ordinary file"));
        return;
    }
    QTRY_VERIFY(!window || window->isClosing());
    QCOMPARE(counterAtMessage, QByteArray("45,2\r\n"));
    QVERIFY(clearedAtMessage);
    // The copy's failure is shown, naming the file, the reason and that the invoice is recorded;
    // the close-out goes on.
    QCOMPARE(fixture.services.messages.size(), 2);
    const Services::MessageRequest& failure = fixture.services.messages[1];
    QCOMPARE(failure.buttons, Services::Buttons::Ok);
    QVERIFY2(failure.text.contains(ProgramStore::CopyFailedLine.arg("45-1")) &&
                 failure.text.contains(
                     "\r\nFile: " + QDir::toNativeSeparators(fixture.folder.file("Invoices/2026"))),
             qPrintable(failure.text));
    QVERIFY2(failure.text.contains("\r\nError: "), qPrintable(failure.text));
    QVERIFY(fixture.services.terminations.isEmpty());
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), QByteArray("45,2\r\n"));
    QVERIFY(FormService::Find<frmSplash>()->isVisible());
    QCOMPARE(fixture.folder.read("Invoices/2026"), QByteArray("an ordinary file"));
    const std::optional<StoredInvoice> recorded = ProgramStore::Store()->invoice(1);
    QVERIFY(recorded);
    // The state marks an invoice that is recorded and printed but has no PDF copy, as opposed to
    // Kept in the other tests.
    QCOMPARE(recorded->state, InvoiceState::NoCopy);
    QVERIFY(!fixture.folder.exists("Invoices/journal.csv")); // its line follows the copy
}

void tst_Invoice::printFailures_data() {
    QTest::addColumn<QString>("output"); // empty: a PDF file in a temporary folder; else a device
    QTest::addColumn<bool>("counterUnwritable");
    // The expected lines may contain %1, the program folder, and %2, the output file. They are
    // filled in by the test, since both lie in temporary places.
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("reported");
    QTest::newRow("printed file cannot be written")
        << "full" << false << QStringList{ProgramName()}
        << QStringList{"The invoice could not be printed.", "The file could not be written.",
                       "File: %2", "Error: No space left on device",
                       "Its number has not been used up."};
    QTest::newRow("counter cannot be saved after the print")
        << "" << true << QStringList{"Printing Confirmation", ProgramName()}
        << QStringList{"The invoice is printed, but the invoice counter could not be saved.",
                       "The file could not be written.", "File: %1/InvoiceCounter.txt",
                       "The next invoice may repeat the number 45-1."};
}

// A print that did not reach its file asks no question, uses no number and returns to the
// invoice, which then prints; a counter that cannot be saved after a confirmed print is said
// plainly, and the window closes.
void tst_Invoice::printFailures() {
    QFETCH(QString, output);
    QFETCH(bool, counterUnwritable);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, reported);
    Fixture fixture;
    QTemporaryDir folder;
    QString pdf = folder.filePath(output.isEmpty() ? "invoice.pdf" : output);
    // Creating a device node needs rights that not every machine gives, so the test is skipped
    // without them and does not fail.
    if (!output.isEmpty() && !MakeDevice(pdf, Device::Full))
        QSKIP("no device node can be made here");
    // The file name is used by reference. Changing `pdf` further down therefore sends the second
    // print to another file without a new handler.
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    QPointer<frmInvoice> window = w;
    fixture.services.answers = {Answer::Yes};
    fixture.services.onMessage = [&](const Services::MessageRequest& message) {
        // The counter file turns into a folder while the user looks at the paper.
        if (counterUnwritable && message.title == "Printing Confirmation") {
            // The save must fail after the print is confirmed. A folder of the same name cannot be
            // written as a file, for root as little as for others, and so works where permissions
            // would not.
            QFile::remove(fixture.folder.file("InvoiceCounter.txt"));
            QDir(fixture.folder.path()).mkdir("InvoiceCounter.txt");
        }
    };
    startWithSubTotal(w, "10");
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    if (counterUnwritable)
        QTRY_VERIFY(!window || window->isClosing());
    QStringList shownTitles;
    for (const auto& message : fixture.services.messages)
        shownTitles << message.title;
    QCOMPARE(shownTitles, titles);
    const Services::MessageRequest report = fixture.services.messages.last();
    QCOMPARE(report.buttons, Services::Buttons::Ok);
    // The lines are compared whole, so a line with something added to it would not count as the
    // expected one.
    const QStringList lines = report.text.split("\r\n");
    for (const QString& line : reported)
        QVERIFY2(lines.contains(QString(line)
                                    .replace("%1", QDir::toNativeSeparators(fixture.folder.path()))
                                    .replace("%2", pdf)),
                 qPrintable(report.text));
    // The paper is printed and confirmed, so this failure does not lead back to the invoice: the
    // window closes and the main menu appears.
    if (counterUnwritable) {
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(FormService::Find<frmSplash>()->isVisible());
        return;
    }
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), QByteArray("45,1\r\n"));
    // A device node is no regular file, so this shows that it was not replaced by a file of the
    // same name.
    QVERIFY(!QFileInfo(pdf).isFile());
    // Back at the invoice, every line kept; printing to a file that can be written then works.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window && window->isVisible() && !window->isClosing());
    QCOMPARE(w->LineCount, 1);
    QCOMPARE(w->txtInvoiceNo->text(), QString("Inv# 45-1"));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    // The second try goes to an ordinary file. It needs a new answer, because this time the
    // confirmation is really asked.
    pdf = folder.filePath("invoice.pdf");
    fixture.services.answers = {Answer::Yes};
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(!window || window->isClosing());
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(fixture.services.messages.last().title, QString("Printing Confirmation"));
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), QByteArray("45,2\r\n"));
    QVERIFY(FormService::Find<frmSplash>()->isVisible());
}

// "&Print" and the preview reached where no test answers for them meet the fixture's
// stand-ins, which report it and cancel: no real dialog waits for a user.
void tst_Invoice::unexpectedPrintingMeetsTheStandIns() {
    Fixture fixture;
    QStringList reported;
    // Exchanged after the Fixture has been built, so the reports are collected here and do not
    // fail the test. The next Fixture puts its own report back.
    unexpectedPrinting = [&](const char* what) { reported << what; };
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    QPointer<frmInvoice> window = w;
    startWithSubTotal(w, "10");
    QStringList realDialogs;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            realDialogs << dialog->metaObject()->className();
            dialog->close();
        }
    });
    watch.start(20);
    w->mnuPreview->trigger();
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    watch.stop();
    QCOMPARE(realDialogs, QStringList());
    // One report for each gesture, the preview first, as they were made.
    QCOMPARE(reported, (QStringList{"the print preview was reached unexpectedly",
                                    "the print dialog was reached unexpectedly"}));
    // The cancelled dialog returns to the invoice as a cancel does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window && window->isVisible());
    QVERIFY(fixture.services.messages.isEmpty());
}

void tst_Invoice::upgradeMenu() {
    Fixture fixture;
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    w->mnuUpgrade->trigger();
    // The address is recorded by the Fixture's services and no browser is started. Opening it
    // leaves the invoice window as it is.
    QCOMPARE(fixture.services.urls, QList<QUrl>{QUrl(MakerSiteAddress() + "/quick_buy.htm")});
    QVERIFY(w->isVisible());
}

void tst_Invoice::previewFollowsPrint_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("enabled");
    // Before the start and after "ReDo" there is no invoice, so neither printing nor a preview is
    // offered; in the steps between both are.
    QTest::newRow("ready") << int(Ready) << false;
    QTest::newRow("lines") << int(Lines) << true;
    QTest::newRow("add-on choice") << int(AddOnChoice) << true;
    QTest::newRow("labor entry") << int(LaborEntry) << true;
    QTest::newRow("charges") << int(Charges) << true;
    QTest::newRow("print-ready") << int(PrintReady) << true;
    QTest::newRow("after ReDo") << int(AfterRedo) << false;
}

void tst_Invoice::previewFollowsPrint() {
    QFETCH(int, step);
    QFETCH(bool, enabled);
    Fixture fixture;
    Options options;
    options.labor = options.shipping = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    QCOMPARE(w->mnuPreview->text(), QString("Print Pre&view"));
    // The preview stands in the menu bar itself and not in a submenu, so its mnemonic Alt+V works
    // directly from the window.
    QVERIFY(w->menuBar()->actions().contains(w->mnuPreview));
    reachStep(w, Step(step));
    QCOMPARE(w->cmdPrint->isEnabled(), enabled);
    QCOMPARE(w->mnuPreview->isEnabled(), enabled);
}

void tst_Invoice::preview_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("lines"); // posted at the lines step, 0: the step's own line
    QTest::addColumn<int>("minimumPages");
    QTest::newRow("lines, one line") << int(Lines) << 0 << 1;
    QTest::newRow("labor amount being typed") << int(LaborEntry) << 0 << 1;
    QTest::newRow("print-ready") << int(PrintReady) << 0 << 1;
    // Long descriptions and fifty lines are meant to run over several pages; the exact number is
    // compared with a printed job further down.
    QTest::newRow("fifty long lines") << int(Lines) << 50 << 3;
}

void tst_Invoice::preview() {
    QFETCH(int, step);
    QFETCH(int, lines);
    QFETCH(int, minimumPages);
    Fixture fixture;
    Options options;
    options.labor = options.shipping = true;
    frmInvoice* w = fixture.open(options, {"Jane Doe", "12 Elm St", "", "Springfield", "IL"});
    QVERIFY(w);
    TypeInto(w->txtPO, "PO-77");
    // With a number of lines given, they are posted here and the window stays at line entry, which
    // is the step named in that row. The other rows use reachStep.
    if (lines > 0) {
        click(w->cmdInvoice);
        const QString longText = QString("Hand-finished oak shelving bracket, galvanised fixings, "
                                         "fitted on site and checked for level, line %1");
        for (int line = 1; line <= lines; ++line) {
            w->cboDescription->setFocus();
            w->cboDescription->setEditText(longText.arg(line));
            TypeInto(w->txtQuantity, "2");
            TypeInto(w->txtPrice, "19.95");
            click(w->cmdPost);
        }
        QCOMPARE(w->LineCount, lines);
    } else {
        reachStep(w, Step(step));
    }
    // Typed without leaving the box, so the preview has to cope with an amount that is not part of
    // the totals yet.
    if (step == LaborEntry)
        QTest::keyClicks(w->txtTotalLabor, "50");
    // Taken just before the preview, after the typing, so that a difference can only come from the
    // preview. The list of the folder's files shows whether something was written.
    const QStringList before = windowState(w);
    const QStringList folderBefore = fixture.folder.entries();
    const QByteArray counter = fixture.folder.read("InvoiceCounter.txt");

    PreviewProbe probe;
    QTest::keyClick(w, Qt::Key_V, Qt::AltModifier);
    QCOMPARE(probe.shown, 1);
    QVERIFY(probe.active);
    // Printing from inside the preview would go past the confirmation and the counter, so no
    // button for it may be seen.
    QVERIFY(probe.printingButtons.isEmpty());
    QVERIFY2(probe.pages >= minimumPages, qPrintable(QString::number(probe.pages)));
    // The window system gives the activation back to the window under the closed dialog: the
    // same window in the same step, nothing cleared, nothing activated again.
    QCoreApplication::processEvents();
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QCOMPARE(FormService::ActiveForm(), w);
    QCOMPARE(windowState(w), before);
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), counter);
    QCOMPARE(fixture.folder.entries(), folderBefore);
    QVERIFY(fixture.services.messages.isEmpty());
    QCOMPARE(fixture.services.beeps, 0);

    // The preview's pages are the printed job's pages.
    QTemporaryDir output;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(output.filePath("invoice.pdf"));
    // Draws the same data through the program's own printing function into a file, which gives the
    // number of pages a real job has.
    MoneyPrint::PrintInvoiceTo(pdf, w->PrintData());
    const PdfText printed = ReadPdf(pdf.outputFileName());
    QCOMPARE(probe.pages, printed.pages);
    // The reference is found as many times as there are pages.
    QCOMPARE(printed.find("PO-77").size(), printed.pages);

    if (step == LaborEntry) {
        // The labor amount typed before the preview is still waiting to be taken.
        tab();
        QCOMPARE(w->txtTotalLabor->text(), QString("$50.00"));
        QCOMPARE(focused(), w->Command1);
    }
}

void tst_Invoice::previewWaitsForPendingAmount() {
    Fixture fixture;
    Options options;
    options.labor = options.shipping = true;
    frmInvoice* w = fixture.open(options);
    QVERIFY(w);
    // Ends in the shipping box, with labor taken and shipping still open.
    reachStep(w, Charges);
    QTest::keyClicks(w->txtShip, "12");
    PreviewProbe probe;
    w->mnuPreview->trigger();
    // Like "&Print": the typed shipping has not reached the totals yet.
    QCOMPARE(probe.shown, 0);
    QCOMPARE(fixture.services.beeps, 1);
    QCOMPARE(focused(), w->txtShip);
    QCOMPARE(w->txtShip->text(), QString("12"));
    tab();
    QCOMPARE(w->txtShip->text(), QString("$12.00"));
    w->mnuPreview->trigger();
    QCOMPARE(probe.shown, 1);
    QCOMPARE(focused(), w->cmdPrint);
    // 100 and 6 tax, 50 labor and 12 shipping. The preview shown before has not changed the total.
    QCOMPARE(w->txtGrandTotal->text(), QString("$168.00"));
}

void tst_Invoice::previewModalRun() {
    Fixture fixture;
    MoneyPrint::SetPreviewDialogHandler({});
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    startWithSubTotal(w, "10");
    const QStringList before = windowState(w);
    // The real dialog, run modally as the user meets it, closed once it shows its pages.
    int pages = -1;
    // The trigger below does not return while the dialog is open, so a repeating timer has to find
    // the dialog, read its pages and close it.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            pages = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
            dialog->reject();
        }
    });
    closer.start(20);
    w->mnuPreview->trigger();
    closer.stop();
    // One line fits on one page. The value would still be -1 if no dialog had appeared.
    QCOMPARE(pages, 1);
    QCoreApplication::processEvents();
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QCOMPARE(windowState(w), before);
    QCOMPARE(fixture.folder.read("InvoiceCounter.txt"), QByteArray("45,1\r\n"));
}

void tst_Invoice::charactersNoFontDraws_data() {
    QTest::addColumn<QString>("gesture"); // "print" or "preview"
    QTest::addColumn<Answer>("answer");   // to the message
    QTest::newRow("print, back to the invoice") << "print" << Answer::No;
    QTest::newRow("print anyway") << "print" << Answer::Yes;
    QTest::newRow("preview, back to the invoice") << "preview" << Answer::No;
    QTest::newRow("preview anyway") << "preview" << Answer::Yes;
}

// A character that no installed font draws (one of private use) is named with its box before
// the print dialog or the preview opens; back at the invoice nothing has changed.
void tst_Invoice::charactersNoFontDraws() {
    QFETCH(QString, gesture);
    QFETCH(Answer, answer);
    Fixture fixture;
    frmInvoice* w = fixture.open();
    QVERIFY(w);
    click(w->cmdInvoice);
    PostLine(w, "Widget", "1", "2.50");
    w->cboDescription->setFocus();
    // U+E000 belongs to the private use area, to which Unicode assigns no character, so fonts do
    // not normally have a glyph for it.
    w->cboDescription->setEditText(QString("Seal ") + QChar(0xE000)); // as pasted
    TypeInto(w->txtQuantity, "1");
    TypeInto(w->txtPrice, "4.00");
    click(w->cmdPost);
    QCOMPARE(w->LineCount, 2);
    int dialogs = 0;
    MoneyPrint::SetPrintDialogHandler([&](QPrinter&) {
        ++dialogs;
        return false; // cancelled: back at the invoice
    });
    PreviewProbe probe;
    if (gesture == "print")
        w->cmdPrint->setFocus(); // as the click does
    // Taken after the focus has been put on the button, so that the move of the focus made by the
    // click itself does not count as a change.
    const QStringList before = windowState(w);
    fixture.services.answers = {answer};
    if (gesture == "print")
        click(w->cmdPrint);
    else
        QTest::keyClick(w, Qt::Key_V, Qt::AltModifier);
    QVERIFY(!fixture.services.messages.isEmpty());
    const Services::MessageRequest& told = fixture.services.messages[0];
    // The message has its own pair of buttons. Yes stands for printing or previewing anyway, No
    // for going back to the invoice.
    QCOMPARE(told.buttons, Services::Buttons::PrintAnywayBack);
    QCOMPARE(told.title, ProgramName());
    // The line names the box, the number of the line, the character and its code, so that the user
    // finds it even if the screen cannot show it.
    QVERIFY2(told.text.split("\r\n").contains(QString("Description, line 2: ") + QChar(0xE000) +
                                              " (U+E000)"),
             qPrintable(told.text));
    // The first line has only ordinary characters and must not be mentioned.
    QVERIFY2(!told.text.contains("line 1"), qPrintable(told.text));
    const bool went = answer == Answer::Yes;
    // With No neither dialog may open; with Yes exactly one does, and it is cancelled or closed at
    // once by the handlers above.
    QCOMPARE(gesture == "print" ? dialogs : probe.shown, went ? 1 : 0);
    QCOMPARE(windowState(w), before);
    MoneyPrint::SetPrintDialogHandler({});
}

// Makes a main() with a QApplication, which the windows need. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(tst_Invoice)
#include "tst_invoice.moc"
