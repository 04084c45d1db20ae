#include <ostream>
#include <utility>

#include "cli/Cli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "io/ImportHint.h"
#include "platform/Failure.h"
#include "platform/Boundary.h"
#include "platform/EngineSettings.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"
#include "platform/headless/TerminalProgress.h"

namespace varnel::cli {

namespace {

// --dither on|off: whether the conversions for the analyses add the sub-LSB dither
// (else what the program started with).
bool DitherOf(const Invocation& args, bool started) {
    const auto text = args.values.find("dither");
    if (text == args.values.end()) return started;
    if (auto dither = ParseDither(text->second.c_str())) return *dither;
    throw UsageError{"--dither takes on or off"};
}

// --seed S, --seed time (the clock, as the workbench), or the seed the program
// started with (VARNEL_SEED, else the fixed default).
std::optional<std::uint32_t> SeedOf(const Invocation& args) {
    auto text = args.values.find("seed");
    if (text == args.values.end()) return startupSettings().ditherSeed;
    if (auto seed = ParseSeed(text->second.c_str())) return seed->fixed;
    throw UsageError{"--seed takes an integer from 0 to 4294967295, or time"};
}

// The command lines about the program itself; nothing when args name a command.
std::optional<int> RunAboutProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        PrintUsage(err);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
        PrintUsage(out);
        return kExitOk;
    }
    if (args[0] == "--version") {
        PrintVersion(out);
        return kExitOk;
    }
    if (args[0] == "help") {
        const Command* command = FindCommand(args[1]);
        if (!command || args.size() > 2) {
            err << "varnel-cli: help takes one command name; unknown: " << args[1] << '\n';
            PrintUsage(err);
            return kExitUsage;
        }
        PrintCommandHelp(*command, out);
        return kExitOk;
    }
    return std::nullopt;
}

}  // namespace

void Open(CVarnel& record, const std::string& path, EmptyInput empty) {
    bool read = false;
    try {
        read = ReadDocument(record, path);
    } catch (const Failure& failure) {
        // A file that import reads (FLAC, Ogg, EDF, a WAV of floats, ...) says so.
        if (path == "-" || !failure.detail().empty() || !io::ImportOpensInstead(failure.what(), path)) throw;
        throw Failure(failure.what(), failure.kind(), "use varnel-cli import " + path);
    }
    // The document layer opens an empty file as an empty document; as an INPUT it is
    // a mistake (a truncated download, a failed redirection), not a signal.
    if (!read && empty == EmptyInput::Refused)
        throw Failure((path == "-" ? std::string("standard input") : path) + ": the file is empty");
}

bool AdoptAndSave(CVarnel& source, const std::string& path) {
    HeapBlock result = std::move(source.pvdData);
    if (!result) return false;
    CVarnel adopted(source.settings);
    if (!adopted.AdoptResult(std::move(result))) return false;
    WriteDocument(adopted, path);
    return true;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (auto status = RunAboutProgram(args, out, err)) return *status;
    const Command* command = FindCommand(args[0]);
    if (!command) {
        err << "varnel-cli: unknown command " << args[0] << '\n';
        PrintUsage(err);
        return kExitUsage;
    }

    ConsoleMessages messages(&out, &err);
    TerminalProgress progress;
    progress.setLabel(command->name);
    messages.setBeforeText([&progress] { progress.interrupt(); });
    Services previous = installServices(Services{&messages, &progress, nullptr, nullptr});
    int status = kExitOk;
    try {
        // The command boundary: a failure prints its text and ends the command, not
        // the process.
        Guarded(
            [&] {
                Context context{Parse(*command, args, 1), messages, out, err};
                const Invocation& invocation = context.args;
                if (invocation.flag("help")) {
                    PrintCommandHelp(*command, out);
                    return;
                }
                messages.setQuiet(invocation.flag("quiet"));
                // Progress on a terminal, or always with --progress; --quiet drops it.
                if (invocation.flag("progress"))
                    progress.setShown(true);
                else if (invocation.flag("quiet"))
                    progress.setShown(false);
                // The document (or the export) goes to standard output: every message goes to stderr.
                const auto exported = invocation.values.find("export");
                if ((invocation.output && *invocation.output == "-") ||
                    (exported != invocation.values.end() && exported->second == "-"))
                    messages.setOut(&err);
                // This command line's engine settings: its seed, its thread count
                // (else the one the program started with).
                context.settings = startupSettings();
                context.settings.ditherSeed = SeedOf(invocation);
                if (auto threads = invocation.integer("threads", 1, kMaxThreads))
                    context.settings.threads = static_cast<unsigned>(*threads);
                context.settings.dither = DitherOf(invocation, context.settings.dither);
                if (auto smoothing = invocation.values.find("smoothing"); smoothing != invocation.values.end()) {
                    const auto path = ParseSmoothingPath(smoothing->second.c_str());
                    if (!path) throw UsageError{"--smoothing takes auto, direct or filtered"};
                    context.settings.smoothing = *path;
                }
                const bool writesFile = *command->outputExtension != '\0';
                if (invocation.outputDir || (!writesFile && invocation.inputs.size() > 1))
                    status = RunBatch(*command, invocation, out, err);
                else if (invocation.inputs.size() > 1)
                    throw UsageError{"several INPUTs need -O DIR (one output per input)"};
                else
                    status = command->run(context);
            },
            [&](const Failure& failure) {
                err << failure.what() << '\n';
                if (!failure.detail().empty()) err << failure.detail() << '\n';
                status = kExitFailed;
            });
    } catch (const UsageError& usage) {
        err << "varnel-cli " << command->name << ": " << usage.text << '\n'
            << "usage: varnel-cli " << command->name << ' ' << command->usage << '\n'
            << "Try 'varnel-cli " << command->name << " --help' for its options.\n";
        status = kExitUsage;
    }
    installServices(previous);
    return status;
}

}  // namespace varnel::cli
