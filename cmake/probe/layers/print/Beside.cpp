// A print file of the layer check's probe that includes a later folder by a path beside it.
#include <QString>

#include "../records/Last.h"
