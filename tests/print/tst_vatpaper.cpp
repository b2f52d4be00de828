// The European pieces of the paper on a recording surface: the tax line of each rate with its
// amount and note, the rows' rates, the seller's identifiers below the business block, and the
// tax lines paging like the other totals.
#include "app/Money.h"
#include "print/PaymentCode.h"
#include "print/PrintLayout.h"
#include "print/PrintTestSupport.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace PrintLayout;

namespace {
// The first text on the pages that starts (or ends) with the words, and its page.
SurfaceItem TextWith(const QList<SurfacePage>& pages, const QString& words, bool atEnd = false,
                     int* pageIndex = nullptr) {
    for (int p = 0; p < pages.size(); ++p)
        for (const SurfaceItem& item : TextsOf(pages[p]))
            if (atEnd ? item.text.trimmed().endsWith(words) : item.text.startsWith(words)) {
                if (pageIndex)
                    *pageIndex = p;
                return item;
            }
    return SurfaceItem{};
}

InvoicePrintData withTaxLines(int rows) {
    InvoicePrintData data = SampleInvoice(rows);
    data.taxLines = {{"VAT 19 % of $24.00", "$4.56", QString()},
                     {"VAT 7 % of $10.00", "$0.70", QString()},
                     {"VAT 0 % of $5.00", "$0.00",
                      "Exempt under article 132 of the VAT directive, small enterprises scheme of "
                      "the member state"}};
    data.sellerLines = {"VAT ID: DE123456789", "Tax No.: 12/345"};
    data.rowRates = QStringList(rows, "19 %");
    return data;
}
} // namespace

class tst_VatPaper : public QObject {
    Q_OBJECT
    PinnedLocale locale{"en_US"};
private slots:
    void taxLinesRowsAndSeller();
    void taxLinesPageLikeTheTotals();
};

void tst_VatPaper::taxLinesRowsAndSeller() {
    FixedSurface surface;
    InvoicePrintData data = withTaxLines(2);
    data.tax = "$5.26"; // the one TAX line gives way to the lines per rate
    PrintInvoiceOn(surface, data);
    const SurfacePage& page = surface.Pages().first();
    QVERIFY(FindText(page, "TAX").text.isEmpty());
    const SurfaceItem subTotal = FindText(page, "ITEM SUB-TOTAL");
    double y = subTotal.y1;
    for (const InvoicePrintTaxLine& line : data.taxLines) {
        const SurfaceItem label = FindText(page, line.label);
        const SurfaceItem amount = FindLastText(page, line.amount);
        QCOMPARE(label.x1, 5040.0);
        QCOMPARE(label.y1, y + 230); // one line below the one before
        QCOMPARE(amount.y1, label.y1);
        QCOMPARE(amount.x1 + 100.0 * line.amount.size(), 11520.0);
        y = label.y1;
        if (!line.note.isEmpty()) {
            // The note wraps within the totals' width, from the labels' edge.
            const SurfaceItem note = TextWith(surface.Pages(), "Exempt under");
            QCOMPARE(note.x1, 5040.0);
            QCOMPARE(note.y1, y + 230);
            const SurfaceItem rest = TextWith(surface.Pages(), "member state", true);
            QCOMPARE(rest.x1, 5040.0);
            QCOMPARE(rest.y1, y + 460);
        }
    }
    // The seller's identifiers follow the business block's last line.
    const SurfaceItem tel = FindText(page, "Telephone: 207-555-0100");
    QCOMPARE(FindText(page, "VAT ID: DE123456789").y1, tel.y1 + 230);
    QCOMPARE(FindText(page, "Tax No.: 12/345").y1, tel.y1 + 460);
    QCOMPARE(FindText(page, "Tax No.: 12/345").x1, 1440.0);
    // Each row's rate, small, between the quantity and the description.
    int rates = 0;
    for (const SurfaceItem& item : TextsOf(page))
        if (item.text == "19 %") {
            ++rates;
            QCOMPARE(item.font.size, 7);
            QVERIFY(item.x1 > 1440 && item.x1 + 100 * 4 <= 2160 + 100);
        }
    QCOMPARE(rates, 2);
    // The font of the description after a rate is the row's own.
    QCOMPARE(FindText(page, "Item 1").font.size, 10);
    // Not a euro invoice: no payment code.
    for (const SurfaceItem& item : page.items)
        QVERIFY(item.kind != SurfaceItem::Kind::Fill);
}

void tst_VatPaper::taxLinesPageLikeTheTotals() {
    // Rows that end just above 8.5 in: the tax lines run on to the next page, which repeats the
    // page top, and nothing stands below the page bottom.
    for (int rows = 20; rows <= 31; ++rows) {
        FixedSurface surface;
        PrintInvoiceOn(surface, withTaxLines(rows));
        for (const SurfacePage& page : surface.Pages())
            for (const SurfaceItem& item : TextsOf(page))
                if (item.y1 > 12240 && item.y1 < 13824)
                    QVERIFY2(
                        item.y1 + 230 <= PageBottom + 0.5,
                        qPrintable(
                            QString("%1 rows: %2 at %3").arg(rows).arg(item.text).arg(item.y1)));
        const int last = surface.Pages().size() - 1;
        QCOMPARE(PageOfText(surface.Pages(), "Thank you for your Business"), last);
        QVERIFY(PageOfText(surface.Pages(), "VAT 0 % of $5.00") >= 0);
        int notePage = -1;
        QVERIFY(!TextWith(surface.Pages(), "member state", true, &notePage).text.isEmpty());
        QCOMPARE(notePage, last);
    }
}

QTEST_GUILESS_MAIN(tst_VatPaper)
#include "tst_vatpaper.moc"
