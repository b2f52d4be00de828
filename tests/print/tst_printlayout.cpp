// The invoice layout on a recording surface with fixed metrics (100 twips a character, 23 twips
// a point of line height): exact positions, fonts and colours of each piece.
#include "app/Money.h"
#include "print/PrintLayout.h"
#include "print/PrintTestSupport.h"
#include "support/TestSupport.h"

#include <QPageLayout>
#include <QTest>

using namespace PrintLayout;

namespace {
// The texts of a page drawn in the given colour.
QStringList TextsIn(const SurfacePage& page, QRgb colour) {
    QStringList result;
    for (const SurfaceItem& t : TextsOf(page))
        if (t.colour == colour)
            result << t.text;
    return result;
}

// Positions in inches go through single precision, so 1.3 in is 1871.9999 twips.
#define COMPARE_TWIPS(actual, expected) QCOMPARE(qRound64((actual)*100) / 100.0, double(expected))

// Formats in the locale current at the call, so it must run while a locale is pinned.
QString Dollars(std::int64_t whole) {
    return FormatCurrency(Money::fromWhole(whole));
}
} // namespace

class tst_PrintLayout : public QObject {
    Q_OBJECT
private slots:
    // The _data functions format amounts too, so the locale is pinned for the whole run.
    void initTestCase() { locale_ = std::make_unique<PinnedLocale>(QStringLiteral("en_US")); }
    void cleanupTestCase() { locale_.reset(); }

    void positionAndFontPrimitives();
    void wrapping_data();
    void wrapping();
    void businessBlock_data();
    void businessBlock();
    void customerBlockAndRemittance_data();
    void customerBlockAndRemittance();
    void rowsPerPageAndTotalsPage_data();
    void rowsPerPageAndTotalsPage();
    void detachLineOnPageOneOnly_data();
    void detachLineOnPageOneOnly();
    void wrappedRowsAreNeverSplit();
    void colours_data();
    void colours();
    void totalLines_data();
    void totalLines();
    void discountSentence_data();
    void discountSentence();
    void amountsInTheLocaleFormat_data();
    void amountsInTheLocaleFormat();
    void jobSettingsAndFrame();
    void layoutFitsThePrintableArea_data();
    void layoutFitsThePrintableArea();
    void sheetOfAPageLayout_data();
    void sheetOfAPageLayout();

private:
    // Lives from initTestCase to cleanupTestCase, so that expected amounts built in the tables and
    // amounts built in the test bodies use the same format. amountsInTheLocaleFormat pins another
    // locale for its own scope.
    std::unique_ptr<PinnedLocale> locale_;
};

// The steps share one surface and build on each other: each expected position starts from where
// the previous call left the cursor, so reordering them changes the numbers.
void tst_PrintLayout::positionAndFontPrimitives() {
    FixedSurface s;
    s.SetCurrentX(100);
    s.SetCurrentY(200);
    // 5.0 in is 5 * 1440 = 7200 twips. The 0 for y means "leave as it is", so y keeps 200.
    SetPrintPos(s, 5.0f, 0);
    COMPARE_TWIPS(s.CurrentX(), 7200.0);
    COMPARE_TWIPS(s.CurrentY(), 200.0);
    // Neither zero nor a negative coordinate moves the cursor; both calls must leave it at 7200,
    // 200.
    SetPrintPos(s, 0, 0);
    SetPrintPos(s, -1.0f, -2.0f);
    COMPARE_TWIPS(s.CurrentX(), 7200.0);
    COMPARE_TWIPS(s.CurrentY(), 200.0);
    // Now y alone moves: 4.05 * 1440 = 5832.
    SetPrintPos(s, 0, 4.05f);
    COMPARE_TWIPS(s.CurrentY(), 5832.0);

    SetPrintFont(s, 14, false);
    // Size 0 keeps the 14 points set before, while the bold flag is applied all the same.
    SetPrintFont(s, 0, true);
    QCOMPARE(s.FontSize(), 14);
    QVERIFY(s.FontBold());

    // Continuing prints move along the line; a line-ending print goes to x 0 one line down.
    s.Print(QStringLiteral("abc"));
    // Three characters of 100 twips: 7200 + 300.
    COMPARE_TWIPS(s.CurrentX(), 7500.0);
    s.PrintLine(QStringLiteral("de"));
    COMPARE_TWIPS(s.CurrentX(), 0.0);
    COMPARE_TWIPS(s.CurrentY(), 5832.0 + 14 * 23);
    // "$5.00" is five characters, 500 twips, so it starts at 11520 - 500 = 11020 and leaves the
    // cursor on the right edge it was aligned to.
    PrintRightAligned(s, 11520, QStringLiteral("$5.00"), false);
    COMPARE_TWIPS(s.Pages()[0].items.last().x1, 11020.0);
    COMPARE_TWIPS(s.CurrentX(), 11520.0);
}

// The space that follows a word counts towards the line. In the row for width 5110 the limit is
// 5090: the first two words alone take 5000, but with the space after them 5100, so the second
// word goes down. Expected lines therefore keep the space they were broken at.
void tst_PrintLayout::wrapping_data() {
    // Width 5040 leaves 5020 for the line: 50 characters of the fixed surface.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("width");
    const QString fifty(50, u'a');
    const QString thirty(30, u'b');
    const QString twenty(20, u'c');
    QTest::newRow("fits") << QStringLiteral("Brass hinge") << QStringList{"Brass hinge"} << 5040;
    QTest::newRow("exactly the limit") << fifty << QStringList{fifty} << 5040;
    // The first two words with their spaces are 30 + 1 + 10 + 1 = 42 characters, 4200 twips; the
    // third would bring the line to 6200, above 5020.
    QTest::newRow("breaks after the last word that fits")
        << thirty + " " + QString(10, u'c') + " " + twenty
        << QStringList{thirty + " " + QString(10, u'c') + " ", twenty} << 5040;
    // 51 wide: the text's last word goes down too.
    QTest::newRow("last word moves down")
        << thirty + " " + twenty << QStringList{thirty + " ", twenty} << 5040;
    // Each word with its space takes 3100 twips and two would take at least 6100, so no two share
    // a line.
    QTest::newRow("three lines") << thirty + " " + thirty + " " + thirty
                                 << QStringList{thirty + " ", thirty + " ", thirty} << 5040;
    // 6000 twips exceed 5020 and there is no earlier break, so the word is printed beyond the
    // width instead of being cut; the text after it starts a new line.
    QTest::newRow("single over-wide word stands alone")
        << QString(60, u'w') + " tail words" << QStringList{QString(60, u'w') + " ", "tail words"}
        << 5040;
    QTest::newRow("over-wide word without a space")
        << QString(60, u'w') << QStringList{QString(60, u'w')} << 5040;
    // Spaces that fit stay on their line; those after an over-wide word are dropped.
    QTest::newRow("trailing spaces stay on the line")
        << thirty + "    " + thirty << QStringList{thirty + "    ", thirty} << 5040;
    QTest::newRow("spaces after an over-wide word are dropped")
        << QString(60, u'w') + "   tail" << QStringList{QString(60, u'w') + " ", "tail"} << 5040;
    // A line must stay 20 twips inside the width: a 5100 prefix fits 5120, not 5110.
    QTest::newRow("20 twips inside the width")
        << twenty + " " + QString(29, u'e') + " f"
        << QStringList{twenty + " ", QString(29, u'e') + " f"} << 5110;
    QTest::newRow("empty text prints one empty line")
        << QString() << QStringList{QString()} << 5040;
}

// Checks the texts, their positions and the place where the cursor ends, since whatever is printed
// next depends on that last one.
void tst_PrintLayout::wrapping() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(int, width);
    FixedSurface s;
    // A start far from the left edge shows that PrintWrapped places each line at the x it is
    // given, the first line included.
    s.SetCurrentX(9999);
    PrintWrapped(s, 2160, 6480, width, text);
    const QList<SurfaceItem> texts = TextsOf(s.Pages()[0]);
    QStringList printed;
    for (int i = 0; i < texts.size(); ++i) {
        printed << texts[i].text;
        COMPARE_TWIPS(texts[i].x1, 2160.0);
    }
    QStringList expectedPrinted = lines;
    expectedPrinted.removeAll(QString()); // an empty line draws nothing
    // Comparing the lists first stops the test on a wrong number of lines, before the positions
    // are looked at.
    QCOMPARE(printed, expectedPrinted);
    for (int i = 0; i < texts.size(); ++i)
        COMPARE_TWIPS(texts[i].y1, 6480.0 + 230 * i);
    // Counts the expected lines, not the drawn ones: the empty text draws nothing but still moves
    // down one line, from 6480 to 6710.
    COMPARE_TWIPS(s.CurrentY(), 6480.0 + 230 * lines.size());
    COMPARE_TWIPS(s.CurrentX(), 0.0);
}

// Name and street are the same in all rows and are set in the test body. An empty field gives no
// line of its own, so the lines after it move up. City, state and zip share one line, and only the
// telephone number gets a label; the fax number is printed bare.
void tst_PrintLayout::businessBlock_data() {
    QTest::addColumn<QString>("poBox");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("fax");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("full") << "PO Box 9"
                          << "Portland"
                          << "ME"
                          << "04101"
                          << "555-0100"
                          << "555-0101"
                          << QStringList{"Harbour Tools",       "12 Quay Road",        "PO Box 9",
                                         "Portland, ME. 04101", "Telephone: 555-0100", "555-0101"};
    // The zip is printed only along with a state, while the comma and space belong to the city and
    // stay even with nothing after them.
    QTest::newRow("no state: no zip either")
        << ""
        << "Portland"
        << ""
        << "04101"
        << ""
        << "" << QStringList{"Harbour Tools", "12 Quay Road", "Portland, "};
    // The comma goes away with the city, and the state brings its own full stop before the zip.
    QTest::newRow("state without city")
        << ""
        << ""
        << "ME"
        << "04101"
        << ""
        << "" << QStringList{"Harbour Tools", "12 Quay Road", "ME. 04101"};
    QTest::newRow("name and street only") << ""
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "" << QStringList{"Harbour Tools", "12 Quay Road"};
}

void tst_PrintLayout::businessBlock() {
    QFETCH(QString, poBox);
    QFETCH(QString, city);
    QFETCH(QString, state);
    QFETCH(QString, zip);
    QFETCH(QString, tel);
    QFETCH(QString, fax);
    QFETCH(QStringList, lines);
    BusinessIdentityRecord business;
    business.Name = QStringLiteral("Harbour Tools");
    business.Address = QStringLiteral("12 Quay Road");
    business.POBox = poBox;
    business.City = city;
    business.St = state;
    business.Zip = zip;
    business.Tel = tel;
    business.Fax = fax;
    // Filled in although no expected line holds it, so the comparison below fails if the block
    // prints it.
    business.FEIN = QStringLiteral("12-3456789");
    FixedSurface s;
    // Starts from bold on purpose: the lines after the name must come out regular, so the block
    // has to switch bold off itself.
    SetPrintFont(s, 10, true);
    PrintBusinessBlock(s, business, 0.4f);
    const QList<SurfaceItem> texts = TextsOf(s.Pages()[0]);
    QStringList printed;
    for (const SurfaceItem& t : texts)
        printed << t.text;
    // Must come before the index accesses below: a failed comparison returns from the test, so
    // texts[0] is read only when the expected lines were drawn.
    QCOMPARE(printed, lines);
    // Name 14 pt bold blue at 0.4 in; the rest 10 pt regular black, a line apart.
    QCOMPARE(texts[0].font.size, 14);
    QVERIFY(texts[0].font.bold);
    QCOMPARE(texts[0].colour, Blue);
    COMPARE_TWIPS(texts[0].y1, 576.0);
    // The name takes a 14 pt line of 14 * 23 = 322 twips, so the second line stands at 576 + 322 =
    // 898 and the following ones 230 apart.
    for (int i = 1; i < texts.size(); ++i) {
        COMPARE_TWIPS(texts[i].x1, 1440.0);
        COMPARE_TWIPS(texts[i].y1, 576.0 + 14 * 23 + (i - 1) * 230);
        QCOMPARE(texts[i].font, (SurfaceFont{QString(), 10, false}));
        QCOMPARE(texts[i].colour, Black);
    }
    // The blue of the name must not leak into what the caller prints next.
    QCOMPARE(s.ForeColor(), Black);
}

void tst_PrintLayout::customerBlockAndRemittance_data() {
    QTest::addColumn<bool>("remittance");
    QTest::addColumn<QString>("secondLine");
    QTest::newRow("remittance, three lines") << true << QString();
    QTest::newRow("no remittance, four lines") << false << QStringLiteral("Suite 5");
}

void tst_PrintLayout::customerBlockAndRemittance() {
    QFETCH(bool, remittance);
    QFETCH(QString, secondLine);
    InvoicePrintData data = SampleInvoice(0);
    data.remittance = remittance;
    data.customerSecondLine = secondLine;
    data.customerState.clear();
    FixedSurface s;
    PrintInvoiceOn(s, data);
    const SurfacePage& page = s.Pages()[0];
    const SurfaceItem detach = FindText(page, QStringLiteral("Detach Here and Return Top Section"));
    QCOMPARE(!detach.text.isEmpty(), remittance);
    if (remittance) {
        COMPARE_TWIPS(detach.x1, 4320.0);
        COMPARE_TWIPS(detach.y1, 5184.0);
        QCOMPARE(detach.font, (SurfaceFont{QStringLiteral("Ariel"), 6, true}));
    }
    // Nothing else stands between the header box and the column headings.
    for (const SurfaceItem& t : TextsOf(page))
        if (t.y1 > 5040 && t.y1 < 5760)
            QCOMPARE(t.text, detach.text);

    QStringList expected{"Ada Quill", "4 Elm Street"};
    if (!secondLine.isEmpty())
        expected << secondLine;
    expected << "Bangor 04401"; // the state is empty: no comma after the city
    QList<SurfaceItem> block;
    for (const SurfaceItem& t : TextsOf(page))
        if (t.x1 == 1440 && t.y1 >= 3312 && t.y1 < 5040)
            block.append(t);
    QCOMPARE(block.size(), expected.size());
    for (int i = 0; i < block.size(); ++i) {
        QCOMPARE(block[i].text, expected[i]);
        COMPARE_TWIPS(block[i].y1, 3312.0 + 230 * i);
        QCOMPARE(block[i].colour, Black);
        // Regular after the detach line, else the invoice information's bold.
        QCOMPARE(block[i].font.bold, !remittance);
    }
}

// rowsPerPage lists the rows expected on each page, and a last 0 stands for a page that holds
// totals but no rows; totalsPage counts from 0. Two limits are at work: a page ends when one more
// line would reach 9.5 in (13680), and the totals need the rows to end above 8.5 in (12240).
void tst_PrintLayout::rowsPerPageAndTotalsPage_data() {
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::addColumn<int>("totalsPage");
    QTest::newRow("none") << 230 << 0 << QList<int>{0} << 0;
    // Row 25 ends at 6480 + 25 * 230 = 12230, above 8.5 in: the totals follow on page 1.
    QTest::newRow("25 rows") << 230 << 25 << QList<int>{25} << 0;
    // Row 26 ends at 12460, below 8.5 in: the totals start a page of their own.
    QTest::newRow("26 rows") << 230 << 26 << QList<int>{26, 0} << 1;
    // A full first page: row 31 ends at 6480 + 31 * 230 = 13610, and one more line would end at
    // 13840, past 13680.
    QTest::newRow("31 rows") << 230 << 31 << QList<int>{31, 0} << 1;
    QTest::newRow("40 rows") << 230 << 40 << QList<int>{31, 9} << 1;
    // Later pages start higher, at 6336, yet also hold 31 rows: these end at 13466 and another
    // would end at 13696. The totals then need a third page.
    QTest::newRow("62 rows") << 230 << 62 << QList<int>{31, 31, 0} << 2;
    QTest::newRow("70 rows") << 230 << 70 << QList<int>{31, 31, 8} << 2;
    // With 240-twip lines the limits are met exactly: 24 rows end at 8.5 in, and a 30th row
    // would end at 9.5 in.
    QTest::newRow("240: 23 rows") << 240 << 23 << QList<int>{23} << 0;
    QTest::newRow("240: rows end at 8.5 in") << 240 << 24 << QList<int>{24, 0} << 1;
    // Row 29 ends at 13440; a further line would end at exactly 13680, and reaching the limit
    // already counts as full, so row 30 goes to page 2.
    QTest::newRow("240: 30 rows") << 240 << 30 << QList<int>{29, 1} << 1;
}

// Walks through the pages with one running row number, so the rows must continue across page
// breaks without a gap or a repeat.
void tst_PrintLayout::rowsPerPageAndTotalsPage() {
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsPerPage);
    QFETCH(int, totalsPage);
    QFETCH(int, lineHeight);
    const double h = lineHeight;
    // FixedSurface takes the height per point, and the rows are printed in 10 pt: 240 / 10 gives
    // 24 per point, hence 240 a line.
    FixedSurface s(lineHeight / 10);
    const InvoicePrintData data = SampleInvoice(rows);
    PrintInvoiceOn(s, data);
    QVERIFY(s.Ended());
    QCOMPARE(s.Pages().size(), rowsPerPage.size());
    int row = 1;
    for (int p = 0; p < rowsPerPage.size(); ++p) {
        const double top = p == 0 ? 6480 : 6336;
        for (int i = 0; i < rowsPerPage[p]; ++i, ++row) {
            const SurfaceItem d = FindText(s.Pages()[p], QStringLiteral("Item %1").arg(row));
            COMPARE_TWIPS(d.y1, top + h * i);
            COMPARE_TWIPS(d.x1, 2160.0);
            // Quantity, price and total on the row's line.
            const QString total = data.rows[row - 1].total;
            // The lookup takes the first match on the page. Row 1's total, 12, is also the price
            // on every row, but its first appearance is on row 1's own line, so the comparison
            // holds there too.
            COMPARE_TWIPS(FindText(s.Pages()[p], total).y1, d.y1);
        }
        QVERIFY(!FindText(s.Pages()[p], QStringLiteral("Page  %1").arg(p + 1)).text.isEmpty());
    }
    // The counter ends one past the last row, which shows that the table's page counts add up to
    // the number of rows.
    QCOMPARE(row, rows + 1);
    QCOMPARE(PageOfText(s.Pages(), QStringLiteral("ITEM SUB-TOTAL")), totalsPage);
    // One empty line below where the rows ended, then the sub-total.
    const QString lastRow = QStringLiteral("Item %1").arg(rows);
    // Where the cursor stands on the totals page if no row was printed there: 4.5 in on the first
    // page, 4.4 in on a later one.
    double rowsEnd = totalsPage == 0 ? 6480 : 6336;
    // With 25 rows the last one is at 12000 and ends at 12230, so the sub-total is expected at
    // 12460. With 26 rows it is on the page before, and the sub-total is expected at 6336 + 230 =
    // 6566.
    if (rows > 0 && PageOfText(s.Pages(), lastRow) == totalsPage)
        rowsEnd = FindText(s.Pages()[totalsPage], lastRow).y1 + h;
    const SurfaceItem subTotal = FindText(s.Pages()[totalsPage], QStringLiteral("ITEM SUB-TOTAL"));
    COMPARE_TWIPS(subTotal.y1, rowsEnd + h);
    COMPARE_TWIPS(subTotal.x1, 5040.0);
    // The sample's grand total equals its sub-total, so the same text is on the page twice; the
    // grand total is the one drawn last.
    const SurfaceItem grand = FindLastText(s.Pages()[totalsPage], data.grandTotal);
    COMPARE_TWIPS(grand.y1, 13824.0);
}

void tst_PrintLayout::detachLineOnPageOneOnly_data() {
    QTest::addColumn<bool>("remittance");
    QTest::newRow("remittance") << true;
    QTest::newRow("no remittance") << false;
}

// Three pages: the detach line stands on page 1 alone (when chosen); the rows there print
// 10 pt regular below it, else bold, and after every page break 10 pt bold.
void tst_PrintLayout::detachLineOnPageOneOnly() {
    QFETCH(bool, remittance);
    // 70 rows fill the pages with 31, 31 and 8, which gives a first, a middle and a last page to
    // compare.
    InvoicePrintData data = SampleInvoice(70);
    data.remittance = remittance;
    FixedSurface s;
    PrintInvoiceOn(s, data);
    QCOMPARE(s.Pages().size(), 3);
    const QString detach = QStringLiteral("Detach Here and Return Top Section");
    int row = 1;
    for (int p = 0; p < s.Pages().size(); ++p) {
        const SurfacePage& page = s.Pages()[p];
        int detachLines = 0;
        for (const SurfaceItem& t : TextsOf(page))
            detachLines += t.text == detach ? 1 : 0;
        QCOMPARE(detachLines, p == 0 && remittance ? 1 : 0);
        const SurfaceFont rowFont{QStringLiteral("Ariel"), 10, p > 0 || !remittance};
        // Continues from the row the previous page stopped at. A row that was not drawn has page
        // -1, which ends the loop and makes the final check on row fail.
        for (; row <= 70 && PageOfText(s.Pages(), QStringLiteral("Item %1").arg(row)) == p; ++row) {
            const InvoicePrintRow& r = data.rows[row - 1];
            const SurfaceItem description = FindText(page, r.description);
            QCOMPARE(description.font, rowFont);
            // Matching by text alone is not enough, since a price repeats on other rows; only
            // items within half a twip of the description's y belong to this row.
            for (const SurfaceItem& t : TextsOf(page))
                if (qAbs(t.y1 - description.y1) < 0.5 &&
                    (t.text == r.quantity || t.text == r.price || t.text == r.total))
                    QCOMPARE(t.font, rowFont);
        }
    }
    QCOMPARE(row, 71);
}

// The page check looks ahead by one line, not by the height of the next row. A wrapped row that
// starts above the limit is therefore finished on its page, even past 9.5 in.
void tst_PrintLayout::wrappedRowsAreNeverSplit() {
    // 120 characters wrap into three lines of the fixed surface.
    const QString longText = QString(40, u'x') + " " + QString(40, u'y') + " " + QString(38, u'z');
    InvoicePrintData data = SampleInvoice(33);
    // Each 40-character word with its space takes 4100 twips, so two never fit into 5020. The row
    // becomes three lines, and the rows after it stand 460 twips lower than usual.
    data.rows[1].description = longText;  // row 2 takes three lines
    data.rows[28].description = longText; // row 29 starts at 13380 and runs past 9.5 in
    FixedSurface s;
    PrintInvoiceOn(s, data);
    const SurfacePage& p1 = s.Pages()[0];
    const SurfaceItem row2 = FindText(p1, QString(40, u'x') + " ");
    COMPARE_TWIPS(row2.y1, 6480 + 230);
    COMPARE_TWIPS(FindText(p1, QString(40, u'y') + " ").y1, 6480 + 2 * 230);
    COMPARE_TWIPS(FindText(p1, QString(38, u'z')).x1, 2160);
    // Row 1 takes one line and row 2 three, so row 3 is the fifth line, at 7400.
    COMPARE_TWIPS(FindText(p1, QStringLiteral("Item 3")).y1, 6480 + 4 * 230);
    // Row 29: 6480 + 30 * 230 = 13380 is its top; its three lines all stay on page 1.
    const QList<SurfaceItem> texts = TextsOf(p1);
    // Rows 2 and 29 have the same text, so this collects the lines of both in drawing order:
    // entries 0 to 2 belong to row 2 and 3 to 5 to row 29.
    QList<double> row29;
    for (const SurfaceItem& t : texts)
        if (t.text == QString(40, u'x') + " " || t.text == QString(40, u'y') + " " ||
            t.text == QString(38, u'z'))
            row29.append(t.y1);
    QCOMPARE(row29.size(), 6);
    COMPARE_TWIPS(row29[3], 13380);
    COMPARE_TWIPS(row29[5], 13380 + 2 * 230);
    // The quantity stands on the first of the row's lines, not on the last.
    COMPARE_TWIPS(FindText(p1, QStringLiteral("29")).y1, 13380);
    // The check after the row starts page 2 with the next row at 4.4 in.
    QCOMPARE(s.Pages().size(), 2);
    COMPARE_TWIPS(FindText(s.Pages()[1], QStringLiteral("Item 30")).y1, 6336);
}

void tst_PrintLayout::colours_data() {
    QTest::addColumn<bool>("colour");
    QTest::newRow("colour") << true;
    QTest::newRow("monochrome") << false;
}

// Colours depend on where a piece is drawn as well as on the colour setting, because a page break
// in the middle of the rows changes the colour in force. The same pieces are therefore checked on
// both pages.
void tst_PrintLayout::colours() {
    QFETCH(bool, colour);
    // 40 rows put 31 on the first page and 9 on the second together with the totals, so two pages
    // cover rows before and after a break.
    InvoicePrintData data = SampleInvoice(40);
    data.colour = colour;
    // A zero amount prints no line, so labor needs a value for its label to be found below.
    data.labor = Dollars(5);
    FixedSurface s;
    PrintInvoiceOn(s, data);
    QCOMPARE(s.ColorMode(), colour ? SurfaceColorMode::Colour : SurfaceColorMode::Monochrome);
    const SurfacePage& p1 = s.Pages()[0];
    const SurfacePage& p2 = s.Pages()[1];
    // The colour expected of pieces that follow the setting; the business name is compared with
    // Blue directly because it does not.
    const QRgb blue = colour ? Blue : Black;
    // Business name blue either way; the other business lines and the customer black.
    QCOMPARE(FindText(p1, QStringLiteral("Harbour Tools")).colour, Blue);
    QCOMPARE(FindText(p2, QStringLiteral("Harbour Tools")).colour, Blue);
    QCOMPARE(FindText(p1, QStringLiteral("12 Quay Road")).colour, Black);
    QCOMPARE(FindText(p1, QStringLiteral("Ada Quill")).colour, Black);
    QCOMPARE(FindText(p2, QStringLiteral("Ada Quill")).colour, Black);
    // The title: black on page 1, the colour in force at the break on page 2.
    QCOMPARE(FindText(p1, QStringLiteral("INVOICE")).colour, Black);
    QCOMPARE(FindText(p2, QStringLiteral("INVOICE")).colour, blue);
    for (const SurfacePage* page : {&p1, &p2}) {
        QCOMPARE(FindText(*page, QStringLiteral("INVOICE NO: 45-3")).colour, blue);
        QCOMPARE(FindText(*page, QStringLiteral("DESCRIPTION")).colour, blue);
    }
    // Rows blue on page 1, black after the break.
    QCOMPARE(FindText(p1, QStringLiteral("Item 31")).colour, blue);
    QCOMPARE(FindText(p2, QStringLiteral("Item 32")).colour, Black);
    QCOMPARE(FindText(p2, QStringLiteral("ITEM SUB-TOTAL")).colour, blue);
    QCOMPARE(FindText(p2, QStringLiteral("LABOR")).colour, blue);
    QCOMPARE(FindText(p2, QStringLiteral("Thank you for your Business")).colour, blue);
    // The last match is needed: the sub-total has the same text and is printed earlier in another
    // colour.
    const SurfaceItem grand = FindLastText(p2, data.grandTotal);
    QCOMPARE(grand.colour, colour ? Red : Black);
    QCOMPARE(grand.font, (SurfaceFont{QStringLiteral("Ariel"), 12, true}));
    // Rows: bold after a page break.
    QVERIFY(FindText(p2, QStringLiteral("Item 32")).font.bold);
    if (!colour)
        QCOMPARE(TextsIn(p1, Blue), QStringList{"Harbour Tools"});
}

// The lines column holds the labels in the order they must be printed. The sub-total is there in
// each row of the table; the other amounts appear only when they have something to show.
void tst_PrintLayout::totalLines_data() {
    QTest::addColumn<QString>("labor");
    QTest::addColumn<QString>("shipping");
    QTest::addColumn<QString>("misc");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QStringList>("lines");
    const QString zero = Dollars(0);
    QTest::newRow("sub-total only")
        << zero << zero << zero << zero << QStringList{"ITEM SUB-TOTAL"};
    QTest::newRow("all add-ons") << Dollars(40) << Dollars(7) << Dollars(3) << Dollars(2)
                                 << QStringList{"ITEM SUB-TOTAL", "LABOR", "SHIPPING CHARGE",
                                                "ADDITIONAL CHARGES", "TAX"};
    // The sign of this amount picks the label: above zero it is an additional charge, below zero a
    // credit. Labor, in the next row, has no such second label.
    QTest::newRow("credit") << zero << zero << FormatCurrency(Money::fromWhole(-3)) << zero
                            << QStringList{"ITEM SUB-TOTAL", "CREDIT ISSUED"};
    // Tax is still printed, directly below the sub-total: an amount left out leaves no gap.
    QTest::newRow("negative labor is left out")
        << FormatCurrency(Money::fromWhole(-1)) << zero << zero << Dollars(1)
        << QStringList{"ITEM SUB-TOTAL", "TAX"};
}

// Finds the labels in drawing order, checks the amount beside each, and compares the list of
// labels last, so a label that is missing, extra or out of order fails there.
void tst_PrintLayout::totalLines() {
    QFETCH(QString, labor);
    QFETCH(QString, shipping);
    QFETCH(QString, misc);
    QFETCH(QString, tax);
    QFETCH(QStringList, lines);
    InvoicePrintData data = SampleInvoice(2);
    data.labor = labor;
    data.shipping = shipping;
    data.misc = misc;
    data.tax = tax;
    // misc is entered under both of its labels; the table's lines decide which of the two is
    // expected.
    const QMap<QString, QString> amounts{
        {"ITEM SUB-TOTAL", data.subTotal}, {"LABOR", labor},        {"SHIPPING CHARGE", shipping},
        {"ADDITIONAL CHARGES", misc},      {"CREDIT ISSUED", misc}, {"TAX", tax}};
    FixedSurface s;
    PrintInvoiceOn(s, data);
    const QList<SurfaceItem> texts = TextsOf(s.Pages()[0]);
    QStringList labels;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const SurfaceItem& t = texts[i];
        // The labels of the totals start at 5040 (3.5 in); position and text together keep other
        // items out.
        if (t.x1 != 5040 || !amounts.contains(t.text))
            continue;
        // Added before y is worked out, so the first label already counts as one line. The two
        // rows end at 6940, and the sub-total stands one empty line below, at 7170.
        labels << t.text;
        // The label at 3.5 in, its amount right-aligned at 8.0 in on the same line.
        const double y = 6480 + 2 * 230 + 230 * labels.size();
        COMPARE_TWIPS(t.y1, y);
        QCOMPARE(t.font, (SurfaceFont{QStringLiteral("Ariel"), 10, true}));
        // Relies on the drawing order: an amount is recorded directly after its label.
        const SurfaceItem& amount = texts[i + 1];
        QCOMPARE(amount.text, amounts[t.text]);
        COMPARE_TWIPS(amount.y1, y);
        // Adding the text's width to its start gives the right edge. The sub-total "$36.00" has
        // six characters, so it has to start at 10920 to end at 11520.
        COMPARE_TWIPS(amount.x1 + 100 * amount.text.size(), 11520.0);
    }
    QCOMPARE(labels, lines);
    if (lines.contains("CREDIT ISSUED"))
        QCOMPARE(misc, QStringLiteral("($3.00)"));
}

// Zero is given both as a plain literal and as the formatter writes it; neither may bring up the
// sentence.
void tst_PrintLayout::discountSentence_data() {
    QTest::addColumn<QString>("discount");
    QTest::addColumn<bool>("sentence");
    QTest::newRow("dollar zero") << QStringLiteral("$0.00") << false;
    QTest::newRow("currency zero") << FormatCurrency(Money()) << false;
    QTest::newRow("discount") << QStringLiteral("$1.50") << true;
}

// The sentence and the thanks share a place at the foot of the page: the first one printed takes
// the line at 9.6 in. With a discount the thanks move down to 14054, without one they take 13824
// themselves.
void tst_PrintLayout::discountSentence() {
    QFETCH(QString, discount);
    QFETCH(bool, sentence);
    InvoicePrintData data = SampleInvoice(1);
    data.discount = discount;
    // Differs from the sample's 10 days, so the sentence must take its number from this field.
    data.discountDays = QStringLiteral("15");
    FixedSurface s;
    PrintInvoiceOn(s, data);
    const SurfacePage& page = s.Pages()[0];
    const SurfaceItem text =
        FindText(page, QStringLiteral("Deduct a Discount of $1.50 if Paid in 15 days"));
    const SurfaceItem thanks = FindText(page, QStringLiteral("Thank you for your Business"));
    QCOMPARE(!text.text.isEmpty(), sentence);
    COMPARE_TWIPS(thanks.x1, 1872.0);
    if (sentence) {
        COMPARE_TWIPS(text.x1, 1872.0);
        COMPARE_TWIPS(text.y1, 13824.0);
        COMPARE_TWIPS(thanks.y1, 13824.0 + 230);
    } else {
        COMPARE_TWIPS(thanks.y1, 13824.0);
    }
    // The grand total shares the 9.6 in line.
    COMPARE_TWIPS(FindLastText(page, data.grandTotal).y1, 13824.0);
}

// The two locales differ in separators, in the currency sign and in the side it stands on; the
// German form has a no-break space before the euro sign.
void tst_PrintLayout::amountsInTheLocaleFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("amount");
    QTest::newRow("en_US") << "en_US" << QStringLiteral("$1,234.50");
    QTest::newRow("de_DE") << "de_DE" << QStringLiteral("1.234,50\u00a0\u20ac");
}

void tst_PrintLayout::amountsInTheLocaleFormat() {
    QFETCH(QString, locale);
    QFETCH(QString, amount);
    // Must come before the amounts are made: SampleInvoice and FormatCurrency both use the locale
    // current at the call. It applies until the end of this table row.
    PinnedLocale pinned(locale);
    // A unit is a ten-thousandth of the currency, so 12345000 units are 1234.50.
    const Money value = Money::fromUnits(12345000);
    QCOMPARE(FormatCurrency(value), amount);
    InvoicePrintData data = SampleInvoice(1);
    data.subTotal = FormatCurrency(value);
    // A box whose text is not in the currency format is read as an amount and formatted again.
    data.tax = QLocale().toString(1234.5, 'f', 1);
    data.discount = FormatCurrency(Money());
    data.grandTotal = data.subTotal;
    FixedSurface s;
    PrintInvoiceOn(s, data);
    const QList<SurfaceItem> texts = TextsOf(s.Pages()[0]);
    // Counting whole texts shows that the tax, given with one decimal and no currency sign, was
    // printed in the same form as the two amounts formatted beforehand.
    QCOMPARE(std::count_if(texts.begin(), texts.end(),
                           [&](const SurfaceItem& t) { return t.text == amount; }),
             3); // sub-total, tax and grand total
    // The currency form of 0 means no discount, in any locale.
    QVERIFY(std::none_of(texts.begin(), texts.end(),
                         [](const SurfaceItem& t) { return t.text.startsWith(u"Deduct"); }));
}

void tst_PrintLayout::jobSettingsAndFrame() {
    FixedSurface s;
    PrintInvoiceOn(s, SampleInvoice(1));
    QVERIFY(s.Portrait());
    QVERIFY(s.LetterPaper());
    QVERIFY(s.Ended());
    const SurfacePage& page = s.Pages()[0];
    // The page is measured in twips: 8.5 in * 1440 = 12240, the width of letter paper.
    QCOMPARE(page.scaleWidth, 12240.0);
    // Each line or box becomes five numbers, a 1 for a box or 0 for a line and then its two
    // corners, so the whole frame can be compared as one list.
    QList<QList<double>> rules;
    for (const SurfaceItem& item : page.items) {
        if (item.kind == SurfaceItem::Kind::Text)
            continue;
        QCOMPARE(item.penWidth, 6);
        rules.append(
            {double(item.kind == SurfaceItem::Kind::Box), item.x1, item.y1, item.x2, item.y2});
    }
    // In drawing order: the header box, the horizontal rules, then the vertical ones. The vertical
    // at 7920 ends at 12240 (8.5 in), where the rows give way to the totals; the others run down
    // to the bottom line at 14400 (10 in).
    const QList<QList<double>> expected{
        {1, 360, 504, 11880, 5040},     {0, 360, 5760, 11880, 5760},
        {0, 360, 6120, 11880, 6120},    {0, 360, 14400, 11880, 14400},
        {0, 360, 12240, 11880, 12240},  {0, 360, 13680, 11880, 13680},
        {0, 360, 5760, 360, 14400},     {0, 1800, 5760, 1800, 14400},
        {0, 11880, 5760, 11880, 14400}, {0, 7920, 5760, 7920, 12240},
        {0, 10080, 5760, 10080, 14400}};
    // Compared as they are, without the rounding of COMPARE_TWIPS, and the order of drawing counts
    // too.
    QCOMPARE(rules, expected);
    // Title 28 pt bold at (5.0 in, 0.5 in); "Page" and the number with two spaces between.
    const SurfaceItem title = FindText(page, QStringLiteral("INVOICE"));
    COMPARE_TWIPS(title.x1, 7200.0);
    COMPARE_TWIPS(title.y1, 720.0);
    QCOMPARE(title.font, (SurfaceFont{QStringLiteral("Ariel"), 28, true}));
    // Five lines from 0.9 in (1296) downwards, 230 apart, so the page number stands at 2216. The
    // date is in the short form of the pinned locale.
    const QStringList info{"Date 2/14/26", "INVOICE NO: 45-3", "Reference: PO-77",
                           "Acct: 207-555-0199", "Page  1"};
    for (int i = 0; i < info.size(); ++i) {
        const SurfaceItem t = FindText(page, info[i]);
        COMPARE_TWIPS(t.x1, 7200.0);
        COMPARE_TWIPS(t.y1, 1296.0 + 230 * i);
    }
    const QStringList headings{"QTY", "DESCRIPTION", "PRICE", "TOTAL"};
    // The left edges at 0.6, 2.75, 6.1 and 7.5 in; all four headings stand at 4.05 in, between the
    // rules at 5760 and 6120.
    const QList<double> xs{864, 3960, 8784, 10800};
    for (int i = 0; i < headings.size(); ++i) {
        COMPARE_TWIPS(FindText(page, headings[i]).x1, xs[i]);
        COMPARE_TWIPS(FindText(page, headings[i]).y1, 5832.0);
    }
}

void tst_PrintLayout::layoutFitsThePrintableArea_data() {
    // Sheets in points as printer definitions give them: the paper, and the printable area's
    // left, top, right and bottom from the paper's top left.
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QRectF>("printable");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("offset"); // twips
    const QSizeF letter(612, 792), a4(595.276, 841.89);
    QTest::newRow("letter to the edges") << letter << QRectF(0, 0, 612, 792) << 1.0 << QPointF();
    // The width decides: 595.276 / 612.
    QTest::newRow("A4 to the edges")
        << a4 << QRectF(0, 0, 595.276, 841.89) << 595.276 / 612 << QPointF();
    // The generic PDF printer: 0.25 in at the sides, 0.5 in at top and bottom; the height
    // decides, 720 / 792.
    QTest::newRow("letter with margins")
        << letter << QRectF(QPointF(18, 36), QPointF(594, 756)) << 720.0 / 792 << QPointF(360, 720);
    QTest::newRow("A4 with margins")
        << a4 << QRectF(QPointF(18, 36), QPointF(577, 806)) << 559.0 / 612 << QPointF(360, 720);
    // Larger paper is never printed larger.
    QTest::newRow("legal, small margins")
        << QSizeF(612, 1008) << QRectF(QPointF(12, 12), QPointF(600, 996)) << 588.0 / 612
        << QPointF(240, 240);
    QTest::newRow("tabloid") << QSizeF(792, 1224) << QRectF(0, 0, 792, 1224) << 1.0 << QPointF();
    // Margins of one inch chosen in the dialog: 468 pt across decide.
    QTest::newRow("letter, one-inch margins")
        << letter << QRectF(QPointF(72, 72), QPointF(540, 720)) << 468.0 / 612
        << QPointF(1440, 1440);
    // Landscape: the upright page fits the height, 612 / 792 on letter; on A4 on the generic PDF
    // printer (its margins turned with the paper) 559.276 / 792.
    QTest::newRow("letter landscape to the edges")
        << QSizeF(792, 612) << QRectF(0, 0, 792, 612) << 612.0 / 792 << QPointF();
    QTest::newRow("A4 landscape with margins")
        << QSizeF(841.89, 595.276) << QRectF(QPointF(36, 18), QPointF(805.89, 577.276))
        << 559.276 / 792 << QPointF(720, 360);
}

// Whatever the sheet, one scale fits the letter layout into the printable area from its top
// left, every text, rule and box of every page lands inside it, and the layout itself (rows
// per page, positions) is the same as on letter.
void tst_PrintLayout::layoutFitsThePrintableArea() {
    QFETCH(QSizeF, paper);
    QFETCH(QRectF, printable);
    QFETCH(double, scale);
    QFETCH(QPointF, offset);
    // Surfaces are measured in twips, 20 to the point. Corner and size are both converted, so the
    // area keeps its place on the paper.
    const auto twips = [](const QRectF& points) {
        return QRectF(points.topLeft() * 20, points.size() * 20);
    };
    // 40 rows with the remittance part give two pages that include the detach line and the totals,
    // so pieces from top to bottom of the layout are tested.
    InvoicePrintData data = SampleInvoice(40);
    data.remittance = true;
    // The reference: it is given no sheet, and its items are what the other surface must record on
    // any paper.
    FixedSurface onLetter;
    PrintInvoiceOn(onLetter, data);
    FixedSurface s;
    // The sheet is set before printing, as the placement is meant to hold for the whole job.
    s.SetSheet({paper * 20, twips(printable)});
    PrintInvoiceOn(s, data);

    const SheetPlacement placement = s.Placement();
    QVERIFY2(qAbs(placement.scale - scale) < 1e-6, qPrintable(QString::number(placement.scale)));
    QVERIFY(qAbs(placement.offset.x() - offset.x()) < 1e-6);
    QVERIFY(qAbs(placement.offset.y() - offset.y()) < 1e-6);
    QCOMPARE(s.Pages().size(), 2);
    // Where the fit is tight the layout's edge falls on the area's edge, and rounding may put it a
    // hair outside, so the area is widened by a millionth of a twip.
    const QRectF area = twips(printable).adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (qsizetype p = 0; p < s.Pages().size(); ++p) {
        const QList<SurfaceItem>& items = s.Pages()[p].items;
        // Equal counts are needed before the loop below may use the same index on both surfaces.
        QCOMPARE(items.size(), onLetter.Pages()[p].items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const SurfaceItem& item = items[i];
            // Recorded positions stay in letter coordinates whatever the sheet; the scale and
            // offset come in only through Place.
            QCOMPARE(item.x1, onLetter.Pages()[p].items[i].x1);
            QCOMPARE(item.y1, onLetter.Pages()[p].items[i].y1);
            // A text's box: its width on the fixed surface, one line high.
            const bool text = item.kind == SurfaceItem::Kind::Text;
            // For a text the far corner is worked out from the fixed metrics: "INVOICE" at 28 pt
            // is 700 twips wide and 28 * 23 = 644 high. Lines and boxes carry their own second
            // corner.
            const double x2 = text ? item.x1 + 100.0 * item.text.size() : item.x2;
            const double y2 = text ? item.y1 + 23.0 * item.font.size : item.y2;
            QVERIFY2(area.contains(placement.Place(item.x1, item.y1)) &&
                         area.contains(placement.Place(x2, y2)),
                     qPrintable(QStringLiteral("page %1: %2 at %3, %4")
                                    .arg(p + 1)
                                    .arg(text ? item.text : QStringLiteral("a rule"))
                                    .arg(item.x1)
                                    .arg(item.y1)));
        }
    }
    // The frame's right rule and bottom line, where the printer cannot lose them.
    const QPointF corner = placement.Place(11880, 14400);
    // 11880 and 14400 are the largest x and y among the frame's rules listed in
    // jobSettingsAndFrame.
    QVERIFY(corner.x() <= area.right() && corner.y() <= area.bottom());
}

void tst_PrintLayout::sheetOfAPageLayout_data() {
    // A page layout as the print dialog leaves it (points): paper, orientation, the margins
    // chosen and the printer's minimum margins; the sheet's paper and printable area.
    QTest::addColumn<int>("paper"); // QPageSize::PageSizeId
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QMarginsF>("chosen");
    QTest::addColumn<QMarginsF>("printer");
    QTest::addColumn<QSizeF>("sheet");
    QTest::addColumn<QRectF>("printable");
    const QSizeF letter(612, 792), a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const QMarginsF none, generic(18, 36, 18, 36);
    QTest::newRow("letter to the edges")
        << int(QPageSize::Letter) << false << none << none << letter << QRectF(0, 0, 612, 792);
    QTest::newRow("the printer's own margins")
        << int(QPageSize::A4) << false << generic << generic << a4
        << QRectF(QPointF(18, 36), QPointF(a4.width() - 18, a4.height() - 36));
    // Wider margins chosen in the dialog hold; narrower ones give way to the printer's.
    QTest::newRow("one inch on a file")
        << int(QPageSize::Letter) << false << QMarginsF(72, 72, 72, 72) << none << letter
        << QRectF(QPointF(72, 72), QPointF(540, 720));
    QTest::newRow("wider and narrower than the printer's")
        << int(QPageSize::Letter) << false << QMarginsF(72, 10, 0, 50) << generic << letter
        << QRectF(QPointF(72, 36), QPointF(594, 742));
    // Landscape: the paper lies across; the printer's margins turn with it (its bottom edge is
    // the page's left), the chosen ones are the page's as shown.
    QTest::newRow("landscape letter to the edges") << int(QPageSize::Letter) << true << none << none
                                                   << QSizeF(792, 612) << QRectF(0, 0, 792, 612);
    QTest::newRow("landscape on the printer's margins")
        << int(QPageSize::Letter) << true << generic << QMarginsF(10, 20, 30, 40)
        << QSizeF(792, 612) << QRectF(QPointF(40, 36), QPointF(772, 576));
    QTest::newRow("landscape, one inch chosen")
        << int(QPageSize::A4) << true << QMarginsF(72, 72, 72, 72) << generic
        << QSizeF(a4.height(), a4.width())
        << QRectF(QPointF(72, 72), QPointF(a4.height() - 72, a4.width() - 72));
}

// The printable area of a sheet lies inside both the margins the user chose and what the
// printer can print.
void tst_PrintLayout::sheetOfAPageLayout() {
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(QMarginsF, chosen);
    QFETCH(QMarginsF, printer);
    QFETCH(QSizeF, sheet);
    QFETCH(QRectF, printable);
    QPageLayout layout(QPageSize(QPageSize::PageSizeId(paper)),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point, printer);
    // As after a first job, which prints on the whole paper: any margins may be chosen.
    layout.setMode(QPageLayout::FullPageMode);
    QVERIFY(layout.setMargins(chosen));
    const PrintSheet result = PrintSheet::Of(layout);
    const auto near = [](const QRectF& a, const QRectF& b) {
        return qAbs(a.left() - b.left()) < 1e-3 && qAbs(a.top() - b.top()) < 1e-3 &&
               qAbs(a.right() - b.right()) < 1e-3 && qAbs(a.bottom() - b.bottom()) < 1e-3;
    };
    const QRectF twips(printable.topLeft() * 20, printable.size() * 20);
    QVERIFY2(
        near(QRectF(QPointF(), result.paper), QRectF(QPointF(), sheet * 20)),
        qPrintable(QStringLiteral("%1 x %2").arg(result.paper.width()).arg(result.paper.height())));
    QVERIFY2(near(result.printable, twips), qPrintable(QStringLiteral("%1, %2 - %3, %4")
                                                           .arg(result.printable.left())
                                                           .arg(result.printable.top())
                                                           .arg(result.printable.right())
                                                           .arg(result.printable.bottom())));
    // Margins in other units (the dialog's millimetres) give the same sheet.
    layout.setUnits(QPageLayout::Millimeter);
    QVERIFY(near(PrintSheet::Of(layout).printable, twips));
    // A layout without paper is letter.
    QCOMPARE(PrintSheet::Of(QPageLayout()).paper, PrintSheet::Letter().paper);
}

// Supplies main and runs the class. As the Q_OBJECT class is declared in a .cpp file, the moc
// output has to be included here, after the declaration, or its meta-object code would be missing
// at link time.
QTEST_MAIN(tst_PrintLayout)
#include "tst_printlayout.moc"
