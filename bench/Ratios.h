#pragma once
// Runs the registered benchmarks and then prints each goal as a ratio of two of them
// measured in this same run, so a busy machine moves both sides alike.
//
// Each side is its fastest repetition, the one least disturbed by other work on the
// machine, in CPU time and in wall time; the limit is checked on CPU time unless
// the goal says wall.
// Unless told otherwise, each runs 5 times, interleaved, so both sides see the same load.
// A speed goal instead reads a counter of game seconds played per iteration and asks
// for at least `limit` times real time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

struct Goal {
    std::string what;
    std::string measured;  // benchmark name, as printed
    std::string baseline;  // benchmark name, or empty for an absolute limit
    double limit;          // ratio; or microseconds when there is no baseline
    std::string gameSeconds = {};  // counter name: a speed goal, limit in times real time
    bool wall = false;             // checked on wall time: the work waits on the disk
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double cpuUs = 0, realUs = 0;
        std::map<std::string, double> counters;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            double toUs = 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Aggregate) continue;
            Times t{r.GetAdjustedCPUTime() * toUs, r.GetAdjustedRealTime() * toUs, {}};
            for (const auto& [name, c] : r.counters) t.counters[name] = c.value;
            auto [it, fresh] = times_.try_emplace(r.run_name.str(), t);
            if (!fresh && t.cpuUs < it->second.cpuUs) it->second = t;
        }
    }
    const Times* find(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Times> times_;
};

// Returns 0 when every goal measured is met, 1 otherwise.
inline int runWithGoals(int argc, char** argv, const std::vector<Goal>& goals) {
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=5", mixed = "--benchmark_enable_random_interleaving=true";
    bool repsGiven = false;
    for (char* a : args) repsGiven = repsGiven || std::string_view(a).starts_with("--benchmark_repetitions");
    if (!repsGiven) {
        args.push_back(reps.data());
        args.push_back(mixed.data());
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    bool allMet = true;
    for (const Goal& g : goals) {
        const RatioReporter::Times* m = reporter.find(g.measured);
        const RatioReporter::Times* b = g.baseline.empty() ? nullptr : reporter.find(g.baseline);
        if (!m || (!g.baseline.empty() && !b)) continue;  // filtered out of this run
        bool met;
        if (!g.gameSeconds.empty()) {
            auto c = m->counters.find(g.gameSeconds);
            double played = c == m->counters.end() ? 0 : c->second;
            double cpu = played * 1e6 / m->cpuUs, real = played * 1e6 / m->realUs;
            met = cpu >= g.limit;
            std::printf("%-40s %.0fx real time cpu, %.0fx wall (%.1f s played; at least %.0fx) %s\n", g.what.c_str(), cpu,
                        real, played, g.limit, met ? "met" : "NOT MET");
        } else if (b) {
            double cpu = m->cpuUs / b->cpuUs, real = m->realUs / b->realUs;
            met = (g.wall ? real : cpu) <= g.limit;
            std::printf("%-40s ratio %.2f cpu, %.2f wall (limit %.2f) %s\n", g.what.c_str(), cpu, real, g.limit,
                        met ? "met" : "NOT MET");
        } else {
            met = (g.wall ? m->realUs : m->cpuUs) <= g.limit;
            std::printf("%-40s %.1f us cpu, %.1f us wall (limit %.1f us) %s\n", g.what.c_str(), m->cpuUs, m->realUs,
                        g.limit, met ? "met" : "NOT MET");
        }
        allMet = allMet && met;
    }
    return allMet ? 0 : 1;
}

} // namespace bench
