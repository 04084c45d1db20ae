// SmoothGauss and SmoothGaussNarrow: remove the mean, convolve every channel
// circularly with a Gaussian kernel chosen by the level, normalise, and count the
// extrema of the result. They differ only in the kernel. Neither touches the record's
// fields, so the tree analyses may run many of them at once on different arrays.
//
// The sums come from the direct loop or from the filtered path (GaussFiltered.h), as
// the record's settings ask or the cost model picks. Both give the same saved samples,
// counts, extremum lists and messages; the filtered path's values that no decision
// needs exactly are the direct ones within the error bound, not bit for bit.
#include <algorithm>
#include <optional>
#include <thread>

#include "core/Varnel.h"
#include "dsp/GaussConvolution.h"
#include "dsp/GaussFiltered.h"
#include "dsp/GaussKernel.h"
#include "dsp/StretchMemo.h"
#include "platform/Progress.h"

using namespace varnel;

namespace {

void SmoothWith(CVarnel& record, GaussKernel (*makeKernel)(double, std::uint32_t), double* values,
                const WaveHeader* header, double level, std::uint32_t n, std::uint32_t* count1,
                std::uint32_t* count2, ExtremumRec* records1, ExtremumRec* records2, std::int16_t derivative,
                int progress, int countFlag) {
    const std::uint32_t channels = header->channels;
    std::optional<ProgressBar> bar;
    if (progress) bar.emplace(0, static_cast<int>(channels * 100), 1);
    if (StretchMemo* memo = CurrentStretchMemo())
        memo->removeMean(record, values, header);
    else
        record.RemoveMean(values, header);
    bool normalised = false;
    {
        const GaussKernel kernel = makeKernel(level, n);
        ConvolutionHelpers* helpers = CurrentConvolutionHelpers();
        // The direct loop of a whole-signal command (the one that shows progress) has
        // the command's threads to itself; a tree analysis's level shares the workers
        // with the other levels, so the cost model counts one.
        const unsigned threads = !helpers || !progress                ? 1u
                                 : record.settings.threads            ? record.settings.threads
                                                                      : std::max(1u, std::thread::hardware_concurrency());
        const FilteredCall call{channels, n, derivative != 0, header->bitsPerSample, records1 != nullptr, threads};
        if (ChoosesFiltered(record.settings.smoothing, call, kernel))
            normalised = SmoothFiltered(values, call, kernel, record.settings.smoothing == SmoothingPath::Filtered,
                                        helpers, bar ? &*bar : nullptr);
        if (!normalised) SmoothChannels(values, channels, n, kernel, derivative != 0, bar ? &*bar : nullptr);
    }
    if (!normalised) record.NormalizeDoubles(values, header);
    record.CountMax(values, header, count1, count2, records1, records2, countFlag);
}

}  // namespace

void CVarnel::SmoothGauss(double* values, const WaveHeader* header, double level, std::uint32_t n,
                          std::uint32_t* count1, std::uint32_t* count2, ExtremumRec* records1,
                          ExtremumRec* records2, std::int16_t derivative, int progress, int countFlag) {
    SmoothWith(*this, &GaussKernel::Wide, values, header, level, n, count1, count2, records1, records2, derivative,
               progress, countFlag);
}

void CVarnel::SmoothGaussNarrow(double* values, const WaveHeader* header, double level, std::uint32_t n,
                                std::uint32_t* count1, std::uint32_t* count2, ExtremumRec* records1,
                                ExtremumRec* records2, std::int16_t derivative, int progress, int countFlag) {
    SmoothWith(*this, &GaussKernel::Narrow, values, header, level, n, count1, count2, records1, records2,
               derivative, progress, countFlag);
}
