// Byte string with copy-on-write sharing: copies share one reference-counted buffer
// (header CStringData followed by the characters) until one of them is changed. Empty
// strings all point at one static empty buffer that is never counted, freed or changed.
// Not thread-safe: reference counts are plain integers; keep strings on one thread.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/StrFuncs.h"
#include "platform/WinTypes.h"

// Header in front of every string buffer; the characters follow it in the same block.
struct CStringData
{
    int32_t nRefs;        // owners sharing the buffer; -1 when locked, and for the empty data
    int32_t nDataLength;  // text length, terminator excluded
    int32_t nAllocLength; // capacity, terminator excluded

    char* data() { return reinterpret_cast<char*>(this + 1); }
};

class CString
{
public:
    CString();
    CString(const CString& s);
    CString(char ch, int n);      // n copies of ch; empty for n <= 0
    CString(const char* s);       // null or "" gives the empty string
    CString(const unsigned char* s);
    CString(const char* p, int n); // exactly n bytes, NUL bytes included; empty for n <= 0
    ~CString();

    const CString& operator=(const CString& s);
    const CString& operator=(const char* s);
    const CString& operator=(const unsigned char* s);
    const CString& operator=(char ch);

    const CString& operator+=(const CString& s);
    const CString& operator+=(const char* s);
    const CString& operator+=(char ch);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char ch);
    friend CString operator+(char ch, const CString& b);

    int GetLength() const { return GetData()->nDataLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    int GetAllocLength() const { return GetData()->nAllocLength; }
    operator const char*() const { return m_pchData; }
    // The index is not checked: it must lie within the text.
    char GetAt(int i) const { return m_pchData[i]; }
    char operator[](int i) const { return m_pchData[i]; }

    // strcmp, strcasecmp and strcoll against s (a null s counts as ""); stop at the first NUL.
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;
    int Collate(const char* s) const;

    CString Mid(int first, int count) const;
    CString Mid(int first) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // Byte index of the hit, or -1. Searching stops at the first NUL.
    int Find(char ch) const;
    int Find(char ch, int start) const;
    int Find(const char* s) const;
    int Find(const char* s, int start) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // The index is not checked: it must lie within the text.
    void SetAt(int i, char ch);
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    // Replace and Remove return the number of replacements or removals.
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char ch);
    // Insert returns the new length; Delete the length before the call.
    int Insert(int index, char ch);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);
    void TrimRight();
    void TrimRight(char ch);
    void TrimRight(const char* set);
    void TrimLeft();
    void TrimLeft(char ch);
    void TrimLeft(const char* set);

    // Room for at least n bytes plus a terminator; finish with ReleaseBuffer. For an empty
    // string and n 0 the result is the shared empty buffer, which must not be written.
    char* GetBuffer(int n);
    // Length n, or strlen of the buffer for -1 (never past the capacity).
    void ReleaseBuffer(int n = -1);
    char* GetBufferSetLength(int n);
    void FreeExtra();
    // A locked buffer is never shared: copies of the string copy its text.
    char* LockBuffer();
    // Unlocks a locked buffer; on a buffer that is not locked it changes nothing.
    void UnlockBuffer();
    void Empty();

    // printf-style formatting into an exactly sized buffer. Pass strings to "%s" as
    // const char* (cast a CString), never as the CString object itself.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    // There is no string table: leaves the string empty (an own buffer keeps its capacity).
    void Format(unsigned int id, ...);

protected:
    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    void Init();
    void AllocBuffer(int n);
    void Release();
    static void Release(CStringData* pData);
    void CopyBeforeWrite();
    void AllocBeforeWrite(int n);
    void AssignCopy(int n, const char* p);
    void ConcatCopy(int count1, const char* text1, int count2, const char* text2);
    void ConcatInPlace(int n, const char* p);
    void AllocCopy(CString& dest, int count, int index) const;
    static int SafeStrlen(const char* p);
    bool IsEmptyData() const;
    bool PointsInto(const char* p) const;
    void CutAt(char* pCut);
    void DropFront(int nSkip);

    char* m_pchData;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, const char* b);
bool operator>(const char* a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, const char* b);
bool operator<=(const char* a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, const char* b);
bool operator>=(const char* a, const CString& b);
