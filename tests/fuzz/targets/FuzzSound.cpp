// Sounds, one target per format (FUZZ_SOUND_EXT: "WAV" or "OGG"): the bytes become an
// engine sound as the game loads one from its archives (Ogg through the game's decoder,
// with its rate-halving and 8-bit settings picked from the input), then it is played once,
// panned and looping and the mixer renders it, as the audio callback would.
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "orv32/libs/DSndMgr/CSoundMixer.h"
#include "orv32/libs/DSndMgr/CZorOggVorbisDecoderOrv32.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "tests/fuzz/support/FuzzArchive.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
const DWORD kRenderFrames = 2048;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzArchive archive(pData, nSize, FUZZ_SOUND_EXT);
    if (!archive.GetItem())
        return 0;
    CFuzzEngine engine(0, 32);
    CSoundMgr* pSounds = engine.Orv()->GetSoundMgr();
    if (!engine.IsStarted() || !pSounds || !engine.Orv()->GetSoundDevice())
        return 0;
    CSound* pSound;
    if (strcmp(FUZZ_SOUND_EXT, "OGG") == 0)
    {
        CZorOggVorbisDecoderOrv32 decoder;
        decoder.SetRateHalving(nSize % 2 == 1);
        decoder.SetEightBit(nSize % 4 >= 2);
        pSound = pSounds->LoadFromRezItemWithDecoder("FUZZ", archive.GetItem(), &decoder);
    }
    else
        pSound = pSounds->LoadWavFromRezItem("FUZZ", archive.GetItem());
    if (!pSound)
        return 0;
    pSound->Play();
    pSound->PlayAt(40, kFuzzPageWidth / 2, 100, 100);
    pSound->PlayThrottled(-300, 2000, 150, TRUE);
    CSoundMixer* pMixer = engine.Orv()->GetSoundDevice()->GetDevice()->GetMixer();
    static int16_t s_aOut[kRenderFrames * 2];
    for (int n = 0; n < 3; ++n)
    {
        pMixer->Render(s_aOut, kRenderFrames);
        engine.Advance(50);
        pSounds->UpdateEffects();
    }
    pSound->StopAll();
    return 0;
}
