// The command line of one command: options as --name value or --name=value, -o OUTPUT
// or -O DIR, -- ending the options, and everything else an INPUT ("-" included).
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "cli/Cli.h"

namespace varnel::cli {

namespace {

// Parse accepts these names for every command, besides the command's own lists. Value names are
// tested before flags, so a command flag with one of these names would be made to take a value.
const std::vector<std::string> kCommonValues = {"seed", "threads", "jobs", "dither", "smoothing"};
const std::vector<std::string> kCommonFlags = {"quiet", "progress"};

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The same option with two different values says two things at once.
void setOnce(std::optional<std::string>& slot, const std::string& value, const char* twice) {
    // Repeating the same value is allowed: -o a.wav -o a.wav passes, while -o a.wav -o b.wav
    // throws.
    if (slot && *slot != value) throw UsageError{twice};
    slot = value;
}

}  // namespace

const Command* FindCommand(const std::string& name) {
    // The result points into the table that Commands() returns, so it stays valid only while that
    // table lives and does not grow. An unknown name gives null, which the caller has to check
    // for.
    for (const auto& candidate : Commands())
        if (name == candidate.name) return &candidate;
    return nullptr;
}

// Sorts the arguments from index from onwards without judging numbers or how many inputs there
// are. The accessors below check those when a command asks for them.
Invocation Parse(const Command& command, const std::vector<std::string>& args, std::size_t from) {
    Invocation inv;
    bool optionsEnded = false;
    // The argument after args[i], which an option takes as its value.
    auto next = [&](std::size_t& i, const std::string& what) -> const std::string& {
        // Moving i on makes the loop skip the value. The value is taken whatever it looks like, so
        // -o - yields "-" as the output.
        if (i + 1 >= args.size()) throw UsageError{what};
        return args[++i];
    };
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After -- even -o is an input, and so is a second --. A lone "-" and an empty argument
        // count as inputs at any point.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            inv.inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-o") {
            setOnce(inv.output, next(i, "-o needs a file name"), "-o given twice with different files");
        } else if (arg == "-O") {
            setOnce(inv.outputDir, next(i, "-O needs a folder"), "-O given twice with different folders");
        } else if (arg == "-h" || arg == "--help") {
            inv.flags.insert("help");
        } else if (arg.compare(0, 2, "--") == 0) {
            // For --bits=16 the sign is at index 6, so the name is the 4 characters from index 2
            // and the value starts at 7. Only the first sign splits: --label=a=b has the value
            // a=b, and --label= has an empty one.
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            if (contains(command.valueOptions, name) || contains(kCommonValues, name)) {
                // One branch makes a temporary, so the whole expression is a new string, which the
                // reference keeps alive to the end of the block.
                const std::string& value =
                    equals != std::string::npos ? arg.substr(equals + 1) : next(i, "--" + name + " needs a value");
                // The rule of setOnce for the map. Values are compared as text, so --bits 8 and
                // --bits 08 conflict.
                auto known = inv.values.find(name);
                if (known != inv.values.end() && known->second != value)
                    throw UsageError{"--" + name + " given twice with different values"};
                inv.values[name] = value;
            } else if (contains(command.flagOptions, name) || contains(kCommonFlags, name)) {
                if (equals != std::string::npos) throw UsageError{"--" + name + " takes no value"};
                inv.flags.insert(name);
            } else {
                throw UsageError{"unknown option --" + name};
            }
        } else {
            // Short options cannot be joined to their value, so -oout.wav ends here. A file name
            // starting with a dash has to follow --.
            throw UsageError{"unknown option " + arg};
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (inv.output && inv.outputDir) throw UsageError{"-o and -O cannot be given together"};
    return inv;
}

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
    // strtod leaves end at the first character it could not use, so 12x fails. An empty text also
    // ends at the terminator and needs its own test. The range is left to the caller, and inf and
    // nan pass as numbers.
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
    // An empty text or an overflow sets ec, and trailing characters leave ptr short of last. Both
    // bounds are inclusive. An absent option returned nullopt above, so callers can supply a
    // default with value_or.
    if (ec != std::errc() || ptr != last || value < low || value > high)
        throw UsageError{"--" + name + " takes an integer from " + std::to_string(low) + " to " +
                         std::to_string(high)};
    return value;
}

}  // namespace varnel::cli
