#include "platform/ProcessorCount.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace varnel {

namespace {

unsigned AffinityProcessors() {
    // The mask grows until it holds every CPU the kernel knows of.
    for (std::size_t cpus = 1024; cpus <= (1u << 20); cpus *= 4) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set) break;
        const std::size_t bytes = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(bytes, set);
        const bool read = sched_getaffinity(0, bytes, set) == 0;
        const int count = read ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (read) return count > 0 ? static_cast<unsigned>(count) : 1u;
        if (errno != EINVAL) break;
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware ? hardware : 1u;
}

std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The cgroup paths of this process: the v2 one ("0::PATH") and the v1 one of the cpu
// controller ("N:cpu,cpuacct:PATH").
void CgroupPaths(std::string& v2, std::string& v1) {
    std::ifstream file("/proc/self/cgroup");
    for (std::string line; std::getline(file, line);) {
        const auto first = line.find(':');
        const auto second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) v2 = path;
        std::stringstream list(controllers);
        for (std::string name; std::getline(list, name, ',');)
            if (name == "cpu") v1 = path;
    }
}

// The parent folders of a cgroup path, itself first, up to the root ("" last).
std::vector<std::string> SelfAndParents(std::string path) {
    std::vector<std::string> paths;
    while (!path.empty() && path.back() == '/') path.pop_back();
    for (;;) {
        paths.push_back(path);
        if (path.empty()) break;
        path.erase(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    }
    return paths;
}

// The tightest quota along the cgroup and its parents (a limit anywhere above holds
// the process too). Inside a container the path may be that of the host, which the
// container's own mount does not have: its root then holds the limit.
std::optional<unsigned> QuotaProcessors() {
    std::string v2, v1;
    CgroupPaths(v2, v1);
    std::optional<unsigned> tightest;
    auto take = [&](std::optional<unsigned> quota) {
        if (quota && (!tightest || *quota < *tightest)) tightest = quota;
    };
    for (const std::string& path : SelfAndParents(v2)) {
        const std::string text = FirstLine("/sys/fs/cgroup" + path + "/cpu.max");
        if (!text.empty()) take(QuotaProcessorsV2(text));
    }
    for (const std::string& folder : {std::string("/sys/fs/cgroup/cpu"), std::string("/sys/fs/cgroup/cpu,cpuacct")})
        for (const std::string& path : SelfAndParents(v1)) {
            const std::string quota = FirstLine(folder + path + "/cpu.cfs_quota_us");
            const std::string period = FirstLine(folder + path + "/cpu.cfs_period_us");
            if (quota.empty() || period.empty()) continue;
            try {
                take(QuotaProcessorsV1(std::stoll(quota), std::stoll(period)));
            } catch (const std::exception&) {
            }
        }
    return tightest;
}

}  // namespace

std::optional<unsigned> QuotaProcessorsV1(long long quota, long long period) {
    if (quota <= 0 || period <= 0) return std::nullopt;
    const long long processors = (quota + period - 1) / period;
    return static_cast<unsigned>(std::clamp<long long>(processors, 1, 1 << 20));
}

std::optional<unsigned> QuotaProcessorsV2(const std::string& cpuMax) {
    std::istringstream fields(cpuMax);
    std::string quota;
    long long period = 0;
    if (!(fields >> quota >> period) || quota == "max") return std::nullopt;
    try {
        std::size_t used = 0;
        const long long value = std::stoll(quota, &used);
        if (used != quota.size()) return std::nullopt;
        return QuotaProcessorsV1(value, period);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

unsigned UsableProcessors() {
    const unsigned affinity = AffinityProcessors();
    const std::optional<unsigned> quota = QuotaProcessors();
    return quota ? std::min(affinity, *quota) : affinity;
}

}  // namespace varnel
