#include "dsp/NumberTheoreticTransform.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "dsp/BitReverse.h"
#include "dsp/NumberTheoreticKernels.h"
#include "dsp/PrimeField.h"
#include "platform/ConvolutionHelpers.h"
#include "platform/Failure.h"

namespace varnel {

namespace {

using field::Add;
using field::Mul;
using field::Sub;

// Pieces of a step, for the helper threads.
constexpr std::size_t kPieces = 64;
// Up to 2^12 values (32 KB) are transformed as a single row.
constexpr unsigned kSingleRowBits = 12;

void Spread(std::size_t count, const std::function<void(std::size_t)>& part) {
    ConvolutionHelpers* helpers = CurrentConvolutionHelpers();
    if (helpers && count > 1)
        helpers->spread(count, part);
    else
        for (std::size_t p = 0; p < count; ++p) part(p);
}

// roots[h + j] = w^j (w of order 2h) for the stages h = 1, 2, ..., M / 2 of a transform
// of length M whose root is wM.
void FillStageRoots(std::uint64_t* roots, std::uint64_t M, std::uint64_t wM) {
    roots[0] = 0;
    for (std::uint64_t h = 1; h < M; h *= 2) {
        const std::uint64_t w = field::Pow(wM, M / (2 * h));
        roots[h] = 1;
        for (std::uint64_t j = 1; j < h; ++j) roots[h + j] = Mul(roots[h + j - 1], w);
    }
}

// One row of M residues (no lanes), for the transforms of up to 2^12 values.
void SingleDif(std::uint64_t* s, std::uint64_t M, const std::uint64_t* roots) {
    for (std::uint64_t h = M / 2; h >= 1; h /= 2)
        for (std::uint64_t b = 0; b < M; b += 2 * h)
            for (std::uint64_t j = 0; j < h; ++j) {
                const std::uint64_t x = s[b + j], y = s[b + j + h];
                s[b + j] = Add(x, y);
                s[b + j + h] = Mul(Sub(x, y), roots[h + j]);
            }
}

void SingleDit(std::uint64_t* s, std::uint64_t M, const std::uint64_t* roots) {
    for (std::uint64_t h = 1; h < M; h *= 2)
        for (std::uint64_t b = 0; b < M; b += 2 * h)
            for (std::uint64_t j = 0; j < h; ++j) {
                const std::uint64_t x = s[b + j], y = Mul(s[b + j + h], roots[h + j]);
                s[b + j] = Add(x, y);
                s[b + j + h] = Sub(x, y);
            }
}

unsigned RowBits(unsigned bits) { return bits <= kSingleRowBits ? bits : (bits + 1) / 2; }

// The transform's size in bits, once it is known to be within the field's roots of unity.
unsigned CheckedBits(std::uint64_t N, const char* failText) {
    if (N > (std::uint64_t{1} << 32)) throw Failure(failText);
    return static_cast<unsigned>(std::countr_zero(N));
}

}  // namespace

NumberTheoreticTransform::NumberTheoreticTransform(std::uint64_t N, const char* failText,
                                                   const ntt::Kernels* kernels)
    : rowBits_(RowBits(CheckedBits(N, failText))),
      columnBits_(CheckedBits(N, failText) - rowBits_),
      kernels_(kernels ? kernels : &ntt::FastestKernels()),
      tables_(2 * ((std::uint64_t{1} << rowBits_) + (std::uint64_t{1} << columnBits_)), failText) {
    const unsigned bits = rowBits_ + columnBits_;
    const std::uint64_t C = std::uint64_t{1} << rowBits_, R = std::uint64_t{1} << columnBits_;
    if (columnBits_ > 0) {
        // As many groups of eight columns as of eight rows: C / 8 >= R / 8 >= 8.
        pieces_ = std::min<std::uint64_t>(kPieces, R / ntt::kLanes);
        scratch_.emplace(pieces_ * ntt::kLanes * C, failText);
    }
    root_[0] = field::RootOfUnity(bits);
    root_[1] = field::Pow(root_[0], N - 1);
    std::uint64_t* t = tables_.data();
    for (bool inverse : {false, true}) {
        FillStageRoots(t, C, field::Pow(root_[inverse], R));
        rowRoots_[inverse] = t;
        t += C;
        FillStageRoots(t, R, field::Pow(root_[inverse], C));
        columnRoots_[inverse] = t;
        t += R;
    }
}

void NumberTheoreticTransform::forward(std::uint64_t* x) {
    columns(x, false);
    rows(x, false);
}

void NumberTheoreticTransform::inverse(std::uint64_t* x) {
    rows(x, true);
    columns(x, true);
}

// Column j2 holds x_(C j1 + j2) for j1 < R; its transform of length R leaves the value
// for k1 at row reverse(k1).
void NumberTheoreticTransform::columns(std::uint64_t* x, bool inverse) {
    if (columnBits_ == 0) return;
    const std::uint64_t C = std::uint64_t{1} << rowBits_, R = std::uint64_t{1} << columnBits_;
    const std::uint64_t groups = C / ntt::kLanes;
    Spread(pieces_, [&](std::size_t p) {
        std::uint64_t* s = scratch_->data() + p * ntt::kLanes * C;
        for (std::uint64_t group = groups * p / pieces_; group < groups * (p + 1) / pieces_; ++group) {
            std::uint64_t* column = x + group * ntt::kLanes;
            for (std::uint64_t r = 0; r < R; ++r)
                std::memcpy(s + ntt::kLanes * r, column + r * C, sizeof(std::uint64_t) * ntt::kLanes);
            (inverse ? kernels_->dit : kernels_->dif)(s, R, columnRoots_[inverse]);
            for (std::uint64_t r = 0; r < R; ++r)
                std::memcpy(column + r * C, s + ntt::kLanes * r, sizeof(std::uint64_t) * ntt::kLanes);
        }
    });
}

// Row reverse(k1) is multiplied by g^(j2 k1) and transformed along j2 (the inverse
// transform first, then the multiplication by g^(-j2 k1)). Eight rows at a time go
// into the lanes of the scratch memory.
void NumberTheoreticTransform::rows(std::uint64_t* x, bool inverse) {
    const std::uint64_t C = std::uint64_t{1} << rowBits_, R = std::uint64_t{1} << columnBits_;
    const std::uint64_t* roots = rowRoots_[inverse];
    if (columnBits_ == 0) {
        (inverse ? SingleDit : SingleDif)(x, C, roots);
        return;
    }
    const std::uint64_t groups = R / ntt::kLanes;
    Spread(pieces_, [&](std::size_t p) {
        std::uint64_t* s = scratch_->data() + p * ntt::kLanes * C;
        for (std::uint64_t group = groups * p / pieces_; group < groups * (p + 1) / pieces_; ++group) {
            std::uint64_t* first = x + group * ntt::kLanes * C;
            std::uint64_t step[ntt::kLanes];
            for (std::size_t t = 0; t < ntt::kLanes; ++t) {
                step[t] = field::Pow(root_[inverse], fft::ReverseBits(group * ntt::kLanes + t, columnBits_));
                for (std::uint64_t j = 0; j < C; ++j) s[ntt::kLanes * j + t] = first[t * C + j];
            }
            if (inverse) {
                kernels_->dit(s, C, roots);
                kernels_->twist(s, C, step);
            } else {
                kernels_->twist(s, C, step);
                kernels_->dif(s, C, roots);
            }
            for (std::size_t t = 0; t < ntt::kLanes; ++t)
                for (std::uint64_t j = 0; j < C; ++j) first[t * C + j] = s[ntt::kLanes * j + t];
        }
    });
}

}  // namespace varnel
