// The EPC payment code: its text field by field, when an invoice carries none, and the code
// printed to a PDF file, rendered and read back with zbarimg, its words (pdftotext -bbox) inside
// the printable area and clear of each other and of the code.
#include "app/Money.h"
#include "print/PaymentCode.h"
#include "print/PrintLayout.h"
#include "print/PrintTestSupport.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "settings/TaxIdentifiers.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace PrintLayout;

namespace {
const QString Iban = QStringLiteral("DE89370400440532013000");

InvoicePrintData europeanInvoice() {
    InvoicePrintData data = SampleInvoice(3);
    data.business.Name = QString::fromUtf8("Grete Müller Werkzeuge");
    data.iban = Iban;
    data.bic = QStringLiteral("COBADEFFXXX");
    data.sellerLines = {QStringLiteral("VAT ID: DE123456789"), QStringLiteral("Tax No.: 12/345")};
    data.exact.grandTotal = Money::fromUnits(1234500); // 123.45
    data.grandTotal = FormatCurrency(data.exact.grandTotal);
    data.taxLines = {{QStringLiteral("VAT 19 % of 60,00 €"), QStringLiteral("11,40 €"), QString()},
                     {QStringLiteral("VAT 0 % of 12,00 €"), QStringLiteral("0,00 €"),
                      QStringLiteral("Not subject to VAT")}};
    data.remittance = true;
    data.invoiceNumber = QStringLiteral("Inv# 45-3"); // as the invoice window shows it
    return data;
}

// The fill of the payment code on a recorded page, or none.
const SurfaceItem* codeOf(const SurfacePage& page) {
    for (const SurfaceItem& item : page.items)
        if (item.kind == SurfaceItem::Kind::Fill)
            return &item;
    return nullptr;
}

bool run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    if (out)
        *out = process.readAllStandardOutput();
    return true;
}
} // namespace

class tst_PaymentCode : public QObject {
    Q_OBJECT
private slots:
    void payloadFields();
    void noCode_data();
    void noCode();
    void printedCodeDecodes_data();
    void printedCodeDecodes();
};

void tst_PaymentCode::payloadFields() {
    const QByteArray payload = EpcPayload(QString::fromUtf8("Grete Müller"), Iban, "COBADEFFXXX",
                                          Money::fromUnits(1234500), "4-12", "EUR");
    const QList<QByteArray> fields = payload.split('\n');
    const QList<QByteArray> expected{"BCD",
                                     "002",
                                     "1",
                                     "SCT",
                                     "COBADEFFXXX",
                                     QString::fromUtf8("Grete Müller").toUtf8(),
                                     Iban.toUtf8(),
                                     "EUR123.45",
                                     "",
                                     "",
                                     "Invoice 4-12"};
    QCOMPARE(fields, expected);
    QVERIFY(!payload.endsWith('\n'));
    // No BIC is allowed in this version; whole euros keep their cents; the name is cut at 70.
    const QByteArray plain =
        EpcPayload(QString(80, u'N'), Iban, QString(), Money::fromWhole(7), "1-1", "EUR");
    QCOMPARE(plain.split('\n')[4], QByteArray());
    QCOMPARE(plain.split('\n')[5], QByteArray(70, 'N'));
    QCOMPARE(plain.split('\n')[7], QByteArray("EUR7.00"));
    QCOMPARE(EpcPayload("A", Iban, "", Money::fromUnits(100), "1-1", "EUR").split('\n')[7],
             QByteArray("EUR0.01"));
    QCOMPARE(
        EpcPayload("A", Iban, "", Money::fromUnits(9999999999900), "1-1", "EUR").split('\n')[7],
        QByteArray("EUR999999999.99"));
    // Seventy characters of four bytes each would pass the code's 331 bytes: the name gives way,
    // whole characters only.
    const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(70);
    const QByteArray full =
        EpcPayload(wide, Iban, "COBADEFFXXX", Money::fromWhole(7), "1-1", "EUR");
    QVERIFY(full.size() <= 331);
    QVERIFY(full.size() > 300);
    const QString shortened = QString::fromUtf8(full.split('\n')[5]);
    QVERIFY(wide.startsWith(shortened));
    QCOMPARE(shortened.size() % 2, 0);
    QVERIFY(shortened.size() < wide.size());
    // Seventy such characters where they fit: a name of 70 characters from beyond the first
    // plane counts them as characters, not halves.
    const QByteArray seventy = EpcPayload(QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40), Iban,
                                          "", Money::fromWhole(7), "1-1", "EUR");
    QCOMPARE(QString::fromUtf8(seventy.split('\n')[5]).size(), 80);
    const QrModules code = EncodeQr(payload);
    QVERIFY(code.size >= 21);
    QCOMPARE(PlainInvoiceNumber("Inv# 352-1"), QString("352-1"));
    QCOMPARE(PlainInvoiceNumber("352-1"), QString("352-1"));
    // At least 2 cm across even on the sheet of a printer with margins (scale 0.91).
    QVERIFY(PaymentCodeSquare(code.size).width() * 0.91 >= 2 / 2.54 * 1440);
}

void tst_PaymentCode::noCode_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("currency");
    QTest::newRow("no IBAN") << "Shop"
                             << "" << qint64(1000000) << "EUR";
    QTest::newRow("no name") << " " << Iban << qint64(1000000) << "EUR";
    QTest::newRow("dollars") << "Shop" << Iban << qint64(1000000) << "USD";
    QTest::newRow("zero total") << "Shop" << Iban << qint64(0) << "EUR";
    QTest::newRow("credit note") << "Shop" << Iban << qint64(-50000) << "EUR";
    QTest::newRow("too large") << "Shop" << Iban << qint64(10000000000000) << "EUR";
}

void tst_PaymentCode::noCode() {
    QFETCH(QString, name);
    QFETCH(QString, iban);
    QFETCH(qint64, units);
    QFETCH(QString, currency);
    QVERIFY(EpcPayload(name, iban, "", Money::fromUnits(units), "1-1", currency).isEmpty());
    // Nor on the paper.
    PinnedLocale locale(currency == "EUR" ? "de_DE" : "en_US");
    InvoicePrintData data = europeanInvoice();
    data.business.Name = name;
    data.iban = iban;
    data.exact.grandTotal = Money::fromUnits(units);
    FixedSurface surface;
    PrintInvoiceOn(surface, data);
    QVERIFY(!codeOf(surface.Pages().first()));
    QVERIFY(FindText(surface.Pages().first(), "IBAN " + TaxIdentifiers::GroupedIban(iban))
                .text.isEmpty());
}

void tst_PaymentCode::printedCodeDecodes_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<double>("margin"); // points on every side
    QTest::newRow("letter to its edges") << int(QPageSize::Letter) << 0.0;
    QTest::newRow("A4 with margins") << int(QPageSize::A4) << 36.0;
}

void tst_PaymentCode::printedCodeDecodes() {
    QFETCH(int, paper);
    QFETCH(double, margin);
    PinnedLocale locale("de_DE");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("code.pdf");
    const InvoicePrintData data = europeanInvoice();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Portrait,
                    QMarginsF(margin, margin, margin, margin), QPageLayout::Point));
    printer.setOutputFileName(pdf);
    PrinterDeviceSurface surface(printer);
    PrintInvoiceOn(surface, data);
    const SurfaceItem* code = codeOf(surface.Pages().first());
    QVERIFY(code);
    const SheetPlacement placement = surface.Placement();
    // The code's square on the sheet, in points, and its quiet zone of four modules.
    const QPointF topLeft = placement.Place(code->x1, code->y1) / TwipsPerPoint;
    const QPointF bottomRight = placement.Place(code->x2, code->y2) / TwipsPerPoint;
    const QRectF square(topLeft, bottomRight);
    QVERIFY2(square.width() >= 2 / 2.54 * 72, qPrintable(QString::number(square.width())));
    const QrModules modules = EncodeQr(EpcPayload(
        data.business.Name, data.iban, data.bic, data.exact.grandTotal, data.invoiceNumber, "EUR"));
    const double module = square.width() / modules.size;
    const QRectF zone = square.adjusted(-4 * module, -4 * module, 4 * module, 4 * module);

    const PdfText text = ReadPdf(pdf);
    const QSizeF size = text.pageSizes.first();
    const QRectF printable(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
    QVERIFY(printable.contains(zone));
    QCOMPARE(WordsOutside(text, printable), QStringList());
    // The IBAN in words beside the code; the seller's identifiers and the tax lines printed.
    for (const char* word : {"DE89", "0044", "COBADEFFXXX", "DE123456789", "12/345", "Not"})
        QVERIFY2(!text.find(word).isEmpty(), word);
    // The same invoice without the details: the words it has too stand as they always did.
    InvoicePrintData plain = data;
    plain.iban.clear();
    plain.sellerLines.clear();
    plain.taxLines.clear();
    const QString plainPdf = dir.filePath("plain.pdf");
    {
        QPrinter again(QPrinter::HighResolution);
        again.setOutputFormat(QPrinter::PdfFormat);
        again.setPageLayout(printer.pageLayout());
        again.setOutputFileName(plainPdf);
        PrinterDeviceSurface plainSurface(again);
        PrintInvoiceOn(plainSurface, plain);
    }
    const QList<PdfWord> before = ReadPdf(plainPdf).wordsOn(1);
    auto isOld = [&before](const PdfWord& w) {
        return std::any_of(before.begin(), before.end(), [&w](const PdfWord& b) {
            return b.text == w.text && qAbs(b.xMin - w.xMin) < 0.1 && qAbs(b.yMin - w.yMin) < 0.1;
        });
    };
    // No word on the code or its quiet zone, and no new word on any other.
    const QList<PdfWord> words = text.wordsOn(1);
    int fresh = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QRectF a(QPointF(words[i].xMin, words[i].yMin),
                       QPointF(words[i].xMax, words[i].yMax));
        QVERIFY2(!a.intersects(zone), qPrintable(words[i].text));
        const bool oldWord = isOld(words[i]);
        fresh += oldWord ? 0 : 1;
        for (qsizetype j = 0; j < words.size(); ++j) {
            if (j == i || (oldWord && isOld(words[j])))
                continue;
            const QRectF b(QPointF(words[j].xMin, words[j].yMin),
                           QPointF(words[j].xMax, words[j].yMax));
            // pdftotext's boxes of neighbouring lines may touch by a fraction of a point.
            const QRectF overlap = a.intersected(b);
            QVERIFY2(overlap.width() < 0.5 || overlap.height() < 1.0,
                     qPrintable(words[i].text + " / " + words[j].text));
        }
    }
    QVERIFY(fresh >= 10);
    // Rendered and read as a banking app would.
    QVERIFY(
        run("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-png", pdf, dir.filePath("page")}));
    const QStringList images = QDir(dir.path()).entryList({"page*.png"});
    QCOMPARE(images.size(), 1);
    QByteArray decoded;
    QVERIFY(run(
        "zbarimg",
        {"--raw", "-q", "-Sdisable", "-Sqrcode.enable", "-Sbinary", dir.filePath(images.first())},
        &decoded));
    if (decoded.endsWith('\n'))
        decoded.chop(1);
    const QList<QByteArray> fields = decoded.split('\n');
    QCOMPARE(fields.size(), 11);
    QCOMPARE(fields[0], QByteArray("BCD"));
    QCOMPARE(fields[1], QByteArray("002"));
    QCOMPARE(fields[2], QByteArray("1"));
    QCOMPARE(fields[3], QByteArray("SCT"));
    QCOMPARE(fields[4], QByteArray("COBADEFFXXX"));
    QCOMPARE(QString::fromUtf8(fields[5]), QString::fromUtf8("Grete Müller Werkzeuge"));
    QCOMPARE(fields[6], Iban.toUtf8());
    QCOMPARE(fields[7], QByteArray("EUR123.45"));
    QCOMPARE(fields[8], QByteArray());
    QCOMPARE(fields[9], QByteArray());
    QCOMPARE(fields[10], QByteArray("Invoice 45-3"));
}

QTEST_MAIN(tst_PaymentCode)
#include "tst_paymentcode.moc"
