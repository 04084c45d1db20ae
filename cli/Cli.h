#pragma once
// varnel-cli: every operation without a window. Each command opens its INPUT into a
// record, runs the operation, and writes what Save would write after the result has
// been adopted by a new document (or the edited document, for in-place commands).
// Informational messages go to stdout; failures to stderr with exit status 1; usage
// errors exit with 2.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/EngineSettings.h"

class CVarnel;

namespace varnel {
class ConsoleMessages;
}

namespace varnel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Thrown for a malformed command line; main prints the text and the usage, exit 2.
struct UsageError {
    std::string text;
};

struct Invocation {
    std::vector<std::string> inputs;          // positional arguments
    std::optional<std::string> output;        // -o
    std::optional<std::string> outputDir;     // -O: one output per input, named after it
    std::map<std::string, std::string> values;  // --name value
    std::set<std::string> flags;              // --flag

    bool flag(const std::string& name) const { return flags.count(name) != 0; }
    const std::string& input() const;         // the single INPUT; UsageError otherwise
    const std::string& outputPath() const;    // -o OUTPUT; UsageError when missing
    // Typed option values; UsageError when the text is not a number of that type.
    std::optional<double> real(const std::string& name) const;
    std::optional<std::int64_t> integer(const std::string& name, std::int64_t low, std::int64_t high) const;
};

struct Context {
    Invocation args;
    ConsoleMessages& messages;
    std::ostream& out;
    std::ostream& err;
    // The engine settings of this command line, which every record it makes carries.
    EngineSettings settings = {};
};

// The help line of one option: its value's name ("" for a flag) and what it sets,
// with the accepted range and the default.
struct OptionHelp {
    const char* name;  // without the dashes
    const char* value;
    const char* text;
};

struct Command {
    const char* name;
    std::string usage;                       // one line, after the command name
    std::vector<std::string> valueOptions;   // options that take a value
    std::vector<std::string> flagOptions;    // options without a value
    std::function<int(Context&)> run;
    // The rest may be left out of a table entry.
    const char* summary = "";                // what the command does, for help and the man page
    std::vector<OptionHelp> options = {};    // a help line for each of its own options
    const char* outputExtension = ".wav";    // -O DIR writes DIR/<input stem>.<command><this>;
                                             // "" for a command that writes no file
};

// The command table, in the order the usage lists it. Each group of commands adds
// itself here (see CommandTable.cpp); the operations come from the operation table
// (ops/Operation.h), the in-place edits and the others at their places.
const std::vector<Command>& Commands();
void AddDocumentCommands(std::vector<Command>& table);
void AddRenderCommands(std::vector<Command>& table);
void AddImportCommands(std::vector<Command>& table);
void AddImportFileCommands(std::vector<Command>& table);
// The operations of the table whose result is of the group, in table order.
enum class OperationGroup { InPlace, Documents, Numbers };
void AddOperationCommands(std::vector<Command>& table, OperationGroup group);

// Runs one command line (without the program name) as varnel-cli does; returns the
// exit status.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The dither seed of a command line without --seed (the workbench seeds by the clock).
inline constexpr std::uint32_t kDefaultSeed = 1;

// ---- the command line (Parse.cpp), help (Help.cpp) and batch runs (Batch.cpp) ----
// Reads args[from...] against the command's options and the common ones.
Invocation Parse(const Command& command, const std::vector<std::string>& args, std::size_t from);
const Command* FindCommand(const std::string& name);
void PrintUsage(std::ostream& stream);                        // the overview of --help
void PrintCommandHelp(const Command& command, std::ostream& stream);  // COMMAND --help
void PrintVersion(std::ostream& stream);
// The options every command accepts, as --help lists them.
const std::vector<OptionHelp>& CommonOptions();
// The varnel-cli(1) manual page, in roff, from the same table.
void WriteManPage(std::ostream& stream);
// The bash completion of varnel-cli, from the same table (Completion.cpp).
void WriteBashCompletion(std::ostream& stream);

// Runs the command once per input, each in a child process started from `program`
// (varnel-cli itself), at most --jobs at a time; a line per input on `err`.
int RunBatch(const Command& command, const Invocation& args, std::ostream& out, std::ostream& err);
// The program batch runs start; main sets it to this executable.
void SetBatchProgram(std::string path);

// ---- helpers shared by the commands ----
// Opens a file into the record (Failure on any fault). An empty file is refused
// ("PATH: the file is empty") unless the command takes one as the empty document.
enum class EmptyInput { Refused, Accepted };
void Open(CVarnel& record, const std::string& path, EmptyInput empty = EmptyInput::Refused);
// Takes the record's result, lets a new record adopt it and saves that one. Without
// a result (the operation refused) nothing is written and false is returned.
bool AdoptAndSave(CVarnel& source, const std::string& path);

}  // namespace varnel::cli
