// A loaded game's whole save body: the bytes are the plain body, scrambled into a save
// file's image as the game manager writes one, read back through the manager's reader of
// save images, and handed to the play screen's LoadGameData with the game's logics
// registered on a running engine that holds the train cars' image sets (a grid car loads
// only with its body frame). A body that loads must be a game the game can save and
// load again: it is written, the written body loads, and writing that gives the same bytes
// (a trap otherwise). Then it plays a few frames of its objects and is written again; every
// object is cleared afterwards.
#include "data/ZorEnc.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/player/SaveGameFile.h"
#include "tests/fuzz/support/FuzzPlay.h"
#include "tests/fuzz/support/FuzzTrainCars.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// What the play screen updates each frame of the objects a body brings.
void UpdatePlayObjects()
{
    g_PieceBelts[kMainBelt].Update();
    g_PowerupMgr.Update();
    g_TrainMgr.Update();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > (size_t)kMaxSaveBody)
        return 0;
    static std::vector<BYTE> s_image(kSaveFileSize);
    static std::vector<BYTE> s_body(kSaveFileSize);
    // The scrambler key of save games is 0.
    if (!ZorEncEncode(pData, (int)nSize, (char*)s_image.data(), kSaveFileSize, 0))
        return 0;
    s_image[kSaveVersionOffset] = (BYTE)kSaveVersion;
    s_image[kSaveModeOffset] = (BYTE)(nSize & 1);
    int nMode = 0, nLength = 0;
    if (!ReadSaveGameImage(s_image.data(), s_body.data(), &nMode, &nLength))
        return 0;
    CFuzzPlayEngine engine;
    if (!engine.IsStarted() || !AddTrainCarSets(engine))
        return 0;
    g_nGameMode = nMode;
    CPlayState* pPlay = new CPlayState;
    if (pPlay->LoadGameData(s_body.data(), nLength))
    {
        // Accepted, then saved, then loaded again: accepted and equal.
        static std::vector<BYTE> s_saved(kSaveFileSize), s_again(kSaveFileSize);
        const BYTE* pSaved = pPlay->SaveGameData(s_saved.data(), kSaveFileSize);
        if (!pSaved)
            __builtin_trap();
        const int nSaved = (int)(pSaved - s_saved.data());
        if (!pPlay->LoadGameData(s_saved.data(), nSaved))
            __builtin_trap();
        const BYTE* pAgain = pPlay->SaveGameData(s_again.data(), kSaveFileSize);
        if (!pAgain || pAgain - s_again.data() != nSaved || memcmp(s_saved.data(), s_again.data(), (size_t)nSaved) != 0)
            __builtin_trap();

        engine.RunGameFrames(3, 40, UpdatePlayObjects);
        pPlay->SaveGameData(s_again.data(), kSaveFileSize);
    }
    delete pPlay;
    g_PieceBelts[kMainBelt].Init(false);
    g_TrainMgr.Clear();
    g_PowerupMgr.Init();
    g_bPieceHeld = false;
    g_nPlaySubState = 0;
    return 0;
}
