// Platform alerts whose texts come from text ids.
#include "game/shell/GameDialogs.h"

#include "game/shell/GameUtil.h"
#include "platform/WinMessageBox.h"

int MessageBoxByTextIds(const char* pszTextId, const char* pszCaptionId, HWND hOwner, UINT uFlags)
{
    // These sizes cap the text at 510 and the caption at 126 characters, and only the caption has
    // a fallback.
    char szText[511];
    char szCaption[127];
    GetText(pszTextId, szText, sizeof(szText), nullptr);
    GetText(pszCaptionId, szCaption, sizeof(szCaption), "Quorvel");
    return MessageBox(hOwner, szText, szCaption, uFlags);
}
