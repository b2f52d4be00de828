#pragma once
// The business's details beyond MyBusinessData.txt, for invoices within Europe: the file
// BusinessDetails.ini in the data folder, in the INI form of QSettings (UTF-8), read and written
// here through the file routines. Every key is optional; without the file none of it is used.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct BusinessDetailsRecord {
    // [Seller]
    QString Country; // ISO 3166-1 alpha-2
    QString VatId;   // with its country prefix
    QString TaxNumber;
    QString LegalId; // the entry in a trade register ("HRB 12345 Amtsgericht Köln")
    QString ContactName;
    QString ContactPhone;
    QString ContactEmail;
    // [Payment]
    QString Iban;
    QString Bic;
    QString TermsDays; // whole days from the invoice date to the due date
    // [EInvoice]
    QString Format; // "None", "Factur-X" or "XRechnung"
    // [Tax]
    QString ReducedRate;     // a second VAT rate in percent, a full stop before decimals
    QString UntaxedCategory; // "E", "Z" or "O"
    QString ExemptionReason;
    // [Reminder]
    // The sentence of a payment reminder letter, as the user typed it (several lines allowed);
    // empty: DefaultReminderText.
    QString ReminderText;

    bool isEmpty() const { return *this == BusinessDetailsRecord{}; }
    // Any key of [Seller] is set: the paper then shows the tax per rate.
    bool hasSeller() const {
        return !(Country.isEmpty() && VatId.isEmpty() && TaxNumber.isEmpty() && LegalId.isEmpty() &&
                 ContactName.isEmpty() && ContactPhone.isEmpty() && ContactEmail.isEmpty());
    }
    friend bool operator==(const BusinessDetailsRecord&, const BusinessDetailsRecord&) = default;
};

// The due date of an invoice of this date: the date plus [Payment] TermsDays; invalid when no
// terms are set (or the days are no whole number of 0 to 999, as the file refuses).
QDate DueDateOf(const BusinessDetailsRecord& details, const QDate& date);

namespace Settings {
inline const QString BusinessDetailsFile = QStringLiteral("/BusinessDetails.ini");

// The keys of the file as "Section/Key", in the order they are written.
const QStringList& BusinessDetailKeys();
// The field of a key of BusinessDetailKeys().
QString& BusinessDetailField(BusinessDetailsRecord& record, const QString& key);
const QString& BusinessDetailField(const BusinessDetailsRecord& record, const QString& key);

struct BusinessDetailsReading {
    BusinessDetailsRecord record;
    // Empty when the file reads; else why it is damaged (the line and what is wrong with it).
    QString damage;
    bool ok() const { return damage.isEmpty(); }
};
// Reads the file's bytes. Blank lines and comments (";" or "#") are skipped, sections and keys
// of other names are left alone. Damaged: bytes that are not UTF-8 text, a line that is neither
// a section, a key = value nor a comment, a quote left open, a key given twice, or a value that
// its key cannot hold (BusinessDetailsRefusals).
BusinessDetailsReading ParseBusinessDetails(const QByteArray& contents);
// The whole file for a record: its sections with the keys that are set, UTF-8, LF line ends;
// a value is quoted (with "\" escapes) where QSettings would read it otherwise.
QByteArray FormatBusinessDetails(const BusinessDetailsRecord& record);

// Why the values cannot be kept, one line for each refused value naming its key; empty when
// all can. Values are read as TaxIdentifiers reads them.
QStringList BusinessDetailsRefusals(const BusinessDetailsRecord& record);
// The same, each with the key whose value is refused.
struct BusinessDetailRefusal {
    QString key;
    QString message;
};
QList<BusinessDetailRefusal> BusinessDetailsRefusalsByKey(const BusinessDetailsRecord& record);
// The record with every identifier in its kept form (upper case, spaces out), texts trimmed.
BusinessDetailsRecord NormalisedBusinessDetails(const BusinessDetailsRecord& record);

// The reminder letter's sentence when the file holds none, and its bounds: longer texts, or
// more lines, are refused so that the letter stays one page.
inline const QString DefaultReminderText = QStringLiteral(
    "According to our records this invoice has not been paid yet. Please pay the amount open "
    "within the next seven days. If you have paid it in the meantime, please disregard this "
    "letter.");
inline constexpr int ReminderTextLimit = 600;
inline constexpr int ReminderLineLimit = 8;
// The sentence a reminder letter prints: the record's, or the default when it holds only blanks.
QString ReminderSentence(const BusinessDetailsRecord& record);

// The details in force: filled by LoadBusinessDetails, changed by the setup's save.
const BusinessDetailsRecord& CurrentBusinessDetails();
void SetCurrentBusinessDetails(const BusinessDetailsRecord& record);

// Reads the file into the details in force (all empty without a file). A damaged file leaves
// them empty and answers its damage; it is not touched here.
BusinessDetailsReading LoadBusinessDetails();
// Sets a damaged file aside as "BusinessDetails.ini.damaged" (or "... (2)" and so on, as every
// settings file) and answers the path it now has.
QString SetAsideBusinessDetails();
// Start-up's reading: LoadBusinessDetails, and a damaged file set aside, named in a message, and
// the setup pending on the European Details page (PendingSetup).
void ReadBusinessDetails();
// Writes the details in force: the file replaced atomically, or removed while every key is
// empty, so that an empty record leaves no file behind.
void SaveBusinessDetails();
} // namespace Settings
