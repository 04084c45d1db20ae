// render --spectrogram: the picture of a signal's short-time power spectrum, with the
// parameters of the spectrogram operation.
#include "cli/RenderSpectrogram.h"

#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "io/SpectrogramPicture.h"
#include "ops/Operation.h"
#include "ops/Runs.h"
#include "platform/Failure.h"
#include "platform/WorkerPool.h"

namespace varnel::cli {

namespace {

// Draws the spectrogram of one input document into a picture file. The operation table's
// spectrogram entry drives both the help lines and the parsing, so the two offer the same options;
// the code relies on that entry being there. RenderSpectrogram reads the options first and opens
// the document afterwards, so a usage error ends the command before any input is read. The values
// given then go with the opened record through ops::Complete into the Spectrogram, whose frame
// count bounds the span to draw.
const ops::Operation& SpectrogramOperation() { return *ops::FindOperation("spectrogram"); }

// The options the command line gives, read and refused as the spectrogram command
// reads them (a usage error for a value it does not accept).
ops::Values GivenParameters(const Invocation& args) {
    ops::Values given;
    for (const ops::Parameter& p : SpectrogramOperation().parameters) {
        const auto text = args.values.find(p.name);
        // An option that is not on the command line leaves no entry in the result, so
        // ops::Complete can tell it from one that was given.
        if (text == args.values.end()) continue;
        if (auto refusal = ops::ReadValue(p, text->second, given)) throw UsageError{refusal->text};
    }
    return given;
}

// The input's samples; a document that is not a signal is refused, naming the file.
PcmValues SignalOf(const CVarnel& record, const std::string& input) {
    const auto values = PcmValuesOf(record);
    if (!values) {
        // No values came back for one of two reasons: a format tag other than PCM is reported as
        // no signal, while a PCM header means a signal of a kind that is not supported.
        const bool empty = record.wavHeader.formatTag != WAVE_FORMAT_PCM;
        throw Failure(input + ": " + (empty ? kNoSignal : kUnsupportedSignal));
    }
    return *values;
}

// The part after the last slash, used as the default title: "a/b/tone.wav" gives "tone.wav", and a
// path without a slash, such as "-", comes back whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<OptionHelp> SpectrogramOptionHelp() {
    std::vector<OptionHelp> help;
    for (const ops::Parameter& p : SpectrogramOperation().parameters) help.push_back({p.name, p.value, p.help});
    return help;
}

int RenderSpectrogram(Context& context) {
    const std::string& output = context.args.outputPath();
    const ops::Values given = GivenParameters(context.args);
    io::SpectrogramPictureLayout layout;
    layout.width = static_cast<int>(context.args.integer("width", 1, 16384).value_or(640));
    layout.height = static_cast<int>(context.args.integer("height", 1, 16384).value_or(480));
    layout.axes = context.args.flag("axes");
    const auto title = context.args.values.find("title");
    layout.title = title != context.args.values.end() ? title->second : FileNameOf(context.args.input());
    layout.threads = WorkerThreads(context.settings);
    // Both stay optional so that the range check below can tell a given bound from a default one.
    // The span includes from and excludes to, which is why to may be one higher, 4294967296.
    const auto from = context.args.integer("from", 0, 0xFFFFFFFFll);
    const auto to = context.args.integer("to", 1, 0x100000000ll);
    CVarnel record(context.settings);
    Open(record, context.args.input());
    const PcmValues source = SignalOf(record, context.args.input());
    const Spectrogram s(source, ops::SpectrogramOf(ops::Complete(SpectrogramOperation(), given, record)));
    const std::uint64_t length = s.source().frames;
    layout.samples = {from ? static_cast<std::uint64_t>(*from) : 0, to ? static_cast<std::uint64_t>(*to) : length};
    // With 1000 frames, --from 200 alone draws 200 to 1000, and --from 1000 is refused because
    // nothing would remain. Without either option the check is skipped, so a signal of no frames
    // is not refused here.
    if ((from || to) && (layout.samples.from >= layout.samples.to || layout.samples.to > length))
        throw Failure("The range " + std::to_string(layout.samples.from) + " to " + std::to_string(layout.samples.to) +
                      " does not lie within the document's " + std::to_string(length) + " positions.");
    io::WriteSpectrogramPicture(output, s, layout);
    return kExitOk;
}

}  // namespace varnel::cli
