#pragma once
// Where an invoice stands with its customer: the amount still open and its status (Open, Partly
// paid, Paid, Overdue, Credited, Refund due; a credit note's own row reads Credit note), from
// its total, due date, payments and refunds, its credit note and today's date. The one rule that
// the store's queries, the Printed Invoices window and the reminder use.
#include "app/Money.h"

#include <QDate>
#include <QString>
#include <optional>

enum class PaymentStatus { Open, PartlyPaid, Paid, Overdue, Credited, RefundDue, CreditNote };

// The status as the window shows it ("Partly paid").
QString PaymentStatusName(PaymentStatus status);

// What the status is worked out from.
struct PaymentFacts {
    Money total;   // the invoice's grand total
    QDate dueDate; // invalid: no terms were set, never overdue
    // The payments less the refunds, each counted only while not withdrawn.
    Money paid;
    // The grand total of its confirmed credit note (negative); nullopt when not credited.
    std::optional<Money> credit;
    bool creditNote = false; // the row is a credit note itself
};

struct PaymentStanding {
    PaymentStatus status = PaymentStatus::Open;
    // What the customer still owes: the total less the payments, plus the refunds, less the
    // credit note's total. Negative when the customer is owed money back; 0 for a credit note.
    Money open;
    // Whole days from the due date to today while overdue; 0 otherwise.
    int daysOverdue = 0;
};

// Throws MoneyOverflow when the amounts do not fit the money type.
PaymentStanding StandingOf(const PaymentFacts& facts, const QDate& today);

// The longest note a payment keeps, in characters.
constexpr int PaymentNoteLimit = 200;

// The kinds of entries in an invoice's payment history.
enum class PaymentKind { Payment, Refund, Withdrawal };
QString PaymentKindText(PaymentKind kind); // "payment", "refund", "withdrawal" as the store holds

// An amount typed for a payment or refund, read by the locale's money rules.
struct PaymentAmountReading {
    enum class Status { Ok, Empty, NotANumber, TooManyDecimals, TooLarge, NotPositive };
    Status status = Status::Empty;
    Money value;
    bool ok() const { return status == Status::Ok; }
};
// The whole text as an amount more than zero with no more decimals than the currency has
// (zeros past them count for nothing: "12.500" is 12.50 in dollars).
PaymentAmountReading ReadPaymentAmount(const QString& text);
// Why an amount is refused, as a sentence ("The amount has more decimals than the currency
// has."); empty for an amount read.
QString PaymentAmountRefusal(const PaymentAmountReading& reading, const QString& text);

// A date typed as the locale writes it short (its year of two digits one of 2000 to 2099, or
// written whole) or long, or as ISO ("2026-03-05"). nullopt for anything else.
std::optional<QDate> ReadTypedDate(const QString& text);

// One entry of an invoice's payment history.
struct PaymentEntry {
    qint64 id = 0;
    qint64 invoiceId = 0;
    PaymentKind kind = PaymentKind::Payment;
    QDate date;
    Money amount; // always positive
    QString note;
    qint64 withdrawsId = 0; // for a withdrawal: the payment or refund it takes back
    bool withdrawn = false; // a payment or refund taken back by a later withdrawal
};
