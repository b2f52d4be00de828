#include "records/Payments.h"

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

PaymentStanding StandingOf(const PaymentFacts& facts, const QDate& today) {
    PaymentStanding standing;
    if (facts.creditNote) {
        standing.status = PaymentStatus::CreditNote;
        return standing;
    }
    // The credit note's total is negative: adding it takes the credited amount off.
    standing.open = facts.total - facts.paid + facts.credit.value_or(Money());
    if (facts.credit) {
        // Credited as a whole: what was paid and not yet refunded is owed back.
        standing.status =
            standing.open.isNegative() ? PaymentStatus::RefundDue : PaymentStatus::Credited;
        return standing;
    }
    if (standing.open <= Money()) {
        standing.status = PaymentStatus::Paid;
        return standing;
    }
    if (facts.dueDate.isValid() && today.isValid() && facts.dueDate < today) {
        standing.status = PaymentStatus::Overdue;
        standing.daysOverdue = int(facts.dueDate.daysTo(today));
        return standing;
    }
    standing.status = facts.paid > Money() ? PaymentStatus::PartlyPaid : PaymentStatus::Open;
    return standing;
}
