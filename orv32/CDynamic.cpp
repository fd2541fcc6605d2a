/*
 * Builds and runs one dynamic object. The constructor takes a serial from the file-wide counter
 * and makes the object's own logic. Init places the object, copies the given logic's function and
 * flags into that own logic, and resets the words, boxes and secondary logics. RunLogic calls the
 * own logic's function with the object. Secondary hit, touch and collide logics are made on demand
 * from another logic's function, and are freed by Term or by a later Init.
 */
#include "orv32/CDynamic.h"

#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CThingMgr.h"

#include <cstring>
#include <new>

namespace
{
// Starts at 1 and grows by one with each construction; SetNextSerial replaces it, as when the
// engine's saved state is restored.
DWORD g_dwNextSerial = 1;

// A box whose left edge is ORV_UNSET counts as not set; the manager's BoxOnPage skips such boxes.
void ClearBox(RECT& rc)
{
    rc.left = ORV_UNSET;
    rc.top = rc.right = rc.bottom = 0;
}
} // namespace

DWORD CDynamic::GetNextSerial()
{
    return g_dwNextSerial;
}

void CDynamic::SetNextSerial(DWORD dwSerial)
{
    g_dwNextSerial = dwSerial;
}

CDynamic::CDynamic(COrv* pRoot, int nID, DWORD dwFlags)
    : CVisual(pRoot, nID, dwFlags), m_nZ(0), m_posList(nullptr), m_pLogic(nullptr), m_pHitLogic(nullptr),
      m_pHitPartner(nullptr), m_pTouchLogic(nullptr), m_pTouchPartner(nullptr), m_pCollideLogic(nullptr),
      m_pCollidePartner(nullptr), m_pLink(nullptr), m_dwLinkSerial(0)
{
    // Post-increment: the first object gets serial 1 and leaves the counter at 2.
    m_dwSerial = g_dwNextSerial++;
    m_grid.SetOwner(this);
    m_oldDraw.Reset();
    memset(m_anWords, 0, sizeof(m_anWords));
    memset(m_anExtra, 0, sizeof(m_anExtra));
    ClearBox(m_rcWorldBox);
    ClearBox(m_rcHitBox);
    ClearBox(m_rcBodyBox);
    // On allocation failure m_pLogic stays null, so IsValid reports false and every Init returns
    // 0.
    m_pLogic = new (std::nothrow) CLogic(pRoot, nID, 0);
}

CDynamic::~CDynamic()
{
    // An object deleted while asleep leaves its grid cell.
    if (m_grid.m_pGrid)
        m_grid.m_pGrid->Remove(&m_grid);
    // Qualified, so the call binds to this class's Term, which frees the logics and then runs
    // CVisual::Term.
    CDynamic::Term();
}

BOOL CDynamic::IsValid()
{
    return m_pLogic != nullptr && COrvObj::IsValid();
}

void CDynamic::DeleteSecondaries()
{
    delete m_pHitLogic;
    delete m_pTouchLogic;
    delete m_pCollideLogic;
    m_pHitLogic = m_pTouchLogic = m_pCollideLogic = nullptr;
    m_pHitPartner = m_pTouchPartner = m_pCollidePartner = nullptr;
}

void CDynamic::Term()
{
    delete m_pLogic;
    m_pLogic = nullptr;
    DeleteSecondaries();
    m_oldDraw.Reset();
    CVisual::Term();
}

int CDynamic::Init(int nX, int nY, int nZ, CLogic* pLogic)
{
    CVisual::Init(nX, nY);
    m_nZ = nZ;
    // Words 2 to 5 (type bits and the three masks) and 13 to 20 (damage and hit points among them)
    // are zeroed. Words 1, 8 and 12 keep whatever they held before.
    for (int n = 2; n <= 5; ++n)
        SetWord(n, 0);
    for (int n = 13; n <= 20; ++n)
        SetWord(n, 0);
    SetWord(6, DYN_WORD6_7_START);
    SetWord(7, DYN_WORD6_7_START);
    SetWord(DYNW_START_X, nX);
    SetWord(DYNW_START_Y, nY);
    SetWord(DYNW_START_Z, nZ);
    // Only extra words 0, 1 and 7 are cleared; words 2 to 6 keep earlier values.
    m_anExtra[0] = m_anExtra[1] = m_anExtra[DYN_EXTRA_WORDS - 1] = 0;

    // Returns before any secondary logic, box or grid change, so a failed Init leaves those as
    // they were, while the words set above stay reset.
    if (!m_pLogic || !pLogic || !m_pLogic->Init(pLogic->GetFunction(), pLogic->GetFlags()))
        return 0;

    // Secondary logics of an earlier Init are freed, not kept.
    DeleteSecondaries();
    ClearBox(m_rcWorldBox);
    ClearBox(m_rcHitBox);
    ClearBox(m_rcBodyBox);
    m_grid.SetOwner(this);
    m_grid.m_nX = nX;
    m_grid.m_nY = nY;

    // Grid 2 wins when the logic has both flags; a grid flag added by an earlier Init is not
    // removed here.
    if (pLogic->TestFlags(LOGICF_GRID2))
        AddFlags(DYNF_GRID2);
    else if (pLogic->TestFlags(LOGICF_GRID3))
        AddFlags(DYNF_GRID3);
    return 1;
}

void CDynamic::RunLogic()
{
    if (m_pLogic && m_pLogic->GetFunction())
        m_pLogic->GetFunction()(this);
}

// The old state comes back only if the state is still nState after the call, so a function that
// moves itself to another state keeps that state.
int CDynamic::RunLogicWithState(int nState)
{
    if (!m_pLogic)
        return 0;
    int nOld = m_pLogic->GetState();
    m_pLogic->SetState(nState);
    RunLogic();
    if (m_pLogic && m_pLogic->GetState() == nState)
        m_pLogic->SetState(nOld);
    return 1;
}

// An existing slot is reused through Term and Init. Only the function is copied, with flags 0,
// unlike the own logic, which also takes the flags. If allocation fails the slot stays null.
int CDynamic::SetSecondary(CLogic*& pSlot, CLogic* pFrom)
{
    if (!pFrom)
        return 0;
    if (!pSlot)
    {
        pSlot = new (std::nothrow) CLogic(m_pRoot, m_nID, 0);
        if (!pSlot)
            return 0;
    }
    else
        pSlot->Term();
    return pSlot->Init(pFrom->GetFunction(), 0);
}

namespace
{
// Null when there is no root, no logic manager or no logic of that name; the by-name setters then
// return 0 through SetSecondary's null check.
CLogic* FindByName(COrv* pRoot, const char* pszName)
{
    CLogicMgr* pMgr = pRoot ? pRoot->GetLogicMgr() : nullptr;
    return pMgr ? pMgr->FindLogic(pszName) : nullptr;
}
} // namespace

int CDynamic::SetHitLogicByName(const char* pszName)
{
    return SetHitLogic(FindByName(m_pRoot, pszName));
}

int CDynamic::SetTouchLogicByName(const char* pszName)
{
    return SetTouchLogic(FindByName(m_pRoot, pszName));
}

int CDynamic::SetCollideLogicByName(const char* pszName)
{
    return SetCollideLogic(FindByName(m_pRoot, pszName));
}

// Numbers are 1-based: word 1 is m_anWords[0] and word 20 is m_anWords[19]. Numbers 0 and 21 read
// 0.
LPARAM CDynamic::GetWord(int nNumber) const
{
    return nNumber >= 1 && nNumber <= DYN_GENERAL_WORDS ? m_anWords[nNumber - 1] : 0;
}

void CDynamic::SetWord(int nNumber, LPARAM nValue)
{
    if (nNumber >= 1 && nNumber <= DYN_GENERAL_WORDS)
        m_anWords[nNumber - 1] = nValue;
}

LPARAM CDynamic::GetExtraWord(int nIndex) const
{
    return nIndex >= 0 && nIndex < DYN_EXTRA_WORDS ? m_anExtra[nIndex] : 0;
}

void CDynamic::SetExtraWord(int nIndex, LPARAM nValue)
{
    if (nIndex >= 0 && nIndex < DYN_EXTRA_WORDS)
        m_anExtra[nIndex] = nValue;
}
