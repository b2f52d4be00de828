#pragma once
// The format the two settings files share (MyBusinessData.txt, FreeInfo.txt): the items of a
// file and the items as written. Their readers and writers are BusinessIdentity and
// InvoiceOptions.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace Settings {

enum class SetupBox; // settings/InvoiceOptions.h

// One item of a data line as written: quoted text, or a bare word (#TRUE#, a number).
struct DataItem {
    bool quoted = false;
    bool open = false; // a quote left open: the item ran to the line end
    QByteArray bytes;  // between the quotes, or the bare word without surrounding blanks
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

// The forms of a file's items, one letter an item: 'B' a Boolean, 'S' a check-box state (0 or
// 1), 'T' a text.
inline constexpr const char* OptionForms = "BBBBBTSSSTSTTSBBBB";
inline constexpr const char* BusinessForms = "TTTTTTTTT";
// Why a settings file's bytes cannot be read whole as the items of `forms`; empty when they can.
QString fileFault(const QByteArray& bytes, const char* forms);
// A settings file's bytes when it reads whole. One that is present but cannot be read whole (or
// is no ordinary file) is set aside and named in a message titled by `title`; the copy in Backup
// takes its place when that copy reads whole, and otherwise the first-run values stand and the
// setup is pending (PendingSetup). nullopt without a file that reads whole.
std::optional<QByteArray> readSettingsFile(const QString& name, const char* forms,
                                           const QString& title);
// Adds a line to what the setup window is to show (PendingSetup), and the box to correct unless
// one is named already.
void demandSetup(const QString& line, SetupBox box);

} // namespace Settings
