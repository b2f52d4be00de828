// The invoice printed through the real printer code to a PDF file and read back word by word:
// font metrics, page flow, the repeated page top, the dialog's copies and failed jobs.
#include "app/FileRoutines.h"
#include "print/PrintLayout.h"
#include "print/PrintTestSupport.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/ui/InvoiceArchive.h"
#include "support/ArchiveCopy.h"
#include "support/FileFaults.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {
// Points (as pdftotext reports) from twips.
double Pt(double twips) {
    return twips / 20.0;
}

// PDF output on upright letter paper printable to its edges, as the program's file jobs start
// (Qt's PDF output starts with margins of its own, which a job honours like any others).
void PdfOutput(QPrinter& printer, const QString& path,
               QPageSize::PageSizeId paper = QPageSize::Letter) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(
        QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    printer.setOutputFileName(path);
}

} // namespace

class tst_PrintPdf : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lineHeightIsTheFontsLineSpacingOnThePrinter();
    void pageFlow_data();
    void pageFlow();
    void laterPagesRepeatThePageTop();
    void wordsStandWhereTheLayoutPutsThem();
    void buyerVatIdBelowTheAddress_data();
    void buyerVatIdBelowTheAddress();
    void paymentDueUnderTheDateBlock_data();
    void paymentDueUnderTheDateBlock();
    void longInvoiceIsOneJobWithoutSplitRows();
    void selectPrinterKeepsCopiesAndCancelChangesNothing();
    void realDialogOffersWholeJobsAndCancelFails();
    void everyPagePrintsWhateverRangeTheDialogReturns();
    void copiesOfAPdfJobAreCollatedPages();
    void failedJobLeavesNoOutput();
    void unwritableFileIsAFailureThatNamesIt_data();
    void unwritableFileIsAFailureThatNamesIt();
    void a4PageHoldsTheWholeLayout();
    void archiveCopyIsOnTheJobsPaper();
    void dialogsPageSetupShapesTheSheet_data();
    void dialogsPageSetupShapesTheSheet();
    void previewIsOnTheJobsSheet();
    void documentIsComposedWithoutTemporaryFiles();

private:
    QString pdfPath(const QString& name) const { return dir_->filePath(name + ".pdf"); }
    // Prints through the program's entry point and reads the PDF back.
    PdfText PrintToPdf(const InvoicePrintData& data, const QString& name,
                       QList<SurfacePage>* recorded = nullptr);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<PinnedLocale> locale_;
};

void tst_PrintPdf::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    locale_ = std::make_unique<PinnedLocale>(QStringLiteral("en_US"));
}

void tst_PrintPdf::cleanup() {
    MoneyPrint::SetPrintDialogHandler({});
    locale_.reset();
    dir_.reset();
}

PdfText tst_PrintPdf::PrintToPdf(const InvoicePrintData& data, const QString& name,
                                 QList<SurfacePage>* recorded) {
    QPrinter printer(QPrinter::HighResolution);
    PdfOutput(printer, pdfPath(name));
    PrinterDeviceSurface surface(printer);
    PrintLayout::PrintInvoiceOn(surface, data);
    if (recorded)
        *recorded = surface.Pages();
    return ReadPdf(pdfPath(name));
}

void tst_PrintPdf::lineHeightIsTheFontsLineSpacingOnThePrinter() {
    QPrinter printer(QPrinter::HighResolution);
    PdfOutput(printer, pdfPath("metrics"));
    PrinterDeviceSurface surface(printer);
    surface.SetFontName(QStringLiteral("Ariel"));
    surface.SetFontSize(10);
    surface.SetFontBold(true);
    const QFontInfo info(PrinterDeviceSurface::DeviceFont({QStringLiteral("Ariel"), 10, true}));
    QVERIFY2(info.family() == u"Liberation Sans" || info.family() == u"Arial",
             qPrintable(info.family()));
    // About 230 twips; 31 one-line rows fit page 1 for any height in [225, 232.26).
    const double h = surface.TextHeight(QStringLiteral("ITEM SUB-TOTAL"));
    QVERIFY2(h >= 225 && h < 232.26, qPrintable(QString::number(h)));
    // Widths come from the printer in fractions of a twip, and add up along a line.
    const double whole = surface.TextWidth(QStringLiteral("ITEM SUB-TOTAL"));
    const double parts =
        surface.TextWidth(QStringLiteral("ITEM ")) + surface.TextWidth(QStringLiteral("SUB-TOTAL"));
    QVERIFY(whole > 1000 && whole < 2000);
    QVERIFY(qAbs(whole - parts) < 20);
}

void tst_PrintPdf::pageFlow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOnPage1");
    QTest::addColumn<int>("totalsPage");
    QTest::newRow("no lines") << 0 << 1 << 0 << 1;
    QTest::newRow("25 rows, totals fit below") << 25 << 1 << 25 << 1;
    // Row 25 ends at 6480 + 25 * h, at or below 8.5 in: the totals go to a new page.
    QTest::newRow("26 rows end below 8.5 in") << 26 << 2 << 26 << 2;
    QTest::newRow("exactly 31 rows") << 31 << 2 << 31 << 2;
    QTest::newRow("40 rows") << 40 << 2 << 31 << 2;
}

void tst_PrintPdf::pageFlow() {
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, rowsOnPage1);
    QFETCH(int, totalsPage);
    QList<SurfacePage> recorded;
    const PdfText pdf = PrintToPdf(SampleInvoice(rows), QStringLiteral("flow"), &recorded);
    QCOMPARE(pdf.pages, pages);
    int onPage1 = 0;
    for (int r = 1; r <= rows; ++r) {
        const QList<PdfWord> found = pdf.find(QString::number(r));
        // The row's "Item r" description: its number stands right of the quantity column.
        int page = 0;
        for (const PdfWord& w : found)
            if (w.xMin > Pt(2160) && w.xMax < Pt(7920) && w.yMin > Pt(6300))
                page = w.page;
        QVERIFY2(page > 0, qPrintable(QStringLiteral("row %1 missing").arg(r)));
        if (page == 1)
            ++onPage1;
    }
    QCOMPARE(onPage1, rowsOnPage1);
    const QList<PdfWord> subTotal = pdf.find(QStringLiteral("SUB-TOTAL"));
    QCOMPARE(subTotal.size(), 1);
    QCOMPARE(subTotal[0].page, totalsPage);
    QCOMPARE(PageOfText(recorded, SampleInvoice(rows).grandTotal), totalsPage - 1);
    for (int p = 1; p <= pages; ++p) {
        const QList<PdfWord> onPage = pdf.wordsOn(p);
        QVERIFY(std::any_of(onPage.begin(), onPage.end(),
                            [](const PdfWord& w) { return w.text == u"INVOICE"; }));
    }
}

void tst_PrintPdf::laterPagesRepeatThePageTop() {
    QList<SurfacePage> recorded;
    const PdfText pdf = PrintToPdf(SampleInvoice(40), QStringLiteral("forty"), &recorded);
    QCOMPARE(pdf.pages, 2);
    for (const QString& word :
         {QStringLiteral("INVOICE"), QStringLiteral("Harbour"), QStringLiteral("QTY"),
          QStringLiteral("DESCRIPTION"), QStringLiteral("PRICE"), QStringLiteral("TOTAL"),
          QStringLiteral("Ada"), QStringLiteral("45-3"), QStringLiteral("PO-77")}) {
        const QList<PdfWord> found = pdf.find(word);
        QVERIFY2(found.size() >= 2 && found.first().page == 1 && found.last().page == 2,
                 qPrintable(word));
    }
    // Page 2's business block is 0.1 in lower than page 1's.
    const QList<PdfWord> names = pdf.find(QStringLiteral("Harbour"));
    QVERIFY(qAbs((names.last().yMin - names.first().yMin) - 7.2) < 0.5);
    // "Page", two spaces, the number.
    QVERIFY(!FindText(recorded[0], QStringLiteral("Page  1")).text.isEmpty());
    QVERIFY(!FindText(recorded[1], QStringLiteral("Page  2")).text.isEmpty());
    // Row 32 is the first of page 2, at 4.4 in.
    const SurfaceItem row32 = FindText(recorded[1], QStringLiteral("Item 32"));
    QCOMPARE(row32.y1, 6336.0);
    QCOMPARE(row32.x1, 2160.0);
}

void tst_PrintPdf::wordsStandWhereTheLayoutPutsThem() {
    InvoicePrintData data = SampleInvoice(2);
    data.remittance = true;
    const PdfText pdf = PrintToPdf(data, QStringLiteral("positions"));
    QCOMPARE(pdf.pages, 1);
    struct Expected {
        QString word;
        double x, y; // twips of the word's left and of its line's top
    };
    const QList<Expected> expected = {
        {QStringLiteral("INVOICE"), 7200, 720},      {QStringLiteral("Harbour"), 1440, 576},
        {QStringLiteral("Date"), 7200, 1296},        {QStringLiteral("QTY"), 864, 5832},
        {QStringLiteral("DESCRIPTION"), 3960, 5832}, {QStringLiteral("PRICE"), 8784, 5832},
        {QStringLiteral("Ada"), 1440, 3312},         {QStringLiteral("Detach"), 4320, 5184},
        {QStringLiteral("Thank"), 1872, 13824},
    };
    for (const Expected& e : expected) {
        const QList<PdfWord> found = pdf.find(e.word);
        QVERIFY2(!found.isEmpty(), qPrintable(e.word));
        QVERIFY2(qAbs(found[0].xMin - Pt(e.x)) < 1.5,
                 qPrintable(e.word + QStringLiteral(" x %1").arg(found[0].xMin)));
        // pdftotext boxes start near the font's ascent above the baseline.
        QVERIFY2(qAbs(found[0].yMin - Pt(e.y)) < 2.5,
                 qPrintable(e.word + QStringLiteral(" y %1").arg(found[0].yMin)));
    }
    // Amounts end at their edges: quantity at 1.0 in, price at 6.8 in, totals at 8.0 in.
    const QList<PdfWord> prices = pdf.find(QStringLiteral("$12.00"));
    QCOMPARE(prices.size(), 3); // two prices and the first row's total
    for (const PdfWord& w : prices) {
        const double row = w.yMin < Pt(6480 + 115) ? 0 : 1;
        QVERIFY(qAbs(w.yMin - Pt(6480 + row * 230)) < 3);
        QVERIFY(qAbs(w.xMax - Pt(9792)) < 1.5 || (row == 0 && qAbs(w.xMax - Pt(11520)) < 1.5));
    }
    const QList<PdfWord> quantities = pdf.find(QStringLiteral("2"));
    QVERIFY(std::any_of(quantities.begin(), quantities.end(),
                        [](const PdfWord& w) { return qAbs(w.xMax - Pt(1440)) < 1.5; }));
    const QList<PdfWord> grand = pdf.find(QStringLiteral("$36.00"));
    QVERIFY(!grand.isEmpty());
    QVERIFY(qAbs(grand.last().xMax - Pt(11520)) < 1.5);
    QVERIFY(qAbs(grand.last().yMin - Pt(13824)) < 3);
}

// The buyer's VAT identifier stands below the customer's address on every page, inside the
// page and clear of every other word; every word the invoice had without it stands where it did.
void tst_PrintPdf::buyerVatIdBelowTheAddress_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("secondLine");
    QTest::addColumn<bool>("remittance");
    QTest::addColumn<int>("pages");
    QTest::newRow("one page") << 2 << "" << true << 1;
    QTest::newRow("second address line") << 2 << "Apt 4" << true << 1;
    QTest::newRow("no detach line") << 2 << "Apt 4" << false << 1;
    QTest::newRow("three pages") << 70 << "Apt 4" << true << 3;
}

void tst_PrintPdf::buyerVatIdBelowTheAddress() {
    QFETCH(int, rows);
    QFETCH(QString, secondLine);
    QFETCH(bool, remittance);
    QFETCH(int, pages);
    InvoicePrintData plain = SampleInvoice(rows);
    plain.customerSecondLine = secondLine;
    plain.remittance = remittance;
    plain.customerCountry = QStringLiteral("FR");
    plain.customerBuyerReference = QStringLiteral("Bon-12"); // kept, not printed
    InvoicePrintData data = plain;
    data.customerVatId = QStringLiteral("FRXX999999999");
    const PdfText without = PrintToPdf(plain, QStringLiteral("plain"));
    const PdfText with = PrintToPdf(data, QStringLiteral("buyer"));
    QCOMPARE(with.pages, pages);
    QCOMPARE(without.pages, pages);
    QVERIFY(without.find(QStringLiteral("FRXX999999999")).isEmpty());
    QVERIFY(without.find(QStringLiteral("Bon-12")).isEmpty() &&
            with.find(QStringLiteral("Bon-12")).isEmpty());
    QCOMPARE(WordsOutside(with, QRectF(QPointF(0, 0), with.pageSizes.first())), QStringList());
    const QString place = QStringLiteral("Bangor,");
    for (int page = 1; page <= with.pages; ++page) {
        const QList<PdfWord> words = with.wordsOn(page);
        const QList<PdfWord> before = without.wordsOn(page);
        // The words of the invoice without it, each in its place.
        QCOMPARE(words.size(), before.size() + 3); // "VAT", "ID:" and the identifier
        for (const PdfWord& b : before)
            QVERIFY2(std::any_of(words.begin(), words.end(),
                                 [&b](const PdfWord& w) {
                                     return w.text == b.text && qAbs(w.xMin - b.xMin) < 0.1 &&
                                            qAbs(w.yMin - b.yMin) < 0.1;
                                 }),
                     qPrintable(b.text));
        const auto on = [&words](const QString& text) {
            for (const PdfWord& w : words)
                if (w.text == text)
                    return w;
            return PdfWord();
        };
        const PdfWord id = on(QStringLiteral("FRXX999999999"));
        const PdfWord label = on(QStringLiteral("VAT"));
        const PdfWord city = on(place);
        QVERIFY2(!id.text.isEmpty() && !label.text.isEmpty() && !city.text.isEmpty(),
                 qPrintable(QString::number(page)));
        // At the address's left edge, the line after the place line, on the same line as its
        // label, above the column headings.
        QVERIFY(qAbs(label.xMin - Pt(1440)) < 1.5);
        QVERIFY(label.yMin > city.yMax - 1 && label.yMin < city.yMax + 6);
        QVERIFY(qAbs(id.yMin - label.yMin) < 0.5 && id.xMin > label.xMax);
        QVERIFY(id.yMax < on(QStringLiteral("QTY")).yMin);
        for (const PdfWord& w : words) {
            if (w.text == u"VAT" || w.text == u"ID:" || w.text == id.text)
                continue;
            const QRectF a(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax));
            const QRectF line(QPointF(label.xMin, label.yMin), QPointF(id.xMax, id.yMax));
            const QRectF overlap = a.intersected(line);
            QVERIFY2(overlap.width() < 0.5 || overlap.height() < 1.0, qPrintable(w.text));
        }
    }
}

void tst_PrintPdf::paymentDueUnderTheDateBlock_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one page") << 2 << "en_US"
                              << "3/16/26";
    QTest::newRow("three pages") << 70 << "en_US"
                                 << "3/16/26";
    QTest::newRow("German date") << 2 << "de_DE"
                                 << "16.03.26";
}

void tst_PrintPdf::paymentDueUnderTheDateBlock() {
    QFETCH(int, rows);
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    PinnedLocale pinned(locale);
    InvoicePrintData plain = SampleInvoice(rows);
    plain.remittance = true;
    plain.date = QDate(2026, 2, 14);
    plain.iban = QStringLiteral("DE89370400440532013000"); // the payment code where the euro is
    plain.bic = QStringLiteral("COBADEFFXXX");
    InvoicePrintData data = plain;
    data.dueDate = QDate(2026, 3, 16);
    const PdfText without = PrintToPdf(plain, QStringLiteral("plain"));
    const PdfText with = PrintToPdf(data, QStringLiteral("due"));
    // Without terms nothing new is printed.
    QVERIFY(without.find(QStringLiteral("due:")).isEmpty());
    QCOMPARE(with.pages, without.pages);
    QCOMPARE(WordsOutside(with, QRectF(QPointF(0, 0), with.pageSizes.first())), QStringList());
    for (int page = 1; page <= with.pages; ++page) {
        const QList<PdfWord> words = with.wordsOn(page);
        QCOMPARE(words.size(), without.wordsOn(page).size() + 3);
        QList<PdfWord> line;
        PdfWord pageLabel;
        for (const PdfWord& w : words) {
            if (w.yMin > Pt(4000))
                continue;
            if (w.text == u"Payment" || w.text == u"due:" || w.text == shown)
                line << w;
            if (w.text == u"Page")
                pageLabel = w;
        }
        QCOMPARE(line.size(), 3);
        QCOMPARE(line[0].text, QStringLiteral("Payment"));
        // In the date block's column, the line below "Page", above the payment code's square
        // and the column headings.
        QVERIFY(qAbs(line[0].xMin - Pt(7200)) < 1.5);
        QVERIFY(line[0].yMin > pageLabel.yMax - 1 && line[0].yMin < pageLabel.yMax + 6);
        for (const PdfWord& w : line) {
            QVERIFY(qAbs(w.yMin - line[0].yMin) < 0.5);
            QVERIFY(w.yMax < Pt(3300));
        }
        // Clear of every other word on the page.
        const QRectF box(QPointF(line[0].xMin, line[0].yMin), QPointF(line[2].xMax, line[2].yMax));
        for (const PdfWord& w : words) {
            if (std::any_of(line.begin(), line.end(), [&w](const PdfWord& l) {
                    return l.xMin == w.xMin && l.yMin == w.yMin;
                }))
                continue;
            const QRectF overlap =
                QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax)).intersected(box);
            QVERIFY2(overlap.width() < 0.5 || overlap.height() < 1.0, qPrintable(w.text));
        }
    }
}

void tst_PrintPdf::longInvoiceIsOneJobWithoutSplitRows() {
    const QString description = QStringLiteral(
        "Stainless steel hinge with countersunk screws, brushed finish, fitted and adjusted");
    InvoicePrintData data = SampleInvoice(50, description);
    QList<SurfacePage> recorded;
    const PdfText pdf = PrintToPdf(data, QStringLiteral("long"), &recorded);
    QVERIFY(pdf.pages >= 3);
    QCOMPARE(pdf.pages, static_cast<int>(recorded.size()));
    for (int p = 1; p <= pdf.pages; ++p) {
        const QList<PdfWord> words = pdf.wordsOn(p);
        // "Page" and its number on every page.
        auto page = std::find_if(words.begin(), words.end(),
                                 [](const PdfWord& w) { return w.text == u"Page"; });
        QVERIFY(page != words.end());
        auto number = std::next(page);
        QVERIFY(number != words.end());
        QCOMPARE(number->text, QString::number(p));
    }
    // Each row's quantity and the first line of its description share the row's line; all its
    // description lines follow on the same page, and the next row starts below the last one.
    int quantities = 0;
    for (const SurfacePage& page : recorded) {
        const QList<SurfaceItem> texts = TextsOf(page);
        double rowTop = -1, lastLine = -1;
        for (const SurfaceItem& t : texts) {
            if (t.y1 < 6336 || t.font.size != 10 || t.y1 >= 13824)
                continue; // page top, totals and terms
            if (qAbs(t.x1 - 2160) < 0.5) {
                QVERIFY(rowTop >= 0);
                // The description starts at the row's y rounded to a whole twip.
                QVERIFY(lastLine < rowTop ? qAbs(t.y1 - rowTop) <= 0.5 : t.y1 > lastLine);
                lastLine = t.y1;
            } else if (t.x1 < 1440) {
                QVERIFY(t.y1 > lastLine);
                rowTop = t.y1;
                ++quantities;
            }
        }
    }
    QCOMPARE(quantities, 50);
    QCOMPARE(pdf.find(QStringLiteral("SUB-TOTAL")).last().page, pdf.pages);
    QCOMPARE(PageOfText(recorded, data.grandTotal), pdf.pages - 1);
}

void tst_PrintPdf::selectPrinterKeepsCopiesAndCancelChangesNothing() {
    bool collateOffered = false;
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        collateOffered = printer.collateCopies();
        printer.setCopyCount(3);
        return true;
    });
    MoneyPrint::SelectPrinter(QStringLiteral("45-1"));
    QVERIFY(collateOffered);
    QCOMPARE(MoneyPrint::ProgramPrinter().copyCount(), 3);

    MoneyPrint::SetPrintDialogHandler([](QPrinter& printer) {
        printer.setCopyCount(7);
        return false;
    });
    QVERIFY_THROWS_EXCEPTION(PrintCancelled, MoneyPrint::SelectPrinter(QStringLiteral("45-1")));
    QCOMPARE(MoneyPrint::ProgramPrinter().copyCount(), 3);
    MoneyPrint::ProgramPrinter().setCopyCount(1);

    // A test dialog that chooses no output prints to a scratch PDF file, never to a printer.
    MoneyPrint::SetPrintDialogHandler([](QPrinter&) { return true; });
    MoneyPrint::SelectPrinter(QStringLiteral("45-1"));
    MoneyPrint::PrintInvoice(SampleInvoice(1));
    const QPrinter& printer = MoneyPrint::ProgramPrinter();
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(ReadPdf(printer.outputFileName()).pages, 1);
}

void tst_PrintPdf::realDialogOffersWholeJobsAndCancelFails() {
    // The previous invoice went to a PDF file named after it.
    QPrinter& printer = MoneyPrint::ProgramPrinter();
    PdfOutput(printer, dir_->filePath("Invoice 45-1.pdf"));
    printer.setDocName(QStringLiteral("Invoice 45-1"));
    bool seen = false;
    QAbstractPrintDialog::PrintDialogOptions options;
    QString fileName;
    QStringList usableRangeChoices;
    bool paperOffered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        options = dialog->options();
        if (auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            fileName = box->text();
        // The paper is chosen in the printer's properties.
        auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
        paperOffered = properties && properties->isVisibleTo(dialog) && properties->isEnabled();
        // Qt's dialog keeps these usable whatever its options say.
        for (const char* name : {"printRange", "pagesRadioButton", "printCurrentPage",
                                 "printSelection", "from", "to", "pageSetCombo"}) {
            auto* choice = dialog->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(choice, name);
            if (choice->isEnabled())
                usableRangeChoices << QLatin1String(name);
        }
        dialog->reject();
    });
    QVERIFY_THROWS_EXCEPTION(PrintCancelled, MoneyPrint::SelectPrinter(QStringLiteral("45-2")));
    QVERIFY(seen);
    QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintPageRange));
    QVERIFY(options.testFlag(QAbstractPrintDialog::PrintCollateCopies));
    QVERIFY(options.testFlag(QAbstractPrintDialog::PrintToFile));
    QVERIFY(options.testFlag(QAbstractPrintDialog::PrintShowPageSize));
    QVERIFY(paperOffered);
    QCOMPARE(usableRangeChoices, QStringList());
    QVERIFY(printer.collateCopies());
    // The job is named after this invoice, and the file name moves on with it.
    QCOMPARE(printer.docName(), QStringLiteral("Invoice 45-2"));
    QCOMPARE(fileName, dir_->filePath("Invoice 45-2.pdf"));
    printer.setOutputFileName(QString());
}

// Whatever page range the dialog hands back, every page of the invoice prints.
void tst_PrintPdf::everyPagePrintsWhateverRangeTheDialogReturns() {
    const QString path = pdfPath("range");
    QString jobName;
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        jobName = printer.docName();
        PdfOutput(printer, path);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(1, 1);
        return true;
    });
    MoneyPrint::SelectPrinter(QStringLiteral("352-1"));
    QCOMPARE(jobName, QStringLiteral("Invoice 352-1"));
    const QPrinter& printer = MoneyPrint::ProgramPrinter();
    QCOMPARE(printer.printRange(), QPrinter::AllPages);
    QVERIFY(printer.pageRanges().isEmpty());
    MoneyPrint::PrintInvoice(SampleInvoice(40));
    const PdfText pdf = ReadPdf(path);
    QCOMPARE(pdf.pages, 2);
    QCOMPARE(pdf.find(QStringLiteral("SUB-TOTAL")).size(), 1);
    QCOMPARE(pdf.find(QStringLiteral("SUB-TOTAL"))[0].page, 2);
}

void tst_PrintPdf::copiesOfAPdfJobAreCollatedPages() {
    const QString path = pdfPath("copies");
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        PdfOutput(printer, path);
        printer.setCopyCount(2);
        return true;
    });
    MoneyPrint::SelectPrinter(QStringLiteral("45-1"));
    InvoicePrintData data = SampleInvoice(40);
    data.colour = false;
    MoneyPrint::PrintInvoice(data);
    QPrinter& printer = MoneyPrint::ProgramPrinter();
    printer.setCopyCount(1);
    // The job settings: monochrome, upright letter.
    QCOMPARE(printer.colorMode(), QPrinter::GrayScale);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    const PdfText pdf = ReadPdf(path);
    QCOMPARE(pdf.pages, 4);
    QStringList pageNumbers;
    for (const PdfWord& w : pdf.words)
        if (w.text == u"Page")
            pageNumbers << QString::number(w.page);
    QCOMPARE(pageNumbers, QStringList({"1", "2", "3", "4"}));
    QCOMPARE(pdf.find(QStringLiteral("SUB-TOTAL")).size(), 2);
    QCOMPARE(pdf.find(QStringLiteral("SUB-TOTAL"))[0].page, 2);
}

void tst_PrintPdf::failedJobLeavesNoOutput() {
    // A job given up before its end sends nothing.
    const QString unfinished = pdfPath("unfinished");
    {
        QPrinter printer(QPrinter::HighResolution);
        PdfOutput(printer, unfinished);
        PrinterDeviceSurface surface(printer);
        surface.SetFontName(QStringLiteral("Ariel"));
        surface.PrintLine(QStringLiteral("half an invoice"));
        surface.NewPage();
    }
    QVERIFY(!QFile::exists(unfinished));
}

void tst_PrintPdf::unwritableFileIsAFailureThatNamesIt_data() {
    QTest::addColumn<QString>("file"); // in the test's folder; "<full device>": a full device
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("sizeLimit"); // bytes any file may grow to, 0 for none
    QTest::addColumn<QString>("reason");
    QTest::newRow("device that takes no bytes")
        << "<full device>" << QByteArray() << 0 << "No space left on device";
    QTest::newRow("missing folder") << "missing/folder/out.pdf" << QByteArray() << 0 << "";
    QTest::newRow("full disk, new file") << "new.pdf" << QByteArray() << 4096 << "";
    QTest::newRow("full disk, earlier file")
        << "earlier.pdf" << QByteArray("%PDF-1.4 earlier invoice") << 4096 << "";
}

// Qt's PDF engine reports no write error; the program's own write does, and a failed job
// leaves the chosen file as it was (or absent), never cut short.
void tst_PrintPdf::unwritableFileIsAFailureThatNamesIt() {
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(int, sizeLimit);
    QFETCH(QString, reason);
    const bool device = file == "<full device>";
    const QString path = dir_->filePath(device ? "full" : file);
    if (device && !MakeDevice(path, Device::Full))
        QSKIP("no device node can be made here");
    if (!before.isEmpty()) {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(before);
    }
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        PdfOutput(printer, path);
        return true;
    });
    MoneyPrint::SelectPrinter(QStringLiteral("45-1"));
    QString message;
    {
        std::optional<FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit.emplace(sizeLimit);
        try {
            MoneyPrint::PrintInvoice(SampleInvoice(3));
        } catch (const LorvexFailure& failure) {
            message = failure.message();
        }
    }
    QVERIFY2(message.contains("File: " + path + "\r\n"), qPrintable(message));
    QVERIFY2(message.contains("Error: " + reason), qPrintable(message));
    QCOMPARE(MoneyPrint::ProgramPrinter().outputFileName(), path);
    if (device) {
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    } else if (before.isEmpty()) {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), before);
    }
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             before.isEmpty() ? QStringList() : QStringList{file});
}

// On A4 (595 x 842 pt) the letter layout is scaled by 595 / 612 from the page's top left: every
// word on the page, the rows and page breaks as on letter.
void tst_PrintPdf::a4PageHoldsTheWholeLayout() {
    InvoicePrintData data = SampleInvoice(40);
    data.remittance = true;
    QPrinter printer(QPrinter::HighResolution);
    PdfOutput(printer, pdfPath("a4"), QPageSize::A4);
    PrinterDeviceSurface surface(printer);
    PrintLayout::PrintInvoiceOn(surface, data);
    const PdfText pdf = ReadPdf(pdfPath("a4"));
    QCOMPARE(pdf.pages, 2);
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    for (const QSizeF& size : pdf.pageSizes)
        QVERIFY2(qAbs(size.width() - a4.width()) < 0.01 && qAbs(size.height() - a4.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QCOMPARE(WordsOutside(pdf, QRectF(QPointF(0, 0), a4)), QStringList());
    const double scale = a4.width() / 612;
    const QList<PdfWord> title = pdf.find(QStringLiteral("INVOICE"));
    QVERIFY(!title.isEmpty());
    QVERIFY(qAbs(title[0].xMin - scale * Pt(7200)) < 1.5);
    const QList<PdfWord> grand = pdf.find(data.grandTotal);
    QVERIFY(!grand.isEmpty());
    QCOMPARE(grand.last().page, 2);
    QVERIFY(qAbs(grand.last().xMax - scale * Pt(11520)) < 1.5);
    QVERIFY(qAbs(grand.last().yMin - scale * Pt(13824)) < 3);
    // Row 32 is the first of page 2, as on letter.
    const QList<PdfWord> row32 = pdf.find(QStringLiteral("32"));
    QVERIFY(std::any_of(row32.begin(), row32.end(), [&](const PdfWord& w) {
        return w.page == 2 && qAbs(w.yMin - scale * Pt(6336)) < 3;
    }));
}

// The archive copy of a job is on the job's paper, its words where the job printed them.
void tst_PrintPdf::archiveCopyIsOnTheJobsPaper() {
    TempProgramFolder folder;
    RecordedServices services;
    const QString path = pdfPath("job");
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        PdfOutput(printer, path, QPageSize::A4);
        return true;
    });
    MoneyPrint::SelectPrinter(QStringLiteral("45-3"));
    const InvoicePrintData data = SampleInvoice(3);
    MoneyPrint::PrintInvoice(data);
    const QString archived = WriteJobCopy(data, QStringLiteral("45-3"));
    const PdfText job = ReadPdf(path);
    const PdfText copy = ReadPdf(folder.file(QStringLiteral("Invoices/") + archived));
    QCOMPARE(copy.pages, job.pages);
    QCOMPARE(copy.pageSizes, job.pageSizes);
    QCOMPARE(copy.pageSizes[0], QPageSize(QPageSize::A4).size(QPageSize::Point));
    QCOMPARE(copy.words.size(), job.words.size());
    for (qsizetype i = 0; i < job.words.size(); ++i) {
        QCOMPARE(copy.words[i].text, job.words[i].text);
        QVERIFY(qAbs(copy.words[i].xMin - job.words[i].xMin) < 0.01);
        QVERIFY(qAbs(copy.words[i].yMin - job.words[i].yMin) < 0.01);
    }
    // A later job to a file is on letter again, and so is its copy.
    MoneyPrint::ProgramPrinter().setPageSize(QPageSize(QPageSize::Letter));
    MoneyPrint::SetPrintDialogHandler([](QPrinter&) { return true; });
    MoneyPrint::SelectPrinter(QStringLiteral("45-4"));
    MoneyPrint::PrintInvoice(data);
    const QString letter = WriteJobCopy(data, QStringLiteral("45-4"));
    QCOMPARE(ReadPdf(folder.file(QStringLiteral("Invoices/") + letter)).pageSizes,
             QList<QSizeF>{QSizeF(612, 792)});
}

void tst_PrintPdf::dialogsPageSetupShapesTheSheet_data() {
    // What the user chooses in the real dialog's properties for a PDF file (points, the unit
    // picked there), and the sheet the job and its archive copy are on.
    QTest::addColumn<QString>("paper"); // the properties' paper entry, empty to keep it
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("margin"); // on every side, negative to keep the margins
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QRectF>("printable");
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    QTest::newRow("properties left as they are")
        << "" << false << -1.0 << QSizeF(612, 792) << QRectF(0, 0, 612, 792);
    QTest::newRow("one-inch margins")
        << "" << false << 72.0 << QSizeF(612, 792) << QRectF(QPointF(72, 72), QPointF(540, 720));
    QTest::newRow("landscape") << "" << true << -1.0 << QSizeF(792, 612) << QRectF(0, 0, 792, 612);
    QTest::newRow("A4 landscape, half-inch margins")
        << "A4" << true << 36.0 << QSizeF(a4.height(), a4.width())
        << QRectF(QPointF(36, 36), QPointF(a4.height() - 36, a4.width() - 36));
}

// The paper, orientation and margins chosen in the dialog's properties are the job's: the
// upright letter layout is fitted by one scale into what the margins leave, from its top left,
// and the archive copy is on the same sheet.
void tst_PrintPdf::dialogsPageSetupShapesTheSheet() {
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(double, margin);
    QFETCH(QSizeF, page);
    QFETCH(QRectF, printable);
    TempProgramFolder folder;
    RecordedServices services;
    QPrinter& printer = MoneyPrint::ProgramPrinter();
    PdfOutput(printer, QString());
    const QString path = pdfPath("chosen");
    bool seen = false;
    QString propertiesPaper;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        auto* printers =
            dialog ? dialog->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
        if (!printers)
            return;
        printers->setCurrentIndex(printers->count() - 1);
        dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(path);
        QTimer::singleShot(0, [&, dialog] {
            auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (properties && properties != dialog) {
                seen = true;
                auto* size = properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                propertiesPaper = size->currentText();
                if (!paper.isEmpty())
                    size->setCurrentIndex(size->findText(paper));
                if (landscape)
                    properties->findChild<QRadioButton*>(QStringLiteral("landscape"))->click();
                if (margin >= 0) {
                    auto* units = properties->findChild<QComboBox*>(QStringLiteral("unitCombo"));
                    // As a user picks it (the dialog follows the list's activation).
                    const int points = units->findData(QVariant::fromValue(QPageLayout::Point));
                    units->setCurrentIndex(points);
                    emit units->activated(points);
                    for (const char* side :
                         {"topMargin", "leftMargin", "rightMargin", "bottomMargin"}) {
                        auto* box = properties->findChild<QDoubleSpinBox*>(QLatin1String(side));
                        box->setValue(margin);
                    }
                }
                properties->accept();
            }
            dialog->accept();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("properties"))->click();
    });
    MoneyPrint::SelectPrinter(QStringLiteral("45-3"));
    QVERIFY(seen);
    // A file starts on letter.
    QVERIFY2(propertiesPaper.startsWith(u"Letter"), qPrintable(propertiesPaper));
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer.outputFileName(), path);

    InvoicePrintData data = SampleInvoice(40);
    data.remittance = true;
    MoneyPrint::PrintInvoice(data);
    const PdfText job = ReadPdf(path);
    QCOMPARE(job.pages, 2);
    for (const QSizeF& size : job.pageSizes)
        QVERIFY2(qAbs(size.width() - page.width()) < 0.01 &&
                     qAbs(size.height() - page.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QCOMPARE(WordsOutside(job, printable), QStringList());
    const double scale = std::min({1.0, printable.width() / 612, printable.height() / 792});
    const QList<PdfWord> name = job.find(QStringLiteral("Harbour"));
    QVERIFY(!name.isEmpty());
    QVERIFY(qAbs(name[0].xMin - (printable.left() + scale * Pt(1440))) < 1.5);
    const QList<PdfWord> grand = job.find(data.grandTotal);
    QVERIFY(!grand.isEmpty());
    QVERIFY(qAbs(grand.last().xMax - (printable.left() + scale * Pt(11520))) < 1.5);
    QVERIFY(qAbs(grand.last().yMin - (printable.top() + scale * Pt(13824))) < 3);

    const QString archived = WriteJobCopy(data, QStringLiteral("45-3"));
    const PdfText copy = ReadPdf(folder.file(QStringLiteral("Invoices/") + archived));
    QCOMPARE(copy.pageSizes, job.pageSizes);
    QCOMPARE(copy.words.size(), job.words.size());
    for (qsizetype i = 0; i < job.words.size(); ++i) {
        QCOMPARE(copy.words[i].text, job.words[i].text);
        QVERIFY(qAbs(copy.words[i].xMin - job.words[i].xMin) < 0.01);
        QVERIFY(qAbs(copy.words[i].yMin - job.words[i].yMin) < 0.01);
    }
    PdfOutput(printer, QString());
}

// The preview shows the pages on the sheet the job prints on: paper, orientation and margins.
void tst_PrintPdf::previewIsOnTheJobsSheet() {
    QPrinter& printer = MoneyPrint::ProgramPrinter();
    PdfOutput(printer, pdfPath("job"), QPageSize::A4);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(36, 72, 36, 72), QPageLayout::Point);
    std::optional<PrintSheet> shown;
    MoneyPrint::SetPreviewDialogHandler([&](QPrintPreviewDialog& dialog) {
        shown = PrinterDeviceSurface::SheetOf(*dialog.printer());
    });
    const auto restore = qScopeGuard([&] {
        MoneyPrint::SetPreviewDialogHandler({});
        PdfOutput(printer, QString());
    });
    MoneyPrint::PreviewInvoice(SampleInvoice(3), nullptr);
    QVERIFY(shown);
    const PrintSheet job = PrinterDeviceSurface::SheetOf(printer);
    QCOMPARE(shown->paper, job.paper);
    QCOMPARE(shown->printable, job.printable);
    QCOMPARE(job.printable, QRectF(QPointF(720, 1440),
                                   QPointF(job.paper.width() - 720, job.paper.height() - 1440)));
}

// A job for a PDF file needs no temporary folder, so a stop part-way leaves nothing in one: it
// prints whole where no temporary folder can be made at all.
void tst_PrintPdf::documentIsComposedWithoutTemporaryFiles() {
    const QString notAFolder = dir_->filePath("not a folder");
    QFile blocker(notAFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", before); });
    QCOMPARE(QDir::tempPath(), notAFolder);
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        PdfOutput(printer, pdfPath("composed"));
        return true;
    });
    MoneyPrint::SelectPrinter(QStringLiteral("45-1"));
    MoneyPrint::PrintInvoice(SampleInvoice(40));
    QCOMPARE(ReadPdf(pdfPath("composed")).pages, 2);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"composed.pdf", "not a folder"}));
}

QTEST_MAIN(tst_PrintPdf)
#include "tst_printpdf.moc"
