// The operation table: one entry per operation, in the order the front ends list
// them. To add an operation, write its run function (ops/Runs.h) and add its entry
// here; see ops/Operation.h for what the fields mean and who reads them.
#include <bit>
#include <cmath>

#include "dsp/PowerOfTwoSignal.h"
#include "ops/Operation.h"
#include "ops/Parameters.h"
#include "ops/Runs.h"

namespace varnel::ops {

namespace {

// Workbench command numbers (app/CommandIds.h names them).
enum : int {
    // Each number is used in one menu item of the table below. The values are neither consecutive
    // nor in table order, so they carry no position: the order of the entries comes from
    // BuildTable alone. The numbers must agree with the ones app/CommandIds.h names, so a change
    // on one side has to be made on the other too.
    kSmoothLevel = 32776,
    kNormalize = 32781,
    kAdjustZero = 32782,
    kFft = 32785,
    kSmoothFft = 32787,
    kResample2n = 32789,
    // Both histogram commands end in the same run function, ops::Histogram. This one passes false
    // for its last argument and kHistogramLog passes true, and they list different number columns.
    kHistogram = 32792,
    kHistogramLog = 32794,
    kTreeHistogram = 32795,
    kMaximaTree = 32797,
    kMaximaSkeleton = 32802,
    kFullTree = 32804,
    // Not a variant of kTreeHistogram: that one counts extrema per smoothing level, while this one
    // reports the scales at which maximum-minimum pairs vanish. Each has its own run function and
    // its own columns.
    kFullHistogram = 32807,
    kDerivative = 32813,
    kChannelCorrelation = 32815,
    // The second menu item of the "full-tree" entry, not an operation of its own. It differs from
    // kFullTree by its preset, which sets "complete" to 1 and so makes the same apply function
    // build the complete tree.
    kCompleteFullTree = 32840,
};

// The shared parameters are read when the table is built (at its first use), never
// while the program's globals are being initialized.
std::vector<Parameter> SmoothingParameters() { return {kSmoothingLevel, kSmoothingDerivative}; }
// A function and not a global vector, because the kInterval constants are defined in another
// source file and C++ leaves the order of initialization between source files open. A global here
// could copy parameters that have not been constructed yet.
std::vector<Parameter> IntervalParameters() {
    // Interval::From looks up all five by name, and every operation that uses this list calls it
    // from apply, and again through CheckInterval. Dropping one here would leave both asking for a
    // value the operation does not declare.
    return {kIntervalFirst, kIntervalLength, kIntervalSpacing, kIntervalLevels, kIntervalLogScale};
}

// Belongs to full-tree alone, which is why it is defined here and not in ops/Parameters.cpp. The
// name "complete" is written out in three places that must stay the same: here, in the flag lookup
// of full-tree's apply, and in the preset of its second menu item. A set flag makes ops::FullTree
// call CompleteFullTreeResult in place of FullTreeResult.
const Parameter kComplete{.name = "complete", .type = Type::Flag, .value = "",
                          .help = "Test > Complete Full Tree: a tree for every stretch with two or more extrema",
                          .variant = true};

// The five interval parameters with "complete" added at the end. Interval::From does not read the
// extra one, so full-tree's apply fetches it separately and passes it on as its own argument.
std::vector<Parameter> FullTreeParameters() {
    std::vector<Parameter> parameters = IntervalParameters();
    parameters.push_back(kComplete);
    return parameters;
}

// Column names in output order, shared by name with no check against the code that fills the
// columns. Renaming or moving one changes what readers of the exported numbers see.
const std::vector<std::string> kHistogramColumns = {"channel", "class", "low", "high", "count"};
// The first five names repeat kHistogramColumns in the same order and the logarithmic count comes
// last, so both exports can be read alike up to "count". Keep the two lists in step.
const std::vector<std::string> kHistogramLogColumns = {"channel", "class", "low", "high", "count", "log2_count"};

// The spectrogram's frame, hop and window function.
const Parameter kSpectrogramWindow{.name = "window",
                                   .type = Type::Integer,
                                   .value = "N",
                                   .help = "frame length in samples, a power of two from 16 to 65536 (default 1024)",
                                   .low = kSpectrogramMinLength,
                                   .high = kSpectrogramMaxLength,
                                   .defaultValue = kSpectrogramDefaultLength,
                                   .rule = [](double n) -> const char* {
                                       // Returns null to accept and the message to refuse. A power
                                       // of two has exactly one bit set: 1024 passes, while 1000
                                       // (512+256+128+64+32+8) has six and is refused. The bit
                                       // test needs an unsigned integer, and the cast is defined
                                       // only for values that fit 32 bits, so n has to be within
                                       // low and high already. The cast also drops a fraction:
                                       // 1024.5 would pass this test. The limits are spelled out
                                       // in the message and the help, so changing the length
                                       // constants means changing both texts.
                                       return std::has_single_bit(static_cast<std::uint32_t>(n))
                                                  ? nullptr
                                                  : "--window takes a power of two from 16 to 65536";
                                   }};
// The default follows the chosen frame length: a window of 1024 gives 256, the smallest window of
// 16 gives 4, so it never falls below the lower limit of 1. This works only if "window" already
// has its value when defaultFor runs, so the window stays ahead of the hop in the spectrogram's
// parameter list. The upper limit is the largest value the 32-bit cast in SpectrogramOf can take.
// A hop above the window length is allowed and leaves samples between frames unused.
const Parameter kSpectrogramHop{
    .name = "hop",
    .type = Type::Integer,
    .value = "H",
    .help = "samples from one frame to the next, 1 to 4294967295 (default N/4)",
    .low = 1,
    .high = 4294967295.0,
    .defaultValue = kSpectrogramDefaultLength / 4,
    .defaultFor = [](const CVarnel&, const Values& before) { return std::floor(before.number("window") / 4); }};
// SpectrogramOf turns the chosen name into a window through WindowOfName and falls back to Hann
// for a name that function does not know. A name added here but not there would therefore be
// accepted and silently run as Hann. The list also appears in the help and in the refusal text.
const Parameter kSpectrogramFunction{.name = "function",
                                     .type = Type::Choice,
                                     .value = "NAME",
                                     .help = "window function: hann, hamming or rect (default hann)",
                                     .outOfRange = "--function takes hann, hamming or rect",
                                     .choices = {"hann", "hamming", "rect"}};

// Builds the entries by value, copying the shared parameters into each. Every apply is a small
// adapter with one signature: it turns the loosely typed Values into the struct or flags a run
// function takes, such as Smoothing::From for the two smoothing operations. Operations without
// parameters ignore the Values. The three in-place edits change the record and return an empty
// Output; the others leave their result in the Output. Where an entry has a check, it returns null
// to let the run go ahead or the text of the refusal.
std::vector<Operation> BuildTable() {
    // Designated initializers must follow the order in which Operation declares its fields, or the
    // table does not compile; fields left out keep their defaults, as check does wherever it is
    // missing. Keep result and numberColumns in line with what the run function delivers. For the
    // spectrogram, the axes must match the shape set in SpectrogramNumbers (channel, frame, bin),
    // and the coordinates its index: 0 is the frequency, 1 the time.
    return {
        // ---- in-place edits ----
        {.name = "normalize",
         .summary = "Edit > Normalize: scales the samples to the full range of the format.",
         .input = Input::Signal,
         .parameters = {},
         .result = ResultKind::InPlace,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values&) { return Normalize(r); },
         .menu = {{.id = kNormalize, .text = "&Normalize", .prompt = "", .popup = "Edit", .place = 302}}},
        {.name = "adjust-zero",
         .summary = "Edit > Adjust Zero: removes the mean of the samples.",
         .input = Input::Signal,
         .parameters = {},
         .result = ResultKind::InPlace,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values&) { return AdjustZero(r); },
         .menu = {{.id = kAdjustZero, .text = "Adjust &Zero", .prompt = "", .popup = "Edit", .place = 301}}},
        {.name = "derivative",
         .summary = "Edit > Derivative: the differences of successive samples, normalized.",
         .input = Input::Signal,
         .parameters = {},
         .result = ResultKind::InPlace,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values&) { return Derivative(r); },
         .menu =
             {{.id = kDerivative, .text = "Derivative", .prompt = "Show Derivative", .popup = "Edit", .place = 303}}},

        // ---- signal results ----
        {.name = "smooth-level",
         .summary = "Edit > Smooth Level: Gaussian smoothing at a level.",
         .input = Input::Signal,
         .parameters = SmoothingParameters(),
         .result = ResultKind::Signal,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values& v) { return SmoothLevel(r, Smoothing::From(v)); },
         .form = Form::SmoothingDialog,
         .menu = {{.id = kSmoothLevel,
                   .text = "Smooth Level",
                   .prompt = "Choose smooth level\nSmooth Level",
                   .popup = "Edit",
                   .place = 304,
                   .keys = "Ctrl+L",
                   .toolbarSlot = 401,
                   .icon = "SmoothLevel"}}},
        {.name = "smooth-fft",
         .summary = "Edit > Smooth FFT: the same smoothing computed through the FFT.",
         .input = Input::Signal,
         .parameters = SmoothingParameters(),
         .result = ResultKind::Signal,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values& v) { return SmoothFft(r, Smoothing::From(v)); },
         .form = Form::SmoothingDialog,
         .menu = {{.id = kSmoothFft,
                   .text = "Smooth FFT",
                   .prompt = "Fast Smooth using FFT\nSmooth FFT",
                   .popup = "Edit",
                   .place = 305,
                   .toolbarSlot = 402,
                   .icon = "SmoothFft"}}},
        {.name = "fft",
         .summary = "Edit > FFT: the log-magnitude power spectrum.",
         .input = Input::Signal,
         .parameters = {},
         .result = ResultKind::Signal,
         .numberColumns = {"channel", "bin", "frequency", "log10_magnitude", "power"},
         .apply = [](CVarnel& r, const Values&) { return Spectrum(r); },
         .menu = {{.id = kFft,
                   .text = "&FFT",
                   .prompt = "Power Spectrum using FFT\nPower Spectrum",
                   .popup = "Edit",
                   .place = 306,
                   .toolbarSlot = 301,
                   .icon = "Fft"}}},
        {.name = "resample2n",
         .summary = "Edit > Resample2n: each channel resampled to the smallest power of two of samples not below "
                    "its length.",
         .input = Input::Signal,
         .parameters = {},
         .result = ResultKind::Signal,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values&) { return Resample2n(r); },
         .applyToSignal = [](CVarnel& r, const Values&, CVarnel& signal) { return Resample2nSignal(r, signal); },
         .menu = {{.id = kResample2n,
                   .text = "&Resample2n",
                   .prompt = "Resample to the closest 2^n samples(shrinking)\nResample to 2^n",
                   .popup = "Edit",
                   .place = 307,
                   .toolbarSlot = 302,
                   .icon = "Resample2n"}}},
        {.name = "correlation",
         .summary = "Edit > Channel Correlation: the cross-correlation of the two channels.",
         .input = Input::Stereo,
         .parameters = {},
         .result = ResultKind::Signal,
         .numberColumns = {"lag", "lag_time", "correlation"},
         .apply = [](CVarnel& r, const Values&) { return ChannelCorrelation(r); },
         .menu = {{.id = kChannelCorrelation,
                   .text = "Channel Correlation",
                   .prompt = "Channel Correlation",
                   .popup = "Edit",
                   .place = 310}}},
        {.name = "histogram",
         .summary = "Edit > Histogram: how often each amplitude class occurs.",
         .input = Input::Signal,
         .parameters = {kHistogramDifferences},
         .result = ResultKind::Signal,
         .numberColumns = kHistogramColumns,
         .apply = [](CVarnel& r, const Values& v) { return Histogram(r, v.flag("differences"), false); },
         .form = Form::Question,
         .menu = {{.id = kHistogram,
                   .text = "&Histogram",
                   .prompt = "Show histogram\nHistogram",
                   .popup = "Edit",
                   .place = 308,
                   .toolbarSlot = 303,
                   .icon = "Histogram"}}},
        {.name = "histogram-log",
         .summary = "Edit > Histogram Log: the same on a logarithmic count scale (log2).",
         .input = Input::Signal,
         .parameters = {kHistogramDifferences},
         .result = ResultKind::Signal,
         .numberColumns = kHistogramLogColumns,
         .apply = [](CVarnel& r, const Values& v) { return Histogram(r, v.flag("differences"), true); },
         .form = Form::Question,
         .menu = {{.id = kHistogramLog, .text = "Histogram Log", .prompt = "", .popup = "Edit", .place = 309}}},

        // ---- over the interval of the Interval Parameters dialog ----
        {.name = "maxima-tree",
         .summary = "Test > Maxima Tree: the extrema of the stretch at each smoothing level.",
         .input = Input::Signal,
         .parameters = IntervalParameters(),
         .result = ResultKind::TreeDocument,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values& v) { return MaximaTree(r, Interval::From(v)); },
         .check = CheckInterval,
         .form = Form::IntervalDialog,
         .menu = {{.id = kMaximaTree,
                   .text = "Maxima &Tree",
                   .prompt = "Draw Maxima Tree\nMaxima Tree",
                   .popup = "Test",
                   .place = 101,
                   .toolbarSlot = 405,
                   .icon = "MaximaTree"}}},
        {.name = "maxima-skeleton",
         .summary = "Test > Maxima Skeleton: the maxima tree drawn at the extrema themselves.",
         .input = Input::Signal,
         .parameters = IntervalParameters(),
         .result = ResultKind::TreeDocument,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values& v) { return MaximaSkeleton(r, Interval::From(v)); },
         .check = CheckInterval,
         .form = Form::IntervalDialog,
         .menu = {{.id = kMaximaSkeleton,
                   .text = "&Maxima Skeleton",
                   .prompt = "Draw maxima skeleton\nMaxima Skeleton",
                   .popup = "Test",
                   .place = 102,
                   .toolbarSlot = 404,
                   .icon = "MaximaSkeleton"}}},
        {.name = "tree-histogram",
         .summary = "Test > Tree Histogram: extrema per level and the power law fitted to them.",
         .input = Input::Signal,
         .parameters = IntervalParameters(),
         .result = ResultKind::Signal,
         .numberColumns = {"channel", "level", "smoothing", "width", "width_time", "extrema"},
         .apply = [](CVarnel& r, const Values& v) { return TreeHistogram(r, Interval::From(v)); },
         .check = CheckInterval,
         .form = Form::IntervalDialog,
         .menu = {{.id = kTreeHistogram,
                   .text = "Tree &Histogram",
                   .prompt = "Show Tree histogram\nTree Histogram",
                   .popup = "Test",
                   .place = 103,
                   .toolbarSlot = 403,
                   .icon = "TreeHistogram"}}},
        {.name = "full-histogram",
         .summary = "Test > Full Histogram: the scale at which each maximum-minimum pair vanishes.",
         .input = Input::Signal,
         .parameters = IntervalParameters(),
         .result = ResultKind::Signal,
         .numberColumns = {"channel", "pairs_vanished", "scale_low", "scale_high", "width_low", "width_low_time"},
         .apply = [](CVarnel& r, const Values& v) { return FullHistogram(r, Interval::From(v)); },
         .check = CheckInterval,
         .form = Form::IntervalDialog,
         .menu = {{.id = kFullHistogram,
                   .text = "Full Histogram",
                   .prompt = "Show Full histogram\nFull Histogram",
                   .popup = "Test",
                   .place = 104,
                   .toolbarSlot = 406,
                   .icon = "FullHistogram"}}},
        {.name = "full-tree",
         .summary = "Test > Full Tree: how the extrema pair up and vanish as the smoothing grows.",
         .input = Input::Signal,
         .parameters = FullTreeParameters(),
         .result = ResultKind::TreeDocument,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values& v) { return FullTree(r, Interval::From(v), v.flag("complete")); },
         .check = CheckInterval,
         .form = Form::IntervalDialog,
         .menu = {{.id = kFullTree,
                   .text = "&Full Tree",
                   .prompt = "Draw full tree\n Full Tree",
                   .popup = "Test",
                   .place = 105,
                   .toolbarSlot = 407,
                   .icon = "FullTree"},
                  {.id = kCompleteFullTree,
                   .text = "Complete Full Tree",
                   .prompt = "Draw the full tree of any stretch with two or more extrema\nComplete Full Tree",
                   .popup = "Test",
                   .place = 106,
                   .preset = Values().set("complete", 1)}}},

        // ---- from a maxima tree ----
        {.name = "extract-level",
         .summary = "A double-click on a level of a maxima tree: that level as a signal.",
         .input = Input::MaximaTree,
         .parameters = {kExtractedLevel, kExtractLinear},
         .result = ResultKind::Signal,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values& v) { return ExtractLevel(r, LevelChoice::From(v)); },
         .form = Form::LevelRow,
         .inputNote = "INPUT a maxima tree or skeleton"},

        // ---- numbers ----
        {.name = "spectrogram",
         .summary = "Writes the short-time power spectrum |X_k|^2 of every whole frame of each channel, as NPY "
                    "(channels x frames x N/2+1 doubles), CSV or JSON.",
         .input = Input::Signal,
         .parameters = {kSpectrogramWindow, kSpectrogramHop, kSpectrogramFunction},
         .result = ResultKind::Numbers,
         .numberColumns = {},
         .apply = [](CVarnel& r, const Values& v) { return SpectrogramNumbers(r, SpectrogramOf(v)); },
         .check = SpectrogramInputRefusal,
         .numbers = {.what = "a spectrogram",
                     .values = "power",
                     .axes = {{"channel", 1}, {"frame"}, {"bin"}},
                     .coordinates = {{"frequency", "Hz", 2}, {"time", "s", 1}}}},
    };
}

}  // namespace

// The first call builds the table and later calls return the same one. It is const and never
// resized, so references to entries stay good until the program shuts down. Do not call this from
// the initializer of a global in another source file: the parameters it copies might not exist
// yet.
const std::vector<Operation>& Operations() {
    // Initialization of a local static runs once even when several threads arrive together, so
    // callers need no lock.
    static const std::vector<Operation> table = BuildTable();
    return table;
}

}  // namespace varnel::ops
