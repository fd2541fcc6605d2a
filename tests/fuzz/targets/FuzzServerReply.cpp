// Server replies: the bytes are taken as a reply to a scrambled request, both kinds the
// game sends ("zorenc1" text, "simpbin" bytes), and unscrambled into outputs of several
// sizes, as the game reads its server's answers.
#include "data/ZorEnc.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 1 << 20)
        return 0;
    const std::string strReply((const char*)pData, nSize); // the text form ends at a NUL
    std::vector<BYTE> out(nSize + 64);
    for (int nCapacity : {1, 16, (int)out.size()})
    {
        int nLength = 0;
        ZorEncParseResponse(strReply.c_str(), (char*)out.data(), nCapacity, 0);
        ZorEncParseResponse(strReply.c_str(), out.data(), nCapacity, &nLength, 0);
        SimpBinParseResponse(pData, (int)nSize, out.data(), nCapacity, 0, &nLength);
    }
    int nLength = 0;
    ZorEncDecode((const char*)pData, (int)nSize, out.data(), (int)out.size(), &nLength, 0);
    return 0;
}
