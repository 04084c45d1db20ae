// The signal operations that open their result in a new document: smoothing, the
// spectrum, resampling, the histograms and the channel correlation. Each writes what
// Save writes after the result has been adopted; an operation that refuses writes
// nothing and exits with 1.
#include <cstdint>

#include "cli/Cli.h"
#include "cli/ExportCli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "dsp/PowerOfTwoSignal.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"

namespace varnel::cli {

namespace {

// Opens INPUT, runs the operation on it and saves the adopted result to OUTPUT; with
// --export FILE (the operations `command` names) the numbers it kept go there.
template <typename Operation>
int RunOnInput(Context& context, Operation operation, const char* command = nullptr) {
    const std::string& output = context.args.outputPath();
    std::optional<KeptExport> kept;
    if (command) kept.emplace(context, command);
    CVarnel record(context.settings);
    Open(record, context.args.input());
    operation(record);
    if (!AdoptAndSave(record, output)) return kExitFailed;
    if (kept) kept->write(record);
    return kExitOk;
}

// The smoothing dialog: level 0 ... 1 (default 0.5) and the derivative box.
int Smoothing(Context& context, void (CVarnel::*smooth)(double, std::uint32_t*, std::uint32_t*, int)) {
    const double level = context.args.real("level").value_or(0.5);
    if (!(level >= 0.0 && level <= 1.0)) throw UsageError{"--level takes a number from 0 to 1"};
    const int derivative = context.args.flag("derivative") ? 1 : 0;
    return RunOnInput(context, [&](CVarnel& record) {
        std::uint32_t count1 = 0, count2 = 0;
        (record.*smooth)(level, &count1, &count2, derivative);
    });
}

int smoothLevel(Context& context) { return Smoothing(context, &CVarnel::SmoothLevel); }
int smoothFft(Context& context) { return Smoothing(context, &CVarnel::SmoothFFT); }

int fft(Context& context) {
    return RunOnInput(
        context,
        [](CVarnel& record) {
            std::uint32_t count1 = 0, count2 = 0;
            record.Spectrum(0.5, &count1, &count2);
        },
        "fft");
}

// Straight into the signal that is saved: the double result of a long recording
// would be eight times its samples.
int resample2n(Context& context) {
    const std::string& output = context.args.outputPath();
    CVarnel record(context.settings);
    Open(record, context.args.input());
    CVarnel signal(context.settings);
    if (!Resample2nSignal(record, signal)) return kExitFailed;
    WriteDocument(signal, output);
    return kExitOk;
}

// The histogram commands ask their question as the view does; --differences answers
// it with No.
int Histogram(Context& context, int logScale) {
    if (context.args.flag("differences")) context.messages.script(Messages::Answer::No);
    return RunOnInput(
        context,
        [&](CVarnel& record) {
            const auto answer = messages().show("Use signal(Yes) or its derivation(No)?", Messages::Buttons::YesNo,
                                                Messages::Icon::Question);
            record.Histogram(answer == Messages::Answer::Yes ? 1 : 0, logScale);
        },
        logScale ? "histogram-log" : "histogram");
}

int histogram(Context& context) { return Histogram(context, 0); }
int histogramLog(Context& context) { return Histogram(context, 1); }

int correlation(Context& context) {
    return RunOnInput(context, [](CVarnel& record) { record.ChannelCorrelation(1); }, "correlation");
}

const std::vector<OptionHelp> kSmoothingHelp = {
    {"level", "X", "smoothing level from 0 (the signal) to 1 (the most smoothing) (default 0.5)"},
    {"derivative", "", "smooth the derivative of the signal"},
};
const std::vector<OptionHelp> kHistogramHelp = {
    {"differences", "", "count the differences of successive samples instead of the samples"},
};

}  // namespace

void AddSignalCommands(std::vector<Command>& table) {
    table.push_back({"smooth-level", "[--level X] [--derivative] INPUT -o OUTPUT", {"level"}, {"derivative"},
                     smoothLevel, "Edit > Smooth Level: Gaussian smoothing at a level.", kSmoothingHelp});
    table.push_back({"smooth-fft", "[--level X] [--derivative] INPUT -o OUTPUT", {"level"}, {"derivative"},
                     smoothFft, "Edit > Smooth FFT: the same smoothing computed through the FFT.", kSmoothingHelp});
    table.push_back({"fft", "[--export FILE] INPUT -o OUTPUT", kExportOptions, {}, fft,
                     "Edit > FFT: the log-magnitude power spectrum.", {kExportHelp, kFormatHelp}});
    table.push_back({"resample2n", "INPUT -o OUTPUT", {}, {}, resample2n,
                     "Edit > Resample2n: each channel resampled to the smallest power of two of samples not below its length."});
    table.push_back({"correlation", "[--export FILE] INPUT -o OUTPUT", kExportOptions, {}, correlation,
                     "Edit > Channel Correlation: the cross-correlation of the two channels.", {kExportHelp, kFormatHelp}});
    std::vector<OptionHelp> histogramHelp = kHistogramHelp;
    histogramHelp.push_back(kExportHelp);
    histogramHelp.push_back(kFormatHelp);
    table.push_back({"histogram", "[--differences] [--export FILE] INPUT -o OUTPUT", kExportOptions,
                     {"differences"}, histogram, "Edit > Histogram: how often each amplitude class occurs.",
                     histogramHelp});
    table.push_back({"histogram-log", "[--differences] [--export FILE] INPUT -o OUTPUT", kExportOptions,
                     {"differences"}, histogramLog,
                     "Edit > Histogram Log: the same on a logarithmic count scale (log2).", histogramHelp});
}

}  // namespace varnel::cli
