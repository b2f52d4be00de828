#pragma once
// The archive of printed invoices: a PDF copy of every invoice whose print the user confirmed,
// in "Invoices/<year>/<number>.pdf" below the program folder, and one line for it in the
// journal "Invoices/journal.csv" (records/InvoiceJournal.h).
#include "app/Money.h"
#include "print/CustomerBlock.h"
#include "print/PrintData.h"
#include "print/ReminderLetter.h"
#include "records/InvoiceJournal.h"
#include "records/InvoiceStore.h"
#include "records/ProgramStore.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace InvoiceArchive {

// The PDF copy of an invoice of the store, from its stored data on the sheet it was printed on,
// into "Invoices/<year>/<number>.pdf", or the name recorded for it (ProgramStore::WriteCopy; no
// journal line: the store writes it). Answers its path
// relative to the Invoices folder; LorvexFailure when it cannot be written.
QString WriteStoredCopy(const StoredInvoice& invoice, const ProgramStore::PlannedCopy& planned);

// The e-invoice of an invoice of the store whose facts were kept with it: the PDF copy drawn as
// a PDF/A and finished as a Factur-X with the XML made from the stored facts, and that XML.
// LorvexFailure (naming `name`, the data file it is meant for) when the facts are damaged or fail
// the check, or the PDF cannot be finished.
struct EInvoiceFile {
    QByteArray pdf, xml;
    bool xrechnung = false;
};
EInvoiceFile MakeEInvoice(const StoredInvoice& invoice, const QString& name);

// A payment reminder's letter drawn as a PDF on the sheet, for the data file `name`
// (Reminders::RenderLetter); LorvexFailure when it cannot be composed.
QByteArray RenderReminderPdf(const ReminderLetterData& letter, const PrintSheet& sheet,
                             const QString& name);

// Opens the folder of printed invoices in the desktop's file manager, for every window that
// offers it ("Printed Invoices" in the main menu, ...): makes the Invoices folder when it is
// missing; a folder that cannot be made, or a desktop that cannot open it, is shown in a
// message box that names the folder.
void OpenInvoicesFolder();

} // namespace InvoiceArchive
