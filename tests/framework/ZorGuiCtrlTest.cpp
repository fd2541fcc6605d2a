/*
 * Unit tests for the base control, button, radio and slider. Each control is called directly, with
 * a scripted clock for time and a command recorder for the window. Each test builds controls by
 * hand and feeds them press, move, release, focus and update calls. It then drains the recorder to
 * check which command ids were posted and in what order. A control records its commands only after
 * SetWnd gives it the recorder's window. Slider input coordinates are relative to the control's
 * rectangle, which is why those tests subtract its left and top.
 */
#include "CommandRecorder.h"
#include "ScriptedClock.h"
#include "framework/CZorGuiButtonCtrl.h"
#include "framework/CZorGuiRadioCtrl.h"
#include "framework/CZorGuiSliderCtrl.h"

#include <gtest/gtest.h>

using Ids = std::vector<int>;

namespace
{
class GuiCtrl : public ::testing::Test
{
protected:
    // Each test gets a fresh clock. The flash test moves time by adding to m_clock.m_dwNow before
    // each Update.
    CScriptedClock m_clock;
    CCommandRecorder m_commands;
};

// The options box's volume slider: track 71..323 on y 300, values 0..100, a 20 x 20 thumb.
const int kTrackStart = 71;
const int kTrackEnd = 323;
const int kTrackY = 300;

// The rectangle pads the track by 10 on every side, giving left 61 and top 290. The drained ids in
// the drag test show 501, 502 and 503 are posted for press, move and release. SetWnd follows every
// Create, so each rebuilt slider posts to the recorder.
bool CreateVolumeSlider(CZorGuiSliderCtrl& slider, int nValue)
{
    bool bOk = slider.Create(3, kTrackStart - 10, kTrackY - 10, kTrackEnd + 10, kTrackY + 10,
                             501, 502, 503, kTrackStart, kTrackY, kTrackEnd, kTrackY, 0, 100,
                             nValue, 20, 20, nullptr, 0, 0);
    slider.SetWnd(CCommandRecorder::Wnd());
    return bOk;
}
}

TEST_F(GuiCtrl, RectangleEdgesAndCentre)
{
    CZorGuiCtrl ctrl;
    EXPECT_FALSE(ctrl.IsValid());
    ASSERT_TRUE(ctrl.Create(5, 10, 20, 29, 39, 0, 0));
    // The centre is the integer mean of the inclusive edges: (10 + 29) / 2 = 19 and (20 + 39) / 2
    // = 29, with 19.5 and 29.5 rounded down.
    EXPECT_EQ(19, ctrl.GetCenterX());
    EXPECT_EQ(29, ctrl.GetCenterY());
    // A newly created control starts dirty, so its first draw is never skipped.
    EXPECT_TRUE(ctrl.IsDirty());
    struct Case { int x; int y; bool bIn; };
    // Both edges count as inside. One past the right or bottom edge (30, 40) is outside, and so is
    // one before the left or top edge (9, 19).
    const Case cases[] = {{10, 20, true}, {29, 39, true}, {30, 39, false},
                          {29, 40, false}, {9, 25, false}, {20, 19, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.bIn, ctrl.IsPointInRect(c.x, c.y)) << c.x << "," << c.y;
    // Moving the right edge out by 50 takes it from 29 to 79, so x 79 is now inside.
    ctrl.ExtendRight(50);
    EXPECT_TRUE(ctrl.IsPointInRect(79, 39));
}

TEST_F(GuiCtrl, ButtonPostsItsCommandZeroIncluded)
{
    CZorGuiButtonCtrl button;
    ASSERT_TRUE(button.Create(1, 0, 0, 9, 9, 0, 0, 0));
    // Without a window a click is lost silently.
    EXPECT_TRUE(button.OnLButtonUp(0, 1, 1));
    EXPECT_EQ(Ids{}, m_commands.Drain());

    button.SetWnd(CCommandRecorder::Wnd());
    EXPECT_TRUE(button.OnLButtonDown(1, 1, 1));
    EXPECT_TRUE(button.IsPressed());
    EXPECT_TRUE(button.OnLButtonUp(0, 1, 1));
    EXPECT_FALSE(button.IsPressed());
    // Command 0 is posted like any other id, unlike the radio's zero off command further down.
    EXPECT_EQ(Ids{0}, m_commands.Drain());
    // The base button has no click sound to play.
    EXPECT_FALSE(button.PlayClickSound());
}

TEST_F(GuiCtrl, RadioClicksAndCancelledPress)
{
    struct Case { const char* name; DWORD dwFlags; int nStart; int nEnd; Ids posted; };
    // Off command 10 and on command 11. A plain click flips the state and posts the command for
    // the new state. A checked sticky radio stays checked and posts nothing, while an unchecked
    // sticky radio still checks.
    const Case cases[] = {
        {"check", 0, 0, 1, {11}},
        {"uncheck", 0, 1, 0, {10}},
        {"sticky stays checked silently", ZORGUI_RADIO_STICKY, 1, 1, {}},
        {"sticky still checks", ZORGUI_RADIO_STICKY, 0, 1, {11}},
    };
    for (const Case& c : cases)
    {
        CZorGuiRadioCtrl radio;
        ASSERT_TRUE(radio.Create(2, 0, 0, 9, 9, 10, 11, 0, c.dwFlags));
        radio.SetWnd(CCommandRecorder::Wnd());
        ASSERT_TRUE(radio.SetCheck(c.nStart));
        radio.OnLButtonDown(1, 1, 1);
        EXPECT_EQ(1, radio.GetCheck()) << c.name; // shown checked while pressed
        radio.OnLButtonUp(0, 1, 1);
        EXPECT_EQ(c.nEnd, radio.GetCheck()) << c.name;
        EXPECT_EQ(c.posted, m_commands.Drain()) << c.name;
    }

    // A press that loses the focus restores the state and posts nothing.
    CZorGuiRadioCtrl radio;
    ASSERT_TRUE(radio.Create(2, 0, 0, 9, 9, 0, 11, 0, 0));
    radio.SetWnd(CCommandRecorder::Wnd());
    radio.OnFocus(true);
    radio.OnLButtonDown(1, 1, 1);
    // Losing focus between down and up cancels the press, and the check shown during the press
    // falls back to 0.
    radio.OnFocus(false);
    EXPECT_EQ(0, radio.GetCheck());
    EXPECT_EQ(Ids{}, m_commands.Drain());
    // A zero off command is never posted.
    radio.SetCheck(1);
    // This radio was created with off command 0, so unchecking it posts nothing.
    radio.OnLButtonDown(1, 1, 1);
    radio.OnLButtonUp(0, 1, 1);
    EXPECT_EQ(0, radio.GetCheck());
    EXPECT_EQ(Ids{}, m_commands.Drain());

    radio.ClearDirty();
    // Setting the value it already has succeeds but leaves the dirty flag clear. Check state 2 is
    // refused.
    EXPECT_TRUE(radio.SetCheck(0));
    EXPECT_FALSE(radio.IsDirty()); // unchanged: not dirty
    EXPECT_FALSE(radio.SetCheck(2));
}

TEST_F(GuiCtrl, SliderValueAndThumb)
{
    CZorGuiSliderCtrl slider;
    ASSERT_TRUE(CreateVolumeSlider(slider, 100));
    // The thumb lies at start + value * length / count, with length 253 (323 - 71 + 1) and count
    // 101. For value 100 that is 25300 / 101 = 250 after truncation, giving 321, two short of the
    // track end.
    EXPECT_EQ(321, slider.GetThumbX());
    EXPECT_EQ(kTrackY, slider.GetThumbY());
    ASSERT_TRUE(CreateVolumeSlider(slider, 0));
    EXPECT_EQ(kTrackStart, slider.GetThumbX());
    ASSERT_TRUE(CreateVolumeSlider(slider, 500)); // clamped
    EXPECT_EQ(100, slider.GetValue());

    // A press on the thumb grabs it; the drag moves it by the pointer's motion.
    ASSERT_TRUE(CreateVolumeSlider(slider, 50));
    const int nLeft = slider.GetRectLeft();
    const int nTop = slider.GetRectTop();
    const int nThumb = slider.GetThumbX(); // 71 + 50 * 253 / 101 = 196
    EXPECT_EQ(196, nThumb);
    // The press lands 3 pixels right of the thumb, so the thumb is grabbed with that offset and
    // does not jump, and the value stays 50. Each step below therefore aims the pointer 3 past the
    // thumb position it wants.
    ASSERT_TRUE(slider.OnLButtonDown(1, nThumb + 3 - nLeft, kTrackY - nTop));
    EXPECT_EQ(50, slider.GetValue());
    struct Step { int x; int value; int thumb; };
    // While dragging, the thumb follows the pointer minus the grab offset, clamped to the track,
    // and the value is derived back from the thumb. Thumb 200 gives (200 - 71) * 101 / 253 =
    // 51.49, truncated to 51. At the end the thumb sits at 323, although value 100 alone would
    // place it at 321.
    const Step steps[] = {
        {kTrackEnd + 3, 100, kTrackEnd},      // to the end
        {kTrackEnd + 200 + 3, 100, kTrackEnd}, // past it
        {kTrackStart + 3, 0, kTrackStart},
        {kTrackStart - 50 + 3, 0, kTrackStart},
        {200 + 3, 51, 200}, // 0 + 129 * 101 / 253
    };
    for (const Step& s : steps)
    {
        // Each move during the drag reports itself handled. After the release a move is not
        // handled.
        EXPECT_TRUE(slider.OnMouseMove(1, s.x - nLeft, kTrackY - nTop));
        EXPECT_EQ(s.value, slider.GetValue()) << s.x;
        EXPECT_EQ(s.thumb, slider.GetThumbX()) << s.x;
    }
    EXPECT_TRUE(slider.OnLButtonUp(0, 0, 0));
    EXPECT_FALSE(slider.IsDragging());
    EXPECT_FALSE(slider.OnMouseMove(0, 0, 0));
    // Press, a move per change (the move past the end changed nothing), release.
    EXPECT_EQ((Ids{501, 502, 502, 502, 503}), m_commands.Drain());

    // A press off the thumb jumps it there without a move command.
    ASSERT_TRUE(slider.OnLButtonDown(1, kTrackEnd - nLeft, kTrackY - nTop));
    EXPECT_EQ(100, slider.GetValue());
    slider.OnFocus(false); // a lost focus ends the drag silently
    EXPECT_FALSE(slider.IsDragging());
    // Only the press command arrives: there is no move for the jump and no release, because the
    // drag ended through the lost focus.
    EXPECT_EQ(Ids{501}, m_commands.Drain());
}

TEST_F(GuiCtrl, SliderReversedAndVerticalTracks)
{
    CZorGuiSliderCtrl slider;
    // A track from right to left: the start is the minimum.
    ASSERT_TRUE(slider.Create(1, 0, 0, 400, 40, -1, -1, -1, 300, 20, 100, 20, 0, 10, 10, 8,
                              8, nullptr, 0, 0));
    // The track is reversed, with length 201 (300 - 100 + 1) and count 11. Value 10 places the
    // thumb at 300 - 2010 / 11 = 300 - 182 = 118.
    EXPECT_EQ(300 - 10 * 201 / 11, slider.GetThumbX());
    // The rectangle starts at 0,0, so these are track coordinates. A press at the start, x 300, is
    // off the thumb and jumps to the minimum.
    slider.OnLButtonDown(1, 300, 20);
    EXPECT_EQ(0, slider.GetValue());
    // x 50 lies beyond the track end at 100, so the value clamps to the maximum 10 and the thumb
    // to x 100.
    slider.OnMouseMove(1, 50, 20);
    EXPECT_EQ(10, slider.GetValue());
    EXPECT_EQ(100, slider.GetThumbX());

    // A vertical track moves along y.
    ASSERT_TRUE(slider.Create(1, 0, 0, 40, 400, -1, -1, -1, 20, 100, 20, 300, 0, 10, 0, 8, 8,
                              nullptr, 0, 0));
    // Value 0 puts the thumb at y 100. A press at the track end, y 300, jumps to the maximum.
    slider.OnLButtonDown(1, 20, 300);
    EXPECT_EQ(10, slider.GetValue());
    EXPECT_EQ(300, slider.GetThumbY());
    EXPECT_EQ(Ids{}, m_commands.Drain()); // -1 commands are never posted
}

TEST_F(GuiCtrl, SliderRefusesBadArguments)
{
    struct Case { const char* name; int endX; int endY; int min; int max; int w; int h; };
    // Each case breaks one rule: a zero-length track (start 10,10 equals the end), an empty or
    // inverted value range, or a thumb with no width or no height.
    const Case cases[] = {
        {"start equals end", 10, 10, 0, 100, 8, 8},
        {"min equals max", 200, 10, 5, 5, 8, 8},
        {"min above max", 200, 10, 6, 5, 8, 8},
        {"no thumb width", 200, 10, 0, 100, 0, 8},
        {"no thumb height", 200, 10, 0, 100, 8, 0},
    };
    for (const Case& c : cases)
    {
        CZorGuiSliderCtrl slider;
        EXPECT_FALSE(slider.Create(1, 0, 0, 300, 20, -1, -1, -1, 10, 10, c.endX, c.endY, c.min,
                                   c.max, 0, c.w, c.h, nullptr, 0, 0))
            << c.name;
    }
}

TEST_F(GuiCtrl, FlashTogglesThenEndsClear)
{
    CZorGuiCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(1, 0, 0, 9, 9, 0, 0));
    // The flash lasts 7777 ms and toggles every 300 ms. The loop advances 100 ms per Update and
    // gives up after 100 steps if the flash never ends.
    ctrl.Flash(7777, 300);
    EXPECT_TRUE(ctrl.IsFlashing());
    // nToggles counts changes of IsFlashOn between updates. The toggles at 300, 600 ... 7500 ms
    // make 25 and leave it on, so turning it off when the flash ends is the 26th change.
    int nToggles = 0;
    bool bOn = false;
    for (int i = 0; i < 100 && ctrl.IsFlashing(); i++)
    {
        m_clock.m_dwNow += 100;
        ctrl.Update();
        if (ctrl.IsFlashOn() != bOn)
            nToggles++;
        bOn = ctrl.IsFlashOn();
    }
    EXPECT_FALSE(ctrl.IsFlashing());
    EXPECT_FALSE(ctrl.TestFlags(ZORGUI_FLASH_ON));
    EXPECT_EQ(26, nToggles); // every 300 ms over 7777 ms, then the final clear

    // A long pause counts as at most 100 ms.
    ctrl.Flash(1000, 300);
    // Capped to 100 ms, this 60000 ms jump is below the 300 ms toggle period, so the flash is
    // still off, and below the 1000 ms length, so it is still running.
    m_clock.m_dwNow += 60000;
    ctrl.Update();
    EXPECT_TRUE(ctrl.IsFlashing());
    EXPECT_FALSE(ctrl.IsFlashOn());
    // StopFlash ends the flash at once, without waiting for its length to run out.
    ctrl.StopFlash();
    EXPECT_FALSE(ctrl.IsFlashing());
}
