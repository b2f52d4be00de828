// BusinessDetails.ini: its reader and writer, its checks and the details in force.
#include "settings/BusinessDetails.h"

#include "app/FileRoutines.h"
#include "app/Money.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "settings/InvoiceOptions.h"
#include "settings/SettingsFile.h"
#include "settings/TaxIdentifiers.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace Settings {
using namespace FileRoutines;
namespace {

// The details in force, shared by the functions below: LoadBusinessDetails and
// SetCurrentBusinessDetails replace them, SaveBusinessDetails writes them out.
// CurrentBusinessDetails hands out a reference to this very object, so a caller that keeps it sees
// later changes.
BusinessDetailsRecord current;

// Ties a "Section/Name" key of the file to the record's member, so that reading, writing and
// trimming can loop over one table.
struct KeyField {
    const char* key;
    QString BusinessDetailsRecord::*field;
};
// Keys of one section must stay next to each other, as FormatBusinessDetails starts a new heading
// whenever the section changes from one row to the next. A field added here is read, written and
// trimmed at once, but its checks have to be added to BusinessDetailsRefusalsByKey.
constexpr KeyField keyFields[] = {
    {"Seller/Country", &BusinessDetailsRecord::Country},
    {"Seller/VatId", &BusinessDetailsRecord::VatId},
    {"Seller/TaxNumber", &BusinessDetailsRecord::TaxNumber},
    {"Seller/LegalId", &BusinessDetailsRecord::LegalId},
    {"Seller/ContactName", &BusinessDetailsRecord::ContactName},
    {"Seller/ContactPhone", &BusinessDetailsRecord::ContactPhone},
    {"Seller/ContactEmail", &BusinessDetailsRecord::ContactEmail},
    {"Payment/Iban", &BusinessDetailsRecord::Iban},
    {"Payment/Bic", &BusinessDetailsRecord::Bic},
    {"Payment/TermsDays", &BusinessDetailsRecord::TermsDays},
    {"EInvoice/Format", &BusinessDetailsRecord::Format},
    {"Tax/ReducedRate", &BusinessDetailsRecord::ReducedRate},
    {"Tax/UntaxedCategory", &BusinessDetailsRecord::UntaxedCategory},
    {"Tax/ExemptionReason", &BusinessDetailsRecord::ExemptionReason},
    {"Reminder/Text", &BusinessDetailsRecord::ReminderText},
};

// The comparison is exact, so "seller/country" is not found. An unknown key gives a null member
// pointer, which must be tested before it is used.
QString BusinessDetailsRecord::*fieldOf(const QString& key) {
    for (const KeyField& kf : keyFields)
        if (key == QLatin1String(kf.key))
            return kf.field;
    return nullptr;
}

// A value as written after "=": quoted with "\" escapes, or bare up to a ";" comment; blanks
// around it dropped. False when a quote is left open or text follows the closing quote.
bool readValue(const QString& text, QString& value) {
    const QString written = text.trimmed();
    value.clear();
    const bool quoted = written.startsWith(u'"');
    qsizetype i = quoted ? 1 : 0;
    for (; i < written.size(); ++i) {
        const QChar c = written[i];
        if (quoted && c == u'"')
            break;
        if (!quoted && c == u';')
            break;
        // Escapes count in bare values too. A backslash before any character other than n, t or r
        // yields that character, so "a\"b" in quotes reads as a"b; a backslash at the very end has
        // nothing to escape and is kept.
        if (c == u'\\' && i + 1 < written.size()) {
            const QChar next = written[++i];
            value.append(next == u'n'   ? QChar(u'\n')
                         : next == u't' ? QChar(u'\t')
                         : next == u'r' ? QChar(u'\r')
                                        : next);
            continue;
        }
        value.append(c);
    }
    if (!quoted) {
        // Trimmed a second time for the blanks left in front of a comment: 30 ; days stops at the
        // semicolon with "30 " and gives "30".
        value = value.trimmed();
        return true;
    }
    if (i >= written.size())
        return false; // the quote is never closed
    const QString after = written.mid(i + 1).trimmed();
    return after.isEmpty() || after.startsWith(u';');
}

// A value as the file writes it: bare when QSettings reads it back the same, else quoted.
QString writtenValue(const QString& value) {
    // Blanks at either end need quotes because readValue trims a bare value.
    bool quote = value != value.trimmed();
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"':
        case u'\\':
            escaped += u'\\';
            escaped += c;
            quote = true;
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            quote = true;
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            quote = true;
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            quote = true;
            break;
        default:
            // readValue itself would stop only at the semicolon; the comma matters to QSettings,
            // which takes an unquoted one as the separator of a list. So a;b is written as "a;b".
            if (c == u';' || c == u',' || c == u'=' || c == u'#')
                quote = true;
            escaped += c;
        }
    }
    return quote ? u'"' + escaped + u'"' : escaped;
}

// Accepts the digits 0 to 9 only, no sign, blank or digit of another script. Leading zeros pass
// but count towards maxDigits: with 3, "007" is accepted and "0007" is not.
bool isWholeNumber(const QString& text, int maxDigits) {
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// Built once, on the first call, in the order of keyFields.
const QStringList& BusinessDetailKeys() {
    static const QStringList keys = [] {
        QStringList list;
        for (const KeyField& kf : keyFields)
            list.append(QLatin1String(kf.key));
        return list;
    }();
    return keys;
}

// The key must be one of BusinessDetailKeys: for any other, fieldOf returns null and there is no
// member to refer to.
QString& BusinessDetailField(BusinessDetailsRecord& record, const QString& key) {
    return record.*fieldOf(key);
}
const QString& BusinessDetailField(const BusinessDetailsRecord& record, const QString& key) {
    return record.*fieldOf(key);
}

// All or nothing: the lines fill a local record, and the result receives it only after the last
// check. Every earlier return carries a damage text and an empty record, so half a file never
// comes into force.
BusinessDetailsReading ParseBusinessDetails(const QByteArray& contents) {
    BusinessDetailsReading result;
    QByteArray bytes = contents;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Tested apart from the decoding, because a zero byte is valid UTF-8 and the decoder would let
    // it pass.
    if (bytes.contains('\0')) {
        result.damage = QStringLiteral("The file holds binary data, not text.");
        return result;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        result.damage = QStringLiteral("The file is not UTF-8 text.");
        return result;
    }
    const QStringList lines = text.split(u'\n');
    QString section;
    QStringList seen;
    BusinessDetailsRecord record;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Trimming also takes off the carriage return that a Windows line end leaves after the
        // split at the line feed.
        const QString line = lines[n].trimmed();
        const QString where = QStringLiteral("Line %1: ").arg(n + 1);
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Three characters is the shortest heading with a name, such as [A]; [] is refused.
            if (!line.endsWith(u']') || line.size() < 3) {
                result.damage = where + QStringLiteral("a section name is not closed by \"]\".");
                return result;
            }
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Catches both a line without "=" (-1) and one without a key in front of it (0). The first
        // "=" divides the line, so a value may contain more of them.
        if (equals <= 0) {
            result.damage = where + QStringLiteral("neither a section, a key = value nor a "
                                                   "comment.");
            return result;
        }
        // Under [Seller], the line Country = DE gives "Seller/Country". A key ahead of any section
        // starts with "/" and matches no row of the table.
        const QString key = section + u'/' + line.left(equals).trimmed();
        QString value;
        // The value is read before the key is looked up, so an unclosed quote damages the file
        // even on a key that is otherwise passed over.
        if (!readValue(line.mid(equals + 1), value)) {
            result.damage = where + QStringLiteral("a quoted value is not closed.");
            return result;
        }
        const auto field = fieldOf(key);
        if (!field)
            continue; // a key of another program or version stays unread
        // Counts only known keys, and over the whole file: a section may be opened twice, but a
        // key repeated in it is still refused rather than letting the last one win.
        if (seen.contains(key)) {
            result.damage = where + QStringLiteral("%1 is given twice.").arg(key);
            return result;
        }
        seen.append(key);
        record.*field = value;
    }
    // Waits for the last line because one check spans two fields: category E needs an exemption
    // reason, which may stand further down.
    const QStringList refusals = BusinessDetailsRefusals(record);
    if (!refusals.isEmpty()) {
        result.damage = refusals.join(u' ');
        return result;
    }
    result.record = NormalisedBusinessDetails(record);
    return result;
}

QByteArray FormatBusinessDetails(const BusinessDetailsRecord& record) {
    QString text;
    QString section;
    for (const KeyField& kf : keyFields) {
        const QString& value = record.*kf.field;
        // Empty fields are left out, which loses nothing, as ParseBusinessDetails leaves a missing
        // key empty.
        if (value.isEmpty())
            continue;
        const QString key = QLatin1String(kf.key);
        const QString keySection = key.section(u'/', 0, 0);
        // A heading is written only when the section changes, with a blank line before all but the
        // first. Country DE and terms of 30 days give [Seller], Country=DE, a blank line,
        // [Payment] and TermsDays=30.
        if (keySection != section) {
            if (!text.isEmpty())
                text += u'\n';
            text += u'[' + keySection + QStringLiteral("]\n");
            section = keySection;
        }
        text += key.section(u'/', 1) + u'=' + writtenValue(value) + u'\n';
    }
    return text.toUtf8();
}

// Gathers every refusal instead of stopping at the first, each with the key of its field. Values
// are checked as they would be after trimming, except the reminder text, and the record itself is
// not changed.
QList<BusinessDetailRefusal> BusinessDetailsRefusalsByKey(const BusinessDetailsRecord& record) {
    QList<BusinessDetailRefusal> refusals;
    // An empty value passes, since these details are optional; otherwise the reader's own reason
    // is put behind the field's name.
    auto check = [&refusals](const char* key, const QString& name, const QString& value,
                             TaxIdentifiers::Reading (*reader)(const QString&)) {
        if (value.trimmed().isEmpty())
            return;
        const TaxIdentifiers::Reading reading = reader(value);
        if (!reading.ok())
            refusals.append({QLatin1String(key), name + QStringLiteral(": ") + reading.reason});
    };
    check("Seller/Country", QStringLiteral("Country"), record.Country, TaxIdentifiers::ReadCountry);
    check("Seller/VatId", QStringLiteral("VAT identifier"), record.VatId,
          TaxIdentifiers::ReadVatId);
    const QString email = record.ContactEmail.trimmed();
    if (!email.isEmpty()) {
        // Asks for exactly one "@" with something on both sides and no space: a@b passes, while
        // @b, a@ and a@b@c are refused.
        const qsizetype at = email.indexOf(u'@');
        if (at <= 0 || at != email.lastIndexOf(u'@') || at == email.size() - 1 ||
            email.contains(u' '))
            refusals.append(
                {QStringLiteral("Seller/ContactEmail"),
                 QStringLiteral("Contact e-mail: \"%1\" is no e-mail address.").arg(email)});
    }
    check("Payment/Iban", QStringLiteral("IBAN"), record.Iban, TaxIdentifiers::ReadIban);
    check("Payment/Bic", QStringLiteral("BIC"), record.Bic, TaxIdentifiers::ReadBic);
    const QString days = record.TermsDays.trimmed();
    if (!days.isEmpty() && !isWholeNumber(days, 3))
        refusals.append({QStringLiteral("Payment/TermsDays"),
                         QStringLiteral("Payment terms: \"%1\" is no whole number of days "
                                        "(0 to 999).")
                             .arg(days)});
    const QString format = record.Format.trimmed();
    // Compared letter for letter, so "xrechnung" is refused.
    if (!format.isEmpty() && format != QStringLiteral("None") &&
        format != QStringLiteral("Factur-X") && format != QStringLiteral("XRechnung"))
        refusals.append({QStringLiteral("EInvoice/Format"),
                         QStringLiteral("E-invoice format: \"%1\" is none of None, Factur-X and "
                                        "XRechnung.")
                             .arg(format)});
    const QString rate = record.ReducedRate.trimmed();
    if (!rate.isEmpty()) {
        const auto number = ReadFullStopNumber(rate);
        // The limits on digits are what keep the rate at 99.99 or below: 100 has three digits
        // before the full stop and 7.125 three behind it, so both are refused.
        if (!number || number->negative || number->integerDigits.size() > 2 ||
            number->fractionDigits.size() > 2)
            refusals.append({QStringLiteral("Tax/ReducedRate"),
                             QStringLiteral("Reduced rate: \"%1\" is no percentage from 0 to 99.99 "
                                            "written with a full stop.")
                                 .arg(rate)});
    }
    // Raised to capitals for the comparison, so "e" counts as E; the message below still quotes it
    // as typed.
    const QString category = record.UntaxedCategory.trimmed().toUpper();
    if (!category.isEmpty() && category != QStringLiteral("E") && category != QStringLiteral("Z") &&
        category != QStringLiteral("O"))
        refusals.append({QStringLiteral("Tax/UntaxedCategory"),
                         QStringLiteral("Untaxed parts: \"%1\" is none of E (exempt), Z (zero "
                                        "rated) and O (not subject to VAT).")
                             .arg(record.UntaxedCategory.trimmed())});
    if (category == QStringLiteral("E") && record.ExemptionReason.trimmed().isEmpty())
        refusals.append({QStringLiteral("Tax/ExemptionReason"),
                         QStringLiteral("Exemption reason: parts declared exempt (E) need the "
                                        "reason printed with them.")});
    // Measured untrimmed, because blank lines and spaces are printed too. Lines are one more than
    // the line feeds, hence the ">=": were the limit 3, two line feeds would make three lines and
    // pass, and three would be refused. A text that breaks both limits is reported for its length
    // alone.
    const QString& reminder = record.ReminderText;
    if (reminder.size() > ReminderTextLimit)
        refusals.append({QStringLiteral("Reminder/Text"),
                         QStringLiteral("Reminder text: %1 characters are more than the letter "
                                        "holds (at most %2).")
                             .arg(reminder.size())
                             .arg(ReminderTextLimit)});
    else if (reminder.count(u'\n') >= ReminderLineLimit)
        refusals.append({QStringLiteral("Reminder/Text"),
                         QStringLiteral("Reminder text: %1 lines are more than the letter holds "
                                        "(at most %2).")
                             .arg(reminder.count(u'\n') + 1)
                             .arg(ReminderLineLimit)});
    return refusals;
}

QStringList BusinessDetailsRefusals(const BusinessDetailsRecord& record) {
    QStringList messages;
    for (const BusinessDetailRefusal& refusal : BusinessDetailsRefusalsByKey(record))
        messages.append(refusal.message);
    return messages;
}

// Brings a record into the form that is kept, working on a copy. It refuses nothing, so the checks
// have to be run separately, as ParseBusinessDetails does just before.
BusinessDetailsRecord NormalisedBusinessDetails(const BusinessDetailsRecord& record) {
    BusinessDetailsRecord result;
    for (const KeyField& kf : keyFields)
        result.*kf.field = (record.*kf.field).trimmed();
    // The reminder's sentence is printed as typed, its blank lines and spaces included.
    result.ReminderText = record.ReminderText;
    // Replaces a value by the reader's form of it. One that the reader refuses stays as it was
    // typed, only trimmed.
    auto identifier = [](QString& value, TaxIdentifiers::Reading (*reader)(const QString&)) {
        if (value.isEmpty())
            return;
        const TaxIdentifiers::Reading reading = reader(value);
        if (reading.ok())
            value = reading.value;
    };
    identifier(result.Country, TaxIdentifiers::ReadCountry);
    identifier(result.VatId, TaxIdentifiers::ReadVatId);
    identifier(result.Iban, TaxIdentifiers::ReadIban);
    identifier(result.Bic, TaxIdentifiers::ReadBic);
    result.UntaxedCategory = result.UntaxedCategory.toUpper();
    return result;
}

// A text of nothing but blanks counts as none and gives way to the default; any other is returned
// with its spaces and line breaks untouched.
QString ReminderSentence(const BusinessDetailsRecord& record) {
    return record.ReminderText.trimmed().isEmpty() ? DefaultReminderText : record.ReminderText;
}

const BusinessDetailsRecord& CurrentBusinessDetails() {
    return current;
}

void SetCurrentBusinessDetails(const BusinessDetailsRecord& record) {
    current = record;
}

BusinessDetailsReading LoadBusinessDetails() {
    // Emptied first, so that a missing or damaged file leaves no details of an earlier load in
    // force.
    current = BusinessDetailsRecord{};
    const QFileInfo entry(DataFilePath(BusinessDetailsFile));
    // A missing file is no damage and gives an empty reading. The test for a link is needed
    // because exists() follows links and says false for one whose target is gone.
    if (!DataFileExists(BusinessDetailsFile) && !entry.exists() && !entry.isSymLink())
        return {};
    // A file of a few hundred bytes: one much larger is no details file. A pipe, folder or
    // broken link in its place is named as damage too, so that it is set aside.
    DataFileBytes file;
    try {
        file = ReadDataFile(BusinessDetailsFile, 64 * 1024);
    } catch (const LorvexFailure& failure) {
        // Only the last line of the failure's text is kept as the damage; ReadBusinessDetails
        // names the file itself. A split always yields at least one part, so last() has something
        // to return.
        return BusinessDetailsReading{{}, failure.message().split(QStringLiteral("\r\n")).last()};
    }
    BusinessDetailsReading reading;
    // A file beyond 65536 bytes arrives cut short, so it is not parsed: its beginning might read
    // well and pass for the whole.
    if (file.cut)
        reading.damage = QStringLiteral("The file is larger than 64 KiB.");
    else
        reading = ParseBusinessDetails(file.bytes);
    if (reading.ok())
        current = reading.record;
    return reading;
}

QString SetAsideBusinessDetails() {
    return DataFilePath(SetDataFileAside(BusinessDetailsFile));
}

// Loads the details and, when the file is damaged, moves it away, tells the user and asks for the
// setup window. The move comes before the message because the message names the new place, and it
// keeps the damaged file from being replaced when the details are next saved.
void ReadBusinessDetails() {
    const BusinessDetailsReading reading = LoadBusinessDetails();
    if (reading.ok())
        return;
    const QString shownName = QDir::toNativeSeparators(DataFilePath(BusinessDetailsFile));
    const QString shownAside = QDir::toNativeSeparators(SetAsideBusinessDetails());
    Services::MsgBox(
        QStringList{QStringLiteral("The business details %1 could not be read.").arg(shownName),
                    reading.damage, QStringLiteral("It was kept as %1.").arg(shownAside),
                    QStringLiteral("The setup window opens on its European Details tab: enter "
                                   "the details again and save them.")},
        ProgramTitle());
    demandSetup(QStringLiteral("%1 could not be read and was kept as %2; the European details "
                               "are empty.")
                    .arg(shownName, shownAside),
                SetupBox::Details);
}

// Empty details remove the file, which LoadBusinessDetails then reads as no details. Nothing is
// checked here, so current should hold a record that passes BusinessDetailsRefusals; another would
// be reported as damage at the next load.
void SaveBusinessDetails() {
    if (current.isEmpty())
        DeleteDataFile(BusinessDetailsFile);
    else
        ReplaceDataFile(BusinessDetailsFile, FormatBusinessDetails(current));
}

} // namespace Settings

// Adds the payment terms to a date: 30 days from 15 January give 14 February, and 0 gives the same
// day. Without usable terms or a valid date the result is a null QDate, which callers have to test
// for.
QDate DueDateOf(const BusinessDetailsRecord& details, const QDate& date) {
    const QString text = details.TermsDays.trimmed();
    bool ok = false;
    const int days = text.toInt(&ok);
    if (!ok || days < 0 || days > 999 || text.size() > 3 || !date.isValid())
        return {};
    // toInt also accepts a leading plus sign, so "+30" gets this far and is turned away here, in
    // line with the check on Payment/TermsDays.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return {};
    return date.addDays(days);
}
