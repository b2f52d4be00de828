// Kills a process that keeps recording payments, refunds and withdrawals (tests/faults/
// paymentloop_main.cpp) at random instants, on a store that already holds many invoices: after
// every kill the store passes quick_check, every payment said to be recorded is there whole, and
// at most the one in flight besides; each invoice's kept standing (paid, amount open) is what
// its payments give, and the sums per month are those of the invoices one by one.
#include "KillLoop.h"
#include "app/FileRoutines.h"
#include "records/InvoiceStore.h"
#include "support/StoreCopy.h"
#include "support/StoreFill.h"
#include "support/TestSupport.h"

#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

class tst_PaymentCrash : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ResetCoreState(); }
    void killedPaymentsAreWholeOrAbsent();
};

void tst_PaymentCrash::killedPaymentsAreWholeOrAbsent() {
    const int kills = StoreFill::Setting("LORVEX_STORE_KILLS", 30);
    const int filled = StoreFill::Setting("LORVEX_STORE_INVOICES", 2000);
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Invoices/invoices.sqlite"));
    qint64 firstId = 0, lastId = 0;
    {
        InvoiceStore store;
        store.open(path);
        StoreFill::AddInvoices(
            store,
            StoreCopy::Invoice(QStringLiteral("Ada"), QDate(2026, 2, 14), QStringLiteral("1-1")),
            filled);
        // The payments go to the newest few, over several months.
        QSqlQuery q(store.database());
        QVERIFY(q.exec(QStringLiteral("SELECT MAX(id) FROM invoice")) && q.next());
        lastId = q.value(0).toLongLong();
        firstId = std::max<qint64>(1, lastId - 60);
        q.finish();
        store.close();
    }
    QMap<qint64, qint64> said;      // payment key -> units, as the loop said
    QMap<qint64, qint64> withdrawn; // withdrawal key -> payment key
    QSet<qint64> cutShort;          // committed, then killed before the loop said so
    for (int kill = 0; kill < kills; ++kill) {
        QProcess loop;
        loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        loop.start(QStringLiteral(LORVEX_PAYMENTLOOP),
                   {path, QString::number(firstId), QString::number(lastId)});
        QVERIFY2(loop.waitForStarted(10000), qPrintable(loop.errorString()));
        const auto take = [&](const QByteArray& raw) {
            const QStringList words = QString::fromUtf8(raw).trimmed().split(u' ');
            if (words.first() == u"paid" && words.size() == 4)
                said.insert(words[1].toLongLong(), words[3].toLongLong());
            else if (words.first() == u"withdrew" && words.size() == 3)
                withdrawn.insert(words[1].toLongLong(), words[2].toLongLong());
        };
        KillWhenReady(loop, 40000, take);
        if (QTest::currentTestFailed())
            return;

        InvoiceStore store;
        InvoiceStore::Opening opening;
        try {
            opening = store.open(path);
        } catch (const LorvexFailure& failure) {
            QFAIL(qPrintable(failure.message()));
        }
        QCOMPARE(opening.quickCheck, QStringLiteral("ok"));
        QSqlQuery q(store.database());
        // Every step said is there whole; at most one more, the one the kill cut short after
        // its commit and before its line.
        QVERIFY(q.exec(QStringLiteral("SELECT id, kind, amount, withdraws_id FROM payment")));
        qint64 rows = 0, unsaid = 0;
        QMap<qint64, qint64> held;
        while (q.next()) {
            ++rows;
            const qint64 id = q.value(0).toLongLong();
            held.insert(id, q.value(2).toLongLong());
            if (!said.contains(id) && !withdrawn.contains(id) && !cutShort.contains(id)) {
                ++unsaid;
                cutShort << id;
            }
        }
        q.finish();
        QVERIFY2(unsaid <= 1, qPrintable(QString::number(unsaid)));
        for (auto it = said.begin(); it != said.end(); ++it)
            QVERIFY2(held.value(it.key(), -1) == it.value(),
                     qPrintable(QStringLiteral("payment %1 is not whole").arg(it.key())));
        for (auto it = withdrawn.begin(); it != withdrawn.end(); ++it)
            QVERIFY(held.contains(it.key()));
        // Each invoice's kept standing is the one its payments give.
        QVERIFY(q.exec(QStringLiteral("SELECT id, paid, open_amount FROM invoice WHERE id >= %1")
                           .arg(firstId)));
        QList<std::tuple<qint64, qint64, qint64>> kept;
        while (q.next())
            kept.append(
                {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()});
        q.finish();
        for (const auto& [id, paid, open] : kept) {
            const auto facts = store.paymentFacts(id);
            QVERIFY(facts);
            QCOMPARE(paid, qint64(facts->paid.units()));
            QCOMPARE(open, qint64(StandingOf(*facts, QDate()).open.units()));
        }
        // The sums per month are those of the invoices.
        QVERIFY(q.exec(QStringLiteral(
                    "SELECT count(*) FROM (SELECT substr(date, 1, 7) AS month, SUM(paid) AS p, "
                    "SUM(open_amount) AS o, SUM(grand_total) AS g FROM invoice WHERE state <> "
                    "'printed' GROUP BY month) i LEFT JOIN invoice_month m ON m.month = i.month "
                    "WHERE m.month IS NULL OR m.paid <> i.p OR m.open_amount <> i.o OR "
                    "m.grand_total <> i.g")) &&
                q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        q.finish();
        store.close();
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(said.size() > kills); // the loop got well past its start
    qInfo("%d kills, %lld payments and %lld withdrawals said", kills, qlonglong(said.size()),
          qlonglong(withdrawn.size()));
}

QTEST_GUILESS_MAIN(tst_PaymentCrash)
#include "tst_paymentcrash.moc"
