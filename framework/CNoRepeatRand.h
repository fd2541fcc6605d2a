// Draws integers from a range so that no value repeats until every value of the range has
// been drawn, like drawing from a bag that refills on request. Guarantees no repetition,
// not uniformity. Random numbers from the shared source of lib/ZorStd. Plain value; main
// thread (the source is not locked).
#pragma once

#include "platform/WinTypes.h"

class CNoRepeatRand
{
public:
    // The most values a range may hold.
    static const int kMaxValues = 4096;

    CNoRepeatRand();

    // A fresh bag of lo..hi. False for a range of no values or over kMaxValues (the
    // picker keeps its previous bag).
    bool Init(int nLo, int nHi);
    // True once an Init has succeeded, so a bag can be set up on its first use.
    bool HasRange() const { return m_nCount > 0; }

    // The next value of the bag. When the bag is empty: with bRefill a new bag is started,
    // otherwise nDefault. nDefault also before any successful Init.
    int Pick(int nDefault, bool bRefill);

private:
    // The next free slot from nIndex on (wrapping), marked used; -1 when none is free.
    int TakeFrom(int nIndex);

    int m_anValues[kMaxValues];
    BYTE m_abUsed[kMaxValues];
    int m_nLo;
    int m_nHi;
    int m_nCount; // 0 until Init succeeds
};
