// Worlds: the bytes are loaded as a world archive item over the view, as a play screen loads
// its world, with the tile sets "TILES" and "FUZZ" and the logic "test" that the seeds name.
// Then the view scrolls over it while the world and its objects are drawn each frame, and a
// mover walks, falls, climbs and sweeps through the tiles, as the tile collision of a
// world sprite does.
#include "orv32/CDynamicMgr.h"
#include "orv32/CSprite.h"
#include "orv32/CWorldMgr.h"
#include "tests/fuzz/support/FuzzArchive.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzArchive archive(pData, nSize, "WLD");
    if (!archive.GetItem())
        return 0;
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!engine.IsStarted())
        return 0;
    engine.AddImageSet("TILES", 4, 16, 16);
    engine.AddImageSet("FUZZ", 2, 12, 20);
    engine.AddIdleLogic("test");
    CWorldMgr* pWorld = engine.Orv()->GetWorldMgr();
    RECT rcView = {0, 0, kFuzzPageWidth - 1, kFuzzPageHeight - 1};
    if (pWorld->Load(archive.GetItem(), rcView) != 1 || !pWorld->HasWorld())
        return 0;
    CSprite* pMover = engine.Orv()->GetDynamicMgr()->CreateByLogicName(99, 40, 40, 0, "test", DYNF_WORLD);
    if (pMover)
    {
        pMover->SetImageSet("FUZZ", 1);
        pMover->GetWorldBox() = RECT{-6, -20, 5, 0};
    }
    const int aanPositions[][2] = {{0, 0}, {100, 37}, {-50, 400}, {5000, 5000}};
    const int aanMoves[][3] = {{MOVE_GROUND, 12, 0}, {MOVE_FALLING, 0, 30}, {MOVE_RISING, -5, -40},
                               {MOVE_CLIMBING, 0, -8}, {MOVE_FREE, 70, 70}, {MOVE_AIRBORNE, -90, 10}};
    for (const auto& position : aanPositions)
    {
        pWorld->SetPosition(position[0], position[1]);
        engine.Frame();
        if (!pMover)
            continue;
        for (const auto& move : aanMoves)
        {
            pMover->SetWord(DYNW_MOVESTATE, move[0]);
            pWorld->MoveObject(pMover, pMover->GetX() + move[1], pMover->GetY() + move[2],
                               MOVEOPT_PLATFORMS | MOVEOPT_LADDERUP);
        }
        pWorld->DropToGround(pMover);
        pWorld->IsLineClear(pMover->GetX() - 100, pMover->GetY(), pMover->GetX() + 100, 8);
        pWorld->GetTileAttribute(pMover->GetX(), pMover->GetY());
    }
    engine.Frame();
    return 0;
}
