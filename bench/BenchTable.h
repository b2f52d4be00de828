#pragma once
// The benchmark table that bench/run.sh prints: each benchmark program prints its own rows
// in this one format, under the header that the script prints once.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchTable {

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// | benchmark | the program | the floor it is measured against | ratio | target |
inline void Row(const QString& benchmark, const QString& program, const QString& floor,
                const QString& ratio, const QString& target) {
    std::printf("| %s | %s | %s | %s | %s |\n", qPrintable(benchmark), qPrintable(program),
                qPrintable(floor), qPrintable(ratio), qPrintable(target));
    std::fflush(stdout);
}

// The time of one action and of the events it leaves behind, in milliseconds.
inline double Timed(const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline QString Ms(double ms) {
    return QString::number(ms, 'f', ms < 10 ? 2 : 1) + QStringLiteral(" ms");
}

inline QString Ratio(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace BenchTable
