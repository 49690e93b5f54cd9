#include "sim/field.h"

Cell Field[FieldCells];
