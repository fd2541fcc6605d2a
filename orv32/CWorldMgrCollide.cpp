// Tile collision of the world manager: the attribute lookup on the main plane, the
// platform movement sweeps by state, the free-movement sweep with object blocking, and
// the small probes.
#include "orv32/CBaseTrop.h"
#include "orv32/CDynamic.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CPlane.h"
#include "orv32/CWorldMgr.h"

namespace
{
// Solid and platform tiles both count as something to stand on.
bool IsGround(int a)
{
    return a == TILEATTR_SOLID || a == TILEATTR_PLATFORM;
}

// A box whose left edge is ORV_UNSET means the object has no collision box.
bool HasBox(const RECT& rc)
{
    return rc.left != ORV_UNSET;
}

// Probe spacing comes from an object word; values below 1 become 1, so the probe loops always
// advance.
int Step(CDynamic* pObj, int nWord)
{
    int n = (int)pObj->GetWord(nWord);
    return n < 1 ? 1 : n;
}

// Probes from nStart to nEnd by nStep, the end always last; stops when fn answers true.
template <class Fn>
bool ProbeEdge(int nStart, int nEnd, int nStep, Fn fn)
{
    // The counter is 64-bit, so adding nStep near INT_MAX cannot overflow. Start 0, end 10, step 4
    // probes 0, 4 and 8, then 10; if nStart is past nEnd, only nEnd is probed.
    for (long long p = nStart;; p += nStep)
    {
        if (p >= nEnd)
            return fn(nEnd);
        if (fn((int)p))
            return true;
    }
}

// Boxes are offset by their positions and compared inclusively, so touching edges count as
// overlapping; the sums are 64-bit.
bool Overlap(const RECT& a, int ax, int ay, const RECT& b, int bx, int by)
{
    return (long long)ax + a.left <= (long long)bx + b.right && (long long)bx + b.left <= (long long)ax + a.right &&
           (long long)ay + a.top <= (long long)by + b.bottom && (long long)by + b.top <= (long long)ay + a.bottom;
}

// The mover's state and position through one step.
struct CMove
{
    CDynamic* pObj;
    // The box is relative to the object's position; an object without one is treated as a single
    // point.
    RECT box;
    // Position at the start of the step.
    int nCurX, nCurY;
    // Position the caller asked for.
    int nNewX, nNewY;
    // Position being built, written back at the end.
    int nX, nY;
    int nState;
    // MOVER_ bits gathered during the step.
    DWORD dwResult;
    int nStepX, nStepY;
};
} // namespace

// Coordinates are clamped to the main plane's pixel area, so points outside read the edge tiles.
// With 16-pixel tiles (shift 4), pixel (37,5) reads column 2, row 0, at offset (5,5) inside the
// tile. The tile's frame indexes m_arrayTrops; empty and fill tiles, and tiles without a record,
// give 0.
int CWorldMgr::GetTileAttribute(int nX, int nY)
{
    CPlane* pPlane = m_pMainPlane;
    if (!pPlane || !pPlane->IsValid())
        return 0;
    if (nX < 0)
        nX = 0;
    else if (nX > pPlane->GetWidthPixels() - 1)
        nX = pPlane->GetWidthPixels() - 1;
    if (nY < 0)
        nY = 0;
    else if (nY > pPlane->GetHeightPixels() - 1)
        nY = pPlane->GetHeightPixels() - 1;
    int nCol = nX >> pPlane->GetShiftX();
    int nRow = nY >> pPlane->GetShiftY();
    DWORD dwTile = pPlane->GetTile(nCol, nRow);
    if (dwTile == TILE_EMPTY || dwTile == TILE_FILL)
        return 0;
    CBaseTrop* pTrop = GetAttribute(TILE_FRAME(dwTile));
    if (!pTrop)
        return 0;
    return pTrop->GetValue(nX - (nCol << pPlane->GetShiftX()), nY - (nRow << pPlane->GetShiftY()));
}

// Gives the width of the attribute record under the point, or 0 where there is none; negative
// coordinates count as 0. The centring used when grabbing ladders depends on it.
int CWorldMgr::AttributeWidthAt(int nX, int nY)
{
    CPlane* pPlane = m_pMainPlane;
    if (!pPlane)
        return 0;
    int nCol = (nX < 0 ? 0 : nX) >> pPlane->GetShiftX();
    int nRow = (nY < 0 ? 0 : nY) >> pPlane->GetShiftY();
    DWORD dwTile = pPlane->GetTile(nCol, nRow);
    CBaseTrop* pTrop = (dwTile == TILE_EMPTY || dwTile == TILE_FILL) ? nullptr : GetAttribute(TILE_FRAME(dwTile));
    return pTrop ? pTrop->GetWidth() : 0;
}

// A move within the step limits on both axes, a riding object, or an object in the free state
// moves in one step. Otherwise the move is cut into steps of at most m_nMaxStepX and m_nMaxStepY,
// each clamped so it does not pass the target: with a limit of 8, going from x 0 to 20 steps to 8,
// 16 and then 20.
DWORD CWorldMgr::MoveObject(CDynamic* pObj, int nX, int nY, DWORD dwOptions)
{
    if (!pObj)
        return 0;
    int nStartState = (int)pObj->GetWord(DYNW_MOVESTATE);
    long long dx = (long long)nX - pObj->GetX(), dy = (long long)nY - pObj->GetY();
    if ((dx <= m_nMaxStepX && dx >= -m_nMaxStepX && dy <= m_nMaxStepY && dy >= -m_nMaxStepY) ||
        pObj->TestFlags(DYNF_RIDES) || nStartState == MOVE_FREE)
        return MoveObjectStep(pObj, nX, nY, dwOptions);
    DWORD dwResult = 0;
    for (;;)
    {
        int cx = pObj->GetX(), cy = pObj->GetY();
        long long tx = nX > cx ? (long long)cx + m_nMaxStepX : (long long)cx - m_nMaxStepX;
        long long ty = nY > cy ? (long long)cy + m_nMaxStepY : (long long)cy - m_nMaxStepY;
        if ((nX > cx && tx > nX) || (nX <= cx && tx < nX))
            tx = nX;
        if ((nY > cy && ty > nY) || (nY <= cy && ty < nY))
            ty = nY;
        dwResult = MoveObjectStep(pObj, (int)tx, (int)ty, dwOptions);
        // Splitting stops when the state changes, when an event or a still step is reported (so a
        // blocked object does not loop forever), or when the target is reached.
        if ((int)pObj->GetWord(DYNW_MOVESTATE) != nStartState || (dwResult & (MOVER_EVENT | MOVER_STILL)) ||
            (pObj->GetX() == nX && pObj->GetY() == nY))
            return dwResult;
    }
}

DWORD CWorldMgr::MoveObjectStep(CDynamic* pObj, int nNewX, int nNewY, DWORD dwOptions)
{
    if (!pObj)
        return 0;
    int nState = (int)pObj->GetWord(DYNW_MOVESTATE);
    // Under WORLDF_FREEMOVE, objects in the free state are placed directly and ground states go
    // through FreeSweep; any other state returns 0 and does not move.
    if (TestFlags(WORLDF_FREEMOVE))
    {
        if (nState == MOVE_FREE)
        {
            int nOldX = pObj->GetX(), nOldY = pObj->GetY();
            pObj->SetX(nNewX);
            pObj->SetY(nNewY);
            DWORD dw = 0;
            if (pObj->TestFlags(DYNF_ONTILE4))
                dw |= MOVER_MARKER;
            if (pObj->TestFlags(DYNF_RIDES))
                dw |= MOVER_RIDING;
            if (nOldX == nNewX && nOldY == nNewY)
                dw |= MOVER_STILL;
            return dw;
        }
        if (nState != MOVE_GROUND && nState != MOVE_GROUND2)
            return 0;
        return FreeSweep(pObj, nNewX, nNewY);
    }

    CMove m;
    m.pObj = pObj;
    m.box = pObj->GetWorldBox();
    if (!HasBox(m.box))
        m.box = RECT{0, 0, 0, 0};
    m.nCurX = pObj->GetX();
    m.nCurY = pObj->GetY();
    m.nNewX = nNewX;
    m.nNewY = nNewY;
    m.nX = m.nCurX;
    m.nY = m.nCurY;
    m.nState = nState;
    m.dwResult = 0;
    m.nStepX = Step(pObj, DYNW_STEPX);
    m.nStepY = Step(pObj, DYNW_STEPY);
    const RECT& b = m.box;

    auto attr = [this](int x, int y) { return GetTileAttribute(x, y); };

    // Probes the leading side column at the new position down the box's height; any solid pixel
    // keeps X at the current value and reports a block in that direction. With no horizontal move,
    // X simply takes the new value.
    auto sideBlock = [&]() {
        if (m.nNewX == m.nCurX)
        {
            m.nX = m.nNewX;
            return;
        }
        bool bRight = m.nNewX > m.nCurX;
        int nCol = m.nNewX + (bRight ? b.right : b.left);
        bool bBlocked = ProbeEdge(m.nNewY + b.top, m.nNewY + b.bottom, m.nStepY,
                                  [&](int r) { return attr(nCol, r) == TILEATTR_SOLID; });
        if (bBlocked)
        {
            m.nX = m.nCurX;
            m.dwResult |= bRight ? (MOVER_BLOCKED | MOVER_RIGHT) : (MOVER_BLOCKED | MOVER_LEFT);
        }
        else
            m.nX = m.nNewX;
    };

    // Probes the row just above the box top. On a solid pixel, it scans down toward the row above
    // the current top for the first free pixel and puts the head just below the solid, switching
    // to falling. Example: top -16, current Y 104, new Y 100: nRow is 83 and nStop is 87; if rows
    // 83 to 85 are solid and 86 is not, Y becomes 102. A column that is solid all the way down
    // leaves the probe going.
    auto ceiling = [&]() {
        int nRow = m.nNewY + b.top - 1;
        int nStop = m.nCurY + b.top - 1;
        bool bFound = ProbeEdge(m.nNewX + b.left, m.nNewX + b.right, m.nStepX, [&](int c) {
            if (attr(c, nRow) != TILEATTR_SOLID)
                return false;
            for (int f = nRow; f <= nStop; ++f)
            {
                if (attr(c, f) != TILEATTR_SOLID)
                {
                    m.nY = f - b.top;
                    m.nState = MOVE_FALLING;
                    return true;
                }
            }
            return false;
        });
        if (!bFound)
            m.nY = m.nNewY;
    };

    // The object stands if some probed column has ground just below the feet but none in the feet
    // row, or, when it is not climbing, the top of a ladder (ladder below, none in the row above);
    // otherwise it falls. Y always takes the new value.
    auto groundSupport = [&]() {
        int nBelow = m.nNewY + b.bottom + 1;
        bool bStands = ProbeEdge(m.nNewX + b.left, m.nNewX + b.right, m.nStepX, [&](int c) {
            int a = attr(c, nBelow);
            if (IsGround(a) && !IsGround(attr(c, m.nNewY + b.bottom)))
                return true;
            return a == TILEATTR_LADDER && m.nState != MOVE_CLIMBING && attr(c, nBelow - 1) != TILEATTR_LADDER;
        });
        if (!bStands)
            m.nState = MOVE_FALLING;
        m.nY = m.nNewY;
    };

    // A marker tile below the new X sets DYNF_ONTILE4. For a column with ground below the new
    // feet, it scans up to the current feet row for the first non-ground pixel and puts the feet
    // there. Example: bottom 15, current Y 100, new Y 110: nBelow is 126; if 120 to 126 are ground
    // and 119 is not, Y becomes 104. Ladder tops land the same way unless the object is climbing.
    auto landing = [&]() {
        int nBelow = m.nNewY + b.bottom + 1;
        if (attr(m.nNewX, nBelow) == TILEATTR_MARKER)
            pObj->AddFlags(DYNF_ONTILE4);
        bool bLanded = ProbeEdge(m.nNewX + b.left, m.nNewX + b.right, m.nStepX, [&](int c) {
            int a = attr(c, nBelow);
            if (IsGround(a))
            {
                for (int f = nBelow; f >= m.nCurY + b.bottom; --f)
                    if (!IsGround(attr(c, f)))
                    {
                        m.nY = f - b.bottom;
                        m.nState = MOVE_GROUND;
                        return true;
                    }
            }
            else if (a == TILEATTR_LADDER && m.nState != MOVE_CLIMBING)
            {
                for (int f = nBelow - 1; f >= m.nCurY + b.bottom + 1; --f)
                    if (attr(c, f) != TILEATTR_LADDER)
                    {
                        m.nY = f - b.bottom;
                        m.nState = MOVE_GROUND;
                        return true;
                    }
            }
            return false;
        });
        if (!bLanded)
            m.nY = m.nNewY;
    };

    // Applies only with MOVEOPT_CENTRE, moving X to the middle of the attribute's width in its
    // tile: shift 4, X 37 and width 16 give a tile left of 32 and X = (64+15)/2 = 39.
    auto centre = [&](int nLadderY) {
        if (!(dwOptions & MOVEOPT_CENTRE))
            return;
        CPlane* pPlane = m_pMainPlane;
        int nTileLeft = (m.nX >> pPlane->GetShiftX()) * (1 << pPlane->GetShiftX());
        m.nX = (nTileLeft + nTileLeft + AttributeWidthAt(m.nX, nLadderY) - 1) / 2;
    };
    auto ladderAbove = [&]() { return attr(m.nX, m.nY + b.top - 1) == TILEATTR_LADDER; };
    // Looks two pixels below the feet.
    auto ladderBelow = [&]() { return attr(m.nX, m.nY + b.bottom + 2) == TILEATTR_LADDER; };
    auto onLadder = [&]() {
        return attr(m.nX, m.nY + b.top - 1) == TILEATTR_LADDER || attr(m.nX, m.nY + b.bottom + 1) == TILEATTR_LADDER;
    };
    // Needs MOVEOPT_LADDERUP and a ladder just above the head.
    auto grabAbove = [&]() {
        if ((dwOptions & MOVEOPT_LADDERUP) && ladderAbove())
        {
            centre(m.nY + b.top - 1);
            m.nState = MOVE_CLIMBING;
            return true;
        }
        return false;
    };

    // After the side check, with MOVEOPT_PLATFORMS, the object list is searched for a platform to
    // land on. The search ends if the object moves upward. A platform counts when its hit box
    // overlaps the new X range, the current feet are no lower than its top, and the new feet reach
    // the row above that top. Landing rests the feet there, links the platform and sets
    // DYNF_RIDES. Tile landing and a ladder grab follow if the object is still airborne.
    auto fall = [&]() {
        sideBlock();
        DWORD dwBlock = m.dwResult & (MOVER_BLOCKED | MOVER_RIGHT | MOVER_LEFT);
        if (dwOptions & MOVEOPT_PLATFORMS)
        {
            CDynamicMgr* pMgr = m_pRoot ? m_pRoot->GetDynamicMgr() : nullptr;
            CObList* pList = pMgr ? &pMgr->GetObjectList() : nullptr;
            POSITION pos = pList ? pList->GetHeadPosition() : nullptr;
            while (pos && HasBox(pObj->GetWorldBox()))
            {
                CDynamic* pPlat = (CDynamic*)pList->GetNext(pos);
                if (pPlat == pObj || !(pPlat->GetTypeBits() & TYPEBITS_PLATFORM) || !HasBox(pPlat->GetHitBox()))
                    continue;
                const RECT& hb = pPlat->GetHitBox();
                if (m.nNewY < m.nCurY)
                    break;
                if ((long long)m.nNewX + b.left > (long long)pPlat->GetX() + hb.right ||
                    (long long)pPlat->GetX() + hb.left > (long long)m.nNewX + b.right)
                    continue;
                long long nTop = (long long)pPlat->GetY() + hb.top;
                long long nMoved = (long long)pPlat->GetExtraWord(DYNX_PLATFORM_DY);
                // A platform that rose this frame (negative DYNX_PLATFORM_DY) lowers the allowed
                // feet line by that amount: with top 200 and DY -3, feet up to 203 still count.
                long long nLimit = nMoved < 0 ? nTop - nMoved : nTop;
                if ((long long)m.nCurY + b.bottom > nLimit)
                    continue;
                long long nFeet = (long long)m.nNewY + b.bottom;
                // Without vertical movement, the feet must be exactly one row above the top; when
                // falling, they may have passed it.
                if (m.nNewY == m.nCurY ? nFeet != nTop - 1 : nFeet < nTop - 1)
                    continue;
                m.nY = (int)(nTop - b.bottom - 1);
                m.nState = MOVE_GROUND;
                pObj->SetLink(pPlat);
                pObj->AddFlags(DYNF_RIDES);
                break;
            }
        }
        if (m.nState != MOVE_GROUND)
            landing();
        if (m.nState != MOVE_GROUND)
            grabAbove();
        // A step that lands drops the side-block bits, so the result reports the landing.
        if (m.nState == MOVE_GROUND && dwBlock)
            m.dwResult &= ~(DWORD)(MOVER_BLOCKED | MOVER_RIGHT | MOVER_LEFT);
    };

    // Rising checks the side, then the ceiling, then a ladder above.
    auto rise = [&]() {
        sideBlock();
        ceiling();
        grabAbove();
    };

    switch (nState)
    {
    // Ground states take the new Y and check the ceiling only when moving up; a ceiling hit makes
    // the object fall. Next come the ladder-up grab, the ladder-down grab (only when up isn't also
    // asked for), and then either the riding check or tile support.
    case MOVE_GROUND:
    case MOVE_GROUND2:
    case MOVE_GROUND5:
    {
        sideBlock();
        m.nY = m.nNewY;
        if (m.nNewY < m.nCurY)
            ceiling();
        if (m.nState == MOVE_FALLING)
            break;
        if (grabAbove())
            break;
        if ((dwOptions & MOVEOPT_LADDERDOWN) && !(dwOptions & MOVEOPT_LADDERUP) && ladderBelow())
        {
            centre(m.nY + b.bottom + 2);
            m.nState = MOVE_CLIMBING;
            break;
        }
        // Riding continues only while the platform still overlaps the new X range and the feet sit
        // exactly one row above its top; otherwise the object is unlinked and falls.
        if (pObj->TestFlags(DYNF_RIDES))
        {
            CDynamic* pPlat = pObj->GetLink();
            bool bKeep = (dwOptions & MOVEOPT_PLATFORMS) && pPlat && (pPlat->GetTypeBits() & TYPEBITS_PLATFORM) &&
                         HasBox(pPlat->GetHitBox()) && HasBox(pObj->GetWorldBox());
            if (bKeep)
            {
                const RECT& hb = pPlat->GetHitBox();
                long long nTop = (long long)pPlat->GetY() + hb.top;
                bKeep = (long long)m.nNewX + b.left <= (long long)pPlat->GetX() + hb.right &&
                        (long long)pPlat->GetX() + hb.left <= (long long)m.nNewX + b.right &&
                        (long long)m.nNewY + b.bottom == nTop - 1;
            }
            if (!bKeep)
            {
                m.nState = MOVE_FALLING;
                pObj->RemoveFlags(DYNF_RIDES);
                pObj->SetLink(nullptr);
            }
            m.nY = m.nNewY;
        }
        else
            groundSupport();
        break;
    }
    case MOVE_RISING:
        rise();
        if (m.nState == MOVE_FALLING)
            m.dwResult |= MOVER_RISEEND;
        break;
    case MOVE_FALLING:
        fall();
        if (m.nState == MOVE_GROUND)
            m.dwResult |= MOVER_LANDED;
        break;
    // Moving down uses tile landing and falls once off the ladder. Moving up checks the ceiling,
    // and once off the ladder it scans the feet column upward for the ladder's top to step onto.
    // The side check runs last in both cases.
    case MOVE_CLIMBING:
        if (m.nNewY > m.nCurY)
        {
            landing();
            if (m.nState != MOVE_GROUND && !onLadder())
                m.nState = MOVE_FALLING;
        }
        else
        {
            ceiling();
            if (!onLadder())
            {
                // The sentinel means no non-ladder pixel was found in the scan.
                int nFound = 0x7FFFFFFF;
                for (int f = m.nCurY + b.bottom; f >= m.nNewY + b.bottom + 1; --f)
                    if (attr(m.nX, f) != TILEATTR_LADDER)
                    {
                        nFound = f + 1;
                        break;
                    }
                if (nFound != 0x7FFFFFFF && nFound > m.nNewY)
                {
                    // Example: bottom 15, current Y 100, new Y 96: scanning 115 to 112, the first
                    // non-ladder pixel at 113 gives nFound 114, so Y becomes 98.
                    m.nY = nFound - b.bottom - 1;
                    m.nState = MOVE_GROUND;
                }
            }
        }
        sideBlock();
        break;
    case MOVE_FREE:
        m.nX = nNewX;
        m.nY = nNewY;
        break;
    // Moving down or staying level is handled as falling, and moving up as rising; afterwards the
    // object returns to airborne unless it landed.
    case MOVE_AIRBORNE:
        if (m.nNewY >= m.nCurY)
        {
            m.nState = MOVE_FALLING;
            fall();
            if (m.nState == MOVE_GROUND)
                m.dwResult |= MOVER_LANDED;
            else if (m.nState == MOVE_FALLING)
                m.nState = MOVE_AIRBORNE;
        }
        else
        {
            m.nState = MOVE_RISING;
            rise();
            if (m.nState == MOVE_FALLING)
                m.dwResult |= MOVER_RISEEND;
            if (m.nState == MOVE_FALLING || m.nState == MOVE_RISING)
                m.nState = MOVE_AIRBORNE;
        }
        break;
    // An unknown state leaves the object unchanged and reports nothing.
    default:
        return 0;
    }

    pObj->SetX(m.nX);
    pObj->SetY(m.nY);
    pObj->SetWord(DYNW_MOVESTATE, m.nState);
    // Blocks, rise ends and landings are all reported as an event as well.
    if (m.dwResult & (MOVER_BLOCKED | MOVER_RISEEND | MOVER_LANDED))
        m.dwResult |= MOVER_EVENT;
    if (pObj->TestFlags(DYNF_ONTILE4))
        m.dwResult |= MOVER_MARKER;
    if (pObj->TestFlags(DYNF_RIDES))
        m.dwResult |= MOVER_RIDING;
    if (m.nX == m.nCurX && m.nY == m.nCurY)
        m.dwResult |= MOVER_STILL;
    return m.dwResult;
}

// Both objects need DYNF_BLOCKS and a box, and the other's type bits must match the mover's
// DYNW_BLOCKMASK. Pairs already overlapping at the current position are skipped, so only new
// overlaps block. The mover's collide logic decides, and having no logic counts as blocking. If it
// blocks, the other object's logic runs too, with its result ignored, and the first blocking
// object ends the search.
BOOL CWorldMgr::ObjectBlocks(CDynamic* pObj, int nNewX, int nNewY)
{
    if (!pObj->TestFlags(DYNF_BLOCKS) || !HasBox(pObj->GetWorldBox()))
        return FALSE;
    CDynamicMgr* pMgr = m_pRoot ? m_pRoot->GetDynamicMgr() : nullptr;
    if (!pMgr)
        return FALSE;
    CObList& list = pMgr->GetObjectList();
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pOther = (CDynamic*)list.GetNext(pos);
        if (pOther == pObj || !pOther->TestFlags(DYNF_BLOCKS) || !HasBox(pOther->GetWorldBox()) ||
            !(pOther->GetTypeBits() & (int)pObj->GetWord(DYNW_BLOCKMASK)))
            continue;
        const RECT& a = pObj->GetWorldBox();
        const RECT& o = pOther->GetWorldBox();
        if (Overlap(a, pObj->GetX(), pObj->GetY(), o, pOther->GetX(), pOther->GetY()) ||
            !Overlap(a, nNewX, nNewY, o, pOther->GetX(), pOther->GetY()))
            continue;
        auto collide = [](CDynamic* pSelf, CDynamic* pWith) {
            pSelf->SetCollidePartner(pWith);
            CLogic* pLogic = pSelf->GetCollideLogic();
            if (!pLogic || !pLogic->GetFunction())
                return 1;
            return pLogic->GetFunction()(pSelf);
        };
        if (collide(pObj, pOther))
        {
            collide(pOther, pObj);
            return TRUE;
        }
    }
    return FALSE;
}

// Moves horizontally first, then vertically at the resulting X, probing the leading edge on each
// axis; platform tiles block unless DYNF_PASSTILE2 is set. On a hit, the edge goes to the first
// free pixel found scanning back toward the current position, or stays put if there is none.
// Example: right 15, current X 100, new X 108: nCol is 123; if 121 and 122 are not free but 120
// is, X becomes 105.
DWORD CWorldMgr::FreeSweep(CDynamic* pObj, int nNewX, int nNewY)
{
    RECT b = pObj->GetWorldBox();
    if (!HasBox(b))
        b = RECT{0, 0, 0, 0};
    int nCurX = pObj->GetX(), nCurY = pObj->GetY();
    int nStepX = Step(pObj, DYNW_STEPX), nStepY = Step(pObj, DYNW_STEPY);
    BOOL bPass2 = pObj->TestFlags(DYNF_PASSTILE2) != 0;
    auto blocks = [&](int x, int y) {
        int a = GetTileAttribute(x, y);
        return a == TILEATTR_SOLID || (a == TILEATTR_PLATFORM && !bPass2);
    };
    DWORD dwResult = 0;
    int nX = nCurX, nY = nCurY;

    if (nNewX != nCurX)
    {
        bool bRight = nNewX > nCurX;
        int nCol = nNewX + (bRight ? b.right : b.left);
        int nEdge = bRight ? b.right : b.left;
        nX = nNewX;
        ProbeEdge(nNewY + b.top, nNewY + b.bottom, nStepY, [&](int r) {
            if (!blocks(nCol, r))
                return false;
            dwResult |= bRight ? (MOVER_BLOCKED | MOVER_RIGHT) : (MOVER_BLOCKED | MOVER_LEFT);
            nX = nCurX;
            if (bRight)
            {
                for (int c = nCol - 1; c > nCurX + b.right; --c)
                    if (GetTileAttribute(c, r) == TILEATTR_FREE)
                    {
                        nX = c - nEdge;
                        break;
                    }
            }
            else
            {
                for (int c = nCol + 1; c < nCurX + b.left; ++c)
                    if (GetTileAttribute(c, r) == TILEATTR_FREE)
                    {
                        nX = c - nEdge;
                        break;
                    }
            }
            // A blocking row that leaves no room stops the probe; otherwise later blocking rows
            // work out X again, so the last one decides.
            return nX == nCurX;
        });
        // Objects are checked at the new X with the current Y, and a block cancels the horizontal
        // move.
        if (nX != nCurX && ObjectBlocks(pObj, nX, nCurY))
        {
            nX = nCurX;
            dwResult |= bRight ? (MOVER_OBJRIGHT | MOVER_OBJECT | MOVER_BLOCKED)
                               : (MOVER_OBJLEFT | MOVER_OBJECT | MOVER_BLOCKED);
        }
    }

    // The vertical pass follows the same rules, reporting a landing when moving down and a rise
    // end when moving up.
    if (nNewY != nCurY)
    {
        bool bDown = nNewY > nCurY;
        int nRow = nNewY + (bDown ? b.bottom : b.top);
        int nEdge = bDown ? b.bottom : b.top;
        nY = nNewY;
        ProbeEdge(nX + b.left, nX + b.right, nStepX, [&](int c) {
            if (!blocks(c, nRow))
                return false;
            dwResult |= bDown ? (MOVER_LANDED | MOVER_BLOCKED) : (MOVER_RISEEND | MOVER_BLOCKED);
            nY = nCurY;
            if (bDown)
            {
                for (int r = nRow - 1; r > nCurY + b.bottom; --r)
                    if (GetTileAttribute(c, r) == TILEATTR_FREE)
                    {
                        nY = r - nEdge;
                        break;
                    }
            }
            else
            {
                for (int r = nRow + 1; r < nCurY + b.top; ++r)
                    if (GetTileAttribute(c, r) == TILEATTR_FREE)
                    {
                        nY = r - nEdge;
                        break;
                    }
            }
            return nY == nCurY;
        });
        // Objects are checked at the final X and Y, and a block cancels the vertical move.
        if (nY != nCurY && ObjectBlocks(pObj, nX, nY))
        {
            nY = nCurY;
            dwResult |= bDown ? (MOVER_OBJDOWN | MOVER_OBJECT | MOVER_BLOCKED)
                              : (MOVER_OBJUP | MOVER_OBJECT | MOVER_BLOCKED);
        }
    }

    pObj->SetX(nX);
    pObj->SetY(nY);
    if (dwResult & MOVER_BLOCKED)
        dwResult |= MOVER_EVENT;
    if (pObj->TestFlags(DYNF_ONTILE4))
        dwResult |= MOVER_MARKER;
    if (pObj->TestFlags(DYNF_RIDES))
        dwResult |= MOVER_RIDING;
    if (nX == nCurX && nY == nCurY)
        dwResult |= MOVER_STILL;
    return dwResult;
}

// ---- Probes ------------------------------------------------------------------------------

BOOL CWorldMgr::IsOnGround(CDynamic* pObj, int nDX)
{
    // Tests one pixel below the feet, nDX pixels across from the object's X.
    return pObj && IsGround(GetTileAttribute(pObj->GetX() + nDX, pObj->GetY() + pObj->GetWorldBox().bottom + 1));
}

BOOL CWorldMgr::IsOnGroundOrLadder(CDynamic* pObj, int nDX)
{
    if (!pObj)
        return FALSE;
    int a = GetTileAttribute(pObj->GetX() + nDX, pObj->GetY() + pObj->GetWorldBox().bottom + 1);
    return IsGround(a) || a == TILEATTR_LADDER;
}

BOOL CWorldMgr::IsSolidAt(CDynamic* pObj, int nDY)
{
    // Tests the object's X at its head row plus nDY.
    return pObj && GetTileAttribute(pObj->GetX(), pObj->GetY() + pObj->GetWorldBox().top + nDY) == TILEATTR_SOLID;
}

int CWorldMgr::GetAttributeAtFeet(CDynamic* pObj, int nDX)
{
    return pObj ? GetTileAttribute(pObj->GetX() + nDX, pObj->GetY() + pObj->GetWorldBox().bottom) : 0;
}

int CWorldMgr::GetAttributeAtHead(CDynamic* pObj, int nDX)
{
    return pObj ? GetTileAttribute(pObj->GetX() + nDX, pObj->GetY() + pObj->GetWorldBox().top) : 0;
}

// Scans down the object's X from the feet row to the plane's bottom for the first ground or ladder
// pixel, and rests the feet just above it. Example: bottom 15, Y 100, ground first at 130 gives Y
// 114. Having no box, no main plane or nothing below gives 0.
int CWorldMgr::DropToGround(CDynamic* pObj)
{
    if (!pObj || !HasBox(pObj->GetWorldBox()) || !m_pMainPlane)
        return 0;
    int nBottom = pObj->GetWorldBox().bottom;
    for (long long y = (long long)pObj->GetY() + nBottom; y < m_pMainPlane->GetHeightPixels(); ++y)
    {
        int a = GetTileAttribute(pObj->GetX(), (int)y);
        if (IsGround(a) || a == TILEATTR_LADDER)
        {
            pObj->SetY((int)(y - 1 - nBottom));
            return 1;
        }
    }
    return 0;
}

// Samples the row every nStep pixels in either direction and always checks the end point too,
// returning 0 at the first solid pixel; a step below 1 becomes 1.
int CWorldMgr::IsLineClear(int nX1, int nY, int nX2, int nStep)
{
    if (nStep < 1)
        nStep = 1;
    if (nX1 <= nX2)
    {
        for (long long x = nX1; x <= nX2; x += nStep)
            if (GetTileAttribute((int)x, nY) == TILEATTR_SOLID)
                return 0;
    }
    else
    {
        for (long long x = nX1; x >= nX2; x -= nStep)
            if (GetTileAttribute((int)x, nY) == TILEATTR_SOLID)
                return 0;
    }
    return GetTileAttribute(nX2, nY) == TILEATTR_SOLID ? 0 : 1;
}
