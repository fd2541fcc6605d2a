// A named, numbered series of image frames filled from an archive directory, a file,
// memory or blank surfaces. Frame numbers come from the first digit run of an item's
// name; a number once taken is never replaced. Owned by the image manager, which is told
// of every image that goes so that nothing keeps pointing at it. Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "platform/CPtrArray.h"

class CImage;
class CRezDir;
class CRezItm;
class CRezMgr;

// The name's room, terminator included.
#define IMAGESET_NAME_SIZE 64
// First and last frame of an empty set.
#define IMAGESET_EMPTY_FIRST 99999
#define IMAGESET_EMPTY_LAST 0
// The highest frame number a set takes; larger numbers (from names such as a date) are
// refused rather than grow the frame table without bound.
#define IMAGESET_MAX_FRAME 99998

class CImageSet : public COrvObj
{
public:
    CImageSet(COrv* pRoot, int nID, DWORD dwFlags);
    ~CImageSet() override;

    // Deletes every frame; the set is empty again.
    void Term() override;
    int GetType() override { return ORVTYPE_IMAGESET; }
    using COrvObj::Init;
    // Copies at most 63 characters of the name and clears the skipped flag. 1.
    virtual int Init(const char* pszName);

    // Loads every image item of the directory (not its sub-directories); the number loaded.
    virtual int LoadFromRezDir(CRezDir* pDir);
    // ---- Adding one frame: the new image, or null when the number is taken or out of
    // range or the picture does not load ----
    virtual CImage* AddFrameFromRezItem(CRezItm* pItem, int nFrame, BOOL bColorKey);
    virtual CImage* AddFrameFromFile(const char* pszPath, int nFrame, BOOL bColorKey);
    // With colour key, not in system memory.
    virtual CImage* AddFrameFromMemory(const BYTE* pData, int nCode, int nFrame, DWORD dwSize);
    virtual CImage* AddFrameFromMemoryEx(const BYTE* pData, int nCode, DWORD dwSize, int nFrame, BOOL bColorKey,
                                         BOOL bSysMem);
    virtual CImage* AddBlankFrame(int nWidth, int nHeight, int nFrame, BOOL bColorKey);
    // A loaded frame at once; else the first image item of the directory at pszPath with
    // that frame number, loaded without colour key when its name says "-nt".
    virtual CImage* GetFrameOnDemand(int nFrame, CRezMgr* pRezMgr, const char* pszPath);

    // After a lost display: the count restored, or -1 when a frame fails or a loaded frame
    // has no item.
    virtual int RestoreFromRezDir(CRezDir* pDir);
    virtual int RestoreFrame(CRezItm* pItem, int nFrame, BOOL bColorKey);
    // After a display switch: the same rules, each frame loaded anew.
    virtual int RecreateFromRezDir(CRezDir* pDir);
    virtual int RecreateFrame(CRezItm* pItem, int nFrame, BOOL bColorKey);

    // Null outside first..last and for empty numbers inside.
    CImage* GetFrame(int nFrame) const;
    int GetFirstFrame() const { return m_nFirstFrame; }
    int GetLastFrame() const { return m_nLastFrame; }
    CImage* GetFirstImage() const { return GetFrame(m_nFirstFrame); }
    const char* GetName() const { return m_szName; }
    int CountFrames() const;
    // Frame slots of the table, filled or not.
    int GetSlotCount() const { return m_arrayFrames.GetSize(); }
    BOOL HasSkipped() const { return m_bSkipped; }

    // 1 when removed (the image deleted), 0 for -1 or an empty number. The first and last
    // frame move to the nearest loaded frames.
    int RemoveFrame(int nFrame);
    DWORD GetMemorySize(BOOL bPixelsOnly);
    // Gives every run-length frame the draw mode; how many.
    int SetRunLengthDrawMode(int nMode);
    // Every frame lets go of its surface without deleting it: the display device has
    // deleted them all. A recreate loads them anew.
    void ForgetSurfaces();
    // 1 when the set holds the image; its name (IMAGESET_NAME_SIZE bytes) and frame number
    // are written where asked.
    int FindImage(const CImage* pImage, char* pszName, int* pnFrame) const;

    // Whether the archive type is an image type (the custom decoder's included).
    static BOOL IsImageType(DWORD dwType);
    // The first decimal digit run of the name; 0 without digits. Runs too long for an int
    // give a number above IMAGESET_MAX_FRAME.
    static int FrameNumberFromName(const char* pszName);

private:
    // Stores a loaded image at its number; deletes it and returns null when that fails.
    CImage* StoreFrame(CImage* pImage, int nFrame);
    CImage* NewFrame(int nFrame);
    BOOL IsFree(int nFrame) const;
    // The common walk of restore and recreate.
    int RefreshFromRezDir(CRezDir* pDir, BOOL bRecreate);

    CPtrArray m_arrayFrames;
    char m_szName[IMAGESET_NAME_SIZE];
    int m_nFirstFrame;
    int m_nLastFrame;
    BOOL m_bSkipped;
};
