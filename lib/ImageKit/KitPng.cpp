// PNG through libpng. Palette and grey images without transparency decode to 8 bits with
// their palette; everything else to 24 bits, with an alpha plane when the file has alpha
// or a transparency chunk. Sixteen-bit samples keep their high byte.
#include "lib/ImageKit/KitCodecs.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace
{
struct PngSource
{
    const BYTE* pData;
    DWORD dwSize;
    DWORD dwPos;
};

void ReadFromMemory(png_structp png, png_bytep pOut, png_size_t nCount)
{
    PngSource* pSrc = (PngSource*)png_get_io_ptr(png);
    // dwPos never passes dwSize, so the subtraction cannot wrap. png_error does not return; it
    // leaves through OnError.
    if (nCount > pSrc->dwSize - pSrc->dwPos)
        png_error(png, "truncated");
    memcpy(pOut, pSrc->pData + pSrc->dwPos, nCount);
    pSrc->dwPos += (DWORD)nCount;
}

void WriteToArray(png_structp png, png_bytep pData, png_size_t nCount)
{
    CArray<BYTE>* pOut = (CArray<BYTE>*)png_get_io_ptr(png);
    // KitAppend takes a DWORD, so larger chunks end the write as an error.
    if (nCount > 0xFFFFFFFFu || !KitAppend(*pOut, pData, (DWORD)nCount))
        png_error(png, "output too large");
}

void FlushNothing(png_structp) {}

// Errors end the read through longjmp; warnings are dropped.
void OnError(png_structp png, png_const_charp)
{
    // Jumps back to the setjmp on png_jmpbuf in KitDecodePng or KitEncodePng.
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Rows of the whole image as libpng delivers them, interlaced images included.
struct RowBuffer
{
    BYTE* pRows = nullptr;
    png_bytep* ppRows = nullptr;
    ~RowBuffer()
    {
        free(pRows);
        free(ppRows);
    }
};

bool DecodeInto(png_structp png, png_infop info, CKitImage& image, RowBuffer& rows)
{
    png_uint_32 nWidth = 0, nHeight = 0;
    int nDepth = 0, nColor = 0, nInterlace = 0;
    png_get_IHDR(png, info, &nWidth, &nHeight, &nDepth, &nColor, &nInterlace, nullptr, nullptr);
    if (!KitSizeAllowed(nWidth, nHeight))
        return false;

    bool bTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Indexed output is used only without tRNS, for palette files and grey of 8 bits or less.
    // 4-bit grey becomes 8-bit with a grey palette; 16-bit grey becomes 24-bit.
    bool bIndexed = !bTrns && (nColor == PNG_COLOR_TYPE_PALETTE || (nColor == PNG_COLOR_TYPE_GRAY && nDepth <= 8));

    if (nDepth == 16)
        png_set_strip_16(png);
    if (bIndexed)
    {
        // Packing gives one index per byte for depths below 8.
        if (nDepth < 8)
            png_set_packing(png);
        if (nColor == PNG_COLOR_TYPE_GRAY && nDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
    }
    else
    {
        png_set_expand(png); // palette to RGB, low grey depths to 8 bits, tRNS to alpha
        if (nColor == PNG_COLOR_TYPE_GRAY || nColor == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        // BGR order matches the kit's 24-bit rows.
        png_set_bgr(png);
    }
    // Lets png_read_image run every pass of an interlaced file.
    int nPasses = png_set_interlace_handling(png);
    (void)nPasses;
    // Refreshes channels and row bytes to reflect the transforms set above.
    png_read_update_info(png, info);

    int nChannels = png_get_channels(png, info);
    png_size_t nRowBytes = png_get_rowbytes(png, info);
    bool bAlpha = !bIndexed && nChannels == 4;
    // Rejects any layout other than the expected one, so a row is exactly width * channels bytes
    // and fits the buffers used below.
    if ((bIndexed && nChannels != 1) || (!bIndexed && nChannels != 3 && nChannels != 4) ||
        nRowBytes != (png_size_t)nWidth * nChannels)
        return false;

    if (!image.Create(nWidth, nHeight, bIndexed ? 8 : 24))
        return false;
    if (bIndexed)
    {
        BYTE* pPal = image.GetPalette();
        if (nColor == PNG_COLOR_TYPE_GRAY)
        {
            // Expanded grey levels are already 0..255.
            image.SetGrayPalette();
        }
        else
        {
            png_colorp pPlte = nullptr;
            int nCount = 0;
            png_get_PLTE(png, info, &pPlte, &nCount);
            // Only the entries the file defines are copied, at most 256.
            for (int i = 0; i < nCount && i < 256; ++i)
            {
                pPal[i * 4 + 0] = pPlte[i].blue;
                pPal[i * 4 + 1] = pPlte[i].green;
                pPal[i * 4 + 2] = pPlte[i].red;
            }
        }
    }

    // Without alpha the rows go straight into the image, the top row last in memory.
    rows.ppRows = (png_bytep*)malloc(sizeof(png_bytep) * nHeight);
    if (!rows.ppRows)
        return false;
    if (!bAlpha)
    {
        // Rows go straight into image memory; libpng's top row is the kit's last.
        for (png_uint_32 y = 0; y < nHeight; ++y)
            rows.ppRows[y] = image.GetBits(nHeight - 1 - y);
        png_read_image(png, rows.ppRows);
        png_read_end(png, nullptr);
        return true;
    }

    // Four-channel rows need a separate buffer, because the kit keeps alpha in its own plane.
    rows.pRows = (BYTE*)malloc(nRowBytes * nHeight);
    if (!rows.pRows || !image.AlphaCreate())
        return false;
    for (png_uint_32 y = 0; y < nHeight; ++y)
        rows.ppRows[y] = rows.pRows + nRowBytes * y;
    png_read_image(png, rows.ppRows);
    png_read_end(png, nullptr);
    for (png_uint_32 y = 0; y < nHeight; ++y)
    {
        const BYTE* pSrc = rows.ppRows[y];
        BYTE* pDst = image.GetBits(nHeight - 1 - y);
        BYTE* pAlpha = image.AlphaGetPointer(nHeight - 1 - y);
        for (png_uint_32 x = 0; x < nWidth; ++x, pSrc += 4)
        {
            // Each blue, green, red, alpha pixel is split into three colour bytes and one alpha
            // byte.
            pDst[x * 3 + 0] = pSrc[0];
            pDst[x * 3 + 1] = pSrc[1];
            pDst[x * 3 + 2] = pSrc[2];
            pAlpha[x] = pSrc[3];
        }
    }
    return true;
}
} // namespace

bool KitDecodePng(CKitImage& image, const BYTE* pData, DWORD dwSize)
{
    // The eight-byte PNG signature must open the data.
    if (dwSize < 8 || png_sig_cmp(pData, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    PngSource src = {pData, dwSize, 0};
    // Everything that longjmp may skip lives outside the guarded frame.
    RowBuffer* pRows = new RowBuffer;
    // Volatile, because it is written after setjmp and read after a possible longjmp.
    volatile bool bOk = false;
    if (info && setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_read_fn(png, &src, ReadFromMemory);
        // libpng itself refuses headers wider or taller than kKitMaxSide.
        png_set_user_limits(png, kKitMaxSide, kKitMaxSide);
        png_read_info(png, info);
        bOk = DecodeInto(png, info, image, *pRows);
    }
    delete pRows;
    // info may be null if its creation failed; only a real one is passed to be destroyed.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!bOk)
        image.Destroy();
    return bOk;
}

bool KitEncodePng(const CKitImage& image, CArray<BYTE>& out, bool bFilterUp)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    DWORD nWidth = image.GetWidth(), nHeight = image.GetHeight();
    // Alpha is written only for 24-bit images that have an alpha plane.
    bool bAlpha = image.GetBpp() == 24 && image.AlphaIsValid();
    // Room for four bytes per pixel, the widest row written.
    BYTE* pRow = (BYTE*)malloc((size_t)nWidth * 4);
    volatile bool bOk = false;
    if (info && pRow && setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_write_fn(png, &out, WriteToArray, FlushNothing);
        if (image.GetBpp() == 8)
        {
            // All 256 entries are written whatever the image uses.
            png_color aPlte[256];
            const BYTE* pPal = image.GetPalette();
            for (int i = 0; i < 256; ++i)
            {
                aPlte[i].red = pPal[i * 4 + 2];
                aPlte[i].green = pPal[i * 4 + 1];
                aPlte[i].blue = pPal[i * 4 + 0];
            }
            png_set_IHDR(png, info, nWidth, nHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_PLTE(png, info, aPlte, 256);
        }
        else
        {
            png_set_IHDR(png, info, nWidth, nHeight, 8, bAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        }
        // Restricts every row to the Up filter.
        if (bFilterUp)
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_write_info(png, info);
        // Opaque 24-bit rows go to the writer as they are stored, which swaps blue and red.
        const bool bStoredRows = image.GetBpp() != 8 && !bAlpha;
        if (bStoredRows)
            png_set_bgr(png);
        for (DWORD y = 0; y < nHeight; ++y)
        {
            const BYTE* pSrc = image.GetBits(nHeight - 1 - y);
            if (bStoredRows)
            {
                png_write_row(png, pSrc);
                continue;
            }
            if (image.GetBpp() == 8)
            {
                // At 8 bits, the stored bytes are the palette indexes themselves.
                memcpy(pRow, pSrc, nWidth);
            }
            else
            {
                DWORD nStep = bAlpha ? 4 : 3;
                for (DWORD x = 0; x < nWidth; ++x)
                {
                    // These rows do not use png_set_bgr, so they are reordered to red, green, blue
                    // by hand.
                    pRow[x * nStep + 0] = pSrc[x * 3 + 2];
                    pRow[x * nStep + 1] = pSrc[x * 3 + 1];
                    pRow[x * nStep + 2] = pSrc[x * 3 + 0];
                    if (bAlpha)
                        pRow[x * 4 + 3] = image.AlphaGet(x, nHeight - 1 - y);
                }
            }
            png_write_row(png, pRow);
        }
        png_write_end(png, nullptr);
        bOk = true;
    }
    free(pRow);
    // Releases the write structs on success and after a longjmp alike.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return bOk;
}
