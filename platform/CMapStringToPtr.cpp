/*
 * Compiles the string-to-untyped-pointer map templates once for the whole program.
 */
#include "platform/CMapStringToPtr.h"

template class CMapBase<CMapStringAssoc<void*, void*>>;
template class CMapStringBase<void*, void*>;
