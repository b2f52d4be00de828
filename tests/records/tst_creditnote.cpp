// Credit notes made from invoices of the store: a table of invoices (labor, shipping, a charge or
// a credit, a discount, two VAT rates, a currency without decimals) whose credit note negates
// every amount exactly and nets to zero in every sum, the invoices that are refused, the store's
// guard against a second credit note, the paper on a recording surface, and the credit note's
// e-invoice through the offline check kit.
#include "app/FileRoutines.h"
#include "invoice/InvoiceDraft.h"
#include "invoice/InvoiceSettings.h"
#include "print/PrintLayout.h"
#include "print/PrintTestSupport.h"
#include "records/CreditNote.h"
#include "records/EInvoice.h"
#include "records/InvoiceJournal.h"
#include "records/InvoiceStore.h"
#include "records/Payments.h"
#include "records/ProgramStore.h"
#include "support/EInvoiceKit.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace PrintLayout;

using EInvoiceKit::Checker;

namespace {
struct Typed {
    QStringList lines; // "quantity|price" or "quantity|price|r" for the reduced rate
    QString labor = {}, ship = {}, misc = {};
    bool discount = false;
};

// The invoice as a user builds it: lines, then labor, shipping, miscellaneous, the discount.
InvoiceDraft Build(const Typed& typed, const InvoiceSettings& settings) {
    InvoiceDraft draft;
    draft.StartLines();
    for (const QString& line : typed.lines) {
        const QStringList f = line.split(u'|');
        if (!draft.Post("Item " + f[1], f[0], f[1], settings.tax, f.size() > 2).ok())
            qFatal("line refused: %s", qPrintable(line));
    }
    draft.CompleteItems();
    InvoiceDraft::AddOns chosen;
    chosen.labor = !typed.labor.isEmpty();
    chosen.shipping = !typed.ship.isEmpty();
    chosen.misc = !typed.misc.isEmpty();
    chosen.discount = typed.discount;
    draft.Continue(chosen, settings);
    if (chosen.labor) {
        draft.EnterLaborTotal();
        draft.LeaveLaborTotal(typed.labor);
        draft.AcceptLabor(settings.tax);
    }
    if (chosen.shipping) {
        draft.EnterAmount(InvoiceDraft::AddOn::Shipping);
        draft.LeaveAmount(InvoiceDraft::AddOn::Shipping, typed.ship);
    }
    if (chosen.misc) {
        draft.EnterAmount(InvoiceDraft::AddOn::Misc);
        draft.LeaveAmount(InvoiceDraft::AddOn::Misc, typed.misc);
    }
    return draft;
}

InvoiceSettings SettingsOf(const QString& mode, const QString& rate, const QString& reduced) {
    InvoiceOptionValues values;
    values.optNoTax = mode == "none";
    values.optAll = mode == "all";
    values.optMaterial = mode == "material";
    values.cboRate = rate;
    values.cboDiscount = "2.0";
    values.cboDays = "10";
    BusinessDetailsRecord details;
    if (!reduced.isEmpty()) {
        details.ReducedRate = reduced;
        details.VatId = "DE123456789";
    }
    return InvoiceSettingsOf(values, details);
}

// The invoice as the store keeps it once confirmed and kept, read back.
StoredInvoice Keep(InvoiceStore& store, const InvoiceDraft& draft, const InvoiceSettings& settings,
                   const QString& number, const QDate& date) {
    CustomerFields customer;
    customer.name = "Ada Quill";
    customer.street = "1 Main Street";
    customer.city = "Springfield";
    BusinessIdentityRecord business;
    business.Name = "Quill Repairs";
    business.Address = "9 Mill Lane";
    const InvoicePrintData data =
        InvoicePrintDataOf(draft, business, customer, settings, "Inv# " + number, "PO-77", date);
    StoredInvoice invoice = ProgramStore::StoredInvoiceOf(data, number);
    for (int row = 1; row <= draft.LineCount(); ++row) {
        invoice.linePrices << draft.LineAt(row).exactPrice;
        invoice.lineExtensions << draft.LineAt(row).exactExtension;
    }
    invoice.options = "the options in force";
    invoice.sheet.paper = QSizeF(595.3, 841.9); // another sheet than today's printer's
    const qint64 id = store.addPrinted(invoice);
    store.confirm(id);
    store.markKept(id, QString::number(date.year()) + "/" + number + ".pdf");
    store.markJournalWritten(id);
    return *store.invoice(id);
}

// A credit note recorded and answered Yes, read back.
StoredInvoice KeepCredit(InvoiceStore& store, const StoredInvoice& credit) {
    const qint64 id = store.addPrinted(credit);
    store.confirm(id);
    return *store.invoice(id);
}

QList<Money> ExactOf(const InvoicePrintData& p) {
    const InvoicePrintData::Exact& e = p.exact;
    return {e.subTotal, e.labor, e.shipping, e.misc, e.tax, e.grandTotal, e.discount};
}

QStringList AmountTexts(const InvoicePrintData& p) {
    return {p.subTotal, p.labor, p.shipping, p.misc, p.tax, p.grandTotal, p.discount};
}

Money M(std::int64_t cents) {
    return Money::fromUnits(cents * 100);
}

// An invoice of two rates with shipping and a credit, as its e-invoice's facts.
EInvoice::Facts Facts(EInvoice::Format format) {
    EInvoice::Facts f;
    f.format = format;
    f.number = "45-1";
    f.issueDate = QDate(2027, 2, 14);
    f.dueDate = QDate(2027, 3, 16);
    f.paymentTerms = "2 % discount if paid within 10 days";
    f.currency = "EUR";
    f.seller.name = "Werkstatt Müller GmbH";
    f.seller.street = "Hauptstraße 5";
    f.seller.city = "Köln";
    f.seller.zip = "50667";
    f.seller.country = "DE";
    f.seller.vatId = "DE123456789";
    f.seller.contactName = "Anna Müller";
    f.seller.contactPhone = "+49 221 123456";
    f.seller.contactEmail = "anna@werkstatt.example";
    f.buyer.name = "Bäckerei Schmitz";
    f.buyer.street = "Ringstraße 12";
    f.buyer.city = "Bonn";
    f.buyer.zip = "53111";
    f.buyer.country = "DE";
    if (format == EInvoice::Format::XRechnung)
        f.buyerReference = "04011000-12345-03";
    f.iban = "DE89370400440532013000";
    using InvoiceTotals::VatCategory;
    f.lines = {{"2", "C62", "Schraube", M(1200), M(2400), VatCategory::Standard, "19.0"},
               {"1", "C62", "Kaffee", M(1000), M(1000), VatCategory::Standard, "7"}};
    f.charges = {{true, M(490), "Shipping", VatCategory::Standard, "19.0"},
                 {false, M(200), "Credit", VatCategory::Standard, "19.0"}};
    return f;
}
} // namespace

Q_DECLARE_METATYPE(Typed)

class tst_CreditNote : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        ProgramStore::Reset();
        ResetCoreState();
    }
    void negatesTheStoredInvoice_data();
    void negatesTheStoredInvoice();
    void refusedInvoices();
    void creditedOnceInTheStore();
    void paperOfACreditNote();
    void aStopBeforeTheAnswer_data();
    void aStopBeforeTheAnswer();
    void eInvoicePassesTheCheck_data();
    void eInvoicePassesTheCheck();
};

void tst_CreditNote::negatesTheStoredInvoice_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("reduced");
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<QString>("total"); // the credit note's total as its paper shows it

    QTest::newRow("lines only") << "en_US"
                                << "none"
                                << "0.0"
                                << "" << Typed{{"2|12.50", "4|0.35"}} << "($26.40)";
    QTest::newRow("labor, shipping, a charge and a discount")
        << "en_US"
        << "all"
        << "6.25"
        << "" << Typed{{"3|19.99"}, "45.00", "7.50", "10.00", true} << "($129.03)";
    QTest::newRow("a credit issued") << "en_US"
                                     << "material"
                                     << "5"
                                     << "" << Typed{{"1|100.00"}, "", "", "-20.00"} << "($85.00)";
    QTest::newRow("two VAT rates, shipping")
        << "de_DE"
        << "material"
        << "19.0"
        << "7" << Typed{{"2|12,00", "1|10,00|r"}, "", "4,90"} << "-44,16 €";
    QTest::newRow("yen, two rates") << "ja_JP"
                                    << "material"
                                    << "10"
                                    << "8" << Typed{{"1|1,234", "1|555|r"}} << "(￥1,956)";
}

void tst_CreditNote::negatesTheStoredInvoice() {
    QFETCH(QString, locale);
    QFETCH(QString, mode);
    QFETCH(QString, rate);
    QFETCH(QString, reduced);
    QFETCH(Typed, typed);
    QFETCH(QString, total);
    PinnedLocale pinned(locale);
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath("s.sqlite"));
    const InvoiceSettings settings = SettingsOf(mode, rate, reduced);
    const StoredInvoice invoice =
        Keep(store, Build(typed, settings), settings, "45-1", QDate(2027, 2, 14));
    const StoredInvoice credit = CreditNote::Make(invoice, "46-1", QDate(2027, 2, 15));

    // Every amount negated exactly and shown in the locale's negative form.
    const InvoicePrintData& o = invoice.data;
    const InvoicePrintData& c = credit.data;
    const QList<Money> exact = ExactOf(o);
    QCOMPARE(QString(c.grandTotal).replace(QChar(0x00A0), u' '), total);
    for (qsizetype i = 0; i < exact.size(); ++i) {
        QCOMPARE(ExactOf(c)[i], -exact[i]);
        QCOMPARE(AmountTexts(c)[i], FormatCurrency(-exact[i]));
    }
    QCOMPARE(c.rows.size(), o.rows.size());
    for (qsizetype i = 0; i < o.rows.size(); ++i) {
        QCOMPARE(c.rows[i].quantity, o.rows[i].quantity);
        QCOMPARE(c.rows[i].description, o.rows[i].description);
        QCOMPARE(credit.linePrices[i], -invoice.linePrices[i]);
        QCOMPARE(credit.lineExtensions[i], -invoice.lineExtensions[i]);
        QCOMPARE(c.rows[i].total, FormatCurrency(-invoice.lineExtensions[i]));
        QVERIFY(c.rows[i].price == FormatCurrency(-invoice.linePrices[i]) ||
                c.rows[i].price == FormatCurrencyExact(-invoice.linePrices[i]));
        QCOMPARE(ReadLocaleMoney(c.rows[i].price).value, -invoice.linePrices[i]);
    }
    // The tax per rate: base and tax negated, the rate and the note as they were.
    QCOMPARE(c.taxLines.size(), o.taxLines.size());
    QCOMPARE(!reduced.isEmpty(), !o.taxLines.isEmpty());
    for (qsizetype i = 0; i < o.taxLines.size(); ++i) {
        const qsizetype of = o.taxLines[i].label.lastIndexOf(" of ");
        QCOMPARE(c.taxLines[i].label.left(of + 4), o.taxLines[i].label.left(of + 4));
        QCOMPARE(ReadLocaleMoney(c.taxLines[i].label.mid(of + 4)).value,
                 -ReadLocaleMoney(o.taxLines[i].label.mid(of + 4)).value);
        QCOMPARE(ReadLocaleMoney(c.taxLines[i].amount).value,
                 -ReadLocaleMoney(o.taxLines[i].amount).value);
        QCOMPARE(c.taxLines[i].note, o.taxLines[i].note);
    }
    QCOMPARE(c.rowRates, o.rowRates);
    // The invoice's own business, customer, options, sheet and currency; nothing of today's.
    QCOMPARE(c.business.Name, o.business.Name);
    QCOMPARE(c.customerName, o.customerName);
    QCOMPARE(c.reference, o.reference);
    QCOMPARE(c.sellerLines, o.sellerLines);
    QCOMPARE(credit.options, invoice.options);
    QCOMPARE(credit.sheet.paper, invoice.sheet.paper);
    QCOMPARE(credit.currency, invoice.currency);
    QCOMPARE(credit.key(), QString("46-1"));
    QCOMPARE(c.date, QDate(2027, 2, 15));
    QVERIFY(!c.dueDate.isValid());
    QCOMPARE(credit.creditsId, invoice.id);

    // Stored and answered Yes: the paper names the invoice it credits, and the pair nets to
    // exactly zero in every sum, of every invoice, the year and the month (the sums per month).
    const StoredInvoice kept = KeepCredit(store, credit);
    QCOMPARE(kept.data.creditedNumber, QString("45-1"));
    QCOMPARE(kept.data.creditedDate, QDate(2027, 2, 14));
    QCOMPARE(kept.data.grandTotal, c.grandTotal);
    QCOMPARE(store.creditNoteOf(invoice.id)->id, kept.id);
    // The invoice reads Credited, nothing open; the credit note its own row.
    QCOMPARE(store.standing(invoice.id, QDate(2027, 3, 1))->status, PaymentStatus::Credited);
    QCOMPARE(store.standing(invoice.id, QDate(2027, 3, 1))->open, Money());
    QCOMPARE(store.standing(kept.id, QDate(2027, 3, 1))->status, PaymentStatus::CreditNote);
    for (const auto& [year, quarter, month] :
         {std::tuple{0, 0, 0}, {2027, 0, 0}, {2027, 1, 0}, {2027, 0, 2}}) {
        InvoiceListQuery query;
        query.year = year;
        query.quarter = quarter;
        query.month = month;
        const InvoiceListSums sums = store.sumInvoices(query);
        QCOMPARE(sums.count, 2);
        for (const std::optional<Money>& sum : sums.sums)
            QCOMPARE(sum, std::optional(Money()));
    }
    // The list finds the credit note by its total as shown and as a plain number.
    const Money negative = -o.exact.grandTotal;
    for (const QString& word : {ExactPlainAmount(negative), FormatCurrency(negative)}) {
        InvoiceListQuery query;
        query.words = {{ListFolded(word), std::nullopt}};
        const QList<InvoiceListRow> rows =
            store.listInvoices(query, InvoiceListOrder::Total, false, 0, 10);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().amounts[5], negative);
    }
}

void tst_CreditNote::refusedInvoices() {
    PinnedLocale pinned("en_US");
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath("s.sqlite"));
    const InvoiceSettings settings = SettingsOf("none", "0.0", "");
    const StoredInvoice invoice =
        Keep(store, Build(Typed{{"1|100.00"}}, settings), settings, "45-1", QDate(2027, 2, 14));
    QCOMPARE(CreditNote::Refusal(invoice, QString()), QString());
    const StoredInvoice credit =
        KeepCredit(store, CreditNote::Make(invoice, "45-2", invoice.data.date));

    // A credit note, an invoice credited already, one known by its totals only (moved in from
    // the journal: refused, for its lines are not kept), one of another currency.
    StoredInvoice totalsOnly = invoice;
    totalsOnly.totalsOnly = true;
    StoredInvoice euro = invoice;
    euro.currency = "EUR";
    const QList<std::pair<QString, QString>> refused{
        {CreditNote::Refusal(credit, QString()), "45-2 is a credit note"},
        {CreditNote::Refusal(invoice, "45-2"),
         "Invoice 45-1 is credited already, by credit note 45-2"},
        {CreditNote::Refusal(totalsOnly, QString()), "known by its totals only"},
        {CreditNote::Refusal(euro, QString()), "Invoice 45-1 is in EUR, but the system's locale "
                                               "now shows amounts in USD"}};
    for (const auto& [text, words] : refused)
        QVERIFY2(text.contains(words), qPrintable(text));
    // Making one is refused the same way, naming the invoice; nothing is made.
    try {
        CreditNote::Make(totalsOnly, "45-3", invoice.data.date);
        QFAIL("a totals-only invoice was credited");
    } catch (const LorvexFailure& failure) {
        QVERIFY(failure.message().startsWith("Invoice 45-1 could not be credited."));
    }
    // An amount no longer shown as the locale shows it (the locale changed since) is never
    // shown as another amount.
    StoredInvoice otherForm = invoice;
    otherForm.data.rows[0].total = "100.00 $";
    QVERIFY_THROWS_EXCEPTION(LorvexFailure,
                             CreditNote::Make(otherForm, "45-3", QDate(2027, 2, 14)));
    // Damaged e-invoice facts in the store make no e-invoice labelled a credit note.
    StoredInvoice damaged = invoice;
    damaged.einvoice = "{\"format\": 1, \"lines\": [{\"price\": \"twelve\"}]}";
    try {
        CreditNote::Make(damaged, "45-3", invoice.data.date);
        QFAIL("damaged facts were credited");
    } catch (const LorvexFailure& failure) {
        QVERIFY(failure.message().contains("The facts of its e-invoice in the invoice store are "
                                           "damaged."));
    }
}

void tst_CreditNote::creditedOnceInTheStore() {
    PinnedLocale pinned("en_US");
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath("s.sqlite"));
    const InvoiceSettings settings = SettingsOf("none", "0.0", "");
    const StoredInvoice invoice =
        Keep(store, Build(Typed{{"1|100.00"}}, settings), settings, "45-1", QDate(2027, 2, 14));
    // Printed and not answered, a credit note does not count yet: the invoice is not credited and
    // the sums leave it out; but a second one cannot be recorded beside it.
    const qint64 printed = store.addPrinted(CreditNote::Make(invoice, "45-2", invoice.data.date));
    QVERIFY(!store.creditNoteOf(invoice.id));
    QCOMPARE(store.sumInvoices({}).sums[5], std::optional(invoice.data.exact.grandTotal));
    try {
        store.addPrinted(CreditNote::Make(invoice, "45-3", invoice.data.date));
        QFAIL("a second credit note was recorded");
    } catch (const LorvexFailure& failure) {
        QVERIFY2(failure.message().contains("credited already, by 45-2"),
                 qPrintable(failure.message()));
    }
    // Answered No, it goes; the invoice may be credited again, once.
    store.discard(printed);
    const StoredInvoice credit =
        KeepCredit(store, CreditNote::Make(invoice, "45-3", invoice.data.date));
    QCOMPARE(store.creditNoteOf(invoice.id)->key(), QString("45-3"));
    QVERIFY_THROWS_EXCEPTION(
        LorvexFailure, store.addPrinted(CreditNote::Make(invoice, "45-4", invoice.data.date)));
    // The unique index is the last guard, under the program's own check.
    QSqlQuery query(store.database());
    QVERIFY(!query.exec(QString("UPDATE invoice SET credits_id = %1 WHERE id = %2")
                            .arg(invoice.id)
                            .arg(invoice.id)));
    // A credit note is never credited.
    StoredInvoice creditOfCredit = CreditNote::Make(invoice, "45-5", invoice.data.date);
    creditOfCredit.creditsId = credit.id;
    QVERIFY_THROWS_EXCEPTION(LorvexFailure, store.addPrinted(creditOfCredit));
    QCOMPARE(store.invoiceCount(), 2);
}

void tst_CreditNote::paperOfACreditNote() {
    PinnedLocale pinned("en_US");
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath("s.sqlite"));
    const InvoiceSettings settings = SettingsOf("all", "6.25", "");
    const StoredInvoice invoice =
        Keep(store, Build(Typed{{"3|19.99"}, "45.00", "7.50", "10.00", true}, settings), settings,
             "45-1", QDate(2027, 2, 14));
    StoredInvoice credit = CreditNote::Make(invoice, "46-1", QDate(2027, 2, 15));
    credit.data.iban = "DE89370400440532013000"; // an account, which an invoice's payment code
                                                 // would pay into
    FixedSurface surface;
    PrintInvoiceOn(surface, credit.data);
    const SurfacePage& page = surface.Pages().first();
    QCOMPARE(FindText(page, "CREDIT NOTE").x1, 7200.0);
    QVERIFY(FindText(page, "INVOICE").text.isEmpty());
    const SurfaceItem number = FindText(page, "CREDIT NOTE NO: 46-1");
    const SurfaceItem pageLine = FindText(page, "Page  1");
    const SurfaceItem credits = FindText(page, "Credits invoice 45-1 of 2/14/27");
    QCOMPARE(number.x1, 7200.0);
    QCOMPARE(credits.x1, 7200.0);
    QCOMPARE(credits.y1, pageLine.y1 + 230); // under the details, above the customer at 2.3 in
    QVERIFY(credits.y1 + 230 <= 2.3 * 1440);
    // The invoice's parts under their labels, each amount as a credit; no slip, no discount.
    for (const auto& [label, amount] : {std::pair{"ITEM SUB-TOTAL", "($59.97)"},
                                        {"LABOR", "($45.00)"},
                                        {"SHIPPING CHARGE", "($7.50)"},
                                        {"ADDITIONAL CHARGES", "($10.00)"},
                                        {"TAX", "($6.56)"}}) {
        const SurfaceItem shown = FindText(page, label);
        QVERIFY2(!shown.text.isEmpty(), label);
        const SurfaceItem money = FindLastText(page, amount);
        QCOMPARE(money.y1, shown.y1);
    }
    QCOMPARE(FindText(page, "($129.03)").y1, 13824.0);
    QCOMPARE(FindLastText(page, "($59.97)").x1 + 800, 11520.0);
    QVERIFY(FindText(page, "Detach Here and Return Top Section").text.isEmpty());
    for (const SurfaceItem& item : TextsOf(page))
        QVERIFY2(!item.text.startsWith("Deduct a Discount") && !item.text.startsWith("Payment due"),
                 qPrintable(item.text));
    QVERIFY(FindText(page, "Thank you for your Business").y1 == 13824.0);
    // The payment code is drawn as rectangles: none on a credit note.
    for (const SurfaceItem& item : page.items)
        QVERIFY(item.kind != SurfaceItem::Kind::Fill);
}

void tst_CreditNote::aStopBeforeTheAnswer_data() {
    QTest::addColumn<bool>("printedCorrectly");
    QTest::newRow("answered Yes at the next start") << true;
    QTest::newRow("answered No, not printed anew") << false;
}

// A stop between the credit note's print and its answer: the next start asks, and the answer
// decides as it does for an invoice; the journal line of a confirmed one is written then.
void tst_CreditNote::aStopBeforeTheAnswer() {
    QFETCH(bool, printedCorrectly);
    PinnedLocale pinned("en_US");
    TempProgramFolder folder;
    RecordedServices services;
    const QDate day(2026, 2, 14);
    ProgramStore::Open(day);
    const InvoiceSettings settings = SettingsOf("none", "0.0", "");
    const StoredInvoice invoice =
        Keep(*ProgramStore::Store(), Build(Typed{{"1|100.00"}}, settings), settings, "45-1", day);
    const qint64 id = ProgramStore::RecordPrinted(CreditNote::Make(invoice, "45-2", day));
    ProgramStore::Close(day);
    ProgramStore::Open(day);
    services.answers = {printedCorrectly ? Services::Answer::Yes : Services::Answer::No,
                        Services::Answer::No};
    QStringList drawnAs;
    const ProgramStore::WriteCopy copy = [&](const StoredInvoice& in,
                                             const ProgramStore::PlannedCopy& planned) {
        drawnAs << in.data.creditedNumber; // drawn as the credit note it is
        const QString name = QStringLiteral("2026/%1.pdf").arg(in.key());
        if (planned)
            planned(name);
        return name;
    };
    ProgramStore::Recover(day, copy, [](const StoredInvoice&) {});
    QVERIFY(services.messages.first().text.contains("45-2"));
    QCOMPARE(drawnAs, printedCorrectly ? QStringList{"45-1"} : QStringList{});
    InvoiceStore& store = *ProgramStore::Store();
    QCOMPARE(bool(store.creditNoteOf(invoice.id)), printedCorrectly);
    QCOMPARE(bool(store.invoice(id)), printedCorrectly);
    QCOMPARE(*store.sumInvoices({}).sums[5],
             printedCorrectly ? Money() : invoice.data.exact.grandTotal);
    const auto journal = InvoiceJournal::ReadJournal();
    if (printedCorrectly)
        QCOMPARE(journal->lines.last().mid(0, 1) + journal->lines.last().mid(9, 1),
                 (QStringList{"45-2", "-100.00"}));
}

void tst_CreditNote::eInvoicePassesTheCheck_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("Factur-X") << int(EInvoice::Format::FacturX);
    QTest::newRow("XRechnung") << int(EInvoice::Format::XRechnung);
}

void tst_CreditNote::eInvoicePassesTheCheck() {
    QFETCH(int, format);
    if (!QFile::exists(Checker()))
        QSKIP("the check kit ../shared/einvoice is not beside the source");
    PinnedLocale pinned("de_DE");
    const EInvoice::Format f = EInvoice::Format(format);
    // The invoice as the store keeps it, its e-invoice's facts with it; the credit note made from
    // it keeps the facts of its own.
    StoredInvoice invoice;
    invoice.id = 7;
    invoice.number = "45-1";
    invoice.state = InvoiceState::Kept;
    invoice.currency = "EUR";
    invoice.data.date = QDate(2027, 2, 14);
    invoice.data.subTotal = FormatCurrency(M(3400));
    invoice.data.exact.subTotal = M(3400);
    invoice.einvoice = EInvoice::FactsToJson(Facts(f));
    const StoredInvoice credit = CreditNote::Make(invoice, "46-2", QDate(2027, 2, 15));
    const auto facts = EInvoice::FactsFromJson(credit.einvoice);
    QVERIFY(facts);
    QVERIFY(facts->isCreditNote());
    QVERIFY(EInvoice::Preflight(*facts).isEmpty());
    const QByteArray xml = EInvoice::WriteCii(*facts);
    // Type 381, the invoice it credits (BT-25, BT-26), the amounts positive as the invoice's.
    QVERIFY(xml.contains("<ram:TypeCode>381</ram:TypeCode>"));
    QVERIFY(xml.contains("<ram:ID>46-2</ram:ID>"));
    QVERIFY(xml.contains("<ram:InvoiceReferencedDocument>"));
    QVERIFY(xml.contains("<ram:IssuerAssignedID>45-1</ram:IssuerAssignedID>"));
    QVERIFY(xml.contains("<qdt:DateTimeString format=\"102\">20270214</qdt:DateTimeString>"));
    QVERIFY(xml.contains("<ram:DuePayableAmount>42.71</ram:DuePayableAmount>"));
    QVERIFY(!xml.contains("DueDateDateTime"));
    QVERIFY(!xml.contains(">-"));
    QVERIFY(xml.contains("Credits invoice 45-1 of 14.02.27"));
    QTemporaryDir dir;
    const QString path = dir.filePath("credit.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();
    QProcess check;
    QStringList arguments;
    if (f == EInvoice::Format::XRechnung)
        arguments << "--xrechnung";
    check.start(Checker(), arguments << path);
    QVERIFY(check.waitForFinished(240000));
    const QString out = QString::fromUtf8(check.readAllStandardOutput());
    QVERIFY2(check.exitCode() == 0, qPrintable(out));
    QVERIFY(out.startsWith("PASS"));
}

QTEST_GUILESS_MAIN(tst_CreditNote)
#include "tst_creditnote.moc"
