// The one field; see sim/field.h for who writes it and when.
#include "sim/field.h"

Cell Field[FieldCells];
