// The customer block built from the customer window's boxes, and the reading of the buyer's
// country and VAT identifier.
#include "print/CustomerBlock.h"

#include <QTest>

// Checks the texts made from a customer's boxes: the block of several lines, the one-line place of
// the printed address, and the refusing and tidying of country, VAT identifier and buyer
// reference. Qt Test runs a slot once per row of the slot with the same name plus _data, so the
// column names and types there must match the QFETCH calls. The block is compared as one string,
// line breaks included. For the buyer's details the refusals are asked for first, and the tidied
// values are compared where there are none.
class TestCustomerBlock : public QObject {
    Q_OBJECT
private slots:
    void block_data();
    void block();
    void printedPlaceLine_data();
    void printedPlaceLine();
    void buyerVatLine_data();
    void buyerVatLine();
    void buyerDetailsRead_data();
    void buyerDetailsRead();
};

// The text opens with a line break, then come name, street, second address line, place and
// telephone with \r\n between them. An empty second address line is left out together with its
// break, while an empty name, street or place still leaves an empty line.
void TestCustomerBlock::block_data() {
    QTest::addColumn<QStringList>("boxes"); // name, street, PO, city, state, zip, telephone
    QTest::addColumn<QString>("text");
    // Four breaks: the opening one and one after each of the empty name, street and place. The
    // telephone comes last and has no break after it.
    QTest::newRow("every box empty") << QStringList(7, QString()) << "\r\n\r\n\r\n\r\n";
    QTest::newRow("typical customer")
        << QStringList{"Jane Doe", "12 Elm St", "", "Springfield", "IL", "62704", "555-0100"}
        << "\r\nJane Doe\r\n12 Elm St\r\nSpringfield,IL 62704\r\n555-0100";
    QTest::newRow("second address line")
        << QStringList{"Jane", "12 Elm St", "Apt 4", "Town", "NY", "10001", "1"}
        << "\r\nJane\r\n12 Elm St\r\nApt 4\r\nTown,NY 10001\r\n1";
    // Three blanks do not count as an empty box here, so the line stays and is trimmed to nothing.
    // With "" instead, the line would be gone.
    QTest::newRow("PO box of spaces gives an empty line")
        << QStringList{"Jane", "Elm", "   ", "Town", "NY", "1", ""}
        << "\r\nJane\r\nElm\r\n\r\nTown,NY 1\r\n";
    // Name, street, second line and zip lose their outer blanks; city, state and telephone go in
    // as typed. So " Town " and " N" join to " Town , N".
    QTest::newRow("trimming") << QStringList{"  Jane  ", " Elm ",     " Apt 4 ", " Town ",
                                             " N",       "  10001  ", " 555 "}
                              << "\r\nJane\r\nElm\r\nApt 4\r\n Town , N 10001\r\n 555 ";
    // The tab before Jane must survive, so a trim that takes all white space, such as
    // QString::trimmed, would fail this row.
    QTest::newRow("only spaces are trimmed")
        << QStringList{"\tJane", "", "", "", "", "", ""} << "\r\n\tJane\r\n\r\n\r\n";
    // An empty side of the place line takes its comma (and the zip's blank) with it.
    QTest::newRow("no state, abroad") << QStringList{"Jane", "Elm", "", "Hamburg", "", "20095", "1"}
                                      << "\r\nJane\r\nElm\r\nHamburg 20095\r\n1";
    QTest::newRow("no state, no zip") << QStringList{"Jane", "Elm", "", "Hamburg", "", "", "1"}
                                      << "\r\nJane\r\nElm\r\nHamburg\r\n1";
    QTest::newRow("no city") << QStringList{"Jane", "Elm", "", "", "IL", "62704", "1"}
                             << "\r\nJane\r\nElm\r\nIL 62704\r\n1";
    QTest::newRow("no zip") << QStringList{"Jane", "Elm", "", "Springfield", "IL", "", "1"}
                            << "\r\nJane\r\nElm\r\nSpringfield,IL\r\n1";
    QTest::newRow("zip alone") << QStringList{"Jane", "Elm", "", "", "", " 62704 ", "1"}
                               << "\r\nJane\r\nElm\r\n62704\r\n1";
    // A city is printed untrimmed, yet a city of blanks is treated as missing and takes its comma
    // with it.
    QTest::newRow("city of blanks counts as empty")
        << QStringList{"Jane", "Elm", "", "   ", "IL", "62704", "1"}
        << "\r\nJane\r\nElm\r\nIL 62704\r\n1";
}

void TestCustomerBlock::block() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, text);
    // The members are set by position, so a row's boxes must stand in the member order of
    // CustomerFields, and a row needs all seven because the indexes run to 6.
    const CustomerFields fields{boxes[0], boxes[1], boxes[2], boxes[3],
                                boxes[4], boxes[5], boxes[6]};
    QCOMPARE(BuildCustomerBlockText(fields), text);
}

// The buyer's VAT identifier is a line of its own after the telephone, only where given: a
// block without one is as it always was.
void TestCustomerBlock::buyerVatLine_data() {
    QTest::addColumn<QString>("vatId");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << ""
                          << "\r\nJane\r\nElm\r\nHamburg 20095\r\n040";
    // The break belongs to the VAT line and comes before it, so without an identifier the text
    // ends right after the telephone.
    QTest::newRow("given") << "DE123456789"
                           << "\r\nJane\r\nElm\r\nHamburg 20095\r\n040\r\nVAT ID: DE123456789";
}

void TestCustomerBlock::buyerVatLine() {
    QFETCH(QString, vatId);
    QFETCH(QString, text);
    CustomerFields fields{"Jane", "Elm", "", "Hamburg", "", "20095", "040"};
    // The country is set as well but appears in neither expected text; the DE in the second row is
    // part of the identifier.
    fields.country = QStringLiteral("DE");
    fields.buyerReference = QStringLiteral("PO 5"); // kept, never shown in the block
    fields.vatId = vatId;
    QCOMPARE(BuildCustomerBlockText(fields), text);
}

// The country and VAT identifier are read as the business's own are: refused with the box
// named, kept in their written form; empty boxes and the buyer reference are never refused.
void TestCustomerBlock::buyerDetailsRead_data() {
    QTest::addColumn<QStringList>("typed");   // country, VAT identifier, buyer reference
    QTest::addColumn<QStringList>("refused"); // the boxes refused, in order
    // Rows that expect a refusal leave this list empty, since the test returns before comparing
    // it.
    QTest::addColumn<QStringList>("kept");    // as kept where nothing is refused
    QTest::newRow("all empty") << QStringList{"", "", ""} << QStringList{}
                               << QStringList{"", "", ""};
    QTest::newRow("spaces only") << QStringList{" ", "  ", "  "} << QStringList{}
                                 << QStringList{"", "", ""};
    // Country and identifier are put in capitals, and the blank, dot and hyphen inside the
    // identifier are dropped: "de 123.456-789" becomes DE123456789. The reference loses its outer
    // blanks but keeps the one inside.
    QTest::newRow("written loosely") << QStringList{"de", "de 123.456-789", "  PO 7  "}
                                     << QStringList{} << QStringList{"DE", "DE123456789", "PO 7"};
    QTest::newRow("Greece takes EL") << QStringList{"GR", "EL 094259216", ""} << QStringList{}
                                     << QStringList{"GR", "EL094259216", ""};
    // The prefix need not equal the country: XI is accepted with GB, as EL is with GR.
    QTest::newRow("Northern Ireland") << QStringList{"GB", "XI123456789", ""} << QStringList{}
                                      << QStringList{"GB", "XI123456789", ""};
    QTest::newRow("GR is no VAT prefix")
        << QStringList{"GR", "GR094259216", ""} << QStringList{"vatId"} << QStringList{};
    QTest::newRow("no prefix") << QStringList{"DE", "123456789", ""} << QStringList{"vatId"}
                               << QStringList{};
    QTest::newRow("too short") << QStringList{"DE", "DE1", ""} << QStringList{"vatId"}
                               << QStringList{};
    // Sixteen characters with the prefix are refused, while the eleven of DE123456789 pass.
    QTest::newRow("too long") << QStringList{"DE", "DE12345678901234", ""} << QStringList{"vatId"}
                              << QStringList{};
    // A slash is not among the separators that are dropped, so it makes the identifier invalid.
    QTest::newRow("other characters")
        << QStringList{"DE", "DE12345/789", ""} << QStringList{"vatId"} << QStringList{};
    QTest::newRow("unknown country")
        << QStringList{"QQ", "", ""} << QStringList{"country"} << QStringList{};
    // One bad box does not hide the other: both are reported, the country first.
    QTest::newRow("both refused") << QStringList{"Germany", "DE 123/456", "x"}
                                  << QStringList{"country", "vatId"} << QStringList{};
    QTest::newRow("reference of any text")
        << QStringList{"FR", "", "Bon n° 12 «A»"} << QStringList{}
        << QStringList{"FR", "", "Bon n° 12 «A»"};
}

void TestCustomerBlock::buyerDetailsRead() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, kept);
    // The seven boxes carry outer blanks on purpose, to show below that tidying the buyer's
    // details leaves them alone.
    CustomerFields fields{" Jane ", "Elm", "  ", "Paris", "", "75001", "01"};
    fields.country = typed[0];
    fields.vatId = typed[1];
    fields.buyerReference = typed[2];
    QStringList boxes;
    for (const CustomerRefusal& refusal : CustomerDetailsRefusals(fields)) {
        boxes << refusal.field;
        QVERIFY(!refusal.message.isEmpty());
        // A field other than country is held to the VAT wording here; an unexpected field name
        // then fails the comparison with the refused list.
        QVERIFY2(refusal.message.startsWith(refusal.field == u"country"
                                                ? QStringLiteral("Country: ")
                                                : QStringLiteral("VAT identifier: ")),
                 qPrintable(refusal.message));
    }
    QCOMPARE(boxes, refused);
    // Tidied values are checked only for input that was accepted.
    if (!refused.isEmpty())
        return;
    const CustomerFields normal = NormalisedCustomer(fields);
    // The extra parentheses keep the commas of the braced list from being read as further
    // arguments of the macro.
    QCOMPARE((QStringList{normal.country, normal.vatId, normal.buyerReference}), kept);
    // The seven boxes stay exactly as typed.
    QCOMPARE((QStringList{normal.name, normal.street, normal.po, normal.city, normal.st, normal.zip,
                          normal.tel}),
             (QStringList{" Jane ", "Elm", "  ", "Paris", "", "75001", "01"}));
}

void TestCustomerBlock::printedPlaceLine_data() {
    QTest::addColumn<QStringList>("place"); // city, state, zip
    QTest::addColumn<QString>("line");
    QTest::newRow("all three") << QStringList{"Bangor", "ME", "04401"} << "Bangor, ME 04401";
    QTest::newRow("no state") << QStringList{"Bangor", "", "04401"} << "Bangor 04401";
    QTest::newRow("no city") << QStringList{"", "ME", "04401"} << "ME 04401";
    QTest::newRow("city only") << QStringList{"Bangor", "", ""} << "Bangor";
    QTest::newRow("none") << QStringList{"", "", ""} << "";
}

// The printed address joins with a comma and a blank and has the same empty-side rule.
void TestCustomerBlock::printedPlaceLine() {
    QFETCH(QStringList, place);
    QFETCH(QString, line);
    // The separator between city and state is the caller's: a comma and a blank here, where the
    // customer block has a bare comma.
    QCOMPARE(CustomerPlaceLine(place[0], place[1], place[2], u", "), line);
}

QTEST_GUILESS_MAIN(TestCustomerBlock)
#include "tst_customerblock.moc"
