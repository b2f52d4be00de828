// The journal read for the "Printed Invoices" window, without the windows: its entries, its
// plain amounts, the periods, and the sums of a period, exact.
#include "invoice/InvoiceDraft.h"
#include "records/InvoiceJournal.h"
#include "support/TestSupport.h"

#include <QTest>
#include <limits>

using namespace InvoiceJournal;

namespace {
// Stands for "no amount" in the data tables, since a qint64 column cannot hold an empty optional.
// It must stay a value that no accepted row uses, because journalAmount() chooses its check by
// comparing with it.
constexpr qint64 Refused = std::numeric_limits<qint64>::min();

// A journal line with the given number, day, customer and total; the other amounts derived.
QByteArray Line(const QString& number, const QString& day, const QString& customer,
                const QString& subTotal, const QString& tax, const QString& total) {
    // The total is taken as given, not added up, so a caller who wants a consistent line must
    // count in the fixed labor, shipping and miscellaneous amounts, 2.50 together: 0.10 + 0.01 +
    // 2.50 = 2.61. The record has twelve fields in the order of the header, and the last one takes
    // the year from the first four characters of the day, as in "2026/45-1.pdf".
    return CsvRecord({number, day, customer, "PO-1", subTotal, tax, "1.00", "2.00", "-0.50", total,
                      "0.10", day.left(4) + "/" + number + ".pdf"});
}

// The lines of a journal as its reading gives them.
QList<QStringList> Records(const QByteArray& lines) {
    return ParseJournal(CsvRecord(JournalHeader()) + lines).lines;
}

// An exact sum as a plain number with two places.
QString Plain(Money amount) {
    // Money counts ten-thousandths, so 100 units are one cent. The division cuts toward zero, and
    // a third or fourth decimal place would not show in the text.
    const qint64 cents = amount.units() / 100;
    // The sign is written on its own because the whole part can be zero: -50 cents gives 0 before
    // the point, which alone would lose the minus of "-0.50". The cents are padded to two digits,
    // so 5 becomes "05".
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? "-" : "")
        .arg(qAbs(cents) / 100)
        .arg(qAbs(cents) % 100, 2, 10, QChar(u'0'));
}

// Gives one line of text to compare: the number of entries inside the period, then the sums in the
// order of SumColumn, with "none" for a sum that has no value.
QString Sums(const QList<QStringList>& records, const Period& period) {
    JournalSums sums;
    for (const JournalEntry& entry : JournalEntries(records).entries)
        if (period.contains(entry.date))
            sums.add(entry);
    QStringList texts{QString::number(sums.count())};
    // The cast needs the sum columns to be numbered from 0 without gaps, with SumCount after the
    // last one.
    for (int s = 0; s < SumCount; ++s) {
        const std::optional<Money> sum = sums.sum(SumColumn(s));
        texts << (sum ? Plain(*sum) : QStringLiteral("none"));
    }
    return texts.join(u' ');
}
} // namespace

class tst_Journal : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row as well as after each plain test, so state left by
    // one row does not reach the next.
    void cleanup() { ResetCoreState(); }
    void journalAmount_data();
    void journalAmount();
    void period_data();
    void period();
    void sums_data();
    void sums();
    void sumTooLargeIsNoSum();
    void entriesAndFaults();
    void linesOfAnotherWidth_data();
    void linesOfAnotherWidth();
    void journalWithByteOrderMarkIsRead();
    void recordOfAnInvoice_data();
    void recordOfAnInvoice();
};

void tst_Journal::journalAmount_data() {
    QTest::addColumn<QString>("field");
    // Units are ten-thousandths: 1234.50 is 1234.50 x 10000 = 12345000. Two to four decimals are
    // accepted, and an empty field reads as zero rather than being refused.
    QTest::addColumn<qint64>("units"); // Refused: refused
    QTest::newRow("plain") << "1234.50" << qint64(12345000);
    QTest::newRow("credit") << "-5.00" << qint64(-50000);
    QTest::newRow("three places") << "1.234" << qint64(12340);
    QTest::newRow("four places") << "-1.2345" << qint64(-12345);
    QTest::newRow("five places") << "1.23456" << Refused;
    QTest::newRow("none") << "" << qint64(0);
    // The edge of qint64, whose maximum is 9223372036854775807: this amount is 7 units below it,
    // while 922337203685478.00 in the next row would need 9223372036854780000.
    QTest::newRow("largest") << "922337203685477.58" << qint64(9223372036854775800LL);
    QTest::newRow("too large") << "922337203685478.00" << Refused;
    QTest::newRow("comma decimals") << "5,00" << Refused;
    QTest::newRow("grouped") << "1,234.50" << Refused;
    QTest::newRow("one decimal") << "5.0" << Refused;
    QTest::newRow("no digits before the point") << ".50" << Refused;
    QTest::newRow("currency sign") << "$5.00" << Refused;
    QTest::newRow("blank") << " 5.00" << Refused;
    QTest::newRow("plus sign") << "+5.00" << Refused;
    QTest::newRow("exponent") << "5e2.00" << Refused;
}

void tst_Journal::journalAmount() {
    QFETCH(QString, field);
    QFETCH(qint64, units);
    // The journal's number format must not follow the user's locale. Under de_DE the comma is the
    // decimal sign, yet "5,00" has to be refused and "1234.50" read as before.
    for (const char* locale : {"en_US", "de_DE"}) {
        PinnedLocale pinned(locale);
        const std::optional<Money> amount = JournalAmount(field);
        // When an amount is expected but none was read, value_or supplies Refused, which differs
        // from the expected units here, so the row fails with a comparison instead of reading an
        // empty optional.
        if (units == Refused)
            QVERIFY2(!amount, qPrintable(field));
        else
            QCOMPARE(amount.value_or(Money::fromUnits(Refused)).units(), units);
    }
}

void tst_Journal::period_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("inside");
    // A zero means that this part sets no limit. With all three zero even an invalid date is
    // inside, so an entry with an unreadable date still counts in the whole journal, but it falls
    // outside as soon as a year is set.
    QTest::newRow("all") << 0 << 0 << 0 << QDate(1999, 1, 1) << true;
    QTest::newRow("all, even an unreadable date") << 0 << 0 << 0 << QDate() << true;
    QTest::newRow("year") << 2026 << 0 << 0 << QDate(2026, 12, 31) << true;
    QTest::newRow("other year") << 2026 << 0 << 0 << QDate(2025, 12, 31) << false;
    QTest::newRow("a year, unreadable date") << 2026 << 0 << 0 << QDate() << false;
    QTest::newRow("Q1 first day") << 2026 << 1 << 0 << QDate(2026, 1, 1) << true;
    QTest::newRow("Q1 last day") << 2026 << 1 << 0 << QDate(2026, 3, 31) << true;
    QTest::newRow("Q2 first day, not Q1") << 2026 << 1 << 0 << QDate(2026, 4, 1) << false;
    QTest::newRow("Q4") << 2026 << 4 << 0 << QDate(2026, 12, 31) << true;
    QTest::newRow("Q4 of another year") << 2026 << 4 << 0 << QDate(2027, 10, 1) << false;
    QTest::newRow("February, leap day") << 2028 << 0 << 2 << QDate(2028, 2, 29) << true;
    QTest::newRow("February, not March") << 2028 << 0 << 2 << QDate(2028, 3, 1) << false;
}

void tst_Journal::period() {
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(int, month);
    QFETCH(QDate, date);
    QFETCH(bool, inside);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    QCOMPARE((Period{year, quarter, month}.contains(date)), inside);
}

void tst_Journal::sums_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<int>("month");
    // count, sub-total, tax, labor, shipping, miscellaneous, total
    QTest::addColumn<QString>("sums");
    QTest::newRow("all") << 0 << 0 << 0 << "4 1000.33 70.03 4.00 8.00 -2.00 1080.36";
    QTest::newRow("2026") << 2026 << 0 << 0 << "3 1000.32 70.02 3.00 6.00 -1.50 1077.84";
    // Takes 45-1 and 80-1: 0.10 + 0.20 = 0.30, twice the fixed labor of 1.00, and totals of 2.61 +
    // 2.71 = 5.32.
    QTest::newRow("2026 Q1") << 2026 << 1 << 0 << "2 0.30 0.02 2.00 4.00 -1.00 5.32";
    QTest::newRow("2026 March") << 2026 << 0 << 3 << "1 0.20 0.01 1.00 2.00 -0.50 2.71";
    // A period without entries has sums of zero, not missing sums; "none" is kept for sums that
    // cannot be given.
    QTest::newRow("2026 Q2: nothing") << 2026 << 2 << 0 << "0 0.00 0.00 0.00 0.00 0.00 0.00";
    QTest::newRow("2025 December") << 2025 << 0 << 12 << "1 0.01 0.01 1.00 2.00 -0.50 2.52";
}

void tst_Journal::sums() {
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(int, month);
    QFETCH(QString, sums);
    // Cents that floating point would not add up exactly (0.10 + 0.20).
    const QList<QStringList> records =
        Records(Line("45-1", "2026-02-14", "Ada", "0.10", "0.01", "2.61") +
                Line("80-1", "2026-03-21", "Bo", "0.20", "0.01", "2.71") +
                Line("300-1", "2026-10-27", "Cy", "1000.02", "70.00", "1072.52") +
                Line("365-1", "2025-12-31", "Ada", "0.01", "0.01", "2.52"));
    for (const char* locale : {"en_US", "de_DE"}) {
        PinnedLocale pinned(locale);
        QCOMPARE(Sums(records, Period{year, quarter, month}), sums);
    }
}

// Each amount alone fits, as 9 x 10^18 units, but two of them exceed the range of qint64. Only the
// sub-total and the total lose their sum; the other columns keep theirs, and both entries are
// counted.
void tst_Journal::sumTooLargeIsNoSum() {
    const QString large = "900000000000000.00";
    const QList<QStringList> records =
        Records(Line("1-1", "2026-01-01", "Ada", large, "0.00", large) +
                Line("1-2", "2026-01-01", "Bo", large, "0.00", large));
    QCOMPARE(Sums(records, Period{}), QString("2 none 0.00 2.00 4.00 -1.00 none"));
}

void tst_Journal::entriesAndFaults() {
    const QList<QStringList> records =
        Records(Line("'=1-1", "2026-01-02", "'@Ada", "1.00", "0.00", "1.00") +
                Line("1-2", "02/01/2026", "Bo", "1.00", "0.00", "1.00") +
                Line("1-3", "2026-01-02", "Cy", "1,00", "0.00", "1.00"));
    const JournalContents contents = JournalEntries(records);
    QCOMPARE(contents.entries.size(), 3);
    const JournalEntry& first = contents.entries[0];
    QCOMPARE(first.line, 2);
    QCOMPARE(first.text(NumberColumn), QString("=1-1"));
    QCOMPARE(first.text(CustomerColumn), QString("@Ada"));
    QCOMPARE(first.fields[CustomerColumn], QString("@Ada")); // the apostrophe's mark undone
    QCOMPARE(first.date, QDate(2026, 1, 2));
    QVERIFY(first.amountsRead);
    QCOMPARE(first.amounts[MiscellaneousSum], Money::fromUnits(-5000));
    QVERIFY(!contents.entries[1].date.isValid());
    QVERIFY(!contents.entries[2].amountsRead);
    QCOMPARE(contents.faults, (QStringList{"line 3", "line 4"}));
    // An invoice whose amounts cannot be read leaves no sum that pretends to be whole.
    QCOMPARE(Sums(records, Period{}), QString("3 none none none none none none"));
}

// A line with a field more or less (a comma typed into a cell, a column added to one line) is
// left out and named, the others read; only what cannot be read as a journal is a fault.
void tst_Journal::linesOfAnotherWidth_data() {
    QTest::addColumn<QByteArray>("body");  // after the header
    QTest::addColumn<QList<int>>("shown"); // the entries' lines
    QTest::addColumn<QString>("badLines"); // "line:fields ..."
    QTest::addColumn<bool>("torn");
    QTest::addColumn<QString>("fault");
    const QByteArray a = Line("1-1", "2026-01-01", "Ada", "1.00", "0.00", "1.00");
    const QByteArray b = Line("1-2", "2026-01-01", "Bo", "2.00", "0.00", "2.00");
    // The unquoted comma splits the name in two, which makes 13 fields instead of 12; the next
    // line lacks its last field and has 11.
    const QByteArray comma = "1-3,2026-01-01,Müller, Söhne,PO,1.00,0,0,0,0,1.00,0,2026/1-3.pdf\r\n";
    const QByteArray short_ = "1-4,2026-01-01,Cy,PO,1.00,0,0,0,0,1.00,0\r\n";
    QTest::newRow("comma in a name") << a + comma + b << QList<int>{2, 4} << "3:13" << false << "";
    QTest::newRow("a field missing") << a + short_ + b << QList<int>{2, 4} << "3:11" << false << "";
    QTest::newRow("two bad lines together")
        << comma + short_ + a << QList<int>{4} << "2:13 3:11" << false << "";
    QTest::newRow("bad last line") << a + comma << QList<int>{2} << "3:13" << false << "";
    QTest::newRow("bad last line without its line break")
        << a + comma.chopped(2) << QList<int>{2} << "3:13" << false << "";
    // Too few fields and no line break look like a record whose writing was cut short, so the line
    // is reported as torn and not as bad. With its break, or with too many fields as in the row
    // before, it is a bad line.
    QTest::newRow("short last line without its line break is torn")
        << a + short_.chopped(2) << QList<int>{2} << "" << true << "";
    QTest::newRow("one field only")
        << a + "note\r\n" + b << QList<int>{2, 4} << "3:1" << false << "";
    QTest::newRow("a line break inside quotes counts as one line")
        << Line("1-1", "2026-01-01", "Ada\nSmith", "1.00", "0.00", "1.00") + comma + b
        << QList<int>{2, 4} << "3:13" << false << "";
    // The quote is never closed, so the record boundaries after it are unknown. The whole reading
    // fails, and even the good first line is not shown.
    QTest::newRow("a quote that swallows the rest")
        << a + "1-3,2026-01-01,\"Ada,PO\r\n" + b << QList<int>{} << "" << false
        << "it is not well-formed CSV in UTF-8";
    QTest::newRow("not UTF-8") << a + "1-3,2026-01-01,M\xFCller\r\n"
                               << QList<int>{} << "" << false
                               << "it is not well-formed CSV in UTF-8";
}

void tst_Journal::linesOfAnotherWidth() {
    QFETCH(QByteArray, body);
    QFETCH(QList<int>, shown);
    QFETCH(QString, badLines);
    QFETCH(bool, torn);
    QFETCH(QString, fault);
    const JournalReading reading = ParseJournal(CsvRecord(JournalHeader()) + body);
    QCOMPARE(reading.fault, fault);
    QCOMPARE(reading.tornLastLine, torn);
    QStringList bad;
    for (const JournalBadLine& line : reading.badLines)
        bad << QStringLiteral("%1:%2").arg(line.line).arg(line.fields);
    QCOMPARE(bad.join(u' '), badLines);
    QList<int> lines;
    const JournalContents contents = JournalEntries(reading.lines, reading.badLines);
    for (const JournalEntry& entry : contents.entries)
        lines << entry.line;
    QCOMPARE(lines, shown);
    QVERIFY(contents.faults.isEmpty());
}

void tst_Journal::journalWithByteOrderMarkIsRead() {
    TempProgramFolder folder;
    RecordedServices services;
    // The three bytes are the UTF-8 byte order mark. Unless the reading removes it, it sticks to
    // the first header field, and the header no longer matches.
    folder.write("Invoices/journal.csv",
                 "\xEF\xBB\xBF" + CsvRecord(JournalHeader()) +
                     Line("45-1", "2026-02-14", "Ada", "1.00", "0.06", "1.06"));
    const std::optional<JournalReading> reading = ReadJournal();
    QVERIFY(reading && reading->fault.isEmpty());
    QCOMPARE(reading->lines.size(), 1);
    QCOMPARE(JournalEntries(reading->lines).entries[0].text(NumberColumn), QString("45-1"));
}

QTEST_GUILESS_MAIN(tst_Journal)
// The journal line of an invoice built step by step: its amounts are the invoice's exact ones in
// plain numbers, whatever the currency shows (in yen the amounts show no decimals; the labor of
// 10 hours at the rate 12.5 is 125).
void tst_Journal::recordOfAnInvoice_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QByteArray>("line");
    // Tax is 6% of the sub-total alone, 0.225 rounded to 0.23. The discount, 2% or 0.08, has its
    // own field and does not lower the total: 3.75 + 0.23 + 112.50 + 12.00 - 5.00 = 123.48.
    QTest::newRow("dollars") << "en_US"
                             << "1.25"
                             << "45"
                             << "2.5"
                             << QByteArray("45-3,2026-02-14,\"Quill, Ada\",PO-77,3.75,0.23,112.50,"
                                           "12.00,-5.00,123.48,0.08,2026/45-3.pdf\r\n");
    // The price is rounded to whole yen before it is multiplied, 3 x 1235 = 3705, but the labor
    // rate is not: 12.5 x 10 = 125, where a rounded rate would give 130.
    QTest::newRow("yen") << "ja_JP"
                         << "1234.5"
                         << "12.5"
                         << "10"
                         << QByteArray("45-3,2026-02-14,\"Quill, Ada\",PO-77,3705.00,222.00,"
                                       "125.00,12.00,-5.00,4059.00,74.00,2026/45-3.pdf\r\n");
}

void tst_Journal::recordOfAnInvoice() {
    QFETCH(QString, locale);
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QString, hours);
    QFETCH(QByteArray, line);
    // Pinned before the settings and the draft are made, since the rounding of the amounts depends
    // on the currency of the locale.
    PinnedLocale pinned(locale);
    InvoiceOptionValues values;
    values.optNoTax = false;
    values.optMaterial = true;
    values.cboRate = "6.0";
    values.optCal = true;
    values.optFlat = false;
    values.txtRate = rate;
    values.cboDiscount = "2.0";
    const InvoiceSettings settings = InvoiceSettingsOf(values);

    // The steps follow the order of the program's use: items are completed before the add-ons are
    // chosen, labor is calculated before it is accepted, and each amount is entered before it is
    // left with its text. Each step that can refuse is checked, so a failure shows at its cause
    // and not in the final line.
    InvoiceDraft draft;
    draft.StartLines();
    QVERIFY(draft.Post("Widget", "3", price, settings.tax).ok());
    draft.CompleteItems();
    InvoiceDraft::AddOns addOns;
    addOns.labor = addOns.shipping = addOns.misc = addOns.discount = true;
    QVERIFY(draft.Continue(addOns, settings).ok());
    QVERIFY(draft.CalculateLabor(hours).ok());
    QVERIFY(draft.AcceptLabor(settings.tax).ok());
    draft.EnterAmount(InvoiceDraft::AddOn::Shipping);
    QVERIFY(draft.LeaveAmount(InvoiceDraft::AddOn::Shipping, "12").ok());
    draft.EnterAmount(InvoiceDraft::AddOn::Misc);
    QVERIFY(draft.LeaveAmount(InvoiceDraft::AddOn::Misc, "-5").ok());

    CustomerFields customer;
    // The comma in the name makes the record writer put the field in quotes, unlike the
    // hand-written line in linesOfAnotherWidth_data().
    customer.name = "Quill, Ada";
    const InvoicePrintData data =
        InvoicePrintDataOf(draft, BusinessIdentityRecord{}, customer, settings, "Inv# 45-3",
                           "PO-77", QDate(2026, 2, 14));
    QCOMPARE(JournalRecord(JournalFields(data, "45-3", "2026/45-3.pdf")), line);
}

#include "tst_journal.moc"
