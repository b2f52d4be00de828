#include "support/WindowTestSupport.h"

#include "app/ui/FormService.h"
#include "app/ui/Startup.h"
#include "records/ProgramStore.h"

#include <QApplication>
#include <QTest>

void WindowTestCase::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void WindowTestCase::cleanup() {
    RecordedServices closing;
    ResetProgramState();
}

void ResetProgramState() {
    // The store goes first, unsaved: closing the main menu ends the program, whose backup copy of
    // the store would otherwise be written into a test folder that may be gone by now, and its
    // failure shown in a real message box that nobody answers.
    ProgramStore::Reset();
    const QList<LorvexForm*> forms = FormService::OpenForms();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        FormService::Close(*it);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Startup::ResetProgramEndedForTests();
    ResetCoreState();
}

void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // For example, "é" (0xE9) skips keyClick and travels as event text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
