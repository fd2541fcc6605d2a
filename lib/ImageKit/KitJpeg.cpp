// JPEG through libjpeg-turbo. Colour images decode to 24 bits, greyscale ones to 8 bits
// with a grey palette; CMYK images are refused. Corrupt or truncated data is an error,
// not a warning: such a file is refused instead of coming out partly grey.
#include "lib/ImageKit/KitCodecs.h"

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace
{
// jpeg_error_mgr comes first, so cinfo->err can be cast back to the whole struct to reach the jump
// buffer.
struct ErrorMgr
{
    jpeg_error_mgr base;
    jmp_buf jump;
};

void OnError(j_common_ptr cinfo)
{
    // libjpeg expects error_exit never to return, so control jumps back to the caller's setjmp.
    longjmp(((ErrorMgr*)cinfo->err)->jump, 1);
}

// Level -1 is a warning about corrupt data; trace messages (0 and above) are dropped.
void OnMessage(j_common_ptr cinfo, int nLevel)
{
    if (nLevel < 0)
        longjmp(((ErrorMgr*)cinfo->err)->jump, 1);
}

void SetErrors(ErrorMgr& err)
{
    jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
}

bool DecodeInto(jpeg_decompress_struct& cinfo, CKitImage& image)
{
    jpeg_read_header(&cinfo, TRUE);
    bool bGray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    // Only one or three components are accepted, so four-component images are refused here.
    if (cinfo.num_components != (bGray ? 1 : 3) || !KitSizeAllowed(cinfo.image_width, cinfo.image_height))
        return false;
    // JCS_EXT_BGR, from libjpeg-turbo, writes the kit's blue, green, red order directly.
    cinfo.out_color_space = bGray ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != (bGray ? 1 : 3) ||
        !image.Create(cinfo.output_width, cinfo.output_height, bGray ? 8 : 24))
        return false;
    if (bGray)
        image.SetGrayPalette();
    DWORD nHeight = cinfo.output_height;
    while (cinfo.output_scanline < nHeight)
    {
        // Scanlines are decoded straight into the image; the first scanline lands in the last kit
        // row.
        JSAMPROW row = image.GetBits(nHeight - 1 - cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}
} // namespace

bool KitDecodeJpeg(CKitImage& image, const BYTE* pData, DWORD dwSize)
{
    // Every JPEG starts with the bytes FF D8.
    if (dwSize < 4 || pData[0] != 0xFF || pData[1] != 0xD8)
        return false;
    jpeg_decompress_struct cinfo;
    // The jump buffer lives with the error manager. The pointer is not changed after setjmp, so it
    // still holds after a longjmp.
    ErrorMgr* pErr = new ErrorMgr;
    SetErrors(*pErr);
    cinfo.err = &pErr->base;
    // Volatile, because it is written after setjmp and read after a possible longjmp.
    volatile bool bOk = false;
    if (setjmp(pErr->jump) == 0)
    {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, pData, dwSize);
        bOk = DecodeInto(cinfo, image);
    }
    jpeg_destroy_decompress(&cinfo);
    delete pErr;
    if (!bOk)
        image.Destroy();
    return bOk;
}

bool KitEncodeJpeg(const CKitImage& image, CArray<BYTE>& out, int nQuality)
{
    // At 8 bits, the stored bytes are written as grey levels; the palette is not consulted.
    bool bGray = image.GetBpp() == 8;
    jpeg_compress_struct cinfo;
    ErrorMgr* pErr = new ErrorMgr;
    SetErrors(*pErr);
    cinfo.err = &pErr->base;
    // libjpeg owns the output buffer until the compressor is destroyed.
    unsigned char* volatile pOut = nullptr;
    volatile bool bOk = false;
    if (setjmp(pErr->jump) == 0)
    {
        jpeg_create_compress(&cinfo);
        unsigned char* pBuf = nullptr;
        unsigned long nBuf = 0;
        jpeg_mem_dest(&cinfo, &pBuf, &nBuf);
        cinfo.image_width = image.GetWidth();
        cinfo.image_height = image.GetHeight();
        cinfo.input_components = bGray ? 1 : 3;
        cinfo.in_color_space = bGray ? JCS_GRAYSCALE : JCS_EXT_BGR;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, nQuality, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        DWORD nHeight = image.GetHeight();
        while (cinfo.next_scanline < nHeight)
        {
            JSAMPROW row = image.GetBits(nHeight - 1 - cinfo.next_scanline);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        pOut = pBuf;
        // KitAppend takes a DWORD length, so output beyond 4 GiB is refused.
        bOk = nBuf <= 0xFFFFFFFFul && KitAppend(out, pBuf, (DWORD)nBuf);
    }
    jpeg_destroy_compress(&cinfo);
    // The buffer libjpeg allocated is released after its bytes were copied into out.
    free(pOut);
    delete pErr;
    return bOk;
}
