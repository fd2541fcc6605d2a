// The play screen's save body: the game clock, the objects' blocks in their fixed order and
// the play screen's own 73 words. Written into the game manager's work buffer, never past
// its end; read back from a loaded body, never past its end, with every value that indexes
// or counts checked, so that a damaged or crafted save fails instead of running half-read.
#include "game/play/screen/CPlayState.h"

#include <cstring>

#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/cargo/PieceLogic.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/powerups/PowerupLogics.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CRuleMode.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/sound/CMusicLoader.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/widgets/CCheatCodeMgr.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

namespace
{
// The three leading words, and the play screen's own words at the end.
const int kLeadWords = 3;
const int kOwnWords = 73;
const int kGuidWords = kGameGuidSize / 4;
// Word indexes of the own block that the loader treats specially.
const int kWordGuid = 43;
const int kWordMusic = 59;
// A word every older save holds as 0: set when the next level's set-up stays in the current
// city (a failed level, a city bought between levels) instead of moving on.
const int kWordCityStays = 66;
// The own words that each hold one game value as it is, saved from it and loaded back into
// it: counts and amounts, and flags (0 or 1; any other word loads as set).
struct IntWord
{
    int nWord;
    int* pnValue;
};
const IntWord kIntWords[] = {
    {0, &g_nLevel}, {1, &g_nMoney}, {4, &g_nStartLevel}, {6, &g_nRetries}, {7, &g_nBestPayout},
    {9, &g_nBeltGap}, {11, &g_nPieceHeldTime}, {16, &g_nTokensAtLevelStart}, {19, &g_nBeltBackedUpTime},
    {20, &g_nLevelSales}, {22, &g_nWaterPenalty}, {23, &g_nUnfilledPenalty}, {24, &g_nBonusSingles},
    {27, &g_nBadPlacements}, {28, &g_nPiecesPlacedLevel}, {29, &g_nSinglesPlaced}, {30, &g_nRotations},
    {31, &g_nMoneyAtLevelStart},
};
struct FlagWord
{
    int nWord;
    bool* pbValue;
};
const FlagWord kFlagWords[] = {
    {10, &g_bPieceFits}, {12, &g_bCursorHint1Shown}, {13, &g_bCursorHint2Shown}, {14, &g_bCursorHint3Shown},
    {15, &g_bCursorHint4Shown}, {18, &g_bHint11Shown}, {34, &g_bGameCheated}, {35, &g_bDebugKeys},
    {36, &g_bGameEnded}, {37, &g_bGameActive},
};
// The play screen's counters, saved in this order after the cheat word.
const int kSavedCounters[] = {PLAYCOUNTER_SCORE, PLAYCOUNTER_LEVEL, PLAYCOUNTER_GOAL, PLAYCOUNTER_SALES};

// The sub-state words the game writes together: the sub-state a snapshot is taken in, the
// sub-state then scheduled, and how far past the snapshot's game clock its due time may
// lie. Snapshots are taken while playing (the screen's own and a car's at the end of its
// loading) and on entering the end-of-level dialog; END GAME schedules the game over after
// 500 ms in either; the body between levels has the next level's set-up due at once. A due
// time may lie behind the clock: while a box stands over the screen the clock runs on and
// nothing scheduled is posted. With nothing scheduled the due time is 0.
struct SavedSubs
{
    int nSub;
    int nNextSub;
    DWORD dwMaxDelay;
};
const SavedSubs kSavedSubs[] = {
    {PLAYSUB_PLAY, PLAYSUB_NONE, 0},
    {PLAYSUB_PLAY, PLAYSUB_GAMEOVER, kScheduledSubDelay},
    {PLAYSUB_ENDDIALOG, PLAYSUB_NONE, 0},
    {PLAYSUB_ENDDIALOG, PLAYSUB_GAMEOVER, kScheduledSubDelay},
    {PLAYSUB_NEXTLEVEL, PLAYSUB_RESET, 0},
};

bool AreSubWordsSaved(DWORD dwSub, DWORD dwNextSub, DWORD dwNextSubTime, DWORD dwClock)
{
    for (const SavedSubs& s : kSavedSubs)
        if (dwSub == (DWORD)s.nSub && dwNextSub == (DWORD)s.nNextSub)
            return s.nNextSub == PLAYSUB_NONE ? dwNextSubTime == 0
                                              : (int32_t)(dwNextSubTime - dwClock) <= (int32_t)s.dwMaxDelay;
    return false;
}

bool InRange(DWORD dw, int nLow, int nHigh)
{
    return (int32_t)dw >= nLow && (int32_t)dw <= nHigh;
}

bool IsCount(DWORD dw)
{
    return InRange(dw, 0, INT32_MAX);
}

// The play screen's own words against what a game can hold when its snapshot is taken: the
// sub-state words as the game writes them (kSavedSubs, against the saved game clock),
// counts and sums that are never negative, the belt gap every level sets, the penalties
// between their mode's start and cap, no scheduled command (the game never schedules one),
// a game that has not ended, and the GUID's terminator. The music word and the reserved
// words are not looked at. The counts and times are taken up to INT32_MAX, which no game
// reaches in play (the play time in ms alone would take 24 days); a crafted save can start
// at it, and every addition to them stops there, so the game's next save holds no value
// this check refuses.
bool AreOwnWordsValid(const DWORD* adw, const CLevel& level, DWORD dwClock)
{
    return InRange(adw[0], 1, kMaxDebugLevel) && IsCount(adw[1]) && InRange(adw[4], 1, kMaxDebugLevel) &&
           InRange(adw[6], 0, kNewGameRetries) && IsCount(adw[7]) && adw[9] == (DWORD)kLevelBeltGap &&
           IsCount(adw[11]) && InRange(adw[16], 0, kMaxTokens) && IsCount(adw[19]) && IsCount(adw[20]) &&
           InRange(adw[22], level.GetWaterPenaltyStart(), level.GetWaterPenaltyCap()) &&
           InRange(adw[23], 1, level.GetUnfilledPenaltyCap()) && IsCount(adw[24]) && IsCount(adw[27]) &&
           IsCount(adw[28]) && IsCount(adw[29]) && IsCount(adw[30]) && IsCount(adw[31]) && adw[36] == 0 &&
           AreSubWordsSaved(adw[60], adw[62], adw[63], dwClock) && adw[64] == 0 && adw[65] == 0 &&
           InRange(adw[70], 0, kUserNumTips - 1) &&
           memchr((const BYTE*)&adw[kWordGuid], 0, kGameGuidSize) != nullptr;
}

BYTE* PutWords(BYTE* p, const BYTE* pEnd, const DWORD* pdw, int nWords)
{
    if (!HasRoom(p, pEnd, (uint64_t)nWords * 4))
        return nullptr;
    for (int i = 0; i < nWords; ++i)
        PutU32(p + 4 * i, pdw[i]);
    return p + 4 * nWords;
}

const BYTE* GetWords(const BYTE* p, const BYTE* pEnd, DWORD* pdw, int nWords)
{
    if (!HasRoom(p, pEnd, (uint64_t)nWords * 4))
        return nullptr;
    for (int i = 0; i < nWords; ++i)
        pdw[i] = GetU32(p + 4 * i);
    return p + 4 * nWords;
}

// What a load makes and what a refused one must not leave running: the queued and held
// pieces, the vehicles with their cars, the power-ups and their icons.
void ClearLoadedObjects()
{
    RemoveSpritesById(kBeltPieceId, true);
    RemoveSpritesById(kPowerupPieceId, true);
    RemoveSpritesById(kPowerupIconId, true);
    RemoveSpritesById(kPowerupHoleId, true);
    g_PieceBelts[kMainBelt].Init(false);
    g_TrainMgr.Clear();
    g_PowerupMgr.Init();
    g_bPieceHeld = false;
}
} // namespace

BYTE* CPlayState::SaveGameData(BYTE* pBuffer, int nCapacity)
{
    if (!pBuffer || nCapacity <= 0)
        return nullptr;
    const BYTE* pEnd = pBuffer + nCapacity;
    const DWORD adwLead[kLeadWords] = {g_dwGameClock, (DWORD)g_nPlayTime, g_bCustomPuzzleGame ? 1u : 0u};
    BYTE* p = PutWords(pBuffer, pEnd, adwLead, kLeadWords);
    p = g_PieceBelts[kMainBelt].Save(p, pEnd);
    p = g_LevelState.Save(p, pEnd);
    p = g_TrainMgr.Save(p, pEnd);
    p = p ? g_CheatCodeMgr.Save(p, (size_t)(pEnd - p)) : nullptr;
    for (int n : kSavedCounters)
        p = p ? g_PlayCounters[n].Save(p, (size_t)(pEnd - p)) : nullptr;
    p = g_NextPiece.Save(p, pEnd);
    p = g_CityMgr.Save(p, pEnd);
    p = g_TokenCounter.Save(p, pEnd);
    p = g_PlayerProgress.Save(p, pEnd);
    p = g_PowerupMgr.Save(p, pEnd);
    p = SaveHeldPiece(p, pEnd);

    DWORD adw[kOwnWords] = {};
    for (const IntWord& w : kIntWords)
        adw[w.nWord] = (DWORD)*w.pnValue;
    for (const FlagWord& w : kFlagWords)
        adw[w.nWord] = *w.pbValue ? 1u : 0u;
    adw[5] = 1;
    adw[17] = g_nLastTipTime;
    adw[38] = g_bLButtonThisFrame;
    adw[39] = g_bRButtonThisFrame;
    adw[40] = g_bKeyThisFrame;
    adw[41] = (DWORD)((uint64_t)g_GameStartTime & 0xFFFFFFFFu);
    adw[42] = (DWORD)((uint64_t)g_GameStartTime >> 32);
    // The GUID's text up to its terminator, the rest of the words zero.
    char szGuid[kGameGuidSize] = {};
    memcpy(szGuid, g_szGameGuid, strnlen(g_szGameGuid, kGameGuidSize - 1));
    for (int i = 0; i < kGuidWords; ++i)
        adw[kWordGuid + i] = GetU32((const BYTE*)szGuid + 4 * i);
    adw[kWordMusic] = (DWORD)GetCurrentMusicTrack();
    adw[60] = (DWORD)m_nSub;
    adw[61] = m_nSubTime;
    adw[62] = (DWORD)m_nNextSub;
    adw[63] = m_nNextSubTime;
    adw[64] = m_nNextCmd;
    adw[65] = m_nNextCmdTime;
    adw[69] = m_nHintTime;
    adw[70] = (DWORD)m_nHintId;
    adw[71] = (DWORD)m_nHintX;
    adw[72] = (DWORD)m_nHintY;
    adw[kWordCityStays] = g_bCityContinues ? 0 : 1;
    return PutWords(p, pEnd, adw, kOwnWords);
}

BYTE* CPlayState::SaveNextLevelData(BYTE* pBuffer, int nCapacity)
{
    // The screen's own words as the play screen stood when it left for the upgrade screen
    // (sub-state 9), with the level set-up that CONTINUE would start due at once.
    CPlayState between;
    between.m_nSub = PLAYSUB_NEXTLEVEL;
    between.ScheduleSub(PLAYSUB_RESET, 0);
    return between.SaveGameData(pBuffer, nCapacity);
}

bool CPlayState::LoadGameData(const BYTE* pBody, int nLength)
{
    if (!pBody || nLength <= 0)
        return false;
    const BYTE* pEnd = pBody + nLength;
    DWORD adwLead[kLeadWords];
    const BYTE* p = GetWords(pBody, pEnd, adwLead, kLeadWords);
    if (!p || !IsCount(adwLead[1]))
    {
        LogPrintf("CPlayState::LoadGameData() - the saved game is damaged\n");
        return false;
    }
    // The leading words are in force while the blocks load (the cars follow the puzzle
    // flag); a refused body puts them back as they were, so that the game started next
    // counts its own clock and play time.
    const DWORD dwClockBefore = g_dwGameClock;
    const int nPlayTimeBefore = g_nPlayTime;
    const bool bCustomBefore = g_bCustomPuzzleGame;
    g_dwGameClock = adwLead[0];
    g_nPlayTime = (int)adwLead[1];
    g_bCustomPuzzleGame = adwLead[2] != 0;
    // The player's own layouts are read before the cars that were dealt from them. The path
    // comes only from the profile's checked file base name; a failure here leaves the cars
    // to the main database.
    if (g_bCustomPuzzleGame && !OpenCustomPictureDb(false))
        LogPrintf("CPlayState::LoadGameData() - the player's puzzles could not be read\n");

    // The blocks replace what the objects hold; a refused one leaves none of them running.
    ClearLoadedObjects();
    p = g_PieceBelts[kMainBelt].Load(p, pEnd);
    p = g_LevelState.Load(p, pEnd);
    p = g_TrainMgr.Load(p, pEnd);
    p = p ? g_CheatCodeMgr.Load(p, (size_t)(pEnd - p)) : nullptr;
    for (int n : kSavedCounters)
        p = p ? g_PlayCounters[n].Load(p, (size_t)(pEnd - p)) : nullptr;
    p = g_NextPiece.Load(p, pEnd);
    p = g_CityMgr.Load(p, pEnd);
    p = g_TokenCounter.Load(p, pEnd);
    p = g_PlayerProgress.Load(p, pEnd);
    p = g_PowerupMgr.Load(p, pEnd);
    p = LoadHeldPiece(p, pEnd);

    DWORD adw[kOwnWords];
    p = GetWords(p, pEnd, adw, kOwnWords);
    if (!p || !AreOwnWordsValid(adw, g_LevelState, adwLead[0]))
    {
        LogPrintf("CPlayState::LoadGameData() - the saved game is damaged\n");
        ClearLoadedObjects();
        g_dwGameClock = dwClockBefore;
        g_nPlayTime = nPlayTimeBefore;
        g_bCustomPuzzleGame = bCustomBefore;
        return false;
    }
    for (const IntWord& w : kIntWords)
        *w.pnValue = (int)adw[w.nWord];
    for (const FlagWord& w : kFlagWords)
        *w.pbValue = adw[w.nWord] != 0;
    g_nLastTipTime = adw[17];
    // Words 38 to 40 hold the input of the frame the snapshot was taken in. The play screen
    // runs a logic pass right after loading, which would act on that press a second time:
    // a loaded game starts with no input.
    g_bLButtonThisFrame = g_bRButtonThisFrame = g_bKeyThisFrame = false;
    g_GameStartTime = (int64_t)((uint64_t)adw[41] | ((uint64_t)adw[42] << 32));
    memcpy(g_szGameGuid, &adw[kWordGuid], kGameGuidSize);
    m_nSub = (int)adw[60];
    m_nSubTime = adw[61];
    m_nNextSub = (int)adw[62];
    m_nNextSubTime = adw[63];
    m_nNextCmd = adw[64];
    m_nNextCmdTime = adw[65];
    m_nHintTime = adw[69];
    m_nHintId = (int)adw[70];
    m_nHintX = (int)adw[71];
    m_nHintY = (int)adw[72];
    g_bCityContinues = adw[kWordCityStays] == 0;
    g_nPlaySubState = m_nSub;
    // The rules follow the mode the save was made in (the level set-up sets them otherwise).
    g_RuleMode.Set(g_nGameMode);

    RestoreThumbsUp();
    g_CityMgr.ApplyCurrentWater(0);
    g_PlayGuiMgr.Update();
    g_bPlaying = true;
    return true;
}
