/*
 * Finds characters in an invoice's texts that no candidate font can draw, and words a message
 * naming the boxes that hold them. InvoiceTexts pairs texts of the print data with box names,
 * Missing keeps the boxes with undrawable characters, and MessageLines turns that result into
 * lines to show. The decision for one character lies in Drawable, which asks the given font first
 * and then the installed families for the character's script. Loaded family fonts and earlier
 * answers are kept in static tables without a lock, so calls must not overlap on several threads.
 */
#include "print/GlyphCheck.h"

#include <QChar>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>

namespace {
// The writing system Qt picks fallback fonts by, for a character's script; Any for the scripts
// shared by all (digits, punctuation, symbols, emoji), for which every font is a candidate.
QFontDatabase::WritingSystem WritingSystemOf(QChar::Script script) {
    using W = QFontDatabase;
    switch (script) {
    case QChar::Script_Latin:
        return W::Latin;
    case QChar::Script_Greek:
        return W::Greek;
    case QChar::Script_Cyrillic:
        return W::Cyrillic;
    case QChar::Script_Armenian:
        return W::Armenian;
    case QChar::Script_Hebrew:
        return W::Hebrew;
    case QChar::Script_Arabic:
        return W::Arabic;
    case QChar::Script_Syriac:
        return W::Syriac;
    case QChar::Script_Thaana:
        return W::Thaana;
    case QChar::Script_Devanagari:
        return W::Devanagari;
    case QChar::Script_Bengali:
        return W::Bengali;
    case QChar::Script_Gurmukhi:
        return W::Gurmukhi;
    case QChar::Script_Gujarati:
        return W::Gujarati;
    case QChar::Script_Oriya:
        return W::Oriya;
    case QChar::Script_Tamil:
        return W::Tamil;
    case QChar::Script_Telugu:
        return W::Telugu;
    case QChar::Script_Kannada:
        return W::Kannada;
    case QChar::Script_Malayalam:
        return W::Malayalam;
    case QChar::Script_Sinhala:
        return W::Sinhala;
    case QChar::Script_Thai:
        return W::Thai;
    case QChar::Script_Lao:
        return W::Lao;
    case QChar::Script_Tibetan:
        return W::Tibetan;
    case QChar::Script_Myanmar:
        return W::Myanmar;
    case QChar::Script_Georgian:
        return W::Georgian;
    case QChar::Script_Khmer:
        return W::Khmer;
    // Han characters are looked up among the families listed for Simplified Chinese, whatever
    // language the text is in, since the script alone does not tell the language.
    case QChar::Script_Han:
        return W::SimplifiedChinese;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return W::Japanese;
    case QChar::Script_Hangul:
        return W::Korean;
    case QChar::Script_Ogham:
        return W::Ogham;
    case QChar::Script_Runic:
        return W::Runic;
    case QChar::Script_Nko:
        return W::Nko;
    // A script without a case widens the search to every family, so leaving one out here costs
    // time but does not make its characters count as undrawable.
    default:
        return W::Any;
    }
}

// Characters that leave no ink need no glyph. Without this test a line break or a zero-width
// joiner (U+200D, category Other_Format) could be reported as missing. Variation selectors have a
// mark category, so they are caught by range instead.
bool Invisible(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        // Variation selectors choose a form of the character before them and draw nothing.
        return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
    }
}

// Loads each family once and keeps it, because the fallback search may ask the same families about
// many characters. The reference points into the table and a later insertion may move it, so use
// it before the next call.
const QRawFont& FamilyFont(const QString& family) {
    static QHash<QString, QRawFont> fonts;
    auto found = fonts.find(family);
    if (found == fonts.end())
        found = fonts.insert(family, QRawFont::fromFont(QFont(family)));
    return *found;
}

// Pads to at least four digits and leaves longer codes whole: 0xE9 gives U+00E9, 0x1F600 gives
// U+1F600.
QString CodePoint(char32_t c) {
    return QStringLiteral("U+") +
           QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}
} // namespace

namespace GlyphCheck {

// The box names end up in the message, so they must be ones the user can recognise. Empty texts
// may stay in the list, as Missing finds nothing in them.
QList<BoxText> InvoiceTexts(const InvoicePrintData& data) {
    const BusinessIdentityRecord& b = data.business;
    QList<BoxText> texts{
        {QStringLiteral("Company Name"), b.Name},
        {QStringLiteral("Street Address"), b.Address},
        {QStringLiteral("PO Box/Suite"), b.POBox},
        {QStringLiteral("City (business)"), b.City},
        {QStringLiteral("State (business)"), b.St},
        {QStringLiteral("Zip Code (business)"), b.Zip},
        {QStringLiteral("Telephone (business)"), b.Tel},
        {QStringLiteral("FAX No"), b.Fax},
        {QStringLiteral("Customer Name"), data.customerName},
        {QStringLiteral("Customer Street"), data.customerStreet},
        {QStringLiteral("Customer Apt/PO Box"), data.customerSecondLine},
        {QStringLiteral("Customer City"), data.customerCity},
        {QStringLiteral("Customer St"), data.customerState},
        {QStringLiteral("Customer Zip code"), data.customerZip},
        {QStringLiteral("Customer Telephone Number"), data.customerAccount},
        {QStringLiteral("Customer VAT ID"), data.customerVatId},
        {QStringLiteral("PO or Reference"), data.reference},
        {QStringLiteral("Invoice Number"), data.invoiceNumber},
    };
    for (qsizetype i = 0; i < data.rows.size(); ++i) {
        const InvoicePrintRow& row = data.rows[i];
        const QString line = QStringLiteral(", line %1").arg(i + 1);
        texts << BoxText{QStringLiteral("Quantity") + line, row.quantity}
              << BoxText{QStringLiteral("Description") + line, row.description}
              << BoxText{QStringLiteral("Price") + line, row.price}
              << BoxText{QStringLiteral("Extension") + line, row.total};
    }
    // The amounts as shown, in the locale's currency (its symbol and digits).
    texts << BoxText{QStringLiteral("Sub-Total"), data.subTotal}
          << BoxText{QStringLiteral("Labor"), data.labor}
          << BoxText{QStringLiteral("Shipping"), data.shipping}
          << BoxText{QStringLiteral("Miscellaneous"), data.misc}
          << BoxText{QStringLiteral("Tax"), data.tax}
          << BoxText{QStringLiteral("Total"), data.grandTotal}
          << BoxText{QStringLiteral("Discount"), data.discount}
          << BoxText{QStringLiteral("Discount days"), data.discountDays};
    return texts;
}

bool Drawable(char32_t c, const QFont& font) {
    if (Invisible(c))
        return true;
    static QHash<QString, QHash<char32_t, bool>> known;
    // Answers are kept per font, since the same character may be drawable with one and not with
    // another. The reference stays valid down to the insert below because nothing in between adds
    // to this outer table.
    QHash<char32_t, bool>& forFont = known[font.key()];
    const auto found = forFont.constFind(c);
    if (found != forFont.cend())
        return *found;
    // A raw font reports only its own glyphs, without Qt's fallback, hence the search through
    // other families when it says no.
    bool drawn = QRawFont::fromFont(font).supportsCharacter(c);
    // Else every family that writes the character's script, as Qt falls back through them (all
    // families for the shared characters: symbols, emoji).
    if (!drawn)
        for (const QString& family : QFontDatabase::families(WritingSystemOf(QChar::script(c))))
            if (FamilyFont(family).supportsCharacter(c)) {
                drawn = true;
                break;
            }
    // A "no" is kept as well; it is the costliest answer, having gone through every candidate
    // family. Kept answers last as long as the program runs, so a font installed meanwhile does
    // not change them.
    forFont.insert(c, drawn);
    return drawn;
}

// Boxes keep the order of the texts, and those without a missing character are dropped, so an
// empty result means there is nothing to report. Each character is listed once per box, in order
// of first appearance.
QList<BoxMissing> Missing(const QList<BoxText>& texts, const QFont& font) {
    QList<BoxMissing> missing;
    for (const BoxText& text : texts) {
        BoxMissing box{text.box, {}};
        // Whole code points are needed here: an emoji such as U+1F600 takes two QChars, and
        // neither half could be looked up in a font.
        for (const uint code : text.text.toUcs4()) {
            const char32_t c = code;
            if (!Drawable(c, font) && !box.characters.contains(c))
                box.characters << c;
        }
        if (!box.characters.isEmpty())
            missing << box;
    }
    return missing;
}

// The opening and closing lines are added even for an empty list, so call this only when Missing
// returned something. One box with one missing character gives three lines.
QStringList MessageLines(const QList<BoxMissing>& missing) {
    QStringList lines{QStringLiteral("No installed font can draw these characters: they would "
                                     "print as empty boxes.")};
    for (const BoxMissing& box : missing) {
        QStringList shown;
        // The length of 1 is required, as a single char32_t has no terminator after it.
        for (const char32_t c : box.characters)
            shown << QStringLiteral("%1 (%2)").arg(QString::fromUcs4(&c, 1), CodePoint(c));
        lines << box.box + QStringLiteral(": ") + shown.join(QStringLiteral(", "));
    }
    lines << QStringLiteral("Fonts for these scripts (for instance fonts-noto-core, fonts-noto-cjk "
                            "and fonts-noto-color-emoji) draw them.");
    return lines;
}

} // namespace GlyphCheck
