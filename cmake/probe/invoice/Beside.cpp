// A core file of the include check's probe that includes a window header beside it by its
// bare name.
#include <QString>

#include "Window.h"
