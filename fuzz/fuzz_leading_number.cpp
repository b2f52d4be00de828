// The leading number of a text (tax and discount percentages): always finite, blind to blanks,
// unchanged by what follows the number, and odd in its sign.
#include "app/Money.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>

namespace {
QString withoutBlanks(const QString& text) {
    QString compact;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            compact += c;
    return compact;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    // Both ways a text reaches the program: typed (UTF-16 from UTF-8) and read from a file.
    for (const QString& text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const double value = LeadingNumber(text);
        FUZZ_CHECK(std::isfinite(value));
        const QString compact = withoutBlanks(text);
        FUZZ_CHECK(LeadingNumber(compact) == value);
        FUZZ_CHECK(LeadingNumber(text + QStringLiteral(" %")) == value);
        FUZZ_CHECK(LeadingNumber(text + QStringLiteral("x9")) == value);
        if (!compact.startsWith(u'-') && !compact.startsWith(u'+'))
            FUZZ_CHECK(LeadingNumber(u'-' + text) == -value);
        if (compact.isEmpty() || !(compact.front().isDigit() || compact.front() == u'.' ||
                                   compact.front() == u'-' || compact.front() == u'+'))
            FUZZ_CHECK(value == 0.0);
    }
    return 0;
}
