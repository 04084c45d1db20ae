// render --spectrogram: the picture of a signal's short-time power spectrum.
#include <bit>

#include "platform/WorkerPool.h"
#include "cli/SpectrogramCli.h"
#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "io/SpectrogramPicture.h"
#include "platform/Failure.h"

namespace varnel::cli {

// Draws the spectrogram of one input document into a picture file, with the window, hop and
// function options parsed here by hand. SpectrogramParametersOf turns them into parameters and
// throws UsageError for a bad value, which happens before RenderSpectrogram opens the document.
// The samples and parameters then form the Spectrogram, and its frame count bounds the span to
// draw. The limits and names in these help lines are repeated in the parsing and its messages, so
// they have to change together.
const std::vector<OptionHelp> kSpectrogramHelp = {
    {"window", "N", "frame length in samples, a power of two from 16 to 65536 (default 1024)"},
    {"hop", "H", "samples from one frame to the next, 1 to 4294967295 (default N/4)"},
    {"function", "NAME", "window function: hann, hamming or rect (default hann)"}};

// The window is settled before the hop, because the default hop derives from the frame length.
// Options that are absent keep what SpectrogramParameters starts with, apart from the hop, which
// is set in either case.
SpectrogramParameters SpectrogramParametersOf(const Invocation& args) {
    SpectrogramParameters p;
    if (const auto n = args.integer("window", kSpectrogramMinLength, kSpectrogramMaxLength)) {
        // The range check alone would let 1000 through; a power of two has exactly one bit set, so
        // 1024 passes and 1000 is refused.
        if (!std::has_single_bit(static_cast<std::uint64_t>(*n)))
            throw UsageError{"--window takes a power of two from 16 to 65536"};
        p.length = static_cast<std::uint32_t>(*n);
    }
    // A quarter of the frame length makes successive frames overlap by three quarters: --window
    // 512 gives a hop of 128, and --window 16 gives 4.
    p.hop = static_cast<std::uint32_t>(args.integer("hop", 1, 0xFFFFFFFFll).value_or(p.length / 4));
    const auto function = args.values.find("function");
    if (function != args.values.end()) {
        const auto window = WindowOfName(function->second);
        if (!window) throw UsageError{"--function takes hann, hamming or rect"};
        p.window = *window;
    }
    return p;
}

namespace {

// The input's samples; a document that is not a signal is refused, naming the file.
PcmValues SignalOf(const CVarnel& record, const std::string& input) {
    const auto values = PcmValuesOf(record);
    if (!values) {
        // The header tells the two refusals apart: without the PCM tag there is no signal to speak
        // of, with it the signal is there but cannot be used.
        const bool empty = record.wavHeader.formatTag != WAVE_FORMAT_PCM;
        throw Failure(input + ": " + (empty ? kNoSignal : kUnsupportedSignal));
    }
    return *values;
}

// Only a forward slash separates, so "takes/one.wav" becomes "one.wav"; a path that ends in a
// slash gives an empty name.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int RenderSpectrogram(Context& context) {
    const std::string& output = context.args.outputPath();
    const SpectrogramParameters parameters = SpectrogramParametersOf(context.args);
    io::SpectrogramPictureLayout layout;
    layout.width = static_cast<int>(context.args.integer("width", 1, 16384).value_or(640));
    layout.height = static_cast<int>(context.args.integer("height", 1, 16384).value_or(480));
    layout.axes = context.args.flag("axes");
    const auto title = context.args.values.find("title");
    layout.title = title != context.args.values.end() ? title->second : FileNameOf(context.args.input());
    layout.threads = WorkerThreads(context.settings);
    const auto from = context.args.integer("from", 0, 0xFFFFFFFFll);
    const auto to = context.args.integer("to", 1, 0x100000000ll);
    CVarnel record(context.settings);
    Open(record, context.args.input());
    const Spectrogram s(SignalOf(record, context.args.input()), parameters);
    const std::uint64_t length = s.source().frames;
    layout.samples = {from ? static_cast<std::uint64_t>(*from) : 0, to ? static_cast<std::uint64_t>(*to) : length};
    // This depends on the document's length, so it can only be checked after opening, and it is a
    // Failure rather than a UsageError: Run prints the text without the usage lines. A to equal to
    // the length is accepted, one more is refused.
    if ((from || to) && (layout.samples.from >= layout.samples.to || layout.samples.to > length))
        throw Failure("The range " + std::to_string(layout.samples.from) + " to " + std::to_string(layout.samples.to) +
                      " does not lie within the document's " + std::to_string(length) + " positions.");
    // The picture is written last, so a refused signal or range throws before the output is
    // touched here.
    io::WriteSpectrogramPicture(output, s, layout);
    return kExitOk;
}

}  // namespace varnel::cli
