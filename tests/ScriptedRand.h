// A scripted random source for tests: while the object lives, ZorRand hands out its draws in
// order, from the first again when they run out (0 when there are none); when it ends the
// built-in generator is back. Use gives the same source to an object that takes its own
// (SetRandSource). One script at a time; main thread.
#pragma once

#include <vector>

#include "lib/ZorStd/ZorRand.h"

class ScriptedRand
{
public:
    explicit ScriptedRand(std::vector<INT> draws = {})
    {
        Script(std::move(draws));
        ZorSetRandSource(Next);
    }
    ~ScriptedRand() { ZorSetRandSource(nullptr); }
    ScriptedRand(const ScriptedRand&) = delete;
    ScriptedRand& operator=(const ScriptedRand&) = delete;

    // New draws from the first on; the count of draws starts again at 0.
    void Script(std::vector<INT> draws) { Use(std::move(draws)); }
    // The draws handed out since the last Script.
    size_t GetCount() const { return Count(); }
    // Scripts the draws and returns the source that hands them out, for an object's own
    // random source; the global generator is not touched.
    static ZorRandSourceFn Use(std::vector<INT> draws)
    {
        Draws() = std::move(draws);
        Count() = 0;
        return Next;
    }

private:
    static std::vector<INT>& Draws()
    {
        static std::vector<INT> s_draws;
        return s_draws;
    }
    static size_t& Count()
    {
        static size_t s_nCount = 0;
        return s_nCount;
    }
    static INT Next()
    {
        const std::vector<INT>& draws = Draws();
        return draws.empty() ? 0 : draws[Count()++ % draws.size()];
    }
};
