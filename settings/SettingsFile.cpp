// The format the two settings files share: items separated by commas or line ends, texts quoted
// in windows-1252, Booleans and check-box states as bare words.
#include "settings/SettingsFile.h"

#include "app/Codepage.h"
#include "app/FileRoutines.h"

namespace Settings {
namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A bare word enclosed in number signs (#TRUE#, #FALSE#, #NULL#, a #date#) is not a text.
bool isHashWord(const DataItem& item) {
    return !item.quoted && item.bytes.size() >= 2 && item.bytes.startsWith('#') &&
           item.bytes.endsWith('#');
}

} // namespace

// Splits the first `wanted` items off a file's bytes. Items are separated by commas or by line
// ends (CR LF, a lone CR or LF, or a run of them); a quoted item runs to its closing quote, and
// anything between that quote and the next separator is dropped. A quote left open ends at the
// line end, so a stray quote cannot swallow the items of the following lines. Each step takes
// at least one byte, so any content ends after one pass.
QList<DataItem> splitItems(const QByteArray& data, int wanted) {
    QList<DataItem> items;
    const qsizetype n = data.size();
    qsizetype pos = 0;
    while (items.size() < wanted && pos < n) {
        while (pos < n && isBlank(data[pos]))
            ++pos;
        if (pos >= n)
            break;
        DataItem item;
        if (data[pos] == '"') {
            item.quoted = true;
            const qsizetype start = ++pos;
            while (pos < n && data[pos] != '"' && !isLineEnd(data[pos]))
                ++pos;
            item.bytes = data.mid(start, pos - start);
            while (pos < n && data[pos] != ',' && !isLineEnd(data[pos]))
                ++pos;
        } else {
            const qsizetype start = pos;
            while (pos < n && data[pos] != ',' && !isLineEnd(data[pos]))
                ++pos;
            item.bytes = data.mid(start, pos - start).trimmed();
        }
        items.append(item);
        if (pos < n && data[pos] == ',')
            ++pos;
        else
            while (pos < n && isLineEnd(data[pos]))
                ++pos;
    }
    return items;
}

// The item's text, or `fallback` when there is no item or it is not a text.
QString textItem(const QList<DataItem>& items, int index, const QString& fallback) {
    if (index >= items.size() || isHashWord(items[index]))
        return fallback;
    return FromAnsi(items[index].bytes);
}

bool booleanItem(const QList<DataItem>& items, int index, bool fallback) {
    if (index >= items.size() || items[index].quoted)
        return fallback;
    const QByteArray word = items[index].bytes.toUpper();
    if (word == "#TRUE#")
        return true;
    if (word == "#FALSE#")
        return false;
    return fallback;
}

// A check-box state: 0 or 1 written as bare digits; anything else keeps the fallback.
quint8 stateItem(const QList<DataItem>& items, int index, quint8 fallback) {
    if (index >= items.size() || items[index].quoted)
        return fallback;
    const QByteArray& digits = items[index].bytes;
    if (digits.isEmpty())
        return fallback;
    for (char c : digits)
        if (c < '0' || c > '9')
            return fallback;
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok && (value == 0 || value == 1) ? static_cast<quint8>(value) : fallback;
}

// A text as a quoted item. The format has no escape for a quote, and a line end would end the
// item: neither may reach the file.
QByteArray quoted(QString text) {
    text.replace(u'"', u'\'');
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return '"' + ToAnsi(text) + '"';
}

QByteArray boolean(bool value) {
    return value ? QByteArrayLiteral("#TRUE#") : QByteArrayLiteral("#FALSE#");
}

QByteArray state(quint8 value) {
    return QByteArray::number(value);
}

QByteArray readWholeFile(const QString& name) {
    return FileRoutines::ReadDataFile(name).bytes;
}

} // namespace Settings
