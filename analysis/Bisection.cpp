#include "analysis/Bisection.h"

#include <cmath>
#include <cstring>

#include "analysis/WorkerPool.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/Progress.h"

namespace varnel {

ProbeSlots::ProbeSlots(const HeapBlock& reference, std::uint32_t length, std::size_t slots)
    : reference_(reference), length_(length) {
    buffers_.reserve(slots);
    lists_.reserve(slots);
    for (std::size_t i = 0; i < slots; ++i) {
        buffers_.push_back(HeapBlock::allocate(kHeaderSize + 8ull * length, "Bad pvd2Data memory Allocation"));
        std::memcpy(buffers_.back().data(), reference.data(), kHeaderSize);
        lists_.push_back(HeapBlock::allocate(sizeof(ExtremumRec) * std::uint64_t{length},
                                             "Bad Level1 memory Allocation"));
    }
}

std::uint32_t ProbeSlots::extremaAt(CVarnel& record, std::size_t slot, double s) {
    std::uint8_t* buffer = buffers_[slot].data();
    std::memcpy(buffer + kHeaderSize, reference_.data() + kHeaderSize, 8ull * length_);
    auto* list = reinterpret_cast<ExtremumRec*>(lists_[slot].data());
    std::uint32_t count1 = 0, count2 = 0;
    record.SmoothGauss(reinterpret_cast<double*>(buffer + kHeaderSize), HeaderOf(buffer), std::log2(1.0 + s),
                       length_, &count1, &count2, list, list, 0, 0, 0);
    return count1;
}

const ExtremumRec* ProbeSlots::records(std::size_t slot) const {
    return reinterpret_cast<const ExtremumRec*>(lists_[slot].data());
}

int BisectionSteps(std::uint32_t length) {
    int steps = 16;
    for (std::int64_t rest = std::int64_t{length} - 1; rest > 0; rest >>= 1) ++steps;
    return steps;
}

// Why the probes of one pass may run side by side. In a pass, iteration j probes
// V = (U + mas1[j]) / 2, where U is mas2 of the previous visited index, read before
// that iteration's update, and the skip test reads mas1[j]. The update of iteration j
// writes only at an index k with last <= k <= j, that is at or below j. A later
// iteration j' > j reads mas1[j'] (never written before the loop reaches j', since
// every write lies at or below the iteration that makes it) and the U that iteration
// j took from mas2[j] before its own update (index j is written, if at all, only by
// iterations j or later). So the visited indices and every V of a pass follow from the
// arrays as they stood when the pass began: the probes are independent smoothings,
// and only the updates, which read and write the arrays, run in order on this thread.
void RunBisection(CVarnel& record, ProbeSlots& probes, unsigned threads, std::uint32_t half, double* mas1,
                  double* mas2, int steps, ProgressBar* bar) {
    for (std::uint32_t k = 0; k < half; ++k) mas1[k] = mas2[k] = -1.0;
    mas1[0] = mas2[0] = 0.0;
    mas1[half - 1] = mas2[half - 1] = 1.0;

    std::vector<std::uint32_t> visited;
    std::vector<double> scale;
    std::vector<std::uint32_t> found;
    for (int pass = 0; pass < steps; ++pass) {
        visited.clear();
        scale.clear();
        double u = mas2[0];
        for (std::uint32_t j = 1; j < half; ++j) {
            if (mas1[j] < 0) continue;
            visited.push_back(j);
            scale.push_back((u + mas1[j]) / 2);
            u = mas2[j];
        }
        found.assign(visited.size(), 0);

        OrderedJobs jobs(visited.size(), threads);
        jobs.start([&](std::size_t job, std::size_t slot) { found[job] = probes.extremaAt(record, slot, scale[job]); });

        double U = mas2[0];
        std::uint32_t last = 0;
        std::size_t job = 0;
        for (std::uint32_t j = 1; j < half; ++j) {
            if (mas1[j] < 0) continue;
            const double V = (U + mas1[j]) / 2;
            if (job >= visited.size() || visited[job] != j || scale[job] != V)
                throw Failure("Bisection pass out of step");
            jobs.take(job);
            const std::uint32_t k = half - found[job] / 2;
            ++job;
            U = mas2[j];
            if (last <= k && k <= j) {
                if (mas1[k] < 0) {
                    mas1[k] = mas2[k] = V;
                } else if (k == last) {
                    if (V > mas2[k]) mas2[k] = V;
                } else {
                    if (V < mas1[k]) mas1[k] = V;
                }
            }
            last = j;
        }
        if (bar) bar->stepIt();
    }
}

}  // namespace varnel
