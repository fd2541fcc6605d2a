// A scripted number source for the host choosers' start numbers.
#pragma once

#include "lib/ZorStd/ZorRand.h"

#include <vector>

namespace scripted_rand
{
inline std::vector<INT>& Script()
{
    static std::vector<INT> s_values;
    return s_values;
}
inline size_t& Next()
{
    static size_t s_nNext = 0;
    return s_nNext;
}
// Hands out the scripted values in turn, then repeats them.
inline INT Draw()
{
    std::vector<INT>& values = Script();
    return values.empty() ? 0 : values[Next()++ % values.size()];
}
inline ZorRandSourceFn Use(std::vector<INT> values)
{
    Script() = std::move(values);
    Next() = 0;
    return Draw;
}
} // namespace scripted_rand
