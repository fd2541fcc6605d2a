/*
 * Tests for the engine-backed controls: buttons, radios, sprite buttons and sliders. Each takes
 * its size and frames from an image set and draws either as fixed stamps or as engine sprites. The
 * fixture starts the engine windowed and without sound on a memory display. It then adds blank
 * frames: four 100 x 40 frames as TEST_BUTTONS and two 20 x 20 frames as TEST_KNOB, which the
 * tests look up by name or pass in as sets. Stamps, the fixed manager's count, measures fixed
 * drawing, and the dynamic manager shows when sprites are gone after a DoLogics pass. TearDown
 * undoes SetUp in reverse: first the engine, then the window, then the memory display.
 */
#include "framework/CZorGuiMgr.h"
#include "framework/CZorGuiOrv32ButtonCtrl.h"
#include "framework/CZorGuiOrv32RadioCtrl.h"
#include "framework/CZorGuiOrv32SliderCtrl.h"
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "platform/WinWindow.h"

#include <gtest/gtest.h>

namespace
{
const int kPageWidth = 800;
const int kPageHeight = 600;

// Registered as DoNothing for controls that name their own logic. It returns 0 and changes
// nothing.
int DoNothingLogic(CDynamic*)
{
    return 0;
}

// An engine on the memory display with a 100 x 40 button set (frames 1 to 4) and a
// 20 x 20 slider set (thumb and track).
class GuiOrv32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDHostMode display = {kPageWidth, kPageHeight, 60};
        // The memory display has to be in place before the window and the engine are created.
        IDirectDraw::SetMemoryDisplay(&display);
        m_hWnd = CreateHostWindow("gui test", WINDOWPOS_HOST_CHOICE, WINDOWPOS_HOST_CHOICE,
                                  kPageWidth, kPageHeight);
        ASSERT_NE(nullptr, m_hWnd);
        ASSERT_EQ(1, m_orv.Init(m_hWnd, kPageWidth, kPageHeight, 32,
                                ORVF_WINDOWED | ORVF_NOSOUND));
        // Four frames match the states the frame table below selects: 1 normal, 2 pressed, 3
        // disabled, 4 hilited or flash on.
        for (int nFrame = 1; nFrame <= 4; nFrame++)
            ASSERT_NE(nullptr, m_orv.GetImageMgr()->AddBlankFrame(100, 40, "TEST_BUTTONS",
                                                                  nFrame, FALSE));
        for (int nFrame = 1; nFrame <= 2; nFrame++)
            ASSERT_NE(nullptr, m_orv.GetImageMgr()->AddBlankFrame(20, 20, "TEST_KNOB", nFrame,
                                                                  FALSE));
        // Adding the frames created these sets, so both lookups find them.
        m_pButtons = m_orv.GetImageMgr()->FindImageSet("TEST_BUTTONS");
        m_pKnob = m_orv.GetImageMgr()->FindImageSet("TEST_KNOB");
    }

    void TearDown() override
    {
        m_orv.Term();
        DestroyWindow(m_hWnd);
        IDirectDraw::SetMemoryDisplay(nullptr);
    }

    // Each Draw of a fixed-drawn control adds stamps (one for a button, two for a slider), so this
    // count shows what was drawn.
    int Stamps() { return m_orv.GetFixedMgr()->GetCount(); }

    HWND m_hWnd = nullptr;
    COrv m_orv;
    CImageSet* m_pButtons = nullptr;
    CImageSet* m_pKnob = nullptr;
};
}

TEST_F(GuiOrv32, ButtonPlacedByItsImageAndStamped)
{
    CZorGuiOrv32ButtonCtrl button;
    // The button is centred on 400,520 and sized by its 100 x 40 frames. Left is 400 - 50 = 350
    // and right is 350 + 99 = 449; top is 520 - 20 = 500 and bottom is 539.
    ASSERT_TRUE(button.CreateByName(1, 400, 520, 42075, &m_orv, "TEST_BUTTONS", 0,
                                    ZORGUI_HILITE_ON_HOVER));
    EXPECT_EQ(350, button.GetRectLeft());
    EXPECT_EQ(500, button.GetRectTop());
    EXPECT_EQ(449, button.GetRectRight());
    EXPECT_EQ(539, button.GetRectBottom());
    // Creation alone stamps nothing; the first stamp comes from Draw.
    EXPECT_EQ(0, Stamps());
    EXPECT_TRUE(button.Draw());
    EXPECT_EQ(1, Stamps());
    EXPECT_TRUE(button.PlayClickSound());

    // An uncreated button has no engine and no images. It has no click sound, and its Draw reports
    // success without stamping.
    CZorGuiOrv32ButtonCtrl lost;
    EXPECT_FALSE(lost.PlayClickSound());
    EXPECT_TRUE(lost.Draw()); // nothing to draw with, but no failure
    EXPECT_EQ(1, Stamps());
}

TEST_F(GuiOrv32, MissingEngineOrImagesRefuseCreation)
{
    // This set exists but has no frames.
    CImageSet* pEmpty = m_orv.GetImageMgr()->GetOrCreateImageSet("TEST_EMPTY");
    ASSERT_NE(nullptr, pEmpty);
    CZorGuiOrv32ButtonCtrl button;
    // Each call is refused: an unknown set name, a null set, a set with no frames, and no engine.
    // After all four the button is still invalid.
    EXPECT_FALSE(button.CreateByName(1, 400, 300, 1, &m_orv, "NO_SUCH_SET", 0, 0));
    EXPECT_FALSE(button.Create(1, 400, 300, 1, &m_orv, nullptr, 0, 0));
    EXPECT_FALSE(button.Create(1, 400, 300, 1, &m_orv, pEmpty, 0, 0));
    EXPECT_FALSE(button.Create(1, 400, 300, 1, nullptr, m_pButtons, 0, 0));
    EXPECT_FALSE(button.IsValid());

    // The radio and the sprite button refuse an unknown set. The sprite button also refuses a
    // logic name that was never registered.
    CZorGuiOrv32RadioCtrl radio;
    EXPECT_FALSE(radio.CreateByName(1, 400, 300, 1, 2, &m_orv, "NO_SUCH_SET", 0, 0));
    CZorGuiOrv32SpriteButtonCtrl sprite;
    EXPECT_FALSE(sprite.CreateByName(0, 400, 300, 10, 1, &m_orv, "NO_SUCH_SET", 0));
    EXPECT_FALSE(sprite.CreateWithLogic(0, 400, 300, 10, 1, &m_orv, "TEST_BUTTONS",
                                        "NoSuchLogic", 0));
    CZorGuiOrv32SliderCtrl slider;
    // An unknown knob set is refused first. The second call passes a track whose start equals its
    // end (71,300 to 71,300).
    EXPECT_FALSE(slider.CreateByName(1, -1, -1, -1, &m_orv, "NO_SUCH_SET", 71, 300, 323, 300, 0,
                                     100, 50, 197, 300, true, nullptr, 0, 0));
    EXPECT_FALSE(slider.Create(1, -1, -1, -1, &m_orv, m_pKnob, 71, 300, 71, 300, 0, 100, 50,
                               197, 300, true, nullptr, 0, 0)); // the slider's own refusal
}

// ChooseFrame is static and works on a bare base control, so this test needs no engine.
TEST(GuiOrv32Frames, FrameForEachState)
{
    struct Case
    {
        const char* name;
        bool bDown;
        bool bHiliteCounts;
        bool bHilited;
        bool bFlashing;
        bool bFlashOn;
        bool bDisabled;
        int nFrame;
        bool bStillFlashing;
    };
    // Disabled gives frame 3 over both pressed and hilite. Otherwise, down gives 2 and stops any
    // flash. Otherwise, a hilite or the on half of a flash gives 4, and anything else gives 1.
    // With bHiliteCounts false, a hilite does not lead to frame 4.
    const Case cases[] = {
        {"normal", false, true, false, false, false, false, 1, false},
        {"pressed", true, true, false, false, false, false, 2, false},
        {"hilited", false, true, true, false, false, false, 4, false},
        {"pressed beats hilite", true, true, true, false, false, false, 2, false},
        {"flash on", false, true, false, true, true, false, 4, true},
        {"flash off", false, true, false, true, false, false, 1, true},
        {"press stops the flash", true, true, false, true, true, false, 2, false},
        {"disabled wins over pressed", true, true, true, false, false, true, 3, false},
        {"disabled wins over hilite", false, true, true, false, false, true, 3, false},
        {"checked radio never hilited", true, false, true, false, false, false, 2, false},
        {"checked radio, flash on", true, false, false, true, true, false, 2, false},
        {"unchecked radio hilited", false, true, true, false, false, false, 4, false},
    };
    for (const Case& c : cases)
    {
        CZorGuiCtrl ctrl;
        ctrl.Create(1, 0, 0, 9, 9, 0, 0);
        if (c.bHilited)
            ctrl.SetHilited();
        if (c.bFlashing)
            ctrl.Flash(1000, 100);
        // Setting ZORGUI_FLASH_ON directly models the on half of a running flash.
        if (c.bFlashOn)
            ctrl.SetFlags(ZORGUI_FLASH_ON);
        if (c.bDisabled)
            ctrl.Disable();
        EXPECT_EQ(c.nFrame, CZorGuiOrv32ButtonCtrl::ChooseFrame(&ctrl, c.bDown, c.bHiliteCounts))
            << c.name;
        EXPECT_EQ(c.bStillFlashing, ctrl.IsFlashing()) << c.name;
    }
}

TEST_F(GuiOrv32, RadiosStampTheirStateAndNoUpIgnoresPresses)
{
    CZorGuiOrv32RadioCtrl radio;
    ASSERT_TRUE(radio.CreateByName(1, 200, 200, 10, 11, &m_orv, "TEST_BUTTONS", 0,
                                   ZORGUI_HILITE_ON_HOVER));
    // A checked, hilited radio still stamps only once per Draw.
    radio.SetCheck(1);
    radio.SetHilited();
    EXPECT_TRUE(radio.Draw());
    EXPECT_EQ(1, Stamps());

    // In the NoUp variant, pressing a checked radio changes nothing, not even the dirty flag, and
    // it stays checked after the release. Pressing an unchecked one checks it.
    CZorGuiOrv32RadioCtrlNoUp noUp;
    ASSERT_TRUE(noUp.Create(2, 200, 300, 10, 11, &m_orv, m_pButtons, 0, 0));
    noUp.SetCheck(1);
    noUp.ClearDirty();
    EXPECT_TRUE(noUp.OnLButtonDown(1, 5, 5));
    EXPECT_FALSE(noUp.IsDirty());
    noUp.OnLButtonUp(0, 5, 5); // an unchecked press would have been tracked; this one was not
    EXPECT_EQ(1, noUp.GetCheck());
    noUp.SetCheck(0);
    noUp.OnLButtonDown(1, 5, 5);
    noUp.OnLButtonUp(0, 5, 5);
    EXPECT_EQ(1, noUp.GetCheck());
}

TEST_F(GuiOrv32, SpriteButtonsRegisterTheirLogicOnceAndFollowTheirState)
{
    // At first only DoNothing is registered. The shared sprite logic does not exist until a sprite
    // button is created.
    CLogicMgr* pLogics = m_orv.GetLogicMgr();
    ASSERT_NE(nullptr, pLogics->AddLogic(DoNothingLogic, "DoNothing", 0));
    EXPECT_EQ(nullptr, pLogics->FindLogic(ZORGUI_SPRITE_LOGIC));

    CZorGuiMgr mgr;
    // The manager gets no window here; this test checks images, not commands.
    mgr.Init(nullptr, 0);
    CZorGuiOrv32SpriteButtonCtrl* pFirst = new CZorGuiOrv32SpriteButtonCtrl;
    // Creating the first sprite button registers ZORGUI_SPRITE_LOGIC and leaves nothing pending.
    ASSERT_TRUE(pFirst->CreateByName(0, 400, 520, 10, 42001, &m_orv, "TEST_BUTTONS",
                                     ZORGUI_HILITE_ON_HOVER));
    EXPECT_FALSE(CZorGuiOrv32SpriteButtonCtrl::IsLogicPending());
    CLogic* pRegistered = pLogics->FindLogic(ZORGUI_SPRITE_LOGIC);
    ASSERT_NE(nullptr, pRegistered);
    // The logic count is saved to show that later creations add no logic.
    const int nLogics = pLogics->GetCount();

    CZorGuiOrv32SpriteButtonCtrl* pSecond = new CZorGuiOrv32SpriteButtonCtrl;
    ASSERT_TRUE(pSecond->Create(0, 400, 420, 10, 42002, &m_orv, m_pButtons, 0));
    CZorGuiOrv32SpriteButtonCtrl* pOwnLogic = new CZorGuiOrv32SpriteButtonCtrl;
    // CreateWithLogic runs the sprite on the named DoNothing logic instead of the shared one.
    ASSERT_TRUE(pOwnLogic->CreateWithLogic(0, 400, 320, 10, 42003, &m_orv, "TEST_BUTTONS",
                                           "DoNothing", 0));
    EXPECT_EQ(pRegistered, pLogics->FindLogic(ZORGUI_SPRITE_LOGIC)); // not registered again
    EXPECT_EQ(nLogics, pLogics->GetCount());
    ASSERT_TRUE(mgr.AddCtrl(pFirst, true));
    ASSERT_TRUE(mgr.AddCtrl(pSecond, true));
    ASSERT_TRUE(mgr.AddCtrl(pOwnLogic, true));

    // The sprite sits on the given point itself and starts on frame 1.
    CSprite* pSprite = pFirst->GetSprite();
    ASSERT_NE(nullptr, pSprite);
    EXPECT_EQ(400, pSprite->GetX());
    EXPECT_EQ(520, pSprite->GetY());
    EXPECT_EQ(m_pButtons->GetFrame(1), pSprite->GetImage());
    // Hover and press change the sprite's frame only once the manager draws: 4 for the hilite (the
    // button has ZORGUI_HILITE_ON_HOVER), then 2 while pressed.
    mgr.OnMouseMove(0, 400, 520); // hover
    mgr.Draw(false);
    EXPECT_EQ(m_pButtons->GetFrame(4), pSprite->GetImage());
    mgr.OnLButtonDown(1, 400, 520);
    mgr.Draw(false);
    EXPECT_EQ(m_pButtons->GetFrame(2), pSprite->GetImage());

    // The engine deletes a killed sprite after its logic pass; terminating the button then
    // finds nothing to kill.
    pSecond->GetSprite()->Kill();
    m_orv.GetDynamicMgr()->DoLogics(1);
    EXPECT_EQ(nullptr, pSecond->GetSprite());
    mgr.RemoveCtrl(pSecond);

    // Removing a button kills its sprite.
    DWORD dwSerial = pOwnLogic->GetSpriteSerial();
    mgr.RemoveCtrl(pOwnLogic);
    m_orv.GetDynamicMgr()->DoLogics(1);
    EXPECT_EQ(nullptr, m_orv.GetDynamicMgr()->FindSpriteBySerial(dwSerial));

    // After the engine stops, the sprite lookup is refused rather than followed.
    m_orv.Term();
    EXPECT_EQ(nullptr, pFirst->GetSprite());
    // RemoveAll deletes the remaining owned sprite button after the engine has stopped.
    mgr.RemoveAll();
}

TEST_F(GuiOrv32, SliderPlacedOverItsTrackAndDrawnFixedOrAsASprite)
{
    ASSERT_NE(nullptr, m_orv.GetLogicMgr()->AddLogic(DoNothingLogic, "DoNothing", 0));
    CZorGuiOrv32SliderCtrl fixed;
    // The 20 x 20 knob pads the track by 10: 71 - 10 = 61, 300 - 10 = 290, 323 + 10 = 333 and 300
    // + 10 = 310. The track (253 pixels) and value range (101 values) are the same as the base
    // slider's, so value 100 puts the thumb at 321.
    ASSERT_TRUE(fixed.CreateByName(1, -1, -1, -1, &m_orv, "TEST_KNOB", 71, 300, 323, 300, 0,
                                   100, 100, 197, 300, true, nullptr, 0, 0));
    EXPECT_EQ(61, fixed.GetRectLeft());
    EXPECT_EQ(290, fixed.GetRectTop());
    EXPECT_EQ(333, fixed.GetRectRight());
    EXPECT_EQ(310, fixed.GetRectBottom());
    EXPECT_EQ(321, fixed.GetThumbX());
    EXPECT_TRUE(fixed.Draw());
    EXPECT_EQ(2, Stamps()); // the track, then the thumb
    // A slider has no click sound.
    EXPECT_FALSE(fixed.PlayClickSound());

    CZorGuiOrv32SliderCtrl thumb;
    // With false the thumb is a sprite. It is made on the first Draw rather than at creation, and
    // that Draw adds no stamp: the count stays at the fixed slider's 2.
    ASSERT_TRUE(thumb.Create(2, -1, -1, -1, &m_orv, m_pKnob, 71, 400, 323, 400, 0, 100, 0, 197,
                             400, false, nullptr, 0, 0));
    EXPECT_EQ(nullptr, thumb.GetThumbSprite());
    EXPECT_TRUE(thumb.Draw());
    EXPECT_EQ(2, Stamps());
    CSprite* pSprite = thumb.GetThumbSprite();
    ASSERT_NE(nullptr, pSprite);
    // Value 0 places the sprite at the track start, 71, showing knob frame 1.
    EXPECT_EQ(71, pSprite->GetX());
    EXPECT_EQ(m_pKnob->GetFrame(1), pSprite->GetImage());
    // A press at the end of the track jumps the thumb; the next draw moves the sprite.
    thumb.OnLButtonDown(1, 323 - thumb.GetRectLeft(), 400 - thumb.GetRectTop());
    thumb.Draw();
    EXPECT_EQ(pSprite, thumb.GetThumbSprite());
    EXPECT_EQ(323, pSprite->GetX());

    DWORD dwSerial = pSprite->GetSerial();
    // Term kills the thumb sprite, which disappears after the next logic pass.
    thumb.Term();
    m_orv.GetDynamicMgr()->DoLogics(1);
    EXPECT_EQ(nullptr, m_orv.GetDynamicMgr()->FindSpriteBySerial(dwSerial));
}
