// The dynamic-object manager's collision test between its listed objects.

#include "orv32/CDynamicMgr.h"

#include "orv32/CLogic.h"

namespace
{
// The box (relative, inclusive) placed at the object's position, in 64 bits.
struct PlacedBox
{
    long long nLeft, nTop, nRight, nBottom;
};

bool PlaceBox(CDynamic* pObj, const RECT& rc, PlacedBox* pOut)
{
    if (rc.left == ORV_UNSET)
        return false;
    long long x = pObj->GetX(), y = pObj->GetY();
    *pOut = {x + rc.left, y + rc.top, x + rc.right, y + rc.bottom};
    return true;
}

// Boxes overlap unless one lies wholly beside the other; shared edges overlap.
bool BoxesOverlap(const PlacedBox& a, const PlacedBox& b)
{
    return !(a.nRight < b.nLeft || b.nRight < a.nLeft || a.nBottom < b.nTop || b.nBottom < a.nTop);
}

void CallLogic(CLogic* pLogic, CDynamic* pObj)
{
    if (pLogic && pLogic->GetFunction())
        pLogic->GetFunction()(pObj);
}

// pVictim is hit by pHitter: hit points lost (state 28 when used up), or its hit logic.
void Hit(CDynamic* pVictim, CDynamic* pHitter)
{
    if (pVictim->TestFlags(DYNF_HITPOINTS))
    {
        long long nLeft = (long long)pVictim->GetWord(DYNW_HITPOINTS) - (long long)pHitter->GetWord(DYNW_DAMAGE);
        pVictim->SetWord(DYNW_HITPOINTS, (LPARAM)nLeft);
        if (nLeft < 1 && pVictim->GetLogic())
            pVictim->GetLogic()->SetState(LOGIC_STATE_HITPOINTSGONE);
        return;
    }
    if (pVictim->GetHitLogic())
    {
        pVictim->SetHitPartner(pHitter);
        CallLogic(pVictim->GetHitLogic(), pVictim);
    }
}

// pFirst in the first role: hit by pSecond when its hit mask meets pSecond's type bits, and
// reported to pSecond's touch logic when its type bits meet pSecond's touch mask.
void TestRoles(CDynamic* pFirst, CDynamic* pSecond)
{
    if (pFirst->TestFlags(DYNF_NOHIT) || pSecond->TestFlags(DYNF_NOBODY))
        return;
    LPARAM nHit = pFirst->GetWord(DYNW_HITMASK) & pSecond->GetWord(DYNW_TYPEBITS);
    LPARAM nTouch = pFirst->GetWord(DYNW_TYPEBITS) & pSecond->GetWord(DYNW_TOUCHMASK);
    if (!nHit && !nTouch)
        return;
    PlacedBox hitBox, bodyBox;
    if (!PlaceBox(pFirst, pFirst->GetHitBox(), &hitBox) || !PlaceBox(pSecond, pSecond->GetBodyBox(), &bodyBox) ||
        !BoxesOverlap(hitBox, bodyBox))
        return;
    if (nTouch)
    {
        pSecond->SetTouchPartner(pFirst);
        CallLogic(pSecond->GetTouchLogic(), pSecond);
    }
    if (nHit)
        Hit(pFirst, pSecond);
}
} // namespace

POSITION CDynamicMgr::CheckCollisions()
{
    for (POSITION posA = m_list.GetHeadPosition(); posA;)
    {
        CDynamic* pA = (CDynamic*)m_list.GetNext(posA);
        if (pA->TestFlags(DYNF_NOCOLLIDE))
            continue;
        for (POSITION posB = posA; posB;)
        {
            CDynamic* pB = (CDynamic*)m_list.GetNext(posB);
            if (pB->TestFlags(DYNF_NOCOLLIDE))
                continue;
            if ((pA->TestFlags(DYNF_WORLD) != 0) != (pB->TestFlags(DYNF_WORLD) != 0))
                continue;
            TestRoles(pA, pB);
            TestRoles(pB, pA);
        }
    }
    return nullptr;
}
