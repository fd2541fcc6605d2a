/*
 * Implements the shared part of a train car: its link to the owning vehicle, its screen position,
 * its picture, its sprite and its save block. The position is the vehicle's point moved
 * kCarSpacing pixels per car index against the direction of travel. The picture comes from a table
 * of image set names looked up by car type and direction. The sprite lives in the engine's dynamic
 * manager and runs the car logic, with this car stored in that logic record's pointer word; the
 * car keeps only the serial. GetSprite looks that serial up on every call, so a sprite removed
 * elsewhere reads as null, and FromSprite follows the pointer word back from a sprite to its car.
 * Init, or SetOwner followed by Load, must come before the position and sprite calls.
 */
#include "game/play/trains/CTrainCarBase.h"

#include "game/play/trains/CVehicle.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameImages.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "orv32/OrvTypes.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::HasRoom;
using RezFormat::PutU32;

namespace
{
// The highest car index a train has (an engine and ten cars).
const int kMaxCarIndex = 10;

// Rows are car types 1 to 4 and columns are directions 1 to 3, both shifted to 0-based. Example:
// grid car 3 going east 2 gives row 2, column 1, "GAME_TRAINS_EAST_CARS".
const char* const kImageSets[4][3] = {
    {"GAME_TRAINS_NORTH_ENGINE", "GAME_TRAINS_EAST_ENGINE", "GAME_TRAINS_WEST_ENGINE"},
    {"GAME_TRAINS_NORTH_CABOOSE", "GAME_TRAINS_EAST_CABOOSE", "GAME_TRAINS_WEST_CABOOSE"},
    {"GAME_TRAINS_NORTH_CARS", "GAME_TRAINS_EAST_CARS", "GAME_TRAINS_WEST_CARS"},
    {"GAME_TRAINS_NORTH_BOX", "GAME_TRAINS_EAST_BOX", "GAME_TRAINS_WEST_BOX"},
};

// Null while no engine object exists; every caller here checks for it.
CDynamicMgr* DynamicMgr()
{
    return g_pOrv ? g_pOrv->GetDynamicMgr() : nullptr;
}

// Only north is vertical. East, west and any out-of-range direction count as horizontal.
int AxisOf(int nDirection)
{
    return nDirection == kDirectionNorth ? kAxisVertical : kAxisHorizontal;
}
} // namespace

const char* GetCarImageSetName(int nType, int nDirection)
{
    // The range check keeps the 0-based index inside the 4 by 3 table. Type 0 or direction 4, for
    // example, gives null.
    if (nType < kCarTypeEngine || nType > kCarTypeBox || nDirection < kDirectionNorth || nDirection > kDirectionWest)
        return nullptr;
    return kImageSets[nType - 1][nDirection - 1];
}

CTrainCarBase::CTrainCarBase()
    : m_pOwner(nullptr), m_dwSpriteSerial(0), m_nIndex(0), m_nVariant(0), m_nDirection(0), m_nAxis(0)
{
}

CTrainCarBase::~CTrainCarBase()
{
    CTrainCarBase::Term();
}

bool CTrainCarBase::Init(CVehicle* pOwner, int nIndex, int nVariant, int nDirection)
{
    if (!pOwner)
        return false;
    // Clear is virtual, so a derived car resets its own fields here too before the base fields are
    // set.
    Clear();
    return InitBase(pOwner, nIndex, nVariant, nDirection);
}

bool CTrainCarBase::InitBase(CVehicle* pOwner, int nIndex, int nVariant, int nDirection)
{
    m_pOwner = pOwner;
    m_nIndex = nIndex;
    m_nVariant = nVariant;
    m_nDirection = nDirection;
    // The axis is always derived from the direction. Load refuses a block where the two disagree.
    m_nAxis = AxisOf(nDirection);
    return CreateSprite(kCarSpriteDepth);
}

void CTrainCarBase::Term()
{
    CTrainCarBase::Clear();
}

void CTrainCarBase::Clear()
{
    m_pOwner = nullptr;
    // The sprite itself is not touched. Only the serial is dropped, so GetSprite returns null
    // afterwards.
    m_dwSpriteSerial = 0;
    m_nAxis = 0;
}

CImageSet* CTrainCarBase::GetImageSet() const
{
    const char* pszName = GetCarImageSetName(GetType(), m_nDirection);
    return pszName ? FindGameImageSet(pszName) : nullptr;
}

CImage* CTrainCarBase::GetImage() const
{
    CImageSet* pSet = GetImageSet();
    // m_nVariant selects the frame. A variant the set lacks yields whatever GetFrame gives for it.
    return pSet ? pSet->GetFrame(m_nVariant) : nullptr;
}

bool CTrainCarBase::ApplyImage(CSprite* pSprite)
{
    CImageSet* pSet = GetImageSet();
    if (!pSprite || !pSet)
        return false;
    pSprite->SetImageSetPtr(pSet, m_nVariant);
    return true;
}

void CTrainCarBase::Update()
{
}

bool CTrainCarBase::RedrawOverlay()
{
    return true;
}

bool CTrainCarBase::RefreshOverlay()
{
    return true;
}

BYTE* CTrainCarBase::Save(BYTE* pPos, const BYTE* pEnd) const
{
    // The whole 16-byte block is checked before any byte is written, so a short buffer leaves it
    // untouched.
    if (!HasRoom(pPos, pEnd, (uint64_t)(kCarBaseBlockWords * 4)))
        return nullptr;
    PutU32(pPos, (DWORD)m_nIndex);
    PutU32(pPos + 4, (DWORD)m_nVariant);
    PutU32(pPos + 8, (DWORD)m_nDirection);
    PutU32(pPos + 12, (DWORD)m_nAxis);
    return pPos + kCarBaseBlockWords * 4;
}

const BYTE* CTrainCarBase::Load(const BYTE* pPos, const BYTE* pEnd)
{
    // The owner is required because the sprite is made below and the screen position depends on
    // the owner.
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kCarBaseBlockWords * 4 || !m_pOwner)
        return nullptr;
    const int nIndex = (int)GetU32(pPos);
    const int nVariant = (int)GetU32(pPos + 4);
    const int nDirection = (int)GetU32(pPos + 8);
    const int nAxis = (int)GetU32(pPos + 12);
    // The index sets the sprite's depth and the car's place; the direction picks the image
    // set and the axis must follow from it.
    if (nIndex < 0 || nIndex > kMaxCarIndex || nDirection < kDirectionNorth || nDirection > kDirectionWest ||
        nAxis != AxisOf(nDirection))
        return nullptr;
    m_nIndex = nIndex;
    m_nVariant = nVariant;
    m_nDirection = nDirection;
    m_nAxis = nAxis;
    // Unlike Init, a loaded car's sprite sits at depth 50 + index. Example: car 3 lies at depth
    // 53.
    if (!CreateSprite(kCarSpriteDepth + nIndex))
        return nullptr;
    return pPos + kCarBaseBlockWords * 4;
}

int CTrainCarBase::GetScreenX() const
{
    if (!m_pOwner)
        return 0;
    switch (m_nDirection)
    {
    case kDirectionEast:
        // Each car trails the vehicle's point against its travel. Example: going east with the
        // owner at x 1000, car 2 is at 1000 - 1532 = -532. Going west it would be at 2532.
        return m_pOwner->GetX() - kCarSpacing * m_nIndex;
    case kDirectionWest:
        return m_pOwner->GetX() + kCarSpacing * m_nIndex;
    default:
        return m_pOwner->GetX();
    }
}

int CTrainCarBase::GetScreenY() const
{
    if (!m_pOwner)
        return 0;
    // Only a north-bound train spreads its cars along y. East and west keep the owner's y.
    if (m_nDirection == kDirectionNorth)
        return m_pOwner->GetY() + kCarSpacing * m_nIndex;
    return m_pOwner->GetY();
}

CSprite* CTrainCarBase::GetSprite() const
{
    CDynamicMgr* pMgr = DynamicMgr();
    if (!pMgr || !m_dwSpriteSerial)
        return nullptr;
    // The type check keeps a serial now held by another kind of object from being cast to a
    // sprite.
    CDynamic* pObj = pMgr->FindSpriteBySerial(m_dwSpriteSerial);
    return pObj && pObj->GetType() == ORVTYPE_SPRITE ? static_cast<CSprite*>(pObj) : nullptr;
}

CTrainCarBase* CTrainCarBase::FromSprite(CSprite* pSprite)
{
    // Number labels share the object id: only a sprite running the car logic holds a car.
    CLogic* pLogic = pSprite && pSprite->GetID() == kCarSpriteId ? pSprite->GetLogic() : nullptr;
    CLogicMgr* pLogics = g_pOrv ? g_pOrv->GetLogicMgr() : nullptr;
    // The car logic is found by name on each call and compared by function, so a sprite running
    // another logic is refused.
    CLogic* pCarLogic = pLogics ? pLogics->FindLogic(TRAIN_CAR_LOGIC_NAME) : nullptr;
    if (!pLogic || !pCarLogic || pLogic->GetFunction() != pCarLogic->GetFunction())
        return nullptr;
    // Returns whatever CreateSprite stored in the pointer word; a car sprite whose word was
    // cleared gives null.
    return static_cast<CTrainCarBase*>(pLogic->GetPointerWord(kCarLogicPointerWord));
}

bool CTrainCarBase::CreateSprite(int nZ)
{
    // Reset first, so that a failed creation never leaves the serial of an earlier sprite behind.
    m_dwSpriteSerial = 0;
    CDynamicMgr* pMgr = DynamicMgr();
    CSprite* pSprite = pMgr ? pMgr->CreateByLogicName(kCarSpriteId, 0, 0, nZ, TRAIN_CAR_LOGIC_NAME, 0) : nullptr;
    if (!pSprite || !pSprite->GetLogic())
        return false;
    // Storing this car in the logic record is what FromSprite reads back; the serial is what
    // GetSprite looks up.
    pSprite->GetLogic()->SetPointerWord(kCarLogicPointerWord, this);
    m_dwSpriteSerial = pSprite->GetSerial();
    return true;
}
