// A picture database: 1000 slots of cargo layouts, read from and written to one fixed-size
// file, dealt out to grid cars so that every layout is used about equally often, and the
// lookups, navigation and clean-up of the puzzle editor and the download. Two exist: the
// main database and the current player's own (CPictureDatabases.h). Main thread only.
#pragma once

#include "game/puzzles/CPicture.h"
#include "game/puzzles/PictureDbFile.h"

class CPictureMgr
{
public:
    // Empty and not loaded.
    CPictureMgr() { Reset(); }
    CPictureMgr(const CPictureMgr&) = delete;
    CPictureMgr& operator=(const CPictureMgr&) = delete;

    // Not loaded, every slot emptied, last picked slot 0.
    void Reset();
    // Reset, then loaded: an empty database that may be written. True.
    bool Init();
    // Empties every slot, then Reset.
    void Term();
    // The database holds valid content (possibly none) and may be written.
    bool IsLoaded() const { return m_bLoaded; }

    // Reads a database file into the free slots, in file order (slot positions are not
    // kept); only the whole records a short file holds are read. The number of pictures
    // stored; 0 for a missing or unreadable file, a header of the wrong size or version, or
    // a record count of 0.
    int ReadFile(const char* pszPath);
    // Reset, then ReadFile; loaded (and true) when at least one picture was read. False for
    // a null path.
    bool LoadFromFile(const char* pszPath);
    // ReadFile from a memory image of the file, of dwSize bytes; 0 for a null buffer or
    // fewer than 128 bytes.
    int LoadPicturesFromMem(const BYTE* pData, DWORD dwSize);
    // Reset, then LoadPicturesFromMem; loaded (and true) when a picture was read.
    bool LoadFromMem(const BYTE* pData, DWORD dwSize);
    // Writes the whole file through a temporary file that replaces the old one only once
    // it is complete on disk. Without bCreate the file must exist already. False for a null
    // path, a database that is not loaded, or any failure to write (the old file then
    // stays as it was).
    bool SaveToFile(const char* pszPath, bool bCreate);

    int GetNumPictures() const;
    // Valid pictures dealt at least once.
    int GetNumUsedPictures() const;
    // Valid pictures that are neither mask-empty nor mask-full.
    int GetNumPlayablePictures() const;
    int GetMaxIndex() const { return kMaxPictures - 1; }
    // The first empty slot, -1 when all are valid.
    int FindFreeSlot() const;
    // The first valid slot, -1 when none.
    int GetFirstValidIndex() const;
    // The record in the slot, valid or not; null for an index outside 0..999.
    CPicture* GetPictureAt(int nIndex);
    const CPicture* GetPictureAt(int nIndex) const;
    // The first record with the id; null when none or for kEmptyPictureId.
    CPicture* GetPictureById(int nId);
    // The slot of the first valid record with the id; -1 when none.
    int GetIndexOfId(int nId) const;
    // The id of the nearest valid record after (before) the id's slot; -1 when the id is
    // not found, sits in the last (first) slot, or no valid record follows (precedes).
    int GetNextId(int nId) const;
    int GetPrevId(int nId) const;
    // The 1-based place of the id's record among the valid records in slot order; 0 when
    // not found.
    int GetOrdinalOfId(int nId) const;
    // The largest id of the valid records compared as unsigned; 0 when none.
    int GetMaxId() const;
    // The id for a new picture: the largest id + 1 while that is at most kMaxPictureId,
    // else the lowest id from 1 that no valid record has.
    int GetNextFreeId() const;
    // The largest use count of the valid records; 0 when none is above 0.
    int GetMaxUseCount() const;

    // Stores a new picture (use count 0) in the first empty slot; a full database first
    // empties its most-used picture. Null when the id is outside 0..kMaxPictureId or the
    // database is full and no picture has been used.
    CPicture* AddPicture(int nId, const char* pszName, const BYTE* pMask, WORD wFlags);
    // AddPicture with the name, mask and flags of a kPictureRecordSize-byte file record;
    // null for a null record.
    CPicture* AddPictureRecord(int nId, const BYTE* pRecord);
    // AddPicture with flags 0 (id 0 takes GetNextFreeId), once the file at the path is
    // known to be an existing file that may be written; the file itself is not touched.
    // False for a null path, id kEmptyPictureId, a file that is missing or may not be
    // written, or a refused picture.
    bool AddPictureFromMemToDatabaseFile(const char* pszPath, const char* pszName, const BYTE* pMask, int nId);

    // Empties the first valid record with the largest use count; false when that count
    // is 0 (nothing is emptied).
    bool DeleteMostUsedPicture();
    // Empties every valid record with the id; how many.
    int DeletePicturesById(int nId);
    // Empties every valid record that is mask-empty or mask-full; how many.
    int DeleteInvalidPictures();
    void DeleteAllPictures();

    // Deals a picture for a grid car: a random one of the least-used, never the slot dealt
    // last time while another qualifies; its use count goes up by 1. Null when the
    // database holds none.
    CPicture* GetRandomPicture();

private:
    // Stores the pictures of a file image of qwSize bytes; the number stored.
    int ReadPictures(const BYTE* pData, uint64_t qwSize);
    // Whether the slot may be dealt: valid, not the last one dealt, use count at most nMax.
    bool IsDealable(int nIndex, int nMaxUseCount) const;

    bool m_bLoaded;
    CPicture m_Pictures[kMaxPictures];
    DWORD m_nLastPicked;
};
