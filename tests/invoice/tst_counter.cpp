// The invoice counter file: loading for today, saving, advancing, restore and damaged files.
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/ProgramInfo.h"
#include "invoice/InvoiceCounter.h"
#include "records/InvoiceJournal.h"
#include "support/OpenFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

using InvoiceCounter::Load;
using InvoiceCounter::Update;

namespace {
const QDate Feb14{2026, 2, 14}; // day 45
// Also the stem of other names in these tests: the copy under Backup/ and the .damaged file are
// built from it.
const QString Counter = QStringLiteral("InvoiceCounter.txt");
} // namespace

// Checks the file that holds the day of the year and the serial of the next invoice. Load() reads
// it for a given day, starts again at 1 when the day differs, moves past numbers already archived,
// saves the result and puts its text into the global InvoiceNumber. Update() takes the state that
// Load() returned and saves the next serial, so a test of advancing has to load first. Dates are
// passed in and the files lie in a temporary program folder, so results do not depend on the
// clock. RecordedServices collects the messages that would be shown.
class TestCounter : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ResetCoreState(); }
    void firstLoadCreatesFile();
    void loadForToday_data();
    void loadForToday();
    void updateAdvancesAndSaves();
    void restoredFromBackup();
    void dayOfYear_data();
    void dayOfYear();
    void readingItems_data();
    void readingItems();
    void badFileIsReportedAndReplaced();
    void damagedFileThatCannotBeKeptIsNotReplaced();
    void fullSerialIsNotAdvanced();
    void keptNumbersAreNotIssuedAgain_data();
    void keptNumbersAreNotIssuedAgain();
};

// With no counter and no backup, numbering starts at 1 without a message, and the file is written
// by the load itself. A file that is present but empty is treated as damaged instead, see
// badFileIsReportedAndReplaced().
void TestCounter::firstLoadCreatesFile() {
    TempProgramFolder folder;
    RecordedServices services;
    const InvoiceCounterState state = Load(Feb14);
    QCOMPARE(InvoiceCounter::NumberText(state), QString("45-1"));
    QCOMPARE(InvoiceNumber, QString("45-1"));
    QCOMPARE(folder.read(Counter), QByteArray("45,1\r\n"));
    QCOMPARE(folder.entries(), QStringList{Counter});
    QVERIFY(services.messages.isEmpty());
    QCOMPARE(OpenDataFiles(), 0);
}

void TestCounter::loadForToday_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("same day continues")
        << QByteArray("45,3\r\n") << Feb14 << "45-3" << QByteArray("45,3\r\n");
    // The new day is saved by the load, before anything is printed.
    QTest::newRow("next day restarts")
        << QByteArray("45,3\r\n") << QDate(2026, 2, 15) << "46-1" << QByteArray("46,1\r\n");
    // The file holds no year. 14 February is day 45 in 2029 too, so the serial goes on from 7.
    QTest::newRow("same day of a later year continues")
        << QByteArray("45,7\r\n") << QDate(2029, 2, 14) << "45-7" << QByteArray("45,7\r\n");
    QTest::newRow("serial of two digits")
        << QByteArray("45,10\r\n") << Feb14 << "45-10" << QByteArray("45,10\r\n");
    // 32767 can still be given to an invoice; only advancing past it is refused, see
    // fullSerialIsNotAdvanced().
    QTest::newRow("highest serial still usable")
        << QByteArray("45,32767\r\n") << Feb14 << "45-32767" << QByteArray("45,32767\r\n");
}

void TestCounter::loadForToday() {
    QFETCH(QByteArray, file);
    QFETCH(QDate, today);
    QFETCH(QString, number);
    QFETCH(QByteArray, saved);
    TempProgramFolder folder;
    RecordedServices services;
    folder.write(Counter, file);
    QCOMPARE(InvoiceCounter::NumberText(Load(today)), number);
    QCOMPARE(InvoiceNumber, number);
    QCOMPARE(folder.read(Counter), saved);
    QVERIFY(services.messages.isEmpty());
}

void TestCounter::updateAdvancesAndSaves() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write(Counter, "45,3\r\n");
    InvoiceCounterState state = Load(Feb14);
    state = Update(state);
    QCOMPARE(InvoiceCounter::NumberText(state), QString("45-4"));
    QCOMPARE(folder.read(Counter), QByteArray("45,4\r\n"));
    // The file holds the number the next invoice gets, not the last one used, so loading it again
    // gives 45-4 and not 45-5.
    QCOMPARE(InvoiceCounter::NumberText(Load(Feb14)), QString("45-4"));
    // A confirmation after midnight still advances the day the window was opened on.
    state = Update(state);
    QCOMPARE(folder.read(Counter), QByteArray("45,5\r\n"));
    // Loading without a confirmed print uses up nothing.
    Load(Feb14);
    Load(Feb14);
    QCOMPARE(folder.read(Counter), QByteArray("45,5\r\n"));
    QCOMPARE(folder.entries(), QStringList{Counter});
    QVERIFY(services.messages.isEmpty());
}

void TestCounter::restoredFromBackup() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write("Backup/" + Counter, "45,3\r\n");
    const InvoiceCounterState state = Update(Load(Feb14));
    QCOMPARE(InvoiceCounter::NumberText(state), QString("45-4"));
    QCOMPARE(folder.read(Counter), QByteArray("45,4\r\n"));
    // Only the restored file is advanced; the backup keeps the serial it had.
    QCOMPARE(folder.read("Backup/" + Counter), QByteArray("45,3\r\n"));
}

void TestCounter::dayOfYear_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("number");
    QTest::newRow("1 January") << QDate(2026, 1, 1) << "1-1";
    QTest::newRow("31 December") << QDate(2026, 12, 31) << "365-1";
    QTest::newRow("31 December, leap year") << QDate(2028, 12, 31) << "366-1";
}

void TestCounter::dayOfYear() {
    QFETCH(QDate, today);
    QFETCH(QString, number);
    TempProgramFolder folder;
    RecordedServices services;
    QCOMPARE(InvoiceCounter::NumberText(Load(today)), number);
    // replace() changes number itself, so this comes after the comparison that needs the dash.
    QCOMPARE(folder.read(Counter), number.replace(u'-', u',').toLatin1() + "\r\n");
}

// An item ends at a comma or a line end, spaces around it do not count, and only the first two
// items are read. Both must be plain whole numbers, the day from 1 to 366 and the serial from 1 to
// 32767; otherwise the whole counter is invalid, with no attempt to keep the good half.
void TestCounter::readingItems_data() {
    QTest::addColumn<QByteArray>("contents");
    // 0 can mark an invalid counter because days count from 1.
    QTest::addColumn<int>("day"); // 0: not a valid counter
    QTest::addColumn<int>("serial");
    QTest::newRow("as written") << QByteArray("45,3\r\n") << 45 << 3;
    QTest::newRow("no line end") << QByteArray("45,3") << 45 << 3;
    QTest::newRow("spaces around items") << QByteArray("  45 ,  3  \r\n") << 45 << 3;
    QTest::newRow("line end as separator") << QByteArray("45\r\n3\r\n") << 45 << 3;
    QTest::newRow("LF line ends") << QByteArray("45\n3\n") << 45 << 3;
    QTest::newRow("more items ignored") << QByteArray("45,3,99\r\n7,7\r\n") << 45 << 3;
    QTest::newRow("leading zeros") << QByteArray("045,003\r\n") << 45 << 3;
    QTest::newRow("highest values") << QByteArray("366,32767\r\n") << 366 << 32767;
    QTest::newRow("empty file") << QByteArray() << 0 << 0;
    QTest::newRow("only a line end") << QByteArray("\r\n") << 0 << 0;
    QTest::newRow("one number") << QByteArray("45\r\n") << 0 << 0;
    QTest::newRow("empty serial") << QByteArray("45,\r\n") << 0 << 0;
    QTest::newRow("letters") << QByteArray("abc,def\r\n") << 0 << 0;
    QTest::newRow("trailing letters") << QByteArray("45,3x\r\n") << 0 << 0;
    QTest::newRow("decimal") << QByteArray("45,3.5\r\n") << 0 << 0;
    QTest::newRow("negative serial") << QByteArray("45,-3\r\n") << 0 << 0;
    QTest::newRow("serial zero") << QByteArray("45,0\r\n") << 0 << 0;
    QTest::newRow("serial beyond 16 bits") << QByteArray("45,32768\r\n") << 0 << 0;
    // Too large for 64 bits as well, so the conversion must report the overflow instead of
    // wrapping to some valid serial.
    QTest::newRow("huge serial") << QByteArray("45,99999999999999999999\r\n") << 0 << 0;
    QTest::newRow("day zero") << QByteArray("0,3\r\n") << 0 << 0;
    QTest::newRow("day 367") << QByteArray("367,3\r\n") << 0 << 0;
    QTest::newRow("space inside number") << QByteArray("4 5,3\r\n") << 0 << 0;
    // The length 4 is needed: the literal begins with a NUL, and without it the array would be
    // empty and repeat the row "empty file".
    QTest::newRow("binary") << QByteArray("\x00\xff,\x01", 4) << 0 << 0;
}

void TestCounter::readingItems() {
    QFETCH(QByteArray, contents);
    QFETCH(int, day);
    QFETCH(int, serial);
    const auto state = InvoiceCounter::ParseCounter(contents);
    QCOMPARE(state.has_value(), day != 0);
    if (state) {
        QCOMPARE(int(state->InvoiceDay), day);
        QCOMPARE(int(state->InvoiceSerial), serial);
    }
}

void TestCounter::badFileIsReportedAndReplaced() {
    // One file without any items, one with a serial below the range and one with a serial above
    // it.
    for (const QByteArray& contents :
         {QByteArray(), QByteArray("45,-3\r\n"), QByteArray("45,70000\r\n")}) {
        TempProgramFolder folder;
        RecordedServices services;
        folder.write(Counter, contents);
        // The copy from an earlier fault gives way to the new one, so there is one .damaged file
        // at most.
        folder.write(Counter + ".damaged", "an older damaged file");
        // The message comes after the damaged file is kept and before the counter is rewritten.
        services.onMessage = [&](const Services::MessageRequest&) {
            QCOMPARE(folder.read(Counter + ".damaged"), contents);
            QCOMPARE(folder.read(Counter), contents);
        };
        const InvoiceCounterState state = Load(Feb14);
        QCOMPARE(InvoiceCounter::NumberText(state), QString("45-1"));
        QCOMPARE(folder.read(Counter), QByteArray("45,1\r\n"));
        QCOMPARE(folder.read(Counter + ".damaged"), contents);
        QCOMPARE(folder.entries(), (QStringList{Counter, Counter + ".damaged"}));
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].title, ProgramName());
        QCOMPARE(services.messages[0].buttons, Services::Buttons::Ok);
        QCOMPARE(services.messages[0].text,
                 QString("The invoice counter file InvoiceCounter.txt does not hold a valid "
                         "counter.\r\nNumbering starts again at today's day with serial 1; "
                         "check the number of the last invoice you printed.\r\nThe unreadable "
                         "file was kept as InvoiceCounter.txt.damaged in the program folder."));
        QCOMPARE(OpenDataFiles(), 0);
        // A valid file later leaves the kept copy alone.
        Update(state);
        QCOMPARE(folder.read(Counter + ".damaged"), contents);
    }
}

void TestCounter::damagedFileThatCannotBeKeptIsNotReplaced() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write(Counter, "45,x\r\n");
    // A folder of that name blocks the copy, which leaves the counter file as the only holder of
    // the unreadable contents.
    QDir(folder.path()).mkdir(Counter + ".damaged"); // no file can be written under that name
    // Load() gives up with an exception instead of starting at 1, because writing a new counter
    // would destroy those contents.
    QVERIFY_THROWS_EXCEPTION(LorvexFailure, Load(Feb14));
    QCOMPARE(folder.read(Counter), QByteArray("45,x\r\n"));
    // The usual message says that the file was kept, which would be untrue here.
    QVERIFY(services.messages.isEmpty());
}

void TestCounter::fullSerialIsNotAdvanced() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write(Counter, "45,32766\r\n");
    // Going from 32766 to 32767 is an ordinary step and brings no message, although no further one
    // can follow.
    InvoiceCounterState state = Update(Load(Feb14));
    QCOMPARE(folder.read(Counter), QByteArray("45,32767\r\n"));
    QVERIFY(services.messages.isEmpty());
    state = Update(state);
    // The serial stays at its limit. One more would give 32768, which ParseCounter() rejects, so
    // the next load would find a damaged file.
    QCOMPARE(int(state.InvoiceSerial), 32767);
    QCOMPARE(folder.read(Counter), QByteArray("45,32767\r\n"));
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].title, ProgramName());
    QCOMPARE(services.messages[0].text,
             QString("The invoice counter in InvoiceCounter.txt has reached the highest serial "
                     "of the day, 32767.\r\nThe counter was not advanced: the next invoice "
                     "printed today repeats the number 45-32767."));
    // The next day starts afresh.
    QCOMPARE(InvoiceCounter::NumberText(Load(QDate(2026, 2, 15))), QString("46-1"));
}

namespace {
// Builds a journal in memory: the UTF-8 byte order mark, the header, then a record of twelve
// fields per pair of number and date. Just these two and the path of the copy made from them vary;
// the name and the amounts are filler.
QByteArray JournalOf(const QList<QStringList>& numbersAndDates) {
    QByteArray journal =
        "\xEF\xBB\xBF" + InvoiceJournal::CsvRecord(InvoiceJournal::JournalHeader());
    for (const QStringList& line : numbersAndDates)
        journal += InvoiceJournal::JournalRecord({line[0], line[1], "Ada", "", "1.00", "0.00",
                                                  "0.00", "0.00", "0.00", "1.00", "0.00",
                                                  line[1].left(4) + '/' + line[0] + ".pdf"});
    return journal;
}
} // namespace

// Today is day 45 of 2026 in each row. A journal line counts when its number begins with 45 and
// its date lies in 2026; the result is the larger of the counter's serial and the highest one
// counted plus 1. PDF copies are looked at only when the journal is absent, unreadable or has a
// line whose number cannot be read.
void TestCounter::keptNumbersAreNotIssuedAgain_data() {
    QTest::addColumn<QByteArray>("counter");
    QTest::addColumn<QByteArray>("journal"); // empty: none
    QTest::addColumn<QStringList>("copies"); // PDF copies in Invoices/2026
    QTest::addColumn<QString>("number");
    const QList<QStringList> kept{{"45-1", "2026-02-14"}, {"45-2", "2026-02-14"}};
    const QStringList none;
    QTest::newRow("counter restored from an old copy")
        << QByteArray("45,1\r\n") << JournalOf(kept) << none << "45-3";
    // The day in the file differs, so the serial first falls back to 1 and then moves past the
    // kept 45-1 and 45-2.
    QTest::newRow("clock set back a day")
        << QByteArray("46,4\r\n") << JournalOf(kept) << none << "45-3";
    // The archive can only raise the serial: 7 stays, although the journal ends at 45-2.
    QTest::newRow("counter ahead of the journal")
        << QByteArray("45,7\r\n") << JournalOf(kept) << none << "45-7";
    QTest::newRow("the same day of another year counts not")
        << QByteArray("45,1\r\n") << JournalOf({{"45-5", "2025-02-14"}, {"45-6", "2027-02-14"}})
        << none << "45-1";
    // The day is read from the number, not the date: 44-9 is dated 14 February and still does not
    // count. 145-9 ends in "45-9", so a mere search for that text would wrongly give 45-10.
    QTest::newRow("other days count not")
        << QByteArray("45,1\r\n") << JournalOf({{"44-9", "2026-02-14"}, {"145-9", "2026-05-25"}})
        << none << "45-1";
    // The invoice is dated a day later than its number says. The date supplies only the year, so
    // 45-4 counts.
    QTest::newRow("printed after midnight")
        << QByteArray("45,1\r\n") << JournalOf({{"45-4", "2026-02-15"}}) << none << "45-5";
    // The last line has no line end, so it was not written whole and its 45-3 does not count. The
    // short line further down does end properly, and there 45-5 counts.
    QTest::newRow("journal with a torn last line")
        << QByteArray("45,1\r\n") << JournalOf(kept) + "45-3,2026-02-14,Ad" << none << "45-3";
    // A line with a field more or less (a comma typed into the customer's name) still holds
    // its number; one whose fields were shifted leaves it to the copies.
    const QByteArray comma = "45-2,2026-02-14,Müller, Söhne,,1.00,0,0,0,0,1.00,0,2026/45-2.pdf\r\n";
    // The line with the extra field is the only one for day 45; if it were skipped, the number
    // would be 45-1.
    QTest::newRow("clock set back over a day whose only line has a field more")
        << QByteArray("46,4\r\n") << JournalOf({{"46-3", "2026-02-15"}}) + comma << none << "45-3";
    QTest::newRow("a line short of fields still counts")
        << QByteArray("45,1\r\n") << JournalOf(kept) + "45-5,2026-02-14,Ada\r\n"
        << none << "45-6";
    // The extra field stands in front, so "x" is where the number should be. The readable lines
    // alone would give 45-3; the copy 45-5.pdf raises it to 45-6.
    QTest::newRow("a shifted line: the copies answer")
        << QByteArray("45,1\r\n") << JournalOf(kept) + "x,45-5,2026-02-14,Ada\r\n"
        << QStringList{"45-5.pdf"} << "45-6";
    QTest::newRow("a line of another year counts not")
        << QByteArray("45,1\r\n") << JournalOf(kept) + "45-5,2025-02-14,Ada\r\n"
        << none << "45-3";
    // A foreign header makes the journal unreadable. Among the copies "45-6 (2).pdf" counts as
    // serial 6, while the .backup name and day 44 are passed over, which gives 45-7.
    QTest::newRow("journal unreadable: the copies answer")
        << QByteArray("45,1\r\n") << QByteArray("Name,Amount\r\n")
        << QStringList{"45-4.pdf", "45-6 (2).pdf", "45-9.pdf.backup", "44-8.pdf"} << "45-7";
    QTest::newRow("no journal: the copies answer")
        << QByteArray("45,2\r\n") << QByteArray() << QStringList{"45-2.pdf"} << "45-3";
    // A journal that reads well is the only source, so 45-8.pdf does not raise the number.
    QTest::newRow("readable journal: the copies are not counted")
        << QByteArray("45,1\r\n") << JournalOf(kept) << QStringList{"45-8.pdf"} << "45-3";
}

// Before a number is shown, the serial moves past every number of today that this year's
// archive already holds.
void TestCounter::keptNumbersAreNotIssuedAgain() {
    QFETCH(QByteArray, counter);
    QFETCH(QByteArray, journal);
    QFETCH(QStringList, copies);
    QFETCH(QString, number);
    TempProgramFolder folder;
    RecordedServices services;
    folder.write(Counter, counter);
    // An empty value means that no journal is written at all, which is not the same as a journal
    // file of zero bytes.
    if (!journal.isEmpty())
        folder.write("Invoices/journal.csv", journal);
    for (const QString& copy : copies)
        folder.write("Invoices/2026/" + copy, "%PDF-1.4");
    QCOMPARE(InvoiceCounter::NumberText(Load(Feb14)), number);
    QCOMPARE(InvoiceNumber, number);
    // The number that was moved forward is saved at once. replace() alters number, so this must
    // follow the two comparisons above.
    QCOMPARE(folder.read(Counter), number.replace(u'-', u',').toLatin1() + "\r\n");
    QCOMPARE(folder.read("Invoices/journal.csv"), journal); // only read
    // Skipping numbers happens silently, even when the journal could not be read.
    QVERIFY(services.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestCounter)
#include "tst_counter.moc"
