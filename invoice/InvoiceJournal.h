#pragma once
// The journal of printed invoices, "Invoices/journal.csv" below the program folder: RFC 4180
// CSV in UTF-8 with a byte order mark, a header line, then one line per kept invoice, appended
// as each print is confirmed. Its reading routine is the one place that parses it.
#include <QByteArray>
#include <QDate>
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
// Whether a column holds an amount (written as a plain number, never marked as text).
bool IsAmountColumn(qsizetype column);

// One record of RFC 4180 CSV, CR LF at its end; fields holding a comma, a double quote, a line
// break or a blank at either end are quoted.
QByteArray CsvRecord(const QStringList& fields);
// The records of a CSV text in UTF-8 (a byte order mark is skipped); nullopt when the text is
// not UTF-8 or not well-formed CSV. A missing line break after the last record is accepted.
std::optional<QList<QStringList>> ParseCsv(const QByteArray& contents);

// A journal line for the fields of JournalHeader(). A text field that a spreadsheet would take
// for a formula (one beginning with "=", "+", "-", "@", a tab or a carriage return) is written
// with a leading apostrophe, so that it shows as text; so is one that already begins with an
// apostrophe before such a character, so that reading gives back exactly what was written.
// Amounts are written as they are.
QByteArray JournalRecord(const QStringList& fields);

struct JournalReading {
    QList<QStringList> lines; // one per invoice, the header left out, as given to JournalRecord
    QString fault;            // why the journal cannot be read; empty when it can
    // A last line cut short (no line break after it and not a whole line), as a stop while
    // writing it leaves it: left out of `lines`, and its first byte.
    bool tornLastLine = false;
    qint64 tornAt = -1;
};
// Reads the bytes of a journal: the byte order mark and a missing line break after the last
// line are accepted, a torn last line is left out. The fault is set when the text is not CSV in
// UTF-8, its first line is not the header, or a line has not as many fields as the header.
JournalReading ParseJournal(const QByteArray& contents);
// The journal file read and parsed; nullopt when there is none. A journal that cannot be read
// (not an ordinary file, an error of the system) answers a fault.
std::optional<JournalReading> ReadJournal();

// Appends the line of one printed invoice and flushes it to the disk. The work does not grow
// with the journal: only its first and last lines are looked at, unless they look wrong. A
// journal that is missing is started with the byte order mark and the header; a torn last line
// is cut off (and shown in a message); a missing line break after the last line is added; a
// journal that cannot be read is renamed "journal unreadable.csv" (or the first free name after
// it), shown in a message, and a new journal is started. LorvexFailure when the line cannot be
// written.
void AppendJournalLine(const QStringList& fields);

// The highest serial of `day`'s day of the year among the invoices kept in `day`'s year: the
// journal's numbers of that year, or, where the journal is missing or cannot be read, the PDF
// copies in the archive folder of the year. 0 when there is none.
int HighestSerialKept(const QDate& day);

// The first name not yet taken in `folder` (a full path) for `base` and `suffix`: "352-1.pdf",
// then "352-1 (2).pdf", "352-1 (3).pdf" ...
QString FreeFileName(const QString& folder, const QString& base, const QString& suffix);

} // namespace InvoiceArchive
