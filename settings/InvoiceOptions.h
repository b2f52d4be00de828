#pragma once
// The invoice options and their file, FreeInfo.txt. The options in force while the program runs
// are one record (CurrentInvoiceOptions): loaded from the file at start-up, changed by the setup
// window as the user edits them, written to the file by its save.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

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

// Reads the file (or takes the first-run defaults, restoring it from Backup when only a copy is
// there), sets SoundAlarm and ShowPrompts from it and puts its options in force as the setup
// window would show them; answers the values as read.
InvoiceOptionValues ReadInvoiceOptions();
// Rewrites the file from the values (atomically: a failed write keeps the old file).
void WriteInvoiceOptions(const InvoiceOptionValues& values);

// What a box of the setup window holds for the settings files.
enum class SavedBox {
    Text,    // any text the files can store
    Amount,  // the hourly rate: empty, or an amount of 0 or more with two decimals at most
    Percent, // the tax rate or the discount: a number of 0 or more
};
// A number box's text as the file keeps it: the number with a full stop (FullStopNumberText), or
// the text as it stands when it is no number.
QString OptionNumberText(const QString& boxText);
// Why a box's text cannot be saved as typed, as one line of a message that names the box by
// `name`; empty when it can be saved.
QString UnsavableReason(const QString& name, const QString& text, SavedBox kind);
} // namespace Settings
