// Palettes: the three palette-file readers, the entry setters, and the timed, blocking and
// percentage fades on a palette whose device refused it (the table still works).
#include "SurfTestSupport.h"

#include "orv32/libs/DDrawMgr/CDirectPal.h"
#include "platform/WinClock.h"
#include "tests/TestTempDir.h"

#include <string>

namespace
{
typedef std::vector<BYTE> Bytes;

// A clock that moves on by a fixed step each time it is read.
class StepClock : public CClockSource
{
public:
    DWORD GetMilliseconds() override
    {
        DWORD v = m_dwNow;
        m_dwNow += m_dwStep;
        return v;
    }
    DWORD m_dwNow = 1000;
    DWORD m_dwStep = 0;
};

class Palette : public SurfTest
{
protected:
    void SetUp() override
    {
        SurfTest::SetUp();
        SetClockSource(&m_clock);
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        DDSetTraceSink(nullptr, nullptr);
        SurfTest::TearDown();
    }

    // A palette whose entries are all (r, g, b, flags); the device refuses it, the table stays.
    void Fill(CDirectPal& pal, BYTE r, BYTE g, BYTE b, BYTE flags = 0)
    {
        Bytes e(kPalEntryTableBytes);
        for (int i = 0; i < 256; ++i)
        {
            e[i * 4] = r;
            e[i * 4 + 1] = g;
            e[i * 4 + 2] = b;
            e[i * 4 + 3] = flags;
        }
        EXPECT_EQ(0, pal.Create(&m_dd, e.data(), 0x44));
        ASSERT_NE(nullptr, pal.GetEntryTable());
    }

    static Bytes Entry(const CDirectPal& pal, int i)
    {
        const BYTE* p = pal.GetEntryTable() + i * 4;
        return Bytes(p, p + 4);
    }

    StepClock m_clock;
    TestTempDir m_dir;
};

std::string Str(const Bytes& v)
{
    return std::string(v.begin(), v.end());
}

// nSize bytes where byte k is k * 7 + 1 (mod 256).
Bytes Pattern(size_t nSize)
{
    Bytes v(nSize);
    for (size_t k = 0; k < nSize; ++k)
        v[k] = (BYTE)(k * 7 + 1);
    return v;
}

TEST_F(Palette, FilesOfThreeKindsFillTheTable)
{
    const Bytes pat = Pattern(1200);
    const struct
    {
        const char* name;
        size_t nSize;
        size_t nRgbAt; // offset of entry 0's bytes; SIZE_MAX: refused
        bool bBgrx;
    } cases[] = {
        {"p.pal", 768, 0, false},
        {"p.pal", 1000, 0, false},
        {"p.pal", 700, SIZE_MAX, false},
        {"p.PCX", 1000, 1000 - 768, false},
        {"p.pcx", 768, 0, false},
        {"p.pcx", 767, SIZE_MAX, false},
        // Whatever the headers say: the table at byte 54, blue first.
        {"p.bmp", 1078, 54, true},
        {"p.Bmp", 1200, 54, true},
        {"p.bmp", 1077, SIZE_MAX, true},
        {"p.gif", 1000, SIZE_MAX, false},
        {"nodot", 1000, SIZE_MAX, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.nSize);
        std::string path = m_dir.Write(c.name, Str(Bytes(pat.begin(), pat.begin() + c.nSize)));
        CDirectPal pal;
        m_reports.clear();
        EXPECT_EQ(0, pal.CreateFromFile(&m_dd, path.c_str(), 0x44)); // the device has no palettes
        if (c.nRgbAt == SIZE_MAX)
        {
            EXPECT_EQ(nullptr, pal.GetEntryTable());
            EXPECT_TRUE(m_reports.empty());
            continue;
        }
        ASSERT_NE(nullptr, pal.GetEntryTable());
        EXPECT_EQ((std::vector<HRESULT>{DDERR_GENERIC}), m_reports);
        for (int i : {0, 1, 255})
        {
            size_t at = c.nRgbAt + (size_t)i * (c.bBgrx ? 4 : 3);
            Bytes want = c.bBgrx ? Bytes{pat[at + 2], pat[at + 1], pat[at], 0} : Bytes{pat[at], pat[at + 1], pat[at + 2], 0};
            EXPECT_EQ(want, Entry(pal, i)) << i;
        }
    }
    CDirectPal pal;
    EXPECT_EQ(0, pal.CreateFromFile(&m_dd, (m_dir / "missing.pal").c_str(), 0));
    EXPECT_EQ(0, pal.CreateFromFile(&m_dd, nullptr, 0));
    EXPECT_EQ(nullptr, pal.GetEntryTable());

    // A PCX image in memory: its last 768 bytes.
    EXPECT_EQ(0, pal.CreateFromPcxImage(&m_dd, pat.data(), 767, 0));
    EXPECT_EQ(nullptr, pal.GetEntryTable());
    EXPECT_EQ(0, pal.CreateFromPcxImage(&m_dd, pat.data(), 900, 0));
    ASSERT_NE(nullptr, pal.GetEntryTable());
    EXPECT_EQ((Bytes{pat[132], pat[133], pat[134], 0}), Entry(pal, 0));
}

TEST_F(Palette, EntrySettersChangeOnlyTheirRange)
{
    CDirectPal pal;
    Fill(pal, 1, 2, 3, 9);
    const Bytes entries = {10, 11, 12, 13, 20, 21, 22, 23};
    EXPECT_EQ(DDERR_GENERIC, pal.SetEntries(4, 2, entries.data(), 0)); // no device palette
    EXPECT_EQ((Bytes{1, 2, 3, 9}), Entry(pal, 3));
    EXPECT_EQ((Bytes{10, 11, 12, 13}), Entry(pal, 4));
    EXPECT_EQ((Bytes{20, 21, 22, 23}), Entry(pal, 5));
    EXPECT_EQ((Bytes{1, 2, 3, 9}), Entry(pal, 6));

    const Bytes rgb = {30, 31, 32};
    pal.SetEntriesFromRgb(255, 1, rgb.data(), 0);
    EXPECT_EQ((Bytes{30, 31, 32, 0}), Entry(pal, 255));
    const Bytes bgrx = {40, 41, 42, 43};
    pal.SetEntriesFromBgrx(0, 1, bgrx.data(), 0);
    EXPECT_EQ((Bytes{42, 41, 40, 0}), Entry(pal, 0));

    // The flags byte stays; the colour is red in the low byte.
    pal.SetEntryRange(6, 2, 50, 51, 52, 0);
    EXPECT_EQ((Bytes{50, 51, 52, 9}), Entry(pal, 7));
    EXPECT_EQ((Bytes{1, 2, 3, 9}), Entry(pal, 8));
    pal.SetEntryRangeColor(8, 1, 0x123456);
    EXPECT_EQ((Bytes{0x56, 0x34, 0x12, 9}), Entry(pal, 8));

    // Ranges past entry 255 change nothing.
    Bytes before(pal.GetEntryTable(), pal.GetEntryTable() + kPalEntryTableBytes);
    Bytes many(300 * 4, 0x77);
    EXPECT_EQ(DDERR_GENERIC, pal.SetEntries(200, 57, many.data(), 0));
    EXPECT_EQ(DDERR_GENERIC, pal.SetEntriesFromRgb(0, 300, many.data(), 0));
    EXPECT_EQ(DDERR_GENERIC, pal.SetEntryRange(256, 1, 0, 0, 0, 0));
    EXPECT_EQ(DDERR_GENERIC, pal.SetEntryRange(1, 0xFFFFFFFF, 0, 0, 0, 0));
    EXPECT_EQ(0, pal.StartFadeToColor(250, 7, 0, 0, 0, 100));
    EXPECT_EQ(0, pal.FadeToColor(250, 7, 0, 0, 0, 100));
    EXPECT_EQ(before, Bytes(pal.GetEntryTable(), pal.GetEntryTable() + kPalEntryTableBytes));

    // Saved entries come back whole.
    pal.SaveEntries();
    pal.SetEntryRange(0, 256, 0, 0, 0, 0);
    pal.RestoreSavedEntries(0);
    EXPECT_EQ(before, Bytes(pal.GetEntryTable(), pal.GetEntryTable() + kPalEntryTableBytes));

    // A palette that was never made has nothing to set.
    CDirectPal empty;
    EXPECT_EQ(DDERR_GENERIC, empty.SetEntries(0, 1, entries.data(), 0));
    EXPECT_EQ(0, empty.RestoreSavedEntries(0));
    EXPECT_EQ(0, empty.StartFadeToColor(0, 1, 0, 0, 0, 10));
    EXPECT_EQ(1, empty.SetActive());
    EXPECT_EQ(0, empty.MakeSystemPalette());
}

TEST_F(Palette, TimedFadesStepWithTheClock)
{
    CDirectPal pal;
    Fill(pal, 0, 255, 100);
    // Start at 1000: elapsed 0 leaves the start colours.
    EXPECT_EQ(1, pal.StartFadeToColor(0, 2, 255, 0, 100, 100));
    EXPECT_TRUE(pal.IsFading());
    EXPECT_EQ((Bytes{0, 255, 100, 0}), Entry(pal, 0));
    // Half way: 0 + 255 * 50 / 100 = 127 up, 255 - 127 = 128 down; entry 2 is outside.
    m_clock.m_dwNow = 1050;
    EXPECT_EQ(1, pal.UpdateFade());
    EXPECT_EQ((Bytes{127, 128, 100, 0}), Entry(pal, 1));
    EXPECT_EQ((Bytes{0, 255, 100, 0}), Entry(pal, 2));
    // A second call in the same millisecond does not step again.
    pal.SetEntryRange(0, 1, 9, 9, 9, 0);
    EXPECT_EQ(1, pal.UpdateFade());
    EXPECT_EQ((Bytes{9, 9, 9, 0}), Entry(pal, 0));
    // At the end: the exact target, and the fade is over.
    m_clock.m_dwNow = 1100;
    EXPECT_EQ(0, pal.UpdateFade());
    EXPECT_FALSE(pal.IsFading());
    EXPECT_EQ((Bytes{255, 0, 100, 0}), Entry(pal, 0));
    EXPECT_EQ(0, pal.UpdateFade());

    // To a table, interrupted by a new fade, which first sets the old target.
    Bytes target(kPalEntryTableBytes, 200);
    m_clock.m_dwNow = 5000;
    EXPECT_EQ(1, pal.StartFadeToEntries(0, 1, target.data(), 1000));
    m_clock.m_dwNow = 5250;
    EXPECT_EQ(1, pal.UpdateFade());
    EXPECT_EQ((Bytes{(BYTE)(255 - 55 * 250 / 1000), (BYTE)(200 * 250 / 1000), 125, 0}), Entry(pal, 0));
    EXPECT_EQ(1, pal.StartFadeToColor(1, 1, 0, 0, 0, 1000));
    EXPECT_EQ((Bytes{200, 200, 200, 200}), Entry(pal, 0));
    pal.FinishFade();
    EXPECT_FALSE(pal.IsFading());
    EXPECT_EQ((Bytes{0, 0, 0, 0}), Entry(pal, 1));
    // A fade of no duration ends at once.
    EXPECT_EQ(0, pal.StartFadeToColor(0, 1, 1, 2, 3, 0));
    EXPECT_EQ((Bytes{1, 2, 3, 200}), Entry(pal, 0));
}

TEST_F(Palette, BlockingAndPercentFades)
{
    CDirectPal pal;
    Fill(pal, 0, 255, 50);
    // The clock moves 7 ms per read, so the loop ends; the target is exact.
    m_clock.m_dwStep = 7;
    EXPECT_EQ(1, pal.FadeToColor(0, 256, 10, 20, 30, 500));
    EXPECT_EQ((Bytes{10, 20, 30, 0}), Entry(pal, 255));
    Bytes target(kPalEntryTableBytes, 60);
    EXPECT_EQ(1, pal.FadeToEntries(3, 1, target.data(), 10)); // 10 ms or less: at once
    EXPECT_EQ((Bytes{60, 60, 60, 60}), Entry(pal, 3));
    EXPECT_EQ((Bytes{10, 20, 30, 0}), Entry(pal, 4));
    EXPECT_EQ(0, pal.FadeToEntries(0, 1, nullptr, 10));

    const struct
    {
        int nPercent;
        BYTE from, to, want;
    } cases[] = {
        {50, 0, 255, 127}, {50, 255, 0, 128}, {0, 40, 200, 40}, {100, 40, 200, 200}, {25, 200, 40, 160},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nPercent << "% " << (int)c.from << " -> " << (int)c.to);
        pal.SetEntryRange(0, 1, c.from, c.from, c.from, 0);
        EXPECT_EQ(DDERR_GENERIC, pal.FadeRangeToColorPercent(c.nPercent, 0, 1, c.to, c.from, c.to));
        EXPECT_EQ((Bytes{c.want, c.from, c.want, 0}), Entry(pal, 0));
    }
}

// A fade of a sub-range ends on the target's own entries of that range (entry i on
// target[i]), timed or blocking, and leaves the entries around the range alone.
TEST_F(Palette, FadesOfASubRangeEndOnTheTargetsEntriesOfThatRange)
{
    Bytes target(kPalEntryTableBytes);
    for (int i = 0; i < 256; ++i)
        target[i * 4] = (BYTE)i, target[i * 4 + 1] = (BYTE)(255 - i), target[i * 4 + 2] = (BYTE)(i * 3),
                   target[i * 4 + 3] = 0;
    auto want = [&](int i) { return Bytes(target.begin() + i * 4, target.begin() + i * 4 + 4); };
    const struct
    {
        const char* pszName;
        bool bBlocking;
    } cases[] = {{"timed", false}, {"blocking", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CDirectPal pal;
        Fill(pal, 0, 0, 0);
        m_clock.m_dwNow = 1000;
        if (c.bBlocking)
        {
            m_clock.m_dwStep = 7;
            EXPECT_EQ(1, pal.FadeToEntries(40, 3, target.data(), 100));
        }
        else
        {
            m_clock.m_dwStep = 0;
            EXPECT_EQ(1, pal.StartFadeToEntries(40, 3, target.data(), 100));
            m_clock.m_dwNow = 1050;
            EXPECT_EQ(1, pal.UpdateFade());
            EXPECT_EQ((Bytes{20, 107, 60, 0}), Entry(pal, 40)); // half way towards target[40]
            m_clock.m_dwNow = 1100;
            EXPECT_EQ(0, pal.UpdateFade());
        }
        for (int i = 40; i < 43; ++i)
            EXPECT_EQ(want(i), Entry(pal, i)) << "entry " << i;
        EXPECT_EQ((Bytes{0, 0, 0, 0}), Entry(pal, 39));
        EXPECT_EQ((Bytes{0, 0, 0, 0}), Entry(pal, 43));
    }
}

TEST_F(Palette, DumpTracesEveryEntry)
{
    CDirectPal pal;
    Fill(pal, 1, 2, 3);
    pal.SetEntryRange(255, 1, 255, 0, 128, 0);
    std::vector<std::string> lines;
    DDSetTraceSink([](void* p, const char* s) { ((std::vector<std::string>*)p)->push_back(s); }, &lines);
    pal.Dump();
    ASSERT_EQ(256u, lines.size());
    EXPECT_EQ("I:000 R:001 G:002 B:003\n", lines[0]);
    EXPECT_EQ("I:255 R:255 G:000 B:128\n", lines[255]);
}
} // namespace
