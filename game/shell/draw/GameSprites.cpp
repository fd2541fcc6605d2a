// Sprite queries, logic runs and hit tests over the global engine.
#include "game/shell/draw/GameSprites.h"

#include "game/shell/core/GameEngine.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "orv32/OrvTypes.h"
#include "platform/CArray.h"

namespace
{
CDynamicMgr* DynamicMgr()
{
    // Without an engine this is null, and ForEachSprite then visits nothing, so the counts are 0
    // and the searches return null.
    return g_pOrv ? g_pOrv->GetDynamicMgr() : nullptr;
}

bool IsSpriteType(CDynamic* pObj)
{
    int nType = pObj->GetType();
    return nType == ORVTYPE_SPRITE || nType == ORVTYPE_MULTISPRITE;
}

bool IsIdInRange(CSprite* pSprite, int nLo, int nHi)
{
    // Because the compare is unsigned, a negative id or bound wraps: with the range 0..100, an id
    // of -1 becomes 4294967295 and falls outside it. With lo above hi, the range matches nothing.
    DWORD dwId = (DWORD)pSprite->GetID();
    return dwId >= (DWORD)nLo && dwId <= (DWORD)nHi;
}

int StateOf(CSprite* pSprite)
{
    // A sprite without a logic reads as state 0, so a query for state 0 also matches sprites that
    // have no logic at all.
    CLogic* pLogic = pSprite->GetLogic();
    return pLogic ? pLogic->GetState() : 0;
}

// Calls fn for every sprite in depth order as the list stood at the call. The serials are
// taken first and each object is looked up again before its turn, so objects that fn (or a
// logic it runs) adds are not visited and objects already deleted are skipped. fn returns
// false to stop the walk.
template <class Fn>
void ForEachSprite(Fn fn)
{
    CDynamicMgr* pMgr = DynamicMgr();
    if (!pMgr)
        return;
    CArray<DWORD> serials;
    CObList& list = pMgr->GetObjectList();
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pObj = (CDynamic*)list.GetNext(pos);
        if (IsSpriteType(pObj))
            serials.Add(pObj->GetSerial());
    }
    for (int i = 0; i < serials.GetSize(); ++i)
    {
        CDynamic* pObj = pMgr->FindLive(serials[i]);
        // The type is checked again because the serial may now belong to a different object.
        if (!pObj || !IsSpriteType(pObj))
            continue;
        if (!fn((CSprite*)pObj))
            return;
    }
}

template <class Match>
int RemoveMatching(bool bCompact, Match match)
{
    // Only the removals check that the engine is valid; the counts and searches rely on
    // ForEachSprite's own null check.
    if (!IsEngineValid())
        return 0;
    int nCount = 0;
    ForEachSprite([&](CSprite* pSprite) {
        if (match(pSprite))
        {
            // Kill only flags the sprite, so the walk still sees every sprite that comes later in
            // the list.
            pSprite->Kill();
            nCount++;
        }
        return true;
    });
    // Compaction runs after the walk has finished, never during it, and it deletes every flagged
    // object, not only the ones this call flagged.
    if (bCompact)
        DynamicMgr()->DeleteFlaggedObjects();
    return nCount;
}

template <class Match>
int CountMatching(Match match)
{
    int nCount = 0;
    ForEachSprite([&](CSprite* pSprite) {
        nCount += match(pSprite) ? 1 : 0;
        return true;
    });
    return nCount;
}

template <class Match>
CSprite* FindFirst(Match match)
{
    CSprite* pFound = nullptr;
    ForEachSprite([&](CSprite* pSprite) {
        if (!match(pSprite))
            return true;
        pFound = pSprite;
        // Returning false ends the walk, so only the first match in depth order is kept.
        return false;
    });
    return pFound;
}
} // namespace

int RemoveSpritesById(int nId, bool bCompact)
{
    return RemoveMatching(bCompact, [&](CSprite* p) { return p->GetID() == nId; });
}

int RemoveSpritesByIdAndState(int nId, int nState, bool bCompact)
{
    return RemoveMatching(bCompact, [&](CSprite* p) { return p->GetID() == nId && StateOf(p) == nState; });
}

int RemoveSpritesByIdExceptState(int nId, int nState, bool bCompact)
{
    // A sprite without a logic counts as state 0, so with nState 0 it is kept, and with any other
    // nState it is removed.
    return RemoveMatching(bCompact, [&](CSprite* p) { return p->GetID() == nId && StateOf(p) != nState; });
}

int CountSpritesById(int nId)
{
    return CountMatching([&](CSprite* p) { return p->GetID() == nId; });
}

int CountSpritesByIdAndState(int nId, int nState)
{
    return CountMatching([&](CSprite* p) { return p->GetID() == nId && StateOf(p) == nState; });
}

bool SpriteExistsById(int nId)
{
    return FindFirst([&](CSprite* p) { return p->GetID() == nId; }) != nullptr;
}

bool SpriteExistsByIdAndState(int nId, int nState)
{
    return FindSpriteByIdAndState(nId, nState) != nullptr;
}

bool AnySpriteInIdRange(int nLo, int nHi)
{
    return FindFirst([&](CSprite* p) { return IsIdInRange(p, nLo, nHi); }) != nullptr;
}

int RemoveSpritesInIdRange(int nLo, int nHi, bool bCompact)
{
    return RemoveMatching(bCompact, [&](CSprite* p) { return IsIdInRange(p, nLo, nHi); });
}

int ForEachSpriteInIdRange(int nLo, int nHi, void (*pfn)(CSprite* pSprite, void* pContext), void* pContext)
{
    int nCount = 0;
    // A null callback visits nothing and returns 0.
    if (!pfn)
        return 0;
    ForEachSprite([&](CSprite* p) {
        if (IsIdInRange(p, nLo, nHi))
        {
            // The callback may add sprites or flag them for deletion; sprites it adds are not
            // visited by this walk.
            pfn(p, pContext);
            nCount++;
        }
        return true;
    });
    return nCount;
}

CSprite* FindSpriteById(int nId)
{
    return FindFirst([&](CSprite* p) { return p->GetID() == nId; });
}

CSprite* FindSpriteByIdAndState(int nId, int nState)
{
    return FindFirst([&](CSprite* p) { return p->GetID() == nId && StateOf(p) == nState; });
}

CSprite* SpriteWithLogic(CDynamic* pObject, CLogic** ppLogic)
{
    *ppLogic = pObject ? pObject->GetLogic() : nullptr;
    return *ppLogic ? static_cast<CSprite*>(pObject) : nullptr;
}

void RunSpriteLogic(CSprite* pSprite)
{
    CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
    // A logic without a function is skipped, yet RunSpriteLogicById still counts that sprite.
    if (pLogic && pLogic->GetFunction())
        pLogic->GetFunction()(pSprite);
}

int RunSpriteLogicById(int nId)
{
    int nCount = 0;
    ForEachSprite([&](CSprite* p) {
        if (p->GetID() == nId)
        {
            RunSpriteLogic(p);
            nCount++;
        }
        return true;
    });
    return nCount;
}

void RunSpriteLogicInState(CSprite* pSprite, int nState)
{
    CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
    if (!pLogic)
        return;
    // The state and serial are read before the run, because the logic may change the state or
    // cause the sprite to be deleted.
    int nSaved = pLogic->GetState();
    DWORD dwSerial = pSprite->GetSerial();
    CDynamicMgr* pMgr = DynamicMgr();
    // Whether the sprite is still there afterwards is tested only if it was listed beforehand; an
    // unlisted sprite always has its state restored.
    bool bListed = pMgr && pMgr->FindLive(dwSerial) == pSprite;
    pLogic->SetState(nState);
    if (pLogic->GetFunction())
        pLogic->GetFunction()(pSprite);
    // A logic only flags deletions, but one that compacts (a remove query with bCompact)
    // deletes flagged sprites at once: restore only a sprite that is still there.
    if (bListed && pMgr->FindLive(dwSerial) != pSprite)
        return;
    pLogic->SetState(nSaved);
}

void RunSpriteLogicInStateByHandle(DWORD dwSerial, int nState)
{
    if (CSprite* pSprite = FindSpriteByHandle(dwSerial))
        RunSpriteLogicInState(pSprite, nState);
}

CSprite* FindSpriteByHandle(DWORD dwSerial)
{
    // Serial 0 never matches, so it is answered without asking the manager.
    CDynamicMgr* pMgr = dwSerial ? DynamicMgr() : nullptr;
    CDynamic* pObj = pMgr ? pMgr->FindSpriteBySerial(dwSerial) : nullptr;
    return pObj && IsSpriteType(pObj) ? (CSprite*)pObj : nullptr;
}

int RunLogicInStateById(int nId, int nState)
{
    int nCount = 0;
    ForEachSprite([&](CSprite* p) {
        // Sprites without a logic are neither run nor counted, so the count matches the header's
        // promise.
        if (p->GetID() == nId && p->GetLogic())
        {
            RunSpriteLogicInState(p, nState);
            nCount++;
        }
        return true;
    });
    return nCount;
}

int SetLogicStateById(int nId, int nState)
{
    int nCount = 0;
    ForEachSprite([&](CSprite* p) {
        if (p->GetID() == nId && p->GetLogic())
        {
            p->GetLogic()->SetState(nState);
            nCount++;
        }
        return true;
    });
    return nCount;
}

bool IsPointNearSprite(CSprite* pSprite, int x, int y, int nMarginX, int nMarginY)
{
    CImage* pImage = pSprite ? pSprite->GetImage() : nullptr;
    if (!pImage)
        return false;
    // 64-bit so that large margins cannot overflow.
    int64_t nLeft = (int64_t)pSprite->GetX() - pImage->GetHotspotX();
    int64_t nTop = (int64_t)pSprite->GetY() - pImage->GetHotspotY();
    // With X = 100, a hot spot of 10, a width of 20 and a margin of 2, the left edge becomes 90 -
    // 2 = 88 and the right edge 90 + 19 + 2 = 111, both included.
    int64_t nRight = nLeft + pImage->GetWidth() - 1 + nMarginX;
    int64_t nBottom = nTop + pImage->GetHeight() - 1 + nMarginY;
    nLeft -= nMarginX;
    nTop -= nMarginY;
    return x >= nLeft && x <= nRight && y >= nTop && y <= nBottom;
}

bool PointInRect(int x, int y, const RECT* pRect)
{
    // The right and bottom edges count as inside, unlike the usual Windows half-open RECT.
    return pRect && x >= pRect->left && x <= pRect->right && y >= pRect->top && y <= pRect->bottom;
}
