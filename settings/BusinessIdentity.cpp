// The business identity and its file, MyBusinessData.txt.
#include "settings/BusinessIdentity.h"

#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "settings/SettingsFile.h"

namespace Settings {

BusinessIdentityRecord ParseBusinessIdentity(const QByteArray& contents) {
    const QList<DataItem> items = splitItems(contents, 9);
    BusinessIdentityRecord record;
    // Positions here are the file's positions and must match the list in FormatBusinessIdentity:
    // index 3 is City in both, and a swap in one alone would load values into the wrong fields.
    QString* fields[] = {&record.Name, &record.Address, &record.POBox, &record.City, &record.St,
                         &record.Zip,  &record.Tel,     &record.Fax,   &record.FEIN};
    for (int i = 0; i < 9; ++i)
        *fields[i] = textItem(items, i, QString());
    return record;
}

QByteArray FormatBusinessIdentity(const BusinessIdentityRecord& record) {
    const QString* fields[] = {&record.Name, &record.Address, &record.POBox,
                               &record.City, &record.St,      &record.Zip,
                               &record.Tel,  &record.Fax,     &record.FEIN};
    QByteArrayList items;
    // An empty field still adds its item, so later ones keep their place: with only Name and City
    // set, City is still fourth.
    for (const QString* field : fields)
        items << quoted(*field);
    return items.join(',') + "\r\n";
}

void LoadBusinessIdentity() {
    const std::optional<QByteArray> bytes =
        readSettingsFile(BusinessFile, BusinessForms, QStringLiteral("The business information"));
    // Replaces the whole record, so a field the file lacks becomes empty instead of keeping its
    // earlier value.
    if (bytes)
        BusinessIdentity = ParseBusinessIdentity(*bytes);
}

void SaveBusinessIdentity() {
    FileRoutines::ReplaceDataFile(BusinessFile, FormatBusinessIdentity(BusinessIdentity));
}

} // namespace Settings
