#include "app/Codepage.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

// The code page's lower half is ASCII, character for character. Texts made only of it (the
// common case: the settings files, most typed keys) are converted here directly, without
// starting the converter, which costs the program's start-up time and memory.

namespace {
bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The code of a character outside ASCII, converted with the given encoder.
int encodedCode(QStringEncoder& encoder, char32_t character) {
    const QByteArray bytes = encoder.encode(QString::fromUcs4(&character, 1));
    // The converter marks what it cannot represent with the substitute byte 0x1A.
    if (bytes.size() != 1 || static_cast<unsigned char>(bytes.at(0)) == 0x1A)
        return -1;
    return static_cast<unsigned char>(bytes.at(0));
}
} // namespace

int AnsiCode(char32_t character) {
    if (character < 0x80)
        return static_cast<int>(character);
    QStringEncoder encoder("windows-1252");
    return encodedCode(encoder, character);
}

QByteArray ToAnsi(const QString& text) {
    QByteArray result;
    result.reserve(text.size());
    // One converter for the whole text, started only when a character outside ASCII needs it.
    std::optional<QStringEncoder> encoder;
    for (char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            result += static_cast<char>(c);
            continue;
        }
        if (!encoder)
            encoder.emplace("windows-1252");
        const int code = encodedCode(*encoder, c);
        result += code < 0 ? '?' : static_cast<char>(code);
    }
    return result;
}

QString FromAnsi(const QByteArray& bytes) {
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

QString AnsiChar(int code) {
    return FromAnsi(QByteArray(1, static_cast<char>(code & 0xFF)));
}

QString OneLineText(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : line)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return line;
}

QString UnsavableCharacters(const QString& text) {
    QString found;
    for (char32_t c : text.toUcs4()) {
        const bool savable = c != U'"' && c >= 0x20 && c != 0x7F && AnsiCode(c) >= 0;
        const QString character = QString::fromUcs4(&c, 1);
        if (!savable && !found.contains(character))
            found += character;
    }
    return found;
}
