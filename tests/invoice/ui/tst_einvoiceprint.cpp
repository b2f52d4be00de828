// The e-invoice through the real invoice window and close-out, under de_DE: a table of invoices
// printed to a PDF file and confirmed, each kept as a Factur-X (or XRechnung) that passes the
// offline check kit, whose attachment is the XML made from the stored facts and whose every
// amount is the paper's; the PDF printed to a file replaced by it at Yes and left plain after No;
// and the check before the print dialog.
#include "app/LorvexVariables.h"
#include "app/ui/Controls.h"
#include "app/ui/Forms.h"
#include "invoice/ui/InvoiceWindowSupport.h"
#include "invoice/ui/frmInvoice.h"
#include "print/ui/MoneyPrint.h"
#include "records/EInvoice.h"
#include "records/ProgramStore.h"
#include "settings/BusinessDetails.h"
#include "settings/ui/frmSetup.h"
#include "support/EInvoiceKit.h"
#include "support/WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using EInvoiceKit::Checker;
using EInvoiceKit::Run;

namespace {
// Drives the invoice window from Setup to the close-out and then reads back what was left on disk
// and in the store. A case is applied to Setup and the seller's details, typed into the window and
// printed by a handler that takes the place of the print dialog. The PDF, the stored facts, the
// XML made from them and the paper's exact amounts are then compared with each other. The printing
// test collects copies of its files for the rule check, so it must run first. Setup, the seller's
// details and the dialog handler are shared by the whole program and are put back after each row.
QByteArray Read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, the same as an empty file; where that
    // matters, the caller checks that the file exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts of every element of this local name, in order.
QStringList Texts(const QByteArray& xml, const QString& name) {
    QXmlStreamReader reader(xml);
    QStringList texts;
    // Names are compared without their prefix, so "TaxTotalAmount" finds ram:TaxTotalAmount.
    // Malformed XML ends the loop, and the texts found up to there are returned.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    return texts;
}

// The seller that the cases start from. Each case holds its own copy and changes just what it is
// about, so the values here have to be complete for a Factur-X.
BusinessDetailsRecord Details() {
    BusinessDetailsRecord d;
    d.Country = QStringLiteral("DE");
    d.VatId = QStringLiteral("DE123456789");
    d.ContactName = QStringLiteral("Anna Müller");
    d.ContactPhone = QStringLiteral("+49 221 123456");
    d.ContactEmail = QStringLiteral("anna@werkstatt.example");
    d.Iban = QStringLiteral("DE89370400440532013000");
    d.Bic = QStringLiteral("COBADEFFXXX");
    d.TermsDays = QStringLiteral("30");
    d.Format = QStringLiteral("Factur-X");
    return d;
}

struct Line {
    QString description, quantity, price;
    bool reduced = false;
};

// One invoice to type. Material is the default tax, so labor, shipping and miscellaneous go
// untaxed unless a case says otherwise.
struct Case {
    BusinessDetailsRecord details = Details();
    enum class Tax { All, Material, None } tax = Tax::Material;
    QList<Line> lines;
    QString labor, shipping, misc; // empty: not chosen
    // Left unused when labor is given too, because Type looks at labor first.
    QString hours;                 // labor calculated from these hours at 45 an hour
    bool discount = false;
    QString reference;
};

// Sets every option that a case can change, also back to off, so nothing depends on what Setup
// held before.
void Apply(const Case& c) {
    frmSetup* setup = Forms::Setup();
    (c.tax == Case::Tax::All        ? setup->optAll
     : c.tax == Case::Tax::Material ? setup->optMaterial
                                    : setup->optNoTax)
        ->setChecked(true);
    setup->cboRate->setEditText(QStringLiteral("19.0"));
    // The rate has to be the chosen entry of the list and not just text in the box, so it is
    // looked up and, if the list lacks it, added and chosen.
    if (int i = setup->cboRate->findText(QStringLiteral("19.0")); i >= 0)
        setup->cboRate->setCurrentIndex(i);
    else {
        setup->cboRate->addItem(QStringLiteral("19.0"));
        setup->cboRate->setCurrentIndex(setup->cboRate->count() - 1);
    }
    (c.hours.isEmpty() ? setup->optFlat : setup->optCal)->setChecked(true);
    setup->txtRate->setText(QStringLiteral("45"));
    // Labor counts as chosen for a flat amount and for hours alike; the radio button set above
    // tells the two apart.
    setup->ckLabor->setChecked(!c.labor.isEmpty() || !c.hours.isEmpty());
    setup->ckShipping->setChecked(!c.shipping.isEmpty());
    setup->ckMisc->setChecked(!c.misc.isEmpty());
    setup->ckDiscount->setChecked(c.discount);
    BusinessIdentity.Name = QStringLiteral("Werkstatt Müller GmbH");
    BusinessIdentity.Address = QStringLiteral("Hauptstraße 5");
    BusinessIdentity.City = QStringLiteral("Köln");
    BusinessIdentity.Zip = QStringLiteral("50667");
    Settings::SetCurrentBusinessDetails(c.details);
}

// The invoice typed as a user types it, up to "&Print".
frmInvoice* Type(const Case& c) {
    // Setup and the seller's details are in place before the customer window passes on to the
    // invoice.
    Apply(c);
    // The texts go to the customer boxes by position, so the unused post office box and state need
    // their empty entries. The list ends at the postal code, and the boxes after it are left
    // alone.
    frmInvoice* w = OpenInvoiceWindow({QStringLiteral("Bäckerei Schmitz & Söhne"),
                                       QStringLiteral("Ringstraße 12"), QString(),
                                       QStringLiteral("Bonn"), QString(), QStringLiteral("53111")});
    if (!w)
        return nullptr;
    if (!c.reference.isEmpty())
        w->txtPO->setText(c.reference);
    QTest::mouseClick(w->cmdInvoice, Qt::LeftButton);
    for (const Line& line : c.lines) {
        // Set for every line, true or false, so the tick of one line does not stay for the next.
        w->ckReduced->setChecked(line.reduced);
        PostLine(w, line.description, line.quantity, line.price);
    }
    QTest::mouseClick(w->cmdComplete, Qt::LeftButton);
    // Type ticks no add-on in this window; the choices are the ones that Apply made in Setup.
    QTest::mouseClick(w->cmdOptionsContinue, Qt::LeftButton);
    if (!c.labor.isEmpty()) {
        TypeInto(w->txtTotalLabor, c.labor);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    } else if (!c.hours.isEmpty()) {
        // Hours need one step more than a flat amount: the total is calculated first and then
        // accepted with the same button.
        TypeInto(w->txtHours, c.hours);
        QTest::mouseClick(w->cmdCal, Qt::LeftButton);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    if (!c.shipping.isEmpty()) {
        QTest::keyClicks(w->txtShip, c.shipping);
        // Tab leaves the box, which ends the entry as it does for a user.
        QTest::keyClick(w->txtShip, Qt::Key_Tab);
    }
    if (!c.misc.isEmpty()) {
        QTest::keyClicks(w->txtMisc, c.misc);
        QTest::keyClick(w->txtMisc, Qt::Key_Tab);
    }
    return w;
}

// 3 at 1,50 and 1 at 19,99 make 24,49; 19 % of it is 4,65, so the total is 29,14. The angle
// brackets in the first description must be escaped in the XML.
Case OneRate() {
    Case c;
    c.lines = {
        {QStringLiteral("Schraube M8 <verzinkt>"), QStringLiteral("3"), QStringLiteral("1,50")},
        {QStringLiteral("Dichtung"), QStringLiteral("1"), QStringLiteral("19,99")}};
    return c;
}
} // namespace

// Lets a Case travel through the test table as a QVariant. The macro has to stand at global scope,
// after the type and outside the unnamed namespace.
Q_DECLARE_METATYPE(Case)

class tst_EInvoicePrint : public QObject {
    Q_OBJECT
    QTemporaryDir kept_;
    // Filled row by row by confirmedPrint and read by keptFilesPassTheRules; Qt Test runs the
    // slots in the order they are declared.
    QStringList facturX_, xrechnung_;

private slots:
    // A skip in initTestCase skips every test of the class, not just the rule check.
    void initTestCase() {
        if (!QFile::exists(Checker()))
            QSKIP("the check kit ../shared/einvoice is not beside the source");
    }
    void cleanup() {
        // The handler refers to variables of a test function that has already returned, so it must
        // not stay installed.
        MoneyPrint::SetPrintDialogHandler({});
        Settings::SetCurrentBusinessDetails({});
        BusinessIdentity = {};
        // The services of the test went with its function. These take their place while the
        // program state is reset, so a message raised by a closing window is recorded and not
        // shown.
        RecordedServices closing;
        ResetProgramState();
    }

    void confirmedPrint_data() {
        QTest::addColumn<Case>("invoice");
        QTest::newRow("one rate") << OneRate();
        Case c = OneRate();
        // 14,98 at 7 % is 1,05 beside 4,65 at 19 %, so 5,70 of tax and a total of 45,17.
        c.details.ReducedRate = QStringLiteral("7");
        c.lines.append(
            {QStringLiteral("Kaffee 500 g"), QStringLiteral("2"), QStringLiteral("7,49"), true});
        QTest::newRow("two rates") << c;
        // Every case starts again from OneRate, so no change is carried over from the one before.
        c = OneRate();
        c.details.UntaxedCategory = QStringLiteral("E");
        c.details.ExemptionReason = QStringLiteral("Steuerfrei nach § 4 Nr. 8 UStG");
        c.labor = QStringLiteral("100");
        QTest::newRow("labor untaxed, exempt with a reason") << c;
        c = OneRate();
        // 2,5 hours at 45 are 112,50. Together with the goods that makes a base of 136,99, a tax
        // of 26,03 and a total of 163,02.
        c.hours = QStringLiteral("2,5");
        c.tax = Case::Tax::All; // labor untaxed (O by default) would stand beside S
        QTest::newRow("labor of 2,5 hours, taxed") << c;
        c = OneRate();
        c.tax = Case::Tax::None;
        // The seller is named by tax number and legal registration here, with no VAT identifier.
        c.details.VatId.clear();
        c.details.TaxNumber = QStringLiteral("21/815/08150");
        c.details.LegalId = QStringLiteral("HRB 12345 Amtsgericht Köln");
        c.details.UntaxedCategory = QStringLiteral("O");
        QTest::newRow("no sales tax, not subject to VAT") << c;
        c = OneRate();
        c.details.UntaxedCategory = QStringLiteral("E");
        c.details.ExemptionReason = QStringLiteral("Steuerfrei nach § 4 Nr. 8 UStG");
        c.shipping = QStringLiteral("12");
        // The sign decides where the amount goes: 12 is a charge and -5 an allowance, so 24,49 +
        // 4,65 + 12 - 5 gives 36,14.
        c.misc = QStringLiteral("-5");
        QTest::newRow("shipping and a credit") << c;
        c = OneRate();
        c.discount = true;
        QTest::newRow("a discount note") << c;
        // Starts from an empty case, not from OneRate, so the fifty lines are all there is: 35,00
        // before tax.
        c = Case();
        for (int i = 1; i <= 50; ++i)
            c.lines.append(
                {QStringLiteral("Teil %1").arg(i), QStringLiteral("2"), QStringLiteral("0,35")});
        QTest::newRow("50 lines over two pages") << c;
        c = OneRate();
        c.details.Format = QStringLiteral("XRechnung");
        c.reference = QStringLiteral("04011000-12345-03");
        QTest::newRow("XRechnung with a buyer reference") << c;
    }
    void confirmedPrint() {
        QFETCH(Case, invoice);
        TempProgramFolder folder;
        RecordedServices services;
        PinnedLocale locale("de_DE");
        QTemporaryDir output;
        const QString printed = output.filePath(QStringLiteral("printed.pdf"));
        // Stands for a user who picks a PDF file and presses Print; returning true accepts the
        // dialog.
        MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
        // The window may be deleted once it closes. The QPointer turns null then, where a plain
        // pointer would be left dangling.
        QPointer<frmInvoice> w = Type(invoice);
        QVERIFY(w);
        QVERIFY(w->cmdPrint->isEnabled());
        QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
        // Waits until the window is gone or closing. If it stays open, the last message is shown
        // as the likely reason.
        QTRY_VERIFY2(!w || w->isClosing(),
                     qPrintable(services.messages.isEmpty() ? QStringLiteral("no message")
                                                            : services.messages.last().text));
        QCOMPARE(services.messages.size(), 1); // only "Was the Invoice Printed Correctly"

        InvoiceStore* store = ProgramStore::Store();
        QVERIFY(store);
        // The program folder is new for each row, so the invoice just printed is number 1.
        const auto kept = store->invoice(1);
        QVERIFY(kept);
        QCOMPARE(kept->state, InvoiceState::Kept);
        const QString pdf = folder.file(QStringLiteral("Invoices/") + kept->pdfFile);
        const QByteArray archive = Read(pdf);
        // The file printed to is now the e-invoice, the same document as the archive's.
        QCOMPARE(Read(printed), archive);

        // The attachment is the XML made from the stored facts, byte for byte.
        const auto facts = EInvoice::FactsFromJson(kept->einvoice);
        QVERIFY(facts);
        // Writing the XML again from the stored facts must give the same bytes, so WriteCii may
        // not add anything that changes from run to run.
        const QByteArray xml = EInvoice::WriteCii(*facts);
        const QString saved = output.filePath(QStringLiteral("saved.xml"));
        int code = -1;
        // Takes the first attachment out of the PDF with an outside tool, so the program's own PDF
        // code is not its own witness.
        Run(QStringLiteral("pdfdetach"),
            {QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), saved, pdf},
            &code);
        QCOMPARE(code, 0);
        QCOMPARE(Read(saved), xml);
        // An XRechnung is also kept as an XML file beside the PDF, under the same name with the
        // last four characters, ".pdf", replaced.
        const bool xr = facts->format == EInvoice::Format::XRechnung;
        if (xr)
            QCOMPARE(folder.read(QStringLiteral("Invoices/") + kept->pdfFile.chopped(4) +
                                 QStringLiteral(".xml")),
                     xml);

        // Every amount of the XML is the paper's.
        const InvoicePrintData::Exact& paper = kept->data.exact;
        const auto amount = [](Money m) { return EInvoice::XmlAmount(m); };
        QCOMPARE(Texts(xml, QStringLiteral("TaxTotalAmount")), QStringList{amount(paper.tax)});
        QCOMPARE(Texts(xml, QStringLiteral("GrandTotalAmount")),
                 QStringList{amount(paper.grandTotal)});
        // The same element name is used for each line and once more for their sum, so the expected
        // list is the lines, then labor if there is any, then the sum. Flat labor of 100 gives
        // 4.50, 19.99, 100.00 and 124.49.
        QStringList nets;
        for (const Money& extension : kept->lineExtensions)
            nets << amount(extension);
        if (!paper.labor.isZero())
            nets << amount(paper.labor);
        nets << amount(Money::fromUnits(paper.subTotal.units() + paper.labor.units()));
        QCOMPARE(Texts(xml, QStringLiteral("LineTotalAmount")), nets);
        // Only as many prices as are listed here are compared. Calculated labor adds its hourly 45
        // to the list; a flat amount is not listed, so a price that follows the goods is cut off
        // by mid.
        QStringList prices;
        for (const Money& price : kept->linePrices)
            prices << amount(price);
        if (!invoice.hours.isEmpty())
            prices << amount(Money::fromWhole(45));
        QCOMPARE(Texts(xml, QStringLiteral("ChargeAmount")).mid(0, prices.size()), prices);
        // Positive miscellaneous joins shipping as a charge, while a negative amount is turned
        // positive and becomes the allowance. An amount of zero must leave its element out, not
        // write 0.00.
        const Money charges = paper.shipping + (paper.misc.isNegative() ? Money() : paper.misc);
        const Money credit = paper.misc.isNegative() ? Money() - paper.misc : Money();
        QCOMPARE(Texts(xml, QStringLiteral("ChargeTotalAmount")),
                 charges.isZero() ? QStringList{} : QStringList{amount(charges)});
        QCOMPARE(Texts(xml, QStringLiteral("AllowanceTotalAmount")),
                 credit.isZero() ? QStringList{} : QStringList{amount(credit)});
        // Calculated labor is billed in hours at the hourly rate.
        if (!invoice.hours.isEmpty())
            QVERIFY(xml.contains(R"(<ram:BilledQuantity unitCode="HUR">2.5</ram:BilledQuantity>)"));
        // The discount appears as text in a description and not as an allowance: with no credit on
        // the invoice, the check above wants no allowance total at all.
        if (!paper.discount.isZero())
            QVERIFY(Texts(xml, QStringLiteral("Description"))
                        .join(u' ')
                        .contains(amount(paper.discount)));

        // The program folder ends with this function, so the file is copied to the folder that
        // lives as long as the test object. The row's name becomes the file name, and since
        // QFile::copy does not overwrite, row names must differ.
        const QString copy = kept_.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        QVERIFY(QFile::copy(pdf, copy));
        (xr ? xrechnung_ : facturX_) << copy;
    }

    // Each kept e-invoice passes the check kit: the container and the EN 16931 rules, and the
    // XRechnung ones theirs too.
    void keptFilesPassTheRules() {
        // Both lists must have been filled by confirmedPrint, so this slot cannot pass when it is
        // run alone.
        QVERIFY(!facturX_.isEmpty() && !xrechnung_.isEmpty());
        int code = -1;
        // All the files of one kind go through the checker in a single run, and its report becomes
        // the failure message.
        QString report = Run(Checker(), QStringList{QStringLiteral("--quiet")} + facturX_, &code);
        QVERIFY2(code == 0, qPrintable(report));
        report =
            Run(Checker(),
                QStringList{QStringLiteral("--xrechnung"), QStringLiteral("--quiet")} + xrechnung_,
                &code);
        QVERIFY2(code == 0, qPrintable(report));
    }

    // After No the file printed to stays a plain PDF, and nothing is kept.
    void answerNoLeavesAPlainPdf() {
        TempProgramFolder folder;
        RecordedServices services;
        PinnedLocale locale("de_DE");
        // Two answers are queued, so that a second question after the first gets No as well.
        services.answers = {Services::Answer::No, Services::Answer::No};
        QTemporaryDir output;
        const QString printed = output.filePath(QStringLiteral("printed.pdf"));
        MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
        QPointer<frmInvoice> w = Type(OneRate());
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(!w || w->isClosing());
        // Must come before the next two checks: a missing file would read as empty bytes, which
        // contain neither text.
        QVERIFY(QFile::exists(printed));
        QVERIFY(!Read(printed).contains("factur-x.xml"));
        QVERIFY(!Read(printed).contains("/EmbeddedFile"));
        QCOMPARE(folder.read(QStringLiteral("InvoiceCounter.txt")),
                 QByteArray("45,1\r\n")); // 45-1 unused
        QCOMPARE(ProgramStore::Store()->invoiceCount(), 0);
    }

    // Missing details are named in one message before the print dialog; nothing is printed, no
    // number is used and the invoice stays open as it was.
    void missingDetailsStopBeforeTheDialog() {
        TempProgramFolder folder;
        RecordedServices services;
        PinnedLocale locale("de_DE");
        int dialogs = 0;
        // Counts its calls and cancels, so a dialog that does come up fails the comparison below
        // without printing anything.
        MoneyPrint::SetPrintDialogHandler([&](QPrinter&) {
            ++dialogs;
            return false;
        });
        Case c = OneRate();
        // Details sets no tax number, so without the VAT identifier the seller has neither. The
        // buyer reference is missing because OneRate gives none, and the XRechnung format asks for
        // it.
        c.details.VatId.clear();
        c.details.Country.clear();
        c.details.Format = QStringLiteral("XRechnung");
        c.details.ContactEmail.clear();
        QPointer<frmInvoice> w = Type(c);
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(dialogs, 0);
        // All the missing items have to stand in this one message, which also says where in Setup
        // to enter them.
        QCOMPARE(services.messages.size(), 1);
        const QString text = services.messages.first().text;
        for (const char* item :
             {"the seller's country", "the seller's VAT identifier or tax number",
              "the buyer reference (Leitweg-ID)", "the seller's contact e-mail",
              "Setup, European Details: Country"})
            QVERIFY2(text.contains(QString::fromUtf8(item)), qPrintable(text));
        // The window must still be there, with printing enabled, so that the user can add the
        // details and print again without typing the lines anew.
        QVERIFY(w && w->isVisible() && w->cmdPrint->isEnabled());
        QCOMPARE(w->LineCount, 2);
        QCOMPARE(folder.read(QStringLiteral("InvoiceCounter.txt")),
                 QByteArray("45,1\r\n")); // 45-1 unused
    }
};

// These tests open real windows, so they need the full QApplication, unlike the tests of the draft
// and the key filters.
QTEST_MAIN(tst_EInvoicePrint)
#include "tst_einvoiceprint.moc"
