#include "records/ui/InvoiceArchive.h"

#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "print/PrintLayout.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/CustomerRecords.h"

#include <QDir>
#include <QPrinter>
#include <QUrl>
#include <algorithm>
#include <cstdint>

namespace InvoiceArchive {
namespace {

using namespace FileRoutines;

// The invoice number as a file name: anything but letters, digits and hyphens becomes "_".
QString FileBase(const QString& number) {
    QString base = number.trimmed();
    for (QChar& c : base)
        if (!(c.isLetterOrNumber() || c == u'-'))
            c = u'_';
    return base.isEmpty() ? QStringLiteral("invoice") : base;
}

// The invoice drawn by the printing routine as the PDF document for the data file `name`, on
// the sheet the program's printer printed it on: the same paper, the pages placed the same.
QByteArray RenderPdf(const InvoicePrintData& data, const QString& number, const QString& name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(DataFilePath(name));
    printer.setDocName(MoneyPrint::JobName(number));
    PrinterDeviceSurface surface(printer, PrinterDeviceSurface::Output::Document,
                                 PrinterDeviceSurface::SheetOf(MoneyPrint::ProgramPrinter()));
    try {
        PrintLayout::PrintInvoiceOn(surface, data);
        return surface.PdfDocument();
    } catch (const LorvexFailure&) {
        throw;
    } catch (const std::exception& error) {
        FailFile(QStringLiteral("The file could not be written."), DataFilePath(name),
                 QString::fromUtf8(error.what()));
    }
}

} // namespace

QString ArchiveInvoice(const InvoicePrintData& data, const QString& number) {
    const QString year = QString::number(InvoiceJournal::PrintedDay(data).year());
    const QString yearFolder = InvoiceJournal::FolderName + u'/' + year;
    MakeDataFolder(yearFolder);
    const QString pdf = InvoiceJournal::FreeFileName(DataFilePath(yearFolder), FileBase(number),
                                                     QStringLiteral(".pdf"));
    const QString name = yearFolder + u'/' + pdf;
    ReplaceDataFile(name, RenderPdf(data, number, name));
    const QString relative = year + u'/' + pdf;
    InvoiceJournal::AppendJournalLine(InvoiceJournal::JournalFields(data, number, relative));
    return relative;
}

void KeepPrintedInvoice(const InvoicePrintData& data, const QString& number) {
    try {
        ArchiveInvoice(data, number);
    } catch (const LorvexFailure& failure) {
        Services::MsgBox(failure.message());
    } catch (const std::exception& failure) {
        Services::MsgBox(QString::fromUtf8(failure.what()));
    }
}

void KeepConfirmedInvoice(const InvoicePrintData& data, const QString& number,
                          const CustomerFields& customer, const QDate& day) {
    KeepPrintedInvoice(data, number);
    CustomerRecords::RememberPrintedCustomer(customer, day);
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
