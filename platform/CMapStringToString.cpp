/*
 * Compiles the string-to-string map templates once for the whole program.
 */
#include "platform/CMapStringToString.h"

template class CMapBase<CMapStringAssoc<CString, const CString&>>;
template class CMapStringBase<CString, const CString&>;
