// export: a document as CSV, JSON or NPY (its samples, or a tree's records or nodes);
// info --json; and the --export FILE of the operations that keep their numbers.
#include <ostream>

#include "cli/ExportCli.h"
#include "core/Varnel.h"
#include "io/ExportDocument.h"
#include "platform/Failure.h"

namespace varnel::cli {

// An explicit --format wins over the extension of the path, which is how "-" can be given a
// format.
io::ExportFormat FormatOrUsage(const Invocation& args, const std::string& path) {
    if (auto given = args.values.find(kFormatOption); given != args.values.end()) {
        // The dot turns a bare word into an extension, "csv" into ".csv", so the lookup for paths
        // serves here too. A value with a dot or slash of its own is refused, or "x.csv" could
        // pass by its ending.
        const auto format = io::FormatOfPath("." + given->second);
        if (!format || given->second.find_first_of("./") != std::string::npos)
            throw UsageError{"--format takes csv, json or npy"};
        return *format;
    }
    const auto format = io::FormatOfPath(path);
    if (!format)
        throw UsageError{"cannot export to " + path + ": the formats are " + io::kExportFormatList +
                         " (or --format csv|json|npy)"};
    return *format;
}

// Collects the options as typed, for the export's meta. Left out are those that say where or how
// to write, how to run or what to print; the seed goes separately, as the origin's dither seed.
// Values come first, then flags as "true", each group sorted by name.
std::vector<io::MetaItem> GivenOptions(const Invocation& args) {
    std::vector<io::MetaItem> items;
    for (const auto& [name, value] : args.values)
        if (name != kExportOption && name != kFormatOption && name != "threads" && name != "seed" &&
            name != "smoothing")
            items.push_back(io::MetaItem::Text(name, value));
    for (const std::string& flag : args.flags)
        if (flag != "quiet" && flag != "progress") items.push_back(io::MetaItem::Text(flag, "true"));
    return items;
}

namespace {

// Format and numbers are settled before the input is opened, so a usage error costs no reading.
int exportDocument(Context& context) {
    const std::string& output = context.args.outputPath();
    const io::ExportFormat format = FormatOrUsage(context.args, output);
    io::StretchPlace place;
    // The bounds are those of 32 bits, so the casts lose nothing. The interval starts at 1, which
    // rules out a spacing of zero.
    place.first = static_cast<std::uint32_t>(context.args.integer("first", 0, 0xFFFFFFFFll).value_or(0));
    place.interval = static_cast<std::uint32_t>(context.args.integer("interval", 1, 0xFFFFFFFFll).value_or(1));
    CVarnel record(context.settings);
    Open(record, context.args.input());
    const io::ExportOrigin origin{context.args.input(), "export", GivenOptions(context.args),
                                  record.settings.ditherSeed};
    const auto table = io::DocumentTable(record, place, origin);
    io::WriteExport(*table, format, output);
    return kExitOk;
}

}  // namespace

// The caller must have opened the record already, as info does.
int InfoJson(Context& context, CVarnel& record) {
    context.out << io::JsonObjectText(io::InfoMeta(record, context.args.input())) << '\n';
    return kExitOk;
}

// Without --export the path stays empty, which makes wanted() false and write() do nothing. The
// context is held by reference and read again in write(), so it must outlive this object.
KeptExport::KeptExport(const Context& context, const char* command) : context_(context), command_(command) {
    const auto given = context.args.values.find(kExportOption);
    if (given == context.args.values.end()) return;
    path_ = given->second;
    format_ = FormatOrUsage(context.args, path_);
    if (path_ == "-" && context.args.output && *context.args.output == "-")
        throw UsageError{"-o - and --export - would both write to standard output"};
    parameters_ = GivenOptions(context.args);
}

// A value in effect replaces the typed one in its place: after --level 0.50, parameter("level",
// 0.5) turns the text item into a number instead of adding a second "level". A key that was not
// typed is appended.
void KeptExport::parameter(const std::string& key, double value) {
    for (io::MetaItem& item : parameters_)
        if (item.key == key) {
            item = io::MetaItem::Number(key, value);
            return;
        }
    parameters_.push_back(io::MetaItem::Number(key, value));
}

// The parameters are taken as they stand now, so parameter() has to be called before this.
void KeptExport::write(const CVarnel& source, const ResultNumbers& numbers) const {
    if (path_.empty()) return;
    const io::ExportOrigin origin{context_.args.input(), command_, parameters_, context_.settings.ditherSeed};
    io::WriteExport(*io::NumbersTable(numbers, source.wavHeader, origin), format_, path_);
}

void AddExportCommands(std::vector<Command>& table) {
    table.push_back({"export", "[--first N] [--interval N] [--format csv|json|npy] INPUT -o OUTPUT.{csv,json,npy}",
                     {"first", "interval", kFormatOption}, {},
                     exportDocument,
                     "Writes the document's samples, or a tree's records or nodes, as CSV, JSON or NPY (by the "
                     "extension of OUTPUT, or --format).",
                     {{"first", "N", "source sample where a tree's stretch began, for its times (default 0)"},
                      {"interval", "N", "source samples between a tree's positions, for its times (default 1)"},
                      kFormatHelp},
                     ".json"});
}

}  // namespace varnel::cli
