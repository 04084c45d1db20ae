#include "dsp/NumberTheoreticTransform.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "dsp/BitReverse.h"
#include "dsp/GaussConvolution.h"
#include "dsp/PrimeField.h"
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
// Columns copied together: one cache line of residues.
constexpr std::size_t kColumnWidth = 8;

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

// Decimation in frequency on M elements of W residues each (the same butterflies on
// all W): natural order in, the transform out at bit-reversed positions.
template <std::size_t W>
void Dif(std::uint64_t* s, std::uint64_t M, const std::uint64_t* roots) {
    for (std::uint64_t h = M / 2; h >= 2; h /= 2)
        for (std::uint64_t b = 0; b < M; b += 2 * h)
            for (std::uint64_t j = 0; j < h; ++j) {
                const std::uint64_t w = roots[h + j];
                std::uint64_t* u = s + W * (b + j);
                std::uint64_t* v = u + W * h;
                for (std::size_t t = 0; t < W; ++t) {
                    const std::uint64_t x = u[t], y = v[t];
                    u[t] = Add(x, y);
                    v[t] = Mul(Sub(x, y), w);
                }
            }
    if (M >= 2)
        for (std::uint64_t b = 0; b < M; b += 2)
            for (std::size_t t = 0; t < W; ++t) {
                const std::uint64_t x = s[W * b + t], y = s[W * (b + 1) + t];
                s[W * b + t] = Add(x, y);
                s[W * (b + 1) + t] = Sub(x, y);
            }
}

// Decimation in time, the mirror of Dif: bit-reversed positions in, natural order out.
template <std::size_t W>
void Dit(std::uint64_t* s, std::uint64_t M, const std::uint64_t* roots) {
    if (M >= 2)
        for (std::uint64_t b = 0; b < M; b += 2)
            for (std::size_t t = 0; t < W; ++t) {
                const std::uint64_t x = s[W * b + t], y = s[W * (b + 1) + t];
                s[W * b + t] = Add(x, y);
                s[W * (b + 1) + t] = Sub(x, y);
            }
    for (std::uint64_t h = 2; h < M; h *= 2)
        for (std::uint64_t b = 0; b < M; b += 2 * h)
            for (std::uint64_t j = 0; j < h; ++j) {
                const std::uint64_t w = roots[h + j];
                std::uint64_t* u = s + W * (b + j);
                std::uint64_t* v = u + W * h;
                for (std::size_t t = 0; t < W; ++t) {
                    const std::uint64_t x = u[t], y = Mul(v[t], w);
                    u[t] = Add(x, y);
                    v[t] = Sub(x, y);
                }
            }
}

unsigned RowBits(unsigned bits) { return bits <= kSingleRowBits ? bits : (bits + 1) / 2; }

// The stage roots of the row and column transforms, both directions, and the two
// halves of g^e.
std::uint64_t TableCount(unsigned bits) {
    const unsigned row = RowBits(bits), low = (bits + 1) / 2;
    return 2 * (std::uint64_t{1} << row) + 2 * (std::uint64_t{1} << (bits - row)) + (std::uint64_t{1} << low) +
           (std::uint64_t{1} << (bits - low));
}

// The transform's size in bits, once it is known to be within the field's roots of unity.
unsigned CheckedBits(std::uint64_t N, const char* failText) {
    if (N > (std::uint64_t{1} << 32)) throw Failure(failText);
    return static_cast<unsigned>(std::countr_zero(N));
}

}  // namespace

NumberTheoreticTransform::NumberTheoreticTransform(std::uint64_t N, const char* failText)
    : n_(N),
      rowBits_(RowBits(CheckedBits(N, failText))),
      columnBits_(CheckedBits(N, failText) - rowBits_),
      lowBits_((rowBits_ + columnBits_ + 1) / 2),
      tables_(TableCount(rowBits_ + columnBits_), failText) {
    const unsigned bits = rowBits_ + columnBits_;
    const std::uint64_t C = std::uint64_t{1} << rowBits_, R = std::uint64_t{1} << columnBits_;
    const std::uint64_t lowCount = std::uint64_t{1} << lowBits_, highCount = std::uint64_t{1} << (bits - lowBits_);
    if (columnBits_ > 0) {
        columnPieces_ = std::min<std::size_t>(kPieces, C / kColumnWidth);
        scratch_.emplace(columnPieces_ * kColumnWidth * R, failText);
    }

    const std::uint64_t g = field::RootOfUnity(bits), gInverse = field::Pow(g, N - 1);
    std::uint64_t* t = tables_.data();
    for (bool inverse : {false, true}) {
        const std::uint64_t root = inverse ? gInverse : g;
        FillStageRoots(t, C, field::Pow(root, R));
        rowRoots_[inverse] = t;
        t += C;
        FillStageRoots(t, R, field::Pow(root, C));
        columnRoots_[inverse] = t;
        t += R;
    }
    std::uint64_t* low = t;
    std::uint64_t* high = t + lowCount;
    low[0] = high[0] = 1;
    for (std::uint64_t e = 1; e < lowCount; ++e) low[e] = Mul(low[e - 1], g);
    const std::uint64_t step = field::Pow(g, lowCount);
    for (std::uint64_t e = 1; e < highCount; ++e) high[e] = Mul(high[e - 1], step);
    low_ = low;
    high_ = high;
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
    const std::uint64_t groups = C / kColumnWidth;
    const std::uint64_t* roots = columnRoots_[inverse];
    Spread(columnPieces_, [&](std::size_t p) {
        std::uint64_t* s = scratch_->data() + p * kColumnWidth * R;
        for (std::uint64_t group = groups * p / columnPieces_; group < groups * (p + 1) / columnPieces_; ++group) {
            std::uint64_t* column = x + group * kColumnWidth;
            for (std::uint64_t r = 0; r < R; ++r)
                std::memcpy(s + kColumnWidth * r, column + r * C, kColumnWidth * sizeof(std::uint64_t));
            if (inverse)
                Dit<kColumnWidth>(s, R, roots);
            else
                Dif<kColumnWidth>(s, R, roots);
            for (std::uint64_t r = 0; r < R; ++r)
                std::memcpy(column + r * C, s + kColumnWidth * r, kColumnWidth * sizeof(std::uint64_t));
        }
    });
}

// Row reverse(k1) is multiplied by g^(j2 k1) (by its inverse after an inverse row
// transform) and transformed along j2.
void NumberTheoreticTransform::rows(std::uint64_t* x, bool inverse) {
    const std::uint64_t C = std::uint64_t{1} << rowBits_, R = std::uint64_t{1} << columnBits_;
    const std::uint64_t mask = n_ - 1, lowMask = (std::uint64_t{1} << lowBits_) - 1;
    const std::uint64_t* roots = rowRoots_[inverse];
    auto twist = [&](std::uint64_t* row, std::uint64_t k1) {
        for (std::uint64_t j2 = 0; j2 < C; ++j2) {
            std::uint64_t e = j2 * k1;  // < C R = N
            if (inverse) e = (n_ - e) & mask;
            row[j2] = Mul(row[j2], Mul(high_[e >> lowBits_], low_[e & lowMask]));
        }
    };
    const std::size_t pieces = std::min<std::uint64_t>(kPieces, R);
    Spread(pieces, [&](std::size_t p) {
        for (std::uint64_t r = R * p / pieces; r < R * (p + 1) / pieces; ++r) {
            std::uint64_t* row = x + r * C;
            const std::uint64_t k1 = fft::ReverseBits(r, columnBits_);
            if (inverse) {
                Dit<1>(row, C, roots);
                if (k1) twist(row, k1);
            } else {
                if (k1) twist(row, k1);
                Dif<1>(row, C, roots);
            }
        }
    });
}

}  // namespace varnel
