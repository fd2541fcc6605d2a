/*
 * Holds a drawable engine object's position and drawing state. Both constructors share Construct
 * for the defaults. Init places the object, resets the per-draw state and binds the root's world,
 * and Setup fills in root, id and flags for an object built without them. WorldToPage converts a
 * point through that world.
 */
#include "orv32/CVisual.h"
#include "orv32/CWorldMgr.h"

#include "orv32/COrv.h"

#include <cstring>

CVisual::CVisual()
{
    Construct();
}

CVisual::CVisual(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags)
{
    Construct();
}

void CVisual::Construct()
{
    m_nDrawOffsetX = m_nDrawOffsetY = 0;
    m_draw.Reset();
    m_pWorld = nullptr;
    m_dwDrawFlags = 0;
    m_nBlinkCountdown = 0;
    m_nBlinkPeriod = VISUAL_BLINK_PERIOD;
    m_nDrawModeParam = 0;
    m_nDrawMode = 1;
    m_nTint = 0;
    m_nUseDrawMode = 0;
    // The struct is zeroed and then given its dwSize, as DirectDraw requires of a DDBLTFX before
    // use.
    memset(&m_fx, 0, sizeof(m_fx));
    m_fx.dwSize = sizeof(m_fx);
    m_dwBlitFlags = 0;
    m_nAlpha = VISUAL_DEFAULT_ALPHA;
    // An x of ORV_UNSET marks an object not yet placed; Init sets x and Term sets it back.
    m_nX = ORV_UNSET;
    m_nY = 0;
    m_rcClip.left = ORV_UNSET;
    m_rcClip.top = m_rcClip.right = m_rcClip.bottom = 0;
}

CVisual::~CVisual()
{
    CVisual::Term();
}

void CVisual::Term()
{
    m_nX = ORV_UNSET;
    m_draw.Reset();
    COrvObj::Term();
}

int CVisual::Init(int nX, int nY)
{
    m_nX = nX;
    m_nY = nY;
    m_nDrawOffsetX = m_nDrawOffsetY = 0;
    m_dwDrawFlags = 0;
    m_nBlinkCountdown = 0;
    m_nBlinkPeriod = VISUAL_BLINK_PERIOD;
    m_nDrawModeParam = 0;
    m_nDrawMode = 1;
    m_nUseDrawMode = 0;
    m_pWorld = m_pRoot ? m_pRoot->GetWorldMgr() : nullptr;
    return 1;
}

void CVisual::Setup(COrv* pRoot, int nID, int nX, int nY, DWORD dwDrawFlags, DWORD dwFlags)
{
    m_pRoot = pRoot;
    m_nID = nID;
    m_dwFlags = dwFlags;
    m_nDrawMode = 1;
    m_nDrawModeParam = 0;
    m_nUseDrawMode = 0;
    // The call is qualified, so a derived Init override does not run here; the draw flags are set
    // afterwards because Init clears them.
    CVisual::Init(nX, nY);
    m_dwDrawFlags = dwDrawFlags;
}

void CVisual::SetClipRect(int nLeft, int nTop, int nRight, int nBottom)
{
    m_rcClip.left = nLeft;
    m_rcClip.top = nTop;
    m_rcClip.right = nRight;
    m_rcClip.bottom = nBottom;
}

void CVisual::WorldToPage(int& nX, int& nY) const
{
    // Whatever the object's kind: the world's main plane places the point (no main plane,
    // no change).
    if (m_pWorld)
        m_pWorld->WorldToScreen(nX, nY);
}
