/*
 * Keeps loaded animations by name in a string map and owns them. Names either come from archive
 * directories, where each subdirectory's name joins the prefix with the separator, or are given by
 * the caller. Adding under a name that is already taken replaces the old animation. Each removal
 * of a single animation goes through Destroy, which has the dynamic manager's sprites forget it
 * before it is deleted. ForEachFrame lets the sound manager's changes reach the sound entries of
 * every frame.
 */
#include "orv32/CAniMgr.h"

#include "orv32/AniFormat.h"
#include "orv32/CAni.h"
#include "orv32/CAniFrame.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"

#include <cstdio>
#include <cstring>

namespace
{
// prefix + separator + name, or the name alone for an empty prefix. False when it does
// not fit in kAniNameBufferChars.
bool BuildName(char* pszOut, const char* pszPrefix, const char* pszSeparator, const char* pszName)
{
    int n;
    // For example, prefix "hero", separator "/" and name "walk" give "hero/walk"; an empty or null
    // prefix gives just "walk".
    if (pszPrefix && *pszPrefix)
        n = snprintf(pszOut, kAniNameBufferChars, "%s%s%s", pszPrefix, pszSeparator ? pszSeparator : "", pszName);
    else
        n = snprintf(pszOut, kAniNameBufferChars, "%s", pszName);
    // snprintf returns the length it wanted, so a result of kAniNameBufferChars or more means the
    // name was cut.
    return n >= 0 && n < kAniNameBufferChars;
}
} // namespace

CAniMgr::CAniMgr(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags), m_mapAnis(10)
{
}

CAniMgr::~CAniMgr()
{
    Term();
}

void CAniMgr::Term()
{
    DeleteAll();
    COrvObj::Term();
}

int CAniMgr::LoadFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator)
{
    if (!pDir)
        return 0;
    int nLoaded = 0;
    char szName[kAniNameBufferChars];
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
    {
        // With an empty prefix, directory "hero", subdirectory "fx" and item "spark" end up as
        // "hero/fx/spark". A subdirectory whose name does not fit is skipped along with everything
        // under it.
        if (BuildName(szName, pszPrefix, pszSeparator, pSub->GetName()))
            nLoaded += LoadFromRezDir(pSub, szName, pszSeparator);
    }
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            if (pItem->GetType() != kAniTypeCode || !BuildName(szName, pszPrefix, pszSeparator, pItem->GetName()))
                continue;
            if (AddFromRezItem(szName, pItem))
                ++nLoaded;
        }
    }
    return nLoaded;
}

CAni* CAniMgr::AddFromRezItem(const char* pszName, CRezItm* pItem)
{
    if (!pszName || !pItem)
        return nullptr;
    CAni* pAni = new CAni;
    // Without a root or a sound manager the animation still loads; its frames just resolve no
    // sounds.
    CSoundMgr* pSoundMgr = GetRoot() ? GetRoot()->GetSoundMgr() : nullptr;
    if (!pAni->LoadFromRezItem(pSoundMgr, pItem, 0))
    {
        delete pAni;
        return nullptr;
    }
    Add(pszName, pAni);
    return pAni;
}

CAni* CAniMgr::AddFromRezItemByName(CRezItm* pItem)
{
    return pItem ? AddFromRezItem(pItem->GetName(), pItem) : nullptr;
}

CAni* CAniMgr::LoadFromFile(const char* pszName, const char* pszPath)
{
    if (!pszName)
        return nullptr;
    CAni* pAni = new CAni;
    CSoundMgr* pSoundMgr = GetRoot() ? GetRoot()->GetSoundMgr() : nullptr;
    if (!pAni->LoadFromFile(pSoundMgr, pszPath))
    {
        delete pAni;
        return nullptr;
    }
    Add(pszName, pAni);
    return pAni;
}

void CAniMgr::Add(const char* pszName, CAni* pAni)
{
    if (!pszName || !pAni)
        return;
    void* pOld = nullptr;
    // Adding the same pointer again keeps it; a different animation already under the name is
    // destroyed before it is replaced.
    if (m_mapAnis.Lookup(pszName, pOld) && pOld != pAni)
        Destroy((CAni*)pOld);
    m_mapAnis.SetAt(pszName, pAni);
}

CAni* CAniMgr::Find(const char* pszName) const
{
    void* p = nullptr;
    return pszName && m_mapAnis.Lookup(pszName, p) ? (CAni*)p : nullptr;
}

CString CAniMgr::FindName(const CAni* pAni) const
{
    POSITION pos = m_mapAnis.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapAnis.GetNextAssoc(pos, strKey, p);
        if (p == pAni)
            return strKey;
    }
    return CString();
}

BOOL CAniMgr::HasPrefix(const char* pszPrefix) const
{
    // A null or empty prefix compares 0 characters, so it matches whenever the map holds any
    // entry.
    size_t nLength = pszPrefix ? strlen(pszPrefix) : 0;
    POSITION pos = m_mapAnis.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapAnis.GetNextAssoc(pos, strKey, p);
        if (strncmp(strKey, pszPrefix ? pszPrefix : "", nLength) == 0)
            return TRUE;
    }
    return FALSE;
}

void CAniMgr::Delete(CAni* pAni)
{
    POSITION pos = m_mapAnis.GetStartPosition();
    while (pAni && pos)
    {
        CString strKey;
        void* p;
        m_mapAnis.GetNextAssoc(pos, strKey, p);
        if (p == pAni)
        {
            m_mapAnis.RemoveKey(strKey);
            Destroy(pAni);
            return;
        }
    }
}

int CAniMgr::DeleteByPrefix(const char* pszPrefix, const char* pszSeparator)
{
    // The separator is part of the match, so prefix "hero" with separator "/" deletes "hero/walk"
    // but not "heroine"; null for both deletes every entry.
    CString strStart = pszPrefix ? pszPrefix : "";
    strStart += pszSeparator ? pszSeparator : "";
    int nDeleted = 0;
    POSITION pos = m_mapAnis.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapAnis.GetNextAssoc(pos, strKey, p);
        if (strncmp(strKey, strStart, (size_t)strStart.GetLength()) == 0)
        {
            m_mapAnis.RemoveKey(strKey);
            Destroy((CAni*)p);
            ++nDeleted;
        }
    }
    return nDeleted;
}

void CAniMgr::DeleteAll()
{
    // Sprites are told once, with null as the animation, and then each animation is deleted
    // directly rather than through Destroy.
    ReleaseFromSprites(nullptr);
    POSITION pos = m_mapAnis.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapAnis.GetNextAssoc(pos, strKey, p);
        delete (CAni*)p;
    }
    m_mapAnis.RemoveAll();
}

void CAniMgr::ReleaseFromSprites(const CAni* pAni)
{
    CDynamicMgr* pDynamics = GetRoot() ? GetRoot()->GetDynamicMgr() : nullptr;
    if (pDynamics)
        pDynamics->ForEachSprite(
            [](CSprite* pSprite, void* p) { pSprite->GetAniProg().ForgetAnimation((const CAni*)p); }, (void*)pAni);
}

void CAniMgr::Destroy(CAni* pAni)
{
    // Sprites are asked to forget the animation before it is deleted.
    ReleaseFromSprites(pAni);
    delete pAni;
}

void CAniMgr::ForEachFrame(void (*pfn)(CAniFrame* pFrame, void* pContext), void* pContext)
{
    // Visits every frame of every animation, in the map's order.
    POSITION pos = m_mapAnis.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapAnis.GetNextAssoc(pos, strKey, p);
        CAni* pAni = (CAni*)p;
        for (int i = 0; i < pAni->GetFrameCount(); ++i)
            pfn(pAni->GetFrame(i), pContext);
    }
}

void CAniMgr::ForgetSound(const CSound* pSound)
{
    ForEachFrame([](CAniFrame* pFrame, void* p) { pFrame->ForgetSound((const CSound*)p); }, (void*)pSound);
}

void CAniMgr::AdoptSound(const char* pszName, CSound* pSound)
{
    struct Filed
    {
        const char* pszName;
        CSound* pSound;
    } filed = {pszName, pSound};
    ForEachFrame([](CAniFrame* pFrame, void* p) { pFrame->AdoptSound(((Filed*)p)->pszName, ((Filed*)p)->pSound); },
                 &filed);
}
