#pragma once
// The program's invoice store while it runs: opened at start-up (restored from Backup when
// missing, the old journal and customer list moved in at its first start), the close-out's
// steps on it, the invoices a stop left part-way finished at the next start, and its backup
// copy. Its questions and messages go through the seams of app/Services.h; what needs the
// printer (the PDF copy, a print anew) comes in as functions from the windows.
#include "records/InvoiceStore.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace ProgramStore {

// The store's backup copy, as the file routines name it below Backup.
inline const QString& FileName = InvoiceStore::FileName;

// Messages, their lines in order; %1 is the invoice number, %2 its date.
inline const QString NotOpenLine = QStringLiteral("No invoice can be printed: the invoice store "
                                                  "that records every printed invoice is not "
                                                  "open.");
inline const QString AskPrintedLine =
    QStringLiteral("Invoice %1 was printed before the program stopped. Was it printed correctly?");
inline const QString AskPrintAgainLine =
    QStringLiteral("Would you like to open invoice %1 again, from the invoice store, to print it "
                   "anew?");
inline const QString FinishedLine =
    QStringLiteral("Invoice %1 of %2 was confirmed before the program stopped; its close-out is "
                   "now finished.");
inline const QString CopyFailedLine = QStringLiteral(
    "The PDF copy of invoice %1 could not be written. The invoice is recorded in the invoice "
    "store; the copy is tried again at each start.");
inline const QString CopyMadeLine =
    QStringLiteral("The PDF copy of invoice %1, which could not be written before, is now kept "
                   "as %2.");
inline const QString JournalFailedLine = QStringLiteral(
    "The line of invoice %1 could not be added to the journal (journal.csv). The invoice is "
    "recorded in the invoice store; the line is tried again at each start.");

// What the windows give for the PDF copy: it writes the copy of a stored invoice on its sheet
// and answers its path relative to the Invoices folder ("2026/45-1.pdf"); LorvexFailure when it
// cannot be written. The copy goes to the invoice's pdfFile where one is recorded (a copy begun
// before a stop is written again in its place); otherwise the writer picks a free name and hands
// it to `planned`, which records it, before it writes the file.
using PlannedCopy = std::function<void(const QString&)>;
using WriteCopy = std::function<QString(const StoredInvoice&, const PlannedCopy& planned)>;
// Prints a stored invoice anew (the print dialog, the print, its confirmation), recording it as a
// print of its own; the windows give it.
using PrintAgain = std::function<void(const StoredInvoice&)>;

// Opens the store of the data folder at start-up, once the program holds its lock. A store
// missing from the data folder is restored from Backup when a copy is there; at the first start
// of a store the old journal.csv and customers.csv are moved in, in one step, with a message
// naming what was taken and any line that was not. A store that cannot be opened is named in a
// message with the reason; the program goes on, and printing refuses until it is mended.
void Open(const QDate& today);
// Finishes what a stop left part-way: asks about every invoice printed but not answered, and
// completes every confirmed one (the counter past it, its PDF copy from the stored data, its
// journal line), each with a message naming the invoice.
void Recover(const QDate& today, const WriteCopy& writeCopy, const PrintAgain& printAgain);
// Backs the store up into Backup: at most once a day unless `always`. Failures are shown,
// nothing stops.
void BackUp(const QDate& today, bool always);
// At the end: the backup copy (the first end of the day), then the mark of a clean end.
void Close(const QDate& today);

bool IsOpen();
// Whether a store is open, opening the data folder's store first when start-up has not tried it
// (a program pointed at another folder, a test): asked before anything is printed.
bool Ready();
// The store open now; nullptr when none is.
InvoiceStore* Store();
// Why no store is open: the message shown at start-up.
QString Fault();
// For tests: forgets the store (closed cleanly when open).
void Reset();

// ---- The close-out, step by step ----

// The stored form of what the paper shows, made from the one print data: `number` without its
// "Inv# ".
StoredInvoice StoredInvoiceOf(const InvoicePrintData& data, const QString& number);

// Before the job goes to the printer: records the invoice as "printed, not answered" and answers
// its key. LorvexFailure (nothing recorded) when no store is open or it cannot be written.
qint64 RecordPrinted(const StoredInvoice& invoice);
// A cancelled or failed job, or the answer No: the invoice goes, its number stays unused.
void DiscardPrinted(qint64 id);
// The answer Yes: the invoice is confirmed and its customer remembered, in one transaction.
void ConfirmPrinted(qint64 id);
// After the counter: the PDF copy from the stored data (kept, or "no copy" and a message
// naming the PDF, the reason and that the invoice is recorded), then its journal line.
void KeepConfirmed(qint64 id, const WriteCopy& writeCopy);

// The highest serial of the day's day of the year that the store holds for the day's year;
// nullopt when no store is open.
std::optional<int> HighestSerial(const QDate& day);

} // namespace ProgramStore
