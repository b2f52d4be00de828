/*
 * Works out an invoice's payment status from its amounts and dates, and turns typed amounts and
 * dates into values that can be recorded. The standing is computed from the facts and the day
 * passed in, so the same invoice can change status merely because the day moves on. Typed amounts
 * go through ReadPaymentAmount first, and its reading is then handed to PaymentAmountRefusal for
 * the sentence to show. Nothing here keeps state, but the typed texts are read by the current
 * locale and currency.
 */
#include "records/Payments.h"

#include <QLocale>

QString PaymentStatusName(PaymentStatus status) {
    switch (status) {
    case PaymentStatus::Open:
        return QStringLiteral("Open");
    case PaymentStatus::PartlyPaid:
        return QStringLiteral("Partly paid");
    case PaymentStatus::Paid:
        return QStringLiteral("Paid");
    case PaymentStatus::Overdue:
        return QStringLiteral("Overdue");
    case PaymentStatus::Credited:
        return QStringLiteral("Credited");
    case PaymentStatus::RefundDue:
        return QStringLiteral("Refund due");
    case PaymentStatus::CreditNote:
        return QStringLiteral("Credit note");
    }
    return {};
}

QString PaymentKindText(PaymentKind kind) {
    switch (kind) {
    case PaymentKind::Payment:
        return QStringLiteral("payment");
    case PaymentKind::Refund:
        return QStringLiteral("refund");
    case PaymentKind::Withdrawal:
        return QStringLiteral("withdrawal");
    }
    return {};
}

// The order of the checks decides the status: a credit note first, then a credited invoice, then
// nothing left open, then the due date, and partial payment last.
PaymentStanding StandingOf(const PaymentFacts& facts, const QDate& today) {
    PaymentStanding standing;
    if (facts.creditNote) {
        standing.status = PaymentStatus::CreditNote;
        return standing;
    }
    // The credit note's total is negative: adding it takes the credited amount off.
    standing.open = facts.total - facts.paid + facts.credit.value_or(Money());
    // With a total of 100 and a credit of -100, an invoice paid 30 has -30 open and reads Refund
    // due; once the 30 is refunded, 0 is open and it reads Credited.
    if (facts.credit) {
        // Credited as a whole: what was paid and not yet refunded is owed back.
        standing.status =
            standing.open.isNegative() ? PaymentStatus::RefundDue : PaymentStatus::Credited;
        return standing;
    }
    // An overpaid invoice also ends here, keeping its negative open amount.
    if (standing.open <= Money()) {
        standing.status = PaymentStatus::Paid;
        return standing;
    }
    // An invoice due today is not yet overdue. A partly paid one past its due date reads Overdue,
    // not Partly paid.
    if (facts.dueDate.isValid() && today.isValid() && facts.dueDate < today) {
        standing.status = PaymentStatus::Overdue;
        standing.daysOverdue = int(facts.dueDate.daysTo(today));
        return standing;
    }
    standing.status = facts.paid > Money() ? PaymentStatus::PartlyPaid : PaymentStatus::Open;
    return standing;
}

PaymentAmountReading ReadPaymentAmount(const QString& text) {
    using Status = PaymentAmountReading::Status;
    PaymentAmountReading reading;
    if (text.trimmed().isEmpty())
        return reading;
    const std::optional<DecimalNumber> number = ReadLocaleDecimal(text);
    if (!number) {
        reading.status = Status::NotANumber;
        return reading;
    }
    // Trailing zeros are dropped before counting: with two decimals, "12.340" leaves "34" and
    // passes, while "12.345" is refused rather than rounded.
    QString fraction = number->fractionDigits;
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (fraction.size() > CurrencyDecimals()) {
        reading.status = Status::TooManyDecimals;
        return reading;
    }
    const MoneyReading money = RoundedMoney(*number, CurrencyDecimals());
    if (money.status == MoneyReading::Status::TooLarge) {
        reading.status = Status::TooLarge;
        return reading;
    }
    if (!money.ok()) {
        reading.status = Status::NotANumber;
        return reading;
    }
    reading.value = money.value;
    // Zero and negative amounts keep their value in the reading, so callers must test ok() before
    // using it.
    reading.status = money.value > Money() ? Status::Ok : Status::NotPositive;
    return reading;
}

QString PaymentAmountRefusal(const PaymentAmountReading& reading, const QString& text) {
    using Status = PaymentAmountReading::Status;
    switch (reading.status) {
    case Status::Ok:
        return {};
    case Status::Empty:
        return QStringLiteral("Type the amount paid.");
    case Status::NotANumber:
        return QStringLiteral("\"%1\" is no amount.").arg(text.trimmed());
    case Status::TooManyDecimals:
        return QStringLiteral("\"%1\" has more decimals than the currency has (%2).")
            .arg(text.trimmed())
            .arg(CurrencyDecimals());
    case Status::TooLarge:
        return QStringLiteral("\"%1\" is too large an amount.").arg(text.trimmed());
    case Status::NotPositive:
        return QStringLiteral("The amount must be more than zero.");
    }
    return {};
}

std::optional<QDate> ReadTypedDate(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    // ISO is tried before the locale's formats; the length test refuses anything written after the
    // ten characters of the date.
    if (const QDate iso = QDate::fromString(typed, Qt::ISODate);
        iso.isValid() && typed.size() == 10)
        return iso;
    const QLocale locale;
    QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QStringList formats{shortFormat, locale.dateFormat(QLocale::LongFormat)};
    // The short form with the year written whole ("3/5/2026" beside "3/5/26").
    if (!shortFormat.contains(QLatin1String("yyyy")))
        formats << shortFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The first format that fits wins. With "M/d/yy", "3/5/26" is read as 1926 and moved to 2026.
    for (const QString& format : formats) {
        QDate date = locale.toDate(typed, format);
        if (!date.isValid())
            continue;
        // A format with a year of two digits reads it in the 1900s.
        if (!format.contains(QLatin1String("yyyy")) && format.contains(QLatin1String("yy")))
            date = date.addYears(100);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}
