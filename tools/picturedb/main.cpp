// picturedb: builds the shipped picture database from a text file of 16 x 12 grids.
//   picturedb <grids.txt> <out.dat>
// Each grid follows a line "picture <name>": 12 rows of 16 characters, '#' a cargo cell,
// '.' an empty one. Ids count from 1 in file order; the rest of the 1000 slots are empty.
// Build-time tool; single-threaded.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const size_t kHeader = 32, kRecord = 236, kSlots = 1000;
const int kCols = 16, kRows = 12;
const size_t kNameAt = 10, kNameSize = 32, kMaskAt = 42;

void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (unsigned char)(v >> (8 * i));
}

int Fail(const std::string& strFile, int nLine, const char* pszText)
{
    fprintf(stderr, "%s:%d: %s\n", strFile.c_str(), nLine, pszText);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: picturedb <grids.txt> <out.dat>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
        return Fail(argv[1], 0, "cannot be read");
    std::vector<unsigned char> db(kHeader + kRecord * kSlots, 0);
    for (size_t i = 0; i < kSlots; ++i)
        Put32(db, kHeader + i * kRecord, 65535);
    size_t nCount = 0;
    std::string line;
    int nLine = 0;
    while (std::getline(in, line))
    {
        nLine++;
        if (line.empty() || line[0] == '#')
            continue;
        if (line.compare(0, 8, "picture ") != 0)
            return Fail(argv[1], nLine, "expected \"picture <name>\"");
        if (nCount == kSlots)
            return Fail(argv[1], nLine, "more than 1000 pictures");
        size_t at = kHeader + nCount * kRecord;
        Put32(db, at, (uint32_t)(nCount + 1));
        std::string strName = line.substr(8, kNameSize - 1);
        for (size_t i = 0; i < strName.size(); ++i)
            db[at + kNameAt + i] = (unsigned char)strName[i];
        for (int y = 0; y < kRows; ++y)
        {
            nLine++;
            if (!std::getline(in, line) || line.size() != (size_t)kCols)
                return Fail(argv[1], nLine, "a grid row must have 16 characters");
            for (int x = 0; x < kCols; ++x)
            {
                if (line[x] != '#' && line[x] != '.')
                    return Fail(argv[1], nLine, "grid cells are '#' or '.'");
                db[at + kMaskAt + (size_t)y * kCols + x] = line[x] == '#' ? 1 : 0;
            }
        }
        nCount++;
    }
    Put32(db, 0, (uint32_t)kHeader);
    Put32(db, 4, 1402);
    Put32(db, 8, (uint32_t)nCount);
    std::ofstream out(argv[2], std::ios::binary);
    out.write((const char*)db.data(), (std::streamsize)db.size());
    if (!out)
        return Fail(argv[2], 0, "cannot be written");
    return 0;
}
