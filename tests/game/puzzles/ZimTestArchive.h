// The image-script tests' archive: a few small image items of every ending the script
// decodes (and some it refuses), one item above the shared load buffer, packed with the
// packer's writer. Shared with the script's fuzz target. Header only.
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
