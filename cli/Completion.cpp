// The bash completion of varnel-cli, written from the command table and the common
// options, so it offers what the program accepts: the commands, each command's
// options, files where an option or an INPUT takes a file, folders after -O, and the
// words of an option whose values are a list (--format csv|json|npy, --seed time).
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "cli/Cli.h"

namespace varnel::cli {

namespace {

// What an option's value is, from the name of its value in the help.
enum class ValueKind { Other, File, Folder, Words };

// The match is exact and case-sensitive: "DIR" gives Folder, "csv|json|npy" gives Words by its
// bar, and "N" or the "" of a flag falls to Other. A file option whose value goes by another name
// gets no file completion until that name is added here.
ValueKind KindOf(const std::string& value) {
    if (value == "DIR") return ValueKind::Folder;
    if (value == "FILE" || value == "OUTPUT" || value == "ACTIVE") return ValueKind::File;
    if (value.find('|') != std::string::npos) return ValueKind::Words;
    return ValueKind::Other;
}

// The words of a value list, less the placeholders ("S|time" offers time).
std::string Words(const std::string& value) {
    std::stringstream list(value);
    std::string words;
    for (std::string word; std::getline(list, word, '|');) {
        // An empty word starts out false and is dropped, and a single capital anywhere drops a
        // word as a placeholder. Digits and hyphens pass.
        bool lower = !word.empty();
        for (char c : word) lower = lower && !(c >= 'A' && c <= 'Z');
        if (lower) words += (words.empty() ? "" : " ") + word;
    }
    return words;
}

// The separator goes before each name but the first: a space for the script's word lists, a bar
// for a case pattern.
std::string Join(const std::vector<std::string>& names, const char* between = " ") {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : between) + name;
    return text;
}

}  // namespace

void WriteBashCompletion(std::ostream& stream) {
    // Every option with a value of a kind: its name as typed, and the words it offers.
    std::map<std::string, std::string> words;
    std::set<std::string> files, folders;
    std::vector<std::string> commonValues, commonFlags;
    // Sorts an option by the kind of its value, under its name with the dashes. Options of all
    // commands share these containers and the script tests them without regard to the command, so
    // one name needs the same kind of value everywhere; for word lists the last one noted wins.
    auto note = [&](const std::string& option, const char* value) {
        const std::string text = value ? value : "";
        switch (KindOf(text)) {
            case ValueKind::File: files.insert(option); break;
            case ValueKind::Folder: folders.insert(option); break;
            case ValueKind::Words:
                // A list of placeholders alone gets no branch of its own, since there would be
                // nothing to offer.
                if (!Words(text).empty()) words[option] = Words(text);
                break;
            case ValueKind::Other: break;
        }
    };
    for (const OptionHelp& option : CommonOptions()) {
        const std::string name = option.name;
        // The combined name is no single word to complete, so "help" is added by hand after the
        // loop.
        if (name.find(',') != std::string::npos) continue;  // "--help, -h"
        // Noted before the test for "--", so that -o and -O still get their file and folder
        // branches although they stay out of the two lists, whose names lose their dashes here and
        // get "--" back in the script.
        note(name, option.value);
        if (name.compare(0, 2, "--") != 0) continue;  // -o and -O come below
        (*option.value ? commonValues : commonFlags).push_back(name.substr(2));
    }
    commonFlags.push_back("help");
    std::string commands;
    for (const Command& command : Commands()) {
        commands += (commands.empty() ? "" : " ") + std::string(command.name);
        // Command options are stored without dashes and the common ones with them; adding them
        // here makes both match the word in $prev.
        for (const OptionHelp& option : command.options) note(std::string("--") + option.name, option.value);
    }

    // With '=' as a word break, "--format=csv" arrives as "--format", "=" and "csv". At "csv" the
    // script steps back two words to find the option; at "=" the option is already in $prev, and
    // emptying cur lets the whole list be offered.
    stream << "# bash completion for varnel-cli, made from its command table.\n"
              "_varnel_cli_files() {\n"
              "    local IFS=$'\\n'\n"
              "    COMPREPLY=($(compgen ${1:--f} -- \"$cur\"))\n"
              "    compopt -o filenames 2>/dev/null\n"
              "}\n\n"
              "_varnel_cli() {\n"
              "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
              "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
              "    # --name=value: bash parts the words at '='.\n"
              "    if [[ $cur == = ]]; then\n"
              "        cur=\n"
              "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
              "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
              "    fi\n"
              "    local commands=\""
           << commands
           << "\"\n"
              "    if ((COMP_CWORD == 1)); then\n"
              "        COMPREPLY=($(compgen -W \"$commands help --help --version\" -- \"$cur\"))\n"
              "        return\n"
              "    fi\n"
              "    local values=\"" << Join(commonValues) << "\" flags=\"" << Join(commonFlags) << "\"\n"
           << "    case ${COMP_WORDS[1]} in\n"
              "        help)\n"
              "            ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
              "            return ;;\n";
    // One case branch per command adds its options to the common ones. The space after the opening
    // quote keeps the first added name apart from the last common one. A first word that is no
    // command returns without offers.
    for (const Command& command : Commands()) {
        stream << "        " << command.name << ")";
        if (!command.valueOptions.empty()) stream << " values+=\" " << Join(command.valueOptions) << "\";";
        if (!command.flagOptions.empty()) stream << " flags+=\" " << Join(command.flagOptions) << "\";";
        stream << " ;;\n";
    }
    stream << "        *) return ;;\n"
              "    esac\n"
              "    case $prev in\n";
    // An empty set would leave a branch without a pattern, which bash rejects as a syntax error.
    if (!files.empty())
        stream << "        " << Join({files.begin(), files.end()}, "|") << ")\n            _varnel_cli_files\n"
               << "            return ;;\n";
    // The -d replaces the helper's default -f, so folders are offered instead of files.
    for (const std::string& folder : folders) stream << "        " << folder << ")\n            _varnel_cli_files -d\n            return ;;\n";
    for (const auto& [option, list] : words)
        stream << "        " << option << ")\n            COMPREPLY=($(compgen -W \"" << list
               << "\" -- \"$cur\"))\n            return ;;\n";
    // The order matters: an option with a plain value, such as --jobs, returns before the fallback
    // to file names. The spaces around $values make the match one of whole words, so "--job" does
    // not pass for "jobs".
    stream << "    esac\n"
              "    # Any other option that takes a value: nothing to offer for it.\n"
              "    if [[ $prev == --* && \" $values \" == *\" ${prev#--} \"* ]]; then\n"
              "        return\n"
              "    fi\n"
              "    if [[ $cur == -* ]]; then\n"
              "        local option options=\"-o -O\"\n"
              "        for option in $values $flags; do options+=\" --$option\"; done\n"
              "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
              "        return\n"
              "    fi\n"
              "    _varnel_cli_files\n"
              "}\n\n"
              "complete -F _varnel_cli varnel-cli\n";
}

}  // namespace varnel::cli
