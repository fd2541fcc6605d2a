// Small pictures for the image tests: a kit image painted from a function, the files the
// kit's encoders make of it, a lossless JPEG-2000 encoder (the kit only decodes that
// format) and a TGA writer. Header only, shared with the surface loader tests.
#pragma once

#include "lib/ImageKit/CKitImage.h"
#include "lib/ImageKit/KitRle.h"

#include <openjpeg.h>

#include <cstring>
#include <functional>
#include <vector>

namespace kittest
{
typedef std::vector<BYTE> Bytes;

struct Rgba
{
    BYTE r, g, b, a;
};

// Pixel (x, y), y counted from the top.
typedef std::function<Rgba(int x, int y)> PixelFn;

// A 24-bit kit image of fn (with an alpha plane when bAlpha).
inline void Paint(CKitImage& image, int w, int h, const PixelFn& fn, bool bAlpha)
{
    image.Create(w, h, 24);
    if (bAlpha)
        image.AlphaCreate();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            Rgba c = fn(x, y);
            BYTE* p = image.GetBits(h - 1 - y) + x * 3;
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            image.AlphaSet(x, h - 1 - y, c.a);
        }
}

// Pixel (x, y from the top) through the kit's pixel access: colour and alpha.
inline Rgba TopAt(const CKitImage& image, int x, int y)
{
    RGBQUAD c = image.GetPixelColor(x, (long)image.GetHeight() - 1 - y, true);
    return Rgba{c.rgbRed, c.rgbGreen, c.rgbBlue, c.rgbReserved};
}

inline bool Same(Rgba a, Rgba b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline bool SameRgb(Rgba a, Rgba b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

inline Bytes ToBytes(const CArray<BYTE>& a)
{
    Bytes v(a.GetSize());
    for (int i = 0; i < a.GetSize(); ++i)
        v[i] = a[i];
    return v;
}

inline Bytes Png(int w, int h, const PixelFn& fn, bool bAlpha, bool bFilterUp = false)
{
    CKitImage image;
    Paint(image, w, h, fn, bAlpha);
    CArray<BYTE> out;
    image.EncodePng(out, bFilterUp);
    return ToBytes(out);
}

// An 8-bit palette PNG: index (x + y) % 4 with the four colours given.
inline Bytes PalettePng(int w, int h, const Rgba* pColors)
{
    CKitImage image;
    image.Create(w, h, 8);
    for (int i = 0; i < 4; ++i)
    {
        image.GetPalette()[i * 4 + 0] = pColors[i].b;
        image.GetPalette()[i * 4 + 1] = pColors[i].g;
        image.GetPalette()[i * 4 + 2] = pColors[i].r;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.GetBits(h - 1 - y)[x] = (BYTE)((x + y) % 4);
    CArray<BYTE> out;
    image.EncodePng(out);
    return ToBytes(out);
}

inline Bytes Jpeg(int w, int h, const PixelFn& fn, int nQuality = 95)
{
    CKitImage image;
    Paint(image, w, h, fn, false);
    CArray<BYTE> out;
    image.EncodeJpeg(out, nQuality);
    return ToBytes(out);
}

// A greyscale JPEG of grey level fn(x, y).r.
inline Bytes GrayJpeg(int w, int h, const PixelFn& fn)
{
    CKitImage image;
    image.Create(w, h, 8);
    image.SetGrayPalette();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.GetBits(h - 1 - y)[x] = fn(x, y).r;
    CArray<BYTE> out;
    image.EncodeJpeg(out, 95);
    return ToBytes(out);
}

// A TGA of fn: 24 or 32 bits, raw or run-length coded, rows from the top or the bottom.
// The run-length form codes each row as repeat packets of equal neighbours and raw
// packets of the rest.
inline Bytes Tga(int w, int h, const PixelFn& fn, int nBpp, bool bRle, bool bTopDown)
{
    Bytes v(18, 0);
    v[2] = bRle ? 10 : 2;
    v[12] = (BYTE)w;
    v[13] = (BYTE)(w >> 8);
    v[14] = (BYTE)h;
    v[15] = (BYTE)(h >> 8);
    v[16] = (BYTE)nBpp;
    v[17] = (BYTE)((bTopDown ? 0x20 : 0) | (nBpp == 32 ? 8 : 0));
    int n = nBpp / 8;
    for (int r = 0; r < h; ++r)
    {
        int y = bTopDown ? r : h - 1 - r;
        std::vector<Bytes> px;
        for (int x = 0; x < w; ++x)
        {
            Rgba c = fn(x, y);
            Bytes p = {c.b, c.g, c.r, c.a};
            p.resize(n);
            px.push_back(p);
        }
        if (!bRle)
        {
            for (auto& p : px)
                v.insert(v.end(), p.begin(), p.end());
            continue;
        }
        for (int x = 0; x < w;)
        {
            int k = 1;
            while (x + k < w && k < 128 && px[x + k] == px[x])
                ++k;
            if (k > 1)
            {
                v.push_back((BYTE)(0x80 | (k - 1)));
                v.insert(v.end(), px[x].begin(), px[x].end());
            }
            else
            {
                v.push_back(0);
                v.insert(v.end(), px[x].begin(), px[x].end());
            }
            x += k;
        }
    }
    return v;
}

namespace detail
{
struct Sink
{
    Bytes* pOut;
    OPJ_UINT64 nPos;
};
inline OPJ_SIZE_T Write(void* pBuf, OPJ_SIZE_T n, void* pUser)
{
    Sink* s = (Sink*)pUser;
    if (s->pOut->size() < s->nPos + n)
        s->pOut->resize(s->nPos + n);
    memcpy(s->pOut->data() + s->nPos, pBuf, n);
    s->nPos += n;
    return n;
}
inline OPJ_OFF_T Skip(OPJ_OFF_T n, void* pUser)
{
    Sink* s = (Sink*)pUser;
    s->nPos += n;
    if (s->pOut->size() < s->nPos)
        s->pOut->resize(s->nPos);
    return n;
}
inline OPJ_BOOL Seek(OPJ_OFF_T n, void* pUser)
{
    ((Sink*)pUser)->nPos = n;
    return OPJ_TRUE;
}
} // namespace detail

// A lossless JPEG-2000 image of fn: a JP2 file, or a raw J2K code stream; nComps 1 (grey
// from red), 3 or 4.
inline Bytes Jp2(int w, int h, const PixelFn& fn, bool bJp2 = true, int nComps = 3)
{
    opj_image_cmptparm_t parms[4];
    memset(parms, 0, sizeof(parms));
    for (int k = 0; k < nComps; ++k)
    {
        parms[k].dx = parms[k].dy = 1;
        parms[k].w = w;
        parms[k].h = h;
        parms[k].prec = 8;
    }
    opj_image_t* pImage = opj_image_create(nComps, parms, nComps >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    pImage->x1 = w;
    pImage->y1 = h;
    if (nComps == 4)
        pImage->comps[3].alpha = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            Rgba c = fn(x, y);
            BYTE a[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < nComps; ++k)
                pImage->comps[k].data[y * w + x] = a[k];
        }
    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1;
    cp.tcp_rates[0] = 0; // lossless
    cp.cp_disto_alloc = 1;
    cp.numresolution = 2;
    opj_codec_t* pCodec = opj_create_compress(bJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_setup_encoder(pCodec, &cp, pImage);
    Bytes out;
    detail::Sink sink = {&out, 0};
    opj_stream_t* pStream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(pStream, &sink, nullptr);
    opj_stream_set_write_function(pStream, detail::Write);
    opj_stream_set_skip_function(pStream, detail::Skip);
    opj_stream_set_seek_function(pStream, detail::Seek);
    bool bOk = opj_start_compress(pCodec, pImage, pStream) && opj_encode(pCodec, pStream) &&
               opj_end_compress(pCodec, pStream);
    opj_stream_destroy(pStream);
    opj_destroy_codec(pCodec);
    opj_image_destroy(pImage);
    if (!bOk)
        out.clear();
    return out;
}

// The test picture: distinct colours per pixel, alpha varying across the image.
inline Rgba Pattern(int x, int y)
{
    return Rgba{(BYTE)(x * 40 + 3), (BYTE)(y * 50 + 7), (BYTE)(x * 11 + y * 13), (BYTE)(x * 30 + y * 7)};
}

// Palette colour of index i (red, green, blue) in the palette images.
inline Rgba PalColor(int i)
{
    return Rgba{(BYTE)i, (BYTE)(255 - i), (BYTE)(i * 3), 255};
}

inline Bytes PaletteRgb()
{
    Bytes v;
    for (int i = 0; i < 256; ++i)
    {
        Rgba c = PalColor(i);
        v.insert(v.end(), {c.r, c.g, c.b});
    }
    return v;
}

// Index of pixel (x, y) in the palette images.
inline BYTE Index(int x, int y)
{
    return (BYTE)(x * 17 + y * 5 + 0xB0); // values from 0xB0 up need runs in the coding
}

inline void PutLe16(Bytes& v, size_t i, int n)
{
    v[i] = (BYTE)n;
    v[i + 1] = (BYTE)(n >> 8);
}

// A PCX file: 1 plane of indexes (with the palette behind a marker) or 3 planes of the
// pattern's red, green and blue; each line coded on its own.
inline Bytes Pcx(int w, int h, int nPlanes)
{
    Bytes v(128, 0);
    v[0] = 0x0A;
    v[1] = 5;
    v[2] = 1;
    v[3] = 8;
    PutLe16(v, 4, 10);
    PutLe16(v, 6, 20);
    PutLe16(v, 8, 10 + w - 1);
    PutLe16(v, 10, 20 + h - 1);
    v[65] = (BYTE)nPlanes;
    int nLine = (w + 1) & ~1;
    PutLe16(v, 66, nLine);
    for (int y = 0; y < h; ++y)
        for (int p = 0; p < nPlanes; ++p)
        {
            Bytes line(nLine, 0x55);
            for (int x = 0; x < w; ++x)
            {
                Rgba c = Pattern(x, y);
                line[x] = nPlanes == 1 ? Index(x, y) : p == 0 ? c.r : p == 1 ? c.g : c.b;
            }
            CArray<BYTE> coded;
            RleEncodeRows(line.data(), nLine, 1, coded);
            Bytes c = ToBytes(coded);
            v.insert(v.end(), c.begin(), c.end());
        }
    if (nPlanes == 1)
    {
        v.push_back(0x0C);
        Bytes rgb = PaletteRgb();
        v.insert(v.end(), rgb.begin(), rgb.end());
    }
    return v;
}
} // namespace kittest
