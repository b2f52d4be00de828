// The program's store at start-up and in the close-out, without the windows: the old files moved
// in once, a store that cannot be opened refusing every record, the close-out's steps, and what
// the next start does with each state a stop can leave (the question back, a confirmed invoice
// finished, a copy that could not be written tried again).
#include "app/FileRoutines.h"
#include "invoice/InvoiceCounter.h"
#include "records/CustomerRecords.h"
#include "records/InvoiceJournal.h"
#include "records/ProgramStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

using namespace ProgramStore;

namespace {

// 14 February is the 45th day of the year (31 + 14), which is why the invoices of this day are
// numbered 45-1, 45-2 and so on.
const QDate Day(2026, 2, 14);

// A one-line invoice dated Day. The amount is given twice, as printed text and as exact Money, and
// the two must agree: $125.00 and 125 whole.
InvoicePrintData Paper(const QString& customer) {
    InvoicePrintData p;
    p.customerName = customer;
    p.date = Day;
    p.rows = {{QStringLiteral("1"), QStringLiteral("Widget"), QStringLiteral("$125.00"),
               QStringLiteral("$125.00")}};
    p.subTotal = p.grandTotal = QStringLiteral("$125.00");
    p.exact.subTotal = p.exact.grandTotal = Money::fromWhole(125);
    return p;
}

// The PDF copy as the windows make it, or a failure when `fail` is set.
struct FakeCopies {
    // Empty means the copy succeeds. The function from step() reads this at each call through the
    // captured this, so the object must outlive that function.
    QString fail;
    QStringList written;
    WriteCopy step() {
        return [this](const StoredInvoice& in, const PlannedCopy& planned) {
            // The planned name is reported before the write can fail, so the caller has it in the
            // failing case too.
            if (planned)
                planned(QStringLiteral("2026/%1.pdf").arg(in.key()));
            if (!fail.isEmpty())
                throw LorvexFailure(QStringLiteral("The file could not be written.\r\nFile: ") +
                                    QStringLiteral("2026/%1.pdf").arg(in.key()) +
                                    QStringLiteral("\r\nError: ") + fail);
            written << in.key();
            return QStringLiteral("2026/%1.pdf").arg(in.key());
        };
    }
};

// The invoice numbers in file order. A journal that cannot be read gives an empty list as well,
// the same as one without lines.
QStringList JournalNumbers() {
    QStringList numbers;
    if (const auto reading = InvoiceJournal::ReadJournal())
        for (const QStringList& line : reading->lines)
            numbers << line.first();
    return numbers;
}

QString Texts(const RecordedServices& services) {
    QStringList texts;
    for (const Services::MessageRequest& m : services.messages)
        texts << m.text;
    return texts.join(QStringLiteral("\n---\n"));
}

} // namespace

class tst_ProgramStore : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, also after a failed one. The
    // store is reached through free functions and would otherwise outlive the test.
    void cleanup() {
        ProgramStore::Reset();
        ResetCoreState();
    }
    void oldFilesMovedInOnce();
    void storeThatCannotOpenRefusesRecords();
    void closeOut();
    void copyThatFailsIsRecordedAndTriedAgain();
    void nextStart_data();
    void nextStart();
    void missingStoreRestoredFromBackup();
    void numbersOfTheStoreAreNotIssuedAgain_data();
    void numbersOfTheStoreAreNotIssuedAgain();
};

void tst_ProgramStore::oldFilesMovedInOnce() {
    TempProgramFolder folder;
    RecordedServices services;
    const QByteArray journal =
        "\xEF\xBB\xBF" + InvoiceJournal::CsvRecord(InvoiceJournal::JournalHeader()) +
        InvoiceJournal::JournalRecord({"45-1", "2026-02-14", "Ada", "", "1.00", "", "", "", "",
                                       "1.00", "", "2026/45-1.pdf"}) +
        "45-2,broken\r\n" +
        InvoiceJournal::JournalRecord(
            {"45-3", "2026-02-14", "Bob", "", "2.00", "", "", "", "", "2.00", "", "2026/45-3.pdf"});
    const QByteArray customers = InvoiceJournal::CsvRecord(CustomerRecords::Header()) +
                                 "Ada,1 Elm,,Springfield,IL,62704,,2026-02-14\r\n";
    folder.write(QStringLiteral("Invoices/journal.csv"), journal);
    folder.write(QStringLiteral("Invoices/customers.csv"), customers);
    Open(Day);
    QVERIFY(IsOpen());
    QCOMPARE(services.messages.size(), 1);
    const QString text = services.messages.first().text;
    QVERIFY2(text.contains(QStringLiteral("2 invoices from journal.csv")) &&
                 text.contains(QStringLiteral("1 customers from customers.csv")) &&
                 text.contains(QStringLiteral("journal.csv line 3: it has 2 fields, not 12")),
             qPrintable(text));
    // The highest serial is 3 although two invoices came in: it is taken from the number 45-3, not
    // from a count.
    QCOMPARE(Store()->highestSerial(2026, 45), 3);
    QVERIFY(Store()->customer(QStringLiteral("ada")));
    // The old files are left as they were, and are not moved in again.
    QCOMPARE(folder.read(QStringLiteral("Invoices/journal.csv")), journal);
    QCOMPARE(folder.read(QStringLiteral("Invoices/customers.csv")), customers);
    Close(Day);
    Open(Day);
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(Store()->invoiceCount(), 2);
    // The store's backup copy is made at the end.
    QVERIFY(folder.exists(QStringLiteral("Backup/Invoices/invoices.sqlite")));
}

void tst_ProgramStore::storeThatCannotOpenRefusesRecords() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write(QStringLiteral("Invoices/invoices.sqlite"), "not a database at all");
    Open(Day);
    QVERIFY(!IsOpen());
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(services.messages.first().text.contains(QStringLiteral("invoices.sqlite")));
    QVERIFY(services.messages.first().text.contains(NotOpenLine));
    QVERIFY(Fault().contains(QStringLiteral("it is not a database of this program")));
    QString failure;
    try {
        RecordPrinted(StoredInvoiceOf(Paper(QStringLiteral("Ada")), QStringLiteral("45-1")));
    } catch (const LorvexFailure& f) {
        failure = f.message();
    }
    QVERIFY(failure.contains(NotOpenLine));
    // The unreadable file keeps its bytes: opening neither repairs it nor puts a new database in
    // its place.
    QCOMPARE(folder.read(QStringLiteral("Invoices/invoices.sqlite")),
             QByteArray("not a database at all"));
    // No value, not 0: an open store without invoices for the day answers 0, as closeOut shows,
    // while a store that is not open cannot know.
    QCOMPARE(HighestSerial(Day), std::nullopt);
}

void tst_ProgramStore::closeOut() {
    TempProgramFolder folder;
    RecordedServices services;
    Open(Day);
    FakeCopies copies;
    const qint64 no = RecordPrinted(StoredInvoiceOf(Paper(QStringLiteral("Ada")), "45-1"));
    QCOMPARE(HighestSerial(Day), 1); // awaiting its answer, the number is not handed out
    // Discarding gives up the claim on the number. The highest serial falls from 1 to 0, and the
    // same 45-1 is recorded again below.
    DiscardPrinted(no);
    QCOMPARE(HighestSerial(Day), 0);
    const qint64 yes = RecordPrinted(StoredInvoiceOf(Paper(QStringLiteral("Ada")), "45-1"));
    ConfirmPrinted(yes);
    // Keeping follows confirming. By the end of this step the copy is written, its name is stored
    // with the state Kept, and the journal has its line.
    KeepConfirmed(yes, copies.step());
    QCOMPARE(Store()->invoice(yes)->state, InvoiceState::Kept);
    QCOMPARE(Store()->invoice(yes)->pdfFile, QStringLiteral("2026/45-1.pdf"));
    QVERIFY(Store()->unfinished().isEmpty());
    QCOMPARE(JournalNumbers(), QStringList{"45-1"});
    // No step of the test adds the customer; the record comes from the invoice, and it is found
    // whatever the case of the name.
    QVERIFY(Store()->customer(QStringLiteral("ADA")));
    QCOMPARE(services.messages.size(), 0);
    // customers.csv is no longer written.
    QVERIFY(!folder.exists(QStringLiteral("Invoices/customers.csv")));
}

void tst_ProgramStore::copyThatFailsIsRecordedAndTriedAgain() {
    TempProgramFolder folder;
    RecordedServices services;
    Open(Day);
    FakeCopies copies;
    copies.fail = QStringLiteral("No space left on device");
    const qint64 id = RecordPrinted(StoredInvoiceOf(Paper(QStringLiteral("Ada")), "45-1"));
    ConfirmPrinted(id);
    // KeepConfirmed does not let the copy's failure out as an exception: it records the state
    // NoCopy and shows one message instead.
    KeepConfirmed(id, copies.step());
    QCOMPARE(Store()->invoice(id)->state, InvoiceState::NoCopy);
    QCOMPARE(services.messages.size(), 1);
    const QString text = services.messages.first().text;
    QVERIFY2(text.contains(CopyFailedLine.arg("45-1")) && text.contains("2026/45-1.pdf") &&
                 text.contains("No space left on device"),
             qPrintable(text));
    QVERIFY(JournalNumbers().isEmpty());
    // The next start tries again, says nothing more while it fails the same way...
    Close(Day);
    Open(Day);
    // The print-again function is empty because a NoCopy invoice is past the question whether it
    // was printed.
    Recover(Day, copies.step(), {});
    QCOMPARE(services.messages.size(), 1);
    // ... and says when it succeeds; the journal line follows.
    copies.fail.clear();
    Close(Day);
    Open(Day);
    Recover(Day, copies.step(), {});
    QCOMPARE(services.messages.size(), 2);
    QCOMPARE(services.messages.last().text, CopyMadeLine.arg("45-1", "2026/45-1.pdf"));
    QCOMPARE(Store()->invoice(id)->state, InvoiceState::Kept);
    QCOMPARE(JournalNumbers(), QStringList{"45-1"});
}

// Each state a stop can leave, and the answers at the next start.
void tst_ProgramStore::nextStart_data() {
    QTest::addColumn<QString>("left");       // printed, confirmed, kept (journal line missing)
    QTest::addColumn<QList<int>>("answers"); // Yes = 1, No = 0
    QTest::addColumn<QString>("after");      // the invoice's state afterwards, or "gone"
    QTest::addColumn<bool>("printedAgain");
    QTest::addColumn<int>("nextSerial");
    // The counter file is saved as 45,1 before each row: a kept invoice uses up 45-1 and leaves 2,
    // a discarded one frees it and leaves 1.
    QTest::newRow("printed, answered Yes") << "printed" << QList<int>{1} << "kept" << false << 2;
    // No to the first question drops the record, Yes to the second asks for a new print. The
    // test's callback records no new invoice, so 45-1 stays free.
    QTest::newRow("printed, No, print anew")
        << "printed" << QList<int>{0, 1} << "gone" << true << 1;
    QTest::newRow("printed, No, No") << "printed" << QList<int>{0, 0} << "gone" << false << 1;
    QTest::newRow("confirmed") << "confirmed" << QList<int>{} << "kept" << false << 2;
    QTest::newRow("kept, journal line missing") << "kept" << QList<int>{} << "kept" << false << 2;
}

void tst_ProgramStore::nextStart() {
    QFETCH(QString, left);
    QFETCH(QList<int>, answers);
    QFETCH(QString, after);
    QFETCH(bool, printedAgain);
    QFETCH(int, nextSerial);
    TempProgramFolder folder;
    RecordedServices services;
    Open(Day);
    // The counter still offers 45-1 while the store comes to hold it, as after a stop between
    // recording and advancing the counter.
    InvoiceCounter::Save({45, 1});
    FakeCopies copies;
    const qint64 id = RecordPrinted(StoredInvoiceOf(Paper(QStringLiteral("Ada")), "45-1"));
    if (left != u"printed")
        ConfirmPrinted(id);
    // Marks the invoice directly instead of through KeepConfirmed, so the state is Kept but no
    // journal line exists.
    if (left == u"kept")
        Store()->markKept(id, QStringLiteral("2026/45-1.pdf"));
    // A stop: the store is left without its clean end, the counter not advanced.
    Close(Day);
    Open(Day);
    for (int a : answers)
        services.answers << (a ? Services::Answer::Yes : Services::Answer::No);
    QList<QString> again;
    Recover(Day, copies.step(), [&](const StoredInvoice& in) { again << in.key(); });
    const auto in = Store()->invoice(id);
    QCOMPARE(
        in ? (in->state == InvoiceState::Kept ? QStringLiteral("kept") : QStringLiteral("other"))
           : QStringLiteral("gone"),
        after);
    QCOMPARE(!again.isEmpty(), printedAgain);
    QVERIFY(Store()->unfinished().isEmpty());
    if (left == u"printed") {
        QVERIFY(services.messages.size() >= 1);
        QCOMPARE(services.messages.first().text, AskPrintedLine.arg("45-1"));
        QCOMPARE(services.messages.first().buttons, Services::Buttons::YesNo);
        // The first answer may be read here because each printed row has one; the other rows have
        // an empty list.
        if (answers.first() == 0)
            QCOMPARE(services.messages.at(1).text, AskPrintAgainLine.arg("45-1"));
    }
    // A copy made at start-up is announced, unlike one made in the normal close-out.
    if (left == u"confirmed")
        QVERIFY2(Texts(services).contains(QStringLiteral("Invoice 45-1 of ")),
                 qPrintable(Texts(services)));
    QCOMPARE(JournalNumbers(), after == u"kept" ? QStringList{"45-1"} : QStringList());
    // The next number never repeats a confirmed one.
    QCOMPARE(InvoiceCounter::Load(Day).InvoiceSerial, nextSerial);
}

void tst_ProgramStore::missingStoreRestoredFromBackup() {
    TempProgramFolder folder;
    RecordedServices services;
    Open(Day);
    const qint64 id = RecordPrinted(StoredInvoiceOf(Paper(QStringLiteral("Ada")), "45-1"));
    ConfirmPrinted(id);
    // Closing makes the backup that the next Open falls back on, so it must come before the file
    // is removed.
    Close(Day);
    QVERIFY(QFile::remove(folder.file(QStringLiteral("Invoices/invoices.sqlite"))));
    Open(Day);
    QVERIFY(IsOpen());
    // An id and a state that come back unchanged tell a restored store from a new, empty one.
    QCOMPARE(Store()->invoice(id)->state, InvoiceState::Confirmed);
    QCOMPARE(HighestSerial(Day), 1);
}

// The counter moves past every number the store holds for the day and year, whatever the
// counter file says: a clock set back, an old counter restored, a number awaiting its answer.
void tst_ProgramStore::numbersOfTheStoreAreNotIssuedAgain_data() {
    QTest::addColumn<QByteArray>("counter");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("next");
    // The counter would hand out 45-1, but the store holds 45-1 to 45-3, so the next is 45-4.
    QTest::newRow("counter restored from an old copy") << QByteArray("45,1\r\n") << Day << "45-4";
    // The counter file is already at day 46; for day 45 the store's highest serial decides: 3 + 1.
    QTest::newRow("clock set back a day") << QByteArray("46,2\r\n") << Day << "45-4";
    // 14 February 2027 is day 45 as well. Serials are looked up per year, so the three of 2026 do
    // not move the counter on.
    QTest::newRow("the same day of another year counts not")
        << QByteArray("45,1\r\n") << QDate(2027, 2, 14) << "45-1";
    // The serial starts at 1 again on day 46, but 46-1 is already stored, so 46-2 is next.
    QTest::newRow("the day after") << QByteArray("45,4\r\n") << QDate(2026, 2, 15) << "46-2";
}

void tst_ProgramStore::numbersOfTheStoreAreNotIssuedAgain() {
    QFETCH(QByteArray, counter);
    QFETCH(QDate, today);
    QFETCH(QString, next);
    TempProgramFolder folder;
    RecordedServices services;
    Open(Day);
    FakeCopies copies;
    for (const char* number : {"45-1", "45-2"}) {
        const qint64 id = RecordPrinted(StoredInvoiceOf(Paper(QStringLiteral("Ada")), number));
        ConfirmPrinted(id);
        KeepConfirmed(id, copies.step());
    }
    // If unanswered invoices did not count, the first two rows would give 45-3 and the number
    // would be on two papers.
    RecordPrinted(StoredInvoiceOf(Paper(QStringLiteral("Bob")), "45-3")); // not answered yet
    InvoicePrintData tomorrow = Paper(QStringLiteral("Cy"));
    tomorrow.date = QDate(2026, 2, 15);
    RecordPrinted(StoredInvoiceOf(tomorrow, "46-1"));
    // Written last, so that nothing recorded above can change the counter the row asks for.
    folder.write(QStringLiteral("InvoiceCounter.txt"), counter);
    QFile::remove(folder.file(QStringLiteral("Invoices/journal.csv"))); // never read for numbers
    QCOMPARE(InvoiceCounter::NumberText(InvoiceCounter::Load(today)), next);
}

// A main without a GUI application, so no display is needed. The moc file is included below
// because the Q_OBJECT class is in this .cpp.
QTEST_GUILESS_MAIN(tst_ProgramStore)
#include "tst_programstore.moc"
