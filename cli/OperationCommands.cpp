// The operations of the operation table (ops/Operation.h) as commands: each opens
// INPUT, runs the operation and writes what Save writes once the result has been
// adopted by a new document (the edited document, for an in-place edit); an operation
// that refuses writes nothing and exits with 1. With --export FILE, the operations that
// keep their numbers write them there too.
//
// The options are read in this order, so that a command line with two faults names
// the same one whatever the operation: a number (Real) first; then -o OUTPUT; then
// whole numbers, choices and a required option; then the --export file; then INPUT
// is opened, and the Interval dialog's entries are read against it (their default
// depends on the signal) and checked with the dialog's rule.
#include <ostream>

#include "cli/Cli.h"
#include "cli/ExportCli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "ops/Operation.h"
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

int RunOperation(Context& context, const Operation& operation) {
    ops::Values given;
    ReadReals(context, operation, given);
    const std::string& output = context.args.outputPath();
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
        messages().refuse(refusal->text);
        return kExitFailed;
    }
    AskQuestions(context, operation, values);

    const bool keep = kept && kept->wanted();
    ops::Result result = ops::Run(operation, record, values, context.settings, keep);
    if (operation.result == ops::ResultKind::InPlace) {
        WriteDocument(record, output);
        return kExitOk;
    }
    if (!result.document) return kExitFailed;
    WriteDocument(*result.document, output);
    if (keep) {
        for (const auto& [key, value] : result.notes.meta) kept->parameter(key, value);
        kept->write(record, result.numbers);
    }
    return kExitOk;
}

// "[--first N]", "--level L", "[--log-scale]".
std::string UsageOf(const Parameter& p) {
    std::string text = std::string("--") + p.name;
    if (*p.value) text += std::string(" ") + p.value;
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
    if (operation.keepsNumbers()) {
        parts.push_back("[--" + kExportOption + " " + kExportHelp.value + "]");
        command.valueOptions.insert(command.valueOptions.end(), kExportOptions.begin(), kExportOptions.end());
        command.options.push_back(kExportHelp);
        command.options.push_back(kFormatHelp);
    }
    parts.push_back("INPUT -o OUTPUT");
    for (const std::string& part : parts) command.usage += (command.usage.empty() ? "" : " ") + part;
    if (*operation.inputNote) command.usage += std::string(" (") + operation.inputNote + ")";
    return command;
}

}  // namespace

void AddOperationCommands(std::vector<Command>& table, bool inPlace) {
    for (const Operation& operation : ops::Operations())
        if ((operation.result == ops::ResultKind::InPlace) == inPlace) table.push_back(CommandOf(operation));
}

}  // namespace varnel::cli
