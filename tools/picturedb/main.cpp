// picturedb: builds the shipped picture database, a set of symmetric cargo layouts drawn from
// a fixed seed, so that every build ships the same file.
//   picturedb <seed> <count> <out.dat> [<rules.fix>]
// Every layout is mirror- or point-symmetric, neither empty nor full, and has no single hole
// (an empty cell walled in on all four sides) by the cargo grid's own rule. Blocked cells
// hold tile frame 1, or with a rules file the frame its fix-up pass picks, as the editor
// stores them. Ids count from 1; the slots after the last layout are empty.
// Build-time tool; single-threaded.
#include "game/play/cargo/CCarGrid.h"
#include "game/play/cargo/PieceShapes.h"
#include "game/puzzles/CPicture.h"
#include "game/puzzles/PictureDbFile.h"
#include "game/puzzles/create/TileFixups.h"
#include "data/CZorFixup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
typedef std::vector<BYTE> Mask;

// The tile frame of a blocked cell before the fix-up rules pick the tiles.
const BYTE kBlockedFrame = 1;
// Blocked cells a layout may hold: some cargo space must stay for the pieces.
const int kMinBlocked = 4;
const int kMaxBlocked = kPictureMaskSize * 55 / 100;

// A small generator of our own: the same seed gives the same layouts on every host.
class CLayoutRand
{
public:
    explicit CLayoutRand(uint64_t qwSeed) : m_qwState(qwSeed * 0x9E3779B97F4A7C15ULL + 1) {}
    // A number from nLow to nHigh, both included.
    int Range(int nLow, int nHigh)
    {
        m_qwState ^= m_qwState << 13;
        m_qwState ^= m_qwState >> 7;
        m_qwState ^= m_qwState << 17;
        return nLow + (int)(m_qwState % (uint64_t)(nHigh - nLow + 1));
    }

private:
    uint64_t m_qwState;
};

enum ESymmetry
{
    kMirrorLeftRight,
    kMirrorTopBottom,
    kMirrorBoth,
    kHalfTurn,
    kSymmetries
};

// Blocks (x, y) and its images under the symmetry.
void BlockCell(Mask& mask, int x, int y, int nSymmetry)
{
    const int mx = kPictureColumns - 1 - x, my = kPictureRows - 1 - y;
    mask[x + kPictureColumns * y] = kBlockedFrame;
    if (nSymmetry == kMirrorLeftRight || nSymmetry == kMirrorBoth)
        mask[mx + kPictureColumns * y] = kBlockedFrame;
    if (nSymmetry == kMirrorTopBottom || nSymmetry == kMirrorBoth)
        mask[x + kPictureColumns * my] = kBlockedFrame;
    if (nSymmetry == kMirrorBoth || nSymmetry == kHalfTurn)
        mask[mx + kPictureColumns * my] = kBlockedFrame;
}

// The layout as a 16-column grid of the game, for its single-hole rule.
CCarGrid GridOf(const Mask& mask)
{
    CCarGridDesc desc = {26, 26, kPictureRows, kPictureColumns, 0, 0, 0, 0, 26 * kPictureColumns, 26 * kPictureRows};
    CCarGrid grid;
    grid.Init(&desc, kCellEmpty);
    for (int y = 0; y < kPictureRows; ++y)
        for (int x = 0; x < kPictureColumns; ++x)
            grid.SetCell(x, y, mask[x + kPictureColumns * y] ? (DWORD)PIECE_BLOCKER : kCellEmpty);
    return grid;
}

// Blocks every single hole. A filled hole makes no new one (its neighbours are all
// blocked already), and the holes of a symmetric layout are symmetric, so one pass keeps
// the symmetry and leaves none.
void FillSingleHoles(Mask& mask)
{
    const CCarGrid grid = GridOf(mask);
    for (int y = 0; y < kPictureRows; ++y)
        for (int x = 0; x < kPictureColumns; ++x)
            if (grid.IsSingleHole(x, y))
                mask[x + kPictureColumns * y] = kBlockedFrame;
}

// Scattered crates and stacks: a few blocks of 1..4 x 1..3 cells and some single cells,
// mirrored by the symmetry.
Mask MakeLayout(CLayoutRand& rand)
{
    Mask mask(kPictureMaskSize, 0);
    const int nSymmetry = rand.Range(0, kSymmetries - 1);
    const int nBlocks = rand.Range(1, 6);
    for (int i = 0; i < nBlocks; ++i)
    {
        const int w = rand.Range(1, 4), h = rand.Range(1, 3);
        const int x0 = rand.Range(0, kPictureColumns - w), y0 = rand.Range(0, kPictureRows - h);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                BlockCell(mask, x, y, nSymmetry);
    }
    const int nSingles = rand.Range(0, 8);
    for (int i = 0; i < nSingles; ++i)
        BlockCell(mask, rand.Range(0, kPictureColumns - 1), rand.Range(0, kPictureRows - 1), nSymmetry);
    FillSingleHoles(mask);
    return mask;
}

int CountBlocked(const Mask& mask)
{
    int nCount = 0;
    for (BYTE b : mask)
        nCount += b ? 1 : 0;
    return nCount;
}
} // namespace

int main(int argc, char** argv)
{
    const int nCount = argc == 4 || argc == 5 ? atoi(argv[2]) : 0;
    if (nCount < 1 || nCount > kMaxPictures)
    {
        fprintf(stderr, "usage: picturedb <seed> <count 1..1000> <out.dat> [<rules.fix>]\n");
        return 2;
    }
    CZorFixup rules;
    if (argc == 5 && !rules.LoadFromFile(argv[4]))
    {
        fprintf(stderr, "%s: no fix-up rules\n", argv[4]);
        return 1;
    }
    CLayoutRand rand(strtoull(argv[1], nullptr, 10));
    std::vector<BYTE> file(kPictureDbFileSize, 0);
    PutPictureDbHeader(file.data(), (DWORD)nCount);
    std::set<Mask> seen;
    for (int nSlot = 0; nSlot < kMaxPictures; ++nSlot)
    {
        CPicture picture;
        while (nSlot < nCount)
        {
            Mask mask = MakeLayout(rand);
            const int nBlocked = CountBlocked(mask);
            if (nBlocked < kMinBlocked || nBlocked > kMaxBlocked || !seen.insert(mask).second)
                continue;
            ApplyTileFixups(rules, mask.data());
            picture.Set(nSlot + 1, "Quorvel", mask.data(), 0);
            break;
        }
        PutPictureRecord(file.data() + kPictureDbHeaderSize + (uint64_t)nSlot * kPictureRecordSize, picture);
    }
    const std::string strTemp = std::string(argv[3]) + ".tmp";
    FILE* pFile = fopen(strTemp.c_str(), "wb");
    bool bOk = pFile && fwrite(file.data(), 1, file.size(), pFile) == file.size();
    bOk = pFile && fclose(pFile) == 0 && bOk;
    if (!bOk || rename(strTemp.c_str(), argv[3]) != 0)
    {
        remove(strTemp.c_str());
        fprintf(stderr, "%s: cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
