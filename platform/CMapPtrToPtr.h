// Hash map from pointer keys to untyped pointers, with the operations, the 17 buckets and
// the association blocks of CMapBase. Keys are compared as addresses and never
// dereferenced. It never owns what keys or values point to. Not copyable, not thread-safe.
#pragma once

#include <cstdint>

#include "platform/CMapBase.h"

// One association of a CMapPtrToPtr. The bucket is not stored: it is recomputed from the key.
struct CMapPtrAssoc {
    typedef void* ARG_KEY;
    typedef void* KEY;
    typedef void* VALUE;
    typedef void* ARG_VALUE;

    CMapPtrAssoc* pNext;
    void* key;
    void* value;

    // The low 32 bits of the address, shifted right by 4.
    static UINT Hash(void* pKey) { return (UINT)(uintptr_t)pKey >> 4; }
    bool IsKey(void* pKey) const { return key == pKey; }
    void SetKey(void* pKey, UINT /*nHash*/) { key = pKey; }
    UINT Bucket(UINT nTableSize) const { return Hash(key) % nTableSize; }
};

class CMapPtrToPtr : public CMapBase<CMapPtrAssoc> {
protected:
    typedef CMapPtrAssoc CAssoc;

public:
    explicit CMapPtrToPtr(int nBlockSize = 10) : CMapBase(nBlockSize) {}

    // The value, or null when the key is absent.
    void* GetValueAt(void* key) const;
};

// Compiled once, in CMapPtrToPtr.cpp.
extern template class CMapBase<CMapPtrAssoc>;
