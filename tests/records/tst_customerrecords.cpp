// The remembered customers without the windows: one record per name whatever its case and
// surrounding spaces, the newest first, the names offered for a typed text, the file read back
// as written, and a file that cannot be read.
#include "app/FileRoutines.h"
#include "records/CustomerRecords.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

using namespace CustomerRecords;

namespace {
// Just name and street vary; the other fields are fixed, and printedCustomerIsRemembered relies on
// that when it spells out whole records such as "Springfield,IL,62704,555-0100".
CustomerFields Customer(const QString& name, const QString& street = QString()) {
    return {name,
            street,
            QString(),
            QStringLiteral("Springfield"),
            QStringLiteral("IL"),
            QStringLiteral("62704"),
            QStringLiteral("555-0100")};
}

// Gives the names exactly as stored, with their case and blanks, so a comparison also shows which
// spelling of a name was kept.
QStringList NamesOf(const CustomerList& list) {
    QStringList names;
    for (const CustomerRecord& record : list.records())
        names << record.fields.name;
    return names;
}

// A list of the names, the first the most recent.
CustomerList ListOf(const QStringList& names) {
    CustomerList list;
    // Runs backwards because Remember puts a customer at the front: for {"Ada Quill", "Bo Lind"}
    // it remembers Bo first and Ada last, which leaves Ada at the top. All get the same day, so
    // the order comes from the calls and not from the dates.
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        list.Remember(Customer(names[i]), QDate(2026, 2, 14));
    return list;
}

QByteArray FileOf(const QByteArray& records) {
    return InvoiceJournal::CsvRecord(Header()) + records;
}
} // namespace

namespace {
// Remembers a customer in the file's list, as the list is kept where no store is open: read,
// the customer put first, written whole.
void RememberInFile(const CustomerFields& fields, const QDate& day) {
    // Reads the file anew at each call, so several calls in a row also test that what one call
    // wrote is read by the next.
    CustomerList list = LoadCustomers();
    // When Remember answers false the file is not written at all.
    if (list.Remember(fields, day))
        SaveCustomers(list);
}
} // namespace

class tst_CustomerRecords : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and, where there is a data table, after each of
    // its rows, so no row starts with state left by the one before.
    void cleanup() { ResetCoreState(); }
    void remember_data();
    void remember();
    void newestAddressWins();
    void forget();
    void matching_data();
    void matching();
    void fileReadsBackAsWritten();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void printedCustomerIsRemembered();
    void unwritableFileIsReported();
};

void tst_CustomerRecords::remember_data() {
    QTest::addColumn<QStringList>("printed"); // in the order of printing
    QTest::addColumn<QStringList>("kept");    // most recent first
    QTest::newRow("two customers")
        << QStringList{"Ada Quill", "Bo Lind"} << QStringList{"Bo Lind", "Ada Quill"};
    QTest::newRow("again: moves to the front")
        << QStringList{"Ada Quill", "Bo Lind", "Ada Quill"} << QStringList{"Ada Quill", "Bo Lind"};
    // The third print is the same customer as the first, so two records remain. The name is kept
    // as last typed, blanks included; trimming and folding serve the comparison and do not alter
    // the stored text.
    QTest::newRow("case and surrounding spaces ignored")
        << QStringList{"Ada Quill", "Bo Lind", "  ADA quill "}
        << QStringList{"  ADA quill ", "Bo Lind"};
    // Blanks are ignored at the ends of a name but not within it: one space and two spaces make
    // two customers.
    QTest::newRow("inner spaces count")
        << QStringList{"Ada Quill", "Ada  Quill"} << QStringList{"Ada  Quill", "Ada Quill"};
    QTest::newRow("no name, not kept")
        << QStringList{"Ada Quill", "", "   "} << QStringList{"Ada Quill"};
    // Needs real case folding, where ß becomes ss. Lowercasing both names would leave "groß" and
    // "gross", which differ, and two records would remain.
    QTest::newRow("case folding beyond ASCII")
        << QStringList{"Jürgen Groß", "JÜRGEN GROSS"} << QStringList{"JÜRGEN GROSS"};
}

void tst_CustomerRecords::remember() {
    QFETCH(QStringList, printed);
    QFETCH(QStringList, kept);
    CustomerList list;
    for (const QString& name : printed)
        list.Remember(Customer(name), QDate(2026, 2, 14));
    QCOMPARE(NamesOf(list), kept);
}

void tst_CustomerRecords::newestAddressWins() {
    CustomerList list;
    list.Remember(Customer("Ada Quill", "12 Elm St"), QDate(2026, 2, 13));
    // Same customer in another case. The new record replaces the old one whole and is not merged
    // with it, so the emptied telephone must not be filled from the earlier record.
    CustomerFields moved = Customer("ada quill", "7 Oak Rd");
    moved.po = "Apt 4";
    moved.tel = "";
    QVERIFY(list.Remember(moved, QDate(2026, 2, 14)));
    // Must come before the access to records()[0]: a failed QCOMPARE leaves the function, so the
    // index is in range below.
    QCOMPARE(list.records().size(), 1);
    const CustomerRecord& record = list.records()[0];
    QCOMPARE(record.fields.name, QString("ada quill"));
    QCOMPARE(record.fields.street, QString("7 Oak Rd"));
    QCOMPARE(record.fields.po, QString("Apt 4"));
    QCOMPARE(record.fields.tel, QString()); // an emptied box is emptied in the record too
    QCOMPARE(record.lastUsed, QDate(2026, 2, 14));
}

void tst_CustomerRecords::forget() {
    CustomerList list = ListOf({"Ada Quill", "Bo Lind", "Cy Moss"});
    QVERIFY(list.Forget(" bo LIND"));
    // The extra parentheses are needed because the preprocessor would take the comma within the
    // braces as one between macro arguments.
    QCOMPARE(NamesOf(list), (QStringList{"Ada Quill", "Cy Moss"}));
    // The name is gone by now, so Forget answers false and leaves the other two records alone.
    QVERIFY(!list.Forget("Bo Lind"));
    QCOMPARE(list.records().size(), 2);
}

void tst_CustomerRecords::matching_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    const QStringList all{"Ada Quill", "Quentin Ada", "Bo Lind", "adam smith"};
    QTest::newRow("contained anywhere, newest first")
        << "ada" << QStringList{"Ada Quill", "Quentin Ada", "adam smith"};
    QTest::newRow("case ignored") << "LIND" << QStringList{"Bo Lind"};
    QTest::newRow("surrounding spaces of the text ignored")
        << " quill  " << QStringList{"Ada Quill"};
    // "a q" spans the space in "Ada Quill", so the space within the typed text takes part in the
    // search.
    QTest::newRow("inner space counts") << "a q" << QStringList{"Ada Quill"};
    QTest::newRow("nothing typed") << "" << QStringList{};
    // Trimming leaves an empty text, which is contained in any name; it must offer nothing rather
    // than the whole list.
    QTest::newRow("only spaces") << "   " << QStringList{};
    QTest::newRow("no such name") << "Zed" << QStringList{};
    // Read as a pattern, "a.*" would match names of this list that contain an "a"; as plain text
    // it is in none of them.
    QTest::newRow("a regular expression is plain text") << "a.*" << QStringList{};
}

void tst_CustomerRecords::matching() {
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    const CustomerList list = ListOf({"Ada Quill", "Quentin Ada", "Bo Lind", "adam smith"});
    QStringList names;
    // Matching answers indexes into records(), not names, so they hold just as long as the list is
    // not changed.
    for (const qsizetype i : list.Matching(typed))
        names << list.records()[i].fields.name;
    QCOMPARE(names, offered);
}

void tst_CustomerRecords::fileReadsBackAsWritten() {
    TempProgramFolder folder;
    RecordedServices services;
    CustomerList list;
    // Texts a CSV file must quote, and blanks that must survive.
    list.Remember(
        {"Quill, Ada \"The Smith\"", " 12 Elm St ", "", "Spring, field", "IL", "62704", "555-0100"},
        QDate(2026, 2, 13));
    // Remembered last, so it is the first record in the file. "=SUM(A1)" is expected there
    // unchanged, and the three empty fields before the date as bare commas.
    list.Remember({"=SUM(A1)", "Øresund 3", "Apt 4", "København", "", "", ""}, QDate(2026, 2, 14));
    SaveCustomers(list);
    QVERIFY(folder.read("Invoices/customers.csv")
                .startsWith("Name,Street,Apt/PO Box,City,St,Zip code,Telephone Number,Last used\r\n"
                            "=SUM(A1),Øresund 3,Apt 4,København,,,,2026-02-14\r\n"));
    const CustomerList back = LoadCustomers();
    // Guards the indexes in the loop below, as a failed comparison ends the test here.
    QCOMPARE(back.records().size(), 2);
    for (int i = 0; i < 2; ++i) {
        const CustomerFields& a = list.records()[i].fields;
        const CustomerFields& b = back.records()[i].fields;
        QCOMPARE((QStringList{b.name, b.street, b.po, b.city, b.st, b.zip, b.tel}),
                 (QStringList{a.name, a.street, a.po, a.city, a.st, a.zip, a.tel}));
        QCOMPARE(back.records()[i].lastUsed, list.records()[i].lastUsed);
    }
    QVERIFY(services.messages.isEmpty());
    // No file yet: an empty list and no message.
    TempProgramFolder empty;
    // The list saved above has two customers, so an empty result also shows that the new folder is
    // the one being read.
    QVERIFY(LoadCustomers().records().isEmpty());
    QVERIFY(services.messages.isEmpty());
}

void tst_CustomerRecords::unreadableFileIsKeptAside_data() {
    QTest::addColumn<QByteArray>("contents"); // empty: a folder in its place
    QTest::addColumn<QString>("reason");
    // The byte FF cannot occur in UTF-8. The record has its 8 fields, so the encoding is what must
    // be reported.
    QTest::newRow("not UTF-8") << FileOf("Ada,\xFF,,,,,,\r\n") << "not well-formed CSV";
    QTest::newRow("cut in a quoted field") << FileOf("\"Ada") << "not well-formed CSV";
    QTest::newRow("the journal's header")
        << QByteArray("Number,Date,Customer\r\n") << "not the customer list's header";
    QTest::newRow("a line cut short")
        << FileOf("Ada,12 Elm St\r\n") << "line 2 does not have 8 fields";
    // 31 characters are one more than allowed. The seven commas make 8 fields, so the count of
    // fields is right, and the length must be reported although the date is empty too.
    QTest::newRow("a name longer than its box") << FileOf(QByteArray(31, 'x') + ",,,,,,,\r\n")
                                                << "line 2 has more than 30 characters in Name";
    QTest::newRow("a state longer than its box")
        << FileOf("Ada,,,,ILL,,,\r\n") << "line 2 has more than 2 characters in St";
    // The quotes make the line break part of the Street field, so this is well-formed CSV that is
    // refused for its content.
    QTest::newRow("a line break in a box")
        << FileOf("Ada,\"12 Elm\nSt\",,,,,,\r\n") << "line break or control character in Street";
    QTest::newRow("no date") << FileOf("Ada,,,,,,,yesterday\r\n") << "no ISO date";
    QTest::newRow("a folder") << QByteArray() << "not an ordinary file";
}

void tst_CustomerRecords::unreadableFileIsKeptAside() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    TempProgramFolder folder;
    RecordedServices services;
    // Writing a file beneath customers.csv makes that name a folder, which cannot be read as a
    // list.
    if (contents.isEmpty())
        folder.write("Invoices/customers.csv/inside.txt", "kept");
    else
        folder.write("Invoices/customers.csv", contents);
    // Takes the first name for a file kept aside, so the unreadable one must go to "(2)" and this
    // one must not be overwritten.
    folder.write("Invoices/customers unreadable.csv", "kept from before");
    QVERIFY(LoadCustomers().records().isEmpty());
    // Kept as it was, under the first free name; the message says which file, why and where.
    if (contents.isEmpty())
        QCOMPARE(folder.read("Invoices/customers unreadable (2).csv/inside.txt"),
                 QByteArray("kept"));
    else
        QCOMPARE(folder.read("Invoices/customers unreadable (2).csv"), contents);
    QCOMPARE(folder.read("Invoices/customers unreadable.csv"), QByteArray("kept from before"));
    QVERIFY(!folder.exists("Invoices/customers.csv"));
    QCOMPARE(services.messages.size(), 1);
    const QString text = services.messages[0].text;
    QVERIFY2(text.startsWith("The customer list " +
                             QDir::toNativeSeparators(folder.file("Invoices/customers.csv")) +
                             " could not be read: "),
             qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains("customers unreadable (2).csv and a new customer list was started."),
             qPrintable(text));
    // The next customer kept starts the new list.
    RememberInFile(Customer("Bo Lind"), QDate(2026, 2, 14));
    QCOMPARE(NamesOf(LoadCustomers()), QStringList{"Bo Lind"});
    // Still the one message from the first load: the new list was written and read without a
    // complaint.
    QCOMPARE(services.messages.size(), 1);
}

void tst_CustomerRecords::printedCustomerIsRemembered() {
    TempProgramFolder folder;
    RecordedServices services;
    RememberInFile(Customer("Ada Quill", "12 Elm St"), QDate(2026, 2, 13));
    RememberInFile(Customer("Bo Lind"), QDate(2026, 2, 13));
    // Matches the first customer despite case and trailing blank, so it replaces that record and
    // moves ahead of Bo Lind. The trailing blank is why the name is quoted in the file expected
    // below.
    RememberInFile(Customer("ADA QUILL ", "7 Oak Rd"), QDate(2026, 2, 14));
    RememberInFile(Customer(""), QDate(2026, 2, 14)); // no name: nothing to pick by
    QCOMPARE(folder.read("Invoices/customers.csv"),
             FileOf("\"ADA QUILL \",7 Oak Rd,,Springfield,IL,62704,555-0100,2026-02-14\r\n"
                    "Bo Lind,,,Springfield,IL,62704,555-0100,2026-02-13\r\n"));
    QVERIFY(services.messages.isEmpty());
}

void tst_CustomerRecords::unwritableFileIsReported() {
    TempProgramFolder folder;
    RecordedServices services;
    // An ordinary file named Invoices keeps a folder of that name from being created, so saving
    // must fail.
    folder.write("Invoices", "an ordinary file");
    QString failure;
    // If nothing is thrown, failure stays empty and the check of its beginning fails, so a silent
    // loss of the customer is noticed too.
    try {
        RememberInFile(Customer("Ada Quill"), QDate(2026, 2, 14));
    } catch (const LorvexFailure& f) {
        failure = f.message();
    }
    QVERIFY2(failure.startsWith("The folder could not be created."), qPrintable(failure));
    // The failure goes to the caller as an exception; there is neither a message nor a termination
    // besides it, and the file in the way is left as it was.
    QVERIFY(services.messages.isEmpty());
    QCOMPARE(folder.read("Invoices"), QByteArray("an ordinary file"));
    QVERIFY(services.terminations.isEmpty());
}

// Runs without a GUI application, as no window is needed. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_CustomerRecords)
#include "tst_customerrecords.moc"
