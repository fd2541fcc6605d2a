// The game-over dialog: the sign's timed sequence, its companions, the two total lines and
// the CONTINUE button.
#include "game/play/dialogs/GameOverDialog.h"

#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/dialogs/EndLevelParts.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <climits>
#include <cstdio>
#include <cstring>

const char* const kGameOverSignLogic = "GameOverSignLogic";

namespace
{
const char kHeaderLogic[] = "GameOverHeaderLogic";
const char kStarLogic[] = "GameOverStarLogic";
const char kBodyLogic[] = "GameOverBodyLogic";
const char kDialogSet[] = "GAME_GAMEOVER_DIALOG";
const char kBodySet[] = "GAME_GAMEOVER_BODY";
const char kStarSet[] = "GAME_ENDLEVEL_STARS";
const char kButtonSet[] = "GAME_GAMEOVER_BUTTONS_CONTINUE";
const int kHeaderFrame = 2;
const int kWholeStarFrame = 1;
const int kHalfStarFrame = 2;
const int kBlankLineFrame = 0;

const int kHeaderDepth = 3101;
const int kStarDepth = 3102;
const int kLineDepth = 3101;
const int kButtonDepth = 3101;
const DWORD kButtonFlags = 128; // highlight while hovered

// The sign's own states (the drop, waiting and the close are CDialogSign's).
enum
{
    SIGN_HEADER = kDialogSignHeader,
    SIGN_PAUSE_AFTER_HEADER = 18004,
    SIGN_STARS = 18005,
    SIGN_PAUSE_AFTER_STARS = 18006,
    SIGN_LINES = 18007,
    SIGN_PAUSE_AFTER_LINES = 18008,
    SIGN_BUTTON = 18015,
    SIGN_BUTTON_FADE_IN = kDialogSignButtonsFade,
};

const DWORD kAfterHeader = 550;
const DWORD kPause = 250;
const DWORD kAfterStars = 50;
const DWORD kAfterLines = 50;
const DWORD kHeaderFadeTime = 500;
const DWORD kLineFadeTime = 250;

// Offsets from the sign: header, first star and the stars' spacing and delays, first total
// line and the lines' spacing and delays, the button.
const int kHeaderDx = -1, kHeaderDy = -46;
const int kStarDx = -74, kStarDy = -41, kStarSpacing = 37;
const DWORD kStarDelayStep = 300;
const int kLineDy = 30, kLineSpacing = 24;
const DWORD kLineDelayStep = 600;
const int kButtonDy = 126;

// The sign's drop and close: its set, place, parts, button and cues.
const UINT kButtons[] = {kCmdGameOverButton};
const CDialogSign kSign(kDialogSet, kGameOverSignX, kGameOverSignRestY, kGameOverSignId + 1, kGameOverLastId,
                        kButtons, (int)(sizeof(kButtons) / sizeof(kButtons[0])),
                        {PlaySoundGameOverSlideIn, PlaySoundGameOverSignBounce, PlaySoundGameOverButtonsAppear,
                         PlaySoundGameOverSignFadeOut});

// The word of the sign's own steps (CDialogSign keeps the others): the chosen button.
const int kWordChosen = LW_CMD_ID;

// The total lines' text size (1/64 point); their layout is the report line's.
const int kLineFontSize = 1200;
const int kTextSize = 64;

CSprite* CreatePart(int nId, int x, int y, int nDepth, const char* pszLogic)
{
    CDynamicMgr* pDynamics = IsEngineValid() ? g_pOrv->GetDynamicMgr() : nullptr;
    return pDynamics ? pDynamics->CreateByLogicName(nId, x, y, nDepth, pszLogic, 0) : nullptr;
}

CZorGuiOrv32SpriteButtonCtrl* ContinueButton()
{
    return (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl((int)kCmdGameOverButton);
}

// ---- The total lines ----

// The image of a total line (frames 1 and 2), or null when it or the blank line is missing,
// or when their sizes differ: copying the blank line over a frame of another size would
// leave its old text in place.
CImage* LineImage(int nLine)
{
    CImageSet* pSet = IsEngineValid() ? g_pOrv->GetImageMgr()->FindImageSet(kBodySet) : nullptr;
    CImage* pBlank = pSet ? pSet->GetFrame(kBlankLineFrame) : nullptr;
    CImage* pLine = pSet ? pSet->GetFrame(nLine + 1) : nullptr;
    if (!pBlank || !pLine)
        return nullptr;
    if (pBlank->GetWidth() != pLine->GetWidth() || pBlank->GetHeight() != pLine->GetHeight())
    {
        LogPrintf("GameOverDialog: line frame %d is %dx%d, its blank line %dx%d; the line is left out\n", nLine + 1,
                  pLine->GetWidth(), pLine->GetHeight(), pBlank->GetWidth(), pBlank->GetHeight());
        return nullptr;
    }
    return pLine;
}

// The line's label and value: the game's profit after the currency sign, or the tokens
// collected in the game (those spent on upgrades included).
void LineTexts(int nLine, char* pszLabel, char* pszValue)
{
    char szNumber[kThousandsTextSize];
    if (nLine == 0)
    {
        GetText("ZIS_GO_TOTAL_PROFITS", pszLabel, kTextSize, "Total Profits");
        char szSignText[kTextSize];
        char szSign[8];
        GetText("ZIS_EOL_DOLLAR_SIGN", szSignText, kTextSize, "$");
        CopyFirstCharUtf8(szSign, (int)sizeof(szSign), szSignText);
        const DWORD dwProfit = g_PlayerProgress.GetTotalProfit();
        FormatThousands(szNumber, dwProfit > (DWORD)INT_MAX ? INT_MAX : (int)dwProfit);
        snprintf(pszValue, kTextSize, "%s%s", szSign, szNumber);
    }
    else
    {
        GetText("ZIS_GO_TOTAL_TOKENS", pszLabel, kTextSize, "Total Tokens");
        FormatThousands(szNumber, g_TokenCounter.GetTotal());
        snprintf(pszValue, kTextSize, "%s", szNumber);
    }
}

// Resets the line's frame from the blank line and draws its texts; false when the frame
// cannot be used.
bool DrawLine(int nLine)
{
    CImage* pImage = LineImage(nLine);
    if (!pImage)
        return false;
    CImage* pBlank = g_pOrv->GetImageMgr()->FindImageSet(kBodySet)->GetFrame(kBlankLineFrame);
    pImage->CopyImage(pBlank);
    char szLabel[kTextSize], szValue[kTextSize];
    LineTexts(nLine, szLabel, szValue);
    DrawReportLine(pImage, szLabel, szValue, kLineFontSize);
    return true;
}

// Draws and makes the two lines, hidden, with their delays; 600, or 0 when the list
// stopped at a line that could not be made.
DWORD CreateLines(int x, int y)
{
    for (int nLine = 0; nLine < kGameOverLineCount; ++nLine)
    {
        if (!DrawLine(nLine))
            return 0;
        CSprite* pLine = CreatePart(kGameOverLineId + nLine, x, y + kLineDy + nLine * kLineSpacing, kLineDepth,
                                    kBodyLogic);
        if (!pLine)
            return 0;
        pLine->SetImageSet(kBodySet, nLine + 1);
        HideSprite(pLine);
        pLine->GetLogic()->SetDelay(kLineDelayStep * (DWORD)nLine);
    }
    return kLineDelayStep * (kGameOverLineCount - 1);
}

// ---- The stars and the button ----

// The game's whole stars, then its half star, hidden, 300 ms apart; the last delay.
DWORD CreateStars(int x, int y)
{
    int nWhole = 0;
    bool bHalf = false;
    CPlayerProgress::GetStars(g_PlayerProgress.GetAverageEfficiency(), &nWhole, &bHalf);
    DWORD dwDelay = 0;
    int nStarX = x + kStarDx;
    const int nStars = nWhole + (bHalf ? 1 : 0);
    for (int i = 0; i < nStars; ++i)
    {
        CSprite* pStar = CreatePart(kGameOverStarId, nStarX, y + kStarDy, kStarDepth, kStarLogic);
        if (!pStar)
            continue;
        pStar->SetImageSet(kStarSet, i < nWhole ? kWholeStarFrame : kHalfStarFrame);
        HideSprite(pStar);
        pStar->GetLogic()->SetDelay(dwDelay);
        dwDelay += kStarDelayStep;
        nStarX += kStarSpacing;
    }
    return dwDelay;
}

void CreateContinueButton(int x, int y)
{
    if (!GetPlayState() || !IsEngineValid() || ContinueButton())
        return;
    CZorGuiOrv32SpriteButtonCtrl* pButton = new CZorGuiOrv32SpriteButtonCtrl;
    if (!pButton->CreateByName((int)kCmdGameOverButton, x, y + kButtonDy, kButtonDepth, (int)kCmdGameOverButton,
                               g_pOrv, kButtonSet, kButtonFlags) ||
        !g_PlayGuiMgr.AddCtrl(pButton, true))
        delete pButton;
}

// ---- The sign's steps ----

// The sign a companion belongs to, or null (the companion then waits).
CSprite* Sign()
{
    return FindSpriteById(kGameOverSignId);
}

} // namespace

int GameOverSignLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSign = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic || kSign.Step(pSign, pLogic))
        return 1;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        kSign.Open(pSign, pLogic);
        break;
    case SIGN_HEADER:
        if (CSprite* pHeader = CreatePart(kGameOverHeaderId, 0, 0, kHeaderDepth, kHeaderLogic))
            HideSprite(pHeader);
        NextStateAfter(pLogic, SIGN_PAUSE_AFTER_HEADER, kAfterHeader);
        break;
    case SIGN_PAUSE_AFTER_HEADER:
        NextStateAfter(pLogic, SIGN_STARS, kPause);
        break;
    case SIGN_STARS:
        NextStateAfter(pLogic, SIGN_PAUSE_AFTER_STARS, CreateStars(pSign->GetX(), pSign->GetY()) + kAfterStars);
        break;
    case SIGN_PAUSE_AFTER_STARS:
        NextStateAfter(pLogic, SIGN_LINES, kPause);
        break;
    case SIGN_LINES:
        NextStateAfter(pLogic, SIGN_PAUSE_AFTER_LINES, CreateLines(pSign->GetX(), pSign->GetY()) + kAfterLines);
        break;
    case SIGN_PAUSE_AFTER_LINES:
        NextStateAfter(pLogic, SIGN_BUTTON, kPause);
        break;
    case SIGN_BUTTON:
        CreateContinueButton(pSign->GetX(), pSign->GetY());
        kSign.StartButtonsFade(pLogic);
        break;
    case SIGN_BUTTON_FADE_IN:
        kSign.FadeButtonsIn(pLogic, kCmdGameOverButton);
        break;
    case kGameOverSignDone:
        // Whatever button was stored, the game goes on to its end.
        PostLogicCommand((LPARAM)kCmdSetPlaySub, PLAYSUB_GAMEOVEREND);
        pLogic->SetState(kGameOverSignWaiting); // posted once, even if a pass runs before the removal
        RemoveSpritesInIdRange(kGameOverFirstId, kGameOverLastId, false);
        break;
    default:
        break;
    }
    return 1;
}

int GameOverHeaderLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pHeader = SpriteWithLogic(pObject, &pLogic);
    CSprite* pSign = Sign();
    if (!pHeader || !pSign)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        pHeader->SetImageSet(kDialogSet, kHeaderFrame);
        pHeader->SetPosition(pSign->GetX() + kHeaderDx, pSign->GetY() + kHeaderDy);
    }
    RunFadingPart(pHeader, kHeaderFadeTime, PlaySoundGameOverSatisfactionAppear);
    return 1;
}

int GameOverStarLogic(CDynamic* pObject)
{
    if (pObject)
        PopPartIn((CSprite*)pObject, PlaySoundGameOverStarAppear);
    return 1;
}

int GameOverBodyLogic(CDynamic* pObject)
{
    if (pObject)
        RunFadingPart((CSprite*)pObject, kLineFadeTime, PlaySoundGameOverBodyAppear);
    return 1;
}

int GameOverSuccessLogic(CDynamic* pObject)
{
    if (pObject)
        PopPartIn((CSprite*)pObject, PlaySoundGameOverSuccessAppear);
    return 1;
}

void GameOverDialogOnButton(UINT nCommand)
{
    CSprite* pSign = Sign();
    CLogic* pLogic = pSign ? pSign->GetLogic() : nullptr;
    if (!pLogic)
        return;
    pLogic->SetWord(kWordChosen, (LPARAM)nCommand);
    pLogic->SetState(kGameOverSignClosing);
}

void GameOverDialogRedrawBody()
{
    if (g_nPlaySubState != PLAYSUB_GAMEOVEREND && g_nPlaySubState != PLAYSUB_GAMEOVER)
        return;
    for (int nLine = 0; nLine < kGameOverLineCount; ++nLine)
        DrawLine(nLine);
}
