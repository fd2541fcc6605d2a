/*
 * Compiles the untyped pointer list template once for the whole program.
 */
#include "platform/CPtrList.h"

template class CPlexList<void*, CPtrList>;
