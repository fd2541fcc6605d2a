// A TrueType font of a few glyphs written from scratch, for the font target's seeds: the
// tables FreeType reads (head, hhea, maxp, cmap format 4, hmtx, loca, glyf with simple and
// composite glyphs, kern, name, post). Seed-writer code; single-threaded.
#pragma once

#include <cstdint>
#include <vector>

// Glyphs for ' ', 'A', 'Q' (two contours), 'o' (off-curve points) and 'V' (a composite of
// 'A' turned upside down by its offset); units per em as given.
std::vector<uint8_t> WriteTinyTrueTypeFont(uint16_t nUnitsPerEm, bool bWithKerning);
