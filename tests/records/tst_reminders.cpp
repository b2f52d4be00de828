// Payment reminders without a window: which invoices may have one, where the letter is kept
// (beside the archive copy, never over another file), and the road from the check to the record:
// the letter whole before the reminder is recorded, and nothing recorded when the file cannot be
// written (a full disk, a folder that cannot be made) or the drawing fails.
#include "app/FileRoutines.h"
#include "app/Services.h"
#include "records/InvoiceStore.h"
#include "records/ProgramStore.h"
#include "records/Reminders.h"
#include "support/FileFaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

// Lets a PaymentStanding be stored in a QVariant, which the data columns and QFETCH need.
Q_DECLARE_METATYPE(PaymentStanding)

namespace {
// Whether this invoice really is overdue depends on the day a test passes: it is due on 28
// February 2026. Money has 10,000 units to the whole, so 12345000 units are 1,234.50. The amounts
// are formatted in the current locale, so a test that reads them pins the locale first.
StoredInvoice Overdue(const QString& number, const QString& pdfFile) {
    InvoicePrintData p;
    p.business.Name = QStringLiteral("Vandrel Tools");
    p.customerName = QStringLiteral("Ada Quill");
    p.customerStreet = QStringLiteral("4 Elm Street");
    p.date = QDate(2026, 2, 14);
    p.dueDate = QDate(2026, 2, 28);
    const Money total = Money::fromUnits(12345000);
    p.rows = {{QStringLiteral("1"), QStringLiteral("Widget"), FormatCurrency(total),
               FormatCurrency(total)}};
    p.subTotal = p.grandTotal = FormatCurrency(total);
    p.exact.subTotal = p.exact.grandTotal = total;
    StoredInvoice in = ProgramStore::StoredInvoiceOf(p, number);
    in.linePrices = in.lineExtensions = {total};
    in.pdfFile = pdfFile;
    return in;
}

PaymentStanding Standing(PaymentStatus status, std::int64_t open = 0, int days = 0) {
    PaymentStanding s;
    s.status = status;
    s.open = Money::fromUnits(open);
    s.daysOverdue = days;
    return s;
}

// Runs the call and gives back the message of its LorvexFailure, or an empty string when it does
// not fail. Other exceptions pass through and fail the test.
QString FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const LorvexFailure& failure) {
        return failure.message();
    }
    return {};
}

// A stand-in for the PDF: the letter's facts as text, so that a test sees what was drawn.
QByteArray FakePdf(const ReminderLetterData& letter, const PrintSheet&, const QString&) {
    // The 4000 blanks make the result larger than the 2000 byte limit of the full disk row; the
    // readable facts come first so that a test can check them with startsWith.
    return "%PDF-1.4\n" + letter.number.toUtf8() + ' ' + FormatCurrency(letter.open).toUtf8() +
           ' ' + QByteArray::number(letter.daysOverdue) + ' ' + letter.sentence.toUtf8() +
           QByteArray(4000, ' ') + "\n%%EOF\n";
}

// A4 paper with margins of a quarter inch.
PrintSheet A4() {
    // The unit is 1/1440 inch: a quarter inch is 360, so the printable area is 11906 - 720 = 11186
    // wide and 16838 - 720 = 16118 high.
    return PrintSheet{QSizeF(11906, 16838), QRectF(360, 360, 11186, 16118)};
}

// An invoice in the store, confirmed, its copy kept where given.
qint64 AddKept(InvoiceStore& store, const StoredInvoice& in) {
    // The order is that of the close-out: printed, confirmed, kept. With an empty pdfFile the
    // invoice stays confirmed.
    const qint64 id = store.addPrinted(in);
    store.confirm(id);
    if (!in.pdfFile.isEmpty())
        store.markKept(id, in.pdfFile);
    return id;
}
} // namespace

class tst_Reminders : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ResetCoreState(); }
    void refusals_data();
    void refusals();
    void fileBesideTheCopy_data();
    void fileBesideTheCopy();
    void sendWritesThenRecords();
    void failureRecordsNothing_data();
    void failureRecordsNothing();
};

void tst_Reminders::refusals_data() {
    QTest::addColumn<bool>("creditNote");
    QTest::addColumn<bool>("dueDate");
    QTest::addColumn<PaymentStanding>("standing");
    QTest::addColumn<QString>("refusal"); // empty: a reminder may be sent
    QTest::newRow("overdue") << false << true << Standing(PaymentStatus::Overdue, 100, 3)
                             << QString();
    // The whole message is given here; most rows below give just the part that differs, since the
    // test looks for it inside the message.
    QTest::newRow("open, due later")
        << false << true << Standing(PaymentStatus::Open, 100)
        << "Invoice 45-1 is not overdue: it is due on 2/28/26.\r\nOnly an overdue invoice gets a "
           "payment reminder.";
    QTest::newRow("partly paid, due later")
        << false << true << Standing(PaymentStatus::PartlyPaid, 50) << "it is due on 2/28/26.";
    QTest::newRow("no terms") << false << false << Standing(PaymentStatus::Open, 100)
                              << "it has no due date";
    QTest::newRow("paid") << false << true << Standing(PaymentStatus::Paid) << "it is paid.";
    QTest::newRow("credited") << false << true << Standing(PaymentStatus::Credited)
                              << "it is credited.";
    QTest::newRow("refund due") << false << true << Standing(PaymentStatus::RefundDue, -100)
                                << "it is refund due.";
    QTest::newRow("credit note") << true << false << Standing(PaymentStatus::CreditNote)
                                 << "45-1 is a credit note: a credit note gets no payment "
                                    "reminder.";
}

void tst_Reminders::refusals() {
    QFETCH(bool, creditNote);
    QFETCH(bool, dueDate);
    QFETCH(PaymentStanding, standing);
    QFETCH(QString, refusal);
    // The refusal writes the due date in the current locale; 2/28/26 is the en_US form.
    const PinnedLocale locale("en_US");
    StoredInvoice in = Overdue("45-1", QString());
    in.creditsId = creditNote ? 7 : 0;
    if (!dueDate)
        in.data.dueDate = QDate();
    // Refusal is not told the current day: whether the invoice is overdue comes from the standing,
    // and the invoice supplies the number, the credit note mark and the due date for the message.
    const QString found = Reminders::Refusal(in, standing);
    // An empty refusal needs its own comparison, because contains with an empty string is always
    // true.
    if (refusal.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(refusal), qPrintable(found));
}

void tst_Reminders::fileBesideTheCopy_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QStringList>("present"); // files already in Invoices/
    QTest::addColumn<QString>("expected");
    // The name is the copy's name without .pdf, then -reminder- and the day of the reminder,
    // 2026-03-10 in all rows.
    QTest::newRow("beside the copy")
        << "45-1"
        << "2026/45-1.pdf" << QStringList{"2026/45-1.pdf"} << "2026/45-1-reminder-2026-03-10.pdf";
    // The (2) belongs to the copy and stays in the middle; the copy need not exist on disk for its
    // name to be used.
    QTest::newRow("copy under a name of its own")
        << "45-1"
        << "2026/45-1 (2).pdf" << QStringList{} << "2026/45-1 (2)-reminder-2026-03-10.pdf";
    // Here the plain name is taken, which brings in a counter that starts at 2 and goes before
    // .pdf.
    QTest::newRow("second of the day numbered")
        << "45-1"
        << "2026/45-1.pdf" << QStringList{"2026/45-1-reminder-2026-03-10.pdf"}
        << "2026/45-1-reminder-2026-03-10 (2).pdf";
    QTest::newRow("third of the day")
        << "45-1"
        << "2026/45-1.pdf"
        << QStringList{"2026/45-1-reminder-2026-03-10.pdf", "2026/45-1-reminder-2026-03-10 (2).pdf"}
        << "2026/45-1-reminder-2026-03-10 (3).pdf";
    // The slash in 45/1 would make a further folder, so it becomes an underscore: 45_1.
    QTest::newRow("no copy: the year's folder and the number")
        << "45/1"
        << "" << QStringList{} << "2026/45_1-reminder-2026-03-10.pdf";
    // The stored name points outside Invoices, so it is dropped as a whole, folder and base name,
    // and the letter gets the name an invoice without a copy would get.
    QTest::newRow("a copy's name that leaves the folder is not followed")
        << "45-1"
        << "../../etc/45-1.pdf" << QStringList{} << "2026/45-1-reminder-2026-03-10.pdf";
    QTest::newRow("hidden name not followed")
        << "45-1"
        << "2026/.pdf" << QStringList{} << "2026/45-1-reminder-2026-03-10.pdf";
}

void tst_Reminders::fileBesideTheCopy() {
    QFETCH(QString, number);
    QFETCH(QString, copy);
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    TempProgramFolder folder;
    // The files must exist before the name is asked for, because a free name is found by looking
    // at what is there.
    for (const QString& file : present)
        folder.write("Invoices/" + file, "%PDF-1.4");
    StoredInvoice in = Overdue(number, copy);
    QCOMPARE(Reminders::ReminderFileName(in, QDate(2026, 3, 10)), expected);
    // Nothing was written but the folder.
    for (const QString& file : present)
        QCOMPARE(folder.read("Invoices/" + file), QByteArray("%PDF-1.4"));
    QVERIFY(!folder.exists("Invoices/" + expected));
}

void tst_Reminders::sendWritesThenRecords() {
    TempProgramFolder folder;
    // Shapes the amount and the date checked below: 1.000,00 and 31.03.26.
    const PinnedLocale locale("de_DE");
    InvoiceStore store;
    store.open(folder.file("Invoices/invoices.sqlite"));
    folder.write("Invoices/2026/45-1.pdf", "%PDF-1.4 the invoice");
    const qint64 id = AddKept(store, [] {
        StoredInvoice in = Overdue("45-1", "2026/45-1.pdf");
        in.sheet = A4();
        return in;
    }());
    // Due on 31 March, three weeks after today, so it is open but not overdue.
    const qint64 notYet = AddKept(store, [] {
        StoredInvoice in = Overdue("45-2", "2026/45-2.pdf");
        in.data.dueDate = QDate(2026, 3, 31);
        return in;
    }());
    const QDate today(2026, 3, 10);
    // Pays 234.50 of 1,234.50 and leaves 1,000.00 open, the 10000000 units expected below.
    store.recordPayment(id, PaymentKind::Payment, QDate(2026, 3, 1), Money::fromUnits(2345000),
                        QStringLiteral("part"));

    // Drawn on the invoice's own sheet (here the A4 paper of the job it was printed on).
    QList<PrintSheet> sheets;
    const Reminders::RenderLetter render = [&sheets](const ReminderLetterData& letter,
                                                     const PrintSheet& sheet, const QString& name) {
        sheets << sheet;
        return FakePdf(letter, sheet, name);
    };
    const Reminders::SentReminder sent =
        Reminders::SendReminder(store, id, today, "Bitte zahlen.\nDanke.", render);
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets[0].paper, A4().paper);
    QCOMPARE(sheets[0].printable, A4().printable);
    // The letter tells what is open today and for how long.
    QCOMPARE(sent.letter.number, QString("45-1"));
    QCOMPARE(sent.letter.open, Money::fromUnits(10000000));
    // From 28 February to 10 March 2026 is 10 days, as February has 28 that year.
    QCOMPARE(sent.letter.daysOverdue, 10);
    QCOMPARE(sent.letter.date, today);
    QCOMPARE(sent.letter.invoice.customerName, QString("Ada Quill"));
    QCOMPARE(sent.path, folder.file("Invoices/2026/45-1-reminder-2026-03-10.pdf"));
    // The bytes between the amount and the 10 are UTF-8 for a no-break space and the euro sign, as
    // German formatting writes them.
    QVERIFY(
        folder.read("Invoices/2026/45-1-reminder-2026-03-10.pdf")
            .startsWith("%PDF-1.4\n45-1 1.000,00\xC2\xA0\xE2\x82\xAC 10 Bitte zahlen.\nDanke."));
    QCOMPARE(store.reminders(id), (QList<StoredReminder>{{sent.reminder.id, id, today,
                                                          "2026/45-1-reminder-2026-03-10.pdf"}}));
    // The archive copy is untouched; a second reminder that day goes beside the first.
    QCOMPARE(folder.read("Invoices/2026/45-1.pdf"), QByteArray("%PDF-1.4 the invoice"));
    const Reminders::SentReminder again =
        Reminders::SendReminder(store, id, today, "Bitte zahlen.", FakePdf);
    QCOMPARE(again.reminder.pdfFile, QString("2026/45-1-reminder-2026-03-10 (2).pdf"));
    QVERIFY(folder.exists("Invoices/2026/45-1-reminder-2026-03-10.pdf"));
    QCOMPARE(store.lastReminder(id)->id, again.reminder.id);

    // Not overdue: the refusal, no file, no record.
    const QString refusal =
        FailureOf([&] { Reminders::SendReminder(store, notYet, today, "Bitte zahlen.", FakePdf); });
    QVERIFY2(refusal.startsWith("Invoice 45-2 is not overdue: it is due on 31.03.26."),
             qPrintable(refusal));
    QVERIFY(store.reminders(notYet).isEmpty());
    QVERIFY(!folder.exists("Invoices/2026/45-2-reminder-2026-03-10.pdf"));
    // Paid in full: refused in turn.
    store.recordPayment(id, PaymentKind::Payment, today, Money::fromUnits(10000000), QString());
    QVERIFY(FailureOf([&] {
                Reminders::SendReminder(store, id, today, "x", FakePdf);
            }).contains("it is paid."));
    QCOMPARE(store.reminders(id).size(), 2);
}

void tst_Reminders::failureRecordsNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named"); // in the failure's message
    QTest::newRow("full disk") << "full"
                               << "45-1-reminder-2026-03-10.pdf";
    QTest::newRow("a file where the year's folder goes") << "folder"
                                                         << "2026";
    QTest::newRow("read-only folder") << "readonly"
                                      << "45-1-reminder-2026-03-10.pdf";
    QTest::newRow("drawing fails") << "render"
                                   << "no room on the sheet";
    // The insert is what fails here, after the letter is written: the file must be removed again,
    // or a letter would stand without a record.
    QTest::newRow("record refused: the letter is taken back") << "record"
                                                              << "refused";
}

void tst_Reminders::failureRecordsNothing() {
    QFETCH(QString, fault);
    QFETCH(QString, named);
    TempProgramFolder folder;
    InvoiceStore store;
    store.open(folder.file("Invoices/invoices.sqlite"));
    // The invoice has no copy, so the year's folder is made for the letter.
    const qint64 id = AddKept(store, Overdue("45-1", QString()));
    const QDate today(2026, 3, 10);
    Reminders::RenderLetter render = FakePdf;
    std::optional<FileSizeLimit> limit;
    if (fault == u"full") {
        QDir(folder.path()).mkpath("Invoices/2026");
        limit.emplace(2000); // the letter is larger
    } else if (fault == u"folder") {
        folder.write("Invoices/2026", "a file");
    } else if (fault == u"readonly") {
        // Root ignores the missing write permission, so the letter would be written and the row
        // would fail for the wrong reason.
        if (geteuid() == 0)
            QSKIP("running as root, who writes into read-only folders");
        QDir(folder.path()).mkpath("Invoices/2026");
        QFile::setPermissions(folder.file("Invoices/2026"), QFile::ReadOwner | QFile::ExeOwner);
    } else if (fault == u"render") {
        // FailFile throws, so the return is not reached; it gives the lambda the return type
        // RenderLetter needs.
        render = [](const ReminderLetterData&, const PrintSheet&, const QString& name) {
            FileRoutines::FailFile(QStringLiteral("The file could not be written."),
                                   FileRoutines::DataFilePath(name),
                                   QStringLiteral("no room on the sheet"));
            return QByteArray();
        };
    } else {
        // A temporary trigger is seen only by the connection that made it, so it has to go through
        // the store's own database. It aborts the insert into reminder with the text refused,
        // which the message must carry.
        QSqlQuery q(store.database());
        QVERIFY(q.exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON reminder BEGIN SELECT "
                       "RAISE(ABORT, 'refused'); END"));
    }
    const QString failure =
        FailureOf([&] { Reminders::SendReminder(store, id, today, "Bitte zahlen.", render); });
    // The limit and the permissions are undone before the checks, since a failing QVERIFY2 leaves
    // the function at once; files in a folder still read-only could not be deleted.
    limit.reset();
    QFile::setPermissions(folder.file("Invoices/2026"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(failure.contains(named), qPrintable(failure));
    QVERIFY(store.reminders(id).isEmpty());
    // No letter, whole or in part, and no file of a save left over.
    QStringList left = QDir(folder.file("Invoices/2026")).entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed as well, to catch a temporary file with a dot name. In the folder
    // row 2026 is a plain file, so the list is empty there.
    QCOMPARE(left, QStringList());
}

QTEST_GUILESS_MAIN(tst_Reminders)
#include "tst_reminders.moc"
