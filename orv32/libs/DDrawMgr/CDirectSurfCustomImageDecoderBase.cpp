/*
 * Keeps the one registered custom decoder and the PNG alpha switch as process globals; registering
 * stores the decoder's pointer and copies its extension into the name that TypeCodeFromPath
 * compares paths against.
 */
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"

#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "platform/StrFuncs.h"

CDirectSurfCustomImageDecoderBase* g_pCustomImageDecoder = nullptr;
bool g_bPngAlpha = false;

CDirectSurfCustomImageDecoderBase::CDirectSurfCustomImageDecoderBase() : m_dwTypeCode(0), m_szExtension()
{
}

CDirectSurfCustomImageDecoderBase::~CDirectSurfCustomImageDecoderBase() = default;

int DDSetCustomImageDecoder(CDirectSurfCustomImageDecoderBase* pDecoder)
{
    if (!pDecoder)
        return 0;
    g_pCustomImageDecoder = pDecoder;
    StrCopyN(g_szCustomImageExt, pDecoder->GetExtension(), sizeof(g_szCustomImageExt));
    return 1;
}
