// The runs of a source page's rows as the keyed and alpha copies see them, packed with the
// pixels they draw: each row is a list of records, a record being one header word (the
// transparent pixels to skip before the run, the run's length and kind: opaque or partly
// transparent) followed by the run's pixels, so that a copy reads one stream and copies
// each run from it in one go. Transparent pixels (alpha 0, or the colour key) are only
// skipped; a row's transparent end has no record. Owned by the device surface it
// describes, which drops it whenever its pixels may change. The records copy the pixels
// they draw, so every cache of the process together keeps within one budget of bytes: a
// cache that does not fit takes the place of the caches used least recently, as long as
// those have gone unused for a while, and is otherwise refused (its surface is then copied
// without one) until they have. So the caches hold what is drawn now, not everything ever
// drawn twice. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/DDPixelOps.h"

class DDSpanCache
{
public:
    enum Kind
    {
        kClear = 0,
        kOpaque = 1,
        kPartial = 2,
    };

    DDSpanCache() {}
    ~DDSpanCache();
    DDSpanCache(const DDSpanCache&) = delete;
    DDSpanCache& operator=(const DDSpanCache&) = delete;

    // Reads the runs of every row of the page (at most kMaxSide pixels a side); false (and
    // empty) for a larger page, when out of memory, or when the budget has no room for it.
    bool Build(const DDPage& page, bool bKeyed, DWORD dwKey);
    // Whether a Build may be tried: not until kRecentUses copies after one that found no
    // room in the budget.
    bool MayBuild() const;
    // A copy read the records: the cache is now the most recently used.
    void Touch();
    // Built for these copy settings.
    bool Matches(bool bKeyed, DWORD dwKey) const
    {
        return m_pStream && m_bKeyed == bKeyed && (!bKeyed || m_dwKey == dwKey);
    }
    // Some run is partly transparent (a copy then reads the destination).
    bool HasPartial() const { return m_bPartial; }

    // Every row's records one after the other, and the height + 1 offsets (in words) of each
    // row's first record into them (row y's records end where row y + 1's start). The stream
    // is followed by kPadding words of zeros, so that a read of a few pixels past a run's
    // end stays inside it.
    const DWORD* Stream() const { return m_pStream; }
    const DWORD* RowStarts() const { return m_pRowStart; }

    // A record's header: bits 0-14 the pixels to skip, 15-29 the run's length, 30-31 its kind.
    static const int kMaxSide = 0x7FFF;
    static const int kLengthShift = 15;
    static const int kKindShift = 30;
    static DWORD Skip(DWORD dwHeader) { return dwHeader & kMaxSide; }
    static DWORD Length(DWORD dwHeader) { return (dwHeader >> kLengthShift) & kMaxSide; }
    static int KindOf(DWORD dwHeader) { return (int)(dwHeader >> kKindShift); }
    static const int kPadding = 8;

    // Counts one copy from some surface (the clock of "recently").
    static void CountCopy() { s_dwCopies++; }
    // A cache read within the last kRecentUses copies is never dropped for another.
    static const DWORD kRecentUses = 4096;
    // Bytes held by every cache of the process, and the most they may hold.
    static size_t BytesInUse() { return s_nBytesInUse; }
    static size_t GetBudget() { return s_nBudget; }
    static void SetBudget(size_t nBytes) { s_nBudget = nBytes; }
    static const size_t kDefaultBudget = (size_t)2 << 20;

private:
    void Free();
    // Unused caches dropped, oldest use first, until nBytes more fit; false when they do not.
    static bool MakeRoom(size_t nBytes);
    void Unlink();
    void LinkNewest();

    DWORD* m_pStream = nullptr;   // every row's records, one after the other
    DWORD* m_pRowStart = nullptr; // height + 1 offsets into m_pStream
    bool m_bKeyed = false;
    bool m_bPartial = false;
    DWORD m_dwKey = 0;
    size_t m_nBytes = 0;             // of both blocks; not 0 while linked
    DWORD m_dwLastUse = 0;           // the copy count at its last use, or at its refusal
    bool m_bRefused = false;         // the last Build found no room
    DDSpanCache* m_pNewer = nullptr; // the caches holding records, by last use
    DDSpanCache* m_pOlder = nullptr;

    static DDSpanCache* s_pNewest;
    static DDSpanCache* s_pOldest;
    static size_t s_nBytesInUse;
    static size_t s_nBudget;
    static DWORD s_dwCopies;
};
