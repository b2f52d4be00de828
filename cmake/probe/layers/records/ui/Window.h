#pragma once
// A window header of the layer check's probe: its own folder's core and every earlier folder.
#include "records/Last.h"
#include "../Last.h"
#include "app/Earlier.h"
