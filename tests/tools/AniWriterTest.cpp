// The animation writer: a description using every command, written and read back through
// the engine's parser, and the descriptions and programs it refuses.
#include "orv32/AniFormat.h"
#include "orv32/CAni.h"
#include "orv32/CAniFrame.h"
#include "tools/aniwriter/CAniWriter.h"

#include <gtest/gtest.h>

namespace
{
// Bare words such as at-x and if-drawn set frame flags, a repeated sound= adds several names to
// one frame, and ms, code and spare take extreme values such as 32767, -32768 and 65535.
const char* const kEveryCommand = R"(# every image, flow and position command once
name HERO_WALK
flags 0x10
frame image=none flow=next pos=none ms=100 code=1
frame image=next flow=if-frame arg=3 pos=offset x=-4 y=5 updates=2 code=-2
frame image=prev flow=if-first pos=move x=3 y=-1 ms=0 sound=STEP
frame image=set arg=7 flow=if-last pos=place x=320 y=240 ms=32767 sound=STEP sound=STOMP at-x
frame image=first flow=if-second ms=40 sound=THUD if-drawn spare=65535
frame image=last flow=if-before-last ms=40
frame image=advance arg=2 flow=repeat ms=40 code=-32768
frame image=rewind arg=2 flow=goto1 ms=40 code=32767
frame image=12 flow=restart pos=9 ms=40
frame flow=stop
)";

// The description goes through ParseDescription and Write, and the bytes are read back by the
// engine's CAni::Parse, so both sides must agree on the layout.
TEST(AniWriter, EveryCommandReadsBackAsWritten)
{
    CAniWriter::Program program;
    std::string strError;
    ASSERT_TRUE(CAniWriter::ParseDescription(kEveryCommand, program, strError)) << strError;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(CAniWriter::Write(program, bytes, strError)) << strError;

    CAni ani;
    ASSERT_EQ(1, ani.Parse(nullptr, bytes.data(), (DWORD)bytes.size(), 0));
    EXPECT_STREQ("HERO_WALK", ani.GetName());
    EXPECT_EQ(0x10u, ani.GetFlags());
    // Ten frame lines make ten frames in both the program and the parsed animation.
    ASSERT_EQ(10, ani.GetFrameCount());
    ASSERT_EQ(10u, program.frames.size());

    // The description's own values, spelled out, against what the parser read.
    struct Expected
    {
        // Flags come from the description: sound= sets ANIFRAME_SOUNDS, at-x and if-drawn add
        // their own bits, and updates= sets ANIFRAME_UPDATES with the count stored as the
        // duration, as the second row's duration of 2 shows.
        WORD flags;
        // The row for image=12 and pos=9 shows bare numbers pass through as command values; the
        // closing flow=stop frame leaves every other field at zero.
        int image, flow, pos, arg, duration, code, x, y;
        WORD spare;
    } expected[] = {
        {0, ANI_IMAGE_NONE, ANI_FLOW_NEXT, ANI_POS_NONE, 0, 100, 1, 0, 0, 0},
        {ANIFRAME_UPDATES, ANI_IMAGE_NEXT, ANI_FLOW_IF_FRAME, ANI_POS_OFFSET, 3, 2, -2, -4, 5, 0},
        {ANIFRAME_SOUNDS, ANI_IMAGE_PREV, ANI_FLOW_IF_FIRST, ANI_POS_MOVE, 0, 0, 0, 3, -1, 0},
        {ANIFRAME_SOUNDS | ANIFRAME_SOUND_AT_X, ANI_IMAGE_SET, ANI_FLOW_IF_LAST, ANI_POS_PLACE, 7, 32767, 0, 320, 240, 0},
        {ANIFRAME_SOUNDS | ANIFRAME_SOUND_IF_DRAWN, ANI_IMAGE_FIRST, ANI_FLOW_IF_SECOND, 0, 0, 40, 0, 0, 0, 65535},
        {0, ANI_IMAGE_LAST, ANI_FLOW_IF_BEFORE_LAST, 0, 0, 40, 0, 0, 0, 0},
        {0, ANI_IMAGE_ADVANCE, ANI_FLOW_REPEAT, 0, 2, 40, -32768, 0, 0, 0},
        {0, ANI_IMAGE_REWIND, ANI_FLOW_GOTO_1, 0, 2, 40, 32767, 0, 0, 0},
        {0, 12, ANI_FLOW_RESTART, 9, 0, 40, 0, 0, 0, 0},
        {0, ANI_IMAGE_NONE, ANI_FLOW_STOP, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        const CAniFrame* f = ani.GetFrame(i);
        const Expected& e = expected[i];
        EXPECT_EQ(e.flags, f->m_wFlags);
        EXPECT_EQ(e.image, f->m_nImageCmd);
        EXPECT_EQ(e.flow, f->m_nFlowCmd);
        EXPECT_EQ(e.pos, f->m_nPosCmd);
        EXPECT_EQ(e.arg, f->m_nFrameArg);
        EXPECT_EQ(e.duration, f->m_nDuration);
        EXPECT_EQ(e.code, f->m_nCode);
        EXPECT_EQ(e.x, f->m_nX);
        EXPECT_EQ(e.y, f->m_nY);
        EXPECT_EQ(e.spare, f->m_wSpare);
    }
    // Sound texts: "STEP", "STEP STOMP", "THUD", each with its terminator.
    DWORD dwRecords = 10 * kAniFrameRecordBytes + 5 + 11 + 5;
    // Nine bytes for HERO_WALK come before the ten records and the 21 bytes of sound text.
    EXPECT_EQ(kAniHeaderBytes + 9 + dwRecords, bytes.size());
}

TEST(AniWriter, RefusesBadDescriptionsWithTheLine)
{
    // code=40000 is refused though 32767 passed above, ms must not be negative, and ms with
    // updates counts as two durations.
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"frame ms=10\nframe wobble=1\n", "line 2: unknown key \"wobble\""},
        {"frame image=sideways\n", "line 1: bad value of image: \"sideways\""},
        {"frame code=40000\n", "line 1: bad value of code: \"40000\""},
        {"frame ms=-5\n", "line 1: bad value of ms: \"-5\""},
        {"frame ms=5 updates=2\n", "line 1: a frame has one duration"},
        {"# fine\n\nloop\n", "line 3: unknown statement \"loop\""},
        {"name A B\n", "line 1: unexpected \"B\""},
        {"frame at-y\n", "line 1: unknown word \"at-y\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CAniWriter::Program program;
        std::string strError;
        EXPECT_FALSE(CAniWriter::ParseDescription(c.text, program, strError));
        EXPECT_EQ(c.error, strError);
    }
}

// The longest allowed name passes and one more character fails; empty names, '!' and bytes above
// 0x7F are refused, while DEL and a double quote are accepted.
TEST(AniWriter, RefusesSoundNamesTheItemCannotCarry)
{
    const std::string strLongest(kAniSoundNameMax, 'S');
    struct Case
    {
        std::string name;
        bool ok;
    } cases[] = {{strLongest, true}, {strLongest + "S", false}, {"", false}, {"A!B", false}, {"A\x7F" "B", true},
                 {"A\xC3\xA9", false}, {"A\"B", true}, {"A!B C", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAniWriter::Program program;
        // A single otherwise default frame, so only the sound name decides whether Write succeeds.
        program.frames.resize(1);
        program.frames[0].sounds.push_back(c.name);
        std::vector<BYTE> bytes;
        std::string strError;
        EXPECT_EQ(c.ok, CAniWriter::Write(program, bytes, strError)) << strError;
    }
}
} // namespace
