// The typed line the boxes share: what its room and limit allow, and the typed characters
// that edit a text entry. The boxes' own tests show the typing, the cursor and its blink.
#include "game/shell/widgets/CTextEntry.h"
#include "game/shell/widgets/CTypedLine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Types 'x' until the line refuses it; the number taken.
int TypeUntilFull(CTypedLine& line)
{
    int nTaken = 0;
    // The bound on nTaken ends the loop if the line never refuses, so the count stays finite.
    while (nTaken <= kTypedLineBufferSize && line.Type('x'))
        ++nTaken;
    return nTaken;
}

TEST(TypedLineTest, ALimitBeyondTheRoomIsHeldSoTheCursorStillFits)
{
    struct Case
    {
        const char* pszName;
        int nRoom;
        int nLimit;
        // With room 10 and limit 50 the line takes 8, and with a room beyond the buffer it takes
        // kTypedLineBufferSize - 2: two fewer than the room. A room of 0 still lets one character
        // in.
        int nLongest; // the text without its cursor, once full
    } cases[] = {
        {"limit within the room", 10, 4, 5},
        {"limit beyond the room", 10, 50, 8},
        {"room beyond the buffer", 100000, 100000, kTypedLineBufferSize - 2},
        {"room below its least", 0, 5, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CTypedLine line;
        line.Init(c.nRoom, c.nLimit);
        // Typing is done with the cursor hidden, so the later GetText shows that a full line still
        // has space for the appended '_'.
        EXPECT_EQ(c.nLongest, TypeUntilFull(line)) << "typed with the cursor hidden";
        line.SetCursor(true, 0);
        EXPECT_TRUE(line.IsCursorOn());
        EXPECT_EQ(std::string(c.nLongest, 'x') + "_", line.GetText());
    }
}

TEST(TypedLineTest, ASetTextIsCutToLeaveRoomForTheCursor)
{
    CTypedLine line;
    line.Init(8, 2);
    // SetText ignores the typing limit of 2 and cuts only to the room, 8 - 2 = 6 characters; Type
    // then refuses 'x' because the text already exceeds the limit, though backspace still removes
    // one.
    line.SetText("abcdefghij");
    EXPECT_STREQ("abcdef", line.GetText());
    line.SetCursor(true, 0);
    EXPECT_STREQ("abcdef_", line.GetText());
    EXPECT_FALSE(line.Type('x')) << "beyond the typing limit";
    EXPECT_TRUE(line.Type(kTextEntryBackspaceKey));
    EXPECT_STREQ("abcde_", line.GetText());
    // A null text empties the line and also turns the cursor off.
    line.SetText(nullptr);
    EXPECT_STREQ("", line.GetText());
    EXPECT_FALSE(line.IsCursorOn());
}

TEST(TypedLineTest, TheGameClockWrapDoesNotStopTheBlink)
{
    CTypedLine line;
    line.Init(8, 4);
    line.SetCursor(true, 0xFFFFFFF0u);
    // Both times lie past the wrap; at exactly 250 ms elapsed Blink reports no change, and only at
    // 251 ms does it toggle, so here the period must be exceeded.
    EXPECT_FALSE(line.Blink(0xFFFFFFF0u + 250, 250));
    EXPECT_TRUE(line.Blink(0xFFFFFFF0u + 251, 250));
    EXPECT_FALSE(line.IsCursorOn());
}

TEST(TypedLineTest, OnlyBackspaceAndPrintableCharactersEditATextEntry)
{
    struct Case
    {
        UINT nChar;
        bool bChanged;
        const char* pszText;
    } cases[] = {
        {'a', true, "aba"}, {' ', true, "ab "}, {'~', true, "ab~"}, {31, false, "ab"},
        {127, false, "ab"}, {233, false, "ab"}, {'\t', false, "ab"}, {kTextEntryBackspaceKey, true, "a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nChar);
        CTextEntry entry;
        // A maximum length of 3 leaves room for exactly one more character after "ab".
        entry.Init(0, 0, 0, 3, 250);
        entry.AddChar('a');
        entry.AddChar('b');
        EXPECT_EQ(c.bChanged, entry.Type(c.nChar));
        EXPECT_STREQ(c.pszText, entry.GetText());
    }
    CTextEntry full;
    // A maximum length of 1 lets 'a' in and refuses 'b'.
    full.Init(0, 0, 0, 1, 250);
    EXPECT_TRUE(full.Type('a'));
    EXPECT_FALSE(full.Type('b')) << "at the maximum length";
}
} // namespace
