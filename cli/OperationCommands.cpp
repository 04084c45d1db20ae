// The operations of the operation table (ops/Operation.h) as commands: each opens
// INPUT, runs the operation and writes what Save writes once the result has been
// adopted by a new document (the edited document, for an in-place edit); an operation
// that refuses writes nothing and exits with 1. With --export FILE, the operations that
// keep their numbers write them there too. An operation whose result is numbers
// (ResultKind::Numbers) writes them to -o OUTPUT as NPY, CSV or JSON by its extension,
// with no document; its refusal of the input names the file.
//
// The options are read in this order, so that a command line with two faults names
// the same one whatever the operation: a number (Real) first; then -o OUTPUT; then
// whole numbers, choices and a required option; then the --export file; then INPUT
// is opened, and the Interval dialog's entries are read against it (their default
// depends on the signal) and checked with the dialog's rule.
#include <ostream>

#include "analysis/StretchCheck.h"
#include "cli/Cli.h"
#include "cli/ExportCli.h"
#include "core/DocumentFile.h"
#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "io/ExportDocument.h"
#include "io/NumberArrayExport.h"
#include "io/StreamedMaximaExport.h"
#include "ops/Operation.h"
#include "ops/Parameters.h"
#include "platform/Failure.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"

namespace varnel::cli {

namespace {

using ops::Operation;
using ops::Parameter;
using ops::Type;

[[noreturn]] void Usage(const ops::Refusal& refusal) { throw UsageError{refusal.text}; }

// Reads the options of the given types from the command line into `values`.
template <class Wanted>
void ReadOptions(const Context& context, const Operation& operation, ops::Values& values, Wanted wanted) {
    for (const Parameter& p : operation.parameters) {
        if (!wanted(p)) continue;
        if (p.type == Type::Flag) {
            if (context.args.flag(p.name)) values.set(p.name, 1);
            continue;
        }
        auto text = context.args.values.find(p.name);
        if (text == context.args.values.end()) {
            if (p.required) throw UsageError{p.missing};
            continue;
        }
        if (auto refusal = ops::ReadValue(p, text->second, values)) Usage(*refusal);
    }
}

// A Real is read and checked at once.
void ReadReals(const Context& context, const Operation& operation, ops::Values& values) {
    ReadOptions(context, operation, values, [](const Parameter& p) { return p.type == Type::Real; });
    for (const Parameter& p : operation.parameters)
        if (p.type == Type::Real)
            if (auto refusal = ops::CheckValue(p, values)) Usage(*refusal);
}

// A flag the workbench asks as a question is asked here too, the option giving the
// answer that sets it.
void AskQuestions(Context& context, const Operation& operation, ops::Values& values) {
    for (const Parameter& p : operation.parameters) {
        if (!*p.question) continue;
        const Messages::Answer sets = p.questionYesClears ? Messages::Answer::No : Messages::Answer::Yes;
        if (values.flag(p.name)) context.messages.script(sets);
        const auto answer = messages().show(p.question, Messages::Buttons::YesNo, Messages::Icon::Question);
        values.set(p.name, p.questionYesClears ? (answer != Messages::Answer::Yes) : (answer == Messages::Answer::Yes));
    }
}

// The maxima tree and skeleton export their records with --export FILE: without -o
// straight to the file, with no document (so of any size); with -o from the document
// saved there.
bool ExportsRecords(const Operation& operation) {
    const std::string name = operation.name;
    return name == "maxima-tree" || name == "maxima-skeleton";
}
const OptionHelp kRecordsExportHelp = {
    "export", "FILE",
    "write the records as .csv, .json or .npy; without -o straight to FILE, with no document (any size)"};

// The stretch an interval operation analysed, in source samples (its tree document
// does not record where the stretch lay).
void SayStretch(const Context& context, const ops::Interval& p) {
    if (context.args.flag("quiet")) return;
    // Standard output may be taking the document or the export.
    const auto exported = context.args.values.find(kExportOption);
    const bool taken = (context.args.output && *context.args.output == "-") ||
                       (exported != context.args.values.end() && exported->second == "-");
    (taken ? context.err : context.out) << "stretch: first " << p.first << ", length " << p.length << ", interval " << p.interval
                << " (source samples " << p.first << " to "
                << std::uint64_t{p.first} + (p.length ? std::uint64_t{p.length} - 1 : 0) * p.interval << ")\n";
}

// The meta of the records' export: the command and its effective parameters.
io::ExportOrigin RecordsOrigin(const Context& context, const Operation& operation, const ops::Interval& p) {
    io::ExportOrigin origin{context.args.input(), operation.name, GivenOptions(context.args),
                            context.settings.ditherSeed};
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

// The numbers' format, by the extension of -o OUTPUT; a usage error otherwise.
io::ExportFormat NumbersFormat(const Context& context, const Operation& operation) {
    const std::string& output = context.args.outputPath();
    const auto format = io::FormatOfPath(output);
    if (!format)
        throw UsageError{std::string("cannot write ") + operation.numbers.what + " to " + output +
                         ": the formats are " + io::kExportFormatList};
    return *format;
}

// The meta of the numbers: the input, the command and every parameter's effective
// value (a choice as its text).
std::vector<io::MetaItem> NumbersMeta(const Context& context, const Operation& operation, const ops::Values& values,
                                      const CVarnel& record) {
    std::vector<io::MetaItem> parameters;
    for (const Parameter& p : operation.parameters)
        parameters.push_back(p.type == Type::Choice ? io::MetaItem::Text(p.name, values.text(p.name))
                                                    : io::MetaItem::Number(p.name, values.number(p.name)));
    const io::ExportOrigin origin{context.args.input(), operation.name, parameters, context.settings.ditherSeed};
    return io::OriginMeta(origin, record.wavHeader);
}

int RunOperation(Context& context, const Operation& operation) {
    ops::Values given;
    ReadReals(context, operation, given);
    const auto recordsExport = ExportsRecords(operation) ? context.args.values.find(kExportOption)
                                                        : context.args.values.end();
    const bool exportRecords = recordsExport != context.args.values.end();
    // The format is only read when the records are exported.
    const io::ExportFormat recordsFormat =
        exportRecords ? FormatOrUsage(context.args, recordsExport->second) : io::ExportFormat::Npy;
    // Without -o the records go straight to the export.
    const bool streamed = exportRecords && !context.args.output;
    static const std::string kNoOutput;
    const std::string& output = streamed ? kNoOutput : context.args.outputPath();
    const bool numbers = operation.result == ops::ResultKind::Numbers;
    const io::ExportFormat numbersFormat = numbers ? NumbersFormat(context, operation) : io::ExportFormat::Npy;
    ReadOptions(context, operation, given, [](const Parameter& p) {
        return p.type != Type::Real && p.type != Type::Entry;
    });
    std::optional<KeptExport> kept;
    if (operation.keepsNumbers()) kept.emplace(context, operation.name);

    CVarnel record(context.settings);
    Open(record, context.args.input());
    ReadOptions(context, operation, given, [](const Parameter& p) { return p.type == Type::Entry; });
    ops::Values values = ops::Complete(operation, given, record);
    if (auto refusal = ops::Check(operation, values, record)) {
        if (refusal->kind == ops::Refusal::Kind::Usage) Usage(*refusal);
        if (numbers) throw Failure(context.args.input() + ": " + refusal->text);
        messages().refuse(refusal->text);
        return kExitFailed;
    }
    AskQuestions(context, operation, values);
    const bool interval = operation.form == ops::Form::IntervalDialog;
    const ops::Interval stretch = interval ? ops::Interval::From(values) : ops::Interval{};
    if (streamed) {
        if (!RequireStretch(record, stretch.first, stretch.length, stretch.interval) ||
            !RequireLevels(record, stretch.levels))
            return kExitFailed;
        ProgressBar bar(0, static_cast<int>(static_cast<std::uint32_t>(stretch.levels) & 0xFFFF), 1);
        const std::uint16_t kind = std::string(operation.name) == "maxima-tree" ? TREE_MAXIMA : TREE_SKELETON;
        const io::MaximaRun run{stretch.first, stretch.length, stretch.interval,
                                static_cast<std::uint32_t>(stretch.levels), kind};
        io::ExportMaximaLevels(record, run, &bar, RecordsOrigin(context, operation, stretch), recordsFormat,
                               recordsExport->second);
        SayStretch(context, stretch);
        return kExitOk;
    }

    const bool keep = kept && kept->wanted();
    ops::Result result = ops::Run(operation, record, values, context.settings, keep);
    if (operation.result == ops::ResultKind::InPlace) {
        WriteDocument(record, output);
        return kExitOk;
    }
    if (numbers) {
        if (result.refused) return kExitFailed;
        io::WriteNumberArray(operation.numbers, result.array, NumbersMeta(context, operation, values, record),
                             numbersFormat, output);
        return kExitOk;
    }
    if (!result.document) return kExitFailed;
    WriteDocument(*result.document, output);
    if (interval) SayStretch(context, stretch);
    if (exportRecords) {
        const auto table =
            io::DocumentTable(*result.document, {stretch.first, stretch.interval}, RecordsOrigin(context, operation, stretch));
        io::WriteExport(*table, recordsFormat, recordsExport->second);
    }
    if (keep) {
        for (const auto& [key, value] : result.notes.meta) kept->parameter(key, value);
        kept->write(record, result.numbers);
    }
    return kExitOk;
}

// "[--first N]", "--level L", "[--log-scale]".
// "[--function hann|hamming|rect]".
std::string UsageOf(const Parameter& p) {
    std::string text = std::string("--") + p.name;
    if (p.type == Type::Choice) {
        std::string list;
        for (const std::string& choice : p.choices) list += (list.empty() ? "" : "|") + choice;
        text += " " + list;
    } else if (*p.value) {
        text += std::string(" ") + p.value;
    }
    return p.required ? text : "[" + text + "]";
}

Command CommandOf(const Operation& operation) {
    Command command{operation.name, "", {}, {}, [&operation](Context& context) {
                        return RunOperation(context, operation);
                    }};
    command.summary = operation.summary;
    std::vector<std::string> variants;
    std::vector<OptionHelp> variantHelp;
    std::vector<std::string> parts;
    for (const Parameter& p : operation.parameters) {
        const OptionHelp help{p.name, p.value, p.help};
        if (p.variant) {
            variants.push_back(UsageOf(p));
            variantHelp.push_back(help);
            continue;
        }
        parts.push_back(UsageOf(p));
        command.options.push_back(help);
        (p.type == Type::Flag ? command.flagOptions : command.valueOptions).push_back(p.name);
    }
    for (const Parameter& p : operation.parameters)
        if (p.variant) command.flagOptions.push_back(p.name);
    command.options.insert(command.options.begin(), variantHelp.begin(), variantHelp.end());
    parts.insert(parts.begin(), variants.begin(), variants.end());
    if (operation.keepsNumbers() || ExportsRecords(operation)) {
        parts.push_back("[--" + kExportOption + " " + kExportHelp.value + "]");
        command.valueOptions.insert(command.valueOptions.end(), kExportOptions.begin(), kExportOptions.end());
        command.options.push_back(ExportsRecords(operation) ? kRecordsExportHelp : kExportHelp);
        command.options.push_back(kFormatHelp);
    }
    if (operation.result == ops::ResultKind::Numbers) {
        parts.push_back("INPUT -o OUTPUT.{npy,csv,json}");
        command.outputExtension = ".npy";
    } else {
        parts.push_back(ExportsRecords(operation) ? "INPUT (-o OUTPUT | --export FILE)" : "INPUT -o OUTPUT");
    }
    for (const std::string& part : parts) command.usage += (command.usage.empty() ? "" : " ") + part;
    if (*operation.inputNote) command.usage += std::string(" (") + operation.inputNote + ")";
    return command;
}

}  // namespace

void AddOperationCommands(std::vector<Command>& table, OperationGroup group) {
    for (const Operation& operation : ops::Operations()) {
        const OperationGroup of = operation.result == ops::ResultKind::InPlace   ? OperationGroup::InPlace
                                  : operation.result == ops::ResultKind::Numbers ? OperationGroup::Numbers
                                                                                 : OperationGroup::Documents;
        if (of == group) table.push_back(CommandOf(operation));
    }
}

}  // namespace varnel::cli
