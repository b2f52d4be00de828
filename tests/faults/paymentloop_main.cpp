// Records payments, refunds and withdrawals in a loop on an invoice store, for the crash-safety
// test to kill at random instants: each step is one transaction of the store. It says on its
// output what it has done, each step once it is committed:
//
//   paid <payment key> <invoice key> <units>
//   withdrew <withdrawal key> <payment key>
//
//   lorvex_paymentloop <store file> <first invoice key> <last invoice key>
#include "app/FileRoutines.h"
#include "records/InvoiceStore.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 4) {
        std::fprintf(stderr, "usage: lorvex_paymentloop <store> <first id> <last id>\n");
        return 2;
    }
    const qint64 first = app.arguments().at(2).toLongLong();
    const qint64 last = app.arguments().at(3).toLongLong();
    InvoiceStore store;
    try {
        store.open(app.arguments().at(1));
    } catch (const LorvexFailure& failure) {
        std::fprintf(stderr, "%s\n", qPrintable(failure.message()));
        return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QRandomGenerator random(quint32(QCoreApplication::applicationPid()));
    qint64 lastPayment = 0;
    const QDate day(2026, 3, 1);
    for (long long round = 0;; ++round) {
        try {
            if (lastPayment != 0 && round % 3 == 2) {
                const qint64 w =
                    store.withdrawPayment(lastPayment, day, QStringLiteral("mistaken"));
                std::printf("withdrew %lld %lld\n", qlonglong(w), qlonglong(lastPayment));
                lastPayment = 0;
            } else {
                const qint64 invoice = first + qint64(random.bounded(quint32(last - first + 1)));
                const Money amount = Money::fromUnits(100 * (1 + random.bounded(50000)));
                const PaymentKind kind =
                    round % 7 == 6 ? PaymentKind::Refund : PaymentKind::Payment;
                lastPayment = store.recordPayment(invoice, kind, day, amount,
                                                  QStringLiteral("round %1").arg(round));
                std::printf("paid %lld %lld %lld\n", qlonglong(lastPayment), qlonglong(invoice),
                            qlonglong(amount.units()));
            }
            std::fflush(stdout);
        } catch (const LorvexFailure& failure) {
            std::fprintf(stderr, "%s\n", qPrintable(failure.message()));
            return 4;
        }
    }
}
