// The invoice store without the windows: an invoice kept whole and read back exactly, the
// states of the close-out and the transitions they refuse, the day's serials, the remembered
// customers, odd files in the store's place, a full store, an unclean end, moving in the old
// journal and customer list, and the backup copy.
#include "app/FileRoutines.h"
#include "records/CustomerRecords.h"
#include "records/InvoiceJournal.h"
#include "records/InvoiceList.h"
#include "records/InvoiceStore.h"
#include "support/StoreFill.h"
#include "support/StoreSchemaV1.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Takes a store back to the version before the index of the searched texts' pieces.
void UndoSearchPieces(QSqlQuery& q) {
    // The triggers go before the table, so none is left naming a table that is no longer there.
    // The version number is not touched: the caller has to set user_version to the version it
    // imitates. A failed QVERIFY2 leaves this helper alone; the caller runs on.
    for (const char* statement :
         {"DROP TRIGGER invoice_pieces_insert", "DROP TRIGGER invoice_pieces_delete",
          "DROP TRIGGER invoice_pieces_update", "DROP TABLE invoice_pieces"})
        QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
}

// Takes a store back to the version before the payments (a test's way to make an older store).
void UndoGettingPaid(QSqlQuery& q) {
    // The steps run backwards from the newest store: the version that came last is undone first.
    UndoSearchPieces(q);
    // SQLite refuses to drop a column that an index or a trigger still uses, so those go first,
    // such as invoice_credit before credits_id. The month triggers are gone after this while the
    // table invoice_month stays; callers that go back further name the triggers with IF EXISTS and
    // then drop the table.
    for (const char* statement :
         {"DROP TABLE reminder", "DROP TABLE payment", "DROP INDEX invoice_unsettled",
          "DROP INDEX invoice_list_due", "DROP INDEX invoice_list_status",
          "DROP INDEX invoice_list_open", "DROP TRIGGER invoice_month_insert",
          "DROP TRIGGER invoice_month_delete", "DROP TRIGGER invoice_month_update",
          "ALTER TABLE invoice DROP COLUMN paid", "ALTER TABLE invoice DROP COLUMN credited",
          "ALTER TABLE invoice DROP COLUMN open_amount", "DROP INDEX invoice_credit",
          "ALTER TABLE invoice DROP COLUMN credits_id", "ALTER TABLE invoice DROP COLUMN due_date"})
        QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
}
} // namespace

namespace {

// A printed invoice with awkward values in many fields, so that a store which trims, rounds or
// reinterprets a text is caught when it is read back. Number and date are set independently, so a
// test of days and serials passes a pair that agree: 45-3 goes with 14 February, the 45th day of
// the year (31 + 14).
StoredInvoice Invoice(const QString& number, const QDate& date = QDate(2026, 2, 14)) {
    StoredInvoice in;
    InvoicePrintData& p = in.data;
    p.business = {
        QStringLiteral("Vandrel Tools"), QStringLiteral("1 Main St"), QStringLiteral("PO Box 7"),
        QStringLiteral("Springfield"),   QStringLiteral("IL"),        QStringLiteral("62704"),
        QStringLiteral("555-0100"),      QStringLiteral("555-0101"),  QStringLiteral("12-3456789")};
    p.remittance = false;
    p.colour = true;
    p.discountDays = QStringLiteral("10");
    // The name holds ß, an umlaut, an ampersand and quotes. Its folded form is what the searches
    // for "sohne" rely on further down.
    p.customerName = QStringLiteral("Groß & Söhne, \"Ltd\"");
    // A text that begins like a spreadsheet formula has to stay a text.
    p.customerStreet = QStringLiteral("=2+3 Elm St");
    // Blanks alone, and in the city blanks at both ends, have to come back untrimmed. The state is
    // not set at all, which is how the reading test sees a null string come back as an empty one.
    p.customerSecondLine = QStringLiteral("   ");
    p.customerCity = QStringLiteral(" Hamburg ");
    p.customerZip = QStringLiteral("20095");
    p.customerAccount = QStringLiteral("040-1234");
    in.number = number;
    // The number as printed carries a prefix, while in.number is the bare one that year, day and
    // serial are read from; the two are kept apart in the store.
    p.invoiceNumber = QStringLiteral("Inv# ") + number;
    p.reference = QStringLiteral("PO 77");
    p.date = date;
    p.rowRates = {QStringLiteral("19 %"), QStringLiteral("7 %")};
    p.sellerLines = {QStringLiteral("VAT ID: DE123456789")};
    // The first tax line has no note and the second has one with quotes, so both the empty and the
    // filled third field make the round trip.
    p.taxLines = {{QStringLiteral("VAT 19 % of 3,75 €"), QStringLiteral("0,71 €"), QString()},
                  {QStringLiteral("VAT 0 % of 10,00 €"), QStringLiteral("0,00 €"),
                   QStringLiteral("Steuerfrei \"§ 4\"")}};
    p.iban = QStringLiteral("DE89370400440532013000");
    p.bic = QStringLiteral("COBADEFFXXX");
    in.einvoice = R"({"format":1})";
    // One long description of more than 300 characters and one line with a negative amount, so
    // neither length nor sign is lost.
    p.rows = {{QStringLiteral("3"), QStringLiteral("Widget, long ") + QString(300, u'w'),
               QStringLiteral("$1.25"), QStringLiteral("$3.75")},
              {QStringLiteral("1"), QStringLiteral("Credit"), QStringLiteral("-$0.01"),
               QStringLiteral("-$0.01")}};
    p.subTotal = QStringLiteral("$3.74");
    p.labor = QStringLiteral("$10.00");
    p.shipping = QStringLiteral("$0.00");
    p.misc = QStringLiteral("-$1.00");
    p.tax = QStringLiteral("$0.94");
    p.grandTotal = QStringLiteral("$13.68");
    p.discount = QStringLiteral("2% 10 days");
    // The exact amounts count in ten-thousandths, so $3.74 is 37400. They add up: 37400 + 100000 +
    // 0 - 10000 + 9350 = 136750, that is $13.675, while the text above says $13.68. The discount
    // is 2 % of it, 2735. Because the texts are rounded, a store that rebuilt the amounts from
    // them would fail the comparison.
    p.exact = {Money::fromUnits(37400),  Money::fromUnits(100000), Money(),
               Money::fromUnits(-10000), Money::fromUnits(9350),   Money::fromUnits(136750),
               Money::fromUnits(2735)};
    // One price and one extension for each row above, in the same order: 3 at 12500 make 37500,
    // and the credit is -100.
    in.linePrices = {Money::fromUnits(12500), Money::fromUnits(-100)};
    in.lineExtensions = {Money::fromUnits(37500), Money::fromUnits(-100)};
    in.currency = QStringLiteral("USD");
    in.currencyDecimals = 2;
    in.options = QStringLiteral("tax=material;rate=6.25");
    in.sheet.paper = QSizeF(11906, 16838);
    in.sheet.printable = QRectF(0, 0, 11906, 16838);
    return in;
}

// Filled by position, so the order has to follow the fields of CustomerFields. The fields after
// the telephone (country, VAT identifier, buyer reference) are left at their defaults, which stand
// for a customer without them.
CustomerFields Customer(const QString& name, const QString& street = QStringLiteral("1 Elm")) {
    return {name,
            street,
            QString(),
            QStringLiteral("Springfield"),
            QStringLiteral("IL"),
            QStringLiteral("62704"),
            QStringLiteral("555-0100")};
}

// Keeps the order of the list, because the callers compare the order of the matches as well as the
// names.
QStringList NamesOf(const QList<StoredCustomer>& customers) {
    QStringList names;
    for (const StoredCustomer& c : customers)
        names << c.fields.name;
    return names;
}

// The store's failure message, or empty when the call did not fail.
QString FailureOf(const std::function<void()>& call) {
    // Catches the store's own failure type and nothing else: another exception goes on to the test
    // framework and is not mistaken for a refusal. Since an empty result means success, a failure
    // without a message would look like one.
    try {
        call();
    } catch (const LorvexFailure& failure) {
        return failure.message();
    }
    return {};
}

// A file's bytes; what a link leads to, or the kind of file for a pipe or a folder (never opened).
QByteArray Bytes(const QString& path) {
    const QFileInfo info(path);
    // The link is tested first because exists() follows links: a link to nothing would count as
    // absent, and a link to a file as that file. The text with the target changes if the link is
    // replaced or led elsewhere.
    if (info.isSymLink())
        return "link to " + QFile::encodeName(info.symLinkTarget());
    // Opening a pipe for reading would wait for a writer and hang the test, hence the fixed text.
    if (info.exists() && !info.isFile())
        return "not an ordinary file";
    // A file that is absent or cannot be read gives a marker of its own, so it differs from an
    // empty file when the bytes before and after are compared.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QByteArray Journal(const QByteArray& lines, bool bom = true) {
    return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
           InvoiceJournal::CsvRecord(InvoiceJournal::JournalHeader()) + lines;
}

QByteArray JournalLine(const QString& number, const QString& date, const QString& total,
                       const QString& customer = QStringLiteral("Ada")) {
    // Twelve fields, the width the reader asks for. The fixed 0.50 is the tax, which the import
    // test finds again as 5000 units. The total is the caller's and is not worked out from the
    // fixed amounts, so it can be negative or unreadable. The PDF path is put under 2026 whatever
    // the date says.
    return InvoiceJournal::JournalRecord({number, date, customer, QString(),
                                          QStringLiteral("10.00"), QStringLiteral("0.50"),
                                          QString(), QString(), QString(), total, QString(),
                                          QStringLiteral("2026/") + number + ".pdf"});
}

} // namespace

// The tests share no store: each makes its own temporary folder and opens its stores there, so
// they can run alone and in any order. A slot ending in _data supplies the rows for the slot of
// the same name, which Qt runs once for each row.
class tst_InvoiceStore : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, also after one that failed, so that what
    // one of them set does not reach the next.
    void cleanup() { ResetCoreState(); }
    void invoiceReadsBackWhole();
    void stateTransitions_data();
    void stateTransitions();
    void unfinishedAndSerials();
    void numberOncePerYear();
    void customers();
    void reminders();
    void invoiceList();
    void monthSumsFollowTheInvoices();
    void wordsThroughTheIndexOfPieces();
    void sumsAddedUpInPieces();
    void storeBeforeTheListOpens();
    void oddStores_data();
    void oddStores();
    void fullStoreWritesNothing();
    void uncleanEndIsChecked();
    void schemaOfANewStore();
    void storeBeforeTheEInvoice();
    void firstSchemaIsBroughtUp();
    void buyerDetailsKept_data();
    void buyerDetailsKept();
    void itemRatesKept();
    void importPlan_data();
    void importPlan();
    void importIsOneTransaction();
    void backup();
};

void tst_InvoiceStore::invoiceReadsBackWhole() {
    QTemporaryDir dir;
    // The folder Invoices does not exist yet; opening the store has to make it.
    const QString path = dir.filePath(QStringLiteral("Invoices/invoices.sqlite"));
    const StoredInvoice written = Invoice(QStringLiteral("45-3"));
    qint64 id = 0;
    {
        // The first store lives in a block of its own and is closed in it. The store locks its
        // file exclusively, so a second one could not open the path while the first has it.
        // Reading through a new object also proves that the values come from the file and not from
        // memory.
        InvoiceStore store;
        QVERIFY(store.open(path).created);
        id = store.addPrinted(written);
        store.close();
    }
    InvoiceStore store;
    const InvoiceStore::Opening opening = store.open(path);
    // After a proper close the store is neither new nor marked as left open; the test of the
    // unclean end covers the other case.
    QVERIFY(!opening.created && !opening.uncleanEnd);
    const std::optional<StoredInvoice> read = store.invoice(id);
    QVERIFY(read);
    const InvoicePrintData &a = read->data, &b = written.data;
    // Year, day and serial were not set by the test. They come from the date and the number: 45-3
    // of 14 February 2026 gives 2026, 45 and 3.
    QCOMPARE(read->year, 2026);
    QCOMPARE(read->day, 45);
    QCOMPARE(read->serial, 3);
    QCOMPARE(read->state, InvoiceState::Printed);
    QCOMPARE(a.business, b.business);
    QCOMPARE(a.invoiceNumber, QStringLiteral("Inv# 45-3")); // as printed
    QCOMPARE(read->number, QStringLiteral("45-3"));
    QCOMPARE(a.date, b.date);
    QCOMPARE(a.remittance, b.remittance);
    QCOMPARE(a.colour, b.colour);
    QCOMPARE(a.discountDays, b.discountDays);
    const QStringList customerA{a.customerName,    a.customerStreet, a.customerSecondLine,
                                a.customerCity,    a.customerState,  a.customerZip,
                                a.customerAccount, a.reference};
    const QStringList customerB{b.customerName,    b.customerStreet, b.customerSecondLine,
                                b.customerCity,    b.customerState,  b.customerZip,
                                b.customerAccount, b.reference};
    QCOMPARE(customerA, customerB);
    QCOMPARE(a.customerState, QStringLiteral("")); // an empty box stays empty, never NULL
    // The sizes are compared first, since a failed QCOMPARE leaves the test and the loop can then
    // index both lists without running past the shorter one.
    QCOMPARE(a.rows.size(), b.rows.size());
    for (qsizetype i = 0; i < a.rows.size(); ++i) {
        QCOMPARE(a.rows[i].quantity, b.rows[i].quantity);
        QCOMPARE(a.rows[i].description, b.rows[i].description);
        QCOMPARE(a.rows[i].price, b.rows[i].price);
        QCOMPARE(a.rows[i].total, b.rows[i].total);
    }
    QCOMPARE(read->linePrices, written.linePrices);
    QCOMPARE(read->lineExtensions, written.lineExtensions);
    // What the paper shows of the European details comes back as it was printed.
    QCOMPARE(a.rowRates, b.rowRates);
    QCOMPARE(a.sellerLines, b.sellerLines);
    QCOMPARE(a.taxLines, b.taxLines);
    QCOMPARE(a.iban, b.iban);
    QCOMPARE(a.bic, b.bic);
    QCOMPARE(read->einvoice, written.einvoice);
    const QStringList textsA{a.subTotal, a.labor,      a.shipping, a.misc,
                             a.tax,      a.grandTotal, a.discount};
    const QStringList textsB{b.subTotal, b.labor,      b.shipping, b.misc,
                             b.tax,      b.grandTotal, b.discount};
    QCOMPARE(textsA, textsB);
    // Compared as Money, without any text in between, so a loss of half a cent would show: the
    // grand total is 136750 units and not the 136800 that its printed text amounts to.
    const QList<Money> exactA{a.exact.subTotal, a.exact.labor,      a.exact.shipping, a.exact.misc,
                              a.exact.tax,      a.exact.grandTotal, a.exact.discount};
    const QList<Money> exactB{b.exact.subTotal, b.exact.labor,      b.exact.shipping, b.exact.misc,
                              b.exact.tax,      b.exact.grandTotal, b.exact.discount};
    QCOMPARE(exactA, exactB);
    QCOMPARE(read->currency, written.currency);
    QCOMPARE(read->currencyDecimals, written.currencyDecimals);
    QCOMPARE(read->options, written.options);
    QCOMPARE(read->sheet.paper, written.sheet.paper);
    QCOMPARE(read->sheet.printable, written.sheet.printable);
    QVERIFY(!read->totalsOnly);
}

// Each call from each state: allowed ones move the invoice on, the others fail and change
// nothing.
void tst_InvoiceStore::stateTransitions_data() {
    // Makes the full table of four states by four calls, 16 rows. Six of them are allowed moves;
    // for the other ten "to" stays empty, which the test reads as a refusal. A move added to the
    // store needs its entry in "allowed", otherwise its row expects a failure.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("to"); // empty: refused; "gone": deleted
    const QStringList states{QStringLiteral("printed"), QStringLiteral("confirmed"),
                             QStringLiteral("kept"), QStringLiteral("nocopy")};
    const QMap<QString, QStringList> allowed{
        {QStringLiteral("confirm"), {QStringLiteral("printed>confirmed")}},
        {QStringLiteral("discard"), {QStringLiteral("printed>gone")}},
        {QStringLiteral("kept"), {QStringLiteral("confirmed>kept"), QStringLiteral("nocopy>kept")}},
        {QStringLiteral("nocopy"),
         {QStringLiteral("confirmed>nocopy"), QStringLiteral("nocopy>nocopy")}}};
    for (const QString& from : states) {
        for (auto it = allowed.begin(); it != allowed.end(); ++it) {
            QString to;
            // A move is written "from>to". For the state "nocopy" and the call "kept" the entry
            // "nocopy>kept" matches on its first part and gives "kept"; the state "printed"
            // matches neither entry of that call and leaves "to" empty.
            for (const QString& move : it.value())
                if (move.section(u'>', 0, 0) == from)
                    to = move.section(u'>', 1);
            QTest::addRow("%s %s", qPrintable(from), qPrintable(it.key()))
                << from << it.key() << to;
        }
    }
}

void tst_InvoiceStore::stateTransitions() {
    QFETCH(QString, from);
    QFETCH(QString, call);
    QFETCH(QString, to);
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    const qint64 id = store.addPrinted(Invoice(QStringLiteral("45-1")));
    // The starting state is reached by the store's own calls, not by writing to the table. Kept
    // and nocopy both lie behind a confirmation, so the confirm comes first for either of them.
    if (from != u"printed")
        store.confirm(id);
    if (from == u"kept")
        store.markKept(id, QStringLiteral("2026/45-1.pdf"));
    if (from == u"nocopy")
        store.markNoCopy(id, QStringLiteral("disk full"));
    // Reads the state afresh from the store at each call. The names are indexed by the value of
    // the enum, so their order has to follow InvoiceState; a state put in between would shift
    // them. An invoice that is no longer found counts as "gone".
    const auto stateOf = [&]() -> QString {
        const auto in = store.invoice(id);
        if (!in)
            return QStringLiteral("gone");
        const QStringList names{QStringLiteral("printed"), QStringLiteral("confirmed"),
                                QStringLiteral("kept"), QStringLiteral("nocopy")};
        return names[int(in->state)];
    };
    // Checks the preparation, so a wrong starting state is not taken for a wrong transition.
    QCOMPARE(stateOf(), from);
    const QString failure = FailureOf([&] {
        if (call == u"confirm")
            store.confirm(id);
        else if (call == u"discard")
            store.discard(id);
        else if (call == u"kept")
            store.markKept(id, QStringLiteral("2026/45-1.pdf"));
        else
            store.markNoCopy(id, QStringLiteral("the folder is read-only"));
    });
    // A refusal has to do two things: report a failure and leave the state alone. An allowed call
    // has to give no message and arrive at the new state.
    if (to.isEmpty()) {
        QVERIFY2(!failure.isEmpty(), "refused");
        QCOMPARE(stateOf(), from);
    } else {
        QCOMPARE(failure, QString());
        QCOMPARE(stateOf(), to);
    }
    if (to == u"kept")
        QCOMPARE(store.invoice(id)->pdfFile, QStringLiteral("2026/45-1.pdf"));
    // For the row "nocopy" to "nocopy" the fault was "disk full" before, so this also shows that a
    // later reason replaces the earlier one.
    if (to == u"nocopy")
        QCOMPARE(store.invoice(id)->copyFault, QStringLiteral("the folder is read-only"));
    // Confirming remembers the customer in the same step.
    QCOMPARE(bool(store.customer(Invoice({}).data.customerName)),
             from != u"printed" || to == u"confirmed");
}

void tst_InvoiceStore::unfinishedAndSerials() {
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    // Four invoices of 2026 stand at different steps, and the one of 2025 shares day 45 with three
    // of them but has a higher serial, so a query that forgot the year would answer 9 instead of
    // 7.
    const qint64 printed = store.addPrinted(Invoice(QStringLiteral("45-1")));
    const qint64 confirmed = store.addPrinted(Invoice(QStringLiteral("45-2")));
    const qint64 kept = store.addPrinted(Invoice(QStringLiteral("45-7")));
    const qint64 done = store.addPrinted(Invoice(QStringLiteral("46-1"), QDate(2026, 2, 15)));
    store.addPrinted(Invoice(QStringLiteral("45-9"), QDate(2025, 2, 14)));
    store.confirm(confirmed);
    store.confirm(kept);
    store.markKept(kept, QStringLiteral("2026/45-7.pdf"));
    store.confirm(done);
    store.markKept(done, QStringLiteral("2026/46-1.pdf"));
    // Kept alone is not finished: this call clears the last open step, and it is what sets the
    // invoice of day 46 apart from 45-7, which is kept too.
    store.markJournalWritten(done);
    QList<qint64> open;
    for (const StoredInvoice& in : store.unfinished())
        open << in.id;
    // The one kept with its journal line written is done; the others wait for their next step.
    QCOMPARE(open.size(), 4);
    QVERIFY(open.contains(printed) && open.contains(confirmed) && open.contains(kept));
    QVERIFY(!open.contains(done));
    // An invoice printed but not answered keeps its number too; years are apart.
    QCOMPARE(store.highestSerial(2026, 45), 7);
    QCOMPARE(store.highestSerial(2026, 46), 1);
    QCOMPARE(store.highestSerial(2025, 45), 9);
    QCOMPARE(store.highestSerial(2027, 45), 0);
    store.discard(printed);
    // Discarding 45-1 leaves a gap below and does not move the highest serial, since 45-7 is still
    // there.
    QCOMPARE(store.highestSerial(2026, 45), 7);
}

void tst_InvoiceStore::numberOncePerYear() {
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    store.addPrinted(Invoice(QStringLiteral("4-1"), QDate(2026, 1, 4)));
    // The refusal names the number and the year, and the count below shows that the second invoice
    // left nothing behind. It is the year that decides: the same number with a date in 2027 is
    // taken.
    const QString again =
        FailureOf([&] { store.addPrinted(Invoice(QStringLiteral("4-1"), QDate(2026, 1, 4))); });
    QVERIFY2(again.contains(QStringLiteral("invoice 4-1 of 2026 is recorded already")),
             qPrintable(again));
    QCOMPARE(store.invoiceCount(), 1);
    // "4-1" comes back every year.
    QCOMPARE(
        FailureOf([&] { store.addPrinted(Invoice(QStringLiteral("4-1"), QDate(2027, 1, 4))); }),
        QString());
    QCOMPARE(store.invoiceCount(), 2);
}

void tst_InvoiceStore::customers() {
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    // The days rise from call to call because the matches are listed by last use, the newest
    // first.
    QVERIFY(store.rememberCustomer(Customer(QStringLiteral("Groß")), QDate(2026, 2, 1)));
    QVERIFY(store.rememberCustomer(Customer(QStringLiteral("Ada Lovelace")), QDate(2026, 2, 2)));
    QVERIFY(store.rememberCustomer(Customer(QStringLiteral("Bob Adams")), QDate(2026, 2, 3)));
    // A name of blanks alone is no customer: the call returns false instead of failing, and the
    // count below stays at three.
    QVERIFY(!store.rememberCustomer(Customer(QStringLiteral("   ")), QDate(2026, 2, 3)));
    // The same customer by its folded name: the newest boxes win and it moves to the top.
    QVERIFY(store.rememberCustomer(Customer(QStringLiteral(" GROSS "), QStringLiteral("2 Oak")),
                                   QDate(2026, 2, 4)));
    QCOMPARE(store.customerCount(), 3);
    // "a" is found in both names at any place, and the customer used on 3 February comes before
    // the one of 2 February.
    QCOMPARE(NamesOf(store.matchingCustomers(QStringLiteral("a"))),
             (QStringList{QStringLiteral("Bob Adams"), QStringLiteral("Ada Lovelace")}));
    // The typed text is trimmed and folded, so "  ss " finds what was first stored as "Groß". The
    // name comes back as it was last typed, blanks included; folding serves the comparison and not
    // the display.
    QCOMPARE(NamesOf(store.matchingCustomers(QStringLiteral("  ss "))),
             QStringList{QStringLiteral(" GROSS ")});
    QCOMPARE(store.customer(QStringLiteral("groß"))->fields.street, QStringLiteral("2 Oak"));
    QCOMPARE(store.customer(QStringLiteral("groß"))->lastUsed, QDate(2026, 2, 4));
    // The limit cuts after the ordering, so it is the most recent match that stays.
    QCOMPARE(NamesOf(store.matchingCustomers(QStringLiteral("a"), 1)),
             QStringList{QStringLiteral("Bob Adams")});
    QVERIFY(store.matchingCustomers(QStringLiteral(" ")).isEmpty());
    QVERIFY(store.matchingCustomers(QStringLiteral("%")).isEmpty()); // no pattern characters
    // Accents ignored; a text of three letters or more is found through the index of pieces,
    // a quote in it is no query syntax.
    QVERIFY(
        store.rememberCustomer(Customer(QStringLiteral("Zoë \"Zed\" Brontë")), QDate(2026, 2, 5)));
    // The texts take different ways to the same customer: "zoe" and "ONTE" are long enough for the
    // index, "e \"z" crosses a blank and holds a quote, and "oe" has two letters and has to be
    // found without the index.
    for (const char* typed : {"zoe", "ZOË", "ONTE", "e \"z", "oe"})
        QCOMPARE(NamesOf(store.matchingCustomers(QString::fromUtf8(typed))),
                 QStringList{QStringLiteral("Zoë \"Zed\" Brontë")});
    QCOMPARE(NamesOf(store.matchingCustomers(QStringLiteral("ross"))),
             QStringList{QStringLiteral(" GROSS ")});
    // Forgetting has to take the customer out of the search index as well, which the search for
    // "zoe" after it checks.
    QVERIFY(store.forgetCustomer(QStringLiteral("zoë \"zed\" brontë")));
    QVERIFY(store.matchingCustomers(QStringLiteral("zoe")).isEmpty());
    QVERIFY(store.forgetCustomer(QStringLiteral("ada lovelace ")));
    // Nothing is left to forget, and the call says so by returning false.
    QVERIFY(!store.forgetCustomer(QStringLiteral("ada lovelace")));
    QCOMPARE(NamesOf(store.matchingCustomers(QStringLiteral("a"))),
             QStringList{QStringLiteral("Bob Adams")});
}

// The list of printed invoices: each column's order (references in their natural order,
// customers without case or accents, alike rows in the order of printing), a page, the period
// and the words, the sums exact, and a sum past the money type's range leaving the others shown.
void tst_InvoiceStore::invoiceList() {
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    // Prints one invoice and, unless told otherwise, confirms it. Customer, reference and grand
    // total are given; the other amounts stay those of Invoice(), so each subtotal is 37400 units
    // and the sums below can be worked out by hand.
    const auto add = [&](const char* number, const QDate& date, const QString& customer,
                         const char* reference, qint64 total, bool confirmed = true) {
        StoredInvoice in = Invoice(QString::fromLatin1(number), date);
        in.data.customerName = customer;
        in.data.reference = QString::fromLatin1(reference);
        in.data.exact.grandTotal = Money::fromUnits(total);
        const qint64 id = store.addPrinted(in);
        if (confirmed)
            store.confirm(id);
    };
    add("45-1", QDate(2026, 2, 14), QStringLiteral("Zoë Quill"), "R10", 1000000);
    add("45-2", QDate(2026, 2, 14), QStringLiteral("ada lind"), "R2", 2100);
    add("46-1", QDate(2026, 2, 15), QStringLiteral("Bo Moss"), "r1", 1100);
    // Left unconfirmed on purpose: its reference R3 and its total would show up in the lists and
    // sums below if printed invoices without an answer were counted.
    add("47-1", QDate(2026, 2, 16), QStringLiteral("Cy"), "R3", 500, false); // not answered
    add("1-1", QDate(2025, 1, 1), QStringLiteral("Ada Lind"), "", 300);
    // Returns the numbers in the order found, which is short to compare. By default it asks for
    // one page of 100 from the start, more than the test has.
    const auto numbers = [&](InvoiceListOrder order, bool descending,
                             const InvoiceListQuery& query = {}, qint64 offset = 0,
                             int limit = 100) {
        QStringList found;
        for (const InvoiceListRow& row :
             store.listInvoices(query, order, descending, offset, limit))
            found << row.number;
        return found;
    };
    using O = InvoiceListOrder;
    // The empty reference comes first, then r1, R2 and R10: case is ignored and the digits are
    // compared as a number. As plain text R10 would stand before R2.
    QCOMPARE(numbers(O::Reference, false), (QStringList{"1-1", "46-1", "45-2", "45-1"}));
    // "ada lind" and "Ada Lind" have the same key, so the order of printing decides and 45-2 comes
    // before 1-1, although 1-1 has the earlier date.
    QCOMPARE(numbers(O::Customer, false), (QStringList{"45-2", "1-1", "46-1", "45-1"}));
    // Turning the order round turns the ties as well: of the two invoices of 14 February the later
    // print, 45-2, comes first.
    QCOMPARE(numbers(O::Date, true), (QStringList{"46-1", "45-2", "45-1", "1-1"}));
    QCOMPARE(numbers(O::Number, false), (QStringList{"1-1", "45-1", "45-2", "46-1"}));
    // The totals downwards are 1000000, 2100, 1100 and 300. Skipping one and taking two gives 45-2
    // and 46-1.
    QCOMPARE(numbers(O::Total, true, {}, 1, 2), (QStringList{"45-2", "46-1"}));
    QCOMPARE(NaturalKey(u"R2") < NaturalKey(u"r10"), true);
    // Leading zeros do not count in the key, so R002 and r2 are the same reference to the list.
    QCOMPARE(NaturalKey(u"R002"), NaturalKey(u"r2"));
    // Words: each in any column, case and accents ignored; an amount read whole.
    InvoiceListQuery query;
    query.words = {{ListFolded(u"ZOE"), {}}};
    QCOMPARE(numbers(O::Date, true, query), QStringList{"45-1"});
    // All words have to be found, each in whatever column it likes: "lind" alone fits 45-2 and
    // 1-1, and "2026" leaves out the one of 2025.
    query.words = {{ListFolded(u"LIND"), {}}, {ListFolded(u"2026"), {}}};
    QCOMPARE(numbers(O::Date, true, query), QStringList{"45-2"});
    // The word carries an amount besides its text. The row is found by its grand total of 1100
    // units, so a match of the amount is enough even where the text does not fit.
    query.words = {{QStringLiteral("x"), Money::fromUnits(1100)}};
    QCOMPARE(numbers(O::Date, true, query), QStringList{"46-1"});
    // A period's sums, exact.
    query = {};
    query.year = 2026;
    query.month = 2;
    // Three confirmed invoices lie in February 2026. Index 0 is the subtotal, 3 times 37400, and
    // index 5 the grand total, 1000000 + 2100 + 1100 = 1003200.
    InvoiceListSums sums = store.sumInvoices(query);
    QCOMPARE(sums.count, 3);
    QCOMPARE(sums.sums[0], Money::fromUnits(3 * 37400));
    QCOMPARE(sums.sums[5], Money::fromUnits(1003200));
    query.month = 3;
    QCOMPARE(store.sumInvoices(query).count, 0);
    // A period without invoices has a sum of zero, which is not the same as the missing sum that
    // an overflow leaves.
    QCOMPARE(store.sumInvoices(query).sums[5], Money());
    // One total past the range: that sum alone is not added up.
    add("2-1", QDate(2025, 1, 2), QStringLiteral("Big"), "",
        std::numeric_limits<qint64>::max() - 100);
    query = {};
    query.year = 2025;
    sums = store.sumInvoices(query);
    QCOMPARE(sums.count, 2);
    QVERIFY(!sums.sums[5]);
    QCOMPARE(sums.sums[0], Money::fromUnits(2 * 37400));
    QCOMPARE(store.invoiceYears(), (QList<int>{2026, 2025}));
    // The sums read the index of dates alone.
    QSqlQuery plan(store.database());
    // The fourth column of EXPLAIN QUERY PLAN is the text of the step. "COVERING INDEX" in it
    // means that SQLite answers from the index without visiting the table's rows; a column added
    // to the sums but not to the index would end that.
    QVERIFY(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT count(*), SUM(sub_total), "
                                     "SUM(grand_total) FROM invoice WHERE state <> 'printed' AND "
                                     "date >= '2026-01-01' AND date < '2027-01-01'")));
    QVERIFY(plan.next());
    QVERIFY2(plan.value(3).toString().contains(QStringLiteral("COVERING INDEX invoice_sums")),
             qPrintable(plan.value(3).toString()));
}

// A store written before the list's keys and the pick list's index (store version 2) is brought
// up to date when opened: its invoices are listed and searched, its customers found.
// The sums of a period without words come from the months' sums: through every step of the
// close-out, an import and a store of the version before them, they equal the sums of the
// invoices themselves, for every period.
void tst_InvoiceStore::monthSumsFollowTheInvoices() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sqlite"));
    // Held by a pointer so that the store can be closed and replaced by a new one later on. The
    // lambda below takes the pointer by reference and so follows the change.
    auto store = std::make_unique<InvoiceStore>();
    store->open(path);
    // Compares the store's sums with those of a plain query over the invoices, for every period of
    // the two years. It is called after each step, and "step" goes into the message so that a
    // failure names where it arose. A QVERIFY that fails here leaves the lambda and not the test.
    const auto check = [&](const char* step) {
        // The one element to begin with has no year and means all time. With a year, four quarters
        // and twelve months for each of two years this makes 1 + 2 * 17 = 35 periods.
        std::vector<InvoiceListQuery> periods(1);
        for (const int year : {2025, 2026}) {
            periods.push_back({year, 0, 0, {}});
            for (int quarter = 1; quarter <= 4; ++quarter)
                periods.push_back({year, quarter, 0, {}});
            for (int month = 1; month <= 12; ++month)
                periods.push_back({year, 0, month, {}});
        }
        for (const InvoiceListQuery& period : periods) {
            // A condition that is true for each row, so the query for all time needs no form of
            // its own.
            QString range = QStringLiteral("1");
            if (period.year != 0) {
                QDate first(period.year, 1, 1), last(period.year + 1, 1, 1);
                if (period.quarter != 0) {
                    // Quarter q begins in month 3q - 2: quarter 2 gives month 4, so the range runs
                    // from 1 April up to but not including 1 July. The open end needs no knowledge
                    // of a month's length.
                    first = QDate(period.year, 3 * period.quarter - 2, 1);
                    last = first.addMonths(3);
                } else if (period.month != 0) {
                    first = QDate(period.year, period.month, 1);
                    last = first.addMonths(1);
                }
                range = QStringLiteral("date >= '%1' AND date < '%2'")
                            .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate));
            }
            QSqlQuery q(store->database());
            // TOTAL gives 0.0 for no rows, where SUM would give NULL, so the empty periods compare
            // as zero. It counts in floating point, which is exact for amounts as small as these.
            // The columns stand in the order of the sums' indexes, from the subtotal at 0 to the
            // grand total at 5.
            QVERIFY(q.exec(QStringLiteral("SELECT count(*), TOTAL(sub_total), TOTAL(tax), "
                                          "TOTAL(labor), TOTAL(shipping), TOTAL(misc), "
                                          "TOTAL(grand_total) FROM invoice WHERE state <> "
                                          "'printed' AND %1")
                               .arg(range)));
            QVERIFY(q.next());
            const InvoiceListSums sums = store->sumInvoices(period);
            const QString where = QStringLiteral("%1 %2/%3/%4")
                                      .arg(step)
                                      .arg(period.year)
                                      .arg(period.quarter)
                                      .arg(period.month);
            QVERIFY2(sums.count == q.value(0).toLongLong(), qPrintable(where));
            for (int s = 0; s < 6; ++s)
                QVERIFY2(sums.sums[s] == Money::fromUnits(qint64(q.value(1 + s).toDouble())),
                         qPrintable(where));
        }
    };
    check("empty");
    StoredInvoice in = Invoice(QStringLiteral("45-1"), QDate(2026, 2, 14));
    // Printed but not answered yet, so the sums must not move until the confirmation below.
    const qint64 first = store->addPrinted(in);
    check("printed");
    store->confirm(first);
    check("confirmed");
    in = Invoice(QStringLiteral("100-1"), QDate(2026, 4, 10));
    // A negative total in another month shows that the months' sums can go down as well as up.
    in.data.exact.grandTotal = Money::fromUnits(-5000);
    const qint64 second = store->addPrinted(in);
    store->confirm(second);
    store->markNoCopy(second, QStringLiteral("disk full"));
    // The steps after the confirmation change the invoice's row without changing what it adds to
    // its month; counting it again at one of them would show in the check.
    store->planCopy(first, QStringLiteral("a.pdf"));
    store->markKept(first, QStringLiteral("a.pdf"));
    store->markJournalWritten(first);
    check("kept");
    in = Invoice(QStringLiteral("101-1"), QDate(2026, 4, 11));
    // Printed and discarded without a confirmation, so the invoice has to enter and leave April
    // with no trace in the sums.
    store->discard(store->addPrinted(in));
    check("discarded");
    // No journal and no customer list give an empty plan, which the test fills by hand with a
    // single invoice.
    ImportPlan plan = PlanImport(nullptr, nullptr);
    StoredInvoice imported = Invoice(QStringLiteral("365-1"), QDate(2025, 12, 31));
    // An imported invoice has its totals and no lines, and arrives in the state Kept. It never
    // passes through a confirmation, so its month has to gain the sums as the row is inserted.
    imported.totalsOnly = true;
    imported.state = InvoiceState::Kept;
    imported.year = 2025;
    imported.linePrices.clear();
    imported.lineExtensions.clear();
    imported.data.rows.clear();
    plan.invoices << imported;
    store->writeImport(plan);
    check("imported");
    // A store of the version before the months' sums gets them once, from its invoices.
    store->close();
    {
        // A plain connection under a name of its own changes the file behind the store's back. The
        // database and query objects have to be gone before removeDatabase, which is why they live
        // in this block.
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "previous");
        old.setDatabaseName(path);
        QVERIFY(old.open());
        QSqlQuery q(old);
        UndoGettingPaid(q);
        // The triggers were dropped by UndoGettingPaid already, hence IF EXISTS. Setting
        // user_version to 4 comes last and makes the next open carry out the steps that follow
        // that version.
        for (const char* statement : {"DROP TRIGGER IF EXISTS invoice_month_insert",
                                      "DROP TRIGGER IF EXISTS invoice_month_delete",
                                      "DROP TRIGGER IF EXISTS invoice_month_update",
                                      "DROP TABLE invoice_month", "PRAGMA user_version = 4"})
            QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
        old.close();
    }
    QSqlDatabase::removeDatabase("previous");
    store = std::make_unique<InvoiceStore>();
    store->open(path);
    check("brought up");
    QSqlQuery months(store->database());
    QVERIFY(months.exec(QStringLiteral("SELECT count(*) FROM invoice_month")) && months.next());
    // One row for each month that has counted invoices: February and April 2026 and December 2025.
    // The discarded invoice of April adds none.
    QCOMPARE(months.value(0).toInt(), 3);
}

// A store of more invoices than a search reads in the order before it asks the index of the
// texts' pieces: customers rare and common, references and totals of their own, one year.
void FillForSearch(InvoiceStore& store, const QString& path, int invoices) {
    // Makes many invoices quickly and then gives them searchable values by their id. Out of 20000
    // invoices 20 get the rare name, since 997 * 20 = 19940; out of 5000 it is 5. About a third
    // are the common name, and the rest share up to 50 numbered ones.
    StoreFill::AddInvoices(store, Invoice(QStringLiteral("1-1")), invoices);
    // The case for 997 is tested first, so an id divisible by both 997 and 3 gets the rare name.
    // The totals run from 0 to 299 whole currency units and repeat, which gives an amount such as
    // 150.00 several hits. The searched text no longer fits the changed columns and is set to NULL
    // to be made anew.
    StoreFill::Run(
        store, QStringLiteral("UPDATE invoice SET customer_name = CASE WHEN id % 997 = 0 THEN "
                              "'Zoë Brontë' WHEN id % 3 = 0 THEN 'Ada Quill' ELSE 'Customer ' || "
                              "(id % 50) END, reference = 'PO-' || id, grand_total = 10000 * (id "
                              "% 300), search_text = NULL"));
    store.close();
    store.open(path); // opened again, it makes the searched texts, and the index their pieces
}

// What the words find read plainly: every invoice's text, in the order of dates, newest first
// (or of customers), and their sums.
struct Plain {
    QList<qint64> ids;
    QList<qint64> byCustomer;
    qint64 count = 0;
    std::optional<Money> total; // none past the range of the money type
};
Plain PlainSearch(const InvoiceStore& store, const InvoiceListQuery& query) {
    // The plain reading shares no code with the store's search beyond the text column itself: a
    // scan with instr, which takes each character as it is. A fault in the index or in the paging
    // can therefore not hide in both.
    QString where = QStringLiteral("state <> 'printed'");
    QVariantList values;
    // The values are added in the order in which their question marks appear: the text of a word,
    // then its amount if it has one. Each word adds a condition of its own, so all of them have to
    // hold.
    for (const InvoiceListQuery::Word& word : query.words) {
        where += QStringLiteral(" AND (instr(search_text, ?) > 0%1)")
                     .arg(word.amount ? QStringLiteral(" OR grand_total = ?") : QString());
        values << word.folded;
        if (word.amount)
            values << qint64(word.amount->units());
    }
    Plain plain;
    // The same search runs once in each order. For equal dates the higher id comes first, and for
    // equal customers the lower one, as in the store's lists.
    for (const auto& [order, ids] :
         {std::pair{"date DESC, id DESC", &plain.ids}, {"customer_key, id", &plain.byCustomer}}) {
        QSqlQuery q(store.database());
        q.prepare(QStringLiteral("SELECT id, grand_total FROM invoice WHERE %1 ORDER BY %2")
                      .arg(where, QLatin1String(order)));
        for (const QVariant& v : values)
            q.addBindValue(v);
        // A function that returns a value cannot use QVERIFY, which returns nothing, so a broken
        // query ends the program here.
        if (!q.exec())
            qFatal("the plain search failed");
        // Begun anew in each of the two runs, otherwise the second order would double the count
        // and the total.
        plain.count = 0;
        qint64 total = 0;
        bool whole = true;
        while (q.next()) {
            *ids << q.value(0).toLongLong();
            ++plain.count;
            // Once an addition has overflowed, "whole" stays false and the addition is no longer
            // carried out, so the total ends as missing and not as a number that wrapped round.
            whole = whole && !__builtin_add_overflow(total, q.value(1).toLongLong(), &total);
        }
        plain.total = whole ? std::optional(Money::fromUnits(total)) : std::nullopt;
    }
    return plain;
}

// Whether the index holds the pieces of every text and no others: for a few three-letter words,
// the invoices the index finds are those whose text holds the word.
bool PiecesFollowTheTexts(const InvoiceStore& store) {
    // Three letters are the shortest text the index can find. The words cover names, references
    // and both decimal signs, so after a change of the locale either ".00" or ",00" would give
    // away pieces of the old texts left in the index.
    for (const char* word : {"zoe", "uil", "soh", ".00", ",00", "po-"}) {
        QSqlQuery pieces(store.database()), texts(store.database());
        pieces.prepare(
            QStringLiteral("SELECT count(*) FROM invoice_pieces WHERE invoice_pieces MATCH ?"));
        // In quotes the word is a phrase to the full-text search; without them the point, the
        // comma or the hyphen would be read as query syntax.
        pieces.addBindValue(u'"' + QString::fromUtf8(word) + u'"');
        texts.prepare(QStringLiteral("SELECT count(*) FROM invoice WHERE instr(search_text, ?)"));
        texts.addBindValue(QString::fromUtf8(word));
        if (!pieces.exec() || !pieces.next() || !texts.exec() || !texts.next() ||
            pieces.value(0).toLongLong() != texts.value(0).toLongLong()) {
            // The word is reported here because the callers check the mere yes or no.
            qWarning("the index of pieces is not that of the texts for \"%s\"", word);
            return false;
        }
    }
    return true;
}

QList<qint64> IdsOf(const QList<InvoiceListRow>& rows) {
    QList<qint64> ids;
    for (const InvoiceListRow& row : rows)
        ids << row.id;
    return ids;
}

// A word few invoices hold is found through the index of the texts' pieces, one that many hold
// by reading in the order (or through the index, when they are not among the first ones of the
// order), a word too short for the index by reading every invoice: each of them finds the same
// invoices as a plain reading of every text, in every order, page by page, and adds up the same
// sums.
void tst_InvoiceStore::wordsThroughTheIndexOfPieces() {
    // The searched texts and the typed amounts follow the locale, so "$150.00" among the words
    // needs a fixed one.
    PinnedLocale english(QStringLiteral("en_US"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sqlite"));
    InvoiceStore store;
    store.open(path);
    // 14,600 invoices of 1990, then 5,400 of 1991: "1990", held by many, is not among the newest.
    const int invoices = 20000;
    FillForSearch(store, path, invoices);
    // Puts the arguments of a page in one call and reduces the rows to their ids, which is what
    // the plain search returns.
    const auto list = [&](const InvoiceListQuery& query, InvoiceListOrder order, bool descending,
                          qint64 offset, int limit) {
        return IdsOf(store.listInvoices(query, order, descending, offset, limit));
    };
    // The words are chosen for the ways a search can take: rare and common ones, two words of
    // which one is rare, words held by no invoice, amounts with and without the currency sign, and
    // quotes. "e", "zq" and "ë" are too short for the index. "😀x" is two characters in three
    // UTF-16 units, so its length in QString does not tell whether the index can take it.
    const QStringList words{"zoe",
                            "ZOË",
                            "brontë",
                            "zoë quill",
                            "brontë customer",
                            "po-4999",
                            "po-49",
                            "customer",
                            "customer 4",
                            "quill",
                            "e",
                            "zq",
                            "ë",
                            "$150.00",
                            "150.00 zoe",
                            "a\"b",
                            "1990",
                            "1991",
                            "1990-01-0",
                            "zzzzzzzzzzzzz",
                            "po-5999 po-59",
                            "😀x",
                            "customer 49",
                            "ustomer 4 1",
                            "-\"-"};
    for (const QString& typed : words) {
        const InvoiceListQuery query = ListQuery(typed, 0, 0, 0);
        const Plain plain = PlainSearch(store, query);
        const QByteArray what = typed.toUtf8();
        // The whole list in one page first; then the first page as the window asks for it, and a
        // page from further down. The pages have to be cut from that same list, with no row
        // repeated or left out where the search changes its way. Past the end both sides give a
        // shorter or an empty list.
        QCOMPARE(list(query, InvoiceListOrder::Date, true, 0, invoices), plain.ids);
        QVERIFY2(list(query, InvoiceListOrder::Date, true, 0, InvoiceListModel::PageSize) ==
                     plain.ids.mid(0, InvoiceListModel::PageSize),
                 what);
        QVERIFY2(list(query, InvoiceListOrder::Date, true, 300, 40) == plain.ids.mid(300, 40),
                 what);
        // The other order sorts by a text key with many equal values, so the tie-break by id
        // decides most places here, and the page of 7 from place 5 would show a different one.
        QVERIFY2(list(query, InvoiceListOrder::Customer, false, 0, invoices) == plain.byCustomer,
                 what);
        QVERIFY2(list(query, InvoiceListOrder::Customer, false, 5, 7) == plain.byCustomer.mid(5, 7),
                 what);
        const InvoiceListSums sums = store.sumInvoices(query);
        // Index 5 is the grand total. A missing sum equals a missing one, so an overflow would
        // have to be seen by both sides.
        QVERIFY2(sums.count == plain.count && sums.sums[5] == plain.total, what);
    }
    // The rare words come through the index: without its pieces they find nothing, while a
    // word too short for it is still found by reading the invoices.
    const QList<qint64> shortWord =
        list(ListQuery("e", 0, 0, 0), InvoiceListOrder::Date, true, 0, InvoiceListModel::PageSize);
    // This special insert is a command of SQLite's full-text search: it empties the index and
    // leaves the invoices and their texts alone. It tells the two ways of searching apart, since
    // without it a rare word found by reading every invoice would look just the same.
    StoreFill::Run(
        store, QStringLiteral("INSERT INTO invoice_pieces (invoice_pieces) VALUES ('delete-all')"));
    QCOMPARE(list(ListQuery("zoe", 0, 0, 0), InvoiceListOrder::Date, true, 0, 100),
             QList<qint64>());
    QCOMPARE(
        list(ListQuery("e", 0, 0, 0), InvoiceListOrder::Date, true, 0, InvoiceListModel::PageSize),
        shortWord);
    // A full page of hits proves that the comparison above was not between two empty lists.
    QCOMPARE(shortWord.size(), InvoiceListModel::PageSize);
}

// The sums added up a piece at a time are the sums added up at once, as are those begun anew
// when the store changes in between; a sum past the range of the money type is missing alone.
void tst_InvoiceStore::sumsAddedUpInPieces() {
    PinnedLocale english(QStringLiteral("en_US"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sqlite"));
    InvoiceStore store;
    store.open(path);
    FillForSearch(store, path, 5000);
    // Adds up a query's sums in small pieces until addUpSums reports the end, and returns the sums
    // with the number of calls that were not yet the last. "between" runs once, after the third of
    // them, to change the store in the middle of the work.
    const auto inPieces = [&](const InvoiceListQuery& query, const std::function<void()>& between) {
        InvoiceListSumming summing = store.beginSums(query);
        // Small against the 5000 invoices, so that the work surely falls into several pieces.
        summing.piece = 100;
        int calls = 0;
        while (!store.addUpSums(summing, 0)) {
            if (++calls == 3 && between)
                between();
            // A summing that never came to its end would otherwise hang the test; the comparison
            // of the sums then fails instead.
            if (calls > 10000)
                break;
        }
        return std::pair{summing.sums, calls};
    };
    for (const char* typed : {"zoe", "customer", "e", "po-4999", "$150.00", "nobody"}) {
        const InvoiceListQuery query = ListQuery(QString::fromUtf8(typed), 0, 0, 0);
        const auto [sums, calls] = inPieces(query, {});
        // Shows that the sums were really added up in pieces. It also makes sure that the third
        // call, at which the store is changed below, is reached. "nobody" needs more than three
        // calls too, although it finds nothing.
        QVERIFY2(calls > 3, typed);
        const InvoiceListSums whole = store.sumInvoices(query);
        QVERIFY2(sums.count == whole.count && sums.sums == whole.sums, typed);
        QVERIFY2(whole.count == PlainSearch(store, query).count, typed);
    }
    // A print half-way: the sums are those of the store after it.
    const InvoiceListQuery zoe = ListQuery(QStringLiteral("zoe"), 0, 0, 0);
    // Counted before the new invoice, so the result can be told apart from sums that were finished
    // without noticing the change.
    const qint64 before = store.sumInvoices(zoe).count;
    StoredInvoice added = Invoice(QStringLiteral("200-1"), QDate(2026, 7, 19));
    added.data.customerName = QStringLiteral("Zoë Brontë");
    // The new invoice has the searched name and is confirmed half-way through. Sums that simply
    // went on from their place could miss it or mix two states of the store; the count has to be
    // exactly one higher.
    const auto [sums, calls] = inPieces(zoe, [&] { store.confirm(store.addPrinted(added)); });
    QCOMPARE(sums.count, before + 1);
    QCOMPARE(sums.sums, store.sumInvoices(zoe).sums);
    // The index follows the texts: filled, added to, changed with the locale, discarded.
    QVERIFY(PiecesFollowTheTexts(store));
    // One total past the range: that sum alone is missing, in pieces as at once.
    StoredInvoice big = Invoice(QStringLiteral("201-1"), QDate(2026, 7, 20));
    big.data.customerName = QStringLiteral("Zoë Brontë");
    // Ten below the largest value, so adding the other invoices of this customer runs past the
    // range. The subtotal at index 0 stays small and has to be there.
    big.data.exact.grandTotal = Money::fromUnits(std::numeric_limits<qint64>::max() - 10);
    store.confirm(store.addPrinted(big));
    const InvoiceListSums whole = store.sumInvoices(zoe);
    QVERIFY(!whole.sums[5] && whole.sums[0]);
    const auto [pieces, steps] = inPieces(zoe, {});
    QCOMPARE(pieces.count, whole.count);
    QCOMPARE(pieces.sums, whole.sums);
    {
        // With the German locale the amounts in the texts get a decimal comma. refreshListTexts
        // rewrites them, and the index has to follow; the check that the count is above zero keeps
        // two empty results from passing.
        PinnedLocale german(QStringLiteral("de_DE"));
        store.refreshListTexts();
        const InvoiceListQuery total = ListQuery(QStringLiteral("150,00"), 0, 0, 0);
        QCOMPARE(store.sumInvoices(total).count, PlainSearch(store, total).count);
        QVERIFY(store.sumInvoices(total).count > 0);
    }
    // An invoice enters the index when it is printed, before any answer, and has to leave it again
    // when it is discarded; the check is made after each of the two.
    const qint64 printed = store.addPrinted(Invoice(QStringLiteral("202-1"), QDate(2026, 7, 21)));
    QVERIFY(PiecesFollowTheTexts(store));
    store.discard(printed);
    QVERIFY(PiecesFollowTheTexts(store));
    // A store of the version before: its index is made once, when it opens.
    store.close();
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "before-pieces");
        old.setDatabaseName(path);
        QVERIFY(old.open());
        QSqlQuery q(old);
        // Only the last step is undone here, so the store counts as version 6. The invoices and
        // their searched texts stay, and the next open has to build the index from those.
        UndoSearchPieces(q);
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 6")));
        // An unfinished query would keep its statement alive while the connection is closed.
        q.finish();
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("before-pieces"));
    store.open(path);
    QVERIFY(PiecesFollowTheTexts(store));
    QCOMPARE(store.sumInvoices(zoe).count, PlainSearch(store, zoe).count);
}

void tst_InvoiceStore::storeBeforeTheListOpens() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sqlite"));
    {
        InvoiceStore store;
        store.open(path);
        // R10 is printed before R9, and as plain text it also sorts first. The order expected
        // below, 45-2 before 45-1, can therefore come from nothing but the natural key that the
        // new version works out for the old rows.
        StoredInvoice in = Invoice(QStringLiteral("45-1"));
        in.data.reference = QStringLiteral("R10");
        store.confirm(store.addPrinted(in));
        in = Invoice(QStringLiteral("45-2"));
        in.data.reference = QStringLiteral("R9");
        store.confirm(store.addPrinted(in));
        store.close();
    }
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "first");
        old.setDatabaseName(path);
        QVERIFY(old.open());
        QSqlQuery q(old);
        // Goes back further step by step: the payments and the search pieces, then the months'
        // sums, then the list's indexes and columns, and at last the columns of the e-invoice.
        // Each index is dropped before the column it uses.
        UndoGettingPaid(q);
        for (const char* statement : {"DROP TRIGGER IF EXISTS invoice_month_insert",
                                      "DROP TRIGGER IF EXISTS invoice_month_delete",
                                      "DROP TRIGGER IF EXISTS invoice_month_update",
                                      "DROP TABLE invoice_month",
                                      "DROP INDEX invoice_unlisted",
                                      "DROP INDEX invoice_list_date",
                                      "DROP INDEX invoice_list_number",
                                      "DROP INDEX invoice_list_customer",
                                      "DROP INDEX invoice_list_reference",
                                      "DROP INDEX invoice_list_total",
                                      "DROP INDEX invoice_sums",
                                      "DROP INDEX customer_unlisted",
                                      "DROP TABLE customer_search",
                                      "ALTER TABLE invoice DROP COLUMN customer_key",
                                      "ALTER TABLE invoice DROP COLUMN reference_key",
                                      "ALTER TABLE invoice DROP COLUMN search_text",
                                      "ALTER TABLE customer DROP COLUMN search_key",
                                      "ALTER TABLE invoice DROP COLUMN einvoice",
                                      "ALTER TABLE invoice DROP COLUMN european",
                                      "PRAGMA user_version = 2"})
            QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
        old.close();
    }
    QSqlDatabase::removeDatabase("first");
    InvoiceStore store;
    store.open(path);
    QSqlQuery q(store.database());
    QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
    // Compared with the constant and not with a number, so the test stays right when the schema
    // gets a newer version.
    QCOMPARE(q.value(0).toInt(), InvoiceStore::SchemaVersion);
    QStringList numbers;
    for (const InvoiceListRow& row :
         store.listInvoices({}, InvoiceListOrder::Reference, false, 0, 10))
        numbers << row.number;
    QCOMPARE(numbers, (QStringList{"45-2", "45-1"}));
    InvoiceListQuery query;
    // The customer "Groß & Söhne" of both invoices is found without its umlaut, so the searched
    // texts were made for the old rows too.
    query.words = {{ListFolded(u"sohne"), {}}};
    QCOMPARE(store.sumInvoices(query).count, 2);
    // Two invoices and one customer: the name was remembered at the first confirmation and updated
    // at the second.
    QCOMPARE(NamesOf(store.matchingCustomers(QStringLiteral("Sohne"))).size(), 1);
}

// Anything but the program's own database in the store's place is named with the reason and
// left exactly as it was.
void tst_InvoiceStore::oddStores_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to outside") << "link"
                                     << "it is a link (to ";
    QTest::newRow("link to nothing") << "dangling"
                                     << "it is a link (to ";
    QTest::newRow("pipe") << "fifo"
                          << "a pipe is in its place";
    QTest::newRow("folder") << "folder"
                            << "a folder is in its place";
    QTest::newRow("garbage") << "garbage"
                             << "it is not a database of this program";
    QTest::newRow("damaged database") << "damaged"
                                      << "it is damaged";
    QTest::newRow("another program's database") << "foreign"
                                                << "a database of another program";
    // The 7 in this text is the newest version the program reads. It is written out here and has
    // to be raised together with InvoiceStore::SchemaVersion.
    QTest::newRow("newer version") << "newer"
                                   << "written by a newer version of the program (store "
                                      "version 99; this version reads up to 7)";
    QTest::newRow("read-only") << "readonly"
                               << "it cannot be written";
    QTest::newRow("locked by another program") << "locked"
                                               << "another program has it open";
}

void tst_InvoiceStore::oddStores() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoices.sqlite"));
    const QString outside = dir.filePath(QStringLiteral("outside.sqlite"));
    const QByteArray native = QFile::encodeName(path);
    // Makes an ordinary store with one invoice and closes it, so the file is free and complete
    // before the test changes it or opens it by another way.
    const auto makeStore = [&](const QString& at) {
        InvoiceStore store;
        store.open(at);
        store.addPrinted(Invoice(QStringLiteral("45-1")));
        store.close();
    };
    // Kept outside the branches because the lock of the last kind has to last until the store has
    // tried to open the file. The name carries the row's tag, so the rows do not share a
    // connection.
    std::optional<QSqlDatabase> other;
    const QString otherName = QStringLiteral("other-%1").arg(QTest::currentDataTag());
    const auto otherConnection = [&](const QString& at) {
        other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherName);
        other->setDatabaseName(at);
        QVERIFY(other->open());
    };
    // The target is a perfectly good store outside the place, so the refusal is due to the link
    // alone, and the comparison at the end shows that the target was not written to through it.
    if (kind == u"link") {
        makeStore(outside);
        QVERIFY(QFile::link(outside, path));
    } else if (kind == u"dangling") {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), path));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"garbage") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Name,Street\r\nAda,1 Elm\r\n") + QByteArray(5000, '\x7f'));
    } else if (kind == u"damaged") {
        makeStore(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The first 100 bytes are SQLite's file header and stay as they are, so the file still
        // looks like a database; the two blocks of 4096 bytes after it are overwritten. This is
        // what sets "damaged" apart from "garbage".
        f.seek(100);
        f.write(QByteArray(4096 * 2, '\xee'));
    } else if (kind == u"foreign") {
        otherConnection(path);
        // One foreign table makes it a valid database file that this program did not make.
        QSqlQuery(*other).exec(QStringLiteral("CREATE TABLE recipes (name TEXT)"));
        other->close();
    } else if (kind == u"newer") {
        makeStore(path);
        otherConnection(path);
        QSqlQuery(*other).exec(QStringLiteral("PRAGMA user_version = 99"));
        other->close();
    } else if (kind == u"readonly") {
        // Root may write whatever the permissions say, so the refusal could not be brought about.
        if (geteuid() == 0)
            QSKIP("running as root, who writes into read-only files");
        makeStore(path);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    } else if (kind == u"locked") {
        makeStore(path);
        otherConnection(path);
        QSqlQuery lock(*other);
        // The transaction belongs to the connection and not to the query, so the lock holds after
        // this block until the connection is closed at the end.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    // Taken after the preparation and before the attempt, so the comparison covers just what
    // open() did.
    const QByteArray before = Bytes(path);
    const QByteArray outsideBefore = Bytes(outside);
    InvoiceStore store;
    const QString failure = FailureOf([&] { store.open(path); });
    QVERIFY2(failure.contains(reason), qPrintable(failure));
    QVERIFY2(failure.contains(QDir::toNativeSeparators(path)), qPrintable(failure));
    // A refused open must not leave a half-open store behind.
    QVERIFY(!store.isOpen());
    QCOMPARE(Bytes(path), before);
    QCOMPARE(Bytes(outside), outsideBefore);
    // The bytes could be the same if the link had been replaced by a copy of its target, so the
    // link itself is looked at.
    if (kind == u"link")
        QVERIFY(QFileInfo(path).isSymLink());
    if (other) {
        // The handle is closed and let go before the connection's name is removed; Qt warns about
        // a connection that is still in use.
        other->close();
        other.reset();
        QSqlDatabase::removeDatabase(otherName);
    }
}

// A write that does not fit fails whole and says so; nothing of it is kept, and the store goes
// on once there is room.
void tst_InvoiceStore::fullStoreWritesNothing() {
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    const qint64 first = store.addPrinted(Invoice(QStringLiteral("45-1")));
    QSqlQuery pages(store.database());
    // The limit is set to the pages the store has now, so it cannot grow by a single page. This
    // stands in for a full disk without filling one.
    QVERIFY(pages.exec(QStringLiteral("PRAGMA page_count")) && pages.next());
    const int used = pages.value(0).toInt();
    pages.finish();
    QSqlQuery limit(store.database());
    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(used)));
    StoredInvoice big = Invoice(QStringLiteral("45-2"));
    // Forty rows of 500 characters are 20000 characters of text, more than the free space in the
    // pages at hand can take. The invoice's own row may still fit, so this tests that it is taken
    // back when its lines fail.
    for (int i = 0; i < 40; ++i)
        big.data.rows << InvoicePrintRow{QStringLiteral("1"), QString(500, u'x'),
                                         QStringLiteral("$1.00"), QStringLiteral("$1.00")};
    const QString failure = FailureOf([&] { store.addPrinted(big); });
    QVERIFY2(failure.contains(QStringLiteral("full")) &&
                 failure.contains(QStringLiteral("nothing of this change was written")),
             qPrintable(failure));
    QCOMPARE(store.invoiceCount(), 1);
    // The failed 45-2 must not use up its serial: the same invoice is added again below.
    QCOMPARE(store.highestSerial(2026, 45), 1);
    // Confirming (with its customer) does not fit either: the invoice stays as it was.
    QSqlQuery customers(store.database());
    QVERIFY(customers.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(used)));
    const QString confirmFailure = FailureOf([&] {
        // Each customer is a change of its own, so some may still find room; the loop goes on
        // until one no longer fits, and the failure ends it.
        for (int i = 0; i < 200; ++i)
            store.rememberCustomer(Customer(QStringLiteral("C%1 ").arg(i) + QString(300, u'c')),
                                   QDate(2026, 2, 14));
    });
    QVERIFY(confirmFailure.contains(QStringLiteral("full")));
    QCOMPARE(store.invoice(first)->state, InvoiceState::Printed);
    // The limit holds for the connection, so it is raised on the same one. The store has to go on
    // without being opened again, which shows that the failed change left no transaction open.
    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = 1000000")));
    QCOMPARE(FailureOf([&] { store.addPrinted(big); }), QString());
    QCOMPARE(store.highestSerial(2026, 45), 2);
    QCOMPARE(store.integrityCheck(), QStringLiteral("ok"));
}

// A store left open by a program that stopped (its files copied while it runs, as a kill leaves
// them) is checked at the next open; a cleanly closed one is not.
void tst_InvoiceStore::uncleanEndIsChecked() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/invoices.sqlite"));
    const QString copy = dir.filePath(QStringLiteral("b/invoices.sqlite"));
    InvoiceStore running;
    // This store stays open to the end of the test, which is the state a stopped program leaves
    // behind.
    running.open(path);
    const qint64 id = running.addPrinted(Invoice(QStringLiteral("45-1")));
    running.confirm(id);
    QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
    // Committed changes may still stand in the -wal file and not in the database itself, so both
    // are copied; without the second the copy could lack the invoice.
    for (const QString& suffix : {QString(), QStringLiteral("-wal")})
        QVERIFY(QFile::copy(path + suffix, copy + suffix));
    InvoiceStore next;
    const InvoiceStore::Opening opening = next.open(copy);
    // The mark of an unclean end brings about the quick check. Its "ok" says that the file is
    // whole, and the state below that the confirmation was not lost.
    QVERIFY(opening.uncleanEnd);
    QCOMPARE(opening.quickCheck, QStringLiteral("ok"));
    QCOMPARE(next.invoice(id)->state, InvoiceState::Confirmed); // committed means kept
    next.close();
    // One proper close clears the mark, so the check is not repeated at each start.
    QVERIFY(!next.open(copy).uncleanEnd);
}

// A store written before the e-invoice facts and the European details were kept (version 3)
// opens with its invoices whole, and takes them from then on.
void tst_InvoiceStore::storeBeforeTheEInvoice() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoices.sqlite"));
    qint64 id = 0;
    {
        InvoiceStore store;
        store.open(path);
        // First shows that the facts are kept as given in the present version. This invoice is
        // then discarded, so the old store is left with 45-1 alone.
        StoredInvoice with = Invoice(QStringLiteral("45-2"));
        with.einvoice = R"({"format":1,"number":"45-2"})";
        const qint64 second = store.addPrinted(with);
        QCOMPARE(store.invoice(second)->einvoice, with.einvoice);
        id = store.addPrinted(Invoice(QStringLiteral("45-1")));
        store.discard(second);
        store.close();
    }
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "first-version");
        old.setDatabaseName(path);
        QVERIFY(old.open());
        QSqlQuery q(old);
        UndoGettingPaid(q);
        // The months' sums have to go as well, because they came after version 3. The columns of
        // the e-invoice are dropped next, and the version number is set last.
        for (const char* statement :
             {"DROP TRIGGER IF EXISTS invoice_month_insert",
              "DROP TRIGGER IF EXISTS invoice_month_delete",
              "DROP TRIGGER IF EXISTS invoice_month_update", "DROP TABLE invoice_month"})
            QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE invoice DROP COLUMN einvoice")));
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE invoice DROP COLUMN european")));
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 3")));
        q.finish();
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first-version"));
    InvoiceStore store;
    store.open(path);
    const auto invoice = store.invoice(id);
    QVERIFY(invoice);
    QCOMPARE(invoice->data.customerName, Invoice(QStringLiteral("45-1")).data.customerName);
    // The columns are there again but what they held went with the old ones, so both have to read
    // as empty and not as an error.
    QVERIFY(invoice->einvoice.isEmpty());
    QVERIFY(invoice->data.taxLines.isEmpty());
    QSqlQuery q(store.database());
    QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
    QCOMPARE(q.value(0).toInt(), InvoiceStore::SchemaVersion);
}

void tst_InvoiceStore::schemaOfANewStore() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Invoices/invoices.sqlite"));
    // A journal of SQLite left beside a store that is gone is kept aside, never played in.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Invoices"))));
    {
        // Written where no database stands. SQLite would take a -wal file beside a database for
        // its own, so the store has to move it out of the way before it makes the new file.
        QFile wal(path + QStringLiteral("-wal"));
        QVERIFY(wal.open(QIODevice::WriteOnly));
        wal.write("left over");
    }
    InvoiceStore store;
    QVERIFY(store.open(path).created);
    QVERIFY(QFile::exists(path + QStringLiteral("-wal.orphaned")));
    QSqlQuery q(store.database());
    // The settings have to be read through the store's own connection: synchronous, foreign_keys
    // and locking_mode belong to a connection and would show their defaults on another one.
    for (const auto& [pragma, expected] :
         {std::pair{"PRAGMA user_version", QString::number(InvoiceStore::SchemaVersion)},
          std::pair{"PRAGMA synchronous", QStringLiteral("2")}, // FULL
          std::pair{"PRAGMA foreign_keys", QStringLiteral("1")},
          std::pair{"PRAGMA journal_mode", QStringLiteral("wal")},
          std::pair{"PRAGMA locking_mode", QStringLiteral("exclusive")}}) {
        QVERIFY(q.exec(QString::fromLatin1(pragma)) && q.next());
        QCOMPARE(q.value(0).toString(), expected);
    }
    // The day's serials and the unfinished invoices are read from indexes.
    QVERIFY(q.exec(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT MAX(serial) FROM invoice WHERE year = 1 AND day = 2")));
    // The index by year and day is what keeps the search for the next serial short as the store
    // grows; the plan has to name it.
    QVERIFY(q.next());
    QVERIFY2(q.value(3).toString().contains(QStringLiteral("invoice_day")),
             qPrintable(q.value(3).toString()));
    QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM invoice WHERE state <> "
                                  "'kept' OR journal_pending <> 0 ORDER BY id")));
    QVERIFY(q.next());
    QVERIFY2(q.value(3).toString().contains(QStringLiteral("invoice_open")),
             qPrintable(q.value(3).toString()));
}

// A store that the first version wrote (its customers and invoices without a country, VAT
// identifier or buyer reference) opens with all it held, gains the new columns empty, and keeps
// what is written into them from then on.
void tst_InvoiceStore::firstSchemaIsBroughtUp() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoices.sqlite"));
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "first");
        old.setDatabaseName(path);
        QVERIFY(old.open());
        QSqlQuery q(old);
        // QSqlQuery runs one statement at a time, so the schema is split at its semicolons. That
        // works as long as no statement holds one inside, as the body of a trigger would.
        for (const QString& step :
             QString::fromLatin1(FirstStoreSchema).split(u';', Qt::SkipEmptyParts))
            if (!step.trimmed().isEmpty())
                QVERIFY2(q.exec(step), qPrintable(step));
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 1")));
        // The key is the folded name, in small letters, as the lookup for 'old customer' below
        // needs it. The version's missing columns are simply not named.
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO customer (name_key, name, street, po, city, st, zip, tel, last_used, "
            "used) VALUES ('old customer', 'Old Customer', '1 Elm', '', 'Hamburg', '', '20095', "
            "'040 1234', '2026-12-30', 1)")));
        // An invoice of the first version: every column filled, text or number by its type.
        QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(invoice)")));
        QStringList columns, values;
        // Reads the columns from the table itself instead of listing them: field 1 is the name and
        // field 2 the type. The id is left out, so SQLite gives the first row the id 1, which is
        // read below. Columns with a meaning get fitting values, 30 December 2026 being day 364,
        // and the others an empty text or 0.
        while (q.next()) {
            const QString column = q.value(1).toString();
            if (column == u"id")
                continue;
            columns << column;
            if (column == u"year")
                values << QStringLiteral("2026");
            else if (column == u"number" || column == u"number_printed")
                values << QStringLiteral("'364-1'");
            else if (column == u"date")
                values << QStringLiteral("'2026-12-30'");
            else if (column == u"day")
                values << QStringLiteral("364");
            else if (column == u"serial")
                values << QStringLiteral("1");
            else if (column == u"state")
                values << QStringLiteral("'kept'");
            else if (column == u"customer_name")
                values << QStringLiteral("'Old Customer'");
            else
                values << (q.value(2).toString() == u"TEXT" ? QStringLiteral("''")
                                                            : QStringLiteral("0"));
        }
        // The query object is used again, which is possible because the loop has read the column
        // list to its end.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO invoice (%1) VALUES (%2)")
                           .arg(columns.join(u','), values.join(u','))));
        q.finish();
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first"));

    InvoiceStore store;
    // "created" must be false: the old file is brought up to date and not replaced by a new one.
    QVERIFY(!store.open(path).created);
    QSqlQuery version(store.database());
    QVERIFY(version.exec(QStringLiteral("PRAGMA user_version")) && version.next());
    QCOMPARE(version.value(0).toInt(), InvoiceStore::SchemaVersion);
    version.finish();
    const auto old = store.customer(QStringLiteral("old customer"));
    QVERIFY(old);
    QCOMPARE(old->fields.city, QStringLiteral("Hamburg"));
    QCOMPARE(old->fields.tel, QStringLiteral("040 1234"));
    // The new columns have to read as empty for a row written before they existed.
    QCOMPARE((QStringList{old->fields.country, old->fields.vatId, old->fields.buyerReference}),
             (QStringList{"", "", ""}));
    const auto invoice = store.invoice(1);
    QVERIFY(invoice);
    QCOMPARE(invoice->data.customerName, QStringLiteral("Old Customer"));
    QCOMPARE(invoice->key(), QStringLiteral("364-1"));
    QVERIFY(invoice->data.customerVatId.isEmpty() && invoice->data.customerCountry.isEmpty());
    // The old invoice takes part in the numbering, so the next print of that day would not get its
    // number again.
    QCOMPARE(store.highestSerial(2026, 364), 1);

    // Starts from the old fields and fills in the three new ones, then reads them through another
    // store after a close.
    CustomerFields now = old->fields;
    now.country = QStringLiteral("DE");
    now.vatId = QStringLiteral("DE123456789");
    now.buyerReference = QStringLiteral("PO 7/2027");
    QVERIFY(store.rememberCustomer(now, QDate(2027, 1, 5)));
    store.close();
    InvoiceStore again;
    QVERIFY(!again.open(path).created);
    const auto kept = again.customer(QStringLiteral("Old Customer"));
    QVERIFY(kept);
    QCOMPARE((QStringList{kept->fields.country, kept->fields.vatId, kept->fields.buyerReference}),
             (QStringList{"DE", "DE123456789", "PO 7/2027"}));
    // The folded name is the same, so the old row was updated and no second customer made.
    QCOMPARE(again.customerCount(), 1);
}

// The buyer's details go with the invoice, and the answer Yes keeps them with the customer;
// a later print without them leaves the customer without them (the newest boxes win).
void tst_InvoiceStore::buyerDetailsKept_data() {
    QTest::addColumn<QStringList>("first");  // country, VAT identifier, buyer reference
    QTest::addColumn<QStringList>("second"); // the same customer printed again
    QTest::newRow("given") << QStringList{"FR", "FRXX999999999", "Order 42"}
                           << QStringList{"FR", "FRXX999999999", "Order 43"};
    // The second print leaves out the VAT identifier, and the customer has to lose it as well: an
    // empty box overwrites, it does not mean "unchanged".
    QTest::newRow("dropped later")
        << QStringList{"AT", "ATU12345678", ""} << QStringList{"AT", "", ""};
    QTest::newRow("none") << QStringList{"", "", ""} << QStringList{"", "", ""};
    QTest::newRow("unicode reference") << QStringList{"EL", "EL123456789", "Παραγγελία 5"}
                                       << QStringList{"GR", "EL123456789", "Παραγγελία 6"};
}

void tst_InvoiceStore::buyerDetailsKept() {
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("invoices.sqlite")));
    qint64 lastId = 0;
    int serial = 1;
    for (const QStringList& details : {first, second}) {
        // The serial rises with each round, since the same number twice in a year is refused.
        StoredInvoice in = Invoice(QStringLiteral("45-%1").arg(serial++));
        in.data.customerName = QStringLiteral("Acme SARL");
        in.data.customerCountry = details[0];
        in.data.customerVatId = details[1];
        in.data.customerBuyerReference = details[2];
        lastId = store.addPrinted(in);
        const auto stored = store.invoice(lastId);
        QVERIFY(stored);
        // Checked on the invoice before the confirmation and on the customer after it, because the
        // two are written at different steps.
        QCOMPARE((QStringList{stored->data.customerCountry, stored->data.customerVatId,
                              stored->data.customerBuyerReference}),
                 details);
        store.confirm(lastId);
        // Looked up in other letters and with a blank at the end, so both rounds have to meet the
        // same customer.
        const auto customer = store.customer(QStringLiteral("ACME sarl "));
        QVERIFY(customer);
        QCOMPARE((QStringList{customer->fields.country, customer->fields.vatId,
                              customer->fields.buyerReference}),
                 details);
    }
    QCOMPARE(store.customerCount(), 1);
    // The list of matches carries the details too, not just the single lookup. value(0) gives an
    // empty customer if nothing was found, so the comparison fails instead of reading past the
    // end.
    QCOMPARE(store.matchingCustomers(QStringLiteral("acme")).value(0).fields.vatId, second[1]);
}

// The rate chosen for a catalogue item is kept by its code, changed by a later choice, and
// nothing is known for an item never chosen.
void tst_InvoiceStore::itemRatesKept() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoices.sqlite"));
    {
        InvoiceStore store;
        store.open(path);
        // There are three answers: a reduced rate, not a reduced rate, and nothing known. An item
        // never chosen must not be reported as false.
        QCOMPARE(store.itemReducedRate(QStringLiteral("BK-1")), std::nullopt);
        store.rememberItemRate(QStringLiteral("BK-1"), true);
        store.rememberItemRate(QStringLiteral("TL-9"), true);
        // The second choice replaces the first, and false is kept as an answer of its own rather
        // than as a removal.
        store.rememberItemRate(QStringLiteral("TL-9"), false);
        store.rememberItemRate(QString(), true); // no code: nothing kept
        store.close();
    }
    InvoiceStore store;
    store.open(path);
    QCOMPARE(store.itemReducedRate(QStringLiteral("BK-1")), std::optional<bool>(true));
    QCOMPARE(store.itemReducedRate(QStringLiteral("TL-9")), std::optional<bool>(false));
    // Unlike the names of customers, codes are not folded, so small letters make it another item.
    QCOMPARE(store.itemReducedRate(QStringLiteral("bk-1")), std::nullopt); // codes are exact
    QCOMPARE(store.itemReducedRate(QString()), std::nullopt);
}

// The journal forms that its reader takes, and customer lists, moved in: what can be taken is,
// each line that cannot is named.
void tst_InvoiceStore::importPlan_data() {
    QTest::addColumn<QByteArray>("journal"); // "-": no file
    QTest::addColumn<QByteArray>("customers");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("skipped");
    // Stands for a file that is not there, which differs from a file that is empty.
    const QByteArray none("-");
    // The second line has a negative total and a customer name that looks like a formula; both are
    // followed into the store by the test.
    const QByteArray two =
        JournalLine(QStringLiteral("45-1"), QStringLiteral("2026-02-14"), QStringLiteral("10.50")) +
        JournalLine(QStringLiteral("45-2"), QStringLiteral("2026-02-14"), QStringLiteral("-3.00"),
                    QStringLiteral("=SUM(A1)"));
    const QByteArray customersHeader = InvoiceJournal::CsvRecord(CustomerRecords::Header());
    QTest::newRow("no files") << none << none << QStringList() << QStringList() << QStringList();
    QTest::newRow("journal with its mark")
        << Journal(two) << none << QStringList{"45-1", "45-2"} << QStringList() << QStringList();
    // Cutting off the two characters of the last line break leaves a line with all its fields, and
    // it is taken. The next row shows the difference: there the last line ends in the middle of a
    // field.
    QTest::newRow("journal without mark, no last line break")
        << Journal(two.chopped(2), false) << none << QStringList{"45-1", "45-2"} << QStringList()
        << QStringList();
    QTest::newRow("torn last line")
        << Journal(two + "46-1,2026-02-15,Ad") << none << QStringList{"45-1", "45-2"}
        << QStringList() << QStringList{"journal.csv: its last line is cut short"};
    QTest::newRow("line of another width")
        << Journal(JournalLine("45-1", "2026-02-14", "1.00") + "45-2,2026-02-14,x\r\n" +
                   JournalLine("45-3", "2026-02-14", "2.00"))
        << none << QStringList{"45-1", "45-3"} << QStringList()
        << QStringList{"journal.csv line 3: it has 3 fields, not 12"};
    // Amounts in the journal have a decimal point whatever the locale, so "1,00" is refused, as is
    // a date that is not in ISO form. A guess at either could put a wrong sum into the store.
    QTest::newRow("date and amount that cannot be read")
        << Journal(JournalLine("45-1", "14.02.2026", "1.00") +
                   JournalLine("45-2", "2026-02-14", "1,00") +
                   JournalLine("45-3", "2025-02-14", "3.00"))
        << none << QStringList{"45-3"} << QStringList()
        << QStringList{"journal.csv line 2: its date is no date",
                       "journal.csv line 3: an amount is no plain amount"};
    // addPrinted refuses a number that its year already has. The import takes both, because each
    // line stands for an invoice that was really printed.
    QTest::newRow("a number printed twice is kept twice")
        << Journal(JournalLine("4-4", "2026-01-04", "1.00") +
                   JournalLine("4-4", "2026-01-04", "2.00"))
        << none << QStringList{"4-4", "4-4"} << QStringList() << QStringList();
    // The length is given because the text begins with a zero byte, at which a plain conversion
    // would stop. The reason after "journal.csv: " is left open; the test compares the beginning.
    QTest::newRow("not a journal") << QByteArray("\x00\x01garbage", 9) << none << QStringList()
                                   << QStringList() << QStringList{"journal.csv: "};
    // " ADA " folds to the same name as the first record and is dropped, and so is the line
    // without a name. Neither counts as skipped, since nothing that could be kept is lost.
    QTest::newRow("customers") << none
                               << customersHeader +
                                      "Ada,1 Elm,,Springfield,IL,62704,555-0100,2026-02-14\r\n" +
                                      "Bob,2 Oak,,Hamburg,,20095,,2026-02-10\r\n" +
                                      " ADA ,old,,,,,,2025-01-01\r\n" + ",no name,,,,,,\r\n"
                               << QStringList() << QStringList{"Ada", "Bob"} << QStringList();
    // Three lines fail for three reasons: a state of three letters, a date that is not ISO, and
    // too few fields. The last line has no date at all and is taken, so an empty date is allowed
    // where a wrong one is not.
    QTest::newRow("customer lines that cannot be read")
        << none
        << customersHeader + "Ada,1 Elm,,Springfield,IL,62704,555-0100,2026-02-14\r\n" +
               "Bob,2 Oak,,Hamburg,HAM,20095,,2026-02-10\r\n" + "Cy,3 Elm,,,,,,14.02.2026\r\n" +
               "Di,4 Elm\r\n" + "Eve,5 Elm,,,,,,\r\n"
        << QStringList() << QStringList{"Ada", "Eve"}
        << QStringList{"customers.csv line 3: has more than 2 characters in St",
                       "customers.csv line 4: has no ISO date as its last use",
                       "customers.csv line 5: it has 2 fields, not 8"};
    QTest::newRow("customer list of another program")
        << none << QByteArray("Id;Name\r\n1;Ada\r\n") << QStringList() << QStringList()
        << QStringList{"customers.csv: its first line is not its header"};
}

void tst_InvoiceStore::importPlan() {
    QFETCH(QByteArray, journal);
    QFETCH(QByteArray, customers);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, names);
    QFETCH(QStringList, skipped);
    // The marker is turned into a null pointer, which is how PlanImport is told that there is no
    // such file. Planning needs no store; what follows up to the skipped lines is checked on the
    // plan alone.
    const ImportPlan plan =
        PlanImport(journal == "-" ? nullptr : &journal, customers == "-" ? nullptr : &customers);
    QStringList planned;
    for (const StoredInvoice& in : plan.invoices) {
        planned << in.key();
        // The journal holds no lines of an invoice, so all of them arrive as totals only, and as
        // finished ones.
        QVERIFY(in.totalsOnly);
        QCOMPARE(in.state, InvoiceState::Kept);
    }
    QCOMPARE(planned, numbers);
    QStringList plannedNames;
    for (const StoredCustomer& c : plan.customers)
        plannedNames << c.fields.name;
    QCOMPARE(plannedNames, names);
    // The numbers are compared first, so no unexpected line goes unnoticed and the loop stays
    // within both lists.
    QCOMPARE(plan.skipped.size(), skipped.size());
    for (qsizetype i = 0; i < skipped.size(); ++i)
        QVERIFY2(plan.skipped[i].startsWith(skipped[i]), qPrintable(plan.skipped[i]));

    // Written and read back: the totals exactly, the numbers in the day's serials.
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    QVERIFY(!store.importDone());
    store.writeImport(plan);
    // The mark is set with an empty plan too, as the row without files shows, so an import with
    // nothing to do counts as done.
    QVERIFY(store.importDone());
    QCOMPARE(store.invoiceCount(), numbers.size());
    QCOMPARE(store.customerCount(), names.size());
    // At least, not equal: with 45-1 and 45-2 on one day the highest serial is 2 for both.
    for (const StoredInvoice& in : plan.invoices)
        QVERIFY(store.highestSerial(in.year, in.day) >= in.serial);
    if (QTest::currentDataTag() == QByteArrayLiteral("journal with its mark")) {
        const StoredInvoice second = *store.invoice(2);
        QCOMPARE(second.data.customerName, QStringLiteral("=SUM(A1)"));
        QCOMPARE(second.data.exact.grandTotal, Money::fromUnits(-30000));
        QCOMPARE(second.data.exact.tax, Money::fromUnits(5000));
        QCOMPARE(second.pdfFile, QStringLiteral("2026/45-2.pdf"));
        QCOMPARE(second.journalLine, 3);
        // What comes from the journal is finished: nothing is left to confirm, copy or write to
        // the journal.
        QVERIFY(store.unfinished().isEmpty());
    }
    for (const QString& name : names)
        QVERIFY(store.customer(name));
    if (QTest::currentDataTag() == QByteArrayLiteral("customers")) {
        // The first record of a name is its most recent: the older one is not taken.
        QCOMPARE(store.customer(QStringLiteral("ada"))->fields.street, QStringLiteral("1 Elm"));
        QCOMPARE(NamesOf(store.matchingCustomers(QStringLiteral("b"))),
                 QStringList{QStringLiteral("Bob")});
    }
}

void tst_InvoiceStore::importIsOneTransaction() {
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    QByteArray lines;
    for (int i = 1; i <= 3000; ++i)
        lines += JournalLine(QStringLiteral("45-%1").arg(i), QStringLiteral("2026-02-14"),
                             QStringLiteral("1.00"));
    const QByteArray journal = Journal(lines);
    const ImportPlan plan = PlanImport(&journal, nullptr);
    QCOMPARE(plan.invoices.size(), 3000);
    QSqlQuery limit(store.database());
    // Enough for the empty store and far too little for 3000 invoices, so the writing fails
    // somewhere in the middle.
    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = 40")));
    QVERIFY(FailureOf([&] { store.writeImport(plan); }).contains(QStringLiteral("full")));
    QCOMPARE(store.invoiceCount(), 0);
    // The mark belongs to the same transaction as the invoices. Had it stayed, the import would
    // count as done with nothing moved in.
    QVERIFY(!store.importDone());
    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = 1000000")));
    // The same plan is written a second time. It would meet its own invoices if the first attempt
    // had left some behind, and the count would not be 3000.
    store.writeImport(plan);
    QCOMPARE(store.invoiceCount(), 3000);
    QCOMPARE(store.highestSerial(2026, 45), 3000);
}

void tst_InvoiceStore::backup() {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Backup/Invoices/invoices.sqlite"));
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("Invoices/invoices.sqlite")));
    const qint64 id = store.addPrinted(Invoice(QStringLiteral("45-1")));
    // The folders of the copy do not exist yet and are made by the backup. The store stays open
    // meanwhile, although it holds its file exclusively.
    QVERIFY(BackUpStore(store, copy, QDate(2026, 2, 14), false));
    // Once a day, unless asked at the end of the program.
    store.confirm(id);
    // The confirmation above is not in the copy yet, and a second call on the same day returns
    // false and leaves it so; the state read from the copy, Printed, proves it.
    QVERIFY(!BackUpStore(store, copy, QDate(2026, 2, 14), false));
    {
        InvoiceStore read;
        read.open(copy);
        QCOMPARE(read.invoice(id)->state, InvoiceState::Printed);
        read.close();
    }
    // A copy cut short by a stop is cleared by the next one.
    {
        QFile partial(copy + QStringLiteral(".partial"));
        QVERIFY(partial.open(QIODevice::WriteOnly));
        partial.write("cut short");
    }
    // The last argument asks for a copy even though this day has one; the call after it shows that
    // a new day is enough without it.
    QVERIFY(BackUpStore(store, copy, QDate(2026, 2, 14), true));
    QVERIFY(BackUpStore(store, copy, QDate(2026, 2, 15), false));
    store.close();
    InvoiceStore read;
    read.open(copy);
    QCOMPARE(read.invoice(id)->state, InvoiceState::Confirmed);
    QCOMPARE(read.integrityCheck(), QStringLiteral("ok"));
    // The copy is still open in "read", so a -wal file may lie beside it and is no leftover.
    // Anything else, such as the .partial file from above, is.
    QStringList left = QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files);
    left.removeAll(QStringLiteral("invoices.sqlite"));
    left.removeAll(QStringLiteral("invoices.sqlite-wal"));
    QCOMPARE(left, QStringList()); // no temporary copy left behind
}

void tst_InvoiceStore::reminders() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sqlite"));
    InvoiceStore store;
    store.open(path);
    const qint64 first = store.addPrinted(Invoice(QStringLiteral("45-1")));
    const qint64 second = store.addPrinted(Invoice(QStringLiteral("45-2")));
    // Not answered yet: no reminder, nothing recorded.
    QVERIFY(FailureOf([&] {
                store.addReminder(first, QDate(2026, 3, 1), "2026/a.pdf");
            }).contains("not confirmed"));
    store.confirm(first);
    store.confirm(second);
    QVERIFY(!store.lastReminder(first));
    QVERIFY(store.reminders(first).isEmpty());
    // Recorded out of the order of their days: the last is the latest day, and of one day the
    // one recorded last.
    const qint64 a =
        store.addReminder(first, QDate(2026, 3, 10), "2026/45-1-reminder-2026-03-10.pdf");
    const qint64 b =
        store.addReminder(first, QDate(2026, 3, 1), "2026/45-1-reminder-2026-03-01.pdf");
    const qint64 c =
        store.addReminder(first, QDate(2026, 3, 10), "2026/45-1-reminder-2026-03-10 (2).pdf");
    // The ids rise in the order of recording, which is what decides between two reminders of one
    // day.
    QVERIFY(a > 0 && b > a && c > b);
    const StoredReminder last{c, first, QDate(2026, 3, 10),
                              "2026/45-1-reminder-2026-03-10 (2).pdf"};
    // Both a and c are of 10 March and c was recorded later, so c is the last. The reminder of 1
    // March was recorded after a, yet it is not the last one: the day counts before the order of
    // recording.
    QCOMPARE(store.lastReminder(first), std::optional<StoredReminder>(last));
    QList<qint64> order;
    for (const StoredReminder& r : store.reminders(first))
        order << r.id;
    // The list runs by day and then by recording: 1 March (b), then a and c of 10 March.
    QCOMPARE(order, (QList<qint64>{b, a, c}));
    // Each invoice its own.
    QVERIFY(!store.lastReminder(second));
    // No day, no file, no such invoice, or a credit note: refused, nothing recorded.
    QVERIFY(!FailureOf([&] { store.addReminder(second, QDate(), "2026/x.pdf"); }).isEmpty());
    QVERIFY(!FailureOf([&] { store.addReminder(second, QDate(2026, 3, 1), ""); }).isEmpty());
    QVERIFY(FailureOf([&] {
                store.addReminder(9999, QDate(2026, 3, 1), "2026/x.pdf");
            }).contains("not in the store"));
    StoredInvoice credit = Invoice(QStringLiteral("46-1"), QDate(2026, 2, 15));
    // Pointing at another invoice is what makes this one a credit note. It is confirmed before the
    // attempt, so the refusal cannot be the one for an unanswered invoice.
    credit.creditsId = second;
    credit.einvoice.clear();
    const qint64 creditId = store.addPrinted(credit);
    store.confirm(creditId);
    QVERIFY(FailureOf([&] {
                store.addReminder(creditId, QDate(2026, 3, 1), "2026/c.pdf");
            }).contains("credit note"));
    // None of the refused calls left a reminder, neither with the invoice nor with its credit
    // note.
    QVERIFY(!store.lastReminder(second) && !store.lastReminder(creditId));
    // Kept across a close and an open.
    store.close();
    InvoiceStore again;
    again.open(path);
    // Three reminders, as recorded: the one refused before the confirmation does not turn up after
    // the new open either.
    QCOMPARE(again.reminders(first).size(), 3);
    QCOMPARE(again.lastReminder(first), std::optional<StoredReminder>(last));
}

QTEST_GUILESS_MAIN(tst_InvoiceStore)
#include "tst_invoicestore.moc"
