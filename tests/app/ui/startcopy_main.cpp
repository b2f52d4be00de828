// Another copy of the program, for the single-copy tests: starts the program on a folder, writes
// on its output what start-up did ("started", "refused" or the failure) and then keeps running,
// holding the lock, until its input closes or it is killed.
//
//   lorvex_startcopy <program folder>
#include "app/FileRoutines.h"
#include "app/Services.h"
#include "app/ui/Startup.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: lorvex_startcopy <folder>\n");
        return 2;
    }
    FileRoutines::SetProgramFolder(app.arguments().at(1));
    Services::SetMessageBoxHandler([](const Services::MessageRequest& request) {
        std::printf("message: %s\n", qPrintable(request.text));
        return Services::Answer::Ok;
    });
    bool started = false;
    try {
        started = Startup::StartProgram();
    } catch (const LorvexFailure& failure) {
        std::printf("failure: %s\n", failure.what());
        return 1;
    }
    std::printf(started ? "started\n" : "refused\n");
    std::fflush(stdout);
    if (!started)
        return 0;
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}
