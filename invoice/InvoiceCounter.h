#pragma once
// The invoice counter file, InvoiceCounter.txt: day of the year and serial of the day.
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

struct InvoiceCounterState {
    qint16 InvoiceDay = 1;
    qint16 InvoiceSerial = 1;
};

namespace InvoiceCounter {
constexpr int MaxDay = 366;
constexpr int MaxSerial = 32767;

inline const QString FileName = QStringLiteral("/InvoiceCounter.txt");
// Where the bytes of a counter file that holds no valid counter are kept before numbering
// restarts, replacing an older copy.
inline const QString DamagedFileName = QStringLiteral("/InvoiceCounter.txt.damaged");

// Message shown when the file does not hold a valid counter.
inline const QString BadFileLine1 =
    QStringLiteral("The invoice counter file InvoiceCounter.txt does not hold a valid counter.");
inline const QString BadFileLine2 = QStringLiteral(
    "Numbering starts again at today's day with serial 1; check the number of the last invoice "
    "you printed.");
inline const QString BadFileLine3 = QStringLiteral(
    "The unreadable file was kept as InvoiceCounter.txt.damaged in the program folder.");
// Message shown when the serial of the day cannot advance; %1 is the current number.
inline const QString FullSerialLine1 = QStringLiteral(
    "The invoice counter in InvoiceCounter.txt has reached the highest serial of the day, 32767.");
inline const QString FullSerialLine2 = QStringLiteral(
    "The counter was not advanced: the next invoice printed today repeats the number %1.");

// The first two items of the file (separated by a comma or a line end, spaces around them
// ignored): a day 1..366 and a serial 1..32767; nullopt for anything else.
std::optional<InvoiceCounterState> ParseCounter(const QByteArray& contents);
// Steps of LoadInvoiceCounter: today's day and serial 1, or what the file holds for today,
// moved past every serial of today's day of the year that the archive of today's year already
// holds (InvoiceJournal::HighestSerialKept); sets InvoiceNumber and saves the file. `today` comes
// from Services::Today(). A file that holds no valid counter is first kept whole as
// InvoiceCounter.txt.damaged, then reported in a message box and replaced by today's day, serial 1.
InvoiceCounterState Load(const QDate& today);
// Replaces the file with the state.
void Save(const InvoiceCounterState& state);
// Advances the serial by one and saves. At serial 32767 it shows a message and leaves the
// state and the file as they are.
InvoiceCounterState Update(InvoiceCounterState state);
// "45-3"
QString NumberText(const InvoiceCounterState& state);
} // namespace InvoiceCounter
