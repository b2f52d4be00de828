#include "invoice/InvoiceCounter.h"

#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "app/TrimSpaces.h"
#include "records/InvoiceJournal.h"

#include <algorithm>
#include <optional>

namespace InvoiceCounter {
namespace {

// One item of the file: the text up to the next comma or line end, spaces around it removed.
// `position` moves past the item and its separator (CR LF counts as one line end).
QString nextItem(const QString& text, qsizetype& position) {
    qsizetype end = position;
    while (end < text.size() && text.at(end) != u',' && text.at(end) != u'\r' &&
           text.at(end) != u'\n')
        ++end;
    const QString item = TrimSpaces(text.mid(position, end - position));
    position = end;
    if (position < text.size()) {
        const bool carriageReturn = text.at(position) == u'\r';
        ++position;
        if (carriageReturn && position < text.size() && text.at(position) == u'\n')
            ++position;
    }
    return item;
}

// A whole number of plain digits within first..last, or nullopt.
std::optional<qint16> wholeNumber(const QString& item, int first, int last) {
    if (item.isEmpty() || item.size() > 10)
        return std::nullopt;
    for (QChar c : item)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong value = item.toLongLong(&ok);
    if (!ok || value < first || value > last)
        return std::nullopt;
    return static_cast<qint16>(value);
}

} // namespace

std::optional<InvoiceCounterState> ParseCounter(const QByteArray& contents) {
    const QString text = QString::fromLatin1(contents);
    qsizetype position = 0;
    const auto day = wholeNumber(nextItem(text, position), 1, MaxDay);
    const auto serial = wholeNumber(nextItem(text, position), 1, MaxSerial);
    if (!day || !serial)
        return std::nullopt;
    return InvoiceCounterState{*day, *serial};
}

InvoiceCounterState Load(const QDate& today) {
    InvoiceCounterState state;
    state.InvoiceDay = static_cast<qint16>(today.dayOfYear());
    state.InvoiceSerial = 1;
    if (FileRoutines::DataFileExists(FileName)) {
        const QByteArray contents = FileRoutines::ReadDataFile(FileName).bytes;
        if (const auto stored = ParseCounter(contents)) {
            state = *stored;
        } else {
            // Going on silently could hand out numbers already printed: keep the file's bytes,
            // the only record of the last number, then say so, start the day afresh and let the
            // save below replace the unreadable file. Nothing is rewritten when the copy fails.
            FileRoutines::ReplaceDataFile(DamagedFileName, contents);
            Services::MsgBox(QStringList{BadFileLine1, BadFileLine2, BadFileLine3}, ProgramName());
        }
    }
    if (state.InvoiceDay != today.dayOfYear()) {
        state.InvoiceDay = static_cast<qint16>(today.dayOfYear());
        state.InvoiceSerial = 1;
    }
    // A counter restored from an old copy, or a clock set back, must not hand out a number that
    // this year's archive already holds for the day.
    const int kept = InvoiceJournal::HighestSerialKept(today);
    if (kept >= state.InvoiceSerial)
        state.InvoiceSerial = static_cast<qint16>(std::min(kept + 1, MaxSerial));
    InvoiceNumber = NumberText(state);
    Save(state);
    return state;
}

void Save(const InvoiceCounterState& state) {
    const QByteArray line = QByteArray::number(state.InvoiceDay) + ',' +
                            QByteArray::number(state.InvoiceSerial) + "\r\n";
    FileRoutines::ReplaceDataFile(FileName, line);
}

InvoiceCounterState Update(InvoiceCounterState state) {
    if (state.InvoiceSerial >= MaxSerial) {
        // The serial cannot grow further: keep the file as it is rather than wrap to a number
        // that was printed before.
        Services::MsgBox(QStringList{FullSerialLine1, FullSerialLine2.arg(NumberText(state))},
                         ProgramName());
        return state;
    }
    ++state.InvoiceSerial;
    Save(state);
    return state;
}

QString NumberText(const InvoiceCounterState& state) {
    return QString::number(state.InvoiceDay) + u'-' + QString::number(state.InvoiceSerial);
}

} // namespace InvoiceCounter
