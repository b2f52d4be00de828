#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/ui/Startup.h"

#include <QApplication>
#include <cstdio>
#include <optional>

namespace {
// Reports an unexpected failure that escaped an event handler, then stops the program.
class LorvexApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const LorvexFailure& failure) {
            Startup::ReportUnexpectedFailure(failure.message());
        } catch (const std::exception& failure) {
            Startup::ReportUnexpectedFailure(QString::fromUtf8(failure.what()));
        }
        return false;
    }
};

// Answers --version and --help, and refuses an unknown option, without a window, a display or
// the lock: the exit status, or nothing when the program is to start.
std::optional<int> answeredCommandLine(int& argc, char** argv) {
    const QCoreApplication app(argc, argv);
    const auto answer = CommandLineAnswer(
        QCoreApplication::arguments(), FileRoutines::ProgramFolder(),
        DataFolder::IsSharedProgramFolder(QCoreApplication::applicationDirPath()));
    if (!answer)
        return std::nullopt;
    std::fputs(answer->text.toLocal8Bit().constData(), answer->error ? stderr : stdout);
    return answer->exitCode;
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (const std::optional<int> exitCode = answeredCommandLine(argc, argv))
            return *exitCode;
    }
    LorvexApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle());
    QApplication::setApplicationVersion(VersionText());
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        if (!Startup::StartProgram())
            return 0;
    } catch (const LorvexFailure& failure) {
        Startup::ReportUnexpectedFailure(failure.message());
        return 1;
    }
    return app.exec();
}
