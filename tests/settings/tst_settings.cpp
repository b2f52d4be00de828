// The two settings files: reading whatever a file holds, writing byte for byte, round trips.
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"
#include "support/FileFaults.h"
#include "support/OpenFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace FileRoutines;
using namespace Settings;

namespace {
// Eighteen items in file order: five Booleans, a text, three check-box states, a text, a state,
// two texts, a state and four Booleans. Rows below cut this line at fixed byte offsets (22 and
// 43), so a change of length in the first six items moves those cuts too.
const QByteArray DefaultOptionsLine =
    "#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,\"0.0\",\"0\",0,#FALSE#,#TRUE#,"
    "#TRUE#,#TRUE#\r\n";

// The values test what the quoting has to protect: commas and outer blanks in the name, a comma in
// the address, and empty texts in the middle, at P.O. box and fax, that must still hold their
// place. The initialiser is positional, so it depends on the order of the record's members.
BusinessIdentityRecord sampleBusiness() {
    return {" Acme, Tools & Dies ", "12 Elm St, Unit 4", "", "Springfield", "IL",
            "62704-1234",           "555-010-0100",      "", "12-3456789"};
}

// Flattens a record in the order of the items in the file, so the table rows can state plain
// lists. Another order here would make the reading rows fail although the parser was right.
QStringList fieldsOf(const BusinessIdentityRecord& r) {
    return {r.Name, r.Address, r.POBox, r.City, r.St, r.Zip, r.Tel, r.Fax, r.FEIN};
}
} // namespace

// Makes the record known to Qt's metatype system, through which addColumn and QFETCH match a
// column's type. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(BusinessIdentityRecord)

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, not just after each test. The loaders work on shared
    // state, so rows depend on it: the damaged-file row without a backup leaves a pending setup,
    // and the row after it, with a backup, expects none.
    void cleanup() { ResetCoreState(); }
    // A slot ending in _data only fills the table for the slot of the same name; Qt Test then runs
    // that slot once for each row, with cleanup between rows.
    void businessReadsAnyContent_data();
    void businessReadsAnyContent();
    void businessWritesExactBytes_data();
    void businessWritesExactBytes();
    void businessRoundTrip();
    void optionsReadAnyContent_data();
    void optionsReadAnyContent();
    void optionsDefaultsAndRoundTrip();
    void damagedFilesSetAside_data();
    void damagedFilesSetAside();
    void damagedFileTakesTheNextFreeName();
    void damagedBackupIsNotRestored();
    void readableFilesReadAsBefore_data();
    void readableFilesReadAsBefore();
    void optionOutOfBoundsKept_data();
    void optionOutOfBoundsKept();
    void loadersRestoreFromBackup();
    void unsavableReason_data();
    void unsavableReason();
};

void TestSettings::businessReadsAnyContent_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("fields");
    const QStringList none(9, QString());
    // Puts the given texts first and leaves the rest of the nine fields null. A null QString
    // compares equal to an empty one, so these expectations also match items read from \"\". The
    // list must not exceed nine texts, since the index is not checked here.
    auto with = [&none](std::initializer_list<QString> first) {
        QStringList fields = none;
        int i = 0;
        for (const QString& f : first)
            fields[i++] = f;
        return fields;
    };
    QTest::newRow("nine items") << QByteArray("\"Shop\",\"1 Main\",\"Ste 2\",\"Town\",\"TX\","
                                              "\"75001\",\"555-1234\",\"555-9999\",\"12-345\"\r\n")
                                << QStringList{"Shop",  "1 Main",   "Ste 2",    "Town",  "TX",
                                               "75001", "555-1234", "555-9999", "12-345"};
    QTest::newRow("nine empty") << QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n")
                                << none;
    QTest::newRow("commas and spaces inside quotes")
        << QByteArray("\" A, B \",\"  \",\",\"\r\n") << with({" A, B ", "  ", ","});
    QTest::newRow("no line at all") << QByteArray() << none;
    QTest::newRow("fewer items, no CR LF")
        << QByteArray("\"Shop\",\"1 Main\"") << with({"Shop", "1 Main"});
    QTest::newRow("extra items ignored")
        << QByteArray("\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\"\r\n")
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // LF, CR and CR LF each end an item just as a comma does, and the blank line between \"c\" and
    // \"d\" adds no empty item; otherwise \"d\" would land in the fifth field.
    QTest::newRow("items on several lines, LF or CR")
        << QByteArray("\"a\"\n\"b\"\r\"c\"\r\n\r\n\"d\"") << with({"a", "b", "c", "d"});
    // The quote after the comma closes the first text, giving Shop, with its comma. The rest of
    // that line, x and a quote, is dropped, and reading resumes on the next line, so Next becomes
    // the second item.
    QTest::newRow("unclosed quote ends at the line end")
        << QByteArray("\"Shop,\"x\"\r\n\"Next\"") << with({"Shop,", "Next"});
    QTest::newRow("text after the closing quote dropped")
        << QByteArray("\"a\"junk,\"b\"") << with({"a", "b"});
    // Blanks around a bare word are trimmed, while those inside quotes are kept. The # words give
    // empty texts but still use up their places, so 42 arrives in the fourth field and not the
    // second.
    QTest::newRow("bare words are texts, #words are not")
        << QByteArray(" Shop , #TRUE#,#FALSE# ,42") << with({"Shop", "", "", "42"});
    // Byte 0x80 is the euro sign in windows-1252 but a control character in Latin-1, so this row
    // tells the two decodings apart; 0xE9 and 0xFC alone would not.
    QTest::newRow("windows-1252") << QByteArray("\"Caf\xe9 \x80\",\"M\xfcller\"")
                                  << with({QString::fromUtf8("Caf\u00e9 \u20ac"),
                                           QString::fromUtf8("M\u00fcller")});
    // Control bytes are neither trimmed nor refused by the parser, whether bare or quoted. The
    // loader is stricter than the parser, as the damaged-file rows show.
    QTest::newRow("binary bytes") << QByteArray("\x01\x02,\"\x7f\",\"b\"", 10)
                                  << with({QString::fromLatin1("\x01\x02"),
                                           QString::fromLatin1("\x7f"), "b"});
    QTest::newRow("lone quote") << QByteArray("\"") << none;
    // More commas than there are fields: the surplus empty items must be ignored and not written
    // past the ninth.
    QTest::newRow("commas only") << QByteArray(",,,,,,,,,,,,") << none;
}

void TestSettings::businessReadsAnyContent() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, fields);
    QCOMPARE(fieldsOf(ParseBusinessIdentity(file)), fields);
}

void TestSettings::businessWritesExactBytes_data() {
    QTest::addColumn<BusinessIdentityRecord>("record");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("all empty") << BusinessIdentityRecord()
                               << QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    QTest::newRow("sample") << sampleBusiness()
                            << QByteArray("\" Acme, Tools & Dies \",\"12 Elm St, Unit 4\",\"\","
                                          "\"Springfield\",\"IL\",\"62704-1234\",\"555-010-0100\","
                                          "\"\",\"12-3456789\"\r\n");
    // A double quote or a line end inside a text would end it early on reading, so writing
    // replaces them: the quote becomes an apostrophe, and CR and LF become one blank each, hence
    // two blanks in the city. The en dash exists in windows-1252 as 0x96, whereas the last
    // character of the name does not and becomes a question mark.
    BusinessIdentityRecord odd;
    odd.Name = QString::fromUtf8("6\" Pipe \u2013 Caf\u00e9 \u65e5");
    odd.City = "Two\r\nLines";
    QTest::newRow("quote, line break, outside the code page")
        << odd
        << QByteArray("\"6' Pipe \x96 Caf\xe9 ?\",\"\",\"\",\"Two  Lines\","
                      "\"\",\"\",\"\",\"\",\"\"\r\n");
}

void TestSettings::businessWritesExactBytes() {
    QFETCH(BusinessIdentityRecord, record);
    QFETCH(QByteArray, file);
    QCOMPARE(FormatBusinessIdentity(record), file);
}

void TestSettings::businessRoundTrip() {
    // Through the real file: what is saved is what the next start reads, and a second save
    // writes the same bytes.
    TempProgramFolder folder;
    BusinessIdentity = sampleBusiness();
    BusinessIdentity.Tel = QString(100000, u'9'); // no length limit anywhere in the file
    SaveBusinessIdentity();
    const QByteArray first = folder.read("MyBusinessData.txt");
    // Emptied so that the comparison below can only succeed if loading really fills the record;
    // otherwise the values set before the save would still be there.
    BusinessIdentity = BusinessIdentityRecord();
    LoadBusinessIdentity();
    BusinessIdentityRecord expected = sampleBusiness();
    expected.Tel = QString(100000, u'9');
    QCOMPARE(BusinessIdentity, expected);
    // This save works from the loaded values, so equal bytes show that nothing was lost or altered
    // on the way in. The folder listing then shows that two saves leave no helper file beside the
    // settings file.
    SaveBusinessIdentity();
    QCOMPARE(folder.read("MyBusinessData.txt"), first);
    QCOMPARE(folder.entries(), QStringList{"MyBusinessData.txt"});
}

void TestSettings::optionsReadAnyContent_data() {
    // Each file is read and written back: the expected line shows every value read, and the
    // first-run default wherever an item is missing or of the wrong form.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("asSaved");
    const QByteArray d = DefaultOptionsLine;
    QTest::newRow("default line") << d << d;
    QTest::newRow("no line at all") << QByteArray() << d;
    QTest::newRow("only a line end") << QByteArray("\r\n") << d;
    const QByteArray changed = "#TRUE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,\"8.25\",1,1,0,\"45.50\",0,"
                               "\"1.5\",\"net 10\",1,#TRUE#,#FALSE#,#FALSE#,#TRUE#\r\n";
    QTest::newRow("every item changed") << changed << changed;
    QByteArray noCrLf = changed;
    noCrLf.chop(2);
    QTest::newRow("no CR LF") << noCrLf << changed;
    QTest::newRow("extra items") << noCrLf + ",#TRUE#,\"x\",7\r\nmore\r\n" << changed;
    QTest::newRow("blanks around items and lower case")
        << QByteArray(" #true# ,\t#False#,#FALSE#,#FALSE#, #TRUE#,\"8.25\" , 1 ,1,0,\"45.50\",0,"
                      "\"1.5\",\"net 10\",1,#TRUE#,#FALSE#,#FALSE#,#TRUE#\r\n")
        << changed;
    // The first three items take 22 bytes in the default line (7 + 1 + 7 + 1 + 6), so mid(22)
    // starts at the comma after them. With all three false the line is kept as it is, and the
    // default #TRUE# of the third is not put back.
    QTest::newRow("all tax items false") << QByteArray("#FALSE#,#FALSE#,#FALSE#") + d.mid(22)
                                         << QByteArray("#FALSE#,#FALSE#,#FALSE#") + d.mid(22);
    QTest::newRow("fewer items")
        << QByteArray("#TRUE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,\"5.0\"\r\n")
        << QByteArray("#TRUE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,\"5.0\",0,0,0,\"0\",1,\"0.0\",\"0\",0,"
                      "#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    // A quoted #TRUE# is a text and not a Boolean, and a quoted 1 is no check-box state, so those
    // items keep their defaults. Item 12, nothing between two commas, differs: it counts as an
    // empty text and replaces the default \"0.0\", as the quoted empty item 13 replaces \"0\".
    QTest::newRow("wrong forms keep defaults")
        << QByteArray("\"#TRUE#\",1,yes,#TRUE#,#FALSE#,#TRUE#,\"1\",#TRUE#,x,#NULL#,\"0\",,\"\","
                      "\"1\",0,#TRUE#,\"#FALSE#\",2\r\n")
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,\"\",\"\",0,"
                      "#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    // Only the values 0 and 1 count as states. 2, 255, -1 and the oversized 99999999999 fall back
    // to the item's own default, which is 0 for items 7 to 9 but 1 for item 11. 01 is accepted by
    // value and written back as 1.
    QTest::newRow("check states other than 0 or 1")
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",2,255,-1,\"0\",99999999999,"
                      "\"0.0\",\"0\",01,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n")
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,\"0.0\",\"0\",1,"
                      "#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    // Works because no text in the default line contains a comma; one inside quotes would be
    // replaced as well and split that text.
    QTest::newRow("items on separate lines") << QByteArray(d).replace(',', "\n") << d;
    // The length is given because the bytes contain NULs, at the first of which a QByteArray made
    // from a plain C string would stop, leaving an empty file.
    QTest::newRow("binary") << QByteArray("\x00\xff\x81\x1a\x00\"\x00", 7) << d;
    const QByteArray longRate(300000, '7');
    // The rate replaces the bytes from 38 to 42, the default \"0.0\" with its quotes, so mid(43)
    // resumes at the comma after it. The items behind the 300000 digits must still be read.
    QTest::newRow("very long line")
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"") + longRate + "\"" + d.mid(43)
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"") + longRate + "\"" + d.mid(43);
}

void TestSettings::optionsReadAnyContent() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, asSaved);
    // ParseInvoiceOptions refuses nothing: it fills gaps with defaults. ReadInvoiceOptions judges
    // the file first, so content that passes here can be set aside there. A state of 2, for
    // example, becomes 0 here but is reported as a damaged item 7 by the loader.
    QCOMPARE(FormatInvoiceOptions(ParseInvoiceOptions(file)), asSaved);
}

void TestSettings::optionsDefaultsAndRoundTrip() {
    // Ties the literal line to the defaults of InvoiceOptionValues in both directions. The table
    // above uses the literal as the expected default, so a changed default has to be changed in
    // both places.
    QCOMPARE(FormatInvoiceOptions(InvoiceOptionValues()), DefaultOptionsLine);
    QCOMPARE(ParseInvoiceOptions(DefaultOptionsLine), InvoiceOptionValues());

    InvoiceOptionValues v;
    v.optNoTax = false;
    v.optMaterial = true;
    // A comma, a character beyond ASCII and, in cboDays, outer blanks all have to survive, because
    // the quotes protect them and the file's code page holds the fraction sign.
    v.cboRate = QString::fromUtf8("7,5 \u00bd");
    v.txtRate = "12.5";
    v.cboDiscount = "2.0";
    v.cboDays = " 30 ";
    v.ckMisc = 1;
    v.ckColor = 0;
    v.SoundAlarm = false;
    QCOMPARE(ParseInvoiceOptions(FormatInvoiceOptions(v)), v);

    // Texts that the format cannot carry are made readable on writing.
    v.cboRate = "5\" \"x";
    // The line break turns into two blanks, one for CR and one for LF. Left as it was, it would
    // end the item at the 1, and the remaining 0 would shift what follows by one place.
    v.cboDays = "1\r\n0";
    const InvoiceOptionValues read = ParseInvoiceOptions(FormatInvoiceOptions(v));
    QCOMPARE(read.cboRate, QString("5' 'x"));
    QCOMPARE(read.cboDays, QString("1  0"));
    QCOMPARE(read.ckDiscount, quint8(0)); // the items after it are still in place
    QCOMPARE(read.SoundAlarm, false);
}

namespace {
// A complete line whose tax rate, 6.25, differs from the first-run 0.0, so a test can tell
// restored values from defaults. The values \"6.25\", \"45\" and \"1.5\" each occur once, which
// lets rows change a single item by a plain text replacement.
const QByteArray RatedOptionsLine = "#FALSE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#,\"6.25\",0,0,0,\"45\",1,"
                                    "\"1.5\",\"10\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n";

// What stands at a settings file's place in a fault-table row.
enum class Entry { Bytes, Fifo, Folder, Device };
} // namespace

Q_DECLARE_METATYPE(Entry)

// A settings file present that cannot be read whole is never replaced by first-run values in
// silence: it is named with the reason and set aside as it stands (a pipe or a device renamed,
// never opened), a copy in Backup that reads whole takes its place, and otherwise the first-run
// values stand and the setup window is to open.
void TestSettings::damagedFilesSetAside_data() {
    QTest::addColumn<bool>("options"); // FreeInfo.txt, else MyBusinessData.txt
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("backup"); // a good copy in Backup
    QTest::addColumn<QString>("reason");
    const QByteArray r = RatedOptionsLine;
    // Adds four rows for one kind of damage: each settings file, with and without a good copy in
    // Backup. It serves damage that gives the same reason for both files; reasons that depend on
    // the number or form of items have their own rows below.
    const auto both = [](const char* name, Entry entry, const QByteArray& bytes,
                         const QString& reason) {
        for (bool options : {true, false})
            for (bool backup : {false, true})
                QTest::addRow("%s %s%s", options ? "options" : "business", name,
                              backup ? ", copy in Backup" : "")
                    << options << entry << bytes << backup << reason;
    };
    both("empty", Entry::Bytes, QByteArray(), "it is empty");
    both("only a line end", Entry::Bytes, "\r\n", "it is empty");
    // These bytes include 0x81, which windows-1252 does not define, yet the reason expected is the
    // broader one, that the file is not text. The next row has the same byte among ordinary
    // characters and gets the narrower reason.
    both("random bytes", Entry::Bytes, QByteArray("\x00\xff\x81\x1a\x00\"\x00", 7),
         "it is not text");
    both("undefined windows-1252 byte", Entry::Bytes, "\"a\x81\"\r\n",
         "it holds bytes that are no characters of windows-1252");
    // The line ends before the quote is closed. The content also has too few items for either
    // file, but the open quote is the reason to be named.
    both("open quote", Entry::Bytes, "\"Shop, 2\r\n\"x\"\r\n", "the quote of item 1 is left open");
    // Opening a pipe for reading normally waits until something opens it for writing, so a loader
    // that opened this one would hang at start-up instead of failing the test.
    both("a FIFO", Entry::Fifo, QByteArray(), "it is a pipe (FIFO)");
    both("a folder", Entry::Folder, QByteArray(), "it is a folder");
    both("a device", Entry::Device, QByteArray(), "it is a device");
    for (bool backup : {false, true}) {
        // The first 44 bytes end with the closing quote of \"6.25\", the sixth item, so the cut
        // leaves six whole items and no half one. Only the count is at fault.
        QTest::addRow("options, fewer items%s", backup ? ", copy in Backup" : "")
            << true << Entry::Bytes << r.left(44) + "\r\n"
            << backup << "it holds 6 items instead of 18";
        QTest::addRow("options, extra items%s", backup ? ", copy in Backup" : "")
            << true << Entry::Bytes << r.chopped(2) + ",7\r\n"
            << backup << "it holds 19 items instead of 18";
        // mid(7) drops the first #FALSE# and keeps the comma after it, so the bare word stands
        // alone as item 1 and the count stays at 18.
        QTest::addRow("options, a word for a Boolean%s", backup ? ", copy in Backup" : "")
            << true << Entry::Bytes << "yes" + r.mid(7) << backup
            << "item 1 is not #TRUE# or #FALSE#";
        QTest::addRow("options, a check-box state of 2%s", backup ? ", copy in Backup" : "")
            << true << Entry::Bytes << QByteArray(r).replace(",0,0,0,", ",2,0,0,") << backup
            << "item 7 is not a check-box state, 0 or 1";
        QTest::addRow("business, ten items%s", backup ? ", copy in Backup" : "")
            << false << Entry::Bytes
            << FormatBusinessIdentity(sampleBusiness()).chopped(2) + ",\"x\"\r\n"
            << backup << "it holds 10 items instead of 9";
        // The parser alone would read this Boolean as an empty text. For the loader it is damage,
        // since saving later would replace what the file held.
        QTest::addRow("business, a Boolean among the texts%s", backup ? ", copy in Backup" : "")
            << false << Entry::Bytes
            << QByteArray("\"a\",#TRUE#,\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n") << backup
            << "item 2 is not a text";
    }
}

void TestSettings::damagedFilesSetAside() {
    QFETCH(bool, options);
    QFETCH(Entry, entry);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, backup);
    QFETCH(QString, reason);
    TempProgramFolder folder;
    RecordedServices services;
    const QString name = options ? "FreeInfo.txt" : "MyBusinessData.txt";
    const QByteArray good = options ? RatedOptionsLine : FormatBusinessIdentity(sampleBusiness());
    const QByteArray native = QFile::encodeName(folder.file(name));
    switch (entry) {
    case Entry::Bytes:
        folder.write(name, bytes);
        break;
    case Entry::Fifo:
        QCOMPARE(::mkfifo(native.constData(), 0666), 0);
        break;
    case Entry::Folder:
        QVERIFY(QDir(folder.path()).mkdir(name));
        break;
    case Entry::Device:
        // Creating a device node usually needs special rights, so the row is skipped where that
        // fails and is not counted as a failure.
        if (!MakeDevice(folder.file(name), Device::Null))
            QSKIP("no device nodes here");
        break;
    }
    // Written before the loader runs, because the loader looks in Backup during the same call that
    // sets the damaged file aside.
    if (backup)
        folder.write("Backup/" + name, good);
    if (options)
        ReadInvoiceOptions();
    else
        LoadBusinessIdentity();

    // Named with the reason, and set aside as it stood.
    QCOMPARE(services.messages.size(), 1);
    const QString message = services.messages.front().text;
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.contains(name + ".damaged"), qPrintable(message));
    const QFileInfo aside(folder.file(name + ".damaged"));
    switch (entry) {
    case Entry::Bytes:
        QCOMPARE(folder.read(name + ".damaged"), bytes);
        break;
    case Entry::Folder:
        QVERIFY(aside.isDir());
        break;
    default: {
        struct stat status {};
        // lstat examines the entry itself without opening it, so checking the pipe cannot block.
        // The type must be unchanged, which shows that the entry was renamed and not copied into
        // an ordinary file.
        QCOMPARE(::lstat(QFile::encodeName(aside.filePath()).constData(), &status), 0);
        QVERIFY(entry == Entry::Fifo ? S_ISFIFO(status.st_mode) : S_ISCHR(status.st_mode));
    }
    }
    const InvoiceOptionValues inForce = CurrentInvoiceOptions();
    if (backup) {
        // The copy takes its place, and nothing waits for the setup window.
        QVERIFY2(message.contains("was restored"), qPrintable(message));
        QCOMPARE(folder.read(name), good);
        QVERIFY(!PendingSetup());
        // Comparing the rate is enough to tell the outcomes apart: 6.25 can come only from the
        // copy, as the first-run value is 0.0.
        if (options)
            QCOMPARE(inForce.cboRate, QString("6.25"));
        else
            QCOMPARE(BusinessIdentity, sampleBusiness());
    } else {
        // First-run values, shown by the setup window with a line naming the file set aside.
        QVERIFY(!folder.exists(name));
        QVERIFY(PendingSetup());
        QVERIFY(PendingSetup()->lines.join(u' ').contains(name + ".damaged"));
        if (options)
            QCOMPARE(inForce, OptionsAsShown(InvoiceOptionValues()));
        else
            QCOMPARE(BusinessIdentity, BusinessIdentityRecord());
    }
    // Holds for all rows, whichever path was taken: no data file may stay open after a file was
    // refused, renamed or restored.
    QCOMPARE(OpenDataFiles(), 0);
}

// A second damaged file takes the next free name; the first one set aside stays.
void TestSettings::damagedFileTakesTheNextFreeName() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write("FreeInfo.txt.damaged", "first");
    // A single bare word is one item instead of 18, so this file counts as damaged. With the plain
    // .damaged name taken, the number in brackets starts at 2.
    folder.write("FreeInfo.txt", "second");
    ReadInvoiceOptions();
    QCOMPARE(folder.read("FreeInfo.txt.damaged"), QByteArray("first"));
    QCOMPARE(folder.read("FreeInfo.txt.damaged (2)"), QByteArray("second"));
    QVERIFY(services.messages.front().text.contains("FreeInfo.txt.damaged (2)"));
}

// A damaged copy in Backup is no copy to restore: the first-run values stand, and the copy stays.
void TestSettings::damagedBackupIsNotRestored() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write("FreeInfo.txt", "");
    // One item of 18: the copy is judged by the same rule as the file itself. It must also survive
    // unchanged, as it may be all that is left of the user's entries.
    folder.write("Backup/FreeInfo.txt", "#TRUE#\r\n");
    ReadInvoiceOptions();
    QVERIFY(!folder.exists("FreeInfo.txt"));
    QCOMPARE(folder.read("Backup/FreeInfo.txt"), QByteArray("#TRUE#\r\n"));
    QVERIFY(PendingSetup());
}

// Files that read whole read as they always have: no message, nothing set aside, nothing waits.
void TestSettings::readableFilesReadAsBefore_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("rate"); // the tax rate in force
    const QByteArray r = RatedOptionsLine;
    QTest::newRow("default line") << DefaultOptionsLine << "0.0";
    QTest::newRow("rated") << r << "6.25";
    QTest::newRow("no CR LF") << r.chopped(2) << "6.25";
    QTest::newRow("blanks around items and lower case")
        << QByteArray(" #false# ,\t#True#,#FALSE#,#TRUE#, #FALSE#,\"6.25\" , 0 ,0,0,\"45\",1,"
                      "\"1.5\",\"10\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n")
        << "6.25";
    QTest::newRow("items on separate lines") << QByteArray(r).replace(',', "\n") << "6.25";
    // Loading checks the form of an item and not its meaning: any quoted text will do for the rate
    // and is kept as written, percent sign included. The next row holds this even for a word,
    // which raises no message either.
    QTest::newRow("a rate read by its leading number")
        << QByteArray(r).replace("\"6.25\"", "\"8.25%\"") << "8.25%";
    QTest::newRow("a rate that is no number")
        << QByteArray(r).replace("\"6.25\"", "\"six\"") << "six";
    // The state is judged by its value, so 01 is as good as 1 and the file is not rewritten to
    // tidy it.
    QTest::newRow("a check-box state written 01")
        << QByteArray(r).replace(",0,0,0,", ",01,0,0,") << "6.25";
}

void TestSettings::readableFilesReadAsBefore() {
    QFETCH(QByteArray, file);
    TempProgramFolder folder;
    RecordedServices services;
    folder.write("FreeInfo.txt", file);
    folder.write("MyBusinessData.txt", FormatBusinessIdentity(sampleBusiness()));
    LoadBusinessIdentity();
    ReadInvoiceOptions();
    QVERIFY(services.messages.isEmpty());
    QCOMPARE(folder.entries(), (QStringList{"FreeInfo.txt", "MyBusinessData.txt"}));
    QCOMPARE(folder.read("FreeInfo.txt"), file);
    QVERIFY(!PendingSetup());
    QTEST(CurrentInvoiceOptions().cboRate, "rate");
    QCOMPARE(BusinessIdentity, sampleBusiness());
    // The check on its own agrees with the loader: an empty reason means the file reads whole. The
    // second argument selects the rules of the options file with its 18 items.
    QCOMPARE(SettingsFileFault(file, true), QString());
}

// An option that earlier versions could save outside what an invoice may use is kept as the file
// holds it, named at start-up, and waits for the setup window on its box.
void TestSettings::optionOutOfBoundsKept_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("line");
    const QByteArray r = RatedOptionsLine;
    QTest::newRow("tax rate 8875")
        << QByteArray(r).replace("\"6.25\"", "\"8875\"") << int(SetupBox::TaxRate)
        << "FreeInfo.txt holds a tax rate of \"8875\", read as 8875 %: "
           "it must be from 0 to below 100 %.";
    // The upper bound is excluded: 100 is already out, while 99.99 is accepted in the setup's own
    // check below. Zero belongs to the range.
    QTest::newRow("tax rate 100") << QByteArray(r).replace("\"6.25\"", "\"100\"")
                                  << int(SetupBox::TaxRate)
                                  << "FreeInfo.txt holds a tax rate of \"100\", read as 100 %: it "
                                     "must be from 0 to below 100 %.";
    QTest::newRow("negative tax rate")
        << QByteArray(r).replace("\"6.25\"", "\"-1\"") << int(SetupBox::TaxRate)
        << "FreeInfo.txt holds a tax rate of \"-1\", read as -1 %: "
           "it must be from 0 to below 100 %.";
    QTest::newRow("discount 150") << QByteArray(r).replace("\"1.5\"", "\"150\"")
                                  << int(SetupBox::Discount)
                                  << "FreeInfo.txt holds a discount of \"150\", read as 150 %: it "
                                     "must be from 0 to below 100 %.";
    // Too large to be held as an amount, so the line gives no \"read as\" part, unlike the
    // percentages, and names the largest amount instead.
    QTest::newRow("hourly rate past the money type")
        << QByteArray(r).replace("\"45\"", "\"99999999999999999999\"") << int(SetupBox::HourlyRate)
        << "FreeInfo.txt holds an hourly rate of \"99999999999999999999\": it must be no larger "
           "than $922,337,203,685,477.58.";
}

void TestSettings::optionOutOfBoundsKept() {
    QFETCH(QByteArray, file);
    QFETCH(int, box);
    QFETCH(QString, line);
    // The expected text contains a dollar sign and grouped digits, so the test must not depend on
    // the locale of the machine it runs on.
    PinnedLocale pinned("en_US");
    TempProgramFolder folder;
    RecordedServices services;
    folder.write("FreeInfo.txt", file);
    ReadInvoiceOptions();
    // The file is whole in form and only a value is out of bounds, so it is neither renamed nor
    // rewritten. That is the difference from a damaged file, which leaves its place.
    QCOMPARE(folder.read("FreeInfo.txt"), file);
    QCOMPARE(folder.entries(), QStringList{"FreeInfo.txt"});
    QCOMPARE(services.messages.size(), 1);
    // The message separates its lines with CR LF and starts with the finding. The same sentence,
    // and nothing else, is what the setup window gets to show.
    QCOMPARE(services.messages.front().text.split("\r\n").value(0), line);
    QVERIFY(PendingSetup());
    QCOMPARE(int(PendingSetup()->box), box);
    QCOMPARE(PendingSetup()->lines, QStringList{line});
}

void TestSettings::loadersRestoreFromBackup() {
    TempProgramFolder folder;
    RecordedServices services;
    const QByteArray business = FormatBusinessIdentity(sampleBusiness());
    // The last two items are #FALSE# where the first-run line has #TRUE#, so that values taken
    // from the copy can be told from defaults.
    const QByteArray options = "#TRUE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,\"6.0\",0,0,0,\"0\",1,"
                               "\"0.0\",\"0\",0,#FALSE#,#TRUE#,#FALSE#,#FALSE#\r\n";
    // The files are missing here, not damaged, and the copies are still put in their places byte
    // for byte.
    folder.write("Backup/MyBusinessData.txt", business);
    folder.write("Backup/FreeInfo.txt", options);
    LoadBusinessIdentity();
    ReadInvoiceOptions();
    QCOMPARE(BusinessIdentity, sampleBusiness());
    QVERIFY(!SoundAlarm && !ShowPrompts);
    QCOMPARE(folder.read("MyBusinessData.txt"), business);
    QCOMPARE(folder.read("FreeInfo.txt"), options);
}

// Why a setup box's text cannot be saved as typed; empty when it can.
void TestSettings::unsavableReason_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    // The kinds travel through the table as int, so SavedBox needs no metatype declaration; the
    // test casts them back before the call.
    const int text = int(Settings::SavedBox::Text);
    const int amount = int(Settings::SavedBox::Amount);
    const int percent = int(Settings::SavedBox::Percent);
    QTest::newRow("windows-1252 text")
        << "en_US" << QString::fromUtf8("Müller & Søn €") << text << "";
    // These are Greek capitals that merely look like Latin A and B, so the code page lacks them.
    // The repeated first letter is named once, in order of first appearance.
    QTest::newRow("Greek, each character once")
        << "en_US" << QString::fromUtf8("ΑΒΑ") << text
        << QString::fromUtf8("\"Box\" holds characters that the settings file cannot store: Α Β");
    QTest::newRow("a tab") << "en_US"
                           << "a\tb" << text
                           << "\"Box\" holds characters that the settings file cannot store: \t";
    // An empty hourly rate may be saved, but an empty percentage may not, as a later row shows.
    QTest::newRow("empty hourly rate") << "en_US"
                                       << "" << amount << "";
    QTest::newRow("German hourly rate") << "de_DE"
                                        << "1.234,50" << amount << "";
    QTest::newRow("three decimals") << "en_US"
                                    << "12.345" << amount
                                    << "\"Box\" must be an amount of 0 or more with two decimals "
                                       "at most: \"12.345\"";
    QTest::newRow("German percent") << "de_DE"
                                    << "6,25" << percent << "";
    // A point is the group separator in German, but one digit after it cannot be a group, so
    // \"6.0\" is read as 6. With three digits, as in \"8.875\" further down, it does group and
    // gives 8875, out of range.
    QTest::newRow("the list's entry under de_DE") << "de_DE"
                                                  << "6.0" << percent << "";
    QTest::newRow("empty percent")
        << "en_US"
        << "" << percent << "\"Box\" must be a number of 0 or more: \"\"";
    QTest::newRow("negative percent")
        << "en_US"
        << "-1" << percent << "\"Box\" must be a percentage from 0 to below 100: \"-1\"";
    // The bounds, and how a text that turns on the group separator was read.
    QTest::newRow("percent just below 100") << "en_US"
                                            << "99.99" << percent << "";
    QTest::newRow("percent 100") << "en_US"
                                 << "100" << percent
                                 << "\"Box\" must be a percentage from 0 to below 100: \"100\"";
    QTest::newRow("percent 150") << "en_US"
                                 << "150" << percent
                                 << "\"Box\" must be a percentage from 0 to below 100: \"150\"";
    QTest::newRow("de_DE 8.875 groups") << "de_DE"
                                        << "8.875" << percent
                                        << "\"Box\" must be a percentage from 0 to below 100: "
                                           "\"8.875\" reads as 8875";
    QTest::newRow("es_ES 8.875 groups") << "es_ES"
                                        << "8.875" << percent
                                        << "\"Box\" must be a percentage from 0 to below 100: "
                                           "\"8.875\" reads as 8875";
    // With the decimal comma this is 8.875 percent. Three decimals are accepted for a percentage,
    // whereas an amount may have two at most.
    QTest::newRow("de_DE 8,875") << "de_DE"
                                 << "8,875" << percent << "";
    // Just over the largest amount, which the next row accepts exactly, so the two rows fix the
    // bound from both sides.
    QTest::newRow("hourly rate past the money type")
        << "en_US"
        << "922337203685478" << amount
        << "\"Box\" must be an amount no larger than $922,337,203,685,477.58: "
           "\"922337203685478\"";
    QTest::newRow("largest hourly rate") << "en_US"
                                         << "922337203685477.58" << amount << "";
    // Writing would turn the quotes into apostrophes, so the setup names them beforehand and the
    // stored text does not differ from the typed one.
    QTest::newRow("a double quote") << "en_US"
                                    << "A \"B\"" << text
                                    << "\"Box\" holds characters that the settings file cannot "
                                       "store: \"";
}

void TestSettings::unsavableReason() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    // Has to be alive during the call below, because the separators in the row's text are read by
    // the locale in force.
    PinnedLocale pinned(locale);
    QCOMPARE(Settings::UnsavableReason("Box", text, Settings::SavedBox(kind)), reason);
}

// The .moc file is included because a class with Q_OBJECT is declared in this source file and not
// in a header; without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
