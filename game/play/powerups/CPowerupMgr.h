// The cell power-ups of the loading cars (cash, token; time only rides on pieces), the hole
// icons on single holes and the rules for a time power-up riding on a belt piece. One
// global instance (g_PowerupMgr), cleared at every level reset; its slots hold icon sprites
// by serial. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CCarGrid;
class CImageSet;
class CPiece;
class CStartValues;
struct StartValue;

// Power-up kinds; 0 is a free slot (and a piece without a power-up).
const int kPowerupNone = 0;
const int kPowerupTime = 1;
const int kPowerupCash = 2;
const int kPowerupToken = 3;
const int kPowerupSlots = 8;
// The save block: the countdown, then five words for each slot.
const int kPowerupBlockSize = 164;
// Engine ids of the cell icons and the hole icons.
const int kPowerupIconId = 3501;
const int kPowerupHoleId = 3502;
// The logic value that makes an icon appear at once, without its fade-in.
const int kPowerupInstant = 7879;
// The icon logics' states (shown, fading in, fading out) and the length of their fades.
const int kPowerupIconShown = 5;
const int kPowerupIconFadingIn = 12041;
const int kPowerupIconFadingOut = 12049;
const int kThumbsUpShown = 15;
const DWORD kPowerupFadeMs = 350;

// The power-up sprites the play screen clears at a level's end, and the thumbs-up sign it
// creates at level set-up.
const int kPowerupPieceId = 1403;
const int kThumbsUpId = 3801;
extern const char* const kThumbsUpLogic;
extern const char* const kPowerupIconLogic;
extern const char* const kPowerupHoleLogic;

class CPowerupSlot
{
public:
    CPowerupSlot() { Clear(); }

    void Clear();
    bool IsActive() const { return m_nKind != kPowerupNone; }
    // Fills the slot and creates its icon; false, the slot left free, when the kind is not
    // cash or token or the icon cannot be made.
    bool Set(int nKind, int nAmount, int nVehicle, int nColumn, int nRow);
    // Ends the slot: an icon that is already fading out is left alone (true); any other
    // icon starts its fade-out and the slot is freed (true). A slot whose icon is gone is
    // freed too, and gives false.
    bool End();
    // The icon flies to its counter and pays on landing; the icon is deleted and the slot
    // freed. False for a free slot.
    bool Collect();
    // Creates the icon on the slot's cell; with bInstant it shows without fading in.
    bool CreateIcon(bool bInstant);

    int GetKind() const { return m_nKind; }
    int GetAmount() const { return m_nAmount; }
    int GetVehicle() const { return m_nVehicle; }
    int GetColumn() const { return m_nColumn; }
    int GetRow() const { return m_nRow; }
    DWORD GetIcon() const { return m_dwIcon; }

    // Five words: kind, amount, vehicle, column, row.
    BYTE* Save(BYTE* pPos) const;
    // Checks and takes the five words (no icon yet). Null, the slot unchanged, unless they
    // are all 0 (a free slot) or a cash or token power-up with its own amount (250, 1) on
    // vehicle 0 or 1 and a cell of the 20 x 20 grid.
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    int m_nKind;
    int m_nAmount;
    int m_nVehicle;
    int m_nColumn;
    int m_nRow;
    DWORD m_dwIcon;
};

class CPowerupMgr
{
public:
    CPowerupMgr() { Init(); }

    // Level reset: every slot and the spawn countdown cleared (icons untouched); installs
    // the grids' cell-covered report.
    void Init();
    // Once a frame: outside play sub-state 2 every slot ends; a countdown that runs out
    // runs the spawn check.
    void Update();
    // After every placement: slots end (the "not used" cue when one still showed), hole
    // icons, and a spawn check 600 ms later unless one is already pending.
    void OnPiecePlaced();
    // A piece covered the cell of the vehicle's loading car; true when a power-up there
    // was collected.
    bool OnCellCovered(int nVehicle, int nColumn, int nRow);
    // Every slot ends.
    void RemoveAll();
    void OnPickUp() {}
    // The spawn check: may put a cash or token power-up on a loading car; true when it did.
    bool CheckSpawn();
    // A cell of the grid that an empty-cell probe found and a piece of the newest belt
    // type can cover in some rotation; false when 99 probes gave none or a probe missed.
    bool FindSpawnCell(const CCarGrid& grid, int* pColumn, int* pRow) const;
    // Icons on the single holes of vehicle 0's loading car that have none; how many.
    int ShowHoleIcons(bool bInstant);
    // Deletes the hole icon at the cell of the loading car, if one is there.
    void RemoveHoleIcon(int nColumn, int nRow);
    // The loaded image set of a kind; null for other kinds or when it is not loaded.
    static CImageSet* GetKindImageSet(int nKind);

    const CPowerupSlot& GetSlot(int nIndex) const { return m_aSlots[nIndex]; }
    int CountActive() const;
    DWORD GetCountdown() const { return m_dwCountdown; }

    // Writes the kPowerupBlockSize-byte block, never past pEnd; null for null or when it
    // does not fit.
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    // Reads a block, never past pEnd, then recreates the icons at once and the hole icons.
    // Null, the manager unchanged, for a short block, a spawn countdown above 600 ms or a
    // damaged slot.
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    // The riding rule runs the cool-down; the tests set it (defined under tests/).
    friend bool ShouldPieceCarryPowerup(const CPiece* pPiece);
    friend class CPowerupMgrTestAccess;

    CPowerupSlot m_aSlots[kPowerupSlots];
    DWORD m_dwCountdown;

    // The belt pieces still to come before one may carry a time power-up. Program-wide: it
    // is neither reset per game (Init leaves it) nor saved; the run-wide start values put it
    // back.
    static int s_nRideCooldown;
    static const StartValue s_aStartValues[];
    static const CStartValues s_startValues;
};

extern CPowerupMgr g_PowerupMgr;

// Whether a new belt piece (other than a SINGLE) may carry a time power-up; draws from the
// game's random source and runs the program-wide cool-down.
bool ShouldPieceCarryPowerup(const CPiece* pPiece);
// Whether vehicle 0's loading car is in a state to take one: at most 92 % full, its timer
// running, and little time left or much time gone.
bool CanPieceCarryPowerup();
// The flight of a power-up from a point to its counter (time: to vehicle 0's car).
bool LaunchPowerupFlight(int nKind, int x, int y);
