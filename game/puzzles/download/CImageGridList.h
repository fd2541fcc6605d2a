// The puzzle list of a download reply: the entries the puzzle-exchange server sent (id,
// creator, hexadecimal layout, withdrawn flag), read from the reply's indexed pairs, and
// the merge of one entry into a picture database. Owned by the download box for one
// reply; main thread only.
#pragma once

#include "game/puzzles/CPicture.h"

#include <cstddef>

class CPictureMgr;

// Kept lengths of an entry's fields, terminator included.
const int kGridEntryIdSize = 63;
const int kGridEntryCreatorSize = 32;
const int kGridEntryGridSize = 801;
// A layout is decoded from 17 to 400 bytes of hexadecimal pairs; the first
// kPictureMaskSize bytes become the mask, the rest of a shorter one stays 0.
const int kGridMinBytes = 17;
const int kGridMaxBytes = 400;

// One parsed puzzle.
struct ImageGridEntry
{
    char szId[kGridEntryIdSize];
    char szCreator[kGridEntryCreatorSize]; // as it was submitted: the query escape undone
    char szImageGrid[kGridEntryGridSize];
    bool bDisabled;
};

// What a merge step did.
enum GridMergeResult
{
    kGridMergeSkipped, // a field missing or bad: nothing changed
    kGridMergeAdded,   // offered to the database (counted also when the database refused it)
    kGridMergeDeleted, // a withdrawn puzzle: every picture of its id removed
};

class CImageGridList
{
public:
    CImageGridList() : m_pEntries(nullptr), m_nCount(0) {}
    ~CImageGridList() { Free(); }
    CImageGridList(const CImageGridList&) = delete;
    CImageGridList& operator=(const CImageGridList&) = delete;

    // Frees the old entries and reads the reply (the whole text, its status included; it
    // ends at nSize bytes or its first NUL) through the shared reader of indexed replies. A
    // reply whose status is not "retval=ok" gives no entries. The number of entries (empty
    // ones of skipped indexes included; at most kIndexedReplyMaxEntries); 0 when memory
    // runs out.
    int Parse(const char* pszReply, size_t nSize);
    void Free();

    // One field of the reply into its entry; keys other than id, creator, imagegrid and
    // disabled are ignored, and an entry outside the list. The creator is unescaped (as the
    // submit escaped it) and then cut to kGridEntryCreatorSize - 1 bytes, never inside a
    // character; the other values are kept as they came, cut to their sizes.
    void StoreField(int nEntry, const char* pKey, size_t nKeyLength, const char* pValue, size_t nValueLength);

    int GetCount() const { return m_nCount; }
    // Null outside 0..GetCount() - 1.
    const ImageGridEntry* GetEntry(int nIndex) const;

    // Merges entry nIndex into the database: a withdrawn entry deletes every picture of
    // its id (*pnDeleted grows by their number), any other adds its layout. Skipped for an
    // index outside the list, a missing id, creator or layout, an id that is not 0..65534
    // in decimal digits, a layout of another length than 34..800 hexadecimal digits.
    GridMergeResult MergeEntry(int nIndex, CPictureMgr* pDb, int* pnDeleted) const;

    // The entry's id; false when it is not decimal digits of a value 0..65534.
    static bool ReadEntryId(const char* pszId, int* pnId);
    // Decodes the layout into the mask (kPictureMaskSize bytes, zeroed first); false when
    // its length or a character is out of bounds (the mask is then undefined).
    static bool DecodeGrid(const char* pszGrid, BYTE* pMask);

private:
    ImageGridEntry* m_pEntries;
    int m_nCount;
};
