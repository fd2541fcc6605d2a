// The start values of plain globals: copied when the list is taken, put back by Restore,
// whatever the values went through in between.
#include "game/shell/core/CStartValues.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct Record
{
    int nCount;
    const char* pszName;
};

int s_nNumber = 7;
bool s_bFlag = true;
char s_szText[8] = "start";
Record s_record = {3, "three"};

TEST(StartValues, RestorePutsBackEveryListedValueAsItWasWhenCopied)
{
    const StartValue values[] = {MakeStartValue(s_nNumber), MakeStartValue(s_bFlag), MakeStartValue(s_szText),
                                 MakeStartValue(s_record)};
    CStartValues start(values, 4);
    s_nNumber = -1;
    s_bFlag = false;
    strcpy(s_szText, "changed");
    s_record = {0, nullptr};

    start.Restore();
    EXPECT_EQ(7, s_nNumber);
    EXPECT_TRUE(s_bFlag);
    EXPECT_STREQ("start", s_szText);
    EXPECT_EQ(3, s_record.nCount);
    EXPECT_STREQ("three", s_record.pszName);

    // Restoring twice gives the same start, not the values of the first restore's time.
    s_nNumber = 99;
    start.Restore();
    EXPECT_EQ(7, s_nNumber);
}
} // namespace
