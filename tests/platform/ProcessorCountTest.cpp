// The default thread count follows the CPUs the process may run on and its cgroup's
// CPU quota, not the machine's count.
#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

#include "platform/ProcessorCount.h"

namespace {

using varnel::QuotaProcessorsV1;
using varnel::QuotaProcessorsV2;
using varnel::UsableProcessors;

TEST(ProcessorCount, FollowsTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int cpus = CPU_COUNT(&all);
    EXPECT_LE(UsableProcessors(), static_cast<unsigned>(cpus));
    // On a thread of its own (affinity is per thread), pinned to the first one or two
    // of the CPUs we have, as taskset -c would pin the process.
    for (int wanted : {1, 2}) {
        if (wanted > cpus) continue;
        unsigned seen = 0;
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            int taken = 0;
            for (int cpu = 0; cpu < CPU_SETSIZE && taken < wanted; ++cpu)
                if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &some), ++taken;
            if (sched_setaffinity(0, sizeof some, &some) == 0) seen = UsableProcessors();
        }).join();
        EXPECT_EQ(seen, static_cast<unsigned>(wanted));
    }
}

TEST(ProcessorCount, CpuQuotaRoundsUp) {
    struct Case {
        const char* cpuMax;
        std::optional<unsigned> processors;
    };
    for (const Case& c : {Case{"max 100000", std::nullopt}, Case{"200000 100000", 2u}, Case{"250000 100000", 3u},
                          Case{"50000 100000", 1u}, Case{"100000 100000\n", 1u}, Case{"", std::nullopt},
                          Case{"abc 100000", std::nullopt}, Case{"100000 0", std::nullopt}})
        EXPECT_EQ(QuotaProcessorsV2(c.cpuMax), c.processors) << c.cpuMax;
    EXPECT_EQ(QuotaProcessorsV1(-1, 100000), std::nullopt);
    EXPECT_EQ(QuotaProcessorsV1(150000, 100000), 2u);
}

}  // namespace
