// The three instances the system uses, compiled whole once here.
#include "platform/CArray.h"

#include "platform/CString.h"

template class CArray<void*>;
template class CArray<BYTE>;
template class CArray<CString>;
