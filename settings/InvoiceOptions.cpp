// The invoice options and their file, FreeInfo.txt; the options in force.
#include "settings/InvoiceOptions.h"

#include "app/Codepage.h"
#include "app/FileRoutines.h"
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "settings/SettingsFile.h"

#include <QList>
#include <limits>
#include <optional>

namespace Settings {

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
    FileRoutines::ReplaceDataFile(OptionsFile, FormatInvoiceOptions(values));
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
        if (text.isEmpty() || ReadLocalePrice(text).ok())
            return QString();
        if (ReadLocalePrice(text).status == MoneyReading::Status::TooLarge)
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

} // namespace Settings
