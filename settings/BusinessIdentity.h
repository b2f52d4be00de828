#pragma once
// The business identity file, MyBusinessData.txt: one line of nine quoted fields in the order
// Name, Address, POBox, City, St, Zip, Tel, Fax, FEIN, separated by commas, ended by CR LF, in
// windows-1252.
#include "app/LorvexVariables.h"

#include <QByteArray>

namespace Settings {
inline const QString BusinessFile = QStringLiteral("/MyBusinessData.txt");

// Reads the record from a file's bytes. Never fails: an item that is missing or is not a text
// (a #TRUE#-like item) leaves its field empty; items after the ninth are ignored.
BusinessIdentityRecord ParseBusinessIdentity(const QByteArray& contents);
// The whole file for a record. A double quote in a field is written as "'" and a line break as a
// space, so that the file always reads back as nine items.
QByteArray FormatBusinessIdentity(const BusinessIdentityRecord& record);

// Fills BusinessIdentity from the file (restored from Backup when only a copy exists there).
// Without a file the record stays as it is (empty at start-up). A file present that cannot be
// read whole is set aside and named, as FreeInfo.txt is (ReadInvoiceOptions): the copy in Backup
// takes its place when it reads whole, else the record stays empty and the setup is pending.
void LoadBusinessIdentity();
// Rewrites the file from BusinessIdentity (atomically: a failed write keeps the old file).
void SaveBusinessIdentity();
} // namespace Settings
