// A sprite that draws nothing itself but owns a list of child sprites and draws those, in
// list order. Children are in no manager list: their logics run only when the parent's
// logic calls RunChildLogics. Children live and die with the parent. Owned like a sprite.
// Main thread only.
#pragma once

#include "orv32/CSprite.h"
#include "platform/CObList.h"

// Node block size of the child list.
#define MULTISPRITE_LIST_BLOCK 10

class CMultiSprite : public CSprite
{
public:
    CMultiSprite(COrv* pRoot, int nID, DWORD dwFlags);
    ~CMultiSprite() override;

    int GetType() override { return ORVTYPE_MULTISPRITE; }
    // Deletes the children, then the sprite's Term.
    void Term() override;
    using CSprite::Init;
    // Deletes the children, then the sprite's Init.
    int Init(int nX, int nY, int nZ, CLogic* pLogic) override;

    // Forwarded to every child in list order; the parent's own image is never drawn.
    void Draw(CVirtPage* pPage) override;
    void EraseOld(CVirtPage* pPage, CVirtPage* pBackground) override;
    void CopyDirtyRect(CVirtPage* pDest, CVirtPage* pSource) override;
    void PresentDirtyRect(CViewPage* pView, CVirtPage* pPage) override;

    // A new child sprite appended to the list, its logic run once when dwFlags has
    // DYNF_RUNATCREATE; null for a missing logic or a failed Init (nothing left behind).
    CSprite* CreateChild(int nID, int nX, int nY, int nZ, CLogic* pLogic, DWORD dwFlags);
    // Null when the name is not registered.
    CSprite* CreateChildByLogicName(int nID, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags);
    // Takes ownership; 1, or 0 for null.
    int AddChild(CSprite* pSprite);
    // 1 when it was a child (unlinked, not deleted; the caller owns it again).
    int RemoveChild(CSprite* pSprite);
    void DeleteChildren();
    // Calls every child's logic once; the number of children.
    int RunChildLogics();
    // Calls pfn for every child in list order, without moving the child iteration.
    void ForEachChild(void (*pfn)(CSprite* pChild, void* pContext), void* pContext);
    CSprite* GetFirstChild();
    CSprite* GetNextChild();
    int GetChildCount() const;

private:
    CObList m_listChildren;
    POSITION m_posChild;
};
