#pragma once
// render --spectrogram: the picture of the input's spectrogram, with the render
// command's size, span, --axes and --title, and the spectrogram operation's --window,
// --hop and --function as its command reads them (ops/OperationTable.cpp).
#include <vector>

#include "cli/Cli.h"

namespace varnel::cli {

// The help lines of the spectrogram operation's options, from its table entry.
std::vector<OptionHelp> SpectrogramOptionHelp();

int RenderSpectrogram(Context& context);

}  // namespace varnel::cli
