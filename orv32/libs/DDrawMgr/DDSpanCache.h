// The runs of a source page's rows as the keyed and alpha copies see them, packed with the
// pixels they draw: each row is a list of records, a record being one header word (the
// transparent pixels to skip before the run, the run's length and kind: opaque or partly
// transparent) followed by the run's pixels, so that a copy reads one stream and copies
// each run from it in one go. Transparent pixels (alpha 0, or the colour key) are only
// skipped; a row's transparent end has no record. Owned by the device surface it
// describes, which drops it whenever its pixels may change. Main thread only.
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
    // empty) for a larger page or when out of memory.
    bool Build(const DDPage& page, bool bKeyed, DWORD dwKey);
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

private:
    void Free();

    DWORD* m_pStream = nullptr;   // every row's records, one after the other
    DWORD* m_pRowStart = nullptr; // height + 1 offsets into m_pStream
    bool m_bKeyed = false;
    bool m_bPartial = false;
    DWORD m_dwKey = 0;
};
