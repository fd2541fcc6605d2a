// Train decorations that no gameplay operation creates.
#include "game/play/TrainDecorLogics.h"

#include "game/play/LogicSupport.h"
#include "game/play/LogicWords.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"

namespace
{
// TrainTimerDigitLogic parks a digit here after its first call, so later calls find nothing to do.
const int kStateIdle = 15;
const int kStateBright = 20003;
const int kStateDim = 20004;
const char kRowPackSet[] = "GAME_ROWPACK";
const DWORD kRowPackHalf = 50;
const DWORD kRowPackBrightest = 205;
// A pulse is counted each time a bright half ends, and the sprite dies once the count passes 3:
// four bright halves and three dim ones, 7 x 50 = 350 ms.
const int kRowPackPulses = 3;
// The row pack's pulse count.
const int kWordPulses = LW_OPTION1;
} // namespace

int TrainRowPackLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    // With no object or no logic there is nothing to animate, but the call still answers 1.
    if (!pLogic)
        return 1;
    CSprite* pSprite = (CSprite*)pObject;
    DWORD dwNow = LogicNow();
    int nState = pLogic->GetState();
    // The first call isolates the sprite, makes it translucent, picks the frame from its logic
    // data, zeroes the pulse count and opens the first 50 ms bright window.
    if (nState == kLogicStateFirst)
    {
        Isolate(pSprite);
        pSprite->AddDrawFlags(kDrawTranslucent);
        pSprite->SetImageSet(kRowPackSet, WordInt(pLogic, kRowPackFrameWord));
        pLogic->SetWord(kWordPulses, 0);
        pLogic->SetWord(LW_T0, dwNow);
        pLogic->SetWord(LW_T1, dwNow + kRowPackHalf);
        pLogic->SetState(kStateBright);
        return 1;
    }
    if (nState != kStateBright && nState != kStateDim)
        return 1;
    DWORD dwT1 = WordTime(pLogic, LW_T1);
    DWORD dwLevel = MapRangeUnsigned(WordTime(pLogic, LW_T0), dwT1, 0, kRowPackBrightest, dwNow);
    // The bright half uses the level itself as alpha and the dim half 255 minus the same level, so
    // a level running from 0 to 205 dims from 255 down to 50.
    pSprite->SetAlpha((BYTE)(nState == kStateBright ? dwLevel : 255 - dwLevel));
    // The state holds until the window's end time has passed; reaching it exactly still counts as
    // inside.
    if (dwNow <= dwT1)
        return 1;
    pLogic->SetWord(LW_T0, dwNow);
    pLogic->SetWord(LW_T1, dwNow + kRowPackHalf);
    if (nState == kStateDim)
    {
        pLogic->SetState(kStateBright);
        return 1;
    }
    pLogic->SetState(kStateDim);
    int nPulses = WordInt(pLogic, kWordPulses) + 1;
    pLogic->SetWord(kWordPulses, nPulses);
    if (nPulses > kRowPackPulses)
        pSprite->Kill();
    return 1;
}

// The digit is isolated on its first call only, then left in the idle state.
int TrainTimerDigitLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    if (pLogic && pLogic->GetState() == kLogicStateFirst)
    {
        Isolate(pObject);
        pLogic->SetState(kStateIdle);
    }
    return 1;
}
