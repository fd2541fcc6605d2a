/*
 * Builds a host request from Windows-style message box arguments, lets the installed answerer or
 * the host pick a button, and maps that item back to the Windows result.
 */
#include "platform/WinMessageBox.h"

#include "platform/host/CHostMessageBox.h"

#include <cstring>

namespace
{
CMessageBoxAnswerer* g_pAnswerer = nullptr;

const size_t kMaxCaption = 255;

// Cuts the caption to kMaxCaption bytes without splitting a UTF-8 sequence.
void CopyCaption(char* pszOut, const char* pszCaption)
{
    size_t nLength = strlen(pszCaption);
    if (nLength > kMaxCaption)
    {
        nLength = kMaxCaption;
        // A cut that lands inside a multi-byte UTF-8 character backs up over its continuation
        // bytes to the lead byte, which is dropped too. With a two-byte character at bytes 254 and
        // 255, 254 bytes remain.
        while (nLength > 0 && ((unsigned char)pszCaption[nLength] & 0xC0) == 0x80)
            nLength--;
    }
    memcpy(pszOut, pszCaption, nLength);
    pszOut[nLength] = '\0';
}

EMessageBoxKind KindFromType(UINT uType)
{
    switch (uType & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return MBKIND_ERROR;
    case MB_ICONEXCLAMATION:
        return MBKIND_WARNING;
    default:
        return MBKIND_INFORMATION;
    }
}
}

void SetMessageBoxAnswerer(CMessageBoxAnswerer* pAnswerer)
{
    g_pAnswerer = pAnswerer;
}

int MessageBox(HWND hOwner, LPCTSTR pszText, LPCTSTR pszCaption, UINT uType)
{
    (void)hOwner;
    char szCaption[kMaxCaption + 1];
    CopyCaption(szCaption, pszCaption ? pszCaption : "");

    UINT uSet = uType & MB_TYPEMASK;
    MESSAGEBOXREQUEST request;
    request.pszTitle = szCaption;
    request.pszText = pszText ? pszText : "";
    request.eKind = KindFromType(uType);
    request.uType = uType;
    if (uSet == MB_OK)
    {
        request.pszDefaultButton = "OK";
        request.pszCancelButton = nullptr;
    }
    else if (uSet == MB_YESNO)
    {
        request.pszDefaultButton = "Yes";
        request.pszCancelButton = "No";
    }
    else
    {
        request.pszDefaultButton = "OK";
        request.pszCancelButton = "Cancel";
    }

    int nItem = g_pAnswerer ? g_pAnswerer->Answer(request) : CHostMessageBox::Show(request);
    // Any answer but 1, a failed host box included, counts as the cancel button, or as the default
    // one when there is none.
    if (nItem != 1)
        nItem = request.pszCancelButton ? 2 : 1;

    // Sets 0 and 1 answer with the item itself; every other set as Yes (6) or No (7).
    return uSet == MB_OK || uSet == MB_OKCANCEL ? nItem : nItem + 5;
}
