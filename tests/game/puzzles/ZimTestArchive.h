// The image-script tests' archive: a few small image items of every ending the script
// decodes (and some it refuses), one item above the shared load buffer, the files of the
// drawing commands, packed with the packer's writer. Shared with the script's fuzz target.
// Header only.
#pragma once

#include "lib/ImageKit/CKitImage.h"
#include "rez/CRezMgr.h"
#include "rez/CZorRezWrapRezMgr.h"
#include "tests/lib/ImageKit/KitTestImages.h"
#include "tools/rezpack/CRezWriter.h"

#include <string>
#include <vector>

namespace zimtest
{
// Sizes of the images in the archive.
const int kPngWidth = 4, kPngHeight = 3;
const int kBigSide = 160; // a raw 24-bit TGA of 160 x 160 is above 64 KB

inline kittest::Rgba Solid(int, int)
{
    return kittest::Rgba{200, 40, 90, 255};
}

// The drawing commands' files: a grid without alpha whose colour names its column and row;
// a file without alpha with one pixel of the key colour; a mask of the pattern's size; one
// row of a colour at alphas 0, kBlendMid and 255.
const int kGridSide = 20;
const kittest::Rgba kKey = {255, 0, 255, 255};
const kittest::Rgba kKeyedOther = {10, 20, 30, 255};
const BYTE kBlendMid = 100;
const kittest::Rgba kBlendColour = {200, 100, 50, 255};

inline kittest::Rgba Grid(int x, int y)
{
    return kittest::Rgba{(BYTE)(x * 10), (BYTE)(y * 10), 77, 255};
}
inline kittest::Rgba Keyed(int x, int y)
{
    return x == 1 && y == 0 ? kKey : kKeyedOther;
}
inline kittest::Rgba Mask(int x, int)
{
    return kittest::Rgba{0, 0, 0, (BYTE)(x * 85)};
}
inline kittest::Rgba BlendRow(int x, int)
{
    kittest::Rgba c = kBlendColour;
    c.a = x == 0 ? 0 : x == 1 ? kBlendMid : 255;
    return c;
}

inline std::vector<BYTE> BuildArchive()
{
    using namespace kittest;
    CRezWriter writer;
    auto add = [&](const char* pszName, const Bytes& data) {
        writer.AddFile("ZIM", pszName, data.empty() ? nullptr : data.data(), data.size());
    };
    add("PAT.PNG", Png(kPngWidth, kPngHeight, Pattern, true));
    add("PAL.PCX", Pcx(5, 3, 1));
    add("RGB.TGA", Tga(3, 2, Pattern, 24, false, false));
    add("BIG.TGA", Tga(kBigSide, kBigSide, Solid, 24, false, true));
    add("PHOTO.JPG", Jpeg(8, 8, Solid));
    add("GRID.PNG", Png(kGridSide, kGridSide, Grid, false));
    add("KEYED.PNG", Png(3, 2, Keyed, false));
    add("MASK.PNG", Png(kPngWidth, kPngHeight, Mask, true));
    add("BLEND.PNG", Png(3, 1, BlendRow, true));
    add("PIC.BMP", Bytes{'B', 'M', 0, 0});
    add("BAD.PNG", Bytes{1, 2, 3, 4, 5});
    add("EMPTY.PNG", Bytes{});
    std::vector<BYTE> out;
    std::string strError;
    writer.Write(out, strError);
    return out;
}

// The archive opened from memory, and the script's file source over it.
struct Archive
{
    std::vector<BYTE> bytes = BuildArchive();
    CRezMgr mgr;
    CZorRezWrapRezMgr rez{&mgr};
    Archive() { mgr.OpenFromMemory(bytes.data(), (DWORD)bytes.size()); }
};
} // namespace zimtest
