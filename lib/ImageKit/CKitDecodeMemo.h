// A store of pictures already decoded, keyed by their encoded bytes, that CKitImage::Decode
// asks before it decodes and tells after it has decoded. None is installed by default; a
// process that decodes the same archive's pictures over and over (tests that start the game
// many times) installs one, so that every decode after the first is a copy. The installer
// owns it and removes it before it goes. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CKitImage;

class CKitDecodeMemo
{
public:
    virtual ~CKitDecodeMemo() {}
    // Makes image a copy of the picture kept for exactly these bytes in that format; false
    // (image untouched) when none is kept.
    virtual bool Recall(const BYTE* pData, DWORD dwSize, DWORD dwFormat, CKitImage& image) = 0;
    // The picture just decoded from the bytes, to keep a copy of.
    virtual void Keep(const BYTE* pData, DWORD dwSize, DWORD dwFormat, const CKitImage& image) = 0;
};

// Installs the memo that Decode uses (null: none). The previous one is returned.
CKitDecodeMemo* KitSetDecodeMemo(CKitDecodeMemo* pMemo);
