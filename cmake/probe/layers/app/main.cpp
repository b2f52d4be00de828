// The composition root of the layer check's probe opens every window: it may include any folder.
#include "records/Last.h"
#include "records/ui/Window.h"
