#pragma once
// Shared fixtures of the tests that drive the windows.
#include "support/TestSupport.h"

class QWidget;

// Closes every window the program has open and forgets that the program ended, then resets the
// core's state (ResetCoreState), so that the next test starts from nothing.
void ResetProgramState();

// Types a text key by key into the widget with the focus's events: each character, of any script
// (QTest::keyClicks takes only ASCII), as one key press and release carrying it as its text.
void TypeKeys(QWidget* widget, const QString& text);
