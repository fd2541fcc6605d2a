/*
 * Ties image items of type "ZIM" to the image script: each item's bytes run through ZimDecodeImage
 * with the archive wrapper and the global text renderer.
 */
#include "game/puzzles/zim/CZorZimDirectSurfCustomImageDecoder.h"

#include "game/puzzles/zim/ZimScript.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "rez/CRezMgr.h"

#include <cstring>

CZorZimDirectSurfCustomImageDecoder::CZorZimDirectSurfCustomImageDecoder() : m_rez(&g_RezMgr)
{
    m_dwTypeCode = CRezMgr::StringToType("ZIM");
    strcpy(m_szExtension, ".ZIM");
}

bool CZorZimDirectSurfCustomImageDecoder::Decode(CKitImage* pImage, const BYTE* pData, DWORD dwSize)
{
    return ZimDecodeImage(&m_rez, pData, dwSize, pImage, &g_ZorText);
}

CDirectSurfCustomImageDecoderBase* CZorZimDirectSurfCustomImageDecoder::Create()
{
    // A new decoder on each call, for the game manager to own.
    return new CZorZimDirectSurfCustomImageDecoder;
}
