// The logic functions of a train's sprites (cars and connectors) and of the four-sprite
// loading-timer HUD under the loading car (frame, bar, hand, digits). Registered by name in
// the game's logic table; the cars create theirs, the vehicle creates the timer frame,
// which creates the rest. Each finds its car or vehicle through the station every call and
// kills itself when it is gone. Main thread only.
#pragma once

class CDynamic;

extern const char* const kTimerFrameLogic;
// Object ids and depths of the HUD's children and of the car connectors.
const int kTimerBarId = 2004;
const int kTimerHandId = 2005;
const int kTimerDigitsId = 2002;
const int kConnectorId = 1505;
// Logic words of the timer frame: the vehicle index, the restore marker (a game load),
// the children's serials, the slide interval and its y range, the cue-played flag.
const int kTimerWordVehicle = 0;
const int kTimerWordRestore = 1;
const int kTimerWordHand = 2;
const int kTimerWordBar = 3;
const int kTimerWordDigits = 4;
const int kTimerWordT0 = 5;
const int kTimerWordT1 = 6;
const int kTimerWordY0 = 7;
const int kTimerWordY1 = 8;
const int kTimerWordCue = 9;
// A child's word: the frame's serial; the bar's width; the digits' fade interval.
const int kTimerChildFrame = 0;
const int kTimerChildWidth = 1;
const int kTimerChildT0 = 2;
const int kTimerChildT1 = 3;
// The marker a game load puts into the frame: the HUD stands at once.
const int kTimerRestoreMarker = 7879;
// The HUD's states: slide in, its two steps, the children, standing, slide out.
const int kTimerSlideIn = 12055;
const int kTimerSlidingIn = 12056;
const int kTimerCreateChildren = 12051;
const int kTimerStanding = 12052;
const int kTimerSlideOut = 12053;
const int kTimerSlidingOut = 12054;
const int kTimerStill = 12049;
const int kTimerFading = 12050;
// How far and how long the frame slides (pixels, ms).
const int kTimerSlide = 82;
const int kTimerSlideMs = 1000;

int TrainCarLogic(CDynamic* pObject);
int TrainConnectorLogic(CDynamic* pObject);
int TimerFrameLogic(CDynamic* pObject);
int TimerBarLogic(CDynamic* pObject);
int TimerHandLogic(CDynamic* pObject);
int TimerDigitLogic(CDynamic* pObject);
