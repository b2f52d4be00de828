#pragma once
// The invoice options and their file, FreeInfo.txt. The options in force while the program runs
// are one record (CurrentInvoiceOptions): loaded from the file at start-up, changed by the setup
// window as the user edits them, written to the file by its save.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The items of FreeInfo.txt in file order, holding the first-run defaults until set. Check-box
// states are 0 (unchecked) or 1 (checked).
struct InvoiceOptionValues {
    bool optAll = false;
    bool optMaterial = false;
    bool optNoTax = true;
    bool optFlat = true;
    bool optCal = false;
    QString cboRate = QStringLiteral("0.0");
    quint8 ckLabor = 0;
    quint8 ckShipping = 0;
    quint8 ckMisc = 0;
    QString txtRate = QStringLiteral("0");
    quint8 ckColor = 1;
    QString cboDiscount = QStringLiteral("0.0");
    QString cboDays = QStringLiteral("0");
    quint8 ckDiscount = 0;
    bool optPlain = false;
    bool optReturn = true;
    bool SoundAlarm = true;
    bool ShowPrompts = true;
    friend bool operator==(const InvoiceOptionValues&, const InvoiceOptionValues&) = default;
};

namespace Settings {
inline const QString OptionsFile = QStringLiteral("/FreeInfo.txt");

// Reads the items from a file's bytes. Never fails: an item that is missing or of the wrong form
// (a text where a Boolean belongs, a check-box state other than 0 or 1) keeps its first-run
// default; items after the eighteenth are ignored.
InvoiceOptionValues ParseInvoiceOptions(const QByteArray& contents);
// The whole file for a set of values. A double quote in a text is written as "'" and a line
// break as a space, so that the file always reads back as eighteen items.
QByteArray FormatInvoiceOptions(const InvoiceOptionValues& values);

// A box of the setup window holds at most this many characters (the toolkit's ceiling for a
// one-line box); a longer text put into it is cut there.
inline constexpr int BoxTextLimit = 32767;

// The values as the setup window shows them and gives them back: in each option group the last
// button in file order that is marked selected (none when none is marked), the texts cut at the
// boxes' length and the number texts as their boxes return them in this locale.
InvoiceOptionValues OptionsAsShown(const InvoiceOptionValues& values);

// The options in force, with SoundAlarm and ShowPrompts as those two variables stand.
InvoiceOptionValues CurrentInvoiceOptions();
// Puts the sixteen options of `values` in force; the two program aids stay with their variables.
void SetCurrentInvoiceOptions(const InvoiceOptionValues& values);
// What the setup window shows when it is created: the values as the file holds them while they
// are the options in force (a number written "+4" or " 12 " shows so, as it reads), else the
// options in force; the two program aids as their variables stand.
InvoiceOptionValues InvoiceOptionsToShow();

// Why a settings file's bytes cannot be read whole (FreeInfo.txt when `optionsFile`, else
// MyBusinessData.txt): empty or blank, not text (a control byte), a byte windows-1252 leaves
// undefined, a quote left open, another number of items than the file has, or an item of
// another form than its place asks for (a Boolean, a check-box state 0 or 1, a text). Empty when
// the file reads whole.
QString SettingsFileFault(const QByteArray& bytes, bool optionsFile);

// A box of the setup window that start-up found holding an option an invoice may not use.
// Details: the page of the European details, whose file was set aside.
enum class SetupBox { None, TaxRate, HourlyRate, Discount, Details };
// What start-up found that the setup window is to show and the user to save before an invoice
// is made: lines naming a settings file set aside or an option out of bounds, and the box to
// correct.
struct SetupDemand {
    QStringList lines;
    SetupBox box = SetupBox::None;
};
// What is pending since start-up; nullopt once saved (or when nothing was found).
std::optional<SetupDemand> PendingSetup();
// The setup window saved the entries.
void ClearPendingSetup();
// The first option an invoice may not use, with a line that names it and how it reads: a tax
// rate or discount whose leading number lies outside 0 to below 100, an hourly rate larger than
// the money type holds. Box None when every option is within bounds.
SetupDemand OptionOutOfBounds(const InvoiceOptionValues& values);

// Reads the file (or takes the first-run defaults, restoring it from Backup when only a copy is
// there), sets SoundAlarm and ShowPrompts from it and puts its options in force as the setup
// window would show them; answers the values as read. A file present that cannot be read whole
// (SettingsFileFault, or not an ordinary file) is set aside and named, and the copy in Backup
// takes its place when it reads whole; else the first-run values stand and the setup is pending
// (PendingSetup). An option out of bounds is named and kept, and the setup is pending on its box.
InvoiceOptionValues ReadInvoiceOptions();
// Rewrites the file from the values (atomically: a failed write keeps the old file).
void WriteInvoiceOptions(const InvoiceOptionValues& values);

// What a box of the setup window holds for the settings files.
enum class SavedBox {
    Text,    // any text the files can store
    Amount,  // the hourly rate: empty, or an amount of 0 or more with two decimals at most, no
             // larger than the money type holds
    Percent, // the tax rate or the discount: a number from 0 to below 100
};
// A number box's text as the file keeps it: the number with a full stop (FullStopNumberText), or
// the text as it stands when it is no number.
QString OptionNumberText(const QString& boxText);
// Why a box's text cannot be saved as typed, as one line of a message that names the box by
// `name`; empty when it can be saved.
QString UnsavableReason(const QString& name, const QString& text, SavedBox kind);
} // namespace Settings
