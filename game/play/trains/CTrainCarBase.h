// One car of a train: the engine, a grid car (CTrainCarGrid.h), the caboose or the box car.
// A car knows its vehicle and its place behind the engine, works out its screen position
// from them, names the image its sprite shows and saves itself. Made by CTrainCarFactory
// and owned by its vehicle; the car's sprite (object id 1501) belongs to the dynamic
// manager, so the car keeps only its serial and tolerates it being gone. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CImage;
class CImageSet;
class CSprite;
class CVehicle;

// Car types, as GetType returns them and the save blocks store them.
const int kCarTypeEngine = 1;
const int kCarTypeCaboose = 2;
const int kCarTypeGrid = 3;
const int kCarTypeBox = 4;
// Directions of a vehicle and its cars.
const int kDirectionNorth = 1;
const int kDirectionEast = 2;
const int kDirectionWest = 3;
// Axes: vertical (north-bound), horizontal.
const int kAxisVertical = 1;
const int kAxisHorizontal = 2;
// Pixels from one car's position to the next one's.
const int kCarSpacing = 766;
// Engine object id of car sprites and car-number labels; depth of a new car's sprite (a
// loaded car's sprite lies at this depth + its index).
const int kCarSpriteId = 1501;
const int kCarSpriteDepth = 50;
// The logic every car sprite runs, and the pointer word of its record that holds the car.
#define TRAIN_CAR_LOGIC_NAME "TrainCarLogic"
const int kCarLogicPointerWord = 0;
// Words of a car's base block: index, image variant, direction, axis.
const int kCarBaseBlockWords = 4;

class CTrainCarBase
{
public:
    CTrainCarBase();
    // Runs Term (not the override's: a derived part is gone by then; the owner calls Term
    // first).
    virtual ~CTrainCarBase();
    CTrainCarBase(const CTrainCarBase&) = delete;
    CTrainCarBase& operator=(const CTrainCarBase&) = delete;

    // Stores the owner and the place, creates the car's sprite (TRAIN_CAR_LOGIC_NAME at
    // depth kCarSpriteDepth) and puts the car into its logic record. False for a null
    // owner or when the sprite cannot be made.
    virtual bool Init(CVehicle* pOwner, int nIndex, int nVariant, int nDirection);
    // Clear; the sprite stays with the dynamic manager (the station removes it).
    virtual void Term();
    // Owner, sprite serial and axis cleared.
    virtual void Clear();
    virtual int GetType() const = 0;
    // The engine's image set for the type and direction; null for another type or
    // direction or when the set is missing.
    virtual CImageSet* GetImageSet() const;
    // Frame image variant of that set; null without it.
    virtual CImage* GetImage() const;
    // Gives the sprite the car's picture. False for a null sprite or a missing set.
    virtual bool ApplyImage(CSprite* pSprite);
    // Per-frame work, called by the vehicle after its own; nothing here.
    virtual void Update();
    // After the display's image sets were recreated / after a display change. True here.
    virtual bool RedrawOverlay();
    virtual bool RefreshOverlay();
    // Writes the block, never past pEnd; the byte after it, null for null or when it does
    // not fit.
    virtual BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    // Reads the block from pPos, never past pEnd, and creates the sprite at depth
    // kCarSpriteDepth + index. SetOwner must come first. The byte after it; null for a
    // null position, no owner, a short or damaged block (index outside 0..10, a direction
    // outside 1..3, an axis that does not follow from it) or when the sprite cannot be made.
    virtual const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

    // Screen position from the owner's: north (x, y + 766 i), east (x - 766 i, y), west
    // (x + 766 i, y); 0 without an owner.
    int GetScreenX() const;
    int GetScreenY() const;

    void SetOwner(CVehicle* pOwner) { m_pOwner = pOwner; }
    CVehicle* GetOwner() const { return m_pOwner; }
    int GetIndex() const { return m_nIndex; }
    int GetVariant() const { return m_nVariant; }
    int GetDirection() const { return m_nDirection; }
    int GetAxis() const { return m_nAxis; }
    bool IsGridCar() const { return GetType() == kCarTypeGrid; }
    bool IsEngine() const { return GetType() == kCarTypeEngine; }

    // The car's sprite while the dynamic manager still has it; null otherwise.
    CSprite* GetSprite() const;
    DWORD GetSpriteSerial() const { return m_dwSpriteSerial; }
    // The car a car sprite's logic record points at; null for null or another sprite.
    static CTrainCarBase* FromSprite(CSprite* pSprite);

protected:
    // Creates the car sprite at depth nZ and links it with the car; false on failure.
    bool CreateSprite(int nZ);
    // The base block's own Init / Load part, without the class's Clear.
    bool InitBase(CVehicle* pOwner, int nIndex, int nVariant, int nDirection);

private:
    CVehicle* m_pOwner;
    DWORD m_dwSpriteSerial;
    int m_nIndex;
    int m_nVariant;
    int m_nDirection;
    int m_nAxis;
};

// The engine, the caboose and the box car: a body image and the base block.
class CTrainCarEngine : public CTrainCarBase
{
public:
    int GetType() const override { return kCarTypeEngine; }
};

class CTrainCarCaboose : public CTrainCarBase
{
public:
    int GetType() const override { return kCarTypeCaboose; }
};

class CTrainCarBox : public CTrainCarBase
{
public:
    int GetType() const override { return kCarTypeBox; }
};

// The engine's image set name of a car type and direction; null for others.
const char* GetCarImageSetName(int nType, int nDirection);
