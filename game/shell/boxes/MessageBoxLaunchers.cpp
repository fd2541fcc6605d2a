// The game's ways of opening the generic box.
#include "game/shell/boxes/MessageBoxLaunchers.h"

#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"

namespace
{
// Longest "MSG_ABOUT" text used.
const int kAboutFormatLength = 250;

// Every launcher in this file ends here: it forwards to CMessageBoxState::Show with zero for the
// two values after the buttons.
bool ShowText(const char* pszHeader, bool bHeaderIsImage, const char* pszText, int nButton1, int nButton2,
              int nBodyFontSize, bool bDarken, int nContext)
{
    return CMessageBoxState::Show(nContext, pszHeader, pszText, nButton1, nButton2, 0, 0, bHeaderIsImage,
                                  nBodyFontSize, bDarken);
}

bool ShowTextId(const char* pszHeader, bool bHeaderIsImage, const char* pszTextId, int nButton1, int nButton2,
                int nBodyFontSize, bool bDarken, int nContext)
{
    char szText[kBoxBodySize];
    // A text id that is not found gives an empty body, not a failure.
    GetText(pszTextId, szText, sizeof(szText), "");
    return ShowText(pszHeader, bHeaderIsImage, szText, nButton1, nButton2, nBodyFontSize, bDarken, nContext);
}

bool ShowTextIds(const char* pszHeaderId, const char* pszTextId, int nButton1, int nButton2, bool bDarken,
                 int nContext)
{
    char szHeader[kBoxHeaderSize];
    // A header looked up by id is passed as text (false), not as an image name.
    GetText(pszHeaderId, szHeader, sizeof(szHeader), "");
    return ShowTextId(szHeader, false, pszTextId, nButton1, nButton2, kBoxDefaultBodyFontSize, bDarken, nContext);
}
} // namespace

bool ShowOkBoxById(const char* pszTextId, bool bDarken, int nContext)
{
    // The default header is an image name (true). A second button of 0 gives a box with OK alone.
    return ShowTextId(kBoxDefaultHeader, true, pszTextId, kCmdBoxOk, 0, kBoxDefaultBodyFontSize, bDarken, nContext);
}

bool ShowOkBoxByIds(const char* pszHeaderId, const char* pszTextId, bool bDarken, int nContext)
{
    return ShowTextIds(pszHeaderId, pszTextId, kCmdBoxOk, 0, bDarken, nContext);
}

bool ShowYesNoBoxById(const char* pszTextId, bool bDarken, int nContext)
{
    return ShowTextId(kBoxDefaultHeader, true, pszTextId, kCmdBoxYes, kCmdBoxNo, kBoxDefaultBodyFontSize, bDarken,
                      nContext);
}

bool ShowBoxByIdWithButtons(const char* pszTextId, bool bDarken, int nContext, int nButton1, int nButton2,
                            int nBodyFontSize)
{
    return ShowTextId(kBoxDefaultHeader, true, pszTextId, nButton1, nButton2, nBodyFontSize, bDarken, nContext);
}

bool ShowOfflineBoxById(const char* pszTextId, bool bDarken, int nContext)
{
    // The frame is a shared parameter of the box that is up, when one is.
    if (g_StateMgr.HasPushedState())
        return true;
    // This is reached only when no state is pushed, so the frame of a box already up is never
    // overwritten.
    g_BoxParams.nBoxFrame = kOfflineBoxFrame;
    // An empty, non-image header, with OK alone.
    return ShowTextId("", false, pszTextId, kCmdBoxOk, 0, kBoxDefaultBodyFontSize, bDarken, nContext);
}

bool ShowOkBox(const char* pszText, bool bDarken, int nContext)
{
    // This is the only launcher that refuses a null text, and it returns false for it.
    if (!pszText)
        return false;
    return ShowText(kBoxDefaultHeader, true, pszText, kCmdBoxOk, 0, kBoxDefaultBodyFontSize, bDarken, nContext);
}

bool ShowYesNoBox(const char* pszText, bool bDarken, int nContext)
{
    return ShowText(kBoxDefaultHeader, true, pszText, kCmdBoxYes, kCmdBoxNo, kBoxDefaultBodyFontSize, bDarken,
                    nContext);
}

bool ShowYesNoBoxWithHeader(const char* pszHeader, const char* pszText, bool bDarken, int nContext)
{
    return ShowText(pszHeader, false, pszText, kCmdBoxYes, kCmdBoxNo, kBoxDefaultBodyFontSize, bDarken, nContext);
}

bool ShowYesNoBoxByIds(const char* pszHeaderId, const char* pszTextId, bool bDarken, int nContext)
{
    return ShowTextIds(pszHeaderId, pszTextId, kCmdBoxYes, kCmdBoxNo, bDarken, nContext);
}

void ComposeAboutText(const char* pszFormat, const char* pszVersion, char* pszOut, int nSize)
{
    // FormatOneString puts the one version string into the format and writes at most nSize bytes
    // to pszOut.
    FormatOneString(pszOut, nSize, pszFormat, pszVersion);
}

bool ShowAboutBox()
{
    // The extra byte holds the terminator after a MSG_ABOUT text of kAboutFormatLength characters.
    char szFormat[kAboutFormatLength + 1];
    GetText("MSG_ABOUT", szFormat, sizeof(szFormat), "");
    char szText[kBoxBodySize];
    ComposeAboutText(szFormat, g_szVersion, szText, sizeof(szText));
    // The about box uses its own body font size, never darkens the screen and carries no context.
    return ShowText(kBoxDefaultHeader, true, szText, kCmdBoxOk, 0, kAboutBodyFontSize, false, kBoxContextNone);
}
