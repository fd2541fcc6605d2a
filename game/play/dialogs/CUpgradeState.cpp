// The upgrade screen: token counter and barge level, the CONTINUE, barge and city buttons
// with the labels and photos drawn into their frames, the purchases and their refusals.
#include "game/play/dialogs/CUpgradeState.h"

#include <cstdio>

#include "framework/CZorGuiMgr.h"
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "framework/CZorText.h"
#include "game/play/cargo/CNextPiece.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/screen/FixedImages.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CPopupTipState.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/draw/TextColour.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "platform/WinCursor.h"
#include "platform/WinMessages.h"

namespace
{
// Redraw shows the background named here, then DrawScreen stamps frame 1 of kScreenSet with (400,
// 300) as its place.
const char* const kScreenBackground = "Upgrade";
const char* const kScreenSet = "UPGRADE_SCREEN";
const int kScreenX = 400, kScreenY = 300;

// The token counter draws its digits from kNumbersSet in a field four wide at (524, 76); it and
// the barge label are each given a background from kEraseSet through SetBackground, frame 1 and
// frame 2 at their erase points.
const char* const kNumbersSet = "UPGRADE_NUMBERS";
const char* const kEraseSet = "UPGRADE_ERASE";
const int kTokensX = 524, kTokensY = 76, kTokensFieldWidth = 4;
const int kTokensEraseX = 569, kTokensEraseY = 81, kTokensEraseFrame = 1;
// The barge label's text rectangle is 35 pixels wide (733 to 768) and 14 high (139 to 153), with
// the text left-aligned by the style.
const int kLabelLeft = 733, kLabelTop = 139, kLabelRight = 768, kLabelBottom = 153;
const int kLabelEraseX = 760, kLabelEraseY = 147, kLabelEraseFrame = 2;

const char* const kContinueSet = "UPGRADE_BUTTONS_CONTINUE";
const char* const kBargeCleanSet = "UPGRADE_BUTTONS_BARGES_CLEAN";
const char* const kBargeSet = "UPGRADE_BUTTONS_BARGES_MAIN";
const char* const kCityCleanSet = "UPGRADE_BUTTONS_CITIES_CLEAN";
const char* const kCitySetPrefix = "UPGRADE_BUTTONS_CITIES_CITY";
const char* const kCityPhotoPrefix = "UPGRADE_PHOTOS_CITY";
const int kButtonDepth = 10;
const DWORD kButtonFlags = 128; // highlight while hovered
const int kButtonFrames = 4;
// Button frames are counted from 1: frame 1 is the plain face, and the drawing loops treat 2 as
// pressed (text shifted), 3 as disabled (greyer text) and 4 as highlighted.
const int kPressedFrame = 2, kDisabledFrame = 3, kHighlightFrame = 4;

const char* const kFont = "CARTOON";
// The text opacity of every line drawn on this screen; the shadows use their own opacities below.
const BYTE kOpaque = 255;
const UINT kStyleLeft = CZorText::kStyleLeft;
const UINT kStyleBottom = CZorText::kStyleBottom;

// The barge level label.
const int kLabelSize = 1300;
const DWORD kLabelColour = TextColourFromRgb(0xFFFFFF);
const DWORD kLabelShadowColour = TextColourFromRgb(0x202020);
// A half-strength shadow, which Init offsets one pixel right and down.
const BYTE kLabelShadowOpacity = 128;

// The barge button's line, at the bottom of the rectangle (10, 5, width - 9, height - 18),
// one pixel further right and down when pressed.
const int kBargeSize = 950;
// Worked example: on a frame 200 wide and 60 high the line sits in (10, 5, 191, 42), and on the
// pressed frame in (11, 6, 192, 43).
const int kBargeLeft = 10, kBargeTop = 5, kBargeRightInset = 9, kBargeBottomInset = 18;
const int kBargePressedShift = 1;
const DWORD kBargeShadowColour = TextColourFromRgb(0x202020);
const BYTE kBargeShadowOpacity = 180;

// The city button's line, in (2, 5, width - 9, height - 10), three pixels further when
// pressed; the photo's hot spot at (60, 54), (63, 57) when pressed.
const int kCitySize = 850;
// Worked example: on a frame 140 wide and 120 high the line sits in (2, 5, 131, 110), and on the
// pressed frame in (5, 8, 134, 113).
const int kCityLeft = 2, kCityTop = 5, kCityRightInset = 9, kCityBottomInset = 10;
const int kCityPressedShift = 3;
const int kPhotoX = 60, kPhotoY = 54;
const DWORD kCityColour = TextColourFromRgb(0xFFFFFF);
const DWORD kCityDisabledColour = TextColourFromRgb(0xD2D2D2);
const DWORD kCityShadowColour = TextColourFromRgb(0x116BAA);
const BYTE kCityShadowOpacity = 180;

// The size of every set name, format and text buffer here; snprintf cuts a longer set name to fit.
const int kLineSize = 256;
// The text ids are looked up through GetText; the two format lines carry one %d for the price, and
// their defaults are passed both to GetText and to FormatCheckedOneInt.
const char* const kUpgradeForTokensId = "ZIS_UPGRADE_FOR_TOKENS";
const char* const kUpgradeForTokensDefault = "UPGRADE FOR %d TOKENS";
const char* const kBargesMaxedId = "ZIS_UPGRADE_BARGES_MAXED";
const char* const kBuyForTokensId = "ZIS_BUY_FOR_TOKENS";
const char* const kBuyForTokensDefault = "BUY FOR %d TOKENS";
const char* const kOwnedId = "ZIS_UPGRADE_OWNED";

// The message ids of the refusal boxes, then the cues for a purchase, for a refusal on price and
// for a refusal because nothing is left to buy.
const char* const kMsgBargeMaxed = "ZIS_MSG_BARGE_ITEM_MAXED";
const char* const kMsgUpgradeTooDear = "ZIS_MSG_UPGRADE_NOT_ENOUGH_TOKENS";
const char* const kMsgAlreadyOwned = "ZIS_MSG_ALREADY_OWNED";
const char* const kMsgBuyTooDear = "ZIS_MSG_BUY_NOT_ENOUGH_TOKENS";
const char* const kSoundSuccess = "GAME_UPGRADESUCCESS";
const char* const kSoundTooDear = "GAME_UPGRADENOTENOUGHTOKENS";
const char* const kSoundMaxed = "GAME_UPGRADEALREADYMAXED";

// The Escape character code, which OnKeyDown turns into a CONTINUE.
const UINT kKeyEscape = 27;

// The barge button's text colour by frame.
DWORD BargeColour(int nFrame)
{
    // Frame 3 (disabled) gets grey text and frame 4 (highlight) pure white; frames 1 and 2 share a
    // near-white.
    if (nFrame == kDisabledFrame)
        return TextColourFromRgb(0xD2D2D2);
    if (nFrame == kHighlightFrame)
        return TextColourFromRgb(0xFFFFFF);
    return TextColourFromRgb(0xFAFAFA);
}

void CitySetName(char* pszName, int nSize, const char* pszPrefix, int nNumber)
{
    // Example: kCitySetPrefix with number 3 gives "UPGRADE_BUTTONS_CITIES_CITY3"; a name too long
    // for nSize is truncated but still terminated.
    snprintf(pszName, (size_t)nSize, "%s%d", pszPrefix, nNumber);
}

void PostCommand(UINT nId, LPARAM lParam)
{
    // The command is posted, not handled here: it reaches OnCommand from the window's queue after
    // the current handler has returned.
    PostMessage(GameWindowHandle(), WM_COMMAND, nId, lParam);
}

void ClearDynamics()
{
    // g_pOrv is reached only while the engine is valid, so Term and Clear can run without it.
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->Clear();
}
} // namespace

CZorGameState* CreateUpgradeState()
{
    // The caller owns the returned state.
    return new CUpgradeState;
}

// m_bLeaving starts false through its initializer in the class.
CUpgradeState::CUpgradeState() : m_dwElapsed(0), m_pszLastCue(nullptr)
{
}

CUpgradeState::~CUpgradeState()
{
}

bool CUpgradeState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    // Init returns the base result, but the counter, label and controls are set up whether or not
    // the base succeeded.
    const bool bOk = CBaseState::Init(nId, dwParam1, dwParam2, dwFlags);
    m_TokenCounter.Init(kNumbersSet, kTokensX, kTokensY, kTokensFieldWidth, 0);
    m_TokenCounter.SetBackground(kTokensEraseX, kTokensEraseY, kEraseSet, kTokensEraseFrame);
    // The counter starts at the current tokens; Update keeps it in step after that.
    m_TokenCounter.SetValue(g_TokenCounter.GetCurrent(), false);

    // The style is zeroed first, so every field not set below is 0; snprintf copies the font name
    // and cuts it to the buffer.
    TextStyle style = {};
    snprintf(style.szFont, sizeof(style.szFont), "%s", kFont);
    style.nSize = kLabelSize;
    style.dwColour = kLabelColour;
    style.dwOpacity = kOpaque;
    style.nShadowX = style.nShadowY = 1;
    style.dwShadowColour = kLabelShadowColour;
    style.dwShadowOpacity = kLabelShadowOpacity;
    style.dwFlags = kStyleLeft;
    m_UpgradeLabel.Init(style, kLabelLeft, kLabelTop, kLabelRight, kLabelBottom, 0);
    m_UpgradeLabel.SetBackground(kLabelEraseX, kLabelEraseY, kEraseSet, kLabelEraseFrame);
    // The label shows the barge level as an int and is refreshed on every Update.
    m_UpgradeLabel.SetValue((int)g_PlayerProgress.GetBargeLevel(), false);

    // The controls are made before Redraw, so that DrawScreen's g_UpgradeGuiMgr.Draw(true) finds
    // the buttons in place.
    CreateControls();
    Redraw(true);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    const int nTokens = g_TokenCounter.GetCurrent();
    // CONTINUE flashes at once only when the tokens buy neither a locked city nor the next barge
    // upgrade: with 6 tokens, a cheapest city at 10 and an upgrade at 8 it flashes; with 8 tokens
    // it does not.
    if (nTokens < g_CityMgr.GetCheapestLockedPrice() && nTokens < g_PlayerProgress.GetUpgradeCost())
        FlashContinue();
    // The timer is reset after the setup, so the tip's 200 ms delay counts from the end of Init.
    m_dwElapsed = 0;
    return bOk;
}

void CUpgradeState::Term()
{
    // The base teardown comes first, then the dynamics and this screen's buttons; Clear then
    // clears the dynamics again along with the fixed images.
    CBaseState::Term();
    ClearDynamics();
    g_UpgradeGuiMgr.RemoveAll();
    Clear();
}

void CUpgradeState::Clear()
{
    ClearDynamics();
    // ClearFixedImages drops the screen picture that DrawScreen stamped, before the base reset.
    ClearFixedImages();
    CBaseState::Reset();
}

bool CUpgradeState::Update()
{
    // The elapsed time only grows; the tip test below compares it with kUpgradeTipDelayMs.
    m_dwElapsed += g_dwGameFrameDelta;
    g_UpgradeGuiMgr.Update();
    g_UpgradeGuiMgr.Draw(false);
    // Both values are read again on every frame, so a purchase shows in the counter and the label
    // on the next Update without any further call.
    m_TokenCounter.SetValue(g_TokenCounter.GetCurrent(), false);
    m_UpgradeLabel.SetValue((int)g_PlayerProgress.GetBargeLevel(), false);
    // The tip appears once the delay has passed, and only if the user has not yet seen it and has
    // tips enabled.
    if (m_dwElapsed > kUpgradeTipDelayMs && !g_CurrentUser.IsTipShown(kUpgradeTip) &&
        !g_CurrentUser.GetDisableTips())
        ShowGameplayTip(kUpgradeTip, kUpgradeTipX, kUpgradeTipY);
    // The engine frame runs last, after the counter, the label and the buttons were updated.
    RunEngineFrame();
    return true;
}

void CUpgradeState::UpdateTwice()
{
    // Both display pages show the released button.
    Update();
    Update();
}

bool CUpgradeState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId == kCmdUpgradeContinue)
    {
        // A second CONTINUE, such as Escape pressed again before the state change arrives, is
        // swallowed.
        if (m_bLeaving)
            return true;
        m_bLeaving = true;
        UpdateTwice();
        // Leaving goes through a posted change to STATE_PLAY rather than a direct switch.
        PostCommand(kCmdChangeState, STATE_PLAY);
        return true;
    }
    // Every id in 3100..3199 is consumed, but only 3100 itself buys.
    if (nId >= kCmdUpgradeBarge && nId <= kCmdUpgradeBargeLast)
    {
        UpdateTwice();
        if (nId == kCmdUpgradeBarge)
            BuyBarge();
        return true;
    }
    if (nId >= kCmdUpgradeCity && nId <= kCmdUpgradeCityLast)
    {
        UpdateTwice();
        // The city index is the offset from 3200, so 3207 buys city 7; an index with no city
        // returns from BuyCity without effect.
        BuyCity((int)(nId - kCmdUpgradeCity));
        return true;
    }
    return false;
}

bool CUpgradeState::OnKeyDown(UINT nChar, UINT)
{
    // Any other key goes back to the caller as unhandled.
    if (nChar != kKeyEscape)
        return false;
    // Escape goes through OnCommand like a click, so the m_bLeaving guard applies to it too.
    PostCommand(kCmdUpgradeContinue, 0);
    return true;
}

CZorGuiMgr* CUpgradeState::GetGuiMgr()
{
    return &g_UpgradeGuiMgr;
}

bool CUpgradeState::RecreateImageSets()
{
    const bool bOk = CBaseState::RecreateImageSets();
    // CreateControls draws the labels and photos into the button sets again and makes the buttons
    // on them anew.
    CreateControls();
    return bOk;
}

bool CUpgradeState::RestoreImageSets()
{
    const bool bOk = CBaseState::RestoreImageSets();
    CreateControls();
    return bOk;
}

bool CUpgradeState::Redraw(bool bNoPresent)
{
    // The background comes first, then the picture, counter, label, buttons and engine layers;
    // PresentBackPage gets bNoPresent last.
    ShowScreenBackground(kScreenBackground);
    DrawScreen();
    PresentBackPage(bNoPresent);
    return true;
}

void CUpgradeState::DrawScreen()
{
    // One place for the screen picture: a redraw stamps it again instead of adding a copy.
    ShowFixedImage(kScreenX, kScreenY, kScreenSet, 1, true);
    m_TokenCounter.Draw();
    m_UpgradeLabel.Draw();
    g_UpgradeGuiMgr.Draw(true);
    if (IsEngineValid())
    {
        g_pOrv->DrawFixed();
        g_pOrv->DrawDynamics();
    }
}

void CUpgradeState::CreateControls()
{
    // Removing the buttons first keeps repeated calls (from Init and from the recreation or
    // restoring of image sets) from adding a second set of buttons.
    g_UpgradeGuiMgr.RemoveAll();
    g_UpgradeGuiMgr.Init(GameWindowHandle(), 0);
    // Without an engine the manager is left initialised but empty.
    if (!IsEngineValid())
        return;
    // A button that cannot be created or added is deleted here; otherwise the pointer is handed to
    // g_UpgradeGuiMgr.
    auto add = [](UINT nId, int x, int y, const char* pszSet) {
        CZorGuiOrv32SpriteButtonCtrl* pButton = new CZorGuiOrv32SpriteButtonCtrl;
        if (!pButton->CreateByName((int)nId, x, y, kButtonDepth, (int)nId, g_pOrv, pszSet, kButtonFlags) ||
            !g_UpgradeGuiMgr.AddCtrl(pButton, true))
            delete pButton;
    };
    // CONTINUE is always attempted; the barge button only when all four of its frames were drawn.
    add(kCmdUpgradeContinue, kUpgradeContinueX, kUpgradeContinueY, kContinueSet);
    if (DrawBargeButtonImages())
        add(kCmdUpgradeBarge, kUpgradeBargeX, kUpgradeBargeY, kBargeSet);
    // The first missing city or failed drawing ends the loop, so later cities get no button.
    // Example: i = 7 sits at x = 119 + 141 * 2 = 401 on the second row (y 481), with command 3207.
    for (int i = 0; i < kCityCount; ++i)
    {
        const CCity* pCity = g_CityMgr.GetCityByIndex(i);
        if (!pCity || !DrawCityButtonImages(i))
            break;
        char szSet[kLineSize];
        CitySetName(szSet, sizeof(szSet), kCitySetPrefix, pCity->GetNumber());
        const int x = kUpgradeCityX + kUpgradeCityPitch * (i % 5);
        add(kCmdUpgradeCity + (UINT)i, x, i < 5 ? kUpgradeCityY1 : kUpgradeCityY2, szSet);
    }
}

bool CUpgradeState::DrawBargeButtonImages()
{
    char szLine[kLineSize];
    // The maxed line when the barge can go no higher, otherwise the next upgrade's price put into
    // the format.
    if (g_PlayerProgress.IsBargeMaxed())
        GetText(kBargesMaxedId, szLine, sizeof(szLine), "");
    else
    {
        char szFormat[kLineSize];
        GetText(kUpgradeForTokensId, szFormat, sizeof(szFormat), kUpgradeForTokensDefault);
        FormatCheckedOneInt(szLine, sizeof(szLine), szFormat, kUpgradeForTokensDefault,
                            g_PlayerProgress.GetUpgradeCost());
    }
    // Each frame is first overwritten by its clean copy, so the previous price does not remain; a
    // missing frame or a failed copy returns false, with the earlier frames already redrawn.
    for (int nFrame = 1; nFrame <= kButtonFrames; ++nFrame)
    {
        CImage* pTarget = FindGameImage(kBargeSet, nFrame);
        CImage* pSource = FindGameImage(kBargeCleanSet, nFrame);
        if (!pTarget || !pSource || !CopyImage(pTarget, pSource, 0))
            return false;
        // Only the pressed frame is shifted.
        const int nShift = nFrame == kPressedFrame ? kBargePressedShift : 0;
        const int l = kBargeLeft + nShift, t = kBargeTop + nShift;
        const int r = pTarget->GetWidth() - kBargeRightInset + nShift;
        const int b = pTarget->GetHeight() - kBargeBottomInset + nShift;
        const DWORD dwColour = BargeColour(nFrame);
        // The top line is empty: only the bottom one is drawn.
        DrawTextOnImage(pTarget, szLine, l, t, r, b, kFont, 0, kBargeSize, dwColour, kOpaque, 2, 2,
                        kBargeShadowColour, kBargeShadowOpacity, 0, kStyleBottom, 0);
    }
    return true;
}

bool CUpgradeState::DrawCityButtonImages(int nIndex)
{
    const CCity* pCity = g_CityMgr.GetCityByIndex(nIndex);
    if (!pCity)
        return false;
    char szSet[kLineSize], szPhotos[kLineSize];
    CitySetName(szSet, sizeof(szSet), kCitySetPrefix, pCity->GetNumber());
    CitySetName(szPhotos, sizeof(szPhotos), kCityPhotoPrefix, pCity->GetNumber());
    // Both the city's set and the clean set must exist; the photo set is checked frame by frame
    // instead.
    if (!FindGameImageSet(szSet) || !FindGameImageSet(kCityCleanSet))
        return false;
    char szLine[kLineSize];
    // An owned city shows the owned line; any other shows its price.
    if (pCity->IsUnlocked())
        GetText(kOwnedId, szLine, sizeof(szLine), "");
    else
    {
        char szFormat[kLineSize];
        GetText(kBuyForTokensId, szFormat, sizeof(szFormat), kBuyForTokensDefault);
        FormatCheckedOneInt(szLine, sizeof(szLine), szFormat, kBuyForTokensDefault, pCity->GetPrice());
    }
    for (int nFrame = 1; nFrame <= kButtonFrames; ++nFrame)
    {
        CImage* pTarget = FindGameImage(szSet, nFrame);
        CImage* pSource = FindGameImage(kCityCleanSet, nFrame);
        // Unlike the barge, a failing frame is skipped and the loop goes on.
        if (!pTarget || !pSource || !CopyImage(pTarget, pSource, 0))
            continue;
        CImage* pPhoto = FindGameImage(szPhotos, nFrame);
        if (!pPhoto)
            continue;
        const int nShift = nFrame == kPressedFrame ? kCityPressedShift : 0;
        // The photo goes on before the line, so the text is drawn over it.
        CopyImageOnto(pTarget, pPhoto, kPhotoX + nShift, kPhotoY + nShift);
        DrawTextOnImage(pTarget, szLine, kCityLeft + nShift, kCityTop + nShift,
                        pTarget->GetWidth() - kCityRightInset + nShift,
                        pTarget->GetHeight() - kCityBottomInset + nShift, kFont, 0, kCitySize,
                        nFrame == kDisabledFrame ? kCityDisabledColour : kCityColour, kOpaque, 2, 2,
                        kCityShadowColour, kCityShadowOpacity, 0, kStyleBottom, 0);
    }
    // True whenever both button sets exist, even if every frame was skipped.
    return true;
}

void CUpgradeState::PlayCue(const char* pszSound)
{
    // Kept for CUpgradeStateTestAccess; nothing in this file reads it.
    m_pszLastCue = pszSound;
    PlayGameSound(pszSound);
}

void CUpgradeState::Refuse(const char* pszSound, const char* pszMessage)
{
    PlayCue(pszSound);
    // The box opens with the context kUpgradeBoxContext.
    ShowOkBoxById(pszMessage, true, kUpgradeBoxContext);
}

void CUpgradeState::SavePurchases()
{
    // The play screen wrote the game as it stood at the end-of-level dialog when it left;
    // without this a quit here would bring the tokens back and lose what was bought. A
    // failed write is reported by the save itself and keeps the previous file.
    if (g_pGameMgr && !g_pGameMgr->SaveGameWith(CPlayState::SaveNextLevelData))
        LogPrintf("CUpgradeState - the purchase could not be saved\n");
}

void CUpgradeState::FlashContinue()
{
    CZorGuiCtrl* pContinue = g_UpgradeGuiMgr.FindCtrl((int)kCmdUpgradeContinue);
    // A CONTINUE that is already flashing is left alone rather than given the call again.
    if (pContinue && !pContinue->IsFlashing())
        pContinue->Flash(kUpgradeFlashMs, kUpgradeFlashPeriodMs);
}

void CUpgradeState::BuyBarge()
{
    // The maxed check comes before the price, so a maxed barge always gets the maxed refusal.
    if (g_PlayerProgress.IsBargeMaxed())
    {
        Refuse(kSoundMaxed, kMsgBargeMaxed);
        return;
    }
    const int nPrice = g_PlayerProgress.GetUpgradeCost();
    // Tokens equal to the price are enough: with 8 tokens and a price of 8 the upgrade goes
    // through and leaves 0.
    if (nPrice > g_TokenCounter.GetCurrent())
    {
        Refuse(kSoundTooDear, kMsgUpgradeTooDear);
        return;
    }
    // nPrice was read before UpgradeBarge, so the tokens spent are the price shown when the player
    // clicked.
    g_PlayerProgress.UpgradeBarge();
    g_TokenCounter.Spend(nPrice);
    SavePurchases();
    // The button is redrawn with the next upgrade's price, or with the maxed line, and the
    // controls are repainted.
    DrawBargeButtonImages();
    g_UpgradeGuiMgr.Draw(true);
    // The success cue comes last, after the save and the redraw.
    PlayCue(kSoundSuccess);
    FlashContinue();
}

void CUpgradeState::BuyCity(int nIndex)
{
    CCity* pCity = g_CityMgr.GetCityByIndex(nIndex);
    // An index past the cities does nothing, not even a cue.
    if (!pCity)
        return;
    if (pCity->IsUnlocked())
    {
        // An owned city is refused with the same cue as a maxed barge.
        Refuse(kSoundMaxed, kMsgAlreadyOwned);
        return;
    }
    // As for the barge, tokens equal to the price suffice.
    if (pCity->GetPrice() > g_TokenCounter.GetCurrent())
    {
        Refuse(kSoundTooDear, kMsgBuyTooDear);
        return;
    }
    // The city is unlocked before the redraw, so DrawCityButtonImages shows the owned line.
    pCity->SetUnlocked(true);
    g_TokenCounter.Spend(pCity->GetPrice());
    DrawCityButtonImages(nIndex);
    // The bought city becomes the current one by its number, not by its index.
    g_CityMgr.SetCurrent(pCity->GetNumber());
    // The next level is played in the city just bought.
    g_bCityContinues = false;
    // The city's piece type is enabled for the next pieces.
    g_NextPiece.EnableType(pCity->GetPieceType());
    // The save runs after every change above.
    SavePurchases();
    g_UpgradeGuiMgr.Draw(true);
    PlayCue(kSoundSuccess);
    FlashContinue();
}
