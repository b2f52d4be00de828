#pragma once
// A header of the first folder of the layer check's probe: anyone may include it.
