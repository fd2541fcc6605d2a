// A loaded animation: its flags, name, speed, total duration and frames, read from an ANI
// item. Owned by the animation manager (or by whoever parsed it); frames are owned by it.
// Main thread only.
#pragma once

#include "platform/CPtrArray.h"
#include "platform/WinTypes.h"

class CAniFrame;
class CRezItm;
class CSoundMgr;

// The largest ANI file read from disk.
const DWORD kAniMaxFileBytes = 16u * 1024 * 1024;

class CAni
{
public:
    CAni();
    ~CAni();
    CAni(const CAni&) = delete;
    CAni& operator=(const CAni&) = delete;

    // 0 unless the item is of type "ANI" and its data can be read; else Parse over it.
    int LoadFromRezItem(CSoundMgr* pSoundMgr, CRezItm* pItem, DWORD dwFlags);
    // 0 when the file cannot be opened or read whole, or is over kAniMaxFileBytes.
    int LoadFromFile(CSoundMgr* pSoundMgr, const char* pszPath);
    // Reads an ANI item of dwSize bytes. 0, leaving the animation cleared, when the header,
    // the name or any frame runs past the end; extra bytes after the last frame are ignored.
    int Parse(CSoundMgr* pSoundMgr, const BYTE* pData, DWORD dwSize, DWORD dwFlags);
    void Clear();

    // Null when the index is negative or not below the frame count.
    CAniFrame* GetFrame(int nIndex) const;
    int GetFrameCount() const { return m_arrFrames.GetSize(); }
    DWORD GetFlags() const { return m_dwFlags; }
    // Null when the item carried no name.
    const char* GetName() const { return m_pszName; }
    float GetSpeed() const { return m_fSpeed; }
    // Milliseconds; a frame of no time counts kAniFrameMinMs, an update-counted frame
    // kAniFrameMinMs per update.
    DWORD GetTotalDuration() const { return m_dwTotalDuration; }

private:
    DWORD m_dwFlags;
    CPtrArray m_arrFrames;
    char* m_pszName;
    float m_fSpeed;
    DWORD m_dwTotalDuration;
};
