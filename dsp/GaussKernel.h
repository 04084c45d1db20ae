#pragma once
// The one-sided Gaussian kernels of the two direct smoothings (pdGauss): weights g_k
// for offsets k = 1 ... K, offset 0 weighing 1, offset -k weighing g_k. The level
// (0 ... 1) maps to the reference offset d = (n div 2)^level.
#include <cstdint>

#include "platform/TypedArray.h"

namespace varnel {

class GaussKernel {
public:
    // SmoothGauss: K = n div 2; the weight at d is 1e-4; the weights stop after the
    // first one below 1e-256, the rest stay 0.
    static GaussKernel Wide(double level, std::uint32_t n);

    // SmoothGaussNarrow: K = trunc(d) (never more than n); the weight at d is 1e-10.
    static GaussKernel Narrow(double level, std::uint32_t n);

    std::uint32_t size() const { return size_; }    // K
    std::uint32_t reach() const { return reach_; }  // last offset whose weight is not 0
    double sum() const { return sum_; }             // S = 1 + 2 * sum of the weights
    // weights()[k - 1] = g_k for k <= reach(); only those are kept (the rest are 0, and
    // a wide kernel of a long signal would hold millions of them).
    const double* weights() const { return weights_.data(); }
    double weight(std::uint32_t k) const { return k <= stored_ ? weights_.data()[k - 1] : 0.0; }  // g_k, k >= 1

private:
    // K offsets, the first `stored` of them set below (the rest 0).
    GaussKernel(std::uint32_t size, std::uint32_t stored);
    void set(std::uint32_t k, double weight);

    TypedArray<double> weights_;
    std::uint32_t size_;
    std::uint32_t stored_;
    std::uint32_t reach_ = 0;
    double sum_ = 1.0;
};

}  // namespace varnel
