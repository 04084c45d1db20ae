// Each run function calls the operation's function in dsp/ or analysis/ and hands
// its result buffer over as the Output.
#include "ops/Runs.h"

#include <memory>
#include <utility>

#include "analysis/AnalysisResults.h"
#include "analysis/CompleteFullTree.h"
#include "analysis/ExtractLevel.h"
#include "analysis/SpectrogramBlocks.h"
#include "core/SignalCheck.h"
#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "dsp/SignalResults.h"
#include "platform/WorkerPool.h"

namespace varnel::ops {

namespace {

// The edits below treat every other depth as 16-bit, so a record must hold 8-bit or 16-bit samples
// before it reaches them.
bool EightBit(const CVarnel& record) { return record.wavHeader.bitsPerSample == 8; }

// A result buffer, or nothing after a refusal.
Output ResultOf(HeapBlock block) {
    Output output;
    // The kind has to be decided before the block is moved away, because afterwards block no
    // longer tells whether there was a result.
    output.kind = block.empty() ? Output::Kind::Nothing : Output::Kind::Result;
    output.block = std::move(block);
    return output;
}

}  // namespace

Output Normalize(CVarnel& record) {
    if (EightBit(record))
        record.Normalize8();
    else
        record.Normalize16();
    // The edit has changed the record's own samples, so the Output carries no buffer.
    return {};
}

Output AdjustZero(CVarnel& record) {
    if (EightBit(record))
        record.AdjustZero8();
    else
        record.AdjustZero16();
    return {};
}

Output Derivative(CVarnel& record) {
    if (EightBit(record)) {
        // Differences first, then scaling: in the other order the differences would be left
        // unscaled.
        record.Derivative8();
        record.Normalize8();
    } else {
        record.Derivative16();
        record.Normalize16();
    }
    return {};
}

Output SmoothLevel(CVarnel& record, const Smoothing& p) {
    return ResultOf(SmoothLevelResult(record, p.level, p.derivative).values);
}

Output SmoothFft(CVarnel& record, const Smoothing& p) {
    return ResultOf(SmoothFftResult(record, p.level, p.derivative).values);
}

Output Spectrum(CVarnel& record) { return ResultOf(SpectrumResult(record)); }

Output Resample2n(CVarnel& record) { return ResultOf(Resample2nResult(record)); }

Output ChannelCorrelation(CVarnel& record) { return ResultOf(ChannelCorrelationResult(record, true)); }

Output Histogram(CVarnel& record, bool differences, bool logScale) {
    // The parameter asks for differences while HistogramResult asks whether to use the signal
    // itself, hence the negation: with --differences set, it receives false.
    return ResultOf(HistogramResult(record, !differences, logScale));
}

// Straight into the signal the result becomes: ExtractLevel's own result holds eight
// bytes for every sample, and a head may claim an extent of gigabytes.
Output ExtractLevel(CVarnel& record, const LevelChoice& choice) {
    // A temporary record with the same settings. On success its buffer moves into the Output; on
    // failure it is dropped with the record and the Output stays empty.
    CVarnel signal(record.settings);
    Output output;
    if (ExtractLevelSignal(record, choice.level, choice.linear ? 1 : 0, signal)) {
        output.kind = Output::Kind::Signal;
        output.block = std::move(signal.pBuffer);
    }
    return output;
}

Output MaximaTree(CVarnel& record, const Interval& p) {
    // The maxima tree and the skeleton come from the same analysis call and differ only in the
    // last argument.
    return ResultOf(MaximaTreeResult(record, p.first, p.length, p.interval, p.levels, true, TREE_MAXIMA));
}

Output MaximaSkeleton(CVarnel& record, const Interval& p) {
    return ResultOf(MaximaTreeResult(record, p.first, p.length, p.interval, p.levels, true, TREE_SKELETON));
}

Output TreeHistogram(CVarnel& record, const Interval& p) {
    return ResultOf(TreeHistogramResult(record, p.first, p.length, p.interval, p.levels, true));
}

Output FullHistogram(CVarnel& record, const Interval& p) {
    return ResultOf(FullHistogramResult(record, p.first, p.length, p.interval, true));
}

Output FullTree(CVarnel& record, const Interval& p, bool complete) {
    return ResultOf(complete ? CompleteFullTreeResult(record, p.first, p.length, p.interval, true)
                             : FullTreeResult(record, p.first, p.length, p.interval, true));
}

SpectrogramParameters SpectrogramOf(const Values& values) {
    // Both casts rely on the limits of the table's parameters. An unknown function name becomes
    // Hann without a message.
    return {static_cast<std::uint32_t>(values.number("window")), static_cast<std::uint32_t>(values.number("hop")),
            WindowOfName(values.text("function")).value_or(SpectrogramWindow::Hann)};
}

const char* SpectrogramInputRefusal(const CVarnel& input, const Values&) {
    // Asks the same question as SpectrogramNumbers, so an input that passes here has a source
    // there. A refusal tells two cases apart: a format that is not PCM has no signal, and PCM that
    // cannot be read as values is unsupported.
    if (PcmValuesOf(input)) return nullptr;
    return input.wavHeader.formatTag != WAVE_FORMAT_PCM ? kNoSignal : kUnsupportedSignal;
}

// The frames are computed while the array is read, from the record's samples.
Output SpectrogramNumbers(CVarnel& record, const SpectrogramParameters& parameters) {
    const auto source = PcmValuesOf(record);
    if (!source) return {};  // refused by SpectrogramInputRefusal
    // Shared because the coordinate and produce functions below are called after this function has
    // returned; each holds its own reference. The record's samples must stay in place and
    // unchanged until the array has been read.
    const auto s = std::make_shared<const Spectrogram>(*source, parameters);
    const unsigned threads = WorkerThreads(record.settings);
    Output output;
    output.kind = Output::Kind::Numbers;
    NumberArray& array = output.array;
    // The order of the axes in the table's spectrogram entry, with bins varying fastest.
    array.shape = {s->channels(), s->frames(), s->bins()};
    array.coordinate = [s](std::size_t c, std::uint64_t i) {  // the frequency of a bin, the time of a frame
        return c == 0 ? s->frequencyOf(static_cast<double>(i)) : s->secondsOf(static_cast<double>(i));
    };
    array.meta = {
        {"bins", s->bins()}, {"frames", static_cast<double>(s->frames())}, {"bin_width", s->frequencyOf(1.0)}};
    array.produce = [s, threads](const NumberRows& consume) {
        ForEachSpectrogramBlock(*s, threads,
                                [&](std::uint32_t c, std::uint64_t first, std::uint64_t frames, const double* power) {
                                    // Rows are numbered through all channels, one row per frame:
                                    // with 100 frames per channel, a block of channel 1 starting
                                    // at frame 10 begins at row 1 * 100 + 10 = 110.
                                    consume(c * s->frames() + first, frames, power);
                                });
    };
    return output;
}

}  // namespace varnel::ops
