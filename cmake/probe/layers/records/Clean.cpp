// A core file of the layer check's probe that includes only its own core and earlier folders.
#include "Last.h"
#include "app/Earlier.h"
#include "invoice/Later.h"
#include <QString>
