// The numeric key filters (the boxes that use them: tst_keyfilterboxes).
#include "app/Codepage.h"
#include "app/LorvexVariables.h"
#include "invoice/VerifyData.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace VerifyData;

// Checks two filters that take one key at a time: each returns the key to enter, or 0 when it is
// refused. The decimal filter also needs the text already in the box and, for the comma, the
// locale; the digit filter looks at the key alone. Beeps are counted by recorded services and
// depend on the global SoundAlarm, which the tests switch on themselves.
class TestVerifyData : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test row. A failed comparison leaves its function at once, so without this
    // the alarm could stay on for the rows that follow.
    void cleanup() { SoundAlarm = false; }
    void decimalKey_data();
    void decimalKey();
    void decimalCommaKey_data();
    void decimalCommaKey();
    void digitKey_data();
    void digitKey();
};

void TestVerifyData::decimalKey_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("beeps"); // with the alarm on; never any with it off
    // A zero is refused as the first character only; the rows below accept it after a digit and
    // after a bare point.
    QTest::newRow("0 into an empty box") << "" << int('0') << 0 << 0;
    QTest::newRow("point into an empty box") << "" << int('.') << int('.') << 0;
    QTest::newRow("digit into an empty box") << "" << int('5') << int('5') << 0;
    QTest::newRow("0 after a digit") << "5" << int('0') << int('0') << 0;
    QTest::newRow("0 after a point") << "." << int('0') << int('0') << 0;
    // "12.5" has one decimal, so one more key fits and gives "12.50"; the next row shows the third
    // decimal refused.
    QTest::newRow("second decimal") << "12.5" << int('0') << int('0') << 0;
    QTest::newRow("digit after two decimals") << "12.50" << int('3') << 0 << 0;
    // Two rules would refuse this key, the second point and the full decimals. The full decimals
    // decide, so there is no beep, unlike "12.5" further down, where the second point is the sole
    // reason.
    QTest::newRow("point after two decimals: silent") << "12.50" << int('.') << 0 << 0;
    QTest::newRow("letter after two decimals") << "12.50" << int('a') << 0 << 0;
    // The decimals are counted from the point, so a text without a whole part is full at two as
    // well.
    QTest::newRow("two decimals after a bare point") << ".25" << int('1') << 0 << 0;
    QTest::newRow("second point beeps") << "12.5" << int('.') << 0 << 1;
    QTest::newRow("second point after a bare point") << "." << int('.') << 0 << 1;
    QTest::newRow("first point") << "12" << int('.') << int('.') << 0;
    QTest::newRow("one decimal after point") << "1.2" << int('5') << int('5') << 0;
    QTest::newRow("letter") << "12.5" << int('a') << 0 << 0;
    QTest::newRow("minus") << "" << int('-') << 0 << 0;
    QTest::newRow("plus") << "1" << int('+') << 0 << 0;
    QTest::newRow("space") << "1" << int(' ') << 0 << 0;
    QTest::newRow("comma") << "1" << int(',') << 0 << 0;
    QTest::newRow("one half (0xBD)") << "1" << 0xBD << 0 << 0;
    // The filter gives control keys no exception: copy, paste, cut and Enter return 0 like a
    // letter, and without a beep.
    QTest::newRow("Ctrl+C") << "1" << 3 << 0 << 0;
    QTest::newRow("Ctrl+V") << "1" << 22 << 0 << 0;
    QTest::newRow("Ctrl+X") << "" << 24 << 0 << 0;
    QTest::newRow("Enter") << "1" << 13 << 0 << 0;
    // A key that has no character in the code page must be refused like any other, not taken for a
    // digit.
    QTest::newRow("outside the code page") << "1" << NotInCodePage << 0 << 0;
}

void TestVerifyData::decimalKey() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(int, beeps);
    // Stands ready before the alarm is switched on, so that the beep of the first call is counted.
    RecordedServices services;
    SoundAlarm = true;
    QCOMPARE(VerifyDecimalKey(key, text), result);
    QCOMPARE(services.beeps, beeps);
    SoundAlarm = false;
    QCOMPARE(VerifyDecimalKey(key, text), result);
    // The count must still be the one from the first call: with the alarm off the same key gives
    // the same result and adds no beep.
    QCOMPARE(services.beeps, beeps);
}

// The comma key in the locales that write their decimals after a comma, and in one that groups
// with it.
void TestVerifyData::decimalCommaKey_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("beeps"); // with the alarm on
    // The comma comes back as a point, so the text in the box uses the point in every locale; that
    // is why the texts below read "14.9" and not "14,9".
    QTest::newRow("de_DE: the point") << "de_DE"
                                      << "14" << int('.') << 0;
    QTest::newRow("fr_FR: the point") << "fr_FR"
                                      << "14" << int('.') << 0;
    QTest::newRow("de_DE: into an empty box") << "de_DE"
                                              << "" << int('.') << 0;
    // Once turned into a point, the comma follows the rules of the point: a beep for the second
    // one here, silence after two decimals in the next row.
    QTest::newRow("de_DE: a second point beeps") << "de_DE"
                                                 << "14.9" << 0 << 1;
    QTest::newRow("de_DE: after two decimals") << "de_DE"
                                               << "14.95" << 0 << 0;
    // Where the comma groups thousands it is refused in silence; turned into a point it would
    // change 14 thousand into 14 and a fraction.
    QTest::newRow("en_US: a group separator, refused") << "en_US"
                                                       << "14" << 0 << 0;
}

void TestVerifyData::decimalCommaKey() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(int, beeps);
    // The locale must be pinned before the filter is called, as it decides what the comma means.
    PinnedLocale pinned(locale);
    RecordedServices services;
    SoundAlarm = true;
    QCOMPARE(VerifyDecimalKey(',', text), result);
    QCOMPARE(services.beeps, beeps);
    // The point itself keeps its meaning.
    if (text.isEmpty() || text == "14")
        QCOMPARE(VerifyDecimalKey('.', text), int('.'));
}

void TestVerifyData::digitKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // Zero is accepted like the other digits. The filter is not given the text, so it cannot treat
    // a leading zero apart.
    for (char digit : QByteArray("0123456789"))
        QTest::newRow(QByteArray(1, digit).constData()) << int(digit) << int(digit);
    // The point is refused here too, since this filter is for whole numbers.
    for (int refused :
         {int('.'), int('-'), int('+'), int(' '), int('a'), 3, 13, 22, 24, 0xB2, NotInCodePage})
        QTest::newRow(QByteArray::number(refused).constData()) << refused << 0;
}

void TestVerifyData::digitKey() {
    QFETCH(int, key);
    QFETCH(int, result);
    RecordedServices services;
    SoundAlarm = true;
    QCOMPARE(VerifyDigitKey(key), result);
    // The alarm is on, so this shows that a refused key makes no sound in this filter.
    QCOMPARE(services.beeps, 0);
}

QTEST_GUILESS_MAIN(TestVerifyData)
#include "tst_verifydata.moc"
