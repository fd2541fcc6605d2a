// Hash map from string keys to strings, with the operations, the 17 buckets and the
// association blocks of CMapStringBase. The map owns its keys and values.
// Not copyable, not thread-safe.
#pragma once

#include "platform/CMapStringBase.h"

class CMapStringToString : public CMapStringBase<CString, const CString&> {
public:
    explicit CMapStringToString(int nBlockSize = 10) : CMapStringBase(nBlockSize) {}
};

// Compiled once, in CMapStringToString.cpp.
extern template class CMapBase<CMapStringAssoc<CString, const CString&>>;
extern template class CMapStringBase<CString, const CString&>;
