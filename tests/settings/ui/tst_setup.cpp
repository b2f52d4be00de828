// The setup window: captions, tabs, limits, tab order, activation, the first-run road from the
// main menu, saving and restarting, the program aids and the close box.
#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/frmShell.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/SetupOptions.h"
#include "settings/ui/frmSetup.h"
#include "support/FileFaults.h"
#include "support/WindowTestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {
// The eighteen items in order: the three tax buttons, flat and calculated labor, the tax rate, the
// labor, shipping and misc boxes, the hourly rate, color, the discount, its days, the discount
// box, plain and return printing, alarms, prompts. It is compared byte for byte with what a save
// writes, so the quotes and the closing CR LF belong to the value.
const QByteArray DefaultOptionsLine =
    "#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,\"0.0\",0,0,0,\"0\",1,\"0.0\",\"0\",0,#FALSE#,#TRUE#,"
    "#TRUE#,#TRUE#\r\n";
// Nine quoted empty fields, one for each box that businessBoxes lists. Saving untouched first-run
// boxes has to give exactly this line.
const QByteArray EmptyBusinessLine = "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// The order matters to two callers: businessBoxLimits picks a box by its row's index, and
// activationAndTabOrder expects the Tab key to visit the boxes in this sequence. A new or moved
// box has to be changed in both places.
QList<LorvexTextBox*> businessBoxes(frmSetup* s) {
    return {s->txtName, s->txtAddress, s->txtPOBox, s->txtCity, s->txtSt,
            s->txtZip,  s->txtTel,     s->txtFax,   s->txtFEIN};
}

// Starts the program and opens the setup window the way the main menu does.
// The text of a box of the setup window, a text box or an editable combo box, by its name.
QString boxText(frmSetup* setup, const QString& name) {
    // The lookup goes by object name, so the same data row can name either kind of box. The name
    // has to belong to an existing combo box or line edit, because the final cast is not checked.
    QWidget* box = setup->findChild<QWidget*>(name);
    // A combo box has to be tried first: it holds its text in an inner line edit and is no
    // QLineEdit itself.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    return static_cast<QLineEdit*>(box)->text();
}

// Returns nullptr when the start is refused or no setup window exists after the menu action, so
// callers check the result before using it. Files and the locale have to be in place before the
// call, since the start loads the options.
frmSetup* startAndOpenSetup() {
    if (!Startup::StartProgram())
        return nullptr;
    Forms::Splash()->mnuCreate->trigger();
    // Find only looks for an existing window, while Forms::Setup() would create one and so hide a
    // menu action that opened nothing.
    return FormService::Find<frmSetup>();
}

// Ends this run of the program (saving nothing) and starts the next one in the same folder.
void restart() {
    // A setup window fetched before this call belongs to the ended run, so callers fetch it again
    // with Forms::Setup() afterwards. Unsaved edits are lost here; what the next run shows comes
    // from the files in the folder.
    ResetProgramState();
    // A QVERIFY in a helper would only leave the helper and let the calling test run on, so a
    // refused start ends the whole test executable instead.
    if (!Startup::StartProgram())
        qFatal("restart refused");
}

// Closing may or may not destroy the window, which the guarded pointer tracks: if it is already
// gone, the pointer is null and the delete at the end does nothing. Callers must not use the
// window afterwards.
void closeWithCloseBox(LorvexForm* window) {
    QPointer<LorvexForm> guard(window);
    QCloseEvent closeBox;
    // The event is marked spontaneous and handed to notify() directly, because
    // QCoreApplication::sendEvent would clear that mark and the close would look like one
    // requested by the program.
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    QApplication::instance()->notify(window, &closeBox); // delivered as from the window system
    delete guard.data(); // a real close box would also have destroyed the window
}

// Check boxes, radio buttons and push buttons all pass through the QAbstractButton branch. A
// widget of another kind gives an empty string, which is what the caption rows for Image1 and
// tabInfo expect.
QString captionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        return frame->title();
    return QString();
}

// Returns the entries in list order, so a comparison also catches a changed order. Text typed into
// the combo box but not added to its list does not appear here.
QStringList comboList(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
} // namespace

// Each test sets up a temporary program folder and recorded services before it creates a window or
// starts the program, so files land in that folder and questions are answered from a list instead
// of on screen. SoundAlarm, ShowPrompts and BusinessIdentity are global and outlive a test
// function, which is why cleanup() resets the program. Most tests drive the window by keys and
// clicks and then read the two files back; restart() separates what was saved from what was only
// in memory.
class TestSetup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and after each data row, also when a check
    // failed and the function returned early, so no window or global option carries over into the
    // next row.
    void cleanup() {
        // What the closing asks (the end's backup of a store whose folder is gone, say) is
        // answered here: the test's own services went with its function.
        RecordedServices closing;
        ResetProgramState();
    }
    void damagedOptionsOpenTheSetup();
    void optionOutOfBoundsOpensItsBox_data();
    void optionOutOfBoundsOpensItsBox();
    void boundsRefusedOnSave_data();
    void boundsRefusedOnSave();
    void numbersShownAsTheLocaleWritesThem_data();
    void numbersShownAsTheLocaleWritesThem();
    void captions_data();
    void captions();
    void tabsAndCombos();
    void businessBoxLimits_data();
    void businessBoxLimits();
    void quoteRefusedOnSave();
    void firstRunRoad();
    void activationAndTabOrder();
    void typedNameSurvivesRestart();
    void restartShowsOptionsAsSaved();
    void optionGroupsFromFile_data();
    void optionGroupsFromFile();
    void soundAlarmAtOnceAndCloseBoxSavesNothing();
    void hourlyRateReadsTypedPoint();
    void unsavableTextRefused_data();
    void unsavableTextRefused();
    void optionNumbersRead_data();
    void optionNumbersRead();
    void paperSupplierQuestion();
    void failedSaveKeepsOldFiles();
    void typedComboTextKeptExactly_data();
    void typedComboTextKeptExactly();
    void openComboListTakesItsKeys_data();
    void openComboListTakesItsKeys();
    void closeBoxOffersToSaveEdits_data();
    void closeBoxOffersToSaveEdits();
};

// Each row holds an object name, the caption and the tool tip. A name with a number suffix is an
// element of a control array, so Label14_3 is Label14[3]. The texts are matched exactly as the
// window has them, with their double spaces, the trailing space of "Print Remittance Slip " and
// their spelling; the ampersand in "&Save Entries" marks the shortcut key.
void TestSetup::captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    const struct {
        const char *name, *caption, *toolTip;
    } rows[] = {
        {"Label13", "Company Name", ""},
        {"Label12", "Street Address", ""},
        {"Label11", "PO Box/Suite", ""},
        {"Label10", "City", ""},
        {"Label8", "State", ""},
        {"Label4", "Zip Code", ""},
        {"Label9", "Telephone", ""},
        {"Label3", "FAX No", ""},
        {"Label1_6", "FEIN or VAT", ""},
        {"Label14_3", "Enter the Information needed at each Tab.", ""},
        {"Label14_5", "The Options Tab has multiple sub-tabs.", ""},
        {"Label14_0", "Information commom to other Vandrel Programs may appear automatically.", ""},
        {"Label14_1", "Business Tab - Information is used to headup Invoices.", ""},
        {"Label14_4", "Options Tab - This Information is used when creating Invoices", ""},
        {"Label14_2", "Program Aids are used throughout.", ""},
        {"fraLabor", "Create by using", ""},
        {"optFlat", "Flat Rate (Enter Manually)", ""},
        {"optCal", "Calculate (Manpower  X  Hours)", ""},
        {"Label1_0", "Hourly Rate (0.00)", ""},
        {"fraTax", "Sales Tax Calculations", ""},
        {"optAll", "Tax Material and Labor", ""},
        {"optMaterial", "Tax ONLY Material", ""},
        {"lblRate", "Tax Rate (%)", ""},
        {"optNoTax", "NO Sales Tax", ""},
        {"fraInvoiceOptions", "Apply to each Invoice", "Items you typically include on an Invoice"},
        {"ckLabor", "Labor Charges", ""},
        {"ckShipping", "Shipping and Handling", ""},
        {"ckMisc", "Misc Charges or Credits", ""},
        {"ckDiscount", "Discount Information", ""},
        {"Label15", "Items may be Selected or Deselected as an Invoice is being Created", ""},
        {"fraDiscount", "Discount Calculations", ""},
        {"lblDiscount", "% if Paid in", ""},
        {"lblDays", "Days", ""},
        {"fraAlarms", "Program Assistance", ""},
        {"ckAlarms", "Sound Alarm on Errors", "If checked, an alarm will sound if an error occurs"},
        {"ckPrompts", "Show Prompts and Confirmations",
         "If checked, helpful prompts will be displayed"},
        {"fraPrint", "Invoices",
         "Select Plain paper, Perfed Remittance paper and/or Print in Color"},
        {"optPlain", "No Remittance Slip", "No Remittance form is printed"},
        {"optReturn", "Print Remittance Slip ",
         "Invoices are printed with a perforated Remit section at the bottom"},
        {"ckColor", "Print  in Color", "Headings, totals etc are printed in highlighting colors"},
        {"cmdQuit", "&Save Entries and  Return to Menu", "Returns to Main Menu"},
        {"Image1", "", "Continues Entry of Needed Data or Returns to Main Mrnu"},
        {"tabInfo", "", "Enter the needed info,  Click the Orange to Save it"},
    };
    // The object name doubles as the row's tag, so a failure report says which control differs.
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString(row.name) << QString(row.caption)
                                << QString(row.toolTip);
}

void TestSetup::captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    TempProgramFolder folder;
    RecordedServices services;
    // Forms::Setup() creates the window without starting the program, which is enough here because
    // captions and tool tips do not depend on any file.
    frmSetup* setup = Forms::Setup();
    auto* widget = setup->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(captionOf(widget), caption);
    QCOMPARE(widget->toolTip(), toolTip);
}

// Checks the fixed layout of a newly created window, with no options loaded. Later tests address
// tabs and list entries by the index numbers pinned here, such as tab 2 for "Options" and entry 2
// of the tax rates for "6.0".
void TestSetup::tabsAndCombos() {
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = Forms::Setup();
    QCOMPARE(setup->windowTitle(), QString("Lorvex Setup Form"));
    QCOMPARE(setup->mnuPerf->text(), QString("Buy Perf Paper"));
    // QColor::name() gives the form #rrggbb, here "#00c000", so the style sheet has to write the
    // button's green that way for the search to find it.
    QVERIFY(setup->cmdQuit->styleSheet().contains(QColor(0, 192, 0).name()));
    QCOMPARE(setup->tabInfo->count(), 4);
    QCOMPARE(setup->tabInfo->tabText(0), QString("Business Info"));
    QCOMPARE(setup->tabInfo->tabText(1), QString("Help"));
    QCOMPARE(setup->tabInfo->tabText(2), QString("Options"));
    QCOMPARE(setup->tabInfo->tabText(3), QString("European Details"));
    // The help lines run top to bottom in the order of their texts.
    const int helpOrder[] = {3, 5, 0, 1, 4, 2};
    // Compares neighbours in the sequence 3, 5, 0, 1, 4, 2: Label14[3] has to stand above
    // Label14[5], that one above Label14[0], and so on. The array index therefore says nothing
    // about a line's position.
    for (int i = 1; i < 6; ++i)
        QVERIFY(setup->Label14[helpOrder[i - 1]]->y() < setup->Label14[helpOrder[i]]->y());

    const QStringList subTabs{"Labor Charges", "Sales Tax",    "Invoice Options",
                              "Discounts",     "Program Aids", "Printing"};
    QCOMPARE(setup->SSTab2->count(), 6);
    // The sub-tabs exist twice, as pages of SSTab2 and as separate buttons in SSTab2Tab. Both have
    // to carry the same text at the same index, since clicking button i selects page i.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(setup->SSTab2->tabText(i), subTabs[i]);
        QCOMPARE(setup->SSTab2Tab[i]->text(), subTabs[i]);
        // Two rows of three, in order.
        QCOMPARE(setup->SSTab2Tab[i]->y(), setup->SSTab2Tab[i - i % 3]->y());
        // The expression i - i % 3 is the first button of a row: for i = 5 it is 3, so button 5
        // must be level with button 3 and to the right of button 4. Button 3 starts the second row
        // and is compared with button 0 for being lower; button 0 needs neither check.
        if (i % 3)
            QVERIFY(setup->SSTab2Tab[i]->x() > setup->SSTab2Tab[i - 1]->x());
        else if (i)
            QVERIFY(setup->SSTab2Tab[i]->y() > setup->SSTab2Tab[0]->y());
    }
    QCOMPARE(setup->SSTab2->currentIndex(), 4); // starts on "Program Aids"
    QVERIFY(setup->SSTab2Tab[4]->isChecked());
    // One click has to do three things: change the page, check the clicked button and release the
    // one checked before.
    setup->SSTab2Tab[1]->click();
    QCOMPARE(setup->SSTab2->currentIndex(), 1);
    QVERIFY(setup->SSTab2Tab[1]->isChecked() && !setup->SSTab2Tab[4]->isChecked());

    for (QComboBox* combo : {setup->cboRate, setup->cboDiscount, setup->cboDays})
        QVERIFY(combo->isEditable());
    // The tax list has no "0.0", although that is the first-run rate. The box can show it only
    // because it is editable and its text need not match an entry.
    QCOMPARE(comboList(setup->cboRate), (QStringList{"4.0", "5.0", "6.0", "7.0"}));
    QCOMPARE(comboList(setup->cboDiscount), (QStringList{"0.0", "1.0", "1.5", "2.0"}));
    QCOMPARE(comboList(setup->cboDays), (QStringList{"0", "10", "15", "30"}));
    // A typed text is the value and does not join the list.
    setup->cboDays->lineEdit()->clear();
    // The keys go to the inner line edit, where a user's typing arrives. By default an editable
    // QComboBox appends its text to the list when Return is pressed, so the count of 4 afterwards
    // shows that this is switched off.
    QTest::keyClicks(setup->cboDays->lineEdit(), "45");
    QTest::keyClick(setup->cboDays->lineEdit(), Qt::Key_Return);
    QCOMPARE(setup->cboDays->currentText(), QString("45"));
    QCOMPARE(setup->cboDays->count(), 4);

    // The picture has no action.
    const QStringList before = folder.entries();
    // The folder's entries are compared before and after the click, so a save triggered by the
    // picture would show up as a new file.
    QTest::mouseClick(setup->Image1, Qt::LeftButton);
    QCOMPARE(folder.entries(), before);
    QVERIFY(services.messages.isEmpty());
}

void TestSetup::businessBoxLimits_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("limit"); // 0: none
    // These names follow the order of businessBoxes; the test compares the tag with the object
    // name of the box it fetched by index, so a mismatch between the two lists fails at once.
    const char* names[] = {"txtName", "txtAddress", "txtPOBox", "txtCity", "txtSt",
                           "txtZip",  "txtTel",     "txtFax",   "txtFEIN"};
    // Only the state (2), the zip code (10) and the telephone (12) have a limit. The 0 stands for
    // no limit and must not be taken as a length of zero.
    const int limits[] = {0, 0, 0, 0, 2, 10, 12, 0, 0};
    for (int i = 0; i < 9; ++i)
        QTest::newRow(names[i]) << i << limits[i];
}

// A limit applies to typing and pasting but not to a value loaded from the file. The first half
// checks both ways of entering text; the second loads a value of 40000 characters and follows it
// through a save.
void TestSetup::businessBoxLimits() {
    QFETCH(int, index);
    QFETCH(int, limit);
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = Forms::Setup();
    LorvexTextBox* box = businessBoxes(setup)[index];
    QCOMPARE(box->objectName(), QString(QTest::currentDataTag()));
    // Sixty characters exceed each limit in the table, so a limited box has to cut them. Without a
    // limit, typing leaves all 60 and pasting the doubled text leaves all 120.
    const QString longText(60, u'x');
    QTest::keyClicks(box, longText);
    QCOMPARE(box->text().size(), limit ? limit : 60);
    box->clear();
    QApplication::clipboard()->setText(longText + longText);
    box->paste();
    QCOMPARE(box->text().size(), limit ? limit : 120);

    // A longer value from the file is shown and saved whole; once shortened, the limit holds.
    BusinessIdentityRecord record;
    // Pointers to the record's fields in the order of businessBoxes, so one index selects both the
    // field to fill and the box that shows it.
    QString* fields[] = {&record.Name, &record.Address, &record.POBox, &record.City, &record.St,
                         &record.Zip,  &record.Tel,     &record.Fax,   &record.FEIN};
    *fields[index] = QString(40000, u'y');
    folder.write("MyBusinessData.txt", Settings::FormatBusinessIdentity(record));
    // Nothing was started before this point; the restart discards the window used so far and loads
    // the business file just written.
    restart();
    setup = Forms::Setup();
    Forms::Splash()->mnuCreate->trigger();
    box = businessBoxes(setup)[index];
    QCOMPARE(box->text().size(), 40000);
    setup->cmdQuit->click();
    // Comparing the whole parsed record shows that the long value was saved uncut and that the
    // other eight fields stayed empty.
    QCOMPARE(Settings::ParseBusinessIdentity(folder.read("MyBusinessData.txt")), record);
    if (limit) {
        // Selecting everything makes the typed text replace the 40000 characters. From then on the
        // limit counts again: the state box, for instance, ends with 2 of the 60 characters.
        box->selectAll();
        QTest::keyClicks(box, longText);
        QCOMPARE(box->text().size(), limit);
    }
}

// A double quote typed into a box whose text the files quote reaches the box, and the save
// refuses it with the message that names the box; nothing is written.
void TestSetup::quoteRefusedOnSave() {
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QTest::keyClicks(setup->txtName, "6\" Pipe");
    QCOMPARE(setup->txtName->text(), QString("6\" Pipe"));
    // The click attempts a save. A refused save adds one message and leaves the window open; the
    // list of messages grows through the test, which is why the second refusal is counted as 2.
    setup->cmdQuit->click();
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text,
             QString("\"Company Name\" holds characters that the settings file cannot store: "
                     "\"\r\nNothing was saved."));
    QCOMPARE(setup->txtName->selectedText(), QString("6\" Pipe"));
    QVERIFY(!folder.exists("MyBusinessData.txt"));
    // The name has to be mended first, so that the second refusal can only come from the tax rate.
    setup->txtName->setText("6 in Pipe");
    setup->tabInfo->setCurrentIndex(2);
    setup->SSTab2Tab[1]->click();
    setup->cboRate->lineEdit()->clear();
    QTest::keyClicks(setup->cboRate->lineEdit(), "8\".25");
    QCOMPARE(setup->cboRate->currentText(), QString("8\".25"));
    setup->cmdQuit->click();
    QCOMPARE(services.messages.size(), 2);
    QVERIFY(services.messages[1].text.startsWith("\"Tax Rate (%)\""));
    QVERIFY(!folder.exists("FreeInfo.txt"));
    QCOMPARE(services.beeps, 2); // the first run sounds the alarm
}

// What the settings files cannot hold as typed (a character outside their code page, a quote
// that arrived by pasting) is refused when the user saves: a message names the box and the
// characters, the box gets the focus with its text selected, and nothing is written.
void TestSetup::unsavableTextRefused_data() {
    // A message lists each refused character once, in order of first appearance, separated by
    // spaces. "ул. Мира 5" gives "у л М и р а", leaving out the full stop, the blanks and the
    // digit, which the file can hold. The pasted text has two quotes, but its message shows one.
    // In "30 días, 30 дней" the í is kept and only the four Cyrillic letters are named. The emoji
    // is two UTF-16 units and still counts as one character.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("Greek") << "txtName" << QString::fromUtf8("Κήπος Ltd")
                           << QString::fromUtf8("\"Company Name\" holds characters that the "
                                                "settings file cannot store: Κ ή π ο ς");
    QTest::newRow("Cyrillic") << "txtAddress" << QString::fromUtf8("ул. Мира 5")
                              << QString::fromUtf8("\"Street Address\" holds characters that "
                                                   "the settings file cannot store: у л М и р а");
    QTest::newRow("CJK") << "txtCity" << QString::fromUtf8("東京")
                         << QString::fromUtf8("\"City\" holds characters that the settings file "
                                              "cannot store: 東 京");
    QTest::newRow("emoji") << "txtFEIN" << QString::fromUtf8("VAT 🙂")
                           << QString::fromUtf8("\"FEIN or VAT\" holds characters that the "
                                                "settings file cannot store: 🙂");
    QTest::newRow("pasted quote") << "txtFax"
                                  << "say \"hi\""
                                  << "\"FAX No\" holds characters that the settings file "
                                     "cannot store: \"";
    QTest::newRow("days") << "cboDays" << QString::fromUtf8("30 días, 30 дней")
                          << QString::fromUtf8("\"Discount Days\" holds characters that the "
                                               "settings file cannot store: д н е й");
}

void TestSetup::unsavableTextRefused() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TempProgramFolder folder;
    RecordedServices services;
    // The beep counted below depends on this global switch.
    SoundAlarm = true;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    const QStringList before = folder.entries();
    QWidget* target = setup->findChild<QWidget*>(box);
    QVERIFY(target);
    auto* combo = qobject_cast<QComboBox*>(target);
    // For a combo box the test works on its inner line edit, because that is where the focus and
    // the selection can be checked.
    QLineEdit* edit = combo ? combo->lineEdit() : static_cast<QLineEdit*>(target);
    // Latin-1 text is still saved: the loss would be only the characters named.
    setup->txtZip->setText(QString::fromUtf8("Ä-1234"));
    // setText puts the text in place without key events, as a paste would bring it in a single
    // step.
    edit->setText(text);
    setup->cmdQuit->click();
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text, message + "\r\nNothing was saved.");
    QCOMPARE(services.beeps, 1);
    QCOMPARE(folder.entries(), before);
    QVERIFY(setup->isVisible());
    // Focus can arrive only after the window system has reported the window active, so this check
    // keeps processing events instead of testing once.
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->selectedText(), text);
    // Mended, the same save goes through.
    edit->setText("Plain");
    // "Plain" is accepted in each box of the table, the discount days included: that box takes any
    // text the file can store, not just a number.
    setup->cmdQuit->click();
    QVERIFY(!setup->isVisible());
    // The Ä has to be stored as the single Latin-1 byte C4, where UTF-8 would need two bytes. The
    // hyphen in the literal also ends the hexadecimal escape, which would otherwise swallow the
    // digits.
    QVERIFY(folder.read("MyBusinessData.txt").contains("\"\xC4-1234\""));
}

// The tax rate, the discount and the hourly rate are numbers typed as the locale writes them;
// the file keeps its full stop, so a file written before reads the same. What is no number is
// refused on saving, with a message naming the box, and nothing is written.
void TestSetup::optionNumbersRead_data() {
    // The saved column is the item as the file holds it: group separators dropped, the locale's
    // decimal sign turned into a full stop, digits otherwise kept as typed. Under de_DE "1.234,50"
    // becomes "1234.50", while "06.250" under en_US stays "06.250" with both its zeros.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved"); // the file's item; empty: refused
    QTest::newRow("de_DE tax rate") << "de_DE"
                                    << "cboRate"
                                    << "6,25"
                                    << "6.25";
    QTest::newRow("de_DE discount") << "de_DE"
                                    << "cboDiscount"
                                    << "1,5"
                                    << "1.5";
    // In German the point separates groups, so "6.0" is no well-formed German number. It is an
    // entry of the combo's own list, though, and has to be accepted and saved unchanged.
    QTest::newRow("de_DE the list's own entry") << "de_DE"
                                                << "cboRate"
                                                << "6.0"
                                                << "6.0";
    QTest::newRow("de_DE hourly rate") << "de_DE"
                                       << "txtRate"
                                       << "1.234,50"
                                       << "1234.50";
    QTest::newRow("ar_EG Arabic-Indic digits") << "ar_EG"
                                               << "cboRate" << QString::fromUtf8("٦٫٢٥") << "6.25";
    QTest::newRow("en_US kept byte for byte") << "en_US"
                                              << "cboRate"
                                              << "06.250"
                                              << "06.250";
    // The full stop is not the French decimal sign, and not its group separator either, so it can
    // be read as a decimal point without doubt.
    QTest::newRow("fr_FR a full stop") << "fr_FR"
                                       << "cboDiscount"
                                       << "1.5"
                                       << "1.5";
    // In US English the comma separates groups of three digits. With two digits after it the text
    // is refused, and not guessed to mean 6.25.
    QTest::newRow("en_US misgrouped") << "en_US"
                                      << "cboRate"
                                      << "6,25"
                                      << "";
    QTest::newRow("letters") << "en_US"
                             << "cboDiscount"
                             << "two"
                             << "";
    QTest::newRow("empty tax rate") << "en_US"
                                    << "cboRate"
                                    << ""
                                    << "";
    QTest::newRow("negative discount") << "en_US"
                                       << "cboDiscount"
                                       << "-1"
                                       << "";
    // The hourly rate takes two decimals at most; the tax rate has no such rule, as the "06.250"
    // row shows.
    QTest::newRow("pasted rate with three decimals") << "en_US"
                                                     << "txtRate"
                                                     << "12.345"
                                                     << "";
}

void TestSetup::optionNumbersRead() {
    QFETCH(QString, locale);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    TempProgramFolder folder;
    RecordedServices services;
    // The locale is pinned before the program starts, because the boxes are filled in its notation
    // when the options are loaded.
    PinnedLocale pinned(locale);
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QWidget* target = setup->findChild<QWidget*>(box);
    auto* combo = qobject_cast<QComboBox*>(target);
    QLineEdit* edit = combo ? combo->lineEdit() : static_cast<QLineEdit*>(target);
    edit->setText(typed);
    setup->cmdQuit->click();
    // An empty expected item marks a refusal. The message then has to end with the typed text in
    // quotes, which for the empty tax rate is just a pair of quotes.
    if (saved.isEmpty()) {
        QCOMPARE(services.messages.size(), 1);
        QVERIFY2(services.messages[0].text.endsWith(u'"' + typed + "\"\r\nNothing was saved."),
                 qPrintable(services.messages[0].text));
        QVERIFY(!folder.exists("FreeInfo.txt"));
        // The business data were valid, yet their file must be missing too: one refused option
        // keeps both files from being written.
        QVERIFY(!folder.exists("MyBusinessData.txt"));
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), typed);
        return;
    }
    QVERIFY(services.messages.isEmpty());
    const InvoiceOptionValues values = Settings::ParseInvoiceOptions(folder.read("FreeInfo.txt"));
    // Picks the parsed item that belongs to the box under test; a name other than the two combos
    // means the hourly rate.
    const QString item = box == "cboRate"       ? values.cboRate
                         : box == "cboDiscount" ? values.cboDiscount
                                                : values.txtRate;
    QCOMPARE(item, saved);
    // The next start shows the number as the locale writes it, and saves the same bytes.
    const QByteArray file = folder.read("FreeInfo.txt");
    restart();
    Forms::Splash()->mnuCreate->trigger();
    setup = Forms::Setup();
    // After the restart the shown text has to be readable as a number of this locale. The list
    // entry "6.0" is left out, because in German its point is a group separator with a single
    // digit behind it.
    if (box != "cboRate" || typed != "6.0")
        QCOMPARE(ReadLocaleDecimal(boxText(setup, box)).has_value(), true);
    // Saving without an edit has to give back the same bytes. This catches a conversion that
    // changes the number a little on each trip from file to box and back.
    setup->cmdQuit->click();
    QCOMPARE(folder.read("FreeInfo.txt"), file);
}

// Follows a new user from an empty folder: the start leaves the window hidden, Continue leads to
// the setup as long as no business file exists, the save returns to the main menu, and the next
// Continue goes on to the invoice window.
void TestSetup::firstRunRoad() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(Startup::StartProgram());
    frmSplash* splash = Forms::Splash();
    frmSetup* setup = Forms::Setup();
    QVERIFY(!setup->isVisible());
    // First-run defaults in the controls.
    QVERIFY(!setup->optAll->isChecked() && !setup->optMaterial->isChecked() &&
            setup->optNoTax->isChecked());
    QVERIFY(setup->optFlat->isChecked() && !setup->optCal->isChecked());
    QCOMPARE(setup->cboRate->currentText(), QString("0.0"));
    QCOMPARE(setup->txtRate->text(), QString("0"));
    QCOMPARE(setup->cboDiscount->currentText(), QString("0.0"));
    QCOMPARE(setup->cboDays->currentText(), QString("0"));
    for (QCheckBox* box : {setup->ckLabor, setup->ckShipping, setup->ckMisc, setup->ckDiscount})
        QVERIFY(!box->isChecked());
    QVERIFY(!setup->optPlain->isChecked() && setup->optReturn->isChecked());
    QVERIFY(setup->ckColor->isChecked() && setup->ckAlarms->isChecked() &&
            setup->ckPrompts->isChecked());
    QVERIFY(SoundAlarm && ShowPrompts);

    // "Continue" without a business file opens the setup; its save writes both files.
    splash->cmdContinue->click();
    QVERIFY(setup->isVisible() && !splash->isVisible());
    QCOMPARE(FormService::ActiveForm(), setup);
    QCOMPARE(setup->tabInfo->currentIndex(), 0);
    setup->cmdQuit->click();
    QVERIFY(!setup->isVisible() && splash->isVisible());
    QCOMPARE(FormService::ActiveForm(), splash);
    QCOMPARE(folder.read("MyBusinessData.txt"), EmptyBusinessLine);
    QCOMPARE(folder.read("FreeInfo.txt"), DefaultOptionsLine);
    // Besides the two files, the folder has a "Backup" entry by now. The whole list is compared,
    // so a leftover temporary file would fail the check.
    QCOMPARE(folder.entries(), (QStringList{"Backup", "FreeInfo.txt", "MyBusinessData.txt"}));

    // Now "Continue" goes on to the customer; "Create/Modify" still opens the first tab.
    splash->cmdContinue->click();
    QVERIFY(Forms::Shell()->isVisible());
    // The invoice window is hidden and the main menu shown by hand, to get back to the menu
    // without going through an invoice.
    FormService::Hide(Forms::Shell());
    FormService::Show(splash);
    // Leaves the hidden window on the Options tab, so that the index 0 checked below can only come
    // from opening it through the menu.
    setup->tabInfo->setCurrentIndex(2);
    splash->mnuCreate->trigger();
    QVERIFY(setup->isVisible() && !splash->isVisible());
    QCOMPARE(setup->tabInfo->currentIndex(), 0);
    QVERIFY(services.messages.isEmpty());
}

void TestSetup::activationAndTabOrder() {
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    // A widget gets the keyboard focus only in an active window, so the test waits for activation
    // before it looks at the focus and sends Tab keys.
    QVERIFY(QTest::qWaitForWindowActive(setup));
    QTRY_COMPARE(QApplication::focusWidget(), setup->txtName);
    const QList<LorvexTextBox*> boxes = businessBoxes(setup);
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        // Each Tab goes to the widget focused at that moment, so the loop follows the real focus
        // chain. An extra stop between two boxes would fail at the next comparison.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), boxes[i]);
    }
    // Captions above their boxes, "FEIN or VAT" to the left of its box.
    QVERIFY(setup->Label13->geometry().bottom() <= setup->txtName->y());
    QVERIFY(setup->Label8->geometry().bottom() <= setup->txtSt->y());
    QVERIFY(setup->Label1[6]->geometry().right() <= setup->txtFEIN->x());
    QVERIFY(setup->txtCity->y() == setup->txtSt->y() && setup->txtSt->y() == setup->txtZip->y());

    // Leaving without saving is impossible (the close box ends the program); a second visit
    // after a save starts on "Business Info" again, focus in txtName, the Options sub-tab kept.
    setup->txtName->setText("Acme");
    setup->tabInfo->setCurrentIndex(2);
    setup->SSTab2Tab[5]->click();
    setup->cmdQuit->click();
    // The save also updates the global business identity, not just the file, so the new name is in
    // use without a restart.
    QCOMPARE(BusinessIdentity.Name, QString("Acme"));
    Forms::Splash()->mnuCreate->trigger();
    QVERIFY(QTest::qWaitForWindowActive(setup));
    QCOMPARE(setup->tabInfo->currentIndex(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), setup->txtName);
    QCOMPARE(setup->txtName->text(), QString("Acme"));
    QCOMPARE(setup->SSTab2->currentIndex(), 5);
}

// The name carries blanks at both ends and commas inside. The quotes in the file keep the commas
// from splitting the field, and neither loading nor saving may trim the blanks.
void TestSetup::typedNameSurvivesRestart() {
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QTest::keyClicks(setup->txtName, "  Acme, Tools, Dies  ");
    // The third letter goes beyond the box's limit of 2, so "NY" is what gets saved and shown
    // again.
    QTest::keyClicks(setup->txtSt, "NYC");
    setup->cmdQuit->click();
    const QByteArray saved = folder.read("MyBusinessData.txt");
    QCOMPARE(saved, QByteArray("\"  Acme, Tools, Dies  \",\"\",\"\",\"\",\"NY\",\"\",\"\",\"\","
                               "\"\"\r\n"));
    const QByteArray options = folder.read("FreeInfo.txt");

    restart();
    QCOMPARE(BusinessIdentity.Name, QString("  Acme, Tools, Dies  "));
    setup = Forms::Setup();
    Forms::Splash()->mnuCreate->trigger();
    QCOMPARE(setup->txtName->text(), QString("  Acme, Tools, Dies  "));
    QCOMPARE(setup->txtSt->text(), QString("NY"));
    // The second save follows a restart and no edit; both files have to come out byte for byte as
    // before.
    setup->cmdQuit->click();
    QCOMPARE(folder.read("MyBusinessData.txt"), saved);
    QCOMPARE(folder.read("FreeInfo.txt"), options);
}

// Changes something on each of the six sub-tabs, compares the complete line and checks that a new
// run shows the same choices. Clicks toggle the check boxes, so the result depends on the
// first-run defaults: prompts and color start checked and end unchecked.
void TestSetup::restartShowsOptionsAsSaved() {
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    setup->tabInfo->setCurrentIndex(2);
    setup->SSTab2Tab[0]->click();
    setup->optCal->click();
    setup->txtRate->clear();
    QTest::keyClicks(setup->txtRate, "45.5");
    setup->SSTab2Tab[1]->click();
    setup->optMaterial->click();
    // Index 2 of the tax rates is "6.0" and index 3 of the days, further down, is "30". The
    // discount "2.5" is typed, because its list has no such entry.
    setup->cboRate->setCurrentIndex(2);
    setup->SSTab2Tab[2]->click();
    setup->ckShipping->click();
    setup->ckDiscount->click();
    setup->SSTab2Tab[3]->click();
    setup->cboDiscount->setEditText("2.5");
    setup->cboDays->setCurrentIndex(3);
    setup->SSTab2Tab[4]->click();
    setup->ckPrompts->click();
    setup->SSTab2Tab[5]->click();
    setup->optPlain->click();
    setup->ckColor->click();
    setup->cmdQuit->click();
    // Traced from the clicks: material tax gives FALSE, TRUE, FALSE; calculated labor FALSE, TRUE;
    // then rate 6.0, shipping alone as 0,1,0, hourly rate 45.5, color 0, discount 2.5 within 30
    // days, discount box 1, plain paper TRUE, FALSE, alarms TRUE and prompts FALSE.
    const QByteArray expected = "#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,\"6.0\",0,1,0,\"45.5\",0,"
                                "\"2.5\",\"30\",1,#TRUE#,#FALSE#,#TRUE#,#FALSE#\r\n";
    QCOMPARE(folder.read("FreeInfo.txt"), expected);

    restart();
    setup = Forms::Setup();
    QVERIFY(setup->optMaterial->isChecked() && !setup->optAll->isChecked() &&
            !setup->optNoTax->isChecked());
    QVERIFY(setup->optCal->isChecked() && !setup->optFlat->isChecked());
    QCOMPARE(setup->cboRate->currentText(), QString("6.0"));
    QCOMPARE(setup->txtRate->text(), QString("45.5"));
    QVERIFY(!setup->ckLabor->isChecked() && setup->ckShipping->isChecked() &&
            !setup->ckMisc->isChecked() && setup->ckDiscount->isChecked());
    QCOMPARE(setup->cboDiscount->currentText(), QString("2.5"));
    QCOMPARE(setup->cboDays->currentText(), QString("30"));
    QVERIFY(setup->optPlain->isChecked() && !setup->optReturn->isChecked());
    QVERIFY(!setup->ckColor->isChecked());
    QVERIFY(setup->ckAlarms->isChecked() && SoundAlarm);
    QVERIFY(!setup->ckPrompts->isChecked() && !ShowPrompts);
    QCOMPARE(setup->SSTab2->currentIndex(), 4); // a new run starts on "Program Aids"
    Forms::Splash()->mnuCreate->trigger();
    setup->cmdQuit->click();
    QCOMPARE(folder.read("FreeInfo.txt"), expected);
}

void TestSetup::optionGroupsFromFile_data() {
    // The five tax, labor and print items as the file has them, and the buttons then selected
    // (A all, M material, N no tax, F flat, C calculate, P plain, R return; "-" none).
    QTest::addColumn<QByteArray>("tax");
    QTest::addColumn<QByteArray>("labor");
    QTest::addColumn<QByteArray>("print");
    QTest::addColumn<QString>("selected");
    QTest::newRow("defaults") << QByteArray("#FALSE#,#FALSE#,#TRUE#")
                              << QByteArray("#TRUE#,#FALSE#") << QByteArray("#FALSE#,#TRUE#")
                              << "NFR";
    QTest::newRow("no tax button")
        << QByteArray("#FALSE#,#FALSE#,#FALSE#") << QByteArray("#FALSE#,#FALSE#")
        << QByteArray("#FALSE#,#FALSE#") << "---";
    // Marks are applied in file order and each selection releases the one before it in its group.
    // TRUE, TRUE, FALSE therefore ends on the second tax button, and likewise calculate and return
    // win over flat and plain, giving "MCR".
    QTest::newRow("two marked: the later wins")
        << QByteArray("#TRUE#,#TRUE#,#FALSE#") << QByteArray("#TRUE#,#TRUE#")
        << QByteArray("#TRUE#,#TRUE#") << "MCR";
    QTest::newRow("all three marked")
        << QByteArray("#TRUE#,#TRUE#,#TRUE#") << QByteArray("#FALSE#,#TRUE#")
        << QByteArray("#TRUE#,#FALSE#") << "NCP";
    QTest::newRow("first only") << QByteArray("#TRUE#,#FALSE#,#FALSE#")
                                << QByteArray("#TRUE#,#FALSE#") << QByteArray("#TRUE#,#FALSE#")
                                << "AFP";
}

// The file's marks are loaded into a window that already exists, so buttons selected earlier must
// be released too, even when the file marks none in their group.
void TestSetup::optionGroupsFromFile() {
    QFETCH(QByteArray, tax);
    QFETCH(QByteArray, labor);
    QFETCH(QByteArray, print);
    QFETCH(QString, selected);
    TempProgramFolder folder;
    RecordedServices services;
    // The row supplies 3 + 2 + 2 items; the nine fixed ones between labor and print and the two at
    // the end bring the line to the required eighteen.
    const QByteArray file = tax + ',' + labor + ",\"0.0\",0,0,0,\"0\",1,\"0.0\",\"0\",0," + print +
                            ",#TRUE#,#TRUE#\r\n";
    folder.write("FreeInfo.txt", file);
    // Start from a window whose buttons are all selected the other way, as in a later load.
    frmSetup* setup = Forms::Setup();
    setup->optAll->setChecked(true);
    setup->optCal->setChecked(true);
    setup->optPlain->setChecked(true);
    SetupOptions::LoadInvoiceOptions();
    // Loading has to fill the existing window and not replace it, otherwise the pointer and the
    // preset buttons would prove nothing.
    QCOMPARE(Forms::Setup(), setup);
    // Returns one letter for each checked button of a group, or "-" for none. Two buttons checked
    // at once would give two letters and lengthen the three-letter result, so a lost exclusiveness
    // fails the comparison.
    auto groupOf = [](std::initializer_list<std::pair<QRadioButton*, QChar>> buttons) {
        QString marks;
        for (const auto& [button, mark] : buttons)
            if (button->isChecked())
                marks += mark;
        return marks.isEmpty() ? QString("-") : marks;
    };
    const QString got =
        groupOf({{setup->optAll, 'A'}, {setup->optMaterial, 'M'}, {setup->optNoTax, 'N'}}) +
        groupOf({{setup->optFlat, 'F'}, {setup->optCal, 'C'}}) +
        groupOf({{setup->optPlain, 'P'}, {setup->optReturn, 'R'}});
    QCOMPARE(got, selected);
    // The file is only read.
    QCOMPARE(folder.read("FreeInfo.txt"), file);
    // A group left without a selection is saved that way.
    setup->cmdQuit->click();
    // Only the tax group at the start of the line is compared. Both sides are cut to the length of
    // the input, because TRUE and FALSE differ in length: three TRUE marks take 20 characters, the
    // saved "#FALSE#,#FALSE#,#TRUE#" takes 22, and the first 20 of each side are compared.
    QCOMPARE(folder.read("FreeInfo.txt").left(tax.size()),
             QByteArray(selected[0] == 'A'   ? "#TRUE#,#FALSE#,#FALSE#"
                        : selected[0] == 'M' ? "#FALSE#,#TRUE#,#FALSE#"
                        : selected[0] == 'N' ? "#FALSE#,#FALSE#,#TRUE#"
                                             : "#FALSE#,#FALSE#,#FALSE#")
                 .left(tax.size()));
}

// Separates three states of the alarm option: the check box sets the global switch at once, the
// save's beep follows that switch, and only a save would carry it into the file.
void TestSetup::soundAlarmAtOnceAndCloseBoxSavesNothing() {
    TempProgramFolder folder;
    RecordedServices services;
    folder.write("MyBusinessData.txt", "\"Old Name\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    folder.write("FreeInfo.txt", DefaultOptionsLine);
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QVERIFY(SoundAlarm);
    setup->tabInfo->setCurrentIndex(2);
    setup->SSTab2Tab[4]->click();
    setup->ckAlarms->click();
    QVERIFY(!SoundAlarm);
    setup->SSTab2Tab[0]->click();
    setup->txtRate->clear();
    // Every key reaches the box; the save refuses the text, beeping only with the alarm on.
    QTest::keyClicks(setup->txtRate, "1..");
    QCOMPARE(setup->txtRate->text(), QString("1.."));
    setup->cmdQuit->click();
    QCOMPARE(services.messages.size(), 1);
    // With the alarm off the refusal still shows its message; just the sound is missing.
    QCOMPARE(services.beeps, 0);
    setup->SSTab2Tab[4]->click();
    setup->ckAlarms->click();
    QVERIFY(SoundAlarm);
    setup->cmdQuit->click();
    QCOMPARE(services.messages.size(), 2);
    QCOMPARE(services.beeps, 1);
    // Leaves two edits unsaved, the alarm off and a new name. After the restart both old values
    // have to return, although SoundAlarm was already false in memory.
    setup->ckAlarms->click();
    setup->txtName->setText("New Name");

    // The close box ends the program and saves nothing.
    const QStringList before = folder.entries();
    closeWithCloseBox(setup);
    QVERIFY(Startup::ProgramEnded());
    // The exit is recorded with its code instead of ending the process, so the test can go on to
    // look at the files and start a second run.
    QCOMPARE(services.exits, QList<int>{0});
    QVERIFY(FormService::OpenForms().isEmpty());
    QCOMPARE(folder.entries(), before);
    QCOMPARE(folder.read("FreeInfo.txt"), DefaultOptionsLine);
    QCOMPARE(folder.read("MyBusinessData.txt"),
             QByteArray("\"Old Name\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
    restart();
    QVERIFY(SoundAlarm && Forms::Setup()->ckAlarms->isChecked());
    QCOMPARE(BusinessIdentity.Name, QString("Old Name"));
}

void TestSetup::hourlyRateReadsTypedPoint() {
    // The rate box is typed as the locale writes numbers: under de_DE "45,50" is 45.50, and
    // "45.50" (a point among the groups) is no amount.
    TempProgramFolder folder;
    RecordedServices services;
    // Pinned before the window is created and before anything is typed, as HourlyRate() reads the
    // text in the current locale.
    PinnedLocale german("de_DE");
    frmSetup* setup = Forms::Setup();
    setup->txtRate->clear();
    QTest::keyClicks(setup->txtRate, "45.50");
    QCOMPARE(setup->txtRate->text(), QString("45.50"));
    QVERIFY(!setup->HourlyRate().ok());
    setup->txtRate->clear();
    QTest::keyClicks(setup->txtRate, "45,50");
    QCOMPARE(setup->txtRate->text(), QString("45,50"));
    const MoneyReading rate = setup->HourlyRate();
    QVERIFY(rate.ok());
    // Money counts in ten-thousandths, so 45.50 is 45.50 × 10000 = 455000 units.
    QCOMPARE(rate.value, Money::fromUnits(455000));
    setup->txtRate->clear();
    QVERIFY(!setup->HourlyRate().ok()); // an empty rate is no number
}

void TestSetup::paperSupplierQuestion() {
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    const QStringList before = folder.entries();
    // The answers are used in order, one for each question: the first click on the menu item gets
    // No and must open no address, the second gets Yes and must open exactly one.
    services.answers = {Services::Answer::No, Services::Answer::Yes};
    setup->mnuPerf->trigger();
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].title, QString("Order Paper"));
    QCOMPARE(services.messages[0].text,
             QString("Perforated Response Paper is used to create\r\nInvoices with a Remittance "
                     "Slip\r\nClick Yes to connect to a Supplier"));
    QVERIFY(services.messages[0].buttons == Services::Buttons::YesNo);
    QVERIFY(services.urls.isEmpty());
    setup->mnuPerf->trigger();
    // The address is recorded by the test's services and not opened in a browser. It is compared
    // with the program's own function, so a change of supplier needs no change here.
    QCOMPARE(services.urls, QList<QUrl>{QUrl(PaperSupplierAddress())});
    QVERIFY(setup->isVisible());
    QCOMPARE(FormService::ActiveForm(), setup);
    QCOMPARE(folder.entries(), before);
}

void TestSetup::failedSaveKeepsOldFiles() {
    // A file-size limit makes the write fail part-way, as a full disk would, even for root.
    TempProgramFolder folder;
    RecordedServices services;
    const QByteArray business = "\"Old\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    folder.write("MyBusinessData.txt", business);
    folder.write("FreeInfo.txt", DefaultOptionsLine);
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    // A hundred letters make the business line far longer than the 16 bytes allowed below, so its
    // write is sure to fail.
    setup->txtName->setText(QString(100, u'N'));
    {
        // The limit holds only inside this block and is lifted when the object goes out of scope,
        // before the checks that follow.
        const FileSizeLimit limit(16);
        setup->cmdQuit->click();
    }
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(services.messages[0].text.startsWith("The file could not be written."));
    QVERIFY(services.messages[0].text.contains(folder.file("MyBusinessData.txt")));
    // A failed write asks for termination with code 1, unlike a normal end with code 0. The
    // services only record it, which lets the test inspect the folder afterwards.
    QCOMPARE(services.terminations, QList<int>{1});
    QCOMPARE(folder.read("MyBusinessData.txt"), business);
    QCOMPARE(folder.read("FreeInfo.txt"), DefaultOptionsLine);
    // The folder must hold no partial or temporary file, and the checks above show that both old
    // files are still whole. A save therefore must not cut a file short before its new content is
    // complete.
    QCOMPARE(folder.entries(), (QStringList{"Backup", "FreeInfo.txt", "MyBusinessData.txt"}));
}

namespace {
// An option combo by name, with the sub-tab that shows it.
struct ComboOnTab {
    // The sub-tab number is an index into SSTab2Tab and has to be the page that really contains
    // the combo, since a box on a hidden page cannot take the focus.
    QComboBox* combo;
    int subTab;
};

// A name other than the first two is taken as the days box, which shares sub-tab 3 with the
// discount.
ComboOnTab optionCombo(frmSetup* setup, const QString& name) {
    if (name == "cboRate")
        return {setup->cboRate, 1};
    if (name == "cboDiscount")
        return {setup->cboDiscount, 3};
    return {setup->cboDays, 3};
}

// Opens the setup window on the sub-tab of the named combo, the combo focused.
QComboBox* focusOptionCombo(frmSetup* setup, const QString& name) {
    const ComboOnTab found = optionCombo(setup, name);
    // Goes from the outside in: first the Options tab, then the sub-tab, then the focus, because
    // the combo has to be on a visible page before it can receive keys.
    setup->tabInfo->setCurrentIndex(2);
    setup->SSTab2Tab[found.subTab]->click();
    found.combo->setFocus();
    return found.combo;
}
} // namespace

void TestSetup::typedComboTextKeptExactly_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    // The tax rate is item 6 of the line, the discount item 12 and the days item 13.
    QTest::addColumn<int>("item"); // its item in FreeInfo.txt, counted from 1
    // Each typed text is the start of a list entry, which the toolkit would complete it to.
    QTest::newRow("days 1 (list has 10)") << "cboDays"
                                          << "1" << 13;
    QTest::newRow("days 3 (list has 30)") << "cboDays"
                                          << "3" << 13;
    QTest::newRow("rate 6 (list has 6.0)") << "cboRate"
                                           << "6" << 6;
    QTest::newRow("discount 1 (list has 1.0)") << "cboDiscount"
                                               << "1" << 12;
    QTest::newRow("discount 2. (list has 2.0)") << "cboDiscount"
                                                << "2." << 12;
}

void TestSetup::typedComboTextKeptExactly() {
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(int, item);
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QVERIFY(QTest::qWaitForWindowActive(setup));
    QComboBox* box = focusOptionCombo(setup, combo);
    // Everything is selected first, so the typed text replaces the loaded value instead of being
    // added to it.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), typed);
    QCOMPARE(box->currentText(), typed);
    // Leaving the box is a second moment at which a completion could replace the text, so the
    // value is checked again after the Tab key.
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab); // leaving the box keeps the text too
    QCOMPARE(box->currentText(), typed);
    setup->cmdQuit->click();
    // Splitting at commas is enough here because none of this file's quoted values contains one.
    // Trimming takes off the CR LF, which would otherwise stay on the last item.
    const QList<QByteArray> items = folder.read("FreeInfo.txt").trimmed().split(',');
    QCOMPARE(items.size(), 18);
    // The item number counts from 1 and the list from 0, so item 13 is items[12]. Even "2." has to
    // be saved as it was typed, without an added zero.
    QCOMPARE(items[item - 1], '"' + typed.toLatin1() + '"');
    QVERIFY(services.messages.isEmpty());
}

void TestSetup::openComboListTakesItsKeys_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("picked"); // the second entry of its list
    QTest::newRow("cboRate") << "cboRate"
                             << "5.0";
    QTest::newRow("cboDiscount") << "cboDiscount"
                                 << "1.0";
    QTest::newRow("cboDays") << "cboDays"
                             << "10";
}

// While its list is open, the combo has to keep Escape and Enter to itself. The window must stay
// open and active, and no file may appear, so neither key may also work as a command of the setup
// window.
void TestSetup::openComboListTakesItsKeys() {
    QFETCH(QString, combo);
    QFETCH(QString, picked);
    TempProgramFolder folder;
    RecordedServices services;
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QVERIFY(QTest::qWaitForWindowActive(setup));
    QComboBox* box = focusOptionCombo(setup, combo);
    const QString before = box->currentText();
    const QStringList files = folder.entries();
    // The open list lives in a popup window of its own, so its visibility is asked of
    // list->window() and the keys are sent to the list, not to the combo.
    QAbstractItemView* list = box->view();
    // Escape closes the open list and does nothing else.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!list->window()->isVisible());
    QVERIFY(setup->isVisible());
    QCOMPARE(box->currentText(), before);
    // Enter picks the entry under the cursor and does nothing else.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // Row 1 is the second entry, as rows count from 0. Moving the cursor there does not choose it
    // yet; the Return key does.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->window()->isVisible());
    QCOMPARE(box->currentText(), picked);
    QVERIFY(setup->isVisible());
    QCOMPARE(FormService::ActiveForm(), setup);
    QCOMPARE(folder.entries(), files);
    QVERIFY(services.messages.isEmpty());
}

// In the last two rows no question is expected, and the answer is Cancel on purpose: if the
// program asked after all, it would stay open and the check for an exit would fail as well.
void TestSetup::closeBoxOffersToSaveEdits_data() {
    QTest::addColumn<bool>("prompts");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<Services::Answer>("answer"); // when asked
    QTest::addColumn<QString>("rate");            // typed into the tax rate's box
    using Services::Answer;
    QTest::newRow("Save") << true << true << Answer::Save << "6.25";
    QTest::newRow("Save, a rate the file cannot hold") << true << true << Answer::Save << "six";
    QTest::newRow("Discard") << true << true << Answer::Discard << "6.25";
    QTest::newRow("Cancel") << true << true << Answer::Cancel << "6.25";
    QTest::newRow("nothing edited") << true << false << Answer::Cancel << "";
    QTest::newRow("prompts off") << false << true << Answer::Cancel << "6.25";
}

// With prompts on, the close box asks whether to save edits not yet saved; Cancel returns to
// the window as it was, the others end the program.
void TestSetup::closeBoxOffersToSaveEdits() {
    QFETCH(bool, prompts);
    QFETCH(bool, edited);
    QFETCH(Services::Answer, answer);
    QFETCH(QString, rate);
    TempProgramFolder folder;
    RecordedServices services;
    const QByteArray oldBusiness = "\"Old Name\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    folder.write("MyBusinessData.txt", oldBusiness);
    QByteArray options = DefaultOptionsLine;
    // The search text takes in the end of the line, so just the last item, the prompts option, is
    // changed from TRUE to FALSE.
    if (!prompts)
        options.replace(",#TRUE#,#TRUE#\r\n", ",#TRUE#,#FALSE#\r\n");
    folder.write("FreeInfo.txt", options);
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QCOMPARE(ShowPrompts, prompts);
    // Some rows destroy the window, and this pointer turns null when that happens, so the checks
    // for a surviving window can test it first.
    QPointer<frmSetup> window = setup;
    if (edited) {
        // Puts the cursor behind the last character without selecting anything, so " & Sons" is
        // added to "Old Name" and does not replace it.
        setup->txtName->end(false);
        QTest::keyClicks(setup->txtName, " & Sons");
        focusOptionCombo(setup, "cboRate")->lineEdit()->selectAll();
        QTest::keyClicks(setup->cboRate->lineEdit(), rate);
    }
    services.answers = {answer};
    QCloseEvent closeBox;
    QGuiApplication::sendEvent(setup->windowHandle(), &closeBox);
    // Runs the deletions that were postponed with deleteLater(), which otherwise wait for the
    // event loop, before the list of open windows is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Both conditions are needed for a question: with prompts off, edits are dropped without
    // asking, and without edits there is nothing to ask about.
    const bool asked = prompts && edited;
    // A save the files cannot hold is refused with its message, and the window stays.
    const bool refused = asked && answer == Services::Answer::Save && rate == "six";
    // A refused save counts two messages, the question and then the refusal; an accepted answer
    // counts one, and no question counts none.
    QCOMPARE(services.messages.size(), asked ? 1 + int(refused) : 0);
    if (asked) {
        QCOMPARE(services.messages[0].buttons, Services::Buttons::SaveDiscardCancel);
        QVERIFY(services.messages[0].text.startsWith("Save the changes"));
    }
    if (refused)
        QCOMPARE(setup->focusWidget(), setup->cboRate);
    // Cancel and a refused save end alike: the window stays with its edits, no exit is recorded
    // and the business file keeps its old content.
    if (refused || (asked && answer == Services::Answer::Cancel)) {
        QVERIFY(window && window->isVisible());
        QCOMPARE(setup->txtName->text(), QString("Old Name & Sons"));
        QCOMPARE(setup->cboRate->currentText(), rate);
        QVERIFY(services.exits.isEmpty());
        QCOMPARE(folder.read("MyBusinessData.txt"), oldBusiness);
        return;
    }
    QCOMPARE(services.exits, QList<int>{0});
    QVERIFY(FormService::OpenForms().isEmpty());
    if (asked && answer == Services::Answer::Save) {
        QCOMPARE(folder.read("MyBusinessData.txt"),
                 QByteArray("\"Old Name & Sons\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
        // The tax rate is the sixth item, at index 5, and keeps its quotes because the line is
        // split without being parsed.
        QCOMPARE(folder.read("FreeInfo.txt").split(',').value(5), QByteArray("\"6.25\""));
    } else {
        QCOMPARE(folder.read("MyBusinessData.txt"), oldBusiness);
        QCOMPARE(folder.read("FreeInfo.txt"), options);
    }
}

// A FreeInfo.txt that cannot be read whole: named, set aside, and the setup window opens right
// after the message on the first-run entries with a line naming the file set aside; Continue
// leads back to it until the entries are saved.
void TestSetup::damagedOptionsOpenTheSetup() {
    TempProgramFolder folder;
    RecordedServices services;
    // A valid business file is present, so the damaged options are the one reason for Continue to
    // lead back to the setup window.
    folder.write("MyBusinessData.txt", "\"Shop\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    folder.write("FreeInfo.txt", "#TRUE#,#FALSE#\r\n");
    // Starts as true, so the check below also fails if the message never arrives and the handler
    // never runs.
    bool setupShownAtMessage = true;
    // Runs at the moment the message is shown and notes whether the setup window is visible by
    // then. This gives the order of events, which could no longer be seen after the start has
    // finished.
    services.onMessage = [&](const Services::MessageRequest&) {
        setupShownAtMessage =
            FormService::Find<frmSetup>() && FormService::Find<frmSetup>()->isVisible();
    };
    QVERIFY(Startup::StartProgram());
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(services.messages[0].text.contains("it holds 2 items instead of 18"));
    QVERIFY(!setupShownAtMessage);
    frmSetup* setup = FormService::Find<frmSetup>();
    QVERIFY(setup && setup->isVisible());
    QVERIFY(!Forms::Splash()->isVisible());
    QVERIFY(setup->lblPending->isVisible());
    QVERIFY(setup->lblPending->text().contains("FreeInfo.txt.damaged"));
    QVERIFY(setup->optNoTax->isChecked());
    QCOMPARE(setup->cboRate->currentText(), QString("0.0"));
    // The set-aside file has to hold the original bytes, so nothing the user had is lost when the
    // entries are saved anew.
    QCOMPARE(folder.read("FreeInfo.txt.damaged"), QByteArray("#TRUE#,#FALSE#\r\n"));
    QVERIFY(!folder.exists("FreeInfo.txt"));

    // Continue leads to the setup window, not to an invoice, until the entries are saved.
    FormService::Hide(setup);
    FormService::Show(Forms::Splash());
    Forms::Splash()->cmdContinue->click();
    QVERIFY(setup->isVisible());
    // The invoice window may not exist at all yet, so a missing one counts the same as a hidden
    // one.
    QVERIFY(!FormService::Find<frmShell>() || !FormService::Find<frmShell>()->isVisible());
    setup->cmdQuit->click();
    QVERIFY(!setup->lblPending->isVisible());
    QVERIFY(folder.exists("FreeInfo.txt"));
    Forms::Splash()->cmdContinue->click();
    QVERIFY(FormService::Find<frmShell>() && FormService::Find<frmShell>()->isVisible());
}

// An option earlier versions could save out of bounds is kept; the setup window opens on its
// box, and the save refuses it until it is within bounds.
void TestSetup::optionOutOfBoundsOpensItsBox_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("corrected");
    // A template with two placeholders. Each row puts one value out of bounds and leaves the other
    // valid, so the box that gets the focus can be traced to a single cause.
    const QByteArray line = "#FALSE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#,\"%RATE%\",0,0,0,\"45\",1,"
                            "\"%DISCOUNT%\",\"10\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n";
    QTest::newRow("tax rate 8875")
        << QByteArray(line).replace("%RATE%", "8875").replace("%DISCOUNT%", "1.5") << "cboRate"
        << "8.875";
    QTest::newRow("discount 150")
        << QByteArray(line).replace("%RATE%", "6.0").replace("%DISCOUNT%", "150") << "cboDiscount"
        << "1.5";
}

void TestSetup::optionOutOfBoundsOpensItsBox() {
    QFETCH(QByteArray, file);
    QFETCH(QString, box);
    QFETCH(QString, corrected);
    TempProgramFolder folder;
    RecordedServices services;
    // Under en_US the point in "8.875" is a decimal sign. A German locale would read the corrected
    // text as 8875 and refuse it again.
    PinnedLocale pinned("en_US");
    folder.write("MyBusinessData.txt", "\"Shop\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    folder.write("FreeInfo.txt", file);
    QVERIFY(Startup::StartProgram());
    QCOMPARE(services.messages.size(), 1);
    frmSetup* setup = FormService::Find<frmSetup>();
    QVERIFY(setup && setup->isVisible());
    auto* combo = setup->findChild<QComboBox*>(box);
    // The program itself has to lead the user to the faulty box: the right tab, the focus and the
    // whole text selected, so that typing replaces it.
    QTRY_VERIFY(combo->lineEdit()->hasFocus());
    QCOMPARE(combo->lineEdit()->selectedText(), combo->currentText());
    QVERIFY(setup->lblPending->text().startsWith("FreeInfo.txt holds"));
    // Saved as it stands, refused: the message names the box and the range.
    setup->cmdQuit->click();
    QCOMPARE(services.messages.size(), 2);
    QVERIFY2(services.messages[1].text.contains("must be a percentage from 0 to below 100"),
             qPrintable(services.messages[1].text));
    // The refused save leaves the old line untouched, out-of-bounds value included.
    QCOMPARE(folder.read("FreeInfo.txt"), file);
    QVERIFY(setup->isVisible());
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), corrected);
    setup->cmdQuit->click();
    QVERIFY(!setup->isVisible());
    // A successful save clears the pending state, so the window no longer has to be visited before
    // an invoice.
    QVERIFY(!Settings::PendingSetup());
    // In the tax row the corrected rate has to be in the file. In the discount row this checks
    // that the valid rate of 6.0 came through unchanged.
    QCOMPARE(Settings::ParseInvoiceOptions(folder.read("FreeInfo.txt")).cboRate,
             box == "cboRate" ? corrected : QString("6.0"));
}

// The bounds of the rates, refused on Save with a message naming the box and the range (and how
// a text that turns on the group separator was read); nothing is written.
void TestSetup::boundsRefusedOnSave_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: saved
    // In German the point separates groups and three digits follow it, so "8.875" is a well-formed
    // 8875. That is out of range, and the message adds how the text was read, since the user
    // probably meant the value of the next German row.
    QTest::newRow("de_DE tax 8.875 groups")
        << "de_DE"
        << "cboRate"
        << "8.875"
        << "\"Tax Rate (%)\" must be a percentage from 0 to below 100: \"8.875\" reads as 8875";
    QTest::newRow("es_ES tax 8.875 groups")
        << "es_ES"
        << "cboRate"
        << "8.875"
        << "\"Tax Rate (%)\" must be a percentage from 0 to below 100: \"8.875\" reads as 8875";
    QTest::newRow("de_DE tax 8,875") << "de_DE"
                                     << "cboRate"
                                     << "8,875"
                                     << "";
    QTest::newRow("tax 150") << "en_US"
                             << "cboRate"
                             << "150"
                             << "\"Tax Rate (%)\" must be a percentage from 0 to below 100: "
                                "\"150\"";
    QTest::newRow("discount 100") << "en_US"
                                  << "cboDiscount"
                                  << "100"
                                  << "\"Discount (% if Paid in)\" must be a percentage from 0 to "
                                     "below 100: \"100\"";
    QTest::newRow("hourly rate with a slash") << "en_US"
                                              << "txtRate"
                                              << "45/50"
                                              << "\"Hourly Rate (0.00)\" must be an amount of 0 "
                                                 "or more with two decimals at most: \"45/50\"";
    // Amounts are held as a signed 64-bit count of ten-thousandths, whose largest value is
    // 922,337,203,685,477.5807. The typed 10^15 would need 10^19 units, more than the roughly 9.22
    // × 10^18 available.
    QTest::newRow("hourly rate past the money type")
        << "en_US"
        << "txtRate"
        << "1000000000000000"
        << "\"Hourly Rate (0.00)\" must be an amount no larger than $922,337,203,685,477.58: "
           "\"1000000000000000\"";
}

void TestSetup::boundsRefusedOnSave() {
    QFETCH(QString, locale);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale pinned(locale);
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QWidget* target = setup->findChild<QWidget*>(box);
    auto* combo = qobject_cast<QComboBox*>(target);
    QLineEdit* edit = combo ? combo->lineEdit() : static_cast<QLineEdit*>(target);
    edit->clear();
    // The text is typed key by key, and the comparison after it shows that the box filtered
    // nothing. The bounds are thus enforced by the save and not by the box.
    TypeKeys(edit, text);
    QCOMPARE(edit->text(), text);
    setup->cmdQuit->click();
    // An empty message marks a value within the bounds, for which it is enough that the save was
    // silent and wrote the options file.
    if (message.isEmpty()) {
        QVERIFY(services.messages.isEmpty());
        QVERIFY(folder.exists("FreeInfo.txt"));
        return;
    }
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(services.messages[0].text, message + "\r\nNothing was saved.");
    QVERIFY(!folder.exists("FreeInfo.txt"));
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), text);
}

// After a restart the setup window shows the file's numbers as the locale writes them, kept in
// the file with a full stop.
void TestSetup::numbersShownAsTheLocaleWritesThem_data() {
    // The file behind each row is the same, with "6.25" and "45.50"; only the display differs. The
    // Arabic row changes the digits as well as the decimal sign.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("hourly");
    QTest::newRow("en_US") << "en_US"
                           << "6.25"
                           << "45.50";
    QTest::newRow("fr_FR") << "fr_FR"
                           << "6,25"
                           << "45,50";
    QTest::newRow("de_DE") << "de_DE"
                           << "6,25"
                           << "45,50";
    QTest::newRow("ar_SA") << "ar_SA" << QString::fromUtf8("٦٫٢٥") << QString::fromUtf8("٤٥٫٥٠");
}

void TestSetup::numbersShownAsTheLocaleWritesThem() {
    QFETCH(QString, locale);
    QFETCH(QString, rate);
    QFETCH(QString, hourly);
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale pinned(locale);
    const QByteArray file = "#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,\"6.25\",0,0,0,\"45.50\",1,"
                            "\"1.5\",\"10\",0,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n";
    folder.write("MyBusinessData.txt", "\"Shop\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    folder.write("FreeInfo.txt", file);
    frmSetup* setup = startAndOpenSetup();
    QVERIFY(setup);
    QCOMPARE(setup->cboRate->currentText(), rate);
    QCOMPARE(setup->txtRate->text(), hourly);
    // The options in force keep the full stop whatever the box shows, so other parts of the
    // program can read them without knowing the locale.
    QCOMPARE(Settings::CurrentInvoiceOptions().cboRate, QString("6.25"));
    setup->cmdQuit->click();
    QVERIFY(services.messages.isEmpty());
    // The trailing zero has to survive the trip as well: "45.50" is shown as "45,50" under de_DE
    // and goes back to "45.50", not "45.5".
    QCOMPARE(folder.read("FreeInfo.txt"), file);
}

// Supplies main() with a QApplication, which widgets need. The generated file is included after it
// because a class with Q_OBJECT declared in a source file needs its meta-object code compiled into
// the same file.
QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
