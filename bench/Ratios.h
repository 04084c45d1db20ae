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
            double seconds = clock_ == Clock::Real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            switch (run.time_unit) {
                case benchmark::kNanosecond: seconds *= 1e-9; break;
                case benchmark::kMicrosecond: seconds *= 1e-6; break;
                case benchmark::kMillisecond: seconds *= 1e-3; break;
                case benchmark::kSecond: break;
            }
            times_[run.run_name.function_name] = seconds;
            double wall = run.GetAdjustedRealTime();
            switch (run.time_unit) {
                case benchmark::kNanosecond: wall *= 1e-9; break;
                case benchmark::kMicrosecond: wall *= 1e-6; break;
                case benchmark::kMillisecond: wall *= 1e-3; break;
                case benchmark::kSecond: break;
            }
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
    Clock clock_;
    std::map<std::string, double> times_;
    std::map<std::string, double> walls_;
};

}  // namespace varnel::bench
