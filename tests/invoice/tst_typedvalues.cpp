// What the user types is what the invoice takes, in many locales, without any window: random
// keystroke and paste sequences into the model of each number box (every key reaches the box as
// it types there, the keypad's decimal key the locale's separator; the one-line rule of a paste;
// Backspace), the value each box's reader takes from the text against QLocale's own conversion, and
// invoices built from the accepted texts, whose printed lines, parts and total add up. The
// sequences come from a fixed seed per locale, so a failure repeats; the failing text is named.
#include "app/Codepage.h"
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/VerifyData.h"
#include "invoice/InvoiceDraft.h"
#include "support/TestSupport.h"
#include "support/TypedOracle.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {
using namespace TypedOracle;

using Refusal = InvoiceDraft::Refusal;

// The boxes that take a number, by the rule their value is read with: the price (and the setup's
// hourly rate), the quantity, the hours, an amount (labor, shipping, miscellaneous) and a
// percentage of the setup window (tax rate, discount), which the settings file keeps with a full
// stop.
enum class Box { Price, Quantity, Hours, Amount, Percent };

// The box as the user edits it, the caret at its end: keys as the box types them (the keypad's
// decimal key among them), pastes through the one-line rule, Backspace.
struct BoxModel {
    Box box;
    QString text;

    // Types one key: it always reaches the box.
    void type(const QString& key, bool keypad) { text += VerifyData::NumberKeyText(key, keypad); }
    void paste(const QString& clip) { text += OneLineText(clip); }
    void backspace() { text.chop(1); }
};

// The amount a double stands for, rounded to `decimals` places as the boxes take it.
Money roundedAmount(double value, int decimals) {
    return Money::fromDoubleOrThrow(value).roundedTo(decimals);
}

} // namespace

class tst_TypedValues : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SoundAlarm = false; }
    void boxesTakeWhatIsTyped_data();
    void boxesTakeWhatIsTyped();
    void invoicesAddUp_data();
    void invoicesAddUp();
};

void tst_TypedValues::boxesTakeWhatIsTyped_data() {
    QTest::addColumn<QString>("locale");
    for (const char* locale : Locales)
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void tst_TypedValues::boxesTakeWhatIsTyped() {
    QFETCH(QString, locale);
    PinnedLocale pinned(locale);
    RecordedServices services;
    SoundAlarm = true;
    const QStringList keys = alphabet(QLocale());
    QRandomGenerator random(qHash(locale));
    const int decimals = CurrencyDecimals();
    int taken = 0;
    for (int round = 0; round < 1500; ++round) {
        const Box box = static_cast<Box>(round % 5);
        BoxModel model{box, QString()};
        const int steps = 1 + random.bounded(9);
        for (int step = 0; step < steps; ++step) {
            const int what = random.bounded(10);
            if (what < 7) {
                const QString key = keys[random.bounded(keys.size())];
                const QString before = model.text;
                const bool keypad = random.bounded(5) == 0;
                model.type(key, keypad);
                const QString typed =
                    keypad && (key == "." || key == "," || key == QString::fromUtf8("٫"))
                        ? QLocale().decimalPoint()
                        : key;
                QCOMPARE(model.text, before + typed);
            } else if (what < 9) {
                QString clip;
                for (int n = 1 + random.bounded(4); n > 0; --n)
                    clip += random.bounded(6) == 0 ? QStringLiteral("\n")
                                                   : keys[random.bounded(keys.size())];
                model.paste(clip);
            } else {
                model.backspace();
            }
        }
        QVERIFY(!model.text.contains(u'\n'));
        const QString text = model.text;
        const std::optional<double> expected = oracle(text);
        const QString where = QString("box %1, text \"%2\"").arg(int(box)).arg(text);
        if (box == Box::Percent) {
            // The file's full-stop number means what the box's text means to QLocale, or is the
            // text itself where it is a full-stop number already ("6.0" under de_DE).
            const std::optional<QString> saved = FullStopNumberText(text);
            bool plain = false;
            const double asTyped = QLocale::c().toDouble(text, &plain);
            if (saved) {
                ++taken;
                bool ok = false;
                const double read = QLocale::c().toDouble(*saved, &ok);
                QVERIFY2(ok && expected ? read == *expected : plain && read == asTyped,
                         qPrintable(where + ": saved as " + *saved));
            } else {
                QVERIFY2(!expected || documentedRefusal(text), qPrintable(where + ": refused"));
            }
            continue;
        }
        // What the box takes, or nullopt when it refuses the text.
        std::optional<Money> value;
        switch (box) {
        case Box::Price: {
            const MoneyReading price = ReadLocalePrice(text);
            if (price.ok())
                value = price.value;
            break;
        }
        case Box::Quantity:
            if (const auto quantity = InvoiceTotals::QuantityOf(text))
                if (*quantity < 1'000'000'000)
                    value = Money::fromWhole(*quantity);
            break;
        case Box::Hours:
            if (const auto hours = ReadLocaleDecimal(text))
                if (hours->fractionDigits.size() <= 4)
                    value = RoundedMoney(*hours, 4).value;
            break;
        case Box::Amount: {
            const MoneyReading amount = TakeAmount(text);
            if (amount.ok())
                value = amount.value;
            break;
        }
        case Box::Percent:
            break;
        }
        if (value) {
            ++taken;
            QVERIFY2(expected, qPrintable(where + ": taken, but QLocale reads no number"));
            const int places = box == Box::Hours ? 4 : box == Box::Quantity ? 0 : decimals;
            QVERIFY2(*value == roundedAmount(*expected, places),
                     qPrintable(where + QString(": taken as %1, QLocale reads %2")
                                            .arg(value->toDouble())
                                            .arg(*expected, 0, 'f', 6)));
            continue;
        }
        if (!expected || documentedRefusal(text))
            continue;
        // A number QLocale reads, refused because this box takes no such number.
        const double number = *expected;
        const std::optional<DecimalNumber> digits = ReadLocaleDecimal(text);
        bool boxRule = false;
        if (box == Box::Price)
            boxRule = number < 0 || std::signbit(number) ||
                      (digits && (digits->negative || digits->fractionDigits.size() > 2));
        else if (box == Box::Quantity)
            boxRule = number < 0 || std::signbit(number) || number >= 1e9 ||
                      (digits && (digits->negative || digits->point));
        else if (box == Box::Hours)
            boxRule = digits && digits->fractionDigits.size() > 4;
        QVERIFY2(
            boxRule,
            qPrintable(where + QString(": refused, but QLocale reads %1").arg(number, 0, 'f', 6)));
    }
    // The sequences reach numbers, not only refusals.
    QVERIFY2(taken > 150, qPrintable(QString("only %1 texts taken").arg(taken)));
}

void tst_TypedValues::invoicesAddUp_data() {
    boxesTakeWhatIsTyped_data();
}

// Invoices of random lines, tax modes, labor, shipping and miscellaneous amounts typed as the
// locale writes numbers: every printed line is its price times its quantity, the printed lines
// add up to the sub-total, the printed parts to the TOTAL, and the exact amounts (the journal's)
// are the printed ones, in the currency's own unit.
void tst_TypedValues::invoicesAddUp() {
    QFETCH(QString, locale);
    PinnedLocale pinned(locale);
    RecordedServices services;
    const QLocale here;
    QRandomGenerator random(qHash(locale) ^ 0x5eed);
    const int decimals = CurrencyDecimals();
    // A number of up to `places` decimals as the locale writes it, grouped or not.
    const auto typed = [&](std::int64_t whole, int places, bool grouped) {
        QString text = grouped ? here.toString(qlonglong(whole)) : QString::number(whole);
        if (places > 0) {
            text += here.decimalPoint();
            for (int p = 0; p < places; ++p)
                text += QString::number(random.bounded(10));
        }
        return text;
    };
    const char* const rates[] = {"0.0", "6.25", "7.0", "8.875", "19", "0.5"};
    for (int round = 0; round < 200; ++round) {
        InvoiceDraft draft;
        QVERIFY(draft.StartLines());
        const auto mode = static_cast<InvoiceTotals::TaxMode>(random.bounded(3));
        const InvoiceTotals::TaxSettings tax{mode, QString::fromLatin1(rates[random.bounded(6)])};
        const int lines = 1 + random.bounded(8);
        for (int line = 0; line < lines; ++line) {
            const QString price =
                typed(random.bounded(20000), random.bounded(3), random.bounded(2));
            const QString quantity = typed(random.bounded(1, 1500), 0, random.bounded(2));
            const InvoiceDraft::LineAnswer posted = draft.Post("Item", quantity, price, tax);
            QVERIFY2(posted.ok(), qPrintable(QString("%1 x %2 refused").arg(quantity, price)));
            const InvoiceDraft::Line& row = draft.LineAt(posted.row);
            QCOMPARE(ReadLocaleMoney(row.extension).value,
                     ReadLocaleMoney(row.price).value.times(*InvoiceTotals::QuantityOf(quantity)));
        }
        QVERIFY(draft.CompleteItems());
        QVERIFY(draft.TakeDiscount(QString::fromLatin1(rates[random.bounded(6)])).ok());
        InvoiceDraft::AddOns chosen;
        chosen.labor = chosen.shipping = chosen.misc = true;
        if (random.bounded(2)) {
            InvoiceSettings settings;
            settings.calculatedLabor = true;
            settings.hourlyRate =
                RoundedMoney(*ReadLocaleDecimal(typed(random.bounded(200), 2, false)), decimals);
            QVERIFY(draft.Continue(chosen, settings).ok());
            QVERIFY(draft.CalculateLabor(typed(random.bounded(40), random.bounded(6), false)).ok());
            QVERIFY(draft.AcceptLabor(tax).ok());
        } else {
            QVERIFY(draft.Continue(chosen, InvoiceSettings{}).ok());
            QVERIFY(draft.EnterLaborTotal());
            const InvoiceDraft::AmountAnswer labor =
                draft.LeaveLaborTotal(typed(random.bounded(5000), random.bounded(4), true));
            QVERIFY(labor.ok());
            QVERIFY(draft.AcceptLabor(tax).ok());
        }
        draft.EnterAmount(InvoiceDraft::AddOn::Shipping);
        QVERIFY(draft
                    .LeaveAmount(InvoiceDraft::AddOn::Shipping,
                                 typed(random.bounded(300), random.bounded(5), false))
                    .ok());
        draft.EnterAmount(InvoiceDraft::AddOn::Misc);
        const QString misc = typed(random.bounded(300), random.bounded(5), false);
        QVERIFY(draft.LeaveAmount(InvoiceDraft::AddOn::Misc, random.bounded(2) ? u'-' + misc : misc)
                    .ok());

        const InvoicePrintData data = draft.PrintData();
        const auto printed = [](const QString& text) {
            const MoneyReading reading = ReadLocaleMoney(text);
            return reading.ok() ? reading.value : Money::fromUnits(-1);
        };
        Money lineSum;
        for (const InvoicePrintRow& row : data.rows)
            lineSum += printed(row.total);
        const QString where = QString("round %1, total %2").arg(round).arg(data.grandTotal);
        QVERIFY2(lineSum == printed(data.subTotal), qPrintable(where));
        QVERIFY2(printed(data.subTotal) + printed(data.tax) + printed(data.labor) +
                         printed(data.shipping) + printed(data.misc) ==
                     printed(data.grandTotal),
                 qPrintable(where));
        const InvoicePrintData::Exact& exact = data.exact;
        for (const auto& [text, amount] :
             {std::pair{data.subTotal, exact.subTotal}, std::pair{data.tax, exact.tax},
              std::pair{data.labor, exact.labor}, std::pair{data.shipping, exact.shipping},
              std::pair{data.misc, exact.misc}, std::pair{data.grandTotal, exact.grandTotal},
              std::pair{data.discount, exact.discount}}) {
            QVERIFY2(printed(text) == amount, qPrintable(where + ": " + text));
            QVERIFY2(amount.roundedTo(decimals) == amount, qPrintable(where + ": " + text));
        }
    }
}

QTEST_GUILESS_MAIN(tst_TypedValues)
#include "tst_typedvalues.moc"
