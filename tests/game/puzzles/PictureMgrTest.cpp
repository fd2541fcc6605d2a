/*
 * Tests CPictureMgr, which keeps CPicture records in numbered slots, and the byte layout it reads
 * and writes. Mask builds cell layouts. FileImage builds raw database images by hand, so reading
 * is checked against bytes the manager did not write, including ids it would refuse to create.
 * Each fixture test gets a fresh, Init'd manager and its own temporary folder. PutAt writes
 * straight into a chosen slot, bypassing AddPicture's choice of slot and id, and ValidSlots
 * reports which slots hold a picture.
 */
#include "game/puzzles/CPictureMgr.h"
#include "rez/RezFormat.h"
#include "tests/AsOrdinaryUser.h"
#include "tests/ScriptedRand.h"
#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A mask with the given cells filled (frame 1), the rest free.
std::vector<BYTE> Mask(std::initializer_list<int> filled)
{
    // Every cell starts at 0 (free), and only the listed indices become frame 1, so each index
    // must lie below kPictureMaskSize.
    std::vector<BYTE> mask(kPictureMaskSize, 0);
    for (int i : filled)
        mask[i] = 1;
    return mask;
}
// Four scattered cells make a layout that the validity test counts as playable. The all-free
// kEmpty and all-filled kFull layouts are not playable.
const std::vector<BYTE> kPlayable = Mask({0, 17, 34, 191});
const std::vector<BYTE> kEmpty = Mask({});
const std::vector<BYTE> kFull(kPictureMaskSize, 1);

// A file image: the header, then one record per entry (id 65535 for an empty slot).
struct RecordSpec
{
    DWORD dwId;
    WORD wUseCount;
    const char* pszName;
};
// Each record is first laid out from a real CPicture, so its name and mask bytes come from
// PutPictureRecord. The header's record count is the number of specs, empty slots included.
std::vector<BYTE> FileImage(const std::vector<RecordSpec>& records)
{
    std::vector<BYTE> image(kPictureDbHeaderSize, 0);
    PutPictureDbHeader(image.data(), (DWORD)records.size());
    for (const RecordSpec& spec : records)
    {
        std::vector<BYTE> record(kPictureRecordSize, 0);
        CPicture picture;
        // A record with the empty id keeps a default CPicture's bytes, with no name or mask set.
        if (spec.dwId != kEmptyRecordId)
            picture.Set(0, spec.pszName, kPlayable.data(), 0);
        PutPictureRecord(record.data(), picture);
        // The id is written over the record after it is laid out, so the image can carry ids such
        // as 70000 that AddPicture refuses. Set itself is always given id 0.
        RezFormat::PutU32(record.data(), spec.dwId);
        // The use count is stored low byte first: 0x0104 gives 0x04, then 0x01.
        record[kRecordUseCount] = (BYTE)spec.wUseCount;
        record[kRecordUseCount + 1] = (BYTE)(spec.wUseCount >> 8);
        image.insert(image.end(), record.begin(), record.end());
    }
    return image;
}

class PictureMgrTest : public ::testing::Test
{
protected:
    // A manager that was never Init'd refuses to save (see the saving test), while this Init'd one
    // can save.
    void SetUp() override { m_db->Init(); }
    // Puts a picture of the id and use count into the slot.
    void PutAt(int nSlot, int nId, int nUseCount, const std::vector<BYTE>& mask = kPlayable)
    {
        CPicture* pPicture = m_db->GetPictureAt(nSlot);
        // A failing ASSERT here returns only from PutAt, and the calling test carries on.
        ASSERT_TRUE(pPicture->Set(nId, "maker", mask.data(), 0));
        pPicture->SetUseCount(nUseCount);
    }
    std::vector<int> ValidSlots() const
    {
        std::vector<int> slots;
        // The bound is inclusive because GetMaxIndex is used as the last slot index.
        for (int i = 0; i <= m_db->GetMaxIndex(); ++i)
            if (m_db->GetPictureAt(i)->IsValid())
                slots.push_back(i);
        return slots;
    }

    std::unique_ptr<CPictureMgr> m_db = std::make_unique<CPictureMgr>();
    TestTempDir m_dir{"quorvel-pictures"};
};
} // namespace

TEST_F(PictureMgrTest, FileOfAThousandSlotsRoundTrips)
{
    ASSERT_NE(nullptr, m_db->AddPicture(1, "Ada", kPlayable.data(), 0));
    // Id 0 is stored as given; the id-limit test shows it leaves the next free id at 1. The
    // all-filled mask and flags 0x1234 check that an unplayable layout and nonzero flags are saved
    // too.
    CPicture* pSecond = m_db->AddPicture(0, "a name of exactly thirty-one ch", kFull.data(), 0x1234);
    ASSERT_NE(nullptr, pSecond);
    pSecond->SetUseCount(7);
    // 65534 is the highest id AddPicture accepts. A null name and an all-free layout must also
    // round-trip.
    ASSERT_NE(nullptr, m_db->AddPicture(65534, nullptr, kEmpty.data(), 0));
    const std::string strPath = m_dir / "Quorvel.dat";
    ASSERT_TRUE(m_db->SaveToFile(strPath.c_str(), true));
    std::string strFile = TestTempDir::ReadFile(strPath);
    // A saved empty database in the saving test has the same size, so the file's length does not
    // depend on how many pictures it holds.
    ASSERT_EQ(236032u, strFile.size());
    EXPECT_EQ(3u, RezFormat::GetU32((const BYTE*)strFile.data() + 8)) << "the header's record count";

    auto loaded = std::make_unique<CPictureMgr>();
    ASSERT_TRUE(loaded->LoadFromFile(strPath.c_str()));
    EXPECT_TRUE(loaded->IsLoaded());
    ASSERT_EQ(3, loaded->GetNumPictures());
    // The loaded manager fills slots 0 to 2 in the order they were saved.
    for (int i = 0; i < 3; ++i)
    {
        const CPicture* pBefore = m_db->GetPictureAt(i);
        const CPicture* pAfter = loaded->GetPictureAt(i);
        EXPECT_EQ(pBefore->GetId(), pAfter->GetId());
        EXPECT_EQ(pBefore->GetUseCount(), pAfter->GetUseCount());
        EXPECT_EQ(pBefore->GetFlags(), pAfter->GetFlags());
        EXPECT_STREQ(pBefore->GetName(), pAfter->GetName());
        EXPECT_EQ(0, memcmp(pBefore->GetMask(), pAfter->GetMask(), kPictureMaskSize));
    }
    // Saved again, the file is the same byte for byte.
    const std::string strAgain = m_dir / "again.dat";
    // Saving again from the loaded copy must reproduce every byte, so nothing that was read is
    // lost or altered.
    ASSERT_TRUE(loaded->SaveToFile(strAgain.c_str(), true));
    EXPECT_EQ(strFile, TestTempDir::ReadFile(strAgain));
}

TEST_F(PictureMgrTest, ReadingSqueezesOutEmptySlotsAndSkipsEmptyIds)
{
    // Slots 0 and 2 hold pictures (ids 0 and 5), slot 1 is empty.
    std::vector<BYTE> image = FileImage({{0, 4, "zero"}, {kEmptyRecordId, 0, ""}, {5, 2, "five"}});
    // Three records are read, but only two pictures land, packed into slots 0 and 1. The empty
    // record leaves no gap, while id 0 is an ordinary id and is kept.
    ASSERT_TRUE(m_db->LoadFromMem(image.data(), (DWORD)image.size()));
    EXPECT_EQ((std::vector<int>{0, 1}), ValidSlots());
    EXPECT_EQ(0, m_db->GetPictureAt(0)->GetId());
    EXPECT_EQ(4, m_db->GetPictureAt(0)->GetUseCount());
    EXPECT_STREQ("five", m_db->GetPictureAt(1)->GetName());
    EXPECT_EQ(2, m_db->GetPictureAt(1)->GetUseCount());
}

TEST_F(PictureMgrTest, ShortOrBadFilesYieldTheWholeRecordsThereAre)
{
    const std::vector<RecordSpec> three = {{1, 0, "a"}, {2, 0, "b"}, {3, 0, "c"}};
    std::vector<BYTE> whole = FileImage(three);
    // Each case pairs a raw image with the number of whole records that reading it should yield.
    // Edits at offsets 0, 4 and 8 break the header's size, version and record count.
    struct Case
    {
        const char* pszName;
        std::vector<BYTE> image;
        // When the image is cut one byte short, only the last record is lost, giving 2. A header
        // with no records, or any header fault, gives 0.
        int nRead;
    } cases[] = {
        {"three whole records", whole, 3},
        {"the third cut short", std::vector<BYTE>(whole.begin(), whole.end() - 1), 2},
        {"an id beyond 16 bits", FileImage({{70000, 0, "far"}, {4, 0, "d"}}), 1},
        {"header only", std::vector<BYTE>(whole.begin(), whole.begin() + kPictureDbHeaderSize), 0},
        {"wrong version", [&] { auto v = whole; v[4] = 1; return v; }(), 0},
        {"header size 36", [&] { auto v = whole; v[0] = 36; return v; }(), 0},
        {"record count 0", [&] { auto v = whole; v[8] = 0; return v; }(), 0},
    };
    for (const Case& c : cases)
    {
        // A fresh manager for each case keeps one case's pictures out of the next.
        CPictureMgr* pDb = new CPictureMgr;
        pDb->Init();
        const std::string strPath = m_dir.Write("case.dat", std::string(c.image.begin(), c.image.end()));
        EXPECT_EQ(c.nRead, pDb->ReadFile(strPath.c_str())) << c.pszName;
        // Calling Init again clears what ReadFile loaded, so LoadPicturesFromMem starts from an
        // empty database.
        pDb->Init();
        // An image under 128 bytes must give 0 from memory. A larger one must match the count
        // ReadFile gave.
        EXPECT_EQ(c.image.size() < 128 ? 0 : c.nRead, pDb->LoadPicturesFromMem(c.image.data(), (DWORD)c.image.size()))
            << c.pszName;
        // Loading from a file succeeds, and marks the manager loaded, only when at least one
        // record was read.
        EXPECT_EQ(c.nRead > 0, pDb->LoadFromFile(strPath.c_str())) << c.pszName;
        EXPECT_EQ(c.nRead > 0, pDb->IsLoaded()) << c.pszName;
        delete pDb;
    }
    EXPECT_EQ(0, m_db->ReadFile((m_dir / "missing.dat").c_str()));
    // A null buffer yields 0 even when a nonzero length is passed.
    EXPECT_EQ(0, m_db->LoadPicturesFromMem(nullptr, 1000));
    EXPECT_FALSE(m_db->LoadFromFile(nullptr));
}

TEST_F(PictureMgrTest, IdsStayWithinWhatARecordCarries)
{
    // -1, 65535 and 70000 are all refused, so a stored id must lie in 0 to 65534.
    EXPECT_EQ(nullptr, m_db->AddPicture(-1, "x", kPlayable.data(), 0));
    EXPECT_EQ(nullptr, m_db->AddPicture(65535, "x", kPlayable.data(), 0));
    EXPECT_EQ(nullptr, m_db->AddPicture(70000, "x", kPlayable.data(), 0));
    // On an empty database the next free id is 1, and adding id 0 does not move it.
    EXPECT_EQ(1, m_db->GetNextFreeId());
    ASSERT_NE(nullptr, m_db->AddPicture(0, "x", kPlayable.data(), 0));
    EXPECT_EQ(1, m_db->GetNextFreeId());
    ASSERT_NE(nullptr, m_db->AddPicture(41, "x", kPlayable.data(), 0));
    // With ids 0 and 41 stored, the next free id is 42, one past the highest.
    EXPECT_EQ(42, m_db->GetNextFreeId());
    ASSERT_NE(nullptr, m_db->AddPicture(1, "x", kPlayable.data(), 0));
    ASSERT_NE(nullptr, m_db->AddPicture(65534, "x", kPlayable.data(), 0));
    // Once 65534 is taken, one past the highest would be the refused 65535, and the next free id
    // becomes 2.
    EXPECT_EQ(65534, m_db->GetMaxId());
    EXPECT_EQ(2, m_db->GetNextFreeId()) << "the lowest unused id from 1";
}

TEST_F(PictureMgrTest, DealingPrefersTheLeastUsedAndNotTheLastDealt)
{
    PutAt(0, 10, 3);
    PutAt(1, 11, 1);
    PutAt(2, 12, 1);
    // Every deal first probes slot 0 (used 3 times), then slot 1, then slot 2.
    ScriptedRand rand({0, 1, 0, 1, 2});
    CPicture* pFirst = m_db->GetRandomPicture();
    CPicture* pSecond = m_db->GetRandomPicture();
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    // In the first deal, slot 1 (one use) wins over slot 0 (three uses). That deal raises slot 1
    // to two uses, so in the second deal slot 2, still at one use, is the least used and yields id
    // 12.
    EXPECT_EQ(11, pFirst->GetId());
    EXPECT_EQ(12, pSecond->GetId());
    // Dealing adds one use to the picture dealt, taking it from 1 to 2. Slot 0 was never dealt and
    // keeps its 3.
    EXPECT_EQ(2, pFirst->GetUseCount());
    EXPECT_EQ(3, m_db->GetPictureAt(0)->GetUseCount());
}

TEST_F(PictureMgrTest, TheOnlyPictureIsDealtEveryTime)
{
    PutAt(5, 77, 0);
    // With only one picture, that picture is dealt every time, and its count goes 1, 2, 3.
    for (int i = 1; i <= 3; ++i)
    {
        CPicture* pDealt = m_db->GetRandomPicture();
        ASSERT_NE(nullptr, pDealt);
        EXPECT_EQ(77, pDealt->GetId());
        EXPECT_EQ(i, pDealt->GetUseCount());
    }
    m_db->DeleteAllPictures();
    // An empty database deals null.
    EXPECT_EQ(nullptr, m_db->GetRandomPicture());
}

TEST_F(PictureMgrTest, AFullDatabaseEvictsItsMostUsedPicture)
{
    for (int i = 0; i < kMaxPictures; ++i)
        PutAt(i, i + 1, i == 10 || i == 20 ? 5 : i % 5);
    CPicture* pAdded = m_db->AddPicture(5000, "new", kPlayable.data(), 0);
    // The tie goes to slot 10, the lower slot. The new picture takes that slot with a use count of
    // 0, and slot 20 keeps its 5.
    ASSERT_EQ(m_db->GetPictureAt(10), pAdded);
    EXPECT_EQ(5000, pAdded->GetId());
    EXPECT_EQ(0, pAdded->GetUseCount());
    EXPECT_EQ(5, m_db->GetPictureAt(20)->GetUseCount());

    for (int i = 0; i < kMaxPictures; ++i)
        m_db->GetPictureAt(i)->SetUseCount(0);
    // With every count at 0, nothing is evicted: the add returns null, the database stays full and
    // id 5001 is absent.
    EXPECT_EQ(nullptr, m_db->AddPicture(5001, "refused", kPlayable.data(), 0));
    EXPECT_EQ(kMaxPictures, m_db->GetNumPictures());
    EXPECT_EQ(-1, m_db->GetIndexOfId(5001));
}

TEST_F(PictureMgrTest, OnlyEmptyAndFullLayoutsAreInvalid)
{
    PutAt(0, 1, 0, kEmpty);
    PutAt(1, 2, 0, kPlayable);
    PutAt(2, 3, 0, kFull);
    PutAt(3, 4, 0, Mask({191}));
    std::vector<BYTE> almostFull = kFull;
    almostFull[100] = 0;
    PutAt(4, 5, 0, almostFull);
    // Five pictures are stored, but the all-free and all-filled layouts do not count as playable.
    // One free cell, or one filled cell, is enough to be playable.
    EXPECT_EQ(3, m_db->GetNumPlayablePictures());
    EXPECT_EQ(2, m_db->DeleteInvalidPictures());
    // Deleting returns how many pictures were removed and leaves the rest in their slots, unlike
    // reading, which packs them.
    EXPECT_EQ((std::vector<int>{1, 3, 4}), ValidSlots());
}

TEST_F(PictureMgrTest, NavigationFollowsSlotOrder)
{
    PutAt(7, 70, 0);
    // Ordinals count pictures in slot order from 1. The unknown id 123 gets ordinal 0, while next
    // and previous give -1.
    EXPECT_EQ(1, m_db->GetOrdinalOfId(70));
    EXPECT_EQ(-1, m_db->GetNextId(70));
    EXPECT_EQ(-1, m_db->GetPrevId(70));
    PutAt(0, 5, 0);
    PutAt(999, 9, 0);
    EXPECT_EQ(-1, m_db->GetNextId(9)) << "slot 999";
    EXPECT_EQ(-1, m_db->GetPrevId(5)) << "slot 0";
    // Order follows slots, not ids: ids 5, 70 and 9 sit in slots 0, 7 and 999, so 70 comes after 5
    // and before 9.
    EXPECT_EQ(70, m_db->GetNextId(5));
    EXPECT_EQ(70, m_db->GetPrevId(9));
    EXPECT_EQ(3, m_db->GetOrdinalOfId(9));
    EXPECT_EQ(0, m_db->GetOrdinalOfId(123));
    EXPECT_EQ(-1, m_db->GetNextId(123));
    EXPECT_EQ(nullptr, m_db->GetPictureById(kEmptyPictureId));
    // Slot 1000 and slot -1 both return null.
    EXPECT_EQ(nullptr, m_db->GetPictureAt(1000));
    EXPECT_EQ(nullptr, m_db->GetPictureAt(-1));
    // The lowest empty slot is 1, between the pictures in slots 0 and 7.
    EXPECT_EQ(1, m_db->FindFreeSlot());
    EXPECT_EQ(0, m_db->GetFirstValidIndex());
}

TEST_F(PictureMgrTest, SavingNeedsALoadedDatabaseAndWithoutCreateAnExistingFile)
{
    const std::string strPath = m_dir / "Quorvel.dat";
    CPictureMgr* pUnloaded = new CPictureMgr;
    EXPECT_FALSE(pUnloaded->SaveToFile(strPath.c_str(), true));
    delete pUnloaded;
    EXPECT_FALSE(std::filesystem::exists(strPath));

    // With create set to false, a save only replaces a file that already exists.
    EXPECT_FALSE(m_db->SaveToFile(strPath.c_str(), false)) << "no file to write over";
    EXPECT_FALSE(std::filesystem::exists(strPath));
    EXPECT_FALSE(m_db->SaveToFile((m_dir / "no-such-folder/Quorvel.dat").c_str(), true));
    EXPECT_FALSE(m_db->SaveToFile(m_dir.Path().c_str(), true)) << "a folder";
    EXPECT_FALSE(m_db->SaveToFile(nullptr, true));

    m_dir.Write("Quorvel.dat", std::string(300000, 'x'));
    // Saving without create now succeeds because a file exists, and the larger old contents are
    // fully replaced.
    ASSERT_TRUE(m_db->SaveToFile(strPath.c_str(), false));
    EXPECT_EQ(236032u, std::filesystem::file_size(strPath)) << "replaced whole, no old tail";
    // Only the database file remains in the folder: no temporary file is left.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(m_dir.Path()),
                               std::filesystem::directory_iterator()));
}

TEST_F(PictureMgrTest, AReadOnlyDatabaseFileIsNeitherWrittenNorAddedTo)
{
    const std::string strPath = m_dir.Write("Quorvel.dat", "old contents");
    // The file is made read-only for owner, group and others.
    ASSERT_EQ(0, chmod(strPath.c_str(), 0444));
    // Root ignores permission bits, so the checks run as an ordinary user for the read-only mode
    // to take effect.
    RunAsOrdinaryUser(m_dir.Path(), [&]() {
        EXPECT_FALSE(m_db->SaveToFile(strPath.c_str(), false));
        EXPECT_FALSE(m_db->AddPictureFromMemToDatabaseFile(strPath.c_str(), "n", kPlayable.data(), 0));
        // The refused add leaves nothing in memory either.
        EXPECT_EQ(0, m_db->GetNumPictures());
    });
    EXPECT_EQ("old contents", TestTempDir::ReadFile(strPath));
}

TEST_F(PictureMgrTest, AddingToTheDatabaseFileLeavesTheFileUntouched)
{
    const std::string strPath = m_dir.Write("Quorvel.dat", "database bytes");
    PutAt(3, 40, 0);
    // The picture is added in memory only, but the path must name an existing file that can be
    // written, as the read-only and missing-file calls show.
    ASSERT_TRUE(m_db->AddPictureFromMemToDatabaseFile(strPath.c_str(), "mine", kPlayable.data(), 0));
    EXPECT_EQ("database bytes", TestTempDir::ReadFile(strPath));
    // Id 0 becomes 41, one past the existing 40. The picture lands in slot 0, the lowest free
    // slot, since slot 3 is taken.
    EXPECT_EQ(41, m_db->GetPictureAt(0)->GetId()) << "id 0 takes the next free id";
    EXPECT_EQ(0, m_db->GetPictureAt(0)->GetFlags());
    // The last argument is the id: 90 is kept as given, and -1 is refused below.
    ASSERT_TRUE(m_db->AddPictureFromMemToDatabaseFile(strPath.c_str(), "mine", kPlayable.data(), 90));
    EXPECT_EQ(90, m_db->GetPictureAt(1)->GetId());
    EXPECT_FALSE(m_db->AddPictureFromMemToDatabaseFile(strPath.c_str(), "mine", kPlayable.data(), -1));
    EXPECT_FALSE(m_db->AddPictureFromMemToDatabaseFile((m_dir / "missing.dat").c_str(), "m", kPlayable.data(), 0));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing.dat"));
    EXPECT_FALSE(m_db->AddPictureFromMemToDatabaseFile(nullptr, "m", kPlayable.data(), 0));
    // The three pictures are ids 40, 41 and 90, and the refused calls added nothing.
    EXPECT_EQ(3, m_db->GetNumPictures());
}

TEST(PictureBlock, RecordRoundTripsAndItsNameEndsInside)
{
    CPicture picture;
    ASSERT_TRUE(picture.Set(321, "Grace", kPlayable.data(), 0x0102));
    // A negative use count must come back unchanged, as -4.
    picture.SetUseCount(-4);
    std::vector<BYTE> block(kPictureBlockSize);
    // SaveToBuffer returns the byte just past the block it wrote.
    ASSERT_EQ(block.data() + kPictureBlockSize, picture.SaveToBuffer(block.data()));
    EXPECT_EQ('G', block[10]);
    EXPECT_EQ('r', block[11]);

    CPicture loaded;
    // LoadFromBuffer is given an end pointer and returns the byte just past the block it read.
    ASSERT_EQ(block.data() + kPictureBlockSize, loaded.LoadFromBuffer(block.data(), block.data() + block.size()));
    EXPECT_EQ(321, loaded.GetId());
    EXPECT_EQ(-4, loaded.GetUseCount());
    EXPECT_EQ(0x0102, loaded.GetFlags());
    EXPECT_STREQ("Grace", loaded.GetName());
    EXPECT_EQ(0, memcmp(kPlayable.data(), loaded.GetMask(), kPictureMaskSize));

    // A name field without a terminator is cut at its last byte.
    memset(block.data() + 12, 'n', kPictureNameSize);
    ASSERT_NE(nullptr, loaded.LoadFromBuffer(block.data(), block.data() + block.size()));
    EXPECT_EQ(std::string(kPictureNameSize - 1, 'n'), loaded.GetName());

    // With one byte short of a whole block, loading fails and returns null.
    EXPECT_EQ(nullptr, loaded.LoadFromBuffer(block.data(), block.data() + block.size() - 1));
    EXPECT_EQ(nullptr, loaded.LoadFromBuffer(nullptr, block.data()));
    EXPECT_EQ(nullptr, loaded.SaveToBuffer(nullptr));
    // Set refuses the empty id.
    EXPECT_FALSE(loaded.Set(kEmptyPictureId, "x", nullptr, 0));
}
