// A core file of the include check's probe that includes window headers by their full names.
#include "invoice/ui/Window.h"
#include <QWidget>
