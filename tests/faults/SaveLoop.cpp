#include "faults/SaveLoop.h"

#include "invoice/InvoiceCounter.h"

QList<SavedFile> SavedFiles() {
    // Contents of different lengths, so that a file cut short or mixed is never whole.
    static const InvoiceCounterState counters[2] = {{45, 3}, {366, 32767}};
    return {
        {QStringLiteral("InvoiceCounter.txt"),
         {QByteArray("45,3\r\n"), QByteArray("366,32767\r\n")},
         [](int version) { InvoiceCounter::Save(counters[version]); }},
    };
}
