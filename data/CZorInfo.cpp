/*
 * Reads info files into a tree of types, elements and parameters and answers lookups on it. Load
 * gets the bytes from disk or through a CZorRez, and Parse cuts them into logical lines with
 * CInfoLineReader. Each "[type]" line opens a new element under its type, and the lines that
 * follow become that element's parameters. Types and elements keep load order, and every Load only
 * adds to the tree. Queries find a type, pick one of its elements by a key parameter, and hand the
 * value text to the element's getters.
 */
#include "data/CZorInfo.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "lib/ZorStd/ZorFile.h"
#include "lib/ZorStd/ZorString.h"
#include "platform/CZorLogSink.h"
#include "rez/CZorRez.h"

namespace
{
// NUL counts as a line break, so a zero byte inside the data ends a line just as a newline does.
bool IsLineBreak(unsigned char c)
{
    return c == '\n' || c == '\r' || c == '\0';
}

char Unescape(char c)
{
    switch (c)
    {
    case 'n': return '\n';
    case 't': return '\t';
    case 'v': return '\v';
    case 'b': return '\b';
    case 'r': return '\r';
    case 'f': return '\f';
    case 'a': return '\a';
    default: return c;
    }
}

// Cuts info-file data into logical lines: leading blanks and empty lines skipped, '#'
// comments removed, backslash escapes resolved. Reads only the given bytes; needs no NUL.
class CInfoLineReader
{
public:
    CInfoLineReader(const char* pData, size_t nSize) : m_pData(pData), m_nSize(nSize), m_nPos(0) {}

    // Fills pszLine (nCapacity bytes, at least 2) with the next logical line; false when the
    // data holds no further line. Characters past nCapacity - 1 are dropped with the rest of
    // their physical line.
    bool NextLine(char* pszLine, size_t nCapacity)
    {
        for (;;)
        {
            // Skips blanks and line breaks, which also drops empty lines; only leading blanks go,
            // and trailing ones stay in the line.
            while (m_nPos < m_nSize &&
                   (IsLineBreak(Byte(m_nPos)) || Byte(m_nPos) == ' ' || Byte(m_nPos) == '\t'))
                m_nPos++;
            if (m_nPos >= m_nSize)
                return false;

            size_t nLength = 0;
            while (m_nPos < m_nSize)
            {
                char c = m_pData[m_nPos];
                if (IsLineBreak((unsigned char)c))
                    break;
                // A '#' anywhere ends the line and the text before it is kept, so "a=1 # note"
                // yields "a=1 ".
                if (c == '#')
                {
                    SkipPhysicalLine();
                    break;
                }
                if (c == '\\')
                {
                    // A backslash before a line break (or the end) is dropped and ends the line.
                    if (m_nPos + 1 >= m_nSize || IsLineBreak(Byte(m_nPos + 1)))
                    {
                        m_nPos++;
                        break;
                    }
                    // Two bytes become one, and an escaped n puts a real newline byte inside the
                    // logical line.
                    c = Unescape(m_pData[m_nPos + 1]);
                    m_nPos += 2;
                }
                else
                {
                    m_nPos++;
                }
                pszLine[nLength++] = c;
                // With kLineSize 10240 a line keeps 10239 bytes; the NUL written below takes the
                // last one.
                if (nLength == nCapacity - 1)
                {
                    SkipPhysicalLine();
                    break;
                }
            }
            // Each exit leaves the position on a line break or past the data, and the next call's
            // leading skip consumes it.
            pszLine[nLength] = '\0';
            // A comment line, or a lone escaped line break, yields nothing: go on.
            if (nLength > 0)
                return true;
        }
    }

private:
    unsigned char Byte(size_t nPos) const { return (unsigned char)m_pData[nPos]; }

    void SkipPhysicalLine()
    {
        while (m_nPos < m_nSize && !IsLineBreak(Byte(m_nPos)))
            m_nPos++;
    }

    const char* m_pData;
    size_t m_nSize;
    size_t m_nPos;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Type

CZorInfoType::CZorInfoType(char* pszName) : m_pszName(pszName)
{
}

// The list holds base-class pointers, so each element is unlinked, then deleted through its own
// type to run its destructor; the name was taken over as a new[] allocation.
CZorInfoType::~CZorInfoType()
{
    while (CZorBaseListElem* pElem = m_Elements.GetFirst())
    {
        m_Elements.Remove(pElem);
        delete static_cast<CZorInfoElem*>(pElem);
    }
    delete[] m_pszName;
}

// ---------------------------------------------------------------------------------------------
// Set

CZorInfo::CZorInfo() : m_pLog(nullptr)
{
}

CZorInfo::~CZorInfo()
{
    Clear();
}

// Types are freed the same way; the set stays usable and the attached log is kept.
void CZorInfo::Clear()
{
    while (CZorBaseListElem* pType = m_Types.GetFirst())
    {
        m_Types.Remove(pType);
        delete static_cast<CZorInfoType*>(pType);
    }
}

bool CZorInfo::Load(const char* pszPath, CZorRez* pRez)
{
    if (!pszPath || !*pszPath)
        return false;
    if (m_pLog)
        m_pLog->Printf("CZorInfo::Load file name = %s pRez = %p\n", pszPath, (void*)pRez);

    char* pData = nullptr;
    DWORD dwSize = 0;
    // The archive read hands back a buffer through ReadFile, and every path below releases it with
    // delete[], as it does the file buffer.
    if (pRez)
    {
        void* pBuffer = nullptr;
        dwSize = 0xFFFFFFFFu;
        bool bRead = pRez->ReadFile(pszPath, &pBuffer, &dwSize, nullptr, nullptr);
        pData = (char*)pBuffer;
        if (!bRead)
        {
            // A failed read may leave an allocated buffer with the caller.
            delete[] pData;
            return false;
        }
    }
    else
    {
        // A null buffer, for a missing or unreadable file, fails the load.
        pData = (char*)ReadWholeFile(pszPath, kMaxFileSize, &dwSize);
        if (!pData)
            return false;
    }

    // An empty file counts as a failure too, so zero bytes never reach Parse.
    if (!pData || dwSize == 0)
    {
        delete[] pData;
        return false;
    }
    // Names and values are copied as they are kept, so the raw data can be freed right after.
    Parse(pData, dwSize);
    delete[] pData;
    return true;
}

void CZorInfo::Parse(const char* pData, DWORD dwSize)
{
    // One heap buffer of kLineSize bytes is reused for every line.
    char* pszLine = new char[kLineSize];
    CInfoLineReader reader(pData, dwSize);
    CZorInfoElem* pCurrent = nullptr;
    while (reader.NextLine(pszLine, kLineSize))
    {
        if (m_pLog)
            m_pLog->Printf("CZorInfo::Load line = %s\n", pszLine);
        // Lines before the first "[" line, and lines after one that AddElement rejects for lacking
        // ']', have no current element and are dropped until the next valid section line.
        if (pszLine[0] == '[')
            pCurrent = AddElement(pszLine);
        else if (pCurrent)
            pCurrent->AddParam(pszLine);
    }
    delete[] pszLine;
}

CZorInfoElem* CZorInfo::AddElement(const char* pszLine)
{
    if (!pszLine)
        return nullptr;
    // The name is the text between the opening bracket and the first ']' and anything after it is
    // ignored, so "[unit] old" names type unit and "[]" gives an empty name.
    const char* pszStart = pszLine[0] == '[' ? pszLine + 1 : pszLine;
    const char* pszClose = strchr(pszStart, ']');
    if (!pszClose)
        return nullptr;

    char* pszName = CopyText(pszStart, (size_t)(pszClose - pszStart));
    // A repeated section name makes no second type: the new element joins the existing type after
    // its earlier elements.
    CZorInfoType* pType = FindType(pszName);
    if (pType)
    {
        delete[] pszName;
    }
    else
    {
        pType = new CZorInfoType(pszName);
        m_Types.AddTail(pType);
    }
    CZorInfoElem* pElem = new CZorInfoElem(pType);
    pType->m_Elements.AddTail(pElem);
    return pElem;
}

void CZorInfo::DumpToLog()
{
    if (!m_pLog)
        return;
    m_pLog->Printf("CZorInfo::DumpToLog start\n");
    for (CZorInfoType* pType = GetFirstType(); pType; pType = pType->Next())
    {
        // Null names and values print as empty text.
        m_pLog->Printf("  type = %s\n", pType->m_pszName ? pType->m_pszName : "");
        for (CZorInfoElem* pElem = pType->GetFirstElement(); pElem; pElem = pElem->Next())
        {
            m_pLog->Printf("    ---\n");
            for (CZorInfoElemParam* pParam = pElem->GetFirstParam(); pParam; pParam = pParam->Next())
            {
                m_pLog->Printf("      name = %s val = %s\n", pParam->m_pszName ? pParam->m_pszName : "",
                               pParam->GetVal(""));
            }
        }
    }
    m_pLog->Printf("CZorInfo::DumpToLog end\n");
}

// ---------------------------------------------------------------------------------------------
// Queries

CZorInfoType* CZorInfo::FindType(const char* pszName) const
{
    return FindInfoItemByName(GetFirstType(), pszName);
}

CZorInfoElem* CZorInfo::FindElement(const char* pszType, const char* pszKeyName,
                                    const char* pszKeyValue, bool bIgnoreCase) const
{
    CZorInfoType* pType = FindType(pszType);
    if (!pType)
        return nullptr;
    // A null key name takes the type's first element, the first section of that type loaded.
    if (!pszKeyName)
        return pType->GetFirstElement();
    // A key name with a null key value matches nothing.
    if (!pszKeyValue)
        return nullptr;
    // Elements are searched in load order and the first matching value wins; elements lacking the
    // parameter, or with a null value, are passed over.
    for (CZorInfoElem* pElem = pType->GetFirstElement(); pElem; pElem = pElem->Next())
    {
        CZorInfoElemParam* pParam = pElem->FindParam(pszKeyName);
        if (pParam && pParam->m_pszValue &&
            CompareTrimmed(pParam->m_pszValue, pszKeyValue, bIgnoreCase) == 0)
            return pElem;
    }
    return nullptr;
}

const char* CZorInfo::GetString(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                                const char* pszParam, const char* pszDefault, bool bIgnoreCase) const
{
    // Only GetString returns the default for a null type name; the typed getters pass it on to
    // FindElement.
    if (!pszType || !pszParam)
        return pszDefault;
    CZorInfoElem* pElem = FindElement(pszType, pszKeyName, pszKeyValue, bIgnoreCase);
    return pElem ? pElem->GetParamString(pszParam, pszDefault) : pszDefault;
}

// Each typed getter: the default without a parameter name or element, else the element's.
#define ZORINFO_TYPED_GETTER(Type, Name, ElemGetter)                                              \
    Type CZorInfo::Name(const char* pszType, const char* pszKeyName, const char* pszKeyValue,     \
                        const char* pszParam, Type xDefault, bool bIgnoreCase) const              \
    {                                                                                             \
        if (!pszParam)                                                                            \
            return xDefault;                                                                      \
        CZorInfoElem* pElem = FindElement(pszType, pszKeyName, pszKeyValue, bIgnoreCase);         \
        return pElem ? pElem->ElemGetter(pszParam, xDefault) : xDefault;                          \
    }

ZORINFO_TYPED_GETTER(int, GetInt, GetParamInt)
ZORINFO_TYPED_GETTER(LONG, GetLong, GetParamLong)
ZORINFO_TYPED_GETTER(UINT, GetUInt, GetParamUInt)
ZORINFO_TYPED_GETTER(ULONG, GetULong, GetParamULong)
ZORINFO_TYPED_GETTER(int64_t, GetInt64, GetParamInt64)
ZORINFO_TYPED_GETTER(float, GetFloat, GetParamFloat)
ZORINFO_TYPED_GETTER(double, GetDouble, GetParamDouble)
ZORINFO_TYPED_GETTER(bool, GetBool, GetParamBool)

#undef ZORINFO_TYPED_GETTER

void CZorInfo::ReplaceChars(const char* pszType, const char* pszParam, char chReplace,
                            const char* pszKeep)
{
    // Every null filter matches everything: ReplaceChars(nullptr, nullptr, '_', "0123456789")
    // turns a value a1b2 in any type into _1_2.
    for (CZorInfoType* pType = GetFirstType(); pType; pType = pType->Next())
    {
        if (pszType && !InfoNameIs(pType->m_pszName, pszType))
            continue;
        for (CZorInfoElem* pElem = pType->GetFirstElement(); pElem; pElem = pElem->Next())
        {
            for (CZorInfoElemParam* pParam = pElem->GetFirstParam(); pParam; pParam = pParam->Next())
            {
                if (!pParam->m_pszValue)
                    continue;
                if (pszParam && !InfoNameIs(pParam->m_pszName, pszParam))
                    continue;
                // Values change in place, so pointers GetString returned earlier see the new text.
                for (char* p = pParam->m_pszValue; *p; p++)
                {
                    if (!pszKeep || !strchr(pszKeep, *p))
                        *p = chReplace;
                }
            }
        }
    }
}
