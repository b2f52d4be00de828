// The two settings files: reading whatever a file holds, writing byte for byte, round trips.
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"
#include "support/OpenFiles.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace FileRoutines;
using namespace Settings;

namespace {
const QByteArray DefaultOptionsLine =
    "#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,\"0.0\",\"0\",0,#FALSE#,#TRUE#,"
    "#TRUE#,#TRUE#\r\n";

BusinessIdentityRecord sampleBusiness() {
    return {" Acme, Tools & Dies ", "12 Elm St, Unit 4", "", "Springfield", "IL",
            "62704-1234",           "555-010-0100",      "", "12-3456789"};
}

QStringList fieldsOf(const BusinessIdentityRecord& r) {
    return {r.Name, r.Address, r.POBox, r.City, r.St, r.Zip, r.Tel, r.Fax, r.FEIN};
}
} // namespace

Q_DECLARE_METATYPE(BusinessIdentityRecord)

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ResetCoreState(); }
    void businessReadsAnyContent_data();
    void businessReadsAnyContent();
    void businessWritesExactBytes_data();
    void businessWritesExactBytes();
    void businessRoundTrip();
    void optionsReadAnyContent_data();
    void optionsReadAnyContent();
    void optionsDefaultsAndRoundTrip();
    void loadersLeaveFilesUntouched();
    void loadersRestoreFromBackup();
    void unsavableReason_data();
    void unsavableReason();
};

void TestSettings::businessReadsAnyContent_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("fields");
    const QStringList none(9, QString());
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
    QTest::newRow("items on several lines, LF or CR")
        << QByteArray("\"a\"\n\"b\"\r\"c\"\r\n\r\n\"d\"") << with({"a", "b", "c", "d"});
    QTest::newRow("unclosed quote ends at the line end")
        << QByteArray("\"Shop,\"x\"\r\n\"Next\"") << with({"Shop,", "Next"});
    QTest::newRow("text after the closing quote dropped")
        << QByteArray("\"a\"junk,\"b\"") << with({"a", "b"});
    QTest::newRow("bare words are texts, #words are not")
        << QByteArray(" Shop , #TRUE#,#FALSE# ,42") << with({"Shop", "", "", "42"});
    QTest::newRow("windows-1252") << QByteArray("\"Caf\xe9 \x80\",\"M\xfcller\"")
                                  << with({QString::fromUtf8("Caf\u00e9 \u20ac"),
                                           QString::fromUtf8("M\u00fcller")});
    QTest::newRow("binary bytes") << QByteArray("\x01\x02,\"\x7f\",\"b\"", 10)
                                  << with({QString::fromLatin1("\x01\x02"),
                                           QString::fromLatin1("\x7f"), "b"});
    QTest::newRow("lone quote") << QByteArray("\"") << none;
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
    BusinessIdentity = BusinessIdentityRecord();
    LoadBusinessIdentity();
    BusinessIdentityRecord expected = sampleBusiness();
    expected.Tel = QString(100000, u'9');
    QCOMPARE(BusinessIdentity, expected);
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
    QTest::newRow("all tax items false") << QByteArray("#FALSE#,#FALSE#,#FALSE#") + d.mid(22)
                                         << QByteArray("#FALSE#,#FALSE#,#FALSE#") + d.mid(22);
    QTest::newRow("fewer items")
        << QByteArray("#TRUE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,\"5.0\"\r\n")
        << QByteArray("#TRUE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,\"5.0\",0,0,0,\"0\",1,\"0.0\",\"0\",0,"
                      "#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    QTest::newRow("wrong forms keep defaults")
        << QByteArray("\"#TRUE#\",1,yes,#TRUE#,#FALSE#,#TRUE#,\"1\",#TRUE#,x,#NULL#,\"0\",,\"\","
                      "\"1\",0,#TRUE#,\"#FALSE#\",2\r\n")
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,\"\",\"\",0,"
                      "#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    QTest::newRow("check states other than 0 or 1")
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",2,255,-1,\"0\",99999999999,"
                      "\"0.0\",\"0\",01,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n")
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,\"0.0\",\"0\",1,"
                      "#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    QTest::newRow("items on separate lines") << QByteArray(d).replace(',', "\n") << d;
    QTest::newRow("binary") << QByteArray("\x00\xff\x81\x1a\x00\"\x00", 7) << d;
    const QByteArray longRate(300000, '7');
    QTest::newRow("very long line")
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"") + longRate + "\"" + d.mid(43)
        << QByteArray("#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"") + longRate + "\"" + d.mid(43);
}

void TestSettings::optionsReadAnyContent() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, asSaved);
    QCOMPARE(FormatInvoiceOptions(ParseInvoiceOptions(file)), asSaved);
}

void TestSettings::optionsDefaultsAndRoundTrip() {
    QCOMPARE(FormatInvoiceOptions(InvoiceOptionValues()), DefaultOptionsLine);
    QCOMPARE(ParseInvoiceOptions(DefaultOptionsLine), InvoiceOptionValues());

    InvoiceOptionValues v;
    v.optNoTax = false;
    v.optMaterial = true;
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
    v.cboDays = "1\r\n0";
    const InvoiceOptionValues read = ParseInvoiceOptions(FormatInvoiceOptions(v));
    QCOMPARE(read.cboRate, QString("5' 'x"));
    QCOMPARE(read.cboDays, QString("1  0"));
    QCOMPARE(read.ckDiscount, quint8(0)); // the items after it are still in place
    QCOMPARE(read.SoundAlarm, false);
}

void TestSettings::loadersLeaveFilesUntouched() {
    // Reading a hostile file changes nothing in the folder, whatever it finds.
    TempProgramFolder folder;
    RecordedServices services;
    const QByteArray business("\"Shop\",\x01\x02\xff,\"");
    const QByteArray options("#MAYBE#,\"unclosed\r\n2,2,2");
    folder.write("MyBusinessData.txt", business);
    folder.write("FreeInfo.txt", options);
    LoadBusinessIdentity();
    ReadInvoiceOptions();
    QCOMPARE(BusinessIdentity.Name, QString("Shop"));
    QVERIFY(SoundAlarm && ShowPrompts); // missing: first-run defaults
    QCOMPARE(folder.read("MyBusinessData.txt"), business);
    QCOMPARE(folder.read("FreeInfo.txt"), options);
    QCOMPARE(folder.entries(), (QStringList{"FreeInfo.txt", "MyBusinessData.txt"}));
    QCOMPARE(OpenDataFiles(), 0);
    QVERIFY(services.messages.isEmpty());
}

void TestSettings::loadersRestoreFromBackup() {
    TempProgramFolder folder;
    RecordedServices services;
    const QByteArray business = FormatBusinessIdentity(sampleBusiness());
    const QByteArray options = "#TRUE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,\"6.0\",0,0,0,\"0\",1,"
                               "\"0.0\",\"0\",0,#FALSE#,#TRUE#,#FALSE#,#FALSE#\r\n";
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
    const int text = int(Settings::SavedBox::Text);
    const int amount = int(Settings::SavedBox::Amount);
    const int percent = int(Settings::SavedBox::Percent);
    QTest::newRow("windows-1252 text")
        << "en_US" << QString::fromUtf8("Müller & Søn €") << text << "";
    QTest::newRow("Greek, each character once")
        << "en_US" << QString::fromUtf8("ΑΒΑ") << text
        << QString::fromUtf8("\"Box\" holds characters that the settings file cannot store: Α Β");
    QTest::newRow("a tab") << "en_US"
                           << "a\tb" << text
                           << "\"Box\" holds characters that the settings file cannot store: \t";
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
    QTest::newRow("the list's entry under de_DE") << "de_DE"
                                                  << "6.0" << percent << "";
    QTest::newRow("empty percent")
        << "en_US"
        << "" << percent << "\"Box\" must be a number of 0 or more: \"\"";
    QTest::newRow("negative percent")
        << "en_US"
        << "-1" << percent << "\"Box\" must be a number of 0 or more: \"-1\"";
}

void TestSettings::unsavableReason() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    PinnedLocale pinned(locale);
    QCOMPARE(Settings::UnsavableReason("Box", text, Settings::SavedBox(kind)), reason);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
