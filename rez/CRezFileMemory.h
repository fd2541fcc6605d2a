// Backing file of an archive image held in memory. The image is the caller's unless the
// open call hands it over; an owned image is freed (array delete) on Close and destruction.
// Owned by the archive manager. Main thread only.
#pragma once

#include "rez/CBaseRezFile.h"

class CRezFileMemory : public CBaseRezFile
{
public:
    explicit CRezFileMemory(CRezMgr* pRezMgr);
    virtual ~CRezFileMemory();

    // Copies from the image; reads lying (even partly) outside its dwSize bytes return 0.
    DWORD Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer) override;
    DWORD Write(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, const void* pBuffer) override;
    int Open(const char* pszName, BOOL bReadOnly, BOOL bCreate) override;
    int Close() override;
    int Flush() override;
    int Verify() override;
    uint64_t GetLength() override { return m_pImage ? m_dwSize : 0; }

    // Serves the dwSize bytes at pImage; with bOwned the image (allocated with new[]) is
    // freed by this object. Returns 1.
    virtual int OpenMemory(const void* pImage, DWORD dwSize, bool bOwned = false);

private:
    const BYTE* m_pImage;
    DWORD m_dwSize;
    bool m_bOwned;
};
