// Runs the start-up programs alternately, each in a fresh program folder, and prints the
// median wall time (from fork to shown and idle) and the median peak resident memory of the
// first against each of the others, with their ratios, as rows of bench/run.sh's table.
//
//   bench_startup_driver <runs> <program> <bare program> [settings file to copy...]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    double wallMs = 0;
    double peakMiB = 0;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One start: fork, exec, read the child's "idle <ns>" line, reap it with its resource use.
bool runOnce(const QString& program, const QString& folder, Sample& sample) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const QByteArray path = QFile::encodeName(program);
    const QByteArray folderArg = QFile::encodeName(folder);
    const long long started = monotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO); // the toolkit's warnings are no part of the measure
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(path.constData(), path.constData(), folderArg.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    long long idle = 0;
    if (std::sscanf(output.c_str(), "idle %lld", &idle) != 1)
        return false;
    sample.wallMs = static_cast<double>(idle - started) / 1e6;
    sample.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int separator = args.indexOf(QStringLiteral("--"));
    if (args.size() < 3 || separator < 3) {
        std::fprintf(stderr, "usage: bench_startup_driver <runs> <label=program>... -- "
                             "[settings file...]\n"
                             "The first program is measured against the second.\n");
        return 2;
    }
    const int runs = args.at(0).toInt();
    QStringList labels, programs;
    for (const QString& entry : args.mid(1, separator - 1)) {
        labels << entry.section(u'=', 0, 0);
        programs << entry.section(u'=', 1);
    }
    const QStringList settings = args.mid(separator + 1);
    const int count = int(programs.size());
    std::vector<std::vector<double>> wall(count), peak(count);
    constexpr int WarmUp = 2;
    for (int run = 0; run < runs + WarmUp; ++run) {
        for (int k = 0; k < count; ++k) {
            const int which = (k + run) % count; // each run starts with another program
            QTemporaryDir folder;
            for (const QString& file : settings)
                QFile::copy(file, folder.filePath(QFileInfo(file).fileName()));
            Sample sample;
            if (!runOnce(programs[which], folder.path(), sample)) {
                std::fprintf(stderr, "%s did not reach idle\n", qPrintable(programs[which]));
                return 1;
            }
            if (run >= WarmUp) {
                wall[which].push_back(sample.wallMs);
                peak[which].push_back(sample.peakMiB);
            }
        }
    }
    std::vector<double> wallMedian, peakMedian;
    for (int k = 0; k < count; ++k) {
        wallMedian.push_back(median(wall[k]));
        peakMedian.push_back(median(peak[k]));
    }
    // Rows of bench/run.sh's table: the program against the bare window (the floor), then
    // against each further program, for comparison.
    for (int k = 1; k < count; ++k) {
        const QString target = k == 1 ? QStringLiteral("≤ 1.2") : QStringLiteral("(comparison)");
        std::printf(
            "| Start-up to shown and idle, wall time | %.1f ms | %.1f ms (%s) | %.2f | %s |\n",
            wallMedian[0], wallMedian[k], qPrintable(labels[k]), wallMedian[0] / wallMedian[k],
            qPrintable(target));
        std::printf("| Start-up to shown and idle, peak memory | %.1f MiB | %.1f MiB (%s) | %.2f | "
                    "%s |\n",
                    peakMedian[0], peakMedian[k], qPrintable(labels[k]),
                    peakMedian[0] / peakMedian[k], qPrintable(target));
    }
    return 0;
}
