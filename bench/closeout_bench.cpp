// The close-out of a confirmed print (recorded in the invoice store before the print, confirmed
// with its customer, the counter saved, the PDF copy from the stored data and its journal line
// kept) with a store of 500,000 invoices and with one of 100,000 customers, against the same with
// the empty store; and the opening of an invoice, which reads the day's numbers from the store,
// the same way. Each store is filled beforehand and measured in a process of its own, so that its
// memory is its own: the most resident memory that one close-out adds to the process at its peak
// (once the process has done one), and the median wall time.
//
//   bench_closeout [runs, default 21]
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "bench/BenchTable.h"
#include "invoice/InvoiceCounter.h"
#include "records/EInvoice.h"
#include "records/ProgramStore.h"
#include "records/ui/InvoiceArchive.h"
#include "support/ConfirmedPrint.h"
#include "support/StoreCopy.h"
#include "support/StoreFill.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QDate Today(2026, 2, 14);

// A line of /proc/self/status in KiB ("VmHWM", "VmRSS").
long StatusKiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The facts of the one-widget invoice as a Factur-X of a seller not subject to VAT.
QByteArray WidgetFacts(const InvoicePrintData& data, const QString& number) {
    EInvoice::Facts f;
    f.number = number;
    f.issueDate = data.date;
    f.dueDate = data.date.addDays(30);
    f.currency = QStringLiteral("USD");
    f.seller = {QStringLiteral("Quill & Co"),
                QStringLiteral("1 Elm Street"),
                {},
                QStringLiteral("Springfield"),
                QStringLiteral("12345"),
                {},
                QStringLiteral("DE"),
                {},
                QStringLiteral("21/815/08150"),
                QStringLiteral("HRB 12345"),
                {},
                {},
                {}};
    f.buyer.name = data.customerName;
    f.buyer.country = QStringLiteral("DE");
    f.exemptionReason = QStringLiteral("Not subject to VAT");
    f.lines = {{QStringLiteral("1"),
                QStringLiteral("C62"),
                QStringLiteral("Widget"),
                data.exact.subTotal,
                data.exact.subTotal,
                InvoiceTotals::VatCategory::Outside,
                {}}};
    return EInvoice::FactsToJson(f);
}

// One confirmed print's close-out, as the print command runs it after Yes; its wall time in ms.
double CloseOut(InvoiceCounterState& counter, const InvoicePrintData& data, bool facturX) {
    const QByteArray facts = facturX ? WidgetFacts(data, InvoiceNumber) : QByteArray();
    QElapsedTimer timer;
    timer.start();
    CloseOutConfirmedPrint(
        counter, data, [](const QStringList&) { std::exit(1); }, facts);
    return double(timer.nsecsElapsed()) / 1e6;
}

// In the child: close-outs and openings on the folder; prints "<close-out ms> <KiB> <open ms>".
int Measure(const QString& folder, int runs, bool facturX) {
    FileRoutines::SetProgramFolder(folder);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Services::SetTodayProvider([] { return Today; });
    Services::SetMessageBoxHandler([](const Services::MessageRequest&) {
        std::exit(1); // no message is expected
        return Services::Answer::Ok;
    });
    ProgramStore::Open(Today);
    InvoicePrintData data = OneWidgetInvoice(QStringLiteral("Ada Quill"), Today);
    InvoiceCounterState counter = InvoiceCounter::Load(Today);
    CloseOut(counter, data, facturX); // fonts, the PDF engine: what any close-out needs once
    std::vector<double> closeOuts, openings;
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        counter = InvoiceCounter::Load(Today);
        openings.push_back(double(timer.nsecsElapsed()) / 1e6);
        data.invoiceNumber = QStringLiteral("Inv# ") + InvoiceNumber;
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // the peak from here on
        clear.close();
        const long before = StatusKiB("VmRSS:");
        closeOuts.push_back(CloseOut(counter, data, facturX));
        peak = std::max(peak, StatusKiB("VmHWM:") - before);
    }
    ProgramStore::Close(Today);
    std::printf("%f %ld %f\n", BenchTable::Median(closeOuts), peak, BenchTable::Median(openings));
    return 0;
}

// In a child: fills the folder's store with invoices of earlier years and customers.
int Fill(const QString& folder, int invoices, int customers) {
    FileRoutines::SetProgramFolder(folder);
    ProgramStore::Open(Today);
    StoreFill::AddInvoices(*ProgramStore::Store(),
                           StoreCopy::Invoice(QStringLiteral("Ada"), Today, QStringLiteral("1-1")),
                           invoices);
    StoreFill::AddCustomers(*ProgramStore::Store(), customers);
    ProgramStore::Close(Today);
    return 0;
}

QString KiB(double kib) {
    return kib < 1024 ? QStringLiteral("+%1 KiB").arg(kib, 0, 'f', 0)
                      : QStringLiteral("+%1 MiB").arg(kib / 1024, 0, 'f', 1);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--measure") == 0)
        return Measure(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])),
                       argc > 4 && qstrcmp(argv[4], "facturx") == 0);
    if (argc > 4 && qstrcmp(argv[1], "--fill") == 0)
        return Fill(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoi(argv[4]));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    struct Result {
        double closeOut = 0, kib = 0, opening = 0;
    };
    const auto child = [](const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), arguments);
        if (!process.waitForFinished(1800000) || process.exitCode() != 0) {
            std::fprintf(stderr, "bench_closeout: a child process failed\n");
            std::exit(1);
        }
        return process.readAllStandardOutput().trimmed().split(' ');
    };
    struct Store {
        int invoices, customers;
        QTemporaryDir folder;
        std::vector<Result> results;
        bool facturX = false;
    };
    // The last: the empty store again, each copy made a Factur-X.
    Store stores[4] = {{0, 0, {}, {}, false},
                       {500000, 0, {}, {}, false},
                       {0, 100000, {}, {}, false},
                       {0, 0, {}, {}, true}};
    for (Store& store : stores) {
        QDir(store.folder.path()).mkpath(QStringLiteral("Invoices/2026"));
        child({QStringLiteral("--fill"), store.folder.path(), QString::number(store.invoices),
               QString::number(store.customers)});
    }
    // The stores in turn, three times, so that a machine growing busier shows in all of them.
    for (int pass = 0; pass < 3; ++pass) {
        for (Store& store : stores) {
            const QList<QByteArray> v =
                child({QStringLiteral("--measure"), store.folder.path(), QString::number(runs),
                       store.facturX ? QStringLiteral("facturx") : QStringLiteral("plain")});
            store.results.push_back(
                Result{v.value(0).toDouble(), v.value(1).toDouble(), v.value(2).toDouble()});
        }
    }
    const auto median = [](const Store& store, double Result::*field) {
        std::vector<double> values;
        for (const Result& r : store.results)
            values.push_back(r.*field);
        return BenchTable::Median(values);
    };
    const Store& empty = stores[0];
    const QString target = QStringLiteral("flat: time ≤ 1.2 and under 30 ms, memory within 1 MiB");
    for (int i = 1; i < 3; ++i) {
        const Store& store = stores[i];
        BenchTable::Row(
            QStringLiteral("Close-out of a confirmed print (recorded, confirmed, counter, PDF "
                           "copy, journal line), store of %1")
                .arg(i == 1 ? QStringLiteral("500,000 invoices")
                            : QStringLiteral("100,000 customers")),
            BenchTable::Ms(median(store, &Result::closeOut)) + QStringLiteral(", ") +
                KiB(median(store, &Result::kib)),
            BenchTable::Ms(median(empty, &Result::closeOut)) + QStringLiteral(", ") +
                KiB(median(empty, &Result::kib)) + QStringLiteral(" (empty store)"),
            BenchTable::Ratio(median(store, &Result::closeOut) / median(empty, &Result::closeOut)),
            target);
    }
    const Store& facturX = stores[3];
    BenchTable::Row(
        QStringLiteral("Close-out with the copy a Factur-X (PDF/A drawing, CII XML, finished with "
                       "libqpdf), empty store"),
        BenchTable::Ms(median(facturX, &Result::closeOut)) + QStringLiteral(", ") +
            KiB(median(facturX, &Result::kib)),
        BenchTable::Ms(median(empty, &Result::closeOut)) + QStringLiteral(", ") +
            KiB(median(empty, &Result::kib)) + QStringLiteral(" (plain copy)"),
        BenchTable::Ratio(median(facturX, &Result::closeOut) / median(empty, &Result::closeOut)),
        QStringLiteral("under 1.5x and under 50 ms"));
    BenchTable::Row(
        QStringLiteral("Opening the next invoice (the day's serials from the store), "
                       "store of 500,000 invoices"),
        BenchTable::Ms(median(stores[1], &Result::opening)),
        BenchTable::Ms(median(empty, &Result::opening)) + QStringLiteral(" (empty store)"),
        BenchTable::Ratio(median(stores[1], &Result::opening) / median(empty, &Result::opening)),
        QStringLiteral("under 5 ms"));
    return 0;
}
