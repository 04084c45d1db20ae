#pragma once
// Twiddle factors of the transforms. Every transform advances its factors through a
// stage by a recurrence, one step per butterfly column; the generators below run
// exactly that recurrence, in the same order and with the same constants, so a table
// of their values holds the very doubles the step-by-step loops use. The tables of
// the stages up to kMaxTableHalf are kept for reuse by later transforms.
#include <cstddef>

namespace varnel::fft {

// The recurrence w_(t+1) = w_t + w_t * (-2 sin^2(theta/2), sin theta) of ComplexFFT's
// stages and RealFFT's untangling loop.
class AngleRecurrence {
public:
    // ComplexFFT's stage whose butterflies join elements `half` apart: w_0 = 1,
    // theta = sign * 2 pi / (2 half).
    static AngleRecurrence Stage(int sign, std::size_t half);
    // RealFFT's factors for positions i = 2 ... n/4: w_0 = w_1 of theta = +-pi / (n/2).
    static AngleRecurrence Real(int sign, std::size_t n);
    // The next `count` factors as (re, im) pairs.
    void fill(double* out, std::size_t count);

private:
    AngleRecurrence(double theta, bool startAtOne);
    double pr_, pi_, cr_, ci_;
};

// LogSpectrum's stage of half length `half`: u_0 = 1, u_(j+1) = u_j * (cos, -sin)(pi / half),
// real parts to re[] and imaginary parts to im[].
class SpectrumRecurrence {
public:
    explicit SpectrumRecurrence(std::size_t half);
    void fill(double* re, double* im, std::size_t count);
    // `len` factors of each of `count` (at most 64) recurrences, advanced side by side
    // so that their chains overlap: recurrence t's real parts to out[2t stride + j], its
    // imaginary parts to out[(2t + 1) stride + j].
    static void FillSideBySide(SpectrumRecurrence* recurrences, std::size_t count, double* out, std::size_t stride,
                               std::size_t len);
    // The next factor of fill.
    void next(double& re, double& im) {
        re = ur_;
        im = ui_;
        Step(ur_, ui_, wr_, wi_);
    }

private:
    // u = u * w, as the transform's loop multiplies.
    static void Step(double& ur, double& ui, double wr, double wi) {
        const double following = ur * wr - ui * wi;
        ui = ur * wi + ui * wr;
        ur = following;
    }

    double wr_, wi_, ur_ = 1.0, ui_ = 0.0;
};

inline constexpr std::size_t kMaxTableHalf = std::size_t{1} << 19;

// Kept tables, or nullptr when the stage is larger than kMaxTableHalf, `half` or `n` is
// not a power of two, the sign is not +-1 or memory is short: the caller then runs
// the recurrence itself. They stay valid until the program ends.
const double* StageTable(int sign, std::size_t half);  // half (re, im) pairs
const double* RealTable(int sign, std::size_t n);      // n/4 - 1 (re, im) pairs, n >= 8
const double* SpectrumTable(std::size_t half);         // half re, then half im

}  // namespace varnel::fft
