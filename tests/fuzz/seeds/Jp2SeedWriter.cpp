/*
 * Builds a synthetic image with OpenJPEG, encodes it losslessly as a raw J2K code stream or a JP2
 * file, and returns the encoded bytes. The three callbacks route the encoder's output into a Sink,
 * a growable byte vector with its own cursor. Setup, start, encode and end must all succeed in
 * that order, or an empty vector is returned.
 */
#include "tests/fuzz/seeds/Jp2SeedWriter.h"

#include <openjpeg.h>

#include <cstring>

namespace
{
// In-memory output target: bytes holds everything written so far and nPos is where the next write
// lands, which may be below bytes.size() after a Seek.
struct Sink
{
    std::vector<uint8_t> bytes;
    size_t nPos = 0;
};

// Copies at the cursor and grows the buffer only when the write runs past its end, so writes after
// a backward Seek overwrite in place.
OPJ_SIZE_T Write(void* pBuffer, OPJ_SIZE_T nBytes, void* pUser)
{
    Sink* pSink = (Sink*)pUser;
    if (pSink->nPos + nBytes > pSink->bytes.size())
        pSink->bytes.resize(pSink->nPos + nBytes);
    memcpy(pSink->bytes.data() + pSink->nPos, pBuffer, nBytes);
    pSink->nPos += nBytes;
    return nBytes;
}

// Moving past the end zero-fills the gap through resize, so skipped regions exist in the output.
OPJ_OFF_T Skip(OPJ_OFF_T nBytes, void* pUser)
{
    Sink* pSink = (Sink*)pUser;
    pSink->nPos += (size_t)nBytes;
    if (pSink->nPos > pSink->bytes.size())
        pSink->bytes.resize(pSink->nPos);
    return nBytes;
}

// Only moves the cursor; the next Write or Skip grows the buffer if needed.
OPJ_BOOL Seek(OPJ_OFF_T nPos, void* pUser)
{
    ((Sink*)pUser)->nPos = (size_t)nPos;
    return OPJ_TRUE;
}
} // namespace

std::vector<uint8_t> WriteJpeg2000(int nWidth, int nHeight, int nComponents, bool bJp2, int nLevels)
{
    opj_image_cmptparm_t params[4];
    memset(params, 0, sizeof(params));
    for (int c = 0; c < nComponents; ++c)
    {
        params[c].dx = params[c].dy = 1;
        params[c].w = (OPJ_UINT32)nWidth;
        params[c].h = (OPJ_UINT32)nHeight;
        params[c].prec = 8;
        params[c].sgnd = 0;
    }
    opj_image_t* pImage =
        opj_image_create((OPJ_UINT32)nComponents, params, nComponents >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    if (!pImage)
        return {};
    pImage->x1 = (OPJ_UINT32)nWidth;
    pImage->y1 = (OPJ_UINT32)nHeight;
    // Operator precedence gives x*255/w ^ c*85 ^ y*16; with width 4, n=5 on component 1 (x=1,
    // y=1): 63 ^ 85 ^ 16 = 122.
    for (int c = 0; c < nComponents; ++c)
        for (int n = 0; n < nWidth * nHeight; ++n)
            pImage->comps[c].data[n] = (n % nWidth) * 255 / nWidth ^ (c * 85) ^ ((n / nWidth) * 16);
    if (nComponents == 4)
        pImage->comps[3].alpha = 1;

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.numresolution = nLevels;
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // lossless
    parameters.cp_disto_alloc = 1;
    Sink sink;
    std::vector<uint8_t> out;
    opj_codec_t* pCodec = opj_create_compress(bJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    // OPJ_FALSE makes this an output stream for the encoder.
    opj_stream_t* pStream = opj_stream_default_create(OPJ_FALSE);
    if (pCodec && pStream && opj_setup_encoder(pCodec, &parameters, pImage))
    {
        // No free callback, because sink lives on this stack frame and outlives the stream.
        opj_stream_set_user_data(pStream, &sink, nullptr);
        opj_stream_set_write_function(pStream, Write);
        opj_stream_set_skip_function(pStream, Skip);
        opj_stream_set_seek_function(pStream, Seek);
        if (opj_start_compress(pCodec, pImage, pStream) && opj_encode(pCodec, pStream) &&
            opj_end_compress(pCodec, pStream))
            out = sink.bytes;
    }
    // The stream and codec are released on both success and failure; out already holds its own
    // copy of the bytes.
    if (pStream)
        opj_stream_destroy(pStream);
    if (pCodec)
        opj_destroy_codec(pCodec);
    opj_image_destroy(pImage);
    return out;
}
