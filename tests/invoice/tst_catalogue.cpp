// The item catalogue: fixed records, descriptions and codes in file order, restore from Backup,
// bounds; the hooks that keep the rate chosen per item.
#include "app/FileRoutines.h"
#include "invoice/ItemCatalogue.h"
#include "invoice/ItemRates.h"
#include "support/OpenFiles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>

namespace {
// One 104-byte record: the description padded with spaces to 50 bytes, then 54 other bytes.
QByteArray record(const QByteArray& description, char rest = '\x01') {
    // The last argument, true, makes leftJustified() cut a longer text as well as pad a shorter
    // one, so the description part is 50 bytes whatever is passed in.
    QByteArray bytes = description.leftJustified(ItemCatalogue::DescriptionLength, ' ', true);
    // The default filler \x01 is not a space, so a description read past its 50 bytes would show
    // it instead of having it trimmed away.
    bytes.append(ItemCatalogue::RecordLength - ItemCatalogue::DescriptionLength, rest);
    return bytes;
}
} // namespace

// Checks how the raw bytes of a catalogue become lists of descriptions and codes, and how the file
// that holds them is found. The table-driven tests pass hand-built bytes straight to
// DescriptionsOf() and CodesOf(). The later ones write a file into a temporary program folder and
// call ReadItemCatalogue(), which takes no path, so the folder must exist before the call.
// rateHooks() stands apart: it works on the hooks that ItemRates keeps between calls. Qt Test runs
// a _data() slot before its namesake, and the namesake once per row.
class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, so that state kept outside the tests does
    // not pass from one to the next.
    void cleanup() { ResetCoreState(); }
    void codes_data();
    void codes();
    void rateHooks();
    void descriptions_data();
    void descriptions();
    void recordCountFromLength_data();
    void recordCountFromLength();
    void atMost254Records();
    void readsFileOfProgramFolder();
    void restoresFromBackup();
    void absentFileGivesNoList();
    void hugeFileIsNotReadWhole();
};

// The item's code is the 20 bytes after the description, trimmed, one for every description.
void TestCatalogue::codes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("codes");
    const auto item = [](const QByteArray& description, const QByteArray& code) {
        QByteArray bytes = description.leftJustified(ItemCatalogue::DescriptionLength, ' ');
        bytes += code.leftJustified(ItemCatalogue::CodeLength, ' ');
        // The filler is counted from the bytes already there: 50 + 20 leaves 34, which brings the
        // record to 104.
        bytes.append(ItemCatalogue::RecordLength - bytes.size(), '\x01');
        return bytes;
    };
    // Spaces go at both ends of a code but stay inside it, so "  W 2  " becomes "W 2".
    QTest::newRow("codes") << item("Brot", "B-1") + item("Wein", "  W 2  ")
                           << QStringList{"B-1", "W 2"};
    // An item without a code still yields an entry, an empty one, so later codes keep their
    // positions.
    QTest::newRow("no code") << item("Salz", "") << QStringList{""};
    // The filler follows the 20th byte directly; reading one byte more would add a \x01 to the
    // code.
    QTest::newRow("full width") << item("X", QByteArray(20, 'C')) << QStringList{QString(20, u'C')};
    QTest::newRow("windows-1252") << item("Käse", "K\xe4-1") << QStringList{"K\u00e4-1"};
    // The incomplete last record reads its missing bytes as spaces, as its description does.
    QTest::newRow("cut in the code")
        << item("A", "A-1") + item("B", "B-22").left(53) << QStringList{"A-1", "B-2"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestCatalogue::codes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, codes);
    QCOMPARE(ItemCatalogue::CodesOf(bytes), codes);
    // Entry n of one list belongs to entry n of the other, so both must count the records alike,
    // an incomplete last one included.
    QCOMPARE(ItemCatalogue::CodesOf(bytes).size(), ItemCatalogue::DescriptionsOf(bytes).size());
}

// Without a store nothing is preset or kept; a store that fails leaves the box as it is and the
// line posted; an item without a code never reaches the store.
void TestCatalogue::rateHooks() {
    ItemRates::Install({}, {});
    QCOMPARE(ItemRates::ReducedFor("B-1"), std::nullopt);
    ItemRates::Remember("B-1", true); // nothing to keep it in: no effect
    QStringList asked;
    ItemRates::Install(
        [&asked](const QString& code) -> std::optional<bool> {
            asked << code;
            if (code == u"FAIL")
                throw LorvexFailure("the store is full");
            return code == u"B-1";
        },
        [&asked](const QString& code, bool) {
            // The call is noted before the throw, so the list shows that Remember() reached the
            // hook although the failure did not come out of it.
            asked << QStringLiteral("keep ") + code;
            throw LorvexFailure("the store is full");
        });
    QCOMPARE(ItemRates::ReducedFor("B-1"), std::optional<bool>(true));
    QCOMPARE(ItemRates::ReducedFor("FAIL"), std::nullopt);
    QCOMPARE(ItemRates::ReducedFor(""), std::nullopt);
    ItemRates::Remember("W-1", false);
    ItemRates::Remember("", true);
    // The two calls with an empty code left no entry.
    QCOMPARE(asked, (QStringList{"B-1", "FAIL", "keep W-1"}));
    // Both hooks hold a reference to the local list, so they are taken out before it goes out of
    // scope.
    ItemRates::Install({}, {});
}

void TestCatalogue::descriptions_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("widget, blank, gadget")
        << record("Widget") + record("") + record("Gadget") << QStringList{"Widget", "", "Gadget"};
    QTest::newRow("leading spaces removed") << record("   Bolt 10 mm") << QStringList{"Bolt 10 mm"};
    QTest::newRow("duplicates kept") << record("Nut") + record("Nut") << QStringList{"Nut", "Nut"};
    QTest::newRow("tabs are not spaces") << record("\tTab ") << QStringList{"\tTab"};
    QTest::newRow("windows-1252") << record("Caf\xe9 \x80 5")
                                  << QStringList{QString::fromUtf8("Café € 5")};
    // The 51st byte is a y, so a description taken one byte too long would fail here.
    QTest::newRow("full 50 bytes, rest not read")
        << record(QByteArray(50, 'x'), 'y') << QStringList{QString(50, u'x')};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    // 52 bytes are exactly half a record, which rounds to none; with 53, in the next row, the
    // share passes one half and a record counts.
    QTest::newRow("52 bytes") << QByteArray(52, 'a') << QStringList{};
    QTest::newRow("53 bytes: one record")
        << QByteArray("Short") + QByteArray(48, ' ') << QStringList{"Short"};
    QTest::newRow("incomplete last record")
        << record("One") + record("Two").left(60) << QStringList{"One", "Two"};
}

void TestCatalogue::descriptions() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, list);
    QCOMPARE(ItemCatalogue::DescriptionsOf(bytes), list);
}

// The count is the length divided by 104, rounded to the nearest whole number, with exact halves
// going to the even one. So 260 / 104 = 2.5 gives 2 while 364 / 104 = 3.5 gives 4, and one byte
// either side of 156 tells 1 from 2.
void TestCatalogue::recordCountFromLength_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("count");
    QTest::newRow("312: three records") << 312 << 3;
    QTest::newRow("364: 3.5 rounds up to even") << 364 << 4;
    QTest::newRow("260: 2.5 rounds down to even") << 260 << 2;
    QTest::newRow("52: half of none") << 52 << 0;
    QTest::newRow("156: 1.5") << 156 << 2;
    QTest::newRow("157") << 157 << 2;
    QTest::newRow("155") << 155 << 1;
    QTest::newRow("208 + 53") << 261 << 3;
}

void TestCatalogue::recordCountFromLength() {
    QFETCH(int, length);
    QFETCH(int, count);
    QByteArray bytes;
    for (int n = 0; bytes.size() < length; ++n)
        bytes += record("Item " + QByteArray::number(n));
    // The cut falls behind a description in these rows. At 260 bytes the third record still has
    // its whole text in its 52 bytes, yet it must not be listed.
    bytes.truncate(length);
    const QStringList list = ItemCatalogue::DescriptionsOf(bytes);
    QCOMPARE(list.size(), count);
    for (int n = 0; n < count; ++n)
        QCOMPARE(list.at(n), QString("Item %1").arg(n));
}

void TestCatalogue::atMost254Records() {
    QByteArray bytes;
    for (int n = 0; n < 300; ++n)
        bytes += record("Item " + QByteArray::number(n));
    const QStringList list = ItemCatalogue::DescriptionsOf(bytes);
    QCOMPARE(list.size(), 254);
    // Numbering starts at 0, so "Item 253" is the 254th record: the first ones are kept and the
    // surplus at the end is dropped.
    QCOMPARE(list.last(), QString("Item 253"));
}

void TestCatalogue::readsFileOfProgramFolder() {
    TempProgramFolder folder;
    QByteArray binary;
    for (int code = 0; code < 256; ++code)
        binary.append(char(code));
    // The middle record holds the byte values 0 to 103, CR and LF among them, so a reader that
    // went by lines would break it apart.
    folder.write("OLInventoriedItems.txt",
                 record("Widget") + binary.left(104) + record("Gadget", '\xff'));
    const auto list = ItemCatalogue::ReadItemCatalogue();
    QVERIFY(list.has_value());
    QCOMPARE(list->size(), 3);
    QCOMPARE(list->at(0), QString("Widget"));
    // Control and other odd bytes pass through the code page without harm; the first byte
    // (NUL) and the trailing ones stay because only spaces are trimmed.
    QCOMPARE(list->at(1).size(), 50);
    QCOMPARE(list->at(1).at(0), QChar(0));
    QCOMPARE(list->at(2), QString("Gadget"));
    QCOMPARE(OpenDataFiles(), 0);
    QCOMPARE(folder.entries(), QStringList{"OLInventoriedItems.txt"});
}

void TestCatalogue::restoresFromBackup() {
    TempProgramFolder folder;
    const QByteArray bytes = record("Widget") + record("Gadget");
    folder.write("Backup/OLInventoriedItems.txt", bytes);
    const auto list = ItemCatalogue::ReadItemCatalogue();
    QCOMPARE(list, std::optional<QStringList>(QStringList{"Widget", "Gadget"}));
    // The backup is copied, not moved: afterwards both places hold the same bytes.
    QCOMPARE(folder.read("OLInventoriedItems.txt"), bytes);
    QCOMPARE(folder.read("Backup/OLInventoriedItems.txt"), bytes);
    QCOMPARE(OpenDataFiles(), 0);
}

void TestCatalogue::absentFileGivesNoList() {
    TempProgramFolder folder;
    QCOMPARE(ItemCatalogue::ReadItemCatalogue(), std::nullopt);
    // The failed search must not leave an empty catalogue behind, since that would count as a
    // present one next time.
    QVERIFY(folder.entries().isEmpty());
    // An empty file is a catalogue with nothing in it, not a missing one.
    folder.write("OLInventoriedItems.txt", QByteArray());
    QCOMPARE(ItemCatalogue::ReadItemCatalogue(), std::optional<QStringList>(QStringList{}));
    QCOMPARE(OpenDataFiles(), 0);
}

void TestCatalogue::hugeFileIsNotReadWhole() {
    TempProgramFolder folder;
    QByteArray first;
    for (int n = 0; n < 254; ++n)
        first += record("Item " + QByteArray::number(n));
    folder.write("OLInventoriedItems.txt", first);
    // A sparse file of 4 GiB: reading it whole would need that much memory.
    {
        // The inner scope closes the file before ReadItemCatalogue() opens it.
        QFile file(folder.file("OLInventoriedItems.txt"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(qint64(4) << 30));
    }
    const auto list = ItemCatalogue::ReadItemCatalogue();
    QVERIFY(list.has_value());
    // By its length the file would hold over 41 million records; the limit of 254 still applies,
    // and the real items at the front are the ones read.
    QCOMPARE(list->size(), 254);
    QCOMPARE(list->last(), QString("Item 253"));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
