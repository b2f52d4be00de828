#include "invoice/ItemCatalogue.h"

#include "app/Codepage.h"
#include "app/FileRoutines.h"
#include "app/TrimSpaces.h"

namespace ItemCatalogue {
namespace {

const QString FileName = QStringLiteral("/OLInventoriedItems.txt");

// Number of records of a file length: length / 104 rounded to the nearest whole number, a half
// going to the even neighbour, so that a trailing fragment of more than half a record counts.
qint64 recordCount(qint64 length) {
    const qint64 whole = length / RecordLength;
    const qint64 rest = length % RecordLength;
    if (2 * rest > RecordLength || (2 * rest == RecordLength && whole % 2 == 1))
        return whole + 1;
    return whole;
}

} // namespace

QStringList DescriptionsOf(const QByteArray& bytes) {
    const qint64 count = qMin<qint64>(recordCount(bytes.size()), MaxRecords);
    QStringList descriptions;
    descriptions.reserve(count);
    for (qint64 record = 0; record < count; ++record) {
        // Bytes beyond the end of an incomplete last record read as spaces.
        QByteArray description = bytes.mid(record * RecordLength, DescriptionLength);
        description.append(DescriptionLength - description.size(), ' ');
        descriptions.append(TrimSpaces(FromAnsi(description)));
    }
    return descriptions;
}

QStringList CodesOf(const QByteArray& bytes) {
    const qint64 count = qMin<qint64>(recordCount(bytes.size()), MaxRecords);
    QStringList codes;
    codes.reserve(count);
    for (qint64 record = 0; record < count; ++record) {
        QByteArray code = bytes.mid(record * RecordLength + DescriptionLength, CodeLength);
        code.append(CodeLength - code.size(), ' ');
        codes.append(TrimSpaces(FromAnsi(code)));
    }
    return codes;
}

std::optional<Catalogue> ReadCatalogue() {
    if (!FileRoutines::DataFileExists(FileName))
        return std::nullopt;
    // Only the records that can be listed are read, however large the file is.
    const QByteArray bytes =
        FileRoutines::ReadDataFile(FileName, qint64(MaxRecords) * RecordLength).bytes;
    return Catalogue{DescriptionsOf(bytes), CodesOf(bytes)};
}

std::optional<QStringList> ReadItemCatalogue() {
    if (auto catalogue = ReadCatalogue())
        return catalogue->descriptions;
    return std::nullopt;
}

} // namespace ItemCatalogue
