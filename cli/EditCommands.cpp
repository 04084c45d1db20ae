// normalize, adjust-zero and derivative: the Edit menu's in-place commands. Each opens
// INPUT, edits its samples exactly as the menu command does (the variant chosen by
// bits per sample: 8 selects the 8-bit one, anything else the 16-bit one) and writes
// the edited document to OUTPUT.
#include "cli/Cli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"

namespace varnel::cli {

namespace {

using Edit = void (CVarnel::*)();

int RunEdit(Context& context, std::initializer_list<Edit> edits8, std::initializer_list<Edit> edits16) {
    const std::string& output = context.args.outputPath();
    CVarnel record(context.settings);
    Open(record, context.args.input());
    for (Edit edit : record.wavHeader.bitsPerSample == 8 ? edits8 : edits16) (record.*edit)();
    WriteDocument(record, output);
    return kExitOk;
}

int normalize(Context& context) { return RunEdit(context, {&CVarnel::Normalize8}, {&CVarnel::Normalize16}); }

int adjustZero(Context& context) { return RunEdit(context, {&CVarnel::AdjustZero8}, {&CVarnel::AdjustZero16}); }

// "Derivative" normalises the difference signal, so only its shape survives.
int derivative(Context& context) {
    return RunEdit(context, {&CVarnel::Derivative8, &CVarnel::Normalize8},
                   {&CVarnel::Derivative16, &CVarnel::Normalize16});
}

}  // namespace

void AddEditCommands(std::vector<Command>& table) {
    table.push_back({"normalize", "INPUT -o OUTPUT", {}, {}, normalize,
                     "Edit > Normalize: scales the samples to the full range of the format."});
    table.push_back({"adjust-zero", "INPUT -o OUTPUT", {}, {}, adjustZero,
                     "Edit > Adjust Zero: removes the mean of the samples."});
    table.push_back({"derivative", "INPUT -o OUTPUT", {}, {}, derivative,
                     "Edit > Derivative: the differences of successive samples, normalized."});
}

}  // namespace varnel::cli
