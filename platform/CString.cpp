// Copy-on-write byte string. See CString.h.
#include "platform/CString.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{
// The one buffer every empty string points at: a header that is never counted and one
// NUL. Constant-initialised, so strings constructed during static start-up can use it.
struct CStringEmptyData
{
    // Header of the shared empty buffer; because it sits directly in front of chNul, GetData() on
    // an empty string lands on it the same way it does for an allocated block.
    CStringData hdr;
    char chNul;
};
// A count of -1 sends the copy constructor and copy assignment down their copying paths instead of
// counting this buffer, and a capacity of 0 makes every write of one or more bytes allocate first.
CStringEmptyData g_strEmpty = {{-1, 0, 0}, 0};

// The default "C" locale's white space: blank, tab, line feed, vertical tab, form feed and
// carriage return. Bytes above 127 are never white space and never letters.
inline bool IsWhite(char c)
{
    // Tab through carriage return are the consecutive codes 9 to 13, so one range test covers five
    // of the six.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline char ToUpper(char c)
{
    // Only the 26 ASCII letters change, so every other byte, including those above 127, passes
    // through unchanged.
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

inline char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

// A null text pointer reads as the empty text.
inline const char* Safe(const char* p)
{
    return p ? p : "";
}

// The start of the run of bytes matching pred that ends the text; null when the last
// byte does not match.
template <class Pred>
char* TrailingRun(char* psz, Pred pred)
{
    // For "ab  " the run starts at index 2 and survives to the end; for "a b" the blank starts a
    // run that 'b' resets to null. The scan stops at the first NUL.
    char* pRun = nullptr;
    for (char* p = psz; *p; ++p)
    {
        if (!pred(*p))
            pRun = nullptr;
        else if (!pRun)
            pRun = p;
    }
    return pRun;
}

// The number of bytes matching pred that start the text.
template <class Pred>
int LeadingRun(const char* psz, Pred pred)
{
    int k = 0;
    while (psz[k] && pred(psz[k]))
        ++k;
    return k;
}

// A text longer than the 32-bit length fields can hold is reported like any other
// allocation failure.
inline int CheckedLength(long long n)
{
    // Lengths are summed in long long by callers, so for example INT_MAX + 1 reaches this test
    // instead of wrapping to a negative int.
    if (n > INT_MAX)
        throw std::bad_alloc();
    return (int)n;
}

inline void FreeData(CStringData* pData)
{
    // The block was allocated as a BYTE array in AllocBuffer, so it is freed as one.
    delete[] reinterpret_cast<BYTE*>(pData);
}
} // namespace

// ---------------------------------------------------------------- internal operations

bool CString::IsEmptyData() const
{
    // Identity is checked by address, since a locked buffer also carries a count of -1.
    return GetData() == &g_strEmpty.hdr;
}

void CString::Init()
{
    // m_pchData points at the text just past the header, which is how GetData() finds the header
    // one record back.
    m_pchData = g_strEmpty.hdr.data();
}

void CString::AllocBuffer(int n)
{
    // A length of zero or less never allocates; callers that write test IsEmptyData first so the
    // shared buffer is not changed.
    if (n <= 0)
    {
        Init();
        return;
    }
    // One block holds header, n text bytes and the terminator, with no spare capacity.
    BYTE* pBlock = new BYTE[sizeof(CStringData) + (size_t)n + 1];
    CStringData* pData = reinterpret_cast<CStringData*>(pBlock);
    pData->nRefs = 1;
    pData->nDataLength = n;
    pData->nAllocLength = n;
    // Only the terminator is set; the n text bytes are left for the caller to fill.
    pData->data()[n] = '\0';
    m_pchData = pData->data();
}

void CString::Release(CStringData* pData)
{
    // A locked buffer (count -1) drops below 1 here too, so it is freed when its single owner
    // releases it.
    if (pData != &g_strEmpty.hdr && --pData->nRefs < 1)
        FreeData(pData);
}

void CString::Release()
{
    Release(GetData());
    // Pointing back at the empty data keeps this string from holding a freed pointer.
    Init();
}

void CString::CopyBeforeWrite()
{
    // Only a buffer with other owners is copied; a sole owner or a locked buffer is written in
    // place. The copy is sized to the text, so spare capacity is not carried over.
    if (GetData()->nRefs > 1)
    {
        CStringData* pOld = GetData();
        Release(); // the old buffer lives on through its other owners
        AllocBuffer(pOld->nDataLength);
        memcpy(m_pchData, pOld->data(), (size_t)pOld->nDataLength + 1);
    }
}

void CString::AllocBeforeWrite(int n)
{
    // Unlike CopyBeforeWrite, the old text is not copied: callers overwrite the whole text. A sole
    // owner with enough capacity keeps its buffer and its capacity.
    if (GetData()->nRefs > 1 || n > GetData()->nAllocLength)
    {
        Release();
        AllocBuffer(n);
    }
}

void CString::AssignCopy(int n, const char* p)
{
    AllocBeforeWrite(n);
    // Only reached for n of 0 on a shared or empty string, which leaves nothing to write.
    if (IsEmptyData())
        return;
    if (n > 0)
        memmove(m_pchData, p, (size_t)n); // p may lie inside this string's own text
    GetData()->nDataLength = n;
    m_pchData[n] = '\0';
}

void CString::ConcatCopy(int count1, const char* text1, int count2, const char* text2)
{
    // ConcatCopy does not release the buffer this string held: callers either start from a fresh
    // empty string or release the old header themselves.
    int n = CheckedLength((long long)count1 + count2);
    if (n == 0)
        return;
    // AllocBuffer has already written the terminator at n.
    AllocBuffer(n);
    if (count1 > 0)
        memcpy(m_pchData, text1, (size_t)count1);
    if (count2 > 0)
        memcpy(m_pchData + count1, text2, (size_t)count2);
}

void CString::ConcatInPlace(int n, const char* p)
{
    if (n == 0)
        return;
    CStringData* pData = GetData();
    // The sum is formed in long long so a length near INT_MAX cannot wrap past the capacity test.
    // The new buffer gets exactly the combined length.
    if (pData->nRefs > 1 || (long long)pData->nDataLength + n > pData->nAllocLength)
    {
        // p may point into the old text: release the old header only after the copy.
        ConcatCopy(pData->nDataLength, pData->data(), n, p);
        Release(pData);
    }
    else
    {
        // p may be this string's own text, as in s += s.
        memmove(m_pchData + pData->nDataLength, p, (size_t)n);
        pData->nDataLength += n;
        m_pchData[pData->nDataLength] = '\0';
    }
}

void CString::AllocCopy(CString& dest, int count, int index) const
{
    // dest is expected to be a freshly constructed string; its previous buffer is not released.
    if (count == 0)
    {
        dest.Init();
        return;
    }
    dest.AllocBuffer(count);
    memcpy(dest.m_pchData, m_pchData + index, (size_t)count);
}

int CString::SafeStrlen(const char* p)
{
    return p ? (int)strlen(p) : 0;
}

// ---------------------------------------------------------------- construction

CString::CString()
{
    Init();
}

CString::CString(const CString& s)
{
    if (s.GetData()->nRefs >= 1)
    {
        // Sharing costs only the pointer and one count increment.
        m_pchData = s.m_pchData;
        ++GetData()->nRefs;
    }
    else
    {
        // Locked or empty: copy the text up to its first NUL.
        Init();
        *this = s.m_pchData;
    }
}

CString::CString(char ch, int n)
{
    Init();
    if (n > 0)
    {
        AllocBuffer(n);
        memset(m_pchData, ch, (size_t)n);
    }
}

CString::CString(const char* s) : CString(s, SafeStrlen(s))
{
}

CString::CString(const unsigned char* s) : CString(reinterpret_cast<const char*>(s))
{
}

CString::CString(const char* p, int n)
{
    Init();
    if (n > 0 && p)
    {
        AllocBuffer(n);
        memcpy(m_pchData, p, (size_t)n);
    }
}

CString::~CString()
{
    Release(GetData());
}

// ---------------------------------------------------------------- assignment, concatenation

const CString& CString::operator=(const CString& s)
{
    // Assigning a string to itself, or to a copy already sharing its buffer, changes nothing.
    if (m_pchData != s.m_pchData)
    {
        // A locked target keeps its own buffer and lock and takes a copy; a locked or empty source
        // is always copied, by its full length including embedded NUL bytes.
        if ((GetData()->nRefs < 0 && !IsEmptyData()) || s.GetData()->nRefs < 0)
        {
            AssignCopy(s.GetData()->nDataLength, s.m_pchData);
        }
        else
        {
            // The pointers differ, so releasing this string's buffer cannot free the one s holds.
            Release();
            m_pchData = s.m_pchData;
            ++GetData()->nRefs;
        }
    }
    return *this;
}

const CString& CString::operator=(const char* s)
{
    // The length comes from strlen, so the copy stops at the first NUL; null assigns the empty
    // string.
    AssignCopy(SafeStrlen(s), s);
    return *this;
}

const CString& CString::operator=(const unsigned char* s)
{
    return *this = reinterpret_cast<const char*>(s);
}

const CString& CString::operator=(char ch)
{
    AssignCopy(1, &ch);
    return *this;
}

const CString& CString::operator+=(const CString& s)
{
    ConcatInPlace(s.GetData()->nDataLength, s.m_pchData);
    return *this;
}

const CString& CString::operator+=(const char* s)
{
    ConcatInPlace(SafeStrlen(s), s);
    return *this;
}

const CString& CString::operator+=(char ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString s;
    // GetLength counts embedded NUL bytes, so CString operands are copied whole, while a const
    // char* operand stops at its first NUL.
    s.ConcatCopy(a.GetLength(), a.m_pchData, b.GetLength(), b.m_pchData);
    return s;
}

CString operator+(const CString& a, const char* b)
{
    CString s;
    s.ConcatCopy(a.GetLength(), a.m_pchData, CString::SafeStrlen(b), b);
    return s;
}

CString operator+(const char* a, const CString& b)
{
    CString s;
    s.ConcatCopy(CString::SafeStrlen(a), a, b.GetLength(), b.m_pchData);
    return s;
}

CString operator+(const CString& a, char ch)
{
    CString s;
    s.ConcatCopy(a.GetLength(), a.m_pchData, 1, &ch);
    return s;
}

CString operator+(char ch, const CString& b)
{
    CString s;
    s.ConcatCopy(1, &ch, b.GetLength(), b.m_pchData);
    return s;
}

// ---------------------------------------------------------------- comparison

int CString::Compare(const char* s) const
{
    return strcmp(m_pchData, Safe(s));
}

int CString::CompareNoCase(const char* s) const
{
    return strcasecmp(m_pchData, Safe(s));
}

int CString::Collate(const char* s) const
{
    return strcoll(m_pchData, Safe(s));
}

bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
// With the operands swapped the sign flips: a < b exactly when b compares greater than a.
bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

// ---------------------------------------------------------------- extraction

CString CString::Mid(int first, int count) const
{
    int nLength = GetLength();
    if (first < 0)
        first = 0;
    if (count < 0)
        count = 0;
    // The sum is taken in long long because Mid(first) may pass INT_MAX as the count.
    if ((long long)first + count > nLength)
        count = nLength - first;
    // For "abcde" with first 7: count becomes 5 - 7 = -2 above and is forced to 0 here, giving the
    // empty string.
    if (first > nLength)
        count = 0;
    // The whole text is returned as a shared copy, without allocating.
    if (first == 0 && first + count == nLength)
        return *this;
    CString dest;
    AllocCopy(dest, count, first);
    return dest;
}

CString CString::Mid(int first) const
{
    // A very negative first would overflow an int subtraction; the count is capped at INT_MAX, and
    // Mid then clamps first to 0.
    long long count = (long long)GetLength() - first;
    return Mid(first, count > INT_MAX ? INT_MAX : (int)count);
}

CString CString::Left(int count) const
{
    if (count < 0)
        count = 0;
    // Asking for the whole text or more returns a shared copy.
    if (count >= GetLength())
        return *this;
    CString dest;
    AllocCopy(dest, count, 0);
    return dest;
}

CString CString::Right(int count) const
{
    if (count < 0)
        count = 0;
    if (count >= GetLength())
        return *this;
    CString dest;
    // Right(2) of "hello" copies from index 3, giving "lo".
    AllocCopy(dest, count, GetLength() - count);
    return dest;
}

CString CString::SpanIncluding(const char* set) const
{
    // For "abc123" and the set "abc", strspn returns 3 and the result is "abc".
    return Left((int)strspn(m_pchData, Safe(set)));
}

CString CString::SpanExcluding(const char* set) const
{
    return Left((int)strcspn(m_pchData, Safe(set)));
}

// ---------------------------------------------------------------- searching

int CString::Find(char ch) const
{
    return Find(ch, 0);
}

int CString::Find(char ch, int start) const
{
    if (start < 0)
        start = 0;
    // A start at or past the end finds nothing.
    if (start >= GetLength())
        return -1;
    const char* p = strchr(m_pchData + start, ch);
    return p ? (int)(p - m_pchData) : -1;
}

int CString::Find(const char* s) const
{
    return Find(s, 0);
}

int CString::Find(const char* s, int start) const
{
    if (start < 0)
        start = 0;
    // A start equal to the length is still searched, so "abc".Find("", 3) returns 3, since strstr
    // matches an empty needle at its start.
    if (start > GetLength())
        return -1;
    const char* p = strstr(m_pchData + start, Safe(s));
    return p ? (int)(p - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const
{
    const char* p = strrchr(m_pchData, ch);
    return p ? (int)(p - m_pchData) : -1;
}

int CString::FindOneOf(const char* set) const
{
    const char* p = strpbrk(m_pchData, Safe(set));
    return p ? (int)(p - m_pchData) : -1;
}

// ---------------------------------------------------------------- editing

void CString::SetAt(int i, char ch)
{
    if (i < 0 || i >= GetLength())
        return; // never write outside the text (nor into the shared empty buffer)
    // The index check above means this only runs on a non-empty text, never on the shared empty
    // buffer.
    CopyBeforeWrite();
    m_pchData[i] = ch;
}

void CString::MakeUpper()
{
    CopyBeforeWrite();
    // The loop stops at the first NUL, so bytes after an embedded NUL keep their case.
    for (char* p = m_pchData; *p; ++p)
        *p = ToUpper(*p);
}

void CString::MakeLower()
{
    CopyBeforeWrite();
    for (char* p = m_pchData; *p; ++p)
        *p = ToLower(*p);
}

void CString::MakeReverse()
{
    CopyBeforeWrite();
    int n = GetLength();
    // Pairs are swapped up to the middle: for n 5, indexes 0 and 1 swap with 4 and 3 and index 2
    // stays; for n 0 or 1 nothing runs.
    for (int i = 0; i < n - 1 - i; ++i)
    {
        char c = m_pchData[i];
        m_pchData[i] = m_pchData[n - 1 - i];
        m_pchData[n - 1 - i] = c;
    }
}

int CString::Replace(char from, char to)
{
    // Returning early avoids unsharing a buffer that would not change.
    if (from == to)
        return 0;
    CopyBeforeWrite();
    int nCount = 0;
    int n = GetLength();
    // The loop runs over the full length, so bytes after an embedded NUL are replaced as well.
    for (int i = 0; i < n; ++i)
    {
        if (m_pchData[i] == from)
        {
            m_pchData[i] = to;
            ++nCount;
        }
    }
    return nCount;
}

bool CString::PointsInto(const char* p) const
{
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    uintptr_t lo = reinterpret_cast<uintptr_t>(m_pchData);
    // The end is inclusive, so a pointer at the terminator counts; the empty data never moves, so
    // pointers into it are left alone.
    return p && !IsEmptyData() && a >= lo && a <= lo + (uintptr_t)GetLength();
}

int CString::Replace(const char* from, const char* to)
{
    int m = SafeStrlen(from);
    if (m == 0)
        return 0;
    int r = SafeStrlen(to);
    to = Safe(to);

    // Arguments that point into this string's text would move or be freed under us.
    CString fromCopy, toCopy;
    if (PointsInto(from))
    {
        fromCopy = from;
        // from now reads the copy's buffer, which lives until the function returns.
        from = fromCopy;
    }
    if (PointsInto(to))
    {
        toCopy = to;
        to = toCopy;
    }

    // Counting pass; pieces behind embedded NUL bytes are searched as well.
    int k = 0;
    const char* pStart = m_pchData;
    const char* pEnd = m_pchData + GetLength();
    while (pStart < pEnd)
    {
        const char* pHit;
        while ((pHit = strstr(pStart, from)) != nullptr)
        {
            ++k;
            pStart = pHit + m;
        }
        // Skipping strlen + 1 steps past the NUL into the next piece: for "a\0a" and from "a" both
        // pieces are searched and k ends at 2.
        pStart += strlen(pStart) + 1;
    }
    if (k == 0)
        return 0;

    CopyBeforeWrite();
    int nOldLength = GetLength();
    // For "aXbX" with "X" replaced by "YY": 4 + (2 - 1) * 2 = 6.
    int nNewLength = CheckedLength(nOldLength + (long long)(r - m) * k);
    // GetBuffer keeps the text and grows the capacity if needed; a shrinking result keeps the
    // larger capacity.
    GetBuffer(nNewLength);

    // Replacing pass. The scan ends at the current end of the text, which moves as the
    // replacements change its length.
    int nCurLength = nOldLength;
    char* pPos = m_pchData;
    while (pPos < m_pchData + nCurLength)
    {
        char* pHit;
        while ((pHit = strstr(pPos, from)) != nullptr)
        {
            // nBalance counts every byte from the end of the match to the current end, embedded
            // NUL bytes included, so later pieces move with the tail.
            int nBalance = nCurLength - (int)(pHit - m_pchData + m);
            memmove(pHit + r, pHit + m, (size_t)nBalance);
            memcpy(pHit, to, (size_t)r);
            pPos = pHit + r;
            // pPos + nBalance is the new current end, so the terminator follows the moved tail.
            pPos[nBalance] = '\0';
            nCurLength += r - m;
        }
        pPos += strlen(pPos) + 1;
    }
    GetData()->nDataLength = nNewLength;
    return k;
}

int CString::Remove(char ch)
{
    CopyBeforeWrite();
    // An empty string still points at the shared buffer after CopyBeforeWrite and must not be
    // written.
    if (IsEmptyData())
        return 0;
    int n = GetLength();
    int nKept = 0;
    for (int i = 0; i < n; ++i)
    {
        // Kept bytes slide left in order: "a-b-c" with '-' becomes "abc" and 2 is returned.
        if (m_pchData[i] != ch)
            m_pchData[nKept++] = m_pchData[i];
    }
    m_pchData[nKept] = '\0';
    GetData()->nDataLength = nKept;
    return n - nKept;
}

int CString::Insert(int index, char ch)
{
    CopyBeforeWrite();
    int n = GetLength();
    if (index < 0)
        index = 0;
    if (index > n)
        index = n;
    // GetBuffer keeps the text while making room for one more byte.
    GetBuffer(CheckedLength(n + 1LL));
    // The tail moves with its terminator, hence the extra byte; an index clamped to n appends at
    // the end.
    memmove(m_pchData + index + 1, m_pchData + index, (size_t)(n - index) + 1);
    m_pchData[index] = ch;
    GetData()->nDataLength = n + 1;
    return n + 1;
}

int CString::Insert(int index, const char* s)
{
    int nInsert = SafeStrlen(s);
    if (nInsert == 0)
        return GetLength();

    // Text taken from this very string would move or be freed under us.
    CString copy;
    if (PointsInto(s))
    {
        copy = s;
        s = copy;
    }

    CopyBeforeWrite();
    int n = GetLength();
    if (index < 0)
        index = 0;
    if (index > n)
        index = n;
    // The buffer is already unshared here, so GetBuffer only grows it.
    GetBuffer(CheckedLength((long long)n + nInsert));
    memmove(m_pchData + index + nInsert, m_pchData + index, (size_t)(n - index) + 1);
    memcpy(m_pchData + index, s, (size_t)nInsert);
    GetData()->nDataLength = n + nInsert;
    return n + nInsert;
}

int CString::Delete(int index, int count)
{
    if (index < 0)
        index = 0;
    int n = GetLength();
    // Nothing to delete leaves the buffer untouched and unshared.
    if (count > 0 && index < n)
    {
        CopyBeforeWrite();
        // "hello".Delete(3, 10) clamps the count to 2, leaves "hel" and returns 5.
        if (count > n - index)
            count = n - index;
        memmove(m_pchData + index, m_pchData + index + count, (size_t)(n - index - count) + 1);
        GetData()->nDataLength = n - count;
    }
    return n;
}

// Cuts the text at pCut (inside the text), when a trailing run was found.
void CString::CutAt(char* pCut)
{
    if (pCut)
    {
        *pCut = '\0';
        GetData()->nDataLength = (int)(pCut - m_pchData);
    }
}

void CString::TrimRight()
{
    CopyBeforeWrite();
    // On an empty string TrailingRun returns null, so nothing is written to the shared buffer.
    CutAt(TrailingRun(m_pchData, [](char c) { return IsWhite(c); }));
}

void CString::TrimRight(char ch)
{
    CopyBeforeWrite();
    CutAt(TrailingRun(m_pchData, [ch](char c) { return c == ch; }));
}

void CString::TrimRight(const char* set)
{
    // A null set reads as "", which matches no byte, so nothing is trimmed.
    set = Safe(set);
    CopyBeforeWrite();
    CutAt(TrailingRun(m_pchData, [set](char c) { return strchr(set, c) != nullptr; }));
}

// Drops the first nSkip bytes (all before the first NUL).
void CString::DropFront(int nSkip)
{
    if (nSkip > 0)
    {
        int n = GetLength();
        // nSkip counts only bytes before the first NUL, so it never exceeds n; the tail moves with
        // its terminator.
        memmove(m_pchData, m_pchData + nSkip, (size_t)(n - nSkip) + 1);
        GetData()->nDataLength = n - nSkip;
    }
}

void CString::TrimLeft()
{
    CopyBeforeWrite();
    DropFront(LeadingRun(m_pchData, [](char c) { return IsWhite(c); }));
}

void CString::TrimLeft(char ch)
{
    CopyBeforeWrite();
    DropFront(LeadingRun(m_pchData, [ch](char c) { return c == ch; }));
}

void CString::TrimLeft(const char* set)
{
    // A null or empty set matches nothing, so the string is left as it is.
    if (!set || !*set)
        return;
    CopyBeforeWrite();
    DropFront(LeadingRun(m_pchData, [set](char c) { return strchr(set, c) != nullptr; }));
}

// ---------------------------------------------------------------- direct buffer access

char* CString::GetBuffer(int n)
{
    // An empty string asked for 0 bytes stays on the shared empty buffer.
    if (GetData()->nRefs > 1 || n > GetData()->nAllocLength)
    {
        CStringData* pOld = GetData();
        int nOldLength = pOld->nDataLength;
        // The new buffer is never smaller than the text: a shared "abc" asked for 1 byte gets
        // capacity 3.
        if (n < nOldLength)
            n = nOldLength;
        AllocBuffer(n);
        memcpy(m_pchData, pOld->data(), (size_t)nOldLength + 1);
        GetData()->nDataLength = nOldLength;
        // The old header is released only after its text has been copied.
        Release(pOld);
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int n)
{
    // A buffer still shared when the caller writes is copied first.
    CopyBeforeWrite();
    if (IsEmptyData())
        return;
    int nAlloc = GetData()->nAllocLength;
    if (n == -1)
        n = (int)strnlen(m_pchData, (size_t)nAlloc);
    if (n < 0)
        n = 0;
    if (n > nAlloc)
        n = nAlloc;
    GetData()->nDataLength = n;
    m_pchData[n] = '\0';
}

char* CString::GetBufferSetLength(int n)
{
    if (n < 0)
        n = 0;
    GetBuffer(n);
    // Length 0 on an empty string stays on the shared buffer, which must not be written.
    if (!IsEmptyData())
    {
        GetData()->nDataLength = n;
        m_pchData[n] = '\0';
    }
    return m_pchData;
}

void CString::FreeExtra()
{
    CStringData* pOld = GetData();
    if (pOld->nDataLength != pOld->nAllocLength)
    {
        // The new buffer is sized to the text and starts with a count of 1.
        AllocBuffer(pOld->nDataLength);
        memcpy(m_pchData, pOld->data(), (size_t)pOld->nDataLength);
        Release(pOld);
    }
}

char* CString::LockBuffer()
{
    // GetBuffer(0) unshares a shared buffer before it is marked, so no other owner sees the lock.
    char* p = GetBuffer(0);
    if (!IsEmptyData())
        GetData()->nRefs = -1;
    return p;
}

void CString::UnlockBuffer()
{
    // Only a locked buffer has a single owner for certain: setting the count of a shared
    // buffer to 1 would let one owner free it under the others.
    if (GetData()->nRefs < 0 && !IsEmptyData())
        GetData()->nRefs = 1;
}

void CString::Empty()
{
    // A zero-length string keeps whatever buffer it has.
    if (GetLength() == 0)
        return;
    // An own buffer is released and may be freed; a locked one keeps its buffer and lock and only
    // becomes zero-length.
    if (GetData()->nRefs >= 0)
        Release();
    else
        AssignCopy(0, "");
}

// ---------------------------------------------------------------- formatting

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::Format(unsigned int /*id*/, ...)
{
    // The id and any further arguments are ignored.
    AssignCopy(0, "");
}

void CString::FormatV(const char* format, va_list args)
{
    if (!format)
        format = "";

    // The text is formatted apart from this string's buffer, so that arguments taken
    // from this very string stay valid, and then copied in at its exact length.
    char szLocal[512];
    va_list argsCopy;
    // Each vsnprintf consumes its va_list, and args may be needed for a second pass.
    va_copy(argsCopy, args);
    // n is the full length the text needs, terminator excluded, even when szLocal was too small.
    int n = vsnprintf(szLocal, sizeof(szLocal), format, argsCopy);
    va_end(argsCopy);
    if (n < 0)
    {
        AssignCopy(0, ""); // a conversion the C library refused (e.g. an unencodable %ls)
        return;
    }
    // Like text written into the buffer directly, the result ends at its first NUL (a "%c"
    // of 0 cuts it there).
    if ((size_t)n < sizeof(szLocal))
    {
        AssignCopy((int)strnlen(szLocal, (size_t)n), szLocal);
        return;
    }
    // A second pass formats into a heap buffer of exactly n + 1 bytes.
    char* pBuf = new char[(size_t)n + 1];
    va_copy(argsCopy, args);
    int n2 = vsnprintf(pBuf, (size_t)n + 1, format, argsCopy);
    va_end(argsCopy);
    // The length is bounded by both passes' results, so it never reaches past the n + 1 bytes
    // allocated.
    AssignCopy(n2 < 0 ? 0 : (int)strnlen(pBuf, (size_t)(n2 > n ? n : n2)), pBuf);
    delete[] pBuf;
}
