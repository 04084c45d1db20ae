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
    // Works character by character, so text that is already escaped would be escaped twice. For
    // example, a-b becomes a\-b, and a single backslash becomes \e.
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // The zero-width \& keeps a leading dot or quote from being read as a request: .npy becomes
    // \&.npy and prints unchanged. Only the start of the whole text is looked at, so a text of
    // several lines must not begin a later line with either character.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// Writes one tagged paragraph: the line after .TP is the tag, and the text below it is the
// indented body. The name must come with its dashes. A null or empty value means the option takes
// none.
void Option(std::ostream& stream, const std::string& name, const char* value, const char* text) {
    // With the name --bits and the value 8|16 the tag line is .B \-\-bits " 8|16". The quotes keep
    // a value with spaces in one argument, so the value itself must not contain a double quote.
    stream << ".TP\n.B " << Roff(name);
    if (value && *value) stream << " \" " << Roff(value) << "\"";
    stream << '\n' << Roff(text) << '\n';
}

}  // namespace

// The literals here are roff already and go out as they are; only texts from the tables pass
// through Roff. A hyphen added to a literal therefore needs its own backslash. Roff sees a request
// only at the start of a line, so each piece has to end its line before the next request begins.
void WriteManPage(std::ostream& stream) {
    stream << ".TH VARNEL\\-CLI 1 \"" << kReleaseDate << "\" \"Varnel " << kVersion << "\" \"User Commands\"\n"
           << ".SH NAME\nvarnel\\-cli \\- run the Varnel signal analyses without a window\n"
           << ".SH SYNOPSIS\n.B varnel\\-cli\n.I COMMAND\n[\\fIoptions\\fR] \\fIINPUT\\fR \\-o \\fIOUTPUT\\fR\n.br\n"
           << ".B varnel\\-cli\n.I COMMAND\n[\\fIoptions\\fR] \\fIINPUT\\fR... \\-O \\fIDIR\\fR [\\-\\-jobs \\fIN\\fR]\n.br\n"
           << ".B varnel\\-cli\nhelp [\\fICOMMAND\\fR] | \\-\\-help | \\-\\-version\n"
           << ".SH DESCRIPTION\n"
           << "Runs one operation of the Varnel workbench on a WAV file (or a tree document) and writes\n"
           << "what Save writes once the result has been opened as a new document. Options take their\n"
           << "value as \\fB\\-\\-name value\\fR or \\fB\\-\\-name=value\\fR; \\fB\\-\\-\\fR ends the options.\n"
           << "Without \\fB\\-\\-seed\\fR the dither seed is \\fBVARNEL_SEED\\fR, else " << kDefaultSeed
           << ", so two runs give the same bytes.\n"
           << "A long analysis shows its progress on standard error when that is a terminal.\n"
           << ".SH COMMANDS\n";
    // The usage goes on a text line of its own after the .B request, so the command name prints
    // bold and the usage in the regular font as one paragraph. The .PP then sets the summary
    // apart.
    for (const Command& command : Commands()) {
        stream << ".SS " << Roff(command.name) << "\n.B varnel\\-cli " << Roff(command.name) << "\n"
               << Roff(command.usage) << "\n.PP\n" << Roff(command.summary) << '\n';
        // The command table holds option names without dashes, as Parse looks them up, so the
        // dashes are added here.
        for (const OptionHelp& option : command.options)
            Option(stream, std::string("--") + option.name, option.value, option.text);
    }
    stream << ".SH COMMON OPTIONS\n";
    // These names are printed as they stand, so an entry of CommonOptions() has to carry its own
    // dashes.
    for (const OptionHelp& option : CommonOptions()) Option(stream, option.name, option.value, option.text);
    // The thread limit and the default seed come from the constants, but the other ranges, the
    // exit statuses and the example command lines are typed by hand and must be changed along with
    // the code they describe. Each .nf, which stops line filling for an example, needs its .fi, or
    // the text after it would run on unfilled.
    stream << ".SH ENVIRONMENT\n"
           << ".TP\n.B VARNEL_THREADS\nworker threads of the analyses, 1 to " << kMaxThreads
           << " (default: the processors the process may run on, from its CPU affinity and its cgroup's CPU quota); "
              "\\fB\\-\\-threads\\fR overrides it. The results do not depend on it.\n"
           << ".TP\n.B VARNEL_SEED\nthe dither seed, 0 to 4294967295, or \\fBtime\\fR for the clock (default "
           << kDefaultSeed << "); \\fB\\-\\-seed\\fR overrides it.\n"
           << ".TP\n.B VARNEL_CPU\n\\fBbaseline\\fR, \\fBavx2\\fR or \\fBavx512\\fR: the widest vector kernels the run may "
              "choose (never above what the processor runs), so that a run can be compared with what an older "
              "processor computes; the results are the same bytes under each.\n"
           << ".PP\nA value outside these is a usage error (exit status 2).\n"
           << ".SH EXIT STATUS\n0 done; 1 the operation failed or was refused (its message on standard error),\n"
           << "or any input of a batch failed, or standard output could not be written; 2 a usage error.\n"
           << ".SH EXAMPLES\n"
           << "The maxima tree of a recording, and its records as NumPy columns:\n.PP\n.nf\n"
           << "varnel\\-cli maxima\\-tree \\-\\-levels 96 take.wav \\-o take.tree.wav\n"
           << "varnel\\-cli export take.tree.wav \\-o take.tree.npy\n.fi\n.PP\n"
           << "A FLAC file or one signal of an EDF recording as a document:\n.PP\n.nf\n"
           << "varnel\\-cli import take.flac \\-o take.wav\n"
           << "varnel\\-cli import night.edf \\-\\-list\n"
           << "varnel\\-cli import night.edf \\-\\-label C3 \\-o c3.wav\n.fi\n.PP\n"
           << "The spectrum's numbers as CSV on standard output, through a pipe:\n.PP\n.nf\n"
           << "cat take.wav | varnel\\-cli fft \\- \\-o spectrum.wav \\-\\-export \\- \\-\\-format csv | gzip >spectrum.csv.gz\n.fi\n.PP\n"
           << "Every recording of a folder, four at a time, one output each in trees/:\n.PP\n.nf\n"
           << "varnel\\-cli maxima\\-tree \\-\\-jobs 4 \\-O trees recordings/*.wav\n.fi\n.PP\n"
           << "A picture of the first 11025 samples (a second at 11025 Hz), with axes:\n.PP\n.nf\n"
           << "varnel\\-cli render \\-\\-to 11025 \\-\\-axes take.wav \\-o take.png\n.fi\n"
           << ".SH FILES\n.TP\n.I PREFIX/share/bash\\-completion/completions/varnel\\-cli\n"
           << "the bash completion of the commands and their options (PREFIX is /usr for the Debian package).\n"
           << ".SH SEE ALSO\n.BR varnel (1)\n";
}

}  // namespace varnel::cli
