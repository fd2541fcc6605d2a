// Info files ("zif"): typed text configuration. Sections "[type]" followed by name=value
// lines are loaded, from disk or through the archives, into one set of types, elements and
// parameters that grows with every Load and answers typed queries. The set owns the whole
// tree; the attached log is not owned. Main thread only; the log serialises its own writes.
#pragma once

#include <cstdint>

#include "data/CZorInfoElem.h"
#include "lib/ZorStd/CZorBaseList.h"
#include "platform/WinTypes.h"

class CZorLogSink;
class CZorRez;

class CZorInfoType : public CZorBaseListElem
{
public:
    // Takes over the heap string (allocated with new[]).
    explicit CZorInfoType(char* pszName);
    // Deletes the elements.
    ~CZorInfoType();

    const char* GetTypeName() const { return m_pszName; }
    CZorBaseList* GetElementList() { return &m_Elements; }
    CZorInfoElem* GetFirstElement() const { return static_cast<CZorInfoElem*>(m_Elements.GetFirst()); }
    CZorInfoType* Next() const { return static_cast<CZorInfoType*>(m_pNext); }

    char* m_pszName;
    CZorBaseList m_Elements;

private:
    CZorInfoType(const CZorInfoType&) = delete;
    CZorInfoType& operator=(const CZorInfoType&) = delete;
};

class CZorInfo
{
public:
    enum
    {
        kLineSize = 10240,                  // a logical line keeps at most kLineSize - 1 bytes
        kMaxFileSize = 64 * 1024 * 1024,    // larger files on disk are refused
    };

    CZorInfo();
    ~CZorInfo();

    // Adds a file to the set: a file path when pRez is null, else an item path read through
    // pRez. False for a null or empty path, a missing, unreadable or empty file; a failed
    // load adds nothing. True when the file was read, even if no line was usable.
    bool Load(const char* pszPath, CZorRez* pRez);
    // Forgets every loaded file.
    void Clear();
    // Attaches the log used by Load and DumpToLog (not owned); null detaches it.
    void SetLog(CZorLogSink* pLog) { m_pLog = pLog; }
    // Writes every type, element and parameter to the attached log; nothing without one.
    void DumpToLog();

    CZorInfoType* FindType(const char* pszName) const;
    // With a null key name the type's first element; otherwise the first element whose
    // parameter pszKeyName has the value pszKeyValue (case ignored only with bIgnoreCase).
    CZorInfoElem* FindElement(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                              bool bIgnoreCase) const;
    // The value of pszParam in the element FindElement chooses, or pszDefault. The result
    // points into the set and lives as long as it.
    const char* GetString(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                          const char* pszParam, const char* pszDefault, bool bIgnoreCase) const;
    // Typed forms of GetString; conversions as the element's GetParam getters.
    int GetInt(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
               const char* pszParam, int nDefault, bool bIgnoreCase) const;
    LONG GetLong(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                 const char* pszParam, LONG nDefault, bool bIgnoreCase) const;
    UINT GetUInt(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                 const char* pszParam, UINT nDefault, bool bIgnoreCase) const;
    ULONG GetULong(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                   const char* pszParam, ULONG nDefault, bool bIgnoreCase) const;
    int64_t GetInt64(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                     const char* pszParam, int64_t nDefault, bool bIgnoreCase) const;
    float GetFloat(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                   const char* pszParam, float fDefault, bool bIgnoreCase) const;
    double GetDouble(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                     const char* pszParam, double dDefault, bool bIgnoreCase) const;
    bool GetBool(const char* pszType, const char* pszKeyName, const char* pszKeyValue,
                 const char* pszParam, bool bDefault, bool bIgnoreCase) const;

    // In the values of parameter pszParam (all when null) of the elements of pszType (all
    // types when null), overwrites each character not in pszKeep (every one when null) with
    // chReplace. Lengths do not change.
    void ReplaceChars(const char* pszType, const char* pszParam, char chReplace, const char* pszKeep);

    // Opens a new element for a "[type]..." line; null (and nothing added) without a ']'.
    CZorInfoElem* AddElement(const char* pszLine);

    CZorBaseList* GetTypeList() { return &m_Types; }
    CZorInfoType* GetFirstType() const { return static_cast<CZorInfoType*>(m_Types.GetFirst()); }

private:
    CZorInfo(const CZorInfo&) = delete;
    CZorInfo& operator=(const CZorInfo&) = delete;

    void Parse(const char* pData, DWORD dwSize);

    CZorBaseList m_Types;
    CZorLogSink* m_pLog;
};
