#pragma once
// The payment reminder: a one-page letter about an overdue invoice, laid out on the printer
// surface like the invoice's own page top (the business block, the customer's address), then
// the invoice's facts and the sentence the user keeps in the setup.
#include "app/Money.h"
#include "print/PrintData.h"
#include "print/PrinterSurface.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct ReminderLetterData {
    // The invoice as the store keeps it: its business, customer, date, due date and colour.
    InvoicePrintData invoice;
    QString number; // the bare invoice number ("45-1")
    QDate date;     // the day of the letter
    Money open;     // the amount still open
    int daysOverdue = 0;
    QString sentence; // printed as typed, each of its lines on a line of its own
};

namespace PrintLayout {

// Where the letter's sentence starts and how wide it runs (twips).
constexpr int ReminderTextTop = 7200;
constexpr int ReminderTextLeft = 1440;
constexpr int ReminderTextWidth = 9360;

// The lines the sentence prints in, in the surface's current font: each of its own lines
// wrapped at the width, a word wider than the width broken between its characters, so that no
// line runs past the page's edge.
QStringList ReminderTextLines(const PrinterSurface& surface, int width, const QString& text);

// The letter as one job of one page.
void PrintReminderOn(PrinterSurface& surface, const ReminderLetterData& letter);

} // namespace PrintLayout
