// Small Ogg Vorbis fixtures encoded in memory by libvorbisenc, with or without the
// "ORIGSIZE" comment, and helpers to find their pages.
#pragma once

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <string>
#include <vector>

namespace oggtest
{
// Interleaved float samples: a sine of dHz on the first channel, its negation on a second
// channel (so a mix of the two would be silent), silence on any further channels.
inline std::vector<float> Sine(int nChannels, long nRate, int nFrames, double dHz = 440.0, float fAmp = 0.5f)
{
    std::vector<float> v((size_t)nFrames * nChannels, 0.0f);
    for (int f = 0; f < nFrames; f++)
    {
        float s = fAmp * (float)std::sin(2.0 * M_PI * dHz * f / nRate);
        v[(size_t)f * nChannels] = s;
        if (nChannels > 1)
            v[(size_t)f * nChannels + 1] = -s;
    }
    return v;
}

// One logical stream. pszOrigSize null leaves the comment out.
inline std::vector<unsigned char> Encode(int nChannels, long nRate, const std::vector<float>& samples,
                                         const char* pszOrigSize, int nSerial = 1)
{
    std::vector<unsigned char> out;
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, nChannels, nRate, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "quorvel tests");
    if (pszOrigSize)
        vorbis_comment_add_tag(&vc, "ORIGSIZE", pszOrigSize);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, nSerial);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page))
        append(page);

    int nFrames = (int)(samples.size() / nChannels);
    float** ppBuffer = vorbis_analysis_buffer(&vd, nFrames);
    for (int f = 0; f < nFrames; f++)
        for (int c = 0; c < nChannels; c++)
            ppBuffer[c][f] = samples[(size_t)f * nChannels + c];
    vorbis_analysis_wrote(&vd, nFrames);
    vorbis_analysis_wrote(&vd, 0);

    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1)
    {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet))
        {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page))
                append(page);
        }
    }
    while (ogg_stream_flush(&os, &page))
        append(page);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Byte offset and body offset of every page of an encoded fixture, walked by the page
// headers (27 bytes, then the segment table whose lacing values add up to the body size).
struct Page {
    size_t offset;
    size_t body;
};
inline std::vector<Page> Pages(const std::vector<unsigned char>& data)
{
    std::vector<Page> pages;
    size_t pos = 0;
    while (pos + 27 <= data.size())
    {
        size_t segments = data[pos + 26];
        size_t body = pos + 27 + segments;
        size_t size = 0;
        for (size_t i = 0; i < segments && pos + 27 + i < data.size(); i++)
            size += data[pos + 27 + i];
        pages.push_back({pos, body});
        pos = body + size;
    }
    return pages;
}
} // namespace oggtest
