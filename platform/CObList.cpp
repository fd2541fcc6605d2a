/*
 * Compiles the CObject pointer list template once for the whole program.
 */
#include "platform/CObList.h"

template class CPlexList<CObject*, CObList>;
