/*
 * Reduces interleaved PCM to one row of block sums per channel, blurs each row around its ends and
 * stores the scaled result for interpolated reading. The constructor does all the heavy work; at()
 * then reads only the stored rows and the three sizes saved beside them. Pays() needs no preview
 * object, so a caller can ask it before building one.
 */
#include "analysis/LevelPreview.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/CommandHelpers.h"
#include "core/WaveHeader.h"
#include "dsp/SmoothingWidth.h"

namespace varnel {

namespace {

constexpr std::uint64_t kMostPoints = std::uint64_t{1} << 20;
// The Gaussian is cut where it falls below 1e-6 of its centre: at 5.26 widths.
constexpr double kCut = 5.26;

// Eight-bit PCM is unsigned around 128, so 128 is subtracted to centre it as the signed 16-bit
// samples are. The memcpy avoids a misaligned read.
double SampleAt(const std::uint8_t* payload, std::uint16_t bits, std::uint64_t index) {
    if (bits == 8) return payload[index] - 128.0;
    std::int16_t s;
    std::memcpy(&s, payload + 2 * index, 2);
    return s;
}

}  // namespace

bool LevelPreview::Pays(const CVarnel& record, double level) {
    const std::uint64_t n = SamplesPerChannel(record.wavHeader);
    if (n < 2) return false;
    const double sigma = WideGaussSigma(level, static_cast<std::uint32_t>(n));
    const double reach = std::min(8.0 * 4.29 * sigma, static_cast<double>(n / 2));
    // Estimated cost of direct summation: 100000 samples, 2 channels and a reach of 499 give
    // exactly 1e8, which is enough to pay.
    const double direct = static_cast<double>(n) * record.wavHeader.channels * (reach + 1);
    return n >= (std::uint64_t{1} << 20) || direct >= 1e8;
}

LevelPreview::LevelPreview(const CVarnel& record, double level) {
    const WaveHeader& h = record.wavHeader;
    const std::uint64_t n = SamplesPerChannel(h);
    if (h.formatTag != WAVE_FORMAT_PCM || n == 0 || (h.bitsPerSample != 8 && h.bitsPerSample != 16)) return;
    const std::uint32_t channels = h.channels;
    const double sigma = WideGaussSigma(level, static_cast<std::uint32_t>(n));
    std::uint64_t step = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(sigma / 4));
    // Rounded up so that points cannot exceed kMostPoints: 3000000 samples need a step of at least
    // 3, giving 1000000 blocks.
    step = std::max(step, (n + kMostPoints - 1) / kMostPoints);
    const std::uint64_t points = (n + step - 1) / step;
    const std::uint8_t* payload = PayloadOf(record.pBuffer.data());
    const ScopedCommandHelpers helpers(record.settings);

    // Block sums, and the mean of all values (one for all channels, as the smoothing's).
    std::vector<double> sums(std::uint64_t{channels} * points);
    InSlices(
        sums.size(),
        [&](std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t a = begin; a < end; ++a) {
                const std::uint64_t c = a / points, j = a % points;
                // Integer boundaries cover every sample once even when n is not a multiple of
                // points: 10 samples in 4 blocks split at 0, 2, 5, 7, 10.
                const std::uint64_t from = j * n / points, to = (j + 1) * n / points;
                double sum = 0;
                for (std::uint64_t k = from; k < to; ++k) sum += SampleAt(payload, h.bitsPerSample, k * channels + c);
                sums[a] = sum;
            }
        },
        1024);
    // Added in index order outside the slices, so the mean does not depend on how the work was
    // divided.
    double total = 0;
    for (double s : sums) total += s;
    const double mean = total / static_cast<double>(n * channels);
    auto samplesIn = [&](std::uint64_t j) { return static_cast<double>((j + 1) * n / points - j * n / points); };

    // The level's Gaussian at the blocks' spacing, cut at kCut widths and at half the
    // stretch (where the smoothing's kernel ends); each block weighs as many samples as
    // it holds (they differ by one at most).
    const double spacing = static_cast<double>(n) / static_cast<double>(points);
    const double blockSigma = sigma / spacing;
    std::uint64_t reach = static_cast<std::uint64_t>(kCut * blockSigma);
    // The last bound keeps 2 * reach + 1 within points, so no block is counted twice and one wrap
    // is enough below. With sigma 40 and spacing 10, blockSigma is 4 and the first bound is 21.
    reach = std::min({reach, (n / 2) / step, (points - 1) / 2});
    std::vector<double> weights(reach + 1);
    for (std::uint64_t t = 0; t <= reach; ++t) {
        const double x = static_cast<double>(t) / blockSigma;
        weights[t] = std::exp(-0.5 * x * x);
    }
    values_.resize(sums.size());
    InSlices(
        sums.size(),
        [&](std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t a = begin; a < end; ++a) {
                const std::uint64_t c = a / points, j = a % points;
                const double* m = sums.data() + c * points;
                double sum = weights[0] * m[j], count = weights[0] * samplesIn(j);
                for (std::uint64_t t = 1; t <= reach; ++t) {
                    const std::uint64_t right = j + t < points ? j + t : j + t - points;
                    const std::uint64_t left = j >= t ? j - t : j + points - t;
                    sum += weights[t] * (m[right] + m[left]);
                    count += weights[t] * (samplesIn(right) + samplesIn(left));
                }
                // Dividing by count makes up for the cut tails and unequal blocks, so the mean can
                // be subtracted after the smoothing.
                values_[a] = sum / count - mean;
            }
        },
        4096);
    double peak = 0;
    for (double v : values_) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (double& v : values_) v *= 2147483647.0 / peak;
    // Set last: the early return above leaves points_ at zero, so empty() holds and at() returns
    // before dividing by n_.
    n_ = n;
    points_ = points;
    channels_ = channels;
}

double LevelPreview::at(std::uint32_t channel, std::uint64_t k) const {
    if (empty() || channel >= channels_) return 0;
    const double* v = values_.data() + std::uint64_t{channel} * points_;
    // Block centres fall on whole values of u. With n_ 100 and points_ 10, k = 0 gives u = -0.45,
    // so f is 0.55 between blocks 9 and 0.
    const double u = (static_cast<double>(k) + 0.5) * static_cast<double>(points_) / static_cast<double>(n_) - 0.5;
    const double below = std::floor(u);
    const double f = u - below;
    const auto p = static_cast<std::int64_t>(points_);
    // The remainder of a negative number is negative in C++, hence the added p: -1 becomes 9 when
    // p is 10.
    const std::int64_t j0 = ((static_cast<std::int64_t>(below) % p) + p) % p;
    const std::int64_t j1 = j0 + 1 == p ? 0 : j0 + 1;
    return v[j0] + f * (v[j1] - v[j0]);
}

}  // namespace varnel
