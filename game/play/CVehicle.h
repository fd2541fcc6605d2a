// A vehicle of the station as the play screen's commands reach it. Stand-in until the
// vehicles land: the station builds none, so nothing ever holds one; each answer is the
// empty one. Main thread only.
#pragma once

class CPiece;
class CTrainCarGrid;

class CVehicle
{
public:
    // Screen position of the front car (the engine); the cars place themselves from it.
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    void SetPosition(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    // The current car when it is a grid car; null otherwise.
    CTrainCarGrid* GetLoadingCar() const { return nullptr; }
    // The debug fills of the loading car; false without one.
    bool FillLoadingCar() { return false; }
    bool FillLoadingCarButOne() { return false; }
    // The vehicle's state (2 loading).
    int GetState() const { return 0; }
    // Places the piece into the loading car at the screen point; true when the car took it.
    bool PlacePiece(CPiece*, int, int, bool, bool) { return false; }
    bool CanPlacePiece(CPiece*, int, int) const { return false; }
    // Packs the loading car's full rows; the rows newly packed.
    int PackFullRows(bool) { return 0; }

private:
    int m_nX = 0;
    int m_nY = 0;
};
