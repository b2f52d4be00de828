// The rules of the number boxes: what a key types there, and the reason a whole text is refused
// (the boxes themselves: tst_keyfilterboxes).
#include "app/Money.h"
#include "app/VerifyData.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace VerifyData;

// Lets a test data column carry the enum, as refusalTip_data() needs. The macro has to stand at
// global scope, hence the qualified name.
Q_DECLARE_METATYPE(VerifyData::NumberBox)

class TestVerifyData : public QObject {
    Q_OBJECT
private slots:
    void keyText_data();
    void keyText();
    void refusalTip_data();
    void refusalTip();
    void typedForms_data();
    void typedForms();
};

void TestVerifyData::keyText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("typed");
    // Every printable key types itself: what is no part of a number is judged with the text.
    for (const char* key : {"/", "a", "(", ")", "-", "+", "'", " ", "\"", "0", "."})
        QTest::newRow(qPrintable(QStringLiteral("en_US %1").arg(QLatin1String(key))))
            << "en_US" << QString::fromLatin1(key) << false << QString::fromLatin1(key);
    QTest::newRow("full-width digit")
        << "ja_JP" << QString(QChar(0xFF11)) << false << QString(QChar(0xFF11));
    // The keypad's decimal key gives the locale's separator whatever character the layout sends: a
    // full stop becomes a comma here, and in the next row a comma becomes a full stop.
    QTest::newRow("keypad decimal, de_DE") << "de_DE"
                                           << "." << true << ",";
    QTest::newRow("keypad decimal, en_US from a comma layout") << "en_US"
                                                               << "," << true << ".";
    QTest::newRow("keypad decimal, ar_SA") << "ar_SA"
                                           << "." << true << QString(QChar(0x066B));
    // Only the decimal key is translated; keypad digits pass unchanged.
    QTest::newRow("keypad digit") << "de_DE"
                                  << "5" << true << "5";
    // The same character from the main keyboard stays as typed, so the keypad flag alone decides
    // between this row and the first keypad one.
    QTest::newRow("main full stop, de_DE") << "de_DE"
                                           << "." << false << ".";
}

void TestVerifyData::keyText() {
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(bool, keypad);
    PinnedLocale pinned(locale);
    // QTEST fetches the expected value from the named column itself, which is why "typed" has no
    // QFETCH above.
    QTEST(NumberKeyText(key, keypad), "typed");
}

// An empty tip means there is nothing to object to. The other tips name the first reason that
// applies: unreadable, too large, wrong sign, too many decimals or not whole.
void TestVerifyData::refusalTip_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<NumberBox>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    const auto price = NumberBox::Price;
    QTest::newRow("slash in a price") << "en_US" << price << "9/99"
                                      << "Not an amount: 9/99";
    QTest::newRow("letter in a price") << "en_US" << price << "9a99"
                                       << "Not an amount: 9a99";
    // Parentheses are read as a minus, so the text is a valid amount of -12.50 and is refused for
    // its sign, not its form.
    QTest::newRow("parenthesised price") << "en_US" << price << "(12.50)"
                                         << "Not a number of 0 or more: (12.50)";
    QTest::newRow("third decimal") << "en_US" << price << "12.345"
                                   << "Two decimals at most: 12.345";
    // Typing a 5 in front of 12.34 must not be stopped for the two decimals already there; only
    // the finished text 512.34 is judged.
    QTest::newRow("digit typed before two decimals: read whole") << "en_US" << price << "512.34"
                                                                 << "";
    // French groups with blanks and uses a decimal comma, so the full stop has no role in this
    // text and the whole of it is refused.
    QTest::newRow("fr_FR full stop then comma") << "fr_FR" << price << "1.234,50"
                                                << "Not an amount: 1.234,50";
    QTest::newRow("sv_SE full stop then comma") << "sv_SE" << price << "1.234,50"
                                                << "Not an amount: 1.234,50";
    QTest::newRow("full-width price") << "ja_JP" << price << QString::fromUtf8("１２．５０") << "";
    // Too large has a message of its own, so that a correctly written number is not called
    // unreadable.
    QTest::newRow("too large a price") << "en_US" << price << "99999999999999999999"
                                       << "Too large an amount: 99999999999999999999";
    QTest::newRow("quantity with a slash") << "en_US" << NumberBox::Quantity << "2/5"
                                           << "Not a whole number: 2/5";
    // 2.5 is a readable number but not a whole one, so it gets the same tip as the slash. In the
    // next row -2 is whole, and only its sign is named.
    QTest::newRow("quantity with a decimal") << "en_US" << NumberBox::Quantity << "2.5"
                                             << "Not a whole number: 2.5";
    QTest::newRow("negative quantity") << "en_US" << NumberBox::Quantity << "-2"
                                       << "Not a whole number of 0 or more: -2";
    // Grouping is allowed in quantities as well, provided it follows the locale: this reads as
    // 1500.
    QTest::newRow("grouped quantity") << "en_US" << NumberBox::Quantity << "1,500"
                                      << "";
    QTest::newRow("hours") << "en_US" << NumberBox::Hours << "7x"
                           << "Not a number of hours: 7x";
    QTest::newRow("shipping, negative") << "en_US" << NumberBox::Amount << "-5"
                                        << "Not a number of 0 or more: -5";
    // The same -5 is refused for Amount one row up; the kind of box decides whether a minus is
    // allowed.
    QTest::newRow("a credit") << "en_US" << NumberBox::SignedAmount << "-5"
                              << "";
    QTest::newRow("de_CH ASCII apostrophe") << "de_CH" << NumberBox::SignedAmount << "1'234.50"
                                            << "";
    QTest::newRow("en_US apostrophe") << "en_US" << NumberBox::Amount << "1'234.50"
                                      << "Not an amount: 1'234.50";
    QTest::newRow("empty: the step answers") << "en_US" << price << ""
                                             << "";
}

void TestVerifyData::refusalTip() {
    QFETCH(QString, locale);
    QFETCH(NumberBox, box);
    QFETCH(QString, text);
    PinnedLocale pinned(locale);
    QTEST(RefusalTip(box, text), "tip");
}

// The readers take the forms a keyboard or an input method types: full-width digits, separators
// and signs, and the ASCII apostrophe where the locale groups with U+2019.
void TestVerifyData::typedForms_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // The marker would clash with a real amount of -0.0001, so no row may expect that value.
    QTest::addColumn<qint64>("units"); // -1: no number
    QTest::newRow("full-width amount, ja_JP")
        << "ja_JP" << QString::fromUtf8("１２．５０") << qint64(125000);
    // The full-width comma and full stop play the roles of their ASCII forms, group and decimal:
    // 1,234.5 makes 12345000 units.
    QTest::newRow("full-width grouped, en_US")
        << "en_US" << QString::fromUtf8("１，２３４．５") << qint64(12345000);
    QTest::newRow("full-width minus") << "en_US" << QString::fromUtf8("－５") << qint64(-50000);
    QTest::newRow("full-width plus") << "en_US" << QString::fromUtf8("＋５") << qint64(50000);
    QTest::newRow("de_CH apostrophe") << "de_CH"
                                      << "1'234.50" << qint64(12345000);
    QTest::newRow("de_CH right single quote")
        << "de_CH" << QString::fromUtf8("1’234.50") << qint64(12345000);
    // Accepting the ASCII apostrophe does not loosen the group rule: two digits behind it are no
    // group.
    QTest::newRow("de_CH apostrophe misplaced") << "de_CH"
                                                << "12'34.50" << qint64(-1);
    QTest::newRow("it_CH apostrophe") << "it_CH"
                                      << "1'234" << qint64(12340000);
    QTest::newRow("en_US apostrophe") << "en_US"
                                      << "1'234" << qint64(-1);
    // The language is the same as in the de_CH rows, but Germany groups with a full stop, so the
    // apostrophe depends on the full locale and not on the language.
    QTest::newRow("de_DE apostrophe") << "de_DE"
                                      << "1'234" << qint64(-1);
}

void TestVerifyData::typedForms() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(qint64, units);
    PinnedLocale pinned(locale);
    const MoneyReading reading = ReadLocaleMoney(text);
    // The marker is cast because QCOMPARE wants the same type on both sides; a refused reading's
    // value is never looked at.
    QCOMPARE(reading.ok() ? reading.value.units() : qint64(-1), units);
}

// These rules work on text alone, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestVerifyData)
#include "tst_verifydata.moc"
