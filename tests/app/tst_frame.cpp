// Start-up, the single-copy rule, the window service, the main menu, the about box and shutdown.
#include "app/Controls.h"
#include "app/FormService.h"
#include "app/Forms.h"
#include "app/LorvexRoutines.h"
#include "app/Startup.h"
#include "app/frmAbout.h"
#include "app/frmSplash.h"
#include "invoice/frmInvoice.h"
#include "invoice/frmShell.h"
#include "settings/frmSetup.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestFrame : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, failed ones included, so forms and settings
    // left by one start-up cannot reach the next test.
    void cleanup() { ResetProgramState(); }
    void firstStartCreatesOnlyBackup();
};

void TestFrame::firstStartCreatesOnlyBackup() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(LorvexRoutines::StartProgram());
    QCOMPARE(folder.entries(), QStringList{"Backup"});
    frmSplash* splash = FormService::Find<frmSplash>();
    // QVERIFY leaves the function on failure, so the lines below may dereference splash.
    QVERIFY(splash && splash->isVisible());
    QCOMPARE(splash->windowTitle(), QString("Free LORVEX by VANDREL Co"));
    QCOMPARE(splash->lblVersion->text(), QString("Version 1.0.0"));
    // Setup must exist yet stay hidden; the && stops at a null result before isVisible() is called
    // on it.
    QVERIFY(FormService::Find<frmSetup>() && !FormService::Find<frmSetup>()->isVisible());
}

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
