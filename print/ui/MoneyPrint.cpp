#include "print/ui/MoneyPrint.h"

#include "print/GlyphCheck.h"
#include "print/PrintLayout.h"
#include "print/ui/CupsQueue.h"
#include "print/ui/PrinterDeviceSurface.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace {
// A printer's PDF output starts on A4 whatever the locale, with small margins of its own, and
// takes over the paper, orientation and margins of the printer chosen before it. A job to a
// file starts on the invoice's own page instead: upright letter, printable to its edges; the
// user may choose other paper, orientation or margins in the dialog's properties.
void LetterForFiles(QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(), QPageLayout::Point));
}

// A queue's own page: its default paper and orientation, inside its own margins. Qt's dialog
// keeps the orientation and margins of the printer chosen before, and of the previous job,
// whichever printer is chosen now.
void QueueDefaults(QPrinter& printer, const QString& queue) {
    if (printer.printerName() != queue)
        printer.setPrinterName(queue);
    QPageSize paper = QPrinterInfo::printerInfo(queue).defaultPageSize();
    if (!paper.isValid())
        paper = QPageSize(QPageSize::Letter);
    const QPageLayout::Orientation orientation =
        CupsQueue::DefaultOrientation(queue).value_or(QPageLayout::Portrait);
    printer.setPageOrientation(orientation);
    printer.setPageSize(paper);
    // Its own margins: the least it can print inside.
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

// The chosen printer's own page, as the dialog opens and at every change of printer in it.
void PrintersOwnPage(QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        LetterForFiles(printer);
    else if (!printer.printerName().isEmpty())
        QueueDefaults(printer, printer.printerName());
}

std::function<bool(QPrinter&)>& DialogHandler() {
    static std::function<bool(QPrinter&)> handler;
    return handler;
}

// While a test answers for the dialog, no job may reach a real printer: the printer starts on
// a scratch PDF file, which the test's handler may replace with an output of its own.
bool RunDialogHandler(QPrinter& printer) {
    static QTemporaryDir scratch;
    printer.setOutputFormat(QPrinter::PdfFormat);
    LetterForFiles(printer);
    printer.setOutputFileName(scratch.filePath(QStringLiteral("invoice.pdf")));
    return DialogHandler()(printer);
}

// The job handed to a queue last, to ask the print service about it.
struct SentJob {
    QString queue; // empty: the last job went to a file
    QString name;
    int afterId = 0;
};
SentJob& LastJob() {
    static SentJob job;
    return job;
}

std::function<void(QPrintPreviewDialog&)>& PreviewHandler() {
    static std::function<void(QPrintPreviewDialog&)> handler;
    return handler;
}

// The preview's own print, page setup and orientation buttons would print an invoice without
// its confirmation (its number never used up) or show a page other than the job's.
void RemovePrintingActions(QPrintPreviewDialog& dialog) {
    const QStringList removed{QCoreApplication::translate("QPrintPreviewDialog", "Print"),
                              QCoreApplication::translate("QPrintPreviewDialog", "Page setup"),
                              QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
                              QCoreApplication::translate("QPrintPreviewDialog", "Landscape")};
    for (QAction* action : dialog.findChildren<QAction*>())
        if (removed.contains(action->text())) {
            action->setVisible(false);
            action->setEnabled(false);
        }
}

// The toolkit's preview names none of its boxes, so a screen reader would read them as blank:
// the page number, the zoom and the view of the pages get names like the program's own boxes.
void NamePreviewControls(QPrintPreviewDialog& dialog) {
    const QString zoom = QStringLiteral("Zoom");
    for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
        box->setAccessibleName(zoom);
        if (box->lineEdit())
            box->lineEdit()->setAccessibleName(zoom);
    }
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parentWidget()))
            edit->setAccessibleName(QStringLiteral("Page Number"));
    if (auto* pages = dialog.findChild<QPrintPreviewWidget*>())
        for (QWidget* view : pages->findChildren<QWidget*>())
            if (view->focusPolicy() != Qt::NoFocus)
                view->setAccessibleName(QStringLiteral("Invoice Pages"));
}

// Whole invoices only. Qt's own dialog on Linux keeps its page range and page set choices
// usable whatever its options say, so they are switched off each time the dialog shows (it
// sets its widgets up again then).
class WholeInvoicePrintDialog : public QPrintDialog {
public:
    WholeInvoicePrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
        // Qt's dialog carries the paper, orientation and margins of the printer chosen before
        // over to the one chosen now, and its properties then offer them. The page follows
        // the printer instead: as the dialog opens and whenever its printer changes, the page
        // is the chosen printer's own (upright letter for the PDF output, the list's last
        // entry); what the user then picks in its properties stands. The toolkit has no signal
        // for a change of printer: the dialog's own list of printers is watched. The dialog has
        // switched the printer's output when this runs, and builds its properties afresh from
        // the printer.
        PrintersOwnPage(*printer);
        if (auto* printers = findChild<QComboBox*>(QStringLiteral("printers")))
            connect(printers, &QComboBox::currentIndexChanged, this, [printer, printers](int i) {
                if (i == printers->count() - 1)
                    LetterForFiles(*printer);
                else if (i >= 0)
                    QueueDefaults(*printer, printers->itemText(i));
            });
    }

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        for (const char* name : {"gbPrintRange", "pageSetLabel", "pageSetCombo"})
            if (auto* widget = findChild<QWidget*>(QLatin1String(name)))
                widget->setEnabled(false);
    }
};

bool RunPrintDialog(QPrinter& printer) {
    // The PDF output stays available, since a desktop may have no other printer.
    WholeInvoicePrintDialog dialog(&printer, QApplication::activeWindow());
    // The paper is the user's choice (the printer's own to begin with), in the dialog's
    // properties.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

// Every page of the invoice prints, whatever range the dialog handed back: a page without the
// totals is no invoice.
void PrintEveryPage(QPrinter& printer) {
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
}

// The job carries the invoice's name, so that the printer queue shows it and the dialog
// offers it as the PDF file's name. A file name the dialog kept from the previous invoice
// moves on to this one, in the same folder, so that printing to a file never silently
// overwrites the invoice printed before.
void NameJob(QPrinter& printer, const QString& jobName) {
    const QString previous = printer.docName();
    const QFileInfo file(printer.outputFileName());
    if (!previous.isEmpty() && file.completeBaseName() == previous && file.suffix() == u"pdf")
        printer.setOutputFileName(file.dir().filePath(jobName + QStringLiteral(".pdf")));
    printer.setDocName(jobName);
}
} // namespace

namespace MoneyPrint {

QPrinter& ProgramPrinter() {
    // Starts on the system's default printer; the one chosen in the dialog is kept for the
    // rest of the run. The system's own printer settings are never changed.
    static QPrinter printer(QPrinter::HighResolution);
    static const bool paperChosen = [] {
        LetterForFiles(printer);
        return true;
    }();
    Q_UNUSED(paperChosen);
    return printer;
}

void SetPrintDialogHandler(std::function<bool(QPrinter&)> handler) {
    DialogHandler() = std::move(handler);
}

QString JobName(const QString& invoiceNumber) {
    return QStringLiteral("Invoice ") + invoiceNumber;
}

void SelectPrinter(const QString& invoiceNumber) {
    QPrinter& printer = ProgramPrinter();
    const int copiesBefore = printer.copyCount();
    printer.setCollateCopies(true);
    NameJob(printer, JobName(invoiceNumber));
    PrintEveryPage(printer);
    const bool accepted = DialogHandler() ? RunDialogHandler(printer) : RunPrintDialog(printer);
    PrintEveryPage(printer);
    if (!accepted) {
        printer.setCopyCount(copiesBefore);
        throw PrintCancelled();
    }
    const qint16 copies = static_cast<qint16>(std::clamp(printer.copyCount(), 1, 32767));
    printer.setCopyCount(copies);
}

void PrintInvoiceTo(QPrinter& printer, const InvoicePrintData& data) {
    // The job is composed in full before anything is sent, so a failure on the way leaves
    // nothing half printed.
    PrinterDeviceSurface surface(printer);
    PrintLayout::PrintInvoiceOn(surface, data);
}

void PrintInvoice(const InvoicePrintData& data) {
    QPrinter& printer = ProgramPrinter();
    SentJob& job = LastJob();
    job = SentJob();
    const bool toQueue =
        printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
    const int afterId = toQueue ? CupsQueue::LastJobId(printer.printerName()) : 0;
    PrintInvoiceTo(printer, data);
    if (toQueue)
        job = SentJob{printer.printerName(), printer.docName(), afterId};
}

QStringList UndrawableCharacters(const InvoicePrintData& data) {
    // The invoice's own font as the printer gets it; its bold weight draws the same characters.
    const QFont font = PrinterDeviceSurface::DeviceFont(SurfaceFont{QStringLiteral("Ariel"), 10});
    const QList<GlyphCheck::BoxMissing> missing =
        GlyphCheck::Missing(GlyphCheck::InvoiceTexts(data), font);
    return missing.isEmpty() ? QStringList() : GlyphCheck::MessageLines(missing);
}

QStringList PrintedJobTrouble(int timeoutMs) {
    const SentJob job = LastJob();
    if (job.queue.isEmpty())
        return {};
    return CupsQueue::WatchJob(job.queue, job.name, job.afterId, timeoutMs);
}

void SetPreviewDialogHandler(std::function<void(QPrintPreviewDialog&)> handler) {
    PreviewHandler() = std::move(handler);
}

void PreviewInvoice(const InvoicePrintData& data, QWidget* parent) {
    // A printer of its own, on the same device and paper as the program's, so that texts
    // measure and pages fit as they will print; one copy, and no output file that the preview
    // could touch.
    QPrinter printer(QPrinter::HighResolution);
    const QPrinter& program = ProgramPrinter();
    if (program.outputFormat() == QPrinter::NativeFormat && !program.printerName().isEmpty())
        printer.setPrinterName(program.printerName());
    else
        printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    printer.setPageLayout(program.pageLayout());

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    RemovePrintingActions(dialog);
    NamePreviewControls(dialog);
    // The preview widget paints from inside the toolkit: nothing may escape into it. A page
    // that cannot be drawn leaves the preview empty, and the invoice is untouched.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&data](QPrinter* target) {
                         try {
                             PrintInvoiceTo(*target, data);
                         } catch (...) {
                         }
                     });
    if (PreviewHandler())
        PreviewHandler()(dialog);
    else
        dialog.exec();
}

} // namespace MoneyPrint
