/*
 * Turns the invoice journal's CSV text into typed entries and back, and adds up their amounts.
 * Reading starts in ReadCsvDataFile, which splits the bytes with ScanCsv and checks the header and
 * field counts; JournalEntries then parses the date and amounts of the records, and JournalSums
 * totals the entries it is given. For writing, CsvRecord and PlainAmount give the text that
 * ScanCsv and JournalAmount read back, so each pair has to change together. A file that cannot be
 * read yields a fault text, which SetAsideUnreadable shows after renaming the file.
 */
#include "invoice/InvoiceJournal.h"

#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstdint>
#include <limits>

namespace InvoiceArchive {

using namespace LorvexRoutines;

// ReadCsvDataFile compares these names and their order exactly with a file's first record, so
// changing one makes existing journals unreadable. The order must also agree with the column
// constants JournalEntries reads by.
QStringList JournalHeader() {
    return {
        QStringLiteral("Number"),    QStringLiteral("Date"),      QStringLiteral("Customer"),
        QStringLiteral("Reference"), QStringLiteral("Sub-total"), QStringLiteral("Tax"),
        QStringLiteral("Labor"),     QStringLiteral("Shipping"),  QStringLiteral("Miscellaneous"),
        QStringLiteral("Total"),     QStringLiteral("Discount"),  QStringLiteral("PDF file")};
}

// Rounds to cents first, then drops the two spare decimals of the ten-thousandths: -12.5 is
// -125000 units, -1250 cents, and comes out as "-12.50". No currency sign, grouping or locale is
// involved, because JournalAmount accepts only this form.
QString PlainAmount(Money amount) {
    const std::int64_t cents = amount.roundedTo(2).units() / 100;
    const bool negative = cents < 0;
    // The sign is split off before dividing, since -5 cents / 100 is 0 and the minus of "-0.05"
    // would be lost.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(qulonglong(magnitude / 100))
        .arg(qulonglong(magnitude % 100), 2, 10, QChar(u'0'));
}

// Tries "base.pdf", then "base (2).pdf", "base (3).pdf" and so on for a suffix ".pdf". The name is
// only found free, not reserved, so the caller has to use it promptly.
QString FreeFileName(const QString& folder, const QString& base, const QString& suffix) {
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name =
            n == 1 ? base + suffix : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        const QFileInfo info(dir.filePath(name));
        // exists() follows a link and is false when its target is gone, so a dangling link needs
        // its own test to count as a taken name.
        if (!info.exists() && !info.isSymLink())
            return name;
    }
}

// Quotes only the fields that need it and doubles the quotes inside: a"b is written as "a""b". A
// record of one empty field becomes a blank line, which ScanCsv takes for no record.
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

// Walks the text once, collecting the fields of a record as pieces and copying them out at its
// line break or at the end of the text. Bad UTF-8, an unclosed quote or text after a closing quote
// refuses the whole contents; empty contents give an empty list. A quote inside an unquoted field
// is ordinary text.
std::optional<QList<CsvRecordText>> ScanCsv(const QByteArray& contents) {
    // Stateless makes a UTF-8 sequence cut off at the end of the contents an error instead of
    // something held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(contents);
    if (decoder.hasError())
        return std::nullopt;
    const QChar* const s = text.constData();
    const qsizetype n = text.size();
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    // A field as it stands in the text: between its quotes when quoted, with "" for a quote.
    struct Piece {
        // Points into the decoded text, so it must be copied into a record before that text goes
        // away.
        QStringView raw;
        bool doubledQuotes = false;
    };
    QList<CsvRecordText> records;
    QVarLengthArray<Piece, 16> pieces;
    // A byte order mark left in the text is stepped over; otherwise it would join the first field
    // and the header would not match.
    qsizetype i = n > 0 && s[0] == QChar(0xFEFF) ? 1 : 0;
    while (i < n) {
        // Tells a line holding only "" (a record with one empty field) from a blank line, which is
        // skipped.
        bool quoted = false;
        if (s[i] == u'"') {
            // A quoted field: up to the closing quote; "" stands for one quote.
            quoted = true;
            const qsizetype start = ++i;
            bool doubled = false;
            qsizetype close = 0;
            for (;;) {
                close = text.indexOf(u'"', i);
                if (close < 0)
                    return std::nullopt; // the quote never closes
                // For "a""b" the first quote found is followed by another, so the search resumes
                // behind the pair and ends at the last quote; the piece is a""b, marked for
                // undoubling.
                i = close + 1;
                if (i < n && s[i] == u'"') {
                    doubled = true;
                    ++i;
                } else {
                    break;
                }
            }
            if (i < n && s[i] != u',' && !isBreak(s[i]))
                return std::nullopt; // text after the closing quote
            pieces.append({QStringView(s + start, close - start), doubled});
        } else {
            qsizetype end = i;
            while (end < n && s[end] != u',' && !isBreak(s[end]))
                ++end;
            pieces.append({QStringView(s + i, end - i)});
            i = end;
        }
        if (i < n && s[i] == u',') {
            // A comma promises another field. Before a line break the next pass finds it empty,
            // but at the end of the text there is no next pass, so it is added here: "a," has two
            // fields.
            ++i;
            if (i == n)
                pieces.append({}); // a last field left empty
            else
                continue;
        }
        // The end of a record. A blank line between records holds no record.
        if (!(pieces.size() == 1 && pieces[0].raw.isEmpty() && !quoted)) {
            CsvRecordText record;
            qsizetype size = 0;
            for (const Piece& piece : pieces)
                size += piece.raw.size();
            record.text_.reserve(size);
            for (const Piece& piece : pieces) {
                if (!piece.doubledQuotes) {
                    record.text_.append(piece.raw);
                } else {
                    for (qsizetype k = 0; k < piece.raw.size(); ++k) {
                        record.text_.append(piece.raw[k]);
                        if (piece.raw[k] == u'"')
                            ++k; // the second quote of a pair
                    }
                }
                // Fields lie end to end in one string, each known by where it ends: "ab", "" and
                // "c" give "abc" with ends 2, 2 and 3.
                record.ends_.append(record.text_.size());
            }
            records << std::move(record);
        }
        pieces.clear();
        if (i < n)
            i += (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ? 2 : 1;
    }
    return records;
}

std::optional<QList<QStringList>> ParseCsv(const QByteArray& contents) {
    const std::optional<QList<CsvRecordText>> scanned = ScanCsv(contents);
    if (!scanned)
        return std::nullopt;
    QList<QStringList> records;
    records.reserve(scanned->size());
    for (const CsvRecordText& record : *scanned)
        records << record.fields();
    return records;
}

CsvRecordText CsvRecordText::FromFields(const QStringList& fields) {
    CsvRecordText record;
    for (const QString& field : fields) {
        record.text_ += field;
        record.ends_.append(record.text_.size());
    }
    return record;
}

// A field starts where the one before it ends. An index out of range gives an empty view. The view
// points into this record's text and lasts only as long as that does.
QStringView CsvRecordText::view(qsizetype field) const {
    if (field < 0 || field >= ends_.size())
        return {};
    const qsizetype start = field == 0 ? 0 : ends_[field - 1];
    return QStringView(text_).sliced(start, ends_[field] - start);
}

QStringList CsvRecordText::fields() const {
    QStringList list;
    list.reserve(ends_.size());
    for (qsizetype f = 0; f < ends_.size(); ++f)
        list << field(f);
    return list;
}

CsvDataFile JournalFile() {
    return {JournalName, JournalHeader(), QStringLiteral("journal"),
            QStringLiteral("The invoice journal")};
}

// Every failure sets *fault, which must not be null, and returns nothing. A file without any
// record passes, with an empty list; otherwise the header must match and each record must have as
// many fields as it.
std::optional<CsvFileContents> ReadCsvDataFile(const CsvDataFile& file, QString* fault) {
    const QFileInfo info(DataFilePath(file.name));
    if (!info.isFile()) {
        *fault = QStringLiteral("it is not an ordinary file");
        return std::nullopt;
    }
    CsvFileContents contents;
    try {
        OpenInputFile(file.name);
        const int number = FileNumber;
        contents.bytes = ReadOpenFile(number, info.size() + 1);
        CloseFile(number);
    } catch (const LorvexFailure& failure) {
        // A failed read skips CloseFile, so closing is done here. The fault keeps what follows the
        // last "Error: ", or the whole message when that is absent.
        CloseAllFiles();
        *fault = failure.message().section(QStringLiteral("Error: "), -1);
        return std::nullopt;
    }
    std::optional<QList<CsvRecordText>> records = ScanCsv(contents.bytes);
    if (!records) {
        *fault = QStringLiteral("it is not well-formed CSV in UTF-8");
        return std::nullopt;
    }
    if (!records->isEmpty() && records->first().fields() != file.header) {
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
    contents.records = std::move(*records);
    return contents;
}

// Renames "journal.csv" to "journal unreadable.csv", or to "journal unreadable (2).csv" when that
// is taken, then tells the user. It writes no new file itself.
void SetAsideUnreadable(const CsvDataFile& file, const QString& fault) {
    // Kept aside as it is, under a name that takes nothing else's place.
    const QFileInfo info(file.name);
    const QString folder = info.path();
    const QString aside =
        FreeFileName(DataFilePath(folder), info.completeBaseName() + QStringLiteral(" unreadable"),
                     u'.' + info.suffix());
    RenameDataFile(file.name, folder + u'/' + aside);
    Services::MsgBox(QStringList{
        QStringLiteral("%1 %2 could not be read: %3.")
            .arg(file.title, QDir::toNativeSeparators(DataFilePath(file.name)), fault),
        QStringLiteral("It was kept as %1 and a new %2 was started.")
            .arg(QDir::toNativeSeparators(DataFilePath(folder + u'/' + aside)), file.noun)});
}

// Drops one leading apostrophe, but only before a character that could make a spreadsheet take the
// field for a formula: '-5.00 becomes -5.00, while 'tis stays whole.
QStringView JournalText(QStringView field) {
    if (field.size() >= 2 && field[0] == u'\'' && QStringView(u"=+-@\t\r").contains(field[1]))
        return field.sliced(1);
    return field;
}

// An empty field counts as 0; other text that is no amount gives nothing. "-12.50" is read as 1250
// cents and returned as -125000 units, while ".50" is refused for want of a digit before the stop.
std::optional<Money> JournalAmount(QStringView field) {
    const QStringView text = JournalText(field);
    if (text.isEmpty())
        return Money();
    // Only what PlainAmount writes: an optional minus, digits, a full stop and two digits.
    const qsizetype n = text.size();
    const bool negative = text.startsWith(u'-');
    const qsizetype first = negative ? 1 : 0;
    if (n - first < 4 || text[n - 3] != u'.')
        return std::nullopt;
    // The amount in cents, refused before it leaves the money type's range.
    constexpr std::uint64_t Limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) / 100;
    std::uint64_t cents = 0;
    for (qsizetype k = first; k < n; ++k) {
        if (k == n - 3)
            continue;
        const char16_t c = text[k].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The previous value was at most Limit, so this step cannot overflow the unsigned type,
        // and the later × 100 fits the signed one.
        cents = cents * 10 + (c - u'0');
        if (cents > Limit)
            return std::nullopt;
    }
    const auto units = std::int64_t(cents) * 100;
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
    // Digits in the right places may still name no day: "2026-02-30" ends up as an invalid date
    // here.
    const QDate date(parts[0], parts[1], parts[2]);
    return date.isValid() ? date : QDate();
}

// Gives an empty path unless the entry's relative path stays below the folder once ".." is
// resolved. The slash in the last test matters: without it a sibling folder whose name merely
// begins the same would pass.
QString PdfFilePath(const JournalEntry& entry) {
    const QString relative = entry.text(PdfFileColumn);
    const QString folder = QDir::cleanPath(DataFilePath(FolderName));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(u'\\'))
        return QString();
    const QString path = QDir::cleanPath(folder + u'/' + relative);
    return path.startsWith(folder + u'/') ? path : QString();
}

// Skips the header at index 0. An entry with an unreadable date or amount is kept, and its line is
// named once in the faults however many of its fields failed.
JournalContents JournalEntries(const QList<CsvRecordText>& records) {
    // The position here is the index into entry.amounts and into the sums, so the order must match
    // SumColumn.
    static constexpr std::array<JournalColumn, SumCount> summed{
        SubTotalColumn, TaxColumn, LaborColumn, ShippingColumn, MiscellaneousColumn, TotalColumn};
    JournalContents contents;
    contents.entries.reserve(records.size());
    for (qsizetype i = 1; i < records.size(); ++i) {
        JournalEntry entry;
        entry.line = int(i + 1);
        entry.record = records[i];
        entry.date = JournalDate(entry.view(DateColumn));
        for (int s = 0; s < SumCount; ++s) {
            const std::optional<Money> amount = JournalAmount(entry.view(summed[s]));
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

// Year 0 takes everything, even an invalid date. Otherwise a quarter, when set, wins over the
// month: May gives (5 - 1) / 3 + 1 = 2. With both 0 the whole year counts.
bool Period::contains(const QDate& date) const {
    if (year == 0)
        return true;
    if (!date.isValid() || date.year() != year)
        return false;
    if (quarter != 0)
        return (date.month() - 1) / 3 + 1 == quarter;
    return month == 0 || date.month() == month;
}

// A sum once emptied stays empty, so a partial total is never shown as complete. An entry with any
// unread amount empties the sums of all columns, as amountsRead does not say which one failed; an
// overflow empties only its own. The count rises in either case.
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

} // namespace InvoiceArchive
