// The hash map from string keys behind CMapStringToPtr, CMapStringToOb and
// CMapStringToString, over the value type VALUE (taken by SetAt as ARG_VALUE), with the
// operations of CMapBase. Keys are compared exactly (case matters); a null key stands for
// "" in every operation. The map owns its keys and its values; for pointer values that is
// the pointer, never what it points to. Not copyable, not thread-safe.
#pragma once

#include <cstring>

#include "platform/CMapBase.h"
#include "platform/CString.h"

// One association of a string map.
template <class VALUE_TYPE, class ARG_VALUE_TYPE>
struct CMapStringAssoc {
    typedef const char* ARG_KEY;
    typedef CString KEY;
    typedef VALUE_TYPE VALUE;
    typedef ARG_VALUE_TYPE ARG_VALUE;

    CMapStringAssoc* pNext;
    UINT nHashValue;  // the bucket the key hashed to
    CString key;
    VALUE value;

    static UINT Hash(const char* pszKey)
    {
        UINT nHash = 0;
        if (pszKey != nullptr) {
            // Bytes from 128 up count as negative.
            while (*pszKey != '\0')
                nHash = nHash * 33 + (UINT)(int)(signed char)*pszKey++;
        }
        return nHash;
    }
    bool IsKey(const char* pszKey) const { return strcmp(key, pszKey != nullptr ? pszKey : "") == 0; }
    void SetKey(const char* pszKey, UINT nHash)
    {
        nHashValue = nHash;
        key = pszKey;
    }
    UINT Bucket(UINT /*nTableSize*/) const { return nHashValue; }
};

template <class VALUE, class ARG_VALUE>
class CMapStringBase : public CMapBase<CMapStringAssoc<VALUE, ARG_VALUE>> {
protected:
    typedef CMapStringAssoc<VALUE, ARG_VALUE> CAssoc;

public:
    explicit CMapStringBase(int nBlockSize) : CMapBase<CAssoc>(nBlockSize) {}

    // True and the stored key's text when the key is present.
    BOOL LookupKey(const char* key, const char*& rKey) const
    {
        UINT nHash;
        CAssoc* pAssoc = this->GetAssocAt(key, nHash);
        if (pAssoc == nullptr)
            return FALSE;
        rKey = pAssoc->key;
        return TRUE;
    }
};
