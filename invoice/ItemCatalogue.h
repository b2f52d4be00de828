#pragma once
// The read-only item catalogue, OLInventoriedItems.txt: fixed 104-byte records whose first 50
// bytes are a windows-1252 description.
#include <QByteArray>
#include <QStringList>
#include <optional>

namespace ItemCatalogue {
constexpr int RecordLength = 104;
constexpr int DescriptionLength = 50;
// The second text field after the description: the item's code.
constexpr int CodeLength = 20;
constexpr int MaxRecords = 254;

// The descriptions of a catalogue's bytes, trimmed, in file order.
QStringList DescriptionsOf(const QByteArray& bytes);
// The codes of a catalogue's bytes (the 20 bytes after each description, windows-1252), trimmed,
// in file order, one for each description; empty where a record has none.
QStringList CodesOf(const QByteArray& bytes);

struct Catalogue {
    QStringList descriptions;
    QStringList codes; // one for each description
};
// Reads the catalogue of the program folder (restored from Backup when only a copy is there);
// nullopt when there is none.
std::optional<Catalogue> ReadCatalogue();
// Its descriptions alone.
std::optional<QStringList> ReadItemCatalogue();
} // namespace ItemCatalogue
