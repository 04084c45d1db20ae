#pragma once
// One stored sample in the double working form: full scale is 2^31, so a 16-bit sample
// s becomes s * 65536 and an 8-bit byte b becomes (b - 128) * 16777216, plus a dither
// below one unit of the input sample (r * 2^-17 or r * 2^-25, r a 15-bit draw).
#include <cmath>
#include <cstdint>
#include <cstring>

namespace varnel {

inline double DoubleOfByte(std::uint8_t b, int r) {
    return (static_cast<double>(b) - 128.0) * 16777216.0 + r * (1.0 / 33554432.0);
}

// The little-endian 16-bit sample at `at`.
inline double DoubleOfSample16(const std::uint8_t* at, int r) {
    std::int16_t s;
    std::memcpy(&s, at, sizeof s);
    return static_cast<double>(s) * 65536.0 + r * (1.0 / 131072.0);
}

// The way out (PcmFromDouble): truncated toward zero and clamped to the sample range; a
// NaN becomes the zero line. 16-bit samples from v * 2^-16, 8-bit bytes from
// v * 2^-24 + 128.
inline long SaturatePcm(double v, double low, double high, long zero) {
    if (!(v == v)) return zero;
    v = std::trunc(v);
    if (v < low) v = low;
    if (v > high) v = high;
    return static_cast<long>(v);
}

inline std::int16_t Sample16OfDouble(double v) {
    return static_cast<std::int16_t>(SaturatePcm(v * (1.0 / 65536.0), -32768.0, 32767.0, 0));
}

inline std::uint8_t ByteOfDouble(double v) {
    return static_cast<std::uint8_t>(SaturatePcm(v * (1.0 / 16777216.0) + 128.0, 0.0, 255.0, 128));
}

}  // namespace varnel
