// A change of screen or level posted twice, in one pump or a frame apart, before the player
// acted on what the first one made: the play screen is built once, the game it holds (new,
// continued or loaded) and the game saved from it stay that game, and the level steps once.
#include "tests/game/play/PlayHarness.h"

#include <string>

#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/player/ShellOptions.h"

namespace
{
// Where the commands find the game.
enum Stage
{
    ON_TITLE,       // no game saved
    ON_TITLE_SAVED, // a level-3 game saved
    ON_UPGRADE,     // a level-1 game left for the upgrade screen, to be continued
    AT_LEVEL_END,   // a level-1 game playing, its level over
};
} // namespace

class RepeatedChange : public PlayTest
{
protected:
    // Every stage is reached from the title; the program starts once for the whole table.
    bool Reach(Stage stage)
    {
        if (stage == ON_TITLE)
        {
            g_pGameMgr->DeleteSaveGame();
            return true;
        }
        if (stage == ON_TITLE_SAVED)
            g_nStartLevel = 3;
        if (!StartNewGame() || !FramesUntilSub(PLAYSUB_PLAY))
            return false;
        if (stage == ON_TITLE_SAVED)
            return BackToTitle();
        if (stage == ON_UPGRADE)
        {
            g_bContinueGame = true;
            Post(kCmdSetPlaySub, PLAYSUB_NEXTLEVEL);
            for (int i = 0; i < 4 && CurrentStateId() != STATE_UPGRADE; ++i)
                Frame();
            return CurrentStateId() == STATE_UPGRADE;
        }
        return true;
    }
    // Leaving the play screen writes the save game.
    bool BackToTitle()
    {
        Send(kCmdTitle);
        Frame();
        return CurrentStateId() == STATE_TITLE;
    }
};

TEST_F(RepeatedChange, ARequestPostedTwiceBuildsThePlayScreenOnceAndKeepsTheGameAndItsSave)
{
    const struct
    {
        const char* pszName;
        Stage stage;
        UINT nId;
        LPARAM lValue;
        int nLevel;
    } rows[] = {
        {"CONTINUE", ON_UPGRADE, kCmdChangeState, STATE_PLAY, 2},
        {"load", ON_TITLE_SAVED, kCmdLoadGame, 0, 3},
        {"new game", ON_TITLE, kCmdNewGame, 0, 1},
        {"play", ON_TITLE, kCmdPlay, 0, 1},
        {"next level", AT_LEVEL_END, kCmdSetPlaySub, PLAYSUB_NEXTLEVEL, 2},
    };
    ASSERT_TRUE(StartOnTitle());
    // The options the start read would have the next new games offer the download first.
    g_bNeverDownload = true;
    for (const auto& row : rows)
        for (bool bFrameApart : {false, true})
        {
            SCOPED_TRACE(std::string(row.pszName) + (bFrameApart ? ", a frame apart" : ", in one pump"));
            ASSERT_TRUE(Reach(row.stage));
            const bool bGameBefore = row.stage != ON_TITLE;
            const std::string guid = g_szGameGuid;
            const int nBuilt = PlayScreensBuilt();
            Post(row.nId, row.lValue);
            if (bFrameApart)
                Frame();
            Post(row.nId, row.lValue);
            Frames(3);
            ASSERT_TRUE(IsPlayScreen());
            EXPECT_EQ(row.stage == AT_LEVEL_END ? 0 : 1, PlayScreensBuilt() - nBuilt);
            EXPECT_EQ(row.nLevel, g_nLevel);
            if (bGameBefore)
            {
                EXPECT_EQ(guid, g_szGameGuid);
            }
            // Played on, left and loaded again: the save holds the same game.
            const std::string played = g_szGameGuid;
            ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
            ASSERT_TRUE(BackToTitle());
            ASSERT_TRUE(g_pGameMgr->LoadGame());
            EXPECT_EQ(played, g_szGameGuid);
            EXPECT_EQ(row.nLevel, g_nLevel);
            ASSERT_TRUE(BackToTitle());
        }
}
