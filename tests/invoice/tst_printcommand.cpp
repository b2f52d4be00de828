// The print command's flow: which dialogs and questions come, in what order, and whether the
// invoice is closed out, for each way the user can answer.
#include "invoice/PrintCommand.h"

#include <QStringList>
#include <QTest>
#include <stdexcept>

class tst_PrintCommand : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void finishRunsOnceAfterNestedRetries();
};

// A script is a list of answers consumed in order: "cancel" or "select" for the print dialog,
// "fail" or "print" for printing, "yes"/"no" for the two questions.
void tst_PrintCommand::outcomes_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("expectedTrace");
    QTest::addColumn<int>("closeOuts");

    QTest::newRow("dialog cancelled") << QStringList{"cancel"} << "dialog,arrow,finish" << 0;
    QTest::newRow("printing fails")
        << QStringList{"select", "fail"} << "dialog,busy,print,arrow,finish" << 0;
    QTest::newRow("yes") << QStringList{"select", "print", "yes"}
                         << "dialog,busy,print,ok?,closeout,arrow,finish" << 1;
    QTest::newRow("no, no") << QStringList{"select", "print", "no", "no"}
                            << "dialog,busy,print,ok?,retry?,arrow,finish" << 0;
    QTest::newRow("no, yes, yes")
        << QStringList{"select", "print", "no", "yes", "select", "print", "yes"}
        << "dialog,busy,print,ok?,retry?,dialog,busy,print,ok?,closeout,arrow,finish" << 1;
    QTest::newRow("no, yes, then cancel")
        << QStringList{"select", "print", "no", "yes", "cancel"}
        << "dialog,busy,print,ok?,retry?,dialog,arrow,finish" << 0;
    QTest::newRow("no, yes, no, no")
        << QStringList{"select", "print", "no", "yes", "select", "print", "no", "no"}
        << "dialog,busy,print,ok?,retry?,dialog,busy,print,ok?,retry?,arrow,finish" << 0;
}

void tst_PrintCommand::outcomes() {
    QFETCH(QStringList, answers);
    QFETCH(QString, expectedTrace);
    QFETCH(int, closeOuts);

    QStringList trace;
    int closed = 0;
    auto next = [&answers] {
        if (answers.isEmpty())
            throw std::logic_error("unexpected step");
        return answers.takeFirst();
    };
    PrintCommandSteps steps;
    steps.selectPrinter = [&] {
        trace << "dialog";
        if (next() == "cancel")
            throw std::runtime_error("cancelled");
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
    steps.closeOut = [&] {
        trace << "closeout";
        ++closed;
    };
    steps.finish = [&] { trace << "finish"; };

    RunPrintCommand(steps);
    QCOMPARE(trace.join(','), expectedTrace);
    QCOMPARE(closed, closeOuts);
    QVERIFY(answers.isEmpty());
}

// A failing close-out (the counter file cannot be written) still ends with finish, once.
void tst_PrintCommand::finishRunsOnceAfterNestedRetries() {
    int finishes = 0;
    int prints = 0;
    PrintCommandSteps steps;
    steps.selectPrinter = [] {};
    steps.setBusy = [](bool) {};
    steps.printInvoice = [&] { ++prints; };
    steps.askPrintedOk = [&] { return prints == 3; };
    steps.askRetry = [] { return true; };
    steps.closeOut = [] { throw std::runtime_error("disk full"); };
    steps.finish = [&] { ++finishes; };
    RunPrintCommand(steps);
    QCOMPARE(prints, 3);
    QCOMPARE(finishes, 1);
}

QTEST_APPLESS_MAIN(tst_PrintCommand)
#include "tst_printcommand.moc"
