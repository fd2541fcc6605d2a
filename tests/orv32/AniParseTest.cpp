// Reading ANI items: fields and sign extension, the total duration, sound texts resolved
// by name, and items cut short or claiming more than they hold.
#include "orv32/AniFormat.h"
#include "orv32/CAniFrame.h"
#include "tests/orv32/EngineTestSupport.h"

#include <memory>
#include <string>

namespace
{
// Same as the fixture helper in AniMgrTest, but the writer's error text is printed when a step
// fails.
std::vector<BYTE> Bytes(const char* pszDescription)
{
    CAniWriter::Program program;
    std::string strError;
    std::vector<BYTE> bytes;
    EXPECT_TRUE(CAniWriter::ParseDescription(pszDescription, program, strError)) << strError;
    EXPECT_TRUE(CAniWriter::Write(program, bytes, strError)) << strError;
    return bytes;
}

// Parses a copy of the first n bytes held in a buffer of exactly that size, so that any
// read past the end is caught.
int ParsePrefix(CAni& ani, const std::vector<BYTE>& bytes, size_t n, CSoundMgr* pSoundMgr = nullptr)
{
    // At least one byte is allocated, so that n == 0 still passes a real allocation to Parse;
    // memcpy then copies nothing.
    std::unique_ptr<BYTE[]> p(new BYTE[n ? n : 1]);
    memcpy(p.get(), bytes.data(), n);
    return ani.Parse(pSoundMgr, p.get(), (DWORD)n, 0);
}

// Writes v little-endian: byte i takes bits 8i to 8i+7. For example, 2 becomes 02 00 00 00.
void PutU32(std::vector<BYTE>& bytes, size_t nOffset, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        bytes[nOffset + i] = (BYTE)(v >> (8 * i));
}

// 100 ms for the first frame, then 22 for the zero-millisecond frame, 3 x 22 = 66 for three
// updates, and 22 for zero updates, giving 210 in all.
TEST(AniParse, TotalDurationCountsShortAndUpdateFramesAt22)
{
    CAni ani;
    std::vector<BYTE> bytes = Bytes("frame ms=100\nframe ms=0\nframe updates=3\nframe updates=0\n");
    ASSERT_EQ(1, ani.Parse(nullptr, bytes.data(), (DWORD)bytes.size(), 0));
    EXPECT_EQ(100u + 22 + 66 + 22, ani.GetTotalDuration());
    EXPECT_EQ(nullptr, ani.GetName());
    // Indices below zero or at the frame count give null rather than reading outside the frames.
    EXPECT_EQ(nullptr, ani.GetFrame(-1));
    EXPECT_EQ(nullptr, ani.GetFrame(4));
    EXPECT_FLOAT_EQ(1.0f, ani.GetSpeed());
}

TEST(AniParse, NegativeDurationCountsAsAShortFrame)
{
    std::vector<BYTE> bytes = Bytes("frame ms=1\n");
    // The duration field at offset 10 of the first frame record is a signed 16-bit little-endian
    // value. F6 FF reads back as -10, and the sign is kept in m_nDuration.
    bytes[kAniHeaderBytes + 10] = 0xF6; // -10
    bytes[kAniHeaderBytes + 11] = 0xFF;
    CAni ani;
    ASSERT_EQ(1, ani.Parse(nullptr, bytes.data(), (DWORD)bytes.size(), 0));
    EXPECT_EQ(-10, ani.GetFrame(0)->m_nDuration);
    // A negative duration adds 22 to the total, the same as a zero-millisecond frame, instead of
    // taking 10 off.
    EXPECT_EQ(22u, ani.GetTotalDuration());
}

// The same CAni is reused. After a successful parse, each failed parse of a shorter prefix must
// also clear the frames and name it held, not just return 0.
TEST(AniParse, EveryTruncationIsRefused)
{
    std::vector<BYTE> bytes = Bytes("name RUN\nframe ms=10 sound=STEP\nframe ms=10\nframe sound=A sound=B\n");
    CAni ani;
    ASSERT_EQ(1, ParsePrefix(ani, bytes, bytes.size()));
    for (size_t n = 0; n < bytes.size(); ++n)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(0, ParsePrefix(ani, bytes, n));
        EXPECT_EQ(0, ani.GetFrameCount());
        EXPECT_EQ(nullptr, ani.GetName());
    }
}

// Each case writes one header count that the 22-byte-plus item cannot back: an enormous frame
// count, one frame more than there are records, a name length big enough to wrap an offset sum,
// and a name reaching past the end.
TEST(AniParse, CountsTheDataCannotHoldAreRefused)
{
    std::vector<BYTE> base = Bytes("name RUN\nframe ms=10\n");
    struct Case
    {
        const char* what;
        DWORD offset, value;
    } cases[] = {
        {"frame count", kAniHeaderFrameCountOffset, 0xFFFFFFFF},
        {"one frame too many", kAniHeaderFrameCountOffset, 2},
        {"name length", kAniHeaderNameLengthOffset, 0xFFFFFFF0},
        {"name past the end", kAniHeaderNameLengthOffset, 4 + kAniFrameRecordBytes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = base;
        PutU32(bytes, c.offset, c.value);
        CAni ani;
        EXPECT_EQ(0, ParsePrefix(ani, bytes, bytes.size()));
    }
    // A sound text without its terminator runs off the end.
    std::vector<BYTE> bytes = Bytes("frame sound=STEP\n");
    // Overwriting the final zero removes the sound text's terminator.
    bytes.back() = 'S';
    CAni ani;
    EXPECT_EQ(0, ParsePrefix(ani, bytes, bytes.size()));
}

class AniSounds : public EngineSoundTest
{
};

// Control bytes, spaces and bytes at or above 0x80 end a name. Each name is looked up in the sound
// manager, and an unknown name keeps its slot as null.
TEST_F(AniSounds, SoundTextSplitsOnControlAndHighBytesAndResolvesByName)
{
    CSound* pStep = MakeSound("STEP");
    std::string strLongest(kAniSoundNameMax, 'L');
    CSound* pLongest = MakeSound(strLongest.c_str());
    // A sound named with one character over the limit is filed, so that cutting the over-long name
    // could have matched a real sound; the refusal is checked against that.
    MakeSound((strLongest + "X").c_str());

    std::vector<BYTE> bytes = Bytes("frame ms=10\n");
    // Marking the first frame as carrying sounds makes Parse read the zero-terminated text
    // appended after the frame records.
    bytes[kAniHeaderBytes] = ANIFRAME_SOUNDS;
    std::string strText = std::string("  STEP\t!\x80") + "MISSING\x01" + strLongest + " " + strLongest + "XY" + "\xFF";
    bytes.insert(bytes.end(), strText.begin(), strText.end());
    bytes.push_back(0);

    CAni ani;
    ASSERT_EQ(1, ParsePrefix(ani, bytes, bytes.size(), m_pSoundMgr));
    const CAniFrame* pFrame = ani.GetFrame(0);
    ASSERT_EQ(4, pFrame->GetSoundCount());
    EXPECT_EQ(pStep, pFrame->GetSound(0));
    EXPECT_EQ(nullptr, pFrame->GetSound(1)); // unknown
    EXPECT_EQ(pLongest, pFrame->GetSound(2));
    EXPECT_EQ(nullptr, pFrame->GetSound(3)); // 129 characters: refused, not cut to a known name

    CAni silent;
    // Without a sound manager the frame keeps no sounds at all, not even null slots.
    ASSERT_EQ(1, ParsePrefix(silent, bytes, bytes.size(), nullptr));
    EXPECT_EQ(0, silent.GetFrame(0)->GetSoundCount());
}
} // namespace
