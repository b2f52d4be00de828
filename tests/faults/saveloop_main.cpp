// Saves the program's files in a loop, alternating between two versions of each, for the
// crash-safety test to kill at random instants.
//
//   lorvex_saveloop <program folder> [number of rounds; endless when missing]
//
// Writes "ready" on its output once every file holds version 0.
#include "app/FileRoutines.h"
#include "faults/SaveLoop.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // The options are saved from the setup window, so the loop needs a (headless) window system.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: lorvex_saveloop <folder> [rounds]\n");
        return 2;
    }
    FileRoutines::SetProgramFolder(arguments.at(1));
    const long long rounds = arguments.size() > 2 ? arguments.at(2).toLongLong() : -1;
    const QList<SavedFile> files = SavedFiles();
    try {
        for (const SavedFile& file : files)
            file.save(0);
        std::printf("ready\n");
        std::fflush(stdout);
        for (long long round = 1; rounds < 0 || round <= rounds; ++round)
            for (const SavedFile& file : files)
                file.save(static_cast<int>(round % 2));
    } catch (const LorvexFailure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
