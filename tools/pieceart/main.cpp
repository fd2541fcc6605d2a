// pieceart: the cargo pieces' images, drawn from the game's own shape table and rotations so
// that the art and the table cannot disagree.
//   pieceart svg <dir>                  one SVG sheet per piece type that rides the belt:
//                                       <dir>/<NAME>.svg, a row per image variant, a column
//                                       per rotation
//   pieceart slice <dir> <stage> <list> cuts each rendered sheet <dir>/<NAME>.png into its
//                                       frames, <stage>/GAME/IMAGES/PIECES/<NAME>[/<VARIANT>]/
//                                       ROT<n>.PNG, and lists them for the archive packer
// A piece's images are 26 pixels a cell; frame n is rotation n. Build-time tool; one thread.
#include "game/play/cargo/CPiece.h"
#include "lib/ImageKit/CKitImage.h"
#include "tools/content/ContentAudioFiles.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const int kCellPixels = 26;
// Room around each frame on a sheet, so that no stroke of one frame reaches the next.
const int kSheetPad = 6;

// The image variants: the folder below the piece's own (empty for the normal images).
const char* const kVariants[] = {"", "SEL", "ALPHA", "SPLASH", "PACK"};
const int kVariantCount = 5;

// Fill gradients (top, bottom) by size class, the highlighted fill and the outlines.
struct Fill
{
    const char* pszTop;
    const char* pszBottom;
};
const Fill kSingleFill = {"#FFF4DC", "#C9D3E0"};
const Fill kClassFills[4] = {{"#3CB5A6", "#21867A"}, {"#3CB5A6", "#21867A"}, {"#F0C24A", "#C98F17"},
                             {"#5A82BC", "#2F4870"}};
const Fill kSelFill = {"#F7894F", "#E0561A"};
const char kNight[] = "#1E2A44";
const char kCream[] = "#FFF4DC";

int Fail(const std::string& strMessage)
{
    fprintf(stderr, "pieceart: %s\n", strMessage.c_str());
    return 1;
}

// The pixel size of a sheet's square slot: the longest side of the piece plus the pad.
int SlotSize(const CPieceShape& shape)
{
    int nSide = shape.m_nWidth > shape.m_nHeight ? shape.m_nWidth : shape.m_nHeight;
    return nSide * kCellPixels + 2 * kSheetPad;
}

std::string Format(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* pszFormat, ...)
{
    char szText[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szText, sizeof(szText), pszFormat, args);
    va_end(args);
    return szText;
}

// One cell of a piece at (x, y), the cell's top-left pixel, in a variant.
std::string DrawCell(int nVariant, int x, int y, const Fill& fill)
{
    switch (nVariant)
    {
    case 2: // the shadow: night at 45 %, no outline
        return Format("<rect x='%d' y='%d' width='26' height='26' rx='4' fill='%s' fill-opacity='0.45'/>\n", x, y,
                      kNight);
    case 3: // burst fragments: four shards towards the corners
    {
        std::string str;
        const int shards[4][2] = {{2, 2}, {15, 3}, {3, 15}, {14, 14}};
        for (int i = 0; i < 4; ++i)
            str += Format("<rect x='%d' y='%d' width='9' height='9' rx='2' transform='rotate(%d %d %d)' "
                          "fill='%s' stroke='%s' stroke-width='1.5'/>\n",
                          x + shards[i][0], y + shards[i][1], 20 + 25 * i, x + shards[i][0] + 4,
                          y + shards[i][1] + 4, fill.pszBottom, kNight);
        return str;
    }
    case 4: // packed: flat fill with a strap across
        return Format("<rect x='%d' y='%d' width='24' height='24' rx='3' fill='%s' stroke='%s' stroke-width='2'/>\n"
                      "<line x1='%d' y1='%d' x2='%d' y2='%d' stroke='%s' stroke-opacity='0.5' stroke-width='3'/>\n",
                      x + 1, y + 1, fill.pszBottom, kNight, x + 3, y + 13, x + 23, y + 13, kCream);
    default: // a crate: gradient, outline, a brace and the top highlight
        return Format("<rect x='%d' y='%d' width='24' height='24' rx='4' fill='url(#fill)' stroke='%s' "
                      "stroke-width='2'/>\n"
                      "<line x1='%d' y1='%d' x2='%d' y2='%d' stroke='%s' stroke-opacity='0.35' stroke-width='2'/>\n"
                      "<line x1='%d' y1='%d' x2='%d' y2='%d' stroke='%s' stroke-opacity='0.35' stroke-width='2'/>\n",
                      x + 1, y + 1, nVariant == 1 ? kCream : kNight, x + 7, y + 19, x + 19, y + 7, kNight, x + 6,
                      y + 4, x + 20, y + 4, kCream);
    }
}

std::string MakeSheet(const CPiece& piece)
{
    const CPieceShape& shape = *GetPieceShape(piece.GetType());
    const int nSlot = SlotSize(shape);
    const Fill& fill = piece.GetType() == PIECE_SINGLE ? kSingleFill : kClassFills[GetPieceSizeClass(piece.GetType())];
    std::string str = Format("<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d'>\n", nSlot * 4,
                             nSlot * kVariantCount);
    str += Format("<defs><linearGradient id='fill' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='%s'/>"
                  "<stop offset='1' stop-color='%s'/></linearGradient>\n"
                  "<linearGradient id='sel' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='%s'/>"
                  "<stop offset='1' stop-color='%s'/></linearGradient></defs>\n",
                  fill.pszTop, fill.pszBottom, kSelFill.pszTop, kSelFill.pszBottom);
    for (int nVariant = 0; nVariant < kVariantCount; ++nVariant)
    {
        for (int r = 0; r < kPieceRotations; ++r)
        {
            const CPieceRotation& rec = *piece.GetRotationRecord(r);
            const int x0 = r * nSlot + kSheetPad, y0 = nVariant * nSlot + kSheetPad;
            std::string strCells;
            for (int y = 0; y < rec.m_nHeight; ++y)
                for (int x = 0; x < rec.m_nWidth; ++x)
                    if (rec.IsFilled(x, y))
                        strCells += DrawCell(nVariant, x0 + x * kCellPixels, y0 + y * kCellPixels, fill);
            // The highlighted crates take the orange gradient.
            if (nVariant == 1)
                for (size_t at; (at = strCells.find("url(#fill)")) != std::string::npos;)
                    strCells.replace(at, 10, "url(#sel)");
            str += strCells;
        }
    }
    return str + "</svg>\n";
}

// Copies the w x h rectangle at (x, y) (from the top) of the sheet into frame.
bool Crop(const CKitImage& sheet, int x, int y, int w, int h, CKitImage& frame)
{
    if (!frame.Create(w, h, 24) || !frame.AlphaCreate())
        return false;
    const DWORD nSheetHeight = sheet.GetHeight();
    for (int row = 0; row < h; ++row)
    {
        const DWORD nFrom = nSheetHeight - 1 - (DWORD)(y + row);
        const DWORD nTo = (DWORD)(h - 1 - row);
        memcpy(frame.GetBits(nTo), sheet.GetBits(nFrom) + x * 3, (size_t)w * 3);
        for (int col = 0; col < w; ++col)
            frame.AlphaSet(col, nTo, sheet.AlphaGet(x + col, nFrom));
    }
    return true;
}

bool IsDrawn(int nType)
{
    return nType != PIECE_BLOCKER; // BLOCKER cells are drawn by the car's own tiles
}

int WriteSheets(const std::string& strDir)
{
    for (int nType = PIECE_BLOCKER; nType <= kPieceTypeCount; ++nType)
    {
        CPiece piece;
        if (!IsDrawn(nType) || !piece.InitOfType(nType, false))
            continue;
        std::string strText = MakeSheet(piece);
        std::string strError;
        if (!content::WriteFileAtomic(strDir + "/" + GetPieceName(nType) + ".svg",
                                      std::vector<uint8_t>(strText.begin(), strText.end()), strError))
            return Fail(strError);
    }
    return 0;
}

int SliceSheets(const std::string& strDir, const std::string& strStage, const std::string& strList)
{
    std::string strListText;
    for (int nType = PIECE_BLOCKER; nType <= kPieceTypeCount; ++nType)
    {
        CPiece piece;
        if (!IsDrawn(nType) || !piece.InitOfType(nType, false))
            continue;
        const std::string strName = GetPieceName(nType);
        std::ifstream in(strDir + "/" + strName + ".png", std::ios::binary);
        const std::string strPng((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string strError;
        CKitImage sheet((const BYTE*)strPng.data(), (DWORD)strPng.size(), KIT_FORMAT_PNG);
        const int nSlot = SlotSize(*GetPieceShape(nType));
        if (!sheet.IsValid() || sheet.GetBpp() != 24 || (int)sheet.GetWidth() != nSlot * 4 ||
            (int)sheet.GetHeight() != nSlot * kVariantCount)
            return Fail(strDir + "/" + strName + ".png: not the sheet its SVG describes");
        for (int nVariant = 0; nVariant < kVariantCount; ++nVariant)
        {
            std::string strFolder = "GAME/IMAGES/PIECES/" + strName;
            if (*kVariants[nVariant])
                strFolder += std::string("/") + kVariants[nVariant];
            std::error_code ec;
            std::filesystem::create_directories(strStage + "/" + strFolder, ec);
            for (int r = 0; r < kPieceRotations; ++r)
            {
                const CPieceRotation& rec = *piece.GetRotationRecord(r);
                CKitImage frame;
                CArray<BYTE> png;
                if (!Crop(sheet, r * nSlot + kSheetPad, nVariant * nSlot + kSheetPad, rec.m_nWidth * kCellPixels,
                          rec.m_nHeight * kCellPixels, frame) ||
                    !frame.EncodePng(png))
                    return Fail(strFolder + ": frame " + std::to_string(r) + " cannot be made");
                const std::string strFile = Format("ROT%d.PNG", r);
                const std::string strPath = strStage + "/" + strFolder + "/" + strFile;
                std::vector<uint8_t> data(&png[0], &png[0] + png.GetSize());
                if (!content::WriteFileAtomic(strPath, data, strError))
                    return Fail(strError);
                strListText += strFolder + "\t" + strFile + "\t" + strPath + "\n";
            }
        }
    }
    std::string strError;
    if (!content::WriteFileAtomic(strList, std::vector<uint8_t>(strListText.begin(), strListText.end()), strError))
        return Fail(strError);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && !strcmp(argv[1], "svg"))
        return WriteSheets(argv[2]);
    if (argc == 5 && !strcmp(argv[1], "slice"))
        return SliceSheets(argv[2], argv[3], argv[4]);
    fprintf(stderr, "usage: pieceart svg <dir>\n       pieceart slice <dir> <stage> <list>\n");
    return 2;
}
