#include "app/LorvexRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Startup.h"

#include <QApplication>

namespace {
// Reports an unexpected failure that escaped an event handler, then stops the program.
class LorvexApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const LorvexFailure& failure) {
            LorvexRoutines::ReportUnexpectedFailure(failure.message());
        } catch (const std::exception& failure) {
            LorvexRoutines::ReportUnexpectedFailure(QString::fromUtf8(failure.what()));
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    LorvexApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle());
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        if (!LorvexRoutines::StartProgram())
            return 0;
    } catch (const LorvexFailure& failure) {
        LorvexRoutines::ReportUnexpectedFailure(failure.message());
        return 1;
    }
    return app.exec();
}
