// The cities: the table and its empty records, the move through the owned cities level by
// level, the save block, and the city sign's way from fade-in to the resume button and
// back to play.
#include "tests/game/play/PlayHarness.h"

#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "framework/ZorWaterMgr.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/water/GameWater.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/player/CUserProfile.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"

#include <vector>

TEST(Cities, TheTableFillsTenCitiesWithTwoOwnedAndCityOneCurrent)
{
    // A fresh manager is filled by InitTable; the test runs with no play harness, so every value
    // checked below comes from the table alone.
    CCityMgr cities;
    ASSERT_TRUE(cities.InitTable());
    // Expected rows in city order. Each colour is packed as first byte plus 256 times the second
    // plus 65536 times the third, so the row for city 1 reads 10, 48, 111.
    struct
    {
        int nPrice, nPieceType;
        DWORD dwColour;
        int nFrequency, nDepth;
    } const want[kCityCount] = {
        {0, 0, 10 + 48 * 256 + 111 * 65536, 50, 50},    {10, 15, 13 + 81 * 256 + 80 * 65536, 60, 40},
        {20, 16, 7 + 67 * 256 + 101 * 65536, 60, 60},   {25, 13, 5 + 80 * 256 + 185 * 65536, 30, 30},
        {30, 20, 13 + 50 * 256 + 105 * 65536, 60, 60},  {40, 19, 33 + 55 * 256 + 45 * 65536, 50, 50},
        {50, 23, 52 + 52 * 256 + 70 * 65536, 50, 50},   {60, 24, 28 + 80 * 256 + 185 * 65536, 30, 30},
        {75, 25, 52 + 11 * 256 + 123 * 65536, 50, 50},  {100, 26, 1 + 121 * 256 + 100 * 65536, 40, 40},
    };
    // Cities are numbered from 1 to kCityCount, so row n of the table is want[n - 1].
    for (int n = 1; n <= kCityCount; ++n)
    {
        SCOPED_TRACE(n);
        CCity* pCity = cities.GetCity(n);
        ASSERT_NE(nullptr, pCity);
        // GetCityByIndex counts from 0, so index n - 1 names the same record as number n.
        EXPECT_EQ(pCity, cities.GetCityByIndex(n - 1));
        EXPECT_EQ(n, pCity->GetNumber());
        EXPECT_EQ(want[n - 1].nPrice, pCity->GetPrice());
        EXPECT_EQ(want[n - 1].nPieceType, pCity->GetPieceType());
        EXPECT_EQ(want[n - 1].dwColour, pCity->GetWaterColour());
        EXPECT_EQ(want[n - 1].nFrequency, pCity->GetWaveFrequency());
        EXPECT_EQ(want[n - 1].nDepth, pCity->GetWaveDepth());
        // Only cities 1 and 2 start owned, and no sign has been shown yet.
        EXPECT_EQ(n <= 2, pCity->IsUnlocked());
        EXPECT_FALSE(pCity->IsSignShown());
    }
    EXPECT_EQ(1, cities.GetCurrentNumber());
    EXPECT_EQ(2, cities.CountUnlocked());
    EXPECT_EQ(10, cities.GetCount());
    // Numbers outside 1 to 10 give null rather than a record, and so does index 10, one past the
    // last.
    for (int n : {0, 11, -1})
        EXPECT_EQ(nullptr, cities.GetCity(n));
    EXPECT_EQ(nullptr, cities.GetCityByIndex(10));

    // Cleared: empty records (blue water, middling waves) and no current city.
    cities.Clear();
    // After Clear the records still exist but hold empty values, and the current city is gone.
    EXPECT_EQ(nullptr, cities.GetCurrent());
    CCity* pEmpty = cities.GetCity(4);
    ASSERT_NE(nullptr, pEmpty);
    EXPECT_EQ(0, pEmpty->GetNumber());
    EXPECT_EQ(0, pEmpty->GetPrice());
    // 16711680 is 255 times 65536: in the packing above, only the third byte is set.
    EXPECT_EQ(16711680u, pEmpty->GetWaterColour());
    EXPECT_EQ(50, pEmpty->GetWaveFrequency());
    EXPECT_EQ(50, pEmpty->GetWaveDepth());
    // With no current city there is nowhere to step from, so NextUnlocked refuses and the current
    // number reads 0.
    EXPECT_FALSE(cities.NextUnlocked());
    EXPECT_EQ(0, cities.GetCurrentNumber());
}

TEST(Cities, CurrentCityStaysWithin1To10AndTheCheapestLockedPriceEndsAt99999)
{
    CCityMgr cities;
    cities.InitTable();
    // Both out-of-range numbers are refused and leave the current city at 1.
    EXPECT_FALSE(cities.SetCurrent(0));
    EXPECT_FALSE(cities.SetCurrent(11));
    EXPECT_EQ(1, cities.GetCurrentNumber());
    EXPECT_TRUE(cities.SetCurrent(10));
    EXPECT_EQ(10, cities.GetCurrentNumber());

    // Cities 1 and 2 are owned, so the cheapest locked one is city 3 at 20. Once city 3 is owned,
    // city 4 at 25 is the cheapest.
    EXPECT_EQ(20, cities.GetCheapestLockedPrice());
    cities.GetCity(3)->SetUnlocked(true);
    EXPECT_EQ(25, cities.GetCheapestLockedPrice());
    for (int n = 1; n <= kCityCount; ++n)
        cities.GetCity(n)->SetUnlocked(true);
    // With nothing locked, the price is the sentinel kCityNoneLocked rather than 0.
    EXPECT_EQ(kCityNoneLocked, cities.GetCheapestLockedPrice());
    EXPECT_EQ(99999, kCityNoneLocked);
}

TEST(Cities, NextUnlockedStepsOverLockedCitiesAndWrapsAfterTen)
{
    CCityMgr cities;
    cities.InitTable();
    cities.GetCity(7)->SetUnlocked(true);
    // Owned cities are 1, 2 and 7, starting from 1. The steps skip 3 to 6, then wrap from 7 past 8
    // to 10 back to 1.
    const int want[] = {2, 7, 1, 2, 7};
    for (int n : want)
    {
        ASSERT_TRUE(cities.NextUnlocked());
        EXPECT_EQ(n, cities.GetCurrentNumber());
    }
    // Only the current city owned: it stays, and that is no change of city.
    CCityMgr one;
    one.InitTable();
    // City 1 is left as the only owned city.
    one.GetCity(2)->SetUnlocked(false);
    SetGameWaterColor(0x123456, 1234);
    // Staying on the same city still counts as success.
    EXPECT_TRUE(one.NextUnlocked());
    EXPECT_EQ(1, one.GetCurrentNumber());
    // The fade target still holds the colour set above, with its first and third bytes swapped
    // (0x12 and 0x56), and its 1234 ms. Staying put starts no new fade.
    EXPECT_EQ(0x563412u, GetGameWaterFadeTarget());
    EXPECT_EQ(1234u, GetGameWaterFadeMs());
}

TEST(Cities, TheBlockRoundTripsAndBadBlocksAreRefused)
{
    CCityMgr cities;
    cities.InitTable();
    cities.GetCity(5)->SetUnlocked(true);
    cities.GetCity(2)->SetSignShown(true);
    cities.SetCurrent(5);
    std::vector<BYTE> block(kCityBlockSize);
    // Save returns the end of what it wrote. The block is one 4-byte current-city word plus ten
    // 32-byte records: 4 + 320 = 324 = 81 × 4.
    ASSERT_EQ(block.data() + kCityBlockSize, cities.Save(block.data(), block.data() + block.size()));
    EXPECT_EQ(81 * 4, kCityBlockSize);
    // A null range writes nothing and returns null.
    EXPECT_EQ(nullptr, cities.Save(nullptr, nullptr));

    CCityMgr back;
    ASSERT_EQ(block.data() + kCityBlockSize, back.Load(block.data(), block.data() + block.size()));
    EXPECT_EQ(5, back.GetCurrentNumber());
    for (int n = 1; n <= kCityCount; ++n)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(cities.GetCity(n)->IsUnlocked(), back.GetCity(n)->IsUnlocked());
        EXPECT_EQ(cities.GetCity(n)->IsSignShown(), back.GetCity(n)->IsSignShown());
        EXPECT_EQ(cities.GetCity(n)->GetPrice(), back.GetCity(n)->GetPrice());
        EXPECT_EQ(cities.GetCity(n)->GetPieceType(), back.GetCity(n)->GetPieceType());
        EXPECT_EQ(cities.GetCity(n)->GetWaterColour(), back.GetCity(n)->GetWaterColour());
        EXPECT_EQ(cities.GetCity(n)->GetWaveFrequency(), back.GetCity(n)->GetWaveFrequency());
        EXPECT_EQ(cities.GetCity(n)->GetWaveDepth(), back.GetCity(n)->GetWaveDepth());
    }

    // A flag word of any non-zero value reads as set.
    std::vector<BYTE> flags = block;
    // City 4 is record index 3 at offset 4 + 32 × 3 = 100. Its unlocked flag is the record's
    // second word, at 104.
    flags[4 + 8 * 4 * 3 + 4] = 7; // city 4's unlocked word
    ASSERT_NE(nullptr, back.Load(flags.data(), flags.data() + flags.size()));
    EXPECT_TRUE(back.GetCity(4)->IsUnlocked());

    // Each bad case patches one byte of a good block. Offset 4 is city 1's number word, 4 + 32 × 9
    // = 292 is city 10's, and 36 is city 2's, here set to 3.
    struct
    {
        const char* pszWhy;
        size_t nOffset;
        BYTE value;
        size_t nSize;
    } const bad[] = {
        {"short", 0, 5, kCityBlockSize - 1},
        {"current city 11", 0, 11, kCityBlockSize},
        {"city number 0", 4, 0, kCityBlockSize},
        {"city number 11", 4 + 32 * 9, 11, kCityBlockSize},
        {"cities out of order", 4 + 32, 3, kCityBlockSize},
    };
    for (const auto& b : bad)
    {
        SCOPED_TRACE(b.pszWhy);
        std::vector<BYTE> v = block;
        v[b.nOffset] = b.value;
        CCityMgr kept;
        kept.InitTable();
        // A refused load returns null and leaves the manager as InitTable set it: current city 1,
        // and city 5 still locked.
        EXPECT_EQ(nullptr, kept.Load(v.data(), v.data() + b.nSize));
        EXPECT_EQ(1, kept.GetCurrentNumber());
        EXPECT_FALSE(kept.GetCity(5)->IsUnlocked());
    }
    EXPECT_EQ(nullptr, back.Load(nullptr, nullptr));
}

namespace
{
class CitySign : public PlayTest
{
protected:
    static CSprite* Sign() { return FindSpriteById(kCitySignId); }
    static int SignState()
    {
        CSprite* pSign = Sign();
        // Gives -1 when the sign sprite or its logic is missing, so the frame loops below simply
        // run out.
        return pSign && pSign->GetLogic() ? pSign->GetLogic()->GetState() : -1;
    }
    static CSprite* ResumeButton()
    {
        // The resume button is found through its command id. Once the control is removed, this
        // gives null.
        auto* pButton = (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl((int)kCmdCitySignResume);
        return pButton ? pButton->GetSprite() : nullptr;
    }
    // Runs frames until the sign's logic is in the state or nMax frames have passed, and reports
    // whether the state was reached.
    bool FramesUntilSignState(int nState, int nMax = 400)
    {
        for (int i = 0; i < nMax && SignState() != nState; ++i)
            Frame();
        return SignState() == nState;
    }
    // The next level's set-up as the end-of-level step leads to it (a failed level clears
    // the city's move on and is retried).
    void NextLevel(bool bFailed)
    {
        // A failed level clears g_bCityContinues and sets the retry flag before the next-level
        // step is sent. The helper then waits for the reset step.
        if (bFailed)
            g_bCityContinues = false;
        g_bRetryLevel = bFailed;
        Send(kCmdSetPlaySub, PLAYSUB_NEXTLEVEL);
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_RESET));
    }
};
} // namespace

TEST_F(CitySign, OwnedCitiesTakeTurnsAndAFailedLevelStaysWithItsWaterFadedIn)
{
    ASSERT_TRUE(StartNewGame());
    SetVehicleStates({kVehicleLoading});
    // Level 1: city 1 with its water at once.
    EXPECT_EQ(1, g_CityMgr.GetCurrentNumber());
    // At the start of a game the tint equals city 1's colour at once, with no fade.
    EXPECT_EQ(GameWaterRgbOf(g_CityMgr.GetCity(1)->GetWaterColour()), GetGameWaterMgr().GetTint());
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));

    struct
    {
        bool bFailed;
        int nCity;
        DWORD dwFade;
    } const steps[] = {{false, 2, kCityNextWaterFade}, {false, 1, kCityNextWaterFade}, {true, 1, 3000},
                       {false, 2, kCityNextWaterFade}};
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.nCity);
        NextLevel(s.bFailed);
        EXPECT_EQ(s.nCity, g_CityMgr.GetCurrentNumber());
        EXPECT_EQ(GameWaterRgbOf(g_CityMgr.GetCity(s.nCity)->GetWaterColour()), GetGameWaterFadeTarget());
        EXPECT_EQ(s.dwFade, GetGameWaterFadeMs());
        EXPECT_EQ(g_CityMgr.GetCity(s.nCity)->GetWaveDepth(), GetGameWaveDepth());
        // The flag reads true after every step, including after the failed level cleared it.
        EXPECT_TRUE(g_bCityContinues);
        // A new city brings its picture in with the transition sprite.
        EXPECT_TRUE(s.bFailed || SpriteExistsById(kCityTransitionId));
    }
    // The transition draws the city into the side panel and goes.
    Frames(60);
    EXPECT_FALSE(SpriteExistsById(kCityTransitionId));
}

TEST_F(CitySign, TheSignFadesInWaitsForResumeThenFadesOutAndResumesPlay)
{
    SetNewPlayer(false, true);
    ASSERT_TRUE(StartNewGame());
    SetVehicleStates({kVehicleLoading});
    ASSERT_NE(nullptr, Sign());
    EXPECT_TRUE(g_CityMgr.GetCity(1)->IsSignShown());
    // While the sign is up, no next step is queued.
    EXPECT_EQ(0, Play()->GetNextSub()); // no city-done step while the sign is up

    // Once the logic is in state 12042, its time words LW_T0 and LW_T1 span 500 ms, starting 500
    // ms after the current clock.
    ASSERT_TRUE(FramesUntilSignState(12042));
    CLogic* pLogic = Sign()->GetLogic();
    const DWORD dwT0 = (DWORD)pLogic->GetWord(LW_T0);
    EXPECT_EQ(500u, (DWORD)pLogic->GetWord(LW_T1) - dwT0);
    EXPECT_EQ(g_dwGameClock + 500, dwT0); // 500 ms after the step that set it
    // Up to one 25 ms frame before LW_T0, the sign stays hidden.
    while (g_dwGameClock + 25 < dwT0)
    {
        Frame();
        EXPECT_TRUE(Sign()->GetDrawFlags() & kDrawHidden);
    }
    // Halfway through the 500 ms span, the sign is visible and translucent with an alpha near half
    // of 255.
    while (g_dwGameClock < dwT0 + 250)
        Frame();
    EXPECT_FALSE(Sign()->GetDrawFlags() & kDrawHidden);
    EXPECT_TRUE(Sign()->GetDrawFlags() & kDrawTranslucent);
    EXPECT_NEAR(127, Sign()->GetAlpha(), 20);
    EXPECT_EQ(1, (int)Sign()->GetLogic()->GetWord(LW_OPTION0)); // the cue played

    // The resume button fades in over 750 ms, 172 px below the sign.
    ASSERT_TRUE(FramesUntilSignState(18016));
    ASSERT_NE(nullptr, ResumeButton());
    EXPECT_EQ(kCitySignX, ResumeButton()->GetX());
    EXPECT_EQ(kCitySignY + kCitySignButtonDy, ResumeButton()->GetY());
    // The button's fade runs from LW_T0 to LW_T1 over 750 ms.
    EXPECT_EQ(750u, (DWORD)Sign()->GetLogic()->GetWord(LW_T1) - (DWORD)Sign()->GetLogic()->GetWord(LW_T0));
    ASSERT_TRUE(FramesUntilSignState(kCitySignWaiting));
    // In the waiting state, both the sign and the button are drawn opaque.
    EXPECT_FALSE(Sign()->GetDrawFlags() & kDrawTranslucent);
    EXPECT_FALSE(ResumeButton()->GetDrawFlags() & kDrawTranslucent);
    // It waits as long as it takes.
    Frames(200);
    // After 200 more frames the sign is still waiting and play stays in the reset step, so nothing
    // times out.
    EXPECT_EQ(kCitySignWaiting, SignState());
    EXPECT_EQ(PLAYSUB_RESET, Sub());

    ClearOffered();
    // Pressing resume marks city 1 as shown in the profile, moves the sign to closing, and stores
    // the command in LW_CMD_ID.
    Send(kCmdCitySignResume);
    EXPECT_TRUE(g_CurrentUser.IsCityShown(1));
    EXPECT_EQ(kCitySignClosing, SignState());
    EXPECT_EQ((LPARAM)kCmdCitySignResume, Sign()->GetLogic()->GetWord(LW_CMD_ID));
    const DWORD dwPressed = g_dwGameClock;
    // In state 18021 the button control is already gone and the sign is hidden, at least 400 ms
    // after the press.
    ASSERT_TRUE(FramesUntilSignState(18021));
    EXPECT_EQ(nullptr, g_PlayGuiMgr.FindCtrl((int)kCmdCitySignResume));
    EXPECT_TRUE(Sign()->GetDrawFlags() & kDrawHidden);
    EXPECT_GE(g_dwGameClock - dwPressed, 400u);
    // The city-done step is offered once, between 1100 ms and five 25 ms frames later than that.
    for (int i = 0; i < 100 && TimesOffered(kCmdSetPlaySub, PLAYSUB_CITYDONE) == 0; ++i)
        Frame();
    EXPECT_EQ(1, TimesOffered(kCmdSetPlaySub, PLAYSUB_CITYDONE));
    EXPECT_GE(g_dwGameClock - dwPressed, 1100u);
    EXPECT_LE(g_dwGameClock - dwPressed, 1100u + 5 * 25);
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
    EXPECT_FALSE(SpriteExistsById(kCitySignId));
}

TEST_F(CitySign, ASignShowsOncePerGameAndNeverAgainAfterItsResumeButton)
{
    SetNewPlayer(false, true);
    ASSERT_TRUE(StartNewGame());
    SetVehicleStates({kVehicleLoading});
    ASSERT_TRUE(SpriteExistsById(kCitySignId));
    // The second sign command closes it the same way.
    ASSERT_TRUE(FramesUntilSignState(kCitySignWaiting));
    // kCmdCitySignOther, like resume, ends with play resumed and city 1 marked as shown.
    Send(kCmdCitySignOther);
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
    EXPECT_TRUE(g_CurrentUser.IsCityShown(1));

    // Level 2: city 2's sign, never pressed; level 3: city 1, seen; level 4: city 2, already
    // shown in this game.
    NextLevel(false);
    EXPECT_EQ(2, g_CityMgr.GetCurrentNumber());
    EXPECT_TRUE(SpriteExistsById(kCitySignId));
    // Removing the sprite directly skips the button, so city 2 is never marked as shown. The
    // city-done step is then sent by hand.
    RemoveSpritesById(kCitySignId, true);
    EXPECT_FALSE(g_CurrentUser.IsCityShown(2));
    Send(kCmdSetPlaySub, PLAYSUB_CITYDONE);
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
    // City 1 has no sign because the profile has seen it. City 2 has none because its sign was
    // already shown in this game.
    for (int nCity : {1, 2})
    {
        SCOPED_TRACE(nCity);
        NextLevel(false);
        EXPECT_EQ(nCity, g_CityMgr.GetCurrentNumber());
        EXPECT_FALSE(SpriteExistsById(kCitySignId));
    }
    // A button without a sign does nothing.
    g_CurrentUser.ResetTips();
    // With no sign up, the resume command marks nothing, even after the tips are reset.
    Send(kCmdCitySignResume);
    EXPECT_FALSE(g_CurrentUser.IsCityShown(2));
}

TEST_F(CitySign, GameOverTakesAWaitingSignAndItsResumeButtonAway)
{
    // A new player ends the game from the menu while the first city's sign waits.
    SetNewPlayer(false, true);
    ASSERT_TRUE(StartNewGame());
    SetVehicleStates({kVehicleLoading});
    ASSERT_TRUE(FramesUntilSignState(kCitySignWaiting));
    ASSERT_NE(nullptr, ResumeButton());
    // The game-over step removes the waiting sign and its button control at once.
    Send(kCmdSetPlaySub, PLAYSUB_GAMEOVER);
    EXPECT_FALSE(SpriteExistsById(kCitySignId));
    EXPECT_EQ(nullptr, g_PlayGuiMgr.FindCtrl((int)kCmdCitySignResume));

    // The button's command, arriving late, leads nowhere: the game-over dialog stays.
    ClearOffered();
    // A late resume never offers city-done, and no step goes back into play. The sub stays at game
    // over.
    Send(kCmdCitySignResume);
    Frames(100);
    EXPECT_EQ(0, TimesOffered(kCmdSetPlaySub, PLAYSUB_CITYDONE));
    EXPECT_EQ(PLAYSUB_GAMEOVER, Sub());
    for (int nSub : SubHistory())
        EXPECT_TRUE(nSub != PLAYSUB_RESUME && nSub != PLAYSUB_PLAY) << "back into play: " << nSub;
}
