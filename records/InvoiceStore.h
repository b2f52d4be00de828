#pragma once
// The invoice store: one SQLite database, "Invoices/invoices.sqlite" below the data folder, that
// keeps every invoice whose print was started, whole (everything the paper shows, as exact
// values), with the state of its close-out, and the remembered customers. Written before a
// number goes on paper, so that no number on paper is handed out again without a question.
//
// The database runs with synchronous=FULL, foreign keys on and an exclusive lock held while the
// program has it open, so that no other program writes it behind the program's back. Every
// change is one transaction: a failure (a full disk, a locked file) leaves it as it was before.
#include "app/Money.h"
#include "print/CustomerBlock.h"
#include "print/PrintData.h"
#include "print/PrintSheet.h"
#include "records/Payments.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class QSqlDatabase;

// Where an invoice stands on its way from the print dialog to the archive.
enum class InvoiceState {
    Printed,   // "printed, not answered": on its way to the printer, no answer yet
    Confirmed, // the user said it printed correctly; counter, copy and journal may be missing
    Kept,      // confirmed, its PDF copy kept
    NoCopy,    // confirmed, but its PDF copy could not be written (tried again at each start)
};
// The state's name as the database holds it and as messages show it ("printed, not answered").
QString StateName(InvoiceState state);

// One invoice as the store keeps it.
struct StoredInvoice {
    // The bare number: `number`, or the printed one where no other is given.
    QString key() const { return number.isEmpty() ? data.invoiceNumber : number; }

    qint64 id = 0; // the store's own key; 0 before it is stored
    int year = 0;  // the year of its date: "4-1" comes back every year
    int day = 0;   // the number's day of the year and serial (0 when the number has no such form)
    int serial = 0;
    InvoiceState state = InvoiceState::Printed;
    QString number;        // the bare number "45-1" (empty: data.invoiceNumber is the bare one)
    InvoicePrintData data; // everything the paper shows, data.invoiceNumber as printed
    // The exact amounts of the lines, in the order of data.rows: each list whole or empty (none
    // for an imported invoice).
    QList<Money> linePrices, lineExtensions;
    QString currency; // the locale's currency (ISO code) the amounts are shown in
    int currencyDecimals = 2;
    QString options; // the options in force when it was printed, as text
    PrintSheet sheet = PrintSheet::Letter();
    QString pdfFile;             // the PDF copy, relative to the Invoices folder; empty when none
    QString copyFault;           // why the PDF copy could not be written (NoCopy)
    bool totalsOnly = false;     // moved in from the journal: known by its totals only
    bool journalPending = false; // its journal line is still to be appended
    int journalLine = 0;         // for an imported invoice: its line in journal.csv
    // The facts its e-invoice is made from at the answer Yes (EInvoice::FactsToJson); empty when
    // no e-invoice format was set.
    QByteArray einvoice;
    // For a credit note: the key of the invoice it credits; 0 for an invoice.
    qint64 creditsId = 0;
};

// A remembered customer: the customer window's boxes and the day of the last print.
struct StoredCustomer {
    CustomerFields fields;
    QDate lastUsed;
};

// A payment reminder sent for an invoice: its day and its letter, the PDF relative to the
// Invoices folder ("2026/45-1-reminder-2026-03-01.pdf").
struct StoredReminder {
    qint64 id = 0;
    qint64 invoiceId = 0;
    QDate date;
    QString pdfFile;
    friend bool operator==(const StoredReminder&, const StoredReminder&) = default;
};

// What moving in the old files did: how many invoices and customers, and each line that could
// not be taken ("journal.csv line 7: its total is no amount").
struct StoreImport {
    int invoices = 0;
    int customers = 0;
    QStringList skipped;
    bool journalFound = false, customersFound = false;
};

// The rows that moving in takes from journal.csv and customers.csv, read without the store, so
// that the reading is tested and fuzzed alone.
struct ImportPlan {
    QList<StoredInvoice> invoices;
    QList<StoredCustomer> customers; // most recent first, one per folded name
    QStringList skipped;
};
ImportPlan PlanImport(const QByteArray* journal, const QByteArray* customers);

// The day of the year and serial of a number "45-3"; nullopt for any other text.
struct DaySerial {
    int day = 0, serial = 0;
};
std::optional<DaySerial> ParseInvoiceNumber(QStringView number);

// ---- The list of printed invoices ----

// An amount as a plain decimal number whatever the locale, exact: a full stop and two places, more
// where the amount has them ("1060.00", "0.125", "-5.00").
QString ExactPlainAmount(Money amount);
// A text as the list compares it: decomposed, its accents and other combining marks dropped, case
// folded, every blank a plain space ("Zoë" and "ZOE" are both "zoe").
QString ListFolded(QStringView text);
// A reference's sort key: folded, each run of digits led by its length, so that "R2" comes before
// "R10" and "r2" beside "R2".
QString NaturalKey(QStringView text);

// Which printed invoices the list shows: a period (year 0: all; within a year a quarter or a
// month) and the searched words, each already turned into what the store holds.
struct InvoiceListQuery {
    int year = 0, quarter = 0, month = 0;
    // Per word: the folded word, looked for in the invoice's number, date (ISO and as shown),
    // customer, reference and total (as shown and plain); the amount the locale's money reader
    // reads in it, when it reads one (the total equal to it).
    struct Word {
        QString folded;
        std::optional<Money> amount;
    };
    QList<Word> words;
    // The status kept: every one, those with an amount open (Open, Partly paid and Overdue),
    // the overdue ones, the paid ones; overdue counted from `today`.
    enum class Status { All, Open, Overdue, Paid };
    Status status = Status::All;
    QDate today;
};
// Due: by due date, those without one first; Status: what is owed first (oldest due date
// first), then paid, credited, credit notes; Open: by the amount open.
enum class InvoiceListOrder { Number, Date, Customer, Reference, Total, Due, Status, Open };

// One row of the list: what the table shows and what opening or exporting it takes.
struct InvoiceListRow {
    qint64 id = 0;
    QString number, customer, reference, pdfFile;
    QDate date;
    std::array<Money, 7> amounts{}; // sub-total, tax, labor, shipping, misc, total, discount
    bool totalsOnly = false;
    // Where it stands with the customer (worked out for the query's today).
    PaymentStanding standing;
    QDate dueDate; // invalid: none
};

// The sums of the rows a query keeps: sub-total, tax, labor, shipping, misc, total, each exact,
// nullopt for a sum past the money type's range.
struct InvoiceListSums {
    qint64 count = 0;
    std::array<std::optional<Money>, 6> sums{};
    // What was paid (payments less refunds) and what is open, each exact; nullopt past the
    // money type's range.
    std::optional<Money> paid, open;
};

// The sums of a query added up a piece at a time, in the order of the invoices' keys, so that
// half a million invoices can be added up without holding up the typing in between.
struct InvoiceListSumming {
    InvoiceListQuery query;
    InvoiceListSums sums; // the sums of the query, once done
    bool done = false;
    qint64 after = 0, last = 0; // added up: the invoices of keys up to `after` of (0, last]
    qint64 piece = 4096;        // keys a piece: doubled while pieces add up quickly
    qint64 changes = 0;         // the store's changes when it began
    bool throughIndex = false;  // the next piece reads the index of pieces (few invoices found)
    // Added up so far: the count, and the sub-total, tax, labor, shipping, misc, total, paid and
    // open, each in the money type's units or past its range.
    qint64 count = 0;
    std::array<qint64, 8> added{};
    std::array<bool, 8> overflowed{};
};

class InvoiceStore {
public:
    // The store's name as the file routines take it.
    static inline const QString FileName = QStringLiteral("/Invoices/invoices.sqlite");
    // The schema this program writes; a store of a higher version is never opened.
    static constexpr int SchemaVersion = 7;

    InvoiceStore();
    ~InvoiceStore();
    InvoiceStore(const InvoiceStore&) = delete;
    InvoiceStore& operator=(const InvoiceStore&) = delete;

    // What opening found.
    struct Opening {
        bool created = false;    // there was no store: a new one was made
        bool uncleanEnd = false; // the program that had it last did not close it
        QString quickCheck;      // after an unclean end: "ok", or what quick_check found
    };
    // Opens the store at a full path, making it when there is none. Anything but an ordinary
    // file of this program's database in its place (a link, a pipe, a folder, another kind of
    // file, a store of a newer version, one that cannot be written or is locked by another
    // program) is never touched: a LorvexFailure names the file and the reason.
    Opening open(const QString& path);
    // Closes it: the mark of a clean end is written first.
    void close();
    bool isOpen() const;
    QString path() const { return path_; }

    // ---- The close-out ----
    // Records an invoice as "printed, not answered" and answers its key. Throws LorvexFailure
    // (nothing recorded) when it cannot be written, or when the year already holds the number.
    qint64 addPrinted(const StoredInvoice& invoice);
    // The answer Yes: one transaction marks it confirmed, its journal line pending, and
    // remembers its customer.
    void confirm(qint64 id);
    // The name its PDF copy is about to be written under (Confirmed or NoCopy), recorded first so
    // that a copy begun before a stop is written again in its place, never beside it.
    void planCopy(qint64 id, const QString& pdfFile);
    // Its PDF copy is kept (from Confirmed or NoCopy).
    void markKept(qint64 id, const QString& pdfFile);
    // Its PDF copy could not be written, and why (from Confirmed or NoCopy).
    void markNoCopy(qint64 id, const QString& fault);
    // Its journal line is written.
    void markJournalWritten(qint64 id);
    // The answer No, a cancelled or failed job: the invoice goes, its number stays unused. Only
    // an invoice not yet confirmed can go.
    void discard(qint64 id);

    std::optional<StoredInvoice> invoice(qint64 id) const;
    // The credit note that credits the invoice: one whose print was answered Yes (a credit note
    // printed and not answered yet does not count); nullopt when none does.
    std::optional<StoredInvoice> creditNoteOf(qint64 id) const;
    // Every invoice whose close-out is not done (printed, confirmed, no copy, or a journal line
    // pending), oldest first. Reads an index: as fast with 500,000 invoices as with none.
    QList<StoredInvoice> unfinished() const;
    // The highest serial of the day of the year among the store's invoices of the year (every
    // state, imported ones too); 0 when there is none.
    int highestSerial(int year, int day) const;
    qint64 invoiceCount() const;

    // ---- Getting paid ----
    // Records a payment or a refund of a listed invoice (not a credit note) in one transaction,
    // with the invoice's standing, and answers its key. Throws LorvexFailure (nothing recorded)
    // for an amount of zero or less, an invalid date, a note past PaymentNoteLimit, an invoice
    // that takes none, or when it cannot be written. The invoice itself never changes.
    qint64 recordPayment(qint64 invoiceId, PaymentKind kind, const QDate& date, Money amount,
                         const QString& note);
    // Takes back a payment or refund not yet withdrawn: a withdrawal of its amount is kept in
    // the history, in one transaction with the invoice's standing; answers its key.
    qint64 withdrawPayment(qint64 paymentId, const QDate& date, const QString& note);
    // An invoice's payments, refunds and withdrawals in the order recorded.
    QList<PaymentEntry> payments(qint64 invoiceId) const;
    // What an invoice's standing is worked out from; nullopt when there is no such invoice.
    std::optional<PaymentFacts> paymentFacts(qint64 invoiceId) const;
    // Its standing today; nullopt when there is no such invoice.
    std::optional<PaymentStanding> standing(qint64 invoiceId, const QDate& today) const;
    // How many listed invoices are overdue today: reads the index of those not simply paid.
    qint64 overdueCount(const QDate& today) const;

    // ---- Customers ----
    // Keeps the boxes of a customer as the most recent, replacing the one of the same folded name
    // (CustomerRecords::NameKey). A customer without a name is not kept (false).
    bool rememberCustomer(const CustomerFields& fields, const QDate& used);
    // Forgets the customer of this name; false when there is none.
    bool forgetCustomer(const QString& name);
    // The customers whose name contains the text (case and accents ignored, surrounding spaces
    // of the text ignored), most recently used first, at most `limit`; none for an empty text.
    // Reads an index of the names' three-letter pieces, or the most recent names in turn.
    QList<StoredCustomer> matchingCustomers(const QString& text, int limit = 50) const;
    std::optional<StoredCustomer> customer(const QString& name) const;
    qint64 customerCount() const;

    // ---- The list of printed invoices (every invoice but those printed, not answered) ----
    // The rows a query keeps, in this order (alike rows in the order of printing), from `offset`,
    // at most `limit`. Each order reads its own index.
    QList<InvoiceListRow> listInvoices(const InvoiceListQuery& query, InvoiceListOrder order,
                                       bool descending, qint64 offset, int limit) const;
    // The number and the sums of the rows a query keeps: one query over the index of dates that
    // holds the amounts.
    InvoiceListSums sumInvoices(const InvoiceListQuery& query) const;
    // The same sums in pieces: begun here, carried on by addUpSums for about `budgetMs`
    // milliseconds a call (at least one piece; all at once when negative), which answers
    // whether they are done. A summing over a store changed in between begins anew.
    InvoiceListSumming beginSums(const InvoiceListQuery& query) const;
    bool addUpSums(InvoiceListSumming& summing, int budgetMs) const;
    // The lines of these invoices as the paper shows them, each invoice's in their order, the
    // invoices in the order given (none for an invoice known by its totals only): the invoice's
    // key, quantity, description and the exact price and extension where they are kept (the
    // texts on paper where not).
    struct Line {
        qint64 invoiceId = 0;
        QString quantity, description, price, extension;
        std::optional<Money> exactPrice, exactExtension;
    };
    QList<Line> invoiceLines(const QList<qint64>& ids) const;
    // How many invoices the list holds, whatever it shows.
    qint64 listedCount() const;
    // The years of the store's invoices, newest first.
    QList<int> invoiceYears() const;
    // The searched texts hold the dates and totals as the locale shows them: after a change of
    // the locale (its name, currency or date format) they are made anew, once.
    void refreshListTexts();
    // The lines that moving in could not take, as the import named them.
    QStringList importSkipped() const;

    // ---- The rate chosen per catalogue item ----
    // Whether the item of this code was last posted at the reduced rate; nullopt when no choice
    // was kept for it.
    std::optional<bool> itemReducedRate(const QString& code) const;
    // Keeps the choice for the item's code (an empty code keeps nothing).
    void rememberItemRate(const QString& code, bool reduced);

    // ---- Payment reminders ----
    // Records a reminder of a confirmed invoice, in one transaction, and answers its key. A
    // credit note, an invoice not confirmed or none of the key: LorvexFailure, nothing recorded.
    qint64 addReminder(qint64 invoiceId, const QDate& date, const QString& pdfFile);
    // The invoice's last reminder (the latest day, the last recorded that day); none when it has
    // had none. Reads the index of reminders per invoice.
    std::optional<StoredReminder> lastReminder(qint64 invoiceId) const;
    // The invoice's reminders, oldest first.
    QList<StoredReminder> reminders(qint64 invoiceId) const;

    // ---- Moving in, checks and the backup ----
    // Writes an import plan in one transaction: all of it or, on a failure, nothing.
    void writeImport(const ImportPlan& plan);
    // Whether the old files were moved in (the store remembers it, so it happens once).
    bool importDone() const;
    void setImportDone();
    // PRAGMA quick_check / integrity_check: "ok" or what they found.
    QString quickCheck() const;
    QString integrityCheck() const;
    // A whole, consistent copy of the store at a full path (VACUUM INTO "<path>.partial" beside
    // it, then renamed over it), so that the copy is at every instant the old or the new one.
    void backupTo(const QString& path) const;

    // The database handle, for tests that set a limit (PRAGMA max_page_count).
    QSqlDatabase& database() const;
    // Expires when this store object is destroyed: for what asks the store later, between events.
    std::weak_ptr<const bool> lifetime() const { return alive_; }

    struct Private; // the connection and its statements (InvoiceStore.cpp)

private:
    // Adds the invoices of keys in the range (all when none) to the summing; true when that took
    // every invoice of it at once (a period's months).
    bool AddUpPiece(InvoiceListSumming& summing,
                    const std::optional<std::pair<qint64, qint64>>& range) const;
    std::unique_ptr<Private> d_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    QString path_;
};

// The day a store was last backed up is kept beside the copy: at most once a day, and at the
// clean end. Answers whether it copied; throws LorvexFailure when the copy cannot be written.
bool BackUpStore(const InvoiceStore& store, const QString& backupPath, const QDate& today,
                 bool force);
