// The first level played through the harness up to the moment the first car of the train
// stands loading, with the car at hand: its cells can be filled with SINGLE pieces to shape
// what is left, the belt can be emptied, and screen points of cells are worked out.
#pragma once

#include "tests/game/play/PlayHarness.h"

#include <utility>
#include <vector>

#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/cargo/PieceLogic.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

typedef std::pair<int, int> Cell;

class LoadingCarTest : public PlayTest
{
protected:
    // Plays until the first car loads; false when it did not within a minute. With a barge
    // level (up to kMaxBargeLevel) the player's barge is raised to it and the station set up
    // again before the train comes in, so the train has that level plus one cars.
    bool StartLoading(int nBargeLevel = -1)
    {
        if (!StartNewGame())
            return false;
        if (nBargeLevel >= 0)
        {
            while ((int)g_PlayerProgress.GetBargeLevel() < nBargeLevel && g_PlayerProgress.UpgradeBarge())
                ;
            if ((int)g_PlayerProgress.GetBargeLevel() != nBargeLevel || Sub() == PLAYSUB_PLAY)
                return false;
            g_TrainMgr.SetupStation(g_LevelState.GetTrackLayout(), nBargeLevel);
        }
        for (int i = 0; i < 1200 && !g_TrainMgr.IsAnyVehicleInState(kVehicleLoading); ++i)
            Frame(50);
        m_pVehicle = g_TrainMgr.GetVehicle(0);
        m_pCar = m_pVehicle ? m_pVehicle->GetLoadingCar() : nullptr;
        return m_pCar && m_pVehicle->GetState() == kVehicleLoading && Sub() == PLAYSUB_PLAY;
    }
    // As StartLoading, with both queues emptied and the belt paused, so that only the pieces
    // a test makes reach the car.
    bool StartQuietLoading()
    {
        if (!StartLoading())
            return false;
        EmptyBelt();
        g_PieceBelts[kMainBelt].Pause();
        return true;
    }
    const CCarGrid& Grid() const { return m_pCar->GetGrid(); }
    // The screen point that centres a w x h box whose top-left cell is (column, row).
    int PointX(int nColumn, int w = 1) const { return m_pCar->GetColumnScreenX(nColumn) + kCellPixels * w / 2; }
    int PointY(int nRow, int h = 1) const { return m_pCar->GetRowScreenY(nRow) + kCellPixels * h / 2; }
    // A SINGLE into every empty cell but the ones kept.
    void FillAllExcept(const std::vector<Cell>& keep)
    {
        for (int nRow = 0; nRow < Grid().GetHeight(); ++nRow)
            for (int nColumn = 0; nColumn < Grid().GetWidth(); ++nColumn)
            {
                bool bKeep = false;
                for (const Cell& c : keep)
                    bKeep = bKeep || (c.first == nColumn && c.second == nRow);
                if (bKeep || Grid().GetCell(nColumn, nRow) != kCellEmpty)
                    continue;
                CPiece* pSingle = CreatePiece(PIECE_SINGLE);
                if (!m_pCar->PlacePiece(pSingle, PointX(nColumn), PointY(nRow), true, false))
                    DestroyPiece(pSingle);
            }
    }
    // The first run of n empty cells side by side in a row, from the top.
    std::vector<Cell> FindEmptyRun(int n) const
    {
        for (int nRow = 0; nRow < Grid().GetHeight(); ++nRow)
            for (int nColumn = 0; nColumn + n <= Grid().GetWidth(); ++nColumn)
            {
                std::vector<Cell> run;
                for (int i = 0; i < n && Grid().GetCell(nColumn + i, nRow) == kCellEmpty; ++i)
                    run.push_back(Cell(nColumn + i, nRow));
                if ((int)run.size() == n)
                    return run;
            }
        return {};
    }
    void EmptyBelt()
    {
        for (int nQueue : {kMainBelt, kSinglePieceQueue})
        {
            CPieceBelt& belt = g_PieceBelts[nQueue];
            while (belt.GetCount() > 0)
            {
                if (CSprite* pSprite = belt.GetSprite(0))
                    g_pOrv->GetDynamicMgr()->DeleteObject(pSprite);
                belt.Remove(belt.GetAt(0));
            }
        }
    }
    // A held piece of the type and rotation (through the held piece's block), at the point.
    CSprite* HoldPiece(int nType, int nRotation, int x, int y)
    {
        BYTE abBlock[12] = {};
        abBlock[0] = (BYTE)nType;
        abBlock[4] = (BYTE)nRotation;
        if (!LoadHeldPiece(abBlock, abBlock + 12))
            return nullptr;
        SetMouse(x, y);
        Frame();
        return FindSpriteByIdAndState(kBeltPieceId, kPieceHeld);
    }

    CVehicle* m_pVehicle = nullptr;
    CTrainCarGrid* m_pCar = nullptr;
};
