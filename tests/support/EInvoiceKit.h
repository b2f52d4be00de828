#pragma once
// The offline check kit of e-invoices beside the source (../shared/einvoice/check), which the
// tests pass every e-invoice the program makes through, and the run of a program to its end.
// The including test defines LORVEX_SOURCE_DIR.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace EInvoiceKit {

inline QString Checker() {
    return QStringLiteral(LORVEX_SOURCE_DIR "/../shared/einvoice/check");
}

// Runs a program to its end (at most four minutes): its output and errors together; `code`, when
// given, its exit code (-1: it crashed or did not end).
inline QString Run(const QString& program, const QStringList& arguments, int* code = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(240000);
    if (code)
        *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

} // namespace EInvoiceKit
