#pragma once
// How many processors this process may use: the CPUs of its affinity mask (taskset,
// a container's cpuset), lowered to its cgroup's CPU quota where one is set (a
// container limited to 2.5 CPUs gets 3 threads). The worker pool's default size.
#include <optional>
#include <string>

namespace varnel {

// At least 1. Read anew at each call (on the calling thread's affinity).
unsigned UsableProcessors();

// The processors a CPU quota grants, rounded up: cgroup v2's cpu.max text
// ("QUOTA PERIOD", or "max PERIOD" for none) or cgroup v1's quota and period in
// microseconds (a quota of -1 for none). Nothing when there is no limit.
std::optional<unsigned> QuotaProcessorsV2(const std::string& cpuMax);
std::optional<unsigned> QuotaProcessorsV1(long long quota, long long period);

}  // namespace varnel
