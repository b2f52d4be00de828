// The "Printed Invoices" window on the invoice store, filled from real journals: newest first,
// sorting, the search as typed, the period and its sums, opening and mailing the PDF, the export,
// the journal lines the store could not take, and the keys and the resize service every window
// has.
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/frmSplash.h"
#include "invoice/InvoiceCounter.h"
#include "print/PrintTestSupport.h"
#include "records/InvoiceJournal.h"
#include "records/InvoiceList.h"
#include "records/ProgramStore.h"
#include "records/ui/frmInvoices.h"
#include "settings/BusinessDetails.h"
#include "support/FileFaults.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace InvoiceJournal;

namespace {
QByteArray Line(const QString& number, const QString& day, const QString& customer,
                const QString& reference, const QString& subTotal, const QString& tax,
                const QString& total, const QString& pdf = QString()) {
    return CsvRecord({number, day, customer, reference, subTotal, tax, "0.00", "0.00", "0.00",
                      total, "0.00", pdf.isEmpty() ? day.left(4) + "/" + number + ".pdf" : pdf});
}

// Four invoices over two years, in the order of printing, each with its PDF file.
void writeJournal(const TempProgramFolder& folder) {
    folder.write("Invoices/journal.csv",
                 CsvRecord(JournalHeader()) +
                     Line("365-1", "2025-12-31", "Cy Moss", "PO-9", "100.00", "6.00", "106.00") +
                     Line("45-1", "2026-02-14", "Ada Quill", "PO-7731", "0.10", "0.01", "0.11") +
                     Line("45-2", "2026-02-14", "Bo Lind", "", "0.20", "0.01", "0.21") +
                     Line("100-1", "2026-04-10", "'=Ada Quill", "", "1000.00", "60.00", "1060.00"));
    for (const char* pdf : {"2025/365-1.pdf", "2026/45-1.pdf", "2026/45-2.pdf", "2026/100-1.pdf"})
        folder.write(QString("Invoices/") + pdf, "%PDF-1.4");
}

// The window as the user opens it, once the program's start has moved the journal into the
// invoice store (its message, which tst_programstore reads, left out here).
frmInvoices* openFromMenu(RecordedServices& services) {
    if (!ProgramStore::IsOpen()) {
        ProgramStore::Ready();
        services.messages.clear();
    }
    frmSplash* splash = Forms::Splash();
    FormService::Show(splash);
    splash->mnuInvoices->trigger();
    return FormService::Find<frmInvoices>();
}

QStringList column(frmInvoices* w, int c) {
    QStringList texts;
    const QAbstractItemModel* model = w->grdInvoices->model();
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, c).data().toString();
    return texts;
}

// Types a text as a keyboard does, the characters past ASCII too.
void typeText(QWidget* box, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A whole invoice with payment terms, confirmed and its copy kept, put into the program's store.
qint64 AddOverdueCandidate(const TempProgramFolder& folder, const QString& number,
                           const QDate& dueDate, const PrintSheet& sheet = PrintSheet::Letter()) {
    InvoicePrintData p;
    p.business.Name = QStringLiteral("Vandrel Tools");
    p.business.Address = QStringLiteral("Hafenstraße 1");
    p.business.City = QStringLiteral("Kiel");
    p.customerName = QStringLiteral("Grete Müller");
    p.customerStreet = QStringLiteral("Lindenweg 4");
    p.customerCity = QStringLiteral("Hamburg");
    p.customerZip = QStringLiteral("20095");
    p.customerVatId = QStringLiteral("DE123456789");
    p.date = QDate(2026, 2, 14);
    p.dueDate = dueDate;
    const Money total = Money::fromUnits(12345000);
    p.rows = {{"1", "Werkbank", FormatCurrency(total), FormatCurrency(total)}};
    p.subTotal = p.grandTotal = FormatCurrency(total);
    p.labor = p.shipping = p.misc = p.tax = p.discount = FormatCurrency(Money());
    p.exact.subTotal = p.exact.grandTotal = total;
    StoredInvoice in = ProgramStore::StoredInvoiceOf(p, number);
    in.linePrices = in.lineExtensions = {total};
    in.sheet = sheet;
    InvoiceStore* store = ProgramStore::Store();
    const qint64 id = store->addPrinted(in);
    store->confirm(id);
    const QString copy = "2026/" + number + ".pdf";
    folder.write("Invoices/" + copy, "%PDF-1.4");
    store->markKept(id, copy);
    return id;
}

// Chooses the row of the invoice number in the table.
bool ChooseNumber(frmInvoices* w, const QString& number) {
    const QAbstractItemModel* model = w->grdInvoices->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, InvoiceListModel::NumberColumn).data().toString() == number) {
            w->grdInvoices->setCurrentIndex(model->index(r, 0));
            return true;
        }
    return false;
}

QStringList sums(frmInvoices* w) {
    QStringList texts;
    for (QLabel* label : w->lblSumValue)
        texts << label->text();
    return texts;
}
} // namespace

class tst_Invoices : public QObject {
    Q_OBJECT
private slots:
    void init() { locale_.emplace("en_US"); }
    void cleanup() {
        RecordedServices closing; // what the closing asks is answered, never shown
        ResetProgramState();
        frmInvoices::ChooseExportFile = {};
        InvoiceListModel::SliceMs = slice_;
        InvoiceListModel::FirstPiece = piece_;
        locale_.reset();
    }
    void layoutAndKeys();
    void newestFirstAndSorting();
    void searchAsTyped();
    void searchFindsWhatIsShown_data();
    void searchFindsWhatIsShown();
    void sumsAddedUpAfterTheTyping();
    void periodSums_data();
    void periodSums();
    void sumsInTheLocalesCurrency();
    void enterOrDoubleClickOpensPdf();
    void missingOrStrayPdfIsReported();
    void mailHandsOverThePdf_data();
    void mailHandsOverThePdf();
    void exportWritesShownRows();
    void accentsReferencesAndTheLocale();
    void pagesAndTheWholeExport();
    void exportOffersTheLines();
    void linesNotMovedInAreNamed_data();
    void linesNotMovedInAreNamed();
    void reminderForAnOverdueInvoice();
    void reminderFileFailureRecordsNothing_data();
    void reminderFileFailureRecordsNothing();
    void followsTheResizeService();
    void searchClearButtonStaysInItsBox_data();
    void searchClearButtonStaysInItsBox();

private:
    std::optional<PinnedLocale> locale_;
    const int slice_ = InvoiceListModel::SliceMs;
    const qint64 piece_ = InvoiceListModel::FirstPiece;
};

void tst_Invoices::layoutAndKeys() {
    TempProgramFolder folder;
    RecordedServices services;
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Printed Invoices"));
    QCOMPARE((QStringList{w->lblSearch->text(), w->lblYear->text(), w->lblPart->text(),
                          w->lblInvoices->text(), w->cmdOpen->text(), w->cmdMail->text(),
                          w->cmdExport->text(), w->cmdFolder->text(), w->cmdExit->text()}),
             (QStringList{"&Search", "&Year", "P&art", "&Invoices", "&Open", "&E-mail...",
                          "E&xport...", "Open &Folder", "&Menu"}));
    QCOMPARE(column(w, 0), QStringList{}); // no journal yet: an empty table, no message
    QVERIFY(!w->cmdOpen->isEnabled() && !w->cmdMail->isEnabled() && !w->cmdExport->isEnabled() &&
            !w->cmdCredit->isEnabled());
    QCOMPARE(w->cmdCredit->text(), QString("&Credit Invoice..."));
    QCOMPARE(w->lblCount->text(), QString("0 of 0 invoices shown"));
    QVERIFY(services.messages.isEmpty());
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->txtSearch);
    // The labels' access keys lead to their boxes.
    QTest::keyClick(w, Qt::Key_I, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w->grdInvoices);
    QTest::keyClick(w, Qt::Key_Y, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w->cboYear);
    // Escape is "&Menu".
    QTest::keyClick(w->grdInvoices, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(FormService::Find<frmSplash>()->isVisible());
}

void tst_Invoices::newestFirstAndSorting() {
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder);
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w);
    // Newest first; of one day the later print first; the apostrophe that keeps a spreadsheet
    // from reading a formula is not shown.
    QCOMPARE(column(w, InvoiceListModel::NumberColumn),
             (QStringList{"100-1", "45-2", "45-1", "365-1"}));
    QCOMPARE(column(w, InvoiceListModel::CustomerColumn),
             (QStringList{"=Ada Quill", "Bo Lind", "Ada Quill", "Cy Moss"}));
    QCOMPARE(column(w, InvoiceListModel::DateColumn).first(),
             QLocale().toString(QDate(2026, 4, 10), QLocale::ShortFormat));
    QCOMPARE(column(w, InvoiceListModel::TotalColumn),
             (QStringList{"$1,060.00", "$0.21", "$0.11", "$106.00"}));
    QCOMPARE(w->grdInvoices->horizontalHeader()->sortIndicatorSection(),
             int(InvoiceListModel::DateColumn));
    QCOMPARE(w->grdInvoices->currentIndex().row(), 0); // the newest is chosen
    // Each column sorts by its meaning: numbers by day and serial within the year, totals by
    // amount, texts without regard to case.
    w->grdInvoices->sortByColumn(InvoiceListModel::NumberColumn, Qt::AscendingOrder);
    QCOMPARE(column(w, 0), (QStringList{"365-1", "45-1", "45-2", "100-1"}));
    w->grdInvoices->sortByColumn(InvoiceListModel::TotalColumn, Qt::DescendingOrder);
    QCOMPARE(column(w, 0), (QStringList{"100-1", "365-1", "45-2", "45-1"}));
    // Nothing is paid yet: the amounts open are the totals.
    w->grdInvoices->sortByColumn(InvoiceListModel::OpenColumn, Qt::AscendingOrder);
    QCOMPARE(column(w, 0), (QStringList{"45-1", "45-2", "365-1", "100-1"}));
    QCOMPARE(w->grdInvoices->horizontalHeader()->sortIndicatorSection(),
             int(InvoiceListModel::OpenColumn));
    w->grdInvoices->sortByColumn(InvoiceListModel::CustomerColumn, Qt::AscendingOrder);
    QCOMPARE(column(w, InvoiceListModel::CustomerColumn),
             (QStringList{"=Ada Quill", "Ada Quill", "Bo Lind", "Cy Moss"}));
    QVERIFY(services.messages.isEmpty());
}

void tst_Invoices::searchAsTyped() {
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder);
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    // Every keystroke narrows the table; case does not matter.
    QTest::keyClicks(w->txtSearch, "a");
    QCOMPARE(column(w, 0), (QStringList{"100-1", "45-1"}));
    QTest::keyClicks(w->txtSearch, "DA QUILL");
    QCOMPARE(column(w, 0), (QStringList{"100-1", "45-1"}));
    QCOMPARE(w->lblCount->text(), QString("2 of 4 invoices shown"));
    QCOMPARE(sums(w).last(), QString("$1,060.11"));
    // A reference, a number, a date as shown and as written in the journal, a total as the
    // journal writes it.
    const QList<std::pair<QString, QStringList>> searches{
        {"po-77", {"45-1"}},
        {"365-", {"365-1"}},
        {"2025-12", {"365-1"}},
        {QLocale().toString(QDate(2026, 4, 10), QLocale::ShortFormat), {"100-1"}},
        {"1060", {"100-1"}},
        {"nobody", {}}};
    for (const auto& [text, numbers] : searches) {
        w->txtSearch->clear();
        QTest::keyClicks(w->txtSearch, text);
        QCOMPARE(column(w, 0), numbers);
    }
    QCOMPARE(sums(w), QStringList(6, "$0.00"));
    QVERIFY(!w->cmdOpen->isEnabled());
    // Emptied, the search shows every invoice again.
    w->txtSearch->clear();
    QCOMPARE(column(w, 0).size(), 4);
    QVERIFY(w->cmdOpen->isEnabled());
}

void tst_Invoices::searchFindsWhatIsShown_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("numbers");
    const QStringList none;
    // The total as the table shows it, whole or in part, and as the journal writes it.
    QTest::newRow("total shown") << "en_US"
                                 << "$1,060.00" << QStringList{"100-1"};
    QTest::newRow("total shown, no sign") << "en_US"
                                          << "1,060.00" << QStringList{"100-1"};
    QTest::newRow("total shown, begun") << "en_US"
                                        << "1,06" << QStringList{"100-1"};
    QTest::newRow("total shown, cents") << "en_US"
                                        << "$0.2" << QStringList{"45-2"};
    QTest::newRow("total as written") << "en_US"
                                      << "1060.0" << QStringList{"100-1"};
    QTest::newRow("two totals") << "en_US"
                                << "106" << QStringList{"100-1", "365-1"};
    QTest::newRow("another locale's total") << "en_US"
                                            << "1.060,00" << none;
    QTest::newRow("German total shown") << "de_DE"
                                        << "1.060,00" << QStringList{"100-1"};
    // A blank typed where the amount holds one that cannot break.
    QTest::newRow("German total with its sign") << "de_DE"
                                                << "1.060,00 €" << QStringList{"100-1"};
    QTest::newRow("German cents") << "de_DE"
                                  << "0,21" << QStringList{"45-2"};
    QTest::newRow("German, as written") << "de_DE"
                                        << "1060.00" << QStringList{"100-1"};
    QTest::newRow("German, the American total") << "de_DE"
                                                << "$1,060" << none;
    // The other texts still count: the date as shown, number, customer, reference.
    QTest::newRow("German date shown") << "de_DE"
                                       << "10.04.26" << QStringList{"100-1"};
    QTest::newRow("number") << "de_DE"
                            << "45-" << QStringList{"45-2", "45-1"};
    QTest::newRow("customer") << "de_DE"
                              << "QUILL" << QStringList{"100-1", "45-1"};
    QTest::newRow("reference") << "en_US"
                               << "po-9" << QStringList{"365-1"};
    // Blanks around the text (a pasted total, a name typed with a space after it) count for
    // nothing.
    QTest::newRow("total with blanks around") << "en_US"
                                              << " $1,060.00 " << QStringList{"100-1"};
    QTest::newRow("customer, a blank after") << "de_DE"
                                             << "quill " << QStringList{"100-1", "45-1"};
    // Each word on its own, each in any field, all of them in one invoice.
    QTest::newRow("name and reference") << "en_US"
                                        << "Quill po-77" << QStringList{"45-1"};
    QTest::newRow("reference and name") << "en_US"
                                        << "po-9 moss" << QStringList{"365-1"};
    QTest::newRow("name and year") << "de_DE"
                                   << "quill 2026" << QStringList{"100-1", "45-1"};
    QTest::newRow("name and shown date") << "de_DE"
                                         << "Ada 14.02." << QStringList{"45-1"};
    QTest::newRow("words far apart") << "en_US"
                                     << "  ada    1,060  " << QStringList{"100-1"};
    QTest::newRow("one word found nowhere") << "en_US"
                                            << "Quill po-9" << none;
    QTest::newRow("each word in another invoice") << "en_US"
                                                  << "Lind Moss" << none;
    QTest::newRow("German total and name") << "de_DE"
                                           << "€ quill 1.060,00" << QStringList{"100-1"};
}

// A user types what the window shows.
void tst_Invoices::searchFindsWhatIsShown() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QStringList, numbers);
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder);
    PinnedLocale pinned(locale);
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    for (const QChar c : typed) // as a keyboard types them, "€" too
        QTest::sendKeyEvent(QTest::Click, w->txtSearch, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    QCOMPARE(w->txtSearch->text(), typed);
    QCOMPARE(column(w, 0), numbers);
    QVERIFY(services.messages.isEmpty());
}

// The sums of a search are added up after the table is shown, a slice at a time between the
// events: until they are whole every sum reads "adding up…" (so does a screen reader), a search
// typed over an unfinished one never shows its sums, and the last search's sums are those of
// the store.
void tst_Invoices::sumsAddedUpAfterTheTyping() {
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder);
    QTemporaryDir out;
    frmInvoices::ChooseExportFile = [&](QWidget*, const QString&) {
        return out.filePath("shown.csv");
    };
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QCOMPARE(sums(w).last(), QString("$1,166.32")); // without a search: the months' sums at once
    // One invoice a slice: the sums of four invoices take four slices.
    InvoiceListModel::SliceMs = 0;
    InvoiceListModel::FirstPiece = 1;
    QSignalSpy shown(w->Model(), &InvoiceListModel::SumsAddedUp);
    for (const char* typed : {"q", "u", "i"}) {
        QTest::keyClicks(w->txtSearch, typed);
        // The table is there at once, the sums are not.
        QCOMPARE(column(w, 0), (QStringList{"100-1", "45-1"}));
        QCOMPARE(sums(w), QStringList(6, "adding up…"));
        QCOMPARE(w->lblSumValue[0]->accessibleName(), QString("Sub-total adding up…"));
        QCOMPARE(w->lblOpenValue->accessibleName(), QString("Open adding up…"));
        QCOMPARE(w->lblPaidValue->text(), QString("adding up…"));
        QCOMPARE(w->lblCount->text(), QString("Counting the invoices shown…"));
        QVERIFY(w->cmdExport->isEnabled());
    }
    QCOMPARE(shown.count(), 0);
    // The export reads the rows itself: it needs no sums.
    w->cmdExport->click();
    QFile exported(out.filePath("shown.csv"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(ParseCsv(exported.readAll()).value().size(), 3);
    QTRY_VERIFY(w->Model()->Sums());
    QCOMPARE(shown.count(), 1); // the sums of "q" and "qu" were never shown
    const InvoiceListSums store = ProgramStore::Store()->sumInvoices(ListQuery("qui", 0, 0, 0));
    QStringList expected;
    for (const std::optional<Money>& sum : store.sums)
        expected << FormatCurrency(*sum);
    QCOMPARE(sums(w), expected);
    QCOMPARE(sums(w).last(), QString("$1,060.11"));
    QCOMPARE(w->lblPaidValue->text(), FormatCurrency(*store.paid));
    QCOMPARE(w->lblOpenValue->text(), FormatCurrency(*store.open));
    QCOMPARE(w->lblSumValue[5]->accessibleName(), QString("Total $1,060.11"));
    QCOMPARE(w->lblCount->text(), QString("2 of 4 invoices shown"));
    // Sorting keeps the sums; leaving the window stops them.
    w->grdInvoices->sortByColumn(InvoiceListModel::TotalColumn, Qt::AscendingOrder);
    QCOMPARE(sums(w).last(), QString("$1,060.11"));
    QTest::keyClicks(w->txtSearch, "l");
    QCOMPARE(sums(w).last(), QString("adding up…"));
    w->cmdExit->click();
    QTest::qWait(20);
    QCOMPARE(shown.count(), 1);
    // The store put away half-way (the program closing): nothing more is asked of it.
    w = openFromMenu(services);
    QTest::keyClicks(w->txtSearch, "ada");
    QCOMPARE(sums(w).last(), QString("adding up…"));
    ProgramStore::Reset();
    QTest::qWait(20);
    QCOMPARE(shown.count(), 1);
    QVERIFY(services.messages.isEmpty());
}

void tst_Invoices::periodSums_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("sums");
    QTest::newRow("all") << "All"
                         << "Whole year" << QStringList{"100-1", "45-2", "45-1", "365-1"}
                         << QStringList{"$1,100.30", "$66.02", "$0.00",
                                        "$0.00",     "$0.00",  "$1,166.32"};
    QTest::newRow("2026") << "2026"
                          << "Whole year" << QStringList{"100-1", "45-2", "45-1"}
                          << QStringList{"$1,000.30", "$60.02", "$0.00",
                                         "$0.00",     "$0.00",  "$1,060.32"};
    // Cents that floating point would not add up exactly (0.10 + 0.20).
    QTest::newRow("2026, 1st quarter")
        << "2026"
        << "1st quarter" << QStringList{"45-2", "45-1"}
        << QStringList{"$0.30", "$0.02", "$0.00", "$0.00", "$0.00", "$0.32"};
    QTest::newRow("2026, April") << "2026"
                                 << "April" << QStringList{"100-1"}
                                 << QStringList{"$1,000.00", "$60.00", "$0.00",
                                                "$0.00",     "$0.00",  "$1,060.00"};
    QTest::newRow("2025, 4th quarter")
        << "2025"
        << "4th quarter" << QStringList{"365-1"}
        << QStringList{"$100.00", "$6.00", "$0.00", "$0.00", "$0.00", "$106.00"};
    QTest::newRow("2025, March: none") << "2025"
                                       << "March" << QStringList{} << QStringList(6, "$0.00");
}

void tst_Invoices::periodSums() {
    QFETCH(QString, year);
    QFETCH(QString, part);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, sums);
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder);
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w);
    // The journal's years, newest first; the part of the year waits for a year.
    QCOMPARE(w->cboYear->count(), 3);
    QCOMPARE(w->cboYear->itemText(1), QString("2026"));
    QVERIFY(!w->cboPart->isEnabled());
    w->cboYear->setCurrentIndex(w->cboYear->findText(year));
    w->cboPart->setCurrentIndex(w->cboPart->findText(part));
    QCOMPARE(w->cboPart->isEnabled(), year != "All");
    QCOMPARE(column(w, 0), numbers);
    QCOMPARE(::sums(w), sums);
    QCOMPARE(w->lblCount->text(), QString("%1 of 4 invoices shown").arg(numbers.size()));
}

void tst_Invoices::sumsInTheLocalesCurrency() {
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder);
    PinnedLocale german("de_DE");
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w);
    QCOMPARE(::sums(w).last(), FormatCurrency(Money::fromUnits(11663200)));
    QVERIFY2(::sums(w).last().startsWith("1.166,32"), qPrintable(::sums(w).last()));
    QCOMPARE(column(w, InvoiceListModel::TotalColumn).first(),
             FormatCurrency(Money::fromUnits(10600000)));
}

void tst_Invoices::enterOrDoubleClickOpensPdf() {
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder);
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->txtSearch, "bo lind");
    w->grdInvoices->setFocus();
    QTest::keyClick(w->grdInvoices, Qt::Key_Return);
    QCOMPARE(services.urls,
             QList<QUrl>{QUrl::fromLocalFile(folder.file("Invoices/2026/45-2.pdf"))});
    w->txtSearch->clear();
    QTableView* grid = w->grdInvoices;
    const QPoint cell = grid->visualRect(grid->model()->index(3, 2)).center();
    // A double click reaches the view as a press and a release, then the double click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(services.urls.size(), 1); // a single click only chooses
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(services.urls.size(), 2);
    QCOMPARE(services.urls[1], QUrl::fromLocalFile(folder.file("Invoices/2025/365-1.pdf")));
    w->cmdOpen->click(); // the same for the button
    QCOMPARE(services.urls.size(), 3);
    QVERIFY(services.messages.isEmpty());
    // A desktop without a viewer: a message names the file.
    services.desktopOpensUrls = false;
    w->cmdOpen->click();
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text,
             "The desktop could not open the invoice.\r\nFile: " +
                 QDir::toNativeSeparators(folder.file("Invoices/2025/365-1.pdf")));
}

void tst_Invoices::missingOrStrayPdfIsReported() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write(
        "Invoices/journal.csv",
        CsvRecord(JournalHeader()) +
            Line("1-1", "2026-01-01", "Ada", "", "1.00", "0.00", "1.00", "2026/1-1.pdf") +
            Line("1-2", "2026-01-01", "Bo", "", "1.00", "0.00", "1.00", "../../secret.pdf") +
            Line("1-3", "2026-01-01", "Cy", "", "1.00", "0.00", "1.00", "/etc/passwd"));
    folder.write("secret.pdf", "not an invoice");
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w);
    const QList<std::pair<int, QString>> cases{
        {2, "The PDF file of invoice 1-1 is not there:\r\n" +
                QDir::toNativeSeparators(folder.file("Invoices/2026/1-1.pdf"))},
        {1, "The journal names no PDF file in the Invoices folder for invoice 1-2."},
        {0, "The journal names no PDF file in the Invoices folder for invoice 1-3."}};
    for (const auto& [row, text] : cases) {
        services.messages.clear();
        w->grdInvoices->setCurrentIndex(w->grdInvoices->model()->index(row, 0));
        w->cmdOpen->click();
        w->cmdMail->click();
        QCOMPARE(services.messages.size(), 2);
        QCOMPARE(services.messages[0].text, text);
        QCOMPARE(services.messages[1].text, text);
    }
    QVERIFY(services.urls.isEmpty());
    QVERIFY(services.programs.isEmpty());
}

void tst_Invoices::mailHandsOverThePdf_data() {
    QTest::addColumn<bool>("answered");
    QTest::newRow("a mail program answers") << true;
    QTest::newRow("none answers") << false;
}

void tst_Invoices::mailHandsOverThePdf() {
    QFETCH(bool, answered);
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder);
    folder.write("Invoices/journal.csv", folder.read("Invoices/journal.csv") +
                                             Line("352-1", "2026-12-18", "Ada Quill", "", "1.00",
                                                  "0.00", "1.00", "2026/352-1 (2).pdf"));
    folder.write("Invoices/2026/352-1 (2).pdf", "%PDF-1.4");
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    services.programResults = {answered};
    QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
    const QString pdf = folder.file("Invoices/2026/352-1 (2).pdf");
    // The file goes over as one argument, spaces and all, with the invoice's subject.
    const QStringList expected{"xdg-email", "--subject", "Invoice 352-1", "--attach", pdf};
    QCOMPARE(services.programs, QList<QStringList>{expected});
    if (answered) {
        QVERIFY(services.messages.isEmpty());
        return;
    }
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text, "No mail program took the invoice.\r\nAttach the file " +
                                            QDir::toNativeSeparators(pdf) +
                                            " to a message yourself.");
}

void tst_Invoices::exportWritesShownRows() {
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder);
    QTemporaryDir out;
    const QString path = out.filePath("quarter.csv");
    QString suggested;
    frmInvoices::ChooseExportFile = [&](QWidget*, const QString& offered) {
        suggested = offered;
        return path;
    };
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->txtSearch, "ada");
    QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
    QVERIFY(suggested.endsWith("invoices.csv"));
    // The journal's lines as stored (the spreadsheet's apostrophe too), in the order shown.
    const QList<QStringList> journal = ParseCsv(folder.read("Invoices/journal.csv")).value();
    const std::optional<QList<QStringList>> written = ParseCsv([&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    QVERIFY(written);
    // After the journal's columns, where each invoice stands (no terms were set: no due date).
    const auto standing = [](QStringList fields, const char* open) {
        return fields << QString() << QStringLiteral("Open") << QString::fromLatin1(open);
    };
    QCOMPARE(*written,
             (QList<QStringList>{JournalHeader() << "Due"
                                                 << "Status"
                                                 << "Open",
                                 standing(journal[4], "1060.00"), standing(journal[2], "0.11")}));
    QVERIFY(services.messages.isEmpty());
    // Cancelled, nothing is written; unwritable, the message names the file.
    frmInvoices::ChooseExportFile = [](QWidget*, const QString&) { return QString(); };
    w->cmdExport->click();
    QVERIFY(services.messages.isEmpty());
    const QString folderInTheWay = out.filePath("folder");
    QDir().mkpath(folderInTheWay + "/inside");
    frmInvoices::ChooseExportFile = [&](QWidget*, const QString&) { return folderInTheWay; };
    w->cmdExport->click();
    QCOMPARE(services.messages.size(), 1);
    QVERIFY2(services.messages[0].text.contains(folderInTheWay),
             qPrintable(services.messages[0].text));
    QVERIFY(services.terminations.isEmpty());
}

// Names are found without their accents, references sort in their natural order, and a change of
// the locale between two visits finds the totals and dates as they are shown now.
void tst_Invoices::accentsReferencesAndTheLocale() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write(
        "Invoices/journal.csv",
        CsvRecord(JournalHeader()) +
            Line("45-1", "2026-02-14", "Zoë Brontë", "R10", "1000.00", "60.00", "1060.00") +
            Line("45-2", "2026-02-14", "ZOE BRONTE", "R2", "1.00", "0.00", "1.00") +
            Line("45-3", "2026-02-14", "Bo", "r1", "2.00", "0.00", "2.00"));
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->txtSearch, "zoe");
    QCOMPARE(column(w, 0), (QStringList{"45-2", "45-1"}));
    w->txtSearch->clear();
    typeText(w->txtSearch, "brontë");
    QCOMPARE(column(w, 0), (QStringList{"45-2", "45-1"}));
    w->txtSearch->clear();
    w->grdInvoices->sortByColumn(InvoiceListModel::ReferenceColumn, Qt::AscendingOrder);
    QCOMPARE(column(w, InvoiceListModel::ReferenceColumn), (QStringList{"r1", "R2", "R10"}));
    w->cmdExit->click();
    {
        PinnedLocale german("de_DE");
        w = openFromMenu(services);
        typeText(w->txtSearch, "1.060,00 €");
        QCOMPARE(column(w, 0), QStringList{"45-1"});
        w->txtSearch->clear();
        QTest::keyClicks(w->txtSearch, "14.02.26");
        QCOMPARE(column(w, 0).size(), 3);
        w->txtSearch->clear();
        w->cmdExit->click();
    }
    w = openFromMenu(services);
    QTest::keyClicks(w->txtSearch, "$1,060.00");
    QCOMPARE(column(w, 0), QStringList{"45-1"});
    QVERIFY(services.messages.isEmpty());
    // Smaller than it opens, the window would cut its texts.
    w->resize(100, 100);
    QVERIFY(w->width() >= w->minimumWidth() && w->minimumWidth() > 300);
}

// The table fetches its rows a page at a time as the view shows them; the sums and the export
// take every row of the search, fetched or not, in the order shown.
void tst_Invoices::pagesAndTheWholeExport() {
    TempProgramFolder folder;
    RecordedServices services;
    QByteArray journal = CsvRecord(JournalHeader());
    const int count = InvoiceListModel::PageSize * 2 + 10;
    for (int i = 1; i <= count; ++i)
        journal += Line(QString("%1-%2").arg(1 + i / 100).arg(1 + i % 100),
                        QDate(2026, 1, 1).addDays(i / 100).toString(Qt::ISODate), "Ada", "", "0.10",
                        "0.00", "0.10");
    folder.write("Invoices/journal.csv", journal);
    QTemporaryDir out;
    const QString path = out.filePath("all.csv");
    frmInvoices::ChooseExportFile = [&](QWidget*, const QString&) { return path; };
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    InvoiceListModel* model = w->Model();
    QVERIFY(model->rowCount() < count);
    QCOMPARE(w->lblCount->text(), QString("%1 of %1 invoices shown").arg(count));
    QCOMPARE(sums(w).last(), FormatCurrency(Money::fromUnits(1000LL * count)));
    w->grdInvoices->scrollToBottom();
    while (model->canFetchMore({}))
        model->fetchMore({});
    QCOMPARE(model->rowCount(), count);
    const QStringList shown = column(w, 0);
    w->grdInvoices->sortByColumn(InvoiceListModel::DateColumn, Qt::DescendingOrder);
    w->cmdExport->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QStringList> written = ParseCsv(file.readAll()).value();
    QCOMPARE(written.size(), count + 1);
    QStringList exported;
    for (qsizetype i = 1; i < written.size(); ++i)
        exported << written[i][0];
    QCOMPARE(exported, shown);
}

// The export offers the lines of the shown invoices whose lines the store keeps as a second file:
// one row per line, the exact price and extension, a description a spreadsheet would take for a
// formula kept as text.
void tst_Invoices::exportOffersTheLines() {
    TempProgramFolder folder;
    RecordedServices services;
    writeJournal(folder); // known by their totals only: no lines
    QVERIFY(ProgramStore::Ready());
    services.messages.clear();
    InvoicePrintData p;
    p.customerName = "Zoë Brontë";
    p.date = QDate(2026, 5, 2);
    p.rows = {{"2", "=cmd|' /C calc'!A0", "$1.50", "$3.00"}, {"1", "Nut, 5 mm", "$0.125", "$0.13"}};
    p.exact.subTotal = p.exact.grandTotal = Money::fromUnits(31300);
    StoredInvoice in = ProgramStore::StoredInvoiceOf(p, "122-1");
    in.linePrices = {Money::fromUnits(15000), Money::fromUnits(1250)};
    in.lineExtensions = {Money::fromUnits(30000), Money::fromUnits(1300)};
    InvoiceStore* store = ProgramStore::Store();
    store->confirm(store->addPrinted(in));
    QTemporaryDir out;
    QStringList offered;
    QStringList answers{out.filePath("shown.csv"), out.filePath("lines.csv")};
    frmInvoices::ChooseExportFile = [&](QWidget*, const QString& suggested) {
        offered << suggested;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QCOMPARE(column(w, 0), (QStringList{"122-1", "100-1", "45-2", "45-1", "365-1"}));
    w->cmdExport->click();
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text,
             QString("Also write the lines of these invoices to a second CSV file?"));
    QCOMPARE(offered.value(1), out.filePath("shown lines.csv"));
    QFile file(out.filePath("lines.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(ParseCsv(bytes).value(),
             (QList<QStringList>{
                 {"Number", "Date", "Customer", "Quantity", "Description", "Price", "Extension"},
                 {"122-1", "2026-05-02", "Zoë Brontë", "2", "'=cmd|' /C calc'!A0", "1.50", "3.00"},
                 {"122-1", "2026-05-02", "Zoë Brontë", "1", "Nut, 5 mm", "0.125", "0.13"}}));
    // Only invoices known by their totals shown: no question.
    services.messages.clear();
    QTest::keyClicks(w->txtSearch, "quill");
    answers = {out.filePath("quill.csv")};
    w->cmdExport->click();
    QVERIFY(services.messages.isEmpty());
}

// Lines that moving the journal into the store could not take are named under the table at
// every visit and enter no sum; every invoice moved in (known by its totals only) is shown and
// counts in every sum.
void tst_Invoices::linesNotMovedInAreNamed_data() {
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("sums");
    QTest::newRow("a line short of a field")
        << (CsvRecord(JournalHeader()) +
            Line("1-1", "2026-01-01", "Ada", "", "1.00", "0.00", "1.00") + "1-2,2026-01-01,Bo\r\n")
        << "journal.csv line 3: it has 3 fields, not 12" << QStringList{"1-1"}
        << QStringList{"$1.00", "$0.00", "$0.00", "$0.00", "$0.00", "$1.00"};
    // A comma typed into a name by the owner's spreadsheet.
    QTest::newRow("a field more")
        << ("\xEF\xBB\xBF" + CsvRecord(JournalHeader()) +
            Line("45-1", "2026-02-14", "Ada", "", "1.00", "0.00", "1.00") +
            "45-2,2026-02-14,Müller, Söhne,,5.00,0.00,0.00,0.00,0.00,5.00,0.00,2026/45-2.pdf\r\n" +
            Line("46-1", "2026-02-15", "Cy", "", "2.00", "0.10", "2.10"))
        << "journal.csv line 3: it has 13 fields, not 12" << QStringList{"46-1", "45-1"}
        << QStringList{"$3.00", "$0.10", "$0.00", "$0.00", "$0.00", "$3.10"};
    // An amount or a date that cannot be read: that line alone is left out, every sum shown.
    QTest::newRow("an amount and a date in another shape")
        << (CsvRecord(JournalHeader()) + Line("1-1", "2026-01-01", "Ada", "", "1,00", "0", "1") +
            Line("1-2", "01.01.2026", "Bo", "", "1.00", "0.00", "1.00") +
            Line("1-3", "2026-01-01", "Cy", "", "7.00", "0.49", "7.49"))
        << "journal.csv line 2: an amount is no plain amount; journal.csv line 3: its date is no "
           "date"
        << QStringList{"1-3"} << QStringList{"$7.00", "$0.49", "$0.00", "$0.00", "$0.00", "$7.49"};
}

void tst_Invoices::linesNotMovedInAreNamed() {
    QFETCH(QByteArray, journal);
    QFETCH(QString, named);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, sums);
    TempProgramFolder folder;
    RecordedServices services;
    folder.write("Invoices/journal.csv", journal);
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && w->isVisible());
    QVERIFY(services.messages.isEmpty());
    QCOMPARE(column(w, 0), numbers);
    QCOMPARE(::sums(w), sums);
    QVERIFY2(w->lblLeftOut->text().contains(named), qPrintable(w->lblLeftOut->text()));
    QVERIFY(w->lblLeftOut->text().contains("in no sum"));
    // The journal is left as it is; opened again the window says the same.
    QCOMPARE(folder.read("Invoices/journal.csv"), journal);
    w->cmdExit->click();
    w = openFromMenu(services);
    QVERIFY2(w->lblLeftOut->text().contains(named), qPrintable(w->lblLeftOut->text()));
    QCOMPARE(::sums(w), sums);
}

void tst_Invoices::reminderForAnOverdueInvoice() {
    TempProgramFolder folder;
    RecordedServices services;
    const PinnedLocale german("de_DE");
    services.today = QDate(2026, 3, 10);
    ProgramStore::Ready();
    // Printed on A4 with a printer's margins: the letter takes the same sheet.
    const PrintSheet a4{QSizeF(11906, 16838), QRectF(340, 340, 11226, 16158)};
    const qint64 overdue = AddOverdueCandidate(folder, "45-1", QDate(2026, 2, 28), a4);
    AddOverdueCandidate(folder, "45-2", QDate(2026, 3, 31));
    AddOverdueCandidate(folder, "45-3", QDate());
    BusinessDetailsRecord details;
    details.ReminderText = "Bitte überweisen Sie den Betrag bis Freitag.\n\nMit freundlichen "
                           "Grüßen";
    Settings::SetCurrentBusinessDetails(details);
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QCOMPARE(w->cmdRemind->text(), QString("Send &Reminder..."));
    QVERIFY(w->cmdRemind->isVisible());
    QVERIFY(w->centralWidget()->rect().contains(w->cmdRemind->geometry()));
    // Enabled for the overdue invoice alone; the chosen invoice's last reminder shown.
    for (const auto& [number, enabled] :
         {std::pair{"45-2", false}, {"45-3", false}, {"45-1", true}}) {
        QVERIFY(ChooseNumber(w, number));
        QCOMPARE(w->cmdRemind->isEnabled(), enabled);
        QCOMPARE(w->lblReminder->text(), QString("No reminder sent"));
    }

    // Alt+R: asked first; No makes nothing.
    services.answers = {Services::Answer::No};
    QTest::keyClick(w, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text,
             QString("Invoice 45-1 to Grete Müller is 10 days overdue; 1.234,50\u00A0€ is open.\r\n"
                     "Make a payment reminder letter and hand it to the mail program?"));
    QCOMPARE(services.messages[0].buttons, Services::Buttons::YesNo);
    QVERIFY(ProgramStore::Store()->reminders(overdue).isEmpty());
    QVERIFY(services.programs.isEmpty());

    // Yes: the letter beside the copy, recorded, handed to the mail program.
    QTest::keyClick(w, Qt::Key_R, Qt::AltModifier);
    const QString pdf = folder.file("Invoices/2026/45-1-reminder-2026-03-10.pdf");
    QVERIFY(QFileInfo(pdf).isFile());
    QCOMPARE(services.programs,
             (QList<QStringList>{
                 {"xdg-email", "--subject", "Payment reminder: Invoice 45-1", "--attach", pdf}}));
    QCOMPARE(services.messages.size(), 2);
    const QList<StoredReminder> sent = ProgramStore::Store()->reminders(overdue);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].date, QDate(2026, 3, 10));
    QCOMPARE(sent[0].pdfFile, QString("2026/45-1-reminder-2026-03-10.pdf"));
    QCOMPARE(w->lblReminder->text(), QString("Last reminder: 10.03.26"));
    QCOMPARE(w->lblReminder->accessibleName(), w->lblReminder->text());

    // The letter as pdftotext reads it: one letter page, every fact in the German forms, the
    // sentence as typed.
    const PdfText text = ReadPdf(pdf);
    QCOMPARE(text.pages, 1);
    QCOMPARE(qRound(text.pageSizes.value(0).width()), 595);
    QCOMPARE(qRound(text.pageSizes.value(0).height()), 842);
    // The words read back line by line: those of one height, from left to right.
    QList<PdfWord> byLine = text.words;
    std::sort(byLine.begin(), byLine.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::abs(a.yMin - b.yMin) > 2 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QString all;
    for (qsizetype i = 0; i < byLine.size(); ++i)
        all += (i == 0                                              ? QString()
                : std::abs(byLine[i].yMin - byLine[i - 1].yMin) > 2 ? "\n"
                                                                    : " ") +
               byLine[i].text;
    for (const QString& expected :
         {QString("Vandrel Tools"), QString("Hafenstraße 1"), QString("Grete Müller"),
          QString("Lindenweg 4"), QString("Hamburg 20095"), QString("DE123456789"),
          QString("Payment reminder"), QString("Date 10.03.26"), QString("Invoice number: 45-1"),
          QString("Invoice date: 14.02.26"), QString("Due date: 28.02.26"),
          QString("Amount open: 1.234,50 €"), QString("Days overdue: 10"),
          QString("Bitte überweisen Sie den Betrag bis Freitag.\nMit freundlichen Grüßen")})
        QVERIFY2(all.contains(expected), qPrintable(expected + " in: " + all));
    QVERIFY(!all.contains("INVOICE"));
    // Every word inside the sheet's printable area.
    QCOMPARE(WordsOutside(text, QRectF(17, 17, 561, 808)), QStringList());

    // A second one the same day never overwrites the first.
    QTest::keyClick(w, Qt::Key_R, Qt::AltModifier);
    QVERIFY(QFileInfo(folder.file("Invoices/2026/45-1-reminder-2026-03-10 (2).pdf")).isFile());
    QCOMPARE(ProgramStore::Store()->reminders(overdue).size(), 2);

    // Paid meanwhile, with the window still showing it overdue: refused, nothing made.
    ProgramStore::Store()->recordPayment(overdue, PaymentKind::Payment, QDate(2026, 3, 10),
                                         Money::fromUnits(12345000), QString());
    QVERIFY(w->cmdRemind->isEnabled());
    services.messages.clear();
    services.programs.clear();
    w->cmdRemind->click();
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text,
             QString("Invoice 45-1 is not overdue: it is paid.\r\nOnly an overdue invoice gets "
                     "a payment reminder."));
    QCOMPARE(ProgramStore::Store()->reminders(overdue).size(), 2);
    QVERIFY(services.programs.isEmpty());
    // Chosen anew, the button follows.
    QVERIFY(ChooseNumber(w, "45-2"));
    QVERIFY(ChooseNumber(w, "45-1"));
    QVERIFY(!w->cmdRemind->isEnabled());
    QCOMPARE(w->lblReminder->text(), QString("Last reminder: 10.03.26"));
}

void tst_Invoices::reminderFileFailureRecordsNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("full disk") << "full";
    QTest::newRow("read-only folder") << "readonly";
}

void tst_Invoices::reminderFileFailureRecordsNothing() {
    QFETCH(QString, fault);
    TempProgramFolder folder;
    RecordedServices services;
    services.today = QDate(2026, 3, 10);
    ProgramStore::Ready();
    const qint64 id = AddOverdueCandidate(folder, "45-1", QDate(2026, 2, 28));
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QVERIFY(ChooseNumber(w, "45-1") && w->cmdRemind->isEnabled());
    const QString year = folder.file("Invoices/2026");
    std::optional<FileSizeLimit> limit;
    if (fault == u"full") {
        limit.emplace(2000); // a letter is larger
    } else {
        if (geteuid() == 0)
            QSKIP("running as root, who writes into read-only folders");
        QFile::setPermissions(year, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QStringList before = QDir(year).entryList(QDir::Files | QDir::Hidden);
    w->cmdRemind->click();
    limit.reset();
    QFile::setPermissions(year, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(services.messages.size(), 2); // the question, then the failure
    const QString told = services.messages[1].text;
    QVERIFY2(told.contains("45-1-reminder-2026-03-10.pdf") &&
                 told.endsWith("No payment reminder was recorded."),
             qPrintable(told));
    QCOMPARE(QDir(year).entryList(QDir::Files | QDir::Hidden), before);
    QVERIFY(ProgramStore::Store()->reminders(id).isEmpty());
    QVERIFY(services.programs.isEmpty());
    QCOMPARE(w->lblReminder->text(), QString("No reminder sent"));
}

void tst_Invoices::followsTheResizeService() {
    TempProgramFolder folder;
    RecordedServices services;
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w);
    const QRect before = w->grdInvoices->geometry();
    w->resize(w->width() * 2, w->height() * 2);
    QCOMPARE(w->grdInvoices->width(), before.width() * 2);
    QVERIFY(w->grdInvoices->font().pointSizeF() > 8);
    // The columns widen as the font grows: each heading stays whole.
    QHeaderView* header = w->grdInvoices->horizontalHeader();
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < InvoiceListModel::ColumnCount; ++c)
        QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(
                                              w->Model()->headerData(c, Qt::Horizontal).toString()),
                 qPrintable(QString::number(c)));
    QVERIFY(w->cmdExit->geometry().bottom() < w->centralWidget()->height());
}

void tst_Invoices::searchClearButtonStaysInItsBox_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("another window active, same size") << 1.0;
    QTest::newRow("window made larger") << 1.5;
}

// The search box's clear button belongs to the box, which places it at its own right end: the
// resize service leaves it there when the window is deactivated or resized.
void tst_Invoices::searchClearButtonStaysInItsBox() {
    QFETCH(qreal, scale);
    TempProgramFolder folder;
    RecordedServices services;
    frmInvoices* w = openFromMenu(services);
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->txtSearch, "PO");
    auto* clear = w->txtSearch->findChild<QToolButton*>();
    QVERIFY(clear && clear->isVisible());
    const QRect placed = clear->geometry();
    QVERIFY(w->txtSearch->rect().contains(placed));
    const int margin = w->txtSearch->width() - placed.right();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    if (scale != 1.0)
        w->resize(qRound(w->width() * scale), qRound(w->height() * scale));
    QVERIFY2(w->txtSearch->rect().contains(clear->geometry()),
             qPrintable(QString("clear button at %1,%2 %3x%4 in a box of %5x%6")
                            .arg(clear->x())
                            .arg(clear->y())
                            .arg(clear->width())
                            .arg(clear->height())
                            .arg(w->txtSearch->width())
                            .arg(w->txtSearch->height())));
    // At the box's right end, as far from it as before.
    QCOMPARE(w->txtSearch->width() - clear->geometry().right(), margin);
}

QTEST_MAIN(tst_Invoices)
#include "tst_invoices.moc"
