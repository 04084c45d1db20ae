#pragma once
// The frames a plugin collected, as an import source: the same conversion as File >
// Import then makes the document's samples from them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "io/ImportSource.h"

namespace varnel::vamp {

class CollectedSource final : public io::ImportSource {
public:
    // `values` interleaved in 16-bit units, `channels` 1 or 2.
    CollectedSource(const std::vector<double>& values, std::uint16_t channels, std::uint32_t rate)
        : values_(values), channels_(channels) {
        layout_.format = "Vamp host input";
        layout_.channels = channels;
        layout_.rate = rate;
        layout_.frames = static_cast<std::int64_t>(values.size() / channels);
    }
    const io::ImportLayout& layout() const override { return layout_; }
    io::ImportPlan plan(const io::ImportChoice&) override {
        io::ImportPlan plan;
        plan.frames = layout_.frames;
        plan.channels = channels_;
        plan.rate = layout_.rate;
        return plan;
    }
    std::size_t read(double* values, std::size_t frames) override {
        const std::size_t have = values_.size() / channels_ - next_;
        const std::size_t got = std::min(frames, have);
        std::memcpy(values, values_.data() + next_ * channels_, got * channels_ * sizeof(double));
        next_ += got;
        return got;
    }

private:
    const std::vector<double>& values_;
    std::uint16_t channels_;
    io::ImportLayout layout_;
    std::size_t next_ = 0;
};

}  // namespace varnel::vamp
