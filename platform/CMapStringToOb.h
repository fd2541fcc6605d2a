// Hash map from string keys to CObject pointers, with the operations, the 17 buckets and
// the association blocks of CMapStringBase. The map owns its keys, never the objects.
// Not copyable, not thread-safe.
#pragma once

#include "platform/CMapStringBase.h"

class CMapStringToOb : public CMapStringBase<CObject*, CObject*> {
public:
    explicit CMapStringToOb(int nBlockSize = 10) : CMapStringBase(nBlockSize) {}
};

// Compiled once, in CMapStringToOb.cpp.
extern template class CMapBase<CMapStringAssoc<CObject*, CObject*>>;
extern template class CMapStringBase<CObject*, CObject*>;
