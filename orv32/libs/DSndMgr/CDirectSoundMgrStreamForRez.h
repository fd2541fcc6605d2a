// A ring stream whose source is a byte range of a REZ archive item (the "data" chunk of a
// WAV item), read a little at a time, optionally looping over the range. The item belongs to
// its archive and must outlive the stream. Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/CDirectSoundMgrStream.h"

class CRezItm;

class CDirectSoundMgrStreamForRez : public CDirectSoundMgrStream
{
public:
    CDirectSoundMgrStreamForRez();

    // Opens on dwLength bytes of pItem from dwStart; bLoop restarts the range when it ends.
    BOOL OpenRez(CRezItm* pItem, DWORD dwStart, DWORD dwLength, CDirectSoundMgr* pMgr, const WAVEFORMATEX* pFormat,
                 DWORD dwRingBytes, DWORD dwRefillBytes, CDirectSoundBuffer* pBuffer, BOOL bLoop);
    // Switches to another range (of another item) and rewinds; 0 for a null item or a
    // closed stream.
    BOOL SetRange(CRezItm* pItem, DWORD dwStart, DWORD dwLength);
    void SetLoop(BOOL bLoop) { m_dwLoop = bLoop ? 1 : 0; }

    // Reads up to dwCount bytes of the range into pDst from the read position; with looping
    // on, the range restarts until dwCount bytes are read. *pdwGot is the count read (fewer
    // at the end of a range that does not loop, or of an empty or unreadable one).
    void ReadLooped(BYTE* pDst, DWORD dwCount, DWORD* pdwGot);

protected:
    bool Fill(BYTE* pRegion1, DWORD dwSize1, DWORD* pdwGot1, BYTE* pRegion2, DWORD dwSize2, DWORD* pdwGot2) override;
    bool OnStart() override;

private:
    // The range end, clamped to the item's size.
    DWORD RangeEnd() const;

    CRezItm* m_pItem;
    DWORD m_dwLoop;
    DWORD m_dwPos;
    DWORD m_dwStart;
    DWORD m_dwLength;
    DWORD m_dwEnd;
};
