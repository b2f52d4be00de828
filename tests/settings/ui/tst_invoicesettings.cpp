// The options the invoice uses, as the invoice reads them at the moment of use: the options in
// force, loaded from the options file at start-up (the first-run defaults without one) and
// changed in the setup window since; and the rule that turns them into the invoice's settings.
#include "app/FileRoutines.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "invoice/InvoiceSettings.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/SetupOptions.h"
#include "settings/ui/frmSetup.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using InvoiceTotals::TaxMode;
Q_DECLARE_METATYPE(InvoiceTotals::TaxMode)

namespace {
// The add-ons a record preselects, by name, for a readable comparison.
QString addOnsOf(const InvoiceSettings& s) {
    QStringList names;
    if (s.labor)
        names << "labor";
    if (s.shipping)
        names << "shipping";
    if (s.misc)
        names << "misc";
    if (s.discount)
        names << "discount";
    return names.join(',');
}

// The text a box of the setup window shows, a text box or an editable combo box, by its name.
QString boxTextOf(frmSetup* setup, const QString& name) {
    QWidget* box = setup->findChild<QWidget*>(name);
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    return static_cast<QLineEdit*>(box)->text();
}

// The hourly rate in ten-thousandths, or -1 when it is no number.
qint64 rateUnits(const InvoiceSettings& s) {
    return s.hourlyRate.ok() ? s.hourlyRate.value.units() : -1;
}
} // namespace

class TestInvoiceSettings : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // What the closing asks (the end's backup of a store whose folder is gone, say) is
        // answered here: the test's own services went with its function.
        RecordedServices closing;
        ResetProgramState();
    }
    void readAtTimeOfUse_data();
    void readAtTimeOfUse();
    void noSalesTaxWins_data();
    void noSalesTaxWins();
    void loadedAsTheWindowShowsThem_data();
    void loadedAsTheWindowShowsThem();
    void changedOptionsApplyAtOnce();
    void editsInForceBeforeTheSave();
};

void TestInvoiceSettings::readAtTimeOfUse_data() {
    QTest::addColumn<bool>("loaded");     // the options file loaded, as start-up does
    QTest::addColumn<QByteArray>("file"); // FreeInfo.txt; empty: no file
    QTest::addColumn<TaxMode>("tax");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<qint64>("hourly");
    QTest::addColumn<QString>("addOns");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("days");
    QTest::addColumn<bool>("remittance");
    QTest::addColumn<bool>("colour");

    QTest::newRow("nothing loaded: first-run defaults")
        << false << QByteArray() << TaxMode::None << "0.0" << false << qint64(0) << ""
        << "0.0"
        << "0" << true << true;
    QTest::newRow("first run without a file")
        << true << QByteArray() << TaxMode::None << "0.0" << false << qint64(0) << ""
        << "0.0"
        << "0" << true << true;
    QTest::newRow("material and labor, flat, plain monochrome")
        << true
        << QByteArray("#TRUE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,\"6.0\",1,0,1,\"45\",0,\"1.5\","
                      "\"10\",1,#TRUE#,#FALSE#,#TRUE#,#TRUE#\r\n")
        << TaxMode::MaterialAndLabor << "6.0" << false << qint64(450000) << "labor,misc,discount"
        << "1.5"
        << "10" << false << false;
    QTest::newRow("only material, calculated")
        << true
        << QByteArray("#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,\"8.25\",0,1,0,\"12.5\",1,\"2.0\","
                      "\"30\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n")
        << TaxMode::MaterialOnly << "8.25" << true << qint64(125000) << "shipping"
        << "2.0"
        << "30" << true << true;
    QTest::newRow("no tax button selected taxes the material")
        << true
        << QByteArray("#FALSE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,\"5.0\",0,0,0,\"0\",1,\"0.0\","
                      "\"0\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n")
        << TaxMode::MaterialOnly << "5.0" << false << qint64(0) << ""
        << "0.0"
        << "0" << true << true;
    QTest::newRow("two tax buttons marked: the later one, no tax")
        << true
        << QByteArray("#TRUE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"7.0\",0,0,0,\"0\",1,\"0.0\","
                      "\"0\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n")
        << TaxMode::None << "7.0" << false << qint64(0) << ""
        << "0.0"
        << "0" << true << true;
    QTest::newRow("rate and texts kept as typed, empty hourly rate")
        << true
        << QByteArray("#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,\"six\",0,0,0,\"\",1,\"x\","
                      "\"net 10\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n")
        << TaxMode::MaterialOnly << "six" << true << qint64(-1) << ""
        << "x"
        << "net 10" << true << true;
}

void TestInvoiceSettings::readAtTimeOfUse() {
    QFETCH(bool, loaded);
    QFETCH(QByteArray, file);
    TempProgramFolder folder;
    RecordedServices services;
    if (!file.isEmpty())
        folder.write("FreeInfo.txt", file);
    if (loaded)
        SetupOptions::LoadInvoiceOptions();

    const InvoiceSettings s = CurrentInvoiceSettings();
    QTEST(s.tax.mode, "tax");
    QTEST(s.tax.rateText, "rate");
    QTEST(s.calculatedLabor, "calculated");
    QTEST(rateUnits(s), "hourly");
    QTEST(addOnsOf(s), "addOns");
    QTEST(s.discountText, "discount");
    QTEST(s.discountDays, "days");
    QTEST(s.remittance, "remittance");
    QTEST(s.colour, "colour");
    // Neither loading nor reading the options creates the setup window.
    QVERIFY(!FormService::Find<frmSetup>());
}

void TestInvoiceSettings::noSalesTaxWins_data() {
    // Every marking of the three tax items, also those that the window's exclusive buttons
    // cannot produce.
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("material");
    QTest::addColumn<bool>("noTax");
    QTest::addColumn<TaxMode>("tax");
    QTest::newRow("none marked") << false << false << false << TaxMode::MaterialOnly;
    QTest::newRow("material and labor") << true << false << false << TaxMode::MaterialAndLabor;
    QTest::newRow("only material") << false << true << false << TaxMode::MaterialOnly;
    QTest::newRow("no tax") << false << false << true << TaxMode::None;
    QTest::newRow("material and labor, only material")
        << true << true << false << TaxMode::MaterialAndLabor;
    QTest::newRow("material and labor, no tax") << true << false << true << TaxMode::None;
    QTest::newRow("only material, no tax") << false << true << true << TaxMode::None;
    QTest::newRow("all three") << true << true << true << TaxMode::None;
}

void TestInvoiceSettings::noSalesTaxWins() {
    QFETCH(bool, all);
    QFETCH(bool, material);
    QFETCH(bool, noTax);
    InvoiceOptionValues values;
    values.optAll = all;
    values.optMaterial = material;
    values.optNoTax = noTax;
    values.cboRate = "6.0";
    const InvoiceSettings s = InvoiceSettingsOf(values);
    QTEST(s.tax.mode, "tax");
    QCOMPARE(s.tax.rateText, QString("6.0"));
}

void TestInvoiceSettings::loadedAsTheWindowShowsThem_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("file");
    const QByteArray plain = "#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"4.0\",1,0,1,\"45\",0,\"1.5\","
                             "\"10\",1,#FALSE#,#TRUE#,#TRUE#,#FALSE#\r\n";
    QTest::newRow("plain values") << "en_US" << plain;
    QTest::newRow("plain values, decimal comma") << "de_DE" << plain;
    QTest::newRow("every button marked")
        << "en_US"
        << QByteArray("#TRUE#,#TRUE#,#TRUE#,#TRUE#,#TRUE#,\"0.0\",0,0,0,\"0\",1,\"0.0\",\"0\","
                      "0,#TRUE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    QTest::newRow("first buttons marked")
        << "en_US"
        << QByteArray("#TRUE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,\"0.0\","
                      "\"0\",0,#TRUE#,#FALSE#,#TRUE#,#TRUE#\r\n");
    QTest::newRow("no button marked")
        << "en_US"
        << QByteArray("#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,\"0.0\","
                      "\"0\",0,#FALSE#,#FALSE#,#TRUE#,#TRUE#\r\n");
    const QByteArray numbers = "#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,\"8.25\",0,1,0,\"12.50\",1,"
                               "\"1,5\",\"1.5\",0,#FALSE#,#TRUE#,#FALSE#,#TRUE#\r\n";
    QTest::newRow("numbers with a point and a comma") << "en_US" << numbers;
    QTest::newRow("numbers with a point and a comma, decimal comma") << "de_DE" << numbers;
    QTest::newRow("numbers, Swiss groups") << "de_CH" << numbers;
    // A file written by hand or by an older program: the boxes show each number as written,
    // and the options in force hold it as the boxes give it back.
    const QByteArray written = "#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,\"+4\",0,1,0,\" 12 \",1,"
                               "\"1,000.5\",\"10\",0,#FALSE#,#TRUE#,#FALSE#,#TRUE#\r\n";
    QTest::newRow("numbers as written by hand") << "en_US" << written;
    QTest::newRow("numbers as written by hand, decimal comma") << "de_DE" << written;
    QTest::newRow("no numbers")
        << "de_DE"
        << QByteArray("#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,\"six\",0,0,0,\"\",1,\"x.5\","
                      "\"net 10\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n");
    // Long numbers within the bounds (a rate below 100 %, an hourly rate the money type holds).
    QTest::newRow("long texts") << "en_US"
                                << "#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,\"7." +
                                       QByteArray(40000, '7') + "\",0,0,0,\"8." +
                                       QByteArray(40000, '8') + "\",1,\"" + QByteArray(40000, 'x') +
                                       "\",\"" + QByteArray(40000, 'y') +
                                       "\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n";
}

void TestInvoiceSettings::loadedAsTheWindowShowsThem() {
    // Start-up loads the options without creating the setup window; the window, opened later,
    // shows what is in force and gives back the same values, so the invoice sees no difference
    // between before and after the first opening.
    QFETCH(QString, locale);
    QFETCH(QByteArray, file);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale pinned(locale);
    folder.write("FreeInfo.txt", file);
    QVERIFY(Startup::StartProgram());
    QVERIFY(!FormService::Find<frmSetup>());
    const InvoiceOptionValues loaded = Settings::CurrentInvoiceOptions();
    QCOMPARE(loaded, Settings::OptionsAsShown(Settings::ParseInvoiceOptions(file)));

    Forms::Splash()->mnuCreate->trigger();
    frmSetup* setup = FormService::Find<frmSetup>();
    QVERIFY(setup && setup->isVisible());
    QCOMPARE(setup->TakeOptions(), loaded);
    QCOMPARE(Settings::CurrentInvoiceOptions(), loaded);
    // The window shows the file's values as the earlier load into its controls did.
    auto* other = new frmSetup;
    other->PutOptions(Settings::ParseInvoiceOptions(file));
    QCOMPARE(other->TakeOptions(), loaded);
    for (QWidget* box : std::initializer_list<QWidget*>{other->cboRate, other->cboDiscount,
                                                        other->cboDays, other->txtRate}) {
        const QString name = box->objectName();
        QCOMPARE(name + '=' + boxTextOf(other, name), name + '=' + boxTextOf(setup, name));
    }
    delete other;
}

void TestInvoiceSettings::changedOptionsApplyAtOnce() {
    TempProgramFolder folder;
    RecordedServices services;
    SetupOptions::LoadInvoiceOptions();
    frmSetup* setup = Forms::Setup();
    setup->optAll->setChecked(true);
    setup->cboRate->setEditText("4.5");
    setup->optCal->setChecked(true);
    setup->txtRate->setText("30");
    setup->ckShipping->setChecked(true);
    setup->cboDiscount->setEditText("1.0");
    setup->cboDays->setEditText("15");
    setup->optPlain->setChecked(true);
    setup->ckColor->setChecked(false);

    const InvoiceSettings s = CurrentInvoiceSettings();
    QCOMPARE(s.tax.mode, TaxMode::MaterialAndLabor);
    QCOMPARE(s.tax.rateText, QString("4.5"));
    QVERIFY(s.calculatedLabor);
    QCOMPARE(rateUnits(s), qint64(300000));
    QCOMPARE(addOnsOf(s), QString("shipping"));
    QCOMPARE(s.discountText, QString("1.0"));
    QCOMPARE(s.discountDays, QString("15"));
    QVERIFY(!s.remittance);
    QVERIFY(!s.colour);
}

void TestInvoiceSettings::editsInForceBeforeTheSave() {
    // An option changed in the setup window is in force before any save, also while a save is
    // refused; only the save writes it to the file, and a program ended without one loads the
    // file's options again.
    TempProgramFolder folder;
    RecordedServices services;
    const QByteArray file = "#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"4.0\",0,0,0,\"0\",1,\"0.0\","
                            "\"0\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n";
    folder.write("FreeInfo.txt", file);
    folder.write("MyBusinessData.txt", "\"Name\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    QVERIFY(Startup::StartProgram());
    QCOMPARE(CurrentInvoiceSettings().tax.mode, TaxMode::None);

    Forms::Splash()->mnuCreate->trigger();
    frmSetup* setup = FormService::Find<frmSetup>();
    QVERIFY(setup);
    setup->tabInfo->setCurrentIndex(2);
    setup->SSTab2Tab[1]->click();
    setup->optAll->click();
    QCOMPARE(CurrentInvoiceSettings().tax.mode, TaxMode::MaterialAndLabor);
    setup->cboRate->lineEdit()->selectAll();
    QTest::keyClicks(setup->cboRate->lineEdit(), "x");
    QCOMPARE(CurrentInvoiceSettings().tax.rateText, QString("x"));
    setup->SSTab2Tab[2]->click();
    setup->ckMisc->click();
    QCOMPARE(addOnsOf(CurrentInvoiceSettings()), QString("misc"));

    setup->cmdQuit->click(); // refused: the rate is no number
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(setup->isVisible());
    QCOMPARE(folder.read("FreeInfo.txt"), file);
    QCOMPARE(CurrentInvoiceSettings().tax.mode, TaxMode::MaterialAndLabor);
    QCOMPARE(CurrentInvoiceSettings().tax.rateText, QString("x"));

    setup->cboRate->lineEdit()->selectAll();
    QTest::keyClicks(setup->cboRate->lineEdit(), "5.5");
    setup->cmdQuit->click();
    QVERIFY(!setup->isVisible());
    QCOMPARE(folder.read("FreeInfo.txt"),
             QByteArray("#TRUE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,\"5.5\",0,0,1,\"0\",1,\"0.0\","
                        "\"0\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n"));
    QCOMPARE(CurrentInvoiceSettings().tax.rateText, QString("5.5"));

    // Edited again and the program ended without saving: the next start has the file's options.
    Forms::Splash()->mnuCreate->trigger();
    setup->optNoTax->click();
    QCOMPARE(CurrentInvoiceSettings().tax.mode, TaxMode::None);
    ResetProgramState();
    QVERIFY(Startup::StartProgram());
    QCOMPARE(CurrentInvoiceSettings().tax.mode, TaxMode::MaterialAndLabor);
    QCOMPARE(addOnsOf(CurrentInvoiceSettings()), QString("misc"));
}

QTEST_MAIN(TestInvoiceSettings)
#include "tst_invoicesettings.moc"
