// Posting fifty lines and completing the add-ons on the real invoice window, driven in-process
// under the offscreen platform as a user drives it (keys typed into the boxes, the buttons
// clicked). Each invoice is started, filled with fifty lines, led through labor, shipping and a
// credit, then cleared with "&ReDo" for the next round. Times each post (the click and the
// events it leaves behind) by its line number, and the add-ons from "Items Complete" to the
// focus on "&Print"; medians over the rounds.
//
//   bench_post <program folder with the settings files> [rounds, default 15]
#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "bench/BenchTable.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "settings/ui/frmSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr int Lines = 50;

void fail(const char* what) {
    std::fprintf(stderr, "bench_post: %s\n", what);
    std::exit(1);
}

void type(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle());
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2)
        fail("usage: bench_post <program folder> [rounds]");
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
    FileRoutines::SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    int messages = 0;
    Services::SetMessageBoxHandler([&](const Services::MessageRequest&) {
        ++messages;
        return Services::Answer::Yes;
    });
    Services::SetBeepHandler([] {});
    if (!Startup::StartProgram())
        fail("the program did not start");

    frmSetup* setup = Forms::Setup();
    setup->optFlat->setChecked(true);
    for (QCheckBox* check : {setup->ckLabor, setup->ckShipping, setup->ckMisc})
        check->setChecked(true);
    FormService::Hide(Forms::Splash());
    frmShell* shell = Forms::Shell();
    FormService::Show(shell);
    shell->txtName->setText(QStringLiteral("Jane Doe"));
    shell->cmdSchedule->click();
    frmInvoice* w = FormService::Find<frmInvoice>();
    if (!w || !QTest::qWaitForWindowActive(w))
        fail("the invoice window did not open");

    std::vector<std::vector<double>> posts(Lines);
    std::vector<double> addOns;
    constexpr int WarmUp = 2;
    for (int round = 0; round < rounds + WarmUp; ++round) {
        QTest::mouseClick(w->cmdInvoice, Qt::LeftButton);
        for (int line = 1; line <= Lines; ++line) {
            type(w->cboDescription->lineEdit(),
                 QStringLiteral("Oak shelving bracket %1").arg(line));
            type(w->txtQuantity, QStringLiteral("2"));
            type(w->txtPrice, QStringLiteral("19.95"));
            const double ms =
                BenchTable::Timed([&] { QTest::mouseClick(w->cmdPost, Qt::LeftButton); });
            if (w->LineCount != line)
                fail("a line was not posted");
            if (round >= WarmUp)
                posts[line - 1].push_back(ms);
        }
        const double ms = BenchTable::Timed([&] {
            QTest::mouseClick(w->cmdComplete, Qt::LeftButton);
            QTest::mouseClick(w->cmdOptionsContinue, Qt::LeftButton);
            QTest::keyClicks(w->txtTotalLabor, QStringLiteral("50"));
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            QTest::keyClicks(w->txtShip, QStringLiteral("12"));
            QTest::keyClick(w->txtShip, Qt::Key_Tab);
            QTest::keyClicks(w->txtMisc, QStringLiteral("-5"));
            QTest::keyClick(w->txtMisc, Qt::Key_Tab);
        });
        if (QApplication::focusWidget() != w->cmdPrint)
            fail("the add-ons did not end on the print button");
        if (round >= WarmUp)
            addOns.push_back(ms);
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
    }
    if (messages > 0)
        fail("a message box was shown");

    auto medianOf = [&](int first, int last) {
        std::vector<double> all;
        for (int line = first; line <= last; ++line)
            all.push_back(BenchTable::Median(posts[line - 1]));
        return BenchTable::Median(all);
    };
    const double early = medianOf(1, 10), late = medianOf(41, 50);
    BenchTable::Row(QStringLiteral("Post a line, lines 1-10 (median)"), BenchTable::Ms(early),
                    QString(), QString(), QString());
    BenchTable::Row(QStringLiteral("Post a line, lines 41-50 (median)"), BenchTable::Ms(late),
                    QStringLiteral("lines 1-10"), BenchTable::Ratio(late / early),
                    QStringLiteral("flat (about 1)"));
    BenchTable::Row(QStringLiteral("Complete labor, shipping and a credit"),
                    BenchTable::Ms(BenchTable::Median(addOns)), QString(), QString(), QString());
    std::fflush(stdout);
    std::_Exit(0); // no shutdown work is part of the measure
}
