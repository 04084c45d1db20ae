#include <charconv>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "cli/Cli.h"
#include "core/Dither.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "platform/Boundary.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"
#include "platform/headless/TerminalProgress.h"

namespace varnel::cli {

namespace {

const std::vector<std::string> kCommonValues = {"seed", "threads"};
const std::vector<std::string> kCommonFlags = {"quiet"};

bool contains(const std::vector<std::string>& list, const std::string& name) {
    for (const auto& item : list)
        if (item == name) return true;
    return false;
}

Invocation parse(const Command& command, const std::vector<std::string>& args, std::size_t from) {
    Invocation inv;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o") {
            if (i + 1 >= args.size()) throw UsageError{"-o needs a file name"};
            // The same option with two different values says two things at once.
            if (inv.output && *inv.output != args[i + 1]) throw UsageError{"-o given twice with different files"};
            inv.output = args[++i];
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            std::string name = arg.substr(2);
            if (contains(command.valueOptions, name) || contains(kCommonValues, name)) {
                if (i + 1 >= args.size()) throw UsageError{"--" + name + " needs a value"};
                auto known = inv.values.find(name);
                if (known != inv.values.end() && known->second != args[i + 1])
                    throw UsageError{"--" + name + " given twice with different values"};
                inv.values[name] = args[++i];
            } else if (contains(command.flagOptions, name) || contains(kCommonFlags, name)) {
                inv.flags.insert(name);
            } else {
                throw UsageError{"unknown option " + arg};
            }
        } else {
            inv.inputs.push_back(arg);
        }
    }
    return inv;
}

void printUsage(std::ostream& err) {
    err << "usage: varnel-cli COMMAND [options] INPUT -o OUTPUT\ncommands:\n";
    for (const auto& command : Commands()) err << "  " << command.name << ' ' << command.usage << '\n';
    err << "common options: --seed S (fixed dither seed), --threads N (worker pool size),\n"
           "                --quiet (no informational messages)\n";
}

}  // namespace

const std::string& Invocation::input() const {
    if (inputs.size() != 1) throw UsageError{"expected exactly one INPUT file"};
    return inputs.front();
}

const std::string& Invocation::outputPath() const {
    if (!output) throw UsageError{"missing -o OUTPUT"};
    return *output;
}

std::optional<double> Invocation::real(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(it->second.c_str(), &end);
    if (it->second.empty() || *end != '\0') throw UsageError{"--" + name + " takes a number"};
    return value;
}

std::optional<std::int64_t> Invocation::integer(const std::string& name, std::int64_t low,
                                                std::int64_t high) const {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    std::int64_t value = 0;
    const char* first = it->second.data();
    const char* last = first + it->second.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || value < low || value > high)
        throw UsageError{"--" + name + " takes an integer from " + std::to_string(low) + " to " +
                         std::to_string(high)};
    return value;
}

void Open(CVarnel& record, const std::string& path) { ReadDocument(record, path); }

bool AdoptAndSave(CVarnel& source, const std::string& path) {
    HeapBlock result = std::move(source.pvdData);
    if (!result) return false;
    CVarnel adopted;
    if (!adopted.AdoptResult(result)) return false;
    WriteDocument(adopted, path);
    return true;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        printUsage(err);
        return kExitUsage;
    }
    const Command* command = nullptr;
    for (const auto& candidate : Commands())
        if (args[0] == candidate.name) command = &candidate;
    if (!command) {
        err << "varnel-cli: unknown command " << args[0] << '\n';
        printUsage(err);
        return kExitUsage;
    }

    ConsoleMessages messages(&out, &err);
    TerminalProgress progress;
    Services previous = installServices(Services{&messages, &progress, nullptr, nullptr});
    auto previousSeed = dither::FixedSeed();
    const char* threadsText = std::getenv("VARNEL_THREADS");
    const std::optional<std::string> previousThreads =
        threadsText ? std::optional<std::string>(threadsText) : std::nullopt;
    int status = kExitOk;
    try {
        // The command boundary: a failure prints its text and ends the command, not
        // the process.
        Guarded(
            [&] {
                Context context{parse(*command, args, 1), messages, out, err};
                messages.setQuiet(context.args.flag("quiet"));
                // The document goes to standard output: every message goes to stderr.
                if (context.args.output && *context.args.output == "-") messages.setOut(&err);
                if (auto seed = context.args.integer("seed", 0, 0xFFFFFFFFll))
                    dither::SetFixedSeed(static_cast<std::uint32_t>(*seed));
                if (auto threads = context.args.integer("threads", 1, 1024))
                    setenv("VARNEL_THREADS", std::to_string(*threads).c_str(), 1);
                status = command->run(context);
            },
            [&](const Failure& failure) {
                err << failure.what() << '\n';
                if (!failure.detail().empty()) err << failure.detail() << '\n';
                status = kExitFailed;
            });
    } catch (const UsageError& usage) {
        err << "varnel-cli " << command->name << ": " << usage.text << '\n'
            << "usage: varnel-cli " << command->name << ' ' << command->usage << '\n';
        status = kExitUsage;
    }
    // The settings of this command line end with it (the tests run many in one process).
    dither::SetFixedSeed(previousSeed);
    if (previousThreads)
        setenv("VARNEL_THREADS", previousThreads->c_str(), 1);
    else
        unsetenv("VARNEL_THREADS");
    installServices(previous);
    return status;
}

}  // namespace varnel::cli
