// A started game (built content, memory display, a sound device that renders only on
// request) for the train cars: the car logic registered when the game layer has not, the
// level's loading time set, the main picture database holding one layout of the test's
// choice, and a stand-in vehicle to own the cars. Cars made here are deleted at the end.
#pragma once

#include "tests/game/shell/ShellHarness.h"

#include "game/play/cargo/CPiece.h"
#include "game/play/rules/CLevel.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CVehicle.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/sound/GameSounds.h"
#include "orv32/CImage.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"

#include <memory>
#include <vector>

class TrainCarTest : public ShellTest
{
protected:
    static int CarLogicStandIn(CDynamic*) { return 1; }

    void SetUp() override
    {
        IDirectSound::SetPulledOutput(22050);
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        CLogicMgr* pLogics = g_pOrv->GetLogicMgr();
        if (!pLogics->FindLogic(TRAIN_CAR_LOGIC_NAME))
            pLogics->AddLogic(CarLogicStandIn, TRAIN_CAR_LOGIC_NAME, 0);
        ResetSoundCueTimers();
        g_LevelState.Set(1, kModeCasual);
        g_bCustomPuzzleGame = false;
        g_nPlaySubState = 0;
        m_vehicle.SetPosition(486, 220);
        SetLayout(std::vector<BYTE>(kPictureMaskSize, 0), "Ada");
    }
    void TearDown() override
    {
        for (CTrainCarBase* pCar : m_cars)
        {
            pCar->Term();
            delete pCar;
        }
        m_cars.clear();
        g_PictureMgr.Term();
        g_nPlaySubState = 0;
        CSoundMgr::ResetEngineSoundState();
        ShellTest::TearDown();
        IDirectSound::SetPulledOutput(0);
    }

    // The main database holds this layout alone.
    void SetLayout(const std::vector<BYTE>& mask, const char* pszCreator)
    {
        g_PictureMgr.Init();
        ASSERT_NE(nullptr, g_PictureMgr.AddPicture(7, pszCreator, mask.data(), 0));
    }
    // A mask with the cells (column, row) of rows 0..nRows-1, columns 0..nColumns-1 blocked.
    static std::vector<BYTE> BlockedCorner(int nColumns, int nRows)
    {
        std::vector<BYTE> mask(kPictureMaskSize, 0);
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nColumns; ++c)
                mask[c + kPictureColumns * r] = 1;
        return mask;
    }

    // A grid car built from the database's layout, east-bound at index 1 unless said.
    CTrainCarGrid* NewGridCar(int nDirection = kDirectionEast, int nOrientation = kGridCarHorizontal, int nIndex = 1,
                              int nNumber = 2)
    {
        CTrainCarGrid* pCar = new CTrainCarGrid;
        m_cars.push_back(pCar);
        EXPECT_TRUE(pCar->CreateFromPicture(&m_vehicle, nIndex, nDirection, nOrientation, nNumber));
        return pCar;
    }
    template <class T>
    T* Keep(T* pCar)
    {
        m_cars.push_back(pCar);
        return pCar;
    }

    // The screen point of cell (column, row) of the car: its top-left pixel.
    static int CellX(const CTrainCarGrid* pCar, int c) { return pCar->GetColumnScreenX(c); }
    static int CellY(const CTrainCarGrid* pCar, int r) { return pCar->GetRowScreenY(r); }

    CVehicle m_vehicle;
    std::vector<CTrainCarBase*> m_cars;
};
