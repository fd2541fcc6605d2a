// Hash map from string keys to untyped pointers, with the operations, the 17 buckets and
// the association blocks of CMapStringBase. The map owns its keys, never what the values
// point to. Not copyable, not thread-safe.
#pragma once

#include "platform/CMapStringBase.h"

class CMapStringToPtr : public CMapStringBase<void*, void*> {
public:
    explicit CMapStringToPtr(int nBlockSize = 10) : CMapStringBase(nBlockSize) {}
};

// Compiled once, in CMapStringToPtr.cpp.
extern template class CMapBase<CMapStringAssoc<void*, void*>>;
extern template class CMapStringBase<void*, void*>;
