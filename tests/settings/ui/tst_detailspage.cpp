// The setup's "European Details" page: what it shows and writes to BusinessDetails.ini, a refused
// value named on Save with nothing written, and a damaged file named at start-up, set aside and
// the page opened. The invoice window's reduced rate choice follows the details.
#include "app/FileRoutines.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "records/InvoiceStore.h"
#include "records/ProgramStore.h"
#include "settings/BusinessDetails.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/DetailsPage.h"
#include "settings/ui/frmSetup.h"
#include "support/WindowTestSupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {
frmSetup* startAndOpenSetup() {
    if (!Startup::StartProgram())
        return nullptr;
    Forms::Splash()->mnuCreate->trigger();
    return FormService::Find<frmSetup>();
}

QLineEdit* text(frmSetup* setup, const char* name) {
    return setup->pageDetails->findChild<QLineEdit*>(QString::fromLatin1(name));
}
QComboBox* combo(frmSetup* setup, const char* name) {
    return setup->pageDetails->findChild<QComboBox*>(QString::fromLatin1(name));
}
} // namespace

class tst_DetailsPage : public WindowTestCase {
    Q_OBJECT
private slots:
    void pageControlsAreNamedAndReachable();
    void saveChecksAndWrites();
    void damagedFileAtStartUp();
    void reminderTextBox();
    void reducedRateInLineEntry();
    void reducedRateKeptPerCatalogueItem();
};

void tst_DetailsPage::pageControlsAreNamedAndReachable() {
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QCOMPARE(setup->tabInfo->tabText(3), QString("European Details"));
    QStringList accessKeys;
    for (const QString& key : Settings::BusinessDetailKeys()) {
        QWidget* box = setup->pageDetails->Box(key);
        QVERIFY2(box, qPrintable(key));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        QVERIFY(face && !face->text(QAccessible::Name).isEmpty());
        QVERIFY(!face->text(QAccessible::Name).contains(u'&'));
        // Each box has a label whose access key leads to it, none used twice.
        QLabel* label = nullptr;
        for (QLabel* l : setup->pageDetails->findChildren<QLabel*>())
            if (l->buddy() == box)
                label = l;
        QVERIFY2(label, qPrintable(key));
        const qsizetype amp = label->text().indexOf(u'&');
        QVERIFY(amp >= 0);
        const QString letter = label->text().mid(amp + 1, 1).toLower();
        QVERIFY2(!accessKeys.contains(letter), qPrintable(letter));
        QVERIFY(!QString("s").contains(letter)); // "&Save Entries ..."
        accessKeys << letter;
    }
    // The country is chosen from the list of codes only.
    QComboBox* country = combo(setup, "cboCountry");
    QVERIFY(!country->isEditable());
    QVERIFY(country->findText("DE") > 0);
    QCOMPARE(country->itemText(0), QString());
}

void tst_DetailsPage::saveChecksAndWrites() {
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    // Nothing typed: no details file is written.
    setup->cmdQuit->click();
    QVERIFY(folder.exists("MyBusinessData.txt"));
    QVERIFY(!folder.exists("BusinessDetails.ini"));
    Forms::Splash()->mnuCreate->trigger();
    setup->SelectDetailsTab();
    // A mistyped IBAN and a BIC of the wrong form: both named, nothing written, the IBAN box
    // focused with its text kept.
    folder.write("MyBusinessData.txt", "old");
    setup->txtName->setText("Grete");
    combo(setup, "cboCountry")->setCurrentText("DE");
    TypeKeys(text(setup, "txtIban"), "de89 3704 0044 0532 0130 01");
    text(setup, "txtBic")->setText("COBA");
    setup->cmdQuit->click();
    QCOMPARE(services.messages.size(), 1);
    QVERIFY2(services.messages[0].text.startsWith("IBAN: The IBAN's check digits"),
             qPrintable(services.messages[0].text));
    QVERIFY(services.messages[0].text.contains("\r\nBIC: "));
    QVERIFY(services.messages[0].text.endsWith("\r\nNothing was saved."));
    QCOMPARE(folder.read("MyBusinessData.txt"), QByteArray("old"));
    QVERIFY(!folder.exists("BusinessDetails.ini"));
    QVERIFY(setup->isVisible());
    QCOMPARE(setup->tabInfo->currentWidget(), static_cast<QWidget*>(setup->pageDetails));
    QTRY_VERIFY(text(setup, "txtIban")->hasFocus());
    QCOMPARE(text(setup, "txtIban")->text(), QString("de89 3704 0044 0532 0130 01"));
    QCOMPARE(text(setup, "txtIban")->selectedText(), text(setup, "txtIban")->text());
    // Corrected: written, and shown as kept (upper case, no spaces).
    text(setup, "txtIban")->setText("de89 3704 0044 0532 0130 00");
    text(setup, "txtBic")->setText("cobadeff");
    text(setup, "txtVatId")->setText("de 123 456 789");
    text(setup, "txtExemptionReason")->setText("Kleinunternehmer, \"§ 19\"");
    combo(setup, "cboUntaxed")->setCurrentText("E");
    setup->cmdQuit->click();
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(!setup->isVisible());
    QCOMPARE(folder.read("BusinessDetails.ini"),
             QString("[Seller]\nCountry=DE\nVatId=DE123456789\n\n[Payment]\n"
                     "Iban=DE89370400440532013000\nBic=COBADEFF\n\n[Tax]\nUntaxedCategory=E\n"
                     "ExemptionReason=\"Kleinunternehmer, \\\"§ 19\\\"\"\n")
                 .toUtf8());
    QCOMPARE(text(setup, "txtIban")->text(), QString("DE89370400440532013000"));
    QCOMPARE(Settings::CurrentBusinessDetails().VatId, QString("DE123456789"));
    // Every box emptied: the file goes.
    Forms::Splash()->mnuCreate->trigger();
    QCOMPARE(text(setup, "txtBic")->text(), QString("COBADEFF"));
    setup->pageDetails->Put({});
    setup->cmdQuit->click();
    QVERIFY(!folder.exists("BusinessDetails.ini"));
}

void tst_DetailsPage::reminderTextBox() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write("MyBusinessData.txt", "\"Grete\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    setup->SelectDetailsTab();
    auto* box = setup->pageDetails->findChild<QPlainTextEdit*>("txtReminderText");
    QVERIFY(box && box->isVisible());
    QCOMPARE(setup->pageDetails->Box("Reminder/Text"), static_cast<QWidget*>(box));
    // The box lies whole on the page, below the others.
    QVERIFY(setup->pageDetails->rect().contains(box->geometry()));
    QVERIFY(box->geometry().top() >=
            setup->pageDetails->Box("Seller/LegalId")->geometry().bottom());
    // Without a sentence of the user's, the default stands in the box and nothing is written.
    QCOMPARE(box->toPlainText(), Settings::DefaultReminderText);
    setup->cmdQuit->click();
    QVERIFY(!folder.exists("BusinessDetails.ini"));

    // Typed over as a user types: Enter starts a new line, Tab leaves the box.
    Forms::Splash()->mnuCreate->trigger();
    setup->SelectDetailsTab();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "Dear customer,");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "  please pay \"now\".");
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->toPlainText(), QString("Dear customer,\n  please pay \"now\"."));
    setup->cmdQuit->click();
    QVERIFY(services.messages.isEmpty());
    QCOMPARE(folder.read("BusinessDetails.ini"),
             QByteArray("[Reminder]\nText=\"Dear customer,\\n  please pay \\\"now\\\".\"\n"));
    QCOMPARE(Settings::ReminderSentence(Settings::CurrentBusinessDetails()),
             QString("Dear customer,\n  please pay \"now\"."));

    // A text pasted past the bound is refused by name, kept in the box, and nothing is saved.
    Forms::Splash()->mnuCreate->trigger();
    setup->SelectDetailsTab();
    QCOMPARE(box->toPlainText(), QString("Dear customer,\n  please pay \"now\"."));
    const QString pasted(700, u'x');
    box->setPlainText(pasted);
    setup->cmdQuit->click();
    QCOMPARE(services.messages.size(), 1);
    QVERIFY2(services.messages[0].text.startsWith("Reminder text: 700 characters"),
             qPrintable(services.messages[0].text));
    QVERIFY(setup->isVisible());
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->toPlainText(), pasted);
    QVERIFY(folder.read("BusinessDetails.ini").contains("Dear customer"));
    // Back to the default sentence: the file keeps no text of its own and goes.
    box->setPlainText(Settings::DefaultReminderText);
    setup->cmdQuit->click();
    QVERIFY(!folder.exists("BusinessDetails.ini"));
}

void tst_DetailsPage::damagedFileAtStartUp() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write("MyBusinessData.txt", "\"Grete\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    folder.write("BusinessDetails.ini", "[Payment]\nIban=DE00\n");
    QVERIFY(Startup::StartProgram());
    QCOMPARE(services.messages.size(), 1);
    const QString message = services.messages[0].text;
    QVERIFY2(message.contains("BusinessDetails.ini could not be read") &&
                 message.contains("IBAN") && message.contains("BusinessDetails.ini.damaged") &&
                 message.contains("European Details"),
             qPrintable(message));
    QVERIFY(!folder.exists("BusinessDetails.ini"));
    QCOMPARE(folder.read("BusinessDetails.ini.damaged"), QByteArray("[Payment]\nIban=DE00\n"));
    QVERIFY(Settings::CurrentBusinessDetails().isEmpty());
    // The setup opens at once on the details page, its first box focused, the finding shown
    // until the entries are saved.
    frmSetup* setup = FormService::Find<frmSetup>();
    QVERIFY(setup && setup->isVisible());
    QVERIFY(!Forms::Splash()->isVisible());
    QCOMPARE(setup->tabInfo->currentWidget(), static_cast<QWidget*>(setup->pageDetails));
    QTRY_VERIFY(combo(setup, "cboCountry")->hasFocus());
    QVERIFY(Settings::PendingSetup());
    QVERIFY(Settings::PendingSetup()->lines.join(' ').contains("European details are empty"));
    setup->cmdQuit->click();
    QVERIFY(!Settings::PendingSetup());
    QVERIFY(!folder.exists("BusinessDetails.ini"));
}

void tst_DetailsPage::reducedRateInLineEntry() {
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("de_DE");
    folder.write("MyBusinessData.txt", "\"Grete\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    folder.write("FreeInfo.txt", "#FALSE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#,\"19\",0,0,0,\"0\",1,"
                                 "\"0.0\",\"0\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    for (const bool withRate : {false, true}) {
        if (withRate)
            folder.write("BusinessDetails.ini", "[Tax]\nReducedRate=7\n");
        QVERIFY(Startup::StartProgram());
        Forms::Splash()->cmdContinue->click();
        auto* shell = FormService::Find<frmShell>();
        QVERIFY(shell);
        shell->cmdSchedule->click();
        auto* invoice = FormService::Find<frmInvoice>();
        QVERIFY(invoice);
        invoice->cmdInvoice->click();
        QCOMPARE(invoice->ckReduced->isVisible(), withRate);
        if (withRate) {
            invoice->cboDescription->setEditText("Brot");
            invoice->txtQuantity->setText("1");
            invoice->txtPrice->setText("10,00");
            invoice->ckReduced->setFocus();
            QTest::keyClick(invoice->ckReduced, Qt::Key_Space);
            QVERIFY(invoice->ckReduced->isChecked());
            invoice->cmdPost->click();
            QCOMPARE(invoice->txtTax->text(), QString("0,70\u00A0€"));
            QVERIFY(!invoice->ckReduced->isChecked()); // the next line starts at the full rate
            invoice->cboDescription->setEditText("Wein");
            invoice->txtQuantity->setText("1");
            invoice->txtPrice->setText("10,00");
            invoice->cmdPost->click();
            QCOMPARE(invoice->txtTax->text(), QString("2,60\u00A0€"));
            QCOMPARE(invoice->fgInvoice->item(0, 2)->toolTip(),
                     QString("Taxed at the reduced VAT rate"));
            QCOMPARE(invoice->fgInvoice->item(1, 2)->toolTip(), QString());
        }
        ResetProgramState();
    }
}

// Picks an entry of the description list with the mouse, as the user does.
bool pickItem(frmInvoice* invoice, int row) {
    invoice->cboDescription->setFocus();
    QTest::keyClick(invoice->cboDescription, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = invoice->cboDescription->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    const QRect entry = list->visualRect(list->model()->index(row, 0));
    QTest::mouseMove(list->viewport(), entry.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    return QTest::qWaitFor([list] { return !list->window()->isVisible(); }) &&
           QApplication::focusWidget() == invoice->txtQuantity;
}

// The reduced rate chosen for a catalogue item is kept in the store by the item's code (the
// catalogue file is never written) and presets the box when the item is picked again, after a
// restart too. A line whose text was changed after the pick, an item without a code and a typed
// description keep nothing.
void tst_DetailsPage::reducedRateKeptPerCatalogueItem() {
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale("de_DE");
    folder.write("MyBusinessData.txt", "\"Grete\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    folder.write("FreeInfo.txt", "#FALSE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#,\"19\",0,0,0,\"0\",1,"
                                 "\"0.0\",\"0\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    folder.write("BusinessDetails.ini", "[Tax]\nReducedRate=7\n");
    QByteArray catalogue;
    for (const auto& [description, code] :
         {std::pair{"Brot", "B-1"}, std::pair{"Wein", "W-1"}, std::pair{"Salz", ""}}) {
        QByteArray record(104, '\x01');
        record.replace(0, 50, QByteArray(description).leftJustified(50, ' '));
        record.replace(50, 20, QByteArray(code).leftJustified(20, ' '));
        catalogue += record;
    }
    folder.write("OLInventoriedItems.txt", catalogue);
    const auto openInvoice = [] {
        if (!Startup::StartProgram())
            return static_cast<frmInvoice*>(nullptr);
        Forms::Splash()->cmdContinue->click();
        FormService::Find<frmShell>()->cmdSchedule->click();
        auto* invoice = FormService::Find<frmInvoice>();
        if (!invoice || !QTest::qWaitForWindowActive(invoice))
            return static_cast<frmInvoice*>(nullptr);
        invoice->cmdInvoice->click();
        return invoice;
    };
    const auto post = [](frmInvoice* invoice, bool reduced) {
        invoice->txtQuantity->setText("1");
        invoice->txtPrice->setText("10,00");
        invoice->ckReduced->setChecked(reduced);
        invoice->cmdPost->click();
    };
    frmInvoice* invoice = openInvoice();
    QVERIFY(invoice && invoice->ckReduced->isVisible());
    InvoiceStore* store = ProgramStore::Store();
    QVERIFY(store);
    QVERIFY(pickItem(invoice, 0)); // Brot: no choice kept yet
    QVERIFY(!invoice->ckReduced->isChecked());
    post(invoice, true);
    QCOMPARE(invoice->LineCount, 1);
    QCOMPARE(store->itemReducedRate("B-1"), std::optional<bool>(true));
    QVERIFY(pickItem(invoice, 1)); // Wein, at the full rate
    QVERIFY(!invoice->ckReduced->isChecked());
    post(invoice, false);
    QCOMPARE(store->itemReducedRate("W-1"), std::optional<bool>(false));
    QVERIFY(pickItem(invoice, 0));
    QVERIFY(invoice->ckReduced->isChecked()); // preset from the store
    // The picked text changed before the post: another item, nothing kept for Brot.
    invoice->cboDescription->setEditText("Brot, anders");
    post(invoice, false);
    QCOMPARE(invoice->LineCount, 3);
    QCOMPARE(store->itemReducedRate("B-1"), std::optional<bool>(true));
    QVERIFY(pickItem(invoice, 2)); // Salz has no code
    post(invoice, true);
    QVERIFY(pickItem(invoice, 2));
    QVERIFY(!invoice->ckReduced->isChecked());
    QCOMPARE(invoice->LineCount, 4);
    QCOMPARE(store->itemReducedRate(""), std::nullopt);
    QCOMPARE(folder.read("OLInventoriedItems.txt"), catalogue);
    ResetProgramState();

    invoice = openInvoice();
    QVERIFY(invoice);
    QVERIFY(pickItem(invoice, 1));
    QVERIFY(!invoice->ckReduced->isChecked());
    QVERIFY(pickItem(invoice, 0));
    QVERIFY(invoice->ckReduced->isChecked());
    QVERIFY(services.messages.isEmpty());
}

QTEST_MAIN(tst_DetailsPage)
#include "tst_detailspage.moc"
