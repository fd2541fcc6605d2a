// The puzzle download: the reply's puzzle list and its merge into a picture database, and
// the download box through the shell's harness, with the loopback server standing in for the
// puzzle-exchange service.
#include "tests/game/shell/ShellHarness.h"

#include "tests/game/puzzles/PuzzleContentSupport.h"

#include "game/puzzles/CPictureDatabases.h"
#include "game/puzzles/PuzzleRegistration.h"
#include "game/puzzles/create/CCreateState.h"
#include "game/puzzles/download/CDownloadState.h"
#include "game/puzzles/download/CImageGridList.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/screens/CTitleState.h"
#include "lib/ZorStd/ZorTime.h"
#include "online/CZorHttpPostTransport.h"
#include "online/CZorServiceSettings.h"
#include "online/QueryEscape.h"
#include "platform/CHttpRequest.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "platform/WinMessages.h"
#include "tools/loopback-server/CLoopbackServer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A layout of 192 bytes: cell i holds i % 7.
std::string Grid(size_t nBytes = kPictureMaskSize)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < nBytes; ++i)
    {
        // The high nibble is always '0' because i % 7 never exceeds 6.
        s += kHex[(i % 7) >> 4];
        s += kHex[(i % 7) & 15];
    }
    return s;
}

// ---- The puzzle list and its merge ----

struct MergeCase
{
    const char* pszName;
    std::string strReply;
    // The count that Parse must return. This is the number of entry slots, including empty ones,
    // not the number of usable entries.
    int nEntries;
    // How many entries MergeEntry reports as kGridMergeAdded.
    int nAdded;
    // The value left in the count that MergeEntry receives by pointer, after every entry has been
    // merged.
    int nDeleted;
    std::vector<int> ids; // the database's ids afterwards, in slot order
};

class ImageGridListTest : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(ImageGridListTest, TheReplyIsReadAndMergedOneEntryAtATime)
{
    const MergeCase& c = GetParam();
    // Before: pictures 9, 3 and 9 again.
    CPictureMgr db;
    db.Init();
    // Only the first byte is 1 and the rest are zero; the content of the mask does not matter to
    // these cases.
    BYTE mask[kPictureMaskSize] = {1};
    // Id 9 fills two slots, so a disabled entry for 9 has two pictures to remove.
    db.AddPicture(9, "a", mask, 0);
    db.AddPicture(3, "b", mask, 0);
    db.AddPicture(9, "c", mask, 0);

    CImageGridList list;
    // ASSERT stops the case here, so a wrong count never reaches the merge checks.
    ASSERT_EQ(c.nEntries, list.Parse(c.strReply.c_str(), c.strReply.size()));
    int nAdded = 0, nDeleted = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        nAdded += list.MergeEntry(i, &db, &nDeleted) == kGridMergeAdded;
    EXPECT_EQ(c.nAdded, nAdded);
    EXPECT_EQ(c.nDeleted, nDeleted);
    std::vector<int> ids;
    // Slots run up to GetMaxIndex inclusive, and invalid slots are skipped. A deleted picture
    // therefore leaves a hole rather than an id, as the {3} of the disabled case shows.
    for (int i = 0; i <= db.GetMaxIndex(); ++i)
        if (db.GetPictureAt(i)->IsValid())
            ids.push_back(db.GetPictureAt(i)->GetId());
    EXPECT_EQ(c.ids, ids);
}

// gtest prints the case by its name instead of dumping the struct's bytes.
void PrintTo(const MergeCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// The creator and a full grid for index 1, appended after each case's own id[1] pair.
const std::string kOne = "&creator[1]=ann&imagegrid[1]=" + Grid();

// In "SkippedIndexes", indexes 2 and 5 give 4 slots (2 to 5), of which only the two filled ones
// add. In "FarIndexes", the count stops at 4096 slots because indexes past the lowest plus 4095
// are left out. In "AKeyWithoutAnIndex", the unindexed key spoils id[1], so its entry exists but
// merges nothing.
INSTANTIATE_TEST_SUITE_P(
    Replies, ImageGridListTest,
    ::testing::Values(
        MergeCase{"OneEntryAddsItsPicture", "retval=ok&id[1]=7" + kOne, 1, 1, 0, {9, 3, 9, 7}},
        MergeCase{"TheStatusIsReadWithoutRegardToCase", "RETVAL=OK&id[1]=7" + kOne, 1, 1, 0, {9, 3, 9, 7}},
        MergeCase{"AWrongStatusMergesNothing", "retval=no&id[1]=7" + kOne, 0, 0, 0, {9, 3, 9}},
        MergeCase{"AShortReplyMergesNothing", "retval=ok", 0, 0, 0, {9, 3, 9}},
        MergeCase{"ADisabledEntryDeletesEveryPictureOfItsIdWithoutDecoding",
                  "retval=ok&id[1]=9&creator[1]=x&imagegrid[1]=zz&disabled[1]=TRUE", 1, 0, 2, {3}},
        MergeCase{"SkippedIndexesGiveEmptyEntries",
                  "retval=ok&id[2]=20&creator[2]=x&imagegrid[2]=" + Grid() + "&id[5]=50&creator[5]=y&imagegrid[5]=" +
                      Grid(),
                  4, 2, 0, {9, 3, 9, 20, 50}},
        MergeCase{"AKeyWithoutAnIndexSpoilsTheNextPair", "retval=ok&junk=1&id[1]=7" + kOne, 1, 0, 0, {9, 3, 9}},
        MergeCase{"FarIndexesStayBounded", "retval=ok&id[1]=7" + kOne + "&id[2000000000]=8", 4096, 1, 0, {9, 3, 9, 7}},
        MergeCase{"AnIdWithANonDigitIsSkipped", "retval=ok&id[1]=7a" + kOne, 1, 0, 0, {9, 3, 9}},
        MergeCase{"AnIdAbove65534IsSkipped", "retval=ok&id[1]=65535" + kOne, 1, 0, 0, {9, 3, 9}},
        MergeCase{"AnIdOfManyDigitsIsSkipped", "retval=ok&id[1]=99999999999999999999999" + kOne, 1, 0, 0, {9, 3, 9}},
        MergeCase{"ANegativeIdIsSkipped", "retval=ok&id[1]=-7" + kOne, 1, 0, 0, {9, 3, 9}},
        MergeCase{"ANonHexDigitIsSkipped", "retval=ok&id[1]=7&creator[1]=a&imagegrid[1]=" + Grid(16) + "G0", 1, 0,
                  0, {9, 3, 9}},
        MergeCase{"AGridOf16BytesIsSkipped", "retval=ok&id[1]=7&creator[1]=a&imagegrid[1]=" + Grid(16), 1, 0, 0,
                  {9, 3, 9}},
        MergeCase{"AMissingCreatorIsSkipped", "retval=ok&id[1]=7&imagegrid[1]=" + Grid(), 1, 0, 0, {9, 3, 9}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.pszName); });

TEST(ImageGridList, AShortGridLeavesTheRestOfTheMaskEmptyAndALongOneKeepsTheFirst192Bytes)
{
    // Both ends of the accepted range are tried. The check below shows that bytes past the grid
    // are zeroed and that bytes past 192 are not kept.
    for (size_t nBytes : {(size_t)kGridMinBytes, (size_t)kGridMaxBytes})
    {
        BYTE mask[kPictureMaskSize];
        // 0xEE marks every byte, so any byte the decoder fails to write or clear would show up.
        memset(mask, 0xEE, sizeof(mask));
        ASSERT_TRUE(CImageGridList::DecodeGrid(Grid(nBytes).c_str(), mask)) << nBytes;
        for (size_t i = 0; i < (size_t)kPictureMaskSize; ++i)
            ASSERT_EQ(i < nBytes ? i % 7 : 0u, mask[i]) << nBytes << " byte " << i;
    }
    BYTE mask[kPictureMaskSize];
    // One byte past kGridMaxBytes makes DecodeGrid refuse the grid.
    EXPECT_FALSE(CImageGridList::DecodeGrid(Grid(kGridMaxBytes + 1).c_str(), mask));
}

TEST(ImageGridList, AFullReplyBufferAndFourThousandEntriesAreReadInBounds)
{
    // Each entry is about 30 characters, so 4000 of them overrun kDownloadReplySize and the cut
    // lands mid-pair.
    std::string strReply = "retval=ok&";
    for (int i = 1; i <= 4000; ++i)
        strReply += "id[" + std::to_string(i) + "]=" + std::to_string(i) + "&creator[" + std::to_string(i) + "]=c&";
    // Cut inside a pair, as a reply that filled its buffer is.
    strReply.resize(kDownloadReplySize);
    CImageGridList list;
    int nCount = list.Parse(strReply.c_str(), strReply.size());
    // The cut loses the last entries, so only a range is required, not an exact count.
    EXPECT_GT(nCount, 3000);
    EXPECT_LE(nCount, 4000);
    // Entry 0 is the lowest index seen, here id[1].
    EXPECT_STREQ("1", list.GetEntry(0)->szId);

    // The lowest index is 1, so 5000 falls outside 1 + 4095 and is dropped, while 4096 is kept as
    // the last slot, 4095.
    std::string strFar = "retval=ok&id[1]=1&id[5000]=2&id[4096]=3";
    EXPECT_EQ(4096, list.Parse(strFar.c_str(), strFar.size())) << "indexes past lowest + 4095 are left out";
    EXPECT_STREQ("3", list.GetEntry(4095)->szId);
}

// What the submit sends for a creator: the query escape of the name.
std::string Escaped(const std::string& strName)
{
    // Each byte escapes to at most four characters, a backslash and three octal digits as "\\046"
    // for '&' shows, plus the terminator.
    std::vector<char> out(4 * strName.size() + 1);
    // A false return would leave the buffer's content unspecified for the caller, so it is flagged
    // as a test failure.
    EXPECT_TRUE(EscapeQueryValue(strName.c_str(), out.data(), out.size()));
    return out.data();
}

// A name of n characters that are all escaped by the submit.
std::string Delimiters(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += "&=[]\\"[i % 5];
    return s;
}

TEST(ImageGridList, TheCreatorComesBackAsItWasSubmittedAndIsCutAfterTheEscapeIsUndone)
{
    // UTF-8 for one accented letter. Twenty of them make 40 bytes, and a cut at 31 bytes would
    // split the sixteenth, so 30 bytes are kept.
    const std::string strE = "\xC3\xA9"; // two bytes of one character
    std::string strTwenty;
    for (int i = 0; i < 20; ++i)
        strTwenty += strE;
    // strSent is the creator as it appears in the reply, and strKept is what the entry and the
    // merged picture must hold. A name of 31 delimiters arrives as 124 characters and still keeps
    // all 31, so the limit applies after unescaping. Backslashes not followed by a decodable octal
    // triple, including "\\000", stay as they are.
    const struct
    {
        const char* pszName;
        std::string strSent;
        std::string strKept;
    } kCases[] = {
        {"plain", "bob", "bob"},
        {"delimiters as the issue saw them", "R\\046D \\133team\\135", "R&D [team]"},
        {"every escaped kind", Escaped("a&b=c[d]e\\f"), "a&b=c[d]e\\f"},
        {"31 escaped characters (124 sent)", Escaped(Delimiters(31)), Delimiters(31)},
        {"a 63-character name keeps its first 31", Escaped(Delimiters(63)), Delimiters(31)},
        {"high bytes, never cut inside a character", Escaped(strTwenty), strTwenty.substr(0, 30)},
        {"what is no escape stays", "a\\9b\\000c\\", "a\\9b\\000c\\"},
    };
    for (const auto& c : kCases)
    {
        const std::string strReply = "retval=ok&id[1]=7&creator[1]=" + c.strSent + "&imagegrid[1]=" + Grid();
        CImageGridList list;
        ASSERT_EQ(1, list.Parse(strReply.c_str(), strReply.size())) << c.pszName;
        EXPECT_EQ(c.strKept, list.GetEntry(0)->szCreator) << c.pszName;
        CPictureMgr db;
        db.Init();
        // A null deleted-count pointer is accepted when only the added result matters.
        ASSERT_EQ(kGridMergeAdded, list.MergeEntry(0, &db, nullptr)) << c.pszName;
        // The merged picture's name is the creator field.
        EXPECT_EQ(c.strKept, db.GetPictureById(7)->GetName()) << c.pszName;
    }
}

// ---- The box ----

// The box's own post object runs its passes when the test asks, over HTTP.
CZorHttpPostTransport* s_pTransport = nullptr;
// When set, the starter refuses, and the box has no post object to send with.
bool s_bPostFails = false;
// The post object's seconds, moved by the test that sets s_bPostSecondsMoved.
bool s_bPostSecondsMoved = false;
// Set in SetUp and advanced only by the test that moves it one second per frame.
int64_t s_nPostSeconds = 0;

int64_t PostSeconds()
{
    return s_nPostSeconds;
}

// Installed through SetPostStarter, so each download box gets its post object from here. The
// object sends through the fixture's HTTP transport, uses the test clock only when asked, and
// reports InitManual's result. In manual mode, passes run only when a test calls RunPass.
bool StartTestPost(CZorServerPost* pPost)
{
    if (s_bPostFails)
        return false;
    pPost->SetTransport(s_pTransport);
    if (s_bPostSecondsMoved)
        pPost->SetSecondsClock(PostSeconds);
    return pPost->InitManual();
}

class DownloadBoxTest : public ShellTest
{
protected:
    // The statics outlive each test, so every flag and the clock are reset before the harness
    // starts.
    void SetUp() override
    {
        ShellTest::SetUp();
        s_pTransport = &m_transport;
        s_bPostFails = false;
        s_bPostSecondsMoved = false;
        s_nPostSeconds = 13000000000LL;
        g_bDownloadDoneThisRun = false;
        CDownloadState::SetPostStarter(StartTestPost);
    }
    // Clears the starter, the routing, the addresses and the registered content, so later tests do
    // not reach this fixture's stopped server.
    void TearDown() override
    {
        ShellTest::TearDown();
        CDownloadState::SetPostStarter(nullptr);
        ForgetPuzzleContent();
        HttpSetTestRouting(nullptr, nullptr);
        g_ServiceSettings.SetDefaults();
        g_bDownloadDoneThisRun = false;
        s_pTransport = nullptr;
    }
    // Starts on the title with the server's routing and a main database of pictures 9, 3, 9.
    void StartOnTitle()
    {
        RegisterPuzzleContent();
        // Skipping the logo lets Start land on the title, which the next lines require.
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
        ASSERT_TRUE(m_server.Start());
        ASSERT_TRUE(Start());
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        // Requests for the service host are routed to the loopback server's port.
        HttpSetTestRouting(m_server.GetConnectTo().c_str(), nullptr);
        g_ServiceSettings.SetAddresses(nullptr, ("http://" + m_server.GetDomain()).c_str(), nullptr);
        // The saved database is replaced by 9, 3, 9, with the duplicate 9 again giving two
        // deletions for a disabled 9.
        g_PictureMgr.DeleteAllPictures();
        BYTE mask[kPictureMaskSize] = {1};
        g_PictureMgr.AddPicture(9, "a", mask, 0);
        g_PictureMgr.AddPicture(3, "b", mask, 0);
        g_PictureMgr.AddPicture(9, "c", mask, 0);
    }
    // Puzzles 1..n on the server, each of creator "bob".
    void SubmitPuzzles(int n)
    {
        // Submits go straight to the server's handler, not over HTTP, and carry the submit
        // password so the server accepts them.
        for (int i = 0; i < n; ++i)
        {
            std::string strReply;
            ASSERT_TRUE(m_server.Services().Handle(kLoopbackPuzzlePath,
                                                   std::string("action=submit&creator=bob&imagegrid=") + Grid() +
                                                       "&password=" + g_ServiceSettings.GetPuzzleSubmitPassword(),
                                                   false, &strReply));
        }
    }
    void Open()
    {
        Command(kCmdDownload);
        ASSERT_EQ(STATE_DOWNLOAD, CurrentStateId());
    }
    void Command(UINT nId, LPARAM lValue = 0)
    {
        PostMessage(GameWindowHandle(), WM_COMMAND, nId, lValue);
        Pump();
        Pump();
    }
    // Returns null once the current state is not the download box, which is how the loops below
    // detect that it closed.
    static CDownloadState* Box() { return dynamic_cast<CDownloadState*>(g_StateMgr.GetCurrentState()); }
    // Frames (with the post object's passes) until the box leaves the phase or closes.
    void RunWhile(int nPhase)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Box() && Box()->GetPhase() == nPhase && std::chrono::steady_clock::now() < end)
        {
            if (Box()->GetPost())
                Box()->GetPost()->RunPass();
            Step(25);
            std::this_thread::yield();
        }
    }
    // Only text drawn in the count's "Cartoon" font counts, so the same digits elsewhere do not
    // match.
    bool CountShown(const char* pszCount) const
    {
        for (const TextDraw& t : m_texts)
            if (t.strText == pszCount && t.strFont == "Cartoon")
                return true;
        return false;
    }

    CLoopbackServer m_server;
    CZorHttpPostTransport m_transport;
};

TEST_F(DownloadBoxTest, NeverDownloadClosesOnTheFirstUpdateWithoutARequest)
{
    StartOnTitle();
    g_bNeverDownload = true;
    Open();
    // With "never" set, the box closes during opening, before any request is sent.
    EXPECT_EQ((int)CDownloadState::kPhaseClosing, Box()->GetPhase());
    Step();
    EXPECT_NE(STATE_DOWNLOAD, CurrentStateId());
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(DownloadBoxTest, YesWaitsAddsAndClosesOneAndAHalfSecondsAfterTheCount)
{
    StartOnTitle();
    SubmitPuzzles(10);
    // The server has puzzles 1 to 10. Withdrawing 9 gives the reply an entry that deletes both 9s
    // in the main database.
    m_server.Services().DisablePuzzle(9);
    Open();
    EXPECT_EQ((int)CDownloadState::kPhaseAsking, Box()->GetPhase());
    EXPECT_TRUE(g_bDownloadDoneThisRun);
    EXPECT_EQ(kDownloadAskFrame, Box()->GetBoxFrame());
    EXPECT_NE(nullptr, Box()->GetGuiMgr()->FindCtrl(2)) << "the check boxes";
    Command(kCmdBoxYes);
    ASSERT_EQ((int)CDownloadState::kPhaseWaiting, Box()->GetPhase());
    RunWhile(CDownloadState::kPhaseWaiting);
    ASSERT_TRUE(Box());
    // Puzzle 9 withdrawn and puzzle 10 new, two entries over two seconds of game time.
    ASSERT_EQ((int)CDownloadState::kPhaseAdding, Box()->GetPhase());
    // Consistent with 2000 ms shared among the entries: 2000 / 2 = 1000.
    EXPECT_EQ(1000, Box()->GetStepInterval());
    RunWhile(CDownloadState::kPhaseAdding);
    ASSERT_TRUE(Box());
    EXPECT_EQ((int)CDownloadState::kPhaseClosing, Box()->GetPhase());
    EXPECT_TRUE(Box()->IsFinished());
    EXPECT_EQ(1, Box()->GetAdded());
    EXPECT_EQ(2, Box()->GetDeleted());
    // The count is drawn as two digits, here one puzzle added.
    EXPECT_TRUE(CountShown("01"));
    Capture();
    // 59 steps of 25 ms make 1475 ms, still short of the close delay. The next 50 ms brings it to
    // 1525 ms, past 1.5 s.
    for (int i = 0; i < 59; ++i)
        Step(25);
    EXPECT_EQ(STATE_DOWNLOAD, CurrentStateId()) << "1475 ms after the count";
    Step(50);
    EXPECT_NE(STATE_DOWNLOAD, CurrentStateId());
    // Saved: the withdrawn picture gone, the new one there.
    CPictureMgr saved;
    ASSERT_TRUE(saved.LoadFromFile(g_szPictureDbPath));
    EXPECT_EQ(nullptr, saved.GetPictureById(9));
    ASSERT_NE(nullptr, saved.GetPictureById(10));
    EXPECT_STREQ("bob", saved.GetPictureById(10)->GetName());
    // Byte 6 of Grid() is 6 % 7 = 6, showing the grid was decoded into the mask.
    EXPECT_EQ(6, saved.GetPictureById(10)->GetMask()[6]);
}

TEST_F(DownloadBoxTest, CreatorNamesSubmittedFromTheEditorComeBackByteForByte)
{
    StartOnTitle();
    // With the database empty and the server holding no puzzles, the server gives the names ids 1
    // to 6.
    g_PictureMgr.DeleteAllPictures();
    g_CurrentUser.SetCreateHelpDisplayed(true);
    g_StateMgr.GetCurrentState()->OnCommand(0, kCmdTitleCreatePuzzles, 0);
    Pump();
    CCreateState* pEditor = dynamic_cast<CCreateState*>(g_StateMgr.GetCurrentState());
    ASSERT_NE(nullptr, pEditor);
    // The player's names as the profile keeps them (a 63-character one is cut there to
    // its first 31 characters), each submitted through the global post queue over HTTP.
    const std::string kNames[] = {"R&D [team]", "a=b&c=d", "back\\slash\\", "Zo\xC3\xAB & \xC3\x85sa",
                                  Delimiters(31), Delimiters(63)};
    std::vector<std::string> sent;
    // The global queue is restarted on the test transport in manual mode, so the drain below
    // drives its sends.
    g_ServerPost.Term();
    g_ServerPost.SetTransport(&m_transport);
    ASSERT_TRUE(g_ServerPost.InitManual());
    for (const std::string& strName : kNames)
    {
        g_CurrentUser.SetSubmitName(strName.c_str());
        sent.push_back(g_CurrentUser.GetSubmitName());
        ASSERT_TRUE(pEditor->SubmitPuzzle()) << strName;
    }
    // The 63-character name was already cut to 31 by the profile before sending.
    EXPECT_EQ(Delimiters(31), sent.back());
    DrainGlobalPostQueue(pEditor);
    ASSERT_EQ(sent.size(), m_server.Services().GetPuzzleCount());

    // Key 27 is Escape, which leaves the editor for the title.
    pEditor->OnKeyDown(27, 0);
    Pump();
    Pump();
    ASSERT_EQ(STATE_TITLE, CurrentStateId());
    Open();
    Command(kCmdBoxYes);
    RunWhile(CDownloadState::kPhaseWaiting);
    RunWhile(CDownloadState::kPhaseAdding);
    ASSERT_EQ((int)sent.size(), Box()->GetAdded());
    // The queue may deliver them in any order, which gives the server's ids.
    std::vector<std::string> back;
    // Ids 1 to sent.size() are the server's ids for this run's submissions.
    for (size_t i = 1; i <= sent.size(); ++i)
    {
        const CPicture* pPicture = g_PictureMgr.GetPictureById((int)i);
        ASSERT_NE(nullptr, pPicture) << i;
        back.push_back(pPicture->GetName());
    }
    // The delivery order is free, so only the sets of names are compared.
    std::sort(sent.begin(), sent.end());
    std::sort(back.begin(), back.end());
    EXPECT_EQ(sent, back);
}

TEST_F(DownloadBoxTest, TheQueryIsExactAndReachesTheServletWithoutALeadingSlash)
{
    StartOnTitle();
    // Each value carries '&', '=', '[' or ']', which must be escaped in the query.
    strcpy(g_BuildParams.m_szVersionSuffix, "mac&id=1");
    strcpy(g_szChannelId, "ch[1]");
    strcpy(g_BuildParams.m_szRegion, "north=x");
    ASSERT_LT(strlen(g_szFullVersion), 128u);
    g_bAlwaysDownload = true;
    // Together with nAfter, this brackets the thistime value the box sends.
    int64_t nBefore = GetSecondsSince1601();
    Open();
    EXPECT_EQ((int)CDownloadState::kPhaseWaiting, Box()->GetPhase()) << "AlwaysDownload starts waiting at once";
    RunWhile(CDownloadState::kPhaseWaiting);
    int64_t nAfter = GetSecondsSince1601();
    std::vector<LoopbackRequest> requests = m_server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(kLoopbackPuzzlePath, requests[0].strPath);
    std::vector<std::string> queries = m_server.Services().Queries();
    ASSERT_EQ(1u, queries.size());
    // Limit, start and lasttime are fixed, and thistime follows as a decimal number up to the next
    // '&'.
    const std::string strStart = "action=get&limit=0&start=10&lasttime=0&thistime=";
    ASSERT_EQ(strStart, queries[0].substr(0, strStart.size()));
    size_t nAmp = queries[0].find('&', strStart.size());
    int64_t nThisTime = std::stoll(queries[0].substr(strStart.size(), nAmp - strStart.size()));
    EXPECT_LE(nBefore, nThisTime);
    EXPECT_GE(nAfter, nThisTime);
    // '=' becomes \075, '&' becomes \046, and '[' and ']' become \133 and \135. The region comes
    // from the build parameters, the partner id from the version suffix and the channel id from
    // its global.
    EXPECT_EQ(std::string("&installguid=") + g_szAppGuid + "&version=" + g_szFullVersion +
                  "&language=english&region=north\\075x&partnerid=mac\\046id\\0751&channelid=ch\\1331\\135",
              queries[0].substr(nAmp));
}

TEST_F(DownloadBoxTest, TheCountIsDrawnInItsStyleWhollyInsideItsField)
{
    StartOnTitle();
    // A hanging server keeps the box in the waiting phase, with "00" shown.
    m_server.SetFault("", kLoopbackHang);
    g_bAlwaysDownload = true;
    Open();
    ASSERT_EQ((int)CDownloadState::kPhaseWaiting, Box()->GetPhase());
    const int nLeft = Box()->GetBoxLeft() + kDownloadCountLeft, nTop = Box()->GetBoxTop() + kDownloadCountTop;
    const int nRight = Box()->GetBoxLeft() + kDownloadCountRight, nBottom = Box()->GetBoxTop() + kDownloadCountBottom;
    const TextDraw* pCount = FindDrawnText("00");
    ASSERT_NE(nullptr, pCount);
    EXPECT_EQ("Cartoon", pCount->strFont);
    EXPECT_EQ(1000, pCount->nSize) << "15.6 points in the renderer's 26.6 units";
    EXPECT_EQ(0xFFFFFFu, pCount->dwColour);
    EXPECT_EQ(nLeft + 5, pCount->nLeft);
    EXPECT_EQ(nTop + 2, pCount->nTop);

    // On the saved background the field is black with grey-to-white ink of both digits,
    // (5, 2) in and clear of the field's right edge, so nothing of the count is cut.
    CDirectDrawMgr* pDisplay = g_pOrv->GetDirectDrawMgr();
    // A 32-bit scratch surface the size of the page lets the saved background be read pixel by
    // pixel.
    COffscreenSurf* pScratch = pDisplay->CreateOffscreenSurface(800, 600, 32, 0, 0xFFFFFFFF);
    ASSERT_NE(nullptr, pScratch);
    RECT rc = {0, 0, 800, 600};
    pScratch->BltFast(0, 0, g_pOrv->GetPageMgr()->GetVirtPage2()->GetSurface(), &rc, 0x10);
    const BYTE* pBits = (const BYTE*)pScratch->Lock(nullptr);
    int nInkLeft = 800, nInkRight = -1, nInkTop = 600, nInkBottom = -1, nNotGrey = 0;
    for (int y = nTop; y < nBottom; ++y)
        for (int x = nLeft; x < nRight; ++x)
        {
            // The top byte is masked off, so only the colour channels count, and black (0) is
            // skipped as background.
            const DWORD dw = ((const DWORD*)(pBits + (size_t)y * pScratch->GetPitch()))[x] & 0xFFFFFF;
            if (!dw)
                continue;
            // A pixel counts as not grey when its blue channel differs from red or from green.
            nNotGrey += (dw & 0xFF) != (dw >> 16) || (dw & 0xFF) != ((dw >> 8) & 0xFF);
            nInkLeft = std::min(nInkLeft, x), nInkRight = std::max(nInkRight, x);
            nInkTop = std::min(nInkTop, y), nInkBottom = std::max(nInkBottom, y);
        }
    pScratch->Unlock();
    pDisplay->DeleteSurface(pScratch);
    EXPECT_EQ(0, nNotGrey);
    EXPECT_GE(nInkLeft, nLeft + 5);
    EXPECT_GE(nInkTop, nTop + 2);
    // One digit would be narrower than 14 pixels.
    EXPECT_GE(nInkRight - nInkLeft, 14) << "two digits";
    // The last ink column must stay at least 3 pixels inside the field's right edge.
    EXPECT_LT(nInkRight, nRight - 2) << "the last digit is not cut by the field's edge";
    m_server.Stop();
}

TEST_F(DownloadBoxTest, CancelWhileWaitingCancelsTheRequestAndPopsAtOnce)
{
    StartOnTitle();
    m_server.SetFault("", kLoopbackHang);
    Open();
    Command(kCmdBoxYes);
    // The animation steps every 150 ms of the millisecond tick: frames 5, 1, 2, ...
    for (int i = 0; i < 5; ++i)
        Step(25);
    EXPECT_EQ(5, Box()->GetAnimFrame());
    Step(25);
    EXPECT_EQ(1, Box()->GetAnimFrame());
    for (int i = 0; i < 6; ++i)
        Step(25);
    EXPECT_EQ(2, Box()->GetAnimFrame());
    ASSERT_NE(nullptr, Box()->GetPost());
    // The one queued request is the hanging download, which Escape must cancel.
    ASSERT_EQ(1, Box()->GetPost()->GetQueueCount());
    Box()->OnKeyDown(27, 0);
    Pump();
    Pump();
    ASSERT_EQ(STATE_DOWNLOAD, CurrentStateId());
    EXPECT_EQ((int)CDownloadState::kPhaseClosing, Box()->GetPhase());
    EXPECT_EQ(nullptr, Box()->GetPost()) << "the request cancelled and its post object gone";
    Step();
    EXPECT_NE(STATE_DOWNLOAD, CurrentStateId());
    m_server.Stop();
}

TEST_F(DownloadBoxTest, APostObjectThatCannotStartShowsTheFailureBoxAndEscapeClosesIt)
{
    StartOnTitle();
    // The starter now refuses, so pressing OK cannot send anything.
    s_bPostFails = true;
    Open();
    Command(kCmdBoxOk);
    Step();
    ASSERT_EQ((int)CDownloadState::kPhaseFailed, Box()->GetPhase());
    EXPECT_EQ(kDownloadFailedFrame, Box()->GetBoxFrame());
    EXPECT_NE(nullptr, Box()->GetGuiMgr()->FindCtrl(2)) << "the never check box";
    Capture();
    Box()->OnKeyDown(27, 0);
    Pump();
    Pump();
    Step();
    EXPECT_NE(STATE_DOWNLOAD, CurrentStateId());
    EXPECT_TRUE(m_server.Requests().empty());
}

// No server answers: after the tries the failure box says so ("could not be reached", the
// offline look) instead of a count of nothing; OK closes it and nothing is merged.
TEST_F(DownloadBoxTest, AServerThatDoesNotAnswerShowsTheFailureBox)
{
    StartOnTitle();
    // Moves the post object's clock one second per frame, so the 10-second gaps between tries pass
    // within the loop.
    s_bPostSecondsMoved = true;
    for (LoopbackFault fault : {kLoopbackRefuse, kLoopbackHttpError})
    {
        SCOPED_TRACE(fault == kLoopbackRefuse ? "refused" : "HTTP error");
        m_server.SetFault("", fault);
        // A refused host is routed to a closed port.
        HttpSetTestRouting(m_server.GetConnectTo().c_str(), nullptr);
        // Opening sets this flag, as the earlier test shows. Clearing it lets the second fault
        // open the box the same way the first did.
        g_bDownloadDoneThisRun = false;
        Open();
        Command(kCmdBoxYes);
        ASSERT_EQ((int)CDownloadState::kPhaseWaiting, Box()->GetPhase());
        // Every frame a second passes for the tries, which come 10 s apart.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Box() && Box()->GetPhase() == CDownloadState::kPhaseWaiting && std::chrono::steady_clock::now() < end)
        {
            if (Box()->GetPost())
                Box()->GetPost()->RunPass();
            Step(25);
            s_nPostSeconds++;
            std::this_thread::yield();
        }
        ASSERT_TRUE(Box());
        EXPECT_EQ((int)CDownloadState::kPhaseFailed, Box()->GetPhase());
        EXPECT_EQ(kDownloadFailedFrame, Box()->GetBoxFrame());
        EXPECT_EQ(nullptr, Box()->GetPost());
        EXPECT_EQ(0, Box()->GetAdded());
        Command(kCmdBoxOk);
        Step();
        Pump();
        // The title goes on to its new game: the mode box, which Escape closes.
        ASSERT_EQ(STATE_MODE, CurrentStateId());
        g_StateMgr.GetCurrentState()->OnKeyDown(27, 0);
        Pump();
        // A failed download leaves the main database as it was.
        EXPECT_NE(nullptr, g_PictureMgr.GetPictureById(9));
        EXPECT_NE(nullptr, g_PictureMgr.GetPictureById(3));
    }
    m_server.Stop();
}

TEST_F(DownloadBoxTest, TheCheckBoxesSwitchTheSettingsAndNeverWithYesClosesAtOnce)
{
    StartOnTitle();
    Open();
    Capture();
    // Turning "always" on also clears "never", and turning "never" on clears "always".
    Command(kCmdDownloadAlwaysOn);
    EXPECT_TRUE(g_bAlwaysDownload);
    EXPECT_FALSE(g_bNeverDownload);
    Command(kCmdDownloadNeverOn);
    EXPECT_FALSE(g_bAlwaysDownload);
    EXPECT_TRUE(g_bNeverDownload);
    Command(kCmdDownloadNeverOff);
    EXPECT_FALSE(g_bNeverDownload);
    Command(kCmdDownloadNeverOn);
    // Yes with "never" checked closes the box without a request.
    Command(kCmdBoxYes);
    EXPECT_EQ((int)CDownloadState::kPhaseClosing, Box()->GetPhase());
    Step();
    EXPECT_NE(STATE_DOWNLOAD, CurrentStateId());
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(DownloadBoxTest, EscapePostsOkWhileAskingAndCancelWhileAddingMergesTheRestOnePerFrame)
{
    StartOnTitle();
    m_server.SetFault("", kLoopbackHang);
    Open();
    // While asking, Escape acts as OK and starts the download.
    Box()->OnKeyDown(27, 0);
    Pump();
    Pump();
    ASSERT_EQ((int)CDownloadState::kPhaseWaiting, Box()->GetPhase()) << "OK in the question starts the download";
    // 4000 entries (none with a usable id) leave no time between steps: one per frame.
    std::string strReply = "retval=ok&";
    for (int i = 1; i <= 4000; ++i)
        strReply += "id[" + std::to_string(i) + "]=x&";
    Box()->OnImageListReceived(strReply.c_str());
    EXPECT_EQ(4000, Box()->GetEntries().GetCount());
    // 2000 / 4000 is 0 in integer division, so an entry is merged every frame.
    EXPECT_EQ(0, Box()->GetStepInterval());
    for (int i = 1; i <= 3; ++i)
    {
        Step();
        EXPECT_EQ(i, Box()->GetNextEntry());
    }
    // Three entries, 666 ms apart; Escape (CANCEL) while adding merges the rest one per frame.
    Box()->OnImageListReceived("retval=ok&id[1]=x&id[2]=x&id[3]=x");
    // 2000 / 3 = 666.
    EXPECT_EQ(666, Box()->GetStepInterval());
    Box()->OnKeyDown(27, 0);
    Pump();
    Pump();
    EXPECT_EQ(0, Box()->GetStepInterval());
    const int nMerged = Box()->GetNextEntry();
    // Cancel may come after at most one entry at the 666 ms interval. After that, each frame
    // merges one of the rest.
    ASSERT_LE(nMerged, 1);
    Step();
    EXPECT_EQ(nMerged + 1, Box()->GetNextEntry());
    for (int i = nMerged + 1; i < 3; ++i)
        Step();
    EXPECT_EQ((int)CDownloadState::kPhaseClosing, Box()->GetPhase());
    EXPECT_TRUE(Box()->IsFinished());
    EXPECT_EQ(0, Box()->GetAdded());
    m_server.Stop();
}
} // namespace

namespace
{
struct BadReplyCase
{
    const char* pszName;
    LoopbackFault fault;
    // Only used by the random-bytes fault, so each seed gives a different reply.
    int nSeed;
};

void PrintTo(const BadReplyCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class DownloadBadReplyTest : public DownloadBoxTest, public ::testing::WithParamInterface<BadReplyCase>
{
};

TEST_P(DownloadBadReplyTest, AReplyWithoutTheOkStatusMergesNothingAndTheBoxCloses)
{
    const BadReplyCase& c = GetParam();
    StartOnTitle();
    SubmitPuzzles(10);
    m_server.Services().DisablePuzzle(9);
    m_server.SetFault("", c.fault, c.nSeed);
    Open();
    Command(kCmdBoxYes);
    RunWhile(CDownloadState::kPhaseWaiting);
    RunWhile(CDownloadState::kPhaseAdding);
    ASSERT_TRUE(Box());
    EXPECT_EQ((int)CDownloadState::kPhaseClosing, Box()->GetPhase());
    EXPECT_EQ(0, Box()->GetDeleted());
    if (c.fault != kLoopbackRandom)
    {
        EXPECT_EQ(0, Box()->GetAdded());
    }
    // Up to 61 steps of 25 ms make 1525 ms, enough to pass the 1.5-second close delay.
    for (int i = 0; i < 61 && Box(); ++i)
        Step(25);
    EXPECT_NE(STATE_DOWNLOAD, CurrentStateId());
    // Even though the server withdrew puzzle 9, a reply without the ok status deletes nothing.
    EXPECT_NE(nullptr, g_PictureMgr.GetPictureById(9)) << "the withdrawn puzzle is not trusted";
    EXPECT_NE(nullptr, g_PictureMgr.GetPictureById(3));
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadBadReplyTest,
                         ::testing::Values(BadReplyCase{"WrongStatus", kLoopbackWrongPrefix, 0},
                                           BadReplyCase{"Garbage", kLoopbackGarbage, 0},
                                           BadReplyCase{"RandomBytes1", kLoopbackRandom, 1},
                                           BadReplyCase{"RandomBytes2", kLoopbackRandom, 2}),
                         [](const ::testing::TestParamInfo<BadReplyCase>& info) {
                             return std::string(info.param.pszName);
                         });
} // namespace
