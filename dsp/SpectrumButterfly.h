#pragma once
// One butterfly of LogSpectrum's decimation-in-frequency stages (FftKernels.h).

namespace varnel::fft {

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
