// The token counter and its icon.
#include "game/play/rules/CTokens.h"

#include "game/play/feedback/LogicWords.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

// The logic name Init creates the icon sprite with; TokenIconLogic below runs the states that the
// name's logic uses.
const char* const kTokenIconLogic = "TokenIconLogic";
// The image set the icon's logic looks up on its first call; the set's first and last frames bound
// every flash.
const char* const kTokenIconSet = "GAME_TOKENS_ICON";

namespace
{
// The counter's digits, place, field width, flags and erase background.
const char kTokenDigits[] = "GAME_NUMBERS_TOKENS";
const int kCounterX = 108;
const int kCounterY = 446;
const int kCounterFieldWidth = 3;
const char kEraseSet[] = "GAME_NUMBERS_ERASE";
const int kEraseX = 121;
const int kEraseY = 447;
const int kEraseFrame = 5;
// Words of the block before the counter's record.
const int kTokenWords = 2;

// n1 + n2 clamped, without overflow for any arguments.
int ClampedSum(int n1, int n2)
{
    // The sum is taken in 64 bits so that, for example, 9990 + INT32_MAX or 0 + INT32_MIN cannot
    // wrap. It is then cut to 0..kMaxTokens: 9995 + 10 gives 9999, and 3 - 5 gives 0.
    int64_t n = (int64_t)n1 + n2;
    return n < 0 ? 0 : (n > kMaxTokens ? kMaxTokens : (int)n);
}

CSprite* FindIcon()
{
    // Null when the engine is down or no object has the icon id; the object found is taken to be a
    // sprite.
    if (!IsEngineValid())
        return nullptr;
    CDynamic* pObject = g_pOrv->GetDynamicMgr()->FindSpriteByID(kTokenIconId);
    return pObject ? (CSprite*)pObject : nullptr;
}

// Shows the frame after the current one, the first after the last.
void NextIconFrame(CSprite* pSprite, CLogic* pLogic)
{
    // Frame bounds stored by the logic's first state. With first 1 and last 8, frame 8 goes to 1
    // and frame 3 goes to 4; any frame outside 1..8 also restarts at 1.
    int nFirst = (int)pLogic->GetWord(LW_OPTION0), nLast = (int)pLogic->GetWord(LW_OPTION1);
    int nFrame = pSprite->GetFrame() + 1;
    pSprite->SetFrame(nFrame > nLast || nFrame < nFirst ? nFirst : nFrame);
}
} // namespace

bool CTokens::Init()
{
    // The counter is bound before the engine check, so it is set up even when the icon cannot be
    // made. The counts are not touched, which lets a continued game keep its tokens.
    m_counter.Init(kTokenDigits, kCounterX, kCounterY, kCounterFieldWidth, SNCF_CENTRED);
    m_counter.SetBackground(kEraseX, kEraseY, kEraseSet, kEraseFrame);
    m_counter.SetValue(0, false);
    if (!IsEngineValid())
        return false;
    return g_pOrv->GetDynamicMgr()->CreateByLogicName(kTokenIconId, kTokenIconX, kTokenIconY, kTokenIconDepth,
                                                      kTokenIconLogic, 0) != nullptr;
}

void CTokens::Term()
{
    // Clear at the end zeroes both counts, so Term on its own loses the tokens.
    RemoveSpritesById(kTokenIconId, true);
    m_counter.Term();
    Clear();
}

void CTokens::Clear()
{
    m_nTotal = m_nCurrent = 0;
    m_bDirty = false;
    m_counter.Clear();
}

bool CTokens::Reset()
{
    Term();
    return Init();
}

void CTokens::Add(int n)
{
    m_nTotal = ClampedSum(m_nTotal, n);
    m_nCurrent = ClampedSum(m_nCurrent, n);
    m_bDirty = true;
}

void CTokens::Spend(int n)
{
    // -INT32_MIN does not fit in an int, so that argument is handled apart: spending it is a gain
    // of 2^31, which clamps to kMaxTokens. Any other n lowers only the held count; the total
    // earned stays.
    m_nCurrent = n == INT32_MIN ? kMaxTokens : ClampedSum(m_nCurrent, -n);
    m_bDirty = true;
}

void CTokens::Refresh()
{
    m_counter.SetValue(m_nCurrent, true);
    m_bDirty = false;
}

void CTokens::Update()
{
    // Add, Spend and Load only mark the counts as changed; the digits are redrawn here, at most
    // once a frame, however many changes came in.
    if (m_bDirty)
        Refresh();
}

bool CTokens::FlashIcon(int nFirstDurationMs, int nExtensionMs)
{
    CSprite* pIcon = FindIcon();
    CLogic* pLogic = pIcon ? pIcon->GetLogic() : nullptr;
    if (!pLogic)
        return false;
    // Idle starts a flash with nFirstDurationMs of spin, and start, speed-up or spin add
    // nExtensionMs to the time left. Slow-down turns back to speed-up with a fresh
    // nFirstDurationMs and goes on from the current delay. The logic's first state, including an
    // icon that never found its set, falls to false.
    switch (pLogic->GetState())
    {
    case kTokenIconIdle:
        pLogic->SetState(kTokenIconStart);
        pLogic->SetWord(LW_OPTION3, nFirstDurationMs);
        return true;
    case kTokenIconStart:
    case kTokenIconSpeedUp:
    case kTokenIconSpin:
        pLogic->SetWord(LW_OPTION3, pLogic->GetWord(LW_OPTION3) + nExtensionMs);
        return true;
    case kTokenIconSlowDown:
        pLogic->SetState(kTokenIconSpeedUp);
        pLogic->SetWord(LW_OPTION3, nFirstDurationMs);
        return true;
    default:
        return false;
    }
}

bool CTokens::IsIconFlashing() const
{
    CSprite* pIcon = FindIcon();
    int nState = pIcon && pIcon->GetLogic() ? pIcon->GetLogic()->GetState() : 0;
    // The four flash states are the numbers 12011..12014, so one range test covers all of them;
    // idle (5) and a missing icon or logic (taken as 0) fall outside it.
    return nState >= kTokenIconStart && nState <= kTokenIconSlowDown;
}

BYTE* CTokens::Save(BYTE* pPos, const BYTE* pEnd) const
{
    // Room is checked only for the two counts; the counter then checks its own record against the
    // space left after them.
    if (!HasRoom(pPos, pEnd, (uint64_t)(kTokenWords * 4)))
        return nullptr;
    PutU32(pPos, (DWORD)m_nTotal);
    PutU32(pPos + 4, (DWORD)m_nCurrent);
    return m_counter.Save(pPos + kTokenWords * 4, (size_t)(pEnd - (pPos + kTokenWords * 4)));
}

const BYTE* CTokens::Load(const BYTE* pPos, const BYTE* pEnd)
{
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kTokenWords * 4)
        return nullptr;
    // Both counts stay within 0..9999, and only tokens earned can be held.
    const int nTotal = (int)GetU32(pPos), nCurrent = (int)GetU32(pPos + 4);
    // Both counts are checked before any member changes, so a bad block leaves them as they were;
    // a counter record that fails after this does not undo them.
    if (nTotal < 0 || nTotal > kMaxTokens || nCurrent < 0 || nCurrent > nTotal)
        return nullptr;
    m_nTotal = nTotal;
    m_nCurrent = nCurrent;
    m_bDirty = true;
    const BYTE* pCounter = pPos + kTokenWords * 4;
    return m_counter.Load(pCounter, (size_t)(pEnd - pCounter));
}

int TokenIconLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    int nDelay = (int)pLogic->GetWord(LW_OPTION2);
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
    {
        pLogic->SetWord(LW_OPTION2, 0);
        CImageSet* pSet = IsEngineValid() ? g_pOrv->GetImageMgr()->FindImageSet(kTokenIconSet) : nullptr;
        // Without its set the icon stays in its first state, and a flash is refused.
        if (!pSet)
            break;
        pSprite->SetImageSetPtrFirstFrame(pSet);
        pLogic->SetWord(LW_OPTION0, pSet->GetFirstFrame());
        pLogic->SetWord(LW_OPTION1, pSet->GetLastFrame());
        pLogic->SetState(kTokenIconIdle);
        pSprite->SetFrame(kTokenIconIdleFrame);
        break;
    }
    case kTokenIconIdle:
        pSprite->SetFrame(kTokenIconIdleFrame);
        break;
    case kTokenIconStart:
        pSprite->RemoveDrawFlags(kDrawHidden);
        pSprite->SetFrame((int)pLogic->GetWord(LW_OPTION0));
        pLogic->SetWord(LW_OPTION2, kTokenIconSlowDelay);
        pLogic->SetState(kTokenIconSpeedUp);
        break;
    case kTokenIconSpeedUp:
        pSprite->RemoveDrawFlags(kDrawHidden);
        NextIconFrame(pSprite, pLogic);
        // The delay falls from 50 in steps of 5 (45, 40, ... 20), so full spin comes on the sixth
        // frame. A flash that asked for no spin time then gets 250 ms.
        nDelay = nDelay - kTokenIconDelayStep > kTokenIconFastDelay ? nDelay - kTokenIconDelayStep : kTokenIconFastDelay;
        pLogic->SetWord(LW_OPTION2, nDelay);
        pLogic->SetDelay((DWORD)nDelay);
        if (nDelay == kTokenIconFastDelay)
        {
            if (pLogic->GetWord(LW_OPTION3) == 0)
                pLogic->SetWord(LW_OPTION3, kTokenIconDefaultSpin);
            pLogic->SetState(kTokenIconSpin);
        }
        break;
    case kTokenIconSpin:
    {
        pSprite->RemoveDrawFlags(kDrawHidden);
        NextIconFrame(pSprite, pLogic);
        pLogic->SetDelay((DWORD)nDelay);
        // The time left shrinks by each frame shown.
        LPARAM nLeft = pLogic->GetWord(LW_OPTION3);
        // With 250 ms left and 20 ms frames, the word falls to 230, 210, ... 10 over 12 frames. On
        // the 13th frame, 10 is not above 20, so the slow-down starts.
        if (nLeft > nDelay)
            pLogic->SetWord(LW_OPTION3, nLeft - nDelay);
        else
            pLogic->SetState(kTokenIconSlowDown);
        break;
    }
    case kTokenIconSlowDown:
        pSprite->RemoveDrawFlags(kDrawHidden);
        NextIconFrame(pSprite, pLogic);
        // The delay climbs 25, 30, ... 50 and then stays there. The icon keeps turning at 50 ms
        // until its frame comes round to the first, and only then rests.
        nDelay = nDelay + kTokenIconDelayStep < kTokenIconSlowDelay ? nDelay + kTokenIconDelayStep : kTokenIconSlowDelay;
        pLogic->SetWord(LW_OPTION2, nDelay);
        pLogic->SetDelay((DWORD)nDelay);
        if (nDelay == kTokenIconSlowDelay && pSprite->GetFrame() == (int)pLogic->GetWord(LW_OPTION0))
            pLogic->SetState(kTokenIconIdle);
        break;
    default:
        break;
    }
    return 1;
}
