/*
 * Implements a sprite that owns a list of child sprites and forwards drawing, erasing, dirty-rect
 * copying and presenting to each child in list order. Children are created from a logic and
 * appended; from then on the parent deletes them. An internal cursor, m_posChild, serves
 * GetFirstChild and GetNextChild. RemoveChild moves that cursor past a node it is about to unlink.
 */
#include "orv32/CMultiSprite.h"

#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"

#include <new>

CMultiSprite::CMultiSprite(COrv* pRoot, int nID, DWORD dwFlags)
    : CSprite(pRoot, nID, dwFlags), m_listChildren(MULTISPRITE_LIST_BLOCK), m_posChild(nullptr)
{
}

CMultiSprite::~CMultiSprite()
{
    CMultiSprite::Term();
}

void CMultiSprite::Term()
{
    // Children are deleted before CSprite::Term so that no child outlives the parent's own
    // teardown.
    DeleteChildren();
    m_posChild = nullptr;
    CSprite::Term();
}

int CMultiSprite::Init(int nX, int nY, int nZ, CLogic* pLogic)
{
    // Re-initialising discards the old children; the parent starts with an empty list.
    DeleteChildren();
    return CSprite::Init(nX, nY, nZ, pLogic);
}

void CMultiSprite::DeleteChildren()
{
    // GetNext advances pos before the child is deleted, so the loop never reads a freed node's
    // position.
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos;)
        delete (CSprite*)m_listChildren.GetNext(pos);
    m_listChildren.RemoveAll();
    m_posChild = nullptr;
}

// The parent's own image is not drawn here, only the children's.
void CMultiSprite::Draw(CVirtPage* pPage)
{
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos;)
        ((CSprite*)m_listChildren.GetNext(pos))->Draw(pPage);
}

void CMultiSprite::EraseOld(CVirtPage* pPage, CVirtPage* pBackground)
{
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos;)
        ((CSprite*)m_listChildren.GetNext(pos))->EraseOld(pPage, pBackground);
}

void CMultiSprite::CopyDirtyRect(CVirtPage* pDest, CVirtPage* pSource)
{
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos;)
        ((CSprite*)m_listChildren.GetNext(pos))->CopyDirtyRect(pDest, pSource);
}

void CMultiSprite::PresentDirtyRect(CViewPage* pView, CVirtPage* pPage)
{
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos;)
        ((CSprite*)m_listChildren.GetNext(pos))->PresentDirtyRect(pView, pPage);
}

void CMultiSprite::ForEachChild(void (*pfn)(CSprite* pChild, void* pContext), void* pContext)
{
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos;)
        pfn((CSprite*)m_listChildren.GetNext(pos), pContext);
}

CSprite* CMultiSprite::CreateChild(int nID, int nX, int nY, int nZ, CLogic* pLogic, DWORD dwFlags)
{
    // A logic without a function could never run, so no child is made.
    if (!pLogic || !pLogic->GetFunction())
        return nullptr;
    CSprite* pChild = new (std::nothrow) CSprite(m_pRoot, nID, dwFlags);
    if (!pChild)
        return nullptr;
    // If Init or AddChild fails, the child is deleted before it could stay in the list, so the
    // list is left unchanged.
    if (!pChild->Init(nX, nY, nZ, pLogic) || !AddChild(pChild))
    {
        delete pChild;
        return nullptr;
    }
    if (dwFlags & DYNF_RUNATCREATE)
        pChild->RunLogic();
    return pChild;
}

CSprite* CMultiSprite::CreateChildByLogicName(int nID, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags)
{
    // Without a root, a logic manager or a name, the lookup yields null and the creation fails.
    CLogicMgr* pLogics = m_pRoot ? m_pRoot->GetLogicMgr() : nullptr;
    CLogic* pLogic = (pLogics && pszName) ? pLogics->FindLogic(pszName) : nullptr;
    if (!pLogic)
        return nullptr;
    return CreateChild(nID, nX, nY, nZ, pLogic, dwFlags);
}

int CMultiSprite::AddChild(CSprite* pSprite)
{
    if (!pSprite)
        return 0;
    POSITION pos = m_listChildren.AddTail(pSprite);
    if (!pos)
        return 0;
    // The child keeps its own list node, so it can later be located without a search.
    pSprite->SetListPosition(pos);
    return 1;
}

int CMultiSprite::RemoveChild(CSprite* pSprite)
{
    if (!pSprite)
        return 0;
    POSITION pos = m_listChildren.Find(pSprite);
    if (!pos)
        return 0;
    // If the cursor points at the node being removed, it moves on first. Otherwise GetNextChild
    // would read the unlinked node.
    if (m_posChild == pos)
        m_listChildren.GetNext(m_posChild);
    m_listChildren.RemoveAt(pos);
    pSprite->SetListPosition(nullptr);
    return 1;
}

int CMultiSprite::GetChildCount() const
{
    int nCount = 0;
    // The list is counted on each call rather than kept in a field.
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos; m_listChildren.GetNext(pos))
        ++nCount;
    return nCount;
}

int CMultiSprite::RunChildLogics()
{
    int nCount = 0;
    // pos is already past each child before that child's logic runs.
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos;)
    {
        ((CSprite*)m_listChildren.GetNext(pos))->RunLogic();
        ++nCount;
    }
    return nCount;
}

CSprite* CMultiSprite::GetFirstChild()
{
    // Resets the shared cursor; an empty list leaves it null, so the first child returned is null.
    m_posChild = m_listChildren.GetHeadPosition();
    return GetNextChild();
}

CSprite* CMultiSprite::GetNextChild()
{
    // A null cursor means the iteration ended or never began.
    if (!m_posChild)
        return nullptr;
    return (CSprite*)m_listChildren.GetNext(m_posChild);
}
