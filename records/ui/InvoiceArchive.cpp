#include "records/ui/InvoiceArchive.h"

#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "print/PrintLayout.h"
#include "print/ReminderLetter.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/EInvoice.h"
#include "records/FacturXPdf.h"

#include <QDateTime>
#include <QDir>
#include <QPrinter>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <functional>

namespace InvoiceArchive {
namespace {

using namespace FileRoutines;

// A layout drawn by `draw` as the PDF document for the data file `name`, on the sheet the
// program's printer printed the invoice on: the same paper, the pages placed the same.
QByteArray RenderLayoutPdf(const std::function<void(PrinterSurface&)>& draw, const QString& docName,
                           const QString& name, const PrintSheet& sheet, bool pdfA = false) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The PDF/A mode embeds every font whole and writes the sRGB output intent: the ground an
    // e-invoice is finished on.
    if (pdfA)
        printer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    printer.setOutputFileName(DataFilePath(name));
    printer.setDocName(docName);
    PrinterDeviceSurface surface(printer, PrinterDeviceSurface::Output::Document, sheet);
    try {
        draw(surface);
        return surface.PdfDocument();
    } catch (const LorvexFailure&) {
        throw;
    } catch (const std::exception& error) {
        FailFile(QStringLiteral("The file could not be written."), DataFilePath(name),
                 QString::fromUtf8(error.what()));
    }
}

// The invoice drawn by the printing routine.
QByteArray RenderPdf(const InvoicePrintData& data, const QString& number, const QString& name,
                     const PrintSheet& sheet, bool pdfA = false) {
    return RenderLayoutPdf(
        [&data](PrinterSurface& surface) { PrintLayout::PrintInvoiceOn(surface, data); },
        MoneyPrint::JobName(number), name, sheet, pdfA);
}

} // namespace

QString WriteStoredCopy(const StoredInvoice& invoice, const ProgramStore::PlannedCopy& planned) {
    const QString year = QString::number(invoice.data.date.year());
    const QString yearFolder = InvoiceJournal::FolderName + u'/' + year;
    // The name recorded before a stop, when it is one of this year's folder and no path.
    QString relative = invoice.pdfFile;
    const QString file = relative.section(u'/', 1);
    if (relative.section(u'/', 0, 0) != year || file.isEmpty() || file.contains(u'/') ||
        file.startsWith(u'.') || !file.endsWith(QStringLiteral(".pdf"))) {
        MakeDataFolder(yearFolder);
        relative = year + u'/' +
                   InvoiceJournal::FreeFileName(DataFilePath(yearFolder),
                                                InvoiceJournal::FileBase(invoice.key()),
                                                QStringLiteral(".pdf"));
        if (planned)
            planned(relative);
    }
    MakeDataFolder(yearFolder);
    const QString name = InvoiceJournal::FolderName + u'/' + relative;
    if (invoice.einvoice.isEmpty()) {
        ReplaceDataFile(name, RenderPdf(invoice.data, invoice.key(), name, invoice.sheet));
        return relative;
    }
    // The e-invoice: the copy drawn as a PDF/A, its XML made from the stored facts and embedded.
    const EInvoiceFile made = MakeEInvoice(invoice, name);
    // XRechnung's XML is also kept beside the PDF, under the PDF's name.
    if (made.xrechnung)
        ReplaceDataFile(name.chopped(4) + QStringLiteral(".xml"), made.xml);
    ReplaceDataFile(name, made.pdf);
    return relative;
}

EInvoiceFile MakeEInvoice(const StoredInvoice& invoice, const QString& name) {
    const auto facts = EInvoice::FactsFromJson(invoice.einvoice);
    if (!facts)
        FailFile(QStringLiteral("The e-invoice could not be made."), DataFilePath(name),
                 QStringLiteral("its facts in the invoice store are damaged"));
    // Checked before the print; a fault here is the program's, and no file is labelled an
    // e-invoice that fails the check.
    const QList<EInvoice::Problem> problems = EInvoice::Preflight(*facts);
    if (!problems.isEmpty())
        FailFile(QStringLiteral("The e-invoice could not be made."), DataFilePath(name),
                 EInvoice::PreflightMessage(problems));
    EInvoiceFile made;
    made.xrechnung = facts->format == EInvoice::Format::XRechnung;
    made.xml = EInvoice::WriteCii(*facts);
    FacturXPdf::Attachment attachment;
    attachment.xml = made.xml;
    if (made.xrechnung) {
        attachment.fileName = QStringLiteral("xrechnung.xml");
        attachment.conformance = QStringLiteral("XRECHNUNG");
    }
    attachment.title = MoneyPrint::JobName(invoice.key());
    attachment.made = QDateTime::currentDateTime();
    made.pdf = FacturXPdf::Finish(RenderPdf(invoice.data, invoice.key(), name, invoice.sheet, true),
                                  attachment);
    return made;
}

QByteArray RenderReminderPdf(const ReminderLetterData& letter, const PrintSheet& sheet,
                             const QString& name) {
    return RenderLayoutPdf(
        [&letter](PrinterSurface& surface) { PrintLayout::PrintReminderOn(surface, letter); },
        QStringLiteral("Payment reminder: Invoice ") + letter.number, name, sheet);
}

void OpenInvoicesFolder() {
    try {
        MakeDataFolder(InvoiceJournal::FolderName);
    } catch (const LorvexFailure& failure) {
        Services::MsgBox(failure.message());
        return;
    }
    if (!Services::OpenUrl(QUrl::fromLocalFile(DataFilePath(InvoiceJournal::FolderName))))
        Services::MsgBox(QStringList{
            QStringLiteral("The desktop could not open the folder of printed invoices."),
            QStringLiteral("Folder: ") +
                QDir::toNativeSeparators(DataFilePath(InvoiceJournal::FolderName)),
            QStringLiteral("Its files can be opened from any file manager.")});
}

} // namespace InvoiceArchive
