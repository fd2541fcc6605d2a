// WAV images and files into sounds: the chunk walk, refusals of malformed and truncated
// images, and halving 16-bit PCM to 8 bits.
#include "SoundTestSupport.h"

#include "tests/TestTempDir.h"
#include "orv32/libs/DSndMgr/WavImage.h"

namespace
{
class WavSound : public SoundTest
{
protected:
    // The whole buffer is locked with no second region. Every byte is therefore expected in the
    // first pointer and length.
    std::vector<BYTE> BufferBytes(CDirectSoundBuffer* pSound)
    {
        void* p1 = nullptr;
        DWORD s1 = 0;
        EXPECT_TRUE(pSound->Lock(0, pSound->GetSize(), &p1, &s1, nullptr, nullptr, 0));
        std::vector<BYTE> bytes((BYTE*)p1, (BYTE*)p1 + s1);
        pSound->Unlock(p1, s1, nullptr, 0);
        return bytes;
    }
};

TEST_F(WavSound, MinimalImageAndOddChunkGiveTheDataAndTheFormat)
{
    WAVEFORMATEX f = PcmFormat(2, 22050, 16);
    const std::vector<BYTE> data = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<BYTE> odd = {9, 9, 9}; // padded to 4 bytes
    // The same image is built once without and once with a 3-byte LIST chunk between fmt and data.
    for (bool bOddChunk : {false, true})
    {
        SCOPED_TRACE(bOddChunk);
        std::vector<std::pair<std::string, std::vector<BYTE>>> chunks = {{"fmt ", FmtBody(f)}};
        if (bOddChunk)
            chunks.push_back({"LIST", odd});
        chunks.push_back({"data", data});
        std::vector<BYTE> image = WavImage(chunks);
        // The LIST chunk adds 8 bytes of identifier and size plus its 3-byte body padded to 4.
        EXPECT_EQ(44u + data.size() + (bOddChunk ? 8 + 4 : 0), image.size()); // 44-byte header

        CDirectSoundBuffer* pSound = m_mgr.CreateBufferFromWavImage(image.data(), (DWORD)image.size(),
                                                                    DSB_SOUND_FLAGS, 0);
        ASSERT_NE(nullptr, pSound);
        EXPECT_EQ(data.size(), pSound->GetSize());
        EXPECT_EQ(data, BufferBytes(pSound));
        WAVEFORMATEX got;
        ASSERT_TRUE(pSound->GetFormat(&got, sizeof(got)));
        EXPECT_EQ(0, memcmp(&f, &got, WAVEFORMAT_PCM_BYTES));
        EXPECT_EQ(0, got.cbSize);
        // Reloading the same image into the live sound also succeeds.
        EXPECT_TRUE(m_mgr.ReloadBufferFromWavImage(pSound, image.data(), (DWORD)image.size(), 0)); // not lost
        m_mgr.DeleteBuffer(pSound);
    }
}

TEST_F(WavSound, MalformedImagesAreRefused)
{
    WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    WAVEFORMATEX adpcm = f;
    adpcm.wFormatTag = 2;
    const std::vector<BYTE> data = {1, 2, 3, 4};
    std::vector<BYTE> notRiff = WavImage({{"fmt ", FmtBody(f)}, {"data", data}});
    notRiff[0] = 'X';
    std::vector<BYTE> notWave = WavImage({{"fmt ", FmtBody(f)}, {"data", data}});
    // Index 11 is the last letter of the "WAVE" tag.
    notWave[11] = 'X';
    std::vector<BYTE> dataTooLong = WavImage({{"fmt ", FmtBody(f)}, {"data", data}});
    // Byte 40 is the low byte of the data chunk's size. It follows the 12-byte RIFF header, the
    // fmt chunk and the data tag.
    dataTooLong[40] = 200; // the data chunk claims 200 bytes
    std::vector<BYTE> shortFmt = FmtBody(f);
    shortFmt.resize(14);
    struct Case
    {
        const char* name;
        std::vector<BYTE> image;
    } cases[] = {
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"format tag 2", WavImage({{"fmt ", FmtBody(adpcm)}, {"data", data}})},
        {"data before fmt", WavImage({{"data", data}, {"fmt ", FmtBody(f)}})},
        {"no data", WavImage({{"fmt ", FmtBody(f)}})},
        {"fmt of 14 bytes", WavImage({{"fmt ", shortFmt}, {"data", data}})},
        {"data past the end", dataTooLong},
        {"header only", std::vector<BYTE>({'R', 'I', 'F', 'F', 4, 0, 0, 0})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nullptr, m_mgr.CreateBufferFromWavImage(c.image.data(), (DWORD)c.image.size(), DSB_SOUND_FLAGS, 0));
    }
    // None of the refused images leaves a sound registered with the manager.
    EXPECT_EQ(nullptr, m_mgr.GetFirstSound());

    // Every truncation of a good image is refused, and nothing is read past its end.
    std::vector<BYTE> good = WavImage({{"fmt ", FmtBody(f)}, {"LIST", {1, 2, 3}}, {"data", data}});
    for (size_t n = 0; n < good.size(); ++n)
    {
        // Every length from 0 up to one byte short of the whole image is tried.
        std::vector<BYTE> cut(good.begin(), good.begin() + n); // its own block, so ASan sees the end
        WAVEFORMATEX got;
        const BYTE* pData = nullptr;
        // dwBytes starts at 7 and pData at null, so the checks below show that a refusal clears
        // both outputs.
        DWORD dwBytes = 7;
        EXPECT_FALSE(ParseWavImage(cut.data(), (DWORD)n, &got, &pData, &dwBytes)) << n;
        EXPECT_EQ(nullptr, pData);
        EXPECT_EQ(0u, dwBytes);
    }
    EXPECT_EQ(nullptr, m_mgr.CreateBufferFromWavImage(nullptr, 0, DSB_SOUND_FLAGS, 0));
}

TEST_F(WavSound, HalvingSixteenBitPcmToEightBits)
{
    WAVEFORMATEX f = PcmFormat(2, 22050, 16);
    std::vector<int16_t> samples(44100, 0);
    // At 16 bits to 8, -32768 maps to 0, 0 to 128, 32767 to 255 and -1 to 127. That is the high
    // byte offset by 128.
    samples[0] = -32768;
    samples[1] = 0;
    samples[2] = 32767;
    samples[3] = -1;
    std::vector<BYTE> image = WavImage({{"fmt ", FmtBody(f)}, {"data", Pcm16(samples)}});
    CDirectSoundBuffer* pSound = m_mgr.CreateBufferFromWavImage(image.data(), (DWORD)image.size(), DSB_SOUND_FLAGS,
                                                                DS_OPTION_TO8BIT);
    ASSERT_NE(nullptr, pSound);
    // 44100 16-bit samples become 44100 bytes. The stereo format at 22050 then has nBlockAlign 2
    // and 44100 bytes a second.
    EXPECT_EQ(44100u, pSound->GetSize());
    WAVEFORMATEX got;
    ASSERT_TRUE(pSound->GetFormat(&got, sizeof(got)));
    EXPECT_EQ(8, got.wBitsPerSample);
    EXPECT_EQ(44100u, got.nAvgBytesPerSec);
    EXPECT_EQ(2, got.nBlockAlign);
    std::vector<BYTE> bytes = BufferBytes(pSound);
    EXPECT_EQ(std::vector<BYTE>({0, 128, 255, 127, 128}), std::vector<BYTE>(bytes.begin(), bytes.begin() + 5));
    EXPECT_EQ(16, f.wBitsPerSample); // the caller's format is left alone

    // The manager's force-8-bit setting does the same; 8-bit sources stay as they are.
    m_mgr.SetForce8Bit(TRUE);
    CDirectSoundBuffer* pForced = m_mgr.CreateBufferFromWavImage(image.data(), (DWORD)image.size(), DSB_SOUND_FLAGS, 0);
    ASSERT_NE(nullptr, pForced);
    EXPECT_EQ(44100u, pForced->GetSize());
    WAVEFORMATEX f8 = PcmFormat(1, 22050, 8);
    const BYTE pcm8[] = {1, 2, 3};
    // An 8-bit source asked to go to 8 bits keeps its bytes exactly.
    CDirectSoundBuffer* p8 = m_mgr.CreateBufferFromPcm(&f8, pcm8, 3, DSB_SOUND_FLAGS, DS_OPTION_TO8BIT);
    ASSERT_NE(nullptr, p8);
    EXPECT_EQ(std::vector<BYTE>({1, 2, 3}), BufferBytes(p8));
}

TEST_F(WavSound, WavFilesLoadWholeAndMissingFilesGiveNothing)
{
    TestTempDir dir("quorvel-wav");
    std::string path = dir.Path() + "/beep.wav";
    WAVEFORMATEX f = PcmFormat(1, 11025, 8);
    std::vector<BYTE> image = WavImage({{"fmt ", FmtBody(f)}, {"data", {128, 200, 56}}});
    // The image is written to a real file so that the file loaders read it back.
    FILE* pFile = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, pFile);
    fwrite(image.data(), 1, image.size(), pFile);
    fclose(pFile);

    CDirectSoundBuffer* pSound = m_mgr.CreateBufferFromWavFile(path.c_str(), DSB_SOUND_FLAGS, 0);
    ASSERT_NE(nullptr, pSound);
    EXPECT_EQ(std::vector<BYTE>({128, 200, 56}), BufferBytes(pSound));
    EXPECT_TRUE(m_mgr.ReloadBufferFromWavFile(pSound, path.c_str(), 0));
    // A path that does not exist gives no sound.
    EXPECT_EQ(nullptr, m_mgr.CreateBufferFromWavFile((dir.Path() + "/none.wav").c_str(), DSB_SOUND_FLAGS, 0));
}
} // namespace
