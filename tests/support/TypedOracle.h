#pragma once
// What a user of any locale may type into a number box, and QLocale's own reading of a text as
// the oracle the boxes are held to (tst_typedvalues, tst_typedboxes).
#include <QLocale>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace TypedOracle {

// The characters a user of any locale may type or paste into a number box: digits of both
// scripts and full width, every separator and sign in ASCII and full width, letters and symbols
// that are no part of a number.
inline QStringList alphabet(const QLocale& locale) {
    QStringList keys;
    for (int d = 0; d <= 9; ++d) {
        keys << QString::number(d);
        keys << QString(QChar(locale.zeroDigit().front().unicode() + d));
        keys << QString(QChar(0xFF10 + d));
    }
    keys << "."
         << ","
         << "-"
         << "+"
         << " "
         << "'"
         << "a"
         << "/"
         << "("
         << ")"
         << "x" << QString::fromUtf8("٫") << QString::fromUtf8("٬") << QString(QChar(0x202F))
         << QString(QChar(0x2019)) << QString(QChar(0xFF0C)) << QString(QChar(0xFF0E))
         << QString(QChar(0xFF0B)) << QString(QChar(0xFF0D)) << locale.decimalPoint()
         << locale.groupSeparator();
    return keys;
}

// The text as QLocale reads what the user meant: the full-width forms as their ASCII forms, and
// the ASCII apostrophe as U+2019 where the locale groups with it (Qt 6.4's toDouble refuses both
// as typed).
inline QString meant(QString text) {
    const bool apostropheGroups = QLocale().groupSeparator() == QString(QChar(0x2019));
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            out += QChar(u'0' + (u - 0xFF10));
        else if (u >= 0xFF0B && u <= 0xFF0E)
            out += QChar(u"+,-."[u - 0xFF0B]);
        else if (u == u'\'' && apostropheGroups)
            out += QChar(0x2019);
        else
            out += c;
    }
    return out;
}

// The number of a text in the form QLocale::toDouble reads, for the forms the boxes accept and
// QLocale does not (the documented exceptions): a sign after the number or apart from it, any
// blank where the locale groups with a blank, a group separator at every three digits where the
// locale writes four digits whole, and a full stop beside a decimal comma or a non-ASCII decimal
// separator.
inline QString plainNumber(QString text) {
    const QLocale locale;
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && QStringLiteral("+-").contains(text.front())) {
        negative = text.front() == u'-';
        text = text.mid(1).trimmed();
    } else if (!text.isEmpty() && text.back() == u'-') {
        negative = true;
        text = text.chopped(1).trimmed();
    }
    if (!text.isEmpty() && (QStringLiteral("+-").contains(text.front()) || text.back() == u'-'))
        return QString(); // a second sign: no number
    const QString group = locale.groupSeparator();
    if (!group.isEmpty() && group.front().isSpace())
        for (QChar& c : text)
            if (c.isSpace())
                c = group.front();
    const QString point = locale.decimalPoint();
    // A locale that writes four digits whole (es_ES: 1234, but 12.345) reads every group of
    // three too.
    if (!group.isEmpty() && !locale.toString(1234).contains(group)) {
        const qsizetype end = text.indexOf(point) < 0 ? text.size() : text.indexOf(point);
        const QStringList groups = text.left(end).split(group);
        if (groups.size() > 1 && !groups.front().isEmpty() && groups.front().size() <= 3 &&
            std::all_of(groups.begin() + 1, groups.end(),
                        [](const QString& digits) { return digits.size() == 3; }))
            text = groups.join(QString()) + text.mid(end);
    }
    if ((point == u',' || point.front().unicode() >= 0x80) && group != u'.')
        text.replace(u'.', point);
    return (negative ? QStringLiteral("-") : QString()) + text;
}

// QLocale's own reading of a text, or of its plain number.
inline std::optional<double> oracle(QString text) {
    text = meant(text);
    const QLocale locale;
    bool ok = false;
    double value = locale.toDouble(text, &ok);
    if (ok)
        return value;
    value = locale.toDouble(plainNumber(text), &ok);
    if (ok)
        return value;
    return std::nullopt;
}

// Texts QLocale reads that the boxes refuse on purpose: a grouped number with a leading zero
// ("0,123": far more likely a misplaced decimal).
inline bool documentedRefusal(const QString& text) {
    const QLocale locale;
    QString trimmed = meant(text).trimmed();
    if (!trimmed.isEmpty() && QStringLiteral("+-").contains(trimmed.front()))
        trimmed = trimmed.mid(1);
    const QString group = locale.groupSeparator();
    const bool grouped =
        trimmed.contains(group) ||
        (group.front().isSpace() &&
         std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); }));
    return grouped && !trimmed.isEmpty() && trimmed.front().digitValue() == 0;
}

inline const char* const Locales[] = {"en_US", "de_DE", "es_ES", "it_IT", "nl_NL", "pt_BR",
                                      "tr_TR", "fr_FR", "ru_RU", "de_CH", "en_IN", "hi_IN",
                                      "ja_JP", "ko_KR", "ar_SA", "ar_EG", "fa_IR"};

} // namespace TypedOracle
