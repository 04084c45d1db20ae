#pragma once
// A working array of doubles for the numeric routines, owned by a HeapBlock so that a
// failed allocation throws the routine's own text (and the block's test hook reaches
// it). The doubles start at the block's byte 44, which is 16-byte aligned.
#include <cstdint>

#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"

namespace varnel {

class DoubleArray {
public:
    DoubleArray(std::uint64_t count, const char* failText)
        : block_(HeapBlock::allocate(kHeaderSize + count * sizeof(double), failText)) {}

    double* data() { return reinterpret_cast<double*>(block_.data() + kHeaderSize); }
    const double* data() const { return reinterpret_cast<const double*>(block_.data() + kHeaderSize); }
    double& operator[](std::uint64_t i) { return data()[i]; }

private:
    HeapBlock block_;
};

}  // namespace varnel
