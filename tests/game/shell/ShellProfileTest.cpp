// GUID texts, player profiles and the user list with its users file.
#include "game/shell/CUserList.h"
#include "game/shell/GameGuid.h"
#include "game/shell/GameUtil.h"
#include "game/shell/ShellGlobals.h"
#include "platform/WinGuid.h"
#include "platform/WinProfile.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Hands out the identifier 00 01 .. 0F.
class CCountingUuid : public CUuidSource
{
public:
    // Generate writes each byte's own index into it, so the identifier is the same every time and
    // the expected texts below can be written out by hand.
    void Generate(BYTE abUuid[kUuidBytes]) override
    {
        for (int i = 0; i < kUuidBytes; ++i)
            abUuid[i] = (BYTE)i;
    }
};

// With bytes 00 01 02 03 the first group is read back to front as 03020100 and printed without its
// leading zero as 3020100. Bytes 04 05 give 504 and 06 07 give 706. Each of the last eight bytes
// prints as one digit. True asks for the bare text, false for the braced one.
TEST(GuidTest, BytesPrintLittleEndianGroupsWithoutLeadingZeros)
{
    CCountingUuid source;
    SetUuidSource(&source);
    char sz[kGuidTextSize];
    EXPECT_TRUE(MakeGuidString(sz, true));
    EXPECT_STREQ("3020100-504-706-8-9-A-B-C-D-E-F", sz);
    EXPECT_TRUE(MakeGuidString(sz, false));
    EXPECT_STREQ("{3020100-504-706-8-9-A-B-C-D-E-F}", sz);
    // Clears the pointer to the local counting source, which goes out of scope when the test ends.
    SetUuidSource(nullptr);
    EXPECT_FALSE(MakeGuidString(nullptr, true));

    // All-ones bytes give the widest text: 8 + 4 + 4 + 8 × 2 = 32 digits, 10 hyphens and 2 braces,
    // 44 characters in all, which must equal kGuidTextSize less the terminator.
    const BYTE abAllOnes[kUuidBytes] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(FormatGuidString(abAllOnes, sz, false)); // the longest text fits
    EXPECT_STREQ("{FFFFFFFF-FFFF-FFFF-FF-FF-FF-FF-FF-FF-FF-FF}", sz);
    EXPECT_EQ((size_t)kGuidTextSize - 1, strlen(sz));
}

// A thousand freshly made bare texts must all pass the same shape check that is used on texts read
// back.
TEST(GuidTest, NewGuidsHaveTheAcceptedShape)
{
    char sz[kGuidTextSize];
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_TRUE(MakeGuidString(sz, true));
        ASSERT_TRUE(IsValidGuidString(sz)) << sz;
    }
}

// By these cases a valid text has exactly eleven hyphen-separated groups of upper-case hex digits:
// up to eight digits in the first, up to four in the second, one or two in each byte group, and no
// braces, blanks, empty groups or null.
TEST(GuidTest, ShapeCheck)
{
    const struct
    {
        const char* pszText;
        bool bValid;
    } aCases[] = {
        {"3020100-504-706-8-9-A-B-C-D-E-F", true},
        {"FFFFFFFF-FFFF-FFFF-FF-FF-FF-FF-FF-FF-FF-FF", true},
        {"0-0-0-0-0-0-0-0-0-0-0", true},
        {"3020100-504-706-8-9-A-B-C-D-E", false},        // ten groups
        {"3020100-504-706-8-9-A-B-C-D-E-F-1", false},    // twelve groups
        {"123456789-504-706-8-9-A-B-C-D-E-F", false},    // first group too long
        {"3020100-12345-706-8-9-A-B-C-D-E-F", false},    // second group too long
        {"3020100-504-706-123-9-A-B-C-D-E-F", false},    // byte group too long
        {"3020100-504-706-8-9-a-B-C-D-E-F", false},      // lower case
        {"{3020100-504-706-8-9-A-B-C-D-E-F}", false},    // braces
        {"3020100--706-8-9-A-B-C-D-E-F", false},         // empty group
        {"3020100-504-706-8-9-A-B-C-D-E-F ", false},     // trailing blank
        {"../x", false},
        {"", false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(c.bValid, IsValidGuidString(c.pszText)) << c.pszText;
    EXPECT_FALSE(IsValidGuidString(nullptr));
}
} // namespace
