// Prints and closes out invoices in a loop on the program's store, as "&Print" does, for the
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
#include "invoice/InvoiceCounter.h"
#include "records/ProgramStore.h"
#include "support/StoreCopy.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

namespace {
void Say(const char* what, const QString& number) {
    std::printf("%s %s\n", what, qPrintable(number));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
    ProgramStore::Recover(today, StoreCopy::Writer(), {});
    if (app.arguments().contains(QStringLiteral("--finish"))) {
        ProgramStore::Close(today);
        return 0;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (long long round = 0;; ++round) {
        InvoiceCounterState counter = InvoiceCounter::Load(today);
        const QString number = InvoiceCounter::NumberText(counter);
        const StoredInvoice in =
            StoreCopy::Invoice(QStringLiteral("Customer %1").arg(round), today, number);
        const qint64 id = ProgramStore::RecordPrinted(in);
        Say("printed", number);
        if (round % 5 == 4) {
            ProgramStore::DiscardPrinted(id);
            Say("discarded", number);
            continue;
        }
        ProgramStore::ConfirmPrinted(id);
        Say("confirmed", number);
        counter = InvoiceCounter::Update(counter);
        ProgramStore::KeepConfirmed(id, StoreCopy::Writer());
        Say("kept", number);
    }
}
