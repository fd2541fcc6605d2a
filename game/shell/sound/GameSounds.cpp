// The sound cues.
#include "game/shell/sound/GameSounds.h"

#include <cstdio>

#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/COrv.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "platform/WinClock.h"

namespace
{
// Room for a cue's sound name with a number appended.
const int kCueNameChars = 256;
// Zoom sounds rise by this many percent of frequency per step.
const int kZoomFreqStep = 10;
// The timer's tick-tock fades from full volume at step 1 to this at step kTimerTicTocSteps.
const int kTimerTicTocSteps = 10;
// Ticks fall linearly from 100 percent at step 1 to this at the last step.
const int kTimerTicTocLastVolume = 25;
// The pan a sliding sound starts from and moves to, layout 2 (layout 3 is the mirror).
const int kSlideStartPan = -100;
// Pan targets for slide states 1 and 8; any other state slides to 0, the centre.
const int kSlideTargetState1 = 50;
const int kSlideTargetState8 = 100;

// Together they space belt warnings at least kBeltWarningInterval apart.
DWORD s_dwBeltWarningTime = 0;
bool s_bBeltWarningPlayed = false;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_dwBeltWarningTime), MakeStartValue(s_bBeltWarningPlayed)};
const CStartValues s_startValues(s_aStartValues);

CSoundMgr* Sounds()
{
    return g_pOrv ? g_pOrv->GetSoundMgr() : nullptr;
}

CSound* Find(const char* pszName)
{
    CSoundMgr* pSounds = Sounds();
    // Unlike PlayGameSound, this also returns null while the sound manager is disabled, so the
    // rising and train-arriving cues do nothing then.
    return pSounds && !pSounds->IsDisabled() && pszName ? pSounds->FindSound(pszName) : nullptr;
}

int DirectionPan(int nDirection)
{
    // Direction 1 pans left, 3 pans right, any other value is centred.
    return nDirection == 1 ? kPanLeft : nDirection == 3 ? kPanRight : 0;
}

// Starts the sound on its own buffer quietly at the pan and fades it up to the effects
// volume, without stopping at the end.
int PlayRising(const char* pszName, int nPan, BOOL bLoop)
{
    CSound* pSound = Find(pszName);
    if (!pSound)
        return 0;
    // The call's result is that of PlayOnBuffer; the fade's outcome is not reported.
    int nResult = pSound->PlayOnBuffer(kTrainArrivingStartVolume, nPan, 0, bLoop);
    pSound->FadeVolume(EffectsVolumePercent(100), kTrainArrivingFadeMs, FALSE);
    return nResult;
}

void TrainArrivingName(int nTrack, char* pszName)
{
    // Track 2 gives GAME_TRAINARRIVING2; the buffer must hold kCueNameChars characters.
    snprintf(pszName, kCueNameChars, "GAME_TRAINARRIVING%i", nTrack);
}

int SignBounce(const char* pszName, int nBounce)
{
    // Bounces past kLastSignBounce are silent; earlier ones fall from 100 percent at bounce 0 to
    // kLastSignBounceVolume at the last.
    if (nBounce > kLastSignBounce)
        return 0;
    int nPercent = MapRange(0, kLastSignBounce, 100, kLastSignBounceVolume, nBounce);
    return PlayGameSoundEx(pszName, EffectsVolumePercent(nPercent), 0);
}
} // namespace

int PlayGameSound(const char* pszName)
{
    CSoundMgr* pSounds = Sounds();
    // Plays by name with PlayByName's own settings; 0 with no engine or no name.
    return pSounds && pszName ? pSounds->PlayByName(pszName) : 0;
}

int PlayGameSoundNumbered(const char* pszName, int n)
{
    if (!pszName)
        return 0;
    char szName[kCueNameChars];
    // The number is appended directly: ("GAME_ROWPACK", 3) gives GAME_ROWPACK3.
    snprintf(szName, sizeof(szName), "%s%i", pszName, n);
    return PlayGameSound(szName);
}

int PlayGameSoundRandom(const char* pszName, int nCount)
{
    // The suffix is what RandInRange draws between 1 and nCount.
    return PlayGameSoundNumbered(pszName, RandInRange(1, nCount));
}

int PlayGameSoundEx(const char* pszName, int nVolume, int nPan)
{
    CSoundMgr* pSounds = Sounds();
    // The fourth argument is the frequency change the zoom cues fill in; 0 here leaves it alone,
    // and FALSE plays once.
    return pSounds && pszName ? pSounds->PlayByNameWith(pszName, nVolume, nPan, 0, FALSE) : 0;
}

int PlayGameSoundPanned(const char* pszName, int nPan)
{
    return PlayGameSoundEx(pszName, EffectsVolumePercent(100), nPan);
}

int PlayGameSoundByDirection(const char* pszName, int nDirection)
{
    return pszName ? PlayGameSoundEx(pszName, EffectsVolumePercent(100), DirectionPan(nDirection)) : 0;
}

int EffectsVolumePercent(int nPercent)
{
    // Scales 1..100 percent onto 1..the global volume: at a global volume of 80, 50 percent gives
    // about 40.
    return MapRange(1, 100, 1, CSoundMgr::GetVolume(), nPercent);
}

int PlaySoundButtonClick()
{
    return PlayGameSound("GAME_BUTTONCLICK");
}

int PlaySoundBadClick()
{
    return PlayGameSound("GAME_BADCLICK");
}

int PlaySoundDialogPopup()
{
    return PlayGameSound("GAME_DIALOGPOPUP");
}

int PlaySoundGameplayTip()
{
    return PlayGameSound("GAME_GAMEPLAYTIP");
}

int PlaySoundBad()
{
    return PlayGameSound("GAME_BAD");
}

int PlaySoundGood()
{
    return PlayGameSound("GAME_GOOD");
}

int PlaySoundCheat()
{
    return PlayGameSound("GAME_CHEAT");
}

int PlaySoundNumberCounterTick()
{
    return PlayGameSound("GAME_NUMBERCOUNTERTICK");
}

int PlaySoundNumberCounterSplash()
{
    return PlayGameSound("GAME_NUMBERCOUNTERSPLASH");
}

int PlaySoundGameOver()
{
    return PlayGameSound("GAME_GAMEOVER");
}

int PlaySoundLevelEndStarAppear()
{
    return PlayGameSound("GAME_LEVELENDSTARAPPEAR");
}

int PlaySoundLevelEndBodyAppear()
{
    return PlayGameSound("GAME_LEVELENDBODYAPPEAR");
}

int PlaySoundLevelEndSlideIn()
{
    return PlayGameSound("GAME_LEVELENDSLIDEIN");
}

int PlaySoundLevelEndSlideInStop()
{
    return PlayGameSound("GAME_LEVELENDSLIDEINSTOP");
}

int PlaySoundLevelEndSuccessAppear()
{
    return PlayGameSound("GAME_LEVELENDSUCCESSAPPEAR");
}

int PlaySoundLevelEndFailureAppear()
{
    return PlayGameSound("GAME_LEVELENDFAILUREAPPEAR");
}

int PlaySoundLevelEndSatisfactionAppear()
{
    return PlayGameSound("GAME_LEVELENDSATISFACTIONAPPEAR");
}

int PlaySoundLevelEndButtonsAppear()
{
    return PlayGameSound("GAME_LEVELENDBUTTONSAPPEAR");
}

int PlaySoundLevelEndSignFadeOut()
{
    return PlayGameSound("GAME_LEVELENDSIGNFADEOUT");
}

int PlaySoundGameOverStarAppear()
{
    return PlayGameSound("GAME_GAMEOVERSTARAPPEAR");
}

int PlaySoundGameOverBodyAppear()
{
    return PlayGameSound("GAME_GAMEOVERBODYAPPEAR");
}

int PlaySoundGameOverSlideIn()
{
    return PlayGameSound("GAME_GAMEOVERSLIDEIN");
}

int PlaySoundGameOverSlideInStop()
{
    return PlayGameSound("GAME_GAMEOVERSLIDEINSTOP");
}

int PlaySoundGameOverSuccessAppear()
{
    return PlayGameSound("GAME_GAMEOVERSUCCESSAPPEAR");
}

int PlaySoundGameOverFailureAppear()
{
    return PlayGameSound("GAME_GAMEOVERFAILUREAPPEAR");
}

int PlaySoundGameOverSatisfactionAppear()
{
    return PlayGameSound("GAME_GAMEOVERSATISFACTIONAPPEAR");
}

int PlaySoundGameOverButtonsAppear()
{
    return PlayGameSound("GAME_GAMEOVERBUTTONSAPPEAR");
}

int PlaySoundGameOverSignFadeOut()
{
    return PlayGameSound("GAME_GAMEOVERSIGNFADEOUT");
}

int PlaySoundPlayCasual()
{
    return PlayGameSound("GAME_PLAYCASUAL");
}

int PlaySoundPlayExpert()
{
    return PlayGameSound("GAME_PLAYEXPERT");
}

int PlaySoundPiecePickUpSingle()
{
    return PlayGameSound("GAME_PIECEPICKUPSINGLE");
}

int PlaySoundPiecePlaceInGridHole()
{
    return PlayGameSound("GAME_PIECEPLACEINGRIDHOLE");
}

int PlaySoundPieceDropInReturn()
{
    return PlayGameSound("GAME_PIECEDROPINRETURN");
}

int PlaySoundPieceRotate()
{
    return PlayGameSound("GAME_PIECEROTATE");
}

int PlaySoundSinglePieceAwarded()
{
    return PlayGameSound("GAME_SINGLEPIECEAWARDED");
}

int PlaySoundSinglePieceAwarded2()
{
    // Plays the same sound as PlaySoundSinglePieceAwarded.
    return PlayGameSound("GAME_SINGLEPIECEAWARDED");
}

int PlaySoundPieceExplode()
{
    return PlayGameSound("GAME_PIECEEXPLODE");
}

int PlaySoundPieceBeltStop()
{
    return PlayGameSound("GAME_PIECEBELTSTOP");
}

int PlaySoundPieceDropInWater()
{
    return PlayGameSound("GAME_PIECEDROPINWATER");
}

int PlaySoundCargoDoorOpen()
{
    return PlayGameSound("GAME_CARGODOOROPEN");
}

int PlaySoundCargoDoorClose()
{
    return PlayGameSound("GAME_CARGODOORCLOSE");
}

int PlaySoundCargoDoorShut()
{
    return PlayGameSound("GAME_CARGODOORSHUT");
}

int PlaySoundTimeBonus()
{
    return PlayGameSound("GAME_TIMEBONUS");
}

int PlaySoundSingleBonus()
{
    return PlayGameSound("GAME_SINGLEBONUS");
}

int PlaySoundMultiplier()
{
    return PlayGameSound("GAME_MULTIPLIER");
}

int PlaySoundPowerupNotUsed()
{
    return PlayGameSound("GAME_POWERUPNOTUSED");
}

int PlaySoundPowerupAddCash()
{
    return PlayGameSound("GAME_POWERUPADDCASH");
}

int PlaySoundPowerupAddTime()
{
    return PlayGameSound("GAME_POWERUPADDTIME");
}

int PlaySoundPowerupAppear()
{
    return PlayGameSound("GAME_POWERUPAPPEAR");
}

int PlaySoundSinglePieceAwardedFromPowerup()
{
    return PlayGameSound("GAME_SINGLEPIECEAWARDEDFROMPOWERUP");
}

int PlaySoundTimerStart()
{
    return PlayGameSound("GAME_TIMERSTART");
}

int PlaySoundTimerSlideOut()
{
    return PlayGameSound("GAME_TIMERSLIDEOUT");
}

int PlaySoundTimerSlideIn()
{
    return PlayGameSound("GAME_TIMERSLIDEIN");
}

int PlaySoundTink()
{
    return PlayGameSound("GAME_TINK");
}

int PlaySoundUpgradeNotEnoughTokens()
{
    return PlayGameSound("GAME_UPGRADENOTENOUGHTOKENS");
}

int PlaySoundUpgradeAlreadyMaxed()
{
    return PlayGameSound("GAME_UPGRADEALREADYMAXED");
}

int PlaySoundUpgradeSuccess()
{
    return PlayGameSound("GAME_UPGRADESUCCESS");
}

int PlaySoundBonusMoney()
{
    return PlayGameSound("GAME_BONUSMONEY");
}

int PlaySoundCitySignFadeIn()
{
    return PlayGameSound("GAME_CITYSIGNFADEIN");
}

int PlaySoundCitySignFadeOut()
{
    return PlayGameSound("GAME_CITYSIGNFADEOUT");
}

int PlaySoundCreatePuzzleSubmitted()
{
    return PlayGameSound("GAME_CREATEPUZZLESUBMITTED");
}

int PlaySoundPerfectionBonus()
{
    return PlayGameSound("GAME_PERFECTIONBONUS");
}

int PlaySoundTokenAdd()
{
    // These cues play at full effects volume panned hard left.
    return PlayGameSoundPanned("GAME_TOKENADD", kPanLeft);
}

int PlaySoundPowerupAddToken()
{
    return PlayGameSoundPanned("GAME_POWERUPADDTOKEN", kPanLeft);
}

int PlaySoundShippingGoalMet()
{
    return PlayGameSoundPanned("GAME_SHIPPINGGOALMET", kPanLeft);
}

int PlaySoundShippingGoalNotMet()
{
    return PlayGameSoundPanned("GAME_SHIPPINGGOALNOTMET", kPanLeft);
}

int PlaySoundPerfectionLand()
{
    return PlayGameSoundPanned("GAME_PERFECTIONLAND", kPanLeft);
}

int PlaySoundTrainWhistle(int nDirection)
{
    return PlayGameSoundByDirection("GAME_TRAINWHISTLE", nDirection);
}

int PlaySoundTrainStopping(int nDirection)
{
    return PlayGameSoundByDirection("GAME_TRAINSTOPPING", nDirection);
}

int PlaySoundTrainDeparting(int nDirection)
{
    return PlayGameSoundByDirection("GAME_TRAINDEPARTING", nDirection);
}

int PlaySoundTrainLoadingDoneWhistle(int nDirection)
{
    return PlayGameSoundByDirection("GAME_TRAINLOADINGDONEWHISTLE", nDirection);
}

namespace
{
// Set through SetTrackLayoutSource; while it is unset the layout counts as 0.
TRACKLAYOUTPROC s_pfnTrackLayout = nullptr;
} // namespace

void SetTrackLayoutSource(TRACKLAYOUTPROC pfnSource)
{
    s_pfnTrackLayout = pfnSource;
}

int GetStationTrackLayout()
{
    return s_pfnTrackLayout ? s_pfnTrackLayout() : 0;
}

int PlaySoundTrainStarting(int nDirection)
{
    // Layout 2 uses one horizontal sound, unpanned, whatever the direction; other layouts pan by
    // direction.
    if (GetStationTrackLayout() == 2)
        return PlayGameSound("GAME_TRAINSTARTINGHORZ");
    return PlayGameSoundByDirection("GAME_TRAINSTARTING", nDirection);
}

int PlaySoundTicToc(int nPercent)
{
    // Clamped first, so 150 plays as 100.
    if (nPercent < 0)
        nPercent = 0;
    if (nPercent > 100)
        nPercent = 100;
    return PlayGameSoundEx("GAME_TICTOC", EffectsVolumePercent(nPercent), 0);
}

int PlaySoundTimerTicToc(int n)
{
    // Step 1 maps to 100 percent and step kTimerTicTocSteps to 25; step 5 comes to about 67.
    int nPercent = MapRange(1, kTimerTicTocSteps, 100, kTimerTicTocLastVolume, n);
    return PlayGameSoundEx("GAME_TICTOC", EffectsVolumePercent(nPercent), 0);
}

int PlaySoundLevelEndSignBounce(int nBounce)
{
    return SignBounce("GAME_LEVELENDSIGNBOUNCE", nBounce);
}

int PlaySoundGameOverSignBounce(int nBounce)
{
    return SignBounce("GAME_GAMEOVERSIGNBOUNCE", nBounce);
}

int PlaySoundRowPack(int nRows)
{
    if (nRows <= 0)
        return 0;
    // Counts past kRowPackSounds reuse the last numbered sound: were kRowPackSounds 4, six rows
    // would play GAME_ROWPACK4.
    return PlayGameSoundNumbered("GAME_ROWPACK", nRows > kRowPackSounds ? kRowPackSounds : nRows);
}

namespace
{
// Set through SetPieceSizeClassSource; while it is unset no piece counts as special.
PieceSizeClassFn s_pfnPieceSizeClass = nullptr;

bool IsSpecialPiece(int nPieceType)
{
    return s_pfnPieceSizeClass && s_pfnPieceSizeClass(nPieceType) == kSpecialPieceSizeClass;
}
} // namespace

void SetPieceSizeClassSource(PieceSizeClassFn pfnSource)
{
    s_pfnPieceSizeClass = pfnSource;
}

int PlaySoundPiecePickUp(int nPieceType)
{
    bool bSpecial = IsSpecialPiece(nPieceType);
    return PlayGameSound(bSpecial ? "GAME_PIECEPICKUPSPECIAL" : "GAME_PIECEPICKUP");
}

int PlaySoundPiecePlaceInGrid(int nPieceType)
{
    bool bSpecial = IsSpecialPiece(nPieceType);
    return PlayGameSound(bSpecial ? "GAME_PIECEPLACEINGRIDSPECIAL" : "GAME_PIECEPLACEINGRID");
}

int PlaySoundBeltFullWarning()
{
    // An unsigned difference, so that the clock wrapping round does not hold the warning
    // back until it catches up again.
    DWORD dwNow = timeGetTime();
    // The first warning after a reset always plays; a dropped call leaves the stored time alone,
    // so the interval runs from the last warning actually played.
    if (s_bBeltWarningPlayed && dwNow - s_dwBeltWarningTime < kBeltWarningInterval)
        return 0;
    s_bBeltWarningPlayed = true;
    s_dwBeltWarningTime = dwNow;
    return PlayGameSound("GAME_BELTFULLWARNING");
}

int PlaySoundMatchZoomIn(int n)
{
    if (n <= 0)
        return 0;
    // The three barge values pick their own sounds, so those values never play the zoom at a
    // raised pitch.
    if (n == kZoomBargeFilled)
        return PlayGameSound("GAME_BARGEFILLED");
    if (n == kZoomBargeTimerUp)
        return PlayGameSound("GAME_BARGETIMERUP");
    if (n == kZoomBargePerfect)
        return PlayGameSound("GAME_BARGEPERFECT");
    CSoundMgr* pSounds = Sounds();
    // The frequency rises kZoomFreqStep per step: n = 3 passes 30.
    return pSounds ? pSounds->PlayByNameWith("GAME_MATCHZOOMIN", EffectsVolumePercent(100), 0, n * kZoomFreqStep, FALSE)
                   : 0;
}

int PlaySoundMatchZoomOut(int n)
{
    if (n <= 0)
        return 0;
    CSoundMgr* pSounds = Sounds();
    return pSounds ? pSounds->PlayByNameWith("GAME_MATCHZOOMOUT", EffectsVolumePercent(100), 0, n * kZoomFreqStep, FALSE)
                   : 0;
}

int PlaySoundTrainArriving(int nTrack)
{
    char szName[kCueNameChars];
    TrainArrivingName(nTrack, szName);
    // The same pan rule as DirectionPan, keyed on the track number; the sound loops until
    // StopSoundTrainArriving.
    return PlayRising(szName, nTrack == 1 ? kPanLeft : nTrack == 3 ? kPanRight : 0, TRUE);
}

void StopSoundTrainArriving(int nTrack)
{
    char szName[kCueNameChars];
    TrainArrivingName(nTrack, szName);
    // Nothing happens when the sound is missing or the manager is disabled.
    if (CSound* pSound = Find(szName))
        pSound->StopAll();
}

void StopAllTrainArrivingSounds()
{
    // Tracks 1..kTrainTracks, the names PlaySoundTrainArriving builds.
    for (int nTrack = 1; nTrack <= kTrainTracks; ++nTrack)
        StopSoundTrainArriving(nTrack);
}

int PlaySoundTrainLightsArriving(int nDirection)
{
    // Plays once, unlike the looping train-arriving cue.
    return PlayRising("GAME_TRAINLIGHTSARRIVING", DirectionPan(nDirection), FALSE);
}

int SlideSoundPanByLayout(CSound* pSound, int nLayout, int nState)
{
    // Only layouts 2 and 3 slide; any other layout or a null sound returns 0 without playing.
    if (!pSound || (nLayout != 2 && nLayout != 3))
        return 0;
    // Layout 2, state 1 runs from -100 to 50, state 8 from 0 to 100, and other states stay at 0;
    // layout 3 negates both ends, so state 1 runs from 100 to -50.
    int nStart = nState == 1 ? kSlideStartPan : 0;
    int nTarget = nState == 1 ? kSlideTargetState1 : nState == 8 ? kSlideTargetState8 : 0;
    if (nLayout == 3)
    {
        nStart = -nStart;
        nTarget = -nTarget;
    }
    int nResult = pSound->PlayOnBuffer(EffectsVolumePercent(100), nStart, 0, FALSE);
    // The slide lasts the sound's whole duration, so the pan reaches its target as the sound ends.
    pSound->SlidePan(nStart, nTarget, pSound->GetDuration(), FALSE);
    return nResult;
}

void ResetSoundCueTimers()
{
    // The next belt warning then plays at once.
    s_bBeltWarningPlayed = false;
    s_dwBeltWarningTime = 0;
}
