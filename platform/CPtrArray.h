// Growable array of untyped pointers: the pointer instance of CArray, with its operations,
// fields and growth. New elements are null. It never owns what the pointers designate.
// Not copyable, not thread-safe.
#pragma once

#include "platform/CArray.h"

class CPtrArray : public CArray<void*> {
public:
    CPtrArray() {}
};
