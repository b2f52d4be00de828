#pragma once
// The kill of a crash test's loop program: its lines read (each handed to `take`) until it says
// "ready", then, after a random wait of up to `maxWaitMicroseconds`, SIGKILL (no clean-up of any
// kind), and the lines it wrote before it died handed on too. A failure is the test's (QVERIFY);
// the caller checks QTest::currentTestFailed() after it.
#include <QByteArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <functional>

inline void KillWhenReady(QProcess& loop, int maxWaitMicroseconds,
                          const std::function<void(const QByteArray&)>& take) {
    bool ready = false;
    while (!ready) {
        QVERIFY2(loop.canReadLine() || loop.waitForReadyRead(60000),
                 qPrintable(loop.program() + QStringLiteral(" never got ready")));
        while (loop.canReadLine()) {
            const QByteArray line = loop.readLine();
            ready = ready || line == "ready\n";
            take(line);
        }
    }
    QThread::usleep(QRandomGenerator::global()->bounded(maxWaitMicroseconds));
    loop.kill();
    QVERIFY(loop.waitForFinished(10000));
    QCOMPARE(loop.exitStatus(), QProcess::CrashExit);
    while (loop.canReadLine())
        take(loop.readLine());
}
