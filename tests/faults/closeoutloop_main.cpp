// Prints and confirms invoices in a loop, as "&Print" answered with Yes does: the print command's
// close-out with the real counter and archive (no printer), for the crash-safety test to kill at
// random instants.
//
//   lorvex_closeoutloop <program folder>
//
// Writes "ready" on its output once the first invoice is closed out.
#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/Services.h"
#include "invoice/InvoiceArchive.h"
#include "invoice/InvoiceCounter.h"
#include "invoice/PrintCommand.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: lorvex_closeoutloop <folder>\n");
        return 2;
    }
    LorvexRoutines::SetProgramFolder(app.arguments().at(1));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate today(2026, 2, 14);
    Services::SetTodayProvider([today] { return today; });
    Services::SetMessageBoxHandler([](const Services::MessageRequest& request) {
        if (request.buttons == Services::Buttons::YesNo)
            return Services::Answer::Yes; // the paper came out right
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return Services::Answer::Ok;
    });
    for (long long round = 0;; ++round) {
        InvoiceCounterState counter = InvoiceCounter::Load(today);
        const QString number = InvoiceNumber;
        InvoicePrintData data;
        data.customerName = QStringLiteral("Customer %1").arg(round);
        data.invoiceNumber = QStringLiteral("Inv# ") + number;
        data.date = today;
        data.rows = {{QStringLiteral("1"), QStringLiteral("Widget"),
                      FormatCurrency(Money::fromUnits(125000)),
                      FormatCurrency(Money::fromUnits(125000))}};
        data.subTotal = data.grandTotal = FormatCurrency(Money::fromUnits(125000));
        data.exact.subTotal = data.exact.grandTotal = Money::fromUnits(125000);
        PrintCommandSteps steps;
        steps.invoiceNumber = number;
        steps.selectPrinter = [] { return true; };
        steps.setBusy = [](bool) {};
        steps.printInvoice = [] {};
        steps.askPrintedOk = [] { return true; };
        steps.askRetry = [] { return false; };
        steps.updateCounter = [&] { counter = InvoiceCounter::Update(counter); };
        steps.keepCopy = [&] { InvoiceArchive::KeepPrintedInvoice(data, number); };
        steps.clearInvoice = [] {};
        steps.report = [](const QStringList& lines) {
            std::fprintf(stderr, "report: %s\n", qPrintable(lines.join(u' ')));
        };
        steps.finish = [] {};
        RunPrintCommand(steps);
        if (round == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
