// Stand-ins for what the shell uses of the puzzle content until that subsystem lands: the
// picture database reads the shipped file's header and counts its records but never
// writes (a stand-in must not damage the player's database). Main thread only.
#pragma once

#include "platform/WinTypes.h"

// The picture database file: a header of kPictureDbHeaderSize bytes (little-endian u32
// header size, version, record count), then kMaxPictures records of kPictureRecordSize
// bytes, each starting with its u32 id; kEmptyPictureId marks an empty slot.
const DWORD kPictureDbHeaderSize = 32;
const DWORD kPictureDbVersion = 1402;
const DWORD kPictureRecordSize = 236;
const int kMaxPictures = 1000;
const DWORD kEmptyPictureId = 65535;

class CPictureMgr
{
public:
    CPictureMgr() : m_bLoaded(false), m_nValid(0), m_nMaxId(0) {}

    bool Init();
    void Term();
    bool IsLoaded() const { return m_bLoaded; }
    // The number of non-empty records read; 0 for a missing or malformed file.
    int ReadFile(const char* pszPath);
    // The stand-in never writes: false.
    bool SaveToFile(const char* pszPath, bool bCreate);
    int GetNumPictures() const { return m_nValid; }
    // The stand-in keeps no use counts: 0.
    int GetNumUsedPictures() const { return 0; }
    // The largest id among the records read; 0 when none.
    int GetMaxId() const { return m_nMaxId; }

private:
    bool m_bLoaded;
    int m_nValid;
    int m_nMaxId;
};

// The shipped database and the current player's own puzzles.
extern CPictureMgr g_PictureDb;
extern CPictureMgr g_UserPictureDb;

// Set by the download box when it starts; the title's new-game decision offers the
// download at most once per run.
extern bool g_bDownloadDoneThisRun;
