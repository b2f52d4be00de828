// A core file of the include check's probe that includes only what the core may.
#include "Core.h"
#include "invoice/Core.h"
#include <QString>
