// A vehicle of the station as the play screen's commands reach it. Stand-in until the
// vehicles land: the station builds none, so nothing ever holds one; each answer is the
// empty one. Main thread only.
#pragma once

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

private:
    int m_nX = 0;
    int m_nY = 0;
};
