/*
 * Assembles a minimal TrueType font in memory from hand-built tables: six glyphs, a format-4 cmap
 * for five characters, metrics, names, and optionally a two-pair kern table. Bytes writes
 * big-endian integers; SimpleGlyph and CompositeGlyph produce glyf records; Checksum sums
 * big-endian 32-bit words. WriteTinyTrueTypeFont lays out a table directory with per-table
 * checksums, places each table on a 4-byte boundary, and then patches the head checksum adjustment
 * over the whole file.
 */
#include "tests/fuzz/seeds/TinyFontWriter.h"

#include <algorithm>
#include <string>
#include <utility>

namespace
{
// Append-only big-endian writer; every table and the final file are built with it.
struct Bytes
{
    std::vector<uint8_t> v;
    void U8(unsigned n) { v.push_back((uint8_t)n); }
    void U16(unsigned n)
    {
        v.push_back((uint8_t)(n >> 8));
        v.push_back((uint8_t)n);
    }
    // Negative values are stored as two's complement, for example -1 becomes 0xFFFF.
    void S16(int n) { U16((unsigned)(uint16_t)(int16_t)n); }
    void U32(uint32_t n)
    {
        U16(n >> 16);
        U16(n & 0xFFFF);
    }
    void Tag(const char* psz) { v.insert(v.end(), psz, psz + 4); }
    void Pad(size_t nAlign)
    {
        while (v.size() % nAlign)
            v.push_back(0);
    }
};

// bOn marks an on-curve point; off-curve points act as quadratic control points.
struct Point
{
    int x, y;
    bool bOn;
};

// A simple glyph of the contours (each a closed list of points).
std::vector<uint8_t> SimpleGlyph(const std::vector<std::vector<Point>>& contours)
{
    // The bounding box starts inverted so that the first point sets all four bounds.
    int xMin = 32767, yMin = 32767, xMax = -32768, yMax = -32768;
    for (const auto& c : contours)
        for (const Point& p : c)
        {
            xMin = std::min(xMin, p.x);
            yMin = std::min(yMin, p.y);
            xMax = std::max(xMax, p.x);
            yMax = std::max(yMax, p.y);
        }
    Bytes b;
    b.S16((int)contours.size());
    b.S16(xMin);
    b.S16(yMin);
    b.S16(xMax);
    b.S16(yMax);
    // End indices are cumulative and zero-based: the Q outlines with 4 and 4 points give 3, then
    // 7.
    int nEnd = -1;
    for (const auto& c : contours)
        b.U16((unsigned)(nEnd += (int)c.size()));
    b.U16(0); // no instructions
    for (const auto& c : contours)
        for (const Point& p : c)
            b.U8(p.bOn ? 1 : 0); // 16-bit deltas for both coordinates
    // Each delta is taken from the previous point, continuing across contour boundaries, and the
    // first point is measured from 0.
    int nLast = 0;
    for (const auto& c : contours)
        for (const Point& p : c)
        {
            b.S16(p.x - nLast);
            nLast = p.x;
        }
    nLast = 0;
    for (const auto& c : contours)
        for (const Point& p : c)
        {
            b.S16(p.y - nLast);
            nLast = p.y;
        }
    // Even length keeps each glyph offset expressible in the short loca format, which stores
    // offset/2.
    b.Pad(2);
    return b.v;
}

// numberOfContours -1 marks a composite. Without a more-components flag this is a single
// component, glyph nGlyph shifted by (dx, dy).
std::vector<uint8_t> CompositeGlyph(uint16_t nGlyph, int dx, int dy, int xMin, int yMin, int xMax, int yMax)
{
    Bytes b;
    b.S16(-1);
    b.S16(xMin);
    b.S16(yMin);
    b.S16(xMax);
    b.S16(yMax);
    b.U16(0x0001 | 0x0002); // word arguments, x/y offsets
    b.U16(nGlyph);
    b.S16(dx);
    b.S16(dy);
    return b.v;
}

// The tail is zero-padded to a full word, which matches the zero padding later added after each
// table in the file.
uint32_t Checksum(const std::vector<uint8_t>& v)
{
    uint32_t n = 0;
    for (size_t i = 0; i < v.size(); i += 4)
    {
        uint32_t w = 0;
        for (size_t k = 0; k < 4; ++k)
            w = w << 8 | (i + k < v.size() ? v[i + k] : 0);
        n += w;
    }
    return n;
}
} // namespace

std::vector<uint8_t> WriteTinyTrueTypeFont(uint16_t nUnitsPerEm, bool bWithKerning)
{
    const int s = nUnitsPerEm; // coordinates scale with the em
    // Design units are thousandths of an em: with nUnitsPerEm 2048, P(300, 700) gives (614, 1433).
    auto P = [s](int x, int y, bool bOn = true) { return Point{x * s / 1000, y * s / 1000, bOn}; };
    std::vector<std::vector<uint8_t>> glyphs = {
        SimpleGlyph({{P(50, 0), P(50, 700), P(450, 700), P(450, 0)}}), // .notdef
        {},                                                             // space
        SimpleGlyph({{P(0, 0), P(300, 700), P(600, 0)}}),               // A
        SimpleGlyph({{P(50, 0), P(50, 700), P(550, 700), P(550, 0)},
                     {P(150, 100), P(450, 100), P(450, 600), P(150, 600)}}), // Q
        SimpleGlyph({{P(250, 0, true), P(0, 0, false), P(0, 250, true), P(0, 500, false), P(250, 500, true),
                      P(500, 500, false), P(500, 250, true), P(500, 0, false)}}), // o
        CompositeGlyph(2, 0, 100 * s / 1000, 0, 100 * s / 1000, 600 * s / 1000, 800 * s / 1000), // V
    };
    const uint16_t nGlyphs = (uint16_t)glyphs.size();
    // Indexed by glyph number, so it must list one advance per entry in glyphs.
    const int anAdvance[] = {500, 250, 600, 600, 500, 600};
    // Characters mapped, in code order: (code, glyph).
    const std::pair<unsigned, unsigned> aMap[] = {{32, 1}, {65, 2}, {81, 3}, {86, 5}, {111, 4}};

    std::vector<std::pair<std::string, std::vector<uint8_t>>> tables;
    Bytes glyf, loca;
    for (const auto& g : glyphs)
    {
        // Short loca holds nGlyphs+1 offsets divided by two; the empty space glyph gives two equal
        // entries.
        loca.U16((unsigned)(glyf.v.size() / 2));
        glyf.v.insert(glyf.v.end(), g.begin(), g.end());
    }
    loca.U16((unsigned)(glyf.v.size() / 2));

    Bytes cmap;
    {
        // Adds one segment for the required terminating 0xFFFF segment, so there are 6 segments.
        const unsigned nSegments = sizeof(aMap) / sizeof(aMap[0]) + 1;
        Bytes sub;
        unsigned nSearch = 1, nSelector = 0;
        // Finds the largest power of two that is at most nSegments. For 6 this gives nSearch 4 and
        // nSelector 2, so searchRange is 8 and rangeShift is 12-8=4.
        while (nSearch * 2 <= nSegments)
        {
            nSearch *= 2;
            ++nSelector;
        }
        sub.U16(4);
        // Subtable length is a 14-byte header, a reserved pad, and four arrays of nSegments words:
        // 16+8*6=64.
        sub.U16(16 + 8 * nSegments);
        sub.U16(0);
        sub.U16(nSegments * 2);
        sub.U16(nSearch * 2);
        sub.U16(nSelector);
        sub.U16(nSegments * 2 - nSearch * 2);
        for (const auto& m : aMap)
            sub.U16(m.first);
        sub.U16(0xFFFF);
        sub.U16(0);
        for (const auto& m : aMap)
            sub.U16(m.first);
        sub.U16(0xFFFF);
        // The delta is modular: for code 65 to glyph 2 it stores 0xFFC1, and 65+0xFFC1 wraps to 2.
        for (const auto& m : aMap)
            sub.U16((m.second - m.first) & 0xFFFF);
        // The terminal segment's delta of 1 wraps 0xFFFF to glyph 0.
        sub.U16(1);
        for (unsigned n = 0; n < nSegments; ++n)
            sub.U16(0);
        cmap.U16(0);
        cmap.U16(1);
        cmap.U16(3);
        cmap.U16(1);
        // Subtable offset 12 covers the 4-byte cmap header and the single 8-byte encoding record.
        cmap.U32(12);
        cmap.v.insert(cmap.v.end(), sub.v.begin(), sub.v.end());
    }

    Bytes head;
    head.U32(0x00010000);
    head.U32(0x00010000);
    head.U32(0); // checksum adjustment, set below
    head.U32(0x5F0F3CF5);
    head.U16(0x000B);
    head.U16(nUnitsPerEm);
    for (int n = 0; n < 4; ++n)
        head.U32(0); // created, modified
    head.S16(0);
    head.S16(0);
    head.S16(600 * s / 1000);
    head.S16(800 * s / 1000);
    head.U16(0);
    head.U16(8);
    head.S16(2);
    head.S16(0); // short loca
    head.S16(0);

    Bytes hhea;
    hhea.U32(0x00010000);
    hhea.S16(800 * s / 1000);
    hhea.S16(-200 * s / 1000);
    hhea.S16(0);
    hhea.U16(600 * s / 1000);
    hhea.S16(0);
    hhea.S16(0);
    hhea.S16(600 * s / 1000);
    hhea.S16(1);
    hhea.S16(0);
    hhea.S16(0);
    // Four reserved fields and metricDataFormat, followed by numberOfHMetrics equal to the glyph
    // count, so hmtx needs a full pair for every glyph.
    for (int n = 0; n < 5; ++n)
        hhea.S16(0);
    hhea.U16(nGlyphs);

    Bytes hmtx;
    for (uint16_t n = 0; n < nGlyphs; ++n)
    {
        hmtx.U16((unsigned)(anAdvance[n] * s / 1000));
        hmtx.S16(0);
    }

    Bytes maxp;
    maxp.U32(0x00010000);
    maxp.U16(nGlyphs);
    // 8 points matches the o glyph, 2 contours matches Q, and 3 composite points comes from A
    // referenced by V.
    maxp.U16(8);
    maxp.U16(2);
    maxp.U16(3);
    maxp.U16(1);
    maxp.U16(2);
    for (int n = 0; n < 7; ++n)
        maxp.U16(0);
    maxp.U16(1);
    maxp.U16(1);

    Bytes name;
    {
        const char* apszText[] = {"Tiny", "Regular"};
        std::vector<uint8_t> strings;
        name.U16(0);
        name.U16(2);
        // The strings start after the 6-byte header and two 12-byte records.
        name.U16(6 + 12 * 2);
        for (int n = 0; n < 2; ++n)
        {
            std::string str = apszText[n];
            name.U16(3);
            name.U16(1);
            name.U16(0x409);
            name.U16((unsigned)n + 1);
            name.U16((unsigned)str.size() * 2);
            name.U16((unsigned)strings.size());
            // A zero high byte before each ASCII character gives UTF-16BE, as platform 3 expects:
            // "Tiny" takes 8 bytes at offset 0, "Regular" 14 at offset 8.
            for (char c : str)
            {
                strings.push_back(0);
                strings.push_back((uint8_t)c);
            }
        }
        name.v.insert(name.v.end(), strings.begin(), strings.end());
    }

    Bytes post;
    // Version 3 carries no glyph names, so only the fixed header follows.
    post.U32(0x00030000);
    post.U32(0);
    post.S16(-100 * s / 1000);
    post.S16(50 * s / 1000);
    for (int n = 0; n < 5; ++n)
        post.U32(0);

    tables.push_back({"cmap", cmap.v});
    tables.push_back({"glyf", glyf.v});
    tables.push_back({"head", head.v});
    tables.push_back({"hhea", hhea.v});
    tables.push_back({"hmtx", hmtx.v});
    if (bWithKerning)
    {
        Bytes kern;
        kern.U16(0);
        kern.U16(1);
        kern.U16(0);
        // Subtable length is a 14-byte header plus 6 bytes per pair.
        kern.U16(14 + 6 * 2);
        kern.U16(0x0001);
        kern.U16(2);
        // searchRange is 6 times the largest power of two at most 2 pairs, which is 12, so
        // rangeShift is 0.
        kern.U16(12);
        kern.U16(1);
        kern.U16(0);
        // Pairs are sorted by left then right glyph, (2,5) before (5,2).
        kern.U16(2); // A, V
        kern.U16(5);
        kern.S16(-80 * s / 1000);
        kern.U16(5); // V, A
        kern.U16(2);
        kern.S16(-60 * s / 1000);
        tables.push_back({"kern", kern.v});
    }
    // Tables are pushed in ascending tag order, which the directory's binary-search fields assume.
    tables.push_back({"loca", loca.v});
    tables.push_back({"maxp", maxp.v});
    tables.push_back({"name", name.v});
    tables.push_back({"post", post.v});

    Bytes font;
    const unsigned nTables = (unsigned)tables.size();
    unsigned nSearch = 1, nSelector = 0;
    // With 10 tables this gives nSearch 8 and nSelector 3, so searchRange is 128 and rangeShift is
    // 32. With 9 tables rangeShift is 16.
    while (nSearch * 2 <= nTables)
    {
        nSearch *= 2;
        ++nSelector;
    }
    font.U32(0x00010000);
    font.U16(nTables);
    font.U16(nSearch * 16);
    font.U16(nSelector);
    font.U16(nTables * 16 - nSearch * 16);
    // Data starts after the 12-byte header and 16 bytes per directory entry. Each following offset
    // is rounded up to a multiple of 4 to match the Pad(4) below.
    size_t nOffset = 12 + 16 * nTables;
    size_t nHeadAt = 0;
    for (const auto& t : tables)
    {
        font.Tag(t.first.c_str());
        // head's checksum is taken while its adjustment field is still 0.
        font.U32(Checksum(t.second));
        font.U32((uint32_t)nOffset);
        font.U32((uint32_t)t.second.size());
        if (t.first == "head")
            nHeadAt = nOffset;
        nOffset += (t.second.size() + 3) & ~(size_t)3;
    }
    for (const auto& t : tables)
    {
        font.v.insert(font.v.end(), t.second.begin(), t.second.end());
        font.Pad(4);
    }
    // The adjustment is computed over the finished file and stored 8 bytes into head, after the
    // version and revision.
    uint32_t nAdjust = 0xB1B0AFBA - Checksum(font.v);
    for (int k = 0; k < 4; ++k)
        font.v[nHeadAt + 8 + k] = (uint8_t)(nAdjust >> (24 - 8 * k));
    return font.v;
}
