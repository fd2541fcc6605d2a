// A number that lives in the engine as a multi-sprite: sixteen child sprites, one per
// character, laid out around the parent's position by the parent's logic every frame, so
// the number follows the parent. Owned by the dynamic-object manager once created; the
// digit image set is the engine's. Main thread only.
#pragma once

#include "orv32/CMultiSprite.h"

// Flags, as the counter's: SNCF_RIGHT, SNCF_HIDDEN, SNCF_CENTRED, SNCF_ZEROPAD,
// SNCF_THOUSANDS, SNCF_SUFFIX, SNCF_PREFIX (CSpriteNumCounter.h).

// The children: at most this many characters are shown.
const int kSpriteNumChildren = 16;
const int kSpriteNumChildId = 89654;
// The parent logic's running state.
const int kSpriteNumLayoutState = 15;
// The saved form: flags, value, field width, spacing and the image set's name.
const int kSpriteNumRecordSize = 16 + 128;

class CSpriteNum : public CMultiSprite
{
public:
    explicit CSpriteNum(COrv* pRoot);
    ~CSpriteNum() override;

    // A new number in the global engine, or null when Init fails (nothing of it stays in
    // the engine).
    static CSpriteNum* Create(int nID, int nValue, const char* pszImageSetName, int nX, int nY, int nZ,
                              int nFieldWidth, int nSpacing, DWORD dwFlags);
    // False without a set name, a set of that name, the parent logic or a child; the
    // object may then already be in the dynamic-object manager (Create takes it out).
    using CMultiSprite::Init;
    bool Init(int nID, int nValue, const char* pszImageSetName, int nX, int nY, int nZ, int nFieldWidth,
              int nSpacing, DWORD dwFlags);
    // Field width, spacing and flags 0, special frames 10, 11, 12; the value stays.
    void Clear();
    // Deletes the children, then Clear.
    void Term() override;

    // Reads the saved form from the nAvailable bytes; the byte after it. Null, unchanged,
    // for a short buffer or a damaged form (field width outside 0..16, a spacing beyond
    // kCounterMaxSpacing either way, an unterminated name).
    const BYTE* Load(const BYTE* pBuffer, size_t nAvailable);

    // Moves and shows the children for the current value; the rest stay hidden.
    void Layout();
    int GetTextWidth(const char* pszText) const;
    int GetCharWidth(char ch) const;

    int GetValue() const { return m_nValue; }
    DWORD GetNumFlags() const { return m_dwNumFlags; }
    void SetNumFlags(DWORD dwFlags) { m_dwNumFlags = dwFlags; }
    int GetFieldWidth() const { return m_nFieldWidth; }
    int GetSpacing() const { return m_nSpacing; }

    // The registered logics: the parent lays out and runs the children, a child does nothing.
    static int SpriteNumParentLogic(CDynamic* pObj);
    static int SpriteNumDigitLogic(CDynamic* pObj);

private:
    int FrameOf(char ch) const;
    // Registers the two logics with the engine's logic manager unless it has them.
    static bool RegisterLogics(COrv* pRoot);

    bool m_bAdded;
    DWORD m_dwNumFlags;
    int m_nValue;
    int m_nFieldWidth;
    int m_nSpacing;
    int m_nSeparatorFrame;
    int m_nSuffixFrame;
    int m_nPrefixFrame;
};
