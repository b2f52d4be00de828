// Kills a process that keeps printing and closing out invoices on the store (tests/faults/
// storeloop_main.cpp) at random instants of every step, on a store that already holds many
// invoices: after every kill the store passes quick_check, holds every invoice confirmed so far,
// and no number goes on paper twice without the question; at the end integrity_check passes and
// the journal and the folder of copies hold every kept invoice once.
//
// The test command runs a short loop; the stress run sets LORVEX_STORE_KILLS (1,000 or more) and
// LORVEX_STORE_INVOICES (100,000) and a longer timeout (scripts/store-stress.sh).
#include "KillLoop.h"
#include "app/FileRoutines.h"
#include "records/InvoiceJournal.h"
#include "records/InvoiceStore.h"
#include "support/StoreCopy.h"
#include "support/StoreFill.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTest>

class tst_StoreCrash : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ResetCoreState(); }
    void killedCloseOutsLoseNothing();
};

void tst_StoreCrash::killedCloseOutsLoseNothing() {
    const int kills = StoreFill::Setting("LORVEX_STORE_KILLS", 40);
    const int filled = StoreFill::Setting("LORVEX_STORE_INVOICES", 2000);
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Invoices/invoices.sqlite"));
    {
        InvoiceStore store;
        store.open(path);
        StoreFill::AddInvoices(
            store,
            StoreCopy::Invoice(QStringLiteral("Ada"), QDate(2026, 2, 14), QStringLiteral("1-1")),
            filled);
        store.setImportDone();
        store.close();
    }
    QSet<QString> onPaper;   // printed and not taken back
    QSet<QString> confirmed; // answered Yes, so said by the loop
    QMap<QString, int> lastSteps;
    QElapsedTimer clock;
    clock.start();
    for (int kill = 0; kill < kills; ++kill) {
        QProcess loop;
        loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        loop.start(QStringLiteral(LORVEX_STORELOOP), {folder.path()});
        QVERIFY2(loop.waitForStarted(10000), qPrintable(loop.errorString()));
        QString last = QStringLiteral("start");
        const auto take = [&](const QByteArray& raw) {
            const QString line = QString::fromUtf8(raw).trimmed();
            const QString what = line.section(u' ', 0, 0), number = line.section(u' ', 1);
            if (what == u"printed") {
                QVERIFY2(!onPaper.contains(number),
                         qPrintable(QStringLiteral("%1 went on paper twice").arg(number)));
                onPaper << number;
            } else if (what == u"discarded") {
                onPaper.remove(number);
            } else if (what == u"confirmed") {
                confirmed << number;
            } else if (what == u"asked") {
                // The question of the next start: "Invoice N was printed before ..."
                const QString asked = line.section(u' ', 2, 2);
                QVERIFY2(line.contains(QStringLiteral("was printed before the program stopped")),
                         qPrintable(line));
                onPaper << asked;
                confirmed << asked; // answered Yes
            }
            if (!line.isEmpty())
                last = what;
        };
        KillWhenReady(loop, 30000, take);
        if (QTest::currentTestFailed())
            return;
        ++lastSteps[last];

        // The store as the kill left it.
        InvoiceStore store;
        InvoiceStore::Opening opening;
        try {
            opening = store.open(path);
        } catch (const LorvexFailure& failure) {
            QFAIL(qPrintable(failure.message()));
        }
        QVERIFY(opening.uncleanEnd);
        QCOMPARE(opening.quickCheck, QStringLiteral("ok"));
        QSqlQuery q(store.database());
        QVERIFY(q.exec(QStringLiteral("SELECT number, state FROM invoice WHERE year = 2026 AND "
                                      "totals_only = 0")));
        QMap<QString, QString> held;
        while (q.next())
            held.insert(q.value(0).toString(), q.value(1).toString());
        q.finish();
        for (const QString& number : confirmed)
            QVERIFY2(held.contains(number) && held.value(number) != u"printed",
                     qPrintable(QStringLiteral("confirmed invoice %1 is missing").arg(number)));
        // A number said to be on paper that the store no longer holds was taken back (a kill
        // after the answer No, before it was said).
        for (const QString& number : QSet<QString>(onPaper))
            if (!held.contains(number))
                onPaper.remove(number);
        store.close();
    }
    // The last stop finished, then everything checked once more.
    QProcess finish;
    finish.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    finish.start(QStringLiteral(LORVEX_STORELOOP), {folder.path(), QStringLiteral("--finish")});
    QVERIFY(finish.waitForFinished(120000));
    QCOMPARE(finish.exitCode(), 0);
    InvoiceStore store;
    store.open(path);
    QCOMPARE(store.integrityCheck(), QStringLiteral("ok"));
    QVERIFY(store.unfinished().isEmpty());
    QSqlQuery q(store.database());
    QVERIFY(q.exec(QStringLiteral("SELECT number FROM invoice WHERE year = 2026 AND "
                                  "totals_only = 0 AND state = 'kept'")));
    QSet<QString> kept;
    while (q.next())
        kept << q.value(0).toString();
    q.finish();
    for (const QString& number : confirmed)
        QVERIFY2(kept.contains(number), qPrintable(number));
    QCOMPARE(store.invoiceCount() - filled, qint64(kept.size()));
    // Every kept invoice has its journal line, once.
    const auto journal = InvoiceJournal::ReadJournal();
    QVERIFY(journal && journal->fault.isEmpty());
    QStringList lines;
    for (const QStringList& line : journal->lines)
        lines << line.first();
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()), kept);
    QCOMPARE(lines.size(), kept.size());
    // One PDF copy each, none written beside another after a stop.
    const QStringList copies = QDir(folder.file(QStringLiteral("Invoices/2026")))
                                   .entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(copies.filter(QStringLiteral(" (")), QStringList());
    QCOMPARE(copies.size(), kept.size());
    QStringList spread;
    for (auto it = lastSteps.begin(); it != lastSteps.end(); ++it)
        spread << QStringLiteral("%1 after \"%2\"").arg(it.value()).arg(it.key());
    qInfo("%d kills on a store of %d invoices in %.1f s; %lld invoices kept; kills fell %s", kills,
          filled, clock.elapsed() / 1000.0, qlonglong(kept.size()),
          qPrintable(spread.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(tst_StoreCrash)
#include "tst_storecrash.moc"
