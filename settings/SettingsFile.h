#pragma once
// The format the two settings files share (MyBusinessData.txt, FreeInfo.txt): the items of a
// file and the items as written. Their readers and writers are BusinessIdentity and
// InvoiceOptions.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace Settings {

// One item of a data line as written: quoted text, or a bare word (#TRUE#, a number).
struct DataItem {
    bool quoted = false;
    QByteArray bytes; // between the quotes, or the bare word without surrounding blanks
};

// Splits the first `wanted` items off a file's bytes (commas or line ends between them; a quoted
// item runs to its closing quote or the line end).
QList<DataItem> splitItems(const QByteArray& data, int wanted);
// The item's text, or `fallback` when there is no item or it is not a text.
QString textItem(const QList<DataItem>& items, int index, const QString& fallback);
// The item's #TRUE# or #FALSE#, else `fallback`.
bool booleanItem(const QList<DataItem>& items, int index, bool fallback);
// A check-box state: 0 or 1 written as bare digits; anything else keeps the fallback.
quint8 stateItem(const QList<DataItem>& items, int index, quint8 fallback);
// A text as a quoted item; a Boolean and a check-box state as bare words.
QByteArray quoted(QString text);
QByteArray boolean(bool value);
QByteArray state(quint8 value);
// The whole file (ReadDataFile).
QByteArray readWholeFile(const QString& name);

} // namespace Settings
