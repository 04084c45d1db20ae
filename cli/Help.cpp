// What varnel-cli says about itself: the overview of --help, a command's own help, and
// the version. The man page (ManPage.cpp) is made from the same table.
#include <iomanip>
#include <ostream>

#include "cli/Cli.h"
#include "varnel/Version.h"

namespace varnel::cli {

namespace {

// Sets name and value in a column of 20 characters and the text after it. "--jobs N" has 8
// characters and is padded; "--smoothing auto|direct|filtered" has 32 and moves its text to the
// next line.
void PrintOption(std::ostream& stream, const std::string& name, const char* value, const char* text) {
    std::string left = name;
    if (value && *value) left += std::string(" ") + value;
    stream << "  " << std::left << std::setw(20) << left;
    // Padding an empty string to 20 indents the new line, so the text starts at the same column in
    // both cases. A left part of exactly 20 characters also wraps.
    if (left.size() >= 20) stream << "\n  " << std::setw(20) << "";
    stream << ' ' << text << '\n';
}

// These names carry their dashes already, unlike a command's own options, which get them in
// PrintCommandHelp.
void PrintCommonOptions(std::ostream& stream) {
    stream << "common options:\n";
    for (const OptionHelp& option : CommonOptions()) PrintOption(stream, option.name, option.value, option.text);
}

// Compares by content and returns a pointer into the command's own list, valid as long as that
// list is unchanged. An option without a help line gives null, which the caller has to handle.
const OptionHelp* HelpOf(const Command& command, const std::string& name) {
    for (const OptionHelp& option : command.options)
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

// The range stands as plain text in the entry below, so a changed kMaxThreads stops the build
// until that text is changed with it.
static_assert(kMaxThreads == 1024, "the help of --threads names the accepted range");

// The completion script is made from these entries too, which sets rules for them: names keep
// their dashes, a flag has "" as its value and not null, since the first character is read, and a
// value with bars is split into words to offer, so "on|off" gives on and off while "S|time" gives
// time.
const std::vector<OptionHelp>& CommonOptions() {
    static const std::vector<OptionHelp> options = {
        {"-o", "OUTPUT", "the file to write; - writes it to standard output"},
        {"-O", "DIR", "one output per INPUT in DIR, named INPUT-STEM.COMMAND.EXT (made when missing)"},
        {"--jobs", "N", "with -O, run up to N inputs at once, 1 to 1024 (default 1)"},
        {"--seed", "S|time", "dither seed, 0 to 4294967295 (default: VARNEL_SEED, else 1, so runs repeat; time: "
                             "the clock, as the workbench)"},
        {"--dither", "on|off", "off: convert samples for the analyses without the sub-LSB dither, so flat runs "
                               "stay plateaus (default on; VARNEL_DITHER=off starts with it off)"},
        {"--threads", "N", "worker threads of the analyses, 1 to 1024 (default: VARNEL_THREADS, else one per "
                           "processor the process may run on)"},
        {"--smoothing", "auto|direct|filtered", "how the Gaussian smoothings sum: the direct loop, the FFT with exact "
                                                "recomputation (the same bytes), or as a cost model picks (default: "
                                                "VARNEL_SMOOTHING, else auto)"},
        {"--quiet", "", "no informational messages (and no progress line, unless --progress)"},
        {"--progress", "", "the progress line of a long analysis (done, elapsed, left) on stderr even when it is "
                           "not a terminal (on a terminal it is shown anyway)"},
        {"--help, -h", "", "this command's help"},
    };
    return options;
}

void PrintUsage(std::ostream& stream) {
    stream << "usage: varnel-cli COMMAND [options] INPUT -o OUTPUT\n"
              "       varnel-cli COMMAND [options] INPUT... -O DIR [--jobs N]\n"
              "       varnel-cli help [COMMAND] | --help | --version\n"
              "Runs one operation of the Varnel workbench without a window; the output is what\n"
              "Save writes once the result has been opened as a new document.\n"
              "commands:\n";
    // The width of 16 is a minimum: a longer command name is printed whole and pushes its usage to
    // the right.
    for (const auto& command : Commands())
        stream << "  " << std::left << std::setw(16) << command.name << ' ' << command.usage << '\n';
    PrintCommonOptions(stream);
    stream << "An INPUT of - is read from standard input.\n"
              "Options take their value as --name value or --name=value; -- ends the options.\n"
              "Exit status: 0 done, 1 the operation failed or was refused, 2 a usage error.\n"
              "'varnel-cli help COMMAND' shows a command's options with their ranges and defaults.\n";
}

void PrintCommandHelp(const Command& command, std::ostream& stream) {
    stream << "usage: varnel-cli " << command.name << ' ' << command.usage << '\n';
    // An empty extension marks a command that writes no file, so the form with -O is shown for the
    // others alone. For save it reads DIR/INPUT-STEM.save.wav.
    if (*command.outputExtension)
        stream << "       varnel-cli " << command.name << " [options] INPUT... -O DIR   (writes DIR/INPUT-STEM."
               << command.name << command.outputExtension << ")\n";
    if (*command.summary) stream << command.summary << '\n';
    if (!command.valueOptions.empty() || !command.flagOptions.empty()) {
        stream << "options:\n";
        // The option lists decide what is printed and the help lines just supply the words, so an
        // option without one still appears: with VALUE after it if it takes a value, bare if it is
        // a flag, and with no text.
        auto print = [&](const std::string& name, const char* fallbackValue) {
            const OptionHelp* help = HelpOf(command, name);
            PrintOption(stream, "--" + name, help ? help->value : fallbackValue, help ? help->text : "");
        };
        // Options with a value come before the flags, each in the order of the table entry,
        // whatever the order of the help lines.
        for (const auto& name : command.valueOptions) print(name, "VALUE");
        for (const auto& name : command.flagOptions) print(name, "");
    }
    // Printed for a command without options of its own as well, since the common ones apply to it
    // too.
    PrintCommonOptions(stream);
}

void PrintVersion(std::ostream& stream) { stream << "varnel-cli " << kVersion << '\n'; }

}  // namespace varnel::cli
