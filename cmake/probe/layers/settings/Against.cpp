// A settings file of the layer check's probe that includes a later folder by its name.
#include "app/Earlier.h"
#include "invoice/Later.h"
