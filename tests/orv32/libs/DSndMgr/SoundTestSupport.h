// Shared fixture of the sound tests: a manager whose device renders only when the test pulls
// its mixer (44.1 kHz stereo), PCM and WAV builders, and a recorder of reported failures.
#pragma once

#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "orv32/libs/DSndMgr/CSoundMixer.h"
#include "orv32/libs/DSndMgr/DSReportError.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "orv32/libs/DSndMgr/IDirectSoundBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The output rate that the fixtures hand to IDirectSound::SetPulledOutput. It is also the default
// rate of the sounds built by Sound16.
const DWORD kTestRate = 44100;

// The structure is zero-filled first, so cbSize and any field not set here stay 0. For 2 channels
// of 16 bits, nBlockAlign is 4, and at 22050 that makes nAvgBytesPerSec 88200.
inline WAVEFORMATEX PcmFormat(WORD nChannels, DWORD dwRate, WORD nBits)
{
    WAVEFORMATEX f;
    memset(&f, 0, sizeof(f));
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = nChannels;
    f.nSamplesPerSec = dwRate;
    f.wBitsPerSample = nBits;
    f.nBlockAlign = (WORD)(nChannels * nBits / 8);
    f.nAvgBytesPerSec = dwRate * f.nBlockAlign;
    return f;
}

// The bytes are little-endian, low byte first. The cast to uint16_t before the shift keeps the
// high byte of a negative sample: -1 gives FF FF and 1000 gives E8 03.
inline std::vector<BYTE> Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<BYTE> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        bytes[2 * i] = (BYTE)(samples[i] & 0xFF);
        bytes[2 * i + 1] = (BYTE)((uint16_t)samples[i] >> 8);
    }
    return bytes;
}

// A RIFF/WAVE image: header, then each chunk (identifier, body) with its pad byte.
inline std::vector<BYTE> WavImage(const std::vector<std::pair<std::string, std::vector<BYTE>>>& chunks)
{
    // The four zero bytes after "RIFF" hold the size, which is written once every chunk has been
    // appended.
    std::vector<BYTE> image = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& chunk : chunks)
    {
        image.insert(image.end(), chunk.first.begin(), chunk.first.end());
        DWORD n = (DWORD)chunk.second.size();
        for (int i = 0; i < 4; ++i)
            image.push_back((BYTE)(n >> (8 * i)));
        image.insert(image.end(), chunk.second.begin(), chunk.second.end());
        // An odd body gets one pad byte, but the chunk's size field keeps the unpadded length.
        if (n & 1)
            image.push_back(0);
    }
    // The RIFF size counts everything after its own field. A single "data" chunk of 3 bytes makes
    // 12 + 8 + 3 + 1 = 24 bytes, so the size written is 16.
    DWORD riff = (DWORD)image.size() - 8;
    for (int i = 0; i < 4; ++i)
        image[4 + i] = (BYTE)(riff >> (8 * i));
    return image;
}

// The fmt chunk body is only the leading WAVEFORMAT_PCM_BYTES of the structure, the same span the
// tests compare after parsing.
inline std::vector<BYTE> FmtBody(const WAVEFORMATEX& f)
{
    std::vector<BYTE> body(WAVEFORMAT_PCM_BYTES);
    memcpy(body.data(), &f, WAVEFORMAT_PCM_BYTES);
    return body;
}

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pulled output is chosen before Init, and failures are routed to m_reports. TearDown
        // undoes these steps in reverse order.
        IDirectSound::SetPulledOutput(kTestRate);
        DSSetReportCallback(&SoundTest::OnReport, this);
        ASSERT_TRUE(m_mgr.Init(nullptr, DSSCL_PRIORITY, 0));
    }

    void TearDown() override
    {
        m_mgr.Shutdown();
        DSSetReportCallback(nullptr, nullptr);
        IDirectSound::SetPulledOutput(0);
    }

    // A 16-bit sound over the samples.
    CDirectSoundBuffer* Sound16(const std::vector<int16_t>& samples, WORD nChannels = 1, DWORD dwRate = kTestRate)
    {
        WAVEFORMATEX f = PcmFormat(nChannels, dwRate, 16);
        std::vector<BYTE> pcm = Pcm16(samples);
        return m_mgr.CreateBufferFromPcm(&f, pcm.data(), (DWORD)pcm.size(), DSB_SOUND_FLAGS, 0);
    }

    // nFrames stereo frames from the mixer, interleaved left, right.
    std::vector<int16_t> Render(DWORD nFrames)
    {
        // The fill value marks any sample that the mixer leaves unwritten, so such a sample cannot
        // pass for silence in a comparison.
        std::vector<int16_t> out(nFrames * 2, 0x5A5A);
        m_mgr.GetDevice()->GetMixer()->Render(out.data(), nFrames);
        return out;
    }

    static std::vector<int16_t> Left(const std::vector<int16_t>& frames)
    {
        std::vector<int16_t> left;
        for (size_t i = 0; i < frames.size(); i += 2)
            left.push_back(frames[i]);
        return left;
    }

    // The file and line arguments are ignored; only the HRESULT of each report is kept, in order.
    static void OnReport(void* pUser, const char*, int, HRESULT hr)
    {
        ((SoundTest*)pUser)->m_reports.push_back(hr);
    }

    CDirectSoundMgr m_mgr;
    std::vector<HRESULT> m_reports;
};
