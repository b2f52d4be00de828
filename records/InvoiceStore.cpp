#include "records/InvoiceStore.h"

#include "app/FileRoutines.h"
#include "app/TrimSpaces.h"
#include "records/CustomerRecords.h"
#include "records/InvoiceJournal.h"
#include "records/Payments.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Failures ----

const QString StoreTitle = QStringLiteral("The invoice store could not be used.");

[[noreturn]] void Fail(const QString& path, const QString& reason) {
    throw LorvexFailure(StoreTitle + QStringLiteral("\r\nFile: ") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\r\nReason: ") + reason);
}

// The SQLite result code of a failure (its primary code), 0 when there is none.
int ResultCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

// A failure of the database said plainly, with SQLite's own words after it.
QString ReasonOf(const QSqlError& error) {
    const QString words = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    switch (ResultCode(error)) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("another program has it open (it is locked: %1)").arg(words);
    case 8: // SQLITE_READONLY
        return QStringLiteral("it cannot be written (%1)").arg(words);
    case 13: // SQLITE_FULL
        return QStringLiteral("the disk or the store is full (%1); nothing of this change was "
                              "written")
            .arg(words);
    case 11: // SQLITE_CORRUPT
        return QStringLiteral("it is damaged (%1)").arg(words);
    case 26: // SQLITE_NOTADB
        return QStringLiteral("it is not a database (%1)").arg(words);
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("it cannot be opened (%1)").arg(words);
    default:
        return words;
    }
}

QString StateText(InvoiceState state) {
    switch (state) {
    case InvoiceState::Printed:
        return QStringLiteral("printed");
    case InvoiceState::Confirmed:
        return QStringLiteral("confirmed");
    case InvoiceState::Kept:
        return QStringLiteral("kept");
    case InvoiceState::NoCopy:
        return QStringLiteral("nocopy");
    }
    return {};
}

std::optional<InvoiceState> StateOfText(const QString& text) {
    for (InvoiceState s :
         {InvoiceState::Printed, InvoiceState::Confirmed, InvoiceState::Kept, InvoiceState::NoCopy})
        if (StateText(s) == text)
            return s;
    return std::nullopt;
}

// ---- The schema ----

// The customer's country, VAT identifier and buyer reference, with each customer and each
// invoice (empty for those kept before), and the VAT rate chosen for a catalogue item, by its
// code (the catalogue file belongs to other programs and is only read).
const char* const BuyerDetailsStep =
    "ALTER TABLE invoice ADD COLUMN customer_country TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE invoice ADD COLUMN customer_vat_id TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE invoice ADD COLUMN customer_buyer_reference TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE customer ADD COLUMN country TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE customer ADD COLUMN vat_id TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE customer ADD COLUMN buyer_reference TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE item_rate (code TEXT PRIMARY KEY, reduced INTEGER NOT NULL) WITHOUT ROWID;";

// The list of printed invoices: its keys (the folded customer, the reference's
// natural order, the searched text) are made by the program (FillListKeys) for every row
// that has none; one index per order of the list, and one of the dates holding the amounts
// that the sums read alone.
const char* const InvoiceListStep =
    "ALTER TABLE invoice ADD COLUMN customer_key TEXT;"
    "ALTER TABLE invoice ADD COLUMN reference_key TEXT;"
    "ALTER TABLE invoice ADD COLUMN search_text TEXT;"
    "CREATE INDEX invoice_unlisted ON invoice (id) WHERE search_text IS NULL;"
    "CREATE INDEX invoice_list_date ON invoice (date, id);"
    "CREATE INDEX invoice_list_number ON invoice (year, day, serial, number, id);"
    "CREATE INDEX invoice_list_customer ON invoice (customer_key, id);"
    "CREATE INDEX invoice_list_reference ON invoice (reference_key, id);"
    "CREATE INDEX invoice_list_total ON invoice (grand_total, id);"
    "CREATE INDEX invoice_sums ON invoice (date, state, sub_total, tax, labor, shipping, misc,"
    " grand_total);"
    // The pick list: each name folded (case and accents), and its three-letter pieces in an
    // index that finds a name holding a text without reading every name.
    "ALTER TABLE customer ADD COLUMN search_key TEXT;"
    "CREATE INDEX customer_unlisted ON customer (id) WHERE search_key IS NULL;"
    "CREATE VIRTUAL TABLE customer_search USING fts5 (folded, tokenize = 'trigram');";

// The sums of the list by month, so that the window opened on a whole year or on every invoice
// adds up a few rows instead of every invoice: the count and the six amounts of the listed
// invoices (all but those printed, not answered) of each month, kept by triggers in the
// transaction that changes an invoice, and filled once from the invoices already stored. An
// addition past the range of 64-bit integers leaves a real number in its place: the sums then
// read the invoices themselves.
const char* const MonthSumsStep =
    "CREATE TABLE invoice_month (month TEXT PRIMARY KEY, n INTEGER NOT NULL, sub_total INTEGER "
    "NOT NULL, tax INTEGER NOT NULL, labor INTEGER NOT NULL, shipping INTEGER NOT NULL, misc "
    "INTEGER NOT NULL, grand_total INTEGER NOT NULL) WITHOUT ROWID;"
    "INSERT INTO invoice_month SELECT substr(date, 1, 7), 1, sub_total, tax, labor, shipping, "
    "misc, grand_total FROM invoice WHERE state <> 'printed' ORDER BY date"
    " ON CONFLICT (month) DO UPDATE SET n = n + 1, sub_total = sub_total + excluded.sub_total,"
    " tax = tax + excluded.tax, labor = labor + excluded.labor, shipping = shipping +"
    " excluded.shipping, misc = misc + excluded.misc, grand_total = grand_total +"
    " excluded.grand_total;"
    "CREATE TRIGGER invoice_month_insert AFTER INSERT ON invoice WHEN new.state <> 'printed' "
    "BEGIN"
    " INSERT INTO invoice_month VALUES (substr(new.date, 1, 7), 1, new.sub_total, new.tax,"
    " new.labor, new.shipping, new.misc, new.grand_total)"
    " ON CONFLICT (month) DO UPDATE SET n = n + 1, sub_total = sub_total + excluded.sub_total,"
    " tax = tax + excluded.tax, labor = labor + excluded.labor, shipping = shipping +"
    " excluded.shipping, misc = misc + excluded.misc, grand_total = grand_total +"
    " excluded.grand_total;"
    " END;"
    "CREATE TRIGGER invoice_month_delete AFTER DELETE ON invoice WHEN old.state <> 'printed' "
    "BEGIN"
    " UPDATE invoice_month SET n = n - 1, sub_total = sub_total - old.sub_total, tax = tax -"
    " old.tax, labor = labor - old.labor, shipping = shipping - old.shipping, misc = misc -"
    " old.misc, grand_total = grand_total - old.grand_total WHERE month = substr(old.date, 1, 7);"
    " END;"
    "CREATE TRIGGER invoice_month_update AFTER UPDATE OF state, date, sub_total, tax, labor,"
    " shipping, misc, grand_total ON invoice BEGIN"
    " UPDATE invoice_month SET n = n - 1, sub_total = sub_total - old.sub_total, tax = tax -"
    " old.tax, labor = labor - old.labor, shipping = shipping - old.shipping, misc = misc -"
    " old.misc, grand_total = grand_total - old.grand_total WHERE month = substr(old.date, 1, 7)"
    " AND old.state <> 'printed';"
    " INSERT INTO invoice_month SELECT substr(new.date, 1, 7), 1, new.sub_total, new.tax,"
    " new.labor, new.shipping, new.misc, new.grand_total WHERE new.state <> 'printed'"
    " ON CONFLICT (month) DO UPDATE SET n = n + 1, sub_total = sub_total + excluded.sub_total,"
    " tax = tax + excluded.tax, labor = labor + excluded.labor, shipping = shipping +"
    " excluded.shipping, misc = misc + excluded.misc, grand_total = grand_total +"
    " excluded.grand_total;"
    " END;";

// Getting paid: an invoice's due date (ISO, empty: no terms were set), a credit note's link to
// the invoice it credits (null for an invoice; one credit note per invoice), the payments,
// refunds and withdrawals recorded against an invoice (never changing it; a withdrawal takes
// back one payment or refund, which stays in the history), and the reminders sent.
const char* const GettingPaidStep =
    "ALTER TABLE invoice ADD COLUMN due_date TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE invoice ADD COLUMN credits_id INTEGER;"
    "CREATE UNIQUE INDEX invoice_credit ON invoice (credits_id) WHERE credits_id IS NOT NULL;"
    "CREATE TABLE payment ("
    " id INTEGER PRIMARY KEY,"
    " invoice_id INTEGER NOT NULL REFERENCES invoice (id),"
    " kind TEXT NOT NULL CHECK (kind IN ('payment', 'refund', 'withdrawal')),"
    " date TEXT NOT NULL, amount INTEGER NOT NULL CHECK (amount > 0), note TEXT NOT NULL,"
    " withdraws_id INTEGER REFERENCES payment (id));"
    "CREATE INDEX payment_invoice ON payment (invoice_id, id);"
    "CREATE UNIQUE INDEX payment_withdrawn ON payment (withdraws_id) WHERE withdraws_id IS NOT "
    "NULL;"
    "CREATE TABLE reminder (id INTEGER PRIMARY KEY,"
    " invoice_id INTEGER NOT NULL REFERENCES invoice (id), date TEXT NOT NULL,"
    " pdf_file TEXT NOT NULL);"
    "CREATE INDEX reminder_invoice ON reminder (invoice_id, date);"
    // What each invoice stands at, kept in the transaction that records a payment or confirms a
    // credit note (PaymentStanding): the payments less the refunds not withdrawn, the credit
    // note's total negated (null: not credited) and the amount open (0 for a credit note).
    "ALTER TABLE invoice ADD COLUMN paid INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE invoice ADD COLUMN credited INTEGER;"
    "ALTER TABLE invoice ADD COLUMN open_amount INTEGER NOT NULL DEFAULT 0;"
    "UPDATE invoice SET open_amount = grand_total;"
    // The few invoices not simply paid: those with an amount open, credited ones and credit
    // notes. The status filters and the count of overdue invoices read them alone.
    "CREATE INDEX invoice_unsettled ON invoice (date, id) WHERE open_amount <> 0 OR credits_id "
    "IS NOT NULL OR credited IS NOT NULL;"
    // The list sorted by due date, by standing and by the amount open, each through its index:
    // the standing's order puts what is owed first (the oldest due date first), then what is
    // paid, credited, and the credit notes.
    "CREATE INDEX invoice_list_due ON invoice (due_date, id);"
    "CREATE INDEX invoice_list_status ON invoice ((CASE WHEN credits_id IS NOT NULL THEN 3 WHEN "
    "credited IS NOT NULL THEN 2 WHEN open_amount <= 0 THEN 1 ELSE 0 END), due_date, id);"
    "CREATE INDEX invoice_list_open ON invoice (open_amount, id);"
    // The sums by month gain what was paid and what is open.
    "ALTER TABLE invoice_month ADD COLUMN paid INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE invoice_month ADD COLUMN open_amount INTEGER NOT NULL DEFAULT 0;"
    "UPDATE invoice_month SET open_amount = grand_total;"
    "DROP TRIGGER invoice_month_insert;"
    "DROP TRIGGER invoice_month_delete;"
    "DROP TRIGGER invoice_month_update;"
    "CREATE TRIGGER invoice_month_insert AFTER INSERT ON invoice WHEN new.state <> 'printed' "
    "BEGIN"
    " INSERT INTO invoice_month VALUES (substr(new.date, 1, 7), 1, new.sub_total, new.tax,"
    " new.labor, new.shipping, new.misc, new.grand_total, new.paid, new.open_amount)"
    " ON CONFLICT (month) DO UPDATE SET n = n + 1, sub_total = sub_total + excluded.sub_total,"
    " tax = tax + excluded.tax, labor = labor + excluded.labor, shipping = shipping +"
    " excluded.shipping, misc = misc + excluded.misc, grand_total = grand_total +"
    " excluded.grand_total, paid = paid + excluded.paid, open_amount = open_amount +"
    " excluded.open_amount;"
    " END;"
    "CREATE TRIGGER invoice_month_delete AFTER DELETE ON invoice WHEN old.state <> 'printed' "
    "BEGIN"
    " UPDATE invoice_month SET n = n - 1, sub_total = sub_total - old.sub_total, tax = tax -"
    " old.tax, labor = labor - old.labor, shipping = shipping - old.shipping, misc = misc -"
    " old.misc, grand_total = grand_total - old.grand_total, paid = paid - old.paid,"
    " open_amount = open_amount - old.open_amount WHERE month = substr(old.date, 1, 7);"
    " END;"
    "CREATE TRIGGER invoice_month_update AFTER UPDATE OF state, date, sub_total, tax, labor,"
    " shipping, misc, grand_total, paid, open_amount ON invoice BEGIN"
    " UPDATE invoice_month SET n = n - 1, sub_total = sub_total - old.sub_total, tax = tax -"
    " old.tax, labor = labor - old.labor, shipping = shipping - old.shipping, misc = misc -"
    " old.misc, grand_total = grand_total - old.grand_total, paid = paid - old.paid,"
    " open_amount = open_amount - old.open_amount WHERE month = substr(old.date, 1, 7)"
    " AND old.state <> 'printed';"
    " INSERT INTO invoice_month SELECT substr(new.date, 1, 7), 1, new.sub_total, new.tax,"
    " new.labor, new.shipping, new.misc, new.grand_total, new.paid, new.open_amount"
    " WHERE new.state <> 'printed'"
    " ON CONFLICT (month) DO UPDATE SET n = n + 1, sub_total = sub_total + excluded.sub_total,"
    " tax = tax + excluded.tax, labor = labor + excluded.labor, shipping = shipping +"
    " excluded.shipping, misc = misc + excluded.misc, grand_total = grand_total +"
    " excluded.grand_total, paid = paid + excluded.paid, open_amount = open_amount +"
    " excluded.open_amount;"
    " END;";

// A changed text leaves its old pieces and brings its new ones.
#define LORVEX_PIECES_UPDATE_TRIGGER                                                               \
    "CREATE TRIGGER invoice_pieces_update AFTER UPDATE OF id, search_text ON invoice BEGIN"        \
    " INSERT INTO invoice_pieces (invoice_pieces, rowid, search_text) SELECT 'delete', old.id,"    \
    " old.search_text WHERE old.search_text IS NOT NULL;"                                          \
    " INSERT INTO invoice_pieces (rowid, search_text) SELECT new.id, new.search_text"              \
    " WHERE new.search_text IS NOT NULL;"                                                          \
    " END;"

// The searched texts' three-letter pieces, so that a word held by few invoices is found without
// reading every invoice: an index over invoice.search_text (its content stays in the invoice),
// pieces without their positions (a text found through it is checked against the text itself),
// kept by triggers in the transaction that changes the text, and filled once from the invoices
// already stored.
const char* const SearchPiecesStep =
    "CREATE VIRTUAL TABLE invoice_pieces USING fts5 (search_text, tokenize = 'trigram',"
    " content = 'invoice', content_rowid = 'id', detail = none);"
    "INSERT INTO invoice_pieces (rowid, search_text) SELECT id, search_text FROM invoice"
    " WHERE search_text IS NOT NULL;"
    "CREATE TRIGGER invoice_pieces_insert AFTER INSERT ON invoice"
    " WHEN new.search_text IS NOT NULL BEGIN"
    " INSERT INTO invoice_pieces (rowid, search_text) VALUES (new.id, new.search_text);"
    " END;"
    "CREATE TRIGGER invoice_pieces_delete AFTER DELETE ON invoice"
    " WHEN old.search_text IS NOT NULL BEGIN"
    " INSERT INTO invoice_pieces (invoice_pieces, rowid, search_text) VALUES ('delete', old.id,"
    " old.search_text);"
    " END;" LORVEX_PIECES_UPDATE_TRIGGER;

// Every searched text made anew (another locale): the index is made once after them, from the
// texts, instead of being changed text by text (3.2 s instead of 7.5 s at 500,000 invoices).
const char* const PiecesUpdateTriggerOff = "DROP TRIGGER invoice_pieces_update;";
const char* const PiecesRebuilt =
    "INSERT INTO invoice_pieces (invoice_pieces) VALUES ('rebuild');" LORVEX_PIECES_UPDATE_TRIGGER;

// Each step brings the schema from its position's version to the next; a store is brought up
// step by step, each in the transaction that opens it.
const std::array<const char*, 7> Migrations{
    // 0 -> 1
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE invoice ("
    " id INTEGER PRIMARY KEY,"
    " year INTEGER NOT NULL, number TEXT NOT NULL, day INTEGER NOT NULL, serial INTEGER NOT NULL,"
    " number_printed TEXT NOT NULL,"
    " date TEXT NOT NULL,"
    " state TEXT NOT NULL CHECK (state IN ('printed', 'confirmed', 'kept', 'nocopy')),"
    " totals_only INTEGER NOT NULL DEFAULT 0, journal_pending INTEGER NOT NULL DEFAULT 0,"
    " journal_line INTEGER NOT NULL DEFAULT 0,"
    " business_name TEXT NOT NULL, business_address TEXT NOT NULL, business_pobox TEXT NOT NULL,"
    " business_city TEXT NOT NULL, business_st TEXT NOT NULL, business_zip TEXT NOT NULL,"
    " business_tel TEXT NOT NULL, business_fax TEXT NOT NULL, business_fein TEXT NOT NULL,"
    " customer_name TEXT NOT NULL, customer_street TEXT NOT NULL,"
    " customer_second_line TEXT NOT NULL, customer_city TEXT NOT NULL,"
    " customer_state TEXT NOT NULL, customer_zip TEXT NOT NULL, customer_account TEXT NOT NULL,"
    " reference TEXT NOT NULL,"
    " remittance INTEGER NOT NULL, colour INTEGER NOT NULL, discount_days TEXT NOT NULL,"
    " sub_total_text TEXT NOT NULL, labor_text TEXT NOT NULL, shipping_text TEXT NOT NULL,"
    " misc_text TEXT NOT NULL, tax_text TEXT NOT NULL, grand_total_text TEXT NOT NULL,"
    " discount_text TEXT NOT NULL,"
    " sub_total INTEGER NOT NULL, labor INTEGER NOT NULL, shipping INTEGER NOT NULL,"
    " misc INTEGER NOT NULL, tax INTEGER NOT NULL, grand_total INTEGER NOT NULL,"
    " discount INTEGER NOT NULL,"
    " currency TEXT NOT NULL, currency_decimals INTEGER NOT NULL, options TEXT NOT NULL,"
    " sheet_width REAL NOT NULL, sheet_height REAL NOT NULL, printable_left REAL NOT NULL,"
    " printable_top REAL NOT NULL, printable_width REAL NOT NULL,"
    " printable_height REAL NOT NULL,"
    " pdf_file TEXT NOT NULL, copy_fault TEXT NOT NULL);"
    // A number is given once a year; lines moved in from the journal may repeat one (both
    // were printed), so they stay out of the rule.
    "CREATE UNIQUE INDEX invoice_number ON invoice (year, number) WHERE totals_only = 0;"
    "CREATE INDEX invoice_day ON invoice (year, day, serial);"
    "CREATE INDEX invoice_open ON invoice (id) WHERE state <> 'kept' OR journal_pending <> 0;"
    "CREATE TABLE invoice_line ("
    " invoice_id INTEGER NOT NULL REFERENCES invoice (id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL, quantity TEXT NOT NULL, description TEXT NOT NULL,"
    " price_text TEXT NOT NULL, total_text TEXT NOT NULL, price INTEGER, extension INTEGER,"
    " PRIMARY KEY (invoice_id, position)) WITHOUT ROWID;"
    "CREATE TABLE customer ("
    " id INTEGER PRIMARY KEY, name_key TEXT NOT NULL, name TEXT NOT NULL, street TEXT NOT NULL,"
    " po TEXT NOT NULL, city TEXT NOT NULL, st TEXT NOT NULL, zip TEXT NOT NULL,"
    " tel TEXT NOT NULL, last_used TEXT NOT NULL, used INTEGER NOT NULL);"
    "CREATE UNIQUE INDEX customer_name ON customer (name_key);"
    "CREATE INDEX customer_used ON customer (used);",
    // 1 -> 2
    BuyerDetailsStep,
    // 2 -> 3
    InvoiceListStep,
    // 3 -> 4: the facts of the invoice's e-invoice, kept with it (empty: none was asked for),
    // and what the paper shows of the business's European details: the rows' rates, the
    // seller's identifiers, the tax per rate and the account of the payment code
    "ALTER TABLE invoice ADD COLUMN einvoice TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE invoice ADD COLUMN european TEXT NOT NULL DEFAULT '';",
    // 4 -> 5
    MonthSumsStep,
    // 5 -> 6
    GettingPaidStep,
    // 6 -> 7
    SearchPiecesStep};

const char* const InvoiceColumns =
    "id, year, number, day, serial, number_printed, date, state, totals_only, journal_pending, "
    "journal_line,"
    " business_name, business_address, business_pobox, business_city, business_st, business_zip,"
    " business_tel, business_fax, business_fein,"
    " customer_name, customer_street, customer_second_line, customer_city, customer_state,"
    " customer_zip, customer_account, reference, remittance, colour, discount_days,"
    " sub_total_text, labor_text, shipping_text, misc_text, tax_text, grand_total_text,"
    " discount_text, sub_total, labor, shipping, misc, tax, grand_total, discount,"
    " currency, currency_decimals, options, sheet_width, sheet_height, printable_left,"
    " printable_top, printable_width, printable_height, pdf_file, copy_fault,"
    " customer_country, customer_vat_id, customer_buyer_reference, einvoice, european,"
    " due_date, credits_id, open_amount";

QAtomicInt ConnectionCounter;

// What is in the store's place, when it is not an ordinary file: the reason it is refused.
QString OddFileReason(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? QString() : qt_error_string(errno);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link (to %1), not the store itself; the store must be an "
                              "ordinary file in the Invoices folder")
            .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()));
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder is in its place");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a pipe is in its place");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("a device or another special file is in its place");
    return {};
}

// An ordinary file that is not empty must begin as every SQLite database does.
bool LooksLikeDatabase(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the database's own open names the reason
    if (file.size() == 0)
        return true;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

void SyncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString StateName(InvoiceState state) {
    switch (state) {
    case InvoiceState::Printed:
        return QStringLiteral("printed, not answered");
    case InvoiceState::Confirmed:
        return QStringLiteral("confirmed");
    case InvoiceState::Kept:
        return QStringLiteral("kept");
    case InvoiceState::NoCopy:
        return QStringLiteral("no copy");
    }
    return {};
}

std::optional<DaySerial> ParseInvoiceNumber(QStringView number) {
    const qsizetype dash = number.indexOf(u'-');
    if (dash <= 0 || dash > 3 || number.size() - dash - 1 < 1 || number.size() - dash - 1 > 5)
        return std::nullopt;
    const auto digits = [](QStringView text) {
        for (const QChar c : text)
            if (c < u'0' || c > u'9')
                return false;
        return !text.startsWith(u'0');
    };
    const QStringView day = number.left(dash), serial = number.mid(dash + 1);
    if (!digits(day) || !digits(serial))
        return std::nullopt;
    const int d = day.toInt(), s = serial.toInt();
    if (d < 1 || d > 366 || s < 1 || s > 32767)
        return std::nullopt;
    return DaySerial{d, s};
}

// ---- The store ----

struct InvoiceStore::Private {
    QString connection;
    QSqlDatabase db;
    QString path;

    // A statement run once, its failure thrown with the store's name.
    QSqlQuery run(const QString& sql, const QVariantList& values = {}) const {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            Fail(path, ReasonOf(query.lastError()));
        for (const QVariant& v : values)
            query.addBindValue(v);
        if (!query.exec())
            Fail(path, ReasonOf(query.lastError()));
        return query;
    }
    // Statements without values, several in one text.
    void script(const char* sql) const {
        // A trigger's body holds statements of its own: its pieces are joined up to its END.
        QString statement;
        for (const QString& piece : QString::fromUtf8(sql).split(u';', Qt::SkipEmptyParts)) {
            statement += statement.isEmpty() ? piece : u';' + piece;
            const QString trimmed = statement.trimmed();
            if (trimmed.isEmpty()) {
                statement.clear();
                continue;
            }
            if (trimmed.startsWith(QLatin1String("CREATE TRIGGER")) &&
                !trimmed.endsWith(QLatin1String("END")))
                continue;
            QSqlQuery query(db);
            if (!query.exec(statement))
                Fail(path, ReasonOf(query.lastError()));
            statement.clear();
        }
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) const {
        QSqlQuery query = run(sql, values);
        return query.next() ? query.value(0) : QVariant();
    }
    QString meta(const QString& key) const {
        return value(QStringLiteral("SELECT value FROM meta WHERE key = ?"), {key}).toString();
    }
    void setMeta(const QString& key, const QString& v) const {
        run(QStringLiteral("INSERT INTO meta (key, value) VALUES (?, ?) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
            {key, v});
    }
    QString check(const char* pragma) const {
        QSqlQuery query = run(QString::fromLatin1(pragma));
        QStringList found;
        while (query.next())
            found << query.value(0).toString();
        return found.join(QStringLiteral("; "));
    }
};

namespace {

// One transaction: begun at once with the write lock, committed by commit(), rolled back when
// left any other way, so that a failure part-way leaves nothing of it.
class Transaction {
public:
    explicit Transaction(const InvoiceStore::Private& d) : d_(d) {
        d_.run(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~Transaction() {
        if (!done_) {
            QSqlQuery query(d_.db);
            query.exec(QStringLiteral("ROLLBACK"));
        }
    }
    void commit() {
        d_.run(QStringLiteral("COMMIT"));
        done_ = true;
    }

private:
    const InvoiceStore::Private& d_;
    bool done_ = false;
};

// Works out an invoice's standing anew and keeps it with the invoice (below).
void KeepStanding(const InvoiceStore::Private& d, qint64 invoiceId);

// The print data's European details as one JSON text; empty when there are none.
QString EuropeanText(const InvoicePrintData& p) {
    if (p.rowRates.isEmpty() && p.sellerLines.isEmpty() && p.taxLines.isEmpty() &&
        p.iban.isEmpty() && p.bic.isEmpty())
        return QString();
    QJsonArray taxLines;
    for (const InvoicePrintTaxLine& line : p.taxLines)
        taxLines.append(QJsonArray{line.label, line.amount, line.note});
    const QJsonObject o{{"rowRates", QJsonArray::fromStringList(p.rowRates)},
                        {"sellerLines", QJsonArray::fromStringList(p.sellerLines)},
                        {"taxLines", taxLines},
                        {"iban", p.iban},
                        {"bic", p.bic}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void ReadEuropean(const QString& text, InvoicePrintData& p) {
    if (text.isEmpty())
        return;
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    const auto strings = [&](const char* key) {
        QStringList list;
        for (const QJsonValue& v : o.value(QLatin1String(key)).toArray())
            list << v.toString();
        return list;
    };
    p.rowRates = strings("rowRates");
    p.sellerLines = strings("sellerLines");
    for (const QJsonValue& v : o.value(QLatin1String("taxLines")).toArray()) {
        const QJsonArray line = v.toArray();
        p.taxLines.append({line.at(0).toString(), line.at(1).toString(), line.at(2).toString()});
    }
    p.iban = o.value(QLatin1String("iban")).toString();
    p.bic = o.value(QLatin1String("bic")).toString();
}

QVariantList InvoiceValues(const StoredInvoice& in) {
    const InvoicePrintData& p = in.data;
    const BusinessIdentityRecord& b = p.business;
    return {in.year, in.key(), in.day, in.serial, p.invoiceNumber, p.date.toString(Qt::ISODate),
            StateText(in.state), in.totalsOnly ? 1 : 0, in.journalPending ? 1 : 0, in.journalLine,
            b.Name, b.Address, b.POBox, b.City, b.St, b.Zip, b.Tel, b.Fax, b.FEIN, p.customerName,
            p.customerStreet, p.customerSecondLine, p.customerCity, p.customerState, p.customerZip,
            p.customerAccount, p.reference, p.remittance ? 1 : 0, p.colour ? 1 : 0, p.discountDays,
            p.subTotal, p.labor, p.shipping, p.misc, p.tax, p.grandTotal, p.discount,
            qint64(p.exact.subTotal.units()), qint64(p.exact.labor.units()),
            qint64(p.exact.shipping.units()), qint64(p.exact.misc.units()),
            qint64(p.exact.tax.units()), qint64(p.exact.grandTotal.units()),
            qint64(p.exact.discount.units()), in.currency, in.currencyDecimals, in.options,
            in.sheet.paper.width(), in.sheet.paper.height(), in.sheet.printable.left(),
            in.sheet.printable.top(), in.sheet.printable.width(), in.sheet.printable.height(),
            in.pdfFile, in.copyFault, p.customerCountry, p.customerVatId, p.customerBuyerReference,
            QString::fromUtf8(in.einvoice), EuropeanText(p),
            p.dueDate.isValid() ? p.dueDate.toString(Qt::ISODate) : QString(),
            in.creditsId != 0 ? QVariant(in.creditsId) : QVariant(QMetaType(QMetaType::LongLong)),
            // Nothing is paid yet: the whole total is open (nothing for a credit note).
            qint64(StandingOf(PaymentFacts{p.exact.grandTotal, p.dueDate, Money(), std::nullopt,
                                           in.creditsId != 0},
                              QDate())
                       .open.units())};
}

// A QVariant's text that is never null (the columns are NOT NULL).
QVariantList NotNull(QVariantList values) {
    for (QVariant& v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return values;
}

StoredInvoice InvoiceOfRow(const QSqlQuery& q) {
    StoredInvoice in;
    int c = 0;
    const auto next = [&] { return q.value(c++); };
    const auto text = [&] { return next().toString(); };
    const auto money = [&] { return Money::fromUnits(next().toLongLong()); };
    in.id = next().toLongLong();
    in.year = next().toInt();
    InvoicePrintData& p = in.data;
    in.number = text();
    in.day = next().toInt();
    in.serial = next().toInt();
    p.invoiceNumber = text();
    p.date = QDate::fromString(text(), Qt::ISODate);
    in.state = StateOfText(text()).value_or(InvoiceState::Printed);
    in.totalsOnly = next().toInt() != 0;
    in.journalPending = next().toInt() != 0;
    in.journalLine = next().toInt();
    BusinessIdentityRecord& b = p.business;
    for (QString* field :
         {&b.Name, &b.Address, &b.POBox, &b.City, &b.St, &b.Zip, &b.Tel, &b.Fax, &b.FEIN})
        *field = text();
    for (QString* field :
         {&p.customerName, &p.customerStreet, &p.customerSecondLine, &p.customerCity,
          &p.customerState, &p.customerZip, &p.customerAccount, &p.reference})
        *field = text();
    p.remittance = next().toInt() != 0;
    p.colour = next().toInt() != 0;
    p.discountDays = text();
    for (QString* field :
         {&p.subTotal, &p.labor, &p.shipping, &p.misc, &p.tax, &p.grandTotal, &p.discount})
        *field = text();
    for (Money* field : {&p.exact.subTotal, &p.exact.labor, &p.exact.shipping, &p.exact.misc,
                         &p.exact.tax, &p.exact.grandTotal, &p.exact.discount})
        *field = money();
    in.currency = text();
    in.currencyDecimals = next().toInt();
    in.options = text();
    const double w = next().toDouble(), h = next().toDouble();
    in.sheet.paper = QSizeF(w, h);
    const double l = next().toDouble(), t = next().toDouble(), pw = next().toDouble(),
                 ph = next().toDouble();
    in.sheet.printable = QRectF(l, t, pw, ph);
    in.pdfFile = text();
    in.copyFault = text();
    p.customerCountry = text();
    p.customerVatId = text();
    p.customerBuyerReference = text();
    in.einvoice = text().toUtf8();
    ReadEuropean(text(), p);
    p.dueDate = QDate::fromString(text(), Qt::ISODate);
    in.creditsId = next().toLongLong();
    return in;
}

QString CustomerColumns() {
    return QStringLiteral(
        "name, street, po, city, st, zip, tel, country, vat_id, buyer_reference, last_used");
}

StoredCustomer CustomerOfRow(const QSqlQuery& q) {
    StoredCustomer c;
    CustomerFields& f = c.fields;
    int i = 0;
    for (QString* field : {&f.name, &f.street, &f.po, &f.city, &f.st, &f.zip, &f.tel, &f.country,
                           &f.vatId, &f.buyerReference})
        *field = q.value(i++).toString();
    c.lastUsed = QDate::fromString(q.value(i).toString(), Qt::ISODate);
    return c;
}

// A name as the pick list compares it: surrounding spaces, case and accents ignored.
QString CustomerSearchKey(const QString& name) {
    return ListFolded(CustomerRecords::NameKey(name));
}

// Makes the pick list's key and pieces of every customer that has none (after the schema's step,
// each new customer).
void FillCustomerKeys(const InvoiceStore::Private& d) {
    QSqlQuery q = d.run(QStringLiteral("SELECT id, name FROM customer WHERE search_key IS NULL"));
    QList<std::pair<qint64, QString>> keys;
    while (q.next())
        keys.emplaceBack(q.value(0).toLongLong(), CustomerSearchKey(q.value(1).toString()));
    q.finish();
    for (const auto& [id, key] : keys) {
        d.run(QStringLiteral("UPDATE customer SET search_key = ? WHERE id = ?"), {key, id});
        d.run(QStringLiteral("DELETE FROM customer_search WHERE rowid = ?"), {id});
        d.run(QStringLiteral("INSERT INTO customer_search (rowid, folded) VALUES (?, ?)"),
              {id, key});
    }
}

void UpsertCustomer(const InvoiceStore::Private& d, const CustomerFields& f, const QDate& used) {
    d.run(QStringLiteral(
              "INSERT INTO customer (name_key, name, street, po, city, st, zip, tel, country, "
              "vat_id, buyer_reference, last_used, used) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, COALESCE((SELECT MAX(used) FROM customer), 0) + 1) "
              "ON CONFLICT (name_key) DO UPDATE SET name = excluded.name, street = "
              "excluded.street, po = excluded.po, city = excluded.city, st = excluded.st, zip = "
              "excluded.zip, tel = excluded.tel, country = excluded.country, vat_id = "
              "excluded.vat_id, buyer_reference = excluded.buyer_reference, last_used = "
              "excluded.last_used, used = excluded.used"),
          NotNull({CustomerRecords::NameKey(f.name), f.name, f.street, f.po, f.city, f.st, f.zip,
                   f.tel, f.country, f.vatId, f.buyerReference, used.toString(Qt::ISODate)}));
    FillCustomerKeys(d);
}

// What the searched texts depend on: the locale's name, currency and date format.
QString ListLocale() {
    const QLocale locale;
    return locale.name() + u'|' + locale.currencySymbol() + u'|' +
           locale.dateFormat(QLocale::ShortFormat);
}

// Makes the list's keys of every invoice that has none (after the schema's step, each insert),
// or of all of them. The searched text holds the number, the date (ISO and as the locale shows
// it), customer, reference and the total (as shown and plain), folded.
void FillListKeys(const InvoiceStore::Private& d, bool all = false) {
    QSqlQuery q = d.run(QStringLiteral("SELECT id, number, date, customer_name, reference, "
                                       "grand_total FROM invoice%1")
                            .arg(all ? QString() : QStringLiteral(" WHERE search_text IS NULL")));
    struct Keys {
        qint64 id;
        QString customer, reference, search;
    };
    const QLocale locale;
    QList<Keys> keys;
    QHash<QString, QString> shownDates; // a store holds a few thousand days, not one an invoice
    while (q.next()) {
        const QString customer = q.value(3).toString(), reference = q.value(4).toString();
        const QString iso = q.value(2).toString();
        QString& shown = shownDates[iso];
        if (shown.isEmpty())
            shown = locale.toString(QDate::fromString(iso, Qt::ISODate), QLocale::ShortFormat);
        const Money total = Money::fromUnits(q.value(5).toLongLong());
        const QStringList searched{
            q.value(1).toString(),  iso, shown, customer, reference, FormatCurrency(total),
            ExactPlainAmount(total)};
        keys << Keys{q.value(0).toLongLong(), ListFolded(customer), NaturalKey(reference),
                     ListFolded(searched.join(u' '))};
    }
    q.finish();
    QSqlQuery update(d.db);
    if (!update.prepare(QStringLiteral("UPDATE invoice SET customer_key = ?, reference_key = ?, "
                                       "search_text = ? WHERE id = ?")))
        Fail(d.path, ReasonOf(update.lastError()));
    for (const Keys& k : keys) {
        update.addBindValue(k.customer);
        update.addBindValue(k.reference);
        update.addBindValue(k.search);
        update.addBindValue(k.id);
        if (!update.exec())
            Fail(d.path, ReasonOf(update.lastError()));
    }
    if (all)
        d.setMeta(QStringLiteral("list_locale"), ListLocale());
}

// The first day of a query's period and the first day after it; nullopt for every invoice.
std::optional<std::pair<QDate, QDate>> ListPeriod(const InvoiceListQuery& query) {
    if (query.year == 0)
        return std::nullopt;
    QDate first(query.year, 1, 1), last(query.year + 1, 1, 1);
    if (query.quarter >= 1 && query.quarter <= 4) {
        first = QDate(query.year, 3 * query.quarter - 2, 1);
        last = first.addMonths(3);
    } else if (query.month >= 1 && query.month <= 12) {
        first = QDate(query.year, query.month, 1);
        last = first.addMonths(1);
    }
    return std::pair{first, last};
}

// The invoices not simply paid, as the partial index invoice_unsettled holds them: a query
// that names this condition whole reads that index alone.
const QLatin1String
    Unsettled("(open_amount <> 0 OR credits_id IS NOT NULL OR credited IS NOT NULL)");
// Among those, every one whose status is not Paid (an overpaid invoice is Paid).
const QLatin1String NotPaid("(open_amount > 0 OR credits_id IS NOT NULL OR credited IS NOT NULL)");

// The condition of a status filter (empty: all of them).
QString StatusCondition(const InvoiceListQuery& query, QVariantList& values) {
    switch (query.status) {
    case InvoiceListQuery::Status::All:
        return {};
    case InvoiceListQuery::Status::Open:
        return QStringLiteral(" AND %1 AND open_amount > 0 AND credits_id IS NULL AND credited IS "
                              "NULL")
            .arg(Unsettled);
    case InvoiceListQuery::Status::Overdue:
        values << query.today.toString(Qt::ISODate);
        return QStringLiteral(" AND %1 AND open_amount > 0 AND credits_id IS NULL AND credited IS "
                              "NULL AND due_date <> '' AND due_date < ?")
            .arg(Unsettled);
    case InvoiceListQuery::Status::Paid:
        return QStringLiteral(" AND open_amount <= 0 AND credits_id IS NULL AND credited IS NULL");
    }
    return {};
}

// The WHERE clause of a list query and its values.
QString ListCondition(const InvoiceListQuery& query, QVariantList& values) {
    QString where = QStringLiteral("state <> 'printed'");
    if (const auto period = ListPeriod(query)) {
        where += QStringLiteral(" AND date >= ? AND date < ?");
        values << period->first.toString(Qt::ISODate) << period->second.toString(Qt::ISODate);
    }
    where += StatusCondition(query, values);
    for (const InvoiceListQuery::Word& word : query.words) {
        QStringList either{QStringLiteral("instr(search_text, ?) > 0")};
        values << word.folded;
        if (word.amount) {
            either << QStringLiteral("grand_total = ?");
            values << qint64(word.amount->units());
        }
        where += QStringLiteral(" AND (") + either.join(QStringLiteral(" OR ")) + u')';
    }
    return where;
}

// The invoices of the order read for a search before the index of pieces is asked: enough for a
// page of a word that one invoice in sixteen holds, few enough to be read within a keystroke.
// Fewer than one in sixteen, the index finds them quicker than a reading in the order would.
constexpr qint64 ScanBound = 4096;
constexpr qint64 CommonShare = 16;

// The three-letter pieces of a folded word as a query of the index of pieces (each piece quoted,
// all of them required); empty for a word of fewer than three letters, which the index cannot
// find. A few pieces find what all of them would, give or take a few more invoices, which the
// word's own condition then leaves out.
QString PiecesQuery(const QString& folded) {
    const QList<uint> letters = folded.toUcs4();
    QStringList pieces;
    for (qsizetype i = 0; i + 3 <= letters.size() && pieces.size() < 12; ++i) {
        QString piece = QString::fromUcs4(reinterpret_cast<const char32_t*>(letters.data() + i), 3);
        piece = u'"' + piece.replace(u'"', QStringLiteral("\"\"")) + u'"';
        if (!pieces.contains(piece))
            pieces << piece;
    }
    return pieces.join(u' ');
}

// The invoices that may hold the words, through the index of pieces (and the index of totals for
// a word read as an amount), keys in (after, last] when `range` is given: a condition of the
// list's queries beside ListCondition, which it narrows and never widens. Empty when no word has
// three letters.
QString CandidateCondition(const InvoiceListQuery& query, QVariantList& values,
                           const std::optional<std::pair<qint64, qint64>>& range = {}) {
    QStringList parts;
    const auto inRange = [&](const char* key) {
        if (!range)
            return QString();
        values << range->first << range->second;
        return QStringLiteral(" AND %1 > ? AND %1 <= ?").arg(QLatin1String(key));
    };
    for (const InvoiceListQuery::Word& word : query.words) {
        const QString pieces = PiecesQuery(word.folded);
        if (pieces.isEmpty())
            continue;
        values << pieces;
        QString part =
            QStringLiteral("id IN (SELECT rowid FROM invoice_pieces WHERE invoice_pieces MATCH ?") +
            inRange("rowid");
        if (word.amount) {
            values << qint64(word.amount->units());
            part += QStringLiteral(" UNION SELECT id FROM invoice WHERE grand_total = ?") +
                    inRange("id");
        }
        parts << part + u')';
    }
    return parts.join(QStringLiteral(" AND "));
}

// Whether the index of pieces finds fewer than `bound` invoices for some word of the query (its
// pieces, and its total for an amount), counted no further than the bound: then the invoices it
// finds are few enough to be read and ordered at once.
bool FewCandidates(const InvoiceStore::Private& d, const InvoiceListQuery& query, qint64 bound) {
    for (const InvoiceListQuery::Word& word : query.words) {
        const QString pieces = PiecesQuery(word.folded);
        if (pieces.isEmpty())
            continue;
        qint64 found = d.value(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM invoice_pieces "
                                              "WHERE invoice_pieces MATCH ? LIMIT ?)"),
                               {pieces, bound})
                           .toLongLong();
        if (word.amount)
            found += d.value(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM invoice WHERE "
                                            "grand_total = ? LIMIT ?)"),
                             {qint64(word.amount->units()), bound})
                         .toLongLong();
        if (found < bound)
            return true;
    }
    return false;
}

} // namespace

QString ExactPlainAmount(Money amount) {
    const std::int64_t units = amount.units();
    const bool negative = units < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    QString fraction = QStringLiteral("%1").arg(magnitude % Money::Scale, 4, 10, QChar(u'0'));
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    return (negative ? QStringLiteral("-") : QString()) +
           QString::number(magnitude / Money::Scale) + u'.' + fraction;
}

QString ListFolded(QStringView text) {
    QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Mark_SpacingCombining)
            continue;
        folded += c.isSpace() ? QChar(u' ') : c;
    }
    return folded.toCaseFolded();
}

QString NaturalKey(QStringView text) {
    const QString folded = ListFolded(text);
    QString key;
    key.reserve(folded.size() + 8);
    for (qsizetype i = 0; i < folded.size();) {
        if (!folded[i].isDigit()) {
            key += folded[i++];
            continue;
        }
        qsizetype end = i;
        QString digits;
        while (end < folded.size() && folded[end].isDigit())
            digits += QChar(u'0' + folded[end++].digitValue());
        // Leading zeros count for nothing in the order; two places of length carry runs of up to
        // 99 digits.
        qsizetype zeros = 0;
        while (zeros + 1 < digits.size() && digits[zeros] == u'0')
            ++zeros;
        digits = digits.mid(zeros);
        key +=
            QStringLiteral("%1").arg(std::min<qsizetype>(digits.size(), 99), 2, 10, QChar(u'0')) +
            digits;
        i = end;
    }
    return key;
}

QList<InvoiceListRow> InvoiceStore::listInvoices(const InvoiceListQuery& query,
                                                 InvoiceListOrder order, bool descending,
                                                 qint64 offset, int limit) const {
    QVariantList values;
    const QString where = ListCondition(query, values);
    QStringList keys;
    switch (order) {
    case InvoiceListOrder::Number:
        keys = {QStringLiteral("year"), QStringLiteral("day"), QStringLiteral("serial"),
                QStringLiteral("number")};
        break;
    case InvoiceListOrder::Date:
        keys = {QStringLiteral("date")};
        break;
    case InvoiceListOrder::Customer:
        keys = {QStringLiteral("customer_key")};
        break;
    case InvoiceListOrder::Reference:
        keys = {QStringLiteral("reference_key")};
        break;
    case InvoiceListOrder::Total:
        keys = {QStringLiteral("grand_total")};
        break;
    case InvoiceListOrder::Due:
        keys = {QStringLiteral("due_date")};
        break;
    case InvoiceListOrder::Status:
        // The expression of the index invoice_list_status, word for word.
        keys = {QStringLiteral("(CASE WHEN credits_id IS NOT NULL THEN 3 WHEN credited IS NOT NULL "
                               "THEN 2 WHEN open_amount <= 0 THEN 1 ELSE 0 END)"),
                QStringLiteral("due_date")};
        break;
    case InvoiceListOrder::Open:
        keys = {QStringLiteral("open_amount")};
        break;
    }
    keys << QStringLiteral("id");
    const QString direction = descending ? QStringLiteral(" DESC") : QString();
    QString orderBy;
    for (const QString& key : keys)
        orderBy += (orderBy.isEmpty() ? QString() : QStringLiteral(", ")) + key + direction;
    static const QString shown =
        QStringLiteral("id, number, date, customer_name, reference, pdf_file, totals_only, "
                       "sub_total, tax, labor, shipping, misc, grand_total, discount, due_date, "
                       "paid, credited, credits_id");
    const auto read = [&](const QString& sql, const QVariantList& with) {
        QSqlQuery q = d_->run(sql, with);
        QList<InvoiceListRow> rows;
        while (q.next()) {
            InvoiceListRow row;
            row.id = q.value(0).toLongLong();
            row.number = q.value(1).toString();
            row.date = QDate::fromString(q.value(2).toString(), Qt::ISODate);
            row.customer = q.value(3).toString();
            row.reference = q.value(4).toString();
            row.pdfFile = q.value(5).toString();
            row.totalsOnly = q.value(6).toInt() != 0;
            for (int a = 0; a < 7; ++a)
                row.amounts[a] = Money::fromUnits(q.value(7 + a).toLongLong());
            row.dueDate = QDate::fromString(q.value(14).toString(), Qt::ISODate);
            PaymentFacts facts{row.amounts[5], row.dueDate,
                               Money::fromUnits(q.value(15).toLongLong()), std::nullopt,
                               !q.value(17).isNull()};
            if (!q.value(16).isNull())
                facts.credit = -Money::fromUnits(q.value(16).toLongLong());
            try {
                row.standing = StandingOf(facts, query.today);
            } catch (const MoneyOverflow&) {
                // Never stored: the amount open was worked out from the same amounts.
            }
            rows << row;
        }
        return rows;
    };
    QVariantList candidateValues;
    const QString candidates = CandidateCondition(query, candidateValues);
    // A word that few invoices hold: those the index finds, read and ordered at once.
    const bool few = !candidates.isEmpty() && FewCandidates(*d_, query, ScanBound);
    if (!few && !query.words.isEmpty() && limit > 0 &&
        offset < std::numeric_limits<int>::max() / 8) {
        // Words that many invoices hold: the rows are among the first ones of the order, read
        // in it up to a bound, so that a word every invoice holds costs one page, not a count.
        // The bounded reading is a subquery with its own order and limit, which SQLite hands on
        // in that order as it reads it (never flattened into the outer query, whose condition
        // it would change): the outer query takes the matches as they come and stops at a page.
        QVariantList periodValues;
        InvoiceListQuery period = query;
        period.words.clear();
        const QString periodWhere = ListCondition(period, periodValues);
        const qint64 bound = ScanBound + 2 * (offset + limit);
        QVariantList scanValues = periodValues;
        scanValues << bound;
        scanValues += values;
        scanValues << limit << offset;
        const QList<InvoiceListRow> rows = read(
            QStringLiteral("SELECT %1 FROM (SELECT %1, year, day, serial, customer_key, "
                           "reference_key, search_text, state, open_amount FROM invoice WHERE %2 "
                           "ORDER BY %3 LIMIT ?) WHERE %4 LIMIT ? OFFSET ?")
                .arg(shown, periodWhere, orderBy, where),
            scanValues);
        // A whole page is the first of the order; fewer are all there is when the bound held
        // every invoice of the period.
        if (rows.size() == limit ||
            d_->value(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM invoice WHERE %1 "
                                     "LIMIT ?)")
                          .arg(periodWhere),
                      QVariantList(periodValues) << bound)
                    .toLongLong() < bound)
            return rows;
    }
    QVariantList allValues = values;
    allValues += candidateValues;
    allValues << limit << offset;
    // Words that few invoices hold: those the index of pieces finds, then ordered; words too
    // short for it: every invoice of the period in the order.
    return read(QStringLiteral("SELECT %1 FROM invoice WHERE %2%3 ORDER BY %4 LIMIT ? OFFSET ?")
                    .arg(shown, where,
                         candidates.isEmpty() ? QString() : QStringLiteral(" AND ") + candidates,
                         orderBy),
                allValues);
}

namespace {

// The eight amounts the list adds up: the invoice's six, what was paid and what is open.
constexpr std::array<const char*, 8> SumColumns{"sub_total", "tax",         "labor", "shipping",
                                                "misc",      "grand_total", "paid",  "open_amount"};
struct Sums8 {
    qint64 count = 0;
    std::array<std::optional<Money>, 8> sums{};
};

// The count and the sums of the invoices a condition keeps, each sum exact or nullopt past the
// range of 64-bit integers.
Sums8 SumRows(const InvoiceStore::Private& d, const QString& where, const QVariantList& values) {
    Sums8 sums;
    QString select = QStringLiteral("count(*)");
    for (const char* column : SumColumns)
        select += QStringLiteral(", SUM(%1)").arg(QLatin1String(column));
    QSqlQuery q(d.db);
    q.setForwardOnly(true);
    if (q.prepare(QStringLiteral("SELECT %1 FROM invoice WHERE %2").arg(select, where))) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (q.exec() && q.next()) {
            sums.count = q.value(0).toLongLong();
            for (int s = 0; s < 8; ++s)
                sums.sums[s] = Money::fromUnits(q.value(1 + s).toLongLong());
            return sums;
        }
    }
    // A sum past the range of 64-bit integers fails the query: each sum alone then, so that
    // only the one that does not fit goes unshown.
    q.finish();
    sums.count = d.value(QStringLiteral("SELECT count(*) FROM invoice WHERE %1").arg(where), values)
                     .toLongLong();
    for (int s = 0; s < 8; ++s) {
        QSqlQuery one(d.db);
        one.setForwardOnly(true);
        if (!one.prepare(QStringLiteral("SELECT SUM(%1) FROM invoice WHERE %2")
                             .arg(QLatin1String(SumColumns[s]), where)))
            Fail(d.path, ReasonOf(one.lastError()));
        for (const QVariant& v : values)
            one.addBindValue(v);
        if (one.exec() && one.next())
            sums.sums[s] = Money::fromUnits(one.value(0).toLongLong());
    }
    return sums;
}

// The sums of a period's months, when each of them is whole (no addition went past the range).
std::optional<Sums8> MonthSums(const InvoiceStore::Private& d, const InvoiceListQuery& query) {
    QString monthSelect = QStringLiteral("SUM(n)");
    for (const char* column : SumColumns)
        monthSelect += QStringLiteral(", SUM(%1)").arg(QLatin1String(column));
    for (const char* column : SumColumns)
        monthSelect += QStringLiteral(", MAX(typeof(%1) <> 'integer')").arg(QLatin1String(column));
    QVariantList months;
    QString range;
    if (const auto period = ListPeriod(query)) {
        range = QStringLiteral(" WHERE month >= ? AND month < ?");
        months << period->first.toString(Qt::ISODate).left(7)
               << period->second.toString(Qt::ISODate).left(7);
    }
    QSqlQuery m(d.db);
    m.setForwardOnly(true);
    if (!m.prepare(QStringLiteral("SELECT %1 FROM invoice_month%2").arg(monthSelect, range)))
        return std::nullopt;
    for (const QVariant& v : months)
        m.addBindValue(v);
    if (!m.exec() || !m.next())
        return std::nullopt;
    for (int s = 0; s < 8; ++s)
        if (m.value(9 + s).toInt() != 0)
            return std::nullopt;
    Sums8 sums;
    sums.count = m.value(0).toLongLong();
    for (int s = 0; s < 8; ++s)
        sums.sums[s] = Money::fromUnits(m.value(1 + s).toLongLong());
    return sums;
}

InvoiceListSums ListSumsOf(const Sums8& all) {
    InvoiceListSums sums;
    sums.count = all.count;
    for (int s = 0; s < 6; ++s)
        sums.sums[s] = all.sums[s];
    sums.paid = all.sums[6];
    sums.open = all.sums[7];
    return sums;
}

} // namespace

namespace {

// The sums that need no reading of the invoices: a period's months without words, for all its
// invoices or the paid ones (all but the few not simply paid, which their index holds).
std::optional<Sums8> KeptSums(const InvoiceStore::Private& d, const InvoiceListQuery& query) {
    using Status = InvoiceListQuery::Status;
    if (!query.words.isEmpty() || (query.status != Status::All && query.status != Status::Paid))
        return std::nullopt;
    const std::optional<Sums8> months = MonthSums(d, query);
    if (!months || query.status == Status::All)
        return months;
    QVariantList values;
    InvoiceListQuery period = query;
    period.status = Status::All;
    QString where = ListCondition(period, values);
    where += QStringLiteral(" AND %1 AND %2").arg(Unsettled, NotPaid);
    const Sums8 others = SumRows(d, where, values);
    Sums8 paid;
    paid.count = months->count - others.count;
    for (int s = 0; s < 8; ++s) {
        if (!months->sums[s] || !others.sums[s])
            continue;
        try {
            paid.sums[s] = *months->sums[s] - *others.sums[s];
        } catch (const MoneyOverflow&) {
        }
    }
    return paid;
}

} // namespace

InvoiceListSums InvoiceStore::sumInvoices(const InvoiceListQuery& query) const {
    InvoiceListSumming summing = beginSums(query);
    while (!addUpSums(summing, -1)) {
    }
    return summing.sums;
}

InvoiceListSumming InvoiceStore::beginSums(const InvoiceListQuery& query) const {
    InvoiceListSumming summing;
    summing.query = query;
    summing.last =
        d_->value(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM invoice")).toLongLong();
    summing.changes = d_->value(QStringLiteral("SELECT total_changes()")).toLongLong();
    // Few invoices found through the index: added up in one piece.
    if (FewCandidates(*d_, query, ScanBound)) {
        summing.throughIndex = true;
        summing.piece = std::max<qint64>(1, summing.last);
    }
    return summing;
}

bool InvoiceStore::addUpSums(InvoiceListSumming& summing, int budgetMs) const {
    if (summing.done)
        return true;
    // The store changed since the summing began (a print, a payment): begun anew, so that the
    // sums are never of two states of the store.
    if (d_->value(QStringLiteral("SELECT total_changes()")).toLongLong() != summing.changes)
        summing = beginSums(InvoiceListQuery(summing.query));
    QElapsedTimer timer;
    timer.start();
    do {
        // Without words the sums read the months or an index of their own at once.
        const bool whole = (budgetMs < 0 || summing.query.words.isEmpty()) && summing.after == 0;
        const qint64 to =
            whole ? summing.last
                  : std::min(summing.last, summing.after + std::max<qint64>(1, summing.piece));
        const bool all = AddUpPiece(
            summing,
            whole ? std::nullopt : std::optional<std::pair<qint64, qint64>>{{summing.after, to}});
        summing.after = all ? summing.last : to;
        if (summing.after >= summing.last)
            summing.done = true;
        // Pieces that add up quickly grow, so that few invoices found cost few queries.
        else if (timer.elapsed() * 4 < budgetMs)
            summing.piece *= 2;
    } while (!summing.done && (budgetMs < 0 || timer.elapsed() < budgetMs));
    if (summing.done) {
        Sums8 all;
        all.count = summing.count;
        for (int s = 0; s < 8; ++s)
            if (!summing.overflowed[s])
                all.sums[s] = Money::fromUnits(summing.added[s]);
        summing.sums = ListSumsOf(all);
    }
    return summing.done;
}

bool InvoiceStore::AddUpPiece(InvoiceListSumming& summing,
                              const std::optional<std::pair<qint64, qint64>>& range) const {
    const auto add = [&summing](const Sums8& part) {
        summing.count += part.count;
        for (int s = 0; s < 8; ++s)
            if (!part.sums[s] ||
                __builtin_add_overflow(summing.added[s], part.sums[s]->units(), &summing.added[s]))
                summing.overflowed[s] = true;
    };
    const InvoiceListQuery& query = summing.query;
    if (summing.after == 0)
        if (const std::optional<Sums8> kept = KeptSums(*d_, query)) {
            add(*kept);
            return true; // every invoice is in them
        }
    QVariantList values;
    QString where = ListCondition(query, values);
    if (range) {
        where += QStringLiteral(" AND id > ? AND id <= ?");
        values << range->first << range->second;
    }
    // Words that few invoices hold are added up through the index of pieces, words that many
    // hold by reading the invoices: each piece tells how many the next one will find.
    if (summing.throughIndex)
        if (const QString candidates = CandidateCondition(query, values, range);
            !candidates.isEmpty())
            where += QStringLiteral(" AND ") + candidates;
    const Sums8 part = SumRows(*d_, where, values);
    add(part);
    const qint64 span = range ? range->second - range->first : summing.last;
    summing.throughIndex = part.count * CommonShare < span;
    return false;
}

QList<InvoiceStore::Line> InvoiceStore::invoiceLines(const QList<qint64>& ids) const {
    QList<Line> lines;
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT quantity, description, price_text, total_text, price, "
                                  "extension FROM invoice_line WHERE invoice_id = ? ORDER BY "
                                  "position")))
        Fail(d_->path, ReasonOf(q.lastError()));
    for (const qint64 id : ids) {
        q.addBindValue(id);
        if (!q.exec())
            Fail(d_->path, ReasonOf(q.lastError()));
        while (q.next()) {
            Line line{id,
                      q.value(0).toString(),
                      q.value(1).toString(),
                      q.value(2).toString(),
                      q.value(3).toString(),
                      std::nullopt,
                      std::nullopt};
            if (!q.value(4).isNull())
                line.exactPrice = Money::fromUnits(q.value(4).toLongLong());
            if (!q.value(5).isNull())
                line.exactExtension = Money::fromUnits(q.value(5).toLongLong());
            lines << line;
        }
        q.finish();
    }
    return lines;
}

qint64 InvoiceStore::listedCount() const {
    // Counted in the index of the open ones, not over every invoice: all but those printed, not
    // answered.
    return invoiceCount() -
           d_->value(QStringLiteral("SELECT count(*) FROM invoice WHERE (state <> 'kept' OR "
                                    "journal_pending <> 0) AND state = 'printed'"))
               .toLongLong();
}

QList<int> InvoiceStore::invoiceYears() const {
    // Each step reads one entry of the index of numbers: as fast with 500,000 invoices as with
    // ten.
    QSqlQuery q = d_->run(QStringLiteral(
        "WITH RECURSIVE y(v) AS (SELECT MAX(year) FROM invoice UNION ALL SELECT (SELECT "
        "MAX(year) FROM invoice WHERE year < v) FROM y WHERE v IS NOT NULL) SELECT v FROM y "
        "WHERE v IS NOT NULL"));
    QList<int> years;
    while (q.next())
        years << q.value(0).toInt();
    return years;
}

void InvoiceStore::refreshListTexts() {
    if (d_->meta(QStringLiteral("list_locale")) == ListLocale())
        return;
    Transaction transaction(*d_);
    d_->script(PiecesUpdateTriggerOff);
    FillListKeys(*d_, true);
    d_->script(PiecesRebuilt);
    transaction.commit();
}

QStringList InvoiceStore::importSkipped() const {
    return d_->meta(QStringLiteral("import_skipped")).split(u'\n', Qt::SkipEmptyParts);
}

InvoiceStore::InvoiceStore() : d_(std::make_unique<Private>()) {}

InvoiceStore::~InvoiceStore() {
    if (isOpen()) {
        try {
            close();
        } catch (...) {
        }
    }
}

bool InvoiceStore::isOpen() const {
    return d_->db.isValid() && d_->db.isOpen();
}

QSqlDatabase& InvoiceStore::database() const {
    return d_->db;
}

InvoiceStore::Opening InvoiceStore::open(const QString& path) {
    if (isOpen())
        close();
    path_ = path;
    d_->path = path;
    Opening opening;
    if (const QString odd = OddFileReason(path); !odd.isEmpty())
        Fail(path, odd);
    const QFileInfo info(path);
    opening.created = !info.exists();
    if (!opening.created && !LooksLikeDatabase(path))
        Fail(path, QStringLiteral("it is not a database of this program (it does not begin as "
                                  "an SQLite database does); it was left as it is"));
    if (opening.created) {
        // A journal of SQLite left beside a store that is gone belongs to no database now: kept
        // aside, never played into the new one.
        for (const char* suffix : {"-wal", "-journal"}) {
            const QString leftover = path + QLatin1String(suffix);
            if (QFileInfo(leftover).exists() || QFileInfo(leftover).isSymLink())
                QFile::rename(leftover, leftover + QStringLiteral(".orphaned"));
        }
        if (!QDir().mkpath(info.absolutePath()))
            Fail(path, QStringLiteral("its folder could not be made"));
    } else if (!info.isWritable()) {
        Fail(path, QStringLiteral("it cannot be written (it is read-only); it was left as it is"));
    }
    if (!QFileInfo(info.absolutePath()).isWritable())
        Fail(path, QStringLiteral("its folder cannot be written"));

    d_->connection = QStringLiteral("lorvex-store-%1").arg(ConnectionCounter.fetchAndAddRelaxed(1));
    d_->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d_->connection);
    if (!d_->db.isValid())
        Fail(path, QStringLiteral("the SQLite driver of Qt SQL is missing (package "
                                  "libqt6sql6-sqlite)"));
    d_->db.setDatabaseName(path);
    d_->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
    try {
        if (!d_->db.open())
            Fail(path, ReasonOf(d_->db.lastError()));
        // The lock is held from the first read to the close: no other program writes the store
        // while this one has it; with it, the write-ahead log needs no shared-memory file.
        d_->script("PRAGMA locking_mode = EXCLUSIVE;");
        // What the file is, read before anything is written to it.
        const int version = d_->value(QStringLiteral("PRAGMA user_version")).toInt();
        if (version > SchemaVersion)
            Fail(path, QStringLiteral("it was written by a newer version of the program (store "
                                      "version %1; this version reads up to %2); it was left as "
                                      "it is")
                           .arg(version)
                           .arg(SchemaVersion));
        if (version == 0 &&
            d_->value(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() != 0)
            Fail(path, QStringLiteral("it is a database of another program; it was left as it is"));
        const QString mode =
            d_->value(QStringLiteral("PRAGMA journal_mode = WAL")).toString().toLower();
        if (mode != u"wal")
            Fail(path, QStringLiteral("its journal could not be set up (%1)").arg(mode));
        d_->script("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
        Transaction transaction(*d_);
        for (int v = version; v < SchemaVersion; ++v)
            d_->script(Migrations[v]);
        FillListKeys(*d_);
        FillCustomerKeys(*d_);
        if (version != SchemaVersion)
            d_->script(QStringLiteral("PRAGMA user_version = %1;")
                           .arg(SchemaVersion)
                           .toLatin1()
                           .constData());
        // The mark of a running program: a clean close sets it back.
        opening.uncleanEnd = d_->meta(QStringLiteral("open")) == u"1";
        d_->setMeta(QStringLiteral("open"), QStringLiteral("1"));
        transaction.commit();
        if (opening.uncleanEnd) {
            opening.quickCheck = d_->check("PRAGMA quick_check");
            if (opening.quickCheck != u"ok")
                Fail(path, QStringLiteral("it is damaged (quick_check: %1); it was left as it "
                                          "is, and a copy of it may be in the Backup folder")
                               .arg(opening.quickCheck));
        }
    } catch (...) {
        d_->db.close();
        d_->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d_->connection);
        throw;
    }
    return opening;
}

void InvoiceStore::close() {
    if (!isOpen())
        return;
    QString failure;
    try {
        Transaction transaction(*d_);
        d_->setMeta(QStringLiteral("open"), QStringLiteral("0"));
        transaction.commit();
        d_->script("PRAGMA wal_checkpoint(TRUNCATE);");
    } catch (const LorvexFailure& f) {
        failure = f.message();
    }
    d_->db.close();
    d_->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d_->connection);
    if (!failure.isEmpty())
        throw LorvexFailure(failure);
}

qint64 InvoiceStore::addPrinted(const StoredInvoice& invoice) {
    StoredInvoice in = invoice;
    in.state = InvoiceState::Printed;
    in.year = in.data.date.year();
    in.number = in.key();
    if (const auto ds = ParseInvoiceNumber(in.number)) {
        in.day = ds->day;
        in.serial = ds->serial;
    }
    Transaction transaction(*d_);
    if (!in.totalsOnly &&
        d_->value(QStringLiteral("SELECT count(*) FROM invoice WHERE year = ? AND number = ? "
                                 "AND totals_only = 0"),
                  {in.year, in.number})
                .toInt() != 0)
        Fail(path_,
             QStringLiteral("invoice %1 of %2 is recorded already").arg(in.number).arg(in.year));
    // One credit note per invoice, and only of a confirmed invoice that is no credit note.
    if (in.creditsId != 0) {
        QSqlQuery credited = d_->run(QStringLiteral("SELECT state, credits_id FROM invoice WHERE "
                                                    "id = ?"),
                                     {in.creditsId});
        if (!credited.next() || credited.value(0).toString() == QLatin1String("printed") ||
            !credited.value(1).isNull())
            Fail(path_, QStringLiteral("the credited invoice is no confirmed invoice"));
        credited.finish();
        const QVariant other = d_->value(
            QStringLiteral("SELECT number FROM invoice WHERE credits_id = ?"), {in.creditsId});
        if (other.isValid())
            Fail(path_, QStringLiteral("the invoice is credited already, by %1 (a credit note not "
                                       "answered yet counts until it is taken back)")
                            .arg(other.toString()));
    }
    QString placeholders = QStringLiteral("?");
    const QVariantList values = NotNull(InvoiceValues(in));
    for (qsizetype i = 1; i < values.size(); ++i)
        placeholders += QStringLiteral(", ?");
    const QString columns = QString::fromLatin1(InvoiceColumns).section(u',', 1);
    QSqlQuery insert = d_->run(
        QStringLiteral("INSERT INTO invoice (%1) VALUES (%2)").arg(columns, placeholders), values);
    const qint64 id = insert.lastInsertId().toLongLong();
    for (qsizetype i = 0; i < in.data.rows.size(); ++i) {
        const InvoicePrintRow& row = in.data.rows[i];
        const QVariant price = i < in.linePrices.size() ? QVariant(qint64(in.linePrices[i].units()))
                                                        : QVariant(QMetaType(QMetaType::LongLong));
        const QVariant extension = i < in.lineExtensions.size()
                                       ? QVariant(qint64(in.lineExtensions[i].units()))
                                       : QVariant(QMetaType(QMetaType::LongLong));
        d_->run(QStringLiteral("INSERT INTO invoice_line (invoice_id, position, quantity, "
                               "description, price_text, total_text, price, extension) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?)"),
                NotNull({id, int(i), row.quantity, row.description, row.price, row.total, price,
                         extension}));
    }
    FillListKeys(*d_);
    transaction.commit();
    return id;
}

void InvoiceStore::confirm(qint64 id) {
    Transaction transaction(*d_);
    QSqlQuery update = d_->run(QStringLiteral("UPDATE invoice SET state = 'confirmed', "
                                              "journal_pending = 1 WHERE id = ? AND state = "
                                              "'printed'"),
                               {id});
    if (update.numRowsAffected() != 1)
        Fail(path_, QStringLiteral("the invoice is not awaiting an answer"));
    QSqlQuery q = d_->run(QStringLiteral("SELECT customer_name, customer_street, "
                                         "customer_second_line, customer_city, customer_state, "
                                         "customer_zip, customer_account, customer_country, "
                                         "customer_vat_id, customer_buyer_reference, date FROM "
                                         "invoice WHERE id = ?"),
                          {id});
    if (q.next()) {
        const CustomerFields fields{q.value(0).toString(), q.value(1).toString(),
                                    q.value(2).toString(), q.value(3).toString(),
                                    q.value(4).toString(), q.value(5).toString(),
                                    q.value(6).toString(), q.value(7).toString(),
                                    q.value(8).toString(), q.value(9).toString()};
        const QDate date = QDate::fromString(q.value(10).toString(), Qt::ISODate);
        q.finish();
        if (!CustomerRecords::NameKey(fields.name).isEmpty())
            UpsertCustomer(*d_, fields, date);
    }
    // A credit note counts from its confirmation on: the invoice it credits stands anew.
    if (const QVariant credits =
            d_->value(QStringLiteral("SELECT credits_id FROM invoice WHERE id = ?"), {id});
        credits.isValid() && !credits.isNull())
        KeepStanding(*d_, credits.toLongLong());
    transaction.commit();
}

void InvoiceStore::planCopy(qint64 id, const QString& pdfFile) {
    Transaction transaction(*d_);
    QSqlQuery update = d_->run(QStringLiteral("UPDATE invoice SET pdf_file = ? WHERE id = ? AND "
                                              "state IN ('confirmed', 'nocopy')"),
                               {pdfFile, id});
    if (update.numRowsAffected() != 1)
        Fail(path_, QStringLiteral("the invoice is not confirmed"));
    transaction.commit();
}

void InvoiceStore::markKept(qint64 id, const QString& pdfFile) {
    Transaction transaction(*d_);
    QSqlQuery update = d_->run(QStringLiteral("UPDATE invoice SET state = 'kept', pdf_file = ?, "
                                              "copy_fault = '' WHERE id = ? AND state IN "
                                              "('confirmed', 'nocopy')"),
                               {pdfFile, id});
    if (update.numRowsAffected() != 1)
        Fail(path_, QStringLiteral("the invoice is not confirmed"));
    transaction.commit();
}

void InvoiceStore::markNoCopy(qint64 id, const QString& fault) {
    Transaction transaction(*d_);
    QSqlQuery update = d_->run(QStringLiteral("UPDATE invoice SET state = 'nocopy', copy_fault = "
                                              "? WHERE id = ? AND state IN ('confirmed', "
                                              "'nocopy')"),
                               NotNull({fault, id}));
    if (update.numRowsAffected() != 1)
        Fail(path_, QStringLiteral("the invoice is not confirmed"));
    transaction.commit();
}

void InvoiceStore::markJournalWritten(qint64 id) {
    Transaction transaction(*d_);
    d_->run(QStringLiteral("UPDATE invoice SET journal_pending = 0 WHERE id = ?"), {id});
    transaction.commit();
}

void InvoiceStore::discard(qint64 id) {
    Transaction transaction(*d_);
    QSqlQuery remove =
        d_->run(QStringLiteral("DELETE FROM invoice WHERE id = ? AND state = 'printed'"), {id});
    if (remove.numRowsAffected() != 1)
        Fail(path_, QStringLiteral("only an invoice not yet confirmed can be taken back"));
    transaction.commit();
}

namespace {

std::optional<PaymentKind> KindOfText(const QString& text) {
    for (PaymentKind k : {PaymentKind::Payment, PaymentKind::Refund, PaymentKind::Withdrawal})
        if (PaymentKindText(k) == text)
            return k;
    return std::nullopt;
}

// What an invoice's standing is worked out from, read from its payments and its credit note
// (a credit note counts once it is no longer printed, not answered).
std::optional<PaymentFacts> FactsOf(const InvoiceStore::Private& d, qint64 invoiceId) {
    QSqlQuery q = d.run(QStringLiteral("SELECT grand_total, due_date, credits_id FROM invoice "
                                       "WHERE id = ?"),
                        {invoiceId});
    if (!q.next())
        return std::nullopt;
    PaymentFacts facts;
    facts.total = Money::fromUnits(q.value(0).toLongLong());
    facts.dueDate = QDate::fromString(q.value(1).toString(), Qt::ISODate);
    facts.creditNote = !q.value(2).isNull();
    q.finish();
    QSqlQuery paid = d.run(QStringLiteral("SELECT kind, amount FROM payment p WHERE invoice_id = "
                                          "? AND kind <> 'withdrawal' AND NOT EXISTS (SELECT 1 "
                                          "FROM payment w WHERE w.withdraws_id = p.id)"),
                           {invoiceId});
    while (paid.next()) {
        const Money amount = Money::fromUnits(paid.value(1).toLongLong());
        if (paid.value(0).toString() == PaymentKindText(PaymentKind::Refund))
            facts.paid -= amount;
        else
            facts.paid += amount;
    }
    paid.finish();
    const QVariant credit = d.value(QStringLiteral("SELECT grand_total FROM invoice WHERE "
                                                   "credits_id = ? AND state <> 'printed'"),
                                    {invoiceId});
    if (credit.isValid() && !credit.isNull())
        facts.credit = Money::fromUnits(credit.toLongLong());
    return facts;
}

// Works out an invoice's standing anew and keeps it with the invoice (inside the caller's
// transaction), so that the list, its sums and the count of overdue invoices read it.
void KeepStanding(const InvoiceStore::Private& d, qint64 invoiceId) {
    const auto facts = FactsOf(d, invoiceId);
    if (!facts)
        return;
    PaymentStanding standing;
    try {
        standing = StandingOf(*facts, QDate());
    } catch (const MoneyOverflow&) {
        Fail(d.path, QStringLiteral("the amounts paid would be too large to add up"));
    }
    d.run(QStringLiteral("UPDATE invoice SET paid = ?, credited = ?, open_amount = ? WHERE id = ?"),
          {qint64(facts->paid.units()),
           facts->credit ? QVariant(qint64((-*facts->credit).units()))
                         : QVariant(QMetaType(QMetaType::LongLong)),
           qint64(standing.open.units()), invoiceId});
}

} // namespace

qint64 InvoiceStore::recordPayment(qint64 invoiceId, PaymentKind kind, const QDate& date,
                                   Money amount, const QString& note) {
    if (kind == PaymentKind::Withdrawal)
        Fail(path_, QStringLiteral("a withdrawal takes back a payment (withdrawPayment)"));
    if (amount <= Money())
        Fail(path_, QStringLiteral("the amount must be more than zero"));
    if (!date.isValid())
        Fail(path_, QStringLiteral("the date is no date"));
    if (note.size() > PaymentNoteLimit)
        Fail(path_, QStringLiteral("the note is longer than %1 characters").arg(PaymentNoteLimit));
    Transaction transaction(*d_);
    QSqlQuery q =
        d_->run(QStringLiteral("SELECT state, credits_id FROM invoice WHERE id = ?"), {invoiceId});
    if (!q.next())
        Fail(path_, QStringLiteral("the invoice is not in the store"));
    if (q.value(0).toString() == StateText(InvoiceState::Printed))
        Fail(path_, QStringLiteral("the invoice is not confirmed"));
    if (!q.value(1).isNull())
        Fail(path_, QStringLiteral("a credit note takes no payment"));
    q.finish();
    QSqlQuery insert = d_->run(QStringLiteral("INSERT INTO payment (invoice_id, kind, date, "
                                              "amount, note) VALUES (?, ?, ?, ?, ?)"),
                               NotNull({invoiceId, PaymentKindText(kind),
                                        date.toString(Qt::ISODate), qint64(amount.units()), note}));
    const qint64 id = insert.lastInsertId().toLongLong();
    KeepStanding(*d_, invoiceId);
    transaction.commit();
    return id;
}

qint64 InvoiceStore::withdrawPayment(qint64 paymentId, const QDate& date, const QString& note) {
    if (!date.isValid())
        Fail(path_, QStringLiteral("the date is no date"));
    if (note.size() > PaymentNoteLimit)
        Fail(path_, QStringLiteral("the note is longer than %1 characters").arg(PaymentNoteLimit));
    Transaction transaction(*d_);
    QSqlQuery q = d_->run(QStringLiteral("SELECT invoice_id, kind, amount, (SELECT count(*) FROM "
                                         "payment w WHERE w.withdraws_id = p.id) FROM payment p "
                                         "WHERE id = ?"),
                          {paymentId});
    if (!q.next())
        Fail(path_, QStringLiteral("the payment is not in the store"));
    const qint64 invoiceId = q.value(0).toLongLong();
    if (q.value(1).toString() == PaymentKindText(PaymentKind::Withdrawal))
        Fail(path_, QStringLiteral("a withdrawal cannot be withdrawn"));
    if (q.value(3).toInt() != 0)
        Fail(path_, QStringLiteral("the payment is withdrawn already"));
    const qint64 amount = q.value(2).toLongLong();
    q.finish();
    QSqlQuery insert = d_->run(
        QStringLiteral("INSERT INTO payment (invoice_id, kind, date, amount, note, withdraws_id) "
                       "VALUES (?, 'withdrawal', ?, ?, ?, ?)"),
        NotNull({invoiceId, date.toString(Qt::ISODate), amount, note, paymentId}));
    const qint64 id = insert.lastInsertId().toLongLong();
    KeepStanding(*d_, invoiceId);
    transaction.commit();
    return id;
}

QList<PaymentEntry> InvoiceStore::payments(qint64 invoiceId) const {
    QSqlQuery q = d_->run(QStringLiteral("SELECT id, kind, date, amount, note, withdraws_id, "
                                         "(SELECT count(*) FROM payment w WHERE w.withdraws_id = "
                                         "p.id) FROM payment p WHERE invoice_id = ? ORDER BY id"),
                          {invoiceId});
    QList<PaymentEntry> entries;
    while (q.next()) {
        PaymentEntry e;
        e.id = q.value(0).toLongLong();
        e.invoiceId = invoiceId;
        e.kind = KindOfText(q.value(1).toString()).value_or(PaymentKind::Payment);
        e.date = QDate::fromString(q.value(2).toString(), Qt::ISODate);
        e.amount = Money::fromUnits(q.value(3).toLongLong());
        e.note = q.value(4).toString();
        e.withdrawsId = q.value(5).toLongLong();
        e.withdrawn = q.value(6).toInt() != 0;
        entries << e;
    }
    return entries;
}

std::optional<PaymentFacts> InvoiceStore::paymentFacts(qint64 invoiceId) const {
    return FactsOf(*d_, invoiceId);
}

std::optional<PaymentStanding> InvoiceStore::standing(qint64 invoiceId, const QDate& today) const {
    const auto facts = FactsOf(*d_, invoiceId);
    if (!facts)
        return std::nullopt;
    return StandingOf(*facts, today);
}

qint64 InvoiceStore::overdueCount(const QDate& today) const {
    InvoiceListQuery query;
    query.status = InvoiceListQuery::Status::Overdue;
    query.today = today;
    QVariantList values;
    const QString where = ListCondition(query, values);
    return d_->value(QStringLiteral("SELECT count(*) FROM invoice WHERE %1").arg(where), values)
        .toLongLong();
}

std::optional<StoredInvoice> InvoiceStore::invoice(qint64 id) const {
    QSqlQuery q = d_->run(
        QStringLiteral("SELECT %1 FROM invoice WHERE id = ?").arg(QLatin1String(InvoiceColumns)),
        {id});
    if (!q.next())
        return std::nullopt;
    StoredInvoice in = InvoiceOfRow(q);
    q.finish();
    QSqlQuery lines = d_->run(QStringLiteral("SELECT quantity, description, price_text, "
                                             "total_text, price, extension FROM invoice_line "
                                             "WHERE invoice_id = ? ORDER BY position"),
                              {id});
    bool prices = true, extensions = true;
    while (lines.next()) {
        in.data.rows << InvoicePrintRow{lines.value(0).toString(), lines.value(1).toString(),
                                        lines.value(2).toString(), lines.value(3).toString()};
        prices = prices && !lines.value(4).isNull();
        extensions = extensions && !lines.value(5).isNull();
        in.linePrices << Money::fromUnits(lines.value(4).toLongLong());
        in.lineExtensions << Money::fromUnits(lines.value(5).toLongLong());
    }
    if (!prices)
        in.linePrices.clear();
    if (!extensions)
        in.lineExtensions.clear();
    lines.finish();
    // A credit note's paper names the invoice it credits.
    if (in.creditsId != 0) {
        QSqlQuery credited = d_->run(
            QStringLiteral("SELECT number, date FROM invoice WHERE id = ?"), {in.creditsId});
        if (credited.next()) {
            in.data.creditedNumber = credited.value(0).toString();
            in.data.creditedDate = QDate::fromString(credited.value(1).toString(), Qt::ISODate);
        }
    }
    return in;
}

std::optional<StoredInvoice> InvoiceStore::creditNoteOf(qint64 id) const {
    const QVariant credit = d_->value(QStringLiteral("SELECT id FROM invoice WHERE credits_id = ? "
                                                     "AND state <> 'printed'"),
                                      {id});
    if (!credit.isValid())
        return std::nullopt;
    return invoice(credit.toLongLong());
}

QList<StoredInvoice> InvoiceStore::unfinished() const {
    QSqlQuery q = d_->run(QStringLiteral("SELECT id FROM invoice WHERE state <> 'kept' OR "
                                         "journal_pending <> 0 ORDER BY id"));
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    q.finish();
    QList<StoredInvoice> found;
    for (qint64 id : ids)
        if (auto in = invoice(id))
            found << *in;
    return found;
}

int InvoiceStore::highestSerial(int year, int day) const {
    return d_
        ->value(QStringLiteral("SELECT MAX(serial) FROM invoice WHERE year = ? AND day = ?"),
                {year, day})
        .toInt();
}

qint64 InvoiceStore::invoiceCount() const {
    return d_->value(QStringLiteral("SELECT count(*) FROM invoice")).toLongLong();
}

bool InvoiceStore::rememberCustomer(const CustomerFields& fields, const QDate& used) {
    if (CustomerRecords::NameKey(fields.name).isEmpty())
        return false;
    Transaction transaction(*d_);
    UpsertCustomer(*d_, fields, used);
    transaction.commit();
    return true;
}

bool InvoiceStore::forgetCustomer(const QString& name) {
    Transaction transaction(*d_);
    d_->run(QStringLiteral("DELETE FROM customer_search WHERE rowid IN (SELECT id FROM customer "
                           "WHERE name_key = ?)"),
            {CustomerRecords::NameKey(name)});
    QSqlQuery remove = d_->run(QStringLiteral("DELETE FROM customer WHERE name_key = ?"),
                               {CustomerRecords::NameKey(name)});
    const bool found = remove.numRowsAffected() > 0;
    transaction.commit();
    return found;
}

QList<StoredCustomer> InvoiceStore::matchingCustomers(const QString& text, int limit) const {
    QList<StoredCustomer> found;
    const QString wanted = CustomerSearchKey(text);
    if (wanted.isEmpty())
        return found;
    QSqlQuery q;
    // The index of three-letter pieces finds the few names holding a rarer text (the text as
    // one phrase, its quotes doubled); a text that many names hold is found fastest among the
    // most recent ones, below.
    constexpr int Few = 2000;
    QList<qint64> ids;
    if (wanted.size() >= 3) {
        QString phrase = wanted;
        phrase.replace(u'"', QStringLiteral("\"\""));
        QSqlQuery pieces = d_->run(QStringLiteral("SELECT rowid FROM customer_search WHERE "
                                                  "customer_search MATCH ? LIMIT ?"),
                                   {u'"' + phrase + u'"', Few + 1});
        while (pieces.next())
            ids << pieces.value(0).toLongLong();
    }
    if (wanted.size() >= 3 && ids.size() <= Few) {
        QStringList list;
        for (const qint64 id : ids)
            list << QString::number(id);
        q = d_->run(QStringLiteral("SELECT %1 FROM customer WHERE id IN (%2) AND "
                                   "instr(search_key, ?) > 0 ORDER BY used DESC LIMIT ?")
                        .arg(CustomerColumns(), list.join(u',')),
                    {wanted, limit});
    } else {
        // A letter or two, or a text of many names: the most recent are read first, and the
        // walk stops at the limit.
        q = d_->run(QStringLiteral("SELECT %1 FROM customer WHERE instr(search_key, ?) > 0 "
                                   "ORDER BY used DESC LIMIT ?")
                        .arg(CustomerColumns()),
                    {wanted, limit});
    }
    while (q.next())
        found << CustomerOfRow(q);
    return found;
}

std::optional<StoredCustomer> InvoiceStore::customer(const QString& name) const {
    QSqlQuery q =
        d_->run(QStringLiteral("SELECT %1 FROM customer WHERE name_key = ?").arg(CustomerColumns()),
                {CustomerRecords::NameKey(name)});
    if (!q.next())
        return std::nullopt;
    return CustomerOfRow(q);
}

std::optional<bool> InvoiceStore::itemReducedRate(const QString& code) const {
    const QVariant reduced =
        d_->value(QStringLiteral("SELECT reduced FROM item_rate WHERE code = ?"), {code});
    if (reduced.isNull())
        return std::nullopt;
    return reduced.toInt() != 0;
}

void InvoiceStore::rememberItemRate(const QString& code, bool reduced) {
    if (code.isEmpty())
        return;
    Transaction transaction(*d_);
    d_->run(QStringLiteral("INSERT INTO item_rate (code, reduced) VALUES (?, ?) ON CONFLICT "
                           "(code) DO UPDATE SET reduced = excluded.reduced"),
            {code, reduced ? 1 : 0});
    transaction.commit();
}

qint64 InvoiceStore::addReminder(qint64 invoiceId, const QDate& date, const QString& pdfFile) {
    Transaction transaction(*d_);
    QSqlQuery q =
        d_->run(QStringLiteral("SELECT state, credits_id FROM invoice WHERE id = ?"), {invoiceId});
    if (!q.next())
        Fail(path_, QStringLiteral("the invoice is not in the store"));
    const QString state = q.value(0).toString();
    const bool creditNote = !q.value(1).isNull() && q.value(1).toLongLong() != 0;
    q.finish();
    if (creditNote)
        Fail(path_, QStringLiteral("a credit note gets no reminder"));
    if (state == u"printed")
        Fail(path_, QStringLiteral("the invoice is not confirmed"));
    if (!date.isValid() || pdfFile.isEmpty())
        Fail(path_, QStringLiteral("the reminder has no day or no file"));
    const qint64 id = d_->run(QStringLiteral("INSERT INTO reminder (invoice_id, date, pdf_file) "
                                             "VALUES (?, ?, ?)"),
                              {invoiceId, date.toString(Qt::ISODate), pdfFile})
                          .lastInsertId()
                          .toLongLong();
    transaction.commit();
    return id;
}

namespace {
StoredReminder ReminderOfRow(const QSqlQuery& q) {
    return StoredReminder{q.value(0).toLongLong(), q.value(1).toLongLong(),
                          QDate::fromString(q.value(2).toString(), Qt::ISODate),
                          q.value(3).toString()};
}
} // namespace

std::optional<StoredReminder> InvoiceStore::lastReminder(qint64 invoiceId) const {
    QSqlQuery q = d_->run(QStringLiteral("SELECT id, invoice_id, date, pdf_file FROM reminder "
                                         "WHERE invoice_id = ? ORDER BY date DESC, id DESC "
                                         "LIMIT 1"),
                          {invoiceId});
    if (!q.next())
        return std::nullopt;
    return ReminderOfRow(q);
}

QList<StoredReminder> InvoiceStore::reminders(qint64 invoiceId) const {
    QSqlQuery q = d_->run(QStringLiteral("SELECT id, invoice_id, date, pdf_file FROM reminder "
                                         "WHERE invoice_id = ? ORDER BY date, id"),
                          {invoiceId});
    QList<StoredReminder> list;
    while (q.next())
        list << ReminderOfRow(q);
    return list;
}

qint64 InvoiceStore::customerCount() const {
    return d_->value(QStringLiteral("SELECT count(*) FROM customer")).toLongLong();
}

void InvoiceStore::writeImport(const ImportPlan& plan) {
    Transaction transaction(*d_);
    const QString columns = QString::fromLatin1(InvoiceColumns).section(u',', 1);
    QString placeholders = QStringLiteral("?");
    for (qsizetype i = 1; i < InvoiceValues(StoredInvoice{}).size(); ++i)
        placeholders += QStringLiteral(", ?");
    const QString insert =
        QStringLiteral("INSERT INTO invoice (%1) VALUES (%2)").arg(columns, placeholders);
    for (const StoredInvoice& in : plan.invoices)
        d_->run(insert, NotNull(InvoiceValues(in)));
    // The list holds the most recent first.
    for (qsizetype i = plan.customers.size() - 1; i >= 0; --i)
        UpsertCustomer(*d_, plan.customers[i].fields, plan.customers[i].lastUsed);
    FillListKeys(*d_);
    // Never a null text: the column takes none.
    d_->setMeta(QStringLiteral("import_skipped"),
                plan.skipped.isEmpty() ? QStringLiteral("") : plan.skipped.join(u'\n'));
    d_->setMeta(QStringLiteral("imported"), QStringLiteral("1"));
    transaction.commit();
}

bool InvoiceStore::importDone() const {
    return d_->meta(QStringLiteral("imported")) == u"1";
}

void InvoiceStore::setImportDone() {
    Transaction transaction(*d_);
    d_->setMeta(QStringLiteral("imported"), QStringLiteral("1"));
    transaction.commit();
}

QString InvoiceStore::quickCheck() const {
    return d_->check("PRAGMA quick_check");
}

QString InvoiceStore::integrityCheck() const {
    return d_->check("PRAGMA integrity_check");
}

void InvoiceStore::backupTo(const QString& path) const {
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        Fail(path, QStringLiteral("the folder of the backup copy could not be made"));
    if (const QString odd = OddFileReason(path); !odd.isEmpty() && target.exists())
        Fail(path, odd);
    // One temporary name, so that a copy cut short by a stop is cleared by the next one.
    const QString temporary = path + QStringLiteral(".partial");
    if (const QFileInfo left(temporary); left.exists() || left.isSymLink()) {
        if (!left.isFile() || left.isSymLink() || !QFile::remove(temporary))
            Fail(temporary, QStringLiteral("something that is not a copy left by the program is "
                                           "in the way of the backup copy"));
    }
    try {
        d_->run(QStringLiteral("VACUUM INTO ?"), {temporary});
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    SyncFile(temporary);
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) !=
        0) {
        const QString reason = qt_error_string(errno);
        QFile::remove(temporary);
        Fail(path, reason);
    }
    SyncFile(target.absolutePath());
}

bool BackUpStore(const InvoiceStore& store, const QString& backupPath, const QDate& today,
                 bool force) {
    const QString day = today.toString(Qt::ISODate);
    QSqlQuery q(store.database());
    if (!force && q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'backup'")) &&
        q.next() && q.value(0).toString() == day && QFileInfo::exists(backupPath))
        return false;
    q.finish();
    store.backupTo(backupPath);
    QSqlQuery mark(store.database());
    mark.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES ('backup', ?) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    mark.addBindValue(day);
    mark.exec();
    return true;
}

// ---- Moving in the old files ----

ImportPlan PlanImport(const QByteArray* journal, const QByteArray* customers) {
    using namespace InvoiceJournal;
    ImportPlan plan;
    const QString journalName = QStringLiteral("journal.csv");
    const QString customersName = QStringLiteral("customers.csv");
    if (journal) {
        const JournalReading reading = ParseJournal(*journal);
        if (!reading.fault.isEmpty()) {
            plan.skipped << QStringLiteral("%1: %2").arg(journalName, reading.fault);
        } else {
            for (const JournalBadLine& bad : reading.badLines)
                plan.skipped << QStringLiteral("%1 line %2: it has %3 fields, not %4")
                                    .arg(journalName)
                                    .arg(bad.line)
                                    .arg(bad.fields)
                                    .arg(JournalHeader().size());
            const JournalContents contents = JournalEntries(reading.lines, reading.badLines);
            for (const JournalEntry& entry : contents.entries) {
                const auto skip = [&](const QString& why) {
                    plan.skipped << QStringLiteral("%1 line %2: %3")
                                        .arg(journalName)
                                        .arg(entry.line)
                                        .arg(why);
                };
                if (!entry.date.isValid()) {
                    skip(QStringLiteral("its date is no date"));
                    continue;
                }
                QList<std::optional<Money>> amounts;
                for (int c = SubTotalColumn; c <= DiscountColumn; ++c)
                    amounts << JournalAmount(entry.text(JournalColumn(c)));
                if (!entry.amountsRead ||
                    std::any_of(amounts.begin(), amounts.end(), [](const auto& a) { return !a; })) {
                    skip(QStringLiteral("an amount is no plain amount"));
                    continue;
                }
                StoredInvoice in;
                in.state = InvoiceState::Kept;
                in.totalsOnly = true;
                in.journalLine = entry.line;
                in.year = entry.date.year();
                InvoicePrintData& p = in.data;
                in.number = p.invoiceNumber = entry.text(NumberColumn);
                p.date = entry.date;
                p.customerName = entry.text(CustomerColumn);
                p.reference = entry.text(ReferenceColumn);
                p.exact.subTotal = *amounts[0];
                p.exact.tax = *amounts[1];
                p.exact.labor = *amounts[2];
                p.exact.shipping = *amounts[3];
                p.exact.misc = *amounts[4];
                p.exact.grandTotal = *amounts[5];
                p.exact.discount = *amounts[6];
                in.pdfFile = entry.text(PdfFileColumn);
                if (const auto ds = ParseInvoiceNumber(p.invoiceNumber)) {
                    in.day = ds->day;
                    in.serial = ds->serial;
                }
                plan.invoices << in;
            }
        }
        if (reading.tornLastLine)
            plan.skipped << QStringLiteral("%1: its last line is cut short").arg(journalName);
    }
    if (customers) {
        const auto records = ParseCsv(*customers);
        const QStringList header = CustomerRecords::Header();
        if (!records) {
            plan.skipped
                << QStringLiteral("%1: it is not well-formed CSV in UTF-8").arg(customersName);
        } else if (!records->isEmpty() && records->first() != header) {
            plan.skipped
                << QStringLiteral("%1: its first line is not its header").arg(customersName);
        } else {
            QSet<QString> keys;
            for (qsizetype i = 1; i < records->size(); ++i) {
                const QStringList& r = records->at(i);
                const auto skip = [&](const QString& why) {
                    plan.skipped
                        << QStringLiteral("%1 line %2: %3").arg(customersName).arg(i + 1).arg(why);
                };
                if (r.size() != header.size()) {
                    skip(QStringLiteral("it has %1 fields, not %2")
                             .arg(r.size())
                             .arg(header.size()));
                    continue;
                }
                // Each record on its own through the one reader of the list.
                QString fault;
                const auto one = CustomerRecords::CustomerList::FromRecords({header, r}, &fault);
                if (!one) {
                    skip(fault.section(u' ', 2));
                    continue;
                }
                if (one->records().isEmpty())
                    continue; // no name: never a customer
                const QString key = CustomerRecords::NameKey(r[0]);
                if (keys.contains(key))
                    continue; // an older record of the same customer
                keys.insert(key);
                const auto& rec = one->records().first();
                plan.customers << StoredCustomer{rec.fields, rec.lastUsed};
            }
        }
    }
    return plan;
}
