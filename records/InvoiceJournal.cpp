#include "records/InvoiceJournal.h"

#include "app/FileRoutines.h"
#include "app/Services.h"
#include "records/ProgramStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace InvoiceJournal {
namespace {

using namespace FileRoutines;

const QByteArray ByteOrderMark("\xEF\xBB\xBF");
// How much of the journal's end an append looks at: far more than one line.
constexpr qint64 TailBytes = 64 * 1024;
constexpr int HighestSerial = 32767;

QString Native(const QString& name) {
    return QDir::toNativeSeparators(DataFilePath(name));
}

// Whether a spreadsheet would take the text for a formula once the apostrophes that mark a text
// are taken away.
bool LooksLikeFormula(const QString& field) {
    qsizetype i = 0;
    while (i < field.size() && field[i] == u'\'')
        ++i;
    return i < field.size() && QStringView(u"=+-@\t\r").contains(field[i]);
}

// Gives a journal line's fields back as they were given to JournalRecord.
void Unmark(QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (!IsAmountColumn(i) && fields[i].startsWith(u'\'') && LooksLikeFormula(fields[i]))
            fields[i].remove(0, 1);
}

bool EndsWithLineBreak(const QByteArray& bytes) {
    return bytes.endsWith('\n') || bytes.endsWith('\r');
}

// One whole journal line: a single record of as many fields as the header.
bool WholeLine(const QByteArray& line) {
    const auto records = ParseCsv(line);
    return records && records->size() == 1 && records->first().size() == JournalHeader().size();
}

// The quick look of an append: the header first, and a whole last line ended by a line break.
bool LooksWhole(const QByteArray& head, const QByteArray& tail, qint64 size) {
    const QByteArray header = CsvRecord(JournalHeader());
    const QByteArray first = head.startsWith(ByteOrderMark) ? head.mid(3) : head;
    if (!first.startsWith(header) || !tail.endsWith('\n'))
        return false;
    const QByteArray body = tail.chopped(1);
    const qsizetype lineStart = body.lastIndexOf('\n') + 1;
    if (lineStart == 0 && tail.size() < size)
        return false; // a last line longer than the part looked at
    return WholeLine(body.mid(lineStart) + '\n');
}

// The name an unreadable data file is kept aside under, before its number and suffix:
// "journal unreadable" for "/Invoices/journal.csv".
QString AsideBaseName(const QString& name) {
    return QFileInfo(name).completeBaseName() + QStringLiteral(" unreadable");
}

// Whether an unreadable journal was kept aside in the Invoices folder.
bool JournalSetAside() {
    const QString pattern =
        AsideBaseName(JournalName) + QStringLiteral("*.") + QFileInfo(JournalName).suffix();
    return !QDir(DataFilePath(FolderName))
                .entryList({pattern},
                           QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty();
}

// The serial of an invoice number "<day>-<serial>" of the given day; 0 for any other text.
int SerialOf(QStringView number, const QString& dayPrefix) {
    if (!number.startsWith(dayPrefix))
        return 0;
    const QStringView digits = number.mid(dayPrefix.size());
    if (digits.isEmpty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    const int serial = digits.toInt();
    return serial <= HighestSerial ? serial : 0;
}

} // namespace

CsvDataFile JournalFile() {
    return {JournalName, JournalHeader(), QStringLiteral("journal"),
            QStringLiteral("The invoice journal")};
}

QStringList JournalHeader() {
    return {
        QStringLiteral("Number"),    QStringLiteral("Date"),      QStringLiteral("Customer"),
        QStringLiteral("Reference"), QStringLiteral("Sub-total"), QStringLiteral("Tax"),
        QStringLiteral("Labor"),     QStringLiteral("Shipping"),  QStringLiteral("Miscellaneous"),
        QStringLiteral("Total"),     QStringLiteral("Discount"),  QStringLiteral("PDF file")};
}

bool IsAmountColumn(qsizetype column) {
    return column >= 4 && column <= 10; // Sub-total .. Discount
}

QByteArray CsvRecord(const QStringList& fields) {
    QStringList written;
    for (const QString& field : fields) {
        const bool quoted = field.contains(u',') || field.contains(u'"') || field.contains(u'\r') ||
                            field.contains(u'\n') || field.startsWith(u' ') || field.endsWith(u' ');
        written << (quoted ? u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"'
                           : field);
    }
    return written.join(u',').toUtf8() + "\r\n";
}

namespace {
// A field's bytes, valid UTF-8, as text. A byte order mark at the start of a field is a
// character of it (QString::fromUtf8 alone would drop it).
QString Decoded(const char* bytes, qsizetype size) {
    if (QByteArrayView(bytes, size).startsWith(ByteOrderMark))
        return QChar(0xFEFF) + Decoded(bytes + 3, size - 3);
    return QString::fromUtf8(bytes, size);
}

// Hands each record of a CSV text in UTF-8 (a byte order mark skipped) to `record`, which
// answers false to stop; false when the text is not UTF-8 or not well-formed CSV. A missing
// line break after the last record is accepted. Only the first `kept` fields of a record after
// the first (the header) hold their text; the others are counted, empty.
//
// The bytes are checked for UTF-8 once, then split on their commas, quotes and line breaks
// (which UTF-8 never uses inside a character), and each field kept is decoded by itself, once:
// no text of the whole file is made, and no field grows piece by piece.
bool ScanCsv(const QByteArray& contents, const std::function<bool(QStringList&)>& record,
             qsizetype kept = std::numeric_limits<qsizetype>::max()) {
    QByteArrayView bytes(contents);
    // The byte order mark, and a second one that an editor saving the file may have added.
    for (int mark = 0; mark < 2 && bytes.startsWith(ByteOrderMark); ++mark)
        bytes = bytes.sliced(ByteOrderMark.size());
    if (!bytes.isValidUtf8())
        return false;
    const char* const chars = bytes.data();
    const qsizetype size = bytes.size();
    const auto isEnd = [](char c) { return c == ',' || c == '\r' || c == '\n'; };
    QStringList fields;
    // Per column, the last field's bytes and text: a text the line before holds in the same
    // column (a date, "0.00", a repeat customer) is shared, not made again.
    QList<std::pair<QByteArrayView, QString>> previous;
    const auto field = [&](const char* from, qsizetype length) {
        const qsizetype column = fields.size();
        if (column >= previous.size())
            previous.resize(column + 1);
        auto& [lastBytes, lastText] = previous[column];
        const QByteArrayView here(from, length);
        if (here != lastBytes) {
            lastBytes = here;
            lastText = Decoded(from, length);
        }
        fields << lastText;
    };
    qsizetype limit = std::numeric_limits<qsizetype>::max(); // the header whole
    qsizetype i = 0;
    bool lastQuoted = false; // whether the record's last field was quoted
    QByteArray unquoted;     // a quoted field's text with its doubled quotes made single
    while (i < size) {
        const bool keep = fields.size() < limit;
        if (chars[i] == '"') {
            // A quoted field: up to the closing quote; "" stands for one quote.
            unquoted.clear();
            qsizetype from = ++i;
            bool doubled = false;
            for (;;) {
                const char* quote =
                    static_cast<const char*>(std::memchr(chars + i, '"', size_t(size - i)));
                if (!quote)
                    return false; // the quote never closes
                const qsizetype end = quote - chars;
                if (end + 1 < size && chars[end + 1] == '"') {
                    if (keep)
                        unquoted.append(chars + from, end + 1 - from);
                    doubled = true;
                    i = from = end + 2;
                    continue;
                }
                if (keep) {
                    if (doubled) {
                        unquoted.append(chars + from, end - from);
                        fields << Decoded(unquoted.constData(), unquoted.size());
                    } else {
                        field(chars + from, end - from);
                    }
                } else {
                    fields << QString();
                }
                i = end + 1;
                break;
            }
            if (i < size && !isEnd(chars[i]))
                return false; // text after the closing quote
            lastQuoted = true;
        } else {
            // An unquoted field, up to the next comma or line break; quotes inside it are text.
            qsizetype end = i;
            while (end < size && !isEnd(chars[end]))
                ++end;
            if (keep)
                field(chars + i, end - i);
            else
                fields << QString();
            i = end;
            lastQuoted = false;
        }
        if (i < size && chars[i] == ',') {
            ++i;
            if (i == size)
                fields << QString(); // the field after a comma at the end, empty
            continue;
        }
        // The record ends here, at a line break or the end of the text.
        if (i < size)
            i += (chars[i] == '\r' && i + 1 < size && chars[i + 1] == '\n') ? 2 : 1;
        const qsizetype width = fields.size();
        // A blank line between records holds no record.
        if (!(width == 1 && fields[0].isEmpty() && !lastQuoted) && !record(fields))
            return true;
        limit = kept;
        // The next record most likely has as many fields: one allocation for its list.
        fields.clear();
        fields.reserve(width);
    }
    if (!fields.isEmpty())
        record(fields); // a comma ended the text
    return true;
}

// The one reading of a journal's bytes: each line after the header, with its line (the header
// is line 1), to `line`; a line with as many fields as the header has them as given to
// JournalRecord, any other is handed on as it stands. Answers the fault, empty when there is
// none (the lines before a fault have been handed on). A torn last line is left out and its
// first byte put in `tornAt` (else -1). Only the first `kept` fields of a line hold their text.
QString ScanJournal(const QByteArray& contents, qint64* tornAt,
                    const std::function<void(QStringList&, int)>& line,
                    qsizetype kept = std::numeric_limits<qsizetype>::max()) {
    *tornAt = -1;
    const QStringList header = JournalHeader();
    QByteArray body = contents;
    if (!body.isEmpty() && !EndsWithLineBreak(body)) {
        // A last line without its line break is kept when it is whole (a spreadsheet may save
        // it so) or has more fields than a line the program writes; anything else there is
        // what a stop while writing it left.
        const qsizetype lineStart = std::max(body.lastIndexOf('\n'), body.lastIndexOf('\r')) + 1;
        const auto records = ParseCsv(body.mid(lineStart));
        if (!records || records->size() != 1 || records->first().size() < header.size()) {
            *tornAt = lineStart;
            body.truncate(lineStart);
        }
    }
    QString fault;
    int number = 0;
    const bool wellFormed = ScanCsv(
        body,
        [&](QStringList& fields) {
            if (++number == 1) {
                if (fields != header) {
                    fault = QStringLiteral("its first line is not the journal's header");
                    return false;
                }
            } else {
                if (fields.size() == header.size())
                    Unmark(fields);
                line(fields, number);
            }
            return true;
        },
        kept);
    if (!wellFormed)
        return QStringLiteral("it is not well-formed CSV in UTF-8");
    return fault;
}

// The journal file's bytes; nullopt when there is none. A journal that cannot be read (not an
// ordinary file, an error of the system) answers its fault.
std::optional<QByteArray> JournalBytes(QString* fault) {
    const QFileInfo info(DataFilePath(JournalName));
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (!info.isFile()) {
        *fault = QStringLiteral("it is not an ordinary file");
        return QByteArray();
    }
    try {
        return ReadDataFile(JournalName, info.size() + 1).bytes;
    } catch (const LorvexFailure& failure) {
        *fault = failure.message().section(QStringLiteral("Error: "), -1);
        return QByteArray();
    }
}
} // namespace

std::optional<QList<QStringList>> ParseCsv(const QByteArray& contents) {
    QList<QStringList> records;
    if (!ScanCsv(contents, [&](QStringList& fields) {
            records << fields;
            return true;
        }))
        return std::nullopt;
    return records;
}

QByteArray JournalRecord(const QStringList& fields) {
    return TextRecord(fields, IsAmountColumn);
}

QByteArray TextRecord(const QStringList& fields, const std::function<bool(qsizetype)>& amount) {
    QStringList written = fields;
    for (qsizetype i = 0; i < written.size(); ++i)
        if (!amount(i) && LooksLikeFormula(written[i]))
            written[i].prepend(u'\'');
    return CsvRecord(written);
}

JournalReading ParseJournal(const QByteArray& contents) {
    JournalReading result;
    const qsizetype columns = JournalHeader().size();
    result.fault = ScanJournal(contents, &result.tornAt, [&](QStringList& line, int number) {
        if (line.size() == columns)
            result.lines << std::move(line);
        else
            result.badLines << JournalBadLine{number, line.size()};
    });
    result.tornLastLine = result.tornAt >= 0;
    if (!result.fault.isEmpty()) {
        result.lines.clear();
        result.badLines.clear();
    }
    return result;
}

std::optional<JournalReading> ReadJournal() {
    QString fault;
    const std::optional<QByteArray> bytes = JournalBytes(&fault);
    if (!bytes)
        return std::nullopt;
    if (!fault.isEmpty()) {
        JournalReading unreadable;
        unreadable.fault = fault;
        return unreadable;
    }
    return ParseJournal(*bytes);
}

void AppendJournalLine(const QStringList& fields) {
    const QByteArray header = ByteOrderMark + CsvRecord(JournalHeader());
    const QByteArray line = JournalRecord(fields);
    const QFileInfo info(DataFilePath(JournalName));
    if (!info.exists() && !info.isSymLink()) {
        AppendDataFile(JournalName, header + line);
        return;
    }
    QString fault;
    QByteArray before; // what goes before the line
    qint64 keep = -1;
    if (!info.isFile()) {
        fault = QStringLiteral("it is not an ordinary file");
    } else {
        try {
            qint64 size = 0;
            const QByteArray head = ReadDataFilePart(JournalName, 0, header.size(), &size);
            const QByteArray tail = ReadDataFilePart(JournalName, -TailBytes, TailBytes);
            if (size == 0) {
                before = header;
            } else if (!LooksWhole(head, tail, size)) {
                // Something is amiss at either end: read it all to tell what.
                const QByteArray all = ReadDataFile(JournalName, size + 1).bytes;
                const JournalReading contents = ParseJournal(all);
                fault = contents.fault;
                if (fault.isEmpty() && contents.tornLastLine) {
                    keep = contents.tornAt;
                    if (keep == 0)
                        before = header;
                    Services::MsgBox(QStringList{
                        QStringLiteral("The last line of the invoice journal %1 was cut short, as "
                                       "a stop of the program while writing it leaves it.")
                            .arg(Native(JournalName)),
                        QStringLiteral("It was taken out of the journal: %1")
                            .arg(QString::fromUtf8(all.mid(keep)))});
                } else if (fault.isEmpty() && !EndsWithLineBreak(all)) {
                    before = "\r\n";
                }
            }
        } catch (const LorvexFailure& failure) {
            fault = failure.message().section(QStringLiteral("Error: "), -1);
        }
    }
    if (!fault.isEmpty()) {
        SetAsideUnreadable(JournalFile(), fault);
        before = header;
        keep = -1;
    }
    AppendDataFile(JournalName, before + line, keep);
}

int HighestSerialKept(const QDate& day) {
    // The store holds every invoice printed, answered or not: its index answers, and the
    // journal is never read for numbers.
    if (const std::optional<int> stored = ProgramStore::HighestSerial(day))
        return *stored;
    const QString year = QString::number(day.year());
    const QString yearPrefix = year + u'-';
    const QString dayPrefix = QString::number(day.dayOfYear()) + u'-';
    int highest = 0;
    QString fault;
    if (const std::optional<QByteArray> bytes = JournalBytes(&fault); bytes && fault.isEmpty()) {
        // Line by line: the journal may hold years of invoices.
        qint64 tornAt = -1;
        bool badLine = false;
        const qsizetype columns = JournalHeader().size();
        fault = ScanJournal(
            *bytes, &tornAt,
            [&](QStringList& line, int) {
                // A line of another number of fields still counts where its first two fields
                // read as a number and a date of the year, as a comma typed further on leaves
                // them; the copies answer for such a line too.
                badLine = badLine || line.size() != columns;
                if (line.size() >= 2 && line.at(1).startsWith(yearPrefix))
                    highest = std::max(highest, SerialOf(line.at(0), dayPrefix));
            },
            2); // the number and the date
        if (!fault.isEmpty())
            highest = 0;
        else if (!badLine && !JournalSetAside())
            return highest;
    }
    // The PDF copies, named by their number, a repeated one with " (2)" and so on. A journal
    // started after one was set aside holds only the invoices printed since: the copies tell
    // the numbers of the one kept aside, as they tell that of a line whose fields were shifted.
    static const QRegularExpression copy(QStringLiteral("^(\\d+-\\d+)(?: \\(\\d+\\))?\\.pdf$"));
    QDirIterator it(DataFilePath(FolderName + u'/' + year), QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QRegularExpressionMatch match = copy.match(it.fileName());
        if (match.hasMatch())
            highest = std::max(highest, SerialOf(match.capturedView(1), dayPrefix));
    }
    return highest;
}

QString FileBase(const QString& number) {
    QString base = number.trimmed();
    for (QChar& c : base)
        if (!(c.isLetterOrNumber() || c == u'-'))
            c = u'_';
    return base.isEmpty() ? QStringLiteral("invoice") : base;
}

QString FreeFileName(const QString& folder, const QString& base, const QString& suffix) {
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name =
            n == 1 ? base + suffix : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        const QFileInfo info(dir.filePath(name));
        if (!info.exists() && !info.isSymLink())
            return name;
    }
}

std::optional<QList<QStringList>> ReadCsvDataFile(const CsvDataFile& file, QString* fault) {
    const QFileInfo info(DataFilePath(file.name));
    if (!info.isFile()) {
        *fault = QStringLiteral("it is not an ordinary file");
        return std::nullopt;
    }
    QByteArray bytes;
    try {
        bytes = ReadDataFile(file.name, info.size() + 1).bytes;
    } catch (const LorvexFailure& failure) {
        *fault = failure.message().section(QStringLiteral("Error: "), -1);
        return std::nullopt;
    }
    std::optional<QList<QStringList>> records = ParseCsv(bytes);
    if (!records) {
        *fault = QStringLiteral("it is not well-formed CSV in UTF-8");
        return std::nullopt;
    }
    if (!records->isEmpty() && records->first() != file.header) {
        *fault = QStringLiteral("its first line is not the %1's header").arg(file.noun);
        return std::nullopt;
    }
    for (qsizetype i = 1; i < records->size(); ++i) {
        if ((*records)[i].size() != file.header.size()) {
            *fault = QStringLiteral("line %1 does not have %2 fields")
                         .arg(i + 1)
                         .arg(file.header.size());
            return std::nullopt;
        }
    }
    return records;
}

void SetAsideUnreadable(const CsvDataFile& file, const QString& fault) {
    // Kept aside as it is, under a name that takes nothing else's place.
    const QFileInfo info(file.name);
    const QString folder = info.path();
    const QString aside =
        FreeFileName(DataFilePath(folder), AsideBaseName(file.name), u'.' + info.suffix());
    RenameDataFile(file.name, folder + u'/' + aside);
    Services::MsgBox(QStringList{
        QStringLiteral("%1 %2 could not be read: %3.")
            .arg(file.title, QDir::toNativeSeparators(DataFilePath(file.name)), fault),
        QStringLiteral("It was kept as %1 and a new %2 was started.")
            .arg(QDir::toNativeSeparators(DataFilePath(folder + u'/' + aside)), file.noun)});
}

std::optional<Money> JournalAmount(QStringView text) {
    if (text.isEmpty())
        return Money();
    // Only what PlainAmount writes: an optional minus, digits, a full stop and two to four
    // digits (the currency's places where it has more than two).
    const qsizetype n = text.size();
    const bool negative = text.startsWith(u'-');
    const qsizetype first = negative ? 1 : 0;
    const qsizetype point = text.indexOf(u'.');
    const qsizetype places = n - point - 1;
    if (point <= first || places < 2 || places > 4)
        return std::nullopt;
    // The amount in its smallest written unit, refused before it leaves the money type's range.
    std::uint64_t step = 1;
    for (qsizetype k = places; k < 4; ++k)
        step *= 10;
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) / step;
    std::uint64_t value = 0;
    for (qsizetype k = first; k < n; ++k) {
        if (k == point)
            continue;
        const char16_t c = text[k].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > limit)
            return std::nullopt;
    }
    const auto units = std::int64_t(value * step);
    return Money::fromUnits(negative ? -units : units);
}

QDate JournalDate(QStringView field) {
    // "2026-02-14" exactly; read by hand, as the window reads every line's date when it opens.
    if (field.size() != 10 || field[4] != u'-' || field[7] != u'-')
        return QDate();
    int parts[3] = {0, 0, 0};
    const qsizetype starts[3] = {0, 5, 8};
    const qsizetype lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (qsizetype k = starts[p]; k < starts[p] + lengths[p]; ++k) {
            const char16_t c = field[k].unicode();
            if (c < u'0' || c > u'9')
                return QDate();
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    return date.isValid() ? date : QDate();
}

QString PdfFilePath(const JournalEntry& entry) {
    const QString relative = entry.text(PdfFileColumn);
    const QString folder = QDir::cleanPath(DataFilePath(FolderName));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(u'\\'))
        return QString();
    const QString path = QDir::cleanPath(folder + u'/' + relative);
    return path.startsWith(folder + u'/') ? path : QString();
}

JournalContents JournalEntries(const QList<QStringList>& lines,
                               const QList<JournalBadLine>& badLines) {
    static constexpr std::array<JournalColumn, SumCount> summed{
        SubTotalColumn, TaxColumn, LaborColumn, ShippingColumn, MiscellaneousColumn, TotalColumn};
    JournalContents contents;
    contents.entries.reserve(lines.size());
    int line = 1; // the header
    qsizetype bad = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The next line, past those left out of the reading.
        ++line;
        while (bad < badLines.size() && badLines[bad].line == line) {
            ++line;
            ++bad;
        }
        JournalEntry entry;
        entry.line = line;
        entry.fields = lines[i]; // shared, not copied: the reading gives every field
        if (entry.fields.size() != JournalColumnCount)
            entry.fields.resize(JournalColumnCount);
        const QStringList& fields = entry.fields; // read only: a write would copy the list
        entry.date = JournalDate(fields[DateColumn]);
        for (int s = 0; s < SumCount; ++s) {
            const std::optional<Money> amount = JournalAmount(fields[summed[s]]);
            if (amount)
                entry.amounts[s] = *amount;
            else
                entry.amountsRead = false;
        }
        if (!entry.date.isValid() || !entry.amountsRead)
            contents.faults << QStringLiteral("line %1").arg(entry.line);
        contents.entries << std::move(entry);
    }
    return contents;
}

bool Period::contains(const QDate& date) const {
    if (year == 0)
        return true;
    if (!date.isValid() || date.year() != year)
        return false;
    if (quarter != 0)
        return (date.month() - 1) / 3 + 1 == quarter;
    return month == 0 || date.month() == month;
}

void JournalSums::add(const JournalEntry& entry) {
    ++count_;
    for (int s = 0; s < SumCount; ++s) {
        std::optional<Money>& sum = sums_[s];
        if (!sum)
            continue;
        if (!entry.amountsRead) {
            sum.reset();
            continue;
        }
        try {
            *sum += entry.amounts[s];
        } catch (const MoneyOverflow&) {
            sum.reset();
        }
    }
}

std::optional<Money> JournalSums::sum(SumColumn column) const {
    return sums_[column];
}

QDate PrintedDay(const InvoicePrintData& data) {
    return data.date.isValid() ? data.date : Services::Today();
}

QString PlainAmount(Money amount) {
    // Two places, or the currency's own where it shows more (the Kuwaiti dinar's three), so that
    // the parts of an invoice add up to its total here as on the paper.
    const int places = std::max(2, CurrencyDecimals());
    const std::int64_t step = places >= 4 ? 1 : places == 3 ? 10 : 100;
    const std::int64_t scaled = amount.roundedTo(places).units() / step;
    const bool negative = scaled < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(scaled) : std::uint64_t(scaled);
    const std::uint64_t unit = Money::Scale / step;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(qulonglong(magnitude / unit))
        .arg(qulonglong(magnitude % unit), places, 10, QChar(u'0'));
}

QStringList JournalFields(const InvoicePrintData& data, const QString& number,
                          const QString& pdfFile) {
    return {number,
            PrintedDay(data).toString(Qt::ISODate),
            data.customerName,
            data.reference,
            PlainAmount(data.exact.subTotal),
            PlainAmount(data.exact.tax),
            PlainAmount(data.exact.labor),
            PlainAmount(data.exact.shipping),
            PlainAmount(data.exact.misc),
            PlainAmount(data.exact.grandTotal),
            PlainAmount(data.exact.discount),
            pdfFile};
}

} // namespace InvoiceJournal
