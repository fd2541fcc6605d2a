// The title screen over the started game: its buttons by build values, the new-game
// decision, its commands and box results, what it does when a box closes, the title music,
// and a screenshot of the default title. The sound device renders only on request, so a
// sound started stays playing until stopped.
#include "tests/game/shell/ShellHarness.h"

#include "framework/CZorGuiMgr.h"
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/puzzles/CPictureMgr.h"
#include "game/puzzles/download/CDownloadState.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxRadioCtrl.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/CModeState.h"
#include "game/shell/boxes/CUserNameState.h"
#include "game/shell/core/CBaseState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/draw/TextColour.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/screens/CTitleState.h"
#include "game/shell/sound/CMusicLoader.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "platform/WinEvents.h"
#include "platform/WinKeys.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
const DWORD kRate = 22050;

// A play screen that only counts its redraws; the factory makes it for PLAY in these tests.
class CFakePlay : public CPlayStateBase
{
public:
    BYTE* SaveGameData(BYTE*, int) override { return nullptr; }
    bool LoadGameData(const BYTE*, int) override { return true; }
};

CZorGameState* MakeFakePlay(int nId)
{
    return nId == STATE_PLAY ? new CFakePlay : nullptr;
}

struct ButtonSeen
{
    int x, y;
    int nCommand;
    bool bFlashing;
};

class TitleTest : public ShellTest
{
protected:
    void SetUp() override
    {
        IDirectSound::SetPulledOutput(kRate);
        ShellTest::SetUp();
        g_bDownloadDoneThisRun = false;
        g_nGamesStartedThisRun = 0;
        CTitleState::ResetEmailOffer();
    }
    void TearDown() override
    {
        CStateMgr::SetFactoryHook(nullptr);
        CSoundMgr::ResetEngineSoundState();
        g_nCurrentMusicTrack = g_nPlayingMusicTrack = 0;
        ShellTest::TearDown();
        IDirectSound::SetPulledOutput(0);
    }

    void StartOnTitle(const std::string& strBuild = "")
    {
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n" + strBuild);
        ASSERT_TRUE(Start());
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        Step();
    }
    static CTitleState* Title() { return dynamic_cast<CTitleState*>(g_StateMgr.GetCurrentState()); }
    static std::vector<ButtonSeen> Buttons()
    {
        std::vector<ButtonSeen> seen;
        for (CZorGuiCtrl* p = g_TitleGuiMgr.GetFirst(); p; p = g_TitleGuiMgr.GetNext())
            seen.push_back({CreatedCentreX(p), CreatedCentreY(p),
                            static_cast<CZorGuiButtonCtrl*>(p)->GetCommandId(), p->IsFlashing()});
        return seen;
    }
    // The command as the game window would get it, then every message it leads to.
    void Command(UINT nId, LPARAM lParam = 0)
    {
        m_mgr.OnCommand(0, nId, lParam);
        Settle();
    }
    void Settle()
    {
        for (int i = 0; i < 4; ++i)
            Pump();
    }
    // A press and its release at (x, y) on the game's window as the host reports them,
    // then every message they lead to; the second press of a double click counts 2 clicks.
    void HostClick(int x, int y, int nClicks)
    {
        for (Uint32 uType : {(Uint32)SDL_MOUSEBUTTONDOWN, (Uint32)SDL_MOUSEBUTTONUP})
        {
            SDL_Event event;
            SDL_zero(event);
            event.type = uType;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.clicks = (Uint8)nClicks;
            event.button.x = x;
            event.button.y = y;
            ASSERT_EQ(1, SDL_PushEvent(&event));
        }
        HostEvent event;
        while (WaitHostEvent(&event, 0))
            if (event.nKind != HOSTEVENT_NONE)
                m_wnd.HandleHostEvent(event);
        Settle();
    }
    // Frames until the double-click time since now has passed.
    void WaitOutDoubleClick()
    {
        for (DWORD dwMs = 0; dwMs <= GetDoubleClickTime(); dwMs += 25)
            Step();
    }
    static CZorGuiMgr* BoxControls() { return static_cast<CBaseState*>(g_StateMgr.GetCurrentState())->GetGuiMgr(); }
    static CZorGuiButtonCtrl* BoxButton(UINT nCommand)
    {
        CZorGuiMgr* pGui = BoxControls();
        for (CZorGuiCtrl* p = pGui->GetFirst(); p; p = pGui->GetNext())
        {
            CZorGuiButtonCtrl* pButton = dynamic_cast<CZorGuiButtonCtrl*>(p);
            if (pButton && pButton->GetCommandId() == (int)nCommand)
                return pButton;
        }
        return nullptr;
    }
    // The new-or-continue box over the title, as PLAY opens it with a game in progress;
    // presses count double clicks as the host's usual setting does.
    void OpenNewOrContinue()
    {
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500");
        StartOnTitle();
        WriteSaveFile();
        Title()->CreateControls();
        Command(kCmdTitlePlaySaved);
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
        WaitOutDoubleClick();
    }
    int TimesOffered(UINT nId, LPARAM lParam = -1) const
    {
        int n = 0;
        for (const auto& c : m_mgr.m_commands)
            n += c.first == nId && (lParam == -1 || c.second == lParam);
        return n;
    }
    std::string SaveFile() const
    {
        char szName[kSaveFileNameSize];
        EXPECT_TRUE(GetCurrentSaveFileName(szName, sizeof(szName)));
        return szName;
    }
    void WriteSaveFile() { std::ofstream(SaveFile(), std::ios::binary) << std::string(16, 'x'); }
    static CSoundMgr* Sounds() { return g_pOrv->GetSoundMgr(); }
    // A second of silence filed under the name, so the loader finds it loaded.
    static CSound* MakeSound(const char* pszName)
    {
        WAVEFORMATEX f;
        memset(&f, 0, sizeof(f));
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = 1;
        f.nSamplesPerSec = kRate;
        f.wBitsPerSample = 16;
        f.nBlockAlign = 2;
        f.nAvgBytesPerSec = kRate * 2;
        CSound* pSound = Sounds()->CreateSound(pszName, &f, kRate * 2, kSoundBufferFlags);
        if (pSound)
            pSound->SetMinInterval(0);
        return pSound;
    }
    // The volume a buffer reports once set to the percentage (the device keeps its own
    // units), read on a sound of its own.
    static int VolumeAsRead(CSound*, int nPercent)
    {
        CSound* pReference = Sounds()->FindSound("REFERENCE");
        if (!pReference)
            pReference = MakeSound("REFERENCE");
        pReference->GetBuffer()->SetVolume(nPercent);
        return pReference->GetBuffer()->GetVolume();
    }
    // Steps frames until the game clock has moved dwMs.
    void Advance(DWORD dwMs)
    {
        for (DWORD d = 0; d < dwMs; d += 100)
            Step(100);
    }
};

// ---- Buttons ----

struct ButtonCase
{
    const char* pszBuild;
    std::vector<std::pair<int, int>> extraButtons; // after the six fixed ones
    bool bMarkIsButton;
};

class TitleButtonsTest : public TitleTest, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(TitleButtonsTest, TheButtonsFollowTheBuildValues)
{
    const ButtonCase& c = GetParam();
    StartOnTitle(c.pszBuild);
    std::vector<ButtonSeen> seen = Buttons();
    const ButtonSeen fixed[] = {{400, 520, (int)kCmdTitleNewGame, true},
                                {90, 440, (int)kCmdOptions, false},
                                {90, 490, (int)kCmdScoreName, false},
                                {90, 540, (int)kCmdQuit, false},
                                {689, 149, (int)kCmdTitleCreatePuzzles, false},
                                {400, 45, (int)kCmdTitleChangeProfile, false}};
    ASSERT_EQ(6 + c.extraButtons.size(), seen.size());
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(fixed[i].x, seen[i].x) << i;
        EXPECT_EQ(fixed[i].y, seen[i].y) << i;
        EXPECT_EQ(fixed[i].nCommand, seen[i].nCommand) << i;
        EXPECT_EQ(fixed[i].bFlashing, seen[i].bFlashing) << i;
    }
    for (size_t i = 0; i < c.extraButtons.size(); ++i)
    {
        EXPECT_EQ(c.extraButtons[i].first, seen[6 + i].x);
        EXPECT_EQ(c.extraButtons[i].second, seen[6 + i].y);
        EXPECT_EQ((int)kCmdMoreGames, seen[6 + i].nCommand);
    }

    // Without the buttons' sprites, the maker's mark is left only where it is a picture.
    g_TitleGuiMgr.RemoveAll();
    g_pOrv->GetDynamicMgr()->DeleteAllObjects();
    Title()->Redraw(false);
    Capture();
    EXPECT_EQ(!c.bMarkIsButton, (bool)FrameDrawnAt(kMakerMarkSet, 1, kMakerMarkX, kMakerMarkY));
}

std::string ButtonCaseName(const ::testing::TestParamInfo<ButtonCase>& info)
{
    const char* apszNames[] = {"Default",     "WithAnAddress",  "MakersMarkButton",
                               "NoMoreGames", "MovedMoreGames", "MakersMarkWithoutAnAddress"};
    return apszNames[info.index];
}

#define MORE_GAMES_URL_LINE "MORE_GAMES_URL=https://example.org/games\n"

// The shipped build names no more-games address, so its buttons would do nothing.
INSTANTIATE_TEST_SUITE_P(
    Build, TitleButtonsTest,
    ::testing::Values(ButtonCase{"", {}, false}, ButtonCase{MORE_GAMES_URL_LINE, {{kMoreGamesX, kMoreGamesY}}, false},
                      ButtonCase{MORE_GAMES_URL_LINE "MORE_GAMES_BUTTON=true\nZORVANE_BUTTON=true\n",
                                 {{kMoreGamesX, kMoreGamesY}, {kMakerMarkX, kMakerMarkY}},
                                 true},
                      ButtonCase{MORE_GAMES_URL_LINE "MORE_GAMES_BUTTON=false\nZORVANE_BUTTON=true\n", {}, false},
                      ButtonCase{MORE_GAMES_URL_LINE "MORE_GAMES_BUTTON_X=0\nMORE_GAMES_BUTTON_Y=300\n",
                                 {{90, 300}},
                                 false},
                      ButtonCase{"MORE_GAMES_BUTTON=true\nZORVANE_BUTTON=true\n", {}, false}),
    ButtonCaseName);

TEST_F(TitleTest, PlayAsksNewOrContinueWithASaveAndStartsANewGameWithout)
{
    WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    ASSERT_TRUE(Start());
    WriteSaveFile();
    // The title made before the file existed: made again, the button continues.
    Title()->CreateControls();
    ASSERT_FALSE(Buttons().empty());
    EXPECT_EQ((int)kCmdTitlePlaySaved, Buttons()[0].nCommand);
    Command(kCmdTitlePlaySaved);
    ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    EXPECT_EQ(kBoxContextNewOrContinue, g_BoxParams.nContext);
    char szText[kBoxBodySize];
    GetText("ZIS_MSG_NEW_OR_CONTINUE", szText, sizeof(szText), "");
    EXPECT_STREQ(szText, g_BoxParams.szBody);
    m_mgr.OnKeyDown(27, 0);
    Settle();
    ASSERT_EQ(STATE_TITLE, CurrentStateId());

    std::filesystem::remove(SaveFile());
    Title()->CreateControls();
    EXPECT_EQ((int)kCmdTitleNewGame, Buttons()[0].nCommand);
}

// ---- The new-game decision ----

struct NewGameCase
{
    bool bNeverDownload, bDownloadDone;
    int nStoredRuns; // this run is one more
    int nGamesStarted;
    bool bOffersDownload;
};

class NewGameTest : public TitleTest, public ::testing::WithParamInterface<NewGameCase>
{
};

// The puzzle download box registered for as long as a test needs it (the puzzle library
// registers it in the game).
struct DownloadScreenRegistered
{
    DownloadScreenRegistered() { CStateMgr::RegisterStateCreator(STATE_DOWNLOAD, CreateDownloadState); }
    ~DownloadScreenRegistered() { CStateMgr::RegisterStateCreator(STATE_DOWNLOAD, nullptr); }
};

TEST_P(NewGameTest, NewGameOffersTheDownloadOncePerRunAfterTheFirstRunOrGame)
{
    const NewGameCase& c = GetParam();
    SetPreference("Misc", "NumRuns", std::to_string(c.nStoredRuns).c_str());
    StartOnTitle();
    g_bNeverDownload = c.bNeverDownload;
    g_bDownloadDoneThisRun = c.bDownloadDone;
    g_nGamesStartedThisRun = c.nGamesStarted;
    const DownloadScreenRegistered download;
    Command(kCmdTitleNewGame);
    EXPECT_EQ(c.bOffersDownload ? 1 : 0, TimesOffered(kCmdDownload));
    if (c.bOffersDownload)
    {
        // The download box asks; NO closes it, and the decision runs again and goes on.
        EXPECT_EQ(STATE_DOWNLOAD, CurrentStateId());
        Command(kCmdBoxNo);
        Step();
        Settle();
    }
    EXPECT_EQ(c.bOffersDownload ? 2 : 1, TimesOffered(kCmdTitleNewGame));
    EXPECT_EQ(STATE_MODE, CurrentStateId());
    EXPECT_EQ(c.bOffersDownload || c.bDownloadDone, g_bDownloadDoneThisRun);
}

// (never download, download done this run, stored runs, games started this run) -> offer.
INSTANTIATE_TEST_SUITE_P(Decision, NewGameTest,
                         ::testing::Values(NewGameCase{false, false, 0, 0, false}, NewGameCase{false, false, 1, 0, true},
                                           NewGameCase{false, false, 0, 1, true}, NewGameCase{true, false, 1, 1, false},
                                           NewGameCase{false, true, 1, 1, false}),
                         [](const ::testing::TestParamInfo<NewGameCase>& info) {
                             const NewGameCase& c = info.param;
                             return std::string(c.bNeverDownload ? "Never" : "") + (c.bDownloadDone ? "Done" : "") +
                                    "Runs" + std::to_string(c.nStoredRuns + 1) + "Games" +
                                    std::to_string(c.nGamesStarted);
                         });

// ---- Commands ----

TEST_F(TitleTest, PlayWithAVanishedSaveAndContinueWithoutOneFallBack)
{
    StartOnTitle();
    // Play with a save that is gone: a new game.
    Command(kCmdTitlePlaySaved);
    EXPECT_EQ(1, TimesOffered(kCmdTitleNewGame));
    EXPECT_EQ(STATE_MODE, CurrentStateId());
    m_mgr.OnKeyDown(27, 0);
    Settle();
    ASSERT_EQ(STATE_TITLE, CurrentStateId());

    // Continue without a save: the bad click, no load.
    Sounds()->DeleteAllSounds();
    CSound* pBad = MakeSound("GAME_BADCLICK");
    Command(kCmdTitleContinue);
    EXPECT_EQ(0, TimesOffered(kCmdLoadGame));
    EXPECT_TRUE(pBad && pBad->IsPlaying());

    // With one, the load is sent with the game mode (this file is damaged: the error box).
    WriteSaveFile();
    g_nGameMode = 1;
    Command(kCmdTitleContinue);
    EXPECT_EQ(1, TimesOffered(kCmdLoadGame, 1));
    g_nGameMode = 0;
}

TEST_F(TitleTest, TheNewOrContinueBoxMapsItsButtons)
{
    StartOnTitle();
    g_BoxParams.nResult = (int)kCmdBoxContinueGame;
    Command(kCmdBoxClosed, kBoxContextNewOrContinue);
    EXPECT_EQ(1, TimesOffered(kCmdTitleContinue));
    EXPECT_EQ(0, TimesOffered(kCmdTitleNewGame));
    g_BoxParams.nResult = (int)kCmdBoxNewGame;
    Command(kCmdBoxClosed, kBoxContextNewOrContinue);
    EXPECT_EQ(1, TimesOffered(kCmdTitleNewGame));
    EXPECT_EQ(STATE_MODE, CurrentStateId());
}

TEST_F(TitleTest, TheUserListButtonsRefuseASixthAndTheLastPlayer)
{
    StartOnTitle();
    ASSERT_EQ(1, g_UserList.GetNumUsers());
    char szText[kBoxBodySize];

    Command(kCmdUserListButton, kUserListDelete);
    ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    EXPECT_EQ(kBoxContextUserNotice, g_BoxParams.nContext);
    GetText("ZIS_USER_MGR_ONE", szText, sizeof(szText), "");
    EXPECT_STREQ(szText, g_BoxParams.szBody);
    m_mgr.OnKeyDown(13, 0);
    Settle();
    EXPECT_EQ(1, TimesOffered(kCmdTitleChangeProfile)) << "OK goes back to the user list";
    ASSERT_EQ(STATE_USERLIST, CurrentStateId());
    g_StateMgr.PopState();
    Settle();

    for (const char* pszName : {"Bo", "Cy", "Di", "Ed"})
        ASSERT_TRUE(g_UserList.AddUser(pszName, false));
    Command(kCmdUserListButton, kUserListNew);
    ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    GetText("ZIS_USER_MGR_FULL", szText, sizeof(szText), "");
    EXPECT_STREQ(szText, g_BoxParams.szBody);
    EXPECT_EQ(kBoxContextUserNotice, g_BoxParams.nContext);
}

TEST_F(TitleTest, NewOpensTheNameBoxAndOnlyACancelledNameBoxReopensTheList)
{
    StartOnTitle();
    Command(kCmdUserListButton, kUserListNew);
    ASSERT_EQ(STATE_USERNAME, CurrentStateId());
    EXPECT_TRUE(g_BoxParams.bDarken);
    m_mgr.OnKeyDown(27, 0);
    Settle();
    EXPECT_EQ(STATE_USERLIST, CurrentStateId()) << "a cancelled name goes back to the list";
    g_StateMgr.PopState();
    Settle();
    Command(kCmdUserNameClosed, kUserNameAccepted);
    EXPECT_EQ(STATE_TITLE, CurrentStateId()) << "an accepted name stays on the title";
}

TEST_F(TitleTest, TheOptionsAndCreateCommandsOpenTheirScreens)
{
    StartOnTitle();
    Command(kCmdOptions);
    ASSERT_EQ(STATE_OPTIONS, CurrentStateId());
    EXPECT_TRUE(g_BoxParams.bDarken);
    g_StateMgr.PopState();
    Settle();
    ASSERT_EQ(STATE_TITLE, CurrentStateId());
    Command(kCmdTitleCreatePuzzles);
    EXPECT_EQ(1, TimesOffered(kCmdChangeState, STATE_CREATE));
}

TEST_F(TitleTest, TheDeleteQuestionRemovesThePlayerOnlyOnYesAndAlwaysReturnsToTheList)
{
    // The body is a translation: only its one "%s" takes the name, other conversions stay text.
    WriteExeFile("lang-english.zif", "[string]\nid=ZIS_BODY_DELETE_USER\nval=Remove %s? %d%n%s\n");
    SetPreference("Misc", "NumUsers", "2");
    SetPreference("Misc", "DefaultUserGuid", "1-2-3-4-5-6-7-8-9-A-B");
    SetPreference("User0", "Name", "Ada");
    SetPreference("User0", "Guid", "1-2-3-4-5-6-7-8-9-A-B");
    SetPreference("User1", "Name", "Bob");
    SetPreference("User1", "Guid", "B-2-3-4-5-6-7-8-9-A-B");
    StartOnTitle();
    ASSERT_STREQ("Ada", g_CurrentUser.GetName());

    for (UINT nAnswer : {kCmdBoxNo, kCmdBoxYes})
    {
        SCOPED_TRACE(nAnswer);
        int nBefore = TimesOffered(kCmdTitleChangeProfile);
        Command(kCmdUserListButton, kUserListDelete);
        ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
        EXPECT_EQ(kBoxContextDeleteUser, g_BoxParams.nContext);
        EXPECT_FALSE(g_BoxParams.bHeaderIsImage);
        EXPECT_STREQ("DELETE PROFILE?", g_BoxParams.szHeader) << "the language file has no header text";
        EXPECT_STREQ("Remove Ada? %d%n%s", g_BoxParams.szBody);
        m_texts.clear();
        Command(nAnswer);
        EXPECT_EQ(nBefore + 1, TimesOffered(kCmdTitleChangeProfile));
        ASSERT_EQ(STATE_USERLIST, CurrentStateId()) << "back to the user list";
        // The language file here has no greeting: the line is " " and the name.
        std::string strGreeting;
        for (const TextDraw& t : m_texts)
            if (t.nLeft == kWelcomeLeft && t.nTop == kWelcomeTop)
                strGreeting = t.strText;
        EXPECT_EQ(nAnswer == kCmdBoxYes ? " Bob" : " Ada", strGreeting)
            << "the title under the list greets the current player";
        g_StateMgr.PopState();
        Settle();
    }
    ASSERT_EQ(1, g_UserList.GetNumUsers());
    EXPECT_STREQ("Bob", g_UserList.GetUser(0)->GetName());
    EXPECT_STREQ("Bob", g_CurrentUser.GetName()) << "a current player again";
}

TEST_F(TitleTest, ResumeAfterTheScoreFetchLeavesForTheScoresAndAfterOtherBoxesRedraws)
{
    StartOnTitle();
    EXPECT_TRUE(Title()->Resume(STATE_MESSAGEBOX));
    EXPECT_FALSE(CTitleState::IsLeaving());
    EXPECT_TRUE(Title()->Resume(STATE_SCORENAME));
    EXPECT_TRUE(CTitleState::IsLeaving());
    Settle();
    EXPECT_EQ(1, TimesOffered(kCmdScores));
    // Frozen while leaving: the controls are not made again.
    g_TitleGuiMgr.RemoveAll();
    Step();
    EXPECT_EQ(0, g_TitleGuiMgr.GetCount());
}

TEST_F(TitleTest, TheDebugCommandShowsTheCountsOfTheBuiltDatabaseReadOnTheFirstRun)
{
    const std::string strBuilt = QUORVEL_BUILT_RESOURCES "/Quorvel.dat";
    std::ifstream in(strBuilt, std::ios::binary);
    const std::vector<unsigned char> built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto expected = std::make_unique<CPictureMgr>();
    ASSERT_TRUE(expected->LoadFromFile(strBuilt.c_str()));
    WriteResource("Quorvel.dat", built);
    StartOnTitle();
    // The first run copies the shipped file into the data folder.
    std::ifstream copied(m_data.Path() + "/Quorvel.dat", std::ios::binary);
    EXPECT_TRUE(built == std::vector<unsigned char>((std::istreambuf_iterator<char>(copied)),
                                                     std::istreambuf_iterator<char>()));
    Command(kCmdPuzzleDbInfo);
    ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    EXPECT_EQ(kBoxContextNone, g_BoxParams.nContext);
    const std::string strCounts = "Total pictures = " + std::to_string(expected->GetNumPictures()) +
                                  "\nTotal played = 0\nHighest ID = " + std::to_string(expected->GetMaxId()) + "\n";
    EXPECT_NE(nullptr, strstr(g_BoxParams.szBody, strCounts.c_str())) << g_BoxParams.szBody;
}

TEST_F(TitleTest, TheEmailOfferRunsOncePerRunWhenTheBuildAsksForIt)
{
    StartOnTitle("DO_EMAIL_CAPTURE=true\n");
    Settle();
    EXPECT_EQ(1, TimesOffered(kCmdEmailOffer));
    EXPECT_TRUE(g_bDidEmailDlg);
    m_mgr.OnCommand(0, kCmdChangeState, STATE_TITLE);
    Settle();
    EXPECT_EQ(1, TimesOffered(kCmdEmailOffer)) << "once per run";
}

// ---- Music ----

TEST_F(TitleTest, TheTitleMusicStartsOneSecondAfterEntryAndEvery38Seconds)
{
    StartOnTitle();
    CSound* pMusic = MakeSound(kTitleMusic);
    ASSERT_NE(nullptr, pMusic);
    DWORD dwEntry = g_dwNextTitleMusicTime - kTitleMusicDelay;
    while (g_dwGameClock - dwEntry < kTitleMusicDelay - 100)
        Step(100);
    EXPECT_FALSE(pMusic->IsPlaying());
    Step(100);
    EXPECT_TRUE(pMusic->IsPlaying());
    EXPECT_EQ(VolumeAsRead(pMusic, g_nMusicVolume), pMusic->GetBuffer()->GetVolume());
    DWORD dwStarted = g_dwGameClock;
    EXPECT_EQ(dwStarted + kTitleMusicPeriod, g_dwNextTitleMusicTime);
    pMusic->Stop();
    g_dwGameClock += kTitleMusicPeriod - 200;
    Step(100);
    EXPECT_FALSE(pMusic->IsPlaying());
    Step(100);
    EXPECT_TRUE(pMusic->IsPlaying());
}

TEST_F(TitleTest, LeavingForPlayFadesTheTitleOutAndFadesTrackOneIn)
{
    StartOnTitle();
    CSound* pTitle = MakeSound(kTitleMusic);
    CSound* pPlay = MakeSound("MUSIC_PLAY1");
    Advance(kTitleMusicDelay);
    ASSERT_TRUE(pTitle->IsPlaying());
    CStateMgr::SetFactoryHook(MakeFakePlay);
    Command(kCmdChangeState, STATE_PLAY);
    ASSERT_EQ(STATE_PLAY, CurrentStateId());
    EXPECT_EQ(1, g_nPlayingMusicTrack);
    ASSERT_TRUE(pPlay->IsPlaying());
    EXPECT_EQ(VolumeAsRead(pPlay, 1), pPlay->GetBuffer()->GetVolume()) << "starts quiet";
    for (int i = 0; i < 20; ++i)
        Step(100);
    EXPECT_LT(pPlay->GetBuffer()->GetVolume(), VolumeAsRead(pPlay, g_nMusicVolume)) << "halfway at 2 s";
    EXPECT_GT(pPlay->GetBuffer()->GetVolume(), VolumeAsRead(pPlay, 1));
    for (int i = 0; i < 21; ++i)
        Step(100);
    EXPECT_EQ(VolumeAsRead(pPlay, g_nMusicVolume), pPlay->GetBuffer()->GetVolume());
    Step();
    EXPECT_FALSE(Sounds()->HasSound(kTitleMusic)) << "faded out, stopped and unloaded";
}

TEST_F(TitleTest, TheModeBoxTurnsTheTitleMusicDownAndLeavesItPlaying)
{
    StartOnTitle();
    CSound* pTitle = MakeSound(kTitleMusic);
    Advance(kTitleMusicDelay);
    ASSERT_TRUE(pTitle->IsPlaying());
    Command(kCmdTitleNewGame);
    ASSERT_EQ(STATE_MODE, CurrentStateId());
    Advance(kModeMusicFadeMs + 200);
    EXPECT_TRUE(pTitle->IsPlaying());
    EXPECT_EQ(VolumeAsRead(pTitle, kModeMusicVolume), pTitle->GetBuffer()->GetVolume());
}

// ---- Screenshot ----

// The longest name the name box takes, with descenders, stays whole above the CHANGE
// PLAYER button, also after the button is drawn again under the pointer.
TEST_F(TitleTest, TheWelcomeLineStaysWholeAboveTheChangePlayerButton)
{
    const std::string strName = "Wgjpqy Wgjpqy Wgjpqy Wgjp";
    ASSERT_EQ((size_t)kUserNameMaxLength, strName.size());
    SetPreference("Misc", "NumUsers", "1");
    SetPreference("Misc", "DefaultUserGuid", "1-2-3-4-5-6-7-8-9-A-B");
    SetPreference("User0", "Name", strName.c_str());
    SetPreference("User0", "Guid", "1-2-3-4-5-6-7-8-9-A-B");
    StartOnTitle();
    ASSERT_EQ(strName, g_CurrentUser.GetName());
    CImage* pButton = g_pOrv->GetImageMgr()->GetImage("TITLE_BUTTONS_CHANGEPROFILE", 1);
    ASSERT_NE(nullptr, pButton);
    const int nButtonTop = 45 - pButton->GetHeight() / 2;
    // The line's white pixels (the button's label is cream): how many, and the lowest row.
    auto ink = [&](int* pnLowest) {
        int n = 0;
        *pnLowest = -1;
        for (int y = 0; y < nButtonTop + 12; ++y)
            for (int x = kWelcomeLeft; x < kWelcomeRight; ++x)
                if ((Pixel(x, y) & 0xF0F0F0) == 0xF0F0F0)
                {
                    ++n;
                    *pnLowest = y;
                }
        return n;
    };
    Step();
    Capture();
    int nLowest = 0;
    const int nInk = ink(&nLowest);
    EXPECT_GT(nInk, 500);
    EXPECT_LT(nLowest, nButtonTop) << "the line runs under the button";
    // White reads on the backdrop beside the line.
    EXPECT_GE(ContrastRatio(RgbFromTextColour(kWelcomeColour), Pixel(kWelcomeLeft + 4, 13)), kReadableContrast);
    m_mgr.OnMouseMove(0, 400, 45);
    Step();
    Step();
    Capture();
    EXPECT_EQ(nInk, ink(&nLowest)) << "the button, drawn again, covers part of the line";
}

TEST_F(TitleTest, TheDefaultTitleShowsItsButtonsTheMakersMarkAndItsTwoLines)
{
    StartOnTitle();
    Step();
    Capture();
    const struct
    {
        const char* pszSet;
        int x, y;
    } pictures[] = {
        {"TITLE_BUTTONS_OPTIONS", 90, 440},  {"TITLE_BUTTONS_SCORES", 90, 490},
        {"TITLE_BUTTONS_EXIT", 90, 540},     {"TITLE_BUTTONS_CREATEPUZZLES", 689, 149},
        {"TITLE_BUTTONS_CHANGEPROFILE", 400, 45}, {kMakerMarkSet, kMakerMarkX, kMakerMarkY},
    };
    for (const auto& p : pictures)
        EXPECT_TRUE(SomeFrameDrawnAt(p.pszSet, 1, 4, p.x, p.y)) << p.pszSet;
    EXPECT_FALSE(SomeFrameDrawnAt("TITLE_BUTTONS_TITLEMOREGAMES", 1, 4, kMoreGamesX, kMoreGamesY))
        << "the shipped build names no address";
    EXPECT_TRUE(SomeFrameDrawnAt("TITLE_BUTTONS_PLAY", 1, 4, 400, 520));
    bool bVersion = false, bWelcome = false;
    for (const TextDraw& t : m_texts)
    {
        bVersion |= t.strText == g_szFullVersion && t.nLeft == kVersionLeft && t.nTop == kVersionTop;
        bWelcome |= t.strText.rfind("Welcome, ", 0) == 0 && t.nTop == kWelcomeTop;
    }
    EXPECT_TRUE(bVersion);
    EXPECT_TRUE(bWelcome);
}

// ---- A double click on a button that opens a box ----

// The second press of a double click on NEW GAME lands on the mode box that the first click
// opened, on EXPERT: the box takes it and picks nothing. A press after the double-click time
// is the player's.
TEST_F(TitleTest, TheSecondPressOfADoubleClickPicksNoMode)
{
    OpenNewOrContinue();
    CZorGuiButtonCtrl* pNewGame = BoxButton(kCmdBoxNewGame);
    ASSERT_NE(nullptr, pNewGame);
    const int x = CreatedCentreX(pNewGame), y = CreatedCentreY(pNewGame);
    HostClick(x, y, 1);
    ASSERT_EQ(STATE_MODE, CurrentStateId());
    ASSERT_EQ(BoxButton(kCmdModeExpert), BoxControls()->HitTest(x, y)) << "EXPERT lies under NEW GAME";
    HostClick(x, y, 2);
    EXPECT_EQ(STATE_MODE, CurrentStateId());
    EXPECT_EQ(0, TimesOffered(kCmdModeExpert));

    WaitOutDoubleClick();
    CStateMgr::SetFactoryHook(MakeFakePlay);
    HostClick(x, y, 1);
    EXPECT_EQ(1, TimesOffered(kCmdModeExpert));
    g_nGameMode = 0;
}

// When the download offer comes first, the second press lands beside its check boxes'
// labels and ticks nothing. The check boxes react on their picture and on their label
// (drawn in the box's picture), and not beside the label.
TEST_F(TitleTest, TheDownloadOffersCheckBoxesTakeNoSecondPressAndReactOnlyOnBoxAndLabel)
{
    SetPreference("Misc", "NumRuns", "1");
    const DownloadScreenRegistered download;
    OpenNewOrContinue();
    CZorGuiButtonCtrl* pNewGame = BoxButton(kCmdBoxNewGame);
    ASSERT_NE(nullptr, pNewGame);
    const int x = CreatedCentreX(pNewGame), y = CreatedCentreY(pNewGame);
    HostClick(x, y, 1);
    ASSERT_EQ(STATE_DOWNLOAD, CurrentStateId());
    HostClick(x, y, 2);
    ASSERT_EQ(STATE_DOWNLOAD, CurrentStateId());
    CDownloadState* pOffer = static_cast<CDownloadState*>(g_StateMgr.GetCurrentState());
    EXPECT_EQ((int)CDownloadState::kPhaseAsking, pOffer->GetPhase());
    EXPECT_FALSE(g_bAlwaysDownload);
    EXPECT_FALSE(g_bNeverDownload);

    Step();
    Capture();
    WaitOutDoubleClick();
    // Always, then never, as the box adds them.
    std::vector<CMessageBoxRadioCtrl*> checks;
    for (CZorGuiCtrl* p = BoxControls()->GetFirst(); p; p = BoxControls()->GetNext())
        if (CMessageBoxRadioCtrl* pCheck = dynamic_cast<CMessageBoxRadioCtrl*>(p))
            checks.push_back(pCheck);
    ASSERT_EQ(2u, checks.size());
    CImage* pPicture = g_pOrv->GetImageMgr()->GetImage("GAME_CHECKBOXES", 1);
    ASSERT_NE(nullptr, pPicture);
    const CMessageBoxState* pBox = static_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
    for (size_t i = 0; i < checks.size(); ++i)
    {
        CMessageBoxRadioCtrl* pCheck = checks[i];
        bool& bSetting = i == 0 ? g_bAlwaysDownload : g_bNeverDownload;
        const int nCentreY = pCheck->GetPictureY();
        const int nPictureRight = pCheck->GetPictureX() + pPicture->GetWidth() / 2;
        // The label's light letters right of the picture, in the check box's rows.
        int nInkRight = -1;
        for (int yy = pCheck->GetRectTop(); yy < pCheck->GetRectBottom(); ++yy)
            for (int xx = nPictureRight; xx < pBox->GetBoxLeft() + pBox->GetBoxWidth(); ++xx)
            {
                const DWORD dw = Pixel(xx, yy);
                if ((dw >> 16) > 200 && ((dw >> 8) & 0xFF) > 200 && (dw & 0xFF) > 170)
                    nInkRight = std::max(nInkRight, xx);
            }
        ASSERT_GT(nInkRight, nPictureRight + 50) << i;
        EXPECT_GE(pCheck->GetRectRight(), nInkRight) << i << ": the whole label reacts";
        EXPECT_LE(pCheck->GetRectRight(), nInkRight + 8) << i << ": nothing beside it";

        HostClick(nInkRight + 12, nCentreY, 1);
        EXPECT_EQ(0, pCheck->GetCheck()) << i << ": beside the label";
        EXPECT_FALSE(bSetting) << i;
        HostClick((nPictureRight + nInkRight) / 2, nCentreY, 1);
        EXPECT_EQ(1, pCheck->GetCheck()) << i << ": on the label";
        EXPECT_TRUE(bSetting) << i;
        HostClick(pCheck->GetPictureX(), nCentreY, 1);
        EXPECT_EQ(0, pCheck->GetCheck()) << i << ": on the box";
        EXPECT_FALSE(bSetting) << i;
    }
}
} // namespace
