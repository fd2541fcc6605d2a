// An off-screen surface: images and work pages, and the only kind that loads image
// files into a new surface. Made and deleted by CDirectDrawMgr. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/CDirectSurf.h"

class COffscreenSurf : public CDirectSurf
{
public:
    using CDirectSurf::Create;

    int GetType() const override { return DIRSURF_TYPE_OFFSCREEN; }
    // nBitsPerPixel 0 = the display's; a colour key other than 0xFFFFFFFF is set. 1 / 0.
    virtual int Create(CDirectDrawMgr* pMgr, int nWidth, int nHeight, int nBitsPerPixel, DWORD dwCaps,
                       DWORD dwColorKey);
    // The surface at the image's size, the loader chosen by the path's extension (an
    // unknown extension or none fails). The colour key is set after the load unless it
    // is 0xFFFFFFFF; a PID loader applies it itself. 1 / 0.
    virtual int CreateFromFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps, DWORD dwColorKey);
    // The same from bytes in memory by type code (10: pData is the caller's decoded image).
    virtual int CreateFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, int nTypeCode, DWORD dwSize,
                                 DWORD dwCaps, DWORD dwColorKey);
};
