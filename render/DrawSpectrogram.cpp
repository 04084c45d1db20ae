/*
 * Paints spectral power as coloured pixels and puts a frame, scales and a colour legend round it.
 * For each column of a channel's band, ColumnPower yields an array of bin powers, from a single
 * frame or from the summary's envelope over many; each row picks a bin, DecibelScale turns its
 * power into a fraction, and SpectrogramColour makes that a colour. Single frames come through a
 * SpectrogramFrames object, and the cached kind can be filled beforehand by giving prepare the
 * list from FramesOfDrawing. DrawSpectrogramAxes repeats the painter's band split and column
 * mapping, so the two must change together.
 */
#include "render/DrawSpectrogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>

#include "render/AxisTicks.h"
#include "render/DrawLettering.h"
#include "render/SpectrogramSummary.h"

namespace varnel {

namespace {

// The right margin holds a gap of 8, the legend of 10 and 5 more before its labels, which leaves
// 41 pixels, or six characters of 6. Frequency labels end 8 pixels left of the plot, which leaves
// 52.
constexpr int kLeftMargin = 60, kTopMargin = 30, kRightMargin = 64, kBottomMargin = 30;
constexpr int kLegendWidth = 10, kTick = 4;

// Frame 5 gives 10 for channel 0 and 11 for channel 1. Keys are distinct as long as the channel
// number is below 2.
std::uint64_t KeyOf(std::uint32_t channel, std::uint64_t f) { return f * 2 + channel; }

using axis::EachTick;
using axis::Label;
using axis::NiceStep;

}  // namespace

// At least one entry is made, since slotOf takes the key modulo the number of entries.
CachedSpectrogramFrames::CachedSpectrogramFrames(const Spectrogram& spectrogram, std::size_t capacity)
    : spectrogram_(spectrogram), entries_(std::max<std::size_t>(capacity, 1)), work_(spectrogram.parameters().length) {}

// Each key has exactly one possible place. With 8 entries, keys 3 and 11 share slot 3, and
// whichever is computed later replaces the other.
CachedSpectrogramFrames::Entry& CachedSpectrogramFrames::slotOf(std::uint64_t key) {
    return entries_[key % entries_.size()];
}

// Computes the frame only if its slot holds another key. The pointer leads into the slot, so its
// values last until a different frame is computed there. The shared work_ buffer limits this to
// one thread at a time.
const double* CachedSpectrogramFrames::power(std::uint32_t channel, std::uint64_t f) {
    Entry& entry = slotOf(KeyOf(channel, f));
    if (entry.key != KeyOf(channel, f)) {
        entry.power.resize(spectrogram_.bins());
        spectrogram_.frame(channel, f, entry.power.data(), work_.data());
        entry.key = KeyOf(channel, f);
    }
    return entry.power.data();
}

void CachedSpectrogramFrames::prepare(const std::vector<std::pair<std::uint32_t, std::uint64_t>>& frames,
                                      unsigned threads) {
    // The frames not yet kept, at most one per slot (a later one would evict an earlier).
    std::vector<std::pair<std::uint32_t, std::uint64_t>> missing;
    std::vector<bool> taken(entries_.size());
    for (const auto& [c, f] : frames) {
        const std::uint64_t key = KeyOf(c, f);
        const std::size_t slot = key % entries_.size();
        // A frame whose slot is already claimed in this call is passed over; power() computes it
        // when it is asked for.
        if (entries_[slot].key == key || taken[slot]) continue;
        taken[slot] = true;
        missing.push_back({c, f});
    }
    // One more thread is allowed per 16 missing frames: 40 of them give at most 40 / 16 + 1 = 3
    // parts, even if 8 threads are offered. A request for 0 threads still gives 1.
    const unsigned count = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(missing.size() / 16 + 1)));
    // Part p takes frames p, p + count, p + 2 * count and so on. No lock is needed for the
    // entries, because the missing frames have distinct slots, and each part has its own work
    // buffer. Spectrogram::frame must allow concurrent calls.
    auto run = [&](unsigned part) {
        std::vector<double> work(spectrogram_.parameters().length);
        for (std::size_t i = part; i < missing.size(); i += count) {
            const auto [c, f] = missing[i];
            Entry& entry = slotOf(KeyOf(c, f));
            entry.power.resize(spectrogram_.bins());
            spectrogram_.frame(c, f, entry.power.data(), work.data());
            entry.key = KeyOf(c, f);
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned part = 1; part < count; ++part) helpers.emplace_back(run, part);
    // The calling thread does part 0 itself. The joins must come before the return, as the helpers
    // use this function's local variables by reference.
    run(0);
    for (std::thread& t : helpers) t.join();
}

double DecibelScale::fraction(double power) const {
    const double db = 10.0 * std::log10(power);
    // Written as a negation so that NaN also gives 0, as does zero power with its logarithm of
    // minus infinity. With top -20 and range 80, -60 dB gives (-60 + 100) / 80 = 0.5. A range of 0
    // never reaches the division.
    if (!(db > top - range)) return 0;
    if (db >= top) return 1;
    return (db - (top - range)) / range;
}

Rgb SpectrogramColour(double fraction) {
    // Dark violet through red and orange to pale yellow: brightness grows with power.
    static const double stops[5][3] = {{0, 0, 4}, {87, 16, 110}, {188, 55, 84}, {249, 142, 9}, {252, 255, 164}};
    const double x = std::clamp(fraction, 0.0, 1.0) * 4;
    // The cap at 3 lets fraction 1 end the last segment with t = 1 instead of reading past the
    // table. Fraction 0.625 gives x = 2.5, halfway between stops 2 and 3: (219, 99, 47).
    const int i = std::min(3, static_cast<int>(x));
    const double t = x - i;
    auto mix = [&](int ch) { return static_cast<std::uint8_t>(std::lround(stops[i][ch] + (stops[i + 1][ch] - stops[i][ch]) * t)); };
    return {mix(0), mix(1), mix(2)};
}

// The sample under the middle of column k: with samples 0 to 1000 over 100 columns, column 0 gives
// 5.
double SampleOfColumn(Span samples, int k, int width) {
    const double length = static_cast<double>(samples.to - samples.from);
    return static_cast<double>(samples.from) + (k + 0.5) * length / width;
}

// Picks the frame whose centre, f * hop + length / 2, is nearest to the column's sample;
// s.frames() means none. With length 1024 and hop 256, sample 2000 gives (2000 - 512) / 256 = 5.8,
// so frame 6. Samples of the source before the first centre or after the last get the first or
// last frame.
std::uint64_t FrameOfColumn(const Spectrogram& s, Span samples, int k, int width) {
    if (s.frames() == 0 || width <= 0) return s.frames();
    const double m = SampleOfColumn(samples, k, width);
    if (m < 0 || m >= static_cast<double>(s.source().frames)) return s.frames();
    const double centre = (m - s.parameters().length / 2.0) / s.parameters().hop;
    if (centre <= 0) return 0;
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(std::lround(centre)), s.frames() - 1);
}

// Row 0 is the top and has the highest frequency; row rows - 1 gives bin 0. The row must lie in
// [0, rows), because a negative difference would wrap in the unsigned product. With fewer rows
// than bins some bins are skipped, with more they repeat.
std::uint32_t BinOfRow(const Spectrogram& s, int r, int rows) {
    const std::uint64_t bins = s.bins();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bins - 1, (rows - 1 - r) * bins / rows));
}

std::vector<std::pair<std::uint32_t, std::uint64_t>> FramesOfDrawing(const Spectrogram& s, Span samples, int width) {
    std::vector<std::pair<std::uint32_t, std::uint64_t>> frames;
    for (std::uint32_t c = 0; c < s.channels(); ++c) {
        // s.frames() stands for no frame yet. Frame numbers do not fall from left to right, so
        // comparing with the previous column is enough to remove repeats within a channel.
        std::uint64_t last = s.frames();
        for (int k = 0; k < width; ++k) {
            const std::uint64_t f = FrameOfColumn(s, samples, k, width);
            if (f != s.frames() && f != last) frames.push_back({c, f});
            last = f;
        }
    }
    return frames;
}

// Returns null for a column without a frame. Otherwise the result points into `buffer` or into
// storage owned by `frames`, so use it before the next call that shares either.
const double* ColumnPower(const Spectrogram& s, SpectrogramFrames& frames, const SpectrogramSummary* summary,
                          std::uint32_t channel, Span samples, int k, int width, std::vector<double>& buffer) {
    if (summary && summary->blocks() > 0 && width > 0 && samples.to > samples.from) {
        // The frames whose centres lie under the column.
        const double length = static_cast<double>(samples.to - samples.from);
        const double half = s.parameters().length / 2.0, hop = s.parameters().hop;
        auto frameAt = [&](double sample) {
            // Rounding up gives the first frame centred at or after the sample, so neighbouring
            // columns split the frames without gap or overlap. With length 1024 and hop 256,
            // samples 10000 to 20000 give frames 38 up to, but not including, 77.
            const double f = std::ceil((sample - half) / hop);
            return static_cast<std::uint64_t>(std::clamp(f, 0.0, static_cast<double>(s.frames())));
        };
        const std::uint64_t a = frameAt(static_cast<double>(samples.from) + k * length / width);
        const std::uint64_t b = frameAt(static_cast<double>(samples.from) + (k + 1) * length / width);
        // With fewer frames than a block under the column, the single frame nearest its middle is
        // used instead.
        if (b > a && b - a >= SpectrogramSummary::kBlock) {
            buffer.resize(s.bins());
            summary->envelope(channel, a, b, buffer.data());
            return buffer.data();
        }
    }
    const std::uint64_t f = FrameOfColumn(s, samples, k, width);
    return f == s.frames() ? nullptr : frames.power(channel, f);
}

// Compares plain powers and takes the logarithm once at the end. Every bin counts, including those
// BinOfRow would skip. Minus infinity means that no column had positive power.
double TopDecibels(const Spectrogram& s, SpectrogramFrames& frames, Span samples, int width,
                   const SpectrogramSummary* summary) {
    double top = 0;
    std::vector<double> buffer;
    for (std::uint32_t c = 0; c < s.channels(); ++c)
        for (int k = 0; k < width; ++k)
            if (const double* p = ColumnPower(s, frames, summary, c, samples, k, width, buffer))
                top = std::max(top, *std::max_element(p, p + s.bins()));
    if (!(top > 0)) return -std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(top);
}

void DrawSpectrogram(const Spectrogram& s, SpectrogramFrames& frames, Surface& surface, int left, int top, int right,
                     int bottom, Span samples, const DecibelScale& scale, const SpectrogramSummary* summary) {
    std::vector<double> buffer;
    const int width = right - left, height = bottom - top;
    const std::uint32_t channels = s.channels();
    if (width <= 0 || height <= 0 || channels == 0 || samples.from >= samples.to) return;
    std::vector<std::uint32_t> binOfRow;
    for (std::uint32_t c = 0; c < channels; ++c) {
        const int bandTop = top + static_cast<int>(std::int64_t{c} * height / channels);
        // Subtracting the two rounded edges makes the bands fill the height exactly: 101 rows for
        // two channels split into 50 and 51.
        const int bandRows = static_cast<int>(std::int64_t{c + 1} * height / channels) -
                             static_cast<int>(std::int64_t{c} * height / channels);
        binOfRow.resize(bandRows);
        // The row's bin is the same in all columns of the band, so it is worked out once here.
        for (int r = 0; r < bandRows; ++r) binOfRow[r] = BinOfRow(s, r, bandRows);
        for (int k = 0; k < width; ++k) {
            const double* p = ColumnPower(s, frames, summary, c, samples, k, width, buffer);
            // The surface keeps what it already showed in a column that has no frame.
            if (!p) continue;
            for (int r = 0; r < bandRows; ++r)
                surface.setPixel(left + k, bandTop + r, SpectrogramColour(scale.fraction(p[binOfRow[r]])));
        }
    }
}

// Axes need at least 16 x 16 pixels inside the margins, so a picture of 140 x 76 or more. A
// smaller one gives the whole area to the plot and clears `framed`, which makes
// DrawSpectrogramAxes draw nothing.
SpectrogramPlot SpectrogramPlotArea(int width, int height, bool axes) {
    const SpectrogramPlot framed{kLeftMargin, kTopMargin, width - kRightMargin, height - kBottomMargin, true};
    if (!axes || framed.right - framed.left < 16 || framed.bottom - framed.top < 16) return {0, 0, width, height, false};
    return framed;
}

void DrawSpectrogramAxes(const Spectrogram& s, Span samples, const SpectrogramPlot& plot, int width,
                         const DecibelScale& scale, Surface& surface, Lettering& letters, const std::string& title) {
    if (!plot.framed) return;
    axis::Frame(surface, plot.left, plot.top, plot.right, plot.bottom);
    const int plotWidth = plot.right - plot.left, plotHeight = plot.bottom - plot.top;
    // Time below, in seconds of the source.
    const double rate = s.source().rate ? s.source().rate : 1;
    if (samples.from < samples.to) {
        const double low = static_cast<double>(samples.from) / rate, high = static_cast<double>(samples.to) / rate;
        // One tick is asked for per 60 pixels of width, for example 8 over 480, which leaves room
        // for the labels.
        const double step = NiceStep(high - low, plotWidth / 60);
        EachTick(low, high, step, [&](double t) {
            // Turns the time back into a sample and places it as the painter does. At a rate of
            // 1000, with samples 500 to 1500 over 500 pixels, 1 s lands at column 250. The 1e-9
            // keeps rounding from moving a tick one column left.
            const int x = plot.left + static_cast<int>(std::floor((t * rate - static_cast<double>(samples.from)) *
                                                                  plotWidth / static_cast<double>(samples.to - samples.from) + 1e-9));
            if (x < plot.left || x > plot.right) return;
            surface.moveTo(x, plot.bottom + 1);
            surface.lineTo(x, plot.bottom + 1 + kTick);
            letters.text(x, plot.bottom + 15, Label(t, step), Anchor::Middle);
        });
    }
    letters.text((plot.left + plot.right) / 2, plot.bottom + 27, "time (s)", Anchor::Middle);
    // Frequency beside each band: bin k's rows start where BinOfRow reaches k.
    const std::uint32_t channels = std::max(1u, s.channels());
    const double nyquist = s.frequencyOf(s.bins() - 1);
    for (std::uint32_t c = 0; c < channels; ++c) {
        const int bandTop = plot.top + static_cast<int>(std::int64_t{c} * plotHeight / channels);
        const int bandRows = static_cast<int>(std::int64_t{c + 1} * plotHeight / channels) - (bandTop - plot.top);
        const double step = NiceStep(nyquist, bandRows / 25);
        EachTick(0, nyquist, step, [&](double hz) {
            const double fraction = nyquist > 0 ? hz / nyquist : 0;
            // 0 Hz sits on the band's lowest row and the highest bin's frequency on its top row.
            // In 201 rows up to 8000 Hz, 2000 Hz is 50 rows above the lowest.
            const int y = bandTop + bandRows - 1 - static_cast<int>(std::floor(fraction * (bandRows - 1)));
            if (c > 0 && y < bandTop + kGlyphHeight + 1) return;  // would run into the band above's 0 Hz label
            surface.moveTo(plot.left - 2, y);
            surface.lineTo(plot.left - 2 - kTick, y);
            letters.text(plot.left - 4 - kTick, y + 3, Label(hz, step), Anchor::End);
        });
    }
    letters.text(4, plot.top - 8, "frequency (Hz)", Anchor::Start);
    // The legend: the colour scale from the floor (bottom) to the top, in dB.
    const int legendLeft = plot.right + 8;
    for (int r = 0; r < plotHeight; ++r) {
        const Rgb colour = SpectrogramColour(1.0 - static_cast<double>(r) / std::max(1, plotHeight - 1));
        for (int x = 0; x < kLegendWidth; ++x) surface.setPixel(legendLeft + x, plot.top + r, colour);
    }
    // A top of minus infinity, as TopDecibels returns for silence, has no decibel values to mark;
    // the colour strip is still drawn.
    if (std::isfinite(scale.top)) {
        const double step = NiceStep(scale.range, plotHeight / 25);
        EachTick(scale.top - scale.range, scale.top, step, [&](double db) {
            const double fraction = (db - (scale.top - scale.range)) / scale.range;
            // Inverts the strip's row-to-fraction formula, so each label stands beside its colour:
            // fraction 1 is row 0, and 0.5 of 201 rows is row 100.
            const int y = plot.top + static_cast<int>(std::lround((1 - fraction) * (plotHeight - 1)));
            surface.moveTo(legendLeft + kLegendWidth, y);
            surface.lineTo(legendLeft + kLegendWidth + 3, y);
            letters.text(legendLeft + kLegendWidth + 5, y + 3, Label(db, step), Anchor::Start);
        });
    }
    letters.text(legendLeft, plot.top - 8, "dB", Anchor::Start);
    // Centred on the whole picture rather than on the plot, whose side margins differ.
    letters.text(width / 2, 16, title, Anchor::Middle);
}

}  // namespace varnel
