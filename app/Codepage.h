#pragma once
// Conversion between text and the 8-bit code page of the data files (windows-1252).
#include <QByteArray>
#include <QString>

// Text to windows-1252; a character the code page cannot represent becomes "?".
QByteArray ToAnsi(const QString& text);
// windows-1252 bytes to text.
QString FromAnsi(const QByteArray& bytes);
// The windows-1252 code of one character, or -1 when the code page cannot represent it.
int AnsiCode(char32_t character);
// The character of an 8-bit code.
QString AnsiChar(int code);
// The key code that a text box's character event delivers for a character outside the code
// page (LorvexTextBox); the key's text tells which character it is.
constexpr int NotInCodePage = 0x7FFF;

// A text as one line: each line break (CR LF, CR or LF) and each tab becomes one space.
QString OneLineText(const QString& text);
// The characters of a text that a data file cannot hold as they are, each once, in order: those
// outside the code page, the double quote (the files' quote, with no escape) and the control
// characters (a line break would end the line). Empty when the text can be saved.
QString UnsavableCharacters(const QString& text);
