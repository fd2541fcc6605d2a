// The options box.
#include "game/shell/boxes/COptionsState.h"

#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxRadioCtrl.h"
#include "game/shell/boxes/CMessageBoxSliderCtrl.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/GameSounds.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "platform/WinMessages.h"

// Runs the options box: six check boxes, two volume sliders, a clear-scores button, and OK and
// Cancel. Load copies the live settings into members and onto the check boxes. Clicks change only
// members, except the sliders, which set volumes live so they can be heard. Apply writes the
// members back on OK, and Cancel restores the volumes recorded at open. Close stores the result,
// redraws the screen beneath, pops the box and posts kCmdOptionsClosed with OK, Cancel or the
// clear-scores command. These two arrays give each check's y offset and click width, in
// check-index order.
const int kOptionsCheckY[OPTIONS_CHECK_COUNT] = {110, 134, 158, 182, 208, 232};
const int kOptionsCheckLabelWidth[OPTIONS_CHECK_COUNT] = {100, 165, 223, 168, 255, 245};

namespace
{
const char* const kCheckBoxSet = "GAME_CHECKBOXES";
const char* const kSliderSet = "GAME_SLIDERKNOB";
const char* const kClearScoresSet = "GAME_BUTTONS_CLEARHIGHSCORES";
const char* const kSliderTickSound = "GAME_TICK";
const char* const kEffectsSampleSound = "GAME_CHEAT";
const int kCheckCtrlId = 2;
const int kSliderCtrlId = 3;
const int kClearScoresCtrlId = 99;
// Hilite on hover.
const DWORD kCtrlFlags = 128;
// Sliders and stored members both use the range 0 to kVolumeMax.
const int kVolumeMax = 100;

struct CheckCommands
{
    UINT nOff;
    UINT nOn;
};
// Each check's off and on command pair, in the same order as the OPTIONS_CHECK indexes and the two
// arrays above. OnCommand maps each pair back to its member.
const CheckCommands kCheckCommands[OPTIONS_CHECK_COUNT] = {
    {kCmdFullScreenOff, kCmdFullScreenOn},         {kCmdShowTipsOff, kCmdShowTipsOn},
    {kCmdWaterOffOff, kCmdWaterOffOn},             {kCmdWorldRecordsOffOff, kCmdWorldRecordsOffOn},
    {kCmdAlwaysDownloadOff, kCmdAlwaysDownloadOn}, {kCmdNeverDownloadOff, kCmdNeverDownloadOn},
};

// ClampVolume(-5) is 0 and ClampVolume(130) is 100; any value in between passes unchanged.
int ClampVolume(int n)
{
    return n < 0 ? 0 : (n > kVolumeMax ? kVolumeMax : n);
}

// Returns null when the engine object is absent, and the two helpers below then do nothing.
CSoundMgr* Sounds()
{
    return g_pOrv ? g_pOrv->GetSoundMgr() : nullptr;
}

void PlayAtVolume(const char* pszName, int nVolume)
{
    if (CSoundMgr* pSounds = Sounds())
        pSounds->PlayByNameWith(pszName, nVolume, 0, 0, FALSE);
}

void SetMusicGroupVolume(int nVolume)
{
    if (CSoundMgr* pSounds = Sounds())
        pSounds->SetGroupVolume(kSoundGroupMusic, nVolume);
}
} // namespace

COptionsState::COptionsState()
    : m_pMusicSlider(nullptr), m_pEffectsSlider(nullptr), m_nEffectsVolume(0), m_nMusicVolume(0),
      m_nEffectsVolumeAtOpen(0), m_nMusicVolumeAtOpen(0), m_bWorldRecordsOff(false), m_bFullScreenWanted(false),
      m_bFullScreenNow(false), m_bShowTips(false), m_bWaterOff(false), m_bAlwaysDownload(false),
      m_bNeverDownload(false)
{
    // m_apChecks is not in the initializer list, so every slot is nulled here. GetCheck, Load and
    // OnCommand test the slots for null.
    for (CMessageBoxRadioCtrl*& p : m_apChecks)
        p = nullptr;
}

COptionsState::~COptionsState() {}

bool COptionsState::Show(bool bDarken)
{
    return ShowBoxState(STATE_OPTIONS, bDarken) != 0;
}

CMessageBoxRadioCtrl* COptionsState::GetCheck(int nWhich) const
{
    // Out-of-range indexes give null, and so do checks whose creation failed.
    return nWhich >= 0 && nWhich < OPTIONS_CHECK_COUNT ? m_apChecks[nWhich] : nullptr;
}

bool COptionsState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_apChecks[OPTIONS_CHECK_ALWAYSDOWNLOAD] = m_apChecks[OPTIONS_CHECK_NEVERDOWNLOAD] = nullptr;
    // Both volumes read as full until Load records the real values.
    m_nEffectsVolumeAtOpen = m_nMusicVolumeAtOpen = kVolumeMax;
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kOptionsBoxFrame;
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        g_pOrv->GetImageMgr()->GetFrameOnDemand(m_pszImageSet, m_nBoxFrame, &g_RezMgr, kBoxImageGroup);
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    // Without its picture the box has no controls, but Cancel must still find the volumes
    // it opened with.
    if (!m_bControlsCreated)
        Load(false);
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    return true;
}

bool COptionsState::CreateControls()
{
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxOk);
    g_BoxParams.anButtons[1] = FindButtonIndex((int)kCmdBoxCancel);
    CMessageBoxState::CreateControls();
    // Pointers from any earlier layout are dropped before rebuilding. A control that fails to
    // build leaves its slot null.
    for (CMessageBoxRadioCtrl*& p : m_apChecks)
        p = nullptr;
    m_pMusicSlider = m_pEffectsSlider = nullptr;

    for (int i = 0; i < OPTIONS_CHECK_COUNT; ++i)
    {
        CMessageBoxRadioCtrl* pCheck = new CMessageBoxRadioCtrl;
        // A check that cannot be created is skipped. That option then has no control, but the
        // other checks still appear.
        if (!pCheck->CreateByName(kCheckCtrlId, m_nBoxLeft + kOptionsCheckX, m_nBoxTop + kOptionsCheckY[i],
                                  (int)kCheckCommands[i].nOff, (int)kCheckCommands[i].nOn, g_pOrv, kCheckBoxSet, 0,
                                  kCtrlFlags))
        {
            delete pCheck;
            continue;
        }
        pCheck->ExtendRight(kOptionsCheckLabelWidth[i]);
        if (m_GuiMgr.AddCtrl(pCheck, true))
            m_apChecks[i] = pCheck;
        else
            delete pCheck;
    }

    CMessageBoxButtonCtrl* pClear = new CMessageBoxButtonCtrl;
    // The button sits at m_nHalfWidth + 1 from the box's left edge. If it fails, it is simply
    // absent.
    if (!pClear->CreateByName(kClearScoresCtrlId, m_nBoxLeft + m_nHalfWidth + 1, m_nBoxTop + kOptionsClearScoresY,
                              (int)kCmdClearHighScores, g_pOrv, kClearScoresSet, 0, kCtrlFlags) ||
        !m_GuiMgr.AddCtrl(pClear, true))
        delete pClear;

    // The sliders start at the volumes in force now.
    const int nEffects = ClampVolume(CSoundMgr::GetVolume());
    const int nMusic = ClampVolume(g_nMusicVolume);
    struct SliderSpec
    {
        CMessageBoxSliderCtrl** ppSlider;
        UINT nPress, nMove, nRelease;
        int y;
        int nValue;
    } sliders[] = {
        {&m_pEffectsSlider, kCmdEffectsPress, kCmdEffectsMove, kCmdEffectsRelease, kOptionsEffectsSliderY, nEffects},
        {&m_pMusicSlider, kCmdMusicPress, kCmdMusicMove, kCmdMusicRelease, kOptionsMusicSliderY, nMusic},
    };
    for (const SliderSpec& s : sliders)
    {
        CMessageBoxSliderCtrl* pSlider = new CMessageBoxSliderCtrl;
        const int y = m_nBoxTop + s.y;
        // Each track runs from kOptionsSliderLeft to kOptionsSliderRight on one y, has a range of
        // 0 to kVolumeMax, and starts at the clamped live volume.
        if (pSlider->CreateByName(kSliderCtrlId, (int)s.nPress, (int)s.nMove, (int)s.nRelease, g_pOrv, kSliderSet,
                                  m_nBoxLeft + kOptionsSliderLeft, y, m_nBoxLeft + kOptionsSliderRight, y, 0,
                                  kVolumeMax, s.nValue, m_nBoxLeft + kOptionsSliderTrackX, y, true, GameWindowHandle(), 0,
                                  0) &&
            m_GuiMgr.AddCtrl(pSlider, true))
            *s.ppSlider = pSlider;
        else
            delete pSlider;
    }
    m_bControlsCreated = true;
    // Load runs after the controls exist, so the checks receive their states. It also records the
    // open volumes that Cancel restores.
    Load(false);
    return true;
}

void COptionsState::Load(bool bOnlyScreenMode)
{
    // With bOnlyScreenMode set, only the full-screen state is refreshed, so pending edits to the
    // other options survive a redraw.
    if (!bOnlyScreenMode)
    {
        m_nEffectsVolume = m_nEffectsVolumeAtOpen = ClampVolume(CSoundMgr::GetVolume());
        m_nMusicVolume = m_nMusicVolumeAtOpen = ClampVolume(g_nMusicVolume);
        m_bWaterOff = g_bDisableWaterEffects;
        m_bWorldRecordsOff = g_bDisableWorldRecords;
        m_bShowTips = !g_CurrentUser.GetDisableTips();
        m_bAlwaysDownload = g_bAlwaysDownload;
        m_bNeverDownload = g_bNeverDownload;
        // The full-screen slot is not read from this table. The loop starts past it, and that slot
        // is set below from the live mode.
        const bool abChecked[OPTIONS_CHECK_COUNT] = {false,           m_bShowTips,       m_bWaterOff,
                                                     m_bWorldRecordsOff, m_bAlwaysDownload, m_bNeverDownload};
        for (int i = OPTIONS_CHECK_SHOWTIPS; i < OPTIONS_CHECK_COUNT; ++i)
            if (m_apChecks[i])
                m_apChecks[i]->SetCheck(abChecked[i] ? 1 : 0);
    }
    m_bFullScreenNow = IsEngineValid() && g_pOrv->IsFullScreen();
    // Wanted starts equal to the live mode, so Apply posts a toggle only when the check was
    // changed. A redraw resets the wanted mode to the live one.
    m_bFullScreenWanted = m_bFullScreenNow;
    if (m_apChecks[OPTIONS_CHECK_FULLSCREEN])
        m_apChecks[OPTIONS_CHECK_FULLSCREEN]->SetCheck(m_bFullScreenNow ? 1 : 0);
}

bool COptionsState::Redraw(bool bNoPresent)
{
    Load(true);
    return CMessageBoxState::Redraw(bNoPresent);
}

bool COptionsState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    return ShowBox();
}

void COptionsState::Apply()
{
    g_bDisableWorldRecords = m_bWorldRecordsOff;
    g_bDisableWaterEffects = m_bWaterOff;
    g_bAlwaysDownload = m_bAlwaysDownload;
    g_bNeverDownload = m_bNeverDownload;
    // Switching the tips on or off lets every tip show again.
    const bool bDisableTips = !m_bShowTips;
    // Only a real change resets the tips. Pressing OK with the same choice keeps the record of
    // tips already seen.
    if (g_CurrentUser.GetDisableTips() != bDisableTips)
    {
        g_CurrentUser.SetDisableTips(bDisableTips);
        g_CurrentUser.ResetTips();
    }
    // Volumes go to the game manager only when either one moved from its open value. For example,
    // effects changed from 80 to 60 with music unchanged passes both values.
    if ((m_nEffectsVolume != m_nEffectsVolumeAtOpen || m_nMusicVolume != m_nMusicVolumeAtOpen) && g_pGameMgr)
        g_pGameMgr->SetVolumes(m_nEffectsVolume, m_nMusicVolume);
    if (m_bFullScreenWanted != m_bFullScreenNow)
        PostMessage(GameWindowHandle(), WM_COMMAND, kCmdToggleScreen, 0);
}

void COptionsState::Close(COptionsState* pBox, int nResult, bool bDrawControls)
{
    g_BoxParams.nResult = nResult;
    pBox->Update();
    // Clear-scores passes false and skips this last draw of the controls.
    if (bDrawControls)
        pBox->m_GuiMgr.Draw(true);
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    // The pop deletes the box: the post uses only what is taken before it.
    HWND hWnd = GameWindowHandle();
    // Pops the box, which deletes it, so the post uses only the locals hWnd and nResult.
    g_StateMgr.PopState();
    PostMessage(hWnd, WM_COMMAND, kCmdOptionsClosed, (LPARAM)nResult);
}

bool COptionsState::OnCommand(UINT, UINT nId, LPARAM)
{
    switch (nId)
    {
    case kCmdFullScreenOn:
    case kCmdFullScreenOff:
        m_bFullScreenWanted = nId == kCmdFullScreenOn;
        return true;
    case kCmdShowTipsOn:
    case kCmdShowTipsOff:
        m_bShowTips = nId == kCmdShowTipsOn;
        return true;
    case kCmdWaterOffOn:
    case kCmdWaterOffOff:
        m_bWaterOff = nId == kCmdWaterOffOn;
        return true;
    case kCmdWorldRecordsOffOn:
    case kCmdWorldRecordsOffOff:
        m_bWorldRecordsOff = nId == kCmdWorldRecordsOffOn;
        return true;
    case kCmdAlwaysDownloadOn:
        // The two download choices exclude each other; neither is also a choice.
        m_bAlwaysDownload = true;
        m_bNeverDownload = false;
        // The Never check is cleared on screen to match the member.
        if (m_apChecks[OPTIONS_CHECK_NEVERDOWNLOAD])
            m_apChecks[OPTIONS_CHECK_NEVERDOWNLOAD]->SetCheck(0);
        return true;
    case kCmdAlwaysDownloadOff:
        m_bAlwaysDownload = false;
        return true;
    case kCmdNeverDownloadOn:
        m_bNeverDownload = true;
        m_bAlwaysDownload = false;
        if (m_apChecks[OPTIONS_CHECK_ALWAYSDOWNLOAD])
            m_apChecks[OPTIONS_CHECK_ALWAYSDOWNLOAD]->SetCheck(0);
        return true;
    case kCmdNeverDownloadOff:
        m_bNeverDownload = false;
        return true;
    case kCmdEffectsPress:
    case kCmdEffectsMove:
        // Press and move both read the slider and apply the effects volume at once. Only a move
        // plays the tick, at the new level. Without a slider, the stored volume is applied
        // unchanged.
        if (m_pEffectsSlider)
            m_nEffectsVolume = m_pEffectsSlider->GetValue();
        CSoundMgr::SetVolume(m_nEffectsVolume);
        if (nId == kCmdEffectsMove)
            PlayAtVolume(kSliderTickSound, m_nEffectsVolume);
        return true;
    case kCmdEffectsRelease:
        // Release plays a sample effect at the chosen level.
        PlayAtVolume(kEffectsSampleSound, m_nEffectsVolume);
        return true;
    case kCmdMusicPress:
    case kCmdMusicMove:
        if (m_pMusicSlider)
            m_nMusicVolume = m_pMusicSlider->GetValue();
        // Music is set through its sound group, so the music that is playing changes volume at
        // once.
        SetMusicGroupVolume(m_nMusicVolume);
        if (nId == kCmdMusicMove)
            PlayAtVolume(kSliderTickSound, m_nMusicVolume);
        return true;
    case kCmdMusicRelease:
        return true;
    case kCmdBoxOk:
        // Apply runs first, while the members are still valid; Close deletes the box.
        Apply();
        Close(this, (int)kCmdBoxOk, true);
        return true;
    case kCmdBoxCancel:
        // Cancel undoes the live volume changes made by the sliders. The other options were never
        // written to their globals, so nothing else needs restoring.
        CSoundMgr::SetVolume(m_nEffectsVolumeAtOpen);
        SetMusicGroupVolume(m_nMusicVolumeAtOpen);
        Close(this, (int)kCmdBoxCancel, true);
        return true;
    case kCmdClearHighScores:
        // Closes without calling Apply. kCmdClearHighScores goes to the window as the result of
        // kCmdOptionsClosed.
        Close(this, (int)kCmdClearHighScores, false);
        return true;
    default:
        return false;
    }
}
