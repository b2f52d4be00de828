// The "Printed Invoices" window and the customer window on the invoice store at scale, driven
// in-process under the offscreen platform: the window opened on a store of 500,000 invoices
// against one of 1,000 (shown newest first and added up, its table painted), the memory it holds
// above the bare window and what it gives back on leaving, a keystroke in its search box; the
// customer window shown with 100,000 remembered customers against 100, and a keystroke in its
// name box (the pick list offered). The two sizes alternate; medians over the runs.
#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/frmSplash.h"
#include "bench/BenchTable.h"
#include "invoice/ui/frmShell.h"
#include "records/InvoiceJournal.h"
#include "records/ProgramStore.h"
#include "records/ui/frmInvoices.h"
#include "support/StoreFill.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

using namespace BenchTable;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_invoices: %s\n", what);
    std::exit(1);
}

// The process's resident memory now, in MiB.
double ResidentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1
               ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1048576.0
               : 0;
}

StoredInvoice Sample() {
    InvoicePrintData p;
    p.business.Name = QStringLiteral("Vandrel Tools");
    p.customerName = QStringLiteral("Ada Quill");
    p.customerCity = QStringLiteral("Springfield");
    p.date = QDate(2026, 2, 14);
    p.rows << InvoicePrintRow{QStringLiteral("3"), QStringLiteral("Widget, galvanised"),
                              QStringLiteral("$125.00"), QStringLiteral("$375.00")};
    p.subTotal = p.grandTotal = QStringLiteral("$375.00");
    p.exact.subTotal = p.exact.grandTotal = Money::fromWhole(375);
    StoredInvoice in = ProgramStore::StoredInvoiceOf(p, QStringLiteral("1-1"));
    in.linePrices = {Money::fromWhole(125)};
    in.lineExtensions = {Money::fromWhole(375)};
    return in;
}

// A program folder whose store holds `invoices` invoices of a hundred customers' names, each of
// its own reference and total, and `customers` remembered customers.
QString Fill(const QString& folder, int invoices, int customers) {
    QDir().mkpath(folder);
    FileRoutines::SetProgramFolder(folder);
    ProgramStore::Reset();
    if (!ProgramStore::Ready())
        fail(qPrintable(QStringLiteral("the store does not open: ") + ProgramStore::Fault()));
    const InvoiceStore& store = *ProgramStore::Store();
    StoreFill::AddInvoices(store, Sample(), invoices);
    // In steps, each its own transaction, the write-ahead log emptied between them: the disk
    // holds the store and a step, not the store twice.
    StoreFill::Run(store, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    constexpr int Step = 25000;
    for (int from = 0; from <= invoices + 1; from += Step) {
        StoreFill::Run(
            store, QStringLiteral("UPDATE invoice SET customer_name = 'Customer ' || (id % 997), "
                                  "reference = 'PO-' || id, grand_total = 10000 * (id % 5000), "
                                  "due_date = date(date, '+14 days'), search_text = NULL, "
                                  // all but one in 33 paid in full, as a business mostly is
                                  "paid = CASE WHEN id % 33 <> 0 THEN 10000 * (id % 5000) ELSE "
                                  "0 END, open_amount = CASE WHEN id % 33 = 0 THEN 10000 * (id "
                                  "% 5000) ELSE 0 END WHERE id > %1 AND id <= %2")
                       .arg(from)
                       .arg(from + Step));
        StoreFill::Run(store, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    StoreFill::AddCustomers(store, customers);
    ProgramStore::Reset(); // opened again, the store makes the keys of the list and pick list
    return folder;
}

struct Figures {
    std::vector<double> open, above, kept, firstKey, search, shellOpen, pick, overdue, paid;
};

void Measure(const QString& folder, int invoices, Figures& f) {
    FileRoutines::SetProgramFolder(folder);
    ProgramStore::Reset();
    if (!ProgramStore::Ready())
        fail(qPrintable(QStringLiteral("the store does not open: ") + ProgramStore::Fault()));
    frmSplash* splash = Forms::Splash();
    frmInvoices* window = Forms::Invoices();
    malloc_trim(0);
    const double bare = ResidentMiB();
    f.open.push_back(Timed([&] {
        FormService::Hide(splash);
        FormService::Show(window);
        window->grdInvoices->viewport()->repaint();
    }));
    if (!window->lblCount->text().startsWith(QString::number(invoices) + u' '))
        fail("the window does not count every invoice");
    f.above.push_back(ResidentMiB() - bare);
    window->txtSearch->setFocus();
    for (const QChar c : QStringLiteral("cust 4"))
        (c == u'c' ? f.firstKey : f.search).push_back(Timed([&] {
            QTest::keyClick(window->txtSearch, c.toLatin1());
            window->grdInvoices->viewport()->repaint();
        }));
    window->txtSearch->clear();
    // The status filter: the few overdue ones, then the many paid ones, each added up.
    for (auto [status, figures] : {std::pair{2, &f.overdue}, {3, &f.paid}})
        figures->push_back(Timed([&, status = status] {
            window->cboStatus->setCurrentIndex(status);
            window->grdInvoices->viewport()->repaint();
        }));
    window->cboStatus->setCurrentIndex(0);
    window->cmdExit->click();
    QCoreApplication::processEvents();
    malloc_trim(0);
    f.kept.push_back(ResidentMiB() - bare);

    FormService::Hide(splash);
    frmShell* shell = Forms::Shell();
    f.shellOpen.push_back(Timed([&] { FormService::Show(shell); }));
    shell->txtName->setFocus();
    for (const QChar c : QStringLiteral("customer 4"))
        f.pick.push_back(Timed([&] {
            QTest::keyClick(shell->txtName, c.toLatin1());
            shell->lstCustomers->viewport()->repaint();
        }));
    FormService::Hide(shell);
    FormService::Show(splash);
}

QString MiB(double value) {
    return QString::number(value, 'f', 1) + QStringLiteral(" MiB");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle());
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2)
        fail("usage: bench_invoices <empty folder> [runs] [invoices] [customers]");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 21;
    const int invoices = argc > 3 ? std::max(1000, atoi(argv[3])) : 500000;
    const int customers = argc > 4 ? std::max(100, atoi(argv[4])) : 100000;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Services::SetMessageBoxHandler([](const Services::MessageRequest& m) {
        std::fprintf(stderr, "bench_invoices: unexpected message: %s\n", qPrintable(m.text));
        std::exit(1);
        return Services::Answer::Ok;
    });
    Services::SetBeepHandler([] {});
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString small = Fill(root + QStringLiteral("/small"), 1000, 100);
    const QString large = Fill(root + QStringLiteral("/large"), invoices, customers);

    Figures s, l;
    Measure(small, 1000, s); // warm-up of both, not counted
    Measure(large, invoices, l);
    s = {};
    l = {};
    for (int run = 0; run < runs; ++run) {
        Measure(small, 1000, s);
        Measure(large, invoices, l);
    }
    ProgramStore::Reset();

    const auto row = [](const QString& name, const std::vector<double>& big,
                        const std::vector<double>& little, const QString& target) {
        Row(name, Ms(Median(big)), Ms(Median(little)), Ratio(Median(big) / Median(little)), target);
    };
    row(QStringLiteral("Printed Invoices window opened on %1 invoices, table painted (against "
                       "1,000)")
            .arg(invoices),
        l.open, s.open, QStringLiteral("< 100 ms, flat (≤ 1.5)"));
    Row(QStringLiteral("its memory above the bare window (against 1,000)"), MiB(Median(l.above)),
        MiB(Median(s.above)), QString(), QStringLiteral("< 60 MiB"));
    Row(QStringLiteral("its memory kept after \"&Menu\" (against 1,000)"), MiB(Median(l.kept)),
        MiB(Median(s.kept)), QString(), QStringLiteral("given back"));
    row(QStringLiteral("The first keystroke in its search box (against 1,000)"), l.firstKey,
        s.firstKey, QStringLiteral("< 30 ms"));
    row(QStringLiteral("A further keystroke in its search box (median, against 1,000)"), l.search,
        s.search, QStringLiteral("< 30 ms"));
    row(QStringLiteral("Status \"Overdue\" chosen, its rows and sums (against 1,000)"), l.overdue,
        s.overdue, QStringLiteral("< 100 ms"));
    row(QStringLiteral("Status \"Paid\" chosen, its rows and sums (against 1,000)"), l.paid, s.paid,
        QStringLiteral("< 100 ms"));
    row(QStringLiteral("Customer window shown with %1 remembered customers (against 100)")
            .arg(customers),
        l.shellOpen, s.shellOpen, QStringLiteral("< 50 ms, flat (≤ 1.5)"));
    row(QStringLiteral("A keystroke in its name box, the pick list (median, against 100)"), l.pick,
        s.pick, QStringLiteral("< 10 ms, flat (≤ 1.5)"));
    return 0;
}
