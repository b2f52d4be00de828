// The archive of printed invoices without the windows: the PDF copy and its name, the journal's
// CSV and its amounts, and a journal that cannot be read.
#include "app/FileRoutines.h"
#include "print/PrintTestSupport.h"
#include "records/ui/InvoiceArchive.h"
#include "support/ArchiveCopy.h"
#include "support/TestSupport.h"

#include "support/FileFaults.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <sys/stat.h>

using namespace InvoiceArchive;
using namespace InvoiceJournal;

namespace {

// A sample invoice with every amount set, its texts in the current locale's currency format.
InvoicePrintData PricedInvoice() {
    // Money counts ten-thousandths of a currency unit, so 12345000 is 1234.50. The amounts add up:
    // 1234.50 + 77.16 tax + 50.00 labor + 12.00 shipping - 5.00 misc = 1368.66. The discount of
    // 18.52 stands outside that sum.
    InvoicePrintData data = SampleInvoice(2);
    // The comma and the quotes force the journal to quote this field and double its inner quotes.
    data.customerName = QStringLiteral("Quill, Ada \"The Smith\"");
    data.subTotal = FormatCurrency(Money::fromUnits(12345000));
    data.tax = FormatCurrency(Money::fromUnits(771600));
    data.labor = FormatCurrency(Money::fromUnits(500000));
    data.shipping = FormatCurrency(Money::fromUnits(120000));
    data.misc = FormatCurrency(Money::fromUnits(-50000));
    data.grandTotal = FormatCurrency(Money::fromUnits(13686600));
    data.discount = FormatCurrency(Money::fromUnits(185200));
    // Filled by position, in another order than the texts above: subtotal, labor, shipping, misc,
    // tax, grand total, discount. Tax comes fifth here, so a swapped pair would go unnoticed by
    // the compiler.
    data.exact = {Money::fromUnits(12345000), Money::fromUnits(500000), Money::fromUnits(120000),
                  Money::fromUnits(-50000),   Money::fromUnits(771600), Money::fromUnits(13686600),
                  Money::fromUnits(185200)};
    return data;
}

// What the close-out writes for a confirmed invoice of this data: its PDF copy in the year's
// folder, then its journal line. Answers the copy's path relative to the Invoices folder.
QString ArchiveInvoice(const InvoicePrintData& data, const QString& number) {
    // The copy has to come first: its name is only settled once a free one is found, such as "45-3
    // (2).pdf", and the journal line must carry that name.
    const QString relative = WriteJobCopy(data, number);
    AppendJournalLine(JournalFields(data, number, relative));
    return relative;
}

// Every record of the journal, the header first. A file that does not parse gives the single
// record "not CSV", so a test fails on a comparison instead of reading an empty optional.
QList<QStringList> JournalOf(const TempProgramFolder& folder) {
    const auto records = ParseCsv(folder.read("Invoices/journal.csv"));
    return records.value_or(QList<QStringList>{{"not CSV"}});
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row. The class has no data members, so
// each test that touches files builds its own folder and recorded services.
class tst_Archive : public QObject {
    Q_OBJECT
private slots:
    void plainAmount_data();
    void plainAmount();
    void journalAmountsInAnyLocale_data();
    void journalAmountsInAnyLocale();
    void plainAmountOfAThreePlaceCurrency();
    void journalTakesTheExactAmounts();
    void csvRoundTrip();
    void malformedCsv_data();
    void malformedCsv();
    void archiveWritesPdfAndJournalLine();
    void repeatedNumberNeverOverwrites();
    void unreadableJournalIsKeptAside_data();
    void unreadableJournalIsKeptAside();
    void lineOfAnotherWidthIsLeftAsItIs_data();
    void lineOfAnotherWidthIsLeftAsItIs();
    void journalWithoutFinalLineBreakIsExtended();
    void journalGrowsByAppending();
    void tornLastLineIsRepaired_data();
    void tornLastLineIsRepaired();
    void formulasAreKeptAsText_data();
    void formulasAreKeptAsText();
    void failedJournalWriteNamesTheReason();
    void folderInTheWayIsReported();
};

void tst_Archive::plainAmount_data() {
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouped thousands") << qint64(12345000) << "1234.50";
    QTest::newRow("credit") << qint64(-50000) << "-5.00";
    QTest::newRow("zero") << qint64(0) << "0.00";
    // 50 units are 0.005, exactly half a cent, and halves round away from zero: up here, down to
    // -0.01 in the next row.
    QTest::newRow("half a cent up") << qint64(50) << "0.01";
    QTest::newRow("half a cent, negative") << qint64(-50) << "-0.01";
    // -49 units are -0.0049 and round to zero, which must then lose its minus sign: "0.00", not
    // "-0.00".
    QTest::newRow("below half a cent") << qint64(-49) << "0.00";
    // Close to the upper limit of a 64-bit integer, about 9.22e18 units, so scaling or rounding
    // must not overflow.
    QTest::newRow("large") << qint64(9000000000000000000LL) << "900000000000000.00";
}

void tst_Archive::plainAmount() {
    QFETCH(qint64, units);
    QFETCH(QString, text);
    // One expected text serves all three locales: a point for decimals and no grouping, whatever
    // the pinned locale prints on paper.
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        PinnedLocale pinned(locale);
        QCOMPARE(PlainAmount(Money::fromUnits(units)), text);
    }
}

// The journal writes the currency's own places where it shows more than two, so that the parts
// add up to the total there as well.
void tst_Archive::plainAmountOfAThreePlaceCurrency() {
    // The dinar has three places: 12345 units are 1.2345, whose half rounds up to 1.235.
    PinnedLocale pinned("ar_KW");
    QCOMPARE(PlainAmount(Money::fromUnits(12345)), QString("1.235"));
    QCOMPARE(PlainAmount(Money::fromUnits(-50000)), QString("-5.000"));
    // The yen is shown without decimals, yet the journal still writes two. This pin lies inside
    // the one above, and the two are destroyed in reverse order at the end of the test.
    PinnedLocale yen("ja_JP");
    QCOMPARE(PlainAmount(Money::fromWhole(1235)), QString("1235.00"));
}

void tst_Archive::journalAmountsInAnyLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("de_DE, comma decimals") << "de_DE";
    QTest::newRow("fr_FR, blank grouping") << "fr_FR";
}

void tst_Archive::journalAmountsInAnyLocale() {
    QFETCH(QString, locale);
    PinnedLocale pinned(locale);
    const InvoicePrintData data = PricedInvoice();
    // The printed text must carry the locale's own decimal sign, as in 1.234,50 for de_DE; the
    // fields compared next have a point in every row.
    QVERIFY(data.subTotal.contains(locale == "en_US" ? "." : ","));
    // The twelve fields in journal order: number, date, customer, reference, subtotal, tax, labor,
    // shipping, misc, grand total, discount and the copy's path. Tax follows the subtotal here,
    // unlike its place in data.exact.
    QCOMPARE(
        JournalFields(data, "45-3", "2026/45-3.pdf"),
        (QStringList{"45-3", "2026-02-14", "Quill, Ada \"The Smith\"", "PO-77", "1234.50", "77.16",
                     "50.00", "12.00", "-5.00", "1368.66", "18.52", "2026/45-3.pdf"}));
}

// The journal's amounts are the invoice's own, not read back from the printed texts.
void tst_Archive::journalTakesTheExactAmounts() {
    PinnedLocale pinned("en_US");
    InvoicePrintData data = PricedInvoice();
    // A dash holds no amount, so any field still read from these texts would come out wrong while
    // data.exact keeps the real values.
    data.subTotal = data.tax = data.grandTotal = QStringLiteral("-");
    const QStringList fields = JournalFields(data, "45-3", "2026/45-3.pdf");
    // Fields 4 to 10 are the seven amounts.
    QCOMPARE(fields.mid(4, 7),
             (QStringList{"1234.50", "77.16", "50.00", "12.00", "-5.00", "1368.66", "18.52"}));
}

void tst_Archive::csvRoundTrip() {
    // Each field tries one hazard: the separator, quotes, a line break inside a field, outer
    // blanks, an empty field, letters beyond ASCII and a leading equals sign.
    const QStringList fields{"plain", "with, comma",  "with \"quotes\"", "two\r\nlines", " padded ",
                             "",      "Müller & Søn", "€ 12,50",         "=SUM(A1)",     "last"};
    const QByteArray record = CsvRecord(fields);
    QVERIFY(record.endsWith("\r\n"));
    // Outer blanks are enough to have a field quoted, while an empty field is written as nothing
    // between two commas.
    QVERIFY(record.startsWith("plain,\"with, comma\",\"with \"\"quotes\"\"\",\"two\r\nlines\","
                              "\" padded \",,"));
    // The record goes in twice, so the line break inside its quotes must not end a record, while
    // the one after "last" must.
    const auto read = ParseCsv(CsvRecord(JournalHeader()) + record + record);
    QVERIFY(read);
    QCOMPARE(*read, (QList<QStringList>{JournalHeader(), fields, fields}));
    // A byte order mark and a missing last line break, as a spreadsheet may leave them.
    QCOMPARE(*ParseCsv("\xEF\xBB\xBF"
                       "a,b\r\nc,\"d\""),
             (QList<QStringList>{{"a", "b"}, {"c", "d"}}));
}

void tst_Archive::malformedCsv_data() {
    QTest::addColumn<QByteArray>("contents");
    // The open quote swallows the line break and the second line, and the input ends inside the
    // field.
    QTest::newRow("quote never closed") << QByteArray("a,\"b\r\nc,d\r\n");
    QTest::newRow("text after a closing quote") << QByteArray("a,\"b\"c\r\n");
    // A lone FC byte is the u with umlaut in Latin-1 but can never occur in UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("M\xFCller,1\r\n");
}

void tst_Archive::malformedCsv() {
    QFETCH(QByteArray, contents);
    QVERIFY(!ParseCsv(contents));
}

void tst_Archive::archiveWritesPdfAndJournalLine() {
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("en_US");
    const InvoicePrintData data = PricedInvoice();
    QCOMPARE(ArchiveInvoice(data, "45-3"), QString("2026/45-3.pdf"));
    // The listing names everything in the program folder, so a temporary file left behind by
    // either write would fail here as well.
    QCOMPARE(folder.entries(), (QStringList{"Invoices", "Invoices/2026", "Invoices/2026/45-3.pdf",
                                            "Invoices/journal.csv"}));
    // The copy is the printed invoice: its words, from the printing routine.
    const PdfText pdf = ReadPdf(folder.file("Invoices/2026/45-3.pdf"));
    QCOMPARE(pdf.pages, 1);
    for (const char* word : {"INVOICE", "Harbour", "Quill,", "Item", "$1,234.50", "$1,368.66"})
        QVERIFY2(!pdf.find(word).isEmpty(), word);
    // Compared as whole bytes: a new journal gets a byte order mark, then the header, then the
    // line with its own CR LF.
    QCOMPARE(folder.read("Invoices/journal.csv"),
             "\xEF\xBB\xBF" + CsvRecord(JournalHeader()) +
                 QByteArray("45-3,2026-02-14,\"Quill, Ada \"\"The Smith\"\"\",PO-77,1234.50,77.16,"
                            "50.00,12.00,-5.00,1368.66,18.52,2026/45-3.pdf\r\n"));
    QVERIFY(services.messages.isEmpty());
}

void tst_Archive::repeatedNumberNeverOverwrites() {
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("en_US");
    InvoicePrintData data = PricedInvoice();
    QCOMPARE(ArchiveInvoice(data, "45-3"), QString("2026/45-3.pdf"));
    // The first copy's bytes are held here and compared after two more prints of the same number,
    // to show that neither touched it.
    const QByteArray first = folder.read("Invoices/2026/45-3.pdf");
    data.customerName = "Second Customer";
    QCOMPARE(ArchiveInvoice(data, "45-3"), QString("2026/45-3 (2).pdf"));
    // A file the program did not write also blocks its name, so the next copy skips (3) and takes
    // (4).
    folder.write("Invoices/2026/45-3 (3).pdf", "someone else's");
    QCOMPARE(ArchiveInvoice(data, "45-3"), QString("2026/45-3 (4).pdf"));
    QCOMPARE(folder.read("Invoices/2026/45-3.pdf"), first);
    QCOMPARE(folder.read("Invoices/2026/45-3 (3).pdf"), QByteArray("someone else's"));
    QVERIFY(!ReadPdf(folder.file("Invoices/2026/45-3 (2).pdf")).find("Second").isEmpty());
    const QList<QStringList> journal = JournalOf(folder);
    // The header and three lines. Each line names the copy written with it, although all three
    // share the number 45-3.
    QCOMPARE(journal.size(), 4);
    QCOMPARE(journal[1].last(), QString("2026/45-3.pdf"));
    QCOMPARE(journal[2].last(), QString("2026/45-3 (2).pdf"));
    QCOMPARE(journal[3].last(), QString("2026/45-3 (4).pdf"));
    // The year comes from the day printed.
    data.date = QDate(2027, 1, 1);
    // The folder follows data.date, so the first day of 2027 opens a new year's folder.
    QCOMPARE(ArchiveInvoice(data, "1-1"), QString("2027/1-1.pdf"));
}

void tst_Archive::unreadableJournalIsKeptAside_data() {
    QTest::addColumn<QByteArray>("journal"); // empty: a folder in its place
    QTest::addColumn<QString>("reason");
    // The file ends with a line break, though inside the open quote, and so counts as unreadable.
    // The same kind of open quote with no line break at the end is a torn last line, see
    // tornLastLineIsRepaired_data.
    QTest::newRow("a quote never closed")
        << (CsvRecord(JournalHeader()) + "44-1,2026-02-13,\"Ada\r\n") << "not well-formed CSV";
    QTest::newRow("not UTF-8") << (CsvRecord(JournalHeader()) + "44-1,\xFF\r\n")
                               << "not well-formed CSV";
    // This is well-formed CSV, so only the comparison of the header can turn it away.
    QTest::newRow("another file's header")
        << QByteArray("Name,Amount\r\nAda,12\r\n") << "not the journal's header";
    QTest::newRow("a folder") << QByteArray() << "not an ordinary file";
}

void tst_Archive::unreadableJournalIsKeptAside() {
    QFETCH(QByteArray, journal);
    QFETCH(QString, reason);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("en_US");
    // Writing a file below journal.csv makes that name a folder, the one case that has no contents
    // of its own to put in the table.
    if (journal.isEmpty())
        folder.write("Invoices/journal.csv/inside.txt", "kept");
    else
        folder.write("Invoices/journal.csv", journal);
    // The usual name for a journal kept aside is taken, so the next free one, with (2), has to be
    // used and this file left alone.
    folder.write("Invoices/journal unreadable.csv", "kept from before");
    ArchiveInvoice(PricedInvoice(), "45-3");
    // Kept as it was, under the first free name; a new journal holds the new line.
    if (journal.isEmpty())
        QCOMPARE(folder.read("Invoices/journal unreadable (2).csv/inside.txt"), QByteArray("kept"));
    else
        QCOMPARE(folder.read("Invoices/journal unreadable (2).csv"), journal);
    QCOMPARE(folder.read("Invoices/journal unreadable.csv"), QByteArray("kept from before"));
    const QList<QStringList> records = JournalOf(folder);
    // The new journal holds the header and the new line, and nothing carried over from the
    // unreadable one.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0], JournalHeader());
    QCOMPARE(records[1].first(), QString("45-3"));
    QCOMPARE(services.messages.size(), 1);
    // The single message must name the journal, the name it is now kept under and the reason.
    const QString text = services.messages[0].text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(folder.file("Invoices/journal.csv"))),
             qPrintable(text));
    QVERIFY2(text.contains("journal unreadable (2).csv"), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
}

// A line of another number of fields (the owner's spreadsheet gave it a field more or less) is
// no reason to keep the journal aside: the next line is appended after it, which stays as it is.
void tst_Archive::lineOfAnotherWidthIsLeftAsItIs_data() {
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QByteArray>("added"); // what goes before the new line
    const QByteArray header = "\xEF\xBB\xBF" + CsvRecord(JournalHeader());
    // The comma in the customer's name is not quoted, so this line has thirteen fields instead of
    // twelve.
    const QByteArray comma =
        "44-2,2026-02-13,Müller, Söhne,,1.00,0.00,0.00,0.00,0.00,1.00,0.00,2026/44-2.pdf";
    QTest::newRow("a line cut short") << header + "44-1,2026-02-13\r\n" << QByteArray();
    QTest::newRow("a field more, then a whole line")
        << header + comma + "\r\n" +
               "44-3,2026-02-13,Ada,,1.00,0.00,0.00,0.00,0.00,1.00,0.00,2026/44-3.pdf\r\n"
        << QByteArray();
    // The line is whole apart from its line break, so the writer must add CR LF first; otherwise
    // the new number would run on from the path, as in 44-2.pdf45-3.
    QTest::newRow("a field more at the end, without its line break")
        << header + comma << QByteArray("\r\n");
}

void tst_Archive::lineOfAnotherWidthIsLeftAsItIs() {
    QFETCH(QByteArray, journal);
    QFETCH(QByteArray, added);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("en_US");
    folder.write("Invoices/journal.csv", journal);
    ArchiveInvoice(PricedInvoice(), "45-3");
    const QByteArray after = folder.read("Invoices/journal.csv");
    QVERIFY2(after.startsWith(journal + added), after.constData());
    // Only what follows the old contents and the added break is parsed. One record there means
    // that a single line was appended, with no second header.
    const QList<QStringList> records = *ParseCsv(after.mid(journal.size() + added.size()));
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].first(), QString("45-3"));
    QVERIFY(!folder.exists("Invoices/journal unreadable.csv"));
    QVERIFY(services.messages.isEmpty());
}

void tst_Archive::journalWithoutFinalLineBreakIsExtended() {
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("en_US");
    // All twelve fields are there and only the line break is missing, so the line is kept and
    // closed. The torn lines of tornLastLineIsRepaired_data have fewer fields and are cut off.
    QByteArray before = CsvRecord(JournalHeader()) +
                        "44-1,2026-02-13,Ada,,1.00,0.00,0.00,0.00,0.00,1.00,0.00,2026/44-1.pdf";
    folder.write("Invoices/journal.csv", before);
    ArchiveInvoice(PricedInvoice(), "45-3");
    const QByteArray after = folder.read("Invoices/journal.csv");
    QVERIFY(after.startsWith(before + "\r\n45-3,"));
    QCOMPARE(JournalOf(folder).size(), 3);
    QVERIFY(services.messages.isEmpty());
}

namespace {
// The UTF-8 byte order mark, three bytes long; tornLastLineIsRepaired relies on that length.
const QByteArray Bom("\xEF\xBB\xBF");

// Twelve fields in the header's order. The subtotal and the grand total are both 1.00 and the
// other amounts zero, so the line adds up.
QStringList JournalFieldsOf(const QString& number, const QString& customer) {
    return {number, "2026-02-14", customer, "",     "1.00", "0.00",
            "0.00", "0.00",       "0.00",   "1.00", "0.00", "2026/" + number + ".pdf"};
}

// The same fields as bytes, for a journal laid down before the test. AppendJournalLine takes the
// fields themselves.
QByteArray JournalLine(const QString& number, const QString& customer) {
    return JournalRecord(JournalFieldsOf(number, customer));
}

// The inode identifies the file behind the path: appending keeps it, while a new file renamed over
// the journal would bring another. Answers 0 if the path cannot be examined.
ino_t InodeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}
} // namespace

// A confirmed print adds its line to the end of the journal and leaves the lines before it as
// they were, byte for byte, in the same file (never rewritten through a new one).
void tst_Archive::journalGrowsByAppending() {
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("en_US");
    // A journal of an earlier version: no byte order mark.
    const QByteArray before =
        CsvRecord(JournalHeader()) + JournalLine("44-1", "Ada") + JournalLine("44-2", "Bo");
    folder.write("Invoices/journal.csv", before);
    // Taken before the write, as the contents alone could not tell an append from a rewritten
    // copy.
    const ino_t inode = InodeOf(folder.file("Invoices/journal.csv"));
    ArchiveInvoice(PricedInvoice(), "45-3");
    const QByteArray after = folder.read("Invoices/journal.csv");
    QVERIFY(after.startsWith(before + "45-3,2026-02-14,"));
    QCOMPARE(InodeOf(folder.file("Invoices/journal.csv")), inode);
    const std::optional<JournalReading> journal = ReadJournal();
    QVERIFY(journal && journal->fault.isEmpty());
    // ReadJournal leaves the header out of its lines, unlike JournalOf, so these are the two old
    // lines and the new one at index 2.
    QCOMPARE(journal->lines.size(), 3);
    QCOMPARE(journal->lines[2].first(), QString("45-3"));
    QVERIFY(services.messages.isEmpty());
}

void tst_Archive::tornLastLineIsRepaired_data() {
    QTest::addColumn<QByteArray>("kept"); // the whole lines before the torn one
    QTest::addColumn<QByteArray>("torn"); // what a stop while writing left of the last line
    const QByteArray lines = Bom + CsvRecord(JournalHeader()) + JournalLine("44-1", "Ada");
    QTest::newRow("cut in a quoted field") << lines << QByteArray("44-2,2026-02-14,\"Quill, A");
    QTest::newRow("cut after a comma") << lines << QByteArray("44-2,2026-02-14,");
    // C3 opens a two-byte UTF-8 character whose second byte is gone. With no line break after it
    // this is a torn line, whereas a bad byte in a finished line makes the whole journal
    // unreadable.
    QTest::newRow("cut in a character") << lines << QByteArray("44-2,2026-02-14,M\xC3");
    // Only the mark is whole here, so the header itself has to be written again.
    QTest::newRow("cut in the header") << Bom << QByteArray("Number,Date,Cust");
    // Two of the mark's three bytes: even the very first write may have been cut.
    QTest::newRow("nothing but a cut header") << QByteArray() << QByteArray("\xEF\xBB");
}

// A torn last line does not make the journal unreadable: the reader leaves it out, and the next
// write cuts it off, says so, and keeps every whole line before it.
void tst_Archive::tornLastLineIsRepaired() {
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, torn);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("en_US");
    folder.write("Invoices/journal.csv", kept + torn);
    const JournalReading read = ParseJournal(kept + torn);
    QVERIFY2(read.fault.isEmpty(), qPrintable(read.fault));
    QVERIFY(read.tornLastLine);
    // The whole lines expected: one in the first three rows, none where the header was cut. The
    // comma keeps the path 2026/44-1.pdf from being counted too.
    QCOMPARE(read.lines.size(), kept.count("44-1,"));

    ArchiveInvoice(PricedInvoice(), "45-3");
    const QByteArray after = folder.read("Invoices/journal.csv");
    // With more than the three bytes of the mark kept, the header is among them and the new line
    // follows directly. Otherwise the repaired journal must start afresh with mark and header.
    const QByteArray start = kept.size() > 3 ? kept : Bom + CsvRecord(JournalHeader());
    QVERIFY2(after.startsWith(start + "45-3,2026-02-14,"), after.constData());
    const std::optional<JournalReading> journal = ReadJournal();
    QVERIFY(journal && journal->fault.isEmpty() && !journal->tornLastLine);
    QCOMPARE(journal->lines.last().first(), QString("45-3"));
    // The repair happens in place, so no copy is set aside; the user learns of it from the one
    // message checked below.
    QCOMPARE(folder.entries().filter("unreadable"), QStringList());
    QCOMPARE(services.messages.size(), 1);
    QVERIFY2(services.messages[0].text.contains("was cut short"),
             qPrintable(services.messages[0].text));
}

void tst_Archive::formulasAreKeptAsText_data() {
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("formula") << "=1+2" << QByteArray("'=1+2");
    QTest::newRow("plus") << "+49 30 1234" << QByteArray("'+49 30 1234");
    // A leading minus marks a text field even when no number follows, while the misc amount of
    // -5.00 in the same line stays unmarked.
    QTest::newRow("minus") << "-Ada-" << QByteArray("'-Ada-");
    QTest::newRow("at") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
    QTest::newRow("tab") << "\tAda" << QByteArray("'\tAda");
    // The carriage return brings both treatments: the apostrophe for the leading sign and the
    // quotes CSV needs around a line-break character. A tab needs only the apostrophe.
    QTest::newRow("carriage return") << "\rAda" << QByteArray("\"'\rAda\"");
    // A second apostrophe goes in front, so that reading takes off one and gives back the user's
    // own.
    QTest::newRow("marked already") << "'=1+2" << QByteArray("''=1+2");
    // An apostrophe before a letter is not a mark: nothing is added in writing, and reading must
    // not remove it.
    QTest::newRow("apostrophe before a letter") << "'t Hooft" << QByteArray("'t Hooft");
    // Only the first character decides.
    QTest::newRow("formula inside") << "Ada=1" << QByteArray("Ada=1");
    QTest::newRow("umlaut") << "Müller" << QByteArray("Müller");
}

// A text field that a spreadsheet would compute is written as text; reading gives back exactly
// what was written, and the amounts stay plain numbers, a credit's minus sign included.
void tst_Archive::formulasAreKeptAsText() {
    QFETCH(QString, customer);
    QFETCH(QByteArray, written);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("en_US");
    InvoicePrintData data = PricedInvoice();
    data.customerName = customer;
    // The reference is marked and also quoted: the apostrophe goes inside the quotes, and the
    // inner quotes are doubled.
    data.reference = "=HYPERLINK(\"x\")";
    ArchiveInvoice(data, "45-3");
    const QByteArray journal = folder.read("Invoices/journal.csv");
    QVERIFY2(journal.contains(",2026-02-14," + written +
                              ",\"'=HYPERLINK(\"\"x\"\")\",1234.50,"
                              "77.16,50.00,12.00,-5.00,"),
             journal.constData());
    const std::optional<JournalReading> read = ReadJournal();
    QVERIFY(read && read->fault.isEmpty());
    QCOMPARE(read->lines.size(), 1);
    // Fields 2 and 3 are the customer and the reference, read back without their marks; field 8 is
    // the misc credit.
    QCOMPARE(read->lines[0][2], customer);
    QCOMPARE(read->lines[0][3], QString("=HYPERLINK(\"x\")"));
    QCOMPARE(read->lines[0][8], QString("-5.00"));
}

// A journal line that cannot be written says why, in the system's words, and leaves the journal
// as it was.
void tst_Archive::failedJournalWriteNamesTheReason() {
    TempProgramFolder folder;
    RecordedServices services;
    const QByteArray before = Bom + CsvRecord(JournalHeader()) + JournalLine("44-1", "Ada");
    folder.write("Invoices/journal.csv", before);
    // Stays empty if nothing is thrown, and then the comparison below fails.
    QString message;
    {
        // Room for 20 more bytes, enough for "44-2,2026-02-14,Bo,," but not for the rest of the
        // line, so a part that was written has to be taken back. The block lifts the limit before
        // the results are checked.
        const FileSizeLimit limit(before.size() + 20);
        try {
            // Called directly rather than through ArchiveInvoice, whose PDF copy would run into
            // the limit before the journal was reached.
            AppendJournalLine(JournalFieldsOf("44-2", "Bo"));
        } catch (const LorvexFailure& failure) {
            message = failure.message();
        }
    }
    QCOMPARE(message, "The file could not be written.\r\nFile: " +
                          QDir::toNativeSeparators(folder.file("Invoices/journal.csv")) +
                          "\r\nError: " + qt_error_string(EFBIG));
    QCOMPARE(folder.read("Invoices/journal.csv"), before);
}

void tst_Archive::folderInTheWayIsReported() {
    TempProgramFolder folder;
    RecordedServices services;
    // An ordinary file takes the name of the folder that should hold the year's folder and the
    // copy.
    folder.write("Invoices", "an ordinary file");
    QString text;
    try {
        // WriteJobCopy fails first, so no journal line is tried for a copy that does not exist.
        ArchiveInvoice(PricedInvoice(), "45-3");
    } catch (const LorvexFailure& failure) {
        text = failure.message();
    }
    QVERIFY2(text.startsWith("The folder could not be created."), qPrintable(text));
    // The message names the file that stands in the way, not the folder below it.
    QVERIFY2(text.contains("\r\nFile: " + QDir::toNativeSeparators(folder.file("Invoices")) +
                           "\r\nError: another file of that name is in the way"),
             qPrintable(text));
    QCOMPARE(folder.read("Invoices"), QByteArray("an ordinary file"));
    // The failure reaches the caller as an exception, and the program is not ended over it.
    QVERIFY(services.terminations.isEmpty());
}

// Supplies main, which creates the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Archive)
#include "tst_archive.moc"
