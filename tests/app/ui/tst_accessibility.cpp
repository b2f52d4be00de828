// What a screen reader finds in the program's windows, read through the accessibility
// interface: every control that takes input or focus has a name, from its label, else from its
// tooltip; buttons are named by their captions without the access-key mark.
#include "app/FileRoutines.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "print/ui/MoneyPrint.h"
#include "records/InvoiceJournal.h"
#include "records/ProgramStore.h"
#include "records/ui/frmCreditNote.h"
#include "records/ui/frmInvoices.h"
#include "records/ui/frmPayment.h"
#include "settings/ui/frmSetup.h"
#include "support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <optional>

namespace {

// Returns null when the toolkit has no interface for the widget. The interface belongs to the
// toolkit's own cache, so callers use the pointer and never delete it.
QAccessibleInterface* Accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// A widget without an interface yields a marker text in place of a null dereference, so a
// comparison with an expected caption fails with a readable message.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* iface = Accessible(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The names of the labels a screen reader reads as the control's label relation.
QStringList LabelRelations(QWidget* widget) {
    // Keeps the order in which the interface reports its relations; comboBoxesHaveTheirLabels()
    // depends on it when it takes the first entry as the caption. The widget must have an
    // interface, as the pointer is used unchecked.
    QStringList names;
    for (const auto& [other, relation] : Accessible(widget)->relations(QAccessible::Label))
        names << other->text(QAccessible::Name);
    return names;
}

// Every control of the window that takes the focus, its own popups and containers aside.
QList<QWidget*> FocusControls(QWidget* window) {
    QList<QWidget*> controls;
    // findChildren() descends through all levels and also returns widgets living in separate
    // top-level windows, such as a combo's drop-down list; comparing window() leaves those out. A
    // tab widget is skipped as a container, while its tab bar is a child judged by itself.
    // Visibility is not looked at, so controls on hidden pages and in windows never shown are
    // included.
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->focusPolicy() != Qt::NoFocus && widget->window() == window &&
            !qobject_cast<QTabWidget*>(widget))
            controls << widget;
    return controls;
}

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as each plain test, so a row
// never sees windows or files left by the one before it.
class tst_Accessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Runs while folder_ and services_ are still alive, since they are only replaced by the next
    // init(); the program state is thus reset before its folder and recorded services go.
    void cleanup() { ResetProgramState(); }
    void withoutAccessKey_data();
    void withoutAccessKey();
    void invoiceEntryBoxes_data();
    void invoiceEntryBoxes();
    void everyControlOfEveryWindowIsNamed();
    void comboBoxesHaveTheirLabels_data();
    void comboBoxesHaveTheirLabels();
    void printPreviewControlsAreNamed();
    void printedInvoicesReadWithTheirAmounts();

private:
    // Optional, so that init() can destroy and rebuild both within the one test object that serves
    // all rows.
    std::optional<TempProgramFolder> folder_;
    std::optional<RecordedServices> services_;
};

void tst_Accessibility::init() {
    // The old recorder goes before the old folder, and the new folder exists before the new
    // recorder; both must stand before the program starts.
    services_.reset();
    folder_.reset();
    folder_.emplace();
    services_.emplace();
    // StartProgram() returns false when the start is refused; a failed check in init() makes Qt
    // Test skip the test body, so no test works on a program that is not running.
    QVERIFY(Startup::StartProgram());
}

void tst_Accessibility::withoutAccessKey_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("access key") << "&Print"
                                << "Print";
    QTest::newRow("inside a word") << "Printed &Invoices"
                                   << "Printed Invoices";
    // A doubled ampersand is how a caption writes a literal one, so it must shrink to a single "&"
    // and not vanish.
    QTest::newRow("a real ampersand") << "Ostrel && Daughters"
                                      << "Ostrel & Daughters";
    QTest::newRow("none") << "Continue"
                          << "Continue";
    // A mark with no letter after it is dropped too.
    QTest::newRow("at the end") << "Odd&"
                                << "Odd";
}

// Checks the helper against fixed texts, because everyControlOfEveryWindowIsNamed() uses the same
// helper to compute the names it expects from buttons.
void tst_Accessibility::withoutAccessKey() {
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(WithoutAccessKey(caption), name);
}

// The first column is an object name, looked up with findChild() in the test; renaming a control
// in the window breaks its row.
void tst_Accessibility::invoiceEntryBoxes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // From the label above or beside the box.
    QTest::newRow("customer block") << "txtCustomer"
                                    << "Customer Info";
    QTest::newRow("reference") << "txtPO"
                               << "PO or Reference";
    QTest::newRow("item, the combo's text box") << "cboDescription"
                                                << "Item";
    QTest::newRow("quantity, label far to the left") << "txtQuantity"
                                                     << "Quantity";
    QTest::newRow("price") << "txtPrice"
                           << "Price";
    QTest::newRow("labor rate") << "txtRate"
                                << "Rate";
    QTest::newRow("hours") << "txtHours"
                           << "Man-hours";
    QTest::newRow("total labor") << "txtTotalLabor"
                                 << "TOTAL LABOR";
    QTest::newRow("labor") << "txtLabor"
                           << "Labor";
    QTest::newRow("shipping") << "txtShip"
                              << "Shipping/Handling";
    QTest::newRow("charges") << "txtMisc"
                             << "Charges/Credits";
    QTest::newRow("discount") << "txtDiscount"
                              << "Discount";
    QTest::newRow("sub-total") << "txtTotal"
                               << "Sub-Total";
    QTest::newRow("tax") << "txtTax"
                         << "Tax";
    QTest::newRow("grand total") << "txtGrandTotal"
                                 << "TOTAL";
    // No label: the tooltip, or a name of its own.
    QTest::newRow("grid, from its tooltip") << "fgInvoice"
                                            << "Invoice Items Show here";
    QTest::newRow("invoice number") << "txtInvoiceNo"
                                    << "Invoice Number";
    // Buttons: the caption without the access-key mark.
    QTest::newRow("print button") << "cmdPrint"
                                  << "Print";
    QTest::newRow("start button") << "cmdInvoice"
                                  << "Start Invoice";
}

void tst_Accessibility::invoiceEntryBoxes() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    frmShell* shell = Forms::Shell();
    FormService::Show(shell);
    // The invoice window is opened through the customer window's button, as a user would; Find()
    // then only looks it up, so a click that opens nothing fails at the check below.
    shell->cmdSchedule->click();
    auto* invoice = FormService::Find<frmInvoice>();
    QVERIFY(invoice);
    auto* widget = invoice->findChild<QWidget*>(control);
    QVERIFY(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        widget = combo->lineEdit(); // where the typing goes
    QCOMPARE(AccessibleName(widget), name);
    // The role is checked only where the widget is a single-line edit, which includes the combo's
    // inner edit; the grid and the buttons have other roles.
    if (qobject_cast<QLineEdit*>(widget))
        QCOMPARE(Accessible(widget)->role(), QAccessible::EditableText);
}

void tst_Accessibility::everyControlOfEveryWindowIsNamed() {
    frmShell* shell = Forms::Shell();
    FormService::Show(shell);
    shell->cmdSchedule->click();
    // The payment window and the credit note's view, as Printed Invoices opens them.
    frmPayment payment(1, QStringLiteral("45-1"), QDate(2026, 2, 14), PaymentStanding{}, [] {});
    // Only the fields set here differ from their defaults. The credit note and the payment window
    // are locals, so the pointers to them in the list below hold only until this function returns.
    StoredInvoice credit;
    credit.creditsId = 1;
    credit.data.invoiceNumber = QStringLiteral("45-2");
    credit.data.date = QDate(2026, 2, 15);
    frmCreditNote creditNote(credit, InvoiceCounterState{}, Forms::Invoices());
    // The Forms accessors create a window that does not exist yet and leave it hidden, which is
    // enough here because FocusControls() ignores visibility.
    const QList<QWidget*> windows{
        Forms::Splash(), Forms::Setup(),    shell,    FormService::Find<frmInvoice>(),
        Forms::About(),  Forms::Invoices(), &payment, &creditNote};
    int buttons = 0;
    for (QWidget* window : windows) {
        QVERIFY(window);
        const QList<QWidget*> controls = FocusControls(window);
        // Without this check a window whose controls were not found would pass with nothing
        // examined.
        QVERIFY(!controls.isEmpty());
        for (QWidget* control : controls) {
            // Window, control and class go into the failure message; the class still identifies a
            // toolkit widget that has no object name.
            const QString what = window->objectName() + u'.' + control->objectName() + u' ' +
                                 QString::fromLatin1(control->metaObject()->className());
            const QString name = AccessibleName(control);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(what + " has no name"));
            // Any ampersand counts as a leftover access-key mark, so a control whose name holds a
            // literal one would fail here.
            QVERIFY2(!name.contains(u'&'), qPrintable(what + " is named " + name));
            // A button without text, such as one showing only an icon, needs a name but has no
            // caption to compare it with.
            if (auto* button = qobject_cast<QAbstractButton*>(control);
                button && !button->text().isEmpty()) {
                QCOMPARE(name, WithoutAccessKey(button->text()));
                ++buttons;
            }
        }
    }
    // Guards the comparison above against running on too few buttons: at least 31 captioned ones
    // must have been reached.
    QVERIFY(buttons > 30);
    // The customer window's boxes read as their captions.
    QCOMPARE((QStringList{AccessibleName(shell->txtName), AccessibleName(shell->txtPO),
                          AccessibleName(shell->txtZip), AccessibleName(shell->txtTel)}),
             (QStringList{"Name", "Apt/PO Box", "Zip code", "Telephone Number"}));
    // The printed invoices' controls read as their captions, the period boxes through their
    // labels.
    frmInvoices* invoices = Forms::Invoices();
    QCOMPARE(
        (QStringList{AccessibleName(invoices->txtSearch), AccessibleName(invoices->grdInvoices),
                     AccessibleName(shell->lstCustomers)}),
        (QStringList{"Search", "Invoices", "Remembered customers"}));
    // Read through the relation because a combo box's own name is its value, not its caption.
    QCOMPARE(LabelRelations(invoices->cboYear), QStringList{"Year"});
    QCOMPARE(LabelRelations(invoices->cboPart), QStringList{"Part"});
}

void tst_Accessibility::comboBoxesHaveTheirLabels_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("label");
    QTest::newRow("tax rate, label before it") << "cboRate"
                                               << "Tax Rate (%)";
    // The caption may stand on either side of the box; this row covers one that follows it.
    QTest::newRow("discount, label after it") << "cboDiscount"
                                              << "% if Paid in";
    QTest::newRow("days") << "cboDays"
                          << "Days";
}

void tst_Accessibility::comboBoxesHaveTheirLabels() {
    QFETCH(QString, combo);
    QFETCH(QString, label);
    // A screen reader on this desktop reads a combo box's value as its name and its label
    // relation as the caption; the typed text is named by the label.
    auto* box = Forms::Setup()->findChild<QComboBox*>(combo);
    QVERIFY(box);
    // Its caption first; the frame around it follows.
    QCOMPARE(LabelRelations(box).value(0), label);
    // The inner edit is a widget of its own with its own interface, so it needs the label
    // separately from the box.
    QCOMPARE(AccessibleName(box->lineEdit()), label);
}

// The print preview is the toolkit's dialog; its boxes are named like the program's own.
void tst_Accessibility::printPreviewControlsAreNamed() {
    frmShell* shell = Forms::Shell();
    FormService::Show(shell);
    shell->cmdSchedule->click();
    frmInvoice* w = FormService::Find<frmInvoice>();
    QVERIFY(w);
    w->cmdInvoice->click();
    // Starts non-empty so that a preview that never opens fails the check at the end; the handler
    // clears it once it runs.
    QStringList unnamed{"no preview"};
    QString pageNumber;
    QString zoom;
    // The handler stands in for the user at the dialog: it shows it, collects the names into the
    // locals captured by reference, and closes it again.
    MoneyPrint::SetPreviewDialogHandler([&](QPrintPreviewDialog& dialog) {
        dialog.show();
        unnamed.clear();
        for (QWidget* control : FocusControls(&dialog))
            if (AccessibleName(control).trimmed().isEmpty())
                unnamed << QString::fromLatin1(control->metaObject()->className());
        if (QComboBox* box = dialog.findChild<QComboBox*>()) {
            zoom = AccessibleName(box->lineEdit());
            // The zoom combo's inner edit is also found by this search; leaving it out leaves the
            // page number box.
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
                if (edit != box->lineEdit())
                    pageNumber = AccessibleName(edit);
        }
        dialog.close();
    });
    w->mnuPreview->trigger();
    // Removed before the checks, because a failing check returns at once and would leave a handler
    // referring to locals that no longer exist.
    MoneyPrint::SetPreviewDialogHandler({});
    QCOMPARE(unnamed.join(","), QString());
    QCOMPARE(pageNumber, QString("Page Number"));
    QCOMPARE(zoom, QString("Zoom"));
}

// Each sum of the "Printed Invoices" window reads as its caption with its amount, and each row
// of the table as the invoice's number, date, customer, reference, total, status and the
// amount open.
void tst_Accessibility::printedInvoicesReadWithTheirAmounts() {
    // Pins the dollar format and the date order, so the expected texts do not depend on the
    // machine's language.
    PinnedLocale american("en_US");
    using namespace InvoiceJournal;
    // One invoice whose sums agree: 163.48 + 9.81 tax + three zero amounts = 173.29, with 0.00
    // paid, so the open amount equals the total.
    const QByteArray journal =
        CsvRecord(JournalHeader()) +
        CsvRecord({"45-1", "2026-02-14", "Zoë Quill", "PO-7", "163.48", "9.81", "0.00", "0.00",
                   "0.00", "173.29", "0.00", "2026/45-1.pdf"});
    QVERIFY(ProgramStore::Ready());
    // The store is filled before the window is first shown, so the list already has its row when
    // it is read.
    ProgramStore::Store()->writeImport(PlanImport(&journal, nullptr));
    frmInvoices* invoices = Forms::Invoices();
    FormService::Show(invoices);
    QStringList names;
    for (QLabel* sum : invoices->lblSumValue)
        names << AccessibleName(sum);
    // The order follows lblSumValue, so reordering those labels means reordering this list.
    QCOMPARE(names, (QStringList{"Sub-total $163.48", "Tax $9.81", "Labor $0.00", "Shipping $0.00",
                                 "Miscellaneous $0.00", "Total $173.29"}));
    QAccessibleTableInterface* table = Accessible(invoices->grdInvoices)->tableInterface();
    QVERIFY(table);
    // The date is formatted with the pinned locale just as the window is expected to do; total and
    // open amount are both $173.29 because nothing is paid.
    const QString row = "45-1, " + QLocale().toString(QDate(2026, 2, 14), QLocale::ShortFormat) +
                        ", Zoë Quill, PO-7, $173.29, Open, $173.29"; // no due date: none read
    // Every cell of the row carries the whole row's text, so the invoice reads the same whichever
    // column the user is on.
    for (int c = 0; c < InvoiceListModel::ColumnCount; ++c)
        QCOMPARE(table->cellAt(0, c)->text(QAccessible::Name), row);
    QCOMPARE(AccessibleName(invoices->lblPaidValue), QString("Paid $0.00"));
    QCOMPARE(AccessibleName(invoices->lblOpenValue), QString("Open $173.29"));
}

// Supplies main() with a QApplication, which widgets need; the moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
