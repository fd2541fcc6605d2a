// The end-of-level dialog's sign: evaluation, drop and bounce, the timed sequence, the
// token count-up, the buttons and the close.
#include "game/play/EndLevelDialog.h"

#include "framework/CZorFuncSimpVerticalBounce.h"
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/CLevel.h"
#include "game/play/CPlayerProgress.h"
#include "game/play/CTokens.h"
#include "game/play/EndLevelParts.h"
#include "game/play/LogicSupport.h"
#include "game/play/LogicWords.h"
#include "game/play/PlayCommandIds.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayGuiMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <cstdio>

const char* const kLevelSignLogic = "LevelSignLogic";

// Results of EvaluateLevel: sales minus goal, the tokens to award (0 when the goal is missed), and
// whether the profit was 0 or more.
int g_nLevelProfit = 0;
int g_nTokensAwarded = 0;
bool g_bGoalMet = false;

namespace
{
const char* const kLevelDialogSet = "GAME_ENDLEVEL_DIALOG";
const char* const kButtonSetPrefix = "GAME_ENDLEVEL_BUTTONS_";
const int kSignFrame = 1;

// The sign's states (5, 18017 and 11 are in the header).
enum
{
    SIGN_DROP_START = 18001,
    SIGN_DROP = 18002,
    SIGN_HEADER = 18003,
    SIGN_AFTER_HEADER = 18004,
    SIGN_STARS = 18005,
    SIGN_AFTER_STARS = 18006,
    SIGN_LINES = 18007,
    SIGN_AFTER_LINES = 18008,
    SIGN_SUCCESS = 18009,
    SIGN_AFTER_SUCCESS = 18010,
    SIGN_COUNT_START = 18013,
    SIGN_COUNT = 18014,
    SIGN_BUTTONS = 18015,
    SIGN_BUTTONS_FADE = 18016,
    SIGN_FADE_PARTS = 18018,
    SIGN_FADE_START = 18021,
    SIGN_FADE = 18022,
    // Acted on and removed; idle until the sprite goes.
    SIGN_CLOSED = 18023,
};

// The drop: a bounce mirrored about y 600 that starts 400 ms after the call, falls at
// 400 px/s with 800 px/s^2, keeps 0.065 of its energy at each of at most 4 bounces (the
// motion takes thousandths), and lasts 2350 ms.
const int kBounceFlipHeight = 600;
const DWORD kDropDelay = 400;
const DWORD kDropTime = 2350;
const int kDropSpeed = 400000;
const int kDropAcceleration = 800000;
const int kDropMass = 150000;
const int kDropRetention = 65;
const int kDropBounces = 4;

// Delays (ms) of the sequence: the delay set for the next state.
const DWORD kAfterDropDelay = 200;
// Used only when a saved game resumes with the dialog open: the pause before the header once the
// sign is placed at rest.
const DWORD kResumedDelay = 550;
const DWORD kAfterHeaderDelay = 550;
const DWORD kPauseDelay = 250;
const DWORD kStarsExtraDelay = 50;
const DWORD kLinesExtraDelay = 50;
// Wait before the buttons when the goal was missed and no tokens are counted.
const DWORD kNoCountUpDelay = 750;
const DWORD kAfterCountUpDelay = 50;
// The count-up lasts 75 ms per token plus 250 ms, so 10 tokens give 1000 ms.
const DWORD kTokenMs = 75;
const DWORD kCountUpExtraMs = 250;
const int kTokenFlashFirstMs = 250;
const int kTokenFlashExtensionMs = 100;
const DWORD kButtonsDelay = 500;
const DWORD kButtonsFadeMs = 750;
const DWORD kButtonFlashMs = 10000;
const DWORD kButtonFlashPeriodMs = 333;
const DWORD kButtonFlags = 128;
const DWORD kPartsFadeOutMs = 400;
const DWORD kSignFadeOutMs = 700;

// Tokens: 5 for a met goal, up to 15 (casual) or 20 (expert) at twice the goal.
const int kMinTokens = 5;
const int kMaxTokensCasual = 15;
const int kMaxTokensExpert = 20;
// The g_nGameMode value that selects the expert maximum; every other mode uses the casual one.
const int kExpertMode = 1;

const UINT kButtonSpendTokens = kCmdLevelEndButton1; // 44051, after a met goal
const UINT kButtonNextLevel = kCmdLevelEndButton2;   // 44052
const UINT kButtonTryAgain = kCmdLevelEndButton3;    // 44053
const UINT kButtonEndGame = kCmdLevelEndButton4;     // 44054
const UINT kButtonSpendRetry = kCmdLevelEndButton5;  // 44059, spends tokens after a miss
// Every button id that any layout can create, so the fades and the removal reach whichever buttons
// exist; ids with no control are skipped because ButtonSprite returns null for them.
const UINT kAllButtons[] = {kButtonSpendTokens, kButtonNextLevel, kButtonTryAgain, kButtonEndGame, kButtonSpendRetry};

// Words of the sign's logic record.
const int kWordStart = LW_T0;
const int kWordEnd = LW_T1;
const int kWordOnce = LW_OPTION0;
const int kWordStartY = LW_Y0;
const int kWordRestY = LW_Y1;
const int kWordSegments = LW_OPTION1;
const int kWordBounces = LW_OPTION2;
const int kWordCounted = LW_OPTION3;
const int kWordChosen = LW_CMD_ID;

// The bounce motion lives in the logic's pointer word, which is null when no motion was made or it
// has been freed.
CZorFuncSimpVerticalBounceYFlip* MotionOf(CLogic* pLogic)
{
    return (CZorFuncSimpVerticalBounceYFlip*)pLogic->GetPointerWord(kLogicPointerWord);
}

void FreeMotion(CLogic* pLogic)
{
    // Deleting and then nulling the word lets FreeMotion run from both StartDrop and the deleting
    // state without deleting twice.
    delete MotionOf(pLogic);
    pLogic->SetPointerWord(kLogicPointerWord, nullptr);
}

// Stores a time window in the start and end words; the drop, count-up and fade steps read it back
// through WordTime.
void SetWindow(CLogic* pLogic, DWORD dwStart, DWORD dwEnd)
{
    pLogic->SetWord(kWordStart, (LPARAM)dwStart);
    pLogic->SetWord(kWordEnd, (LPARAM)dwEnd);
}

void Next(CLogic* pLogic, int nState, DWORD dwDelay)
{
    pLogic->SetState(nState);
    pLogic->SetDelay(dwDelay);
}

CSprite* ButtonSprite(UINT nId)
{
    // The cast assumes the control under this id is a sprite button, which is how CreateButtons
    // makes them.
    CZorGuiOrv32SpriteButtonCtrl* pButton = (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl((int)nId);
    return pButton ? pButton->GetSprite() : nullptr;
}

void SetButtonsTransparency(int nTransparency)
{
    for (UINT nId : kAllButtons)
        if (CSprite* pSprite = ButtonSprite(nId))
            SetTranslucent(pSprite, nTransparency);
}

void CreateButtons(int x, int y)
{
    // Without a running engine or play state, no buttons are made.
    if (!IsEngineValid() || !g_pPlayState)
        return;
    EndLevelButton buttons[kMaxEndLevelButtons];
    const int nCount = GetEndLevelButtons(buttons);
    for (int i = 0; i < nCount; ++i)
    {
        // The set name is the prefix plus the button's name, for example
        // GAME_ENDLEVEL_BUTTONS_NEXTLEVEL.
        char szSet[64];
        snprintf(szSet, sizeof(szSet), "%s%s", kButtonSetPrefix, buttons[i].pszName);
        CZorGuiOrv32SpriteButtonCtrl* pButton = new CZorGuiOrv32SpriteButtonCtrl;
        // A button whose creation or registration fails is deleted here; on success it stays with
        // g_PlayGuiMgr.
        if (!pButton->CreateByName((int)buttons[i].nCommand, x + buttons[i].dx, y + buttons[i].dy, kLevelPartDepth,
                                   (int)buttons[i].nCommand, g_pOrv, szSet, kButtonFlags) ||
            !g_PlayGuiMgr.AddCtrl(pButton, true))
            delete pButton;
    }
    // New buttons start at 255, the value FadeButtonsIn fades from, so they do not appear before
    // the fade begins.
    SetButtonsTransparency(255);
}

void FadeButtonsIn(CLogic* pLogic)
{
    const DWORD dwNow = LogicNow();
    const DWORD dwStart = WordTime(pLogic, kWordStart), dwEnd = WordTime(pLogic, kWordEnd);
    // The appear sound plays once, on the first pass at or after the window's start; the once word
    // blocks any repeat.
    if (dwNow >= dwStart && !pLogic->GetWord(kWordOnce))
    {
        PlaySoundLevelEndButtonsAppear();
        pLogic->SetWord(kWordOnce, 1);
    }
    // Before the window ends, MapClock is asked for 255 at the start and 0 at the end; the early
    // return holds the final settings back until then.
    if (dwNow < dwEnd)
    {
        SetButtonsTransparency(MapClock(dwStart, dwEnd, 255, 0));
        return;
    }
    // At the end every button is made opaque, the default button flashes for 10 s at a 333 ms
    // period, and the sign waits for a click.
    for (UINT nId : kAllButtons)
        if (CSprite* pSprite = ButtonSprite(nId))
            SetOpaque(pSprite);
    // When the layout holds no control with the default id, FindCtrl gives null and nothing
    // flashes.
    if (CZorGuiCtrl* pDefault = g_PlayGuiMgr.FindCtrl((int)GetEndLevelDefaultButton()))
        pDefault->Flash(kButtonFlashMs, kButtonFlashPeriodMs);
    pLogic->SetState(kLevelSignWaiting);
}

void SetPartTransparency(CSprite* pSprite, void* pContext)
{
    // The context is the int transparency that FadePartsOut passes by address.
    SetTranslucent(pSprite, *(int*)pContext);
}

void HidePart(CSprite* pSprite, void*)
{
    // The part is hidden and then made opaque again, so a later show does not keep the faded
    // transparency.
    HideSprite(pSprite);
    SetOpaque(pSprite);
}

void FadePartsOut(CLogic* pLogic)
{
    const DWORD dwEnd = WordTime(pLogic, kWordEnd);
    // Transparency goes from 0 at the window's start to 255 at its end and is applied to the
    // buttons and to every sprite from the header id to the last part id.
    int nTransparency = MapClock(WordTime(pLogic, kWordStart), dwEnd, 0, 255);
    SetButtonsTransparency(nTransparency);
    ForEachSpriteInIdRange(kLevelHeaderId, kLevelPartLastId, SetPartTransparency, &nTransparency);
    if (LogicNow() < dwEnd)
        return;
    // Once the window is over, the parts are hidden and the buttons removed; the sign itself stays
    // for its own fade.
    ForEachSpriteInIdRange(kLevelHeaderId, kLevelPartLastId, HidePart, nullptr);
    for (UINT nId : kAllButtons)
        g_PlayGuiMgr.RemoveCtrlById((int)nId);
    pLogic->SetState(SIGN_FADE_START);
}

void StartDrop(CSprite* pSprite, CLogic* pLogic)
{
    const DWORD dwNow = LogicNow();
    const DWORD dwStart = dwNow + kDropDelay;
    // The start and rest y are kept in words, and the motion is given the sprite's current y so
    // the drop begins where the sign is.
    pLogic->SetWord(kWordStartY, pSprite->GetY());
    pLogic->SetWord(kWordRestY, kLevelSignRestY);
    SetWindow(pLogic, dwStart, dwStart + kDropTime);
    pLogic->SetWord(kWordOnce, 0);
    FreeMotion(pLogic);
    CZorFuncSimpVerticalBounceYFlip* pMotion = new CZorFuncSimpVerticalBounceYFlip;
    // If Init fails, the motion is deleted and the pointer word stays null; Drop then only waits
    // for the window's end.
    if (pMotion->Init(kBounceFlipHeight, (int)dwStart, kLevelSignX, pSprite->GetY(), 0, kDropSpeed, 0,
                      kDropAcceleration, kLevelSignRestY, kDropMass, kDropRetention, kDropBounces))
    {
        pLogic->SetPointerWord(kLogicPointerWord, pMotion);
        // The segment at the start is recorded so that Drop counts only later segment changes as
        // bounces.
        pLogic->SetWord(kWordSegments, pMotion->GetSegmentIndex((int)dwStart));
    }
    else
        delete pMotion;
    pLogic->SetWord(kWordBounces, 0);
    pLogic->SetState(SIGN_DROP);
}

void Drop(CSprite* pSprite, CLogic* pLogic)
{
    const DWORD dwNow = LogicNow();
    if (dwNow >= WordTime(pLogic, kWordStart) && !pLogic->GetWord(kWordOnce))
    {
        PlaySoundLevelEndSlideIn();
        pLogic->SetWord(kWordOnce, 1);
    }
    if (CZorFuncSimpVerticalBounceYFlip* pMotion = MotionOf(pLogic))
    {
        int x = 0, y = 0;
        // Only y comes from the motion; x stays at kLevelSignX.
        if (pMotion->GetXY((int)dwNow, &x, &y))
            pSprite->SetPosition(kLevelSignX, y);
        const int nSegments = pMotion->GetSegmentIndex((int)dwNow);
        // A new segment index of 1 or more counts as a bounce: its sound gets the bounce number
        // (0, 1, ...) and the counter goes up by one.
        if (nSegments != WordInt(pLogic, kWordSegments) && nSegments >= 1)
        {
            pLogic->SetWord(kWordSegments, nSegments);
            const int nBounce = WordInt(pLogic, kWordBounces);
            PlaySoundLevelEndSignBounce(nBounce);
            pLogic->SetWord(kWordBounces, nBounce + 1);
        }
    }
    // At the window's end the sign is set to its rest y whatever the motion gave, and the header
    // follows after 200 ms.
    if (dwNow >= WordTime(pLogic, kWordEnd))
    {
        pSprite->SetPosition(kLevelSignX, kLevelSignRestY);
        Next(pLogic, SIGN_HEADER, kAfterDropDelay);
    }
}

void CountUp(CLogic* pLogic)
{
    const DWORD dwEnd = WordTime(pLogic, kWordEnd);
    // The target count comes from MapClock between 0 and the award over the window, and each token
    // still missing is added one at a time.
    const int nTarget = MapClock(WordTime(pLogic, kWordStart), dwEnd, 0, g_nTokensAwarded);
    int nCounted = WordInt(pLogic, kWordCounted);
    if (nTarget != nCounted)
    {
        for (; nCounted < nTarget; ++nCounted)
            g_TokenCounter.Add(1);
        // The flash and the sound come once for each pass that adds tokens, not once for each
        // token.
        g_TokenCounter.FlashIcon(kTokenFlashFirstMs, kTokenFlashExtensionMs);
        PlaySoundTokenAdd();
        pLogic->SetWord(kWordCounted, nTarget);
    }
    // Moving on needs both the window to be over and every awarded token to be counted.
    if (LogicNow() >= dwEnd && WordInt(pLogic, kWordCounted) == g_nTokensAwarded)
        Next(pLogic, SIGN_BUTTONS, kAfterCountUpDelay);
}

void Open(CSprite* pSprite, CLogic* pLogic)
{
    // The delete notice lets the logic reach kLogicStateDeleting, where the motion is freed.
    pSprite->AddFlags(kObjectNotifyDelete);
    // The pointer word starts null so the first FreeMotion finds nothing to delete.
    pLogic->SetPointerWord(kLogicPointerWord, nullptr);
    Isolate(pSprite);
    CheckEndLevelLineFrames();
    // EvaluateLevel runs as the sign opens, so the globals that the count-up and the button layout
    // read are set before those steps.
    EvaluateLevel();
    pLogic->SetWord(kWordOnce, 0);
    pLogic->SetWord(kWordSegments, 0);
    // The sign keeps its current image when the engine or the dialog set is missing.
    if (CImageSet* pSet = IsEngineValid() ? g_pOrv->GetImageMgr()->FindImageSet(kLevelDialogSet) : nullptr)
        pSprite->SetImageSetPtr(pSet, kSignFrame);
    pSprite->SetPosition(kLevelSignX, kLevelSignStartY);
    pLogic->SetState(SIGN_DROP_START);
    if (g_bResumedAtLevelEnd)
    {
        // A game saved with the dialog open shows the sign at rest at once.
        pSprite->SetPosition(kLevelSignX, kLevelSignRestY);
        Next(pLogic, SIGN_HEADER, kResumedDelay);
        // The flag is cleared so that only this opening skips the drop.
        g_bResumedAtLevelEnd = false;
    }
}

void Close(CLogic* pLogic)
{
    // ApplyEndLevelChoice acts on the stored button; for an unknown id it returns 0 and no
    // sub-state change is posted.
    const int nSub = ApplyEndLevelChoice((UINT)pLogic->GetWord(kWordChosen));
    if (nSub)
        PostLogicCommand((LPARAM)kCmdSetPlaySub, nSub);
    pLogic->SetState(SIGN_CLOSED);
    // The state is set to idle before the removal, so a pass that runs before the sprites go does
    // nothing.
    RemoveSpritesInIdRange(kLevelSignId, kLevelPartLastId, false);
}
} // namespace

void EvaluateLevel()
{
    const int nGoal = g_LevelState.GetGoal();
    // A negative profit misses the goal, awards nothing and clears g_bCityContinues.
    g_nLevelProfit = g_nLevelSales - nGoal;
    g_nTokensAwarded = 0;
    if (g_nLevelProfit < 0)
    {
        g_bGoalMet = false;
        g_bCityContinues = false;
        return;
    }
    // Only a met goal (profit 0 or more) adds to the player's total profit.
    g_PlayerProgress.AddProfit(g_nLevelProfit);
    g_bGoalMet = true;
    const int nMax = g_nGameMode == kExpertMode ? kMaxTokensExpert : kMaxTokensCasual;
    // A level without a goal earns the most; the ratio would divide by 0.
    const float fRatio = nGoal > 0 ? (float)g_nLevelSales / (float)nGoal : 2.0f;
    // The ratio is mapped from the 1.0 to 2.0 range onto 5 to the mode's maximum; for example,
    // sales of 1500 on a goal of 1000 give a ratio of 1.5.
    g_nTokensAwarded = (int)MapRangeFloat(1.0f, 2.0f, (float)kMinTokens, (float)nMax, fRatio);
}

int ApplyEndLevelChoice(UINT nCommand)
{
    // Both retry choices spend one retry, and both spend-token choices set g_bContinueGame; every
    // known button leads to the next-level sub-state except End Game.
    switch (nCommand)
    {
    case kButtonNextLevel:
        return PLAYSUB_NEXTLEVEL;
    case kButtonSpendTokens:
        g_bContinueGame = true;
        return PLAYSUB_NEXTLEVEL;
    case kButtonSpendRetry:
        g_nRetries--;
        g_bRetryLevel = true;
        g_bContinueGame = true;
        return PLAYSUB_NEXTLEVEL;
    case kButtonTryAgain:
        g_nRetries--;
        g_bRetryLevel = true;
        return PLAYSUB_NEXTLEVEL;
    case kButtonEndGame:
        return PLAYSUB_GAMEOVER;
    default:
        return 0;
    }
}

int GetEndLevelButtons(EndLevelButton* pButtons)
{
    // Offsets are from the sign. A met goal gives spend and next; no retries left gives End Game
    // alone; with a token and a level past 1, try and spend sit above End Game; otherwise try and
    // End Game.
    if (g_bGoalMet)
    {
        pButtons[0] = {kButtonSpendTokens, "SPENDTOKENS", -80, 152};
        pButtons[1] = {kButtonNextLevel, "NEXTLEVEL", 80, 152};
        return 2;
    }
    if (g_nRetries < 1)
    {
        pButtons[0] = {kButtonEndGame, "ENDGAME", 0, 152};
        return 1;
    }
    if (g_TokenCounter.GetCurrent() >= 1 && g_nLevel > 1)
    {
        pButtons[0] = {kButtonTryAgain, "TRYAGAIN", -80, 120};
        pButtons[1] = {kButtonSpendRetry, "SPENDTOKENS", 80, 120};
        pButtons[2] = {kButtonEndGame, "ENDGAME", 0, 156};
        return 3;
    }
    pButtons[0] = {kButtonTryAgain, "TRYAGAIN", -80, 152};
    pButtons[1] = {kButtonEndGame, "ENDGAME", 80, 152};
    return 2;
}

UINT GetEndLevelDefaultButton()
{
    // The default button is the one flashed when the buttons settle: spend tokens after a met
    // goal, try again otherwise.
    return g_bGoalMet ? kButtonSpendTokens : kButtonTryAgain;
}

void EndLevelDialogOnButton(UINT nCommand)
{
    CSprite* pSign = FindSpriteById(kLevelSignId);
    CLogic* pLogic = pSign ? pSign->GetLogic() : nullptr;
    // Without the sign or its logic, the click is dropped.
    if (!pLogic)
        return;
    pLogic->SetWord(kWordChosen, (LPARAM)nCommand);
    pLogic->SetState(kLevelSignClosing);
    // A zero delay means a pause left over from Next does not hold back the close.
    pLogic->SetDelay(0);
}

// Words: see kWord* above; the pointer word holds the bounce motion.
int LevelSignLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    // SpriteWithLogic gives the sprite and its logic; without a logic the pass ends.
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    const DWORD dwNow = LogicNow();
    // Parts are placed from the sign's position as read at the start of this pass.
    const int nX = pSprite->GetX(), nY = pSprite->GetY();
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Open(pSprite, pLogic);
        break;
    case SIGN_DROP_START:
        StartDrop(pSprite, pLogic);
        break;
    case SIGN_DROP:
        Drop(pSprite, pLogic);
        break;
    case SIGN_HEADER:
        CreateEndLevelHeader();
        Next(pLogic, SIGN_AFTER_HEADER, kAfterHeaderDelay);
        break;
    case SIGN_AFTER_HEADER:
        Next(pLogic, SIGN_STARS, kPauseDelay);
        break;
    case SIGN_STARS:
        // Each reveal step waits for the delay returned by the part's creator plus a margin, then
        // pauses again.
        Next(pLogic, SIGN_AFTER_STARS, (DWORD)CreateEndLevelStars(nX, nY) + kStarsExtraDelay);
        break;
    case SIGN_AFTER_STARS:
        Next(pLogic, SIGN_LINES, kPauseDelay);
        break;
    case SIGN_LINES:
        Next(pLogic, SIGN_AFTER_LINES, (DWORD)CreateEndLevelLines(nX, nY) + kLinesExtraDelay);
        break;
    case SIGN_AFTER_LINES:
        Next(pLogic, SIGN_SUCCESS, kPauseDelay);
        break;
    case SIGN_SUCCESS:
        Next(pLogic, SIGN_AFTER_SUCCESS, (DWORD)CreateEndLevelSuccessLine(nX, nY) + kPauseDelay);
        break;
    case SIGN_AFTER_SUCCESS:
        Next(pLogic, SIGN_COUNT_START, kPauseDelay);
        break;
    case SIGN_COUNT_START:
        // A missed goal skips the count-up and waits 750 ms before the buttons.
        if (!g_bGoalMet)
        {
            Next(pLogic, SIGN_BUTTONS, kNoCountUpDelay);
            break;
        }
        // For example, 12 tokens give a window of 75*12+250 = 1150 ms from now.
        SetWindow(pLogic, dwNow, dwNow + kTokenMs * (DWORD)g_nTokensAwarded + kCountUpExtraMs);
        pLogic->SetWord(kWordCounted, 0);
        pLogic->SetState(SIGN_COUNT);
        break;
    case SIGN_COUNT:
        CountUp(pLogic);
        break;
    case SIGN_BUTTONS:
        CreateButtons(nX, nY);
        // The button fade opens 500 ms from now and lasts 750 ms.
        SetWindow(pLogic, dwNow + kButtonsDelay, dwNow + kButtonsDelay + kButtonsFadeMs);
        pLogic->SetWord(kWordOnce, 0);
        pLogic->SetState(SIGN_BUTTONS_FADE);
        break;
    case SIGN_BUTTONS_FADE:
        FadeButtonsIn(pLogic);
        break;
    // The sign waits here until EndLevelDialogOnButton moves it to closing.
    case kLevelSignWaiting:
        break;
    case kLevelSignClosing:
        SetWindow(pLogic, dwNow, dwNow + kPartsFadeOutMs);
        PlaySoundLevelEndSignFadeOut();
        pLogic->SetState(SIGN_FADE_PARTS);
        break;
    case SIGN_FADE_PARTS:
        FadePartsOut(pLogic);
        break;
    case SIGN_FADE_START:
        SetWindow(pLogic, dwNow, dwNow + kSignFadeOutMs);
        pLogic->SetState(SIGN_FADE);
        break;
    case SIGN_FADE:
        // The sign fades from 0 to 255 over 700 ms, and Close runs on a later pass.
        SetTranslucent(pSprite, MapClock(WordTime(pLogic, kWordStart), WordTime(pLogic, kWordEnd), 0, 255));
        if (dwNow >= WordTime(pLogic, kWordEnd))
            pLogic->SetState(kLevelSignDone);
        break;
    case kLevelSignDone:
        Close(pLogic);
        break;
    case kLogicStateDeleting:
        // Frees the bounce motion when the sprite is deleted.
        FreeMotion(pLogic);
        break;
    default:
        break;
    }
    return 1;
}
