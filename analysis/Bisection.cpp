#include "analysis/Bisection.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/Progress.h"

namespace varnel {

ScaleProbes::ScaleProbes(CVarnel& record, const HeapBlock& reference, std::uint32_t length, std::size_t pending,
                         unsigned threads)
    : record_(record),
      reference_(reference),
      length_(length),
      threads_(threads),
      scales_(pending ? pending : 1),
      slots_(OrderedJobs::SlotsFor(threads, Window(length))),
      values_(slots_, 8ull * length, "Bad pvd2Data memory Allocation"),
      lists_(slots_, sizeof(ExtremumRec) * std::uint64_t{length}, "Bad Level1 memory Allocation", SlotLayout::Array),
      counts_(slots_),
      jobs_(0, threads, Window(length)) {
    jobs_.start([this](std::size_t i, std::size_t slot) { probe(i, slot); });
}

void ScaleProbes::probe(std::size_t i, std::size_t slot) {
    std::uint8_t* buffer = values_.fill(slot, reference_);
    std::uint32_t count1 = 0, count2 = 0;
    const ScopedStretchMemo memo(memo_);
    record_.SmoothGauss(DoublesOf(buffer), HeaderOf(buffer),
                        std::log2(1.0 + scales_[i % scales_.size()]), length_, &count1, &count2, list(slot),
                        list(slot), 0, 0, 0);
    counts_[slot].n = count1;
}

void ScaleProbes::add(double s) {
    // Probe i's scale stays in place until probe i is taken.
    if (added_ - taken_ >= scales_.size()) throw Failure("Too many scale probes waiting to be taken.");
    scales_[added_ % scales_.size()] = s;
    jobs_.publish(++added_);
}

std::uint32_t ScaleProbes::take() {
    jobs_.take(taken_);
    return counts_[taken_++ % slots_].n;
}

const ExtremumRec* ScaleProbes::records() const {
    return lists_.array<ExtremumRec>((taken_ - 1) % slots_);
}

ChannelBrackets::ChannelBrackets(CVarnel& record, const HeapBlock& reference, std::uint32_t length, std::uint32_t N,
                                 int steps, ProgressBar* bar)
    : half(N / 2),
      probes(record, reference, length, BisectionPending(half), WorkerThreads(record.settings)),
      mas1(half, "Bad mas1 memory Allocation"),
      mas2(half, "Bad mas2 memory Allocation") {
    RunBisection(probes, half, mas1.data(), mas2.data(), steps, bar);
}

void ShowSearchProgress(std::optional<ProgressBar>& bar, bool show, std::uint16_t channels, int steps) {
    if (show) bar.emplace(0, static_cast<int>(static_cast<std::uint16_t>(channels * steps)), 1);
}

int BisectionSteps(std::uint32_t length) {
    int steps = 16;
    for (std::int64_t rest = std::int64_t{length} - 1; rest > 0; rest >>= 1) ++steps;
    return steps;
}

// A pass, as the search defines it: U = mas2[0]; last = 0; for j = 1 ... half - 1,
// skipping every j with mas1[j] < 0: probe V = (U + mas1[j]) / 2, giving k; U = mas2[j];
// update mas1[k] or mas2[k] when last <= k <= j; last = j.
//
// Why the probes may run ahead of the updates, even into the next passes. The update
// of iteration j writes only at an index k with last <= k <= j, and at k = last only
// mas2 (mas1[last] >= 0 there, being 0.0 for last = 0 or a visited entry, and mas1
// values never turn negative again). So once iteration j0 of a pass is done, no later
// iteration of that pass writes below j0, nor mas1[j0]: the entries below j0 and
// mas1[j0] are final for the pass.
//
// Iteration j of the next pass reads the sign of mas1 at the indices up to j (which
// decide the visited indices), mas1[j], and mas2 at the previous visited index p < j,
// read before iteration p's own update; the iterations before it in that pass write
// only at indices below their own, so all of these still hold their values from the
// end of the pass before. Hence the probe of iteration j of pass p + 1 is known as soon
// as iteration j0 >= j of pass p is done: that is when it is added. The updates alone
// run in the sequential order, on this thread, from the probes' counts.
void RunBisection(ScaleProbes& probes, std::uint32_t half, double* mas1, double* mas2, int steps, ProgressBar* bar) {
    for (std::uint32_t k = 0; k < half; ++k) mas1[k] = mas2[k] = -1.0;
    mas1[0] = mas2[0] = 0.0;
    mas1[half - 1] = mas2[half - 1] = 1.0;

    // A probe's count depends on its scale value alone, and a bracket that no longer
    // moves asks for the same midpoint pass after pass: such a probe takes the count
    // of the earlier one, kept for the pass that made it and the one after.
    struct Probe {
        std::uint32_t j;
        double V;
        bool repeated;       // its count is that of an earlier probe at V
        std::optional<std::uint32_t> count;  // that count, when the earlier probe had been taken
    };
    std::deque<Probe> added;  // probes added and not yet taken, in order
    std::unordered_map<double, std::uint32_t> counted[2];  // this pass's counts and the last's
    std::unordered_set<double> waiting;                    // scale values of probes added and not yet taken
    auto taken = [&](double V) -> std::optional<std::uint32_t> {
        for (const auto& pass : counted)
            if (const auto at = pass.find(V); at != pass.end()) return at->second;
        return std::nullopt;
    };
    // Adds the probes of the next pass at indices up to `upTo`, whose entries are final.
    std::uint32_t planned = 0, previous = 0;  // next pass: indices done, last visited index
    auto plan = [&](std::uint32_t upTo) {
        for (std::uint32_t j = planned + 1; j <= upTo; ++j) {
            if (mas1[j] < 0) continue;
            const double V = (mas2[previous] + mas1[j]) / 2;
            const std::optional<std::uint32_t> count = taken(V);
            const bool repeated = count || waiting.count(V);
            if (!repeated) {
                probes.add(V);
                waiting.insert(V);
            }
            added.push_back({j, V, repeated, count});
            previous = j;
        }
        planned = upTo;
    };
    // A probe repeating one still waiting when it was planned is taken after it, at
    // most a pass later, so that one's count is kept then.
    auto countAt = [&](const Probe& probe) -> std::uint32_t {
        if (!probe.repeated) {
            const std::uint32_t count = probes.take();
            waiting.erase(probe.V);
            counted[0][probe.V] = count;
            return count;
        }
        if (probe.count) return *probe.count;
        if (const std::optional<std::uint32_t> count = taken(probe.V)) return *count;
        throw Failure("A repeated scale probe lost its count.");
    };

    // mas1[half - 1] >= 0 throughout, so every pass ends with iteration half - 1 (and
    // with half = 1 a pass has no iteration at all).
    if (steps > 0) plan(half - 1);
    for (int pass = 0; pass < steps; ++pass) {
        const std::size_t count = added.size();
        const bool more = pass + 1 < steps;
        planned = previous = 0;
        std::uint32_t last = 0;
        for (std::size_t n = 0; n < count; ++n) {
            StopIfCancelled();
            const Probe probe = added.front();
            added.pop_front();
            const std::uint32_t k = half - countAt(probe) / 2;
            const std::uint32_t j = probe.j;
            if (last <= k && k <= j) {
                if (mas1[k] < 0) {
                    mas1[k] = mas2[k] = probe.V;
                } else if (k == last) {
                    if (probe.V > mas2[k]) mas2[k] = probe.V;
                } else {
                    if (probe.V < mas1[k]) mas1[k] = probe.V;
                }
            }
            last = j;
            if (more) plan(j);
        }
        counted[1] = std::move(counted[0]);
        counted[0].clear();
        if (bar) bar->stepIt();
    }
}

}  // namespace varnel
