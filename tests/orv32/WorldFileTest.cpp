// World files: header and body bounds, compressed bodies, planes and their image-set lists,
// tile checks, placed objects, and a table of truncated and corrupted files.
#include "ImageEngineTestSupport.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "WorldWriter.h"
#include "orv32/CBaseTrop.h"
#include "orv32/CObjAreaMgr.h"
#include "orv32/CPlane.h"
#include "orv32/CWorldMgr.h"
#include "platform/CString.h"

#include <functional>

namespace
{
// A do-nothing logic that SetUp registers under the name "test".
int NoLogic(CDynamic*)
{
    return 0;
}

class WorldFileTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        m_orv.GetLogicMgr()->AddLogic(NoLogic, "test", 0);
    }

    CWorldMgr* World() { return m_orv.GetWorldMgr(); }

    // Loads a world image from memory into a 640 x 480 view (0..639, 0..479 inclusive) and returns
    // 1 on success or 0 on refusal.
    int Load(const std::vector<BYTE>& bytes)
    {
        return World()->Load(bytes.data(), (DWORD)bytes.size(), RECT{0, 0, 639, 479});
    }

    // Tests start from this spec: one plane flagged main and one default attribute entry. They
    // then fill in the map, the set list and the objects.
    static WorldSpec OnePlane()
    {
        WorldSpec spec;
        WorldPlaneSpec plane;
        plane.dwFlags = PLANEF_MAIN;
        spec.planes.push_back(plane);
        spec.trops.push_back(WorldTropSpec());
        return spec;
    }
};
} // namespace

TEST_F(WorldFileTest, HeaderSizeAndCompressedBodyMustBeExact)
{
    struct Case
    {
        const char* pszName;
        DWORD dwHeaderSize;
        DWORD dwFlags;
        // The builder adds this to the body size that a compressed header states, so ±1 makes the
        // stated size wrong by one byte.
        int nBodyDelta;
        int nLoads;
    } cases[] = {
        {"header 1524", WORLD_HEADER_SIZE, 0, 0, 1},
        {"header 1525", WORLD_HEADER_SIZE + 1, 0, 0, 0},
        {"compressed, exact size", WORLD_HEADER_SIZE, WORLDF_COMPRESSED, 0, 1},
        {"compressed, one byte more stated", WORLD_HEADER_SIZE, WORLDF_COMPRESSED, 1, 0},
        {"compressed, one byte less stated", WORLD_HEADER_SIZE, WORLDF_COMPRESSED, -1, 0},
    };
    for (const Case& c : cases)
    {
        WorldSpec spec = OnePlane();
        spec.dwHeaderSize = c.dwHeaderSize;
        spec.dwFlags = c.dwFlags;
        // The map gives only cell 0,0, which is set 0, tile 0. Cell 1,0 must read back as
        // TILE_EMPTY.
        spec.planes[0].map = {0x00000000};
        EXPECT_EQ(c.nLoads, Load(BuildWorld(spec, c.nBodyDelta))) << c.pszName;
        // A refused load must leave no main plane behind.
        EXPECT_EQ(c.nLoads == 1, World()->GetMainPlane() != nullptr) << c.pszName;
        if (c.nLoads)
        {
            EXPECT_EQ(0x00000000u, World()->GetMainPlane()->GetTile(0, 0)) << c.pszName;
            EXPECT_EQ(TILE_EMPTY, World()->GetMainPlane()->GetTile(1, 0)) << c.pszName;
            EXPECT_STREQ("test world", World()->GetName());
        }
    }
}

TEST_F(WorldFileTest, TruncatedAndCorruptedFilesAreRefused)
{
    WorldSpec spec = OnePlane();
    WorldObjectSpec obj;
    obj.nX = 10;
    obj.nY = 10;
    spec.planes[0].objects.push_back(obj);
    spec.planes[0].strSets = "TILES";
    const std::vector<BYTE> good = BuildWorld(spec);
    ASSERT_EQ(1, Load(good));
    // BuildWorld recorded in spec where plane 0's record begins, and the edits below patch fields
    // relative to that offset.
    const size_t r = spec.planeRecords[0];

    struct Case
    {
        const char* pszName;
        std::function<void(std::vector<BYTE>&)> edit;
    } cases[] = {
        {"shorter than the header", [](std::vector<BYTE>& v) { v.resize(WORLD_HEADER_SIZE - 1); }},
        {"plane record cut", [&](std::vector<BYTE>& v) { v.resize(r + PLANE_RECORD_SIZE - 1); }},
        {"map cut", [&](std::vector<BYTE>& v) { v.resize(spec.maps[0] + 8); }},
        {"object record cut", [&](std::vector<BYTE>& v) { v.resize(spec.objectRecords[0] + OBJREC_FIXED_SIZE); }},
        {"attribute block cut", [&](std::vector<BYTE>& v) { v.resize(spec.nTrops + TROP_BLOCK_HEAD + 20); }},
        {"plane record size 161", [&](std::vector<BYTE>& v) { PutLe32(v, r + PRO_SIZE, 161); }},
        {"plane count past the data", [](std::vector<BYTE>& v) { PutLe32(v, WHO_PLANECOUNT, 0x7FFFFFFF); }},
        {"plane offset past the data", [](std::vector<BYTE>& v) { PutLe32(v, WHO_PLANES, 0xFFFFFF00); }},
        {"map offset past the data", [&](std::vector<BYTE>& v) { PutLe32(v, r + PRO_MAP, 0xFFFFFFF0); }},
        {"width x height past 32 bits",
         [&](std::vector<BYTE>& v) {
             // 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits.
             PutLe32(v, r + PRO_WIDTH, 0x10000);
             PutLe32(v, r + PRO_HEIGHT, 0x10000);
         }},
        {"tile width 0", [&](std::vector<BYTE>& v) { PutLe32(v, r + PRO_TILEWIDTH, 0); }},
        {"set names without an end", [&](std::vector<BYTE>& v) { PutLe32(v, r + PRO_SETNAMES, (DWORD)v.size() - 1); v.back() = 'A'; }},
        {"object string length past the data",
         [&](std::vector<BYTE>& v) { PutLe32(v, spec.objectRecords[0] + ORO_LEN1, 0xFFFFFFF0); }},
        {"object count past the data", [&](std::vector<BYTE>& v) { PutLe32(v, r + PRO_OBJECTCOUNT, 1000); }},
        {"attribute of type 1", [&](std::vector<BYTE>& v) { PutLe32(v, spec.nTrops + TROP_BLOCK_HEAD, 1); }},
        {"attribute count past the data", [&](std::vector<BYTE>& v) { PutLe32(v, spec.nTrops + TROP_BLOCK_COUNT, 0x40000000); }},
        {"compressed flag on a plain body", [](std::vector<BYTE>& v) { PutLe32(v, WHO_FLAGS, WORLDF_COMPRESSED); }},
    };
    for (const Case& c : cases)
    {
        // Each edit works on a fresh copy of the good image, so exactly one fault is present per
        // case.
        std::vector<BYTE> bad = good;
        c.edit(bad);
        EXPECT_EQ(0, Load(bad)) << c.pszName;
        // A refusal must also undo any partial load: no planes kept and the world not valid.
        EXPECT_EQ(0, World()->GetPlaneCount()) << c.pszName;
        EXPECT_FALSE(World()->IsValid()) << c.pszName;
    }
    // A null buffer of size 0 is refused too.
    EXPECT_EQ(0, World()->LoadMemory(nullptr, 0));
}

TEST_F(WorldFileTest, FilesAndArchiveFormsReadTheSameWorld)
{
    WorldSpec spec = OnePlane();
    spec.dwFlags = WORLDF_COMPRESSED;
    // The compressed image is written as a file, so the path load exercises both reading the file
    // and inflating it.
    std::vector<BYTE> bytes = BuildWorld(spec);
    WriteFile("level.wld", bytes);
    std::string path = (m_dir / "level.wld").string();
    ASSERT_EQ(1, World()->Load(path.c_str(), RECT{0, 0, 639, 479}));
    EXPECT_EQ(1, World()->GetPlaneCount());
    char szName[WORLD_NAME_SIZE];
    // ReadName takes the name straight from the file into a WORLD_NAME_SIZE buffer, without
    // loading the world into World().
    EXPECT_EQ(1, CWorldMgr::ReadName(path.c_str(), szName));
    EXPECT_STREQ("test world", szName);
    // A missing file fails and leaves the world not valid.
    EXPECT_EQ(0, World()->Load((m_dir / "missing.wld").string().c_str(), RECT{0, 0, 639, 479}));
    EXPECT_FALSE(World()->IsValid());
}

TEST_F(WorldFileTest, LastMainPlaneWinsAndSetListsSplitOnSeparators)
{
    AddPicture("A", 0, SolidPicture(32, 32, 0x112233));
    AddPicture("B", 0, SolidPicture(32, 32, 0x112233));
    AddPicture("C", 3, SolidPicture(16, 8, 0x112233));
    WorldSpec spec = OnePlane();
    // The list "A, B/C" becomes three sets, A, B and C. The second plane's "C-A" below becomes
    // two, split on the hyphen.
    spec.planes[0].strSets = "A, B/C";
    WorldPlaneSpec second;
    second.dwFlags = PLANEF_MAIN | PLANEF_TILESFROMIMAGES;
    second.strName = "front";
    second.strSets = "C-A";
    spec.planes.push_back(second);
    ASSERT_EQ(1, Load(BuildWorld(spec)));

    // Both planes are flagged main, and the later one, index 1, ends up as the main plane.
    EXPECT_EQ(1, World()->GetMainIndex());
    CPlane* pBack = World()->GetPlane(0);
    EXPECT_EQ(3, pBack->GetImageSetCount());
    EXPECT_STREQ("C", pBack->GetImageSet(2)->GetName());
    Images()->DeleteImageSet("B");
    // The plane's slot 1 answers null once set B is deleted from the images.
    EXPECT_EQ(nullptr, pBack->GetImageSet(1));
    // The name is given in capitals and the plane is called "front", so the lookup ignores case.
    CPlane* pFront = World()->FindPlane("FRONT");
    ASSERT_EQ(pFront, World()->GetMainPlane());
    EXPECT_EQ(2, pFront->GetImageSetCount());
    // The tile size comes from the first frame of set 0 that has an image (frame 3).
    EXPECT_EQ(16, pFront->GetTileWidth());
    EXPECT_EQ(8, pFront->GetTileHeight());
    // The plane is 4 tiles wide, so its pixel width follows the 16-pixel tile: 4 * 16 = 64.
    EXPECT_EQ(4 * 16, pFront->GetWidthPixels());
}

TEST_F(WorldFileTest, CheckTilesNamesEveryBadCell)
{
    AddPicture("A", 0, SolidPicture(32, 32, 0x112233));
    WorldSpec spec = OnePlane();
    spec.planes[0].strName = "ground";
    spec.planes[0].dwWidth = 2;
    spec.planes[0].dwHeight = 1;
    // A cell holds the image set in its high 16 bits and the tile in its low 16. 0x00010000 asks
    // for set 1 while the plane lists no sets.
    spec.planes[0].map = {0x00010000, TILE_EMPTY};
    ASSERT_EQ(1, Load(BuildWorld(spec)));
    CString strMessages("old text");
    EXPECT_EQ(0, World()->CheckPlanes(&strMessages));
    // The report replaces the earlier "old text" and names the plane, the bad value and the cell
    // as x,y.
    EXPECT_STREQ("Plane ground: Bad map image set value (1) at 0,0\n", (const char*)strMessages);

    spec.planes[0].strSets = "A";
    // Set A has one picture at frame 0, so tile 5 in cell 1,0 is out of range.
    spec.planes[0].map = {0x00000000, 0x00000005};
    ASSERT_EQ(1, Load(BuildWorld(spec)));
    EXPECT_EQ(0, World()->CheckPlanes(&strMessages));
    EXPECT_STREQ("Plane ground: Bad map tile value (5) at 1,0\n", (const char*)strMessages);
    // Without a message string the check still answers 0.
    EXPECT_EQ(0, World()->CheckPlanes(nullptr));
}

TEST_F(WorldFileTest, PlacedObjectsSleepInTheGridAndSkipTheOnesOutside)
{
    WorldSpec spec = OnePlane();
    WorldObjectSpec outside, unknownLogic, kept;
    // The default plane is 4 tiles of 32 pixels, so x = 128 is one past its last pixel.
    outside.nX = 4 * 32; // the plane's pixel width: outside
    unknownLogic.strLogic = "nobody";
    kept.dwID = 7;
    kept.strName = "door";
    kept.nX = 40;
    kept.nY = 50;
    // Left and right of 0 count as no box, so the hit box reads back as ORV_UNSET below.
    kept.rcHitBox = {0, -4, 0, 4}; // left and right 0: no box
    kept.rcWorldBox = {-3, -6, 3, 0};
    spec.planes[0].objects = {outside, unknownLogic, kept};
    ASSERT_EQ(1, Load(BuildWorld(spec)));

    CDynamicMgr* pMgr = m_orv.GetDynamicMgr();
    // Placed objects start asleep: none are active, and only the kept one is saved. The object
    // outside the plane and the one with the unknown logic are dropped.
    EXPECT_EQ(0, pMgr->GetCount());
    ASSERT_EQ(1, pMgr->GetSavedCount());
    CObjAreaMgr* pAreas = World()->GetMainPlane()->GetObjectAreas();
    ASSERT_NE(nullptr, pAreas);
    CDynamic* pObj = pAreas->GetFirstObject();
    ASSERT_NE(nullptr, pObj);
    EXPECT_EQ(nullptr, pAreas->GetNextObject());
    EXPECT_EQ(7, pObj->GetID());
    EXPECT_STREQ("door", pObj->GetName());
    EXPECT_TRUE(pObj->TestFlags(DYNF_WORLD));
    EXPECT_EQ(ORV_UNSET, pObj->GetHitBox().left);
    EXPECT_EQ(-3, pObj->GetWorldBox().left);

    // Waking the plane's objects makes one active.
    EXPECT_EQ(1, World()->GetMainPlane()->WakeNear());
    EXPECT_EQ(1, pMgr->GetCount());
    // Loading again deletes what the first load placed, awake or asleep.
    ASSERT_EQ(1, Load(BuildWorld(spec)));
    pMgr->Clear();
    EXPECT_EQ(0, pMgr->GetSavedCount());
}

TEST_F(WorldFileTest, ProgramPlanesAndViewSize)
{
    // Init readies an empty 640 x 480 world, so planes can be added by the program.
    ASSERT_EQ(1, World()->Init(640, 480));
    CPlane* pA = World()->AddPlane(4, 4, 32, 32, 100, 100, "a");
    CPlane* pB = World()->AddPlane(4, 4, 32, 32, 100, 100, "b");
    ASSERT_TRUE(pA && pB);
    // A plane 0 tiles wide is refused.
    EXPECT_EQ(nullptr, World()->AddPlane(0, 4, 32, 32, 100, 100, "none"));
    World()->SetMainPlane(0);
    EXPECT_EQ(pA, World()->GetMainPlane());
    // Moving plane 0 to index 1 carries the main flag with it, so the main index follows.
    EXPECT_EQ(1, World()->MovePlane(0, 1));
    EXPECT_EQ(1, World()->GetMainIndex());
    // A view width of 0 is refused, and the view keeps its 640-pixel width (right = 639).
    EXPECT_EQ(0, World()->SetViewSize(0, 600));
    RECT rc;
    World()->GetViewRect(rc);
    EXPECT_EQ(639, rc.right);
    // Index 1 now holds pA; deleting it makes pB, the only plane left, the main plane.
    EXPECT_EQ(1, World()->DeletePlane(1));
    EXPECT_EQ(pB, World()->GetMainPlane());
    // An index past the plane count is refused.
    EXPECT_EQ(0, World()->DeletePlane(5));
}

namespace
{
// A plain world image as a compressed one: its header flagged and stating the body's size,
// then the body deflated.
std::vector<BYTE> Compressed(std::vector<BYTE> plain)
{
    // Sets the compressed flag and states the body's plain size in the header. The header itself
    // stays uncompressed.
    PutLe32(plain, WHO_FLAGS, GetLe32(plain, WHO_FLAGS) | WORLDF_COMPRESSED);
    DWORD dwBody = (DWORD)(plain.size() - WORLD_HEADER_SIZE);
    PutLe32(plain, WHO_BODYSIZE, dwBody);
    std::vector<BYTE> out(plain.begin(), plain.begin() + WORLD_HEADER_SIZE);
    // Allows room for deflated output a little larger than the body, for data that does not
    // compress.
    std::vector<BYTE> packed(dwBody + dwBody / 100 + 64);
    // Compress's return value is the packed length, and only that many bytes are appended after
    // the header.
    DWORD dwPacked = CWorldMgr::Compress(&plain[WORLD_HEADER_SIZE], dwBody, packed.data(), (DWORD)packed.size());
    out.insert(out.end(), packed.begin(), packed.begin() + dwPacked);
    return out;
}
} // namespace

TEST_F(WorldFileTest, CompressedBodiesAreInflatedOnlyAsFarAsThePlanesUseThem)
{
    WorldSpec spec = OnePlane();
    const std::vector<BYTE> plain = BuildWorld(spec);
    ASSERT_EQ(1, Load(Compressed(plain)));

    // 1.5 KB that states a body of 4 GiB, or one byte over the ceiling: refused before any
    // allocation.
    for (DWORD dwStated : {0xFFFFFFFFu, (DWORD)WORLD_MAX_BODY + 1})
    {
        // Only the stated size changes; the deflated bytes stay the same.
        std::vector<BYTE> bad = Compressed(plain);
        PutLe32(bad, WHO_BODYSIZE, dwStated);
        EXPECT_EQ(0, Load(bad)) << dwStated;
    }

    // A body that really inflates to 8 MiB more than its plane uses: the planes stop the
    // inflating long before its end, and the world is refused.
    std::vector<BYTE> padded = plain;
    // Appends 8 MiB of zeros, which the planes never read.
    padded.resize(plain.size() + (8u << 20), 0);
    // Loading still fails, because the body holds far more than its planes use.
    EXPECT_EQ(0, Load(Compressed(padded)));

    CWorldInflater inflater;
    std::vector<BYTE> image = Compressed(padded);
    // Init takes the header, the deflated body and the body's stated plain size.
    ASSERT_EQ(1, inflater.Init(image.data(), WORLD_HEADER_SIZE, image.data() + WORLD_HEADER_SIZE,
                               (DWORD)(image.size() - WORLD_HEADER_SIZE), (DWORD)(padded.size() - WORLD_HEADER_SIZE)));
    // Reach counts from the start of the image, header included, and must produce at least that
    // many bytes. The limit checked below shows it inflates only a little past what was asked.
    ASSERT_TRUE(inflater.Reach(plain.size()));
    EXPECT_LT(inflater.GetInflated(), plain.size() + (256u << 10));
    // The inflated body must match the plain body byte for byte.
    EXPECT_EQ(0, memcmp(inflater.GetData() + WORLD_HEADER_SIZE, plain.data() + WORLD_HEADER_SIZE,
                        plain.size() - WORLD_HEADER_SIZE));
    // Finish answers false while part of the stated body is still deflated.
    EXPECT_FALSE(inflater.Finish()); // the rest was never asked for
    EXPECT_LT(inflater.GetInflated(), plain.size() + (256u << 10));
    // Reaching the full padded size inflates everything, and after that Finish succeeds.
    EXPECT_TRUE(inflater.Reach(padded.size()));
    EXPECT_TRUE(inflater.Finish());
    // One byte past the stated size can never be reached.
    EXPECT_FALSE(inflater.Reach(padded.size() + 1));

    CWorldInflater cut;
    // Only the first 100 deflated bytes are given, so the full size cannot be reached.
    ASSERT_EQ(1, cut.Init(image.data(), WORLD_HEADER_SIZE, image.data() + WORLD_HEADER_SIZE, 100,
                          (DWORD)(padded.size() - WORLD_HEADER_SIZE)));
    EXPECT_FALSE(cut.Reach(padded.size()));
    CWorldInflater tooBig;
    // A stated size one over WORLD_MAX_BODY is refused by Init itself.
    EXPECT_EQ(0, tooBig.Init(image.data(), WORLD_HEADER_SIZE, image.data(), 1, WORLD_MAX_BODY + 1));
}

TEST_F(WorldFileTest, EachPlaneLetsGoOfItsOwnPlacedObjects)
{
    // One placed object on each plane; every way of emptying the world must delete each
    // object once and leave no grid pointing at it.
    enum Way
    {
        kTerm,
        kReload,
        kClear,
        kObjectsCleared
    };
    for (int nPlanes : {2, 3})
    {
        for (Way way : {kTerm, kReload, kClear, kObjectsCleared})
        {
            SCOPED_TRACE(testing::Message() << nPlanes << " planes, way " << way);
            WorldSpec spec;
            for (int n = 0; n < nPlanes; ++n)
            {
                WorldPlaneSpec plane;
                // Only plane 0 is main; each plane gets one object, with its own ID and x.
                plane.dwFlags = n == 0 ? PLANEF_MAIN : 0;
                WorldObjectSpec obj;
                obj.dwID = (DWORD)(n + 1);
                obj.nX = 10 + n;
                obj.nY = 10;
                plane.objects.push_back(obj);
                spec.planes.push_back(plane);
            }
            std::vector<BYTE> bytes = BuildWorld(spec);
            ASSERT_EQ(1, Load(bytes));
            CDynamicMgr* pMgr = m_orv.GetDynamicMgr();
            // Each plane's object is saved once, so the saved count equals the plane count.
            ASSERT_EQ(nPlanes, pMgr->GetSavedCount());
            switch (way)
            {
            case kTerm:
                World()->Term();
                EXPECT_EQ(0, pMgr->GetSavedCount());
                break;
            case kReload:
                // Reloading deletes the old objects before placing the new ones, so the count
                // stays nPlanes rather than doubling.
                ASSERT_EQ(1, Load(bytes));
                EXPECT_EQ(nPlanes, pMgr->GetSavedCount());
                break;
            case kClear:
                World()->Clear();
                EXPECT_EQ(0, pMgr->GetSavedCount());
                break;
            case kObjectsCleared:
                pMgr->Clear();
                EXPECT_EQ(0, pMgr->GetSavedCount());
                // Clearing the objects must also empty each plane's grid, so that no grid is left
                // pointing at a deleted object.
                for (int n = 0; n < World()->GetPlaneCount(); ++n)
                    EXPECT_EQ(nullptr, World()->GetPlane(n)->GetObjectAreas()->GetFirstObject());
                break;
            }
            // The world goes again with whatever it still holds.
            World()->Term();
            // Term after any way leaves nothing saved. Init then readies the world for the next
            // loop.
            EXPECT_EQ(0, pMgr->GetSavedCount());
            ASSERT_EQ(1, World()->Init(640, 480));
        }
    }
}
