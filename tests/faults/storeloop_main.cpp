// Prints and closes out invoices in a loop on the program's store, as "&Print" does (the print
// command with the invoice window's record, the real counter and PDF copy, no printer), for the
// crash-safety test to kill at random instants: at each start it finishes what the last stop
// left (answering Yes to "was it printed correctly"), then records each invoice as printed,
// answers Yes (or, every fifth, No), confirms it, saves the counter, writes the PDF copy and the
// journal line. It says on its output what it has done, each step once it is on the disk:
//
//   printed <number>     recorded before the job goes to the printer (the number is on paper)
//   discarded <number>   answered No: taken back, the number unused
//   confirmed <number>   answered Yes and recorded so
//   kept <number>        its copy and journal line written
//
//   lorvex_storeloop <program folder> [--finish]
//
// With --finish it only finishes what the last stop left, closes the store and ends.
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "app/ui/Forms.h"
#include "invoice/InvoiceCounter.h"
#include "invoice/PrintCommand.h"
#include "records/ProgramStore.h"
#include "records/ui/InvoiceArchive.h"
#include "support/ConfirmedPrint.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

namespace {
void Say(const char* what, const QString& number) {
    std::printf("%s %s\n", what, qPrintable(number));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: lorvex_storeloop <folder>\n");
        return 2;
    }
    FileRoutines::SetProgramFolder(app.arguments().at(1));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate today(2026, 2, 14);
    Services::SetTodayProvider([today] { return today; });
    Services::SetMessageBoxHandler([](const Services::MessageRequest& request) {
        if (request.buttons == Services::Buttons::YesNo) {
            std::printf("asked %s\n", qPrintable(request.text));
            std::fflush(stdout);
            return Services::Answer::Yes; // the paper came out right
        }
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return Services::Answer::Ok;
    });
    ProgramStore::Open(today);
    if (!ProgramStore::IsOpen())
        return 3;
    ProgramStore::Recover(today, InvoiceArchive::WriteStoredCopy, {});
    if (app.arguments().contains(QStringLiteral("--finish"))) {
        ProgramStore::Close(today);
        return 0;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (long long round = 0;; ++round) {
        InvoiceCounterState counter = InvoiceCounter::Load(today);
        const QString number = InvoiceCounter::NumberText(counter);
        InvoicePrintData data = OneWidgetInvoice(QStringLiteral("Customer %1").arg(round), today);
        data.invoiceNumber = QStringLiteral("Inv# ") + number;
        const bool yes = round % 5 != 4;
        qint64 recorded = 0;
        PrintCommandSteps steps;
        steps.invoiceNumber = number;
        steps.recordFault = [] { return Forms::PrintRecordFault(); };
        steps.recordPrinted = [&] {
            recorded = Forms::RecordPrintedInvoice(data, number, {data.exact.subTotal});
            Say("printed", number);
        };
        steps.discardPrinted = [&] {
            Forms::DiscardPrintedInvoice(recorded);
            Say("discarded", number);
        };
        steps.confirmPrinted = [&] {
            Forms::ConfirmPrintedInvoice(recorded);
            Say("confirmed", number);
        };
        steps.selectPrinter = [] { return true; };
        steps.setBusy = [](bool) {};
        steps.printInvoice = [] {};
        steps.askPrintedOk = [yes] { return yes; };
        steps.askRetry = [] { return false; };
        steps.updateCounter = [&] { counter = InvoiceCounter::Update(counter); };
        steps.keepCopy = [&] {
            Forms::KeepConfirmedInvoice(recorded);
            Say("kept", number);
        };
        steps.clearInvoice = [] {};
        steps.report = [](const QStringList& lines) {
            std::fprintf(stderr, "report: %s\n", qPrintable(lines.join(u' ')));
        };
        steps.finish = [] {};
        RunPrintCommand(steps);
    }
}
