/*
 * Holds one element's parameters and converts their text to the types callers ask for. AddParam
 * turns a name=value line into a parameter that owns both strings, FindParam finds one by name,
 * and each GetParam getter converts the value through a helper here, returning the caller's
 * default when the parameter or its value is missing. The 32-bit integer helpers clamp or wrap the
 * way strtol and strtoul do with a 32-bit long.
 */
#include "data/CZorInfoElem.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "lib/ZorStd/ZorString.h"

namespace
{
// strtol as it behaves with a 32-bit long: values beyond the range are held at its limits.
bool TextToLong32(const char* pszText, int32_t* pnOut)
{
    char* pszEnd = nullptr;
    long nValue = strtol(pszText, &pszEnd, 10);
    // Trailing text is ignored: "12abc" gives 12, and "5000000000" gives INT32_MAX.
    if (pszEnd == pszText)
        return false;
    if (nValue > INT32_MAX)
        nValue = INT32_MAX;
    else if (nValue < INT32_MIN)
        nValue = INT32_MIN;
    *pnOut = (int32_t)nValue;
    return true;
}

// strtoul as it behaves with a 32-bit unsigned long: a leading minus negates modulo 2^32,
// magnitudes beyond 32 bits give the largest value.
bool TextToULong32(const char* pszText, uint32_t* pnOut)
{
    const char* p = pszText;
    // Skips the blanks isspace accepts in the C locale, as strtoull does, so a minus after them is
    // seen.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        p++;
    bool bNegative = *p == '-';

    char* pszEnd = nullptr;
    // Cleared first so that ERANGE can only come from this call.
    errno = 0;
    unsigned long long nValue = strtoull(pszText, &pszEnd, 10);
    if (pszEnd == pszText)
        return false;
    bool bRange = errno == ERANGE;
    // strtoull negates a leading minus in 64 bits, and this undoes it: "-5" gives magnitude 5 and
    // the result 4294967291, while "-4294967296" and "4294967296" both exceed 32 bits and give
    // 0xFFFFFFFF.
    unsigned long long nMagnitude = bNegative ? 0ULL - nValue : nValue;
    if (bRange || nMagnitude > 0xFFFFFFFFULL)
        *pnOut = 0xFFFFFFFFu;
    else
        *pnOut = bNegative ? (uint32_t)(0u - (uint32_t)nMagnitude) : (uint32_t)nMagnitude;
    return true;
}

// strtod over the whole usable text: false when nothing converts.
bool TextToDouble(const char* pszText, double* pdOut)
{
    char* pszEnd = nullptr;
    *pdOut = strtod(pszText, &pszEnd);
    return pszEnd != pszText;
}

// The converted value of the text, or nDefault for a null text or one that does not convert.
template <class T>
T ConvertOr(const char* pszValue, T nDefault, bool (*pfnConvert)(const char*, T*))
{
    // Read only after the conversion reported success.
    T value;
    return (pszValue && pfnConvert(pszValue, &value)) ? value : nDefault;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Parameter

CZorInfoElemParam::CZorInfoElemParam(char* pszName, char* pszValue)
    : m_pszName(pszName), m_pszValue(pszValue)
{
}

CZorInfoElemParam::~CZorInfoElemParam()
{
    delete[] m_pszName;
    delete[] m_pszValue;
}

const char* CZorInfoElemParam::GetVal(const char* pszDefault) const
{
    return m_pszValue ? m_pszValue : pszDefault;
}

void CZorInfoElemParam::SetName(const char* pszName)
{
    ReplaceText(m_pszName, pszName);
}

void CZorInfoElemParam::SetVal(const char* pszValue)
{
    ReplaceText(m_pszValue, pszValue);
}

// ---------------------------------------------------------------------------------------------
// Element

CZorInfoElem::CZorInfoElem(CZorInfoType* pType) : m_pType(pType)
{
}

CZorInfoElem::~CZorInfoElem()
{
    // Each parameter is unlinked, then deleted through its own type so that both its strings are
    // freed.
    while (CZorBaseListElem* pParam = m_Params.GetFirst())
    {
        m_Params.Remove(pParam);
        delete static_cast<CZorInfoElemParam*>(pParam);
    }
}

CZorInfoElemParam* CZorInfoElem::FindParam(const char* pszName) const
{
    return FindInfoItemByName(GetFirstParam(), pszName);
}

const char* CZorInfoElem::GetParamString(const char* pszName, const char* pszDefault) const
{
    CZorInfoElemParam* pParam = FindParam(pszName);
    return pParam ? pParam->GetVal(pszDefault) : pszDefault;
}

int CZorInfoElem::GetParamInt(const char* pszName, int nDefault) const
{
    return ConvertOr<int32_t>(GetParamString(pszName, nullptr), nDefault, TextToLong32);
}

LONG CZorInfoElem::GetParamLong(const char* pszName, LONG nDefault) const
{
    // Goes through the 32-bit clamp and the int default of GetParamInt.
    return GetParamInt(pszName, nDefault);
}

UINT CZorInfoElem::GetParamUInt(const char* pszName, UINT nDefault) const
{
    return ConvertOr<uint32_t>(GetParamString(pszName, nullptr), nDefault, TextToULong32);
}

ULONG CZorInfoElem::GetParamULong(const char* pszName, ULONG nDefault) const
{
    return GetParamUInt(pszName, nDefault);
}

int64_t CZorInfoElem::GetParamInt64(const char* pszName, int64_t nDefault) const
{
    const char* pszValue = GetParamString(pszName, nullptr);
    if (!pszValue)
        return nDefault;
    // Base 0: a 0x prefix reads as hex and a leading 0 as octal, so "010" gives 8.
    return (int64_t)strtoll(pszValue, nullptr, 0);
}

float CZorInfoElem::GetParamFloat(const char* pszName, float fDefault) const
{
    const char* pszValue = GetParamString(pszName, nullptr);
    double dValue;
    if (!pszValue || !TextToDouble(pszValue, &dValue))
        return fDefault;
    // The lower bound is the smallest positive normal float, so zero and every negative
    // number give the default as well; a NaN fails neither test and passes through.
    if (dValue > FLT_MAX || dValue < FLT_MIN)
        return fDefault;
    return (float)dValue;
}

double CZorInfoElem::GetParamDouble(const char* pszName, double dDefault) const
{
    return ConvertOr<double>(GetParamString(pszName, nullptr), dDefault, TextToDouble);
}

bool CZorInfoElem::GetParamBool(const char* pszName, bool bDefault) const
{
    const char* pszValue = GetParamString(pszName, nullptr);
    if (!pszValue)
        return bDefault;
    // Only true and false, in any letter case, count; "1" or "yes" give the default.
    if (CompareTrimmed(pszValue, "true", true) == 0)
        return true;
    if (CompareTrimmed(pszValue, "false", true) == 0)
        return false;
    return bDefault;
}

bool CZorInfoElem::AddParam(const char* pszLine)
{
    if (!pszLine)
        return false;
    const char* pszEquals = strchr(pszLine, '=');
    // A line with no '=', or with nothing before it, adds no parameter.
    if (!pszEquals || pszEquals == pszLine)
        return false;

    // The name is the text before the first '=' and the value is everything after it, later '='
    // signs included, so "path=a=b" gives value a=b; no blanks are trimmed here.
    char* pszName = CopyText(pszLine, (size_t)(pszEquals - pszLine));
    // A repeated name keeps its first value and the call reports false.
    if (FindParam(pszName))
    {
        delete[] pszName;
        return false;
    }
    m_Params.AddTail(new CZorInfoElemParam(pszName, CopyText(pszEquals + 1)));
    return true;
}
