#pragma once
// A header of the last folder of the layer check's probe.
#include "invoice/Later.h"
