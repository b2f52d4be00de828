// What the user types is what the invoice and the setup take, through the real boxes: random key
// sequences (the keypad's decimal key and full-width forms among them) typed into the invoice
// window's quantity and price boxes, posted, and into the setup window's hourly rate and tax
// rate, saved. Every key reaches its box; what the line or the file takes is QLocale's reading of
// the whole text (TypedOracle), or nothing, with the reason shown at the box. The sequences come
// from a fixed seed per locale, so a failure repeats; the failing text is named.
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "invoice/InvoiceTotals.h"
#include "invoice/ui/InvoiceWindowSupport.h"
#include "print/ui/MoneyPrint.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/frmSetup.h"
#include "support/TypedOracle.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QToolTip>
#include <cmath>

using namespace TypedOracle;

namespace {
// One key typed into the focused box as the keyboard sends it: the keypad's decimal key with
// the keypad modifier, a character outside ASCII as its text alone.
void typeKey(QWidget* box, const QString& key, bool keypad) {
    const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    const Qt::Key code = key == "." ? Qt::Key_Period : key == "," ? Qt::Key_Comma : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Press, box, code, key, modifiers);
    QTest::sendKeyEvent(QTest::Release, box, code, key, modifiers);
}

// A random sequence of keys typed into a box; answers the text the user meant to type into it.
QString typeSequence(QRandomGenerator& random, const QStringList& keys, QLineEdit* box) {
    box->clear();
    box->setFocus();
    QString expected;
    for (int n = 1 + random.bounded(8); n > 0; --n) {
        const QString key = keys[random.bounded(keys.size())];
        const bool keypad = (key == "." || key == ",") && random.bounded(3) == 0;
        typeKey(box, key, keypad);
        expected += keypad ? QLocale().decimalPoint() : key;
    }
    return expected;
}

const char* const BoxLocales[] = {"en_US", "de_DE", "fr_FR", "de_CH", "ja_JP", "ar_SA"};
} // namespace

class tst_TypedBoxes : public WindowTestCase {
    Q_OBJECT
private slots:
    void invoiceLines_data();
    void invoiceLines();
    void setupRates_data();
    void setupRates();
};

void tst_TypedBoxes::invoiceLines_data() {
    QTest::addColumn<QString>("locale");
    for (const char* locale : BoxLocales)
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void tst_TypedBoxes::invoiceLines() {
    QFETCH(QString, locale);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale pinned(locale);
    MoneyPrint::SetPreviewDialogHandler([](QPrintPreviewDialog&) {});
    Forms::Setup()->optNoTax->setChecked(true);
    frmInvoice* w = OpenInvoiceWindow();
    QVERIFY(w);
    QTest::mouseClick(w->cmdInvoice, Qt::LeftButton);
    const QStringList keys = alphabet(QLocale());
    QRandomGenerator random(qHash(locale) ^ 0x70e5);
    const int decimals = CurrencyDecimals();
    int posted = 0;
    for (int round = 0; round < 150 && w->LineCount < InvoiceDraft::MaxLines; ++round) {
        w->cboDescription->setEditText("Item");
        // Half the rounds a plain quantity, so that the price's own rule is seen.
        const QString quantity =
            random.bounded(2) ? typeSequence(random, keys, w->txtQuantity) : QStringLiteral("1");
        if (quantity == "1")
            w->txtQuantity->setText(quantity);
        const QString price = typeSequence(random, keys, w->txtPrice);
        const QString where = QString("quantity \"%1\", price \"%2\"").arg(quantity, price);
        QCOMPARE(w->txtQuantity->text(), quantity);
        QCOMPARE(w->txtPrice->text(), price);
        const int lines = w->LineCount;
        const Money before = w->Total;
        QToolTip::hideText();
        QTest::mouseClick(w->cmdPost, Qt::LeftButton);

        const std::optional<double> count = oracle(quantity);
        const std::optional<double> each = oracle(price);
        const std::optional<DecimalNumber> priceDigits = ReadLocaleDecimal(price);
        const std::optional<DecimalNumber> quantityDigits = ReadLocaleDecimal(quantity);
        const bool wholeCount = count && *count >= 0 && !std::signbit(*count) && *count < 1e9 &&
                                quantityDigits && !quantityDigits->point &&
                                !quantityDigits->negative;
        const bool goodPrice = each && *each >= 0 && !std::signbit(*each) && priceDigits &&
                               !priceDigits->negative && priceDigits->fractionDigits.size() <= 2;
        if (w->LineCount == lines + 1) {
            ++posted;
            QVERIFY2(wholeCount && goodPrice, qPrintable(where + ": posted"));
            const Money unit = Money::fromDoubleOrThrow(*each).roundedTo(decimals);
            QVERIFY2(w->Total - before == unit.times(std::llround(*count)),
                     qPrintable(where + ": posted as " + FormatCurrency(w->Total - before)));
            continue;
        }
        // Refused: the line changes nothing, and the reason stands at the box refused.
        QCOMPARE(w->Total, before);
        if (quantity.isEmpty() || price.isEmpty())
            continue;
        // A line whose total would overprint its neighbours on paper is refused as well.
        const bool pastItsColumn = QToolTip::text().contains("does not fit its column");
        QVERIFY2(!(wholeCount && goodPrice) || documentedRefusal(quantity) ||
                     documentedRefusal(price) || pastItsColumn,
                 qPrintable(where + ": refused"));
        if (pastItsColumn) {
            QVERIFY2(wholeCount && goodPrice && *count * *each >= 1e5,
                     qPrintable(where + ": " + QToolTip::text()));
            continue;
        }
        QVERIFY2(!QToolTip::text().isEmpty(), qPrintable(where + ": no reason shown"));
        QVERIFY2(QToolTip::text().endsWith(w->txtPrice->text()) ||
                     QToolTip::text().endsWith(w->txtQuantity->text()),
                 qPrintable(where + ": " + QToolTip::text()));
    }
    QVERIFY2(posted >= 5, qPrintable(QString("only %1 lines posted").arg(posted)));
    QVERIFY(services.messages.isEmpty());
}

void tst_TypedBoxes::setupRates_data() {
    invoiceLines_data();
}

// The hourly rate and the tax rate typed into the setup window and saved: the file holds
// QLocale's reading of the whole text with a full stop, or the save refuses and writes nothing.
void tst_TypedBoxes::setupRates() {
    QFETCH(QString, locale);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale pinned(locale);
    QVERIFY(Startup::StartProgram());
    frmSetup* setup = Forms::Setup();
    const QStringList keys = alphabet(QLocale());
    QRandomGenerator random(qHash(locale) ^ 0x5e7);
    int saved = 0;
    for (int round = 0; round < 60; ++round) {
        FormService::Hide(Forms::Splash());
        FormService::Show(setup);
        const bool hourly = round % 2 == 0;
        QLineEdit* box =
            hourly ? static_cast<QLineEdit*>(setup->txtRate) : setup->cboRate->lineEdit();
        const QString text = typeSequence(random, keys, box);
        QCOMPARE(box->text(), text);
        (hourly ? setup->cboRate->lineEdit() : static_cast<QLineEdit*>(setup->txtRate))
            ->setText("1");
        const int messages = services.messages.size();
        setup->cmdQuit->click();
        const std::optional<double> expected = oracle(text);
        const QString where = QString("%1 \"%2\"").arg(hourly ? "hourly" : "tax", text);
        if (services.messages.size() == messages) {
            ++saved;
            const InvoiceOptionValues file =
                Settings::ParseInvoiceOptions(folder.read("FreeInfo.txt"));
            const QString kept = hourly ? file.txtRate : file.cboRate;
            bool ok = false;
            const double read = QLocale::c().toDouble(kept, &ok);
            // A full-stop number the locale reads as none (the lists' "6.0" under de_DE) is kept
            // as typed.
            QVERIFY2(ok && ((expected && read == *expected) || kept == text),
                     qPrintable(where + ": saved as " + kept));
            QVERIFY2(hourly ? read < 1e15 : read < 100, qPrintable(where + ": past the bounds"));
            continue;
        }
        QVERIFY2(!services.messages.last().text.isEmpty(), qPrintable(where));
        QVERIFY2(!expected || documentedRefusal(text) || *expected < 0 || std::signbit(*expected) ||
                     (hourly
                          ? ReadLocaleDecimal(text)->fractionDigits.size() > 2 || *expected >= 9e14
                          : *expected >= 100),
                 qPrintable(where + ": refused: " + services.messages.last().text));
        if (!text.isEmpty() || !hourly)
            QTRY_VERIFY(box->hasFocus());
    }
    QVERIFY2(saved >= 5, qPrintable(QString("only %1 saved").arg(saved)));
}

QTEST_MAIN(tst_TypedBoxes)
#include "tst_typedboxes.moc"
