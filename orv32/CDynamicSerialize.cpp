// Saved state of dynamic objects and sprites: the dynamic record, the logic record with its
// data block, the sprite record, and the relinking by serial after a load.
#include "orv32/CArchiver.h"
#include "orv32/CDynamic.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPlane.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CSprite.h"
#include "orv32/CWorldMgr.h"
#include "orv32/OrvStateFormat.h"

#include <cstdio>
#include <new>

namespace
{
// The nine fields go out as signed 32-bit values in the order ReadDraw's pointer array expects;
// writing stops at the first failure.
int WriteDraw(CArchiver* ar, const COrvDrawRecord& d)
{
    const int an[9] = {d.nX, d.nY, d.nLeft, d.nTop, d.nRight, d.nBottom, d.nWidth, d.nHeight, d.nState};
    for (int n : an)
        if (!ar->WriteS32(n))
            return 0;
    return 1;
}

// The largest distance from 0 of a drawn rectangle's edge read from a file: the dirty
// rectangles join two records and add one to their edges, which must stay within an int.
const long long kMaxDrawnCoord = 1LL << 29;

bool InDrawRange(long long n)
{
    // With edges within ±2^29, joining two records and adding one stays far below the int limit of
    // 2^31 - 1.
    return n >= -kMaxDrawnCoord && n <= kMaxDrawnCoord;
}

// A record as a draw leaves it: nothing drawn, or one rectangle (inclusive edges) whose
// position, width and height agree with its edges. The copies and erases use it as a
// rectangle, so a file's record is taken only in that form.
bool IsDrawRecord(const COrvDrawRecord& d)
{
    // State -1 means nothing was drawn; the other eight fields are then not checked.
    if (d.nState == -1)
        return true;
    // A rectangle with left 10, right 19, top 5 and bottom 5 must have x 10, y 5, width 10 and
    // height 1, or the record is refused.
    return d.nState == 0 && InDrawRange(d.nLeft) && InDrawRange(d.nTop) && InDrawRange(d.nRight) &&
           InDrawRange(d.nBottom) && d.nLeft <= d.nRight && d.nTop <= d.nBottom && d.nX == d.nLeft &&
           d.nY == d.nTop && (long long)d.nWidth == (long long)d.nRight - d.nLeft + 1 &&
           (long long)d.nHeight == (long long)d.nBottom - d.nTop + 1;
}

int ReadDraw(CArchiver* ar, COrvDrawRecord& d)
{
    // The record is read into a local, so d keeps its old value when a read fails or the check
    // refuses the record.
    COrvDrawRecord r;
    int* ap[9] = {&r.nX, &r.nY, &r.nLeft, &r.nTop, &r.nRight, &r.nBottom, &r.nWidth, &r.nHeight, &r.nState};
    for (int* p : ap)
        if (!ar->ReadS32(*p))
            return 0;
    if (!IsDrawRecord(r))
        return 0;
    d = r;
    return 1;
}

int WriteBox(CArchiver* ar, const RECT& rc)
{
    // The edges are written as left, top, right, bottom, the order ReadBox reads them; && stops at
    // the first failing write.
    return ar->WriteS32(rc.left) && ar->WriteS32(rc.top) && ar->WriteS32(rc.right) && ar->WriteS32(rc.bottom);
}

int ReadBox(CArchiver* ar, RECT& rc)
{
    int l, t, r, b;
    if (!ar->ReadS32(l) || !ar->ReadS32(t) || !ar->ReadS32(r) || !ar->ReadS32(b))
        return 0;
    // rc is assigned only once all four values have been read.
    rc = {l, t, r, b};
    return 1;
}

CDynamicMgr* ManagerOf(CDynamic* pObj)
{
    // Without a root there is no manager, so the link and target lookups after a read give null.
    return pObj->GetRoot() ? pObj->GetRoot()->GetDynamicMgr() : nullptr;
}

CString LogicName(CDynamic* pObj, CLogic* pLogic)
{
    CLogicMgr* pLogics = pObj->GetRoot() ? pObj->GetRoot()->GetLogicMgr() : nullptr;
    // An empty name stands for no logic, or for no logic manager to name it; a read skips an empty
    // name.
    return pLogics && pLogic ? pLogics->GetLogicName(pLogic) : CString("");
}
} // namespace

// Called once per phase, in order. PREPARE turns the link and target pointers into serials. WRITE
// puts out the dynamic record, then the logic record, then the logic's data object. READ takes
// them back in that order. AFTER_READ turns the serials back into pointers, once every object
// exists. Each phase also gives the logic its matching state notice. It returns 1, or 0 at the
// first failure.
int CDynamic::Serialize(CArchiver* ar, int nPhase, LPARAM nA, LPARAM nB)
{
    if (!ar)
        return 0;
    CDynamicMgr* pMgr = ManagerOf(this);
    switch (nPhase)
    {
    case SERIALIZE_PREPARE:
        // A pointer means nothing in a file, so the link is saved as its serial; 0 stands for no
        // link.
        m_dwLinkSerial = m_pLink ? m_pLink->GetSerial() : 0;
        // The logic runs before anything is written, so whatever it changes here is saved in the
        // record.
        RunLogicWithState(LOGIC_STATE_SAVEPREPARE);
        break;
    case SERIALIZE_WRITE:
    {
        // The order of fields from here to the three logic names is the record format, and READ
        // takes them in exactly this order. A change on one side must be made on the other.
        int nOk = WriteDraw(ar, m_oldDraw) && ar->WriteText(m_strName, STATE_TEXT_SIZE);
        // Only the low 32 bits of each word are stored. ReadS32 gives them back as a signed int,
        // so 0xFFFFFFFF returns as -1.
        for (int n = 0; nOk && n < DYN_GENERAL_WORDS; ++n)
            nOk = ar->WriteU32((DWORD)m_anWords[n]);
        nOk = nOk && WriteBox(ar, m_rcWorldBox) && WriteBox(ar, m_rcHitBox) && WriteBox(ar, m_rcBodyBox);
        for (int n = 0; nOk && n < DYN_EXTRA_WORDS; ++n)
            nOk = ar->WriteU32((DWORD)m_anExtra[n]);
        nOk = nOk && ar->WriteS32(m_nDrawOffsetX) && ar->WriteS32(m_nDrawOffsetY) && WriteDraw(ar, m_draw) &&
              ar->WriteU32(m_dwDrawFlags) && ar->WriteS32(m_nBlinkCountdown) && ar->WriteS32(m_nBlinkPeriod) &&
              ar->WriteS32(m_nDrawMode) && ar->WriteS32(m_nTint) && ar->WriteS32(m_nUseDrawMode) &&
              WriteBox(ar, GetClipRect()) && ar->WriteS32(m_nID) && ar->WriteU32(m_dwFlags) &&
              ar->WriteU32(m_dwLinkSerial) && ar->WriteText(LogicName(this, m_pHitLogic), STATE_TEXT_SIZE) &&
              ar->WriteText(LogicName(this, m_pTouchLogic), STATE_TEXT_SIZE) &&
              ar->WriteText(LogicName(this, m_pCollideLogic), STATE_TEXT_SIZE);
        if (!nOk)
            return 0;
        // The SAVED notice comes only after the whole record was written.
        RunLogicWithState(LOGIC_STATE_SAVED);
        break;
    }
    case SERIALIZE_READ:
    {
        // One buffer serves the name and, later, the three logic names.
        char szText[STATE_TEXT_SIZE];
        if (!ReadDraw(ar, m_oldDraw) || !ar->ReadText(szText, STATE_TEXT_SIZE))
            return 0;
        m_strName = szText;
        // A read returns 0 at the first short read; fields already read keep their new values.
        for (int n = 0; n < DYN_GENERAL_WORDS; ++n)
        {
            int v;
            if (!ar->ReadS32(v))
                return 0;
            m_anWords[n] = v;
        }
        if (!ReadBox(ar, m_rcWorldBox) || !ReadBox(ar, m_rcHitBox) || !ReadBox(ar, m_rcBodyBox))
            return 0;
        for (int n = 0; n < DYN_EXTRA_WORDS; ++n)
        {
            int v;
            if (!ar->ReadS32(v))
                return 0;
            m_anExtra[n] = v;
        }
        // The clip rectangle and the flags wait in locals until the whole group has been read; the
        // clip goes through SetClipRect.
        RECT rcClip;
        DWORD dwFlags;
        if (!ar->ReadS32(m_nDrawOffsetX) || !ar->ReadS32(m_nDrawOffsetY) || !ReadDraw(ar, m_draw) ||
            !ar->ReadU32(m_dwDrawFlags) || !ar->ReadS32(m_nBlinkCountdown) || !ar->ReadS32(m_nBlinkPeriod) ||
            !ar->ReadS32(m_nDrawMode) || !ar->ReadS32(m_nTint) || !ar->ReadS32(m_nUseDrawMode) ||
            !ReadBox(ar, rcClip) || !ar->ReadS32(m_nID) || !ar->ReadU32(dwFlags) || !ar->ReadU32(m_dwLinkSerial))
            return 0;
        SetClipRect(rcClip);
        // Where the object stands in the manager is where the loader filed it, whatever
        // the file says: a stored delete or never-listed flag would have the next logic
        // pass free an object that stays listed.
        m_dwFlags = (dwFlags & ~(DWORD)DYNF_MANAGER_STATE) | (m_dwFlags & DYNF_MANAGER_STATE);
        // The names come in the written order: hit, touch, collide. An empty name leaves that
        // logic as it is; a name the setter rejects fails the load.
        int (CDynamic::*apSet[3])(const char*) = {&CDynamic::SetHitLogicByName, &CDynamic::SetTouchLogicByName,
                                                   &CDynamic::SetCollideLogicByName};
        for (auto pSet : apSet)
        {
            if (!ar->ReadText(szText, STATE_TEXT_SIZE))
                return 0;
            if (szText[0] && !(this->*pSet)(szText))
                return 0;
        }
        // LOADED comes before AFTER_READ, so other objects' pointers are not yet restored when it
        // runs.
        RunLogicWithState(LOGIC_STATE_LOADED);
        break;
    }
    case SERIALIZE_AFTER_READ:
        // The lookup uses the saved map, which holds sleeping objects as well as listed ones, so a
        // link to a sleeper is restored. Serial 0 or no manager gives null.
        m_pLink = m_dwLinkSerial && pMgr ? pMgr->FindSaved(m_dwLinkSerial) : nullptr;
        RunLogicWithState(LOGIC_STATE_LINKED);
        break;
    default:
        break;
    }

    // The logic's part.
    CLogic* pLogic = m_pLogic;
    // Every phase reaches this point; an object without a logic returns 0 here, after its own
    // record for the phase was handled.
    if (!pLogic)
        return 0;
    switch (nPhase)
    {
    case SERIALIZE_PREPARE:
        // As with the link, the target is kept as a serial; 0 means none.
        pLogic->SetTargetSerial(pLogic->GetTarget() ? pLogic->GetTarget()->GetSerial() : 0);
        break;
    case SERIALIZE_WRITE:
    {
        int nOk = ar->WriteS32(pLogic->GetState()) && ar->WriteU32(pLogic->GetDelay()) &&
                  ar->WriteU32(pLogic->GetSkipFrames());
        for (int n = 0; nOk && n < LOGIC_STATE_WORDS; ++n)
            nOk = ar->WriteU32((DWORD)pLogic->GetWord(n));
        nOk = nOk && ar->WriteU32(pLogic->GetTargetSerial()) && ar->WriteU32(pLogic->GetDataSize());
        // The block is written only when it is not empty, because Write refuses a count of zero.
        if (nOk && pLogic->GetDataSize())
            nOk = ar->Write(pLogic->GetDataBlock(), pLogic->GetDataSize());
        if (!nOk)
            return 0;
        break;
    }
    case SERIALIZE_READ:
    {
        int nState;
        DWORD dwDelay, dwSkip, dwTarget, dwSize;
        // State, delay, skip and target wait in locals and are applied only after the size check;
        // the words are set as they are read.
        if (!ar->ReadS32(nState) || !ar->ReadU32(dwDelay) || !ar->ReadU32(dwSkip))
            return 0;
        for (int n = 0; n < LOGIC_STATE_WORDS; ++n)
        {
            int v;
            if (!ar->ReadS32(v))
                return 0;
            pLogic->SetWord(n, v);
        }
        if (!ar->ReadU32(dwTarget) || !ar->ReadU32(dwSize))
            return 0;
        // The stored size must fit what is left of the file before anything is allocated.
        if (dwSize > STATE_MAX_DATA_BLOCK || dwSize > ar->GetSize() - ar->GetPosition())
            return 0;
        pLogic->SetState(nState);
        pLogic->SetDelay(dwDelay);
        pLogic->SetSkipFrames(dwSkip);
        pLogic->SetTargetSerial(dwTarget);
        // A size of 0 leaves the logic's current data block in place.
        if (dwSize)
        {
            // Allocation does not throw, so a failure ends the load with 0. A block that cannot be
            // read in full is freed (delete[] of null does nothing).
            BYTE* pBlock = new (std::nothrow) BYTE[dwSize];
            if (!pBlock || !ar->Read(pBlock, dwSize))
            {
                delete[] pBlock;
                return 0;
            }
            pLogic->SetDataBlock(pBlock, dwSize);
        }
        break;
    }
    case SERIALIZE_AFTER_READ:
        // A target serial of 0 leaves the logic's current target alone; an unknown serial sets it
        // to null.
        if (pLogic->GetTargetSerial())
            pLogic->SetTarget(pMgr ? pMgr->FindSaved(pLogic->GetTargetSerial()) : nullptr);
        break;
    default:
        break;
    }
    CLogicData* pData = pLogic->GetDataObject();
    // The data object gets every phase with the same arguments, and its result becomes this call's
    // result; with no data object the result is 1.
    return pData ? pData->Serialize(ar, nPhase, nA, nB) : 1;
}

int CSprite::Serialize(CArchiver* ar, int nPhase, LPARAM nA, LPARAM nB)
{
    if (!ar)
        return 0;
    // Without a root there is no image manager, so a named set on read resolves to null.
    CImageMgr* pImages = m_pRoot ? m_pRoot->GetImageMgr() : nullptr;
    // The animation program's record comes first.
    if (nPhase == SERIALIZE_WRITE)
    {
        // The animation program's record has a fixed size and is written raw.
        BYTE abProg[kAniProgRecordBytes];
        if (!m_aniProg.SaveRecord(abProg) || !ar->Write(abProg, kAniProgRecordBytes))
            return 0;
    }
    else if (nPhase == SERIALIZE_READ)
    {
        BYTE abProg[kAniProgRecordBytes];
        if (!ar->Read(abProg, kAniProgRecordBytes))
            return 0;
        m_aniProg.LoadRecord(abProg);
    }
    if (nPhase == SERIALIZE_WRITE)
    {
        // A zeroed field writes an empty name when there is no set; snprintf cuts a longer name to
        // fit the field.
        char szSet[STATE_TEXT_SIZE] = {};
        if (m_pImageSet)
            snprintf(szSet, sizeof(szSet), "%s", m_pImageSet->GetName());
        CSoundMgr* pSounds = m_pRoot ? m_pRoot->GetSoundMgr() : nullptr;
        CString strSound = pSounds && m_pSound ? pSounds->GetSoundName(m_pSound) : CString("");
        // Only whether an image was shown is stored, not which one. The read finds the image again
        // from the set and the frame.
        if (!ar->WriteS32(m_nReserved) || !ar->WriteS32(m_nFrame) || !ar->WriteS32(m_pImage ? 1 : 0) ||
            !ar->WriteText(szSet, STATE_TEXT_SIZE) || !ar->WriteText(strSound, STATE_TEXT_SIZE))
            return 0;
    }
    else if (nPhase == SERIALIZE_READ)
    {
        int nReserved, nFrame, nHasImage;
        char szSet[STATE_TEXT_SIZE], szSound[STATE_TEXT_SIZE];
        if (!ar->ReadS32(nReserved) || !ar->ReadS32(nFrame) || !ar->ReadS32(nHasImage) ||
            !ar->ReadText(szSet, STATE_TEXT_SIZE) || !ar->ReadText(szSound, STATE_TEXT_SIZE))
            return 0;
        // A frame number is an index into the image set: none, or one a set can hold.
        if (nFrame < -1 || nFrame > IMAGESET_MAX_FRAME)
            return 0;
        // The values are applied only after the frame check has passed.
        m_nReserved = nReserved;
        m_nFrame = nFrame;
        // An empty set name clears the set. The image is replaced only when a set is named and the
        // file says an image was shown.
        if (szSet[0])
        {
            // A set name that is not loaded gives a null set, and then a null image.
            m_pImageSet = pImages ? pImages->FindImageSet(szSet) : nullptr;
            if (nHasImage == 1)
                m_pImage = m_pImageSet ? m_pImageSet->GetFrame(nFrame) : nullptr;
        }
        else
            m_pImageSet = nullptr;
        // The sound is cleared first, so an empty name leaves the sprite silent; otherwise
        // SetSound finds it by name.
        m_pSound = nullptr;
        if (szSound[0])
            SetSound(szSound);
    }
    // The base record follows the sprite's, so a file holds the animation, sprite, dynamic, logic
    // and data records in that order.
    return CDynamic::Serialize(ar, nPhase, nA, nB);
}

// ---- The world's part --------------------------------------------------------------------

int CWorldMgr::Serialize(CArchiver* ar, int nPhase)
{
    if (!ar)
        return 0;
    // The world's name comes before the main plane's record in both directions.
    if (nPhase == SERIALIZE_WRITE && !ar->WriteText(m_szName, STATE_TEXT_SIZE))
        return 0;
    if (nPhase == SERIALIZE_READ)
    {
        char szName[STATE_TEXT_SIZE];
        if (!ar->ReadText(szName, STATE_TEXT_SIZE))
            return 0;
        // The saved field is wider than the name: a longer one is cut.
        snprintf(m_szName, sizeof(m_szName), "%.*s", (int)sizeof(m_szName) - 1, szName);
    }
    // Without a main plane both directions fail, after the name has been handled.
    if (!m_pMainPlane)
        return 0;
    return m_pMainPlane->Serialize(ar, nPhase);
}

int CPlane::Serialize(CArchiver* ar, int nPhase)
{
    if (!ar)
        return 0;
    // The product is formed in 64 bits, then cut to 32: a plane of 100 × 50 tiles gives 20000. It
    // is written as a check, not as a size to allocate.
    DWORD dwMapBytes = (DWORD)((unsigned long long)m_nWidthTiles * m_nHeightTiles * 4);
    if (nPhase == SERIALIZE_WRITE)
    {
        int nOk = ar->WriteF32(m_fX) && ar->WriteF32(m_fY) && ar->WriteF32(m_fMoveX) && ar->WriteF32(m_fMoveY) &&
                  WriteBox(ar, m_rcView) && ar->WriteS32(m_nZ) && ar->WriteS32(m_nX) && ar->WriteS32(m_nY) &&
                  ar->WriteS32(m_nMovePercentX) && ar->WriteS32(m_nMovePercentY) && ar->WriteU32(dwMapBytes);
        // Each tile goes out as one unsigned 32-bit value, row-major as m_pMap holds them.
        for (size_t n = 0; nOk && n < (size_t)m_nWidthTiles * m_nHeightTiles; ++n)
            nOk = ar->WriteU32(m_pMap[n]);
        return nOk && ar->WriteText(m_szName, STATE_TEXT_SIZE);
    }
    if (nPhase == SERIALIZE_READ)
    {
        float fX, fY, fMoveX, fMoveY;
        RECT rcView;
        int nZ, nX, nY, nPercentX, nPercentY;
        DWORD dwStored;
        if (!ar->ReadF32(fX) || !ar->ReadF32(fY) || !ar->ReadF32(fMoveX) || !ar->ReadF32(fMoveY) ||
            !ReadBox(ar, rcView) || !ar->ReadS32(nZ) || !ar->ReadS32(nX) || !ar->ReadS32(nY) ||
            !ar->ReadS32(nPercentX) || !ar->ReadS32(nPercentY) || !ar->ReadU32(dwStored))
            return 0;
        // The file cannot resize the map: the stored byte count must equal the current plane's, or
        // the read fails before any tile is read.
        if (!m_pMap || dwStored != dwMapBytes)
            return 0;
        for (size_t n = 0; n < (size_t)m_nWidthTiles * m_nHeightTiles; ++n)
            if (!ar->ReadU32(m_pMap[n]))
                return 0;
        char szName[STATE_TEXT_SIZE];
        if (!ar->ReadText(szName, STATE_TEXT_SIZE))
            return 0;
        // The position and movement fields are applied only after the name has been read.
        m_fX = fX;
        m_fY = fY;
        m_fMoveX = fMoveX;
        m_fMoveY = fMoveY;
        m_nZ = nZ;
        m_nMovePercentX = nPercentX;
        m_nMovePercentY = nPercentY;
        SetName(szName);
        // The view follows from the position; stored values outside the plane are put back
        // inside rather than trusted.
        Normalise();
        (void)rcView;
        (void)nX;
        (void)nY;
    }
    // PREPARE and AFTER_READ have no work for a plane.
    return 1;
}
