// The close-out of a confirmed print (the counter saved, the PDF copy and its journal line kept)
// with a journal of 50,000 lines, against the same with a journal of 10 lines; and the opening of
// an invoice, which reads the journal for the day's numbers, the same way. Each journal size is
// measured in a process of its own, so that its memory is its own: the most resident memory that
// one close-out adds to the process at its peak (once the process has done one), and the median
// wall time.
//
//   bench_closeout [runs, default 21]
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"
#include "bench/BenchTable.h"
#include "invoice/InvoiceCounter.h"
#include "records/ui/InvoiceArchive.h"
#include "support/ConfirmedPrint.h"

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

// A journal of `lines` invoices of earlier days, written in pieces.
void WriteJournal(const QString& folder, int lines) {
    QFile journal(folder + QStringLiteral("/Invoices/journal.csv"));
    if (!journal.open(QIODevice::WriteOnly))
        std::exit(1);
    journal.write("\xEF\xBB\xBF" + InvoiceJournal::CsvRecord(InvoiceJournal::JournalHeader()));
    for (int i = 0; i < lines; ++i) {
        const QString number = QStringLiteral("%1-%2").arg(1 + i / 40 % 44).arg(1 + i % 40);
        journal.write(InvoiceJournal::JournalRecord(
            {number, QStringLiteral("2026-01-01"), QStringLiteral("Customer %1").arg(i),
             QStringLiteral("PO-%1").arg(i), "1234.50", "77.16", "50.00", "12.00", "-5.00",
             "1368.66", "18.52", QStringLiteral("2026/%1.pdf").arg(number)}));
    }
}

// One confirmed print's close-out, as the print command runs it after Yes; its wall time in ms.
double CloseOut(InvoiceCounterState& counter, const InvoicePrintData& data) {
    QElapsedTimer timer;
    timer.start();
    CloseOutConfirmedPrint(counter, data, [](const QStringList&) { std::exit(1); });
    return double(timer.nsecsElapsed()) / 1e6;
}

// In the child: close-outs and openings on the folder; prints "<close-out ms> <KiB> <open ms>".
int Measure(const QString& folder, int runs) {
    FileRoutines::SetProgramFolder(folder);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Services::SetTodayProvider([] { return Today; });
    Services::SetMessageBoxHandler([](const Services::MessageRequest&) {
        std::exit(1); // no message is expected
        return Services::Answer::Ok;
    });
    InvoicePrintData data = OneWidgetInvoice(QStringLiteral("Ada Quill"), Today);
    InvoiceCounterState counter = InvoiceCounter::Load(Today);
    CloseOut(counter, data); // fonts, the PDF engine: what any close-out needs once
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
        closeOuts.push_back(CloseOut(counter, data));
        peak = std::max(peak, StatusKiB("VmHWM:") - before);
    }
    std::printf("%f %ld %f\n", BenchTable::Median(closeOuts), peak, BenchTable::Median(openings));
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
        return Measure(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    struct Result {
        double closeOut = 0, kib = 0, opening = 0;
    };
    const auto measure = [&](int lines) {
        QTemporaryDir folder;
        QDir(folder.path()).mkpath(QStringLiteral("Invoices/2026"));
        WriteJournal(folder.path(), lines);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--measure"), folder.path(), QString::number(runs)});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_closeout: the measuring process failed\n");
            std::exit(1);
        }
        const QList<QByteArray> values = child.readAllStandardOutput().trimmed().split(' ');
        return Result{values.value(0).toDouble(), values.value(1).toDouble(),
                      values.value(2).toDouble()};
    };
    // The small journal first and last, so that a machine growing busier shows.
    const Result small = measure(10);
    const Result large = measure(50000);
    const Result smallAgain = measure(10);
    const Result floor{(small.closeOut + smallAgain.closeOut) / 2, (small.kib + smallAgain.kib) / 2,
                       (small.opening + smallAgain.opening) / 2};
    BenchTable::Row(QStringLiteral("Close-out of a confirmed print (counter, PDF copy, journal "
                                   "line), journal of 50,000 lines"),
                    BenchTable::Ms(large.closeOut) + QStringLiteral(", ") + KiB(large.kib),
                    BenchTable::Ms(floor.closeOut) + QStringLiteral(", ") + KiB(floor.kib) +
                        QStringLiteral(" (journal of 10 lines)"),
                    BenchTable::Ratio(large.closeOut / floor.closeOut),
                    QStringLiteral("flat: time ≤ 1.2, memory within 1 MiB"));
    BenchTable::Row(
        QStringLiteral("Opening the next invoice with the same journal (the day's numbers read "
                       "from the journal)"),
        BenchTable::Ms(large.opening),
        BenchTable::Ms(floor.opening) + QStringLiteral(" (journal of 10 lines)"),
        BenchTable::Ratio(large.opening / floor.opening),
        QStringLiteral("no visible wait (≤ 100 ms)"));
    return 0;
}
