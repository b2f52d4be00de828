#pragma once
// Shared fixtures of the tests that drive the windows.
#include "support/TestSupport.h"

// Closes every window the program has open and forgets that the program ended, then resets the
// core's state (ResetCoreState), so that the next test starts from nothing.
void ResetProgramState();
