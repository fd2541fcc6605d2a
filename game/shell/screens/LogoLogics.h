// The logic functions of the logo screen's sprites: the spinning ball, the turning star
// and the web-address line that writes itself out. Run by the engine's logic pass on the
// main thread; the star keeps its frame and delay in statics of its own.
#pragma once

class CDynamic;

// Positions of the three sprites on the 800 x 600 screen.
const int kLogoBallX = 497, kLogoBallY = 314;
const int kLogoStarX = 280, kLogoStarY = 201;
const int kLogoUrlX = 400, kLogoUrlY = 432;
// The logic state of every call after the first.
const int kLogoRunState = 15;
// Frames: the ball at rest, its spin frames, the star's first frame, the line's first.
const int kLogoBallRestFrame = 5;
const int kLogoBallFirstSpin = 1, kLogoBallLastSpin = 4;
const int kLogoBallDelay = 20;
const int kLogoUrlDelay = 80;

int LogoBallLogic(CDynamic* pObject);
int LogoStarLogic(CDynamic* pObject);
int LogoUrlLogic(CDynamic* pObject);
