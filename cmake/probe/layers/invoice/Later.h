#pragma once
// A header of a later folder of the layer check's probe.
#include "app/Earlier.h"
