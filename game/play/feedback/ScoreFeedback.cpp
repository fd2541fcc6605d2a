// Match items: feedback words, money characters, combo images.
#include "game/play/feedback/ScoreFeedback.h"

#include "framework/CNoRepeatRand.h"
#include "game/play/feedback/FlyingObjects.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/rules/CLevel.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

namespace
{
const char kMatchItemLogic[] = "MatchItemLogic";
// The table is indexed by word number 1..20 and has 21 entries, so index 0 is never read.
const char* const kWordSuffixes[] = {
    nullptr,     "ACK",       "UHOH",   "YIKES",     "ARG",        "OOPS",     "GREAT",
    "EXCELLENT", "FANTASTIC", "AWESOME", "BRILLIANT", "INCREDIBLE", "TERRIFIC", "DOUBLE",
    "TRIPLE",    "QUADRUPLE", "QUINTUPLE", "WOW",     "COMPLETION", "TIMESUP",  "PERFECT",
};
const int kLastWord = 20;
// The table is indexed by colour 1..kLastColour. Its last entry must stay at index MONEY_PERFECT
// for the bound check in ShowMoneyPopup to hold.
const char* const kColourNames[] = {nullptr, "RED", "GREEN", "BLUE", "PURPLE", "YELLOW", "WHITE", "PERFECT"};
const int kLastColour = MONEY_PERFECT;
const char kWordSetPrefix[] = "GAME_MATCHES_WORDS_";
const char kNumberSetPrefix[] = "GAME_MATCHES_NUMBERS_";
const char kPerfectSet[] = "GAME_MATCHES_NUMBERS_PERFECT";
// The frame number is padded to two digits: frame 5 gives the suffix _05 and frame 12 gives _12.
const char kPerfectFlightSet[] = "GAME_MATCHES_NUMBERS_PERFECT_%02i";
const char kComboSet[] = "GAME_MATCHES_MULTIPLIER_COMBO%i";
const char kOverlaysVert[] = "GAME_TRAINS_OVERLAYS_VERT";
const char kOverlaysHorz[] = "GAME_TRAINS_OVERLAYS_HORZ";
// snprintf cuts longer names at this size, so the set lookup finds nothing instead of writing past
// the buffer.
const int kSetNameSize = 64;

// The item's states, in their order.
const int kStateSetUp = 12041;
const int kStateZoomIn = 12042;
const int kStateHold = 5;
const int kStateZoomOutSetUp = 12049;
const int kStateZoomOut = 12050;
const int kStateTakeOff = 18601;

// Kinds: a word or combo image, (unused) 2, a money character.
const int kKindWord = 1;
// This is the only kind that starts on its set's last frame when it has no kAnimateIn.
const int kKindFrozen = 2;
const int kKindMoney = 3;
// Flags word bits.
const unsigned kAnimateIn = 0x1;
const unsigned kAnimateOut = 0x2;
// Every money colour except the perfect one gets this flag.
const unsigned kRising = 0x4;
// The item's words beside t0 and t1.
const int kWordHoldUntil = LW_T2;
const int kWordFirstFrame = LW_OPTION0;
const int kWordLastFrame = LW_OPTION1;
const int kWordCuePlayed = LW_OPTION2;
const int kWordKind = LW_OPTION3;
// The command id word carries the sound cue here.
const int kWordCue = LW_CMD_ID;
const int kWordTopLimit = LW_SAVED_Y;

// Times: the zooms, the extra hold of words and of money, the take-off delay.
const DWORD kZoomInMs = 350, kZoomInAnimatedMs = 250;
// kZoomOutRisingMs is checked last, so it wins over the animated length.
const DWORD kZoomOutMs = 400, kZoomOutAnimatedMs = 250, kZoomOutRisingMs = 1000;
const DWORD kWordExtraHold = 900;
const DWORD kMoneyExtraHold = 500;
const DWORD kTakeOffDelay = 250;
// Transparency the items zoom to (the perfection characters become opaque).
const int kZoomedTransparency = 48;
// Rising: pixels per ms, and how far at most.
const float kRisePerMs = 0.075f;
const int kMaxRise = 200;
// Money characters: frames of the thousands separator and of the dollar signs.
const int kSeparatorFrame = 11;
const int kDollarFrame = 12;
const int kNegativeDollarFrame = 13;
// The perfection characters' flight to the money counter.
const int kTakeOffMinDelay = 250, kTakeOffMaxDelay = 500;
const int kFlightMinMs = 750, kFlightMaxMs = 1000;
const int kApexMinY = 100, kApexMaxY = 200;
const int kLandingJitter = 10;
const int kLandingX = 80, kLandingY = 364;
const int kFlightDepth = 1000;

CImageSet* FindSet(const char* pszName)
{
    // Gives null while the engine is not valid.
    return IsEngineValid() ? g_pOrv->GetImageMgr()->FindImageSet(pszName) : nullptr;
}

bool IsPerfectSet(const CImageSet* pSet)
{
    // The compare ignores case, and a null set is never the perfect one.
    return pSet && strcasecmp(pSet->GetName(), kPerfectSet) == 0;
}

float GetFloatY(CLogic* pLogic)
{
    // The float is kept bit for bit in a word. memcpy moves the 32 bits without reading a float
    // through an int.
    int32_t nBits = (int32_t)pLogic->GetWord(LW_FLOAT_Y);
    float f;
    memcpy(&f, &nBits, sizeof(f));
    return f;
}

void SetFloatY(CLogic* pLogic, float f)
{
    int32_t nBits;
    memcpy(&nBits, &f, sizeof(nBits));
    pLogic->SetWord(LW_FLOAT_Y, nBits);
}

// Sets up a created item: hidden, timed from dwStart, held until dwHoldUntil.
void SetUpItem(CSprite* pItem, DWORD dwStart, DWORD dwHoldUntil, int nKind, unsigned uFlags, int nCue)
{
    HideSprite(pItem);
    CLogic* pLogic = pItem->GetLogic();
    pLogic->SetWord(LW_T0, dwStart);
    pLogic->SetWord(kWordHoldUntil, dwHoldUntil);
    // t1 stays 0 until the item's set-up state computes it from t0.
    pLogic->SetWord(LW_T1, 0);
    pLogic->SetWord(kWordKind, nKind);
    pLogic->SetWord(LW_FLAGS, uFlags);
    pLogic->SetWord(kWordCue, nCue);
}

// A word or combo image from its set's first frame.
bool ShowZoomingImage(const char* pszSet, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold, int nCue)
{
    CImageSet* pSet = FindSet(pszSet);
    if (!pSet)
        return false;
    CSprite* pItem = CreateMatchItem(x, y, nDepth, pSet, pSet->GetFirstFrame());
    if (!pItem)
        return false;
    // Word and combo images animate both ways. The hold ends at start + hold + 900: with start
    // 1000 and hold 500 it ends at 2400.
    SetUpItem(pItem, dwStart, dwStart + dwHold + kWordExtraHold, kKindWord, kAnimateIn | kAnimateOut, nCue);
    return true;
}

// The perfection character flies to the money counter; only the dollar sign carries the
// bonus.
void TakeOff(CSprite* pItem)
{
    if (!pItem->GetImageSet())
        return;
    int nD1 = RandInRange(kTakeOffMinDelay, kTakeOffMaxDelay);
    int nD2 = RandInRange(kFlightMinMs, kFlightMaxMs);
    int nApexY = RandInRange(kApexMinY, kApexMaxY);
    int nDX = RandInRange(-kLandingJitter, kLandingJitter);
    int nDY = RandInRange(-kLandingJitter, kLandingJitter);
    int nFrame = pItem->GetFrame();
    char szSet[kSetNameSize];
    snprintf(szSet, sizeof(szSet), kPerfectFlightSet, nFrame);
    DWORD dwNow = LogicNow();
    // Only the dollar sign carries the perfection bonus; every other character posts 0.
    int nValue = nFrame == kDollarFrame ? g_LevelState.GetPerfectionBonus() : 0;
    // The flight starts nD1 ms from now and lands nD2 ms later, near the money counter.
    CreateFlyingObject(pItem->GetX(), pItem->GetY(), kLandingX + nDX, kLandingY + nDY, kFlightDepth, nApexY,
                       dwNow + (DWORD)nD1, dwNow + (DWORD)nD1 + (DWORD)nD2, szSet, nFrame, (int)kCmdPerfectionBonus,
                       nValue, true);
}

// A rising item drifts up by the frame's time, never more than kMaxRise above its start.
void Rise(CSprite* pItem, CLogic* pLogic)
{
    // The fractional y keeps sub-pixel drift between frames. y falls as the item rises.
    float fY = GetFloatY(pLogic) - kRisePerMs * (float)g_dwGameFrameDelta;
    SetFloatY(pLogic, fY);
    int nTop = WordInt(pLogic, kWordTopLimit);
    int y = (int)fY;
    // The item never goes above its start position minus kMaxRise.
    pItem->SetY(y < nTop ? nTop : y);
}
} // namespace

CSprite* CreateMatchItem(int x, int y, int nDepth, CImageSet* pSet, int nFrame)
{
    if (!pSet || !IsEngineValid())
        return nullptr;
    CSprite* pItem = g_pOrv->GetDynamicMgr()->CreateByLogicName(kMatchItemId, x, y, nDepth, kMatchItemLogic, 0);
    // A sprite that could not be created is handed back as null, with no image set on it.
    if (pItem)
        pItem->SetImageSetPtr(pSet, nFrame);
    return pItem;
}

bool ShowMatchWord(int nWord, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold, int nCue)
{
    // A word number out of range counts as nothing to show, not as a failure.
    if (nWord <= 0 || nWord > kLastWord)
        return true;
    char szSet[kSetNameSize];
    snprintf(szSet, sizeof(szSet), "%s%s", kWordSetPrefix, kWordSuffixes[nWord]);
    return ShowZoomingImage(szSet, x, y, nDepth, dwStart, dwHold, nCue);
}

DWORD MatchWordLife(DWORD dwHold)
{
    // This is the word's whole life from dwStart, because its zoom-out is the animated one. With a
    // hold of 500 it is 1650 ms.
    return dwHold + kWordExtraHold + kZoomOutAnimatedMs;
}

bool ShowComboMultiplier(int n, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold, int nCue)
{
    char szSet[kSetNameSize];
    snprintf(szSet, sizeof(szSet), kComboSet, n);
    return ShowZoomingImage(szSet, x, y, nDepth, dwStart, dwHold, nCue);
}

bool ShowMoneyPopup(int nColour, int nAmount, int x, int y, int nDepth, DWORD dwStart, DWORD dwHold)
{
    if (nColour < 1 || nColour > kLastColour)
        return false;
    char szSet[kSetNameSize];
    snprintf(szSet, sizeof(szSet), "%s%s", kNumberSetPrefix, kColourNames[nColour]);
    CImageSet* pSet = FindSet(szSet);
    CImage* pFirst = pSet ? pSet->GetFirstImage() : nullptr;
    if (!pFirst)
        return false;
    // INT_MIN has no magnitude of its own: it shows as the largest one.
    bool bNegative = nAmount < 0;
    // Negating INT_MIN would overflow.
    int nMagnitude = nAmount == INT_MIN ? INT_MAX : (bNegative ? -nAmount : nAmount);
    char szNumber[kThousandsTextSize];
    FormatThousands(szNumber, nMagnitude);
    char szText[kThousandsTextSize + 1];
    // The dollar sign is put in front of the number, which is why szText is one byte longer than
    // szNumber.
    snprintf(szText, sizeof(szText), "$%s", szNumber);
    int nLength = (int)strlen(szText);
    // Centred as characters of the first image's width, each separator as wide as its own
    // image.
    int nSpan = 0;
    // The width is summed from the first image's width, except for separators. For "$1,250" with
    // width 20 and separator width 8, the span is 5*19 + 7 = 102, so the first character starts at
    // x - 51.
    for (int i = 0; i < nLength; ++i)
    {
        CImage* pSeparator = szText[i] == ',' ? pSet->GetFrame(kSeparatorFrame) : nullptr;
        nSpan += (pSeparator ? pSeparator->GetWidth() : pFirst->GetWidth()) - 1;
    }
    int xChar = x - nSpan / 2;
    unsigned uFlags = nColour == MONEY_PERFECT ? 0 : kRising;
    for (int i = 0; i < nLength; ++i)
    {
        // '0'..'9' map to frames 0..9. A negative amount shows only through the other dollar
        // frame, with no minus sign.
        int nFrame = szText[i] == '$'   ? (bNegative ? kNegativeDollarFrame : kDollarFrame)
                     : szText[i] == ',' ? kSeparatorFrame
                                        : szText[i] - '0';
        CImage* pImage = pSet->GetFrame(nFrame);
        // A missing frame returns false, and the characters already created stay.
        if (!pImage)
            return false;
        // The cursor steps hotspot-1 before and after placing each character, so each hotspot
        // lands between its neighbours.
        xChar += pImage->GetHotspotX() - 1;
        CSprite* pItem = CreateMatchItem(xChar, y, nDepth, pSet, nFrame);
        if (!pItem)
            return false;
        // Money characters carry no sound cue.
        SetUpItem(pItem, dwStart, dwStart + dwHold + kMoneyExtraHold, kKindMoney, uFlags, 0);
        xChar += pImage->GetHotspotX() - 1;
    }
    return true;
}

namespace
{
// The overlay bags, filled from their image sets on first use.
CNoRepeatRand s_vert;
CNoRepeatRand s_horz;
// The run-wide bags above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_vert), MakeStartValue(s_horz)};
// The bags are put back to their start values.
const CStartValues s_startValues(s_aStartValues);
} // namespace

int PickTrainOverlayFrame(int n)
{
    // The bags are filled lazily. While either set is missing the result is -1, and the next call
    // tries again.
    if (!s_vert.HasRange() || !s_horz.HasRange())
    {
        CImageSet* pVert = FindSet(kOverlaysVert);
        CImageSet* pHorz = FindSet(kOverlaysHorz);
        if (!pVert || !pHorz)
            return -1;
        s_vert.Init(pVert->GetFirstFrame(), pVert->GetLastFrame());
        s_horz.Init(pHorz->GetFirstFrame(), pHorz->GetLastFrame());
    }
    // Only n 1 (vertical) and n 3 (horizontal) pick a frame; any other n gives -1.
    if (n == 1)
        return s_vert.Pick(-1, true);
    if (n == 3)
        return s_horz.Pick(-1, true);
    return -1;
}

int MatchItemLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pItem = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    unsigned uFlags = (unsigned)pLogic->GetWord(LW_FLAGS);
    DWORD dwNow = LogicNow();
    if (pLogic->GetState() == kLogicStateFirst)
    {
        HideSprite(pItem);
        CImageSet* pSet = pItem->GetImageSet();
        // Without a set, both frame words fall back to 1.
        pLogic->SetWord(kWordFirstFrame, pSet ? pSet->GetFirstFrame() : 1);
        pLogic->SetWord(kWordLastFrame, pSet ? pSet->GetLastFrame() : 1);
        // The rise limit is fixed once, from the position the item was made at.
        pLogic->SetWord(kWordTopLimit, pItem->GetY() - kMaxRise);
        SetFloatY(pLogic, (float)pItem->GetY());
        if (WordInt(pLogic, kWordKind) == kKindFrozen && !(uFlags & kAnimateIn))
            pItem->LastFrame();
        pLogic->SetState(kStateSetUp);
    }
    // There is no break after the first call, so set-up and the zoom-in can both run in the same
    // frame.
    if (pLogic->GetState() == kStateSetUp)
    {
        // Rising items zoom in over 250 ms even without kAnimateIn.
        DWORD dwLength = (uFlags & (kAnimateIn | kRising)) ? kZoomInAnimatedMs : kZoomInMs;
        pLogic->SetWord(LW_T1, WordTime(pLogic, LW_T0) + dwLength);
        pLogic->SetWord(kWordCuePlayed, 0);
        pLogic->SetState(kStateZoomIn);
    }
    DWORD dwT0 = WordTime(pLogic, LW_T0), dwT1 = WordTime(pLogic, LW_T1);
    int nFirst = WordInt(pLogic, kWordFirstFrame), nLast = WordInt(pLogic, kWordLastFrame);
    int nCue = WordInt(pLogic, kWordCue);
    switch (pLogic->GetState())
    {
    case kStateZoomIn:
        // A delayed item stays hidden until its start time.
        if (dwT0 > dwNow)
            break;
        // The cue word makes the sound play once per zoom, not every frame.
        if (!pLogic->GetWord(kWordCuePlayed))
        {
            pLogic->SetWord(kWordCuePlayed, 1);
            if (nCue > 0)
                PlaySoundMatchZoomIn(nCue);
        }
        ShowSprite(pItem);
        // The perfection set zooms to opaque (0); every other set stops at 48.
        SetTranslucent(pItem, MapClock(dwT0, dwT1, 255, IsPerfectSet(pItem->GetImageSet()) ? 0 : kZoomedTransparency));
        if (uFlags & kAnimateIn)
            pItem->SetFrame(MapClock(dwT0, dwT1, nFirst, nLast));
        if (dwT1 <= dwNow)
        {
            // The final frame is set exactly, because the last mapped frame may fall short of it.
            if (uFlags & kAnimateIn)
                pItem->SetFrame(nLast);
            pLogic->SetState(kStateHold);
        }
        break;
    case kStateHold:
        if (WordTime(pLogic, kWordHoldUntil) > dwNow)
            break;
        if (IsPerfectSet(pItem->GetImageSet()))
            NextStateAfter(pLogic, kStateTakeOff, kTakeOffDelay);
        else
            pLogic->SetState(kStateZoomOutSetUp);
        break;
    case kStateZoomOutSetUp:
    {
        DWORD dwLength = kZoomOutMs;
        if (uFlags & kAnimateOut)
            dwLength = kZoomOutAnimatedMs;
        if (uFlags & kRising)
            dwLength = kZoomOutRisingMs;
        pLogic->SetWord(kWordCuePlayed, 0);
        // The zoom-out window opens at the current clock, replacing t0 and t1.
        StartWindow(pLogic, dwNow, dwLength, kStateZoomOut);
        break;
    }
    case kStateZoomOut:
        if (dwT0 > dwNow)
            break;
        if (!pLogic->GetWord(kWordCuePlayed))
        {
            pLogic->SetWord(kWordCuePlayed, 1);
            if (nCue > 0)
                PlaySoundMatchZoomOut(nCue);
        }
        // Only non-perfect items reach this state, so the fade always starts from 48.
        SetTranslucent(pItem, MapClock(dwT0, dwT1, kZoomedTransparency, 255));
        if (uFlags & kAnimateOut)
            pItem->SetFrame(MapClock(dwT0, dwT1, nLast, nFirst));
        if (dwT1 <= dwNow)
            pItem->Kill();
        break;
    case kStateTakeOff:
        // The flying copy replaces the item, which is killed in the same call.
        TakeOff(pItem);
        pItem->Kill();
        break;
    default:
        break;
    }
    // An item made to start later waits where it was made until then.
    if ((uFlags & kRising) && WordTime(pLogic, LW_T0) <= dwNow)
        Rise(pItem, pLogic);
    return 1;
}
