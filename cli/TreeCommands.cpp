// The interval analyses (maxima tree and skeleton, tree histogram, full histogram,
// full tree) and the level extraction of a maxima tree. The interval options default
// to what the Interval Parameters dialog proposes in its Default mode for the signal,
// and are checked with the dialog's rule and message.
#include <cstdint>

#include "analysis/IntervalRule.h"
#include "cli/Cli.h"
#include "cli/ExportCli.h"
#include "core/Varnel.h"
#include "platform/Services.h"

namespace varnel::cli {

namespace {

struct IntervalParameters {
    std::uint32_t first, length, interval;
    std::int16_t levels;
    bool logScale;
};

// Reads the options against the record's full length; nothing when the last sample
// would lie outside the signal (the dialog's refusal has then been shown).
std::optional<IntervalParameters> ReadInterval(const Context& context, const CVarnel& record) {
    const Invocation& args = context.args;
    const std::uint32_t full = FullLength(record.wavHeader);
    IntervalParameters p{};
    p.first = static_cast<std::uint32_t>(args.integer("first", 0, 0xFFFFFFFFll).value_or(0));
    p.length = static_cast<std::uint32_t>(args.integer("length", 0, 0xFFFFFFFFll).value_or(kDefaultIntervalLength));
    p.interval = static_cast<std::uint32_t>(args.integer("interval", 0, 0xFFFFFFFFll).value_or(DefaultInterval(full)));
    p.levels = static_cast<std::int16_t>(args.integer("levels", -32768, 32767).value_or(kDefaultIntervalLevels));
    p.logScale = args.flag("log-scale");
    if (!LastSampleInside(p.first, p.length, p.interval, full)) {
        messages().refuse(kLastSampleExceeds);
        return std::nullopt;
    }
    return p;
}

// With a `command` name, --export FILE writes the numbers the operation kept.
template <typename Operation>
int RunInterval(Context& context, Operation operation, const char* command = nullptr) {
    const std::string& output = context.args.outputPath();
    std::optional<KeptExport> kept;
    if (command) kept.emplace(context, command);
    CVarnel record;
    Open(record, context.args.input());
    const std::optional<IntervalParameters> p = ReadInterval(context, record);
    if (!p) return kExitFailed;
    operation(record, *p);
    if (!AdoptAndSave(record, output)) return kExitFailed;
    if (kept) {
        kept->parameter("first", p->first);
        kept->parameter("length", p->length);
        kept->parameter("interval", p->interval);
        kept->parameter("levels", p->levels);
        kept->write(record);
    }
    return kExitOk;
}

int MaximaTree(Context& context, std::uint16_t kind) {
    return RunInterval(context, [kind](CVarnel& record, const IntervalParameters& p) {
        record.MaximaTree(p.first, p.length, p.interval, p.levels, p.logScale, true, kind);
    });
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

int fullTree(Context& context) {
    return RunInterval(context, [](CVarnel& record, const IntervalParameters& p) {
        record.FullTree(p.first, p.length, p.interval, p.levels, p.logScale, true, 0);
    });
}

// A left double-click on a level row (smooth) or a right one (--linear).
int extractLevel(Context& context) {
    const std::string& output = context.args.outputPath();
    const auto level = context.args.integer("level", 0, 0xFFFFFFFFll);
    if (!level) throw UsageError{"--level L is required"};
    CVarnel record;
    Open(record, context.args.input());
    record.ExtractLevel(static_cast<std::uint32_t>(*level), context.args.flag("linear") ? 1 : 0);
    return AdoptAndSave(record, output) ? kExitOk : kExitFailed;
}

const std::vector<std::string> kIntervalValues = {"first", "length", "interval", "levels"};
constexpr const char* kIntervalUsage =
    "[--first N] [--length N] [--interval N] [--levels N] [--log-scale] INPUT -o OUTPUT";

}  // namespace

void AddTreeCommands(std::vector<Command>& table) {
    table.push_back({"maxima-tree", kIntervalUsage, kIntervalValues, {"log-scale"}, maximaTree});
    table.push_back({"maxima-skeleton", kIntervalUsage, kIntervalValues, {"log-scale"}, maximaSkeleton});
    std::vector<std::string> exportingValues = kIntervalValues;
    exportingValues.push_back(kExportOption);
    const char* exportingUsage =
        "[--first N] [--length N] [--interval N] [--levels N] [--log-scale] [--export FILE.{csv,json,npy}] "
        "INPUT -o OUTPUT";
    table.push_back({"tree-histogram", exportingUsage, exportingValues, {"log-scale"}, treeHistogram});
    table.push_back({"full-histogram", exportingUsage, exportingValues, {"log-scale"}, fullHistogram});
    table.push_back({"full-tree", kIntervalUsage, kIntervalValues, {"log-scale"}, fullTree});
    table.push_back({"extract-level", "--level L [--linear] INPUT -o OUTPUT (INPUT a maxima tree or skeleton)",
                     {"level"}, {"linear"}, extractLevel});
}

}  // namespace varnel::cli
