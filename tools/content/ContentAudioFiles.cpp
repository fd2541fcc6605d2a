// WAV and Ogg Vorbis writing of the sound tools.
#include "tools/content/ContentAudioFiles.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace content
{
namespace
{
// Writes least significant byte first, as WAV requires.
void Put16(std::vector<uint8_t>& v, uint32_t n)
{
    v.push_back((uint8_t)n);
    v.push_back((uint8_t)(n >> 8));
}

void Put32(std::vector<uint8_t>& v, uint32_t n)
{
    Put16(v, n & 0xFFFF);
    Put16(v, n >> 16);
}

// Writes exactly the four tag characters, without a terminator.
void PutTag(std::vector<uint8_t>& v, const char* pszTag)
{
    for (int i = 0; i < 4; ++i)
        v.push_back((uint8_t)pszTag[i]);
}

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

// Builds a 44-byte PCM header followed by the samples. For example, 22050 samples give data size
// 44100 and RIFF size 36 + 44100 = 44136. The byte rate is rate * 2 and the block align is 2, for
// mono 16-bit.
std::vector<uint8_t> MakeWav16(const std::vector<int16_t>& samples, int nRate)
{
    uint32_t nData = (uint32_t)(samples.size() * 2);
    std::vector<uint8_t> v;
    v.reserve(44 + nData);
    PutTag(v, "RIFF");
    Put32(v, 36 + nData);
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, 16);
    Put16(v, 1);           // PCM
    Put16(v, 1);           // mono
    Put32(v, (uint32_t)nRate);
    Put32(v, (uint32_t)nRate * 2);
    Put16(v, 2);           // block align
    Put16(v, 16);          // bits
    PutTag(v, "data");
    Put32(v, nData);
    for (int16_t s : samples)
        Put16(v, (uint16_t)s);
    return v;
}

// Mono VBR encoding. The header packets come first, then 4096-sample chunks are fed while finished
// pages are collected into out.
bool MakeOggVorbis(const std::vector<int16_t>& samples, int nRate, std::vector<uint8_t>& out, std::string& strError)
{
    out.clear();
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, nRate, kOggQuality) != 0)
    {
        vorbis_info_clear(&vi);
        strError = "the Vorbis encoder refuses rate " + std::to_string(nRate);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    // ORIGSIZE is the byte count of the 16-bit samples, twice the sample count.
    vorbis_comment_add_tag(&vc, "ORIGSIZE", std::to_string(samples.size() * 2).c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51524C56); // a fixed serial keeps builds identical
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    // Flushing puts the three header packets on pages of their own, ahead of any audio page.
    while (ogg_stream_flush(&os, &page))
        AppendPage(out, page);

    const size_t kChunk = 4096;
    size_t nDone = 0;
    bool bEnd = false;
    while (!bEnd)
    {
        // When all samples are fed, n is 0 and wrote(0) tells the encoder the stream has ended.
        // This also covers empty input.
        size_t n = std::min(kChunk, samples.size() - nDone);
        if (n == 0)
            vorbis_analysis_wrote(&vd, 0);
        else
        {
            float** ppBuf = vorbis_analysis_buffer(&vd, (int)n);
            for (size_t i = 0; i < n; ++i)
                ppBuf[0][i] = samples[nDone + i] / 32768.0f;
            vorbis_analysis_wrote(&vd, (int)n);
            nDone += n;
        }
        // Drains every finished block into packets, and packets into full pages, as the encoder
        // makes them available.
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet))
            {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page))
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        bEnd = true;
                }
            }
        }
        // After the end was signalled, a last partly filled page may remain in the stream;
        // flushing writes it out and ends the loop.
        if (n == 0 && !bEnd)
        {
            while (ogg_stream_flush(&os, &page))
                AppendPage(out, page);
            bEnd = true;
        }
    }
    // The encoder state is released in reverse order of its set-up.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

bool ReadTextFile(const std::string& strPath, std::string& strText, std::string& strError)
{
    // Binary mode keeps the bytes unchanged; the NUL check below rejects non-text input.
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
    {
        strError = strPath + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    strText = ss.str();
    if (strText.find('\0') != std::string::npos)
    {
        strError = strPath + ": holds a NUL byte; sources are text";
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::string& strPath, const std::vector<uint8_t>& data, std::string& strError)
{
    // The temporary file sits beside the target, so the rename stays in the same directory.
    std::string strTemp = strPath + ".tmp";
    FILE* f = fopen(strTemp.c_str(), "wb");
    bool bOk = f && fwrite(data.data(), 1, data.size(), f) == data.size();
    // The fclose result counts because buffered data can fail to write only at close.
    if (f && fclose(f) != 0)
        bOk = false;
    if (!bOk || rename(strTemp.c_str(), strPath.c_str()) != 0)
    {
        // On any failure the temporary file is removed, so no partial output is left.
        remove(strTemp.c_str());
        strError = strPath + ": cannot be written";
        return false;
    }
    return true;
}
} // namespace content
