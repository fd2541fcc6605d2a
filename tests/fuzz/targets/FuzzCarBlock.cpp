// A train car's block as a vehicle's block holds it: the car's type word, then the car's
// own block. The car is made by the factory and loaded for a stand-in vehicle, then used as
// the station uses it (a frame's update with the timer running, a placement, the packed
// rows, the debug fills, the overlay recomposed) and saved again. The engine with the car
// bodies' sets is made once for the process: the sets are read, never changed, by a car.
#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/PieceShapes.h"
#include "game/play/trains/CTrainCarFactory.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/GameEngine.h"
#include "rez/RezFormat.h"
#include "tests/fuzz/support/FuzzTrainCars.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 4)
        return 0;
    CFuzzEngine& engine = CFuzzEngine::Kept(ORVF_NOSOUND, 32);
    static bool s_bSets = engine.IsStarted() && AddTrainCarSets(engine);
    if (!s_bSets)
        return 0;
    g_pOrv = engine.Orv();
    CVehicle vehicle;
    vehicle.SetPosition(160, 120);
    CTrainCarBase* pCar = CTrainCarFactory((int)RezFormat::GetU32(pData));
    if (pCar)
    {
        pCar->SetOwner(&vehicle);
        if (pCar->Load(pData + 4, pData + nSize))
        {
            pCar->Update();
            if (pCar->IsGridCar())
            {
                CTrainCarGrid* pGrid = static_cast<CTrainCarGrid*>(pCar);
                pGrid->StartTimer();
                pGrid->Update();
                CPiece* pPiece = CreatePiece(PIECE_DOUBLE);
                if (!pGrid->PlacePiece(pPiece, pGrid->GetColumnScreenX(2), pGrid->GetRowScreenY(2), true, true))
                    DestroyPiece(pPiece);
                pGrid->PackFullRows(true);
                pGrid->FillAlmostAll();
                pGrid->FillAllEmptyCells();
                pGrid->GetEfficiency();
                std::vector<BYTE> again((size_t)pGrid->GetSaveSize());
                pGrid->Save(again.data(), again.data() + again.size());
            }
            else
            {
                BYTE abAgain[kCarBaseBlockWords * 4];
                pCar->Save(abAgain, abAgain + sizeof(abAgain));
            }
            pCar->RedrawOverlay();
            engine.Frame();
        }
        pCar->Term();
        delete pCar;
    }
    engine.EndInput();
    g_pOrv = nullptr;
    return 0;
}
