// The two settings files: MyBusinessData.txt and FreeInfo.txt.
#include "app/Codepage.h"
#include "app/LorvexRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "invoice/InvoiceTotals.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <limits>
#include <optional>

namespace LorvexRoutines {
namespace {

// One item of a data line as written: quoted text, or a bare word (#TRUE#, a number).
struct DataItem {
    bool quoted = false;
    bool open = false; // a quote left open: the item ran to the line end
    QByteArray bytes;  // between the quotes, or the bare word without surrounding blanks
};

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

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

// A bare word enclosed in number signs (#TRUE#, #FALSE#, #NULL#, a #date#) is not a text.
bool isHashWord(const DataItem& item) {
    return !item.quoted && item.bytes.size() >= 2 && item.bytes.startsWith('#') &&
           item.bytes.endsWith('#');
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

constexpr const char* OptionForms = "BBBBBTSSSTSTTSBBBB";
constexpr const char* BusinessForms = "TTTTTTTTT";

// What start-up found that the setup window is to show and the user to save.
std::optional<SetupDemand> pendingSetup;

void demandSetup(const QString& line, SetupBox box) {
    if (!pendingSetup)
        pendingSetup = SetupDemand{};
    if (!line.isEmpty())
        pendingSetup->lines << line;
    if (pendingSetup->box == SetupBox::None)
        pendingSetup->box = box;
}

// A settings file's bytes when it reads whole. One that is present but cannot be read whole is
// set aside and named; the copy in Backup takes its place when that copy reads whole, and
// otherwise the first-run values stand and the setup window is to show them. nullopt without a
// file that reads whole.
std::optional<QByteArray> readSettingsFile(const QString& name, const char* forms,
                                           const QString& title) {
    const DataFileEntry entry = DataFileEntryOf(name);
    QString fault;
    QByteArray bytes;
    if (entry.kind == DataFileEntry::Kind::Other) {
        fault = QStringLiteral("it is %1").arg(entry.what);
    } else if (entry.kind == DataFileEntry::Kind::Missing) {
        // Restored silently from Backup, as any missing data file is.
        if (!DataFileExists(name))
            return std::nullopt;
        bytes = ReadDataFile(name).bytes;
        fault = fileFault(bytes, forms);
    } else {
        // An ordinary file, or a link: never restored through, and read through only when it leads
        // to an ordinary file (a link to anything else fails here, named with the reason).
        if (entry.kind == DataFileEntry::Kind::Link)
            DataFileExists(name);
        const DataFileBytes read = ReadDataFile(name);
        bytes = read.bytes;
        fault = read.cut ? QStringLiteral("it is longer than a settings file can be")
                         : fileFault(bytes, forms);
    }
    if (fault.isEmpty())
        return bytes;
    const QString shownName = QDir::toNativeSeparators(DataFilePath(name));
    const QString aside = SetDataFileAside(name);
    const QString shownAside = QDir::toNativeSeparators(DataFilePath(aside));
    QStringList message{QStringLiteral("%1 %2 could not be read: %3.").arg(title, shownName, fault),
                        QStringLiteral("It was kept as %1.").arg(shownAside)};
    const QString backup = BackupFilePath(name);
    if (QFileInfo(backup).isFile()) {
        QFile copy(backup);
        const bool read = copy.open(QIODevice::ReadOnly);
        const QByteArray copyBytes = read ? copy.read(DataFileLimit + 1) : QByteArray();
        copy.close();
        if (read && copyBytes.size() <= DataFileLimit && fileFault(copyBytes, forms).isEmpty() &&
            DataFileExists(name)) {
            message << QStringLiteral("The copy in %1 was restored in its place.")
                           .arg(QDir::toNativeSeparators(backup));
            Services::MsgBox(message, ProgramTitle());
            return ReadDataFile(name).bytes;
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

} // namespace

QString SettingsFileFault(const QByteArray& bytes, bool optionsFile) {
    return fileFault(bytes, optionsFile ? OptionForms : BusinessForms);
}

std::optional<SetupDemand> PendingSetup() {
    return pendingSetup;
}

void ClearPendingSetup() {
    pendingSetup.reset();
}

BusinessIdentityRecord ParseBusinessIdentity(const QByteArray& contents) {
    const QList<DataItem> items = splitItems(contents, 9);
    BusinessIdentityRecord record;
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
    for (const QString* field : fields)
        items << quoted(*field);
    return items.join(',') + "\r\n";
}

void LoadBusinessIdentity() {
    const std::optional<QByteArray> bytes =
        readSettingsFile(BusinessFile, BusinessForms, QStringLiteral("The business information"));
    if (bytes)
        BusinessIdentity = ParseBusinessIdentity(*bytes);
}

void SaveBusinessIdentity() {
    ReplaceDataFile(BusinessFile, FormatBusinessIdentity(BusinessIdentity));
}

InvoiceOptionValues ParseInvoiceOptions(const QByteArray& contents) {
    const QList<DataItem> items = splitItems(contents, 18);
    InvoiceOptionValues v; // first-run defaults, kept where an item is missing or wrong
    v.optAll = booleanItem(items, 0, v.optAll);
    v.optMaterial = booleanItem(items, 1, v.optMaterial);
    v.optNoTax = booleanItem(items, 2, v.optNoTax);
    v.optFlat = booleanItem(items, 3, v.optFlat);
    v.optCal = booleanItem(items, 4, v.optCal);
    v.cboRate = textItem(items, 5, v.cboRate);
    v.ckLabor = stateItem(items, 6, v.ckLabor);
    v.ckShipping = stateItem(items, 7, v.ckShipping);
    v.ckMisc = stateItem(items, 8, v.ckMisc);
    v.txtRate = textItem(items, 9, v.txtRate);
    v.ckColor = stateItem(items, 10, v.ckColor);
    v.cboDiscount = textItem(items, 11, v.cboDiscount);
    v.cboDays = textItem(items, 12, v.cboDays);
    v.ckDiscount = stateItem(items, 13, v.ckDiscount);
    v.optPlain = booleanItem(items, 14, v.optPlain);
    v.optReturn = booleanItem(items, 15, v.optReturn);
    v.SoundAlarm = booleanItem(items, 16, v.SoundAlarm);
    v.ShowPrompts = booleanItem(items, 17, v.ShowPrompts);
    return v;
}

QByteArray FormatInvoiceOptions(const InvoiceOptionValues& v) {
    const QByteArrayList items{
        boolean(v.optAll),     boolean(v.optMaterial), boolean(v.optNoTax), boolean(v.optFlat),
        boolean(v.optCal),     quoted(v.cboRate),      state(v.ckLabor),    state(v.ckShipping),
        state(v.ckMisc),       quoted(v.txtRate),      state(v.ckColor),    quoted(v.cboDiscount),
        quoted(v.cboDays),     state(v.ckDiscount),    boolean(v.optPlain), boolean(v.optReturn),
        boolean(v.SoundAlarm), boolean(v.ShowPrompts)};
    return items.join(',') + "\r\n";
}

namespace {
InvoiceOptionValues currentOptions;
// The file's values behind currentOptions, until something else is put in force.
std::optional<InvoiceOptionValues> optionsAsRead;

// One exclusive group put in file order: selecting a button clears the others, clearing touches
// no other, so the last button marked selected stays selected.
void keepLastSelected(std::initializer_list<bool*> group) {
    bool* selected = nullptr;
    for (bool* button : group)
        if (*button)
            selected = button;
    for (bool* button : group)
        *button = button == selected;
}

// A number text put into its box and read back: shown with the locale's decimal point, given
// back with a full stop.
QString numberAsShown(const QString& text) {
    return OptionNumberText(LocaleNumberText(text).left(BoxTextLimit));
}
} // namespace

InvoiceOptionValues OptionsAsShown(const InvoiceOptionValues& values) {
    InvoiceOptionValues v = values;
    keepLastSelected({&v.optAll, &v.optMaterial, &v.optNoTax});
    keepLastSelected({&v.optFlat, &v.optCal});
    keepLastSelected({&v.optPlain, &v.optReturn});
    v.cboRate = numberAsShown(v.cboRate);
    v.txtRate = numberAsShown(v.txtRate);
    v.cboDiscount = numberAsShown(v.cboDiscount);
    v.cboDays = v.cboDays.left(BoxTextLimit);
    return v;
}

namespace {
// The options with the program aids as they stand now (the variables the whole program reads).
InvoiceOptionValues withProgramAids(InvoiceOptionValues v) {
    v.SoundAlarm = SoundAlarm;
    v.ShowPrompts = ShowPrompts;
    return v;
}
} // namespace

InvoiceOptionValues CurrentInvoiceOptions() {
    return withProgramAids(currentOptions);
}

void SetCurrentInvoiceOptions(const InvoiceOptionValues& values) {
    currentOptions = values;
    optionsAsRead.reset();
}

InvoiceOptionValues InvoiceOptionsToShow() {
    return withProgramAids(optionsAsRead.value_or(currentOptions));
}

InvoiceOptionValues ReadInvoiceOptions() {
    InvoiceOptionValues values;
    if (const std::optional<QByteArray> bytes =
            readSettingsFile(OptionsFile, OptionForms, QStringLiteral("The invoice options")))
        values = ParseInvoiceOptions(*bytes);
    // A file that reads whole keeps an option outside what an invoice may use as it is: the
    // setup window opens on it, and no invoice is made until it is saved within bounds.
    if (const SetupDemand bound = OptionOutOfBounds(values); bound.box != SetupBox::None) {
        Services::MsgBox(QStringList{bound.lines.value(0),
                                     QStringLiteral("Correct it in the setup window and save it "
                                                    "before making an invoice.")},
                         ProgramTitle());
        demandSetup(bound.lines.value(0), bound.box);
    }
    SoundAlarm = values.SoundAlarm;
    ShowPrompts = values.ShowPrompts;
    SetCurrentInvoiceOptions(OptionsAsShown(values));
    optionsAsRead = values;
    return values;
}

void WriteInvoiceOptions(const InvoiceOptionValues& values) {
    ReplaceDataFile(OptionsFile, FormatInvoiceOptions(values));
}

QString OptionNumberText(const QString& boxText) {
    return FullStopNumberText(boxText).value_or(boxText);
}

namespace {
// A percentage an invoice may use: from 0 to below 100.
bool percentWithinBounds(const DecimalNumber& percent) {
    QString whole = percent.integerDigits;
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    bool zero = whole.isEmpty();
    for (QChar c : percent.fractionDigits)
        zero = zero && c == u'0';
    return (zero || !percent.negative) && whole.size() <= 2;
}

// The largest amount the money type holds in the currency's own unit, as the locale shows it.
QString largestAmountText() {
    std::int64_t units = std::numeric_limits<std::int64_t>::max();
    std::int64_t step = 1;
    for (int d = CurrencyDecimals(); d < 4; ++d)
        step *= 10;
    return FormatCurrency(Money::fromUnits(units - units % step));
}
} // namespace

SetupDemand OptionOutOfBounds(const InvoiceOptionValues& values) {
    const QString percentLine =
        QStringLiteral("FreeInfo.txt holds %1 of \"%2\", read as %3 %: it must be from 0 to "
                       "below 100 %.");
    const DecimalNumber tax = LeadingDecimal(values.cboRate);
    if (!percentWithinBounds(tax))
        return {{percentLine.arg(QStringLiteral("a tax rate"), values.cboRate,
                                 LocaleNumberText(FullStopText(tax)))},
                SetupBox::TaxRate};
    const DecimalNumber discount = LeadingDecimal(values.cboDiscount);
    if (!percentWithinBounds(discount))
        return {{percentLine.arg(QStringLiteral("a discount"), values.cboDiscount,
                                 LocaleNumberText(FullStopText(discount)))},
                SetupBox::Discount};
    if (const std::optional<DecimalNumber> rate = ReadFullStopNumber(values.txtRate))
        if (RoundedMoney(*rate, 4).status == MoneyReading::Status::TooLarge)
            return {{QStringLiteral("FreeInfo.txt holds an hourly rate of \"%1\": it must be no "
                                    "larger than %2.")
                         .arg(values.txtRate, largestAmountText())},
                    SetupBox::HourlyRate};
    return {};
}

QString UnsavableReason(const QString& name, const QString& text, SavedBox kind) {
    switch (kind) {
    case SavedBox::Text: {
        QStringList characters;
        for (char32_t c : UnsavableCharacters(text).toUcs4())
            characters << QString::fromUcs4(&c, 1);
        if (characters.isEmpty())
            return QString();
        return QStringLiteral("\"%1\" holds characters that the settings file cannot store: %2")
            .arg(name, characters.join(u' '));
    }
    case SavedBox::Amount:
        // An empty hourly rate is kept: flat labor needs none.
        if (text.isEmpty() || InvoiceTotals::PriceOf(text).ok())
            return QString();
        if (InvoiceTotals::PriceOf(text).status == MoneyReading::Status::TooLarge)
            return QStringLiteral("\"%1\" must be an amount no larger than %2: \"%3\"")
                .arg(name, largestAmountText(), text);
        return QStringLiteral("\"%1\" must be an amount of 0 or more with two decimals at most: "
                              "\"%2\"")
            .arg(name, text);
    case SavedBox::Percent: {
        const QString asSaved = OptionNumberText(text);
        const std::optional<DecimalNumber> percent = ReadFullStopNumber(asSaved);
        if (!percent)
            return QStringLiteral("\"%1\" must be a number of 0 or more: \"%2\"").arg(name, text);
        if (percentWithinBounds(*percent))
            return QString();
        // Where the reading turns on the group separator ("8.875" is 8875 under de_DE), say how
        // the text was read.
        const QString read = LocaleNumberText(asSaved);
        return QStringLiteral("\"%1\" must be a percentage from 0 to below 100: \"%2\"%3")
            .arg(name, text, read == text ? QString() : QStringLiteral(" reads as %1").arg(read));
    }
    }
    return QString();
}

} // namespace LorvexRoutines
