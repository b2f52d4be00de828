// The format the two settings files share: items separated by commas or line ends, texts quoted
// in windows-1252, Booleans and check-box states as bare words.
#include "settings/SettingsFile.h"

#include "app/Codepage.h"
#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "settings/InvoiceOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <limits>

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

// Bytes windows-1252 leaves undefined.
bool undefinedInCodePage(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Whether an item has the form its place asks for: 'B' a Boolean, 'S' a check-box state (0 or
// 1), 'T' a text (quoted, or a bare word that is no #word#).
QString wrongForm(const DataItem& item, char form) {
    switch (form) {
    case 'B': {
        const QByteArray word = item.bytes.toUpper();
        return !item.quoted && (word == "#TRUE#" || word == "#FALSE#")
                   ? QString()
                   : QStringLiteral("#TRUE# or #FALSE#");
    }
    case 'S': {
        bool digits = !item.quoted && !item.bytes.isEmpty();
        for (char c : item.bytes)
            digits = digits && c >= '0' && c <= '9';
        const int value = digits ? item.bytes.toInt() : -1;
        return value == 0 || value == 1 ? QString() : QStringLiteral("a check-box state, 0 or 1");
    }
    default:
        return isHashWord(item) ? QStringLiteral("a text") : QString();
    }
}

// What start-up found that the setup window is to show and the user to save.
std::optional<SetupDemand> pendingSetup;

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
            item.open = pos >= n || data[pos] != '"';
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

// Why a settings file's bytes cannot be read whole as the items of `forms`; empty when they can.
QString fileFault(const QByteArray& bytes, const char* forms) {
    const int wanted = static_cast<int>(qstrlen(forms));
    bool blank = true;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\r' && c != '\n' && c != '\t') || b == 0x7F)
            return QStringLiteral("it is not text");
        if (undefinedInCodePage(c))
            return QStringLiteral("it holds bytes that are no characters of windows-1252");
        blank = blank && (isBlank(c) || isLineEnd(c));
    }
    if (blank)
        return QStringLiteral("it is empty");
    const QList<DataItem> items = splitItems(bytes, std::numeric_limits<int>::max());
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].open)
            return QStringLiteral("the quote of item %1 is left open").arg(i + 1);
    if (items.size() != wanted)
        return QStringLiteral("it holds %1 items instead of %2").arg(items.size()).arg(wanted);
    for (int i = 0; i < wanted; ++i)
        if (const QString form = wrongForm(items[i], forms[i]); !form.isEmpty())
            return QStringLiteral("item %1 is not %2").arg(i + 1).arg(form);
    return QString();
}

// A settings file's bytes when it reads whole. One that is present but cannot be read whole is
// set aside and named; the copy in Backup takes its place when that copy reads whole, and
// otherwise the first-run values stand and the setup window is to show them. nullopt without a
// file that reads whole.
std::optional<QByteArray> readSettingsFile(const QString& name, const char* forms,
                                           const QString& title) {
    const FileRoutines::DataFileEntry entry = FileRoutines::DataFileEntryOf(name);
    QString fault;
    QByteArray bytes;
    if (entry.kind == FileRoutines::DataFileEntry::Kind::Other) {
        fault = QStringLiteral("it is %1").arg(entry.what);
    } else if (entry.kind == FileRoutines::DataFileEntry::Kind::Missing) {
        // Restored silently from Backup, as any missing data file is.
        if (!FileRoutines::DataFileExists(name))
            return std::nullopt;
        bytes = FileRoutines::ReadDataFile(name).bytes;
        fault = fileFault(bytes, forms);
    } else {
        // An ordinary file, or a link: never restored through, and read through only when it leads
        // to an ordinary file (a link to anything else fails here, named with the reason).
        if (entry.kind == FileRoutines::DataFileEntry::Kind::Link)
            FileRoutines::DataFileExists(name);
        const FileRoutines::DataFileBytes read = FileRoutines::ReadDataFile(name);
        bytes = read.bytes;
        fault = read.cut ? QStringLiteral("it is longer than a settings file can be")
                         : fileFault(bytes, forms);
    }
    if (fault.isEmpty())
        return bytes;
    const QString shownName = QDir::toNativeSeparators(FileRoutines::DataFilePath(name));
    const QString aside = FileRoutines::SetDataFileAside(name);
    const QString shownAside = QDir::toNativeSeparators(FileRoutines::DataFilePath(aside));
    QStringList message{QStringLiteral("%1 %2 could not be read: %3.").arg(title, shownName, fault),
                        QStringLiteral("It was kept as %1.").arg(shownAside)};
    const QString backup = FileRoutines::BackupFilePath(name);
    if (QFileInfo(backup).isFile()) {
        QFile copy(backup);
        const bool read = copy.open(QIODevice::ReadOnly);
        const QByteArray copyBytes =
            read ? copy.read(FileRoutines::DataFileLimit + 1) : QByteArray();
        copy.close();
        if (read && copyBytes.size() <= FileRoutines::DataFileLimit &&
            fileFault(copyBytes, forms).isEmpty() && FileRoutines::DataFileExists(name)) {
            message << QStringLiteral("The copy in %1 was restored in its place.")
                           .arg(QDir::toNativeSeparators(backup));
            Services::MsgBox(message, ProgramTitle());
            return FileRoutines::ReadDataFile(name).bytes;
        }
    }
    message << QStringLiteral("The setup window opens with the first-run entries: check them "
                              "and save them before making an invoice.");
    Services::MsgBox(message, ProgramTitle());
    demandSetup(QStringLiteral("%1 could not be read and was kept as %2; first-run entries are "
                               "shown.")
                    .arg(shownName, shownAside),
                SetupBox::None);
    return std::nullopt;
}

void demandSetup(const QString& line, SetupBox box) {
    if (!pendingSetup)
        pendingSetup = SetupDemand{};
    if (!line.isEmpty())
        pendingSetup->lines << line;
    if (pendingSetup->box == SetupBox::None)
        pendingSetup->box = box;
}

QString SettingsFileFault(const QByteArray& bytes, bool optionsFile) {
    return fileFault(bytes, optionsFile ? OptionForms : BusinessForms);
}

std::optional<SetupDemand> PendingSetup() {
    return pendingSetup;
}

void ClearPendingSetup() {
    pendingSetup.reset();
}

} // namespace Settings
