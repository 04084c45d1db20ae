#pragma once
// The table of a maxima tree's or skeleton's records, one row per TREEREC: read from
// a tree document as it is held, or from records written straight to files by the
// streamed export. Both give the same rows for the same records.
#include <cstdint>
#include <vector>

#include "io/ExportDocument.h"

namespace varnel::io {

// One channel's records: the index of each level's first record (one entry a level)
// and the records, level 0 first.
struct LevelRecords {
    std::vector<std::uint64_t> starts;
    const std::uint8_t* items = nullptr;
    std::uint64_t count = 0;
};

// Channel, level, the level's smoothing value and Gaussian width, record index
// (within the channel's list), pos and its time, mid, diff, whether the extremum is a
// maximum (1) or a minimum (-1: its successor is higher; 0 when equal), and the index
// of the successor that mid and diff refer to. `extent` is the analysed length.
class LevelTable final : public ExportTable {
public:
    LevelTable(std::uint32_t levels, std::uint32_t extent, double sampleRate, LevelRecords channel1,
               LevelRecords channel2, StretchPlace place);
    const std::vector<ExportField>& fields() const override { return fields_; }
    std::uint64_t rows() const override { return channels_[0].count + channels_[1].count; }
    void row(std::uint64_t r, double* v) const override;
    // The rows of a run, each level's widths worked out once.
    void rowsFrom(std::uint64_t first, std::size_t count, double* v) const override;

private:
    // Record i of channel c at `level` (whose records run from start to end), with the
    // level's smoothing value x and width sigma.
    void fill(int c, std::uint64_t i, std::uint32_t level, std::uint64_t start, std::uint64_t end, double x,
              double sigma, double* v) const;
    std::uint32_t LevelOf(const LevelRecords& ch, std::uint64_t i) const;

    std::uint32_t levels_, extent_;
    StretchPlace place_;
    double rate_;
    LevelRecords channels_[2];
    std::vector<ExportField> fields_;
};

}  // namespace varnel::io
