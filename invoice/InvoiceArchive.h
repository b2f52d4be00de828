#pragma once
// The archive of printed invoices: a PDF copy of every invoice whose print the user confirmed,
// in "Invoices/<year>/<number>.pdf" below the program folder, and one line for it in the
// journal "Invoices/journal.csv" (RFC 4180, UTF-8, a header line first).
#include "app/Money.h"
#include "print/PrintData.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace InvoiceArchive {

// The archive folder and the journal, named as the file routines take them.
inline const QString FolderName = QStringLiteral("/Invoices");
inline const QString JournalName = QStringLiteral("/Invoices/journal.csv");

// The journal's columns, its header line.
QStringList JournalHeader();

// An amount as a plain decimal number with a full stop and two places ("1234.50", "-5.00"), or
// the currency's own number of places where it has more, whatever the locale; rounded halves
// away from zero.
QString PlainAmount(Money amount);

// The first name not yet taken in `folder` (a full path) for `base` and `suffix`: "352-1.pdf",
// then "352-1 (2).pdf", "352-1 (3).pdf" ...
QString FreeFileName(const QString& folder, const QString& base, const QString& suffix);

// The journal's fields for a printed invoice: number, date printed (ISO 8601), customer name,
// reference, sub-total, tax, labor, shipping, miscellaneous, total, discount and the PDF file
// (relative to the Invoices folder). Amounts are the invoice's exact amounts.
QStringList JournalFields(const InvoicePrintData& data, const QString& number,
                          const QString& pdfFile);

// One record of RFC 4180 CSV, CR LF at its end; fields holding a comma, a double quote, a line
// break or a blank at either end are quoted.
QByteArray CsvRecord(const QStringList& fields);
// The records of a CSV text in UTF-8 (a byte order mark is skipped); nullopt when the text is
// not UTF-8 or not well-formed CSV. A missing line break after the last record is accepted.
std::optional<QList<QStringList>> ParseCsv(const QByteArray& contents);

// Writes the PDF copy of the invoice and its journal line; the number is the invoice number
// without its "Inv# " ("352-1"). Answers the PDF's path relative to the Invoices folder
// ("2026/352-1.pdf"). Throws LorvexFailure when a file cannot be written: nothing is written
// to the journal for a PDF that could not be kept. A journal that cannot be read is renamed
// to "journal unreadable.csv" (or the first free name after it), reported in a message, and a
// new journal is started.
QString ArchiveInvoice(const InvoicePrintData& data, const QString& number);

// ArchiveInvoice for the print command: a failure is shown in a message box with the file and
// the reason, and the close-out goes on.
void KeepPrintedInvoice(const InvoicePrintData& data, const QString& number);

// Opens the folder of printed invoices in the desktop's file manager, for every window that
// offers it ("Printed Invoices" in the main menu, ...): makes the Invoices folder when it is
// missing; a folder that cannot be made, or a desktop that cannot open it, is shown in a
// message box that names the folder.
void OpenInvoicesFolder();

} // namespace InvoiceArchive
