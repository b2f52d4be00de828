#pragma once
// Shared fixtures of the tests that drive the windows.
#include "support/TestSupport.h"

#include <QObject>

class QWidget;

// The fixture of a test class that opens the program's windows: the process goes on when its last
// window closes, and after each test every window is closed (ResetProgramState) with the services
// recorded, so that nothing the closing asks or does reaches the desktop or ends the process. A
// class with more to undo after each test declares its own cleanup() that calls this one first.
class WindowTestCase : public QObject {
    Q_OBJECT
protected slots:
    void initTestCase();
    void cleanup();
};

// Closes every window the program has open and forgets that the program ended, then resets the
// core's state (ResetCoreState), so that the next test starts from nothing.
void ResetProgramState();

// Types a text key by key into the widget with the focus's events: each character, of any script
// (QTest::keyClicks takes only ASCII), as one key press and release carrying it as its text.
void TypeKeys(QWidget* widget, const QString& text);
