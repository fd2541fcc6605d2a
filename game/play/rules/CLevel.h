// The parameters of the current level (loading seconds of every grid car, the sales goal,
// two per-level amounts) from a table per mode, and the fixed rules that depend on the mode
// (penalties and their caps, the perfection bonus, the track layout). One global instance
// (g_LevelState), set at every level set-up and saved with the game. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Game modes.
const int kModeCasual = 0;
const int kModeExpert = 1;
// The highest level of the tables; later levels take its values, the goal growing by
// kGoalPerLevelBeyondTable a level.
const int kLevelTableTop = 50;
const int kGoalPerLevelBeyondTable = 5000;
// The track layout of every level: one horizontal vehicle.
const int kLevelTrackLayout = 3;
// The level block of the save body: seven words.
const int kLevelBlockWords = 7;
const int kLevelBlockSize = kLevelBlockWords * 4;

class CLevel
{
public:
    CLevel() { Clear(); }

    // Every field 0.
    void Clear();
    // The level clamped to 1..999 and a mode other than casual and expert taken as casual;
    // the fields cleared, the table row copied for levels up to kLevelTableTop, then the
    // zero fields interpolated. True.
    bool Set(int nLevel, int nMode);
    // Fills the zero fields from the neighbouring table rows (levels above the table take
    // its top row's values and a growing goal).
    void Interpolate();

    int GetLevel() const { return m_nLevel; }
    int GetMode() const { return m_nMode; }
    int GetRowLevel() const { return m_nRowLevel; }
    int GetSeconds() const { return m_nSeconds; }
    // The grid cars' loading time in ms (a loaded block's seconds are taken as they stand:
    // the result saturates instead of overflowing).
    int GetMilliseconds() const;
    int GetGoal() const { return m_nGoal; }
    int GetAmountA() const { return m_nAmountA; }
    // Money per burst of the time bonus.
    int GetAmountB() const { return m_nAmountB; }

    // The mode's penalty rules.
    int GetWaterPenaltyStart() const;
    int GetWaterPenaltyStep() const;
    int GetWaterPenaltyCap() const;
    // Level x 5 (casual) or x 10 (expert), at most the cap.
    int GetUnfilledPenaltyStart() const;
    int GetUnfilledPenaltyStep() const;
    int GetUnfilledPenaltyCap() const;
    int GetTrackLayout() const { return kLevelTrackLayout; }
    // 200 at level 1 to 3000 at level 50 and above, rounded down to a multiple of 25.
    int GetPerfectionBonus() const;

    // Writes the seven words, never past pEnd; the byte after them, null for a null position
    // or when they do not fit.
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    // Reads the seven words, never past pEnd; the byte after them. Null, nothing changed, for
    // a null position, a block that does not fit, or a block other than the one Set makes of
    // its level (1..999) and mode (0 or 1).
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    bool IsExpert() const { return m_nMode == kModeExpert; }

    int m_nLevel;
    int m_nMode;
    int m_nRowLevel; // the table row copied (0 when none); kept and saved, nothing reads it
    int m_nSeconds;
    int m_nGoal;
    int m_nAmountA; // kept and saved; nothing reads it
    int m_nAmountB;
};

// The level of the running game.
extern CLevel g_LevelState;
