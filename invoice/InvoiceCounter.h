#pragma once
// The invoice counter file, InvoiceCounter.txt: day of the year and serial of the day.
#include <QDate>
#include <QString>
#include <QtGlobal>

struct InvoiceCounterState {
    qint16 InvoiceDay = 1;
    qint16 InvoiceSerial = 1;
};

namespace InvoiceCounter {
// Steps of LoadInvoiceCounter: today's day and serial 1, or what the file holds for today;
// the file is then saved. `today` comes from Services::Today().
InvoiceCounterState Load(const QDate& today);
// Replaces the file with the state.
void Save(const InvoiceCounterState& state);
// Advances the serial by one and saves.
InvoiceCounterState Update(InvoiceCounterState state);
// "45-3"
QString NumberText(const InvoiceCounterState& state);
} // namespace InvoiceCounter
