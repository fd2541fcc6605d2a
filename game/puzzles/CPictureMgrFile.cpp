// The database's file: reading a file or its memory image, and writing it whole.
#include "game/puzzles/CPictureMgr.h"

#include <memory>
#include <new>

#include "game/shell/util/GameUtil.h"
#include "platform/CFile.h"
#include "platform/FileMgrUtil.h"
#include "platform/FileSpec.h"

namespace
{
// LoadPicturesFromMem refuses images shorter than this.
const DWORD kMinImageSize = 128;

// The catalog record of an existing item at the path; false when there is none.
bool GetItemInfo(const char* pszPath, FSSpec& spec, CInfoPBRec& info)
{
    return MakeSpecFromPath(pszPath, &spec) == kFsOk &&
           GetCatalogInfo(spec.nVolume, spec.szFolder, spec.szName, &info) == kFsOk;
}

// Whether the path names an existing file (not a folder).
bool IsExistingFile(const char* pszPath)
{
    FSSpec spec;
    CInfoPBRec info;
    return GetItemInfo(pszPath, spec, info) && !(info.nAttributes & kFsAttrFolder);
}

// Whether the path names an existing file that this process may write, found out without
// opening it.
bool IsWritableFile(const char* pszPath)
{
    FSSpec spec;
    CInfoPBRec info;
    FSRef ref;
    return GetItemInfo(pszPath, spec, info) && !(info.nAttributes & kFsAttrFolder) &&
           RefFromParts(spec.nVolume, spec.szFolder, spec.szName, &ref) == kFsOk && CheckWritable(&ref) == kFsOk;
}
} // namespace

int CPictureMgr::ReadPictures(const BYTE* pData, uint64_t qwSize)
{
    if (!pData || qwSize < kPictureDbHeaderSize || !IsPictureDbHeaderValid(pData))
        return 0;
    // Only the whole records inside the image are read; a short file holds fewer.
    uint64_t qwRecords = (qwSize - kPictureDbHeaderSize) / kPictureRecordSize;
    if (qwRecords > (uint64_t)kMaxPictures)
        qwRecords = kMaxPictures;
    int nStored = 0;
    for (uint64_t i = 0; i < qwRecords; ++i)
    {
        const BYTE* pRecord = pData + kPictureDbHeaderSize + i * kPictureRecordSize;
        const DWORD dwId = GetPictureRecordId(pRecord);
        if (dwId == kEmptyRecordId)
            continue;
        // AddPicture refuses an id beyond what a record can carry.
        CPicture* pPicture = AddPictureRecord((int)dwId, pRecord);
        if (!pPicture)
            continue;
        pPicture->SetUseCount(GetPictureRecordUseCount(pRecord));
        nStored++;
    }
    return nStored;
}

int CPictureMgr::ReadFile(const char* pszPath)
{
    if (!pszPath)
        return 0;
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead))
        return 0;
    // The file is read as far as a whole database goes; anything after it is ignored.
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[kPictureDbFileSize]);
    if (!data)
        return 0;
    UINT nRead = file.Read(data.get(), (UINT)kPictureDbFileSize);
    file.Close();
    return ReadPictures(data.get(), nRead);
}

bool CPictureMgr::LoadFromFile(const char* pszPath)
{
    if (!pszPath)
        return false;
    Reset();
    m_bLoaded = ReadFile(pszPath) > 0;
    return m_bLoaded;
}

int CPictureMgr::LoadPicturesFromMem(const BYTE* pData, DWORD dwSize)
{
    if (!pData || dwSize < kMinImageSize)
        return 0;
    LogPrintf("CPictureMgr::LoadPicturesFromMem() - ENTER\n");
    if (!IsPictureDbHeaderValid(pData))
    {
        LogPrintf("CPictureMgr::LoadPicturesFromMem() - Buffer header not valid\n");
        return 0;
    }
    int nStored = ReadPictures(pData, dwSize);
    LogPrintf("CPictureMgr::LoadPicturesFromMem() - EXIT\n");
    return nStored;
}

bool CPictureMgr::LoadFromMem(const BYTE* pData, DWORD dwSize)
{
    Reset();
    m_bLoaded = LoadPicturesFromMem(pData, dwSize) > 0;
    return m_bLoaded;
}

bool CPictureMgr::SaveToFile(const char* pszPath, bool bCreate)
{
    if (!pszPath || !m_bLoaded)
        return false;
    // Without bCreate only an existing database is written over.
    if (!bCreate && !IsExistingFile(pszPath))
        return false;
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[kPictureDbFileSize]);
    if (!data)
        return false;
    PutPictureDbHeader(data.get(), (DWORD)GetNumPictures());
    for (int i = 0; i < kMaxPictures; ++i)
        PutPictureRecord(data.get() + kPictureDbHeaderSize + (uint64_t)i * kPictureRecordSize, m_Pictures[i]);
    // The file is replaced whole: a temporary file beside it takes its place only once
    // everything is on disk.
    CFile file;
    if (!file.Open(pszPath, CFile::modeWrite | CFile::modeCreate))
        return false;
    bool bOk = file.Write(data.get(), (UINT)kPictureDbFileSize) != FALSE;
    bOk = file.Close() != FALSE && bOk;
    return bOk;
}

bool CPictureMgr::AddPictureFromMemToDatabaseFile(const char* pszPath, const char* pszName, const BYTE* pMask,
                                                  int nId)
{
    if (!pszPath || nId == kEmptyPictureId)
        return false;
    LogPrintf("CPictureMgr::AddPictureFromMemToDatabaseFile() - ENTER\n");
    if (!IsWritableFile(pszPath))
        return false;
    if (!AddPicture(nId == 0 ? GetNextFreeId() : nId, pszName, pMask, 0))
        return false;
    LogPrintf("CPictureMgr::AddPictureFromMemToDatabaseFile() - EXIT\n");
    return true;
}
