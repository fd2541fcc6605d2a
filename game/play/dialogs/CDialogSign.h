// The motion and the close that the two level-end signs share (the end-of-level sign and
// the game-over sign): the sign opens above the screen, drops in on a bounce with a cue at
// each bounce and comes to rest; its buttons fade in and one flashes; at the close its
// parts and buttons fade out and are hidden, then the sign fades out. Each dialog keeps one
// constant CDialogSign naming its set, place, parts, buttons and cues; the state lives in
// the sign's logic record. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CLogic;
class CSprite;

// The sign states both dialogs share. Each dialog's own sequence starts at kDialogSignHeader
// (200 ms after the sign came to rest) and ends in kDialogSignButtonsFade, waiting for a
// button; its own step in kDialogSignDone acts once the close has ended.
const int kDialogSignWaiting = 5;
const int kDialogSignDone = 11;
const int kDialogSignDropStart = 18001;
const int kDialogSignDrop = 18002;
const int kDialogSignHeader = 18003;
const int kDialogSignButtonsFade = 18016;
const int kDialogSignClosing = 18017;
const int kDialogSignFadeParts = 18018;
const int kDialogSignFadeStart = 18021;
const int kDialogSignFade = 18022;
// Where a sign starts, above the screen.
const int kDialogSignStartY = -400;

class CDialogSign
{
public:
    struct Cues
    {
        int (*pfnSlideIn)();           // when the drop begins
        int (*pfnBounce)(int nBounce); // at each bounce, counted from 0
        int (*pfnButtons)();           // when the buttons begin to fade in
        int (*pfnFadeOut)();           // when the close begins
    };

    // pszSet: the sign's image set (it shows frame 1); (nX, nRestY): its place at rest;
    // nFirstPartId..nLastPartId: the sprites faded out and hidden at the close; pButtons:
    // the ids of the button controls faded out and removed there (kept, not copied).
    constexpr CDialogSign(const char* pszSet, int nX, int nRestY, int nFirstPartId, int nLastPartId,
                          const UINT* pButtons, int nButtons, Cues cues)
        : m_pszSet(pszSet), m_nX(nX), m_nRestY(nRestY), m_nFirstPartId(nFirstPartId), m_nLastPartId(nLastPartId),
          m_pButtons(pButtons), m_nButtons(nButtons), m_cues(cues)
    {
    }

    // The sign's first call: flagged for the call before deletion (which frees its motion),
    // isolated, frame 1 of the set above the screen at the sign's x; next kDialogSignDropStart.
    void Open(CSprite* pSign, CLogic* pLogic) const;
    // Runs the shared states (the drop, waiting, the close up to kDialogSignDone, and the call
    // before deletion); false, with nothing done, in any other state.
    bool Step(CSprite* pSign, CLogic* pLogic) const;
    // Each of the dialog's buttons that exists drawn with the transparency (0 opaque .. 255).
    void SetButtonsTransparency(int nTransparency) const;
    // For the buttons just made: invisible now, fading in over 750 ms from 500 ms on; next
    // kDialogSignButtonsFade.
    void StartButtonsFade(CLogic* pLogic) const;
    // The fade-in's step: the buttons' cue once it begins; at its end the buttons are opaque,
    // the button nFlashing (when it exists) flashes every 333 ms for 10 s and the sign waits.
    void FadeButtonsIn(CLogic* pLogic, UINT nFlashing) const;

private:
    void StartDrop(CSprite* pSign, CLogic* pLogic) const;
    void Drop(CSprite* pSign, CLogic* pLogic) const;
    void FadePartsOut(CLogic* pLogic) const;

    const char* m_pszSet;
    int m_nX, m_nRestY;
    int m_nFirstPartId, m_nLastPartId;
    const UINT* m_pButtons;
    int m_nButtons;
    Cues m_cues;
};
