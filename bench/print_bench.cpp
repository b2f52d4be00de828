// Printing a full invoice to PDF through the program's printing code, against a bare program
// that draws the same texts, lines and boxes, page by page, with QPainter on a PDF QPrinter.
// The two run alternately in this one process, each into a fresh PDF file; medians of the
// wall time from creating the printer to the finished file. A third row times the archive copy
// that a confirmed print keeps: the same invoice as a PDF file in the program folder's Invoices
// folder, written atomically, and its journal line.
//
//   bench_print [runs, default 21]
#include "app/FileRoutines.h"
#include "app/Money.h"
#include "bench/BenchTable.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/InvoiceJournal.h"
#include "records/ui/InvoiceArchive.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

constexpr int Lines = 50;

// A full invoice: fifty lines whose descriptions wrap over several printed lines.
InvoicePrintData FullInvoice() {
    InvoicePrintData data;
    data.business.Name = QStringLiteral("Lorvex Hardware");
    data.business.Address = QStringLiteral("12 Main St");
    data.business.POBox = QStringLiteral("PO Box 7");
    data.business.City = QStringLiteral("Springfield");
    data.business.St = QStringLiteral("IL");
    data.business.Zip = QStringLiteral("62701");
    data.business.Tel = QStringLiteral("555-0100");
    data.business.Fax = QStringLiteral("555-0101");
    data.remittance = true;
    data.colour = true;
    data.discountDays = QStringLiteral("10");
    data.customerName = QStringLiteral("Jane Doe");
    data.customerStreet = QStringLiteral("12 Elm St");
    data.customerSecondLine = QStringLiteral("Apt 4");
    data.customerCity = QStringLiteral("Springfield");
    data.customerState = QStringLiteral("IL");
    data.customerZip = QStringLiteral("62704");
    data.customerAccount = QStringLiteral("555-0199");
    data.invoiceNumber = QStringLiteral("Inv# 45-1");
    data.reference = QStringLiteral("PO-77");
    data.date = QDate(2026, 2, 14);
    // Amounts in US dollars, whatever the machine's locale; cents in, currency text out.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto amount = [](std::int64_t cents) {
        return FormatCurrency(Money::fromUnits(cents * 100));
    };
    for (int line = 1; line <= Lines; ++line)
        data.rows.append({QStringLiteral("2"),
                          QStringLiteral("Hand-finished oak shelving bracket with galvanised "
                                         "fixings, fitted on site and checked for level, "
                                         "line %1")
                              .arg(line),
                          amount(1995), amount(3990)});
    data.subTotal = amount(199500);
    data.labor = amount(5000);
    data.shipping = amount(1200);
    data.misc = amount(-500);
    data.tax = amount(11970);
    data.grandTotal = amount(217170);
    data.discount = amount(3258);
    QLocale::setDefault(before);
    return data;
}

// What the bare program draws: the program's pages as plain device-unit drawing commands,
// worked out before any timing.
struct BareItem {
    enum class Kind { Text, Line, Box } kind;
    QPointF from, to; // text: its baseline start in from
    QString text;
    QFont font;
    QColor colour;
    double penWidth;
};
using BarePage = QList<BareItem>;

void setUpPdf(QPrinter& printer, const QString& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QList<BarePage> BareJob(const QList<SurfacePage>& pages, QPrinter& printer) {
    const double scale = printer.resolution() / 1440.0;
    QList<BarePage> job;
    for (const SurfacePage& page : pages) {
        BarePage bare;
        for (const SurfaceItem& item : page.items) {
            const QPointF from(item.x1 * scale, item.y1 * scale);
            const QPointF to(item.x2 * scale, item.y2 * scale);
            switch (item.kind) {
            case SurfaceItem::Kind::Text: {
                QFont font(QStringLiteral("Liberation Sans"));
                font.setPointSize(item.font.size);
                font.setBold(item.font.bold);
                const double ascent = QFontMetricsF(font, &printer).ascent();
                bare.append({BareItem::Kind::Text,
                             from + QPointF(0, ascent),
                             {},
                             item.text,
                             font,
                             QColor::fromRgb(item.colour),
                             0});
                break;
            }
            case SurfaceItem::Kind::Line:
                bare.append(
                    {BareItem::Kind::Line, from, to, {}, {}, Qt::black, double(item.penWidth)});
                break;
            case SurfaceItem::Kind::Box:
                bare.append(
                    {BareItem::Kind::Box, from, to, {}, {}, Qt::black, double(item.penWidth)});
                break;
            case SurfaceItem::Kind::Fill: // no payment code in the benchmark's invoices
                break;
            }
        }
        job.append(bare);
    }
    return job;
}

// The program's surface without the painting: the layout alone (measuring, wrapping, paging).
class LayoutOnlySurface : public PrinterDeviceSurface {
public:
    using PrinterDeviceSurface::PrinterDeviceSurface;
    void EndDoc() override { RecordingSurface::EndDoc(); }
};

double LayOut(const InvoicePrintData& data) {
    QElapsedTimer timer;
    timer.start();
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, QString());
    LayoutOnlySurface surface(printer);
    PrintLayout::PrintInvoiceOn(surface, data);
    return double(timer.nsecsElapsed()) / 1e6;
}

double PrintWithProgram(const InvoicePrintData& data, const QString& file) {
    QElapsedTimer timer;
    timer.start();
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, file);
    MoneyPrint::PrintInvoiceTo(printer, data);
    return double(timer.nsecsElapsed()) / 1e6;
}

double PrintBare(const QList<BarePage>& job, const QString& file) {
    QElapsedTimer timer;
    timer.start();
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, file);
    QPainter painter(&printer);
    for (qsizetype p = 0; p < job.size(); ++p) {
        if (p > 0)
            printer.newPage();
        for (const BareItem& item : job[p]) {
            if (item.kind == BareItem::Kind::Text) {
                painter.setFont(item.font);
                painter.setPen(item.colour);
                painter.drawText(item.from, item.text);
            } else {
                painter.setPen(QPen(item.colour, item.penWidth));
                if (item.kind == BareItem::Kind::Line)
                    painter.drawLine(item.from, item.to);
                else
                    painter.drawRect(QRectF(item.from, item.to).normalized());
            }
        }
    }
    painter.end();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The close-out's writing of a confirmed invoice: its PDF copy, then its journal line.
double Archive(const InvoicePrintData& data) {
    QElapsedTimer timer;
    timer.start();
    StoredInvoice invoice;
    invoice.number = QStringLiteral("45-1");
    invoice.data = data;
    const QString copy = InvoiceArchive::WriteStoredCopy(invoice, {});
    InvoiceJournal::AppendJournalLine(InvoiceJournal::JournalFields(data, invoice.number, copy));
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    QTemporaryDir folder;
    const InvoicePrintData data = FullInvoice();

    // The program's own pages, recorded once, define what the bare program draws.
    QPrinter reference(QPrinter::HighResolution);
    setUpPdf(reference, folder.filePath(QStringLiteral("reference.pdf")));
    PrinterDeviceSurface surface(reference);
    PrintLayout::PrintInvoiceOn(surface, data);
    const QList<SurfacePage>& pages = surface.Pages();
    int texts = 0, lines = 0;
    for (const SurfacePage& page : pages)
        for (const SurfaceItem& item : page.items)
            (item.kind == SurfaceItem::Kind::Text ? texts : lines)++;
    const QList<BarePage> bare = BareJob(pages, reference);

    // The archive goes into a program folder of its own; each run keeps one more copy
    // ("45-1 (2).pdf" ...) and one more journal line, as repeated numbers would.
    QTemporaryDir programFolder;
    FileRoutines::SetProgramFolder(programFolder.path());
    std::vector<double> program, floor, layout, archive;
    constexpr int WarmUp = 3;
    for (int run = 0; run < runs + WarmUp; ++run) {
        const QString a = folder.filePath(QStringLiteral("program.pdf"));
        const QString b = folder.filePath(QStringLiteral("bare.pdf"));
        double tProgram, tBare;
        if (run % 2) { // each run starts with the other one
            tBare = PrintBare(bare, b);
            tProgram = PrintWithProgram(data, a);
        } else {
            tProgram = PrintWithProgram(data, a);
            tBare = PrintBare(bare, b);
        }
        if (QFileInfo(a).size() == 0 || QFileInfo(b).size() == 0) {
            std::fprintf(stderr, "a PDF file was not written\n");
            return 1;
        }
        const double tLayout = LayOut(data);
        const double tArchive = Archive(data);
        if (run >= WarmUp) {
            archive.push_back(tArchive);
            layout.push_back(tLayout);
            program.push_back(tProgram);
            floor.push_back(tBare);
        }
    }
    const double mProgram = BenchTable::Median(program), mBare = BenchTable::Median(floor);
    BenchTable::Row(
        QStringLiteral("Print %1 long lines (%2 pages) to PDF").arg(Lines).arg(pages.size()),
        BenchTable::Ms(mProgram),
        BenchTable::Ms(mBare) + QStringLiteral(" (bare QPainter, same %1 texts and %2 lines/boxes)")
                                    .arg(texts)
                                    .arg(lines),
        BenchTable::Ratio(mProgram / mBare), QStringLiteral("≤ 1.5"));
    const double mLayout = BenchTable::Median(layout);
    BenchTable::Row(QStringLiteral("of which the layout alone (measuring, wrapping, paging)"),
                    BenchTable::Ms(mLayout), QString(),
                    BenchTable::Ratio(mLayout / mBare) + QStringLiteral(" of the floor"),
                    QString());
    const double mArchive = BenchTable::Median(archive);
    BenchTable::Row(QStringLiteral("Archive copy of the same invoice (PDF and journal line)"),
                    BenchTable::Ms(mArchive),
                    BenchTable::Ms(mProgram) + QStringLiteral(" (its print to PDF above)"),
                    BenchTable::Ratio(mArchive / mProgram),
                    QStringLiteral("no visible wait (≤ 100 ms)"));
    FileRoutines::SetProgramFolder(QString());
    return 0;
}
