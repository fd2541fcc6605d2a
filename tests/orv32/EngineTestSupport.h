// Shared fixture of the engine's sound and animation tests: the engine root started with a
// sound device that renders only when the test pulls its mixer, sounds made from
// constant PCM, the engine's last tick set by hand, and animations from the writer.
#pragma once

#include "orv32/CAni.h"
#include "orv32/CAniMgr.h"
#include "orv32/COrv.h"
#include "orv32/OrvTypes.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "orv32/libs/DSndMgr/CSoundMixer.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "tests/orv32/OrvTestSupport.h"
#include "tools/aniwriter/CAniWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The rate of the test sounds (the mixer resamples them to the device's rate).
const DWORD kEngineTestRate = 44100;

// Puts the engine's last logic tick at dwTick, as an updating logic pass would.
void SetEngineLastTick(DWORD dwTick);

class EngineSoundTest : public OrvTest::EngineTest
{
protected:
    void SetUp() override
    {
        OrvTest::EngineTest::SetUp();
        CSoundMgr::ResetEngineSoundState();
        Reinit(0);
    }

    void TearDown() override
    {
        OrvTest::EngineTest::TearDown();
        CSoundMgr::ResetEngineSoundState();
        SetEngineLastTick(0);
    }

    // (Re)starts the engine windowed with sound and the extra flags; the managers are new.
    void Reinit(DWORD dwExtraFlags)
    {
        InitWindowed(dwExtraFlags);
        m_pSoundMgr = m_pOrv->GetSoundMgr();
        m_pAniMgr = m_pOrv->GetAniMgr();
        if (!(dwExtraFlags & ORVF_NOSOUND))
            ASSERT_NE(nullptr, m_pSoundMgr->GetDevice());
        SetEngineLastTick(0);
    }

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
        m_pSoundMgr->GetDevice()->GetDevice()->GetMixer()->Render(out.data(), nFrames);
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

    CSoundMgr* m_pSoundMgr = nullptr;
    CAniMgr* m_pAniMgr = nullptr;
};
