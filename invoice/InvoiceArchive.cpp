/*
 * Files a confirmed invoice twice, as a PDF in a folder for its year and as a record in a CSV
 * journal. ArchiveInvoice picks a free name, has the printing routine draw the document, stores it
 * and then adds the journal record, so the record can name the finished file. Failures travel
 * through the helpers as exceptions; KeepPrintedInvoice and OpenInvoicesFolder turn them into
 * message boxes.
 */
#include "invoice/InvoiceArchive.h"

#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "print/MoneyPrint.h"
#include "print/PrintLayout.h"
#include "print/PrinterDeviceSurface.h"

#include <QFileInfo>
#include <QPrinter>
#include <QUrl>

namespace InvoiceArchive {
namespace {

using namespace LorvexRoutines;

// The invoice number as a file name: anything but letters, digits and hyphens becomes "_".
QString FileBase(const QString& number) {
    // Trimming comes first so that outer spaces do not turn into underscores: " 12/3 " gives
    // "12_3".
    QString base = number.trimmed();
    for (QChar& c : base)
        if (!(c.isLetterOrNumber() || c == u'-'))
            c = u'_';
    return base.isEmpty() ? QStringLiteral("invoice") : base;
}

// The amount of a printed currency text, as a plain number; empty when the text holds none.
QString PlainAmountOfText(const QString& text) {
    const MoneyReading reading = ReadLocaleMoney(text);
    return reading.ok() ? PlainAmount(reading.value) : QString();
}

// An invoice without a valid date counts as printed today; the year folder and the journal's date
// both take their day from here.
QDate PrintedDay(const InvoicePrintData& data) {
    return data.date.isValid() ? data.date : Services::Today();
}

// The invoice drawn by the printing routine as the PDF document for the data file `name`.
QByteArray RenderPdf(const InvoicePrintData& data, const QString& number, const QString& name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(DataFilePath(name));
    printer.setDocName(MoneyPrint::JobName(number));
    PrinterDeviceSurface surface(printer, PrinterDeviceSurface::Output::Document);
    try {
        MoneyPrint::PrintInvoiceOn(surface, data);
        return surface.PdfDocument();
    } catch (const LorvexFailure&) {
        // A LorvexFailure passes on with its own message; other exceptions are reported through
        // FailFile with the path of the PDF.
        throw;
    } catch (const std::exception& error) {
        FailFile(QStringLiteral("The file could not be written."), DataFilePath(name),
                 QString::fromUtf8(error.what()));
    }
}

void AddJournalLine(const QStringList& fields) {
    QByteArray journal;
    const CsvDataFile file = JournalFile();
    const QFileInfo info(DataFilePath(JournalName));
    // exists() is false for a symbolic link whose target is gone. Testing the link as well sends
    // it through the read, where a failure sets it aside, instead of taking the journal for
    // missing.
    if (info.exists() || info.isSymLink()) {
        QString fault;
        if (const std::optional<CsvFileContents> contents = ReadCsvDataFile(file, &fault))
            journal = contents->bytes;
        else
            SetAsideUnreadable(file, fault);
    }
    // A journal that is missing, set aside or zero bytes long starts with the header. One whose
    // last record lacks a line end gets it first, or the new record would run on in the same line.
    if (journal.isEmpty())
        journal = CsvRecord(JournalHeader());
    else if (!journal.endsWith('\n'))
        journal += "\r\n";
    journal += CsvRecord(fields);
    // The whole journal is written back, old bytes included, so whatever was not read into
    // `journal` above would be lost here.
    ReplaceDataFile(JournalName, journal);
}

} // namespace

QStringList JournalFields(const InvoicePrintData& data, const QString& number,
                          const QString& pdfFile) {
    return {number,
            PrintedDay(data).toString(Qt::ISODate),
            data.customerName,
            data.reference,
            PlainAmountOfText(data.subTotal),
            PlainAmountOfText(data.tax),
            PlainAmountOfText(data.labor),
            PlainAmountOfText(data.shipping),
            PlainAmountOfText(data.misc),
            PlainAmountOfText(data.grandTotal),
            PlainAmountOfText(data.discount),
            pdfFile};
}

QString ArchiveInvoice(const InvoicePrintData& data, const QString& number) {
    const QString year = QString::number(PrintedDay(data).year());
    const QString yearFolder = FolderName + u'/' + year;
    // The folder is made before FreeFileName looks in it for a name.
    MakeDataFolder(yearFolder);
    const QString pdf =
        FreeFileName(DataFilePath(yearFolder), FileBase(number), QStringLiteral(".pdf"));
    const QString name = yearFolder + u'/' + pdf;
    ReplaceDataFile(name, RenderPdf(data, number, name));
    const QString relative = year + u'/' + pdf;
    AddJournalLine(JournalFields(data, number, relative));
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

void OpenInvoicesFolder() {
    try {
        MakeDataFolder(FolderName);
    } catch (const LorvexFailure& failure) {
        Services::MsgBox(failure.message());
        return;
    }
    Services::OpenUrl(QUrl::fromLocalFile(DataFilePath(FolderName)));
}

} // namespace InvoiceArchive
