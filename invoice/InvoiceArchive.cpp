#include "invoice/InvoiceArchive.h"

#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "print/MoneyPrint.h"
#include "print/PrintLayout.h"
#include "print/PrinterDeviceSurface.h"

#include <QDir>
#include <QPrinter>
#include <QUrl>
#include <cstdint>

namespace InvoiceArchive {
namespace {

using namespace LorvexRoutines;

// The invoice number as a file name: anything but letters, digits and hyphens becomes "_".
QString FileBase(const QString& number) {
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
        throw;
    } catch (const std::exception& error) {
        FailFile(QStringLiteral("The file could not be written."), DataFilePath(name),
                 QString::fromUtf8(error.what()));
    }
}

} // namespace

QString PlainAmount(Money amount) {
    const std::int64_t cents = amount.roundedTo(2).units() / 100;
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(qulonglong(magnitude / 100))
        .arg(qulonglong(magnitude % 100), 2, 10, QChar(u'0'));
}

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
    MakeDataFolder(yearFolder);
    const QString pdf =
        FreeFileName(DataFilePath(yearFolder), FileBase(number), QStringLiteral(".pdf"));
    const QString name = yearFolder + u'/' + pdf;
    ReplaceDataFile(name, RenderPdf(data, number, name));
    const QString relative = year + u'/' + pdf;
    AppendJournalLine(JournalFields(data, number, relative));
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
