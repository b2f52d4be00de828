// The invoice printed through real print queues of a private CUPS scheduler (a PDF printer
// writing each job to a file): the queue's paper, every word inside what the printer can
// print, every page whatever the queue's own defaults, and the archive copy on the same sheet.
// Skipped where no private scheduler can start (cupsd and cups-filters missing).
#include "print/PrintTestSupport.h"
#include "print/ui/CupsQueue.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/ui/InvoiceArchive.h"
#include "support/ArchiveCopy.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {
// The job's output once the queue has written all of it; empty when it never comes. The PDF
// printer wraps its document in printer job language, which ends the job.
QString FinishedOutput(const QString& path, bool fromQueue = true) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QFile file(path);
        const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (written.contains("%%EOF") &&
            (!fromQueue || written.endsWith("@PJL EOJ \n\x1b%-12345X")))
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
    void paperFollowsEveryPrinterChange_data();
    void paperFollowsEveryPrinterChange();
    void troubleWithTheJobIsTold_data();
    void troubleWithTheJobIsTold();
    void schedulerThatDoesNotAnswerRaisesNoAlarm();

private:
    QTemporaryDir dir_;
    QProcess scheduler_;
    QString socket_;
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
                      QStringLiteral("letter=PageSize=Letter,page-set-default=odd"),
                      // An A4 queue that prints landscape unless told otherwise.
                      QStringLiteral("wide=PageSize=A4,orientation-requested-default=4"),
                      // Queues that will refuse, stop, go away or lose the job.
                      QStringLiteral("refusing=PageSize=A4"), QStringLiteral("stopped=PageSize=A4"),
                      QStringLiteral("doomed=PageSize=A4"),
                      QStringLiteral("broken=PageSize=A4,printer-error-policy=abort-job"),
                      QStringLiteral("held=PageSize=A4")});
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
    socket_ = answer.mid(6);
    qputenv("CUPS_SERVER", socket_.toLocal8Bit());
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
    const QString archived = WriteJobCopy(data, QStringLiteral("45-3"));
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

void tst_PrintQueue::paperFollowsEveryPrinterChange_data() {
    // Per invoice, what the user does in its dialog, in order: a queue's name or "file" (the
    // PDF output) picks that printer; "properties" opens Properties and closes it with OK as it
    // shows; "properties=Legal" picks that paper there.
    QTest::addColumn<QStringList>("invoices");
    QTest::addColumn<QString>("paper"); // the last job's paper, "" for the printer's own
    QTest::newRow("A4 queue, then the letter queue") << QStringList{"a4", "letter"} << "";
    QTest::newRow("letter queue, then the A4 queue") << QStringList{"letter", "a4"} << "";
    QTest::newRow("A4, then switched to letter and back within one dialog")
        << QStringList{"a4", "a4,letter,a4"} << "";
    QTest::newRow("letter, then to the file and on to A4")
        << QStringList{"letter", "letter,file,a4"} << "";
    QTest::newRow("A4, then to the file and back to letter")
        << QStringList{"a4", "a4,file,letter"} << "";
    QTest::newRow("a file, then the A4 queue") << QStringList{"file", "a4"} << "";
    QTest::newRow("Properties seen on A4, then the letter queue")
        << QStringList{"a4", "a4,properties,letter"} << "";
    QTest::newRow("Properties seen on the letter queue after A4")
        << QStringList{"a4", "letter,properties"} << "";
    QTest::newRow("Properties seen on letter, then the A4 queue")
        << QStringList{"letter,properties", "letter,properties,a4"} << "";
    QTest::newRow("legal picked in Properties on the A4 queue")
        << QStringList{"letter", "a4,properties=Legal"} << "Legal";
    QTest::newRow("legal picked on A4, then the letter queue")
        << QStringList{"letter", "a4,properties=Legal,letter"} << "";
    QTest::newRow("legal on the letter queue before, then the letter queue again")
        << QStringList{"letter,properties=Legal", "letter"} << "";
    QTest::newRow("legal on the letter queue before, then the A4 queue")
        << QStringList{"letter,properties=Legal", "a4"} << "";
    QTest::newRow("landscape with margins on the A4 queue before, then the letter queue")
        << QStringList{"a4,turned", "letter"} << "";
    QTest::newRow("landscape with margins on the A4 queue before, then A4 again")
        << QStringList{"a4,turned", "a4"} << "";
    QTest::newRow("landscape with margins on letter before, then a file")
        << QStringList{"letter,turned", "file"} << "";
    QTest::newRow("the landscape queue after letter") << QStringList{"letter", "wide"} << "";
    QTest::newRow("letter after the landscape queue") << QStringList{"wide", "wide,letter"} << "";
}

// The real print dialog, a real job each time: whichever printer the dialog ends on, the job
// goes out on that printer's own paper (or on letter for a file), unless the user picked
// another paper in Properties after choosing that printer; Properties shows the job's paper.
void tst_PrintQueue::paperFollowsEveryPrinterChange() {
    QFETCH(QStringList, invoices);
    QFETCH(QString, paper);
    QPrinter& printer = MoneyPrint::ProgramPrinter();
    const QString file = dir_.filePath(QStringLiteral("switched.pdf"));
    for (int i = 0; i < invoices.size(); ++i) {
        const QStringList steps = invoices[i].split(u',');
        QStringList shownInProperties;
        bool seen = false;
        QString chosen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            auto* printers =
                dialog ? dialog->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
            if (!printers)
                return;
            seen = true;
            chosen = printers->currentIndex() == printers->count() - 1 ? QStringLiteral("file")
                                                                       : printers->currentText();
            for (const QString& step : steps) {
                if (step == u"turned") { // as Properties would set them
                    printer.setPageOrientation(QPageLayout::Landscape);
                    printer.setPageMargins(QMarginsF(72, 72, 72, 72), QPageLayout::Point);
                    continue;
                }
                if (!step.startsWith(u"properties")) {
                    printers->setCurrentIndex(step == u"file" ? printers->count() - 1
                                                              : printers->findText(step));
                    chosen = step;
                    continue;
                }
                const QString pick = step.section(u'=', 1);
                QTimer::singleShot(0, [&, pick] {
                    QWidget* sheet = QApplication::activeModalWidget();
                    auto* sizes =
                        sheet ? sheet->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))
                              : nullptr;
                    if (!sizes)
                        return;
                    shownInProperties << sizes->currentText();
                    if (!pick.isEmpty())
                        sizes->setCurrentIndex(sizes->findText(pick, Qt::MatchStartsWith));
                    QMetaObject::invokeMethod(sheet, "accept");
                });
                if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("properties")))
                    button->click();
            }
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                name->setText(file);
            dialog->accept();
        });
        MoneyPrint::SelectPrinter(QStringLiteral("46-%1").arg(i + 1));
        QVERIFY(seen);
        QCOMPARE(shownInProperties.size(), int(invoices[i].count(u"properties")));
        const QString output =
            chosen == u"file" ? file : dir_.filePath(QStringLiteral("cups/out/%1.pdf").arg(chosen));
        QFile::remove(output);
        MoneyPrint::PrintInvoice(SampleInvoice(1));
        // Properties opened just after a printer was chosen shows that printer's own paper.
        for (qsizetype s = 0, shown = 0; s < steps.size(); ++s) {
            if (!steps[s].startsWith(u"properties"))
                continue;
            const QString printerBefore = s > 0 ? steps[s - 1] : QString();
            if (printerBefore == u"a4" || printerBefore == u"letter")
                QVERIFY2(
                    shownInProperties[shown].startsWith(printerBefore == u"a4" ? u"A4" : u"Letter"),
                    qPrintable(shownInProperties[shown]));
            ++shown;
        }
        if (i != invoices.size() - 1)
            continue;
        QVERIFY(!FinishedOutput(output, chosen != u"file").isEmpty());
        const PdfText job = ReadPdf(output);
        const QSizeF sheet = paper == u"Legal"                      ? QSizeF(612, 1008)
                             : chosen == u"a4" || chosen == u"wide" ? QSizeF(595, 842)
                                                                    : QSizeF(612, 792);
        QCOMPARE(job.pageSizes, QList<QSizeF>{sheet});
        // The printer's own orientation and margins, whatever the invoice before had.
        QCOMPARE(printer.pageLayout().orientation(),
                 chosen == u"wide" ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (paper.isEmpty())
            QCOMPARE(printer.pageLayout().margins(),
                     chosen == u"file" ? QMarginsF() : printer.pageLayout().minimumMargins());
        // The layout held the same sheet, so every word is where that printer can print it.
        const QRectF printable =
            chosen == u"file"
                ? QRectF(QPointF(0, 0), sheet)
                : QRectF(QPointF(18, 36), QPointF(sheet.width() - 18, sheet.height() - 36));
        QCOMPARE(WordsOutside(job, printable), QStringList());
    }
    printer.setOutputFileName(QString());
    printer.setPageOrientation(QPageLayout::Portrait);
}

namespace {
// A command of the CUPS client tools on the private scheduler; answers its output.
QString Cups(const QString& socket, const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, QStringList{QStringLiteral("-h"), socket} + arguments);
    tool.waitForFinished(20000);
    return QString::fromUtf8(tool.readAll());
}
} // namespace

void tst_PrintQueue::troubleWithTheJobIsTold_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("trouble");  // what the queue goes through
    QTest::addColumn<QStringList>("told"); // parts of the lines told, none when all is well
    QTest::newRow("a queue that prints") << "a4"
                                         << "" << QStringList();
    QTest::newRow("a queue rejecting jobs")
        << "refusing"
        << "reject"
        << QStringList{
               "The printer \"refusing\" does not accept jobs: the invoice was not printed.",
               "The print service says: Closed for the audit"};
    QTest::newRow("a stopped queue")
        << "stopped"
        << "stop"
        << QStringList{"The printer \"stopped\" is stopped: the invoice waits in its queue",
                       "The print service says: Paper jam in tray 2"};
    QTest::newRow("a queue deleted while the dialog was open")
        << "doomed"
        << "delete"
        << QStringList{"The printer \"doomed\" is no longer there: the invoice was not printed.",
                       "The print service says: "};
    // Its output cannot be written: the scheduler stops the job.
    QTest::newRow("a job the scheduler stops")
        << "broken"
        << "unwritable"
        << QStringList{"The invoice's job on the printer \"broken\" has stopped and has not "
                       "printed.",
                       "The print service says: "};
    // Held on a stopped queue, cancelled there, and the queue started again.
    QTest::newRow("a job cancelled in the queue")
        << "held"
        << "cancel"
        << QStringList{"The invoice's job on the printer \"held\" was cancelled.",
                       "The print service says: "};
}

// After a job to a queue, the print service is asked what became of it; trouble is told with
// the printer's name and the service's reason, and a job that printed gets no word.
void tst_PrintQueue::troubleWithTheJobIsTold() {
    QFETCH(QString, queue);
    QFETCH(QString, trouble);
    QFETCH(QStringList, told);
    if (trouble == u"unwritable")
        Cups(socket_, QStringLiteral("lpadmin"),
             {QStringLiteral("-p"), queue, QStringLiteral("-v"),
              QStringLiteral("file://") + dir_.filePath(QStringLiteral("nosuchfolder/out.pdf"))});
    else if (trouble == u"cancel")
        Cups(socket_, QStringLiteral("cupsdisable"), {queue});
    else if (trouble == u"reject")
        Cups(socket_, QStringLiteral("cupsreject"),
             {QStringLiteral("-r"), QStringLiteral("Closed for the audit"), queue});
    else if (trouble == u"stop")
        Cups(socket_, QStringLiteral("cupsdisable"),
             {QStringLiteral("-r"), QStringLiteral("Paper jam in tray 2"), queue});
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue);
        if (trouble == u"delete") // by someone else, while the dialog was open
            Cups(socket_, QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        return true;
    });
    MoneyPrint::SelectPrinter(QStringLiteral("47-1"));
    try {
        MoneyPrint::PrintInvoice(SampleInvoice(1));
    } catch (const std::exception& failure) {
        QFAIL(failure.what());
    }
    if (trouble == u"cancel") {
        Cups(socket_, QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
        Cups(socket_, QStringLiteral("cupsenable"), {queue});
    }
    QElapsedTimer waited;
    waited.start();
    const QStringList lines = MoneyPrint::PrintedJobTrouble(10000);
    const QString shown = lines.join(u'\n');
    QCOMPARE(lines.isEmpty(), told.isEmpty());
    for (const QString& part : told)
        QVERIFY2(shown.contains(part), qPrintable(shown));
    if (!told.isEmpty()) {
        // The reason is the service's own, never empty.
        QVERIFY2(lines.size() == 2 && lines[1].size() > QString("The print service says: ").size(),
                 qPrintable(shown));
        QVERIFY2(waited.elapsed() < 8000, qPrintable(QString::number(waited.elapsed())));
    }
}

// A scheduler that takes the connection and never answers: no message, and the wait ends.
void tst_PrintQueue::schedulerThatDoesNotAnswerRaisesNoAlarm() {
    QLocalServer silent;
    QVERIFY(silent.listen(dir_.filePath(QStringLiteral("silent.sock"))));
    QList<QLocalSocket*> held;
    connect(&silent, &QLocalServer::newConnection, [&] { held << silent.nextPendingConnection(); });
    const QByteArray before = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", silent.fullServerName().toLocal8Bit());
    QElapsedTimer waited;
    waited.start();
    bool painted = false;
    QTimer paint;
    connect(&paint, &QTimer::timeout, [&] { painted = true; });
    paint.start(100);
    const QStringList lines =
        CupsQueue::WatchJob(QStringLiteral("a4"), QStringLiteral("Invoice 47-2"), 0, 1000);
    qputenv("CUPS_SERVER", before);
    QCOMPARE(lines, QStringList());
    QVERIFY2(waited.elapsed() < 4000, qPrintable(QString::number(waited.elapsed())));
    QVERIFY(painted); // the event loop ran meanwhile: the window was not frozen
}

QTEST_MAIN(tst_PrintQueue)
#include "tst_printqueue.moc"
