// The sound tools: recipes and note lists are read strictly (each fault named with its file
// and line), their WAV and Ogg Vorbis files read back through the game's own readers with
// the samples the source describes, and the same source always gives the same bytes.
#include "orv32/libs/DSndMgr/DecodeOggVorbisMemory.h"
#include "orv32/libs/DSndMgr/WavImage.h"
#include "tools/content/CMusicScore.h"
#include "tools/content/CSoundRecipe.h"
#include "tools/content/ContentAudioFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The peak of the samples in [first, last).
int Peak(const std::vector<int16_t>& s, size_t nFirst, size_t nLast)
{
    // Starts at zero, so an empty span, or one starting past the end, gives 0. The loop also stops
    // at s.size(), so nLast may run past the samples. Casting to int before std::abs lets -32768
    // count as 32768.
    int n = 0;
    for (size_t i = nFirst; i < nLast && i < s.size(); ++i)
        n = std::max(n, std::abs((int)s[i]));
    return n;
}

// Zero crossings upward per second: the frequency of a plain tone.
double Frequency(const std::vector<int16_t>& s, int nRate)
{
    // Counts steps from a negative sample to a non-negative one, which a plain tone makes once per
    // cycle. It then divides by the duration, s.size()/nRate. Example: 4000 samples at 8000 Hz
    // last 0.5 s; a 500 Hz tone crosses about 250 times, and 250 * 8000 / 4000 = 500.
    int nCross = 0;
    for (size_t i = 1; i < s.size(); ++i)
        nCross += s[i - 1] < 0 && s[i] >= 0;
    return nCross * (double)nRate / s.size();
}

TEST(SoundRecipe, TonesFollowOneAnotherAndKeepTheirPitch)
{
    CSoundRecipe recipe;
    std::string strError;
    ASSERT_TRUE(recipe.Parse("# two beeps and a gap\nrate 8000\ngain 1\n"
                             "sine freq=500 len=0.5 attack=0 release=0\n"
                             "sine freq=1000 at=0.75 len=0.25 vol=0.5 attack=0 release=0\n",
                             "beep.snd", strError))
        << strError;
    std::vector<int16_t> s = recipe.Render();
    // The first tone fills 0 to 0.5 s. The second, placed by at=0.75, ends at 1.0 s, so the result
    // is 8000 samples at rate 8000: the rendered length runs to the end of the last tone.
    ASSERT_EQ(8000u, s.size());
    // gain 1 with the default volume gives full scale. vol=0.5 then halves the second tone's peak
    // to about 16384.
    EXPECT_NEAR(32767, Peak(s, 0, 4000), 200);
    EXPECT_EQ(0, Peak(s, 4000, 6000)); // the gap before the explicit start
    EXPECT_NEAR(16384, Peak(s, 6000, 8000), 200);
    // Only the first tone's 4000 samples are measured, so the 1000 Hz tone cannot raise the count.
    EXPECT_NEAR(500, Frequency(std::vector<int16_t>(s.begin(), s.begin() + 4000), 8000), 5);

    // Written as WAV, the game's reader sees 16-bit mono at the recipe's rate.
    std::vector<uint8_t> wav = content::MakeWav16(s, recipe.GetRate());
    WAVEFORMATEX format = {};
    const BYTE* pData = nullptr;
    DWORD dwBytes = 0;
    ASSERT_TRUE(ParseWavImage(wav.data(), (DWORD)wav.size(), &format, &pData, &dwBytes));
    EXPECT_EQ(1, format.nChannels);
    EXPECT_EQ(16, format.wBitsPerSample);
    EXPECT_EQ(8000u, format.nSamplesPerSec);
    // 8000 mono samples at two bytes each.
    EXPECT_EQ(16000u, dwBytes);
}

TEST(SoundRecipe, FaultsNameTheFileAndLine)
{
    const struct
    {
        const char* pszText;
        const char* pszError;
    } kCases[] = {
        {"\nhum freq=3 len=1\n", "x.snd:2: unknown word 'hum' (rate, gain, sine, square, saw, triangle or noise)"},
        {"sine freq=440\n", "x.snd:1: a tone needs len=<seconds>"},
        {"square len=0.1\n", "x.snd:1: a tone needs freq=<Hz>"},
        {"sine freq=440 len=0.1 pan=3\n", "x.snd:1: unknown key 'pan' (at, len, freq, to, vol, attack, release)"},
        {"sine freq=440 len=abc\n", "x.snd:1: len must be a number from 0.001 to 120.0, found 'abc'"},
        {"sine freq=440 len=0.1 vol=2\n", "x.snd:1: vol must be a number from 0.000 to 1.000, found '2'"},
        {"sine freq=440 len\n", "x.snd:1: expected key=value, found 'len'"},
        {"sine freq=440 len=0.1\nrate 8000\n", "x.snd:2: rate must come before the first tone"},
        {"rate 100\n", "x.snd:1: rate takes one number from 8000 to 48000"},
        {"sine freq=9 len=100\nsine freq=9 len=30\n", "x.snd:2: the sound would last longer than 120 seconds"},
        {"# nothing\n", "x.snd:1: the recipe has no tone"},
    };
    for (const auto& c : kCases)
    {
        CSoundRecipe recipe;
        std::string strError;
        EXPECT_FALSE(recipe.Parse(c.pszText, "x.snd", strError)) << c.pszText;
        EXPECT_EQ(c.pszError, strError) << c.pszText;
    }
}

TEST(MusicScore, NotesAndVoicesBecomeOggTheGameDecodes)
{
    double dFreq = 0;
    // Frequencies follow equal temperament from A4 = 440 Hz. C#5 is four semitones up, 440 *
    // 2^(4/12) ≈ 554.37, and Bb3 is eleven down, 440 * 2^(-11/12) ≈ 233.08.
    EXPECT_TRUE(CMusicScore::NoteFrequency("A4", dFreq));
    EXPECT_DOUBLE_EQ(440, dFreq);
    EXPECT_TRUE(CMusicScore::NoteFrequency("C#5", dFreq));
    EXPECT_NEAR(554.37, dFreq, 0.01);
    EXPECT_TRUE(CMusicScore::NoteFrequency("Bb3", dFreq));
    EXPECT_NEAR(233.08, dFreq, 0.01);
    // Each of these must be rejected: an unknown letter, no octave, octave 9, a double sharp and a
    // lowercase letter.
    for (const char* psz : {"H4", "A", "A9", "C##4", "a4"})
        EXPECT_FALSE(CMusicScore::NoteFrequency(psz, dFreq)) << psz;

    CMusicScore score;
    std::string strError;
    ASSERT_TRUE(score.Parse("tempo 120 # two beats a second\nrate 11025\n"
                            "voice lead sine vol=1\nvoice bass triangle\n"
                            "lead A4:1 R:1 C#5:2   # a sharp is no comment\n"
                            "bass A2:2\n",
                            "t.mus", strError))
        << strError;
    std::vector<int16_t> s = score.Render();
    // At tempo 120 a beat lasts 0.5 s. The lead's 1 + 1 + 2 beats last 2 s, longer than the bass's
    // 1 s, which gives 2 * 11025 samples.
    ASSERT_EQ(2u * 11025, s.size()); // four beats of the longest voice
    EXPECT_GT(Peak(s, 0, 5500), 1000);
    // Samples 5600 to 5800 lie in the lead's rest, the second beat starting near sample 5512,
    // where only the bass still sounds.
    EXPECT_LT(Peak(s, 5600, 5800), Peak(s, 0, 5500)); // only the bass under the rest

    std::vector<uint8_t> ogg, again;
    ASSERT_TRUE(content::MakeOggVorbis(s, score.GetRate(), ogg, strError)) << strError;
    ASSERT_TRUE(content::MakeOggVorbis(s, score.GetRate(), again, strError));
    // Two encodings of the same samples must be byte-identical.
    EXPECT_EQ(ogg, again);
    WAVEFORMATEX* pFormat = nullptr;
    BYTE* pPcm = nullptr;
    DWORD dwBytes = 0;
    ASSERT_EQ(OGGDEC_OK, DecodeOggVorbisMemory(ogg.data(), (DWORD)ogg.size(), &pFormat, &pPcm, &dwBytes,
                                               OGGDEC_NEVER_HALVE, 0));
    // The reader's output must be 16-bit mono at the source's rate, two bytes per source sample.
    EXPECT_EQ(s.size() * 2, dwBytes);
    EXPECT_EQ(11025u, pFormat->nSamplesPerSec);
    EXPECT_EQ(1, pFormat->nChannels);
    // The decoder's format and PCM buffers are released with delete and delete[] respectively.
    delete pFormat;
    delete[] pPcm;
}

TEST(MusicScore, FaultsNameTheFileAndLine)
{
    const struct
    {
        const char* pszText;
        const char* pszError;
    } kCases[] = {
        {"lead A4:1\n", "m.mus:1: unknown voice or word 'lead' (declare voices with 'voice' first)"},
        {"voice lead sine\nlead H4:1\n", "m.mus:2: 'H4' is no note (C4, F#3, Bb5 or R)"},
        {"voice lead sine\nlead A4\n", "m.mus:2: expected <note>:<beats>, found 'A4'"},
        {"voice lead sine\nlead A4:0\n", "m.mus:2: expected <note>:<beats>, found 'A4:0'"},
        {"voice lead flute\n", "m.mus:1: unknown wave 'flute'"},
        {"voice a sine\nvoice a saw\n", "m.mus:2: voice 'a' is declared twice"},
        {"voice a sine pan=1\n", "m.mus:1: unknown voice key 'pan=1' (vol, attack, release)"},
        {"voice a sine\na A4:1\ntempo 90\n", "m.mus:3: tempo must come before the first note"},
        {"voice a sine\na R:4\n", "m.mus:2: the score has no note"},
    };
    // As with the recipe, messages are compared whole. Zero beats gets the same message as a
    // missing colon, and a voice of rests only counts as having no note.
    for (const auto& c : kCases)
    {
        CMusicScore score;
        std::string strError;
        EXPECT_FALSE(score.Parse(c.pszText, "m.mus", strError)) << c.pszText;
        EXPECT_EQ(c.pszError, strError) << c.pszText;
    }
}
} // namespace
