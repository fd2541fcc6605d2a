// State 31, "UPGRADE": the screen between levels on which the player spends tokens on one
// more barge or on a city. Made by the state factory when the play screen leaves for it and
// deleted when it goes back to the play screen, which continues the same game. Each purchase
// replaces the held snapshot and the save game. Its buttons live in the global
// g_UpgradeGuiMgr. Main thread only.
#pragma once

#include "game/shell/core/CBaseState.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "game/shell/widgets/CTextNumberLabel.h"

class CZorGuiMgr;
class CZorGameState;

// Commands (= control ids) of the screen's buttons.
const UINT kCmdUpgradeContinue = 44055;
const UINT kCmdUpgradeBarge = 3100;
const UINT kCmdUpgradeBargeLast = 3199;
const UINT kCmdUpgradeCity = 3200; // + the city's index 0..9
const UINT kCmdUpgradeCityLast = 3299;
// The context of the refusal boxes.
const int kUpgradeBoxContext = 42064;
// "CONTINUE" flashes this long with this period once nothing more can be bought, or after
// a purchase.
const DWORD kUpgradeFlashMs = 99999, kUpgradeFlashPeriodMs = 333;
// The gameplay tip shown on this screen, where, and after how long.
const int kUpgradeTip = 3;
const int kUpgradeTipX = 400, kUpgradeTipY = 300;
const DWORD kUpgradeTipDelayMs = 200;

// Where the buttons stand (centres).
const int kUpgradeContinueX = 400, kUpgradeContinueY = 569;
const int kUpgradeBargeX = 400, kUpgradeBargeY = 172;
// City i: x = kUpgradeCityX + kUpgradeCityPitch * (i % 5), the first row of five at
// kUpgradeCityY1, the second at kUpgradeCityY2.
const int kUpgradeCityX = 119, kUpgradeCityPitch = 141;
const int kUpgradeCityY1 = 347, kUpgradeCityY2 = 481;

class CUpgradeState : public CBaseState
{
public:
    CUpgradeState();
    ~CUpgradeState() override;

    // The base Init's result; the screen is drawn and the controls made.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    void Clear() override;
    bool Enter(int) override { return true; }
    bool Exit(int) override { return true; }
    bool Update() override;
    bool Suspend(int) override { return true; }
    bool Resume(int) override { return Redraw(false); }
    // 44055, 3100..3199 and 3200..3299 are handled (true); others false.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Escape posts 44055 (true); other keys false.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    CZorGuiMgr* GetGuiMgr() override;
    bool RecreateImageSets() override;
    bool RestoreImageSets() override;
    bool Redraw(bool bNoPresent) override;

    // The purchases: a refusal plays its cue, opens its box and changes nothing. A city
    // index without a city does nothing. A purchase is saved at once: the saved game then
    // resumes at the next level as CONTINUE leads, with the tokens and purchases as bought.
    void BuyBarge();
    void BuyCity(int nIndex);

    // Draws the barge button's four frames from the clean set with the price of the next
    // upgrade (or the maxed line); false when a set or frame is missing (the drawing stops
    // there).
    static bool DrawBargeButtonImages();
    // Draws the four frames of the city's button with its photo and its price (or the
    // owned line); false only when a button set is missing. A frame whose photo is missing
    // keeps its background and gets no line.
    static bool DrawCityButtonImages(int nIndex);

    const CSpriteNumCounter& GetTokenCounter() const { return m_TokenCounter; }
    const CTextNumberLabel& GetUpgradeLabel() const { return m_UpgradeLabel; }
    DWORD GetElapsed() const { return m_dwElapsed; }

private:
    // Reads the last cue for the tests (defined under tests/).
    friend class CUpgradeStateTestAccess;

    void CreateControls();
    void DrawScreen();
    void UpdateTwice();
    void FlashContinue();
    void PlayCue(const char* pszSound);
    void Refuse(const char* pszSound, const char* pszMessage);
    static void SavePurchases();

    CSpriteNumCounter m_TokenCounter;
    CTextNumberLabel m_UpgradeLabel;
    DWORD m_dwElapsed;
    // The sound cue of the last purchase or refusal (null before any).
    const char* m_pszLastCue;
    // CONTINUE has asked for the play screen: a further CONTINUE before the screen is gone
    // asks for nothing.
    bool m_bLeaving = false;
};

// The state factory's creator of state 31.
CZorGameState* CreateUpgradeState();

// The upgrade screen's buttons.
extern CZorGuiMgr g_UpgradeGuiMgr;
