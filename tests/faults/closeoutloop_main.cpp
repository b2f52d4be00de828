// Prints and confirms invoices in a loop, as "&Print" answered with Yes does: the print command's
// record and close-out with the real invoice store, counter and archive (no printer), for the
// crash-safety test to kill at random instants. It starts as the program does: the store opened
// and what the last kill left finished.
//
//   lorvex_closeoutloop <program folder>
//
// Writes "ready" on its output once the first invoice is closed out.
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "invoice/InvoiceCounter.h"
#include "records/ProgramStore.h"
#include "records/ui/InvoiceArchive.h"
#include "support/ConfirmedPrint.h"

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
    FileRoutines::SetProgramFolder(app.arguments().at(1));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate today(2026, 2, 14);
    Services::SetTodayProvider([today] { return today; });
    Services::SetMessageBoxHandler([](const Services::MessageRequest& request) {
        if (request.buttons == Services::Buttons::YesNo)
            return Services::Answer::Yes; // the paper came out right
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return Services::Answer::Ok;
    });
    // As the program starts: the invoice store opened, what the last kill left finished.
    ProgramStore::Open(today);
    ProgramStore::Recover(today, InvoiceArchive::WriteStoredCopy, {});
    for (long long round = 0;; ++round) {
        InvoiceCounterState counter = InvoiceCounter::Load(today);
        InvoicePrintData data = OneWidgetInvoice(QStringLiteral("Customer %1").arg(round), today);
        data.invoiceNumber = QStringLiteral("Inv# ") + InvoiceNumber;
        CloseOutConfirmedPrint(counter, data, [](const QStringList& lines) {
            std::fprintf(stderr, "report: %s\n", qPrintable(lines.join(u' ')));
        });
        if (round == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
