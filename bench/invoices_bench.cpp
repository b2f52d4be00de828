// The "Printed Invoices" window and the customer pick list at scale, driven in-process under
// the offscreen platform: the window opened on a journal of 50,000 invoices (read, parsed,
// shown newest first and added up) against reading the journal file alone, both in one
// process, alternating; a keystroke in its search box; and a keystroke in the customer
// window's name box with 10,000 remembered customers. Medians over the runs.
//
//   bench_invoices <empty program folder> [runs, default 21]
#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/frmSplash.h"
#include "bench/BenchTable.h"
#include "invoice/ui/frmShell.h"
#include "records/CustomerRecords.h"
#include "records/InvoiceJournal.h"
#include "records/ui/InvoiceArchive.h"
#include "records/ui/frmInvoices.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace BenchTable;

namespace {

constexpr int Invoices = 50000;
constexpr int Customers = 10000;

void fail(const char* what) {
    std::fprintf(stderr, "bench_invoices: %s\n", what);
    std::exit(1);
}

QString customerName(int i) {
    static const QStringList first{"Ada", "Bo", "Cy", "Dee", "Eli", "Fay", "Gus", "Hal"};
    static const QStringList last{"Quill", "Lind", "Moss", "Roe", "Stone", "Vale", "Wren"};
    return QStringLiteral("%1 %2 %3")
        .arg(first[i % first.size()], last[(i / 8) % last.size()])
        .arg(i);
}

// A journal of two years of invoices, about seventy a day, as the archive copy writes them.
QByteArray journal() {
    QByteArray csv = InvoiceJournal::CsvRecord(InvoiceJournal::JournalHeader());
    for (int i = 0; i < Invoices; ++i) {
        const QDate day = QDate(2025, 1, 1).addDays(i / 70);
        const QString number = QStringLiteral("%1-%2").arg(day.dayOfYear()).arg(i % 70 + 1);
        const Money sub = Money::fromUnits(qint64(i % 9973) * 1234 + 10000);
        const Money tax = Money::fromUnits(sub.units() / 16).roundedTo(2);
        const Money total = sub + tax;
        csv += InvoiceJournal::CsvRecord(
            {number, day.toString(Qt::ISODate), customerName(i % Customers),
             QStringLiteral("PO-%1").arg(i), InvoiceJournal::PlainAmount(sub),
             InvoiceJournal::PlainAmount(tax), "0.00", "12.00", "-5.00",
             InvoiceJournal::PlainAmount(total + Money::fromWhole(7)), "0.00",
             QStringLiteral("%1/%2.pdf").arg(day.year()).arg(number)});
    }
    return csv;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle());
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2)
        fail("usage: bench_invoices <empty program folder> [runs]");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 21;
    FileRoutines::SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    int messages = 0;
    Services::SetMessageBoxHandler([&](const Services::MessageRequest&) {
        ++messages;
        return Services::Answer::Yes;
    });
    Services::SetBeepHandler([] {});

    FileRoutines::MakeDataFolder(InvoiceJournal::FolderName);
    FileRoutines::ReplaceDataFile(InvoiceJournal::JournalName, journal());
    CustomerRecords::CustomerList customers;
    for (int i = Customers - 1; i >= 0; --i)
        customers.Remember({customerName(i), QStringLiteral("%1 Elm St").arg(i), QString(),
                            QStringLiteral("Springfield"), QStringLiteral("IL"),
                            QStringLiteral("62704"), QStringLiteral("555-0100")},
                           QDate(2026, 2, 14));
    CustomerRecords::SaveCustomers(customers);

    frmSplash* splash = Forms::Splash();
    frmInvoices* window = Forms::Invoices();
    const QString journalPath = FileRoutines::DataFilePath(InvoiceJournal::JournalName);
    std::vector<double> open, read, parse, entries, firstKey, search, leave;
    qint64 bytes = 0;
    for (int run = 0; run < runs; ++run) {
        read.push_back(Timed([&] {
            QFile file(journalPath);
            if (!file.open(QIODevice::ReadOnly))
                fail("the journal cannot be read");
            bytes = file.readAll().size();
        }));
        // The journal's reader alone, then the reading turned into the window's entries.
        std::optional<InvoiceJournal::JournalReading> reading;
        parse.push_back(Timed([&] { reading = InvoiceJournal::ReadJournal(); }));
        if (!reading || !reading->fault.isEmpty() || reading->lines.size() != Invoices)
            fail("the journal is not read whole");
        entries.push_back(Timed([&] {
            if (InvoiceJournal::JournalEntries(reading->lines).entries.size() != Invoices)
                fail("the journal's entries are not whole");
        }));
        reading.reset();
        // From the menu's item to the window shown with its table painted.
        open.push_back(Timed([&] {
            FormService::Hide(splash);
            FormService::Show(window);
            window->grdInvoices->viewport()->repaint();
        }));
        if (window->grdInvoices->model()->rowCount() != Invoices)
            fail("the window does not show every invoice");
        // One keystroke of a search, the table narrowed and the sums added up again.
        window->txtSearch->setFocus();
        for (const QChar c : QStringLiteral("wren 4"))
            (c == u'w' ? firstKey : search).push_back(Timed([&] {
                QTest::keyClick(window->txtSearch, c.toLatin1());
                window->grdInvoices->viewport()->repaint();
            }));
        window->txtSearch->clear();
        // "&Menu": the window hidden, its invoices given back, the main menu shown.
        leave.push_back(Timed([&] { window->cmdExit->click(); }));
    }

    // The customer window: shown with the list read, then a name typed key by key.
    std::vector<double> shellOpen, pick;
    FormService::Hide(splash);
    frmShell* shell = Forms::Shell();
    for (int run = 0; run < runs; ++run) {
        shellOpen.push_back(Timed([&] { FormService::Show(shell); }));
        shell->txtName->setFocus();
        for (const QChar c : QStringLiteral("a quill 4"))
            pick.push_back(Timed([&] {
                QTest::keyClick(shell->txtName, c.toLatin1());
                shell->lstCustomers->viewport()->repaint();
            }));
        FormService::Hide(shell);
    }
    if (messages != 0)
        fail("a message box was shown");

    const double openMs = Median(open), readMs = Median(read);
    Row(QStringLiteral("Printed Invoices window opened on %1 invoices (%2 MiB journal)")
            .arg(Invoices)
            .arg(double(bytes) / 1048576, 0, 'f', 1),
        Ms(openMs), Ms(readMs) + QStringLiteral(" (reading the journal file alone)"),
        Ratio(openMs / readMs), QStringLiteral("≤ 200 ms"));
    Row(QStringLiteral("of which the journal read and parsed (ReadJournal)"), Ms(Median(parse)),
        Ms(readMs) + QStringLiteral(" (reading the journal file alone)"),
        Ratio(Median(parse) / readMs), QString());
    Row(QStringLiteral("of which the reading turned into the window's entries (JournalEntries)"),
        Ms(Median(entries)), QString(), QString(), QString());
    Row(QStringLiteral("Leaving it with \"&Menu\" (its invoices given back)"), Ms(Median(leave)),
        QString(), QString(), QStringLiteral("no visible wait (≤ 100 ms)"));
    Row(QStringLiteral("The first keystroke in its search box (filter and sums)"),
        Ms(Median(firstKey)), QString(), QString(), QStringLiteral("no visible wait (≤ 100 ms)"));
    Row(QStringLiteral("A further keystroke in its search box (filter and sums, median)"),
        Ms(Median(search)), QString(), QString(), QStringLiteral("no visible wait (≤ 100 ms)"));
    Row(QStringLiteral("Customer window shown with %1 remembered customers").arg(Customers),
        Ms(Median(shellOpen)), QString(), QString(), QStringLiteral("no visible wait (≤ 100 ms)"));
    Row(QStringLiteral("A keystroke in its name box (the pick list, median)"), Ms(Median(pick)),
        QString(), QString(), QStringLiteral("within a keystroke (≤ 50 ms)"));
    return 0;
}
