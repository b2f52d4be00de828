/*
 * Turns an overdue invoice into a payment reminder: a PDF letter in the data folder plus a record
 * of it in the store. SendReminder drives the other functions: it reads the invoice and its
 * standing, stops if Refusal returns a text, then gathers the letter's facts, picks a free name,
 * writes the file and adds the record last. Nothing is kept between calls; the store and the
 * drawing function come from the caller, and failures leave as exceptions.
 */
#include "records/Reminders.h"

#include "app/FileRoutines.h"
#include "records/InvoiceJournal.h"

#include <QLocale>

namespace Reminders {
using namespace FileRoutines;

QString Refusal(const StoredInvoice& invoice, const PaymentStanding& standing) {
    const QString number = invoice.key();
    // Tested before the overdue check, so a credit note is refused whatever its standing says.
    if (invoice.creditsId != 0 || standing.status == PaymentStatus::CreditNote)
        return QStringLiteral("%1 is a credit note: a credit note gets no payment reminder.")
            .arg(number);
    if (standing.status == PaymentStatus::Overdue)
        return QString();
    QString why;
    // The missing due date comes first because the next branch prints that date.
    if (!invoice.data.dueDate.isValid())
        why = QStringLiteral("it has no due date (no payment terms were set when it was "
                             "printed)");
    else if (standing.status == PaymentStatus::Open || standing.status == PaymentStatus::PartlyPaid)
        why = QStringLiteral("it is due on %1")
                  .arg(QLocale().toString(invoice.data.dueDate, QLocale::ShortFormat));
    else
        why = QStringLiteral("it is %1").arg(PaymentStatusName(standing.status).toLower());
    return QStringList{QStringLiteral("Invoice %1 is not overdue: %2.").arg(number, why),
                       QStringLiteral("Only an overdue invoice gets a payment reminder.")}
        .join(QStringLiteral("\r\n"));
}

ReminderLetterData LetterOf(const StoredInvoice& invoice, const PaymentStanding& standing,
                            const QDate& today, const QString& sentence) {
    ReminderLetterData letter;
    letter.invoice = invoice.data;
    letter.number = invoice.key();
    letter.date = today;
    letter.open = standing.open;
    letter.daysOverdue = standing.daysOverdue;
    letter.sentence = sentence;
    return letter;
}

QString ReminderFileName(const StoredInvoice& invoice, const QDate& today) {
    // The archive copy's folder and name when it is one plain file of a year's folder.
    const QString copy = invoice.pdfFile;
    // "2026/45-1.pdf" splits into "2026" and "45-1.pdf". The second part takes everything after
    // the first slash, so the slash count below is what rejects deeper paths. An empty pdfFile has
    // no slash and falls to the else branch, and the leading-dot tests keep out a folder such as
    // "..".
    const QString copyFolder = copy.section(u'/', 0, 0);
    const QString copyFile = copy.section(u'/', 1);
    QString folder, base;
    if (copy.count(u'/') == 1 && !copyFolder.isEmpty() && !copyFolder.startsWith(u'.') &&
        !copyFile.startsWith(u'.') && copyFile.endsWith(QLatin1String(".pdf")) &&
        copyFile.size() > 4) {
        folder = copyFolder;
        // Drops ".pdf": "45-1.pdf" gives "45-1", and the letter becomes
        // "45-1-reminder-2026-03-01.pdf".
        base = copyFile.chopped(4);
    } else {
        const int year = invoice.data.date.isValid() ? invoice.data.date.year() : invoice.year;
        folder = QString::number(year);
        base = InvoiceJournal::FileBase(invoice.key());
    }
    const QString dataFolder = InvoiceJournal::FolderName + u'/' + folder;
    MakeDataFolder(dataFolder);
    return folder + u'/' +
           InvoiceJournal::FreeFileName(DataFilePath(dataFolder),
                                        base + QStringLiteral("-reminder-") +
                                            today.toString(Qt::ISODate),
                                        QStringLiteral(".pdf"));
}

SentReminder SendReminder(InvoiceStore& store, qint64 invoiceId, const QDate& today,
                          const QString& sentence, const RenderLetter& render) {
    // Both are read by id for the same day, so the refusal check and the days overdue in the
    // letter rest on one standing.
    const std::optional<StoredInvoice> invoice = store.invoice(invoiceId);
    const std::optional<PaymentStanding> standing = store.standing(invoiceId, today);
    if (!invoice || !standing)
        throw LorvexFailure(QStringLiteral("The invoice is no longer in the invoice store."));
    const QString refusal = Refusal(*invoice, *standing);
    if (!refusal.isEmpty())
        throw LorvexFailure(refusal);

    SentReminder sent;
    sent.letter = LetterOf(*invoice, *standing, today, sentence);
    // The store records this path without the Invoices folder; the file routines need it with the
    // folder in front.
    const QString relative = ReminderFileName(*invoice, today);
    const QString name = InvoiceJournal::FolderName + u'/' + relative;
    sent.path = DataFilePath(name);
    // Written whole or not at all: nothing is recorded for a letter that is not there.
    ReplaceDataFile(name, render(sent.letter, invoice->sheet, name));
    try {
        sent.reminder = StoredReminder{store.addReminder(invoiceId, today, relative), invoiceId,
                                       today, relative};
    } catch (...) {
        // A LorvexFailure from the delete is caught here so that the rethrow below still carries
        // the store's own error.
        try {
            DeleteDataFile(name);
        } catch (const LorvexFailure&) {
            // The letter stays; the message names the failure of the record.
        }
        throw;
    }
    return sent;
}

} // namespace Reminders
