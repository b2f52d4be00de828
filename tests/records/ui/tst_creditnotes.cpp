// Credit notes from the "Printed Invoices" window: an invoice printed and confirmed through the
// real invoice window, then "&Credit Invoice..." with every answer a user may give (the question
// No, the credit note closed with Escape, the print answered No, then Yes): the number used only
// by a confirmed print, the credit note kept, listed and journalled with negative amounts so that
// the window's sums net to zero, its paper read back with pdftotext, the refusals of a second
// credit and of a credit note; and the credit note of an e-invoice through the check kit.
#include "app/LorvexVariables.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/InvoiceWindowSupport.h"
#include "invoice/ui/frmInvoice.h"
#include "print/ui/MoneyPrint.h"
#include "records/EInvoice.h"
#include "records/InvoiceJournal.h"
#include "records/ProgramStore.h"
#include "records/ui/frmCreditNote.h"
#include "records/ui/frmInvoices.h"
#include "settings/BusinessDetails.h"
#include "settings/ui/frmSetup.h"
#include "support/EInvoiceKit.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using EInvoiceKit::Checker;
using EInvoiceKit::Run;

namespace {
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString PdfText(const QString& path) {
    // A no-break space read as a space, as the tests write the amounts.
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
        .replace(QChar(0x00A0), u' ');
}

// An invoice typed and printed through the invoice window, the print answered Yes: two lines and
// shipping, the material taxed, a discount note offered.
void PrintInvoice(RecordedServices& services, const QString& shipping) {
    frmSetup* setup = Forms::Setup();
    setup->optMaterial->setChecked(true);
    setup->cboRate->setEditText(QStringLiteral("19.0"));
    if (int i = setup->cboRate->findText(QStringLiteral("19.0")); i >= 0)
        setup->cboRate->setCurrentIndex(i);
    setup->ckShipping->setChecked(true);
    BusinessIdentity.Name = QStringLiteral("Werkstatt Müller GmbH");
    BusinessIdentity.Address = QStringLiteral("Hauptstraße 5");
    BusinessIdentity.City = QStringLiteral("Köln");
    BusinessIdentity.Zip = QStringLiteral("50667");
    QPointer<frmInvoice> w = OpenInvoiceWindow(
        {QStringLiteral("Bäckerei Schmitz & Söhne"), QStringLiteral("Ringstraße 12"), QString(),
         QStringLiteral("Bonn"), QString(), QStringLiteral("53111")});
    QVERIFY(w);
    w->txtPO->setText(QStringLiteral("PO-77"));
    QTest::mouseClick(w->cmdInvoice, Qt::LeftButton);
    PostLine(w, QStringLiteral("Schraube"), QStringLiteral("3"), QStringLiteral("1,50"));
    PostLine(w, QStringLiteral("Dichtung"), QStringLiteral("1"), QStringLiteral("19,99"));
    QTest::mouseClick(w->cmdComplete, Qt::LeftButton);
    QTest::mouseClick(w->cmdOptionsContinue, Qt::LeftButton);
    QTest::keyClicks(w->txtShip, shipping);
    QTest::keyClick(w->txtShip, Qt::Key_Tab);
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY2(!w || w->isClosing(),
                 qPrintable(services.messages.isEmpty() ? QStringLiteral("no message")
                                                        : services.messages.last().text));
    services.messages.clear();
}

frmInvoices* OpenPrintedInvoices() {
    frmSplash* splash = Forms::Splash();
    FormService::Show(splash);
    splash->mnuInvoices->trigger();
    frmInvoices* w = FormService::Find<frmInvoices>();
    return w && QTest::qWaitForWindowActive(w) ? w : nullptr;
}

void Choose(frmInvoices* w, const QString& number) {
    const QAbstractItemModel* model = w->grdInvoices->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, InvoiceListModel::NumberColumn).data().toString() == number) {
            w->grdInvoices->setCurrentIndex(model->index(r, 0));
            return;
        }
    QFAIL(qPrintable("no row " + number));
}
} // namespace

class tst_CreditNotes : public QObject {
    Q_OBJECT
    std::optional<PinnedLocale> locale_;
private slots:
    void init() { locale_.emplace("de_DE"); }
    void cleanup() {
        frmCreditNote::RunHandler = {};
        frmInvoices::ChooseExportFile = {};
        MoneyPrint::SetPrintDialogHandler({});
        Settings::SetCurrentBusinessDetails({});
        BusinessIdentity = {};
        RecordedServices closing;
        ResetProgramState();
        locale_.reset();
    }
    void everyAnswerOfTheRoad();
    void eInvoiceCreditNotePassesTheCheck();
};

void tst_CreditNotes::everyAnswerOfTheRoad() {
    TempProgramFolder folder;
    RecordedServices services;
    QTemporaryDir output;
    const QString printed = output.filePath(QStringLiteral("printed.pdf"));
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    PrintInvoice(services, QStringLiteral("4,90"));
    QCOMPARE(folder.read("InvoiceCounter.txt"), QByteArray("45,2\r\n"));
    frmInvoices* w = OpenPrintedInvoices();
    QVERIFY(w);
    QCOMPARE(w->cmdCredit->text(), QString("&Credit Invoice..."));
    QCOMPARE(w->grdInvoices->model()->rowCount(), 1);
    InvoiceStore* store = ProgramStore::Store();
    const StoredInvoice invoice = *store->invoice(1);
    const QByteArray journal = folder.read("Invoices/journal.csv");

    int shown = 0;
    bool sawPage = false;
    std::function<void(frmCreditNote&)> inDialog;
    // Read-only: the page, "&Print" with the focus, and "&Close".
    frmCreditNote::RunHandler = [&](frmCreditNote& dialog) {
        ++shown;
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.cmdPrint->text(), QString("&Print"));
        QCOMPARE(dialog.cmdClose->text(), QString("&Close"));
        QCOMPARE(dialog.Credit().data.creditedNumber, QString("45-1"));
        QCOMPARE(dialog.Credit().key(), QString("45-2"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.focusWidget(), dialog.cmdPrint);
        sawPage = dialog.pvwPage->pageCount() == 1;
        inDialog(dialog);
    };
    const auto answered = [&](QList<Services::Answer> answers) {
        services.answers = answers;
        services.messages.clear();
        QTest::keyClick(w, Qt::Key_C, Qt::AltModifier); // the access key of "&Credit Invoice..."
    };

    // The question answered No: nothing shown, nothing used.
    inDialog = [](frmCreditNote&) {};
    answered({Services::Answer::No});
    QCOMPARE(shown, 0);
    QCOMPARE(services.messages.size(), 1);
    QVERIFY2(QString(services.messages[0].text)
                 .replace(QChar(0x00A0), u' ')
                 .startsWith("Credit invoice 45-1 of 14.02.26 to Bäckerei Schmitz & Söhne over "
                             "34,04 € in full?"),
             qPrintable(services.messages[0].text));
    // Shown, and left with Escape: no number used, nothing recorded.
    inDialog = [](frmCreditNote& dialog) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    };
    answered({Services::Answer::Yes});
    QCOMPARE(shown, 1);
    QVERIFY(sawPage);
    QCOMPARE(store->invoiceCount(), 1);
    QCOMPARE(folder.read("InvoiceCounter.txt"), QByteArray("45,2\r\n"));

    // Printed, answered No and not retried: the record taken back, the number unused.
    inDialog = [](frmCreditNote& dialog) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return); // Enter on "&Print"
        QVERIFY(!dialog.isVisible());
    };
    answered({Services::Answer::Yes, Services::Answer::No, Services::Answer::No});
    QCOMPARE(shown, 2);
    QCOMPARE(services.messages.size(), 3);
    QCOMPARE(services.messages[1].text, QString("Was the Invoice Printed Correctly"));
    QCOMPARE(store->invoiceCount(), 1);
    QCOMPARE(folder.read("InvoiceCounter.txt"), QByteArray("45,2\r\n"));
    QCOMPARE(folder.read("Invoices/journal.csv"), journal);
    QCOMPARE(w->grdInvoices->model()->rowCount(), 1);
    // The paper that came out: the credit note, its amounts as credits.
    const QString paper = PdfText(printed);
    for (const char* words :
         {"CREDIT NOTE", "CREDIT NOTE NO: 45-2", "Credits invoice 45-1 of 14.02.26",
          "Reference: PO-77", "Schraube", "-1,50 €", "-4,50 €", "SHIPPING CHARGE", "-4,90 €", "TAX",
          "-4,65 €", "-34,04 €", "Thank you for your Business"})
        QVERIFY2(paper.contains(QString::fromUtf8(words)), words);
    QVERIFY(!paper.contains("INVOICE NO"));
    QVERIFY(!paper.contains("Detach Here"));

    // Printed and answered Yes: the number used, the credit note kept, journalled and listed.
    answered({Services::Answer::Yes, Services::Answer::Yes});
    QCOMPARE(shown, 3);
    QCOMPARE(services.messages.size(), 2);
    QCOMPARE(folder.read("InvoiceCounter.txt"), QByteArray("45,3\r\n"));
    const auto credit = store->creditNoteOf(invoice.id);
    QVERIFY(credit);
    QCOMPARE(credit->key(), QString("45-2"));
    QCOMPARE(credit->state, InvoiceState::Kept);
    QCOMPARE(credit->data.exact.grandTotal, -invoice.data.exact.grandTotal);
    const QString archived = PdfText(folder.file("Invoices/" + credit->pdfFile));
    QVERIFY(archived.contains("CREDIT NOTE NO: 45-2"));
    QVERIFY(archived.contains("Credits invoice 45-1 of 14.02.26"));
    const auto lines = InvoiceJournal::ParseJournal(folder.read("Invoices/journal.csv")).lines;
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1],
             (QStringList{"45-2", "2026-02-14", "Bäckerei Schmitz & Söhne", "PO-77", "-24.49",
                          "-4.65", "0.00", "-4.90", "0.00", "-34.04", "0.00", credit->pdfFile}));
    // Both listed; every sum of the window nets to zero.
    QCOMPARE(w->grdInvoices->model()->rowCount(), 2);
    for (QLabel* sum : w->lblSumValue)
        QCOMPARE(sum->text(), FormatCurrency(Money()));
    QCOMPARE(w->lblCount->text(), QString("2 of 2 invoices shown"));
    w->cboYear->setCurrentIndex(w->cboYear->findText("2026"));
    w->cboPart->setCurrentIndex(6); // February
    QCOMPARE(w->lblSumValue[InvoiceJournal::TotalSum]->text(), FormatCurrency(Money()));
    // The search finds the credit note by its negative total.
    w->txtSearch->setText("-34.04");
    QCOMPARE(w->grdInvoices->model()->rowCount(), 1);
    // Its export writes the negative amounts exactly, its lines too.
    QStringList exported;
    frmInvoices::ChooseExportFile = [&](QWidget*, const QString&) {
        exported << output.filePath(QString("export%1.csv").arg(exported.size()));
        return exported.last();
    };
    services.answers = {Services::Answer::Yes};
    w->cmdExport->click();
    QCOMPARE(exported.size(), 2);
    const auto rows = InvoiceJournal::ParseCsv(ReadFile(exported[0]));
    QVERIFY(rows && rows->size() == 2);
    QCOMPARE(rows->at(1).mid(4, 6),
             (QStringList{"-24.49", "-4.65", "0.00", "-4.90", "0.00", "-34.04"}));
    const auto lineRows = InvoiceJournal::ParseCsv(ReadFile(exported[1]));
    QVERIFY(lineRows && lineRows->size() == 3);
    QCOMPARE(lineRows->at(1).mid(3), (QStringList{"3", "Schraube", "-1.50", "-4.50"}));
    frmInvoices::ChooseExportFile = {};
    w->txtSearch->clear();

    // Credited once: the invoice again, and the credit note, are refused before any question.
    for (const auto& [number, words] :
         {std::pair{"45-1", "Invoice 45-1 is credited already, by credit note 45-2"},
          {"45-2", "45-2 is a credit note"}}) {
        Choose(w, number);
        answered({});
        QCOMPARE(shown, 3);
        QCOMPARE(services.messages.size(), 1);
        QVERIFY2(services.messages[0].text.contains(words), qPrintable(services.messages[0].text));
    }
    QCOMPARE(store->invoiceCount(), 2);
    QCOMPARE(folder.read("InvoiceCounter.txt"), QByteArray("45,3\r\n"));
}

void tst_CreditNotes::eInvoiceCreditNotePassesTheCheck() {
    const QString checker = Checker();
    if (!QFile::exists(checker))
        QSKIP("the check kit ../shared/einvoice is not beside the source");
    TempProgramFolder folder;
    RecordedServices services;
    QTemporaryDir output;
    MoneyPrint::SetPrintDialogHandler([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output.filePath(QStringLiteral("printed.pdf")));
        return true;
    });
    BusinessDetailsRecord details;
    details.Country = QStringLiteral("DE");
    details.VatId = QStringLiteral("DE123456789");
    details.ContactName = QStringLiteral("Anna Müller");
    details.ContactPhone = QStringLiteral("+49 221 123456");
    details.ContactEmail = QStringLiteral("anna@werkstatt.example");
    details.Iban = QStringLiteral("DE89370400440532013000");
    details.TermsDays = QStringLiteral("30");
    details.Format = QStringLiteral("Factur-X");
    details.UntaxedCategory = QStringLiteral("E");
    details.ExemptionReason = QStringLiteral("Steuerfrei nach § 4 Nr. 8 UStG");
    Settings::SetCurrentBusinessDetails(details);
    PrintInvoice(services, QStringLiteral("4,90"));
    // Today's details differ: the credit note keeps the invoice's.
    Settings::SetCurrentBusinessDetails({});
    frmInvoices* w = OpenPrintedInvoices();
    QVERIFY(w);
    frmCreditNote::RunHandler = [](frmCreditNote& dialog) { dialog.cmdPrint->click(); };
    services.answers = {Services::Answer::Yes, Services::Answer::Yes};
    w->cmdCredit->click();
    InvoiceStore* store = ProgramStore::Store();
    const auto credit = store->creditNoteOf(1);
    QVERIFY2(credit, qPrintable(services.messages.isEmpty() ? QString("no message")
                                                            : services.messages.last().text));
    QCOMPARE(credit->state, InvoiceState::Kept);
    const QString pdf = folder.file("Invoices/" + credit->pdfFile);
    // The invoice's terms gave it a due date; its credit note has none.
    QVERIFY(PdfText(folder.file("Invoices/" + store->invoice(1)->pdfFile)).contains("Payment due"));
    const QString paper = PdfText(pdf);
    QVERIFY(paper.contains("Credits invoice 45-1 of 14.02.26"));
    QVERIFY(!paper.contains("Payment due"));
    int code = -1;
    const QString report = Run(checker, {QStringLiteral("--quiet"), pdf}, &code);
    QVERIFY2(code == 0, qPrintable(report));
    const auto facts = EInvoice::FactsFromJson(credit->einvoice);
    QVERIFY(facts && facts->isCreditNote());
    QCOMPARE(facts->precedingNumber, QString("45-1"));
    QCOMPARE(facts->precedingDate, QDate(2026, 2, 14));
    QCOMPARE(facts->seller.vatId, QString("DE123456789"));
    const QByteArray written = EInvoice::WriteCii(*facts);
    QVERIFY(written.contains("<ram:TypeCode>381</ram:TypeCode>"));
    QVERIFY(written.contains("<ram:GrandTotalAmount>34.04</ram:GrandTotalAmount>"));
}

QTEST_MAIN(tst_CreditNotes)
#include "tst_creditnotes.moc"
