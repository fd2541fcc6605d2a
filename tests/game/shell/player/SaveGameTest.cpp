// Save games over the started game with a fake play screen: the round trip, damaged files
// refused through the load command without touching them, failed writes that keep the
// previous file, the longest body, the new-game command that leaves nothing to write, and a
// body saved by a screen other than the play screen.
#include "tests/game/shell/ShellHarness.h"

#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/WriteFailureNotice.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/util/GameUtil.h"
#include "platform/WinMessages.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace
{
// Writes the body it holds and keeps the body it is given back.
class CFakePlayState : public CPlayStateBase
{
public:
    // Stands in for the play screen's writer. It copies m_body into the buffer and returns the end
    // of what it wrote, or null when the body is larger than nCapacity or m_bFailSave is set. That
    // null is how the tests make a snapshot fail.
    BYTE* SaveGameData(BYTE* pBuffer, int nCapacity) override
    {
        // The capacity check comes before any copy, so a body one byte over the limit leaves the
        // buffer untouched.
        if ((int)m_body.size() > nCapacity)
            return nullptr;
        // With m_bFailSave the buffer is still half overwritten before null is returned. This lets
        // the tests show that a partial body never replaces the last good snapshot; for example, a
        // 3000-byte body writes 1500 bytes and then fails.
        if (m_bFailSave)
        {
            // A body that fails half-way through.
            if (m_body.size() > 1)
                memcpy(pBuffer, m_body.data(), m_body.size() / 2);
            return nullptr;
        }
        memcpy(pBuffer, m_body.data(), m_body.size());
        // Returning one past the last byte written lets the caller take the body length as the
        // difference from pBuffer, for example 1000 for a 1000-byte body.
        return pBuffer + m_body.size();
    }
    bool LoadGameData(const BYTE* pBody, int nLength) override
    {
        // The body is kept even when m_bFailLoad makes the call report failure, so a test can
        // still compare it with what was saved.
        m_loaded.assign(pBody, pBody + nLength);
        return !m_bFailLoad;
    }
    // What the play screen's Init does with a loaded game.
    bool StartUp() { return ReadLoadedGame(); }

    std::vector<BYTE> m_body;
    std::vector<BYTE> m_loaded;
    bool m_bFailSave = false;
    bool m_bFailLoad = false;
};

// A non-constant fill, so a shifted, truncated or overwritten body shows up in memcmp. Byte i is
// i*7+3 wrapped to 8 bits, so byte 0 is 3 and byte 40 is 283 mod 256 = 27.
std::vector<BYTE> Pattern(size_t n)
{
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = (BYTE)(i * 7 + 3);
    return v;
}

class SaveGameTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        // Pointing the play-screen global at the fake routes every snapshot through its
        // SaveGameData and every loaded body to its LoadGameData.
        g_pPlayState = &m_play;
        g_nGameMode = 0;
        // Snapshot size, loaded flag and mode are reset so that no test sees another test's
        // snapshot.
        SetSnapshotSize(0);
        ClearLoadedGame();
        char szName[kSaveFileNameSize];
        // The save file's path is read once, so the helpers read and write the same file the
        // manager uses.
        ASSERT_TRUE(GetCurrentSaveFileName(szName, sizeof(szName)));
        m_strFile = szName;
    }
    void TearDown() override
    {
        g_pPlayState = nullptr;
        ShellTest::TearDown();
    }

    // Snapshots and writes the body in the mode.
    bool Save(const std::vector<BYTE>& body, int nMode)
    {
        m_play.m_body = body;
        g_nGameMode = nMode;
        // The && short-circuits, so a failed snapshot skips the write and the file on disk stays
        // as it was.
        return m_mgr.SnapshotGame() && m_mgr.WriteSnapshot();
    }
    std::vector<BYTE> FileBytes() const
    {
        std::ifstream in(m_strFile, std::ios::binary);
        // A missing file gives an empty vector rather than a failure.
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteFile(const std::vector<BYTE>& bytes) const
    {
        // Truncating makes a shorter damaged image replace the whole previous file.
        std::ofstream out(m_strFile, std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    // The game's own box with the load-error text is up; OK closes it.
    void ExpectLoadErrorBoxAndClose()
    {
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
        EXPECT_EQ(LoadErrorText(), g_BoxParams.szBody);
        m_mgr.OnKeyDown(13, 0);
        Pump();
        Pump();
        EXPECT_NE(STATE_MESSAGEBOX, CurrentStateId());
    }
    std::string LoadErrorText() const
    {
        char sz[512];
        GetText("ERROR_LOADGAME", sz, sizeof(sz), nullptr);
        return sz;
    }
    // Whether a log line after the first nFrom has the text.
    bool LogHas(const std::string& strPart, size_t nFrom = 0) const
    {
        // nFrom is a log length taken before an action, so only the lines that action wrote are
        // searched.
        std::vector<std::string> lines = LogLines();
        for (size_t i = nFrom; i < lines.size(); ++i)
            if (lines[i].find(strPart) != std::string::npos)
                return true;
        return false;
    }
    // Files of the data folder named after the save: the save and any temporary file.
    int SaveLikeFiles() const
    {
        int n = 0;
        // Names containing the prefix are counted in the save's own folder. After a failed write,
        // a count of 1 means the save is the only such file.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_strFile).parent_path()))
            if (entry.path().filename().string().find("Quorvel_") != std::string::npos)
                ++n;
        return n;
    }

    CFakePlayState m_play;
    std::string m_strFile;
};

TEST_F(SaveGameTest, AnExpertBodyRoundTripsAndThePlayScreenReadsIt)
{
    std::vector<BYTE> body = Pattern(1000);
    ASSERT_TRUE(Save(body, 1));
    std::vector<BYTE> file = FileBytes();
    ASSERT_EQ((size_t)kSaveFileSize, file.size());
    EXPECT_EQ(kSaveVersion, (signed char)file[kSaveVersionOffset]);
    EXPECT_EQ(1, file[kSaveModeOffset]);
    // A 1000-byte body gives a text of 2002 letters, so index 2002 must hold its zero terminator.
    EXPECT_EQ(0, file[2 * 1000 + 2]) << "the text ends after 2n + 2 letters";

    // Mode, snapshot size and the first 1000 body bytes are cleared first, so every value checked
    // after LoadGame can only have come from the file.
    g_nGameMode = 0;
    SetSnapshotSize(0);
    memset(SaveGameBody(), 0, 1000);
    ASSERT_TRUE(m_mgr.LoadGame());
    EXPECT_EQ(1, g_nGameMode);
    EXPECT_TRUE(IsLoadedGame());
    EXPECT_EQ(1000, GetSnapshotSize());
    EXPECT_EQ(0, memcmp(body.data(), SaveGameBody(), body.size()));

    // The first StartUp consumes the loaded flag and hands the body to LoadGameData. The second
    // finds no flag and returns false.
    EXPECT_TRUE(m_play.StartUp());
    EXPECT_EQ(body, m_play.m_loaded);
    EXPECT_FALSE(IsLoadedGame()) << "the flag is consumed";
    EXPECT_FALSE(m_play.StartUp()) << "and read once";
}

TEST_F(SaveGameTest, DamagedFilesAreRefusedUntouchedWithTheLoadErrorBox)
{
    struct Case
    {
        const char* pszName;
        std::function<void(std::vector<BYTE>&)> damage;
        const char* pszLog; // a line the refusal writes, or null
        const char* pszNotLog;
    };
    // Each case damages a copy of a good file in one way: one byte short, one byte long, wrong
    // version, bad mode, no terminator, or one changed letter. pszNotLog shows that the bad mode
    // is refused without reaching the decrypt failure.
    const Case cases[] = {
        {"3,999,999 bytes", [](std::vector<BYTE>& f) { f.pop_back(); }, nullptr, nullptr},
        {"4,000,001 bytes", [](std::vector<BYTE>& f) { f.push_back(0); }, nullptr, nullptr},
        {"version 18", [](std::vector<BYTE>& f) { f[kSaveVersionOffset] = 18; }, "version mismatch! (18 / 19)",
         nullptr},
        {"mode 2", [](std::vector<BYTE>& f) { f[kSaveModeOffset] = 2; }, "Invalid game mode",
         "Unable to decrypt"},
        {"no terminator before the version byte",
         [](std::vector<BYTE>& f) {
             // Every byte before the version byte becomes a letter, so no zero terminator remains.
             // The bytes after it, except the mode byte, become 'q'.
             for (int i = 0; i < kSaveVersionOffset; ++i)
                 f[i] = (BYTE)('a' + i % 26);
             for (int i = kSaveVersionOffset + 1; i < kSaveFileSize; ++i)
                 if (i != kSaveModeOffset)
                     f[i] = 'q';
         },
         "Unable to decrypt", nullptr},
        {"one flipped letter", [](std::vector<BYTE>& f) { f[10] = f[10] == 'a' ? 'b' : 'a'; }, "Unable to decrypt",
         nullptr},
    };
    ASSERT_TRUE(Save(Pattern(1000), 1));
    const std::vector<BYTE> good = FileBytes();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<BYTE> bad = good;
        c.damage(bad);
        WriteFile(bad);
        // The log length is taken before the command is posted, so LogHas looks only at lines this
        // case writes.
        size_t nLogLines = LogLines().size();
        g_nGameMode = 0;

        // The load goes through the window's command rather than calling LoadGame directly, so the
        // error box path is exercised as well.
        PostMessage(m_wnd.GetWindowRef(), WM_COMMAND, kCmdLoadGame, 0);
        Pump();
        EXPECT_FALSE(IsLoadedGame());
        EXPECT_EQ(0, g_nGameMode);
        EXPECT_TRUE(bad == FileBytes()) << "the file is left as it was";
        ExpectLoadErrorBoxAndClose();
        if (c.pszLog)
        {
            EXPECT_TRUE(LogHas(c.pszLog, nLogLines));
        }
        if (c.pszNotLog)
        {
            EXPECT_FALSE(LogHas(c.pszNotLog, nLogLines));
        }
    }
}

TEST_F(SaveGameTest, ABodyThePlayScreenCannotReadReturnsToTheTitleWithTheLoadErrorBox)
{
    ASSERT_TRUE(Save(Pattern(40), 0));
    ASSERT_TRUE(m_mgr.LoadGame());
    // The flag is set after a successful LoadGame, so the file itself is valid and only the play
    // screen's read of the body fails.
    m_play.m_bFailLoad = true;
    EXPECT_FALSE(m_play.StartUp());
    Pump();
    ExpectLoadErrorBoxAndClose();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
}

TEST_F(SaveGameTest, AFailedWriteReturnsFalseAndKeepsThePreviousFile)
{
    struct Case
    {
        const char* pszName;
        bool bNeedsUnprivileged; // permissions do not hold back the superuser
        std::function<void()> fail, restore;
    };
    const std::string strFolder = std::filesystem::path(m_strFile).parent_path().string();
    struct rlimit old;
    // The current file-size limit is saved so the restore lambda can put it back.
    getrlimit(RLIMIT_FSIZE, &old);
    const Case cases[] = {
        {"a full disk", false,
         [&] {
             // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of
             // terminating the process.
             signal(SIGXFSZ, SIG_IGN);
             struct rlimit small = old;
             // Half the fixed file size, so writing a whole save file must cross the limit.
             small.rlim_cur = kSaveFileSize / 2;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] { setrlimit(RLIMIT_FSIZE, &old); }},
        {"a read-only data folder", true, [&] { chmod(strFolder.c_str(), 0555); },
         [&] { chmod(strFolder.c_str(), 0755); }},
    };
    ASSERT_TRUE(Save(Pattern(1000), 1));
    const std::vector<BYTE> before = FileBytes();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        if (c.bNeedsUnprivileged && geteuid() == 0)
            continue;
        c.fail();
        // A 5000-byte body in mode 0 differs from the first save, so an unchanged file proves the
        // previous one was kept.
        bool bSaved = Save(Pattern(5000), 0);
        // Restoring before the checks lets the file be read back, and keeps later cases and tests
        // running under normal limits and permissions.
        c.restore();
        EXPECT_FALSE(bSaved);
        EXPECT_TRUE(before == FileBytes());
        EXPECT_EQ(1, SaveLikeFiles()) << "no temporary file is left behind";
        // Logged with the file, and waiting to be told on the title.
        std::vector<std::string> lines = LogLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& s) {
            // rfind(…, 0) == 0 is a prefix test: the line must start with the message and path,
            // and what follows the colon is not checked.
            return s.rfind("Could not write the saved game " + m_strFile + ": ", 0) == 0;
        }));
        EXPECT_TRUE(IsWriteFailurePending(kWriteFailureSaveGame));
    }
}

TEST_F(SaveGameTest, TheLongestBodyThatFitsBeforeTheVersionByteSavesAndOneMoreIsRefused)
{
    ASSERT_TRUE(Save(Pattern(10), 0));
    const std::vector<BYTE> before = FileBytes();
    // A body one byte over kMaxSaveBody fails at the snapshot, so no write is attempted.
    EXPECT_FALSE(Save(Pattern(kMaxSaveBody + 1), 1));
    EXPECT_TRUE(before == FileBytes());
    // The refused body did not replace the last good snapshot: the end of play still writes it.
    EXPECT_EQ(10, GetSnapshotSize());
    // What gets written here is the earlier 10-byte snapshot.
    EXPECT_TRUE(m_mgr.WriteSnapshot());

    std::vector<BYTE> longest = Pattern(kMaxSaveBody);
    // The value is pinned, so any change to the limit is noticed by this test.
    ASSERT_EQ(1999951, kMaxSaveBody);
    ASSERT_TRUE(Save(longest, 1));
    ASSERT_TRUE(m_mgr.LoadGame());
    ASSERT_EQ(kMaxSaveBody, GetSnapshotSize());
    EXPECT_EQ(0, memcmp(longest.data(), SaveGameBody(), longest.size()));
}

TEST_F(SaveGameTest, AfterTheNewGameCommandTheEndOfPlayWritesNoFile)
{
    ASSERT_TRUE(Save(Pattern(100), 0));
    EXPECT_TRUE(m_mgr.SaveGameExists());
    PostMessage(m_wnd.GetWindowRef(), WM_COMMAND, kCmdNewGame, 0);
    Pump();
    EXPECT_EQ(0, GetSnapshotSize());
    EXPECT_FALSE(m_mgr.SaveGameExists());
    // The new-game command left a snapshot size of zero, so there is nothing to write and the call
    // returns false.
    EXPECT_FALSE(m_mgr.WriteSnapshot()) << "the play screen's end";
    EXPECT_EQ(0, m_mgr.CountSaveGames());
}

TEST_F(SaveGameTest, AFailedSnapshotKeepsTheLastGoodOneAndTheEndOfPlayWritesIt)
{
    const std::vector<BYTE> good = Pattern(1000);
    ASSERT_TRUE(Save(good, 1));
    const std::vector<BYTE> before = FileBytes();
    // Half of this body, 1500 bytes of 0x5A, is written before the failure. If it landed in the
    // snapshot it would cover all 1000 good bytes.
    std::vector<BYTE> longer(3000, 0x5A);
    m_play.m_body = longer;
    m_play.m_bFailSave = true;
    EXPECT_FALSE(m_mgr.SnapshotGame());
    ASSERT_EQ(1000, GetSnapshotSize());
    EXPECT_EQ(0, memcmp(good.data(), SaveGameBody(), good.size())) << "the half-written body reached the snapshot";
    EXPECT_TRUE(m_mgr.WriteSnapshot()) << "the play screen's end";
    EXPECT_TRUE(before == FileBytes());
}

TEST_F(SaveGameTest, ADamagedFileLeavesTheSnapshotInTheBodyBuffer)
{
    std::vector<BYTE> other(1000);
    // Byte i is 255-i wrapped to 8 bits, unlike Pattern, so a body decoded from this file would be
    // told apart from the later snapshot.
    for (size_t i = 0; i < other.size(); ++i)
        other[i] = (BYTE)(255 - i);
    ASSERT_TRUE(Save(other, 0));
    std::vector<BYTE> damaged = FileBytes();
    // One letter of the 2002-letter text is changed, which the decode must reject.
    damaged[900] = damaged[900] == 'a' ? 'b' : 'a';
    const std::vector<BYTE> snapshot = Pattern(1000);
    // The second save makes Pattern(1000) the snapshot; the earlier file, now damaged, then
    // replaces the good one on disk.
    ASSERT_TRUE(Save(snapshot, 0));
    WriteFile(damaged);

    EXPECT_FALSE(m_mgr.LoadGame());
    ASSERT_EQ(1000, GetSnapshotSize());
    EXPECT_EQ(0, memcmp(snapshot.data(), SaveGameBody(), snapshot.size())) << "decoded over the snapshot";
    EXPECT_FALSE(IsLoadedGame());
}

TEST_F(SaveGameTest, AShorterSaveLeavesNothingOfAnEarlierLongerTextAfterItsTerminator)
{
    ASSERT_TRUE(Save(Pattern(5000), 0));
    // The 5000-byte save had filled the text up to index 10002. The 10-byte save's text ends at
    // index 22, so every byte from there on, except the version and mode bytes, must now be zero.
    ASSERT_TRUE(Save(Pattern(10), 1));
    const std::vector<BYTE> file = FileBytes();
    ASSERT_EQ((size_t)kSaveFileSize, file.size());
    size_t nStray = 0;
    for (size_t i = 2 * 10 + 2; i < file.size(); ++i)
        if (i != (size_t)kSaveVersionOffset && i != (size_t)kSaveModeOffset)
            nStray += file[i] != 0;
    EXPECT_EQ(0u, nStray);
    ASSERT_TRUE(m_mgr.LoadGame());
    EXPECT_EQ(10, GetSnapshotSize());
}

TEST_F(SaveGameTest, AnyReadableFileCountsAsASaveUntilItIsDeleted)
{
    // A one-byte file is not a valid save, yet it still counts for SaveGameExists and
    // CountSaveGames.
    WriteFile({'x'});
    EXPECT_TRUE(m_mgr.SaveGameExists());
    EXPECT_EQ(1, m_mgr.CountSaveGames());
    m_mgr.DeleteSaveGame();
    EXPECT_EQ(0, m_mgr.CountSaveGames());
}

TEST_F(SaveGameTest, WithoutAPlayScreenOrABodyNothingIsWritten)
{
    g_pPlayState = nullptr;
    // With no play screen there is no writer, so no snapshot is taken.
    EXPECT_FALSE(m_mgr.SnapshotGame());
    g_pPlayState = &m_play;
    m_play.m_bFailSave = true;
    EXPECT_FALSE(m_mgr.SnapshotGame());
    // Both snapshot attempts failed, so WriteSnapshot has nothing to write and no file appears.
    EXPECT_FALSE(m_mgr.WriteSnapshot()) << "no snapshot was taken";
    EXPECT_FALSE(m_mgr.SaveGameExists());
}
TEST_F(SaveGameTest, AnotherScreensBodyIsSavedAtOnceWithoutThePlayScreenAndAFailedOneKeepsTheFile)
{
    // The writers stand for a screen between levels: one body written whole, one that
    // fails half-way.
    static const std::vector<BYTE> s_body = Pattern(700);
    // Captureless lambdas convert to the plain function pointer SAVEBODYPROC. s_body is static so
    // they can use it without a capture.
    SAVEBODYPROC pfnWhole = [](BYTE* pBuffer, int nCapacity) -> BYTE* {
        if ((int)s_body.size() > nCapacity)
            return nullptr;
        memcpy(pBuffer, s_body.data(), s_body.size());
        return pBuffer + s_body.size();
    };
    // Ignores the capacity, writes 300 bytes and then reports failure.
    SAVEBODYPROC pfnHalf = [](BYTE* pBuffer, int) -> BYTE* {
        memset(pBuffer, 0x5A, 300);
        return nullptr;
    };
    // With no play screen and mode 1, SaveGameWith takes the snapshot from the given writer and
    // writes the file at once.
    g_pPlayState = nullptr;
    g_nGameMode = 1;
    ASSERT_TRUE(m_mgr.SaveGameWith(pfnWhole));
    EXPECT_EQ(700, GetSnapshotSize());
    const std::vector<BYTE> saved = FileBytes();

    EXPECT_FALSE(m_mgr.SaveGameWith(pfnHalf));
    ASSERT_EQ(700, GetSnapshotSize()) << "the half-written body replaced the snapshot";
    EXPECT_EQ(0, memcmp(s_body.data(), SaveGameBody(), s_body.size()));
    // A null writer is refused, and the file from the whole save stays unchanged.
    EXPECT_FALSE(m_mgr.SaveGameWith(nullptr));
    EXPECT_TRUE(saved == FileBytes());

    // The mode is reset to 0 so that the 1 read after LoadGame can only have come from the file.
    g_nGameMode = 0;
    ASSERT_TRUE(m_mgr.LoadGame());
    EXPECT_EQ(1, g_nGameMode);
    ASSERT_EQ(700, GetSnapshotSize());
    EXPECT_EQ(0, memcmp(s_body.data(), SaveGameBody(), s_body.size()));
    g_pPlayState = &m_play;
}
} // namespace
