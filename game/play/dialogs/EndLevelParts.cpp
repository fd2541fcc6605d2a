// The end-of-level sign's parts: header, stars, lines and their logics.
#include "game/play/dialogs/EndLevelParts.h"

#include "framework/CNoRepeatRand.h"
#include "framework/CZorText.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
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
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include <cstdio>
#include <cstring>

// Frame 0 of this set is the blank line, and frames 1..6 are the line images that text is drawn
// into. The set's name is shared with the header so that other code can find the same frames.
const char* const kLevelBodySet = "GAME_ENDLEVEL_BODY";

namespace
{
const char* const kLevelDialogSet = "GAME_ENDLEVEL_DIALOG";
const char* const kLevelStarsSet = "GAME_ENDLEVEL_STARS";
// These logic names are the ones CreateByLogicName is given when the parts are made.
const char* const kLevelHeaderLogic = "LevelHeaderLogic";
const char* const kLevelStarLogic = "LevelStarLogic";
const char* const kLevelBodyLogic = "LevelBodyLogic";
const char* const kLevelSuccessLogic = "LevelSuccessLogic";

// The header shows frame 2 of the dialog set, 1 px left of and 81 px above the sign. It fades in
// over 500 ms, and the body lines fade in over 250 ms.
const int kHeaderFrame = 2;
const int kHeaderDx = -1;
const int kHeaderDy = -81;
const DWORD kHeaderFadeMs = 500;
const DWORD kBodyFadeMs = 250;
// The companions' fade state.
const int kPartFading = 18020;

// The first star sits 74 px left of and 75 px above the sign, and each later star is 37 px further
// right and waits 300 ms longer. Three whole stars and a half star sit at dx -74, -37, 0, 37 with
// delays 0, 300, 600, 900.
const int kWholeStarFrame = 1;
const int kHalfStarFrame = 2;
const int kStarDx = -74;
const int kStarDy = -75;
const int kStarSpacing = 37;
const int kStarDelayStep = 300;

// Summary lines: the first line's place, 8 px higher after a miss, 24 px apart, 600 ms
// between them.
const int kLineDy = -10;
const int kLineMissRaise = 8;
const int kLineSpacing = 24;
const int kLineDelayStep = 600;
// After a met goal the success line sits 92 px below the sign with no retries line. After a miss
// it sits 58 px below, and the retries line sits 80 px below and waits 1500 ms.
const int kSuccessDyMet = 92;
const int kSuccessDyMissed = 58;
const int kSuccessDelay = 500;
const int kRetriesDy = 80;
const int kRetriesDelay = 1500;
// The congratulation texts are "ZIS_EOL_CONGRATS_1" to "ZIS_EOL_CONGRATS_8".
const int kCongratsCount = 8;

// The three texts of a report line: label, ":" and value, each in its own box, each centred on
// the line's height (the text drawer's style bits: 0x4 left, neither top nor bottom centred).
const RECT kLabelRect = {40, 0, 200, 25};
const RECT kColonRect = {205, 0, 215, 25};
const RECT kValueRect = {225, 0, 340, 25};
const UINT kLeftMiddle = 0x4;
const UINT kCentred = 0;

// Text sizes are in 1/64 point, so 1100 is about 17.2 points.
const int kSummarySize = 1100;
const int kSuccessSize = 1200;
const int kRetriesSize = 900;
// A centred line too wide for its field at its size is drawn a point smaller at a time, down
// to 12 px, so that it stays on one line instead of wrapping out of the field's height.
const int kFitStep = 64;
const int kFitMinimumSize = 768;
const int kTextChars = 256;

// This English format is used when the text has no "ZIS_RETRIES_X_LEFT" entry, and it is also
// passed along when the entry is formatted.
const char* const kRetriesDefault = "%d retries left";

// The congratulation pickers: the lines' own, and the redraw's.
CNoRepeatRand g_CongratsPick;
// The redraw picks from its own picker, so redrawing after a surface rebuild never advances the
// picker the lines themselves use.
CNoRepeatRand g_CongratsRedrawPick;
// The run-wide pickers above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(g_CongratsPick), MakeStartValue(g_CongratsRedrawPick)};
// The picker list is registered when the program starts, so CStartValues::RestoreAll can reset
// both pickers for a new run.
const CStartValues s_startValues(s_aStartValues);

// The style is white text at full opacity with a half-transparent black shadow 1 px down and
// right. The memset zeroes every other field, and it also gives the font name a terminator that
// strncpy, bounded to one byte short, leaves in place.
TextStyle MakeStyle(int nSize, UINT nFlags)
{
    TextStyle style;
    memset(&style, 0, sizeof(style));
    strncpy(style.szFont, "CARTOON", sizeof(style.szFont) - 1);
    style.nSize = nSize;
    style.dwColour = 0xFFFFFF;
    style.dwOpacity = 255;
    style.nShadowX = 1;
    style.nShadowY = 1;
    style.dwShadowColour = 0x000000;
    style.dwShadowOpacity = 128;
    style.dwFlags = nFlags;
    return style;
}

// This is null while the engine is not valid, and every caller treats that as a missing set.
CImageSet* FindSet(const char* pszName)
{
    return IsEngineValid() ? g_pOrv->GetImageMgr()->FindImageSet(pszName) : nullptr;
}

CImage* BlankLine()
{
    CImageSet* pSet = FindSet(kLevelBodySet);
    return pSet ? pSet->GetFrame(kLevelBlankFrame) : nullptr;
}

bool SameSize(CImage* pA, CImage* pB)
{
    return pA->GetWidth() == pB->GetWidth() && pA->GetHeight() == pB->GetHeight();
}

// The line frame reset to the blank line; null when it cannot be.
CImage* ResetLine(int nFrame)
{
    // GetEndLevelLineFrame has already refused a frame whose size differs from the blank line's. A
    // failed copy still gives null, so no text is ever drawn over old text.
    CImage* pLine = GetEndLevelLineFrame(nFrame);
    if (!pLine || !pLine->CopyImage(BlankLine()))
        return nullptr;
    return pLine;
}

// The currency sign: the first character of its text (a whole UTF-8 character).
void CurrencySign(char* pszOut, int nSize)
{
    // The fallback "$" is used when the text is missing. szOut then gets a single whole character
    // even if the localised entry is longer.
    char szText[kTextChars];
    GetText("ZIS_EOL_DOLLAR_SIGN", szText, sizeof(szText), "$");
    CopyFirstCharUtf8(pszOut, nSize, szText);
}

// The label and value of summary line k (0..3); false for a line the evaluation has none of.
bool SummaryTexts(int k, char* pszLabel, char* pszValue, int nSize)
{
    // Eight bytes hold any one UTF-8 character (at most 4 bytes) plus its terminator.
    char szSign[8];
    CurrencySign(szSign, sizeof(szSign));
    char szNumber[kThousandsTextSize];
    const char* pszLabelId = nullptr;
    const char* pszPrefix = szSign;
    const char* pszMinus = "";
    switch (k)
    {
    case 0:
        pszLabelId = "ZIS_EOL_SALES_GOAL";
        FormatThousands(szNumber, g_LevelState.GetGoal());
        break;
    case 1:
        pszLabelId = "ZIS_EOL_YOUR_SALES";
        FormatThousands(szNumber, g_nLevelSales);
        break;
    case 2:
        if (g_bGoalMet)
        {
            pszLabelId = "ZIS_EOL_PROFIT_EARNED";
            FormatThousands(szNumber, g_nLevelProfit);
        }
        else
        {
            pszLabelId = "ZIS_EOL_NET_LOSS";
            pszMinus = "-";
            // The loss never reaches INT_MIN: sales are never negative.
            FormatThousands(szNumber, -g_nLevelProfit);
        }
        break;
    case 3:
        if (!g_bGoalMet)
            return false;
        pszLabelId = "ZIS_EOL_TOKENS_AWARDED";
        pszPrefix = "";
        FormatThousands(szNumber, g_nTokensAwarded);
        break;
    default:
        return false;
    }
    GetText(pszLabelId, pszLabel, nSize, "");
    // The value is the minus, the prefix and then the number. A loss of 1500 gives "-" and the
    // currency sign before the formatted 1500, while the tokens line has no currency sign.
    snprintf(pszValue, (size_t)nSize, "%s%s%s", pszMinus, pszPrefix, szNumber);
    return true;
}

int SummaryLineCount()
{
    // The fourth line, tokens awarded, exists only after a met goal.
    return g_bGoalMet ? 4 : 3;
}

bool DrawSummaryLine(int k)
{
    char szLabel[kTextChars], szValue[kTextChars];
    if (!SummaryTexts(k, szLabel, szValue, kTextChars))
        return false;
    // Summary line k is drawn into frame k+1, so frames 1..4 are the summary, 5 is the success
    // line and 6 is the retries line.
    CImage* pLine = ResetLine(k + 1);
    if (!pLine)
        return false;
    DrawReportLine(pLine, szLabel, szValue, kSummarySize);
    return true;
}

// True when the text, laid out on one line at the size, lies within nWidth pixels less the
// shadow's offset.
bool FitsOnOneLine(const char* pszText, const TextStyle& style, int nWidth)
{
    // The right edge is the frame's last column less the shadow's offset. After the call, l and r
    // are read back as the text's extent, and the result is true only when it lies within 0..r.
    int l = 0, t = 0, r = nWidth - 1 - style.nShadowX, b = 0;
    if (!g_ZorText.DrawCommon(nullptr, nullptr, nullptr, pszText, l, t, r, b, style.szFont, 0, style.nSize, 0xFFFFFF,
                              255, 0, 0, 0, 0, 0, CZorText::kStyleBounds | CZorText::kStyleNoWrap, 0))
        return true; // nothing to measure: drawn as it is
    return l >= 0 && r <= nWidth - 1 - style.nShadowX;
}

bool DrawCentredLine(int nFrame, const char* pszText, int nSize)
{
    CImage* pLine = ResetLine(nFrame);
    if (!pLine)
        return false;
    TextStyle style = MakeStyle(nSize, kCentred);
    // Each pass shrinks the text by one point while the next size would still be 768 or more. A
    // 900 size that never fits ends at 772, and a 1200 size ends at 816, so the floor is reached
    // only when the distance is a multiple of 64.
    while (style.nSize - kFitStep >= kFitMinimumSize && !FitsOnOneLine(pszText, style, pLine->GetWidth()))
        style.nSize -= kFitStep;
    DrawTextOnImageAlpha(pszText, pLine, &style);
    return true;
}

bool DrawSuccessLine(CNoRepeatRand& pick)
{
    char szText[kTextChars];
    if (g_bGoalMet)
    {
        // The range is set on the first use only, so later picks keep the picker's no-repeat
        // memory.
        if (!pick.HasRange())
            pick.Init(1, kCongratsCount);
        char szId[32];
        snprintf(szId, sizeof(szId), "ZIS_EOL_CONGRATS_%i", pick.Pick(1, true));
        GetText(szId, szText, sizeof(szText), "");
    }
    else
        GetText("ZIS_SALES_GOAL_NOT_MET", szText, sizeof(szText), "");
    return DrawCentredLine(kLevelSuccessFrame, szText, kSuccessSize);
}

bool DrawRetriesLine()
{
    char szText[kTextChars];
    FormatRetriesText(szText, sizeof(szText), g_nRetries);
    return DrawCentredLine(kLevelRetriesFrame, szText, kRetriesSize);
}

// A hidden part at (x, y) showing the frame, its logic waiting nDelay ms; null when it
// cannot be made.
CSprite* CreatePart(int nId, int x, int y, int nDepth, const char* pszLogic, const char* pszSet, int nFrame,
                    int nDelay)
{
    CImageSet* pSet = FindSet(pszSet);
    // The frame is checked before the sprite is made, so no part is ever created without an image
    // to show.
    if (!pSet || !pSet->GetFrame(nFrame))
        return nullptr;
    CSprite* pSprite = g_pOrv->GetDynamicMgr()->CreateByLogicName(nId, x, y, nDepth, pszLogic, 0);
    if (!pSprite)
        return nullptr;
    pSprite->SetImageSetPtr(pSet, nFrame);
    // The part stays hidden until its logic's first call shows it or starts its fade.
    HideSprite(pSprite);
    if (CLogic* pLogic = pSprite->GetLogic())
        pLogic->SetDelay((DWORD)nDelay);
    return pSprite;
}

CSprite* LevelSign()
{
    return FindSpriteById(kLevelSignId);
}

// The companions' fade: shown, transparency from 255 to 0 over [t0, t1], then opaque and
// idle.
void FadePartIn(CSprite* pSprite, CLogic* pLogic)
{
    // LW_T0 and LW_T1 hold the window that StartWindow wrote. Until LW_T1 passes, each call steps
    // the fade. After that the part is shown opaque, and its state stops further calls from doing
    // anything.
    const DWORD dwT1 = WordTime(pLogic, LW_T1);
    if (LogicNow() < dwT1)
    {
        FadeIn(pSprite, WordTime(pLogic, LW_T0), dwT1);
        return;
    }
    ShowSprite(pSprite);
    SetOpaque(pSprite);
    pLogic->SetState(kLevelSignWaiting);
}

} // namespace

bool DrawReportLine(CImage* pLine, const char* pszLabel, const char* pszValue, int nSize)
{
    const TextStyle style = MakeStyle(nSize, kLeftMiddle);
    // The label and the value are left-aligned in their boxes and the colon is centred in its
    // narrow box. All three share the style's font, size and shadow.
    return DrawThreeTextsOnImageAlpha(pszLabel, ":", pszValue, &kLabelRect, &kColonRect, &kValueRect, kLeftMiddle,
                                      kCentred, kLeftMiddle, pLine, &style);
}

void RunFadingPart(CSprite* pSprite, DWORD dwFadeMs, int (*pfnCue)())
{
    CLogic* pLogic = pSprite->GetLogic();
    if (!pLogic)
        return;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSprite);
        pfnCue();
        // The fade window starts now and lasts dwFadeMs. The next calls go to kPartFading, where
        // FadePartIn reads the window back.
        StartWindow(pLogic, LogicNow(), dwFadeMs, kPartFading);
        break;
    case kPartFading:
        FadePartIn(pSprite, pLogic);
        break;
    default:
        break;
    }
}

void PopPartIn(CSprite* pSprite, int (*pfnCue)())
{
    CLogic* pLogic = pSprite->GetLogic();
    // Only the first call acts, so the cue plays once and later calls leave the part untouched.
    if (!pLogic || pLogic->GetState() != kLogicStateFirst)
        return;
    Isolate(pSprite);
    pfnCue();
    ShowSprite(pSprite);
    pLogic->SetState(kLevelSignWaiting);
}

CImage* GetEndLevelLineFrame(int nFrame)
{
    CImageSet* pSet = FindSet(kLevelBodySet);
    CImage* pBlank = pSet ? pSet->GetFrame(kLevelBlankFrame) : nullptr;
    // The test nFrame > kLevelBlankFrame keeps the blank frame from being handed out as a line.
    // Drawing into it would spoil every later reset.
    CImage* pLine = pSet && nFrame > kLevelBlankFrame ? pSet->GetFrame(nFrame) : nullptr;
    return pBlank && pLine && SameSize(pBlank, pLine) ? pLine : nullptr;
}

int CheckEndLevelLineFrames()
{
    CImageSet* pSet = FindSet(kLevelBodySet);
    CImage* pBlank = pSet ? pSet->GetFrame(kLevelBlankFrame) : nullptr;
    if (!pBlank)
        return 0;
    int nBad = 0;
    // Frames 1 to 6 are checked. A missing frame is not counted here, because GetEndLevelLineFrame
    // already treats it as absent.
    for (int n = 1; n <= kLevelLineFrames; ++n)
    {
        CImage* pLine = pSet->GetFrame(n);
        if (pLine && !SameSize(pBlank, pLine))
        {
            LogPrintf("End-of-level line frame %i is %ix%i, not %ix%i: the line is left out\n", n, pLine->GetWidth(),
                      pLine->GetHeight(), pBlank->GetWidth(), pBlank->GetHeight());
            nBad++;
        }
    }
    return nBad;
}

void FormatRetriesText(char* pszOut, int nSize, int nRetries)
{
    // Two or more retries use the numbered format. Exactly one uses its own text, and zero or any
    // negative count uses the "none left" text.
    if (nRetries >= 2)
    {
        char szFormat[kTextChars];
        GetText("ZIS_RETRIES_X_LEFT", szFormat, sizeof(szFormat), kRetriesDefault);
        FormatCheckedOneInt(pszOut, nSize, szFormat, kRetriesDefault, nRetries);
    }
    else
        GetText(nRetries == 1 ? "ZIS_RETRIES_ONE_LEFT" : "ZIS_RETRIES_NONE_LEFT", pszOut, nSize, "");
}

void CreateEndLevelHeader()
{
    // The header is made at (0, 0) because its logic moves it next to the sign on its first call.
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->CreateByLogicName(kLevelHeaderId, 0, 0, kLevelPartDepth, kLevelHeaderLogic, 0);
}

int CreateEndLevelStars(int x, int y)
{
    if (!IsEngineValid())
        return 0;
    int nWhole = 0;
    bool bHalf = false;
    // The stars show this level's efficiency; the game-over sign uses the average instead.
    CPlayerProgress::GetStars(g_PlayerProgress.GetLevelEfficiency(), &nWhole, &bHalf);
    int nDelay = 0;
    int nX = x + kStarDx;
    const int nY = y + kStarDy;
    const int nStars = nWhole + (bHalf ? 1 : 0);
    for (int i = 0; i < nStars; ++i)
    {
        const int nFrame = i < nWhole ? kWholeStarFrame : kHalfStarFrame;
        // A star that cannot be made is skipped without moving x or adding delay, so the stars
        // after it close the gap.
        if (!CreatePart(kLevelStarId, nX, nY, kLevelStarDepth, kLevelStarLogic, kLevelStarsSet, nFrame, nDelay))
            continue;
        nDelay += kStarDelayStep;
        nX += kStarSpacing;
    }
    // The result is one step past the last star's delay. Two whole stars and a half star wait 0,
    // 300 and 600 ms, and this returns 900.
    return nDelay;
}

int CreateEndLevelLines(int x, int y)
{
    if (!IsEngineValid())
        return 0;
    // After a met goal the first line is 10 px above the sign's y; after a miss it is 18 px above.
    const int nTop = y + kLineDy - (g_bGoalMet ? 0 : kLineMissRaise);
    int nDelay = 0;
    for (int k = 0; k < SummaryLineCount(); ++k)
    {
        // Line k waits k × 600 ms, so the result is 1800 with four lines and 1200 with three.
        nDelay = kLineDelayStep * k;
        // The first line that cannot be drawn or made returns 0 at once, and the parts already
        // made stay in place.
        if (!DrawSummaryLine(k) || !CreatePart(kLevelLineId + k, x, nTop + kLineSpacing * k, kLevelPartDepth,
                                               kLevelBodyLogic, kLevelBodySet, k + 1, nDelay))
            return 0;
    }
    return nDelay;
}

int CreateEndLevelSuccessLine(int x, int y)
{
    if (!IsEngineValid())
        return 0;
    const int nY = y + (g_bGoalMet ? kSuccessDyMet : kSuccessDyMissed);
    if (!DrawSuccessLine(g_CongratsPick) || !CreatePart(kLevelSuccessId, x, nY, kLevelPartDepth, kLevelSuccessLogic,
                                                        kLevelBodySet, kLevelSuccessFrame, kSuccessDelay))
        return 0;
    // A met goal has no retries line, so the success line's 500 ms is the last delay.
    if (g_bGoalMet)
        return kSuccessDelay;
    if (!DrawRetriesLine() || !CreatePart(kLevelRetriesId, x, y + kRetriesDy, kLevelPartDepth, kLevelBodyLogic,
                                          kLevelBodySet, kLevelRetriesFrame, kRetriesDelay))
        return 0;
    return kRetriesDelay;
}

void EndLevelDialogRedrawBody()
{
    // Only sub-states 6, 8 and 9 show these frames, so in any other sub-state nothing is drawn.
    if (g_nPlaySubState != PLAYSUB_ENDDIALOG && g_nPlaySubState != PLAYSUB_ENDLEVEL &&
        g_nPlaySubState != PLAYSUB_NEXTLEVEL)
        return;
    for (int k = 0; k < SummaryLineCount(); ++k)
        DrawSummaryLine(k);
    // If any frame is missing or mis-sized, its line is skipped quietly and the other lines are
    // still drawn.
    DrawSuccessLine(g_CongratsRedrawPick);
    if (!g_bGoalMet)
        DrawRetriesLine();
}

// Words: LW_T0, LW_T1 the fade-in window.
int LevelHeaderLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    CSprite* pSign = LevelSign();
    // Until the sign exists, the header does nothing and tries again on its next call.
    if (!pSign || !pSprite)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        // If the dialog set is missing, the header keeps whatever image it already had.
        if (CImageSet* pSet = FindSet(kLevelDialogSet))
            pSprite->SetImageSetPtr(pSet, kHeaderFrame);
        pSprite->SetPosition(pSign->GetX() + kHeaderDx, pSign->GetY() + kHeaderDy);
        // The header starts fully transparent so that it does not flash opaque before its fade
        // starts.
        SetTranslucent(pSprite, 255);
    }
    // This runs in the same call as the setup, so the first call also isolates the header, plays
    // its cue and starts its fade.
    RunFadingPart(pSprite, kHeaderFadeMs, PlaySoundLevelEndSatisfactionAppear);
    return 1;
}

int LevelStarLogic(CDynamic* pObject)
{
    // Each star pops in once, when its 300 ms step of delay has passed.
    PopPartIn((CSprite*)pObject, PlaySoundLevelEndStarAppear);
    return 1;
}

// Words: LW_T0, LW_T1 the fade-in window.
int LevelBodyLogic(CDynamic* pObject)
{
    RunFadingPart((CSprite*)pObject, kBodyFadeMs, PlaySoundLevelEndBodyAppear);
    return 1;
}

int LevelSuccessLogic(CDynamic* pObject)
{
    // The cue is chosen when the line first runs, by whether the goal was met: a success sound or
    // a failure sound.
    PopPartIn((CSprite*)pObject, g_bGoalMet ? PlaySoundLevelEndSuccessAppear : PlaySoundLevelEndFailureAppear);
    return 1;
}
