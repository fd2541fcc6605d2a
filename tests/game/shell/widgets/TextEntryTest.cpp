// The text entry field: editing at its limits, the display text with its cursor, and the
// blink on the millisecond clock.
#include "game/shell/widgets/CTextEntry.h"

#include "tests/framework/ScriptedClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// The maximum length handed to Init; the first test fills exactly this many characters before
// AddChar starts refusing.
const int kNameLength = 25;
const int kBlinkMs = 250;

TEST(TextEntryTest, AddCharStopsAtTheMaximumLengthAndBackspaceAtEmpty)
{
    CTextEntry entry;
    ASSERT_TRUE(entry.Init(0, 225, 167, kNameLength, kBlinkMs));
    EXPECT_TRUE(entry.IsDirty());
    EXPECT_FALSE(entry.Backspace());
    std::string strFull(kNameLength, 'a');
    for (char ch : strFull)
        ASSERT_TRUE(entry.AddChar(ch));
    // Clearing the dirty flag before the refused character shows that a refused AddChar leaves the
    // entry clean, while the Backspace after it marks it dirty again.
    entry.SetDirty(false);
    EXPECT_FALSE(entry.AddChar('z'));
    EXPECT_EQ(strFull, entry.GetText());
    EXPECT_FALSE(entry.IsDirty());
    EXPECT_TRUE(entry.Backspace());
    EXPECT_EQ(kNameLength - 1, entry.GetLength());
    EXPECT_TRUE(entry.IsDirty());
    EXPECT_EQ(225, entry.GetX());
    EXPECT_EQ(167, entry.GetY());
}

TEST(TextEntryTest, AMaximumBeyondTheBufferIsHeldToIt)
{
    CTextEntry entry;
    entry.Init(0, 0, 0, 100000, kBlinkMs);
    int nAdded = 0;
    // The nAdded bound ends the loop even if the cap never refuses, so a broken cap fails the
    // expectation instead of hanging.
    while (entry.AddChar('x') && nAdded <= kTextEntryBufferSize)
        nAdded++;
    // The text takes one character less than kTextEntryBufferSize, so with the cursor appended the
    // display string is exactly kTextEntryBufferSize long.
    EXPECT_EQ(kTextEntryBufferSize - 1, nAdded);
    entry.SetCursorEnabled(true);
    entry.RestartBlink();
    EXPECT_EQ((size_t)kTextEntryBufferSize, strlen(entry.GetDisplayText())); // text and cursor
}

TEST(TextEntryTest, TheCursorShowsOnlyWhenEnabledAndOn)
{
    CScriptedClock clock(5000);
    CTextEntry entry;
    entry.Init(0, 0, 0, kNameLength, kBlinkMs);
    entry.AddChar('A');
    entry.AddChar('B');
    EXPECT_STREQ("AB", entry.GetDisplayText()); // not enabled, off
    entry.RestartBlink();
    EXPECT_STREQ("AB", entry.GetDisplayText()); // on, not enabled
    entry.SetCursorEnabled(true);
    EXPECT_STREQ("AB_", entry.GetDisplayText());
    // ToggleCursor turns the cursor off while it stays enabled, so it vanishes from the display
    // text.
    entry.ToggleCursor();
    EXPECT_STREQ("AB", entry.GetDisplayText());
}

TEST(TextEntryTest, TheCursorBlinksOnTheMillisecondClock)
{
    // 0xFFFFFF00 is 256 ms before the wrap: the first two steps stay below it, and the third
    // crosses zero.
    CScriptedClock clock(0xFFFFFF00u); // the clock wraps during the test
    CTextEntry entry;
    entry.Init(0, 0, 0, kNameLength, kBlinkMs);
    entry.SetCursorEnabled(true);
    entry.RestartBlink();
    entry.SetDirty(false);
    // At 249 ms the cursor stays on and the entry stays clean; one more millisecond reaches the
    // 250 ms period exactly, and the toggle happens there.
    clock.m_dwNow += kBlinkMs - 1;
    entry.UpdateBlink();
    EXPECT_TRUE(entry.IsCursorOn());
    EXPECT_FALSE(entry.IsDirty());
    clock.m_dwNow += 1;
    entry.UpdateBlink();
    EXPECT_FALSE(entry.IsCursorOn());
    EXPECT_TRUE(entry.IsDirty());
    // This step goes from 6 ms before the wrap to 244 ms after it, so the 250 ms elapsed must be
    // counted across zero for the cursor to come back on.
    clock.m_dwNow += kBlinkMs;
    entry.UpdateBlink();
    EXPECT_TRUE(entry.IsCursorOn());
}
} // namespace
