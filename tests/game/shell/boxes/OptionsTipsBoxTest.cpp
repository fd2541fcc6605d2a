// The options box (check boxes, live volumes, Cancel and OK, the records-reset question),
// the paged tips box and the popup tips (tip table, anchors, refusals, the click guard),
// with screenshots of the three boxes.
#include "tests/game/shell/ShellHarness.h"

#include "framework/CZorGuiCtrl.h"
#include "game/shell/boxes/CGameplayState.h"
#include "game/shell/boxes/CMessageBoxRadioCtrl.h"
#include "game/shell/boxes/CMessageBoxSliderCtrl.h"
#include "game/shell/boxes/COptionsState.h"
#include "game/shell/boxes/CPopupTipState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/core/ShellContentUpdate.h"
#include "online/CZorLeaderboardPost.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "platform/WinProfile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Sample rate for the pulled sound output set in SetUp and for every test sound; Make's buffers
// hold kRate * 2 bytes, which at 16-bit mono is 22050 samples, one second.
const DWORD kRate = 22050;
// The slider tick may repeat at most once in this many ms in these tests.
const DWORD kTickInterval = 200;

// A play screen that only has to exist.
class CInGamePlay : public CPlayStateBase
{
public:
    // The play screen only has to be present for the tip refusal checks, so saving writes nothing
    // and hands the buffer back where it started.
    BYTE* SaveGameData(BYTE* pBuffer, int) override { return pBuffer; }
    bool LoadGameData(const BYTE*, int) override { return true; }
};

// The left-button state the popup-tip code sees, because SetUp installs LeftHeld as its
// mouse-button query; SetUp clears it so each test starts with the button up.
bool g_bLeftHeld = false;
bool LeftHeld()
{
    return g_bLeftHeld;
}

// One playing instance as PlayingOf finds it: the sound's name and the volume its instance
// reports.
struct Playing
{
    std::string strName;
    int nVolume;
};

class BoxesTest : public ShellTest
{
protected:
    // The pulled output is set before the base set-up and cleared only after the base tear-down,
    // so it covers the whole test, including the start.
    void SetUp() override
    {
        IDirectSound::SetPulledOutput(kRate);
        ShellTest::SetUp();
        g_bLeftHeld = false;
        SetTipMouseButtonQuery(LeftHeld);
    }
    void TearDown() override
    {
        // Tear-down resets every global these tests change (play screen, sub-state, tip query, the
        // current user's tip flags, engine sound state) before the base tear-down, so no test
        // leaks them into the next.
        g_pPlayState = nullptr;
        g_nPlaySubState = 0;
        SetTipMouseButtonQuery(nullptr);
        g_CurrentUser.SetDisableTips(false);
        g_CurrentUser.ResetTips();
        CSoundMgr::ResetEngineSoundState();
        ShellTest::TearDown();
        IDirectSound::SetPulledOutput(0);
    }
    void StartOnTitle()
    {
        // Skipping the first logo lets Start land on the title; the single Step then runs a frame,
        // and the sound device has to exist before the cues below can be made on it.
        WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
        ASSERT_TRUE(Start());
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        Step();
        ASSERT_NE(nullptr, Sounds()->GetDevice());
        // Silent stand-ins of the cues, so that what plays does not hang on their length.
        for (const char* pszName : {"GAME_TICK", "GAME_CHEAT", "GAME_BADCLICK"})
            Make(pszName)->SetMinInterval(kTickInterval);
    }

    static CSoundMgr* Sounds() { return g_pOrv->GetSoundMgr(); }
    // Sounds repeat by the engine's frame time, which stands still while a box is up.
    static void PassEngineTime(DWORD dwMs) { AdvanceEngineFrameTime(GetEngineLastTick() + dwMs); }
    // A second of 16-bit mono silence under the name.
    CSound* Make(const char* pszName)
    {
        // Zeroing first leaves every field not set below, such as cbSize, at zero.
        WAVEFORMATEX f;
        memset(&f, 0, sizeof(f));
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = 1;
        f.nSamplesPerSec = kRate;
        f.wBitsPerSample = 16;
        // Block align is 1 channel times 2 bytes, and the byte rate is the sample rate times that,
        // 44100 a second.
        f.nBlockAlign = 2;
        f.nAvgBytesPerSec = kRate * 2;
        CSound* pSound = Sounds()->CreateSound(pszName, &f, kRate * 2, kSoundBufferFlags);
        EXPECT_NE(nullptr, pSound) << pszName;
        // A repeat limit of 0 lets a new sound restart at once; StartOnTitle then raises it to
        // kTickInterval for the three cues alone.
        if (pSound)
            pSound->SetMinInterval(0);
        return pSound;
    }
    // Every instance of the named sound playing now.
    std::vector<Playing> PlayingOf(const char* pszName)
    {
        // An unknown name gives an empty list; otherwise every instance link of the buffer is
        // walked and only instances still playing are kept, in link order.
        std::vector<Playing> out;
        CSound* p = Sounds()->FindSound(pszName);
        if (!p)
            return out;
        for (auto* pLink = (CDirectSoundInstLink*)p->GetBuffer()->GetFirstInstanceLink(); pLink;
             pLink = (CDirectSoundInstLink*)pLink->GetNext())
            if (pLink->m_pInstance->IsPlaying())
                out.push_back({pszName, pLink->m_pInstance->GetVolume()});
        return out;
    }
    // The volume an instance reports after it was set to this percentage.
    int VolumeAsRead(int nPercent)
    {
        // The reference sound is made on first use and reused after; setting its buffer to the
        // percentage and reading it back gives whatever conversion the buffer applies, so tests
        // compare read volumes with read volumes rather than with raw percentages.
        CSound* pReference = Sounds()->FindSound("REFERENCE");
        if (!pReference)
            pReference = Make("REFERENCE");
        pReference->GetBuffer()->SetVolume(nPercent);
        return pReference->GetBuffer()->GetVolume();
    }

    // The cast gives nullptr when the current state is not a T, which the callers assert against.
    template <class T> static T* Current() { return dynamic_cast<T*>(g_StateMgr.GetCurrentState()); }

    // The offers of a command to the manager, as their values.
    std::vector<LPARAM> Offered(UINT nId) const
    {
        // Values come out in the order the harness recorded them; tests compare whole vectors, so
        // an extra offer of the same command fails them.
        std::vector<LPARAM> values;
        for (const auto& command : m_mgr.m_commands)
            if (command.first == nId)
                values.push_back(command.second);
        return values;
    }
    void Click(int x, int y)
    {
        // A press and a release at one point, then two pumps: the second delivers what was posted
        // while the first was being delivered.
        m_mgr.OnLButtonDown(1, x, y);
        m_mgr.OnLButtonUp(0, x, y);
        Pump();
        Pump();
    }
    void Command(UINT nId)
    {
        m_mgr.OnCommand(0, nId, 0);
        Pump();
        Pump();
    }
    // A pixel of a frame of the set as the capture shows it (0x00RRGGBB).
    static DWORD FramePixel(const char* pszSet, int nFrame, int x, int y)
    {
        // The frame is blitted onto a fresh 32-bit scratch surface so its pixel reads in the
        // capture's format; the scratch is deleted before returning, so each point read costs one
        // surface.
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame);
        COffscreenSurf* pScratch = g_pOrv->GetDirectDrawMgr()->CreateOffscreenSurface(
            pImage->GetWidth(), pImage->GetHeight(), 32, 0, 0xFFFFFFFF);
        RECT rc = {0, 0, pImage->GetWidth(), pImage->GetHeight()};
        pScratch->BltFast(0, 0, pImage->GetSurface(), &rc, 0x10);
        const BYTE* pBits = (const BYTE*)pScratch->Lock(nullptr);
        // Row y starts y * pitch bytes into the locked bits; the top byte is masked off so only
        // red, green and blue are compared.
        DWORD dwPixel = ((const DWORD*)(pBits + (size_t)y * pScratch->GetPitch()))[x] & 0x00FFFFFF;
        pScratch->Unlock();
        g_pOrv->GetDirectDrawMgr()->DeleteSurface(pScratch);
        return dwPixel;
    }
    // A box picture under buttons and texts: with its top-left at (x, y), the capture
    // matches it at the given points of the picture, where nothing is drawn over it.
    ::testing::AssertionResult PictureAt(const char* pszSet, int nFrame, int x, int y,
                                         const std::vector<std::pair<int, int>>& points) const
    {
        // A missing frame fails before any point is read; after that only the listed points are
        // compared and the first mismatch is reported.
        if (!g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame))
            return ::testing::AssertionFailure() << "no frame " << nFrame << " of " << pszSet;
        for (const auto& pt : points)
            if (Pixel(x + pt.first, y + pt.second) != FramePixel(pszSet, nFrame, pt.first, pt.second))
                return ::testing::AssertionFailure()
                       << pszSet << " at " << x << "," << y << " differs at " << pt.first << "," << pt.second;
        return ::testing::AssertionSuccess();
    }
    // The capture shows the frame drawn centred on (x, y), as the box drawer centres it.
    ::testing::AssertionResult CentredFrameAt(const char* pszSet, int nFrame, int x, int y) const
    {
        CImage* pImage = g_pOrv->GetImageMgr()->GetImage(pszSet, nFrame);
        if (!pImage)
            return ::testing::AssertionFailure() << "no frame " << nFrame << " of " << pszSet;
        // The top-left is the centre minus half the size, truncated: a 41 by 21 frame centred on
        // (100, 50) starts at (80, 40); that position is then shifted by the frame's hotspot less
        // its offset before FrameDrawnAt checks it.
        const int nLeft = x - pImage->GetWidth() / 2, nTop = y - pImage->GetHeight() / 2;
        return FrameDrawnAt(pszSet, nFrame, nLeft - pImage->GetOffsetX() + pImage->GetHotspotX(),
                            nTop - pImage->GetOffsetY() + pImage->GetHotspotY());
    }
    // Rectangles are inclusive, so the width is right minus left plus one: left 10 and right 19
    // give 10 + 10 / 2 = 15.
    static int CentreX(const CZorGuiCtrl* p) { return p->GetRectLeft() + (p->GetRectRight() - p->GetRectLeft() + 1) / 2; }
    static int CentreY(const CZorGuiCtrl* p) { return p->GetRectTop() + (p->GetRectBottom() - p->GetRectTop() + 1) / 2; }
    // The box's control with the id, the n-th of that id in add order.
    static CZorGuiCtrl* Control(CMessageBoxState* pBox, int nId, int nNth = 0)
    {
        // Controls are walked in the GUI manager's order, and nNth counts down over matches only;
        // the options box's OK and Cancel share id 1 and are told apart by nNth 0 and 1. Fewer
        // matches give nullptr.
        CZorGuiMgr* pGui = pBox->GetGuiMgr();
        for (CZorGuiCtrl* p = pGui->GetFirst(); p; p = pGui->GetNext())
            if (p->GetID() == nId && nNth-- == 0)
                return p;
        return nullptr;
    }
    bool TextDrawn(const char* pszText) const
    {
        // Only an exact match with a recorded text draw counts.
        return std::any_of(m_texts.begin(), m_texts.end(),
                           [pszText](const TextDraw& t) { return t.strText == pszText; });
    }
};

// ---- Options box ----

class OptionsBoxTest : public BoxesTest
{
protected:
    COptionsState* Open()
    {
        // A failed Show or a different current state returns nullptr, so each caller asserts
        // before use.
        EXPECT_TRUE(COptionsState::Show(true));
        COptionsState* pBox = Current<COptionsState>();
        EXPECT_NE(nullptr, pBox);
        return pBox;
    }
    // A click on the label, at the right end of a check box's widened rectangle.
    void ClickLabel(COptionsState* pBox, int nWhich)
    {
        // One pixel inside the right edge of the widened rectangle lands on the label, away from
        // the box picture itself.
        CMessageBoxRadioCtrl* p = pBox->GetCheck(nWhich);
        ASSERT_NE(nullptr, p);
        Click(p->GetRectRight() - 1, CentreY(p));
    }
    static int Checked(COptionsState* pBox, int nWhich) { return pBox->GetCheck(nWhich)->GetCheck(); }
    // A press on the slider at the point of the value, a move to a second value, a release.
    void Drag(CMessageBoxSliderCtrl* pSlider, int nFrom, int nTo)
    {
        // Each x is the box's left plus the track start plus the value's share of the span,
        // truncated: with a span of 200, value 80 lands 160 pixels in. The truncation is why tests
        // allow a volume two off.
        const int nLeft = GetBox()->GetBoxLeft() + kOptionsSliderLeft;
        const int nSpan = kOptionsSliderRight - kOptionsSliderLeft;
        const int y = pSlider->GetThumbY();
        // A pump after each event lets the slider handle it before the next one arrives.
        m_mgr.OnLButtonDown(1, nLeft + nSpan * nFrom / 100, y);
        Pump();
        m_mgr.OnMouseMove(1, nLeft + nSpan * nTo / 100, y);
        Pump();
        m_mgr.OnLButtonUp(0, nLeft + nSpan * nTo / 100, y);
        Pump();
    }
    COptionsState* GetBox() { return Current<COptionsState>(); }
};

TEST_F(OptionsBoxTest, TheDownloadChoicesUncheckEachOtherAndCanBothBeOff)
{
    StartOnTitle();
    // The box reads its ticks from these globals as it opens, so they are set before Open.
    g_bAlwaysDownload = true;
    g_bNeverDownload = false;
    COptionsState* pBox = Open();
    ASSERT_NE(nullptr, pBox);
    EXPECT_EQ(1, Checked(pBox, OPTIONS_CHECK_ALWAYSDOWNLOAD));
    // The labels are part of each check box's clickable rectangle.
    ClickLabel(pBox, OPTIONS_CHECK_NEVERDOWNLOAD);
    EXPECT_EQ(0, Checked(pBox, OPTIONS_CHECK_ALWAYSDOWNLOAD));
    EXPECT_EQ(1, Checked(pBox, OPTIONS_CHECK_NEVERDOWNLOAD));
    ClickLabel(pBox, OPTIONS_CHECK_ALWAYSDOWNLOAD);
    EXPECT_EQ(1, Checked(pBox, OPTIONS_CHECK_ALWAYSDOWNLOAD));
    EXPECT_EQ(0, Checked(pBox, OPTIONS_CHECK_NEVERDOWNLOAD));
    // Clicking the ticked choice unticks it and leaves both off, so these two are not a radio
    // pair.
    ClickLabel(pBox, OPTIONS_CHECK_ALWAYSDOWNLOAD);
    EXPECT_EQ(0, Checked(pBox, OPTIONS_CHECK_ALWAYSDOWNLOAD));
    EXPECT_EQ(0, Checked(pBox, OPTIONS_CHECK_NEVERDOWNLOAD));
    EXPECT_TRUE(g_bAlwaysDownload) << "nothing applies before OK";
    Command(kCmdBoxOk);
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_FALSE(g_bAlwaysDownload);
    EXPECT_FALSE(g_bNeverDownload);
    // OK offers the closed command once, with kCmdBoxOk as its value.
    EXPECT_EQ(std::vector<LPARAM>{(LPARAM)kCmdBoxOk}, Offered(kCmdOptionsClosed));
}

TEST_F(OptionsBoxTest, TheMusicSliderChangesTheMusicAtOnceCancelPutsItBackOkStoresIt)
{
    StartOnTitle();
    g_nMusicVolume = 80;
    CSound* pMusic = Make("MUSIC_TEST");
    // In the music group the sound is what the music slider is expected to reach live.
    pMusic->SetGroupMask(kSoundGroupMusic);
    pMusic->PlayThrottled(80, 0, 0, TRUE);
    ASSERT_EQ(1u, PlayingOf("MUSIC_TEST").size());

    // Cancel runs first, so the OK round opens on the 80 that the cancel put back, which the check
    // on the slider's value relies on.
    for (UINT nClose : {kCmdBoxCancel, kCmdBoxOk})
    {
        COptionsState* pBox = Open();
        ASSERT_NE(nullptr, pBox);
        ASSERT_NE(nullptr, pBox->GetMusicSlider());
        EXPECT_EQ(80, pBox->GetMusicSlider()->GetValue());
        Drag(pBox->GetMusicSlider(), 80, 30);
        const int nMoved = pBox->GetMusicVolume();
        EXPECT_NEAR(30, nMoved, 2);
        // The playing instance is compared with the read-back volume for the moved value, not with
        // the raw percentage.
        EXPECT_EQ(VolumeAsRead(nMoved), PlayingOf("MUSIC_TEST")[0].nVolume) << "the music follows the slider";
        EXPECT_EQ(80, g_nMusicVolume) << "stored only on OK";
        Command(nClose);
        ASSERT_EQ(STATE_TITLE, CurrentStateId());
        if (nClose == kCmdBoxCancel)
        {
            EXPECT_EQ(VolumeAsRead(80), PlayingOf("MUSIC_TEST")[0].nVolume);
            EXPECT_EQ(80, g_nMusicVolume);
        }
        else
        {
            EXPECT_EQ(VolumeAsRead(nMoved), PlayingOf("MUSIC_TEST")[0].nVolume);
            EXPECT_EQ(nMoved, g_nMusicVolume);
        }
    }
}

TEST_F(OptionsBoxTest, AnEffectsMovePlaysTheTickAtTheNewVolumeWithinItsRepeatLimit)
{
    StartOnTitle();
    COptionsState* pBox = Open();
    ASSERT_NE(nullptr, pBox);
    CMessageBoxSliderCtrl* pSlider = pBox->GetEffectsSlider();
    ASSERT_NE(nullptr, pSlider);
    // The knob starts at 100, the volume the escape check at the end expects back.
    Drag(pSlider, 100, 40);
    const int nVolume = pBox->GetEffectsVolume();
    EXPECT_NEAR(40, nVolume, 2);
    EXPECT_EQ(nVolume, CSoundMgr::GetVolume()) << "the effects volume changes at once";
    std::vector<Playing> ticks = PlayingOf("GAME_TICK");
    ASSERT_EQ(1u, ticks.size());
    EXPECT_EQ(VolumeAsRead(nVolume), ticks[0].nVolume);
    EXPECT_EQ(1u, PlayingOf("GAME_CHEAT").size()) << "the release plays the sample";
    // A second move within the tick's repeat limit plays no second tick.
    Sounds()->StopAllSounds();
    // StopAllSounds clears the instances but not the tick's repeat clock, so this move, inside the
    // limit, must add no tick.
    Drag(pSlider, 40, 60);
    EXPECT_EQ(0u, PlayingOf("GAME_TICK").size());
    // Engine time stands still while the box is up, so it is pushed past the limit by hand before
    // the next move.
    PassEngineTime(kTickInterval);
    Drag(pSlider, 60, 20);
    EXPECT_EQ(1u, PlayingOf("GAME_TICK").size());
    // Escape cancels: the volume the box opened with comes back.
    m_mgr.OnKeyDown(27, 0);
    Pump();
    Pump();
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    // Cancel restores the volume the box opened with, here 100.
    EXPECT_EQ(100, CSoundMgr::GetVolume());
    EXPECT_EQ(std::vector<LPARAM>{(LPARAM)kCmdBoxCancel}, Offered(kCmdOptionsClosed));
}

TEST_F(OptionsBoxTest, ADraggedKnobLeavesNothingBehind)
{
    StartOnTitle();
    // At volume 0 the knob rests at the left end, so the band to its right shows only the track
    // before any drag.
    CSoundMgr::SetVolume(0);
    COptionsState* pBox = Open();
    ASSERT_NE(nullptr, pBox);
    CMessageBoxSliderCtrl* pSlider = pBox->GetEffectsSlider();
    ASSERT_NE(nullptr, pSlider);
    CImage* pKnob = g_pOrv->GetImageMgr()->GetImage("GAME_SLIDERKNOB", 1);
    ASSERT_NE(nullptr, pKnob);
    const int nWidth = pKnob->GetWidth(), nHeight = pKnob->GetHeight();
    const int nTop = pSlider->GetThumbY() - nHeight / 2;
    // The band the knob sweeps, right of where it rests at volume 0.
    const int nFrom = pSlider->GetThumbX() + nWidth, nTo = pBox->GetBoxLeft() + kOptionsSliderRight + nWidth;
    // A frame is drawn and captured before any drag to give the clean band.
    Step();
    Capture();
    std::vector<DWORD> clean;
    for (int y = nTop; y < nTop + nHeight; ++y)
        for (int x = nFrom; x < nTo; ++x)
            clean.push_back(Pixel(x, y));

    // Each stop is drawn in a frame of its own.
    const int anStops[] = {0, 100, 70, 40};
    // Three drags, 0 to 100, 100 to 70 and 70 to 40, each followed by a drawn frame.
    for (int i = 1; i < 4; ++i)
    {
        Drag(pSlider, anStops[i - 1], anStops[i]);
        Step();
    }
    Capture();
    // Pixels under the knob's final position are skipped; i still advances for every pixel so it
    // stays in step with the clean list.
    const int nKnobLeft = pSlider->GetThumbX() - nWidth / 2;
    int nGhosts = 0;
    size_t i = 0;
    for (int y = nTop; y < nTop + nHeight; ++y)
        for (int x = nFrom; x < nTo; ++x, ++i)
            if (x < nKnobLeft || x >= nKnobLeft + nWidth)
                nGhosts += Pixel(x, y) != clean[i];
    EXPECT_EQ(0, nGhosts) << "pixels of earlier knobs, or of a track blended over itself";
    EXPECT_TRUE(CentredFrameAt("GAME_SLIDERKNOB", 1, pSlider->GetThumbX(), pSlider->GetThumbY()));
}

TEST_F(OptionsBoxTest, OkAppliesTheFlagsAndResetsTheSeenTipsOnlyWhenTheTipsBoxChanged)
{
    StartOnTitle();
    // Water effects start off, so their box opens ticked.
    g_bDisableWaterEffects = true;
    // Tip 3 is marked seen, so a reset of the seen tips shows as it reading false.
    g_CurrentUser.SetTipShown(3);
    // OK without touching the tips box keeps what was seen.
    COptionsState* pBox = Open();
    ASSERT_NE(nullptr, pBox);
    EXPECT_EQ(1, Checked(pBox, OPTIONS_CHECK_SHOWTIPS));
    EXPECT_EQ(1, Checked(pBox, OPTIONS_CHECK_WATEROFF));
    ClickLabel(pBox, OPTIONS_CHECK_WATEROFF);
    Command(kCmdBoxOk);
    EXPECT_FALSE(g_bDisableWaterEffects) << "unticking water effects off turns them on";
    EXPECT_TRUE(g_CurrentUser.IsTipShown(3));
    EXPECT_FALSE(g_CurrentUser.GetDisableTips());
    // Ticking it off and on again changes nothing either.
    pBox = Open();
    // Two clicks leave the tick where it began, and OK must then leave the seen tips alone.
    ClickLabel(pBox, OPTIONS_CHECK_SHOWTIPS);
    ClickLabel(pBox, OPTIONS_CHECK_SHOWTIPS);
    Command(kCmdBoxOk);
    EXPECT_TRUE(g_CurrentUser.IsTipShown(3));
    // Switching the tips off lets every tip show again once they are back on.
    pBox = Open();
    // One click unticks show-tips; OK both disables tips and clears every tip marked seen.
    ClickLabel(pBox, OPTIONS_CHECK_SHOWTIPS);
    Command(kCmdBoxOk);
    EXPECT_TRUE(g_CurrentUser.GetDisableTips());
    EXPECT_FALSE(g_CurrentUser.IsTipShown(3));
}

TEST_F(OptionsBoxTest, OpenedInFullScreenTheBoxIsTickedAndUntickingItSwitchesOnce)
{
    // The preference is written before Start, so the game starts full screen.
    SetPreference("Display", "FullScreen", "1");
    StartOnTitle();
    ASSERT_TRUE(g_pOrv->IsFullScreen());
    COptionsState* pBox = Open();
    ASSERT_NE(nullptr, pBox);
    EXPECT_EQ(1, Checked(pBox, OPTIONS_CHECK_FULLSCREEN));
    ClickLabel(pBox, OPTIONS_CHECK_FULLSCREEN);
    EXPECT_EQ(0, Checked(pBox, OPTIONS_CHECK_FULLSCREEN));
    Command(kCmdBoxOk);
    Step();
    // Unticking full screen offers exactly one screen toggle on OK, and the window ends up
    // windowed.
    EXPECT_EQ(1u, Offered(kCmdToggleScreen).size());
    EXPECT_TRUE(g_pOrv->IsWindowed());
    // Opened again, the box follows the real mode; OK without a change switches nothing.
    pBox = Open();
    ASSERT_NE(nullptr, pBox);
    EXPECT_EQ(0, Checked(pBox, OPTIONS_CHECK_FULLSCREEN));
    Command(kCmdBoxOk);
    Step();
    // Commands are not cleared between rounds, so a count still of one means the unchanged OK
    // offered none.
    EXPECT_EQ(1u, Offered(kCmdToggleScreen).size());
}

TEST_F(OptionsBoxTest, TheClearScoresButtonAsksAndYesEmptiesBothLocalBoards)
{
    StartOnTitle();
    // Each local board starts with one entry, so emptying shows as a count of 0.
    for (int i = 0; i < kLocalHighScoreBoards; ++i)
        ASSERT_EQ(1, g_HighScores[i].AddEntry("Ann", 900, 3, 1, 0, nullptr, "g", "i", 0, 0, 0, false, 0, 0));
    // No runs first, so the Yes round still finds the entries to remove.
    for (int nAnswer : {kCmdBoxNo, kCmdBoxYes})
    {
        COptionsState* pBox = Open();
        ASSERT_NE(nullptr, pBox);
        // Id 99 is the clear-scores button in this box.
        CZorGuiCtrl* pClear = Control(pBox, 99);
        ASSERT_NE(nullptr, pClear);
        Click(CentreX(pClear), CentreY(pClear));
        EXPECT_EQ(STATE_MESSAGEBOX, CurrentStateId()) << "the question follows";
        // The options box closes offering kRecordsResetRequest, and the question box follows.
        EXPECT_EQ(kRecordsResetRequest, (int)Offered(kCmdOptionsClosed).back());
        Command(nAnswer);
        // One more pump lets the answer's follow-up messages through before the state is checked.
        Pump();
        EXPECT_EQ(STATE_TITLE, CurrentStateId());
        const bool bEmptied = nAnswer == kCmdBoxYes;
        for (int i = 0; i < kLocalHighScoreBoards; ++i)
            EXPECT_EQ(bEmptied, g_HighScores[i].GetNumEntries() == 0) << i;
    }
    // Shutdown stores both emptied boards, and says nothing of a failure.
    m_mgr.Term();
    for (const std::string& strLine : LogLines())
        EXPECT_EQ(std::string::npos, strLine.find("Could not store the board")) << strLine;
    for (const char* pszBoard : {"expert", "easy"})
    {
        std::vector<char> stored(kLbStoredBoardSize);
        GetPrivateProfileString("Scores", pszBoard, "", stored.data(), (DWORD)stored.size(), nullptr);
        // Only the first 15 characters, the length of the expected prefix, are compared; the rest
        // of the stored value is not checked.
        EXPECT_EQ(0, strncmp(stored.data(), "action=decrypt&", 15)) << pszBoard;
    }
}

TEST_F(OptionsBoxTest, ScreenshotOverTheTitle)
{
    StartOnTitle();
    CSoundMgr::SetVolume(100);
    g_nMusicVolume = 50;
    g_bDisableWaterEffects = true;
    g_bDisableWorldRecords = false;
    g_bAlwaysDownload = false;
    g_bNeverDownload = true;
    g_CurrentUser.SetDisableTips(false);
    COptionsState* pBox = Open();
    ASSERT_NE(nullptr, pBox);
    Step();
    Capture();
    const int nLeft = pBox->GetBoxLeft(), nTop = pBox->GetBoxTop();
    // One expected frame per check box, in the order of kOptionsCheckY, for the flags set above.
    const int anFrames[OPTIONS_CHECK_COUNT] = {1, 2, 2, 1, 1, 2};
    for (int i = 0; i < OPTIONS_CHECK_COUNT; ++i)
        EXPECT_TRUE(CentredFrameAt("GAME_CHECKBOXES", anFrames[i], nLeft + kOptionsCheckX, nTop + kOptionsCheckY[i]))
            << "check box " << i;
    CMessageBoxSliderCtrl* pEffects = pBox->GetEffectsSlider();
    CMessageBoxSliderCtrl* pMusic = pBox->GetMusicSlider();
    ASSERT_TRUE(pEffects && pMusic);
    EXPECT_EQ(nTop + kOptionsEffectsSliderY, pEffects->GetThumbY());
    EXPECT_EQ(nTop + kOptionsMusicSliderY, pMusic->GetThumbY());
    // Effects at 100 put the knob within 3 pixels of the track's right end.
    EXPECT_GE(pEffects->GetThumbX(), nLeft + kOptionsSliderRight - 3) << "volume 100 at the right end";
    // Music at 50 puts the knob within 3 pixels of the track's middle.
    EXPECT_NEAR(nLeft + (kOptionsSliderLeft + kOptionsSliderRight) / 2, pMusic->GetThumbX(), 3) << "50 halfway";
    EXPECT_TRUE(CentredFrameAt("GAME_SLIDERKNOB", 1, pEffects->GetThumbX(), pEffects->GetThumbY()));
    EXPECT_TRUE(CentredFrameAt("GAME_SLIDERKNOB", 1, pMusic->GetThumbX(), pMusic->GetThumbY()));
    // OK on the left, Cancel on the right of the bottom line.
    CZorGuiCtrl* pOk = Control(pBox, 1, 0);
    // OK and Cancel share id 1; the first added is OK.
    CZorGuiCtrl* pCancel = Control(pBox, 1, 1);
    ASSERT_TRUE(pOk && pCancel);
    const int nCentre = nLeft + pBox->GetBoxWidth() / 2;
    EXPECT_LT(CentreX(pOk), nCentre);
    EXPECT_GT(CentreX(pCancel), nCentre);
    EXPECT_EQ(CentreY(pOk), CentreY(pCancel));
    EXPECT_TRUE(CentredFrameAt("GAME_BUTTONS_OK", 1, CentreX(pOk), CentreY(pOk)));
    EXPECT_TRUE(CentredFrameAt("GAME_BUTTONS_CANCEL", 1, CentreX(pCancel), CentreY(pCancel)));
}

// ---- Tips box ----

class TipsBoxTest : public BoxesTest
{
protected:
    CGameplayState* Open()
    {
        // Show must succeed; Current then gives nullptr if another state is on top.
        EXPECT_TRUE(CGameplayState::Show(false));
        return Current<CGameplayState>();
    }
};

TEST_F(TipsBoxTest, NextAndPreviousStopAtTheEndsWithABadClickAndDisabledButtons)
{
    StartOnTitle();
    CGameplayState* pBox = Open();
    ASSERT_NE(nullptr, pBox);
    // The tips box opens on page 1, with Previous disabled.
    EXPECT_EQ(1, g_nCurrentTipPage);
    EXPECT_TRUE(Control(pBox, kTipsPreviousCtrlId)->IsDisabled());
    EXPECT_FALSE(Control(pBox, kTipsNextCtrlId)->IsDisabled());
    // Previous on page 1 keeps the page and plays the bad-click cue.
    Command(kCmdTipsPrevious);
    EXPECT_EQ(1, g_nCurrentTipPage);
    EXPECT_EQ(1u, PlayingOf("GAME_BADCLICK").size());
    Sounds()->StopAllSounds();
    for (int nPage = 2; nPage <= CGameplayState::GetNumTips(); ++nPage)
    {
        // Time passes before each press so no cue is held back by its repeat limit, including the
        // bad click at the end.
        PassEngineTime(kTickInterval);
        Command(kCmdTipsNext);
        EXPECT_EQ(nPage, g_nCurrentTipPage);
        // While the box stays up, its result holds the last paging command.
        EXPECT_EQ(kCmdTipsNext, (UINT)g_BoxParams.nResult);
    }
    ASSERT_EQ(pBox, Current<CGameplayState>());
    EXPECT_TRUE(Control(pBox, kTipsNextCtrlId)->IsDisabled());
    EXPECT_FALSE(Control(pBox, kTipsPreviousCtrlId)->IsDisabled());
    PassEngineTime(kTickInterval);
    Command(kCmdTipsNext);
    EXPECT_EQ(CGameplayState::GetNumTips(), g_nCurrentTipPage);
    EXPECT_EQ(1u, PlayingOf("GAME_BADCLICK").size());
    // Paging, even past the last page, never closes the box.
    EXPECT_TRUE(Offered(kCmdTipsClosed).empty());
}

TEST_F(TipsBoxTest, ReturnSpaceAndEscapeCloseItAndItPostsTheResult)
{
    StartOnTitle();
    // Return, Space and Escape, each in its own round.
    for (UINT nKey : {13u, 32u, 27u})
    {
        // Clearing the recorded commands makes Offered see only this round's offer.
        m_mgr.m_commands.clear();
        ASSERT_NE(nullptr, Open());
        EXPECT_TRUE(m_mgr.OnKeyDown(nKey, 0));
        Pump();
        Pump();
        EXPECT_EQ(STATE_TITLE, CurrentStateId()) << nKey;
        // Each of the three keys, Escape included, closes with kCmdBoxOk as the offered value.
        EXPECT_EQ(std::vector<LPARAM>{(LPARAM)kCmdBoxOk}, Offered(kCmdTipsClosed)) << nKey;
    }
}

TEST_F(TipsBoxTest, ScreenshotOfPageOne)
{
    StartOnTitle();
    CGameplayState* pBox = Open();
    ASSERT_NE(nullptr, pBox);
    Step();
    Capture();
    // The box is centred horizontally on x 400.
    EXPECT_EQ(400 - pBox->GetBoxWidth() / 2, pBox->GetBoxLeft());
    const int w = pBox->GetBoxWidth(), h = pBox->GetBoxHeight();
    // The points sit on the picture's top middle, its left and right edges and five eighths down
    // the middle; with w 400 and h 320 they are (200, 4), (4, 160), (395, 160) and (200, 200).
    EXPECT_TRUE(PictureAt("GAME_TIPS", 1, pBox->GetBoxLeft(), pBox->GetBoxTop(),
                          {{w / 2, 4}, {4, h / 2}, {w - 5, h / 2}, {w / 2, h * 5 / 8}}));
    CZorGuiCtrl* pPrevious = Control(pBox, kTipsPreviousCtrlId);
    ASSERT_NE(nullptr, pPrevious);
    // The buttons' line is kTipsButtonLine above the box's bottom edge, with Previous and Next
    // kTipsButtonSpread either side of its centre.
    const int nLine = pBox->GetBoxTop() + pBox->GetBoxHeight() - kTipsButtonLine;
    const int nCentre = pBox->GetBoxLeft() + pBox->GetBoxWidth() / 2;
    EXPECT_EQ(nCentre - kTipsButtonSpread, CentreX(pPrevious));
    EXPECT_EQ(nLine, CentreY(pPrevious));
    EXPECT_TRUE(CentredFrameAt("GAME_BUTTONS_TIPSPREVIOUS", 3, CentreX(pPrevious), nLine));
    EXPECT_TRUE(CentredFrameAt("GAME_BUTTONS_TIPSNEXT", 1, nCentre + kTipsButtonSpread, nLine));
}

// ---- Popup tips ----

TEST(TipAnchorTest, TheAutomaticAnchorOpensTowardsTheCentreAndPlacesThePoint)
{
    struct Case
    {
        int x, y, nAnchor;
    } cases[] = {
        {700, 500, 3}, {400, 150, 8}, {400, 250, 4}, {700, 300, 6},
        {100, 100, 7}, {700, 100, 9}, {400, 500, 2}, {100, 500, 1},
    };
    // With sizes of 0 the bubble point is the given point itself, whatever anchor is chosen.
    for (const Case& c : cases)
    {
        const int nAnchor = ChooseTipAnchor(c.x, c.y);
        EXPECT_EQ(c.nAnchor, nAnchor) << c.x << "," << c.y;
        int px = -1, py = -1;
        TipBubblePoint(nAnchor, c.x, c.y, 0, 0, &px, &py);
        EXPECT_EQ(c.x, px);
        EXPECT_EQ(c.y, py);
    }
    // The diagonal share is 0.65 in single precision, truncated: 8 gives 5.
    int px = 0, py = 0;
    // Anchor 1 adds 5 to x and takes 5 from y; anchor 9 below does the opposite.
    TipBubblePoint(1, 100, 500, 8, 8, &px, &py);
    EXPECT_EQ(105, px);
    EXPECT_EQ(495, py);
    TipBubblePoint(9, 100, 500, 8, 8, &px, &py);
    EXPECT_EQ(95, px);
    EXPECT_EQ(505, py);
    int cx = 0, cy = 0;
    // The centre lies half the size up and left of the point, truncated: 401 / 2 = 200 and 281 / 2
    // = 140.
    TipBubbleCentre(3, 700, 500, 401, 281, &cx, &cy);
    EXPECT_EQ(700 - 200, cx);
    EXPECT_EQ(500 - 140, cy);
}

class PopupTipTest : public BoxesTest
{
};

TEST_F(PopupTipTest, TipTenPointsItsBubbleAtTheSharedDistanceAndStampsTheClock)
{
    StartOnTitle();
    // The game clock is set so that the stamp the tip leaves can be checked by value.
    g_dwGameClock = 12345;
    // Tip 10 at (100, 500) gets anchor 1 and the same point as TipBubblePoint(1, 100, 500, 8, 8)
    // above, the shared distance of 8.
    ASSERT_TRUE(ShowGameplayTip(10, 100, 500));
    EXPECT_EQ(STATE_POPUPTIP, CurrentStateId());
    EXPECT_EQ(1, CPopupTipState::GetAnchor());
    EXPECT_EQ(105, CPopupTipState::GetPopupX());
    EXPECT_EQ(495, CPopupTipState::GetPopupY());
    EXPECT_EQ(12345u, g_nLastTipTime);
    EXPECT_TRUE(g_CurrentUser.IsTipShown(10));
    EXPECT_STREQ("ZIS_PT_TITLE_POWERUP_MONEY", g_szPopupTipTitleId);
}

TEST_F(PopupTipTest, ASeenTipOpensAgainEvenWithTipsSwitchedOff)
{
    // Whether a tip is due is the caller's question, not the opener's.
    StartOnTitle();
    g_CurrentUser.SetDisableTips(true);
    g_CurrentUser.SetTipShown(4);
    ASSERT_TRUE(ShowGameplayTip(4, 300, 300));
    EXPECT_EQ(STATE_POPUPTIP, CurrentStateId());
}

TEST_F(PopupTipTest, RefusedTipsOpenNothingAndAreNotMarkedSeen)
{
    StartOnTitle();
    CInGamePlay play;
    struct Case
    {
        const char* pszWhy;
        int nTip;
        // Each case sets one refusal condition; sub-state 2 is the one the in-play block at the
        // end opens tips in.
        bool bLeftHeld, bBoxUp, bInGame;
        int nSubState;
    } cases[] = {
        {"left button held", 5, true, false, false, 2},
        {"a box is up", 5, false, true, false, 2},
        {"a game outside play", 5, false, false, true, 1},
        {"tip 0", 0, false, false, false, 2},
        {"a negative tip", -3, false, false, false, 2},
        {"past the table", 13, false, false, false, 2},
    };
    for (const Case& c : cases)
    {
        g_bLeftHeld = c.bLeftHeld;
        // In a game, sub-state 1 is the case that is refused.
        g_pPlayState = c.bInGame ? &play : nullptr;
        g_nPlaySubState = c.nSubState;
        if (c.bBoxUp)
        {
            ASSERT_TRUE(CGameplayState::Show(false));
        }
        // The state before the call is recorded, so a refusal must leave it as it was, a box
        // included.
        const int nState = CurrentStateId();
        EXPECT_FALSE(ShowGameplayTip(c.nTip, 300, 300)) << c.pszWhy;
        EXPECT_EQ(nState, CurrentStateId()) << c.pszWhy;
        // A refused tip marks no tip seen, not only the one asked for.
        for (int n = 0; n < kUserNumTips; ++n)
            EXPECT_FALSE(g_CurrentUser.IsTipShown(n)) << c.pszWhy << ", tip " << n;
        // The box is closed so the next case starts on the title.
        if (c.bBoxUp)
            Command(kCmdBoxOk);
    }
    // In play the same tip opens.
    g_bLeftHeld = false;
    g_pPlayState = &play;
    g_nPlaySubState = 2;
    EXPECT_TRUE(ShowGameplayTip(5, 300, 300));
    EXPECT_EQ(STATE_POPUPTIP, CurrentStateId());
    EXPECT_TRUE(g_CurrentUser.IsTipShown(5));
}

TEST_F(PopupTipTest, ClicksOffTheBubbleCloseItOnlyAfterTheGuardTime)
{
    StartOnTitle();
    ASSERT_TRUE(ShowGameplayTip(1, 700, 500));
    ASSERT_NE(nullptr, Current<CPopupTipState>());
    const DWORD dwOpened = Current<CPopupTipState>()->GetOpenTime();
    // A click at the moment of opening falls inside the guard and is ignored.
    Click(10, 10);
    EXPECT_EQ(STATE_POPUPTIP, CurrentStateId());
    // Two milliseconds short of the guard is still ignored.
    m_clock.m_dwNow = dwOpened + kTipClickGuardMs - 2;
    Click(10, 10);
    EXPECT_EQ(STATE_POPUPTIP, CurrentStateId());
    // At exactly the guard time the click off the bubble closes it.
    m_clock.m_dwNow = dwOpened + kTipClickGuardMs;
    Click(10, 10);
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    // Closing by a click leaves tips switched on.
    EXPECT_FALSE(g_CurrentUser.GetDisableTips());
}

TEST_F(PopupTipTest, DisableTipsSetsTheFlagOfTheCurrentPlayerOnly)
{
    StartOnTitle();
    ASSERT_TRUE(g_UserList.AddUser("Second", false));
    ASSERT_TRUE(ShowGameplayTip(8, 400, 300));
    CPopupTipState* pTip = Current<CPopupTipState>();
    ASSERT_NE(nullptr, pTip);
    // The clock is moved past the guard so the button click is not ignored.
    m_clock.m_dwNow += kTipClickGuardMs;
    CZorGuiCtrl* pDisable = Control(pTip, (int)kCmdTipDisable);
    ASSERT_NE(nullptr, pDisable);
    Click(CentreX(pDisable), CentreY(pDisable));
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_TRUE(g_CurrentUser.GetDisableTips());
    // Every listed user, the added "Second" included, still reads false, so the flag goes to
    // g_CurrentUser alone.
    for (int i = 0; i < g_UserList.GetNumUsers(); ++i)
        EXPECT_FALSE(g_UserList.GetUser(i)->GetDisableTips()) << i;
    EXPECT_TRUE(Offered(kCmdTipsClosed).empty()) << "the popup tip posts nothing";
}

TEST_F(PopupTipTest, ScreenshotOfAnUpAndLeftBubble)
{
    StartOnTitle();
    ASSERT_TRUE(ShowGameplayTip(1, 700, 500));
    CPopupTipState* pTip = Current<CPopupTipState>();
    ASSERT_NE(nullptr, pTip);
    // (700, 500) gets anchor 3, as in the anchor table.
    EXPECT_EQ(3, CPopupTipState::GetAnchor());
    Step();
    Capture();
    CImage* pBubble = g_pOrv->GetImageMgr()->GetImage("GAME_POPUPTIPS_DIALOGS", 3);
    ASSERT_NE(nullptr, pBubble);
    const int w = pBubble->GetWidth(), h = pBubble->GetHeight();
    // The picture's centre is the bubble point plus (-w/2, -h/2).
    EXPECT_EQ(700 - w / 2 - w / 2, pTip->GetBoxLeft());
    EXPECT_EQ(500 - h / 2 - h / 2, pTip->GetBoxTop());
    // Points of the panel between its title, its body and its buttons.
    EXPECT_TRUE(PictureAt("GAME_POPUPTIPS_DIALOGS", 3, pTip->GetBoxLeft(), pTip->GetBoxTop(),
                          {{w / 5, h * 2 / 7}, {w * 4 / 5, h * 2 / 7}, {w / 2, h * 5 / 14}, {w / 2, h * 11 / 14}}));
    // Both the title and the body text of tip 1 are drawn.
    EXPECT_TRUE(TextDrawn("A Token!"));
    EXPECT_TRUE(TextDrawn("You earned a token. Save your tokens to buy upgrades between levels."));
}
} // namespace
