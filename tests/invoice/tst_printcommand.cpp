// The print command's flow: which dialogs and questions come, in what order, and whether the
// invoice is closed out, for each way the user can answer.
#include "invoice/PrintCommand.h"

#include "app/FileRoutines.h"
#include "app/Services.h"

#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <stdexcept>

// Drives RunPrintCommand with scripted lambdas in place of dialogs, printer, counter and record.
// Each step writes a word to a trace, and a step whose result can vary takes the next answer from
// the row's list, so a row fixes both the path and its exact order. Two table-driven tests share
// this scheme: one runs without a record of printed invoices, the other with one. A third counts
// prints and finishes over repeated retries. Extra steps, missing steps and unused answers all
// make a row fail.
class tst_PrintCommand : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: outcomes_data fills the rows, then outcomes
    // runs once for each of them.
    void outcomes_data();
    void outcomes();
    void finishRunsOnceAfterNestedRetries();
    void recordedPrints_data();
    void recordedPrints();
};

// A script is a list of answers consumed in order: "cancel" or "select" for the print dialog,
// "fail" (the printer), "unwritten" (the PDF file) or "print" for printing, "yes"/"no" for the
// two questions, "saved" or "unsaved" for the counter. The archive copy shows a message
// ("message"), which waits until the close-out is done.
void tst_PrintCommand::outcomes_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("expectedTrace");
    // Counts counters that were saved, not attempts, so a row whose trace has "counter" can still
    // expect 0.
    QTest::addColumn<int>("closeOuts");

    // A cancel or a failed print returns to the invoice (no finish), to be printed again.
    QTest::newRow("dialog cancelled") << QStringList{"cancel"} << "dialog,arrow" << 0;
    QTest::newRow("printing fails")
        << QStringList{"select", "fail"} << "dialog,busy,print,report,arrow" << 0;
    QTest::newRow("file not written")
        << QStringList{"select", "unwritten"} << "dialog,busy,print,report,arrow" << 0;
    // The copy's message is raised inside "keep", yet the trace has it after "clear": it is held
    // back until the counter, the copy and the clearing are through.
    QTest::newRow("yes") << QStringList{"select", "print", "yes", "saved"}
                         << "dialog,busy,print,ok?,counter,keep,clear,message,arrow,finish" << 1;
    // A counter that fails does not stop the close-out: the copy is kept and the invoice cleared
    // all the same. The report comes after the copy's message, and finish still runs.
    QTest::newRow("yes, counter not saved")
        << QStringList{"select", "print", "yes", "unsaved"}
        << "dialog,busy,print,ok?,counter,keep,clear,message,report,arrow,finish" << 0;
    QTest::newRow("no, no") << QStringList{"select", "print", "no", "no"}
                            << "dialog,busy,print,ok?,retry?,arrow,finish" << 0;
    QTest::newRow("no, yes, yes")
        << QStringList{"select", "print", "no", "yes", "select", "print", "yes", "saved"}
        << "dialog,busy,print,ok?,retry?,dialog,busy,print,ok?,counter,keep,clear,message,arrow,"
           "finish"
        << 1;
    QTest::newRow("no, yes, then cancel") << QStringList{"select", "print", "no", "yes", "cancel"}
                                          << "dialog,busy,print,ok?,retry?,dialog,arrow" << 0;
    // The second round's failure decides the ending: although the first round did print, the
    // command returns to the invoice without finish.
    QTest::newRow("no, yes, then printing fails")
        << QStringList{"select", "print", "no", "yes", "select", "fail"}
        << "dialog,busy,print,ok?,retry?,dialog,busy,print,report,arrow" << 0;
    // The print service refused or dropped the job: told first, then the question as ever (the
    // paper may have printed all the same).
    QTest::newRow("job refused, then no, no")
        << QStringList{"select", "refused", "no", "no"}
        << "dialog,busy,print,report,ok?,retry?,arrow,finish" << 0;
    QTest::newRow("job refused, yes all the same")
        << QStringList{"select", "refused", "yes", "saved"}
        << "dialog,busy,print,report,ok?,counter,keep,clear,message,arrow,finish" << 1;
    // Two whole rounds of four answers each, but arrow and finish appear once, at the very end.
    QTest::newRow("no, yes, no, no")
        << QStringList{"select", "print", "no", "yes", "select", "print", "no", "no"}
        << "dialog,busy,print,ok?,retry?,dialog,busy,print,ok?,retry?,arrow,finish" << 0;
}

void tst_PrintCommand::outcomes() {
    QFETCH(QStringList, answers);
    QFETCH(QString, expectedTrace);
    QFETCH(int, closeOuts);

    QStringList trace;
    QList<QStringList> reports;
    int closed = 0;
    // Running out of answers throws rather than handing back an empty string, which the questions
    // would take as No and the dialog as a selected printer.
    auto next = [&answers] {
        if (answers.isEmpty())
            throw std::logic_error("unexpected step");
        return answers.takeFirst();
    };
    const QString fileMessage = QStringLiteral(
        "The file could not be written.\r\nFile: %1\r\nError: No space left on device");
    PrintCommandSteps steps;
    steps.invoiceNumber = QStringLiteral("45-1");
    steps.selectPrinter = [&] {
        trace << "dialog";
        return next() != "cancel";
    };
    // One step gives two trace words. "arrow" also ends the runs that were cancelled before "busy"
    // was ever set.
    steps.setBusy = [&](bool busy) { trace << (busy ? "busy" : "arrow"); };
    bool refused = false;
    const QStringList refusal{"The printer \"a4\" does not accept jobs: the invoice was not "
                              "printed.",
                              "The print service says: Closed for the audit"};
    // An empty list stands for a job without trouble. Only the "refused" rows hand back lines, and
    // these must be reported before the question whether the print is right.
    steps.jobTrouble = [&] { return refused ? refusal : QStringList(); };
    steps.printInvoice = [&] {
        trace << "print";
        const QString answer = next();
        // Set anew by each print, so a refusal does not carry over into a retry. A refused job
        // returns normally, unlike the two failures below, which throw.
        refused = answer == "refused";
        if (answer == "fail")
            throw std::runtime_error("printer gone");
        if (answer == "unwritten")
            throw LorvexFailure(fileMessage.arg("/dev/full"));
    };
    steps.askPrintedOk = [&] {
        trace << "ok?";
        return next() == "yes";
    };
    steps.askRetry = [&] {
        trace << "retry?";
        return next() == "yes";
    };
    steps.keepCopy = [&] {
        trace << "keep";
        Services::MsgBox(QStringLiteral("The copy could not be kept."));
    };
    Services::SetMessageBoxHandler([&](const Services::MessageRequest&) {
        trace << "message";
        return Services::Answer::Ok;
    });
    // The handler holds references to this function's locals, so it has to be removed on every way
    // out, including the early return of a failed QCOMPARE.
    const auto restore = qScopeGuard([] { Services::SetMessageBoxHandler({}); });
    steps.clearInvoice = [&] { trace << "clear"; };
    steps.updateCounter = [&] {
        trace << "counter";
        if (next() == "unsaved")
            throw LorvexFailure(fileMessage.arg("/p/InvoiceCounter.txt"));
        // Reached only when the counter was saved, since "unsaved" throws just above.
        ++closed;
    };
    steps.report = [&](const QStringList& lines) {
        trace << "report";
        reports << lines;
    };
    steps.finish = [&] { trace << "finish"; };

    RunPrintCommand(steps);
    QCOMPARE(trace.join(','), expectedTrace);
    QCOMPARE(closed, closeOuts);
    // Answers left over mean that the command stopped before the row's script was used up.
    QVERIFY(answers.isEmpty());
    if (reports.isEmpty())
        return;
    // The report names the file and the reason, and what became of the invoice and its number.
    const QStringList lines = reports.value(0);
    QCOMPARE(reports.size(), 1);
    // This test has to come before the one for "counter": the row "job refused, yes all the same"
    // has both in its trace, and its one report is the refusal, passed on unchanged.
    if (expectedTrace.startsWith("dialog,busy,print,report,ok?")) {
        QCOMPARE(lines, refusal);
    } else if (expectedTrace.contains("counter")) {
        // The failure's text is split at its line breaks into three entries, between a heading and
        // the warning about the number. With the counter unsaved, 45-1 may be given out again.
        QCOMPARE(lines,
                 (QStringList{PrintCommand::CounterNotSavedLine, "The file could not be written.",
                              "File: /p/InvoiceCounter.txt", "Error: No space left on device",
                              "The next invoice may repeat the number 45-1."}));
    } else if (QTest::currentDataTag() == QByteArray("file not written")) {
        // The row's name has to decide here, because a failing printer gives the same trace,
        // "dialog,busy,print,report,arrow".
        QCOMPARE(lines,
                 (QStringList{"The invoice could not be printed.", "The file could not be written.",
                              "File: /dev/full", "Error: No space left on device",
                              "Its number has not been used up."}));
    } else {
        // Left for the two rows where the printer fails, in the first round or after a retry. A
        // plain exception's text is reported behind "Error: ".
        QCOMPARE(lines, (QStringList{"The invoice could not be printed.", "Error: printer gone",
                                     "Its number has not been used up."}));
    }
}

// A failing close-out (the counter file cannot be written) still ends with finish, once.
void tst_PrintCommand::finishRunsOnceAfterNestedRetries() {
    int finishes = 0;
    int prints = 0;
    PrintCommandSteps steps;
    steps.selectPrinter = [] { return true; };
    steps.setBusy = [](bool) {};
    steps.printInvoice = [&] { ++prints; };
    // Prints 1 and 2 are answered No and retried, print 3 is answered Yes; then the counter
    // throws, and finish must still have run just once.
    steps.askPrintedOk = [&] { return prints == 3; };
    steps.askRetry = [] { return true; };
    steps.keepCopy = [] {};
    steps.clearInvoice = [] {};
    steps.updateCounter = [] { throw std::runtime_error("disk full"); };
    steps.report = [](const QStringList&) {};
    steps.finish = [&] { ++finishes; };
    RunPrintCommand(steps);
    QCOMPARE(prints, 3);
    QCOMPARE(finishes, 1);
}

// With a record of printed invoices: nothing goes to the printer unrecorded, a job that fails or
// the answer No takes the record back, and Yes is recorded before the counter. Answers as above,
// and "recorded"/"unrecorded" for the record before the job, "confirmed"/"unconfirmed" for the
// answer's record; a fault before the dialog refuses at once.
void tst_PrintCommand::recordedPrints_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("expectedTrace");
    QTest::addColumn<QString>("reported");
    // The fault ends the command before any other step, so the trace has neither dialog nor arrow
    // and the script is empty.
    QTest::newRow("store not open")
        << "The invoice store could not be used." << QStringList{} << "report"
        << "The invoice store could not be used.";
    QTest::newRow("cancel records nothing") << "" << QStringList{"cancel"} << "dialog,arrow"
                                            << "";
    QTest::newRow("yes") << "" << QStringList{"select", "recorded", "print", "yes", "confirmed"}
                         << "dialog,record,busy,print,ok?,confirm,counter,keep,clear,arrow,finish"
                         << "";
    // The record is made before "busy", so a failure there leaves the printer untouched; the arrow
    // is set all the same and finish does not run.
    QTest::newRow("not recorded, not printed")
        << "" << QStringList{"select", "unrecorded"} << "dialog,record,report,arrow"
        << PrintCommand::NotRecordedLine;
    // The record is taken back before the failure is reported.
    QTest::newRow("failed job taken back")
        << "" << QStringList{"select", "recorded", "fail"}
        << "dialog,record,busy,print,discard,report,arrow" << PrintCommand::NotPrintedLine;
    // Each round takes its own record. The No discards the first one before the retry question is
    // asked, so a cancelled retry would leave none behind.
    QTest::newRow("no taken back, retry records anew")
        << "" << QStringList{"select", "recorded", "print", "no",  "yes",
                             "select", "recorded", "print", "yes", "confirmed"}
        << "dialog,record,busy,print,ok?,discard,retry?,dialog,record,busy,print,ok?,confirm,"
           "counter,keep,clear,arrow,finish"
        << "";
    // With the answer unrecorded, the counter still advances and the invoice is cleared, but
    // "keep" is missing from the trace and the report names 45-1.
    QTest::newRow("answer not recorded: no copy, asked again")
        << "" << QStringList{"select", "recorded", "print", "yes", "unconfirmed"}
        << "dialog,record,busy,print,ok?,confirm,counter,clear,report,arrow,finish"
        << PrintCommand::NotConfirmedLine.arg("45-1");
}

void tst_PrintCommand::recordedPrints() {
    QFETCH(QString, fault);
    QFETCH(QStringList, answers);
    QFETCH(QString, expectedTrace);
    QFETCH(QString, reported);
    QStringList trace;
    QList<QStringList> reports;
    auto next = [&answers] {
        if (answers.isEmpty())
            throw std::logic_error("unexpected step");
        return answers.takeFirst();
    };
    PrintCommandSteps steps;
    steps.invoiceNumber = QStringLiteral("45-1");
    // An empty text means that the record can be used, and the command goes on to the dialog.
    steps.recordFault = [&] { return fault; };
    steps.recordPrinted = [&] {
        trace << "record";
        if (next() == "unrecorded")
            throw LorvexFailure(QStringLiteral("The invoice store could not be used."));
    };
    steps.discardPrinted = [&] { trace << "discard"; };
    steps.confirmPrinted = [&] {
        trace << "confirm";
        if (next() == "unconfirmed")
            throw LorvexFailure(QStringLiteral("Reason: the disk is full"));
    };
    steps.selectPrinter = [&] {
        trace << "dialog";
        return next() != "cancel";
    };
    steps.setBusy = [&](bool busy) { trace << (busy ? "busy" : "arrow"); };
    steps.printInvoice = [&] {
        trace << "print";
        if (next() == "fail")
            throw std::runtime_error("printer gone");
    };
    steps.askPrintedOk = [&] {
        trace << "ok?";
        return next() == "yes";
    };
    steps.askRetry = [&] {
        trace << "retry?";
        return next() == "yes";
    };
    steps.keepCopy = [&] { trace << "keep"; };
    steps.clearInvoice = [&] { trace << "clear"; };
    // Takes no answer and cannot fail here, so the failures in this table come from the record or
    // the printer alone.
    steps.updateCounter = [&] { trace << "counter"; };
    steps.report = [&](const QStringList& lines) {
        trace << "report";
        reports << lines;
    };
    steps.finish = [&] { trace << "finish"; };
    RunPrintCommand(steps);
    QCOMPARE(trace.join(','), expectedTrace);
    QVERIFY(answers.isEmpty());
    // Only the first line of the first report is compared. No report at all counts as an empty
    // text, which equals the "" of the rows that expect none.
    QCOMPARE(reports.isEmpty() ? QString() : reports.first().first(), reported);
}

// No application object is created: every dialog and question is a lambda, so nothing here needs a
// window or an event loop.
QTEST_APPLESS_MAIN(tst_PrintCommand)
#include "tst_printcommand.moc"
