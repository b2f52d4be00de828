/*
 * Gives out the one open instance of each window and carries a printed invoice's record between
 * the print command and the invoice store. For an invoice being printed, the record is made first
 * and its key comes back; that key then takes it back, confirms it or keeps its copy. Recording
 * reads the sheet from the program's printer, so the printer has to be chosen before that.
 * StoredPrintSteps binds the same operations into a set of steps for an invoice that is already in
 * the store.
 */
#include "app/ui/Forms.h"

#include "app/Codepage.h"
#include "app/FileRoutines.h"
#include "app/Services.h"
#include "app/ui/FormService.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmSplash.h"
#include "invoice/InvoiceSettings.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/EInvoice.h"
#include "records/InvoiceJournal.h"
#include "records/InvoiceStore.h"
#include "records/ProgramStore.h"
#include "records/ui/InvoiceArchive.h"
#include "records/ui/frmInvoices.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/frmSetup.h"

#include <QLocale>
#include <QPrinter>

namespace {
// Looks for an open form before building one, so repeated calls while a window is open share that
// window and its contents.
template <typename T> T* openOrCreate() {
    if (T* form = FormService::Find<T>())
        return form;
    return FormService::Create<T>();
}
} // namespace

namespace Forms {
frmSplash* Splash() {
    return openOrCreate<frmSplash>();
}
frmSetup* Setup() {
    return openOrCreate<frmSetup>();
}
frmShell* Shell() {
    return openOrCreate<frmShell>();
}
frmInvoice* Invoice() {
    return openOrCreate<frmInvoice>();
}
frmInvoices* Invoices() {
    return openOrCreate<frmInvoices>();
}
frmAbout* About() {
    return openOrCreate<frmAbout>();
}

// An empty answer means printing can be recorded. Otherwise the store's own fault, if it has one,
// comes first and the general line follows it on a line of its own.
QString PrintRecordFault() {
    if (ProgramStore::Ready())
        return {};
    return ProgramStore::Fault().isEmpty()
               ? ProgramStore::NotOpenLine
               : ProgramStore::Fault() + QStringLiteral("\r\n") + ProgramStore::NotOpenLine;
}

qint64 RecordPrintedInvoice(const InvoicePrintData& data, const QString& number,
                            const QList<Money>& lineExtensions, const QList<Money>& linePrices,
                            const QByteArray& einvoice) {
    // The store's conversion gives the base record; the amounts and e-invoice facts passed in then
    // replace whatever it set for those fields.
    StoredInvoice invoice = ProgramStore::StoredInvoiceOf(data, number);
    invoice.lineExtensions = lineExtensions;
    invoice.linePrices = linePrices;
    invoice.einvoice = einvoice;
    // The options in force, as their file writes them.
    invoice.options =
        FromAnsi(Settings::FormatInvoiceOptions(Settings::CurrentInvoiceOptions()).trimmed());
    invoice.sheet = PrinterDeviceSurface::SheetOf(MoneyPrint::ProgramPrinter());
    return ProgramStore::RecordPrinted(invoice);
}

EInvoiceCheck CheckEInvoice(const InvoiceDraft& draft, const InvoicePrintData& data,
                            const QString& number) {
    const InvoiceSettings settings = CurrentInvoiceSettings();
    // Empty facts mark an invoice without an e-invoice: once stored that way, ReplacePrintedFile
    // leaves its printed file alone.
    if (EInvoice::FormatNamed(settings.details.Format) == EInvoice::Format::None)
        return {};
    EInvoice::Facts facts =
        EInvoice::FactsOf(draft, data, settings, QLocale().currencySymbol(QLocale::CurrencyIsoCode),
                          CurrencyDecimals());
    // FactsOf is not given the number, so it is filled in here, before both the preflight and the
    // JSON read the facts.
    facts.number = number;
    const QList<EInvoice::Problem> problems = EInvoice::Preflight(facts, &data);
    // The facts are returned even when there are problems, so a caller has to look at the problems
    // text before going on.
    return {EInvoice::FactsToJson(facts),
            problems.isEmpty() ? QString() : EInvoice::PreflightMessage(problems)};
}

void DiscardPrintedInvoice(qint64 id) {
    ProgramStore::DiscardPrinted(id);
}

void ConfirmPrintedInvoice(qint64 id) {
    ProgramStore::ConfirmPrinted(id);
}

namespace {
// A PDF the user printed to a file becomes the e-invoice at the answer Yes: the kept copy,
// drawn from the same data on the same sheet (the same pages), replaces it atomically. After
// No it stays plain, for its number is handed out again.
void ReplacePrintedFile(qint64 id) {
    const QPrinter& printer = MoneyPrint::ProgramPrinter();
    // Stays empty unless the job went to a PDF file, which ends the work below for a paper
    // printer.
    const QString chosen =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    InvoiceStore* store = ProgramStore::Store();
    if (chosen.isEmpty() || !store)
        return;
    try {
        // Only a record that has e-invoice facts and has reached the Kept state has a copy fit to
        // take the printed file's place.
        const auto kept = store->invoice(id);
        if (!kept || kept->einvoice.isEmpty() || kept->state != InvoiceState::Kept)
            return;
        const FileRoutines::DataFileBytes copy =
            FileRoutines::ReadDataFile(InvoiceJournal::FolderName + u'/' + kept->pdfFile);
        // A copy marked as cut is not written, so the user's printed file stays as it was.
        if (!copy.cut)
            FileRoutines::WriteChosenFile(chosen, copy.bytes);
    } catch (const LorvexFailure& failure) {
        // The failure ends here with a message and does not reach the print command, because the
        // invoice itself is already kept.
        Services::MsgBox(QStringList{failure.message(),
                                     QStringLiteral("The printed file stays a plain PDF; the "
                                                    "e-invoice is kept in Printed Invoices.")});
    }
}
} // namespace

void KeepConfirmedInvoice(qint64 id) {
    // This has to run first: ReplacePrintedFile goes on only when the record is in the Kept state,
    // and then reads its PDF file.
    ProgramStore::KeepConfirmed(id, InvoiceArchive::WriteStoredCopy);
    ReplacePrintedFile(id);
}

// The steps share `id` by reference: recordPrinted writes it, and the discard, confirm and keep
// steps read it when they run. If it starts at 0 and recording answers 7, confirmPrinted passes 7.
PrintCommandSteps StoredPrintSteps(const StoredInvoice& stored, qint64& id) {
    PrintCommandSteps steps;
    steps.invoiceNumber = stored.key();
    steps.recordFault = [] { return PrintRecordFault(); };
    steps.recordPrinted = [&stored, &id] {
        StoredInvoice again = stored;
        // The copy drops the stored record's key, so the new print does not carry the key of the
        // record it was made from; `stored` itself is unchanged.
        again.id = 0;
        // The copy is drawn on the sheet of the job, so that it has the paper's pages.
        again.sheet = PrinterDeviceSurface::SheetOf(MoneyPrint::ProgramPrinter());
        id = ProgramStore::RecordPrinted(again);
    };
    steps.discardPrinted = [&id] { ProgramStore::DiscardPrinted(id); };
    steps.confirmPrinted = [&id] { ProgramStore::ConfirmPrinted(id); };
    // Cancelling the print dialog becomes a plain false; other exceptions pass through to whoever
    // runs the steps.
    steps.selectPrinter = [&stored] {
        try {
            MoneyPrint::SelectPrinter(stored.key());
            return true;
        } catch (const PrintCancelled&) {
            return false;
        }
    };
    // This step, updateCounter, clearInvoice and finish do nothing until the caller assigns its
    // own, as start-up does for updateCounter.
    steps.setBusy = [](bool) {};
    steps.printInvoice = [&stored] { MoneyPrint::PrintInvoice(stored.data); };
    steps.jobTrouble = [] { return MoneyPrint::PrintedJobTrouble(); };
    steps.askPrintedOk = PrintCommand::AskPrintedCorrectly;
    steps.askRetry = PrintCommand::AskRetryPrinting;
    steps.updateCounter = [] {};
    steps.keepCopy = [&id] { KeepConfirmedInvoice(id); };
    steps.clearInvoice = [] {};
    steps.report = [](const QStringList& lines) { Services::MsgBox(lines); };
    steps.finish = [] {};
    return steps;
}

} // namespace Forms
