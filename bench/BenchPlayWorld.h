// The play screen's test harness run by hand for the play benchmarks: set up once before
// the run and torn down after it, one 25 ms frame at a time. A case that replaces the
// random source or the clock holds a CaseSources, which puts back what the harness runs
// the game on when the case ends, so that later cases and repetitions see the game's own
// draws and clock. Main thread only.
#pragma once

#include "tests/game/play/LoadingCarFixture.h"

#include "lib/ZorStd/ZorRand.h"
#include "platform/WinClock.h"

namespace bench
{
class PlayWorld : public LoadingCarTest
{
public:
    void TestBody() override {}
    void Stop() { TearDown(); }
    void OneFrame() { Frame(25); }
    // The harness's sources: its clock, and the seeded generator (the harness's scripted
    // queue is empty here, so every draw comes from the generator either way).
    void RestoreSources()
    {
        ZorSetRandSource(nullptr);
        SetClockSource(&m_clock);
    }
    // The host's fine clock in place of the harness's (until RestoreSources).
    void UseHostClock() { SetClockSource(nullptr); }
};

// Puts the world's random source and clock back when it goes out of scope.
class CaseSources
{
public:
    explicit CaseSources(PlayWorld* pWorld) : m_pWorld(pWorld) {}
    ~CaseSources() { m_pWorld->RestoreSources(); }
    CaseSources(const CaseSources&) = delete;
    CaseSources& operator=(const CaseSources&) = delete;

private:
    PlayWorld* m_pWorld;
};
} // namespace bench
