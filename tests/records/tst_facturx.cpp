// The Factur-X finishing of a PDF: a document drawn by Qt's PDF/A-1b mode, finished, passes the
// check kit's container and XML checks, and its attachment is the XML byte for byte.
#include "app/FileRoutines.h"
#include "records/EInvoice.h"
#include "records/FacturXPdf.h"
#include "support/EInvoiceKit.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using EInvoiceKit::Checker;
using EInvoiceKit::Run;

namespace {
// Draws two pages in memory. The buffer is declared before the writer and so outlives it. The
// painter is ended by hand because the PDF's cross-reference table and trailer are written then;
// bytes returned earlier would be a torn file. The two pages are what the page count in the test
// below looks for.
QByteArray DrawnPdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setTitle(QStringLiteral("Invoice 45-1"));
    writer.setCreator(QStringLiteral("Ostrel Lorvex (Free)"));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
    painter.drawText(QPointF(500, 500), QStringLiteral("Invoice 45-1 — Müller GmbH, 29,14 €"));
    writer.newPage();
    painter.drawText(QPointF(500, 500), QStringLiteral("Page 2"));
    painter.end();
    return bytes;
}

// The facts shared by both formats. The format itself and the buyer reference are left to the
// test, which sets them row by row. The due date is 30 days after the issue date: 14 days to the
// end of February and 16 of March.
EInvoice::Facts Facts() {
    EInvoice::Facts f;
    f.number = QStringLiteral("45-1");
    f.issueDate = QDate(2027, 2, 14);
    f.dueDate = QDate(2027, 3, 16);
    f.currency = QStringLiteral("EUR");
    f.seller = {QStringLiteral("Werkstatt Müller GmbH"),
                QStringLiteral("Hauptstraße 5"),
                {},
                QStringLiteral("Köln"),
                QStringLiteral("50667"),
                {},
                QStringLiteral("DE"),
                QStringLiteral("DE123456789"),
                {},
                {},
                QStringLiteral("Anna Müller"),
                QStringLiteral("+49 221 123456"),
                QStringLiteral("anna@werkstatt.example")};
    f.buyer.name = QStringLiteral("Bäckerei Schmitz");
    f.buyer.city = QStringLiteral("Bonn");
    f.buyer.zip = QStringLiteral("53111");
    f.buyer.country = QStringLiteral("DE");
    f.iban = QStringLiteral("DE89370400440532013000");
    // The line adds up in itself: 3 pieces at 15000 units make 45000.
    f.lines = {{QStringLiteral("3"), QStringLiteral("C62"), QStringLiteral("Schraube"),
                Money::fromUnits(15000), Money::fromUnits(45000),
                InvoiceTotals::VatCategory::Standard, QStringLiteral("19.0")}};
    return f;
}

} // namespace

class TestFacturX : public QObject {
    Q_OBJECT

private slots:
    // A skip in initTestCase holds for the whole class, so without the kit the refusal test is not
    // run either.
    void initTestCase() {
        if (!QFile::exists(Checker()))
            QSKIP("the check kit ../shared/einvoice is not beside the source");
    }

    void finishedDocumentPasses_data() {
        // The enum travels as an int, so its type needs no registration with Qt's meta-type
        // system; the test casts it back.
        QTest::addColumn<int>("format");
        QTest::newRow("Factur-X") << int(EInvoice::Format::FacturX);
        QTest::newRow("XRechnung") << int(EInvoice::Format::XRechnung);
    }
    void finishedDocumentPasses() {
        QFETCH(int, format);
        EInvoice::Facts facts = Facts();
        facts.format = EInvoice::Format(format);
        const bool xrechnung = facts.format == EInvoice::Format::XRechnung;
        // XRechnung makes the buyer reference mandatory, so it is set before the preflight. For
        // Factur-X it stays unset, and the attachment keeps its default file name and conformance.
        if (xrechnung)
            facts.buyerReference = QStringLiteral("04011000-12345-03");
        QVERIFY(EInvoice::Preflight(facts).isEmpty());
        FacturXPdf::Attachment a;
        a.xml = EInvoice::WriteCii(facts);
        if (xrechnung) {
            a.fileName = QStringLiteral("xrechnung.xml");
            a.conformance = QStringLiteral("XRECHNUNG");
        }
        a.title = QStringLiteral("Invoice 45-1");
        // A fixed offset of 3600 seconds, that is +01:00, keeps the time the same in whatever zone
        // the test runs.
        a.made = QDateTime(QDate(2027, 2, 14), QTime(9, 30), Qt::OffsetFromUTC, 3600);
        const QByteArray pdf = FacturXPdf::Finish(DrawnPdf(), a);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("45-1.pdf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size());
        // Closed here so that all bytes have left Qt's buffer before other processes read the
        // path.
        f.close();
        // Begins at -1, so a run that leaves it unset does not count as a pass.
        int code = -1;
        QStringList arguments{QStringLiteral("--quiet"), path};
        if (xrechnung)
            arguments.prepend(QStringLiteral("--xrechnung"));
        const QString report = Run(Checker(), arguments, &code);
        QVERIFY2(code == 0, qPrintable(report));

        // The attachment as pdfdetach saves it is the XML that was made, byte for byte.
        const QString saved = dir.filePath(QStringLiteral("saved.xml"));
        Run(QStringLiteral("pdfdetach"),
            {QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), saved, path},
            &code);
        QCOMPARE(code, 0);
        QFile back(saved);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), a.xml);
        // The same pages as the document it was made from.
        const QString info = Run(QStringLiteral("pdfinfo"), {path});
        // The line break after the 2 keeps a count such as 20 from matching.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))),
                 qPrintable(info));
    }

    // A PDF without an output intent (not drawn in the PDF/A mode) is refused, not labelled.
    void plainPdfIsRefused() {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            // The end of this block destroys the painter, then the writer, so the PDF is complete
            // before Finish gets it and the refusal is not that of a torn file.
            QPdfWriter writer(&buffer);
            QPainter painter(&writer);
            painter.drawText(QPointF(100, 100), QStringLiteral("x"));
        }
        FacturXPdf::Attachment a;
        a.xml = "<x/>";
        QVERIFY_THROWS_EXCEPTION(LorvexFailure, FacturXPdf::Finish(bytes, a));
        QVERIFY_THROWS_EXCEPTION(LorvexFailure, FacturXPdf::Finish("not a PDF", a));
    }
};

QTEST_MAIN(TestFacturX)
#include "tst_facturx.moc"
