// The image decoder of "ZIM" items.
#include "game/shell/core/CZorZimDirectSurfCustomImageDecoder.h"

#include <cstring>

#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/standins/PuzzleStandIns.h"
#include "rez/CRezMgr.h"

namespace
{
// The script's image type and depth for decoded pictures.
const int kZimImageType = 7;
const int kZimBits = 24;
} // namespace

CZorZimDirectSurfCustomImageDecoder::CZorZimDirectSurfCustomImageDecoder()
{
    m_dwTypeCode = CRezMgr::StringToType("ZIM");
    strcpy(m_szExtension, ".ZIM");
}

bool CZorZimDirectSurfCustomImageDecoder::Decode(CKitImage* pImage, const BYTE* pData, DWORD dwSize)
{
    // Scripts read the files they start from through the game's archives.
    return ZimRunScript(&g_InfoRezSource, pData, dwSize, pImage, kZimImageType, kZimBits, &g_ZorText, nullptr) >= 0;
}
