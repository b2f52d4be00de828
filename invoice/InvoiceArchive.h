#pragma once
// The archive of printed invoices: a PDF copy of every invoice whose print the user confirmed,
// in "Invoices/<year>/<number>.pdf" below the program folder, and one line for it in the
// journal "Invoices/journal.csv" (RFC 4180, UTF-8, a header line first).
#include "invoice/InvoiceJournal.h"
#include "print/PrintData.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace InvoiceArchive {

// The journal's fields for a printed invoice: number, date printed (ISO 8601), customer name,
// reference, sub-total, tax, labor, shipping, miscellaneous, total, discount and the PDF file
// (relative to the Invoices folder). Amounts come from the printed currency texts.
QStringList JournalFields(const InvoicePrintData& data, const QString& number,
                          const QString& pdfFile);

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

// "Open Folder" of the "Printed Invoices" window: makes the Invoices folder when it is missing and
// opens it in the desktop's file manager. A folder that cannot be made is shown in a message box.
void OpenInvoicesFolder();

} // namespace InvoiceArchive
