#pragma once
// The read-only item catalogue, OLInventoriedItems.txt: fixed 104-byte records whose first 50
// bytes are a windows-1252 description.
#include <QByteArray>
#include <QStringList>
#include <optional>

namespace ItemCatalogue {
constexpr int RecordLength = 104;
constexpr int DescriptionLength = 50;
constexpr int MaxRecords = 254;

// The descriptions of a catalogue's bytes, trimmed, in file order.
QStringList DescriptionsOf(const QByteArray& bytes);
// Reads the catalogue of the program folder (restored from Backup when only a copy is there);
// nullopt when there is none.
std::optional<QStringList> ReadItemCatalogue();
} // namespace ItemCatalogue
