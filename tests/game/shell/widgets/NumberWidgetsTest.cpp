// Number widgets over an engine on the memory display: the counter's layouts read back from
// the stamped pixels, SetValue, the save record and damaged records, the digit-sprite counter
// and the sprite number's children; the text label and the counters' screenshot run in the
// started game with its fonts and content.
#include "tests/game/shell/ShellHarness.h"

#include "game/shell/core/GameEngine.h"
#include "game/shell/widgets/CSpriteDigitCounter.h"
#include "game/shell/widgets/CSpriteNum.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "game/shell/widgets/CTextNumberLabel.h"
#include "orv32/CSprite.h"
#include "orv32/CViewPage.h"
#include "tests/orv32/ImageEngineTestSupport.h"

#include <cstring>
#include <set>

namespace
{
// The fixture digit set: every frame a marker column, then its own colour.
const char kDigits[] = "DIGITS";
// Tests the number widgets on an image engine with memory pages. The fixture builds a digit set
// where every frame has a white marker column on its left edge and its own colour, so DrawnGlyphs
// can read which frame was stamped where from a single pixel row. CSpriteNumCounter is checked for
// layouts, change-only redraw, its saved record and refusal of damaged records.
// CSpriteDigitCounter and CSpriteNum are checked through their child sprites. A second fixture
// starts the full game and checks the text label and content counters. SetUp swaps g_pOrv to the
// fixture engine and TearDown restores it.
const DWORD kMarker = 0xFFFFFF;
// Every widget here draws on kRowY, the row DrawnGlyphs samples.
const int kDigitWidth = 10;
const int kSuffixWidth = 6;
const int kSeparatorWidth = 4;
const int kPrefixWidth = 8;
const int kGlyphHeight = 6;
const int kRowY = 100;

// The suffix, separator and prefix frames have their own widths; every other frame, blank
// included, is a 10-pixel digit.
int FrameWidth(int nFrame)
{
    switch (nFrame)
    {
    case kCounterSuffixFrame:
        return kSuffixWidth;
    case kCounterSeparatorFrame:
        return kSeparatorWidth;
    case kCounterPrefixFrame:
        return kPrefixWidth;
    default:
        return kDigitWidth;
    }
}

// Each frame gets a distinct colour, e.g. frame 3 is 0x203030.
DWORD FrameColour(int nFrame)
{
    return 0x200030 + (DWORD)nFrame * 0x001000;
}

// A glyph is its frame plus its centre, the left edge plus half the frame width.
struct Glyph
{
    int nFrame;
    int nCentre;
    bool operator==(const Glyph& o) const { return nFrame == o.nFrame && nCentre == o.nCentre; }
};

std::ostream& operator<<(std::ostream& os, const Glyph& g)
{
    return os << "{" << g.nFrame << " at " << g.nCentre << "}";
}

class NumberWidgetsTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        m_pSavedOrv = g_pOrv;
        g_pOrv = &m_orv;
        // The marker fills column 0 on every row of each frame.
        for (int nFrame = 0; nFrame <= kCounterPrefixFrame; ++nFrame)
        {
            TestPicture pic = SolidPicture(FrameWidth(nFrame), kGlyphHeight, FrameColour(nFrame));
            for (int y = 0; y < kGlyphHeight; ++y)
                pic.colours[(size_t)y * pic.nWidth] = kMarker;
            ASSERT_NE(nullptr, AddPicture(kDigits, nFrame, pic));
        }
        // Black pages mean only stamped frames leave marker pixels.
        Page1()->Fill(0xFF000000);
        Page2()->Fill(0xFF000000);
    }

    void TearDown() override
    {
        g_pOrv = m_pSavedOrv;
        ImageEngineTest::TearDown();
    }

    // The glyphs on the back page's row, from the stamps queued so far.
    std::vector<Glyph> DrawnGlyphs()
    {
        // Executes the queued stamps onto page 1, then copies row kRowY into a one-row surface to
        // read it.
        m_orv.DrawFixed();
        COffscreenSurf* pRow = m_orv.GetDirectDrawMgr()->CreateOffscreenSurface(kPageWidth, 1, 32, 0, IMAGE_NO_COLORKEY);
        RECT rc = {0, kRowY, kPageWidth, kRowY + 1};
        EXPECT_EQ(0, pRow->BltFast(0, 0, Page1()->GetSurface(), &rc, DDBLTFAST_WAIT));
        const DWORD* pBits = (const DWORD*)pRow->Lock(nullptr);
        std::vector<DWORD> row(pBits, pBits + kPageWidth);
        pRow->Unlock();
        m_orv.GetDirectDrawMgr()->DeleteSurface(pRow);

        std::vector<Glyph> glyphs;
        // Stops one short of the edge because each marker is judged by the pixel to its right,
        // e.g. a digit marker at 395 gives centre 395 + 5 = 400.
        for (int x = 0; x + 1 < kPageWidth; ++x)
        {
            if ((row[x] & 0xFFFFFF) != kMarker)
                continue;
            for (int nFrame = 0; nFrame <= kCounterPrefixFrame; ++nFrame)
                if ((row[x + 1] & 0xFFFFFF) == FrameColour(nFrame))
                    glyphs.push_back({nFrame, x + FrameWidth(nFrame) / 2});
        }
        // Cleared for the next case.
        Page1()->Fill(0xFF000000);
        Page2()->Fill(0xFF000000);
        return glyphs;
    }

    // Walks the dynamic manager's list to count live objects.
    int CountObjects()
    {
        int n = 0;
        for (CDynamic* p = m_orv.GetDynamicMgr()->GetFirstObject(); p; p = m_orv.GetDynamicMgr()->GetNextObject())
            ++n;
        return n;
    }

    COrv* m_pSavedOrv = nullptr;
};

TEST_F(NumberWidgetsTest, CounterLayoutsPlaceEachCharactersFrameByItsCentre)
{
    const int x = 400;
    const int P = kCounterPrefixFrame, C = kCounterSeparatorFrame, S = kCounterSuffixFrame, B = kCounterBlankFrame;
    const struct
    {
        const char* pszName;
        DWORD dwFlags;
        int nFieldWidth;
        int nValue;
        std::vector<Glyph> expected;
    } kCases[] = {
        // "P12,345" is 62 pixels wide, centred on 400.
        {"prefix, separators, centred", SNCF_PREFIX | SNCF_THOUSANDS | SNCF_CENTRED, 10, 12345,
         {{P, 373}, {1, 382}, {2, 392}, {C, 399}, {3, 406}, {4, 416}, {5, 426}}},
        {"zero-padded to the field", SNCF_ZEROPAD, 5, 42, {{0, 400}, {0, 410}, {0, 420}, {4, 430}, {2, 440}}},
        {"field width alone changes nothing", 0, 5, 42, {{4, 400}, {2, 410}}},
        {"suffix", SNCF_SUFFIX, 0, 7, {{7, 400}, {S, 408}}},
        {"right-aligned: the last character on x", SNCF_RIGHT, 0, 42, {{4, 390}, {2, 400}}},
        {"fixed width, number wider than the field: blanks only", SNCF_FIXEDWIDTH, 3, 12345,
         {{B, 400}, {B, 410}, {B, 420}}},
        {"fixed width, right-aligned zero fill", SNCF_FIXEDWIDTH | SNCF_RIGHT | SNCF_ZEROPAD, 4, 42,
         {{0, 400}, {0, 410}, {4, 420}, {2, 430}}},
        {"fixed width, no blanks", SNCF_FIXEDWIDTH | SNCF_NOBLANKS, 4, 42, {{4, 400}, {2, 410}}},
        {"hidden", SNCF_HIDDEN | SNCF_CENTRED, 3, 12345, {}},
    };
    for (const auto& c : kCases)
    {
        CSpriteNumCounter counter;
        ASSERT_TRUE(counter.Init(kDigits, x, kRowY, c.nFieldWidth, c.dwFlags)) << c.pszName;
        // Each case uses a fresh counter; SetValue queues the stamps that DrawnGlyphs draws and
        // reads.
        counter.SetValue(c.nValue, false);
        EXPECT_EQ(c.expected, DrawnGlyphs()) << c.pszName;
    }
}

TEST_F(NumberWidgetsTest, SetValueDrawsOnlyWhenTheValueChangesOrIsForced)
{
    CSpriteNumCounter counter;
    // Drawing without an image set fails, as does Init with an unknown set.
    EXPECT_FALSE(counter.Draw()) << "no image set yet";
    EXPECT_FALSE(counter.Init("NO_SUCH_SET", 0, 0, 0, 0));
    ASSERT_TRUE(counter.Init(kDigits, 400, kRowY, 0, 0));
    CFixedMgr* pStamps = m_orv.GetFixedMgr();
    // Init leaves kCounterUnsetValue as the value, so setting it again queues nothing.
    counter.SetValue(kCounterUnsetValue, false);
    EXPECT_EQ(0, pStamps->GetCount()) << "the value Init holds";
    counter.SetValue(5, false);
    EXPECT_EQ(1, pStamps->GetCount()) << "the first value after Init";
    m_orv.DrawFixed();
    // The queue is emptied before the unchanged-value check so no leftover stamp is counted.
    m_orv.DrawFixed();
    ASSERT_EQ(0, pStamps->GetCount());
    counter.SetValue(5, false);
    EXPECT_EQ(0, pStamps->GetCount()) << "the value shown, not forced";
    counter.SetValue(5, true);
    EXPECT_EQ(1, pStamps->GetCount()) << "forced";
}

TEST_F(NumberWidgetsTest, SaveRecordRoundTripsLittleEndianWithTheSetsName)
{
    CSpriteNumCounter saved;
    ASSERT_TRUE(saved.Init(kDigits, 30, -40, 6, SNCF_CENTRED | SNCF_PREFIX));
    saved.SetSpacing(2);
    ASSERT_TRUE(saved.SetBackground(11, 12, kDigits, 3));
    saved.SetValue(-777, false);
    BYTE record[kCounterRecordSize + 1];
    // The 0xEE fill shows any write past kCounterRecordSize.
    memset(record, 0xEE, sizeof(record));
    EXPECT_EQ(record + kCounterRecordSize, saved.Save(record, sizeof(record)));
    EXPECT_EQ(0xEE, record[kCounterRecordSize]) << "wrote past the record";
    // -777 is 0xFFFFFCF7, stored low byte first at offset 4; the set's name starts at offset 48.
    const BYTE kValue[] = {0xF7, 0xFC, 0xFF, 0xFF}; // -777
    EXPECT_EQ(0, memcmp(kValue, record + 4, 4));
    EXPECT_STREQ(kDigits, (const char*)record + 48);

    CSpriteNumCounter loaded;
    EXPECT_EQ(record + kCounterRecordSize, loaded.Load(record, kCounterRecordSize));
    EXPECT_EQ(saved.GetFlags(), loaded.GetFlags());
    EXPECT_EQ(-777, loaded.GetValue());
    EXPECT_EQ(30, loaded.GetX());
    EXPECT_EQ(-40, loaded.GetY());
    EXPECT_EQ(6, loaded.GetFieldWidth());
    EXPECT_EQ(2, loaded.GetSpacing());
    EXPECT_EQ(kDigitWidth, loaded.GetDigitWidth());
    // The image set is found again by its saved name, so both counters point at the same set.
    EXPECT_EQ(saved.GetImageSet(), loaded.GetImageSet());
    EXPECT_EQ(nullptr, loaded.GetBackground()) << "the background is not stored";

    // Without an image set: an empty name, and none after the load.
    CSpriteNumCounter bare;
    // Saved with no image set, the name is empty, and loading that record succeeds and clears the
    // set.
    bare.Save(record, sizeof(record));
    EXPECT_EQ(0, record[48]);
    EXPECT_NE(nullptr, loaded.Load(record, kCounterRecordSize));
    EXPECT_EQ(nullptr, loaded.GetImageSet());
}

TEST_F(NumberWidgetsTest, DamagedRecordsAreRefusedAndChangeNothing)
{
    CSpriteNumCounter good;
    ASSERT_TRUE(good.Init(kDigits, 1, 2, 3, SNCF_ZEROPAD));
    good.SetValue(55, false);
    BYTE valid[kCounterRecordSize];
    good.Save(valid, sizeof(valid));

    // The record with one word changed: the field width at 20, or any other offset.
    auto withWord = [&](int nAt, DWORD dw) {
        std::vector<BYTE> r(valid, valid + kCounterRecordSize);
        for (int i = 0; i < 4; ++i)
            r[(size_t)nAt + i] = (BYTE)(dw >> (8 * i));
        return r;
    };
    auto withWidth = [&](DWORD dwWidth) { return withWord(20, dwWidth); };
    std::vector<BYTE> unterminated(valid, valid + kCounterRecordSize);
    // The whole name field is 'A', with no terminator inside it.
    memset(unterminated.data() + 48, 'A', kCounterNameSize);
    const struct
    {
        const char* pszName;
        std::vector<BYTE> record;
        size_t nAvailable;
    } kCases[] = {
        {"field width 1,000,000,000", withWidth(1000000000), kCounterRecordSize},
        {"field width -5", withWidth((DWORD)-5), kCounterRecordSize},
        {"field width 17", withWidth(kCounterMaxFieldWidth + 1), kCounterRecordSize},
        {"a name without terminator", unterminated, kCounterRecordSize},
        // Sizes and positions whose layout sums overflow an int.
        {"spacing 1,291,845,653", withWord(24, 1291845653), kCounterRecordSize},
        {"spacing -4097", withWord(24, (DWORD)-(kCounterMaxSpacing + 1)), kCounterRecordSize},
        {"digit width 4097", withWord(8, kCounterMaxDigitWidth + 1), kCounterRecordSize},
        {"digit width -1", withWord(8, (DWORD)-1), kCounterRecordSize},
        {"x 2,000,000,000", withWord(12, 2000000000), kCounterRecordSize},
        {"y -1,048,577", withWord(16, (DWORD)-(kCounterMaxCoordinate + 1)), kCounterRecordSize},
        {"background x beyond", withWord(28, kCounterMaxCoordinate + 1), kCounterRecordSize},
        {"background y beyond", withWord(32, 0x80000000), kCounterRecordSize},
        {"a record cut short", std::vector<BYTE>(valid, valid + kCounterRecordSize), kCounterRecordSize - 1},
    };
    for (const auto& c : kCases)
    {
        // Each counter is initialised with field width 2 first, so the checks below show a refused
        // load changed neither width nor value.
        CSpriteNumCounter counter;
        ASSERT_TRUE(counter.Init(kDigits, 9, 9, 2, 0));
        // Exactly the bytes the case allows, so a read past them is the sanitizer's to see.
        std::vector<BYTE> bytes(c.record.begin(), c.record.begin() + (long)c.nAvailable);
        EXPECT_EQ(nullptr, counter.Load(bytes.data(), bytes.size())) << c.pszName;
        EXPECT_EQ(2, counter.GetFieldWidth()) << c.pszName;
        EXPECT_EQ(kCounterUnsetValue, counter.GetValue()) << c.pszName;
    }
    // The largest field width, kCounterMaxFieldWidth, is accepted and draws.
    CSpriteNumCounter widest;
    std::vector<BYTE> r16 = withWidth(kCounterMaxFieldWidth);
    EXPECT_NE(nullptr, widest.Load(r16.data(), r16.size()));
    EXPECT_TRUE(widest.Draw());
    // The bounds themselves are kept, and the counter draws with them.
    CSpriteNumCounter far;
    // Spacing, x and background x sit at their limits at once.
    std::vector<BYTE> rFar = withWord(24, (DWORD)-kCounterMaxSpacing);
    for (int nAt : {12, 28})
        for (int i = 0; i < 4; ++i)
            rFar[(size_t)nAt + i] = (BYTE)((DWORD)kCounterMaxCoordinate >> (8 * i));
    EXPECT_NE(nullptr, far.Load(rFar.data(), rFar.size()));
    EXPECT_TRUE(far.Draw());

    // The sprite number's saved form is refused the same way.
    CSpriteNum num(&m_orv);
    BYTE form[kSpriteNumRecordSize] = {};
    // This form holds 1,000,000,000 at offset 8 and is refused.
    form[8] = 0x00, form[9] = 0xCA, form[10] = 0x9A, form[11] = 0x3B; // 1,000,000,000
    EXPECT_EQ(nullptr, num.Load(form, sizeof(form)));
    memset(form, 0, sizeof(form));
    // The name here starts at offset 16; filled with 'A' to the end, it has no terminator and the
    // form is refused.
    memset(form + 16, 'A', kCounterNameSize);
    EXPECT_EQ(nullptr, num.Load(form, sizeof(form)));
    // With the final byte zeroed, the same form loads.
    form[sizeof(form) - 1] = 0;
    EXPECT_EQ(form + sizeof(form), num.Load(form, sizeof(form)));
    form[12] = 0x08, form[13] = 0xE0, form[14] = 0xB5, form[15] = 0xB4; // spacing -1,263,206,392
    EXPECT_EQ(nullptr, num.Load(form, sizeof(form)));
}

// A logic that returns 1 without touching its object.
int DoNothing(CDynamic*)
{
    return 1;
}

TEST_F(NumberWidgetsTest, DigitSpriteCounterShowsTheUnitsLastAndRefusesMoreThanTenDigits)
{
    m_orv.GetLogicMgr()->AddLogic(DoNothing, "DoNothing", 0);
    CSpriteDigitCounter counter;
    // More than kDigitCounterMaxDigits digits, or none, fail without leaving any object behind.
    EXPECT_FALSE(counter.Init(&m_orv, kDigits, kDigitCounterMaxDigits + 1, 0, 0, 0, 0));
    EXPECT_FALSE(counter.Init(&m_orv, kDigits, 0, 0, 0, 0, 0));
    EXPECT_EQ(0, CountObjects());

    ASSERT_TRUE(counter.Init(&m_orv, kDigits, 3, 1234, 200, 50, 0));
    // Three digits of 1234 show 2, 3 and 4: the units last, with the higher digits dropped.
    const int kFrames[] = {2, 3, 4};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(nullptr, counter.GetDigitSprite(i));
        EXPECT_EQ(kFrames[i], counter.GetDigitSprite(i)->GetFrame()) << "digit " << i;
        // The digits sit at 190, 200 and 210, with the middle one on x.
        EXPECT_EQ(200 + (i - 1) * kDigitWidth, counter.GetDigitSprite(i)->GetX()) << "digit " << i;
    }
    counter.SetValue(7);
    // 7 shows as 0 then 7 in the last two digits.
    EXPECT_EQ(0, counter.GetDigitSprite(1)->GetFrame());
    EXPECT_EQ(7, counter.GetDigitSprite(2)->GetFrame());

    CSpriteDigitCounter widest;
    // kDigitCounterMaxDigits digits hold INT_MAX, first digit 2 and last digit 7.
    ASSERT_TRUE(widest.Init(&m_orv, kDigits, kDigitCounterMaxDigits, 2147483647, 400, 50, 0));
    EXPECT_EQ(2, widest.GetDigitSprite(0)->GetFrame());
    EXPECT_EQ(7, widest.GetDigitSprite(kDigitCounterMaxDigits - 1)->GetFrame());

    counter.Term();
    widest.Term();
    // Term marks the sprites; they are removed only when the flagged objects are deleted.
    m_orv.GetDynamicMgr()->DeleteFlaggedObjects();
    EXPECT_EQ(0, CountObjects());
}

// The children that show, in list order: (frame, x).
std::vector<std::pair<int, int>> ShownChildren(CSpriteNum* pNum)
{
    // Children flagged DRAWF_HIDDEN are skipped.
    std::vector<std::pair<int, int>> shown;
    for (CSprite* p = pNum->GetFirstChild(); p; p = pNum->GetNextChild())
        if (!p->TestDrawFlags(DRAWF_HIDDEN))
            shown.push_back({p->GetFrame(), p->GetX()});
    return shown;
}

TEST_F(NumberWidgetsTest, SpriteNumberShowsItsFirstSixteenCharactersAndFollowsItsParent)
{
    // "P", 17 blanks and "42": twenty characters.
    CSpriteNum* pNum = CSpriteNum::Create(7, 42, kDigits, 100, kRowY, 5, 19, 0, SNCF_ZEROPAD | SNCF_PREFIX);
    ASSERT_NE(nullptr, pNum);
    EXPECT_EQ(kSpriteNumChildren, pNum->GetChildCount());
    // The prefix sits at 100, and the first digit at 100 + 8/2 + 10/2 = 109; the remaining
    // children follow 10 apart, all zeros, so "42" is beyond the children and never shown.
    std::vector<std::pair<int, int>> expected = {{kCounterPrefixFrame, 100}};
    for (int i = 0; i < kSpriteNumChildren - 1; ++i)
        expected.push_back({0, 109 + i * kDigitWidth});
    EXPECT_EQ(expected, ShownChildren(pNum));

    pNum->SetPosition(300, 200);
    // After moving the parent, one logic pass in kSpriteNumLayoutState lays the children out again
    // at the new position.
    m_orv.DoLogics(0);
    ASSERT_EQ(kSpriteNumLayoutState, pNum->GetLogic()->GetState());
    ASSERT_EQ(kSpriteNumChildren, (int)ShownChildren(pNum).size());
    EXPECT_EQ(300, ShownChildren(pNum)[0].second);
    EXPECT_EQ(200, pNum->GetFirstChild()->GetY());

    // Hiding the number hides every child, yet the parent keeps moving them, so showing it again
    // needs no new layout.
    pNum->SetNumFlags(pNum->GetNumFlags() | SNCF_HIDDEN);
    pNum->SetPosition(250, 200);
    m_orv.DoLogics(0);
    EXPECT_TRUE(ShownChildren(pNum).empty());
    EXPECT_EQ(250, pNum->GetFirstChild()->GetX()) << "the parent keeps laying out";

    // Drawn from the children's frames.
    pNum->SetNumFlags(0);
    pNum->SetPosition(400, kRowY);
    m_orv.DoLogics(0);
    m_orv.DrawDynamics();
    std::vector<Glyph> glyphs = DrawnGlyphs();
    EXPECT_EQ((std::vector<Glyph>{{4, 400}, {2, 410}}), glyphs);
}

TEST_F(NumberWidgetsTest, SpriteNumbersRegisterTheirLogicsOnceAndFailCleanly)
{
    ASSERT_NE(nullptr, CSpriteNum::Create(1, 1, kDigits, 0, 0, 0, 0, 0, 0));
    CLogic* pParent = m_orv.GetLogicMgr()->FindLogic("SpriteNumParentLogic");
    CLogic* pDigit = m_orv.GetLogicMgr()->FindLogic("SpriteNumDigitLogic");
    ASSERT_NE(nullptr, pParent);
    ASSERT_NE(nullptr, pDigit);
    const int nLogics = m_orv.GetLogicMgr()->GetCount();
    ASSERT_NE(nullptr, CSpriteNum::Create(2, 2, kDigits, 0, 0, 0, 0, 0, 0));
    // A second Create finds the two logics by name and registers nothing new.
    EXPECT_EQ(pParent, m_orv.GetLogicMgr()->FindLogic("SpriteNumParentLogic"));
    EXPECT_EQ(pDigit, m_orv.GetLogicMgr()->FindLogic("SpriteNumDigitLogic"));
    EXPECT_EQ(nLogics, m_orv.GetLogicMgr()->GetCount());

    const int nObjects = CountObjects();
    // A missing or null set fails without adding objects or leaving a sprite with id 3.
    EXPECT_EQ(nullptr, CSpriteNum::Create(3, 3, "NO_SUCH_SET", 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(nullptr, CSpriteNum::Create(3, 3, nullptr, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(nObjects, CountObjects());
    EXPECT_EQ(nullptr, m_orv.GetDynamicMgr()->FindSpriteByID(3));
}

// ---- In the started game, with its fonts and content ----
using NumberScreenTest = ShellTest;

// Pixels of the page's rectangle that are not black.
int InkOnPage(CVirtPage* pPage, const RECT& rc)
{
    // Copies the rectangle into a 32-bit surface and counts pixels whose RGB is not zero, stepping
    // rows by the pitch; a failed lock counts 0.
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    COffscreenSurf* pCopy = g_pOrv->GetDirectDrawMgr()->CreateOffscreenSurface(w, h, 32, 0, IMAGE_NO_COLORKEY);
    RECT rcSource = rc;
    EXPECT_EQ(0, pCopy->BltFast(0, 0, pPage->GetSurface(), &rcSource, DDBLTFAST_WAIT));
    const BYTE* pBits = (const BYTE*)pCopy->Lock(nullptr);
    int n = 0;
    for (int y = 0; pBits && y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += (((const DWORD*)(pBits + (size_t)y * pCopy->GetPitch()))[x] & 0xFFFFFF) != 0;
    pCopy->Unlock();
    g_pOrv->GetDirectDrawMgr()->DeleteSurface(pCopy);
    return n;
}

TEST_F(NumberScreenTest, TextLabelDrawsPrefixSeparatedNumberAndSuffixOnBothPages)
{
    ASSERT_TRUE(Start());
    CVirtPage* apPages[] = {g_pOrv->GetPageMgr()->GetVirtPage1(), g_pOrv->GetPageMgr()->GetVirtPage2()};
    // Both pages start black, so any ink counted comes from the label.
    for (CVirtPage* pPage : apPages)
        pPage->Fill(0xFF000000);
    TextStyle style = {};
    strcpy(style.szFont, "Comic");
    style.nSize = 1200;
    style.dwColour = 0xFFFFFF;
    style.dwOpacity = 255;
    style.dwFlags = 4;
    const RECT rc = {100, 100, 400, 140};
    CTextNumberLabel label;
    ASSERT_TRUE(label.Init(style, rc.left, rc.top, rc.right, rc.bottom, TNLF_THOUSANDS | TNLF_SUFFIX | TNLF_PREFIX));
    label.SetPrefix("$");
    label.SetSuffix(" pts");
    m_texts.clear();
    // m_texts records each text draw: one text holding prefix, separated number and suffix, laid
    // out in the label's rectangle with its font.
    label.SetValue(1234, false);
    ASSERT_EQ(1u, m_texts.size());
    EXPECT_EQ("$1,234 pts", m_texts[0].strText);
    EXPECT_EQ(rc.left, m_texts[0].nLeft);
    EXPECT_EQ(rc.top, m_texts[0].nTop);
    EXPECT_EQ(rc.right, m_texts[0].nRight);
    EXPECT_EQ(rc.bottom, m_texts[0].nBottom);
    EXPECT_EQ("Comic", m_texts[0].strFont);
    for (CVirtPage* pPage : apPages)
    {
        // Ink appears inside the rectangle on both pages, and none above or below it across the
        // page's width.
        EXPECT_GT(InkOnPage(pPage, rc), 50);
        EXPECT_EQ(0, InkOnPage(pPage, {0, 0, 800, rc.top}));
        EXPECT_EQ(0, InkOnPage(pPage, {0, rc.bottom, 800, 600}));
    }

    label.SetValue(1234, false);
    // The same value again does not draw.
    EXPECT_EQ(1u, m_texts.size()) << "the value shown, not forced";
    label.SetFlags(TNLF_HIDDEN);
    // A hidden label's draw reports success but sends no text.
    EXPECT_TRUE(label.Draw());
    EXPECT_EQ(1u, m_texts.size()) << "hidden";

    // A text the renderer cannot lay out (a size of 0) is a failed draw.
    style.nSize = 0;
    CTextNumberLabel unsized;
    ASSERT_TRUE(unsized.Init(style, rc.left, rc.top, rc.right, rc.bottom, 0));
    // Init accepts the size-0 style; only Draw reports the failure.
    EXPECT_FALSE(unsized.Draw());
}

// The centres of a centred counter's characters, from the set's frame widths.
std::vector<std::pair<int, int>> CentredFrames(const char* pszSet, const char* pszText, int x)
{
    // Maps characters to frames with the counter's own CharFrame and reads each width from the
    // content set.
    auto frameOf = [](char ch) { return CSpriteNumCounter::CharFrame(ch, 11, 10, 12); };
    auto widthOf = [&](char ch) { return g_pOrv->GetImageMgr()->GetImage(pszSet, frameOf(ch))->GetWidth(); };
    int nTotal = 0;
    for (const char* p = pszText; *p; ++p)
        nTotal += widthOf(*p);
    std::vector<std::pair<int, int>> frames;
    // The first centre is x minus half the total width plus half the first width, then each step
    // adds half of each neighbour, the rule the fixture layouts showed (373 for "P12,345").
    int cx = x - nTotal / 2 + widthOf(pszText[0]) / 2;
    for (const char* p = pszText; *p; ++p)
    {
        frames.push_back({frameOf(*p), cx});
        if (p[1])
            cx += widthOf(p[0]) / 2 + widthOf(p[1]) / 2;
    }
    return frames;
}

TEST_F(NumberScreenTest, ScoreAndTokenCountersShowEachFrameAtItsCentre)
{
    ASSERT_TRUE(Start());
    CImageMgr* pImages = g_pOrv->GetImageMgr();
    // Every frame up to the prefix must exist in both content sets.
    for (const char* pszSet : {"GAME_NUMBERS_SCORE", "GAME_NUMBERS_TOKENS"})
        for (int nFrame = 0; nFrame <= kCounterPrefixFrame; ++nFrame)
            ASSERT_NE(nullptr, pImages->GetImage(pszSet, nFrame)) << pszSet << " frame " << nFrame;
    // The erase plate, from the content when it has one.
    if (!pImages->GetImage("GAME_NUMBERS_ERASE", 1))
    {
        std::vector<BYTE> png = EncodePicture(SolidPicture(200, 40, 0x183048));
        ASSERT_NE(nullptr, pImages->AddFrameFromMemory(png.data(), IMAGE_CODE_PNG, "GAME_NUMBERS_ERASE", 1,
                                                       (DWORD)png.size()));
    }
    // A non-black fill, so frames and the erase plate stand out from the page.
    g_pOrv->GetPageMgr()->GetVirtPage1()->Fill(0xFF404858);
    g_pOrv->GetPageMgr()->GetVirtPage2()->Fill(0xFF404858);

    CSpriteNumCounter score, tokens;
    ASSERT_TRUE(score.Init("GAME_NUMBERS_SCORE", 83, 204, 10, SNCF_PREFIX | SNCF_THOUSANDS | SNCF_CENTRED));
    ASSERT_TRUE(score.SetBackground(89, 203, "GAME_NUMBERS_ERASE", 1));
    score.SetValue(1234567, false);
    ASSERT_TRUE(tokens.Init("GAME_NUMBERS_TOKENS", 108, 446, 3, SNCF_CENTRED));
    tokens.SetValue(42, false);
    g_pOrv->DrawFixed();
    g_pOrv->Flip();
    Capture();

    // Each character of the score, prefix and separators included, must be drawn at its predicted
    // centre on the counter's row.
    for (const auto& f : CentredFrames("GAME_NUMBERS_SCORE", "P1,234,567", 83))
        EXPECT_TRUE(FrameDrawnAt("GAME_NUMBERS_SCORE", f.first, f.second, 204));
    for (const auto& f : CentredFrames("GAME_NUMBERS_TOKENS", "42", 108))
        EXPECT_TRUE(FrameDrawnAt("GAME_NUMBERS_TOKENS", f.first, f.second, 446));
}
} // namespace
