// The contact sheet: every image of an archive in PNG grids, each cell labelled with the
// image's archive path, over a checkerboard that shows transparency; an archive with more
// images than one page holds takes several pages. The same grid, with larger cells, shows
// whole screens. Build-time tool code; single-threaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CContactSheet
{
public:
    // Cells are at most this wide and high by default; larger images are scaled down to fit.
    static constexpr int kMaxCell = 200;
    static constexpr int kColumns = 6;
    // Screens of 800 x 600 keep their size, two to a row.
    static constexpr int kScreenCell = 800;
    static constexpr int kScreenColumns = 2;
    static constexpr int kLabelHeight = 28;
    static constexpr int kGap = 8;
    // Rows of one page, which keeps a page well inside the image kit's largest side.
    static constexpr int kPageRows = 100;

    // A grid of cells at most nMaxCell wide and high, nColumns to a row.
    explicit CContactSheet(int nMaxCell = kMaxCell, int nColumns = kColumns)
        : m_nMaxCell(nMaxCell), m_nColumns(nColumns)
    {
    }

    // Adds one image (PNG bytes); false when it does not decode.
    bool Add(const std::string& strLabel, const std::vector<uint8_t>& png);
    // Renders page nPage (0 the first) of the grid with labels in the font file; false with
    // a message on failure.
    bool Render(const std::string& strFontFile, int nPage, std::vector<uint8_t>& png, std::string& strError) const;
    size_t GetCount() const { return m_cells.size(); }
    // The pages the images take; 0 without images.
    int GetPageCount() const;

private:
    struct Cell
    {
        std::string strLabel;
        int nWidth = 0, nHeight = 0; // as shown: the image scaled to fit the cell
        std::vector<uint8_t> rgba;  // top-down
    };
    std::vector<Cell> m_cells;
    int m_nMaxCell;
    int m_nColumns;
};
