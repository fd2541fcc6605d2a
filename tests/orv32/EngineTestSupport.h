// Shared fixture of the engine's sound and animation tests: an engine root with a sound
// manager over a device that renders only when the test pulls its mixer, sounds made from
// constant PCM, the engine's last tick set by hand, and animations from the writer.
#pragma once

#include "orv32/CAni.h"
#include "orv32/CAniMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "orv32/libs/DSndMgr/CSoundMixer.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "tools/aniwriter/CAniWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

const DWORD kEngineTestRate = 44100;

void SetEngineLastTick(DWORD dwTick);

class EngineSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IDirectSound::SetPulledOutput(kEngineTestRate);
        ASSERT_TRUE(m_device.Init(nullptr, DSSCL_PRIORITY, 0));
        CSoundMgr::ResetEngineSoundState();
        SetEngineLastTick(0);
        AttachManagers();
        ASSERT_EQ(1, m_pSoundMgr->InitWithDevice(&m_device, TRUE));
    }

    void TearDown() override
    {
        DetachManagers();
        m_device.Shutdown();
        IDirectSound::SetPulledOutput(0);
        CSoundMgr::ResetEngineSoundState();
        SetEngineLastTick(0);
    }

    void AttachManagers();
    void DetachManagers();

    // A mono 16-bit sound of nSamples samples of nLevel, filed under the name.
    CSound* MakeSound(const char* pszName, int nLevel = 1000, DWORD nSamples = 64)
    {
        WAVEFORMATEX f;
        memset(&f, 0, sizeof(f));
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = 1;
        f.nSamplesPerSec = kEngineTestRate;
        f.wBitsPerSample = 16;
        f.nBlockAlign = 2;
        f.nAvgBytesPerSec = kEngineTestRate * 2;
        CSound* pSound = m_pSoundMgr->CreateSound(pszName, &f, nSamples * 2, 0x100EA);
        if (!pSound)
            return nullptr;
        void* p1;
        void* p2;
        DWORD n1, n2;
        CDirectSoundBuffer* pBuffer = pSound->GetBuffer();
        EXPECT_TRUE(pBuffer->Lock(0, nSamples * 2, &p1, &n1, &p2, &n2, 0));
        for (DWORD i = 0; i < n1 / 2; ++i)
            ((int16_t*)p1)[i] = (int16_t)nLevel;
        EXPECT_TRUE(pBuffer->Unlock(p1, n1, p2, n2));
        return pSound;
    }

    // nFrames stereo frames from the mixer, interleaved left, right.
    std::vector<int16_t> Render(DWORD nFrames)
    {
        std::vector<int16_t> out(nFrames * 2, 0);
        m_device.GetDevice()->GetMixer()->Render(out.data(), nFrames);
        return out;
    }

    // Whether anything is heard in the next few frames.
    bool Heard()
    {
        for (int16_t s : Render(4))
            if (s != 0)
                return true;
        return false;
    }

    // An animation from a description, not filed.
    static CAni* Compile(const char* pszDescription, CSoundMgr* pSoundMgr)
    {
        CAniWriter::Program program;
        std::string strError;
        std::vector<BYTE> bytes;
        EXPECT_TRUE(CAniWriter::ParseDescription(pszDescription, program, strError)) << strError;
        EXPECT_TRUE(CAniWriter::Write(program, bytes, strError)) << strError;
        CAni* pAni = new CAni;
        EXPECT_EQ(1, pAni->Parse(pSoundMgr, bytes.data(), (DWORD)bytes.size(), 0));
        return pAni;
    }

    CDirectSoundMgr m_device;
    COrv m_orv;
    CSoundMgr* m_pSoundMgr = nullptr;
    CAniMgr* m_pAniMgr = nullptr;
};
