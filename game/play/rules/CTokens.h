// The player's tokens, the game's second currency: earned in this game and held now, each
// 0..9999, shown by a digit counter on the side panel beside a token icon that spins up,
// flashes and slows down whenever tokens arrive. One global instance (g_TokenCounter),
// reset at a new game and saved with it; the counter and the icon are rebuilt whenever the
// play screen starts. Main thread only.
#pragma once

#include "game/shell/widgets/CSpriteNumCounter.h"
#include "platform/WinTypes.h"

class CDynamic;

// The most tokens either count holds.
const int kMaxTokens = 9999;
// The token icon: object id, place, depth, logic, image set, idle frame.
const int kTokenIconId = 3401;
const int kTokenIconX = 50;
const int kTokenIconY = 444;
const int kTokenIconDepth = 10;
extern const char* const kTokenIconLogic;
extern const char* const kTokenIconSet;
const int kTokenIconIdleFrame = 2;
// The icon logic's states: idle, and the flash's start, speed-up, spin and slow-down.
const int kTokenIconIdle = 5;
const int kTokenIconStart = 12011;
const int kTokenIconSpeedUp = 12012;
const int kTokenIconSpin = 12013;
const int kTokenIconSlowDown = 12014;
// The icon's frame delays (ms): at rest and at full spin, and the step between.
const int kTokenIconSlowDelay = 50;
const int kTokenIconFastDelay = 20;
const int kTokenIconDelayStep = 5;
// The spin time a flash gets when it asked for none.
const int kTokenIconDefaultSpin = 250;

class CTokens
{
public:
    CTokens() : m_nTotal(0), m_nCurrent(0), m_bDirty(false) {}

    // Binds the counter (digits "GAME_NUMBERS_TOKENS" at (108, 446), spacing 3, centred,
    // background frame 5 of "GAME_NUMBERS_ERASE" at (121, 447), value 0) and creates the
    // icon sprite; true when the icon was created. The counts are kept.
    bool Init();
    // Removes the icon sprites, terminates the counter and clears.
    void Term();
    // Both counts and the dirty mark 0; the counter cleared.
    void Clear();
    // Term then Init: a new game starts with no tokens.
    bool Reset();
    // Both counts + n, each clamped to 0..kMaxTokens.
    void Add(int n);
    // The held count - n, clamped to 0..kMaxTokens.
    void Spend(int n);
    int GetTotal() const { return m_nTotal; }
    int GetCurrent() const { return m_nCurrent; }
    // The counter shows the held count (drawn again); the dirty mark cleared.
    void Refresh();
    // Once a frame: Refresh when the counts changed.
    void Update();
    // Starts or extends the icon's spin (see TokenIconLogic): false when there is no icon or
    // its logic has not run yet, or it is in no state a flash knows.
    bool FlashIcon(int nFirstDurationMs, int nExtensionMs);
    // The icon is in one of its flash states.
    bool IsIconFlashing() const;

    // Writes total, held count and the counter's record, never past pEnd; the byte after
    // them, null for a null position or when they do not fit.
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    // Reads the block, never past pEnd, and marks the counter for redrawing; the byte after
    // it. Null for a null position, a short block, a count outside 0..9999, more tokens held
    // than earned, or a damaged counter record (the counts may then be read already).
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

    CSpriteNumCounter& GetCounter() { return m_counter; }

private:
    int m_nTotal;
    int m_nCurrent;
    bool m_bDirty;
    CSpriteNumCounter m_counter;
};

// "TokenIconLogic": idles on frame 2; a flash shows the set's first frame and runs the
// frames at a delay falling from 50 to 20 ms in steps of 5, spins at 20 ms while the flash
// time lasts, then slows back to 50 ms and rests once it comes round to the first frame.
// Words: option 0 first frame, option 1 last frame, option 2 the frame delay, option 3
// the flash time left. Returns 1.
int TokenIconLogic(CDynamic* pObject);

extern CTokens g_TokenCounter;
