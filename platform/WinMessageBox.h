// Windows-style message boxes. MessageBox shows a modal box through the host (or asks
// the installed answerer, which tests use) and maps the button pressed to the Windows
// result. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Button sets (type AND 7). Sets 2, 3, 5, 6 and 7 show OK and Cancel but answer as
// Yes/No: IDYES for the default button, IDNO for the other.
#define MB_OK 0x00
#define MB_OKCANCEL 0x01
#define MB_ABORTRETRYIGNORE 0x02
#define MB_YESNOCANCEL 0x03
#define MB_YESNO 0x04
#define MB_RETRYCANCEL 0x05
#define MB_TYPEMASK 0x07

#define MB_ICONHAND 0x10
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x20
#define MB_ICONEXCLAMATION 0x30
#define MB_ICONASTERISK 0x40
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x70

#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// How the box looks to the user.
enum EMessageBoxKind
{
    MBKIND_INFORMATION,  // no icon flag, MB_ICONQUESTION, MB_ICONASTERISK
    MBKIND_WARNING,      // MB_ICONEXCLAMATION
    MBKIND_ERROR         // MB_ICONHAND
};

// The box as it is shown. The buttons are items: 1 the default button, 2 the cancel
// button (absent when pszCancelButton is null).
struct MESSAGEBOXREQUEST
{
    const char* pszTitle;         // the caption, at most 255 bytes
    const char* pszText;          // the whole text
    const char* pszDefaultButton; // "OK" or "Yes"
    const char* pszCancelButton;  // "Cancel", "No" or null
    EMessageBoxKind eKind;
    UINT uType;                   // the caller's type flags
};

// Answers message boxes in place of the user.
class CMessageBoxAnswerer
{
public:
    virtual ~CMessageBoxAnswerer() {}

    // Returns the item pressed: 1 (default) or 2 (cancel). Anything else counts as the
    // cancel button when there is one, else as the default button.
    virtual int Answer(const MESSAGEBOXREQUEST& request) = 0;
};

// Replaces the user with pAnswerer; null shows boxes on the host again. The caller keeps
// ownership.
void SetMessageBoxAnswerer(CMessageBoxAnswerer* pAnswerer);

// Returns IDOK or IDCANCEL for sets 0 and 1, IDYES or IDNO for every other set. When the
// host cannot show a box, the answer is that of the cancel button (IDOK for MB_OK).
// hOwner is ignored; a null text or caption counts as empty.
int MessageBox(HWND hOwner, LPCTSTR pszText, LPCTSTR pszCaption, UINT uType);
