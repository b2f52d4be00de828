// Leaving the invoice window while it holds work: "&Menu", Escape, the close box and Alt+F4
// ask before the invoice is thrown away when the setup window's prompts are on; No returns to
// the invoice as it was.
#include "app/LorvexVariables.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/InvoiceWindowSupport.h"
#include "invoice/ui/frmInvoice.h"
#include "print/ui/MoneyPrint.h"
#include "settings/ui/frmSetup.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using Services::Answer;

namespace {

// The user's close box, or Alt+F4 through the window manager: a close event from the window
// system.
void closeBox(QWidget* window) {
    QCloseEvent event;
    QGuiApplication::sendEvent(window->windowHandle(), &event);
}

// The work an invoice holds when the user leaves it.
enum class Work { None, PostedLine, Description, Quantity, Price, ReferenceOnly };

void makeWork(frmInvoice* w, Work work) {
    QTest::mouseClick(w->cmdInvoice, Qt::LeftButton);
    switch (work) {
    case Work::None:
        break;
    case Work::PostedLine:
        PostLine(w, "Widget", "3", "1.25");
        break;
    case Work::Description:
        TypeInto(w->cboDescription->lineEdit(), "Custom part");
        break;
    case Work::Quantity:
        TypeInto(w->txtQuantity, "7");
        break;
    case Work::Price:
        TypeInto(w->txtPrice, "2.50");
        break;
    case Work::ReferenceOnly:
        TypeInto(w->txtPO, "PO-1");
        break;
    }
}

QStringList shownWork(frmInvoice* w) {
    return {QString::number(w->LineCount), w->TextMatrix(1, 2),    w->cboDescription->currentText(),
            w->txtQuantity->text(),        w->txtPrice->text(),    w->txtPO->text(),
            w->txtGrandTotal->text(),      w->txtInvoiceNo->text()};
}

} // namespace

class tst_InvoiceDiscard : public WindowTestCase {
    Q_OBJECT
private slots:
    void leaving_data();
    void leaving();
    void printedInvoiceClosesWithoutQuestion();
};

void tst_InvoiceDiscard::leaving_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("work"); // a Work
    QTest::addColumn<bool>("prompts");
    QTest::addColumn<Answer>("answer"); // when asked
    QTest::addColumn<bool>("asked");

    for (const char* gesture : {"menu", "escape", "close box"}) {
        const auto row = [gesture](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", gesture, name) << QString::fromLatin1(gesture);
        };
        row("posted line, No") << int(Work::PostedLine) << true << Answer::No << true;
        row("posted line, Yes") << int(Work::PostedLine) << true << Answer::Yes << true;
        row("typed description, No") << int(Work::Description) << true << Answer::No << true;
        row("typed quantity, No") << int(Work::Quantity) << true << Answer::No << true;
        row("typed price, Yes") << int(Work::Price) << true << Answer::Yes << true;
        row("nothing typed") << int(Work::None) << true << Answer::No << false;
        row("only a reference") << int(Work::ReferenceOnly) << true << Answer::No << false;
        row("prompts off") << int(Work::PostedLine) << false << Answer::No << false;
    }
}

void tst_InvoiceDiscard::leaving() {
    QFETCH(QString, gesture);
    QFETCH(int, work);
    QFETCH(bool, prompts);
    QFETCH(Answer, answer);
    QFETCH(bool, asked);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale{"en_US"};
    Forms::Setup()->ckPrompts->setChecked(prompts);
    QCOMPARE(ShowPrompts, prompts);
    frmInvoice* w = OpenInvoiceWindow();
    QVERIFY(w);
    QPointer<frmInvoice> window = w;
    makeWork(w, Work(work));
    const QStringList before = shownWork(w);
    QWidget* focusBefore = QApplication::focusWidget();
    const QByteArray counter = folder.read("InvoiceCounter.txt");

    services.answers = {answer};
    if (gesture == "menu")
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    else if (gesture == "escape")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        closeBox(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (asked) {
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].text, QString("Discard this invoice?"));
        QCOMPARE(services.messages[0].buttons, Services::Buttons::YesNoDefaultNo);
        QCOMPARE(services.messages[0].title, QString("Ostrel Lorvex (Free)"));
    } else {
        QVERIFY(services.messages.isEmpty());
    }
    QCOMPARE(folder.read("InvoiceCounter.txt"), counter); // the number is never used up
    if (asked && answer == Answer::No) {
        // Back at the invoice as it was.
        QVERIFY(window && window->isVisible() && !window->isClosing());
        QCOMPARE(FormService::ActiveForm(), w);
        QCOMPARE(shownWork(w), before);
        // Also after a click, which took the focus to "&Menu": typing goes on where it was,
        // and Enter does not press "&Menu" again.
        QCOMPARE(QApplication::focusWidget(), focusBefore);
        QVERIFY(services.exits.isEmpty());
        return;
    }
    QVERIFY(!window);
    if (gesture == "close box") {
        QCOMPARE(services.exits, QList<int>{0}); // the program ends
    } else {
        QVERIFY(FormService::Find<frmSplash>()->isVisible());
        QVERIFY(services.exits.isEmpty());
    }
}

// The end of a print command closes the window as it always did: the invoice is on paper, or
// the user said it need not be.
void tst_InvoiceDiscard::printedInvoiceClosesWithoutQuestion() {
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale{"en_US"};
    Forms::Setup()->ckPrompts->setChecked(true);
    MoneyPrint::SetPrintDialogHandler([](QPrinter&) { return true; });
    for (const QList<Answer>& answers : {QList<Answer>{Answer::Yes}, {Answer::No, Answer::No}}) {
        services.messages.clear();
        frmInvoice* w = OpenInvoiceWindow();
        QVERIFY(w);
        QPointer<frmInvoice> window = w;
        makeWork(w, Work::PostedLine);
        TypeInto(w->cboDescription->lineEdit(), "Typed, not posted");
        services.answers = answers;
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QTRY_VERIFY(!window);
        QCOMPARE(services.messages.size(), answers.size());
        for (const auto& message : services.messages)
            QVERIFY(message.text != "Discard this invoice?");
        QVERIFY(FormService::Find<frmSplash>()->isVisible());
    }
    MoneyPrint::SetPrintDialogHandler({});
}

QTEST_MAIN(tst_InvoiceDiscard)
#include "tst_invoicediscard.moc"
