#include "data/CFixupCommandSetOutside.h"
#include "data/CZorFixup.h"
#include "lib/ZorStd/ZorRand.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
bool LoadText(CZorFixup& fixup, const std::string& text)
{
    return fixup.LoadFromBuffer(text.data(), text.size());
}

// A grid of nWidth x nHeight cells given row after row.
struct Grid
{
    Grid(int w, int h, std::vector<DWORD> v) : nWidth(w), nHeight(h), cells(v) {}
    bool Apply(CZorFixup& fixup, const char* pszPass, int x0 = 0, int y0 = 0, int x1 = INT_MAX,
               int y1 = INT_MAX)
    {
        return fixup.Apply(pszPass, nWidth, nHeight, cells.data(), x0, y0, x1, y1);
    }
    int nWidth;
    int nHeight;
    std::vector<DWORD> cells;
};

// Scripted draws for RAND, handed out in order.
std::vector<INT> g_draws;
size_t g_nextDraw = 0;
INT ScriptedDraw()
{
    return g_nextDraw < g_draws.size() ? g_draws[g_nextDraw++] : 0;
}

class ZorFixupRand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_draws.clear();
        g_nextDraw = 0;
        ZorSetRandSource(ScriptedDraw);
    }
    void TearDown() override { ZorSetRandSource(nullptr); }
};
} // namespace

TEST(ZorFixupLoad, NeedsFixupSection)
{
    CZorFixup fixup;
    EXPECT_FALSE(LoadText(fixup, "[RULE]\nCHECK=1,2\n"));
    EXPECT_FALSE(fixup.IsLoaded());
    EXPECT_FALSE(fixup.LoadFromBuffer(nullptr, 5));
    EXPECT_FALSE(fixup.LoadFromBuffer("", 0));
    EXPECT_FALSE(fixup.LoadFromFile("/nonexistent/Quorvel.fix"));

    EXPECT_TRUE(LoadText(fixup, "[fixup]\n"));
    EXPECT_TRUE(fixup.IsLoaded());
    Grid grid(1, 1, {0});
    EXPECT_FALSE(grid.Apply(fixup, "FIXUP1"));
}

TEST(ZorFixupLoad, GroupsPassesAndRules)
{
    TestTempDir dir("quorvel-fix");
    std::string path = dir.Write("Quorvel.fix",
                                 "[FIXUP]\n"
                                 "GROUP=Water,1,2\n"
                                 "GROUP=WATER,9\n"           // repeated name: first definition wins
                                 "GROUP\n"                   // no values: skipped
                                 "PASS=P1,Shared,NoSection,Own\n"
                                 "PASS=p1,Own\n"             // repeated pass: ignored
                                 "PASS=P2,SHARED\n"
                                 "OTHER=1\n"
                                 "[Shared]\n"
                                 "CHECK=7,Water\n"
                                 "CHECK\n"                   // no values: adds nothing
                                 "UNKNOWN=1\n"
                                 "[Own]\n"
                                 "RAND=*,100,3\n"
                                 "SETOUTSIDE\n");

    CZorFixup fixup;
    ASSERT_TRUE(fixup.LoadFromFile(path.c_str()));

    CZorFixupGroup* pGroup = fixup.FindGroup("water");
    ASSERT_NE(nullptr, pGroup);
    EXPECT_TRUE(pGroup->Contains(1));
    EXPECT_TRUE(pGroup->Contains(2));
    EXPECT_FALSE(pGroup->Contains(9));
    EXPECT_EQ(nullptr, pGroup->m_pNext);

    // P1 references Shared and Own (NoSection skipped); P2 shares the one parsed Shared rule.
    CZorFixupPass* pPass1 = fixup.FindPass("P1");
    CZorFixupPass* pPass2 = fixup.FindPass("p2");
    ASSERT_NE(nullptr, pPass1);
    ASSERT_NE(nullptr, pPass2);
    EXPECT_EQ(pPass2, pPass1->m_pNext);
    EXPECT_EQ(nullptr, pPass2->m_pNext);
    ASSERT_NE(nullptr, pPass1->m_Rules.GetFirst());
    EXPECT_EQ(fixup.FindRule("Shared"), pPass1->m_Rules.GetFirst()->m_pRule);
    EXPECT_EQ(fixup.FindRule("Own"), pPass1->m_Rules.GetLast()->m_pRule);
    EXPECT_EQ(pPass1->m_Rules.GetFirst()->m_pNext, pPass1->m_Rules.GetLast());
    EXPECT_EQ(fixup.FindRule("Shared"), pPass2->m_Rules.GetFirst()->m_pRule);
    EXPECT_EQ(nullptr, fixup.FindRule("NoSection"));
    EXPECT_EQ(nullptr, fixup.FindRule("Shared")->m_pNext->m_pNext);

    // Shared holds one CHECK; Own a RAND and a SETOUTSIDE of 0.
    CZorFixupRule* pShared = fixup.FindRule("shared");
    ASSERT_NE(nullptr, pShared->m_Commands.GetFirst());
    EXPECT_EQ(CFixupCommandBase::kCheck, pShared->m_Commands.GetFirst()->m_nKind);
    EXPECT_EQ(nullptr, pShared->m_Commands.GetFirst()->m_pNext);
    CZorFixupRule* pOwn = fixup.FindRule("own");
    EXPECT_EQ(CFixupCommandBase::kRand, pOwn->m_Commands.GetFirst()->m_nKind);
    EXPECT_EQ(CFixupCommandBase::kSetOutside, pOwn->m_Commands.GetLast()->m_nKind);

    // The pass runs its rules in order; Own makes every cell 3 and then sets the outside
    // answer to 0, which survives Free.
    Grid grid(2, 1, {1, 5});
    ASSERT_TRUE(grid.Apply(fixup, "P1"));
    EXPECT_EQ((std::vector<DWORD>{3, 3}), grid.cells);
    EXPECT_EQ(0, fixup.GetOutside());
    fixup.Free();
    EXPECT_FALSE(fixup.IsLoaded());
    EXPECT_EQ(nullptr, fixup.FindPass("P1"));
    EXPECT_EQ(0, fixup.GetOutside());
}

TEST(ZorFixupMatch, PatternTable)
{
    CZorFixup fixup;
    ASSERT_TRUE(LoadText(fixup, "[FIXUP]\nGROUP=Water,1,2\nGROUP=Empty\n"));
    // A grid of five cells: 5, 1, 3, 0xFFFFFFFF, 0. Apply with an unknown pass only binds it.
    Grid grid(5, 1, {5, 1, 3, 0xFFFFFFFFu, 0});
    EXPECT_FALSE(grid.Apply(fixup, "none"));
    CFixupCommandSetOutside command(&fixup, 1);

    struct Case
    {
        int x;
        const char* pszPattern;
        bool bInsideAnswer;
    };
    const Case cases[] = {
        {0, "*", true},       {0, "~*", true},      {4, "~*", true},
        {0, "5", true},       {0, "~5", false},     {2, "5", false},
        {2, "~5", true},      {4, "0", true},       {4, "", true},  // "" reads as the number 0
        {1, "WATER", true},   {1, "water", true},   {2, "Water", false},
        {2, "~Water", true},  {1, "~Water", false}, {1, "Nope", false},
        {1, "~Nope", false},  {1, "Empty", false},  {1, "~Empty", true},
        {0, nullptr, false},  {0, "+5", true},      {0, "-5", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.bInsideAnswer, command.Match(c.x, 0, c.pszPattern))
            << "x=" << c.x << " pattern=" << (c.pszPattern ? c.pszPattern : "(null)");
    }

    // Outside the grid, and on cells holding 0xFFFFFFFF, every pattern gives the outside answer.
    const char* apszAny[] = {"5", "~5", "*", "~*", "Water", "~Nope", nullptr};
    for (int nOutside = 0; nOutside <= 1; nOutside++)
    {
        fixup.SetOutside(nOutside);
        for (const char* pszPattern : apszAny)
        {
            EXPECT_EQ(nOutside != 0, command.Match(-1, 0, pszPattern));
            EXPECT_EQ(nOutside != 0, command.Match(5, 0, pszPattern));
            EXPECT_EQ(nOutside != 0, command.Match(0, -1, pszPattern));
            EXPECT_EQ(nOutside != 0, command.Match(0, 1, pszPattern));
            EXPECT_EQ(nOutside != 0, command.Match(3, 0, pszPattern));
        }
    }
}

TEST(ZorFixupApply, CheckOnEdgesAndOutsideAnswer)
{
    CZorFixup fixup;
    ASSERT_TRUE(LoadText(fixup,
                         "[FIXUP]\n"
                         "PASS=Closed,OutFalse,AllOnes\n"
                         "PASS=Open,OutTrue,AllOnes\n"
                         "PASS=CentreOnly,OutTrue,Centre\n"
                         "[OutFalse]\nSETOUTSIDE=no\n"
                         "[OutTrue]\nSETOUTSIDE=true\n"
                         "[AllOnes]\nCHECK=5,1,1,1,1,1,1,1,1,1\n"
                         "[Centre]\nCHECK=5,1\n"));

    // Outside answer false: only the cell whose eight neighbours are all inside fires.
    Grid closed(3, 3, std::vector<DWORD>(9, 1));
    ASSERT_TRUE(closed.Apply(fixup, "Closed"));
    EXPECT_EQ((std::vector<DWORD>{1, 1, 1, 1, 5, 1, 1, 1, 1}), closed.cells);

    // Outside answer true: edge cells fire, and each rewritten cell stops its later
    // neighbours (the grid changes in place), which leaves the four corners.
    Grid open(3, 3, std::vector<DWORD>(9, 1));
    ASSERT_TRUE(open.Apply(fixup, "Open"));
    EXPECT_EQ((std::vector<DWORD>{5, 1, 5, 1, 1, 1, 5, 1, 5}), open.cells);

    // A CHECK with only its centre pattern: positions without one must be outside.
    Grid single(1, 1, {1});
    ASSERT_TRUE(single.Apply(fixup, "CentreOnly"));
    EXPECT_EQ((std::vector<DWORD>{5}), single.cells);
    Grid wide(2, 1, {1, 1});
    ASSERT_TRUE(wide.Apply(fixup, "CentreOnly"));
    EXPECT_EQ((std::vector<DWORD>{1, 1}), wide.cells);
}

TEST(ZorFixupApply, PropagationOrderAndRectangle)
{
    CZorFixup fixup;
    ASSERT_TRUE(LoadText(fixup,
                         "[FIXUP]\n"
                         "PASS=Diagonal,Closed,FromSouthWest\n"
                         "PASS=TwoCommands,Steps\n"
                         "PASS=Outside,OutFalse\n"
                         "[Closed]\nSETOUTSIDE=false\n"
                         "[OutFalse]\nSETOUTSIDE=false\n"
                         // 0 becomes 1 when its south-west neighbour is 1.
                         "[FromSouthWest]\nCHECK=1,0,*,*,*,*,*,*,1,*\n"
                         "[Steps]\nCHECK=2,1,*,*,*,*,*,*,*,*\nCHECK=3,2,*,*,*,2,*,*,*,*\n"));

    // With the outside answer false only the four inner cells of a 4 x 4 grid can fire.
    // Columns are scanned one after the other, y varying fastest, so the 1 written at (1, 2)
    // is seen when (2, 1) is visited later in the same command.
    Grid diagonal(4, 4, {0, 0, 0, 0,
                         0, 0, 0, 0,
                         0, 0, 0, 0,
                         1, 0, 0, 0});
    ASSERT_TRUE(diagonal.Apply(fixup, "diagonal"));
    EXPECT_EQ((std::vector<DWORD>{0, 0, 0, 0,
                                  0, 0, 1, 0,
                                  0, 1, 0, 0,
                                  1, 0, 0, 0}),
              diagonal.cells);

    // Each command runs over the whole rectangle before the next one starts: the second
    // CHECK sees the 2 that the first wrote east of (0, 0).
    fixup.SetOutside(1);
    Grid steps(3, 1, {1, 1, 0});
    ASSERT_TRUE(steps.Apply(fixup, "TwoCommands"));
    EXPECT_EQ((std::vector<DWORD>{3, 2, 0}), steps.cells);

    // The rectangle clips to the grid; cells outside it stay.
    Grid part(3, 1, {1, 1, 1});
    ASSERT_TRUE(part.Apply(fixup, "TwoCommands", 1, -5, 7, 0));
    EXPECT_EQ((std::vector<DWORD>{1, 3, 3}), part.cells);

    // An empty rectangle runs nothing, so SETOUTSIDE stays unapplied.
    fixup.SetOutside(1);
    ASSERT_TRUE(part.Apply(fixup, "Outside", 2, 0, 1, 0));
    EXPECT_EQ(1, fixup.GetOutside());
    // So does a grid without cells, whatever its width says.
    ASSERT_TRUE(fixup.Apply("Outside", INT_MIN, INT_MIN, part.cells.data(), 0, 0, INT_MAX, INT_MAX));
    ASSERT_TRUE(fixup.Apply("Outside", 3, 0, part.cells.data(), 0, 0, INT_MAX, INT_MAX));
    EXPECT_EQ(1, fixup.GetOutside());
    ASSERT_TRUE(part.Apply(fixup, "Outside"));
    EXPECT_EQ(0, fixup.GetOutside());
}

TEST_F(ZorFixupRand, WeightedChoices)
{
    CZorFixup fixup;
    ASSERT_TRUE(LoadText(fixup,
                         "[FIXUP]\n"
                         "PASS=Full,Full\nPASS=Partial,Partial\nPASS=Odd,Odd\nPASS=Miss,Miss\n"
                         "[Full]\nRAND=9,30,7,70,8\n"
                         "[Partial]\nRAND=*,30,7,20,8\n"
                         "[Odd]\nRAND=*,30,7,20\n"
                         "[Miss]\nRAND=4,100,1\n"));

    // Weights 30 and 70 rewrite every matching cell; the draw is taken modulo 100.
    g_draws = {29, 30, 99, 129};
    Grid full(5, 1, {9, 9, 9, 9, 5});
    ASSERT_TRUE(full.Apply(fixup, "Full"));
    EXPECT_EQ((std::vector<DWORD>{7, 8, 8, 7, 5}), full.cells);
    EXPECT_EQ(4u, g_nextDraw);  // no draw for the cell that does not match

    // Weights 30 and 20: draws from 50 up leave the cell alone.
    g_draws = {10, 49, 50, 99};
    g_nextDraw = 0;
    Grid partial(4, 1, {1, 1, 1, 1});
    ASSERT_TRUE(partial.Apply(fixup, "Partial"));
    EXPECT_EQ((std::vector<DWORD>{7, 8, 1, 1}), partial.cells);

    // An odd last number is a weight whose value is 0.
    g_draws = {40};
    g_nextDraw = 0;
    Grid odd(1, 1, {6});
    ASSERT_TRUE(odd.Apply(fixup, "Odd"));
    EXPECT_EQ((std::vector<DWORD>{0}), odd.cells);

    g_draws = {0};
    g_nextDraw = 0;
    Grid miss(1, 1, {6});
    ASSERT_TRUE(miss.Apply(fixup, "Miss"));
    EXPECT_EQ((std::vector<DWORD>{6}), miss.cells);
    EXPECT_EQ(0u, g_nextDraw);
}
