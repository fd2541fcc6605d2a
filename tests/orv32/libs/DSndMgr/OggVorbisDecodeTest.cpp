// Whole-stream Ogg Vorbis decoding: output size from "ORIGSIZE", rate halving, 8-bit
// output, refused input, and the decoder plug-in and its registration.
#include "orv32/libs/DSndMgr/CSoundDecoderList.h"
#include "orv32/libs/DSndMgr/CZorOggVorbisDecoderOrv32.h"
#include "orv32/libs/DSndMgr/DecodeOggVorbisMemory.h"
#include "tests/orv32/libs/DSndMgr/OggTestEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
struct Decoded {
    int result = -1;
    WAVEFORMATEX format = {};
    std::vector<unsigned char> pcm;
    bool outputsNull = false;
};

Decoded Decode(const std::vector<unsigned char>& data, long nMaxRate = OGGDEC_NEVER_HALVE, DWORD dwFlags = 0)
{
    Decoded d;
    // Non-null, non-zero starting values let outputsNull tell a decoder that wrote null, null and
    // 0 apart from one that left the out-parameters untouched.
    WAVEFORMATEX* pFormat = (WAVEFORMATEX*)1;
    BYTE* pPcm = (BYTE*)1;
    DWORD dwBytes = 1;
    d.result = DecodeOggVorbisMemory(data.data(), (DWORD)data.size(), &pFormat, &pPcm, &dwBytes, nMaxRate, dwFlags);
    // A refused decode must clear all three out-parameters, not just return an error code.
    d.outputsNull = !pFormat && !pPcm && dwBytes == 0;
    if (pFormat)
        d.format = *pFormat;
    if (pPcm)
        d.pcm.assign(pPcm, pPcm + dwBytes);
    // FreeDecoded is called on every path, whatever the result, so no test has to free the
    // decoder's buffers itself.
    CSoundDecoderBase::FreeDecoded(pFormat, pPcm);
    return d;
}

// Reads little-endian signed 16-bit samples: low byte, then high byte shifted by 8, cast to short
// so bytes 0xFF 0xFF give -1 rather than 65535. A trailing odd byte is dropped by the size / 2.
std::vector<int> Samples16(const std::vector<unsigned char>& pcm)
{
    std::vector<int> v(pcm.size() / 2);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = (short)(pcm[2 * i] | (pcm[2 * i + 1] << 8));
    return v;
}

// The header must be self-consistent PCM: block align is bytes per frame (mono 16-bit: 1 * 16 / 8
// = 2) and the average byte rate is rate times that (22050 * 2 = 44100).
void ExpectFormat(const WAVEFORMATEX& f, int nChannels, DWORD dwRate, int nBits)
{
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.nChannels, nChannels);
    EXPECT_EQ(f.nSamplesPerSec, dwRate);
    EXPECT_EQ(f.wBitsPerSample, nBits);
    EXPECT_EQ(f.nBlockAlign, nChannels * nBits / 8);
    EXPECT_EQ(f.nAvgBytesPerSec, dwRate * f.nBlockAlign);
    EXPECT_EQ(f.cbSize, 0);
}

// One second of a 440 Hz sine, mono at 22050 Hz, declaring its 16-bit size.
std::vector<unsigned char> MonoSecond(const char* pszOrigSize = "44100")
{
    // 22050 frames of one channel at 2 bytes each is 44100 bytes, hence the default size string.
    return oggtest::Encode(1, 22050, oggtest::Sine(1, 22050, 22050), pszOrigSize);
}
} // namespace

TEST(OggVorbisDecode, MonoFileDecodesToTheDeclaredSizeAndFollowsTheSource)
{
    // The declared 44100 bytes is exactly the stream's second of 16-bit mono, so neither padding
    // nor truncation applies.
    Decoded d = Decode(MonoSecond());
    ASSERT_EQ(d.result, OGGDEC_OK);
    ExpectFormat(d.format, 1, 22050, 16);
    ASSERT_EQ(d.pcm.size(), 44100u);

    std::vector<float> source = oggtest::Sine(1, 22050, 22050);
    std::vector<int> got = Samples16(d.pcm);
    double dError = 0;
    int nPeak = 0;
    for (size_t i = 0; i < got.size(); i++)
    {
        // Source samples are floats scaled by 32767 to the 16-bit range. Vorbis is lossy, so the
        // match is statistical: mean error under 2% of full scale, and a peak check that rejects
        // an output too quiet to follow the source.
        dError += std::abs(got[i] - source[i] * 32767.0);
        nPeak = std::max(nPeak, std::abs(got[i]));
    }
    EXPECT_LT(dError / got.size(), 0.02 * 32767);
    EXPECT_GT(nPeak, 0.45 * 32767);
}

// Every variant is checked against the plain 16-bit decode of the same file.
TEST(OggVorbisDecode, RateHalvingAndEightBitFollowThePlainDecode)
{
    struct Case {
        const char* name;
        int channels;
        long rate;
        long maxRate;
        DWORD flags;
        DWORD expectRate;
        size_t expectBytes;
    };
    // 11024 frames: ORIGSIZE is 22048 bytes mono, 44096 stereo.
    const Case cases[] = {
        {"never halve", 1, 22050, OGGDEC_NEVER_HALVE, 0, 22050, 22048},
        {"rate below the limit", 1, 22050, 22051, 0, 22050, 22048},
        {"rate at the limit, halved to an even rate", 1, 22050, 22050, 0, 11024, 11024},
        {"8-bit", 1, 22050, OGGDEC_NEVER_HALVE, OGGDEC_8BIT, 22050, 11024},
        {"8-bit halved", 1, 22050, 22050, OGGDEC_8BIT, 11024, 5512},
        {"stereo halved", 2, 44100, 44100, 0, 22050, 22048},
        {"stereo 8-bit halved", 2, 44100, 44100, OGGDEC_8BIT, 22050, 11024},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int nFrames = 11024;
        std::vector<unsigned char> file = oggtest::Encode(
            c.channels, c.rate, oggtest::Sine(c.channels, c.rate, nFrames),
            std::to_string(nFrames * c.channels * 2).c_str());
        // The plain decode (no halving, 16-bit) is the reference each variant is derived from, so
        // every variant sample must match it exactly, with no tolerance.
        Decoded plain = Decode(file);
        ASSERT_EQ(plain.result, OGGDEC_OK);
        std::vector<int> ref = Samples16(plain.pcm);

        bool b8Bit = (c.flags & OGGDEC_8BIT) != 0;
        // Halving is inferred from the expected rate differing from the source rate: a limit of
        // 22051 keeps 22050, while a limit of 22050 halves it to the even 11024, not 11025.
        bool bHalve = c.expectRate != (DWORD)c.rate;
        Decoded d = Decode(file, c.maxRate, c.flags);
        ASSERT_EQ(d.result, OGGDEC_OK);
        ExpectFormat(d.format, c.channels, c.expectRate, b8Bit ? 8 : 16);
        // Halving halves the frames and 8-bit halves the bytes per sample, so stereo 8-bit halved
        // gives 44096 / 2 / 2 = 11024 bytes.
        ASSERT_EQ(d.pcm.size(), c.expectBytes);

        // 8-bit bytes are unsigned and are widened directly to 0..255, with no sign handling.
        std::vector<int> got = b8Bit ? std::vector<int>(d.pcm.begin(), d.pcm.end()) : Samples16(d.pcm);
        for (size_t i = 0; i < got.size(); i++)
        {
            // Halving averages each channel over two consecutive frames.
            size_t frame = i / c.channels, channel = i % c.channels;
            // Output frame f is the integer mean of reference frames 2f and 2f+1 on the same
            // channel. For example, stereo i = 5 is frame 2, channel 1, averaging ref[9] and
            // ref[11].
            int nExpect = bHalve ? (ref[2 * frame * c.channels + channel] + ref[(2 * frame + 1) * c.channels + channel]) / 2
                                 : ref[i];
            if (b8Bit)
                nExpect = (nExpect + 32768) >> 8;
            ASSERT_EQ(got[i], nExpect) << "sample " << i;
        }
    }
}

TEST(OggVorbisDecode, EightBitIsCentredOn128AndClamped)
{
    // Full-scale square wave: the decoder overshoots past +-1.0, which must clamp, not wrap.
    std::vector<float> square(22050);
    for (size_t i = 0; i < square.size(); i++)
        square[i] = (i / 50) % 2 ? -1.0f : 1.0f;
    std::vector<float> silence(22050, 0.0f);
    Decoded loud = Decode(oggtest::Encode(1, 22050, square, "44100"), OGGDEC_NEVER_HALVE, OGGDEC_8BIT);
    Decoded quiet = Decode(oggtest::Encode(1, 22050, silence, "44100"), OGGDEC_NEVER_HALVE, OGGDEC_8BIT);
    ASSERT_EQ(loud.result, OGGDEC_OK);
    ASSERT_EQ(quiet.result, OGGDEC_OK);

    int nLow = 255, nHigh = 0;
    // Staying clear of both ends avoids start and end transients and keeps pcm[i + 1] inside the
    // 22050-byte output (44100 declared bytes halved for 8-bit).
    for (size_t i = 2000; i < 20000; i++)
    {
        nLow = std::min<int>(nLow, loud.pcm[i]);
        nHigh = std::max<int>(nHigh, loud.pcm[i]);
        // A wrapped negative peak would show up as a lone high byte among low ones.
        if (loud.pcm[i] > 200 && i > 0 && loud.pcm[i - 1] < 50 && loud.pcm[i + 1] < 50)
            FAIL() << "wrapped sample at " << i;
    }
    // Reaching both 0 and 255 shows the overshoot was clamped at each end.
    EXPECT_EQ(nLow, 0);
    EXPECT_EQ(nHigh, 255);
    // Digital silence must land exactly on the midpoint, (0 + 32768) >> 8 = 128.
    for (unsigned char b : quiet.pcm)
        ASSERT_EQ(b, 128);
}

TEST(OggVorbisDecode, OutputSizeFollowsOrigSizeTruncatedOrPaddedWithSilence)
{
    Decoded ref = Decode(MonoSecond());
    ASSERT_EQ(ref.result, OGGDEC_OK);

    // Larger than the file: the decoded second, then silence.
    for (DWORD dwFlags : {0u, (DWORD)OGGDEC_8BIT})
    {
        SCOPED_TRACE(dwFlags);
        // Declaring 88200 bytes, twice what the stream holds, forces padding. The 8-bit output
        // halves every byte count, so nHalf is 22050 there.
        Decoded d = Decode(MonoSecond("88200"), OGGDEC_NEVER_HALVE, dwFlags);
        ASSERT_EQ(d.result, OGGDEC_OK);
        size_t nHalf = dwFlags ? 22050 : 44100;
        ASSERT_EQ(d.pcm.size(), 2 * nHalf);
        // Padding is 0 for signed 16-bit and 128 for unsigned 8-bit.
        unsigned char silence = dwFlags ? 128 : 0;
        for (size_t i = nHalf; i < d.pcm.size(); i++)
            ASSERT_EQ(d.pcm[i], silence) << "byte " << i;
        bool bSound = false;
        // The first half must contain sound, so padding did not replace the decoded audio.
        for (size_t i = 0; i < nHalf; i++)
            bSound |= d.pcm[i] != silence;
        EXPECT_TRUE(bSound);
    }

    // Smaller: the surplus is dropped; an odd size keeps whole frames only.
    Decoded shorter = Decode(MonoSecond("1001"));
    ASSERT_EQ(shorter.result, OGGDEC_OK);
    ASSERT_EQ(shorter.pcm.size(), 1000u);
    EXPECT_TRUE(std::equal(shorter.pcm.begin(), shorter.pcm.end(), ref.pcm.begin()));
}

TEST(OggVorbisDecode, MissingZeroOrUnboundedOrigSizeIsRefused)
{
    // Besides absent, zero, negative and non-numeric sizes, a large value and one too long for any
    // 64-bit integer are refused.
    const char* values[] = {nullptr, "0", "-5", "abc", "268435457", "99999999999999999999"};
    for (const char* value : values)
    {
        SCOPED_TRACE(value ? value : "(none)");
        Decoded d = Decode(MonoSecond(value));
        // A bad size is its own status, distinct from OGGDEC_NOT_VORBIS, and still clears the
        // out-parameters.
        EXPECT_EQ(d.result, OGGDEC_NO_SIZE);
        EXPECT_TRUE(d.outputsNull);
    }
}

TEST(OggVorbisDecode, InputThatIsNotOggVorbisIsRefused)
{
    std::vector<unsigned char> good = MonoSecond();
    // The first 12 bytes of a WAV file: another container's header must not pass as Ogg.
    std::vector<unsigned char> riff = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'};
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"short text", {'h', 'e', 'l', 'l', 'o'}},
        {"long zeros", std::vector<unsigned char>(5000, 0)},
        {"WAV header", riff},
        {"cut inside the headers", std::vector<unsigned char>(good.begin(), good.begin() + 200)},
        {"junk, a whole chunk of it, before the stream",
         [&] {
             // A full kOggFeedBytes chunk of 'x' precedes a valid stream, and the decoder is
             // expected to refuse the input rather than find the stream after it.
             std::vector<unsigned char> v(kOggFeedBytes + good.size(), 'x');
             std::copy(good.begin(), good.end(), v.begin() + kOggFeedBytes);
             return v;
         }()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Decoded d = Decode(c.data);
        EXPECT_EQ(d.result, OGGDEC_NOT_VORBIS);
        EXPECT_TRUE(d.outputsNull);
    }
}

TEST(OggVorbisDecode, CorruptHeaderPagesAreRefusedAndCorruptAudioPagesSkipped)
{
    // Two seconds of noise span several audio pages.
    std::vector<float> noise(44100);
    unsigned int nSeed = 1;
    for (float& f : noise)
    {
        // A fixed-seed linear congruential step makes the noise, and so the encoded file,
        // identical on every run.
        nSeed = nSeed * 1103515245u + 12345u;
        // Fifteen bits above the low 16 give 0..32767, scaled to about -0.5..0.5.
        f = (float)((nSeed >> 16) & 0x7FFF) / 32768.0f - 0.5f;
    }
    std::vector<unsigned char> good = oggtest::Encode(1, 22050, noise, "88200");
    std::vector<oggtest::Page> pages = oggtest::Pages(good);
    // Page index 3 must exist for the audio-page case.
    ASSERT_GE(pages.size(), 5u);
    Decoded ref = Decode(good);
    ASSERT_EQ(ref.result, OGGDEC_OK);
    struct Case {
        const char* name;
        size_t page;
        int result;
    };
    const Case cases[] = {
        {"identification page", 0, OGGDEC_NOT_VORBIS},
        {"comment and codebook page", 1, OGGDEC_NOT_VORBIS},
        {"an audio page", 3, OGGDEC_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bad = good;
        // The change lands in the page body, leaving the page header itself unchanged.
        bad[pages[c.page].body + 5] ^= 0x5A; // the page checksum no longer matches
        Decoded d = Decode(bad);
        EXPECT_EQ(d.result, c.result);
        if (c.result != OGGDEC_OK)
        {
            EXPECT_TRUE(d.outputsNull);
            continue;
        }
        // The lost page's audio is missing; what came before it is untouched.
        ASSERT_EQ(d.pcm.size(), ref.pcm.size());
        // Only the first 1000 bytes are compared; they are expected to precede page 3's audio.
        EXPECT_TRUE(std::equal(d.pcm.begin(), d.pcm.begin() + 1000, ref.pcm.begin()));
        EXPECT_NE(d.pcm, ref.pcm);
    }
}

TEST(OggVorbisDecode, ChainedStreamsLeaveTheLastOne)
{
    std::vector<unsigned char> first = MonoSecond("1000");
    // The second stream differs in channels, rate and declared size, so the result shows which
    // stream's header and size won.
    std::vector<unsigned char> second = oggtest::Encode(2, 44100, oggtest::Sine(2, 44100, 4410), "2000", 7);
    std::vector<unsigned char> both = first;
    both.insert(both.end(), second.begin(), second.end());
    Decoded d = Decode(both);
    ASSERT_EQ(d.result, OGGDEC_OK);
    ExpectFormat(d.format, 2, 44100, 16);
    // 2000 is the second stream's size alone, not 1000 + 2000: the first stream's output is
    // discarded.
    EXPECT_EQ(d.pcm.size(), 2000u);

    // A broken second stream fails the whole call and frees the first one's output.
    std::vector<unsigned char> broken = first;
    // Only 100 bytes of the second stream, cutting it inside its headers.
    broken.insert(broken.end(), second.begin(), second.begin() + 100);
    Decoded b = Decode(broken);
    EXPECT_EQ(b.result, OGGDEC_NOT_VORBIS);
    EXPECT_TRUE(b.outputsNull);
}

TEST(SoundDecoder, OggDecoderRegistersByTypeAndExtensionAndAppliesItsSettings)
{
    CZorOggVorbisDecoderOrv32 ogg;
    EXPECT_EQ(ogg.GetTypeCode(), 0x4F4747u);
    EXPECT_STREQ(ogg.GetExtension(), ".OGG");

    CSoundDecoderList list;
    // Add returns 0 for null and for a decoder already listed, and 1 for a new one.
    EXPECT_EQ(list.Add(nullptr), 0);
    EXPECT_EQ(list.Add(&ogg), 1);
    EXPECT_EQ(list.Add(&ogg), 0);
    EXPECT_EQ(list.FindByTypeCode(0x4F4747), &ogg);
    // Extension lookup ignores case: ".ogg" finds the decoder that reports ".OGG".
    EXPECT_EQ(list.FindByExtension(".ogg"), &ogg);
    EXPECT_EQ(list.FindByTypeCode(0x574156), nullptr); // "WAV"
    EXPECT_EQ(list.FindByExtension(".WAV"), nullptr);

    CSoundDecoderBase* pDecoder = list.FindByTypeCode(0x4F4747);
    std::vector<unsigned char> file =
        oggtest::Encode(2, 44100, oggtest::Sine(2, 44100, 4410), std::to_string(4410 * 4).c_str());
    WAVEFORMATEX* pFormat = nullptr;
    BYTE* pPcm = nullptr;
    DWORD dwBytes = 0;
    ASSERT_TRUE(pDecoder->Decode(file.data(), (DWORD)file.size(), &pFormat, &pPcm, &dwBytes));
    EXPECT_EQ(pFormat->nSamplesPerSec, 44100u);
    EXPECT_EQ(dwBytes, 4410u * 4);
    CSoundDecoderBase::FreeDecoded(pFormat, pPcm);

    // The list holds this same object, so settings changed on ogg apply to calls through pDecoder.
    ogg.SetRateHalving(true);
    ogg.SetEightBit(true);
    ASSERT_TRUE(pDecoder->Decode(file.data(), (DWORD)file.size(), &pFormat, &pPcm, &dwBytes));
    EXPECT_EQ(pFormat->nSamplesPerSec, 22050u);
    EXPECT_EQ(pFormat->wBitsPerSample, 8);
    // Halving 4410 frames gives 2205, and at 8-bit stereo that is 2205 * 2 * 1 = 4410 bytes.
    EXPECT_EQ(dwBytes, 4410u);
    CSoundDecoderBase::FreeDecoded(pFormat, pPcm);

    const BYTE junk[] = {1, 2, 3};
    // On failure both out-pointers come back null.
    EXPECT_FALSE(pDecoder->Decode(junk, sizeof(junk), &pFormat, &pPcm, &dwBytes));
    EXPECT_EQ(pFormat, nullptr);
    EXPECT_EQ(pPcm, nullptr);

    // Remove mirrors Add: 1 the first time, 0 once the decoder is gone.
    EXPECT_EQ(list.Remove(&ogg), 1);
    EXPECT_EQ(list.Remove(&ogg), 0);
    EXPECT_EQ(list.FindByTypeCode(0x4F4747), nullptr);
}
