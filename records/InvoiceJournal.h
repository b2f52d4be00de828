#pragma once
// The journal of printed invoices, "Invoices/journal.csv" below the program folder: RFC 4180
// CSV in UTF-8 with a byte order mark, a header line, then one line per kept invoice, appended
// as each print is confirmed. Its reading routine is the one place that parses it.
#include "app/Money.h"
#include "print/PrintData.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace InvoiceJournal {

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
// The same for a record of any columns: `amount` tells the columns written as they are.
QByteArray TextRecord(const QStringList& fields, const std::function<bool(qsizetype)>& amount);

// A line of the journal that has not as many fields as the header (a comma typed into a
// spreadsheet's cell, a column added to one line): its line (the header is line 1) and how many
// fields it has.
struct JournalBadLine {
    int line = 0;
    qsizetype fields = 0;
    friend bool operator==(const JournalBadLine&, const JournalBadLine&) = default;
};

struct JournalReading {
    QList<QStringList> lines; // one per invoice, the header left out, as given to JournalRecord
    QList<JournalBadLine> badLines; // left out of `lines`, in the journal's order
    QString fault;                  // why the journal cannot be read; empty when it can
    // A last line cut short (no line break after it and not a whole line), as a stop while
    // writing it leaves it: left out of `lines`, and its first byte.
    bool tornLastLine = false;
    qint64 tornAt = -1;
};
// Reads the bytes of a journal: the byte order mark and a missing line break after the last
// line are accepted, a torn last line is left out, and a line that has not as many fields as
// the header is left out and named in `badLines`. The fault is set when the text is not CSV in
// UTF-8 or its first line is not the header.
JournalReading ParseJournal(const QByteArray& contents);
// The journal file read and parsed; nullopt when there is none. A journal that cannot be read
// (not an ordinary file, an error of the system) answers a fault.
std::optional<JournalReading> ReadJournal();

// An amount as a plain decimal number with a full stop and two places ("1234.50", "-5.00"), or
// the currency's own number of places where it has more, whatever the locale; rounded halves
// away from zero.
QString PlainAmount(Money amount);

// The day an invoice was printed: its date, or today's where it has none.
QDate PrintedDay(const InvoicePrintData& data);

// The journal's fields for a printed invoice: number, date printed (ISO 8601), customer name,
// reference, sub-total, tax, labor, shipping, miscellaneous, total, discount and the PDF file
// (relative to the Invoices folder). Amounts are the invoice's exact amounts.
QStringList JournalFields(const InvoicePrintData& data, const QString& number,
                          const QString& pdfFile);

// Appends the line of one printed invoice and flushes it to the disk. The work does not grow
// with the journal: only its first and last lines are looked at, unless they look wrong. A
// journal that is missing is started with the byte order mark and the header; a torn last line
// is cut off (and shown in a message); a missing line break after the last line is added; a
// journal that cannot be read is renamed "journal unreadable.csv" (or the first free name after
// it), shown in a message, and a new journal is started. LorvexFailure when the line cannot be
// written.
void AppendJournalLine(const QStringList& fields);

// The highest serial of `day`'s day of the year among the invoices kept in `day`'s year: the
// journal's numbers of that year (of a line with another number of fields too, where its first
// two fields are a number and a date) and, where the journal is missing, cannot be read, holds
// such a line, or was started after an unreadable one was kept aside ("journal
// unreadable.csv" ...), the PDF copies in the archive folder of the year. 0 when there is none.
int HighestSerialKept(const QDate& day);

// An invoice number as a file name: anything but letters, digits and hyphens becomes "_"
// ("invoice" for a number of blanks only).
QString FileBase(const QString& number);
// The first name not yet taken in `folder` (a full path) for `base` and `suffix`: "352-1.pdf",
// then "352-1 (2).pdf", "352-1 (3).pdf" ...
QString FreeFileName(const QString& folder, const QString& base, const QString& suffix);

// ---- Reading the journal for the "Printed Invoices" window ----

// The journal's columns, in the order of JournalHeader().
enum JournalColumn {
    NumberColumn,
    DateColumn,
    CustomerColumn,
    ReferenceColumn,
    SubTotalColumn,
    TaxColumn,
    LaborColumn,
    ShippingColumn,
    MiscellaneousColumn,
    TotalColumn,
    DiscountColumn,
    PdfFileColumn,
    JournalColumnCount
};

// An amount of the journal as PlainAmount writes it ("1234.50", "-5.00", "1.234" where the
// currency has three places; empty for none, which counts as zero); nullopt for any other text
// and for an amount too large for the money type.
std::optional<Money> JournalAmount(QStringView field);
// A date of the journal ("2026-02-14"); invalid for any other text.
QDate JournalDate(QStringView field);

// The added-up amounts, in the order of the sums under the table.
enum SumColumn { SubTotalSum, TaxSum, LaborSum, ShippingSum, MiscellaneousSum, TotalSum, SumCount };

// One invoice of the journal, read for showing.
struct JournalEntry {
    int line = 0;       // its line in the journal file (the header is line 1)
    QStringList fields; // as the journal's reading gives them, JournalColumnCount of them
    QDate date;         // invalid when the date field is not an ISO date
    std::array<Money, SumCount> amounts{};
    bool amountsRead = true; // false when an amount field is no plain amount (shown, not added)

    const QString& text(JournalColumn column) const { return fields[column]; }
};

// The full path of an invoice's PDF file, from the journal's path relative to the Invoices
// folder; empty when that path leads out of the folder (an absolute path, "..").
QString PdfFilePath(const JournalEntry& entry);

// The journal's invoices from its lines (JournalReading::lines), in the journal's order, and the
// lines whose date or amounts could not be read ("line 7"). The lines left out of the reading
// (JournalReading::badLines) are counted in each entry's line.
struct JournalContents {
    QList<JournalEntry> entries;
    QStringList faults;
};
JournalContents JournalEntries(const QList<QStringList>& lines,
                               const QList<JournalBadLine>& badLines = {});

// A period of the "Printed Invoices" window: all, a year, a quarter (1-4) or a month (1-12).
struct Period {
    int year = 0; // 0: all
    int quarter = 0;
    int month = 0;
    bool contains(const QDate& date) const;
    friend bool operator==(const Period&, const Period&) = default;
};

// The sums of a set of invoices, exact. A sum that does not fit the money type is nullopt, as
// is any sum that would have to leave out an invoice whose amounts could not be read.
class JournalSums {
public:
    void add(const JournalEntry& entry);
    std::optional<Money> sum(SumColumn column) const;
    int count() const { return count_; }

private:
    std::array<std::optional<Money>, SumCount> sums_{Money(), Money(), Money(),
                                                     Money(), Money(), Money()};
    int count_ = 0;
};

// ---- The program's other CSV files in the Invoices folder ----

// A CSV data file of the program in the Invoices folder and how the user knows it.
struct CsvDataFile {
    QString name;       // as the file routines take it: "/Invoices/customers.csv"
    QStringList header; // its first line
    QString noun;       // "customer list"
    QString title;      // a message begins with it: "The customer list"
};
// Reads a CSV data file whole: its records, the header first. It must be an ordinary file of
// well-formed CSV whose first record is the file's header and whose every other record has as
// many fields (an empty file has no records). nullopt, with the reason in *fault ("it is not
// well-formed CSV in UTF-8"), when it cannot be read or has another shape.
std::optional<QList<QStringList>> ReadCsvDataFile(const CsvDataFile& file, QString* fault);
// The journal as a data file: its name, header and how the user knows it.
CsvDataFile JournalFile();
// Keeps an unreadable data file aside as "<name> unreadable.csv" (or the first free name after
// it) in its folder and says so in a message box: "<title> <file> could not be read: <fault>."
// and where it was kept. Throws LorvexFailure when it cannot be renamed.
void SetAsideUnreadable(const CsvDataFile& file, const QString& fault);

} // namespace InvoiceJournal
