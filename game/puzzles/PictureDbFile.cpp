/*
 * Packs and unpacks the database file's header and records field by field at fixed byte offsets,
 * with 16-bit fields written low byte first. Each record is built in a zeroed buffer, so bytes
 * that no field covers, such as 8 and 9 between the flags and the name, come out 0.
 */
#include "game/puzzles/PictureDbFile.h"

#include <cstring>

#include "game/puzzles/CPicture.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::PutU32;

namespace
{
// Header words.
const DWORD kHeaderVersion = 4;
// These are byte offsets of the version and record-count words; the header size word sits at
// offset 0.
const DWORD kHeaderCount = 8;

void PutU16(BYTE* p, WORD w)
{
    p[0] = (BYTE)w;
    p[1] = (BYTE)(w >> 8);
}

WORD GetU16(const BYTE* p)
{
    return (WORD)(p[0] | (p[1] << 8));
}
} // namespace

void PutPictureDbHeader(BYTE* pHeader, DWORD dwCount)
{
    memset(pHeader, 0, kPictureDbHeaderSize);
    PutU32(pHeader, kPictureDbHeaderSize);
    PutU32(pHeader + kHeaderVersion, kPictureDbVersion);
    PutU32(pHeader + kHeaderCount, dwCount);
}

bool IsPictureDbHeaderValid(const BYTE* pHeader)
{
    return GetU32(pHeader) == kPictureDbHeaderSize && GetU32(pHeader + kHeaderVersion) == kPictureDbVersion &&
           GetU32(pHeader + kHeaderCount) != 0;
}

void PutPictureRecord(BYTE* pRecord, const CPicture& picture)
{
    memset(pRecord, 0, kPictureRecordSize);
    if (!picture.IsValid())
    {
        PutU32(pRecord, kEmptyRecordId);
        return;
    }
    PutU32(pRecord, (DWORD)picture.GetId() & 0xFFFF);
    // A use count above 65535 keeps only its low 16 bits.
    PutU16(pRecord + kRecordUseCount, (WORD)picture.GetUseCount());
    PutU16(pRecord + kRecordFlags, picture.GetFlags());
    memcpy(pRecord + kRecordName, picture.GetName(), kPictureNameSize);
    memcpy(pRecord + kRecordMask, picture.GetMask(), kPictureMaskSize);
}

DWORD GetPictureRecordId(const BYTE* pRecord)
{
    return GetU32(pRecord);
}

WORD GetPictureRecordUseCount(const BYTE* pRecord)
{
    return GetU16(pRecord + kRecordUseCount);
}

WORD GetPictureRecordFlags(const BYTE* pRecord)
{
    return GetU16(pRecord + kRecordFlags);
}
