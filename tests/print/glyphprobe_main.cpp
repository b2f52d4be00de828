// Prints, for each text given, the characters of it that no installed font draws ("U+0645
// U+0631"), one line per text, as the program's glyph check finds them. Run by tst_glyphcheck
// under a private font configuration, since the fonts a process sees are fixed at its start.
#include "print/GlyphCheck.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    const QStringList texts = QCoreApplication::arguments().mid(1);
    for (const QString& text : texts) {
        const QList<GlyphCheck::BoxMissing> missing =
            GlyphCheck::Missing({{QStringLiteral("box"), text}}, font);
        QStringList codes;
        for (const GlyphCheck::BoxMissing& box : missing)
            for (const char32_t c : box.characters)
                codes << QStringLiteral("U+") +
                             QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
        out << codes.join(u' ') << '\n';
    }
    return 0;
}
