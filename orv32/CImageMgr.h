// The image manager owned by the engine root: image sets by name, filled from archive
// directory trees (a sub-directory X under prefix P is the set "P_X"), deleted by name or
// prefix, refilled after a lost display and reloaded after a display switch. A tree may also
// be named without decoding anything, each of its sets then loading when first asked for.
// It also holds
// the engine-wide image values: transparent colour, the shared blit-effects record of the
// mirrored draws and the one custom image decoder. Before an image goes it makes the
// sprites and stamps that show it let go. Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/CMapStringToPtr.h"

class CDirectSurfCustomImageDecoderBase;
class CImage;
class CImageSet;
class CRezDir;
class CRezItm;
class CRezMgr;

class CImageMgr : public COrvObj
{
public:
    CImageMgr(COrv* pRoot, int nID, DWORD dwFlags);
    ~CImageMgr() override;

    // Clears the shared blit-effects record (its size field set). 1.
    int Init() override;
    // Deletes every set; the transparent colour goes back to 0.
    void Term() override;
    int GetType() override { return ORVTYPE_IMAGEMGR; }

    // A set named by DeferFromRezDir and not loaded yet is loaded first.
    CImageSet* FindImageSet(const char* pszName);
    CImage* GetImage(const char* pszSetName, int nFrame);
    int GetCount() const { return m_mapSets.GetCount(); }
    // The named set, made (and kept even when its frame then fails) when there is none;
    // null when it cannot be made.
    CImageSet* GetOrCreateImageSet(const char* pszName);

    // ---- Adding one frame: the image or null (the named forms create the set) ----
    virtual CImage* AddFrameFromFile(const char* pszPath, const char* pszSetName, int nFrame, BOOL bColorKey);
    virtual CImage* AddFrameFromFile(const char* pszPath, CImageSet* pSet, int nFrame, BOOL bColorKey);
    virtual CImage* AddFrameFromRezItem(CRezItm* pItem, const char* pszSetName, int nFrame, BOOL bColorKey);
    virtual CImage* AddFrameFromRezItem(CRezItm* pItem, CImageSet* pSet, int nFrame, BOOL bColorKey);
    virtual CImage* AddFrameFromMemory(const BYTE* pData, int nCode, const char* pszSetName, int nFrame,
                                       DWORD dwSize);
    virtual CImage* AddFrameFromMemory(const BYTE* pData, int nCode, CImageSet* pSet, int nFrame, DWORD dwSize);
    virtual CImage* AddBlankFrame(int nWidth, int nHeight, CImageSet* pSet, int nFrame, BOOL bColorKey);
    virtual CImage* AddBlankFrame(int nWidth, int nHeight, const char* pszSetName, int nFrame, BOOL bColorKey);

    // ---- Directory trees; set names are prefix + separator + directory name ----
    // The number of sets kept in the tree. With an empty prefix the items directly in pDir
    // are not loaded.
    virtual int LoadFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator);
    // The root's direct sub-directory of that name, with an empty prefix and "_"; 0 when
    // there is none.
    virtual int LoadFromRezPath(CRezMgr* pRezMgr, const char* pszDirName);
    virtual CImage* GetFrameOnDemand(const char* pszSetName, int nFrame, CRezMgr* pRezMgr, const char* pszPath);
    // The number of sets refreshed, or -1 as soon as one frame fails.
    virtual int RestoreFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator);
    virtual int RecreateFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator);

    // ---- Deferred trees: sets named now, decoded when first asked for ----
    // Names every set that LoadFromRezDir would make from the tree, under the same names,
    // and decodes nothing. A named set is loaded as LoadFromRezDir loads it (progress
    // callback included) the first time it is asked for by name, or by LoadDeferred; a set
    // whose directory holds no picture then goes again. The archive must stay open while
    // names are held: DeleteAll and Term forget them. The number of directories named.
    int DeferFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator);
    // Loads every named set whose name begins with pszPrefix (each one for null); the
    // number of sets kept.
    int LoadDeferred(const char* pszPrefix);
    // Named sets not loaded yet.
    int GetDeferredCount() const { return m_mapDeferred.GetCount(); }

    // ---- Deleting (a named set not loaded yet is forgotten alike) ----
    virtual void DeleteImageSet(CImageSet* pSet);
    virtual void DeleteImageSet(const char* pszName);
    virtual void DeleteAll();
    // Every set whose name begins with prefix + separator; how many.
    int DeleteByPrefix(const char* pszPrefix, const char* pszSeparator);

    // Makes every sprite and stamp let go of the images of pSet (when given) and of pImage
    // (when given): sprites drop set, frame and image, stamps are deleted unseen.
    void ForgetImages(CImageSet* pSet, CImage* pImage);
    // Every image lets go of its surface without deleting it, before the display device
    // shuts down and deletes them all; the recreate walk loads them anew.
    void ForgetSurfaces();

    // ---- Queries ----
    // Over every set, or the sets whose name begins with pszPrefix.
    DWORD GetMemorySize(const char* pszPrefix, BOOL bPixelsOnly) const;
    BOOL HasPrefix(const char* pszPrefix) const;
    // The set that holds the image: its name into pszName (64 bytes) and the frame number.
    int FindImage(const CImage* pImage, char* pszName, int* pnFrame) const;

    // ---- Engine-wide values ----
    // The colour in the view page's format (nothing without a valid manager or depth).
    void SetColorKeyRGB(BYTE red, BYTE green, BYTE blue);
    // Registers the process's one custom decoder (replacing an earlier one); 0 for null.
    static int SetCustomImageDecoder(CDirectSurfCustomImageDecoderBase* pDecoder);
    // The archive type of the custom decoder's items; 0 when none is registered.
    static DWORD GetCustomImageType();
    // The effects record the mirrored draws share (size field 100).
    static DDBLTFX* GetSharedBlitFx();

private:
    // The recursive part of the restore and recreate walks.
    int RefreshTree(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator, BOOL bRecreate);
    void DeleteSetNow(const char* pszKey, CImageSet* pSet);
    // The set of that name among the loaded ones; a named set is not loaded.
    CImageSet* FindLoadedSet(const char* pszName) const;
    // The walk of DeferFromRezDir.
    int NameTree(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator);
    // Loads the named set when pszName is one; 1 when the set was kept.
    int LoadNamedSet(const char* pszName);
    // Fills the set of that name from the directory, as step 2 of LoadFromRezDir: 1 when
    // kept, 0 when it held nothing and went, -1 when it could not be made.
    int FillSet(const char* pszName, CRezDir* pDir);

    CMapStringToPtr m_mapSets;
    CMapStringToPtr m_mapDeferred; // set name -> CRezDir* of sets named and not loaded
};
