// A core file of the layer check's probe that includes its own folder's windows.
#include "records/Last.h"
#include "ui/Window.h"
