#include "print/PrintLayout.h"
#include "app/Money.h"

namespace PrintLayout {

void SetPrintPos(PrinterSurface& surface, float x, float y) {
    if (x > 0)
        surface.SetCurrentX(x * 1440.0f);
    if (y > 0)
        surface.SetCurrentY(y * 1440.0f);
}

void SetPrintFont(PrinterSurface& surface, qint16 size, bool bold) {
    if (size > 0)
        surface.SetFontSize(size);
    surface.SetFontBold(bold);
}

void PrintRightAligned(PrinterSurface& surface, double edge, const QString& text, bool endLine) {
    surface.SetCurrentX(edge - surface.TextWidth(text));
    if (endLine)
        surface.PrintLine(text);
    else
        surface.Print(text);
}

QStringList WrapLines(const PrinterSurface& surface, int width, const QString& text) {
    QStringList lines;
    const double limit = width - 20;
    QString rest = text;
    do {
        QString line;
        if (surface.TextWidth(rest) <= limit) {
            line = rest;
        } else {
            // The longest prefix ending in a space that fits. A longer prefix is never narrower,
            // so the search ends at the first one that does not fit.
            qsizetype fitting = 0;
            for (qsizetype space = rest.indexOf(u' '); space >= 0;
                 space = rest.indexOf(u' ', space + 1)) {
                if (surface.TextWidth(rest.left(space + 1)) > limit)
                    break;
                fitting = space + 1;
            }
            if (fitting > 0) {
                line = rest.left(fitting);
            } else {
                // Not even the first word fits: it goes out whole, past the column.
                const qsizetype space = rest.indexOf(u' ');
                line = space < 0 ? rest : rest.left(space + 1);
            }
        }
        rest.remove(0, line.size());
        qsizetype blanks = 0;
        while (blanks < rest.size() && rest.at(blanks) == u' ')
            ++blanks;
        rest.remove(0, blanks);
        lines.append(line);
    } while (!rest.isEmpty());
    return lines;
}

void PrintWrapped(PrinterSurface& surface, int x, int y, int width, const QString& text) {
    surface.SetCurrentY(y);
    for (const QString& line : WrapLines(surface, width, text)) {
        surface.SetCurrentX(x);
        surface.PrintLine(line);
    }
}

QString AmountText(const QString& box) {
    const MoneyReading reading = ReadLocaleMoney(box);
    // A box that does not hold an amount prints as it stands.
    return reading.ok() ? FormatCurrency(reading.value) : box;
}

bool AmountAboveZero(const QString& box) {
    const MoneyReading reading = ReadLocaleMoney(box);
    return reading.ok() && reading.value > Money();
}

bool AmountIsZero(const QString& box) {
    const MoneyReading reading = ReadLocaleMoney(box);
    return !reading.ok() || reading.value.isZero();
}

} // namespace PrintLayout
