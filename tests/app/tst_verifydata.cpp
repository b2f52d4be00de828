// The numeric key filters (the boxes that use them: tst_keyfilterboxes).
#include "app/Codepage.h"
#include "app/LorvexVariables.h"
#include "app/VerifyData.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace VerifyData;

class TestVerifyData : public QObject {
    Q_OBJECT
    PinnedLocale locale{"en_US"};
private slots:
    void cleanup() { SoundAlarm = false; }
    void decimalKey_data();
    void decimalKey();
    void decimalKeyInOtherLocales_data();
    void decimalKeyInOtherLocales();
    void digitKey_data();
    void digitKey();
};

// en_US: "." is the decimal separator, "," the group separator.
void TestVerifyData::decimalKey_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("beeps"); // with the alarm on
    QTest::newRow("0 into an empty box") << "" << int('0') << 0 << 0;
    QTest::newRow("point into an empty box") << "" << int('.') << int('.') << 0;
    QTest::newRow("digit into an empty box") << "" << int('5') << int('5') << 0;
    QTest::newRow("0 after a digit") << "5" << int('0') << int('0') << 0;
    QTest::newRow("0 after a point") << "." << int('0') << int('0') << 0;
    QTest::newRow("second decimal") << "12.5" << int('0') << int('0') << 0;
    QTest::newRow("digit after two decimals beeps") << "12.50" << int('3') << 0 << 1;
    QTest::newRow("point after two decimals beeps") << "12.50" << int('.') << 0 << 1;
    QTest::newRow("letter after two decimals") << "12.50" << int('a') << 0 << 0;
    QTest::newRow("two decimals after a bare point") << ".25" << int('1') << 0 << 1;
    QTest::newRow("second point beeps") << "12.5" << int('.') << 0 << 1;
    QTest::newRow("second point after a bare point") << "." << int('.') << 0 << 1;
    QTest::newRow("first point") << "12" << int('.') << int('.') << 0;
    QTest::newRow("one decimal after point") << "1.2" << int('5') << int('5') << 0;
    QTest::newRow("letter") << "12.5" << int('a') << 0 << 0;
    // The group separator reaches the box: "9,99" is judged whole, not typed as 999.
    QTest::newRow("group separator") << "9" << int(',') << int(',') << 0;
    QTest::newRow("group separator among decimals") << "12.5" << int(',') << 0 << 1;
    QTest::newRow("minus beeps") << "" << int('-') << 0 << 1;
    QTest::newRow("plus beeps") << "1" << int('+') << 0 << 1;
    QTest::newRow("space beeps") << "1" << int(' ') << 0 << 1;
    QTest::newRow("apostrophe beeps") << "1" << int('\'') << 0 << 1;
    QTest::newRow("one half (0xBD)") << "1" << 0xBD << 0 << 0;
    QTest::newRow("Ctrl+C") << "1" << 3 << 0 << 0;
    QTest::newRow("Ctrl+V") << "1" << 22 << 0 << 0;
    QTest::newRow("Ctrl+X") << "" << 24 << 0 << 0;
    QTest::newRow("Enter") << "1" << 13 << 0 << 0;
    QTest::newRow("outside the code page, unknown") << "1" << NotInCodePage << 0 << 0;
}

void TestVerifyData::decimalKey() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(int, beeps);
    RecordedServices services;
    SoundAlarm = true;
    QCOMPARE(VerifyDecimalKey(key, text), result);
    QCOMPARE(services.beeps, beeps);
    SoundAlarm = false;
    QCOMPARE(VerifyDecimalKey(key, text), result);
    QCOMPARE(services.beeps, beeps);
}

// The separators and digits of locales that write numbers otherwise; a key outside the code page
// is told by its text.
void TestVerifyData::decimalKeyInOtherLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("beeps"); // with the alarm on
    QTest::newRow("de_DE: the decimal comma") << "de_DE"
                                              << "14"
                                              << "," << true << 0;
    QTest::newRow("de_DE: the group point") << "de_DE"
                                            << "1"
                                            << "." << true << 0;
    // "1.234,50": the point groups, so "1.23" has no decimals yet.
    QTest::newRow("de_DE: digits after a group point") << "de_DE"
                                                       << "1.23"
                                                       << "4" << true << 0;
    QTest::newRow("de_DE: the second decimal") << "de_DE"
                                               << "1.234,5"
                                               << "0" << true << 0;
    QTest::newRow("de_DE: a third decimal") << "de_DE"
                                            << "1.234,50"
                                            << "1" << false << 1;
    QTest::newRow("de_DE: a second comma") << "de_DE"
                                           << "14,9"
                                           << "," << false << 1;
    QTest::newRow("fr_FR: a full stop for the comma") << "fr_FR"
                                                      << "14"
                                                      << "." << true << 0;
    QTest::newRow("fr_FR: a blank groups") << "fr_FR"
                                           << "1"
                                           << " " << true << 0;
    QTest::newRow("ar_SA: the Arabic decimal separator")
        << "ar_SA"
        << "14" << QString::fromUtf8("٫") << true << 0;
    QTest::newRow("ar_SA: an Arabic-Indic digit") << "ar_SA"
                                                  << "" << QString::fromUtf8("١") << true << 0;
    QTest::newRow("ar_SA: a third decimal")
        << "ar_SA" << QString::fromUtf8("14٫95") << QString::fromUtf8("٥") << false << 1;
    QTest::newRow("ar_EG: a full stop") << "ar_EG"
                                        << "14"
                                        << "." << true << 0;
    QTest::newRow("en_US: the Arabic decimal separator")
        << "en_US"
        << "14" << QString::fromUtf8("٫") << false << 1;
    QTest::newRow("en_US: a letter of another script")
        << "en_US"
        << "14" << QString::fromUtf8("ж") << false << 0;
}

void TestVerifyData::decimalKeyInOtherLocales() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(bool, passes);
    QFETCH(int, beeps);
    PinnedLocale pinned(locale);
    RecordedServices services;
    SoundAlarm = true;
    const int code = key.front().unicode() < 0x80 ? key.front().unicode() : NotInCodePage;
    QCOMPARE(VerifyDecimalKey(code, text, key), passes ? code : 0);
    QCOMPARE(services.beeps, beeps);
}

void TestVerifyData::digitKey_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("beeps"); // with the alarm on
    for (char digit : QByteArray("0123456789"))
        QTest::newRow(QByteArray(1, digit).constData())
            << "en_US" << QString(QChar(digit)) << true << 0;
    // Separators reach the box: "1,000" is 1000, and "2.5" is refused whole when posted.
    QTest::newRow("en_US group separator") << "en_US"
                                           << "," << true << 0;
    QTest::newRow("en_US decimal separator") << "en_US"
                                             << "." << true << 0;
    QTest::newRow("de_DE decimal comma") << "de_DE"
                                         << "," << true << 0;
    QTest::newRow("Arabic-Indic digit") << "ar_EG" << QString::fromUtf8("٣") << true << 0;
    QTest::newRow("minus") << "en_US"
                           << "-" << false << 1;
    QTest::newRow("plus") << "en_US"
                          << "+" << false << 1;
    QTest::newRow("space") << "en_US"
                           << " " << false << 1;
    QTest::newRow("letter") << "en_US"
                            << "a" << false << 0;
    QTest::newRow("superscript two") << "en_US" << QString(QChar(0xB2)) << false << 0;
    for (int control : {3, 13, 22, 24})
        QTest::newRow(QByteArray::number(control).constData())
            << "en_US" << QString(QChar(control)) << false << 0;
}

void TestVerifyData::digitKey() {
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(bool, passes);
    QFETCH(int, beeps);
    PinnedLocale pinned(locale);
    RecordedServices services;
    SoundAlarm = true;
    const int code =
        AnsiCode(key.front().unicode()) >= 0 ? AnsiCode(key.front().unicode()) : NotInCodePage;
    QCOMPARE(VerifyDigitKey(code, key), passes ? code : 0);
    QCOMPARE(services.beeps, beeps);
    // The code alone tells the character within the code page.
    if (code != NotInCodePage)
        QCOMPARE(VerifyDigitKey(code), passes ? code : 0);
}

QTEST_GUILESS_MAIN(TestVerifyData)
#include "tst_verifydata.moc"
