#pragma once
// A failed property stops the fuzzer with the reason, so that libFuzzer keeps the input.
#include "app/Codepage.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

inline QByteArray FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The checks on a data file the program writes: one line, ended by CR LF, holding the given
// number of quotes.
#define FUZZ_CHECK_ONE_LINE(file, quotes)                                                          \
    do {                                                                                           \
        FUZZ_CHECK((file).endsWith("\r\n"));                                                       \
        FUZZ_CHECK((file).count('\r') == 1 && (file).count('\n') == 1);                            \
        FUZZ_CHECK((file).count('"') == (quotes));                                                 \
    } while (false)

// A text a data file keeps as it is: no quote or line end, and every character in the code page.
inline bool WritableAsItIs(const QString& text) {
    return !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n') &&
           FromAnsi(ToAnsi(text)) == text;
}

// The money and the double reading of one text read the same number; only their ranges differ
// (a number too large for money may still be a double, and a double may also underflow).
#define FUZZ_CHECK_READERS_AGREE(money, real)                                                      \
    do {                                                                                           \
        if ((money).status == MoneyReading::Status::NotANumber)                                    \
            FUZZ_CHECK(!(real).has_value());                                                       \
        if ((real).has_value())                                                                    \
            FUZZ_CHECK((money).status != MoneyReading::Status::NotANumber);                        \
    } while (false)
