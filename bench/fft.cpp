// The transforms against their straightforward loops (FftReference.h) and, where FFTW
// is installed, against FFTW's measured plans for the same transforms. Prints the
// ratios measured in this run.
#include "dsp/Fft.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "dsp/FftReference.h"

#ifdef VARNEL_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

// Seeding with the count makes the data repeatable: two benchmarks that ask for the same number of
// doubles time the same values, in this run and the next.
std::vector<double> Values(std::size_t count) {
    std::mt19937 engine(static_cast<unsigned>(count));
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> out(count);
    for (double& v : out) v = value(engine);
    return out;
}

// Builds the key under which a result is registered and later looked up, such as "RealFFT/2^16".
// main composes the same strings, so a changed prefix has to change in both places.
std::string Name(const char* what, unsigned bits) { return std::string(what) + "/2^" + std::to_string(bits); }

// Times an in-place transform over `doubles` values, counted as doubles and not as points: a
// complex transform of n points needs 2 * n.
template <typename Transform>
void Run(benchmark::State& state, std::size_t doubles, Transform transform) {
    const std::vector<double> input = Values(doubles);
    std::vector<double> data(doubles);
    for (auto _ : state) {
        // The transform overwrites its data, so each iteration starts from the input again, with
        // the copy kept out of the measured time.
        state.PauseTiming();
        data = input;
        state.ResumeTiming();
        transform(data.data());
        benchmark::DoNotOptimize(data.data());
        // Together with the line above, this makes the compiler treat the transformed values as
        // read, so the work can't be dropped.
        benchmark::ClobberMemory();
    }
}

void Register(unsigned bits) {
    // At 20 bits n is 1048576, and a complex run holds 2097152 doubles, 16 MiB. The size is
    // widened before doubling so that the product isn't taken in 32 bits.
    const std::uint32_t n = std::uint32_t{1} << bits;
    // The lambda runs after this function has returned, so it holds n by value.
    benchmark::RegisterBenchmark(Name("ComplexFFT", bits).c_str(), [n](benchmark::State& s) {
        Run(s, 2 * std::size_t{n}, [n](double* d) { varnel::ComplexFFT(d, n, 1); });
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("ComplexFFTReference", bits).c_str(), [n](benchmark::State& s) {
        Run(s, 2 * std::size_t{n}, [n](double* d) { varnel::ComplexFFTReference(d, n, 1); });
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("RealFFT", bits).c_str(), [n](benchmark::State& s) {
        Run(s, n, [n](double* d) { varnel::RealFFT(d, n, 1); });
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("RealFFTReference", bits).c_str(), [n](benchmark::State& s) {
        Run(s, n, [n](double* d) { varnel::RealFFTReference(d, n, 1); });
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("LogSpectrum", bits).c_str(), [n](benchmark::State& s) {
        const std::vector<double> input = Values(n);
        for (auto _ : s) {
            // This copy is inside the measured time, here and in the reference below, so both
            // sides of their ratio carry the same extra cost.
            std::vector<double> data = input;
            varnel::LogSpectrum(data);
            benchmark::DoNotOptimize(data.data());
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("LogSpectrumReference", bits).c_str(), [n](benchmark::State& s) {
        const std::vector<double> input = Values(n);
        for (auto _ : s) {
            std::vector<double> data = input;
            varnel::LogSpectrumReference(data);
            benchmark::DoNotOptimize(data.data());
        }
    })->Unit(benchmark::kMicrosecond);
#ifdef VARNEL_HAVE_FFTW
    benchmark::RegisterBenchmark(Name("FftwComplex", bits).c_str(), [n](benchmark::State& s) {
        std::vector<double> data = Values(2 * std::size_t{n});
        auto* d = reinterpret_cast<fftw_complex*>(data.data());
        // FFTW_MEASURE overwrites the array while planning, so data gets its values only in the
        // loop. The plan is bound to data's buffer; assigning a vector of equal size keeps that
        // buffer.
        fftw_plan plan = fftw_plan_dft_1d(static_cast<int>(n), d, d, FFTW_BACKWARD, FFTW_MEASURE);
        const std::vector<double> input = Values(2 * std::size_t{n});
        for (auto _ : s) {
            s.PauseTiming();
            data = input;
            s.ResumeTiming();
            fftw_execute(plan);
            benchmark::DoNotOptimize(data.data());
        }
        fftw_destroy_plan(plan);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("FftwReal", bits).c_str(), [n](benchmark::State& s) {
        // An in-place real transform writes n / 2 + 1 complex values, which is n + 2 doubles:
        // 65538 for n = 65536.
        std::vector<double> data(n + 2);
        fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), data.data(),
                                              reinterpret_cast<fftw_complex*>(data.data()), FFTW_MEASURE);
        const std::vector<double> input = Values(n);
        for (auto _ : s) {
            s.PauseTiming();
            // Copies elements instead of assigning the vector, which would shrink data to n and
            // leave the last complex value outside its size.
            std::copy(input.begin(), input.end(), data.begin());
            s.ResumeTiming();
            fftw_execute(plan);
            benchmark::DoNotOptimize(data.data());
        }
        fftw_destroy_plan(plan);
    })->Unit(benchmark::kMicrosecond);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned sizes[] = {16, 20};
    for (unsigned bits : sizes) Register(bits);
    benchmark::Initialize(&argc, argv);
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nmeasured in this run (straightforward / fast; fast / FFTW MEASURE):\n");
    for (unsigned bits : sizes) {
        for (const char* what : {"ComplexFFT", "RealFFT", "LogSpectrum"}) {
            // The first name's time is divided by the second's, so a reference taking 30 ms
            // against 10 ms gives 3.0.
            const double speedup =
                reporter.ratio(Name((std::string(what) + "Reference").c_str(), bits), Name(what, bits));
            if (speedup > 0)
                std::printf("  %-11s 2^%u: %6.1fx faster than the straightforward loop\n", what, bits, speedup);
        }
        // Here the fast transform comes first, so a value above 1 means it is slower than FFTW.
        // The Fftw names are registered only when VARNEL_HAVE_FFTW is defined, and a line is
        // printed only for a ratio above zero.
        const double complexToFftw = reporter.ratio(Name("ComplexFFT", bits), Name("FftwComplex", bits));
        const double realToFftw = reporter.ratio(Name("RealFFT", bits), Name("FftwReal", bits));
        if (complexToFftw > 0) std::printf("  ComplexFFT  2^%u: %6.2fx FFTW's time\n", bits, complexToFftw);
        if (realToFftw > 0) std::printf("  RealFFT     2^%u: %6.2fx FFTW's time\n", bits, realToFftw);
    }
    return 0;
}
