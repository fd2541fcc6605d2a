// Saved engine state: round trips with links and data blocks, objects left out, the hook's
// phases, failed saves that keep the previous file, and truncated or corrupted files.
#include "ImageEngineTestSupport.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CArchiver.h"
#include "orv32/CMultiSprite.h"
#include "orv32/CPlane.h"
#include "orv32/CProg.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CSprite.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "orv32/CWorldMgr.h"
#include "WorldWriter.h"
#include "orv32/OrvStateFormat.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// Registered in SetUp under the name "test". Objects are created by that logic name, and loads
// look the logic up by the same name.
int NoLogic(CDynamic*)
{
    return 0;
}

// These globals persist across tests, so SetUp clears them. g_nFailPhase names the one phase at
// which Hook returns 0. Its value 0 matches none of the phases recorded here, so with 0 no phase
// fails.
std::vector<int> g_phases;
int g_nFailPhase = 0;

int Hook(COrv*, CArchiver*, int nPhase, LPARAM, LPARAM)
{
    g_phases.push_back(nPhase);
    // Hook never touches the archiver. It only records the phase, and its return value decides
    // whether the save or load goes on.
    return nPhase != g_nFailPhase;
}

std::vector<BYTE> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file yields an empty vector, so comparing it with a saved copy fails
    // instead of crashing.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

class SavedStateTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        g_phases.clear();
        g_nFailPhase = 0;
        // The "test" logic and the main plane must exist in every test. The save is refused
        // without a world, as the failed-save test shows after World()->Clear().
        m_orv.GetLogicMgr()->AddLogic(NoLogic, "test", 0);
        // Saved state always carries the world's main plane.
        ASSERT_NE(nullptr, World()->AddPlane(4, 4, 32, 32, 100, 100, "main"));
        World()->SetMainPlane(0);
        m_strFile = (m_dir / "state.sav").string();
    }
    CWorldMgr* World() { return m_orv.GetWorldMgr(); }
    CDynamicMgr* Objects() { return m_orv.GetDynamicMgr(); }
    // The position comes from the ID. For example, Make(1, 5) creates object 1 at (10, 20) with z
    // 5, and GetX() == 10 is checked after the load.
    CDynamic* Make(int nID, int nZ)
    {
        return Objects()->CreateByLogicName(nID, nID * 10, nID * 20, nZ, "test", 0);
    }
    CDynamic* FindByID(int nID) { return Objects()->FindSpriteByID(nID); }

    std::string m_strFile;
};
} // namespace

TEST_F(SavedStateTest, LinkedObjectsAndDataBlocksSurviveARoundTrip)
{
    CDynamic* pA = Make(1, 5);
    CDynamic* pB = Make(2, 6);
    CDynamic* pHidden = Make(3, 7);
    pA->SetLink(pB);
    pB->SetLink(pA);
    pA->GetLogic()->SetTarget(pB);
    pA->GetLogic()->SetWord(40, 1234);
    // The block is allocated with new[] and handed to the logic. The test never frees it.
    BYTE* pBlock = new BYTE[3]{7, 8, 9};
    pB->GetLogic()->SetDataBlock(pBlock, 3);
    pB->SetName("bee");
    // Only pHidden is marked not-saved. So the header counts 2 objects, and ID 3 is absent after
    // the load.
    pHidden->AddFlags(DYNF_NOTSAVED);
    World()->GetMainPlane()->SetTile(1, 1, 0x00020003);

    ASSERT_EQ(1, m_orv.SaveState(Hook, m_strFile.c_str(), "slot one", 0));
    // Saving calls the hook with phases 1, 3, 4 and 5, in that order. Loading (checked below)
    // calls it with 2, 6, 7 and 8.
    EXPECT_EQ((std::vector<int>{1, 3, 4, 5}), g_phases);
    BYTE abHeader[STATE_HEADER_SIZE];
    ASSERT_EQ(1, m_orv.ReadStateHeader(m_strFile.c_str(), abHeader, nullptr, 0));
    EXPECT_EQ(2u, GetLe32(std::vector<BYTE>(abHeader, abHeader + STATE_HEADER_SIZE), SHO_COUNT));
    EXPECT_STREQ("slot one", (const char*)abHeader + SHO_NAME);

    // The tile is cleared before the load, so a restored 0x00020003 can only have come from the
    // file.
    World()->GetMainPlane()->SetTile(1, 1, TILE_EMPTY);
    g_phases.clear();
    ASSERT_EQ(1, m_orv.LoadState(Hook, m_strFile.c_str(), 0));
    EXPECT_EQ((std::vector<int>{2, 6, 7, 8}), g_phases);
    EXPECT_EQ(2, Objects()->GetCount());
    CDynamic* pA2 = FindByID(1);
    CDynamic* pB2 = FindByID(2);
    ASSERT_TRUE(pA2 && pB2);
    EXPECT_EQ(nullptr, FindByID(3));
    EXPECT_EQ(pB2, pA2->GetLink());
    EXPECT_EQ(pA2, pB2->GetLink());
    EXPECT_EQ(pB2, pA2->GetLogic()->GetTarget());
    EXPECT_EQ(1234, (int)pA2->GetLogic()->GetWord(40));
    ASSERT_EQ(3u, pB2->GetLogic()->GetDataSize());
    EXPECT_EQ(9, pB2->GetLogic()->GetDataBlock()[2]);
    EXPECT_STREQ("bee", pB2->GetName());
    EXPECT_EQ(10, pA2->GetX());
    EXPECT_EQ(0x00020003u, World()->GetMainPlane()->GetTile(1, 1));
}

TEST_F(SavedStateTest, AFailedSaveIsReportedAndKeepsThePreviousFile)
{
    Make(1, 0);
    ASSERT_EQ(1, m_orv.SaveState(Hook, m_strFile.c_str(), "first", 0));
    std::vector<BYTE> before = ReadAll(m_strFile);
    Make(2, 0);
    // Phase 4 falls in the middle of a save. Failing there must return 0 and leave the first
    // save's bytes untouched.
    g_nFailPhase = 4;
    EXPECT_EQ(0, m_orv.SaveState(Hook, m_strFile.c_str(), "second", 0));
    EXPECT_EQ(before, ReadAll(m_strFile));

    g_nFailPhase = 0;
    // Two more refusals follow. A path in a folder that does not exist cannot be written, and
    // after World()->Clear() there is nothing to save. Neither may alter the existing file.
    EXPECT_EQ(0, m_orv.SaveState(Hook, (m_dir / "no such folder" / "state.sav").string().c_str(), "x", 0));
    World()->Clear();
    EXPECT_EQ(0, m_orv.SaveState(Hook, m_strFile.c_str(), "no world", 0));
    EXPECT_EQ(before, ReadAll(m_strFile));
}

TEST_F(SavedStateTest, TruncatedAndCorruptedFilesAreRefused)
{
    CDynamic* pObj = Make(1, 0);
    BYTE* pBlock = new BYTE[4]{1, 2, 3, 4};
    pObj->GetLogic()->SetDataBlock(pBlock, 4);
    ASSERT_EQ(1, m_orv.SaveState(Hook, m_strFile.c_str(), "good", 0));
    const std::vector<BYTE> good = ReadAll(m_strFile);
    // The data size word sits just before the block, at the very end of the objects' part.
    size_t nDataSize = 0;
    // The search looks for the size word 4 followed by the block bytes 1, 2, 3, 4, which read
    // little-endian as 0x04030201. The last match wins.
    for (size_t n = 0; n + 8 <= good.size(); ++n)
        if (GetLe32(good, n) == 4 && GetLe32(good, n + 4) == 0x04030201)
            nDataSize = n;
    // The header comes before any object data, so a match can never be at offset 0. Zero therefore
    // means the block was not found.
    ASSERT_NE(0u, nDataSize);

    struct Case
    {
        const char* pszName;
        std::function<void(std::vector<BYTE>&)> edit;
    } cases[] = {
        {"header cut", [](std::vector<BYTE>& v) { v.resize(STATE_HEADER_SIZE - 1); }},
        {"object header cut", [](std::vector<BYTE>& v) { v.resize(STATE_HEADER_SIZE + 100); }},
        {"count larger than the data", [](std::vector<BYTE>& v) { PutLe32(v, SHO_COUNT, 2); }},
        {"count far beyond the data", [](std::vector<BYTE>& v) { PutLe32(v, SHO_COUNT, 0xFFFFFFFF); }},
        {"data size beyond the file", [&](std::vector<BYTE>& v) { PutLe32(v, nDataSize, 0xFFFFFFF0); }},
        {"records cut", [&](std::vector<BYTE>& v) { v.resize(nDataSize + 2); }},
        {"unknown type", [](std::vector<BYTE>& v) { PutLe32(v, STATE_HEADER_SIZE + 8, 6); }},
        {"logic name without an end",
         [](std::vector<BYTE>& v) { memset(&v[STATE_HEADER_SIZE + 20], 'x', STATE_LOGIC_NAME_SIZE); }},
        {"serial 0", [](std::vector<BYTE>& v) { PutLe32(v, STATE_HEADER_SIZE + 4, 0); }},
    };
    // Each case edits a fresh copy of the good file and must make LoadState return 0. Going by the
    // case names, the first record keeps its serial at +4, its type at +8 and its logic name at
    // +20 past the header.
    for (const Case& c : cases)
    {
        std::vector<BYTE> bad = good;
        c.edit(bad);
        WriteFile("bad.sav", bad);
        EXPECT_EQ(0, m_orv.LoadState(Hook, (m_dir / "bad.sav").string().c_str(), 0)) << c.pszName;
    }
    EXPECT_EQ(0, m_orv.LoadState(Hook, (m_dir / "missing.sav").string().c_str(), 0));
    // After all the refused files, the good file still loads. The refusals left the engine able to
    // load again.
    EXPECT_EQ(1, m_orv.LoadState(Hook, m_strFile.c_str(), 0));
}

namespace
{
// The keys only need to differ from each other. They must match between the GetSaveKey overrides
// and the checks in MakingHook.
const int kHookObjectKey = 77;
const int kDataKey = 55;

// A sprite of the program's own class, saved as type 28 under its key.
class CHookSprite : public CSprite
{
public:
    CHookSprite(COrv* pRoot) : CSprite(pRoot, 0, 0) {}
    int GetType() override { return ORVTYPE_HOOKOBJECT; }
    int GetSaveKey() override { return kHookObjectKey; }
};

// A logic's data object: one word of its own in the saved state.
class CTestData : public CLogicData
{
public:
    // Writing and reading each move one 32-bit word, and the archiver call's result is returned,
    // so its failure fails the save or load. Every other phase succeeds without touching the
    // archiver.
    int Serialize(CArchiver* ar, int nPhase, LPARAM, LPARAM) override
    {
        if (nPhase == SERIALIZE_WRITE)
            return ar->WriteS32(m_nValue);
        if (nPhase == SERIALIZE_READ)
            return ar->ReadS32(m_nValue);
        return 1;
    }
    int GetSaveKey() override { return kDataKey; }
    int m_nValue = 0;
};

// Holds one (phase, key) pair for each make request the hook receives during a load.
std::vector<std::pair<int, LPARAM>> g_made;

// Makes the data object (phase 9) and the type-28 object (phase 10) from their keys.
int MakingHook(COrv* pRoot, CArchiver*, int nPhase, LPARAM nA, LPARAM nB)
{
    g_phases.push_back(nPhase);
    if (nPhase == SERIALIZE_MAKE_DATA || nPhase == SERIALIZE_MAKE_OBJECT)
        g_made.push_back({nPhase, nA});
    if (nPhase == SERIALIZE_MAKE_DATA)
    {
        // An unknown key returns 0 and makes nothing. The edited file at the end of the kinds test
        // relies on this to fail the load.
        if (nA != kDataKey)
            return 0;
        *(CLogicData**)nB = new CTestData;
    }
    if (nPhase == SERIALIZE_MAKE_OBJECT)
    {
        if (nA != kHookObjectKey)
            return 0;
        *(CDynamic**)nB = new CHookSprite(pRoot);
    }
    return 1;
}

// The offset of a 32-bit value followed by another one in a file; 0 when none.
size_t FindPair(const std::vector<BYTE>& v, DWORD dwFirst, DWORD dwSecond)
{
    // The first match is returned. An offset of 0 doubles as "not found", because the header
    // always comes first.
    for (size_t n = 0; n + 8 <= v.size(); ++n)
        if (GetLe32(v, n) == dwFirst && GetLe32(v, n + 4) == dwSecond)
            return n;
    return 0;
}
} // namespace

TEST_F(SavedStateTest, EveryObjectKindHookObjectsAndDataObjectsComeBack)
{
    // The sprite record's image set and sound need a sound device: the engine again with
    // one that renders only on request.
    IDirectSound::SetPulledOutput(22050);
    ASSERT_EQ(1, m_orv.Init(m_hWnd, kPageWidth, kPageHeight, 32, ORVF_WINDOWED));
    m_orv.GetLogicMgr()->AddLogic(NoLogic, "test", 0);
    ASSERT_NE(nullptr, World()->AddPlane(4, 4, 32, 32, 100, 100, "main"));
    World()->SetMainPlane(0);
    ASSERT_NE(nullptr, AddPicture("PIC", 1, SolidPicture(2, 2, 0x102030)));
    ASSERT_NE(nullptr, AddPicture("PIC", 2, SolidPicture(2, 2, 0x405060)));
    // PCM, mono, 22050 Hz, 16-bit: 2 bytes per block and 22050 × 2 = 44100 bytes per second.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    ASSERT_NE(nullptr, m_orv.GetSoundMgr()->CreateSound("BOOM", &format, 64, 0x100EA));
    g_made.clear();

    // Each object gets a z equal to its ID: the sprite 1, the multi-sprite 2, the prog 3 and the
    // hook sprite 4. So after the load the list order can be checked against GetZ() == GetID().
    CSprite* pSprite = Objects()->CreateByLogicName(1, 11, 12, 1, "test", 0);
    ASSERT_NE(nullptr, pSprite);
    pSprite->SetImageSet("PIC", 2);
    ASSERT_EQ(1, pSprite->SetSound("BOOM"));
    CMultiSprite* pMulti = Objects()->CreateMultiSpriteByLogicName(2, 21, 22, 2, "test", 0);
    ASSERT_NE(nullptr, pMulti);
    // This child is not saved. The multi-sprite comes back with no children, and the load gives 4
    // objects, not 5.
    ASSERT_NE(nullptr, pMulti->CreateChildByLogicName(9, 0, 0, 0, "test", 0));
    CProg* pProg = Objects()->CreateProgByLogicName(3, 3, "test", 0);
    ASSERT_NE(nullptr, pProg);
    CTestData* pData = new CTestData;
    pData->m_nValue = 4242;
    // The data object is saved under kDataKey. On load it is rebuilt only through MakingHook's
    // SERIALIZE_MAKE_DATA branch.
    pProg->GetLogic()->SetDataObject(pData);
    CHookSprite* pHook = new CHookSprite(&m_orv);
    pHook->SetID(4);
    // The ID is set before InitAndAdd, at (41, 42) with z 4, so FindPair can later locate the type
    // word and key that follow in the file.
    ASSERT_EQ(1, Objects()->InitAndAdd(pHook, 41, 42, 4, "test", 0));

    ASSERT_EQ(1, m_orv.SaveState(MakingHook, m_strFile.c_str(), "kinds", 0));
    g_phases.clear();
    ASSERT_EQ(1, m_orv.LoadState(MakingHook, m_strFile.c_str(), 0));
    // The data object before its object's type-28 sibling, in the objects' saved order;
    // both made by the hook from their keys.
    EXPECT_EQ(2u, g_made.size());
    for (const auto& made : g_made)
        EXPECT_EQ(made.first == SERIALIZE_MAKE_DATA ? kDataKey : kHookObjectKey, (int)made.second);
    EXPECT_EQ(2, (int)std::count(g_phases.begin(), g_phases.end(), SERIALIZE_MAKE_DATA) +
                     (int)std::count(g_phases.begin(), g_phases.end(), SERIALIZE_MAKE_OBJECT));

    EXPECT_EQ(4, Objects()->GetCount());
    std::vector<int> types;
    for (POSITION pos = Objects()->GetObjectList().GetHeadPosition(); pos;)
    {
        CDynamic* p = (CDynamic*)Objects()->GetObjectList().GetNext(pos);
        types.push_back(p->GetType());
        EXPECT_EQ(p->GetZ(), p->GetID());
    }
    // The order matches the z values set above.
    EXPECT_EQ((std::vector<int>{ORVTYPE_SPRITE, ORVTYPE_MULTISPRITE, ORVTYPE_PROG, ORVTYPE_HOOKOBJECT}), types);

    CSprite* pSprite2 = (CSprite*)Objects()->FindSpriteByID(1);
    ASSERT_NE(nullptr, pSprite2);
    EXPECT_EQ(Images()->FindImageSet("PIC"), pSprite2->GetImageSet());
    EXPECT_EQ(2, pSprite2->GetFrame());
    EXPECT_EQ(Images()->GetImage("PIC", 2), pSprite2->GetImage());
    EXPECT_EQ(m_orv.GetSoundMgr()->FindSound("BOOM"), pSprite2->GetSound());
    EXPECT_EQ(11, pSprite2->GetX());

    for (POSITION pos = Objects()->GetObjectList().GetHeadPosition(); pos;)
    {
        CDynamic* p = (CDynamic*)Objects()->GetObjectList().GetNext(pos);
        if (p->GetType() == ORVTYPE_MULTISPRITE)
        {
            EXPECT_EQ(0, ((CMultiSprite*)p)->GetChildCount()); // children are not saved
            EXPECT_EQ(21, p->GetX());
        }
        if (p->GetType() == ORVTYPE_PROG)
        {
            ASSERT_NE(nullptr, p->GetLogic()->GetDataObject());
            EXPECT_EQ(4242, ((CTestData*)p->GetLogic()->GetDataObject())->m_nValue);
            EXPECT_EQ(0, p->GetX());
        }
        if (p->GetType() == ORVTYPE_HOOKOBJECT)
        {
            EXPECT_NE(nullptr, dynamic_cast<CHookSprite*>(p));
            EXPECT_EQ(41, p->GetX());
        }
    }

    // A hook that makes nothing for a key fails the load.
    std::vector<BYTE> good = ReadAll(m_strFile);
    // The key word after the hook object's type is changed from 77 to 78. MakingHook then refuses
    // it, and the whole load must fail.
    size_t nKey = FindPair(good, ORVTYPE_HOOKOBJECT, kHookObjectKey);
    ASSERT_NE(0u, nKey);
    std::vector<BYTE> bad = good;
    PutLe32(bad, nKey + 4, kHookObjectKey + 1);
    WriteFile("bad.sav", bad);
    EXPECT_EQ(0, m_orv.LoadState(MakingHook, (m_dir / "bad.sav").string().c_str(), 0));

    m_orv.Term();
    IDirectSound::SetPulledOutput(0);
}

TEST_F(SavedStateTest, WhereAnObjectStandsInTheManagerIsNeverTakenFromTheFile)
{
    // A distinctive ID lets FindPair locate the dynamic record by its ID followed by its flags.
    const int kID = 0x5A5A1234;
    CDynamic* pObj = Objects()->CreateByLogicName(kID, 10, 10, 0, "test", 0);
    ASSERT_NE(nullptr, pObj);
    pObj->SetFlags(DYNF_INACTIVE | DYNF_PROTECTED);
    ASSERT_EQ(1, m_orv.SaveState(Hook, m_strFile.c_str(), "flags", 0));
    const std::vector<BYTE> good = ReadAll(m_strFile);
    // The dynamic record's id, flags and link serial.
    const size_t nFlags = FindPair(good, (DWORD)kID, DYNF_INACTIVE | DYNF_PROTECTED) + 4;
    // If FindPair found nothing it returned 0, which makes nFlags equal to 4. That is why 4 is the
    // value rejected.
    ASSERT_NE(4u, nFlags);

    // Delete pending and never listed in the file: the object is listed all the same, and
    // the next logic pass and draw use a live object.
    std::vector<BYTE> edited = good;
    // These management bits are written into the file. The load keeps only DYNF_INACTIVE and
    // DYNF_PROTECTED, and the object is listed and counted as usual.
    PutLe32(edited, nFlags, DYNF_DELETE | DYNF_UNLISTED | DYNF_RESORT | DYNF_INACTIVE | DYNF_PROTECTED);
    WriteFile("flags.sav", edited);
    ASSERT_EQ(1, m_orv.LoadState(Hook, (m_dir / "flags.sav").string().c_str(), 0));
    ASSERT_EQ(1, Objects()->GetCount());
    CDynamic* pLoaded = FindByID(kID);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ((DWORD)(DYNF_INACTIVE | DYNF_PROTECTED), pLoaded->GetFlags());
    // A logic pass and a draw must not remove the object, so the count is still 1 afterwards.
    m_orv.DoLogics(0);
    m_orv.DrawDynamics();
    EXPECT_EQ(1, Objects()->GetCount());

    // Draw records are rectangles to the erase and the dirty copies: one that disagrees
    // with its own edges, or reaches past what a page and its joins can hold, is refused.
    // The old draw record opens the dynamic record: 9 words, the drawn state last.
    const size_t nRecord = nFlags - 412;
    ASSERT_EQ((DWORD)-1, GetLe32(good, nRecord + 32));
    struct Case
    {
        const char* pszName;
        int an[9];
        int nLoads;
    } cases[] = {
        {"nothing drawn", {1, 2, 3, 4, 5, 6, 7, 8, -1}, 1},
        {"drawn 4 x 2 at 10, 20", {10, 20, 10, 20, 13, 21, 4, 2, 0}, 1},
        {"width beyond the edges", {10, 20, 10, 20, 13, 21, 0x7FFFFFF0, 2, 0}, 0},
        {"edges across an int", {-0x7FFFFFF0, 0, -0x7FFFFFF0, 0, 0x7FFFFFF0, 1, -32, 2, 0}, 0},
        {"unknown state", {10, 20, 10, 20, 13, 21, 4, 2, 5}, 0},
    };
    // The sprite record before it: reserved, then the frame, an index into the image set.
    const size_t nFrame = nRecord - 268 + 4;
    ASSERT_EQ((DWORD)-1, GetLe32(good, nFrame));
    for (int nFrameNumber : {IMAGESET_MAX_FRAME + 1, 0x7FFFFFFF, -2})
    {
        std::vector<BYTE> bad = good;
        PutLe32(bad, nFrame, (DWORD)nFrameNumber);
        WriteFile("frame.sav", bad);
        EXPECT_EQ(0, m_orv.LoadState(Hook, (m_dir / "frame.sav").string().c_str(), 0)) << nFrameNumber;
    }
    // Every case except "nothing drawn" is self-consistent on its edges. For example, left 10 to
    // right 13 gives width 13 - 10 + 1 = 4, and top 20 to bottom 21 gives height 2. "nothing
    // drawn" loads despite its meaningless words, because state -1 is accepted as it stands.
    for (const Case& c : cases)
    {
        std::vector<BYTE> bad = good;
        for (int n = 0; n < 9; ++n)
            PutLe32(bad, nRecord + 4 * (size_t)n, (DWORD)c.an[n]);
        WriteFile("draw.sav", bad);
        EXPECT_EQ(c.nLoads, m_orv.LoadState(Hook, (m_dir / "draw.sav").string().c_str(), 0)) << c.pszName;
        if (c.nLoads)
        {
            // When a case loads, the old draw record's state must be exactly the one written.
            EXPECT_EQ(c.an[8], ((CDynamic*)FindByID(kID))->GetOldDrawRecord().nState) << c.pszName;
        }
    }
}
