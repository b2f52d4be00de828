#pragma once
// A header of the windows in the include check's probe.
void ShowWindow();
