// The sound cues: one function per game event, each playing a sound of the engine's
// catalogue by name with the volume, pan and frequency the event calls for. A cue whose
// sound is not loaded plays nothing; no cue reports failure. Every result is the play
// result (0 when nothing played). Main thread only.
#pragma once

#include "platform/WinTypes.h"

// The belt-full warning repeats at most once in this many ms of the millisecond clock.
const DWORD kBeltWarningInterval = 3501;
// Pan of the left and right tracks, and of the cues that sound from the left.
const int kPanLeft = -80;
const int kPanRight = 80;
// The arriving-train sounds start at this volume and fade up over kTrainArrivingFadeMs.
const int kTrainArrivingStartVolume = 10;
const DWORD kTrainArrivingFadeMs = 5500;
const int kTrainTracks = 5;
// Row-pack sounds exist for 1..kRowPackSounds rows.
const int kRowPackSounds = 4;
// Sign bounces 0..kLastSignBounce sound, fading from full volume to kLastSignBounceVolume.
const int kLastSignBounce = 4;
const int kLastSignBounceVolume = 30;
// Match zooms 11, 12 and 13 are the barge's own sounds.
const int kZoomBargeFilled = 11, kZoomBargeTimerUp = 12, kZoomBargePerfect = 13;
// Piece size class whose pick-up and placing sound special.
const int kSpecialPieceSizeClass = 3;

// By name at the effects volume, centred, throttled by the sound's own interval.
int PlayGameSound(const char* pszName);
// The sound named pszName followed by n.
int PlayGameSoundNumbered(const char* pszName, int n);
// PlayGameSoundNumbered with n random in 1..nCount.
int PlayGameSoundRandom(const char* pszName, int nCount);
int PlayGameSoundEx(const char* pszName, int nVolume, int nPan);
int PlayGameSoundPanned(const char* pszName, int nPan);
// Pan kPanLeft for direction 1, kPanRight for 3, else centred; nothing for a null name.
int PlayGameSoundByDirection(const char* pszName, int nDirection);
// nPercent of 1..100 mapped onto 1..the effects volume, clamped.
int EffectsVolumePercent(int nPercent);

int PlaySoundButtonClick();
int PlaySoundBadClick();
int PlaySoundDialogPopup();
int PlaySoundGameplayTip();
int PlaySoundBad();
int PlaySoundGood();
int PlaySoundCheat();
int PlaySoundNumberCounterTick();
int PlaySoundNumberCounterSplash();
int PlaySoundGameOver();
int PlaySoundLevelEndStarAppear();
int PlaySoundLevelEndBodyAppear();
int PlaySoundLevelEndSlideIn();
int PlaySoundLevelEndSlideInStop();
int PlaySoundLevelEndSuccessAppear();
int PlaySoundLevelEndFailureAppear();
int PlaySoundLevelEndSatisfactionAppear();
int PlaySoundLevelEndButtonsAppear();
int PlaySoundLevelEndSignFadeOut();
int PlaySoundGameOverStarAppear();
int PlaySoundGameOverBodyAppear();
int PlaySoundGameOverSlideIn();
int PlaySoundGameOverSlideInStop();
int PlaySoundGameOverSuccessAppear();
int PlaySoundGameOverFailureAppear();
int PlaySoundGameOverSatisfactionAppear();
int PlaySoundGameOverButtonsAppear();
int PlaySoundGameOverSignFadeOut();
int PlaySoundPlayCasual();
int PlaySoundPlayExpert();
int PlaySoundPiecePickUpSingle();
int PlaySoundPiecePlaceInGridHole();
int PlaySoundPieceDropInReturn();
int PlaySoundPieceRotate();
int PlaySoundSinglePieceAwarded();
int PlaySoundSinglePieceAwarded2();
int PlaySoundPieceExplode();
int PlaySoundPieceBeltStop();
int PlaySoundPieceDropInWater();
int PlaySoundCargoDoorOpen();
int PlaySoundCargoDoorClose();
int PlaySoundCargoDoorShut();
int PlaySoundTimeBonus();
int PlaySoundSingleBonus();
int PlaySoundMultiplier();
int PlaySoundPowerupNotUsed();
int PlaySoundPowerupAddCash();
int PlaySoundPowerupAddTime();
int PlaySoundPowerupAppear();
int PlaySoundSinglePieceAwardedFromPowerup();
int PlaySoundTimerStart();
int PlaySoundTimerSlideOut();
int PlaySoundTimerSlideIn();
int PlaySoundTink();
int PlaySoundUpgradeNotEnoughTokens();
int PlaySoundUpgradeAlreadyMaxed();
int PlaySoundUpgradeSuccess();
int PlaySoundBonusMoney();
int PlaySoundCitySignFadeIn();
int PlaySoundCitySignFadeOut();
int PlaySoundCreatePuzzleSubmitted();
int PlaySoundPerfectionBonus();

int PlaySoundTokenAdd();
int PlaySoundPowerupAddToken();
int PlaySoundShippingGoalMet();
int PlaySoundShippingGoalNotMet();
int PlaySoundPerfectionLand();
int PlaySoundTrainWhistle(int nDirection);
int PlaySoundTrainStopping(int nDirection);
int PlaySoundTrainDeparting(int nDirection);
int PlaySoundTrainLoadingDoneWhistle(int nDirection);
// "GAME_TRAINSTARTINGHORZ" at the station's track layout 2, else "GAME_TRAINSTARTING"
// by direction.
int PlaySoundTrainStarting(int nDirection);
// The station's track layout 1..4, from the gameplay layer, which installs its source at
// program start; 0 while none is installed (or after null).
typedef int (*TRACKLAYOUTPROC)();
void SetTrackLayoutSource(TRACKLAYOUTPROC pfnSource);
int GetStationTrackLayout();
// nPercent of the effects volume (clamped to 0..100).
int PlaySoundTicToc(int nPercent);
// Quieter as n goes from 1 to 10.
int PlaySoundTimerTicToc(int n);
int PlaySoundLevelEndSignBounce(int nBounce);
int PlaySoundGameOverSignBounce(int nBounce);
int PlaySoundRowPack(int nRows);
// The size class of a piece type, from the piece catalogue of the gameplay layer, which
// installs it at program start. Until then (or with null) every piece cue is the ordinary
// one.
typedef int (*PieceSizeClassFn)(int nPieceType);
void SetPieceSizeClassSource(PieceSizeClassFn pfnSource);
// The "SPECIAL" cues for pieces of kSpecialPieceSizeClass, else the ordinary ones.
int PlaySoundPiecePickUp(int nPieceType);
int PlaySoundPiecePlaceInGrid(int nPieceType);
int PlaySoundBeltFullWarning();
int PlaySoundMatchZoomIn(int n);
int PlaySoundMatchZoomOut(int n);
// Track 1..kTrainTracks: starts looping quietly and fades up.
int PlaySoundTrainArriving(int nTrack);
void StopSoundTrainArriving(int nTrack);
void StopAllTrainArrivingSounds();
int PlaySoundTrainLightsArriving(int nDirection);
class CSound;
// Track layouts 2 and 3 slide the sound's pan across the screen over its play time.
int SlideSoundPanByLayout(CSound* pSound, int nLayout, int nState);

// Forgets when the belt-full warning last played (start-up).
void ResetSoundCueTimers();
