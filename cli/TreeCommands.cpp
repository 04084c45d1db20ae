// The interval analyses (maxima tree and skeleton, tree histogram, full histogram,
// full tree) and the level extraction of a maxima tree. The interval options default
// to what the Interval Parameters dialog proposes in its Default mode for the signal,
// and are checked with the dialog's rule and message.
#include <cstdint>
#include <type_traits>

#include "analysis/CompleteFullTree.h"
#include "analysis/ExtractLevel.h"
#include "analysis/IntervalRule.h"
#include "analysis/StretchCheck.h"
#include "cli/Cli.h"
#include "cli/ExportCli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "io/ExportDocument.h"
#include "io/StreamedMaximaExport.h"
#include "platform/Progress.h"
#include "platform/Services.h"

namespace varnel::cli {

namespace {

struct IntervalParameters {
    std::uint32_t first, length, interval;
    std::int16_t levels;
    bool logScale;
};

// An interval option, read and refused as the dialog reads and refuses its entry.
template <typename Integer>
std::optional<Integer> Entry(const Invocation& args, const std::string& name) {
    auto text = args.values.find(name);
    if (text == args.values.end()) return std::nullopt;
    Integer value{};
    if (!ReadEntry(text->second, value)) {
        const bool levels = std::is_signed_v<Integer>;
        throw UsageError{"--" + name + " " + text->second + ": " + (levels ? kEnterInteger : kEnterPositiveInteger) +
                         (levels ? " (-32768 to 32767)" : " (0 to 4294967295)")};
    }
    return value;
}

// Reads the options against the record's full length; nothing when the last sample
// would lie outside the signal (the dialog's refusal has then been shown).
std::optional<IntervalParameters> ReadInterval(const Context& context, const CVarnel& record) {
    const Invocation& args = context.args;
    const std::uint32_t full = FullLength(record.wavHeader);
    IntervalParameters p{};
    p.first = Entry<std::uint32_t>(args, "first").value_or(0);
    p.length = Entry<std::uint32_t>(args, "length").value_or(kDefaultIntervalLength);
    p.interval = Entry<std::uint32_t>(args, "interval").value_or(DefaultInterval(full));
    p.levels = Entry<std::int16_t>(args, "levels").value_or(kDefaultIntervalLevels);
    p.logScale = args.flag("log-scale");
    if (!LastSampleInside(p.first, p.length, p.interval, full)) {
        messages().refuse(kLastSampleExceeds);
        return std::nullopt;
    }
    return p;
}

// The stretch the run analysed, in source samples (the tree documents do not record
// where it lay).
void SayStretch(const Context& context, const IntervalParameters& p) {
    if (context.args.flag("quiet")) return;
    context.out << "stretch: first " << p.first << ", length " << p.length << ", interval " << p.interval
                << " (source samples " << p.first << " to "
                << std::uint64_t{p.first} + (p.length ? std::uint64_t{p.length} - 1 : 0) * p.interval << ")\n";
}

// The meta of a tree's export: the run's command and its effective parameters.
io::ExportOrigin TreeOrigin(const Context& context, const char* command, const IntervalParameters& p) {
    io::ExportOrigin origin{context.args.input(), command, GivenOptions(context.args), context.settings.ditherSeed};
    auto set = [&](const std::string& key, double value) {
        for (io::MetaItem& item : origin.parameters)
            if (item.key == key) {
                item = io::MetaItem::Number(key, value);
                return;
            }
        origin.parameters.push_back(io::MetaItem::Number(key, value));
    };
    set("first", p.first);
    set("length", p.length);
    set("interval", p.interval);
    set("levels", p.levels);
    return origin;
}

// With a `command` name, --export FILE writes the numbers the operation kept.
template <typename Operation>
int RunInterval(Context& context, Operation operation, const char* command = nullptr) {
    const std::string& output = context.args.outputPath();
    std::optional<KeptExport> kept;
    if (command) kept.emplace(context, command);
    CVarnel record(context.settings);
    Open(record, context.args.input());
    const std::optional<IntervalParameters> p = ReadInterval(context, record);
    if (!p) return kExitFailed;
    operation(record, *p);
    if (!AdoptAndSave(record, output)) return kExitFailed;
    SayStretch(context, *p);
    if (kept) {
        kept->parameter("first", p->first);
        kept->parameter("length", p->length);
        kept->parameter("interval", p->interval);
        kept->parameter("levels", p->levels);
        kept->write(record);
    }
    return kExitOk;
}

// --export FILE: the records as CSV, JSON or NPY. Without -o they go straight to the
// export, with no document (so any size); with -o the document is saved and exported.
int MaximaTree(Context& context, std::uint16_t kind) {
    const char* command = kind == TREE_MAXIMA ? "maxima-tree" : "maxima-skeleton";
    const auto exportPath = context.args.values.find(kExportOption);
    if (exportPath == context.args.values.end())
        return RunInterval(context, [kind](CVarnel& record, const IntervalParameters& p) {
            record.MaximaTree(p.first, p.length, p.interval, p.levels, p.logScale, true, kind);
        });
    const io::ExportFormat format = FormatOrUsage(exportPath->second);
    const bool document = context.args.output.has_value();
    CVarnel record(context.settings);
    Open(record, context.args.input());
    const std::optional<IntervalParameters> p = ReadInterval(context, record);
    if (!p) return kExitFailed;
    const io::ExportOrigin origin = TreeOrigin(context, command, *p);
    if (!document) {
        if (!RequireStretch(record, p->first, p->length, p->interval) || !RequireLevels(record, p->levels))
            return kExitFailed;
        ProgressBar bar(0, static_cast<int>(static_cast<std::uint32_t>(p->levels) & 0xFFFF), 1);
        const io::MaximaRun run{p->first, p->length, p->interval, static_cast<std::uint32_t>(p->levels), kind};
        io::ExportMaximaLevels(record, run, &bar, origin, format, exportPath->second);
        SayStretch(context, *p);
        return kExitOk;
    }
    record.MaximaTree(p->first, p->length, p->interval, p->levels, p->logScale, true, kind);
    HeapBlock result = std::move(record.pvdData);
    CVarnel tree(context.settings);
    if (!result || !tree.AdoptResult(result)) return kExitFailed;
    WriteDocument(tree, context.args.outputPath());
    SayStretch(context, *p);
    const auto table = io::DocumentTable(tree, {p->first, p->interval}, origin);
    io::WriteExport(*table, format, exportPath->second);
    return kExitOk;
}

int maximaTree(Context& context) { return MaximaTree(context, TREE_MAXIMA); }
int maximaSkeleton(Context& context) { return MaximaTree(context, TREE_SKELETON); }

int treeHistogram(Context& context) {
    return RunInterval(
        context,
        [](CVarnel& record, const IntervalParameters& p) {
            record.TreeHistogram(p.first, p.length, p.interval, p.levels, p.logScale, true);
        },
        "tree-histogram");
}

int fullHistogram(Context& context) {
    return RunInterval(
        context,
        [](CVarnel& record, const IntervalParameters& p) {
            record.FullHistogram(p.first, p.length, p.interval, p.levels, p.logScale, true, 0);
        },
        "full-histogram");
}

// --complete: the complete full tree, for every stretch with two or more extrema.
int fullTree(Context& context) {
    const bool complete = context.args.flag("complete");
    return RunInterval(context, [complete](CVarnel& record, const IntervalParameters& p) {
        if (complete)
            CompleteFullTree(record, p.first, p.length, p.interval, true);
        else
            record.FullTree(p.first, p.length, p.interval, p.levels, p.logScale, true, 0);
    });
}

// A left double-click on a level row (smooth) or a right one (--linear).
int extractLevel(Context& context) {
    const std::string& output = context.args.outputPath();
    const auto level = context.args.integer("level", 0, 0xFFFFFFFFll);
    if (!level) throw UsageError{"--level L is required"};
    CVarnel record(context.settings);
    Open(record, context.args.input());
    // Straight into the signal that is saved: a head may claim an extent of gigabytes.
    CVarnel signal(context.settings);
    if (!ExtractLevelSignal(record, static_cast<std::uint32_t>(*level), context.args.flag("linear") ? 1 : 0, signal))
        return kExitFailed;
    WriteDocument(signal, output);
    return kExitOk;
}

const std::vector<std::string> kIntervalValues = {"first", "length", "interval", "levels"};
// What the Interval Parameters dialog proposes in its Default mode.
const std::vector<OptionHelp> kIntervalHelp = {
    {"first", "N", "first analysed sample, 0 to 4294967295 (default 0)"},
    {"length", "N", "number of analysed samples, 0 to 4294967295 (default 4096)"},
    {"interval", "N", "spacing of the analysed samples, 0 to 4294967295 (default: full length / 4096, at least 1)"},
    {"levels", "N", "number of smoothing levels, -32768 to 32767 (default 192)"},
    {"log-scale", "", "the dialog's Log Scale box (passed to the analysis)"},
};
constexpr const char* kIntervalUsage =
    "[--first N] [--length N] [--interval N] [--levels N] [--log-scale] INPUT -o OUTPUT";

}  // namespace

void AddTreeCommands(std::vector<Command>& table) {
    std::vector<std::string> exportingValues = kIntervalValues;
    exportingValues.push_back(kExportOption);
    std::vector<OptionHelp> maximaHelp = kIntervalHelp;
    maximaHelp.push_back({"export", "FILE",
                          "write the records as .csv, .json or .npy; without -o straight to FILE, with no document "
                          "(any size)"});
    const char* maximaUsage = "[--first N] [--length N] [--interval N] [--levels N] [--log-scale] "
                              "[--export FILE] INPUT -o OUTPUT | ... --export FILE INPUT";
    table.push_back({"maxima-tree", maximaUsage, exportingValues, {"log-scale"}, maximaTree,
                     "Test > Maxima Tree: the extrema of the stretch at each smoothing level.", maximaHelp});
    table.push_back({"maxima-skeleton", maximaUsage, exportingValues, {"log-scale"}, maximaSkeleton,
                     "Test > Maxima Skeleton: the maxima tree drawn at the extrema themselves.", maximaHelp});
    std::vector<OptionHelp> exportingHelp = kIntervalHelp;
    exportingHelp.push_back(kExportHelp);
    const char* exportingUsage =
        "[--first N] [--length N] [--interval N] [--levels N] [--log-scale] [--export FILE] INPUT -o OUTPUT";
    table.push_back({"tree-histogram", exportingUsage, exportingValues, {"log-scale"}, treeHistogram,
                     "Test > Tree Histogram: extrema per level and the power law fitted to them.", exportingHelp});
    table.push_back({"full-histogram", exportingUsage, exportingValues, {"log-scale"}, fullHistogram,
                     "Test > Full Histogram: the scale at which each maximum-minimum pair vanishes.", exportingHelp});
    std::vector<OptionHelp> fullTreeHelp = kIntervalHelp;
    fullTreeHelp.insert(fullTreeHelp.begin(),
                        {"complete", "", "Test > Complete Full Tree: a tree for every stretch with two or more extrema"});
    table.push_back({"full-tree",
                     "[--complete] [--first N] [--length N] [--interval N] [--levels N] [--log-scale] INPUT -o OUTPUT",
                     kIntervalValues, {"log-scale", "complete"}, fullTree,
                     "Test > Full Tree: how the extrema pair up and vanish as the smoothing grows.", fullTreeHelp});
    table.push_back({"extract-level", "--level L [--linear] INPUT -o OUTPUT (INPUT a maxima tree or skeleton)",
                     {"level"}, {"linear"}, extractLevel,
                     "A double-click on a level of a maxima tree: that level as a signal.",
                     {{"level", "L", "the level row to extract, 0 to the tree's last level (required)"},
                      {"linear", "", "join the extrema with straight lines (a right double-click) instead of "
                                     "smoothly"}}});
}

}  // namespace varnel::cli
