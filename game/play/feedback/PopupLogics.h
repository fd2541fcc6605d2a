// The popup hints and signs of the play screen: logic functions that fade a sprite in,
// keep it up until the player answers (a key, a mouse button, the mouse moving away, a
// click on it) or its lifetime ends, then fade it out and kill it. The two moving hints
// follow the pointer's current place every frame. They read the frame's input flags, the
// play sub-state, the game clock and the stored mouse position. Main thread only.
#pragma once

class CDynamic;

// Follows the pointer (30 px above it); dies in its first call when created more than 32
// px from the stored mouse position, closes when the mouse leaves that place by more than
// 32 px, on any key or button, outside the playing sub-state or after 16 s.
int PopupHintLogic(CDynamic* pObject);
// Stays where it was made; closes after 12 s (17 s on frame 10), outside the playing
// sub-state, on a left click on it, or on a left click anywhere once it has been shown
// 5 s (12 s on frame 10). Keys and the right button never close it.
int PopupStaticHintLogic(CDynamic* pObject);
// Follows the pointer (32 px above it); closes on any key or button, outside the playing
// sub-state or after 16 s.
int PopupCursorHintLogic(CDynamic* pObject);
// Fades in over 750 ms and stays, however long, until a key or a mouse button; then posts
// its command (id and value words) and fades out over 250 ms.
int SignLogic(CDynamic* pObject);
// Fades in over the creator's [t0, t1], stays until a key or a mouse button, then fades
// out over as long; posts nothing.
int FadeInOutSignLogic(CDynamic* pObject);

// The popup hint's states: fading in, shown, fading out.
const int kPopupFadingIn = 20001;
const int kPopupShown = 15;
const int kPopupFadingOut = 20002;
