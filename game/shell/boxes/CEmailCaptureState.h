// The e-mail capture box: a line where the player types an e-mail address, with a blinking
// "_" cursor character, and the buttons Submit and No Thanks. A valid address is kept in
// the settings' e-mail text; closing posts the e-mail result command with the button. Made
// and deleted by the state manager; main thread.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/widgets/CTypedLine.h"

const int kEmailBoxFrame = 7;
// The address text: up to 80 characters with the cursor character, and the terminator.
const int kEmailAddressSize = 81;
// A character is appended only while the text, cursor character included, is at most this
// long.
const int kEmailTypeLimit = 78;
const DWORD kEmailCursorBlinkMs = 250;
// The field, filled black, and the text's clip rectangle, from the box's top-left.
const int kEmailFieldLeft = 36, kEmailFieldTop = 140, kEmailFieldRight = 414, kEmailFieldBottom = 163;
const int kEmailTextLeft = 38, kEmailTextTop = 141, kEmailTextRight = 412, kEmailTextBottom = 161;
const int kEmailFontSize = 16;

class CEmailCaptureState : public CMessageBoxState
{
public:
    CEmailCaptureState();

    // Box pattern: non-zero while another box is up (nothing opens); else 1 when the box
    // opened, 0 when its push was refused.
    static int Show(bool bDarken);

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    bool Update() override;
    // Submit and No Thanks; false for others.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Every character counts as handled.
    bool OnChar(UINT nChar, UINT nRepeat) override;
    // Return submits, Escape declines; every key counts as handled.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool CreateControls() override;
    bool DrawBox(bool bRedraw) override;

    // The text as shown, cursor character included when it is on.
    const char* GetAddress() const { return s_Address.GetText(); }
    static bool IsCursorOn() { return s_Address.IsCursorOn(); }

private:
    // Fills the field and draws the text into the saved background (when asked and it
    // exists) or page 2.
    void DrawAddressLine(bool bToSavedBackground);
    void Close(int nResult);

    // One box at a time: the line is the class's, so that its cursor can be asked without
    // the box at hand. Init starts it afresh.
    static CTypedLine s_Address;
};
