// The options the invoice uses, as the invoice reads them at the moment of use: from the setup
// window's controls as the options file put them there (or as the user changed them since), and
// the first-run defaults while there is no setup window.
#include "app/Controls.h"
#include "app/FormService.h"
#include "app/Forms.h"
#include "app/LorvexRoutines.h"
#include "invoice/InvoiceSettings.h"
#include "settings/InvoiceOptions.h"
#include "settings/SetupOptions.h"
#include "settings/frmSetup.h"
#include "support/WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

using InvoiceTotals::TaxMode;
// The tax column stores its values in a QVariant, so the enum is declared to the meta-type system
// here; the macro belongs at global scope, ahead of the first table that uses the type.
Q_DECLARE_METATYPE(InvoiceTotals::TaxMode)

namespace {
// The add-ons a record preselects, by name, for a readable comparison.
QString addOnsOf(const InvoiceSettings& s) {
    // The names join in a fixed order, labor, shipping, misc, discount, so an expected text in the
    // table must follow it; with no add-on set the result is empty.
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

// The hourly rate in ten-thousandths, or -1 when it is no number.
qint64 rateUnits(const InvoiceSettings& s) {
    // An amount of 45 gives 450000. A valid rate of zero gives 0, so failure needs a value of its
    // own.
    return s.hourlyRate.ok() ? s.hourlyRate.value.units() : -1;
}
} // namespace

// Qt Test runs the private slots in order and fills a test's table from the slot with the same
// name plus _data. Both tests take a snapshot from CurrentInvoiceSettings(), one after loading a
// file and one after changing the controls by hand.
class TestInvoiceSettings : public QObject {
    Q_OBJECT
private slots:
    // Runs after each row. One row demands that no setup window exists, so a window left over from
    // another row would make it fail.
    void cleanup() { ResetProgramState(); }
    void readAtTimeOfUse_data();
    void readAtTimeOfUse();
    void changedOptionsApplyAtOnce();
};

void TestInvoiceSettings::readAtTimeOfUse_data() {
    // Each row must stream its values in the order and with the exact types of these columns,
    // hence the qint64() and QByteArray() wrappers; plain literals become QString.
    QTest::addColumn<bool>("setupWindow");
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

    QTest::newRow("no setup window: first-run defaults")
        << false << QByteArray() << TaxMode::None << "0.0" << false << qint64(0) << ""
        << "0.0"
        << "0" << true << true;
    QTest::newRow("first run without a file")
        << true << QByteArray() << TaxMode::None << "0.0" << false << qint64(0) << ""
        << "0.0"
        << "0" << true << true;
    // Item 1 selects the tax on both, item 4 the flat rate. Items 7 and 9 add labor and misc, item
    // 14 the discount; item 11 is the colour, and item 15 (plain paper) turns the remittance slip
    // off.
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
    // With the three tax items false the mode is MaterialOnly, unlike the first-run default, where
    // the third item is true and gives None.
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
    // The hourly rate is read as a number, so its empty text gives -1, while "six" and "x" come
    // through as they stand.
    QTest::newRow("rate and texts kept as typed, empty hourly rate")
        << true
        << QByteArray("#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,\"six\",0,0,0,\"\",1,\"x\","
                      "\"net 10\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n")
        << TaxMode::MaterialOnly << "six" << true << qint64(-1) << ""
        << "x"
        << "net 10" << true << true;
}

void TestInvoiceSettings::readAtTimeOfUse() {
    QFETCH(bool, setupWindow);
    QFETCH(QByteArray, file);
    TempProgramFolder folder;
    RecordedServices services;
    if (!file.isEmpty())
        folder.write("FreeInfo.txt", file);
    // Loading is what brings the setup window into being; without it CurrentInvoiceSettings() has
    // to fall back on the defaults.
    if (setupWindow)
        LorvexRoutines::LoadInvoiceOptions();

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
    // Reading the options never creates the setup window.
    QCOMPARE(FormService::Find<frmSetup>() != nullptr, setupWindow);
}

void TestInvoiceSettings::changedOptionsApplyAtOnce() {
    TempProgramFolder folder;
    RecordedServices services;
    // No file is written, so the window starts from the first-run defaults; nothing is saved after
    // the changes either, so the values read below can come only from the controls.
    LorvexRoutines::LoadInvoiceOptions();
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

QTEST_MAIN(TestInvoiceSettings)
#include "tst_invoicesettings.moc"
