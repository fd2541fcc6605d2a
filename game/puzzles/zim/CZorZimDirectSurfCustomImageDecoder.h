// The image decoder of "ZIM" items: the image script run on the item's bytes, reading the
// files it names from the global archive set and drawing its texts with the global text
// renderer. Made at start-up by the creator the puzzle layer registers with the game
// manager (RegisterPuzzleContent), which owns it until shutdown. Main thread only.
#pragma once

#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "rez/CZorRezWrapRezMgr.h"

class CZorZimDirectSurfCustomImageDecoder : public CDirectSurfCustomImageDecoderBase
{
public:
    CZorZimDirectSurfCustomImageDecoder();

    // True when the script ran and made a picture of at least 1 x 1, at 24 bits
    // (ZimDecodeImage).
    bool Decode(CKitImage* pImage, const BYTE* pData, DWORD dwSize) override;

    // A new decoder, for the game manager's decoder registration.
    static CDirectSurfCustomImageDecoderBase* Create();

private:
    CZorRezWrapRezMgr m_rez; // over the global archive set
};
