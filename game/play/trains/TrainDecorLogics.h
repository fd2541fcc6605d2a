// Train decorations that no gameplay operation creates, kept for any object that names
// their logics: the row-pack flash, a minutes-and-seconds timer with its digit sprites,
// the track lights, the wake of a boat and the canvas that slides onto the loading car.
// Main thread only.
#pragma once

#include "game/play/feedback/LogicWords.h"

class CDynamic;

// The logic data word holding the row-pack frame, and the one holding the vehicle's index
// in the station (timer, lights, wake).
const int kRowPackFrameWord = LW_OPTION0;
const int kDecorVehicleWord = LW_OPTION0;
// Object id and depth of the timer's digits.
const int kTrainTimerDigitId = 2002;
const int kTrainTimerDigitDepth = 100;

// Flashes "GAME_ROWPACK" (the frame in its logic data) four times in 50 ms halves, then
// dies: about 350 ms.
int TrainRowPackLogic(CDynamic* pObject);
// A multi-sprite showing the vehicle's loading time left as minutes and seconds (at most
// 99:59) with four "GAME_NUMBERS_TIMER" digits; returns 0 and does nothing without its
// vehicle.
int TrainTimerLogic(CDynamic* pObject);
// A digit of TrainTimerLogic: isolated, then left alone.
int TrainTimerDigitLogic(CDynamic* pObject);
// The track lights of a vehicle: off, flashing while it arrives (once it is near) and
// leaves, red while it loads, green when its car is done; the arriving cue plays when they
// start to flash. Returns 0 and does nothing without its vehicle.
int TrainLightLogic(CDynamic* pObject);
// The wake behind a vehicle, cycling "GAME_AQUA_WAKE"; dies with its vehicle.
int TrainWakeLogic(CDynamic* pObject);
// A cover that slides down onto the first vehicle's loading car in 1.5 s and then rides
// with it; dies when there is no such car.
int TrainCanvasLogic(CDynamic* pObject);
