// A core file of the include check's probe that includes a window header by its path from
// the file's own folder.
#include <QString>

#include "ui/Window.h"
