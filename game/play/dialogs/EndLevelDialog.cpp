// The end-of-level dialog's sign: evaluation, drop and bounce, the timed sequence, the
// token count-up, the buttons and the close.
#include "game/play/dialogs/EndLevelDialog.h"

#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/dialogs/EndLevelParts.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <cstdio>

const char* const kLevelSignLogic = "LevelSignLogic";

// Set by EvaluateLevel to the sales minus the goal; negative on a miss.
int g_nLevelProfit = 0;
// The tokens the level earned, 0 on a miss; the count-up adds this many.
int g_nTokensAwarded = 0;
// Chooses the buttons, the default button and whether the count-up runs.
bool g_bGoalMet = false;

namespace
{
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(g_nLevelProfit), MakeStartValue(g_nTokensAwarded),
                                     MakeStartValue(g_bGoalMet)};
const CStartValues s_startValues(s_aStartValues);

const char* const kLevelDialogSet = "GAME_ENDLEVEL_DIALOG";
// A button's set is this prefix plus its name: "NEXTLEVEL" gives
// "GAME_ENDLEVEL_BUTTONS_NEXTLEVEL".
const char* const kButtonSetPrefix = "GAME_ENDLEVEL_BUTTONS_";

// The sign's own states (the drop, waiting and the close are CDialogSign's).
enum
{
    // Each step makes a part and sets the next state after a delay; the "after" states are pauses
    // of kPauseDelay.
    SIGN_HEADER = kDialogSignHeader,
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
    SIGN_BUTTONS_FADE = kDialogSignButtonsFade,
    // Acted on and removed; idle until the sprite goes.
    SIGN_CLOSED = 18023,
};

// Delays (ms) of the sequence: the delay set for the next state.
const DWORD kResumedDelay = 550;
const DWORD kAfterHeaderDelay = 550;
const DWORD kPauseDelay = 250;
const DWORD kStarsExtraDelay = 50;
const DWORD kLinesExtraDelay = 50;
const DWORD kNoCountUpDelay = 750;
const DWORD kAfterCountUpDelay = 50;
// The count-up lasts 75 ms per token plus 250 ms, so 12 tokens take 1150 ms.
const DWORD kTokenMs = 75;
const DWORD kCountUpExtraMs = 250;
const int kTokenFlashFirstMs = 250;
const int kTokenFlashExtensionMs = 100;
const DWORD kButtonFlags = 128;

// Tokens: 5 for a met goal, up to 15 (casual) or 20 (expert) at twice the goal.
const int kMinTokens = 5;
const int kMaxTokensCasual = 15;
const int kMaxTokensExpert = 20;
// The g_nGameMode value for expert; any other value counts as casual.
const int kExpertMode = 1;

const UINT kButtonSpendTokens = kCmdLevelEndButton1; // 44051, after a met goal
const UINT kButtonNextLevel = kCmdLevelEndButton2;   // 44052
const UINT kButtonTryAgain = kCmdLevelEndButton3;    // 44053
const UINT kButtonEndGame = kCmdLevelEndButton4;     // 44054
const UINT kButtonSpendRetry = kCmdLevelEndButton5;  // 44059, spends tokens after a miss
// Every button the dialog may show is passed to kSign, so the close fades and removes whichever of
// them exist.
const UINT kAllButtons[] = {kButtonSpendTokens, kButtonNextLevel, kButtonTryAgain, kButtonEndGame, kButtonSpendRetry};

// The sign's drop and close: its set, place, parts, buttons and cues.
const CDialogSign kSign(kLevelDialogSet, kLevelSignX, kLevelSignRestY, kLevelHeaderId, kLevelPartLastId, kAllButtons,
                        (int)(sizeof(kAllButtons) / sizeof(kAllButtons[0])),
                        {PlaySoundLevelEndSlideIn, PlaySoundLevelEndSignBounce, PlaySoundLevelEndButtonsAppear,
                         PlaySoundLevelEndSignFadeOut});

// Words of the sign's own steps (CDialogSign keeps those of the drop, the buttons' fade-in
// and the close): the count-up's time window, the tokens counted and the chosen button.
const int kWordStart = LW_T0;
const int kWordEnd = LW_T1;
const int kWordCounted = LW_OPTION3;
const int kWordChosen = LW_CMD_ID;

void CreateButtons(int x, int y)
{
    if (!IsEngineValid() || !g_pPlayState)
        return;
    EndLevelButton buttons[kMaxEndLevelButtons];
    const int nCount = GetEndLevelButtons(buttons);
    for (int i = 0; i < nCount; ++i)
    {
        char szSet[64];
        snprintf(szSet, sizeof(szSet), "%s%s", kButtonSetPrefix, buttons[i].pszName);
        CZorGuiOrv32SpriteButtonCtrl* pButton = new CZorGuiOrv32SpriteButtonCtrl;
        // Buttons are placed relative to the sign: a sign at x 400 and a dx of -80 put the
        // button's x at 320.
        if (!pButton->CreateByName((int)buttons[i].nCommand, x + buttons[i].dx, y + buttons[i].dy, kLevelPartDepth,
                                   (int)buttons[i].nCommand, g_pOrv, szSet, kButtonFlags) ||
            !g_PlayGuiMgr.AddCtrl(pButton, true))
            delete pButton;
    }
}

void CountUp(CLogic* pLogic)
{
    const DWORD dwEnd = WordTime(pLogic, kWordEnd);
    // The target comes from MapClock over the window between the two time words, with the range 0
    // to the award.
    const int nTarget = MapClock(WordTime(pLogic, kWordStart), dwEnd, 0, g_nTokensAwarded);
    int nCounted = WordInt(pLogic, kWordCounted);
    // Tokens are added one at a time to catch up, but the flash and the sound happen once per call
    // that advanced the count.
    if (nTarget != nCounted)
    {
        for (; nCounted < nTarget; ++nCounted)
            g_TokenCounter.Add(1);
        g_TokenCounter.FlashIcon(kTokenFlashFirstMs, kTokenFlashExtensionMs);
        PlaySoundTokenAdd();
        pLogic->SetWord(kWordCounted, nTarget);
    }
    // The count ends only when the window has passed and every awarded token has been counted; the
    // buttons follow 50 ms later.
    if (LogicNow() >= dwEnd && WordInt(pLogic, kWordCounted) == g_nTokensAwarded)
        NextStateAfter(pLogic, SIGN_BUTTONS, kAfterCountUpDelay);
}

void Open(CSprite* pSprite, CLogic* pLogic)
{
    // The shared opening comes first; the evaluation runs at the sign's first call, before any
    // part is made.
    kSign.Open(pSprite, pLogic);
    CheckEndLevelLineFrames();
    EvaluateLevel();
    if (g_bResumedAtLevelEnd)
    {
        // A game saved with the dialog open shows the sign at rest at once.
        pSprite->SetPosition(kLevelSignX, kLevelSignRestY);
        // The drop is skipped and the sequence starts 550 ms later; the flag is cleared so that
        // only this sign is affected.
        NextStateAfter(pLogic, SIGN_HEADER, kResumedDelay);
        g_bResumedAtLevelEnd = false;
    }
}

void Close(CLogic* pLogic)
{
    // EndLevelDialogOnButton stored the chosen command; when ApplyEndLevelChoice returns 0,
    // nothing is posted.
    const int nSub = ApplyEndLevelChoice((UINT)pLogic->GetWord(kWordChosen));
    if (nSub)
        PostLogicCommand((LPARAM)kCmdSetPlaySub, nSub);
    // The state is set before the sprites are removed, so any later call falls to the idle
    // default.
    pLogic->SetState(SIGN_CLOSED);
    RemoveSpritesInIdRange(kLevelSignId, kLevelPartLastId, false);
}
} // namespace

void EvaluateLevel()
{
    const int nGoal = g_LevelState.GetGoal();
    // Example: a goal of 1000 and sales of 900 give a profit of -100 and a miss; sales of exactly
    // 1000 give 0, which counts as a met goal.
    g_nLevelProfit = g_nLevelSales - nGoal;
    g_nTokensAwarded = 0;
    if (g_nLevelProfit < 0)
    {
        g_bGoalMet = false;
        // A miss ends the city's run of levels, and no profit is added.
        g_bCityContinues = false;
        return;
    }
    g_PlayerProgress.AddProfit(g_nLevelProfit);
    g_bGoalMet = true;
    const int nMax = g_nGameMode == kExpertMode ? kMaxTokensExpert : kMaxTokensCasual;
    // A level without a goal earns the most; the ratio would divide by 0.
    const float fRatio = nGoal > 0 ? (float)g_nLevelSales / (float)nGoal : 2.0f;
    // Sales equal to the goal (ratio 1) give 5 tokens; twice the goal (ratio 2) gives 15 in casual
    // or 20 in expert.
    g_nTokensAwarded = (int)MapRangeFloat(1.0f, 2.0f, (float)kMinTokens, (float)nMax, fRatio);
}

int ApplyEndLevelChoice(UINT nCommand)
{
    // Both retry buttons use up a retry, and both token-spending buttons set g_bContinueGame; any
    // other command returns 0.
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

// Up to three entries are written, so pButtons needs room for three; the offsets are from the
// sign's position.
int GetEndLevelButtons(EndLevelButton* pButtons)
{
    if (g_bGoalMet)
    {
        pButtons[0] = {kButtonSpendTokens, "SPENDTOKENS", -80, 152};
        pButtons[1] = {kButtonNextLevel, "NEXTLEVEL", 80, 152};
        return 2;
    }
    // After a miss with no retries left, ENDGAME is the only choice.
    if (g_nRetries < 1)
    {
        pButtons[0] = {kButtonEndGame, "ENDGAME", 0, 152};
        return 1;
    }
    // A retry paid in tokens needs at least one token and a level past the first; the three
    // buttons then sit higher to fit.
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
    // The button that flashes: SPENDTOKENS after a met goal, otherwise TRYAGAIN, which is not
    // shown when no retries remain, so then nothing flashes.
    return g_bGoalMet ? kButtonSpendTokens : kButtonTryAgain;
}

void EndLevelDialogOnButton(UINT nCommand)
{
    // With no sign or no logic the click is ignored.
    CSprite* pSign = FindSpriteById(kLevelSignId);
    CLogic* pLogic = pSign ? pSign->GetLogic() : nullptr;
    if (!pLogic)
        return;
    pLogic->SetWord(kWordChosen, (LPARAM)nCommand);
    // The click jumps straight to the shared close with no delay, whatever state the sequence is
    // in.
    pLogic->SetState(kLevelSignClosing);
    pLogic->SetDelay(0);
}

// Words: see kWord* above and CDialogSign's.
int LevelSignLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    // States that CDialogSign handles end the call here, and so does a null logic.
    if (!pLogic || kSign.Step(pSprite, pLogic))
        return 1;
    const DWORD dwNow = LogicNow();
    // The sign's position is read before the switch and anchors the stars, the lines and the
    // buttons.
    const int nX = pSprite->GetX(), nY = pSprite->GetY();
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Open(pSprite, pLogic);
        break;
    case SIGN_HEADER:
        CreateEndLevelHeader();
        NextStateAfter(pLogic, SIGN_AFTER_HEADER, kAfterHeaderDelay);
        break;
    case SIGN_AFTER_HEADER:
        NextStateAfter(pLogic, SIGN_STARS, kPauseDelay);
        break;
    case SIGN_STARS:
        // The next delay is the value CreateEndLevelStars returns plus 50 ms.
        NextStateAfter(pLogic, SIGN_AFTER_STARS, (DWORD)CreateEndLevelStars(nX, nY) + kStarsExtraDelay);
        break;
    case SIGN_AFTER_STARS:
        NextStateAfter(pLogic, SIGN_LINES, kPauseDelay);
        break;
    case SIGN_LINES:
        NextStateAfter(pLogic, SIGN_AFTER_LINES, (DWORD)CreateEndLevelLines(nX, nY) + kLinesExtraDelay);
        break;
    case SIGN_AFTER_LINES:
        NextStateAfter(pLogic, SIGN_SUCCESS, kPauseDelay);
        break;
    case SIGN_SUCCESS:
        NextStateAfter(pLogic, SIGN_AFTER_SUCCESS, (DWORD)CreateEndLevelSuccessLine(nX, nY) + kPauseDelay);
        break;
    case SIGN_AFTER_SUCCESS:
        NextStateAfter(pLogic, SIGN_COUNT_START, kPauseDelay);
        break;
    case SIGN_COUNT_START:
        // A miss skips the count-up and waits 750 ms for the buttons.
        if (!g_bGoalMet)
        {
            NextStateAfter(pLogic, SIGN_BUTTONS, kNoCountUpDelay);
            break;
        }
        // The window is set from now, the counted word is zeroed and SIGN_COUNT begins without a
        // delay.
        SetWindow(pLogic, dwNow, kTokenMs * (DWORD)g_nTokensAwarded + kCountUpExtraMs);
        pLogic->SetWord(kWordCounted, 0);
        pLogic->SetState(SIGN_COUNT);
        break;
    case SIGN_COUNT:
        CountUp(pLogic);
        break;
    case SIGN_BUTTONS:
        CreateButtons(nX, nY);
        // The buttons just made start invisible and fade in under the shared code.
        kSign.StartButtonsFade(pLogic);
        break;
    case SIGN_BUTTONS_FADE:
        kSign.FadeButtonsIn(pLogic, GetEndLevelDefaultButton());
        break;
    case kLevelSignDone:
        Close(pLogic);
        break;
    // SIGN_CLOSED and any unknown state stay idle here.
    default:
        break;
    }
    return 1;
}
