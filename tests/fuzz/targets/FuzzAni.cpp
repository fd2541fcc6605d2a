// Animations: the bytes are filed as an engine animation as the game loads one from its
// archives (naming the test sounds "FUZZ_A" and "FUZZ_B" resolves them), then two sprites
// play it over the logic passes of forty frames, one from the start and one restarted half
// way, each drawn every frame, as a screen's sprites run their programs.
#include "orv32/CAniMgr.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CSprite.h"
#include "orv32/libs/DSndMgr/DSoundTypes.h"
#include "tests/fuzz/support/FuzzArchive.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
int AnimateLogic(CDynamic* pObj)
{
    static_cast<CSprite*>(pObj)->Animate();
    return 0;
}

void AddSound(CSoundMgr* pSounds, const char* pszName)
{
    WAVEFORMATEX format;
    memset(&format, 0, sizeof(format));
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 11025;
    format.wBitsPerSample = 8;
    format.nBlockAlign = 1;
    format.nAvgBytesPerSec = 11025;
    pSounds->CreateSound(pszName, &format, 256, 0x100EA);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzArchive archive(pData, nSize, "ANI");
    if (!archive.GetItem())
        return 0;
    CFuzzEngine engine(0, 32);
    if (!engine.IsStarted())
        return 0;
    COrv* pOrv = engine.Orv();
    if (pOrv->GetSoundMgr())
    {
        AddSound(pOrv->GetSoundMgr(), "FUZZ_A");
        AddSound(pOrv->GetSoundMgr(), "FUZZ_B");
    }
    engine.AddImageSet("FUZZ", 5, 8, 6);
    pOrv->GetLogicMgr()->AddLogic(AnimateLogic, "animate", 0);
    if (!pOrv->GetAniMgr()->AddFromRezItem("FUZZ", archive.GetItem()))
        return 0;
    CSprite* apSprites[2];
    for (int n = 0; n < 2; ++n)
    {
        apSprites[n] = pOrv->GetDynamicMgr()->CreateByLogicName(n + 1, 40 + 150 * n, 60, n, "animate", 0);
        if (!apSprites[n])
            return 0;
        apSprites[n]->SetImageSet("FUZZ", 1 + n);
    }
    apSprites[0]->SetAni("FUZZ", TRUE);
    for (int nFrame = 0; nFrame < 40; ++nFrame)
    {
        if (nFrame == 20)
            apSprites[1]->SetAni("FUZZ", FALSE);
        engine.Frame(nFrame % 7 == 0 ? 200 : 25);
    }
    return 0;
}
