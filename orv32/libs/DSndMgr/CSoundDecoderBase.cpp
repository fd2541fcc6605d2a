/*
 * Base for sound decoders: it holds the item type code and extension a decoder handles, and frees
 * what Decode allocated.
 */
#include "orv32/libs/DSndMgr/CSoundDecoderBase.h"

#include "platform/StrFuncs.h"

CSoundDecoderBase::CSoundDecoderBase() : m_dwRezType(0)
{
    m_szExt[0] = 0;
}

CSoundDecoderBase::~CSoundDecoderBase() {}

void CSoundDecoderBase::FreeDecoded(WAVEFORMATEX* pFormat, BYTE* pPcm)
{
    delete pFormat;
    delete[] pPcm;
}

void CSoundDecoderBase::SetHandled(DWORD dwRezType, const char* pszExt)
{
    m_dwRezType = dwRezType;
    // A null extension is stored as empty, which FindByExtension never matches.
    StrCopyN(m_szExt, pszExt ? pszExt : "", sizeof(m_szExt));
}
