// The runs of a source page's rows as the keyed and alpha copies see them: transparent
// (alpha 0, or the colour key), opaque (alpha 255) and partly transparent pixels. A copy
// walks the runs instead of testing each pixel: it skips transparent runs, copies opaque
// ones and blends the rest. Owned by the device surface it describes, which drops it
// whenever its pixels may change. Main thread only.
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

    // Reads the runs of every row of the page; false (and empty) when out of memory.
    bool Build(const DDPage& page, bool bKeyed, DWORD dwKey);
    // Built for these copy settings.
    bool Matches(bool bKeyed, DWORD dwKey) const
    {
        return m_pRuns && m_bKeyed == bKeyed && (!bKeyed || m_dwKey == dwKey);
    }
    // Some run is partly transparent (a copy then reads the destination).
    bool HasPartial() const { return m_bPartial; }
    // The runs of row y, each (kind << kKindShift) | length, covering the row in order.
    const DWORD* Runs(int y, int* pnCount) const
    {
        *pnCount = (int)(m_pRowStart[y + 1] - m_pRowStart[y]);
        return m_pRuns + m_pRowStart[y];
    }

    // Every row's runs one after the other, and the height + 1 offsets of each row's
    // first run into them (row y's runs end where row y + 1's start).
    const DWORD* AllRuns() const { return m_pRuns; }
    const DWORD* RowStarts() const { return m_pRowStart; }

    static const int kKindShift = 30;
    static const DWORD kLengthMask = (1u << kKindShift) - 1;

private:
    void Free();

    DWORD* m_pRuns = nullptr;     // every row's runs, one after the other
    DWORD* m_pRowStart = nullptr; // height + 1 offsets into m_pRuns
    bool m_bKeyed = false;
    bool m_bPartial = false;
    DWORD m_dwKey = 0;
};
