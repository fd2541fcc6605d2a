// JPEG-2000 seeds through OpenJPEG's encoder (our image kit only decodes JPEG-2000): a small
// picture as a raw J2K code stream or a JP2 file. Seed-writer code; single-threaded.
#pragma once

#include <cstdint>
#include <vector>

// nComponents 1 (grey), 3 (RGB) or 4 (RGBA) of an nWidth x nHeight gradient; empty on failure.
std::vector<uint8_t> WriteJpeg2000(int nWidth, int nHeight, int nComponents, bool bJp2, int nLevels);
