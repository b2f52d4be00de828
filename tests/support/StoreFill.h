#pragma once
// Fills an invoice store quickly with many whole invoices of earlier years and many customers,
// for the benchmarks and the crash-safety loop: one invoice recorded through the store, then
// copied by SQL with numbers of their own (40 a day, every day of the years before 2026).
#include "records/InvoiceStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace StoreFill {

// A size of the crash loops taken from the environment (LORVEX_STORE_KILLS,
// LORVEX_STORE_INVOICES), so that a long run can be asked for; `fallback` when unset or not a
// positive number.
inline int Setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

inline void Run(const InvoiceStore& store, const QString& sql) {
    QSqlQuery query(store.database());
    if (!query.exec(sql)) {
        std::fprintf(stderr, "filling the store failed: %s\n", qPrintable(sql.left(200)));
        std::exit(1);
    }
}

// `invoices` kept invoices of two lines each, numbered from day 1 of 1990 on, 40 a day.
inline void AddInvoices(const InvoiceStore& store, const StoredInvoice& sample, int invoices) {
    if (invoices <= 0)
        return;
    StoredInvoice first = sample;
    first.number = QStringLiteral("1-1");
    first.data.invoiceNumber = QStringLiteral("Inv# 1-1");
    first.data.date = QDate(1989, 1, 1);
    InvoiceStore& writable = const_cast<InvoiceStore&>(store);
    const qint64 id = writable.addPrinted(first);
    QStringList rest;
    QSqlQuery columns(store.database());
    columns.exec(QStringLiteral("PRAGMA table_info(invoice)"));
    while (columns.next()) {
        const QString name = columns.value(1).toString();
        if (name != u"id" && name != u"year" && name != u"number" && name != u"day" &&
            name != u"serial" && name != u"date" && name != u"state")
            rest << name;
    }
    columns.finish();
    const QString others = rest.join(QStringLiteral(", "));
    Run(store, QStringLiteral("BEGIN IMMEDIATE"));
    Run(store, QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "INSERT INTO invoice (year, number, day, serial, date, state, %2) "
                   "SELECT 1990 + i / 14600, (i / 40 % 365 + 1) || '-' || (i % 40 + 1), "
                   "i / 40 % 365 + 1, i % 40 + 1, date((1990 + i / 14600) || '-01-01', '+' || "
                   "(i / 40 % 365) || ' days'), 'kept', %2 FROM n, invoice AS t WHERE t.id = %3")
                   .arg(invoices - 2)
                   .arg(others)
                   .arg(id));
    Run(store, QStringLiteral("INSERT INTO invoice_line SELECT i.id, l.position, l.quantity, "
                              "l.description, l.price_text, l.total_text, l.price, l.extension "
                              "FROM invoice AS i, invoice_line AS l WHERE l.invoice_id = %1 AND "
                              "i.id <> %1")
                   .arg(id));
    Run(store,
        QStringLiteral("UPDATE invoice SET state = 'kept', journal_pending = 0 WHERE id = %1")
            .arg(id));
    Run(store, QStringLiteral("COMMIT"));
}

// `customers` remembered customers "Customer 1" ..., the last the most recent.
inline void AddCustomers(const InvoiceStore& store, int customers) {
    if (customers <= 0)
        return;
    Run(store, QStringLiteral("BEGIN IMMEDIATE"));
    Run(store, QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "INSERT INTO customer (name_key, name, street, po, city, st, zip, tel, "
                   "last_used, used) SELECT 'customer ' || i, 'Customer ' || i, i || ' Main "
                   "Street', '', 'Springfield', 'IL', '62704', '555-0100', '2025-12-31', i FROM n")
                   .arg(customers));
    Run(store, QStringLiteral("COMMIT"));
}

} // namespace StoreFill
