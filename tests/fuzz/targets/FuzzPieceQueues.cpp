// The piece blocks of a loaded game's body, one target per block (FUZZ_QUEUE: 1 the belt,
// 2 the next-piece record, 3 the held piece): the bytes are read as the save body reads
// them into a running engine with the game's logics, the pieces ride, are held and burst
// for a few frames, and the block is written again.
#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/cargo/PieceLogic.h"
#include "game/play/screen/GameLogics.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const BYTE* pEnd = pData + nSize;
    if (FUZZ_QUEUE == 2)
    {
        CNextPiece next;
        if (next.Load(pData, pEnd))
        {
            next.ChooseNext();
            if (!next.IsTypeEnabled(next.GetType()) && next.GetType() != PIECE_DOUBLE &&
                (next.GetType() < PIECE_SQUARE || next.GetType() > PIECE_ZAGZIG))
                __builtin_trap();
            BYTE abAgain[kNextPieceBlockSize];
            next.Save(abAgain, abAgain + sizeof(abAgain));
        }
        return 0;
    }
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!engine.IsStarted())
        return 0;
    g_pOrv = engine.Orv();
    RegisterGameLogics(g_pOrv);
    g_nPlaySubState = PLAYSUB_PLAY;
    g_bPieceHeld = false;
    g_PieceBelts[kMainBelt].Init(false);
    g_PieceBelts[kSinglePieceQueue].Init(false);
    const BYTE* pRead = FUZZ_QUEUE == 1 ? g_PieceBelts[kMainBelt].Load(pData, pEnd) : LoadHeldPiece(pData, pEnd);
    if (pRead)
    {
        for (int i = 0; i < 8; ++i)
        {
            g_PieceBelts[kMainBelt].Update();
            engine.Frame();
        }
        std::vector<BYTE> again((size_t)g_PieceBelts[kMainBelt].GetSaveSize() + 12);
        g_PieceBelts[kMainBelt].Save(again.data(), again.data() + again.size());
        SaveHeldPiece(again.data(), again.data() + again.size());
        g_PieceBelts[kMainBelt].ExplodePieces(0, 10, 99);
        engine.Frame();
    }
    g_PieceBelts[kMainBelt].Init(false);
    g_PieceBelts[kSinglePieceQueue].Init(false);
    g_bPieceHeld = false;
    g_nPlaySubState = 0;
    g_pOrv = nullptr;
    return 0;
}
