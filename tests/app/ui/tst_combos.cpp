// The program's combo boxes under the mouse wheel and with their list open, in the windows
// that hold them: a value changes only when the user picks one.
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/InvoiceWindowSupport.h"
#include "invoice/ui/frmInvoice.h"
#include "print/ui/MoneyPrint.h"
#include "settings/ui/frmSetup.h"
#include "support/WindowTestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace {

// One notch of the mouse wheel over the middle of a widget, as the window system delivers it.
void wheelNotch(QWidget* widget, int direction) {
    const QPointF position = QRectF(widget->rect()).center();
    QWheelEvent wheel(position, widget->mapToGlobal(position), QPoint(), QPoint(0, 120 * direction),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(widget, &wheel);
}

void writeCatalogue(const TempProgramFolder& folder, const QStringList& descriptions) {
    QByteArray file;
    for (const QString& description : descriptions)
        file += description.toLatin1().leftJustified(104, ' ');
    folder.write("OLInventoriedItems.txt", file);
}

// The combo box of a row and the control that has the focus beside it: the setup window's
// option combos on their sub-tabs, or the invoice's item combo during line entry.
struct ComboUnderTest {
    QComboBox* combo = nullptr;
    QWidget* neighbour = nullptr; // a box that takes typed text, or any control with the focus
    LorvexForm* window = nullptr;
};

ComboUnderTest open(const QString& name, const TempProgramFolder& folder) {
    if (name == "cboDescription") {
        writeCatalogue(folder, {"Widget", "Gadget", "Gizmo"});
        frmInvoice* w = OpenInvoiceWindow();
        if (!w)
            return {};
        QTest::mouseClick(w->cmdInvoice, Qt::LeftButton);
        return {w->cboDescription, w->txtQuantity, w};
    }
    if (!Startup::StartProgram())
        return {};
    Forms::Splash()->mnuCreate->trigger();
    frmSetup* setup = Forms::Setup();
    if (!QTest::qWaitForWindowActive(setup))
        return {};
    setup->tabInfo->setCurrentIndex(2);
    if (name == "cboRate") {
        setup->SSTab2Tab[1]->click();
        return {setup->cboRate, setup->optAll, setup};
    }
    setup->SSTab2Tab[3]->click();
    return name == "cboDays" ? ComboUnderTest{setup->cboDays, setup->cboDiscount, setup}
                             : ComboUnderTest{setup->cboDiscount, setup->cboDays, setup};
}

void typeInto(QComboBox* combo, const QString& text) {
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

void addCombos() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed"); // equal to no entry of the list
    QTest::addColumn<QString>("entry"); // an entry of the list
    QTest::newRow("setup, Sales Tax") << "cboRate"
                                      << "6.25"
                                      << "6.0";
    QTest::newRow("setup, discount") << "cboDiscount"
                                     << "1.25"
                                     << "2.0";
    QTest::newRow("setup, days") << "cboDays"
                                 << "1"
                                 << "15";
    QTest::newRow("invoice, item") << "cboDescription"
                                   << "Gizmo deluxe"
                                   << "Gadget";
}

} // namespace

class tst_Combos : public WindowTestCase {
    Q_OBJECT
private slots:
    void wheelWithoutFocusChangesNothing_data() { addCombos(); }
    void wheelWithoutFocusChangesNothing();
    void openListHighlightsOnlyTheEqualEntry_data() { addCombos(); }
    void openListHighlightsOnlyTheEqualEntry();
    void previewZoomKeepsItsValueUnderTheWheel();
};

void tst_Combos::wheelWithoutFocusChangesNothing() {
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale{"en_US"};
    const ComboUnderTest found = open(combo, folder);
    QVERIFY(found.combo);
    QComboBox* box = found.combo;
    QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
    // With the keyboard focus the wheel steps through the list as usual.
    typeInto(box, typed);
    wheelNotch(box, -1);
    QVERIFY(box->currentText() != typed);
    typeInto(box, typed);
    found.neighbour->setFocus();
    QWidget* focusBefore = QApplication::focusWidget();
    QCOMPARE(focusBefore, found.neighbour);

    // Notches both ways, over the box's text and over its arrow.
    for (QWidget* part : {static_cast<QWidget*>(box->lineEdit()), static_cast<QWidget*>(box)})
        for (const int direction : {-1, 1, -1})
            wheelNotch(part, direction);
    QCOMPARE(box->currentText(), typed);
    QCOMPARE(QApplication::focusWidget(), focusBefore);

    if (combo == "cboDescription") {
        // The digits typed next go where the user put them.
        QTest::keyClicks(QApplication::focusWidget(), "5");
        auto* w = static_cast<frmInvoice*>(found.window);
        QCOMPARE(w->txtQuantity->text(), QString("5"));
        QCOMPARE(w->cboDescription->currentText(), typed);
    } else {
        // Save writes the typed value.
        Forms::Setup()->cmdQuit->click();
        QVERIFY(folder.read("FreeInfo.txt").contains('"' + typed.toLatin1() + '"'));
    }
}

void tst_Combos::openListHighlightsOnlyTheEqualEntry() {
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale{"en_US"};
    const ComboUnderTest found = open(combo, folder);
    QVERIFY(found.combo);
    QComboBox* box = found.combo;
    QAbstractItemView* list = box->view();
    const auto openList = [&] {
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        return QTest::qWaitForWindowExposed(list->window());
    };

    // A text that is no entry: nothing highlighted, and Enter closes the list keeping it.
    box->setCurrentIndex(0); // an entry chosen earlier, which the toolkit would highlight
    typeInto(box, typed);
    QVERIFY(openList());
    QVERIFY(!list->currentIndex().isValid());
    QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->window()->isVisible());
    QCOMPARE(box->currentText(), typed);
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(found.window->isVisible());

    // A text equal to an entry: that entry is highlighted.
    typeInto(box, entry);
    QVERIFY(openList());
    QCOMPARE(list->currentIndex().data().toString(), entry);
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!list->window()->isVisible());
    QCOMPARE(box->currentText(), entry);

    // An entry the user moves to is picked with Enter.
    typeInto(box, typed);
    QVERIFY(openList());
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->window()->isVisible());
    QCOMPARE(box->currentText(), box->itemText(0));
    if (combo == "cboDescription")
        QCOMPARE(QApplication::focusWidget(), static_cast<frmInvoice*>(found.window)->txtQuantity);
    QVERIFY(services.messages.isEmpty());
}

// The toolkit's own combo boxes follow the same rule: the preview's zoom.
void tst_Combos::previewZoomKeepsItsValueUnderTheWheel() {
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale{"en_US"};
    frmInvoice* w = OpenInvoiceWindow();
    QVERIFY(w);
    QTest::mouseClick(w->cmdInvoice, Qt::LeftButton);
    QString before = "no preview";
    QString after;
    bool focusMoved = true;
    MoneyPrint::SetPreviewDialogHandler([&](QPrintPreviewDialog& dialog) {
        dialog.show();
        QComboBox* zoom = dialog.findChild<QComboBox*>();
        if (!zoom || !QTest::qWaitForWindowExposed(&dialog))
            return;
        QWidget* focus = QApplication::focusWidget();
        if (focus == zoom)
            focus = nullptr;
        before = zoom->currentText();
        for (const int direction : {-1, -1, 1})
            wheelNotch(zoom, direction);
        after = zoom->currentText();
        focusMoved = QApplication::focusWidget() == zoom;
        dialog.close();
    });
    w->mnuPreview->trigger();
    MoneyPrint::SetPreviewDialogHandler({});
    QCOMPARE(after, before);
    QVERIFY(!focusMoved);
}

QTEST_MAIN(tst_Combos)
#include "tst_combos.moc"
