#pragma once
// Removal of leading and trailing space characters (only " ", not tabs or line ends), as the
// customer block and the item catalogue need it.
#include <QString>

inline QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}
