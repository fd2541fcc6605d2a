// Contact sheet rendering: decoding through the image kit, labels through FreeType.
#include "tools/content/CContactSheet.h"

#include "lib/ImageKit/CKitImage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

// Decodes the PNG through the image kit and widens it to 24 bits per pixel, then stores a scaled,
// top-down RGBA copy as a new cell. On any decode or conversion failure it returns false and adds
// nothing.
bool CContactSheet::Add(const std::string& strLabel, const std::vector<uint8_t>& png)
{
    CKitImage image(png.data(), (DWORD)png.size(), KIT_FORMAT_PNG);
    if (!image.IsValid() || !image.IncreaseBpp(24))
        return false;
    // The cell keeps the image at the size it is shown: scaled (nearest pixel) to fit the
    // cell, never up.
    const int nImageWidth = (int)image.GetWidth(), nImageHeight = (int)image.GetHeight();
    const int nLongest = std::max(nImageWidth, nImageHeight);
    // The scale is the fraction nScaleNum/nScaleDen. For example, a 400 x 100 image with a 200
    // cell gives 200/400, so the cell is 200 x 50. An image that already fits keeps 1/1.
    const int nScaleNum = nLongest > m_nMaxCell ? m_nMaxCell : 1;
    const int nScaleDen = nLongest > m_nMaxCell ? nLongest : 1;
    Cell cell;
    cell.strLabel = strLabel;
    cell.nWidth = nImageWidth * nScaleNum / nScaleDen;
    cell.nHeight = nImageHeight * nScaleNum / nScaleDen;
    cell.rgba.resize((size_t)cell.nWidth * cell.nHeight * 4);
    for (int y = 0; y < cell.nHeight; ++y)
    {
        // Maps the shown row back to a source row and flips it, because the kit keeps rows
        // bottom-up. With 200/400, shown row 10 reads source row 20 from the top.
        DWORD nRow = (DWORD)(nImageHeight - 1 - y * nScaleDen / nScaleNum);
        const BYTE* pRow = image.GetBits(nRow);
        const BYTE* pAlpha = image.AlphaGetPointer(nRow); // null: opaque
        uint8_t* p = &cell.rgba[(size_t)y * cell.nWidth * 4];
        for (int x = 0; x < cell.nWidth; ++x, p += 4)
        {
            const int nX = x * nScaleDen / nScaleNum;
            // The kit's pixel bytes are in blue, green, red order, so they are swapped into RGB
            // here.
            p[0] = pRow[nX * 3 + 2];
            p[1] = pRow[nX * 3 + 1];
            p[2] = pRow[nX * 3];
            p[3] = pAlpha ? pAlpha[nX] : 255;
        }
    }
    m_cells.push_back(std::move(cell));
    return true;
}

int CContactSheet::GetPageCount() const
{
    const int nCellsPerPage = m_nColumns * kPageRows;
    // Rounds up. At 6 columns and 100 rows a page holds 600 cells, so 601 cells make 2 pages and
    // no cells make 0.
    return ((int)m_cells.size() + nCellsPerPage - 1) / nCellsPerPage;
}

bool CContactSheet::Render(const std::string& strFontFile, int nPage, std::vector<uint8_t>& png,
                           std::string& strError) const
{
    // The empty check comes first so that the message tells "no image" apart from a page number
    // out of range.
    if (m_cells.empty() || nPage < 0 || nPage >= GetPageCount())
    {
        strError = m_cells.empty() ? "no image to show" : "no such page";
        return false;
    }
    const int nCell = m_nMaxCell;
    const int kPitch = nCell + kGap;
    const int kRowHeight = nCell + kLabelHeight + kGap;
    // Slices this page's cells. A page with fewer cells than a row shrinks the sheet: 3 cells in 6
    // columns gives 3 columns and 1 row.
    const size_t nFirst = (size_t)nPage * m_nColumns * kPageRows;
    const size_t nEnd = std::min(m_cells.size(), nFirst + (size_t)m_nColumns * kPageRows);
    const int nCount = (int)(nEnd - nFirst);
    int nColumns = std::min(nCount, m_nColumns);
    int nRows = (nCount + m_nColumns - 1) / m_nColumns;
    CKitImage sheet;
    // There is one gap per cell plus one at the far edge. For example, 6 columns of 200 cells give
    // 6 * 208 + 8 = 1256 pixels wide.
    if (!sheet.Create((DWORD)(nColumns * kPitch + kGap), (DWORD)(nRows * kRowHeight + kGap), 24))
    {
        strError = "the sheet is too large";
        return false;
    }
    const int W = (int)sheet.GetWidth(), H = (int)sheet.GetHeight();
    // Row y from the top: the image keeps its rows bottom-up.
    auto RowBits = [&](int y) { return sheet.GetBits((DWORD)(H - 1 - y)); };
    // Alpha-blends over the existing pixel, with a from 0 (keep) to 255 (replace). The sheet
    // stores bytes as blue, green, red, so r goes to p[2].
    auto BlendInto = [](BYTE* p, int r, int g, int b, int a) {
        p[2] = (BYTE)((r * a + p[2] * (255 - a)) / 255);
        p[1] = (BYTE)((g * a + p[1] * (255 - a)) / 255);
        p[0] = (BYTE)((b * a + p[0] * (255 - a)) / 255);
    };
    // Like BlendInto, but it drops points outside the sheet. Glyph bitmaps may reach past the
    // sheet's edges through their offsets.
    auto Blend = [&](int x, int y, int r, int g, int b, int a) {
        if (x < 0 || y < 0 || x >= W || y >= H)
            return;
        BlendInto(RowBits(y) + x * 3, r, g, b, a);
    };
    // The checkerboard: 8-pixel squares, two rows of squares to a period, each row of
    // pixels a copy of one of the two patterns.
    std::vector<BYTE> aPattern[2];
    for (int n = 0; n < 2; ++n)
    {
        aPattern[n].resize((size_t)W * 3);
        for (int x = 0; x < W; ++x)
            aPattern[n][(size_t)x * 3] = aPattern[n][(size_t)x * 3 + 1] = aPattern[n][(size_t)x * 3 + 2] =
                ((x / 8 + n) & 1) ? 0x9A : 0x80;
    }
    // Pixel row y takes pattern (y / 8) & 1. Because pattern 1 is pattern 0 shifted by one square,
    // squares alternate both down and across.
    for (int y = 0; y < H; ++y)
        memcpy(RowBits(y), aPattern[(y / 8) & 1].data(), (size_t)W * 3);

    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    // When the face fails to load, the library that did start is released before returning.
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, strFontFile.c_str(), 0, &face) != 0)
    {
        if (lib)
            FT_Done_FreeType(lib);
        strError = strFontFile + ": the label font does not load";
        return false;
    }
    // Requests 11-pixel glyphs, which the 12-pixel line step below is sized around.
    FT_Set_Pixel_Sizes(face, 0, 11);

    for (size_t i = 0; i < (size_t)nCount; ++i)
    {
        const Cell& c = m_cells[nFirst + i];
        // Cell i sits at column i % columns and row i / columns of this page.
        int nLeft = kGap + (int)(i % m_nColumns) * kPitch;
        int nTop = kGap + (int)(i / m_nColumns) * kRowHeight;
        // Centred in its cell, which lies inside the sheet: no clipping.
        int x0 = nLeft + (nCell - c.nWidth) / 2, y0 = nTop + (nCell - c.nHeight) / 2;
        const uint8_t* s = c.rgba.data();
        for (int y = 0; y < c.nHeight; ++y)
        {
            BYTE* pDst = RowBits(y0 + y) + x0 * 3;
            for (int x = 0; x < c.nWidth; ++x, pDst += 3, s += 4)
                BlendInto(pDst, s[0], s[1], s[2], s[3]);
        }
        // The label: dark text on a light strip, cut at the cell's width.
        int nLabelTop = nTop + nCell + 2;
        // The strip starts 2 pixels below the cell and is kLabelHeight - 4 rows tall, so it stays
        // inside the row's height.
        for (int y = nLabelTop; y < nLabelTop + kLabelHeight - 4; ++y)
        {
            BYTE* pDst = RowBits(y) + nLeft * 3;
            for (int x = 0; x < nCell; ++x, pDst += 3)
            {
                pDst[0] = 225;
                pDst[1] = 240;
                pDst[2] = 245;
            }
        }
        // The pen starts 3 pixels in, and the first baseline is 10 pixels below the strip's top.
        int nPen = nLeft + 3, nBase = nLabelTop + 10;
        for (size_t k = 0; k < c.strLabel.size(); ++k)
        {
            // The text wraps once the pen comes within 8 pixels of the cell's right edge. A third
            // line would put the baseline at nLabelTop + 22, past the + 12 limit, so the label
            // stops after two lines.
            if (nPen > nLeft + nCell - 8)
            {
                // Long paths continue on the second line.
                if (nBase > nLabelTop + 12)
                    break;
                nPen = nLeft + 3;
                nBase += 12;
            }
            // The byte goes through unsigned char so that codes above 127 do not become negative.
            // A glyph that fails to load is skipped without moving the pen.
            if (FT_Load_Char(face, (unsigned char)c.strLabel[k], FT_LOAD_RENDER) != 0)
                continue;
            FT_GlyphSlot g = face->glyph;
            for (unsigned gy = 0; gy < g->bitmap.rows; ++gy)
                for (unsigned gx = 0; gx < g->bitmap.width; ++gx)
                {
                    int a = g->bitmap.buffer[gy * g->bitmap.pitch + gx];
                    int px = nPen + g->bitmap_left + (int)gx;
                    // Fully transparent coverage is skipped, and pixels right of the cell are cut
                    // so that labels never spill into the next cell.
                    if (a && px < nLeft + nCell)
                        Blend(px, nBase - g->bitmap_top + (int)gy, 30, 30, 40, a);
                }
            // advance.x is in 26.6 fixed point, and shifting by 6 gives whole pixels.
            nPen += (int)(g->advance.x >> 6);
        }
    }
    // The face is released before the library that owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    CArray<BYTE> out;
    // A page is tall, and each band of its checkerboard repeats the rows above: every row
    // is filtered against the one above.
    if (!sheet.EncodePng(out, true))
    {
        strError = "the sheet does not encode";
        return false;
    }
    // Copies the kit's CArray bytes into the caller's vector one by one.
    png.resize((size_t)out.GetSize());
    for (int i = 0; i < out.GetSize(); ++i)
        png[(size_t)i] = out[i];
    return true;
}
