// The database's slots: storing, lookups, navigation, deleting and dealing.
#include "game/puzzles/CPictureMgr.h"

#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorRand.h"

namespace
{
// The lowest use count starts above any a file can hold.
const int kUseCountStart = 99999;
// Random probes of the first dealing pass.
const int kDealTries = 999;
} // namespace

// After a reset slot 0 counts as last picked, so the random passes of the first deal skip it. Only
// the fallback to the first valid slot can return it then.
void CPictureMgr::Reset()
{
    m_bLoaded = false;
    for (CPicture& picture : m_Pictures)
        picture.Reset();
    m_nLastPicked = 0;
}

// Always succeeds: an empty database marked as loaded.
bool CPictureMgr::Init()
{
    Reset();
    m_bLoaded = true;
    return true;
}

void CPictureMgr::Term()
{
    DeleteAllPictures();
    Reset();
}

int CPictureMgr::GetNumPictures() const
{
    int nCount = 0;
    for (const CPicture& picture : m_Pictures)
        if (picture.IsValid())
            nCount++;
    return nCount;
}

int CPictureMgr::GetNumUsedPictures() const
{
    int nCount = 0;
    for (const CPicture& picture : m_Pictures)
        if (picture.IsValid() && picture.GetUseCount() > 0)
            nCount++;
    return nCount;
}

// Playable means valid, with at least one free and at least one filled mask cell.
int CPictureMgr::GetNumPlayablePictures() const
{
    int nCount = 0;
    for (const CPicture& picture : m_Pictures)
        if (picture.IsValid() && !picture.IsMaskEmpty() && !picture.IsMaskFull())
            nCount++;
    return nCount;
}

// The lowest free slot, or -1 when all kMaxPictures slots are taken.
int CPictureMgr::FindFreeSlot() const
{
    for (int i = 0; i < kMaxPictures; ++i)
        if (!m_Pictures[i].IsValid())
            return i;
    return -1;
}

int CPictureMgr::GetFirstValidIndex() const
{
    for (int i = 0; i < kMaxPictures; ++i)
        if (m_Pictures[i].IsValid())
            return i;
    return -1;
}

CPicture* CPictureMgr::GetPictureAt(int nIndex)
{
    return nIndex >= 0 && nIndex < kMaxPictures ? &m_Pictures[nIndex] : nullptr;
}

const CPicture* CPictureMgr::GetPictureAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < kMaxPictures ? &m_Pictures[nIndex] : nullptr;
}

CPicture* CPictureMgr::GetPictureById(int nId)
{
    int nIndex = GetIndexOfId(nId);
    return nIndex >= 0 ? &m_Pictures[nIndex] : nullptr;
}

int CPictureMgr::GetIndexOfId(int nId) const
{
    // The empty id is never looked up, even though empty slots carry it.
    if (nId == kEmptyPictureId)
        return -1;
    for (int i = 0; i < kMaxPictures; ++i)
        if (m_Pictures[i].IsValid() && m_Pictures[i].GetId() == nId)
            return i;
    return -1;
}

// Next and previous follow slot order, not id order. They give -1 for an unknown id or at either
// end.
int CPictureMgr::GetNextId(int nId) const
{
    int nIndex = GetIndexOfId(nId);
    if (nIndex < 0)
        return -1;
    for (int i = nIndex + 1; i < kMaxPictures; ++i)
        if (m_Pictures[i].IsValid())
            return m_Pictures[i].GetId();
    return -1;
}

int CPictureMgr::GetPrevId(int nId) const
{
    int nIndex = GetIndexOfId(nId);
    if (nIndex < 0)
        return -1;
    for (int i = nIndex - 1; i >= 0; --i)
        if (m_Pictures[i].IsValid())
            return m_Pictures[i].GetId();
    return -1;
}

// A 1-based position among valid slots, or 0 when the id is absent. For example, with valid slots
// 0, 3 and 5, the id in slot 5 gives 3.
int CPictureMgr::GetOrdinalOfId(int nId) const
{
    int nIndex = GetIndexOfId(nId);
    if (nIndex < 0)
        return 0;
    int nOrdinal = 0;
    for (int i = 0; i <= nIndex; ++i)
        if (m_Pictures[i].IsValid())
            nOrdinal++;
    return nOrdinal;
}

int CPictureMgr::GetMaxId() const
{
    // Gives 0 when no slot is valid.
    DWORD dwMax = 0;
    for (const CPicture& picture : m_Pictures)
        if (picture.IsValid() && (DWORD)picture.GetId() > dwMax)
            dwMax = (DWORD)picture.GetId();
    return (int)dwMax;
}

int CPictureMgr::GetNextFreeId() const
{
    // Ids are stored in 16 bits and 65535 marks an empty slot: a new id stays below it.
    DWORD dwMax = (DWORD)GetMaxId();
    // For example, a largest id of 41 gives 42, and an empty database gives 1. Only when the
    // largest id has reached kMaxPictureId does the scan look for the lowest unused id, starting
    // at 1.
    if (dwMax < (DWORD)kMaxPictureId)
        return (int)dwMax + 1;
    for (int nId = 1; nId <= kMaxPictureId; ++nId)
        if (GetIndexOfId(nId) < 0)
            return nId;
    return kEmptyPictureId;
}

int CPictureMgr::GetMaxUseCount() const
{
    int nMax = 0;
    for (const CPicture& picture : m_Pictures)
        if (picture.IsValid() && picture.GetUseCount() > nMax)
            nMax = picture.GetUseCount();
    return nMax;
}

CPicture* CPictureMgr::AddPicture(int nId, const char* pszName, const BYTE* pMask, WORD wFlags)
{
    // Ids run from 0 to kMaxPictureId. An id already present is not turned down, which is why
    // DeletePicturesById can remove several.
    if (nId < 0 || nId > kMaxPictureId)
        return nullptr;
    int nSlot = FindFreeSlot();
    if (nSlot < 0)
    {
        // A full database drops the first slot with the highest use count. If no picture has been
        // used, it stays full and the add fails.
        if (!DeleteMostUsedPicture())
            return nullptr;
        nSlot = FindFreeSlot();
    }
    CPicture& picture = m_Pictures[nSlot];
    // Set cannot fail here, because the range check above already turns down kEmptyPictureId.
    picture.Set(nId, pszName, pMask, wFlags);
    return &picture;
}

CPicture* CPictureMgr::AddPictureRecord(int nId, const BYTE* pRecord)
{
    if (!pRecord)
        return nullptr;
    // The name field may run to its end without a terminator: Set copies at most its size.
    return AddPicture(nId, (const char*)pRecord + kRecordName, pRecord + kRecordMask, GetPictureRecordFlags(pRecord));
}

bool CPictureMgr::DeleteMostUsedPicture()
{
    int nMax = GetMaxUseCount();
    // Without any used picture, nothing is deleted.
    if (nMax <= 0)
        return false;
    for (CPicture& picture : m_Pictures)
    {
        if (picture.IsValid() && picture.GetUseCount() == nMax)
        {
            picture.Reset();
            return true;
        }
    }
    return false;
}

int CPictureMgr::DeletePicturesById(int nId)
{
    int nCount = 0;
    for (CPicture& picture : m_Pictures)
    {
        if (picture.IsValid() && picture.GetId() == nId)
        {
            picture.Reset();
            nCount++;
        }
    }
    return nCount;
}

int CPictureMgr::DeleteInvalidPictures()
{
    int nCount = 0;
    for (CPicture& picture : m_Pictures)
    {
        // Empty slots test as neither empty nor full, so only valid layouts that cannot be played
        // are removed and counted.
        if (picture.IsMaskEmpty() || picture.IsMaskFull())
        {
            picture.Reset();
            nCount++;
        }
    }
    return nCount;
}

void CPictureMgr::DeleteAllPictures()
{
    for (CPicture& picture : m_Pictures)
        if (picture.IsValid())
            picture.Reset();
}

bool CPictureMgr::IsDealable(int nIndex, int nMaxUseCount) const
{
    const CPicture& picture = m_Pictures[nIndex];
    // A slot can be dealt if it is not the one dealt last, is valid and has been used no more than
    // the limit.
    return (DWORD)nIndex != m_nLastPicked && picture.IsValid() && picture.GetUseCount() <= nMaxUseCount;
}

CPicture* CPictureMgr::GetRandomPicture()
{
    LogPrintf("CPictureMgr::GetRandomPicture() - Find lowest use count (max index = %lu)\n",
              (unsigned long)GetMaxIndex());
    // If no picture is valid, the lowest count stays at 99999, every pass fails and the result is
    // null.
    int nLowest = kUseCountStart;
    for (const CPicture& picture : m_Pictures)
        if (picture.IsValid() && picture.GetUseCount() < nLowest)
            nLowest = picture.GetUseCount();

    LogPrintf("CPictureMgr::GetRandomPicture() - Try to find a random index with same use count\n");
    int nFound = -1;
    // First pass: up to 999 random probes for a slot at the lowest use count. For example, with
    // counts 2, 1, 1 in slots 0..2 and slot 1 dealt last, only slot 2 can be taken.
    for (int nTry = 0; nTry < kDealTries && nFound < 0; ++nTry)
    {
        int i = RandInRange(0, GetMaxIndex());
        if (IsDealable(i, nLowest))
            nFound = i;
    }
    if (nFound < 0)
    {
        LogPrintf("CPictureMgr::GetRandomPicture() - Pick a spot and keep looking\n");
        // Second pass: every slot once, wrapping from a random start.
        int i = RandInRange(0, GetMaxIndex());
        for (int n = 0; n < kMaxPictures && nFound < 0; ++n, i = (i + 1) % kMaxPictures)
            if (IsDealable(i, nLowest))
                nFound = i;
    }
    if (nFound < 0)
    {
        LogPrintf("CPictureMgr::GetRandomPicture() - Pick the first valid picture\n");
        // Last fallback: the first valid slot, whatever its use count or last pick. With a single
        // picture, that picture is dealt every time.
        nFound = GetFirstValidIndex();
    }
    if (nFound < 0)
    {
        LogPrintf("CPictureMgr::GetRandomPicture() - Didn't find a random picture\n");
        return nullptr;
    }
    // Dealing counts a use and records the slot, so the next deal avoids it.
    m_Pictures[nFound].IncUseCount();
    m_nLastPicked = (DWORD)nFound;
    return &m_Pictures[nFound];
}
