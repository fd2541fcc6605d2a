// Stand-ins for the puzzle content.
#include "game/shell/standins/PuzzleStandIns.h"

#include <climits>

#include "lib/ZorStd/ZorFile.h"

namespace
{
// A database larger than this is refused unread.
const uint64_t kMaxPictureDbSize = kPictureDbHeaderSize + (uint64_t)kPictureRecordSize * kMaxPictures;

// Assembles the bytes least significant first, so the result does not depend on the host's byte
// order.
DWORD ReadLE32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}
} // namespace

bool CPictureMgr::Init()
{
    m_nValid = 0;
    m_bLoaded = true;
    return true;
}

void CPictureMgr::Term()
{
    m_nValid = 0;
    m_bLoaded = false;
}

int CPictureMgr::ReadFile(const char* pszPath)
{
    if (!pszPath || !*pszPath)
        return 0;
    DWORD dwSize = 0;
    // Files above kMaxPictureDbSize (32 + 236 * 1000 = 236032 bytes) are refused; a failed read
    // leaves the previous counts unchanged.
    BYTE* pData = ReadWholeFile(pszPath, kMaxPictureDbSize, &dwSize);
    if (!pData)
        return 0;
    int nValid = 0;
    int nMaxId = 0;
    // First word must equal the header size itself, then the version, then a non-zero record count
    // whose value is otherwise unused; a bad header sets both counts to 0.
    if (dwSize >= kPictureDbHeaderSize && ReadLE32(pData) == kPictureDbHeaderSize &&
        ReadLE32(pData + 4) == kPictureDbVersion && ReadLE32(pData + 8) != 0)
    {
        // Only whole records count; a short file simply holds fewer.
        uint64_t nPresent = (dwSize - kPictureDbHeaderSize) / kPictureRecordSize;
        if (nPresent > (uint64_t)kMaxPictures)
            nPresent = kMaxPictures;
        for (uint64_t i = 0; i < nPresent; ++i)
        {
            DWORD dwId = ReadLE32(pData + kPictureDbHeaderSize + i * kPictureRecordSize);
            if (dwId == kEmptyPictureId)
                continue;
            nValid++;
            // Ids above INT_MAX still count as records but not toward the largest id.
            if (dwId <= (DWORD)INT_MAX && (int)dwId > nMaxId)
                nMaxId = (int)dwId;
        }
    }
    delete[] pData;
    m_nValid = nValid;
    m_nMaxId = nMaxId;
    return nValid;
}

bool CPictureMgr::SaveToFile(const char*, bool)
{
    return false;
}
