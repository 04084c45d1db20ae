#pragma once
// The drawing of a spectrogram: time along the columns (in source samples, as the
// waveform view of the same span has them), frequency up the rows of each channel's
// band (0 Hz at the bottom, half the rate at the top), the power in dB as a colour
// from dark (the floor) to bright (the top of the scale). A column shows the frame
// centred nearest to the column's middle sample, as the waveform's columns show one
// sample each, so a redraw costs one transform per column at any zoom; with the
// summary of the whole spectrogram (SpectrogramSummary.h) a column that spans many
// frames shows the largest power among them instead, as the envelope does for samples.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dsp/Spectrogram.h"
#include "platform/Surface.h"
#include "render/DrawSpan.h"

namespace varnel {

class Lettering;

// The frames' powers a drawing reads; the view keeps them between redraws.
class SpectrogramFrames {
public:
    virtual ~SpectrogramFrames() = default;
    // The power of frame f of the channel, bins() doubles, valid until the next call.
    virtual const double* power(std::uint32_t channel, std::uint64_t f) = 0;
};

// Computes each frame when asked and keeps the most recent ones.
class CachedSpectrogramFrames final : public SpectrogramFrames {
public:
    explicit CachedSpectrogramFrames(const Spectrogram& spectrogram, std::size_t capacity = 8192);
    const double* power(std::uint32_t channel, std::uint64_t f) override;
    // Computes the frames the columns of a drawing need, on `threads` threads.
    void prepare(const std::vector<std::pair<std::uint32_t, std::uint64_t>>& frames, unsigned threads);

private:
    struct Entry {
        std::uint64_t key = ~std::uint64_t{0};
        std::vector<double> power;
    };
    Entry& slotOf(std::uint64_t key);
    const Spectrogram& spectrogram_;
    std::vector<Entry> entries_;  // direct-mapped by key
    std::vector<double> work_;
};

class SpectrogramSummary;

// The power column k of `width` shows: the frame FrameOfColumn names, or, when a summary
// is given and the column spans a block of frames or more, the largest power of each bin
// over the blocks under it (written into `buffer`, bins() doubles). Null when no frame
// lies under the column.
const double* ColumnPower(const Spectrogram& spectrogram, SpectrogramFrames& frames,
                          const SpectrogramSummary* summary, std::uint32_t channel, Span samples, int k, int width,
                          std::vector<double>& buffer);

// The dB colour scale: power p is shown as 10 log10(p) between top - range and top.
struct DecibelScale {
    double top = 0;
    double range = 96;
    double fraction(double power) const;  // 0 at or below the floor, 1 at or above the top
};

Rgb SpectrogramColour(double fraction);

// The frame column k of `width` shows for the span of source samples, or frames() when
// no frame lies under it.
std::uint64_t FrameOfColumn(const Spectrogram& spectrogram, Span samples, int k, int width);
// The source sample a column's middle stands for.
double SampleOfColumn(Span samples, int k, int width);

// The bin row r of a band of `rows` rows shows (row 0 the top: the highest bin).
std::uint32_t BinOfRow(const Spectrogram& spectrogram, int r, int rows);

// The frames the drawing of the span reads, channel by channel.
std::vector<std::pair<std::uint32_t, std::uint64_t>> FramesOfDrawing(const Spectrogram& spectrogram, Span samples,
                                                                     int width);

// The highest power in dB the columns show (-inf when there are none).
double TopDecibels(const Spectrogram& spectrogram, SpectrogramFrames& frames, Span samples, int width,
                   const SpectrogramSummary* summary = nullptr);

void DrawSpectrogram(const Spectrogram& spectrogram, SpectrogramFrames& frames, Surface& surface, int left, int top,
                     int right, int bottom, Span samples, const DecibelScale& scale,
                     const SpectrogramSummary* summary = nullptr);

// The framed picture: the drawing in the plot area, the time axis in seconds below, the
// frequency in Hz beside each band, the dB legend on the right and the title above.
struct SpectrogramPlot {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool framed = false;
};
SpectrogramPlot SpectrogramPlotArea(int width, int height, bool axes);
void DrawSpectrogramAxes(const Spectrogram& spectrogram, Span samples, const SpectrogramPlot& plot, int width,
                         const DecibelScale& scale, Surface& surface, Lettering& letters, const std::string& title);

}  // namespace varnel
