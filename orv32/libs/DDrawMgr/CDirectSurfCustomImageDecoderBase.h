// The plug-in interface of the one custom image decoder that the engine registers for the
// whole process (the game's script-made images): the archive type code and the file
// extension of its images, and Decode. The decoder stays its registrant's; the surfaces
// only borrow the pointer. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CKitImage;

class CDirectSurfCustomImageDecoderBase
{
public:
    // Type code 0 and an empty extension.
    CDirectSurfCustomImageDecoderBase();
    virtual ~CDirectSurfCustomImageDecoderBase();

    // Fills the empty image from the encoded bytes; true when it now holds a valid picture
    // (24 bits, optionally with alpha, for the surface loaders).
    virtual bool Decode(CKitImage* pImage, const BYTE* pData, DWORD dwSize) = 0;

    // The four-character archive type of its images, packed like every type code.
    DWORD GetTypeCode() const { return m_dwTypeCode; }
    // ".ZIM"-style, at most four characters.
    const char* GetExtension() const { return m_szExtension; }

protected:
    DWORD m_dwTypeCode;
    char m_szExtension[5];
};

// The registered decoder; null until one is registered (through the engine's image manager).
extern CDirectSurfCustomImageDecoderBase* g_pCustomImageDecoder;
// When true the alpha channel of PNG images goes into the surfaces; false at start.
extern bool g_bPngAlpha;

// Makes pDecoder the registered decoder of the whole process, replacing any earlier one,
// and its extension the one that the file loaders recognise. A null decoder gives 0 and
// changes nothing; otherwise 1.
int DDSetCustomImageDecoder(CDirectSurfCustomImageDecoderBase* pDecoder);
