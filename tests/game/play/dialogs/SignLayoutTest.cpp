// The end-of-level and game-over signs as the player sees them at rest: fewer than five stars
// sit inside their header's well, the lowest button stays inside the sign's inner trim, and
// the ":" of each report line stands within its label's height.
#include "tests/game/play/PlayHarness.h"

#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/dialogs/GameOverDialog.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <algorithm>
#include <vector>

namespace
{
const DWORD kBrass = 0xE0A526;
// Three whole stars and a half star.
const float kFewerThanFiveStars = 73.5f;

class SignLayout : public PlayTest
{
protected:
    // A new game in its first level's play, the station given one loading vehicle.
    void StartPlaying()
    {
        ASSERT_TRUE(StartNewGame());
        SetVehicleStates({kVehicleLoading});
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
        SetVehicleStates({kVehicleLoading});
    }
    bool FramesUntilState(int nSignId, int nState)
    {
        for (int i = 0; i < 600; ++i)
        {
            CSprite* pSign = FindSpriteById(nSignId);
            if (pSign && pSign->GetLogic() && pSign->GetLogic()->GetState() == nState)
                return true;
            Frame(50);
        }
        return false;
    }
    // The first row, from y on in the direction dy, that shows the art's brass in column x
    // within nReach rows; -1 when none does.
    int BrassRow(int x, int y, int dy, int nReach) const
    {
        for (int n = 0; n < nReach; ++n, y += dy)
            if (ChannelDistance(Pixel(x, y), kBrass) <= 8)
                return y;
        return -1;
    }
    // Every star of the id lies inside its well: the well's brass border shows in the star's
    // column just above and just below the star's picture.
    void ExpectStarsInTheirWell(int nStarId, int nStars)
    {
        ASSERT_EQ(nStars, CountSpritesById(nStarId));
        CDynamicMgr* pDyn = g_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDyn->GetFirstObject(); p; p = pDyn->GetNextObject())
        {
            if (p->GetID() != nStarId)
                continue;
            CSprite* pStar = (CSprite*)p;
            const int x = pStar->GetX(), nTop = pStar->GetY() - pStar->GetImage()->GetHotspotY();
            const int nBottom = nTop + pStar->GetImage()->GetHeight();
            EXPECT_NE(-1, BrassRow(x, nTop - 1, -1, 6)) << "the well's top over the star at " << x;
            EXPECT_NE(-1, BrassRow(x, nBottom, 1, 6)) << "the well's bottom under the star at " << x;
        }
    }
    // Below the button, in its middle column, the sign's inner trim shows before the sign ends.
    void ExpectButtonInsideTheTrim(UINT nId)
    {
        auto* pButton = (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl((int)nId);
        ASSERT_NE(nullptr, pButton);
        CSprite* pSprite = pButton->GetSprite();
        const int nBottom = pSprite->GetY() - pSprite->GetImage()->GetHotspotY() + pSprite->GetImage()->GetHeight();
        EXPECT_NE(-1, BrassRow(pSprite->GetX(), nBottom, 1, 10)) << "the trim under button " << nId;
    }
    // The ink rows of a report line's label (x 40..200) and of its ":" (x 205..215).
    static void ExpectColonWithinTheLabel(const char* pszSet, int nFrame)
    {
        CImage* pLine = g_pOrv->GetImageMgr()->FindImageSet(pszSet)->GetFrame(nFrame);
        const std::vector<DWORD> pixels = ImagePixels(pLine);
        auto inkRows = [&](int l, int r, int* pTop, int* pBottom) {
            *pTop = pLine->GetHeight();
            *pBottom = -1;
            for (int y = 0; y < pLine->GetHeight(); ++y)
                for (int x = l; x <= r; ++x)
                    if (pixels[(size_t)y * pLine->GetWidth() + x] != 0)
                    {
                        *pTop = std::min(*pTop, y);
                        *pBottom = std::max(*pBottom, y);
                    }
        };
        int nLabelTop, nLabelBottom, nColonTop, nColonBottom;
        inkRows(40, 200, &nLabelTop, &nLabelBottom);
        inkRows(205, 215, &nColonTop, &nColonBottom);
        ASSERT_LT(nLabelTop, nLabelBottom) << pszSet << " " << nFrame;
        ASSERT_LT(nColonTop, nColonBottom) << pszSet << " " << nFrame;
        EXPECT_GE(nColonTop, nLabelTop) << pszSet << " " << nFrame << ": the colon stands above the label";
        EXPECT_LE(nColonBottom, nLabelBottom) << pszSet << " " << nFrame << ": the colon hangs below the label";
    }
};
} // namespace

// A missed goal with retries and tokens: three buttons, END GAME lowest, under the other two.
TEST_F(SignLayout, TheLevelReportsStarsSitInTheirWellAndItsButtonsInsideTheTrim)
{
    StartPlaying();
    g_nLevel = 2;
    g_LevelState.Set(2, 0);
    g_TokenCounter.Add(3);
    g_PlayerProgress.ClearLevelEfficiency();
    g_PlayerProgress.AddCarEfficiency(kFewerThanFiveStars);
    g_nLevelSales = 0;
    g_bResumedAtLevelEnd = true;
    Send(kCmdSetPlaySub, PLAYSUB_ENDDIALOG);
    ASSERT_TRUE(FramesUntilState(kLevelSignId, kLevelSignWaiting));
    Capture();
    ExpectStarsInTheirWell(kLevelStarId, 4);
    ExpectButtonInsideTheTrim(kCmdLevelEndButton4);
    for (int nFrame = 1; nFrame <= 3; ++nFrame)
        ExpectColonWithinTheLabel("GAME_ENDLEVEL_BODY", nFrame);
}

TEST_F(SignLayout, TheGameOverSignsStarsSitInTheirWellItsColonsOnTheTextAndContinueInsideTheTrim)
{
    StartPlaying();
    g_PlayerProgress.NewGame();
    g_PlayerProgress.AddProfit(123456);
    g_PlayerProgress.AddCarEfficiency(kFewerThanFiveStars);
    g_TokenCounter.Add(12);
    Play()->SetSub(PLAYSUB_GAMEOVER);
    ASSERT_TRUE(FramesUntilState(kGameOverSignId, kGameOverSignWaiting));
    Capture();
    ExpectStarsInTheirWell(kGameOverStarId, 4);
    ExpectButtonInsideTheTrim(kCmdGameOverButton);
    for (int nFrame = 1; nFrame <= 2; ++nFrame)
        ExpectColonWithinTheLabel("GAME_GAMEOVER_BODY", nFrame);
}
