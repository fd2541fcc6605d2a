// The image decoder of "ZIM" items: an image-effect script run on the item's bytes.
// Owned by the game manager from start-up to shutdown; main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"

class CZorZimDirectSurfCustomImageDecoder : public CDirectSurfCustomImageDecoderBase
{
public:
    CZorZimDirectSurfCustomImageDecoder();

    // True when the script ran (a result of 0 or more).
    bool Decode(CKitImage* pImage, const BYTE* pData, DWORD dwSize) override;
};
