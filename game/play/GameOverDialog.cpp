// The game-over dialog: the sign's timed sequence, its companions, the two total lines and
// the CONTINUE button.
#include "game/play/GameOverDialog.h"

#include "framework/CZorFuncSimpVerticalBounce.h"
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/CPlayState.h"
#include "game/play/CPlayerProgress.h"
#include "game/play/CTokens.h"
#include "game/play/EndLevelParts.h"
#include "game/play/LogicSupport.h"
#include "game/play/LogicWords.h"
#include "game/play/PlayCommandIds.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayGuiMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/CTextDrawer.h"
#include "game/shell/draw/GameDraw.h"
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
// The logic names under which CreatePart makes the header, the stars and the lines.
const char kHeaderLogic[] = "GameOverHeaderLogic";
const char kStarLogic[] = "GameOverStarLogic";
const char kBodyLogic[] = "GameOverBodyLogic";
const char kDialogSet[] = "GAME_GAMEOVER_DIALOG";
const char kBodySet[] = "GAME_GAMEOVER_BODY";
const char kStarSet[] = "GAME_ENDLEVEL_STARS";
const char kButtonSet[] = "GAME_GAMEOVER_BUTTONS_CONTINUE";
const int kSignFrame = 1;
const int kHeaderFrame = 2;
const int kWholeStarFrame = 1;
const int kHalfStarFrame = 2;
// Frame 0 is the blank line that is copied under each total line before its text is drawn; the
// lines themselves use frames 1 and 2.
const int kBlankLineFrame = 0;

// Stars sit at 3102, one above the header, the lines and the button at 3101.
const int kHeaderDepth = 3101;
const int kStarDepth = 3102;
const int kLineDepth = 3101;
const int kButtonDepth = 3101;
const DWORD kButtonFlags = 128; // highlight while hovered

// The sign's states; 5, 18017 and 11 are in the header.
enum
{
    SIGN_DROP_START = 18001,
    SIGN_DROP = 18002,
    SIGN_HEADER = 18003,
    SIGN_PAUSE_AFTER_HEADER = 18004,
    SIGN_STARS = 18005,
    SIGN_PAUSE_AFTER_STARS = 18006,
    SIGN_LINES = 18007,
    SIGN_PAUSE_AFTER_LINES = 18008,
    SIGN_BUTTON = 18015,
    SIGN_BUTTON_FADE_IN = 18016,
    SIGN_FADE_OUT = 18018,
    SIGN_TAIL_START = 18021,
    SIGN_TAIL = 18022,
};

// The drop: from y -400, 400 ms after its step, for 2350 ms; a bounce under y flipped
// about 600 (speeds in thousandths of a pixel per second, mass and kept energy in
// thousandths); the motion's own x is not used.
const int kSignStartY = -400;
const DWORD kDropLead = 400;
const DWORD kDropTime = 2350;
const int kBounceFlipHeight = 600;
const int kBounceX = 400;
const int kBounceSpeed = 400000;
const int kBounceAcceleration = 800000;
const int kBounceMass = 150000;
const int kBounceKept = 65;
const int kBounceMax = 4;

// Delays between steps, in ms: after the drop, after the header, each pause, the margins after the
// stars and the lines, the button fade's lead and length, its flash time and period, the parts'
// fade-out, the sign's own fade, and the companions' fades.
const DWORD kAfterDrop = 200;
const DWORD kAfterHeader = 550;
const DWORD kPause = 250;
const DWORD kAfterStars = 50;
const DWORD kAfterLines = 50;
const DWORD kButtonLead = 500;
const DWORD kButtonFadeTime = 750;
const DWORD kButtonFlashTime = 10000;
const DWORD kButtonFlashPeriod = 333;
const DWORD kFadeOutTime = 400;
const DWORD kTailTime = 700;
const DWORD kHeaderFadeTime = 500;
const DWORD kLineFadeTime = 250;

// Offsets from the sign: header, first star and the stars' spacing and delays, first total
// line and the lines' spacing and delays, the button.
const int kHeaderDx = -1, kHeaderDy = -46;
// With a spacing of 37, the third star sits at the sign's x: -74 + 2*37 = 0.
const int kStarDx = -74, kStarDy = -41, kStarSpacing = 37;
const DWORD kStarDelayStep = 300;
// Line n sits at y + 30 + 24n, so the two lines are at 30 and 54 below the sign.
const int kLineDy = 30, kLineSpacing = 24;
// Line delays go up in 600 ms steps, so the second line appears 600 ms after the first.
const DWORD kLineDelayStep = 600;
const int kButtonDy = 126;

// The sign's words: start and end time, once flag, start and resting y, the bounce
// segments last seen, the bounce counter, the chosen button; the motion in the pointer.
const int kWordOnce = LW_OPTION0;
const int kWordStartY = LW_Y0;
const int kWordRestY = LW_Y1;
const int kWordSegments = LW_OPTION1;
const int kWordBounces = LW_OPTION2;
const int kWordChosen = LW_CMD_ID;

// The total lines' layout: label, ':' and value in their columns of the 25-pixel line.
const int kLineHeight = 25;
// The rects are in the line image's own pixels: label 40 to 200, colon 205 to 215, value 225 to
// 340.
const RECT kLabelRect = {40, 0, 200, kLineHeight};
const RECT kColonRect = {205, 0, 215, kLineHeight};
const RECT kValueRect = {225, 0, 340, kLineHeight};
const UINT kLeftFlags = kTextAlignLeft | kTextAlignVCentre | kTextAlignNoWrap;
const UINT kCentreFlags = kTextAlignCentre | kTextAlignVCentre | kTextAlignNoWrap;
const char kLineFont[] = "CARTOON";
const int kLineFontSize = 1200;
// Buffer size for each label and value text.
const int kTextSize = 64;

CZorFuncSimpVerticalBounceYFlip* BounceOf(CLogic* pLogic)
{
    return (CZorFuncSimpVerticalBounceYFlip*)pLogic->GetPointerWord(kLogicPointerWord);
}

void FreeBounce(CLogic* pLogic)
{
    // Deleting and then nulling the word lets both StartDrop and the deleting state call this
    // without deleting twice.
    delete BounceOf(pLogic);
    pLogic->SetPointerWord(kLogicPointerWord, nullptr);
}

CSprite* CreatePart(int nId, int x, int y, int nDepth, const char* pszLogic)
{
    CDynamicMgr* pDynamics = IsEngineValid() ? g_pOrv->GetDynamicMgr() : nullptr;
    // Null when the engine or its dynamic manager is missing; callers then skip the part.
    return pDynamics ? pDynamics->CreateByLogicName(nId, x, y, nDepth, pszLogic, 0) : nullptr;
}

CZorGuiOrv32SpriteButtonCtrl* ContinueButton()
{
    // The cast assumes the control under kCmdGameOverButton is the sprite button that
    // CreateContinueButton adds.
    return (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl((int)kCmdGameOverButton);
}

CSprite* ContinueSprite()
{
    CZorGuiOrv32SpriteButtonCtrl* pButton = ContinueButton();
    return pButton ? pButton->GetSprite() : nullptr;
}

void SetTranslucentVisitor(CSprite* pSprite, void* pTransparency)
{
    SetTranslucent(pSprite, *(int*)pTransparency);
}

void HideVisitor(CSprite* pSprite, void*)
{
    // The sprite is made opaque before it is hidden, so a later show does not start out faded.
    SetOpaque(pSprite);
    HideSprite(pSprite);
}

// ---- The total lines ----

// The image of a total line (frames 1 and 2), or null when it or the blank line is missing,
// or when their sizes differ: copying the blank line over a frame of another size would
// leave its old text in place.
CImage* LineImage(int nLine)
{
    CImageSet* pSet = IsEngineValid() ? g_pOrv->GetImageMgr()->FindImageSet(kBodySet) : nullptr;
    CImage* pBlank = pSet ? pSet->GetFrame(kBlankLineFrame) : nullptr;
    // Line n uses frame n+1; frame 0 is the blank line.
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

void LineStyle(TextStyle* pStyle)
{
    // Every field is zeroed first, so any field not set below stays 0.
    memset(pStyle, 0, sizeof(*pStyle));
    CopyTextUtf8(pStyle->szFont, kTextStyleFontSize, kLineFont);
    pStyle->nSize = kLineFontSize;
    // White text at full opacity, with a black shadow one pixel right and down at opacity 128.
    pStyle->dwColour = 0xFFFFFF;
    pStyle->dwOpacity = 255;
    pStyle->nShadowX = 1;
    pStyle->nShadowY = 1;
    pStyle->dwShadowColour = 0x000000;
    pStyle->dwShadowOpacity = 128;
    pStyle->dwFlags = kLeftFlags;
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
        // Only the first character of the sign text is used.
        CopyFirstCharUtf8(szSign, (int)sizeof(szSign), szSignText);
        const DWORD dwProfit = g_PlayerProgress.GetTotalProfit();
        // A profit above INT_MAX is passed as INT_MAX, since it is handed over as an int.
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
    // LineImage has just found both frames, so this lookup reaches the same blank frame.
    CImage* pBlank = g_pOrv->GetImageMgr()->FindImageSet(kBodySet)->GetFrame(kBlankLineFrame);
    // Copying the blank frame over the line erases any earlier text, which lets
    // GameOverDialogRedrawBody draw the line again.
    pImage->CopyImage(pBlank);
    char szLabel[kTextSize], szValue[kTextSize];
    LineTexts(nLine, szLabel, szValue);
    TextStyle style;
    LineStyle(&style);
    // Label and value are left-aligned, and the colon is centred in its rect.
    DrawThreeTextsOnImageAlpha(szLabel, ":", szValue, &kLabelRect, &kColonRect, &kValueRect, kLeftFlags,
                               kCentreFlags, kLeftFlags, pImage, &style);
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
        // Each line sprite is made at the sign's x and runs GameOverBodyLogic.
        CSprite* pLine = CreatePart(kGameOverLineId + nLine, x, y + kLineDy + nLine * kLineSpacing, kLineDepth,
                                    kBodyLogic);
        if (!pLine)
            return 0;
        pLine->SetImageSet(kBodySet, nLine + 1);
        HideSprite(pLine);
        // Delays of 0 and 600 ms stagger the two lines' appearances.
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
    // The average efficiency decides the number of whole stars and whether a half star follows.
    CPlayerProgress::GetStars(g_PlayerProgress.GetAverageEfficiency(), &nWhole, &bHalf);
    DWORD dwDelay = 0;
    int nStarX = x + kStarDx;
    const int nStars = nWhole + (bHalf ? 1 : 0);
    // For example, 2 whole stars and a half give three stars at delays 0, 300 and 600 ms and x
    // offsets -74, -37 and 0, and the function returns 900.
    for (int i = 0; i < nStars; ++i)
    {
        CSprite* pStar = CreatePart(kGameOverStarId, nStarX, y + kStarDy, kStarDepth, kStarLogic);
        // A star that cannot be made is skipped without moving the delay or x forward, so the next
        // star takes its place.
        if (!pStar)
            continue;
        // Stars below nWhole use the whole frame, so the last star is the half star when bHalf is
        // set.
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
    // No button is made without a play state or engine, and none is added when one is already
    // registered.
    if (!GetPlayState() || !IsEngineValid() || ContinueButton())
        return;
    CZorGuiOrv32SpriteButtonCtrl* pButton = new CZorGuiOrv32SpriteButtonCtrl;
    if (!pButton->CreateByName((int)kCmdGameOverButton, x, y + kButtonDy, kButtonDepth, (int)kCmdGameOverButton,
                               g_pOrv, kButtonSet, kButtonFlags) ||
        !g_PlayGuiMgr.AddCtrl(pButton, true))
        delete pButton;
}

// ---- The sign's steps ----

void StartSign(CSprite* pSign, CLogic* pLogic)
{
    // Called with state 29 before the sprite goes, so the bounce motion is always freed.
    pSign->AddFlags(kObjectNotifyDelete);
    // The pointer word starts null so the first FreeBounce finds nothing to delete.
    pLogic->SetPointerWord(kLogicPointerWord, nullptr);
    pLogic->SetWord(kWordOnce, 0);
    pLogic->SetWord(kWordSegments, 0);
    pSign->SetImageSet(kDialogSet, kSignFrame);
    // The sign starts at y -400 and drops from there.
    pSign->SetPosition(kGameOverSignX, kSignStartY);
    pLogic->SetState(SIGN_DROP_START);
}

void StartDrop(CSprite* pSign, CLogic* pLogic, DWORD dwNow)
{
    const DWORD dwStart = dwNow + kDropLead;
    pLogic->SetWord(kWordStartY, pSign->GetY());
    pLogic->SetWord(kWordRestY, kGameOverSignRestY);
    pLogic->SetWord(LW_T0, (LPARAM)dwStart);
    pLogic->SetWord(LW_T1, (LPARAM)(dwStart + kDropTime));
    pLogic->SetWord(kWordOnce, 0);
    FreeBounce(pLogic);
    CZorFuncSimpVerticalBounceYFlip* pBounce = new CZorFuncSimpVerticalBounceYFlip;
    // When Init fails the bounce is null; Drop still ends at the window's end and puts the sign at
    // rest.
    if (!pBounce->Init(kBounceFlipHeight, (int)dwStart, kBounceX, pSign->GetY(), 0, kBounceSpeed, 0,
                       kBounceAcceleration, kGameOverSignRestY, kBounceMass, kBounceKept, kBounceMax))
    {
        delete pBounce;
        pBounce = nullptr;
    }
    pLogic->SetPointerWord(kLogicPointerWord, pBounce);
    // The segment at the start is recorded so that only later changes count as bounces.
    pLogic->SetWord(kWordSegments, pBounce ? pBounce->GetSegmentIndex((int)dwStart) : 0);
    pLogic->SetWord(kWordBounces, 0);
    pLogic->SetState(SIGN_DROP);
}

void Drop(CSprite* pSign, CLogic* pLogic, DWORD dwNow)
{
    // The slide-in sound plays once, when the clock reaches the drop's start.
    if (dwNow >= WordTime(pLogic, LW_T0) && !pLogic->GetWord(kWordOnce))
    {
        PlaySoundGameOverSlideIn();
        pLogic->SetWord(kWordOnce, 1);
    }
    CZorFuncSimpVerticalBounceYFlip* pBounce = BounceOf(pLogic);
    int x = 0, y = 0;
    if (pBounce && pBounce->GetXY((int)dwNow, &x, &y))
        pSign->SetPosition(kGameOverSignX, y);
    // Without a bounce the index stays 0, so no bounce sounds play.
    const int nSegments = pBounce ? pBounce->GetSegmentIndex((int)dwNow) : 0;
    if (nSegments != WordInt(pLogic, kWordSegments) && nSegments >= 1)
    {
        pLogic->SetWord(kWordSegments, nSegments);
        const int nBounce = WordInt(pLogic, kWordBounces);
        PlaySoundGameOverSignBounce(nBounce);
        pLogic->SetWord(kWordBounces, nBounce + 1);
    }
    // At the end the sign is set to its rest y, and the header step follows after 200 ms.
    if (dwNow >= WordTime(pLogic, LW_T1))
    {
        pSign->SetPosition(kGameOverSignX, kGameOverSignRestY);
        pLogic->SetState(SIGN_HEADER);
        pLogic->SetDelay(kAfterDrop);
    }
}

void Next(CLogic* pLogic, int nState, DWORD dwDelay)
{
    pLogic->SetState(nState);
    pLogic->SetDelay(dwDelay);
}

void SetButtonTransparency(int nTransparency)
{
    if (CSprite* pButton = ContinueSprite())
    {
        // The button is shown before its transparency is set, so the fade is seen from its first
        // pass.
        ShowSprite(pButton);
        SetTranslucent(pButton, nTransparency);
    }
}

void FadeInButton(CLogic* pLogic, DWORD dwNow)
{
    const DWORD dwT0 = WordTime(pLogic, LW_T0), dwT1 = WordTime(pLogic, LW_T1);
    if (dwNow >= dwT0 && !pLogic->GetWord(kWordOnce))
    {
        PlaySoundGameOverButtonsAppear();
        pLogic->SetWord(kWordOnce, 1);
    }
    if (dwNow < dwT1)
    {
        // MapClock is asked for 255 at the window's start and 0 at its end.
        SetButtonTransparency(MapClock(dwT0, dwT1, 255, 0));
        return;
    }
    if (CSprite* pButton = ContinueSprite())
        SetOpaque(pButton);
    if (CZorGuiOrv32SpriteButtonCtrl* pButton = ContinueButton())
        pButton->Flash(kButtonFlashTime, kButtonFlashPeriod);
    // The sign waits until GameOverDialogOnButton moves it to closing.
    pLogic->SetState(kGameOverSignWaiting);
}

void FadeOutParts(CLogic* pLogic, DWORD dwNow)
{
    const DWORD dwT0 = WordTime(pLogic, LW_T0), dwT1 = WordTime(pLogic, LW_T1);
    if (dwNow < dwT1)
    {
        int nTransparency = MapClock(dwT0, dwT1, 0, 255);
        if (CSprite* pButton = ContinueSprite())
            SetTranslucent(pButton, nTransparency);
        // The parts are every sprite from the id after the sign up to kGameOverLastId; the sign
        // fades on its own afterwards.
        ForEachSpriteInIdRange(kGameOverSignId + 1, kGameOverLastId, SetTranslucentVisitor, &nTransparency);
        return;
    }
    // Once the window is over, the parts are hidden, the button is removed, and the sign's tail
    // fade starts.
    ForEachSpriteInIdRange(kGameOverSignId + 1, kGameOverLastId, HideVisitor, nullptr);
    g_PlayGuiMgr.RemoveCtrlById((int)kCmdGameOverButton);
    pLogic->SetState(SIGN_TAIL_START);
}

void StartTimes(CLogic* pLogic, DWORD dwNow, DWORD dwLength)
{
    pLogic->SetWord(LW_T0, (LPARAM)dwNow);
    pLogic->SetWord(LW_T1, (LPARAM)(dwNow + dwLength));
}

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
    if (!pLogic)
        return 1;
    const DWORD dwNow = LogicNow();
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSign);
        StartSign(pSign, pLogic);
        break;
    case SIGN_DROP_START:
        StartDrop(pSign, pLogic, dwNow);
        break;
    case SIGN_DROP:
        Drop(pSign, pLogic, dwNow);
        break;
    case SIGN_HEADER:
        // The header is made at 0,0 and hidden; its own logic places it beside the sign on its
        // first pass.
        if (CSprite* pHeader = CreatePart(kGameOverHeaderId, 0, 0, kHeaderDepth, kHeaderLogic))
            HideSprite(pHeader);
        Next(pLogic, SIGN_PAUSE_AFTER_HEADER, kAfterHeader);
        break;
    case SIGN_PAUSE_AFTER_HEADER:
        Next(pLogic, SIGN_STARS, kPause);
        break;
    case SIGN_STARS:
        // The next pause is the stars' returned delay plus 50 ms, for example 900 + 50 for three
        // stars.
        Next(pLogic, SIGN_PAUSE_AFTER_STARS, CreateStars(pSign->GetX(), pSign->GetY()) + kAfterStars);
        break;
    case SIGN_PAUSE_AFTER_STARS:
        Next(pLogic, SIGN_LINES, kPause);
        break;
    case SIGN_LINES:
        // The wait is 600 + 50 ms for two lines, or 0 + 50 when a line could not be made.
        Next(pLogic, SIGN_PAUSE_AFTER_LINES, CreateLines(pSign->GetX(), pSign->GetY()) + kAfterLines);
        break;
    case SIGN_PAUSE_AFTER_LINES:
        Next(pLogic, SIGN_BUTTON, kPause);
        break;
    case SIGN_BUTTON:
        CreateContinueButton(pSign->GetX(), pSign->GetY());
        SetButtonTransparency(255);
        // The button fade starts 500 ms from now and lasts 750 ms.
        StartTimes(pLogic, dwNow + kButtonLead, kButtonFadeTime);
        pLogic->SetWord(kWordOnce, 0);
        pLogic->SetState(SIGN_BUTTON_FADE_IN);
        break;
    case SIGN_BUTTON_FADE_IN:
        FadeInButton(pLogic, dwNow);
        break;
    case kGameOverSignWaiting:
        break;
    case kGameOverSignClosing:
        StartTimes(pLogic, dwNow, kFadeOutTime);
        PlaySoundGameOverSignFadeOut();
        pLogic->SetState(SIGN_FADE_OUT);
        break;
    case SIGN_FADE_OUT:
        FadeOutParts(pLogic, dwNow);
        break;
    case SIGN_TAIL_START:
        StartTimes(pLogic, dwNow, kTailTime);
        pLogic->SetState(SIGN_TAIL);
        break;
    case SIGN_TAIL:
        // FadeOut is given the sign and the 700 ms window.
        FadeOut(pSign, WordTime(pLogic, LW_T0), WordTime(pLogic, LW_T1));
        if (dwNow >= WordTime(pLogic, LW_T1))
            pLogic->SetState(kGameOverSignDone);
        break;
    case kGameOverSignDone:
        // Whatever button was stored, the game goes on to its end.
        PostLogicCommand((LPARAM)kCmdSetPlaySub, PLAYSUB_GAMEOVEREND);
        pLogic->SetState(kGameOverSignWaiting); // posted once, even if a pass runs before the removal
        // Removes every game-over sprite, the sign included.
        RemoveSpritesInIdRange(kGameOverFirstId, kGameOverLastId, false);
        break;
    case kLogicStateDeleting:
        // Frees the bounce when the sign is deleted.
        FreeBounce(pLogic);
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
    // Until the sign exists, the header's logic does nothing.
    CSprite* pSign = Sign();
    if (!pHeader || !pSign)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        pHeader->SetImageSet(kDialogSet, kHeaderFrame);
        // On its first pass the header is placed once, at the sign's x-1 and y-46.
        pHeader->SetPosition(pSign->GetX() + kHeaderDx, pSign->GetY() + kHeaderDy);
    }
    // RunFadingPart is given 500 ms and the satisfaction sound.
    RunFadingPart(pHeader, kHeaderFadeTime, PlaySoundGameOverSatisfactionAppear);
    return 1;
}

int GameOverStarLogic(CDynamic* pObject)
{
    // The dynamic object is used as the star's sprite.
    if (pObject)
        PopPartIn((CSprite*)pObject, PlaySoundGameOverStarAppear);
    return 1;
}

int GameOverBodyLogic(CDynamic* pObject)
{
    // Each line is given a 250 ms fade and the body sound.
    if (pObject)
        RunFadingPart((CSprite*)pObject, kLineFadeTime, PlaySoundGameOverBodyAppear);
    return 1;
}

int GameOverSuccessLogic(CDynamic* pObject)
{
    // Works like the star logic, but with the success sound.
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
    // Unlike the end-level dialog, this does not clear the delay, so a pending pause still runs
    // out first.
    pLogic->SetState(kGameOverSignClosing);
}

void GameOverDialogRedrawBody()
{
    // Redraws only in the two game-over sub-states; at any other time the body frames are left as
    // they are.
    if (g_nPlaySubState != PLAYSUB_GAMEOVEREND && g_nPlaySubState != PLAYSUB_GAMEOVER)
        return;
    for (int nLine = 0; nLine < kGameOverLineCount; ++nLine)
        DrawLine(nLine);
}
