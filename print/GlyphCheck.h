#pragma once
// Characters that would print as empty boxes: those that neither the invoice's font nor any
// font Qt falls back to for their script can draw. Checked before the print dialog and the
// preview, so that the user hears of them before the paper shows them.
#include "print/PrintData.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace GlyphCheck {
// A text of the invoice and the box the user typed it in ("Customer Name", "Description, line 2").
struct BoxText {
    QString box;
    QString text;
};
struct BoxMissing {
    QString box;
    QList<char32_t> characters; // each once, in the order they come
};

// The invoice's texts that the user typed or chose, each with its box.
QList<BoxText> InvoiceTexts(const InvoicePrintData& data);
// Whether the character is drawn by the font or by a font Qt falls back to for its script.
// Blanks, line breaks and invisible format characters count as drawn.
bool Drawable(char32_t character, const QFont& font);
// The boxes holding characters that no font draws, in the order given.
QList<BoxMissing> Missing(const QList<BoxText>& texts, const QFont& font);
// The message naming them, one line per box.
QStringList MessageLines(const QList<BoxMissing>& missing);
} // namespace GlyphCheck
