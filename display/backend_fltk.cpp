// The FLTK backend: the real window. The only file that includes FLTK.
#include "display/platform.h"
