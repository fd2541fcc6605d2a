// The score family's logics and creators.
#include "game/play/feedback/ScoreLogics.h"

#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/CMultiSprite.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <stdio.h>
#include <string.h>

namespace
{
// The digit and counter logics rest in the idle state; a digit leaves it only when UpdateNumber
// sets the spin-wait state, and a counter leaves it once its t0 arrives.
const int kStateIdle = 90002;
const int kStateRunning = 15;
const int kStateSpinWait = 20001;
const int kStateSpinning = 20002;

const char kScoreNumberLogic[] = "ScoreNumberLogic";
const char kScoreDigitLogic[] = "ScoreDigitLogic";
const char kScoreAlphaOutLogic[] = "ScoreAlphaOutLogic";
const char kScoreAlphaDestLogic[] = "ScoreAlphaDestLogic";
const char kScoreSingleAddLogic[] = "ScoreSingleAddLogic";
const char kSplashLogic[] = "AniAlphaForwardLogic";
const char kLetterSpinAni[] = "GAME_LETTERSPIN";
// The frame the letter spin passes through while it still runs.
const int kLetterSpinBusyFrame = 15;
// A number's digits: spacing, depth, the delay from one spinning digit to the next.
const int kDigitSpacing = 31;
const int kDigitDepth = 1000;
const DWORD kDigitSpinStagger = 150;
// One byte more than the widest number, for the terminating NUL that snprintf writes.
const int kTextBufferSize = kScoreNumberMaxDigits + 1;
const DWORD kFadeInMs = 300;
// Money characters: frames of the dollar signs.
const int kDollarFrame = 12;
const int kNegativeDollarFrame = 13;
// The awarded single piece: place, depth, image, rise.
const int kSingleX = 23, kSingleY = 479, kSingleEndY = 379, kSingleDepth = 199;
const char kSingleSet[] = "GAME_POWERUPS_SINGLE1";
const int kSingleFrame = 1;
const int kSplashDepth = 1990;
const char kSplashSet[] = "GAME_SPLASH";
const char kGreenSplashSet[] = "GAME_SPLASH_GREEN";
const char kSplashAni[] = "GAME_FORWARD50";

// With no valid engine every creator below gets null here and makes nothing.
CDynamicMgr* Dynamics()
{
    return IsEngineValid() ? g_pOrv->GetDynamicMgr() : nullptr;
}

// The number's text in the buffer: the value zero-padded to the digit count.
int FormatNumber(char* pszText, int nValue, int nDigits)
{
    // The digit count is clamped to 0..31 so the width passed to "%0*i" can never overrun the
    // buffer; for example, 42 with 5 digits gives "00042" and a length of 5.
    if (nDigits < 0)
        nDigits = 0;
    if (nDigits > kScoreNumberMaxDigits)
        nDigits = kScoreNumberMaxDigits;
    memset(pszText, 0, kTextBufferSize);
    snprintf(pszText, kTextBufferSize, "%0*i", nDigits, nValue);
    return (int)strlen(pszText);
}

// First call of a number: the text buffer (owned by the logic record, which frees it with
// the sprite at the latest) and one digit child per character.
void StartNumber(CMultiSprite* pNumber, CLogic* pLogic)
{
    pLogic->SetState(kStateRunning);
    Isolate(pNumber);
    pNumber->AddFlags(kObjectNotifyDelete);
    int nValue = WordInt(pLogic, LW_CMD_ID);
    // The value is remembered as already shown, so the UpdateNumber call that follows in the same
    // frame finds no change and starts no spin.
    pLogic->SetWord(LW_OPTION0, nValue);
    BYTE* pBuffer = new BYTE[kTextBufferSize];
    // The record takes the buffer as its data block, and the number's deleting state releases it;
    // the pointer word and each digit share the same bytes.
    pLogic->SetDataBlock(pBuffer, kTextBufferSize);
    pLogic->SetPointerWord(kLogicPointerWord, pBuffer);
    char* pszText = (char*)pBuffer;
    int nLength = FormatNumber(pszText, nValue, WordInt(pLogic, LW_CMD_VALUE));
    // The first digit's centre is placed so that the whole row is centred on the number's x; for
    // example, 3 digits at x = 100 give 100 - 93/2 + 31/2 = 69, so the digits sit at 69, 100 and
    // 131.
    int x = pNumber->GetX() - (nLength * kDigitSpacing) / 2 + kDigitSpacing / 2;
    for (int i = 0; i < nLength; ++i, x += kDigitSpacing)
    {
        CSprite* pDigit =
            pNumber->CreateChildByLogicName(kScoreDigitId, x, pNumber->GetY(), kDigitDepth, kScoreDigitLogic, 0);
        if (!pDigit)
            continue;
        // Each digit keeps its shown digit in its command word, which UpdateNumber compares
        // against the new text.
        pDigit->GetLogic()->SetWord(LW_CMD_ID, pszText[i] - '0');
        // The digit's index within the text.
        pDigit->GetLogic()->SetWord(LW_CMD_VALUE, i);
        pDigit->GetLogic()->SetPointerWord(kLogicPointerWord, pBuffer);
    }
}

// A changed value: the digits from the first changed one on spin to their new digit, one
// after the other.
void UpdateNumber(CMultiSprite* pNumber, CLogic* pLogic)
{
    int nValue = WordInt(pLogic, LW_CMD_ID);
    char* pszText = (char*)pLogic->GetPointerWord(kLogicPointerWord);
    // Nothing happens while the value is unchanged, or once the deleting state has cleared the
    // buffer pointer.
    if (nValue == WordInt(pLogic, LW_OPTION0) || !pszText)
        return;
    pLogic->SetWord(LW_OPTION0, nValue);
    int nLength = FormatNumber(pszText, nValue, WordInt(pLogic, LW_CMD_VALUE));
    bool bChanging = false;
    DWORD dwStart = LogicNow();
    int i = 0;
    // The walk stops at whichever runs out first, the children or the characters.
    for (CSprite* pDigit = pNumber->GetFirstChild(); pDigit && i < nLength; pDigit = pNumber->GetNextChild(), ++i)
    {
        CLogic* pDigitLogic = pDigit->GetLogic();
        int nDigit = pszText[i] - '0';
        // Leading digits that match are skipped, but from the first changed digit on every digit
        // spins, even one that did not change; for example, 1205 to 1305 spins the digits 3, 0 and
        // 5, starting now, 150 ms later and 300 ms later.
        if (!bChanging && WordInt(pDigitLogic, LW_CMD_ID) == nDigit)
            continue;
        bChanging = true;
        pDigitLogic->SetWord(LW_T0, dwStart);
        pDigitLogic->SetState(kStateSpinWait);
        // The new digit is stored at once, so the next change is compared against it even before
        // this spin has run.
        pDigitLogic->SetWord(LW_CMD_ID, nDigit);
        dwStart += kDigitSpinStagger;
    }
}

// The character stays hidden until its logic's fade starts to show it.
CSprite* CreateHiddenChar(int nId, int x, int y, int nDepth, const char* pszLogic, const char* pszSet, int nFrame)
{
    CDynamicMgr* pDynamics = Dynamics();
    CSprite* pSprite = pDynamics ? pDynamics->CreateByLogicName(nId, x, y, nDepth, pszLogic, 0) : nullptr;
    if (!pSprite)
        return nullptr;
    HideSprite(pSprite);
    pSprite->SetImageSet(pszSet, nFrame);
    return pSprite;
}

// A splash either runs its forward animation at once, or waits hidden for a random delay before
// its logic first runs.
void CreateSplash(int x, int y, const char* pszSet, bool bRandomDelay, DWORD dwMinDelay, DWORD dwMaxDelay)
{
    CDynamicMgr* pDynamics = Dynamics();
    CSprite* pSplash = pDynamics ? pDynamics->CreateByLogicName(kSplashId, x, y, kSplashDepth, kSplashLogic, 0)
                                 : nullptr;
    if (!pSplash)
        return;
    pSplash->SetImageSetFirstFrame(pszSet);
    pSplash->SetAni(kSplashAni, FALSE);
    if (bRandomDelay)
    {
        HideSprite(pSplash);
        pSplash->GetLogic()->SetDelay((DWORD)RandInRange((INT)dwMinDelay, (INT)dwMaxDelay));
    }
    else
        pSplash->RunLogic();
}

void RandomSplashes(const RECT& rc, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay, const char* pszSet)
{
    for (int i = 0; i < nCount; ++i)
    {
        // The points can fall anywhere in the rectangle, its edges included.
        int x = RandInRange(rc.left, rc.right);
        int y = RandInRange(rc.top, rc.bottom);
        CreateSplash(x, y, pszSet, true, dwMinDelay, dwMaxDelay);
    }
}

// The first call isolates the sprite and sets state 15; a later call in state 15 gives the
// sprite once the clock has reached t0, null before and in any other state.
CSprite* StartedAndDue(CDynamic* pObject, CLogic** ppLogic)
{
    // The logic is handed back even when the sprite is not, so callers can still read its words.
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    *ppLogic = pLogic;
    if (!pLogic)
        return nullptr;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        pLogic->SetState(kStateRunning);
        Isolate(pObject);
        // The first call only prepares the sprite; nothing moves or fades until a later frame.
        return nullptr;
    }
    // Before t0 the sprite keeps whatever state its creator left it in, which is hidden for
    // sprites made by CreateHiddenChar.
    if (pLogic->GetState() != kStateRunning || WordTime(pLogic, LW_T0) > LogicNow())
        return nullptr;
    return (CSprite*)pObject;
}

// Fades out over [t0, t1] moving from (x0, y0) to (x1, y1) (x only with bMoveX); killed
// at t1.
void FadeOutAlongPath(CSprite* pSprite, CLogic* pLogic, bool bMoveX)
{
    DWORD dwT0 = WordTime(pLogic, LW_T0), dwT1 = WordTime(pLogic, LW_T1);
    // MapClock maps the clock's position within [t0, t1] onto the value range, so the fade and the
    // movement stay in step.
    FadeOut(pSprite, dwT0, dwT1);
    if (bMoveX)
        pSprite->SetX(MapClock(dwT0, dwT1, WordInt(pLogic, LW_X0), WordInt(pLogic, LW_X1)));
    pSprite->SetY(MapClock(dwT0, dwT1, WordInt(pLogic, LW_Y0), WordInt(pLogic, LW_Y1)));
    // The sprite dies once the clock reaches t1, after its last step has been drawn at the end
    // position.
    if (dwT1 <= LogicNow())
        pSprite->Kill();
}

// The grid's coordinates along one axis: a single point in the middle, else from the
// first edge in equal steps with the last one on the far edge.
int GridPoint(int nLow, int nHigh, int nCount, int i)
{
    // The step is a whole number, so only the last point is pinned to the far edge; for example,
    // 0..100 with 4 points gives 0, 33, 66 and 100, and a single point lands at 0 + 101/2 = 50.
    int nSize = nHigh - nLow + 1;
    if (nCount == 1)
        return nLow + nSize / 2;
    if (i == nCount - 1)
        return nHigh;
    return nLow + i * (nSize / (nCount - 1));
}
} // namespace

int ScoreNumberLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    // The logic only drives multi-sprites, since it walks the number's children.
    if (!pLogic || pObject->GetType() != ORVTYPE_MULTISPRITE)
        return 1;
    CMultiSprite* pNumber = (CMultiSprite*)pObject;
    int nState = pLogic->GetState();
    if (nState == kLogicStateDeleting)
    {
        // In the deleting state the digits' shared pointer is dropped first, and then the record's
        // data block is emptied, which releases the text buffer.
        pLogic->SetPointerWord(kLogicPointerWord, nullptr);
        pLogic->SetDataBlock(nullptr, 0);
        return 1;
    }
    if (nState == kLogicStateFirst)
        StartNumber(pNumber, pLogic);
    else if (nState != kStateRunning)
        return 1;
    UpdateNumber(pNumber, pLogic);
    // The digits' logics are run from here, once for each frame the number itself runs.
    pNumber->RunChildLogics();
    return 1;
}

int ScoreDigitLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSprite);
        // The digit that was first shown is copied into option word 0.
        pLogic->SetWord(LW_OPTION0, pLogic->GetWord(LW_CMD_ID));
        pLogic->SetState(kStateIdle);
        break;
    case kStateSpinWait:
        // The spin waits for its staggered start time.
        if (WordTime(pLogic, LW_T0) <= LogicNow())
        {
            pSprite->SetAni(kLetterSpinAni, FALSE);
            pLogic->SetState(kStateSpinning);
        }
        break;
    case kStateSpinning:
        pSprite->Animate();
        // A spin ends only when its animation has finished on a frame other than the busy frame.
        if (pSprite->GetFrame() != kLetterSpinBusyFrame && pSprite->IsAniFinished())
            pLogic->SetState(kStateIdle);
        break;
    default:
        break;
    }
    return 1;
}

int ScoreAlphaOutLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    DWORD dwNow = LogicNow();
    // T2 is still unset on the very first call, but that call returns before it is used.
    DWORD dwT0 = WordTime(pLogic, LW_T0), dwT1 = WordTime(pLogic, LW_T1), dwT2 = WordTime(pLogic, LW_T2);
    if (pLogic->GetState() == kLogicStateFirst)
    {
        pLogic->SetState(kStateRunning);
        // Option word 0 is the phase: 0 while the character fades in, 1 once the fade-out begins.
        pLogic->SetWord(LW_OPTION0, 0);
        // The fade-in ends 300 ms after t0; for example, t0 = 1000 and t1 = 2500 fade it in over
        // 1000..1300, then fade it out while it rises from y0 to y1 over 1300..2500.
        pLogic->SetWord(LW_T2, dwT0 + kFadeInMs);
        Isolate(pSprite);
        return 1;
    }
    if (pLogic->GetState() != kStateRunning || dwT0 > dwNow)
        return 1;
    if (pLogic->GetWord(LW_OPTION0) == 0)
    {
        FadeIn(pSprite, dwT0, dwT2);
        // The switch to the fade-out happens on the first frame at or after t2.
        if (dwT2 <= dwNow)
            pLogic->SetWord(LW_OPTION0, 1);
    }
    else
    {
        FadeOut(pSprite, dwT2, dwT1);
        pSprite->SetY(MapClock(dwT2, dwT1, WordInt(pLogic, LW_Y0), WordInt(pLogic, LW_Y1)));
    }
    // The character dies at t1 in either phase, even if t1 comes before the fade-in has ended.
    if (dwT1 <= dwNow)
        pSprite->Kill();
    return 1;
}

int ScoreAlphaDestLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = StartedAndDue(pObject, &pLogic);
    if (pSprite)
        FadeOutAlongPath(pSprite, pLogic, true);
    return 1;
}

int ScoreSingleAddLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = StartedAndDue(pObject, &pLogic);
    if (!pSprite)
        return 1;
    // The posted flag (option word 0) is clear from the sprite's creation.
    if (!pLogic->GetWord(LW_OPTION0))
    {
        pLogic->SetWord(LW_OPTION0, 1);
        // The award is posted in the first frame the piece is due, before its fade starts.
        PostLogicCommand(kCmdSingleAwarded, 1);
    }
    // Only y moves: the piece rises straight up from its place.
    FadeOutAlongPath(pSprite, pLogic, false);
    return 1;
}

int ScoreCounterLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pSprite)
        return 1;
    // The counter belongs to whoever made this sprite, and the logic only writes its value.
    CSpriteNumCounter* pCounter = (CSpriteNumCounter*)pLogic->GetPointerWord(kLogicPointerWord);
    if (!pCounter)
    {
        pSprite->Kill();
        return 1;
    }
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSprite);
        // The sprite stays hidden for its whole life; only the counter is seen.
        HideSprite(pSprite);
        pLogic->SetState(kStateIdle);
        break;
    case kStateIdle:
        if (WordTime(pLogic, LW_T0) <= LogicNow())
            pLogic->SetState(kStateRunning);
        break;
    case kStateRunning:
    {
        const int nStart = WordInt(pLogic, LW_OPTION0), nEnd = WordInt(pLogic, LW_OPTION1);
        // For example, start 0, end 500 and a window of 1000..2000 put the counter at 250 at clock
        // 1500.
        const int nValue = MapClock(WordTime(pLogic, LW_T0), WordTime(pLogic, LW_T1), nStart, nEnd);
        pCounter->SetValue(nValue, false);
        // The command is posted the first frame the mapped value equals the end value, so with
        // start equal to end it is posted on the first running frame.
        if (nValue == nEnd)
        {
            PostCarriedCommand(pLogic);
            pSprite->Kill();
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

CMultiSprite* CreateScoreNumber(int x, int y, int nDepth, int nValue, int nDigits)
{
    CDynamicMgr* pDynamics = Dynamics();
    CMultiSprite* pNumber =
        pDynamics ? pDynamics->CreateMultiSpriteByLogicName(kScoreNumberId, x, y, nDepth, kScoreNumberLogic, 0)
                  : nullptr;
    if (!pNumber)
        return nullptr;
    // Notified before it is deleted even when that comes before its first call.
    pNumber->AddFlags(kObjectNotifyDelete);
    // The command word carries the value and the value word carries the digit count, both read by
    // StartNumber.
    pNumber->GetLogic()->SetWord(LW_CMD_ID, nValue);
    pNumber->GetLogic()->SetWord(LW_CMD_VALUE, nDigits);
    return pNumber;
}

CSprite* CreateScoreFadeSprite(int x, int y, int nDepth, const char* pszSet, int nFrame, int nEndY, DWORD dwT0,
                               DWORD dwT1)
{
    CSprite* pSprite = CreateHiddenChar(kScoreCharId, x, y, nDepth, kScoreAlphaOutLogic, pszSet, nFrame);
    if (!pSprite)
        return nullptr;
    CLogic* pLogic = pSprite->GetLogic();
    // t1 ends the fade-out; the fade-in's end is worked out by the logic on its first call.
    pLogic->SetWord(LW_T0, dwT0);
    pLogic->SetWord(LW_T1, dwT1);
    pLogic->SetWord(LW_Y0, y);
    pLogic->SetWord(LW_Y1, nEndY);
    return pSprite;
}

bool ShowScoreText(int x, int y, int nDepth, const char* pszSet, int nValue, int nEndY, DWORD dwT0, DWORD dwT1,
                   bool bDollar)
{
    CImageSet* pSet = IsEngineValid() && pszSet ? g_pOrv->GetImageMgr()->FindImageSet(pszSet) : nullptr;
    CImage* pFirst = pSet ? pSet->GetFirstImage() : nullptr;
    if (!pFirst)
        return false;
    char szText[24];
    // The magnitude is taken in 64 bits, so INT_MIN gives 2147483648 instead of overflowing; 24
    // bytes hold "$" and every such magnitude.
    long long llMagnitude = nValue < 0 ? -(long long)nValue : nValue;
    snprintf(szText, sizeof(szText), bDollar ? "$%lld" : "%lld", llMagnitude);
    int nLength = (int)strlen(szText);
    // Centring assumes every character has the first image's width; for example, "$125" at x = 200
    // with width 20 and hotspot 10 starts at 200 - 40 + 10 = 170.
    int xChar = x - (pFirst->GetWidth() * nLength) / 2 + pFirst->GetHotspotX();
    for (int i = 0; i < nLength; ++i)
    {
        // '0'..'9' use frames 0..9; only the dollar sign shows the sign of the value.
        int nFrame = szText[i] == '$' ? (nValue < 0 ? kNegativeDollarFrame : kDollarFrame) : szText[i] - '0';
        CImage* pImage = pSet->GetFrame(nFrame);
        // A missing frame is skipped without advancing x, so no gap is left for it.
        if (!pImage)
            continue;
        // A character the engine cannot make is simply left out, and the x step still uses the
        // frame's width.
        CreateScoreFadeSprite(xChar, y, nDepth, pszSet, nFrame, nEndY, dwT0, dwT1);
        // Characters are one pixel apart, measured by each frame's own width.
        xChar += pImage->GetWidth() + 1;
    }
    return true;
}

CSprite* CreateScoreFlySprite(int x0, int y0, int nDepth, const char* pszSet, int nFrame, int x1, int y1,
                              DWORD dwT0, DWORD dwT1)
{
    CSprite* pSprite = CreateHiddenChar(kScoreCharId, x0, y0, nDepth, kScoreAlphaDestLogic, pszSet, nFrame);
    if (!pSprite)
        return nullptr;
    CLogic* pLogic = pSprite->GetLogic();
    pLogic->SetWord(LW_T0, dwT0);
    pLogic->SetWord(LW_T1, dwT1);
    pLogic->SetWord(LW_X0, x0);
    pLogic->SetWord(LW_X1, x1);
    pLogic->SetWord(LW_Y0, y0);
    pLogic->SetWord(LW_Y1, y1);
    return pSprite;
}

bool CreateSingleAddSprites(int nCount, DWORD dwStart, DWORD dwDuration, DWORD dwInterval)
{
    for (int k = 0; k < nCount; ++k)
    {
        CSprite* pSprite = CreateHiddenChar(kScoreCharId, kSingleX, kSingleY, kSingleDepth, kScoreSingleAddLogic,
                                            kSingleSet, kSingleFrame);
        if (!pSprite)
            return false;
        CLogic* pLogic = pSprite->GetLogic();
        // Piece k starts k intervals after dwStart; for example, dwStart 1000 with an interval of
        // 200 starts the third piece at 1400.
        SetWindow(pLogic, dwStart + (DWORD)k * dwInterval, dwDuration);
        pLogic->SetWord(LW_Y0, kSingleY);
        pLogic->SetWord(LW_Y1, kSingleEndY);
    }
    return true;
}

void CreateSplashGrid(const RECT& rc, int nRows, int nColumns)
{
    if (nRows < 1 || nColumns < 1)
        return;
    for (int nRow = 0; nRow < nRows; ++nRow)
        for (int nColumn = 0; nColumn < nColumns; ++nColumn)
            CreateSplash(GridPoint(rc.left, rc.right, nColumns, nColumn), GridPoint(rc.top, rc.bottom, nRows, nRow),
                         kSplashSet, false, 0, 0);
}

void CreateRandomSplashes(const RECT& rc, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay)
{
    // Normal-coloured splashes.
    RandomSplashes(rc, nCount, dwMinDelay, dwMaxDelay, kSplashSet);
}

void CreateRandomGreenSplashes(const RECT& rc, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay)
{
    // The same random splashes, drawn with the green set.
    RandomSplashes(rc, nCount, dwMinDelay, dwMaxDelay, kGreenSplashSet);
}
