// BusinessDetails.ini and the identifiers it holds: reading any file (damaged ones named),
// writing what QSettings reads back, the IBAN, BIC, VAT identifier and country readers.
#include "app/FileRoutines.h"
#include "settings/BusinessDetails.h"
#include "settings/TaxIdentifiers.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <sys/stat.h>

using namespace Settings;

// Exercises the business details as bytes in memory and as a file on disk, and the readers that
// judge single identifiers. The table tests pair a _data slot, which fills rows, with a slot that
// fetches one row at a time; a record can be a column there because it is declared as a meta-type.
// Parsing and formatting take and give plain bytes, while loading, saving and setting aside find
// BusinessDetails.ini by themselves, so a TempProgramFolder has to exist first. Those calls also
// share the details in force, so the order of steps inside their tests matters.
Q_DECLARE_METATYPE(BusinessDetailsRecord)

namespace {
// The record has to pass the checks and already be in normal form, because the round trips compare
// it with what the parser returns: an IBAN typed with spaces would come back without them and
// fail. UntaxedCategory E also needs the ExemptionReason set below.
BusinessDetailsRecord sample() {
    BusinessDetailsRecord r;
    r.Country = "DE";
    r.VatId = "DE123456789";
    r.TaxNumber = "12/345/67890";
    r.ContactName = "Grete Müller";
    r.ContactPhone = "+49 30 1234567";
    r.ContactEmail = "grete@example.de";
    r.Iban = "DE89370400440532013000";
    r.Bic = "COBADEFFXXX";
    r.TermsDays = "14";
    r.Format = "XRechnung";
    r.ReducedRate = "7";
    r.UntaxedCategory = "E";
    // Comma, quote, semicolon, equals sign and backslash each mean something in an INI file, so
    // this value comes back whole only if the writer quotes and escapes it.
    r.ExemptionReason = "Exempt, \"small business\"; section 19 = UStG \\ test";
    // Leading blanks, a tab, an empty line and a final line break would be lost by any trimming on
    // the way out or in.
    r.ReminderText = "  Dear customer,\n\n\tplease pay \"now\"; thank you.\n";
    return r;
}
} // namespace

class TestBusinessDetails : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after each test function and after each row of a table, so one case does
    // not start with what the last one left in force.
    void cleanup() { ResetCoreState(); }
    void readsFiles_data();
    void readsFiles();
    void damagedFiles_data();
    void damagedFiles();
    void writesWhatQSettingsReads();
    void loadSaveAndSetAside();
    void refusesOtherThanOrdinaryFiles();
    void ibans_data();
    void ibans();
    void bics_data();
    void bics();
    void vatIds_data();
    void vatIds();
    void countries();
    void reminderSentence();
    void dueDates_data();
    void dueDates();
};

void TestBusinessDetails::reminderSentence() {
    BusinessDetailsRecord record;
    QCOMPARE(ReminderSentence(record), DefaultReminderText);
    // Text of nothing but white space counts as unset, the same as an empty one.
    record.ReminderText = " \n\t ";
    QCOMPARE(ReminderSentence(record), DefaultReminderText);
    // 600 characters is the longest text accepted; damagedFiles has the matching refusal at 601.
    record.ReminderText = QString(600, u'a');
    QVERIFY(BusinessDetailsRefusals(record).isEmpty());
    QCOMPARE(ReminderSentence(record), record.ReminderText);
    // Seven line breaks make eight lines, the most accepted; the ninth is refused in damagedFiles.
    record.ReminderText = "1\n2\n3\n4\n5\n6\n7\n8";
    QVERIFY(BusinessDetailsRefusals(record).isEmpty());
    // Kept as typed by the setup's normalising, unlike the identifiers.
    record.ReminderText = " Pay \n";
    QCOMPARE(NormalisedBusinessDetails(record).ReminderText, QString(" Pay \n"));
    // Keeps the built-in text within the limit that typed text has to meet, should either be
    // changed.
    QVERIFY(DefaultReminderText.size() <= ReminderTextLimit);
}

void TestBusinessDetails::readsFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<BusinessDetailsRecord>("expected");
    BusinessDetailsRecord none;
    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("comments and blanks")
        << QByteArray("; a comment\n# another\n\n[Seller]\n") << none;
    BusinessDetailsRecord seller;
    seller.Country = "FR";
    seller.VatId = "FR40303265045";
    // Blanks around the equals sign and at the line's end, CRLF endings and inner spaces all go,
    // and letters are raised: "FR 40 303 265 045" becomes FR40303265045.
    QTest::newRow("lower case and spaces kept in form")
        << QByteArray("[Seller]\r\nCountry = fr\r\nVatId=  FR 40 303 265 045  \r\n") << seller;
    // Unknown keys and sections are no damage. Country=XX stands under [Other], so it must not
    // replace the FR read under [Seller].
    QTest::newRow("BOM, other keys and sections left alone")
        << QByteArray("\xEF\xBB\xBF[General]\nFoo=bar\n[Seller]\nCountry=FR\nVatId=FR40303265045\n"
                      "Future=1\n[Other]\nCountry=XX\n")
        << seller;
    BusinessDetailsRecord quoted;
    quoted.ExemptionReason = "Art. 261, \"exempt\"\nline";
    quoted.ContactName = "A;B";
    // In the file itself the line break is the two characters \n and the inner quotes carry a
    // backslash. A comment may follow the closing quote, whereas other text there is damage.
    QTest::newRow("quoted with escapes")
        << QByteArray("[Seller]\nContactName=\"A;B\"\n[Tax]\nExemptionReason=\"Art. 261, "
                      "\\\"exempt\\\"\\nline\" ; comment\n")
        << quoted;
    BusinessDetailsRecord comment;
    comment.TaxNumber = "123";
    // Without quotes the semicolon starts a comment and the blank before it is dropped, leaving
    // 123; the quoted "A;B" above keeps its semicolon.
    QTest::newRow("bare value ends at a comment")
        << QByteArray("[Seller]\nTaxNumber=123 ; the office's number\n") << comment;
    BusinessDetailsRecord payment;
    payment.Iban = "GB29NWBK60161331926819";
    payment.Bic = "NWBKGB2L";
    payment.TermsDays = "30";
    payment.Format = "Factur-X";
    QTest::newRow("payment")
        << QByteArray("[Payment]\nIban=gb29 nwbk 6016 1331 9268 19\nBic=NWBKGB2L\nTermsDays=30\n"
                      "[EInvoice]\nFormat=Factur-X\n")
        << payment;
    BusinessDetailsRecord reminder;
    reminder.ReminderText = "  Bitte zahlen.\n\nDanke ";
    // The quotes are what keep the outer blanks here; the VAT identifier above loses its own.
    QTest::newRow("reminder text kept as typed, blanks and lines too")
        << QByteArray("[Reminder]\nText=\"  Bitte zahlen.\\n\\nDanke \"\n") << reminder;
    QTest::newRow("UTF-8 text") << QByteArray("[Seller]\nContactName=Grete Müller\n") << [] {
        BusinessDetailsRecord r;
        r.ContactName = QString::fromUtf8("Grete Müller");
        return r;
    }();
}

void TestBusinessDetails::readsFiles() {
    QFETCH(QByteArray, file);
    QFETCH(BusinessDetailsRecord, expected);
    const BusinessDetailsReading reading = ParseBusinessDetails(file);
    // Damage is checked before the record, so a failing row prints the parser's own message
    // instead of a bare mismatch.
    QVERIFY2(reading.ok(), qPrintable(reading.damage));
    QCOMPARE(reading.record, expected);
}

void TestBusinessDetails::damagedFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("named");
    // The length is given because the bytes contain a zero, at which a QByteArray built from the
    // pointer alone would end: 8 for the section and 3 after it make 11.
    QTest::newRow("binary") << QByteArray("[Seller]\0\x01\x02", 11) << "binary";
    // A lone FC byte is ü in windows-1252 but can never occur in valid UTF-8, so the file is
    // refused instead of being read with wrong letters.
    QTest::newRow("windows-1252") << QByteArray("[Seller]\nContactName=M\xFCller\n") << "UTF-8";
    QTest::newRow("line of no kind") << QByteArray("[Seller]\nCountry DE\n") << "Line 2";
    QTest::newRow("section not closed") << QByteArray("[Seller\nCountry=DE\n") << "Line 1";
    QTest::newRow("quote open") << QByteArray("[Tax]\nExemptionReason=\"open\n") << "not closed";
    QTest::newRow("text after quote")
        << QByteArray("[Tax]\nExemptionReason=\"a\" b\n") << "not closed";
    // A repeated key is refused instead of letting the first or last value win silently.
    QTest::newRow("key twice") << QByteArray("[Seller]\nCountry=DE\nCountry=FR\n") << "twice";
    QTest::newRow("bad IBAN") << QByteArray("[Payment]\nIban=DE89370400440532013001\n") << "IBAN";
    QTest::newRow("bad BIC") << QByteArray("[Payment]\nBic=COBA\n") << "BIC";
    QTest::newRow("bad country") << QByteArray("[Seller]\nCountry=Germany\n") << "Country";
    QTest::newRow("bad VAT id") << QByteArray("[Seller]\nVatId=123456789\n") << "VAT";
    QTest::newRow("bad format") << QByteArray("[EInvoice]\nFormat=UBL\n") << "E-invoice";
    QTest::newRow("bad rate") << QByteArray("[Tax]\nReducedRate=7,5\n") << "Reduced rate";
    QTest::newRow("bad category") << QByteArray("[Tax]\nUntaxedCategory=S\n") << "Untaxed";
    // The category is valid by itself; the refusal comes from two fields taken together, so it
    // names the reason that is absent.
    QTest::newRow("exempt without reason")
        << QByteArray("[Tax]\nUntaxedCategory=E\n") << "Exemption reason";
    QTest::newRow("bad days") << QByteArray("[Payment]\nTermsDays=-3\n") << "Payment terms";
    QTest::newRow("bad e-mail") << QByteArray("[Seller]\nContactEmail=grete\n") << "e-mail";
    // The letter stays one page: 600 characters and 8 lines at most.
    QTest::newRow("reminder text too long") << "[Reminder]\nText=" + QByteArray(601, 'a') + "\n"
                                            << "Reminder text: 601 characters";
    // Eight escaped breaks make nine lines, though the value takes up one line of the file.
    QTest::newRow("reminder text of too many lines")
        << QByteArray("[Reminder]\nText=\"1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n9\"\n")
        << "Reminder text: 9 lines";
}

void TestBusinessDetails::damagedFiles() {
    QFETCH(QByteArray, file);
    QFETCH(QString, named);
    const BusinessDetailsReading reading = ParseBusinessDetails(file);
    QVERIFY(!reading.ok());
    QVERIFY2(reading.damage.contains(named), qPrintable(reading.damage));
    // One bad value empties the whole record, so a caller never gets the half that was read before
    // the damage.
    QCOMPARE(reading.record, BusinessDetailsRecord{});
}

void TestBusinessDetails::writesWhatQSettingsReads() {
    TempProgramFolder folder;
    const BusinessDetailsRecord record = sample();
    const QByteArray bytes = FormatBusinessDetails(record);
    // Pins the start of the output: [Seller] comes first and Country is its first key.
    QVERIFY(bytes.startsWith("[Seller]\nCountry=DE\n"));
    // Our own reader and QSettings read the same values back.
    const BusinessDetailsReading reading = ParseBusinessDetails(bytes);
    QVERIFY2(reading.ok(), qPrintable(reading.damage));
    QCOMPARE(reading.record, record);
    // QSettings reads from a path, so the bytes have to go to disk for this half of the
    // comparison.
    folder.write("Check.ini", bytes);
    QSettings settings(folder.file("Check.ini"), QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    // The same key string serves both sides, so the names have to be in the section/key form
    // QSettings looks up. A difference in quoting or escaping shows here even if our own parser
    // would undo it.
    for (const QString& key : BusinessDetailKeys())
        QCOMPARE(settings.value(key).toString(), BusinessDetailField(record, key));
    // Only the keys that are set are written; no key, no file contents.
    BusinessDetailsRecord one;
    one.Bic = "NWBKGB2L";
    QCOMPARE(FormatBusinessDetails(one), QByteArray("[Payment]\nBic=NWBKGB2L\n"));
    QCOMPARE(FormatBusinessDetails(BusinessDetailsRecord{}), QByteArray());
}

void TestBusinessDetails::loadSaveAndSetAside() {
    TempProgramFolder folder;
    RecordedServices services;
    // No file: nothing in force, nothing written by a save of empty details.
    QVERIFY(LoadBusinessDetails().ok());
    QVERIFY(CurrentBusinessDetails().isEmpty());
    SaveBusinessDetails();
    QVERIFY(!folder.exists("BusinessDetails.ini"));
    // Saved and loaded again.
    SetCurrentBusinessDetails(sample());
    SaveBusinessDetails();
    QCOMPARE(folder.read("BusinessDetails.ini"), FormatBusinessDetails(sample()));
    // Clears the details in memory without saving, so the comparison after loading can only
    // succeed with values from the file.
    SetCurrentBusinessDetails({});
    QVERIFY(LoadBusinessDetails().ok());
    QCOMPARE(CurrentBusinessDetails(), sample());
    // Every key emptied: the file goes.
    SetCurrentBusinessDetails({});
    SaveBusinessDetails();
    QVERIFY(!folder.exists("BusinessDetails.ini"));
    // A damaged file: nothing in force, the damage named, the file set aside under a free name.
    folder.write("BusinessDetails.ini", "[Payment]\nIban=DE00\n");
    folder.write("BusinessDetails.ini.damaged", "older");
    // Loading reports the damage but leaves the file where it is; moving it is a separate call.
    // The name ending in .damaged is already taken, so the file gets " (2)" and the older one
    // stays untouched.
    const BusinessDetailsReading damaged = LoadBusinessDetails();
    QVERIFY(!damaged.ok());
    QVERIFY(CurrentBusinessDetails().isEmpty());
    QVERIFY(folder.exists("BusinessDetails.ini"));
    QCOMPARE(SetAsideBusinessDetails(), folder.file("BusinessDetails.ini.damaged (2)"));
    QVERIFY(!folder.exists("BusinessDetails.ini"));
    QCOMPARE(folder.read("BusinessDetails.ini.damaged"), QByteArray("older"));
    QCOMPARE(folder.read("BusinessDetails.ini.damaged (2)"), QByteArray("[Payment]\nIban=DE00\n"));
    // A file far too large is damaged, not read in part.
    folder.write("BusinessDetails.ini", QByteArray("; ") + QByteArray(70000, 'x'));
    QVERIFY(LoadBusinessDetails().damage.contains("larger"));
}

void TestBusinessDetails::refusesOtherThanOrdinaryFiles() {
    TempProgramFolder folder;
    const QByteArray fifo = QFile::encodeName(folder.file("BusinessDetails.ini"));
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does, so a load that simply opened the file would hang the test.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    // A pipe is named as damage, not waited on, and never replaced; set aside, it moves whole.
    const BusinessDetailsReading reading = LoadBusinessDetails();
    QVERIFY2(reading.damage.contains("pipe"), qPrintable(reading.damage));
    SetCurrentBusinessDetails(sample());
    QVERIFY_THROWS_EXCEPTION(LorvexFailure, SaveBusinessDetails());
    // isFile() is false for a pipe; it would turn true had the save put an ordinary file in its
    // place.
    QVERIFY(!QFileInfo(folder.file("BusinessDetails.ini")).isFile());
    SetAsideBusinessDetails();
    QVERIFY(!folder.exists("BusinessDetails.ini"));
    // A link to nothing is named too.
    QVERIFY(QFile::link(folder.file("nowhere"), folder.file("BusinessDetails.ini")));
    QVERIFY2(LoadBusinessDetails().damage.contains("does not exist"),
             qPrintable(LoadBusinessDetails().damage));
    // A link to an ordinary file is read through.
    folder.write("elsewhere.ini", "[Seller]\nCountry=AT\n");
    // Removes the dangling link itself, since the name has to be free before the next link can be
    // made.
    QVERIFY(QFile::remove(folder.file("BusinessDetails.ini")));
    QVERIFY(QFile::link(folder.file("elsewhere.ini"), folder.file("BusinessDetails.ini")));
    QVERIFY(LoadBusinessDetails().ok());
    QCOMPARE(CurrentBusinessDetails().Country, QString("AT"));
}

// The length depends on the country, from 15 characters for Norway to 31 for Malta among these
// examples, so the rows cover more than the check digits.
void TestBusinessDetails::ibans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept"); // empty: refused
    // The registry's examples.
    for (const char* iban :
         {"DE89370400440532013000", "GB29NWBK60161331926819", "FR1420041010050500013M02606",
          "NL91ABNA0417164300", "BE68539007547034", "AT611904300234573201", "CH9300762011623852957",
          "IT60X0542811101000000123456", "ES9121000418450200051332", "NO9386011117947",
          "MT84MALT011000012345MTLCAST001S", "SE4550000000058398257466",
          "PL61109010140000071219812874", "FI2112345600000785", "DK5000400440116243",
          "IE29AIBK93115212345678", "LU280019400644750000", "PT50000201231234567890154"})
        QTest::newRow(iban) << QString(iban) << QString(iban);
    QTest::newRow("grouped, lower case") << "de89 3704 0044 0532 0130 00"
                                         << "DE89370400440532013000";
    // The check moves the first four characters to the end, turns letters into numbers (D is 13, E
    // is 14) and wants remainder 1 modulo 97. Raising the last account digit by one adds 1000000,
    // which leaves 27, so the remainder becomes 28.
    QTest::newRow("one digit changed") << "DE89370400440532013001"
                                       << "";
    QTest::newRow("two digits swapped") << "DE89370400440532010300"
                                        << "";
    // 21 characters, where a German IBAN has 22.
    QTest::newRow("too short") << "DE8937040044053201300"
                               << "";
    QTest::newRow("too long") << "NL91ABNA04171643000"
                              << "";
    // US is a valid country code, as the countries test shows, but its accounts have no IBAN.
    QTest::newRow("no IBAN country") << "US12345678901234567890"
                                     << "";
    QTest::newRow("letters for check digits") << "DEAB370400440532013000"
                                              << "";
    // Only the spaces of the printed form are dropped; hyphens are refused here.
    QTest::newRow("punctuation") << "DE89-3704-0044-0532-0130-00"
                                 << "";
    // The reader refuses an empty text, although a file without the key is fine.
    QTest::newRow("empty") << ""
                           << "";
}

void TestBusinessDetails::ibans() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    const TaxIdentifiers::Reading reading = TaxIdentifiers::ReadIban(text);
    QCOMPARE(reading.ok(), !kept.isEmpty());
    if (reading.ok())
        QCOMPARE(reading.value, kept);
    else
        QVERIFY(!reading.reason.isEmpty());
}

void TestBusinessDetails::bics_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("eight") << "NWBKGB2L" << true;
    QTest::newRow("eleven") << "COBADEFFXXX" << true;
    QTest::newRow("lower case") << "cobadeff" << true;
    // A BIC has 8 characters or 11 with the branch, nothing between.
    QTest::newRow("nine") << "COBADEFFX" << false;
    QTest::newRow("digit in bank") << "C0BADEFF" << false;
    // The fifth and sixth letters have to be a country code, and QQ is none.
    QTest::newRow("no country") << "COBAQQFF" << false;
    QTest::newRow("empty") << "" << false;
}

void TestBusinessDetails::bics() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(TaxIdentifiers::ReadBic(text).ok(), ok);
}

void TestBusinessDetails::vatIds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("Germany") << "DE123456789"
                             << "DE123456789";
    QTest::newRow("France, spaced") << "fr 40 303 265 045"
                                    << "FR40303265045";
    QTest::newRow("Austria") << "ATU12345678"
                             << "ATU12345678";
    // VAT identifiers use EL for Greece, while its country code is GR; the next row refuses the
    // country code as a prefix.
    QTest::newRow("Greece is EL") << "EL123456789"
                                  << "EL123456789";
    QTest::newRow("not GR") << "GR123456789"
                            << "";
    QTest::newRow("Northern Ireland") << "XI123456789"
                                      << "XI123456789";
    // Hyphen and dots are the usual Swiss spelling and are dropped, yet the slash in the last row
    // is refused, so not every sign is skipped.
    QTest::newRow("Switzerland with dots") << "CHE-123.456.789"
                                           << "CHE123456789";
    QTest::newRow("no prefix") << "123456789"
                               << "";
    QTest::newRow("unknown prefix") << "QQ123456789"
                                    << "";
    QTest::newRow("too short") << "DE1"
                               << "";
    QTest::newRow("too long") << "DE12345678901234"
                              << "";
    QTest::newRow("stray sign") << "DE12345678/9"
                                << "";
}

void TestBusinessDetails::vatIds() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    const TaxIdentifiers::Reading reading = TaxIdentifiers::ReadVatId(text);
    QCOMPARE(reading.ok(), !kept.isEmpty());
    if (reading.ok())
        QCOMPARE(reading.value, kept);
}

void TestBusinessDetails::countries() {
    const QStringList& codes = TaxIdentifiers::CountryCodes();
    for (const char* code : {"DE", "FR", "AT", "GR", "IE", "US", "CH", "GB"})
        QVERIFY2(codes.contains(code), code);
    QVERIFY(codes.size() > 200);
    // Holds the list to ascending order, which a new code put at the end would break.
    QVERIFY(std::is_sorted(codes.begin(), codes.end()));
    QCOMPARE(TaxIdentifiers::ReadCountry(" de ").value, QString("DE"));
    QVERIFY(!TaxIdentifiers::ReadCountry("DEU").ok());
    QVERIFY(!TaxIdentifiers::ReadCountry("ZZ").ok());
    QCOMPARE(TaxIdentifiers::VatPrefixOf("GR"), QString("EL"));
    // Groups are cut from the left, so 22 characters give five groups of four and a last one of
    // two. ReadIban accepts this form back.
    QCOMPARE(TaxIdentifiers::GroupedIban("DE89370400440532013000"),
             QString("DE89 3704 0044 0532 0130 00"));
}

void TestBusinessDetails::dueDates_data() {
    QTest::addColumn<QString>("days");
    QTest::addColumn<QDate>("due");
    QTest::newRow("none") << "" << QDate();
    QTest::newRow("blank") << "  " << QDate();
    // February 2026 has 28 days: 14 of the 30 reach the 28th and the other 16 end on 16 March.
    QTest::newRow("thirty") << "30" << QDate(2026, 3, 16);
    QTest::newRow("spaces around") << " 14 " << QDate(2026, 2, 28);
    QTest::newRow("the same day") << "0" << QDate(2026, 2, 14);
    // 999 is the longest term accepted. Two years, or 730 days, reach 14 February 2028, and the
    // other 269, counting that year's 29 February, end on 9 November.
    QTest::newRow("across the year") << "999" << QDate(2028, 11, 9);
    QTest::newRow("too many") << "1000" << QDate();
    QTest::newRow("negative") << "-3" << QDate();
    // Qt's own number parsing would take "+3" as 3, so the term has to be held to bare digits.
    QTest::newRow("plus sign") << "+3" << QDate();
    QTest::newRow("decimal") << "1.5" << QDate();
    // U+0663 is the Arabic-Indic three, a digit to Unicode and to QChar::isDigit(), but not one of
    // 0 to 9.
    QTest::newRow("other digits") << "\u0663" << QDate();
}

void TestBusinessDetails::dueDates() {
    QFETCH(QString, days);
    QFETCH(QDate, due);
    BusinessDetailsRecord details;
    details.TermsDays = days;
    QCOMPARE(DueDateOf(details, QDate(2026, 2, 14)), due);
    // Without a starting date there is no due date, even when the term is valid.
    QCOMPARE(DueDateOf(details, QDate()), QDate());
}

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestBusinessDetails)
#include "tst_businessdetails.moc"
