// Train decorations that no gameplay operation creates, kept for any object that names
// their logics: the row-pack flash, a minutes-and-seconds timer with its digit sprites,
// the track lights, the wake of a boat and the canvas that slides onto the loading car.
// Main thread only.
#pragma once

#include "game/play/LogicWords.h"

class CDynamic;

// The logic data word holding the row-pack frame.
const int kRowPackFrameWord = LW_OPTION0;

// Flashes "GAME_ROWPACK" (the frame in its logic data) four times in 50 ms halves, then
// dies: about 350 ms.
int TrainRowPackLogic(CDynamic* pObject);
// A digit of TrainTimerLogic: isolated, then left alone.
int TrainTimerDigitLogic(CDynamic* pObject);
