// The cities of the freight line: each with a token price, the piece type it brings, its
// water (colour, wave frequency and depth) and whether its sign was shown in this game;
// the current city and the move to the next owned one. One global instance (g_CityMgr).
// Stand-in until the cities land: the table stays empty, so there is no current city (no
// sign opens, the water keeps its colour). Main thread only.
#pragma once

#include "platform/WinTypes.h"

// The city sign: object id, depth, logic; the transition sprite's id.
const int kCitySignId = 3601;
const int kCitySignDepth = 2000;
extern const char* const kCitySignLogic;
const int kCityCount = 10;

class CCity
{
public:
    int GetNumber() const { return m_nNumber; }
    int GetPieceType() const { return m_nPieceType; }
    DWORD GetWaterColour() const { return m_dwWaterColour; }
    int GetWaveFrequency() const { return m_nWaveFrequency; }
    int GetWaveDepth() const { return m_nWaveDepth; }
    bool IsSignShown() const { return m_bSignShown; }
    void SetSignShown(bool bShown) { m_bSignShown = bShown; }

private:
    int m_nNumber = 0;
    int m_nPieceType = 0;
    bool m_bSignShown = false;
    DWORD m_dwWaterColour = 0xFF0000;
    int m_nWaveFrequency = 50;
    int m_nWaveDepth = 50;
};

class CCityMgr
{
public:
    // Every record empty, no current city.
    void Clear() { m_nCurrent = 0; }
    // A new game's table: cities 1 and 2 owned, city 1 current. True.
    bool InitTable();
    // The record of city 1..10, else null.
    CCity* GetCity(int nNumber);
    // The current city's record; null when there is none.
    CCity* GetCurrent();
    // Moves on to the next owned city; false, nothing changed, when none is owned.
    bool NextUnlocked();
    // The current city's picture into the side panel's fixed layer.
    void DrawInterface() {}
    int CountUnlocked() const { return 0; }

    // The block of the save body; null (no block) until the cities land.
    BYTE* Save(BYTE* pPos) const;
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    int m_nCurrent = 0;
};

// The city sign's buttons (43110, 43111): the sign closes.
void CitySignOnButton(UINT nCommand);

extern CCityMgr g_CityMgr;
