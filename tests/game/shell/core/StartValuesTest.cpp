// The start values of plain globals: copied when a list is made, put back by Restore, and by
// RestoreAll for every list alive, whatever the values went through in between.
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
int s_nOther = 11;

TEST(StartValues, RestorePutsBackEveryListedValueAsItWasWhenCopied)
{
    const StartValue values[] = {MakeStartValue(s_nNumber), MakeStartValue(s_bFlag), MakeStartValue(s_szText),
                                 MakeStartValue(s_record)};
    CStartValues start(values);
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

TEST(StartValues, RestoreAllReachesEveryLiveListAndNoneThatEnded)
{
    const StartValue first[] = {MakeStartValue(s_nNumber)};
    const StartValue second[] = {MakeStartValue(s_nOther)};
    CStartValues start(first);
    {
        CStartValues ended(second);
        s_nOther = 12;
    }
    {
        CStartValues alive(second);
        s_nNumber = 1;
        s_nOther = 13;
        CStartValues::RestoreAll();
        EXPECT_EQ(7, s_nNumber);
        EXPECT_EQ(12, s_nOther) << "the list made when it held 12";
    }
    s_nOther = 11;
}
} // namespace
