// Shared pieces of the font and text tests: the stand-in faces on this machine, a 32-bit
// image of the test's own, and an archive source of files held in memory.
#pragma once

#include "framework/ZorGlyphBlend.h"
#include "rez/CZorRez.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

inline std::string DejaVuPath(const char* pszFile)
{
    return std::string("/usr/share/fonts/truetype/dejavu/") + pszFile;
}

inline std::string ReadWhole(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A w x h image filled with one pixel value.
struct TestImage
{
    TestImage(int w, int h, DWORD fill = 0, bool bBottomUp = false) : pixels((size_t)w * h, fill)
    {
        image = {pixels.data(), w, h, w, bBottomUp};
    }
    DWORD At(int x, int y) const { return pixels[(size_t)y * image.nPitch + x]; }
    // Pixels that differ from v.
    int CountNot(DWORD v) const
    {
        int n = 0;
        for (DWORD p : pixels)
            n += p != v;
        return n;
    }
    std::vector<DWORD> pixels;
    ZorImage32 image;
};

// Files by exact path, read whole.
class MemoryRez : public CZorRez
{
public:
    bool ReadFile(const char* pszPath, void** ppData, DWORD* pSize, char**, DWORD*) override
    {
        auto it = items.find(pszPath);
        ++reads;
        if (it == items.end() || !ppData || *ppData)
            return false;
        BYTE* p = new BYTE[it->second.size() + 1];
        memcpy(p, it->second.data(), it->second.size());
        *ppData = p;
        *pSize = (DWORD)it->second.size();
        return true;
    }
    std::map<std::string, std::string> items;
    int reads = 0;
};
