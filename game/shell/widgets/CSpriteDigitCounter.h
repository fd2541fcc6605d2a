// A number of a fixed count of digits, one engine sprite per digit laid out centred on a
// point; the sprites are the engine's (found again by serial), the arrays the counter's.
// Main thread only.
#pragma once

#include "platform/WinTypes.h"

class COrv;
class CSprite;

// A 32-bit value has no more digits.
const int kDigitCounterMaxDigits = 10;

class CSpriteDigitCounter
{
public:
    CSpriteDigitCounter();
    ~CSpriteDigitCounter() { Term(); }
    CSpriteDigitCounter(const CSpriteDigitCounter&) = delete;
    CSpriteDigitCounter& operator=(const CSpriteDigitCounter&) = delete;

    // One "DoNothing" sprite per digit at depth z showing the set's first frame, the first
    // at x - digit width * (count - 1) / 2, then SetValue. False (the sprites made so far
    // killed) without engine or set name, for a digit count outside 1..kDigitCounterMaxDigits, or
    // when a sprite cannot be made.
    bool Init(COrv* pOrv, const char* pszImageSetName, int nDigits, int nValue, int nX, int nY, int nZ);
    // Digit i from the right shows frame (|value| / 10^i) mod 10; higher digits are dropped.
    void SetValue(int nValue);
    // Kills the sprites that still exist while the engine is valid.
    void Term();

    bool IsInitialised() const { return m_bInitialised; }
    int GetDigitCount() const { return m_nDigits; }
    int GetDigitWidth() const { return m_nDigitWidth; }
    // The sprite of digit i from the left, while it exists; null otherwise.
    CSprite* GetDigitSprite(int i) const;

private:
    bool m_bInitialised;
    bool m_bHasValue;
    CSprite** m_ppDigits;
    DWORD* m_pSerials;
    COrv* m_pOrv;
    int m_nDigits;
    int m_nDigitWidth;
    int m_nX, m_nY;
    int m_nLastValue;
    int m_nFirstX;
};
