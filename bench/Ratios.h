#pragma once
// The benchmarks state speed as ratios of times measured in the same run. This
// reporter prints the usual table and keeps the time per iteration of every run, in
// seconds, under the name the benchmark was registered with.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace varnel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Real, Cpu };
    explicit RatioReporter(Clock clock = Clock::Real) : ConsoleReporter(OO_Tabular), clock_(clock) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            const double cpu = InSeconds(run.GetAdjustedCPUTime(), run.time_unit);
            const double wall = InSeconds(run.GetAdjustedRealTime(), run.time_unit);
            times_[run.run_name.function_name] = clock_ == Clock::Real ? wall : cpu;
            walls_[run.run_name.function_name] = wall;
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // The time of the run registered as `name`, or 0 when it did not run (filtered out).
    double seconds(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? 0.0 : found->second;
    }
    // The wall time of that run, whichever clock the ratios use.
    double wallSeconds(const std::string& name) const {
        const auto found = walls_.find(name);
        return found == walls_.end() ? 0.0 : found->second;
    }
    // slow / fast, or 0 when either did not run.
    double ratio(const std::string& slow, const std::string& fast) const {
        const double s = seconds(slow), f = seconds(fast);
        return s > 0 && f > 0 ? s / f : 0.0;
    }

private:
    static double InSeconds(double time, benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return time * 1e-9;
            case benchmark::kMicrosecond: return time * 1e-6;
            case benchmark::kMillisecond: return time * 1e-3;
            case benchmark::kSecond: break;
        }
        return time;
    }

    Clock clock_;
    std::map<std::string, double> times_;
    std::map<std::string, double> walls_;
};

}  // namespace varnel::bench
