// The puzzle submit box (state 32, "SUBMITPUZZLE"), pushed by the puzzle editor over
// itself: it asks for the creator name a puzzle is published under, edits it in place with
// a blinking "_" cursor, stores it as the player's submit name on DLGSUBMIT and posts
// kCmdSubmitBoxClosed with the result; the editor does the sending. The box text is part of
// its picture. Made and deleted by the state manager; main thread only.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/widgets/CTypedLine.h"

// Posted to the editor when the box has closed; the value is the box result.
const UINT kCmdSubmitBoxClosed = 44230;
// The box picture's frame in "GAME_MESSAGEBOXES".
const int kSubmitBoxFrame = 35;
// A character is taken while the name, counting the cursor when shown, is at most this long.
const int kSubmitNameMaxLength = 30;
const int kSubmitNameBufferSize = 64;
const DWORD kSubmitCursorBlinkMs = 250;
// The name field inside the box: left, top, right, bottom from the box's top-left.
const int kSubmitFieldLeft = 36, kSubmitFieldTop = 140, kSubmitFieldRight = 414, kSubmitFieldBottom = 163;
extern const char* const kSubmitNameFont; // "Comic"
const int kSubmitNameSize = 16;
extern const char* const kSubmitTypeSound; // "GAME_TICK"

class CSubmitPuzzleState : public CMessageBoxState
{
public:
    CSubmitPuzzleState();

    // Nothing while a box is up; else pushes the box (ShowBoxState's result).
    static int Show(bool bDarken);
    // The box picture, the stored submit name with the cursor, the clock of the blink.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    bool Update() override;
    // DLGSUBMIT and OK store the name, CANCEL keeps the stored one; each closes the box and
    // posts kCmdSubmitBoxClosed. False for any other command.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Backspace and printable characters (32..126) edit the name; every character is taken.
    bool OnChar(UINT nChar, UINT nFlags) override;
    // Return posts DLGSUBMIT, Escape CANCEL; every key is taken.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    // DLGSUBMIT at the left end of the button row, CANCEL at the right.
    bool CreateControls() override;
    bool DrawBox(bool bRedraw) override;
    // The field on the box's own saved background when asked and present, else on the
    // engine's saved-background page.
    void DrawName(bool bOnSavedBackground);

    // The buffer as shown: the name followed by "_" while the cursor is on.
    const char* GetBuffer() const { return m_Name.GetText(); }
    bool IsCursorShown() const { return m_Name.IsCursorOn(); }

private:
    CTypedLine m_Name;
};

CZorGameState* CreateSubmitPuzzleState();
