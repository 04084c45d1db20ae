/*
 * Sums go into a separate array, since later outputs still read the original samples; a second
 * pass then scales them back into the input.
 */
#include "dsp/GaussSmoothReference.h"

#include <cstddef>

#include "platform/Progress.h"
#include "platform/TypedArray.h"

namespace varnel {

void SmoothChannelsReference(double* values, std::uint32_t channels, std::uint32_t n, const GaussKernel& kernel,
                             bool derivative, ProgressBar* bar) {
    const std::size_t length = n;
    const std::size_t size = kernel.size();
    TypedArray<double> temp(static_cast<std::uint64_t>(channels) * length, "Bad pdTemp memory Allocation");
    const std::size_t interval = length / 98;

    for (std::size_t c = 0; c < channels; ++c) {
        const double* x = values + c * length;
        for (std::size_t i = 0; i < length; ++i) {
            double sum = x[i];
            // k never exceeds n, so adding length keeps the left index from going below 0: length
            // 8, i = 1, k = 3 reads samples 4 and 6.
            for (std::size_t k = 1; k <= size; ++k)
                sum = sum + kernel.weight(static_cast<std::uint32_t>(k)) *
                                (x[(i + k) % length] + x[(i - k + length) % length]);
            temp[c * length + i] = sum;
            // Under 98 samples interval is 0, so it is tested before the modulo.
            if (bar && (interval == 0 || i % interval == 0)) bar->stepIt();
        }
    }

    const double s = kernel.sum();
    for (std::size_t c = 0; c < channels; ++c) {
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t at = c * length + i;
            // Current minus next sum; the last sample pairs with sample 0.
            if (derivative)
                values[at] = (temp[at] - temp[c * length + (i + 1) % length]) / s;
            else
                values[at] = temp[at] / s;
        }
    }
}

}  // namespace varnel
