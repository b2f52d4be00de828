#include "app/Codepage.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

int AnsiCode(char32_t character) {
    if (character == 0x1A)
        return 0x1A;
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(QString::fromUcs4(&character, 1));
    // The converter marks what it cannot represent with the substitute byte 0x1A.
    if (bytes.size() != 1 || static_cast<unsigned char>(bytes.at(0)) == 0x1A)
        return -1;
    return static_cast<unsigned char>(bytes.at(0));
}

QByteArray ToAnsi(const QString& text) {
    QByteArray result;
    result.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        const int code = AnsiCode(c);
        result += code < 0 ? '?' : static_cast<char>(code);
    }
    return result;
}

QString FromAnsi(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

QString AnsiChar(int code) {
    return FromAnsi(QByteArray(1, static_cast<char>(code & 0xFF)));
}
