// aniwriter: turns an animation description into an ANI item.
//   aniwriter <description> <output.ANI>
// The description's format is given in CAniWriter.h.
#include "tools/aniwriter/CAniWriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: aniwriter <description> <output.ANI>\n");
        return 2;
    }
    std::string strError;
    if (!CAniWriter::CompileFile(argv[1], argv[2], strError))
    {
        fprintf(stderr, "aniwriter: %s\n", strError.c_str());
        return 1;
    }
    return 0;
}
