#pragma once
// A core header of the include check's probe; a name like a window header's in another folder
// does not make it one.
#include <QtGui/QColor>
