// The program's start-up, as its main() runs it, up to the main menu shown and idle.
//
//   bench_startup_lorvex <program folder>
#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"
#include "bench/IdleProbe.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle());
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc > 1)
        FileRoutines::SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    if (!Startup::StartProgram())
        return 1;
    IdleProbe probe(Forms::Splash());
    return app.exec();
}
