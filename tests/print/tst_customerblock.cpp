// The customer block built from the customer window's seven boxes.
#include "print/CustomerBlock.h"

#include <QTest>

class TestCustomerBlock : public QObject {
    Q_OBJECT
private slots:
    void block_data();
    void block();
    void printedPlaceLine_data();
    void printedPlaceLine();
};

void TestCustomerBlock::block_data() {
    QTest::addColumn<QStringList>("boxes"); // name, street, PO, city, state, zip, telephone
    QTest::addColumn<QString>("text");
    QTest::newRow("every box empty") << QStringList(7, QString()) << "\r\n\r\n\r\n\r\n";
    QTest::newRow("typical customer")
        << QStringList{"Jane Doe", "12 Elm St", "", "Springfield", "IL", "62704", "555-0100"}
        << "\r\nJane Doe\r\n12 Elm St\r\nSpringfield,IL 62704\r\n555-0100";
    QTest::newRow("second address line")
        << QStringList{"Jane", "12 Elm St", "Apt 4", "Town", "NY", "10001", "1"}
        << "\r\nJane\r\n12 Elm St\r\nApt 4\r\nTown,NY 10001\r\n1";
    QTest::newRow("PO box of spaces gives an empty line")
        << QStringList{"Jane", "Elm", "   ", "Town", "NY", "1", ""}
        << "\r\nJane\r\nElm\r\n\r\nTown,NY 1\r\n";
    QTest::newRow("trimming") << QStringList{"  Jane  ", " Elm ",     " Apt 4 ", " Town ",
                                             " N",       "  10001  ", " 555 "}
                              << "\r\nJane\r\nElm\r\nApt 4\r\n Town , N 10001\r\n 555 ";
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
    QTest::newRow("city of blanks counts as empty")
        << QStringList{"Jane", "Elm", "", "   ", "IL", "62704", "1"}
        << "\r\nJane\r\nElm\r\nIL 62704\r\n1";
}

void TestCustomerBlock::block() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, text);
    const CustomerFields fields{boxes[0], boxes[1], boxes[2], boxes[3],
                                boxes[4], boxes[5], boxes[6]};
    QCOMPARE(BuildCustomerBlockText(fields), text);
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
    QCOMPARE(CustomerPlaceLine(place[0], place[1], place[2], u", "), line);
}

QTEST_GUILESS_MAIN(TestCustomerBlock)
#include "tst_customerblock.moc"
