// Saved engine state: round trips with links and data blocks, objects left out, the hook's
// phases, failed saves that keep the previous file, and truncated or corrupted files.
#include "ImageEngineTestSupport.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CArchiver.h"
#include "orv32/CPlane.h"
#include "orv32/CSprite.h"
#include "orv32/CWorldMgr.h"
#include "WorldWriter.h"
#include "orv32/OrvStateFormat.h"

#include <functional>
#include <vector>

namespace
{
int NoLogic(CDynamic*)
{
    return 0;
}

std::vector<int> g_phases;
int g_nFailPhase = 0;

int Hook(COrv*, CArchiver*, int nPhase, LPARAM, LPARAM)
{
    g_phases.push_back(nPhase);
    return nPhase != g_nFailPhase;
}

std::vector<BYTE> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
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
        m_orv.GetLogicMgr()->AddLogic(NoLogic, "test", 0);
        // Saved state always carries the world's main plane.
        ASSERT_NE(nullptr, World()->AddPlane(4, 4, 32, 32, 100, 100, "main"));
        World()->SetMainPlane(0);
        m_strFile = (m_dir / "state.sav").string();
    }
    CWorldMgr* World() { return m_orv.GetWorldMgr(); }
    CDynamicMgr* Objects() { return m_orv.GetDynamicMgr(); }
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
    BYTE* pBlock = new BYTE[3]{7, 8, 9};
    pB->GetLogic()->SetDataBlock(pBlock, 3);
    pB->SetName("bee");
    pHidden->AddFlags(DYNF_NOTSAVED);
    World()->GetMainPlane()->SetTile(1, 1, 0x00020003);

    ASSERT_EQ(1, m_orv.SaveState(Hook, m_strFile.c_str(), "slot one", 0));
    EXPECT_EQ((std::vector<int>{1, 3, 4, 5}), g_phases);
    BYTE abHeader[STATE_HEADER_SIZE];
    ASSERT_EQ(1, m_orv.ReadStateHeader(m_strFile.c_str(), abHeader, nullptr, 0));
    EXPECT_EQ(2u, GetLe32(std::vector<BYTE>(abHeader, abHeader + STATE_HEADER_SIZE), SHO_COUNT));
    EXPECT_STREQ("slot one", (const char*)abHeader + SHO_NAME);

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
    g_nFailPhase = 4;
    EXPECT_EQ(0, m_orv.SaveState(Hook, m_strFile.c_str(), "second", 0));
    EXPECT_EQ(before, ReadAll(m_strFile));

    g_nFailPhase = 0;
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
    for (size_t n = 0; n + 8 <= good.size(); ++n)
        if (GetLe32(good, n) == 4 && GetLe32(good, n + 4) == 0x04030201)
            nDataSize = n;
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
    for (const Case& c : cases)
    {
        std::vector<BYTE> bad = good;
        c.edit(bad);
        WriteFile("bad.sav", bad);
        EXPECT_EQ(0, m_orv.LoadState(Hook, (m_dir / "bad.sav").string().c_str(), 0)) << c.pszName;
    }
    EXPECT_EQ(0, m_orv.LoadState(Hook, (m_dir / "missing.sav").string().c_str(), 0));
    EXPECT_EQ(1, m_orv.LoadState(Hook, m_strFile.c_str(), 0));
}
