// The user name box: a one-line entry for the name of a new player. OK makes the profile
// of that name current (a stored one, letter case ignored, else a new one); both OK and
// Cancel post kCmdUserNameDone. Made and deleted by the state manager; main thread only.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/widgets/CTextEntry.h"

// Posted when the box closes; its value is kUserNameAccepted after OK, else kCmdBoxCancel.
const UINT kCmdUserNameDone = 44069;
const UINT kUserNameAccepted = 44070;

// The entry: its place in the box, longest name and cursor blink period.
const int kUserNameEntryX = 225;
const int kUserNameEntryY = 167;
const int kUserNameMaxLength = 25;
const int kUserNameBlinkMs = 250;
// The field picture sits this far right and down of the entry's point, and the text runs
// this far either side of the picture's point.
const int kUserNameFieldOffset = 2;
const int kUserNameTextHalfWidth = 187;
const int kUserNameTextHalfHeight = 20;

extern const char* const kUserNameFieldSet; // "USERNAME_EDIT": frame 1 plain, 2 with cursor
extern const char* const kUserNameTypeSound; // "GAME_TICK"
extern const char* const kUserNameFont;     // "Comic"
const int kUserNameTextSize = 1500;
const DWORD kUserNameColour = 0xFFFFFF;
const DWORD kUserNameColourNoCursor = 0xC8C8C8;

class CUserNameState : public CMessageBoxState
{
public:
    CUserNameState();
    ~CUserNameState() override;

    // The box picture is "USERNAME_DIALOG" frame 1; an empty entry with its cursor shown.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    bool Update() override;
    // Closes on OK and Cancel; false for any other command.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Backspace and the printable characters edit the name; every character is handled.
    bool OnChar(UINT nChar, UINT nFlags) override;
    // Return posts OK, Escape Cancel; every key counts as handled.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool DrawBox(bool bRedraw) override;

    // Opens the box; true without doing anything while a box is up, else the push's result.
    static bool Show(bool bDarken);

    CTextEntry* GetEntry() { return &m_Entry; }
    // The point the field picture is placed at.
    int GetFieldX() const { return m_nBoxLeft + m_Entry.GetX() + kUserNameFieldOffset; }
    int GetFieldY() const { return m_nBoxTop + m_Entry.GetY() + kUserNameFieldOffset; }

private:
    // The field picture and the name (with the cursor when shown), on both pages.
    void DrawEntry();
    // Pops the box and posts the closing command with the value.
    void Close(LPARAM lValue);

    CTextEntry m_Entry;
};
