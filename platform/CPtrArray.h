// Growable array of untyped pointers: the pointer instance of CArray, with its operations,
// fields and growth. New elements are null. It never owns what the pointers designate.
// Not copyable, not thread-safe.
#pragma once

#include "platform/CArray.h"

class CPtrArray : public CArray<void*> {
public:
    CPtrArray() {}

private:
    // Elements are read with GetAt and written with SetAt; no references are handed out.
    using CArray<void*>::ElementAt;
    using CArray<void*>::operator[];
};
