/*
 * Gives the grid car's members fixed empty answers: placement, fit and fill queries fail or return
 * 0, the timer never starts, save and load return null, and any point reads as kCellOutside. Real
 * work happens in Clear, which resets the base car, the cargo grid, the packed-row flags, the
 * piece slots, the overlay pointers, the timer and label fields and the picture. The constructor,
 * Term and the destructor all reach Clear. GetPiece and GetImage read the stored fields, so after
 * Clear they give null.
 */
#include "game/play/CTrainCarGrid.h"

#include "game/play/CPiece.h"

// A shared count of grid-car images; nothing here changes it from 0.
int g_nGridCarImageCount = 0;

CTrainCarGrid::CTrainCarGrid() { Clear(); }
CTrainCarGrid::~CTrainCarGrid() { Term(); }
// Term only clears, so after Term a car holds the same values as a new one.
void CTrainCarGrid::Term() { Clear(); }
void CTrainCarGrid::Clear()
{
    // The base part is reset first, then this class's own fields.
    CTrainCarBase::Clear();
    m_nOrientation = 0;
    m_Grid.Clear();
    for (int& n : m_anPackedRows)
        n = 0;
    // The slots only lose their pointers; nothing here deletes the pieces.
    for (CPiece*& p : m_apPieces)
        p = nullptr;
    m_nPieceCount = 0;
    m_pOverlaySet = nullptr;
    m_pOverlayImage = nullptr;
    m_szBodySetName[0] = 0;
    m_bTimerRunning = false;
    m_dwTimeLeft = 0;
    m_dwLoadingTime = 0;
    m_nCarNumber = 0;
    m_dwLabelSerial = 0;
    m_nReserved = 0;
    m_dwTimeUsed = 0;
    m_Picture.Reset();
}
// The overlay image pointer, which is null after Clear.
CImage* CTrainCarGrid::GetImage() const { return m_pOverlayImage; }
bool CTrainCarGrid::ApplyImage(CSprite*) { return false; }
void CTrainCarGrid::Update() {}
bool CTrainCarGrid::RedrawOverlay() { return true; }
bool CTrainCarGrid::RefreshOverlay() { return true; }
BYTE* CTrainCarGrid::Save(BYTE*) const { return nullptr; }
const BYTE* CTrainCarGrid::Load(const BYTE*, const BYTE*) { return nullptr; }
bool CTrainCarGrid::CreateFromPicture(CVehicle*, int, int, int, int) { return false; }
bool CTrainCarGrid::PlacePiece(CPiece*, int, int, bool, bool) { return false; }
bool CTrainCarGrid::CanPlacePieceAt(const CPiece*, int, int) const { return false; }
bool CTrainCarGrid::IsFull() const { return false; }
int CTrainCarGrid::CountEmptyCells() const { return 0; }
int CTrainCarGrid::CountSingleHoles() const { return 0; }
bool CTrainCarGrid::OnlySingleHolesLeft() const { return false; }
int CTrainCarGrid::GetPercentFull() const { return 0; }
int CTrainCarGrid::PackFullRows(bool) { return 0; }
bool CTrainCarGrid::IsRowPacked(int) const { return false; }
bool CTrainCarGrid::FillNextEmptyCell(bool, int*, int*) { return false; }
bool CTrainCarGrid::FindFit(CPiece*, bool, bool*, bool*) { return false; }
bool CTrainCarGrid::FindSingleHole(int*, int*) const { return false; }
float CTrainCarGrid::GetEfficiency() const { return 0; }
bool CTrainCarGrid::StartTimer() { return false; }
bool CTrainCarGrid::StopTimer() { return false; }
bool CTrainCarGrid::AddTime(int) { return false; }
bool CTrainCarGrid::SubtractTime(int) { return false; }
int CTrainCarGrid::GetVehicleIndex() const { return -1; }
int CTrainCarGrid::GetGridPixelWidth() const { return 0; }
int CTrainCarGrid::GetGridPixelHeight() const { return 0; }
int CTrainCarGrid::GetColumnScreenX(int) const { return 0; }
int CTrainCarGrid::GetRowScreenY(int) const { return 0; }
// Every point reads as outside the grid.
DWORD CTrainCarGrid::GetCellAtPoint(int, int) const { return kCellOutside; }
bool CTrainCarGrid::FillAllEmptyCells() { return false; }
bool CTrainCarGrid::FillAlmostAll() { return false; }
bool CTrainCarGrid::FillRow(int) { return false; }
bool CTrainCarGrid::FillColumn(int) { return false; }
bool CTrainCarGrid::FillCross(int, int) { return false; }
void CTrainCarGrid::CreateRandomLayout() {}
void CTrainCarGrid::DumpLayout() const {}
void CTrainCarGrid::ComposeOverlay() {}
CPiece* CTrainCarGrid::GetPiece(int nIndex) const
{
    // An index outside 0..count-1 gives null; because Clear sets the count to 0, every index gives
    // null after it.
    return nIndex >= 0 && nIndex < m_nPieceCount ? m_apPieces[nIndex] : nullptr;
}
CSpriteNum* CTrainCarGrid::GetNumberLabel() const { return nullptr; }
CPictureMgr* CTrainCarGrid::GetPictureSource() { return nullptr; }
