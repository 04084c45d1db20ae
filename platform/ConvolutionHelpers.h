#pragma once
// Threads that may compute the parts of one convolution (or of any computation made of
// independent parts) beside the thread that runs it. The worker pool (WorkerPool.h)
// provides them to its jobs: a job that smooths on a worker spreads its blocks over
// the idle workers. Which thread computes a part changes no number.
#include <cstddef>
#include <functional>

#include "platform/ThreadScoped.h"

namespace varnel {

class ConvolutionHelpers {
public:
    // Runs part(0) ... part(count - 1), each once, on the calling thread and on idle
    // helpers; returns when all are done. A part must not throw.
    virtual void spread(std::size_t count, const std::function<void(std::size_t)>& part) = 0;

protected:
    ~ConvolutionHelpers() = default;
};

// The helpers made available to the calling thread (below), or nullptr.
inline ConvolutionHelpers* CurrentConvolutionHelpers() { return ThreadScoped<ConvolutionHelpers>::current(); }

// Makes `helpers` available to the convolutions of the calling thread for the lifetime
// of the object (without one, a convolution runs on its own thread alone).
class ScopedConvolutionHelpers : public ThreadScoped<ConvolutionHelpers> {
public:
    explicit ScopedConvolutionHelpers(ConvolutionHelpers* helpers) : ThreadScoped(helpers) {}
};

}  // namespace varnel
