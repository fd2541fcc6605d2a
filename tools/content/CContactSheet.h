// The contact sheet: every image of an archive in PNG grids, each cell labelled with the
// image's archive path, over a checkerboard that shows transparency; an archive with more
// images than one page holds takes several pages. Build-time tool code; single-threaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CContactSheet
{
public:
    // Cells are at most this wide and high; larger images are scaled down to fit.
    static constexpr int kMaxCell = 200;
    static constexpr int kColumns = 6;
    static constexpr int kLabelHeight = 28;
    static constexpr int kGap = 8;
    // Rows of one page, which keeps a page well inside the image kit's largest side.
    static constexpr int kPageRows = 100;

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
        int nWidth = 0, nHeight = 0;
        std::vector<uint8_t> rgba;  // top-down
    };
    std::vector<Cell> m_cells;
};
