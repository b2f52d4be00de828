// The invoice printed through real print queues of a private CUPS scheduler (a PDF printer
// writing each job to a file): the queue's paper, every word inside what the printer can
// print, every page whatever the queue's own defaults, and the archive copy on the same sheet.
// Skipped where no private scheduler can start (cupsd and cups-filters missing).
#include "print/PrintTestSupport.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/ui/InvoiceArchive.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {
// The job's output once the queue has written all of it; empty when it never comes. The PDF
// printer wraps its document in printer job language, which ends the job.
QString FinishedOutput(const QString& path) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QFile file(path);
        const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (written.contains("%%EOF") && written.endsWith("@PJL EOJ \n\x1b%-12345X"))
            return path;
        QThread::msleep(100);
    }
    return QString();
}
} // namespace

class tst_PrintQueue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void wholeInvoiceOnTheQueuesPaper_data();
    void wholeInvoiceOnTheQueuesPaper();
    void dialogEndsOnThePrintersPaper_data();
    void dialogEndsOnThePrintersPaper();

private:
    QTemporaryDir dir_;
    QProcess scheduler_;
    std::unique_ptr<PinnedLocale> locale_;
};

void tst_PrintQueue::initTestCase() {
    QVERIFY(dir_.isValid());
    // Run as root, the scheduler's filters run as another user, who must reach the spool.
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // A4 and letter queues of the generic PDF printer, whose own defaults print one page, or
    // the odd pages only, of any job that does not say otherwise.
    scheduler_.start(QStringLiteral("python3"),
                     {QStringLiteral(LORVEX_PRIVATE_CUPS), dir_.filePath(QStringLiteral("cups")),
                      QStringLiteral("a4=PageSize=A4,page-ranges-default=1"),
                      QStringLiteral("letter=PageSize=Letter,page-set-default=odd")});
    if (!scheduler_.waitForStarted(10000))
        QSKIP("python3 cannot run the private scheduler");
    QDeadlineTimer deadline(60000);
    while (!scheduler_.canReadLine() && scheduler_.state() == QProcess::Running &&
           !deadline.hasExpired())
        scheduler_.waitForReadyRead(1000);
    const QString answer = QString::fromUtf8(scheduler_.readLine()).trimmed();
    if (!answer.startsWith(u"ready "))
        QSKIP(qPrintable(QStringLiteral("no private CUPS scheduler: ") + answer +
                         QString::fromUtf8(scheduler_.readAllStandardError())));
    // Before the first printer is made: the print support asks this scheduler from now on.
    qputenv("CUPS_SERVER", answer.mid(6).toLocal8Bit());
    locale_ = std::make_unique<PinnedLocale>(QStringLiteral("en_US"));
}

void tst_PrintQueue::cleanupTestCase() {
    if (scheduler_.state() == QProcess::Running) {
        scheduler_.closeWriteChannel();
        if (!scheduler_.waitForFinished(20000))
            scheduler_.kill();
    }
    locale_.reset();
}

void tst_PrintQueue::cleanup() {
    MoneyPrint::SetPrintDialogHandler({});
}

void tst_PrintQueue::wholeInvoiceOnTheQueuesPaper_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("landscape");   // the page turned in the dialog
    QTest::addColumn<QSizeF>("paper");     // points, as the printer passes it
    QTest::addColumn<QRectF>("printable"); // points from the paper's top left
    QTest::newRow("A4, one page by default")
        << "a4" << false << QSizeF(595, 842) << QRectF(QPointF(18, 36), QPointF(577, 806));
    QTest::newRow("letter with margins, odd pages by default")
        << "letter" << false << QSizeF(612, 792) << QRectF(QPointF(18, 36), QPointF(594, 756));
    // The printer passes the paper upright and prints the landscape page turned onto it: every
    // word still inside what it can print.
    QTest::newRow("A4 landscape") << "a4" << true << QSizeF(595, 842)
                                  << QRectF(QPointF(18, 36), QPointF(577, 806));
}

void tst_PrintQueue::wholeInvoiceOnTheQueuesPaper() {
    QFETCH(QString, queue);
    QFETCH(bool, landscape);
    QFETCH(QSizeF, paper);
    QFETCH(QRectF, printable);
    const QString output = dir_.filePath(QStringLiteral("cups/out/%1.pdf").arg(queue));
    QFile::remove(output);
    // The queue chosen in the dialog, which ends on the queue's own paper.
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue);
        printer.setPageSize(QPrinterInfo::printerInfo(queue).defaultPageSize());
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        return printer.outputFormat() == QPrinter::NativeFormat;
    });
    MoneyPrint::SelectPrinter(QStringLiteral("45-3"));
    InvoicePrintData data = SampleInvoice(40);
    data.remittance = true;
    MoneyPrint::PrintInvoice(data);

    if (FinishedOutput(output).isEmpty()) {
        QFile log(dir_.filePath(QStringLiteral("cups/log/error_log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QFAIL(qPrintable(QStringLiteral("the queue wrote no job; the scheduler's log:\n") +
                         QString::fromUtf8(log.readAll().right(3000))));
    }
    const PdfText job = ReadPdf(output);
    QCOMPARE(job.pages, 2);
    QCOMPARE(job.pageSizes, (QList<QSizeF>{paper, paper}));
    QCOMPARE(WordsOutside(job, printable), QStringList());
    QCOMPARE(job.find(QStringLiteral("SUB-TOTAL")).size(), 1);
    QCOMPARE(job.find(QStringLiteral("SUB-TOTAL"))[0].page, 2);
    // The frame starts at the printable area's corner (on a landscape page, where the archive
    // copy below shows it).
    const QList<PdfWord> title = job.find(QStringLiteral("INVOICE"));
    QVERIFY(!title.isEmpty());
    const double scale = std::min(printable.width() / 612, printable.height() / 792);
    if (!landscape)
        QVERIFY(qAbs(title[0].xMin - (printable.left() + scale * 360)) < 1.5);

    // The archive copy: the same sheet, as the user holds it, every word where the queue
    // printed it.
    TempProgramFolder folder;
    RecordedServices services;
    const QString archived = InvoiceArchive::ArchiveInvoice(data, QStringLiteral("45-3"));
    const PdfText copy = ReadPdf(folder.file(QStringLiteral("Invoices/") + archived));
    const QSizeF held = landscape ? paper.transposed() : paper;
    QCOMPARE(copy.pageSizes, (QList<QSizeF>{held, held}));
    QCOMPARE(copy.words.size(), job.words.size());
    // Every word of the job is a word of the copy, on its page and at its place; turned back,
    // the copy's left is the paper's bottom and its top the paper's left (text read across the
    // paper comes in another order).
    QList<PdfWord> unmatched = copy.words;
    for (const PdfWord& w : job.words) {
        const QPointF where =
            landscape ? QPointF(paper.height() - w.yMax, w.xMin) : QPointF(w.xMin, w.yMin);
        const auto match = std::find_if(unmatched.begin(), unmatched.end(), [&](const PdfWord& c) {
            return c.page == w.page && c.text == w.text && qAbs(c.xMin - where.x()) < 0.5 &&
                   qAbs(c.yMin - where.y()) < 0.5;
        });
        QVERIFY2(match != unmatched.end(),
                 qPrintable(QStringLiteral("page %1: %2 at %3, %4 missing from the copy")
                                .arg(w.page)
                                .arg(w.text)
                                .arg(where.x())
                                .arg(where.y())));
        unmatched.erase(match);
    }
    MoneyPrint::ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
}

void tst_PrintQueue::dialogEndsOnThePrintersPaper_data() {
    QTest::addColumn<QString>("before");   // the printer chosen for the invoice before
    QTest::addColumn<bool>("turned");      // ... its page turned to landscape, one-inch margins
    QTest::addColumn<QString>("chosen");   // a queue, or empty for the PDF output to a file
    QTest::addColumn<int>("paper");        // QPageSize::PageSizeId
    QTest::addColumn<QRectF>("printable"); // points, on the paper as it lies
    QTest::newRow("an A4 queue after a file")
        << "" << false << "a4" << int(QPageSize::A4) << QRectF(QPointF(18, 36), QPointF(577, 806));
    QTest::newRow("a letter queue after an A4 one")
        << "a4" << false << "letter" << int(QPageSize::Letter)
        << QRectF(QPointF(18, 36), QPointF(594, 756));
    QTest::newRow("a file after an A4 queue")
        << "a4" << false << "" << int(QPageSize::Letter) << QRectF(0, 0, 612, 792);
    // The file starts on its own upright letter page, whatever the printer before was set to.
    QTest::newRow("a file after a turned A4 queue with margins")
        << "a4" << true << "" << int(QPageSize::Letter) << QRectF(0, 0, 612, 792);
}

// The real print dialog: the printer chosen there brings its own paper; a file is on letter.
void tst_PrintQueue::dialogEndsOnThePrintersPaper() {
    QFETCH(QString, before);
    QFETCH(bool, turned);
    QFETCH(QString, chosen);
    QFETCH(int, paper);
    QFETCH(QRectF, printable);
    QPrinter& printer = MoneyPrint::ProgramPrinter();
    // The invoice before, printed on that printer (a scratch file for the PDF output).
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& chosenBefore) {
        if (!before.isEmpty()) {
            chosenBefore.setOutputFileName(QString());
            chosenBefore.setOutputFormat(QPrinter::NativeFormat);
            chosenBefore.setPrinterName(before);
            chosenBefore.setPageSize(QPrinterInfo::printerInfo(before).defaultPageSize());
        }
        if (turned) {
            chosenBefore.setPageOrientation(QPageLayout::Landscape);
            chosenBefore.setPageMargins(QMarginsF(72, 72, 72, 72), QPageLayout::Point);
        }
        return true;
    });
    MoneyPrint::SelectPrinter(QStringLiteral("45-2"));
    MoneyPrint::PrintInvoice(SampleInvoice(1));
    MoneyPrint::SetPrintDialogHandler({});
    const QString file = dir_.filePath(QStringLiteral("chosen.pdf"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        auto* printers =
            dialog ? dialog->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
        if (!printers)
            return;
        seen = true;
        printers->setCurrentIndex(chosen.isEmpty() ? printers->count() - 1
                                                   : printers->findText(chosen));
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            name->setText(file);
        dialog->accept();
    });
    MoneyPrint::SelectPrinter(QStringLiteral("45-3"));
    QVERIFY(seen);
    QCOMPARE(printer.outputFormat(),
             chosen.isEmpty() ? QPrinter::PdfFormat : QPrinter::NativeFormat);
    QCOMPARE(int(printer.pageLayout().pageSize().id()), paper);
    if (chosen.isEmpty())
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    const PrintSheet sheet = PrinterDeviceSurface::SheetOf(printer);
    const QRectF area(sheet.printable.topLeft() / 20, sheet.printable.size() / 20);
    QVERIFY2(qAbs(area.left() - printable.left()) < 0.5 &&
                 qAbs(area.top() - printable.top()) < 0.5 &&
                 qAbs(area.right() - printable.right()) < 0.5 &&
                 qAbs(area.bottom() - printable.bottom()) < 0.5,
             qPrintable(QStringLiteral("%1, %2 - %3, %4")
                            .arg(area.left())
                            .arg(area.top())
                            .arg(area.right())
                            .arg(area.bottom())));
    printer.setOutputFileName(QString());
    printer.setPageOrientation(QPageLayout::Portrait);
}

QTEST_MAIN(tst_PrintQueue)
#include "tst_printqueue.moc"
