// A number drawn as styled text into a rectangle on both screen pages, normally over a
// background image stamped first to erase the old value. Plain record held by its screen;
// the background image is the engine's. Main thread only.
#pragma once

#include "game/shell/draw/TextStyle.h"
#include "platform/WinTypes.h"

class CImage;

// Label flags.
#define TNLF_NOERASE 0x1     // Erase does nothing
#define TNLF_HIDDEN 0x4      // nothing is drawn
#define TNLF_THOUSANDS 0x20  // ',' every three digits
#define TNLF_SUFFIX 0x40     // the suffix text appended
#define TNLF_PREFIX 0x80     // the prefix text in front

// Capacity of the suffix and prefix texts, terminator included.
const int kLabelAffixSize = 32;

class CTextNumberLabel
{
public:
    CTextNumberLabel() { Clear(); }
    ~CTextNumberLabel() { Term(); }

    // Everything empty: no style, rectangle, background, suffix or prefix.
    void Clear();
    void Term() { Clear(); }

    // Value kCounterUnsetValue (the first SetValue draws). True.
    bool Init(const TextStyle& style, int nLeft, int nTop, int nRight, int nBottom, DWORD dwFlags);
    // False when the set or the frame is missing; the label then has no background.
    bool SetBackground(int nX, int nY, const char* pszImageSetName, int nFrame);
    // Draws unless the value is the one held and bForce is false.
    void SetValue(int nValue, bool bForce);
    // Hidden: true. Otherwise the text call's result.
    bool Draw();
    // With TNLF_NOERASE nothing; otherwise the background again.
    void Erase();

    // Cut to kLabelAffixSize - 1 characters; null empties.
    void SetSuffix(const char* pszText);
    void SetPrefix(const char* pszText);

    int GetValue() const { return m_nValue; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }

private:
    void StampBackground();

    DWORD m_dwFlags;
    int m_nValue;
    TextStyle m_style;
    int m_nLeft, m_nTop, m_nRight, m_nBottom;
    int m_nBackX, m_nBackY;
    CImage* m_pBackground;
    char m_szSuffix[kLabelAffixSize];
    char m_szPrefix[kLabelAffixSize];
};
