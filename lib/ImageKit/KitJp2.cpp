// JPEG-2000 through OpenJPEG: JP2 files and raw J2K code streams, told apart by their
// first bytes. One or two components decode to 8 bits with a grey palette (the second one
// is alpha), three or four to 24 bits (the fourth is alpha). Samples of other precisions
// are scaled to 8 bits; subsampled components are refused.
#include "lib/ImageKit/KitCodecs.h"

#include <openjpeg.h>

#include <cstring>

namespace
{
// The 12-byte signature box that opens a JP2 file.
const BYTE kJp2Signature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
// The first two markers of a raw code stream.
const BYTE kJ2kSignature[4] = {0xFF, 0x4F, 0xFF, 0x51};

// Read clamps and Skip and Seek refuse out-of-range moves, so nPos never passes nSize.
struct Source
{
    const BYTE* pData;
    OPJ_UINT64 nSize;
    OPJ_UINT64 nPos;
};

OPJ_SIZE_T Read(void* pBuffer, OPJ_SIZE_T nCount, void* pUser)
{
    Source* p = (Source*)pUser;
    // Read clamps a request to the bytes left. At the end of the data it returns (OPJ_SIZE_T)-1,
    // which OpenJPEG takes as end of stream.
    OPJ_UINT64 nLeft = p->nSize - p->nPos;
    if (nLeft == 0)
        return (OPJ_SIZE_T)-1;
    if (nCount > nLeft)
        nCount = (OPJ_SIZE_T)nLeft;
    memcpy(pBuffer, p->pData + p->nPos, nCount);
    p->nPos += nCount;
    return nCount;
}

OPJ_OFF_T Skip(OPJ_OFF_T nCount, void* pUser)
{
    Source* p = (Source*)pUser;
    // A skip past the end is refused rather than shortened.
    if (nCount < 0 || (OPJ_UINT64)nCount > p->nSize - p->nPos)
        return -1;
    p->nPos += (OPJ_UINT64)nCount;
    return nCount;
}

OPJ_BOOL Seek(OPJ_OFF_T nPos, void* pUser)
{
    Source* p = (Source*)pUser;
    // Seeking to exactly nSize, the end, is allowed.
    if (nPos < 0 || (OPJ_UINT64)nPos > p->nSize)
        return OPJ_FALSE;
    p->nPos = (OPJ_UINT64)nPos;
    return OPJ_TRUE;
}

// Info, warning and error text is dropped; failure shows only through the return values.
void Quiet(const char*, void*) {}

// One sample of a component as 0..255.
inline BYTE Sample(const opj_image_comp_t& c, size_t i)
{
    long long v = c.data[i];
    if (c.sgnd)
        v += 1ll << (c.prec - 1);
    // Higher precisions keep their top eight bits (12-bit 4095 >> 4 = 255). Lower ones are
    // stretched, so a 4-bit 7 becomes 7 * 255 / 15 = 119.
    if (c.prec > 8)
        v >>= c.prec - 8;
    else if (c.prec < 8)
        v = v * 255 / ((1ll << c.prec) - 1);
    return (BYTE)(v < 0 ? 0 : v > 255 ? 255 : v);
}

bool Fill(const opj_image_t* pImage, CKitImage& image)
{
    OPJ_UINT32 nComps = pImage->numcomps;
    if (nComps < 1 || nComps > 4)
        return false;
    const opj_image_comp_t* c = pImage->comps;
    OPJ_UINT32 nWidth = c[0].w, nHeight = c[0].h;
    if (!KitSizeAllowed(nWidth, nHeight))
        return false;
    for (OPJ_UINT32 k = 0; k < nComps; ++k)
    {
        // Every component must match component 0's size, be unsubsampled and have a precision of
        // 1..31. That range keeps the shifts in Sample defined.
        if (!c[k].data || c[k].w != nWidth || c[k].h != nHeight || c[k].dx != 1 || c[k].dy != 1 ||
            c[k].prec < 1 || c[k].prec > 31)
            return false;
    }
    bool bGray = nComps <= 2;
    bool bAlpha = nComps == 2 || nComps == 4;
    if (!image.Create(nWidth, nHeight, bGray ? 8 : 24) || (bAlpha && !image.AlphaCreate()))
        return false;
    if (bGray)
        image.SetGrayPalette();
    for (OPJ_UINT32 y = 0; y < nHeight; ++y)
    {
        // OpenJPEG rows run from the top and kit rows from the bottom.
        BYTE* pDst = image.GetBits(nHeight - 1 - y);
        BYTE* pAlpha = bAlpha ? image.AlphaGetPointer(nHeight - 1 - y) : nullptr;
        size_t i = (size_t)y * nWidth;
        for (OPJ_UINT32 x = 0; x < nWidth; ++x, ++i)
        {
            if (bGray)
            {
                pDst[x] = Sample(c[0], i);
            }
            else
            {
                // Components 0, 1 and 2 are taken as red, green and blue and stored blue first.
                pDst[x * 3 + 0] = Sample(c[2], i);
                pDst[x * 3 + 1] = Sample(c[1], i);
                pDst[x * 3 + 2] = Sample(c[0], i);
            }
            if (pAlpha)
                pAlpha[x] = Sample(c[nComps - 1], i);
        }
    }
    return true;
}
} // namespace

bool KitDecodeJp2(CKitImage& image, const BYTE* pData, DWORD dwSize)
{
    OPJ_CODEC_FORMAT format;
    if (dwSize >= sizeof(kJp2Signature) && memcmp(pData, kJp2Signature, sizeof(kJp2Signature)) == 0)
        format = OPJ_CODEC_JP2;
    else if (dwSize >= sizeof(kJ2kSignature) && memcmp(pData, kJ2kSignature, sizeof(kJ2kSignature)) == 0)
        format = OPJ_CODEC_J2K;
    else
        return false;

    Source src = {pData, dwSize, 0};
    opj_stream_t* pStream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_codec_t* pCodec = opj_create_decompress(format);
    opj_image_t* pImage = nullptr;
    bool bOk = false;
    if (pStream && pCodec)
    {
        opj_stream_set_user_data(pStream, &src, nullptr);
        // The stream needs the total length to know where the data ends.
        opj_stream_set_user_data_length(pStream, dwSize);
        opj_stream_set_read_function(pStream, Read);
        opj_stream_set_skip_function(pStream, Skip);
        opj_stream_set_seek_function(pStream, Seek);
        opj_set_info_handler(pCodec, Quiet, nullptr);
        opj_set_warning_handler(pCodec, Quiet, nullptr);
        opj_set_error_handler(pCodec, Quiet, nullptr);
        opj_dparameters_t params;
        opj_set_default_decoder_parameters(&params);
        // The header's size and component count are checked before the tiles are decoded.
        bOk = opj_setup_decoder(pCodec, &params) && opj_read_header(pStream, pCodec, &pImage) && pImage &&
              pImage->numcomps >= 1 && pImage->numcomps <= 4 &&
              KitSizeAllowed(pImage->x1 - pImage->x0, pImage->y1 - pImage->y0) &&
              opj_decode(pCodec, pStream, pImage) && opj_end_decompress(pCodec, pStream) && Fill(pImage, image);
    }
    // All three objects are released on every path, whichever step of the chain above failed.
    if (pImage)
        opj_image_destroy(pImage);
    if (pCodec)
        opj_destroy_codec(pCodec);
    if (pStream)
        opj_stream_destroy(pStream);
    // Failure leaves the image destroyed, even when Fill stopped partway through the rows.
    if (!bOk)
        image.Destroy();
    return bOk;
}
