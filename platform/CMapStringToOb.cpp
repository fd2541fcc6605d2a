/*
 * Compiles the string-to-CObject-pointer map templates once for the whole program.
 */
#include "platform/CMapStringToOb.h"

template class CMapBase<CMapStringAssoc<CObject*, CObject*>>;
template class CMapStringBase<CObject*, CObject*>;
