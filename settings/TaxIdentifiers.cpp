// The readers of country codes, IBANs, BICs and VAT identifiers.
#include "settings/TaxIdentifiers.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace TaxIdentifiers {
namespace {

// The text upper-cased with the spaces between groups taken out; `alsoDropped` are further
// characters a writer may put between groups.
QString compact(const QString& text, const QString& alsoDropped = QString()) {
    // Blanks of every kind go at the ends, but inside the text only the space and `alsoDropped`
    // do; a tab there stays and fails the readers' later tests. " de89 3704" becomes "DE893704".
    QString result;
    for (const QChar c : text.trimmed()) {
        if (c == u' ' || alsoDropped.contains(c))
            continue;
        result.append(c.toUpper());
    }
    return result;
}

// Upper case only, so the text must go through compact() first. Letters such as Ä fail here,
// though QChar::isLetter() would take them.
bool isAsciiLetter(QChar c) {
    return c >= u'A' && c <= u'Z';
}
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isAsciiAlnum(QChar c) {
    return isAsciiLetter(c) || isAsciiDigit(c);
}
// Text too short for the range fails before a character is indexed, so callers can test a position
// without checking the length first. A count of 0 passes.
bool allOf(const QString& text, qsizetype from, qsizetype count, bool (*test)(QChar)) {
    if (from + count > text.size())
        return false;
    for (qsizetype i = from; i < from + count; ++i)
        if (!test(text[i]))
            return false;
    return true;
}

// Keeps the compacted text beside the reason, which must not be empty: Reading::ok() looks at
// nothing else.
Reading refused(const QString& value, const QString& reason) {
    return Reading{value, reason};
}

// IBAN lengths by country, as the IBAN registry lists them.
const QHash<QString, int>& ibanLengths() {
    static const QHash<QString, int> lengths{
        {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16},
        {"BG", 22}, {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22},
        {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20},
        {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22},
        {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HR", 21}, {"HU", 28},
        {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30},
        {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21},
        {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20}, {"MR", 27},
        {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23}, {"PK", 24},
        {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33},
        {"SA", 24}, {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27},
        {"SO", 23}, {"ST", 25}, {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29},
        {"VA", 22}, {"VG", 24}, {"XK", 20}, {"YE", 30},
    };
    return lengths;
}

// The remainder of the IBAN's number (its first four characters moved to the end, each letter
// written as two digits, A = 10) divided by 97, worked out digit by digit.
int ibanRemainder(const QString& iban) {
    // Takes only A to Z and 0 to 9, which ReadIban has checked by then; another character would
    // get a meaningless value.
    const QString moved = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (const QChar c : moved) {
        const int value = isAsciiDigit(c) ? c.unicode() - u'0' : c.unicode() - u'A' + 10;
        // A letter adds two digits, so it shifts the remainder by 100, a digit by 10. Reducing at
        // each step keeps the number below 9700, well within an int, however long the IBAN. With
        // DE89 3704 ... the moved text starts 3704: 3, then 37, then 370 leaves 79, then 794
        // leaves 18.
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder;
}

} // namespace

const QStringList& CountryCodes() {
    static const QStringList codes = [] {
        QStringList list;
        for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t) {
            const QString code = QLocale::territoryToCode(QLocale::Territory(t));
            // Numeric region codes such as 001 drop out here, as does a code already listed.
            if (code.size() == 2 && isAsciiLetter(code[0]) && isAsciiLetter(code[1]) &&
                !list.contains(code))
                list.append(code);
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return codes;
}

Reading ReadCountry(const QString& text) {
    const QString code = compact(text);
    // The message quotes the text as typed, without outer blanks, while the value is the compacted
    // code.
    if (code.size() != 2 || !CountryCodes().contains(code))
        return refused(code, QStringLiteral("\"%1\" is no country code (two letters, such as DE).")
                                 .arg(text.trimmed()));
    return Reading{code, QString()};
}

int IbanLength(const QString& country) {
    return ibanLengths().value(country, 0);
}

Reading ReadIban(const QString& text) {
    const QString iban = compact(text);
    const QString country = iban.left(2);
    // The tests run left to right: the first two pass only with four characters present, so
    // iban.size() - 4 is not negative in the third.
    if (!allOf(iban, 0, 2, isAsciiLetter) || !allOf(iban, 2, 2, isAsciiDigit) ||
        !allOf(iban, 4, iban.size() - 4, isAsciiAlnum))
        return refused(iban, QStringLiteral("An IBAN is a country code, two check digits and "
                                            "the account's letters and digits."));
    // The length is tested before the check digits so that a missing character is reported as
    // such, not as a mistype. DE89 3704 0044 0532 0130 00 has the 22 characters listed for DE and
    // leaves 1 below.
    const int length = IbanLength(country);
    if (length == 0)
        return refused(iban, QStringLiteral("%1 has no IBANs.").arg(country));
    if (iban.size() != length)
        return refused(iban, QStringLiteral("An IBAN of %1 has %2 characters; this one has %3.")
                                 .arg(country)
                                 .arg(length)
                                 .arg(iban.size()));
    if (ibanRemainder(iban) != 1)
        return refused(iban, QStringLiteral("The IBAN's check digits do not match its number: "
                                            "a character is mistyped."));
    return Reading{iban, QString()};
}

Reading ReadBic(const QString& text) {
    const QString bic = compact(text);
    // The length test comes first, so the last part is 2 or 5 characters long. ABCDFR2X splits
    // into ABCD, FR and 2X.
    const bool form = (bic.size() == 8 || bic.size() == 11) && allOf(bic, 0, 4, isAsciiLetter) &&
                      allOf(bic, 4, 2, isAsciiLetter) &&
                      allOf(bic, 6, bic.size() - 6, isAsciiAlnum);
    if (!form)
        return refused(bic, QStringLiteral("A BIC has 8 or 11 characters: four letters of the "
                                           "bank, the country code, two letters or digits of the "
                                           "place and perhaps three of the branch."));
    if (!CountryCodes().contains(bic.mid(4, 2)))
        return refused(bic,
                       QStringLiteral("\"%1\" in the BIC is no country code.").arg(bic.mid(4, 2)));
    return Reading{bic, QString()};
}

QString VatPrefixOf(const QString& country) {
    return country == QStringLiteral("GR") ? QStringLiteral("EL") : country;
}

Reading ReadVatId(const QString& text) {
    const QString id = compact(text, QStringLiteral(".-"));
    const QString prefix = id.left(2);
    // EL and XI are named because they are no ISO country codes; GR is one but is refused, since
    // Greek identifiers start with EL.
    const bool knownPrefix = allOf(id, 0, 2, isAsciiLetter) &&
                             (prefix == QStringLiteral("EL") || prefix == QStringLiteral("XI") ||
                              (prefix != QStringLiteral("GR") && CountryCodes().contains(prefix)));
    if (!knownPrefix)
        return refused(id, QStringLiteral("A VAT identifier begins with its country's prefix "
                                          "(DE, FR, EL for Greece ...)."));
    // The prefix test has ensured two characters, so this is not negative. "DE 123.456-789" is
    // compacted to DE123456789 and gives 9; DE1 gives 1 and is refused.
    const qsizetype rest = id.size() - 2;
    if (rest < 2 || rest > 13 || !allOf(id, 2, rest, isAsciiAlnum))
        return refused(id, QStringLiteral("After its prefix a VAT identifier has 2 to 13 letters "
                                          "or digits."));
    return Reading{id, QString()};
}

QString GroupedIban(const QString& iban) {
    QString grouped;
    // Expects the compacted form, as spaces would count as characters. mid() stops at the text's
    // end, so 22 characters give five groups of four and one of two; an empty text stays empty.
    for (qsizetype i = 0; i < iban.size(); i += 4) {
        if (!grouped.isEmpty())
            grouped.append(u' ');
        grouped.append(iban.mid(i, 4));
    }
    return grouped;
}

} // namespace TaxIdentifiers
