#pragma once
// Single butterflies of the transforms (FftKernels.h), for the one-at-a-time loops and
// the remainders of the vector loops.

namespace varnel::fft {

// ComplexFFT: x, y and w are (re, im) pairs.
inline void ComplexButterfly(double* x, double* y, const double* w) {
    const double tr = w[0] * y[0] - w[1] * y[1];
    const double ti = w[0] * y[1] + w[1] * y[0];
    y[0] = x[0] - tr;
    y[1] = x[1] - ti;
    x[0] = x[0] + tr;
    x[1] = x[1] + ti;
}

// LogSpectrum's decimation-in-frequency butterfly on split parts.
inline void SpectrumButterfly(double& ar, double& ai, double& br, double& bi, double ur, double ui) {
    const double tr = ar + br;
    const double ti = ai + bi;
    const double dr = ar - br;
    const double di = ai - bi;
    br = dr * ur - di * ui;
    bi = dr * ui + di * ur;
    ar = tr;
    ai = ti;
}

}  // namespace varnel::fft
