// The character handlers of the amount and quantity boxes: typed keys go through the key
// filters (tst_verifydata), Backspace always passes.
#include "app/Controls.h"
#include "app/LorvexVariables.h"
#include "invoice/KeyFilterBoxes.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace VerifyData;

class TestKeyFilterBoxes : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SoundAlarm = false; }
    void decimalBoxTyping();
    void decimalBoxTypingWithDecimalComma();
    void digitBoxTyping();
};

void TestKeyFilterBoxes::decimalBoxTyping() {
    RecordedServices services;
    SoundAlarm = true;
    LorvexTextBox box;
    FilterDecimalBox(&box);
    QTest::keyClicks(&box, "012.5x05");
    QCOMPARE(box.text(), QString("12.50"));
    QCOMPARE(services.beeps, 0);
    // The old text is judged, wherever the caret or a selection is.
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClicks(&box, "1.");
    box.selectAll();
    QTest::keyClicks(&box, "3");
    QCOMPARE(box.text(), QString("12.50"));
    QCOMPARE(services.beeps, 0);
    // Clipboard keys and Enter do nothing; backspace always works.
    QApplication::clipboard()->setText("99");
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.text(), QString("12.50"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, "3.");
    QCOMPARE(box.text(), QString("12.53"));
    QCOMPARE(services.beeps, 0);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, ".");
    QCOMPARE(box.text(), QString("12.5"));
    QCOMPARE(services.beeps, 1);
    // Five in front of the caret, then 0 at the front: the text is not empty, so it passes.
    box.setText("5");
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClicks(&box, "0");
    QCOMPARE(box.text(), QString("05"));
}

// Where the locale writes its decimals after a comma, the comma typed out of habit puts the
// box's point; under en_US, where a comma groups, it is dropped as before.
void TestKeyFilterBoxes::decimalBoxTypingWithDecimalComma() {
    RecordedServices services;
    {
        PinnedLocale locale("de_DE");
        LorvexTextBox box;
        FilterDecimalBox(&box);
        QTest::keyClicks(&box, "14,95");
        QCOMPARE(box.text(), QString("14.95"));
    }
    PinnedLocale locale("en_US");
    LorvexTextBox box;
    FilterDecimalBox(&box);
    QTest::keyClicks(&box, "1,495");
    QCOMPARE(box.text(), QString("1495"));
}

void TestKeyFilterBoxes::digitBoxTyping() {
    RecordedServices services;
    SoundAlarm = true;
    LorvexTextBox box;
    FilterDigitBox(&box);
    QTest::keyClicks(&box, "0a1.-+ 2");
    QCOMPARE(box.text(), QString("012"));
    QApplication::clipboard()->setText("7");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QString("012"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QString("01"));
    QCOMPARE(services.beeps, 0);
}

QTEST_MAIN(TestKeyFilterBoxes)
#include "tst_keyfilterboxes.moc"
