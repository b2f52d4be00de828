#include "invoice/InvoiceArchive.h"

#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "print/MoneyPrint.h"
#include "print/PrintLayout.h"
#include "print/PrinterDeviceSurface.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <cstdint>

namespace InvoiceArchive {
namespace {

using namespace LorvexRoutines;

QString Native(const QString& name) {
    return QDir::toNativeSeparators(DataFilePath(name));
}

// The invoice number as a file name: anything but letters, digits and hyphens becomes "_".
QString FileBase(const QString& number) {
    QString base = number.trimmed();
    for (QChar& c : base)
        if (!(c.isLetterOrNumber() || c == u'-'))
            c = u'_';
    return base.isEmpty() ? QStringLiteral("invoice") : base;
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

// Why the journal's contents cannot be extended, or an empty text when they can.
QString JournalFault(const QByteArray& contents) {
    const std::optional<QList<QStringList>> records = ParseCsv(contents);
    if (!records)
        return QStringLiteral("it is not well-formed CSV in UTF-8");
    if (records->isEmpty())
        return QString();
    const QStringList header = JournalHeader();
    if (records->first() != header)
        return QStringLiteral("its first line is not the journal's header");
    for (qsizetype i = 1; i < records->size(); ++i)
        if ((*records)[i].size() != header.size())
            return QStringLiteral("line %1 does not have %2 fields").arg(i + 1).arg(header.size());
    return QString();
}

// The journal as it stands, or nullopt (with the reason) when it cannot be read or extended.
std::optional<QByteArray> ReadJournal(const QFileInfo& info, QString* fault) {
    if (!info.isFile()) {
        *fault = QStringLiteral("it is not an ordinary file");
        return std::nullopt;
    }
    QByteArray contents;
    try {
        OpenInputFile(JournalName);
        const int number = FileNumber;
        contents = ReadOpenFile(number, info.size() + 1);
        CloseFile(number);
    } catch (const LorvexFailure& failure) {
        CloseAllFiles();
        *fault = failure.message().section(QStringLiteral("Error: "), -1);
        return std::nullopt;
    }
    *fault = JournalFault(contents);
    if (!fault->isEmpty())
        return std::nullopt;
    return contents;
}

void AddJournalLine(const QStringList& fields) {
    QByteArray journal;
    const QFileInfo info(DataFilePath(JournalName));
    if (info.exists() || info.isSymLink()) {
        QString fault;
        if (const std::optional<QByteArray> contents = ReadJournal(info, &fault)) {
            journal = *contents;
        } else {
            // Kept aside as it is, under a name that takes nothing else's place.
            const QString aside =
                FreeFileName(DataFilePath(FolderName), QStringLiteral("journal unreadable"),
                             QStringLiteral(".csv"));
            RenameDataFile(JournalName, FolderName + u'/' + aside);
            Services::MsgBox(
                QStringList{QStringLiteral("The invoice journal %1 could not be read: %2.")
                                .arg(Native(JournalName), fault),
                            QStringLiteral("It was kept as %1 and a new journal was started.")
                                .arg(Native(FolderName + u'/' + aside))});
        }
    }
    if (journal.isEmpty())
        journal = CsvRecord(JournalHeader());
    else if (!journal.endsWith('\n'))
        journal += "\r\n";
    journal += CsvRecord(fields);
    ReplaceDataFile(JournalName, journal);
}

} // namespace

QStringList JournalHeader() {
    return {
        QStringLiteral("Number"),    QStringLiteral("Date"),      QStringLiteral("Customer"),
        QStringLiteral("Reference"), QStringLiteral("Sub-total"), QStringLiteral("Tax"),
        QStringLiteral("Labor"),     QStringLiteral("Shipping"),  QStringLiteral("Miscellaneous"),
        QStringLiteral("Total"),     QStringLiteral("Discount"),  QStringLiteral("PDF file")};
}

QString PlainAmount(Money amount) {
    // Two places, or the currency's own where it shows more (the Kuwaiti dinar's three), so that
    // the parts of an invoice add up to its total here as on the paper.
    const int places = std::max(2, CurrencyDecimals());
    const std::int64_t step = places >= 4 ? 1 : places == 3 ? 10 : 100;
    const std::int64_t scaled = amount.roundedTo(places).units() / step;
    const bool negative = scaled < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(scaled) : std::uint64_t(scaled);
    const std::uint64_t unit = Money::Scale / step;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(qulonglong(magnitude / unit))
        .arg(qulonglong(magnitude % unit), places, 10, QChar(u'0'));
}

QString FreeFileName(const QString& folder, const QString& base, const QString& suffix) {
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name =
            n == 1 ? base + suffix : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        const QFileInfo info(dir.filePath(name));
        if (!info.exists() && !info.isSymLink())
            return name;
    }
}

QStringList JournalFields(const InvoicePrintData& data, const QString& number,
                          const QString& pdfFile) {
    return {number,
            PrintedDay(data).toString(Qt::ISODate),
            data.customerName,
            data.reference,
            PlainAmount(data.exact.subTotal),
            PlainAmount(data.exact.tax),
            PlainAmount(data.exact.labor),
            PlainAmount(data.exact.shipping),
            PlainAmount(data.exact.misc),
            PlainAmount(data.exact.grandTotal),
            PlainAmount(data.exact.discount),
            pdfFile};
}

QByteArray CsvRecord(const QStringList& fields) {
    QStringList written;
    for (const QString& field : fields) {
        const bool quoted = field.contains(u',') || field.contains(u'"') || field.contains(u'\r') ||
                            field.contains(u'\n') || field.startsWith(u' ') || field.endsWith(u' ');
        written << (quoted ? u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"'
                           : field);
    }
    return written.join(u',').toUtf8() + "\r\n";
}

std::optional<QList<QStringList>> ParseCsv(const QByteArray& contents) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(contents);
    if (decoder.hasError())
        return std::nullopt;
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool fieldQuoted = false;
    qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    const auto endRecord = [&] {
        record << field;
        // A blank line between records holds no record.
        if (!(record.size() == 1 && record[0].isEmpty() && !fieldQuoted))
            records << record;
        record.clear();
        field.clear();
        fieldQuoted = false;
    };
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'"' && field.isEmpty() && !fieldQuoted) {
            // A quoted field: up to the closing quote; "" stands for one quote.
            fieldQuoted = true;
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt; // the quote never closes
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                    } else {
                        break;
                    }
                } else {
                    field += text[i];
                }
            }
            ++i;
            if (i < text.size() && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                return std::nullopt; // text after the closing quote
            continue;
        }
        if (c == u',') {
            record << field;
            field.clear();
            fieldQuoted = false;
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            endRecord();
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        } else {
            if (fieldQuoted)
                return std::nullopt;
            field += c;
            ++i;
        }
    }
    if (!field.isEmpty() || fieldQuoted || !record.isEmpty())
        endRecord();
    return records;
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
    if (!Services::OpenUrl(QUrl::fromLocalFile(DataFilePath(FolderName))))
        Services::MsgBox(QStringList{
            QStringLiteral("The desktop could not open the folder of printed invoices."),
            QStringLiteral("Folder: ") + Native(FolderName),
            QStringLiteral("Its files can be opened from any file manager.")});
}

} // namespace InvoiceArchive
