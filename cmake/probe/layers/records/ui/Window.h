#pragma once
// A window header of the layer check's probe: its own folder's core and every earlier folder.
#include "../Last.h"
#include "app/Earlier.h"
#include "records/Last.h"
