// The cities of the freight line: each with a token price, the piece type it brings, its
// water (colour, wave frequency and depth) and whether its sign was shown in this game;
// the current city and the move to the next owned one. One global instance (g_CityMgr),
// filled at every new game and saved with it; the sign and transition sprites' logics.
// Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;

// The city sign: object id, depth, logic; its resume button; the transition sprite.
const int kCitySignId = 3601;
const int kCitySignDepth = 2000;
extern const char* const kCitySignLogic;
const int kCitySignX = 486;
const int kCitySignY = 240;
const int kCitySignButtonDy = 172;
const int kCitySignButtonDepth = 3001;
const int kCityTransitionId = 3602;
const int kCityTransitionX = 83;
const int kCityTransitionY = 76;
const int kCityTransitionDepth = 1;
extern const char* const kCityTransitionLogic;
const int kCityCount = 10;
// An empty record's water: blue, middling waves.
const DWORD kCityEmptyWaterColour = 16711680;
const int kCityEmptyWave = 50;
// GetCheapestLockedPrice when every city is owned.
const int kCityNoneLocked = 99999;
// The water of a city the game moves on to fades in over this time (ms).
const DWORD kCityNextWaterFade = 2000;
// The save block: the current number, then eight words per city.
const int kCityBlockWords = 1 + kCityCount * 8;
const int kCityBlockSize = kCityBlockWords * 4;

// Logic states of the city sign that others set or read.
const int kCitySignWaiting = 5;
const int kCitySignClosing = 18017;

class CCity
{
public:
    // Every field empty: number 0, not owned, blue water with middling waves.
    void Clear();
    void Set(int nNumber, int nPrice, int nPieceType, DWORD dwWaterColour, int nWaveFrequency, int nWaveDepth);

    int GetNumber() const { return m_nNumber; }
    int GetPrice() const { return m_nPrice; }
    int GetPieceType() const { return m_nPieceType; }
    DWORD GetWaterColour() const { return m_dwWaterColour; }
    int GetWaveFrequency() const { return m_nWaveFrequency; }
    int GetWaveDepth() const { return m_nWaveDepth; }
    bool IsUnlocked() const { return m_bUnlocked; }
    void SetUnlocked(bool bUnlocked) { m_bUnlocked = bUnlocked; }
    bool IsSignShown() const { return m_bSignShown; }
    void SetSignShown(bool bShown) { m_bSignShown = bShown; }

    // Eight words of the save block (the caller checks the room); a non-zero flag word
    // reads as set.
    BYTE* Save(BYTE* pPos) const;
    const BYTE* Load(const BYTE* pPos);

private:
    int m_nNumber = 0;
    int m_nPrice = 0;
    int m_nPieceType = 0;
    bool m_bUnlocked = false;
    bool m_bSignShown = false;
    DWORD m_dwWaterColour = kCityEmptyWaterColour;
    int m_nWaveFrequency = kCityEmptyWave;
    int m_nWaveDepth = kCityEmptyWave;
};

class CCityMgr
{
public:
    // Every record empty, no current city.
    void Clear();
    void Reset() { Clear(); }
    // A new game's table: cities 1 and 2 owned, city 1 current. True.
    bool InitTable();
    // The record of city 1..10, else null.
    CCity* GetCity(int nNumber);
    // The record at index 0..9, else null.
    CCity* GetCityByIndex(int nIndex);
    // The current city's record; null when there is none.
    CCity* GetCurrent();
    int GetCurrentNumber() const { return m_nCurrent; }
    // False, nothing changed, outside 1..10.
    bool SetCurrent(int nNumber);
    int GetCount() const { return kCityCount; }
    int CountUnlocked() const;
    // The lowest price among the cities not owned; kCityNoneLocked when all are owned.
    int GetCheapestLockedPrice() const;
    // Moves on to the next owned city after the current one (after 10 comes 1). A new city
    // brings the transition sprite, its water faded in over 2000 ms and its waves. False,
    // nothing changed, when none is owned.
    bool NextUnlocked();
    // The current city's picture into the fixed layer (bRedraw: stamped again although its
    // frame did not change); nothing without a current city.
    void DrawInterface(bool bRedraw = true);
    // The current city's water colour (faded in over dwFadeMs, 0 at once) and waves; false,
    // nothing set, without a current city.
    bool ApplyCurrentWater(DWORD dwFadeMs);
    // Creates the transition sprite unless one exists.
    void ShowTransition();

    // The block of the save body (kCityBlockSize bytes); null for a null buffer or, when
    // writing, one that ends before the block does. Load
    // refuses (null, nothing changed) a short block, a record that is not its row of the
    // table (number, price, piece type, water and waves; only the two flags are free),
    // city 1 or 2 not owned, and a current city outside 1..10 or not owned.
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    CCity m_aCities[kCityCount];
    int m_nCurrent = 0;
};

// The city sign's buttons (43110, 43111): while the sign is up, the current city is marked
// seen in the player's profile and the sign closes.
void CitySignOnButton(UINT nCommand);
// Takes the city sign and its buttons off the screen at once, without the fade-out and
// without asking for the next sub-state (the game is over).
void CloseCitySign();

int CitySignLogic(CDynamic* pObject);
int CityTransitionLogic(CDynamic* pObject);

extern CCityMgr g_CityMgr;
