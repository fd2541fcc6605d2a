// The picture database file: a 32-byte header (little-endian header size, format version,
// number of valid records), then one 236-byte record per slot: id (low 16 bits; 65535 an
// empty slot), use count (low 16 bits), flags, name, mask. Encoding and decoding of the
// header and records, shared by the database and the tool that builds the shipped file.
// No state; any thread.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

class CPicture;

const DWORD kPictureDbHeaderSize = 32;
const DWORD kPictureDbVersion = 1402;
const DWORD kPictureRecordSize = 236;
const int kMaxPictures = 1000;
const uint64_t kPictureDbFileSize = kPictureDbHeaderSize + (uint64_t)kPictureRecordSize * kMaxPictures;
// The id field of an empty slot, and the largest id a record can carry.
const DWORD kEmptyRecordId = 65535;
const int kMaxPictureId = 65534;

// Offsets inside a record.
const DWORD kRecordUseCount = 4;
const DWORD kRecordFlags = 6;
const DWORD kRecordName = 10;
const DWORD kRecordMask = 42;

// Writes the header with the record count (reserved bytes 0).
void PutPictureDbHeader(BYTE* pHeader, DWORD dwCount);
// True for a header of the right size and version and a record count other than 0.
bool IsPictureDbHeaderValid(const BYTE* pHeader);

// Writes the picture's record (every unused byte 0); an empty slot's record for an
// invalid picture. The id is written modulo 65536.
void PutPictureRecord(BYTE* pRecord, const CPicture& picture);
DWORD GetPictureRecordId(const BYTE* pRecord);
WORD GetPictureRecordUseCount(const BYTE* pRecord);
WORD GetPictureRecordFlags(const BYTE* pRecord);
