// varnel-cli(1), written in roff from the command table and the common options, so the
// manual lists what the program accepts.
#include <ostream>

#include "cli/Cli.h"
#include "varnel/Version.h"

namespace varnel::cli {

namespace {

// Roff reads a leading '.' or '\'' as a request and '\\' as an escape; '-' is a hyphen
// unless escaped.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

void Option(std::ostream& stream, const std::string& name, const char* value, const char* text) {
    stream << ".TP\n.B " << Roff(name);
    if (value && *value) stream << " \" " << Roff(value) << "\"";
    stream << '\n' << Roff(text) << '\n';
}

}  // namespace

void WriteManPage(std::ostream& stream) {
    stream << ".TH VARNEL\\-CLI 1 \"\" \"Varnel " << kVersion << "\" \"User Commands\"\n"
           << ".SH NAME\nvarnel\\-cli \\- run the Varnel signal analyses without a window\n"
           << ".SH SYNOPSIS\n.B varnel\\-cli\n.I COMMAND\n[\\fIoptions\\fR] \\fIINPUT\\fR \\-o \\fIOUTPUT\\fR\n.br\n"
           << ".B varnel\\-cli\n.I COMMAND\n[\\fIoptions\\fR] \\fIINPUT\\fR... \\-O \\fIDIR\\fR [\\-\\-jobs \\fIN\\fR]\n.br\n"
           << ".B varnel\\-cli\nhelp [\\fICOMMAND\\fR] | \\-\\-help | \\-\\-version\n"
           << ".SH DESCRIPTION\n"
           << "Runs one operation of the Varnel workbench on a WAV file (or a tree document) and writes\n"
           << "what Save writes once the result has been opened as a new document. Options take their\n"
           << "value as \\fB\\-\\-name value\\fR or \\fB\\-\\-name=value\\fR; \\fB\\-\\-\\fR ends the options.\n"
           << "Without \\fB\\-\\-seed\\fR the dither seed is " << kDefaultSeed << ", so two runs give the same bytes.\n"
           << ".SH COMMANDS\n";
    for (const Command& command : Commands()) {
        stream << ".SS " << Roff(command.name) << "\n.B varnel\\-cli " << Roff(command.name) << "\n"
               << Roff(command.usage) << "\n.PP\n" << Roff(command.summary) << '\n';
        for (const OptionHelp& option : command.options)
            Option(stream, std::string("--") + option.name, option.value, option.text);
    }
    stream << ".SH COMMON OPTIONS\n";
    for (const OptionHelp& option : CommonOptions()) Option(stream, option.name, option.value, option.text);
    stream << ".SH EXIT STATUS\n0 done; 1 the operation failed or was refused (its message on standard error),\n"
           << "or any input of a batch failed; 2 a usage error.\n"
           << ".SH SEE ALSO\n.BR varnel (1)\n";
}

}  // namespace varnel::cli
