// One section of an info file (an element of a type) and its name=value parameters. Elements
// are owned by their CZorInfoType, parameters by their element; each destructor deletes what
// it owns. Names compare with CompareTrimmed ignoring case. Main thread only.
#pragma once

#include <cstdint>

#include "lib/ZorStd/CZorBaseList.h"
#include "lib/ZorStd/ZorString.h"
#include "platform/WinTypes.h"

class CZorInfoType;

// True when the name (which may be null) is pszWanted, ignoring case and the blanks around both.
inline bool InfoNameIs(const char* pszName, const char* pszWanted)
{
    return pszName && CompareTrimmed(pszName, pszWanted, true) == 0;
}

// The first item from pFirst on (following Next) whose m_pszName is pszName by InfoNameIs;
// null when none is, or for a null name.
template <class T>
T* FindInfoItemByName(T* pFirst, const char* pszName)
{
    if (!pszName)
        return nullptr;
    for (T* pItem = pFirst; pItem; pItem = pItem->Next())
    {
        if (InfoNameIs(pItem->m_pszName, pszName))
            return pItem;
    }
    return nullptr;
}

class CZorInfoElemParam : public CZorBaseListElem
{
public:
    // Takes over the heap strings (allocated with new[]); either may be null.
    CZorInfoElemParam(char* pszName, char* pszValue);
    ~CZorInfoElemParam();

    const char* GetName() const { return m_pszName; }
    // The value, or pszDefault when the value is null.
    const char* GetVal(const char* pszDefault = nullptr) const;
    CZorInfoElemParam* Next() const { return static_cast<CZorInfoElemParam*>(m_pNext); }
    // Keep a copy of the text (null for null).
    void SetName(const char* pszName);
    void SetVal(const char* pszValue);

    char* m_pszName;
    char* m_pszValue;

private:
    CZorInfoElemParam(const CZorInfoElemParam&) = delete;
    CZorInfoElemParam& operator=(const CZorInfoElemParam&) = delete;
};

class CZorInfoElem : public CZorBaseListElem
{
public:
    explicit CZorInfoElem(CZorInfoType* pType);
    ~CZorInfoElem();

    CZorInfoElemParam* FindParam(const char* pszName) const;
    // The parameter's value, or pszDefault when there is none (pass null to test presence).
    // The result points into the element.
    const char* GetParamString(const char* pszName, const char* pszDefault) const;

    // Typed values: the default when the parameter is absent or its text does not convert.
    // Int and Long hold the 32-bit range; UInt and ULong wrap a leading minus modulo 2^32.
    int GetParamInt(const char* pszName, int nDefault) const;
    LONG GetParamLong(const char* pszName, LONG nDefault) const;
    UINT GetParamUInt(const char* pszName, UINT nDefault) const;
    ULONG GetParamULong(const char* pszName, ULONG nDefault) const;
    // Decimal, 0x hexadecimal or 0 octal; text that does not convert gives 0, not the default.
    int64_t GetParamInt64(const char* pszName, int64_t nDefault) const;
    // Zero, negative numbers and numbers beyond the float range give the default.
    float GetParamFloat(const char* pszName, float fDefault) const;
    double GetParamDouble(const char* pszName, double dDefault) const;
    // "true" or "false" in any case, blanks around ignored; anything else gives the default.
    bool GetParamBool(const char* pszName, bool bDefault) const;

    // Adds "name=value" unless the line has no '=', starts with one, or names a parameter the
    // element already has; true when a parameter was added.
    bool AddParam(const char* pszLine);

    CZorBaseList* GetParams() { return &m_Params; }
    const CZorBaseList* GetParams() const { return &m_Params; }
    CZorInfoElemParam* GetFirstParam() const
    {
        return static_cast<CZorInfoElemParam*>(m_Params.GetFirst());
    }
    // The next element of the same type, or null.
    CZorInfoElem* Next() const { return static_cast<CZorInfoElem*>(m_pNext); }
    CZorInfoType* GetType() const { return m_pType; }

private:
    CZorInfoElem(const CZorInfoElem&) = delete;
    CZorInfoElem& operator=(const CZorInfoElem&) = delete;

    CZorBaseList m_Params;
    CZorInfoType* m_pType;
};
