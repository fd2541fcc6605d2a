// The plug-in interface of a sound decoder: turns one whole encoded sound held in memory
// into PCM and its format. A decoder names the archive item type and the file extension it
// handles; the engine keeps its decoders in a CSoundDecoderList. Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/DSoundTypes.h"
#include "platform/WinTypes.h"

class CSoundDecoderBase
{
public:
    CSoundDecoderBase();
    virtual ~CSoundDecoderBase();
    CSoundDecoderBase(const CSoundDecoderBase&) = delete;
    CSoundDecoderBase& operator=(const CSoundDecoderBase&) = delete;

    // Archive item type handled, packed like the archive's type codes; 0 in the base.
    DWORD GetTypeCode() const { return m_dwRezType; }
    // A dot and up to three letters (".OGG"); empty in the base.
    const char* GetExtension() const { return m_szExt; }

    // Decodes dwBytes of encoded data. True when *ppFormat (allocated with new) and *ppPcm
    // (allocated with new[], *pdwPcmBytes long) were produced; the caller deletes both.
    // On false the outputs are null and 0.
    virtual bool Decode(const BYTE* pData, DWORD dwBytes, WAVEFORMATEX** ppFormat, BYTE** ppPcm,
                        DWORD* pdwPcmBytes) = 0;

    // Frees what a successful Decode handed out; either may be null.
    static void FreeDecoded(WAVEFORMATEX* pFormat, BYTE* pPcm);

protected:
    // Sets the type code and the extension (cut to four characters).
    void SetHandled(DWORD dwRezType, const char* pszExt);

    DWORD m_dwRezType;
    char m_szExt[5];
};
