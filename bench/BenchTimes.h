// A console reporter that keeps each benchmark's time per iteration, for the ratios a
// benchmark program prints after its run; with repetitions the median stands for the
// benchmark. Single-threaded, one per run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench
{
// The peer every ratio is measured against: one plain copy of an 800 x 600 page of 32-bit
// pixels. Register it as "BM_PageMemcpy" in each program that prints ratios.
inline void PageMemcpy(benchmark::State& state)
{
    std::vector<uint32_t> from((size_t)800 * 600, 0xFF102030), to((size_t)800 * 600);
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
}

class TimeReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !m_medians.count(name))
                Keep(name, run);
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                Keep(name, run);
                m_medians[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration by benchmark name ("BM_..."); a benchmark that did not run is absent.
    const std::map<std::string, double>& Times() const { return m_times; }

    // Seconds per iteration of one benchmark; 0 when it did not run.
    double Time(const std::string& name) const
    {
        auto it = m_times.find(name);
        return it == m_times.end() ? 0 : it->second;
    }

    // Processor seconds per iteration (of the whole process for a benchmark registered with
    // MeasureProcessCPUTime, else of its thread); 0 when it did not run.
    double CpuTime(const std::string& name) const
    {
        auto it = m_cpuTimes.find(name);
        return it == m_cpuTimes.end() ? 0 : it->second;
    }

private:
    void Keep(const std::string& name, const Run& run)
    {
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        m_times[name] = run.GetAdjustedRealTime() / unit;
        m_cpuTimes[name] = run.GetAdjustedCPUTime() / unit;
    }

    std::map<std::string, double> m_times;
    std::map<std::string, double> m_cpuTimes;
    std::map<std::string, bool> m_medians;
};

// Runs the benchmarks named on the command line through a TimeReporter, then has fnPrint
// print from its times. 1 on an unknown argument.
template <typename Fn>
int RunAndReport(int argc, char** argv, Fn fnPrint)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fnPrint(reporter);
    benchmark::Shutdown();
    return 0;
}
} // namespace bench
