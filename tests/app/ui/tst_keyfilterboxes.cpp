// The number boxes: every typed key reaches them, the keypad's decimal key types the locale's
// decimal separator (the rules: tst_verifydata).
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/ui/Controls.h"
#include "app/ui/KeyFilterBoxes.h"
#include "invoice/InvoiceTotals.h"
#include "settings/InvoiceOptions.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace VerifyData;

class TestKeyFilterBoxes : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SoundAlarm = false; }
    void decimalBoxTyping();
    void keypadDecimal_data();
    void keypadDecimal();
    void decimalBoxTypingInOtherLocales_data();
    void decimalBoxTypingInOtherLocales();
    void groupedAmountTypedOrPasted_data();
    void groupedAmountTypedOrPasted();
    void pasteKeepsOneLine();
};

// Every printable key reaches a number box wherever the caret stands, with no beep: the whole
// text is judged when its value is taken.
void TestKeyFilterBoxes::decimalBoxTyping() {
    RecordedServices services;
    SoundAlarm = true;
    PinnedLocale locale("en_US");
    LorvexTextBox box;
    MakeNumberBox(&box);
    QTest::keyClicks(&box, "012.5x05");
    QCOMPARE(box.text(), QString("012.5x05"));
    box.setText("12.34");
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClicks(&box, "5");
    QCOMPARE(box.text(), QString("512.34"));
    box.clear();
    QTest::keyClicks(&box, "9/99(-)+ '\"");
    QCOMPARE(box.text(), QString("9/99(-)+ '\""));
    QCOMPARE(services.beeps, 0);
    // The clipboard keys work as in any box: a paste is judged like typing.
    QApplication::clipboard()->setText("99");
    box.clear();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QString("99"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QString("9"));
}

// The keypad's decimal key types the locale's decimal separator, whatever the layout gives it;
// the main keyboard's keys type what they type.
void TestKeyFilterBoxes::keypadDecimal_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("de_DE, a full stop from the keypad") << "de_DE"
                                                        << "."
                                                        << "12,5";
    QTest::newRow("en_US, a comma from the keypad") << "en_US"
                                                    << ","
                                                    << "12.5";
    QTest::newRow("ar_SA") << "ar_SA"
                           << "." << QString::fromUtf8("12٫5");
}

void TestKeyFilterBoxes::keypadDecimal() {
    QFETCH(QString, locale);
    QFETCH(QString, keyText);
    PinnedLocale pinned(locale);
    LorvexTextBox box;
    MakeNumberBox(&box);
    QTest::keyClicks(&box, "12");
    QTest::sendKeyEvent(QTest::Press, &box, Qt::Key_Period, keyText, Qt::KeypadModifier);
    QTest::sendKeyEvent(QTest::Release, &box, Qt::Key_Period, keyText, Qt::KeypadModifier);
    QTest::keyClick(&box, Qt::Key_5, Qt::KeypadModifier);
    QTEST(box.text(), "shown");
    // The main keyboard's full stop stays a full stop.
    box.clear();
    QTest::keyClicks(&box, "1.5");
    QCOMPARE(box.text(), QString("1.5"));
}

// Every key of a number as the locale writes it reaches the box, so that the whole text is
// judged when the price is posted: nothing is dropped that would turn it into another number.
void TestKeyFilterBoxes::decimalBoxTypingInOtherLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::newRow("de_DE grouped") << "de_DE"
                                   << "1.234,50"
                                   << "1.234,50" << 0;
    QTest::newRow("it_IT grouped") << "it_IT"
                                   << "1.234,50"
                                   << "1.234,50" << 0;
    QTest::newRow("en_US misgrouped, kept for the post to refuse") << "en_US"
                                                                   << "9,99"
                                                                   << "9,99" << 0;
    QTest::newRow("ar_SA Arabic decimal separator")
        << "ar_SA" << QString::fromUtf8("14٫95") << QString::fromUtf8("14٫95") << 0;
    QTest::newRow("ar_EG Arabic-Indic digits")
        << "ar_EG" << QString::fromUtf8("١٤٫٩٥") << QString::fromUtf8("١٤٫٩٥") << 0;
    QTest::newRow("en_US a minus, kept") << "en_US"
                                         << "-5"
                                         << "-5" << 0;
    QTest::newRow("ja_JP full width")
        << "ja_JP" << QString::fromUtf8("１２．５０") << QString::fromUtf8("１２．５０") << 0;
}

void TestKeyFilterBoxes::decimalBoxTypingInOtherLocales() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    RecordedServices services;
    SoundAlarm = true;
    PinnedLocale pinned(locale);
    LorvexTextBox box;
    MakeNumberBox(&box);
    TypeKeys(&box, typed);
    QCOMPARE(box.text(), shown);
    QCOMPARE(services.beeps, beeps);
}

// A grouped amount in an amount box (the price, the setup's hourly rate), typed key by key or
// pasted whole: the box shows it as it came and its value is the number the locale's writing
// means, a separator at each group of three, also where the locale leaves short numbers whole
// (es_ES writes 1234,50 but reads 1.234,50); a wrong grouping is refused, never another number.
// The settings file keeps the hourly rate with a full stop, and the setup window shows it again
// in the locale's writing.
void TestKeyFilterBoxes::groupedAmountTypedOrPasted_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units"); // -1: refused
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("shownAgain");
    const auto row = [](const char* locale, const QString& text, qint64 units,
                        const QString& saved = QString(), const QString& shownAgain = QString()) {
        QTest::addRow("%s %s", locale, qPrintable(text))
            << QString::fromLatin1(locale) << text << units << saved << shownAgain;
    };
    row("en_US", "1,234.50", 12345000, "1234.50", "1234.50");
    row("en_US", "1234.50", 12345000, "1234.50", "1234.50");
    row("en_US", "12,345.50", 123455000, "12345.50", "12345.50");
    row("en_US", "1,23.50", -1);
    row("en_US", "1,2345.50", -1);
    row("de_DE", "1.234,50", 12345000, "1234.50", "1234,50");
    row("de_DE", "12.345,50", 123455000, "12345.50", "12345,50");
    row("de_DE", "1.23,50", -1);
    row("es_ES", "1.234,50", 12345000, "1234.50", "1234,50");
    row("es_ES", "1234,50", 12345000, "1234.50", "1234,50");
    row("es_ES", "12.345,50", 123455000, "12345.50", "12345,50");
    row("es_ES", "1.234.567,50", 12345675000, "1234567.50", "1234567,50");
    row("es_ES", "1.23,50", -1);
    row("es_ES", "12.34,50", -1);
    row("es_ES", "1.2345,50", -1);
    // As the locale's own formatting writes seven digits (its first group never alone).
    row("es_ES", "1234.567,50", 12345675000, "1234567.50", "1234567,50");
    // A typed blank stands for the narrow no-break space fr_FR groups with.
    row("fr_FR", "1 234,50", 12345000, "1234.50", "1234,50");
    row("fr_FR", "1\u202F234,50", 12345000, "1234.50", "1234,50");
    row("de_CH", "1'234.50", 12345000, "1234.50", "1234.50");
    row("ar_SA", QString::fromUtf8("١٬٢٣٤٫٥٠"), 12345000, "1234.50", QString::fromUtf8("١٢٣٤٫٥٠"));
    row("fr_FR", "1 23,50", -1);
    row("ja_JP", "1,234", 12340000, "1234", "1234");
    row("ja_JP", "1,23", -1);
}

void TestKeyFilterBoxes::groupedAmountTypedOrPasted() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QFETCH(QString, saved);
    QFETCH(QString, shownAgain);
    RecordedServices services;
    SoundAlarm = true;
    PinnedLocale pinned(locale);
    LorvexTextBox typed;
    MakeNumberBox(&typed);
    TypeKeys(&typed, text);
    LorvexTextBox pasted;
    MakeNumberBox(&pasted);
    QApplication::clipboard()->setText(text);
    pasted.paste();
    QCOMPARE(services.beeps, 0);
    for (const LorvexTextBox* box : {&typed, &pasted}) {
        QCOMPARE(box->text(), text);
        const MoneyReading price = ReadLocalePrice(box->text());
        if (units < 0) {
            QCOMPARE(price.status, MoneyReading::Status::NotANumber);
            continue;
        }
        QVERIFY(price.ok());
        QCOMPARE(price.value.units(), units);
        QCOMPARE(Settings::OptionNumberText(box->text()), saved);
        QCOMPARE(LocaleNumberText(saved), shownAgain);
        QCOMPARE(ReadLocalePrice(shownAgain).value.units(), units);
    }
}

// A one-line box takes a pasted line break or tab as one space, whichever way the paste comes.
void TestKeyFilterBoxes::pasteKeepsOneLine() {
    LorvexTextBox box;
    box.setText("Item: ");
    QApplication::clipboard()->setText("Line one\r\nLine two\tand\nthree");
    box.paste(); // the context menu's Paste
    QCOMPARE(box.text(), QString("Item: Line one Line two and three"));
    QCOMPARE(box.cursorPosition(), int(box.text().size()));
    box.clear();
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box.text(), QString("Line one Line two and three"));
    LorvexComboBox combo;
    QApplication::clipboard()->setText("Gizmo\ndeluxe");
    combo.lineEdit()->paste();
    QCOMPARE(combo.currentText(), QString("Gizmo deluxe"));
}

QTEST_MAIN(TestKeyFilterBoxes)
#include "tst_keyfilterboxes.moc"
