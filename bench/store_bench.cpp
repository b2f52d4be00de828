// The invoice store as the close-out and the invoice window use it, with a store of 500,000
// invoices and one of 100,000 customers against the empty store, each in a process of its own
// on a store filled beforehand: the store's part of a confirmed print's close-out (recorded as
// printed, confirmed with its customer, the counter saved, marked kept, its journal line), the
// day's serials read for the next invoice, a keystroke's pick list of customers, opening the
// store at start-up, and a credit note's part of its close-out (the invoice read from the store
// and asked whether it is credited, its credit note made, then the same close-out). Median wall
// times.
//
//   bench_store [runs, default 21]
#include "app/FileRoutines.h"
#include "app/Services.h"
#include "bench/BenchTable.h"
#include "invoice/InvoiceCounter.h"
#include "records/CreditNote.h"
#include "records/ProgramStore.h"
#include "support/StoreFill.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The program starts itself again as child processes: main runs one filling child per store, then
// measuring children over the same folders, and reads five figures from the standard output of
// each measuring child. Fill and Measure both set the program folder and call Quiet before they
// open ProgramStore, and both close it at the end. Each figure in the table is a median over the
// passes, and the rows set a filled store against the empty one. This fixed day is shared by the
// sample invoices, the opening and closing of the store, the counter and the credit notes, so
// results do not depend on the date of the run.
const QDate Today(2026, 2, 14);

// The amounts appear as text and as exact values and must agree: two rows of 3 x 125 = 375 give
// the total of 750. linePrices and lineExtensions hold one entry per row, so a change in the
// number of rows must reach them too.
StoredInvoice Sample(const QString& customer) {
    InvoicePrintData p;
    p.business.Name = QStringLiteral("Vandrel Tools");
    p.customerName = customer;
    p.customerStreet = QStringLiteral("1 Elm Street");
    p.customerCity = QStringLiteral("Springfield");
    p.date = Today;
    for (int i = 0; i < 2; ++i)
        p.rows << InvoicePrintRow{QStringLiteral("3"), QStringLiteral("Widget, galvanised"),
                                  QStringLiteral("$125.00"), QStringLiteral("$375.00")};
    p.subTotal = p.grandTotal = QStringLiteral("$750.00");
    p.exact.subTotal = p.exact.grandTotal = Money::fromWhole(750);
    StoredInvoice in = ProgramStore::StoredInvoiceOf(p, QStringLiteral("1-1"));
    in.linePrices = {Money::fromWhole(125), Money::fromWhole(125)};
    in.lineExtensions = {Money::fromWhole(375), Money::fromWhole(375)};
    return in;
}

double Ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The US locale matches the dollar texts of the sample. A message ends the child with exit code 1,
// which main takes as a failure, so no figures come from a run that was interrupted by one.
void Quiet() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Services::SetTodayProvider([] { return Today; });
    Services::SetMessageBoxHandler([](const Services::MessageRequest& m) {
        std::fprintf(stderr, "bench_store: unexpected message: %s\n", qPrintable(m.text));
        std::exit(1);
        // std::exit does not return; this statement is here to give the lambda its return type.
        return Services::Answer::Ok;
    });
}

// In a child: fills the folder's store.
int Fill(const QString& folder, int invoices, int customers) {
    FileRoutines::SetProgramFolder(folder);
    Quiet();
    ProgramStore::Open(Today);
    StoreFill::AddInvoices(*ProgramStore::Store(), Sample(QStringLiteral("Ada")), invoices);
    StoreFill::AddCustomers(*ProgramStore::Store(), customers);
    // Closing gives the first measuring child a store that ended cleanly, which the row for
    // opening the store relies on.
    ProgramStore::Close(Today);
    return 0;
}

// In a child: prints "<close-out> <next invoice> <keystroke> <open> <credit note>" in ms,
// medians.
int Measure(const QString& folder, int runs) {
    FileRoutines::SetProgramFolder(folder);
    Quiet();
    QElapsedTimer timer;
    timer.start();
    ProgramStore::Open(Today);
    // Opening happens once per process, so this is a single value; its median is formed in main
    // from the passes.
    const double open = Ms(timer);
    std::vector<double> closeOuts, nexts, keys, credits;
    // No PDF is made here: the callback only announces a path and returns one, so the close-out
    // times leave out drawing the copy.
    const ProgramStore::WriteCopy copy = [](const StoredInvoice& in,
                                            const ProgramStore::PlannedCopy& planned) {
        planned(QStringLiteral("2026/%1.pdf").arg(in.key()));
        return QStringLiteral("2026/%1.pdf").arg(in.data.invoiceNumber);
    };
    // Each round records an invoice and a credit note, and they stay in the store for later
    // passes. With 21 runs that is 22 x 2 = 44 records per child and 132 after three passes, in
    // the empty store as well.
    for (int run = -1; run < runs; ++run) { // the first round warms up
        timer.restart();
        InvoiceCounterState counter = InvoiceCounter::Load(Today);
        const double next = Ms(timer);
        timer.restart();
        // The number must be read before the counter moves on below. Customers differ from round
        // to round: run 0 gives "Customer 50000", run 20 "Customer 50020".
        const StoredInvoice in = [&] {
            StoredInvoice s = Sample(QStringLiteral("Customer %1").arg(50000 + run));
            s.number = InvoiceCounter::NumberText(counter);
            s.data.invoiceNumber = QStringLiteral("Inv# ") + s.number;
            return s;
        }();
        const qint64 id = ProgramStore::RecordPrinted(in);
        ProgramStore::ConfirmPrinted(id);
        // The updated state is kept because the credit note takes its number from it further down;
        // with the old state it would get the invoice's number again.
        counter = InvoiceCounter::Update(counter);
        ProgramStore::KeepConfirmed(id, copy);
        const double closeOut = Ms(timer);
        timer.restart();
        // The counted runs cycle through ten search texts, "customer 40" to "customer 49"; run 13
        // asks for "customer 43".
        ProgramStore::Store()->matchingCustomers(QStringLiteral("customer 4%1").arg(run % 10));
        const double key = Ms(timer);
        timer.restart();
        {
            InvoiceStore& store = *ProgramStore::Store();
            const StoredInvoice invoice = *store.invoice(id);
            // The invoice was recorded in this same round, so it should be neither credited nor
            // refused. The two questions are part of the timed work.
            if (store.creditNoteOf(id) || !CreditNote::Refusal(invoice, QString()).isEmpty())
                std::exit(1);
            const qint64 credit = ProgramStore::RecordPrinted(
                CreditNote::Make(invoice, InvoiceCounter::NumberText(counter), Today));
            ProgramStore::ConfirmPrinted(credit);
            counter = InvoiceCounter::Update(counter);
            ProgramStore::KeepConfirmed(credit, copy);
        }
        const double creditNote = Ms(timer);
        if (run >= 0) {
            closeOuts.push_back(closeOut);
            nexts.push_back(next);
            keys.push_back(key);
            credits.push_back(creditNote);
        }
    }
    ProgramStore::Close(Today);
    // The order of these fields is fixed by the indexes 0 to 4 that main reads. Other text on
    // standard output would shift them, so messages go to standard error.
    std::printf("%f %f %f %f %f\n", BenchTable::Median(closeOuts), BenchTable::Median(nexts),
                BenchTable::Median(keys), open, BenchTable::Median(credits));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 4 && qstrcmp(argv[1], "--fill") == 0)
        return Fill(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoi(argv[4]));
    if (argc > 3 && qstrcmp(argv[1], "--measure") == 0)
        return Measure(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
    // Text that is not a number gives 0 and is raised to 1, so there is at least one counted run
    // for the medians.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const auto child = [](const QStringList& arguments) {
        QProcess process;
        // Error messages of a child reach the terminal directly, while its standard output stays
        // captured for the figures.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), arguments);
        // The limit is 30 minutes per child, as the default of 30 seconds could cut off a long
        // filling.
        if (!process.waitForFinished(1800000) || process.exitCode() != 0) {
            std::fprintf(stderr, "bench_store: a child failed\n");
            std::exit(1);
        }
        return process.readAllStandardOutput().trimmed().split(' ');
    };
    // The folder is deleted with its Store, so the data filled once lasts through all passes. Each
    // vector gains one value per pass.
    struct Store {
        QTemporaryDir folder;
        int invoices, customers;
        std::vector<double> closeOut, next, key, open, credit;
    };
    Store stores[3] = {{{}, 0, 0, {}, {}, {}, {}, {}},
                       {{}, 500000, 0, {}, {}, {}, {}, {}},
                       {{}, 0, 100000, {}, {}, {}, {}, {}}};
    for (Store& s : stores)
        child({QStringLiteral("--fill"), s.folder.path(), QString::number(s.invoices),
               QString::number(s.customers)});
    // Three passes over the stores in turn, so that a machine growing busier shows in all.
    for (int pass = 0; pass < 3; ++pass) {
        for (Store& s : stores) {
            const QList<QByteArray> v =
                child({QStringLiteral("--measure"), s.folder.path(), QString::number(runs)});
            s.closeOut.push_back(v.value(0).toDouble());
            s.next.push_back(v.value(1).toDouble());
            s.key.push_back(v.value(2).toDouble());
            s.open.push_back(v.value(3).toDouble());
            s.credit.push_back(v.value(4).toDouble());
        }
    }
    using BenchTable::Median;
    const Store& empty = stores[0];
    // The member pointer picks the same series from both stores: 12 ms against 10 ms gives a ratio
    // of 1.2. The target is only printed, not checked.
    const auto row = [&](const QString& what, const Store& s,
                         const std::vector<double> Store::*values, const QString& target) {
        const double a = Median(s.*values), b = Median(empty.*values);
        BenchTable::Row(what, BenchTable::Ms(a),
                        BenchTable::Ms(b) + QStringLiteral(" (empty store)"),
                        BenchTable::Ratio(a / b), target);
    };
    row(QStringLiteral("Store's part of the close-out (printed, confirmed with its customer, "
                       "counter, kept, journal line), 500,000 invoices"),
        stores[1], &Store::closeOut, QStringLiteral("flat: ≤ 1.2, under 30 ms"));
    row(QStringLiteral("The same, 100,000 customers"), stores[2], &Store::closeOut,
        QStringLiteral("flat: ≤ 1.2, under 30 ms"));
    row(QStringLiteral("Opening the next invoice (the day's serials from the store), 500,000 "
                       "invoices"),
        stores[1], &Store::next, QStringLiteral("under 5 ms"));
    row(QStringLiteral("A keystroke's pick list of customers, 100,000 customers"), stores[2],
        &Store::key, QStringLiteral("within a keystroke (≤ 50 ms)"));
    row(QStringLiteral("Opening the store at start-up (no check after a clean end), 500,000 "
                       "invoices"),
        stores[1], &Store::open, QStringLiteral("no visible wait (≤ 100 ms)"));
    row(QStringLiteral("A credit note's part of its close-out (the invoice read and asked whether "
                       "credited, the credit note made, printed, confirmed, counter, kept, journal "
                       "line), 500,000 invoices"),
        stores[1], &Store::credit, QStringLiteral("flat: ≤ 1.2, under 30 ms"));
    return 0;
}
