// The train cars: where each stands behind its vehicle, which image each shows, the
// factory, the base block and its reader, and a car whose sprite is gone.
#include "tests/game/play/trains/TrainCarFixture.h"

#include "game/play/trains/CTrainCarFactory.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/draw/GameSprites.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CSprite.h"
#include "rez/RezFormat.h"

namespace
{
using RezFormat::PutU32;

// Cars made through NewCar are kept in m_cars, so TearDown terminates and deletes them.
class TrainCarsTest : public TrainCarTest
{
protected:
    CTrainCarBase* NewCar(int nType)
    {
        CTrainCarBase* pCar = CTrainCarFactory(nType);
        EXPECT_NE(nullptr, pCar);
        // A null factory result fails the EXPECT and is not kept.
        return pCar ? Keep(pCar) : nullptr;
    }
};

TEST_F(TrainCarsTest, CarsTrailTheirVehicle766PixelsApartByDirection)
{
    struct Case
    {
        int nDirection, nIndex, nX, nY;
    } cases[] = {
        {kDirectionEast, 0, 1252, 220}, {kDirectionEast, 1, 486, 220},  {kDirectionEast, 2, -280, 220},
        {kDirectionWest, 1, 2018, 220}, {kDirectionNorth, 0, 1252, 220}, {kDirectionNorth, 2, 1252, 220 + 2 * 766},
    };
    // Vehicle at (1252, 220). Horizontal cars stand index × 766 behind it: east-bound at x - 766k,
    // west-bound at x + 766k, north-bound at y + 766k.
    m_vehicle.SetPosition(1252, 220);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "direction " << c.nDirection << " index " << c.nIndex);
        CTrainCarBase* pCar = NewCar(kCarTypeEngine);
        ASSERT_TRUE(pCar->Init(&m_vehicle, c.nIndex, 1, c.nDirection));
        EXPECT_EQ(c.nX, pCar->GetScreenX());
        EXPECT_EQ(c.nY, pCar->GetScreenY());
        // North-bound cars run on the vertical axis; east and west run on the horizontal one.
        EXPECT_EQ(c.nDirection == kDirectionNorth ? kAxisVertical : kAxisHorizontal, pCar->GetAxis());
    }
    CTrainCarBase* pLoose = NewCar(kCarTypeBox);
    // A car never initialised has no owner and sits at x 0.
    EXPECT_EQ(0, pLoose->GetScreenX()) << "no owner";
    // Init refuses a null owner.
    EXPECT_FALSE(pLoose->Init(nullptr, 1, 1, kDirectionEast));
}

TEST_F(TrainCarsTest, TheFactoryMakesTheFourTypesAndNothingElse)
{
    // The loop runs from kCarTypeEngine through kCarTypeBox inclusive.
    for (int nType = kCarTypeEngine; nType <= kCarTypeBox; ++nType)
    {
        CTrainCarBase* pCar = NewCar(nType);
        EXPECT_EQ(nType, pCar->GetType());
        EXPECT_EQ(nType == kCarTypeGrid, pCar->IsGridCar());
        EXPECT_EQ(nType == kCarTypeEngine, pCar->IsEngine());
        EXPECT_EQ(nullptr, pCar->GetOwner()) << "constructed, not initialised";
        EXPECT_EQ(nullptr, pCar->GetSprite());
    }
    // Type values 0 and 5 lie outside that range and yield null.
    EXPECT_EQ(nullptr, CTrainCarFactory(0));
    EXPECT_EQ(nullptr, CTrainCarFactory(5));
}

TEST_F(TrainCarsTest, CabooseAndBoxBlocksLoadWithTheirImages)
{
    struct Case
    {
        int nType, nDirection, nVariant;
        const char* pszSet;
    } cases[] = {
        {kCarTypeCaboose, kDirectionWest, 3, "GAME_TRAINS_WEST_CABOOSE"},
        {kCarTypeBox, kDirectionEast, 2, "GAME_TRAINS_EAST_BOX"},
        {kCarTypeBox, kDirectionNorth, 4, "GAME_TRAINS_NORTH_BOX"},
        {kCarTypeEngine, kDirectionEast, 1, "GAME_TRAINS_EAST_ENGINE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszSet);
        CTrainCarBase* pSaved = NewCar(c.nType);
        ASSERT_TRUE(pSaved->Init(&m_vehicle, 4, c.nVariant, c.nDirection));
        // A base block of kCarBaseBlockWords words; Save must fill it exactly.
        BYTE block[kCarBaseBlockWords * 4];
        ASSERT_EQ(block + sizeof(block), pSaved->Save(block, block + sizeof(block)));

        CTrainCarBase* pLoaded = NewCar(c.nType);
        // Load needs an owner, so it is refused until SetOwner.
        EXPECT_EQ(nullptr, pLoaded->Load(block, block + sizeof(block))) << "no owner yet";
        pLoaded->SetOwner(&m_vehicle);
        ASSERT_EQ(block + sizeof(block), pLoaded->Load(block, block + sizeof(block)));
        EXPECT_EQ(4, pLoaded->GetIndex());
        CSprite* pSprite = pLoaded->GetSprite();
        ASSERT_NE(nullptr, pSprite);
        EXPECT_EQ(kCarSpriteId, pSprite->GetID());
        // The loaded car's sprite depth is kCarSpriteDepth plus its index: 4 here.
        EXPECT_EQ(kCarSpriteDepth + 4, pSprite->GetZ()) << "a loaded car's sprite lies at 50 + index";
        EXPECT_EQ(pLoaded, CTrainCarBase::FromSprite(pSprite));
        // ApplyImage picks the set by type and direction and uses the variant as the frame.
        ASSERT_TRUE(pLoaded->ApplyImage(pSprite));
        EXPECT_EQ(FindGameImageSet(c.pszSet), pSprite->GetImageSet());
        EXPECT_EQ(c.nVariant, pSprite->GetFrame());
        EXPECT_EQ(FindGameImage(c.pszSet, c.nVariant), pLoaded->GetImage());
        // A null sprite is refused.
        EXPECT_FALSE(pLoaded->ApplyImage(nullptr));
    }
}

TEST_F(TrainCarsTest, DamagedBaseBlocksAreRefused)
{
    struct Case
    {
        const char* pszWhy;
        DWORD adwWords[4];
        int nBytes;
    } cases[] = {
        {"index beyond the train", {11, 1, kDirectionEast, kAxisHorizontal}, 16},
        {"negative index", {0xFFFFFFFF, 1, kDirectionEast, kAxisHorizontal}, 16},
        {"direction 0", {1, 1, 0, kAxisHorizontal}, 16},
        {"direction 4", {1, 1, 4, kAxisHorizontal}, 16},
        {"axis against the direction", {1, 1, kDirectionNorth, kAxisHorizontal}, 16},
        {"short block", {1, 1, kDirectionEast, kAxisHorizontal}, 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        BYTE block[16];
        // Four words are written, but only nBytes of them are offered to Load: 15 cuts the last
        // word short.
        for (int i = 0; i < 4; ++i)
            PutU32(block + 4 * i, c.adwWords[i]);
        CTrainCarBase* pCar = NewCar(kCarTypeCaboose);
        pCar->SetOwner(&m_vehicle);
        EXPECT_EQ(nullptr, pCar->Load(block, block + c.nBytes));
        // A refused load leaves the car without a sprite.
        EXPECT_EQ(nullptr, pCar->GetSprite());
    }
}

TEST_F(TrainCarsTest, ACarOutlivesItsSpriteAndNumberLabel)
{
    CTrainCarGrid* pCar = NewGridCar();
    ASSERT_NE(nullptr, pCar->GetSprite());
    ASSERT_NE(nullptr, pCar->GetNumberLabel());
    // The station's end of a level removes every sprite of the cars, compacting.
    EXPECT_EQ(2, RemoveSpritesById(kCarSpriteId, true));
    EXPECT_EQ(nullptr, pCar->GetSprite());
    EXPECT_EQ(nullptr, pCar->GetNumberLabel());
    EXPECT_EQ(nullptr, CTrainCarBase::FromSprite(nullptr));
    // Without a sprite, Update still runs, and redraw and fill still report success.
    pCar->Update();
    EXPECT_TRUE(pCar->RedrawOverlay());
    EXPECT_TRUE(pCar->FillAllEmptyCells());
}
} // namespace

// The game-wide bags a grid car draws its image variant (and its feedback words) from go
// on from game to game within a run, so each test starts them as the program started: a
// test that seeds the random source meets the same cars whatever ran before it.
TEST_F(TrainCarsTest, TheNextTestDrawsFromTheGameWideBagsAsTheFirstDid)
{
    // Same seed before each car, so any difference in variant comes from state left over by the
    // first car.
    ZorRandSeed(5);
    CTrainCarGrid* pCar = NewGridCar();
    ASSERT_NE(nullptr, pCar);
    const int nVariant = pCar->GetVariant();
    // What the next test of the program meets.
    TearDown();
    SetUp();
    ZorRandSeed(5);
    pCar = NewGridCar();
    ASSERT_NE(nullptr, pCar);
    EXPECT_EQ(nVariant, pCar->GetVariant());
}
